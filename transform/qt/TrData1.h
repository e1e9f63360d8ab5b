// The drawing transformation window: one loaded drawing placed into the coordinate system of the others
// by a key typed in, taken from the clipboard or a GROMA or Kartol key file, or given by a shift with a
// rotation about an origin; the drawing shows the key at once (nothing is written into it), and OK keeps
// it with a protocol. Every command of the program but the views' and the selections' waits meanwhile.
#pragma once

#include "foundation/SIGLIB_Transf.h" // T2DTransf
#include "platform/Messages.h"
#include "transform/DatKlice_L.h"   // TListDatKlice
#include "transform/DatKlice_Res.h" // TTrKliceRes
#include "transform/TrData1_DvaSez.h"
#include "transform/qt/TrKresli.h" // TIdentickeBody

#include <QDialog>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

namespace tarvo {

class TCmdStateGuard;
class TGDBroker;
class TGDSource;
class TShellWindows;
struct TEventRec;
struct TKlicKartol;
class TXyzObj0;

// The window's own messages.
constexpr uint32_t GDM_TRDHLEDEJ1 = 3025; // look up the old system's number
constexpr uint32_t GDM_TRDHLEDEJ2 = 3026; // the new system's
constexpr uint32_t GDM_TRKLAVES = 3027;   // lParam 0: the key from the six fields; 1: the focus moves on
constexpr uint32_t GDM_TRDIDENT = 3028; // the identical points' key recomputed, its congruent form previewed
constexpr uint32_t GDM_TRDSKUPINA = 3029; // activate the old (wParam 0) or new (1) group
constexpr uint32_t GDM_TRDREDR = 3030;    // "&Překresli"

// The tabs of the page "Transf".
enum TTrDataTab : int32_t { tdKlaves, tdPosun, tdIdent, tdNacti, tdDvaSez };

class TFTrKlDat1 : public QWidget, public TIdentickeBody {
public:
    explicit TFTrKlDat1(QWidget* Owner);
    ~TFTrKlDat1() override;

    TGDBroker* Bro() const { return FBro; }
    // The broker's drawings offered (none does nothing).
    void SetBro(TGDBroker* Value);
    // The offered drawings in their order.
    const std::vector<TGDSource*>& Vykresy() const { return gdm; }

    // "Dále >": the selected drawing is the one transformed.
    void Dale();
    // The selected drawing's key set back to the identity.
    void VypniTransformaci();
    // The six fields as the key.
    void Klavesnice();
    // The clipboard's text taken as the capture mode says.
    void Schranka(const QString& Text);
    // A key read from a file: into the fields, then taken.
    void KlicZeSouboru(const T2DTransf& Key, const std::string& Zdroj);
    void CtiGroma();
    void CtiKartol();
    void ExportTxt();
    // The shift tab's origins.
    void SetOldCentr(const TDPoint& P);
    void SetNewCentr(const TDPoint& P);
    void Prekresli();
    void BezTransf();
    void BtnOkClick();
    void Storno();
    void MapaKlik(const TEventRec& e);
    // "Identické body": a point by number into the old (1) or new (2) system of the current row.
    void VezmiBod(int32_t Skupina, const std::string& Cislo, const TDPoint& P);
    void HledejCislo(int32_t Skupina);
    void Aktivuj(int32_t Skupina);
    void NovyBod();
    // Message 3028.
    void Prepocet();
    // The grid: row r (from 0) made current; its active box switched; the pop-up's "Vyloučit bod".
    void VyberRadek(int32_t Row);
    void PrepniAktivni(int32_t Row);
    void VyloucitBod(int32_t Row);
    // "Uložený klíč": the key file chosen in its dialog, its keys of the drawing listed; an item taken.
    void VyberSouborKlicu();
    void NactiKlice(const std::string& FileName);
    void VezmiUlozeny(int32_t Item);
    // "Dva seznamy": the pairs compared, a pair switched, the pairs as identical points, the old list written
    // transformed with its protocol.
    void VyberBlizke();
    void PrepniDvojici(int32_t Item);
    void BlizkeNaIdenticke();
    void TransformaceBodu();
    // The comparison's lists and drawings (none while either list is missing).
    TDvaSezStrany Strany() const;
    // The drawing of the new system (none with one drawing offered) and the lists of both.
    TGDSource* GdsN() const { return FGdsN; }
    TXyzObj0* XyzS() const { return FxyzS; }
    TXyzObj0* XyzN() const { return FxyzN; }

    T2DTransf PomTrKlic;
    std::string KlavZdroj;
    TListDatKlice Radky; // its OldCentr and NewCentr are the shift tab's origins
    TDvaSez DvaSez;      // the comparison's radius and deviations, kept in the settings
    TTrKliceRes TrRes;   // the key files' table

    QStackedWidget* Notebook1 = nullptr;
    QListWidget* VListBox = nullptr;
    QPushButton* Button2 = nullptr; // "Dále >"
    QPushButton* Button3 = nullptr; // "Vypnout transformaci"
    QTabWidget* PageControl1 = nullptr;
    std::array<QLineEdit*, 6> edA{}; // A10 A11 A12 A20 A21 A22
    QCheckBox* ChBoxClip = nullptr;
    QRadioButton* RBClip1 = nullptr;
    QRadioButton* RBClip2 = nullptr;
    QPushButton* BtnGroma = nullptr;
    QPushButton* BitBtn2 = nullptr; // Kartol
    QLineEdit* edY0 = nullptr;
    QLineEdit* edX0 = nullptr;
    QCheckBox* CBxXY0 = nullptr;
    QWidget* GBxParam = nullptr;
    QWidget* PanStaryCentr = nullptr;
    QLineEdit* edDY = nullptr;
    QLineEdit* edDX = nullptr;
    QLineEdit* edRota = nullptr;
    QLineEdit* edYN = nullptr;
    QLineEdit* edXN = nullptr;
    QWidget* VyslPanel = nullptr;
    std::array<QLabel*, 5> Vysl{}; // Label16, Label17, Label18, Label8, Label24
    QPushButton* BtnRedr1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Storno"
    QPushButton* BtnExport = nullptr;
    QPushButton* BtnTr0 = nullptr;
    // "Identické body", beside the shared ones
    QPushButton* BtnRedr = nullptr;
    QCheckBox* CbxGrafika = nullptr;
    // "Uložený klíč"
    QLineEdit* FilenameEdit1 = nullptr;
    QPushButton* BtnSoubor = nullptr;
    QListWidget* ListBox1 = nullptr;
    // "Dva seznamy"
    QTabWidget* PgDvaSez = nullptr; // "Parametry porovnání", "Odchylky na bodech"
    QLineEdit* edDvaOkoli = nullptr;
    QLineEdit* edStrXY = nullptr;
    QLabel* Label10 = nullptr; // "Střední chyba"
    QLineEdit* edMezKoef = nullptr;
    QLineEdit* StMezni = nullptr;
    QPushButton* BtnBlizke = nullptr;
    QWidget* PanVyslDvaSez = nullptr;
    std::array<QLabel*, 4> VyslDvaSez{}; // Label21, Label22, Label23, Label25
    QPushButton* Button4 = nullptr;      // "Blízké -> Identické"
    QPushButton* Button5 = nullptr;      // "Transformace bodů"
    QListWidget* VListBox1 = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    bool eventFilter(QObject* Object, QEvent* Event) override;

private:
    void Zprava(platform::TMessage& M);
    void Zavren(const TGDSource* g);
    TGDSource* Vybrany() const;
    void ObnovSeznam();
    void UkazKlic(const T2DTransf& Key, const TDPoint& Posun);
    void Povol(bool On);
    void Aplikuj(const T2DTransf& Key);
    void PosunKlic();
    void PripojSchranku(bool On);
    std::string DataDir() const;
    void SetSta(int32_t Sta);
    void KlicZmenen();
    void ZmenaTabu();
    void VstupIdent();
    void NovySystem(const TGDSource* Stary);
    void VymazIdent();
    void UkazRadek();
    void ObnovMrizku();
    void NovyBodPovolen(bool On);
    void UkazDvaSez();
    void VstupDvaSez();
    void ObnovDvojice();
    void UkazMez();
    void ProtokolIdent();
    // The key and its reverse appended to a key file; false when the file cannot be written.
    bool UlozKlic();
    void PridejKlice(TTrKliceRes& Res);
    // A click, a focus or a drop on a group of "Identické body"; true when taken.
    bool SkupinaUdalost(QObject* Object, QEvent* Event);

    TGDBroker* FBro = nullptr;
    std::vector<TGDSource*> gdm;
    TGDSource* FGdsS = nullptr;
    TGDSource* FGdsN = nullptr;
    TXyzObj0* FxyzS = nullptr;
    TXyzObj0* FxyzN = nullptr;
    int32_t FSta = 1;
    int32_t DesS = 2, DesN = 2;
    bool JsouDvaSez = false;
    int32_t FTab = 0;     // the tab shown before a change
    std::string FKlicDir; // the folder of the last key file saved
    int32_t mmx = 0;      // where the button last went down in the list of pairs
    std::unique_ptr<TCmdStateGuard> OldECmd;
    platform::TReceiverId FReceiver = 0;
    QMetaObject::Connection FSchranka;
    std::string FExportDir;
    std::string Kt2KlcDir, GromaKeyDir;
    bool FNastavuje = false;
};

// The chooser of a Kartol key.
class TFKlcKt2 : public QDialog {
public:
    TFKlcKt2(const std::vector<TKlicKartol>& Keys, QWidget* Owner);
    int32_t Vybrany = 0;
    QListWidget* OvcVirtualListBox1 = nullptr;
    std::array<QLabel*, 3> Popis{};

private:
    const std::vector<TKlicKartol>& KlKartol;
};

// The one transformation window, none while it is closed.
TFTrKlDat1* TrDataOkno();
void RegisterTrDataWindow(TShellWindows& Windows);

} // namespace tarvo
