// "Vložte souřadnice bodu": the modal dialog in which the user types one point in the displayed
// coordinate system, plane Y and X or latitude B and longitude L in degrees, minutes and seconds, or
// copies two numbers to the clipboard from any program while it shows. The rules of the degree fields
// and of the clipboard text are plain functions below the dialog.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint
#include "shell/ShellWindows.h" // TPointEntryWindow

#include <QDialog>
#include <QString>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TMainPom;
class TNumEdit;

// The limits of a degree field in degrees.
struct TDegLimits {
    double Min = 0, Max = 0;
};
inline constexpr TDegLimits LimitsB{48.3333333333333, 51}; // 48° 20´ to 51°
inline constexpr TDegLimits LimitsL{12, 19};

// The text of a value in the fields' mask "99° 99´ 99˝ 99999" (five decimals of the seconds).
QString DegText(double deg);

// The check of the character just typed at the index (0-based) of the field's text against the limits:
// empty when it may stand, else the message ("Pouze číslice 4..5").
QString CheckDegDigit(const QString& text, int at, const TDegLimits& lim);

// What the full reading of a field gives: the value in degrees, clamped to the limits, with the
// clamp's message and the text rewritten; no value when a part does not convert. onEnter: once the
// degrees convert every blank counts as a zero; otherwise only the decimals' blanks do.
struct TDegValue {
    std::optional<double> Value;
    QString Text;    // the field's text, the limit's text after a clamp
    QString Message; // "Minimální hodnota je ..." or "Maximální hodnota je ..." after a clamp
};
TDegValue ReadDeg(const QString& text, const TDegLimits& lim, bool onEnter);

// Two coordinates taken from a clipboard text (Y first); none unless two numbers are found. Numbers
// without letters in the order X, Y of the S-JTSK ranges are swapped.
std::optional<TDPoint> ClipboardYX(const std::string& text);

class TFVlozXY : public QDialog, public TPointEntryWindow {
public:
    explicit TFVlozXY(QWidget* owner = nullptr);
    ~TFVlozXY() override;

    // Shown modally; on OK the typed point in working coordinates (GetXYD).
    bool Execute(TDPoint& p) override;
    // The typed values through the helper's ScreenToWorld: first X (or B), second Y (or L); B and L in
    // radians for system 3, in degrees for 4.
    void GetXYD(TDPoint& p) const;
    // Working coordinates shown in the displayed system: the first into Xed, the second into Yed.
    void SetXYD(const TDPoint& p);
    // Takes a clipboard text: two numbers fill Yed and Xed and click OK.
    void TakeClipboard(const std::string& text);

    void Show() override { show(); }
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    TNumEdit* Yed = nullptr;
    TNumEdit* Xed = nullptr;
    QLineEdit* B_VGS = nullptr;
    QLineEdit* L_VGS = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    double B = 0, L = 0; // the last valid values, in degrees

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    bool Angles() const;
    // A change of a degree field: the typed digit checked, then the value read.
    void DegEdited(QLineEdit& field, const TDegLimits& lim, double& value);
    // The full reading on Enter; true when the value is valid.
    bool DegEnter(QLineEdit& field, const TDegLimits& lim, double& value);
    void Apply(QLineEdit& field, const TDegValue& v, double& value);
    void Error(const QString& message);

    QString FOldB, FOldL;
    bool FRewriting = false;
    QMetaObject::Connection FClip;
};

} // namespace tarvo
