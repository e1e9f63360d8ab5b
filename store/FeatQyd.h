// The feature catalogue TFeatureQYD: the table of feature records that gives every element its kind,
// level, default appearance and topology role, its name index, the symbolised line styles, and the
// stored form: the 52-byte catalogue header followed by two zlib streams (line styles, then
// features), which is the body of a drawing's catalogue data record and of "LyxFeat.bin". The
// catalogue is also read from its text form.
#pragma once

#include "foundation/DClasses.h"         // TEBits
#include "foundation/DLibType_Records.h" // TDispHdr
#include "foundation/DMemRec.h"          // TMemRec
#include "foundation/DSysUtil_Types.h"   // TShortString
#include "platform/Exception.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo {

namespace platform {
class TStream;
}

class TAbstractRepos;
class TMProjSelObj;
struct TDefTopoRec;

// A stored catalogue that cannot be read: "Chybný popis objektů (FEATURE)".
class EFeatError : public platform::Exception {
public:
    EFeatError();
};

enum TFeaTyp : uint8_t {
    Fea_None,
    Fea_Point,
    Fea_Line,
    Fea_Area,
    Fea_Centr,
    Fea_Text,
    Fea_Dim,
    Fea_Pcb,
    Fea_Fill,
    Fea_Plot,
    Fea_Pvb,
    Fea_Sraf,
    Fea_NaznacMer
};

#pragma pack(push, 1)

// One 32-bit value, also read as its low (w1) and high (w2) halves.
struct TFeat2w {
    uint32_t M = 0;
    uint16_t w1() const { return static_cast<uint16_t>(M & 0xFFFF); }
    uint16_t w2() const { return static_cast<uint16_t>(M >> 16); }
};

struct TFeatureRec {
    uint16_t IDF = 0; // 0 no feature
    uint8_t Typ = 0;  // TFeaTyp
    uint8_t Lvl = 0;
    TDispHdr dh;
    uint16_t StatX = 0;
    uint16_t TopN = 0; // 1: boundary line of the area topology
    TFeat2w MskT;
    TFeat2w MskK;
    uint16_t LyxFea = 0;
    uint16_t DgnFea = 0;
    uint16_t Rezerva = 0;
    uint16_t KrAtr = 0;
    uint8_t mu1 = 0; // group
    uint8_t rezerva1 = 0;
    uint16_t rezerva2 = 0;
    TShortString<19> Name; // ANSI
    TShortString<79> Hint; // ANSI
};

// Whether new elements of the feature are drawn as a sketch only: bit 15 of its drawing attributes (KrAtr),
// the top bit of their flag byte.
inline bool FeatJenNacrt(const TFeatureRec& f) {
    return (f.KrAtr & 0x8000) != 0;
}

struct TLineSymbRec {
    uint8_t ILS = 0;
    uint8_t Typ = 0;
    uint16_t ISY = 0;
    int32_t pos = 0;
    int32_t per = 0;
    TShortString<7> zns;
    uint8_t mu1 = 0;
    uint8_t mu2 = 0;
    uint8_t mu3 = 0;
    uint8_t fnt = 0;
    TShortString<15> Name;
};

struct TFeaBinHdr {
    char MAG[4] = {}; // "FEAT"
    uint16_t verze = 0;
    uint16_t stat = 0; // 0: feature n is record n - 1
    uint16_t MinFea = 0;
    uint16_t MaxFea = 0;
    uint16_t CountFE = 0;
    uint16_t CountLS = 0;
    uint32_t ZLenFE = 0;
    uint32_t ZLenLS = 0;
    char ID[4] = {};
    uint8_t rezerva[8] = {};
    char hint[16] = {}; // zero-terminated, ANSI
};

// One entry of the name index: the name and the feature's position in the table.
struct TFeatNameRec {
    TShortString<19> Name;
    int32_t Pos = 0;
};

#pragma pack(pop)

static_assert(sizeof(TFeatureRec) == 136 && offsetof(TFeatureRec, dh) == 4 &&
              offsetof(TFeatureRec, TopN) == 14 && offsetof(TFeatureRec, LyxFea) == 24 &&
              offsetof(TFeatureRec, mu1) == 32 && offsetof(TFeatureRec, Name) == 36 &&
              offsetof(TFeatureRec, Hint) == 56);
static_assert(sizeof(TLineSymbRec) == 40 && offsetof(TLineSymbRec, zns) == 12 &&
              offsetof(TLineSymbRec, Name) == 24);
static_assert(sizeof(TFeaBinHdr) == 52 && offsetof(TFeaBinHdr, ZLenFE) == 16 &&
              offsetof(TFeaBinHdr, ZLenLS) == 20 && offsetof(TFeaBinHdr, ID) == 24 &&
              offsetof(TFeaBinHdr, hint) == 36);
static_assert(sizeof(TFeatNameRec) == 24);

constexpr int32_t FeaBinHdrLen = sizeof(TFeaBinHdr);

// A header with the signature "FEAT" and zeros: the catalogue of a drawing without features.
TFeaBinHdr EmptyFeaBinHdr();
bool IsFeaBinHdr(const TFeaBinHdr& h);

// The parts of a stored catalogue; the blocks point into the body they were split from.
struct TSetFeatBlocks {
    TFeaBinHdr Hdr;
    std::span<const uint8_t> ZLS; // compressed line symbols, ZLenLS bytes
    std::span<const uint8_t> ZFE; // compressed features, ZLenFE bytes
};

// False when the body is shorter than the header, lacks "FEAT", or is shorter than the header
// says. Without line styles (CountLS 0) the feature block follows the header. Bytes after the two
// blocks are not part of the catalogue.
bool SplitSetFeat(std::span<const uint8_t> body, TSetFeatBlocks& out);

// Inflates one zlib stream into exactly target.size() bytes; output that the stream does not give
// stays zero. False when the stream is damaged, ends early or holds more than the target.
bool InflateFeatBlock(std::span<const uint8_t> z, std::span<uint8_t> target);
// One zlib stream at the best compression.
std::vector<uint8_t> DeflateFeatBlock(std::span<const uint8_t> raw);

// The stored form: the header with both compressed lengths set, the line-symbol block when there
// are line symbols, then the feature block. CountLS and CountFE are taken from the record counts.
std::vector<uint8_t> MakeSetFeat(const TFeaBinHdr& hdr, std::span<const TLineSymbRec> lineSymbols,
                                 std::span<const TFeatureRec> features);

// A set of byte values (feature groups).
using TSetByte = std::bitset<256>;
// A list of names, each with its feature number.
using TFeatNameList = std::vector<std::pair<std::string, uint16_t>>;

// The lettering of a text feature: the font of its mask, its justification, height and width (the
// size words in hundredths) and its display header; margin, frame and colour switches 0.
TGdsTxParam FeatTxtPar(const TFeatureRec& f);

class TFeatureQYD {
public:
    // An empty catalogue; an owning store gets every change of the current feature.
    explicit TFeatureQYD(TAbstractRepos* AOwn = nullptr);
    // The store that owns the catalogue; none for a free one.
    TAbstractRepos* Own() const { return FOwn; }
    TFeatureQYD(const TFeatureQYD&) = delete;
    TFeatureQYD& operator=(const TFeatureQYD&) = delete;

    // Header, features and line styles of Source, with fresh indexes.
    void CopyFrom(TFeatureQYD& Source);
    // A copy of the feature table for the caller.
    std::unique_ptr<TMemRec> FMCreateCopy();

    // The cursor of the feature table; WRec points at the record under it.
    void First();
    void Next();
    bool Eof() const { return FM->Eof(); }
    int32_t CurRec() const { return FM->CurRec(); }
    void SetCurRec(int32_t Value);
    // Positions the table on feature AIDF; the current feature stays.
    bool FindFeat(uint16_t AIDF);
    // Key search with the table's comparator (key laid out as a feature record).
    bool FMGotoKey(const TFeatureRec& key);
    // The record of feature AIDF without changing the current feature; false when there is none. Without
    // a call: the cursors ask for the feature of every element they pass.
    bool GetFeat(uint16_t AIDF, TFeatureRec& f) {
        const int32_t pos = PosOfIDF(AIDF);
        if (pos < 0)
            return false;
        f = Features()[size_t(pos)];
        return true;
    }

    // The current feature. Setting the current number again does nothing.
    uint16_t IDF() const { return Fidf; }
    void SetIDF(uint16_t Value);
    // The feature looked up afresh even when it is the current number.
    void RefreshIDF(uint16_t Value);
    // The feature last made current among features of a kind.
    void SetActTypIDF(TFeaTyp Value);
    const TFeatureRec& aFeat() const { return FaFeat; }
    int32_t ActFeatPos() const { return iFeat; }
    uint16_t ActTypIDF(TFeaTyp typ) const { return FActTypIDF[typ & 0x7F]; }

    // By name (UTF-8; its first 19 characters in the ANSI code page): the table's cursor and aFeat
    // move to it; the current number and the owner's copy stay.
    bool GotoName(std::string_view Name);
    // A feature's name (UTF-8) as the name index keys it.
    static TShortString<19> NameKey(std::string_view Name);
    // TopN of a feature; 0 for feature 0 and unknown numbers.
    int32_t GetTopN(uint16_t Value);
    // Position of the first record with that code; -1 when none.
    int32_t FindLyxFea(int32_t LyxFea);
    // The first feature number n >= Start (record n - 1) with TopN = iMask and MskT = Msk; -1 when none.
    int32_t FindMskT(uint32_t Msk, int32_t iMask, int32_t Start);
    // Replaces the hint of an existing feature (first 79 characters, UTF-8) after a fresh lookup.
    void ReplaceHint(uint16_t AIDF, std::string_view newHint);
    // Appends a record and widens MinFea and MaxFea; always true.
    bool Add(const TFeatureRec& Value);
    CompareType CompIDF(const void* p1, const void* p2) const;
    CompareType CompName(const void* p1, const void* p2) const;
    const TSortComp& Comp() const { return FM->Comp(); }
    void SetComp(const TSortComp& Value) { FM->SetComp(Value); }

    // Names (UTF-8) and numbers of the features of a kind whose group is in ms (any group when ms is
    // empty), in table order; cl clears the list first.
    void ToStrList(TFeaTyp aTyp, const TSetByte& ms, TFeatNameList* st, bool cl);
    // The same selection as a new table of feature records.
    std::unique_ptr<TMemRec> ToMemRec(TFeaTyp aTyp, const TSetByte& ms);
    // Drops the item of Idf when the owning store has an "ID PÚ" feature.
    void DelIdfFromList(int32_t Idf, TFeatNameList& stl);
    // Sorts the table by number and rebuilds the name index; a clear VFK edit set.
    void RebuildIndexes();

    // The stored form; the header takes its new counts and lengths.
    std::vector<uint8_t> SaveToMem();
    void SaveToStream(platform::TStream& s);
    void SaveToBin(const std::string& jm);
    // Raise EFeatError for a stored form that cannot be read in full; the catalogue is then unchanged.
    void LoadFromMem(std::span<const uint8_t> M);
    void LoadFromStream(platform::TStream& s);
    void LoadFromBin(const std::string& jm);
    // The header and compressed blocks of a stored catalogue from the stream's position, unpacked
    // nowhere: raises EFeatError when the "FEAT" mark is missing or the lengths pass the stream's end,
    // before anything of that size is allocated. Every read of a catalogue file goes through here.
    static std::vector<uint8_t> ReadStored(platform::TStream& s);
    // The version of a catalogue file.
    static int32_t LyxFeatVerze(const std::string& jm);
    // The text form.
    void LoadFromFeaTxt(const std::string& jm);
    // ISY of every line style from the font library (0 without one or without the symbol).
    void ResolveLineSymbols();

    // Feature selections: bit n stands for feature n (position n - 1 in the dense numbering), a set made
    // for the catalogue has Count() + 1 bits. A filler given no set returns false and does nothing; with
    // Nulovat it sizes and clears the set first, otherwise it only adds bits.
    std::unique_ptr<TEBits> CreateFBits() const;
    static void ClarFBits(TEBits* B);
    bool SetFBitsInt(uint16_t Mi, uint16_t Ma, TEBits* B);
    // Refuses a set that is not of the catalogue's size.
    bool SetFBits(uint16_t iMask, uint32_t Msk, TEBits* B);
    bool SetFBitsTyp(TFeaTyp aTyp, TEBits* B, bool Nulovat);
    bool SetFBitsTopo(std::span<const uint16_t> iTop, TEBits* B, bool Nulovat);
    bool SetFBitsArr(std::span<const uint16_t> arr, TEBits* B, bool Nulovat);
    // Names (UTF-8) separated by ";"; unknown ones are skipped.
    bool SetFBitsNamA1(std::string_view NamA, TEBits* B, bool Nulovat);
    bool SetFBitsNamA(TDefTopoRec* Topo, std::string_view NamA);
    // Boundary lines (topology kind 1) of a state by their kind and state masks.
    bool SetFBitsLine(uint16_t ITyp, uint16_t Pmask, uint16_t Dmask, TDefTopoRec* Topo, uint16_t SpIDF);
    bool SetFBitsLineArr(uint16_t ITyp, uint16_t Pmask, uint16_t Dmask, TDefTopoRec* Topo,
                         std::span<const uint16_t> arr);
    // The topology of the area computations by kind: 0 handled, -1 unknown or cancelled, -2 failed.
    int32_t NastavTopo(int32_t Typ, TDefTopoRec* Topo1, int32_t& FTypPloch, bool& JePkStav, bool& JeBon,
                       bool& JeZabStavba);
    int32_t NastavTopoProj(TMProjSelObj* proj, TDefTopoRec* Topo1, int32_t& FTypPloch, bool& JePkStav,
                           bool& JeBon, bool& JeZabStavba);
    // Bits 1..2944 and the named easement, protection and soil-valuation features.
    void InitIsEdLineVFK();
    // The names (UTF-8) of the selected features, each followed by ";".
    std::string GetBitsHint(const TEBits* B) const;
    // A selection by names: empty for none, 0A A0 00 00 for every feature, else the zlib stream of the
    // names (legacy code page), each followed by a line feed.
    std::vector<uint8_t> SaveFBitsToZip(const TEBits* B) const;
    // None when no name is found or the stream is damaged.
    std::unique_ptr<TEBits> LoadFBitsFromZip(std::span<const uint8_t> buf);
    void CountKn_Pa_Qy(int32_t& n1, int32_t& n2, int32_t& n3, int32_t& n4, int32_t& n5, int32_t& n6,
                       int32_t& n7) const;

    int32_t Count() const { return Hdr.CountFE; }
    int32_t CountLS() const { return Hdr.CountLS; }
    uint16_t Verze() const { return Hdr.verze; }
    TMemRec& FM_() { return *FM; }
    // The feature records in table order.
    std::span<const TFeatureRec> Features() const {
        return {reinterpret_cast<const TFeatureRec*>(FM->Memory()), size_t(FM->Count())};
    }
    // Lines of the feature may be edited in VFK edit mode.
    bool IsEdLineVFKBit(uint16_t idf) const;

    TFeaBinHdr Hdr;
    std::vector<TLineSymbRec> PLS; // CountLS entries, style n at n - 1
    TFeatureRec* WRec = nullptr;   // the record under the cursor
    TFeatureRec NulFeat;
    TEBits IsEdLineVFK;
    uint16_t br_1 = 0, br_6 = 0, br_v = 0, ochr = 0, chra = 0, bona = 0;
    bool ModEditVFK = false;

private:
    void LookupIDF(uint16_t Value);
    // Position of a feature: number - 1 while the numbers run from 1 (stat 0), else a key search.
    int32_t PosOfIDF(uint16_t Value) {
        if (Value == 0)
            return -1;
        if (Hdr.stat != 0)
            return SearchIDF(Value);
        return Value <= FM->Count() ? Value - 1 : -1;
    }
    int32_t SearchIDF(uint16_t Value);
    void TakeWRec();
    CompareType CompJmName(const void* p1, const void* p2) const;
    void ResetFBits(TEBits& B) const;
    template <class P> bool SetFBitsWhere(TEBits* B, bool Nulovat, P take) const;
    int32_t SetNamedBits(std::string_view NamA, TEBits& B);
    // Header, line styles and features checked and inflated before any of them is taken.
    void LoadChecked(std::span<const uint8_t> M);

    TAbstractRepos* FOwn;
    uint16_t Fidf = 65535;
    std::unique_ptr<TMemRec> FM;    // TFeatureRec, by IDF
    std::unique_ptr<TMemRec> JmInd; // TFeatNameRec, by name
    TFeatureRec FaFeat;
    int32_t iFeat = -1;
    std::array<uint16_t, 128> FActTypIDF{};
};

} // namespace tarvo
