// The window "Test číslování bodů": the point numbering test of a work drawing run when it is bound, and the
// error groups it leaves shown one at a time with their points, to walk to in the map. Its engine is
// areas/QydTestSez.
#pragma once

#include "areas/QydTestSez.h"
#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_GpPorts.h" // TSezTestWindow
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace tarvo {

class TFQydTestSez : public QWidget, public TShellWindow, public TGdsBoundWindow, public TSezTestWindow {
public:
    TFQydTestSez();
    ~TFQydTestSez() override;

    void SetGDS(TGdsPoly* drawing) override;
    void ReleaseGds(TGdsPoly* drawing) override;
    // The whole test; the window shows the first group left when Zobraz, else (or with none left) closes.
    void SezTest2(bool Zobraz) override;
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }

    // "Další chyba": the next group with its rows; the first row described and shown in the map.
    void ZobrazChybu();
    // A row of the grid chosen (1 the first): its description and, for a point the list holds elsewhere,
    // the list point's coordinates.
    void VyberRadek(int32_t Row);
    // A double click: the row's element highlighted.
    void ZvyrazniRadek(int32_t Row);
    // "Do seznamu": the group's point added to the list, then the next group.
    void DoSeznamu();
    TQydTestSez* Test() const { return FTest.get(); }
    int32_t iErr = -1;

    QLabel* LabPoz = nullptr;
    QLabel* LabXY = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* PanYX = nullptr;
    QLabel* PanXY2 = nullptr;
    QTableWidget* LstH = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* sbSeznam = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BtnDoSeznamu = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void ZrusZvyrazneni();
    std::string Souradnice(const TDPoint& p) const;

    TGdsPoly* FGds = nullptr;
    std::shared_ptr<TQydTestSez> FTest; // shared with a running test, which a close meanwhile must not free
    std::vector<TWorkSourRec2> wrA;     // the rows of the group shown
    TObjSelect Selo, SeloS, SeloX;
    bool FZvyrazneno = false;
};

} // namespace tarvo
