// "Uzly kresby" (commands 124, 139, 247; "UzlyKresby\"): the nodes of the work drawing walked one by one and
// shown in the map; in the plan's kinds ("Body jen pro díly GP", "Body nové kresby vyloucene z VFK") the
// lines at the node listed with their vertex bit checked, and in kind 0 the nodes exported as DGN cells.
// The work is geomplan/LyxUzly's.
#pragma once

#include "display/ChybyKrok.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_GpPorts.h" // TLyxUzlyWindow
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace tarvo {

class TLyxUzly;
struct TPrvekUzlu;

class TFLyxUzly : public QWidget, public TShellWindow, public TGdsBoundWindow, public TLyxUzlyWindow {
public:
    TFLyxUzly();
    ~TFLyxUzly() override;

    void SetGDS(TGdsPoly* drawing) override;
    void ReleaseGds(TGdsPoly* drawing) override;
    void SetTypUzlu(int32_t kind) override;
    // Shown, the nodes are found (kinds 1 and 2 ask first whether to clear the bits) and the first shown.
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }

    // The node of that position (0 the first) shown.
    void JdiNa(int32_t i);
    // "Uložit" of the DGN page: the file chosen in the DGN dialog and the cells placed.
    void Uloz();

    int32_t Typ() const { return FTyp; }
    TLyxUzly* Uzly() const { return FUzly.get(); }
    QLabel *stPozErr = nullptr, *LabKec = nullptr;
    QPushButton *btPrvni = nullptr, *btPred = nullptr, *btDalsi = nullptr, *btPosl = nullptr, *btJdi = nullptr;
    QPushButton *btDgn = nullptr, *btNahled = nullptr, *btUlozit = nullptr;
    QSpinBox* edAerrInd = nullptr;
    QListWidget* ChList = nullptr;
    QAction *pmOznacVse = nullptr, *pmZrus = nullptr;
    QStackedWidget* Stranky = nullptr;
    QLineEdit *edKnihovna = nullptr, *edBunka = nullptr;
    QDoubleSpinBox* edVelikost = nullptr;
    QSpinBox *edVrstva = nullptr, *edBarva = nullptr, *edStyl = nullptr, *edSila = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Navigace();
    void NaplnSeznam();
    void Zaskrtnuti(QListWidgetItem* item);
    void Zvyrazni(int32_t row);
    void Nahled();
    void PovolUlozit();
    void Ukaz(int32_t elInd, bool podsvit);

    TGdsPoly* FGds = nullptr;
    int32_t FTyp = 0;
    TChybyKrok FKrok; // the node walked
    int32_t FZvyraznen = -1;
    bool JedeZobraz = false;
    bool FFreeing = false;
    std::unique_ptr<TLyxUzly> FUzly;
    std::vector<int32_t> FPrvky; // element numbers of the list's lines
    std::string FCelDir;         // where the library's file box starts
};

} // namespace tarvo
