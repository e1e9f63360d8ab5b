// Window placement in the settings file per screen size, the repair of placements off screen, the
// broadcasts to all forms, and small window helpers: keeping a form on its monitor, fitting a
// picture into a box, numeric edit rules, a text over a form's window and measuring texts.
// Forms, screens and text measuring are plain interfaces; the Qt adapters live in foundation/qt.
#pragma once

#include "platform/Screen.h"
#include "platform/Set.h"
#include "platform/Types.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

namespace platform {
class TMemIniFile;
}

class TTextMeasurer;

using platform::TPlacementTarget;

// Placement options; as a set the bits are state 1, size 2, location 4, active control 8.
enum TPlacementOption : uint8_t { fpState, fpSize, fpLocation, fpActiveControl };
using TPlacementOptions = platform::TSet<TPlacementOption>;

// "Flags", "ShowCmd", "PixelsPerInch", and "MinMaxPos" and "NormPos" both with the primary screen's
// "(WxH)" suffix and plain.
void WriteFormPlacement(TPlacementTarget& form, platform::TMemIniFile& ini, std::string_view section);
// Size and location are taken only when written at the current pixels per inch; the state always.
void ReadFormPlacement(TPlacementTarget& form, const platform::TMemIniFile& ini, std::string_view section,
                       TPlacementOptions options);
// Moves every form back onto the primary screen and repairs the stored "NormPos" of every section.
void ArrangeFormsOnScreen(platform::TMemIniFile& ini);
// The same over the settings file (nothing for the file when there is none).
void ArrangeFormsOnScreen();
// Moves the form to p, kept inside the work area of the monitor nearest to p.
void PlaceFormOnMonitor(TPlacementTarget& form, platform::TPoint p);

// Message to every form: the application's first, then the main form's (the bus's rules).
void SendToAllForms(uint16_t msg, int64_t wParam = 0, std::any lParam = {});
void PostToAllForms(uint16_t msg, int64_t wParam = 0, std::any lParam = {});

struct TFormsContext {
    // Set by the shell while its main form is being destroyed: work objects freed meanwhile skip their
    // messages to forms and leave their windows to the shutdown.
    bool MainFormDestroying = false;
    // Typical width of one digit: half the width of "09" in Arial at 10 points (7 until measured).
    int32_t DigitWidth = 7;
    TTextMeasurer* Measurer = nullptr; // bound by SetTextMeasurer, not owned
};
TFormsContext& FormsCtx();

// The rectangle in which a picture is shown in a box; the picture's size is scaled by the screen's
// pixels per inch / 96.
platform::TRect FitSizeInRect(int32_t width, int32_t height, int32_t boxWidth, int32_t boxHeight,
                              bool stretch, bool proportional, bool center);

// Draws text over the form's window with a temporary bold font and a transparent background.
void WindowTextOut(TPlacementTarget& form, std::string_view text, int32_t x, int32_t y, double angle,
                   int32_t height, platform::TColor color, std::string_view faceName, bool italic,
                   bool underline);

// The measuring canvas: a font and the sizes of texts in pixels.
class TTextMeasurer {
public:
    virtual ~TTextMeasurer() = default;
    virtual void SetFont(std::string_view faceName, int32_t points, bool bold) = 0;
    virtual int32_t TextWidth(std::string_view text) = 0;
    virtual int32_t LineHeight() = 0;
    // Height of the text word-wrapped to width.
    virtual int32_t WrappedHeight(std::string_view text, int32_t width) = 0;
};

// The measurer in force (none until the program binds one). Not owned.
TTextMeasurer* TextMeasurer();
void SetTextMeasurer(TTextMeasurer* measurer);

// Width in pixels of text, or with wrap the narrowest width found by halving at which the wrapped
// text fits maxHeight; -1 when not positive or without a measurer.
int32_t MeasureTextFont(std::string_view text, std::string_view faceName, bool bold, int32_t maxWidth,
                        int32_t maxHeight, bool wrap, double points);

void InitDigitWidth();

enum class TEditCheck : uint8_t { Invalid, Intermediate, Acceptable };

// What a numeric edit field accepts: digits with a leading '-' where negative values are allowed;
// for fixed-decimal numbers '.' or ',' and at most Decimals digits after it. When Min or Max is
// not 0 the value must lie in Min..Max.
struct TNumEditRule {
    int32_t MaxLength = 0; // 0: any
    int32_t Decimals = 0;
    double Min = 0, Max = 0;
    bool IsFloat = false;

    bool HasRange() const { return Min != 0 || Max != 0; }
    TEditCheck Check(std::string_view text) const;
    // A number outside the range is moved to its nearest end.
    std::string Fixup(std::string_view text) const;
};

TNumEditRule IntEditRule(int32_t maxLength, int32_t min, int32_t max);
TNumEditRule FloatEditRule(int32_t maxLength, int32_t decimals, double min, double max);

} // namespace tarvo
