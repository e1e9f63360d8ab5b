// The window "Propojení popisu a kresby" of the text-to-line association: what the association holds,
// the confirm and cancel buttons, and snap mode 1 while the window is open.
#pragma once

#include "tools/VlozXXX_.h"
#include "workdrawing/DWorkGds_Asoc.h"

class QLabel;
class QPushButton;

namespace tarvo {

class TFVlozAsoc : public TFVlozXXX_ {
public:
    TFVlozAsoc();
    ~TFVlozAsoc() override;

    void SetGDS(TGdsPoly* Value) override;
    void CmdEvent(TEventRec& e) override;

    void BtnOKClick();
    void BtnStornoClick();

    TVlozAsoc Asoc;
    uint16_t OldSnap = 0;
    QLabel* LabText = nullptr;
    QLabel* LabLine = nullptr;
    QLabel* LabAsoc = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnStorno = nullptr;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ShowAsoc();
};

} // namespace tarvo
