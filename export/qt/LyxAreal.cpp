#include "export/qt/LyxAreal.h"

#include "appearance/pickers/Jxbutt.h" // TFillButton
#include "export/drawing/LyxDxf.h" // TExpLyxDxf::JmenoVykresu
#include "export/qt/DgnOkno.h"      // SpustExport, VyberVystup
#include "foundation/qt/QtFilter.h"
#include "platform/Path.h" // FileExists
#include "shell/ShellDialogs.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

TFExpLyxAreal::TFExpLyxAreal(QWidget* parent) : QDialog(parent) {
    setObjectName("FExpLyxAreal");
    setWindowTitle("Export plochy");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const TVystupRadky vystup = VystupRadky(*this, *form, [this] { VyberVystup(); });
    stOld = vystup.stOld;
    FilenameEdit1 = vystup.Jmeno;
    layout->addLayout(form);
    LabScale = new QLabel(this);
    LabScale->setObjectName("LabScale");
    layout->addWidget(LabScale);

    const TExpArealVolby v;
    auto* volby = new QGridLayout;
    const auto box = [&](const char* name, const char* text, bool on, int row, int col) {
        auto* c = new QCheckBox(QString::fromUtf8(text), this);
        c->setObjectName(name);
        c->setChecked(on);
        volby->addWidget(c, row, col);
        return c;
    };
    CbxParcelyKN = box("CbxParcelyKN", "Parcely KN", v.ParcelyKN, 0, 0);
    CbxParcelyPK = box("CbxParcelyPK", "Parcely ostatní", v.ParcelyPK, 1, 0);
    CbxDalsi = box("CbxDalsi", "Další kresba", v.DalsiKresba, 2, 0);
    CbxBudovy = box("CbxBudovy", "Budovy", v.Budovy, 0, 1);
    CbxHraniceKU = box("CbxHraniceKU", "Hranice KU", v.HraniceKU, 1, 1);
    CbxBonity = box("CbxBonity", "Bonity", v.Bonity, 2, 1);
    BtnVypln = new TFillButton(this);
    BtnVypln->setObjectName("BtnVypln");
    BtnVypln->setToolTip(QString::fromUtf8("Výplň budov"));
    BtnVypln->setFixedSize(40, 22);
    auto* vypln = new QLabel(QString::fromUtf8("Výplň budov"), this);
    volby->addWidget(vypln, 3, 0);
    volby->addWidget(BtnVypln, 3, 1);
    layout->addLayout(volby);

    LstVysledek = new QListWidget(this);
    LstVysledek->setObjectName("LstVysledek");
    layout->addWidget(LstVysledek);
    const TExportTlacitka t = PridejTlacitkaExportu(*this, *layout, "BtnStart", [this] { BtnStartClick(); });
    BtnStart = t.Start;
    BtnKon = t.Kon;
}

TFExpLyxAreal::~TFExpLyxAreal() = default;

void TFExpLyxAreal::SetGds(TGdsPoly* drawing) {
    FGds = drawing;
    F = drawing ? std::make_unique<TExpLyxAreal>(*drawing) : nullptr;
    if (!drawing && isVisible())
        close();
}

void TFExpLyxAreal::Show() {
    if (!F)
        return;
    BtnKon->hide();
    stOld->setText(QString::fromStdString(FGds->SourceName()));
    if (const TAbstractRepos* r = FGds->Repos())
        BtnVypln->SetColPtr(&r->MapColor());
    const std::string navrh = F->NavrhJmena();
    FilenameEdit1->setText(QString::fromStdString(navrh));
    LabScale->setText(QString::fromStdString(F->Meritko()));
    show();
    raise();
    // A file of the proposed name is there: the user may pick another at once.
    if (platform::FileExists(navrh))
        VyberVystup();
}

void TFExpLyxAreal::VyberVystup() {
    if (!F)
        return;
    const TExpArealCil cil = F->Cil();
    TFileDialogSpec spec;
    spec.Title = cil.Titulek;
    spec.DefaultExt = cil.Pripona.substr(1);
    spec.Filter = QtFilter(cil.Filtr);
    ::tarvo::VyberVystup(*FilenameEdit1, spec, [this](const std::string& n) { return F->JmenoPovoleno(n); },
                         TExpLyxDxf::JmenoVykresu);
}

void TFExpLyxAreal::BtnStartClick() {
    if (!F || !BtnStart->isEnabled())
        return;
    const std::string vystup = FilenameEdit1->text().toStdString();
    TExpArealVolby v;
    v.ParcelyKN = CbxParcelyKN->isChecked();
    v.ParcelyPK = CbxParcelyPK->isChecked();
    v.DalsiKresba = CbxDalsi->isChecked();
    v.Budovy = CbxBudovy->isChecked();
    v.HraniceKU = CbxHraniceKU->isChecked();
    v.Bonity = CbxBonity->isChecked();
    v.VyplnBarva = BtnVypln->ColorIndex();
    v.VyplnVzor = BtnVypln->FillIndex();
    SpustExport(*this, *BtnStart, *BtnKon, *LstVysledek, vystup,
                [&](std::vector<std::string>& radky) { F->Export(vystup, v, radky); }, false);
}

} // namespace tarvo
