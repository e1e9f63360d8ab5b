// What the windows of the drawing's exports to DGN, DXF and areas share: the commands the DGN ones leave
// enabled while they hold the command table, their options, the output rows and the grid of the export's
// rows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QBoxLayout;
class QDialog;
class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;
class QVariant;
class QWidget;

namespace tarvo {

struct TFileDialogSpec;
class TQydDgn;
class TRadkyExportu;

// The selection by a window (31) and by a fence (32).
const std::vector<uint16_t>& DgnPovolenePrikazy();
// A grid cell of the value, editable or not.
QTableWidgetItem* DgnBunka(const QVariant& v, bool editable);

// The form's rows "&Knihovna buněk" (with its open dialog "Knihovna buněk") and "&Měřítko knihovny buněk
// 1:" (1 to the largest integer).
void DgnKnihovna(QWidget& okno, QFormLayout& form, QLineEdit*& JmCel, QSpinBox*& edLibScale);
// The rows "Výkres" (the drawing's file, stOld) and "&Uložit jako: " (the output name FilenameEdit1 with
// its button "...", which runs vyber) of an export window's form.
struct TVystupRadky {
    QLabel* stOld = nullptr;
    QLineEdit* Jmeno = nullptr;
};
TVystupRadky VystupRadky(QWidget& okno, QFormLayout& form, const std::function<void()>& vyber);
// The output name picked in the save dialog of spec, which starts at the field's name: taken into the field
// when povoleno accepts it, else refused (with the message when given).
void VyberVystup(QLineEdit& jmeno, TFileDialogSpec spec, const std::function<bool(const std::string&)>& povoleno,
                 const char* odmitnuti);
// A check box of the caption and hint appended to the layout.
QCheckBox* DgnVolba(QWidget& okno, QBoxLayout& layout, const char* name, const char* caption,
                    const char* hint);
// The element filters "GP potvrz.", "Orient.mapa" and "Zrušené ve VFK".
void DgnFiltry(QWidget& okno, QBoxLayout& layout, QCheckBox*& GpPotvr, QCheckBox*& OrMapa,
               QCheckBox*& ZrusQYD);

// The controls both windows have.
struct TDgnOvladani {
    QLineEdit* JmCel = nullptr;
    QSpinBox* edLibScale = nullptr;
    QCheckBox* GpPotvr = nullptr;
    QCheckBox* OrMapa = nullptr;
    QCheckBox* ZrusQYD = nullptr;
};
// A press of a writing button: the shared options into F (with the program's data folder), then the run
// of DgnZapisOknem. The writing shows its own wait cursor. When it wrote, or failed, the window closes, which
// lets the command table go, and a failure is told after that ("Výstup do DGN se nezdařil" for one that
// brings no text).
void DgnSpust(QDialog& okno, TQydDgn& F, const TDgnOvladani& o, const std::function<bool()>& click);
// What a writing button's run came to: it wrote, or it failed with the text to tell.
struct TZapisOknem {
    bool Hotovo = false;
    std::optional<std::string> Chyba;
};
// The run of a writing button of the export windows: click with the window disabled, any failure caught
// and told by its text, or by Vychozi for one that brings none.
TZapisOknem ZapisOknem(QWidget& okno, const std::function<bool()>& click, const char* Vychozi);
// "Start" of an export window with a result list: beh (the export of vystup, appending its result lines as
// they come) run by ZapisOknem under the wait cursor, the lines listed (those of a failed run too),
// "Dokončit" shown when it wrote, a failure told. Start stays disabled after the run when jednou, else after
// a success only.
void SpustExport(QWidget& okno, QPushButton& start, QPushButton& kon, QListWidget& vysledek,
                 const std::string& vystup, const std::function<void(std::vector<std::string>&)>& beh,
                 bool jednou);
// The bottom row of an export window: "Start" (named startName, running start) and the hidden
// "Dokončit" (named BtnKon) that closes the window.
struct TExportTlacitka {
    QPushButton* Start;
    QPushButton* Kon;
};
TExportTlacitka PridejTlacitkaExportu(QWidget& okno, QBoxLayout& layout, const char* startName,
                                      const std::function<void()>& start);
// An export's protocol lines in the program's protocol.
void DoProtokolu(const std::vector<std::string>& protokol);
// The run of a writing button of the DGN export windows: when it wrote, or failed, the window closes
// and a failure is told after that.
void DgnZapisOknem(QDialog& okno, const std::function<bool()>& click);

// The folder where a description's open dialog starts: Dir when it holds a file of the pattern ("*.FEX",
// letter case aside), else the program's folder.
std::string SlozkaSPopisem(const std::string& Dir, const char* Pattern);
// The description loaded by Nacti: the text of its error, "" when it was read.
std::string NactiPopisOknem(const std::function<void()>& Nacti);

// The grid "Zap", "IDF", "JMENO", "DgnFeat" of the export's rows: "Zap" editable only with a feature of
// the description, "DgnFeat" where the window lets the user pick it.
enum TDgnSloupec { cZapnuto, cIDF, cJMENO, cDgnFeat, PocetDgnSloupcu };
void DgnMrizka(QTableWidget& grid);
void DgnRadkyDoMrizky(QTableWidget& grid, const TRadkyExportu& F, bool featEditable = true);
// A typed cell into its row ("Zap" by its first letter, with Y too when asked), and the row's cells shown
// as the row now is.
void DgnBunkaDoRadku(QTableWidgetItem& item, TRadkyExportu& F, bool Y);

} // namespace tarvo
