// The dialogs port backed by Qt: message boxes with Czech button texts, input boxes, file dialogs and
// the printer set-up.
#pragma once

#include "shell/ShellDialogs.h"

namespace tarvo {

// Puts Qt's dialogs behind the TShellDialogs interface, so that shell code can ask the user
// without naming a widget class. The class declares no data of its own: answers go back as return
// values or through the reference arguments, and an optional result can tell "no choice" from an
// empty string. RunTarvo keeps one on its stack and installs it with SetShellDialogs when the
// options bring no port, so it must outlive the shell's use of it.
class TQtShellDialogs : public TShellDialogs {
public:
    void ShowMessage(const std::string& text) override;
    void ShowMessagePos(const std::string& text, int32_t x, int32_t y) override;
    void ShowError(const std::string& text) override;
    TModalResult MessageDlg(QWidget* owner, const std::string& title, const std::string& text,
                            TMsgDlgType type, TMsgDlgButtons buttons) override;
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
    std::optional<std::string> OpenFileName(const TFileDialogSpec& spec) override;
    std::optional<std::string> SaveFileName(const TFileDialogSpec& spec) override;
    std::optional<TSaveChoice> SaveFileChoice(const TFileDialogSpec& spec) override;
    std::optional<TOpenChoice> OpenFiles(const TFileDialogSpec& spec, bool readOnly) override;
    std::optional<std::string> SelectFolder(const std::string& caption, const std::string& initialDir) override;
    bool PrinterSetup(TPrinterSetup& setup) override;
    int32_t DotazPrepsat(const std::string& fileName) override;
    bool FindDialog(TEdSearchRequest& request) override;
    int32_t ReplaceDialog(TEdSearchRequest& request) override;
    TReplaceAnswer ReplacePrompt(const std::string& found, const std::string& replacement) override;
};

} // namespace tarvo
