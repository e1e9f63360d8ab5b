// "Připojení rastru": a raster shown in the map is fitted onto map coordinates by control points. Each
// point is a click on the raster and a click on its target (snapped to a vertex), typed coordinates or an
// S-42 entry; the similarity or affine key of the active points is computed after every change, shown
// with its residuals, previewed on the raster, applied by OK, offered to the raster's key file and
// written to the protocol. One window at most, modeless.
#pragma once

#include "foundation/SIGLIB_Transf.h"
#include "raster/qt/RasToolWindow.h"
#include "transform/DatKlice_R.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QFrame;

namespace tarvo {

// Posted by OK to the window itself: ask whether to store the key.
constexpr uint32_t GDM_ULOZKLIC = 3058;

class TFTraRast : public TRasToolWindow {
public:
    explicit TFTraRast(QWidget* Parent = nullptr);
    ~TFTraRast() override;

    uint16_t Stat() const { return fStat; }
    // The state with its status text, snap mode and flag bit 0x8, when it changes.
    void SetStat(uint16_t Value);
    TListDatKliceR& Radky() { return *FRadky; }

    // The rows' grid anew: one line per row under the header.
    void Mrizka();
    // "Vyloučit bod" and "Opravit bod" on the selected grid row.
    void VylucBod();
    void OpravBod();

    // Asks "Uložit klíč ?"; the key-save dialog. Tests replace them.
    std::function<bool()> Dotaz;
    std::function<int32_t()> UlozKlic;

    QTableWidget* Lst1 = nullptr;
    QComboBox* cbxTransf = nullptr;
    QLabel* LabelTransf = nullptr;
    QPushButton* Button1 = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* pmZrusit = nullptr;
    QAction* pmOpravbod = nullptr;
    QPushButton* BtnNahled = nullptr;
    QPushButton* BtnPokr = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* CBxS42 = nullptr;
    QLabel* LabelY = nullptr;
    QLabel* LabelX = nullptr;
    QLineEdit* Yed = nullptr;
    QLineEdit* Xed = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* BtnStorno = nullptr;
    QFrame* VyslPanel = nullptr;
    QLabel* Vysl[4] = {};
    QLabel* StatPan = nullptr;

    int32_t IDUloz = -1;
    std::string jmkl, Pozn;
    int32_t EditRadek = -1;
    int32_t DesN = 2;
    std::string KecNedef, KecZdroj, KecCil, KecOpravZdroj;

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Object, QEvent* Event) override;

    void ViewEvent(const TEventRec& e) override;
    void OwnMessage(platform::TMessage& m) override;

private:
    void SetRadStav(uint8_t Bits);
    void OnKlicZmenen(TListDatKliceR& List);
    void CellChanged(QTableWidgetItem* Item);
    void TypeChanged(int Index);
    void Nahled();
    void Pokracuj();
    void Ok();
    void UlozKlicMsg();
    void Storno();
    void S42Left();
    void ShowRowPoint(int Row, int Col);
    // The current row's line from its raster point to its target: moved, or made when Create.
    void LineToTarget(TRadekDatKliceR& r, bool Create);
    void TiskProtokolu();
    // The raster back in its original transform.
    void VratKlic0();
    void Clear();
    TDPoint RasToWorld(const TDPoint& p) const;
    std::string TypText() const;
    // The key's two protocol lines, with Apostrophe after x and y.
    std::string KeyLine(bool Y, char Apostrophe) const;
    std::string AnalLine() const;

    uint16_t fStat = 0xFFFF;
    uint16_t OHledPar = 0;
    uint16_t OHledTyp_ = 0;
    std::unique_ptr<TListDatKliceR> FRadky;
    T2DTransf Klic0;
    TDscTransf2D Dst0;
    T2DTransf ToRasT;
    bool FUloz = false;
    bool FFilling = false;
    bool FShown = false;
};

// The one georeferencing window, none while it is not open.
TFTraRast*& TheTraRast();
// Opens the window for the raster: nothing without a raster or while the window is open.
void ShowTraRast(IRasterOwner* Ras);

} // namespace tarvo
