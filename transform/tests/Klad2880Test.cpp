// The 1:2880 sheet index on the corner files generated beside the program and on small corner files
// built here: the sheet of a point, the neighbours across a sheet, a mile-square and the meridian's
// edge, the designations, and a missing corner file.
#include "transform/Klad2880.h"

#include "foundation/DSysUtil_Startup.h"
#include "foundation/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvo::test {
namespace {

TListSahMer List(uint8_t zsvs, uint8_t sl, uint8_t ra, uint8_t cast) {
    TListSahMer l;
    l.ZSVS = zsvs;
    l.SL = sl;
    l.RA = ra;
    l.CAST = cast;
    return l;
}

std::vector<uint8_t> Klic(const TListSahMer& l) {
    return {l.ZSVS, l.SL, l.RA, l.CAST};
}

// The S-JTSK point of a point of the system.
TDPoint ZeSystemu(int32_t typ, const TDPoint& q) {
    return TransformDP(InvertTransf(Klic2880(typ)), q);
}

class Klad2880Test : public ::testing::Test {
protected:
    // The program's folder of the test, and its own folder as the current one, where the bare name is
    // looked for first.
    void SetUp() override {
        Saved = StartupCtx().ProgramFileName;
        StartupCtx().ProgramFileName = Program + "/tarvo";
        Cwd = std::filesystem::current_path();
        std::filesystem::current_path(Dir.Path);
    }
    void TearDown() override {
        std::filesystem::current_path(Cwd);
        StartupCtx().ProgramFileName = Saved;
    }
    // A corner file in the program's folder: the sheets with their corners, sorted by key as given.
    void Soubor(int32_t typ, const std::vector<std::pair<TListSahMer, std::array<TDPoint, 4>>>& listy) {
        std::string b;
        for (auto [l, rohy] : listy) {
            for (size_t i = 0; i < 4; ++i) {
                l.Roh[2 * i] = int32_t(std::lround(rohy[i].X * 100));
                l.Roh[2 * i + 1] = int32_t(std::lround(rohy[i].Y * 100));
            }
            b.append(reinterpret_cast<const char*>(&l), sizeof l);
        }
        Dir.Write(std::string("app/") + SouborRohu2880(typ), b);
    }
    TTestDir Dir;
    std::string Program = Dir.Dir("app");
    std::string Saved;
    std::filesystem::path Cwd;
};

// The corner files generated beside the program, found in its folder.
class Klad2880Generated : public ::testing::Test {
protected:
    void SetUp() override {
        Saved = StartupCtx().ProgramFileName;
        StartupCtx().ProgramFileName = TARVO_PROGRAM_DIR "/tarvo";
    }
    void TearDown() override { StartupCtx().ProgramFileName = Saved; }
    std::string Saved;
};

// The point X 1045000, Y 740000 in Gusterberg, and every sheet's own corners hold its centre.
TEST_F(Klad2880Generated, APointFindsItsSheetWithItsCorners) {
    TKlad2880 k;
    ASSERT_TRUE(k.StartKlad(0));
    EXPECT_GT(k.Count(), 10000);
    k.DPointToList({1045000, 740000});
    EXPECT_GT(k.ActList, 0);
    EXPECT_EQ(Klic(k.ls), (std::vector<uint8_t>{1, 4, 16, 1}));
    // A quarter of the mile across, a fifth down (the key's scale is 1 within 1e-4).
    k.L2ToRohy();
    EXPECT_NEAR(std::hypot(k.Rohy[0].X - k.Rohy[1].X, k.Rohy[0].Y - k.Rohy[1].Y), Mile2880 / 4, 0.2);
    EXPECT_NEAR(std::hypot(k.Rohy[1].X - k.Rohy[2].X, k.Rohy[1].Y - k.Rohy[2].Y), Mile2880 / 5, 0.2);
    EXPECT_EQ(k.UpPackListSahNVF(k.ls), "GUST2880,V.S.IV-16-01");
    ASSERT_TRUE(k.StartKlad(1));
    k.DPointToList({1160765, 598163}); // Brno
    EXPECT_GT(k.ActList, 0);
    EXPECT_TRUE(k.GetList(k.ActList));
    EXPECT_EQ(k.UpPackListSahNVF(k.ls).rfind("STEP2880,", 0), 0u);
    for (int32_t i = 1; i <= k.Count(); i += 997) {
        ASSERT_TRUE(k.GetList(i));
        k.L2ToRohy();
        const TDPoint c{(k.Rohy[0].X + k.Rohy[2].X) / 2, (k.Rohy[0].Y + k.Rohy[2].Y) / 2};
        TListSahMer l;
        EXPECT_EQ(k.CisloListu(c, l), i) << TKlad2880::UpPackListSah(k.ls);
    }
}

// The edges of each land have their sheets; a point beyond every system has none.
TEST_F(Klad2880Generated, TheLandsEdgesHaveSheetsAndFarPointsNone) {
    struct Case {
        const char* what;
        int32_t typ;
        TDPoint p; // S-JTSK X, Y
        bool found;
    };
    const Case cases[] = {
        {"České Budějovice", 0, {1166213, 755864}, true},
        {"Český Krumlov", 0, {1182578, 769891}, true},
        {"Vyšší Brod", 0, {1203577, 773107}, true},
        {"Aš", 0, {1002063, 905042}, true},
        {"Telč", 1, {1149616, 681818}, true},
        {"Slavonice", 1, {1176846, 692639}, true},
        {"Bílá Voda", 1, {1027163, 543204}, true},
        {"Jablunkov", 1, {1139890, 432657}, true},
        {"0, 0", 0, {0, 0}, false},
        {"S-JTSK/05 as it stands", 1, {6160765, 5598163}, false},
    };
    TKlad2880 k;
    for (const Case& c : cases) {
        ASSERT_TRUE(k.StartKlad(c.typ)) << c.what;
        k.DPointToList(c.p);
        EXPECT_EQ(k.ActList > 0, c.found) << c.what;
    }
    EXPECT_EQ(Klic(SchemaListu2880(0, {0, 0})), (std::vector<uint8_t>{0, 0, 0, 0})) << "a key no file holds";
}

// A point 1 m inside a sheet whose file corners stop 2 m short of the scheme's edge is found in the
// neighbour whose corners reach 2 m over it: across a sheet edge, a mile-square edge and the meridian.
TEST_F(Klad2880Test, APointAcrossTheFilesEdgeIsFoundInTheNeighbour) {
    struct Case {
        const char* what;
        TDPoint q; // the point in the Gusterberg system
        TListSahMer sousedni;
    };
    const double m = Mile2880;
    const double x16 = 15 * m - PosunX2880(0); // the northern edge of row 16
    const Case cases[] = {
        {"the sheet to the east", {x16 + 10, -(3 * m + m / 4 - 1)}, List(1, 4, 16, 2)},
        {"the square to the north", {x16 + 1, -(3 * m + 10)}, List(1, 4, 15, 17)},
        {"the square to the west across the meridian", {x16 + 10, -1}, List(0, 1, 16, 4)},
    };
    for (const Case& c : cases) {
        const TListSahMer vlastni = SchemaListu2880(0, ZeSystemu(0, c.q));
        ASSERT_NE(Klic(vlastni), Klic(c.sousedni)) << c.what;
        // The own sheet shrunk by 2 m, the neighbour grown by 2 m, both around their centres.
        const auto zmen = [](const TListSahMer& l, double o) {
            std::array<TDPoint, 4> r = SchemaRohu2880(0, l);
            const TDPoint s{(r[0].X + r[2].X) / 2, (r[0].Y + r[2].Y) / 2};
            for (TDPoint& p : r) {
                const double d = std::hypot(p.X - s.X, p.Y - s.Y);
                p = {s.X + (p.X - s.X) * (d + o) / d, s.Y + (p.Y - s.Y) * (d + o) / d};
            }
            return r;
        };
        std::vector<std::pair<TListSahMer, std::array<TDPoint, 4>>> listy{{vlastni, zmen(vlastni, -3)},
                                                                          {c.sousedni, zmen(c.sousedni, 3)}};
        std::sort(listy.begin(), listy.end(),
                  [](const auto& a, const auto& b) { return std::memcmp(&a.first, &b.first, 4) < 0; });
        Soubor(0, listy);
        TKlad2880 k;
        ASSERT_TRUE(k.StartKlad(0)) << c.what;
        TListSahMer l;
        EXPECT_EQ(k.CisloListu(ZeSystemu(0, c.q), l), 0) << c.what;
        k.DPointToList(ZeSystemu(0, c.q));
        EXPECT_GT(k.ActList, 0) << c.what;
        EXPECT_EQ(Klic(k.ls), Klic(c.sousedni)) << c.what;
    }
}

TEST(Klad2880Designation, TextsAndTheExchangeForm) {
    EXPECT_EQ(TKlad2880::UpPackListSah(List(0, 12, 3, 5)), "ZS-XII  -03-05");
    TKlad2880 k;
    EXPECT_EQ(k.UpPackListSahNVF(List(0, 12, 3, 5)), "GUST2880,Z.S.XII-03-05");
    struct Case {
        const char* text;
        bool ok;
        std::vector<uint8_t> key;
    };
    const Case cases[] = {
        {"zs-XII-3-5", true, {0, 12, 3, 5}},
        {"VS- IV -16- 1", true, {1, 4, 16, 1}},
        {"ZS-ABC-3-5", false, {}},
        {"ZS-XII-x-5", false, {}},
        {"ZS-XII-3", false, {}},
    };
    for (const Case& c : cases) {
        TListSahMer l;
        EXPECT_EQ(TKlad2880::PackListSah(c.text, l), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(Klic(l), c.key) << c.text;
        }
    }
}

// A missing corner file is told once per call, so is one that is not whole sheets or cannot be read; the
// system before stays whole.
TEST_F(Klad2880Test, AMissingCornerFileIsToldOnceAndKeepsTheSystemBefore) {
    std::vector<std::string> told;
    TKlad2880 k;
    k.Zprava = [&](const std::string& s) { told.push_back(s); };
    EXPECT_FALSE(k.StartKlad(1));
    EXPECT_EQ(told, std::vector<std::string>{"Nenalezen soubor SvStRoh.bin"});
    EXPECT_EQ(k.Count(), 0);
    k.DPointToList({1150000, 550000});
    EXPECT_LE(k.ActList, 0);
    const TListSahMer l = List(1, 4, 16, 1);
    Soubor(0, {{l, SchemaRohu2880(0, l)}});
    ASSERT_TRUE(k.StartKlad(0));
    EXPECT_FALSE(k.StartKlad(1));
    EXPECT_EQ(told.size(), 2u);
    EXPECT_EQ(k.Typ(), 0);
    EXPECT_EQ(k.Count(), 1);
    Dir.Write("app/SvStRoh.bin", std::string(37, '\0'));
    EXPECT_FALSE(k.StartKlad(1));
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told.back(), "Soubor SvStRoh.bin je poškozen");
    std::filesystem::remove(Program + "/SvStRoh.bin");
    std::filesystem::create_directory(Program + "/SvStRoh.bin");
    EXPECT_FALSE(k.StartKlad(1)) << "a folder of the name";
    EXPECT_EQ(told.size(), 4u);
    EXPECT_EQ(k.Typ(), 0);
    EXPECT_EQ(k.Count(), 1);
}

// The program's shared index of a system: a missing corner file is told once however many points ask,
// and the system is tried again at each point, so that a file installed meanwhile serves the next one.
TEST_F(Klad2880Test, TheSharedIndexTriesAgainWhileItHasNoCornerFile) {
    std::vector<std::string> told;
    Klad2880Zprava() = [&](const std::string& s) { told.push_back(s); };
    const TListSahMer l = List(1, 4, 16, 1);
    const std::array<TDPoint, 4> rohy = SchemaRohu2880(1, l);
    const TDPoint p{(rohy[0].X + rohy[2].X) / 2, (rohy[0].Y + rohy[2].Y) / 2};
    EXPECT_EQ(List2880Bodu(2, p), "");
    EXPECT_EQ(List2880Bodu(2, p), "");
    EXPECT_EQ(told, std::vector<std::string>{"Nenalezen soubor SvStRoh.bin"});
    Soubor(1, {{l, rohy}});
    EXPECT_EQ(List2880Bodu(2, p), "STEP2880,V.S.IV-16-01");
    for (const int32_t system : {0, 3})
        EXPECT_EQ(List2880Bodu(system, p), "") << system;
    EXPECT_EQ(told.size(), 1u);
    Klad2880Zprava() = nullptr;
}

} // namespace
} // namespace tarvo::test
