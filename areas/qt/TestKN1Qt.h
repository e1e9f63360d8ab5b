// The window "Test parcel": the drawing's parcel numbers checked against its work database, on the pages
// "Start" (territories and parcel groups) and "Test" (the numbers without a database parcel, the repeated
// numbers and the database parcels without a centroid), kept current while centroids come and go.
#pragma once

#include "areas/Plosky.h" // TPloskyWindow
#include "areas/TestKN1.h"
#include "platform/Messages.h"
#include "shell/ShellWindows.h"
#include "store/DWorkObj_Hooks.h"         // TParcelCheckWindow
#include "workdrawing/DWorkGds_Windows.h" // TTestKNWindow

#include <QPoint>
#include <QWidget>

#include <array>
#include <memory>

class QButtonGroup;
class QDrag;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace tarvo {

class TMereniPloch;

class TFTestKN1 : public QWidget,
                  public TShellWindow,
                  public TTestKNWindow,
                  public TParcelCheckWindow,
                  public TPloskyWindow {
public:
    TFTestKN1();
    ~TFTestKN1() override;

    // Binds the drawing and lists its database's territories, the drawing's own checked; false (nothing
    // to show) without a database or when its parcel table cannot be read.
    bool Testuj(TGdsPoly* AVkd) override;
    void TestCentrKul13(TGdsPoly* AVkd, bool NovyStav) override;
    void AppendPC(const TElemObj& El, int32_t ElInd) override;
    void DeletePC(const TElemObj& El, int32_t ElInd) override;
    // The area builder starts (false) or ends building: "Plochy" released and unavailable meanwhile.
    void SetPlosky(bool value) override;

    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override;
    platform::TReceiverId Receiver() const override { return FReceiver; }

    // The page "Test": the database read and matched with the drawing's centroids.
    void LoadPC();
    // The grid between the free numbers and the parcels of the current row's ownership sheet.
    void PrepniPohled();
    // A click (1) or double click (2) on a row of the grid: in the ownership-sheet view the row's centroid
    // is shown, among the free numbers the insertion of its centroid is asked for as "  Vkládání
    // parcelních čísel " says.
    void KlikGridu(int Row, int Kind);
    // The grid at the row of the quick search's key, or the last one before it.
    void FindNearestRow();
    // The protocol beside the drawing ("_KN.TXT").
    void Protokol();

    QStackedWidget* Stranky = nullptr;
    QListWidget* Ku_List = nullptr;
    std::array<QCheckBox*, 12> Skupiny{};
    QPushButton* BtnPokracuj = nullptr;
    QPushButton* TbPlochy = nullptr; // "Plochy": the area around a click in the map, in LabArea
    QLabel* LabArea = nullptr;
    QPushButton* BtnDoplnKU = nullptr; // "Doplň jiná KU z MDB"
    QTableWidget* Grid = nullptr;
    QListWidget* ListBox2 = nullptr; // without database link
    QListWidget* ListBox1 = nullptr; // duplicates
    QLabel* LabVolnych = nullptr;
    QPushButton* BtnPohled = nullptr;
    // The quick search: territory, evidence, series and number.
    QComboBox* CbxKU = nullptr;
    QComboBox* CbxZdp = nullptr;
    QComboBox* CbxSk12 = nullptr;
    QLineEdit* edParc = nullptr;
    QButtonGroup* RgVklad =
        nullptr; // "  Vkládání parcelních čísel ": 0 "Zakázáno", 1 "Jeden klik", 2 "Dvojitý klik"
    TTestKnVysledek V;
    bool FiltrLV = false;

    // "Doplň jiná KU z MDB": the store fills in the parcels of other territories from the work database.
    void DoplnJineKU();
    // The free number of the grid's row as the centroid tool takes it.
    TCentrIndex2 RadekCC(int Row) const;
    // While a free number is dragged from the grid (to the centroid tool): its record; false otherwise.
    bool TazenyRadek(TCentrIndex2& r) const;
    // The drag of the grid's row started (a press moved on a free number of the drawing under edit); Exec runs
    // the drag (the program's drag loop unless a test gives its own). False when nothing was dragged.
    bool Tahni(int Row, const std::function<void(QDrag&)>& Exec = {});

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Pokracuj();
    void PisSeznamy();
    void PisGrid();
    void ReleaseDrawing();
    void UkazPrvek(int32_t ElInd);
    // The checked drawing is the one under edit: only then do its free numbers go into it.
    bool EditovanaKresba() const;
    // A centroid stored or removed: the result follows at once, the lists and the grid once per burst.
    void Zmena(const TElemObj& El, int32_t ElInd,
               void (TTestKnVysledek::*Krok)(const TCentrIndex2&, int32_t));
    void Obnov();

    std::unique_ptr<TMereniPloch> FPlochy;
    TGdsPoly* FVkd = nullptr;
    bool FJeAdo = true; // the parcels come from the work database, else from the link's dBASE table
    int32_t FAkatuze_Kod = 0;
    int32_t FLv = 0;              // the sheet of the ownership-sheet view
    std::vector<size_t> FRadky;   // the grid's rows of the table
    std::vector<int32_t> FKuKody; // the territories of the list
    std::vector<bool> FKu;        // and which are checked
    platform::TReceiverId FReceiver = 0;
    bool FObnovit = false;               // the lists and the grid wait for their refresh
    std::optional<TCentrIndex2> FTazeny; // the free number being dragged
    QPoint FStiskGridu;                  // where the left button went down in the grid
};

} // namespace tarvo
