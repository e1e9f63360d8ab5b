/*
 * Checks the stroke font compiler from its source readers to the units of a finished font. The
 * tests write small sources into a temporary folder or fill glyphs by hand, then compare the
 * result with coordinates that follow from that input. Refused input passes through a helper that
 * turns the thrown exception into its message, so the Czech wording, with path and line number, is
 * part of what is checked. One test also runs the compiler as a process of its own and looks at
 * its exit code, error stream and output file.
 */
#include "formats/fontc/Accents.h"
#include "formats/fontc/FontBuild.h"
#include "formats/fontc/Manifest.h"
#include "formats/fontc/StrokeFont.h"

#include "foundation/tests/TestFolders.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace tarvo {
namespace {

using namespace tarvo::fontc;
using test::TTestDir;

// Gives an empty string when f throws nothing, so input that is wrongly accepted fails the
// comparison with the expected message.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::Exception& e) {
        return e.Message();
    }
    return {};
}

TEST(FontCompiler, HersheyRecords) {
    TTestDir dir;
    // A space, then "l" (a stem from y -12 to 9) wrapped over two lines, then a dot and a stroke.
    const std::string name = dir.Write("t.jhf", "12345  1JZ\n"
                                                "  608  3NVRF\nR[\n"
                                                "  609  6NVRFRG RRMR[\n");
    // Coordinates are letters counted from 'R': J is -8, Z is 8, F is -12 and [ is 9. The count
    // before them is in pairs and includes the first pair, the left and right bounds; the pair "
    // R" lifts the pen and so splits record 609 into two runs.
    const std::vector<TStrokeGlyph> g = ReadHersheyFile(name);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].Left, -8);
    EXPECT_EQ(g[0].Right, 8);
    EXPECT_TRUE(g[0].Runs.empty());
    ASSERT_EQ(g[1].Runs.size(), 1u);
    EXPECT_EQ(g[1].Runs[0], (TGlyphRun{{0, -12}, {0, 9}}));
    ASSERT_EQ(g[2].Runs.size(), 2u);
    EXPECT_EQ(g[2].MinY(), -12);
    EXPECT_EQ(g[2].MaxY(), 9);

    // The second record announces 9 pairs but holds 2; the message counts records, not lines.
    EXPECT_EQ(ErrorOf([&] { ReadHersheyFile(dir.Write("bad.jhf", "12345  1JZ\n  608  9NVRF\n")); }),
              dir.Path + "/bad.jhf: chybný záznam 2");
}

TEST(FontCompiler, ManifestLines) {
    TTestDir dir;
    const std::vector<TManifestFont> m =
        ReadManifest(dir.Write("m", "# comment\n\n0 FUTURAL 1 1250 300 futural.jhf\n203 ZNAN 17 1250 1850 a.sym\n"));
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1].Number, 203);
    EXPECT_EQ(m[1].TxID, "ZNAN");
    EXPECT_EQ(m[1].Typ, 17);
    EXPECT_EQ(m[1].FontVel, 1850);
    EXPECT_EQ(m[1].Line, 4);
    using namespace std::string_literals;
    // The s suffix keeps the bytes after an embedded NUL; a plain literal turned into a string
    // would end there.
    for (const std::string& bad :
         {"256 X 1 1250 300 a.jhf"s, "1 X 1 1250 300"s, "1 X 1 1250 300 a.jhf extra"s,
          "x X 1 1250 300 a.jhf"s, "1 X 1 1250 0 a.jhf"s, "1 X 1 1250 300\0.jhf"s,
          "1 X\0 1 1250 300 a.jhf"s}) {
        const std::string f = dir.Write("bad", "0 A 1 1250 300 a.jhf\n" + bad + "\n");
        EXPECT_EQ(ErrorOf([&] { ReadManifest(f); }), f + ":2: chybný řádek manifestu") << bad;
    }
}

// A source that is a folder is refused with the program's message, as a missing one is; the compiler then
// ends with 1 and writes no library.
TEST(FontCompiler, SourcesThatAreNoFilesAreRefused) {
    TTestDir dir;
    const std::string fonts = dir.Dir("fonts");
    dir.Dir("fonts/x.jhf");
    EXPECT_EQ(ErrorOf([&] { ReadHersheyFile(fonts + "/x.jhf"); }),
              "Soubor nelze otevřít " + fonts + "/x.jhf: je to složka");
    EXPECT_EQ(ErrorOf([&] { ReadManifest(fonts); }), "Soubor nelze otevřít " + fonts + ": je to složka");
    EXPECT_EQ(ErrorOf([&] { ReadAccents(dir.Path + "/none.txt"); }),
              "Soubor nelze otevřít " + dir.Path + "/none.txt");

    const std::string out = dir.Path + "/gdsfont.drs", err = dir.Path + "/err";
    const std::string command = std::string(TARVO_GDSFONTC) + " " + dir.Write("m", "1 A 1 1250 300 x.jhf\n") +
                                " " + dir.Write("a.txt", "") + " " + fonts + " " + dir.Path + " " + out +
                                " 2>" + err;
    const int status = std::system(command.c_str());
    // system returns a wait status, so the exit code may be read only after a normal exit is
    // confirmed.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(TTestDir::Read(err), "gdsfontc: Soubor nelze otevřít " + fonts + "/x.jhf: je to složka\n");
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(FontCompiler, AccentsAndComposition) {
    TTestDir dir;
    const std::string accents = dir.Write("a.txt", "mark acute -1,-2 2,-6\n"
                                                    "mark caron -3,-5 0,-2 3,-5\n"
                                                    "mark stemcaron 2,-1 1,3\n"
                                                    "letter í i acute dotless\n"
                                                    "letter ď d stemcaron stem\n"
                                                    "letter Č C caron cap\n");
    const TAccents a = ReadAccents(accents);
    ASSERT_EQ(a.Letters.size(), 3u);
    EXPECT_EQ(a.Letters[0].Code, 0xED);
    // 96 records: "i" with its dot above the x-height, "d" with its stem at x 5 up to -12.
    std::vector<TStrokeGlyph> records(96);
    // A record's index is its character code less 32, hence 'i' - 32 below and index 95 for code
    // 127.
    for (auto& r : records)
        r = {-5, 5, {}, true};
    records['i' - 32].Runs = {{{0, -12}, {0, -10}}, {{0, -5}, {0, 9}}};
    records['d' - 32].Runs = {{{5, -12}, {5, 9}}, {{5, 2}, {0, 0}, {-3, 5}}};
    records['C' - 32].Runs = {{{4, -12}, {-4, -12}, {-4, 9}, {4, 9}}};
    records[95].Runs = {{{0, -12}, {0, 9}}}; // code 127: no ring
    const TStrokeFont f = ComposeTextFont(records, a);
    // The dot's run is dropped and the acute moves up by the x-height: -2 and -6 become -7 and -11
    // over a top of -5.
    EXPECT_EQ(f.Glyphs[0xED].Runs, (std::vector<TGlyphRun>{{{0, -5}, {0, 9}}, {{-1, -7}, {2, -11}}}));
    // The mark is moved to the top of the stem at (5, -12), so 2,-1 becomes 7,-13 and 1,3 becomes
    // 6,-9.
    EXPECT_EQ(f.Glyphs[0xEF].Runs.back(), (TGlyphRun{{7, -13}, {6, -9}})) << "beside the top of the stem";
    EXPECT_EQ(f.Glyphs[0xC8].Runs.back(), (TGlyphRun{{-3, -17}, {0, -14}, {3, -17}})) << "over the cap height";
    EXPECT_FALSE(f.Glyphs[127].Present);
    EXPECT_TRUE(f.Glyphs[0x84].Present) << "„";
    EXPECT_TRUE(f.Glyphs[0xB0].Present) << "°";

    EXPECT_EQ(ErrorOf([&] { ReadAccents(dir.Write("b.txt", "mark a 1,1\nletter x a a x\n")); }),
              dir.Path + "/b.txt:2: chybný řádek");
    EXPECT_EQ(ErrorOf([&] { ReadAccents(dir.Write("c.txt", "letter á a nomark x\n")); }),
              dir.Path + "/c.txt:1: chybný řádek");
}

TEST(FontCompiler, GlyphUnits) {
    TStrokeFont f;
    f.Glyphs['H'] = {-11, 11, {{{-7, -12}, {-7, 9}}, {{7, -12}, {7, 9}}}, true};
    f.Glyphs[' '] = {-8, 8, {}, true};
    TManifestFont m;
    m.Number = 1;
    m.TxID = "T";
    m.FontVel = 300;
    const TDrsFont d = StrokeDrsFont(f, m);
    EXPECT_EQ(d.nChar, 256);
    EXPECT_EQ(d.maxChar, 255);
    const TGdsCharDesc& h = d.Desc['H'];
    // FontVel 300 over 30 gives 10 units a step: the cell is (11 + 11) * 10, and the ink width (7
    // + 11) * 10 runs from the cell's left edge.
    EXPECT_EQ(h.CellW, 220);
    EXPECT_EQ(h.CharW, 180);
    EXPECT_NE(h.iCh, 0) << "offset entry 0 stays unused";
    const TDrsGlyph& g = d.Glyphs[h.iCh];
    // Points are (v, u) with u upwards from the base line at y 9: x -7 gives (-7 + 11) * 10 = 40
    // and y -12 gives (9 + 12) * 10 = 210.
    EXPECT_EQ(g.Strokes[0].Pts, (std::vector<std::pair<int16_t, int16_t>>{{40, 210}, {40, 0}}));
    EXPECT_NE(d.Desc[' '].iCh, GdsNoChar);
    m.FontVel = 100;
    EXPECT_EQ(ErrorOf([&] { StrokeDrsFont(f, m); }), "Řádek 0: FontVel musí být násobkem 30");
}

} // namespace
} // namespace tarvo
