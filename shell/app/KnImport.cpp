#include "shell/app/KnImport.h"

#include "cadastre/vfk/CtiVKF.h"
#include "foundation/DPomUtil.h" // ProgressList
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellDialogs.h"

#include <QString>

#include <vector>

namespace tarvo {

int32_t VfkImportMode(const std::string& vfkFile) {
    const QString name = QString::fromStdString(vfkFile).toUpper();
    const bool control = name.contains("IM.VFK") || name.contains("_IMPU.VFK") || name.contains("_IMBDP.VFK") ||
                         (name.contains("ZPMZ") && name.contains("_VFK.VFK"));
    return control ? VfkKontrolni : VfkNovaDb;
}

void TFKnImport::Show() {
    TFileDialogSpec spec;
    spec.Title = "NVF - nový výměnný formát ISKN";
    spec.DefaultExt = "VFK";
    spec.Filter = "Výměnný formát ISKN (*.vfk *.VFK)";
    if (const TMainPom* pom = MainPomPtr())
        spec.InitialDir = pom->DataPath;
    if (const std::optional<std::string> file = ShellDialogs().OpenFileName(spec))
        Importuj(*file);
}

bool TFKnImport::Importuj(const std::string& vfkFile) {
    if (FRunning)
        return false;
    std::vector<std::string> err, stav;
    bool ok = false;
    {
        // The commands stay off while the import lets the user's events through at its progress.
        struct TRun {
            bool& Running;
            explicit TRun(bool& r) : Running(r) {
                Running = true;
                ProgressList().Start("", 0, "");
            }
            ~TRun() {
                ProgressList().SetStatLine("");
                ProgressList().Stop(0);
                Running = false;
            }
        } run{FRunning};
        const platform::TLoopFrame frame;
        const auto progress = [](const std::string& text) {
            ProgressList().SetStatLine(text);
            platform::PumpEvents();
        };
        ok = CtiVfk(vfkFile, "", progress, 0, VfkImportMode(vfkFile), &err, &stav);
    }
    // The error lines beyond their heading (the file and the time) only when there are any.
    if (err.size() > 2)
        stav.insert(stav.end(), err.begin(), err.end());
    if (TMainPom* pom = MainPomPtr())
        for (const std::string& line : stav)
            pom->AddPrn(1, line);
    return ok;
}

} // namespace tarvo
