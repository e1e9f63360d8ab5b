// Qt adapters of the placement, screen and measuring interfaces, and the numeric edit fields.
#pragma once

#include "foundation/DSysUtil_Forms.h"
#include "platform/Screen.h"

#include <QFont>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

class QButtonGroup;
class QEvent;
class QGroupBox;
class QLineEdit;
class QObject;
class QSpinBox;
class QWidget;

namespace tarvo {

// A window's placement in its section of the program's settings file (nothing without one); the extra
// function reads or writes further keys of the same file.
void ReadWindowPlacement(QWidget& w, std::string_view section, TPlacementOptions options,
                         const std::function<void(const platform::TMemIniFile&)>& extra = {});
void WriteWindowPlacement(QWidget& w, std::string_view section,
                          const std::function<void(platform::TMemIniFile&)>& extra = {});

// The focus back to the main form once the loop has done what waits (a window closing gives it up); nothing
// when the closing window is the main form.
void FocusMainFormLater(const QWidget* closing);
// The program's main form, else its first top-level main window; none without either.
QWidget* MainWindowWidget();
// Moves a dialog 20 pixels right of and below the owner's corner (nowhere without an owner).
void PlaceBelow(QWidget& dialog, const QWidget* owner);

// A widget as a placement target. The position mode, designing flag and a state kept without being
// applied are stored as properties of the widget, so that short-lived adapters share them.
class TQtPlacementTarget : public TPlacementTarget {
public:
    explicit TQtPlacementTarget(QWidget* widget) : FWidget(widget) {}

    // The program's main form (none by default).
    static void SetMainForm(QWidget* form);
    static QWidget* MainForm();

    platform::TWindowPlacement GetPlacement() const override;
    void SetPlacement(const platform::TWindowPlacement& p) override;
    platform::TRect BoundsRect() const override;
    void SetBounds(const platform::TRect& r) override;
    platform::TWindowState WindowState() const override;
    void SetWindowState(platform::TWindowState state, bool apply) override;
    bool Visible() const override;
    platform::TPosition Position() const override;
    void SetPosition(platform::TPosition p) override;
    bool Designing() const override;
    void SetDesigning(bool designing) override;
    bool IsMainForm() const override;
    bool HasMainForm() const override;
    bool IsMDIChild() const override;
    bool IsMDIFrame() const override;
    bool ApplicationMinimized() const override;
    void MinimizeApplication() override;
    void Repaint() override;
    // Qt cannot draw on the window manager's frame: the text is shown over the widget's client
    // area by a transparent child until the next text replaces it (an empty text removes it).
    void DrawWindowText(const platform::TWindowText& text) override;

private:
    QWidget* FWidget;
};

// The screens of the running application; the forms are its top-level windows.
class TQtScreenSet : public platform::TScreenSet {
public:
    int32_t Width() const override;
    int32_t Height() const override;
    int32_t PixelsPerInch() const override;
    std::vector<platform::TMonitor> Monitors() const override;
    platform::TRect DesktopRect() const override;
    void ForEachForm(const std::function<void(TPlacementTarget&)>& fn) const override;
};

class TQtTextMeasurer : public TTextMeasurer {
public:
    void SetFont(std::string_view faceName, int32_t points, bool bold) override;
    int32_t TextWidth(std::string_view text) override;
    int32_t LineHeight() override;
    int32_t WrappedHeight(std::string_view text, int32_t width) override;

private:
    QFont FFont;
};

// Borderless validating edit fields (owned by parent); ',' is accepted as well as '.'.
QLineEdit* MakeIntEdit(QWidget* parent, int32_t maxLength, int32_t min, int32_t max);
QLineEdit* MakeFloatEdit(QWidget* parent, int32_t maxLength, int32_t decimals, double min, double max);
// A whole-number box (owned by parent) of the range, holding value.
QSpinBox* MakeSpinBox(QWidget* parent, int lo, int hi, int value);

// A group box (owned by parent) of radio buttons one below the other, or row by row in that many columns,
// numbered from 0 in group as their items; the captions are UTF-8.
QGroupBox* Radios(QWidget* parent, const char* caption, std::initializer_list<const char*> items,
                  QButtonGroup*& group, int columns = 1);

// A character about to be typed into a (masked) field: the field as it is shown, with the mask's blanks,
// and the position the character goes to, the selection's start or else the caret.
struct TTypedAt {
    std::string Shown;
    int32_t Pos = 0;
};
TTypedAt TypedAt(const QLineEdit& e);

// For a form's event filter over the fields where Enter means "next": Enter (either key) pressed in
// Watched moves the focus on as Tab does. True when it did; the key then goes no further.
bool EnterMovesFocus(QObject* Watched, QEvent* Event);

} // namespace tarvo
