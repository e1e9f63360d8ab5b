// The vertices of the element under edit: the vertex nearest to a search point, and the station and
// targets of the indicated measurements ("Záměry").
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Naznac.h"
#include "workdrawing/MainPomPort.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "platform/Sound.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"

#include <cstring>

namespace tarvo {

namespace {
constexpr int64_t EdObjIdent = -123; // the element under edit as a picked object
}

int32_t TGdsPoly::BlizkyVertEdObj(const TDPoint& XY, THledRec& x, TBlizObj& Bl, int32_t& nVert) {
    x = {};
    Bl = {};
    nVert = 0;
    TBlizkeGds list;
    TAbstractRepos* r = FObj.get();
    if (!r || !r->EdObj)
        return -1;
    TElemObj& ed = *r->EdObj;
    Bl.o.Source = GdsHandle();
    Bl.o.Data.IDO4 = EdObjIdent;
    x.IDF = ed.IdfEl();
    x.TopN = 0;
    x.Elvl = ed.LvlEl();
    x.ETyp = ed.TypEl();
    PrepareNearSearch(XY, HledVrchol, MainPomPort().BlDistObj);
    r->InPolyl(ed, x, Bl, list, {});
    if (list.nBlizObj == 0 || !list.HledBliz[0].BlizVrch)
        return -1;
    nVert = ed.nVertex();
    x = list.HledBliz[0];
    Bl = list.BlizkeObj[0];
    return Bl.o.Data.iVert();
}

namespace {

constexpr uint16_t NaznacStation = 0, NaznacAdd = 1, NaznacDelete = 2, NaznacAtr = 3, NaznacReplace = 4;

} // namespace

int32_t TGdsPoly::NaznacMerChange(uint16_t wp, TNaznacMerVertKM& km) {
    TAbstractRepos* r = FObj.get();
    if (!r || !r->EdObj)
        return -1;
    TNaznacBody body(*r->EdObj, r->RepXY_2() == ss_qy15);
    const int32_t n = body.Count();
    // A target on the station or on another target is refused; IR names the one it lies on.
    auto refused = [&](int32_t skip) {
        const int32_t on = body.Find(km.DR.PL, 0, skip);
        if (on < 0)
            return false;
        platform::Beep();
        km.IR = on;
        return true;
    };
    if ((wp == NaznacAdd && refused(-1)) || (wp == NaznacReplace && km.IR > 0 && km.IR < n && refused(km.IR)))
        return 0;
    const bool target = km.IR > 0 && km.IR < n;
    if ((wp == NaznacDelete || wp == NaznacAtr || wp == NaznacReplace) && !target)
        return 0;
    ZmenEdObj(3, [&](TElemObj&) {
        switch (wp) {
        case NaznacStation:
            if (n == 0)
                body.Resize(1);
            body.Set(0, km.DR);
            if (const int32_t on = body.Find(km.DR.PL, 1); on > 0)
                body.Delete(on);
            break;
        case NaznacAdd:
            body.Resize(n + 1);
            body.Set(n, km.DR);
            break;
        case NaznacDelete:
            body.Delete(km.IR);
            break;
        case NaznacAtr:
            body.SetAtr(km.IR, km.DR.Atr);
            break;
        case NaznacReplace:
            body.Set(km.IR, km.DR);
            break;
        default:
            break;
        }
    });
    SendToEditForm(wp, km.IR);
    return 0;
}

} // namespace tarvo
