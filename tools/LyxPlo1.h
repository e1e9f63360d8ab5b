// The area measurement "Plochy" (command 99): a click inside a closed area finds it, or its perimeter is
// built from listed points; the window shows the vertices, the area with its limit deviation and the
// labels inside it, and writes the protocol, the fence or a perimeter element. A master window can open it
// for one area value.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TCentrIndex2, TKK2Rec
#include "foundation/DSysUtil_Select.h"  // TObjSelect
#include "foundation/SIGLIB.h"
#include "tools/VlozXXX_.h"

#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTableWidget;
class QToolButton;

namespace tarvo {

class TAbstractRepos;
class TColButton;
class TElemObj;
class TPomPloska;
struct TEventRec;

constexpr uint32_t GDM_PLOCHAMASTER = 1397; // posted to the master window: wParam the whole-metre area
constexpr uint32_t GDM_PLOTYPEDCB = 3056;   // a point number typed into the vertex grid: lParam the row
constexpr uint32_t GDM_PLOCLOSE = 3057;     // the window closes itself after the area types were refused

// Areas to 0.01 m², half away from zero.
double ZaokrPlochu(double x);
// "  1 otvor", "  %d otvory", "  %d otvorů"; nothing for none.
std::string TextOtvoru(int32_t n);

// What the caption of the measurement shows.
struct TPlochaTitulek {
    double Plocha = 0;       // the area measured, signed
    bool Edituje = false;    // an element is under edit
    TKK2Rec MaxKK;           // its highest quality codes
    bool StaraData = false;  // a drawing of image coordinates only (ss_xxx, ss_qyd)
    bool PlochaPol = false;  // the element's area is by position coordinates
    double AreaPol = 0;      // that area
    bool Kv2 = false;        // the drawing's polygon has quality flag 2
    int32_t Otvory = 0;
};
std::string TitulekPlochy(const TPlochaTitulek& t);

// The parcel number of a label with its part: "%s/%d" after a sub-number, "%s//%d" without one.
std::string TextParcely(const TCentrIndex2& ci);

// A drawing of image coordinates only (ss_xxx, ss_qyd): its new lines are of type 121, not 115.
bool ObrazOnly(const TAbstractRepos& r);

// The ring of an area's vertex (0 the outer one), or the vertex's index in a line.
int32_t KruhVrcholu(TElemObj& el, int32_t i);

// One line of the label chooser: number, Y, X and the database area when there is one.
std::string RadekVyberu(const std::string& cislo, const TDPoint& p, double plDb);

class TFLyxPlo1 : public TFVlozXXX_ {
public:
    TFLyxPlo1();
    ~TFLyxPlo1() override;

    void SetGDS(TGdsPoly* Value) override;
    void CmdEvent(TEventRec& e) override { Mer_Ploch(e); }
    void PisCaption() override;
    int32_t EditFormMsg(int32_t wp, int32_t lp) override;
    // Every event of command 99; nothing leaves it.
    void Mer_Ploch(TEventRec& e) noexcept;

    // The master use: the window opened for one area of another window.
    void StartMaster(TGdsPoly& drawing, platform::TReceiverId master);

    void SetTab(int32_t tag);
    void OkClick();
    void StornoClick();
    void OhradaClick();
    void ObvodClick();
    void TypPlochClick();
    void VylucBod();
    // The point-number typed into the "Číslo" cell of the row (message 3056).
    void TypedCb(int32_t row, const std::string& text);

    // The tool's state.
    double Plocha = 0;
    double PlochaPol = 0;
    int32_t FDesM = 2;
    int32_t PocDirek = 0;
    int32_t OutPlocha = -1;
    TKK2Rec MaxKK;
    int32_t FActFn = 0;
    bool JeCentroid = true;
    bool JePlochaPol = false;
    TObjSelect Osel;
    int32_t MasterCmd = 0;
    platform::TReceiverId MasterForm = 0;

    QTabBar* Tabs = nullptr;
    QStackedWidget* Pages = nullptr;
    QTableWidget* Lst1 = nullptr;
    QListWidget* LstChyby = nullptr;
    QCheckBox* CBxVnitro = nullptr;  // "Vnitřní plochy"
    QCheckBox* CbxCisla = nullptr;   // "Čísla ploch"
    QCheckBox* CbxUchyt = nullptr;   // "Uchyt za všechno"
    QPushButton* BtnTypPloch = nullptr;
    QLineEdit* edParcela = nullptr;
    QLabel* LabPocet = nullptr;
    QLineEdit* edDB = nullptr;
    QLineEdit* edDrupoz = nullptr;
    QLabel* SkupPan = nullptr;
    TColButton* ColBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* StornoBtn = nullptr;
    QPushButton* BtnOhrada = nullptr;
    QPushButton* BtnObvod = nullptr;

    // The label chooser of several hits; the test replaces it.
    std::function<int32_t(const std::string& header, const std::vector<std::string>& items)> VyberCislo;
    // The Yes/No question before the perimeter is inserted, and the feature chooser it follows (the
    // feature chosen, 0 none).
    std::function<bool(const std::string& text)> Dotaz;
    std::function<uint16_t(uint16_t idf)> VyberFeature;

protected:
    void FormShow() override;
    void FormHide() override;
    void HandleMessage(platform::TMessage& m) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildControls();
    TPomPloska* Finder() const;
    void Run(TEventRec& e);
    void BodVPlose(TEventRec& e);
    void BodyObvodu(TEventRec& e);
    void PrvniBod();
    void Dokonci();
    void Nalezeno();
    void Popisy();
    void Nuluj(bool cancel);
    void Mrizka();
    void PovolVysledek(bool on);
    int32_t Vrcholy() const;
    std::string Bunka(int32_t row, int32_t col) const;
    void KlikBunky(int32_t row, int32_t col);
    bool FClosing = false;
};

} // namespace tarvo
