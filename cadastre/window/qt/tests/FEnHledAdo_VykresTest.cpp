// The cadastral window serving a work drawing built in the test, over a work database built in the test:
// the owner tabs, the current parcel's labels and neighbours, and the query result's parcels selected,
// labelled and written in the drawing.
#include "cadastre/window/qt/FEnHledAdo.h"

#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/db/DmKnA.h"
#include "cadastre/db/tests/KnTestDb.h"
#include "cadastre/parcel/SelDbCol.h"
#include "cadastre/register/qt/VybParCisN.h" // GDM_PARCELLISTCHANGED
#include "cadastre/register/qt/tests/LabelItems.h"
#include "foundation/DMemRec_ParCis.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/testsupport/TestFiles.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "shell/ShellMessages.h"          // GDM_CLEARSELECTION
#include "workdrawing/DWorkGds_Msg.h"     // GDM_REDRAWALL, GDM_CMD_LYXEDIT
#include "workdrawing/DWorkGds_Windows.h" // TVybParCisWindow
#include "workdrawing/tests/ParcelListWindow.h"
#include "workdrawing/tests/QydBuilder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace tarvo::test {
namespace {

// Joins the cadastral window to a small drawing and a small database that describe the same
// parcels, and checks that work started on one side arrives on the other. KnDrawingTest draws
// parcel elements whose keys match rows of PAR, links drawing and database through a TAdoEnLink
// and hands the window the link's own data module. Results are then looked for in the drawing's
// selection and texts, in the window's labels and lists, and in Main, which logs every message to
// the main window. Some results arrive only once pending bus messages are processed. A derived
// fixture repeats the setup on a newer kind of drawing.
constexpr int32_t Ku = 712345;
// The one feature in the drawing's catalogue; the labels written by the tests are given it.
constexpr uint16_t LabelFeature = 5;

// Parcels of territory 712345, series 2: 1234 (context 2) and 1001 to 1009 with a centroid each, 2000 with
// two; 1234/5 and 3000 (land kind 13, its centroid drawn under series 1) on sheet 88 of owner 5; 1234 and
// 700 (of the territory of origin 654321) on sheet 123 of the company 6; the boundaries of 1234/5 with 1001
// and 3000.
const std::string Database =
    std::string(KnKatuze) + KnPar + KnOpsub + KnHlavicka +
    "CREATE TABLE TEL (ID BIGINT, STAV_DAT SMALLINT, KATUZE_KOD INTEGER, CISLO_TEL INTEGER);"
    "CREATE TABLE VLA (ID BIGINT, STAV_DAT SMALLINT, OPSUB_ID LONGTEXT, TYPRAV_KOD CHAR(4), TEL_ID BIGINT, "
    "PODIL_CITATEL BIGINT, PODIL_JMENOVATEL BIGINT);"
    "CREATE TABLE TYPRAV (KOD CHAR(4), NAZEV CHAR(100));"
    "CREATE TABLE HP (ID BIGINT, STAV_DAT SMALLINT, PAR_ID_1 BIGINT, PAR_ID_2 BIGINT);"
    "INSERT INTO HLAVICKA VALUES ('5.2');"
    "INSERT INTO KATUZE (KOD, NAZEV) VALUES (712345, 'Bor'), (654321, 'Stará Ves');"
    "INSERT INTO TYPRAV VALUES ('10', 'Vlastnické právo');"
    "INSERT INTO TEL VALUES (70, 0, 712345, 88), (71, 0, 712345, 123);"
    "INSERT INTO OPSUB (ID, STAV_DAT, OPSUB_TYPE, NAZEV, PRIJMENI, JMENO, ICO, RODNE_CISLO) VALUES "
    "('5', 0, 'OFO', 'Novák Jan', 'Novák', 'Jan', NULL, '7001011234'), "
    "('6', 0, 'OPO', 'Bor a.s.', NULL, NULL, 12345678, NULL), (NULL, 0, 'OPO', 'Bez čísla', NULL, NULL, "
    "NULL, NULL);"
    "INSERT INTO VLA VALUES (1, 0, '5', '10', 70, 1, 1), (2, 0, '6', '10', 71, 1, 1);"
    "INSERT INTO PAR (ID, STAV_DAT, PRIZNAK_KONTEXTU, KATUZE_KOD, KATUZE_KOD_PUV, DRUH_CISLOVANI_PAR, "
    "KMENOVE_CISLO_PAR, PODDELENI_CISLA_PAR, DRUPOZ_KOD, VYMERA_PARCELY, TEL_ID) VALUES "
    "(1, 0, 2, 712345, NULL, 2, 1234, NULL, 2, 456, 71), (2, 0, 0, 712345, NULL, 2, 1001, NULL, 2, 10, "
    "NULL), "
    "(3, 0, 0, 712345, NULL, 2, 1002, NULL, 2, 10, NULL), (4, 0, 0, 712345, NULL, 2, 1003, NULL, 2, 10, "
    "NULL), "
    "(5, 0, 0, 712345, NULL, 2, 1004, NULL, 2, 10, NULL), (6, 0, 0, 712345, NULL, 2, 1005, NULL, 2, 10, "
    "NULL), "
    "(7, 0, 0, 712345, NULL, 2, 1006, NULL, 2, 10, NULL), (8, 0, 0, 712345, NULL, 2, 1007, NULL, 2, 10, "
    "NULL), "
    "(9, 0, 0, 712345, NULL, 2, 1008, NULL, 2, 10, NULL), (10, 0, 0, 712345, NULL, 2, 1009, NULL, 2, 10, "
    "NULL), "
    "(11, 0, 0, 712345, NULL, 2, 2000, NULL, 2, 10, NULL), (12, 0, 1, 712345, NULL, 2, 1234, 5, 2, 80, 70), "
    "(13, 0, 0, 712345, NULL, 2, 3000, NULL, 13, 20, 70), (14, 0, 0, 712345, 654321, 2, 700, NULL, 2, 20, "
    "71);"
    "INSERT INTO HP VALUES (20, 0, 12, 2), (21, 0, 13, 12);";

// The link's parcel information window, counting how often it is shown.
struct TInfoForm : TGdsDbForm {
    int Shown = 0;
    void Show() override { ++Shown; }
    void Hide() override {}
    void RemoveFromOwner() override {}
    // Does nothing on purpose: the form is a member of the fixture and must not be deleted by
    // whoever releases it.
    void Free() override {}
};

class KnDrawingTest : public WorkGdsDrawingTest {
protected:
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        OpenNew("P.QYD", {Feature(LabelFeature, 4, "Popis")});
        // For the other family the drawing made above is replaced: it is let go, a new file is
        // created with the same feature and closed at once, and that file is then opened for
        // editing as G.
        if (Family != ss_qyd) {
            G.reset();
            Open(Path("N.QYD2"), otNew, Catalogue({Feature(LabelFeature, 4, "Popis")}), Family).reset();
            G = Open(Path("N.QYD2"), otEdit, {}, Family);
        }
        // Parcel 1001 lands at X = 10, 1002 at 20 and so on to 1009 at 90, all with Y = 0, so a
        // position tells the parcel.
        for (int32_t pc = 1001; pc <= 1009; ++pc)
            Centroid(2, pc, 0, {double(pc - 1000) * 10, 0});
        Centroid(2, 1234, 0, {0, 10});
        // Two elements with one parcel number: a label for 2000 has to appear at both.
        Centroid(2, 2000, 0, {100, 100});
        Centroid(2, 2000, 0, {200, 100});
        Centroid(2, 1234, 5, {50, 50});
        // The database has 3000 under series 2. Drawn under series 1, it can be found only by a
        // search that does not insist on the series.
        Centroid(1, 3000, 0, {60, 60});
        platform::TMessageBus& bus = platform::MessageBus();
        // Messages are copied into Main, so a test can look at them after the call that sent them
        // has returned.
        bus.SetMainWindow(bus.Register([this](platform::TMessage& m) { Main.push_back(m); }));
        // The link gets the fixture's own form as its parcel information window, which lets a test
        // count how often it is shown.
        AdoEnLinkWindows().NewParcInfo = [this](TAdoEnLink&) -> TGdsDbForm* { return &Info; };
        Link = std::make_shared<TAdoEnLink>(G.get(), 2, 3);
        Link->SetDbPath(Db.File);
        G->SetDbLink(Link);
        TKnWindowHost host;
        host.SaveFile = [this](const TKnFileDialog& d) -> std::optional<std::string> {
            Titles.push_back(d.Title);
            return Root.Path + "/parcely.csv";
        };
        W = std::make_unique<TFEnHledAdo>(host);
        W->SetOwn(G.get());
        // Window and link share one data module. It belongs to the link, so the link has to
        // outlive the window.
        W->SetDm1(Link->DM1.get());
        // As the link opens its window: the parcels of the territory follow the area.
        Link->DM1->Najizdej = true;
        W->DoOpen();
        W->SetKU_KOD(Ku);
        W->resize(1000, 640);
        W->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The order matters: the window holds plain pointers to the drawing and to the link's data
        // module, so it goes first. Then the drawing drops its share of the link, and only then
        // does the fixture.
        W.reset();
        G->SetDbLink(nullptr);
        Link.reset();
        // The factory captures this fixture and is global, so it must not stay behind for the next
        // test.
        AdoEnLinkWindows() = {};
        WorkGdsDrawingTest::TearDown();
    }
    // A parcel's element of the type, by default the drawing generation's: a centroid of the older, a
    // parcel-number label of the newer.
    int32_t Centroid(uint8_t sk, int32_t pc, int32_t pod, TDPoint at, uint8_t typ = 0) {
        // Zero stands for the kind that fits the drawing: 122 in one with the older vertex kind,
        // otherwise 116.
        if (typ == 0)
            typ = R().OldVertexKind() ? 122 : 116;
        // The body length depends on the type, so the whole element is 40 + 44 = 84 bytes for 122
        // and 40 + 52 = 92 for 116. The resize below fills the part after the header with zeros.
        const int32_t body = typ == 122 ? 44 : 52;
        TBuf b = Head(typ, 3, 1, 0, EmptyLim, body, 0x0800, 0, 7);
        b.resize(size_t(40 + body));
        auto c = TElemObj::CreateFromPel(&R(), b);
        c->SetXYD(at);
        // This key ties the element to its row in PAR. The subdivision comes before the number:
        // 1234/5 is passed as 5, 1234, and a missing subdivision as 0.
        c->SetNParCisVfk(MakeParCisVfkA(0, Ku, 0, 0, 0, pod, pc, sk));
        // The limits follow from the point, so they are computed after it is set and before the
        // element is stored.
        c->ComputeLimits();
        return R().AddObj(*c);
    }
    // A failed ASSERT here leaves only this helper, not the calling test, which goes on with the
    // previous or no result.
    void Run(const std::string& sql) {
        W->OvcNotebook1->setCurrentIndex(5);
        W->SqlEdit->setPlainText(QString::fromStdString(sql));
        ASSERT_TRUE(W->SpustitSql());
    }
    // The texts of the drawing with their points.
    std::vector<std::pair<std::string, TDPoint>> Texts() {
        std::vector<std::pair<std::string, TDPoint>> t;
        // The scan uses the drawing's own cursor x_St, so it has to be rewound before each pass.
        // The texts come back in the order in which the drawing stores them.
        R().StartAll(R().x_St);
        while (R().NextObjektSeq(R().x_St))
            if (R().x_St.ActObj->TypEl() == 17)
                t.emplace_back(R().x_St.ActObj->ElTxt(), R().x_St.ActObj->XYD());
        return t;
    }
    // The label composer's answer: "LV " with the column LV and a carriage return, then the area.
    void Compose() {
        W->LabelDialog = [](TMemRec& items, TSelDbCollPar& par) {
            return LvAreaLabel(items, par, LabelFeature, "LV", "Vymera");
        };
    }
    size_t Count(uint32_t msg) const {
        return size_t(std::count_if(Main.begin(), Main.end(),
                                    [&](const platform::TMessage& m) { return m.Msg == msg; }));
    }

    // Read in SetUp, which runs after construction, so a derived fixture can choose another family
    // in its constructor.
    TSezTyp Family = ss_qyd;
    TBuiltDb Db{Database};
    TInfoForm Info;
    // Declared before W, so even without TearDown the window would be destroyed ahead of the link
    // whose data module it uses.
    std::shared_ptr<TAdoEnLink> Link;
    std::unique_ptr<TFEnHledAdo> W;
    std::vector<platform::TMessage> Main;
    std::vector<std::string> Titles;
};

TEST_F(KnDrawingTest, TheResultsParcelsAreSelectedLabelledAndListedInTheDrawing) {
    // Ten rows: 1001 to 1009 and 1234. The parcel 1234/5 lies in the range too but has a
    // subdivision, so the last condition leaves it out.
    Run("SELECT * FROM PAR WHERE KMENOVE_CISLO_PAR BETWEEN 1001 AND 1234 AND PODDELENI_CISLA_PAR IS NULL "
        "ORDER BY KMENOVE_CISLO_PAR");
    ASSERT_EQ(W->Dm1()->TbHl.RecordCount(), 10);
    ASSERT_TRUE(W->VyberVeQYD->isEnabled());
    EXPECT_TRUE(W->ParcelyDoCSV->isEnabled());
    EXPECT_TRUE(W->PopisyQYD->isEnabled());

    // Setting up may already have sent such messages, so only the growth from here on counts.
    const size_t notices = Count(1345);
    W->VyberVeQYD->trigger();
    // The selection is brought up to date through queued messages; without this step the counts
    // below would be read too early.
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(G->CountSelection(), 10);
    EXPECT_EQ(W->LabSel->text(), "(10)");
    EXPECT_TRUE(W->LabSel->isEnabled());
    // Switches the command from adding to removing, so the same ten parcels are now taken out of
    // the selection.
    W->TBVyberTyp->click();
    W->VyberVeQYD->trigger();
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(G->CountSelection(), 0) << "\"-\" takes them out";
    EXPECT_EQ(W->LabSel->text(), "(0)");
    // Two runs over ten parcels each give two messages, not twenty.
    EXPECT_EQ(Count(1345), notices + 2) << "one batch each";

    W->ParcelyDoCSV->trigger();
    EXPECT_EQ(Titles, std::vector<std::string>{"Seznam parcel CSV"});
    // Territory, series and number, then empty fields. The list keeps the order of the query,
    // which is why 1234 comes last.
    std::string expected = "712345;2;1001;;;;\r\n";
    for (int32_t pc = 1002; pc <= 1009; ++pc)
        expected += "712345;2;" + std::to_string(pc) + ";;;;\r\n";
    EXPECT_EQ(ReadTestFile(Root.Path + "/parcely.csv"), expected + "712345;2;1234;;;;\r\n");

    // "LV " with the column LV and a carriage return, then the area and nothing: at both centroids of 2000.
    Run("SELECT *, 123 AS LV, 456 AS Vymera FROM PAR WHERE KMENOVE_CISLO_PAR = 2000");
    Compose();
    W->PopisyQYD->trigger();
    EXPECT_EQ(R().ActFeat->EIDF(), LabelFeature) << "the labels' feature is the active one";
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    // One millimetre on the map in ground units. At a scale of 1000 k is 1, and the label of the
    // element at (100, 100) is expected at (102, 99): two to the right and one down.
    const double k = R().MapScale() * 0.001;
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(texts[i].first, "LV 123\r456");
        EXPECT_NEAR(texts[i].second.X, (i == 0 ? 100 : 200) + 2 * k, 1e-6);
        EXPECT_NEAR(texts[i].second.Y, 100 - 1 * k, 1e-6);
    }
}

TEST_F(KnDrawingTest, TheOwnerTabsListTheCurrentOwnersParcelsAndShowThem) {
    EXPECT_TRUE(W->OvcNotebook1->isTabEnabled(2) && W->OvcNotebook1->isTabEnabled(3)) << "personal data";
    W->OvcNotebook1->setCurrentIndex(2);
    EXPECT_EQ(W->DbGrid3->model()->rowCount(), 2) << "legal persons only";
    EXPECT_EQ(W->ListBox1->count(), 0) << "the first owner has no id";
    EXPECT_FALSE(W->BtnZobraz1->isEnabled());
    W->Edit2->setText("Bor");
    // setText() does not emit textEdited, the signal for a user's typing, so it is sent by hand to
    // start the search.
    emit W->Edit2->textEdited("Bor");
    // Sheet 123 holds 1234 and 700. The latter counts although it comes from another territory of
    // origin.
    ASSERT_EQ(W->ListBox1->count(), 2) << "the company's two parcels of sheet 123";
    EXPECT_EQ(W->LabCount->text(), "2");
    EXPECT_TRUE(W->BtnZobraz1->isEnabled());

    // Changes the grid to natural persons. The only one is owner 5, with 1234/5 and 3000 on sheet
    // 88.
    W->RbFyzicke->click();
    ASSERT_EQ(W->DbGrid3->model()->rowCount(), 1);
    ASSERT_EQ(W->ListBox1->count(), 2);
    EXPECT_EQ(W->ListBox1->item(0)->text().toStdString(),
              "712345 2 1234/5     LV=88     OFO - Vlastnické právo");
    EXPECT_EQ(W->ListBox1->currentRow(), 0);
    // Emptied so that the message read through Main.back() is the one caused by the click.
    Main.clear();
    W->BtnZobraz1->click();
    ASSERT_EQ(Count(GDM_SHOWPLACE), 1u);
    // The pointer form of any_cast returns null on another type instead of throwing, which the
    // next line turns into a test failure.
    const auto* place = std::any_cast<TShowPlace>(&Main.back().LParam);
    ASSERT_NE(place, nullptr);
    // The point at which 1234/5 was drawn, so the selected list row, the parcel's key and the
    // drawn element belong together.
    EXPECT_EQ(place->Osel.Data.P[0], (TDPoint{50, 50}));
    EXPECT_EQ(place->Osel.Source, G->GdsHandle());
    EXPECT_GE(place->Radius, 30);

    W->OvcNotebook1->setCurrentIndex(3);
    // Only the company 6 has an identification number; the owner without an id has none either.
    EXPECT_EQ(W->DBGrid4->model()->rowCount(), 1) << "owners with an IČO";
    EXPECT_EQ(W->ListBox2->count(), 2);
    W->OvcNotebook1->setCurrentIndex(4);
    EXPECT_EQ(W->DBGrid5->model()->rowCount(), 1) << "owners with a birth number";
    EXPECT_EQ(W->ListBox3->count(), 2);
}

TEST_F(KnDrawingTest, TheCurrentParcelsLabelsNeighboursAndDrag) {
    W->OvcNotebook1->setCurrentIndex(0);
    TDmKnAdo& dm = *W->Dm1();
    // Row 12 is 1234/5. Moving the shared data module's current record is enough for the window's
    // labels to follow. The row has no territory of origin, so that label stays empty.
    ASSERT_TRUE(dm.QParT.Locate("ID", int64_t{12}));
    EXPECT_EQ(W->LabOldKU->text(), "");
    EXPECT_EQ(W->Label1->text(), "LV=88");
    EXPECT_EQ(W->edLV->text(), "88");
    EXPECT_EQ(W->LabSK->text(), "SK=2");
    EXPECT_EQ(W->TahParcely(), nullptr) << "a parcel of context 1 is not dragged";
    ASSERT_TRUE(W->BtnVypis->isEnabled());
    // The window does not open a form of its own: the click reaches the link, which shows the form
    // supplied by the fixture.
    W->BtnVypis->click();
    EXPECT_EQ(Info.Shown, 1) << "the link's parcel information";

    W->CBxSousedi->setChecked(true);
    // In HP the parcel 12 is on the second side of one boundary and on the first side of the
    // other, so both columns have to be searched to find the neighbours 2 and 13.
    ASSERT_EQ(W->ListSousedi->count(), 2);
    ASSERT_TRUE(W->BtnVyberSousedy->isVisible());
    Main.clear();
    W->BtnVyberSousedy->click();
    EXPECT_EQ(G->CountSelection(), 2) << "1001, and 3000 drawn under series 1";
    EXPECT_EQ(W->TbClearSel->text(), "2");
    // Two parcels were selected, yet the drawing is redrawn once.
    EXPECT_EQ(Count(GDM_REDRAWALL), 1u);
    // The click only sends a request. The main window here merely logs it, so the message is
    // checked and not the selection.
    W->TbClearSel->click();
    EXPECT_EQ(Count(GDM_CLEARSELECTION), 1u) << "the main window clears the selection";

    // Row 14 is parcel 700, whose origin 654321 differs from its territory, so the name of the
    // origin appears.
    ASSERT_TRUE(dm.QParT.Locate("ID", int64_t{14}));
    EXPECT_EQ(W->LabOldKU->text(), QString::fromUtf8("Původní kat. úz.=Stará Ves"));
    EXPECT_EQ(W->Label1->text(), "LV=123");
    EXPECT_EQ(W->LabSK->text().toStdString(), "SK=" + std::to_string(ParcSkupina(2, 0, true)));

    ASSERT_TRUE(dm.QParT.Locate("ID", int64_t{1}));
    // The caller owns the returned data; no drag is started here that would take it over.
    const std::unique_ptr<QMimeData> drag(W->TahParcely());
    ASSERT_NE(drag, nullptr) << "context 2";
    EXPECT_EQ(drag->text().toStdString(), "712345;2;1234;;;;");
}

TEST_F(KnDrawingTest, TheParcelListsStateAndItsCommand) {
    auto window = std::make_unique<TListWindow>();
    // The reference is taken before the window is moved into the drawing, because the moved-from
    // pointer is empty afterwards.
    TListWindow& list = *window;
    G->FVybParCis = std::move(window);
    bool iskn = false;
    ASSERT_GT(
        list.List.NactiParcis(Root.Write("list.csv", "712345;2;1234;;;;\r\n712345;2;1001;;;;\r\n"), iskn, 0),
        0);
    W->OvcNotebook1->setCurrentIndex(5);
    // The list was filled directly, without a notice, so the window does not know of it yet. The
    // message below carries the number of parcels and the drawing it concerns.
    EXPECT_FALSE(W->CBxSezParcel->isEnabled());
    platform::MessageBus().SendToAllForms(GDM_PARCELLISTCHANGED, list.List.Count(), G.get());
    EXPECT_TRUE(W->CBxSezParcel->isEnabled());
    EXPECT_EQ(W->LabSezPC->text().toStdString(), "(" + std::to_string(list.List.Count()) + ")");

    // Shows the window anew with the list now attached to the drawing, before its list command is
    // expected to be enabled.
    W->hide();
    W->show();
    ASSERT_TRUE(W->SeznamParcel->isEnabled());
    Main.clear();
    W->SeznamParcel->trigger();
    ASSERT_EQ(Count(GDM_CMD_LYXEDIT), 1u);
    EXPECT_EQ(Main.back().WParam, 180);
    // any_cast needs the exact type, so the message has to carry a TGDSource pointer and not one
    // to a derived class.
    const auto* source = std::any_cast<TGDSource*>(&Main.back().LParam);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(*source, G.get());
}

// A drawing of the newer generation takes the labels at its parcel-number elements, not at centroids of
// the older kind.
class KnDrawingQyd2Test : public KnDrawingTest {
protected:
    // Only the tests written for this fixture run on the newer drawing; those of the base class
    // are not repeated.
    KnDrawingQyd2Test() { Family = ss_qyd2; }
};

TEST_F(KnDrawingQyd2Test, LabelsGoToTheParcelNumbersOfTheNewerGeneration) {
    // Guards the premise: were this drawing of the older kind, Centroid would have used type 122
    // throughout.
    ASSERT_FALSE(R().OldVertexKind());
    Centroid(2, 2000, 0, {300, 100});
    // The type is forced to the older centroid here. It carries the same parcel number as the
    // others, so only its type can keep a label away from X = 400.
    Centroid(2, 2000, 0, {400, 100}, 122);
    Run("SELECT *, 123 AS LV, 456 AS Vymera FROM PAR WHERE KMENOVE_CISLO_PAR = 2000");
    Compose();
    W->PopisyQYD->trigger();
    std::vector<double> xs;
    // Takes the label's shift of two map millimetres off again, which leaves the X of the element
    // it belongs to.
    for (const auto& [text, at] : Texts())
        xs.push_back(at.X - 2 * R().MapScale() * 0.001);
    // Sorted, so the check does not depend on the order in which the labels were written.
    std::sort(xs.begin(), xs.end());
    // Two elements from SetUp and the one at 300; a fourth label would come from the older
    // centroid.
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[0], 100, 1e-6);
    EXPECT_NEAR(xs[1], 200, 1e-6);
    EXPECT_NEAR(xs[2], 300, 1e-6);
}

} // namespace
} // namespace tarvo::test
