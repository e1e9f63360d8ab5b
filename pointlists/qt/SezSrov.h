// "Porovnání seznamů souřadnic": the conditions of a comparison of two coordinate lists on one page, the
// pairs found on the other, with their ticks, the order, the points shown in the map, the selection
// into list 1 and the report. Owned by the window of the list it was opened from.
#pragma once

#include "platform/Messages.h"
#include "pointlists/SezSrov.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace tarvo {

class TFsezLst;
class TSrovModel;

class TFSrovSez : public QWidget {
public:
    // Sez2Owned: a list opened for the comparison alone, kept as long as the window.
    TFSrovSez(TXyzObj0& Sez1, TXyzObj0& Sez2, std::unique_ptr<TXyzObj0> Sez2Owned, QWidget* Owner);
    ~TFSrovSez() override;

    // "&Porovnej seznamy >" and "< &Změna podmínek".
    void Button1Click();
    // A click (on release) at X in row Row: the tick, the point of column 1 or of column 2.
    void Klik(int32_t Row, int X);
    void Ulozit();

    TSezSrov Srov;
    QLabel* Lab1 = nullptr;
    QLabel* Lab2 = nullptr;
    QStackedWidget* Pages = nullptr;
    QTabWidget* Tabs = nullptr;
    QDoubleSpinBox* edRadius = nullptr;
    QDoubleSpinBox* edGadRadius = nullptr;
    QCheckBox* chbGadVyska = nullptr;
    QCheckBox* chbGadOdchylkaZ = nullptr;
    QDoubleSpinBox* edGadOdchylkaZ = nullptr;
    QLabel* LabHlavicka = nullptr;
    QListView* vlb = nullptr;
    QWidget* PanVysledky = nullptr;
    QCheckBox* cbxDleCisel = nullptr;
    QPushButton* butVseZrus = nullptr;
    QPushButton* butVseVyber = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* butVyber = nullptr;
    QLabel* LabStatus = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    bool eventFilter(QObject* Object, QEvent* Event) override;
    // Refused while a comparison runs: the pairing would be freed in the middle of its loop.
    void closeEvent(QCloseEvent* Event) override;

private:
    void Obnov();
    bool FBezi = false;

    void Zprava(platform::TMessage& M);

    std::unique_ptr<TXyzObj0> FSez2Owned;
    platform::TReceiverId FReceiver = 0;
    std::unique_ptr<TSrovModel> FModel;
    TSezSrovRec FSr; // the pair whose point the main window is shown
};

// Command 149 of the list window: the second list chosen ("Porovnat se seznamem": the other open lists,
// "Jiný soubor…") and the comparison window opened, or the open one raised.
void BindSezSrov();

} // namespace tarvo
