// Insertions in bulk derived from existing elements: a land-use symbol beside every selected centroid, a
// symbol on every selected line, loops along the boundary lines; and repairs of the soil-quality numbers
// and of the association numbers. Positions are computed in one walk and the elements are added
// afterwards, so that no walk meets what it inserts.
#include "workdrawing/DWorkGds.h"

#include "foundation/DAGeom.h"           // StredKr3B, PolarniBod
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/SIGLIB.h"           // AzimuthDP
#include "platform/Format.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Atr.h"     // atAsoc
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds_Asoc.h" // ClearAsocLink
#include "workdrawing/DWorkGds_Hromad.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

namespace {

constexpr double Pi = std::numbers::pi;
// Caps the segments one line may collect in GenerujSlucky. The line's longest segment can still be
// appended after the cap, so one line yields at most 4097 places.
constexpr int32_t MaxLoops = 4096;
constexpr uint16_t SymbolHmul = 50; // in 0.02 units

// Only the low four bits of a vertex's geometry code tell its kind. From vertex 1 on it describes
// the segment that ends there (2 an arc, 3 a circle, others straight); at vertex 0 the callers
// test it for 4, a point element.
uint8_t Kind(const TElemObj& el, int32_t i) {
    return el.GetGeom(i) & 0x0F;
}

TDPoint Mid(const TDPoint& a, const TDPoint& b) {
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

// The circle through vertices a, a+1, a+2; none where the points have none.
bool Circle(const TElemObj& el, int32_t a, TDPoint& centre, double& r) {
    // A run of arc vertices cut short at the element's end fails here instead of reading past the
    // last vertex.
    if (a < 0 || a + 2 >= el.nVertex())
        return false;
    int32_t status = 0;
    try {
        StredKr3B(el.GetXY(a), el.GetXY(a + 1), el.GetXY(a + 2), status, r, centre);
    } catch (const EStredKr3B&) {
        // Points without a circle cost only this one place; the caller's walk goes on.
        return false;
    }
    return true;
}

// The place on the segment that ends at vertex i: on an arc the point of the circle over the segment's
// middle (arcRot turns the direction from the centre into the rotation), on a circle its point east of
// the centre, else the segment's middle.
std::optional<TSymbolPlace> OnSegment(const TElemObj& el, int32_t i, double (*arcRot)(double)) {
    const TDPoint a = el.GetXY(i - 1), b = el.GetXY(i);
    TDPoint s;
    double r = 0;
    switch (Kind(el, i)) {
    case 2: {
        // Arcs are stored as start, middle, end, each end being the next start, so the parity of
        // the arc vertices before i tells which half the segment is. With arc vertices 1 to 4, i =
        // 3 counts c = 2, a first half, and takes the circle through 2, 3, 4; i = 4 counts c = 3,
        // a second half, and takes the same three.
        int32_t c = 0;
        for (int32_t k = i - 1; k >= 1 && Kind(el, k) == 2; --k)
            ++c;
        if (!Circle(el, c % 2 ? i - 2 : i - 1, s, r))
            return std::nullopt;
        // Going from the centre through the chord's middle for the length of the radius lands on
        // the arc, not on the chord. fabs keeps the point on that side should the radius come
        // signed.
        const double e = AzimuthDP(s, Mid(a, b));
        return TSymbolPlace{PolarniBod(s, {std::fabs(r), e}), arcRot(e)};
    }
    case 3:
        // A circle is always read from vertex 0, whatever i is, so each of its segments gives the
        // same place.
        if (!Circle(el, 0, s, r))
            return std::nullopt;
        return TSymbolPlace{{s.X + std::fabs(r), s.Y}, Pi / 2};
    default:
        return TSymbolPlace{Mid(a, b), NormAngle(2 * Pi - AzimuthDP(a, b))};
    }
}

// A point element's place: its vertex moved in X by its height.
TSymbolPlace OnPointElement(TAbstractRepos& r, const TElemObj& el) {
    // Without TrObj the stored height cannot be converted; it counts as 0 and the place is the
    // vertex itself.
    const double z = r.TrObj ? r.TrObj->ToDouble(el.GetVeZL(0)) : 0;
    const TDPoint p = el.GetXY(0);
    return {{p.X + z, p.Y}, Pi / 2};
}

double SymbolArcRot(double e) {
    return NormAngle(e + Pi / 2);
}

// Turns against SymbolArcRot as e grows, so the two cannot be exchanged: for e = 0 the symbol gets
// Pi / 2 and the loop 3 * Pi / 2, while for e = Pi / 2 both get Pi.
double LoopArcRot(double e) {
    return NormAngle(3 * Pi / 2 - e);
}

// The feature of the name, none without a catalogue or such a feature.
std::optional<TFeatureRec> FeatureNamed(TAbstractRepos& r, const std::string& name) {
    if (!r.LFeaM || !r.LFeaM->GotoName(name))
        return std::nullopt;
    // Returned by value, so the record stays valid when the catalogue is later moved to another
    // feature.
    return r.LFeaM->aFeat();
}

bool Selected(const TElemObj& el) {
    return el.ElSelected();
}

// The symbols of the named feature at the places that the selected elements of the types give, the
// count shown and returned; 0 without the feature.
int32_t SymbolsAtSelected(TAbstractRepos& r, const std::string& feature, std::initializer_list<uint8_t> types,
                          bool onLine, const std::function<std::optional<TSymbolPlace>(const TElemObj&)>& place) {
    const std::optional<TFeatureRec> f = FeatureNamed(r, feature);
    if (!f)
        return 0;
    std::vector<TSymbolPlace> at;
    r.StartObjInKatTyp(NoLimits(), true, r.wSt, ElemTypes(types), Levels1To127());
    while (r.NextObjektRO(r.wSt))
        if (Selected(*r.wSt.ActObj))
            if (const std::optional<TSymbolPlace> p = place(*r.wSt.ActObj))
                at.push_back(*p);
    const int32_t added = AddSymbols(r, *f, at, onLine);
    MainPomPort().TmpStatus(platform::Format("Vloženo %d značek", {added}));
    return added;
}

} // namespace

// AddSymbols passes one and the same element for every place, so each field that depends on the
// place or the feature has to be set anew here. The limits are computed last, when position, size
// and rotation are known.
void InitSymbol(TElemObj& el, TAbstractRepos& r, const TFeatureRec& f, const TSymbolPlace& p, bool onLine) {
    const bool shortForm = r.RepXY_2() <= ss_qyd;
    el.InitObj(ToTypElem(2, shortForm ? 120 : 113));
    el.SetXYD(p.P);
    el.SetHeight(SymbolHmul * 0.02);
    el.SetWidth(SymbolHmul * 0.02);
    el.SetRotat(p.Rot);
    el.SetSymbFont(uint16_t(WorkGdsCtx().FnZnan));
    el.SetSymb(f.MskT.w1());
    if (!shortForm) {
        el.SetSymbCBNK(UndefCisloBoduK);
        el.SetSymbKK({8, 0});
        el.SetXYLpol(UndefLPoint);
        if (onLine)
            el.SetSymbZ(UndefCoordL);
        else
            el.SetSymbZpol(UndefCoordL);
    }
    r.PutFeature(el, f);
    el.SetFeatFlags(f);
    el.ElStat |= esSize;
    el.ComputeLimits();
}

int32_t AddSymbols(TAbstractRepos& r, const TFeatureRec& f, const std::vector<TSymbolPlace>& at, bool onLine) {
    // The type must be chosen by the same test as in InitSymbol, which initialises the element
    // again for each place.
    TElemObj el(&r, ToTypElem(2, r.RepXY_2() <= ss_qyd ? 120 : 113));
    int32_t added = 0;
    for (const TSymbolPlace& p : at) {
        InitSymbol(el, r, f, p, onLine);
        // An element the store does not take is left out of the count and the remaining places are
        // still tried.
        if (r.AddObj(el) > 0)
            ++added;
    }
    return added;
}

int32_t TGdsPoly::NaVybraneCentrZnKult(const std::string& feature) {
    if (!FObj)
        return 0;
    return SymbolsAtSelected(*FObj, feature, {116, 122}, false, [](const TElemObj& c) -> std::optional<TSymbolPlace> {
        const TDPoint p = c.XYD();
        const double rot = c.Rotat();
        // The symbol keeps rotation 0 in all three cases; only its offset from the centroid
        // changes, here half a unit in X.
        if (c.GetPC_CFlag(0x20)) // a label with an arrow
            return TSymbolPlace{{p.X - 0.5, p.Y}, 0};
        // The direction works out as Pi - rot: a label turned by Pi / 2 gets its symbol 2 units
        // away in direction Pi / 2. Rotations up to 1e-5 count as none and take the plain shift in
        // X below.
        if (rot > 1e-5 || std::isnan(rot))
            return TSymbolPlace{PolarniBod(p, {2.0, NormAngle(NormAngle(Pi / 2 - rot) + Pi / 2)}), 0};
        return TSymbolPlace{{p.X - 2.0, p.Y}, 0};
    });
}

int32_t TGdsPoly::NaVybraneVlozZns(const std::string& feature) {
    if (!FObj)
        return 0;
    TAbstractRepos& r = *FObj;
    return SymbolsAtSelected(r, feature, {115, 121}, true, [&r](const TElemObj& el) -> std::optional<TSymbolPlace> {
        const int32_t n = el.nVertex();
        if (n == 0)
            return std::nullopt;
        if (Kind(el, 0) == 4)
            return OnPointElement(r, el);
        int32_t longest = 0;
        double max = 0;
        for (int32_t i = 1; i < n; ++i)
            if (el.GetLengthI(i - 1) > max) {
                max = el.GetLengthI(i - 1);
                longest = i;
            }
        // Also covers an element with a single vertex, whose longest is still 0: OnSegment reads
        // vertex i - 1 and must get an index of at least 1.
        if (max <= 1.0)
            return std::nullopt;
        return OnSegment(el, longest, SymbolArcRot);
    });
}

void TGdsPoly::GenerujSlucky() {
    if (!FObj)
        return;
    TAbstractRepos& r = *FObj;
    const std::optional<TFeatureRec> f = FeatureNamed(r, "2.18");
    if (!f)
        return;
    // Loops already in the drawing are not removed, so a second run would add to them; the user is
    // asked only when some exist.
    int32_t existing = 0;
    r.StartObjekty(NoLimits(), true, r.wSt);
    while (r.NextObjektRO(r.wSt))
        if (r.wSt.ActObj->IdfEl() == f->IDF)
            ++existing;
    if (existing > 0 &&
        !WorkGdsPorts().Dialogs->YesNo("Dotaz", platform::Format("Nalezeno %d sluček.%sChcete pokračovat?",
                                                                 {existing, std::string("\r")})))
        return;
    // At a scale of 1000 these are 100 and 200 drawing units: a segment longer than l1 gets its
    // own loop, shorter ones share one for each l2 of accumulated length.
    const double l1 = r.DrawScale() / 10.0, l2 = 2 * l1;
    std::vector<TSymbolPlace> at;
    r.StartObjInKatTyp(NoLimits(), true, r.wSt, ElemTypes({115, 121}), Levels1To127());
    while (r.NextObjektRO(r.wSt)) {
        const TElemObj& el = *r.wSt.ActObj;
        if (el.eh().EFlag & efPominute)
            continue;
        TFeatureRec lf;
        // LFeaM can be used without a test because FeatureNamed above found its feature in it.
        if (!r.LFeaM->GetFeat(el.IdfEl(), lf) || lf.TopN != 1 || !(lf.MskT.M & 0x80))
            continue;
        const int32_t nv = el.nVertex();
        if (nv > 0 && Kind(el, 0) == 4) {
            at.push_back(OnPointElement(r, el));
            continue;
        }
        std::vector<int32_t> segments;
        double sum = 0, max = 0;
        int32_t longest = 0;
        for (int32_t i = 1; i < nv && int32_t(segments.size()) < MaxLoops; ++i) {
            const double e = el.GetLengthI(i - 1);
            sum += e;
            // With l1 = 100 and l2 = 200, segments of 80, 80 and 50 add up to 210 at the third,
            // which gets the loop and restarts the sum. A segment of 5 or less is passed over and
            // the sum carried on to the next one.
            if (e > l1 || (sum > l2 && e > 5)) {
                segments.push_back(i);
                sum = 0;
            }
            if (e > max) {
                max = e;
                longest = i;
            }
        }
        // Gives a line too short for the spacing rule its one loop. In the example of 80, 80 and
        // 50 the first segment is the longest and not yet listed, so the line ends with two loops.
        if (longest > 0 && max > 1.0 &&
            std::find(segments.begin(), segments.end(), longest) == segments.end())
            segments.push_back(longest);
        for (int32_t i : segments)
            if (const auto p = OnSegment(el, i, LoopArcRot))
                at.push_back(*p);
    }
    const int32_t added = AddSymbols(r, *f, at, false);
    MainPomPort().TmpStatus(platform::Format("Vloženo %d sluček", {added}));
}

void TGdsPoly::OpravCislaBonit() {
    if (!FObj)
        return;
    TAbstractRepos& r = *FObj;
    const std::optional<TFeatureRec> f = FeatureNamed(r, "Kód BPEJ");
    if (!f)
        return;
    std::vector<std::pair<int32_t, std::string>> fixes;
    r.StartObjInKatTyp(NoLimits(), true, r.wSt, ElemTypes({17}), Levels1To127());
    while (r.NextObjektRO(r.wSt)) {
        const TElemObj& t = *r.wSt.ActObj;
        if (t.IdfEl() != f->IDF)
            continue;
        const std::string text = t.ElTxt();
        // Blanks and control characters go from both ends only, dots from everywhere: " 3.10.00 "
        // becomes "31000", while a blank inside the text stays.
        size_t b = 0, e = text.size();
        while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
            ++b;
        while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
            --e;
        std::string clean;
        for (size_t i = b; i < e; ++i)
            if (text[i] != '.')
                clean.push_back(text[i]);
        if (clean != text)
            fixes.emplace_back(t.ElInd, clean);
    }
    int32_t count = 0;
    for (const auto& [n, text] : fixes) {
        // A text of nothing but dots and blanks would become empty; such an element keeps its
        // text. The others are reached again by index through r.St, after the walk on r.wSt has
        // ended.
        if (text.empty() || !r.GotoObj_(r.St, n))
            continue;
        TElemObj& t = *r.St.ActObj;
        t.SetElTxt(text);
        r.SaveElement(t, false);
        t.ElStat = 0;
        ++count;
    }
    MainPomPort().TmpStatus(platform::Format("Opraveno %d bonitních čísel", {count}));
}

void TGdsPoly::TestAsocID() {
    if (!FObj)
        return;
    TAbstractRepos& r = *FObj;
    std::vector<int32_t> linked;
    TLvl_Set all;
    all.set();
    r.StartObjInKatTyp(NoLimits(), true, r.wSt, ElemTypes({17, 115, 121}), all);
    while (r.NextObjektRO(r.wSt)) {
        const uint8_t* rec = nullptr;
        const TElemObj& el = *r.wSt.ActObj;
        // Either sign is enough, so an element with the attribute but no flag, or the flag but no
        // attribute, is cleared too.
        if (el.GetPElAtr(atAsoc, rec) >= 0 || (el.eh().EFlag & efAsoc))
            linked.push_back(el.ElInd);
    }
    for (int32_t n : linked)
        ClearAsocLink(r, n);
    // The highest number and the index go back to zero only after the links of all collected
    // elements have been cleared, so that numbering restarts without old numbers in use.
    r.SetMaxAsocID(0);
    r.FAsocIndA->Count0();
}

} // namespace tarvo
