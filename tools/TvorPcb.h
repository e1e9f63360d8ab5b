// The window "Popis čísel bodů" of command 92 creates, deletes or lists the point-number labels of the
// drawing's coordinate list; its base holds what the point-height window of command 162 shares: the
// label type, the fence switch, the point filters, the offsets, the rotation and the font.
#pragma once

#include "store/FeatQyd.h" // TFeaTyp
#include "tools/PopisBodu.h"
#include "tools/VlozXXX_.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo {

class TFTvorPopis : public TFVlozXXX_ {
public:
    TFTvorPopis(int32_t helpContext, uint16_t cmd, TFeaTyp kind);

    void SetGDS(TGdsPoly* Value) override;
    void CmdEvent(TEventRec&) override {}
    // The state: the fence switch, "O&znač body", "OK" and the hint by the list's selection.
    void Refresh();
    // The filters of the controls.
    TPopisFiltr Filtr() const;

    QComboBox* CbxTyp = nullptr;
    QCheckBox* CbxOhrada = nullptr;
    QButtonGroup* RgPro = nullptr;   // "Pro body": 0 "&S kresbou", 1 "&Bez kresby", 2 "&Všechny"
    QButtonGroup* RgAkce = nullptr;  // 0 "&Založit", 1 "&Smazat" (and 2 "&Vypsat")
    QButtonGroup* RgVybrane = nullptr; // 0 "&Všechny", 1 "&Označené"
    QPushButton* BtnOznac = nullptr;
    QPushButton* BtnFont = nullptr;
    QLineEdit* edVert = nullptr;
    QLineEdit* edHoriz = nullptr;
    QLabel* LabRot = nullptr;
    QLineEdit* edRotace = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnStorno = nullptr;
    QLabel* Hint = nullptr;
    double FRota = 0;

protected:
    void HandleMessage(platform::TMessage& m) override;
    void FormShow() override;
    void closeEvent(QCloseEvent* e) override;
    // The choice of the label type: the store's active feature and lettering.
    void TypChosen();
    virtual void PisCaption();
    virtual void Ok() = 0;
    QGridLayout* Grid = nullptr;
    const char* FCaption = "";

private:
    uint16_t FCmd;
    TFeaTyp FKind;
};

class TFTvorPCB : public TFTvorPopis {
public:
    TFTvorPCB();
    void SetGDS(TGdsPoly* Value) override;

    QLineEdit* edPre = nullptr;
    QComboBox* CbxVzhled = nullptr;
    QCheckBox* CbxJenPoloha = nullptr;
    QCheckBox* CbxZrusene = nullptr;
    QCheckBox* CbxAktZpmz = nullptr;
    QCheckBox* CbxVsechnyTypy = nullptr;
    QGroupBox* GbObsah = nullptr;
    QCheckBox* CbxVyska = nullptr;
    QCheckBox* CbxVyska0 = nullptr;
    QCheckBox* CbxKK = nullptr;
    QCheckBox* CbxPozn = nullptr;
    QCheckBox* CbxGP = nullptr;
    QCheckBox* CbxXls = nullptr; // the listing to Excel, where the export is bound
    QComboBox* CbxOddel = nullptr;
    QButtonGroup* RgBody = nullptr; // "Vypsat body": 0 "Platné", 1 "Zrušené", 2 "Všechny"

protected:
    void Ok() override;

private:
    void PageChanged();
};

class TFTvorPVB : public TFTvorPopis {
public:
    TFTvorPVB();
    void SetGDS(TGdsPoly* Value) override;

    QLineEdit* edMetry = nullptr;
    QLineEdit* edDesetiny = nullptr;
    QCheckBox* CbxVyska0 = nullptr;
    QCheckBox* CbxTecka = nullptr;

protected:
    void Ok() override;

private:
    void Offsets();
};

} // namespace tarvo
