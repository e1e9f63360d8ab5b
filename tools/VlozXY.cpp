/*
 * Takes one point in the displayed coordinate system from the user and returns it in working
 * coordinates. Plane values stay in the number fields until GetXYD reads them, while each edit of
 * a degree field runs through DegEdited, CheckDegDigit and ReadDeg, and Apply stores the result in
 * B or L. While the dialog shows, a clipboard change that ClipboardYX can read as two numbers
 * fills the plane fields and clicks OK. FOldB and FOldL must keep step with the shown text,
 * because the digit just typed is found by comparing the two.
 */
#include "tools/VlozXY.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "platform/IniFile.h"
#include "platform/Sound.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "tools/ToolWidgets.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>
#include <vector>

namespace tarvo {

namespace {

constexpr const char* VlozXYStorage = "VlozXY";
constexpr const char* DegMask = "99° 99´ 99˝ 99999;_";
constexpr int64_t UnitsPerDegree = 3600LL * 100000; // hundred-thousandths of a second

bool Blank(QChar c) {
    return c == '_' || c == ' ';
}

// The digits of the text from..from+len as a number; none when one is missing (blanks counted as zeros
// where asked).
std::optional<int> Part(const QString& text, int from, int len, bool blanksZero) {
    if (text.size() < from + len)
        return std::nullopt;
    int v = 0;
    for (int i = from; i < from + len; ++i) {
        const QChar c = text[i];
        // A blank holds its decimal place: "3_" reads as 30 with blanksZero, and as no number
        // without it.
        if (blanksZero && Blank(c))
            v *= 10;
        else if (c.isDigit())
            v = v * 10 + c.digitValue();
        else
            return std::nullopt;
    }
    return v;
}

} // namespace

QString DegText(double deg) {
    // Rounded once, before the split, so that a carry runs through all parts: 48.3333333333333
    // becomes 17,400,000,000 units and shows as 48° 20´ 00˝ 00000, not as 19´ 59˝ with a full
    // fraction.
    const int64_t u = std::llround(deg * double(UnitsPerDegree));
    const int64_t d = u / UnitsPerDegree, m = u % UnitsPerDegree / (60 * 100000), s = u % (60 * 100000) / 100000,
                  f = u % 100000;
    return QString::asprintf("%02lld° %02lld´ %02lld˝ %05lld", static_cast<long long>(d), static_cast<long long>(m),
                             static_cast<long long>(s), static_cast<long long>(f));
}

QString CheckDegDigit(const QString& text, int at, const TDegLimits& lim) {
    // Blanks, separators and the index -1 of an unchanged text pass, so deleting a digit is not
    // refused.
    if (at < 0 || at >= text.size() || !text[at].isDigit())
        return {};
    const QString mn = DegText(lim.Min), mx = DegText(lim.Max);
    const QChar c = text[at];
    if (at == 0) {
        if (c < mn[0] || c > mx[0])
            return QString("Pouze číslice %1..%2").arg(mn[0]).arg(mx[0]);
        return {};
    }
    const bool tens = at == 4 || at == 8; // the tens of minutes and of seconds
    const QChar top = tens ? '5' : '9';
    // A limit binds a digit just while everything before it equals that limit's text. For B, after
    // "48° " the tens of minutes must be 2..5 and after "5" the second digit 0..1, while after
    // "49° " neither limit matters. For L both limits begin with 1, and this branch serves both,
    // since 9 is also the last digit of 19.
    if (text.left(at) == mn.left(at)) {
        if (c < mn[at] || c > top)
            return QString("Pouze číslice %1..%2").arg(mn[at]).arg(top);
    } else if (text.left(at) == mx.left(at)) {
        if (c > mx[at])
            return QString("Pouze číslice 0..%1").arg(mx[at]);
    } else if (tens && c > '5') {
        return "Pouze číslice 0..5";
    }
    return {};
}

TDegValue ReadDeg(const QString& text, const TDegLimits& lim, bool onEnter) {
    TDegValue r;
    r.Text = text;
    // The offsets are those of the mask. Missing decimals count as zeros even while typing, so
    // "49° 30´ 15˝ _____" already gives 49.504167.
    const std::optional<int> d = Part(text, 0, 2, false), m = Part(text, 4, 2, onEnter),
                             s = Part(text, 8, 2, onEnter), f = Part(text, 12, 5, true);
    if (!d || !m || !s || !f)
        return r;
    double v = *d + *m / 60.0 + (*s + *f / 100000.0) / 3600;
    // The lower limit of B lies a hair below 48 + 20/60, so a typed 48° 20´ passes without a
    // clamp.
    if (v < lim.Min) {
        v = lim.Min;
        r.Text = DegText(lim.Min);
        r.Message = "Minimální hodnota je " + r.Text;
    } else if (v > lim.Max) {
        v = lim.Max;
        r.Text = DegText(lim.Max);
        r.Message = "Maximální hodnota je " + r.Text;
    }
    r.Value = v;
    return r;
}

std::optional<TDPoint> ClipboardYX(const std::string& text) {
    // Cleaned: no quotes, upper case, 8-bit, blanks collapsed, only the characters of numbers and
    // their letters, trimmed, "," as ".".
    std::string s;
    for (char c : Utf8ToAnsi(QString::fromStdString(text).toUpper().toStdString())) {
        if (c == '"' || c == '\'')
            continue;
        if (c == ' ' && !s.empty() && s.back() == ' ')
            continue;
        // A comma is a decimal point here and does not part two numbers; tabs, blanks and
        // semicolons do. An "=" is kept for now and falls out below when it follows a letter, as
        // in "Y=5".
        if (c == '\t' || c == ' ' || c == '+' || c == ',' || c == '-' || c == '.' || c == ';' || c == '=' ||
            c == 'X' || c == 'Y' || (c >= '0' && c <= '9'))
            s += c == ',' ? '.' : c;
    }
    std::vector<std::string> tokens;
    std::string token;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == '\t' || s[i] == ' ' || s[i] == ';') {
            const size_t lead = token.find_first_not_of("+.");
            if (lead != std::string::npos)
                tokens.push_back(token.substr(lead));
            token.clear();
        } else {
            token += s[i];
        }
    }
    std::optional<double> y, x;
    int found = 0;
    bool swap = true;
    for (const std::string& t : tokens) {
        if (found == 2)
            break;
        const bool letter = t[0] == 'X' || t[0] == 'Y';
        std::string number;
        for (char c : letter ? t.substr(1) : t)
            if (!letter || (c >= '0' && c <= '9') || c == '-' || c == '.')
                number += c;
        // A letter rules out the swap by range even when its number stands in the next token, as
        // in "Y 1043000".
        if (letter)
            swap = false;
        bool ok = false;
        const double v = QString::fromStdString(number).toDouble(&ok);
        if (!ok)
            continue;
        const bool isY = letter ? t[0] == 'Y' : found == 0;
        (isY ? y : x) = v;
        ++found;
    }
    // Two numbers for the same axis leave the other one empty and give no point.
    if (found < 2 || !y || !x)
        return std::nullopt;
    // "1043000 743000" puts 1043000 into y and 743000 into x; both fit these ranges, so the result
    // is Y 743000 and X 1043000. The ranges do not overlap, so a pair in the right order is left
    // alone.
    if (swap && *y >= 935000 && *y <= 1228000 && *x >= 431000 && *x <= 905000)
        std::swap(*y, *x);
    return TDPoint{*x, *y};
}

TFVlozXY::TFVlozXY(QWidget* owner) : QDialog(owner) {
    setObjectName("FVlozXY");
    setWindowTitle("Vložte souřadnice bodu");
    Label1 = new QLabel("Y", this);
    Label2 = new QLabel("X", this);
    for (QLabel* l : {Label1, Label2}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    Yed = new TNumEdit(this, 12, 2);
    Xed = new TNumEdit(this, 12, 2);
    Yed->setObjectName("Yed");
    Xed->setObjectName("Xed");
    B_VGS = new QLineEdit(this);
    L_VGS = new QLineEdit(this);
    B_VGS->setObjectName("B_VGS");
    L_VGS->setObjectName("L_VGS");
    for (QLineEdit* e : {B_VGS, L_VGS})
        e->setInputMask(DegMask);
    BtnOK = new QPushButton("OK", this);
    BtnCancel = new QPushButton("Storno", this);
    // Enter on OK closes; the fields take their own Enter first.
    BtnOK->setDefault(true);
    BtnCancel->setAutoDefault(false);
    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Yed, 0, 1);
    grid->addWidget(B_VGS, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Xed, 1, 1);
    grid->addWidget(L_VGS, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    new TKeyFilter(*Yed, EnterMovesTo(Xed, [] {}));
    new TKeyFilter(*Xed, EnterMovesTo(BtnOK, [] {}));
    // The returned function outlives this constructor, so its references must be to members and to
    // the namespace-wide limits. Enter counts as handled even when the reading fails, and the
    // focus then stays on the field.
    auto enter = [this](QLineEdit& field, const TDegLimits& lim, double& value, QWidget* next) {
        return [this, &field, &lim, &value, next](QEvent::Type t, int key) {
            if (t != QEvent::KeyPress || (key != Qt::Key_Return && key != Qt::Key_Enter))
                return false;
            if (DegEnter(field, lim, value))
                next->setFocus();
            return true;
        };
    };
    new TKeyFilter(*B_VGS, enter(*B_VGS, LimitsB, B, L_VGS));
    new TKeyFilter(*L_VGS, enter(*L_VGS, LimitsL, L, BtnOK));
    connect(B_VGS, &QLineEdit::textChanged, this, [this] { DegEdited(*B_VGS, LimitsB, B); });
    connect(L_VGS, &QLineEdit::textChanged, this, [this] { DegEdited(*L_VGS, LimitsL, L); });
    // Taken after the mask is set, so that the first typed digit is compared with the blank mask
    // and not with an empty text.
    FOldB = B_VGS->displayText();
    FOldL = L_VGS->displayText();

    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, VlozXYStorage, {fpState, fpLocation});
    }
}

TFVlozXY::~TFVlozXY() {
    disconnect(FClip);
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, VlozXYStorage);
        f.UpdateFile();
    }
}

bool TFVlozXY::Angles() const {
    const TMainPom* pom = MainPomPtr();
    return pom && (pom->FTypPisSour == 3 || pom->FTypPisSour == 4);
}

void TFVlozXY::showEvent(QShowEvent* e) {
    const TMainPom* pom = MainPomPtr();
    setWindowTitle(QString::fromStdString("Vložte souřadnice - " + (pom ? pom->FTypPisSourName : std::string())));
    const bool angles = Angles();
    Label1->setText(angles ? "B" : "Y");
    Label2->setText(angles ? "L" : "X");
    Yed->setVisible(!angles);
    Xed->setVisible(!angles);
    B_VGS->setVisible(angles);
    L_VGS->setVisible(angles);
    QDialog::showEvent(e);
    (angles ? static_cast<QWidget*>(B_VGS) : Yed)->setFocus();
    // Text copied by any program while the dialog shows is taken over.
    QClipboard* clip = QGuiApplication::clipboard();
    // A second show event with no hide in between would otherwise leave two connections, and one
    // copy would be taken twice.
    disconnect(FClip);
    FClip = connect(clip, &QClipboard::dataChanged, this, [this, clip] {
        if (const QMimeData* d = clip->mimeData(); d && d->hasText())
            TakeClipboard(clip->text().toStdString());
    });
}

void TFVlozXY::hideEvent(QHideEvent* e) {
    disconnect(FClip);
    QDialog::hideEvent(e);
}

bool TFVlozXY::Execute(TDPoint& p) {
    if (ExecDialog(*this) != QDialog::Accepted)
        return false;
    GetXYD(p);
    return true;
}

void TFVlozXY::GetXYD(TDPoint& p) const {
    const TMainPom* pom = MainPomPtr();
    const int32_t system = pom ? pom->FTypPisSour : 1;
    // Wide enough that the range plays no part in practice; a field that yields no number counts
    // as 0.
    const double huge = 1e15;
    TDPoint in{Xed->Value(-huge, huge).value_or(0), Yed->Value(-huge, huge).value_or(0)};
    if (system == 3)
        in = {B * std::numbers::pi / 180, L * std::numbers::pi / 180};
    else if (system == 4)
        in = {B, L};
    double h = 0;
    if (pom)
        pom->ScreenToWorld(in, p, h, 0);
    else
        p = in;
}

void TFVlozXY::SetXYD(const TDPoint& p) {
    TDPoint s = p;
    double h = 0;
    if (const TMainPom* pom = MainPomPtr())
        pom->WorldToScreen(p, s, h, 0);
    Xed->SetValue(s.X);
    Yed->SetValue(s.Y);
}

void TFVlozXY::TakeClipboard(const std::string& text) {
    const std::optional<TDPoint> p = ClipboardYX(text);
    if (!p)
        return;
    Yed->SetValue(p->Y);
    Xed->SetValue(p->X);
    BtnOK->click();
}

void TFVlozXY::Error(const QString& message) {
    ShellDialogs().ShowError(message.toStdString());
}

void TFVlozXY::Apply(QLineEdit& field, const TDegValue& v, double& value) {
    if (!v.Value) {
        FieldColour(field, Qt::yellow);
        return;
    }
    if (!v.Message.isEmpty()) {
        // setText fires textChanged, which would bring DegEdited back in here. With the flag up it
        // returns at once, so the old text has to be updated by hand. The flag is down again
        // before the message opens.
        FRewriting = true;
        field.setText(v.Text);
        (&field == B_VGS ? FOldB : FOldL) = field.displayText();
        FRewriting = false;
        Error(v.Message);
    }
    value = *v.Value;
    FieldColour(field, Qt::white);
}

void TFVlozXY::DegEdited(QLineEdit& field, const TDegLimits& lim, double& value) {
    if (FRewriting)
        return;
    QString& old = &field == B_VGS ? FOldB : FOldL;
    const QString text = field.displayText();
    int at = -1;
    // The first position that differs from the previous text is taken as the character just typed.
    for (int i = 0; i < text.size() && at < 0; ++i)
        if (i >= old.size() || text[i] != old[i])
            at = i;
    // Stored before the check, because a refused digit stays in the field and the next change must
    // be compared with it.
    old = text;
    if (const QString message = CheckDegDigit(text, at, lim); !message.isEmpty()) {
        platform::Beep();
        Error(message);
        // The cursor goes back onto the refused digit so that the next key overtypes it; the last
        // valid value is kept.
        field.setCursorPosition(at);
        FieldColour(field, Qt::yellow);
        return;
    }
    Apply(field, ReadDeg(text, lim, false), value);
}

// A clamped value counts as valid too, so the focus moves on after the message. Blanks are zeros
// here: minutes typed as "1_" are read as 10.
bool TFVlozXY::DegEnter(QLineEdit& field, const TDegLimits& lim, double& value) {
    const TDegValue v = ReadDeg(field.displayText(), lim, true);
    Apply(field, v, value);
    return v.Value.has_value();
}

} // namespace tarvo
