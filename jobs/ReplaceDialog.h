// The replace dialog of the editors ("Nahradit text").
#pragma once

#include "jobs/FindDialog.h"

class QPushButton;

namespace tarvo {

class TdlgReplace : public TdlgFind {
public:
    explicit TdlgReplace(QWidget* owner = nullptr);

    TMRUComboBox* cbReplaceText;
    QCheckBox* cbPrompt;
    QPushButton* btnReplaceAll;

protected:
    void FormClose() override;
};

// Shows the replace dialog; OK gives mrOk, "Nahradit vše" mrReplaceAll (with ssoReplaceAll in the
// request), cancel 0. The request always carries ssoReplace when accepted.
int32_t RunReplaceDialog(TEdSearchRequest& request, bool hideRegularExpr);

} // namespace tarvo
