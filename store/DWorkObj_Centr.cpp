// Centroids: the two stored forms of the parcel number (12-digit TCentrCisloX in 122, packed
// TNParCisRec in 116), their flags, territory and version, the centroid kinds and the moves between
// them. Areas (114, 123) carry the same numbers in their bodies.
#include "store/DWorkObj.h"

#include "store/DWorkObj_FastFn.h" // TSelFastFnObj

#include "foundation/DAGeom.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/DSysUtil_Parcels.h" // KuPuvOfType
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

// Body offsets of the number fields.
constexpr size_t NumOfs = 32;     // centroids: TCentrCisloX (122) or TNParCisRec (116)
constexpr size_t KuKodOfs = 40;   // 122: territory
constexpr size_t AreaKuOfs = 8;   // 123: territory behind its TCentrCisloX at 0
constexpr size_t TxOdsOfs = 18;
constexpr size_t DruPozOfs = 22;
constexpr uint16_t DefaultTxOds = 25;
constexpr uint16_t pcJakoText = 0x0010;
constexpr uint16_t pcSipka = 0x0020;

// The flags of the element head that a packed number carries.
int32_t ElemFlagMarks(uint16_t eflag) {
    int32_t m = 0;
    if (eflag & EFlagVfk) {
        m |= 0x10000;
        if (eflag & EFlagVfkZrus)
            m |= 0x400;
    }
    if (eflag & efNeexport)
        m |= 0x4000;
    if (eflag & efPotvrzenyGP)
        m |= 0x20000;
    return m;
}

} // namespace

// Marks the number with cf_Text, so that readers take the territory from KuGP instead of KuZdpSk.
// A 116 stores a negative ku as 0; a 122 takes the text alone, and its territory at KuKodOfs stays
// as it was.
void TElemObj::SetCentrCisA(std::string_view text, int32_t ku) {
    const uint8_t code = TypeCode(eh().Typ);
    const TString5 s = TString5::Of(Utf8ToAnsi(text));
    if (code == 116) {
        TNParCisRec r;
        r.Cflag4 = cf_Text | pcJakoText;
        r.SetADil(s);
        r.SetKuGP(std::max(ku, 0));
        SetBodyAt(NumOfs, r);
    } else if (code == 122) {
        TCentrCisloX x;
        x.CflagX = cf_Text | pcJakoText;
        x.SetACis(s);
        SetBodyAt(NumOfs, x);
    } else {
        return;
    }
    SetBodyAt<uint16_t>(TxOdsOfs, DefaultTxOds);
    ElStat |= esGeom;
}

// The whole part of c is the parcel, and four decimals hold three digits for cf_Pod and one for
// cf_Dil. 123.0452 gives n = 123 and f = 452: 452 / 10 = 45 and 452 % 10 = 2, so both flags are
// set.
void TElemObj::SetCentrCisA(int32_t sk, int32_t ku, bool Zavorka, int32_t kup, double c) {
    const uint8_t code = TypeCode(eh().Typ);
    if (code != 116 && code != 122)
        return;
    ku = std::max(ku, 0);
    kup = KuPuvOfType(sk, kup);
    const double whole = std::trunc(c);
    const int32_t n = int32_t(whole);
    // Rounded, since the binary fraction is seldom exact: 451.99999 cut down would change the last
    // digit.
    const uint16_t f = uint16_t(std::lround((c - whole) * 10000));
    int32_t flags = 0;
    if (f / 10 != 0)
        flags |= cf_Pod;
    if (f % 10 != 0)
        flags |= cf_Dil;
    if (Zavorka)
        flags |= cf_Brackets;
    if (code == 116) {
        int32_t zdp = 0, sk12 = 0;
        ParcTypeToZdpSkI(sk, zdp, sk12);
        TNParCisRec r;
        // Decimal packing that readers undo with / 100 and % 100: ku 12345, zdp 1 and sk12 2 make
        // 1234512.
        r.KuZdpSk = ku * 100 + zdp * 10 + sk12;
        r.ParPodDil = n * 10000 + f;
        r.Cflag4 = pcJakoText | flags;
        // GetCentrIdx_ of the index reads this mark and then tries a failed search again with sk12
        // 2.
        if (sk == 1 && Own && Own->TypParCis() == 1)
            r.Cflag4 |= cf_Sk1To2;
        r.KuPuv = kup;
        SetBodyAt(NumOfs, r);
    } else {
        TCentrCisloX x;
        x.CflagX = uint16_t(pcJakoText | flags);
        x.PSkN = uint8_t(sk);
        // The base is 65535, not 65536, so the number is PCi_ * 65535 + PCi: 70000 is kept as 1
        // and 4465.
        x.PCi_ = uint8_t(n / 65535);
        x.PCi = uint16_t(n % 65535);
        x.PPo = f;
        SetBodyAt(NumOfs, x);
        SetBodyAt<int32_t>(KuKodOfs, ku);
        // The origin territory of a 122 goes to an attribute, where ToNParCisRec looks for it when
        // PSkN is 8 or more.
        if (kup != 0)
            AddElAtrI32(atKuPuvod, kup);
    }
    SetBodyAt<uint16_t>(TxOdsOfs, DefaultTxOds);
    ElStat |= esGeom;
}

// The outputs are cleared first, so an unsuitable type or a leading word of 0xFFFF comes back as
// zeros and an empty text. For a 122 kup stays 0.
void TElemObj::CentrToEditStr(int32_t& typ, int32_t& dil, std::string& text, int32_t& kup, int32_t& ku) const {
    typ = dil = kup = ku = 0;
    text.clear();
    const uint8_t code = TypeCode(eh().Typ);
    if ((code != 116 && code != 122) || (BodyAt<uint16_t>(NumOfs) == 0xFFFF))
        return;
    uint8_t t = 0, d = 0;
    if (code == 116) {
        const TNParCisRec r = BodyAt<TNParCisRec>(NumOfs);
        int32_t k = 0;
        text = NParCisToStrSt(r, 0, t, d, k);
        ku = (r.Cflag4 & cf_Text) ? r.KuGP() : r.KuZdpSk / 100;
        kup = (r.Cflag4 & cf_Text) ? 0 : r.KuPuv;
    } else {
        text = ParcRecToStrSt(BodyAt<TCentrCisloX>(NumOfs), 0, t, d);
        ku = BodyAt<int32_t>(KuKodOfs);
    }
    typ = t;
    dil = d;
}

// Types 114 and 116 keep the packed record as it is. For 122 and 123 PloPomToParts takes it apart,
// and the short number and ku are written, not kup.
void TElemObj::SetNParCis(const TNParCisRec& r) {
    const uint8_t code = TypeCode(eh().Typ);
    if (code == 114 || code == 116) {
        SetBodyAt(code == 114 ? 0 : NumOfs, r);
    } else if (code == 122 || code == 123) {
        int32_t ku = 0, kup = 0;
        TCentrCisloX x;
        TPloPomNRec p;
        p.ccN = r;
        PloPomToParts(p, ku, kup, x);
        SetBodyAt(code == 122 ? NumOfs : 0, x);
        SetBodyAt<int32_t>(code == 122 ? KuKodOfs : AreaKuOfs, ku);
    }
}

void TElemObj::SetNParCisVfk(const TParCisVFKA& v) {
    SetNParCis(VfkAToNParCis(v));
}

// Leaves r untouched for a type without a number, so a caller should pass a fresh record, as
// ToNParCisVfk does.
void TElemObj::ToNParCisRec(TNParCisRec& r) const {
    switch (TypeCode(eh().Typ)) {
    case 114:
        r = BodyAt<TNParCisRec>(0);
        break;
    case 116:
        r = BodyAt<TNParCisRec>(NumOfs);
        break;
    case 122: {
        const TCentrCisloX x = BodyAt<TCentrCisloX>(NumOfs);
        int32_t origin = 0;
        if (!(x.CflagX & cf_Text) && x.PSkN >= 8)
            origin = GetElAtrI32(atKuPuvod, -1);
        RecToNParCis(x, BodyAt<int32_t>(KuKodOfs), origin, r);
        break;
    }
    case 123:
        RecToNParCis(BodyAt<TCentrCisloX>(0), BodyAt<int32_t>(AreaKuOfs), 0, r);
        break;
    default:
        return;
    }
    r.Cflag4 |= ElemFlagMarks(eh().EFlag);
}

void TElemObj::ToNParCisVfk(TParCisVFKA& v) const {
    TNParCisRec r;
    ToNParCisRec(r);
    v = NParCisToVfkA(r);
}

void TElemObj::ToHlParCisRec(THlParCisRec_2& r) const {
    r = THlParCisRec_2{};
    const uint8_t code = TypeCode(eh().Typ);
    if (code != 114 && code != 116 && code != 122 && code != 123)
        return;
    r.ElInd1 = ElInd;
    ToNParCisVfk(r.ciV);
}

// -1 marks the missing side: an area fills indA, a centroid ind, and SeradCentrIdx may join the
// two later. pctyp is 1 for the packed form and 0 for TCentrCisloX.
void TElemObj::ToCentrIndex2(TCentrIndex2& r) const {
    r = TCentrIndex2{};
    r.ind = -1;
    r.indA = -1;
    const uint8_t code = TypeCode(eh().Typ);
    if (code != 114 && code != 116 && code != 122 && code != 123)
        return;
    ToNParCisRec(r.ccN);
    if (code == 114 || code == 123) {
        r.indA = ElInd;
        r.pctyp = code == 114 ? 1 : 0;
        return;
    }
    r.ind = ElInd;
    r.pctyp = code == 116 ? 1 : 0;
    r.ID_PAR = GetFPar_ID();
    r.DRUPOZ = BodyAt<uint8_t>(DruPozOfs);
    r.ZPVYPA = BodyAt<uint8_t>(DruPozOfs + 1);
}

void TElemObj::ToCentrParam(TCentrParamRec& p) const {
    p = TCentrParamRec{};
    const uint8_t code = TypeCode(eh().Typ);
    if (code != 116 && code != 122)
        return;
    p.Hmul = BodyAt<uint16_t>(8);
    p.Wmul = BodyAt<uint16_t>(10);
    p.rot = BodyAt<int32_t>(12);
    p.fnt = BodyAt<uint8_t>(16);
    p.cen = BodyAt<uint8_t>(17);
}

void TElemObj::SetDruPoz(uint8_t v) {
    if (IsCentrNumeric())
        SetBodyAt<uint8_t>(DruPozOfs, v);
}

void TElemObj::SetZpVyPa(uint8_t v) {
    if (IsCentrNumeric())
        SetBodyAt<uint8_t>(DruPozOfs + 1, v);
}

// A numeric 116 keeps its two lowest digits: 1234512 with ku 777 becomes 77712. Areas are not
// written here, though GetCentrKU reads them.
void TElemObj::SetCentrKU(int32_t ku) {
    const uint8_t code = TypeCode(eh().Typ);
    if (code == 116) {
        TNParCisRec r = BodyAt<TNParCisRec>(NumOfs);
        if (r.Cflag4 & cf_Text)
            r.SetKuGP(ku);
        else
            r.KuZdpSk = r.KuZdpSk % 100 + ku * 100;
        SetBodyAt(NumOfs, r);
    } else if (code == 122) {
        SetBodyAt<int32_t>(KuKodOfs, ku);
    }
}

int32_t TElemObj::GetCentrKU() const {
    const uint8_t code = TypeCode(eh().Typ);
    if (code == 114 || code == 116) {
        const TNParCisRec r = BodyAt<TNParCisRec>(code == 114 ? 0 : NumOfs);
        return (r.Cflag4 & cf_Text) ? r.KuGP() : r.KuZdpSk / 100;
    }
    if (code == 122)
        return BodyAt<int32_t>(KuKodOfs);
    if (code == 123)
        return BodyAt<int32_t>(AreaKuOfs);
    return 0;
}

// Bits 20 to 23 of the packed flags stand for versions 1 to 4, one bit each; several bits at once
// give 0. The result is also kept in FCentrVerze.
int32_t TElemObj::CentrVerze() {
    FCentrVerze = 0;
    if (TypeCode(eh().Typ) == 116) {
        const uint32_t v = (BodyAt<uint32_t>(NumOfs) >> 20) & 0xF;
        FCentrVerze = v == 1 ? 1 : v == 2 ? 2 : v == 4 ? 3 : v == 8 ? 4 : 0;
    }
    return FCentrVerze;
}

void TElemObj::SetCentrVerze(int32_t v) {
    if (TypeCode(eh().Typ) != 116 || v < 0 || v > 4)
        return;
    uint32_t f = BodyAt<uint32_t>(NumOfs) & ~uint32_t(0xF00000);
    // For v = 3 this sets 0x400000, which CentrVerze sees as 4 and turns back into 3.
    if (v > 0)
        f |= uint32_t(0x100000) << (v - 1);
    SetBodyAt(NumOfs, f);
    FCentrVerze = v;
}

// A 122 has 16 bits of flags, so the upper half of the mask is lost there: 0x20000 marks a 116 but
// not a 122.
void TElemObj::SetPC_CFlag(uint32_t mask) {
    const uint8_t code = TypeCode(eh().Typ);
    if (code == 116)
        SetBodyAt(NumOfs, BodyAt<uint32_t>(NumOfs) | mask);
    else if (code == 122)
        SetBodyAt(NumOfs, uint16_t(BodyAt<uint16_t>(NumOfs) | mask));
}

void TElemObj::NulPC_CFlag(uint32_t mask) {
    const uint8_t code = TypeCode(eh().Typ);
    if (code == 116)
        SetBodyAt(NumOfs, BodyAt<uint32_t>(NumOfs) & ~mask);
    else if (code == 122)
        SetBodyAt(NumOfs, uint16_t(BodyAt<uint16_t>(NumOfs) & ~mask));
}

uint32_t TElemObj::GetPCFlag() const {
    switch (TypeCode(eh().Typ)) {
    case 114:
        return BodyAt<uint32_t>(0);
    case 116:
        return BodyAt<uint32_t>(NumOfs);
    case 122:
        return BodyAt<uint16_t>(NumOfs);
    case 123:
        return BodyAt<uint16_t>(0);
    default:
        return 0;
    }
}

// Kinds

void TElemObj::InitCentrTyp() {
    // Stored marks decide before geometry: pcSipka, then JeDikat. If neither holds, a kind already
    // known is kept; an unknown one is settled by laying the text out, where sC_0 below 0.02 means
    // cen_Dikat.
    const uint8_t c = TypeCode(eh().Typ);
    if (c != 116 && c != 122) {
        FTypCent = cen_None;
    } else if (BodyAt<uint16_t>(NumOfs) & pcSipka) {
        FTypCent = cen_Sipka;
    } else if (JeDikat()) {
        FTypCent = cen_Dikat;
    } else if (FTypCent == cen_None) {
        CentrToMem(wd, 0, 0, 1);
        if (wd.sC_0 >= 0.02) {
            FTypCent = cen_Kartol;
        } else {
            FTypCent = cen_Dikat;
            eh().EFlag |= efDikat;
        }
    }
}

// Changes the marks but moves no point; CentrMapa and CentrDikat do that beforehand. An unknown
// kind counts as cen_Kartol, so asking for cen_Kartol then changes nothing. The caller must hold a
// centroid, because the word at NumOfs is rewritten.
void TElemObj::SetCentrTyp(TCentType v) {
    if (v == cen_None)
        return;
    const TCentType from = FTypCent == cen_None ? cen_Kartol : FTypCent;
    if (v == from)
        return;
    FTypCent = v;
    const uint16_t flags = BodyAt<uint16_t>(NumOfs);
    if (v == cen_Dikat) {
        SetEFlagBit(efDikat, true);
        SetBodyField(NumOfs, uint16_t((flags & ~pcSipka) | pcJakoText), esBody);
    } else {
        SetEFlagBit(efDikat, false);
        SetBodyField(NumOfs, uint16_t(v == cen_Sipka ? flags | pcSipka : flags & ~pcSipka), esBody);
    }
}

void TElemObj::CentrSipka() {
    if (FTypCent != cen_Sipka)
        SetCentrTyp(cen_Sipka);
}

// Brings both points together: a cen_Dikat moves XYD to XYCTxD, other kinds the reverse. This
// comes before SetCentrTyp because the direction depends on the old kind.
void TElemObj::CentrMapa() {
    if (FTypCent == cen_Dikat)
        SetXYD(XYCTxD());
    else
        SetXYCTxD(XYD());
    SetCentrTyp(cen_Kartol);
}

// Needs the layout in wd before a point moves. From cen_Sipka XYD stays and XYCTxD is set off by
// the span from txrhm[0] to txrhm[9]: (100, 200) with a span of (3, 1) gives (103, 201). From
// other kinds XYD moves to txrhm[0].
void TElemObj::CentrDikat(double TxMerKoef) {
    CentrToMem(wd, 0, 0, TxMerKoef);
    if (FTypCent == cen_Dikat)
        return;
    if (FTypCent == cen_Sipka)
        SetXYCTxD(AddDP(XYD(), SubDP(wd.txrhm[9], wd.txrhm[0])));
    else
        SetXYD(wd.txrhm[0]);
    SetCentrTyp(cen_Dikat);
}

// A cen_Dikat swings XYCTxD about XYD by the old rotation less the new one: alfa 1.0, rho 0.5 and
// r 0.2 give 1.3 at the same distance. Both points are then taken from the new layout, so that
// they agree with it.
void TElemObj::RotCentr(double r) {
    if (FTypCent != cen_Dikat) {
        SetRotat(r);
        return;
    }
    const TDPoint P = XYD();
    double alfa = 0, d = 0;
    AzimDistDP(P, XYCTxD(), alfa, d);
    const double rho = Rotat();
    SetXYCTxD(PolarniBod(P, {d, NormAngle(alfa + rho - r)}));
    SetRotat(NormAngle(r));
    CentrToMem(wd, 0, 0, 1);
    SetXYD(wd.txrhm[0]);
    SetXYCTxD(wd.txrhm[9]);
}

// Measures the number in a font and size not yet stored. It works from wd.txxm and wd.txhm, so
// CentrToMem must have run before, as in CentrSetSize. False means ram was not measured.
bool TElemObj::CentrNumberFrame(const TDPoint& at, uint8_t fnt, double w, double h, TRectRam& ram) const {
    TGdsResFont* lib = GdsFontLib();
    if (!lib)
        return false;
    TGdsTxParam p = wd.txxm;
    p.fn = fnt;
    p.fc = 0;
    p.mx = h;
    p.my = w;
    return lib->TextRamMP(p, at, wd.txhm, Rotat(), ram);
}

void TElemObj::CentrSetSize(uint8_t fnt, uint8_t cen, double width, double height) {
    // Sizes are compared as stored, in fiftieths capped at 65535: 2.004 and 2.0 both give 100, so
    // replacing one with the other writes nothing.
    auto stored = [](double v) { return uint16_t(std::clamp<long>(std::lround(v * 50), 0, 65535)); };
    if (stored(height) == BodyAt<uint16_t>(8) && stored(width) == BodyAt<uint16_t>(10) &&
        fnt == BodyAt<uint8_t>(16) && cen == BodyAt<uint8_t>(17))
        return;
    CentrToMem(wd, 0, 0, wd.ATxMerKoef);
    if (FTypCent == cen_Dikat) {
        TRectRam ram{};
        // The number is measured from XYD, which stays; XYCTxD then follows to point 9 of the new
        // frame. Without a font library the size changes and the point does not. cen is not
        // written for this kind.
        const bool framed = CentrNumberFrame(XYD(), fnt, width, height, ram);
        SetHeight(height);
        SetWidth(width);
        SetBodyField(16, fnt, esSize);
        if (framed)
            SetXYCTxD(ram[9]);
        return;
    }
    SetHeight(height);
    SetWidth(width);
    SetBodyField(16, fnt, esSize);
    SetBodyField(17, cen, esSize);
}

// entry is set only when a project item is found, so a caller must expect null. The style suffix
// is added after the cut to 82 and can make the caption longer.
std::string TElemObj::GetProjCaption(const TMenuFastFnRec*& entry) const {
    entry = nullptr;
    static const std::string outside = " [! MIMO PROJEKT !]";
    if (!Own || !Own->JeProjKresleni()) {
        const std::string s = platform::Utf8Left(" - " + AnsiToUtf8(ElFeat.Hint.Str()), 82);
        return s + LineStyleSuffix(dh().PenS, ElFeat.TopN);
    }
    if (ProjInd < 0)
        return outside;
    entry = Own->MProj().GetItemPtr(ProjInd);
    if (!entry)
        return outside;
    // One less than the 82 above leaves room for the closing bracket.
    return platform::Utf8Left(" [" + AnsiToUtf8(entry->Caption.Str()), 81) + "]";
}

} // namespace tarvo
