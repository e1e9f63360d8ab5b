// The window "Bonity GP": the soil-quality parts of the plan's old parcels as the cadastral database holds
// them, and those of the new parcels the user enters by hand, with the part editor, or from a drawing of
// soil-quality units overlaid on them. OK writes the parcels and the parts into the plan's tables; while the
// window stands only a few commands are enabled. The rules are TGpBonity's.
#pragma once

#include "geomplan/GpBonity.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvo {

class TCmdStateGuard;
class TFBonDilParc;
class TFKrizTopo;
class TUGpDataObj;

class TFBonityGP : public QDialog, public TShellWindow, public TGdsBoundWindow {
public:
    TFBonityGP();
    ~TFBonityGP() override;

    // Binds the drawing's plan data: the "PK" page only for a plan with land-register parcels.
    void SetGDS(TGdsPoly* drawing) override;
    void ReleaseGds(TGdsPoly* drawing) override;
    // Shows the window; the first time the tables are built. A plan of the special kind, or one without
    // a database link ("Není připojena databáze ISKN"), closes it.
    void Show() override;
    void Hide() override { QDialog::hide(); }
    bool Showing() const override { return isVisible(); }
    // Hides and frees the window once the events under way are through.
    void Close() override;
    platform::TReceiverId Receiver() const override { return FReceiver; }

    // The rows of a page's grids selected (pk: the "PK" page).
    void VyberStarou(bool pk, int row);
    void VyberNovou(bool pk, int row);
    // "Přidat", "Upravit", "Odebrat" on the current page.
    void Pridat();
    void Upravit();
    void Odebrat();
    // "Nový stav z kresby bonit": the overlay of a soil-quality drawing the user picks.
    void ZKresby();
    // The tables built from the plan's parcels over the source and shown; a build that fails shows its
    // error and what was built, with OK, "Přidat" and "Nový stav z kresby bonit" disabled.
    void Postav(const TGpBonity::TVstup& v, TGpBonZdroj& z);
    // The overlay's sums applied to the KN parts (the plan's stored parts stay until OK).
    void ZKresby(const std::vector<TGpBonRec>& vysledky);
    // OK: the tables and parts into the plan's tables, the window closed.
    void accept() override;

    // Each page: the old parcels with their database rows, the new ones with their parts.
    struct TStrana {
        QTableWidget *Stare = nullptr, *StareDb = nullptr, *Nove = nullptr, *Dily = nullptr;
        QLabel *LabStare = nullptr, *LabNove = nullptr;
    };
    QTabWidget* Pages = nullptr; // "KN", "PK"
    std::array<TStrana, 2> Strany;
    QAction *ActPridat = nullptr, *ActOdebrat = nullptr, *ActUpravit = nullptr;
    QPushButton *BtnZKresby = nullptr, *BtnOK = nullptr;
    TGpBonity Bon;
    TFBonDilParc* Editor() const;
    // Shows a message; tests answer it.
    std::function<void(const std::string&)> Message;
    // Opens the overlay window's run (StartBonGP) and gives its sums; tests answer it.
    std::function<std::vector<TGpBonRec>(TGdsPoly&, TUGpDataObj&)> PrekryvBonit;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    TUGpDataObj* Data() const;
    QWidget* Strana(bool pk);
    void Start();
    // The grids of the page filled from the tables.
    void Napln(bool pk);
    void NaplnDily(bool pk);
    void NaplnDb(bool pk);
    bool NaPk() const;
    TGpBParRecN* Nova(bool pk);
    void Akce(bool pridat, bool dily);
    void Editace(bool editace);
    void OnMessage(platform::TMessage& m);
    void UkazParcelu(const TGpBParRecN& p);
    // The commands back as they are without the window, once: when it closes or goes.
    void VratPrikazy();

    TGdsPoly* FGdsP = nullptr;
    std::unique_ptr<TCmdStateGuard> OldECmd;
    std::unique_ptr<TFKrizTopo> FKrizTopo;
    QPointer<TFBonDilParc> FEditor;
    platform::TReceiverId FReceiver = 0;
    bool BylStart = false, FFreeing = false, FVybira = false;
    bool FNeuplne = false; // the tables' build failed
    int32_t FTypEdDil = 0;
    // The parcel (its table and IdBon) and the part (-1 adding) the open editor's result belongs to.
    bool FEdPk = false;
    int32_t FEdIdBon = -1, FEdDil = -1;
    std::array<int, 4> PA{{-1, -1, -1, -1}}; // the selected row of each table
};

} // namespace tarvo
