// A fast-selection list: drawing functions (command, feature, appearance) under captions, loaded from
// a text file; the project drawing checks elements against it. And the table of points with the edges
// that meet at them, of the land-consolidation tools.
#pragma once

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Catalog.h" // TAnsiStringHash
#include "foundation/DCisBod.h"
#include "store/DWorkObj_Atr.h"         // TLineCentrRec
#include "store/DWorkObj_Records.h"      // TMenuFastFnRec

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

class TAbstractRepos;
class TElemObj;

// The name of a list that names no project.
inline constexpr const char* FastFnNoName = "Bez jména";

class TSelFastFnObj : public TMemRec {
public:
    explicit TSelFastFnObj(TAbstractRepos& own);
    ~TSelFastFnObj() override;

    void Clear();
    // The entries of the list file, sorted by caption; -1 (and an empty list) when there is no file.
    int32_t LoadFromKrlU1(const std::string& name);

    // Through the hashes (exact texts, UTF-8); after a sort by caption the last of equal texts wins.
    int32_t FindNameF(std::string_view value) const;
    int32_t FindCaption(std::string_view value) const;
    // The first entry of the feature of that name (UTF-8): its NameF without the "^" of a centroid version.
    int32_t FindFeatureName(std::string_view name);
    // The first entry of x's command and feature (and appearance); a key of variant 0 matches any.
    int32_t FindInProjekt(const TMenuFastFnRec& x);
    int32_t FindInProjektBezDH(const TMenuFastFnRec& x);
    // The first entry for the element's catalogue feature; FindFnRec also by its own feature and
    // display header.
    int32_t FindFnRec0(const TElemObj* el);
    int32_t FindFnRec(const TElemObj* el);
    // Entry Index, nullptr outside the list.
    TMenuFastFnRec* GetItemPtr(int32_t index);

    // Starts the drawing function of entry Index: its feature id when its command runs already, -2
    // when the command was started, -1 for a bad index or a start under way.
    int32_t GotoFn(int32_t index);

    // By command, feature id and variant (the hashes then answer nothing); by caption (hashes refilled).
    void SeradCompFnFeatX();
    void SeradCompFnCaption();
    // Appends Rec unless an entry of equal command, feature id, variant and appearance flag exists.
    void PridejFn(const TMenuFastFnRec& rec);

    bool Loaded() const { return FLoaded; }
    bool Modify() const { return FModify; }
    const std::string& FileName() const { return FName; }
    std::string PrjName = FastFnNoName;
    TMenuFastFnRec wafn; // the entry being started

private:
    int32_t Find(const TMenuFastFnRec& key, bool withDh);
    void FillHashes();

    TAbstractRepos& FObj;
    TAnsiStringHash NmFHash{256};
    TAnsiStringHash CaptHash{256};
    bool JeGotoFn = false;
    bool FModify = false;
    bool FLoaded = false;
    std::string FName;
};

#pragma pack(push, 1)
// A point with the edges of two groups that meet at it.
struct TVlSelCbParC {
    TCisloBoduKM cb;
    TDPoint xy;
    int32_t stat = 0;
    int32_t nKn = 0;
    int32_t nPk = 0;
    TLineCentrRec Kn[12]; // the element and its state word
    TLineCentrRec Pk[12];
};
#pragma pack(pop)
static_assert(sizeof(TVlSelCbParC) == 184 && offsetof(TVlSelCbParC, xy) == 12 &&
              offsetof(TVlSelCbParC, stat) == 28 && offsetof(TVlSelCbParC, Kn) == 40 &&
              offsetof(TVlSelCbParC, Pk) == 112);

class TSelBoHr : public TMemRec {
public:
    TSelBoHr();
    // The slot of element IndEl in record Index: among the used slots of the first group (Typ 0), then
    // of the second (Typ 1); Ix its place in the group. Typ is -1 when not found.
    bool FindPcInd(int32_t index, int32_t indEl, int32_t& ix, int32_t& typ);
};

} // namespace tarvo
