/*
 * Lets the user set a scale of 1 : n, typed in or taken from one of three presets. ExecViewScale
 * drives it: Prepare fills the fields, the dialog runs modally, and Choose stores the number in
 * mer, sets JeOK and closes. Presets and window placement are read from the ini file in the
 * constructor and written back in the destructor, so they are saved after a cancel too.
 */
#include "shell/app/ViewScale.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "shell/MpChild_Rules.h" // ScaleNumberFromText

#include <QFrame>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace tarvo {

namespace {

constexpr const char* StorageSection = "FViewScale\\";
const char* const PresetKeys[] = {"Scale1", "Scale2", "Scale3"};

QPushButton* OkButton(QWidget* parent, const char* name) {
    auto* b = new QPushButton("OK", parent);
    b->setObjectName(name);
    // With auto-default off, Enter goes to BtnEdit, the default button, even while a preset's
    // button has the focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFViewScale::TFViewScale(QWidget* parent) : QDialog(parent) {
    setObjectName("FViewScale");
    setWindowTitle(QString::fromUtf8("Měřítko okna"));
    auto* grid = new QGridLayout(this);
    auto* prefix = new QLabel("1 : ", this);
    QFont bold = prefix->font();
    bold.setBold(true);
    prefix->setFont(bold);
    OvcSimpleField1 = new QLineEdit(this);
    OvcSimpleField1->setObjectName("OvcSimpleField1");
    OvcSimpleField1->setMaxLength(10);
    // The upper bound is the largest int32_t, and its ten digits match the length limit above.
    OvcSimpleField1->setValidator(new QIntValidator(0, 2147483647, OvcSimpleField1));
    BtnEdit = OkButton(this, "BtnEdit");
    BtnEdit->setDefault(true);
    grid->addWidget(prefix, 0, 0);
    grid->addWidget(OvcSimpleField1, 0, 1);
    grid->addWidget(BtnEdit, 0, 2);
    QPushButton** buttons[] = {&BtnS1, &BtnS2, &BtnS3};
    for (int i = 0; i < 3; ++i) {
        static const char* const names[] = {"BtnS1", "BtnS2", "BtnS3"};
        *buttons[i] = OkButton(this, names[i]);
        Presets[size_t(i)] = new QLabel(this);
        Presets[size_t(i)]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        grid->addWidget(Presets[size_t(i)], i + 1, 0, 1, 2);
        grid->addWidget(*buttons[i], i + 1, 2);
        // The preset is read at the click, so it is the value loaded by RestorePlacement and not
        // the one FMer held when the button was connected.
        connect(*buttons[i], &QPushButton::clicked, this, [this, i] { Choose(FMer[size_t(i)]); });
    }
    connect(BtnEdit, &QPushButton::clicked, this, [this] {
        // The validator does not hold back a click on the button, so the text is parsed again
        // here. If it gives no number, the dialog stays open.
        if (const auto typed = ScaleNumberFromText(OvcSimpleField1->text().toStdString()))
            Choose(*typed);
    });
    RestorePlacement();
}

TFViewScale::~TFViewScale() {
    SavePlacement();
}

void TFViewScale::Prepare(int32_t scale) {
    // A scale of 0 or -5 is shown as 1.
    mer = std::max(scale, int32_t{1});
    OvcSimpleField1->setText(QString::number(mer));
    OvcSimpleField1->selectAll();
    for (size_t i = 0; i < Presets.size(); ++i)
        Presets[i]->setText(QString::asprintf("1 : %d", FMer[i]));
    // Cleared for each run, so that only Choose can report a choice.
    JeOK = false;
}

void TFViewScale::Choose(int32_t scale) {
    mer = scale;
    JeOK = true;
    accept();
}

void TFViewScale::RestorePlacement() {
    ReadWindowPlacement(*this, StorageSection, {fpState, fpLocation}, [this](const platform::TMemIniFile& ini) {
        // The present value serves as the default, so a missing key leaves that preset unchanged.
        for (size_t i = 0; i < FMer.size(); ++i)
            FMer[i] = ini.ReadInteger(StorageSection, PresetKeys[i], FMer[i]);
    });
}

void TFViewScale::SavePlacement() {
    WriteWindowPlacement(*this, StorageSection, [this](platform::TMemIniFile& ini) {
        for (size_t i = 0; i < FMer.size(); ++i)
            ini.WriteInteger(StorageSection, PresetKeys[i], FMer[i]);
    });
}

bool TViewScaleShellWindow::ExecViewScale(int32_t& scale) {
    TFViewScale d(TQtPlacementTarget::MainForm());
    d.Prepare(scale);
    ExecDialog(d);
    // On a cancel the caller's scale stays untouched, even where Prepare raised its own copy to 1.
    if (!d.JeOK)
        return false;
    scale = d.mer;
    return true;
}

} // namespace tarvo
