/*
 * The parameter page gathers the settings of a map change and hands them over as one TKmdParam,
 * and the functions after it serve the windows that enter points. MaskaCisla limits what can be
 * typed and PrectiCislo has the list parse it, while BodZMapy turns a press in the map into a
 * point. The rest colours fields, prints lines, removes auxiliary elements and reports the end of
 * a command. Most of these reach shared objects that may be absent, and then do nothing.
 */
#include "geomplan/qt/KmdParam.h"

#include "workdrawing/DWorkGds_Ports.h" // WorkGdsPorts

#include "display/DGBroker.h"  // TEventRec, GDM_MOUSEDOWN
#include "display/DgContext.h" // Disp
#include "display/DgData.h"    // GdsFromHandle
#include "display/GdsPm.h"     // TGDSpom
#include "platform/Messages.h"
#include "pointlists/SezObj0.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD
#include "workdrawing/MainPomPort.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo {

namespace {
QString Utf(const char* s) {
    return QString::fromUtf8(s);
}
} // namespace

TKmdParamPage::TKmdParamPage(QWidget* parent, bool puvod) : QWidget(parent) {
    setObjectName("Default");
    auto* lay = new QVBoxLayout(this);
    auto* box = new QGroupBox(Utf("&Zobrazovací soustava"), this);
    auto* boxLay = new QVBoxLayout(box);
    RadioGroup1 = new QButtonGroup(box);
    int id = 0;
    for (const char* s : {"&Gusterberg", "S&V. Štěpán", "&S-JTSK"}) {
        auto* b = new QRadioButton(Utf(s), box);
        // The ids follow the order of the names, 0 to 2; Soustava and Par depend on it.
        RadioGroup1->addButton(b, id++);
        boxLay->addWidget(b);
    }
    lay->addWidget(box);
    auto* form = new QFormLayout;
    CbxTrida = new QComboBox(this);
    for (int k = 1; k <= 8; ++k)
        CbxTrida->addItem(QString::number(k));
    // Index 4 is code 5, as the items start at 1.
    CbxTrida->setCurrentIndex(4);
    LbTrida = new QLabel(Utf("&Kód kvality "), this);
    LbTrida->setBuddy(CbxTrida);
    form->addRow(LbTrida, CbxTrida);
    cbxMer = new QComboBox(this);
    for (const char* m : KmdMeritka)
        cbxMer->addItem(Utf(m));
    cbxMer->setCurrentIndex(3);
    LbMer = new QLabel(Utf("&Měřítko mapy "), this);
    LbMer->setBuddy(cbxMer);
    form->addRow(LbMer, cbxMer);
    if (puvod) {
        edit1 = new QComboBox(this);
        edit1->setEditable(true);
        edit1->lineEdit()->setMaxLength(32);
        for (const char* p : {"Grafická mapa ", "Číselný výpočet z měření pro mapu ",
                              "Kartometrická digitalizace číselné mapy ", "Fotogrammetricky zaměřená mapa  "})
            edit1->addItem(Utf(p));
        // No origin is preselected, so the text stays empty until one is chosen or typed.
        edit1->setCurrentIndex(-1);
        auto* lb = new QLabel(Utf("&Původ KM-D"), this);
        lb->setBuddy(edit1);
        form->addRow(lb, edit1);
        // A scale chosen is appended to an origin that ends in a blank.
        connect(cbxMer, &QComboBox::activated, this, [this](int item) {
            // The activated signal comes only from a choice by the user, so the index set above
            // adds no scale to the text.
            edit1->setEditText(
                QString::fromStdString(PuvodSMeritkem(edit1->currentText().toStdString(), item)));
        });
    }
    lay->addLayout(form);
    Button1 = new QPushButton(Utf("Pokračuj >"), this);
    lay->addWidget(Button1);
    lay->addStretch();
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this](int item) { Soustava(item); });
    // Called last because it enables and disables widgets that must all exist by now.
    Soustava(2);
}

// Serves both the click and the start value. Checking a button in code emits no click, so this
// does not call itself again. The quality code is open only for item 2, the scale only for the
// others.
void TKmdParamPage::Soustava(int item) {
    if (QAbstractButton* b = RadioGroup1->button(item))
        b->setChecked(true);
    const bool jtsk = item == 2;
    CbxTrida->setEnabled(jtsk);
    LbTrida->setEnabled(jtsk);
    cbxMer->setEnabled(!jtsk);
    LbMer->setEnabled(!jtsk);
}

// Both the code and the scale are filled in, including the one whose box is disabled, so the
// reader has to go by Soustava. Without the origin box, Puvod keeps its default.
TKmdParam TKmdParamPage::Par() const {
    TKmdParam p;
    p.Soustava = RadioGroup1->checkedId();
    p.Kod = CbxTrida->currentIndex() + 1;
    p.MerItem = cbxMer->currentIndex();
    if (edit1)
        p.Puvod = edit1->currentText().toStdString();
    return p;
}

void MaskaCisla(QLineEdit& e, int32_t delCB) {
    // Lengths other than 12 and 15 count as 10: for 8 the pattern still accepts 1234567890.12. An
    // empty field passes too.
    const int n = delCB == 15 ? 15 : delCB == 12 ? 12 : 10;
    // The digits of the number and the version a list may write after it.
    const QString maska = QString("[0-9]{0,%1}(\\.[0-9]{0,3})?").arg(n);
    // Setting a validator does not delete the previous one, which would pile up under the field
    // with every new binding.
    delete e.validator();
    e.setValidator(new QRegularExpressionValidator(QRegularExpression(maska), &e));
}

// The list returns -1 for a group alone, 0 for a number and something else for a text it cannot
// read. cb may be used only after Cislo.
TZadaneCislo PrectiCislo(TXyzObj0& s, QLineEdit& e, TCisloBoduKM& cb) {
    const int32_t rc = s.StrToCb(cb, e.text().toStdString(), false);
    if (rc == -1) {
        e.clear();
        e.setFocus();
        return TZadaneCislo::Skupina;
    }
    if (rc != 0)
        return TZadaneCislo::Chybne;
    e.setText(QString::fromStdString(s.TiskCisBod(cb)));
    return TZadaneCislo::Cislo;
}

void TiskniPrn(const std::vector<std::string>& lines) {
    TMainPomPort& pom = MainPomPort();
    pom.PrnBeginUpdate();
    for (const std::string& l : lines)
        pom.AddPrn(1, l);
    pom.PrnEndUpdate();
}

void BarvaPole(QWidget& w, const QColor& c) {
    QPalette pal = w.palette();
    // Edits paint with Base and filled labels with Window, so setting both lets one function serve
    // either.
    pal.setColor(QPalette::Base, c);
    pal.setColor(QPalette::Window, c);
    w.setPalette(pal);
}

void NormalniPole(QWidget& w) {
    // An empty palette drops the widget's own colours and lets it inherit again.
    w.setPalette(QPalette());
}

std::string BodZMapy(TGdsPoly& g, TEventRec& e, TSelObjVert_2& vert, TGDSource*& zdroj) {
    using platform::ssCtrl;
    using platform::ssLeft;
    zdroj = nullptr;
    // The shift state must match exactly, so a press with Shift held as well enters nothing. zdroj
    // is cleared beforehand and stays null on every empty return.
    if (e.ev != GDM_MOUSEDOWN ||
        !(e.evShift == TShiftState{ssLeft} || e.evShift == TShiftState{ssLeft, ssCtrl}))
        return {};
    const std::string text = g.TestNewVert(&e, vert, &g);
    const TBlizkeGds* bl = Disp().BlizkeGlob.get();
    // The count is tested before the first near object is read for its source.
    if (text.empty() || !bl || bl->nBlizObj < 1)
        return {};
    zdroj = GdsFromHandle(bl->BlizkeObj[0].o.Source);
    return text;
}

void SmazPomEl(TGDSpomEl*& el) {
    if (TGDSpom* spom = Disp().SpomGlob; spom && el)
        spom->DelElem_(el);
    // Cleared even when there is no auxiliary drawing, so the caller never keeps a stale pointer.
    el = nullptr;
}

void ZpravaGp(const std::string& text) {
    if (TWorkGdsDialogs* d = WorkGdsPorts().Dialogs)
        d->ShowMessage(text);
}

void UkonciPrikazKmd(int64_t cmd, int64_t jenTen) {
    platform::TMessageBus& bus = platform::MessageBus();
    // Without a main window nobody is told. The message carries jenTen first and the command
    // second, the reverse of the parameters here.
    if (bus.MainWindow())
        bus.Post(bus.MainWindow(), GDM_ENDCMD, jenTen, cmd);
}

} // namespace tarvo
