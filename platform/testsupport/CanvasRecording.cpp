/*
 * Turns each drawing call into a TCanvasCall appended to Calls. The overrides go through Log,
 * which copies the current drawing state, and then fill in the fields that matter for their
 * operation. The measuring methods log nothing and answer from the fixed character size, so text
 * layout does not depend on installed fonts.
 */
#include "platform/testsupport/CanvasRecording.h"

#include <algorithm>

namespace tarvo::platform {

// The reference points into Calls and holds only until the next call is logged, since the vector
// may then move its elements. Callers fill in the entry at once.
TCanvasCall& TRecordingCanvas::Log(TCanvasOp Op) {
    TCanvasCall& c = Calls.emplace_back();
    c.Op = Op;
    c.Pen = Pen;
    c.Brush = Brush;
    c.FillMode = GetPolyFillMode();
    c.Clip = ClipRect();
    return c;
}

// The entry is logged before the arguments are checked, so a refused batch still shows up in the
// record.
bool TRecordingCanvas::LogBatch(TCanvasOp Op, const TPoint* Points, const int32_t* Counts, int32_t NCounts) {
    TCanvasCall& c = Log(Op);
    // A negative number would make the range below invalid; the entry stays with empty lists.
    if (NCounts < 0)
        return false;
    c.Counts.assign(Counts, Counts + NCounts);
    if (std::any_of(c.Counts.begin(), c.Counts.end(), [](int32_t n) { return n < 0; }))
        return false;
    // The total tells how many points to read: counts of 3 and 2 take five. Negative counts are
    // ruled out above, as the cast would turn them into huge sizes.
    size_t n = 0;
    for (int32_t k : c.Counts)
        n += static_cast<size_t>(k);
    c.Points.assign(Points, Points + n);
    return !Refuse;
}

bool TRecordingCanvas::PolyPolyline(const TPoint* Points, const int32_t* Counts, int32_t NCounts) {
    return LogBatch(TCanvasOp::PolyPolyline, Points, Counts, NCounts);
}

bool TRecordingCanvas::PolyPolygon(const TPoint* Points, const int32_t* Counts, int32_t NCounts) {
    return LogBatch(TCanvasOp::PolyPolygon, Points, Counts, NCounts);
}

void TRecordingCanvas::FillRect(const TRect& R) {
    Log(TCanvasOp::FillRect).Rect = R;
}

void TRecordingCanvas::Arc(const TRect& Box, TPoint Start, TPoint End) {
    TCanvasCall& c = Log(TCanvasOp::Arc);
    c.Rect = Box;
    c.Points = {Start, End};
}

void TRecordingCanvas::SetPixel(int32_t X, int32_t Y) {
    Log(TCanvasOp::SetPixel).Points = {{X, Y}};
}

void TRecordingCanvas::BitBlt(int32_t X, int32_t Y, int32_t W, int32_t H, const TBitmap& Source, int32_t SX,
                              int32_t SY, TCopyMode Rop) {
    TCanvasCall& c = Log(TCanvasOp::BitBlt);
    // The rectangle is stored by its edges, so X 10 and W 5 give a right edge of 15.
    c.Rect = {X, Y, X + W, Y + H};
    // Only the address is kept, so the bitmap must still exist when a test looks into it through
    // the entry.
    c.Source = &Source;
    c.SourcePos = {SX, SY};
    c.Rop = Rop;
}

void TRecordingCanvas::DrawTransparent(int32_t X, int32_t Y, const TBitmap& Source, TColor Transparent) {
    TCanvasCall& c = Log(TCanvasOp::DrawTransparent);
    // The target has no extent here: right equals left and bottom equals top. The size has to be
    // taken from Source.
    c.Rect = {X, Y, X, Y};
    c.Source = &Source;
    c.Transparent = Transparent;
}

void TRecordingCanvas::BitBltBgr(int32_t X, int32_t Y, const TBgrRows& Source, TCopyMode Rop) {
    // Shares the operation with BitBlt, but Source stays null because the rows are no TBitmap.
    TCanvasCall& c = Log(TCanvasOp::BitBlt);
    c.Rect = {X, Y, X + Source.Width, Y + Source.Height};
    c.Rop = Rop;
}

// The mask and its line length are left out of the log; a test sees only where the copy went.
void TRecordingCanvas::MaskBlt(int32_t X, int32_t Y, const TBgrRows& Source, const uint8_t*, ptrdiff_t) {
    TCanvasCall& c = Log(TCanvasOp::MaskBlt);
    c.Rect = {X, Y, X + Source.Width, Y + Source.Height};
}

void TRecordingCanvas::AlphaBlendBgr(int32_t X, int32_t Y, const TBgrRows& Source, uint8_t Alpha) {
    TCanvasCall& c = Log(TCanvasOp::BitBlt);
    c.Rect = {X, Y, X + Source.Width, Y + Source.Height};
    // An opacity of 128 appears as Rop 128, and the entry is counted among the plain copies.
    c.Rop = Alpha;
}

void TRecordingCanvas::TransparentBgr(int32_t X, int32_t Y, const TBgrRows& Source, TColor Transparent) {
    TCanvasCall& c = Log(TCanvasOp::DrawTransparent);
    c.Rect = {X, Y, X + Source.Width, Y + Source.Height};
    c.Transparent = Transparent;
}

bool TRecordingCanvas::TextOut(int32_t X, int32_t Y, std::string_view Text) {
    TCanvasCall& c = Log(TCanvasOp::TextOut);
    c.Rect = {X, Y, X, Y};
    c.Text = std::string(Text);
    c.Font = Font;
    c.TextColor = TextColor;
    // Succeeds even when Refuse is set, which affects the batch calls alone.
    return true;
}

// With the default sizes "kůň", five bytes but three characters, measures 24 by 16.
TPoint TRecordingCanvas::TextExtent(std::string_view Text) {
    // Continuation bytes of UTF-8 do not start a character.
    const auto chars = std::count_if(Text.begin(), Text.end(), [](char ch) { return (ch & 0xC0) != 0x80; });
    return {static_cast<int32_t>(chars) * CharWidth, CharHeight};
}

TTextMetric TRecordingCanvas::GetTextMetrics() {
    // The third value is the remainder and not a quarter computed on its own, so the second and
    // third always add up to the height: 16 gives 12 and 4, 15 gives 11 and 4.
    return {CharHeight, CharHeight * 3 / 4, CharHeight - CharHeight * 3 / 4, CharWidth};
}

void TRecordingCanvas::GdiFlush() {
    Log(TCanvasOp::GdiFlush);
}

// The pointers lead into Calls, so logging another call or Clear makes them invalid.
std::vector<const TCanvasCall*> TRecordingCanvas::Of(TCanvasOp Op) const {
    std::vector<const TCanvasCall*> r;
    for (const TCanvasCall& c : Calls)
        if (c.Op == Op)
            r.push_back(&c);
    return r;
}

size_t TRecordingCanvas::Count(TCanvasOp Op) const {
    return static_cast<size_t>(
        std::count_if(Calls.begin(), Calls.end(), [Op](const TCanvasCall& c) { return c.Op == Op; }));
}

} // namespace tarvo::platform
