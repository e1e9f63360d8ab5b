/*
 * Lays out the two pages of the project window and ties their controls to the plain project held
 * in FP. A control's signal usually runs one FP method inside Proved, and Obnov then copies FP's
 * state back into the controls, even when the method threw. FObnovuje is set while Obnov works, so
 * signals raised by its own setters are not taken for user input. The constructor makes FP first,
 * then the controls, and calls Obnov last, since Obnov touches controls of both pages. A changed
 * project is saved before another is opened, when the window closes, or else in the destructor.
 */
#include "landtake/qt/FProjZabor.h"

#include "display/DGBroker.h"
#include "foundation/qt/KGrid.h"
#include "landtake/qt/PlochyVfkGP.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace tarvo {

namespace {

// The project keeps its texts as UTF-8 std::string; fromStdString decodes UTF-8, and toStdString
// in the handlers is the way back.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The leading number is an angle in grads, 400 to the full circle, and the whole text goes to the
// project, which reads the number from it. Item 1, "100 ...", gives 100 * pi / 200 = pi / 2; item
// 3, "300 ...", gives 3 * pi / 2.
constexpr const char* SmerPolozky[] = {"0      Sever -> Jih", "100  Východ -> Západ", "200 Jih -> Sever",
                                       "300 Západ -> Východ"};

} // namespace

TSouborBox::TSouborBox(uint32_t tag, QWidget* parent) : QLineEdit(parent), Tag(tag) {
    // Read-only stops typing but not dropping: the two drag handlers below replace those of
    // QLineEdit and do not look at this flag.
    setReadOnly(true);
    setAcceptDrops(true);
}

// Qt sends the drop only to a widget that accepted the drag on entry. The check here is just for
// URLs; whether the first one is a local file is decided in dropEvent.
void TSouborBox::dragEnterEvent(QDragEnterEvent* event) {
    if (isEnabled() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Takes the first URL and ignores the rest: of three files dropped together, the second and third
// have no effect. The test for an empty list has to stand before front().
void TSouborBox::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!isEnabled() || urls.isEmpty() || !urls.front().isLocalFile())
        return;
    event->acceptProposedAction();
    // OnDrop stays empty until the window sets it, and calling an empty std::function would throw.
    if (OnDrop)
        OnDrop(urls.front().toLocalFile().toStdString());
}

TFProjZabor::TFProjZabor() {
    setObjectName("FProjZabor");
    setWindowTitle(QString::fromUtf8("Projekt zábor"));
    setAttribute(Qt::WA_QuitOnClose, false); // the program ends with its main window
    // Without a main window or its broker FVykresy stays null, and the project is built with a
    // null pointer.
    if (TMainPom* pom = MainPomPtr(); pom && pom->GDB)
        FVykresy = std::make_unique<TZaborVykresy>(*pom->GDB);
    // FP gets a plain pointer while the window owns the object. FVykresy is declared before FP in
    // the class, so it is destroyed after it; keep that order.
    FP = std::make_unique<TProjZabor>(FVykresy.get());
    FP->OnPredej = [](const std::string& name) {
        if (TMainPom* pom = MainPomPtr())
            pom->navigovatSpravceZakazek(name, false);
    };
    // Refreshes the grid alone, without a full Obnov. The grid has a heading and at least one row
    // below it: no category gives max(2, 1) = 2 rows, four give 5. LstB is looked up when the
    // callback runs, so setting this before the grid exists is fine.
    FP->OnKategorie = [this] {
        LstB->SetRowCount(std::max(2, FP->nMLstB + 1));
        LstB->Invalidate();
    };

    auto* v = new QVBoxLayout(this);
    Stranky = new QTabWidget(this);
    Stranky->setObjectName("PageControl1");
    // The order of the pages counts: Obnov switches to "Zábory" by its index 1.
    Stranky->addTab(StranaSoubory(), QString::fromUtf8("Soubory"));
    Stranky->addTab(StranaZabory(), QString::fromUtf8("Zábory"));
    v->addWidget(Stranky, 1);
    auto* dole = new QHBoxLayout;
    LabDole = new QLabel("...", this);
    LabDole->setObjectName("LabDole");
    CbxRSD = new QCheckBox(QString::fromUtf8("Dle směrnice ŘSD"), this);
    CbxRSD->setObjectName("CbxRSD");
    CbxRSD->setChecked(true);
    BtnClose = new QPushButton(QString::fromUtf8("Uzavřít projekt"), this);
    BtnClose->setObjectName("BtnClose");
    dole->addWidget(LabDole, 1);
    dole->addWidget(CbxRSD);
    dole->addWidget(BtnClose);
    v->addLayout(dole);
    // Goes through close() so that closeEvent can save first and refuse to close if that fails.
    connect(BtnClose, &QPushButton::clicked, this, [this] { close(); });
    // clicked comes from the user only; setChecked in Obnov does not emit it, so showing the state
    // cannot change the state.
    connect(CbxRSD, &QCheckBox::clicked, this, [this](bool on) { Proved([this, on] { FP->SetRSD(on); }); });
    resize(560, 460);
    Obnov();
}

// Builds three identical groups of label, box, choice button and test button from a table, then
// the protocol list and the button that makes the takes. Tag is the state bit of the drawing, by
// which ZmenaSouboru tells the boxes apart.
QWidget* TFProjZabor::StranaSoubory() {
    auto* s = new QWidget;
    s->setObjectName("TabSoub");
    auto* g = new QGridLayout(s);
    // Box and Test are references to the window's own pointer members, so the loop below fills
    // those members directly.
    struct TBox {
        TSouborBox*& Box;
        QPushButton*& Test;
        uint32_t Tag;
        const char *Jmeno, *Popis, *TestJmeno;
    };
    // Keep this order the same as in FP's Box array: Obnov pairs the boxes with it by index.
    const TBox boxy[] = {
        {JvFnParcely, BtnTestParc, hsParcely, "JvFnParcely", "&Parcelní kresba", "BtnTestParc"},
        {JvFnZabory, BtnTestZabor, hsZabory, "JvFnZabory", "&Obvody záborů", "BtnTestZabor"},
        {JvFnBonity, BtnTestBonit, hsBonity, "JvFnBonity", "&Bonitní kresba", "BtnTestBonit"}};
    int row = 0;
    for (const TBox& b : boxy) {
        auto* label = new QLabel(QString::fromUtf8(b.Popis), s);
        b.Box = new TSouborBox(b.Tag, s);
        b.Box->setObjectName(b.Jmeno);
        label->setBuddy(b.Box);
        auto* volba = new QPushButton("...", s);
        volba->setObjectName(QString(b.Jmeno) + "Volba");
        b.Test = new QPushButton("Test", s);
        b.Test->setObjectName(b.TestJmeno);
        g->addWidget(label, row, 0, 1, 3);
        g->addWidget(b.Box, row + 1, 0);
        g->addWidget(volba, row + 1, 1);
        g->addWidget(b.Test, row + 1, 2);
        row += 2;
        // The lambdas outlive this function, while b refers to an entry of the local table; they
        // therefore capture a copy of the pointer.
        TSouborBox* box = b.Box;
        connect(volba, &QPushButton::clicked, this, [this, box] { JvFnParcelyAfterDialog(*box); });
        box->OnDrop = [this, box](const std::string& name) { JvFnParcelyDropFiles(*box, name); };
    }
    connect(BtnTestParc, &QPushButton::clicked, this, [this] { Proved([this] { FP->BtnTestParcClick(); }); });
    connect(BtnTestZabor, &QPushButton::clicked, this,
            [this] { Proved([this] { FP->BtnTestZaborClick(); }); });
    ListBox1 = new QListWidget(s);
    ListBox1->setObjectName("ListBox1");
    g->addWidget(ListBox1, row++, 0, 1, 3);
    BtnObjZabory = new QPushButton(QString::fromUtf8("Vytvoř zábory"), s);
    BtnObjZabory->setObjectName("BtnObjZabory");
    g->addWidget(BtnObjZabory, row, 0, 1, 3, Qt::AlignLeft);
    connect(BtnObjZabory, &QPushButton::clicked, this, [this] { BtnObjZaboryClick(); });
    // The groups take rows 0 to 5, the list row 6 and the button row 7. row is 7 here, so row - 1
    // gives the spare height to the list.
    g->setRowStretch(row - 1, 1);
    return s;
}

// Builds the controls first and connects them at the end. The initial values are thus set without
// running a handler, which would call Obnov while LabDole and other controls are still null.
QWidget* TFProjZabor::StranaZabory() {
    auto* s = new QWidget;
    s->setObjectName("TabSheet1");
    auto* v = new QVBoxLayout(s);
    LstB = new TKGrid(s);
    LstB->setObjectName("LstB");
    LstB->SetColCount(6);
    LstB->SetRowCount(2);
    const int sirky[] = {22, 94, 38, 42, 42, 53};
    for (int i = 0; i < 6; ++i)
        LstB->setColumnWidth(i, sirky[i]);
    LstB->verticalHeader()->setDefaultSectionSize(18);
    // Reads the cell from FP on each call and keeps no copy, so after a change it is enough to set
    // the row count and invalidate. Grid row r shows category radky[r - 1], whose number is also
    // the index into ZabA.
    LstB->OnDrawCell = [this](int col, int row) {
        static const char* const hlavicka[] = {"N", "Jméno", "Počet", "Plocha", "Bez čísla", "Bez LV"};
        TKGrid::TCell c;
        if (row == 0) {
            c.Text = QString::fromUtf8(hlavicka[col]);
            return c;
        }
        const std::vector<int32_t> radky = FP->RadkyKategorii();
        // With no category the grid still has row 1; 1 > 0 leaves it blank instead of reading past
        // the end of radky.
        if (row > int(radky.size()))
            return c;
        const int32_t k = radky[size_t(row - 1)];
        const TZabSlot& z = FP->ZabA()[size_t(k)];
        // One value for each column. The 0 at index 1 only holds the place of the name, which is
        // text and is taken from KategorieZaboru.
        const int64_t hodnoty[] = {row, 0, z.Pocet, z.Plocha, z.BezParcely, z.BezLv};
        c.Text = col == 1 ? Q(KategorieZaboru(k).Kmen) : QString::number(hodnoty[col]);
        return c;
    };
    v->addWidget(LstB, 1);
    auto* g = new QGridLayout;
    auto* labStavba = new QLabel(QString::fromUtf8("&Stavba:"), s);
    edStavba = new QLineEdit(s);
    edStavba->setObjectName("edStavba");
    edStavba->setMaxLength(79);
    labStavba->setBuddy(edStavba);
    g->addWidget(labStavba, 0, 0);
    g->addWidget(edStavba, 0, 1);
    LabDotcene = new QLabel(QString::fromUtf8("Dotcené parcely nezadány"), s);
    LabDotcene->setObjectName("LabDotcene");
    g->addWidget(LabDotcene, 1, 0, 1, 2);
    LabSmer = new QLabel(QString::fromUtf8("Směr číslování záborů (jižník v gradech)"), s);
    LabSmer->setObjectName("LabSmer");
    ComboBox1 = new QComboBox(s);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setEditable(true);
    for (const char* p : SmerPolozky)
        ComboBox1->addItem(QString::fromUtf8(p));
    ComboBox1->setCurrentIndex(3);
    g->addWidget(LabSmer, 2, 0);
    g->addWidget(ComboBox1, 2, 1);
    auto* rg = new QGroupBox(QString::fromUtf8("Číslování záborů pro"), s);
    rg->setObjectName("RGtypcisl");
    auto* rgl = new QHBoxLayout(rg);
    RbDSP = new QRadioButton("DSP", rg);
    RbDUR = new QRadioButton(QString::fromUtf8("DÚR"), rg);
    rgl->addWidget(RbDSP);
    rgl->addWidget(RbDUR);
    g->addWidget(rg, 3, 0, 1, 2);
    CbxNaSPI = new QCheckBox(QString::fromUtf8("Vyrovnat plochy na SPI"), s);
    CbxNaSPI->setObjectName("CbxNaSPI");
    g->addWidget(CbxNaSPI, 4, 0, 1, 2);
    BtnPlochyzVFK = new QPushButton(QString::fromUtf8("Plochy parcel z VFK pro GP"), s);
    BtnPlochyzVFK->setObjectName("BtnPlochyzVFK");
    CBxPloGP = new QCheckBox(QString::fromUtf8("Načteno 0"), s);
    CBxPloGP->setObjectName("CBxPloGP");
    g->addWidget(BtnPlochyzVFK, 5, 0);
    g->addWidget(CBxPloGP, 5, 1);
    // Their runs are not part of this window yet: they stay disabled.
    butDuplicity = new QPushButton(QString::fromUtf8("Duplicity"), s);
    butDuplicity->setObjectName("butDuplicity");
    BtnVystup = new QPushButton(QString::fromUtf8("Vytvoř výstupy"), s);
    BtnVystup->setObjectName("BtnVystup");
    g->addWidget(butDuplicity, 6, 0);
    g->addWidget(BtnVystup, 6, 1);
    v->addLayout(g);

    // textEdited reports typing but not setText, so Obnov can write the box without coming back
    // here.
    connect(edStavba, &QLineEdit::textEdited, this,
            [this](const QString& t) { Proved([this, t] { FP->SetStavba(t.toStdString()); }); });
    // This signal also comes from setCurrentIndex and setEditText, hence the FObnovuje test at the
    // top of ComboBox1Change.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this] { ComboBox1Change(); });
    // 0 stands for DSP and 1 for DÚR, the same values that Obnov compares with TypCislItem.
    connect(RbDSP, &QRadioButton::clicked, this, [this] { Proved([this] { FP->SetTypCisl(0); }); });
    connect(RbDUR, &QRadioButton::clicked, this, [this] { Proved([this] { FP->SetTypCisl(1); }); });
    connect(CbxNaSPI, &QCheckBox::clicked, this,
            [this](bool on) { Proved([this, on] { FP->SetNaSPI(on); }); });
    connect(CBxPloGP, &QCheckBox::clicked, this,
            [this](bool on) { Proved([this, on] { FP->SetPloGP(on); }); });
    connect(BtnPlochyzVFK, &QPushButton::clicked, this, [this] { BtnPlochyzVFKClick(); });
    return s;
}

TFProjZabor::~TFProjZabor() {
    // Closing saved already; this is for a window freed without closing (the program's end).
    if (FP->FModify) {
        // An exception leaving a destructor would end the program through std::terminate. FP is
        // still alive here, as members are destroyed after this body.
        try {
            FP->UlozProjekt();
        } catch (const std::exception&) {
            // nothing can be asked here
        }
    }
}

// Does nothing while Obnov sets the controls. An error from krok is caught here because exceptions
// must not pass through Qt's signal delivery. Obnov runs before the message, so the controls
// already show what the project really holds while the user reads it.
void TFProjZabor::Proved(const std::function<void()>& krok) {
    if (FObnovuje)
        return;
    try {
        krok();
    } catch (const std::exception& e) {
        Obnov();
        ShellDialogs().ShowMessage(e.what());
        return;
    }
    Obnov();
}

int32_t TFProjZabor::ProjOpen(const std::string& fileName) {
    // The project shown so far is saved before it is read again or another one takes the window; a failed
    // save keeps it.
    if (FP->FModify && !FP->FProjName().empty())
        FP->UlozProjekt();
    // The save above stands outside this try: if it throws, FP has not been asked to read anything
    // and the window is left as it was.
    int32_t r = 0;
    try {
        r = FP->ProjOpen(fileName);
    } catch (...) {
        // A project whose drawing failed its test shows, so that its box can be mended.
        Obnov();
        // Without a project name there is nothing to mend and the window is not brought up. The
        // error goes on to the caller in both cases.
        if (!FP->FProjName().empty())
            Show();
        throw;
    }
    Obnov();
    Show();
    return r;
}

// show() alone would leave an already open window behind the others; raise and activateWindow
// bring it to the front.
void TFProjZabor::Show() {
    show();
    raise();
    activateWindow();
}

// The button, Close() and the window frame all end up here. A successful save clears FModify, so
// the destructor does not write the file again.
void TFProjZabor::closeEvent(QCloseEvent* event) {
    if (FP->FModify) {
        try {
            FP->UlozProjekt();
        } catch (const std::exception& e) {
            ShellDialogs().ShowMessage(e.what());
            event->ignore(); // the project stays open, unsaved
            return;
        }
    }
    QWidget::closeEvent(event);
    // The window goes with its project; freed once no loop of it runs.
    ShellWindows().FreeWindow(TWinClass::TFProjZabor);
}

// Cancelling is not the same as doing nothing: ZmenaSouboru is then called with false and an empty
// name, which clears the drawing's state bit. The dialog starts from the name now in the box.
void TFProjZabor::JvFnParcelyAfterDialog(TSouborBox& box) {
    TFileDialogSpec spec;
    spec.Title = box.Tag == hsBonity ? "Vykres bonit" : "Výkres katastru nemovitosti";
    spec.Filter = "QYD2,QY15 (*.QYD2 *.QY15)";
    spec.DefaultExt = "QY15";
    spec.FileName = box.text().toStdString();
    const std::optional<std::string> name = ShellDialogs().OpenFileName(spec);
    Proved([&] { FP->ZmenaSouboru(box.Tag, name.has_value(), name.value_or(std::string())); });
}

// A dropped file takes the same path as one confirmed in the dialog.
void TFProjZabor::JvFnParcelyDropFiles(TSouborBox& box, const std::string& name) {
    Proved([&] { FP->ZmenaSouboru(box.Tag, true, name); });
}

void TFProjZabor::BtnObjZaboryClick() {
    Proved([this] { FP->BtnObjZaboryClick(); });
}

void TFProjZabor::BtnPlochyzVFKClick() {
    // The order matters: the modal window has written its areas by the time OtevriPlochyVfkGP
    // returns, so NactiPlochyGP must follow it. SetPloGP then takes PloGPChecked as the reading
    // left it. An error in one step skips those after it.
    Proved([this] {
        OtevriPlochyVfkGP(FP->FJmPloVfkGP(), this);
        FP->NactiPlochyGP();
        FP->SetPloGP(FP->PloGPChecked);
    });
}

// Tests FObnovuje itself because it changes FP before it reaches Proved. It runs at each change of
// the text, so typing is read character by character.
void TFProjZabor::ComboBox1Change() {
    if (FObnovuje)
        return;
    FP->SetSmerText(ComboBox1->currentText().toStdString());
    // False for a text that is no number: "sever" leaves the direction in the header as it was.
    // The result is kept so that the message comes after the window has been refreshed.
    const bool ok = FP->CtiSmer();
    Proved([this] { FP->SetSoubStat(FP->Hdr().HSoubStat); });
    if (!ok)
        ShellDialogs().ShowMessage("Směr číslování záborů je chybný");
}

// Copies state one way, from FP to the controls. Some setters below emit signals, and FObnovuje
// has to stay set until the last of them.
void TFProjZabor::Obnov() {
    FObnovuje = true;
    TProjZabor& p = *FP;
    TSouborBox* boxy[] = {JvFnParcely, JvFnZabory, JvFnBonity};
    QPushButton* testy[] = {BtnTestParc, BtnTestZabor, BtnTestBonit};
    for (size_t i = 0; i < 3; ++i) {
        boxy[i]->setText(Q(p.Box[i].Jmeno));
        boxy[i]->setEnabled(p.Box[i].Povolen);
        testy[i]->setText(Q(p.Box[i].Test));
        testy[i]->setEnabled(p.Box[i].TestPovolen);
    }
    // The soil-quality test is not part of this window yet.
    BtnTestBonit->setEnabled(false);
    // The list is refilled only when the number of lines differs; otherwise its scroll position is
    // left alone.
    if (ListBox1->count() != int(p.ListBox1.size())) {
        ListBox1->clear();
        for (const std::string& l : p.ListBox1)
            ListBox1->addItem(Q(l));
        ListBox1->scrollToBottom();
    }
    BtnObjZabory->setEnabled(p.ObjZaboryPovolen);
    LabSmer->setVisible(p.SmerViditelny);
    ComboBox1->setVisible(p.SmerViditelny);
    // Written only when different, since setting the text moves the cursor to its end and would
    // disturb someone typing in the middle. The same holds for edStavba below.
    if (ComboBox1->currentText().toStdString() != p.SmerText)
        ComboBox1->setEditText(Q(p.SmerText));
    // An exclusive group does not let its checked button be unchecked. With exclusivity off both
    // can be cleared, which is what a TypCislItem other than 0 and 1 needs.
    RbDSP->setAutoExclusive(false);
    RbDUR->setAutoExclusive(false);
    RbDSP->setChecked(p.TypCislItem == 0);
    RbDUR->setChecked(p.TypCislItem == 1);
    RbDSP->setAutoExclusive(true);
    RbDUR->setAutoExclusive(true);
    CbxNaSPI->setChecked(p.NaSPI);
    CbxRSD->setChecked(p.RSD);
    CBxPloGP->setText(Q(p.PloGPCaption));
    CBxPloGP->setEnabled(p.PloGPEnabled);
    CBxPloGP->setChecked(p.PloGPChecked);
    if (edStavba->text().toStdString() != p.Hdr().Stavba)
        edStavba->setText(Q(p.Hdr().Stavba));
    LabDotcene->setText(Q(p.LabDotcene()));
    LabDole->setText(Q(p.LabDole));
    butDuplicity->setEnabled(false);
    BtnVystup->setEnabled(false);
    LstB->SetRowCount(std::max(2, p.nMLstB + 1));
    LstB->Invalidate();
    // The request to show "Zábory" is cleared as it is read. Left set, it would pull the user back
    // to that page at each later refresh.
    if (std::exchange(p.StranaZabory, false))
        Stranky->setCurrentIndex(1);
    FObnovuje = false;
}

} // namespace tarvo
