// GML files of any application schema into a work drawing, and the element builders that the GML, JVF
// and VFZE readers share. The file is read as a stream twice: a counting pass finds the level of the
// document's structure whose nodes tell groups of features apart, and the import pass gives every
// group its own colour. Memory holds one geometry's subtree at a time.
#include "import/DataLoad.h"

#include "landtake/OperaceGml.h"
#include "platform/xml/Xml.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/FeatQyd.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace tarvo {

using platform::TXmlNode;
using platform::TXmlNodeType;
using platform::TXmlReader;

namespace {

constexpr double MinPlocha = 0.01;    // m², the smallest ring an area takes
constexpr size_t MaxPoziceArealu = 3000;
constexpr uint8_t KvalitaGml = 8;     // the quality code of imported positions

enum TGmlDruh : uint8_t { gdBod, gdLinie, gdPlocha, gdJiny };

TGmlDruh DruhGeometrie(std::string_view localName) {
    for (const char* n : {"pointproperty", "point"})
        if (StejneJmenoGml(localName, n))
            return gdBod;
    for (const char* n : {"curveproperty", "multicurve", "linestring"})
        if (StejneJmenoGml(localName, n))
            return gdLinie;
    for (const char* n : {"multisurface", "surfaceproperty", "polygon"})
        if (StejneJmenoGml(localName, n))
            return gdPlocha;
    return gdJiny;
}

// Height in whole centimetres, halves to even.
int32_t Centimetry(double z) {
    const double r = std::nearbyint(z * 100);
    return r >= 2147483647.0 ? 2147483647 : r <= -2147483647.0 ? -2147483647 : int32_t(r);
}

void Prn(const std::string& text) {
    MainPomPort().AddPrn(1, text);
}

std::string Cislo(int64_t n) {
    return std::to_string(n);
}

// The counting pass: geometries per kind, and per depth of the document the greatest number of
// geometries that one node list at that depth holds (below its nodes, geometries not entered).
struct TGmlAnalyza {
    int64_t Pocet[3] = {};
    std::vector<int64_t> Maxima;
};

TGmlAnalyza Spocitat(TXmlReader& r) {
    TGmlAnalyza a;
    a.Maxima.assign(1, 0);
    std::vector<int64_t> soucet{0}; // the running subtotal of each open node list, depth 0 first
    // A node is entered: the list of its children, at depth d + 1, has an entry.
    auto vstup = [&](int32_t d) {
        if (a.Maxima.size() == size_t(d) + 1)
            a.Maxima.push_back(0);
    };
    bool dalsi = r.Read();
    while (dalsi) {
        const TXmlNodeType t = r.NodeType();
        const int32_t d = r.Depth();
        if (t == TXmlNodeType::EndElement && soucet.size() > 1) {
            const int64_t s = soucet.back();
            soucet.pop_back();
            int64_t& m = a.Maxima[size_t(d) + 1];
            m = std::max(m, s);
            soucet.back() += s;
        } else if (t == TXmlNodeType::Element) {
            const TGmlDruh k = DruhGeometrie(r.LocalName());
            if (k != gdJiny) {
                ++a.Pocet[k];
                ++soucet.back();
                dalsi = r.Skip();
                continue;
            }
            vstup(d);
            if (!r.IsEmptyElement())
                soucet.push_back(0);
        } else if (t != TXmlNodeType::Whitespace && t != TXmlNodeType::EndElement) {
            vstup(d);
        }
        dalsi = r.Read();
    }
    a.Maxima[0] = std::max(a.Maxima[0], soucet.front());
    return a;
}

// The depth below which the nodes hold whole groups: from the deepest entry up, the first entry above 1
// is the reference, and the first entry above the reference gives its depth + 1; none gives 0.
int32_t UrovenSkupin(const std::vector<int64_t>& maxima) {
    int64_t ref = -1;
    for (int32_t d = int32_t(maxima.size()) - 1; d >= 0; --d) {
        if (ref < 0) {
            if (maxima[size_t(d)] > 1)
                ref = maxima[size_t(d)];
        } else if (maxima[size_t(d)] > ref) {
            return d + 1;
        }
    }
    return 0;
}

} // namespace

uint16_t TWorkDataLoad::IdfByName(std::string_view name) {
    return FeaM && FeaM->GotoName(name) ? FeaM->aFeat().IDF : 0;
}

const TFeatureRec& TWorkDataLoad::gmlFeature(uint16_t geomIDF) {
    static const TFeatureRec none;
    if (!FeaM)
        return none;
    // Looked up afresh: a look-up by name moves the current record without the current number.
    FeaM->RefreshIDF(geomIDF);
    return FeaM->aFeat();
}

TElemObj& TWorkDataLoad::gmlNovyPrvek(uint8_t typ) {
    auto el = std::make_unique<TElemObj>(XOwn, ToTypElem(2, typ));
    el->ElStat = 0;
    el->InitObj(ToTypElem(2, typ));
    XOwn->St.ActObj = std::move(el);
    return *XOwn->St.ActObj;
}

void TWorkDataLoad::gmlVrchol(const TDPoint3D& p, uint8_t geo, uint8_t penS) {
    V.PL.Z = Centimetry(p.Z);
    V.PL.Atr.Atr_S = 0;
    V.PL.Atr.geo = geo;
    V.PL.Atr.stc = penS; // pen width 0
    V.batr = 0;
    V.cbN = UndefCisloBoduK;
    V.PL.XYL = XOwn->TrObj->DP_LP({p.X, p.Y});
    SetVertKK(KvalitaGml);
    VertFromSezZ(V);
}

int64_t TWorkDataLoad::gmlPridat(TElemObj& el, int64_t hodnotaAtr, uint16_t typAtr) {
    if (typAtr != 0)
        el.AddElAtrI64(typAtr, hodnotaAtr);
    const int32_t n = XOwn->AddObj(el);
    return n < 0 ? n : el.ElInd;
}

namespace {

// The head of a new element: the feature's level and display header, the colours overridden below 255.
// The header is set as a whole: the vertices keep their own pen.
void Hlava(TElemObj& el, const TFeatureRec& f, uint16_t idf, uint8_t upravenyAtribut) {
    TDispHdr dh = f.dh;
    if (upravenyAtribut < 255)
        dh.PenC = dh.BruC = upravenyAtribut;
    el.SetLvlEl(f.Lvl);
    el.SetIdfEl(idf);
    el.dh() = dh;
    el.ElStat |= esAll;
}

} // namespace

namespace {

// The position of a Point or pointProperty node; false when it has none.
bool BodGml(TXmlNode msElem, TDPoint3D& p) {
    if (StejneJmenoGml(msElem.LocalName(), "point")) {
        TGmlPoint g;
        g.nacistGml(msElem, -1);
        p = g.bod;
        return g.nacteno;
    }
    if (StejneJmenoGml(msElem.LocalName(), "pointproperty")) {
        TGmlPointProp g;
        g.nacistGml(msElem);
        p = g.bod;
        return g.nacteno;
    }
    return false;
}

} // namespace

int64_t TWorkDataLoad::gmlPridejZnacku(TXmlNode msElem, uint16_t geomIDF, int64_t hodnotaAtr, uint16_t typAtr,
                                       uint8_t upravenyAtribut) {
    TDPoint3D p;
    if (!BodGml(msElem, p))
        return -1;
    const TFeatureRec& f = gmlFeature(geomIDF);
    TElemObj& el = gmlNovyPrvek(113);
    Hlava(el, f, geomIDF, upravenyAtribut);
    TAbstSymbRec_N b;
    b.s.p.XYL = XOwn->TrObj->DP_LP({p.X, p.Y});
    b.s.p.Hmul = b.s.p.Wmul = 50;
    b.s.fn = 203;
    b.s.Znb = f.MskT.w1();
    b.s.Z = Centimetry(p.Z);
    b.cbN = UndefCisloBoduK;
    b.KK.K_O = int8_t(KvalitaGml);
    b.XYLpol = UndefLPoint;
    b.Zpol = UndefCoordL;
    SymFromSezZ(b);
    TAbstSymbRecX raw;
    std::memcpy(raw.Raw, &b, sizeof b);
    el.SetSymbRecX(raw);
    el.eh().LimL = {b.s.p.XYL.X, b.s.p.XYL.Y, b.s.p.XYL.X, b.s.p.XYL.Y};
    return gmlPridat(el, hodnotaAtr, typAtr);
}

int64_t TWorkDataLoad::gmlPridejLineString(TXmlNode msElem, uint16_t geomIDF, int64_t hodnotaAtr,
                                           uint16_t typAtr, uint8_t upravenyAtribut) {
    TGmlKrivky g;
    const std::string_view name = msElem.LocalName();
    if (StejneJmenoGml(name, "linestring")) {
        TGmlLineString s;
        s.nacistGml(msElem, -1);
        g.listBod = std::move(s.listBod);
        g.listGeom.assign(g.listBod.size(), 1);
        if (!g.listGeom.empty())
            g.listGeom[0] = 0;
    } else if (StejneJmenoGml(name, "curveproperty")) {
        TGmlCurveProp c;
        c.nacistGml(msElem, -1);
        g = std::move(c);
    } else if (StejneJmenoGml(name, "multicurve")) {
        TGmlMultiCurve m;
        m.nacistGml(msElem);
        g = std::move(m);
    }
    if (g.listBod.size() < 2)
        return -2;
    // More vertices than a line body counts the store cannot hold.
    if (g.listBod.size() > size_t(MaxLineVertices))
        return -3;
    const TFeatureRec& f = gmlFeature(geomIDF);
    TElemObj& el = gmlNovyPrvek(115);
    Hlava(el, f, f.IDF, upravenyAtribut);
    V.PL.Pid = 0;
    for (size_t i = 0; i < g.listBod.size(); ++i) {
        gmlVrchol(g.listBod[i], g.listGeom[i], uint8_t(f.dh.PenS));
        el.AddVertN(V);
    }
    el.ComputeLimits();
    const int64_t n = gmlPridat(el, hodnotaAtr, typAtr);
    return n < 0 ? -3 : n;
}

int64_t TWorkDataLoad::gmlPridejAreal(TXmlNode msElem, uint16_t geomIDF, int64_t hodnotaAtr, uint16_t typAtr,
                                      uint8_t upravenyAtribut) {
    TGmlRings g;
    const std::string_view name = msElem.LocalName();
    if (StejneJmenoGml(name, "multisurface")) {
        TGmlMultiSurface m;
        m.nacistGml(msElem);
        g = std::move(m);
    } else if (StejneJmenoGml(name, "surfaceproperty")) {
        TGmlSurfaceProp s;
        s.nacistGml(msElem);
        g = std::move(s);
    } else if (StejneJmenoGml(name, "polygon")) {
        TGmlPolygon p;
        p.nacistGml(msElem);
        g = std::move(p);
    }
    const size_t n = g.listBodXYZ.size();
    if (n <= 2)
        return -1;
    if (n > MaxPoziceArealu)
        return -10;
    const TFeatureRec& f = gmlFeature(geomIDF);
    std::unique_ptr<TElemObj>& act = XOwn->St.ActObj;
    bool areal = false;
    int64_t vysledek = -1;
    size_t k = 0;
    for (int32_t ring = 0; ring < g.PocetKruhu(); ++ring) {
        TElemObj line(XOwn, ToTypElem(2, 115));
        Hlava(line, f, 0, upravenyAtribut);
        V.PL.Pid = 0;
        for (bool first = true; k < n && g.listBodPol[k] == ring; ++k, first = false) {
            if (first)
                line.SetIdfEl(f.IDF);
            gmlVrchol(g.listBodXYZ[k], first ? 0 : 1, uint8_t(f.dh.PenS));
            line.AddVertN(V);
        }
        line.ComputeLimits();
        if (!areal) {
            act.reset();
            const int32_t r = line.ArealFromLine(act, MinPlocha);
            if (r == 0) {
                areal = true;
                Hlava(*act, f, geomIDF, upravenyAtribut);
            } else {
                vysledek = r;
            }
        } else if (const int32_t r = line.ArealFromLineAdd(*act, MinPlocha); r != 0) {
            vysledek = r;
        }
    }
    if (!areal) {
        // The current element stays an empty buffer rather than none.
        act = std::make_unique<TElemObj>(XOwn, ToTypElem(2, 114));
        return vysledek;
    }
    act->ComputeLimits();
    return gmlPridat(*act, hodnotaAtr, typAtr);
}

int64_t TWorkDataLoad::gmlPridejText(TXmlNode msElem, uint16_t geomIDF, int64_t hodnotaAtr, uint16_t typAtr,
                                     uint8_t uchyt, const std::string& popisek) {
    if (popisek.empty())
        return -1;
    TGmlPointProp g;
    g.nacistGml(msElem);
    if (!g.nacteno)
        return -1;
    const TFeatureRec& f = gmlFeature(geomIDF);
    TElemObj& el = gmlNovyPrvek(17);
    el.SetBezCisel(true);
    el.SetLvlEl(f.Lvl);
    el.SetIdfEl(geomIDF);
    el.dh() = f.dh;
    el.SetText1({g.bod.X, g.bod.Y}, uchyt, popisek, 0.8, 1.0, 0, true, 1);
    el.ComputeLimits();
    return gmlPridat(el, hodnotaAtr, typAtr);
}

int32_t TWorkDataLoad::gmlPridejBodDoSeznamu(TXmlNode msElem, TDSezRec_2& bodSez, const std::string& poznamka) {
    TDPoint3D p;
    TXyzObj0* sez = XOwn ? XOwn->XSezObj.get() : nullptr;
    if (!sez || !BodGml(msElem, p))
        return -1;
    // A record without a point part takes the list's next new number, in survey record 50001 or later.
    TCisloBoduM cb = bodSez.CbN.c15();
    const bool nove = cb.vcb == 0;
    if (nove) {
        TCisloBoduK k;
        sez->GetNovCb(k);
        cb = CisloBoduKNaM(k);
        if (cb.Zpmz() < 50001)
            cb.SetZpmz(50001);
        bodSez.CbN.SetC15(cb);
    }
    bodSez.XY = {p.X, p.Y};
    bodSez.Z = p.Z;
    bodSez.XYpol = {-2147483647.0, -2147483647.0};
    bodSez.Zpol = -2147483647.0;
    const int32_t r = sez->PutBod1(bodSez, 0x28025, poznamka);
    if (r < 0)
        return r;
    const int32_t index = sez->GetDIndex();
    if (nove)
        sez->DalsiCislo(bodSez.CbN);
    return index;
}

void TWorkDataLoad::LoadGml(TAbstractRepos& Sender, const std::string& jmi, const std::string& /*jmo*/) {
    const uint16_t idf[3] = {IdfByName("KRIZEK"), IdfByName("x_1"), IdfByName("Lokalita A")};
    SetFOwn(Sender);
    TxMerKoef = 1;
    Seznam = false;
    Sender.FStat |= rsNoSez;
    try {
        IndexSezPoints();
        TXmlReader r;
        r.OpenFile(jmi);
        Prn("Spuštěna analýza XML souboru...");
        const TGmlAnalyza a = Spocitat(r);
        const int32_t L = UrovenSkupin(a.Maxima);
        Prn("Předběžný odhad počtu prvků - body: " + Cislo(a.Pocet[gdBod]) + ", linie: " + Cislo(a.Pocet[gdLinie]) +
            ", plochy: " + Cislo(a.Pocet[gdPlocha]));
        Prn("Rozpoznaná úroveň XML elementů odlišující typy prvků: " + Cislo(L));

        // Every node at depth L - 1 opens a new group of each kind.
        int64_t pocet[3] = {}, chyby[3] = {}, skupina[3] = {};
        bool nova[3] = {};
        auto novaSkupina = [&](int32_t hloubkaSeznamu) {
            if (hloubkaSeznamu == L)
                nova[0] = nova[1] = nova[2] = true;
        };
        r.OpenFile(jmi);
        novaSkupina(0);
        bool dalsi = r.Read();
        while (dalsi) {
            const TXmlNodeType t = r.NodeType();
            if (t == TXmlNodeType::Element) {
                const TGmlDruh k = DruhGeometrie(r.LocalName());
                if (k != gdJiny) {
                    if (nova[k]) {
                        nova[k] = false;
                        ++skupina[k];
                    }
                    const uint8_t barva = uint8_t(skupina[k] % 256);
                    const TXmlNode g = r.Expand();
                    const int64_t v = k == gdBod     ? gmlPridejZnacku(g, idf[k], 0, 0, barva)
                                      : k == gdLinie ? gmlPridejLineString(g, idf[k], 0, 0, barva)
                                                     : gmlPridejAreal(g, idf[k], 0, 0, barva);
                    ++(v < 0 ? chyby : pocet)[k];
                    dalsi = r.Skip();
                    continue;
                }
            }
            if (t != TXmlNodeType::EndElement && t != TXmlNodeType::Whitespace)
                novaSkupina(r.Depth() + 1);
            dalsi = r.Read();
        }
        Prn("Hotovo - počet importovaných bodů: " + Cislo(pocet[gdBod]) + ", linií: " + Cislo(pocet[gdLinie]) +
            ", ploch: " + Cislo(pocet[gdPlocha]));
        if (chyby[gdBod] > 0 || chyby[gdLinie] > 0 || chyby[gdPlocha] > 0)
            Prn("CHYBY - neimportované body: " + Cislo(chyby[gdBod]) + ", linie: " + Cislo(chyby[gdLinie]) +
                ", plochy: " + Cislo(chyby[gdPlocha]));
        else
            Prn("Nebyla nalezena žádná chyba.");
        Prn(std::string(49, '-'));
        FlushZnb();
    } catch (const std::exception&) {
        Sender.TiskProt(true, "Chyba při importu GML souboru.");
    }
    Sender.FStat &= uint16_t(~rsNoSez);
    ZalozSeznam(Sender);
    Sender.TestOpenSez(false, 0);
}

} // namespace tarvo
