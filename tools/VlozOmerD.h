// "Kontrolní oměrné - na vybrané linie": the modal dialog that the object selection's "Vložit oměrky"
// opens; it puts a check measurement on every straight segment of the selected lines of the drawing.
#pragma once

#include "foundation/DLibType_Records.h" // TGdsTxParam
#include "store/DWorkObj_Dim.h"          // TDimElemHdr

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace tarvo {

class TAbstractRepos;
class TGdsPoly;
class TNumEdit;

class TFVlozOmerD : public QDialog {
public:
    TFVlozOmerD();
    ~TFVlozOmerD() override;

    void SetGDS(TGdsPoly* g);
    // The header the controls give.
    TDimElemHdr Hdr() const;
    // "Vytvoř oměrné": the dialog closes and the drawing makes the measurements.
    void VytvorClick();
    void done(int r) override;

    TGdsPoly* FGDS = nullptr;
    TGdsTxParam OldTxPar;
    TDimElemHdr OmHdr;
    QCheckBox* CbxPevne = nullptr;
    QCheckBox* CbxTransp = nullptr;
    QCheckBox* CbxJenXY = nullptr;
    QCheckBox* CbxZavorky = nullptr;
    TNumEdit* edOds = nullptr;
    QRadioButton* RbNad = nullptr;
    QRadioButton* RbPod = nullptr;
    QComboBox* CombTyp = nullptr;
    QPushButton* BtnVytvor = nullptr;
};

// The dialog over the drawing, shown modal; the object selection's "Vložit oměrky".
void VlozitOmerky(TGdsPoly& g);

} // namespace tarvo
