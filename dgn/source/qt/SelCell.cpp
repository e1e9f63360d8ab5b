/*
 * Keeps one picker window behind a guarded static pointer and swaps the library it shows.
 * SetLibName replaces the source and its library together and throws when the library cannot be
 * opened; ReloadCellLibrary turns that into a message, and ShowCellLibrary builds on it. The
 * source is created on the broker of the inner frame, so it has to be freed while that frame still
 * lives.
 */
#include "dgn/source/qt/SelCell.h"

#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/source/DgnCellGds.h"
#include "dgn/source/qt/FrSelCel.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h"
#include "foundation/qt/QtFilter.h"
#include "foundation/qt/QtForms.h"
#include "foundation/qt/DataSetModel.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "shell/ShellDialogs.h"
#include "platform/Utf8.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr const char* PlacementSection = "SelCell\\"; // the window's placement in the settings file

// QPointer turns null by itself when the dialog is destroyed, so a picker that deletes itself on
// closing leaves no stale pointer.
QPointer<TFSelCell>& Picker() {
    static QPointer<TFSelCell> p;
    return p;
}

} // namespace

TFSelCell::TFSelCell(QWidget* Parent) : QDialog(Parent) {
    setObjectName("FSelCell");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    FrSCB = new TFrSelCel0(this);
    l->addWidget(FrSCB);
    // Evaluated at the moment of a drag, so it follows a changed library. A negative celi gives an
    // empty name.
    FrSCB->ActiveCellName = [this] {
        const TDgnCells* c = CelLib();
        return c && c->ActCel.celi >= 0 ? c->ActCel.CelInd.Name.Str() : std::string();
    };
    // The broker made here must exist before SetLibName, which creates its source on it.
    FrSCB->CreateView();
    setFixedSize(sizeHint());
    if (const std::string ini = IniFileName(); !ini.empty()) {
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, platform::TMemIniFile(ini), PlacementSection, {fpState, fpLocation});
    }
}

// The frame is a child widget, deleted after this body, so its broker is still there while the
// source is freed.
TFSelCell::~TFSelCell() {
    FreeSource();
    if (Picker() == this)
        Picker() = nullptr;
}

void TFSelCell::FreeSource() {
    // The frame's borrowed pointer is cleared first, so it does not point at a freed source.
    FrSCB->FGDS = nullptr;
    if (GdsB)
        FreeGds(std::move(GdsB));
}

void TFSelCell::closeEvent(QCloseEvent* Event) {
    // The placement is saved on closing only; a picker deleted directly writes nothing. Without a
    // settings file name the step is skipped.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, PlacementSection);
        f.UpdateFile();
    }
    QDialog::closeEvent(Event);
}

std::string TFSelCell::LibName() const {
    const TDgnCells* c = CelLib();
    return c ? c->FileName() : std::string();
}

TDgnCells* TFSelCell::CelLib() const {
    return GdsB ? GdsB->FCelLib.get() : nullptr;
}

void TFSelCell::SetLibName(const std::string& Value) {
    // The name alone is not enough: after a failed load CelLib is null, so the same file can be
    // tried again.
    if (CelLib() && platform::UpperCaseUtf8(Value) == platform::UpperCaseUtf8(LibName()))
        return;
    FrSCB->PnName->clear();
    FrSCB->LabVel->clear();
    FreeSource();
    GdsB = CreateDS<TGDSCell>(FrSCB->GDB.get());
    try {
        // When this throws, GdsB stays with no library in it, so CelLib gives null and LibName an
        // empty name.
        GdsB->FCelLib = std::make_unique<TDgnCells>(Value);
    } catch (...) {
        // The list goes with the library that is no longer shown.
        FrSCB->ZnClDataset = platform::TDataSet();
        FrSCB->InitCellView();
        throw;
    }
    FrSCB->FGDS = GdsB.get();
    setWindowTitle(QString::fromStdString(platform::ExtractFileName(Value)));
    FrSCB->InitCellView();
    // Selecting a row in code does not emit clicked, so the preview and the size stay empty until
    // the user clicks.
    if (FrSCB->ZnClDataset.RecordCount() > 0)
        FrSCB->SMDBGrid1->selectRow(0);
}

TFSelCell* SelCellWindow() {
    return Picker().data();
}

TFSelCell& SelCellWindow(QWidget* Owner) {
    // Owner matters only on creation; an existing picker keeps the parent it was made with.
    if (!Picker())
        Picker() = new TFSelCell(Owner);
    return *Picker();
}

void ShowCellLibrary(QWidget* Owner, const std::string& lib) {
    if (!platform::FileExists(lib))
        return;
    // Made first, because ReloadCellLibrary works only on a picker that is already open.
    SelCellWindow(Owner);
    ReloadCellLibrary(lib);
    // A message about the library may have let the picker close.
    if (TFSelCell* p = SelCellWindow())
        p->show();
}

TFSelCell* ReloadCellLibrary(const std::string& lib) {
    TFSelCell* p = SelCellWindow();
    if (!p || !platform::FileExists(lib))
        return nullptr;
    try {
        p->SetLibName(lib);
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
        return nullptr;
    }
    return p;
}

std::optional<std::string> ChooseCellLibrary(const std::string& title, const std::string& current,
                                             const std::string& dir, const TCellLibraryFilter& filter) {
    TFileDialogSpec spec{title, QtFilter(filter.Filter), current.empty() ? dir : platform::ExtractFilePath(current),
                         current, filter.DefaultExt};
    const std::optional<std::string> f = ShellDialogs().OpenFileName(spec);
    // A name typed into the dialog may not exist, so it is treated like a cancelled choice.
    if (!f || f->empty() || !platform::FileExists(*f))
        return std::nullopt;
    return f;
}

} // namespace tarvo
