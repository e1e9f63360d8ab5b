// The boxes the editor frames ask through. Qt's boxes answer unless another binding is set (tests
// script one); jobs lies below the shell, so the shell's dialogs port is out of its reach.
#pragma once

#include "jobs/EdSearch.h"

#include <cstdint>
#include <functional>
#include <string>

class QPrinter;

namespace tarvo {

enum class TEdAnswer { Yes, No, Cancel };

class TEdDialogs {
public:
    virtual ~TEdDialogs() = default;
    // The sound of an information box.
    virtual void InformationBeep() = 0;
    // A message box with one OK button in the middle of the screen.
    virtual void ShowMessageCentred(const std::string& text) = 0;
    // True when confirmed; value holds the typed text then.
    virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) = 0;
    // The find and replace dialogs, the regular-expression switch hidden when asked: find gives true
    // on OK, replace 0 cancelled, 1 OK or mrReplaceAll, the request filled then.
    virtual bool FindDialog(TEdSearchRequest& request, bool hideRegularExpr) = 0;
    virtual int32_t ReplaceDialog(TEdSearchRequest& request, bool hideRegularExpr) = 0;
    // The data editor's window of a search that found nothing, with the searched text.
    virtual void NotFound(const std::string& text) = 0;
    // The question before a prompted replacement.
    virtual TReplaceAnswer ReplacePrompt(const std::string& found, const std::string& replacement) = 0;
    // A question with Yes, No and Cancel.
    virtual TEdAnswer YesNoCancel(const std::string& caption, const std::string& text) = 0;
    // The chosen file; empty when cancelled. The filter is in pairs of "text|masks|".
    virtual std::string OpenFileName(const std::string& filter) = 0;
    // A name given without an extension gets defaultExt; an existing file is not asked about here.
    virtual std::string SaveFileName(const std::string& defaultExt, const std::string& filter) = 0;
    // The print dialog over pages 1 to pages, without a selection choice; when confirmed from and to
    // hold the range chosen, to 0 for all pages to the end.
    virtual bool PrintDialog(QPrinter& printer, int pages, int& from, int& to) = 0;
    // The print preview drawn by paint.
    virtual void PrintPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint) = 0;
};

// Qt's boxes; the desktop's beep through platform/Sound.
class TQtEdDialogs : public TEdDialogs {
public:
    void InformationBeep() override;
    void ShowMessageCentred(const std::string& text) override;
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
    bool FindDialog(TEdSearchRequest& request, bool hideRegularExpr) override;
    int32_t ReplaceDialog(TEdSearchRequest& request, bool hideRegularExpr) override;
    void NotFound(const std::string& text) override;
    TReplaceAnswer ReplacePrompt(const std::string& found, const std::string& replacement) override;
    TEdAnswer YesNoCancel(const std::string& caption, const std::string& text) override;
    std::string OpenFileName(const std::string& filter) override;
    std::string SaveFileName(const std::string& defaultExt, const std::string& filter) override;
    bool PrintDialog(QPrinter& printer, int pages, int& from, int& to) override;
    void PrintPreview(QPrinter& printer, const std::function<void(QPrinter&)>& paint) override;
};

// The bound boxes, Qt's while none is bound.
TEdDialogs& EdDialogs();
// None goes back to Qt's.
void SetEdDialogs(TEdDialogs* dialogs);

} // namespace tarvo
