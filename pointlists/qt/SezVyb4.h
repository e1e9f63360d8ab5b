// The point selection window: selects, adds or removes the points of one coordinate list by criteria
// (number interval, window or fence, quality and point codes, methods, attributes, heights, notes, image
// and position, drawing), selects the numbers of a number file and writes the selected numbers to a
// .VYC file. The criteria are the list's selection filter; the window only reads its controls into it.
// One window per number form serves whichever list attached itself last.
#pragma once

#include "foundation/DCisBod.h" // TCisloBoduKM
#include "foundation/qt/QtHelp.h"
#include "pointlists/SezObj0.h" // TSezOkno

#include <QDialog>

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QDragEnterEvent;
class QDropEvent;

namespace tarvo {

class TCisBodEdit;
class TGdsComplexElem;

// A grid of small cells, each a member of a set (cell c + Cols * r): a rubber band dragged over it
// gives every cell of the band the opposite of its start cell's state. Marked cells are highlighted.
class TBitGrid : public QWidget {
public:
    TBitGrid(int32_t Cols, int32_t Rows, int32_t Cell, bool Cisla, QWidget* parent);

    bool Oznacen(int32_t i) const { return FSet.test(static_cast<size_t>(i)); }
    void SetOznacen(int32_t i, bool on);
    void OznacVse(bool on);
    int32_t Pocet() const { return static_cast<int32_t>(FSet.count()); }
    const std::bitset<256>& Mnozina() const { return FSet; }
    // The cell under p, -1 outside the grid.
    int32_t Bunka(const QPoint& p) const;
    QRect Obdelnik() const; // the rubber band while it is dragged, else empty
    // The cell under the mouse changed (-1 when it left the grid).
    std::function<void(int32_t)> OnNad;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    int32_t FCols, FRows, FCell;
    bool FCisla;
    std::bitset<256> FSet;
    QPoint xs, xk; // start and current mouse point of the band
    int32_t StCol = 0, StRow = 0;
    bool StStat = false;
    bool kreslim = false;
};

// The answers the window posts when it is done (lParam the list).
constexpr uint32_t GDM_SELEND_RES = 1399;  // to the geometric plan's parts window, always
constexpr uint32_t GDM_SEZVYB_LST = 1407; // to the list window, when points are selected

class TFSezVybN : public QDialog, public TSezOkno {
public:
    explicit TFSezVybN(QWidget* Owner = nullptr);
    ~TFSezVybN() override;

    // TSezOkno
    platform::TReceiverId Receiver() const override { return FReceiver; }
    void SetPopupParent(void*, bool, bool) override {}
    void Ukaz() override {
        show();
        raise();
    }
    void Close() override { close(); }

    TXyzObj0* Sez() const { return Fxyz; }
    // The message to post to Hwnd when the user is done (0: none).
    void SetSezVybPostMsgX(uint32_t Msg, platform::TReceiverId Hwnd);
    // Reads the controls into the list's filter; false after an error box.
    bool NastavFiltr();
    // VYBER and Bodove pole.
    void Vyber(bool BodPole);
    // Selects the numbers of a number file by the mode; false when it can't be read.
    bool VyberDleSouboru(const std::string& FileName);
    // Writes the numbers of the selected points.
    void UlozVybrane(const std::string& FileName);
    int32_t Rezim() const;
    void SetRezim(int32_t Mode);
    // Help requests go to AskHelp.
    bool HelpRequest(int32_t Data) const { return AskHelp(Data); }

    // The controls, for the program's tests.
    QToolBar* Lista = nullptr;
    QAction* TbTextOkno = nullptr;
    QAction* TbLoadSelCB = nullptr;
    QAction* TbSaveSelCB = nullptr;
    QTabWidget* Stranky = nullptr;
    QButtonGroup* rgTypVFK = nullptr;
    QButtonGroup* rgTypVyb = nullptr;
    QGroupBox *gbTypVFK = nullptr, *gbInterval = nullptr, *gbFiltry = nullptr;
    TCisBodEdit* edMinCb = nullptr;
    TCisBodEdit* edMaxCb = nullptr;
    QPushButton* btnPrehled = nullptr;
    QCheckBox *cbxInterval = nullptr, *cbxLimita = nullptr, *cbxOhrada = nullptr, *cbxTrPres = nullptr,
              *cbxKod = nullptr, *cbxMetoda = nullptr, *cbxAtribut = nullptr, *cbxVyska = nullptr,
              *cbxKresba = nullptr, *cbxSelQYD = nullptr, *cbxSelPozn = nullptr, *cbxXY2 = nullptr;
    QPushButton *btnSelectAll = nullptr, *btnInvSel = nullptr, *BtnDeSelect = nullptr, *btnVyber = nullptr,
                *btnBodPole = nullptr, *BitBtn1 = nullptr, *BitBtn2 = nullptr;
    TBitGrid* KodGrid = nullptr;
    QLabel* lbKod = nullptr;
    std::array<QCheckBox*, 8> cbxT{};
    QLabel *lbPoloha = nullptr, *lbObraz = nullptr;
    QFrame* Cara = nullptr;
    QRadioButton *rbJeVyska = nullptr, *rbNeVyska = nullptr;
    QWidget* PanelZ = nullptr;
    QCheckBox* CbxIntVysek = nullptr;
    QDoubleSpinBox *edZmin = nullptr, *edZmax = nullptr;
    QLineEdit *eMinY = nullptr, *eMaxY = nullptr, *eMinX = nullptr, *eMaxX = nullptr;
    std::array<QCheckBox*, 8> cbxM{};
    TBitGrid* AtrGrid = nullptr;
    QRadioButton *rbJePozn = nullptr, *rbBezPozn = nullptr;
    QLineEdit* edPozn = nullptr;
    QButtonGroup* RgXY2 = nullptr;
    QLineEdit *edDsXYm = nullptr, *edDsXYv = nullptr, *edDsXYd = nullptr;
    QWidget* StrankaXY2 = nullptr;

    TCisloBoduKM MinCb;
    TCisloBoduKM MaxCb;
    bool JeMinCb = false;
    bool JeMaxCb = false;
    bool Pridej = false;
    bool JeQYD = false;
    TGdsComplexElem* ohrada = nullptr; // the program's fence, not owned

protected:
    // The number form of the variant.
    virtual bool JeM() const { return false; }
    // The list's data kind lets points carry drawing, image and position.
    virtual bool SKresbou(const TXyzObj0& l) const;
    virtual bool SXY2(const TXyzObj0& l) const;

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Zprava(platform::TMessage& m);
    void Pripoj(TXyzObj0* l);
    void Titulek();
    void StavTlacitek();
    void ZmenaRezimu();
    void PostniOdpoved();
    // Leaving a bound field: its number checked, the minimum copied into the maximum where it must be.
    void OpustMin();
    void OpustMax();
    int32_t Platnost(TCisBodEdit& e, TCisloBoduKM& cb);
    bool PrijmeTazeni(const QDropEvent& e) const;
    void Upust(TCisBodEdit& target, const QDropEvent& e);
    void UkazStranku(QWidget* page);
    void NactiSoubor();
    void UlozSoubor();
    void SelChange(void (TXyzObj0::*Op)());
    void BuildZakl(QWidget* page);
    void BuildKod(QWidget* page);
    void BuildOkno(QWidget* page);
    void BuildXY2(QWidget* page);

    TXyzObj0* Fxyz = nullptr; // not owned
    platform::TReceiverId FReceiver = 0;
    uint32_t FSezVybPostMsg = 0;
    platform::TReceiverId FSezVybPostHwnd = 0;
    QWidget* FStrOkno = nullptr;
    QWidget* FStrKod = nullptr;
};

class TFSezVybM;

// The program's selection windows, one per number form; each clears its entry when it goes.
struct TSezVybContext {
    TFSezVybN* N = nullptr;
    TFSezVybM* M = nullptr;
};
TSezVybContext& SezVybCtx();

// The selection window that fits the list, made on first use with the main form as owner.
TFSezVybN* SezVybOkno(TXyzObj0& List);

// The list's overview and selection windows as its hooks and the list window's commands 36 and 37.
void BindSezPrehVyb();

} // namespace tarvo
