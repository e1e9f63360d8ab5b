// The find dialog of the editors ("Hledej text"); its find field remembers recent entries in the editor
// settings file, its switches are kept in the program's settings under "Ed_FindOptions\".
#pragma once

#include "jobs/EdSearch.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace tarvo {

class TMRUComboBox;

class TdlgFind : public QDialog {
public:
    explicit TdlgFind(QWidget* owner = nullptr);
    ~TdlgFind() override;

    TMRUComboBox* cbFindText;
    QCheckBox* cbMatchCase;
    QCheckBox* cbWholeWord;
    QCheckBox* cbRegularExpr;
    QRadioButton* rbForward;
    QRadioButton* rbBackward;
    QRadioButton* rbGlobal;
    QRadioButton* rbSelectedOnly;
    QRadioButton* rbFromCursor;
    QRadioButton* rbEntireScope;
    QGroupBox* gbOptions;
    QGroupBox* gbDirection;
    QGroupBox* gbScope;
    QGroupBox* gbPosition;

    // The search options of the switches (direction, scope, position, case, words).
    TSynSearchOptions SwitchOptions() const;
    void accept() override;

protected:
    explicit TdlgFind(QWidget* owner, bool replace);
    void done(int result) override;
    // The switches and recent entries are written when the dialog closes.
    virtual void FormClose();

private:
    friend TdlgFind* OpenFindNext(QWidget* owner, std::function<void(const std::string&)> onFind);
    // Set in the find-next mode: OK hands the text over and the dialog stays open.
    std::function<void(const std::string&)> OnFindNext;
};

// Shows the find dialog with request.FindText proposed (regular expressions hidden when asked); on OK the
// request holds the text and options and true is returned.
bool RunFindDialog(TEdSearchRequest& request, bool hideRegularExpr);

// Shows the owner's modeless find dialog that searches downwards only (the switches hidden and not saved):
// each OK raises onFind with the text, "Storno" hides it. A second call reuses the dialog with the new
// onFind; the owner frees it.
TdlgFind* OpenFindNext(QWidget* owner, std::function<void(const std::string&)> onFind);

} // namespace tarvo
