#include "tools/VlozShape.h"

#include "appearance/pickers/Jxbutt.h" // TColButton
#include "display/DGBroker.h"
#include "platform/Sound.h"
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
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr uint8_t EditShape = 8; // the edit-position kind of a shape
} // namespace

void TVlozShapeTool::VlozShape(TEventRec& e) noexcept {
    RunToolEvent([&] { Run(e); });
}

void TVlozShapeTool::Run(TEventRec& e) {
    const TLineInputGuard input(G, e);
    if (!input)
        return;
    TMainPom& pom = MainPom();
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
        if (IsLineStyleKey(e.Key) && G->Repos()->ActFeat)
            G->Repos()->ActFeat->SetLPenS(uint8_t(e.Key - '0'));
        break;
    case GDM_UNDOVERT:
        TakeBack();
        break;
    case GDM_CLOSEPOLY:
    case GDM_ACCEPT:
        Store();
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
    default:
        break;
    }
}

void TVlozShapeTool::Press(TEventRec& e) {
    TMainPom& pom = MainPom();
    if (pom.aC.Stat == 0 && Picker && Picker(e))
        return;
    if (G->TestNewVert(&e, G->VertN, G).empty())
        return;
    if (pom.aC.Stat == 0) {
        Start();
        pom.LineSmer.R = pom.GDB->Fix_Smer;
    } else if (pom.aC.Stat == 1) {
        Next(e);
    }
}

void TVlozShapeTool::Next(TEventRec& e) {
    const int32_t fix = FixVertex(*G, e);
    if (G->LineParamChange(lc::Append, G->VertN) == 2 || G->JeEndLine) {
        G->Line_Dokonci(true);
        return;
    }
    KeepDirection(*G, fix, false);
    G->NewPolyStat(2, G->VertN.XY);
}

// A shape at the vertex record's point: an area element with the fill and outline of the window.
void TVlozShapeTool::Start() {
    TAbstractRepos& r = *G->Repos();
    const bool bezCisel = !V.JeCislo || (r.ActFeat && (r.ActFeat->ActFea().KrAtr & 0x03));
    if (!G->StartVlozLine(1, bezCisel, r.AreaElTyp(), EditShape) || !r.EdObj)
        return;
    G->LineParamChange(lc::Outline, int32_t{V.ColObvod});
    G->LineParamChange(lc::Fill, int32_t{V.Vzor * 256 + V.ColFill});
    G->LineParamChange(lc::NoOutline, int32_t{V.Obvod ? 0 : 1});
}

void TVlozShapeTool::TakeBack() {
    const TElemObj* ed = G->Repos()->EdObj.get();
    const int32_t n = ed ? ed->nVertex() : 0;
    if (n < 3) {
        G->Line_Dokonci(false);
        return;
    }
    G->LineParamChange(lc::Delete, n - 1);
    G->NewPolyStat(4, ed->GetXY(ed->nVertex() - 1));
}

// Closed and stored; a shape of fewer than three vertices besides the rubber band is dropped.
void TVlozShapeTool::Store() {
    const TElemObj* ed = G->Repos()->EdObj.get();
    if (!ed)
        return;
    const bool area = ed->nVertex() - 1 >= 3;
    if (area)
        G->LineParamChange(lc::Close, {});
    G->Line_Dokonci(area);
}

void TVlozShapeTool::PridejBod() noexcept {
    try {
        if (G && G->Repos() && MainPom().aC.Stat == 0)
            Start();
    } catch (...) {
        platform::Beep();
    }
}

TShapePanel::TShapePanel(QWidget* parent) {
    Panel = new QWidget(parent);
    Panel->setObjectName("PanObvod");
    auto* row = new QHBoxLayout(Panel);
    row->setContentsMargins(0, 0, 0, 0);
    CbxObvod = new QCheckBox("Kreslit obvod", Panel);
    CbxObvod->setChecked(true);
    ColObvod = new TColButton(Panel);
    ColObvod->setToolTip("Barva obvodu");
    ColObvod->setFixedSize(22, 22);
    FillBtn = new TFillButton(Panel);
    FillBtn->setToolTip("Zvolte vzor výplně");
    FillBtn->setFixedSize(22, 22);
    row->addWidget(CbxObvod);
    row->addWidget(ColObvod);
    row->addWidget(FillBtn);
}

TFVlozShape::TFVlozShape() : TFVlozLine(0, 141) {
    setObjectName("FVlozShape");
    LabGeom->hide();
    CbxGeom->hide();
    const TShapePanel panel(this);
    CbxObvod = panel.CbxObvod;
    ColObvod = panel.ColObvod;
    FillBtn = panel.FillBtn;
    MainLayout->insertWidget(1, panel.Panel);
    ChBoxSm->setText("S");
    ChBoxAsm->setText("A");
    ChBoxDel->setText("L");
    BeepOnInvalidFix = false;
    LabCol->hide();
    oeColDim->hide();
    ColBtn->hide();

    connect(CbxObvod, &QCheckBox::toggled, this, [this](bool on) {
        SyncShape();
        if (FGDS)
            FGDS->LineParamChange(lc::NoOutline, int32_t{on ? 0 : 1});
    });
    ColObvod->OnChange = [this] {
        Shape.V.ColObvod = ColObvod->ColorIndex();
        if (FGDS)
            FGDS->LineParamChange(lc::Outline, int32_t{Shape.V.ColObvod});
    };
    FillBtn->OnChange = [this] {
        Shape.V.ColFill = FillBtn->ColorIndex();
        Shape.V.Vzor = FillBtn->FillIndex();
        if (FGDS)
            FGDS->LineParamChange(lc::Fill, int32_t{Shape.V.Vzor * 256 + Shape.V.ColFill});
    };
    OnEnter(*ColObvod, [this] { ShowStoreColours(); });
    OnEnter(*FillBtn, [this] { ShowStoreColours(); });
}

void TFVlozShape::SyncShape() {
    Shape.G = FGDS;
    Shape.V.JeCislo = CbxJeCislo->isChecked();
    Shape.V.Obvod = CbxObvod->isChecked();
}

void TFVlozShape::CmdEvent(TEventRec& e) {
    SyncShape();
    TFVlozLine::CmdEvent(e);
}

void ShapeFromSample(TVlozShapeTool::TVolby& V, QCheckBox& obvod, const TDleElemValues& v) {
    V.ColObvod = v.PenC;
    V.Obvod = v.Outline;
    V.ColFill = v.BruC;
    V.Vzor = v.FillIndex;
    const QSignalBlocker block(obvod);
    obvod.setChecked(v.Outline);
}

void TFVlozShape::FillFromSample(const TDleElemValues& v) {
    ShapeFromSample(Shape.V, *CbxObvod, v);
    PaintButtons();
    TFVlozLine::FillFromSample(v);
}

void TFVlozShape::PaintButtons() {
    PaintColour(*ColObvod, Shape.V.ColObvod);
    PaintFill(*FillBtn, Shape.V.ColFill, Shape.V.Vzor);
}

void TFVlozShape::FormShow() {
    ShowStoreColours();
    TFVlozLine::FormShow();
    PaintButtons();
    SyncShape();
}

} // namespace tarvo
