/*
 * Searches for an address or a parcel through a web query and turns the answer into a list of
 * places and an S-JTSK point. Hledej queues the request, Odpoved fills slXY and the combo from the
 * answer, and ComboBox1Change looks the chosen name up again to set XYD and Edit4. Viditelnost
 * derives from the contents of the combo and the edit which controls are shown. The dialog runs
 * modeless through Show or modal through Execute, which takes a reference point and returns the
 * found one.
 */
#include "dblayers/qt/FHledAdr.h"

#include "dblayers/KnWeb.h"
#include "foundation/qt/QtLoops.h" // ExecDialog
#include "platform/Exception.h"
#include "shell/ShellContext.h" // ShellWindows
#include "shell/ShellDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo {

namespace {
constexpr const char* HintAdresa =
    "Zadejte ulici, číslo, město. Zadání ukončíte klávesou Enter nebo tlačítkem \"Hledej\".";
constexpr const char* HintParcela =
    "Zadejte název kú a parcelní číslo. Zadání ukončíte klávesou Enter nebo tlačítkem \"Hledej\".";
} // namespace

TFHledAdr::TFHledAdr() : QDialog(nullptr) {
    setObjectName("FHledAdr");
    setWindowTitle("Vyhledání adresy nebo parcely v RÚIAN");
    rbAdresa = new QRadioButton("adresa", this);
    rbParcela = new QRadioButton("parcela", this);
    rbAdresa->setChecked(true);
    Edit2 = new QLineEdit("Školní 4", this);
    Edit2->setToolTip(HintAdresa);
    Button3 = new QPushButton("Hledej", this);
    Button3->setToolTip("Spustí se požadavek na vyhledání adresního bodu");
    // Enter in Edit2 already starts the search through returnPressed; an auto-default button could
    // be clicked by the same key and start it twice.
    Button3->setAutoDefault(false);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setToolTip("Z uvedeného seznamu vyberte tu adresu, která odpovídá vašemu adresnímu místu.");
    Label1 = new QLabel(this);
    Label2 = new QLabel("Více výsledků: řazeno podle vzdálenosti od středu pohledu", this);
    Label4 = new QLabel("JTSK souřadnice", this);
    Edit4 = new QLineEdit(this);
    Edit4->setToolTip("JTSK souřadnice v pořadí Y,X (v metrech na mm)");
    Button6 = new QPushButton("JTSK do schránky", this);
    Button6->setAutoDefault(false);
    Button7 = new QPushButton("Najeď v mapě", this);
    Button7->setToolTip("Vyhledaný adresní bod se zobrazí ve středu okna");
    Button7->setAutoDefault(false);
    Panel1 = new QLabel(this);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);

    auto* druh = new QHBoxLayout;
    druh->addWidget(rbAdresa);
    druh->addWidget(rbParcela);
    druh->addStretch(1);
    auto* hledej = new QHBoxLayout;
    hledej->addWidget(Edit2, 1);
    hledej->addWidget(Button3);
    auto* jtsk = new QHBoxLayout;
    jtsk->addWidget(Label4);
    jtsk->addWidget(Edit4, 1);
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addWidget(Button6);
    tlacitka->addWidget(Button7);
    auto* l = new QVBoxLayout(this);
    l->addLayout(druh);
    l->addLayout(hledej);
    l->addWidget(Label1);
    l->addWidget(Label2);
    l->addWidget(ComboBox1);
    l->addLayout(jtsk);
    l->addLayout(tlacitka);
    l->addStretch(1);
    l->addWidget(Panel1);
    resize(460, 260);

    // One connection serves both buttons: they exclude each other, so choosing either one toggles
    // rbAdresa.
    connect(rbAdresa, &QRadioButton::toggled, this, [this](bool on) {
        Edit2->setToolTip(on ? HintAdresa : HintParcela);
        Napoveda();
    });
    connect(Edit2, &QLineEdit::returnPressed, this, [this] { Hledej(); });
    // textEdited reports typing by the user and not a setText from code.
    connect(Edit2, &QLineEdit::textEdited, this, [this] { Edit2Change(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Hledej(); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    // activated comes from a choice by the user, not from filling the list, so after an answer
    // this timer takes over the first result.
    connect(Timer1, &QTimer::timeout, this, [this] { ComboBox1Change(); });
    connect(Button6, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(Edit4->text()); });
    connect(Button7, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->setText(Edit4->text());
        accept();
    });
    // With this as context the connection ends with the dialog, although qApp lives on.
    connect(qApp, &QApplication::focusChanged, this, [this] { Napoveda(); });
    Viditelnost();
}

// The answer callback holds this pointer, so a waiting request must not outlive the window.
TFHledAdr::~TFHledAdr() {
    platform::HttpQueue().Cancel(FDotaz);
}

void TFHledAdr::Show() {
    show();
    raise();
    Edit2->setFocus();
}

// found is written only after the dialog was accepted; a cancelled one leaves it as it was. XYD
// then holds the point ComboBox1Change took last.
bool TFHledAdr::Execute(const TDPoint& reference, TDPoint& found) {
    RefX = reference.X;
    RefY = reference.Y;
    Edit2->setFocus();
    if (ExecDialog(*this) != QDialog::Accepted)
        return false;
    found = XYD;
    return true;
}

bool TFHledAdr::Hleda() const {
    return FDotaz != 0 && platform::HttpQueue().Pending(FDotaz);
}

// The status line shows the hint of the focused control (while no search is under way).
void TFHledAdr::Napoveda() {
    // Keeps the message about the running search from being overwritten when the focus moves.
    if (Hleda())
        return;
    const QWidget* w = focusWidget();
    if (w && isAncestorOf(w))
        Panel1->setText(w->toolTip());
}

void TFHledAdr::Hledej() {
    ComboBox1->clear();
    // Cleared together with the combo, whose texts are the keys into slXY.
    slXY.Clear();
    // Lets the next typing in Edit2 clear the new results again.
    FEdit2Tag = 0;
    Panel1->setText("Spuštěn požadavek na hledání adresního bodu");
    // Drops an earlier request, so its late answer cannot mix with the new list.
    platform::HttpQueue().Cancel(FDotaz);
    const std::string url =
        HledAdrUrl(KnWebUrl(knweb::Geokodovani), rbParcela->isChecked(), Edit2->text().toStdString());
    FDotaz = platform::HttpQueue().Get(url, HledAdrOptions(), [this](platform::THttpAnswer& a) {
        // Reset before Odpoved, so that Hleda() no longer reports a search while the answer is
        // handled.
        FDotaz = 0;
        Odpoved(a);
    });
}

void TFHledAdr::Odpoved(const platform::THttpAnswer& a) {
    try {
        // An HTTP error is reported as status and reason, for instance "404 Not Found"; other
        // failures give the queue's own error text.
        if (!a.Ok)
            throw platform::Exception(a.Status >= 400 ? std::to_string(a.Status) + " " + a.Reason : a.Error);
        const TDPoint ref{RefX, RefY};
        for (const THledAdrNalez& n : CtiNalezy(a.Body))
            slXY.Pridej(n, ref);
        // Without "</pre>" nothing is read and the count keeps its text.
        if (a.Body.find("</pre>") != std::string::npos)
            Label1->setText(QString::fromStdString(HledAdrPocet(slXY.Jmena().size())));
    } catch (const platform::Exception& e) {
        // Hits read before the failure are thrown away; the combo is still empty from Hledej. The
        // controls are brought up to date before the error message is shown.
        slXY.Clear();
        Panel1->setText("Dokončen požadavek na hledání adresního bodu");
        Viditelnost();
        ShellDialogs().ShowError(e.what());
        return;
    }
    for (const std::string& name : slXY.Jmena())
        ComboBox1->addItem(QString::fromStdString(name));
    if (ComboBox1->count() > 0) {
        if (ComboBox1->currentIndex() < 0)
            ComboBox1->setCurrentIndex(0);
        Timer1->start();
    }
    Panel1->setText("Dokončen požadavek na hledání adresního bodu");
    Viditelnost();
}

void TFHledAdr::ComboBox1Change() {
    // The list may have been emptied during the timer's 100 ms, by typing or a new search; the
    // index is then -1 and nothing is taken over.
    if (ComboBox1->currentIndex() < 0)
        return;
    const TDPoint* p = slXY.Bod(ComboBox1->currentText().toStdString());
    if (!p)
        return;
    XYD = *p;
    Edit4->setText(QString::fromStdString(HledAdrJtsk(XYD)));
    Viditelnost();
    // Comes after Viditelnost, which gives the focus to Edit4 when that appears; the button is to
    // have it in the end.
    if (Button7->isVisibleTo(this))
        Button7->setFocus();
}

void TFHledAdr::Edit2Change() {
    // The first edit after a search clears the old results and sets the tag; further typing skips
    // this until Hledej resets it to 0.
    if (FEdit2Tag != 0)
        return;
    Label1->clear();
    ComboBox1->clear();
    Edit4->clear();
    Viditelnost();
    FEdit2Tag = 1;
}

void TFHledAdr::Viditelnost() {
    const bool list = ComboBox1->count() > 0;
    const bool jtsk = !Edit4->text().isEmpty();
    // A control that newly appears gets the focus, one already shown does not take it again.
    // isVisibleTo also answers correctly while the dialog itself is still hidden.
    if (list && !ComboBox1->isVisibleTo(this)) {
        ComboBox1->setVisible(true);
        ComboBox1->setFocus();
    }
    ComboBox1->setVisible(list);
    // A single hit needs no note about the order of several.
    Label2->setVisible(list && ComboBox1->count() > 1);
    if (jtsk && !Edit4->isVisibleTo(this)) {
        Edit4->setVisible(true);
        Edit4->setFocus();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Edit4, Label4, Button6, Button7})
        w->setVisible(jtsk);
}

void BindHledAdr() {
    ShellWindows().Register(TWinClass::TFHledAdr, [] { return std::make_unique<TFHledAdr>(); });
}

// Needs BindHledAdr to have run first, since the factory for this window is registered there.
void BindHledAdrWindow() {
    ShellWindows().Get(TWinClass::TFHledAdr);
}

} // namespace tarvo
