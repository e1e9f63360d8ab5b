/*
 * Checks the text listing that a drawing gives for a selected element or list point. Each test
 * writes a small drawing to disk, opens it, adds elements through the fixture's helpers and
 * compares the lines that SelObjList returns. A positive number selects an element and a negative
 * one a point of the attached list. The listing prints Y before X, while points in the code are
 * written X first. The font library and the English flag are global, so the tests put them back.
 */
#include "store/DWorkObj.h"

#include "display/DgContext.h" // the English flag
#include "display/tests/FakeFontLib.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Format.h"
#include "pointlists/tests/SezTestKit.h"
#include "store/tests/ReposFixture.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <utility>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using platform::Format;

namespace {

class ObjListTest : public ReposTest {
protected:
    // The base class must be set up first, because opening a drawing writes its file through that
    // fixture.
    void SetUp() override {
        ReposTest::SetUp();
        Open("o.QYD2", {});
    }
    void TearDown() override {
        SetGdsFontLib(nullptr);
        ReposTest::TearDown();
    }
    // The test drawing of one line feature, of the kind its sample header and name give.
    void Open(const std::string& name, const TQydSample& s) {
        // The old drawing is let go before the new file is written, since it is held open
        // exclusively and may have the same name.
        R.reset();
        TFeatureRec f = Feature(1, Fea_Line, "Hranice", 1);
        f.Hint.Assign("hranice parcel");
        R = TLyxRepos::Create(Write(name, DrawingOf({CatalogueRecordOf({f})}, s)), omExcl);
        R->DesMist = 2;
    }
    // A line of feature 1 on level 10 through the points, positions beside them where given.
    int32_t AddLine(const std::vector<TDPoint>& pts, uint16_t eflag = 0, const std::vector<TDPoint>& pol = {}) {
        TElemObj el(R.get(), Full(115));
        // The sample record supplies the header with its feature and level; its single vertex is
        // then dropped so that just the caller's points remain.
        el.LoadFromPel(Line115({{0, 0, 0, 0}}));
        el.SetnVertex(0);
        for (size_t i = 0; i < pts.size(); ++i)
            el.AddDPoint(pts[i], i == 0 ? 0 : 1);
        for (size_t i = 0; i < pol.size(); ++i)
            if (!IsUndefDPoint(pol[i]))
                el.SetXYpol(int32_t(i), pol[i]);
        el.eh().EFlag = eflag;
        // Limits are computed before the element is stored, because the listing prints them from
        // the element.
        el.ComputeLimits();
        return R->AddObj(el);
    }
    // The lines in ss are passed in by value and come back with the listing added, which lets a
    // test start from the window's own line.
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
    // The image quality codes of a stored line's vertices.
    void ImageCodes(int32_t n, const std::vector<int8_t>& codes) {
        ASSERT_TRUE(R->GotoObj(R->St, n));
        TElemObj& el = *R->St.ActObj;
        // In this line type the vertices start at byte 6 and take 49 bytes each, with the image
        // code at 32 within a vertex. Vertex 1 thus has its code at 6 + 49 + 32 = 87.
        for (size_t i = 0; i < codes.size(); ++i)
            el.ed()[6 + 49 * i + 32] = uint8_t(codes[i]);
        R->SaveElement(el, false);
    }
    static void FontLib() { SetGdsFontLib(std::make_unique<TFakeFontLib>()); }
    // The first line that holds the text; empty when none does.
    static std::string With(const std::vector<std::string>& ss, const std::string& part) {
        const auto it = std::find_if(ss.begin(), ss.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
        return it == ss.end() ? std::string() : *it;
    }
    // A 116 centroid of parcel 123/2 at the point, its text at the text point.
    void Centroid(TElemObj& el, const TDPoint& at, const TDPoint& text, uint32_t flags = 0) {
        TBuf rec = Head(116, 40, 0, 0, PointLim, 52, 0, 0);
        // A 40-byte head is followed by 52 data bytes, which the resize fills with zeros.
        rec.resize(40 + 52);
        el.LoadFromPel(rec);
        // The part after the stroke travels in the fourth decimal place: 123.0002 is parcel 123/2,
        // listed as 123//2.
        el.SetCentrCisA(2, 727181, false, 0, 123.0002);
        el.SetHeight(1);
        el.SetWidth(1);
        el.SetXYD(at);
        el.SetXYCTxD(text);
        if (flags)
            el.SetPC_CFlag(flags);
    }
    int32_t AddCentroid(const TDPoint& at, const TDPoint& text, uint32_t flags = 0) {
        TElemObj el(R.get(), Full(116));
        Centroid(el, at, text, flags);
        el.ComputeLimits();
        return R->AddObj(el);
    }
    std::unique_ptr<TLyxRepos> R;
};

// Joins a listing into one text, so that a failed check prints all of its lines.
std::string Dump(const std::vector<std::string>& ss) {
    std::string s;
    for (const std::string& l : ss)
        s += l + "\n";
    return s;
}

TEST_F(ObjListTest, AnElementListsItsIdentityFeatureLimitsAndAttributes) {
    // The points are 3 apart in X and 4 in Y, which gives the length of 5.00. The two flags
    // account for the remarks "z NVF" and "potvrzený GP" in the first line.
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

    // DeleteElement acts on the current object, so the element is made current once more.
    ASSERT_TRUE(R->GotoObj(R->St, n));
    ASSERT_TRUE(R->DeleteElement(R->St));
    // A deleted element can still be listed by its number; its type code is then shown negative.
    const std::vector<std::string> gone = List(n);
    ASSERT_GE(gone.size(), 1u);
    EXPECT_EQ(gone[0].rfind("-115   ZRUŠENÝ  : Hladina=10", 0), 0u) << gone[0];
}

TEST_F(ObjListTest, AttributeLinesOfEachKind) {
    const int32_t n = AddLine({{0, 0}, {10, 0}});
    ASSERT_TRUE(R->GotoObj(R->St, n));
    TElemObj& el = *R->St.ActObj;
    // The note is stored in ANSI and listed in UTF-8, so its accents have to survive both
    // conversions.
    el.AddElAtrNote(Utf8ToAnsi("Poznámka"));
    el.AddElAtrI32(atOperator, 7);
    // The radius is stored in centimetres, hence 2.50 in the listing.
    el.AddElAtrI32(atRadius, 250);
    el.AddElAtrRec(atAsoc, TElemAsocRec{12, 17, 0});
    // Written by hand: length 16, the kind low byte first, id 4 in four bytes, and the letters abc
    // near the end. The last byte is not given and so is zero.
    uint8_t opu[16] = {16, 0, uint8_t(atIdOpu & 0xFF), uint8_t(atIdOpu >> 8), 4, 0, 0, 0, 1, 0, 3, 0, 'a', 'b', 'c'};
    el.AddElAtr(opu);
    el.AddElAtrRec(atIdMdp, TElemIdMdp{5, 2, 3});
    TElemIdBpej bpej;
    bpej.id = 9;
    bpej.kod.Assign("50100");
    bpej.cena = 12.5;
    el.AddElAtrRec(atIdBpej, bpej);
    el.AddElAtrRec(atDmrsLink, TDgnLinkR{3, 44, 0, 0});
    el.AddElAtrI64(atVfzeId, 123456789012);
    R->SaveElement(el, false);
    const std::vector<std::string> ss = List(n);
    const auto first = std::find(ss.begin(), ss.end(), "Pozn.  : Poznámka");
    ASSERT_NE(first, ss.end()) << Dump(ss);
    // The nine attribute lines must follow one another in the order in which they were added, with
    // nothing between them.
    const std::vector<std::string> got(first, first + 9);
    const std::vector<std::string> want = {"Pozn.  : Poznámka",
                                           "Operator: 7",
                                           "Poloměr kružnice=2.50",
                                           "Asociace: ID=12 Text ???? , ????",
                                           "Id Opu: Id=4-řešený \"abc\"",
                                           "Id Mdp: Id=5 dp=2 zv=3",
                                           "Id Bpej: Id=9 kod=50100 cena=12.50",
                                           "DMRS: Entity:3 MsLink:44",
                                           "VFZE ID prvku: 123456789012"};
    EXPECT_EQ(got, want) << Dump(ss);
}

TEST_F(ObjListTest, VertexTableComparesPositionsWithTheImage) {
    // One vertex of each sort: position equal to the image, position half a metre away, and no
    // position.
    const int32_t n = AddLine({{0, 0}, {10, 0}, {10, 10}}, 0, {{0, 0}, {10.5, 0}, UndefDPoint});
    const std::vector<std::string> ss = List(n, 1);
    EXPECT_TRUE(Has(ss, "  Maximální KK=8 Bez polohy=1 Jiná poloha=1 ")) << Dump(ss);
    EXPECT_TRUE(Has(ss, "             poloha = obraz               0")) << Dump(ss);
    EXPECT_TRUE(Has(ss, "             poloha nezadána              0")) << Dump(ss);
    bool apart = false;
    for (const std::string& l : ss)
        apart = apart || (l.find("       0.00       10.50") != std::string::npos && l.ends_with("dXY=0.50"));
    EXPECT_TRUE(apart) << Dump(ss);
    // Each vertex takes two lines, its row and the position under it, so the row of the second of
    // three vertices is fourth from the end.
    EXPECT_EQ(ss[ss.size() - 4].rfind("  2     0        0.00       10.00         8  1  0   0  0 0  N 0", 0), 0u) << Dump(ss);
}

TEST_F(ObjListTest, AClosedLineShowsItsAreaOnlyAboveAThousandthOfASquareMetre) {
    // Repeating the first point closes the line. The sides 10, 10 and 14.14 add up to 34.14, and
    // the triangle covers 50.
    const int32_t big = AddLine({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    const int32_t tiny = AddLine({{0, 0}, {0.1, 0}, {0.1, 0.01}, {0, 0}}); // 0.0005 m2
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
    // The upper half of the byte holds two values of two bits: 0x50 is 1 and 1, giving CC, and
    // 0xA0 is 2 and 2, giving RT. A 3 in the lower pair, as in 0x30 and 0xB0, has no letters and
    // shows "?".
    const struct {
        uint8_t cen;
        const char* code;
    } cases[] = {{0x50, "CC"}, {0x00, "LB"}, {0x30, "?"}, {0xA0, "RT"}, {0xB0, "?"}, {0xF0, "?"}};
    for (const auto& c : cases) {
        TElemObj el(R.get(), Full(17));
        el.LoadFromPel(TextRecordABC());
        el.SetElTxCentr(c.cen);
        el.SetHeight(2.5);
        el.SetWidth(2.0);
        // Rotations are listed in gons, 400 to the circle, so a right angle reads 100.0000.
        el.SetRotat(std::numbers::pi / 2);
        el.ComputeLimits();
        const std::vector<std::string> ss = List(R->AddObj(el));
        ASSERT_GE(ss.size(), 3u);
        EXPECT_EQ(ss[ss.size() - 3], std::string("  Font=1(") + c.code + ") 2.50/2.00 Rot=100.0000") << Dump(ss);
        EXPECT_EQ(ss.back(), "  Text=ABC");
        EXPECT_TRUE(Has(ss, " Typ elementu:<???" "?> - Text {FID=0}")) << Dump(ss);
    }
}

TEST_F(ObjListTest, CentroidShowsItsParcelPartAndKind) {
    const std::vector<std::string> ss = List(AddCentroid({1045678, 712345}, {1045678, 712345}));
    bool parcel = false;
    // The parcel and the map sheet have to stand on the same line.
    for (const std::string& l : ss)
        parcel = parcel || (l.rfind("  KU=727181 ParSkup=2(0,2) ParCis=123//2 ", 0) == 0 && l.find("  Mapa=") != std::string::npos);
    EXPECT_TRUE(parcel) << Dump(ss);
    EXPECT_EQ(ss.back().rfind("Typ centroidů=Kartol Centroid ", 0), 0u) << Dump(ss);
}

TEST_F(ObjListTest, DeletedElementsAndEnglishLabels) {
    // The segments are 5 and 6 long. The total of 11.00 is still listed after the deletion.
    const int32_t n = AddLine({{0, 0}, {3, 4}, {3, 10}});
    ASSERT_TRUE(R->GotoObj(R->St, n));
    ASSERT_TRUE(R->DeleteElement(R->St));
    const std::vector<std::string> cz = List(n);
    ASSERT_GE(cz.size(), 2u);
    EXPECT_EQ(cz[0].rfind("-115   ZRUŠENÝ  : Hladina=10 Ind.elem=" + std::to_string(n) + " OID=", 0), 0u) << cz[0];
    EXPECT_EQ(cz[1], " Typ elementu:<Hranice> - hranice parcel {FID=1 TOPO=1}");
    EXPECT_EQ(With(cz, "  N=").rfind("  N=1/3 L=11.00m   YX.N=(0.00,0.00) bezčísla", 0), 0u) << Dump(cz);

    Disp().ShellSettings.English = true;
    const std::vector<std::string> en = List(n);
    // The flag is switched back before any assertion, since a failing ASSERT leaves the test at
    // once and would keep English on for the others.
    Disp().ShellSettings.English = false;
    ASSERT_GE(en.size(), 2u);
    EXPECT_EQ(en[0].rfind("-115   ZRUŠENÝ  : Level=10 Ind.elem=", 0), 0u) << en[0];
    // Labels are translated, but names from the catalogue stay as they are, and so does the mark
    // for a deleted element.
    EXPECT_EQ(en[1], " Element type:<Hranice> - hranice parcel {FID=1 TOPO=1}");
}

TEST_F(ObjListTest, ProjectLineGivesTheEntryOrMarksAFeatureOutside) {
    const int32_t n = AddLine({{0, 0}, {10, 0}});
    const std::string krl = Path("projekt.krl");
    WriteAllBytes(krl, [] {
        // The project file is ANSI text: a line with the project's name, then entries that pair a
        // title with a feature name.
        const std::string t = Utf8ToAnsi("#$NAME=Projekt Č\r\nHraniční čára;Hranice\r\n");
        return TBuf(t.begin(), t.end());
    }());
    R->SetProjKresName(krl);
    ASSERT_TRUE(R->JeProjKresleni());
    // The feature is named in the project, but the line does not yet look as the entry asks, so it
    // counts as outside.
    const std::vector<std::string> outside = List(n);
    EXPECT_TRUE(Has(outside, " Projekt<Projekt Č> = [! MIMO PROJEKT !]")) << Dump(outside);

    ASSERT_TRUE(R->OpravDleProjKres()) << "the line takes the entry's appearance";
    const std::vector<std::string> inside = List(n);
    EXPECT_TRUE(Has(inside, " Projekt<Projekt Č> = [Hraniční čára]")) << Dump(inside);
}

TEST_F(ObjListTest, VertexTableCountsQualityCodesNumbersAndAttributes) {
    // Vertex 1 numbered 1230-5-7 with image code 5 and attribute 0x1A (no letter), vertex 2 with a
    // position on its image and image code 0 as vertex 3.
    const int32_t n = AddLine({{0, 0}, {10, 0}, {10, 10}}, 0, {UndefDPoint, {10, 0}});
    ImageCodes(n, {5, 0, 0});
    ASSERT_TRUE(R->GotoObj(R->St, n));
    TElemObj& el = *R->St.ActObj;
    uint8_t* v1 = el.ed() + 6;
    const TCisloBoduKM cb = KM(1230, 5, 7);
    // Within a vertex the point number starts at 20, ahead of the image code at 32 and the
    // attribute at 34. It is copied bytewise because the vertex need not be aligned.
    std::memcpy(v1 + 20, &cb, sizeof cb);
    // The low half, 10, has no letter and is shown as "?"; the high half is shown as 1.
    v1[34] = 0x1A;
    R->SaveElement(el, false);
    const std::vector<std::string> ss = List(n);
    const std::string number = R->TiskCisBod(cb);
    EXPECT_TRUE(With(ss, "  N=1/3 ").ends_with(") " + number)) << Dump(ss);
    EXPECT_TRUE(Has(ss, "  Maximální KK=5 Bez polohy=2 Jiná poloha=0 ")) << Dump(ss);
    EXPECT_TRUE(With(ss, "  1     0        0.00        0.00").ends_with(number + " ? 1")) << Dump(ss);
    EXPECT_EQ(With(ss, "  2     0        0.00       10.00").rfind("  2     0        0.00       10.00         - ", 0), 0u)
        << "a vertex with a position shows its image code as -" << Dump(ss);

    // Without any positive image code a line whose vertices have positions counts 3.
    const int32_t bareLine = AddLine({{0, 0}, {10, 0}}, 0, {{0, 0}});
    ImageCodes(bareLine, {0, 0});
    const std::vector<std::string> bare = List(bareLine);
    EXPECT_TRUE(Has(bare, "  Maximální KK=3 Bez polohy=1 Jiná poloha=0 ")) << Dump(bare);
}

TEST_F(ObjListTest, FifteenDigitDrawingsWidenTheNumberColumn) {
    TQydSample s;
    // A value of 3 in the sample header makes the drawing a 15-digit store, as the check below
    // confirms.
    s.TypRepository = 3;
    Open("o.QY15", s);
    ASSERT_EQ(R->RepXY_2(), ss_qy15);
    const std::vector<std::string> ss = List(AddLine({{0, 0}, {10, 0}}));
    EXPECT_TRUE(Has(ss, "N   PID     Y.obr      X.obr      Z.obr KKo  G  A Zns Tc Sc Číslo bodu     M Atr")) << Dump(ss);
}

TEST_F(ObjListTest, DimensionsListTheirFontKindAndMeasurement) {
    // Builds a dimension of two vertices 10 m apart and returns its listing together with the
    // measurement line computed directly from the element. EXPECT is used because ASSERT needs a
    // function that returns nothing.
    const auto dim = [&](uint8_t code, uint8_t ktyp) {
        TElemObj el(R.get(), Full(code));
        TDimElemHdr h;
        h.ktyp = ktyp;
        h.OdchTyp = 3;
        // Sizes are in fiftieths here as well: 125 is listed as 2.50 and 100 as 2.00.
        h.Hmul = 125;
        h.Wmul = 100;
        el.SetDimHdr(h);
        EXPECT_TRUE(el.AddDimVert(DimVert(0, 0, 1), true));
        EXPECT_TRUE(el.AddDimVert(DimVert(10, 0, 2), true));
        el.ComputeLimits();
        const int32_t n = R->AddObj(el);
        EXPECT_TRUE(R->GotoObj(R->St, n));
        return std::pair(List(n), R->St.ActObj->OmerToStr(1));
    };
    const auto [chain, measured] = dim(33, 1);
    ASSERT_GE(chain.size(), 3u);
    EXPECT_TRUE(With(chain, "  Font=").ends_with("  Font=0 2.50/2.00 ")) << Dump(chain);
    EXPECT_EQ(chain[chain.size() - 2], "  První bod    Druhý bod   Výpočet    Měřená   Rozdíl  Mezní");
    // The table row must be the same text that OmerToStr gives, so the listing adds no formatting
    // of its own.
    EXPECT_EQ(chain.back(), measured);
    EXPECT_NE(measured.find("10.00"), std::string::npos) << measured;

    // Kinds 10 and 11 are named in the font line, and for them the listing ends there.
    const std::vector<std::string> machine = dim(33, 10).first, building = dim(112, 11).first;
    EXPECT_TRUE(With(machine, "  Font=").ends_with("2.50/2.00 kóta stroj.")) << Dump(machine);
    EXPECT_TRUE(machine.back().ends_with("kóta stroj.")) << "no measurement table but for kind 1";
    EXPECT_TRUE(With(building, "  Font=").ends_with("2.50/2.00 kóta staveb.")) << Dump(building);

    TQydSample s;
    s.TypRepository = 3;
    // The lambda reads R on each call, so from here on it builds its dimensions in the new
    // drawing.
    Open("o.QY15", s);
    const std::vector<std::string> wide = dim(112, 1).first;
    ASSERT_GE(wide.size(), 2u);
    EXPECT_EQ(wide[wide.size() - 2], "    První bod      Druhý bod     Výpočet    Měřená   Rozdíl  Mezní") << Dump(wide);
}

TEST_F(ObjListTest, SymbolComparesItsPositionWithTheImage) {
    // The position comes as a pointer so that null can stand for a symbol that never had one.
    const auto symbol = [&](const TDPoint* pol) {
        TElemObj el(R.get(), Full(113));
        el.LoadFromPel(SymbolRecord113());
        el.SetXYD({100, 200});
        if (pol)
            el.SetXYDpol(*pol);
        el.ComputeLimits();
        return List(R->AddObj(el));
    };
    // A gap of 3 mm still counts as the same place, while half a metre along X does not.
    const TDPoint same{100.003, 200}, apart{100.5, 200.25};
    const struct {
        const TDPoint* pol;
        const char* text;
    } cases[] = {{nullptr, "     poloha nezadána    "},
                 {&same, "     poloha = obraz     "},
                 {&apart, "Y.pol=200.25 X.pol=100.50"}};
    for (const auto& c : cases) {
        const std::vector<std::string> ss = symbol(c.pol);
        ASSERT_GE(ss.size(), 3u);
        EXPECT_EQ(ss[ss.size() - 3], "  S<0> Symb=7") << Dump(ss);
        EXPECT_EQ(ss[ss.size() - 2].rfind("  Y.obr=200.00 X.obr=100.00 Z=", 0), 0u) << Dump(ss);
        EXPECT_TRUE(ss[ss.size() - 2].ends_with(c.text)) << Dump(ss);
        EXPECT_EQ(ss.back().rfind("  Cb=", 0), 0u) << Dump(ss);
    }
}

TEST_F(ObjListTest, AreaTableListsEachRing) {
    TElemObj areal(R.get(), Full(123));
    const std::vector<TDPoint> outer = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
                               hole = {{2, 2}, {2, 4}, {4, 4}, {4, 2}, {2, 2}};
    for (const auto* ring : {&outer, &hole}) {
        // A ring is first stored as a line and made current, because the area takes its outline
        // from an existing element.
        ASSERT_TRUE(R->GotoObj(R->St, AddLine(*ring)));
        areal.AreaAddPl(*R->St.ActObj);
    }
    areal.ComputeLimits();
    const std::vector<std::string> ss = List(R->AddObj(areal));
    // The hole is subtracted: 100 less 4 leaves 96.
    EXPECT_EQ(With(ss, "  N=2 ").rfind("  N=2 P=96.0 KU=", 0), 0u) << Dump(ss);
    const auto header = std::find(ss.begin(), ss.end(), " PID       Y          X        Z      G  A Zns Tc Sc");
    ASSERT_NE(header, ss.end()) << Dump(ss);
    EXPECT_EQ(std::count(header, ss.end(), "    0"), 2) << "a line before each ring" << Dump(ss);
    // One header, then for each ring its own line and five vertices, 13 lines in all, with nothing
    // after them.
    EXPECT_EQ(ss.end() - header, 1 + 2 * 6) << Dump(ss);
    // Index 3 skips the header, the ring's line and the first vertex, and lands on the vertex (10,
    // 0).
    EXPECT_EQ(header[3].rfind("    0       0.00       10.00    0.00  1  0   0  0 0 ", 0), 0u) << "Y before X" << Dump(ss);
}

TEST_F(ObjListTest, PointLabelsListNumberSizeRotationAndHeight) {
    const TCisloBoduKM cb = KM(1230, 5, 7);
    TElemObj number(R.get(), Full(108)), height(R.get(), Full(109));
    number.SetPcb0({100, 200}, 0x11, cb, 1.5, 2, std::numbers::pi / 2, 1);
    // The height is given in centimetres and listed in metres with three decimals, 245.680.
    height.SetPvb0({100, 200}, 0x11, 24568, cb, 1.5, 2, std::numbers::pi / 2, 1);
    // The size listed is the label's width, 1.5, not its height of 2. A height label ends with the
    // same text and adds Z.
    const std::string tail = "  Cb=" + R->TiskCisBod(cb) + "  Vel=1.50  Rot=100.0000";
    for (TElemObj* el : {&number, &height}) {
        el->ComputeLimits();
        const std::vector<std::string> ss = List(R->AddObj(*el));
        ASSERT_GE(ss.size(), 2u);
        EXPECT_EQ(ss[ss.size() - 2], "  Y=      200.00 X=      100.00") << Dump(ss);
        EXPECT_EQ(ss.back(), el == &number ? tail : tail + " Z=245.680") << Dump(ss);
    }
}

TEST_F(ObjListTest, CentroidNamesItsMapSheet) {
    // The first two points fall on sheets of different towns. For the third no sheet is named and
    // the label stays empty.
    const struct {
        TDPoint at;
        const char* sheet;
    } cases[] = {{{1160000, 575000}, "  Mapa=BRNO 0-0/22"},
                 {{1045000, 740000}, "  Mapa=PRAHA 6-2/42"},
                 {{925000, 880000}, "  Mapa= "}};
    for (const auto& c : cases) {
        const std::vector<std::string> ss = List(AddCentroid(c.at, c.at));
        const std::string line = With(ss, "  Mapa=");
        // The line is cut from the label onwards, so the comparison covers the start of the
        // sheet's name and ignores what follows it.
        EXPECT_EQ(line.substr(line.find("  Mapa=")).rfind(c.sheet, 0), 0u) << line;
    }
}

TEST_F(ObjListTest, CentroidStatusAndKind) {
    // The arrow is what is left outside the text's frame, and the size of that frame depends on
    // the font library.
    FontLib();
    const std::string struck = With(List(AddCentroid({10, 10}, {10, 10}, 0x80)), "  Mapa=");
    EXPECT_NE(struck.find(" - zrušený  Mapa="), std::string::npos) << struck;

    // The text moved away along X until the arrow has the length wanted.
    const auto arrowOf = [&](double ofs) {
        TElemObj el(R.get(), Full(116));
        Centroid(el, {10 + ofs, 10}, {10, 10});
        // The centroid is laid out in memory before its arrow is measured.
        el.CentrToMem(el.wd, 0, 0, 1);
        double smer = 0, dist = 0;
        return el.CentrKsipkaDel(smer, dist);
    };
    // At a distance of 20 the missing part of the arrow is the share taken by the frame. Adding
    // that share to a wanted length gives the distance to use, and the next check confirms it for
    // 3.
    const double frame = 20 - arrowOf(20);
    ASSERT_NEAR(arrowOf(frame + 3), 3, 0.01);
    // An arrow of 1.5 counts as short and one of 3 does not. Flag 0x20 changes the wording in both
    // cases, so length and flag have to be tested together.
    const struct {
        double arrow;
        uint32_t flags;
        const char* kind;
    } cases[] = {{1.5, 0, "S krátkou šipkou"}, {3, 0, "Se šipkou"}, {3, 0x20, "se šipkou"},
                 {1.5, 0x20, "s nezobrazovanou šipkou"}};
    for (const auto& c : cases) {
        const std::vector<std::string> ss = List(AddCentroid({10 + frame + c.arrow, 10}, {10, 10}, c.flags));
        EXPECT_EQ(ss.back(), std::string("Typ centroidů=Kartol Centroid ") + c.kind) << c.arrow << Dump(ss);
    }
}

TEST_F(ObjListTest, ListPointComparesItsPositionWithTheImageAndTheDatabase) {
    auto list = std::make_unique<TXyzObjTest>(Path("s.XYZ2"), fmCreate);
    TDSezRec_2 same = Bod(1230, 5, 1, 100, 200);
    // The position differs from the image by 3 mm, which the listing treats as equal and shows
    // without a dXY.
    same.XYpol = {100.003, 200};
    same.BStatS1 = bs1Pol;
    TDSezRec_2 moved = Bod(1230, 5, 2, 300, 400);
    moved.XYpol = {300.5, 400};
    moved.BStatS1 = 0xC000;
    // The indexes are taken now, because the list is handed over to the drawing on the next line
    // and the local pointer is empty afterwards.
    const int32_t a = list->Pridej(same), b = list->Pridej(moved);
    R->XSezObj = std::move(list);
    const auto listing = [&](int32_t index, const TCisloBoduKM& cb) {
        TObjSelect o;
        // The minus sign tells SelObjList to look in the point list, and the point's number is
        // passed along with the index.
        o.Data.IDO4 = -index;
        o.Data.SetCbN(cb);
        std::vector<std::string> ss;
        R->SelObjList(o, ss);
        return ss;
    };
    const std::vector<std::string> s1 = listing(a, KM(1230, 5, 1));
    ASSERT_EQ(s1.size(), 2u) << Dump(s1);
    EXPECT_EQ(s1[0].rfind(Format("Bod%5d (KU=", {a}), 0), 0u) << s1[0];
    EXPECT_NE(s1[0].find(">      200.00      100.00"), std::string::npos) << "Y before X: " << s1[0];
    EXPECT_NE(s1[1].find("               poloha <"), std::string::npos) << s1[1];
    EXPECT_NE(s1[1].find(">    shodná s obrazem   "), std::string::npos) << s1[1];
    EXPECT_EQ(s1[1].find("dXY="), std::string::npos) << s1[1];

    const std::vector<std::string> s2 = listing(b, KM(1230, 5, 2));
    // A changed position brings a third line about the database; with no connection it says that
    // the position cannot be verified.
    ASSERT_EQ(s2.size(), 3u) << Dump(s2);
    EXPECT_EQ(s2[1].rfind(std::string(11, ' ') + "      poloha (změněná)<", 0), 0u) << s2[1];
    EXPECT_TRUE(s2[1].ends_with("  dXY=0.50")) << s2[1];
    EXPECT_EQ(s2[2], "             poloha dle databáze:  nepřipojeno, nelze ověřit ");
}

} // namespace
