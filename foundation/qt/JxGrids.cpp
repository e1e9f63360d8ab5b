/*
 * Joins the grid logic to a Qt scroll area and a line edit used as the cell editor. Key and mouse
 * events are translated to platform codes and passed to the grid's KeyDown, MouseDown and similar
 * methods; in the other direction the grid calls window hooks that repaint the viewport, set the
 * scroll bars, run the timer or handle the editor. The editor is a child of the viewport and
 * counts as part of the grid for focus, so focus moving between the two is not an exit. The editor
 * hooks other than EditorCreate need the editor to exist. Painting goes from lines to cells to the
 * leftover area, with the drag marker last.
 */
#include "foundation/qt/JxGrids.h"

#include "foundation/qt/QtViewControl.h" // ShiftStateOf, VirtualKeyOf

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

#include <vector>

namespace tarvo {

using platform::TShiftState;

namespace {

constexpr uint16_t GridVkTab = 9, GridVkF2 = 113;

// A QInputEvent carries modifiers but no buttons, so the buttons come from the application; this
// lets key and mouse events share one function.
TShiftState GridShiftOf(const QInputEvent& e) {
    return ShiftStateOf(e.modifiers(), QApplication::mouseButtons());
}

// Qt reports Shift+Tab as a key of its own, Key_Backtab. It is turned back into Tab here, and
// GridKeyShiftOf adds the shift state, so the grid sees one key in two directions.
uint16_t GridKeyOf(const QKeyEvent& e) {
    return e.key() == Qt::Key_Backtab ? GridVkTab : VirtualKeyOf(e);
}

TShiftState GridKeyShiftOf(const QKeyEvent& e) {
    TShiftState s = GridShiftOf(e);
    if (e.key() == Qt::Key_Backtab)
        s.Include(platform::ssShift);
    return s;
}

// Every button other than right and middle counts as left, extra side buttons too.
platform::TMouseButton GridButtonOf(Qt::MouseButton b) {
    return b == Qt::RightButton    ? platform::mbRight
           : b == Qt::MiddleButton ? platform::mbMiddle
                                   : platform::mbLeft;
}

QRect GridQRect(const platform::TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// Tab with Alt is left out, so the grid does not take it as a move between cells.
bool IsGridTabKey(const QKeyEvent& e) {
    return (e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab) && !(e.modifiers() & Qt::AltModifier);
}

} // namespace

// ---------------------------------------------------------------- the editor

TInplaceExEdit::TInplaceExEdit(TDrawJxGrid& grid) : QLineEdit(grid.viewport()), FGrid(grid) {
    setFrame(false);
    setFocusPolicy(Qt::ClickFocus);
    setFont(grid.font());
    // A child that was not hidden explicitly would appear together with its parent, so the editor
    // starts hidden and waits for Move to show it.
    QLineEdit::hide();
    // textEdited comes from the user's edits and not from setText, so loading a cell in
    // UpdateContents is not reported to the grid as an edit.
    connect(this, &QLineEdit::textEdited, this, [this] { FGrid.EditorTextEdited(); });
}

// The order matters: the old text goes first so that it is not fitted into the new mask, and the
// mask is set before the new text so that the text is laid into the mask of its own cell. A limit
// of 0 or less means none and gives 32767, the default maximum of QLineEdit.
void TInplaceExEdit::UpdateContents() {
    clear();
    const TGridCoord c{FGrid.Col(), FGrid.Row()};
    setInputMask(QString::fromStdString(FGrid.GetEditMask(c.X, c.Y)));
    setText(QString::fromStdString(FGrid.GetEditText(c.X, c.Y)));
    const int32_t limit = FGrid.GetEditLimit();
    setMaxLength(limit > 0 ? limit : 32767);
}

void TInplaceExEdit::BoundsChanged() {
    setTextMargins(2, 2, 2, 0);
    // Moves the cursor to the end and drops any selection.
    end(false);
}

void TInplaceExEdit::Hide() {
    if (!isVisible())
        return;
    // The focus is read before hiding, because a widget that is hidden loses it. Handing it to the
    // grid keeps the keyboard there instead of letting Qt pass it to some other widget.
    const bool hadFocus = hasFocus();
    FGrid.viewport()->update(geometry());
    QLineEdit::hide();
    if (hadFocus)
        FGrid.setFocus(Qt::OtherFocusReason);
}

void TInplaceExEdit::Move(const platform::TRect& Loc) {
    // An empty rectangle means that there is no place to show the editor, so it is hidden rather
    // than given a zero size.
    if (Loc.Width() <= 0 || Loc.Height() <= 0) {
        Hide();
        return;
    }
    const bool wasHidden = !isVisible();
    setGeometry(GridQRect(Loc));
    BoundsChanged();
    show();
    if (wasHidden)
        update();
    // The editor takes the focus only from the grid itself; placing it while the user works in
    // another widget steals nothing.
    if (FGrid.hasFocus())
        setFocus(Qt::OtherFocusReason);
}

bool TInplaceExEdit::PosEqual(const platform::TRect& Rect) const {
    return geometry() == GridQRect(Rect);
}

void TInplaceExEdit::Deselect() {
    deselect();
    setCursorPosition(int(text().size()));
}

// The event is accepted because an ignored key would travel up to the parent widgets and could
// reach the grid a second time.
void TInplaceExEdit::SendToGrid(QKeyEvent* e) {
    FGrid.GridKeyDown(e);
    e->accept();
}

// Keys pass through stages: those that move between cells go to the grid, the remaining ones are
// offered to the key handler, then characters and changes are checked against what the grid
// allows, and what is left is edited by QLineEdit. A return at any stage keeps the key from the
// later ones.
void TInplaceExEdit::keyPressEvent(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods =
        e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = mods & Qt::ControlModifier;
    const bool always = FGrid.Options().Contains(goAlwaysShowEditor);
    const int len = int(text().size());
    // selectionStart is -1 without a selection; both ends then stand at the cursor, so the tests
    // below can treat a cursor as an empty selection.
    const int selStart = selectionStart() < 0 ? cursorPosition() : selectionStart();
    const int selEnd = selectionStart() < 0 ? cursorPosition() : selectionEnd();
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
        SendToGrid(e);
        return;
    case Qt::Key_Insert:
        // Insert alone belongs to the grid, while Shift+Insert pastes and so needs permission to
        // modify.
        if (mods == Qt::NoModifier) {
            SendToGrid(e);
            return;
        }
        if (mods == Qt::ShiftModifier && !FGrid.CanEditModify())
            return;
        break;
    case Qt::Key_Left:
    case Qt::Key_Home:
        // With the editor always shown, Left and Home leave the cell only with Ctrl, with the
        // cursor at the start, or with the whole text selected. In "abc" a cursor at 0 or the
        // selection 0 to 3 leaves; a cursor at 2 moves within the text.
        if (always && (ctrl || (selStart == 0 && (selEnd == 0 || selEnd == len)))) {
            SendToGrid(e);
            return;
        }
        break;
    case Qt::Key_Right:
    case Qt::Key_End:
        // The mirror case for Right and End: in "abc" a cursor at 3 or the selection 0 to 3
        // leaves, but the selection 1 to 3 stays in the editor.
        if (always && (ctrl || ((selStart == 0 || selStart == selEnd) && selEnd == len))) {
            SendToGrid(e);
            return;
        }
        break;
    case Qt::Key_F2: {
        uint16_t key = GridVkF2;
        FGrid.RaiseKeyDown(key, GridShiftOf(*e));
        // The handler can change key. When it leaves F2 as it is, the selection is dropped and the
        // cursor goes to the end, ready for adding text.
        if (key == GridVkF2) {
            Deselect();
            return;
        }
        break;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!(mods & Qt::AltModifier)) {
            SendToGrid(e);
            return;
        }
        break;
    case Qt::Key_Delete:
        if (!FGrid.CanEditModify())
            return;
        break;
    default:
        break;
    }
    uint16_t key = GridKeyOf(*e);
    // A key without a code skips the handler and is still treated as text below. A handler that
    // sets key to 0 has used the key up, and the editor ignores it.
    if (key != 0) {
        FGrid.RaiseKeyDown(key, GridKeyShiftOf(*e));
        if (key == 0)
            return;
    }
    // Character input.
    const QString t = e->text();
    const char16_t ch = t.isEmpty() ? 0 : t.at(0).unicode();
    // Control characters, 127 and combinations with Ctrl are not input; they go on to the checks
    // below.
    const bool printable = ch >= 32 && ch != 127 && !ctrl;
    // Only characters below 256 are put to CanEditAcceptKey: "é" (233) is asked about, "ř" (345)
    // is not and meets just the check for modifying.
    if (printable && ch < 256 && !FGrid.CanEditAcceptKey(ch)) {
        QApplication::beep();
        return;
    }
    // Keys that only move the cursor or copy still work in a cell that may not be modified.
    if (!FGrid.CanEditModify() && (printable || e->key() == Qt::Key_Backspace ||
                                   e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut)))
        return;
    // Enter switches between the whole text selected and nothing selected. The return keeps it
    // from QLineEdit, so returnPressed is not emitted.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (selectionStart() == 0 && selectedText().size() == displayText().size())
            Deselect();
        else
            selectAll();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TInplaceExEdit::keyReleaseEvent(QKeyEvent* e) {
    FGrid.GridKeyUp(e);
}

void TInplaceExEdit::mousePressEvent(QMouseEvent* e) {
    // The first click of a pair may land on the grid and the second on the editor, which Qt does
    // not report to the editor as a double click. The grid therefore stores the time of its left
    // press in FClickTime. With an interval of 400 ms, a press 250 ms later counts as double; the
    // reset to 0 keeps a third press from counting again.
    if (e->button() == Qt::LeftButton && FClickTime != 0 &&
        QDateTime::currentMSecsSinceEpoch() - FClickTime < QApplication::doubleClickInterval()) {
        FClickTime = 0;
        FGrid.EditorDblClick();
    }
    QLineEdit::mousePressEvent(e);
}

void TInplaceExEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Focus leaving the grid through its editor is an exit of the grid; pop-ups and other windows are not.
    const QWidget* f = QApplication::focusWidget();
    if (f != &FGrid && f != this && e->reason() != Qt::PopupFocusReason &&
        e->reason() != Qt::ActiveWindowFocusReason)
        FGrid.FocusLeft();
}

void TInplaceExEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    FGrid.EditorDblClick();
    QLineEdit::mouseDoubleClickEvent(e);
}

// ---------------------------------------------------------------- the grid window

TDrawJxGrid::TDrawJxGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    const QPalette pal = palette();
    FColor = pal.color(QPalette::Base);
    FFixedColor = pal.color(QPalette::Button);
    FSelectedColor = pal.color(QPalette::Highlight);
    FSelectedTextColor = pal.color(QPalette::HighlightedText);
    FReadOnlyColor = FColor;
    FReadOnlyTextColor = FFixedColor;
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is down, and the sizing cursor would not
    // appear when the mouse merely passes over a line.
    viewport()->setMouseTracking(true);
    // paintEvent covers the viewport itself, so a background fill beforehand would only add
    // flicker.
    viewport()->setAutoFillBackground(false);
    FTimer = new QTimer(this);
    FTimer->setInterval(60);
    connect(FTimer, &QTimer::timeout, this, [this] { TimerTick(); });
    for (const bool horz : {true, false}) {
        QScrollBar* bar = horz ? horizontalScrollBar() : verticalScrollBar();
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, horz](int a) { ScrollAction(horz, a); });
        // While the thumb is dragged, ScrollAction sends scTrack; its release sends the final
        // place as scPosition.
        connect(bar, &QAbstractSlider::sliderReleased, this,
                [this, horz, bar] { ModifyScrollBar(horz, scPosition, bar->sliderPosition()); });
    }
    ApplyWindowStyle();
    resize(ColCount() * DefaultColWidth(), RowCount() * DefaultRowHeight());
}

TDrawJxGrid::~TDrawJxGrid() {
    // The editor goes first, while the grid's handlers still run: they must find no editor.
    FTimer->stop();
    TInplaceExEdit* e = FInplaceEdit;
    FInplaceEdit = nullptr;
    delete e;
}

void TDrawJxGrid::ApplyWindowStyle() {
    if (FBorderStyle == bsNone)
        setFrameStyle(QFrame::NoFrame);
    else
        setFrameStyle(FCtl3D ? QFrame::StyledPanel | QFrame::Sunken : QFrame::Box | QFrame::Plain);
    const bool h = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    const bool v = FScrollBars == ssVertical || FScrollBars == ssBoth;
    // A bar that is allowed appears only while its range is not empty, and ScrollBarsChanged sets
    // that range. A bar left out of FScrollBars stays hidden whatever its range.
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TDrawJxGrid::SetBorderStyle(TBorderStyle Value) {
    FBorderStyle = Value;
    ApplyWindowStyle();
}

void TDrawJxGrid::SetScrollBars(TScrollStyle Value) {
    FScrollBars = Value;
    ApplyWindowStyle();
    ScrollBarsChanged();
}

void TDrawJxGrid::SetCtl3D(bool Value) {
    FCtl3D = Value;
    ApplyWindowStyle();
    InvalidateGrid();
}

namespace {
// Setting the colour already in use causes no repaint.
void SetGridColour(QColor& field, const QColor& value, QWidget& w) {
    if (field == value)
        return;
    field = value;
    w.update();
}
} // namespace

void TDrawJxGrid::SetColor(const QColor& Value) {
    SetGridColour(FColor, Value, *viewport());
}
void TDrawJxGrid::SetFixedColor(const QColor& Value) {
    SetGridColour(FFixedColor, Value, *viewport());
}
void TDrawJxGrid::SetSelectedColor(const QColor& Value) {
    SetGridColour(FSelectedColor, Value, *viewport());
}
void TDrawJxGrid::SetSelectedTextColor(const QColor& Value) {
    SetGridColour(FSelectedTextColor, Value, *viewport());
}
void TDrawJxGrid::SetReadOnlyColor(const QColor& Value) {
    SetGridColour(FReadOnlyColor, Value, *viewport());
}
void TDrawJxGrid::SetReadOnlyTextColor(const QColor& Value) {
    SetGridColour(FReadOnlyTextColor, Value, *viewport());
}

// ---- owner hooks

TInplaceExEdit* TDrawJxGrid::CreateEditor() {
    // The viewport becomes the Qt parent, but the grid's destructor deletes the editor earlier
    // than that parent would.
    return new TInplaceExEdit(*this);
}

void TDrawJxGrid::DrawCell(QPainter&, int32_t ACol, int32_t ARow, const QRect& Rect, TGridDrawState State) {
    if (OnDrawCell)
        OnDrawCell(*this, ACol, ARow, QRect(Rect), State);
}

bool TDrawJxGrid::SelectCell(int32_t ACol, int32_t ARow) {
    // Without a handler each cell can be selected; a handler refuses by clearing the flag.
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(*this, ACol, ARow, can);
    return can;
}

std::string TDrawJxGrid::GetEditText(int32_t ACol, int32_t ARow) {
    std::string v;
    if (OnGetEditText)
        OnGetEditText(*this, ACol, ARow, v);
    return v;
}

std::string TDrawJxGrid::GetEditMask(int32_t ACol, int32_t ARow) {
    std::string v;
    if (OnGetEditMask)
        OnGetEditMask(*this, ACol, ARow, v);
    return v;
}

void TDrawJxGrid::SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) {
    if (OnSetEditText)
        OnSetEditText(*this, ACol, ARow, Value);
}

int32_t TDrawJxGrid::GetEditLimit() {
    // 0 stands for no limit, as UpdateContents reads it.
    return OnGetEditLimit ? OnGetEditLimit(*this) : 0;
}

void TDrawJxGrid::ColumnMoved(int32_t FromIndex, int32_t ToIndex) {
    if (OnColumnMoved)
        OnColumnMoved(*this, FromIndex, ToIndex);
}

void TDrawJxGrid::RowMoved(int32_t FromIndex, int32_t ToIndex) {
    if (OnRowMoved)
        OnRowMoved(*this, FromIndex, ToIndex);
}

void TDrawJxGrid::TopLeftChanged() {
    // The base class goes first, so a handler sees the grid after its own update.
    TCustomJxGrid::TopLeftChanged();
    if (OnTopLeftChanged)
        OnTopLeftChanged(*this);
}

// ---- window hooks

void TDrawJxGrid::InvalidateGrid() {
    viewport()->update();
}

void TDrawJxGrid::ScrollBarsChanged() {
    // A new range can show or hide a bar, which resizes the viewport and may lead back here; the
    // flag ends such a nested call at once.
    if (FSyncingBars)
        return;
    FSyncingBars = true;
    for (const bool horz : {true, false}) {
        QScrollBar* bar = horz ? horizontalScrollBar() : verticalScrollBar();
        const TScrollInfo s = ScrollInfo(horz);
        // A single column scrolls horizontally by pixels, so a page is the client width, at least
        // 1. Otherwise the position counts cells and a page step is 1.
        const bool pixels = horz && ColCount() == 1;
        bar->setRange(0, s.Max);
        bar->setSingleStep(1);
        bar->setPageStep(pixels ? std::max(1, ClientWidth()) : 1);
        bar->setValue(s.Pos);
    }
    FSyncingBars = false;
}

// actionTriggered arrives when the bar has set its slider position but not yet its value, so the
// grid can decide the position first. Actions that are not listed are ignored.
void TDrawJxGrid::ScrollAction(bool horizontal, int action) {
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    TGridScrollCode code = scPosition;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        code = scLineDown;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        code = scLineUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = scPageDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = scPageUp;
        break;
    case QAbstractSlider::SliderToMinimum:
        code = scTop;
        break;
    case QAbstractSlider::SliderToMaximum:
        code = scBottom;
        break;
    case QAbstractSlider::SliderMove:
        code = scTrack;
        break;
    default:
        return;
    }
    // A click on the bar brings the focus to the grid; the moves of a drag leave it where it is.
    if (code != scTrack)
        TakeFocus();
    const int pos = bar->sliderPosition();
    // The position must be read before this call, as the grid may set the bar while it scrolls.
    // During a drag without goThumbTracking the thumb is left where the user holds it.
    ModifyScrollBar(horizontal, code, pos);
    // The bar shows the grid's own position, not the one its action computed.
    if (code != scTrack || Options().Contains(goThumbTracking))
        bar->setSliderPosition(ScrollInfo(horizontal).Pos);
}

void TDrawJxGrid::FeedbackChanged() {
    viewport()->update();
}

void TDrawJxGrid::StartTimer() {
    FTimer->start();
}

void TDrawJxGrid::StopTimer() {
    FTimer->stop();
}

bool TDrawJxGrid::TakeFocus() {
    if (!IsActiveControl())
        setFocus(Qt::MouseFocusReason);
    // Asked again after setFocus, as the focus may not have come; the caller learns the actual
    // state.
    return IsActiveControl();
}

bool TDrawJxGrid::IsActiveControl() const {
    // The window's own focus widget is used, not the application's, so the grid stays the active
    // control while its window is in the background.
    const QWidget* f = window()->focusWidget();
    return f == this || (f != nullptr && f == FInplaceEdit);
}

int32_t TDrawJxGrid::CharWidth() const {
    return fontMetrics().horizontalAdvance(QLatin1Char('0'));
}

void TDrawJxGrid::EditorCreate() {
    FInplaceEdit = CreateEditor();
}

void TDrawJxGrid::EditorLoad() {
    FInplaceEdit->UpdateContents();
    // Text typed right after loading replaces the old text as long as the selection stands.
    FInplaceEdit->selectAll();
}

void TDrawJxGrid::EditorPlace(const platform::TRect& Loc) {
    FInplaceEdit->Move(Loc);
}

void TDrawJxGrid::EditorHide() {
    FInplaceEdit->Hide();
}

void TDrawJxGrid::EditorDeselect() {
    FInplaceEdit->Deselect();
}

std::string TDrawJxGrid::EditorText() const {
    return FInplaceEdit->text().toStdString();
}

// ---- events

void TDrawJxGrid::resizeEvent(QResizeEvent*) {
    // The viewport's size leaves out the frame and the scroll bars, so the grid lays out just the
    // area it can paint.
    SetClientSize(viewport()->width(), viewport()->height());
}

void TDrawJxGrid::GridKeyDown(QKeyEvent* e) {
    uint16_t key = GridKeyOf(*e);
    // A key without a code is not reported as a key press; its text can still arrive through
    // KeyPress.
    if (key != 0)
        KeyDown(key, GridKeyShiftOf(*e));
}

void TDrawJxGrid::GridKeyUp(QKeyEvent* e) {
    uint16_t key = GridKeyOf(*e);
    KeyUp(key, GridKeyShiftOf(*e));
}

void TDrawJxGrid::keyPressEvent(QKeyEvent* e) {
    // The key comes before its character, as the key handling may change the cell or the editor
    // that the character is meant for.
    GridKeyDown(e);
    const QString t = e->text();
    if (t.isEmpty() || (e->modifiers() & Qt::ControlModifier))
        return;
    // Both Enter keys are given to the grid as a carriage return, whatever text the event holds.
    const char16_t ch = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) ? u'\r' : t.at(0).unicode();
    // The editor is tested after KeyPress, so one created during that call also gets the
    // character. It is sent as a new event at once, which keeps the first typed character from
    // being lost.
    if (KeyPress(ch) && FInplaceEdit) {
        QKeyEvent typed(QEvent::KeyPress, e->key(), e->modifiers(), t);
        QApplication::sendEvent(FInplaceEdit, &typed);
    }
}

void TDrawJxGrid::keyReleaseEvent(QKeyEvent* e) {
    GridKeyUp(e);
}

bool TDrawJxGrid::focusNextPrevChild(bool next) {
    // Tab moves between cells while the grid takes tabs.
    if (Options().Contains(goTabs))
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

bool TDrawJxGrid::event(QEvent* e) {
    // QWidget::event tries Tab as a change of focus before it calls keyPressEvent, so with goTabs
    // the key is taken out here.
    if (e->type() == QEvent::KeyPress && IsGridTabKey(*static_cast<QKeyEvent*>(e)) &&
        Options().Contains(goTabs)) {
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return true;
    }
    // The editor was given the grid's font when it was made, so a later change has to be passed
    // on.
    if (e->type() == QEvent::FontChange && FInplaceEdit)
        FInplaceEdit->setFont(font());
    return QAbstractScrollArea::event(e);
}

void TDrawJxGrid::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && FInplaceEdit)
        FInplaceEdit->FClickTime = QDateTime::currentMSecsSinceEpoch();
    const QPoint p = e->position().toPoint();
    MouseDown(GridButtonOf(e->button()), GridShiftOf(*e), p.x(), p.y());
}

void TDrawJxGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // Qt delivers the second press of a double click as this event instead of a press, so it is
    // passed on as a MouseDown marked as double.
    MouseDown(GridButtonOf(e->button()), GridShiftOf(*e) + TShiftState{platform::ssDouble}, p.x(), p.y(),
              true);
}

void TDrawJxGrid::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    MouseMove(GridShiftOf(*e), p.x(), p.y());
    // The shape is left alone during sizing, moving and selecting, so it does not flicker while
    // the mouse crosses other cells.
    if (GridState() == gsNormal) {
        const TGridCursor c = CursorAt(p.x(), p.y());
        viewport()->setCursor(c == gcRowSizing   ? Qt::SplitVCursor
                              : c == gcColSizing ? Qt::SplitHCursor
                                                 : Qt::ArrowCursor);
    }
}

void TDrawJxGrid::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    MouseUp(GridButtonOf(e->button()), GridShiftOf(*e), p.x(), p.y());
}

void TDrawJxGrid::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    // While the editor is visible the grid already counts as entered, so focus coming back from it
    // is not reported again.
    if (FInplaceEdit == nullptr || !FInplaceEdit->isVisible())
        FocusEntered();
}

void TDrawJxGrid::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    // Qt has set the new focus widget by the time this event arrives, so a move to the editor can
    // be told from a real exit.
    if ((FInplaceEdit != nullptr && QApplication::focusWidget() == FInplaceEdit) ||
        e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason)
        return;
    FocusLeft();
}

// ---------------------------------------------------------------- painting

void TDrawJxGrid::paintEvent(QPaintEvent* e) {
    QPainter p(viewport());
    // OnDrawCell is not handed the painter, so FCanvas points to it while painting lasts. It is
    // cleared at the end because the painter is local and dies with this call.
    FCanvas = &p;
    const TGridDrawInfo info = CalcDrawInfo();
    SyncSelectRows();
    if (info.Horz.EffectiveLineWidth > 0 || info.Vert.EffectiveLineWidth > 0)
        PaintLines(p, info);
    PaintCells(p, info, e->rect());
    const TGridOptions o = Options();
    // With goRowSelect one focus frame surrounds the visible part of the whole selection, and
    // PaintCells leaves out the frame of the single cell.
    if (o.Contains(goRowSelect) && DefaultDrawing() && IsActiveControl()) {
        const TGridRect s = Selection();
        // The selection is cut to what can be seen. Columns 1 to 9 with LeftCol 3 and
        // LastFullVisibleCell 6 give 3 to 7; the + 1 takes in the column that is only partly
        // visible.
        const platform::TRect a = CellRect(std::max(s.Left, LeftCol()), std::max(s.Top, TopRow()));
        const platform::TRect b = CellRect(std::min(s.Right, info.Horz.LastFullVisibleCell + 1),
                                           std::min(s.Bottom, info.Vert.LastFullVisibleCell + 1));
        if (a.Width() > 0 && b.Width() > 0) {
            QStyleOptionFocusRect fo;
            fo.initFrom(this);
            // QRect takes its second point as the last pixel inside, hence the - 1.
            fo.rect = QRect(QPoint(a.Left, a.Top), QPoint(b.Right - 1, b.Bottom - 1));
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fo, &p, this);
        }
    }
    const int w = viewport()->width(), h = viewport()->height();
    // The strip to the right of the cells and the full width below them are filled here, since no
    // background was painted beforehand.
    p.fillRect(QRect(info.Horz.GridBoundary, 0, w - info.Horz.GridBoundary, info.Vert.GridBoundary), FColor);
    p.fillRect(QRect(0, info.Vert.GridBoundary, w, h - info.Vert.GridBoundary), FColor);
    // The marker inverts the pixels under it, so it needs the finished picture.
    PaintFeedback(p, info);
    FCanvas = nullptr;
}

void TDrawJxGrid::PaintLines(QPainter& p, const TGridDrawInfo& info) {
    const TGridOptions o = Options();
    // Silver lines would vanish on a silver grid, so that one background gets darker lines.
    const QColor lineColor =
        FColor == QColor(0xC0, 0xC0, 0xC0) ? QColor(0x80, 0x80, 0x80) : QColor(0xC0, 0xC0, 0xC0);
    const int32_t lw = GridLineWidth();
    const TGridAxis &hx = info.Horz, &vx = info.Vert;
    struct TRegion {
        int32_t x0, y0, x1, y1, col, row;
        bool vertOn, horzOn;
        QColor on, off;
        int32_t offset; // pixel scroll of a single column
    };
    const bool fv = o.Contains(goFixedVertLine), fh = o.Contains(goFixedHorzLine);
    // Four regions, from the fixed corner to the scrolling cells. Each starts at its first visible
    // column and row, and those that scroll sideways carry the pixel offset.
    const TRegion regions[] = {
        {0, 0, hx.FixedBoundary, vx.FixedBoundary, 0, 0, fv, fh, Qt::black, FFixedColor, 0},
        {hx.FixedBoundary, 0, hx.GridBoundary, vx.FixedBoundary, LeftCol(), 0, fv, fh, Qt::black, FFixedColor,
         ColOffset()},
        {0, vx.FixedBoundary, hx.FixedBoundary, vx.GridBoundary, 0, TopRow(), fv, fh, Qt::black, FFixedColor,
         0},
        {hx.FixedBoundary, vx.FixedBoundary, hx.GridBoundary, vx.GridBoundary, LeftCol(), TopRow(),
         o.Contains(goVertLine), o.Contains(goHorzLine), lineColor, FColor, ColOffset()},
    };
    // Flat caps keep wide lines from reaching past their end points.
    QPen pen(Qt::black, lw, Qt::SolidLine, lw > 1 ? Qt::FlatCap : Qt::SquareCap, Qt::MiterJoin);
    const auto pass = [&](const TRegion& r, bool betweenCols) {
        const TGridAxis& a = betweenCols ? hx : vx;
        const int32_t w = a.EffectiveLineWidth;
        if (w == 0)
            return;
        // The offset moves the lines together with a column scrolled by pixels: a column 200 wide
        // starting at 0 and scrolled by 30 has its line at 170.
        const int32_t start = betweenCols ? r.x0 - r.offset : r.y0;
        const int32_t end = betweenCols ? r.x1 : r.y1;
        std::vector<QLine> lines;
        int32_t cell = betweenCols ? r.col : r.row;
        // Each line stands in the gap after its cell. With start 0, line width 1 and cells 64
        // wide, the first is at 0 + 0 + 64 = 64 and the next at 64 + 1 + 64 = 129.
        for (int32_t pos = start + w / 2 + a.Extent(cell); pos <= end + w && cell < a.GridCellCount;
             pos += w + a.Extent(++cell)) {
            if (betweenCols)
                lines.emplace_back(pos, r.y0, pos, r.y1 - 1);
            else
                lines.emplace_back(r.x0, pos, r.x1 - 1, pos);
        }
        // Lines that are switched off are still drawn, in the background colour, because the cells
        // do not cover the gaps between them.
        pen.setColor((betweenCols ? r.vertOn : r.horzOn) ? r.on : r.off);
        p.setPen(pen);
        p.drawLines(lines.data(), int(lines.size()));
    };
    for (const TRegion& r : regions) {
        if (r.x1 <= r.x0 || r.y1 <= r.y0)
            continue;
        p.save();
        // The clip keeps lines of a column scrolled by pixels out of the fixed cells beside it.
        p.setClipRect(QRect(QPoint(r.x0, r.y0), QPoint(r.x1 - 1, r.y1 - 1)));
        // When one direction is off, its background-coloured lines come first, so the visible ones
        // run over them unbroken. With horzOn false the horizontal lines are drawn first and the
        // vertical ones on top.
        pass(r, r.horzOn);
        pass(r, !r.horzOn);
        p.restore();
    }
}

void TDrawJxGrid::PaintCells(QPainter& p, const TGridDrawInfo& info, const QRect& clip) {
    const TGridOptions o = Options();
    const bool active = IsActiveControl();
    const TGridRect sel = Selection();
    const TGridAxis &hx = info.Horz, &vx = info.Vert;
    const QPalette pal = palette();
    struct TRegion {
        int32_t x, y, col, row, right, bottom;
        TGridDrawState state;
        QColor bg;
    };
    const TRegion regions[] = {
        {0, 0, 0, 0, hx.FixedBoundary, vx.FixedBoundary, {gdFixed}, FFixedColor},
        {hx.FixedBoundary - ColOffset(),
         0,
         LeftCol(),
         0,
         hx.GridBoundary,
         vx.FixedBoundary,
         {gdFixed},
         FFixedColor},
        {0, vx.FixedBoundary, 0, TopRow(), hx.FixedBoundary, vx.GridBoundary, {gdFixed}, FFixedColor},
        {hx.FixedBoundary - ColOffset(),
         vx.FixedBoundary,
         LeftCol(),
         TopRow(),
         hx.GridBoundary,
         vx.GridBoundary,
         {},
         FColor},
    };
    for (const TRegion& g : regions) {
        for (int32_t row = g.row, y = g.y; y < g.bottom && row < RowCount(); ++row) {
            const int32_t h = GetRowHeights(row);
            for (int32_t col = g.col, x = g.x; x < g.right && col < ColCount(); ++col) {
                const int32_t w = GetColWidths(col);
                const QRect r(x, y, w, h);
                // x moves on before the checks that skip a cell; otherwise the cells after a
                // skipped one would be drawn in its place.
                x += w + hx.EffectiveLineWidth;
                if (!r.intersects(clip))
                    continue;
                TGridDrawState state = g.state;
                // Without the focus in the grid or its editor, no cell is marked as focused.
                const bool focused = active && col == Col() && row == Row();
                if (focused)
                    state.Include(gdFocused);
                if (col >= sel.Left && col <= sel.Right && row >= sel.Top && row <= sel.Bottom)
                    state.Include(gdSelected);
                // The editor lies over this cell, so neither its content nor its frame is painted.
                if (focused && o.Contains(goEditing) && EditorMode())
                    continue;
                const bool fixed = col < FixedCols() || row < FixedRows();
                if (DefaultDrawing()) {
                    p.setFont(font());
                    QColor fill = g.bg, text = pal.color(QPalette::Text);
                    // The first match decides: fixed, read-only column, selected row, then
                    // selection. A read-only column so keeps its colours even in a selected row.
                    if (fixed)
                        text = pal.color(QPalette::ButtonText);
                    else if (GetReadOnly(col)) {
                        fill = FReadOnlyColor;
                        text = FReadOnlyTextColor;
                    } else if (GetSelectRow(row)) {
                        fill = FSelectedColor;
                        text = FSelectedTextColor;
                    } else if (state.Contains(gdSelected) &&
                               (!focused || o.Contains(goDrawFocusSelected) || o.Contains(goRowSelect))) {
                        // The focused cell is left in normal colours inside a selection unless
                        // goDrawFocusSelected or goRowSelect is set.
                        fill = pal.color(QPalette::Highlight);
                        text = pal.color(QPalette::HighlightedText);
                    }
                    p.fillRect(r, fill);
                    p.setPen(text);
                    p.setBrush(Qt::NoBrush);
                }
                // Whatever pen, font or clip the handler sets is undone here, so it cannot affect
                // the edges below or the next cell.
                p.save();
                DrawCell(p, col, row, r, state);
                p.restore();
                if (DefaultDrawing() && fixed && FCtl3D &&
                    (o.Contains(goFixedVertLine) || o.Contains(goFixedHorzLine))) {
                    // A raised inner edge: light on the left and top, shadow on the right and bottom.
                    const bool rightE = o.Contains(goFixedVertLine), bottomE = o.Contains(goFixedHorzLine);
                    QRect e = r;
                    // Where one kind of line is off, the edge is stretched over its gap so that
                    // neighbouring cells join: a right edge at 63 with line width 1 goes to 64.
                    if (!rightE)
                        e.setRight(e.right() + hx.EffectiveLineWidth);
                    else if (!bottomE)
                        e.setBottom(e.bottom() + vx.EffectiveLineWidth);
                    p.setPen(pal.color(QPalette::Dark));
                    if (rightE)
                        p.drawLine(e.topRight(), e.bottomRight());
                    if (bottomE)
                        p.drawLine(e.bottomLeft(), e.bottomRight());
                    p.setPen(pal.color(QPalette::Light));
                    p.drawLine(e.topLeft(), e.topRight());
                    p.drawLine(e.topLeft(), e.bottomLeft());
                }
                // With an editor that is always shown the frame is left out, as the editor marks
                // the cell.
                if (DefaultDrawing() && focused && !o.Contains(goRowSelect) &&
                    !(o.Contains(goEditing) && o.Contains(goAlwaysShowEditor))) {
                    QStyleOptionFocusRect fo;
                    fo.initFrom(this);
                    fo.rect = r;
                    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fo, &p, this);
                }
            }
            y += h + vx.EffectiveLineWidth;
        }
    }
}

void TDrawJxGrid::PaintFeedback(QPainter& p, const TGridDrawInfo& info) {
    const TGridState s = GridState();
    // These two states have no marker to draw.
    if (s == gsNormal || s == gsSelecting)
        return;
    p.save();
    // Combining white with the pixels below by XOR inverts them, which keeps the marker visible on
    // any background: white turns black and black turns white.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const bool cols = s == gsColSizing || s == gsColMoving;
    int32_t pos = SizingPos(), width = 1;
    if (s == gsColMoving || s == gsRowMoving) {
        // The marker stands at the edge of the drop cell that the moved one will take.
        width = 5;
        const platform::TRect r = cols ? CellRect(MovePos(), 0) : CellRect(0, MovePos());
        // Moving column 2 to 5 marks the right edge of 5, as the column will land after it; moving
        // 5 to 2 marks the left edge of 2.
        const bool trailing = MovePos() > MoveIndex();
        pos = cols ? (trailing ? r.Right : r.Left) : (trailing ? r.Bottom : r.Top);
    }
    p.setPen(QPen(Qt::white, width, Qt::DotLine, Qt::FlatCap));
    if (cols)
        p.drawLine(pos, 0, pos, info.Vert.GridBoundary);
    else
        p.drawLine(0, pos, info.Horz.GridBoundary, pos);
    p.restore();
}

} // namespace tarvo
