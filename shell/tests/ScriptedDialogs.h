// Dialogs that answer from a script and fail the test on anything unexpected.
#pragma once

#include "shell/DMainPom.h" // TPrinterSetup
#include "shell/ShellDialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tarvo::test {

class TScriptedDialogs : public TShellDialogs {
public:
    std::deque<TModalResult> Answers;              // for MessageDlg, in order
    std::deque<std::optional<std::string>> Inputs; // typed into input boxes, none: cancelled
    std::vector<std::string> Prefilled;            // what the input boxes offered
    std::vector<std::string> Shown;                // every text shown or asked
    std::vector<std::string> Captions;             // of every question
    std::deque<bool> PrinterAnswers;
    std::deque<std::optional<std::string>> SaveNames;   // for SaveFileName, in order
    std::vector<TFileDialogSpec> SaveSpecs;             // what each save dialog was opened with
    std::deque<std::optional<TSaveChoice>> SaveChoices; // for SaveFileChoice, in order
    std::deque<std::optional<std::string>> OpenNames;   // for OpenFileName, in order
    std::deque<int32_t> PrepsatAnswers;
    std::deque<std::optional<TOpenChoice>> OpenChoices;      // for OpenFiles, in order
    std::deque<std::optional<std::string>> Folders;          // for SelectFolder, in order
    std::vector<TFileDialogSpec> OpenSpecs;                  // what each open dialog was opened with
    std::deque<std::optional<TEdSearchRequest>> FindAnswers; // none: cancelled
    std::deque<std::pair<int32_t, TEdSearchRequest>> ReplaceAnswers;
    std::deque<TReplaceAnswer> PromptAnswers;
    std::vector<std::string> FindProposals; // the texts the find and replace dialogs were opened with
    TPrinterSetup PrinterChoice;

    // Runs while a question is shown, before it is answered (as a shown question lets events in).
    std::function<void(const std::string& text)> WhileAsking;
    // Runs while a message is shown.
    std::function<void(const std::string& text)> WhileShowing;
    // Runs while a save dialog or an input box is open (as they let events in).
    std::function<void()> WhileChoosing;

    void ShowMessage(const std::string& text) override {
        Shown.push_back(text);
        if (WhileShowing)
            WhileShowing(text);
    }
    TModalResult MessageDlg(QWidget*, const std::string& caption, const std::string& text, TMsgDlgType,
                            TMsgDlgButtons) override {
        Shown.push_back(text);
        Captions.push_back(caption);
        if (WhileAsking)
            WhileAsking(text);
        if (Answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return mrCancel;
        }
        TModalResult r = Answers.front();
        Answers.pop_front();
        return r;
    }
    bool InputQuery(const std::string& caption, const std::string&, std::string& value) override {
        Prefilled.push_back(value);
        if (WhileChoosing)
            WhileChoosing();
        const auto typed = Next(Inputs, "input box", std::optional<std::string>());
        if (!typed)
            return false;
        value = *typed;
        (void)caption;
        return true;
    }
    std::optional<std::string> OpenFileName(const TFileDialogSpec& spec) override {
        Shown.push_back(spec.Title);
        OpenSpecs.push_back(spec);
        return Next(OpenNames, "open dialog", std::optional<std::string>());
    }
    std::optional<std::string> SaveFileName(const TFileDialogSpec& spec) override {
        Shown.push_back(spec.Title);
        SaveSpecs.push_back(spec);
        if (WhileChoosing)
            WhileChoosing();
        return Next(SaveNames, "save dialog", std::optional<std::string>());
    }
    std::optional<TSaveChoice> SaveFileChoice(const TFileDialogSpec& spec) override {
        Shown.push_back(spec.Title);
        SaveSpecs.push_back(spec);
        return Next(SaveChoices, "save dialog", std::optional<TSaveChoice>());
    }
    std::optional<TOpenChoice> OpenFiles(const TFileDialogSpec& spec, bool) override {
        Shown.push_back(spec.Title);
        OpenSpecs.push_back(spec);
        return Next(OpenChoices, "open dialog", std::optional<TOpenChoice>());
    }
    std::optional<std::string> SelectFolder(const std::string& caption, const std::string&) override {
        Shown.push_back(caption);
        return Next(Folders, "folder dialog", std::optional<std::string>());
    }
    int32_t DotazPrepsat(const std::string& fileName) override {
        Shown.push_back(fileName);
        return Next(PrepsatAnswers, "file-exists prompt", 10003);
    }
    bool FindDialog(TEdSearchRequest& request) override {
        FindProposals.push_back(request.FindText);
        auto a = Next(FindAnswers, "find dialog", std::optional<TEdSearchRequest>());
        if (a)
            request = *a;
        return a.has_value();
    }
    int32_t ReplaceDialog(TEdSearchRequest& request) override {
        FindProposals.push_back(request.FindText);
        auto a = Next(ReplaceAnswers, "replace dialog", std::pair<int32_t, TEdSearchRequest>{0, {}});
        if (a.first)
            request = a.second;
        return a.first;
    }
    TReplaceAnswer ReplacePrompt(const std::string& found, const std::string&) override {
        Shown.push_back(found);
        return Next(PromptAnswers, "replace question", TReplaceAnswer::Cancel);
    }
    bool PrinterSetup(TPrinterSetup& setup) override {
        if (PrinterAnswers.empty()) {
            ADD_FAILURE() << "unexpected printer set-up";
            return false;
        }
        const bool ok = PrinterAnswers.front();
        PrinterAnswers.pop_front();
        if (ok)
            setup = PrinterChoice;
        return ok;
    }

private:
    template <class T> static T Next(std::deque<T>& answers, const char* what, T none) {
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected " << what;
            return none;
        }
        T r = std::move(answers.front());
        answers.pop_front();
        return r;
    }
};

} // namespace tarvo::test
