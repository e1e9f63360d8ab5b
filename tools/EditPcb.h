// The label editors: the tool windows "Pcb" of command 93 and "Pvb" of command 163 change one
// point-number or point-height label at a time: picked or found by its point number, it follows the
// cursor with its justification taken from the side of its point, turns, and takes its flags.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint
#include "tools/DimInput.h"     // TRubberLine
#include "tools/VlozXXX_.h"
#include "workdrawing/DWorkGds_ParamValue.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TCisBodEdit;

// The label under edit moved to p: the justification from the side of its point p0 (c0 the current
// one, changed when it differs) and the leader line's end follow.
void FollowLabel(TGdsPoly& g, bool pvb, const TDPoint& p0, uint16_t& c0, const TDPoint& p, TRubberLine& line);

class TFEditPopis : public TFVlozXXX_ {
public:
    // Pvb: the point-height editor.
    TFEditPopis(int32_t helpContext, uint16_t cmd, bool pvb);

    void SetGDS(TGdsPoly* Value) override;
    void SetActIDF(uint16_t Value) override;
    void PisCaption() override;
    void CmdEvent(TEventRec& e) override { Edit(e); }
    // Every event of the command; nothing leaves it.
    void Edit(TEventRec& e) noexcept;
    // Loads the label of the point of the list (by its number), centring the view on it.
    bool LoadByNumber(const TCisloBoduKM& cb);

    QComboBox* CbxTyp = nullptr;
    TCisBodEdit* edCb = nullptr;
    QLineEdit* edRotace = nullptr;
    QCheckBox* CBxFixRot = nullptr;
    QCheckBox* CbxPoloha = nullptr;
    QCheckBox* CbxNepruhl = nullptr;
    QPushButton* BtnFont = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnStorno = nullptr;
    // Point-number labels.
    QLineEdit* edPre = nullptr;
    QComboBox* CbxVzhled = nullptr;
    QCheckBox* CbxZrus = nullptr;
    QCheckBox* CbxPodtr = nullptr;
    QCheckBox* CbxJenPoloha = nullptr;
    // Point-height labels.
    QCheckBox* CbxTecka = nullptr;

    TDPoint p0; // the labelled point
    uint16_t c0 = 0;
    double FRota = 0;

protected:
    void HandleMessage(platform::TMessage& m) override;
    void FormShow() override;
    void FormHide() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Run(TEventRec& e);
    void Reset();
    void Load();
    void Controls(bool loaded);
    void Change(uint16_t code, const TParamValue& v);
    void Move(const TDPoint& p);
    void Post();
    TElem_Set Types() const;

    bool FPvb;
    uint16_t FCmd;
    TRubberLine SymbXY;
};

class TFEditPcb : public TFEditPopis {
public:
    TFEditPcb() : TFEditPopis(726, 93, false) {}
};

class TFEditPvb : public TFEditPopis {
public:
    TFEditPvb() : TFEditPopis(784, 163, true) {}
};

} // namespace tarvo
