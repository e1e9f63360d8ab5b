/*
 * Imports a DXF file in one straight run: dialogs for the file and its feature table, the
 * catalogue, the check of the target name, then the conversion by TGdsPoly. A step that fails or
 * is cancelled returns before the next, so the shared load parameters stay untouched until all the
 * answers are in. The result passes to the map's broker.
 */
#include "shell/app/DxfImport.h"

#include "display/DGBroker.h"
#include "foundation/DSysUtil_Files.h"   // FindLyxFeatFile, FileExtVersion
#include "foundation/DSysUtil_Records.h" // RecordsCtx().DataLoadPar
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "workdrawing/DWorkGds.h"

#include <exception>
#include <optional>
#include <string>

namespace tarvo {

namespace {

constexpr int32_t otImportDxf = 14; // the work drawing's open kind of a DXF drawing

TFileDialogSpec Dialog(const char* title, const char* ext, const char* filter, const std::string& dir) {
    TFileDialogSpec spec;
    spec.Title = title;
    spec.DefaultExt = ext;
    spec.Filter = filter;
    spec.InitialDir = dir;
    return spec;
}

} // namespace

bool ImportDxfDrawing() {
    TMainPom& pom = MainPom();
    const std::optional<std::string> dxf = ShellDialogs().OpenFileName(
        Dialog("Import kresby DXF", "DXF", "Kresba DXF (*.dxf *.DXF)", pom.DataPath));
    if (!dxf)
        return false;
    const std::optional<std::string> table = ShellDialogs().OpenFileName(
        Dialog("Převodní tabulka objektů DXF", "FED", "Převodní tabulka (*.fed *.FED)",
               platform::ExtractFilePath(*dxf)));
    if (!table)
        return false;
    const std::string catalogue = FindLyxFeatFile();
    if (catalogue.empty()) {
        ShellDialogs().ShowMessage(std::string("Nenalezen soubor\r") + "LyxFeat.bin");
        return false;
    }
    // The new drawing takes the DXF file's name; one that is open stays as it is, one on the disk only
    // goes when the user agrees.
    const std::string target = platform::SideFileName(platform::ExpandFileName(*dxf), ".QYD");
    // An open drawing is turned away before the overwrite question: plan.dxf gives plan.QYD, and
    // if that is among the broker's sources the user is not asked at all.
    if (pom.GDB->FindSourceName(target) >= 0) {
        ShellDialogs().ShowMessage(platform::Format("Výkres %s je otevřen", {target}));
        return false;
    }
    if (platform::FileExists(target) &&
        ShellDialogs().MessageDlg(nullptr, "Dotaz", platform::Format("Přepsat výkres %s ?", {target}),
                                  TMsgDlgType::mtConfirmation, mbYes | mbNo) != TModalResult::mrYes)
        return false;
    InitDataLoadPar(FileExtVersion(".QYD"), 3, false);
    // CreateObj gets the table's name inside the shared load parameters, so it has to be in place
    // before the call.
    RecordsCtx().DataLoadPar.JmFea = *table;
    try {
        auto drawing = TGdsPoly::CreateObj(pom.GDB.get(), *dxf, catalogue, otImportDxf, ss_qyd, false,
                                           RecordsCtx().DataLoadPar, true);
        if (!drawing)
            return false;
        pom.GDB->InsertComponent(std::move(drawing));
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
        return false;
    }
    // Reached only after the insertion, so a failed import does not move the folder where the next
    // dialog opens.
    pom.DataPath = platform::ExtractFilePath(target);
    return true;
}

} // namespace tarvo
