// The drawing loop of a source and the renderer of entity records, the helpers that push one source
// or one element into every view, the centring of views on a point and the cadastral web view.
#include "display/DgData.h"
#include "display/DgContext.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgCash.h"
#include "display/DgData_Draw.h"
#include "display/DgData_DbList.h"
#include "display/DgData_WebBrow.h"
#include "display/DgElem.h"
#include "display/DgPicCache.h"
#include "display/GdsResFont.h"
#include "foundation/DAGeom.h"           // StredKr3B
#include "foundation/DMath.h"            // ArcTan2Pos
#include "foundation/DSysUtil_Palette.h" // FontDescToFont, FreeDescFont, MapColors
#include "foundation/DSysUtil_Text.h"    // TrimA
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/ImageFile.h"
#include "platform/Messages.h"
#include "platform/Path.h"

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {

using namespace drawprim;

using platform::TPoint;

namespace {
constexpr int32_t PumpEvery = 256;    // elements between message pumps
constexpr int32_t AlwaysWhole = 1000; // sources up to this many elements are never cut short
constexpr platform::TColor Silver = 0xC0C0C0;

// Copies the header out bytewise, so the record may lie at any alignment in its buffer.
TDispHdr DhdrOf(const TEntita* el) {
    TDispHdr h;
    std::memcpy(&h, el->Bytes() + offsetof(TEntita, dhdr), sizeof h);
    return h;
}

// Text alignment and image anchor by the justification code 0..9.
constexpr std::array<uint32_t, 10> TextAlignOf{
    platform::TA_BASELINE | platform::TA_LEFT,  platform::TA_BOTTOM | platform::TA_LEFT,
    platform::TA_BOTTOM | platform::TA_CENTER,  platform::TA_BOTTOM | platform::TA_RIGHT,
    platform::TA_BASELINE | platform::TA_LEFT,  platform::TA_BASELINE | platform::TA_CENTER,
    platform::TA_BASELINE | platform::TA_RIGHT, platform::TA_TOP | platform::TA_LEFT,
    platform::TA_TOP | platform::TA_CENTER,     platform::TA_TOP | platform::TA_RIGHT};
// Each pair is the fraction of the picture's width and height lying left of and above the
// insertion point: code 5 (0.5, 0.5) centres it, code 3 (1, 1) puts its bottom right corner there.
constexpr std::array<TDPoint, 10> ImageAnchorOf{
    {{0, 0}, {0, 1}, {0.5, 1}, {1, 1}, {0, 0.5}, {0.5, 0.5}, {1, 0.5}, {0, 0}, {0.5, 0}, {1, 0}}};

// Restores the current element of the walk when a complex element has rendered its parts.
struct TKeepElem {
    // A reference to the source's own CurrentElem, so the destructor writes the saved element back
    // on an early exit or an exception too.
    TEntita*& Ref;
    TEntita* Saved;
    ~TKeepElem() { Ref = Saved; }
};
} // namespace


// The drawing loop

void TGDSource::ReDraw(bool CanInterrupt) {
    FreeDescFont(); // text elements build their fonts for this view
    TGDView* v = CurrentView;
    int32_t drawn = 0;
    bool decided = false, aborted = false;
    // The walk runs on CurrentElem itself, so whatever DrawCurrentElem does to it must be undone
    // before GetNextElem. A view whose invalid count rises above 1 during the pass ends the loop;
    // without a view that test is left out.
    for (GetFirstElem(); CurrentElem && !aborted && (!v || v->invalid <= 1); GetNextElem()) {
        DrawCurrentElem(0);
        // Messages are handled only after elements 256, 512 and so on, and only when the caller
        // allows interruption.
        if (++drawn % PumpEvery != 0 || !CanInterrupt)
            continue;
        platform::MessageBus().processPendingMessages();
        // Handlers run by the message pump can change the state of the view or source, so this is
        // asked right after pumping and before v is read again.
        if (PassStopped(v))
            break;
        // The first key abort settles the question for the whole pass. With 900 elements, aborted
        // stays false and later key presses are not looked at; with 5000, the loop condition ends
        // the walk.
        if (!decided && v && v->KeyAbort) {
            decided = true; // small sources never appear half drawn
            aborted = CountEnt() > AlwaysWhole;
        }
    }
    // Reached after an early stop as well, so line segments still gathered in the cache get to the
    // canvas.
    FlushCash();
    // Clears the three lowest bits of Stat and keeps the rest: 0x17 becomes 0x10.
    if (CurrentParam)
        CurrentParam->Stat &= static_cast<uint16_t>(~7u);
}

// The renderer

// A record that does not hold what its kind reads is skipped.
void TGDSource::DrawCurrentElem(uint16_t amode) {
    TEntita* el = CurrentElem;
    // Must come before the accessors below, which read at offsets that depend on the record's kind
    // and length.
    if (!el || !EntitaHolds(*el))
        return;
    const TEntityHdr h = HeadOf(el);
    const TDispHdr dh = DhdrOf(el);
    switch (h.EntTyp) {
    case et_Line:
        DrawSegment(el->A1(), el->A2(), dh);
        break;
    case et_StraightLine:
        DrawStraightLine(el->SAtr(), dh);
        break;
    case et_Circle:
        PrCircle(el->A1(), dh, 0, 1, el->Radius());
        break;
    case et_Circle3B:
        DrawCircle3B(el, dh);
        break;
    case et_EllipseTR:
        DrawEllipseTR(el, dh);
        break;
    case et_Arc3B:
        // The path starts at the first point; the arc then passes through the second and ends at
        // the third.
        PrStartLine_(el->A1(), dh, 0, 1);
        PrArcTo_(el->A2(), el->A3());
        PrFinishLine_();
        break;
    case et_EllipseArc:
        SetCanProperties(dh, 0);
        break;
    case et_EllipseArcTR: {
        const TDRect r2 = el->R2();
        PrNewDisp_(dh, 0, 1);
        PrEliptArcTo1_(el->TR(), true, r2.Y1, r2.X1);
        PrFinishLine_();
        break;
    }
    case et_Rect2P:
        DrawRect2P(el, dh);
        break;
    case et_RectTR:
    case et_TextRect:
        DrawRectTR(el, dh, amode);
        break;
    case et_Rect2C:
        DrawRect(el->R1().P1(), el->R1().P2());
        break;
    case et_RectR1:
        DrawRectM(el->R1().P1(), el->R1().P2());
        break;
    case et_Symbol:
    case et_SymbolRow:
        DrawSymbolElem(el, h, dh);
        break;
    case et_Polyline: {
        TDispHdr open = dh;
        // The brush is switched off in a copy of the header, so an open line is not filled even
        // when its record carries a brush.
        open.BruS = NoFill;
        DrawPoly(el, h.NVert, open, false);
        break;
    }
    case et_Polygon:
        DrawPolygonElem(el, h.NVert, dh);
        break;
    case et_StructLine:
        DrawStructLine(el, h.NVert, dh);
        break;
    case et_Grid:
        DrawGrid(el, dh);
        break;
    case et_Dot: {
        SetCashProperties(dh, 0);
        const TPoint p = ToScr(h.RL.P1());
        // A pen wider than one starts a pixel up and to the left, which gives the stroke a length;
        // a thin pen moves and draws to the same point.
        MoveTo_(dh.PenW > 1 ? TPoint{p.X - 1, p.Y - 1} : p);
        LineTo_(p);
        break;
    }
    case et_Text:
        DrawTextElem(el, h, dh);
        break;
    case et_PrintPage:
        SetCashProperties(dh, 0);
        DrawPrintRect(el->TR());
        break;
    case et_TwoCircles:
        PrCircle(el->A1(), dh, 0, 1, el->Radius());
        PrCircle(el->A1(), dh, 0, 1, el->Radius2());
        break;
    case et_Image:
        DrawImageElem(el, h);
        break;
    case et_Complex:
        DrawComplexElem(el, amode);
        break;
    default:
        break; // kinds without a figure
    }
}

void TGDSource::DrawSegment(const TDPoint& A, const TDPoint& B, const TDispHdr& dh) {
    PrStartLine_(A, dh, 0, 1);
    PrLineTo_(B);
    PrFinishLine_();
}

// Three points in a line give the chord from the first to the third.
void TGDSource::DrawCircle3B(TEntita* el, const TDispHdr& dh) {
    int32_t status = 0;
    double r = 0;
    TDPoint c;
    try {
        // Points in a line have no circle through them; the exception reports that and the chord
        // is drawn instead.
        StredKr3B(el->A1(), el->A2(), el->A3(), status, r, c);
    } catch (const EStredKr3B&) {
        DrawSegment(el->A1(), el->A3(), dh);
        return;
    }
    // The radius may come back signed, while the circle needs its size alone.
    PrCircle(c, dh, 0, 1, std::fabs(r));
}

void TGDSource::DrawEllipseTR(TEntita* el, const TDispHdr& dh) {
    // With the element's transformation composed into the view's, ToScrD takes points of the unit
    // circle straight to the screen. The view's own transformation has to be put back afterwards,
    // as later elements use the same one.
    SaveTrView();
    SetTrView(ComposeTransf(TrView(), el->TR()));
    SetCashProperties(dh, 0);
    for (int k = 1; k <= 32; ++k) {
        const double a = k * std::numbers::pi / 16;
        const TDPoint p = ToScrD({std::cos(a), std::sin(a)});
        if (k == 1)
            WMoveTo_(p);
        else
            WLineTo_(p);
    }
    FinishSegments();
    RestoreTrView();
}

void TGDSource::DrawRect2P(TEntita* el, const TDispHdr& dh) {
    SetCashProperties(dh, 0);
    const TDRect r = el->R1();
    // The centre goes through the view transformation, but the sides are only scaled, so the box
    // stays parallel to the screen axes. A 10 by 4 box at a scale of 2 gets half sides 10 and 4;
    // when the view exchanges the axes they become 4 and 10.
    const TDPoint c = ToScrD(DRectCenter(r));
    double gx = std::fabs(r.X2 - r.X1) * TrViewQ() / 2, gy = std::fabs(r.Y2 - r.Y1) * TrViewQ() / 2;
    if (TrViewXY())
        std::swap(gx, gy);
    WMoveTo_({c.X - gx, c.Y - gy});
    WLineTo_({c.X - gx, c.Y + gy});
    WLineTo_({c.X + gx, c.Y + gy});
    WLineTo_({c.X + gx, c.Y - gy});
    WLineTo_({c.X - gx, c.Y - gy});
    FinishSegments();
}

// A symbol at the first corner of its box, a symbol row at each of its points.
void TGDSource::DrawSymbolElem(TEntita* el, const TEntityHdr& h, const TDispHdr& dh) {
    const T_PunktRec pa = el->patr();
    // The symbol code is the low byte of Symb, so 0x0105 selects symbol 5. The attributes are set
    // once and serve all points of a row.
    SetPunktAttr(static_cast<uint8_t>(pa.Symb & 0xFF), dh, 0, pa.Rot, pa.Vel);
    if (h.EntTyp == et_Symbol) {
        DrawPunkt(ToScrD(h.RL.P1()));
        return;
    }
    for (int32_t i = 0; i < h.NVert; ++i) {
        TDPoint p;
        // The points follow one another in the record's body from ABodOfs; they are copied out
        // because the record may be unaligned.
        std::memcpy(&p, el->Bytes() + TEntita::ABodOfs + size_t(i) * sizeof p, sizeof p);
        DrawPunkt(ToScrD(p));
    }
}

// Filled with a thin solid outline, then the dashed outline alone.
void TGDSource::DrawPolygonElem(TEntita* el, int32_t n, const TDispHdr& dh) {
    if (dh.BruS == NoFill || dh.PenS == 0) {
        DrawPoly(el, n, dh, true);
        return;
    }
    TDispHdr fill = dh;
    // A solid outline of width 0 keeps this pass to the fill, leaving the real width and dash
    // pattern to the second pass, which has no brush and so does not paint over the first.
    fill.PenW = 0;
    fill.PenS = 0;
    DrawPoly(el, n, fill, true);
    TDispHdr outline = dh;
    outline.BruS = NoFill;
    DrawPoly(el, n, outline, true);
}

void TGDSource::DrawComplexElem(TEntita* el, uint16_t amode) {
    TGdsComplexElem* o = el->O();
    if (!o || !o->StartWElem())
        return;
    // DrawCurrentElem works on CurrentElem, so the loop points it at the parts in turn. Without
    // the restore, the walk in ReDraw would go on from the last part instead of from this element.
    TKeepElem keep{CurrentElem, CurrentElem};
    TEntita* part = nullptr;
    while (o->NextWElem(part)) {
        // A complex element inside another is passed over, so the recursion goes one level deep
        // and cannot run in a circle.
        if (!part || HeadOf(part).EntTyp == et_Complex)
            continue;
        CurrentElem = part;
        DrawCurrentElem(amode);
        // Closes the run of segments of this part before the next one sets its own pen.
        FinishSegments();
    }
}

void TGDSource::DrawPoly(TEntita* el, int32_t n, const TDispHdr& Hdr, bool Closed) {
    if (n <= 0)
        return;
    const TDPoint* pts = el->PAPoint();
    auto at = [pts](int32_t i) {
        TDPoint p;
        std::memcpy(&p, pts + i, sizeof p);
        return p;
    };
    PrStartLine_(at(0), Hdr, 0, 1);
    // Four points give three lines here and a fourth back to the start when Closed is set. A
    // single point draws no line here.
    for (int32_t i = 1; i < n; ++i)
        PrLineTo_(at(i));
    if (Closed)
        PrLineTo_(at(0));
    PrFinishLine_();
}

void TGDSource::DrawRectTR(TEntita* el, const TDispHdr& dh, uint16_t amode) {
    TDispHdr hdr = dh;
    // Only the copy is recoloured: the outline shows the highlight, while the label below still
    // takes its colour from dh.
    if (amode != 0)
        hdr.PenC = 7; // highlight
    SetCashProperties(hdr, 0);
    const T2DTransf T = ComposeTransf(TrView(), el->TR());
    WMoveTo_(Apply(T, UnitSquare[0]));
    for (int i = 1; i < 5; ++i)
        WLineTo_(Apply(T, UnitSquare[i]));
    FinishSegments();
    if (HeadOf(el).EntTyp != et_TextRect)
        return;
    // The outline goes out before the label is drawn, so the text lies above it.
    FlushCash();
    TGdsResFont* lib = GdsFontLib();
    const TRectLabel label = RectTextLabel(el);
    if (!lib || label.Text.empty())
        return;
    TGdsTxParam tx;
    tx.fn = 1;
    tx.fc = 80;
    tx.mx = 30;
    tx.my = 30;
    tx.dhdr = dh;
    // The label's strokes are solid even when the box has a dashed outline.
    tx.dhdr.PenS = 0;
    lib->GdsTextMP(this, tx, label.At, label.Text, label.Rot);
}

TRectLabel drawprim::RectTextLabel(const TEntita* el) {
    const T2DTransf tr = el->TR();
    TRectLabel r;
    // Corners 0 and 2 are opposite, so their midpoint is the centre of the box even when the
    // transformation turns or skews it.
    r.At = MidPointDP(Apply(tr, UnitSquare[0]), Apply(tr, UnitSquare[2]));
    // (A11, A21) is the image of the unit x vector, so its angle is that of the box's base; the
    // sign is turned round for the label.
    r.Rot = -ArcTan2Pos(tr.A21, tr.A11);
    // NVert is two more than the number of label characters: 7 means 5 characters. With 2 or less
    // the text stays empty and DrawRectTR draws the outline alone.
    const int32_t len = int32_t(HeadOf(el).NVert) - 2; // the label follows the box
    if (len > 0)
        r.Text = AnsiToUtf8(TrimA(el->Chars(TEntita::TXRTxtOfs, len)));
    return r;
}

// Each vertex record has its geometry kind: 0 starts, 1 a line, 2 an arc (its middle point when Atr_S
// is 2), 3 a circle through three points, 4 a circle by centre and radius.
void TGDSource::DrawStructLine(TEntita* el, int32_t n, const TDispHdr& dh) {
    SetCanProperties(dh, 0);
    if (dh.PenS != 0 || n <= 0)
        return;
    const TGDPoint* g = el->GPoint();
    auto at = [g](int32_t i) {
        TGDPoint p;
        std::memcpy(&p, g + i, sizeof p);
        return p;
    };
    // The kind of the second vertex alone decides whether the record is a whole circle; the later
    // vertices are not asked.
    if (n > 1 && (at(1).atr.geo == 3 || at(1).atr.geo == 4)) {
        // A whole circle: by centre and radius, or through three points.
        if (at(1).atr.geo == 4) {
            // For this kind the second record holds no point: its X is the radius.
            PrCircle(at(0).XY, dh, 0, 1, at(1).XY.X);
            return;
        }
        if (n > 2) {
            int32_t status = 0;
            double r = 0;
            TDPoint c;
            try {
                StredKr3B(at(0).XY, at(1).XY, at(2).XY, status, r, c);
                PrCircle(c, dh, 0, 1, std::fabs(r));
                return;
            } catch (const EStredKr3B&) {
            }
        }
        // Reached when there are only two points or the three lie in a line. At most the first
        // three vertices are joined by straight lines, so two points give one segment.
        PrStartLine_(at(0).XY, dh, 0, 1);
        for (int32_t i = 1; i < std::min(n, 3); ++i)
            PrLineTo_(at(i).XY);
        PrFinishLine_();
        return;
    }
    // The first vertex starts a path whatever its kind; a later kind 0 ends the running path and
    // opens another, so one record can hold several separate lines.
    for (int32_t i = 0; i < n; ++i) {
        const TGDPoint v = at(i);
        if (i == 0 || v.atr.geo == 0) {
            if (i > 0)
                PrFinishLine_();
            PrStartLine_(v.XY, dh, 0, 1);
        } else if (v.atr.geo == 2 && v.atr.Atr_S == 2 && i + 1 < n) {
            // An arc uses two records, the middle point and the end, and the extra step of i skips
            // the end. With kinds 0, 1, 2 (Atr_S 2), 2, 1 the path is a line to vertex 1, an arc
            // through 2 to 3 and a line to 4.
            PrArcTo_(v.XY, at(i + 1).XY);
            ++i;
        } else {
            // Also takes a middle point that has no record after it, so at(i + 1) never reads past
            // the last vertex.
            PrLineTo_(v.XY);
        }
    }
    PrFinishLine_();
}

void TGDSource::DrawGrid(TEntita* el, const TDispHdr& dh) {
    if (!CurrentView)
        return;
    const T2DTransf T = ComposeTransf(TrView(), el->TR());
    // The length on the screen of one grid step; below 5 pixels the grid is left out. The test is
    // written as a negation so that a NaN is rejected too.
    const double cell = std::hypot(T.A11, T.A21);
    if (!(cell >= 5))
        return;
    // X1 of the second rectangle chooses crosses instead of lines. Crosses need a step of at least
    // 20 pixels.
    const bool crosses = el->R2().X1 >= 1;
    if (crosses && cell < 20)
        return;
    // The clip box is taken back into grid coordinates, where lines lie on whole numbers, and
    // widened to them: -0.3 to 7.2 becomes -1 to 8. Only the visible part of the endless grid is
    // therefore drawn.
    TDRect g = TransformDRect(InvertTransf(T), CurrentView->DClipRect());
    g = {std::floor(g.X1), std::floor(g.Y1), std::ceil(g.X2), std::ceil(g.Y2)};
    // A grid finer than the device cannot have more lines than pixels.
    if ((g.X2 - g.X1) * (g.Y2 - g.Y1) > 4e6)
        return;
    if (crosses) {
        SetPunktAttr(5, dh, 0, CurrentView->FRotation, 5);
        for (double x = g.X1; x <= g.X2; ++x)
            for (double y = g.Y1; y <= g.Y2; ++y)
                DrawPunkt(Apply(T, x, y));
        return;
    }
    SetCashProperties(dh, 0);
    for (double x = g.X1; x <= g.X2; ++x) {
        WMoveTo_(Apply(T, x, g.Y1));
        WLineTo_(Apply(T, x, g.Y2));
    }
    for (double y = g.Y1; y <= g.Y2; ++y) {
        WMoveTo_(Apply(T, g.X1, y));
        WLineTo_(Apply(T, g.X2, y));
    }
    FinishSegments();
}

void TGDSource::DrawTextElem(TEntita* el, const TEntityHdr& h, const TDispHdr& dh) {
    TGDView* v = CurrentView;
    if (!v || !v->WCan)
        return;
    const TGDTextElem tx = el->TX();
    const TPoint p = ToScr(tx.XY);
    TFontDesc fd = tx.FontDesc;
    // Bit 16 of TxAtr takes the view's rotation off the font's. Rotace is in tenths of a degree,
    // so a view turned by pi/2 subtracts 900.
    if (tx.TxAtr & 16)
        fd.Rotace = static_cast<int16_t>(fd.Rotace - std::lround(v->FRotation * 1800 / std::numbers::pi));
    bool ok = false;
    // A zero TextPixelKoef would divide by zero, so it is treated as 1.
    const double scale = v->TextPixelKoef != 0 ? v->FQScale * 1000 / v->TextPixelKoef : v->FQScale * 1000;
    const platform::TFont* font = FontDescToFont(fd, scale, ok);
    if (!font || !ok) {
        SetCashProperties(dh, 0); // a single pixel in the pen colour
        MoveTo_(p);
        LineTo_(p);
        return;
    }
    FlushCash();
    platform::TCanvas& can = *v->WCan;
    // Compared before the assignment, since afterwards the two are equal. The metrics are read
    // again only when the font really changed.
    const bool newFont = !(can.Font == *font);
    can.Font = *font;
    if (newFont)
        cMetrics = can.GetTextMetrics();
    if (FMode == tm_Drag) {
        can.Brush = {Silver, platform::bsSolid};
        return;
    }
    const platform::TColor background = v->FBegColor & 0xFFFFFF;
    // The low four bits of Transp choose what lies behind the letters: 0 leaves the drawing
    // visible, 1 fills with the element's brush colour, other values fill with the view's
    // background.
    switch (tx.Transp & 15) {
    case 0:
        can.BkMode = platform::TRANSPARENT;
        break;
    case 1:
        can.BkMode = platform::OPAQUE;
        can.BkColor = FMode == tm_Erase ? background : PaletteCtx().MapColors[dh.BruC];
        break;
    default:
        can.BkMode = platform::OPAQUE;
        can.BkColor = background;
        break;
    }
    // Erasing writes the same text in the background colour, so it disappears where it was drawn
    // before.
    can.TextColor = FMode == tm_Erase ? background : PaletteCtx().MapColors[dh.PenC];
    // A code outside the table falls back to entry 0, left on the baseline.
    can.TextAlign = TextAlignOf[tx.Centr < TextAlignOf.size() ? tx.Centr : 0];
    can.TextOut(p.X, p.Y, AnsiToUtf8(el->Chars(TEntita::TxtOfs, h.NVert)));
}

std::string TGDSource::ImageFileName(const std::string& Name) const {
    // For a source /maps/a.dat the name b.png becomes /maps/b.png, while a name starting with the
    // delimiter is kept. The parts are joined directly, so the folder has to end with its
    // delimiter.
    const std::string folder = platform::ExtractFilePath(FSourceName);
    return !Name.empty() && Name.front() != platform::PathDelim && !folder.empty() ? folder + Name : Name;
}

// A relative name is taken from the owning drawing's folder; the picture comes from the display
// core's cache, which refuses files above a fixed size and pictures above a fixed pixel count before
// decoding them. Only the part of the scaled picture inside the clip is computed and drawn.
void TGDSource::DrawImageElem(TEntita* el, const TEntityHdr& h) {
    TGDView* v = CurrentView;
    if (!v || !v->WCan || !(v->PixMM > 0))
        return;
    const std::string name = ImageFileName(AnsiToUtf8(el->Chars(TEntita::ImgNameOfs, h.NVert)));
    if (name.empty())
        return;
    const TGDImageElem img = el->IMG();
    const double mult = PrMult > 0 ? PrMult : 0.001 * FGdsScale;
    // k is the number of screen pixels for one picture pixel: at 0.5, a picture 400 wide covers
    // 200. A zero divisor makes k infinite or NaN, which the next test turns away.
    const double k = GdsImagePixelMM / v->PixMM * img.scale / mult;
    if (!std::isfinite(k) || !(k > 0))
        return;
    // The shared pointer keeps the picture alive until drawing is done, even if the cache drops it
    // meanwhile.
    const std::shared_ptr<const platform::TBitmap> pic = GdsPictures().Get(name);
    if (!pic)
        return;
    const double w = pic->Width() * k, hgt = pic->Height() * k;
    if (!(w > 0.5 && hgt > 0.5))
        return;
    FlushCash();
    const TDPoint at = ToScrD(img.XY);
    const TDPoint f = ImageAnchorOf[img.centr < ImageAnchorOf.size() ? img.centr : 0];
    // Left, top, right, bottom. With a width of 200, an anchor of 0.5 and the point at X 300, the
    // picture runs from 200 to 400.
    const double corners[4] = {at.X - w * f.X, at.Y - hgt * f.Y, at.X + (1 - f.X) * w, at.Y + (1 - f.Y) * hgt};
    // Keeps the rounding below within 64 bits at extreme zooms; a NaN fails the comparison as
    // well.
    for (double c : corners)
        if (!(std::fabs(c) < 1e12))
            return;
    const int64_t x1 = std::llround(corners[0]), y1 = std::llround(corners[1]);
    // Rounding could bring both edges to the same pixel; the size is held at one at least.
    const int64_t W = std::max<int64_t>(std::llround(corners[2]) - x1, 1);
    const int64_t H = std::max<int64_t>(std::llround(corners[3]) - y1, 1);
    platform::TRect clip = v->VClipRect();
    // A clip set on the canvas narrows the view's own, so a partial repaint computes just its
    // area.
    if (const auto& c = v->WCan->ClipRect())
        clip = {std::max(clip.Left, c->Left), std::max(clip.Top, c->Top), std::min(clip.Right, c->Right),
                std::min(clip.Bottom, c->Bottom)};
    const int64_t vx1 = std::max<int64_t>(x1, clip.Left), vy1 = std::max<int64_t>(y1, clip.Top);
    const int64_t vx2 = std::min<int64_t>(x1 + W, clip.Right), vy2 = std::min<int64_t>(y1 + H, clip.Bottom);
    if (vx1 >= vx2 || vy1 >= vy2)
        return;
    platform::TBitmap part;
    // The whole picture may be huge at this scale, but the bitmap made is no larger than the clip.
    // With x1 at -1000, W 5000 and a clip of 0 to 800, it takes 800 columns from column 1000 of
    // the scaled picture.
    platform::StretchBitmapPart(*pic, W, H, vx1 - x1, vy1 - y1, int32_t(vx2 - vx1), int32_t(vy2 - vy1), part);
    v->WCan->Draw(int32_t(vx1), int32_t(vy1), part);
}

// One source or one element in every view

void TGDSource::RedrawElem(TEntita* El) {
    // Without a broker, or while it is being destroyed, there are no views to draw into.
    if (!FBRO || FBRO->Destroying())
        return;
    for (TGDView* v : FBRO->GDV) {
        // Views with a non-zero invalid are left alone; the others are drawn on directly.
        if (v->invalid != 0)
            continue;
        v->WCan = v->Can;
        SetView(v);
        // CurrentElem is left at El on return, so a caller in the middle of a walk has to save its
        // own position.
        CurrentElem = El;
        DrawCurrentElem(0);
        FlushCash();
    }
}

void TGDSource::RedrawElem1(const std::function<TEntita*(TGDView*)>& Elem) {
    if (!FBRO || FBRO->Destroying())
        return;
    // The callback chooses the element for each view, which lets the views show different ones;
    // nullptr leaves a view out. The invalid field plays no part here.
    for (TGDView* v : FBRO->GDV) {
        TEntita* el = Elem(v);
        if (!el)
            continue;
        v->WCan = v->Can;
        SetView(v);
        CurrentElem = el;
        DrawCurrentElem(0);
        FlushCash();
    }
}

void TGDSource::PanCenter1(const TDPoint& P, bool Prvni, double Radius) {
    if (!FBRO || FBRO->Destroying())
        return;
    TPassHold<TGDSource> hold(*this); // a fit redraws
    FBRO->ForEachView([&](TGDView* v) {
        // A fit can redraw and let the source leave the broker, so membership is checked anew
        // before each view is touched.
        if (Leaving() || FBRO->IndexOf(this) < 0)
            return false;
        v->FitPunkt(P, Radius);
        // With Prvni set the answer is false after the first fitted view, which ends the round
        // there; otherwise it goes on to the next.
        return !Prvni;
    });
}

void TGDSource::PanCenter(const TDPoint& P, double Radius) {
    PanCenter1(P, false, Radius);
}

// The cadastral web view

void SetWebBrow08Factory(TWebBrow08Factory Factory) {
    // The window made by the former factory is dropped first, so the next WebBrow08 call builds
    // one with the new factory.
    Disp().WebBrow08Window.reset();
    Disp().WebBrow08Factory = std::move(Factory);
}

TFWebBrow08* WebBrow08() {
    TDisplayContext& d = Disp();
    // The window is made on first use and then kept. The context owns it and callers get a plain
    // pointer, which is nullptr when no factory is set; a later SetWebBrow08Factory makes that
    // pointer invalid.
    if (!d.WebBrow08Window && d.WebBrow08Factory)
        d.WebBrow08Window = d.WebBrow08Factory();
    return d.WebBrow08Window.get();
}

void SetKnCuCSVFactory(TKnCuCSVFactory Factory) {
    Disp().KnCuCSVWindow.reset();
    // Has to go with the reset above: KnCuCSV asks the factory only while no window exists.
    Disp().KnCuCSVFactory = std::move(Factory);
}

TFKnCuCSV* KnCuCSV() {
    TDisplayContext& d = Disp();
    if (!d.KnCuCSVWindow && d.KnCuCSVFactory)
        d.KnCuCSVWindow = d.KnCuCSVFactory();
    return d.KnCuCSVWindow.get();
}

// Returns 0 when the window delivered a text, 1 when it reports an error and -3 when there is no
// window or the text is empty. The error is looked at first, so it wins over an empty text.
int32_t TGDSource::ZobrazKnCuzakXY(const TDPoint& P) {
    TFWebBrow08* w = WebBrow08();
    platform::MessageBus().processPendingMessages();
    if (!w)
        return -3;
    std::string text;
    w->SetNahlizeniDoKnCuzkXY(text, P.Y, P.X); // the window takes Y first
    if (!w->LabErr().empty())
        return 1;
    return text.empty() ? -3 : 0;
}

void TGDSource::HideSearchDbf() {
    // A source without a database link has no search window, and the call does nothing.
    if (TGdsDbLink* link = DbLink())
        link->DbSearchHide();
}

void TGDSource::ShowSearchDbf() {
    if (TGdsDbLink* link = DbLink())
        link->DbSearchShow();
}

} // namespace tarvo
