#include "tools/VlozOmerD.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "platform/IniFile.h"
#include "store/DWorkObj_Repos.h"
#include "tools/DimHdr.h"
#include "tools/ToolWidgets.h"
#include "workdrawing/DWorkGds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace tarvo {

namespace {

constexpr const char* OmerDStorage = "Koty00D";

} // namespace

TFVlozOmerD::TFVlozOmerD() {
    setObjectName("FVlozOmerD");
    setWindowTitle("Kontrolní oměrné - na vybrané linie");
    setModal(true);
    OmHdr = CheckMeasureHdr(0);
    auto* g = new QGridLayout(this);
    CbxPevne = new QCheckBox("Pevné odsazení", this);
    CbxTransp = new QCheckBox("Neprůhledně", this);
    CbxJenXY = new QCheckBox("Do protokolu jen ze souřadnic", this);
    CbxZavorky = new QCheckBox("Závorky", this);
    CbxZavorky->setChecked(true);
    edOds = new TNumEdit(this, 6, 2);
    edOds->SetValue(0.5);
    RbNad = new QRadioButton("nad čarou", this);
    RbPod = new QRadioButton("pod čarou", this);
    RbNad->setChecked(true);
    CombTyp = new QComboBox(this);
    BtnVytvor = new QPushButton("Vytvoř oměrné", this);
    g->addWidget(CbxPevne, 0, 0, 1, 2);
    g->addWidget(CbxTransp, 1, 0, 1, 2);
    g->addWidget(CbxJenXY, 2, 0, 1, 2);
    g->addWidget(CbxZavorky, 3, 0, 1, 2);
    g->addWidget(new QLabel("Odsazení", this), 4, 0);
    g->addWidget(edOds, 4, 1);
    g->addWidget(RbNad, 5, 0);
    g->addWidget(RbPod, 5, 1);
    g->addWidget(new QLabel("Typ oměrných", this), 6, 0);
    g->addWidget(CombTyp, 6, 1);
    g->addWidget(BtnVytvor, 7, 0, 1, 2);
    connect(BtnVytvor, &QPushButton::clicked, this, [this] { VytvorClick(); });
    connect(CombTyp, &QComboBox::activated, this, [this](int i) {
        if (FGDS && FGDS->Repos())
            DimHdrFeature(*FGDS->Repos(), uint16_t(CombTyp->itemData(i).toUInt()), OmHdr);
    });
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, OmerDStorage, {fpLocation});
    }
}

TFVlozOmerD::~TFVlozOmerD() {
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, OmerDStorage);
        f.UpdateFile();
    }
}

void TFVlozOmerD::done(int r) {
    // The store's lettering comes back before the drawing makes anything.
    if (FGDS && FGDS->Repos())
        FGDS->Repos()->DefLyxParMX.aTxtPar = OldTxPar;
    QDialog::done(r);
}

void TFVlozOmerD::SetGDS(TGdsPoly* g) {
    FGDS = g;
    TAbstractRepos* r = g ? g->Repos() : nullptr;
    if (!r)
        return;
    OldTxPar = r->DefLyxParMX.aTxtPar;
    if (r->JeFeat && FillDimFeatures(*r, *CombTyp)) {
        const uint16_t idf = uint16_t(CombTyp->itemData(0).toUInt());
        MakeFeatureCurrent(*r, idf);
        DimHdrFeature(*r, idf, OmHdr);
    }
}

TDimElemHdr TFVlozOmerD::Hdr() const {
    TDimElemHdr h = OmHdr;
    h.kflag = uint16_t(CbxPevne->isChecked() ? h.kflag & ~dk::FreeOffset : h.kflag | dk::FreeOffset);
    if (CbxTransp->isChecked())
        h.kflag |= dk::Opaque;
    if (CbxJenXY->isChecked())
        h.kflagEx |= 1;
    h.Zn = {};
    if (CbxZavorky->isChecked()) {
        h.Zn.Pre[0] = '(';
        h.Zn.Pri[0] = ')';
    }
    const std::optional<double> ods = edOds->Value(-1000, 1000);
    h.TxOdsKc = ods ? uint16_t(PaperUnits(std::fabs(*ods))) : uint16_t(25);
    h.kflag = uint16_t((h.kflag & ~dk::Sides) | (RbPod->isChecked() ? dk::NegSide : dk::PosSide));
    return h;
}

void TFVlozOmerD::VytvorClick() {
    const TDimElemHdr h = Hdr();
    const int32_t idf = CombTyp->currentIndex() >= 0 ? int32_t(CombTyp->currentData().toUInt()) : 0;
    hide();
    accept();
    // A drawing closed while the dialog was up is left as it was.
    if (FGDS && !FGDS->Leaving())
        FGDS->NaVybraneVlozOmer(idf, h);
}

void VlozitOmerky(TGdsPoly& g) {
    TFVlozOmerD d;
    d.SetGDS(&g);
    ExecDialog(d);
}

} // namespace tarvo
