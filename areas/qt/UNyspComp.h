// The window "Porovnání s databází": a drawing's parcels against its cadastral work database, as the list
// "2 řádky" of the merged records and the table "1 řádek" of the compared parcels, the findings, the
// colouring of the deviations in the map, the selection of the compared parcels in the drawing, and the
// text and DIKAT protocols and the workbook. Its rules are areas/UNyspBeh.h; the drawing opens it
// (NyspaCompare) and frees it with itself.
#pragma once

#include "areas/Plosky.h"
#include "areas/UNyspComp.h" // TNyspaErrFill
#include "platform/DataSet.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Okna.h"    // TFNyspaCompPort
#include "workdrawing/DWorkGds_Windows.h" // TNyspaCompRuns

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
struct TEventRec;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvo {

class TCmdStateGuard;
class TMereniPloch;
class TResultFilterBar;
class THlParCis_N;
class THlParCisSorted;
class TFUNyspaViz;
class TNyspaBeh;

class TFNyspaComp : public QDialog,
                    public TShellWindow,
                    public TNyspaCompRuns,
                    public TFNyspaCompPort,
                    public TPloskyWindow,
                    public TGdsBoundWindow {
public:
    TFNyspaComp();
    ~TFNyspaComp() override;

    void Show() override;
    void Hide() override { QDialog::hide(); }
    bool Showing() const override { return isVisible(); }
    // Closing frees the window once the events are through; the drawing and its run are forgotten at
    // once, or when the run under way ends.
    void Close() override;
    platform::TReceiverId Receiver() const override { return FReceiver; }
    // The drawing comes with Testuj; when it is freed the window hides and lets its areas go.
    void SetGDS(TGdsPoly*) override {}
    void ReleaseGds(TGdsPoly* drawing) override;

    // A comparison of the drawing's parcels of the area kind with its database; the commands are locked
    // meanwhile and come back in every case.
    void Testuj(TGdsPoly* drawing, int32_t typPloch) override;
    // The land-use symbols against the database: the test's rows in the grid (its workbook
    // "<drawing>_Test_ZNK.xlsx"), and the two ways of placing them, each giving the count placed (0 on an
    // error, which the window reports).
    void TestZnKultzKN(TGdsPoly* drawing, int32_t typPloch, int32_t role) override;
    int32_t ZNkultzKN(TGdsPoly* drawing, int32_t role) override;
    int32_t ZNkultzKN_N(TGdsPoly* drawing, int32_t role) override;
    void EnableQYD() override;

    bool FVyplnuj() const override;
    TArealObj* FPloVypln() override;
    double FErrFilVyska() const override { return FVyska; }
    // The area builder starts (false) or ends building: "Plochy" released and unavailable meanwhile.
    void SetPlosky(bool value) override;

    // "Obnovit tabulku": the comparison again for the last kind (and parcel filter), the table's position
    // kept.
    void TbRestartClick();
    // "Seznam parcel": the table limited to the parcels of the list file chosen (none: not limited).
    void TBItem1Click();
    // "Uložit": the text protocol into the file the save dialog gives.
    void TBulozClick();
    // "Dikat": the four DIKAT-style protocols in the drawing's folder.
    void TBDikatClick();
    // "XLS": the table as a workbook into the file the save dialog gives.
    void TBItem2Click();
    // "Vyber ve QYD": the centroids of the table's parcels of the drawing selected in it.
    void TbVyberVeQYDClick();
    // "Vizualizace": the colouring settings (TFUNyspaViz; Viz answers it in tests), then the colours.
    void TbVizualizaceClick();
    // The colours of the areas by their deviation; "Zobrazit" available when one is shown.
    void Obarvi();

    QPushButton *TbRestart, *TBuloz, *TBDikat, *TBItem2, *TBItem1, *TbVyberVeQYD, *TbVizualizace, *TbPlochy;
    QCheckBox *CbxNajed, *CBxZobraz;
    QLabel *LblVyber, *LblG, *LblN, *LblPocet, *LblPlocha;
    QTabWidget* Pages;
    QListWidget* Lb2Radky; // "2 řádky"
    QTableWidget* Grid;    // "1 řádek"; sorted by a click on a column's header
    TResultFilterBar* FiltrBar; // the grid's filter bar: a row is shown when its values begin with the texts
    QListWidget* LbNalezy;
    QListWidget* LbPlochy; // the parcel numbers of the measured area
    const platform::TDataSet& Tabulka() const { return FTable; }
    const platform::TDataSet& TabulkaZnacek() const { return FZnacky; }
    const TNyspaBeh* Beh() const { return FBeh.get(); }
    TNyspaErrFill ErrFil0;

    // The save dialog (title, default name, folder) giving the chosen file, empty when cancelled; the
    // window's messages; the colouring dialog run (false: cancelled). Tests answer them.
    std::function<std::string(const std::string& title, const std::string& name, const std::string& folder)>
        SaveFile;
    // The open dialog (title, folder) giving the chosen file, empty when cancelled.
    std::function<std::string(const std::string& title, const std::string& folder)> OpenFile;
    std::function<void(const std::string&)> Message;
    std::function<bool(TFUNyspaViz&)> Viz;

protected:
    // Esc closes as the close button does.
    void reject() override { close(); }
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // A run under way: the window disabled, its drawing held so that a drawing closed
    // meanwhile is freed after it, and a close meanwhile carried out when it ends.
    struct TBeh;
    // The run and the tables of the drawing let go.
    void UvolniBeh();
    void Porovnej();
    // The comparison run with the commands locked meanwhile.
    void Spust();
    // The rebuild with the grid kept on its current drawing parcel, found again by its element (a
    // database-only row, having none, keeps its row number).
    void ZachovejRadek(const std::function<void()>& rebuild);
    TNyspaFiltr Filtr() const;
    // The drawing's database: a new run over the drawing and its database side read; vyuziti converts
    // the land use of an older register's dBASE table.
    void NactiDatabazi(bool vyuziti);
    // The drawing has a link or names a parcel table; else "Není vazba na databázi".
    bool MaDatabazi(TGdsPoly* drawing);
    int32_t Umisti(TGdsPoly* drawing, int32_t role, bool doPloch);
    void NaplnSeznam();
    // The grid shows the table (the comparison's or the symbol test's).
    void NaplnTabulku(const platform::TDataSet& table);
    void OnMessage(platform::TMessage& m);
    // The table row of the drawing's parcel with the centroid element; -1 when none.
    int RadekElementu(int32_t elInd) const;
    // The shown table's row of a grid row and back (the grid sorts); -1 when none.
    int32_t RadekTabulky(int gridRow) const;
    int RadekMrizky(int32_t tabRow) const;
    // The table rows the filter bar lets through, in the table's order.
    std::vector<int32_t> ViditelneRadky() const;
    // The filter bar applied to the grid.
    void Filtruj();
    // 1365: a centroid of the drawing picked in the map moves the grid to its parcel's row.
    void NajezdZGrafiky();
    // 1346 to the main window with the drawing's stored point.
    void UkazBod(const TLPoint& p);
    std::string Slozka() const;
    std::string JmenoVykresu() const;

    TGdsPoly* FQyd = nullptr;
    int32_t FTypPloch = 2;
    std::unique_ptr<TNyspaBeh> FBeh;
    std::unique_ptr<TCmdStateGuard> FLock;
    std::unique_ptr<THlParCis_N> FSeznam;
    std::unique_ptr<THlParCisSorted> FSeznamHledani;
    platform::TDataSet FTable, FZnacky;
    const platform::TDataSet* FShown = &FTable;
    std::string FDatabaze; // the protocol's database line
    double FVyska = 4.0;
    std::vector<std::string> FFiltry; // the filter bar's texts by field
    std::unique_ptr<TMereniPloch> FPlochy; // "Plochy": the areas clicked in the map, their parcel numbers listed
    bool FFreeing = false;
    bool FBezi = false, FZavrit = false; // a run under way; the window closed meanwhile
    platform::TReceiverId FReceiver = 0;
};

} // namespace tarvo
