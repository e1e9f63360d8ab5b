#include "workdrawing/tests/JvfFakes.h"
#include "workdrawing/tests/QydBuilder.h"

#include "foundation/DLibType.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Dim.h"

#include <map>

namespace tarvo::test {
namespace {

// A new drawing under edit with a boundary feature; the JVF database and window bound to fakes.
class WorkGdsJvfTest : public WorkGdsDrawingTest {
protected:
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        OpenNew("J.QYD", {Feature(1, 2, "Hranice")});
        Jvf.Rows = {{5, ' '}, {6, 'n'}};
        WorkGdsPorts().NewJvfDb = [this] { return std::make_unique<TFakeJvfDb>(Jvf); };
    }
    void ShowWindow() {
        Window = std::make_unique<TFakeJvfWindow>(Jvf);
        WorkGdsPorts().JvfAttrWindow = [this] { return Window.get(); };
    }
    int32_t AddLine(const std::vector<TDPoint>& pts, int64_t jvf = -1) {
        TElemObj el(&R(), Full(115));
        MakeLine(el, pts);
        el.SetIdfEl(1);
        el.SetLvlEl(10);
        if (jvf >= 0)
            el.AddElAtrI64(AtrJvfId, jvf);
        el.ComputeLimits();
        return R().AddObj(el);
    }
    void Nearest(int32_t n) {
        TBlizkeGds& b = *Disp().BlizkeGlob;
        b.Clear();
        TBlizObj bl;
        bl.o.Source = G->GdsHandle();
        bl.o.Data.IDO4 = n;
        b.AddBlizObj(bl, THledRec{});
    }
    static TEventRec Event(uint16_t ev) {
        TEventRec e;
        e.ev = ev;
        e.evButton = platform::mbLeft;
        return e;
    }

    TJvfRows Jvf;
    std::unique_ptr<TFakeJvfWindow> Window;
};

TEST_F(WorkGdsJvfTest, ChangesWithoutTheWindowGoToATemporaryDatabase) {
    bool zachovat = true;
    EXPECT_TRUE(G->ZmenaJvfaDel(6, zachovat));
    EXPECT_FALSE(zachovat) << "a new element's row goes";
    EXPECT_EQ(Jvf.Rows.count(6), 0U);
    G->ZmenaJvfa(5);
    EXPECT_EQ(Jvf.Rows[5], 'u');
    EXPECT_TRUE(G->ZmenaJvfaDel(5, zachovat));
    EXPECT_TRUE(zachovat);
    EXPECT_EQ(Jvf.Rows[5], 'd');
    const std::vector<std::string> once = {"Nove J.QYD", "zavrit", "freed"};
    std::vector<std::string> thrice;
    for (int i = 0; i < 3; ++i)
        thrice.insert(thrice.end(), once.begin(), once.end());
    EXPECT_EQ(Jvf.Log, thrice);

    Jvf.Log.clear();
    Jvf.Opens = false;
    EXPECT_FALSE(G->ZmenaJvfaDel(5, zachovat));
    G->ZmenaJvfa(5);
    EXPECT_EQ(Jvf.Log, (std::vector<std::string>{"Nove J.QYD", "freed", "Nove J.QYD", "freed"}));

    WorkGdsPorts().NewJvfDb = nullptr;
    EXPECT_FALSE(G->ZmenaJvfaDel(5, zachovat)) << "no database at all";
}

TEST_F(WorkGdsJvfTest, TheWindowsDatabaseIsUsedAndRefreshed) {
    ShowWindow();
    Window->Db = std::make_unique<TFakeJvfDb>(Jvf, true);
    bool zachovat = false;
    EXPECT_TRUE(G->ZmenaJvfaDel(5, zachovat));
    G->ZmenaJvfa(7); // not there: no refresh
    G->ZmenaJvfa(6);
    EXPECT_TRUE(G->ZmenaJvfaDel(6, zachovat));
    EXPECT_EQ(Jvf.Log, (std::vector<std::string>{"Obnovit 5 -1", "Obnovit 6 -1"})) << "never closed";

    Jvf.Log.clear();
    EXPECT_EQ(G->NovyJvfa(121, "Hranice"), -1) << "its new-element button is up";
    Window->NewId = 8;
    EXPECT_EQ(G->NovyJvfa(121, "Hranice"), 8);
    G->NovyJvfaDokoncit(8);
    Window->Shows = false;
    EXPECT_EQ(G->NovyJvfa(121, "Hranice"), -1);
    G->NovyJvfaDokoncit(8);
    EXPECT_EQ(Jvf.Log,
              (std::vector<std::string>{"NovyPrvek 121 Hranice", "NovyPrvek 121 Hranice", "Hotov 8"}));
}

TEST_F(WorkGdsJvfTest, DeletingAnElementWhoseJvfRowStaysKeepsIt) {
    TEventRec e = Event(GDM_MOUSEDOWN);
    auto remove = [&](int32_t n) {
        Nearest(n);
        G->DeleteEnt(&e);
        G->DeleteEnt(&e);
        return !R().GotoObj_(R().i_St, n);
    };
    EXPECT_FALSE(remove(AddLine({{0, 0}, {10, 0}}, 5))) << "an exported element is marked deleted";
    EXPECT_EQ(Jvf.Rows[5], 'd');
    EXPECT_TRUE(remove(AddLine({{0, 5}, {10, 5}}, 6))) << "a new one goes with its row";
    EXPECT_EQ(Jvf.Rows.count(6), 0U);
    EXPECT_TRUE(remove(AddLine({{0, 9}, {10, 9}}, 9))) << "no row";
    EXPECT_TRUE(remove(AddLine({{0, 12}, {10, 12}}))) << "no JVF identifier";
}

TEST_F(WorkGdsJvfTest, ReversingALineTwiceRestoresIt) {
    const std::vector<TDPoint> pts = {{0, 0}, {10, 0}, {10, 7}};
    const int32_t n = AddLine(pts);
    Pom->Cmd = 236;
    G->StartCmd(236);
    TEventRec move = Event(GDM_MOUSEMOVE), click = Event(GDM_MOUSEDOWN);
    G->CmdEvent(236, move);
    EXPECT_EQ(Pom->Status.back(), "Vyberte linii pro otočení");
    EXPECT_EQ(Pom->Cursor, 4);
    auto reverse = [&] {
        Nearest(n);
        G->CmdEvent(236, click);
        EXPECT_EQ(Pom->aC.Stat, 1);
        EXPECT_EQ(Pom->Status.back(), "Podvrďte/stornujte otočení");
        EXPECT_EQ(Pom->Cursor, 9);
        EXPECT_TRUE((Broker.KrStat == TKrStat{kr_LzeStorno, kr_Restart}));
        G->CmdEvent(236, click);
        EXPECT_EQ(Pom->aC.Stat, 0);
        EXPECT_EQ(R().EdObj, nullptr);
    };
    reverse();
    EXPECT_EQ(Points(n), (std::vector<TDPoint>{{10, 7}, {10, 0}, {0, 0}}));
    reverse();
    EXPECT_EQ(Points(n), pts);

    // Deleted between the pick and the confirmation: the command only starts again.
    Nearest(n);
    G->CmdEvent(236, click);
    ASSERT_EQ(Pom->aC.Stat, 1);
    G->Cancel();
    ASSERT_TRUE(R().GotoObj_(R().St, n));
    ASSERT_TRUE(R().DeleteElement(R().St));
    TEventRec accept = Event(GDM_ACCEPT);
    G->CmdEvent(236, accept);
    EXPECT_EQ(Pom->aC.Stat, 0);
    EXPECT_EQ(Pom->Status.back(), "Vyberte linii pro otočení");
    G->EndCmd(236);
}

TEST_F(WorkGdsJvfTest, CheckMeasurementsArePrintedWithTheirPointPairs) {
    auto dim = [&](uint8_t ktyp, int n) {
        TElemObj el(&R(), Full(33));
        TDimElemHdr h;
        h.ktyp = ktyp;
        h.Hmul = h.Wmul = 50;
        el.SetDimHdr(h);
        for (int k = 0; k < n; ++k)
            EXPECT_TRUE(el.AddDimVert(DimVert(10.0 * k, 0, uint16_t(k + 1)), true));
        el.SetLvlEl(10);
        el.ComputeLimits();
        return R().AddObj(el);
    };
    std::vector<std::string> out;
    const TAddPrn prn = [&](bool crlf, const std::string& s) { out.push_back(s + (crlf ? "|" : "")); };
    EXPECT_EQ(G->TiskOmerek(nullptr), 0);

    const int32_t chain = dim(2, 5);
    ASSERT_TRUE(R().GotoObj_(R().i_St, chain));
    const TElemObj& el = *R().i_St.ActObj;
    std::vector<std::string> expected = {"9 - Kontrolní oměrné  |",
                                         "  První bod    Druhý bod   Výpočet    Měřená   Rozdíl  Mezní|"};
    for (int i : {2, 3, 4, 1})
        expected.push_back(el.OmerToStr(i) + "|");
    EXPECT_EQ(G->TiskOmerek(prn), 4);
    ASSERT_GE(out.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + std::ptrdiff_t(expected.size())), expected);
    // The pair list: two lines a pair, the first continuing "9 ".
    const std::vector<std::string> pairs(out.begin() + std::ptrdiff_t(expected.size()), out.end());
    ASSERT_EQ(pairs.size(), 4 + 2 * 4U);
    EXPECT_EQ(pairs[0], "--------------|");
    EXPECT_EQ(pairs[1], "9 ");
    EXPECT_EQ(pairs[pairs.size() - 2], "/|");
    EXPECT_EQ(pairs.back(), "--------------|");
    EXPECT_EQ(Pom->Prn, (std::vector<std::string>{"begin", "end"})) << "one protocol update";
}

TEST(OmerPair, NumbersWithoutLeadingZerosInStringOrder) {
    struct Case {
        const char* line;
        std::vector<std::string> pairs;
    };
    const Case cases[] = {
        {"0105 0012 12.35 12.34", {"105", "12 12.34"}},
        {"  12   105  1.00  0.99  ", {"105", "12 0.99"}},
        {"12.5 3 4 5", {}},
        {"3 4.5 4 5", {}},
        {"7 000 1 2", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> pairs;
        OmerPair(c.line, pairs);
        EXPECT_EQ(pairs, c.pairs) << c.line;
    }
}

} // namespace
} // namespace tarvo::test
