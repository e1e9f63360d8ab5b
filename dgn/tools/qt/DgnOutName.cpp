#include "dgn/tools/qt/DgnOutName.h"

#include "foundation/qt/QtFilter.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "shell/ShellDialogs.h"

namespace tarvo {

const char* const DgnSameName = "Vstup a výstup musí mít různé jméno";

bool SameDgnFile(const std::string& A, const std::string& B) {
    return platform::SameTextUtf8(platform::ExpandFileName(A), platform::ExpandFileName(B));
}

std::optional<std::string> ChooseDgnOut(const std::string& Input, const std::string& Current) {
    const auto name = ShellDialogs().SaveFileName(
        {"Výstupní DGN", QtFilter("Vystupní DGN|*.DGN"), platform::ExtractFilePath(Input), Current, "DGN"});
    if (name && SameDgnFile(*name, Input)) {
        ShellDialogs().ShowMessage(DgnSameName);
        return std::nullopt;
    }
    return name;
}

} // namespace tarvo
