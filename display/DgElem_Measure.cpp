// The simple element: limit, centre, move, area and length, text, and the fence-part tests.
#include "display/DgElem.h"

#include "display/DgFontMetrics.h"
#include "foundation/DSysUtil_Palette.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace tarvo {

namespace {

constexpr double PointsToMM = 0.3527777777777778; // screen text metrics to limit units

TDRect BoxOf(std::initializer_list<TDPoint> points) {
    return DRectOfPoints(points.begin(), static_cast<int32_t>(points.size()));
}

// A structured polyline: every vertex widens the limit, an arc middle by the box of its arc; the
// first circle point or radius vertex makes the limit that of the whole circle.
TDRect StructLim(const TGDPoint* g, int32_t n) {
    TDRect r;
    InitDRectEmpty(r);
    for (int32_t i = 0; i < n; ++i) {
        const TGDPoint v = g[i];
        double R = 0;
        TDPoint c;
        if (v.atr.geo == geo_Circle && n >= 3) {
            LimitKruznice3B(g[0].XY, g[1].XY, g[2].XY, r, R, c);
            return r;
        }
        if (v.atr.geo == geo_Radius)
            return DRectAroundPtR(g[0].XY, v.XY.X);
        if (v.atr.geo == geo_None)
            continue;
        if (v.atr.geo == geo_Arc && (v.atr.Atr_S & as_Middle) != 0 && i >= 1 && i + 1 < n &&
            g[i + 1].atr.geo == geo_Arc) {
            TDRect arc;
            LimitOblouk3B(g[i - 1].XY, v.XY, g[i + 1].XY, arc, R, c);
            DRectUnion(arc, r);
        } else {
            DRectIncludePt(v.XY, r);
        }
    }
    return r;
}

// The measured box of a text: corners by justification about the anchor, turned with the font.
TDRect TextLim(const TEntita& e, std::string_view text) {
    const TGDTextElem tx = e.TX();
    const TDPoint a0 = tx.XY;
    bool ok = false;
    const platform::TFont* font = FontDescToFont(tx.FontDesc, 1, ok);
    TGdFontMetrics* metrics = FontMetrics();
    TTextMeasure m;
    if (!ok || !font || !metrics || !metrics->MeasureText(*font, text, m))
        return BoxOf({a0});
    const double w = m.Width * PointsToMM, a = m.Ascent * PointsToMM, d = m.Descent * PointsToMM;
    const double X = a0.X, Y = a0.Y;
    TDPoint c1, c2;
    switch (tx.Centr) {
    case 1:
        c1 = {X - a - d, Y}, c2 = {X, Y - w};
        break;
    case 2:
        c1 = {X - a - d, Y + w / 2}, c2 = {X, Y - w / 2};
        break;
    case 3:
        c1 = {X - a - d, Y + w}, c2 = {X, Y};
        break;
    case 5:
        c1 = {X - a, Y + w / 2}, c2 = {X + d, Y - w / 2};
        break;
    case 6:
        c1 = {X - a, Y + w}, c2 = {X + d, Y};
        break;
    case 7:
        c1 = {X, Y}, c2 = {X + a + d, Y - w};
        break;
    case 8:
        c1 = {X, Y + w / 2}, c2 = {X + a + d, Y - w / 2};
        break;
    case 9:
        c1 = {X, Y + w}, c2 = {X + a + d, Y};
        break;
    default:
        c1 = {X - a, Y}, c2 = {X + d, Y - w};
        break;
    }
    const int16_t rot = tx.FontDesc.Rotace;
    if (rot == 0)
        return BoxOf({c1, c2});
    const T2DTransf t = T2DTransfRotAt(a0, rot * std::numbers::pi / 1800 + std::numbers::pi);
    return BoxOf(
        {TransformDP(t, c1), TransformDP(t, {c2.X, c1.Y}), TransformDP(t, c2), TransformDP(t, {c1.X, c2.Y})});
}

void Shift(TEntita& e, size_t ofs, const TDPoint& d) {
    e.Set(ofs, AddDP(e.Get<TDPoint>(ofs), d));
}

void ShiftPoints(TDPoint* p, int32_t n, const TDPoint& d) {
    for (int32_t i = 0; i < n; ++i)
        p[i] = AddDP(p[i], d);
}

} // namespace

void TGdsSimpleElem::IncludeInOwner() const {
    const TDRect r = FE->eh.RL;
    if (!FOwn || IsDRectEmpty(r))
        return;
    TDRect lim = FOwn->FRoot.eh.RL;
    DRectUnion(r, lim);
    FOwn->FRoot.eh.RL = lim;
}

void TGdsSimpleElem::ComputeLim() {
    if (!FE)
        return;
    const int32_t n = nVert();
    TDRect r;
    InitDRectEmpty(r);
    switch (Kind()) {
    case et_Line:
    case et_StraightLine: // the end points of a construction line sit where A1 and A2 do
    case et_Ellipse:
    case et_Rect2P:
    case et_Rect2C:
        r = BoxOf({FE->A1(), FE->A2()});
        break;
    case et_Circle:
        r = DRectAroundPtR(FE->A1(), FE->Radius());
        break;
    case et_TwoCircles:
        r = DRectAroundPtR(FE->A1(), std::max(std::fabs(FE->Radius()), std::fabs(FE->Radius2())));
        break;
    case et_RectTR:
    case et_TextRect:
        r = TransformDRect(FE->TR(), {-1, -1, 1, 1});
        break;
    case et_Symbol:
    case et_Dot:
    case et_Dot2:
        r = FE->eh.RL;
        r.SetP2(r.P1());
        break;
    case et_SymbolRow:
        r = DRectOfPoints(FE->ABod(), n);
        break;
    case et_Polyline:
    case et_Polygon:
        r = DRectOfPoints(FE->PAPoint(), n);
        break;
    case et_StructLine:
        r = StructLim(FE->GPoint(), n);
        break;
    case et_Text:
        r = TextLim(*FE, GetText());
        break;
    default: // no limit of their own: circles and arcs through points, ellipses by transform, ...
        break;
    }
    FE->eh.RL = r;
    IncludeInOwner();
}

TDPoint TGdsSimpleElem::Center() const {
    const int32_t n = nVert();
    switch (Kind()) {
    case et_Line:
    case et_Ellipse:
    case et_Rect2P:
    case et_Rect2C:
    case et_RectR1:
        return DRectCenter(FE->eh.RL);
    case et_Circle:
    case et_TwoCircles:
        return FE->A1();
    case et_Circle3B:
    case et_Arc3B:
        try {
            int32_t status = 0;
            double r = 0;
            TDPoint c;
            StredKr3B(FE->A1(), FE->A2(), FE->A3(), status, r, c);
            return c;
        } catch (const EStredKr3B&) {
            return FE->A2();
        }
    case et_RectTR:
    case et_PrintPage:
    case et_TextRect: {
        const T2DTransf t = FE->TR();
        return {t.A10, t.A20};
    }
    case et_Symbol:
    case et_Dot:
    case et_Dot2:
        return FE->eh.RL.P1();
    case et_Polyline:
    case et_Polygon: {
        if (n == 0)
            return {};
        TDPoint s;
        for (int32_t i = 0; i < n; ++i)
            s = AddDP(s, FE->PAPoint()[i]);
        return ScaleDP(s, 1.0 / n);
    }
    case et_StructLine: {
        if (n == 0)
            return {};
        TDPoint s;
        for (int32_t i = 0; i < n; ++i)
            if (FE->GPoint()[i].atr.geo != geo_None)
                s = AddDP(s, FE->GPoint()[i].XY);
        return ScaleDP(s, 1.0 / n);
    }
    default:
        return {};
    }
}

void TGdsSimpleElem::MoveDXY(const TDPoint& DXY) {
    if (!FE)
        return;
    const int32_t n = nVert();
    switch (Kind()) {
    case et_Circle:
    case et_TwoCircles:
    case et_Image:
        Shift(*FE, TEntita::BodyOfs, DXY);
        break;
    case et_Line:
    case et_StraightLine:
    case et_Ellipse:
    case et_Rect2P:
    case et_Rect2C:
    case et_RectR1:
        ShiftPoints(FE->PAPoint(), 2, DXY);
        break;
    case et_Circle3B:
    case et_Arc3B:
        ShiftPoints(FE->PAPoint(), 3, DXY);
        break;
    case et_EllipseArc:
        ShiftPoints(FE->PAPoint(), 4, DXY);
        break;
    case et_EllipseTR:
    case et_EllipseArcTR:
    case et_RectTR:
    case et_Grid:
    case et_PrintPage:
    case et_TextRect: {
        T2DTransf t = FE->TR();
        t.A10 += DXY.X;
        t.A20 += DXY.Y;
        FE->SetTR(t);
        break;
    }
    case et_Symbol:
    case et_Dot:
    case et_Dot2: {
        TDRect r = FE->eh.RL;
        r.SetP1(AddDP(r.P1(), DXY));
        FE->eh.RL = r;
        break;
    }
    case et_SymbolRow:
        ShiftPoints(FE->ABod(), n, DXY);
        break;
    case et_Polyline:
    case et_Polygon:
        ShiftPoints(FE->PAPoint(), n, DXY);
        break;
    case et_StructLine:
        // A radius vertex holds a radius, not a point.
        for (int32_t i = 0; i < n; ++i) {
            TGDPoint& v = FE->GPoint()[i];
            if (v.atr.geo != geo_None && v.atr.geo != geo_Radius)
                v.XY = AddDP(v.XY, DXY);
        }
        break;
    case et_Text:
    case et_Text2:
        Shift(*FE, TEntita::TextXYOfs, DXY);
        break;
    default:
        break;
    }
    ComputeLim();
}

double TGdsSimpleElem::ComputeArea() const {
    const int32_t n = nVert();
    if (!IsPoly() || n <= 2)
        return 0;
    const TDPoint* p = FE->PAPoint();
    auto strip = [](const TDPoint& a, const TDPoint& b) { return (a.Y + b.Y) / 2 * (b.X - a.X); };
    double s = 0;
    for (int32_t i = 0; i + 1 < n; ++i)
        s += strip(p[i], p[i + 1]);
    if (DistDP(p[n - 1], p[0]) > 0.0001)
        s += strip(p[n - 1], p[0]);
    return -s;
}

double TGdsSimpleElem::ComputeAreaErr(double mxy) const {
    int32_t n = nVert();
    if (!IsPoly() || n <= 2)
        return 0;
    const TDPoint* p = FE->PAPoint();
    if (DistDP(p[n - 1], p[0]) <= 0.0001)
        --n;
    double s = 0;
    for (int32_t i = 0; i < n; ++i)
        s += LengthSqrDP(SubDP(p[(i + 1) % n], p[(i + n - 1) % n]));
    return mxy / 2 * std::sqrt(s + 2 * n * mxy * mxy);
}

double TGdsSimpleElem::ComputeLength() const {
    const int32_t n = nVert();
    if (!IsPoly() || n < 2)
        return 0;
    const TDPoint* p = FE->PAPoint();
    double s = 0;
    for (int32_t i = 0; i + 1 < n; ++i)
        s += DistDP(p[i], p[i + 1]);
    return s;
}

int32_t TGdsSimpleElem::TestLine(const TDPoint& p1, const TDPoint& p2, bool dira) const {
    switch (Kind()) {
    case et_RectTR: {
        const TDRect r = FE->eh.RL;
        const TDPoint ring[5] = {{r.X1, r.Y1}, {r.X2, r.Y1}, {r.X2, r.Y2}, {r.X1, r.Y2}, {r.X1, r.Y1}};
        return UsekaVPolygonu(p1, p2, ring, 5);
    }
    case et_Polyline:
    case et_Polygon:
        return UsekaVPolygonu(p1, p2, FE->PAPoint(), nVert());
    case et_StructLine:
        return UsekaVPolygonuEl(p1, p2, FE->GPoint(), nVert(), dira);
    default:
        return 0;
    }
}

bool TGdsSimpleElem::InPolygon(const TDPoint& a, int32_t& typ) const {
    typ = 0;
    if (!FE || !XYInDRect(FE->eh.RL, a.X, a.Y))
        return false;
    if (FOwn && (FOwn->FStat & fs_Rect) != 0)
        return true;
    switch (Kind()) {
    case et_Polyline:
    case et_Polygon:
        return BodVPolygonu(a, FE->PAPoint(), nVert(), typ);
    case et_StructLine:
        return BodVPolygonuEl(a, FE->GPoint(), nVert(), typ);
    default:
        return false;
    }
}

std::string TGdsSimpleElem::GetText() const {
    const int32_t n = nVert();
    switch (Kind()) {
    case et_Text:
    case et_Text2:
        return std::string(FE->Chars(TEntita::TxtOfs, n));
    case et_TextRect:
        return n >= 3 ? std::string(FE->Chars(TEntita::TXRTxtOfs, n - 2)) : std::string();
    default:
        return {};
    }
}

} // namespace tarvo
