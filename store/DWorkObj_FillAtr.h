// Thematic fills of a drawing: a fill record per element that lives outside the drawing file, the
// legend that groups the filled elements of equal fill under a name, and the fill file that keeps both.
#pragma once

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Types.h" // TString31

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TAbstractRepos;

#pragma pack(push, 1)
// The fill record of an element: state bits (0x01 a fill of its own, 0x02 not filled, 0x04 no outline,
// 0x80 not drawn), colour and pattern (0 solid).
struct TFillAtrRec {
    uint8_t fStat = 0;
    uint8_t fCol = 0;
    uint16_t fStyl = 0;
};

// One legend group. List is kept 0: the group's element numbers are held beside the table (a 4-byte
// field cannot hold a reference), and a list field read from a file is never used.
struct TPopFillRec {
    TFillAtrRec Atr;
    uint32_t List = 0;
    TString31 Name;
};
#pragma pack(pop)
static_assert(sizeof(TFillAtrRec) == 4 && sizeof(TPopFillRec) == 40);

// The fill attributes of one element store. Elements are numbered 1..AtrCount; element n is record n - 1.
class TFillAtrObj {
public:
    explicit TFillAtrObj(TAbstractRepos& AOwn);

    // Drops an array of another size than the owner's element count, then makes a zeroed one when
    // there is none (none for an empty drawing).
    void SetSize();
    // State bits of every element: Clear zeroes them (colour and pattern stay).
    void Clear();
    void SetFlag(uint8_t Value);
    void ClearFlag(uint8_t Value);
    void ClearFlagI(int32_t Index, uint8_t Value);

    // By element number; outside the drawing reading gives zeros and writing does nothing.
    uint8_t GetFillStat(int32_t Index) const;
    TFillAtrRec GetFillAtrRec(int32_t Index) const;
    void SetFillAtrRec(int32_t Index, const TFillAtrRec& Value);

    // A zeroed array of the owner's size; with a source of that size its file name and records, and with
    // any source copies of its legend groups.
    void CopyFrom(TFillAtrObj* Source);
    // A table taken earlier of the store back: the records both hold, elements added since unfilled, its
    // legend and file name.
    void RestoreFrom(TFillAtrObj& Source);

    void ClearPopFill();
    // Rebuilds the legend from the records, keeping the names of the groups the old legend knew.
    void CreatePopFill();

    // The fill file. Loading answers False, changing nothing, for another kind of file, a file of another
    // element count, or one whose legend is not the one its header counts; both raise the stream's error when
    // the file cannot be read or written.
    void SaveToFile(const std::string& Value);
    bool LoadFromFile(const std::string& Value);

    const std::string& FName() const { return FFName; }
    const std::vector<TFillAtrRec>& FillAtr() const { return FFillAtr; }
    int32_t AtrCount() const { return static_cast<int32_t>(FFillAtr.size()); }
    TMemRec& PopFill() { return FPopFill; }
    TPopFillRec PopFillRec(int32_t i);
    // The name of legend group i (ANSI, its first 31 characters); nothing outside the legend.
    void SetPopFillName(int32_t i, std::string_view Name);
    // The element numbers of legend group i, ascending.
    const std::vector<int32_t>& PopFillList(int32_t i) const { return FPopLists.at(size_t(i)); }

    static constexpr uint32_t Signature = 0xFAFAFAFA;
    static constexpr int32_t HeaderLen = 512;

private:
    // The legend refuses a stream block of another record length.
    class TPopFillTable : public TMemRec {
    public:
        TPopFillTable();
    };

    // The records of a table read or built, in the legend's own table (whose growth step stays).
    void TakeLegend(TMemRec& legend);
    TFillAtrRec* At(int32_t Index);
    const TFillAtrRec* At(int32_t Index) const;

    TAbstractRepos& FOwn;
    std::vector<TFillAtrRec> FFillAtr; // empty: no array
    TPopFillTable FPopFill;
    std::vector<std::vector<int32_t>> FPopLists; // one per legend record
    std::string FFName;
};

} // namespace tarvo
