// The parcel database window over a NYSPA table written in the test and a work drawing under edit in the
// main window with parcel centroids: the list and window filters, showing, selecting and labelling the
// result's parcels, and the first page's height.
#include "cadastre/register/qt/DbParc1.h"

#include "cadastre/register/EnLinks.h"
#include "cadastre/register/qt/VybParCisN.h"
#include "cadastre/register/qt/tests/LabelItems.h"
#include "cadastre/register/qt/tests/ParcelListFixture.h"
#include "cadastre/register/tests/EnFolderFixture.h"
#include "display/DisplayMsg.h" // GDM_POINTAT
#include "platform/DataSetText.h"
#include "platform/Dbf.h"
#include "platform/testsupport/TestFiles.h"
#include "platform/testsupport/UserSqlBypass.h"
#include "platform/Sound.h"
#include "printing/DataSetManager.h" // ResultOutputPort, ExportResultXLS
#include "store/tests/CatalogueBuilder.h"
#include "store/tests/ParcelCentroid.h"
#include "tools/tests/ToolFixture.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_CMD_LYXEDIT

#include <QCheckBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace tarvo::test {
namespace {

// Used twice: Open() puts this feature into the drawing, and the label test hands it to
// LvAreaLabel. Both places have to name the same number.
constexpr uint16_t LabelFeature = 5;

// SetUp opens no window, so a test has to call Open() before it touches W, Q's centroids or the
// P15a to P17 element numbers.
class DbParc1WindowTest : public ParcelListTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        BindDbfCodePages();
        BindDbParc1Window();
        platform::SetBeepHandler([this] { ++Beeps; });
        // The listener watches the message bus. The pointer form of any_cast gives null instead of
        // throwing when LParam holds something else or nothing, so Shown records whether a mark
        // came along.
        Listen = platform::MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg == GDM_POINTAT)
                Shown.push_back(std::any_cast<TObjSelect>(&m.LParam) != nullptr);
            if (m.Msg == 1345)
                ++SelNotices;
        });
    }
    void TearDown() override {
        // Unregistered first, because the handler writes into this fixture and the steps below may
        // still deliver messages.
        platform::MessageBus().Unregister(Listen);
        platform::SetBeepHandler(nullptr);
        Link.reset();
        Drain();
        // The bound windows and output ports are process-wide; they are emptied so that the next
        // test starts without this one's bindings.
        EnLinkWindows() = {};
        ResultOutputPort() = {};
        platform::SetDbfCodecFinder({});
        ToolTest::TearDown();
    }
    // The drawing with the centroids of 700001 parcels 15 (twice), 16 (building) and 17; the NYSPA table of
    // set 7 with them, 123 and 50 (no centroid); the link with its window.
    TFDbParc1& Open() {
        Start(true, {Feature(LabelFeature, 4, "Popis")});
        ShellWindows().Register(TWinClass::TFVybParCis, CreateVybParCis);
        // The element numbers are kept for IsSelected and ZobrazDbf. Parcel 15 gets two elements,
        // at 5,5 and 25,25, so tests can tell counting parcels from counting centroids.
        P15a = AddCentroid(Number(2, 15), {5, 5});
        P16 = AddCentroid(Number(1, 16), {15, 5});
        P15b = AddCentroid(Number(2, 15), {25, 25});
        P17 = AddCentroid(Number(2, 17), {5, 25});
        Dir = Root.Dir("nyspa");
        // The order of the rows matters: tests without ORDER BY expect the result in this order.
        // PARSKUP 2 and 1 agree with the first argument of Number() above.
        WriteEnTable(Dir + "/NYSPA007.dbf",
                     {{"KATUZE", 'N', 6, 0}, {"PARSKUP", 'N', 1, 0}, {"PARCIS", 'N', 5, 0}, {"PARPOD", 'N', 3, 0},
                      {"PARDIL", 'N', 1, 0}, {"VYMERA", 'N', 9, 0}, {"LVCIS", 'N', 5, 0}},
                     {{"700001", "2", "15", "0", "0", "100", "12"},
                      {"700001", "1", "16", "0", "0", "40", "3"},
                      {"700001", "2", "17", "0", "0", "900", "12"},
                      {"700001", "2", "123", "0", "0", "7", "4"},
                      {"700001", "2", "50", "0", "0", "5", "4"}});
        Link = std::make_shared<TNyspaLink>(Q, 0, 1);
        Link->SetDbPath(Dir);
        // Set 7 belongs to the file name NYSPA007 written above; the two must change together.
        Link->SetPorCis(7);
        W = dynamic_cast<TFDbParc1*>(Link->DbForm());
        EXPECT_NE(W, nullptr);
        W->show();
        // Page 1 holds the SQL part that most tests drive. It also leaves the window off page 0,
        // so tests that expect page 0 see a real switch.
        W->PageControl1->setCurrentIndex(1);
        Drain();
        return *W;
    }
    // The drawing's parcel list from a file of lines "KU;SK12;PC;;;;".
    void List(const std::string& lines) {
        LoadParcelList(lines);
        W->RefreshList();
    }
    // Runs the text as typed by a user, then drains the waiting messages so that the result and
    // the enabling of commands can be checked at once.
    void Run(const std::string& sql) {
        W->SqlEdit->setPlainText(QString::fromStdString(sql));
        W->SpustitSql();
        Drain();
    }
    // Takes the numbering kind first and the parcel number second, while MakeParCisVfkA wants them
    // the other way round at its end. 700001 has to equal KATUZE in the table for the rows to
    // match.
    static TParCisVFKA Number(uint8_t sk, int32_t pc) { return MakeParCisVfkA(0, 700001, 0, 0, 0, 0, pc, sk); }
    int32_t AddCentroid(const TParCisVFKA& v, TDPoint at) { return AddParcelCentroid(*Q->Repos(), v, at); }
    // The result's column as text, in row order. An unknown field name gives an empty vector, the
    // same as a result without rows.
    std::vector<std::string> Column(const char* name) const {
        std::vector<std::string> v;
        const platform::TDataSet& d = W->Data.TbHl;
        const int32_t f = d.FindField(name);
        for (int32_t r = 0; f >= 0 && r < d.RecordCount(); ++r)
            v.push_back(platform::FieldText(d.Value(r, f)));
        return v;
    }
    // Moves the repository's shared cursor i_St to the element and tests bit 0x2 of its state. An
    // element that can't be reached counts as not selected.
    bool IsSelected(int32_t el) {
        TAbstractRepos& r = *Q->Repos();
        return r.GotoObj_(r.i_St, el) && (r.i_St.ActObj->ElIdx.eStat & 0x2);
    }
    std::shared_ptr<TNyspaLink> Link;
    TFDbParc1* W = nullptr;
    std::string Dir;
    int32_t P15a = 0, P15b = 0, P16 = 0, P17 = 0;
    int32_t Beeps = 0, SelNotices = 0;
    std::vector<bool> Shown; // 1346 with a mark (true) or without
    platform::TReceiverId Listen = 0;
};

TEST_F(DbParc1WindowTest, EveryWayOutOfReadingIsRefused) {
    Open();
    std::string error;
    W->ShowError = [&](const std::string& e) { error = e; };
    const std::string file = Dir + "/NYSPA007.dbf", bytes = test::ReadTestFile(file);
    test::ExpectUserSqlBypassesRefused(
        "NYSPA007", Dir,
        [&](const std::string& text) {
            // Cleared before each statement, so an error left by the previous one can't pass for a
            // refusal of this one.
            error.clear();
            Run(text);
            return error;
        },
        [&] { return static_cast<int64_t>(platform::TDbfTable(file).RecordCount()); });
    // The row count alone would not notice a changed value, so the whole file is compared byte by
    // byte as well.
    EXPECT_EQ(test::ReadTestFile(file), bytes);
}

TEST_F(DbParc1WindowTest, TheResultGoesToAWorkbookThroughTheResultOutput) {
    TFDbParc1& w = Open();
    Run("SELECT PARCIS, VYMERA FROM NYSPA007");
    EXPECT_FALSE(w.acExcel->isEnabled()) << "no workbook export bound";
    ResultOutputPort().Excel = ExportResultXLS;
    Run("SELECT PARCIS, VYMERA FROM NYSPA007");
    EXPECT_TRUE(w.acExcel->isEnabled());
    EXPECT_FALSE(w.acTisk->isEnabled());
    EXPECT_FALSE(w.acVzhled->isEnabled());
    // The dialog answers with the extension .XLS, yet the book is read back as .xlsx: the export
    // settles the extension itself.
    w.SaveDialog = [&](const char*, const char*) { return Dir + "/vysledek.XLS"; };
    w.acExcel->trigger();
    const std::string book = Dir + "/vysledek.xlsx";
    // A cell's text may be stored in the shared strings or in the sheet itself, so both parts are
    // searched together.
    EXPECT_NE((test::ReadZipEntry(book, "xl/sharedStrings.xml") + test::ReadZipEntry(book, "xl/worksheets/sheet1.xml"))
                  .find("PARCIS"),
              std::string::npos);
    // Print and look go through the result output too, the print with the window.
    std::vector<std::string> asked;
    ResultOutputPort().Print = [&](QWidget* form, platform::TDataSet& d, const std::string&) {
        // Compared by address: the handlers must get this very window and its live result, not a
        // copy.
        asked.push_back(form == &w && &d == &w.Data.TbHl ? "print" : "?");
    };
    ResultOutputPort().Look = [&](platform::TDataSet& d) { asked.push_back(&d == &w.Data.TbHl ? "look" : "?"); };
    Run("SELECT PARCIS, VYMERA FROM NYSPA007");
    // Fatal on purpose, since triggering a disabled action does nothing and the check below would
    // fail without showing why.
    ASSERT_TRUE(w.acTisk->isEnabled() && w.acVzhled->isEnabled());
    w.acTisk->trigger();
    w.acVzhled->trigger();
    EXPECT_EQ(asked, (std::vector<std::string>{"print", "look"}));
}

TEST_F(DbParc1WindowTest, TheListFilterOrdersByTheListAndAddsItsDefinitionPoints) {
    TFDbParc1& w = Open();
    EXPECT_FALSE(w.CBxSezParcel->isEnabled()) << "no parcel list yet";
    // Entry 99 has no row in the table: it counts in the label's "(3)" but gives no row in the
    // result, which has 17 and 15 only.
    List("700001;2;17;;;;\r\n700001;2;99;;;;\r\n700001;2;15;;;;\r\n");
    ASSERT_TRUE(w.CBxSezParcel->isEnabled());
    EXPECT_EQ(w.LabSezPC->text(), "(3)");
    w.CBxSezParcel->setChecked(true);
    ASSERT_TRUE(w.CBxDleSezParc->isVisibleTo(&w)) << "shown with the list filter and +";
    w.CBxDleSezParc->setChecked(true);
    Run("SELECT * FROM NYSPA007");
    EXPECT_EQ(Column("PARCIS"), (std::vector<std::string>{"17", "15"})) << "the list's order";
    // Parcel 17 has its centroid at 5,25. Parcel 15 has two but stays one row, with the point of
    // the first, 5,5.
    EXPECT_EQ(Column("X"), (std::vector<std::string>{"5", "5"}));
    EXPECT_EQ(Column("Y"), (std::vector<std::string>{"25", "5"}));
    EXPECT_EQ(w.PanDole->text(), "2");

    // The click turns the filter round to the rows outside the list: of 15, 16, 17, 123 and 50,
    // the entries 17 and 15 fall out and the rest keep the table's order.
    w.TBSeznam->click();
    EXPECT_FALSE(w.CBxDleSezParc->isVisibleTo(&w)) << "no list order for the rows outside the list";
    Run("SELECT * FROM NYSPA007");
    EXPECT_EQ(Column("PARCIS"), (std::vector<std::string>{"16", "123", "50"}));
}

TEST_F(DbParc1WindowTest, ALandParcelMatchesItsListEntryAsBuildingInADrawingOfParcelType1) {
    TFDbParc1& w = Open();
    // The list holds 123 with kind 1 while the table has it with PARSKUP 2, so only the drawing's
    // parcel type decides whether they match.
    List("700001;1;123;;;;\r\n");
    w.CBxSezParcel->setChecked(true);
    Q->Repos()->SetTypParCis(2);
    Run("SELECT * FROM NYSPA007 WHERE PARCIS=123");
    EXPECT_TRUE(Column("PARCIS").empty()) << "numbering kinds differ";
    Q->Repos()->SetTypParCis(1);
    Run("SELECT * FROM NYSPA007 WHERE PARCIS=123");
    EXPECT_EQ(Column("PARCIS"), std::vector<std::string>{"123"});
}

TEST_F(DbParc1WindowTest, ZobrazMarksTheParcelOrBeepsWithoutItsElement) {
    TFDbParc1& w = Open();
    // Descending order puts 50, which has no centroid, in row 0 and 15 in row 1.
    Run("SELECT * FROM NYSPA007 WHERE PARCIS IN (15, 50) ORDER BY PARCIS DESC");
    ASSERT_TRUE(w.BtnZobraz1->isEnabled());
    // The main window's messages come here meanwhile.
    platform::TMessageBus& bus = platform::MessageBus();
    const platform::TReceiverId main = bus.MainWindow();
    // Until the main window is put back below, the checks in between must not be fatal ones, which
    // would leave the test early with the bus still redirected.
    bus.SetMainWindow(Listen);
    w.DBGrid3->setCurrentIndex(w.DBGrid3->model()->index(0, 0));
    w.Zobraz();
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(Shown, std::vector<bool>{false}) << "1346 without a mark";
    w.DBGrid3->setCurrentIndex(w.DBGrid3->model()->index(1, 0));
    w.Zobraz();
    EXPECT_EQ(Beeps, 1);
    bus.SetMainWindow(main);
    EXPECT_EQ(Shown, (std::vector<bool>{false, true}));
}

TEST_F(DbParc1WindowTest, VyberVeQydSelectsEveryCentroidOfTheResultInOneBatch) {
    TFDbParc1& w = Open();
    Run("SELECT * FROM NYSPA007 WHERE PARCIS IN (15, 17)");
    ASSERT_TRUE(w.fnVyberVeQYD->isEnabled());
    // Opening and running may already have raised notices; only those of the selection are to be
    // counted.
    SelNotices = 0;
    w.VyberVeQyd();
    Drain();
    EXPECT_TRUE(IsSelected(P15a));
    EXPECT_TRUE(IsSelected(P15b));
    EXPECT_TRUE(IsSelected(P17));
    EXPECT_FALSE(IsSelected(P16));
    EXPECT_EQ(SelNotices, 1);
    // The label counts elements, not rows: two for parcel 15 and one for 17.
    EXPECT_EQ(w.LabSel->text(), "(3)");
    w.TBVyberTyp->click();
    w.VyberVeQyd();
    EXPECT_FALSE(IsSelected(P15a)) << "\"-\" unselects";
}

TEST_F(DbParc1WindowTest, LabelsAreComposedOfTheItemsAtEachCentroid) {
    TFDbParc1& w = Open();
    Run("SELECT * FROM NYSPA007 WHERE PARCIS=17");
    ASSERT_TRUE(w.fnPopisyQYD->isVisible());
    w.LabelDialog = [](TFDbParc1&, TMemRec& items, TSelDbCollPar& par) { return LvAreaLabel(items, par, LabelFeature); };
    TAbstractRepos& r = *Q->Repos();
    const auto texts = [&r] {
        std::vector<std::pair<std::string, TDPoint>> t;
        // The 17 is an element type here, not the parcel number 17 of the query.
        r.StartObjInKatTyp(NoLimits(), true, r.i_St, ElemTypes({17}), TLvl_Set().set());
        while (r.NextObjekt(r.i_St))
            t.emplace_back(r.i_St.ActObj->ElTxt(), r.i_St.ActObj->XYD());
        return t;
    };
    r.Hdr0.TypCentr = 1;
    w.PopisyQyd();
    EXPECT_TRUE(texts().empty()) << "a drawing of centroid type 1 labels its parcel-number texts, not centroids";
    r.Hdr0.TypCentr = 0;
    w.FDtm->Clear();
    w.PopisyQyd();
    const auto written = texts();
    ASSERT_EQ(written.size(), 1u);
    // Composed from the row of parcel 17, LVCIS 12 and VYMERA 900, with a carriage return between
    // the items.
    EXPECT_EQ(written[0].first, "LV 12\r900") << "nothing after the last item";
    const double scale = r.MapScale() / 1000.0;
    // The offset from the centroid at 5,25 grows with the map scale: at 1000 the factor is 1 and
    // the label stands at 7,24; at 2000 it stands at 9,23.
    EXPECT_NEAR(written[0].second.X, 5 + 2 * scale, 1e-6);
    EXPECT_NEAR(written[0].second.Y, 25 - 1 * scale, 1e-6);
}

TEST_F(DbParc1WindowTest, InformationOnACentroidShowsItsParcelOnTheFirstPage) {
    TFDbParc1& w = Open();
    Q->SetDbLink(Link);
    Link->SetEntNum(1);
    TObjSelect oi;
    oi.Source = Q->GdsHandle();
    // The selection names the drawing and the centroid of building 16, and the link has to find
    // the row from these; the area 40 below comes from that row.
    oi.Data.IDO4 = P16;
    Q->ZobrazDbf(oi);
    Drain();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    const platform::TDbQuery& q = w.Data.Query1;
    ASSERT_TRUE(q.Active());
    EXPECT_EQ(q.Fld("PARCIS").AsString(), "16");
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(Link->GetVymera(), 40);
}

TEST_F(DbParc1WindowTest, TheFirstPageIsCompact) {
    TFDbParc1& w = Open();
    w.PageControl1->setCurrentIndex(0);
    const int row = w.DBGrid1->verticalHeader()->defaultSectionSize();
    // Room for a single row of the grid. The parts are asked from the style and widgets, so the
    // check holds under any font or style.
    const int sum = w.style()->pixelMetric(QStyle::PM_TitleBarHeight) + w.PageControl1->tabBar()->sizeHint().height() +
                    w.DBGrid1->horizontalHeader()->sizeHint().height() + row + 32;
    EXPECT_EQ(w.maximumHeight(), sum);
    EXPECT_LE(w.minimumHeight(), 112);
    w.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(w.height(), 340);
    // Qt's value for no limit: leaving the first page must lift the cap, or the window could not
    // be enlarged on the other one.
    EXPECT_EQ(w.maximumHeight(), QWIDGETSIZE_MAX);
}

} // namespace
} // namespace tarvo::test
