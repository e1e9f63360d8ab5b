// The parallels "Vytvoření paralelních čar" (command 154): a wizard that takes a reference line (a chain
// of lines, a line through picked points, or the boundary of a closed area around a click), previews its
// parallels at the offsets of one or both sides and stores them in the work drawing.
#pragma once

#include "foundation/DCisBod.h" // TCisloBoduKM
#include "foundation/SIGLIB.h"
#include "tools/VlozXXX_.h"

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTableWidget;

namespace tarvo {

struct TEventRec;

// How a new line joins the reference, from the distances of their ends: c start–start, d start–end,
// e end–start, f end–end. 1 the reference reversed and the line joined, 2 the reference reversed and the
// line joined reversed, 3 the line joined after the reference, 4 the line joined reversed.
int32_t JoinCase(double c, double d, double e, double f);
// A float setting: a decimal point or a comma; the default when unreadable.
double ReadFloatSetting(const std::string& text, double def);

class TFParalely : public TFVlozXXX_, public TParalelyWindow {
public:
    TFParalely();
    ~TFParalely() override;

    void SetGDS(TGdsPoly* Value) override;
    void CmdEvent(TEventRec& e) override { Del_Ploch(e); }
    int32_t EditFormMsg(int32_t wp, int32_t lp) override;
    int32_t Choice() const override;
    // Every event of command 154; acts on page 0 only and nothing leaves it.
    void Del_Ploch(TEventRec& e) noexcept;

    void SetPage(int32_t page);
    void Dalsi();
    void Zpet();
    void SetTab(int32_t tab);
    // The previews of the checked sides, recomputed.
    void Preview();
    void Reset();
    // The reference taken from the element (a line, or a closed line of an area's outer ring).
    void TakeRef(std::unique_ptr<TElemObj> el);

    int32_t Page = 0;
    double Plocha = 0;
    int32_t PocDirek = 0;
    int32_t DesM = 2;
    int32_t TypPloch = 0;
    bool JeCentroid = false;
    TDPoint DefBPl;
    std::unique_ptr<TElemObj> Ref;  // the reference line
    TElemObj* DelenyObj = nullptr;  // its temporary copy, owned by the drawing's temporaries
    std::vector<TElemObj*> Lis1, Lis2; // the previews of the right/outer and the left/inner side
    std::vector<double> Odstupy;       // the offsets the last preview asked for, right side first
    TCisloBoduKM Cb4_0;

    QLabel* Header = nullptr;
    QStackedWidget* Pages = nullptr;
    QPushButton* BtnZpet = nullptr;
    QPushButton* BtnDalsi = nullptr;
    // Page 0.
    QTabBar* Tabs = nullptr;
    QTableWidget* Lst1 = nullptr;
    QPushButton* BtnTypPloch = nullptr;
    QCheckBox* CBxVnitro = nullptr;
    // Page 1.
    QCheckBox* CbPravy = nullptr;
    QCheckBox* CbLevy = nullptr;
    QLineEdit* edPravy = nullptr;
    QLineEdit* edLevy = nullptr;
    QCheckBox* CbStejne = nullptr;
    QCheckBox* CbxOblouky = nullptr;
    QComboBox* CbTest = nullptr;
    QCheckBox* CbxGPU = nullptr;
    QPushButton* BtnTypCary = nullptr;
    QGroupBox* GrpCb = nullptr;
    QLabel* LabCb = nullptr;
    QPushButton* BtnCnb = nullptr;

protected:
    void HandleMessage(platform::TMessage& m) override;
    void FormShow() override;
    void FormHide() override;

private:
    void BuildControls();
    void Run(TEventRec& e);
    void ChainInput(TEventRec& e);
    void PointInput(TEventRec& e);
    void AreaInput(TEventRec& e);
    void FinishPoints();
    void ShowGrid(TElemObj& el);
    void RemovePreviews();
    void DropRef();
    void Save();
    void OffsetLeft(QLineEdit& field, double& old);
    void SideChanged();
    // A feature chosen in the feature window (1246), with the line style chosen there.
    void FeatChanged(int32_t style);
    void ShowCb();
    double Value(const QLineEdit& e) const;
    void ReadSettings();
    void WriteSettings();
    double FPravyOld = 1, FLevyOld = 1;
    bool FClosing = false;
};

} // namespace tarvo
