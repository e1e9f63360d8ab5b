// The modal window "Nastavení pro GP a ZPMZ": the header of a plan and of its survey sketch record edited in
// place on its pages "Společné", "GP" and "ZPMZ". Every edit goes into the header at once, so there is no
// cancel; the rules behind the controls are TGpHdrCtrl's.
#pragma once

#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_GpPorts.h" // TGpHdrWindow

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tarvo {

class TGpDataObjN;
class TGpHdrCtrl;
class TGDView;
struct TDPoint;
struct TFileDialogSpec;

class TFGpHdr : public QDialog, public TShellWindow, public TGpHdrWindow {
public:
    TFGpHdr();
    ~TFGpHdr() override;

    // Shows the window modally over the port's header, or a header of its own when the port has none, and
    // keeps what was edited; true in every case.
    bool ShowModal(TGpHdrPort& hdr) override;
    void Show() override {}
    void Hide() override { QDialog::hide(); }
    bool Showing() const override { return isVisible(); }

    // The header shown and its controls filled; the stored values of the form applied first.
    void SetData(TGpDataObjN& data);
    // A header of the window's own, its area cleared, with "Načti GPL" and "Ulož GPL" shown.
    void VlastniData();
    // "Načti GPL": a header file chosen is loaded, its area applied and the controls filled anew.
    void NactiGpl();
    // "Ulož GPL": the boundary marking among the stored ones, the header saved under a name chosen.
    void UlozGpl();
    // "OK": the boundary marking among the stored ones, the window closed.
    void accept() override;
    // Any close keeps the edits: the control being left hands its value over, the stored values go back.
    void done(int r) override;

    QTabWidget* Pages = nullptr; // "Společné", "GP", "ZPMZ"
    QComboBox *CbSourSys = nullptr, *CbTypGP = nullptr, *CbHranyOznac = nullptr, *CbOver = nullptr,
              *CbPotvr = nullptr, *CbMerKN = nullptr, *CbMerPK = nullptr;
    QLineEdit *EdKuKod = nullptr, *EdCisloGP = nullptr, *EdZpmz = nullptr, *EdRok = nullptr,
              *EdMapList = nullptr, *EdOkres = nullptr, *EdObec = nullptr, *EdKuNazev = nullptr,
              *EdKatUrad = nullptr, *EdKatPrac = nullptr, *EdPorCis = nullptr, *EdCjOver = nullptr,
              *EdCjPotvr = nullptr, *EdCjOverReg = nullptr, *EdZameril = nullptr, *EdPristroj = nullptr,
              *EdCisloRizeni = nullptr, *EdParc1 = nullptr, *EdParc2 = nullptr;
    std::array<QLineEdit*, 3> EdZprac{};
    // Sd, Sv, P of KN, then of PK.
    std::array<QLineEdit*, 6> EdSrazky{};
    QDateEdit *DtOver = nullptr, *DtPotvr = nullptr, *DtMer = nullptr;
    QCheckBox *ChkZpresneni = nullptr, *ChkDvojiCis = nullptr;
    QPlainTextEdit *MemoPro = nullptr, *MemoZpmz = nullptr;
    QPushButton *BtnVyber = nullptr, *BtnMapList = nullptr, *BtnUcel = nullptr, *BtnOK = nullptr;
    QPushButton *BtnNactiGpl = nullptr, *BtnUlozGpl = nullptr;
    // The pages never shown, whose data pass through: the acquirers ("Id", "Nabyvatel"), the texts above
    // the label and below the statement with their caret lines.
    QTableWidget* GridNabyv = nullptr;
    QPlainTextEdit *MemoNad = nullptr, *MemoPod = nullptr;
    QLabel *LabNad = nullptr, *LabPod = nullptr;
    // Shows the window's messages; tests answer it.
    std::function<void(const std::string&)> Message;
    // The open and save dialogs of the header files; tests answer them.
    std::function<std::optional<std::string>(const TFileDialogSpec&)> OtevriSoubor, UlozSoubor;
    // Where Enter in the control moves the focus; none: the next control.
    QWidget* PoEnteru(QWidget* from) const;
    // The sheet of a map point in the header's coordinate system; empty when none holds it.
    std::string NazevListu(const TDPoint& p) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* StranaSpolecne();
    QWidget* StranaGP();
    QWidget* StranaZPMZ();
    QWidget* StranaNabyvatele();
    QWidget* StranaTexty();
    // The acquirers from the grid after an edit; the grid's numbers and its empty last row.
    void Nabyvatele();
    void CislujNabyvatele();
    // The focus to the control, or to the next one that takes it.
    void Fokus(QWidget* w);
    void PropojTexty();
    void Napln();
    // The area chosen (or the header's own area made current) applied: its names, the map type its digital
    // state suggests, its coordinate system; without a choice the overview's message clears the header's
    // area, while the opening keeps it (no overview, or one that does not know the area).
    void UzemiZvoleno(bool opening = false);
    void NactiUlozene();
    void UlozUlozene();
    void UcelZNabidky();
    void ObsahZmenen();
    void Srazka(size_t i);
    float* SrazkaDat(size_t i) const;
    // The sheet that holds the centre of the drawing's active view, in the header's coordinate system.
    std::string ListStreduPohledu() const;
    // The drawing's active map view; none without a drawing or a view.
    const TGDView* Pohled() const;
    // The sheet button: the sheet pressed in the view's picture, with the type's name in front for the
    // types 1 and 5, through the map-sheet rule.
    void VyberList();

    TGpDataObjN* FData = nullptr;
    std::unique_ptr<TGpDataObjN> FVlastni; // the header the window made itself
    std::unique_ptr<TGpHdrCtrl> FCtrl;
    bool FPlni = false;         // the controls are being filled from the header
    bool FZadanoKATUZE = false; // an area was chosen and waits to be applied
    platform::TReceiverId FReceiver = 0;
};

} // namespace tarvo
