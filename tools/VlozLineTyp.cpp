/*
 * Puts one combo of the catalogue's features, narrowed to a kind and group set, in place of the
 * base window's geometry box and feature chooser. A pick in the combo, a refilled list and the
 * showing of the window all end in SetActIDF, which makes the feature active in the drawing and
 * brings combo, point rule and caption into line.
 */
#include "tools/VlozLineTyp.h"

#include "pointlists/qt/SkcEditQt.h" // TCisBodEdit
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "tools/DimInput.h" // LvlCaption
#include "tools/LyxFeat.h"
#include "workdrawing/DWorkGds.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QSignalBlocker>

namespace tarvo {

TFVlozLineTyp::TFVlozLineTyp(int32_t helpContext, uint16_t cmd, TFeaTyp kind, TSetByte groups)
    : TFVlozLine(helpContext, cmd), FKind(kind), FGroups(groups) {
    LabGeom->hide();
    CbxGeom->hide();
    PanelVyber->hide();
    CombTyp = new QComboBox(PanelDole);
    CombTyp->setObjectName("CombTyp");
    CombTyp->setToolTip("Typ linie");
    PanelDole->layout()->addWidget(CombTyp);
    connect(CombTyp, &QComboBox::activated, this, [this](int i) {
        SetActIDF(uint16_t(CombTyp->itemData(i).toUInt()));
        if (oeCisBod->isEnabled())
            oeCisBod->setFocus();
    });
}

void TFVlozLineTyp::SetGDS(TGdsPoly* Value) {
    // Binding the same drawing with the same repository again keeps the chosen feature; a refill
    // would jump back to the first item.
    if (Value && Value == FGDS && FObj == Value->Repos()) {
        TFVlozLine::SetGDS(Value);
        SetActIDF(FActIDF);
        return;
    }
    TFVlozLine::SetGDS(Value);
    FillCombTyp();
}

void TFVlozLineTyp::FillCombTyp() {
    const QSignalBlocker block(CombTyp);
    CombTyp->clear();
    // Without a catalogue the combo stays empty and FActIDF is left as it was.
    if (!FObj || !FObj->LFeaM)
        return;
    TFeatNameList names;
    FObj->LFeaM->ToStrList(FKind, FGroups, &names, true);
    for (const auto& [name, idf] : names)
        CombTyp->addItem(QString::fromStdString(name), uint(idf));
    if (CombTyp->count() > 0) {
        CombTyp->setCurrentIndex(0);
        SetActIDF(uint16_t(CombTyp->itemData(0).toUInt()));
    }
}

void TFVlozLineTyp::SetActIDF(uint16_t Value) {
    FActIDF = Value;
    TAbstractRepos* r = FObj;
    if (r && r->LFeaM && r->ActFeat && Value != 0) {
        if (r->aIDF() != Value)
            r->SetaIDF(Value);
        TFeatureRec f;
        if (r->LFeaM->GetFeat(Value, f)) {
            r->ActFeat->SetActFea(f);
            r->ActFeat->SetLPenS(uint8_t(f.dh.PenS));
            r->ActFeat->SetLPenW(f.dh.PenW);
            // findData gives -1 for a feature outside this kind and groups: it is still applied,
            // but the combo keeps its former item.
            const int i = CombTyp->findData(uint(Value));
            if (i >= 0) {
                const QSignalBlocker block(CombTyp);
                CombTyp->setCurrentIndex(i);
            }
            ApplyPointRule(f);
            FeatureApplied(f);
        }
    }
    PisCaption();
}

void TFVlozLineTyp::FeatureCaption() {
    if (FObj && FObj->ActFeat)
        LvlCaption(*this, *FObj, FObj->ActFeat->LPenS(), FObj->ActFeat->LPenW());
}

void TFVlozLineTyp::FormShow() {
    TFVlozLine::FormShow();
    PanelVyber->hide();
    // An empty combo has index -1, so no feature is applied then.
    if (CombTyp->currentIndex() >= 0)
        SetActIDF(uint16_t(CombTyp->currentData().toUInt()));
}

} // namespace tarvo
