#include "raster/qt/SetRasWmTs.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "platform/IniFile.h"
#include "raster/RastrObjA_Base.h" // TBaseBitmap::KorJas

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

namespace tarvo {

namespace {
constexpr const char* PlacementSection = "RasWmTs\\";
}

TFWmtsMap::TFWmtsMap(TBaseBitmap* ras, const TDRect& lim, QWidget* Parent)
    : QDialog(Parent), FLim(lim), FRas(ras) {
    setObjectName("FWmtsMap");
    setWindowTitle("Wmts");
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setRange(-255, 255);
    TrackBar1->setSingleStep(1);
    EdJas = new QLineEdit(this);
    EdJas->setMaxLength(4);
    EdJas->setValidator(new QIntValidator(-9999, 9999, EdJas));
    EdJas->setFixedWidth(60);
    BtnOK = new QPushButton("OK", this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Jas", this), 0, 0);
    grid->addWidget(TrackBar1, 0, 1, 1, 3);
    grid->addWidget(EdJas, 0, 4);
    grid->addWidget(new QLabel("-255", this), 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel("0", this), 1, 2, Qt::AlignHCenter);
    grid->addWidget(new QLabel("+255", this), 1, 3, Qt::AlignRight);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    grid->addLayout(buttons, 2, 0, 1, 5);
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int v) { EdJas->setText(QString::number(v)); });
    connect(EdJas, &QLineEdit::editingFinished, this, [this] { FieldLeft(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (FRas)
            FRas->KorJas = TrackBar1->value();
        accept();
    });
    EdJas->installEventFilter(this);
    if (const std::string ini = IniFileName(); !ini.empty()) {
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, platform::TMemIniFile(ini), PlacementSection, {fpState, fpLocation});
    }
}

TFWmtsMap::~TFWmtsMap() {
    if (const std::string ini = IniFileName(); !ini.empty()) {
        try {
            platform::TMemIniFile settings(ini);
            TQtPlacementTarget target(this);
            WriteFormPlacement(target, settings, PlacementSection);
            settings.UpdateFile();
        } catch (const std::exception&) {
            // the placement is only a convenience
        }
    }
}

void TFWmtsMap::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    TrackBar1->setValue(FRas ? std::clamp(FRas->KorJas, -255, 255) : 0);
    EdJas->setText(QString::number(TrackBar1->value()));
}

void TFWmtsMap::FieldLeft() {
    bool ok = false;
    const int v = EdJas->text().toInt(&ok);
    if (ok)
        TrackBar1->setValue(std::clamp(v, -255, 255));
    EdJas->setText(QString::number(TrackBar1->value()));
}

bool TFWmtsMap::eventFilter(QObject* Object, QEvent* Event) {
    if (Object == EdJas && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FieldLeft();
            TrackBar1->setFocus();
            return true; // not the dialog's default button
        }
    }
    return QDialog::eventFilter(Object, Event);
}

bool EditWmTsMap(TBaseBitmap* ras, const TDRect& lim) {
    TFWmtsMap w(ras, lim);
    return ExecDialog(w) == QDialog::Accepted;
}

} // namespace tarvo
