// "Export": the point export window over the selected points of one coordinate list, with its pages
// (text formats, DGN, DBF, a new list), the numbering controls and the settings kept between uses.
#pragma once

#include "platform/Messages.h"
#include "foundation/qt/QtHelp.h"
#include "transform/pointexport/MpExport.h"

#include <QDialog>

#include <array>
#include <memory>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTabWidget;

namespace tarvo {

class TColButton;
class TGDSource;
class TXyzObj0;
struct TMpExportNast;

// The window's own messages.
constexpr uint32_t MsgSezExport = 1371; // lParam 2: run the export of the current page
constexpr uint32_t GDM_EXPVYBER = 3024; // show the list's selection window
constexpr uint32_t GDM_EXPKODY = 3025;  // the code controls again; lParam 1 ticks the translation
constexpr uint32_t GDM_EXPPOZN = 3026;  // "Poznámky" clicked

class TFMpExport : public QDialog {
public:
    explicit TFMpExport(QWidget* Owner);
    ~TFMpExport() override;

    // Hands the list over (none empties the window).
    void WmSeznam(TXyzObj0* List);
    void ObnovPocet();
    void NastavOk();
    // The page by its name ("TxtOut", "DgnOut", "DbfOut", "NewSez").
    void SetStrana(const std::string& Page);
    // The help topic of the page shown: the text page, DGN and DBF have their own, a new list none.
    int32_t HelpContext() const;
    // F1 asks for the topic (AskHelp).
    bool HelpRequest(int32_t Topic) const { return AskHelp(Topic); }
    void CbxCisloChange();
    void WmKody(int64_t LParam);
    void WmPoznamky();
    void BtnOkClick();
    // The export of the current sub-page: prepared, the output file asked for, written; the window closes
    // after it. A cancelled file dialog, a "No" to repeated numbers or a failure leave it open, OK enabled.
    void WmExport();
    // Masks: "Čti masku", "Přelož masku", "Ulož masku".
    void CtiMasku();
    void PrelozMasku();
    void UlozMasku();

    TMpExport E;
    platform::TReceiverId Receiver() const { return FReceiver; }

    QStackedWidget* NtbTyp = nullptr;
    QTabWidget* NtbTxt = nullptr;
    QComboBox* cbxCislo = nullptr;
    QLabel* Lbpoc = nullptr;
    QSpinBox* veCitac = nullptr;
    QGroupBox* RgTypTxt = nullptr;
    QButtonGroup* RgTyp = nullptr;
    QCheckBox* CBxTransf = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BitBtn2 = nullptr;
    // "&Standardní"
    QButtonGroup* rgSepTxt = nullptr;
    QLineEdit* ESepTxt = nullptr;
    QButtonGroup* RGObsahTxt = nullptr;
    QButtonGroup* grZaokr = nullptr;
    QCheckBox* CbxKodZap = nullptr;
    QLineEdit* KodSep = nullptr;
    QCheckBox* ChbxPrelKod = nullptr;
    QCheckBox* ChBxPouzePrel = nullptr;
    QCheckBox* CbxPoznamka = nullptr;
    QLineEdit* KodRename = nullptr;
    QPushButton* BtnKodRename = nullptr;
    // "S&peciální"
    QLineEdit* edMaska = nullptr;
    QPushButton* btnCtiMask = nullptr;
    QPushButton* btnPrelMask = nullptr;
    QPushButton* btnUlozMasku = nullptr;
    QListWidget* ListMask = nullptr;
    // "ETRF-2000", "LandXML", "&Totální stanice"
    QButtonGroup* RgEtrf = nullptr;
    QButtonGroup* RGXmlXY = nullptr;
    QButtonGroup* RgTotal = nullptr;
    // "GPX": the document's name and description, and what each point adds
    QLineEdit* edGpxProjekt = nullptr;
    QLineEdit* EdGpxKoment = nullptr;
    QCheckBox* ChBxPoznGpx = nullptr;
    QCheckBox* ChBxVyskaGpx = nullptr;
    // "&DXF": what each layer shows, and the layers ("Hladiny 1" fixed names, "Hladiny 2" one per group)
    QCheckBox* cbDxfC = nullptr;
    QCheckBox* cbDxfV = nullptr;
    QSpinBox* colBod = nullptr;
    QSpinBox* colCis = nullptr;
    QSpinBox* colVys = nullptr;
    QDoubleSpinBox* DxfVysCis = nullptr;
    QDoubleSpinBox* DxfVysVys = nullptr;
    QSpinBox* DxfMistCis = nullptr;
    QSpinBox* DxfVysPred = nullptr;
    QSpinBox* DxfVysZa = nullptr;
    QTabWidget* Hladiny = nullptr;
    QLineEdit* lvlBody = nullptr;
    QLineEdit* LvlCisla = nullptr;
    QLineEdit* LvlVysky = nullptr;
    QSpinBox* DxfMer = nullptr;
    // "DgnOut": the rows (shown, level, colour with its button) and each row's own controls
    struct TDgnRadek {
        QCheckBox* Flag = nullptr;
        QSpinBox* Level = nullptr;
        QSpinBox* Color = nullptr;
        TColButton* Barva = nullptr;
    };
    std::array<TDgnRadek, 7> DgnRadky{}; // Tečka, Náčrt, Číslo, Výška, Kolečko, Buňka, Poznám
    QSpinBox* DgnMistNac = nullptr;
    QSpinBox* DgnMistCis = nullptr;
    QComboBox* cbxFontCis = nullptr;
    QDoubleSpinBox* DgnVysCis = nullptr;
    QComboBox* cbxFontVys = nullptr;
    QDoubleSpinBox* DgnVysVys = nullptr;
    QSpinBox* DgnVysPred = nullptr;
    QSpinBox* DgnVysZa = nullptr;
    QComboBox* cbxTecka = nullptr;
    QLabel* lbTecka = nullptr;
    QCheckBox* cbVyska0 = nullptr;
    QCheckBox* cbxVyskaJakoCislo = nullptr;
    QDoubleSpinBox* DgnKoRad = nullptr;
    QDoubleSpinBox* DgnCelRad = nullptr;
    QLineEdit* oeBunka = nullptr;
    QPushButton* BtnSelCel = nullptr;
    QComboBox* cbxFontPozn = nullptr;
    QDoubleSpinBox* DgnVysPozn = nullptr;
    QSpinBox* DgnMer = nullptr;
    QButtonGroup* rgCentrace = nullptr;
    QComboBox* cbxTloustka = nullptr;
    QCheckBox* cbDependent = nullptr;
    QLineEdit* DgnJmCelLib = nullptr;
    QLineEdit* DgnVzorVykres = nullptr;
    // "DbfOut": the output table, the template and the grid of its fields with their items and constants
    QLabel* StaticText1 = nullptr;
    QLineEdit* Jm_Vzor = nullptr;
    QPushButton* BtnVzor = nullptr;
    QTableWidget* Lst2 = nullptr;
    // The template read into the grid (true when read); the choice of the file dialog, taken only then.
    bool CtiVzor(const std::string& FileName);
    void Jm_VzorAfterDialog();
    // What a page asks for when the window shows on it: the DBF page its output table (a cancel closes).
    void ZobrazStranu();

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Object, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    // While an export runs, closing waits until it ends.
    void closeEvent(QCloseEvent* Event) override;
    void done(int Result) override;

private:
    // Prepared, asked for and written: true when the file was written.
    bool Exportuj();
    // The DGN page: its choices, and its export into a design file made from the seed chosen.
    TDgnVolby VolbyDgn() const;
    bool OverVolbyDgn(); // the cell options, refused with their message
    bool ExportujDgn();
    QWidget* StranaDbf();
    void PlnMrizku();
    void VystupDbf();
    std::string FDbfVystup;
    std::string FDbfSlozka; // the folder of the last output table
    bool FPlniMrizku = false;
    // "Buňka" clicked: ticked, the picker shows the library (asked for when missing; a cancel unticks),
    // and shows itself while the cell named is not in it; unticked, it hides. Also run when the window
    // shows on the DGN page.
    void cbBunkaClick();
    bool JedeCel = false; // the cell controls are being set: their own changes start nothing
    // "Vybrat": the cell library chosen and shown in the picker; a cancel unticks "Buňka".
    void BtnSelCelClick();
    void Zprava(platform::TMessage& M);
    void Post(uint32_t Msg, int64_t LParam);
    void CtiNastaveni();
    void UlozNastaveni();
    void Nastav(const TMpExportNast& n);
    TMpExportNast Nastaveni() const;
    QWidget* StranaStandard();
    QWidget* StranaMaska();
    QWidget* StranaGpx();
    QWidget* StranaDxf();
    // The number's and the height's fields enabled as their boxes are ticked.
    void DxfPovol();
    QWidget* StranaDgn();
    // The DGN rows' controls enabled (and the decimal mark shown) as their boxes are ticked.
    void PovolDgn();

    // The settings kept and the window let go of, once.
    void Konec();

    platform::TReceiverId FReceiver = 0;
    std::unique_ptr<TMpExportNast> FNast; // the settings read, kept for the keys no control holds
    bool FBezi = false;
    bool FZavrit = false; // closing was asked for while an export ran
    bool FKonec = false;
    bool FPredano = false; // a list was handed over while an export ran: FPredanySeznam
    TXyzObj0* FPredanySeznam = nullptr;
    const TGDSource* FPredanyGds = nullptr;
};

// The one export window, none while it is closed.
TFMpExport* MpExportOkno();
// The window made when there is none (owner: the main window), given the list and shown at the page.
TFMpExport& OtevriMpExport(TXyzObj0& List, const std::string& Page);

} // namespace tarvo
