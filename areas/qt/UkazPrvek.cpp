/*
 * Finds an element by number in the drawing's store and sends the map a selection built from its
 * point.
 */
#include "areas/qt/UkazPrvek.h"

#include "display/ChybyKrok.h"
#include "platform/Messages.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

namespace tarvo {

std::optional<TObjSelect> UkazPrvek(TGdsPoly& Gds, int32_t ElInd) {
    TAbstractRepos* r = Gds.Repos();
    // ActObj is read only after GotoObj has put St on the element.
    if (!r || !r->GotoObj(r->St, ElInd))
        return std::nullopt;
    TObjSelect Selo;
    Selo.Source = Gds.GdsHandle();
    Selo.Data.IDO4 = ElInd;
    Selo.Data.P[0] = r->St.ActObj->XYD();
    Selo.Data.P[1] = UndefDPoint;
    Selo.Data.KK = {8, 8};
    TChybyKrok::UkazNaMape(Selo);
    return Selo;
}

} // namespace tarvo
