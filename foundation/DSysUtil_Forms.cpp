/*
 * Saves and restores window positions through an ini file, moves windows back onto the screen, and
 * holds the sizing, text-measuring and number-entry rules that forms share. WriteFormPlacement and
 * ReadFormPlacement are counterparts: they use the same keys, and rectangles are stored both under
 * a key naming the screen size and under a plain one. ArrangeFormsOnScreen corrects open forms and
 * stored rectangles alike when the screen has become smaller. Text is measured through a measurer
 * that must be set beforehand. TNumEditRule checks a number while it is being typed, and its Fixup
 * brings a finished one into range.
 */
#include "foundation/DSysUtil_Forms.h"

#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Numbers.h"
#include "foundation/DSysUtil_Text.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace tarvo {

using platform::Format;
using platform::Screen;
using platform::TMemIniFile;
using platform::TPoint;
using platform::TPosition;
using platform::TRect;
using platform::TWindowPlacement;
using platform::TWindowState;

namespace {

const TCharSet PlacementDelims{',', ' '};

// On a 1920 by 1080 screen the key NormPos becomes "NormPos(1920x1080)", so each screen size keeps
// its own position.
std::string ScreenSuffix() {
    return Format("(%dx%d)", {Screen().Width(), Screen().Height()});
}

// from_chars takes no leading '+', so it is removed first. The whole piece must be a number:
// "12px" and an empty piece fail.
bool ParseListInt(std::string_view s, int32_t& v) {
    if (s.starts_with("+"))
        s.remove_prefix(1);
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && res.ec == std::errc() && res.ptr == s.data() + s.size();
}

// The n-th value of a placement list (1-based), def when missing or not a number.
int32_t ListValue(std::string_view list, int32_t n, int32_t def) {
    int32_t v = 0;
    return ParseListInt(ExtractWordW(n, list, PlacementDelims), v) ? v : def;
}

// Four integers, or false.
bool ParseRect(std::string_view list, TRect& r) {
    // r is written only after all four values have parsed, so after a failure a caller can try
    // another text with the same r.
    int32_t v[4];
    for (int32_t i = 0; i < 4; ++i)
        if (!ParseListInt(ExtractWordW(i + 1, list, PlacementDelims), v[i]))
            return false;
    r = {v[0], v[1], v[2], v[3]};
    return true;
}

std::string RectText(const TRect& r) {
    return Format("%d,%d,%d,%d", {r.Left, r.Top, r.Right, r.Bottom});
}

// The suffixed key first, the plain key when that is missing.
std::string ReadScreenKey(const TMemIniFile& ini, std::string_view section, const std::string& key) {
    std::string v = ini.ReadString(section, key + ScreenSuffix(), "");
    return v.empty() ? ini.ReadString(section, key, "") : v;
}

// The plain key always holds the latest value, which ReadScreenKey uses on a screen size that has
// no key of its own yet.
void WriteScreenKey(TMemIniFile& ini, std::string_view section, const std::string& key,
                    const std::string& value) {
    ini.WriteString(section, key + ScreenSuffix(), value);
    ini.WriteString(section, key, value);
}

// Holds the form's designing state on while its position mode changes.
class TDesigningGuard {
public:
    // Keeps the earlier state, not just false, so a form that was already being designed stays so.
    // Only a reference is held, and the form must outlive the guard.
    explicit TDesigningGuard(TPlacementTarget& f) : FForm(f), FWas(f.Designing()) {
        FForm.SetDesigning(true);
    }
    ~TDesigningGuard() { FForm.SetDesigning(FWas); }
    TDesigningGuard(const TDesigningGuard&) = delete;
    TDesigningGuard& operator=(const TDesigningGuard&) = delete;

private:
    TPlacementTarget& FForm;
    bool FWas;
};

// Takes away from the system's default placement only what is being restored. A poDefault form
// restored in size alone becomes poDefaultPosOnly, so its place is still chosen by default;
// restored in place alone it becomes poDefaultSizeOnly.
void AdjustPosition(TPlacementTarget& form, bool size, bool location) {
    TDesigningGuard guard(form);
    TPosition p = form.Position();
    if (size && location)
        form.SetPosition(TPosition::poDesigned);
    else if (size && p == TPosition::poDefault)
        form.SetPosition(TPosition::poDefaultPosOnly);
    else if (location && p == TPosition::poDefault)
        form.SetPosition(TPosition::poDefaultSizeOnly);
    else if (location && p != TPosition::poDesigned && p != TPosition::poDefaultSizeOnly)
        form.SetPosition(TPosition::poDesigned);
}

// pl arrives with the form's current placement, and missing keys leave those values in place.
// Nothing reaches the form until the tests at the end have passed.
void ReadSizeAndLocation(TPlacementTarget& form, const TMemIniFile& ini, std::string_view section,
                         TWindowPlacement& pl, bool size, bool location) {
    pl.flags = static_cast<uint32_t>(ini.ReadInteger(section, "Flags", static_cast<int32_t>(pl.flags)));
    pl.showCmd = static_cast<uint32_t>(ini.ReadInteger(section, "ShowCmd", static_cast<int32_t>(pl.showCmd)));
    bool found = false;

    std::string minMax = ReadScreenKey(ini, section, "MinMaxPos");
    if (!minMax.empty()) {
        found = true;
        if (location)
            pl.ptMinPosition = {ListValue(minMax, 1, 0), ListValue(minMax, 2, 0)};
        if (size)
            pl.ptMaxPosition = {ListValue(minMax, 3, 0), ListValue(minMax, 4, 0)};
    }

    const TRect b = form.BoundsRect();
    std::string norm = ReadScreenKey(ini, section, "NormPos");
    // One of the two position keys is enough to count as stored. With neither, the form is left as
    // it is.
    found = found || !norm.empty();
    TRect& r = pl.rcNormalPosition;
    r.Left = location ? ListValue(norm, 1, b.Left) : b.Left;
    r.Top = location ? ListValue(norm, 2, b.Top) : b.Top;
    if (size) {
        // Carries over the stored width, not the stored right edge. With NormPos "100,50,500,350",
        // size only and a form at left 0, Right is 500 + 0 - 100 = 400, the stored width. When the
        // location is restored too, Left is 100 and Right stays 500.
        r.Right = ListValue(norm, 3, b.Right) + r.Left - ListValue(norm, 1, b.Left);
        r.Bottom = ListValue(norm, 4, b.Bottom) + r.Top - ListValue(norm, 2, b.Top);
    } else {
        r.Right = r.Left + b.Width();
        r.Bottom = r.Top + b.Height();
    }

    const int32_t ppi = Screen().PixelsPerInch();
    // Pixel positions from another screen density would not fit, so they are ignored; a missing
    // PixelsPerInch counts as the current one. A rectangle without a positive width is refused as
    // well.
    if (!found || ini.ReadInteger(section, "PixelsPerInch", ppi) != ppi || r.Right <= r.Left)
        return;
    if (!form.Designing())
        AdjustPosition(form, size, location);
    form.SetPlacement(pl);
}

// The state used when no usable ShowCmd is stored. Maximised are an MDI frame that is the main
// form, or runs without one, and an ordinary form still at poDefault.
TWindowState DefaultState(const TPlacementTarget& form) {
    bool mainOrNone = form.IsMainForm() || !form.HasMainForm();
    bool normalStyle = !form.IsMDIChild() && !form.IsMDIFrame();
    if ((mainOrNone && form.IsMDIFrame()) || (normalStyle && form.Position() == TPosition::poDefault))
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

// False when the application was minimised instead and nothing more is to be done.
bool RestoreState(TPlacementTarget& form, const TMemIniFile& ini, std::string_view section) {
    TWindowState state = DefaultState(form);
    // The cases are Windows show commands, as WriteFormPlacement stores them. A missing key reads
    // as 0 and, like any other number, keeps the default state.
    switch (ini.ReadInteger(section, "ShowCmd", 0)) {
    case 1:
    case 5:
    case 9:
        state = TWindowState::wsNormal;
        break;
    case 2:
    case 6:
    case 7:
        state = TWindowState::wsMinimized;
        break;
    case 3:
        state = TWindowState::wsMaximized;
        break;
    default:
        break;
    }
    // For the main form the whole application is minimised instead. The form itself is set to
    // normal first, so that it has a normal window to return to.
    if (state == TWindowState::wsMinimized && (form.IsMainForm() || !form.HasMainForm())) {
        form.SetWindowState(TWindowState::wsNormal, true);
        form.MinimizeApplication();
        return false;
    }
    form.SetWindowState(state, !(form.IsMDIChild() || form.IsMDIFrame()));
    return true;
}

// Squared distance from p to the rectangle (0 inside).
int64_t Distance2(const TRect& r, TPoint p) {
    // Right and Bottom lie just outside the rectangle, hence the + 1: for a monitor from 0 to
    // 1920, x = 1919 gives 0 and x = 1920 gives 1. The 64-bit type keeps the squares from
    // overflowing.
    int64_t dx = p.X < r.Left ? r.Left - p.X : (p.X >= r.Right ? p.X - r.Right + 1 : 0);
    int64_t dy = p.Y < r.Top ? r.Top - p.Y : (p.Y >= r.Bottom ? p.Y - r.Bottom + 1 : 0);
    return dx * dx + dy * dy;
}

// Leaves a gap of 2 pixels at the edge it corrects. Between 0 and 1000 with size 300, -5 becomes 2
// and 900 becomes 698, while 500 stays.
int32_t KeepInside(int32_t v, int32_t size, int32_t low, int32_t high) {
    if (v < low)
        return low + 2;
    if (v + size > high)
        return high - size - 2;
    return v;
}

} // namespace

// The values go only into the ini object; saving it with UpdateFile is left to the caller.
void WriteFormPlacement(TPlacementTarget& form, TMemIniFile& ini, std::string_view section) {
    TWindowPlacement pl = form.GetPlacement();
    // Records the minimised application as the main form's own state, from which RestoreState
    // minimises the application again.
    if (form.IsMainForm() && form.ApplicationMinimized())
        pl.showCmd = platform::SW_SHOWMINIMIZED;
    // The flag tells Windows to use the stored minimised position, which otherwise has no effect
    // when the placement is set.
    if (form.IsMDIChild() && form.WindowState() == TWindowState::wsMinimized)
        pl.flags |= platform::WPF_SETMINPOSITION;
    ini.WriteInteger(section, "Flags", static_cast<int32_t>(pl.flags));
    ini.WriteInteger(section, "ShowCmd", static_cast<int32_t>(pl.showCmd));
    ini.WriteInteger(section, "PixelsPerInch", Screen().PixelsPerInch());
    WriteScreenKey(ini, section, "MinMaxPos",
                   Format("%d,%d,%d,%d",
                          {pl.ptMinPosition.X, pl.ptMinPosition.Y, pl.ptMaxPosition.X, pl.ptMaxPosition.Y}));
    WriteScreenKey(ini, section, "NormPos", RectText(pl.rcNormalPosition));
}

void ReadFormPlacement(TPlacementTarget& form, const TMemIniFile& ini, std::string_view section,
                       TPlacementOptions options) {
    // With the active control as the only option there is nothing to place, and not even a repaint
    // is made.
    if (options == TPlacementOptions{fpActiveControl})
        return;
    TWindowPlacement pl = form.GetPlacement();
    // This is only a starting value: a ShowCmd found in the ini file replaces it in
    // ReadSizeAndLocation.
    if (!form.Visible())
        pl.showCmd = platform::SW_HIDE;
    const bool size = options.Contains(fpSize), location = options.Contains(fpLocation);
    // Runs before RestoreState, and the order counts: AdjustPosition can take the form off
    // poDefault, and DefaultState would maximise an ordinary form still in that mode.
    if (size || location)
        ReadSizeAndLocation(form, ini, section, pl, size, location);
    if (options.Contains(fpState) && !RestoreState(form, ini, section))
        return;
    form.Repaint();
}

namespace {

void ArrangeForms(int32_t w, int32_t h) {
    auto fix = [](int32_t& pos, int32_t extent, int32_t screen) {
        // A form with less than 5 pixels left on the screen goes to 0. With a width of 400, -396
        // is moved and -395 stays. One that starts beyond the far edge is shifted back by a
        // screen: 2000 on a width of 1920 becomes 80.
        if (pos < screen && pos - 5 < -extent)
            pos = 0;
        else if (pos >= screen)
            pos -= screen;
    };
    Screen().ForEachForm([&](TPlacementTarget& form) {
        const TRect b = form.BoundsRect();
        int32_t left = b.Left, top = b.Top;
        fix(left, b.Width(), w);
        fix(top, b.Height(), h);
        // Only forms that really moved are touched, and their size is kept.
        if (left != b.Left || top != b.Top)
            form.SetBounds({left, top, left + b.Width(), top + b.Height()});
    });
}

// True when any section was repaired.
bool RepairStoredPositions(TMemIniFile& ini, int32_t w, int32_t h) {
    bool changed = false;
    for (const std::string& section : ini.ReadSections()) {
        TRect r;
        // Prefers the rectangle of the current screen size, then the plain one. Sections without
        // four whole numbers are skipped, which also passes over those that do not describe a
        // form.
        if (!ParseRect(ini.ReadString(section, "NormPos" + ScreenSuffix(), ""), r) &&
            !ParseRect(ini.ReadString(section, "NormPos", ""), r))
            continue;
        bool moved = false;
        // Both edges move together, so the size is kept: on a 1920 wide screen "2000,100,2400,400"
        // becomes "80,100,480,400". Only positions past the right or bottom edge are changed here.
        if (r.Left >= w)
            r.Left -= w, r.Right -= w, moved = true;
        if (r.Top >= h)
            r.Top -= h, r.Bottom -= h, moved = true;
        if (moved)
            WriteScreenKey(ini, section, "NormPos", RectText(r));
        changed = changed || moved;
    }
    return changed;
}

} // namespace

// Repairs the caller's ini object in memory; the caller saves it. The version without arguments
// opens the settings file itself.
void ArrangeFormsOnScreen(TMemIniFile& ini) {
    ArrangeForms(Screen().Width(), Screen().Height());
    RepairStoredPositions(ini, Screen().Width(), Screen().Height());
}

void ArrangeFormsOnScreen() {
    ArrangeForms(Screen().Width(), Screen().Height());
    const std::string name = IniFileName();
    // Without an existing settings file there are no stored positions to repair; the open forms
    // have been arranged by then.
    if (name.empty() || !platform::FileExists(name))
        return;
    TMemIniFile ini(name);
    // The file is rewritten only when a section changed.
    if (RepairStoredPositions(ini, Screen().Width(), Screen().Height()))
        ini.UpdateFile();
}

// Picks the monitor nearest to p, or the first of several equally near. Distance is measured to
// the full bounds, so a point on the task bar still finds its monitor, but the form is kept inside
// the work area. Without monitors the desktop rectangle serves.
void PlaceFormOnMonitor(TPlacementTarget& form, TPoint p) {
    TRect area = Screen().DesktopRect();
    int64_t best = INT64_MAX;
    for (const platform::TMonitor& m : Screen().Monitors()) {
        int64_t d = Distance2(m.Bounds, p);
        if (d < best)
            best = d, area = m.WorkArea;
    }
    const TRect b = form.BoundsRect();
    int32_t x = KeepInside(p.X, b.Width(), area.Left, area.Right);
    int32_t y = KeepInside(p.Y, b.Height(), area.Top, area.Bottom);
    form.SetBounds({x, y, x + b.Width(), y + b.Height()});
}

void SendToAllForms(uint16_t msg, int64_t wParam, std::any lParam) {
    platform::MessageBus().SendToAllForms(msg, wParam, std::move(lParam));
}

void PostToAllForms(uint16_t msg, int64_t wParam, std::any lParam) {
    platform::MessageBus().PostToAllForms(msg, wParam, std::move(lParam));
}

TRect FitSizeInRect(int32_t width, int32_t height, int32_t boxWidth, int32_t boxHeight, bool stretch,
                    bool proportional, bool center) {
    // Sizes are given for 96 pixels per inch: at 144, a width of 100 counts as 150. The box is not
    // scaled.
    const double scale = Screen().PixelsPerInch() / 96.0;
    double w = width * scale, h = height * scale;
    const double bw = boxWidth, bh = boxHeight;
    // Without stretch, a proportional picture is only ever made smaller; with it, a small one is
    // enlarged too.
    if (stretch || (proportional && (w > bw || h > bh))) {
        // The test for positive sizes guards the division. A proportional picture with a zero side
        // keeps its scaled size.
        if (proportional && w > 0 && h > 0) {
            const double a = w / h;
            // Fits the longer side first, then corrects if the other side is still too big. At 96
            // per inch, 100 by 200 in a box of 30 by 100 gives 50 by 100 and then 30 by 60.
            if (w <= h) {
                h = bh, w = bh * a;
                if (w > bw)
                    w = bw, h = bw / a;
            } else {
                w = bw, h = bw / a;
                if (h > bh)
                    h = bh, w = bh * a;
            }
        } else if (!proportional) {
            w = bw, h = bh;
        }
    }
    TRect r{0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h)};
    if (center) {
        // The offsets turn negative for a picture larger than the box, which then sticks out
        // equally on both sides: 300 in a box of 100 starts at -100.
        const int32_t dx = (boxWidth - r.Right) / 2, dy = (boxHeight - r.Bottom) / 2;
        r = {dx, dy, dx + r.Right, dy + r.Bottom};
    }
    return r;
}

void WindowTextOut(TPlacementTarget& form, std::string_view text, int32_t x, int32_t y, double angle,
                   int32_t height, platform::TColor color, std::string_view faceName, bool italic,
                   bool underline) {
    platform::TWindowText t;
    t.Text = std::string(text);
    t.X = x, t.Y = y, t.Angle = angle, t.Height = height, t.Color = color;
    t.FaceName = std::string(faceName);
    // The weight is always bold; callers can choose only italic and underline.
    t.Bold = true, t.Italic = italic, t.Underline = underline;
    form.DrawWindowText(t);
}

TTextMeasurer* TextMeasurer() {
    return FormsCtx().Measurer;
}
// Only the pointer is stored, so the measurer must stay alive until another one or null is set.
// With null, MeasureTextFont returns -1.
void SetTextMeasurer(TTextMeasurer* measurer) {
    FormsCtx().Measurer = measurer;
}

// Returns the width the text needs in pixels, or -1 without a measurer or for a text of no width.
// The point size is rounded to a whole number, and the measurer is left with this font selected.
int32_t MeasureTextFont(std::string_view text, std::string_view faceName, bool bold, int32_t maxWidth,
                        int32_t maxHeight, bool wrap, double points) {
    TTextMeasurer* m = TextMeasurer();
    if (!m)
        return -1;
    m->SetFont(faceName, static_cast<int32_t>(std::lround(points)), bold);
    int32_t w = m->TextWidth(text);
    const int32_t line = m->LineHeight();
    // Wrapping is considered only when the line is too wide and the height has room for two lines.
    // Otherwise the single-line width is returned, even when it exceeds maxWidth.
    if (wrap && w > maxWidth && line < maxHeight && maxHeight >= 2 * line) {
        // Halving search for the narrowest width whose wrapped text still fits the height; the
        // single line always fits.
        int32_t low = maxWidth > 10 ? maxWidth - 10 : maxWidth;
        int32_t high = w;
        // When the text already fits at the lower bound, no search is needed: a maxWidth of 100
        // starts at 90 and returns 93.
        if (m->WrappedHeight(text, low) <= maxHeight) {
            high = low;
        } else {
            // Throughout the loop the text is too high at low and fits at high. It stops when they
            // are less than 8 pixels apart, so high is a width that fits, though perhaps not the
            // very smallest.
            while (high - low >= 8) {
                int32_t mid = low + (high - low) / 2;
                if (m->WrappedHeight(text, mid) > maxHeight)
                    low = mid;
                else
                    high = mid;
            }
        }
        w = high + 3;
    }
    return w > 0 ? w : -1;
}

// Needs a measurer set beforehand; without one DigitWidth keeps its earlier value. Half the width
// of two digits is taken, rounded down.
void InitDigitWidth() {
    int32_t w = MeasureTextFont("09", "Arial", false, 0, 0, false, 10);
    if (w > 0)
        FormsCtx().DigitWidth = w / 2;
}

namespace {

// The number part of a typed text: sign, digits and one separator, or false.
struct TNumText {
    bool Negative = false;
    std::string Digits; // with '.' for the separator
    size_t Decimals = 0;
    bool HasSeparator = false;
};

// Accepts unfinished input too, so an empty text or a lone "-" succeeds with empty Digits. "-12,5"
// gives Negative, Digits "12.5" and Decimals 1. After false, t may be partly filled.
bool ParseNumText(std::string_view s, const TNumEditRule& rule, TNumText& t) {
    size_t i = 0;
    if (i < s.size() && s[i] == '-') {
        // Where the range has no negative numbers, the minus is refused as soon as it is typed.
        if (rule.HasRange() && rule.Min >= 0)
            return false;
        t.Negative = true;
        ++i;
    }
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            t.Digits += c;
            // Adds 1 for each digit after the separator and 0 before it.
            t.Decimals += t.HasSeparator;
        } else if ((c == '.' || c == ',') && rule.IsFloat && rule.Decimals > 0 && !t.HasSeparator) {
            t.HasSeparator = true;
            t.Digits += '.';
        } else {
            return false;
        }
    }
    return t.Decimals <= static_cast<size_t>(std::max(rule.Decimals, 0));
}

} // namespace

// Invalid means that more typing cannot help, Intermediate that the text may still become a valid
// number. The order of the tests keeps these two apart.
TEditCheck TNumEditRule::Check(std::string_view text) const {
    // Counts characters, not bytes, and includes the sign and separator.
    if (MaxLength > 0 && platform::Utf8Length(text) > static_cast<size_t>(MaxLength))
        return TEditCheck::Invalid;
    TNumText t;
    if (!ParseNumText(text, *this, t))
        return TEditCheck::Invalid;
    // "", "-" and "," are beginnings of a number, not errors.
    if (t.Digits.empty() || t.Digits == ".")
        return TEditCheck::Intermediate;
    double v = 0;
    int32_t code = 0;
    ValFloatComma(t.Digits, v, code);
    if (code != 0)
        return TEditCheck::Intermediate;
    v = t.Negative ? -v : v;
    // An integer beyond 32 bits is refused at once, whatever the range.
    if (!IsFloat && (v < INT32_MIN || v > INT32_MAX))
        return TEditCheck::Invalid;
    // Being out of range is only Intermediate, since a number passes through such values while
    // typed: with 10 to 50, "1" must be allowed on the way to "15". Fixup corrects what remains.
    if (HasRange() && (v < Min || v > Max))
        return TEditCheck::Intermediate;
    return TEditCheck::Acceptable;
}

// Text that is no number, or a rule without a range, comes back unchanged.
std::string TNumEditRule::Fixup(std::string_view text) const {
    TNumText t;
    if (!HasRange() || !ParseNumText(text, *this, t) || t.Digits.empty() || t.Digits == ".")
        return std::string(text);
    double v = 0;
    int32_t code = 0;
    ValFloatComma(t.Digits, v, code);
    // The sign is applied before clamping. std::clamp requires that Min is not above Max.
    v = std::clamp(t.Negative ? -v : v, Min, Max);
    // With a range of 10 to 50, "60" becomes "50" and "1" becomes "10".
    if (!IsFloat)
        return Format("%d", {static_cast<int64_t>(std::lround(v))});
    std::string r = platform::FloatToFixed(v, Decimals);
    // Keeps the decimal comma of a user who typed one.
    return text.find(',') != std::string_view::npos ? ReplaceCharA(r, '.', ',') : r;
}

// Zero decimals and IsFloat false make ParseNumText refuse any separator. Every 32-bit integer is
// exact as a double, so the limits lose nothing.
TNumEditRule IntEditRule(int32_t maxLength, int32_t min, int32_t max) {
    return {maxLength, 0, static_cast<double>(min), static_cast<double>(max), false};
}

// With decimals 0 a separator is refused here as well, although the rule is for floating-point
// numbers.
TNumEditRule FloatEditRule(int32_t maxLength, int32_t decimals, double min, double max) {
    return {maxLength, decimals, min, max, true};
}

} // namespace tarvo
