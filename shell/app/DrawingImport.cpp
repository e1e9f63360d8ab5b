/*
 * Turns a foreign file into a new work drawing beside it. Each public import passes its constant
 * command to ImportDrawing, which asks for the source file and, where the command names a table,
 * for the feature table, then calls ImportNewDrawing. That one settles the target name, refuses or
 * confirms a clash, fills the shared load parameters and has TGdsPoly read the file. The finished
 * drawing goes to the map's broker, and its folder becomes the start of the next file dialog.
 */
#include "shell/app/DrawingImport.h"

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

constexpr int32_t otImportDgnPog = 16; // the work drawing's open kind of a DGN into graphic notes

// An import command: the work drawing's open kind, the titles, extension and filter of its dialogs.
struct TImportCommand {
    // Handed unchanged to TGdsPoly::CreateObj. Only otImportDgnPog is also tested here, as it
    // changes the target's extension and needs no catalogue.
    int32_t Kind;
    const char* Title;
    const char* Ext;
    const char* Filter;
    const char* TableTitle; // none: the import takes no feature table
};
constexpr TImportCommand DxfCommand{14, "Import kresby DXF", "DXF", "Kresba DXF (*.dxf *.DXF)",
                                    "Převodní tabulka objektů DXF"};
constexpr TImportCommand DgnCommand{8, "Import z DGN", "DGN", "Dgn (*.dgn *.DGN)", "Převodní tabulka objektů DGN"};
constexpr TImportCommand DikatCommand{4, "Import z Dikatu", "DGN", "Dgn (*.dgn *.DGN)",
                                      "Převodní tabulka objektů DGN"};
// Graphic notes take the DGN's own symbology: no table, no catalogue.
constexpr TImportCommand DgnNotesCommand{otImportDgnPog, "DGN -> POG", "DGN", "Dgn (*.dgn *.DGN)", nullptr};
// Both drawings of the older program go through one open kind, told apart by the extension; the Fyt
// reader reads the ".GMP" file of a drawing.
constexpr TImportCommand ObrCommand{12, "Import kresby OBR", "OBR", "Kresba OBR (*.obr *.OBR)",
                                    "Převodní tabulka objektů OBR"};
constexpr TImportCommand FytCommand{12, "Import kresby Fyt", "GMP", "Kresba Fyt (*.gmp *.GMP)",
                                    "Převodní tabulka objektů Fyt"};

// The text and line files of the own product line, which need no feature table.
constexpr TImportCommand LyxCommand{3, "Import z LYX", "LYX", "Výměnný formát LYX (*.lyx *.LYX)", nullptr};
constexpr TImportCommand TopArcCommand{7, "Import z Topol->ArcInfo", "TXT", "Linie Topol ArcInfo (*.*)", nullptr};
constexpr TImportCommand Dmt1Command{9, "Import spojnic DMT", "DMT", "Spojnice DMT (*.dmt *.DMT)", nullptr};
constexpr TImportCommand Dmt2Command{10, "Import DMT ATLAS", "DMT", "DMT ATLAS (*.dmt *.DMT)", nullptr};
constexpr TImportCommand VrsCommand{15, "Import vrstevnic DMT Atlas", "VRS", "Vrstevnice DMT Atlas (*.vrs *.VRS)",
                                    nullptr};

TFileDialogSpec Dialog(const char* title, const char* ext, const char* filter, const std::string& dir) {
    TFileDialogSpec spec;
    spec.Title = title;
    spec.DefaultExt = ext;
    spec.Filter = filter;
    spec.InitialDir = dir;
    return spec;
}

} // namespace

// Exceptions from CreateObj pass through to the caller; ImportDrawing catches them and shows their
// text.
std::unique_ptr<TGdsPoly> ImportNewDrawing(const std::string& file, int32_t kind,
                                           const std::string& featureTable, TSezTyp type) {
    TMainPom& pom = MainPom();
    const bool notes = kind == otImportDgnPog;
    const std::string catalogue = notes ? std::string() : FindLyxFeatFile();
    // For notes the catalogue is empty by rule, so an empty name is an error only for the other
    // kinds.
    if (catalogue.empty() && !notes) {
        ShellDialogs().ShowMessage("Nenalezen soubor\rLyxFeat.bin");
        return nullptr;
    }
    const std::string ext = QydFileExt(FamilyOfSezTyp(type));
    // The path is made absolute first, so that the search among the open sources and the check on
    // the disk use one full name. A plan.dgn read with kind 16 gives plan.POG, with another kind
    // and the default type plan.QYD.
    const std::string target = platform::SideFileName(platform::ExpandFileName(file), notes ? ".POG" : ext);
    // This comes before the overwrite question, since an open drawing is not replaced even if the
    // user would agree.
    if (pom.GDB->FindSourceName(target) >= 0) {
        ShellDialogs().ShowMessage(platform::Format("Výkres %s je otevřen", {target}));
        return nullptr;
    }
    if (platform::FileExists(target) &&
        ShellDialogs().MessageDlg(nullptr, "Dotaz", platform::Format("Přepsat výkres %s ?", {target}),
                                  TMsgDlgType::mtConfirmation, mbYes | mbNo) != TModalResult::mrYes)
        return nullptr;
    // The load parameters are shared through RecordsCtx, so they are set afresh for each import.
    // The feature table reaches CreateObj through JmFea, which must be stored before the call.
    InitDataLoadPar(FileExtVersion(ext), 3, false);
    RecordsCtx().DataLoadPar.JmFea = featureTable;
    auto drawing = TGdsPoly::CreateObj(pom.GDB.get(), file, catalogue, kind, type, false,
                                       RecordsCtx().DataLoadPar, true);
    // An import that gives no drawing leaves DataPath, and with it the next dialog's folder, as it
    // was.
    if (drawing)
        pom.DataPath = platform::ExtractFilePath(target);
    return drawing;
}

namespace {

bool ImportDrawing(const TImportCommand& c) {
    TMainPom& pom = MainPom();
    const std::optional<std::string> file = ShellDialogs().OpenFileName(Dialog(c.Title, c.Ext, c.Filter, pom.DataPath));
    if (!file)
        return false;
    // An empty string means "no table", an empty optional means "cancelled". The LYX command has
    // no TableTitle, so its table stays "" and the import goes on; a cancelled FED dialog leaves
    // nothing in the optional and ends it below.
    std::optional<std::string> table = std::string();
    if (c.TableTitle)
        table = ShellDialogs().OpenFileName(
            Dialog(c.TableTitle, "FED", "Převodní tabulka (*.fed *.FED)", platform::ExtractFilePath(*file)));
    if (!table)
        return false;
    // Covers the reading and the insertion: until InsertComponent takes the drawing, the
    // unique_ptr holds it and frees it if an exception leaves the block.
    try {
        auto drawing = ImportNewDrawing(*file, c.Kind, *table);
        if (!drawing)
            return false;
        pom.GDB->InsertComponent(std::move(drawing));
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
        return false;
    }
    return true;
}

} // namespace

bool ImportDxfDrawing() {
    return ImportDrawing(DxfCommand);
}

bool ImportDgnDrawing() {
    return ImportDrawing(DgnCommand);
}

bool ImportDikatDrawing() {
    return ImportDrawing(DikatCommand);
}

bool ImportDgnNotes() {
    return ImportDrawing(DgnNotesCommand);
}

bool ImportObrDrawing() {
    return ImportDrawing(ObrCommand);
}

bool ImportFytDrawing() {
    return ImportDrawing(FytCommand);
}

bool ImportLyxDrawing() {
    return ImportDrawing(LyxCommand);
}

bool ImportTopArcLines() {
    return ImportDrawing(TopArcCommand);
}

bool ImportDmt1Lines() {
    return ImportDrawing(Dmt1Command);
}

bool ImportDmt2Lines() {
    return ImportDrawing(Dmt2Command);
}

bool ImportVrsContours() {
    return ImportDrawing(VrsCommand);
}

} // namespace tarvo
