/*
 * Edits the display settings of a text point list in a modal dialog. BuildDisplayControls fills
 * the shared controls from a parameter record and ReadDisplayControls writes their values into
 * one; the dialog adds the drawing scale and the grid switch. FPar stays as it was given, so
 * Settings lays the controls over a copy of it and Changed compares the two. The bound editor runs
 * the dialog, applies the grid switch and hands a record back only when something differs.
 */
#include "formats/txx/qt/TxtSezSet.h"

#include "appearance/pickers/Jxbutt.h"
#include "display/DgContext.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/DSysUtil_Palette.h"
#include "foundation/qt/QtForms.h"     // MakeSpinBox, TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "platform/Messages.h"
#include "platform/Path.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>
#include <cstring>

namespace tarvo {

namespace {

constexpr const char* SetPlacementSection = "Db0Feat\\"; // the dialog's placement in the settings file
constexpr int32_t CentrCodes[9] = {7, 4, 1, 8, 5, 2, 9, 6, 3};
// Indexed by code, the inverse of CentrCodes: code 7 gives button 0, and CentrCodes[0] is 7. Code
// 0 has no button of its own and shares button 2 with code 1.
constexpr int32_t CentrButtons[10] = {2, 2, 5, 8, 1, 4, 7, 0, 3, 6};

} // namespace

int32_t CentrOfButton(int32_t b) {
    return b >= 0 && b < 9 ? CentrCodes[b] : CentrCodes[0];
}

int32_t ButtonOfCentr(int32_t c) {
    return c >= 0 && c <= 9 ? CentrButtons[c] : 0;
}

void TTxtSezDisplayControls::BuildDisplayControls(QWidget* Parent, QBoxLayout* Layout, const TTxtSezParLvl& Par) {
    CBxTxt = new QCheckBox(QString::fromUtf8("&Popis bodů"), Parent);
    CBxTxt->setChecked(Par.Txt != 0);
    Layout->addWidget(CBxTxt);
    Form = new QFormLayout;
    Layout->addLayout(Form);
    TxColBtn = new TColButton(Parent);
    TxColBtn->setFixedSize(32, 22);
    TxColBtn->setToolTip(QString::fromUtf8("Barva textu"));
    TxColBtn->SetColPtr(&Colors);
    TxColBtn->SetColorIndex(Par.TxtPenC);
    Form->addRow(QString::fromUtf8("Barva textu"), TxColBtn);
    TxHeight = new QDoubleSpinBox(Parent);
    TxHeight->setDecimals(2);
    TxHeight->setRange(0, 1000);
    TxHeight->setSuffix(" mm");
    TxHeight->setValue(Par.TxtHeight);
    Form->addRow(QString::fromUtf8("&Výška popisu"), TxHeight);
    edZnaku = MakeSpinBox(Parent, 0, 12, Par.TxtZnaku);
    Form->addRow(QString::fromUtf8("P&očet znaků"), edZnaku);
    // A stored scale below 1 is raised to 1, the lowest value the box accepts.
    eTxtMer = MakeSpinBox(Parent, 1, INT_MAX, std::max(int32_t{Par.TxtMer0}, 1));
    Form->addRow(QString::fromUtf8("&Měřítko textu"), eTxtMer);
    CenColBtn = new TColButton(Parent);
    CenColBtn->setFixedSize(32, 22);
    CenColBtn->setToolTip(QString::fromUtf8("Barva okraje"));
    CenColBtn->SetColPtr(&Colors);
    CenColBtn->SetColorIndex(Par.CenPenC);
    Form->addRow(QString::fromUtf8("&Barva bodů"), CenColBtn);

    RgTxCentr = new QGroupBox(QString::fromUtf8(" Centr "), Parent);
    RgTxCentr->setToolTip(QString::fromUtf8("Centrace textu"));
    auto* grid = new QGridLayout(RgTxCentr);
    for (int32_t b = 0; b < 9; ++b) {
        Centr[size_t(b)] = new QRadioButton(RgTxCentr);
        // Buttons run down the columns: b = 5 lands in row 2, column 1, and stands for code 2.
        grid->addWidget(Centr[size_t(b)], b % 3, b / 3);
    }
    Centr[size_t(ButtonOfCentr(Par.TxtCentr))]->setChecked(true);
    Layout->addWidget(RgTxCentr);

    // CenColBtn is left out on purpose of the rule: the marker colour stays editable while the
    // labels are off.
    FLabelControls = {TxColBtn, TxHeight, edZnaku, eTxtMer, RgTxCentr};
    // The captions of the form rows are greyed together with their fields. RgTxCentr sits outside
    // the form, so it has no caption to add.
    for (QWidget* w : {static_cast<QWidget*>(TxColBtn), static_cast<QWidget*>(TxHeight),
                       static_cast<QWidget*>(edZnaku), static_cast<QWidget*>(eTxtMer)})
        if (QWidget* label = Form->labelForField(w))
            FLabelControls.push_back(label);
    QObject::connect(CBxTxt, &QCheckBox::toggled, Parent, [this] { EnableLabels(); });
    // toggled fires only on a change, and the box was set before the connection, so the starting
    // state has to be applied here.
    EnableLabels();
}

void TTxtSezDisplayControls::EnableLabels() {
    for (QWidget* w : FLabelControls)
        w->setEnabled(CBxTxt->isChecked());
}

void TTxtSezDisplayControls::ReadDisplayControls(TTxtSezParLvl& p) const {
    p.Txt = CBxTxt->isChecked() ? 1 : 0;
    p.TxtPenC = TxColBtn->ColorIndex();
    p.CenPenC = CenColBtn->ColorIndex();
    // The box rounds to two decimals. A stored 1.7f is shown as 1.70 and converts back to the same
    // float, so an untouched height doesn't count as a change.
    p.TxtHeight = float(TxHeight->value());
    p.TxtZnaku = uint8_t(edZnaku->value());
    p.TxtMer0 = eTxtMer->value();
    // Radio buttons under one parent exclude each other, so at most one writes its code; with none
    // checked, TxtCentr keeps its value.
    for (int32_t b = 0; b < 9; ++b)
        if (Centr[size_t(b)]->isChecked())
            p.TxtCentr = uint8_t(CentrOfButton(b));
}

TFTxtSezSet::TFTxtSezSet(const TGdsTxtSez& Gds, const TTxtSezParLvl& Par, QWidget* Parent)
    : QDialog(Parent), FPar(Par) {
    setWindowTitle(QString::fromUtf8("Zobrazení - ") +
                   QString::fromStdString(platform::ExtractFileName(Gds.Obj().FileName())));
    // A copy of the map colours, filled before the controls are built because the colour buttons
    // are given its address.
    Colors = PaletteCtx().MapColors;
    auto* layout = new QVBoxLayout(this);
    BuildDisplayControls(this, layout, Par);
    edVykScale = MakeSpinBox(this, 1, INT_MAX, std::max(int32_t{Par.SezMer}, 1));
    // Form is created by BuildDisplayControls, so this row can be added only after that call.
    Form->addRow(QString::fromUtf8("Měřítko výkresu"), edVykScale);

    CBxDbf = new QCheckBox(QString::fromUtf8(Disp().ShellSettings.English ? "Show grid" : "&Zobrazuj tabulku"), this);
    // No list window, or a hidden one, leaves the box unticked.
    const auto* list = dynamic_cast<const QWidget*>(Gds.GridObj());
    CBxDbf->setChecked(list && list->isVisible());
    layout->addWidget(CBxDbf);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Without a settings file name the dialog opens at its default place.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, platform::TMemIniFile(ini), SetPlacementSection, {fpLocation});
    }
}

// Both accept and reject end here, so the placement is stored on Cancel too. It is written before
// QDialog::done hides the dialog.
void TFTxtSezSet::done(int r) {
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, SetPlacementSection);
        f.UpdateFile();
    }
    QDialog::done(r);
}

TTxtSezParLvl TFTxtSezSet::Settings() const {
    // Starting from FPar keeps the fields that have no control, which the byte comparison in
    // Changed relies on.
    TTxtSezParLvl p = FPar;
    ReadDisplayControls(p);
    p.SezMer = edVykScale->value();
    return p;
}

bool TFTxtSezSet::Changed() const {
    const TTxtSezParLvl p = Settings();
    return std::memcmp(&p, &FPar, sizeof p) != 0;
}

void ShowList(TGdsTxtSez& Gds, bool Show) {
    auto* list = dynamic_cast<QWidget*>(Gds.GridObj());
    // A list that exists is only shown or hidden, never created twice; hiding a missing one does
    // nothing.
    if (Show && !list)
        Gds.CreateGridObj();
    else if (list)
        list->setVisible(Show);
}

void BindTxtSezSetWindow() {
    SetTxtSezSetEditor([](TGdsTxtSez& Gds, TTxtSezParLvl& Par) {
        TFTxtSezSet w(Gds, Par);
        if (ExecDialog(w) != QDialog::Accepted)
            return false;
        // The grid switch takes effect on OK even when no setting changed, so it comes before the
        // test of Changed. Par is written only on the path that returns true.
        ShowList(Gds, w.CBxDbf->isChecked());
        if (!w.Changed())
            return false;
        Par = w.Settings();
        return true;
    });
}

} // namespace tarvo
