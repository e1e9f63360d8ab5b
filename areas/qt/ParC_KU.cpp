/*
 * Lets the user replace one territory code of the drawing's centroids with another. SetGDS creates
 * the engine Prace for the drawing's store, Napln has it collect the codes, and Tabulka shows them
 * with their counts. Choosing a row sets the old code, and each change of the row, the new code or
 * the check box runs TestNovy, which alone enables the replace button. SetGDS must come before
 * ShowModal; without an engine the table stays empty and the button disabled.
 */
#include "areas/qt/ParC_KU.h"

#include "areas/ParC_KU.h"
#include "foundation/PrehledKU.h"
#include "foundation/qt/QtLoops.h" // ExecDialog
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace tarvo {

namespace {
const char* const ChybneKatuze = "chybné KATUZE ???";
}

TFParC_KU::TFParC_KU() : QDialog(nullptr, Qt::Tool) {
    setObjectName("FParC_KU");
    setWindowTitle(QString::fromUtf8("Záměna  KATUZE  parcelních čísel "));
    auto* lay = new QGridLayout(this);
    DrawGrid1 = new QTableWidget(0, 3, this);
    DrawGrid1->setObjectName("DrawGrid1");
    DrawGrid1->setHorizontalHeaderLabels({"", "KATUZE", QString::fromUtf8("POČET")});
    DrawGrid1->verticalHeader()->hide();
    DrawGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DrawGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DrawGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lay->addWidget(DrawGrid1, 0, 0, 1, 3);
    edOld = new QLineEdit(this);
    edOld->setObjectName("edOld");
    edOld->setReadOnly(true);
    edKU = new QLineEdit(this);
    edKU->setObjectName("edKU");
    edKU->setMaxLength(6);
    // The validator lets an empty box through as unfinished input, and textChanged comes for it
    // too, so TestNovy must still test the conversion.
    edKU->setValidator(new QIntValidator(0, 999999, edKU));
    edKU->setToolTip(QString::fromUtf8(ChybneKatuze));
    lay->addWidget(edOld, 1, 0);
    lay->addWidget(edKU, 1, 1);
    btnVyber = new QPushButton("Vyber", this);
    lay->addWidget(btnVyber, 1, 2);
    cbJenVybrane = new QCheckBox(QString::fromUtf8("Jen vybrané"), this);
    lay->addWidget(cbJenVybrane, 2, 0);
    btnZamenit = new QPushButton(QString::fromUtf8("Zaměnit"), this);
    btnZamenit->setEnabled(false);
    lay->addWidget(btnZamenit, 2, 1);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    lay->addWidget(Label1, 3, 0, 1, 3);
    connect(DrawGrid1, &QTableWidget::currentCellChanged, this, [this](int row) { RadekVybran(row); });
    connect(edKU, &QLineEdit::textChanged, this, [this] { TestNovy(); });
    connect(cbJenVybrane, &QCheckBox::toggled, this, [this] { TestNovy(); });
    connect(btnZamenit, &QPushButton::clicked, this, [this] { Zamenit(); });
    connect(btnVyber, &QPushButton::clicked, this, [this] { Vyber(); });
}

TFParC_KU::~TFParC_KU() = default;

void TFParC_KU::SetGDS(TGdsPoly* drawing) {
    Gds = drawing;
    // The engine works on one drawing's store, so the former one goes first. Without a drawing or
    // a store Prace stays null, which the other methods check.
    Prace.reset();
    if (Gds && Gds->Repos())
        Prace = std::make_unique<TParC_KU>(*Gds->Repos());
}

bool TFParC_KU::ShowModal() {
    // Filled at each opening, as the centroids and the selection may have changed since the last
    // one.
    Napln();
    return ExecDialog(*this) == QDialog::Accepted;
}

void TFParC_KU::Napln() {
    btnVyber->setVisible(PrehledKU().Connected());
    const bool vybrane = Prace && Prace->R.SelObjCount() > 0;
    cbJenVybrane->setEnabled(vybrane);
    // With objects selected the replacement is limited to them by default; the user can untick the
    // box to change all. Without a selection the box is cleared and disabled.
    cbJenVybrane->setChecked(vybrane);
    if (Prace)
        Prace->Testuj();
    Tabulka();
}

void TFParC_KU::Tabulka() {
    // Filling and setCurrentCell would raise currentCellChanged; blocked, it leaves the single
    // call of RadekVybran at the end.
    const QSignalBlocker block(DrawGrid1);
    const size_t n = Prace ? Prace->mmm.size() : 0;
    DrawGrid1->clearContents();
    DrawGrid1->setRowCount(int(n));
    // The table row equals the index in mmm, which RadekVybran passes on to Prace; the first
    // column only shows it counted from one, so index 0 reads 1.
    for (size_t i = 0; i < n; ++i) {
        const TKatuzePocet& k = Prace->mmm[i];
        const auto bunka = [&](int col, int64_t v) {
            DrawGrid1->setItem(int(i), col, new QTableWidgetItem(QString::number(v)));
        };
        bunka(0, int64_t(i) + 1);
        bunka(1, k.Kod);
        bunka(2, k.Pocet);
    }
    if (n > 0)
        DrawGrid1->setCurrentCell(0, 1);
    // Called by hand because the signals are blocked. For an empty table -1 clears the old code.
    RadekVybran(n > 0 ? 0 : -1);
}

void TFParC_KU::RadekVybran(int row) {
    if (!Prace)
        return;
    Prace->Vyber(row);
    // A negative aku means that no code is chosen.
    if (Prace->aku < 0) {
        edOld->clear();
        edOld->setToolTip({});
        Label1->clear();
    } else {
        edOld->setText(QString::number(Prace->aku));
        // The order matters: SetKATUZE looks the code up in the shared overview, and BlNazev below
        // then gives the name belonging to it. It is skipped while the overview is not connected.
        const bool znamy = PrehledKU().Connected() && PrehledKU().SetKATUZE(Prace->aku);
        edOld->setToolTip(znamy ? QString::fromStdString(PrehledKU().BlNazev()) : QString());
    }
    // The old code has changed, so the new one is judged again against it.
    TestNovy();
}

bool TFParC_KU::JenVybrane() const {
    // A disabled box does not count, even if it is ticked.
    return cbJenVybrane->isEnabled() && cbJenVybrane->isChecked();
}

void TFParC_KU::TestNovy() {
    bool ok = false;
    // An empty box gives ok false and so a disabled button; six digits at most, up to 999999, fit
    // the type.
    const int32_t novy = edKU->text().toInt(&ok);
    const bool povoleno = Prace && ok && Prace->Povoleno(novy, JenVybrane(), PrehledKU());
    btnZamenit->setEnabled(povoleno);
    edKU->setToolTip(povoleno ? QString::fromStdString(PrehledKU().BlNazev()) : QString::fromUtf8(ChybneKatuze));
}

void TFParC_KU::Zamenit() {
    bool ok = false;
    const int32_t novy = edKU->text().toInt(&ok);
    // The condition is checked again at the moment of the change, independently of the button's
    // state, because Zamenit is public and can be called without the button.
    if (!Prace || !ok || !Prace->Povoleno(novy, JenVybrane(), PrehledKU()))
        return;
    Prace->Zamen(novy, JenVybrane());
    // Testuj is not run here: the table shows mmm as Zamen left it, and the first row becomes the
    // chosen one again.
    Tabulka();
}

void TFParC_KU::Vyber() {
    const int32_t kod = PrehledKU().VyberKATUZE();
    // Without a positive code the typed one stays.
    if (kod > 0)
        edKU->setText(QString::number(kod));
    // Called directly, as textChanged does not come when the text stays the same.
    TestNovy();
}

} // namespace tarvo
