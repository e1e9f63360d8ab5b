#include "webviewing/qt/PasswFrm.h"

#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "foundation/qt/QtLoops.h" // ExecDialog
#include "platform/Utf8.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo {

namespace {

constexpr int MaxDelka = 32;

bool Platny(const std::string& s) {
    const size_t n = platform::Utf8Length(s);
    return n >= 6 && n <= MaxDelka;
}

} // namespace

TPasswFrm::TPasswFrm(QWidget* parent) : QDialog(parent) {
    setObjectName("PasswFrm");
    setWindowTitle(QString::fromUtf8("Zadání uživatele a hesla"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout(this);
    auto* label1 = new QLabel(QString::fromUtf8("&Uživatel"), this);
    OvcSimpleField1 = new QLineEdit(this);
    OvcSimpleField1->setObjectName("OvcSimpleField1");
    OvcSimpleField1->setMaxLength(MaxDelka);
    label1->setBuddy(OvcSimpleField1);
    auto* label2 = new QLabel(QString::fromUtf8("&Heslo"), this);
    OvcSimpleField2 = new QLineEdit(this);
    OvcSimpleField2->setObjectName("OvcSimpleField2");
    OvcSimpleField2->setMaxLength(MaxDelka);
    OvcSimpleField2->setEchoMode(QLineEdit::Password);
    label2->setBuddy(OvcSimpleField2);
    Button3 = new QPushButton("H", this);
    Button3->setObjectName("Button3");
    Button3->setToolTip(QString::fromUtf8("Odkryje/skryje heslo"));
    Button3->setAutoDefault(false);
    Button3->setProperty("tag", 0);
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    Label3->setStyleSheet("color: red");
    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    Button2 = new QPushButton("Storno", this);
    Button2->setObjectName("Button2");
    Button2->setAutoDefault(false);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(OvcSimpleField1, 0, 1, 1, 2);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(OvcSimpleField2, 1, 1);
    grid->addWidget(Button3, 1, 2);
    grid->addWidget(Label3, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 3, 0, 1, 3);

    OvcSimpleField1->installEventFilter(this);
    OvcSimpleField2->installEventFilter(this);
    connect(OvcSimpleField2, &QLineEdit::textEdited, this, [this] { Kontrola(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Potvrd(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { Odkryj(); });
}

void TPasswFrm::InitValues(const std::string& p1, const std::string& p2) {
    OvcSimpleField1->setText(QString::fromStdString(p1));
    // The stored password stays out of the field, so that "H" cannot show it: an empty field keeps it.
    OvcSimpleField2->clear();
    FUlozene = p2;
}

std::string TPasswFrm::Heslo() const {
    const std::string typed = OvcSimpleField2->text().toStdString();
    return typed.empty() ? FUlozene : typed;
}

uint8_t TPasswFrm::PasswordCheckNone(const std::string& p1, const std::string& p2) {
    const uint8_t n = uint8_t(Platny(p1)) + uint8_t(Platny(p2));
    if (FOpousti)
        return n;
    if (n == 0)
        OvcSimpleField1->setFocus();
    else if (n == 1)
        OvcSimpleField2->setFocus();
    return n;
}

void TPasswFrm::Kontrola() {
    const std::string user = OvcSimpleField1->text().toStdString();
    OK = OnTest ? OnTest(user, Heslo()) : 0;
    ZadanyUzivatel = user;
    if (OK == 2)
        Label3->clear();
}

void TPasswFrm::Potvrd() {
    Kontrola();
    ZadaneHeslo = Heslo();
    if (OK == 0) {
        Label3->setText(QString::fromUtf8("Neznámý uživatel"));
        OvcSimpleField1->setFocus();
    } else if (OK == 1) {
        Label3->setText(QString::fromUtf8("Nesprávné heslo"));
        OvcSimpleField2->setFocus();
    } else {
        accept();
    }
}

void TPasswFrm::Odkryj() {
    const int tag = 1 - Button3->property("tag").toInt();
    Button3->setProperty("tag", tag);
    OvcSimpleField2->setEchoMode(tag ? QLineEdit::Normal : QLineEdit::Password);
    OvcSimpleField2->setFocus();
}

void TPasswFrm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Kontrola();
    OvcSimpleField1->setFocus();
}

bool TPasswFrm::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut && (o == OvcSimpleField1 || o == OvcSimpleField2)) {
        // The focus goes where the user takes it: pulled back, a short name could not be mended.
        FOpousti = true;
        Kontrola();
        FOpousti = false;
    }
    return QDialog::eventFilter(o, e);
}

bool ZadaniUzivateleHesla(std::string& user, std::string& password, const std::string& suffix) {
    TPasswFrm d(TQtPlacementTarget::MainForm());
    d.ZadanyUzivatel = user;
    d.ZadaneHeslo = password;
    d.InitValues(user, password);
    d.setWindowTitle(d.windowTitle() + " " + QString::fromStdString(suffix));
    d.OnTest = [&d](const std::string& p1, const std::string& p2) { return d.PasswordCheckNone(p1, p2); };
    if (ExecDialog(d) != QDialog::Accepted)
        return false;
    user = d.ZadanyUzivatel;
    password = d.ZadaneHeslo;
    return true;
}

} // namespace tarvo
