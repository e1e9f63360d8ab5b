#include "store/DWorkObj.h"

#include "store/tests/ReposFixture.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

class ObjListTest : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        TFeatureRec f = Feature(1, Fea_Line, "Hranice", 1);
        f.Hint.Assign("hranice parcel");
        R = TLyxRepos::Create(Write("o.QYD2", DrawingOf({CatalogueRecordOf({f})})), omExcl);
        R->DesMist = 2;
    }
    // A line of feature 1 on level 10 through the points, positions beside them where given.
    int32_t AddLine(const std::vector<TDPoint>& pts, uint16_t eflag = 0, const std::vector<TDPoint>& pol = {}) {
        TElemObj el(R.get(), Full(115));
        el.LoadFromPel(Line115({{0, 0, 0, 0}}));
        el.SetnVertex(0);
        for (size_t i = 0; i < pts.size(); ++i)
            el.AddDPoint(pts[i], i == 0 ? 0 : 1);
        for (size_t i = 0; i < pol.size(); ++i)
            if (!IsUndefDPoint(pol[i]))
                el.SetXYpol(int32_t(i), pol[i]);
        el.eh().EFlag = eflag;
        el.ComputeLimits();
        return R->AddObj(el);
    }
    std::vector<std::string> List(int32_t n, int32_t vertex = 0, std::vector<std::string> ss = {}) {
        TObjSelect o;
        o.Data.IDO4 = n;
        o.Data.SetIVert(vertex);
        R->SelObjList(o, ss);
        return ss;
    }
    static bool Has(const std::vector<std::string>& ss, const std::string& line) {
        return std::find(ss.begin(), ss.end(), line) != ss.end();
    }
    std::unique_ptr<TLyxRepos> R;
};

std::string Dump(const std::vector<std::string>& ss) {
    std::string s;
    for (const std::string& l : ss)
        s += l + "\n";
    return s;
}

TEST_F(ObjListTest, AnElementListsItsIdentityFeatureLimitsAndAttributes) {
    const int32_t n = AddLine({{10, 20}, {13, 24}}, 0x0800 | 0x0008);
    ASSERT_TRUE(R->GotoObj(R->St, n));
    TElemObj& el = *R->St.ActObj;
    // A kind the listing does not know, then a parcel identifier.
    const uint8_t odd[12] = {12, 0, 0x01, 0x20};
    el.AddElAtr(odd);
    el.AddElAtrI64(atParId, 4711);
    R->SaveElement(el, false);
    const std::vector<std::string> ss = List(n, 0, {"1 - o.QYD2"});
    ASSERT_GE(ss.size(), 9u) << Dump(ss);
    EXPECT_EQ(ss[0], "1 - o.QYD2 - element z NVF (potvrzený GP)") << "the first part extends the window's line";
    EXPECT_EQ(ss[1].rfind(" 115     : Hladina=10 Ind.elem=" + std::to_string(n) + " OID=", 0), 0u) << ss[1];
    EXPECT_TRUE(ss[1].ends_with(" B")) << ss[1];
    EXPECT_EQ(ss[2], " Typ elementu:<Hranice> - hranice parcel {FID=1 TOPO=1}");
    EXPECT_EQ(ss[3], "  Y.min=       20.00 X.min=       10.00");
    EXPECT_EQ(ss[4], "  Y.max=       24.00 X.max=       13.00");
    EXPECT_EQ(ss[6], "  ElAtr[0] Typ=2001 Len=12");
    EXPECT_EQ(ss[7], "PAR_ID : 4711");
    EXPECT_EQ(ss[8].rfind("  N=1/2 L=5.00m   YX.N=(20.00,10.00) bezčísla", 0), 0u) << ss[8];

    ASSERT_TRUE(R->GotoObj(R->St, n));
    ASSERT_TRUE(R->DeleteElement(R->St));
    const std::vector<std::string> gone = List(n);
    ASSERT_GE(gone.size(), 1u);
    EXPECT_EQ(gone[0].rfind("-115   ZRUŠENÝ  : Hladina=10", 0), 0u) << gone[0];
}

TEST_F(ObjListTest, VertexTableComparesPositionsWithTheImage) {
    const int32_t n = AddLine({{0, 0}, {10, 0}, {10, 10}}, 0, {{0, 0}, {10.5, 0}, UndefDPoint});
    const std::vector<std::string> ss = List(n, 1);
    EXPECT_TRUE(Has(ss, "  Maximální KK=8 Bez polohy=1 Jiná poloha=1 ")) << Dump(ss);
    EXPECT_TRUE(Has(ss, "             poloha = obraz               0")) << Dump(ss);
    EXPECT_TRUE(Has(ss, "             poloha nezadána              0")) << Dump(ss);
    bool apart = false;
    for (const std::string& l : ss)
        apart = apart || (l.find("       0.00       10.50") != std::string::npos && l.ends_with("dXY=0.50"));
    EXPECT_TRUE(apart) << Dump(ss);
    EXPECT_EQ(ss[ss.size() - 4].rfind("  2     0        0.00       10.00         8  1  0   0  0 0  N 0", 0), 0u) << Dump(ss);
}

TEST_F(ObjListTest, AClosedLineShowsItsAreaOnlyAboveAThousandthOfASquareMetre) {
    const int32_t big = AddLine({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    const int32_t tiny = AddLine({{0, 0}, {0.03, 0}, {0.03, 0.03}, {0, 0}});
    const std::vector<std::string> a = List(big), b = List(tiny);
    bool withArea = false, without = false;
    for (const std::string& l : a)
        withArea = withArea || l.find(" L=34.14m P=50.00   YX.N") != std::string::npos;
    for (const std::string& l : b)
        without = without || (l.rfind("  N=1/4 L=", 0) == 0 && l.find(" P=") == std::string::npos);
    EXPECT_TRUE(withArea) << Dump(a);
    EXPECT_TRUE(without) << Dump(b);
}

TEST_F(ObjListTest, TextShowsItsJustificationCode) {
    TElemObj el(R.get(), Full(17));
    el.LoadFromPel(TextRecordABC());
    el.SetElTxCentr(0x50);
    el.ComputeLimits();
    const int32_t n = R->AddObj(el);
    const std::vector<std::string> ss = List(n);
    ASSERT_GE(ss.size(), 3u);
    EXPECT_EQ(ss[ss.size() - 3].rfind("  Font=1(CC) 2.00/2.00 Rot=0.0000", 0), 0u) << Dump(ss);
    EXPECT_EQ(ss.back(), "  Text=ABC");
    EXPECT_TRUE(Has(ss, " Typ elementu:<???" "?> - Text {FID=0}")) << Dump(ss);
}

TEST_F(ObjListTest, CentroidShowsItsParcelPartAndKind) {
    TBuf rec = Head(116, 40, 0, 0, PointLim, 52, 0, 0);
    rec.resize(40 + 52);
    TElemObj el(R.get(), Full(116));
    el.LoadFromPel(rec);
    el.SetCentrCisA(2, 727181, false, 0, 123.0002);
    el.SetXYD({1045678, 712345});
    el.SetXYCTxD({1045678, 712345});
    el.ComputeLimits();
    const int32_t n = R->AddObj(el);
    const std::vector<std::string> ss = List(n);
    bool parcel = false;
    for (const std::string& l : ss)
        parcel = parcel || (l.rfind("  KU=727181 ParSkup=2(0,2) ParCis=123//2 ", 0) == 0 && l.find("  Mapa=") != std::string::npos);
    EXPECT_TRUE(parcel) << Dump(ss);
    EXPECT_EQ(ss.back().rfind("Typ centroidů=Kartol Centroid ", 0), 0u) << Dump(ss);
}

} // namespace
