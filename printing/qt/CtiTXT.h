// "Tisk souboru": a text file shown line by line in a grid, searched, recoded from the DOS code pages,
// copied to the clipboard and printed with numbered page headers.
#pragma once

#include "jobs/PrnHandles.h"
#include "printing/CtiTxtPages.h"

#include <QDialog>
#include <QFont>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractPrintDialog;
class QAction;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace tarvo::platform {
class TDeviceCaps;
}

namespace tarvo {

class TDrawJxGrid;
class TEFileStream;
class TLstTxtStream;
class TShellWindows;

// What the print dialog gave: the selection, or the requested pages (none: all).
struct TTiskVolba {
    bool Vyber = false;
    std::optional<TTxtRozsah> Rozsah;
};

// A sheet's layout in the printer's pixels: the corner of the first line and the line pitch.
struct TTiskMira {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t VyskaRad = 1;
    QFont Font; // the grid's font, its height in printer pixels
};

class TCtiTxtF : public QDialog {
public:
    explicit TCtiTxtF(QWidget* owner = nullptr);
    ~TCtiTxtF() override;

    QTabWidget* ntb;
    QWidget* tsData;
    QWidget* tsNastaveni;
    QLabel* Panel2;
    QLabel* Panel3;
    TDrawJxGrid* LstGrid;
    QAction* Otevrit1;
    QAction* VlozDoSchranky1;
    QAction* Hledej1;
    QAction* Konec1;
    QMenu* Diakritika;
    QAction* Cestina1;
    QAction* Cestina2;
    QAction* Cestina3;
    QAction* Diakritika1;
    QMenu* Fonty;
    QAction* Neproporcionalni1;
    QAction* VsechnyFonty1;
    QMenu* ZahlaviStranky1;
    QAction* Nacist1;
    QAction* Ulozit1;
    QPlainTextEdit* MeZahlavi;
    QLabel* paVzor;
    QCheckBox* CbZahlavi;
    QSpinBox* SePocCis;
    QDoubleSpinBox* SeHor;
    QDoubleSpinBox* SeDol;
    QDoubleSpinBox* SeLev;
    QDoubleSpinBox* SePra;
    QLabel* lbRadku;
    QSpinBox* SeRadku;
    QLabel* lbVsechny;
    QLabel* lbOznacene;
    QPushButton* BtnTiskarna;
    QPushButton* BtnTisk;

    std::unique_ptr<TLstTxtStream> ss;
    std::unique_ptr<TEFileStream> fs;
    int32_t Prn_lx = 300, Prn_ly = 300; // logical pixels per inch
    int32_t Prn_rx = 0, Prn_ry = 0;     // printable area, pixels
    int32_t VyskaRad = 1;               // line pitch, printer pixels
    int32_t MezRad = 0;
    int32_t MaxRad = 1;
    int32_t PgNum = 0;
    int32_t FindLine = 0; // the line after which the next search starts; 0: from the top
    std::string Prn_Name;
    bool Prn_Ori = false; // landscape; kept, not used
    // The printer's handles, asked for once with the first page metrics; the window owns them.
    TDevModeHandle DevMode;
    TDevNamesHandle DevNames;
    bool PrnHandlesAsked = false;
    float PrnPixelSizeX = 0, PrnPixelSizeY = 0; // millimetres per printer pixel
    float PapHor = 0, PapVer = 0;               // printable area, mm; kept, not used

    // The font dialog: the chosen font, none when cancelled (replaced by tests).
    std::function<std::optional<QFont>(const QFont& current, bool fixedPitch)> ChooseFont;
    // The print dialog over the job with pages 1 .. lastPage (replaced by tests); none when cancelled.
    std::function<std::optional<TTiskVolba>(QPrinter& job, int32_t lastPage)> PrintDialog;

    void VycistiSoubor();
    // Opens the file; its failure is shown and the window stays without a file.
    void NactiSoubor(const std::string& fileName);
    void SpocitejStranku();
    int32_t PocetRadkuZahlavi() const;
    void VyberRadek(int32_t row);
    void HledejDalsi(const std::string& text);
    // The selected lines, in file order, each with CR LF.
    std::string VybraneRadky() const;
    // The memo's lines: an empty memo has none, and a last line end starts none.
    std::vector<std::string> RadkyZahlavi() const;
    void Tisk();
    TTiskMira MiraTisku(const platform::TDeviceCaps& caps) const;
    // The sheet's header and text lines from the corner down, neither wrapped nor cut.
    void KresliList(QPainter& p, const TTxtList& list, const TTiskMira& m) const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool event(QEvent* event) override;

private:
    void BuildMenu();
    QWidget* BuildNastaveni();
    void Otevrit();
    void Hledej();
    void NastavKodovani(QAction* item);
    void VyberFont(bool fixedPitch);
    void VelikostPodleFontu();
    void NactiTiskarnu();
    void NastavTitulek();
    void ZmenaStranky();
    void ZahlaviKlik();
    void PopisStranek();
    void NactiZahlavi();
    void UlozZahlavi();
    void UkazStav(int32_t row);
    void OmezZahlavi(int at, int added);
    // The layout computed, its failure shown in the error box.
    void Spocitej();

    std::string FileName;
    bool Napsano = true; // memo changes come from typing (the length limit holds)
};

// What the confirmed print dialog over job asks for; a list of pages with gaps is refused.
TTiskVolba VolbaTisku(const QAbstractPrintDialog& d, const QPrinter& job);

// Registers the window of "Tisk souboru": made for each showing, modal over the main window, and freed
// once its loop has returned.
void RegisterCtiTxtWindow(TShellWindows& windows);

} // namespace tarvo
