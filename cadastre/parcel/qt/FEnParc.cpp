/*
 * Builds the parcel dialog, refills it whenever the register module reports another parcel, and
 * sends the parcel's description to the protocol, the clipboard or the printer. On a change Data
 * works out its texts first; the window then copies them into its labels and lists, while the
 * labels in DbLabels read the parcel table themselves. The three outputs share Lines, which starts
 * the description anew for each of them. The window's placement is read at construction and
 * written at every hiding.
 */
#include "cadastre/parcel/qt/FEnParc.h"

#include "cadastre/register/DmEnDat.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h"
#include "foundation/qt/QtForms.h"
#include "platform/IniFile.h"
#include "platform/qtprint/PrintText.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>

#include <algorithm>

namespace tarvo {

TFEnParc::TFEnParc(TDmEn2& dm, QWidget* parent)
    : QDialog(parent), Data(dm), OpenPrinter(platform::OpenPrinterTextFile) {
    setWindowTitle(QString::fromUtf8("Informace o parcele"));
    auto* grid = new QGridLayout(this);
    MainMenu = new QMenuBar(this);
    QMenu* menu = MainMenu->addMenu(QString::fromUtf8("&Výpis"));
    fnCopyPrn = menu->addAction(QString::fromUtf8("&Opis"), this, [this] { CopyPrn(); });
    fnEnToClip = menu->addAction(QString::fromUtf8("&Schránka"), this, [this] { EnToClip(); });
    fnPrintEn = menu->addAction(QString::fromUtf8("&Tisk"), this, [this] { PrintEn(); });
    grid->setMenuBar(MainMenu);

    // Enters the label in DbLabels under its field name, which is how InitDS finds what to show in
    // it; a label made with ValueLabel alone is left to OnChangeParc.
    const auto field = [&](const char* name) {
        QLabel* l = ValueLabel(this, name);
        DbLabels.emplace_back(l, name);
        return l;
    };
    const auto caption = [&](const char* text, int row) { grid->addWidget(new QLabel(QString::fromUtf8(text), this), row, 0); };
    LbDruh = ValueLabel(this, "LbDruh");
    lbDruhPoz = ValueLabel(this, "lbDruhPoz");
    LbVyuz = ValueLabel(this, "LbVyuz");
    LbVlVztah = ValueLabel(this, "LbVlVztah");
    LbKvalVym = ValueLabel(this, "LbKvalVym");
    LabPVZ = ValueLabel(this, "LabPVZ");
    // The row being filled. The last widget of a row carries the r++, so a widget added to a row
    // has to come before that one.
    int r = 0;
    caption("Parcela", r);
    grid->addWidget(field("PARSKUP"), r, 1);
    grid->addWidget(LbDruh, r, 2);
    grid->addWidget(field("PARCIS"), r, 3);
    grid->addWidget(field("PARPOD"), r, 4);
    grid->addWidget(field("PARDIL"), r++, 5);
    caption("Výměra", r);
    grid->addWidget(field("VYMERA"), r, 1);
    grid->addWidget(field("KVALITA"), r, 2);
    grid->addWidget(LbKvalVym, r++, 3, 1, 3);
    caption("Druh pozemku", r);
    grid->addWidget(field("DRUHPOZ"), r, 1);
    grid->addWidget(lbDruhPoz, r++, 2, 1, 4);
    caption("Využití", r);
    grid->addWidget(field("NEMVYUZ"), r, 1);
    grid->addWidget(LbVyuz, r++, 2, 1, 4);
    caption("Ochrana", r);
    grid->addWidget(field("NEMOCHR"), r, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("Číslo popisné"), this), r, 2);
    grid->addWidget(field("CPCE"), r++, 3);
    caption("Vlastnický vztah", r);
    grid->addWidget(field("VLVZTAH"), r, 1);
    grid->addWidget(LbVlVztah, r++, 2, 1, 4);
    caption("Pol.výkazu změn", r);
    grid->addWidget(LabPVZ, r++, 1, 1, 2);
    caption("List mapy", r);
    grid->addWidget(field("MAPA"), r, 1);
    grid->addWidget(new QLabel("LV", this), r, 2);
    grid->addWidget(field("LVCIS"), r++, 3);

    // A fixed-width font for headings and lists alike, so that the columns of the heading stand
    // above those of the rows.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Label14 = new QLabel(QString::fromUtf8(TEnParc::Label14), this);
    Label14->setFont(fixed);
    grid->addWidget(Label14, r++, 0, 1, 6);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setFont(fixed);
    grid->addWidget(ListBox1, r++, 0, 1, 6);
    Label23 = new QLabel(this);
    Label23->setFont(fixed);
    grid->addWidget(Label23, r++, 0, 1, 6);
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName("ListBox2");
    ListBox2->setFont(fixed);
    grid->addWidget(ListBox2, r++, 0, 1, 6);
    Label24 = new QLabel(QString::fromUtf8(TEnParc::Label24), this);
    Label25 = new QLabel(this);
    Label25->setObjectName("Label25");
    grid->addWidget(Label24, r, 0);
    grid->addWidget(Label25, r, 1, 1, 5);
    resize(520, 560);
    // Comes after resize, so that a stored placement wins over the default size; without an ini
    // file the default stays.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, platform::TMemIniFile(ini), ParcPlacementSection, {fpState, fpSize, fpLocation});
    }
}

TFEnParc::~TFEnParc() = default;

// Label25 is left out because it shares the grid row of Label24 and would count that row twice.
// Size hints are used, not actual heights, so the answer is also available while the panel is
// hidden.
int32_t TFEnParc::BonPanelHeight() const {
    int32_t h = 0;
    for (const QWidget* w : std::initializer_list<const QWidget*>{Label23, ListBox2, Label24})
        h += w->sizeHint().height();
    return h;
}

// The dialog's layout leaves hidden widgets out of its size hint, so the valuation panel is
// subtracted only while it is shown: a hint of 560 with a panel of 200 gives 360, and with the
// panel hidden the hint is taken as it is. isHidden asks for the widget's own state, so this also
// holds before the dialog is first shown.
int32_t TFEnParc::ParcelPanelHeight() const {
    return std::max(0, sizeHint().height() - (ListBox2->isHidden() ? 0 : BonPanelHeight()));
}

// The state given to ListBox2 here is what ParcelPanelHeight goes by. The width stays as the user
// left it.
void TFEnParc::SetBonPanel(bool visible, int32_t clientHeight) {
    for (QWidget* w : std::initializer_list<QWidget*>{Label23, ListBox2, Label24, Label25})
        w->setVisible(visible);
    resize(width(), clientHeight);
}

// Copies the values of the table's current record. The labels do not follow the table by
// themselves, so this has to run again after each change of parcel.
void TFEnParc::InitDS() {
    for (auto& [label, name] : DbLabels)
        label->setText(QStr(Data.DM1.DBpa.AsString(name)));
}

// Data has to be refreshed first, since the caption, texts and lists below are read out of it. The
// sender is not used: Data was bound to its module in the constructor.
void TFEnParc::OnChangeParc(TDmEn2&) {
    Data.OnChangeParc();
    setWindowTitle(QStr(Data.Caption));
    InitDS();
    // Pairs each label with the string in Data that feeds it; a new label of this kind needs an
    // entry here to be refreshed.
    const std::pair<QLabel*, const std::string*> names[] = {{LbDruh, &Data.LbDruh},       {lbDruhPoz, &Data.lbDruhPoz},
                                                           {LbVyuz, &Data.LbVyuz},       {LbVlVztah, &Data.LbVlVztah},
                                                           {LbKvalVym, &Data.LbKvalVym}, {LabPVZ, &Data.LabPVZ}};
    for (const auto& [label, text] : names)
        label->setText(QStr(*text));
    ListBox1->clear();
    for (const std::string& l : Data.ListBox1)
        ListBox1->addItem(QStr(l));
    Label23->setText(QStr(Data.Label23));
    ListBox2->clear();
    for (const std::string& l : Data.ListBox2)
        ListBox2->addItem(QStr(l));
    Label25->setText(QStr(Data.Label25));
    Label24->setVisible(Data.TotalsVisible);
    Label25->setVisible(Data.TotalsVisible);
}

// Resets the position in the description, so that an output starts at its beginning and not where
// the last one stopped. The position lives in Data, so two outputs cannot run interleaved, and the
// returned function may be used only while the window exists.
TOpisLine TFEnParc::Lines() {
    Data.RadOpis = 0;
    return [this](std::string& s) { return Opis0(s); };
}

void TFEnParc::CopyPrn() {
    OpisToPrn(Lines(), ParcProtocol(AddPrn), false);
}

void TFEnParc::EnToClip() {
    OpisToClipboard(Lines(), false);
}

void TFEnParc::PrintEn() {
    OpisPrint(this, Lines(), OpenPrinter, false);
}

// Closing the dialog hides it too, so this covers both ways out. The placement is set in the ini
// object first and reaches the file with UpdateFile.
void TFEnParc::hideEvent(QHideEvent* event) {
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, ParcPlacementSection);
        f.UpdateFile();
    }
    QDialog::hideEvent(event);
}

} // namespace tarvo
