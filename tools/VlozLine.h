// The line tool "Vlož linii": the window of command 62 over the line input, with the point-number field,
// the geometry, line type and weight, the direction and length fixes while digitising, and the feature
// panel or, in a drawing without a feature catalogue, the level and colour panel.
#pragma once

#include "foundation/DCisBod.h" // TCisloBoduKM
#include "tools/VlozLine_Tool.h"
#include "tools/VlozXXX_.h"

#include <functional>

class QCheckBox;
class QGridLayout;
class QVBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;
class QWidget;

namespace tarvo {

class TBlizkeGds;
class TColButton;
class TLvl127;
struct TFeatureRec;
class TCisBodEdit;

// The line tool's window is also the base of the line family's tools (circle, shape, parallel line,
// fence): they share its point-number field, group, feature, level and colour panels and its direction
// and length fixes, and show of them what they use.
class TFVlozLine : public TFVlozXXX_ {
public:
    TFVlozLine();
    ~TFVlozLine() override;

    void SetGDS(TGdsPoly* Value) override;
    void SetActIDF(uint16_t Value) override;
    void PisCaption() override;
    void GetParamFromElem(TElemObj& el) override;
    void SetActBarva(const TVariant& vBarva) override;
    void SetActSila(uint8_t bSila) override;
    void CmdEvent(TEventRec& e) override;
    // In a drawing without a catalogue a sample line's colour and level; the caption anew.
    void FillFromSample(const TDleElemValues& v) override;

    TVlozLineTool Tool;
    TCisloBoduKM BodCb;
    int32_t BodIndex = -1;
    bool JedeFixStat = false;
    bool NeTestLineHranice = true;
    bool JeSeznam = false;
    std::unique_ptr<TBlizkeGds> BlEdObj;

    // Main panel.
    QWidget* PanelHorni = nullptr;
    TCisBodEdit* oeCisBod = nullptr;
    QCheckBox* CbxJeCislo = nullptr;
    QCheckBox* CBxVektor = nullptr;
    QToolButton* spCisNovBod = nullptr;
    QComboBox* CbxGeom = nullptr;
    QLabel* LabTc = nullptr;
    QSpinBox* edTc = nullptr;
    QSpinBox* edSc = nullptr;
    // Direction and length.
    QWidget* PanDigit = nullptr;
    QCheckBox* ChBoxAsm = nullptr;
    QCheckBox* ChBoxSm = nullptr;
    QLineEdit* edSmer1 = nullptr;
    QToolButton* BtnSmerDle2B = nullptr;
    QToolButton* BtnSmerDleLine = nullptr;
    QToolButton* BtnSmerKolmo = nullptr;
    QCheckBox* ChBoxDel = nullptr;
    QLineEdit* edDel1 = nullptr;
    // Feature panel, with a catalogue.
    QWidget* PanelDole = nullptr;
    QLabel* SkupPan = nullptr;
    QWidget* PanelVyber = nullptr;
    QLabel* ProLabVyber = nullptr;
    // Level and colour, without one.
    QWidget* PanNeFeat = nullptr;
    QSpinBox* oeLvl = nullptr;
    TLvl127* Lvl1271 = nullptr;
    QLabel* LabCol = nullptr;
    QSpinBox* oeColDim = nullptr;
    TColButton* ColBtn = nullptr;

    // The point-number check of the field's text; true when the point has both coordinates.
    bool TestCisBod();
    // A point dragged from the coordinate-list window of the bound drawing is what the field takes;
    // dropped, its number goes into the field and is checked.
    bool TakesDraggedPoint() const;
    void PointDropped();

protected:
    // A tool of the family: its help context and the command its window belongs to.
    TFVlozLine(int32_t helpContext, uint16_t cmd);
    // The running command's event, and a point number confirmed in the field, for the tool's input.
    virtual void ToolEvent(TEventRec& e) { Tool.Vloz_Line(e); }
    virtual void TypedPoint() { Tool.PridejBod(); }
    // A click on the feature panel: the drawing's feature window at the tool's feature.
    virtual void OpenFeatureChooser();
    // The message a confirmed point number is posted to the window with.
    uint32_t AddPointMsg = GDM_LINEADDPOINT;
    // The direction and length panel is shown while digitising in the tools that have it.
    bool HasDigitPanel = true;
    // Without a feature catalogue the level and colour panel shows in the tools that have it.
    bool HasLevelPanel = true;
    // An invalid direction or length beeps (the line tool) or is ignored.
    bool BeepOnInvalidFix = true;
    const uint16_t Cmd;
    QVBoxLayout* MainLayout = nullptr;
    QGridLayout* TopGrid = nullptr;
    QLabel* LabGeom = nullptr;

    void ApplyPointRule(const TFeatureRec& f);

    void HandleMessage(platform::TMessage& m) override;
    int32_t EditFormMsg(int32_t wp, int32_t lp) override;
    void FormShow() override;
    void FormHide() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildControls();
    void BindPanels();
    void UpdatePanels();
    void SyncFixBoxes();
    void SyncTool();
    bool ApplySmer();
    bool ApplyDelka();
    void ApplyTc();
    void ApplySc();
    void ApplyLvl();
    void ApplyCol();
    void PaintColBtn();
    void SetSmerRed(bool red);
    void FixAction(const char* name);
    void FeatChanged(int64_t lParam);
    bool FHiding = false;
};

} // namespace tarvo
