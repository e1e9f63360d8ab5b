// The find dialog of the editors ("Hledej text"); its find field remembers recent entries in the editor
// settings file, its switches are kept in the program's settings under "Ed_FindOptions\".
#pragma once

#include "jobs/EdSearch.h"

#include <QDialog>

class QCheckBox;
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

    // The search options of the switches (direction, scope, position, case, words).
    TSynSearchOptions SwitchOptions() const;

protected:
    explicit TdlgFind(QWidget* owner, bool replace);
    void done(int result) override;
    // The switches and recent entries are written when the dialog closes.
    virtual void FormClose();
};

// Shows the find dialog with request.FindText proposed (regular expressions hidden when asked); on OK the
// request holds the text and options and true is returned.
bool RunFindDialog(TEdSearchRequest& request, bool hideRegularExpr);

} // namespace tarvo
