/*
 * Turns the events of the parallel line window into edits of the line under input. The window
 * copies its controls into the tool's options before an event goes on, and the tool then acts by
 * the command's state: in state 0 a valid click starts a line, in state 1 it appends a vertex.
 * Storing and discarding both end in Line_Dokonci, called with true or false. The offset is kept
 * in the options and reaches the line when it starts and whenever the field is edited.
 */
#include "tools/ParLine.h"

#include "platform/Format.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace tarvo {

namespace {

constexpr int ParallelGroup = 18; // the catalogue's group of the lines that carry an offset

TSetByte ParallelGroups() {
    TSetByte s;
    s.set(ParallelGroup);
    return s;
}

} // namespace

void TParLineTool::ParLine(TEventRec& e) noexcept {
    RunToolEvent([&] {
        if (G && G->Repos())
            Run(e);
    });
}

void TParLineTool::Run(TEventRec& e) {
    TMainPom& pom = MainPom();
    const TElemObj* ed = G->Repos()->EdObj.get();
    const int32_t n = ed ? ed->nVertex() : 0;
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        if (pom.aC.Stat == 1)
            G->LineParamChange(lc::MoveEnd, e.evP_id);
        break;
    case GDM_MOUSEDOWN:
        if (!LeftPress(e))
            break;
        // A click is refused with a beep when it yields no vertex, or when the point carries
        // bsPole while NeTestLineHranice is off.
        if (G->TestNewVert(&e, G->VertN, G).empty() || (!V.NeTestLineHranice && (G->VertN.StatQ & bsPole))) {
            platform::Beep();
        } else if (pom.aC.Stat == 0) {
            Start();
        } else if (pom.aC.Stat == 1) {
            // An Append that answers 2 has ended the line, so it is stored at once; otherwise
            // input goes on from the new vertex.
            if (G->LineParamChange(lc::Append, G->VertN) == 2)
                Store();
            else
                G->NewPolyStat(2, G->VertN.XY);
        }
        break;
    case GDM_KEYDOWN:
        if (IsLineStyleKey(e.Key) && SetActLs)
            SetActLs(e.Key - '0');
        break;
    case GDM_UNDOVERT:
        // Below three vertices the whole line is dropped. The case of no element also lands here,
        // since n is then 0, so ed is not null in the other branch.
        if (n < 3) {
            G->Line_Dokonci(false);
        } else {
            G->LineParamChange(lc::Delete, n - 1);
            G->NewPolyStat(4, ed->GetXY(ed->nVertex() - 1));
        }
        break;
    case GDM_CLOSEPOLY:
        G->LineParamChange(lc::Close, {});
        Store();
        break;
    case GDM_FINISH:
        G->Line_Dokonci(false);
        G->NewPolyStat(5, e.evP);
        break;
    case GDM_FEATCHANGE:
        // Once the feature is taken, the line drawn so far is stored and the next one begins at
        // the same vertex record.
        if (TakeFeature(*G)) {
            Store();
            Start();
        }
        break;
    case GDM_ACCEPT:
        Store();
        break;
    default:
        break;
    }
}

// A line at the vertex record's point in the active feature, with the window's offset.
void TParLineTool::Start() {
    if (G->StartVlozLine(1, !V.JeCislo))
        ApplyOdsazeni();
}

void TParLineTool::ApplyOdsazeni() {
    if (G && G->Repos() && G->Repos()->EdObj)
        G->LineParamChange(lc::Offset, V.Odsazeni);
}

void TParLineTool::Store() {
    TAbstractRepos& r = *G->Repos();
    if (r.EdObj)
        r.EdObj->SetBezCisel(!V.JeCislo);
    G->Line_Dokonci(true);
}

void TParLineTool::PridejBod() noexcept {
    try {
        if (G && G->Repos() && MainPom().aC.Stat == 0)
            Start();
    } catch (...) {
        platform::Beep();
    }
}

TFParLine::TFParLine() : TFVlozLineTyp(718, 126, Fea_Line, ParallelGroups()) {
    setObjectName("FParLine");
    setWindowTitle("Paralelní linie");
    HasDigitPanel = false;
    spCisNovBod->hide();
    auto* lab = new QLabel("Odstup", PanelHorni);
    oePar = new QLineEdit("0.50", PanelHorni);
    oePar->setMaxLength(5);
    lab->setBuddy(oePar);
    TopGrid->addWidget(lab, 1, 0);
    TopGrid->addWidget(oePar, 1, 1);
    Par.SetActLs = Tool.SetActLs;
    // textEdited comes from typing and not from setText, so replacing the comma does not run this
    // handler again.
    connect(oePar, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.contains(','))
            oePar->setText(QString(t).replace(',', '.'));
        SyncPar();
        Par.ApplyOdsazeni();
    });
}

void TFParLine::SyncPar() {
    Par.G = FGDS;
    Par.V.JeCislo = CbxJeCislo->isChecked();
    Par.V.NeTestLineHranice = NeTestLineHranice;
    bool ok = false;
    const double d = oePar->text().trimmed().toDouble(&ok);
    // Text that is no number, such as a lone "-", leaves the last readable offset in force.
    if (ok)
        Par.V.Odsazeni = d;
}

void TFParLine::CmdEvent(TEventRec& e) {
    SyncPar();
    TFVlozLineTyp::CmdEvent(e);
}

void TFParLine::FillFromSample(const TDleElemValues& v) {
    // The field shows two decimals and SyncPar reads it back, so a sample's 0.456 becomes 0.46 in
    // the options too.
    oePar->setText(QString::number(v.Odsaz, 'f', 2));
    SyncPar();
    TFVlozLineTyp::FillFromSample(v);
}

void TFParLine::PisCaption() {
    TFVlozLine::PisCaption();
    FeatureCaption();
}

} // namespace tarvo
