// "Doplnění/záměna souřadnic polohy bodu z VFK": a point of the cadastral exchange data takes the position of
// a measured point of the same list, picked in the map or typed. The window of the work drawing's command
// 147, which hands it the command's input events; the record and the protocol are geomplan/MerToBodVFK's.
#pragma once

#include "pointlists/SezXYZ0.h" // TDSezRec_2
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow, TCmdEventWindow

#include <QString>
#include <QWidget>

#include <array>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TGDSpomEl;
class TXyzObj0;

class TFMerToBodVFK : public QWidget, public TShellWindow, public TGdsBoundWindow, public TCmdEventWindow {
public:
    TFMerToBodVFK();
    ~TFMerToBodVFK() override;

    void SetGDS(TGdsPoly* drawing) override { FGDS = drawing; }
    void ReleaseGds(TGdsPoly* drawing) override;
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }
    // The command's input events: the pointer, a press, "Storno" and "Ok".
    void CmdEvent(TEventRec& e) override { MerPolDoVFK(e); }
    void MerPolDoVFK(TEventRec& e);

    // The state of the command: 0 the VFK point, 1 the measured point, 2 confirm.
    int32_t Stav() const;
    // The VFK point and the measured point taken by their numbers in the list's form.
    void VezmiVfk(const std::string& cislo);
    void VezmiMereny(const std::string& cislo);
    // "Ok": the VFK point takes the measured position; "Storno": the pair is dropped.
    void Potvrd();
    void Storno();
    void Reset();

    QLineEdit *edCb11 = nullptr, *edCb21 = nullptr;
    QLabel *stObrS = nullptr, *stPolS = nullptr, *stObrN = nullptr, *stPolN = nullptr, *LabPos = nullptr;
    QPushButton *BtnOk = nullptr, *BtnStorno = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    TXyzObj0* Seznam() const;
    void SetStav(int32_t s);
    // A typed number of the box: parsed by the list, then taken.
    void Zadano(QLineEdit& e);
    void Chyba(const std::string& cislo, const std::string& text);
    // The measured point dropped: "Ok" disabled, back to choosing it when it was taken.
    void ZrusMereny();

    TGdsPoly* FGDS = nullptr;
    int32_t FStat = 0; // bit 2: a measured point was accepted
    TDSezRec_2 FwBodS, FwBodN;
    std::string OldPozn;
    TGDSpomEl* SymbXY = nullptr;
    std::array<QString, 2> FPosledni; // the texts of both boxes last taken (leaving a box takes it once)
    bool FFreeing = false;
};

} // namespace tarvo
