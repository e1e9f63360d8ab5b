// The comparison of two coordinate lists without its window: the pairing modes, the order, the ticks and
// the report.
#include "pointlists/SezSrov.h"

#include "SezTestKit.h"
#include "pointlists/SezObj0.h"

#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8

#include <fstream>
#include <sstream>

namespace tarvo::test {
namespace {

class SezSrovTest : public SezFixture {
protected:
    struct TP {
        uint16_t bo;
        double x, y, z;
    };
    // orez 0 stores millimetres, 1 centimetres.
    std::unique_ptr<TXyzObj0> Seznam(const std::string& jm, const std::vector<TP>& body, uint8_t orez = 0) {
        std::string lok = "Praha";
        auto l = CreateSezObj(Path(jm), fmCreate, lok, orez, 7, 0, {});
        for (const TP& p : body) {
            TDSezRec_2 b = Bod(6930, 84, p.bo, p.x, p.y);
            if (p.z != 0) {
                b.Z = p.z;
                b.BStatS |= bsZ;
            }
            EXPECT_EQ(l->PutBod(b), 0);
        }
        return l;
    }
    static std::string Read(const std::string& name) {
        std::ifstream f(name, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

TEST_F(SezSrovTest, ByNumbersAndByPosition) {
    auto a = Seznam("a.XYZ2", {{1, 1000, 2000, 0}, {2, 1010, 2000, 0}, {3, 1020, 2000, 0}});
    auto b = Seznam("b.XYZ2", {{1, 1000.05, 2000, 0}, {3, 1020, 2000.1, 0}, {9, 1030, 2000, 0}});
    TSezSrov s(*a, *b);
    EXPECT_EQ(s.Se1, b.get()) << "equal counts: the second list given is list 1";
    TSrovPodminky p;
    p.Rezim = TSrovRezim::Cisla;
    s.Porovnej(p);
    ASSERT_EQ(s.Count(), 2) << "number 9 is missing in the other list";
    EXPECT_NEAR(s.Pair(1).d, 0.05, 1e-6) << "sorted by deviation";
    EXPECT_NEAR(s.Pair(2).d, 0.1, 1e-6);
    EXPECT_EQ(s.Hlavicka(),
              "Uložit        1                            2                       dY     dX    Sxy");

    // One list with itself by a radius below its closest distance: no pair; above it each pair twice.
    TSezSrov self(*a, *a);
    EXPECT_TRUE(self.JedenSez);
    p.Rezim = TSrovRezim::Poloha;
    p.Radius = 9.9;
    self.Porovnej(p);
    EXPECT_EQ(self.Count(), 0);
    p.Radius = 10;
    self.Porovnej(p);
    EXPECT_EQ(self.Count(), 4);

    // By position: every candidate within the radius, ticks written back, the order by numbers.
    p.Radius = 0.2;
    s.Porovnej(p);
    ASSERT_EQ(s.Count(), 2);
    s.VseOk(false);
    EXPECT_FALSE(s.Pair(1).ok);
    s.SetOk(2, true);
    EXPECT_EQ(s.Radek(2).substr(0, 5), "  ✓");
    EXPECT_EQ(s.Radek(1).substr(0, 4), "  x ");
    s.Setrid(true);
    EXPECT_EQ(s.Pair(1).S1.S.Data.cbN().c12().c3.bo, 1);
}

// A centimetre list against a millimetre list of the same points: every point pairs, each below 5 mm.
TEST_F(SezSrovTest, ListsOfDifferentRoundingPair) {
    std::vector<TP> body;
    for (uint16_t i = 1; i <= 20; ++i)
        body.push_back({i, 1000 + 3.122 * i, 2000 - 1.01 * i, 0}); // x in millimetres, y in centimetres
    auto cm = Seznam("cm.XYZ2", body, 1);
    auto mm = Seznam("mm.XYZ2", body, 0);
    TSezSrov s(*mm, *cm);
    ASSERT_EQ(s.Se1, cm.get());
    TSrovPodminky p;
    p.Rezim = TSrovRezim::Poloha;
    p.Radius = 0.14;
    s.Porovnej(p);
    ASSERT_EQ(s.Count(), 20);
    for (int32_t i = 1; i <= s.Count(); ++i) {
        const TSezSrovRec r = s.Pair(i);
        EXPECT_LT(r.d, 0.005) << i;
        EXPECT_EQ(r.S1.S.Data.cbN().c12().c3.bo, r.S2.S.Data.cbN().c12().c3.bo) << i;
    }
}

TEST_F(SezSrovTest, GadDtmHeightsAndTheReport) {
    auto a = Seznam("a.XYZ2", {{1, 1000, 2000, 100}, {2, 1010, 2000, 100}, {3, 1020, 2000, 0}});
    auto b = Seznam("b.XYZ2",
                    {{1, 1000.1, 2000, 99.5}, {2, 1010, 2000.1, 100.1}, {3, 1020, 2000, 5}, {4, 5, 5, 5}});
    TSezSrov s(*a, *b);
    EXPECT_EQ(s.Se1, a.get());
    TSrovPodminky p; // GAD DTM, 0.23 m, only points with heights, at most 0.33 m apart in height
    s.Porovnej(p);
    ASSERT_EQ(s.Count(), 1) << "point 1 differs by 0.5 m in height, point 3 has no height in list 1";
    p.GadOdchylkaZ = false;
    s.Porovnej(p);
    ASSERT_EQ(s.Count(), 2) << "any height difference without the limit";
    const std::string report = Path("a_dif.txt");
    EXPECT_EQ(s.NavrhZpravy(), Path("a_dif.txt"));
    s.Uloz(report);
    const std::string text = Read(report);
    const std::string utf8 = AnsiToUtf8(text);
    EXPECT_NE(utf8.find("Porovnání seznamů souřadnic podle polohy (dXY=0.23)\r\n"), std::string::npos);
    EXPECT_NE(utf8.find("Protokol ověření homogenity GAD DTM (měření identických bodů)\r\n"),
              std::string::npos);
    size_t n = 0;
    for (size_t at = utf8.find("nesplněno"); at != std::string::npos; at = utf8.find("nesplněno", at + 1))
        ++n;
    EXPECT_EQ(n, 2u) << "a height difference of -0.5 m fails both height limits";
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "CR LF";
    EXPECT_EQ(text.find("\xc3"), std::string::npos) << "Windows-1250, not UTF-8";

    s.VseOk(false);
    s.Uloz(report);
    const std::string empty = AnsiToUtf8(Read(report));
    EXPECT_NE(empty.find("Sx= 0.000, Sy= 0.000"), std::string::npos);
    EXPECT_NE(empty.find("Sxy= 0.000"), std::string::npos);
    EXPECT_NE(empty.find("Sh= 0.000"), std::string::npos);
    EXPECT_NE(empty.find(std::string(77, '-')), std::string::npos);
}

} // namespace
} // namespace tarvo::test
