/*
 * Runs the main window helper's drawing services on a small drawing file opened for editing:
 * visibility, marking, feature and colour changes, height export and the settings lookup. SetUp
 * writes the file, inserts it into the broker and makes it the work drawing; the tests then add
 * elements that the services find by their ServiceAtrId attribute. Results are read back from the
 * elements, from Main->Messages and from Broadcast. Redraw requests are counted after Drain, mark
 * messages straight after the call.
 */
#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "foundation/DSysUtil_Compare.h" // CreateCompareObj
#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "platform/DataSet.h"
#include "platform/Path.h"
#include "shell/ShellMessages.h"
#include "shell/tests/ShellFixture.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Repos.h"
#include "store/tests/ReposFixture.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_REDRAWALL

#include <filesystem>

namespace tarvo::test {
namespace {

constexpr uint16_t ServiceAtrId = 4216;

// The helper over a drawing under edit with the features "Hranice" (a line, weight 2) and
// "zs_výška bodu" (texts).
class DrawingServicesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        auto folders = std::make_unique<TTestFolderProvider>();
        folders->Temp = Root.Dir("tmp");
        InitFolders(std::move(folders));
        CreateCompareObj();
        CreateShell();
        std::filesystem::create_directories(Root.Path + "/d");
        // AddLine puts its elements on feature 1 and AddText defaults to feature 2, so these
        // catalogue numbers must stay in step with those helpers.
        const TBuf b = DrawingOf({CatalogueRecordOf({Feature(1, 2, "Hranice"), Feature(2, 3, "zs_výška bodu")})});
        File = Root.Write("d/a.QYD", std::string(b.begin(), b.end()));
        TGDBroker& broker = *MainPom().GDB;
        G = static_cast<TGdsPoly*>(broker.InsertComponent(
            TGdsPoly::CreateObj(&broker, File, {}, otEdit, ss_qyd2, true, RecordsCtx().DataLoadPar, true)));
        MainPom().SetwQyd(G);
        if (!Disp().BlizkeGlob)
            Disp().BlizkeGlob = std::make_unique<TBlizkeGds>();
        // Stands in for an open form: it collects the payload of the index broadcasts, where an
        // empty value means that no element is marked.
        Forms = platform::MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg == GDM_NAJEZDIDX)
                Broadcast.push_back(m.LParam);
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it leaves the bus first; the work drawing is
        // detached while the shell still exists.
        platform::MessageBus().Unregister(Forms);
        MainPom().SetwQyd(nullptr);
        ShellTest::TearDown();
    }
    TAbstractRepos& R() { return *G->Repos(); }
    int32_t AddLine(int64_t id, uint8_t weight = 1) {
        TElemObj el(&R(), ToTypElem(2, 115));
        el.LoadFromPel(Line115({{0, 0, 0, 0}}));
        // Drops the vertex data loaded with the template, so that the element has just the three
        // points added below.
        el.SetnVertex(0);
        for (const TDPoint& p : {TDPoint{0, 0}, TDPoint{10, 0}, TDPoint{10, 10}})
            el.AddDPoint(p, 1);
        el.SetIdfEl(1);
        el.SetLvlEl(10);
        SetWeights(el, weight);
        el.AddElAtrI64(ServiceAtrId, id);
        el.ComputeLimits();
        return R().AddObj(el);
    }
    // The weight is held both in the element header and on the vertices, so both are set to give a
    // consistent starting element.
    static void SetWeights(TElemObj& el, uint8_t w) {
        el.dh().PenW = w;
        for (int32_t i = 0; i < el.nVertex(); ++i)
            el.SetSilaCary(i, w);
    }
    int32_t AddText(const TLPoint& at, const std::string& text, uint16_t idf = 2) {
        TElemObj el(&R(), ToTypElem(2, 17));
        TGdsTxParam t;
        t.mx = t.my = 1;
        el.SetText({0, 0}, t, text, 0, false);
        el.SetXYL(at);
        el.SetIdfEl(idf);
        el.ComputeLimits();
        return R().AddObj(el);
    }
    // Moves the repository's own cursor i_St to element n and returns the cursor's object. The
    // next call moves the same cursor, so read what you need before asking for another element.
    TElemObj& Elem(int32_t n) {
        EXPECT_TRUE(R().GotoObj_(R().i_St, n));
        return *R().i_St.ActObj;
    }
    static platform::TDataSet Ids(const std::vector<int32_t>& ids) {
        platform::TDataSet ds;
        ds.FieldDefs = {{"ID", platform::TFieldType::ftInteger, 0}};
        ds.CreateDataSet();
        for (int32_t id : ids)
            ds.SetValue(ds.Append(), 0, id);
        return ds;
    }

    std::string File;
    TGdsPoly* G = nullptr;
    platform::TReceiverId Forms = 0;
    std::vector<std::any> Broadcast;
};

TEST_F(DrawingServicesTest, TechnicalMapColours) {
    // The unlisted state "x" and the empty one both fall back to colour 7.
    const std::pair<const char*, int32_t> stav[] = {{"r", 2}, {"i", 11}, {"u", 14}, {"d", 12}, {"x", 7}, {"", 7}};
    for (const auto& [s, c] : stav)
        EXPECT_EQ(TMainPom::barvyDtmStav(s), c) << s;
    const std::pair<const char*, int32_t> nacrt[] = {{"r", 15}, {"i", 12}, {"u", 12}, {"d", 7}, {"x", 7}};
    for (const auto& [s, c] : nacrt)
        EXPECT_EQ(TMainPom::barvyDtmNacrt(s), c) << s;
}

TEST_F(DrawingServicesTest, VisibilityByListShowsOnlyTheFirstElementOfAValue) {
    // All three start on level 10. The listed value 5 brings a to level 1; b, which repeats the
    // value, and c, which is not listed, go to level 100.
    const int32_t a = AddLine(5), b = AddLine(5), c = AddLine(6);
    const platform::TDataSet ds = Ids({5});
    Main->Messages.clear();
    const uint16_t stat = R().RepStat();
    MainPom().zmenaViditelnosti(true, &ds, ServiceAtrId);
    EXPECT_EQ(Elem(a).LvlEl(), 1);
    EXPECT_EQ(Elem(b).LvlEl(), 100);
    EXPECT_EQ(Elem(c).LvlEl(), 100);
    EXPECT_TRUE(G->viditelnostPodleVrstev);
    EXPECT_EQ(R().RepStat(), stat) << "the walk's status is put back";
    Drain();
    EXPECT_EQ(Main->Count(GDM_REDRAWALL), 1u);

    MainPom().zmenaViditelnosti(false, nullptr, ServiceAtrId);
    EXPECT_FALSE(G->viditelnostPodleVrstev);
}

TEST_F(DrawingServicesTest, MarkSwitchedOffTellsTheMainWindowAndAllForms) {
    Main->Messages.clear();
    MainPom().zmenaNajezdu(false, std::nullopt, "", ServiceAtrId);
    ASSERT_EQ(Main->Count(GDM_NAJEZD), 1u);
    // A missing mark is told by WParam 0 and an empty std::any, so a receiver has to test
    // has_value before it casts the payload.
    EXPECT_EQ(Main->Messages[0].WParam, 0);
    EXPECT_FALSE(Main->Messages[0].LParam.has_value());
    ASSERT_EQ(Broadcast.size(), 1u);
    EXPECT_FALSE(Broadcast[0].has_value()) << "no element is marked";
}

TEST_F(DrawingServicesTest, MovingToAnElementMarksItAndNamesItsIndex) {
    const int32_t n = AddLine(77);
    Main->Messages.clear();
    // Set to a nonzero radius so that the check below proves the move resets it.
    MainPom().IRadiusOkoli = 5;
    MainPom().zmenaNajezdu(true, 77, "", ServiceAtrId);
    EXPECT_EQ(MainPom().IRadiusOkoli, 0);
    ASSERT_EQ(Main->Count(GDM_NAJEZD), 1u);
    // The pointer form of any_cast gives null on a wrong type, so a different payload fails the
    // assertion instead of throwing.
    const auto* o = std::any_cast<TObjSelect*>(&Main->Messages[0].LParam);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(Broadcast.size(), 1u);
    EXPECT_EQ(std::any_cast<int64_t>(Broadcast[0]), n);
    ASSERT_EQ(Disp().BlizkeGlob->nBlizObj, 1);
    // Copied to a local first because EXPECT_EQ takes its arguments by reference, and a packed
    // field may not be aligned for that.
    const int64_t candidate = Disp().BlizkeGlob->BlizkeObj[0].o.Data.IDO4; // a packed record's field
    EXPECT_EQ(candidate, n);

    Main->Messages.clear();
    MainPom().najezd(ServiceAtrId, 78);
    ASSERT_EQ(Main->Count(GDM_NAJEZD), 1u);
    EXPECT_FALSE(Main->Messages[0].LParam.has_value()) << "an unknown value removes the mark";
    EXPECT_EQ(Disp().BlizkeGlob->nBlizObj, 0);
}

TEST_F(DrawingServicesTest, ChangingTheFeatureTakesItsWeightOnEveryVertex) {
    // Starts with weight 7, different from the feature's 2, so that the change shows on the header
    // and on the vertices.
    const int32_t n = AddLine(9, 7);
    Main->Messages.clear();
    MainPom().zmenaAtrFeat(9, ServiceAtrId, 300, -1, "Hranice");
    TElemObj& el = Elem(n);
    EXPECT_EQ(el.IdfEl(), 1);
    EXPECT_EQ(el.dh().PenW, 2) << "300 is no weight: the feature's";
    for (int32_t i = 0; i < el.nVertex(); ++i)
        EXPECT_EQ(el.GetSilaCary(i), 2) << i;
    EXPECT_EQ(el.ColEl(), 1) << "the feature's colour";
    Drain();
    EXPECT_EQ(Main->Count(GDM_REDRAWALL), 1u);

    // The catalogue has no such feature, yet the explicit weight 4 and colour 33 are still
    // applied.
    MainPom().zmenaAtrFeat(9, ServiceAtrId, 4, 33, "neznámý");
    EXPECT_EQ(Elem(n).GetSilaCary(1), 4);
    EXPECT_EQ(Elem(n).ColEl(), 33);
    Drain();
    Main->Messages.clear();
    // The first call has no value to search for, the second repeats the weight and colour the
    // element already has; neither may ask for a redraw.
    MainPom().zmenaAtrFeat(std::nullopt, ServiceAtrId, 4, 33, "");
    MainPom().zmenaAtrFeat(9, ServiceAtrId, 4, 33, "");
    Drain();
    EXPECT_EQ(Main->Count(GDM_REDRAWALL), 0u) << "nothing changed";
}

TEST_F(DrawingServicesTest, ColoursByStatesTakeTheFirstElementOfAValue) {
    const int32_t a = AddLine(5), b = AddLine(5), c = AddLine(6);
    platform::TDataSet ds;
    ds.FieldDefs = {{"ID", platform::TFieldType::ftInteger, 0}, {"STAV", platform::TFieldType::ftString, 1}};
    ds.CreateDataSet();
    const int32_t r = ds.Append();
    ds.SetValue(r, 0, 5);
    ds.SetValue(r, 1, std::string("u"));
    // With 0 the colour comes out as in barvyDtmStav, where "u" is 14; with 1 as in barvyDtmNacrt,
    // where it is 12. Element b repeats the value and c has no row, so both end at 15.
    MainPom().zmenaBarevStav(true, ds, 0, ServiceAtrId);
    EXPECT_EQ(Elem(a).ColEl(), 14);
    EXPECT_EQ(Elem(b).ColEl(), 15);
    EXPECT_EQ(Elem(c).ColEl(), 15);
    MainPom().zmenaBarevStav(true, ds, 1, ServiceAtrId);
    EXPECT_EQ(Elem(a).ColEl(), 12);
}

TEST_F(DrawingServicesTest, HeightExportWritesTheLabelsAsAPointList) {
    // Stored coordinates are thousandths with X first. The second text at (-1000, 2500) is
    // therefore written as -2.500 and 1.000: Y before X, both signs turned. The third text belongs
    // to feature 1 and is left out of the list.
    AddText({1043210789, 745123456}, "245.37");
    AddText({-1000, 2500}, "12,5");
    AddText({5, 5}, "jiný prvek", 1);
    const std::string out = Root.Path + "/d/vysky.xyz";
    // The answer for the save dialog has to be queued before the export asks for a name.
    Dialogs.SaveNames.push_back(out);
    MainPom().VystupVysekZTextu();
    // The lines as Python formats them: "%11.3f %12.3f %s" % (-y / 1000, -x / 1000, text), "," -> ".".
    EXPECT_EQ(TTestDir::Read(out), "-745123.456 -1043210.789 245.37\r\n"
                                   "     -2.500        1.000 12.5\r\n");
    EXPECT_EQ(MainPom().MujHint(), "Export výškových kót do seznamu " + out + " dokončen");
}

TEST_F(DrawingServicesTest, OwnershipMapSettingsAreFoundBesideTheFileTheDrawingOrTheProgram) {
    // The settings files are added from the least preferred place to the most preferred, so each
    // lookup has to pick the newest one: the program folder, then the drawing's folder, then the
    // folder of the given file. The file x.txt itself is not created; its folder is enough.
    std::filesystem::create_directories(Root.Path + "/g");
    const std::string given = Root.Path + "/g/x.txt";
    EXPECT_EQ(MainPom().GetVlasMapFileName(given), "");
    Root.Write("vlastmap.fed", "p");
    EXPECT_EQ(MainPom().GetVlasMapFileName(given), Root.Path + "/vlastmap.fed");
    Root.Write("d/vlastmap.fed", "d");
    EXPECT_EQ(MainPom().GetVlasMapFileName(given), Root.Path + "/d/vlastmap.fed");
    Root.Write("g/vlastmap.fed", "g");
    EXPECT_EQ(MainPom().GetVlasMapFileName(given), Root.Path + "/g/vlastmap.fed");
}

TEST_F(DrawingServicesTest, SecondWorkDrawingNeedsABase) {
    // Without a base drawing the call answers -1 and leaves xQyd null.
    EXPECT_EQ(MainPom().CreatexQyd(nullptr), -1);
    EXPECT_EQ(MainPom().xQyd, nullptr);
    EXPECT_EQ(MainPom().navigovatSpravceZakazek(File, false), 0) << "no job manager";
}

} // namespace
} // namespace tarvo::test
