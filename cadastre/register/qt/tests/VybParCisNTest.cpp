// The parcel list window over a work drawing under edit in the main window, with parcel centroids built
// in the test: clicks and files fill the list, the ISKN file and its reload, moves, showing an entry,
// the list's look and the message after each change.
#include "cadastre/register/qt/VybParCisN.h"

#include "tools/tests/ToolFixture.h"

#include "platform/Sound.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_CMD_LYXEDIT
#include "workdrawing/DWorkGds_Ports.h"

#include <QLineEdit>
#include <QListView>

namespace tarvo::test {
namespace {

// Listens from outside the window: Beeps counts calls of the beep handler and Counts keeps the
// WParam of GDM_PARCELLISTCHANGED messages, oldest first, so Counts.back() is the number last
// announced. The P members hold element indices and stay 0 until Open has built the centroids.
class VybParCisTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        platform::SetBeepHandler([this] { ++Beeps; });
        Listen = platform::MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg == GDM_PARCELLISTCHANGED)
                Counts.push_back(m.WParam);
        });
    }
    // The receiver and the beep handler capture this, so both are taken off before the base is
    // torn down; left in place they would call into a destroyed test.
    void TearDown() override {
        platform::MessageBus().Unregister(Listen);
        platform::SetBeepHandler(nullptr);
        ToolTest::TearDown();
    }
    // The drawing with the centroids of 700001 parcels 15 (twice, at 5/5 and 25/25), 16 (building, at
    // 15/5) and 17 (at 5/25); the window opened by the drawing's parcel command.
    TFVybParCis& Open() {
        Start();
        // The window class is registered before the command is sent, because the command is what
        // creates the window. P15a is added before P15b, and the file test relies on that order
        // when it expects the first centroid of parcel 15.
        ShellWindows().Register(TWinClass::TFVybParCis, CreateVybParCis);
        P15a = AddCentroid(Number(2, 15), {5, 5});
        P16 = AddCentroid(Number(1, 16), {15, 5});
        P15b = AddCentroid(Number(2, 15), {25, 25});
        P17 = AddCentroid(Number(2, 17), {5, 25});
        // As the query windows' "Seznam parcel" starts it: for the drawing its message names.
        platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_CMD_LYXEDIT, 180,
                                    static_cast<TGDSource*>(Q));
        Drain();
        auto* w = dynamic_cast<TFVybParCis*>(Q->FVybParCis.get());
        EXPECT_NE(w, nullptr);
        Other = w;
        return *w;
    }
    // The kind comes first here but last in MakeParCisVfkA: Number(2, 15) is land parcel 15 of
    // 700001, written in a list file as 700001;2;15.
    static TParCisVFKA Number(uint8_t sk, int32_t pc) {
        return MakeParCisVfkA(0, 700001, 0, 0, 0, 0, pc, sk);
    }
    // Returns the index AddObj gives, which the tests compare with the ElInd1 of an entry. The
    // header starts with empty limits, so ComputeLimits has to follow SetXYD.
    int32_t AddCentroid(const TParCisVFKA& v, TDPoint at) {
        TAbstractRepos& r = *Q->Repos();
        TBuf b = Head(122, 3, 1, 0, EmptyLim, 44, 0x0800, 0, 7);
        b.resize(40 + 44);
        auto c = TElemObj::CreateFromPel(&r, b);
        c->SetXYD(at);
        c->SetNParCisVfk(v);
        c->ComputeLimits();
        return r.AddObj(*c);
    }
    // Found names the element for the position first; the mouse message sent after it then has
    // something to pick.
    void ClickOn(int32_t el, TDPoint at) {
        Found(Q->GdsHandle(), el, at);
        Send(GDM_MOUSEDOWN, at);
    }
    // The element of entry i (a copy: the records are packed).
    static int32_t ElOf(TFVybParCis& w, int32_t i) {
        return int32_t(static_cast<const THlParCisRec_2*>(w.HlParCisN().GetRecPtr(i))->ElInd1);
    }
    // Moves the drawing's current object to el as a side effect. An element that cannot be reached
    // also gives false, so a false result alone does not prove that the element exists.
    bool IsSelected(int32_t el) {
        TAbstractRepos& r = *Q->Repos();
        return r.GotoObj_(r.i_St, el) && (r.i_St.ActObj->ElIdx.eStat & 0x2);
    }
    std::string File(const std::string& name, const std::string& text = {}) { return Root.Write(name, text); }
    static std::string Read(const std::string& path) { return TTestDir::Read(path); }
    int32_t Beeps = 0;
    std::vector<int64_t> Counts;
    platform::TReceiverId Listen = 0;
    int32_t P15a = 0, P15b = 0, P16 = 0, P17 = 0;
};

TEST_F(VybParCisTest, ClickingTheSameParcelTwiceAddsItOnceAndBeeps) {
    TFVybParCis& w = Open();
    ASSERT_TRUE(w.isVisible());
    ClickOn(P16, {15, 5});
    ASSERT_EQ(w.HlParCisN().Count(), 1);
    EXPECT_EQ(Beeps, 0);
    EXPECT_TRUE(IsSelected(P16));
    ClickOn(P16, {15, 5});
    EXPECT_EQ(w.HlParCisN().Count(), 1);
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(w.windowTitle(), "a (1)");
    ASSERT_FALSE(Counts.empty());
    EXPECT_EQ(Counts.back(), 1) << "1402 carries the entry count";

    // Parcel 15 has two centroids: a click ties the first one that is not the one tied last.
    ClickOn(P15a, {5, 5});
    EXPECT_EQ(ElOf(w, 1), P15a);
    ClickOn(P15b, {25, 25});
    ASSERT_EQ(w.HlParCisN().Count(), 3) << "equal parcels told apart by their element";
    EXPECT_EQ(ElOf(w, 2), P15b);
    EXPECT_EQ(Counts.back(), 3);

    // Despite its name the event is the left button with Shift held. P17 is not in the list yet,
    // so an accepted event would raise the count from 3 to 4.
    TEventRec right;
    right.ev = GDM_MOUSEDOWN;
    right.evShift.Include(platform::ssLeft);
    right.evShift.Include(platform::ssShift);
    Found(Q->GdsHandle(), P17, {5, 25});
    w.CmdEvent(right);
    EXPECT_EQ(w.HlParCisN().Count(), 3) << "only the left button alone";
}

TEST_F(VybParCisTest, AFileTiesTheFirstCentroidSelectsBothAndShowsMissingInRed) {
    TFVybParCis& w = Open();
    const std::string list = File("p.csv", "700001;2;15;;;;\r\n700001;2;99;;;;\r\n");
    w.ParcelyFromCsvDbf(list, 0);
    ASSERT_EQ(w.HlParCisN().Count(), 2);
    EXPECT_EQ(ElOf(w, 0), P15a);
    EXPECT_TRUE(IsSelected(P15a));
    EXPECT_TRUE(IsSelected(P15b));
    EXPECT_FALSE(IsSelected(P17));
    EXPECT_TRUE(w.Action("fnEraseNeGraf")->isEnabled()) << "parcel 99 has no element";
    EXPECT_EQ(w.EntryText(0), " 2    15   700001 ");
    EXPECT_EQ(Counts.back(), 2);

    // The entry without element is drawn red, the other one not.
    w.ListBox()->resize(280, 80);
    // The layout is done by hand after the resize, so the picture below shows both rows at their
    // final places.
    w.ListBox()->doItemsLayout();
    const QImage shot = w.ListBox()->viewport()->grab().toImage();
    const int rowHeight = w.ListBox()->sizeHintForRow(0);
    // Counts clearly red pixels within one row's band: row 1 covers y from rowHeight to 2 *
    // rowHeight - 1, cut at the picture's height. The limits on green and blue keep pale, blended
    // glyph edges out.
    auto reds = [&](int row) {
        int n = 0;
        for (int y = row * rowHeight; y < (row + 1) * rowHeight && y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                n += c.red() > 180 && c.green() < 80 && c.blue() < 80;
            }
        return n;
    };
    EXPECT_EQ(reds(0), 0);
    // A lower bound, not an exact number, as the count of red pixels depends on the font and its
    // smoothing.
    EXPECT_GT(reds(1), 10);

    w.EraseNeGraf();
    EXPECT_EQ(w.HlParCisN().Count(), 1);
    EXPECT_FALSE(w.Action("fnEraseNeGraf")->isEnabled());
}

TEST_F(VybParCisTest, TheIsknFileOfASingleSeriesAreaWritesBuildingParcelsAsLand) {
    TFVybParCis& w = Open();
    // Stands in for the territory lookup and reports a single numbering series. That answer is
    // what lets PisIskn write building parcel 16 with kind 2.
    WorkGdsPorts().Import.SetKATUZE = [](int32_t, bool& doubleNumbering, int32_t& serial) {
        doubleNumbering = false;
        serial = 1;
        return true;
    };
    ClickOn(P16, {15, 5});
    ClickOn(P17, {5, 25});
    const std::string iskn = Root.Path + "/iskn.csv";
    w.PisIskn(iskn);
    EXPECT_EQ(Read(iskn), "700001;2;16;;;;\r\n700001;2;17;;;;\r\n");
    w.ParcelyFromCsvDbf(iskn, 0);
    // Two entries with the first now of kind 2 show that the file replaced the clicked list, whose
    // first entry had kind 1.
    ASSERT_EQ(w.HlParCisN().Count(), 2);
    EXPECT_EQ(int(static_cast<THlParCisRec_2*>(w.HlParCisN().GetRecPtr(0))->ciV.SK12), 2);

    const std::string plain = Root.Path + "/plain.csv";
    // Emptied first, so the click on P16 is no duplicate and the plain file gets a single row.
    w.EraseAll();
    ClickOn(P16, {15, 5});
    w.PisCsv(plain);
    EXPECT_EQ(Read(plain), "700001;1;16;;;;\r\n") << "the plain file keeps the kind";
}

// The list starts as 16, 17, 15. Both moves past an end change nothing; moving the last entry up
// gives 16, 15, 17 and the current row follows it to 1. SwapIndex(1, 7) then takes 7 as the last
// index, 2, and brings back 16, 17, 15.
TEST_F(VybParCisTest, MovesAndTheDragSwapKeepTheEnds) {
    TFVybParCis& w = Open();
    ClickOn(P16, {15, 5});
    ClickOn(P17, {5, 25});
    ClickOn(P15a, {5, 5});
    const std::vector<std::string> order = {w.EntryText(0), w.EntryText(1), w.EntryText(2)};
    w.ShowEntry(0);
    w.Move(-1);
    EXPECT_EQ(w.EntryText(0), order[0]) << "the first entry does not move up";
    w.ShowEntry(2);
    w.Move(1);
    EXPECT_EQ(w.EntryText(2), order[2]);
    w.Move(-1);
    EXPECT_EQ(w.EntryText(1), order[2]);
    EXPECT_EQ(w.Current(), 1);
    w.SwapIndex(1, 7); // dropped below the last entry
    EXPECT_EQ(w.EntryText(2), order[2]);
    EXPECT_EQ(w.EntryText(1), order[1]);
}

TEST_F(VybParCisTest, ShowingAnEntryWithRadiusZeroKeepsTheScale) {
    TFVybParCis& w = Open();
    ClickOn(P16, {15, 5});
    ClickOn(P17, {5, 25});
    w.Show();
    w.edPolomer()->setText("0");
    // QLineEdit::setText does not emit textEdited, so the signal is raised by hand; otherwise the
    // typed radius would not reach IRadiusOkoli.
    w.edPolomer()->textEdited("0");
    EXPECT_EQ(MainPom().IRadiusOkoli, 0);
    // Measures the scale as the canvas length of ten drawing units. A pan shifts both points alike
    // and leaves it unchanged, while a zoom does not.
    const auto span = [&] {
        const platform::TPoint a = Canvas({0, 0}), b = Canvas({10, 0});
        return std::hypot(double(b.X - a.X), double(b.Y - a.Y));
    };
    View().SubView({0, 0, 12, 12});
    Drain();
    const double before = span();
    const platform::TPoint inside = Canvas({5, 5});
    w.ShowEntry(0); // parcel 16 at 15/5: outside, panned
    Drain();
    EXPECT_NEAR(span(), before, 0.5);
    EXPECT_NE(Canvas({5, 5}).X, inside.X) << "the view panned to the element";
    EXPECT_EQ(w.Osel.Data.IDO4, P16);
    EXPECT_EQ(w.Current(), 0);
}

} // namespace
} // namespace tarvo::test
