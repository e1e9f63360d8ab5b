// The readers of the older drawing program's object drawings: OBR drawings (open kind 12 with ".OBR")
// and Fyt drawings (open kind 12 otherwise). Both give objects with a category, a land-use code, a
// parcel number with its label offset and a boundary; an OBR boundary is a run of vertices, a Fyt
// boundary a run of connections between the points of the drawing's point list. The features come from
// the mapping table of these drawings by 78-byte keys: kind, the negated category, the line style or
// the symbol name.
#include "import/DataLoad.h"

#include "display/DMapType.h"   // ObrCbToStr
#include "display/GdsResFont.h" // GdsFontLib
#include "formats/gre/FytObj.h"
#include "formats/gre/ObjFeat.h"
#include "formats/gre/dKdObj.h"
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Text.h" // TrimA
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "pointlists/DGseRoot.h" // BoYXToDPoint
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj.h"
#include "store/FeatObj.h"
#include "store/FeatQyd.h"

#include <cstring>
#include <exception>

namespace tarvo {

namespace {

constexpr uint32_t OpenMode = platform::fmShareDenyNone;

// What both readers give of an object.
struct TObjHead {
    int8_t okat = 0;
    uint8_t okul = 0;
    int32_t ocisl = 0;
    uint8_t opopis = 0;
    int32_t ydef = 0, xdef = 0;
    int16_t ory = 0, orx = 0;
};
template <class T> TObjHead HeadOf(const T& o) {
    return {o.okat, o.okul, o.ocisl, o.opopis, o.ydef, o.xdef, o.ory, o.orx};
}

TDPoint Metres(const TBoYX& b) {
    TDPoint d;
    BoYXToDPoint(b, d);
    return d;
}

// The level of a key: the negated category as a byte, where 128 and more become 127.
uint8_t KeyLevel(int8_t okat) {
    const uint8_t l = uint8_t(-int32_t(okat));
    return l >= 128 ? 127 : l;
}

// The walk of one drawing's objects into the store: the line open in the store's buffer, the vertex
// counter (1: the next drawn vertex starts a line), the previous vertex's geometry code and the last
// mapping row found per key kind.
class TObjImport {
public:
    // symKK: the quality code of a long land-use symbol body.
    TObjImport(TWorkDataLoad& ld, int8_t symKK) : L(ld), R(*ld.XOwn), SymKK(symKK) {}
    // A failed import leaves no half-built line to be written by the next user of the buffer.
    ~TObjImport() {
        if (Open && std::uncaught_exceptions() > 0)
            R.St.ActObj->ElStat = 0;
    }

    void Objekt(const TObjHead& o);
    // The line row of a style code with a target feature; none when the style does not map.
    const TFytFeatureRec* LineRow(uint8_t stc) { return Target(Row(fkLinie, stc, {})); }
    // A vertex of the row at p (metres): its geometry code, the name of its symbol, its point number
    // and quality code; wideKu says the source's territory parts have more digits than 10-digit numbers
    // take.
    void Vertex(const TFytFeatureRec& row, const TDPoint& p, uint8_t geo, const std::string& symbol,
                const TCisloBoduK& cb, uint8_t kk, bool wideKu);
    void Break() { Counter = 1; }
    void Finish() {
        AddOpen();
        L.FlushZnb();
    }

private:
    TElemObj& El() { return *R.St.ActObj; }
    const TFytFeatureRec* Row(uint8_t kind, int32_t value, std::string_view name);
    static const TFytFeatureRec* Target(const TFytFeatureRec* row) {
        return row && row->LyxIDF != 0 ? row : nullptr;
    }
    const TFeatureRec& Current(uint16_t idf) {
        L.FeaM->SetIDF(idf);
        return L.FeaM->aFeat();
    }
    void AddOpen() { AddOpenElement(R, Open); }
    void CultureSymbol(const TObjHead& o);
    void ParcelNumber(const TObjHead& o);
    void VertexSymbol(const std::string& name);
    void TerritoryPart(GseTklc& cb, bool wideKu) const;

    TWorkDataLoad& L;
    TAbstractRepos& R;
    const int8_t SymKK;
    uint8_t Lvl = 0;      // the key level of the current object
    bool Open = false;    // a line waits in the buffer
    int32_t Counter = 1;  // vertices of the current line + 1
    uint8_t PrevGeo = 0;  // the geometry code of the previous vertex
    bool Culture = false; // the current object got a land-use symbol
    struct TLast {
        TFytFeatureRec Key{};
        const TFytFeatureRec* Row = nullptr;
        bool Valid = false;
    } Last[5]; // by key kind
};

const TFytFeatureRec* TObjImport::Row(uint8_t kind, int32_t value, std::string_view name) {
    if (!L.FeaK || !L.FeaM)
        return nullptr;
    TFytFeatureRec key{};
    key.Typ = kind;
    key.LVL = Lvl;
    if (kind == fkLinie) {
        key.SIL = uint8_t(value & 7);
        key.STY = uint8_t(value >> 3);
    }
    if (kind == fkZnacka) {
        if (name.empty())
            return nullptr;
        key.Znb.Assign(std::string(name.substr(0, 6)));
    }
    TLast& last = Last[kind];
    if (!last.Valid || std::memcmp(&last.Key, &key, sizeof key) != 0) {
        int32_t index = -1;
        last = {key, L.FeaK->FindFeat(key, index), true};
    }
    return last.Row;
}

void TObjImport::Objekt(const TObjHead& o) {
    AddOpen();
    Counter = 1;
    Culture = false;
    Lvl = KeyLevel(o.okat);
    CultureSymbol(o);
    ParcelNumber(o);
}

void TObjImport::CultureSymbol(const TObjHead& o) {
    const TFytFeatureRec* row = Target(Row(fkZnacka, 0, ZnackaKultury(o.okul)));
    if (!row)
        return;
    L.NewActObj(L.EltSym);
    TElemObj& el = El();
    const TFeatureRec& f = Current(row->LyxIDF);
    el.SetLvlEl(f.Lvl);
    el.SetDHdr(f.dh);
    el.SetIdfEl(f.IDF);
    TDPoint at = Metres({o.ydef, o.xdef});
    at.X -= 0.2;
    TAbstSymbRec0 head = L.s_Inp.Body<TAbstSymbRec0>();
    head.p.XYL = R.TrObj->DP_LP(at);
    head.p.rot = 0;
    head.p.Hmul = head.p.Wmul = 50;
    head.Znb = f.MskT.w1();
    head.Pid = 0;
    TAbstSymbRecX raw;
    if (L.s_Inp.styp == 1) {
        TAbstSymbRec_N b = L.s_Inp.Body<TAbstSymbRec_N>();
        b.s = head;
        b.cbN = UndefCisloBoduK;
        b.KK.K_O = SymKK;
        b.XYLpol = UndefLPoint;
        b.Zpol = UndefCoordL;
        std::memcpy(raw.Raw, &b, sizeof b);
    } else {
        TAbstSymbRec b = L.s_Inp.Body<TAbstSymbRec>();
        b.s = head;
        b.cb = {};
        std::memcpy(raw.Raw, &b, sizeof b);
    }
    el.SetSymbRecX(raw);
    el.ElStat |= esSize;
    el.SetBezCisel(true);
    R.AddObj(el);
    Culture = true;
}

void TObjImport::ParcelNumber(const TObjHead& o) {
    if (o.opopis != 1 || o.ocisl == 0)
        return;
    const TFytFeatureRec* row = Target(Row(fkPopis, 0, {}));
    if (!row)
        return;
    L.NewActObj(L.EltCen);
    TElemObj& el = El();
    TDPoint at = Metres({int32_t(o.ydef + 10 * int32_t(o.ory)), int32_t(o.xdef + 10 * int32_t(o.orx))});
    const std::string text = TrimA(ObrCbToStr(o.ocisl));
    const TFeatureRec& f = Current(row->LyxIDF);
    el.SetLvlEl(row->LVL);
    el.SetDHdr(f.dh);
    el.SetIdfEl(row->LyxIDF);
    TGdsTxParam& t = L.Txx;
    R.GetTxtPar(f.IDF, t);
    t.my *= L.TxMerKoef;
    t.mx *= L.TxMerKoef;
    t.ExtMez = 0;
    t.ColRam = t.CernaT = t.TypRfl = t.TypRam = 0;
    TRectRam ram;
    if (Culture)
        if (TGdsResFont* lib = GdsFontLib(); lib && lib->TextRamMP(t, at, text, 0, ram))
            at.X += ram[0].X - ram[1].X;
    el.SetHeight(f.MskK.w1() * 0.01);
    el.SetWidth(f.MskK.w2() * 0.01);
    el.SetElFont(uint8_t(t.fn));
    el.SetXYD(at);
    el.SetXYCTxD(at);
    el.SetRotat(0);
    L.SkupParc = uint16_t((f.KrAtr >> 8) & 0xF);
    el.SetCentrCisA(L.SkupParc, R.Hdr0.KATUZE_KOD, false, 0, CentroidNumberOfText(text));
    el.ComputeLimits();
    R.AddObj(el);
}

// A 10-digit drawing takes territory parts of up to two digits, a 12-digit one of up to three (the
// last digit a sub-part): a part is cut or widened by a digit when the source's form is the other one.
void TObjImport::TerritoryPart(GseTklc& cb, bool wideKu) const {
    if (cb.ku <= 9)
        return;
    const int32_t digits = R.DelkaCB();
    if (wideKu && digits == 10)
        cb.ku = uint16_t(cb.ku / 10);
    else if (!wideKu && digits == 12)
        cb.ku = uint16_t(cb.ku * 10);
}

void TObjImport::Vertex(const TFytFeatureRec& row, const TDPoint& p, uint8_t geo, const std::string& symbol,
                        const TCisloBoduK& cb, uint8_t kk, bool wideKu) {
    TLyxVert_2& v = L.V;
    TAbstSymbRec0 head = L.syN.Body<TAbstSymbRec0>();
    head.p.Hmul = head.p.Wmul = 50;
    head.p.rot = 0;
    L.syN.SetBody(head);
    v.PL.Z = 0;
    v.PL.Atr.Atr_S = 0;
    v.batr = 0;
    if (Counter == 1) {
        AddOpen();
        L.NewActObj(L.EltLine);
        TElemObj& el = El();
        el.SetLvlEl(row.LVL);
        el.SetIdfEl(row.LyxIDF);
        v.PL.Pid = 0;
        Open = true;
        const TFeatureRec& f = Current(row.LyxIDF);
        el.ElFeat = f;
        el.SetFeatFlags(f);
        el.SetDHdr(f.dh);
        v.PL.Atr.geo = 0;
    } else {
        v.PL.Atr.geo = PrevGeo;
    }
    PrevGeo = geo & 15;
    v.PL.Atr.stc = uint16_t(row.STY | row.SIL << 8);
    v.PL.XYL = R.TrObj->DP_LP(p);
    v.cbN = cb;
    TerritoryPart(v.cbN.c3, wideKu);
    L.SetVertKK(kk);
    v.PL.Pid = 0;
    if (v.cbN.c3.ku != 0 && R.XSezObj && R.XSezObj->GetBodK(v.cbN))
        v.PL.Pid = R.XSezObj->XYZData()->ActBod->FDIndex;
    VertexSymbol(symbol);
    El().AddVertN(v);
    ++Counter;
}

void TObjImport::VertexSymbol(const std::string& name) {
    const TFytFeatureRec* row = Open ? Target(Row(fkZnacka, 0, name)) : nullptr;
    TFeatureRec f;
    if (!row || !L.FeaM->GetFeat(row->LyxIDF, f))
        return;
    TAbstSymbRec0 head = L.syN.Body<TAbstSymbRec0>();
    head.Znb = f.MskT.w1();
    L.syN.SetBody(head);
    L.syN.sid = f.IDF;
    L.syN.lvl = f.Lvl;
    L.VertToSym();
    L.MznbN->AppendRecord(&L.syN);
    L.MznbN->Post();
}

// Whether the drawing's point numbers carry territory parts above 99: the last numbered vertex decides,
// read until an object of category -1 has been met with the answer yes.
bool WideTerritoryParts(TObrN& obr) {
    obr.Cti_Bez_Limit = true;
    obr.StartObjekty(TDRect{});
    bool wide = false, kat1 = false;
    while (obr.NextObjekt()) {
        for (const TUzObr& u : obr.UzObr) {
            if (u.pbod < -2)
                break;
            if (u.pbod > 0)
                wide = obr.GetCisBod(u).ku > 99;
        }
        kat1 = kat1 || obr.Objekt.okat == -1;
        if (kat1 && wide)
            break;
    }
    return wide;
}

TCisloBoduK Number(const GseTklc& cb) {
    return {0, cb, 0};
}

// The Fyt drawing read whole; a file that is no Fyt drawing, or whose coordinate list cannot be opened,
// is refused.
std::unique_ptr<TFytObj> OpenFyt(const std::string& file) {
    auto fyt = std::make_unique<TFytObj>(file, OpenMode);
    if (fyt->status == 1)
        throw platform::Exception("Soubor " + fyt->FileName() + " není výkres Fyt");
    if (fyt->status != 0)
        throw platform::Exception(platform::Format("Nelze otevřít seznam souřadnic %s", {fyt->FileName()}));
    return fyt;
}

template <class TReader> class TObjSource final : public TFeatureFytSource {
public:
    explicit TObjSource(std::unique_ptr<TReader> r) : F(std::move(r)) {}
    std::string FileName() const override { return F->FileName(); }
    void AnalFeature(TMemRec& wfe, const std::function<void()>& Proc) override {
        F->AnalFeature([&](TReader& r) {
            r.GetFeatId(wfe);
            Proc();
        });
    }

private:
    std::unique_ptr<TReader> F;
};

} // namespace

void TWorkDataLoad::StartObjImport(TAbstractRepos& Sender) {
    SetFOwn(Sender);
    TxMerKoef = 1;
    s_Inp = {};
    s_Inp.styp = syN.styp;
    TAbstSymbRec0 head;
    head.fn = syN.Body<TAbstSymbRec0>().fn;
    s_Inp.SetBody(head);
    ZalozSeznam(Sender);
    IndexSezPoints();
}

void TWorkDataLoad::LoadObr(TAbstractRepos& Sender, const std::string& jmi, const std::string& /*jmo*/) {
    StartObjImport(Sender);
    const TStatBits importing(Sender.FStat, rsNoSez);
    TObrN obr(jmi, OpenMode);
    const bool wide = WideTerritoryParts(obr);
    TObjImport walk(*this, 0);
    obr.Cti_Bez_Limit = true;
    obr.StartObjekty(TDRect{});
    while (obr.NextObjekt()) {
        walk.Objekt(HeadOf(obr.Objekt));
        for (const TUzObr& u : obr.UzObr) {
            if (u.pbod < -2)
                break;
            if (u.pbod <= 0 || u.pgeo <= 0) {
                walk.Break();
                continue;
            }
            if (const TFytFeatureRec* row = walk.LineRow(u.pstc))
                walk.Vertex(*row, obr.ToWorld(u.b), uint8_t(u.pgeo), obr.JmenoZnacky(1, u.pznb),
                            Number(obr.GetCisBod(u)), 3, wide);
        }
    }
    walk.Finish();
}

void TWorkDataLoad::LoadFyt3(TAbstractRepos& Sender, const std::string& jmi, const std::string& /*jmo*/) {
    StartObjImport(Sender);
    const TStatBits importing(Sender.FStat, rsNoSez);
    const std::unique_ptr<TFytObj> fyt = OpenFyt(jmi);
    TObjImport walk(*this, 8);
    const auto vertex = [&](const TFytFeatureRec& row, const TUzelM& u, int32_t bod) {
        if (const TSezRec* r = fyt->msez.Rec(bod))
            walk.Vertex(row, Metres(r->B.YX()), u.geo, fyt->JmenoZnacky(1, r->znb), r->CbN, r->B.tp & 7,
                        fyt->JeDvanact);
    };
    fyt->StartObjekty(EmptyLimita, true);
    while (fyt->NextObjekt()) {
        walk.Objekt(HeadOf(fyt->Objekt));
        const TUzelM* last = nullptr; // the last mapped connection of the run
        const TFytFeatureRec* lastRow = nullptr;
        for (const TUzelM& u : fyt->uzM()) {
            if (u.xxx != 0)
                continue; // the radius of a circle by centre
            if (u.indspo <= 0) {
                if (last)
                    vertex(*lastRow, *last, fyt->KonecBod(*last));
                walk.Break();
                last = nullptr;
                continue;
            }
            const TFytFeatureRec* row = walk.LineRow(u.stc);
            if (!row)
                continue;
            vertex(*row, u, fyt->StartBod(u));
            if (u.geo & GeoZaporny)
                walk.Break();
            last = &u;
            lastRow = row;
        }
    }
    walk.Finish();
}

std::unique_ptr<TFeatureFytSource> OpenFytObrSource(const std::string& file, bool obr) {
    if (obr)
        return std::make_unique<TObjSource<TObrN>>(std::make_unique<TObrN>(file, OpenMode));
    return std::make_unique<TObjSource<TFytObj>>(OpenFyt(file));
}

} // namespace tarvo
