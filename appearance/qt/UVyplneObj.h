// "Výplně objektů": the fills of the selected areas of an object drawing set and suppressed, the outlines
// of areas switched, the overview of the fills in use with the areas of each, and the fill files read and
// written. The changes reach the store's fill table at once; Storno goes back to the last "Použít".
#pragma once

#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "platform/Messages.h"          // TReceiverId

#include <QDialog>

#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QAction;
class QWidget;

namespace tarvo {

class TFillAtrObj;
class TFillButton;
class TGDSource;
class TGdsPoly;

// Posted to the owner when the window closes; lParam: closed with OK.
constexpr uint32_t GDM_FILLSCLOSED = 1394;

class TFVyplnObj : public QDialog {
public:
    // Owner: the receiver told when the window closes (none: nobody).
    explicit TFVyplnObj(platform::TReceiverId owner = 0, QWidget* parent = nullptr);
    ~TFVyplnObj() override;

    // Binds the drawing: the file dialogs' folder, extension and filter.
    void SetFGds(TGDSource* gds);
    // The drawing while it is open.
    TGdsPoly* FGds() const;
    const std::vector<int32_t>& SelAreal() const { return FSelAreal; }
    // The selection changed: the selected areas again.
    void VybranePlochy();

    // "Nastavit", "Potlačit vyplňování", "Kresba linií " and "Zrušit všechna nastavení ".
    void Nastavit();
    void Potlacit();
    void KresbaLinii(bool draw);
    void ZrusitVse();
    // The page "Přehled" shown: the overview built, the areas of its first row listed.
    void Prehled();
    // A row of the overview: its areas listed, the first chosen; an area chosen shown in the map.
    void VyberRadek(int row);
    void UkazPlochu(int i);
    // The overview row's pop-up items and the change panel's buttons.
    void OdstranVybranou();
    void ZmenVybranou();
    void ZmenitVypln();
    void StornoZmeny();
    // The tool bar.
    void NactiVyplne();
    void UlozVyplne();
    void ImplicitniVypln();
    void Pouzit();

    QTabWidget* Pages = nullptr;
    QGroupBox* GbVybrane = nullptr;
    TFillButton* FillBtn = nullptr;
    QPushButton *BtnNastavit = nullptr, *BtnPotlacit = nullptr, *BtnLinieNe = nullptr, *BtnLinieAno = nullptr,
                *BtnZrusitVse = nullptr;
    QTableWidget* Grid = nullptr;
    QListWidget* LbObjekty = nullptr;
    QAction *ActOdstranit = nullptr, *ActZmenit = nullptr, *ActNactiImpl = nullptr;
    QWidget *PanelDole = nullptr, *PanelZmena = nullptr;
    TFillButton* FillZmena = nullptr;
    QLabel* LbPopisZmeny = nullptr;
    QPushButton *BtnZmenit = nullptr, *BtnStornoZmeny = nullptr;
    QCheckBox* ChbZrusVyber = nullptr; // "Po OK,Použít zrušit výběr"
    QPushButton *BtnPouzit = nullptr, *BtnOK = nullptr, *BtnStorno = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    TFillAtrObj* Tabulka() const;
    void HandleMessage(platform::TMessage& m);
    void UkazRadky();
    void PisVybrane();
    void Zmeneno();
    // The file read into the table; a refused one is told.
    bool NactiSoubor(const std::string& fileName);
    void ZrusVyber();
    std::string Slozka() const;

    platform::TReceiverId FOwner, FReceiver = 0;
    TGdsPoly* FGdsPoly = nullptr;
    uint32_t FHandle = 0; // the drawing's handle: a drawing closed meanwhile is none
    std::vector<int32_t> FSelAreal;
    std::unique_ptr<TFillAtrObj> wFillAtrObj;
    int XRowNum = -1;
    TObjSelect FSelo;
    std::string FExt = "FIO";
};

} // namespace tarvo
