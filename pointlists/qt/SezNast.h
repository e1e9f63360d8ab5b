// The settings window of a list shown as a layer: information about the list, its defaults for new
// points, its collision rules, the reduction of typed coordinates and the layer's display parameters in
// one view. Nothing is kept in the window: the values live in the list and in the view's parameters.
#pragma once

#include "display/DGData_S.h" // TGdsSezParamN
#include "foundation/DCisBod.h" // TCisloBoduKM
#include "platform/Messages.h"

#include <QDialog>

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace tarvo {

class TCisBodEdit;
class TColButton;
class TGDSource;
class TGdsSez0;
class TGdsVParam;
class TXyzObj0;

class TFSezNast : public QDialog {
public:
    // Over the layer's list; VParam, when given, is the view whose parameters the appearance edits.
    TFSezNast(TGdsSez0& Layer, TGdsVParam* VParam, QWidget* Owner = nullptr);
    ~TFSezNast() override;

    // The notebook's pages: 0 "&Info", 1 "&Vstup", 2 "Vý&počty", 3 "&Kolize", 4 "&Vzhled".
    QTabWidget* oNtb = nullptr;
    // Info
    QPlainTextEdit* Info = nullptr;
    QCheckBox* CbTextOkno = nullptr;
    // Input
    TCisBodEdit* EdNovyBod = nullptr;
    QPushButton *BtnPrehled = nullptr, *BtnSkupina = nullptr;
    QCheckBox* CbRedVstup = nullptr;
    QLineEdit *EdRedY = nullptr, *EdRedX = nullptr;
    QComboBox *CbPresnost = nullptr, *CbKKVekt = nullptr;
    QSpinBox *SpKod = nullptr, *SpAtr = nullptr;
    QCheckBox *CbDigit = nullptr, *CbAutoInk = nullptr, *CbPotvrd = nullptr, *CbJinyOkres = nullptr;
    // Collisions
    QCheckBox* CbProtokol = nullptr;
    QTabWidget* KolizeTabs = nullptr;
    QCheckBox* CbKontrolaCisel = nullptr;
    QGroupBox* GbVolbaCisel = nullptr;
    QButtonGroup* VolbaCisel = nullptr;
    QCheckBox* CbPrumer = nullptr;
    QDoubleSpinBox* SpPrumer = nullptr;
    QLabel* LbPrumer = nullptr;
    QGroupBox* GbPoznamka = nullptr;
    QButtonGroup* Poznamka = nullptr;
    QCheckBox* CbKontrolaPolohy = nullptr;
    QDoubleSpinBox* SpPolomer = nullptr;
    QLabel* LbPolomer = nullptr;
    QGroupBox* GbVolbaPolohy = nullptr;
    QButtonGroup* VolbaPolohy = nullptr;
    // Appearance
    QCheckBox* CbPopis = nullptr;
    TColButton* BtnPopisColor = nullptr;
    QLineEdit* EdMerCisla = nullptr;
    QGroupBox* GbBarvaBodu = nullptr;
    QButtonGroup* BarvaBodu = nullptr;
    TColButton* BtnObrColor = nullptr;
    QPushButton* BtnBarvyKK = nullptr;
    QGroupBox* GbPoloha = nullptr;
    QButtonGroup* Poloha = nullptr;
    QPushButton* BtnOK = nullptr;

    // The working copy of the view's parameters.
    const TGdsSezParamN& wPar() const { return FwPar; }
    bool JeNewCb() const { return FJeNewCb; }
    // Validates the new-point number in its box (its leaving, or a number dropped into it).
    void NovyBodValid();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* StranaInfo();
    QWidget* StranaVstup();
    QWidget* StranaKolize();
    QWidget* StranaVzhled();
    void Otevri();
    void NaplnInfo();
    void KontrolaCiselZmena();
    void VolbaZmena();
    void KontrolaPolohyZmena();
    void PopisZmena();
    void BarvaBoduZmena();
    void Ok();

    TGdsSez0& Dsez;
    TXyzObj0& FSezObj;
    TGdsVParam* VParam = nullptr;
    TGdsSezParamN FwPar;
    bool FMaParam = false; // the view has a parameter block
    TCisloBoduKM NewCb;
    bool FJeNewCb = false;
    bool FOtevreno = false;
};

// The settings operation of a list layer: the window on the page (index 0 to 4) for the view's
// parameters (none from the list window); placed 20 pixels right of and below the main window's corner.
// True when it closed with OK, and then every form learns of it (1355).
bool SezNastGdsPar(TGdsSez0& Layer, int32_t Page, TGdsVParam* VParam);

// The source's table window of points shown (made when missing) or closed once the caller's window has.
void ZobrazTextoveOkno(TGDSource& Gds, bool Zobraz);

// Binds the settings operation of list layers, the collision dialog of saving a point, and the list
// window's commands "&Vlastnosti" and "&Hledej bod".
void BindSezNastOkna();

} // namespace tarvo
