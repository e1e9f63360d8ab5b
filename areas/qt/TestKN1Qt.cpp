/*
 * Checks the parcel-number centroids of a drawing against the parcels of its database, which is
 * either a work database or a dBASE table. Testuj binds the drawing and fills the first page;
 * Pokracuj turns to the second, where LoadPC reads parcels and centroids into V, from which the
 * lists and the grid are drawn. FRadky translates grid rows to indexes of V.Tab, so clicks, drags
 * and searches go through it. AppendPC and DeletePC keep V current as centroids change, with the
 * redraw put off to a timer. TestCentrKul13 stands apart: it runs one comparison and leaves its
 * findings in the shared element list.
 */
#include "areas/qt/TestKN1Qt.h"

#include "foundation/DSysUtil_HourGlass.h" // THourGlass
#include "foundation/qt/QtForms.h"  // ReadWindowPlacement
#include "foundation/qt/QtLoops.h" // ExecDrag

#include "areas/SelParCisEx.h" // EFlagPlanOrMap
#include "areas/qt/MereniPloch.h"
#include "areas/qt/UkazPrvek.h"
#include "foundation/DSysUtil_Numbers.h" // FloatToStrTrunc
#include "display/DgData.h"            // GDM_GDSCLOSED
#include "display/ChybyKrok.h"         // NicNaMape
#include "display/DisplayMsg.h"        // GDM_SHOWELEMLIST
#include "foundation/DStream_TxFile.h" // WriteTextLines
#include "display/SezElem.h"           // SezElemList
#include "platform/Db.h"
#include "platform/Path.h" // ChangeFileExt
#include "platform/Format.h"
#include "shell/ShellContext.h" // ShellWindows
#include "shell/ShellDialogs.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h" // TArealObj
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_DbLink.h" // TCadastralLink
#include "workdrawing/DWorkGds_Msg.h"    // GDM_INSERTCENTR, GDM_ENDCMD
#include "workdrawing/MainPomPort.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QGroupBox>
#include <QRadioButton>
#include <QCloseEvent>
#include <QApplication>
#include <QMouseEvent>
#include <QMimeData>
#include <QDrag>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tarvo {

namespace {

const char* const SkupinyTexty[12] = {
    "1 KN stavební",          "2 KN pozemkové",         "3 zaniklé parcely EN",    "4 PK stavební",
    "5 PK pozemkové",         "6 GP příděl stavební",   "7 GP příděl pozemkové",   "8 jiné KU PK stavební",
    "9 jiné KU PK pozemkové", "10 jine KU GP stavební", "11 jine KU GP pozemkové", "12 jine KU EN"};

constexpr int32_t ZadnyLv = -123548;       // a sheet number no parcel has
constexpr uint32_t GDM_HLEDEJRADEK = 3025; // posted to itself: the grid to the quick search's key

void Naplnit(QComboBox* c, const std::vector<std::string>& items) {
    c->clear();
    for (const std::string& s : items)
        c->addItem(QString::fromStdString(s));
    c->setCurrentIndex(items.empty() ? -1 : 0);
}

platform::TDbConnection* Databaze(TGdsPoly& g) {
    // The cast gives null when there is no link or the link is of another kind, so callers must
    // test the result.
    auto* link = dynamic_cast<TCadastralLink*>(g.Repos()->AdoLnk);
    return link ? link->Connection() : nullptr;
}

// The drawing's parcels are in a dBASE attribute table (database kinds 1 and 2), not a work database.
bool JeDbf(TGdsPoly& g) {
    const int32_t typ = g.Repos()->KnDbTyp();
    return typ == 1 || typ == 2;
}

// The work database a check reads, none for a dBASE table; false, the user told, when the drawing has
// neither.
bool MaDatabazi(TGdsPoly& g, platform::TDbConnection*& db) {
    // A null db together with a true result means the dBASE table; Testuj and TestCentrKul13
    // choose their way of reading by it. Kind 0 counts as no database without the link being
    // looked at.
    db = JeDbf(g) || g.Repos()->KnDbTyp() == 0 ? nullptr : Databaze(g);
    if (JeDbf(g) || db)
        return true;
    TGdsPoly::NeniDB();
    return false;
}

// The drawing's dBASE parcel table, mapped.
TTestKnDbf DbfTabulka(TGdsPoly& g) {
    const TDbParc1RecN& db = g.Repos()->DbParc1R;
    return TTestKnDbf(db.jmdb, db.jmtb);
}

} // namespace

constexpr const char* UmisteniTestKn1 = "TestKn1\\";

TFTestKN1::TFTestKN1() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FTestKN1");
    setWindowTitle("Test parcel");
    auto* lay = new QVBoxLayout(this);
    Stranky = new QStackedWidget(this);
    lay->addWidget(Stranky);

    auto* start = new QWidget(Stranky);
    start->setObjectName("Start");
    auto* sl = new QHBoxLayout(start);
    Ku_List = new QListWidget(start);
    sl->addWidget(Ku_List);
    auto* skup = new QGridLayout;
    for (int i = 0; i < 12; ++i) {
        Skupiny[size_t(i)] = new QCheckBox(QString::fromUtf8(SkupinyTexty[i]), start);
        skup->addWidget(Skupiny[size_t(i)], i, 0);
        // Whichever box toggles, the slot looks at all the groups and territories again.
        // BtnPokracuj is created further down, which works because the slot reads the member only
        // when it runs.
        connect(Skupiny[size_t(i)], &QCheckBox::toggled, this, [this] {
            BtnPokracuj->setEnabled(
                std::any_of(Skupiny.begin(), Skupiny.end(), [](QCheckBox* b) { return b->isChecked(); }) &&
                std::any_of(FKu.begin(), FKu.end(), [](bool b) { return b; }));
        });
    }
    auto* zapni = new QPushButton(QString::fromUtf8("&Zapni vše"), start);
    auto* vypni = new QPushButton(QString::fromUtf8("&Vypni vše"), start);
    BtnPokracuj = new QPushButton(QString::fromUtf8("Pokračuj >"), start);
    BtnPokracuj->setEnabled(false);
    skup->addWidget(zapni, 12, 0);
    skup->addWidget(vypni, 13, 0);
    skup->addWidget(BtnPokracuj, 14, 0);
    // Shown with a work database only.
    BtnDoplnKU = new QPushButton(QString::fromUtf8("Doplň jiná KU z MDB"), start);
    skup->addWidget(BtnDoplnKU, 15, 0);
    connect(BtnDoplnKU, &QPushButton::clicked, this, [this] { DoplnJineKU(); });
    sl->addLayout(skup);
    Stranky->addWidget(start);

    auto* test = new QWidget(Stranky);
    test->setObjectName("Test");
    auto* tl = new QVBoxLayout(test);
    auto* menu = new QHBoxLayout;
    auto* nastaveni = new QPushButton(QString::fromUtf8("Nastavení"), test);
    auto* obnovit = new QPushButton(QString::fromUtf8("Obnovit"), test);
    auto* protokol = new QPushButton(QString::fromUtf8("Protokol"), test);
    menu->addWidget(protokol);
    menu->addWidget(nastaveni);
    menu->addWidget(obnovit);
    tl->addLayout(menu);
    auto* hledej = new QHBoxLayout;
    CbxKU = new QComboBox(test);
    CbxZdp = new QComboBox(test);
    CbxSk12 = new QComboBox(test);
    edParc = new QLineEdit(test);
    // Allows up to eleven digits or none. Eleven digits do not fit 32 bits, so FindNearestRow
    // reads the field as a double, and an empty field gives 0.
    edParc->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,11}"), edParc));
    for (QWidget* w : std::initializer_list<QWidget*>{CbxKU, CbxZdp, CbxSk12, edParc})
        hledej->addWidget(w);
    tl->addLayout(hledej);
    auto* seznamy = new QHBoxLayout;
    ListBox2 = new QListWidget(test);
    ListBox1 = new QListWidget(test);
    auto* bez = new QVBoxLayout;
    bez->addWidget(new QLabel(QString::fromUtf8("Parcelní čísla bez vazby na SPI"), test));
    bez->addWidget(ListBox2);
    auto* dupl = new QVBoxLayout;
    dupl->addWidget(new QLabel(QString::fromUtf8("Duplicitní čísla parcel"), test));
    dupl->addWidget(ListBox1);
    seznamy->addLayout(bez);
    seznamy->addLayout(dupl);
    tl->addLayout(seznamy);
    Grid = new QTableWidget(test);
    Grid->setColumnCount(10);
    Grid->setHorizontalHeaderLabels(
        {"Katuze", "ZDP", "sk12", "parcis", "parpod", "pardil", "vymera", "druhpoz", "LVCIS", "KuPuv"});
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    tl->addWidget(Grid);
    auto* dole = new QHBoxLayout;
    LabVolnych = new QLabel(test);
    BtnPohled = new QPushButton(QString::fromUtf8("Volná čísla"), test);
    dole->addWidget(LabVolnych);
    dole->addWidget(BtnPohled);
    auto* vklad = new QGroupBox(QString::fromUtf8("  Vkládání parcelních čísel "), test);
    auto* vl = new QHBoxLayout(vklad);
    RgVklad = new QButtonGroup(vklad);
    // The ids double as click counts: 0 forbids insertion, 1 and 2 are compared with the Kind that
    // the grid's single and double click pass to KlikGridu.
    int id = 0;
    for (const char* t : {"Zakázáno", "Jeden klik", "Dvojitý klik"}) {
        auto* b = new QRadioButton(QString::fromUtf8(t), vklad);
        b->setChecked(id == 0);
        RgVklad->addButton(b, id++);
        vl->addWidget(b);
    }
    dole->addWidget(vklad);
    TbPlochy = new QPushButton("Plochy", test);
    TbPlochy->setObjectName("TbPlochy");
    TbPlochy->setToolTip(QString::fromUtf8("Měření ploch "));
    LabArea = new QLabel(test);
    LabArea->setObjectName("LabArea");
    dole->addWidget(TbPlochy);
    dole->addWidget(LabArea);
    tl->addLayout(dole);
    Stranky->addWidget(test);

    connect(Ku_List, &QListWidget::itemChanged, this, [this] {
        // Rebuilds the flags from the whole list. It also runs while Testuj is still adding items
        // and the list is shorter than FKu, so both lengths bound the loop.
        for (int i = 0; i < Ku_List->count() && size_t(i) < FKu.size(); ++i)
            FKu[size_t(i)] = Ku_List->item(i)->checkState() == Qt::Checked;
        // Nothing is toggled here; the signal is sent with the present value just to have the
        // box's slot work out the state of BtnPokracuj again.
        if (!Skupiny.empty())
            emit Skupiny[0]->toggled(Skupiny[0]->isChecked());
    });
    connect(zapni, &QPushButton::clicked, this, [this] {
        for (QCheckBox* b : Skupiny)
            b->setChecked(true);
    });
    connect(vypni, &QPushButton::clicked, this, [this] {
        for (QCheckBox* b : Skupiny)
            b->setChecked(false);
    });
    connect(BtnPokracuj, &QPushButton::clicked, this, [this] { Pokracuj(); });
    connect(nastaveni, &QPushButton::clicked, this, [this] { Stranky->setCurrentIndex(0); });
    connect(obnovit, &QPushButton::clicked, this, [this] { LoadPC(); });
    connect(protokol, &QPushButton::clicked, this, [this] { Protokol(); });
    connect(BtnPohled, &QPushButton::clicked, this, [this] { PrepniPohled(); });
    // Posted and not called, so the search, which rewrites these same fields, runs after the
    // field's own signal has been handled.
    const auto hledat = [this] { platform::MessageBus().Post(FReceiver, GDM_HLEDEJRADEK); };
    // Qt emits activated for a choice by the user and not for a change from code, so filling the
    // boxes or setting them in FindNearestRow starts no new search.
    for (QComboBox* c : {CbxKU, CbxZdp, CbxSk12})
        connect(c, &QComboBox::activated, this, hledat);
    connect(edParc, &QLineEdit::editingFinished, this, hledat);
    const auto klikSeznamu = [this](QListWidgetItem* item) { UkazPrvek(item->data(Qt::UserRole).toInt()); };
    connect(ListBox1, &QListWidget::itemClicked, this, klikSeznamu);
    connect(ListBox2, &QListWidget::itemClicked, this, klikSeznamu);
    connect(Grid, &QTableWidget::cellClicked, this, [this](int row) { KlikGridu(row, 1); });
    Grid->viewport()->installEventFilter(this);
    // Qt reports the first click of a double click as a single one too, so KlikGridu gets kind 1
    // and then kind 2 and acts on the one that the radio group allows.
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int row) { KlikGridu(row, 2); });
    connect(RgVklad, &QButtonGroup::idClicked, this, [](int id) {
        // Insertion no longer wanted: the centroid insertion ends when it is the running command.
        if (id == 0)
            platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_ENDCMD, 1, int64_t{94});
    });
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg == GDM_HLEDEJRADEK)
            FindNearestRow();
        if (m.Msg == GDM_VIEWEVENT)
            FPlochy->KontrolaVstupu();
        // The pointer form of any_cast gives null for a payload of another type, which keeps the
        // value form after it from throwing. The closing of another drawing is ignored.
        if (m.Msg == GDM_GDSCLOSED && FVkd && std::any_cast<TGDSource*>(&m.LParam) &&
            std::any_cast<TGDSource*>(m.LParam) == FVkd)
            ReleaseDrawing();
    });
    // The measuring gets a function and not a pointer, so it sees the drawing bound at the moment
    // it asks, or null after ReleaseDrawing.
    FPlochy = std::make_unique<TMereniPloch>(
        *TbPlochy, [this] { return FVkd; },
        [this](double plocha, const TPomPloska&) {
            LabArea->setText(QString::fromStdString(FloatToStrTrunc(1, plocha)));
        });
    // The main window's running command ends before the measuring takes the map.
    FPlochy->PredStartem = [] {
        if (MainPomPort().Cmd != 0) {
            platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_ENDCMD, 0, int64_t{0});
            // Lets messages queued by the ending command be handled before the measuring starts.
            platform::MessageBus().processPendingMessages();
        }
    };
    if (ShellWindows().Find(TWinClass::TFPlochy1))
        SetPlosky(false);
    ReadWindowPlacement(*this, UmisteniTestKn1, {fpSize, fpLocation});
}

void TFTestKN1::SetPlosky(bool value) {
    FPlochy->SetPlosky(value);
    // An area measured earlier would otherwise stay on display with the measuring switched off.
    if (!value)
        LabArea->clear();
}

TFTestKN1::~TFTestKN1() {
    ReleaseDrawing();
    // The registered handler captures this window, so it must be gone before the members are
    // destroyed.
    platform::MessageBus().Unregister(FReceiver);
}

void TFTestKN1::ReleaseDrawing() {
    TbPlochy->setChecked(false); // no measuring without the drawing
    // Removing an entry that is not there changes nothing, so ReleaseDrawing may be called
    // repeatedly: at the start of a check, on closing and again in the destructor.
    auto& checks = ReposPorts().ParcelChecks;
    checks.erase(std::remove(checks.begin(), checks.end(), static_cast<TParcelCheckWindow*>(this)),
                 checks.end());
    FVkd = nullptr;
}

bool TFTestKN1::Testuj(TGdsPoly* AVkd) {
    // The former drawing is let go before anything can fail. The new one is bound only after its
    // territories were read, so a false result leaves the window without a drawing and
    // unregistered, and the window is entered in ParcelChecks once at most.
    ReleaseDrawing();
    if (!AVkd || !AVkd->Repos())
        return false;
    TAbstractRepos& r = *AVkd->Repos();
    FAkatuze_Kod = r.Hdr0.KATUZE_KOD;
    platform::TDbConnection* db = nullptr;
    if (!MaDatabazi(*AVkd, db))
        return false;
    // Remembered for the later steps: LoadPC and Protokol choose the source by it and fetch the
    // connection again themselves.
    FJeAdo = db != nullptr;
    std::vector<int32_t> ku;
    if (FJeAdo) {
        setWindowTitle(QString::fromStdString(platform::Format("Parcelní čísla  KU=%d", {FAkatuze_Kod})));
        try {
            platform::TDbStatement q =
                db->Prepare("Select Distinct Katuze_Kod From PAR where stav_dat=0 order by Katuze_Kod");
            while (q.Step())
                ku.push_back(int32_t(q.ColumnInt64(0)));
        } catch (const std::exception& e) {
            ShellDialogs().ShowMessage(
                std::string("K výkresu není připojena DB s tabulkou \"PAR\".\nChyba: ") + e.what());
            return false;
        }
    } else {
        setWindowTitle(QString::fromStdString("Parcelní čísla  KU=" + r.DbParc1R.jmtb));
        try {
            ku = TestKnKatuzeDbf(DbfTabulka(*AVkd), FAkatuze_Kod);
        } catch (const std::exception& e) {
            ShellDialogs().ShowMessage(e.what());
            return false;
        }
    }
    BtnDoplnKU->setVisible(FJeAdo);
    FVkd = AVkd;
    Ku_List->clear();
    FKuKody = ku;
    // FKu and FKuKody run parallel to the list items: one index means the same territory in all
    // three.
    FKu.assign(ku.size(), false);
    for (size_t i = 0; i < ku.size(); ++i) {
        auto* item = new QListWidgetItem(QString::number(ku[i]), Ku_List);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ku[i] == FAkatuze_Kod ? Qt::Checked : Qt::Unchecked);
        // Only the drawing's own territory starts ticked: with codes 10 and 20 and a drawing of 20
        // the flags are false, true. When the database lacks that code, nothing is ticked.
        FKu[i] = ku[i] == FAkatuze_Kod;
    }
    // Needed for an empty territory list, where no item signal comes and the button would keep its
    // state from the previous drawing.
    emit Skupiny[0]->toggled(Skupiny[0]->isChecked());
    Stranky->setCurrentIndex(0);
    ReposPorts().ParcelChecks.push_back(this);
    return true;
}

void TFTestKN1::TestCentrKul13(TGdsPoly* AVkd, bool NovyStav) {
    // Unlike Testuj, this check binds no drawing afterwards: AVkd is used during the call, and
    // later centroid changes are not followed.
    ReleaseDrawing();
    if (!AVkd || !AVkd->Repos())
        return;
    TAbstractRepos& r = *AVkd->Repos();
    FAkatuze_Kod = r.Hdr0.KATUZE_KOD;
    platform::TDbConnection* db = nullptr;
    if (!MaDatabazi(*AVkd, db))
        return;
    const char* nadpis = "Kontrola kresby stavebních parcel";
    MainPomPort().TmpStatus(nadpis);
    std::vector<TKul13Nalez> nalezy;
    try {
        const THourGlass kurzor; // while the check runs; a failure is shown once it has ended
        r.CreateCentrIdx();
        std::vector<TKul13Rec> parcely =
            db ? Kul13Databaze(*db) : Kul13DatabazeDbf(DbfTabulka(*AVkd), FAkatuze_Kod);
        std::vector<TKul13Rec> centroidy;
        for (int32_t i = 0, n = r.CentrId ? r.CentrId->Count() : 0; i < n; ++i) {
            TCentrIndex2 c;
            if (!r.CentrId->ReadRec(c, i) || !r.GotoObj_(r.wSt, c.ind) || (r.wSt.ActObj->eh().EFlag & EFlagPlanOrMap))
                continue; // gone, or of a confirmed plan or the orientation map
            TParCisVFKA v = NParCisToVfkA(c.ccN);
            if (!NovyStav && (v.Cflag4 & cf_Plus))
                continue; // a parcel that arises in a change
            if (v.ZDP == 0 && r.wSt.ActObj->GetKu_Puvod() != 0) {
                // A KN parcel keeps no former territory: cleared in the drawing too (a 122 centroid holds it
                // in an attribute the index does not read for KN groups).
                v.KU_P = 0;
                // The rewrite uses the cursor r.St, while the loop reads through r.wSt. An element
                // is written only when ClearKu_Puvod returns true, so one with nothing to clear
                // stays untouched.
                if (r.GotoObj_(r.St, c.ind) && r.St.ActObj->ClearKu_Puvod()) {
                    const TStatBits inPlace(r.FStat, rsInPlace | rsNoSez);
                    r.ReWriteElement_1(*r.St.ActObj, false);
                }
            }
            // The element index goes along as the last value, so that a finding can be traced back
            // to its element in the drawing.
            centroidy.push_back({v.KU, v.PC, v.ZDP, v.SK12, v.POD, v.DIL, v.KU_P, 0, c.ind});
        }
        nalezy = Kul13Porovnej(std::move(parcely), std::move(centroidy), r.Hdr0.JePOZEM_2_13 != 0);
    } catch (const std::exception& e) {
        // The database unreadable or a rewrite failed: the elements rewritten so far keep their cleared
        // territory.
        r.PloA.reset();
        ShellDialogs().ShowMessage(e.what());
        return;
    }
    TSezElemList& list = SezElemList();
    list.Clear();
    list.Gds = AVkd;
    list.Heading = "Typ el.   Index el.";
    std::vector<std::pair<std::string, int32_t>> lines;
    // A finding whose element cannot be reached is left out of the list. SetaIDF has to come
    // before aFeat, which supplies the name of the feature just set.
    for (const TKul13Nalez& n : nalezy)
        if (r.GotoObj_(r.wSt, n.ElInd)) {
            r.SetaIDF(r.wSt.ActObj->IdfEl());
            lines.emplace_back(
                platform::Format("%s %s %d", {std::string(1, n.Kod), r.aFeat().Name.Str(), n.ElInd}),
                n.ElInd);
        }
    // The order is that of text, so lines group by finding code and then by name; after the same
    // beginning, index 10 stands before index 9.
    std::sort(lines.begin(), lines.end());
    // Lines and ElInds are filled in step, so a line's position also finds its element.
    for (const auto& [text, ind] : lines) {
        list.Lines.push_back(text);
        list.ElInds.push_back(ind);
    }
    // The check leaves no computed areas behind.
    r.PloA.reset();
    // The list was emptied above, so a clean result also removes the findings of an earlier check;
    // the status text is the only report.
    if (lines.empty()) {
        MainPomPort().TmpStatus(std::string(nadpis) + " - bez chyb");
        return;
    }
    if (const uint32_t w = SezElemHooks().Window ? SezElemHooks().Window() : 0)
        platform::MessageBus().Post(w, GDM_SHOWELEMLIST);
}

void TFTestKN1::Pokracuj() {
    Stranky->setCurrentIndex(1);
    LoadPC();
}

void TFTestKN1::LoadPC() {
    if (!FVkd)
        return;
    TAbstractRepos& r = *FVkd->Repos();
    // The connection is looked up for each load and not kept, because the drawing's link may have
    // changed since Testuj. When it is gone, the old content stays.
    platform::TDbConnection* db = FJeAdo ? Databaze(*FVkd) : nullptr;
    if (FJeAdo && !db)
        return;
    r.CreateCentrIdx();
    std::vector<int32_t> ku;
    // With all territories ticked ku stays empty and the load runs without a territory list; with
    // two of three ticked it holds those two codes. With none ticked it would be empty as well,
    // but BtnPokracuj is disabled then.
    if (std::count(FKu.begin(), FKu.end(), true) != std::ptrdiff_t(FKu.size()))
        for (size_t i = 0; i < FKu.size(); ++i)
            if (FKu[i])
                ku.push_back(FKuKody[i]);
    TParcSkupiny pss;
    // The bit is the group's number, not the box's index: the box at index 6, labelled 7, sets bit
    // 7.
    for (size_t i = 0; i < Skupiny.size(); ++i)
        pss.set(i + 1, Skupiny[i]->isChecked());
    std::vector<TCentrIndex2> centroidy;
    if (r.CentrId)
        for (int32_t i = 0, n = r.CentrId->Count(); i < n; ++i) {
            TCentrIndex2 c;
            if (r.CentrId->ReadRec(c, i))
                centroidy.push_back(c);
        }
    try {
        // The ticked territories matter to the work database alone; the dBASE load gets the
        // drawing's own code. Both loads run before Nacti is entered, so one that throws leaves V
        // with its earlier content.
        V.Nacti(db ? TestKnNacti(*db, db->TableExists("TEL"), db->TableExists("MAPLIS"), ku, pss)
                   : TestKnNactiDbf(DbfTabulka(*FVkd), FAkatuze_Kod, r.CetntrTyp, pss),
                std::move(centroidy));
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
        return;
    }
    PisSeznamy();
    std::vector<std::string> katuze;
    for (int32_t k : V.Katuze)
        katuze.push_back(std::to_string(k));
    Naplnit(CbxKU, katuze);
    Naplnit(CbxZdp, V.ZdpNalezene());
    Naplnit(CbxSk12, V.Sk12Nalezene());
    // PrepniPohled flips the flag, so setting it to true makes a load end in the view of free
    // numbers. That direction also does not look into FRadky, which still holds indexes into the
    // former table.
    FiltrLV = true;
    PrepniPohled();
}

void TFTestKN1::FindNearestRow() {
    // The index returned below is used without a check, so the table must have at least one row.
    if (V.Tab.empty())
        return;
    const size_t i = V.NejblizsiRadek(CbxKU->currentText().toInt(), CbxZdp->currentText().toInt(),
                                      CbxSk12->currentText().toInt(), edParc->text().toDouble());
    const TTestKnRadek& t = V.Tab[i];
    // The fields now show the parcel that was found, which need not be the one typed in.
    CbxZdp->setCurrentText(QString::number(t.ZDP));
    CbxSk12->setCurrentText(QString::number(t.sk12));
    edParc->setText(QString::number(t.parcis));
    // The grid's row of that parcel, or the last one before it in the view.
    const auto at = std::upper_bound(FRadky.begin(), FRadky.end(), i);
    // Relies on FRadky being in ascending order. With rows 2, 5, 9 and parcel 7 the bound is
    // position 2, so grid row 1 (parcel 5) becomes current; parcel 1 comes before them all and
    // leaves the grid where it was.
    if (at != FRadky.begin())
        Grid->setCurrentCell(int(at - FRadky.begin()) - 1, 0);
}

void TFTestKN1::PisSeznamy() {
    for (auto [box, items] : {std::pair{ListBox2, &V.BezVazby}, {ListBox1, &V.Duplicity}}) {
        box->clear();
        for (const TTestKnPolozka& p : *items) {
            auto* item = new QListWidgetItem(QString::fromStdString(p.Text), box);
            // The element index travels with the item; the click handler of both lists reads it
            // back from this role.
            item->setData(Qt::UserRole, p.ElInd);
        }
    }
}

void TFTestKN1::PisGrid() {
    // Grid row and FRadky position must stay equal, so both are renewed here together and the grid
    // is not sorted by itself.
    FRadky = FiltrLV ? V.NaLV(FLv) : V.Volna();
    Grid->setRowCount(int(FRadky.size()));
    for (int row = 0; row < int(FRadky.size()); ++row) {
        const TTestKnRadek& t = V.Tab[FRadky[size_t(row)]];
        const QString cells[10] = {QString::number(t.Katuze), QString::number(t.ZDP),
                                   QString::number(t.sk12),   QString::number(t.parcis),
                                   QString::number(t.parpod), QString::number(t.pardil),
                                   QString::number(t.vymera), QString::number(t.druhpoz),
                                   QString::number(t.LVCIS),  QString::number(t.KuPuv)};
        for (int col = 0; col < 10; ++col) {
            auto* cell = new QTableWidgetItem(cells[col]);
            if (t.ind != -1)
                cell->setBackground(QColor(0xC0, 0xDC, 0xC0)); // the row has its centroid
            Grid->setItem(row, col, cell);
        }
    }
    LabVolnych->setText(QString::fromStdString(
        FiltrLV ? platform::Format("LV obsahuje %d parcel", {int32_t(FRadky.size())})
                : platform::Format("Nepoužitá parcelní čísla (%d)", {int32_t(FRadky.size())})));
}

void TFTestKN1::PrepniPohled() {
    // Read first, while FRadky still describes the view on screen; PisGrid replaces it at the end.
    const int row = Grid->currentRow();
    const bool naRadku = row >= 0 && size_t(row) < FRadky.size();
    FiltrLV = !FiltrLV;
    // The sheet is that of the current row, failing that the one of the first parcel, and with an
    // empty table a number that matches nothing.
    if (FiltrLV)
        FLv = naRadku ? V.Tab[FRadky[size_t(row)]].LVCIS : V.Tab.empty() ? ZadnyLv : V.Tab.front().LVCIS;
    // The caption names the view that the next click leads to, not the one shown.
    BtnPohled->setText(QString::fromUtf8(FiltrLV ? "Volná čísla" : "Vše na LV"));
    PisGrid();
}

void TFTestKN1::Protokol() {
    if (!FVkd)
        return;
    TAbstractRepos& r = *FVkd->Repos();
    const std::string cas = QDateTime::currentDateTime().toString("dd.MM.yyyy hh:mm:ss").toStdString();
    // The work database or the dBASE table the parcels were read from.
    platform::TDbConnection* db = FJeAdo ? Databaze(*FVkd) : nullptr;
    // The name stays empty when the parcels came from a work database that is no longer connected;
    // the protocol is written all the same.
    const std::string spi = db              ? db->FileName()
                            : FJeAdo        ? std::string()
                                            : platform::IncludeTrailingPathDelimiter(r.DbParc1R.jmdb) + r.DbParc1R.jmtb;
    // Positions are looked up one at a time on request; an element that cannot be reached gives no
    // position instead of an error.
    const auto poloha = [&r](int32_t ind) -> std::optional<TDPoint> {
        if (!r.GotoObj(r.St, ind))
            return std::nullopt;
        return r.St.ActObj->XYD();
    };
    try {
        // The ending replaces the extension, so a drawing plan.abc gives plan_KN.TXT beside it.
        // FRadky is passed along, so the protocol gets the rows of the current view.
        WriteTextLines(platform::ChangeFileExt(FVkd->SourceName(), "_KN.TXT"),
                       TestKnProtokol(V, FRadky, cas, FVkd->SourceName(), spi, poloha));
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
    }
}

void TFTestKN1::AppendPC(const TElemObj& El, int32_t ElInd) {
    Zmena(El, ElInd, &TTestKnVysledek::AppendPC);
}

void TFTestKN1::DeletePC(const TElemObj& El, int32_t ElInd) {
    Zmena(El, ElInd, &TTestKnVysledek::DeletePC);
}

void TFTestKN1::Zmena(const TElemObj& El, int32_t ElInd,
                      void (TTestKnVysledek::*Krok)(const TCentrIndex2&, int32_t)) {
    if (!FVkd || El.Own != FVkd->Repos())
        return; // a centroid of another drawing
    TCentrIndex2 pp;
    El.ToCentrIndex2(pp);
    // The index comes from the caller and is set after the conversion, so that it holds whatever
    // ToCentrIndex2 put there.
    pp.ind = ElInd;
    TAbstractRepos& r = *FVkd->Repos();
    (V.*Krok)(pp, r.CentrId ? r.CentrId->CentrIndCount(pp) : 0);
    // A command changes many centroids at once: the lists and the grid follow once it is done.
    if (!std::exchange(FObnovit, true))
        QTimer::singleShot(0, this, [this] { Obnov(); });
}

void TFTestKN1::Obnov() {
    // Cleared before the redraw, so a change that comes later starts a new timer.
    if (!std::exchange(FObnovit, false))
        return;
    const int row = Grid->currentRow();
    // The grid row is turned into an index of V.Tab before PisGrid renews FRadky, since row
    // numbers shift when a parcel enters or leaves the view. The table's size stands for no row.
    const size_t radek = row >= 0 && size_t(row) < FRadky.size() ? FRadky[size_t(row)] : V.Tab.size();
    PisSeznamy();
    PisGrid();
    // The grid stays at the row's parcel, or at the last row before it when the parcel left the view.
    if (radek < V.Tab.size()) {
        // With rows 2, 5, 9 and parcel 5 gone, 2 and 9 remain; the bound is position 1, so row 0
        // (parcel 2) becomes current. If parcel 2 itself left, the bound is the beginning and row
        // 0 is taken directly.
        const auto at = std::upper_bound(FRadky.begin(), FRadky.end(), radek);
        Grid->setCurrentCell(at == FRadky.begin() ? 0 : int(at - FRadky.begin()) - 1, 0);
    }
}

void TFTestKN1::KlikGridu(int Row, int Kind) {
    if (Row < 0 || size_t(Row) >= FRadky.size())
        return;
    const TTestKnRadek& t = V.Tab[FRadky[size_t(Row)]];
    auto& bus = platform::MessageBus();
    // In the sheet view a click of either kind shows the parcel's centroid, whatever the insertion
    // setting; the setting applies to the free numbers below.
    if (FiltrLV) {
        if (t.ind != -1)
            UkazPrvek(t.ind);
        else
            TChybyKrok::NicNaMape();
        return;
    }
    // A number of this drawing goes only into this drawing, while it is the one under edit.
    if (RgVklad->checkedId() != Kind || !EditovanaKresba())
        return;
    // The free number for the centroid insertion of the drawing.
    bus.Post(bus.MainWindow(), GDM_INSERTCENTR, 0, RadekCC(Row));
}

TCentrIndex2 TFTestKN1::RadekCC(int Row) const {
    // Row must lie within FRadky; KlikGridu and Tahni check that before they call.
    const TTestKnRadek& t = V.Tab[FRadky[size_t(Row)]];
    TCentrIndex2 cc;
    // The number has no element yet, which -1 marks here just as it does in the table's rows.
    cc.ind = -1;
    cc.ccN =
        MakeNParCis(0, t.Katuze, uint8_t(t.ZDP), t.KuPuv, 0, t.parpod, int32_t(t.parcis), uint8_t(t.sk12));
    return cc;
}

bool TFTestKN1::EditovanaKresba() const {
    // The first test matters when both are null: without it a window with no drawing would pass
    // while no drawing is under edit.
    return FVkd && FVkd == MainPomPort().wQyd();
}

bool TFTestKN1::TazenyRadek(TCentrIndex2& r) const {
    // FTazeny holds a value only while Tahni runs its drag, so at other times the answer is false
    // and r stays as it was.
    if (!FTazeny || !EditovanaKresba())
        return false; // the drawing closed or another one taken under edit meanwhile
    r = *FTazeny;
    return true;
}

bool TFTestKN1::Tahni(int Row, const std::function<void(QDrag&)>& Exec) {
    // Only a free number of the free-numbers view is dragged, and only into its drawing under edit.
    if (FiltrLV || Row < 0 || size_t(Row) >= FRadky.size() || V.Tab[FRadky[size_t(Row)]].ind != -1 ||
        !EditovanaKresba())
        return false;
    // The record is copied before the drag because a drag handles events as it runs, and a redraw
    // meanwhile could give the row number another parcel.
    FTazeny = RadekCC(Row);
    auto* drag = new QDrag(Grid);
    auto* data = new QMimeData;
    // The data only marks the drag as a parcel and gives its row; the number itself is to be had
    // from TazenyRadek. The drag object takes over the data.
    data->setData("application/x-tarvo-parcela", QByteArray::number(Row));
    drag->setMimeData(data);
    // A caller's Exec takes the place of the real drag and receives the prepared object.
    if (Exec)
        Exec(*drag);
    else
        ExecDrag(*drag, Qt::CopyAction);
    FTazeny.reset();
    return true;
}

bool TFTestKN1::eventFilter(QObject* o, QEvent* e) {
    if (o == Grid->viewport() && e->type() == QEvent::MouseButtonPress) {
        // The place of the press is kept because the drag concerns the row where it began, not the
        // one under the mouse when the distance is reached.
        FStiskGridu = static_cast<QMouseEvent*>(e)->position().toPoint();
    } else if (o == Grid->viewport() && e->type() == QEvent::MouseMove) {
        const auto* m = static_cast<QMouseEvent*>(e);
        // With a drag distance of 10, a move by 6 across and 5 down counts as 11 and is enough.
        // Tahni stands last because it carries out the whole drag; a press below the rows gives
        // row -1, which it refuses.
        if ((m->buttons() & Qt::LeftButton) &&
            (m->position().toPoint() - FStiskGridu).manhattanLength() >= QApplication::startDragDistance() &&
            Tahni(Grid->rowAt(FStiskGridu.y())))
            return true; // the drag took the move; otherwise the grid selects as usual
    }
    return QWidget::eventFilter(o, e);
}

void TFTestKN1::DoplnJineKU() {
    if (!FVkd || !FVkd->Repos())
        return;
    try {
        FVkd->Repos()->Dopln_JineKUzDB();
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
    }
}

void TFTestKN1::UkazPrvek(int32_t ElInd) {
    // The namespace is written out because the plain name would find this method and call it with
    // the wrong arguments.
    if (FVkd)
        tarvo::UkazPrvek(*FVkd, ElInd);
}

void TFTestKN1::Show() {
    show();
    raise();
}

void TFTestKN1::Close() {
    // A visible window takes the way through closeEvent, which releases and frees it; the return
    // keeps that from being done twice. A hidden one is released and freed directly, without its
    // placement being saved.
    if (isVisible()) {
        close();
        return;
    }
    ReleaseDrawing();
    ShellWindows().FreeWindow(TWinClass::TFTestKN1);
}

void TFTestKN1::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    WriteWindowPlacement(*this, UmisteniTestKn1);
    // Takes the window out of ParcelChecks before it is freed, so that no pointer to it is left
    // there.
    ReleaseDrawing();
    ShellWindows().FreeWindow(TWinClass::TFTestKN1);
}

} // namespace tarvo
