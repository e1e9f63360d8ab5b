#include "appearance/qt/LyxZaokr.h"

#include "foundation/qt/QtLoops.h" // ExecDialog
#include "shell/ShellDialogs.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

QString UnitText(TRoundType u) {
    std::string s;
    RoundTypeName(u, s);
    return QString::fromStdString(s);
}

} // namespace

TFZmenZaokr::TFZmenZaokr() {
    setObjectName("FZmenZaokr");
    setWindowTitle(QString::fromUtf8("Změna zaokrouhlování"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    LabVykres = new QLabel(this);
    LabZaokr = new QLabel(this);
    CbNa = new QComboBox(this);
    EdVystup = new QLineEdit(this);
    EdVystup->setReadOnly(true); // the name comes from the save dialog only
    BtnVystup = new QPushButton("...", this);
    auto* vystup = new QHBoxLayout;
    vystup->addWidget(EdVystup, 1);
    vystup->addWidget(BtnVystup);
    form->addRow(QString::fromUtf8("Výkres"), LabVykres);
    form->addRow(QString::fromUtf8("Zaokrouhlení na:"), LabZaokr);
    form->addRow(QString::fromUtf8("změnit na"), CbNa);
    form->addRow(QString::fromUtf8("&Uložit jako: "), vystup);
    layout->addLayout(form);
    Zpravy = new QListWidget(this);
    layout->addWidget(Zpravy);
    BtnStart = new QPushButton("Start", this);
    BtnStart->setEnabled(false); // writing the copy is not available yet
    layout->addWidget(BtnStart, 0, Qt::AlignRight);
    connect(BtnVystup, &QPushButton::clicked, this, [this] { VyberVystup(); });
}

void TFZmenZaokr::SetGDS(TGdsPoly* drawing) {
    FGds = drawing;
    const TAbstractRepos* r = drawing ? drawing->Repos() : nullptr;
    Ext = ZaokrExtensions(r ? r->RepXY_2() : ss_qyd);
}

std::string TFZmenZaokr::VykresFile() const {
    const TAbstractRepos* r = FGds ? FGds->Repos() : nullptr;
    return r ? r->GetFileName() : std::string();
}

void TFZmenZaokr::Priprav() {
    const TAbstractRepos* r = FGds ? FGds->Repos() : nullptr;
    if (!r)
        return;
    Lim0 = FGds->GetExtents();
    const std::string file = VykresFile();
    LabVykres->setText(QString::fromStdString(file));
    EdVystup->setText(QString::fromStdString(ZaokrVystup(file, r->RepXY_2())));
    const TRoundType current = r->RoundType();
    LabZaokr->setText(UnitText(current));
    const std::vector<TRoundType> offered = ZaokrNabidka(current, Lim0);
    CbNa->clear();
    for (TRoundType u : offered)
        CbNa->addItem(UnitText(u), int(u));
    CbNa->setCurrentIndex(CbNa->findData(int(ZaokrPredvolba(current, offered))));
}

bool TFZmenZaokr::ShowModal() {
    if (!FGds || !FGds->Repos())
        return false;
    Priprav();
    return ExecDialog(*this) == QDialog::Accepted;
}

TRoundType TFZmenZaokr::Zvoleno() const {
    return CbNa->currentIndex() < 0 ? rt_none : TRoundType(CbNa->currentData().toInt());
}

void TFZmenZaokr::VyberVystup() {
    TFileDialogSpec spec;
    spec.Title = "Výstupní soubor";
    spec.Filter = "QYD (*.qyd)";
    spec.DefaultExt = "qyd";
    spec.FileName = EdVystup->text().toStdString();
    const std::optional<std::string> name = ShellDialogs().SaveFileName(spec);
    if (name && ZaokrVystupPovolen(VykresFile(), *name))
        EdVystup->setText(QString::fromStdString(*name));
}

} // namespace tarvo
