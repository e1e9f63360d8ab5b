// "Napojení změny": how the new points of a map change connect to the existing points of the map, by the
// direct connection of a new point to an existing one and its surveyed position, or by a new point placed
// on the line of two existing points (its image then written back to the list). The window of the work
// drawing's command 137; the computations are geomplan/KmdNaZme's.
#pragma once

#include "display/DGBroker_Blizke.h" // TSelObjVert_2
#include "foundation/qt/QtHelp.h"       // AskHelp
#include "geomplan/KmdNaZme.h"
#include "geomplan/KmdPrZme.h" // TKmdParam
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QWidget>

#include <array>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

namespace tarvo {

class TCmdStateGuard;
class TGDSpomEl;
class TKmdParamPage;

// Posted to the window by Enter in a number field, lParam the field's number.
constexpr uint32_t KMD_NAPCISBOD = 3135;

class TFKmdNaZme : public QWidget, public TShellWindow, public TGdsBoundWindow {
public:
    TFKmdNaZme();
    ~TFKmdNaZme() override;

    // Binds the work drawing; the fields of "Přímé napojení" take numbers as long as its list's.
    void SetGDS(TGdsPoly* drawing) override;
    void ReleaseGds(TGdsPoly* drawing) override;
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }
    platform::TReceiverId Receiver() const override { return FReceiver; }
    int32_t HelpContext() const { return 755; }
    // Help requests go to AskHelp (which swallows context 10); F1 asks for the window's topic.
    bool HelpRequest(int32_t Data) const { return AskHelp(Data); }

    // "Pokračuj >": the quality code taken, the connection pages shown.
    void Pokracuj();
    // The computations of the two pages on what the fields hold.
    void Pocitej0();
    void Pocitej1();
    // Every way a point comes in ends here: the number text and image position stored for the field
    // (1 .. 7), shown, and the page computed.
    void UlozBod(int32_t field, const std::string& cislo, const TDPoint& xy);
    // A typed number of the field checked (3135).
    void CisloZadano(int32_t field);
    // A map event (1365): a click takes the nearest point of the work drawing for the field being entered.
    void MapEvent(TEventRec& e);
    bool PrijmeTazeni() const;
    void Tazeni(int32_t field);
    // "&Uložit": the protocol, on "Nový bod do přímky" also the list's protocol and the new point's image.
    void Uloz();
    // The entry starts again on the page shown.
    void Reset();
    bool JePrime() const;

    TKmdParamPage* Param = nullptr;
    QStackedWidget* Pages = nullptr;
    QTabWidget* PageControl2 = nullptr;
    std::array<QLineEdit*, 8> Pole{}; // by the field's number, 1 .. 7
    QLabel *StDelZ = nullptr, *StDelM = nullptr, *StRozD = nullptr, *StMezD = nullptr, *StdXY = nullptr,
           *StmXY = nullptr;
    QLabel *StDelS = nullptr, *StAlfa = nullptr, *StDelN = nullptr, *StDelN1 = nullptr, *StKolm = nullptr,
           *StRozPr = nullptr, *StRozPk = nullptr, *StMezni = nullptr;
    QRadioButton *RbPrus = nullptr, *RbPata = nullptr;
    QPushButton *BtnOK = nullptr, *BitBtn2 = nullptr;

    const TKmdNapRec& Rec() const { return FRec; }
    int32_t Fsta = 1; // the bit of the field being entered

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    TXyzObj0* Seznam() const;
    void Zamer(int32_t field);
    void Pis(QLabel& l, double v);
    // The results of "Nový bod do přímky" emptied, its choice and marks gone, "&Uložit" disabled.
    void ZrusPrimku();
    void Barva(QLabel& l, bool pres);
    void Cara(TGDSpomEl*& el, const TDPoint& a, const TDPoint& b);
    void Znacka(TGDSpomEl*& el, const TDPoint& p, uint16_t symb, double vel, double rot);

    TGdsPoly* FGDS = nullptr;
    TKmdParam FPar;
    TKmdNapRec FRec;
    TNapojeniPrime FPrime;
    TNapojeniPrimka FPrimka;
    TSelObjVert_2 VertX;
    TGDSpomEl *kOld = nullptr, *kNew = nullptr, *kPr = nullptr, *kPa = nullptr;
    std::unique_ptr<TCmdStateGuard> OldECmd;
    platform::TReceiverId FReceiver = 0;
    bool FFreeing = false;
};

} // namespace tarvo
