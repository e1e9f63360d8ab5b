#include "consolidation/qt/PozuXlsF.h"

#include "cadastre/register/qt/VybParCisN.h" // GDM_PARCELLISTCHANGED
#include "display/DGBroker.h"                // TPassHold
#include "foundation/DMemRec_ParCis.h"
#include "foundation/DSysUtil_Files.h"   // IniFileName
#include "foundation/DSysUtil_Forms.h"   // ReadFormPlacement, WriteFormPlacement
#include "foundation/DSysUtil_Numbers.h" // ParseUnsigned
#include "foundation/qt/QtForms.h"       // TQtPlacementTarget, MakeIntEdit
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Sound.h"
#include "shell/ShellContext.h" // ShellWindows
#include "shell/ShellDialogs.h"
#include "shell/ShellLoop.h" // AfterShellFrames
#include "workdrawing/DWorkGds.h"
#include "workdrawing/MainPomPort.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace tarvo {

namespace {

constexpr const char* Storage = "PUXLS\\";
constexpr const char* NoFile = " Nezadán !";
constexpr int32_t MaxKomise = 1000; // rows of the committee read from the settings at most

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QString U(const char* s) {
    return QString::fromUtf8(s);
}

template <class T> T* Named(T* w, const char* name) {
    w->setObjectName(name);
    return w;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    return Named(new QPushButton(U(caption), parent), name);
}

QLabel* Label(QWidget* parent, const char* name, const char* caption) {
    return Named(new QLabel(U(caption), parent), name);
}

// The kinds whose window shows the drawing's parcel selection.
bool ShowsSelection(int32_t kind) {
    return kind == 1 || kind == 2 || kind == 11 || kind == 12 || kind == 14 || kind == 15 ||
           (kind >= 17 && kind <= 21);
}

// The Start buttons evaluated again however the handler ends.
struct TEvaluateAfter {
    TFPozUprXls& W;
    ~TEvaluateAfter() { W.UpdateStartButtons(); }
};

} // namespace

TFPozUprXls::TFPozUprXls(QWidget* parent)
    : QWidget(parent, Qt::Window), NotebookHor(Named(new QStackedWidget(this), "NotebookHor")),
      Notebook1(Named(new QStackedWidget(this), "Notebook1")) {
    setObjectName("FPozUprXls");
    BuildUpper();
    BuildPages();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NotebookHor);
    layout->addWidget(Notebook1, 1);
    for (QPushButton* b : {BtnUloz, BtnUloz11, BtnUloz13, BtnUloz15, BtnUloz16, ButtonPu})
        b->setEnabled(false);
    SetKomise({{"Předseda", ""}, {"Člen", ""}, {"Člen", ""}, {"Člen", ""}});
    ReadStorage();
    UpdateKomiseActions();
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg == GDM_PARCELLISTCHANGED)
            UpdateStartButtons();
    });
}

TFPozUprXls::~TFPozUprXls() {
    platform::MessageBus().Unregister(FReceiver);
}

void TFPozUprXls::BuildUpper() {
    auto* def = Named(new QWidget(NotebookHor), "Default");
    auto* g = new QGridLayout(def);
    SpeedButton1 = Button(def, "SpeedButton1", "...");
    StXlsName = Label(def, "StXlsName", NoFile);
    JvDirEd = Named(new QWidget(def), "JvDirEd");
    auto* dir = new QHBoxLayout(JvDirEd);
    dir->setContentsMargins(0, 0, 0, 0);
    JvDirText = Named(new QLineEdit(JvDirEd), "JvDirText");
    JvDirText->setReadOnly(true);
    auto* dirButton = Button(JvDirEd, "JvDirEdButton", "...");
    dir->addWidget(JvDirText, 1);
    dir->addWidget(dirButton);
    edKeDni = Named(new QDateEdit(QDate::currentDate(), def), "edKeDni");
    edKeDni->setDisplayFormat("dd.MM.yyyy");
    edKeDni->setCalendarPopup(true);
    edNazevPU = Named(new QLineEdit(def), "edNazevPU");
    ChkBxAdresy = Named(new QCheckBox(U("Adresy dopis"), def), "ChkBxAdresy");
    g->addWidget(new QLabel(U("Výstupní soubor XLS"), def), 0, 0);
    g->addWidget(SpeedButton1, 0, 1);
    g->addWidget(JvDirEd, 0, 2);
    g->addWidget(StXlsName, 0, 3);
    g->addWidget(new QLabel(U("Ke dni:"), def), 1, 0);
    g->addWidget(edKeDni, 1, 1, 1, 2);
    g->addWidget(ChkBxAdresy, 1, 3);
    g->addWidget(new QLabel(U("Název pozemkové úpravy"), def), 2, 0);
    g->addWidget(edNazevPU, 2, 1, 1, 3);
    g->setColumnStretch(3, 1);
    NotebookHor->addWidget(def);

    auto* prot = Named(new QWidget(NotebookHor), "ProtPuH");
    auto* p = new QGridLayout(prot);
    edDirInp = Named(new QLineEdit(U("C:\\pu\\Vstupy\\Protokoly"), prot), "edDirInp");
    edDirInp->setEnabled(false); // the protocol sorter comes with its own window
    LabPuPrIn = Label(prot, "LabPuPrIn", "- 0  souborů");
    StProtOut = Label(prot, "StProtOut", "");
    p->addWidget(new QLabel(U("&Adresář s protokoly Pozem"), prot), 0, 0);
    p->addWidget(edDirInp, 0, 1);
    p->addWidget(LabPuPrIn, 0, 2);
    p->addWidget(new QLabel(U("Adresář  pro &výstupy"), prot), 1, 0);
    p->addWidget(StProtOut, 1, 1, 1, 2);
    NotebookHor->addWidget(prot);

    connect(SpeedButton1, &QPushButton::clicked, this, [this] { Guarded([this] { SpeedButton1Click(); }); });
    connect(dirButton, &QPushButton::clicked, this, [this] { Guarded([this] { JvDirEdClick(); }); });
}

QWidget* TFPozUprXls::BuildDefaultPage() {
    auto* page = Named(new QWidget(Notebook1), "Default");
    auto* v = new QVBoxLayout(page);
    KomiseBar = Named(new QToolBar(page), "KomiseBar");
    TBNacti = Named(KomiseBar->addAction(U("Načíst")), "TBNacti");
    TBUloz = Named(KomiseBar->addAction(U("Uložit")), "TBUloz");
    TBPlus = Named(KomiseBar->addAction(U("Přidat")), "TBPlus");
    TBMinus = Named(KomiseBar->addAction(U("Vypustit")), "TBMinus");
    v->addWidget(KomiseBar);
    ValEdKomise = Named(new QTableWidget(0, 2, page), "ValEdKomise");
    ValEdKomise->setHorizontalHeaderLabels({U("Funkce"), U("Jméno")});
    ValEdKomise->horizontalHeader()->setStretchLastSection(true);
    ValEdKomise->verticalHeader()->setVisible(false);
    ValEdKomise->setSelectionBehavior(QAbstractItemView::SelectRows);
    ValEdKomise->setSelectionMode(QAbstractItemView::SingleSelection);
    v->addWidget(ValEdKomise, 1);
    auto* row = new QHBoxLayout;
    LbxNacrty = Named(new QListWidget(page), "LbxNacrty");
    edNacrt = Named(MakeIntEdit(page, 5, 1, 99999), "edNacrt");
    edNacrt->setText("1");
    BtnUloz = Button(page, "BtnUloz", "Uložit");
    auto* nacrt = new QVBoxLayout;
    nacrt->addWidget(new QLabel(U("Náčrt"), page));
    nacrt->addWidget(edNacrt);
    nacrt->addWidget(BtnUloz);
    nacrt->addStretch(1);
    row->addWidget(LbxNacrty, 1);
    row->addLayout(nacrt);
    v->addLayout(row);
    connect(TBNacti, &QAction::triggered, this, [this] { Guarded([this] { TBNactiClick(); }); });
    connect(TBUloz, &QAction::triggered, this, [this] { Guarded([this] { TBUlozClick(); }); });
    connect(BtnUloz, &QPushButton::clicked, this, [this] { Guarded([this] { BtnUlozClick(); }); });
    connect(TBPlus, &QAction::triggered, this, [this] { TBPlusClick(); });
    connect(TBMinus, &QAction::triggered, this, [this] { TBMinusClick(); });
    connect(ValEdKomise, &QTableWidget::currentCellChanged, this, [this] { UpdateKomiseActions(); });
    connect(edNacrt, &QLineEdit::textChanged, this, [this] { UpdateStartButtons(); });
    return page;
}

void TFPozUprXls::BuildPages() {
    Notebook1->addWidget(BuildDefaultPage());

    auto* lv = Named(new QWidget(Notebook1), "senamlv");
    auto* l = new QVBoxLayout(lv);
    LabLV = Label(lv, "LabLV", "");
    LabCSV = Label(lv, "LabCSV", "");
    CbxLvJenMDB = Named(new QCheckBox(U("Pouze z databáze(bez vlastnické mapy!!)"), lv), "CbxLvJenMDB");
    BtnUloz11 = Button(lv, "BtnUloz11", "Start");
    for (QWidget* w : std::initializer_list<QWidget*>{LabLV, LabCSV, CbxLvJenMDB, BtnUloz11})
        l->addWidget(w);
    l->addStretch(1);
    Notebook1->addWidget(lv);

    auto* nar = Named(new QWidget(Notebook1), "LvNaroky");
    auto* n = new QGridLayout(nar);
    SpeedButton2 = Button(nar, "SpeedButton2", "...");
    StResene = Label(nar, "StResene", NoFile);
    SpeedButton3 = Button(nar, "SpeedButton3", "...");
    StNeresene = Label(nar, "StNeresene", NoFile);
    LabVymSPI = Label(nar, "LabVymSPI", "Výměra SPI 0");
    edPlochaMer = Named(MakeIntEdit(nar, 9, 0, 2147483647), "edPlochaMer");
    LabKoef = Label(nar, "LabKoef", "Koef. ploch");
    BtnUloz13 = Button(nar, "BtnUloz13", "Start");
    n->addWidget(new QLabel(U("Seznam řešených parcel (CSV)"), nar), 0, 0);
    n->addWidget(SpeedButton2, 0, 1);
    n->addWidget(StResene, 0, 2);
    n->addWidget(new QLabel(U("Seznam neřešených parcel (CSV)"), nar), 1, 0);
    n->addWidget(SpeedButton3, 1, 1);
    n->addWidget(StNeresene, 1, 2);
    n->addWidget(LabVymSPI, 2, 0);
    n->addWidget(new QLabel(U("Výměra měřená"), nar), 3, 0);
    n->addWidget(edPlochaMer, 3, 1);
    n->addWidget(LabKoef, 3, 2);
    n->addWidget(BtnUloz13, 4, 0);
    n->setRowStretch(5, 1);
    Notebook1->addWidget(nar);

    auto* srov = Named(new QWidget(Notebook1), "SrovSestNeres");
    auto* s = new QGridLayout(srov);
    SpeedButton4 = Button(srov, "SpeedButton4", "...");
    StNeresSrov = Label(srov, "StNeresSrov", NoFile);
    edKKSrov0 = Named(MakeIntEdit(srov, 1, 3, 8), "edKKSrov0");
    edKKSrov0->setText("8");
    BtnUloz15 = Button(srov, "BtnUloz15", "Start");
    s->addWidget(new QLabel(U("Seznam neřešných parcel (CSV)"), srov), 0, 0);
    s->addWidget(SpeedButton4, 0, 1);
    s->addWidget(StNeresSrov, 0, 2);
    s->addWidget(new QLabel(U("Kód kvality bodů výchozí mapy:"), srov), 1, 0);
    s->addWidget(edKKSrov0, 1, 1);
    s->addWidget(BtnUloz15, 2, 0);
    s->setRowStretch(3, 1);
    Notebook1->addWidget(srov);

    auto* dav = Named(new QWidget(Notebook1), "RejDav");
    auto* d = new QVBoxLayout(dav);
    SpeedButton16 = Button(dav, "SpeedButton16", "...");
    LstBoxRejst = Named(new QListWidget(dav), "LstBoxRejst");
    BtnUloz16 = Button(dav, "BtnUloz16", "Start");
    d->addWidget(SpeedButton16);
    d->addWidget(LstBoxRejst, 1);
    d->addWidget(BtnUloz16);
    Notebook1->addWidget(dav);

    // The protocol sorter's page: its commands come with the sorter.
    auto* pu = Named(new QWidget(Notebook1), "ProtPu");
    auto* p = new QGridLayout(pu);
    SpeedButton5 = Button(pu, "SpeedButton5", "...");
    StVstupProto = Label(pu, "StVstupProto", NoFile);
    SpBunZemrel = Button(pu, "SpBunZemrel", "...");
    StZemreli = Label(pu, "StZemreli", NoFile);
    LabKecPu = Label(pu, "LabKecPu", "");
    ButtonPu = Button(pu, "ButtonPu", "Start");
    SpeedButton5->setEnabled(false);
    SpBunZemrel->setEnabled(false);
    p->addWidget(new QLabel(U("Seznam vstupujících parcel (CSV)"), pu), 0, 0);
    p->addWidget(SpeedButton5, 0, 1);
    p->addWidget(StVstupProto, 0, 2);
    p->addWidget(new QLabel(U("Seznam zástupců pro doručení  písemností (XLS)"), pu), 1, 0);
    p->addWidget(SpBunZemrel, 1, 1);
    p->addWidget(StZemreli, 1, 2);
    p->addWidget(LabKecPu, 2, 0, 1, 3);
    p->addWidget(ButtonPu, 3, 0);
    p->setRowStretch(4, 1);
    Notebook1->addWidget(pu);

    connect(SpeedButton2, &QPushButton::clicked, this, [this] { Guarded([this] { SpeedButton2Click(); }); });
    connect(SpeedButton3, &QPushButton::clicked, this,
            [this] { Guarded([this] { SpeedButton3Click(StNeresene); }); });
    connect(SpeedButton4, &QPushButton::clicked, this,
            [this] { Guarded([this] { SpeedButton3Click(StNeresSrov); }); });
    connect(SpeedButton16, &QPushButton::clicked, this,
            [this] { Guarded([this] { SpeedButton16Click(); }); });
    connect(edPlochaMer, &QLineEdit::textChanged, this, [this] { PlochaMerChanged(); });
    for (QPushButton* b : {BtnUloz11, BtnUloz13, BtnUloz15, BtnUloz16})
        connect(b, &QPushButton::clicked, this, [this, b] { Guarded([this, b] { StartClick(b); }); });
}

void TFPozUprXls::StartClick(QPushButton* button) {
    button->setEnabled(false);
    const TPozUprXls::TPuWriter w = FXls.Writer();
    if (!w)
        return;
    // The drawing closed from the main window during the run is freed only after it: the run reads it to
    // its end. Its freeing frees this window, so the hold goes once the click's handler has returned.
    struct THeld {
        std::shared_ptr<TPassHold<TGDSource>> Hold;
        ~THeld() {
            if (Hold)
                AfterShellFrames([h = std::move(Hold)] {});
        }
    } held{FXls.FGDS ? std::make_shared<TPassHold<TGDSource>>(*FXls.FGDS) : nullptr};
    // The owner registers and the parcel lists close the window after their run, whatever its end.
    struct TCloseAfter {
        TFPozUprXls& W;
        bool On;
        ~TCloseAfter() {
            if (On || W.FCloseWanted)
                W.Close();
        }
    } closeAfter{*this,
                 FXls.FXlsTyp == 12 || FXls.FXlsTyp == 14 || (FXls.FXlsTyp >= 16 && FXls.FXlsTyp <= 21)};
    // The run lets the user act (its progress pumps the events): the form is disabled and a close waits for
    // its end, so that nothing of the run is changed or freed under it.
    struct TRunning {
        TFPozUprXls& W;
        explicit TRunning(TFPozUprXls& w) : W(w) {
            W.FRunning = true;
            W.setEnabled(false);
        }
        ~TRunning() {
            W.FRunning = false;
            W.setEnabled(true);
        }
    } running{*this};
    FXls.s_DA = edKeDni->text().toStdString();
    FXls.NazevPU = edNazevPU->text().toStdString();
    FXls.Adresy = ChkBxAdresy->isChecked() && ChkBxAdresy->isVisibleTo(this);
    if (button == BtnUloz16) {
        // The batch shows its files on the list page.
        BtnUloz11->setEnabled(false);
        Notebook1->setCurrentIndex(int(TPuPage::senamlv));
        FXls.BatchFolder = JvDirText->text().toStdString();
        FXls.BatchFiles.clear();
        for (int i = 0; i < LstBoxRejst->count(); ++i)
            FXls.BatchFiles.push_back(LstBoxRejst->item(i)->text().toStdString());
    }
    const auto show = [](QLabel* label) {
        return [label](const std::string& text) {
            label->setText(Q(text));
            platform::PumpEvents();
        };
    };
    FXls.ShowLV = show(LabLV);
    FXls.ShowCSV = show(LabCSV);
    w(FXls);
}

void TFPozUprXls::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        if (ShellDialogsBound())
            ShellDialogs().ShowError(e.what());
    }
}

void TFPozUprXls::SetGDS(TGdsPoly* drawing) {
    FXls.SetGDS(drawing);
    FDialogDir = FXls.DrawingFolder();
}

void TFPozUprXls::ReleaseGds(TGdsPoly* drawing) {
    if (drawing != FXls.FGDS)
        return;
    // Nothing of it works without its drawing: the window goes (freed once the event loop returns), so
    // that the next drawing opens its own.
    FXls.SetGDS(nullptr);
    Close();
}

void TFPozUprXls::SetXlsTyp(int32_t kind) {
    FXls.SetXlsTyp(kind);
    if (HasKomise())
        ReadKomise();
    const TPuXlsKind* k = PuXlsKind(kind);
    NotebookHor->setCurrentIndex(kind == 22 ? 1 : 0);
    Notebook1->setCurrentIndex(k ? int(k->Page) : 0);
    ChkBxAdresy->setVisible(k && k->Adresy);
}

void TFPozUprXls::Show() {
    if (!PuXlsKind(FXls.FXlsTyp)) {
        Close();
        throw platform::Exception("FXlsTyp=???");
    }
    show();
    raise();
    ShowSteps();
}

void TFPozUprXls::ShowSteps() {
    const TPuXlsKind& k = FXls.Kind();
    const int32_t kind = k.Kind;
    FXls.ReleaseOutput();
    SpeedButton1->setVisible(kind != 16);
    JvDirEd->setVisible(kind == 16);
    setWindowTitle(U(k.Caption));
    if (kind == 13) {
        SpeedButton1->hide();
        StXlsName->setText("Nároky_LV_xxxxx");
    }
    if (kind == 22 && FXls.FGDS) {
        const std::string name = FXls.FGDS->SourceName();
        StProtOut->setText(Q(platform::ChangeFileExt(name, "") + "_PuProt"));
    }
    FXls.LoadTemplate();
    if (ShowsSelection(kind) && FXls.FGDS)
        if (TAppWindow* sel = FXls.FGDS->VybParCis(true))
            sel->Show();
    UpdateStartButtons();
    if (kind == 16)
        SpeedButton16Click();
}

void TFPozUprXls::Hide() {
    hide();
}

void TFPozUprXls::Close() {
    close();
}

void TFPozUprXls::closeEvent(QCloseEvent* e) {
    if (FRunning) {
        FCloseWanted = true;
        e->ignore();
        return;
    }
    // A settings file that cannot be written keeps only the window's place and committee from being
    // stored; the window closes all the same (a list run closes it from a guard's end).
    try {
        WriteStorage();
    } catch (const std::exception&) {
    }
    e->accept();
    if (OnHide)
        OnHide();
    // The window of the register is the program's one; a list window belongs to its drawing, which frees
    // it with the next list or with itself.
    if (ShellWindows().Find(TWinClass::TFPozUprXls) == this)
        ShellWindows().FreeWindow(TWinClass::TFPozUprXls);
}

std::string TFPozUprXls::SketchSheetName() const {
    int32_t n = 0;
    const std::string text = edNacrt->text().trimmed().toStdString();
    return ParseUnsigned(text, n) && n >= 1 && n <= 99999 ? "N_" + text : std::string();
}

void TFPozUprXls::UpdateStartButtons() {
    const auto page = TPuPage(Notebook1->currentIndex());
    const TPuStartButtons b =
        FXls.StartButtons(page, edNacrt->text().trimmed().toStdString(), size_t(LstBoxRejst->count()));
    BtnUloz->setEnabled(b.BtnUloz);
    BtnUloz11->setEnabled(b.BtnUloz11);
    BtnUloz13->setEnabled(b.BtnUloz13);
    BtnUloz15->setEnabled(b.BtnUloz15);
    BtnUloz16->setEnabled(b.BtnUloz16);
    if (b.EmptySelection)
        MainPomPort().TmpStatus("Prázdný výběr centroidů !");
}

void TFPozUprXls::RefillSketches() {
    LbxNacrty->clear();
    for (const std::string& s : FXls.ListSketches())
        LbxNacrty->addItem(Q(s));
}

void TFPozUprXls::SpeedButton1Click() {
    const TEvaluateAfter evaluate{*this};
    const std::string before = FXls.SaveName;
    FXls.BeginOutputChoice();
    StXlsName->setText(NoFile);
    if (FXls.FXlsTyp == 16) {
        JvDirEdClick();
        return;
    }
    TFileDialogSpec spec;
    spec.Title = "Výstupní soubor XLS";
    spec.Filter = "Excel XLSX (*.xlsx)";
    spec.DefaultExt = "xlsx";
    spec.InitialDir = FDialogDir;
    spec.FileName = before;
    const std::optional<std::string> f = ShellDialogs().SaveFileName(spec);
    if (!f)
        return;
    bool nacrtUsed = false;
    StXlsName->setText(Q(FXls.OutputChosen(*f, SketchSheetName(), nacrtUsed)));
    if (nacrtUsed)
        edNacrt->clear();
    if (FXls.FXlsTyp == 1 || FXls.FXlsTyp == 2)
        RefillSketches();
}

void TFPozUprXls::JvDirEdClick() {
    const std::optional<std::string> d = ShellDialogs().SelectFolder("Adresář pro výstupní XLS", FDialogDir);
    JvDirText->setText(d ? Q(*d) : QString());
    StXlsName->setText(Q(FXls.FolderChosen(d ? &*d : nullptr)));
    UpdateStartButtons();
}

void TFPozUprXls::SpeedButton2Click() {
    const TEvaluateAfter evaluate{*this};
    FXls.PaResene.reset();
    StResene->setText(NoFile);
    LabVymSPI->clear();
    LabKoef->clear();
    TFileDialogSpec spec;
    spec.Title = "Seznam řešených parcel";
    spec.Filter = "CSV (*.CSV *.csv);;*.* (*)";
    spec.DefaultExt = "CSV";
    spec.InitialDir = FDialogDir;
    const std::optional<std::string> f = ShellDialogs().OpenFileName(spec);
    if (!f)
        return;
    StResene->setText(Q(FXls.NactiResene(*f)));
    FXls.SectiVymeruResene();
    LabVymSPI->setText(Q(platform::Format("Výměra SPI=%d", {FXls.VymeraSPI})));
    edPlochaMer->setText(QString::number(FXls.VymeraSPI));
    PlochaMerChanged();
}

void TFPozUprXls::SpeedButton3Click(QLabel* shown) {
    FXls.PaNeresene.reset();
    shown->setText(NoFile);
    TFileDialogSpec spec;
    spec.Title = "Seznam neřešených parcel";
    spec.Filter = "CSV (*.CSV *.csv);;*.* (*)";
    spec.DefaultExt = "CSV";
    spec.InitialDir = FDialogDir;
    if (const std::optional<std::string> f = ShellDialogs().OpenFileName(spec))
        shown->setText(Q(FXls.NactiNeresene(*f)));
    UpdateStartButtons();
}

void TFPozUprXls::SpeedButton16Click() {
    TFileDialogSpec spec;
    spec.Title = "Seznamy dotčených parcel";
    spec.Filter = "*.csv (*.csv)";
    spec.InitialDir = FDialogDir;
    if (const std::optional<TOpenChoice> c = ShellDialogs().OpenFiles(spec, false)) {
        LstBoxRejst->clear();
        for (const std::string& f : c->Files)
            LstBoxRejst->addItem(Q(f));
    }
    UpdateStartButtons();
}

void TFPozUprXls::PlochaMerChanged() {
    std::string koef;
    if (FXls.PlochaMer(edPlochaMer->text().toStdString(), koef))
        LabKoef->setText(Q(koef));
}

void TFPozUprXls::BtnUlozClick() {
    const TEvaluateAfter evaluate{*this};
    const std::string sheet = SketchSheetName();
    if (FXls.SketchExists(sheet)) {
        platform::Beep();
        edNacrt->clear();
        return;
    }
    FXls.SketchSheet = sheet;
    FXls.s_Na = edNacrt->text().trimmed().toStdString();
    FXls.s_DA = edKeDni->text().toStdString();
    FXls.Komise = Komise();
    FXls.WriteRegister();
    RefillSketches();
    if (FXls.FGDS)
        if (auto* sel = dynamic_cast<TVybParCisWindow*>(FXls.FGDS->VybParCis(false)))
            sel->EraseAll();
}

// ---- The committee

namespace {

TFileDialogSpec KomiseDialog(const std::string& folder) {
    TFileDialogSpec spec;
    spec.Filter = "Komise (*.kom)";
    spec.DefaultExt = "kom";
    spec.InitialDir = folder;
    return spec;
}

} // namespace

void TFPozUprXls::TBNactiClick() {
    if (const std::optional<std::string> f = ShellDialogs().OpenFileName(KomiseDialog(FDialogDir)))
        SetKomise(NactiKomisi(*f));
}

void TFPozUprXls::TBUlozClick() {
    if (const std::optional<std::string> f = ShellDialogs().SaveFileName(KomiseDialog(FDialogDir)))
        UlozKomisi(*f, Komise());
}

TKomise TFPozUprXls::Komise() const {
    TKomise rows;
    for (int r = 0; r < ValEdKomise->rowCount(); ++r) {
        const auto text = [&](int c) {
            const QTableWidgetItem* i = ValEdKomise->item(r, c);
            return i ? i->text().toStdString() : std::string();
        };
        rows.emplace_back(text(0), text(1));
    }
    return rows;
}

void TFPozUprXls::AddKomiseRow(const std::string& function, const std::string& name) {
    const int r = ValEdKomise->rowCount();
    ValEdKomise->insertRow(r);
    auto* key = new QTableWidgetItem(Q(function));
    key->setFlags(key->flags() & ~Qt::ItemIsEditable); // the function column is fixed
    ValEdKomise->setItem(r, 0, key);
    ValEdKomise->setItem(r, 1, new QTableWidgetItem(Q(name)));
}

void TFPozUprXls::SetKomise(const TKomise& rows) {
    ValEdKomise->setRowCount(0);
    for (const auto& [function, name] : rows)
        AddKomiseRow(function, name);
    UpdateKomiseActions();
}

void TFPozUprXls::TBPlusClick() {
    AddKomiseRow(ValEdKomise->rowCount() == 0 ? "Předseda" : "Člen", "");
    const int r = ValEdKomise->rowCount() - 1;
    ValEdKomise->setCurrentCell(r, 1);
    ValEdKomise->editItem(ValEdKomise->item(r, 1));
    UpdateKomiseActions();
}

void TFPozUprXls::TBMinusClick() {
    const int r = ValEdKomise->currentRow();
    if (r <= 0)
        return;
    ValEdKomise->removeRow(r);
    UpdateKomiseActions();
}

void TFPozUprXls::UpdateKomiseActions() {
    TBMinus->setEnabled(ValEdKomise->currentRow() > 0 && ValEdKomise->rowCount() >= 3);
}

// ---- Storage

void TFPozUprXls::ReadStorage() {
    const std::string ini = IniFileName();
    if (ini.empty())
        return;
    const platform::TMemIniFile f(ini);
    TQtPlacementTarget target(this);
    ReadFormPlacement(target, f, Storage, {fpState, fpLocation});
}

bool TFPozUprXls::HasKomise() const {
    return FXls.FXlsTyp == 1 || FXls.FXlsTyp == 2;
}

void TFPozUprXls::ReadKomise() {
    const std::string ini = IniFileName();
    if (ini.empty())
        return;
    const platform::TMemIniFile f(ini);
    const int32_t n = f.ReadInteger(Storage, "ValEdKomise.Count", -1);
    if (n < 0)
        return;
    TKomise rows;
    for (int32_t i = 0; i < std::min(n, MaxKomise); ++i) {
        const std::string key = platform::Format("ValEdKomise.Item%d", {i});
        if (!f.ValueExists(Storage, key))
            break;
        rows.push_back(KomiseRow(f.ReadString(Storage, key, "")));
    }
    SetKomise(rows);
}

void TFPozUprXls::WriteStorage() {
    const std::string ini = IniFileName();
    if (ini.empty())
        return;
    platform::TMemIniFile f(ini);
    TQtPlacementTarget target(this);
    WriteFormPlacement(target, f, Storage);
    if (!HasKomise()) {
        f.UpdateFile();
        return;
    }
    const auto rows = Komise();
    // The rows of a longer committee before go.
    for (int32_t i = int32_t(rows.size());; ++i) {
        const std::string key = platform::Format("ValEdKomise.Item%d", {i});
        if (!f.ValueExists(Storage, key))
            break;
        f.DeleteKey(Storage, key);
    }
    f.WriteInteger(Storage, "ValEdKomise.Count", int32_t(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        f.WriteString(Storage, platform::Format("ValEdKomise.Item%d", {int32_t(i)}), KomiseLine(rows[i]));
    f.UpdateFile();
}

void RegisterConsolidationWindows(TShellWindows& windows) {
    windows.Register(TWinClass::TFPozUprXls, [] { return std::make_unique<TFPozUprXls>(); });
}

} // namespace tarvo
