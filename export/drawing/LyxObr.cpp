/*
 * Turns the work drawing into an OBR file through one TObrBeh run. Priprav collects line and point
 * symbols, Plochy builds the lists of parcels, buildings and boundary areas, Objekty writes each
 * of them and the remaining lines as object records with their vertices in a stream, and Zapis
 * sorts, groups and stores them with the texts. The steps must run in this order, because each
 * reads what the earlier ones left in the shared members. TObrInstalace loads the symbol set,
 * fonts and line types the run needs and throws when one is missing.
 */
#include "export/drawing/LyxObr.h"

#include "display/GdsResFont.h" // GdsFontLib, TextRamMP
#include "export/drawing/Kamenicky.h"
#include "export/drawing/KrSkup.h"
#include "export/drawing/Kt2TxElem.h"
#include "export/drawing/LyxObr_Cary.h"
#include "export/drawing/LyxObr_Rodiny.h"
#include "export/drawing/LyxObr_Zapis.h"
#include "export/drawing/LyxPlochy.h"
#include "export/drawing/SkupCisla.h"
#include "formats/shx/Dshx_Znx.h"
#include "foundation/DMath.h" // RoundInt
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Files.h"   // FindInstallFile, NelzeUlozit
#include "foundation/DSysUtil_Numbers.h" // IntToAngle
#include "foundation/DSysUtil_Parcels.h" // PloPomToParts, ParcRecToStrParts
#include "foundation/SIGLIB_CodePage.h"  // Utf8ToAnsi
#include "platform/Exception.h"
#include "platform/Files.h" // FindFileNoCase
#include "platform/Format.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_FeatCursor.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_Vert.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <tuple>
#include <unordered_map>

namespace tarvo {

using platform::Format;

namespace {

// The names of the land-use codes 3 to 17; empty: no code.
constexpr const char* Kultury[] = {"3.02", "3.03", "3.04", "3.05", "3.06", "3.07", "",     "3.08",
                                   "",     "",     "4.02", "4.03", "3.16", "3.14", "3.15"};
// The code is the table index plus this number: "3.02" gives 3, "4.02" at index 10 gives 13 and
// "3.15" at index 14 gives 17.
constexpr int32_t PrvniKodKultury = 3;

// The text features and the categories of their texts.
struct TKategorieTextu {
    // The name must match the drawing's feature exactly as written here. Several names may share
    // one category, as the streets and squares do with -96.
    const char* Jmeno;
    int8_t Kat;
};
constexpr TKategorieTextu KategorieTextu[] = {
    {"Druh povrchu", -91},    {"Popis objektu", -92},   {"Číslo evidenční", -93}, {"Číslo popisné", -94},
    {"Číslo zapsané", -95},   {"Název ulice", -96},     {"Náměstí,park", -96},    {"Číslo orientační", -97},
    {"Řeka s dopravou", -98}, {"Řeka,jezero", -98},     {"Potok,rybník", -98},    {"Název města", -99},
    {"Městská část", -99},    {"Část obce", -99},       {"Název obce", -99}};

// The fonts of the file, in its order.
constexpr const char* Pisma[] = {"ZNAN", "CES", "COMPLEX"};

// An element with one of these flags is not counted or written as inner drawing.
constexpr uint16_t NeexportFlags = 0x8028;
constexpr int32_t TypPloch = 2;
constexpr int8_t KatBudova = -4, KatUzemi = -102;
// Compared with the fourth number of a symbol association; only these associations mark vertices
// of lines.
constexpr int32_t ZnackaCary = 218;

// The current folder is tried first, without regard to letter case, and the installation only
// after it. An empty result makes TObrInstalace throw.
std::string NajdiTypCar() {
    if (const std::string tady = platform::FindFileNoCase(TypCarSoubor); !tady.empty())
        return tady;
    return FindInstallFile(TypCarSoubor);
}

using TKlicBodu = std::tuple<int32_t, int32_t, int32_t>;
// Gives the three parts of a point number as a tuple, which has the ordering std::map needs.
TKlicBodu Klic(const GseTklc& c) {
    return {c.ku, c.na, c.bo};
}

// One run of "Start".
class TObrBeh {
public:
    // Dereferences the drawing's store at once, so Export has to check that there is one. The
    // object must not be copied or moved, because Vrcholy keeps the address of SkCis and a lambda
    // holding this.
    TObrBeh(TGdsPoly& g, const TExpObrVolby& v, uint8_t zn218, TExpObrNalez& n)
        : G(g), R(*g.Repos()), V(v), Zn218(zn218), N(n), Pl(R),
          Obj(std::make_unique<TFile_Rec>("$.$", fmCreate, 0, int32_t(sizeof(TObjObr)), styMemory)),
          fu1("$.$", fmCreate, 1 << 16) {
        // One bit more than there are elements, so that the index equal to the count still has its
        // bit.
        PloElBits.SetSize(R.Count() + 1);
        Vrcholy.SezTyp = R.RepXY_2();
        Vrcholy.SkCis = &SkCis;
        Vrcholy.Zn218 = zn218;
        // Slot 0 means a point without a symbol; BodoveZnacky never stores it.
        Vrcholy.Znacka = [this](const GseTklc& c) {
            const auto it = Znacky.find(Klic(c));
            return it == Znacky.end() ? uint8_t(0) : it->second;
        };
    }

    void Priprav(std::vector<std::string>& radky, const TZnxObj& znx) {
        {
            const TProgressRun run("Příprava sluček", 0);
            G.AsociaceZnacek();
            // The list belongs to the store and outlives this run, while the comparison holds a
            // pointer to this object. It is therefore taken off again as soon as it was set and
            // used.
            R.mAsocEl->SetComp([this](const void* a, const void* b) { return R.CompAsocEl(a, b); });
            R.mAsocEl->SetComp(nullptr);
            for (int32_t i = 0, n = R.mAsocEl->Count(); i < n; ++i) {
                // Of each record, item 0 is the line element and item 1 its vertex, collected in
                // Sluceni for Cara and OznaceneObvodu.
                const auto* rec = static_cast<const int32_t*>(R.mAsocEl->GetRecPtr(i));
                if (rec[3] == ZnackaCary)
                    Sluceni[rec[0]].push_back(rec[1]);
            }
            radky.push_back(Format("Nalezeno %d sluček", {R.mAsocEl->Count()}));
        }
        BodoveZnacky(znx);
        radky.push_back(Format("Nalezeno %d bodových značek", {int32_t(Znacky.size())}));
    }

    // The order matters: the buildings are matched to parcels that must already be listed, and the
    // free elements are counted last, after the areas have marked in PloElBits what they carry.
    void Plochy(std::vector<std::string>& radky) {
        Plo9 = Pl.Seznam(TypPloch, MaskaHraniceKU);
        Plo2 = Pl.Seznam(TypPloch, MaskaParcely, &PloElBits);
        Cisla(*Plo2);
        Pl.Kultury(*Plo2, Kulturni, &PloElBits);
        Vnejsi2 = Pl.Vnejsi(*Plo2);
        N.Parcel = Plo2->Count();
        radky.push_back(Format("Parcely: %d", {N.Parcel}));
        Plo4 = Pl.Seznam(TypPloch, MaskaBudovy);
        Cisla(*Plo4);
        Pl.Kultury(*Plo4, Kulturni, &PloElBits);
        const uint16_t stavby[] = {Plo4->K402, Plo4->K403, Plo4->K404, Plo4->K405};
        Parcela4 = Pl.BudovyParcel(*Plo4, *Plo2, stavby, PloElBits);
        // A negative entry means that the area was not assigned to a parcel; only the assigned
        // ones are reported as buildings.
        N.Budov = int32_t(std::count_if(Parcela4.begin(), Parcela4.end(), [](int32_t p) { return p >= 0; }));
        radky.push_back(Format("Budovy: %d", {N.Budov}));
        int32_t vnitrni = 0;
        // Counts every free element, while Objekty writes only those of types 115 and 121, so the
        // number shown can be higher than that of the lines written.
        KazdyPrvek(R, [&](TElemObj& el) { vnitrni += Volny(el); });
        radky.push_back(Format("Vnitřní kresba: %d ", {vnitrni}));
    }

    void Objekty() {
        {
            const TProgressRun run("Parcely", Plo2->Count());
            for (int32_t i = 0; i < Plo2->Count(); ++i) {
                run.Step();
                Parcela(i);
            }
        }
        {
            const TProgressRun run("Budovy", Plo4->Count());
            for (int32_t i = 0; i < Plo4->Count(); ++i) {
                run.Step();
                // The list of building areas can hold others too, and those are passed over.
                if (TPlochyVykresu::JeBudova(*Plo4, i))
                    Budova(i);
            }
        }
        {
            const TProgressRun run("Vnitřní kresba", R.Count());
            KazdyPrvek(R, [&](TElemObj& el) {
                run.Step();
                if (const uint8_t t = TypeCode(el.TypEl()); Volny(el) && (t == 115 || t == 121))
                    Cara(el);
            });
        }
        if (Plo9->Count() > 0 && Plo9->Count() != Plo2->Count()) {
            TObjObr o{};
            o.okat = KatUzemi;
            // The territory does not extend LimData, which thus covers only parcels, buildings and
            // inner lines.
            Plocha(*Plo9, Uzemi(), o, false, false);
        }
    }

    // The territory: the largest of the boundary's areas. The list runs from the smallest, and an enclave
    // or a part the boundary cuts off is an area of its own.
    int32_t Uzemi() const {
        // Areas carry a sign, so their absolute values are compared; of equal ones the first
        // stays. The caller makes sure the list is not empty.
        int32_t u = 0;
        for (int32_t i = 1; i < Plo9->Count(); ++i)
            if (std::abs(Plo9->Rec(i)->PG) > std::abs(Plo9->Rec(u)->PG))
                u = i;
        return u;
    }

    // Families, groups, texts and the file.
    void Zapis(const std::string& soubor, std::vector<std::string>& radky, const TObrInstalace& inst) {
        // Sorting the records does not disturb their outlines, since each record keeps the
        // position of its vertices in fu1.
        SeradObjekty(Obj);
        TFile_Rec rodiny("$.$", fmCreate, 0, int32_t(sizeof(TObjObr)), styMemory);
        TBufStream fu2("$.$", fmCreate, 1 << 16);
        // From here on the new pair of records and stream is used in place of Obj and fu1, and the
        // final object count is taken from it.
        TvorRodiny(*Obj, fu1, rodiny, fu2);
        TSkCol col;
        // LimData is complete only after Objekty, which is one reason why the groups are formed
        // here.
        col.TvorSkupiny(rodiny, fu2, LimData, SkCis);
        TKt2TxElem mtx("$.$", true);
        Popisy(mtx);
        N.Textu = mtx.PocetTextu();
        radky.push_back(Format("Popisy: %d ", {N.Textu}));
        N.Objektu = rodiny.NumRec();
        // The structure only points to locals of this method and to the run's members, so it must
        // not be kept after ZapisObr returns.
        TObrVstup v;
        v.Lokalita = R.Lokalita();
        v.Popis = platform::ExtractFileName(G.SourceName());
        v.Meritko = R.DrawScale();
        v.LimData = LimData;
        v.TypyCar = &inst.TypyCar;
        v.SkCis = &SkCis;
        v.SkCol = &col;
        v.Obj = &rodiny;
        v.Uz = &fu2;
        v.Mtx = N.Textu > 0 ? &mtx : nullptr;
        v.Shx = {&inst.Shx0[0], &inst.Shx0[1], &inst.Shx0[2]};
        v.Znx = inst.Znx();
        N.Hlavicka = ZapisObr(soubor, v);
    }

private:
    // Number 0 and a number the catalogue does not know both give an empty name, which KodKultury
    // turns into code 0.
    std::string JmenoFeature(uint16_t idf) const {
        TFeatureRec f;
        return idf != 0 && R.LFeaM->GetFeat(idf, f) ? f.Name.Str() : std::string();
    }

    static bool Kulturni(const TFeatureRec& f) { return f.mu1 == 6 || f.mu1 == 8; }

    // Free means neither flagged nor carried by an area. An index beyond the bit set counts as
    // free instead of being read out of range.
    bool Volny(const TElemObj& el) const {
        return !(el.eh().EFlag & NeexportFlags) && !(int32_t(el.ElInd) < PloElBits.Size() && PloElBits.GetBit(int32_t(el.ElInd)));
    }

    // The point symbols of the attached set on numbered points, by point number.
    void BodoveZnacky(const TZnxObj& znx) {
        const TProgressRun run("Příprava bodových značek", 0);
        KazdyPrvek(R, [&](TElemObj& el) {
            if (const uint8_t t = TypeCode(el.TypEl()); t != 113 && t != 120)
                return;
            // A symbol counts only on a numbered point. Without a number the name stays empty, and
            // the element is skipped without being reported as missing.
            const GseTklc c = ToCisloK(R.RepXY_2(), el.SymbCBN()).c3;
            const std::string jmeno = c.ku != 0 ? NazevZnacky(el.Symb()) : std::string();
            uint8_t slot = 0;
            if (jmeno.empty())
                return;
            // Slot 0 is treated like a symbol not found. If more symbols share a point number, the
            // last one read stays.
            if (znx.hledznbod(jmeno, slot) && slot != 0)
                Znacky[Klic(c)] = slot;
            else
                ++Chybi[jmeno];
        });
        for (const auto& [jmeno, pocet] : Chybi)
            N.Protokol.push_back(Format("Knihovna značek ZNAN nemá značku %s: %d bodů bez značky", {jmeno, pocet}));
    }
    std::map<std::string, int32_t> Chybi; // the symbol names the library lacks, with their points

    // The parcel numbers; each numbering centroid then carried by its area.
    void Cisla(TArealObj& P) {
        // The marking below keeps a centroid whose number the area already carries from being
        // taken as free drawing.
        Pl.Cisla(P, TypPloch);
        for (int32_t i = 0; i < P.Count(); ++i)
            if (const TPlochaRec2& r = *P.Rec(i); r.nCent > 0 && r.CentrElInd > 0)
                PloElBits.SetBit(r.CentrElInd, true);
    }

    // The packed number of area i of P; 0 when it has none.
    static int32_t Cislo(TArealObj& P, int32_t i) {
        const int32_t c = P.Rec(i)->Pom1_.ccN.ParPodDil;
        return c >= 1 ? c : 0;
    }

    // Fills the parcel's category, number, land use and enclosing parcel and leaves the outline to
    // Plocha.
    void Parcela(int32_t i) {
        TObjObr o{};
        const TPlochaRec2 rec = *Plo2->Rec(i);
        int32_t ku = 0, kuP = 0;
        TCentrCisloX x;
        PloPomToParts(rec.Pom1_, ku, kuP, x);
        // Digit 1 gives -1 or -2 by the drawing's kind of numbering, digits 0, 2 and 255 give -2,
        // and any other is negated, so 3 becomes -3.
        const int32_t d = x.PSkN;
        // A parcel without a kind digit (no number) counts as a land parcel.
        o.okat = d == 1 ? int8_t(R.TypParCis() == 2 ? -1 : -2) : d == 2 || d == 255 || d == 0 ? int8_t(-2) : int8_t(-d);
        // The chosen category replaces the computed one for all parcels. Export has checked that
        // it lies between -127 and -1, so it fits int8_t.
        if (V.Kat2)
            o.okat = int8_t(V.Kat2Hodnota);
        // A parcel without a number gets -1, whereas a building without one keeps 0. Plocha looks
        // for a label only with a number above 0.
        o.ocisl = Cislo(*Plo2, i) ? Cislo(*Plo2, i) : -1;
        o.okul = KulturaParcely(*Plo2, i);
        // Vnejsi2 has one entry per parcel, the index of the parcel around it or a negative value;
        // ovnej then stays 0.
        if (const int32_t p = Vnejsi2[size_t(i)]; p >= 0)
            o.ovnej = Cislo(*Plo2, p);
        Plocha(*Plo2, i, o, false, true);
    }

    void Budova(int32_t i) {
        TObjObr o{};
        o.okat = KatBudova;
        o.ocisl = Cislo(*Plo4, i);
        uint16_t k = TPlochyVykresu::PrvniKultura(*Plo4, i);
        // K404 counts as K402 and K405 as K403, because the table of codes has 4.02 and 4.03 but
        // no 4.04 or 4.05.
        k = k == Plo4->K404 ? Plo4->K402 : k == Plo4->K405 ? Plo4->K403 : k;
        o.okul = KodKultury(JmenoFeature(k));
        if (const int32_t p = Parcela4[size_t(i)]; p >= 0)
            o.ovnej = Cislo(*Plo2, p);
        Plocha(*Plo4, i, o, true, true);
    }

    uint8_t KulturaParcely(TArealObj& P, int32_t i) {
        const uint16_t k = TPlochyVykresu::PrvniKultura(P, i);
        // The four building uses are no land use of a parcel and give 0, as does a parcel without
        // any.
        if (k == 0 || k == P.K402 || k == P.K403 || k == P.K404 || k == P.K405)
            return 0;
        return KodKultury(JmenoFeature(k));
    }

    // Area i of P as the object o: its defining point (the centre of its number label when it has a
    // number), area, extent and outer ring.
    void Plocha(TArealObj& P, int32_t i, TObjObr& o, bool budova, bool rozsir) {
        // Loads the area into P.wObj, from which the rings are taken below. If that fails, no
        // object is written.
        if (!P.NactiPlochu(i))
            return;
        const TPlochaRec2 rec = *P.Rec(i);
        TDPoint def = P.DefPoint(rec);
        if (o.ocisl > 0) {
            int32_t ku = 0, kuP = 0;
            TCentrCisloX x;
            PloPomToParts(rec.Pom1_, ku, kuP, x);
            uint8_t typ = 0, dil = 0;
            const std::string pctx = ParcRecToStrParts(x, typ, dil);
            o.opopis = 1;
            TGdsTxParam t{};
            t.fn = rec.cpar.fnt;
            t.fc = rec.cpar.cen;
            // The stored multipliers are in steps of 0.02, so 100 means a size of 2.
            t.mx = rec.cpar.Wmul * 0.02;
            t.my = rec.cpar.Hmul * 0.02;
            TRectRam ram{};
            // Without the font library or a frame the area's own defining point stays in use.
            if (TGdsResFont* lib = GdsFontLib(); lib && lib->TextRamMP(t, def, pctx, IntToAngle(rec.cpar.rot), ram))
                def = ram[9];
        }
        // Coordinates are kept as whole thousandths: 1234.567 becomes 1234567.
        o.ydef = RoundInt(def.Y * 1000);
        o.xdef = RoundInt(def.X * 1000);
        // The area is kept in whole hundredths without its sign, 250.5 as 25050. A value too large
        // for 32 bits is held at the maximum, since converting it directly would be undefined.
        const double vym = std::round(std::fabs(rec.PG) * 100);
        o.ovym = vym > INT32_MAX ? INT32_MAX : int32_t(vym);
        const std::vector<std::span<const uint8_t>> rings = P.wObj->Rings();
        if (rings.empty())
            return;
        // Only the first ring, the outer one, is written; its extent is computed from a temporary
        // element.
        const std::unique_ptr<TElemObj> obvod = TElemObj::CreateFromPel(&R, rings[0]);
        obvod->ComputeLimits();
        o.olim = Limita(obvod->GetLimits());
        const std::vector<TLyxDVert_2N> v = Vrcholy_(*obvod);
        Zapis(o, v, budova ? OznaceneObvodu(*P.wObj, v) : std::vector<bool>());
        if (rozsir)
            SlucLimity(o.olim, LimData);
    }

    // Writes a line no area carries, with its category taken from the level and the marks taken
    // from Sluceni.
    void Cara(TElemObj& el) {
        TObjObr o{};
        o.okat = KategorieCary(el.LvlEl());
        o.olim = Limita(el.GetLimits());
        const std::vector<TLyxDVert_2N> v = Vrcholy_(el);
        std::vector<bool> oznacene(v.size());
        if (const auto it = Sluceni.find(int32_t(el.ElInd)); it != Sluceni.end())
            for (const int32_t k : it->second)
                if (k >= 0 && size_t(k) < v.size())
                    oznacene[size_t(k)] = true;
        // The line belongs to the parcel its defining point lies in; outside all parcels ovnej
        // stays 0.
        if (const int32_t p = Plo2->DpInAreal(DefBodCary(v), nullptr, true, false); p >= 0)
            o.ovnej = Cislo(*Plo2, p);
        Zapis(o, v, oznacene);
        SlucLimity(o.olim, LimData);
    }

    // The vertices of a building's outline that carry the line symbol: those of its lines' associated
    // vertices.
    std::vector<bool> OznaceneObvodu(const TElemObj& areal, const std::vector<TLyxDVert_2N>& v) {
        std::vector<bool> oznacene(v.size());
        EachRingEdge(areal, [&](int32_t ring, int32_t n) {
            // The sign of n tells the direction in which the outline runs along the line, and its
            // absolute value is the line's index. Inner rings are ignored, as only ring 0 is
            // exported.
            const auto it = ring == 0 ? Sluceni.find(std::abs(n)) : Sluceni.end();
            if (it == Sluceni.end() || !R.GotoElInd(std::abs(n), R.sSt))
                return;
            const TElemObj& cara = *R.sSt.ActObj;
            for (const int32_t k : it->second) {
                TLyxDVert_2N d;
                // A segment that starts at vertex k starts at k + 1 when the line is run
                // backwards: for k = 2 and n = -57 the vertex looked up is 3.
                if (cara.GetDVertN(d, k + (n < 0)) < 0)
                    continue;
                // The outline has its own numbering of vertices, so the match goes by coordinates
                // rounded to thousandths, which absorbs small differences in the stored numbers.
                const auto shodny = std::find_if(v.begin(), v.end(), [&](const TLyxDVert_2N& w) {
                    return std::lround(w.XYD.X * 1000) == std::lround(d.XYD.X * 1000) &&
                           std::lround(w.XYD.Y * 1000) == std::lround(d.XYD.Y * 1000);
                });
                if (shodny != v.end())
                    oznacene[size_t(shodny - v.begin())] = true;
            }
        });
        return oznacene;
    }

    static std::vector<TLyxDVert_2N> Vrcholy_(const TElemObj& el) {
        // A negative count would turn into a huge size, so it is raised to 0 first.
        std::vector<TLyxDVert_2N> v(size_t(std::max(el.nVertex(), 0)));
        for (size_t k = 0; k < v.size(); ++k)
            el.GetDVertN(v[k], int32_t(k));
        return v;
    }

    static tLimita Limita(const TDRect& r) {
        tLimita l;
        DRectToLimita(r, l);
        return l;
    }

    void Zapis(TObjObr& o, const std::vector<TLyxDVert_2N>& v, const std::vector<bool>& oznacene) {
        // The start is noted before the vertices are written; together with the count it is the
        // record's only link to its outline.
        o.oobr = int32_t(fu1.Position());
        const int32_t n = ZapisVrcholy(v, oznacene, Vrcholy, fu1);
        // The count has 16 bits and the position 32 in the record. The test comes before
        // narrowing, so a drawing too large stops the export instead of storing cut numbers.
        if (n > UINT16_MAX || fu1.Position() > INT32_MAX)
            throw platform::Exception(ObrPrilisVelky);
        o.onobr = uint16_t(n);
        Obj->AddRec(&o);
    }

    // The texts of the nine categories, recoded for the older program.
    void Popisy(TKt2TxElem& mtx) {
        const TProgressRun run("Příprava popisů", 0);
        std::map<uint16_t, int8_t> kat;
        // Features the drawing does not have are left out, and when none is found there are no
        // texts to read.
        for (const TKategorieTextu& k : KategorieTextu)
            if (const TFeatureRec f = R.FeatureByName(k.Jmeno); f.IDF != 0)
                kat.emplace(f.IDF, k.Kat);
        if (kat.empty())
            return;
        std::vector<uint16_t> idfs;
        for (const auto& [idf, k] : kat)
            idfs.push_back(idf);
        TFeatureCursor cursor(R, idfs);
        while (TElemObj* el = cursor.Next()) {
            const auto it = kat.find(el->IdfEl());
            if (it == kat.end())
                continue;
            const TDPoint p = el->XYD();
            // Whole turns off, clockwise turns as their counter-clockwise equal: 0 to 360 degrees.
            double fi = std::fmod(el->Rotat() * 180 / std::numbers::pi, 360);
            if (fi < 0)
                fi += 360;
            // The angle is stored in hundredths of a degree: -90 degrees becomes 270 and then
            // 27000. The remainder catches an angle such as 359.999, which rounds to 36000 and has
            // to be stored as 0. Height is in hundredths too, limited to 16 bits.
            mtx.AddTxElement(PrekodujText(Utf8ToAnsi(el->ElTxt())), it->second,
                             uint16_t(std::clamp(RoundInt(el->Height() * 100), 0, int32_t(UINT16_MAX))),
                             uint16_t(RoundInt(fi * 100) % 36000), uint8_t(el->ElTxCentr() + 2),
                             TBoYX{RoundInt(p.Y * 1000), RoundInt(p.X * 1000)});
        }
    }

    TGdsPoly& G;
    TAbstractRepos& R;
    const TExpObrVolby& V;
    const uint8_t Zn218;
    TExpObrNalez& N;
    TPlochyVykresu Pl;
    TSkupCisla SkCis;
    TObrVrcholy Vrcholy;
    std::map<TKlicBodu, uint8_t> Znacky;
    // An element may have more such vertices, and the same list serves a line on its own and a
    // line in a building's outline.
    std::unordered_map<int32_t, std::vector<int32_t>> Sluceni; // line element: its vertices of the line symbol
    // Marks by element index what an area already carries; Volny reads it to find the rest.
    TEBits PloElBits;
    std::unique_ptr<TArealObj> Plo9, Plo2, Plo4;
    // Both hold indexes into Plo2, one entry for each area of Plo2 and Plo4 respectively, negative
    // for none.
    std::vector<int32_t> Vnejsi2, Parcela4;
    std::unique_ptr<TFile_Rec> Obj;
    // Vertices of all objects one after another; the records in Obj refer to them by position.
    TBufStream fu1;
    tLimita LimData = EmptyLimita;
};

} // namespace

uint8_t KodKultury(const std::string& jmeno) {
    // The table has empty names at unused codes, so an empty name has to be caught here; it would
    // otherwise match index 6 and return 9.
    if (jmeno.empty())
        return 0;
    for (size_t i = 0; i < std::size(Kultury); ++i)
        if (jmeno == Kultury[i])
            return uint8_t(PrvniKodKultury + int32_t(i));
    return 0;
}

std::string PrekodujText(const std::string& ansi) {
    std::string s = ansi;
    for (char& c : s)
        if (const uint8_t b = uint8_t(c); b >= 128)
            c = char(AnsiNaKamenicky[b - 128]);
    return s;
}

TObrInstalace::TSadaZnacek::TSadaZnacek() {
    OtevriShxZnx(Pisma[0], Shx, Znx);
    const TShxZnxContext& c = ShxZnxCtx();
    // On failure the slots are the program's default set, which is not ours to give back.
    if (c.ShxZnxErr == ShxZnxBezMista)
        throw platform::Exception("Není volné místo pro knihovnu značek ZNAN.ZNX");
    // The name of the slot is compared as well, because a filled slot alone may hold another set
    // than the one asked for.
    if (c.ShxZnxErr != 0 || Znx <= 0 || !c.ZnxSloty[size_t(Znx)] || c.ZnxSloty[size_t(Znx)]->jznx != Pisma[0])
        throw platform::Exception("Nenalezen soubor ZNAN.ZNX");
}

// Runs only for a set that was really opened: when the constructor throws, the destructor is not
// called and nothing is given back.
TObrInstalace::TSadaZnacek::~TSadaZnacek() {
    UvolniShxZnx(Shx, Znx, false);
}

TObrInstalace::TObrInstalace() {
    // The set is a member and so is open before this body starts. If a font or the line types then
    // fail, its destructor still gives the slots back.
    ShxZnxCtx().ZnxSloty[size_t(FSada.Znx)]->hledznspoj("-2.18", Zn218);
    for (size_t i = 0; i < Shx0.size(); ++i) {
        // The order of Pisma is the order of Shx0, and Zapis passes the fonts on by the same
        // positions.
        const std::string jmeno = Pisma[i];
        std::string soubor = jmeno + ".shx";
        std::transform(soubor.begin(), soubor.end(), soubor.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        if (!Shx0[i].LoadShx(soubor))
            throw platform::Exception("Nenalezen nebo chybný soubor " + jmeno + ".SHX");
    }
    const std::string typCar = NajdiTypCar();
    if (typCar.empty())
        throw platform::Exception("Nenalezen soubor TYPCAR.DEF");
    TypyCar = NactiTypCar(typCar);
}

// The set remains owned by the shared slot; the pointer holds as long as this object keeps the
// slot.
const TZnxObj* TObrInstalace::Znx() const {
    return ShxZnxCtx().ZnxSloty[size_t(FSada.Znx)].get();
}

std::string TExpLyxObr::NavrhJmena() const {
    return platform::ChangeFileExt(FGds.SourceName(), ".OBR");
}

bool TExpLyxObr::JmenoPovoleno(const std::string& jmeno) const {
    return JinyNezVykres(jmeno, FGds.SourceName());
}

std::string TExpLyxObr::Meritko() const {
    const TAbstractRepos* r = FGds.Repos();
    return Format("Měřítko výstupu 1 : %d", {r ? r->DrawScale() : 0});
}

void TExpLyxObr::Export(const std::string& soubor, const TExpObrVolby& volby, std::vector<std::string>& radky) {
    TAbstractRepos* r = FGds.Repos();
    if (!r || !r->LFeaM)
        throw platform::Exception("FEATURE=???");
    if (!JmenoPovoleno(soubor))
        throw platform::Exception(NelzeUlozit(soubor));
    // Checked before the run begins, because Parcela narrows the value to eight bits without a
    // test.
    if (volby.Kat2 && (volby.Kat2Hodnota < -127 || volby.Kat2Hodnota > -1))
        throw platform::Exception("Vrstva pro parcely musí být -1 až -127");
    const TExportLock lock;
    // The findings of an earlier export are dropped first; the run then fills the same structure
    // through a reference.
    FNalez = {};
    TObrBeh beh(FGds, volby, FInst.Zn218, FNalez);
    // Each step adds its lines to radky as it goes, so after an exception the list shows how far
    // the export got. The closing line is added only once the file is written.
    beh.Priprav(radky, *FInst.Znx());
    beh.Plochy(radky);
    beh.Objekty();
    beh.Zapis(soubor, radky, FInst);
    radky.push_back("Vytvořen " + soubor);
}

} // namespace tarvo
