// The overview of a DGN drawing's database links: every linkage of every element, grouped by its kind,
// its second word and its entity, with the group's greatest MSLINK and, where the second word marks
// an entity form, the repeated MSLINKs marked.
#pragma once

#include "foundation/DSysUtil_CompareRecs.h" // TDgnDbLnk0

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TDgnObj;
class TMemRec;

#pragma pack(push, 1)
// One linkage found.
struct TDgnLstMslRec {
    uint16_t Kind = 0;
    uint16_t SecID = 0;
    uint16_t EID = 0;
    uint32_t MsLink = 0;
    uint16_t Pos = 0; // in the element's linkage list, from 0
    int16_t Mark = 0; // 1 the first of equal MSLINKs, 2 a repetition
    int32_t ElInd = 0;
};
#pragma pack(pop)
static_assert(sizeof(TDgnLstMslRec) == 18);

// The label of a link kind: the removal dialog's, and "Dbx64   " for 64-bit links.
std::string LstMslLabel(uint16_t Kind);

// A group with its members (its Olnk is left to the database layer).
struct TDgnLstMslGroup {
    TDgnDbLnk0 Rec;
    std::unique_ptr<TMemRec> Members;
    TDgnLstMslGroup();
    TDgnLstMslGroup(TDgnLstMslGroup&&) noexcept;
    TDgnLstMslGroup& operator=(TDgnLstMslGroup&&) noexcept;
    ~TDgnLstMslGroup();
    int32_t Count() const;
    TDgnLstMslRec Member(int32_t i) const;
};

class TDgnLstMsl {
public:
    // Walks the drawing in file order (deleted elements, components and unreadable ones left out).
    void Build(TDgnObj& Dgn);
    std::vector<TDgnLstMslGroup> FDbLnk0;
    bool JedeSort = false;

    // "%s %-4d %-6d %d": label, entity, greatest MSLINK, members.
    std::string GroupLine(int32_t g) const;
    // "%10d %6d": MSLINK and element index.
    std::string MemberLine(int32_t g, int32_t m) const;
};

} // namespace tarvo
