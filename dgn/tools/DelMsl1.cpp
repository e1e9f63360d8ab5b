/*
 * Lists a drawing's groups of database links, gives them readable names, and writes a copy of the
 * drawing without the chosen groups. The groups come out of the drawing's link index, and a
 * selection of those records goes back in as the list of what to erase.
 */
#include "dgn/tools/DelMsl1.h"

#include "dgn/model/DgnObjN.h"
#include "foundation/DMemRec_Idx.h"
#include "platform/Format.h"
#include "platform/Path.h"

namespace tarvo {

namespace {

constexpr uint16_t DmrsId = 0xFF13;
// The links' RIS kind; the listing's own label table gives RIS to 0x71F3, which the links never use.
constexpr uint16_t RisId = 0x71FB, ListingRisId = 0x71F3;

} // namespace

std::string DelMslLabel(uint16_t DbID) {
    if (DbID == RisId)
        return "RIS     ";
    if (DbID == DmrsId)
        return "DMRS    ";
    if (const char* name = DbID == ListingRisId ? nullptr : DgnDbKindName(DbID))
        return name;
    return platform::Format("?? %4xh", {int32_t{DbID}});
}

std::vector<TDgnDbLnk0> DelMslSkupiny(TDgnObj& Dgn) {
    // The index must be rebuilt before the loop, which reads its records by position from 0.
    Dgn.SetDbLnk0();
    std::vector<TDgnDbLnk0> out;
    for (int32_t i = 0; i < Dgn.DbLnk0->Count(); ++i)
        out.push_back(*static_cast<const TDgnDbLnk0*>(Dgn.DbLnk0->GetRecPtr(i)));
    return out;
}

std::string DelMslRadek(const TDgnDbLnk0& G) {
    return platform::Format("%s %-4d %d", {DelMslLabel(G.DbID), int32_t{G.EID}, G.MaxLink});
}

std::string DgnVystupniJmeno(const std::string& Name, const std::string& Input) {
    std::string n = Name;
    if (platform::ExtractFileExt(n).empty())
        n += ".DGN";
    // With the name "kopie" and the input "D:\v\a.dgn" the result is "D:\v\kopie.DGN".
    if (platform::ExtractFilePath(n).empty())
        n = platform::ExtractFilePath(Input) + n;
    return n;
}

void DelMsl(TDgnObj& Dgn, const std::string& Out, const std::vector<TDgnDbLnk0>& Groups) {
    // Without a group no output file is made at all, not even a plain copy.
    if (Groups.empty())
        return;
    Dgn.CopyToFile(Out, [&Groups](TDgnObj& a, platform::TStream&) {
        if (a.Elem.nAttrN > 0)
            for (const TDgnDbLnk0& g : Groups)
                a.EraseDbAtr(a.Elem, g.DbID, g.SecID, g.EID);
        return true;
    });
}

} // namespace tarvo
