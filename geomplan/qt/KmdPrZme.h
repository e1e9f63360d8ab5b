// "Přiřazení změny": points of the survey sketch paired with points of the digitised cadastral map, each
// pair's deviation beside the limit of the map's accuracy, the pairs listed and written as the protocol
// "1. Přiřazení změny". The window of the work drawing's command 136; the rules are TKmdPrirazeni's.
#pragma once

#include "display/DGBroker_Blizke.h" // TSelObjVert_2
#include "foundation/qt/QtHelp.h"       // AskHelp
#include "geomplan/KmdPrZme.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;

namespace tarvo {

class TCmdStateGuard;
class TGDSpomEl;
class TKmdParamPage;

// Posted to the window after Enter in the database and in the sketch field.
constexpr uint32_t KMD_CISBOD1 = 3025;
constexpr uint32_t KMD_CISBOD2 = 3026;

class TFKmdPrZme : public QWidget, public TShellWindow, public TGdsBoundWindow {
public:
    TFKmdPrZme();
    ~TFKmdPrZme() override;

    // The work drawing that opened the window; its broker's drawings are the candidates of both sides.
    void SetGDS(TGdsPoly* drawing) override;
    // The bound drawing freed: the window closes.
    void ReleaseGds(TGdsPoly* drawing) override;
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }
    platform::TReceiverId Receiver() const override { return FReceiver; }
    int32_t HelpContext() const { return 754; }
    // Help requests go to AskHelp (which swallows context 10); F1 asks for the window's topic.
    bool HelpRequest(int32_t Data) const { return AskHelp(Data); }

    // "Pokračuj >": the parameters taken, both sides chosen (the chooser only with more candidates than the
    // work drawing), the assignment page shown.
    void Pokracuj();
    // A typed number of a side taken (the messages 3025 and 3026).
    void CisloZadano(bool db);
    // A map event (1365): a click takes the nearest point of the side being entered.
    void MapEvent(TEventRec& e);
    // A row of a coordinate-list window dropped on a side's field.
    bool PrijmeTazeni(bool db) const;
    void Tazeni(bool db);
    // "Ulož přiřazení", "Protokol" (it closes the window), the rows' menu.
    void Uloz();
    void Protokol();
    void ZrusRadek(int row);
    void PrepniIdent(int row);
    // The rows' menu as it opens over the current row.
    void PripravMenu();

    TKmdParamPage* Param = nullptr;
    QStackedWidget* Pages = nullptr;
    QWidget* Prirazeni = nullptr;
    QLineEdit *oeCisBod1 = nullptr, *oeCisBod2 = nullptr;
    QCheckBox *CbxIdent = nullptr, *CbxGrafika = nullptr;
    QLabel *stOdch = nullptr, *StMezni = nullptr;
    QPushButton *Button2 = nullptr, *Button3 = nullptr;
    QListWidget* VListBox1 = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction *pmZrusit = nullptr, *pmIdent = nullptr;

    // The pairs; none before "Pokračuj >".
    const TKmdPrirazeni* Pary() const { return FPri.get(); }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct TStrana {
        TGDSource* Gds = nullptr;
        TXyzObj0* Sez = nullptr;
    };
    // A side looked up again by its list's open number; none when it has gone (Strana tells it then).
    TStrana Najdi(bool db) const;
    TStrana Strana(bool db);
    // A drawing closed: a side whose list went is told and takes no more points.
    void KontrolaStran();
    void Zavreno(bool db);
    // A side picked in the source chooser: its list's open number and its name, 0 when none was picked or it
    // closed meanwhile.
    uint64_t Vyber(const std::string& caption, std::string& jmeno);
    void Reset();
    // A point taken for a side: its number text and image position.
    void Vezmi(bool db, const std::string& cislo, const TDPoint& p);
    void PisOdch();
    void Klik(bool db);
    // The point marked in the map: with two map windows or more a side's point (okno 0 the database side,
    // 1 the sketch side) in that side's window, else in every view of the mark's source.
    void Oznac(const TDPoint& p, int okno = -1);
    void PisRadky();

    TGdsPoly* FGDS = nullptr;
    uint64_t FSezS = 0, FSezN = 0; // the open numbers of the two sides' lists; 0 for a side gone
    std::string FJmenoS, FJmenoN;
    TKmdParam FPar;
    std::unique_ptr<TKmdPrirazeni> FPri;
    std::vector<TGDSpomEl*> FCary; // the rows' lines, in the auxiliary drawing
    TGDSpomEl* FCara = nullptr;    // the line of the pair being entered
    TSelObjVert_2 VertX;
    std::unique_ptr<TCmdStateGuard> OldECmd;
    platform::TReceiverId FReceiver = 0;
    bool FFreeing = false;
};

} // namespace tarvo
