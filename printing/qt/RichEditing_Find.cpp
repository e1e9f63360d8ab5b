// The rich-text editors' search: find, find next and replace through the shell's find and replace dialogs.
#include "printing/qt/RichEditing.h"

#include "platform/Format.h"
#include "platform/Sound.h"
#include "shell/DMainPom.h" // AppTitle
#include "shell/ShellDialogs.h"

#include <QTextDocument>

#include <utility>

namespace tarvo {

namespace {

QTextDocument::FindFlags FindFlags(const TEdSearchRequest& r) {
    QTextDocument::FindFlags flags;
    if (r.Options & ssoMatchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (r.Options & ssoWholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (r.Options & ssoBackwards)
        flags |= QTextDocument::FindBackward;
    return flags;
}

} // namespace

// The dialogs are preset with the selected text.
TEdSearchRequest TRichEditing::SearchProposal() const {
    TEdSearchRequest r = FSearch;
    if (const QString selected = Editor->textCursor().selectedText(); !selected.isEmpty())
        r.FindText = selected.toStdString();
    return r;
}

// The next occurrence from the caret, selected; false when there is none.
bool TRichEditing::FindNextText() {
    if (FSearch.FindText.empty())
        return false;
    const QTextCursor found = Editor->document()->find(QString::fromStdString(FSearch.FindText),
                                                       Editor->textCursor(), FindFlags(FSearch));
    if (found.isNull())
        return false;
    Editor->setTextCursor(found);
    return true;
}

void TRichEditing::ShowNotFound() {
    ShellDialogs().MessageDlg(&FWindow, AppTitle(),
                              platform::Format("Text \"%s\" nebyl nalezen.", {FSearch.FindText}),
                              TMsgDlgType::mtWarning, mbOK);
}

void TRichEditing::EditFind() {
    TEdSearchRequest r = SearchProposal();
    if (ShellDialogs().FindDialog(r)) {
        FSearch = r;
        if (!FindNextText())
            ShowNotFound();
    }
    Editor->setFocus();
}

void TRichEditing::EditFindNext() {
    if (!FindNextText())
        platform::Beep();
    Editor->setFocus();
}

// Each found text is replaced (asked first when the dialog said so); "replace all" goes on to the end, as
// one step to undo. Protected text is passed over.
void TRichEditing::EditReplace() {
    TEdSearchRequest r = SearchProposal();
    const int32_t answer = ShellDialogs().ReplaceDialog(r);
    if (answer == 0) {
        Editor->setFocus();
        return;
    }
    FSearch = r;
    bool all = answer == mrReplaceAll || (r.Options & ssoReplaceAll);
    bool prompt = r.Options & ssoPrompt;
    int found = 0;
    QTextCursor edit = Editor->textCursor();
    edit.beginEditBlock();
    // The selected occurrence, which the dialog was preset from, is the first.
    const Qt::CaseSensitivity cs = r.Options & ssoMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    bool selected = edit.selectedText().compare(QString::fromStdString(r.FindText), cs) == 0;
    while (std::exchange(selected, false) || FindNextText()) {
        ++found;
        if (prompt) {
            const TReplaceAnswer a = ShellDialogs().ReplacePrompt(FSearch.FindText, FSearch.ReplaceText);
            if (a == TReplaceAnswer::Cancel)
                break;
            if (a == TReplaceAnswer::Skip)
                continue;
            if (a == TReplaceAnswer::ReplaceAll) {
                all = true;
                prompt = false;
            }
        }
        if (Editor->MayEdit()) {
            QTextCursor c = Editor->textCursor();
            const int start = c.selectionStart();
            c.insertText(QString::fromStdString(FSearch.ReplaceText));
            if (FSearch.Options & ssoBackwards) { // the search goes on before the new text
                c.setPosition(start);
                Editor->setTextCursor(c);
            }
        }
        if (!all)
            break;
    }
    edit.endEditBlock();
    if (found == 0)
        ShowNotFound();
    Editor->setFocus();
}

} // namespace tarvo
