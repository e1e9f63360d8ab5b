/*
 * Lays out a read-only page about one parcel and copies prepared texts into it. The constructor
 * builds the widgets on a seven-column grid, with the optional parts hidden. Pis lets Data gather
 * the parcel's values through the given dataset and Dm1, and ShowData then transfers them to the
 * widgets. Widgets hold no state of their own that matters: each ShowData overwrites the texts,
 * lists and visibility from Data. An event filter keeps the protection list from reacting to
 * typing.
 */
#include "cadastre/parcel/qt/FrEnParcA.h"

#include "cadastre/parcel/qt/ParcOpisQt.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// The captions hold Czech letters as UTF-8, hence the explicit conversion. The parent owns the
// label.
QLabel* Caption(QWidget* parent, const char* text) {
    return new QLabel(QString::fromUtf8(text), parent);
}

} // namespace

TFrKnParcA::TFrKnParcA(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    LabSkParc = ValueLabel(this, "LabSkParc");
    LbDruh = ValueLabel(this, "LbDruh");
    LabParCis = ValueLabel(this, "LabParCis");
    LabPodlom = ValueLabel(this, "LabPodlom");
    LabDilPA = ValueLabel(this, "LabDilPA");
    LabPlocha = ValueLabel(this, "LabPlocha");
    LabZpUrVym = ValueLabel(this, "LabZpUrVym");
    LbKvalVym = ValueLabel(this, "LbKvalVym");
    LabKult = ValueLabel(this, "LabKult");
    lbDruhPoz = ValueLabel(this, "lbDruhPoz");
    LabVyuz = ValueLabel(this, "LabVyuz");
    LbVyuz = ValueLabel(this, "LbVyuz");
    LabBud = ValueLabel(this, "LabBud");
    LabCP = ValueLabel(this, "LabCP");
    LabLV = ValueLabel(this, "LabLV");
    LabMapl = ValueLabel(this, "LabMapl");
    Lab_OldKU = new QLabel(this);
    Lab_OldKU->setObjectName("Lab_OldKU");
    Lab_OldKU->setStyleSheet("color: red");
    LabStavDat = new QLabel(this);
    LabStavDat->setObjectName("LabStavDat");
    LabStavDat->setStyleSheet("color: red; font-weight: bold");
    LabDil = new QLabel("2 x", this);
    LabDil->setObjectName("LabDil");
    LabDil->setStyleSheet("color: red; font-weight: bold");
    // Stays hidden until ShowData finds LabDilVisible set; its text "2 x" is fixed.
    LabDil->hide();

    // r is the current grid row. Columns run from 0 to 6, and the last two numbers of addWidget
    // are the row and column spans, so a field starting in column 1 with span 6 reaches the right
    // edge. A field inserted between rows needs its own ++r, or it would overlap its neighbours.
    int r = 0;
    grid->addWidget(Caption(this, "Parcela"), r, 0);
    grid->addWidget(LabSkParc, r, 1);
    grid->addWidget(LbDruh, r, 2);
    grid->addWidget(LabParCis, r, 3);
    grid->addWidget(LabPodlom, r, 4);
    grid->addWidget(LabDilPA, r, 5);
    grid->addWidget(LabDil, r, 6);
    ++r;
    grid->addWidget(Lab_OldKU, r, 1, 1, 3);
    grid->addWidget(LabStavDat, r, 4, 1, 3);
    ++r;
    grid->addWidget(Caption(this, "Výměra"), r, 0);
    grid->addWidget(LabPlocha, r, 1);
    grid->addWidget(LabZpUrVym, r, 2);
    grid->addWidget(LbKvalVym, r, 3, 1, 4);
    ++r;
    grid->addWidget(Caption(this, "Druh pozemku"), r, 0);
    grid->addWidget(LabKult, r, 1);
    grid->addWidget(lbDruhPoz, r, 2, 1, 5);
    ++r;
    grid->addWidget(Caption(this, "Využití"), r, 0);
    grid->addWidget(LabVyuz, r, 1);
    grid->addWidget(LbVyuz, r, 2, 1, 5);
    ++r;
    grid->addWidget(Caption(this, "Budova"), r, 0);
    grid->addWidget(LabBud, r, 1, 1, 3);
    grid->addWidget(LabCP, r, 4, 1, 3);
    ++r;
    grid->addWidget(Caption(this, "Ochrana"), r, 0);
    OchrCombo = new QComboBox(this);
    OchrCombo->setObjectName("OchrCombo");
    OchrCombo->setEditable(false);
    // Routes the list's events through eventFilter, which needs OchrCombo to be assigned already
    // to recognise the sender.
    OchrCombo->installEventFilter(this);
    grid->addWidget(OchrCombo, r, 1, 1, 6);
    ++r;
    grid->addWidget(Caption(this, "List mapy"), r, 0);
    grid->addWidget(LabMapl, r, 1, 1, 2);
    grid->addWidget(Caption(this, "LV"), r, 3);
    grid->addWidget(LabLV, r, 4, 1, 3);
    ++r;
    Label14 = new QLabel(QString::fromUtf8(TKnParcPage::Label14), this);
    grid->addWidget(Label14, r++, 0, 1, 7);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The memo, the heading Label23, the list below it and the total share one fixed-pitch font,
    // so texts padded with spaces line up by character. Wrapping is off in the memo for the same
    // reason: a long line scrolls sideways instead of breaking.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Memo1->setFont(fixed);
    grid->addWidget(Memo1, r++, 0, 1, 7);
    Label23 = new QLabel(this);
    Label23->setObjectName("Label23");
    Label23->setFont(fixed);
    grid->addWidget(Label23, r++, 0, 1, 7);
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName("ListBox2");
    ListBox2->setFont(fixed);
    grid->addWidget(ListBox2, r++, 0, 1, 7);
    Label24 = new QLabel(QString::fromUtf8("Celkem "), this);
    Label25 = new QLabel(this);
    Label25->setObjectName("Label25");
    Label25->setFont(fixed);
    grid->addWidget(Label24, r, 0);
    grid->addWidget(Label25, r, 1, 1, 6);
    Label24->hide();
    Label25->hide();
}

// Sets a lower limit; the layout may still make the list taller.
void TFrKnParcA::SetListBoxMinHeight(int h) {
    ListBox2->setMinimumHeight(h);
}

// Data must be filled first, since ShowData reads nothing else.
void TFrKnParcA::Pis(const platform::TDbDataSet& par, TDmKnAdo& Dm1) {
    Data.Pis(par, Dm1);
    ShowData();
}

// Can be called repeatedly: both lists are cleared before they are filled, so entries of the
// previous parcel do not pile up.
void TFrKnParcA::ShowData() {
    const TKnParcPage& d = Data;
    // Pairs each label with its text in Data. A new text label has to be added here too, or it
    // would keep its initial text for every parcel. The pointers refer to Data itself and are used
    // within this call.
    const std::pair<QLabel*, const std::string*> labels[] = {
        {LabSkParc, &d.LabSkParc}, {LbDruh, &d.LbDruh},       {LabParCis, &d.LabParCis}, {LabPodlom, &d.LabPodlom},
        {LabDilPA, &d.LabDilPA},   {LabPlocha, &d.LabPlocha}, {LabZpUrVym, &d.LabZpUrVym}, {LbKvalVym, &d.LbKvalVym},
        {LabKult, &d.LabKult},     {lbDruhPoz, &d.lbDruhPoz}, {LabVyuz, &d.LabVyuz},     {LbVyuz, &d.LbVyuz},
        {LabBud, &d.LabBud},       {LabCP, &d.LabCP},         {LabLV, &d.LabLV},         {LabMapl, &d.LabMapl},
        {Lab_OldKU, &d.Lab_OldKU}, {LabStavDat, &d.LabStavDat}};
    for (const auto& [label, text] : labels)
        label->setText(QStr(*text));
    LabDil->setVisible(d.LabDilVisible);
    OchrCombo->clear();
    for (const std::string& o : d.OchrCombo)
        OchrCombo->addItem(QStr(o));
    if (OchrCombo->count() > 0)
        OchrCombo->setCurrentIndex(0);
    QString memo;
    // The line break goes before each line except the first, so "a" and "b" give two lines with no
    // blank one at the end, and an empty Memo1 clears the box.
    for (size_t i = 0; i < d.Memo1.size(); ++i)
        memo += (i ? "\n" : "") + QStr(d.Memo1[i]);
    Memo1->setPlainText(memo);
    // Puts the cursor at the start so that a long text is shown from its first line.
    Memo1->moveCursor(QTextCursor::Start);
    Label23->setText(QStr(d.Label23));
    ListBox2->clear();
    for (const std::string& l : d.ListBox2)
        ListBox2->addItem(QStr(l));
    Label25->setText(QStr(d.Label25));
    // The caption and the total appear or vanish together, so "Celkem" does not stand there
    // without a number.
    Label24->setVisible(d.TotalsVisible);
    Label25->setVisible(d.TotalsVisible);
}

// The protections are only looked at: typing changes nothing; pointing at the list shows its text.
bool TFrKnParcA::eventFilter(QObject* watched, QEvent* event) {
    if (watched == OchrCombo) {
        // The hint is taken when the pointer enters, so it matches the entry chosen at that
        // moment, including one too long for the box.
        if (event->type() == QEvent::Enter)
            OchrCombo->setToolTip(OchrCombo->currentText());
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* k = static_cast<QKeyEvent*>(event);
            const bool enterOrEsc = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape;
            // Swallows Backspace and keys that produce text, which would otherwise jump to an
            // entry by its first letter. The letter "a" is stopped; the Down arrow has no text and
            // still moves through the list. Enter and Escape do carry text but are let through, so
            // the list and the window around it can react to them.
            if (k->key() == Qt::Key_Backspace || (!k->text().isEmpty() && !enterOrEsc))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvo
