#include "shell/ShellDialogs.h"

#include "foundation/DStream_TxFile.h"
#include "jobs/PrepsatU.h" // prNoFile, prOverwrite, prAppend

namespace tarvo {

std::optional<std::string> UlozTextDotaz(TShellDialogs& dialogs, const TFileDialogSpec& spec,
                                         const std::function<void(TxFile& out)>& write) {
    for (;;) {
        const std::optional<std::string> name = dialogs.SaveFileName(spec);
        if (!name)
            return std::nullopt;
        const int32_t answer = dialogs.DotazPrepsat(*name);
        if (answer == prNoFile || answer == prOverwrite) {
            WriteTextFile(*name, write);
            return name;
        }
        if (answer == prAppend) {
            auto out = TxFile::openA(*name);
            write(*out);
            out->Flush();
            return name;
        }
    }
}

} // namespace tarvo
