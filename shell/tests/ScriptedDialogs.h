// Dialogs that answer from a script and fail the test on anything unexpected.
#pragma once

#include "shell/DMainPom.h" // TPrinterSetup
#include "shell/ShellDialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace tarvo::test {

class TScriptedDialogs : public TShellDialogs {
public:
    std::deque<TModalResult> Answers; // for MessageDlg, in order
    std::vector<std::string> Shown;   // every text shown or asked
    std::deque<bool> PrinterAnswers;
    TPrinterSetup PrinterChoice;

    void ShowMessage(const std::string& text) override { Shown.push_back(text); }
    TModalResult MessageDlg(QWidget*, const std::string&, const std::string& text, TMsgDlgType,
                            TMsgDlgButtons) override {
        Shown.push_back(text);
        if (Answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return mrCancel;
        }
        TModalResult r = Answers.front();
        Answers.pop_front();
        return r;
    }
    bool InputQuery(const std::string& caption, const std::string&, std::string&) override {
        ADD_FAILURE() << "unexpected input box: " << caption;
        return false;
    }
    std::optional<std::string> OpenFileName(const TFileDialogSpec& spec) override {
        ADD_FAILURE() << "unexpected open dialog: " << spec.Title;
        return std::nullopt;
    }
    std::optional<std::string> SaveFileName(const TFileDialogSpec& spec) override {
        ADD_FAILURE() << "unexpected save dialog: " << spec.Title;
        return std::nullopt;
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
};

} // namespace tarvo::test
