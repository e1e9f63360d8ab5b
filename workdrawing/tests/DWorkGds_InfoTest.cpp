/*
 * Checks the texts and searches a drawing offers about its elements: the information line, the
 * longer listing, length, area, attributes, parcel labels and dimensions. Each test builds
 * elements straight in the store of a new drawing, wraps the element number in a selection record
 * and compares the answer of the drawing object. Points of the point list go the same way but are
 * addressed by point number, with the element number set to -1. The dimension search also depends
 * on a selection definition shared by the program, which the fixture therefore starts up around
 * each test.
 */
#include "workdrawing/tests/QydBuilder.h"

#include "display/DgData_SelDef.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Atr.h"
#include "foundation/DStream_RecFile.h"
#include "platform/Sound.h"
#include "pointlists/tests/SezTestKit.h"

namespace tarvo::test {
namespace {

class WorkGdsInfoTest : public WorkGdsDrawingTest {
protected:
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        SelDefStartup();
        OpenNew("I.QYD", {Feature(1, 2, "Hranice")});
    }
    void TearDown() override {
        // The dimension search test alters the shared selection definition, so it is started up
        // again here and the next test does not inherit the changes.
        SelDefStartup();
        WorkGdsDrawingTest::TearDown();
    }
    // A line of feature 1; positions (when given) beside the drawn points, kind P (no quality code).
    int32_t AddLine(const std::vector<TDPoint>& pts, uint16_t eflag = 0, uint8_t lvl = 10,
                    const std::vector<TDPoint>& pol = {}) {
        TElemObj el(&R(), Full(115));
        MakeLine(el, pts);
        // Each vertex is read, given its position and written back, so its drawn coordinates stay.
        // The list may be empty or shorter than the points, but not longer, as its index addresses
        // the line's vertices.
        for (size_t i = 0; i < pol.size(); ++i) {
            TLyxVert_2 v;
            el.GetVertN(v, int32_t(i));
            v.XYLpol = R().TrObj->DP_LP(pol[i]);
            el.PutVertN(v, int32_t(i));
        }
        el.SetIdfEl(1);
        el.SetLvlEl(lvl);
        el.eh().EFlag = eflag;
        el.ComputeLimits();
        return R().AddObj(el);
    }
    // A parcel label of the numbering kind with its parcel number and, when given, a parcel identifier.
    int32_t AddLabel(int32_t sk, double pc, int64_t parId = -1) {
        // The buffer is the 40-byte head plus the 44-byte body announced in it; the two numbers
        // have to agree. The parcel number serves as the X coordinate too, which lets a search
        // result be recognised by its position.
        TBuf b = Head(122, 3, 1, 0, EmptyLim, 44, 0, 0, 7);
        b.resize(40 + 44);
        auto c = TElemObj::CreateFromPel(&R(), b);
        c->SetXYD({pc, 10});
        c->SetCentrCisA(sk, 1, false, 0, pc);
        if (parId >= 0)
            c->AddElAtrI64(atParId, parId);
        c->ComputeLimits();
        return R().AddObj(*c);
    }
    // The number is not checked here, so tests can also pick an element that does not exist, such
    // as 999.
    TObjSelect Pick(int32_t n) {
        TObjSelect o;
        o.Source = G->GdsHandle();
        o.Data.IDO4 = n;
        return o;
    }
    std::string Name() const { return "I.QYD"; }
};

// The first case combines three bits and changes both marks: 0x0800 alone gives the plus and
// 0x0001 alone "po zpřesnění", but together with 0x1000 they give the star and "před zpřesněním".
TEST_F(WorkGdsInfoTest, InformationLineCarriesTheVfkMarksAndTheRefinementState) {
    struct TCase {
        uint16_t flags;
        const char* prefix;
        const char* suffix;
    } cases[] = {
        {0x0800 | 0x1000 | 0x0001, "*", " - před zpřesněním"},
        {0x0800, "+", ""},
        {0x0001, "", " - po zpřesnění"},
        {0x0020, "", "(or.mapa)"},
    };
    for (const TCase& c : cases) {
        const int32_t n = AddLine({{0, 0}, {3, 4}}, c.flags, 3);
        const std::string s = G->SelObjInfo(Pick(n));
        // Searching backwards from position 0 is a prefix test: the result is 0 only when the line
        // begins with the expected text, otherwise npos.
        EXPECT_EQ(s.rfind(std::string(c.prefix) + Name() + " Hl=3 " + std::to_string(n) + " L<Hranice> 0 0.00 0.00", 0),
                  0u)
            << s;
        EXPECT_TRUE(s.ends_with(c.suffix)) << s;
    }
    EXPECT_EQ(G->SelObjInfo(Pick(999)), Name()) << "a missing element leaves the name";
}

TEST_F(WorkGdsInfoTest, ListPointShowsWhetherItsPositionIsTheImage) {
    // The fixture's drawing is replaced by a QYD2 one, whose point list keeps a second position
    // for each point; JeXY_2 below confirms that.
    G = Open(Path("P.QYD2"), otNew, Catalogue({Feature(1, 2, "Hranice")}), ss_qyd2);
    ASSERT_TRUE(G && R().XSezObj);
    TXyzObj0& s = *R().XSezObj;
    ASSERT_TRUE(s.JeXY_2());
    // Stores a point drawn at X=20, Y=10 with its position dx further along X, then asks for it by
    // number. A shift of 0.005 still counts as the same place, while 0.006 is reported, rounded to
    // 0.01.
    auto info = [&](uint16_t bo, double dx) {
        TDSezRec_2 p = Bod(1230, 5, bo, 20, 10);
        p.XYpol = {20 + dx, 10};
        EXPECT_GE(s.PutBod1(p, 0, ""), 0);
        TObjSelect o;
        o.Source = G->GdsHandle();
        o.Data.IDO4 = -1;
        o.Data.SetCbN(p.CbN);
        return G->SelObjInfo(o);
    };
    const std::string same = info(1, 0.005);
    EXPECT_NE(same.find("(poloha=obraz)"), std::string::npos) << same;
    EXPECT_NE(same.find(" Y=10.00 X=20.00 "), std::string::npos) << same;
    const std::string apart = info(2, 0.006);
    EXPECT_NE(apart.find("(dXY=0.01)"), std::string::npos) << apart;
}

TEST_F(WorkGdsInfoTest, ListPointListingShowsItsPositionAndTheDatabaseCheck) {
    G = Open(Path("P.QYD2"), otNew, Catalogue({Feature(1, 2, "Hranice")}), ss_qyd2);
    ASSERT_TRUE(G && R().XSezObj);
    TXyzObj0& s = *R().XSezObj;
    TDSezRec_2 p = Bod(1230, 5, 7, 20, 10);
    // Half a metre beside the drawn point, which returns as dXY=0.50 in the second line.
    p.XYpol = {20.5, 10};
    p.BStatS1 = 0xC000; // the position was changed
    ASSERT_GE(s.PutBod1(p, 0, "pozn"), 0);
    TObjSelect o;
    o.Source = G->GdsHandle();
    o.Data.IDO4 = -1;
    o.Data.SetCbN(p.CbN);
    std::vector<std::string> ss;
    G->SelObjList(o, ss);
    ASSERT_EQ(ss.size(), 3u);
    EXPECT_EQ(ss[0].rfind("Bod", 0), 0u) << ss[0];
    EXPECT_NE(ss[0].find("       10.00       20.00"), std::string::npos) << ss[0];
    EXPECT_TRUE(ss[0].ends_with(" pozn")) << ss[0];
    EXPECT_EQ(ss[1].rfind(std::string(11, ' ') + "      poloha (změněná)<", 0), 0u) << ss[1];
    EXPECT_TRUE(ss[1].ends_with("  dXY=0.50")) << ss[1];
    // No database is connected in this test, so the third line can only say that the position
    // cannot be verified.
    EXPECT_EQ(ss[2], "             poloha dle databáze:  nepřipojeno, nelze ověřit ");
}

TEST_F(WorkGdsInfoTest, HeightLabelShowsItsHeightInTheLineAndTheListing) {
    TBuf b = Head(119, 4, 1, 0, EmptyLim, 30, 0, 0, 7);
    b.resize(40 + 30);
    auto el = TElemObj::CreateFromPel(&R(), b);
    // The height is passed in the drawing's integer units, and both texts must turn it back into
    // metres with three decimals.
    el->SetPvb0({1, 2}, 0, R().TrObj->ToLong(245.68), TCisloBoduKM{}, 1, 1, 0, 1);
    el->ComputeLimits();
    const int32_t n = R().AddObj(*el);
    EXPECT_EQ(G->SelObjInfo(Pick(n)), Name() + " Hl=4  Z=245.680 - ") << "then the feature's caption";
    std::vector<std::string> ss;
    G->SelObjList(Pick(n), ss);
    ASSERT_FALSE(ss.empty());
    EXPECT_TRUE(ss.back().ends_with(" Z=245.680")) << ss.back();
}

TEST_F(WorkGdsInfoTest, LengthShowsThePositionLengthAndItsKind) {
    // Both lengths are rounded to centimetres when stored: 12.346 becomes 12.35 and the position
    // length 12.341 becomes 12.34. They differ by one centimetre, so a mix-up of the two would
    // show.
    const int32_t n = AddLine({{0, 0}, {12.346, 0}}, 0, 3, {{0, 0}, {12.341, 0}});
    double lo = 0, lp = 0;
    TXYpolType k = noXYpol;
    EXPECT_EQ(G->LengthObj(Pick(n), lo, lp, k), Name() + " :Hl=3 Délka=12.35m/12.34m P");
    EXPECT_EQ(k, NoGpu);
    EXPECT_NEAR(lo, 12.35, 1e-9) << "the drawing stores centimetres";
    // Without separate positions the text has one length and no kind letter.
    const int32_t plain = AddLine({{0, 0}, {5, 0}}, 0, 4);
    EXPECT_EQ(G->LengthObj(Pick(plain), lo, lp, k), Name() + " :Hl=4 Délka=5.00m");
    const int32_t label = AddLabel(2, 7);
    EXPECT_EQ(G->LengthObj(Pick(label), lo, lp, k), Name() + " :Hl=3 Délka=nedefinována");
}

TEST_F(WorkGdsInfoTest, AreaOfAnOpenLineIsUndefinedOrEmpty) {
    // Three vertices that do not close. The second argument decides the answer: 0 gives an empty
    // text, 1 a line saying that the area is undefined.
    const int32_t n = AddLine({{0, 0}, {5, 0}, {5, 5}}, 0, 2);
    double po = 0, pp = 0;
    TXYpolType k = noXYpol;
    EXPECT_EQ(G->AreaObj(Pick(n), 0, po, pp, k), "");
    EXPECT_EQ(G->AreaObj(Pick(n), 1, po, pp, k), Name() + " :Hl=2 Plocha=nedefinována");
}

TEST_F(WorkGdsInfoTest, AttributeOperationsByElementNumber) {
    const int32_t n = AddLine({{0, 0}, {1, 1}});
    EXPECT_EQ(G->FindAtrProElemIndex(n, 4216), -1) << "no attribute yet";
    EXPECT_EQ(G->FindAtrProElemIndex(999, 4216), -1) << "no element";
    EXPECT_FALSE(G->SetAtrProElemIndex(999, 5, 4216));
    // Setting an attribute the element does not have yet adds it. The lookups below go the other
    // way, from value to element, and both variants must find the same one.
    ASSERT_TRUE(G->SetAtrProElemIndex(n, 77, 4216));
    EXPECT_EQ(G->FindAtrProElemIndex(n, 4216), 77) << "added and saved";
    EXPECT_EQ(G->FindElemIndexProAtr(77, 4216), n);
    EXPECT_EQ(G->FindElemIndexProAtr2(77, 4216), n);
    EXPECT_EQ(G->FindElemIndexProAtr(78, 4216), -1);
    // Deletes by value and attribute type, without an element number; afterwards neither direction
    // may find it.
    G->DeleteAtrAll(77, 4216);
    EXPECT_EQ(G->FindAtrProElemIndex(n, 4216), -1);
    EXPECT_EQ(G->FindElemIndexProAtr(77, 4216), -1);
}

TEST_F(WorkGdsInfoTest, CentroidSearchesMatchTheParcelText) {
    // The order of adding matters. Labels 1001 and 1003 both read 15 in numbering kind 2, so the
    // later one is expected; 1004 comes last but belongs to kind 1 and must be passed over.
    AddLabel(2, 15, 1001);
    const int32_t n16 = AddLabel(2, 16, 1002);
    AddLabel(2, 15, 1003);
    AddLabel(1, 15, 1004);
    EXPECT_EQ(G->FindCentroidId("15", 2, 0), 1003) << "the last matching label of the numbering kind wins";
    // The question mark stands for one character, so 15, 16 and 15 all match and the last of them
    // wins again.
    EXPECT_EQ(G->FindCentroidId("1?", 2, 0), 1003);
    EXPECT_EQ(G->FindCentroidId("17", 2, 0), -1);
    EXPECT_EQ(G->FindCentroidId("", 2, 0), -1) << "an empty pattern finds nothing";
    const TDPoint p = G->FindCentroid("16", 0);
    EXPECT_DOUBLE_EQ(p.X, 16);
    EXPECT_TRUE(IsUndefDPoint(G->FindCentroid("", 0)));
    EXPECT_EQ(G->TextSelObj(Pick(n16)), "16");
    EXPECT_EQ(G->HledObjInfo(Pick(n16)), Name() + " Čislo=2 - 16");
}

TEST_F(WorkGdsInfoTest, DimensionSearchTakesTheMeasuredValuesBetweenTheBounds) {
    // A single measured distance of a computed length.
    auto dim = [&](double computed, double measured) {
        // The distance between the two vertices is the computed length; the measured value is set
        // separately and may differ from it.
        TElemObj el(&R(), Full(33));
        TDimElemHdr h;
        h.ktyp = 1;
        h.Hmul = h.Wmul = 50;
        el.SetDimHdr(h);
        el.AddDimVert(DimVert(0, 0, 1), true);
        el.AddDimVert(DimVert(computed, 0, 2), true);
        el.SetDim_om_1(measured);
        el.SetLvlEl(10);
        el.ComputeLimits();
        return R().AddObj(el);
    };
    // Around the search from 12.5 to 13, the values 12.4, 12.5 and 13.0 must be left out, so both
    // bounds are exclusive. The element "off" is found by its measured 12.8, although its computed
    // 12.0 lies below the range.
    dim(12.4, 12.4);
    const int32_t off = dim(12.0, 12.8);
    dim(13.0, 13.0);
    dim(12.5, 12.5);
    const int32_t exact = dim(12.7, 12.7);
    // A reference to the shared definition, so later changes to iParam act on the next search
    // without being passed along.
    TSelDefParam& def = *SharedDefM();
    def.TypM = ElemTypes({33, 112});
    def.SelStat |= 0x0010;
    auto find = [&](const std::string& pat) {
        // The result file is created anew for each search. Its records are numbered from 1, and
        // their count must equal the number UserFind returns.
        TObjSelectFile f(Path("sel.$"), fmCreate, styBuffered, false);
        const int32_t n = G->UserFind(&f, nullptr, pat);
        std::vector<int64_t> ids;
        for (int32_t i = 1; i <= f.NumRec(); ++i) {
            TObjSelect o;
            f.ReadRecNum(&o, i);
            const int64_t id = o.Data.IDO4;
            ids.push_back(id);
        }
        EXPECT_EQ(size_t(n), ids.size());
        return ids;
    };
    EXPECT_EQ(find("12,5;13"), (std::vector<int64_t>{off, exact}));
    // Now the measured value must equal the computed one, which drops 12.8 against 12.0 and keeps
    // 12.7.
    def.iParam = 1;
    EXPECT_EQ(find("12,5;13"), std::vector<int64_t>{exact}) << "only those measured as computed";
    def.iParam = 0;
    EXPECT_EQ(find("12.7"), std::vector<int64_t>{exact});
    int beeps = 0;
    platform::SetBeepHandler([&] { ++beeps; });
    // A bound that is not a number finds nothing and is answered by one beep.
    EXPECT_TRUE(find("x;1").empty());
    // The handler refers to the local counter, so it is removed before the test returns.
    platform::SetBeepHandler(nullptr);
    EXPECT_EQ(beeps, 1);
}

} // namespace
} // namespace tarvo::test
