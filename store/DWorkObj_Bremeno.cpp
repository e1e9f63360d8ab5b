// Crossings of a new easement with the parcel boundaries: every crossing of an easement line with a
// boundary line becomes a point of the coordinate list (a list point near it is taken where allowed),
// is written to the point protocol with its four defining points, and is inserted as a vertex of the
// easement line in its order along the line.
#include "store/DWorkObj.h"

#include "display/DGBroker_View.h"   // GDM_STATUSTEXT
#include "display/PixHled_Lists.h"   // TIntersectObj
#include "foundation/DAGeom.h"       // StaniceniOdsazeni
#include "foundation/DMath.h"        // SetRoundType, MathCtx
#include "foundation/DSysUtil_DateTime.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj_Kval.h"
#include "store/DWorkObj_LimIdx.h"
#include "store/DWorkObj_Prus.h" // PrusVert, BodSeznamuBlizko
#include "store/DWorkObj_Vert.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace tarvo {

namespace {

constexpr int32_t TopoBremeno = 333;   // the lines of the features given
constexpr int32_t TopoHranice = 4;     // parcel boundaries
constexpr uint16_t ListPointState = 6;
constexpr uint8_t AtrVypocteny = 4; // the attribute byte of a computed point, beside the list's attribute
constexpr uint8_t GeoStraight = 1;
constexpr uint16_t ElStatNew = 0x12;

// One crossing of an easement line with a boundary line.
struct TBremPrus {
    int32_t Ind = 0;   // the crossing's record in the table of the pair
    double Stan = 0;   // along the easement line's first segment
    TDSezRec_2 Bod;    // the point made for it
    bool Seznam = false; // a point of the list was taken
    int32_t Pid = 0;
};

void ByStation(std::vector<TBremPrus>& v) {
    std::stable_sort(v.begin(), v.end(), [](const TBremPrus& a, const TBremPrus& b) {
        return a.Stan != b.Stan ? a.Stan < b.Stan : a.Ind < b.Ind;
    });
}

double Station(const TDPoint& a, const TDPoint& b, const TDPoint& p) {
    if (a == b)
        return DistDP(a, p);
    double o = 0, s = 0, len = 0;
    StaniceniOdsazeni(a, b, p, o, s, len);
    return s;
}

std::string Now() {
    return DateTimeToStr(LocalNow(), RecordsCtx().UserFormatSettings);
}

TDSezRec_2 AsListPoint(const TObsBodData& o) {
    TDSezRec_2 b;
    b.CbN = o.CbN;
    b.KK = o.KK;
    b.XY = o.XY[0];
    b.XYpol = (o.obst & 1) ? o.XY[1] : UndefDPoint;
    return b;
}

bool NaVrcholu(const TElemObj& el, const TDPoint& p, double tol) {
    for (int32_t i = 0; i < el.nVertex(); ++i)
        if (DistDP(el.GetXY(i), p) <= tol)
            return true;
    return false;
}

bool LimitsMeet(const TLRect& a, const TLRect& b) {
    return a.X1 <= b.X2 && b.X1 <= a.X2 && a.Y1 <= b.Y2 && b.Y1 <= a.Y2;
}

// The numbers of the lines of a topology that take part in it.
std::vector<int32_t> TopoLines(TAbstractRepos& r, TDefTopoRec& t, std::vector<TLRect>* lims) {
    std::vector<int32_t> out;
    TRepStatRec& c = r.wSt;
    r.StartObjektyTopo(t, c);
    while (r.NextObjekt(c)) {
        const TElemObj& el = *c.ActObj;
        if ((el.eh().EFlag & efNeexport) || !IsLineType(TypeCode(el.TypEl())))
            continue;
        out.push_back(el.ElInd);
        if (lims)
            lims->push_back(el.eh().LimL);
    }
    c.ActObj->Post();
    return out;
}

} // namespace

void TAbstractRepos::KrizNovBremen(int32_t& count) {
    count = -1;
    if (IdfBremNov == 0 || !LFeaM || !XSezObj) {
        count = 0;
        return;
    }
    TXyzObj0& list = *XSezObj;
    {
        int32_t in = 0, out = 0;
        uint32_t ms = 0;
        SplitPolyline(in, out, IdfBremNov, ms);
    }
    tarvo::SetRoundType(RoundType());
    const double tol = MathCtx().CurRTol;
    TIntersectObj inter(tol);
    const THourGlass wait;
    // The closing line is written however the run ends.
    struct TKonec {
        TXyzObj0& list;
        ~TKonec() {
            try {
                list.TiskProt(true, "Konec průsečíků věcného břemene " + Now());
            } catch (...) {
            }
        }
    } konec{list};

    const std::unique_ptr<TEBits> bits = LFeaM->CreateFBits();
    TDefTopoRec topo;
    topo.EBits = bits.get();
    int32_t typPloch = 0;
    bool pk = false, bon = false, zab = false;
    bits->SetBit(IdfBremNov, true);
    if (LFeaM->NastavTopo(TopoBremeno, &topo, typPloch, pk, bon, zab) != 0)
        return;
    const std::vector<int32_t> bremena = TopoLines(*this, topo, nullptr);
    count = int32_t(bremena.size());
    if (count == 0)
        return;
    if (LFeaM->NastavTopo(TopoHranice, &topo, typPloch, pk, bon, zab) != 0)
        return;
    std::vector<TLRect> lims;
    const std::vector<int32_t> hranice = TopoLines(*this, topo, &lims);
    if (hranice.empty())
        return;
    std::vector<int32_t> all(hranice.size());
    for (size_t k = 0; k < all.size(); ++k)
        all[k] = int32_t(k);
    TLRect world;
    InitLRectEmpty(world);
    TObjLimIdx_T index(this, all, world, [&](int32_t i) { return lims[size_t(i)]; },
                       [&](int32_t i) {
                           if (i >= 0)
                               ReadElInd(hranice[size_t(i)], *wSt.ActObj);
                       });

    list.TiskProt(true, "Výpočet průsečíků věcného břemene " + Now());
    const TDataTransfObj& tr = *TrObj;
    const uint32_t source = WGdsSource() ? WGdsSource()->GdsHandle() : 0;
    inter.wint.e1.Source = inter.wint.e2.Source = source;
    int32_t vlozeno = 0;
    // A list point near the crossing is taken unless it or the store is one of future points; else a new
    // point with a substitute number. Either is stored in the list and its id kept.
    auto makePoint = [&](TBremPrus& p) {
        if (BodSeznamuBlizko(list, p.Bod.XY, tol)) {
            const TDSezRec_2& s = list.XYZData()->ActBod->FBod();
            if (!(s.BStatS & bsBudoucnost) && !FBodyBudoucnost) {
                p.Bod = s;
                p.Bod.Ngraf = 0;
                p.Seznam = true;
            }
        }
        if (!p.Seznam) {
            p.Bod.CbN = NewNahCb();
            p.Bod.atrN = uint8_t(16 * list.iAtr() + AtrVypocteny);
        }
        list.PutBod1(p.Bod, StatKBezPrvku, p.Seznam ? StaraPoznamka : "");
        p.Pid = list.GetBod(p.Bod.CbN) ? list.XYZData()->ActBod->FDIndex : 0;
    };
    std::vector<int32_t> found;
    std::vector<TBremPrus> pair, line;
    TUpdateBatch batch(*this);
    for (const int32_t e : bremena) {
        TElemObj& E = *St.ActObj;
        E.Post();
        if (!ReadElInd(e, E) || E.ElDelete() || E.nVertex() < 2)
            continue;
        TObsBodData def[4];
        E.GetObsBod(def[0], 0);
        E.GetObsBod(def[1], 1);
        const TDPoint a = E.GetXY(0), b = E.GetXY(1);
        index.ListObjInLRect(E.eh().LimL, found, true);
        line.clear();
        for (const int32_t i : found) {
            if (!LimitsMeet(E.eh().LimL, lims[size_t(i)]))
                continue;
            TElemObj& B = *wSt.ActObj;
            B.Post();
            if (!ReadElInd(hranice[size_t(i)], B))
                continue;
            inter.Clear();
            inter.wint.e1.Data.IDO4 = E.ElInd;
            inter.wint.e2.Data.IDO4 = B.ElInd;
            E.Intersection(B, &inter);
            pair.clear();
            for (int32_t k = 0; k < inter.Count(); ++k) {
                TIntersectRecX rec;
                std::memcpy(&rec, inter.GetRecPtr(k), sizeof rec);
                TBremPrus p;
                p.Ind = k;
                InitBodrs(p.Bod);
                p.Bod.BStatS = ListPointState;
                p.Bod.XY = rec.e1.Data.P[0];
                list.OrizniDP(p.Bod.XY);
                if (!IsUndefDPoint(rec.e1.Data.P[1])) {
                    p.Bod.XYpol = rec.e1.Data.P[1];
                    list.OrizniDP(p.Bod.XYpol);
                    p.Bod.BStatS1 |= bs1Pol;
                } else {
                    p.Bod.XYpol = UndefDPoint;
                }
                // A boundary met at a vertex of the easement line already has its vertex there.
                if (NaVrcholu(E, p.Bod.XY, tol))
                    continue;
                p.Stan = Station(a, b, p.Bod.XY);
                pair.push_back(p);
            }
            ByStation(pair);
            for (TBremPrus& p : pair) {
                TIntersectRecX rec;
                std::memcpy(&rec, inter.GetRecPtr(p.Ind), sizeof rec);
                const int32_t v = std::clamp(PrusVert(rec.e2), 0, std::max(B.nVertex() - 2, 0));
                B.GetObsBod(def[2], v);
                B.GetObsBod(def[3], v + 1);
                TKvalSouhrnRec sum;
                KvalSouhrnClear(sum);
                for (const TObsBodData& d : def)
                    KvalSouhrnBodu(d, sum);
                p.Bod.KK = sum.KK;
                makePoint(p);
                const TDSezRec_2 body[4] = {AsListPoint(def[0]), AsListPoint(def[1]), AsListPoint(def[2]),
                                            AsListPoint(def[3])};
                TiskPrusecik(body, p.Bod, p.Seznam ? " použit bod seznamu" : "");
                line.push_back(p);
            }
        }
        wSt.ActObj->Post();
        if (found.empty())
            continue;
        for (TBremPrus& p : line)
            p.Stan = Station(a, b, p.Bod.XY);
        ByStation(line);
        std::unique_ptr<TElemObj> copy = E.CopyToNew();
        TLineAtr atr = E.GetLineAtr(0);
        atr.geo = uint8_t((atr.geo & 0xF0) | GeoStraight);
        int32_t at = 1;
        for (const TBremPrus& p : line) {
            TLyxVert_2 v;
            v.PL.Pid = p.Pid;
            v.PL.XYL = tr.DP_LP(p.Bod.XY);
            v.PL.Atr = atr;
            v.XYLpol = IsUndefDPoint(p.Bod.XYpol) ? UndefLPoint : tr.DP_LP(p.Bod.XYpol);
            v.cbN = ToCisloK(p.Bod.CbN);
            v.KK = p.Bod.KK;
            v.batr = p.Bod.atrN;
            v.StatV = p.Bod.BStatS1;
            v.Zpol = UndefCoordL;
            copy->InsVertN(v, at++);
            ++vlozeno;
        }
        copy->ComputeLimits();
        copy->ElStat = ElStatNew;
        AddObj(*copy);
        DelObj(St, e);
    }
    St.ActObj->Post();
    std::string text = platform::Format("Spočteno %d průsečíků věcného břemene", {vlozeno});
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_STATUSTEXT, 0,
                               static_cast<const std::string*>(&text));
}

} // namespace tarvo
