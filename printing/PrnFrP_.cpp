/*
 * Turns mouse and editor input on the page panel into changes of the print object Own, whose
 * PagesList and TextsList hold the windows and text fields. Hover leaves the item under the
 * pointer in Own.actPg and MoveCursor; MouseDown reads them and may start a drag, MouseMove shifts
 * the item and MouseUp ends it. ChooseWindow and ChooseText set the active items actLogPg and
 * actTextPg, bare pointers into those lists, which the delete methods clear before erasing.
 * SetMFIsFill(false) marks a window whose picture has to be rendered again.
 */
#include "printing/PrnFrP_.h"
#include "printing/PrnWiz_.h"

#include "display/DGBroker_View.h" // TGDView::VFlag
#include "display/GdsPm.h"
#include "foundation/DIniFile.h"         // StrToInt
#include "foundation/DMath.h"            // RoundToPow10
#include "foundation/JxDevInf.h"         // TDeviceParam1
#include "foundation/DSysUtil_Numbers.h" // ReadFloatComma
#include "platform/DeviceCaps.h"         // PixelsToMm
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace tarvo {

namespace {


// The product is taken in 64 bits, since two large 32-bit sides would overflow; the sign of a
// reversed rectangle is dropped.
int64_t Area(const platform::TRect& r) {
    return std::llabs(int64_t(r.Width()) * r.Height());
}

} // namespace

TPaperLayout PaperLayout(const TDeviceParam1& pa, int32_t w, int32_t h) {
    TPaperLayout l;
    if (pa.FWIDTH <= 0 || pa.FHEIGHT <= 0 || pa.XPixelsPerInchNom <= 0 || pa.YPixelsPerInchNom <= 0)
        return l;
    const double xi = pa.XPixelsPerInchNom, yi = pa.YPixelsPerInchNom;
    // Pixels per inch at which the whole sheet fits both ways; 0 when the panel is smaller than
    // the margin.
    const auto fit = [&](int32_t margin) {
        return std::max(0.0, std::min((w - margin) / (pa.FWIDTH / xi), (h - margin) / (pa.FHEIGHT / yi)));
    };
    const double k = fit(2);
    const auto sw = int32_t(k * pa.FWIDTH / xi), sh = int32_t(pa.FHEIGHT * k / yi);
    l.Sheet = {(w - sw) / 2, (h - sh) / 2, (w - sw) / 2 + sw, (h - sh) / 2 + sh};
    // The area's scale leaves one pixel more than the sheet's. A sheet of 800 x 1000 dots at 100
    // an inch on a panel of 162 x 202 gets k = 20 and Sheet {1, 1, 161, 201}, but K = 159 / 8 =
    // 19.875; an OLeft of 40 then gives 7 + 1 = 8.
    l.K = fit(3);
    const int32_t left = int32_t(l.K * pa.OLeft / xi) + l.Sheet.Left;
    const int32_t top = int32_t(l.K * pa.OTop / yi) + l.Sheet.Top;
    l.Area = {left, top, left + int32_t(l.K * pa.PageWidth / xi), top + int32_t(pa.PageHeight * l.K / yi)};
    return l;
}

// The edges are rounded, not the size, so a moving item may change by a pixel: at a = 1 a width of
// 10.4 covers 0 to 10 at offset 0, but 0 to 11 at offset 0.3.
platform::TRect PanelRect(const TPrnPg_& item, double a) {
    const auto RoundEven = [](double x) { return int32_t(std::nearbyint(x)); };
    return {RoundEven(item.XOfset * a), RoundEven(item.YOfset * a),
            RoundEven((item.XOfset + item.XWidth) * a), RoundEven((item.YOfset + item.YHeight) * a)};
}

bool PanelContains(const platform::TRect& r, platform::TPoint p) {
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

double TPrnPapEdit::PixelsPerMm() const {
    return ScreenPPI * Own.PanPapScale / 25.4;
}

// ---- The pointer

bool TPrnPapEdit::Hover(platform::TPoint p) {
    const double a = PixelsPerMm();
    // The smallest item wins so that one lying over a larger one can still be picked. An index
    // equal to the list's size means that nothing was hit, both in best and in Own.actPg.
    const auto smallest = [&](const auto& list, size_t first, bool laterWins) {
        size_t best = list.size();
        int64_t bestArea = 0;
        for (size_t i = first; i < list.size(); ++i) {
            const platform::TRect r = PanelRect(*list[i], a);
            if (!PanelContains(r, p))
                continue;
            const int64_t s = Area(r);
            if (best == list.size() || s < bestArea || (laterWins && s == bestArea)) {
                best = i;
                bestArea = s;
            }
        }
        Own.actPg = int32_t(best);
        MoveCursor = best < list.size();
    };
    // Without a layout nothing can be measured, so the last answer stands.
    if (a <= 0)
        return MoveCursor;
    // The search starts at 1 because page 0 is the paper itself and would be hit nearly
    // everywhere.
    if (Own.ActPgNum() != 0)
        smallest(Own.PagesList, 1, true);
    else if (!Own.TextsList.empty())
        smallest(Own.TextsList, 0, false);
    return MoveCursor;
}

bool TPrnPapEdit::MouseDown(platform::TPoint p) {
    const auto pg = size_t(std::max(Own.actPg, 0));
    if (!MoveCursor) {
        // With no item hovered, a press can still choose a text field but starts no drag; in the
        // windows' layer it does nothing.
        if (Own.ActPgNum() != 0)
            return false;
        const double a = PixelsPerMm();
        // Here the first field in list order that holds the point is taken, not the smallest as in
        // Hover.
        size_t i = 0;
        while (i < Own.TextsList.size() && !(a > 0 && PanelContains(PanelRect(*Own.TextsList[i], a), p)))
            ++i;
        Own.actPg = int32_t(i);
        if (i < Own.TextsList.size())
            ChooseText(int32_t(i) + 1);
        return false;
    }
    if (Own.ActPgNum() != 0) {
        // actPg dates from the last Hover, and the list may have become shorter since.
        if (pg >= Own.PagesList.size())
            return false;
        Own.actLogPg = Own.PagesList[pg].get();
        Own.Dragging = !Own.actLogPg->IsMapl();
        ChooseWindow(int32_t(pg));
    } else {
        if (pg >= Own.TextsList.size())
            return false;
        Own.Dragging = true;
        Own.actTextPg = Own.TextsList[pg].get();
        ChooseText(int32_t(pg) + 1);
    }
    // Mpos follows the pointer from step to step, while Mpos0 keeps the start for MouseUp to
    // compare with.
    Own.Mpos = Own.Mpos0 = p;
    return Own.Dragging;
}

TPrnPg_* TPrnPapEdit::DragItem() const {
    if (Own.ActPgNum() != 0)
        return Own.actLogPg;
    return Own.actTextPg;
}

// Needs an item to drag: the pointer from DragItem is used unchecked, so MouseMove tests it first.
platform::TRect TPrnPapEdit::DragRect() const {
    return PanelRect(*DragItem(), PixelsPerMm());
}

std::optional<TDragStep> TPrnPapEdit::MouseMove(platform::TPoint p) {
    TPrnPg_* item = Own.Dragging ? DragItem() : nullptr;
    const double a = PixelsPerMm();
    if (!item || a <= 0)
        return std::nullopt;
    TDragStep step;
    step.TextField = Own.ActPgNum() == 0;
    step.Solid = item->IsFrame();
    step.Before = DragRect();
    // The offsets stay in unrounded millimetres, so many small steps add up without drift: at 2
    // pixels a millimetre a move of 5 pixels adds 2.5. Nothing holds the item inside the paper.
    // Before must be measured ahead of this and After behind it.
    item->XOfset += (p.X - Own.Mpos.X) / a;
    item->YOfset += (p.Y - Own.Mpos.Y) / a;
    step.After = DragRect();
    Own.Mpos = p;
    return step;
}

bool TPrnPapEdit::MouseUp() {
    if (!Own.Dragging)
        return false;
    Own.Dragging = false;
    // A click, or a drag that returns to its starting pixel, leaves the window's picture valid.
    // Text fields are not marked at all.
    if (Own.ActPgNum() > 0 && Own.actLogPg && !(Own.Mpos == Own.Mpos0)) {
        Own.actLogPg->SetMFIsFill(false);
        Own.TestIsmapl();
    }
    return true;
}

// ---- Windows

void TPrnPapEdit::ChooseWindow(int32_t v) {
    const auto n = int32_t(Own.PagesList.size());
    // std::clamp below needs an upper bound that is not under the lower one, which an empty list
    // would break.
    if (n == 0)
        return;
    seVyrezMax = n - 1;
    // Has to be read before SetActPgNum changes the layer.
    const bool wasText = Own.ActPgNum() == 0;
    seVyrez = std::clamp(v, 0, n - 1);
    Own.SetActPgNum(seVyrez);
    // Set before NastavEditory, which works on the active window.
    Own.actLogPg = Own.PagesList[size_t(seVyrez)].get();
    NastavEditory();
    const bool window = seVyrez >= 1;
    EditorPage = window ? 1 : 0;
    DelWindowEnabled = window;
    Own.NastavOkno = window;
    // The caption names the layer that ToggleTextGraphics would switch to.
    TxGrCaption = window ? "&Texty >" : "&Grafika >";
    if (!window)
        MainPomPort().Set_Cursor(Own.OldCur);
    // The item under the pointer was one of the other layer's: none until the pointer moves.
    if (wasText == window) {
        // wasText equal to window means that the layer changed: from text to a window both are
        // true, from a window to text both are false. The list's size stands for no item, as in
        // Hover.
        MoveCursor = false;
        Own.actPg = window ? n : int32_t(Own.TextsList.size());
    }
}

void TPrnPapEdit::AddWindow() {
    if (!Own.CreateNewPage())
        return;
    // Relies on CreateNewPage having put the new window at the end of the list.
    ChooseWindow(int32_t(Own.PagesList.size()) - 1);
}

void TPrnPapEdit::DeleteWindow() {
    const int32_t i = seVyrez;
    if (i < 1 || size_t(i) >= Own.PagesList.size())
        return;
    // Cleared first, because erasing destroys the window and ChooseWindow calls the print object
    // before it sets the pointer anew.
    Own.actLogPg = nullptr;
    Own.PagesList.erase(Own.PagesList.begin() + i);
    // With windows 0 to 3, deleting 2 makes the former 3 active as number 2, and deleting 3 goes
    // back to 2. Deleting the only window 1 ends on 0, the text layer.
    ChooseWindow(std::min(i, int32_t(Own.PagesList.size()) - 1));
}

void TPrnPapEdit::ToggleTextGraphics() {
    // With no window besides the paper page the 1 is clamped to 0, so the text layer stays.
    ChooseWindow(Own.ActPgNum() == 0 ? 1 : 0);
}

void TPrnPapEdit::ClearAllPage() {
    Own.ClearTextPages();
    seText = seTextMax = 0;
    TextEnabled = false;
    Own.actLogPg = nullptr;
    while (Own.PagesList.size() > 1)
        Own.PagesList.pop_back();
    ChooseWindow(0);
}

// Hides the frame first, so that it stays hidden for the paper page or without an active window.
// Otherwise the frame takes the window's transform and CalculateR1 runs before it is shown again.
void TPrnPapEdit::NastavEditory() {
    TLogPg* w = Own.actLogPg;
    if (Own.PrnWin)
        Own.PrnWin->HideEl();
    if (!w || w->idx == 0)
        return;
    if (Own.PrnWin) {
        Own.PrnWin->SetPageTransf(w->SubView);
        Own.CalculateR1();
        Own.PrnWin->ShowEl();
    }
    if (TGDView* v = Own.SourceView())
        v->VFlag = w->VFlags;
}

TWindowEditors TPrnPapEdit::WindowEditors() const {
    TWindowEditors e;
    const TLogPg* w = Own.actLogPg;
    if (!w)
        return e;
    e.Zahlavi = w->IsHeading();
    e.Zapati = w->IsFooting();
    e.Prizpusobit = w->IsAllPage();
    e.Ramecek = w->IsFrame();
    e.Transp = w->IsTransp();
    // Offsets are stored from the printable area's corner but shown from the paper's edge: with a
    // margin of 5, a stored 10 shows as 15.
    e.OdsazL = w->XOfset + Own.MinPgLeft;
    e.OdsazH = w->YOfset + Own.MinPgTop;
    e.Sirka = w->XWidth;
    e.Vyska = w->YHeight;
    e.Rota = w->VRotation / RadZGonu;
    // VScale is the reciprocal of the number shown, 0.001 giving 1000; an unset scale shows 0
    // instead of dividing by zero.
    e.Meritko = w->VScale > 0 ? int64_t(std::nearbyint(1 / w->VScale)) : 0;
    return e;
}

TWindowEnables TPrnPapEdit::PovolEditoryOkna(bool e) const {
    const TLogPg* w = Own.actLogPg;
    if (!w)
        return {};
    // The last flag does not depend on e: rotation, scale and switches are closed for a map sheet
    // and for its frame window alone.
    return {e, e && !w->IsFixSize(), !w->IsRam() && !w->IsMapl()};
}

void TPrnPapEdit::Prizpusobit(bool checked) {
    TLogPg* w = Own.actLogPg;
    if (Update || !w)
        return;
    w->SetIsAllPage0(!checked);
    w->SetIsAllPage(checked && !w->IsMapl());
    // RenderHeadFoot may be unset, and calling an empty std::function throws.
    if (w->IsAllPage() && RenderHeadFoot) {
        if (w->IsHeading())
            RenderHeadFoot(1);
        if (w->IsFooting())
            RenderHeadFoot(2);
    }
    w->SetMFIsFill(false);
    NastavEditory();
}

void TPrnPapEdit::SetHeadFoot(bool footing, bool checked) {
    TLogPg* w = Own.actLogPg;
    if (Update || !w)
        return;
    footing ? w->SetIsFooting(checked) : w->SetIsHeading(checked);
    if (Own.ActPgNum() == 0) { // the paper page: the map's height under its heading and footing
        // The height is taken afresh from the device page, 6600 pixels at 600 an inch being 279.4
        // mm, before AvailH is asked for what remains.
        w->YHeight = platform::PixelsToMm(Own.FOutPa.PageHeight, Own.FOutPa.YPixelsPerInchNom);
        Own.AvailHeight = w->AvailH();
    }
    Own.PrnWinRepaint();
    w->SetMFIsFill(false);
}

void TPrnPapEdit::SetWindowFrame(bool checked, bool fitChecked) {
    if (Update || !Own.actLogPg)
        return;
    Own.actLogPg->SetIsFrame(checked);
    // Marks the window for rendering and refreshes the map frame too, so neither is repeated here.
    Prizpusobit(fitChecked);
}

void TPrnPapEdit::SetWindowTransp(bool checked) {
    if (!Update && Own.actLogPg)
        Own.actLogPg->SetIsTransp(checked);
}

// With a margin of 5, the text 12 stores 7 and returns 12, while 3 stores 0 and returns 5. On
// nullopt ofset is untouched.
std::optional<double> TPrnPapEdit::Position(double& ofset, double margin, std::string_view text) const {
    std::optional<double> v = ReadFloatComma(text);
    if (!v || Update)
        return std::nullopt;
    *v = std::max(*v, margin);
    ofset = *v - margin;
    return v;
}

std::optional<double> TPrnPapEdit::WindowFieldLeft(TWindowField field, std::string_view text) {
    TLogPg* w = Own.actLogPg;
    if (!w || Update)
        return std::nullopt;
    std::optional<double> v;
    switch (field) {
    case TWindowField::OdsazL:
    case TWindowField::OdsazH:
        v = field == TWindowField::OdsazL ? Position(w->XOfset, Own.MinPgLeft, text)
                                          : Position(w->YOfset, Own.MinPgTop, text);
        if (!v)
            return v;
        // A position returns from here and skips the PrnWinRepaint that a new size needs below.
        w->SetMFIsFill(false);
        Own.TestIsmapl();
        return v;
    case TWindowField::Sirka:
        if (!(v = ReadFloatComma(text)))
            return v;
        w->XWidth = *v;
        // Heading and footing are rendered again for a new width; a new height leaves them.
        if (RenderHeadFoot && w->IsHeading())
            RenderHeadFoot(1);
        if (RenderHeadFoot && w->IsFooting())
            RenderHeadFoot(2);
        break;
    case TWindowField::Vyska:
        if (!(v = ReadFloatComma(text)))
            return v;
        w->YHeight = *v;
        break;
    }
    Own.PrnWinRepaint();
    w->SetMFIsFill(false);
    return v;
}

void TPrnPapEdit::SetRotation(double gon) {
    TLogPg* w = Own.actLogPg;
    if (Update || !w)
        return;
    w->VRotation = gon * RadZGonu;
    Own.PrnWinRepaint();
    w->SetMFIsFill(false);
}

// Reaching or passing a full turn gives 0, not the remainder: 399 + 1 and 395 + 10 both return 0,
// and downwards -395 - 10 does too.
std::optional<double> TPrnPapEdit::RotationKey(double gon, int32_t key, bool modifier) {
    const double s = modifier ? 10 : 1;
    if (key == platform::vk::Up) {
        const double v = gon + s;
        return v >= 400 ? 0 : v;
    }
    if (key == platform::vk::Down) {
        const double v = gon - s;
        return v <= -400 ? 0 : v;
    }
    return std::nullopt;
}

void TPrnPapEdit::SetScaleText(const std::string& text) {
    // Converted before Update is looked at, so bad text raises its error even while the controls
    // are being filled.
    const int64_t m = StrToInt(text);
    if (!Update)
        Own.ZmenaMeritka(int32_t(m));
}

// ---- Text fields

void TPrnPapEdit::ChooseText(int32_t v) {
    const auto n = int32_t(Own.TextsList.size());
    seTextMax = n;
    // Field k lies at index k - 1, and 0 means none. The empty list is handled apart because
    // std::clamp(v, 1, 0) is undefined.
    seText = n == 0 ? 0 : std::clamp(v, 1, n);
    Own.actTextPg = seText ? Own.TextsList[size_t(seText - 1)].get() : nullptr;
    TextEnabled = Own.actTextPg != nullptr;
}

void TPrnPapEdit::AddText() {
    if (Own.CreateNewTxPage())
        ChooseText(int32_t(Own.TextsList.size()));
}

void TPrnPapEdit::DeleteText() {
    const int32_t n = seText;
    if (n < 1 || size_t(n) > Own.TextsList.size())
        return;
    Own.actTextPg = nullptr;
    Own.TextsList.erase(Own.TextsList.begin() + (n - 1));
    // Of three fields, deleting the second makes the former third active under the same number;
    // deleting the third is clamped to 2. When none is left, seText becomes 0 and TextEnabled
    // false.
    ChooseText(n);
}

TTextEditors TPrnPapEdit::TextEditors() const {
    TTextEditors e;
    const TTextPg* t = Own.actTextPg;
    if (!t)
        return e;
    e.Left = t->XOfset + Own.MinPgLeft;
    e.Top = t->YOfset + Own.MinPgTop;
    e.Align = t->IsAlign();
    e.Cell = t->Align;
    e.Frame = t->IsFrame();
    e.Transp = t->IsTransp();
    return e;
}

std::optional<double> TPrnPapEdit::TextFieldLeft(bool top, std::string_view text) {
    TTextPg* t = Own.actTextPg;
    if (!t)
        return std::nullopt;
    return top ? Position(t->YOfset, Own.MinPgTop, text) : Position(t->XOfset, Own.MinPgLeft, text);
}

void TPrnPapEdit::ZarovnejText(platform::TPoint cell) {
    TTextPg* t = Own.actTextPg;
    if (Update || !t)
        return;
    // Cell 1 centres, cell 2 sets against the far edge and other values give 0: a size of 50 in
    // 200 available goes to 75, 150 or 0.
    const auto place = [](int32_t i, double avail, double size) {
        return i == 1 ? (avail - size) * 0.5 : i == 2 ? avail - size : 0.0;
    };
    t->XOfset = place(cell.X, Own.AvailWidth, t->XWidth);
    t->YOfset = place(cell.Y, Own.AvailHeight, t->YHeight);
    t->Align = cell;
}

void TPrnPapEdit::SetTextAlign(bool checked, platform::TPoint cell) {
    if (Update || !Own.actTextPg)
        return;
    Own.actTextPg->SetIsAlign(checked);
    // The field is placed by the cell whether the box was checked or cleared.
    ZarovnejText(cell);
}

void TPrnPapEdit::SetTextFrame(bool checked) {
    if (!Update && Own.actTextPg)
        Own.actTextPg->SetIsFrame(checked);
}

void TPrnPapEdit::SetTextTransp(bool checked) {
    if (!Update && Own.actTextPg)
        Own.actTextPg->SetIsTransp(checked);
}

// ---- Map sheets

bool TPrnPapEdit::VlozMapl(const TMapFrameChoice& c) {
    TLogPg* w = Own.actLogPg;
    if (c.Stav != 1 || !w)
        return false;
    Own.PrnHeight = std::abs(c.Extents.X2);
    Own.PrnWidth = std::abs(c.Extents.Y1);
    Own.PrnFWidth = Own.PrnWidth + Own.MinPgLeft;
    Own.PrnFHeight = Own.PrnHeight + Own.MinPgTop;
    Own.SetAvailSpace();
    // From here on MouseDown does not drag this window and Prizpusobit does not fit it.
    w->SetIsMapl(true);
    // The editors hold one decimal: the window takes its values back from them.
    const auto field = [](double v) { return RoundToPow10(-1, v); };
    w->XWidth = field(c.FSirka);
    w->YHeight = field(c.FVyska);
    // The corner is measured from the paper's edge, the offset from the printable area. With a
    // margin of 5, a corner at 32.34 gives 22.3 + 5 = 27.3, which WindowEditors shows as 32.3.
    w->XOfset = field(c.FLT.X - 2 * Own.MinPgLeft) + Own.MinPgLeft;
    w->YOfset = field(c.FLT.Y - 2 * Own.MinPgTop) + Own.MinPgTop;
    // The scale box selects the frame's scale only among its items; none selected leaves the scale.
    if (std::find(std::begin(ScaleItems), std::end(ScaleItems), c.Scale) != std::end(ScaleItems)) {
        Own.FVScale = c.Scale;
        w->VScale = 1.0 / c.Scale;
    }
    if (Own.PrnWin)
        Own.PrnWin->CentrToXY(c.CentrMapy);
    Own.CalculateR1(); // the map's window there, so that the frame's window copies it there
    Own.oxy = c.CentrMapy;
    w->SetMFIsFill(false);
    w->SetIsLoc(true);
    w->SetIsFixSize(true);
    AddWindow();
    TLogPg* r = Own.actLogPg;
    // AddWindow makes the new window active, but when no page could be created the active one is
    // still w, which must not become its own frame.
    if (r && r != w) {
        r->SetIsRam(true);
        r->SubView = w->SubView;
        r->XWidth = w->XWidth;
        r->YHeight = w->YHeight;
        r->XOfset = w->XOfset;
        r->YOfset = w->YOfset;
        r->VScale = w->VScale;
        r->SetIsLoc(true);
        r->SetIsFixSize(true);
    }
    // AddWindow already ran this, but before the new window had its SubView.
    NastavEditory();
    return true;
}

} // namespace tarvo
