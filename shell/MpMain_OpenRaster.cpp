// Commands 33 and 35: foreign rasters converted into tiled raster files, which are then opened as map
// layers, and tiled rasters merged into one file.
#include "shell/MpMain_Open.h"

#include "foundation/DPomUtil.h"
#include "platform/Path.h"
#include "raster/RasTile_Bitmap.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"

#include <algorithm>
#include <optional>

namespace tarvo {

namespace {

// The name of the file made (an existing one of the name in another case is replaced).
std::string ConvertToTbm(const std::string& image, const std::string& tbm) {
    TiledBitmap raster(nullptr, 4);
    raster.OpenFile(image, tbm, false);
    return raster.GetFileName();
}

} // namespace

void TMainOpen::ImportRastru() {
    TFileDialogSpec open;
    open.Title = "Import rastru";
    open.DefaultExt = ".cit";
    open.InitialDir = MainPom().DataPath;
    open.Filter = "BMP,PCX,TIF,RAS,CIT,RLE,COT,RGB,JPG,PNG,GIF (*.BMP *.PCX *.TIF *.RAS *.CIT *.RLE *.COT *.RGB *.JPG "
                  "*.JPEG *.PNG *.GIF)";
    const std::optional<TOpenChoice> images = ShellDialogs().OpenFiles(open, true);
    if (!images || images->Files.empty())
        return;
    TFileDialogSpec save;
    save.Title = "Výstupní rastr TBM ";
    save.DefaultExt = ".TBM";
    save.Filter = "Rastr TBM (*.TBM)";
    save.FileName = platform::ChangeFileExt(images->Files[0], ".TBM");
    const std::optional<std::string> target = ShellDialogs().SaveFileName(save);
    if (!target)
        return;
    // One image goes into the chosen file; several each into a file of its own name in the chosen folder.
    const bool one = images->Files.size() == 1;
    const std::string folder = platform::ExtractFilePath(*target);
    const auto targetOf = [&](const std::string& image) {
        return one ? *target : folder + platform::ChangeFileExt(platform::ExtractFileName(image), ".TBM");
    };
    // Several images ask once whether files of their names are replaced (the save dialog asked for one).
    bool replace = true;
    if (!one && std::any_of(images->Files.begin(), images->Files.end(),
                            [&](const std::string& image) { return platform::FileExists(targetOf(image)); }))
        replace = ShellDialogs().MessageDlg(nullptr, "Dotaz", "Přepsat existující soubory?",
                                            TMsgDlgType::mtConfirmation, mbYes | mbNo) == TModalResult::mrYes;
    bool any = false;
    for (const std::string& image : images->Files) {
        const std::string tbm = targetOf(image);
        if (IsOpen(tbm) || (!replace && platform::FileExists(tbm)))
            continue;
        std::string made;
        {
            const TControlsOff off;
            Shown([&] { made = ConvertToTbm(image, tbm); });
        }
        if (!made.empty() && OpenShown(made, images->ReadOnly))
            any = true;
    }
    if (any)
        ShowOpenedData();
}

void TMainOpen::RasSluc() {
    TFileDialogSpec save;
    save.Title = "Sloučení rastru TBM - cílový soubor";
    save.DefaultExt = ".TBM";
    save.Filter = "Rastr TBM (*.TBM)";
    save.InitialDir = MainPom().DataPath;
    const std::optional<std::string> target = ShellDialogs().SaveFileName(save);
    if (!target)
        return;
    TFileDialogSpec open;
    open.Title = "Sloučení rasru TBM";
    open.DefaultExt = ".TBM";
    open.Filter = "Rastr TBM (*.TBM)";
    open.InitialDir = platform::ExtractFilePath(*target);
    const std::optional<TOpenChoice> rasters = ShellDialogs().OpenFiles(open, false);
    if (!rasters || rasters->Files.empty())
        return;
    const TControlsOff off;
    Shown([&] { TiledBitmap::MergeTbmFiles(*target, rasters->Files); });
}

} // namespace tarvo
