// DGN points: the height labels, the elements of each point in design files made from the program's 2D seed
// and the outside 3D seed, read back by the DGN model and by GDAL.
#include "ExportKit.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/model/tests/OgrInfo.h"
#include "dgn/source/tests/CellLibraryFixture.h"
#include "platform/testsupport/TestFiles.h"
#include "transform/pointexport/MpExport.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

namespace tarvo::test {
namespace {

// An element read back: type, level, colour and, for a text, its characters.
struct TPrvek {
    int32_t Typ, Level, Color;
    std::string Text;
    int32_t Just = -1; // a 2D text's justification
};

class ExportDgn : public ExportFixture {
protected:
    // The test cell library ("PT1", "ABC") in the test's folder.
    std::string Knihovna() {
        const std::vector<uint8_t> b = TestLibrary();
        const std::string f = Path("lib.cel");
        std::ofstream(f, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        return f;
    }
    // A new design file: the program's own 2D seed, or a copy of the outside 3D seed (empty when the test
    // data lacks it).
    std::string Seed(bool is3D) {
        const std::string f = Path(is3D ? "out3d.dgn" : "out2d.dgn");
        if (!is3D) {
            std::ofstream(f, std::ios::binary) << DgnSeed2D();
            return f;
        }
        const std::string s = std::string(TARVO_TESTDATA) + "/gdal-dgn/seed_3d.dgn";
        if (!std::filesystem::exists(s))
            return {};
        CopyDgnSeed(s, f);
        return f;
    }
    // Dots on level 40 colour 4, circles on 41/3, numbers on 43/5, heights 44/6, sketches 42/2, notes 45/9.
    static TDgnVolby Volby() {
        TDgnVolby v;
        const int32_t lv[] = {40, 42, 43, 44, 41, 46, 45}, co[] = {4, 2, 5, 6, 3, 7, 9};
        for (size_t i = 0; i < v.Radky.size(); ++i)
            v.Radky[i] = {i == drTecka, lv[i], co[i]};
        return v;
    }
    // The graphic elements behind the seed's own, in file order.
    static std::vector<TPrvek> Prvky(const std::string& f) {
        TDgnObj r(f, fmOpenRead | fmShareDenyNone, nullptr);
        std::vector<TPrvek> p;
        for (int32_t n = 1; n <= r.CountRec(); ++n) {
            TDgnElement el;
            // The seed's own elements lie below level 40; a cell header on level 0 holds the cell's levels.
            if (!r.GetElement(n, el) || el.ElTyp == 255 || el.ElNoGraf || (el.ElLev < 40 && el.ElTyp != 2))
                continue;
            // The colour is the high byte of the symbology word.
            // The model tells a 3D element by its type + 100; the colour is the symbology word's high byte.
            const int32_t typ = r.Is3D() ? el.ElTyp - 100 : el.ElTyp;
            p.push_back({typ, el.ElLev, el.E[35], typ == 17 ? r.GetTxtText(el) : "",
                         typ == 17 && !r.Is3D() ? el.E[37] : -1});
        }
        return p;
    }
    static std::vector<std::string> Texty(const std::vector<TPrvek>& p, int32_t Level) {
        std::vector<std::string> t;
        for (const TPrvek& e : p)
            if (e.Typ == 17 && e.Level == Level)
                t.push_back(e.Text);
        return t;
    }
    static int32_t Pocet(const std::vector<TPrvek>& p, int32_t Typ) {
        return int32_t(std::count_if(p.begin(), p.end(), [Typ](const TPrvek& e) { return e.Typ == Typ; }));
    }
};

TEST(DgnVyska, TheWholePartCutAndTheMark) {
    const std::tuple<double, int32_t, int32_t, char, const char*, const char*> cases[] = {
        {245.678, 2, 2, '.', "45.68", "45"},   {245.678, 0, 0, '.', "245.678", "245"},
        {245.678, 0, 1, ',', "245,7", "245"}, {-12.5, 2, 2, '.', "12.50", "12"},
        {-12.5, 3, 2, ' ', "-12 50", "-12"}, {7.25, 5, 2, '.', "7.25", "7"}};
    for (const auto& [z, pred, za, mark, text, cela] : cases) {
        std::string c;
        EXPECT_EQ(DgnVyskaText(z, pred, za, mark, c), text) << z << " " << pred << " " << za;
        EXPECT_EQ(c, cela);
    }
}

// Every point gets its dot; circles, numbers, sketches, heights and notes as ticked, each on its level in
// its colour; a height of 0 only with "i Z=0"; a scale of 0 becomes 1000.
TEST_F(ExportDgn, ATwoDimensionalFileHoldsTheRowsTicked) {
    const std::string f = Seed(false);
    TBodSpec a(84, 12, 1000, 2000), b(85, 3, 1010, 2010), c(85, 4, 1020, 2020);
    a.z = 245.678;
    a.pozn = "hranik";
    c.z = 0;
    MakeList({a, b, c});
    TMpExport e;
    e.WmSeznam(List.get());
    e.DgnOut = Volby();
    for (TDgnRadekIdx r : {drKolecko, drCislo, drNacrt, drVyska, drPozn})
        e.DgnOut.Radky[r].Flag = true;
    e.DgnOut.VysPred = 2;
    e.DgnOut.MistNac = 2;
    e.DgnOut.Mer = 0;
    e.ExportDgn(f);
    EXPECT_EQ(e.DgnOut.Mer, 1000);
    const std::vector<TPrvek> p = Prvky(f);
    EXPECT_EQ(Pocet(p, 3), 3) << "a dot per point";
    EXPECT_EQ(Pocet(p, 15), 3) << "a circle per point";
    for (const TPrvek& el : p) {
        const std::map<int32_t, int32_t> barvy = {{40, 4}, {41, 3}, {42, 2}, {43, 5}, {44, 6}, {45, 9}};
        ASSERT_TRUE(barvy.count(el.Level)) << el.Level;
        EXPECT_EQ(el.Color, barvy.at(el.Level)) << el.Level;
        EXPECT_EQ(el.Typ == 3, el.Level == 40);
    }
    EXPECT_EQ(Texty(p, 44), std::vector<std::string>{"45.68"}) << "no label for Z 0";
    EXPECT_EQ(Texty(p, 43), (std::vector<std::string>{"12", "3", "4"}));
    EXPECT_EQ(Texty(p, 42), (std::vector<std::string>{"84", "85", "85"}));
    EXPECT_EQ(Texty(p, 45), std::vector<std::string>{"hranik"}) << "only a point with a note";
    // "LT": numbers left top, sketches right top, notes left bottom, heights centre bottom.
    const std::map<int32_t, int32_t> lt = {{43, 0}, {42, 12}, {45, 2}, {44, 8}};
    for (const TPrvek& el : p) {
        if (el.Typ == 17) {
            EXPECT_EQ(el.Just, lt.at(el.Level)) << el.Text;
        }
    }

    // A number of more than four digits is the whole number and leaves no room for the sketch; "i Z=0".
    const std::string g = Seed(false);
    e.DgnOut = Volby();
    for (TDgnRadekIdx r : {drCislo, drNacrt, drVyska})
        e.DgnOut.Radky[r].Flag = true;
    e.DgnOut.MistCis = 12;
    e.DgnOut.Vyska0 = true;
    e.DgnOut.Centrace = 1; // "LB": numbers left bottom
    e.ExportDgn(g);
    const std::vector<TPrvek> q = Prvky(g);
    for (const TPrvek& el : q) {
        if (el.Typ == 17 && el.Level == 43) {
            EXPECT_EQ(el.Just, 2) << el.Text;
        }
    }
    EXPECT_TRUE(Texty(q, 42).empty());
    const std::vector<std::string> cisla = Texty(q, 43);
    ASSERT_EQ(cisla.size(), 3u);
    TCisloBoduKM cb;
    cb.SetC12(MakeCisloBoduM2(-1, 6930, 84, 12, 0));
    EXPECT_EQ(cisla[0], List->TiskCisBod(cb));
    EXPECT_EQ(Texty(q, 44), (std::vector<std::string>{"245.68", "0.00", "0.00"}));
}

// A 3D file takes the points at their heights, places no cell and never labels a height of 0; its number
// label is the own number.
TEST_F(ExportDgn, AThreeDimensionalFileHasNoCellsAndNoZeroHeights) {
    const std::string f = Seed(true);
    if (f.empty())
        GTEST_SKIP() << "no outside seed";
    TBodSpec a(84, 12, 1000, 2000), b(84, 13, 1010, 2010);
    a.z = 250.5;
    MakeList({a, b});
    TMpExport e;
    e.WmSeznam(List.get());
    e.DgnOut = Volby();
    for (TDgnRadekIdx r : {drCislo, drVyska, drBunka})
        e.DgnOut.Radky[r].Flag = true;
    e.DgnOut.Vyska0 = true;
    e.DgnOut.Bunka = "ABC";
    e.DgnOut.JmLib = Knihovna();
    e.ExportDgn(f);
    const std::vector<TPrvek> p = Prvky(f);
    EXPECT_EQ(Pocet(p, 3), 2);
    EXPECT_EQ(Pocet(p, 2), 0) << "no cell";
    EXPECT_EQ(Texty(p, 44), std::vector<std::string>{"250.50"});
    EXPECT_EQ(Texty(p, 43), (std::vector<std::string>{"12", "13"}));
    TDgnObj r(f, fmOpenRead | fmShareDenyNone, nullptr);
    EXPECT_TRUE(r.Is3D());
}

// A cell of the library at every point of a 2D file; a name the library lacks places none and says so once.
TEST_F(ExportDgn, CellsOfTheLibraryAtThePoints) {
    TBodSpec a(84, 1, 1000, 2000), b(84, 2, 1010, 2010);
    MakeList({a, b});
    TMpExport e;
    e.WmSeznam(List.get());
    std::vector<std::string> protokol;
    e.Protokol = [&](const std::string& l) { protokol.push_back(l); };
    e.DgnOut = Volby();
    e.DgnOut.Radky[drBunka].Flag = true;
    e.DgnOut.JmLib = Knihovna();
    for (const char* bunka : {"abc", "XYZ"}) {
        const std::string f = Seed(false);
        e.DgnOut.Bunka = bunka;
        e.ExportDgn(f);
        const std::vector<TPrvek> p = Prvky(f);
        const auto bunky = std::count_if(p.begin(), p.end(), [](const TPrvek& x) { return x.Typ == 2; });
        EXPECT_EQ(bunky, std::string(bunka) == "abc" ? 2 : 0) << bunka;
    }
    ASSERT_EQ(protokol.size(), 1u);
    EXPECT_NE(protokol[0].find("XYZ"), std::string::npos) << protokol[0];
}

// A cell ticked without its name, or with a library that is missing or not a library, is refused before
// anything is written.
TEST_F(ExportDgn, ACellWithoutItsNameOrLibraryIsRefusedBeforeAnythingIsWritten) {
    const std::string f = Seed(false);
    const std::string before = ReadTestFile(f);
    MakeList({TBodSpec(84, 1)});
    TMpExport e;
    e.WmSeznam(List.get());
    const std::string zadna = Path("none.cel"), jina = Path("jina.cel");
    std::ofstream(jina, std::ios::binary) << std::string(1024, 'x');
    const std::tuple<const char*, std::string, const char*> cases[] = {
        {"", Knihovna(), "Chybí jméno buňky"},
        {"ABC", zadna, "Knihovna buněk nenalezena"},
        {"ABC", jina, "knihovna buněk"}};
    for (const auto& [bunka, lib, text] : cases) {
        e.DgnOut = Volby();
        e.DgnOut.Radky[drBunka].Flag = true;
        e.DgnOut.Bunka = bunka;
        e.DgnOut.JmLib = lib;
        try {
            e.ExportDgn(f);
            ADD_FAILURE() << "exported " << lib;
        } catch (const platform::Exception& x) {
            EXPECT_NE(std::string(x.what()).find(text), std::string::npos) << x.what();
        }
        EXPECT_EQ(ReadTestFile(f), before);
    }
}

// GDAL reads the dots, circles and texts with the levels and colours of the page.
TEST_F(ExportDgn, AnOutsideReaderReadsThePoints) {
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogrinfo";
    const std::string f = Seed(false);
    TBodSpec a(84, 12, 1000, 2000), b(84, 13, 1010, 2010);
    a.z = 250.5;
    MakeList({a, b});
    TMpExport e;
    e.WmSeznam(List.get());
    e.DgnOut = Volby();
    for (TDgnRadekIdx r : {drKolecko, drCislo, drVyska})
        e.DgnOut.Radky[r].Flag = true;
    e.ExportDgn(f);
    std::map<std::string, int32_t> typy;
    std::vector<std::string> texty;
    for (const TOgrFeature& o : OgrFeatures(f)) {
        const int32_t lv = o.Int("Level");
        if (lv < 40)
            continue;
        ++typy[o.F.at("Type") + "/" + std::to_string(lv) + "/" + std::to_string(o.Int("ColorIndex"))];
        if (o.F.count("Text"))
            texty.push_back(o.F.at("Text"));
    }
    EXPECT_EQ(typy, (std::map<std::string, int32_t>{{"3/40/4", 2}, {"15/41/3", 2}, {"17/43/5", 2}, {"17/44/6", 1}}));
    EXPECT_EQ(texty, (std::vector<std::string>{"250.50", "12", "13"}));
}

} // namespace
} // namespace tarvo::test
