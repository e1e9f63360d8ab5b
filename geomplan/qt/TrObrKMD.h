// "Dotransformace obrazu vybraných bodů": the image of the selected new points of a change recomputed from
// their position through a key of identical points (points with both an image and a position), so that
// they fit the digitised map. The window of the work drawing's command 266; the key is the transformation
// key list's, the rules of the points are geomplan/TrObrKMD's.
#pragma once

#include "foundation/DCisBod.h"       // TCisloBoduKM
#include "foundation/SIGLIB_Transf.h" // T2DTransf
#include "pointlists/SezXYZ0.h"       // TDSezRec_2
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tarvo {

class TBlizkeGds;
class TCmdStateGuard;
class TGDSpomEl;
class TListDatKlice;
class TXyzObj0;

// A point to transform: its number, its image through the key, its position and its line between them.
struct TMemTrBod {
    TCisloBoduKM CbN;
    TDPoint XY{};
    TDPoint XYpol{};
    TGDSpomEl* ElSymb = nullptr;
};

class TFTrObrKMD : public QWidget, public TShellWindow, public TGdsBoundWindow {
public:
    TFTrObrKMD();
    ~TFTrObrKMD() override;

    void SetGDS(TGdsPoly* drawing) override;
    void ReleaseGds(TGdsPoly* drawing) override;
    // The usable points read from the list, the points to transform collected.
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }
    platform::TReceiverId Receiver() const override { return FReceiver; }

    // A usable point (row of LstDane, 0 the first) dropped on a key row: both its places enter the row; a
    // number already in another row beeps and changes nothing.
    void DoKlice(int32_t bod, int32_t radek);
    // "Vyloučit bod" on a key row.
    void Vylouc(int32_t radek);
    // "Transformace": 0 congruent, 1 similarity, 2 affine.
    void SetTyp(int32_t typ);
    // The selected points of the list (again after 1227).
    void SberBodu();
    // "Transformuj": the protocol into the list and the points' new images; the window closes.
    void Transformuj();
    // The number of a usable point clicked (row bod): the map shows the point's image (1346), the focus
    // comes back to the table.
    void UkazBod(int32_t bod);
    // 1346 with what the search found: the usable point of the nearest object, when it is this drawing's,
    // becomes the table's current row.
    void NalezenyObjekt(const TBlizkeGds& found);

    QLabel *LabSezHdr = nullptr, *LabBodKlic = nullptr, *LabSel = nullptr;
    QTableWidget *LstDane = nullptr, *Lst1 = nullptr;
    QAction* pmVyloucit = nullptr;
    QButtonGroup* RGtransf = nullptr;
    QWidget* VyslPanel = nullptr;
    std::array<QLabel*, 5> Vysl{};
    QPushButton* BtnOk = nullptr;

    const std::vector<TDSezRec_2>& MemSezDif() const { return FMemSezDif; }
    const std::vector<TMemTrBod>& MemTrBod() const { return FMemTrBod; }
    const TListDatKlice& Radky() const { return *FRadky; }
    // What the left-out points' message said (empty when none were left out).
    std::string Vynechane;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TXyzObj0* Seznam() const;
    void KlicZmenen();
    void PisKlic();
    void Dotransformuj();
    void Povol();
    void SmazCary();

    TGdsPoly* FGDS = nullptr;
    int32_t DesM = 2;
    std::unique_ptr<TListDatKlice> FRadky;
    std::vector<TDSezRec_2> FMemSezDif;
    std::vector<TMemTrBod> FMemTrBod;
    int32_t ActRow = -1;
    T2DTransf FKlic;
    std::unique_ptr<TCmdStateGuard> OldECmd;
    platform::TReceiverId FReceiver = 0;
    bool FFreeing = false;
};

} // namespace tarvo
