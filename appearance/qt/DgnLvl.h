// "Vrstvy": the levels of a DGN drawing (and of the DGN-like sources of older drawings and registers) shown,
// the symbology of each level, how the elements' appearance is chosen, one drawing colour, the display
// scale, the DOS code page of texts and the filling of shapes.
#pragma once

#include "appearance/DgnLvl.h"
#include "foundation/DSysUtil_Palette.h" // TColorTable256

#include <QDialog>

#include <array>
#include <string>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;

namespace tarvo {

class TColButton;
class TDgnLvlGrid;
class TGDSource;
class TGdsDgn;

class TFDgnLvl : public QDialog {
public:
    TFDgnLvl();

    // The source (its appearance list for a DGN drawing), the display name and the colour table copied.
    void Nastav(TGDSource* gds, const TDgnParLvl& par, double scale, const std::string& name,
                const std::array<int32_t, 64>& lvlArr, const TColorTable256& colors);
    // The controls from the working values, then the mode handler.
    void Ukaz();
    // "&Nastavit" on the selected rows of the symbology table.
    void Nastavit();
    void Rezim(int mode);
    void Ok();

    TDgnLvlStav Stav;
    TGDSource* FGDS = nullptr;
    TColorTable256 MapColor{};
    std::string Filename;
    bool BylOK = false;

    QTabWidget* Pages = nullptr;
    QWidget *PgZapnute = nullptr, *PgPouzite = nullptr, *PgVzhled = nullptr, *PgUzivatel = nullptr;
    TDgnLvlGrid *GridZap = nullptr, *GridPouz = nullptr; // the second one read-only
    QTableWidget* Symb = nullptr;
    QCheckBox *CbPrBarva = nullptr, *CbPrTyp = nullptr, *CbPrSila = nullptr;
    QCheckBox *CbBarva = nullptr, *CbTyp = nullptr, *CbSila = nullptr;
    QSpinBox *EdBarva = nullptr, *EdTyp = nullptr, *EdSila = nullptr;
    TColButton* BtnBarva = nullptr;
    QPushButton* BtnNastavit = nullptr;
    QCheckBox* CbVzhledVrstev = nullptr;
    QButtonGroup* RgFeatMode = nullptr;
    QSpinBox *EdOne1 = nullptr, *EdOne2 = nullptr;
    TColButton *BtnOne1 = nullptr, *BtnOne2 = nullptr;
    QPushButton* BtnVzhled = nullptr;
    QSpinBox* EdScale = nullptr;
    QCheckBox *CbCP852 = nullptr, *CbFill = nullptr;
    QPushButton* BtnOK = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void PisSymb();
    bool FJeRezim = false; // the mode handler runs
};

// A colour edit and its colour button over the table follow each other: a number in the edit sets the
// button, a change of the button writes the edit unless it is being typed in.
void SpojBarvu(QSpinBox* edit, TColButton* button, const TColorTable256* colors);

// The levels window over the caller's values; true when OK changed anything, and only then the record
// and the scale written back. The source (none for the register's sets) is held while the window is open.
bool EditDgnLvl(TGDSource* gds, TDgnParLvl& par, double& scale, const std::string& name,
                const std::array<int32_t, 64>& lvlArr, const TColorTable256& colors);
// The same as the DGN drawings and the registers' sets ask for it.
bool EditDgnLvlZdroje(TGdsDgn& gds, TDgnParLvl& par, double& scale, const std::string& name,
                      const std::array<int32_t, 64>& lvlArr, const TColorTable256& colors);
bool EditDgnLvlRegistru(TDgnParLvl& par, double& scale, const std::string& name,
                        const std::array<int32_t, 64>& lvlArr, const TColorTable256& colors);

} // namespace tarvo
