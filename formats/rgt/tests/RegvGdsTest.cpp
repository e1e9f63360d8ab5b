/*
 * Writes registers and their sheets to a temporary folder, opens them through a broker and checks
 * which sheets are opened, shown, hidden and freed. WriteRegister has to run before Open, because
 * it creates the files the register names and fills a, c and far. Look then sets a view's scale
 * and window, and VarDrawTyp makes the register pick a level and open what meets that window. The
 * fixture's openers append each path to Opened, so its size and order tell what was opened and
 * when. The tests built on WriteRegister skip when a is empty, which means the outside DGN file is
 * absent.
 */
#include "formats/rgt/RegvGds.h"

#include "display/tests/TestShell.h"
#include "formats/gre/tests/ObrWriter.h"
#include "formats/rgt/tests/RgtFixture.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

class RegvGdsTest : public TRgtTest {
protected:
    // Two levels of MAXMER 5000 and 50000: two DGN sheets in the register's folder, and in the folder
    // "prehled" a DGN sheet, an own drawing far away and a sheet named outside the folder.
    std::string WriteRegister() {
        a = Dgn("a.dgn");
        // Written in capitals while the register lists b.dgn, so the sheet is found on a
        // case-sensitive file system only by a search that ignores case.
        Dgn("B.DGN");
        c = Dgn("prehled/c.dgn");
        // This file exists on purpose: the entry ..\x.dgn then drops out because of its name and
        // not because nothing is there.
        dir.Write("x.dgn", TTestDir::Read(a));
        far = Qyd2("prehled/far.qyd2", 1000000000, 1000000000, 1000100000, 1000100000);
        return dir.Write(
            "reg.RGT",
            "[INIT]\r\nVYKLVL=2\r\n"
            "[VYKRESY_0]\r\nNAME=Detail\r\nMAXMER=5000\r\nCOUNT=2\r\nVYK_0=a.dgn\r\nVYK_1=b.dgn\r\n"
            "[VYKRESY_1]\r\nNAME=Prehled\r\nVYK_DIR=prehled\r\nMAXMER=50000\r\nCOUNT=3\r\n"
            "VYK_0=c.dgn\r\nVYK_1=far.qyd2\r\nVYK_2=..\\x.dgn\r\n");
    }
    // The broker takes ownership, and reg is a plain pointer for looking at the register later. It
    // dangles once the broker deletes the source. A second call points reg at the new register
    // while the earlier one stays in the broker.
    TRegvGds& Open(const std::string& file) {
        reg = TRegvGds::CreateObj(broker.get(), file, 64).release();
        broker->InsertComponent(std::unique_ptr<TGDSource>(reg));
        return *reg;
    }
    // False has two meanings: the view holds no source of that name, or it holds one with
    // GdsvExcluded set. The flag is read from the view's own parameters, so one source can be
    // shown in one view and hidden in another.
    bool Shown(TFakeView& v, const std::string& file) {
        for (TGDSource* g : v.Sources())
            if (g->SourceName() == file)
                return !(v.Param(g)->Stat & GdsvExcluded);
        return false;
    }

    std::string a, c;
    TDRect far;
    TRegvGds* reg = nullptr;
};

TEST_F(RegvGdsTest, LevelsByScaleAndTheirExtents) {
    const std::string file = WriteRegister();
    if (a.empty())
        GTEST_SKIP() << "smalltest.dgn is not there";
    TRegvGds& r = Open(file);
    ASSERT_EQ(r.LvlCount(), 2);
    EXPECT_EQ(r.LvlVyk(0).size(), 2u) << "b.dgn is found as B.DGN";
    ASSERT_EQ(r.LvlVyk(1).size(), 2u) << "..\\x.dgn is skipped";
    EXPECT_EQ(r.LvlVyk(1)[1].Typ, VykQyd);

    // level1 starts as the range of c.dgn and is widened by far, which gives the box expected
    // around both sheets of the level. The skipped x.dgn has no part in it.
    TDRect level1 = DgnRange(c);
    DRectUnion(far, level1);
    const TDRect got = r.reg().FLvl[1].Lvl.LimLvl;
    EXPECT_DOUBLE_EQ(got.X1, level1.X1);
    EXPECT_DOUBLE_EQ(got.Y1, level1.Y1);
    EXPECT_DOUBLE_EQ(got.X2, level1.X2);
    EXPECT_DOUBLE_EQ(got.Y2, level1.Y2);
    EXPECT_TRUE(DRectWithin(far, r.GetExtents()));
    EXPECT_FALSE(IsDRectEmpty(far) || DRectsOverlap(far, DgnRange(c))) << "the own drawing lies far away";

    // The limits are 5000 and 50000. Scale 2000 fits level 0, 10000 is past the first limit and
    // gives level 1, and 100000 is past both and stays at the last level. aLvl is read after
    // VarDrawTyp because that call sets it.
    for (const auto& [scale, level] :
         std::vector<std::pair<double, int32_t>>{{2000, 0}, {10000, 1}, {100000, 1}}) {
        Look(*views[0], scale, DgnRange(a));
        EXPECT_EQ(r.VarDrawTyp(views[0].get(), 0), 2);
        EXPECT_EQ(r.aLvl, level) << scale;
    }
}

TEST_F(RegvGdsTest, OpensTheSheetsThatMeetTheViewOnceAndHidesThemPerView) {
    const std::string file = WriteRegister();
    if (a.empty())
        GTEST_SKIP() << "smalltest.dgn is not there";
    TRegvGds& r = Open(file);
    TFakeView &coarse = *views[0], &fine = *views[1];
    // All DGN sheets are copies of one file and cover the same range, so this window meets the
    // sheets of both levels. What differs between the views is the scale alone: 10000 picks level
    // 1, 2000 picks level 0.
    Look(coarse, 10000, DgnRange(a));
    Look(fine, 2000, DgnRange(a));

    r.VarDrawTyp(&coarse, 0);
    ASSERT_EQ(Opened.size(), 1u) << "the own drawing far away is not opened";
    EXPECT_TRUE(platform::SameTextUtf8(Opened[0], c));
    r.VarDrawTyp(&coarse, 0);
    r.VarDrawTyp(&coarse, 2);
    EXPECT_EQ(Opened.size(), 1u) << "once";
    EXPECT_TRUE(Shown(coarse, Opened[0]));

    r.VarDrawTyp(&fine, 0);
    // One sheet from the coarse view plus a.dgn and B.DGN for the fine one. Opened[0] is c.dgn,
    // and entries 1 and 2 belong to level 0; the checks below rely on this order.
    ASSERT_EQ(Opened.size(), 3u);
    EXPECT_TRUE(Shown(fine, Opened[1]) && Shown(fine, Opened[2]));
    EXPECT_FALSE(Shown(fine, Opened[0])) << "the coarse sheet is hidden in the fine view";
    EXPECT_TRUE(Shown(coarse, Opened[0])) << "and still shown in the coarse one";

    // The two fine sheets were opened after the coarse view's last call, so the coarse view has to
    // be asked again before it can have them excluded.
    r.VarDrawTyp(&coarse, 0);
    EXPECT_FALSE(Shown(coarse, Opened[1]) || Shown(coarse, Opened[2]));
    EXPECT_TRUE(Shown(fine, Opened[1]));
    ASSERT_EQ(SheetLayers(*reg).size(), 3u);
    for (TGDSource* g : SheetLayers(*reg))
        EXPECT_EQ(g->DSFlag & 0x1004, 0x1004) << "sheet layers are neither listed nor saved";

    // Sheets meeting the view are found once the view looks there.
    Look(coarse, 10000, far);
    // The level is still 1, but the window has moved: far.qyd2 becomes the fourth opened sheet,
    // and c.dgn is hidden because it no longer meets the view.
    r.VarDrawTyp(&coarse, 0);
    ASSERT_EQ(Opened.size(), 4u);
    EXPECT_TRUE(Shown(coarse, Opened[3]) && !Shown(coarse, Opened[0]));

    // The register frees its sheets with itself.
    const size_t others = broker->GDS_L.size() - 5;
    // Five sources must go: the register itself and the four sheets opened above.
    broker->DelGDS(reg, true);
    EXPECT_EQ(broker->GDS_L.size(), others);
}

TEST_F(RegvGdsTest, TheViewsRedrawDrawsTheSheets) {
    const std::string file = WriteRegister();
    if (a.empty())
        GTEST_SKIP() << "smalltest.dgn is not there";
    Open(file);
    Look(*views[0], 2000, DgnRange(a));
    views[0]->DataRePaint();
    EXPECT_TRUE(Opened.empty()) << "a redraw pass opens nothing";
    // Opening waits for a posted message, so the queue has to be run by hand here; without this
    // step Opened would stay empty.
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(Opened.size(), 2u) << "the message after it opens the sheets it met";
    // Cleared so that the calls found afterwards can come from the second redraw only.
    canvas.Calls.clear();
    views[0]->DataRePaint();
    EXPECT_EQ(Opened.size(), 2u);
    EXPECT_FALSE(canvas.Calls.empty()) << "and the next redraw draws them";
}

TEST_F(RegvGdsTest, LevelsWithoutSheets) {
    const std::string lone =
        dir.Write("lone.RGT", "[INIT]\r\nVYKLVL=1\r\n[VYKRESY_0]\r\nMAXMER=5000\r\nCOUNT=0\r\n");
    TRegvGds& r = Open(lone);
    ASSERT_EQ(r.LvlCount(), 1);
    // COUNT=0 still leaves the level in place with a single entry whose name has length 0. A level
    // whose listed sheets are all missing is dropped instead, as the loop below shows.
    ASSERT_EQ(r.LvlVyk(0).size(), 1u);
    EXPECT_EQ(r.LvlVyk(0)[0].Vyk.JmVyk.Len, 0);
    // A window this large would meet any sheet near the origin, so an empty Opened comes from the
    // level having none and not from the view looking elsewhere.
    Look(*views[0], 1000, {-1e9, -1e9, 1e9, 1e9});
    r.VarDrawTyp(views[0].get(), 0);
    EXPECT_TRUE(Opened.empty());

    // A register whose sheets all miss, and one that claims far more levels and sheets than it has.
    for (const char* text :
         {"[INIT]\r\nVYKLVL=1\r\n[VYKRESY_0]\r\nCOUNT=2\r\nVYK_0=nic.dgn\r\nVYK_1=nic.qyd\r\n",
          "[INIT]\r\nVYKLVL=2000000000\r\n[VYKRESY_0]\r\nCOUNT=2000000000\r\nVYK_7=nic.dgn\r\n"}) {
        TRegvGds& m = Open(dir.Write("miss.RGT", text));
        EXPECT_EQ(m.LvlCount(), 0) << text;
        EXPECT_TRUE(IsDRectEmpty(m.GetExtents())) << text;
        m.VarDrawTyp(views[0].get(), 0);
        EXPECT_TRUE(Opened.empty()) << text;
    }
}

TEST_F(RegvGdsTest, TestSourceNameKnowsTheSheetsWithoutCase) {
    const std::string file = WriteRegister();
    if (a.empty())
        GTEST_SKIP() << "smalltest.dgn is not there";
    TRegvGds& r = Open(file);
    EXPECT_TRUE(r.TestSourceName(file));
    EXPECT_TRUE(r.TestSourceName(dir.Path + "/prehled/C.DGN"));
    EXPECT_TRUE(r.TestSourceName(dir.Path + "/A.dgn"));
    // The folder counts as well as the name: a.dgn is a sheet of the register's own folder, not of
    // prehled. The next check shows that a file lying there but skipped as a sheet is unknown too.
    EXPECT_FALSE(r.TestSourceName(dir.Path + "/prehled/a.dgn"));
    EXPECT_FALSE(r.TestSourceName(dir.Path + "/x.dgn"));
}

TEST_F(RegvGdsTest, AnObrSheetWithoutItsLayerIsSkippedWithOneLine) {
    TObrWriter w;
    w.Rec.Obr_lim = {{0, 0}, {100000, 100000}}; // millimetres
    w.Save(dir.Path + "/m1.obr");
    w.Save(dir.Path + "/m2.obr");
    std::vector<std::string> lines;
    Disp().Protocol = [&](bool, const std::string& s) { lines.push_back(s); };
    TRegvGds& r = Open(dir.Write(
        "obr.RGT", "[INIT]\r\nVYKLVL=1\r\n[VYKRESY_0]\r\nCOUNT=2\r\nVYK_0=m1.obr\r\nVYK_1=m2.obr\r\n"));
    ASSERT_EQ(r.LvlVyk(0).size(), 2u);
    EXPECT_EQ(r.LvlVyk(0)[0].Typ, VykObr);
    // The limits are written as 100000 millimetres and come back as 100, so the register holds
    // them in metres.
    EXPECT_DOUBLE_EQ(r.LvlVyk(0)[0].Vyk.LimVyk.X2 - r.LvlVyk(0)[0].Vyk.LimVyk.X1, 100);
    Look(*views[0], 1000, r.GetExtents());
    r.VarDrawTyp(views[0].get(), 0);
    r.VarDrawTyp(views[0].get(), 0);
    // Two sheets and two passes could give four lines. One is expected, naming the first sheet.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("m1.obr"), std::string::npos) << lines[0];
    EXPECT_TRUE(SheetLayers(r).empty());
}

TEST_F(RegvGdsTest, DefinitionPointsAnswerTheSearchAtTheCoarserLevels) {
    const std::string file = WriteRegister();
    if (a.empty())
        GTEST_SKIP() << "smalltest.dgn is not there";
    TTestMainWindow main(*broker);
    TRegvGds& r = Open(file);
    auto link =
        std::make_unique<TFakeKnLink>(std::vector<TDefRow>{{5, 1234005, {10, 10}}, {7, 99, {500, 500}}});
    // Kept before the link is moved into the register, so that the test can read what the fake was
    // asked. It is valid as long as the register holds the link.
    TFakeKnLink* l = link.get();
    r.SetKnLink(std::move(link));
    HledFlags() = HledDefBody;
    Disp().HledGlob.HledDist = 3;

    Look(*views[0], 2000, DgnRange(a));
    r.SetView(views[0].get());
    // The first row lies exactly on the searched point, yet level 0 does not answer with
    // definition points. The message 1346 is still sent once.
    EXPECT_EQ(r.FindNearest({10, 10}, 0, 3, {}), -1);
    EXPECT_EQ(r.BlObj->nBlizObj, 0);
    EXPECT_EQ(main.Count(1346), 1u);

    Look(*views[0], 10000, DgnRange(a));
    r.SetView(views[0].get());
    main.Messages.clear();
    // The point is 0.5 from the first row, within the distance of 3. The row at 500, 500 falls
    // outside the window of 200 asked from the link.
    EXPECT_EQ(r.FindNearest({10.5, 10}, 2, 3, {}), 0);
    ASSERT_EQ(r.BlObj->nBlizObj, 1);
    const TObjSelect& o = r.BlObj->BlizkeObj[0].o;
    EXPECT_EQ(int64_t{o.Data.IDO4}, 1234005);
    EXPECT_EQ(o.Data.iPoz(), 5);
    EXPECT_EQ(o.Source, r.GdsHandle());
    ASSERT_EQ(main.Messages.size(), 1u);
    EXPECT_EQ(main.Messages[0].Msg, 1346u);
    EXPECT_FALSE(main.Messages[0].LParam.has_value());
    EXPECT_DOUBLE_EQ(l->Window.X2 - l->Window.X1, 200) << "the point with 100 around it";
    EXPECT_DOUBLE_EQ(Disp().HledGlob.HledDist, 3) << "a register puts the search back";

    HledFlags() = 0;
    EXPECT_EQ(r.FindNearest({10.5, 10}, 2, 3, {}), -1) << "definition points are not asked for";
}

TEST_F(RegvGdsTest, SelectedDefinitionPointsAndTheirRecords) {
    TTestMainWindow main(*broker);
    // No levels and no sheets are needed for selected points, so this test also runs without the
    // outside DGN file.
    TRegvGds& r = Open(dir.Write("e.RGT", "[INIT]\r\nVYKLVL=0\r\n"));
    auto link =
        std::make_unique<TFakeKnLink>(std::vector<TDefRow>{{5, 1234005, {10, 10}}, {7, 99, {500, 500}}});
    TFakeKnLink* l = link.get();
    r.SetKnLink(std::move(link));
    TObjSelect o;
    o.Source = r.GdsHandle();
    o.Data.IDO4 = 1234005;
    o.Data.SetIPoz(5);
    o.Data.P[0] = {10, 10};

    // With 2 the message carries a copy of the selected object; with 0 it is sent with an empty
    // LParam. The any_cast through a pointer gives null, not an exception, when the content has
    // another type.
    r.DrawSelObj(o, 2);
    ASSERT_EQ(main.Count(1346), 1u);
    const auto* sent = std::any_cast<TObjSelect>(&main.Messages.back().LParam);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(int64_t{sent->Data.IDO4}, 1234005);
    r.DrawSelObj(o, 0);
    EXPECT_FALSE(main.Messages.back().LParam.has_value());

    // The fake finds a row only if the asked Entity equals its own, so it is set to the 0 that the
    // register passes for this object.
    l->Entity = 0;
    r.ZobrazDbf(o);
    EXPECT_EQ(l->PorCis, 5);
    EXPECT_EQ(int64_t{l->Asked.DbLink4}, 1234005);
    EXPECT_EQ(l->Info, 1);
    // No row has the link 1, so GotoDgnMsl fails and the information must be hidden.
    o.Data.IDO4 = 1;
    r.ZobrazDbf(o);
    EXPECT_EQ(l->Info, 0);

    // p starts as a copy of o with position 5 and link 1. First 4 against 5 decides, then, with
    // equal positions, 0 against 1.
    TObjSelect p = o;
    p.Data.SetIPoz(4);
    EXPECT_EQ(r.CompSelObj(p, o), -1) << "by territory first";
    p.Data.SetIPoz(5);
    p.Data.IDO4 = 0;
    EXPECT_EQ(r.CompSelObj(p, o), -1);
    EXPECT_EQ(r.CompSelObj(o, o), 0);
}

TEST(RgtNames, SheetKindsNamesAndFolders) {
    // reg is the kind expected when VykTypOf gets true, set the one when it gets false. A register
    // accepts more: a.KMD counts as VykDgn there and as VykNic in a set.
    struct Case {
        const char* name;
        int32_t reg, set;
    };
    for (const Case& c :
         {Case{"a.obr", VykObr, VykObr}, Case{"A.TBM", VykTbm, VykTbm}, Case{"a.Dgn", VykDgn, VykDgn},
          Case{"a.dge", VykDgn, VykNic}, Case{"a.KMD", VykDgn, VykNic}, Case{"a.qyo", VykQyd, VykNic},
          Case{"a.QYD2", VykQyd, VykNic}, Case{"a.qy15", VykNic, VykNic}, Case{"a", VykNic, VykNic}}) {
        EXPECT_EQ(VykTypOf(c.name, true), c.reg) << c.name;
        EXPECT_EQ(VykTypOf(c.name, false), c.set) << c.name;
    }
    // Both slashes count as separators on every platform, and the empty name is refused too.
    for (const char* bad : {"..\\x.dgn", "../x.dgn", "d/x.dgn", "d\\x.dgn", "..", ""})
        EXPECT_FALSE(JeProstyNazev(bad)) << bad;
    EXPECT_TRUE(JeProstyNazev("x.dgn"));
    // A relative folder is joined to the base, backslashes are turned and a closing slash is
    // added. An absolute one ignores the base, and an empty one stays empty instead of becoming
    // the base.
    EXPECT_EQ(VykFolder("listy\\kn", "/data/set"), "/data/set/listy/kn/");
    EXPECT_EQ(VykFolder("/abs/listy", "/data/set/"), "/abs/listy/");
    EXPECT_EQ(VykFolder("", "/data"), "");
}

} // namespace
} // namespace tarvo::test
