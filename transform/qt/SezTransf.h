// The point-list transformation window: the identical points of two systems, a shift with a rotation, or
// a key typed in, each becoming the preview key with which the list's drawing source draws and the
// point export writes the selected points. Every command of the program waits while it is open.
#pragma once

#include "platform/Messages.h"
#include "transform/pointexport/SezTransf.h"
#include "transform/qt/TrKresli.h" // TIdentickeBody

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QString;
class QPushButton;
class QTabWidget;

namespace tarvo {

class TCmdStateGuard;
class TXyzObj0;
struct TEventRec;

// The window's own messages.
constexpr uint32_t GDM_TRHLEDEJ1 = 3025; // look up the old system's number
constexpr uint32_t GDM_TRHLEDEJ2 = 3026; // the new system's
constexpr uint32_t GDM_TRPOCITEJ = 3027; // recompute and apply
constexpr uint32_t GDM_TRSKUPINA = 3028; // activate the old (wParam 0) or new (1) group
constexpr uint32_t GDM_TRZAVRI = 3029;   // close after the current event

class TFSezTransf : public QWidget, public TIdentickeBody {
public:
    explicit TFSezTransf(QWidget* Owner);
    ~TFSezTransf() override;

    // The same list does nothing; none closes the window.
    void SetXYZ(TXyzObj0* List);
    TXyzObj0* XYZ() const { return S.XYZ(); }

    // The message OK posts to the main window (0 none) with its parameter.
    uint32_t PostMsg = 0;
    int64_t Lparam = 0;
    // The protocol pane's line writer (the program's pane unless a test binds its own).
    std::function<void(const std::string& Line)> Protokol;

    // The current row's points from a number field (1 old, 2 new) and from the map.
    void HledejCislo(int32_t Skupina);
    void MapaKlik(const TEventRec& e);
    // A point by number into the old (1) or new (2) system of the current row.
    void VezmiBod(int32_t Skupina, const std::string& Cislo, const TDPoint& P);
    void Aktivuj(int32_t Skupina);
    void NovyBod();
    void KlicZmenen();
    void Pocitej();
    // The shift tab: a new old or new origin, the rotation in gon.
    void SetStaryPocatek(const TDPoint& P);
    void SetNovyPocatek(const TDPoint& P);
    void SetRotace(double Gon);
    void Klavesnice();
    void Prekresli();
    void BtnOkClick();
    // The grid: row r (from 0) made current; its active box switched.
    void VyberRadek(int32_t Row);
    void PrepniAktivni(int32_t Row);

    TSezTransfStav S;
    QTabWidget* Tabs = nullptr;
    // "Posun + rotace"
    QDoubleSpinBox* edY0 = nullptr;
    QDoubleSpinBox* edX0 = nullptr;
    QCheckBox* CBxXY0 = nullptr;
    QGroupBox* GBxParam = nullptr;
    QDoubleSpinBox* edDY = nullptr;
    QDoubleSpinBox* edDX = nullptr;
    QDoubleSpinBox* edRota = nullptr;
    QDoubleSpinBox* edYN = nullptr;
    QDoubleSpinBox* edXN = nullptr;
    // "Klávesnice": A20 A21 A22, A10 A11 A12
    std::array<QDoubleSpinBox*, 6> edA{};
    // The result panel and the buttons.
    QWidget* PanVysledek = nullptr;
    std::array<QLabel*, 4> Vysledek{};
    QPushButton* btnOK = nullptr;
    QPushButton* BtnRedr = nullptr;
    QCheckBox* AutoRedr = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Object, QEvent* Event) override;

private:
    void Zprava(platform::TMessage& M);
    void Post(uint32_t Msg, int64_t WParam);
    void UkazVysledek(const std::vector<std::string>& Lines);
    void PreviewKlic(const T2DTransf& Key);
    QString Hodnota(double v) const;
    void UkazRadek();
    void ObnovMrizku();
    void VymazIdent();
    void ZmenaTabu();

    std::unique_ptr<TCmdStateGuard> OldECmd;
    platform::TReceiverId FReceiver = 0;
    bool FNastavuje = false; // fields set by the window itself, not by the user
};

// The one transformation window, none while it is closed.
TFSezTransf* SezTransfOkno();
// The window made when there is none (owner: the main window) over the list, with the message OK posts.
TFSezTransf& OtevriSezTransf(TXyzObj0& List, uint32_t PostMsg, int64_t Lparam);

} // namespace tarvo
