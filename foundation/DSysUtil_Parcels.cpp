#include "foundation/DSysUtil_Parcels.h"

#include "foundation/SIGLIB_CodePage.h"
#include "platform/Format.h"

#include <cstdlib>

namespace tarvo {

using platform::Format;

int64_t TNParCisRec::Par64() const {
    return LoadAt<int64_t, 4>(*this);
}
void TNParCisRec::SetPar64(int64_t v) {
    StoreAt<int64_t, 4>(*this, v);
}
TString5 TNParCisRec::ADil() const {
    return LoadAt<TString5, 4>(*this);
}
void TNParCisRec::SetADil(const TString5& s) {
    StoreAt<TString5, 4>(*this, s);
}
int32_t TNParCisRec::KuGP() const {
    return LoadAt<int32_t, 10>(*this);
}
void TNParCisRec::SetKuGP(int32_t ku) {
    StoreAt<int32_t, 10>(*this, ku);
}

TString5 TParCisVFKA::ADil() const {
    return LoadAt<TString5, 4>(*this);
}
void TParCisVFKA::SetADil(const TString5& s) {
    StoreAt<TString5, 4>(*this, s);
}
TParCisVfk0 TParCisVFKA::P_C() const {
    return LoadAt<TParCisVfk0, 4>(*this);
}
void TParCisVFKA::SetP_C(const TParCisVfk0& v) {
    StoreAt<TParCisVfk0, 4>(*this, v);
}

TString5 TCentrCisloX::ACis() const {
    return LoadAt<TString5, 2>(*this);
}
void TCentrCisloX::SetACis(const TString5& s) {
    StoreAt<TString5, 2>(*this, s);
}

TString15 TPloPomNRec::txt() const {
    return LoadAt<TString15, 0>(*this);
}
void TPloPomNRec::SetTxt(const TString15& s) {
    StoreAt<TString15, 0>(*this, s);
}

namespace {

constexpr uint16_t CflagXUnset = 0xFFFF;

// Out-of-range parts wrap as the 32-bit stored fields do, instead of overflowing.
int32_t Wrap32(int64_t v) {
    return static_cast<int32_t>(v);
}

bool IsText(int32_t flags) {
    return (flags & cf_Text) != 0;
}

int32_t WithPartFlags(int32_t flags, int32_t POD, uint8_t DIL) {
    if (POD > 0)
        flags |= cf_Pod;
    if (DIL != 0)
        flags |= cf_Dil;
    return flags;
}

int32_t ConstructorFlags(int32_t flags, int32_t POD, uint8_t DIL) {
    return WithPartFlags(flags == 0 ? cf_Default : flags, POD, DIL);
}

int32_t SetFlag(int32_t flags, int32_t bit, bool on) {
    return on ? flags | bit : flags & ~bit;
}

int32_t PackKuZdpSk(int32_t KU, uint8_t ZDP, uint8_t SK12) {
    return Wrap32(int64_t{KU} * 100 + ZDP * 10 + SK12);
}

TParCisVfk0 Unpack(const TNParCisRec& r) {
    TParCisVfk0 p;
    p.KU = r.KuZdpSk / 100;
    p.ZDP = static_cast<uint8_t>(r.KuZdpSk % 100 / 10);
    p.SK12 = static_cast<uint8_t>(r.KuZdpSk % 10);
    p.PC = r.ParPodDil / 10000;
    p.POD = static_cast<uint16_t>(r.ParPodDil % 10000 / 10);
    p.DIL = static_cast<uint8_t>(r.ParPodDil % 10);
    p.KU_P = r.KuPuv;
    return p;
}

int32_t PCOf(const TCentrCisloX& x) {
    return x.PCi_ * 65535 + x.PCi;
}

TCentrIndex2 CentrPrefix() {
    TCentrIndex2 c;
    c.ind = -1;
    c.indA = -1;
    return c;
}

// The text of a text-form identifier, from the program's 8-bit code page; the unset one shows as "...".
std::string TextOf(const TNParCisRec& r) {
    return r.Cflag4 == ParcUnset ? "..." : AnsiToUtf8(r.ADil().Str());
}
std::string TextOf(const TParCisVFKA& v) {
    return v.Cflag4 == ParcUnset ? "..." : AnsiToUtf8(v.ADil().Str());
}

std::string PadLeft(std::string s, size_t n) {
    return s.size() < n ? std::string(n - s.size(), ' ') + s : s;
}
std::string PadRight(std::string s, size_t n) {
    if (s.size() < n)
        s.append(n - s.size(), ' ');
    return s;
}

// PC, "/POD" with a sub-number, then "/DIL", or "//DIL" without a sub-number.
std::string NumberText(int32_t PC, int32_t POD, int32_t DIL, bool hasPod) {
    std::string s = std::to_string(PC);
    if (hasPod)
        s += "/" + std::to_string(POD);
    if (DIL != 0)
        s += (hasPod ? "/" : "//") + std::to_string(DIL);
    return s;
}

std::string DecimalNumberText(int32_t PC, int32_t POD) {
    return Format("%0.3f", {PC + POD * 0.001});
}

// The shortened type rule of the text forms: V1, or V2 where EN always gives 3. Evidence codes
// without a rule leave the caller's value.
uint8_t TextTypeCode(const TParCisVfk0& p, bool v2, uint8_t unchanged) {
    const bool hasKuP = p.KU_P != 0;
    switch (p.ZDP) {
    case zdp_KN:
        return p.SK12;
    case zdp_EN:
        return hasKuP && !v2 ? 12 : 3;
    case zdp_PK:
    case zdp_GP:
        return static_cast<uint8_t>(hasKuP ? p.SK12 + 7 : p.ZDP + p.SK12 - 1);
    case zdp_ZAB:
        return 15;
    default:
        return unchanged;
    }
}

// The type code that label points keep. It differs from the full rule for EN, for KN with a former
// territory and for ZAB; the stored label points carry these codes, so it stays as it is.
uint8_t PloPomTypeCode(const TParCisVfk0& p) {
    if (p.KU_P != 0)
        return static_cast<uint8_t>(p.SK12 + 7);
    return static_cast<uint8_t>(p.ZDP + p.SK12 - (p.ZDP > 3 ? 1 : 0));
}

std::string StPrefix(int32_t typ, int32_t mode) {
    if (ParcelsCtx().ParcNoStPrefix || !IsStParcType(typ))
        return "";
    return mode == 1 ? "st." : mode == 2 ? "-" : "";
}

const char* Mark(int32_t flags) {
    if (flags & cf_Plus)
        return "+";
    if (flags & cf_Minus)
        return "-";
    if (flags & cf_Star)
        return "*";
    return " ";
}

std::string KuText(int32_t ku) {
    return ku == 0 ? "??????" : std::to_string(ku);
}

const char* ListLabel(uint8_t zdp) {
    switch (zdp) {
    case zdp_KN:
        return " KN ";
    case zdp_EN:
        return " EN ";
    case zdp_PK:
        return " PK ";
    case zdp_GP:
        return " GP ";
    case zdp_ZAB:
        return " ZAB";
    default:
        return "";
    }
}

// Territory, evidence label and kind of numbering: the columns before the number of the list forms.
std::string ListColumns(const TParCisVfk0& p) {
    return KuText(p.KU) + ListLabel(p.ZDP) + (p.SK12 == 1 ? "1 " : "2 ");
}

std::string ListTail(const TParCisVfk0& p, int32_t flags) {
    if (p.KU_P != 0)
        return Format(" %d", {p.KU_P});
    if (p.ZDP == zdp_KN && p.SK12 == 1 && (flags & cf_Sk1To2))
        return " sk1>2 ";
    return std::string(7, ' ');
}

std::string TextListForm(const TNParCisRec& r) {
    return KuText(r.KuGP()) + "    " + TextOf(r);
}

// The text branch of the forms with parts: the text, the territory, no type and no part.
std::string TextParts(std::string text, int32_t ku, int32_t& KU, uint8_t& DIL, uint8_t& typ) {
    KU = ku;
    DIL = 0;
    typ = 0;
    return text;
}

std::string NumericStrParts(const TParCisVfk0& p, int32_t flags, int32_t& KU, uint8_t& DIL, uint8_t& typ) {
    KU = p.KU;
    DIL = p.DIL;
    typ = TextTypeCode(p, true, typ);
    return NumberText(p.PC, p.POD, 0, flags & cf_Pod);
}

std::string EvidenceName(uint8_t zdp) {
    switch (zdp) {
    case zdp_KN:
        return "KN";
    case zdp_EN:
        return "EN";
    case zdp_PK:
        return "PK";
    case zdp_GP:
        return "GP";
    default:
        // Codes above 6 have no name: the code itself is shown.
        return zdp > zdp_GP ? std::to_string(zdp) : "";
    }
}

// ZDP and SK12 of a type code; false for a code without them (0, 13, 14 and above 15).
bool ZdpSkOfType(int32_t typ, uint8_t& zdp, uint8_t& sk) {
    struct TPair {
        uint8_t zdp, sk;
        bool known;
    };
    static constexpr TPair byType[16] = {{0, 0, false}, {0, 1, true},  {0, 2, true},  {3, 2, true},
                                         {4, 1, true},  {4, 2, true},  {6, 1, true},  {6, 2, true},
                                         {4, 1, true},  {4, 2, true},  {6, 1, true},  {6, 2, true},
                                         {3, 2, true},  {0, 0, false}, {0, 0, false}, {9, 6, true}};
    if (typ < 0 || typ > 15 || !byType[typ].known)
        return false;
    zdp = byType[typ].zdp;
    sk = byType[typ].sk;
    return true;
}

std::string CompactText(const TCentrCisloX& x) {
    return x.CflagX == CflagXUnset ? "" : x.ACis().Str();
}

} // namespace

// Construction

TNParCisRec MakeNParCis(int32_t flags, int32_t KU, uint8_t ZDP, int32_t KU_P, uint8_t DIL, int32_t POD,
                        int32_t PC, uint8_t SK12) {
    TNParCisRec r;
    r.Cflag4 = ConstructorFlags(flags, POD, DIL);
    r.ParPodDil = JoinParNum(PC, POD, DIL);
    r.KuZdpSk = PackKuZdpSk(KU, ZDP, SK12);
    r.KuPuv = KU_P;
    return r;
}

TNParCisRec MakeNParCisT(int32_t flags, int32_t KU, int32_t typ, int32_t KU_P, uint8_t DIL, int32_t POD,
                         int32_t PC) {
    uint8_t zdp = 0, sk = 0;
    ParcTypeToZdpSk(typ, zdp, sk);
    return MakeNParCis(flags, KU, zdp, KU_P, DIL, POD, PC, sk);
}

TNParCisRec MakeNParCisKu(int32_t flags, int32_t KU, uint8_t ZDP, int32_t KU_P, uint8_t SK12) {
    TNParCisRec r;
    r.Cflag4 = flags;
    r.KuZdpSk = PackKuZdpSk(KU, ZDP, SK12);
    r.KuPuv = KU_P;
    return r;
}

TNParCisRec TextToNParCis(std::string_view text, int32_t KU) {
    TNParCisRec r;
    r.Cflag4 = cf_Text;
    r.SetADil(TString5::Of(Utf8ToAnsi(text)));
    r.SetKuGP(KU);
    return r;
}

TNParCisRec ParcPartsToNParCis(const TParcIdentRecN& p) {
    return MakeNParCisT(0, p.KU, p.SK, p.KU_P, 0, p.PO, p.PA);
}

TNParCisRec VfkAToNParCis(const TParCisVFKA& v) {
    if (!IsText(v.Cflag4))
        return MakeNParCis(v.Cflag4, v.KU, v.ZDP, v.KU_P, v.DIL, v.POD, v.PC, v.SK12);
    TNParCisRec r;
    r.Cflag4 = v.Cflag4;
    r.SetADil(v.ADil());
    r.SetKuGP(v.KuGP());
    return r;
}

TParCisVFKA MakeParCisVfkA(int32_t flags, int32_t KU, uint8_t ZDP, int32_t KU_P, uint8_t DIL, int32_t POD,
                           int32_t PC, uint8_t SK12) {
    TParCisVFKA v;
    v.Cflag4 = ConstructorFlags(flags, POD, DIL);
    v.KU = KU;
    v.ZDP = ZDP;
    v.SK12 = SK12;
    v.PC = PC;
    v.POD = static_cast<uint16_t>(POD);
    v.DIL = DIL;
    v.KU_P = KU_P;
    return v;
}

TParCisVFKA MakeParCisVfkAT(int32_t flags, int32_t KU, int32_t typ, int32_t KU_P, uint8_t DIL, int32_t POD,
                            int32_t PC) {
    uint8_t zdp = 0, sk = 0;
    ParcTypeToZdpSk(typ, zdp, sk);
    return MakeParCisVfkA(flags, KU, zdp, KU_P, DIL, POD, PC, sk);
}

TCentrIndex2 MakeCentrIndex2(int32_t KU, uint8_t SK12, uint8_t ZDP, int32_t KU_P, uint8_t DIL, int32_t POD,
                             int32_t PC) {
    TCentrIndex2 c = CentrPrefix();
    c.ccN.Cflag4 = WithPartFlags(0, POD, DIL);
    c.ccN.ParPodDil = JoinParNum(PC, POD, DIL);
    c.ccN.KuZdpSk = PackKuZdpSk(KU, ZDP, SK12);
    c.ccN.KuPuv = ZDP != 0 && KU_P >= 0 ? KU_P : 0;
    return c;
}

TCentrIndex2 VfkAToCentrIndex(const TParCisVFKA& v) {
    TCentrIndex2 c = CentrPrefix();
    c.ccN = VfkAToNParCis(v);
    return c;
}

int32_t ParcRecToCentrIndex(const TCentrCisloX& x, int32_t KU, int32_t KU_P, TCentrIndex2& c) {
    c = CentrPrefix();
    return RecToNParCis(x, KU, KU_P, c.ccN);
}

int32_t JoinParNum(int32_t PC, int32_t POD, int32_t DIL) {
    return Wrap32(int64_t{PC} * 10000 + int64_t{POD} * 10 + DIL);
}

void SplitParNum(int32_t N, int32_t& PC, int32_t& POD, int32_t& DIL) {
    PC = N / 10000;
    POD = N % 10000 / 10;
    DIL = N % 10;
}

// Unpacking and conversion

TParCisVFKA NParCisToVfkA(const TNParCisRec& r) {
    TParCisVFKA v;
    v.Cflag4 = r.Cflag4;
    if (IsText(r.Cflag4)) {
        v.SetADil(r.Cflag4 == ParcUnset ? TString5::Of("...") : r.ADil());
        v.SetKuGP(r.KuGP());
    } else {
        v.SetP_C(Unpack(r));
    }
    return v;
}

TCentrIndexVfk CentrIndexToVfk(const TCentrIndex2& c) {
    TCentrIndexVfk v;
    v.ind = c.ind;
    v.indA = c.indA;
    v.ID_PAR = c.ID_PAR;
    v.pctyp = c.pctyp;
    v.nic1 = c.nic1;
    v.DRUPOZ = c.DRUPOZ;
    v.ZPVYPA = c.ZPVYPA;
    v.ccN = NParCisToVfkA(c.ccN);
    return v;
}

void CentrIndexToParts(const TCentrIndex2& c, uint16_t& flags, int32_t& KU, uint8_t& typ, uint8_t& DIL,
                       int32_t& PC, int32_t& POD, int32_t& KU_P) {
    flags = static_cast<uint16_t>(c.ccN.Cflag4 & 0xFFFF);
    if (IsText(c.ccN.Cflag4)) {
        KU = c.ccN.KuGP();
        typ = DIL = 0;
        PC = POD = KU_P = 0;
        return;
    }
    const TParCisVfk0 p = Unpack(c.ccN);
    KU = p.KU;
    typ = ParcTypeCode(p.ZDP, p.SK12, p.KU_P, true);
    DIL = p.DIL;
    PC = p.PC;
    POD = p.POD;
    KU_P = p.KU_P;
}

int32_t RecToNParCis(const TCentrCisloX& x, int32_t KU, int32_t KU_P, TNParCisRec& r) {
    r = TNParCisRec{};
    r.Cflag4 = x.CflagX;
    if (x.CflagX & cf_Text) {
        r.SetADil(x.ACis());
        r.SetKuGP(KU);
        return KU;
    }
    uint8_t zdp = 0, sk = 2;
    ParcTypeToZdpSk(x.PSkN, zdp, sk);
    if (x.PSkN >= 8 && x.PSkN <= 12 && KU_P == 0)
        KU_P = 999999; // a former territory that the label does not name; ParcRecToVfkA gives -1
    else if (x.PSkN == 15)
        KU_P = 0;
    const int32_t pc = PCOf(x);
    if (pc == 0)
        return 0;
    r.ParPodDil = Wrap32(int64_t{pc} * 10000 + x.PPo);
    r.KuZdpSk = PackKuZdpSk(KU, zdp, sk);
    r.KuPuv = KU_P;
    r.Cflag4 = SetFlag(r.Cflag4, cf_Pod, x.PPo / 10 != 0);
    r.Cflag4 = SetFlag(r.Cflag4, cf_Dil, x.PPo % 10 != 0);
    return x.PPo / 10;
}

TParCisVFKA ParcRecToVfkA(const TCentrCisloX& x, int32_t KU, int32_t KU_P) {
    TParCisVFKA v;
    v.Cflag4 = x.CflagX;
    if (x.CflagX & cf_Text) {
        v.SetADil(x.ACis());
        v.SetKuGP(KU);
        return v;
    }
    uint8_t zdp = 0, sk = 2;
    // Type 12 (EN with a former territory) is not read back here and leaves ZDP and SK12 0, unlike
    // RecToNParCis; both are kept as the stored data has been read so far.
    if (x.PSkN == 12)
        sk = 0;
    else
        ParcTypeToZdpSk(x.PSkN, zdp, sk);
    if (x.PSkN >= 8 && x.PSkN <= 11 && KU_P == 0)
        KU_P = -1; // RecToNParCis gives 999999 for the same label
    else if (x.PSkN == 15)
        KU_P = 0;
    v.KU = KU;
    v.ZDP = zdp;
    v.SK12 = sk;
    v.PC = PCOf(x);
    v.POD = static_cast<uint16_t>(x.PPo / 10);
    v.Cflag4 = SetFlag(v.Cflag4, cf_Pod, v.POD != 0);
    v.DIL = static_cast<uint8_t>(x.PPo % 10);
    if (v.DIL != 0)
        v.Cflag4 |= cf_Dil;
    v.KU_P = KU_P;
    return v;
}

void PloPomToParts(const TPloPomNRec& r, int32_t& KU, int32_t& KU_P, TCentrCisloX& x) {
    x = TCentrCisloX{};
    KU = KU_P = 0;
    const TNParCisRec& n = r.ccN;
    if (n.Cflag4 == ParcUnset)
        return;
    x.CflagX = static_cast<uint16_t>(n.Cflag4 & 0xFFFF);
    if (IsText(n.Cflag4)) {
        KU = n.KuGP();
        x.SetACis(n.ADil());
        return;
    }
    const TParCisVfk0 p = Unpack(n);
    x.PSkN = PloPomTypeCode(p);
    x.PCi = static_cast<uint16_t>(p.PC % 65535);
    x.PCi_ = static_cast<uint8_t>(p.PC / 65535);
    x.PPo = static_cast<uint16_t>(n.ParPodDil % 10000);
    KU_P = n.KuPuv;
    KU = p.KU;
}

bool ParcRecNumParts(const TPloPomNRec& r, uint8_t& typ, int32_t& PC, int32_t& POD, int32_t& DIL) {
    typ = 0;
    PC = POD = DIL = 0;
    if (IsText(r.ccN.Cflag4))
        return false;
    const TParCisVfk0 p = Unpack(r.ccN);
    const uint8_t t = PloPomTypeCode(p);
    if (t == 0)
        return false;
    typ = t;
    PC = p.PC;
    POD = p.POD;
    DIL = p.DIL;
    return PC > 0;
}

// Type codes

uint8_t ParcTypeCode(uint8_t ZDP, uint8_t SK12, int32_t KU_P, bool F) {
    const bool hasKuP = KU_P != 0;
    switch (ZDP) {
    case zdp_EN:
        return hasKuP ? 12 : 3;
    case zdp_PK:
        return static_cast<uint8_t>(SK12 + (hasKuP ? 7 : 3));
    case zdp_GP:
        return static_cast<uint8_t>(SK12 + (hasKuP ? (F ? 9 : 7) : 5));
    case zdp_ZAB:
        return 15;
    default:
        return SK12;
    }
}

int32_t ParcSkupina(int32_t SK12, int32_t ZDP, bool hasKuP) {
    if (ZDP != zdp_EN && ZDP != zdp_PK && ZDP != zdp_GP)
        return SK12;
    return ParcTypeCode(uint8_t(ZDP), uint8_t(SK12), hasKuP ? 1 : 0, true);
}

uint8_t NParCisTypeCode(const TNParCisRec& r, bool F) {
    if (IsText(r.Cflag4))
        return 0;
    const TParCisVfk0 p = Unpack(r);
    return ParcTypeCode(p.ZDP, p.SK12, p.KU_P, F);
}

uint8_t CentrTypeCode(const TCentrIndex2& c) {
    return NParCisTypeCode(c.ccN, true);
}

void ParcTypeToZdpSk(int32_t typ, uint8_t& ZDP, uint8_t& SK12) {
    uint8_t zdp = 0, sk = 0;
    if (ZdpSkOfType(typ, zdp, sk)) {
        ZDP = zdp;
        SK12 = sk;
    }
}

void BuiltLandAsBuilding(TCentrIndex2& c) {
    if (c.DRUPOZ == 13 && c.ccN.KuZdpSk % 100 == 2) {
        c.ccN.KuZdpSk -= 1;
        c.ccN.Cflag4 |= cf_Sk1To2;
    }
}

void ParcTypeToZdpSkI(int32_t typ, int32_t& ZDP, int32_t& SK12) {
    uint8_t zdp = 0, sk = 0;
    if (ZdpSkOfType(typ, zdp, sk)) {
        ZDP = zdp;
        SK12 = sk;
    }
}

bool IsStParcType(int32_t typ) {
    return typ == 1 || typ == 4 || typ == 6 || typ == 8 || typ == 10;
}

bool IsParCisZdp(const TNParCisRec& r) {
    if (IsText(r.Cflag4))
        return false;
    const TParCisVfk0 p = Unpack(r);
    return p.ZDP * 10 + p.SK12 > 10;
}

int32_t CentrKuCode(const TCentrIndex2& c) {
    if (c.pctyp > 1)
        return 0;
    return IsText(c.ccN.Cflag4) ? c.ccN.KuGP() : c.ccN.KuZdpSk / 100;
}

bool CentrHasFlag(const TCentrIndex2& c, int32_t mask) {
    return (c.ccN.Cflag4 & mask) != 0;
}

// Text forms

std::string ParCisToShortStr(const TNParCisRec& r) {
    std::string s = Mark(r.Cflag4);
    if (IsText(r.Cflag4)) {
        s += TextListForm(r);
    } else {
        const TParCisVfk0 p = Unpack(r);
        s +=
            ListColumns(p) + PadRight(NumberText(p.PC, p.POD, p.DIL, p.POD != 0), 10) + ListTail(p, r.Cflag4);
    }
    return s.substr(0, 31); // only the numeric form, all ASCII, grows that long
}

std::string ParcRecToShortStr(const TCentrIndex2& c) {
    return ParCisToShortStr(c.ccN);
}

std::string ParCisToStr(const TNParCisRec& r) {
    std::string s = Mark(r.Cflag4);
    if (IsText(r.Cflag4))
        return s + TextListForm(r);
    const TParCisVfk0 p = Unpack(r);
    return s + ListColumns(p) + Format("%-9.3f", {p.PC + p.POD * 0.001}) +
           (p.DIL != 0 ? Format(".%d", {p.DIL}) : std::string("  ")) + ListTail(p, r.Cflag4);
}

std::string CentrIndexToStr(const TCentrIndex2& c) {
    return ParCisToStr(c.ccN);
}

std::string NParCisToStr(const TNParCisRec& r) {
    if (IsText(r.Cflag4))
        return TextOf(r);
    const TParCisVfk0 p = Unpack(r);
    return NumberText(p.PC, p.POD, p.DIL, r.Cflag4 & cf_Pod);
}

std::string NParCisToStrKu(const TNParCisRec& r) {
    if (IsText(r.Cflag4))
        return Format("%d-%s", {r.KuGP(), TextOf(r)});
    const TParCisVfk0 p = Unpack(r);
    return Format("%d-%s", {p.KU, NumberText(p.PC, p.POD, p.DIL, r.Cflag4 & cf_Pod)});
}

// The parts form with the part number appended is the plain number form.
std::string ParCisToStrPod(const TNParCisRec& r) {
    return NParCisToStr(r);
}

std::string ParcRecToStr(const TCentrCisloX& x) {
    if (x.CflagX & cf_Text)
        return CompactText(x);
    return NumberText(PCOf(x), x.PPo / 10, x.PPo % 10, x.CflagX & cf_Pod);
}

std::string NParCisToStrParts(const TNParCisRec& r, int32_t& KU, uint8_t& DIL, uint8_t& typ) {
    if (IsText(r.Cflag4))
        return TextParts(TextOf(r), r.KuGP(), KU, DIL, typ);
    return NumericStrParts(Unpack(r), r.Cflag4, KU, DIL, typ);
}

std::string VfkAToStrParts(const TParCisVFKA& v, int32_t& KU, uint8_t& DIL, uint8_t& typ) {
    if (IsText(v.Cflag4))
        return TextParts(TextOf(v), v.KuGP(), KU, DIL, typ);
    return NumericStrParts(v.P_C(), v.Cflag4, KU, DIL, typ);
}

std::string NParCisToStrParts2(const TNParCisRec& r, int32_t& KU, uint8_t& DIL, uint8_t& typ) {
    if (IsText(r.Cflag4))
        return TextParts(TextOf(r), r.KuGP(), KU, DIL, typ);
    const TParCisVfk0 p = Unpack(r);
    KU = p.KU;
    DIL = p.DIL;
    typ = TextTypeCode(p, true, typ);
    std::string s = Format("%4d", {p.PC});
    if (r.Cflag4 & cf_Pod)
        s += Format("/%d", {p.POD});
    return PadRight(s, 8);
}

std::string NParCisToStrParts3(const TNParCisRec& r, int32_t& KU, uint8_t& DIL, uint8_t& typ) {
    if (IsText(r.Cflag4))
        return TextParts(TextOf(r), r.KuGP(), KU, DIL, typ);
    const TParCisVfk0 p = Unpack(r);
    KU = p.KU;
    DIL = p.DIL;
    typ = TextTypeCode(p, false, typ);
    return DecimalNumberText(p.PC, p.POD);
}

std::string CentrIndexToStrParts(const TCentrIndex2& c, int32_t& KU, uint8_t& DIL, uint8_t& typ) {
    return NParCisToStrParts(c.ccN, KU, DIL, typ);
}

std::string CentrIndexToStrParts2(const TCentrIndex2& c, int32_t& KU, uint8_t& DIL, uint8_t& typ) {
    return NParCisToStrParts3(c.ccN, KU, DIL, typ);
}

std::string ParcRecToStrParts(const TCentrCisloX& x, uint8_t& typ, uint8_t& DIL) {
    typ = DIL = 0;
    if (x.CflagX & cf_Text)
        return CompactText(x);
    typ = x.PSkN;
    DIL = static_cast<uint8_t>(x.PPo % 10);
    return NumberText(PCOf(x), x.PPo / 10, 0, x.CflagX & cf_Pod);
}

std::string NParCisToKeyStr(const TNParCisRec& r) {
    int32_t ku = 0;
    uint8_t dil = 0, typ = 0;
    const std::string s = NParCisToStrParts(r, ku, dil, typ);
    return Format("%d %d %s", {ku, typ, s});
}

std::string ParcRecToKeyStr(const TCentrCisloX& x, int32_t KU) {
    uint8_t typ = 0, dil = 0;
    const std::string s = ParcRecToStrParts(x, typ, dil);
    return KU <= 0 ? Format("%d %s", {typ, s}) : Format("%d %d %s", {KU, typ, s});
}

std::string ParcRecToStrDec(const TCentrCisloX& x, uint8_t& typ, uint8_t& DIL) {
    typ = DIL = 0;
    if (x.CflagX & cf_Text)
        return CompactText(x);
    typ = x.PSkN;
    DIL = static_cast<uint8_t>(x.PPo % 10);
    return DecimalNumberText(PCOf(x), x.PPo / 10);
}

std::string NParCisToStrSt(const TNParCisRec& r, int32_t mode, uint8_t& typ, uint8_t& DIL, int32_t& KU) {
    typ = DIL = 0;
    KU = 0;
    if (r.Cflag4 == ParcUnset)
        return "";
    if (IsText(r.Cflag4)) {
        KU = r.KuGP();
        return TextOf(r);
    }
    const TParCisVfk0 p = Unpack(r);
    typ = NParCisTypeCode(r, true);
    DIL = p.DIL;
    KU = p.KU;
    std::string s = StPrefix(typ, mode) + std::to_string(p.PC);
    if (r.ParPodDil % 10000 > 9)
        s += Format("/%d", {p.POD});
    return s;
}

std::string CentrIndexToStrSt(const TCentrIndex2& c, int32_t mode, uint8_t& typ, uint8_t& DIL, int32_t& KU) {
    return NParCisToStrSt(c.ccN, mode, typ, DIL, KU);
}

std::string ParcRecToStrSt(const TCentrCisloX& x, int32_t mode, uint8_t& typ, uint8_t& DIL) {
    typ = DIL = 0;
    if (x.CflagX & cf_Text)
        return CompactText(x);
    typ = x.PSkN;
    DIL = static_cast<uint8_t>(x.PPo % 10);
    return StPrefix(typ, mode) + NumberText(PCOf(x), x.PPo / 10, 0, x.CflagX & cf_Pod);
}

std::string ParcToDisplayStr(const TNParCisRec& r, uint8_t& typ, uint8_t& DIL) {
    if (IsText(r.Cflag4)) {
        typ = DIL = 0;
        return r.Cflag4 == ParcUnset ? "" : TextOf(r);
    }
    const TParCisVfk0 p = Unpack(r);
    DIL = p.DIL;
    typ = TextTypeCode(p, false, typ);
    const bool brackets = (r.Cflag4 & cf_Brackets) != 0;
    std::string t = std::to_string(p.PC);
    if (brackets)
        t = "(" + t;
    if (!ParcelsCtx().ParcNoStPrefix)
        t = (IsStParcType(typ) ? "st." : "   ") + t;
    std::string suffix;
    if (p.POD != 0 && p.DIL != 0)
        suffix = Format("/%d/%d", {p.POD, p.DIL});
    else if (p.POD != 0)
        suffix = Format("/%d", {p.POD});
    else if (p.DIL != 0)
        suffix = Format("/0/%d", {p.DIL});
    if (brackets)
        suffix += ")";
    return PadRight(PadLeft(t, 9) + suffix, 16);
}

std::string ParcIdentToStr(const TParCisVFKA& v, int32_t& KU, uint8_t& DIL, uint8_t& typ) {
    if (IsText(v.Cflag4))
        return TextParts(TextOf(v), v.KuGP(), KU, DIL, typ);
    const TParCisVfk0 p = v.P_C();
    KU = p.KU;
    DIL = p.DIL;
    typ = TextTypeCode(p, false, typ);
    std::string s = Format("%s %d-%d", {EvidenceName(p.ZDP), p.SK12, p.PC});
    if (p.POD != 0)
        s += Format("/%d", {p.POD});
    return s;
}

std::string VfkAToFieldsStr(const TParCisVFKA& v) {
    if (IsText(v.Cflag4))
        return Format("%d;%s", {v.KuGP(), TextOf(v)});
    return Format("%d;%d;%d;%d;%d;%d;%d", {v.KU, v.ZDP, v.SK12, v.PC, v.POD, v.DIL, v.KU_P});
}

// Quality codes

std::string KKToStr(uint16_t kk2, bool HighPart, std::string_view Default) {
    if (HighPart) {
        if (kk2 >> 8 == 0)
            return "0";
        if (kk2 <= 32767)
            return std::to_string(kk2 >> 8);
        return std::string(Default);
    }
    const int8_t low = TKK2Rec::FromWord(kk2).K_O;
    return low > 0 ? std::to_string(low) : std::string(Default);
}

int32_t KKEffective(uint16_t kk2, bool& Has) {
    const TKK2Rec k = TKK2Rec::FromWord(kk2);
    Has = k.K_P > 0;
    int32_t code = Has ? k.K_P : k.K_O;
    if (code <= 0) {
        code = code == 0 ? 8 : -code;
        Has = false;
    }
    return code;
}

uint16_t MakeKK2(uint8_t Low, uint8_t High, bool Flag) {
    if (High == 0)
        return Low & 0x0F;
    int32_t low = Low < 4 ? 8 : Low & 0x0F;
    int32_t high = High & 0x0F;
    // The flag chooses which part is stored as not in force.
    if (Flag)
        low = -low;
    else
        high = -high;
    return TKK2Rec{static_cast<int8_t>(low), static_cast<int8_t>(high)}.TpObr();
}

int32_t KKAbs(uint16_t kk2) {
    return std::abs(int32_t{TKK2Rec::FromWord(kk2).K_O});
}

void KKStatInit(TKK2Rec& S, int32_t& T, int32_t& H) {
    S = TKK2Rec{};
    T = 0;
    H = 0;
}

void KKStatAdd(uint16_t W, TKK2Rec& S, int32_t& T, int32_t& H) {
    if (W == 0)
        return;
    ++T;
    const TKK2Rec k = TKK2Rec::FromWord(W);
    int32_t s0 = S.K_O, s1 = S.K_P;
    const int32_t b = std::abs(int32_t{k.K_P});
    if (b != 0) {
        if (W >= 256)
            ++H;
        if (std::abs(s1) < b)
            s1 = b;
    }
    int32_t d = std::abs(int32_t{k.K_O});
    if (d == 0)
        d = 8;
    if (W < 256 && std::abs(s0) < d)
        s0 = d;
    if (s0 == 0)
        s0 = d;
    if (H < T) {
        // Some word had no high part: the low parts are in force.
        if (k.K_O <= 0)
            s0 = std::abs(s0);
        else if (s0 <= 0 || s0 < k.K_O)
            s0 = k.K_O;
        s1 = -std::abs(s1);
    } else {
        s0 = -std::abs(s0);
        s1 = std::abs(s1);
    }
    S.K_O = static_cast<int8_t>(s0);
    S.K_P = static_cast<int8_t>(s1);
}

} // namespace tarvo
