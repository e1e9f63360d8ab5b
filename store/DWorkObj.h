// The element buffer TElemObj, through which all code reads and changes one element record, and the
// element store TAbstractRepos that owns the buffers of its cursors.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TKK2Rec
#include "foundation/DSysUtil_Types.h"   // TTiskProt, TSezTyp
#include "store/DWorkObj_Records.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h" // TFeatureRec

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace tarvo {

// Change marks of ElStat.
constexpr uint16_t esAdr = 0x0001;    // address-table entry
constexpr uint16_t esBody = 0x0002;   // body
constexpr uint16_t esHead = 0x0004;   // head
constexpr uint16_t esAtr = 0x0008;    // attribute block
constexpr uint16_t esAll = 0x000F;    // all four
constexpr uint16_t esLim = 0x0010;    // limits out of date
constexpr uint16_t esLen = 0x0020;    // length out of date
constexpr uint16_t esArea = 0x0040;   // area out of date
constexpr uint16_t esNoPost = 0x0080; // never posted
constexpr uint32_t eStatEdit = 0x4;   // entry mark of the element under edit

constexpr int32_t MaxAtrIndex = 32;

class TElemObj {
public:
    // An empty element of the full type (drawing type in the high byte) for the store, which may
    // be none.
    TElemObj(TAbstractRepos* AOwn, uint16_t ATyp);
    // An element filled from a raw record (head and body) without, or with, its attribute block.
    static std::unique_ptr<TElemObj> CreateFromPel(TAbstractRepos* AOwn, std::span<const uint8_t> pel);
    static std::unique_ptr<TElemObj> CreateFromPel(TAbstractRepos* AOwn, std::span<const uint8_t> atr,
                                                   std::span<const uint8_t> pel);
    TElemObj(const TElemObj&) = delete;
    TElemObj& operator=(const TElemObj&) = delete;
    virtual ~TElemObj() = default;

    // Copies a raw record: head and DLen body bytes; with a block its ALen_ bytes, without one
    // ALen_ becomes 0. DLen is then worked out from the body. Raises for a record whose lengths
    // do not fit its bytes and for unknown types.
    void LoadFromPel(std::span<const uint8_t> pel);
    void LoadFromPel(std::span<const uint8_t> pel, std::span<const uint8_t> atr);
    // After the store read the head: the body and attribute block through GetData. False when
    // they cannot be read; the head then stays as read.
    virtual bool GetElemTelo();

    // Posts pending changes, then makes an empty element of the full type.
    void InitObj(uint16_t ATyp);
    // Empties the element, keeping type, level and feature.
    void Clear1();
    void Clear();
    void SetTypEl(uint8_t code);
    uint8_t TypEl() const { return eh().Typ; }
    // Kind fields rebuilt from the head.
    void GetFElTyp();
    void ClearMiMaKK();

    // Record buffer capacity: n rounded up to 1024 (0 frees); SetDataMemL only grows. Without
    // memory a stream error "Málo paměti" is raised and the buffer keeps its block.
    void SetDataMem(int32_t n);
    void SetDataMemL(int32_t n);
    // Attribute buffer capacity: n rounded up to 256 (0 frees); TstAtrSize only grows and tells
    // whether it did.
    void SetAtrMem(int32_t n);
    bool TstAtrSize(int32_t n);
    int32_t FDatLen() const { return FDatLen_; }
    int32_t FAtrLen() const { return FAtrLen_; }

    // The body length by type; ComputeDataLen stores it in DLen and updates ElLen_.
    int32_t ComputeDataLen1() const;
    int32_t ComputeDataLen();

    void SetEStat(uint32_t bits);
    void SetEStatA(int32_t i, uint16_t bits);
    void ClearEStat(uint32_t bits);
    // Writes what the change marks say (see the store's write protocol).
    void Post();

    // Rebuilds the attribute index from the block.
    void GetElemAtr();

    TElemHdr& eh() { return *reinterpret_cast<TElemHdr*>(FPel.get()); }
    const TElemHdr& eh() const { return *reinterpret_cast<const TElemHdr*>(FPel.get()); }
    TDispHdr& dh() { return *reinterpret_cast<TDispHdr*>(FPel.get() + sizeof(TElemHdr)); }
    const TDispHdr& dh() const { return *reinterpret_cast<const TDispHdr*>(FPel.get() + sizeof(TElemHdr)); }
    uint8_t* PEL() { return FPel.get(); }
    const uint8_t* PEL() const { return FPel.get(); }
    uint8_t* ed() { return FPel.get() + ElemHeadLen; }
    uint8_t* PAtrD() { return FAtr.get(); }
    const uint8_t* PAtrD() const { return FAtr.get(); }
    // The record as it is written: head and body, then the attribute block.
    std::span<const uint8_t> PelSpan() const { return {FPel.get(), size_t(ElemHeadLen) + size_t(eh().DLen)}; }
    std::span<const uint8_t> AtrSpan() const { return {FAtr.get(), eh().ALen_}; }

    TAbstractRepos* Own = nullptr;
    int32_t ElInd = 0; // element number, 0 when not from the store
    TObjIndex ElIdx;   // copy of the address-table entry
    int32_t ProjInd = -1;
    int32_t ElLen_ = 0; // 40 + DLen + ALen_

    // Attribute index: offsets into PAtrD of the indexed records (entry nAtr is the position
    // behind the last one read), the exchange-file identifier record (-1 none).
    std::array<int32_t, MaxAtrIndex + 1> PAtr{};
    int32_t nAtr = 0;
    int32_t ErrAtrLen = 0; // bytes left unread after a damaged record
    int32_t PAtrVfk = -1;
    int32_t FR_Kruh = UndefCoordL;
    uint32_t FAsocID = 0;

    TTypElem FElTyp;
    TCentType FTypCent = cen_None;
    int32_t FCentrVerze = 0;

    double FLength = 0, FLengthPol = 0, FArea = 0, FAreaPol = 0;
    TXYpolType FJeAreaPol = noXYpol, FJeLengthPol = noXYpol;
    TDPoint FDefB;
    TKK2Rec FElMaKK, FElMiKK;
    int32_t FkkMax = 0;

    uint16_t ElStat = 0;
    uint8_t ElFill = 0; // 4 for an areal just built from a line
    TFeatureRec ElFeat;

private:
    TElemObj(TAbstractRepos* AOwn);
    void InitBuffers();
    void LoadPel(std::span<const uint8_t> pel, const std::span<const uint8_t>* atr);
    void SetVertSize(uint8_t code);
    void InitCentrTyp();
    int32_t PlHdrLen() const { return Own ? Own->FPlHdrLen : 6; }
    template <class T> T BodyAt(size_t off) const;
    template <class T> void SetBodyAt(size_t off, T v);

    std::unique_ptr<uint8_t[]> FPel; // head and body
    int32_t FDatLen_ = 0;
    std::unique_ptr<uint8_t[]> FAtr; // attribute block
    int32_t FAtrLen_ = 0;
};

// Type name for lists; any code not in the table, a deleted one included, gives "?????".
std::string ElemTypName(uint8_t typ);
// Caption suffix of a boundary line (topology kind 1) by the low byte of its line style.
std::string LineStyleSuffix(uint16_t penS, int32_t topN);
// The drawing command that makes an element of a feature kind (bit 7 ignored); 0 for none.
uint16_t FeaTypCommand(uint8_t feaTyp);
// A fast-selection entry for the analysed feature.
void FastFnFromFeat(const TAnalFeatRecA& a, TMenuFastFnRec& m);
// The culture-symbol row of a feature name (UTF-8, compared without regard to case); a zero row
// and false when there is none.
bool FindCultSymb(std::string_view name, TZnKultRec& row);
// The 28 rows, in table order.
std::span<const TZnKultRec> ZnKultTable();

} // namespace tarvo
