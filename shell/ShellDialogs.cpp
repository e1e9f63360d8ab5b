/*
 * Supplies dialogs that need no user, and the shell's helpers for asking through a dialogs object.
 * The OpenDgnShell functions use whichever dialogs are bound at the call, so they throw while none
 * is. UlozTextDotaz is given its dialogs instead and goes round between the save dialog and the
 * file-exists prompt until a file is written or the save dialog gives no name.
 */
#include "shell/ShellDialogs.h"

#include "foundation/DStream_TxFile.h"
#include "jobs/PrepsatU.h" // prNoFile, prOverwrite, prAppend, prNewName

#include <cstdio>

namespace tarvo {

namespace {

class TEndingDialogs : public TShellDialogs {
public:
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    TModalResult MessageDlg(QWidget*, const std::string& title, const std::string& text, TMsgDlgType,
                            TMsgDlgButtons) override {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        // Cancel is returned whatever buttons were offered, so a caller that tests for mrYes, as
        // OpenDgnShellPotvrdit does, takes it as a refusal.
        return mrCancel;
    }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    std::optional<std::string> OpenFileName(const TFileDialogSpec&) override { return std::nullopt; }
    std::optional<std::string> SaveFileName(const TFileDialogSpec&) override { return std::nullopt; }
    std::optional<TOpenChoice> OpenFiles(const TFileDialogSpec&, bool) override { return std::nullopt; }
    std::optional<std::string> SelectFolder(const std::string&, const std::string&) override { return std::nullopt; }
    bool PrinterSetup(TPrinterSetup&) override { return false; }
    // Neither overwrites nor appends. In UlozTextDotaz it leads back to SaveFileName(), which
    // gives no name here, so the loop ends.
    int32_t DotazPrepsat(const std::string&) override { return prNewName; }
    bool FindDialog(TEdSearchRequest&) override { return false; }
    int32_t ReplaceDialog(TEdSearchRequest&) override { return 0; }
    TReplaceAnswer ReplacePrompt(const std::string&, const std::string&) override { return TReplaceAnswer::Cancel; }
};

// Made before any exit handler is registered, so that it outlives them.
TEndingDialogs EndingDialogs;

} // namespace

TShellDialogs& EndingShellDialogs() {
    return EndingDialogs;
}

// The dialogs port places its file dialogs itself.
std::optional<std::string> OpenDgnShellSeed(QWidget*, const std::string& title, const std::string& filter,
                                            const std::string& defaultExt) {
    TFileDialogSpec spec;
    spec.Title = title;
    spec.Filter = filter;
    spec.DefaultExt = defaultExt;
    return ShellDialogs().OpenFileName(spec);
}

int32_t OpenDgnShellPrepsat(const std::string& fileName) {
    return ShellDialogs().DotazPrepsat(fileName);
}

bool OpenDgnShellPotvrdit(QWidget* owner, const std::string& title, const std::string& text) {
    return ShellDialogs().MessageDlg(owner, title, text, TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
}

std::optional<std::string> UlozTextDotaz(TShellDialogs& dialogs, const TFileDialogSpec& spec,
                                         const std::function<void(TxFile& out)>& write) {
    for (;;) {
        const std::optional<std::string> name = dialogs.SaveFileName(spec);
        if (!name)
            return std::nullopt;
        // An answer not handled below, such as 10003 for another name, goes back to the save
        // dialog. The spec is unchanged, so the dialog starts from the same proposal and not from
        // the name just refused.
        const int32_t answer = dialogs.DotazPrepsat(*name);
        if (answer == prNoFile || answer == prOverwrite) {
            WriteTextFile(*name, write);
            return name;
        }
        if (answer == prAppend) {
            // The append path opens the file itself and flushes before the name is returned; an
            // exception from write leaves the function without a name.
            auto out = TxFile::openA(*name);
            write(*out);
            out->Flush();
            return name;
        }
    }
}

} // namespace tarvo
