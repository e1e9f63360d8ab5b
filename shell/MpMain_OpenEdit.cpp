// Layers opened for editing: the DGN drawing and the shapefile under edit (command 5), graphic notes
// (commands 103 and 104) and the drawing database (1382).
#include "shell/MpMain_Open.h"

#include "display/DGBroker.h"
#include "display/DgData.h"
#include "display/SelFont.h"
#include "foundation/DSysUtil_Files.h"   // FileExtVersion, FileKindByExt, FindLyxFeatFile
#include "foundation/DSysUtil_Records.h" // InitDataLoadPar, RecordsCtx
#include "platform/Path.h"
#include "shell/DMainPom.h"
#include "shell/MruList.h"
#include "shell/OpenByExt.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/UActLst.h"
#include "store/DWorkObj_Repos.h" // DefLyxParMX
#include "workdrawing/DWorkGds.h"

#include <QString>

namespace tarvo {

namespace {

// ShowNotesCommands shows this command whether the notes commands are shown or hidden.
constexpr uint16_t DeleteElementCmd = 70;
constexpr int32_t otLyxDb = 11; // a drawing database

// The result keeps its dot, as in ".SHP", which the comparisons below and the table lookup rely
// on.
std::string UpperExt(const std::string& name) {
    return QString::fromStdString(platform::ExtractFileExt(name)).toUpper().toStdString();
}

// Gives null for an extension without a row in the table as well as when the constructor yields
// nothing, so a caller that uses the layer must test it.
TGDSource* Create(const std::string& name, bool readOnly) {
    const TSourceCtor* ctor = OpenTable().Find(UpperExt(name));
    return ctor ? (*ctor)(*MainPom().GDB, name, readOnly) : nullptr;
}

constexpr const char* NotesFilter = "Grafické poznámky (*.POG)";

} // namespace

// Index 0 is a valid layer; only a negative index means that the name is not open.
bool TMainOpen::IsOpen(const std::string& name) const {
    return MainPom().GDB->FindSourceName(name) >= 0;
}

// A name that is not open counts as closed: the index is then negative, the result is true and
// DelGDS is not called. Otherwise the result is that of DelGDS.
bool TMainOpen::Close(const std::string& name) {
    TGDBroker& broker = *MainPom().GDB;
    const int32_t i = broker.FindSourceName(name);
    return i < 0 || broker.DelGDS(broker.GDS_L[size_t(i)], true);
}

void TMainOpen::ShowNotesCommands(bool show) {
    TFCmdLst* table = CmdLstPtr();
    if (!table)
        return;
    // Commands without an action in the table are passed over.
    for (uint16_t n : NotesCommands)
        if (TCmdAction* a = table->Fn(n))
            a->SetVisible(show);
    if (TCmdAction* a = table->Fn(DeleteElementCmd))
        a->SetVisible(show);
}

// The pointer is taken by reference because it is cleared here and set back on refusal. On success
// it stays null, and the reopened layer belongs to the broker alone. The result speaks only of the
// closing, not of whether the file opened again.
bool TMainOpen::ReopenReadOnly(TGDSource*& source, uint32_t loadMode) {
    // The name is taken first, since the layer is gone by the time the file is opened again.
    const std::string name = source->SourceName();
    TMainPom& pom = MainPom();
    TGDSource* old = source;
    // The main window's notes pointer may name this same layer. It is then cleared along with the
    // caller's pointer, so that neither is left pointing to a freed layer.
    TGdsPoly* notes = pom.wQyd() == old ? pom.wQyd() : nullptr;
    if (notes)
        pom.SetwQyd(nullptr);
    source = nullptr;
    if (!pom.GDB->DelGDS(old, true)) {
        source = old; // its edits could not be kept: it stays under edit
        if (notes)
            pom.SetwQyd(notes);
        return false;
    }
    // Create passes only the broker, the name and the read-only flag, so the load mode has to be
    // set beforehand.
    InitDataLoadPar(FileExtVersion(UpperExt(name)), static_cast<uint8_t>(loadMode), false);
    Create(name, true);
    return true;
}

// ---- command 5 ----------------------------------------------------------------------------------------

void TMainOpen::Otevrit() {
    TFileDialogSpec spec;
    spec.Title = "Dgn , SHP";
    spec.DefaultExt = "DGN";
    spec.InitialDir = MainPom().DataPath;
    spec.Filter = "Dgn (*.DGN *.RDL *.GMP *.DGE *.DGP *.DMA *.PCB *.DKM *.KMD);;ArcInfo SHP (*.SHP)";
    const std::optional<std::string> name = ShellDialogs().OpenFileName(spec);
    if (!name)
        return;
    // Stays false when an error ends the request inside Shown, and then nothing is redrawn.
    bool opened = false;
    Shown([&] { opened = UpperExt(*name) == ".SHP" ? OpenShpForEdit(*name) : OpenDgnForEdit(*name, true); });
    if (opened)
        ShowOpenedData();
}

// True does not always mean a new layer. If a layer of the name was closed and Create then gives
// null, the result is still true, so that the caller redraws the map without it.
bool TMainOpen::OpenShpForEdit(const std::string& name) {
    TMainPom& pom = MainPom();
    TGDSource* none = nullptr;
    // Bound to the main window's pointer, or to a local null when there is none, so the code below
    // can read and assign it without further tests.
    TGDSource*& shp = WShp ? *WShp : none;
    bool result = false;
    // Another layer under edit gives way first, then a layer of the name; one that could not keep its
    // edits stays under edit, and nothing else changes.
    const bool same = shp && QString::fromStdString(shp->SourceName())
                                     .compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0;
    if (shp && !same && !ReopenReadOnly(shp, 8))
        return false;
    if (IsOpen(name)) {
        // Kept for a refusal. With "a.shp" under edit and "A.SHP" asked for, same is true: the
        // pointer is cleared before the layer is freed, and put back if the layer would not close.
        TGDSource* const edited = shp;
        if (same)
            shp = nullptr;
        if (!Close(name)) {
            shp = edited;
            return false;
        }
        result = true;
    }
    if (pom.wQyd()) {
        // A local copy serves here, because ReopenReadOnly compares it with wQyd and clears the
        // main window's pointer itself.
        TGDSource* notes = pom.wQyd();
        ReopenReadOnly(notes, 3);
    }
    TGDSource* created = Create(name, false);
    if (!created)
        return result;
    // The recent files, the data folder and the caption change only from here on, once the new
    // layer exists.
    shp = created;
    if (MruOpen)
        MruOpen->Add(name);
    pom.DataPath = platform::ExtractFilePath(name);
    if (SetCaption)
        SetCaption("SHP = " + name);
    ShowNotesCommands(false);
    if (UpdateMenuItems)
        UpdateMenuItems();
    return true;
}

bool TMainOpen::OpenDgnForEdit(const std::string& name, bool replace) {
    TMainPom& pom = MainPom();
    TGDSource* none = nullptr;
    TGDSource*& dgn = WDgn ? *WDgn : none;
    bool result = false;
    // The index stays valid until it is used below: the one deletion before that happens only when
    // it is negative.
    const int32_t open = pom.GDB->FindSourceName(name);
    if (replace || open < 0) {
        // Replacing with a file not yet open: the previous drawing is freed first, and its pointer
        // is cleared before that.
        if (open < 0 && replace && dgn) {
            TGDSource* old = dgn;
            dgn = nullptr;
            pom.GDB->DelGDS(old, true);
        }
        // A layer of that name gives way, so that the file is not opened twice.
        if (open >= 0) {
            // The pointer must not outlive the layer that Close is about to free.
            if (dgn == pom.GDB->GDS_L[size_t(open)])
                dgn = nullptr;
            Close(name);
        }
        if (TGDSource* created = Create(name, false)) {
            dgn = created;
            pom.DataPath = platform::ExtractFilePath(name);
            result = true;
        }
    } else {
        // Without replace, an open layer is taken as it stands: only the pointer moves, nothing is
        // loaded again and the data folder stays.
        dgn = pom.GDB->GDS_L[size_t(open)];
        result = true;
    }
    if (SetCaption && dgn)
        SetCaption("Dgn = " + dgn->SourceName());
    // Runs after a failed opening too, since a layer may have been closed on the way.
    if (UpdateMenuItems)
        UpdateMenuItems();
    return result;
}

bool TMainOpen::OpenForEdit(const std::string& name) {
    // Replace is false here, unlike in command 5. If two drawings are named in turn and neither is
    // open, both layers stay in the broker and the second ends up as the one under edit.
    if (FileKindByExt(name) == 5)
        return OpenDgnForEdit(name, false);
    if (UpperExt(name) == ".SHP")
        return OpenShpForEdit(name);
    return OpenFileByExt(name, false);
}

// ---- graphic notes ----------------------------------------------------------------------------------

void TMainOpen::NotesTextToFontWindow() {
    TGdsPoly* q = MainPom().wQyd();
    // The hook may be unset and may also give no window; in both cases nothing is done.
    if (!SelFontHooks().Window || !q || !q->Repos())
        return;
    if (TSelFontForm* w = SelFontHooks().Window()) {
        const TGdsTxParam p = q->Repos()->DefLyxParMX.aTxtPar; // a packed record: copied
        w->SetTxtPar(p);
    }
}

void TMainOpen::NotesUnderEdit(const std::string& name) {
    TMainPom& pom = MainPom();
    if (MruOpen)
        MruOpen->Add(name);
    pom.DataPath = platform::ExtractFilePath(name);
    ShowNotesCommands(true);
    if (UpdateMenuItems)
        UpdateMenuItems();
    ShowOpenedData();
}

namespace {

// The file dialog of notes: its title, in the data folder.
TFileDialogSpec NotesDialog(const char* title) {
    TFileDialogSpec spec;
    spec.Title = title;
    spec.DefaultExt = "POG";
    spec.Filter = NotesFilter;
    spec.InitialDir = MainPom().DataPath;
    return spec;
}

} // namespace

void TMainOpen::PoznOpen() {
    TMainPom& pom = MainPom();
    // DropEnabled() answers false for as long as the dialog is up.
    FDropEnabled = false;
    TFileDialogSpec spec = NotesDialog("Otevření souboru grafických poznámek");
    // The dialog may thus return the name of a file that does not exist yet; such a name goes on
    // to CreateNotes at the end.
    spec.CreatePrompt = true;
    const std::optional<TOpenChoice> choice = ShellDialogs().OpenFiles(spec, false);
    FDropEnabled = true;
    if (!choice || choice->Files.empty())
        return;
    const std::string& name = choice->Files[0];
    // Set before the branches, because both opening and creating the notes depend on it.
    InitDataLoadPar(FileExtVersion(UpperExt(name)), 8, false);
    if (platform::FileExists(name)) {
        const int32_t open = pom.GDB->FindSourceName(name);
        if (open >= 0) {
            if (!pom.GDB->GDS_L[size_t(open)]->Gds_RO())
                return; // the notes are under edit already
            // A read-only layer of the name has to go first, since OpenFileByExt gives false for a
            // file that is open already.
            Close(name);
        }
        if (!OpenShown(name, choice->ReadOnly))
            return;
        // Notes opened read-only are not under edit: they do not join the recent files here, and
        // their commands are not shown.
        if (choice->ReadOnly) {
            pom.DataPath = platform::ExtractFilePath(name);
            ShowOpenedData();
        } else {
            NotesUnderEdit(name);
        }
        return;
    }
    CreateNotes(name);
}

void TMainOpen::PoznZaloz() {
    const std::optional<std::string> name =
        ShellDialogs().SaveFileName(NotesDialog("Založení souboru grafických poznámek"));
    if (!name)
        return;
    // CreateNotes hands the current load parameters to CreateObj, so they are set for this name
    // first, as PoznOpen does.
    InitDataLoadPar(FileExtVersion(UpperExt(*name)), 8, false);
    CreateNotes(*name);
}

void TMainOpen::CreateNotes(const std::string& name) {
    Shown([&] {
        TMainPom& pom = MainPom();
        auto notes =
            TGdsPoly::CreateObj(pom.GDB.get(), name, {}, otNewPog, ss_qyd, false, RecordsCtx().DataLoadPar, true);
        if (!notes)
            return;
        // The plain pointer is taken before the move, which passes ownership to the broker.
        TGdsPoly* created = notes.get();
        pom.GDB->InsertComponent(std::move(notes));
        // Must come before NotesTextToFontWindow, which reads the text parameters through wQyd.
        pom.SetwQyd(created);
        NotesTextToFontWindow();
        NotesUnderEdit(name);
    });
}

// ---- the drawing database ------------------------------------------------------------------------------

void TMainOpen::OpenLyxDb(int64_t workNumber, const std::string& name) {
    TMainPom& pom = MainPom();
    // Stored ahead of the tests below, so it holds even when no database gets opened.
    pom.GDB->WorkInt = static_cast<int32_t>(workNumber);
    if (WShp && *WShp)
        ReopenReadOnly(*WShp, 8);
    if (UpperExt(name) != ".SQLITE")
        return;
    // The catalogue beside the database, else the program's.
    std::string catalogue = platform::ExtractFilePath(name) + "LyxFeat.bin";
    if (!platform::FileExists(catalogue))
        catalogue = FindLyxFeatFile();
    // Tested before Close, so that without a catalogue an open database of this name stays open.
    if (catalogue.empty()) {
        ShellDialogs().ShowMessage(std::string("Nenalezen soubor\r") + "LyxFeat.bin");
        return;
    }
    Close(name);
    InitDataLoadPar(FileExtVersion(UpperExt(name)), 3, false);
    auto db = TGdsPoly::CreateObj(pom.GDB.get(), name, catalogue, otLyxDb, ss_qyd, false, RecordsCtx().DataLoadPar, true);
    if (!db)
        return;
    TGDSource* g = pom.GDB->InsertComponent(std::move(db));
    g->SetGds_RO(true);
    if (UpdateMenuItems)
        UpdateMenuItems();
    ShowOpenedData();
}

} // namespace tarvo
