/*
 * Checks the line work of a drawing, or its labels, and leads the user through the findings. FSpO
 * holds the drawing, the parameters and the lists of findings; Beh copies the fields of the first
 * page into it, runs one of the two tests and shows the counts. On the second page List picks the
 * findings of the chosen kind, ListChosen sets up the buttons for them and UkazChybu shows one of
 * them in the map. The progress report pumps events during a run, so FRunning keeps a second run
 * out and makes ReleaseGds postpone its work until Beh ends.
 */
#include "areas/qt/TestSpR_Tr.h"

#include "display/ChybyKrok.h"
#include "display/DGBroker.h"
#include "display/DgContext.h"         // Disp
#include "display/GdsPm.h"             // TGDSpom
#include "foundation/DClasses.h"       // TMProjSelObj
#include "foundation/DStream_TxFile.h" // WriteTextLines
#include "foundation/DSysUtil_DateTime.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/UActLst.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Hromad.h" // AddSymbols
#include "workdrawing/DWorkGds_Ports.h"  // WorkGdsPorts

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr const char* TestSpojStorage = "LyxTestSpoj\\";
// The order is shared: these values are the rows of the first page, the indexes of St, the items
// of ComboBox1 and the places in the arrays of Beh and TestOn. A new kind has to be put at the
// same place in all of them.
enum : int32_t { ChKratke, ChDlouhe, ChBlizke, ChVolne, ChDupl, ChPrus, ChybCount };
constexpr const char* ChybItems[ChybCount] = {"Krátké spojnice", "Dlouhé spojnice",     "Blizke body",
                                              "Volné konce",     "Duplicitní spojnice", "Křížení hran KN"};
// The drawing commands of the repair toolbar, a gap before "Zruš element".
constexpr TCmd OpravyCmds[] = {
    TCmd::fnLyxPline,   TCmd::fnLyxModVert,   TCmd::fnLyxDelVert,   TCmd::fnLyxInsVert, TCmd::fnLyxPosunBod,
    TCmd::fnLyxUnJoint, TCmd::fnLyxPrus2line, TCmd::fnLyxProdluzDo, TCmd::fnLyxDelElem, TCmd::fnLyxUnDel};

// The decimals are set before the range and the value, because the spin box rounds both to its
// current decimals: with the default two, a lower limit of 0.001 would become 0.
QDoubleSpinBox* Limit(QWidget* parent, int decimals, double lo, double hi, double value) {
    auto* e = new QDoubleSpinBox(parent);
    e->setDecimals(decimals);
    e->setRange(lo, hi);
    e->setValue(value);
    return e;
}

// The reference points into the list's own memory, so it must not be used after the list is
// cleared or changed. The index is not checked here.
const TObjSelect& SelAt(TMemRec& list, int32_t i) {
    return *static_cast<const TObjSelect*>(list.GetRecPtr(i));
}

std::string Titled(const char* title, bool on, const std::string& counted, const char* off) {
    return std::string(title) + (on ? counted : std::string(off));
}

} // namespace

// Builds the protocol as lines of text from the last run: a heading, one line per kind with its
// count or the note that it was not checked, then the coordinates of the findings. The limits come
// from the stored parameters of the run, not from the fields of the window, which may have changed
// since.
std::vector<std::string> ProtokolKontroly(TestSpRObj& t, const std::string& soubor, const std::string& kdy) {
    const TTestSpojParam& p = t.ErrO.FPar;
    TTestSpojErr& e = t.ErrO;
    std::vector<std::string> lines{"Kontrola spojnic    : " + soubor, "Datum kontroly      : " + kdy};
    auto delka = [](const char* title, double len, int32_t n) {
        return platform::Format("%s Min.délka=%7.2fm  %d chyb", {title, len, n});
    };
    lines.push_back(p.JeMMin ? delka("Krátké spojnice     :", p.MinLen, e.MMin->Count())
                             : "Krátké spojnice     : nekontrolovány");
    lines.push_back(p.JeMMax ? platform::Format("%s Max.délka=%7.2fm  %d chyb",
                                                {"Dlouhé spojnice     :", p.MaxLen, e.MMax->Count()})
                             : "Dlouhé spojnice     : nekontrolovány");
    lines.push_back(p.JeBlBo ? delka("Blízké body         :", p.BlBoD, e.BlBo->Count())
                             : "Blízké body         : nekontrolovány");
    auto pocet = [](const char* title, bool on, int32_t n, const char* off) {
        return Titled(title, on, platform::Format(" %d chyb", {n}), off);
    };
    lines.push_back(pocet("Volné konce         :", p.JeVolKon, e.VolKon->Count(), " nekontrolovány"));
    lines.push_back(pocet("Duplicitní spojnice :", p.JeDupl, e.Dupl->Count(), " nekontrolovány"));
    lines.push_back(pocet("Křížení hran KN     :", p.JePruse, e.Pruser->Count(), " nekontrolováno"));
    static constexpr const char* Nazvy[] = {"Krátké spojnice", "Dlouhé spojnice",     "Blízké body",
                                            "Volné konce",     "Duplicitní spojnice", "Křížení hran KN"};
    // Runs parallel to Nazvy, entry by entry, as the loop takes the title and the list by the same
    // index.
    TMemRec* lists[] = {e.MMin.get(),   e.MMax.get(), e.BlBo.get(),
                        e.VolKon.get(), e.Dupl.get(), e.Pruser.get()};
    for (size_t k = 0; k < std::size(lists); ++k) {
        TMemRec& l = *lists[k];
        if (l.Count() == 0)
            continue;
        lines.push_back(" ");
        lines.push_back(std::string(Nazvy[k]) + " _______________________");
        for (int32_t i = 0; i < l.Count(); ++i) {
            const TDPoint at = SelAt(l, i).Data.P[0]; // a crossing's first half leads its record
            // Y is written before X: a point with Y 1234.5 and X 67.25 gives "   1234.50
            // 67.25".
            lines.push_back(platform::Format("%10.2f %10.2f", {at.Y, at.X}));
        }
    }
    lines.push_back("_______________________");
    return lines;
}

TFTestSpR_Tr::TFTestSpR_Tr() {
    setObjectName("FTestSpR_Tr");
    setWindowTitle("Test spojnic");
    setWindowFlags(Qt::Tool);
    auto* root = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    root->addWidget(Pages);
    auto* parametry = new QWidget(Pages);
    auto* chyby = new QWidget(Pages);
    Pages->addTab(parametry, "Parametry");
    Pages->addTab(chyby, "Ukaž chyby");
    BuildParametry(parametry);
    BuildChyby(chyby);
    PanMoznosti = new QWidget(this);
    auto* bottom = new QHBoxLayout(PanMoznosti);
    Button2 = new QPushButton("Protokol", PanMoznosti);
    Button3 = new QPushButton("Chyby do DGN", PanMoznosti);
    edDgnVelTx = Limit(PanMoznosti, 1, 1, 99, 1.5);
    edDgnVelTx->setToolTip("Výška popisu chyb v DGN");
    Label2 = new QLabel(PanMoznosti);
    for (QWidget* w : std::initializer_list<QWidget*>{Button2, Button3, edDgnVelTx, Label2})
        bottom->addWidget(w);
    root->addWidget(PanMoznosti);
    PanMoznosti->hide();
    connect(Button2, &QPushButton::clicked, this, [this] { Protokol(); });
    connect(Button3, &QPushButton::clicked, this, [this] { ChybyDoDgn(); });
    FSeed = AppDir() + "Zeq/zeq2d.dgn";
    // The findings page opens only when the last run found something.
    connect(Pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1 && FSpO.NumErr == 0) {
            // Going back to page 0 would emit currentChanged again and run this handler a second
            // time inside itself.
            const QSignalBlocker b(Pages);
            Pages->setCurrentIndex(0);
            return;
        }
        // The protocol and the export belong to the first page and need findings. The kind of the
        // last test then decides which of the two boxes offers the lists.
        PanMoznosti->setVisible(page == 0 && FSpO.NumErr > 0);
        ComboBox1->setVisible(!FSpO.JeTestTxt);
        ComboBox2->setVisible(FSpO.JeTestTxt);
        if (page == 1)
            ListChosen();
    });
    // Runs after both pages are built, since it writes into their fields. Without a settings file
    // the values given to Limit stay in force.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, TestSpojStorage, {fpState, fpLocation});
        edMinLen->setValue(f.ReadFloat(TestSpojStorage, "MinLen", 0.05));
        edMaxLen->setValue(f.ReadFloat(TestSpojStorage, "MaxLen", 200.01));
        edBlBo->setValue(f.ReadFloat(TestSpojStorage, "BlBoD", 0.05));
        edDgnVelTx->setValue(f.ReadFloat(TestSpojStorage, "DgnVelTx", 1.5));
        // Stored as whole hundredths: 5 in the file gives 0.05 here, and SaveSettings multiplies
        // by 100 again.
        FSpO.PosRamu = f.ReadInteger(TestSpojStorage, "PosRamecku", 5) / 100.0;
    }
}

TFTestSpR_Tr::~TFTestSpR_Tr() {
    // The auxiliary line lies in the shared map overlay and would otherwise outlive the window
    // that drew it.
    SmazPomocnou();
    if (MessageBus().MainWindow())
        TChybyKrok::NicNaMape();
}

void TFTestSpR_Tr::BuildParametry(QWidget* page) {
    auto* g = new QGridLayout(page);
    // Builds one row of the page: the check box, its limit if the test has one, and the counter in
    // St. The row number doubles as the index of St, so it has to be one of the Ch values.
    auto test = [&](int row, const char* caption, QDoubleSpinBox* edit) {
        auto* b = new QCheckBox(QString::fromUtf8(caption), page);
        b->setChecked(true);
        g->addWidget(b, row, 0);
        if (edit) {
            g->addWidget(edit, row, 1);
            // The link runs through the signal, so it covers later changes; showEvent sets the
            // state for the boxes as they are when the window appears.
            connect(b, &QCheckBox::toggled, edit, &QWidget::setEnabled);
        }
        St[size_t(row)] = new QLabel("0 ", page);
        g->addWidget(St[size_t(row)], row, 2);
        return b;
    };
    edMinLen = Limit(page, 3, 0.001, 9999.999, 0.05);
    edMaxLen = Limit(page, 3, 0.001, 9999.999, 200.01);
    edBlBo = Limit(page, 3, 0.001, 9999.999, 0.05);
    cbxMinLen = test(ChKratke, "Spojnice  &kratší než", edMinLen);
    cbxMaxLen = test(ChDlouhe, "Spojnice &delší než", edMaxLen);
    cbxBlBo = test(ChBlizke, "Blízké body", edBlBo);
    cbxVolKon = test(ChVolne, "&Volné konce", nullptr);
    cbxDupl = test(ChDupl, "&Duplicitní spojnice", nullptr);
    cbxPrus = test(ChPrus, "Křížení hran KN", nullptr);
    LabVolOzn = new QLabel(page);
    // Takes the middle column, which is free in this row because the loose ends have no limit to
    // enter.
    g->addWidget(LabVolOzn, ChVolne, 1);
    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton("Start kontrol", page);
    BtnTXT = new QPushButton("Popisy", page);
    BtnTXT->setToolTip("Kolize liniové kresby s parc.čísly,texty a značkami kultur");
    BtnOdznac = new QPushButton("Odznačit volné", page);
    BtnOdznac->setToolTip("Odstraní značky Volný konec ");
    BtnOdznac->setEnabled(false);
    for (QPushButton* b : {Button1, BtnTXT, BtnOdznac})
        buttons->addWidget(b);
    // ChybCount is the first row below the tests: they occupy rows 0 to 5, the buttons row 6 and
    // the list of projects row 7.
    g->addLayout(buttons, ChybCount, 0, 1, 3);
    CbxProj = new QComboBox(page);
    CbxProj->hide();
    g->addWidget(CbxProj, ChybCount + 1, 0, 1, 3);
    connect(CbxProj, &QComboBox::activated, this, [this](int i) { Projekt(i); });
    connect(Button1, &QPushButton::clicked, this, [this] { StartKontrol(); });
    connect(BtnTXT, &QPushButton::clicked, this, [this] { Popisy(); });
    connect(BtnOdznac, &QPushButton::clicked, this, [this] { Odznacit(); });
}

void TFTestSpR_Tr::BuildChyby(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    auto* druh = new QHBoxLayout;
    auto* lab = new QLabel("&Druh chyby", page);
    ComboBox1 = new QComboBox(page);
    for (const char* item : ChybItems)
        ComboBox1->addItem(QString::fromUtf8(item));
    lab->setBuddy(ComboBox1);
    ComboBox2 = new QComboBox(page);
    // The third item is empty and has no findings; List answers it with null.
    for (const char* item : {"Text ramečků popisu", "Test zvětšených rámečků popisu", ""})
        ComboBox2->addItem(QString::fromUtf8(item));
    ComboBox2->hide();
    druh->addWidget(lab);
    druh->addWidget(ComboBox1);
    druh->addWidget(ComboBox2);
    v->addLayout(druh);
    auto* tlac = new QHBoxLayout;
    auto button = [&](const char* text, const char* hint) {
        auto* b = new QToolButton(page);
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(hint));
        tlac->addWidget(b);
        return b;
    };
    spbFirst = button("|<", "První chyba");
    spbPrior = button("<", "Předchozí chyba");
    spbNext = button(">", "Další chyba");
    spbLast = button(">|", "Poslední chyba");
    edAerrInd = new QSpinBox(page);
    edAerrInd->setRange(0, 999999);
    AttButton1 = new QPushButton("OK", page);
    stPozErr = new QLabel(page);
    tlac->addWidget(edAerrInd);
    tlac->addWidget(AttButton1);
    tlac->addWidget(stPozErr);
    v->addLayout(tlac);
    LabErr = new QLabel(page);
    LabErr->setToolTip("Kliknutím najedete na element");
    // A QLabel has no signal for a click, so eventFilter catches the press and passes its x on,
    // which decides between two elements.
    LabErr->installEventFilter(this);
    v->addWidget(LabErr);
    TBToolbar1 = new QWidget(page);
    auto* tb = new QHBoxLayout(TBToolbar1);
    tb->setContentsMargins(0, 0, 0, 0);
    // The button is added even when its command is not found, but then has no text. The command is
    // looked up again at the click rather than held by a pointer from the time of building.
    for (const TCmd c : OpravyCmds) {
        if (c == TCmd::fnLyxDelElem)
            tb->addSpacing(8);
        auto* b = new QToolButton(TBToolbar1);
        if (const TCmdAction* a = CmdLstPtr() ? CmdLst().Fn(c) : nullptr) {
            b->setText(QString::fromStdString(a->Caption));
            b->setToolTip(QString::fromStdString(a->Hint));
            b->setEnabled(a->Built());
        }
        connect(b, &QToolButton::clicked, this, [c] {
            if (TCmdAction* a = CmdLstPtr() ? CmdLst().Fn(c) : nullptr)
                a->Execute();
        });
        tb->addWidget(b);
        Commands.push_back(b);
    }
    v->addWidget(TBToolbar1);
    auto* opravy = new QHBoxLayout;
    BtnSelect = new QPushButton("Vybrat ve QYD", page);
    Button5 = new QPushButton("Označ volné konce", page);
    Button5->setToolTip("Vloží na volné konce značku Volný konec");
    BtnOprav = new QPushButton("Odstraň kratší než", page);
    edVolDel = Limit(page, 2, 0.01, 999, 0.1);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnSelect, Button5, BtnOprav, edVolDel})
        opravy->addWidget(w);
    v->addLayout(opravy);
    // Connected after the boxes are filled, since adding the first item already changes the index.
    // ListChosen uses the widgets built above and must not run before they exist.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ListChosen(); });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { ListChosen(); });
    connect(spbFirst, &QToolButton::clicked, this, [this] { UkazChybu(0); });
    // The step may lead outside the list at either end; UkazChybu brings it back into range.
    connect(spbPrior, &QToolButton::clicked, this, [this] { UkazChybu(FKrok.Pozice() - 1); });
    connect(spbNext, &QToolButton::clicked, this, [this] { UkazChybu(FKrok.Pozice() + 1); });
    connect(spbLast, &QToolButton::clicked, this, [this] {
        if (TMemRec* l = List())
            UkazChybu(l->Count() - 1);
    });
    connect(AttButton1, &QPushButton::clicked, this,
            [this] { UkazChybu(std::max(edAerrInd->value(), 1) - 1); });
    connect(BtnOprav, &QPushButton::clicked, this,
            [this] { Druh() == ChDlouhe ? Rozdelit() : OdstranKratsi(); });
    connect(BtnSelect, &QPushButton::clicked, this, [this] { VybratVeQyd(); });
    connect(Button5, &QPushButton::clicked, this, [this] { OznacVolne(); });
}

void TFTestSpR_Tr::SetGDS(TGdsPoly* drawing) {
    FSpO.SetGds(drawing);
    // The findings hold element numbers and places of the previous drawing, so they are dropped
    // together with it.
    FSpO.NulujTest();
}

void TFTestSpR_Tr::ReleaseGds(TGdsPoly* drawing) {
    if (drawing != FSpO.Gds())
        return;
    // Hiding runs hideEvent, which saves the settings and calls OnHide, while the drawing is still
    // bound.
    hide();
    if (FRunning) {
        FReleasePending = true; // the run still uses the drawing, which its hold keeps
        return;
    }
    FReleasePending = false;
    FSpO.SetGds(nullptr);
}

void TFTestSpR_Tr::Show() {
    show();
    raise();
}

void TFTestSpR_Tr::showEvent(QShowEvent* e) {
    // Whatever command the drawing has in progress is cancelled before the window comes up.
    if (TGdsPoly* g = FSpO.Gds())
        g->Cancel();
    PanMoznosti->hide();
    edMinLen->setEnabled(cbxMinLen->isChecked());
    edMaxLen->setEnabled(cbxMaxLen->isChecked());
    edBlBo->setEnabled(cbxBlBo->isChecked());
    PocetOznacenych();
    // ProjList and the items of the box are rebuilt together, because Projekt uses the index of
    // the chosen item to find the project.
    ProjList.clear();
    CbxProj->clear();
    if (TAbstractRepos* r = FSpO.Gds() ? FSpO.Gds()->Repos() : nullptr)
        r->TestPloProjekt(&ProjList);
    for (const auto& pr : ProjList)
        CbxProj->addItem(QString::fromStdString("projekt-" + pr->Name));
    CbxProj->setVisible(!ProjList.empty());
    QWidget::showEvent(e);
}

void TFTestSpR_Tr::hideEvent(QHideEvent* e) {
    SaveSettings();
    if (OnHide)
        OnHide();
    QWidget::hideEvent(e);
}

void TFTestSpR_Tr::wheelEvent(QWheelEvent* e) {
    if (TMainPom* pom = MainPomPtr()) {
        const QPoint at = e->globalPosition().toPoint();
        pom->TestMouseWheel({}, e->angleDelta().y(), {at.x(), at.y()});
    }
    // Accepted even without a main window, so the wheel does not travel on to a parent widget.
    e->accept();
}

// A limit is stored only while its edit is enabled.
void TFTestSpR_Tr::SaveSettings() {
    const std::string ini = IniFileName();
    if (ini.empty())
        return;
    // The file is read in whole and written back by UpdateFile, so the entries that are not
    // touched here keep their values.
    platform::TMemIniFile f(ini);
    TQtPlacementTarget target(this);
    WriteFormPlacement(target, f, TestSpojStorage);
    if (edMinLen->isEnabled())
        f.WriteFloat(TestSpojStorage, "MinLen", edMinLen->value());
    if (edMaxLen->isEnabled())
        f.WriteFloat(TestSpojStorage, "MaxLen", edMaxLen->value());
    if (edBlBo->isEnabled())
        f.WriteFloat(TestSpojStorage, "BlBoD", edBlBo->value());
    f.WriteFloat(TestSpojStorage, "DgnVelTx", edDgnVelTx->value());
    // Rounded, not cut off: 0.29 * 100 is 28.999999999999996 in double and would be stored as 28.
    f.WriteInteger(TestSpojStorage, "PosRamecku", int32_t(std::lround(FSpO.PosRamu * 100)));
    f.UpdateFile();
}

void TFTestSpR_Tr::StartKontrol() {
    // VyberTopo has the lines chosen, and a refusal ends it here. Projekt and OdstranKratsi call
    // Kontrola directly and so reuse the choice that is already set.
    if (FRunning || !FSpO.Gds() || !FSpO.VyberTopo())
        return;
    Kontrola();
}

void TFTestSpR_Tr::Kontrola() {
    Beh(false);
}

void TFTestSpR_Tr::Popisy() {
    if (FRunning || !FSpO.Gds() || !FSpO.VyberTopoTxt())
        return;
    Beh(true);
}

// Runs the label test (txt) or the line test from start to end: locks the window, clears the old
// results, tests, writes the counts and at last catches up on a postponed release. The caller has
// to have the topology chosen before.
void TFTestSpR_Tr::Beh(bool txt) {
    if (FRunning || !FSpO.Gds())
        return;
    FRunning = true;
    Label2->clear();
    PanMoznosti->hide();
    BtnOdznac->setEnabled(false);
    Button1->setEnabled(false);
    for (QLabel* l : St)
        l->setText("0 ");
    // The order of the switches is that of SetTestPar and differs from the Ch values: duplicates
    // come first and close points last. As they are all bool, the compiler would not notice a
    // swap.
    FSpO.SetTestPar(edMinLen->value(), edMaxLen->value(), edBlBo->value(), cbxDupl->isChecked(),
                    cbxMinLen->isChecked(), cbxMaxLen->isChecked(), cbxVolKon->isChecked(),
                    cbxPrus->isChecked(), cbxBlBo->isChecked());
    FSpO.NulujTest();
    // The progress pumps: a drawing closed meanwhile is freed when the hold ends, after the run.
    TPassHold<TGDSource> hold(*FSpO.Gds());
    // Events are handled during the run, so the disabled window keeps clicks from changing the
    // parameters or starting a correction on lists that are being filled.
    setEnabled(false);
    // Restores the window on every way out, an exception from the test included. It is declared
    // after hold and therefore destroyed before it, so the window is usable again by the time the
    // drawing may be freed.
    struct TEnd {
        TFTestSpR_Tr& W;
        ~TEnd() {
            W.Button1->setEnabled(true);
            W.setEnabled(true);
            W.FRunning = false;
        }
    } end{*this};
    uint32_t t = 0, t1 = 0;
    int32_t n = 0;
    const char* prubeh = txt ? "Test textů ...%d/%d" : "Test spojnic ...%d/%d";
    const TPisKec kec = [this, prubeh](int32_t i, int32_t count, bool pis) {
        // Updates at every thousandth element, as repainting and pumping for each one would slow
        // the test down; pis forces a report at any index.
        if (!pis && i % 1000 != 0)
            return;
        // An index of -1 with pis marks the building of the index, for which there is no count to
        // show.
        setWindowTitle(pis && i == -1 ? QString("Indexuji...")
                                      : QString::fromStdString(platform::Format(prubeh, {i, count})));
        platform::PumpEvents(); // the shell's guarded pump: the window is not freed under it
    };
    txt ? FSpO.TestujTxtObj(t, t1, n, kec) : FSpO.TestujObj(t, t1, n, kec);
    // Also brings back BtnOdznac, which was disabled at the start of the run, if there are marks
    // to remove.
    PocetOznacenych();
    TTestSpojErr& e = FSpO.ErrO;
    setWindowTitle(QString::fromStdString(
        txt ? platform::Format("Test textů n:%d e1:%d e2:%d (%0.1f+%0.1fs)",
                               {n, e.PrusTx->Count(), e.Pruser->Count(), t / 1000.0, t1 / 1000.0})
            : platform::Format("Test spojnic n:%d e:%d (%0.1f+%0.1fs)",
                               {n, FSpO.NumErr, t / 1000.0, t1 / 1000.0})));
    // After a label test the duplicates' counter counts the exact frames' collisions.
    const int32_t counts[] = {e.MMin->Count(),
                              e.MMax->Count(),
                              e.BlBo->Count(),
                              e.VolKon->Count(),
                              txt ? e.PrusTx->Count() : e.Dupl->Count(),
                              e.Pruser->Count()};
    // counts must have as many entries as St, in the order of the rows.
    for (size_t i = 0; i < St.size(); ++i)
        St[i]->setText(QString::number(counts[i]) + " ");
    PanMoznosti->setVisible(FSpO.NumErr > 0 && Pages->currentIndex() == 0);
    if (txt && FSpO.NumErr > 0) {
        // The list is chosen before the page is turned, so that the handler of currentChanged
        // finds the right one. If the exact frames have no collision, the findings are those of
        // the enlarged frames, item 1.
        ComboBox2->setCurrentIndex(e.PrusTx->Count() > 0 ? 0 : 1);
        Pages->setCurrentIndex(1);
    }
    if (FReleasePending) {
        // Cleared ahead of TEnd, because ReleaseGds would only postpone the release again while a
        // run is reported.
        FRunning = false;
        ReleaseGds(FSpO.Gds());
    }
}

// Returns the list behind the current choice, still owned by FSpO. Null is a normal answer, for an
// empty item or no selection, and callers test for it.
TMemRec* TFTestSpR_Tr::List() const {
    const TTestSpojErr& e = FSpO.ErrO;
    if (FSpO.JeTestTxt)
        return ComboBox2->currentIndex() == 0   ? e.PrusTx.get()
               : ComboBox2->currentIndex() == 1 ? e.Pruser.get()
                                                : nullptr;
    switch (ComboBox1->currentIndex()) {
    case ChKratke:
        return e.MMin.get();
    case ChDlouhe:
        return e.MMax.get();
    case ChBlizke:
        return e.BlBo.get();
    case ChVolne:
        return e.VolKon.get();
    case ChDupl:
        return e.Dupl.get();
    case ChPrus:
        return e.Pruser.get();
    default:
        return nullptr;
    }
}

// Tells whether the chosen list was really checked, from the parameters of the last run and not
// from the check boxes. An empty list can thus be told from a test that was left out.
bool TFTestSpR_Tr::TestOn() const {
    const TTestSpojParam& p = FSpO.ErrO.FPar;
    if (FSpO.JeTestTxt)
        return ComboBox2->currentIndex() == 0 ? FSpO.ErrO.PrusTx->Count() > 0 : p.JePruse;
    const int32_t item = ComboBox1->currentIndex();
    const bool on[] = {p.JeMMin, p.JeMMax, p.JeBlBo, p.JeVolKon, p.JeDupl, p.JePruse};
    // The index is -1 when nothing is selected, so it is checked before the array is read.
    return item >= 0 && item < ChybCount && on[item];
}

int32_t TFTestSpR_Tr::Druh() const {
    // After a label test both lists count as crossings, which makes UkazChybu read their records
    // as pairs of elements.
    return FSpO.JeTestTxt ? ChPrus : ComboBox1->currentIndex();
}

// Prepares the second page for the chosen list and shows its first finding. It has to be called
// again after each change of the lists, as the corrections below do.
void TFTestSpR_Tr::ListChosen() {
    const int32_t item = Druh();
    TMemRec* l = List();
    const bool on = TestOn() && l;
    for (QWidget* w :
         std::initializer_list<QWidget*>{spbFirst, spbPrior, spbNext, spbLast, edAerrInd, AttButton1})
        w->setEnabled(on);
    TBToolbar1->setEnabled(on);
    const int32_t n = l ? l->Count() : 0;
    const bool cara = !FSpO.JeTestTxt;
    // Both conditions share BtnOprav and cannot hold together, since they need different kinds.
    const bool kratsi = cara && item == ChVolne && FSpO.nVolUsecka > 0;
    const bool dlouhe = cara && item == ChDlouhe && n > 0;
    BtnOprav->setVisible(kratsi || dlouhe);
    BtnOprav->setText(dlouhe ? "Rozdělit" : "Odstraň kratší než");
    if (dlouhe)
        BtnOprav->setToolTip("Rozdělí dlouhé úsečky");
    edVolDel->setVisible(kratsi);
    BtnSelect->setVisible(cara && (item == ChKratke || item == ChDlouhe) && n > 0);
    Button5->setVisible(cara && item == ChVolne && n > 0);
    if (kratsi) {
        std::string hint = "Úsečky s volným koncem";
        // The last class has no upper bound, so the loop stops before it and the line with ">"
        // shows its count. A class with Mez 0.1 and Pocet 3 gives " 0.10m 3x".
        for (size_t c = 0; c + 1 < FSpO.nVolA.size(); ++c)
            hint += platform::Format("\n%5.2fm %dx", {FSpO.nVolA[c].Mez, FSpO.nVolA[c].Pocet});
        hint += platform::Format("\n  >    %dx", {FSpO.nVolA.back().Pocet});
        BtnOprav->setToolTip(QString::fromStdString(hint));
    }
    // Comes last, because it narrows the state of the four arrows set above to what the position
    // allows.
    UkazChybu(0);
}

// Shows finding i, counted from 0, in the label, in the counter and in the map. Any i is accepted:
// with 5 findings, -1 shows the first and 5 the last.
void TFTestSpR_Tr::UkazChybu(int32_t i) {
    // The line drawn for the previous finding goes first, as ErrEl can remember only one.
    SmazPomocnou();
    const int32_t item = Druh();
    TMemRec* l = List();
    const int32_t n = l ? l->Count() : 0;
    // The stepper is told the count only when it differs, for instance after a correction has
    // emptied the list.
    if (FKrok.Pocet() != n)
        FKrok.SetPocet(n);
    // For an empty list the upper bound is raised from -1 to 0, since std::clamp needs a lower
    // bound that is not above the upper one.
    FKrok.Na(std::clamp(i, 0, std::max(n - 1, 0)));
    const TChybyNavigace nav = FKrok.Navigace();
    spbFirst->setEnabled(nav.Prvni);
    spbPrior->setEnabled(nav.Predchozi);
    spbNext->setEnabled(nav.Dalsi);
    spbLast->setEnabled(nav.Posledni);
    // The number and its button follow the check being on (ListChosen).
    {
        const QSignalBlocker b(edAerrInd);
        edAerrInd->setValue(FKrok.Pozice() + 1);
    }
    stPozErr->setText(QString::fromStdString(FKrok.Text()));
    if (n == 0) {
        LabErr->clear();
        return;
    }
    const TObjSelect& s = SelAt(*l, FKrok.Pozice());
    std::string text;
    if (item == ChBlizke) {
        int32_t at[2] = {};
        // The record keeps the nearest point as two integers in raw bytes; memcpy reads them
        // without regard to alignment or type.
        std::memcpy(at, s.Data.Variant, sizeof at);
        const TAbstractRepos* r = FSpO.Gds() ? FSpO.Gds()->Repos() : nullptr;
        // The point is converted as a rectangle of zero size, with both corners equal, so P1 of
        // the result is the point itself.
        const TDRect nearest = r ? r->ToLimD({at[0], at[1], at[0], at[1]}) : TDRect{};
        text = platform::Format("Id=%d d=%0.3f", {int32_t(s.Data.IDO4), DistDP(s.Data.P[0], nearest.P1())});
        if (TGDSpom* spom = Disp().SpomGlob)
            ErrEl = spom->AddStraightL(s.Data.P[0], nearest.P1(), 13, 0, 1, 3, 0, 0, 1.0, 1.5, 13, 13);
    } else if (item == ChDupl) {
        int32_t other = 0;
        // For a duplicate the same bytes hold the number of the other element.
        std::memcpy(&other, s.Data.Variant, sizeof other);
        text = platform::Format("Id1=%d Id2=%d", {int32_t(s.Data.IDO4), other});
    } else if (item == ChPrus) {
        // The records of this kind are pairs. s, taken from the same address, is the first half,
        // and that is what the map shows below.
        const auto& x = *static_cast<const TIntersectRecX*>(l->GetRecPtr(FKrok.Pozice()));
        // NajedNaElement reads this text back: it looks for "=" and for the two spaces before Id2,
        // so the format must not change without it.
        text = platform::Format("Id1=%d/%d:%0.2f  Id2=%d/%d:%0.2f",
                                {int32_t(x.e1.Data.IDO4), SelPart(x.e1), double(SelS(x.e1)),
                                 int32_t(x.e2.Data.IDO4), SelPart(x.e2), double(SelS(x.e2))});
    } else {
        text = platform::Format("Id=%d", {int32_t(s.Data.IDO4)});
    }
    LabErr->setText(QString::fromStdString(text));
    TChybyKrok::UkazNaMape(s);
}

// A protocol file of the title asked for in the drawing's folder; none when cancelled.
std::optional<std::string> TFTestSpR_Tr::ProtokolSoubor(const char* title) const {
    TFileDialogSpec spec;
    spec.Title = title;
    spec.DefaultExt = "TXT";
    spec.Filter = "*.TXT (*.TXT)";
    // Needs a bound drawing; both callers have checked for one before they ask.
    spec.InitialDir = platform::ExtractFilePath(FSpO.Gds()->SourceName());
    return ShellDialogs().SaveFileName(spec);
}

namespace {

void ZapisProtokol(const std::string& file, const std::vector<std::string>& lines) {
    try {
        WriteTextLines(file, lines);
    } catch (const std::exception& e) {
        // A failed write is reported here and goes no further, so the callers carry on with their
        // work.
        ShellDialogs().ShowError(e.what());
    }
}

} // namespace

void TFTestSpR_Tr::Protokol() {
    TGdsPoly* g = FSpO.Gds();
    if (!g)
        return;
    // The time is taken when the protocol is written, not when the check was run.
    if (const std::optional<std::string> file = ProtokolSoubor("Protokol kontroly spojnic"))
        ZapisProtokol(
            *file, ProtokolKontroly(FSpO, g->SourceName(), FormatDateTime("d.M.yyyy h:mm:ss", LocalNow())));
}

void TFTestSpR_Tr::SmazPomocnou() {
    if (TGDSpom* spom = Disp().SpomGlob)
        spom->DelElem_(ErrEl);
    // Forgotten even when there is no overlay, so that a stale pointer is never passed on for
    // deletion later.
    ErrEl = nullptr;
}

bool TFTestSpR_Tr::eventFilter(QObject* o, QEvent* e) {
    if (o == LabErr && e->type() == QEvent::MouseButtonPress)
        NajedNaElement(static_cast<QMouseEvent*>(e)->position().toPoint().x());
    // The press is only watched; the event then takes its usual way.
    return QWidget::eventFilter(o, e);
}

// The first word of the label names the element, or with "Id2" the second part right of the first's width;
// its number follows "=" up to "/".
void TFTestSpR_Tr::NajedNaElement(int x) {
    // With "Id1=12/3:4.50  Id2=45/1:0.80" a click on the left part takes "Id1=12/3:4.50" and gives
    // 12, and a click beyond the width of that part takes "Id2=45/1:0.80" and gives 45.
    const std::string text = LabErr->text().toStdString();
    std::string word = text.substr(0, text.find(' '));
    if (const size_t two = text.find("  Id2");
        two != std::string::npos &&
        x > LabErr->fontMetrics().horizontalAdvance(QString::fromStdString(text.substr(0, two))))
        word = text.substr(two + 2);
    const size_t eq = word.find('=');
    // atoi stops at the first character that is not a digit, which cuts off the part number; a
    // text without "=" gives 0 and is turned away below.
    const int32_t id = eq == std::string::npos ? 0 : std::atoi(word.c_str() + eq + 1);
    TGdsPoly* g = FSpO.Gds();
    TAbstractRepos* r = g ? g->Repos() : nullptr;
    TMemRec* l = List();
    // The element may have been deleted since the check, so GotoObj_ has to find it before it is
    // selected.
    if (id <= 0 || !r || !l || FKrok.Pozice() < 0 || FKrok.Pozice() >= l->Count() || !r->GotoObj_(r->St, id))
        return;
    // A copy, so that putting in the clicked element's number leaves the finding in the list as it
    // was.
    TObjSelect s = SelAt(*l, FKrok.Pozice());
    s.Data.IDO4 = id;
    g->ClearSelection();
    g->SetSelectionInd(id, elSelect);
    TChybyKrok::UkazNaMape(s);
}

void TFTestSpR_Tr::Projekt(int index) {
    TGdsPoly* g = FSpO.Gds();
    TAbstractRepos* r = g ? g->Repos() : nullptr;
    if (FRunning || !r || !r->LFeaM || index < 0 || size_t(index) >= ProjList.size())
        return;
    int32_t typ = 0;
    bool pk = false, bon = false, zab = false;
    // NastavTopoProj writes the project's choice straight into the drawing's topology, and 0 lets
    // the check start without asking VyberTopo. The remaining results are required by the call but
    // not used here.
    if (r->LFeaM->NastavTopoProj(ProjList[size_t(index)].get(), &g->Topo0(), typ, pk, bon, zab) == 0)
        Kontrola();
}

void TFTestSpR_Tr::VybratVeQyd() {
    TGdsPoly* g = FSpO.Gds();
    TMemRec* l = List();
    if (!g || !l)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Adds to the selection already there, as nothing is cleared before.
    for (int32_t i = 0; i < l->Count(); ++i)
        g->SetSelectionInd(int32_t(SelAt(*l, i).Data.IDO4), elSelect);
    QApplication::restoreOverrideCursor();
}

void TFTestSpR_Tr::Rozdelit() {
    TGdsPoly* g = FSpO.Gds();
    TAbstractRepos* r = g ? g->Repos() : nullptr;
    if (!r)
        return;
    // Cancelling the dialog gives up only the protocol; the lines are split all the same, and prot
    // stays empty.
    const std::optional<std::string> file = ProtokolSoubor("Protokol rozdělení spojnic");
    // Starts with one empty line because prot appends to the last one: the texts "a" and then "b"
    // with crlf give the line "ab" and open the next.
    std::vector<std::string> lines(1);
    TTiskProt prot;
    if (file)
        prot = [&lines](bool crlf, const std::string& t) {
            lines.back() += t;
            if (crlf)
                lines.emplace_back();
        };
    TObjSelectMem& dlouhe = *FSpO.ErrO.MMax;
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < dlouhe.Count(); ++i)
        ids.push_back(int32_t(SelAt(dlouhe, i).Data.IDO4));
    // An element can be in the list more than once, but is to be split once: 7, 3, 7 becomes 3, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (const int32_t id : ids)
        r->VlozBody(r->St, prot, FSpO.ErrO.FPar.MaxLen, id);
    // The entries describe the lines as they were before the split. The numbers were copied to
    // ids, so the list is no longer needed.
    dlouhe.Clear();
    if (file) {
        // The last crlf leaves an empty line open, which would end up in the file.
        if (lines.back().empty())
            lines.pop_back();
        ZapisProtokol(*file, lines);
    }
    ListChosen();
}

void TFTestSpR_Tr::OznacVolne() {
    TGdsPoly* g = FSpO.Gds();
    TAbstractRepos* r = g ? g->Repos() : nullptr;
    TFeatureRec f;
    // Needs the feature of the mark: FVOLKON is 0 when there is none, and GetFeat must be able to
    // supply it.
    if (!r || !r->LFeaM || FSpO.FVOLKON == 0 || !r->LFeaM->GetFeat(FSpO.FVOLKON, f))
        return;
    g->Cancel();
    TObjSelectMem& volne = *FSpO.ErrO.VolKon;
    std::vector<TSymbolPlace> at;
    // Ends that already carry a mark are left out, so repeated use does not stack marks on one
    // place.
    for (int32_t i = 0; i < volne.Count(); ++i)
        if (const TDPoint p = SelAt(volne, i).Data.P[0]; !FSpO.JeOznacen(p))
            at.push_back({p, 0});
    // Adds the number that AddSymbols returns, so the counter follows what was inserted and not
    // what was asked for.
    FSpO.nFVOLKON += AddSymbols(*r, f, at, false);
    volne.Clear();
    Button5->hide();
    PocetOznacenych();
    ListChosen();
}

// "Chyby do DGN": a new design file in the program's data folder, a text per finding.
void TFTestSpR_Tr::ChybyDoDgn() {
    Label2->setText("...");
    std::string file;
    if (!WorkGdsPorts().Dialogs || !WorkGdsPorts().Dialogs->ZvolDgn(FilesCtx().DataDir, FSeed, file, ""))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (TMainPom* pom = MainPomPtr())
        pom->PisStatus("Výstup do " + file);
    int32_t n = 0;
    try {
        // The qualified name is needed: inside the method the plain one would find the method
        // itself. n is filled by reference, so the handler below can show how far the export came.
        tarvo::ChybyDoDgn(FSpO, file, edDgnVelTx->value(), n);
    } catch (const std::exception& e) {
        // The wait cursor is taken off before the message, which waits for the user.
        QApplication::restoreOverrideCursor();
        Label2->setNum(n);
        ShellDialogs().ShowError(e.what());
        return;
    }
    QApplication::restoreOverrideCursor();
    Label2->setNum(n);
}

// "Odstraň kratší než": the loose two-vertex lines not longer than the field.
void TFTestSpR_Tr::OdstranKratsi() {
    TGdsPoly* g = FSpO.Gds();
    if (!g || !g->Repos())
        return;
    // The limit is the field of the second page, independent of the limit for short lines on the
    // first.
    SmazVolneUsecky(*g, *FSpO.ErrO.VolKon, edVolDel->value());
    // The findings of the deleted lines go: the check runs again on the same lines.
    Kontrola();
    ListChosen();
}

void TFTestSpR_Tr::Odznacit() {
    TGdsPoly* g = FSpO.Gds();
    TAbstractRepos* r = g ? g->Repos() : nullptr;
    if (!r || FSpO.FVOLKON == 0)
        return;
    // The marks are collected first and deleted afterwards, because the walk and the deletion use
    // the same cursor r->St, and deleting would disturb the walk.
    std::vector<int32_t> marks;
    r->StartObjekty(NoLimits(), true, r->St);
    while (r->NextObjektRO(r->St))
        if (r->St.ActObj->IdfEl() == FSpO.FVOLKON)
            marks.push_back(r->St.ActObj->ElInd);
    for (const int32_t id : marks)
        if (r->GotoObj_(r->St, id))
            r->DeleteElement(r->St);
    // The counter is set directly instead of being counted again, and the label and the button
    // then follow it.
    FSpO.nFVOLKON = 0;
    PocetOznacenych();
}

// Brings the note beside the loose ends and the button for removing the marks in line with
// nFVOLKON; to be called after each change of that counter.
void TFTestSpR_Tr::PocetOznacenych() {
    const int32_t n = FSpO.nFVOLKON;
    LabVolOzn->setText(n > 0 ? QString::fromStdString(platform::Format("(%d x označen)", {n})) : QString());
    BtnOdznac->setEnabled(n > 0);
}

} // namespace tarvo
