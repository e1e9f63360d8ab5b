// The one dialogs port of the shell: every question, message, input box, file dialog and printer
// set-up of the shell goes through it. The program binds the Qt dialogs; tests script the answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

namespace tarvo {

struct TPrinterSetup;

enum class TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons of a message dialog, or-ed together.
enum TMsgDlgBtn : uint16_t {
    mbYes = 1,
    mbNo = 2,
    mbOK = 4,
    mbCancel = 8,
    mbAbort = 16,
    mbRetry = 32,
    mbIgnore = 64,
};
using TMsgDlgButtons = uint16_t;

// What a modal dialog answered.
enum TModalResult : int32_t {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

struct TFileDialogSpec {
    std::string Title;
    std::string Filter; // Qt's filter text: "Popis (*.ext *.ext2);;..."
    std::string InitialDir;
    std::string FileName;
    std::string DefaultExt;
};

class TShellDialogs {
public:
    virtual ~TShellDialogs() = default;
    // A message box at the default position, with one OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // A message dialog owned by and centred on owner (none: the application), captioned title; the
    // Yes and No buttons read "Ano" and "Ne".
    virtual TModalResult MessageDlg(QWidget* owner, const std::string& title, const std::string& text,
                                    TMsgDlgType type, TMsgDlgButtons buttons) = 0;
    // True when confirmed; value holds the typed text then.
    virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) = 0;
    virtual std::optional<std::string> OpenFileName(const TFileDialogSpec& spec) = 0;
    virtual std::optional<std::string> SaveFileName(const TFileDialogSpec& spec) = 0;
    // The printer set-up dialog over setup; true when confirmed (setup holds the choice then).
    virtual bool PrinterSetup(TPrinterSetup& setup) = 0;
};

// The bound dialogs; raises platform::Exception while none is bound.
TShellDialogs& ShellDialogs();
bool ShellDialogsBound();
void SetShellDialogs(TShellDialogs* dialogs);

} // namespace tarvo
