// The line-type change tool of command 114: a line picked in the map is edited as a copy, the page shows
// what it is and what it would become, and the second click (or F2) gives it another feature, appearance,
// plan marks, coincidence, further properties, inner-drawing state or its project function.
#pragma once

#include "appearance/EditLine.h"
#include "store/DWorkObj_Records.h" // TMenuFastFnRec
#include "tools/VlozXXX_.h"

#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace tarvo {

class TColButton;
class TEBits;
class TLvl127;
class TLyxFeatWindow;
struct TFeatureRec;

class TFEditLine : public TFVlozXXX_, public TProjektChoiceWindow {
public:
    TFEditLine();
    ~TFEditLine() override;

    void SetGDS(TGdsPoly* Value) override;
    void PisCaption() override;
    void CmdEvent(TEventRec& e) override { EditLineP(e); }
    // Every event of command 114; nothing leaves it.
    void EditLineP(TEventRec& e) noexcept;
    void SelFromProjekt(int32_t index) override;
    int32_t Page() const;

    QTabWidget* Pages = nullptr;
    // "Typ linie".
    TColButton* ColBtn = nullptr;
    QSpinBox* oeColDim = nullptr;
    QSpinBox* edSc = nullptr;
    QSpinBox* edTc = nullptr;
    QLabel* LabTc = nullptr;
    QCheckBox* CbxZmCol = nullptr;
    QCheckBox* cbxZmSil = nullptr;
    QCheckBox* cbxZmTyp = nullptr;
    QCheckBox* cbxZmLvl = nullptr;
    QCheckBox* cbxAll = nullptr;
    QCheckBox* cbxZmFeat = nullptr;
    QLabel* LabElTc = nullptr; // the picked edge's line type, weight and the element's colour
    QLabel* LabElSc = nullptr;
    QLabel* LabElCol = nullptr;
    QLabel* ColSquare = nullptr;
    QWidget* PanFeat = nullptr;
    QLabel* LabTypSpoj = nullptr;
    QWidget* PanelVyber = nullptr;
    QLabel* ProLabVyber = nullptr;
    QWidget* PanLvl = nullptr;
    QSpinBox* oeLvl = nullptr;
    TLvl127* Lvl1271 = nullptr;
    // "Jen parc", "+PK".
    std::array<QCheckBox*, JenParcBoxCount> CbxJenParc{};
    QLabel* LabPopis1 = nullptr;
    QLabel* LabPopis2 = nullptr;
    // "Další vlast".
    std::array<QCheckBox*, 5> CbxDalsi{};
    QCheckBox* CbxZmBarvy = nullptr;
    QSpinBox* edColDalsi = nullptr;
    TColButton* ColDalsi = nullptr;
    QLabel* LabPopis4 = nullptr;
    QLabel* LabNovy4 = nullptr;
    // "Pa<>Vn".
    QGroupBox* RgVnPa = nullptr;
    std::array<QRadioButton*, 7> RbVnPa{};
    QCheckBox* CbxSoubeh5 = nullptr;
    QLabel* PanPaVn = nullptr;
    QLabel* LabHint5 = nullptr;
    QLabel* LabPopis5 = nullptr;
    QLabel* LabNovy5 = nullptr;
    // "Projekt".
    QLabel* LabProjFeat = nullptr;
    QLabel* LabProjFn = nullptr;
    QLabel* LabProjNovy = nullptr;
    QLabel* LabProjStav = nullptr;

    int32_t ActHrana = -1;
    int32_t NHran = 0;
    const TMenuFastFnRec* PElemProj = nullptr;
    TMenuFastFnRec FAPrj;
    bool FJeProjekt = false;
    bool ZmenaProj = false;
    bool Je_StaraKN = false;
    bool PkSoubeh = false;
    uint16_t MaskParc = 0;
    uint16_t MaskDalsi = 0;
    uint16_t MaskDalsi_0 = 0;
    uint16_t nIDF = 0;

protected:
    void HandleMessage(platform::TMessage& m) override;
    void FormShow() override;
    void FormHide() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildTypLinie(QWidget* page);
    void BuildBoundaryPages();
    void BuildProjekt(QWidget* page);
    void Run(TEventRec& e);
    TLyxFeatWindow* FeatWindow() const;
    bool AnyZmenit() const;
    // The nearest line of the drawing under the click; false when the page's filter refuses it.
    bool PickLine();
    void EdgeOf(const TElemObj& el);
    void Info();
    void Pick();
    void Apply();
    void Abandon();
    void ApplyTypLinie(TElemObj& ed);
    // The feature of the mask given to the line with its project function's or its own display header.
    void GiveMask(TElemObj& ed, uint32_t msk);
    void GiveFeature(TElemObj& ed, const TFeatureRec& f);
    void ApplyProjekt(TElemObj& ed);
    void UlozZmenu();
    // The feature of the mask for page "Další vlast" or "Pa<>Vn", shown in "Nový typ:".
    void LookUp();
    uint16_t DalsiPlus() const;
    void Clear();
    void ZmenitRule();
    void ProjStav();
    void PageChanged();
    void ShowPages();
    void ShowEdge(const TElemObj& el);
    void ShowPopis(const TFeatureRec& f);
    void FeatChanged(int64_t lineType);
    void ApplyCol(int colour);
    bool AdmittedForPick(uint16_t idf) const;
    uint16_t FindMask(uint32_t msk) const;

    std::unique_ptr<TFeatureRec> FLineFeat; // the picked line's feature, none without one
    std::unique_ptr<TEBits> FPickBits; // the page's pick filter; none admits every feature
    bool FPaging = false;
};

} // namespace tarvo
