// "Vstup bodů": the two-page window through which points of a text, CSV or dBASE file or of another
// list enter a coordinate list. The first page shows the raw input and how to read it, the second the
// staged points with their near points and the filters; "Načti" writes them.
#pragma once

#include "foundation/DClasses.h" // TEBits
#include "foundation/SIGLIB.h"   // TDPoint
#include "platform/Messages.h"   // TReceiverId

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTreeWidget;

namespace tarvo {

class TAscToSez;
class TEFileStream;
class TGDSpom0;
class TGdsComplexElem;
class TLstTxtStream;
class TXyzObj0;
namespace platform {
class TDbfTable;
}

// What the window needs of the program.
struct TAscToSezPorts {
    // The open dialog: title, default extension, filter ("Caption|*.A;*.B|..."), initial name.
    std::function<std::optional<std::string>(const std::string& Title, const std::string& Ext,
                                             const std::string& Filter, const std::string& Name)>
        OpenFile;
    // The enabled state of the commands, and setting it.
    std::function<std::unique_ptr<TEBits>()> GetEnabledFn;
    std::function<void(const TEBits&)> SetEnabledFn;
    // Only these commands enabled.
    std::function<void(const std::vector<uint16_t>&)> SetFnEnabled;
    // The auxiliary drawing source for marks and near lines.
    std::function<TGDSpom0*()> Spom;
    // Marks the point on the map and centres the views on it.
    std::function<void(const TDPoint&)> NaznacBod;
    std::function<void(const std::string&)> ShowMessage;
};
TAscToSezPorts& AscToSezPorts();

// Window messages of the import.
constexpr uint32_t GDM_ASC_POST1 = 3025; // open the input
constexpr uint32_t GDM_ASC_POST2 = 3026; // a reader ended
constexpr uint32_t GDM_ASC_POST3 = 3027; // take the focus

class TFAsctoSez : public QWidget {
public:
    TFAsctoSez(TXyzObj0& List, int32_t Kind, QWidget* Owner = nullptr);
    ~TFAsctoSez() override;

    TXyzObj0& Axyz() const { return Fxyz; }
    int32_t InpTyp() const { return FInpTyp; }
    TAscToSez& Imp() const { return *FImp; }
    platform::TReceiverId Receiver() const { return FReceiver; }

    // "Dále >" and "Načti".
    void Dale();
    void Nacti();
    void Zpet();
    // The second page is showing.
    bool NaDruhe() const;
    // Opens the input by kind (the first activation does it); false when the window closes.
    bool OtevriVstup();
    // Closed by the user, by the writing or by its list's owner; RunAscToSez frees it then.
    bool Zavreno() const { return FZavreno; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Zprava(platform::TMessage& m);
    QWidget* StranaTypdat();
    QWidget* StranaAnalDat();
    QWidget* ZalozkaVolny();
    QWidget* ZalozkaPevny();
    QWidget* BlizkePanel();
    void NastavTabs();
    void NastavSeznam();
    void KontrolaKU();
    void PresnostZmena();
    void PrecislZmena();
    void NaplnRadky(int32_t n);
    void NactiVolby();
    void Post2();
    void PlnStrom();
    void Pis1012();
    void NastavPevny(int32_t Typ);
    void UlozIni() const;

    TXyzObj0& Fxyz;
    int32_t FInpTyp;
    std::unique_ptr<TAscToSez> FImp;
    std::unique_ptr<TEBits> OldECmd;
    platform::TReceiverId FReceiver = 0;
    bool Startuji = true;
    bool FZavreno = false;
    std::string FSoubor;
    std::unique_ptr<TEFileStream> fs;
    std::unique_ptr<TLstTxtStream> ss;
    std::vector<std::string> FRadky;
    std::unique_ptr<platform::TDbfTable> Table1;
    std::unique_ptr<TXyzObj0> InpSez;
    TGdsComplexElem* ohrada = nullptr;

    QStackedWidget* FStranky = nullptr;
    QTabWidget* PageControl = nullptr;
    QTableView* FLst = nullptr;
    QWidget* FNahr = nullptr;
    QSpinBox* KK_Pol = nullptr;
    QSpinBox* KK_Obr = nullptr;
    QSpinBox* oeKod = nullptr;
    QSpinBox* oeAtr = nullptr;
    QComboBox* cbxMet = nullptr;
    QComboBox* cbPoradi = nullptr;
    QRadioButton* rbSep[5] = {};
    QLineEdit* edJiny = nullptr;
    QCheckBox* cbxMezery = nullptr;
    QCheckBox* cbx1012 = nullptr;
    QCheckBox* cbxJinyOkres = nullptr;
    QCheckBox* cbxPrecisl = nullptr;
    QWidget* FPrecislPanel = nullptr;
    QLineEdit* edKU = nullptr;
    QSpinBox* edZpmz = nullptr;
    QSpinBox* edBod = nullptr;
    QCheckBox* cbxPole = nullptr;
    QCheckBox* cbxPonechat = nullptr;
    QLabel* lbSkupina = nullptr;
    QSpinBox* FixSp[9][2] = {};
    QComboBox* cbTypSoub = nullptr;
    QCheckBox* cbxOtocit = nullptr;
    QLabel* lbVzor = nullptr;
    QTableWidget* FDbfGrid = nullptr;
    QListWidget* FSezInfo = nullptr;
    QLabel* lbCsvChyba = nullptr;
    QLabel* lbStat = nullptr;
    QLabel* lb1012 = nullptr;
    QTableWidget* tb1012 = nullptr;
    QCheckBox* cbxLimita = nullptr;
    QCheckBox* cbxOhrada = nullptr;
    QCheckBox* cbxTrPres = nullptr;
    QCheckBox* cbxT[8] = {};
    QCheckBox* cbxMetoda = nullptr;
    QCheckBox* cbxM[8] = {};
    QCheckBox* cbxKod = nullptr;
    QCheckBox* cbxAtribut = nullptr;
    QCheckBox* cbxVyska = nullptr;
    QRadioButton* rbJeVyska = nullptr;
    QLineEdit* eeLim[4] = {}; // Y.min, Y.max, X.min, X.max
    QTableWidget* FKody = nullptr;
    QTableWidget* FAtributy = nullptr;
    QLabel* lbKolize[4] = {};
    QTreeWidget* FStrom = nullptr;
    QLabel* lbPocet = nullptr;
    QPushButton* btNajdi = nullptr;
    QCheckBox* cbxBlSez = nullptr;
    QCheckBox* cbxBlVfk = nullptr;
    QCheckBox* cbxBlVstup = nullptr;
    QLineEdit* edBlSez = nullptr;
    QLineEdit* edBlVstup = nullptr;
    QPushButton* btZpet = nullptr;
    QPushButton* btDale = nullptr;
};

// The one import window while it exists.
TFAsctoSez* AsctoSezOkno();

// Opens the window on the list for the input kind (0 text, 1 dBASE, 2 another list, 4 CSV) and waits
// until it is gone; the rest of the program keeps running meanwhile.
void RunAscToSez(TXyzObj0& List, int32_t Kind);

} // namespace tarvo
