// Fixed-layout records of the element store: the 40-byte element head, the 28-byte address-table
// entry with its grid cells, the drawing description and default element parameters held in
// memory, the feature analysis and fast-selection records, and the store's exceptions.
#pragma once

#include "display/PolyOci0.h"            // TOkoID, the 100 m grid cell
#include "foundation/DCisBod.h"          // TCisloBoduK, GseTklc
#include "foundation/DLibType_Records.h" // TDispHdr, TGdsTxParam
#include "foundation/DMath.h"            // TRoundType
#include "foundation/DSysUtil_Types.h"   // TShortString, TSezTyp
#include "foundation/SIGLIB.h"           // TLRect, TDPoint, TDRect
#include "platform/Exception.h"

#include <cstddef>
#include <cstdint>

namespace tarvo {

// Faults of element records: unknown type codes and records that do not fit their bytes.
class EElemError : public platform::Exception {
public:
    using Exception::Exception;
};

// A drawing that cannot be opened: refused versions and passwords.
class EReposError : public platform::Exception {
public:
    using Exception::Exception;
};

constexpr int32_t ElemHeadLen = 40;
// Only line records (115, 121) may be this long or longer.
constexpr int64_t MaxNonLineRecLen = 131110;
constexpr uint16_t EFlagSystem = 0x8000; // the header and the data records
constexpr uint16_t EFlagNew = 0x0102;    // a cleared element
constexpr int32_t EIndUnset = -2147483647;
constexpr uint8_t TypDeleted = 0x80;
constexpr uint8_t TypDataRec = 126;
constexpr uint8_t TypHeaderRec = 127;

inline uint8_t TypeCode(uint8_t typ) {
    return typ & 0x7F;
}

enum TCentType : uint8_t { cen_None, cen_Kartol, cen_Sipka, cen_Dikat };

#pragma pack(push, 1)

struct TElemHdr {
    uint8_t Typ = 0; // type code in bits 0-6, bit 7 deleted
    uint8_t Lvl = 0; // level in bits 0-6, bit 7 component element
    uint16_t IDF = 0;
    int32_t OID = 0;
    TLRect LimL; // stored integers; empty: X1 = Y1 = 2147483647, X2 = Y2 = -2147483647
    int32_t DLen = 0;
    uint16_t EFlag = 0;
    uint16_t ALen_ = 0;
};

// The head of every record: the element head and its appearance.
struct TElemRecHdr {
    TElemHdr eh;
    TDispHdr dh;
};

// Full element type: type code in the low byte, drawing type in the high byte.
struct TTypElem {
    uint8_t etyp = 0;
    uint8_t vtyp = 0;
    uint16_t wtyp() const { return static_cast<uint16_t>(etyp | vtyp << 8); }
    static TTypElem Of(uint16_t w) { return {static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8)}; }
};

struct TFeatElAdtN {
    uint8_t Typ = 0; // the record's type byte, deleted bit included
    uint8_t Lvl = 0;
    uint16_t IDF = 0;
    uint16_t iProj = 0;
};

// The grid cells (100 m squares) of a box.
struct TOkoLim {
    TOkoID P1; // lower left
    TOkoID P2; // upper right
};

// Working word of topology passes, also read as two bytes.
struct TObjIndElFlg {
    uint16_t w = 0;
    uint8_t LhA() const { return static_cast<uint8_t>(w & 0xFF); }
    uint8_t RhH() const { return static_cast<uint8_t>(w >> 8); }
};

// One entry of the address table: element number = position, counted from 1.
struct TObjIndex {
    TFeatElAdtN eid;
    TOkoLim eLimO;
    int32_t eAdr = 0; // byte offset of the record in the file
    int32_t eInd = EIndUnset;
    TObjIndElFlg eflg;
    uint32_t eStat = 0; // 0x1 hidden, 0x2 selected, 0x4 under edit, 0x8 and 0xFF00 pass marks
};

struct TAutoIncRec {
    int32_t MaxOID = 0;
    int32_t MaxPID = 0;
};

// Prefix of 12-digit point numbers; the same 4 bytes as one Integer are skc.
struct TSkcMemD {
    uint16_t ku = 0;
    uint16_t nac = 0;
    int32_t skc() const { return LoadAt<int32_t, 0>(*this); }
};

// Prefix of 15-digit point numbers; the same 8 bytes as one 64-bit value are skcM.
struct TSkcMem {
    int32_t Kat = 0;
    int32_t Zpmz = 0;
    int64_t skcM() const { return LoadAt<int64_t, 0>(*this); }
};

// The drawing description: bytes 40..119 of the header record.
struct TReposHdrM_ {
    uint8_t VykTy_ = 0; // 1: protected by the two password records
    uint8_t VykTyp = 0; // drawing type, the high byte of full element types
    uint8_t VykVer0 = 0;
    uint8_t RoundType = 0; // TRoundType
    uint16_t XY_Typ = 0;
    uint8_t H_Typ = 0;
    uint8_t VykPres = 0;
    uint8_t TypParCis = 0;
    uint8_t TypCisl = 0; // 7: 12 digits, 8: 15 digits, else 10
    uint16_t VFlagV = 0;
    int32_t MerVyk = 0;
    TDPoint RedXY;
    TDRect LimD;
    TSkcMemD ZpmzD;
    uint16_t En_KU = 0;
    uint8_t fnZnb = 0;
    uint8_t VykVer1 = 0;
    uint16_t LokID[4] = {}; // Radix-50, 12 characters
};

// The description in memory: TReposHdrM_ and the fields at 864..885 of the header record.
struct TReposHdrM1 {
    TReposHdrM_ hdrM;
    int32_t KATUZE_KOD = 0;
    uint8_t JeToVFK = 0;
    uint8_t JePOZEM_2_13 = 0;
    uint8_t TypRepository = 0; // TTypRepository
    uint8_t TypOchylek = 0;
    uint8_t TypCentr = 0; // TCentType
    uint32_t MaxAsoc_ID = 0;
    TSkcMem SkcM;
    uint8_t GpVzhled2014 = 0;
};

// Defaults for new elements, in the layout kept in memory (and in generation-3 files).
struct TDefLyxParamN {
    uint8_t Stat = 0; // bit 0: the block holds valid defaults
    uint8_t aLvl = 0;
    TDispHdr aDh;
    TGdsTxParam aTxtPar;
    double aUhel = 0;
    int32_t CisKuX = 0;
    TCisloBoduK IntCbD;
    TCisloBoduK NahCbD;
    uint8_t aSymPar[32] = {};
    int32_t DrawScale = 0;
    uint8_t LomBod_Kriz = 0;
    uint8_t LomBod_Ochr = 0;
    uint16_t Lin_IDF = 0;
    uint16_t Txt_IDF = 0;
    uint16_t Znb_IDF = 0;
    uint8_t rezerva[134] = {};
};

// The display key of an element's feature.
struct TLyxFeatId {
    uint8_t Typ = 0; // TFeaTyp
    uint8_t Lvl = 0;
    TDispHdr dh;
    uint16_t fn = 0;
    uint16_t Znb = 0;
};

// An element's feature as the analysis groups it.
struct TAnalFeatRecA {
    uint16_t IDF = 0;
    uint16_t FlagA = 0; // EFlag and 0x28
    TLyxFeatId FeaID;
    TShortString<19> Name;
    int32_t ProjID = 0;
    int32_t PrVerze = 0;
    TShortString<79> ProjCapt;
};

// One entry of a fast-selection list of drawing functions.
struct TMenuFastFnRec {
    uint16_t C_Fn = 0; // drawing command
    uint16_t IDF = 0;
    uint8_t Verze_F = 0;
    uint8_t Verze_C = 0;
    uint8_t Typ = 0; // TFeaTyp
    uint8_t act = 0;
    TShortString<79> Caption;
    TDispHdr dh;
    TShortString<19> NameF;
    TShortString<79> Hint;
    void* WinCtrl = nullptr; // for the window that shows the list
    int32_t IdxCtrl = 0;
};

// A row of the culture-symbol table: how the cancellation of a land-use symbol is drawn.
struct TZnKultRec {
    TShortString<15> Feat;     // symbol feature, ANSI
    TShortString<15> FeatZrus; // its crossed-out form, ANSI
    double KoefVel = 0;        // times the symbol height: size of the mark
    double KoefPos = 0;        // times the symbol width: shift of the mark along the rotation
    int32_t Otoc = 0;          // 90: the mark turns by a right angle
};

#pragma pack(pop)

static_assert(sizeof(TElemHdr) == 32 && offsetof(TElemHdr, OID) == 4 && offsetof(TElemHdr, LimL) == 8 &&
              offsetof(TElemHdr, DLen) == 24 && offsetof(TElemHdr, EFlag) == 28 &&
              offsetof(TElemHdr, ALen_) == 30);
static_assert(sizeof(TElemRecHdr) == ElemHeadLen && offsetof(TElemRecHdr, dh) == 32);
static_assert(sizeof(TTypElem) == 2 && sizeof(TFeatElAdtN) == 6 && sizeof(TOkoLim) == 8);
static_assert(sizeof(TObjIndex) == 28 && offsetof(TObjIndex, eLimO) == 6 && offsetof(TObjIndex, eAdr) == 14 &&
              offsetof(TObjIndex, eInd) == 18 && offsetof(TObjIndex, eflg) == 22 &&
              offsetof(TObjIndex, eStat) == 24);
static_assert(sizeof(TReposHdrM_) == 80 && offsetof(TReposHdrM_, XY_Typ) == 4 &&
              offsetof(TReposHdrM_, VFlagV) == 10 && offsetof(TReposHdrM_, MerVyk) == 12 &&
              offsetof(TReposHdrM_, RedXY) == 16 && offsetof(TReposHdrM_, LimD) == 32 &&
              offsetof(TReposHdrM_, ZpmzD) == 64 && offsetof(TReposHdrM_, En_KU) == 68 &&
              offsetof(TReposHdrM_, VykVer1) == 71 && offsetof(TReposHdrM_, LokID) == 72);
static_assert(sizeof(TReposHdrM1) == 102 && offsetof(TReposHdrM1, KATUZE_KOD) == 80 &&
              offsetof(TReposHdrM1, MaxAsoc_ID) == 89 && offsetof(TReposHdrM1, SkcM) == 93);
static_assert(sizeof(TDefLyxParamN) == 264 && offsetof(TDefLyxParamN, aTxtPar) == 10 &&
              offsetof(TDefLyxParamN, aUhel) == 50 && offsetof(TDefLyxParamN, IntCbD) == 62 &&
              offsetof(TDefLyxParamN, NahCbD) == 74 && offsetof(TDefLyxParamN, aSymPar) == 86 &&
              offsetof(TDefLyxParamN, DrawScale) == 118 && offsetof(TDefLyxParamN, Lin_IDF) == 124 &&
              offsetof(TDefLyxParamN, rezerva) == 130);
static_assert(sizeof(TLyxFeatId) == 14 && sizeof(TAnalFeatRecA) == 126 &&
              offsetof(TAnalFeatRecA, Name) == 18);
static_assert(sizeof(TZnKultRec) == 52);

// The grid cell of a point in metres: trunc(X * 0.01 + 32768), likewise Y; 65535 above the range,
// 0 below it.
TOkoID OkoIDOfPoint(const TDPoint& p);
// Cells of a box in metres (its P1 and P2 corners).
TOkoLim OkoLimOfDRect(const TDRect& r);
// The entry of a record just read: eid from the head, cells of limD (0 for a system record),
// the offset, eInd unset, working word and state 0.
TObjIndex MakeObjIndex(const TElemHdr& eh, int32_t eAdr, const TDRect& limD);

} // namespace tarvo
