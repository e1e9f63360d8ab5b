#include "tools/VlozPlot.h"

#include "display/DGBroker.h"
#include "platform/Sound.h"
#include "pointlists/SezXYZ0.h"      // bsPole
#include "pointlists/qt/SkcEditQt.h" // TCisBodEdit
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_ParamValue.h"
#include "workdrawing/DWorkGds_DleElem.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace tarvo {

namespace {

constexpr uint16_t FeatDrawn = 0x10; // a fence feature whose segments are drawn
} // namespace

void TVlozPlotTool::VlozPlot1(TEventRec& e) noexcept {
    RunToolEvent([&] { Run(e); });
}

void TVlozPlotTool::Run(TEventRec& e) {
    const TLineInputGuard input(G, e);
    if (!input)
        return;
    TMainPom& pom = MainPom();
    TAbstractRepos& r = *G->Repos();
    const TElemObj* ed = r.EdObj.get();
    const int32_t n = ed ? ed->nVertex() : 0;
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        if (pom.aC.Stat == 1) {
            int32_t fix = 0;
            TDPoint novy;
            G->Line_MoveLast(e.evP, !AltOrCtrl(e), fix, novy);
        }
        break;
    case GDM_MOUSEDOWN:
        if (LeftPress(e))
            Press(e);
        break;
    case GDM_KEYDOWN:
        if (IsLineStyleKey(e.Key) && r.ActFeat)
            r.ActFeat->SetLPenS(uint8_t(e.Key - '0'));
        break;
    case GDM_UNDOVERT:
        if (n > 2) {
            G->LineParamChange(lc::Delete, n - 1);
            G->NewPolyStat(4, ed->GetXY(ed->nVertex() - 1));
        } else if (ed) {
            G->Cancel();
            pom.aC.Stat = 0;
        }
        break;
    case GDM_CLOSEPOLY:
        G->LineParamChange(lc::Close, {});
        G->Line_Dokonci(true);
        break;
    case GDM_FINISH:
        G->Line_Dokonci(false);
        break;
    case GDM_FEATCHANGE:
        if (TakeFeature(*G)) {
            G->Line_Dokonci(true);
            Start();
        }
        break;
    case GDM_ACCEPT:
        G->Line_Dokonci(true);
        break;
    default:
        break;
    }
}

// Refused points only beep.
bool TVlozPlotTool::Accept(TEventRec& e) {
    if (!G->TestNewVert(&e, G->VertN, G).empty() && (V.NeTestLineHranice || !(G->VertN.StatQ & bsPole)))
        return true;
    platform::Beep();
    return false;
}

void TVlozPlotTool::Press(TEventRec& e) {
    TMainPom& pom = MainPom();
    if (!Accept(e))
        return;
    if (pom.aC.Stat == 0) {
        Start();
        pom.LineSmer.R = pom.GDB->Fix_Smer;
        return;
    }
    if (pom.aC.Stat != 1)
        return;
    const int32_t fix = FixVertex(*G, e);
    if (G->LineParamChange(lc::Append, G->VertN) == 2 || G->JeEndLine) {
        G->Line_Dokonci(true);
        return;
    }
    KeepDirection(*G, fix, false);
    G->NewPolyStat(2, G->VertN.XY);
}

void TVlozPlotTool::Start() {
    if (G->StartVlozLine(1, !V.JeCislo))
        ApplyKreslit();
}

void TVlozPlotTool::ApplyKreslit() {
    if (!G || !G->Repos() || !G->Repos()->EdObj)
        return;
    const int32_t hidden = V.Kreslit ? 0 : 1;
    G->LineParamChange(lc::HiddenNext, hidden);
    G->LineParamChange(lc::HiddenAll, hidden);
}

void TVlozPlotTool::PridejBod() noexcept {
    try {
        if (G && G->Repos() && MainPom().aC.Stat == 0)
            Start();
    } catch (...) {
        platform::Beep();
    }
}

TFVlozPlot::TFVlozPlot() : TFVlozLineTyp(716, 98, Fea_Plot, {}) {
    setObjectName("FVlozPlot");
    HasLevelPanel = false;
    PanNeFeat->hide();
    edTc->setRange(0, 5);
    CbxObvod = new QCheckBox("Kreslit čáru", PanelHorni);
    CbxObvod->setChecked(true);
    TopGrid->addWidget(CbxObvod, 1, 0, 1, 3);
    ChBoxSm->setText("S");
    ChBoxAsm->setText("A");
    ChBoxDel->setText("L");
    connect(CbxObvod, &QCheckBox::clicked, this, [this] {
        SyncPlot();
        Plot.ApplyKreslit();
    });
}

void TFVlozPlot::SyncPlot() {
    Plot.G = FGDS;
    Plot.V.JeCislo = CbxJeCislo->isChecked();
    Plot.V.NeTestLineHranice = NeTestLineHranice;
    Plot.V.Kreslit = CbxObvod->isChecked();
}

void TFVlozPlot::CmdEvent(TEventRec& e) {
    SyncPlot();
    TFVlozLineTyp::CmdEvent(e);
}

void TFVlozPlot::FillFromSample(const TDleElemValues& v) {
    CbxObvod->setChecked(v.Outline);
    SyncPlot();
    TFVlozLineTyp::FillFromSample(v);
}

void TFVlozPlot::FeatureApplied(const TFeatureRec& f) {
    if (f.KrAtr & FeatDrawn)
        CbxObvod->setChecked(true);
    SyncPlot();
    Plot.ApplyKreslit();
}

} // namespace tarvo
