// The centroid tool "Centroid (parcelní číslo)": the window of commands 94 "Vlož centroid" (new parcel
// and building number labels) and 95 "Oprav centroid" (a picked or typed label changed), with the area
// and number series, the centroid type, the number with its part and area of origin, rotation, size,
// the label's form and its display options.
#pragma once

#include "foundation/DLibType_Records.h" // TGdsTxParam
#include "store/DWorkObj_Records.h"      // TCentType
#include "tools/CentrCisla.h"
#include "tools/SmerPick.h"
#include "tools/VlozXXX_.h"

#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace tarvo {

class TGDSpomEl;

// Messages the window posts to itself.
enum : uint32_t {
    GDM_CENT_ROTFOCUS = 3118,
    GDM_CENT_CISLOZPET = 3119,
    GDM_CENT_DRZKARTOL = 3120,
    GDM_CENT_SMER = 3121,
    GDM_CENT_CISLOFOCUS = 3122,
    GDM_CENT_OBNOVDEL = 3123,
    GDM_CENT_DILFOCUS = 3124,
    GDM_CENT_FOCUS = 3125,
    GDM_CENT_KU = 3126,
};
constexpr uint32_t GDM_KATUZELIST = 1374; // the store's list of areas changed

// Where a centroid tool learns of a row dragged from the parcel check window: the record it carries.
struct TCentDragPort {
    std::function<bool(TCentrIndex2&)> DragCC; // false while nothing is dragged
};
TCentDragPort& CentDragPort();

class TFVlozCent : public TFVlozXXX_, public TCentrToolWindow {
public:
    TFVlozCent();
    ~TFVlozCent() override;

    void SetGDS(TGdsPoly* Value) override;
    void SetActIDF(uint16_t Value) override;
    void PisCaption() override;
    void CmdEvent(TEventRec& e) override { Vloz(e); }
    int32_t EditFormMsg(int32_t wp, int32_t lp) override;
    void SetStartEditMod(int32_t mode) override;
    void StartCentroid(const TCentrIndex2& rec, bool startKnCuzk) override;
    // The area of a picked element chosen in the list.
    void SetKuDleElem(int32_t ku) override;
    // A sample centroid's feature, label offset, label boxes and the lock of label and centroid.
    void FillFromSample(const TDleElemValues& v) override;

    void Vloz(TEventRec& e) noexcept;
    void Nuluj();
    void NactiZIndexu(const TCentrIndex2& rec);
    // The element type of centroids in the bound drawing.
    uint8_t EltCentr = 122;
    TCentType FTypCentroidu = cen_Kartol;
    bool FStartEditMod = false;
    int32_t FStartKnCuzk = 0;
    TCentrCisla Cisla;
    std::vector<bool> F2_rady;
    TGdsTxParam FeatTxtPar;
    double FScale = 1;
    double FRota = 0;
    TSmerPick Smer;

    // Controls, row by row.
    QComboBox* CBxKU = nullptr;
    QLabel* LabKatuze = nullptr;
    QLabel* LabRada = nullptr;
    QComboBox* CombTyp = nullptr;
    QCheckBox* CbxSk1ToDbSk2 = nullptr;
    QLineEdit* oeCBod1 = nullptr;
    QCheckBox* CbxDil = nullptr;
    QSpinBox* oeDil = nullptr;
    QLabel* LabKuPuv = nullptr;
    QLineEdit* edKuPuv = nullptr;
    QCheckBox* CBxFixRot = nullptr;
    QLineEdit* edRotace = nullptr;
    QToolButton* sbSmer2 = nullptr;
    QToolButton* sbSmerRovno = nullptr;
    QToolButton* sbSmerKolmo = nullptr;
    QDoubleSpinBox* EdScale = nullptr;
    QToolButton* Btn067 = nullptr;
    QToolButton* Btn100 = nullptr;
    QLabel* LabVel = nullptr;
    QCheckBox* CBxFixVel = nullptr;
    QPushButton* BtnFont = nullptr;
    QToolButton* SpCentr = nullptr;
    QToolButton* SpSipka = nullptr;
    QToolButton* SpDikat = nullptr;
    QCheckBox* CBxMovTxt = nullptr;
    QCheckBox* CbxMovCentr = nullptr;
    QCheckBox* CBxLock = nullptr;
    QCheckBox* CBxJakoTxt = nullptr;
    QDoubleSpinBox* edTxOds = nullptr;
    QCheckBox* CbxTransp = nullptr;
    QCheckBox* CBxSipka = nullptr;
    QCheckBox* ChBxCarkSipka = nullptr;
    QCheckBox* CBxKolo = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QCheckBox* CbxZavorky = nullptr;
    QCheckBox* CBxZavFix = nullptr;
    QCheckBox* CbxZrus = nullptr;
    QPushButton* BtnOk = nullptr;
    QWidget* RgProjVerze = nullptr;
    QButtonGroup* ProjVerze = nullptr;
    QPushButton* BtnStorno = nullptr;

protected:
    void HandleMessage(platform::TMessage& m) override;
    void FormShow() override;
    void FormHide() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();
    TGdsTxParam& Par() const;
    bool Editing() const;
    TElemObj* Ed() const;
    void Change(uint16_t code, int32_t value);
    void Mirror();
    int32_t StavVstupu();
    void NactiKatuze(const std::string& keep);
    void VyberKU(const std::string& ku);
    void ApplyKU();
    void NastavTypyCentroidu();
    void CombTypChange();
    void ShowCislo();
    void NovyCentroid(const TDPoint& p);
    void PosunCasti(const TDPoint& p, bool choose);
    void Press(TEventRec& e);
    void ZacniEditaci();
    void NastavEditaci();
    void NastavPosun();
    void NastavFormu(TCentType form);
    void Uloz();
    void Zrus();
    void OkClick();
    void EnterCislo();
    void ZrusClick();
    void FlagsFromLabel(const TElemObj& el);
    // The label's boxes from its flag bits; the lock when label and centroid stand together.
    void ShowLabelFlags(uint32_t f, bool sameTextPos);
    void RotaceKKurzoru(const TDPoint& p);
    double GetRotace();
    void SetRotace(double r);
    void NastavMeritko(double x);
    void NactiMeritko();
    void SmerEvent(TEventRec& e);
    void Smer2Body();
    // A direction button's kind (1 two points, 2 parallel, 3 perpendicular) started.
    void SmerKind(int32_t kind);
    void AktualizujVyzvu();
    void PisVyzvu(int32_t n);
    void PovolPrvky(bool storno);
    void Gumicka(bool show);
    void SetChecked(QCheckBox* b, bool on);
    void SetFormAction(TCentType form);
    void LockHint();
    bool FByloKolo = false;
    bool JeNovy = false;
    bool Ulozil = false;
    bool JeZvfk = false;
    bool JedeDikat = false;
    bool FStarting = false;
    int32_t fcen = 0;
    int64_t FPar_ID = 0; // the VFK parcel behind the label under edit
    int32_t wKU = -1, wSk_13 = -1;
    uint16_t FKuIdf = 0;
    std::string OldDelete;
    int32_t OldSelStart = 0, OldSelLength = 0;
    TGDSpomEl* SymbXY = nullptr;
};

} // namespace tarvo
