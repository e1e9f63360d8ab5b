// The view's bitmap cursors: the snap cursor and the blinking arrow, drawn on the window image over
// the map picture with the pixels under them saved, and their built-in images.
#include "display/DGBroker_View.h"

#include "foundation/DLibType.h" // HledTypZakl
#include "platform/Bitmap.h"
#include "platform/Canvas.h"

#include <array>
#include <cmath>
#include <map>

namespace tarvo {

using namespace platform;

namespace {
constexpr int32_t CurSize = 32;
constexpr TPoint SnapHotSpot{9, 22};

// Names of the snap shapes by snap kind; kind 0 has no image.
const std::array<const char*, 10> SnapShapeNames = {"",         "CURBLIZ2", "CURVERT2", "CURCENL2",
                                                    "CURCENG2", "CURVZTA2", "CURKRIZ2", "CURPOLO2",
                                                    "CURDOTA2", "CURSEZN2"};

// The images are drawn in the 16-colour palette's black, red and blue on the transparent colour.
constexpr TColor Black = 0x000000, Red = 0x0000FF, Blue = 0xFF0000, White = 0xFFFFFF;

void Line(TCanvas& c, TPoint a, TPoint b) {
    c.MoveTo(a.X, a.Y);
    c.LineTo(b.X, b.Y);
    c.LineTo(b.X + 1, b.Y); // LineTo leaves out its last pixel
}

void Box(TCanvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const TPoint p[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    c.Polyline(p, 5);
}

void Circle(TCanvas& c, TPoint m, int32_t r) {
    std::array<TPoint, 25> p;
    for (size_t i = 0; i < p.size(); ++i) {
        const double a = 2 * M_PI * double(i) / double(p.size() - 1);
        p[i] = {m.X + int32_t(std::lround(r * std::cos(a))), m.Y + int32_t(std::lround(r * std::sin(a)))};
    }
    c.Polyline(p.data(), int32_t(p.size()));
}

// The pointer part shared by every snap shape: a cross whose centre is the hot spot.
void SnapCross(TCanvas& c) {
    c.Pen = {Black, 1, psSolid, pmCopy};
    Line(c, {SnapHotSpot.X - 8, SnapHotSpot.Y}, {SnapHotSpot.X + 8, SnapHotSpot.Y});
    Line(c, {SnapHotSpot.X, SnapHotSpot.Y - 8}, {SnapHotSpot.X, SnapHotSpot.Y + 8});
}

// The mark of each snap kind, to the upper right of the cross.
void SnapMark(TCanvas& c, size_t kind) {
    c.Pen = {Red, 1, psSolid, pmCopy};
    const TPoint m{22, 9};
    switch (kind) {
    case 1: // near an element
        Line(c, {14, 16}, {30, 2});
        break;
    case 2: // vertex
        Box(c, m.X - 4, m.Y - 4, m.X + 4, m.Y + 4);
        break;
    case 3: // midpoint
        Line(c, {14, m.Y}, {30, m.Y});
        Line(c, {m.X, m.Y - 4}, {m.X, m.Y + 4});
        break;
    case 4: // centroid
        Circle(c, m, 5);
        Line(c, {m.X, m.Y}, {m.X + 1, m.Y});
        break;
    case 5: // reference point
        Box(c, m.X - 5, m.Y - 5, m.X + 5, m.Y + 5);
        Line(c, {m.X - 5, m.Y - 5}, {m.X + 5, m.Y + 5});
        break;
    case 6: // intersection
        Line(c, {m.X - 6, m.Y - 6}, {m.X + 6, m.Y + 6});
        Line(c, {m.X - 6, m.Y + 6}, {m.X + 6, m.Y - 6});
        break;
    case 7: // half of an element
        Line(c, {14, 16}, {30, 2});
        Circle(c, m, 3);
        break;
    case 8: // extension
        c.Pen.Style = psDot;
        Line(c, {14, 16}, {30, 2});
        break;
    case 9: // list point
        c.Pen.Color = Blue;
        Circle(c, m, 5);
        Box(c, m.X - 2, m.Y - 2, m.X + 2, m.Y + 2);
        break;
    default:
        break;
    }
}

std::unique_ptr<TBitmap> NewImage(TColor Background) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(CurSize, CurSize);
    b->FillRect({0, 0, CurSize, CurSize}, Background);
    return b;
}

// The arrow points down: its tip is the bottom centre.
std::unique_ptr<TBitmap> ArrowImage() {
    auto b = NewImage(White);
    TCanvas& c = b->Canvas();
    c.Pen = {Black, 1, psSolid, pmCopy};
    c.Brush = {Red, bsSolid};
    const TPoint p[7] = {{12, 0}, {20, 0}, {20, 18}, {28, 18}, {16, 31}, {4, 18}, {12, 18}};
    c.Polygon(p, 7);
    return b;
}

std::map<std::string, std::unique_ptr<TBitmap>> MakeImages() {
    std::map<std::string, std::unique_ptr<TBitmap>> m;
    m["SIPKAV"] = ArrowImage();
    for (size_t k = 1; k < SnapShapeNames.size(); ++k) {
        auto b = NewImage(clFuchsia);
        SnapCross(b->Canvas());
        SnapMark(b->Canvas(), k);
        m[SnapShapeNames[k]] = std::move(b);
    }
    return m;
}
} // namespace

const TBitmap* CursorImage(const std::string& Name) {
    static const auto images = MakeImages();
    auto it = images.find(Name);
    return it == images.end() ? nullptr : it->second.get();
}

// Base

TGdViewPomCur0::TGdViewPomCur0(TGDView* aown)
    : own(aown), bg(std::make_unique<TBitmap>()), work(std::make_unique<TBitmap>()) {}

TGdViewPomCur0::~TGdViewPomCur0() = default;

void TGdViewPomCur0::Put(const TBitmap& B) {
    if (!own->Can)
        return;
    own->Can->BitBlt(PrevRect.Left, PrevRect.Top, r0.Right, r0.Bottom, B, 0, 0, SRCCOPY);
    // While the view paints the window (it draws on Can), the paint itself shows the result.
    if (own->CTR && own->WCan != own->Can)
        own->CTR->Update();
}

// The window image holds what the window shows, overlays included.
void TGdViewPomCur0::Grab(TBitmap& B, const TRect& R) {
    if (own->WinBMP)
        B.Canvas().BitBlt(0, 0, R.Width(), R.Height(), *own->WinBMP, R.Left, R.Top, SRCCOPY);
    PrevRect = R;
}

void TGdViewPomCur0::Place() {
    const TDPoint c = TransformDP(own->WorldToCan, FXY);
    const bool fits = std::isfinite(c.X) && std::isfinite(c.Y) && std::abs(c.X) < 1e9 && std::abs(c.Y) < 1e9;
    const int32_t x = fits ? int32_t(std::nearbyint(c.X)) - pos0.X : -10000;
    const int32_t y = fits ? int32_t(std::nearbyint(c.Y)) - pos0.Y : -10000;
    const TRect r{x, y, x + r0.Right, y + r0.Bottom};
    if (Naznaceno)
        PrevRect = r;
    else
        Grab(*bg, r);
}

void TGdViewPomCur0::Size() {
    const int32_t w = Sprite ? Sprite->Width() : 0, h = Sprite ? Sprite->Height() : 0;
    r0 = {0, 0, w, h};
    PrevRect = r0;
    bg->SetSize(w, h);
    work->SetSize(w, h);
}

void TGdViewPomCur0::PutSprite(TColor Transparent) {
    work->Canvas().BitBlt(0, 0, r0.Right, r0.Bottom, *bg, 0, 0, SRCCOPY);
    if (Sprite)
        work->Canvas().DrawTransparent(0, 0, *Sprite, Transparent);
    Put(*work);
}

void TGdViewPomCur0::SetXY(const TDPoint& P) {
    HideCur();
    FXY = P;
    Place();
    ShowCur();
}

void TGdViewPomCur0::ReCreatePomCur() {
    if (!Naznaceno) {
        Grab(*bg, PrevRect);
        ShowCur();
    }
}

// Snap cursor

TGdViewPomCur::TGdViewPomCur(TGDView* aown) : TGdViewPomCur0(aown) {
    pos0 = SnapHotSpot;
    SetPomCur(2, false);
    Size();
}

void TGdViewPomCur::ShowCur() {
    if (LibTypeCtx().HledTypZakl & HledTypNoPomCur)
        return;
    PutSprite(clFuchsia);
    Naznaceno = true;
}

void TGdViewPomCur::HideCur() {
    if (!Naznaceno)
        return;
    Put(*bg);
    Naznaceno = false;
}

void TGdViewPomCur::SetPomCur(int32_t C_Id, bool aShow) {
    if (C_Id == FC_ID || C_Id < 0 || C_Id > 9)
        return;
    const bool was = Naznaceno;
    if (was)
        HideCur();
    FC_ID = C_Id;
    Sprite = CursorImage(SnapShapeNames[size_t(C_Id)]);
    if (aShow || was)
        ShowCur();
}

// Arrow

TGdViewPomCur1::TGdViewPomCur1(TGDView* aown) : TGdViewPomCur0(aown) {
    JenDynam = false;
    timer.Interval = 333;
    timer.OnTimer = [this] { Blink(); };
}

std::unique_ptr<TGdViewPomCur1> TGdViewPomCur1::CreateJmRes(TGDView* aown, const std::string& jm) {
    auto a = std::make_unique<TGdViewPomCur1>(aown);
    a->Sprite = CursorImage(jm);
    if (a->Sprite)
        a->pos0 = {a->Sprite->Width() / 2, a->Sprite->Height()};
    a->Size();
    return a;
}

void TGdViewPomCur1::SetVisible(bool Value) {
    if (Value) {
        ShowCur();
        timer.Enabled = true;
    } else {
        timer.Enabled = false;
        HideCur();
    }
    FVisible = Value;
}

void TGdViewPomCur1::Blink() {
    if (!FVisible) {
        timer.Enabled = false;
        HideCur();
    } else if (Naznaceno) {
        HideCur();
    } else {
        ShowCur();
    }
}

void TGdViewPomCur1::ShowCur() {
    timer.Enabled = false;
    PutSprite(White);
    timer.Enabled = true;
    Naznaceno = true;
}

void TGdViewPomCur1::HideCur() {
    if (!Naznaceno)
        return;
    Put(*bg);
    Naznaceno = false;
}

void TGdViewPomCur1::Redraw() {
    if (!FVisible)
        return;
    Place();
    ShowCur();
}

} // namespace tarvo
