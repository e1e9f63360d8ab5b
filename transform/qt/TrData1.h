// The drawing transformation window: one loaded drawing placed into the coordinate system of the others
// by a key typed in, taken from the clipboard or a GROMA or Kartol key file, or given by a shift with a
// rotation about an origin; the drawing shows the key at once (nothing is written into it), and OK keeps
// it with a protocol. Every command of the program but the views' and the selections' waits meanwhile.
#pragma once

#include "foundation/SIGLIB_Transf.h" // T2DTransf
#include "platform/Messages.h"
#include "transform/DatKlice_L.h" // TListDatKlice
#include "transform/TrData1_DvaSez.h"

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

constexpr uint32_t GDM_TRKLAVES = 3027; // lParam 0: the key from the six fields; 1: the focus moves on

// The tabs of the page "Transf".
enum TTrDataTab : int32_t { tdKlaves, tdPosun };

class TFTrKlDat1 : public QWidget {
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

    T2DTransf PomTrKlic;
    std::string KlavZdroj;
    TListDatKlice Radky; // its OldCentr and NewCentr are the shift tab's origins
    TDvaSez DvaSez;      // the comparison's radius and deviations, kept in the settings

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

    TGDBroker* FBro = nullptr;
    std::vector<TGDSource*> gdm;
    TGDSource* FGdsS = nullptr;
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
