// The one dialogs port of the shell: every question, message, input box, file dialog and printer
// set-up of the shell goes through it. The program binds the Qt dialogs; tests script the answers.
#pragma once

#include "jobs/EdSearch.h"      // TEdSearchRequest, TReplaceAnswer
#include "platform/DbSqlText.h" // TSqlAsk

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tarvo {

class TxFile;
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
    // An open dialog takes the name of a file not there yet too, once asked whether to create it.
    bool CreatePrompt = false;
    // A save dialog takes a file that is there without asking (the file is added to, not replaced).
    bool NoOverwritePrompt = false;
};

// What an open dialog of several files with a read-only box gave.
struct TOpenChoice {
    std::vector<std::string> Files;
    bool ReadOnly = true;
    std::string Filter; // the chosen filter's text
};

// What a save dialog gave: the name and the chosen filter (0 the first).
struct TSaveChoice {
    std::string FileName;
    int32_t FilterIndex = 0;
};

class TShellDialogs {
public:
    virtual ~TShellDialogs() = default;
    // A message box at the default position, with one OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // The message box at the screen position (x, y); -1, -1 at the mouse cursor.
    virtual void ShowMessagePos(const std::string& text, int32_t /*x*/, int32_t /*y*/) { ShowMessage(text); }
    // The box of a failure nobody expected: captioned "Chyba" with the error's picture.
    virtual void ShowError(const std::string& text) { ShowMessage(text); }
    // A message dialog owned by and centred on owner (none: the application), captioned title; the
    // Yes and No buttons read "Ano" and "Ne".
    virtual TModalResult MessageDlg(QWidget* owner, const std::string& title, const std::string& text,
                                    TMsgDlgType type, TMsgDlgButtons buttons) = 0;
    // True when confirmed; value holds the typed text then.
    virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) = 0;
    virtual std::optional<std::string> OpenFileName(const TFileDialogSpec& spec) = 0;
    virtual std::optional<std::string> SaveFileName(const TFileDialogSpec& spec) = 0;
    // The save dialog with the filter the user chose; by default that of SaveFileName, the first one.
    virtual std::optional<TSaveChoice> SaveFileChoice(const TFileDialogSpec& spec) {
        const auto name = SaveFileName(spec);
        return name ? std::optional<TSaveChoice>(TSaveChoice{*name, 0}) : std::nullopt;
    }
    // A folder chosen in the folder dialog titled caption, starting in initialDir; none when cancelled.
    virtual std::optional<std::string> SelectFolder(const std::string& caption,
                                                    const std::string& initialDir) = 0;
    // Several files with the read-only box ticked as readOnly; none when cancelled.
    virtual std::optional<TOpenChoice> OpenFiles(const TFileDialogSpec& spec, bool readOnly) = 0;
    // The printer set-up dialog over setup; true when confirmed (setup holds the choice then).
    virtual bool PrinterSetup(TPrinterSetup& setup) = 0;
    // The file-exists prompt: 1 no such file, 10001 overwrite, 10002 append, 10003 another name.
    virtual int32_t DotazPrepsat(const std::string& fileName) = 0;
    // The editors' find and replace dialogs (regular expressions hidden) with request.FindText proposed;
    // find gives true on OK, replace 0 cancelled, 1 OK or mrReplaceAll, the request filled then.
    virtual bool FindDialog(TEdSearchRequest& request) = 0;
    virtual int32_t ReplaceDialog(TEdSearchRequest& request) = 0;
    // The question before a prompted replacement.
    virtual TReplaceAnswer ReplacePrompt(const std::string& found, const std::string& replacement) = 0;
};

// The dialogs of a program that ends with no one to answer: messages and questions go to standard error
// and every question gets Cancel (a caller that must tell "nobody answered" from a decline compares the
// bound dialogs with these).
TShellDialogs& EndingShellDialogs();

// The bound dialogs; raises platform::Exception while none is bound.
TShellDialogs& ShellDialogs();
bool ShellDialogsBound();
void SetShellDialogs(TShellDialogs* dialogs);

// The DGN file dialog's asks through the bound dialogs, as the start-up binds them: the seed's open
// dialog, the file-exists prompt and the question with Yes and No.
std::optional<std::string> OpenDgnShellSeed(QWidget* owner, const std::string& title,
                                            const std::string& filter, const std::string& defaultExt);
int32_t OpenDgnShellPrepsat(const std::string& fileName);
bool OpenDgnShellPotvrdit(QWidget* owner, const std::string& title, const std::string& text);

// A text file saved through the save dialog of spec and the file-exists prompt: overwritten (or new) or
// appended to as the prompt answers, the dialog shown again for another name; write fills it. The name
// written, none when the dialog is cancelled.
std::optional<std::string> UlozTextDotaz(TShellDialogs& dialogs, const TFileDialogSpec& spec,
                                         const std::function<void(TxFile& out)>& write);

} // namespace tarvo
