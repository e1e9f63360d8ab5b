#include "display/PixHled_Raster.h"

#include "foundation/DAGeom.h"
#include "foundation/DMath.h"
#include "foundation/DMemRec.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "platform/Exception.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

constexpr double CellLimit = 65535; // the last cell of a row or column
constexpr double MinKrok = 64;
constexpr double LineMinDelta = 0.001; // a smaller extent crosses no grid lines of its axis
constexpr double AngleUnit = 1e8;      // the stored angle of a curve point, per radian

// The grid lines of one axis: v = k·krok for kLo <= k <= kHi, those between cells 0 and 65535.
struct TGridAxis {
    double krok, kLo, kHi;
};

uint16_t CellOf(double v) {
    if (!(v > 0))
        return 0;
    return v >= CellLimit ? static_cast<uint16_t>(CellLimit) : static_cast<uint16_t>(v);
}

bool SameCell(const TWPoint& a, const TWPoint& b) {
    return a.X == b.X && a.Y == b.Y;
}

// The grid lines v = k·krok of the raster (kLo <= k <= kHi) strictly after `from` on the way to `to`.
// Lines beyond the raster part cells that both clamp to its edge, so leaving them out changes nothing.
template <class F> void ForGridLines(double from, double to, const TGridAxis& g, F line) {
    if (to > from) {
        for (double k = std::max(std::floor(from / g.krok) + 1, g.kLo); k <= g.kHi && k * g.krok < to; ++k)
            line(k * g.krok);
    } else {
        for (double k = std::min(std::ceil(from / g.krok) - 1, g.kHi); k >= g.kLo && k * g.krok > to; --k)
            line(k * g.krok);
    }
}

// The grid lines of the raster with lo < v <= hi.
template <class F> void ForGridLinesIn(double lo, double hi, const TGridAxis& g, F line) {
    for (double k = std::max(std::floor(lo / g.krok) + 1, g.kLo); k <= g.kHi && k * g.krok <= hi; ++k)
        line(k * g.krok);
}

// The grid lines of the raster along X (isX) or Y.
TGridAxis GridAxis(const THledRaster_& r, bool isX) {
    const TDPoint origin = r.WpToDp({0, 0});
    const double k0 = std::round((isX ? origin.X : origin.Y) / r.Fkrok);
    return {r.Fkrok, k0 + 1, k0 + CellLimit};
}

// Distance of m from the chord a–b (from a when the chord has no length).
double ChordOffset(const TDPoint& a, const TDPoint& m, const TDPoint& b) {
    const TDPoint c = SubDP(b, a), d = SubDP(m, a);
    const double len = LengthDP(c);
    return len == 0 ? LengthDP(d) : std::fabs(c.X * d.Y - c.Y * d.X) / len;
}

} // namespace

// THledRas_Tree_

THledRas_Tree_::THledRas_Tree_()
    : prus0(std::make_unique<TPrusRovOsXObj>()), prus1(std::make_unique<TPrusRovOsXObj>()) {
    InitDRectEmpty(Extrems);
}

THledRas_Tree_::~THledRas_Tree_() = default;

void THledRas_Tree_::SetExtrems(const TDRect&) {
    throw platform::EAbstractError();
}

void THledRas_Tree_::NajdiPrusRovnoOsaX(const TDPoint&, int32_t, TPrusRovOsXObj&, int32_t&) {
    throw platform::EAbstractError();
}

void THledRas_Tree_::NajdiBlizKonec(const TDPoint&, int32_t, TPrusRovOsXObj&, double) {
    throw platform::EAbstractError();
}

bool THledRas_Tree_::BlizObjPixStart(const TDPoint&) {
    throw platform::EAbstractError();
}

void THledRas_Tree_::BlizObjPix(const TDPoint&, double) {
    throw platform::EAbstractError();
}

void THledRas_Tree_::StartEnklav(void*) {
    throw platform::EAbstractError();
}

void THledRas_Tree_::ZpracEnklav(TObjSelectMem&, void*, TMemRec&) {
    throw platform::EAbstractError();
}

int32_t THledRas_Tree_::DrawAbstrRepos(TGDSource*) {
    throw platform::EAbstractError();
}

bool THledRas_Tree_::PointInExtrems(const TDPoint& P) const {
    return (HlStat & hs_Extrems) != 0 && DPointInDRect(P, Extrems);
}

// THledRaster_: set-up and cells

THledRaster_::THledRaster_()
    : RasterStream(NewCellFile()),
      YInd(std::make_unique<TMemRec>(static_cast<uint16_t>(sizeof(TWorkRastIndRec)), 256, 256)),
      EInd(std::make_unique<TMemRec>(static_cast<uint16_t>(sizeof(TWorkRastIndRec)), 256, 256)),
      DoPutPixel([this](const TWorkRasterRec& Pix) { PutPixel(Pix); }) {}

THledRaster_::~THledRaster_() = default;

std::unique_ptr<TFile_Rec> THledRaster_::NewCellFile() {
    return std::make_unique<TFile_Rec>("$.$", fmCreate, 0, static_cast<int32_t>(sizeof(TWorkRasterRec)),
                                       styMapped);
}

void THledRaster_::SetExtrems(const TDRect& T) {
    if ((HlStat & hs_Extrems) != 0 && DRectWithin(T, Extrems))
        return;
    // The whole raster geometry stays with the transforms it belongs to.
    if ((HlStat & hs_KeepTransf) != 0)
        return;
    const double w = T.X2 - T.X1, h = T.Y2 - T.Y1;
    const TDRect g{T.X1 - 0.1 * w, T.Y1 - 0.1 * h, T.X2 + 0.1 * w, T.Y2 + 0.1 * h};
    Fkrok = std::max(std::max(g.X2 - g.X1, g.Y2 - g.Y1) / 65536, MinKrok);
    DKrok = 1 / Fkrok;
    // On the grid and one cell further down.
    const double x1 = (std::trunc(g.X1 * DKrok) - 1) * Fkrok;
    const double y1 = (std::trunc(g.Y1 * DKrok) - 1) * Fkrok;
    ToRaster = ComposeTransf(T2DTransfScale(DKrok, DKrok), T2DTransfShift(-x1, -y1));
    FromRaster = InvertTransf(ToRaster);
    Extrems = {x1, y1, g.X2, g.Y2};
    HlStat |= hs_Extrems;
}

TWPoint THledRaster_::DpToWp(const TDPoint& P) const {
    const TDPoint r = TransformDP(ToRaster, P);
    return {CellOf(r.X), CellOf(r.Y)};
}

TDPoint THledRaster_::WpToDp(const TWPoint& W) const {
    return TransformDP(FromRaster, {double(W.X), double(W.Y)});
}

void THledRaster_::PutPixel(const TWorkRasterRec& Pix) {
    RasterStream->AddRec(&Pix);
}

void THledRaster_::StartCells(int32_t IDO) {
    if (!(Fkrok > 0))
        throw platform::Exception("Rastr hledání nemá nastavený rozsah");
    WBod.IDO = IDO;
    FHasLast = false;
}

void THledRaster_::EmitCell(const TDPoint& P) {
    const TWPoint w = DpToWp(P);
    if (FHasLast && SameCell(w, FLast))
        return;
    FLast = w;
    FHasLast = true;
    WBod.SetXy(w);
    DoPutPixel(WBod);
}

void THledRaster_::EmitMidCell(const TDPoint& a, const TDPoint& b) {
    EmitCell(MidPointDP(a, b));
}

void THledRaster_::DPointOci(const TDPoint& b1, int32_t IDO) {
    if (!PointInExtrems(b1))
        return;
    StartCells(IDO);
    EmitCell(b1);
}

void THledRaster_::LineOci(const TDPoint& b1, const TDPoint& b2, int32_t IDO) {
    StartCells(IDO);
    if (SameCell(DpToWp(b1), DpToWp(b2))) {
        EmitCell(b1);
        return;
    }
    const double dx = b2.X - b1.X, dy = b2.Y - b1.Y;
    FLinePts.clear();
    FLinePts.push_back(b1);
    // The crossing's other coordinate grows with the parameter, so the list sorts along the segment.
    if (std::fabs(dx) > LineMinDelta)
        ForGridLines(b1.X, b2.X, GridAxis(*this, true), [&](double x) {
            FLinePts.push_back({x, b1.Y + (x - b1.X) / dx * dy});
        });
    if (std::fabs(dy) > LineMinDelta)
        ForGridLines(b1.Y, b2.Y, GridAxis(*this, false), [&](double y) {
            FLinePts.push_back({b1.X + (y - b1.Y) / dy * dx, y});
        });
    FLinePts.push_back(b2);
    EmitCell(b1);
    EmitCell(b2);
    std::sort(FLinePts.begin(), FLinePts.end(),
              [this](const TDPoint& p, const TDPoint& q) { return CompDPoint(&p, &q) < 0; });
    for (size_t i = 1; i < FLinePts.size(); ++i)
        EmitMidCell(FLinePts[i - 1], FLinePts[i]);
}

void THledRaster_::AddCurvePoint(const TDPoint& C, const TDPoint& P, double from, double dir) {
    const double a = NormAngle(dir * (AzimuthDP(C, P) - from));
    FCurvePts.push_back({static_cast<int32_t>(std::llround(a * AngleUnit)), P});
}

void THledRaster_::CurveGridPoints(const TDPoint& C, double r, const TDRect& box, const TDPoint* arc,
                                   double from, double dir) {
    FCurvePts.clear();
    auto cross = [&](const TDPoint& g1, const TDPoint& g2) {
        TPrusElemRec rec;
        int32_t take = 0;
        if (arc == nullptr) {
            rec.KindA = ek_Segment;
            rec.A1 = g1;
            rec.A2 = g2;
            rec.KindB = ek_CircleSR;
            rec.CentreB = C;
            rec.RadiusB = r;
            PrusPrimkyKruznice(rec);
            take = rec.Count >= 2 ? 3 : rec.Count;
        } else {
            rec.KindA = ek_Arc3B;
            rec.A1 = arc[0];
            rec.A2 = arc[1];
            rec.A3 = arc[2];
            rec.KindB = ek_Segment;
            rec.B1 = g1;
            rec.B2 = g2;
            PrusOblouk3B(rec, false);
            take = rec.Count > 0 ? rec.Kind & 3 : 0;
        }
        if ((take & 1) != 0)
            AddCurvePoint(C, rec.P, from, dir);
        if ((take & 2) != 0)
            AddCurvePoint(C, rec.P2, from, dir);
    };
    // Grid lines reach one cell beyond the box, so that every crossing lies inside them.
    ForGridLinesIn(box.X1, box.X2, GridAxis(*this, true), [&](double x) {
        cross({x, box.Y1 - Fkrok}, {x, box.Y2 + Fkrok});
    });
    ForGridLinesIn(box.Y1, box.Y2, GridAxis(*this, false), [&](double y) {
        cross({box.X1 - Fkrok, y}, {box.X2 + Fkrok, y});
    });
}

void THledRaster_::SortCurvePoints() {
    std::sort(FCurvePts.begin(), FCurvePts.end(),
              [](const TAnglePoint& a, const TAnglePoint& b) { return a.Angle < b.Angle; });
}

void THledRaster_::CircleOci(const TDPoint& Sk, double Rk, int32_t IDO) {
    StartCells(IDO);
    const double r = std::fabs(Rk);
    const TDPoint ends[4] = {{Sk.X, Sk.Y - r}, {Sk.X, Sk.Y + r}, {Sk.X + r, Sk.Y}, {Sk.X - r, Sk.Y}};
    bool oneCell = true;
    for (const TDPoint& e : ends) {
        EmitCell(e);
        oneCell = oneCell && SameCell(DpToWp(e), DpToWp(ends[0]));
    }
    if (oneCell)
        return;
    CurveGridPoints(Sk, r, {Sk.X - r, Sk.Y - r, Sk.X + r, Sk.Y + r}, nullptr, 0, 1);
    if (FCurvePts.size() < 2)
        return;
    SortCurvePoints();
    // The pieces between crossings lie in one cell each; the extreme points above cover the pieces
    // whose two crossings lie on one grid line.
    for (size_t i = 1; i < FCurvePts.size(); ++i)
        EmitMidCell(FCurvePts[i - 1].P, FCurvePts[i].P);
    EmitMidCell(FCurvePts.back().P, FCurvePts.front().P);
}

void THledRaster_::Arc3BOci(const TDPoint& b1, const TDPoint& b2, const TDPoint& b3, int32_t IDO) {
    if (ChordOffset(b1, b2, b3) < 4 * MathCtx().CurRTol) {
        LineOci(b1, b2, IDO);
        LineOci(b2, b3, IDO);
        return;
    }
    StartCells(IDO);
    EmitCell(b3);
    EmitCell(b1);
    int32_t status = 0;
    double R = 0;
    TDPoint C;
    try {
        StredKr3B(b1, b2, b3, status, R, C);
    } catch (const EStredKr3B&) {
        EmitCell(b2);
        return;
    }
    const double r = std::fabs(R);
    // Crossings outside the arc's own box cannot lie on it.
    TDRect box;
    double boxR;
    TDPoint boxC;
    LimitOblouk3B(b1, b2, b3, box, boxR, boxC);
    const TDPoint arc[3] = {b1, b2, b3};
    // Angles run from the start along the arc, so that consecutive crossings bound one piece of it.
    const double from = AzimuthDP(C, b1), dir = R >= 0 ? 1 : -1;
    CurveGridPoints(C, r, InflateDRect(box, MathCtx().CurRTol), arc, from, dir);
    // A crossing taken as on the arc within the tolerance may lie just before its start or past its end.
    const auto sweep =
        static_cast<int32_t>(std::llround(NormAngle(dir * (AzimuthDP(C, b3) - from)) * AngleUnit));
    const auto full = static_cast<int32_t>(std::llround(Pi2 * AngleUnit));
    for (TAnglePoint& p : FCurvePts)
        if (p.Angle > sweep)
            p.Angle = p.Angle - sweep < full - p.Angle ? sweep : 0;
    SortCurvePoints();
    // Each piece's cell is taken at its middle on the arc: the chord's middle of two crossings of one
    // grid line lies on that line, on either side of it.
    for (size_t i = 1; i < FCurvePts.size(); ++i) {
        const double mid = (double(FCurvePts[i - 1].Angle) + FCurvePts[i].Angle) / 2 / AngleUnit;
        EmitCell(AddDP(C, ScaleDP(AngleToUnitDP(from + dir * mid), r)));
    }
}

// THledRaster_: the sorted cell file

CompareType THledRaster_::CompWPoint(const void* a, const void* b) const {
    const auto& p = *static_cast<const TWorkRasterRec*>(a);
    const auto& q = *static_cast<const TWorkRasterRec*>(b);
    if (CompareType c = Cmp(p.OKO(), q.OKO()))
        return c;
    return Cmp(p.IDO, q.IDO);
}

CompareType THledRaster_::CompDPoint(const void* p1, const void* p2) const {
    const auto& p = *static_cast<const TDPoint*>(p1);
    const auto& q = *static_cast<const TDPoint*>(p2);
    if (CompareType c = Cmp(p.X, q.X))
        return c;
    return Cmp(p.Y, q.Y);
}

CompareType THledRaster_::CompIndY(const void* a, const void* b) const {
    return Cmp(static_cast<const TWorkRastIndRec*>(a)->Y, static_cast<const TWorkRastIndRec*>(b)->Y);
}

namespace {

// The cells of a file held in memory sorted there as CompWPoint orders them, without a call per
// comparison; false, and nothing moved, where the records do not lie in memory.
bool SortCellsInPlace(TFile_Rec& f) {
    TMStream& s = f.FStream();
    if ((s.Typ() != styMemory && s.Typ() != styMapped) || f.RecLen() != int32_t{sizeof(TWorkRasterRec)} ||
        f.DataStart() + int64_t{f.NumRec()} * f.RecLen() > s.Size())
        return false;
    uint8_t* base = s.Memory() + f.DataStart();
    if (reinterpret_cast<uintptr_t>(base) % alignof(TWorkRasterRec) != 0)
        return false;
    auto* first = reinterpret_cast<TWorkRasterRec*>(base);
    std::sort(first, first + f.NumRec(), [](const TWorkRasterRec& a, const TWorkRasterRec& b) {
        return a.OKO() != b.OKO() ? a.OKO() < b.OKO() : a.IDO < b.IDO;
    });
    return true;
}

} // namespace

void THledRaster_::SortPix(std::unique_ptr<TFile_Rec>& aStream, TMemRec& aInd) {
    if (aStream->NumRec() == 0)
        return;
    std::unique_ptr<TFile_Rec> sorted = NewCellFile();
    const bool onlyIndex = &aInd == EInd.get();
    // The old file goes in any case; an area object's file keeps only its index.
    auto finish = [&] {
        aStream = std::move(sorted);
        if (onlyIndex)
            aStream->Clear();
    };
    try {
        if (!SortCellsInPlace(*aStream))
            aStream->Sort(MethodComp(*this, &THledRaster_::CompWPoint));
        aInd.Clear();
        aInd.SetComp(nullptr);
        TWorkRasterRec prev, r;
        TWorkRastIndRec row;
        bool any = false;
        const int32_t n = aStream->NumRec();
        for (int32_t num = 1; num <= n; ++num) {
            aStream->ReadRecNum(&r, num);
            if (any && r.OKO() == prev.OKO() && r.IDO == prev.IDO)
                continue;
            const int32_t at = sorted->AddRec(&r);
            if (any && r.Y == row.Y) {
                row.X2 = r.X;
                row.A2 = at;
            } else {
                if (any) {
                    aInd.AppendRecord(&row);
                    aInd.Post();
                }
                row = {r.Y, r.X, r.X, 0, at, at};
            }
            prev = r;
            any = true;
        }
        aInd.AppendRecord(&row);
        aInd.Post();
        // Rows were appended in ascending order.
        aInd.ChangeComp({}, MethodComp(*this, &THledRaster_::CompIndY));
    } catch (...) {
        try {
            finish();
        } catch (...) {
        }
        throw;
    }
    finish();
}

const TWorkRasterRec* THledRaster_::RasterMemory() const {
    return reinterpret_cast<const TWorkRasterRec*>(RasterStream->FStream().Memory() +
                                                   RasterStream->DataStart());
}

// THledRaster_: queries

const TWorkRastIndRec* THledRaster_::FindRow(uint16_t Y) {
    TWorkRastIndRec key;
    key.Y = Y;
    if (!YInd->BinSearch(&key))
        return nullptr;
    return reinterpret_cast<const TWorkRastIndRec*>(YInd->Memory() +
                                                    static_cast<size_t>(YInd->FindInd()) * YInd->LenRec());
}

void THledRaster_::ForEachCellRecord(const TDPoint& P, double okoli,
                                     const std::function<void(const TWorkRasterRec&)>& visit) {
    const TWPoint a = DpToWp({P.X - okoli, P.Y - okoli});
    const TWPoint b = DpToWp({P.X + okoli, P.Y + okoli});
    const uint16_t ax = a.X, ay = a.Y, bx = b.X, by = b.Y; // values, not references into packed records
    const uint16_t x1 = std::min(ax, bx), x2 = std::max(ax, bx);
    const uint16_t y1 = std::min(ay, by), y2 = std::max(ay, by);
    for (uint32_t y = y1; y <= y2; ++y) {
        const TWorkRastIndRec* row = FindRow(static_cast<uint16_t>(y));
        if (row == nullptr || row->X2 < x1 || row->X1 > x2)
            continue;
        const TWorkRasterRec* m = RasterMemory() - 1; // m[num] is record num
        // The first record of the row in column x1 or beyond, then every record up to column x2.
        int32_t lo = row->A1, hi = row->A2 + 1;
        while (lo < hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            if (m[mid].X < x1)
                lo = mid + 1;
            else
                hi = mid;
        }
        for (int32_t num = lo; num <= row->A2 && m[num].X <= x2; ++num)
            visit(m[num]);
    }
}

bool THledRaster_::BlizObjPixStart(const TDPoint& P) {
    if (!PointInExtrems(P))
        return false;
    P_0 = P;
    TWorkRastIndRec key;
    key.Y = DpToWp(P).Y;
    if (!YInd->GotoNearest(&key))
        return false;
    TWorkRastIndRec row;
    YInd->GetData(&row);
    prus0->Clear();
    prus0->SetComp(nullptr);
    const TWorkRasterRec* m = RasterMemory() - 1;
    int32_t Ind = 0;
    for (int32_t num = row.A1; num <= row.A2; ++num)
        NajdiPrusRovnoOsaX(P, m[num].IDO, *prus0, Ind);
    prus0->SetComp(prus0->CompXSMethod());
    return prus0->Count() > 0;
}

void THledRaster_::BlizObjPix(const TDPoint& P, double okoli) {
    prus1->Clear();
    if (!PointInExtrems(P))
        return;
    FOkoli = okoli;
    prus1->SetComp(prus1->CompXSMethod());
    ForEachCellRecord(P, okoli, [&](const TWorkRasterRec& r) { NajdiBlizKonec(P, r.IDO, *prus1, 0.0001); });
}

void THledRaster_::BlizObjPix1(const TDPoint& P, double okoli) {
    prus1->Clear();
    TObjSelect& w = prus1->wint.e1;
    w.Data.IDO4 = 0;
    SetSelPart(w, 0);
    SetSelS(w, 0);
    if (!PointInExtrems(P))
        return;
    FOkoli = okoli;
    prus1->SetComp(nullptr);
    ForEachCellRecord(P, okoli, [&](const TWorkRasterRec& r) {
        w.Data.IDO4 = r.IDO;
        prus1->AppendRecord(&w);
        prus1->Post();
    });
    prus1->SetComp(prus1->CompIDOMethod());
}

// THledRtree_

THledRtree_::THledRtree_() : FTrO({0, 0}, rt_cm, false) {}

THledRtree_::~THledRtree_() = default;

void THledRtree_::Clear() {
    prus0->Clear();
    prus1->Clear();
    Tr.Init();
    InitDRectEmpty(Extrems);
    HlStat = 0;
}

void THledRtree_::SetExtrems(const TDRect& T) {
    if ((HlStat & hs_Extrems) == 0) {
        Extrems = T;
        HlStat |= hs_Extrems;
    } else {
        DRectUnion(T, Extrems);
    }
}

TLRect THledRtree_::ToLimL(const TDRect& Value) const {
    const TLPoint p1 = FTrO.DP_LP(Value.P1()), p2 = FTrO.DP_LP(Value.P2());
    return {p1.X, p1.Y, p2.X, p2.Y};
}

void THledRtree_::AddGdsObj(int32_t ElemID, const TDRect& Lim) {
    Tr.RTreeInsertRect(ToLimL(Lim), ElemID, Tr.Root, 0);
}

} // namespace tarvo
