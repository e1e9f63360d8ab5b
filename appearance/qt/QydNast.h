// The properties of a work drawing: what is known about it (Info) and how a view draws it (V&zhled): point
// images and labels, the colours of objects, the drawing switches, the vertex dots and the visibility of
// feature types. Opened by the drawing's parameter callback for the view asking; the view takes the
// values on OK.
#pragma once

#include "appearance/QydNast.h"         // TKolizeVolby
#include "foundation/DCisBod.h"         // TCisloBoduKM
#include "workdrawing/DWorkGds_Param.h" // TGdsPolyParLvl2

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace tarvo {

class TCisBodEdit;
class TCmdStateGuard;
class TDgxObject;
class TColButton;
class TGdsPoly;
class TGdsVParam;
class TXyzObj0;

// The dialog's own messages.
constexpr uint32_t QNM_DGX = 3026;
constexpr uint32_t QNM_VZHLED = 3027;

class TFQydNast : public QDialog {
public:
    // The pages by their index (the computations page is never shown).
    enum TStranka : int32_t { stInfo, stVstup, stVypocty, stKolize, stVzhled, stKN };

    // Stat: the caller's status, raised by one when the dialog goes. While the dialog lives only the
    // commands the command table keeps usable are enabled.
    explicit TFQydNast(int32_t* Stat);
    ~TFQydNast() override;

    void SetGds(TGdsPoly* Gds);
    TGdsVParam* VParam = nullptr;
    void SetStranka(int32_t page);
    int32_t Stranka() const;
    const TGdsPolyParLvl2* Par() const { return wPar.get(); }

    // "Obsah kresby pro" chosen, and QNM_VZHLED with the point-image item.
    void ObsahKresby(int item);
    void Vzhled(int body);
    // "Nastavení viditelnosti objektů".
    void Viditelnost();
    // OK: the view takes the values; Storno: nothing changes.
    void Ok();
    void Storno();
    // QNM_DGX: the drawing's switches into its parameter file.
    void ZapisDgx();

    // The drawing's values into the controls, once, before the dialog shows.
    void Priprav();
    // What failed while the drawing was shown; empty when nothing did.
    const std::string& Chyba() const { return FChyba; }
    // Runs before OK stores anything (tests make it fail).
    std::function<void()> PredUlozenim;

    QTabWidget* Pages = nullptr;
    QListWidget* LbInfo = nullptr;
    QLineEdit *EdAutor = nullptr, *EdPozn = nullptr;
    QButtonGroup *RgBody = nullptr, *RgBarvaBodu = nullptr, *RgFeatMode = nullptr, *RgVzhled = nullptr;
    QSpinBox *EdMerBody = nullptr, *EdMerCisla = nullptr, *EdMerKresby = nullptr;
    TColButton *ColBody = nullptr, *ColPopis = nullptr, *ColOne = nullptr;
    QPushButton *BtnBarvyKK = nullptr, *BtnBarvy = nullptr, *BtnJeTopoF = nullptr, *BtnOK = nullptr,
                *BtnStorno = nullptr;
    QCheckBox *CbPopis = nullptr, *CbxBoduPCB = nullptr, *CBxGp2014 = nullptr, *CbxNemalBremena = nullptr,
              *CBxPopisyNakonec = nullptr, *CBxLomBod = nullptr, *CbxAlterBlackWhite = nullptr,
              *CBxPotvrzGP = nullptr, *CbxOrMapa = nullptr, *CBxJeTopoF = nullptr;
    QDoubleSpinBox *EdRameno = nullptr, *EdRadOkoli = nullptr;
    QCheckBox *CbxBodyNaPrimce = nullptr, *CbTextOkno = nullptr, *CbNeDleObrazu = nullptr,
              *CbShowQyd2 = nullptr;
    // "Poloha bodů (XYZ2)": "Ne", "Pol<>Obr", "Vždy".
    QWidget* GbPoloha = nullptr;
    QButtonGroup* RgPoloha = nullptr;

    // "&Vstup".
    QComboBox *CbxTP = nullptr, *CbxKKdigit = nullptr;
    QSpinBox *OeKod = nullptr, *OeAtr = nullptr;
    QCheckBox *CbDigit = nullptr, *CbAutoInkrement = nullptr, *CbPotvrdBod = nullptr, *CbAutoClose1 = nullptr,
              *CbVyberClose = nullptr;
    QButtonGroup *RgNaznacKolmo = nullptr, *RgCentrTyp = nullptr, *RgTypOdchylek = nullptr;
    QDoubleSpinBox *EdAutoClose1 = nullptr, *EdVyberClose = nullptr;
    TCisBodEdit* OeCisBod = nullptr;
    QPushButton *BtnPrehled = nullptr, *BtnSkupina = nullptr, *BtnProjekt = nullptr;
    QCheckBox *CbRedVstup = nullptr, *ChBxJinyOkres = nullptr, *CbBodyBudounost = nullptr;
    QDoubleSpinBox *OeYR = nullptr, *OeXR = nullptr;
    QLineEdit* FilenameEdKrlU = nullptr;
    // Leaving the new-point number: checked by the list, taken when valid.
    void NovyBodValid();
    // The number shown in the new-point edit, red when it is not one of this drawing's group.
    void PisNoveCislo(const std::string& cb);
    // 1225: the list's current group changed; its first free number is proposed.
    void ZmenaSkupiny();
    bool NoveCislo(TCisloBoduKM& cb) const {
        cb = NewCbN;
        return JeNewCb;
    }
    // "&Kolize".
    QCheckBox *CbPrepisovat = nullptr, *CbProtokol = nullptr, *CbKontrolaCisla = nullptr, *CbPrumer = nullptr,
              *CbKontrolaPolohy = nullptr, *CbDialog2 = nullptr, *CbStaryObraz = nullptr,
              *CbNovyObraz = nullptr, *CbStaraPoloha = nullptr, *CbNovaPoloha = nullptr;
    QButtonGroup *RgAkceCisla = nullptr, *RgAkcePolohy = nullptr, *RgPoznamka = nullptr;
    QDoubleSpinBox *EdKoefPrum = nullptr, *EdTestBliz = nullptr;
    QWidget *GbKolize1 = nullptr, *GbKolize2 = nullptr;
    // "&KN".
    QLineEdit *EdKATUZE_KOD = nullptr, *EdDatabaze = nullptr, *EdMdb = nullptr;
    QSpinBox *OePorCis = nullptr, *OeKU = nullptr, *OeZPMZ = nullptr;
    QPushButton *BtnKatuze = nullptr, *BtnDatabaze = nullptr, *BtnMdb = nullptr, *BtnISKN = nullptr,
                *BtnZrusitGP = nullptr;
    QCheckBox *CbxVFK = nullptr, *CbxNyspa = nullptr, *DvojiCislo = nullptr, *CbxPozemStavebni = nullptr;
    QWidget *PanelGP = nullptr, *RadekDatabaze = nullptr, *RadekMdb = nullptr;
    QLabel *LbGP1 = nullptr, *LbGP2 = nullptr;
    // The area code typed: looked up in the overview of areas; "Vyber": picked there.
    void ZmenaKATUZE();
    void VyberKATUZE();
    // "Zrušit" of the geometric-plan panel: the VFK edit mode ends at once, when confirmed.
    void ZrusitGP();
    // QNM_PREPOCET: the prefix the cadastral values give, and the parcel table's availability for the
    // order number in the folder.
    void Prepocet();
    int64_t PredcisliHdr() const { return wPredcisliHdr; }
    // The collision choices the page shows.
    TKolizeVolby Kolize() const;

protected:
    void showEvent(QShowEvent* e) override;
    // Ctrl+C in the information list copies its line.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* StranaInfo();
    QWidget* StranaVzhled();
    QWidget* StranaVstup();
    QWidget* StranaKolize();
    QWidget* StranaKN();
    void PisKN();
    void PisGpVfk();
    // Whether the cadastral values change what the parameter file holds; with apply they are stored.
    void UlozKN(bool& dgx, bool apply);
    void PisSeznam();
    void PisKolize(const TKolizeVolby& v);
    void PovolKolize();
    void UlozSeznam();
    // The page's index in the tabs, -1 when it is not shown.
    int Tab(int32_t page) const;
    void Ukaz();
    void PisVzhled();
    // The view of VParam is the broker's active one.
    bool JeAktivniPohled() const;
    void PovolVzhled();
    void HandleMessage(uint32_t msg, int64_t lParam);
    void Pouzij();

    int32_t* FStat;
    std::unique_ptr<TCmdStateGuard> OldECmd;
    TGdsPoly* FGds = nullptr;
    TXyzObj0* FSezObj = nullptr; // the drawing's list, none for a read-only drawing
    QWidget *FInfo = nullptr, *FVzhled = nullptr, *FVstup = nullptr, *FKolize = nullptr, *FKN = nullptr;
    int32_t wKUKod = 600008, wKuPa = 777, wKuP10 = 7770, wZpmz = 1;
    int64_t wPredcisliHdr = 0;
    // The number proposed for the next new point; JeNewCb: the list takes it on OK.
    TCisloBoduKM NewCbN;
    bool JeNewCb = false;
    // The drawing project as shown at opening; a changed one goes to the store and the parameter file.
    QString FProjekt0;
    bool ZmenaProjektu() const;
    // The database link of the parameter file as the KN page gives it, formed and checked before anything of
    // the file changes: none while the link stays as it is, an empty name when it goes.
    std::optional<std::string> NovaDatabaze(const TDgxObject& d) const;
    void ZapisDatabazi(TDgxObject& d, const std::string& db) const;
    // The link's fields as the page showed them.
    QString FDatabaze0, FMdb0;
    bool FVfk0 = false;
    std::unique_ptr<TGdsPolyParLvl2> wPar;
    bool OldJeTopoF = false, LezlJeTopoF = false, FDgx = false;
    bool FUkazano = false;
    std::string FChyba;
    uint32_t FReceiver = 0;
};

// The properties of the drawing opened on the page for the view's parameters (none: the appearance
// groups disabled), waited for; true after OK.
bool NastaveniQyd(TGdsPoly& Gds, int32_t Page, TGdsVParam* VParam);

} // namespace tarvo
