#include "formats/gre/dKdObj.h"

#include "formats/gre/ObjFeat.h"
#include "formats/gre/dGreObj.h" // CtiVSouboru
#include "formats/shx/Dshx.h"
#include "formats/shx/Dshx_Znx.h"
#include "foundation/DAGeom.h" // StredKr3B
#include "foundation/DContexts.h"       // RegisterStateReset
#include "foundation/DLibType_Styles.h" // PridejStylCary
#include "foundation/DMemRec.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "platform/Files.h"
#include "platform/Path.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {

namespace {

constexpr int32_t ObrHlavaLen = sizeof(TObrRec);
constexpr int32_t LokLen = sizeof(TObrLokalita);
constexpr int32_t ObjLen = sizeof(TObjObr);
constexpr int32_t UzLen = sizeof(TUzObr);
constexpr int32_t ElLen = sizeof(TGrElement_MP);
constexpr int32_t ZnxTab = 256 + 256 * 12;
constexpr uint32_t BezOtevreni = 0xFF00;
constexpr size_t MaxShxSlots = 255;

bool JeOblouk(int32_t code) {
    return code == 2 || code == 3;
}

// The point S turned about C by a.
TDPoint Otoc(const TDPoint& S, const TDPoint& C, double a) {
    const double c = std::cos(a), s = std::sin(a);
    const double dx = S.X - C.X, dy = S.Y - C.Y;
    return {C.X + dx * c - dy * s, C.Y + dx * s + dy * c};
}

// The start S and the inner points of the sweep fi about C with radius R.
void BodyOblouku(std::vector<TDPoint>& ml, const TDPoint& S, const TDPoint& C, double R, double fi,
                 double transvers) {
    const double a = transvers / std::fabs(R);
    int32_t n;
    if (a <= 0.5) {
        const double krok = 2 * std::acos(1 - a);
        const double k = krok > 0 ? std::fabs(fi) / krok : 255;
        n = k >= 255 ? 255 : std::max(1, static_cast<int32_t>(k));
    } else {
        n = std::fabs(fi) <= std::numbers::pi / 2 ? 1 : 7;
    }
    ml.push_back(S);
    for (int32_t i = 1; i <= n; ++i)
        ml.push_back(Otoc(S, C, fi * i / (n + 1)));
}

// The font of the raw form in a shared slot: the slot of a loaded font of that name, else an empty or
// a new one; 0 when the table is full.
int32_t DoSlotu(const TShxOldObj& old) {
    const int32_t found = NajdiShx(old.oshx.jmeno);
    if (found > 0)
        return found;
    std::vector<std::unique_ptr<TShxObj>>& t = ShxZnxCtx().ShxFonty;
    if (t.empty())
        t.resize(1);
    if (found == 0 && t.size() >= MaxShxSlots)
        return 0;
    std::unique_ptr<TShxObj> f = TShxObj::CreateOld(old);
    if (found < 0) {
        t[size_t(-found)] = std::move(f);
        return -found;
    }
    t.push_back(std::move(f));
    return static_cast<int32_t>(t.size() - 1);
}

} // namespace

bool ObrShxHlavaPlatna(const TObrShxHlava& h) {
    return h.delpop == 4 * h.pocet && h.delpop <= 1024 && h.deltab != 0;
}

bool ObrShxHlava(const TShxOldRec& r, TObrShxHlava& h) {
    h = TObrShxHlava{};
    h.jmeno.Assign(r.jmeno);
    h.min = r.min;
    h.max = r.max;
    h.pocet = r.pocet;
    h.delpop = r.delpop;
    h.deltab = r.deltab;
    h.typ = r.typ;
    return ObrShxHlavaPlatna(h) && r.deltab <= r.TS.size();
}

int16_t NejvyssiTypCary(const TTypyCar& t) {
    for (int16_t n = 30; n >= 1; --n)
        if (t.typ[n - 1].start != 0)
            return n;
    return 0;
}

TObrContext& ObrCtx() {
    static TObrContext context;
    static const bool registered = (RegisterStateReset([] { context.Reset(); }), true);
    (void)registered;
    return context;
}

// Opening

TObrN::TObrN(const std::string& FileName, uint32_t mode) : FFileName(FileName) {
    UzObr.reserve(ObrMaxUzly);
    FDatKlic.A11 = FDatKlic.A22 = 0.001;
    FInvKlic = InvertTransf2(FDatKlic);
    if (mode != BezOtevreni)
        Otevri(mode);
}

TObrN::~TObrN() {
    UvolniZnx(IndZnx, false);
}

std::unique_ptr<TObrN> TObrN::CreateNew(const std::string& FileName) {
    std::unique_ptr<TObrN> o(new TObrN());
    o->FFileName = FileName;
    o->FDatKlic.A11 = o->FDatKlic.A22 = 0.001;
    o->FInvKlic = InvertTransf2(o->FDatKlic);
    o->ObrRec.Obr_mag1 = ObrMag1;
    o->ObrRec.Obr_obj = 256;
    o->ObrRec.Obr_mag2 = ObrMag2;
    o->fu = std::make_unique<TBufStream>(FileName, fmCreate, 16384);
    o->fu->Write(&o->ObrRec, ObrHlavaLen);
    return o;
}

TBufStream& TObrN::Vystup() {
    return *fu;
}

void TObrN::Fail(const std::string& why) const {
    throw EObrError("Soubor " + FFileName + why);
}

bool TObrN::ReadAt(int64_t ofs, void* buf, int64_t count) {
    return fo && CtiVSouboru(*fo, ofs, buf, count);
}

void TObrN::Otevri(uint32_t mode) {
    fo = std::make_unique<TBufStream>(FFileName, mode, 8192);
    fu = std::make_unique<TBufStream>(FFileName, fmOpenRead | fmShareDenyNone, 16384);
    FDelkaDat = fo->GetSize();
    if (!ReadAt(0, &ObrRec, ObrHlavaLen) || ObrRec.Obr_mag2 != ObrMag2)
        Fail(" není výkres .OBR");
    if (ObrRec.Obr_mag1 == ObrMag1Stare)
        Fail(" staré znacky");
    if (ObrRec.Obr_mag1 != ObrMag1)
        Fail(" staré verze");
    TObrLokalita lok{};
    ReadAt(ObrHlavaLen, &lok, LokLen);
    lokalita = lok.jmeno.Str();
    lokalita_fi = Real48ToDouble(lok.lokalita_fi);
    MerMap = lok.MerMap;
    Klad_PosY = lok.Klad_PosY;
    Klad_PosX = lok.Klad_PosX;
    Je_to_Krovak = lok.Je_to_Krovak != 0;
    Dukovany = !Je_to_Krovak && lokalita_fi == 0 && Klad_PosX == 50000 && Klad_PosY == -100000;
    CtiTypyCar();
    CtiSkupiny();
    CtiShxZnx();
    ObrRec.elem_poc = 0;
    if (ObrRec.Obr_tx > 0) {
        uint8_t head[16];
        if (ReadAt(ObrRec.Obr_tx, head, 16)) {
            int32_t po = 0;
            std::memcpy(&po, head + 2, 4);
            ObrRec.elem_poc =
                static_cast<int32_t>(std::clamp<int64_t>(po, 0, std::max<int64_t>(0, (FDelkaDat - ObrRec.Obr_tx) / ElLen - 1)));
        }
    }
    ObrRec.db_Cvet = 0;
    std::memset(ObrRec.db_Cptr, 0, sizeof ObrRec.db_Cptr);
}

void TObrN::CtiSkupiny() {
    const int64_t od = ObrHlavaLen + LokLen + int64_t(sizeof(TTypyCar));
    const int64_t n = std::clamp<int64_t>((FDelkaDat - od) / 32, 0, ObrRec.Obr_nsk);
    SkObr.resize(size_t(n));
    ReadAt(od, SkObr.data(), n * 32);
    SkcArr.assign(32768, 0);
    for (size_t g = 0; g < SkObr.size(); ++g) {
        const TSkObr& s = SkObr[g];
        if (s.scis >= 0)
            SkcArr[size_t(s.scis)] = s.ssku;
        if (s.sst1 == 0)
            continue;
        // Objects are stored once: groups that claim more than the file holds end the table.
        if ((int64_t{nObj} + s.snobr) * ObjLen > FDelkaDat)
            break;
        TSkObrM m{static_cast<int32_t>(g), 0, 0, nObj + 1};
        nObj += s.snobr;
        TObjObr o;
        for (int32_t i = 0; i < s.snobr && ReadAt(int64_t{s.sobr} + int64_t{i} * ObjLen, &o, ObjLen); ++i) {
            if (i == 0)
                m.AdrObj = o.oobr;
            m.nUzSkup += o.onobr;
        }
        SkObrM.push_back(m);
    }
    for (size_t i = 0; i + 1 < SkObrM.size(); ++i) {
        const int64_t d = (int64_t{SkObrM[i + 1].AdrObj} - SkObrM[i].AdrObj) / UzLen;
        if (d > 0 && d < SkObrM[i].nUzSkup)
            SkObrM[i].nUzSkup = static_cast<int32_t>(d);
    }
}

// An embedded font at ofs that ends by konec into a shared slot; 0 when it does not fit or is not whole.
int32_t TObrN::CtiShx(int64_t& ofs, int64_t konec) {
    TObrShxHlava h;
    if (!ReadAt(ofs, &h, sizeof h))
        return 0;
    const int64_t end = ofs + int64_t{sizeof h} + h.delpop + h.deltab;
    if (end > konec || !ObrShxHlavaPlatna(h))
        return 0;
    TShxOldObj old;
    TShxOldRec& r = old.oshx;
    r.jmeno = h.jmeno.Str();
    r.min = h.min;
    r.max = h.max;
    r.pocet = h.pocet;
    r.delpop = h.delpop;
    r.deltab = h.deltab;
    r.typ = uint8_t(h.typ);
    r.TS.resize(h.deltab);
    if (!ReadAt(ofs + int64_t{sizeof h}, r.ShxPop.data(), h.delpop) ||
        !ReadAt(ofs + int64_t{sizeof h} + h.delpop, r.TS.data(), h.deltab))
        return 0;
    // The shapes of the index must lie within the definitions.
    int64_t delky = 0;
    for (int32_t i = 0; i < h.pocet; ++i)
        delky += r.ShxPop[size_t(4 * i + 2)] | r.ShxPop[size_t(4 * i + 3)] << 8;
    if (delky > h.deltab)
        return 0;
    ofs = end;
    return DoSlotu(old);
}

void TObrN::CtiTypyCar() {
    // The table is the last opened file's: types an earlier file had beyond this one's are gone.
    ObrCtx().Reset();
    TTypyCar t;
    if (!ReadAt(ObrHlavaLen + LokLen, &t, sizeof t))
        return;
    // Type 1 is the solid line; an entry whose values would run past the pool ends the types.
    for (int32_t n = 2; n <= 30; ++n) {
        const TTypyCar::TTyp e = t.typ[n - 1];
        if (e.start < 1 || e.count < 0 || e.start - 1 + e.count > int32_t(std::size(t.pool)))
            break;
        TStylCary s;
        s.Pocet = e.count;
        float suma = 0;
        for (int32_t i = 0; i < e.count && i < int32_t(s.Prvky.size()); ++i)
            s.Prvky[size_t(i)] = suma += float(t.pool[e.start - 1 + i] * 0.01);
        ObrCtx().StylTypu[size_t(n)] = PridejStylCary(s);
    }
}

void TObrN::CtiShxZnx() {
    int64_t ofs = ObrRec.obr_shx;
    const int64_t znx = ObrRec.obr_znx > 0 && ObrRec.obr_znx <= FDelkaDat ? ObrRec.obr_znx : FDelkaDat;
    const int64_t konec = ofs < znx ? znx : FDelkaDat;
    if (ofs > 0) {
        IndShx = CtiShx(ofs, konec);
        if (IndShx > 0) {
            ShxF1 = CtiShx(ofs, konec);
            JeShxF1 = ShxF1 > 0;
            if (JeShxF1 && znx - ofs > 512) {
                ShxF2 = CtiShx(ofs, konec);
                JeShxF2 = ShxF2 > 0;
            }
        }
    }
    CtiZnx();
}

void TObrN::CtiZnx() {
    std::vector<uint8_t> b(ObrZnxLen);
    if (ObrRec.obr_znx <= 0 || !ReadAt(ObrRec.obr_znx, b.data(), ObrZnxLen))
        return;
    TShxZnxContext& c = ShxZnxCtx();
    const TShxObj* font = IndShx > 0 ? c.ShxFonty[size_t(IndShx)].get() : nullptr;
    // The tables go into a slot of their own: a library another drawing or the export attached keeps
    // its tables, and one attached later never takes these over for their name.
    if (IndZnx == 0)
        for (size_t s = 1; s < c.ZnxSloty.size() && IndZnx == 0; ++s)
            if (!c.ZnxSloty[s]) {
                c.ZnxSloty[s] = TZnxObj::Create_KD(font ? font->sh.jmeno : std::string("OBR"));
                c.ZnxSloty[s]->Vlastni = true;
                IndZnx = int32_t(s);
            }
    if (IndZnx == 0)
        return;
    std::unique_ptr<TZnxObj>& slot = c.ZnxSloty[size_t(IndZnx)];
    slot->nznb = static_cast<uint8_t>(ObrRec.obr_znb);
    slot->nzns = static_cast<uint8_t>(ObrRec.obr_zns);
    for (int32_t sada = 0; sada < 2; ++sada) {
        TZnacky& t = sada == 0 ? slot->znba : slot->znsa;
        const uint8_t* p = b.data() + sada * ZnxTab;
        std::memcpy(t.iz, p, 256);
        for (int32_t i = 0; i < 256; ++i) {
            TZnakOld o;
            std::memcpy(&o, p + 256 + i * 12, 12);
            TZnakZnx& z = t.z[i];
            z = TZnakZnx{};
            z.kod = o.kod;
            z.hodn = o.hodn;
            z.vel1 = o.vel1;
            z.vel2 = o.vel2;
            std::memcpy(z.jmeno, o.jmeno, 8);
            z.jmeno[0] = std::min<uint8_t>(z.jmeno[0], 7);
            const std::string jm = z.Jmeno();
            z.tvar = static_cast<int16_t>(font && !jm.empty() ? font->IndShapeJmeno(jm) : -1);
        }
    }
}

int32_t TObrN::ZapisZnxOld(const TZnxObj* slot) {
    std::vector<uint8_t> b(ObrZnxLen, 0);
    for (int32_t sada = 0; slot && sada < 2; ++sada) {
        const TZnacky& t = sada == 0 ? slot->znba : slot->znsa;
        uint8_t* p = b.data() + sada * ZnxTab;
        std::memcpy(p, t.iz, 256);
        for (int32_t i = 0; i < 256; ++i) {
            const TZnakZnx& z = t.z[i];
            const TZnakOld o{z.kod, z.hodn, z.vel1, z.vel2, {}};
            std::memcpy(p + 256 + i * 12, &o, 4);
            std::memcpy(p + 256 + i * 12 + 4, z.jmeno, 8);
        }
    }
    fu->Write(b.data(), ObrZnxLen);
    return ObrZnxLen;
}

// Coordinates

void TObrN::SetDatKlic(const T2DTransf& k) {
    FDatKlic = k;
    FInvKlic = InvertTransf2(k);
}

TDPoint TObrN::ToWorld(const TBoYX& B) const {
    const T2DTransf& k = FDatKlic;
    return {k.A10 + k.A11 * B.xb + k.A12 * B.yb, k.A20 + k.A21 * B.xb + k.A22 * B.yb};
}

TBoYX TObrN::FromWorld(const TDPoint& B) const {
    const T2DTransf& k = FInvKlic;
    const double x = k.A10 + k.A11 * B.X + k.A12 * B.Y, y = k.A20 + k.A21 * B.X + k.A22 * B.Y;
    return {static_cast<int32_t>(std::lround(y)), static_cast<int32_t>(std::lround(x))};
}

TDRect TObrN::LimToWorld(const tLimita& L) const {
    const TDPoint a = ToWorld(L.lmin), b = ToWorld(L.lmax);
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// The object walk

void TObrN::StartObjekty(const TDRect& l) {
    LimKr = l;
    iSkupM = -1;
    ObjPos = MaxObjSk = 0;
}

bool TObrN::CtiUzly() {
    UzObr.clear();
    const TObjObr& o = Objekt;
    if (o.onobr > ObrMaxUzly || o.oobr < 0 || int64_t{o.oobr} + int64_t{o.onobr} * UzLen > FDelkaDat)
        return false;
    UzObr.resize(o.onobr);
    // The nodes through the second stream, so that the walks read objects and nodes each in order.
    return fu && CtiVSouboru(*fu, o.oobr, UzObr.data(), int64_t{o.onobr} * UzLen);
}

bool TObrN::CtiObjekt(int64_t ofs) {
    return ReadAt(ofs, &Objekt, ObjLen);
}

bool TObrN::NextObjekt() {
    for (;;) {
        while (ObjPos >= MaxObjSk) {
            if (++iSkupM >= static_cast<int32_t>(SkObrM.size())) {
                iSkupM = static_cast<int32_t>(SkObrM.size());
                return false;
            }
            const TSkObr& s = SkObr[size_t(SkObrM[size_t(iSkupM)].iSkObr)];
            if (!Cti_Bez_Limit && !DRectsOverlap(LimToWorld(s.slim), LimKr))
                continue;
            StartObjSk = s.sobr;
            MaxObjSk = s.snobr;
            ObjPos = 0;
        }
        if (!CtiObjekt(StartObjSk + int64_t{ObjPos} * ObjLen))
            return false;
        IndObj = SkObrM[size_t(iSkupM)].IndObj + ObjPos;
        ++ObjPos;
        const TObjObr& o = Objekt;
        if (o.okat < -127 || o.okat > -1)
            continue;
        if (!Cti_Bez_Limit && !DRectsOverlap(LimToWorld(o.olim), LimKr))
            continue;
        if (CtiUzly())
            return true;
    }
}

bool TObrN::GotoObj(int32_t I, int32_t Typ) {
    if (I < 0 && Typ == -1)
        return GotoTxObj(-I);
    if (I < 1 || I > nObj || SkObrM.empty())
        return false;
    // The last group whose first object is not above I.
    size_t lo = 0, hi = SkObrM.size() - 1;
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (SkObrM[mid].IndObj <= I)
            lo = mid;
        else
            hi = mid - 1;
    }
    const TSkObrM& m = SkObrM[lo];
    const TSkObr& s = SkObr[size_t(m.iSkObr)];
    if (I - m.IndObj >= s.snobr || !CtiObjekt(int64_t{s.sobr} + int64_t{I - m.IndObj} * ObjLen))
        return false;
    IndObj = I;
    return CtiUzly();
}

bool TObrN::FindObj(int32_t kat, int32_t cis) {
    Cti_Bez_Limit = true;
    StartObjekty(LimKr);
    bool found = false;
    while (!found && NextObjekt())
        found = Objekt.okat == kat && Objekt.ocisl == cis;
    Cti_Bez_Limit = false;
    return found;
}

bool TObrN::FindKn_Link(int32_t Link) {
    const bool bezLimit = Cti_Bez_Limit;
    Cti_Bez_Limit = true;
    StartObjekty(LimKr);
    bool found = false;
    while (!found && NextObjekt()) {
        const TObjObr& o = Objekt;
        switch (TypDb) {
        case 1:
            found = ((Link / 1000000000 + o.okat) & 0xFF) == 0 && Link % 1000000000 == o.ocisl % 1000000000;
            break;
        case 2:
            found = Link == o.oid;
            break;
        case 3:
            found = ((Link / 100000000 + o.okat) & 0xFF) == 0 &&
                    static_cast<int32_t>((int64_t{Link} * 10) % 100000000) == o.ocisl % 100000000;
            break;
        default:
            break;
        }
    }
    Cti_Bez_Limit = bezLimit;
    return found;
}

// The text walk

void TObrN::StartGrElementy(const TDRect& lim) {
    LimKr = lim;
    poze = 0;
}

void PripojTxtPom(const uint8_t (&r)[16], std::string& tx) {
    tx.append(reinterpret_cast<const char*>(r + 3), std::min<size_t>(r[2], TxtPomZnaku));
}

bool TObrN::NextGrElement() {
    ElemTx.clear();
    while (++poze <= ObrRec.elem_poc) {
        if (!ReadAt(ObrRec.Obr_tx + int64_t{poze} * ElLen, &elemrec, ElLen))
            break;
        if (elemrec.etyp != txtt)
            continue;
        StartTxElem = poze;
        const int32_t n = PocTxp(elemrec.txdel);
        if (!Cti_Bez_Limit && !DPointInDRect(ToWorld(elemrec.yxtx), LimKr)) {
            poze += n;
            continue;
        }
        for (int32_t i = 0; i < n && poze < ObrRec.elem_poc; ++i) {
            uint8_t r[16];
            ++poze;
            if (!ReadAt(ObrRec.Obr_tx + int64_t{poze} * ElLen, r, ElLen))
                break;
            PripojTxtPom(r, ElemTx);
        }
        if (ElemTx.size() > 127)
            ElemTx.resize(127);
        return true;
    }
    elemrec = TGrElement_MP{};
    return false;
}

bool TObrN::GotoTxObj(int32_t I) {
    poze = I - 1;
    return NextGrElement() && StartTxElem == I;
}

int32_t TObrN::PocetTextu() {
    const bool bezLimit = Cti_Bez_Limit;
    const int32_t pos = poze;
    Cti_Bez_Limit = true;
    poze = 0;
    int32_t n = 0;
    while (NextGrElement())
        ++n;
    Cti_Bez_Limit = bezLimit;
    poze = pos;
    return n;
}

GseTklc TObrN::GetCisBod(const TUzObr& Ve) const {
    GseTklc cb;
    if (Ve.pbod < 1)
        return cb;
    const uint32_t skup = static_cast<uint32_t>(Ve.pbod) >> 16;
    if (skup < SkcArr.size())
        cb.SetSkc(static_cast<uint32_t>(SkcArr[skup]));
    cb.bo = static_cast<uint16_t>(Ve.pbod & 0xFFFF);
    return cb;
}

// The object index

int32_t TObrN::GetSizeIndex() const {
    const int64_t od = ObrRec.IdRecNum;
    return od <= 0 || od > FDelkaDat ? 0 : static_cast<int32_t>((FDelkaDat - od) / 8);
}

bool TObrN::ReadIndex(TIDRecNum& ind, int32_t N) {
    return N >= 1 && N <= GetSizeIndex() && ReadAt(int64_t{ObrRec.IdRecNum} + int64_t{N - 1} * 8, &ind, 8);
}

int32_t TObrN::CmpOidIndObj(const TIDRecNum& a, const TIDRecNum& b) {
    return a.oid < b.oid ? -1 : (a.oid > b.oid ? 1 : 0);
}

int32_t TObrN::BinSearchIndex(int32_t OID) {
    const int64_t pos = fo ? fo->Position() : 0;
    StartDupl = -1;
    int32_t lo = 1, hi = GetSizeIndex(), hit = 0;
    const TIDRecNum key{OID, 0};
    TIDRecNum r;
    while (lo <= hi && hit == 0) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (!ReadIndex(r, mid))
            break;
        const int32_t c = CmpOidIndObj(r, key);
        if (c == 0)
            hit = mid;
        else if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    int32_t result = 0;
    if (hit > 0) {
        int32_t first = hit, last = hit;
        while (first > 1 && ReadIndex(r, first - 1) && r.oid == OID)
            --first;
        while (ReadIndex(r, last + 1) && r.oid == OID)
            ++last;
        if (last > first)
            StartDupl = first;
        ReadIndex(r, first);
        result = r.IndObj;
    }
    if (fo)
        fo->Seek(pos, platform::TSeekOrigin::soBeginning);
    return result;
}

// The outline

void TObrN::ConvertToPolyPoint(double transvers, std::vector<TDPoint>& ml, bool Append) {
    if (!Append)
        ml.clear();
    if (Objekt.ocisl < 1 || Objekt.okat < -2)
        return;
    const size_t n = UzObr.size();
    for (size_t i = 0; i < n && UzObr[i].pbod >= 1;) {
        const int32_t code = std::abs(int32_t{UzObr[i].pgeo});
        const TDPoint P1 = ToWorld(UzObr[i].b);
        if (JeOblouk(code) && i + 2 < n) {
            const TDPoint P2 = ToWorld(UzObr[i + 1].b), P3 = ToWorld(UzObr[i + 2].b);
            int32_t status = 0;
            double R = 0;
            TDPoint C;
            try {
                StredKr3B(P1, P2, P3, status, R, C);
            } catch (const EStredKr3B&) {
                // No circle through the three: they stay vertices.
                ml.insert(ml.end(), {P1, P2, P3});
                i += 3;
                continue;
            }
            const auto sweep = [&](const TDPoint& a, const TDPoint& b) {
                const double d = AzimuthDP(C, b) - AzimuthDP(C, a);
                return R > 0 ? NormAngle(d) : -NormAngle(-d);
            };
            BodyOblouku(ml, P1, C, R, sweep(P1, P2), transvers);
            BodyOblouku(ml, P2, C, R, sweep(P2, P3), transvers);
            if (code == 2) {
                ml.push_back(P3);
                i += 3;
                continue;
            }
            BodyOblouku(ml, P3, C, R, sweep(P3, P1), transvers);
            ml.push_back(P1);
            return;
        }
        if (code == 4) {
            if (i + 1 >= n)
                return;
            const double r = UzObr[i + 1].pbod * 0.001;
            if (r > 0) {
                const TDPoint S{P1.X + r, P1.Y};
                BodyOblouku(ml, S, P1, r, 2 * std::numbers::pi, transvers);
                ml.push_back(S);
            }
            return;
        }
        ml.push_back(P1);
        ++i;
    }
}

// Features

void TObrN::AnalFeature(const std::function<void(TObrN&)>& proc) {
    if (!proc)
        return;
    Cti_Bez_Limit = true;
    StartObjekty(LimKr);
    while (NextObjekt())
        proc(*this);
}

std::string TObrN::JmenoZnacky(int32_t sada, uint8_t kod) const {
    const TZnakZnx* z = ZnakVeSlotu(IndZnx, sada, kod);
    return z ? z->Jmeno() : std::string{};
}

int32_t TObrN::GetFeatId(TMemRec& fe) {
    if (fe.LenRec() != FeatKeyLen)
        return 0;
    fe.Count0();
    const TObjObr& o = Objekt;
    if (o.opopis == 1 && o.ocisl != 0)
        AddFeatKey(fe, fkPopis, o.okat, 0);
    AddFeatKey(fe, fkZnacka, o.okat, 0, ZnackaKultury(o.okul));
    size_t zacatek = 0;
    for (size_t i = 0; i < UzObr.size() && UzObr[i].pbod > -3;) {
        const TUzObr& u = UzObr[i];
        if (u.pbod < 1) {
            for (size_t k = zacatek; k < i; ++k)
                AddFeatKey(fe, fkZnacka, o.okat, 0, JmenoZnacky(1, UzObr[k].pznb));
            zacatek = ++i;
            continue;
        }
        const int32_t code = std::abs(int32_t{u.pgeo});
        if (u.pgeo > 0)
            AddFeatKey(fe, fkLinie, o.okat, u.pstc);
        if (code == 0 || code == 1 || code == 5) {
            const std::string zn = JmenoZnacky(2, u.pzns);
            if (zn.size() > 1)
                AddFeatKey(fe, fkZnacka, o.okat, 0, zn.substr(1));
        }
        i += code == 3 ? 4 : (code == 2 || code == 4 ? 3 : 1);
    }
    return fe.Count();
}

} // namespace tarvo
