/*
 * Joins the placement, screen and text-measuring interfaces to Qt widgets and builds small form
 * controls. Window placement is read and written through a TQtPlacementTarget made for the call,
 * so what must outlast it sits in the widget's dynamic properties, and the main form in one shared
 * QPointer. The numeric fields share one validator class that leaves every decision to its rule.
 */
#include "foundation/qt/QtForms.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "platform/IniFile.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QValidator>
#include <QWidget>

namespace tarvo {

// The placement is applied before the extra function runs, so that function finds the window
// already placed.
void ReadWindowPlacement(QWidget& w, std::string_view section, TPlacementOptions options,
                         const std::function<void(const platform::TMemIniFile&)>& extra) {
    const std::string ini = IniFileName();
    if (ini.empty())
        return;
    const platform::TMemIniFile f(ini);
    TQtPlacementTarget target(&w);
    ReadFormPlacement(target, f, section, options);
    if (extra)
        extra(f);
}

void WriteWindowPlacement(QWidget& w, std::string_view section,
                          const std::function<void(platform::TMemIniFile&)>& extra) {
    const std::string ini = IniFileName();
    if (ini.empty())
        return;
    platform::TMemIniFile f(ini);
    TQtPlacementTarget target(&w);
    WriteFormPlacement(target, f, section);
    if (extra)
        extra(f);
    // The update comes last so that the extra function's keys are written together with the
    // placement.
    f.UpdateFile();
}

using platform::TPosition;
using platform::TRect;
using platform::TWindowPlacement;
using platform::TWindowState;

namespace {

constexpr const char* PositionProperty = "tarvoPosition";
constexpr const char* DesigningProperty = "tarvoDesigning";
constexpr const char* StoredStateProperty = "tarvoWindowState";
// Qt::WindowActive is left out, so replacing the bits under this mask does not disturb a window's
// active state.
constexpr auto StateMask = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// The QPointer turns null when the form is destroyed, so MainForm never returns a dangling
// pointer.
QPointer<QWidget>& MainFormRef() {
    static QPointer<QWidget> form;
    return form;
}

// Right and bottom lie one past the last pixel: x 10 and width 100 give 110, where QRect::right()
// would give 109. ToQRect relies on the same convention.
TRect ToRect(const QRect& r) {
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}
QRect ToQRect(const TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

Qt::WindowStates QtState(TWindowState s) {
    switch (s) {
    case TWindowState::wsMinimized:
        return Qt::WindowMinimized;
    case TWindowState::wsMaximized:
        return Qt::WindowMaximized;
    default:
        return Qt::WindowNoState;
    }
}

// A child laid over the whole parent that paints only its text: the form shows through, and mouse
// events go to the widgets beneath.
class TWindowTextOverlay : public QWidget {
public:
    explicit TWindowTextOverlay(QWidget* parent) : QWidget(parent) {
        setObjectName("tarvoWindowText");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    void SetText(const platform::TWindowText& t) {
        FText = t;
        // The size is taken from the parent again with each text, and raise() puts the overlay
        // above children added since the last one.
        setGeometry(parentWidget()->rect());
        raise();
        show();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QFont f(QString::fromStdString(FText.FaceName));
        // The sign of Height is dropped and 0 becomes 1, because setPixelSize accepts only sizes
        // above 0: -12 gives 12 pixels.
        f.setPixelSize(std::max(1, std::abs(FText.Height)));
        f.setBold(FText.Bold);
        f.setItalic(FText.Italic);
        f.setUnderline(FText.Underline);
        p.setFont(f);
        p.setPen(QColor(platform::ColorRed(FText.Color), platform::ColorGreen(FText.Color),
                        platform::ColorBlue(FText.Color)));
        // Moving the origin first makes the text turn about its own point, not the widget's
        // corner. Qt turns clockwise for positive angles, so the minus makes a positive Angle turn
        // anticlockwise.
        p.translate(FText.X, FText.Y);
        p.rotate(-FText.Angle);
        // The text's top-left corner at the point, as the platform's text output puts it.
        p.drawText(QPoint(0, QFontMetrics(f).ascent()), QString::fromStdString(FText.Text));
    }

private:
    platform::TWindowText FText;
};

// Translates the rule's verdicts into QValidator states. It holds its own copy of the rule, so the
// caller's may be a temporary.
class TNumEditValidator : public QValidator {
public:
    TNumEditValidator(const TNumEditRule& rule, QObject* parent) : QValidator(parent), FRule(rule) {}
    State validate(QString& input, int&) const override {
        switch (FRule.Check(input.toStdString())) {
        case TEditCheck::Acceptable:
            return Acceptable;
        case TEditCheck::Intermediate:
            return Intermediate;
        default:
            return Invalid;
        }
    }
    // QLineEdit calls this when Enter is pressed or the focus leaves while the text is not yet
    // acceptable, which lets the rule repair an unfinished entry.
    void fixup(QString& input) const override {
        input = QString::fromStdString(FRule.Fixup(input.toStdString()));
    }

private:
    TNumEditRule FRule;
};

QLineEdit* MakeNumEdit(QWidget* parent, const TNumEditRule& rule) {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    // A limit of 0 or less leaves QLineEdit's own default length.
    if (rule.MaxLength > 0)
        edit->setMaxLength(rule.MaxLength);
    // The field is the validator's parent, so the two are deleted together.
    edit->setValidator(new TNumEditValidator(rule, edit));
    return edit;
}

} // namespace

void FocusMainFormLater(const QWidget* closing) {
    // The form is also the timer's context object: if it is destroyed before the timer fires, the
    // call is dropped.
    if (QPointer<QWidget> main = TQtPlacementTarget::MainForm(); main && main != closing)
        QTimer::singleShot(0, main, [main] {
            if (main)
                main->activateWindow();
        });
}

void TQtPlacementTarget::SetMainForm(QWidget* form) {
    MainFormRef() = form;
}
QWidget* TQtPlacementTarget::MainForm() {
    return MainFormRef().data();
}

QWidget* MainWindowWidget() {
    if (QWidget* main = TQtPlacementTarget::MainForm())
        return main;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w))
            return w;
    return nullptr;
}

// For top-level windows both frameGeometry and move include the frame, so the offset is measured
// between the outer corners, title bars included.
void PlaceBelow(QWidget& dialog, const QWidget* owner) {
    if (owner)
        dialog.move(owner->frameGeometry().topLeft() + QPoint(20, 20));
}

// Minimised is tested first, so a window that is both minimised and maximised reports minimised. A
// full-screen window reports as normal, but with its normal geometry rather than the
// screen-filling one.
TWindowPlacement TQtPlacementTarget::GetPlacement() const {
    TWindowPlacement p;
    const Qt::WindowStates s = FWidget->windowState();
    p.showCmd = (s & Qt::WindowMinimized)   ? platform::SW_SHOWMINIMIZED
                : (s & Qt::WindowMaximized) ? platform::SW_SHOWMAXIMIZED
                                            : platform::SW_SHOWNORMAL;
    // Qt may have no normal geometry for the window yet; the current geometry then stands in.
    const QRect normal = (s & StateMask) && FWidget->normalGeometry().isValid() ? FWidget->normalGeometry()
                                                                                : FWidget->geometry();
    p.rcNormalPosition = ToRect(normal);
    return p;
}

void TQtPlacementTarget::SetPlacement(const TWindowPlacement& p) {
    // Qt sets no normal geometry behind a minimised or maximised window: it is taken when normal.
    if (!(FWidget->windowState() & StateMask))
        FWidget->setGeometry(ToQRect(p.rcNormalPosition));
    // The show functions below would make a hidden window appear, so a hidden one takes only the
    // rectangle.
    if (!FWidget->isVisible())
        return;
    switch (p.showCmd) {
    case 2:
    case 6:
    case 7:
        FWidget->showMinimized();
        break;
    case 3:
        FWidget->showMaximized();
        break;
    case 1:
    case 5:
    case 9:
        FWidget->showNormal();
        break;
    // Any other command leaves the window's state as it is.
    default:
        break;
    }
}

TRect TQtPlacementTarget::BoundsRect() const {
    return ToRect(FWidget->geometry());
}
void TQtPlacementTarget::SetBounds(const TRect& r) {
    FWidget->setGeometry(ToQRect(r));
}

TWindowState TQtPlacementTarget::WindowState() const {
    if (FWidget->isMinimized())
        return TWindowState::wsMinimized;
    if (FWidget->isMaximized())
        return TWindowState::wsMaximized;
    return TWindowState::wsNormal;
}

// With apply, only the minimised, maximised and full-screen bits are replaced; on a hidden widget
// Qt lets the new state take effect at the next show. Without it the window does not change.
void TQtPlacementTarget::SetWindowState(TWindowState state, bool apply) {
    if (apply)
        FWidget->setWindowState((FWidget->windowState() & ~StateMask) | QtState(state));
    else
        FWidget->setProperty(StoredStateProperty, static_cast<int>(state));
}

bool TQtPlacementTarget::Visible() const {
    return FWidget->isVisible();
}

// A widget whose position was never set counts as poDesigned.
TPosition TQtPlacementTarget::Position() const {
    QVariant v = FWidget->property(PositionProperty);
    return v.isValid() ? static_cast<TPosition>(v.toInt()) : TPosition::poDesigned;
}

void TQtPlacementTarget::SetPosition(TPosition p) {
    FWidget->setProperty(PositionProperty, static_cast<int>(p));
}
bool TQtPlacementTarget::Designing() const {
    return FWidget->property(DesigningProperty).toBool();
}
void TQtPlacementTarget::SetDesigning(bool designing) {
    FWidget->setProperty(DesigningProperty, designing);
}
bool TQtPlacementTarget::IsMainForm() const {
    return FWidget == MainForm();
}
bool TQtPlacementTarget::HasMainForm() const {
    return MainForm() != nullptr;
}

// The widget may be the MDI subwindow itself or the content placed directly inside one.
bool TQtPlacementTarget::IsMDIChild() const {
    return qobject_cast<QMdiSubWindow*>(FWidget) || qobject_cast<QMdiSubWindow*>(FWidget->parentWidget());
}

// The MDI area must itself be the central widget; one nested deeper does not count.
bool TQtPlacementTarget::IsMDIFrame() const {
    auto* main = qobject_cast<QMainWindow*>(FWidget);
    return main && qobject_cast<QMdiArea*>(main->centralWidget());
}

bool TQtPlacementTarget::ApplicationMinimized() const {
    return MainForm() && MainForm()->isMinimized();
}

void TQtPlacementTarget::MinimizeApplication() {
    QWidget* target = MainForm() ? MainForm() : FWidget;
    // Queued, so the window is minimised only after the running handler has returned to the event
    // loop. The slot is found by name, so its spelling is checked only at run time.
    QMetaObject::invokeMethod(target, "showMinimized", Qt::QueuedConnection);
}

void TQtPlacementTarget::Repaint() {
    // repaint() paints before it returns, whereas update() would wait for the event loop.
    FWidget->repaint();
}

void TQtPlacementTarget::DrawWindowText(const platform::TWindowText& text) {
    // The overlay class has no Q_OBJECT, so the object name is what identifies it: no other direct
    // child widget may use that name. Searching direct children only keeps a nested widget's
    // overlay out.
    auto* overlay = FWidget->findChild<TWindowTextOverlay*>("tarvoWindowText", Qt::FindDirectChildrenOnly);
    if (text.Text.empty()) {
        // With no overlay present this deletes null, which does nothing.
        delete overlay;
        return;
    }
    if (!overlay)
        overlay = new TWindowTextOverlay(FWidget);
    overlay->SetText(text);
}

int32_t TQtScreenSet::Width() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
}

int32_t TQtScreenSet::Height() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 0;
}

// Without a screen 96 is returned, not 0, so that callers can still scale by it.
int32_t TQtScreenSet::PixelsPerInch() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? qRound(s->logicalDotsPerInch()) : 96;
}

// Each entry pairs the screen's full rectangle with the part left free by panels and taskbars.
std::vector<platform::TMonitor> TQtScreenSet::Monitors() const {
    std::vector<platform::TMonitor> monitors;
    for (QScreen* s : QGuiApplication::screens())
        monitors.push_back({ToRect(s->geometry()), ToRect(s->availableGeometry())});
    return monitors;
}

// Spans all screens of the virtual desktop, so Left or Top can be negative when a screen lies left
// of or above the primary one.
TRect TQtScreenSet::DesktopRect() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? ToRect(s->virtualGeometry()) : TRect{};
}

// Hidden windows are visited too, while popups and tool tips, which Qt also lists as top-level,
// are skipped. The target exists only during the call, so fn must not keep a reference to it.
void TQtScreenSet::ForEachForm(const std::function<void(TPlacementTarget&)>& fn) const {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            continue;
        TQtPlacementTarget target(w);
        fn(target);
    }
}

// The font stays in force for the measuring functions until the next call; before the first one
// they use Qt's default font. The size is in points, unlike the overlay's pixels.
void TQtTextMeasurer::SetFont(std::string_view faceName, int32_t points, bool bold) {
    FFont = QFont(QString::fromUtf8(faceName.data(), static_cast<qsizetype>(faceName.size())), points,
                  bold ? QFont::Bold : QFont::Normal);
}

int32_t TQtTextMeasurer::TextWidth(std::string_view text) {
    // A string_view need not end in a zero byte, so its length is passed along.
    return QFontMetrics(FFont).horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

int32_t TQtTextMeasurer::LineHeight() {
    return QFontMetrics(FFont).height();
}

// The rectangle is 1 << 20 = 1048576 pixels high, so in practice only the width limits the layout
// and the height returned is what the wrapped lines need.
int32_t TQtTextMeasurer::WrappedHeight(std::string_view text, int32_t width) {
    return QFontMetrics(FFont)
        .boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap,
                      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
        .height();
}

QSpinBox* MakeSpinBox(QWidget* parent, int lo, int hi, int value) {
    auto* s = new QSpinBox(parent);
    // The range must come before the value: a new QSpinBox holds 0 to 99 and would cut 150 down to
    // 99.
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

QLineEdit* MakeIntEdit(QWidget* parent, int32_t maxLength, int32_t min, int32_t max) {
    return MakeNumEdit(parent, IntEditRule(maxLength, min, max));
}

TTypedAt TypedAt(const QLineEdit& e) {
    // displayText keeps the mask's blanks, which text() would drop and so shift the positions.
    // With characters 2 to 4 selected the position is 2, wherever the caret stands.
    return {e.displayText().toStdString(), e.hasSelectedText() ? e.selectionStart() : e.cursorPosition()};
}

QLineEdit* MakeFloatEdit(QWidget* parent, int32_t maxLength, int32_t decimals, double min, double max) {
    return MakeNumEdit(parent, FloatEditRule(maxLength, decimals, min, max));
}

// Just one of the two layouts is made, and a column count of 1 or less gives the single column.
// The button group is handed out through the reference but belongs to the box, so the caller must
// not use it after the box is gone.
QGroupBox* Radios(QWidget* parent, const char* caption, std::initializer_list<const char*> items,
                  QButtonGroup*& group, int columns) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    QVBoxLayout* column = columns > 1 ? nullptr : new QVBoxLayout(box);
    QGridLayout* grid = columns > 1 ? new QGridLayout(box) : nullptr;
    group = new QButtonGroup(box);
    int id = 0;
    for (const char* item : items) {
        auto* r = new QRadioButton(QString::fromUtf8(item), box);
        if (grid)
            grid->addWidget(r, id / columns, id % columns);
        else
            column->addWidget(r);
        group->addButton(r, id++);
    }
    return box;
}

// The Tab is delivered before the function returns and passes through the same event filter again;
// not being Enter, it is let through, so the call does not repeat itself.
bool EnterMovesFocus(QObject* Watched, QEvent* Event) {
    if (Event->type() != QEvent::KeyPress)
        return false;
    // The cast is valid only because the event type was checked above.
    const int key = static_cast<QKeyEvent*>(Event)->key();
    auto* w = qobject_cast<QWidget*>(Watched);
    if (!w || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return false;
    // Tab takes the window's own focus order, whatever form the field sits in.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &tab);
    return true;
}

} // namespace tarvo
