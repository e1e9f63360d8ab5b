/*
 * Collects a drawing's database linkages into a temporary record file, sorts them, and cuts the
 * sorted run into groups. Both the grouping and the marking of repeated MSLINKs compare a record
 * only with the one before it, so they depend entirely on the sort order. The line methods then
 * format the finished groups and their members for display.
 */
#include "dgn/tools/DgnLstMsl.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/tools/DelMsl1.h" // DelMslLabel
#include "foundation/DMemRec.h"
#include "foundation/DStream_RecFile.h"
#include "platform/Files.h"
#include "platform/Format.h"

#include <cstring>

namespace tarvo {

namespace {

constexpr uint16_t MslEntityForm = 0x0F81;
constexpr uint16_t MslLink64Kind = 0xFFF1;

TDgnLstMslRec MslRec(const void* p) {
    TDgnLstMslRec r;
    // Copied by bytes, because a packed 18-byte record may lie at an address not aligned for its
    // fields.
    std::memcpy(&r, p, sizeof r);
    return r;
}

CompareType MslCmp(int64_t a, int64_t b) {
    // Compared rather than subtracted, so that no difference can overflow or be cut to a wrong
    // sign.
    return a < b ? -1 : a > b ? 1 : 0;
}

// Kind, second word, entity, the MSLINK only in entity-form groups, element, position.
CompareType MslOrder(const void* pa, const void* pb) {
    const TDgnLstMslRec a = MslRec(pa), b = MslRec(pb);
    for (const auto& [x, y] :
         {std::pair<int64_t, int64_t>{a.Kind, b.Kind}, {a.SecID, b.SecID}, {a.EID, b.EID}})
        if (const CompareType c = MslCmp(x, y))
            return c;
    // Brings equal MSLINKs next to each other, which the marking in Build needs. Other groups skip
    // this step and stay in element order.
    if (a.SecID == MslEntityForm)
        if (const CompareType c = MslCmp(a.MsLink, b.MsLink))
            return c;
    if (const CompareType c = MslCmp(a.ElInd, b.ElInd))
        return c;
    // The position separates two linkages of one element, so the order does not depend on how the
    // sort treats equal records.
    return MslCmp(a.Pos, b.Pos);
}

} // namespace

std::string LstMslLabel(uint16_t Kind) {
    return Kind == MslLink64Kind ? "Dbx64   " : DelMslLabel(Kind);
}

TDgnLstMslGroup::TDgnLstMslGroup()
    : Members(std::make_unique<TMemRec>(uint16_t(sizeof(TDgnLstMslRec)), 0, 512)) {}
// Defaulted here and not in the header, where TMemRec is only declared and unique_ptr could not
// delete it.
TDgnLstMslGroup::TDgnLstMslGroup(TDgnLstMslGroup&&) noexcept = default;
TDgnLstMslGroup& TDgnLstMslGroup::operator=(TDgnLstMslGroup&&) noexcept = default;
TDgnLstMslGroup::~TDgnLstMslGroup() = default;

int32_t TDgnLstMslGroup::Count() const {
    return Members->Count();
}

TDgnLstMslRec TDgnLstMslGroup::Member(int32_t i) const {
    return MslRec(Members->GetRecPtr(i));
}

void TDgnLstMsl::Build(TDgnObj& Dgn) {
    FDbLnk0.clear();
    TFile_Rec fw("$.$", platform::fmCreate, 0, int32_t(sizeof(TDgnLstMslRec)), 1);
    TDgnElement& El = Dgn.Elem;
    const int32_t n = Dgn.CountRec();
    for (int32_t ind = 1; ind <= n; ++ind) {
        // The order matters: the header supplies the flags tested next, and the body, which holds
        // the linkages, is read only for elements that pass.
        if (!Dgn.GetElemHdr(ind) || El.ElZru || El.ElKom || !Dgn.GetElemTelo())
            continue;
        for (int32_t k = 0; k < El.nAttrN; ++k) {
            TDgnDbLnk0 key;
            // A linkage that yields no database key is passed over, but k still counts it, so Pos
            // is the place among all the element's linkages.
            if (!DgnDbLinkKey(El.E.data() + El.pAttrN[k], El.AttrLN[k], key))
                continue;
            TDgnLstMslRec r;
            r.Kind = key.DbID;
            r.SecID = key.SecID;
            r.EID = key.EID;
            r.MsLink = static_cast<uint32_t>(key.MaxLink); // the low 32 bits of a 64-bit link
            r.Pos = uint16_t(k);
            r.ElInd = El.El_Ind;
            fw.AddRec(&r);
        }
    }
    // JedeSort is up only while the sort runs; fewer than two records need none.
    if (fw.NumRec() > 1) {
        JedeSort = true;
        fw.Sort(TSortComp(MslOrder));
        JedeSort = false;
    }
    // The record file counts from 1, while the members of a group count from 0.
    for (int32_t i = 1; i <= fw.NumRec(); ++i) {
        TDgnLstMslRec r;
        fw.ReadRecNum(&r, i);
        // A change in any of the three key fields starts a new group.
        if (FDbLnk0.empty() || FDbLnk0.back().Rec.DbID != r.Kind || FDbLnk0.back().Rec.SecID != r.SecID ||
            FDbLnk0.back().Rec.EID != r.EID) {
            FDbLnk0.emplace_back();
            FDbLnk0.back().Rec.DbID = r.Kind;
            FDbLnk0.back().Rec.SecID = r.SecID;
            FDbLnk0.back().Rec.EID = r.EID;
        }
        TDgnLstMslGroup& g = FDbLnk0.back();
        // Sorted MSLINKs 5, 5, 5, 7 get the marks 1, 2, 2, 0: the second 5 turns the first one's 0
        // into 1, and the third leaves the second's 2 alone.
        if (g.Rec.SecID == MslEntityForm && g.Count() > 0) {
            auto* prev = static_cast<TDgnLstMslRec*>(g.Members->GetRecPtr(g.Count() - 1));
            if (prev->MsLink == r.MsLink) {
                if (prev->Mark == 0)
                    prev->Mark = 1;
                r.Mark = 2;
            }
        }
        g.Members->AppendRecord(&r);
        // Widened to 64 bits, so an MSLINK above 2147483647 is not taken for a negative number.
        if (int64_t{r.MsLink} > g.Rec.MaxLink) // packed: no reference to the field
            g.Rec.MaxLink = r.MsLink;
    }
}

std::string TDgnLstMsl::GroupLine(int32_t g) const {
    // The index is not checked; it must lie within FDbLnk0.
    const TDgnLstMslGroup& x = FDbLnk0[size_t(g)];
    return platform::Format("%s %-4d %-6d %d",
                            {LstMslLabel(x.Rec.DbID), x.Rec.EID, x.Rec.MaxLink, x.Count()});
}

std::string TDgnLstMsl::MemberLine(int32_t g, int32_t m) const {
    const TDgnLstMslRec r = FDbLnk0[size_t(g)].Member(m);
    return platform::Format("%10d %6d", {r.MsLink, r.ElInd});
}

} // namespace tarvo
