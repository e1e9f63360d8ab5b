#include "dgn/tools/DelMsl1.h"
#include "dgn/tools/DgnHlTxt.h"
#include "dgn/tools/PlinShap.h"
#include "dgn/tools/ToolSel.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Files.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tarvo {
namespace {

using namespace tarvo::test;

bool HaveOgrinfo() {
    return std::system("command -v ogrinfo >/dev/null 2>&1") == 0;
}

// The words of an element's linkages, each as its raw 16-bit words.
std::vector<std::vector<uint16_t>> Linkages(const TDgnElement& El) {
    std::vector<std::vector<uint16_t>> out;
    for (int32_t k = 0; k < El.nAttrN; ++k) {
        std::vector<uint16_t> w;
        for (int32_t i = 0; i < El.AttrLN[k] / 2; ++i)
            w.push_back(DgnLoadU16(El.E.data() + El.pAttrN[k] + 2 * i));
        out.push_back(w);
    }
    return out;
}

// The graphic elements that are not components, in file order.
std::vector<TDgnElement> Graphic(const std::string& file) {
    TDgnObj d(file, platform::fmOpenRead, nullptr);
    std::vector<TDgnElement> out;
    d.StartElemList();
    while (d.NextElemHdr())
        if (!d.Elem.ElNoGraf && !d.Elem.ElKom && !d.Elem.ElZru && d.GetElemTelo())
            out.push_back(d.Elem);
    return out;
}

// A seed copy with line strings on levels 1 and 64 (the first linked 0x1971/1/7 and 0x5E62/2/9, the
// third carrying a fill linkage) and the texts of the search cases, the last linked 0x1971/1/7.
class DgnCopyTools : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string seed = OutsideDgn("seed_2d.dgn");
        if (seed.empty())
            GTEST_SKIP() << "no outside seed";
        In = Folder.Copy(seed, "in.dgn");
        TDgnObj d(In, platform::fmOpenReadWrite | platform::fmShareExclusive, nullptr);
        const uint16_t sym = TDgnObj::WriteSymbology(5, 0, 0);
        const TLPoint v[3] = {{1000, 1000}, {5000, 1000}, {5000, 4000}};
        d.AddDB_Link(0x1971, 1, 7);
        d.AddDB_Link(0x5E62, 2, 9);
        d.LineStr2dAtr(0, 1, 0, 0, sym, 3, v, false);
        d.nDb_AtrN = 0;
        d.db_atrW.clear();
        d.LineStr2dAtr(0, 64, 0, 0, sym, 3, v, false);
        d.AddDB_Link(65, 1, 44);
        d.LineStr2dAtr(0, 2, 0, 0, sym, 3, v, false);
        d.nDb_AtrN = 0;
        d.db_atrW.clear();
        double x = 0;
        for (const char* t : {"12", "123", "12a", "a12", "15"})
            d.OutText(0, 3, 0, 0, sym, 0, 1, 0, false, 10, 10, 0, {x += 1000, 8000}, t, false);
        d.AddDB_Link(0x1971, 1, 7);
        d.OutText(0, 3, 0, 0, sym, 0, 1, 0, false, 10, 10, 0, {9000, 8000}, "5", false);
        d.nDb_AtrN = 0;
        d.db_atrW.clear();
        ASSERT_FALSE(d.ErrWriteDgn);
    }
    TTempDirGuard Temp;
    TTempFolder Folder;
    std::string In;
};

TEST(DelMsl1, SmalltestListsItsFillGroup) {
    const std::string f = OutsideDgn("smalltest.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside file";
    TTempDirGuard temp;
    TDgnObj d(f, platform::fmOpenRead, nullptr);
    const std::vector<TDgnDbLnk0> g = DelMslSkupiny(d);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(DelMslRadek(g[0]), "??   41h 2050 83");
    struct Case {
        uint16_t id;
        const char* label;
    };
    for (const Case& c : {Case{0x1971, "DBF     "}, Case{0xFF13, "DMRS    "}, Case{0xFFF1, "?? FFF1h"},
                          Case{0x71FB, "RIS     "}, Case{0x71F3, "?? 71F3h"}})
        EXPECT_EQ(DelMslLabel(c.id), c.label);
}

TEST_F(DgnCopyTools, RemovalDropsOnlyTheChosenGroup) {
    TDgnObj d(In, platform::fmOpenRead, nullptr);
    std::vector<TDgnDbLnk0> groups = DelMslSkupiny(d);
    std::vector<std::string> rows;
    for (const TDgnDbLnk0& g : groups)
        rows.push_back(DelMslRadek(g));
    EXPECT_EQ(rows, (std::vector<std::string>{"??   41h 2050 44", "DBF      1    7", "ODBC     2    9"}));

    const std::string out = Folder.Dir + "/out.dgn";
    DelMsl(d, out, {});
    EXPECT_FALSE(std::filesystem::exists(out)) << "nothing checked writes nothing";
    DelMsl(d, out, {groups[1]});
    const std::vector<TDgnElement> e = Graphic(out);
    ASSERT_EQ(e.size(), 9u);
    EXPECT_EQ(Linkages(e[0]), (std::vector<std::vector<uint16_t>>{{0x1007, 0x5E62, 0x0F81, 2, 9, 0, 0, 0}}));
    EXPECT_EQ(Linkages(e[2]), (std::vector<std::vector<uint16_t>>{{0x1007, 0x41, 0x802, 1, 44, 0, 0, 0}}));
    EXPECT_TRUE(Linkages(e[8]).empty());
    if (HaveOgrinfo()) {
        const std::string listing = RunTool("ogrinfo -ro -al -q '" + out + "'");
        EXPECT_NE(listing.find("\"0x5e62\""), std::string::npos) << listing;
        EXPECT_EQ(listing.find("\"0x1971\""), std::string::npos) << listing;
    }
}

TEST_F(DgnCopyTools, LineStringsBecomeShapesAsChosen) {
    TDgnObj d(In, platform::fmOpenRead, nullptr);
    TSelDefParam def;
    TDgnToolVyber v;
    v.FLvl.set(0);
    v.FLvl.set(1);
    v.FLvl.set(63); // the grid cannot, but even so the type decides
    SestavToolSelDef(v, "Line String", def);
    // Levels by the definition as the drawing source tests them.
    d.SelDefTest = [&def](const TDgnElement& El) {
        return (El.ElTyp < 128 && def.TypD.test(El.ElTyp)) && El.ElLev >= 1 && def.LvlD.test(El.ElLev - 1) &&
               El.ElLev != 64;
    };
    struct Case {
        TTypVyplne typ;
        bool obrys, vypln;
        int colour;
        std::vector<uint16_t> fill;
    };
    const Case cases[] = {
        {TTypVyplne::Nevyplneny, false, false, 5, {}},
        {TTypVyplne::SObrysem, true, true, 3, {0x1007, 0x41, 0x802, 1, 7, 0, 0, 0}},
        {TTypVyplne::Vyplneny, true, true, 7, {0x1007, 0x41, 0x802, 1, 7, 0, 0, 0}},
        {TTypVyplne::Vyplneny, false, false, 5, {0x1007, 0x41, 0x802, 1, 5, 0, 0, 0}},
    };
    const std::vector<TDgnElement> before = Graphic(In);
    for (const Case& c : cases) {
        const std::string out = Folder.Dir + "/shape.dgn";
        PlineShape(d, out, {c.obrys, 3, c.typ, c.vypln, 7});
        const std::vector<TDgnElement> e = Graphic(out);
        ASSERT_EQ(e.size(), 9u);
        EXPECT_EQ(e[0].ElTyp, 6);
        EXPECT_EQ(e[0].E[35], c.colour);
        EXPECT_EQ(e[1].ElTyp, 4) << "level 64 stays a line string";
        EXPECT_EQ(e[2].ElTyp, 6);
        const size_t last = 38 + 2 * 8;
        EXPECT_EQ(std::memcmp(&e[0].E[last], &e[0].E[38], 8) == 0, c.typ != TTypVyplne::Nevyplneny);
        std::vector<std::vector<uint16_t>> l0 = {{0x1007, 0x1971, 0x0F81, 1, 7, 0, 0, 0},
                                                 {0x1007, 0x5E62, 0x0F81, 2, 9, 0, 0, 0}};
        std::vector<std::vector<uint16_t>> l2;
        if (!c.fill.empty()) {
            l0.push_back(c.fill);
            l2.push_back(c.fill);
        } else {
            l2 = Linkages(before[2]);
        }
        EXPECT_EQ(Linkages(e[0]), l0);
        EXPECT_EQ(Linkages(e[2]), l2) << "an earlier fill is replaced";
        if (c.typ == TTypVyplne::SObrysem && HaveOgrinfo()) {
            const std::string listing = RunTool("ogrinfo -ro -al -q '" + out + "'");
            EXPECT_NE(listing.find("\"0x1007\", \"0x0041\", \"0x0802\", \"0x0001\", \"0x0007\""),
                      std::string::npos)
                << listing;
            EXPECT_NE(listing.find("Type (Integer) = 4"), std::string::npos);
        }
    }
}

TEST_F(DgnCopyTools, TextSearchByMask) {
    TDgnObj d(In, platform::fmOpenRead, nullptr);
    auto texts = [&](const std::string& mask) {
        std::vector<std::string> r;
        for (const TDgnHlTxtNalez& n : HledejTexty(d, mask))
            r.push_back(n.Text);
        return r;
    };
    EXPECT_EQ(texts("12*"), (std::vector<std::string>{"12", "123", "12a"}));
    EXPECT_EQ(texts("?5"), (std::vector<std::string>{"15"}));
    const std::vector<TDgnHlTxtNalez> five = HledejTexty(d, "5");
    ASSERT_EQ(five.size(), 1u);
    const TDPoint p = d.DgnToWorld({9000, 8000});
    EXPECT_DOUBLE_EQ(five[0].X, p.X);
    EXPECT_DOUBLE_EQ(five[0].Y, p.Y);
    EXPECT_EQ(HlTxtRadek({1234.5, -7.25, "5", 0}), "   1234.500      -7.250 5");
    TDgnElement el;
    ASSERT_TRUE(d.GetElement(five[0].Index, el));
    EXPECT_EQ(HlTxtLinky(el), (std::vector<std::string>{"enum:    1 Link:7"}));
    ASSERT_TRUE(d.GetElement(HledejTexty(d, "15")[0].Index, el));
    EXPECT_TRUE(HlTxtLinky(el).empty());

    TSelDefParam def;
    TDgnToolVyber v;
    v.FLvl.set(0);
    SestavToolSelDef(v, "Text", def);
    d.SelDefTest = [&def](const TDgnElement& El) { return def.LvlD.test(El.ElLev - 1); };
    EXPECT_TRUE(HledejTexty(d, "*").empty()) << "no texts on the chosen levels";
}

} // namespace
} // namespace tarvo
