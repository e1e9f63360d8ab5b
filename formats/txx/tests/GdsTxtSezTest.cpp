/*
 * Checks the reading of point lists from text and the descriptor that says how their columns lie.
 * Dsc builds a column description in memory; Read writes a text to a temporary folder, opens it
 * with that description and collects the points for comparison. The remaining tests cover lookup
 * and walking, the descriptor's round trip and the labels cut from point numbers.
 */
#include "formats/txx/GdsTxtSez.h"

#include "foundation/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// PolDsc[0] takes the number of codes, the codes follow from slot 1 and slot 7 is the sign flag,
// so at most six codes fit. A negative code marks a column that a line may leave out.
TTxxSezDsc Dsc(char decSep, char sep, std::vector<int8_t> codes, bool minus = false) {
    TTxxSezDsc d;
    d.DecSep = decSep;
    d.Sep = sep;
    d.PolDsc[0] = static_cast<int8_t>(codes.size());
    for (size_t i = 0; i < codes.size(); ++i)
        d.PolDsc[i + 1] = codes[i];
    d.PolDsc[7] = minus ? 1 : 0;
    return d;
}

// The wizard's default order: CB Y X {Z} {KK}.
const TTxxSezDsc Default = Dsc('.', ' ', {TxxCb, TxxY, TxxX, -TxxZ, -TxxKK});

struct TReadPoint {
    std::string Cis;
    double Y, X, Z;
    uint8_t KK;
    friend bool operator==(const TReadPoint&, const TReadPoint&) = default;
};

std::vector<TReadPoint> Read(const TTestDir& dir, const std::string& text, const TTxxSezDsc& d) {
    TTmpSezObj o(dir.Write("body.txt", text), d);
    std::vector<TReadPoint> out;
    for (int32_t i = 0; i < o.Count(); ++i) {
        const TTmpSezRec r = o.GetPoint(i);
        out.push_back({r.cis.Str(), r.XY.Y, r.XY.X, r.Z, r.kk});
    }
    return out;
}

TEST(TmpSezObj, ReadsTheDescribedColumns) {
    TTestDir dir;
    struct TCase {
        const char* Text;
        TTxxSezDsc D;
        std::vector<TReadPoint> Want;
    };
    // A line without a required column, such as "1 2" in the default order, yields no point. Point
    // numbers are cut to 15 characters, and kk is the character '3', not the number.
    const TCase cases[] = {
        {"1 100.5 200.5\r\n", Default, {{"1", 100.5, 200.5, 0, 0}}},
        {"1;100,5;;200,5\r\n", Dsc(',', ';', {TxxCb, TxxY, TxxX, -TxxZ, -TxxKK}), {{"1", 100.5, 200.5, 0, 0}}},
        {";1 2 3\n\n   \n1 2\n", Default, {}},
        {"100 200\n100 200 5.5 3\n", Dsc('.', ' ', {TxxY, TxxX, -TxxZ, -TxxKK}),
         {{"", 100, 200, 0, 0}, {"", 100, 200, 5.5, '3'}}},
        {"12345678901234567890 1 2\n", Default, {{"123456789012345", 1, 2, 0, 0}}},
        {"1 100 200\n", Dsc('.', ' ', {TxxCb, TxxY, TxxX}, true), {{"1", -100, -200, 0, 0}}},
        // A blank inside an item of a semicolon file is dropped; an item that is no number leaves its
        // column to the next one.
        {"7;12 5;x;3e2\n", Dsc('.', ';', {TxxCb, TxxY, TxxX}), {{"7", 125, 300, 0, 0}}},
        {"1\t2\t3\t4\tA\r\n", Dsc('.', '\t', {TxxCb, TxxX, TxxY, TxxZ, TxxKK}), {{"1", 3, 2, 4, 'A'}}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Read(dir, c.Text, c.D), c.Want) << c.Text;
}

TEST(TmpSezObj, IndexAndWalk) {
    TTestDir dir;
    TTmpSezObj o(dir.Write("body.txt", "5 10 10\n12 20 20\n3 30 30\n"), Default);
    ASSERT_EQ(o.Count(), 3);
    // The file holds 5, 12 and 3 at positions 0, 1 and 2, and FindCb returns such a position, or
    // -1 past the highest number.
    EXPECT_EQ(o.FindCb(""), -1);
    EXPECT_EQ(o.FindCb("12"), 1);
    EXPECT_EQ(o.FindCb("4"), 0) << "the next number in the index: 5";
    EXPECT_EQ(o.FindCb("99"), -1);
    EXPECT_FALSE(o.GotoObjekt(3));
    EXPECT_TRUE(o.GotoObjekt(2));
    EXPECT_EQ(o.WElem.cis.Str(), "3");
    EXPECT_EQ(o.GetPoint(3).cis.Len, 0);
    const TDRect l = o.LimDat();
    EXPECT_EQ((std::vector<double>{l.X1, l.Y1, l.X2, l.Y2}), (std::vector<double>{10, 10, 30, 30}));

    // The window's edge counts as inside: (30, 30) on its corner is seen, (10, 10) is not.
    o.StartObjekty({15, 15, 30, 30}, false);
    std::vector<std::string> seen;
    while (o.NextObjekt())
        seen.push_back(o.WElem.cis.Str());
    EXPECT_EQ(seen, (std::vector<std::string>{"12", "3"}));
    EXPECT_EQ(o.ElInd(), 3);
    EXPECT_ANY_THROW(TTmpSezObj(dir.Path + "/none.txt", Default));
}

TEST(TxxDescriptor, HexLowNibbleFirstAndBack) {
    TTestDir dir;
    const std::string f = dir.Path + "/body.txx";
    TTxtSezParLvl set;
    set.Txt = 1;
    set.TxtCentr = 5;
    set.SezMer = 500;
    // Values of several bytes go low byte first: SezMer 500 is 0x1F4, bytes F4 01 00 00, written
    // 4F100000. TxtHeight is not set here, so the 1.5 read back is its default.
    WriteTxxDescriptor(f, "body.txt", Dsc(',', ';', {TxxCb, TxxY, TxxX, -TxxZ, -TxxKK}), set);
    // ',' is 0x2C, ';' 0x3B, 5 columns, -4 is 0xFC, -5 0xFB.
    EXPECT_EQ(TTestDir::Read(f), "[START]\r\nFILENAME=body.txt\r\nTXX=C2B350103020CFBF0000\r\n"
                                 "SET=100050F010404F1000008E30000000000CF3\r\n");
    const TTxxDescriptor d = ReadTxxDescriptor(f);
    EXPECT_TRUE(d.Valid);
    EXPECT_EQ(d.FileName, "body.txt");
    EXPECT_EQ(d.Dsc.DecSep, ',');
    EXPECT_EQ(d.Dsc.PolDsc[4], -TxxZ);
    EXPECT_EQ(int32_t{d.Set.SezMer}, 500);
    EXPECT_FLOAT_EQ(float{d.Set.TxtHeight}, 1.5f);

    // Keys in any case, lower-case digits, short records filled with zeros, other lines passed over.
    const TTxxDescriptor e = ReadTxxDescriptor(dir.Write("x.txx", "[START]\nfilename=a.txt\nTxx=c2b3\nOTHER=1\n"));
    EXPECT_TRUE(e.Valid);
    EXPECT_EQ(e.FileName, "a.txt");
    EXPECT_EQ(e.Dsc.DecSep, ',');
    EXPECT_EQ(e.Dsc.PolDsc[0], 0);
    EXPECT_FALSE(ReadTxxDescriptor(dir.Write("y.txx", "[START]\nSET=10\n")).Valid);
}

TEST(TxxDescriptor, LabelsOfPointNumbers) {
    // The last four digits are kept, then leading zeros go, but one digit stays: 000123 becomes
    // 0123, then 123. A length of 0 leaves the number whole.
    const std::pair<const char*, const char*> cases[] = {
        {"120045", "45"}, {"1200", "1200"}, {"7", "7"}, {"0000", "0"}, {"000123", "123"}, {"0012", "12"}};
    for (const auto& [cis, label] : cases)
        EXPECT_EQ(TxtSezLabel(cis, 4), label) << cis;
    EXPECT_EQ(TxtSezLabel("000123", 0), "000123");
}

} // namespace
