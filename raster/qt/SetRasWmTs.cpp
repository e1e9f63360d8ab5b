/*
 * Puts a TJasPanel and an OK button into one window and carries the panel's number to and from the
 * raster's KorJas. The value is loaded each time the window is shown and stored just before it is
 * accepted. The window's placement is read from the ini file in the constructor and written back
 * in the destructor.
 */
#include "raster/qt/SetRasWmTs.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "platform/IniFile.h"
#include "raster/RastrObjA_Base.h" // TBaseBitmap::KorJas
#include "raster/qt/JasPanel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {
constexpr const char* PlacementSection = "RasWmTs\\";
}

TFWmtsMap::TFWmtsMap(TBaseBitmap* ras, const TDRect& lim, QWidget* Parent)
    : QDialog(Parent), FLim(lim), FRas(ras) {
    setObjectName("FWmtsMap");
    setWindowTitle("Wmts");
    Jas = new TJasPanel(this);
    TrackBar1 = Jas->TrackBar1;
    EdJas = Jas->EdJas;
    BtnOK = new QPushButton("OK", this);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Jas);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    lay->addLayout(buttons);
    // KorJas is stored before accept, so it holds the new value when EditWmTsMap returns true.
    // Without a raster OK still accepts and nothing is stored.
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (FRas)
            FRas->KorJas = Jas->Value();
        accept();
    });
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
    // Loading on show, not in the constructor, picks up the KorJas valid at that moment; without a
    // raster the panel starts at 0.
    Jas->SetValue(FRas ? FRas->KorJas : 0);
}

bool EditWmTsMap(TBaseBitmap* ras, const TDRect& lim) {
    TFWmtsMap w(ras, lim);
    return ExecDialog(w) == QDialog::Accepted;
}

} // namespace tarvo
