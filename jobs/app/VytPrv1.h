// "Vytyčovací prvky": the setting-out window of its command. The user sets the decimals and the
// distance reduction, then defines base lines by two points and picks the points to stake out, from
// the map, by a typed number of the bound coordinate list or dragged from the list's window; the rows
// can be saved as a text protocol.
#pragma once

#include "foundation/DCisBod.h" // TCisloBoduKM
#include "jobs/app/VytPrv1_Radky.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TCmdEventWindow

#include <QWidget>

#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace tarvo {

class TCisBodEdit;
class TXyzObj0;

constexpr uint32_t GDM_VYTYCRADEK = 3025; // to the window: a row was added

class TFVytPrv1 : public QWidget, public TShellWindow, public TCmdEventWindow, public TVytycOkno {
public:
    explicit TFVytPrv1(QWidget* parent = nullptr);
    ~TFVytPrv1() override;

    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    platform::TReceiverId Receiver() const override { return FReceiver; }
    void CmdEvent(TEventRec& e) override { VlozBod(e); }

    // A press of the left button: on the computation page a point for the rows, on the settings page
    // the reduction point while the reduction is on.
    void VlozBod(const TEventRec& e);
    void PisHint(const std::string& text) override;
    void PrepocetRedukce();
    // "&Pokračuj" leaves the settings, "&Přímka" starts a new base line.
    void Primka();
    // Binds the coordinate list (none unbinds) and shows it.
    void NastavSeznamBodu(TXyzObj0* list);
    void ObnovSeznamBodu();
    void KontrolaCislaBodu();
    // "OK": the typed point goes to the rows and the entry moves to the next number.
    void UlozBod();
    // A point dragged from the coordinate-list window.
    void BodPretazen();
    // "&Uložit"; the window hides once the file is written.
    void Uloz();
    void VlozKoment();
    void ZrusRadek();
    // A row chosen in the list.
    void VyberRadek(int32_t index);
    void Oprav();

    TRadkyVytyc& Radky() { return *radky; }
    TXyzObj0* Seznam() const { return Fxyz; }

    QTabWidget* Notebook;
    QWidget *PageNastaveni, *PageVypocet;
    QLabel* PanHint;
    QPushButton *BtnPrimka, *BtnUloz, *BtnStorno;
    QSpinBox *eDesM, *eDesU, *eVolR;
    QCheckBox *CBxKrovak, *CbxJenPolar;
    QGroupBox* GBxKrovak;
    QLineEdit *RedY, *RedX, *RedZ;
    QLabel* LabRed;
    QListView* ListRadku;
    QMenu* PopupRadku;
    QAction *pmZrusRadek, *pmVlozKoment;
    QLineEdit* Edit1;
    QPushButton* BtnOprav;
    QWidget* PanSez;
    QLabel* LabSez;
    TCisBodEdit* oeCisBod;
    QPushButton* SkupPan;
    QPushButton* BtnUlBod;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void RadekPridan() override;
    void HandleMessage(platform::TMessage& m);
    // The coordinate lists open: the entry shows when there is one; a bound list that closed goes.
    void ZkontrolujSeznamy(const void* closing);
    void ObnovRadky();
    bool PridejBod(TXyzObj0& list, const std::string& name, const TCisloBoduKM& cb);
    int32_t VybranyRadek() const;

    std::unique_ptr<TRadkyVytyc> radky;
    TXyzObj0* Fxyz = nullptr; // not owned
    // The row whose text the edit holds: "Oprav" writes only there, only while it is still the selected row.
    const TBodVytyc1* FVEditu = nullptr; // compared, never read
    TCisloBoduKM BodCb;
    int32_t BodIndex = -1;
    bool JeOK = false;
    platform::TReceiverId FReceiver = 0;
    class TRadkyModel;
    TRadkyModel* FModel;
};

} // namespace tarvo
