// Cadastral parcel identifiers in their packed, unpacked, centroid and compact records, the one-byte
// parcel type code, their text forms, and the two-part point quality code.
#pragma once

#include "foundation/DSysUtil_Types.h" // TString5, TString15

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

// Bits of the flag word Cflag4 (CflagX holds its low half).
constexpr int32_t cf_Text = 0x1;        // the number is a text of at most 5 characters
constexpr int32_t cf_Pod = 0x2;         // a sub-number is present
constexpr int32_t cf_Default = 0x10;    // stored by the constructors when given no flags
constexpr int32_t cf_Sipka = 0x20;      // the label set off from the parcel's point with an arrow
constexpr int32_t cf_Plus = 0x40;       // mark "+"
constexpr int32_t cf_Minus = 0x80;      // mark "-"
constexpr int32_t cf_Brackets = 0x100;  // shown in brackets
constexpr int32_t cf_Star = 0x400;      // mark "*"
constexpr int32_t cf_Dil = 0x800;       // a part number is present
constexpr int32_t cf_Sk1To2 = 0x1000;   // a cadastral building parcel noted " sk1>2 "
constexpr int32_t cf_TieBreak = 0x4000; // last tie-break of the centroid comparators
constexpr int32_t cf_Vfk = 0x10000;     // taken from the exchange data
constexpr int32_t cf_BezDb = 0x20000;   // a new parcel's identifier the database has confirmed (listed in grey)
// All bits: an unset identifier. It counts as text form.
constexpr int32_t ParcUnset = -1;

// A parcel identification in plain numbers: area, evidence code, group, number, sub-number, part
// and area of origin.
struct TParcIdentN {
    int32_t KU = 0;
    int32_t zdp = 0;
    int32_t Sk = 0;
    int32_t Par = 0;
    int32_t Pod = 0;
    int32_t Dil = 0;
    int32_t KU_P = 0;
};

// Evidence codes (ZDP) with a name.
constexpr uint8_t zdp_KN = 0;
constexpr uint8_t zdp_EN = 3;
constexpr uint8_t zdp_PK = 4;
constexpr uint8_t zdp_GP = 6;
constexpr uint8_t zdp_ZAB = 9;

// An exchange-file identifier of an element: the attribute kind (the element's kind) and its value
// (the row identifier).
struct TVfkIdRec {
    uint32_t kind = 0;
    int64_t value = 0;
};

#pragma pack(push, 1)

// Point quality code: K_O in the low byte, K_P in the high byte. 0 in a part is no code, a negative
// part a code not in force.
struct TKK2Rec {
    int8_t K_O = 0;
    int8_t K_P = 0;

    uint16_t TpObr() const {
        return static_cast<uint16_t>(static_cast<uint8_t>(K_O) | static_cast<uint8_t>(K_P) << 8);
    }
    void SetTpObr(uint16_t w) {
        K_O = static_cast<int8_t>(w & 0xFF);
        K_P = static_cast<int8_t>(w >> 8);
    }
    static TKK2Rec FromWord(uint16_t w) {
        TKK2Rec r;
        r.SetTpObr(w);
        return r;
    }
    friend bool operator==(const TKK2Rec&, const TKK2Rec&) = default;
};

// The packed identifier, a sort key in indexes and tables. The text form keeps ADil (bytes 4 to 9)
// and KuGP (bytes 10 to 13) over the numeric fields.
struct TNParCisRec {
    int32_t Cflag4 = 0;
    int32_t ParPodDil = 0; // PC * 10000 + POD * 10 + DIL
    int32_t KuZdpSk = 0;   // KU * 100 + ZDP * 10 + SK12
    int32_t KuPuv = 0;     // former territory KU_P, 0 for none

    // The 64-bit key: low half ParPodDil, high half KuZdpSk.
    int64_t Par64() const;
    void SetPar64(int64_t v);
    int32_t KuPu() const { return KuPuv; }
    TString5 ADil() const;
    void SetADil(const TString5& s);
    int32_t KuGP() const;
    void SetKuGP(int32_t ku);
    friend bool operator==(const TNParCisRec&, const TNParCisRec&) = default;
};

// The unpacked identifier without flags.
struct TParCisVfk0 {
    int32_t KU = 0;
    uint8_t ZDP = 0;
    uint8_t SK12 = 0;
    int32_t PC = 0;
    uint16_t POD = 0;
    uint8_t DIL = 0;
    int32_t KU_P = 0;
    friend bool operator==(const TParCisVfk0&, const TParCisVfk0&) = default;
};

// The unpacked identifier. The text form keeps ADil (over KU, ZDP, SK12) and KuGP (over PC).
struct TParCisVFKA {
    int32_t Cflag4 = 0;
    int32_t KU = 0;
    uint8_t ZDP = 0;
    uint8_t SK12 = 0;
    int32_t PC = 0;
    uint16_t POD = 0;
    uint8_t DIL = 0;
    int32_t KU_P = 0;

    TString5 ADil() const;
    void SetADil(const TString5& s);
    int32_t KuGP() const { return PC; }
    void SetKuGP(int32_t ku) { PC = ku; }
    // The record from KU on.
    TParCisVfk0 P_C() const;
    void SetP_C(const TParCisVfk0& v);
    friend bool operator==(const TParCisVFKA&, const TParCisVFKA&) = default;
};

// A centroid: index data with a packed identifier.
struct TCentrIndex2 {
    int32_t ind = 0;
    int32_t indA = 0;
    int64_t ID_PAR = 0; // the parcel's identifier in the cadastral database
    uint8_t pctyp = 0;  // parcel type code
    uint8_t nic1 = 0;
    uint8_t DRUPOZ = 0; // land kind code
    uint8_t ZPVYPA = 0; // land use code
    TNParCisRec ccN;
    friend bool operator==(const TCentrIndex2&, const TCentrIndex2&) = default;
};

struct TCentrIndexVfk {
    int32_t ind = 0;
    int32_t indA = 0;
    int64_t ID_PAR = 0;
    uint8_t pctyp = 0;
    uint8_t nic1 = 0;
    uint8_t DRUPOZ = 0;
    uint8_t ZPVYPA = 0;
    TParCisVFKA ccN;
    friend bool operator==(const TCentrIndexVfk&, const TCentrIndexVfk&) = default;
};

// The compact identifier kept with parcel label points; the territory is not part of it.
// PC = PCi_ * 65535 + PCi: base 65535, as the stored labels have it. The text form keeps ACis over
// bytes 2 to 7.
struct TCentrCisloX {
    uint16_t CflagX = 0; // low half of Cflag4
    uint8_t PSkN = 0;    // parcel type code
    uint8_t PCi_ = 0;
    uint16_t PCi = 0;
    uint16_t PPo = 0; // POD * 10 + DIL

    TString5 ACis() const;
    void SetACis(const TString5& s);
    friend bool operator==(const TCentrCisloX&, const TCentrCisloX&) = default;
};

struct TParcIdentRecN {
    int32_t KU = 0;
    int32_t SK = 0; // parcel type code
    int32_t PA = 0; // PC
    int32_t PO = 0; // POD
    int32_t KU_P = 0;
    friend bool operator==(const TParcIdentRecN&, const TParcIdentRecN&) = default;
};

// 16 bytes seen as list links, as an identifier or as a 15-character text.
struct TPloPomNRec {
    TNParCisRec ccN;

    int32_t Prev() const { return ccN.Cflag4; }
    int32_t Next() const { return ccN.ParPodDil; }
    TString15 txt() const;
    void SetTxt(const TString15& s);
};

// A parcel number of a list with the element it stands for.
struct THlParCisRec_2 {
    uint16_t Index = 0; // line of the entry in its source
    uint16_t FStav = 0; // state set by the user
    int32_t ElInd1 = 0;
    TParCisVFKA ciV;
};

// A parcel centroid of a drawing with its data from the cadastral database.
struct TMemParQydRec {
    TParCisVFKA ccV;
    int32_t QYD_ID = 0;
    int32_t El_Ind = 0;
    int64_t ID_PAR = 0;
    uint16_t DRUPOZ_KOD = 0;
    uint16_t ZPVYPA_KOD = 0;
    uint16_t ZPURVY_KOD = 0;
    int32_t VYMERA_PARCELY = 0;
    int32_t LV = 0;
    int32_t BudLV = 0;
    int64_t TEL_ID = 0;
    int64_t OP_ID = 0;
    int64_t BUD_ID = 0;
    int64_t BUD_TEL = 0;
    TLPoint XYL;
    int32_t JpuTyp = 0;
};

#pragma pack(pop)

static_assert(sizeof(TMemParQydRec) == 99 && offsetof(TMemParQydRec, QYD_ID) == 21 &&
              offsetof(TMemParQydRec, El_Ind) == 25 && offsetof(TMemParQydRec, ID_PAR) == 29 &&
              offsetof(TMemParQydRec, LV) == 47 && offsetof(TMemParQydRec, XYL) == 87);
static_assert(sizeof(THlParCisRec_2) == 29 && offsetof(THlParCisRec_2, ciV) == 8);
static_assert(sizeof(TKK2Rec) == 2);
static_assert(sizeof(TNParCisRec) == 16 && offsetof(TNParCisRec, KuPuv) == 12);
static_assert(sizeof(TParCisVfk0) == 17 && offsetof(TParCisVfk0, PC) == 6 &&
              offsetof(TParCisVfk0, KU_P) == 13);
static_assert(sizeof(TParCisVFKA) == 21 && offsetof(TParCisVFKA, PC) == 10 &&
              offsetof(TParCisVFKA, DIL) == 16 && offsetof(TParCisVFKA, KU_P) == 17);
static_assert(sizeof(TCentrIndex2) == 36 && offsetof(TCentrIndex2, pctyp) == 16 &&
              offsetof(TCentrIndex2, ccN) == 20);
static_assert(sizeof(TCentrIndexVfk) == 41 && offsetof(TCentrIndexVfk, ccN) == 20);
static_assert(sizeof(TCentrCisloX) == 8 && offsetof(TCentrCisloX, PCi) == 4 &&
              offsetof(TCentrCisloX, PPo) == 6);
static_assert(sizeof(TParcIdentRecN) == 20 && sizeof(TPloPomNRec) == 16);

struct TParcelsContext {
    // While set, the text forms leave out the "st." prefix (and the "-" of mode 2): the geometric-plan
    // writers set it around their output.
    bool ParcNoStPrefix = false;
};
TParcelsContext& ParcelsCtx();

// Construction. Flags 0 become cf_Default; cf_Pod is added when POD > 0 and cf_Dil when DIL != 0.
TNParCisRec MakeNParCis(int32_t flags, int32_t KU, uint8_t ZDP, int32_t KU_P, uint8_t DIL, int32_t POD,
                        int32_t PC, uint8_t SK12);
TNParCisRec MakeNParCisT(int32_t flags, int32_t KU, int32_t typ, int32_t KU_P, uint8_t DIL, int32_t POD,
                         int32_t PC);
// ParPodDil 0; the flags are stored as given.
TNParCisRec MakeNParCisKu(int32_t flags, int32_t KU, uint8_t ZDP, int32_t KU_P, uint8_t SK12);
// The first 5 characters of the text, in the program's 8-bit code page.
TNParCisRec TextToNParCis(std::string_view text, int32_t KU);
TNParCisRec ParcPartsToNParCis(const TParcIdentRecN& p);
TNParCisRec VfkAToNParCis(const TParCisVFKA& v);
TParCisVFKA MakeParCisVfkA(int32_t flags, int32_t KU, uint8_t ZDP, int32_t KU_P, uint8_t DIL, int32_t POD,
                           int32_t PC, uint8_t SK12);
TParCisVFKA MakeParCisVfkAT(int32_t flags, int32_t KU, int32_t typ, int32_t KU_P, uint8_t DIL, int32_t POD,
                            int32_t PC);
// Flags start at 0; the former territory is kept only for ZDP != 0 and KU_P >= 0.
TCentrIndex2 MakeCentrIndex2(int32_t KU, uint8_t SK12, uint8_t ZDP, int32_t KU_P, uint8_t DIL, int32_t POD,
                             int32_t PC);
TCentrIndex2 VfkAToCentrIndex(const TParCisVFKA& v);
// Returns POD.
int32_t ParcRecToCentrIndex(const TCentrCisloX& x, int32_t KU, int32_t KU_P, TCentrIndex2& c);
int32_t JoinParNum(int32_t PC, int32_t POD, int32_t DIL);
void SplitParNum(int32_t N, int32_t& PC, int32_t& POD, int32_t& DIL);

// Unpacking and conversion
TParCisVFKA NParCisToVfkA(const TNParCisRec& r);
// The numbering kind a parcel counts with: a land parcel (2) of land kind 13 as a building parcel (1), unless
// the drawing keeps land parcels of kind 13.
inline int32_t Sk12PodleDruhu(int32_t sk12, int32_t druhPoz, bool pozem213) {
    return sk12 == 2 && druhPoz == 13 && !pozem213 ? 1 : sk12;
}
TCentrIndexVfk CentrIndexToVfk(const TCentrIndex2& c);
void CentrIndexToParts(const TCentrIndex2& c, uint16_t& flags, int32_t& KU, uint8_t& typ, uint8_t& DIL,
                       int32_t& PC, int32_t& POD, int32_t& KU_P);
// Returns POD, or KU for a text-form record.
int32_t RecToNParCis(const TCentrCisloX& x, int32_t KU, int32_t KU_P, TNParCisRec& r);
TParCisVFKA ParcRecToVfkA(const TCentrCisloX& x, int32_t KU, int32_t KU_P);
void PloPomToParts(const TPloPomNRec& r, int32_t& KU, int32_t& KU_P, TCentrCisloX& x);
// True when PC > 0; all 0 and false for an unset or text-form record or type code 0.
bool ParcRecNumParts(const TPloPomNRec& r, uint8_t& typ, int32_t& PC, int32_t& POD, int32_t& DIL);

// Type codes 0 to 15. F: a geometric-plan parcel with a former territory keeps codes of its own.
uint8_t ParcTypeCode(uint8_t ZDP, uint8_t SK12, int32_t KU_P, bool F);
// The parcel group 1 to 12 of a cadastral row by its numbering kind SK12 and source code ZDP: codes 3,
// 4 and 6 as the type codes, every other code the numbering kind itself.
int32_t ParcSkupina(int32_t SK12, int32_t ZDP, bool hasKuP);
// The same under the name the register checks use: a PAR row's numbering kind, source code and
// whether it has an original area.
inline int32_t ParSkupZPar(int32_t DruhCislovani, int32_t ZdpazeKod, bool KuPuv) {
    return ParcSkupina(DruhCislovani, ZdpazeKod, KuPuv);
}
uint8_t NParCisTypeCode(const TNParCisRec& r, bool F);
uint8_t CentrTypeCode(const TCentrIndex2& c);
// An unknown code leaves ZDP and SK12 unchanged.
void ParcTypeToZdpSk(int32_t typ, uint8_t& ZDP, uint8_t& SK12);
// The territory of origin of a parcel of the type: the types 8 to 14 of the simplified record without one
// take the placeholder territory 599999.
inline int32_t KuPuvOfType(int32_t typ, int32_t kup) {
    return typ >= 8 && typ <= 14 && kup == 0 ? 599999 : kup;
}
// A built-up parcel of the ordinary land series (land kind 13, ending in 02) is looked for as a building
// parcel: its identification ends in 01 and carries cf_Sk1To2.
void BuiltLandAsBuilding(TCentrIndex2& c);
void ParcTypeToZdpSkI(int32_t typ, int32_t& ZDP, int32_t& SK12);
// Building-parcel types, shown with "st.": 1, 4, 6, 8, 10.
bool IsStParcType(int32_t typ);
bool IsParCisZdp(const TNParCisRec& r);
int32_t CentrKuCode(const TCentrIndex2& c);
bool CentrHasFlag(const TCentrIndex2& c, int32_t mask);

// Text forms, in UTF-8; the text of a text-form identifier is recoded from the program's 8-bit code page.
std::string ParCisToShortStr(const TNParCisRec& r);
std::string ParcRecToShortStr(const TCentrIndex2& c);
std::string ParCisToStr(const TNParCisRec& r);
std::string CentrIndexToStr(const TCentrIndex2& c);
std::string NParCisToStr(const TNParCisRec& r);
std::string NParCisToStrKu(const TNParCisRec& r);
std::string ParCisToStrPod(const TNParCisRec& r);
std::string ParcRecToStr(const TCentrCisloX& x);
std::string NParCisToStrParts(const TNParCisRec& r, int32_t& KU, uint8_t& DIL, uint8_t& typ);
std::string VfkAToStrParts(const TParCisVFKA& v, int32_t& KU, uint8_t& DIL, uint8_t& typ);
std::string NParCisToStrParts2(const TNParCisRec& r, int32_t& KU, uint8_t& DIL, uint8_t& typ);
std::string NParCisToStrParts3(const TNParCisRec& r, int32_t& KU, uint8_t& DIL, uint8_t& typ);
std::string CentrIndexToStrParts(const TCentrIndex2& c, int32_t& KU, uint8_t& DIL, uint8_t& typ);
std::string CentrIndexToStrParts2(const TCentrIndex2& c, int32_t& KU, uint8_t& DIL, uint8_t& typ);
std::string ParcRecToStrParts(const TCentrCisloX& x, uint8_t& typ, uint8_t& DIL);
std::string NParCisToKeyStr(const TNParCisRec& r);
std::string ParcRecToKeyStr(const TCentrCisloX& x, int32_t KU);
std::string ParcRecToStrDec(const TCentrCisloX& x, uint8_t& typ, uint8_t& DIL);
// Mode 1 writes "st." before building parcels, mode 2 "-".
std::string NParCisToStrSt(const TNParCisRec& r, int32_t mode, uint8_t& typ, uint8_t& DIL, int32_t& KU);
std::string CentrIndexToStrSt(const TCentrIndex2& c, int32_t mode, uint8_t& typ, uint8_t& DIL, int32_t& KU);
std::string ParcRecToStrSt(const TCentrCisloX& x, int32_t mode, uint8_t& typ, uint8_t& DIL);
std::string ParcToDisplayStr(const TNParCisRec& r, uint8_t& typ, uint8_t& DIL);
std::string ParcIdentToStr(const TParCisVFKA& v, int32_t& KU, uint8_t& DIL, uint8_t& typ);
std::string VfkAToFieldsStr(const TParCisVFKA& v);

// Quality codes, given as the 16-bit word TpObr.
std::string KKToStr(uint16_t kk2, bool HighPart, std::string_view Default);
// The code in force: the high part when positive (Has true), else the low part; 0 gives 8.
int32_t KKEffective(uint16_t kk2, bool& Has);
uint16_t MakeKK2(uint8_t Low, uint8_t High, bool Flag);
int32_t KKAbs(uint16_t kk2);
// The summary S of a list: the sign of each part tells which part is in force for the whole list.
void KKStatInit(TKK2Rec& S, int32_t& T, int32_t& H);
void KKStatAdd(uint16_t W, TKK2Rec& S, int32_t& T, int32_t& H);

} // namespace tarvo
