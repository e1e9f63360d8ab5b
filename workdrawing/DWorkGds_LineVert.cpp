// The vertices of the element under edit: the vertex nearest to a search point, and the station and
// targets of the indicated measurements ("Záměry").
#include "workdrawing/DWorkGds.h"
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

// The body of indicated measurements: the vertex count, a reserved word, then the vertices (vertex 0
// the station), short or long by the store's point numbers.
class TNaznacBody {
public:
    TNaznacBody(TElemObj& el, bool longForm) : FEl(el), FLong(longForm) {}

    int32_t Count() const { return FEl.NaznacNve(); }
    TLPoint Pos(int32_t i) const { return FEl.GetNaznaXYL(i); }
    // The index of a vertex at p from `from` on, skipping `skip`; -1 none.
    int32_t Find(const TLPoint& p, int32_t from, int32_t skip = -1) const {
        for (int32_t i = from, n = Count(); i < n; ++i)
            if (i != skip && Pos(i) == p)
                return i;
        return -1;
    }
    void Set(int32_t i, const TNaznacMerVertN& v) {
        uint8_t* at = Vertex(i);
        if (FLong) {
            std::memcpy(at, &v, sizeof v);
            return;
        }
        TNaznacMerVert s;
        s.Flag = v.Flag;
        s.Cb = v.Cb.c3;
        s.PL = v.PL;
        s.Atr = v.Atr;
        std::memcpy(at, &s, sizeof s);
    }
    void SetAtr(int32_t i, const TWRect& atr) {
        const size_t ofs = FLong ? offsetof(TNaznacMerVertN, Atr) : offsetof(TNaznacMerVert, Atr);
        std::memcpy(Vertex(i) + ofs, &atr, sizeof atr);
    }
    // Grows or shrinks to n vertices; the body's length follows.
    void Resize(int32_t n) {
        const int32_t len = int32_t(NaznacHdrLen) + n * Size();
        FEl.SetDataMemL(int32_t(ElemHeadLen) + len);
        const int32_t old = int32_t(NaznacHdrLen) + Count() * Size();
        if (len > old)
            std::memset(FEl.ed() + old, 0, size_t(len - old));
        const auto count = uint16_t(n);
        std::memcpy(FEl.ed(), &count, 2);
        FEl.eh().DLen = len;
    }
    void Delete(int32_t i) {
        const int32_t n = Count();
        std::memmove(Vertex(i), Vertex(i) + Size(), size_t((n - i - 1) * Size()));
        Resize(n - 1);
    }

private:
    int32_t Size() const { return FLong ? int32_t(sizeof(TNaznacMerVertN)) : int32_t(sizeof(TNaznacMerVert)); }
    uint8_t* Vertex(int32_t i) { return FEl.ed() + NaznacHdrLen + size_t(i) * size_t(Size()); }

    TElemObj& FEl;
    bool FLong;
};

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
