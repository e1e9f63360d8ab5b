#include "export/qt/LyxAtlas.h"

#include "platform/Exception.h"
#include "platform/Format.h"
#include "shell/ShellDialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QToolButton* Tlacitko(QWidget* parent, QHBoxLayout& row, const char* name, const char* text,
                      const char* hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QString::fromUtf8(text));
    b->setToolTip(QString::fromUtf8(hint));
    row.addWidget(b);
    return b;
}

} // namespace

TFQydAtlDMT::TFQydAtlDMT(QWidget* parent) : QDialog(parent) {
    setObjectName("FQydAtlDMT");
    setWindowTitle("QYD -> Atlas");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName("Notebook1");
    Notebook1->addWidget(StranaStart());
    Notebook1->addWidget(StranaKontr());
    Notebook1->addWidget(StranaExport());
    layout->addWidget(Notebook1);
    auto* tlacitka = new QHBoxLayout;
    BtnNext = new QPushButton(this);
    BtnNext->setObjectName("BtnNext");
    BtnNext->setAutoDefault(false);
    tlacitka->addStretch();
    tlacitka->addWidget(BtnNext);
    layout->addLayout(tlacitka);
    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNextClick(); });
    Stranka(0);
}

QWidget* TFQydAtlDMT::StranaStart() {
    auto* page = new QWidget(this);
    page->setObjectName("Start");
    auto* form = new QFormLayout(page);
    for (int32_t t = 0; t < atPocet; ++t) {
        QLineEdit*& e = edTridy[size_t(t)];
        e = new QLineEdit(Q(F.Texty[size_t(t)]), page);
        e->setObjectName(QString("ed%1").arg(QChar("PLROU"[t])));
        auto* label = new QLabel(QString::fromUtf8(AtlasTridy[size_t(t)].Popis), page);
        label->setBuddy(e);
        form->addRow(label, e);
    }
    return page;
}

QWidget* TFQydAtlDMT::StranaKontr() {
    auto* page = new QWidget(this);
    page->setObjectName("Kontr");
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    for (int32_t t = 0; t < atPocet; ++t) {
        QLabel*& n = stPocty[size_t(t)];
        n = new QLabel("0", page);
        n->setObjectName(QString("st%1").arg(QChar("PLROU"[t])));
        form->addRow(QString::fromUtf8(AtlasTridy[size_t(t)].Popis).remove('&'), n);
    }
    auto* celkem = new QHBoxLayout;
    StErr = new QLabel("0", page);
    StErr->setObjectName("StErr");
    celkem->addWidget(new QLabel("Celkem nalezeno", page));
    celkem->addWidget(StErr);
    celkem->addWidget(new QLabel(QString::fromUtf8("chyb.  "), page));
    celkem->addStretch();
    form->addRow(celkem);
    ComboBox1 = new QComboBox(page);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems(
        {QString::fromUtf8("Linie s body bez výšek"), QString::fromUtf8("Neuzavřené ostrovy")});
    auto* druh = new QLabel(QString::fromUtf8("&Druh chyby"), page);
    druh->setBuddy(ComboBox1);
    form->addRow(druh, ComboBox1);
    layout->addLayout(form);
    PanelNav = new QWidget(page);
    PanelNav->setObjectName("PanelNav");
    auto* row = new QHBoxLayout(PanelNav);
    spbFirst = Tlacitko(PanelNav, *row, "spbFirst", "|<", "První chyba");
    spbPrior = Tlacitko(PanelNav, *row, "spbPrior", "<", "Předchozí chyba");
    edAerrInd = new QSpinBox(PanelNav);
    edAerrInd->setObjectName("edAerrInd");
    edAerrInd->setKeyboardTracking(false); // a typed number counts once it is complete
    row->addWidget(edAerrInd);
    AttButton1 = new QPushButton(QString::fromUtf8("Přejdi"), PanelNav);
    AttButton1->setObjectName("AttButton1");
    AttButton1->setAutoDefault(false);
    row->addWidget(AttButton1);
    spbNext = Tlacitko(PanelNav, *row, "spbNext", ">", "Další chyba");
    spbLast = Tlacitko(PanelNav, *row, "spbLast", ">|", "Poslední chyba");
    stPozErr = new QLabel(PanelNav);
    stPozErr->setObjectName("stPozErr");
    row->addWidget(stPozErr);
    layout->addWidget(PanelNav);
    layout->addStretch();
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Click(); });
    const auto krok = [this](void (TQydAtlDMT::*k)()) {
        return [this, k] {
            (F.*k)();
            ObnovNavigaci();
        };
    };
    connect(spbFirst, &QToolButton::clicked, this, krok(&TQydAtlDMT::Prvni));
    connect(spbPrior, &QToolButton::clicked, this, krok(&TQydAtlDMT::Predchozi));
    connect(spbNext, &QToolButton::clicked, this, krok(&TQydAtlDMT::Dalsi));
    connect(spbLast, &QToolButton::clicked, this, krok(&TQydAtlDMT::Posledni));
    const auto naCislo = [this] {
        F.NaCislo(edAerrInd->value());
        ObnovNavigaci();
    };
    connect(AttButton1, &QPushButton::clicked, this, naCislo);
    // A number set (its arrows, or typed and confirmed) shows its fault; Enter presses AttButton1.
    const auto jinaChyba = [this] { return edAerrInd->value() != F.Pozice() + 1; };
    connect(edAerrInd, &QSpinBox::valueChanged, this, [this, naCislo, jinaChyba] {
        if (!FObnova && jinaChyba())
            naCislo();
    });
    connect(edAerrInd, &QSpinBox::editingFinished, this, [this, jinaChyba] {
        if (!FObnova && jinaChyba())
            AttButton1->click();
    });
    return page;
}

QWidget* TFQydAtlDMT::StranaExport() {
    auto* page = new QWidget(this);
    page->setObjectName("Export");
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    FilenameEdit1 = new QLineEdit(page);
    FilenameEdit1->setObjectName("FilenameEdit1");
    BtnSoubor = new QToolButton(page);
    BtnSoubor->setObjectName("BtnSoubor");
    BtnSoubor->setText("...");
    row->addWidget(FilenameEdit1);
    row->addWidget(BtnSoubor);
    layout->addLayout(row);
    Button1 = new QPushButton("Start exportu ", page);
    Button1->setObjectName("Button1");
    Button1->setAutoDefault(false); // Enter in a field never starts the export
    layout->addWidget(Button1);
    layout->addStretch();
    connect(BtnSoubor, &QToolButton::clicked, this, [this] { VyberSoubor(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    return page;
}

// Another drawing starts again on the first page: the check's results were of the one before.
void TFQydAtlDMT::SetGds(TGdsPoly* drawing) {
    if (!F.SetGds(drawing))
        return;
    FilenameEdit1->setText(Q(F.JmenoPsp));
    for (QLabel* n : stPocty)
        n->setText("0");
    StErr->setText("0");
    ObnovNavigaci();
    Stranka(0);
}

void TFQydAtlDMT::Show() {
    try {
        F.FormShow();
    } catch (const platform::Exception& e) {
        ShellDialogs().ShowMessage(e.what());
        close();
        return;
    }
    show();
    raise();
}

void TFQydAtlDMT::Stranka(int32_t i) {
    Notebook1->setCurrentIndex(i);
    BtnNext->setText(i == 0 ? "Kontrola" : "Export");
    BtnNext->setVisible(i < 2);
}

void TFQydAtlDMT::BtnNextClick() {
    if (JeNext)
        return;
    const QScopedValueRollback<bool> konec(JeNext, true);
    const int32_t i = Notebook1->currentIndex();
    if (i == 0) {
        for (int32_t t = 0; t < atPocet; ++t)
            F.Texty[size_t(t)] = edTridy[size_t(t)]->text().toStdString();
        bool ok = false;
        try {
            ok = F.CtiTridy();
        } catch (const platform::Exception& e) {
            F.Chyba = e.what();
        }
        if (!ok) {
            if (!F.Chyba.empty())
                ShellDialogs().ShowMessage(F.Chyba);
            return;
        }
        F.KontrolaLinii();
        for (int32_t t = 0; t < atPocet; ++t)
            stPocty[size_t(t)]->setText(QString::number(F.Pocty[size_t(t)]));
        StErr->setText(QString::number(F.VysErr.size() + F.UzaErr.size()));
        ComboBox1->setCurrentIndex(0);
        ObnovNavigaci();
        Stranka(1);
    } else if (i == 1) {
        Stranka(2);
    }
}

void TFQydAtlDMT::ComboBox1Click() {
    stPozErr->clear();
    F.VyberDruhChyby(ComboBox1->currentIndex());
    ObnovNavigaci();
}

void TFQydAtlDMT::ObnovNavigaci() {
    const TChybyNavigace n = F.Navigace();
    PanelNav->setEnabled(F.PocetChyb() > 0);
    spbFirst->setEnabled(n.Prvni);
    spbPrior->setEnabled(n.Predchozi);
    spbNext->setEnabled(n.Dalsi);
    spbLast->setEnabled(n.Posledni);
    edAerrInd->setEnabled(n.Cislo);
    AttButton1->setEnabled(n.Cislo);
    FObnova = true;
    edAerrInd->setRange(n.Min, n.Max);
    edAerrInd->setValue(F.Pozice() + 1);
    FObnova = false;
    stPozErr->setText(Q(F.TextPozice()));
}

void TFQydAtlDMT::VyberSoubor() {
    TFileDialogSpec spec;
    spec.Title = "Povinné spojnice ATLAS";
    spec.DefaultExt = "PSP";
    spec.Filter = "*.PSP (*.PSP)";
    spec.FileName = FilenameEdit1->text().toStdString();
    if (const std::optional<std::string> name = ShellDialogs().SaveFileName(spec))
        FilenameEdit1->setText(Q(*name));
}

void TFQydAtlDMT::Button1Click() {
    if (Notebook1->currentIndex() != 2)
        return; // the export follows the check of the classes
    try {
        F.ExportAtlas(F.CilPsp(FilenameEdit1->text().toStdString()));
    } catch (const platform::Exception& e) {
        ShellDialogs().ShowMessage(e.what());
        return;
    }
    close();
}

} // namespace tarvo
