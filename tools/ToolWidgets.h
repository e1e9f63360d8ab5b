// The small pieces of the tool windows' controls: colours of fields and panels, filters that give a
// control clicks, keys, drags and the pointer entering it, the pop-up pick list, the controls of a rotation
// row, the numeric fields that write the program's decimal separator, and the check of a typed point
// number.
#pragma once

#include "foundation/DCisBod.h" // TCisloBoduKM

#include <QEvent>
#include <QLineEdit>
#include <QObject>
#include <QPalette>

#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QIcon;
class QListWidget;
class QPoint;
class QToolButton;

namespace tarvo {

class TCisBodEdit;
class TGdsPoly;

void SetColour(QWidget& w, QPalette::ColorRole role, const QColor& c);
// "Typ ploch" of the area tools: the boundary features chosen in "Výběr objektů" for the drawing's area
// finder (made when missing), their names the button's hint, the area search built; false when cancelled.
// typPloch takes the topology kind the chooser answered.
bool VyberTypPloch(TGdsPoly& g, QWidget& button, int32_t& typPloch);
// A rotation typed in grads, in radians; a value outside (-400, 400) resets the field to 0 and gives 0.
double GradsFieldRadians(QLineEdit& field);
// The rotation row of the text and number-label windows. Its direction buttons, made in this order (the
// tab order): "2B" (two points), "=" (parallel to a picked object) and "⊥" (perpendicular to it); a click
// hands on its kind, 1, 2 or 3.
struct TSmerButtons {
    QToolButton* Smer2 = nullptr;
    QToolButton* Rovno = nullptr;
    QToolButton* Kolmo = nullptr;
};
TSmerButtons SmerButtons(QWidget* parent, std::function<void(int32_t kind)> clicked);
// "&Uzamčeno", checked: the rotation locked. Its hint follows it; unlocking calls unlocked.
QCheckBox* FixRotBox(QWidget* parent, std::function<void()> unlocked);
// "&Poloha", checked: the text may move. Its hint follows it, then toggled is called.
QCheckBox* PolohaBox(QWidget* parent, std::function<void(bool on)> toggled = {});
// Calls typed whenever the rotation field holds a number of grads within +-399.9999.
void OnRotationTyped(QLineEdit& field, std::function<void()> typed);
// The colours of a point-number field: normal, red (no number) or yellow (not in the list).
void FieldColour(QWidget& w, const QColor& c);

// Clicks on a label or panel: pressed while the button is held over it, raised otherwise.
class TClickFilter : public QObject {
public:
    TClickFilter(QWidget& w, std::function<void()> click);
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::function<void()> FClick;
};

// Keys of one field, seen before the field takes them; true swallows the key.
class TKeyFilter : public QObject {
public:
    TKeyFilter(QWidget& w, std::function<bool(QEvent::Type, int)> key);
    bool eventFilter(QObject*, QEvent* e) override;

private:
    std::function<bool(QEvent::Type, int)> FKey;
};

// The key rule of a field that Enter leaves for the next control after taking its value.
std::function<bool(QEvent::Type, int)> EnterMovesTo(QWidget* next, std::function<void()> apply);

// Drags over a field: the list window offers its points in this format.
class TBodDropFilter : public QObject {
public:
    TBodDropFilter(QWidget& w, std::function<bool()> takes, std::function<void()> dropped);
    bool eventFilter(QObject*, QEvent* e) override;

private:
    std::function<bool()> FTakes;
    std::function<void()> FDropped;
};

// The pointer entering a control.
class TEnterFilter : public QObject {
public:
    TEnterFilter(QWidget& w, std::function<void()> entered);
    bool eventFilter(QObject*, QEvent* e) override;

private:
    std::function<void()> FEntered;
};

// A pick list of the numbers 0 to count - 1 that pops up at a screen point; a click or Enter on a row
// hands its number over and closes the list.
QListWidget* PickList(const char* name, int count, int current, const QPoint& at,
                      const std::function<QIcon(int)>& icon, std::function<void(int)> picked);

// A number typed with "." or ","; none when it is no number in the range.
std::optional<double> ParseValue(const QString& text, double lo, double hi);

// A numeric field whose typed "." or "," becomes the program's decimal separator, and which shows its
// values with it.
class TNumEdit : public QLineEdit {
public:
    TNumEdit(QWidget* parent, int maxLength, int decimals);
    // The value when the text is a number in the range, else none.
    std::optional<double> Value(double lo, double hi) const { return ParseValue(text(), lo, hi); }
    void SetValue(double v);
    int Decimals = 2;
};

// What the check of a typed point number found.
enum class TTypedPoint : uint8_t {
    Group,     // the text only chose a point group: the field starts again at "1"
    Invalid,   // no point number: red
    NotInList, // yellow
    NoXY,      // in the list, without both coordinates
    Found      // the drawing's vertex record holds the point
};
// Parses the field's text through the drawing's coordinate list: the field is coloured, rewritten in the
// list's form and keeps the focus where the number fails; a found point goes into the drawing's vertex
// record (VertN), with its number in cb and its list index in index.
TTypedPoint CheckTypedPoint(TGdsPoly& g, TCisBodEdit& field, TCisloBoduKM& cb, int32_t& index);

} // namespace tarvo
