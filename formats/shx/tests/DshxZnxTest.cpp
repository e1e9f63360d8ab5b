// Symbol libraries: their lines read into the two tables, symbols found by name, the notes, and the
// attachment of a library with its font through the shared slots.
#include "formats/shx/Dshx_Znx.h"

#include "formats/shx/Dshx.h"
#include "formats/shx/tests/ShxCompile.h"
#include "foundation/DContexts.h"
#include "foundation/DSysUtil_Text.h"
#include "foundation/tests/TestFolders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;

// Libraries are written into the test's own folder and read either directly or through the shared
// slots. The code page codec and the list of protocol lines belong to the fixture, while the
// program state is given access to both. TearDown therefore resets that state while these members
// still exist.
class ZnxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        platform::SetAnsiCodec(&Cp1250);
        ShxZnxCtx().Protocol = [this](bool, const std::string& line) { Protocol.push_back(line); };
    }
    void TearDown() override { ResetProgramState(); }

    // A library with its font: the shapes "2.18" (65) and "PLOT" (66).
    void Set(const std::string& name, const std::string& znx) {
        // Library and font share one name, because attaching looks for both under it. Shape 10
        // takes offset 0, and the numbers 65 and 66 are what tvar holds once the symbols are
        // bound.
        Dir.Write(name + ".ZNX", znx);
        Dir.Write(name + ".SHX",
                  ShxFileBytes({{10, "", {0}}, {65, "2.18", {0x40, 0}}, {66, "PLOT", {0x44, 0}}}));
    }
    std::string Library(const std::string& znx) { return Dir.Write("LIB.ZNX", znx); }

    TAnsiCodePageCodec Cp1250;
    std::vector<std::string> Protocol;
    TTestDir Dir;
};

std::vector<std::string> Names(const TZnacky& t, uint8_t count) {
    std::vector<std::string> names;
    // The counter is wider than count on purpose: with 255 entries an 8-bit counter would wrap to
    // 0 and the loop would not end.
    for (size_t k = 1; k <= count; ++k)
        names.push_back(t.z[k].Jmeno());
    return names;
}

const TZnakZnx& Entry(const TZnacky& t, uint8_t code) {
    // A code without a symbol has 0 in iz and leads to z[0], which is no real entry, so callers
    // pass codes they know to be present.
    return t.z[t.iz[code]];
}

TEST_F(ZnxTest, LinesBecomePointAndLineSymbols) {
    // A line holds the code, hodn, two sizes and the name; a leading '-' sends it to the line
    // table and stays in the name. Sizes are stored in units of 0.05: 1.5 becomes 30, and 0,5 with
    // a comma becomes 10. The blank line and the one without a name are skipped silently, while
    // the two with a bad number are counted in the protocol.
    TZnxObj z(Library("12 0 1.5 20 2.18\n"
                      "3 0 1 1 -plot\r\n"
                      "268 300 -1 0,5 long name\r\n"
                      "\n"
                      "7 0 1 1 \n"
                      "x 0 1 1 bad\n"
                      "8 0 1 y bad\n"),
              "LIB");
    EXPECT_EQ(z.jznx, "LIB");
    EXPECT_EQ(z.PocUziti, 1);
    ASSERT_EQ(z.nznb, 2);
    ASSERT_EQ(z.nzns, 1);
    const TZnakZnx& s = z.znba.z[1];
    EXPECT_EQ(s.Jmeno(), "2.18");
    EXPECT_EQ(s.kod, 12);
    EXPECT_EQ(s.vel1, 30);
    EXPECT_EQ(s.vel2, 245) << "sizes stop at 12.25";
    EXPECT_EQ(int(s.tvar), -1);
    EXPECT_EQ(Entry(z.znsa, 3).Jmeno(), "-plot");
    // 268 and 300 keep their low bytes, a negative size counts as 0, the name keeps 7 characters.
    EXPECT_THAT(Names(z.znba, z.nznb), ElementsAre("2.18", "long na"));
    const TZnakZnx& l = z.znba.z[2];
    EXPECT_EQ(l.kod, 12);
    EXPECT_EQ(l.hodn, 44);
    EXPECT_EQ(l.vel1, 0);
    EXPECT_EQ(l.vel2, 10);
    EXPECT_EQ(z.znba.iz[12], 2) << "the later entry of a code wins";
    EXPECT_EQ(z.znba.z[3].Jmeno(), "??????") << "entries beyond the count stay preset";
    EXPECT_EQ(int(z.znba.z[3].tvar), -1);
    EXPECT_THAT(Protocol, ElementsAre("Knihovna značek LIB.ZNX: vynecháno 2 řádků s chybným číslem"));

    const std::unique_ptr<TZnxObj> empty = TZnxObj::Create_KD("OBR");
    EXPECT_EQ(empty->jznx, "OBR");
    EXPECT_EQ(empty->nznb + empty->nzns, 0);
    EXPECT_EQ(empty->znsa.z[255].Jmeno(), "??????");
}

TEST_F(ZnxTest, TablesKeepTheirNameOrderAndStopAt255) {
    std::vector<std::string> names{"2.1", "1.2", "1.1"};
    // next_permutation reaches all six orders only from the sorted one. The three names share code
    // 1, and still each keeps its own entry.
    std::sort(names.begin(), names.end());
    do {
        std::string text;
        for (const std::string& n : names)
            text += "1 0 1 1 " + n + "\n";
        TZnxObj z(Library(text), "LIB");
        EXPECT_THAT(Names(z.znba, z.nznb), ElementsAre("1.1", "1.2", "2.1")) << text;
    } while (std::next_permutation(names.begin(), names.end()));

    // A name without a dot is all head: shorter heads first.
    const struct {
        const char *a, *b;
        bool precedes;
    } pairs[] = {{"1.1", "1.2", true}, {"1.2", "1.1", false}, {"1.1", "1.1", false}, {"9", "1.1", true},
                 {"10", "2.1", true},  {"2.1", "10", false},  {"1.10", "1.9", true}, {"A", "B", true}};
    // The results fit a head that includes its dot: "9" is shorter than "1.", and "10" is as long
    // as "2." but sorts before it. The rest is compared as text, so "1.10" comes before "1.9".
    for (const auto& p : pairs)
        EXPECT_EQ(ZnxNamePrecedes(p.a, p.b), p.precedes) << p.a << " " << p.b;

    std::string text;
    // 300 point symbols for 255 places. Codes wrap at 256, so the names are what differs. The 45
    // left over give a single protocol line, and reading goes on to the line symbol at the end.
    for (int i = 0; i < 300; ++i)
        text += std::to_string(i % 256) + " 0 1 1 s" + std::to_string(i) + "\n";
    text += "1 0 1 1 -line\n";
    TZnxObj z(Library(text), "LIB");
    EXPECT_EQ(z.nznb, 255);
    EXPECT_EQ(z.nzns, 1) << "a full table of one kind leaves the other open";
    EXPECT_THAT(Protocol,
                ElementsAre("Knihovna značek LIB.ZNX: více než 255 značek jednoho druhu, další vynechány"));
}

TEST_F(ZnxTest, SymbolsAreFoundWithoutTrailingZeros) {
    // The zeros are cut from the query, so "2.180" finds code 12 and the symbol stored as 2.180 is
    // not reached. "100" shrinks to "1" and finds code 14.
    TZnxObj z(Library("12 0 1 1 2.18\n13 0 1 1 2.180\n14 0 1 1 1\n3 0 1 1 -plot\n"), "LIB");
    const struct {
        const char* query;
        uint8_t code;
    } points[] = {{"2.18", 12}, {"2.180", 12}, {"2.1800", 12}, {"100", 14}, {"2.1", 0}, {"", 0}};
    for (const auto& q : points) {
        // The 99 shows that a miss writes 0 instead of leaving the variable alone.
        uint8_t ind = 99;
        EXPECT_EQ(z.hledznbod(q.query, ind), q.code != 0) << q.query;
        EXPECT_EQ(ind, q.code) << q.query;
    }
    uint8_t ind = 0;
    EXPECT_TRUE(z.hledznspoj("-plot0", ind));
    EXPECT_EQ(ind, 3);
    EXPECT_FALSE(z.hledznspoj("2.18", ind));
    EXPECT_EQ(ind, 0);
}

TEST_F(ZnxTest, NotesByCodeOrTheSymbolsName) {
    TZnxObj z(Library("12 0 1 1 2.18\n5 0 1 1 2.1\n6 0 1 1 1.1\n"), "LIB");
    // The file is written in the ANSI code page, while Poznamka returns UTF-8.
    const std::string notes = Cp1250.FromUtf8("2.18, hraniční znak\n"
                                              "1.1,\n"
                                              ", bez jména\n"
                                              "bez čárky\n"
                                              "neznámá, značka\n"
                                              "2.1, první\n"
                                              "2.10, poslední\n");
    z.LoadZnbPoz(Dir.Write("LIB.TXT", notes));
    ASSERT_NE(z.ZnbPoz, nullptr);
    const TZnPoznamky& p = *z.ZnbPoz;
    EXPECT_EQ(p.Poznamka(12), "hraniční znak");
    EXPECT_EQ(p.Poznamka(5), "poslední") << "the later note of a code";
    EXPECT_EQ(p.Poznamka(6), "1.1") << "without a note its name";
    EXPECT_EQ(p.Poznamka(0), "");
    EXPECT_EQ(p.Poznamka(99), "");
    // Notes start at offset 1 and take a length byte plus a byte per character: 13 + 1, 5 + 1 and
    // 8 + 1. The replaced note of 2.1 keeps its room, and the empty note of 1.1 takes none.
    EXPECT_EQ(p.dpozn, 1 + 14 + 6 + 9) << "every line of a symbol counts";

    // The missing file raises nothing here. The old notes are gone all the same, so code 12 falls
    // back to its symbol's name.
    z.LoadZnbPoz(Dir.Path + "/NONE.TXT");
    ASSERT_NE(z.ZnbPoz, nullptr);
    EXPECT_EQ(z.ZnbPoz->Poznamka(12), "2.18");
}

TEST_F(ZnxTest, SymbolSetsAreSharedThroughTheSlots) {
    Set("znak", "12 0 1.5 20 2.18\n3 0 1 1 -plot\n4 0 1 1 other\n");
    TShxZnxContext& c = ShxZnxCtx();
    int32_t f = -1, l = -1;
    OtevriShxZnx("ZNAK", f, l, Dir.Path);
    ASSERT_EQ(c.ShxZnxErr, 0);
    ASSERT_EQ(f, 1);
    ASSERT_EQ(l, 1);
    // A reference into the slot, valid as long as a use is left. After the last release below,
    // only the slot itself is looked at.
    const TZnxObj& z = *c.ZnxSloty[1];
    EXPECT_EQ(z.jznx, "ZNAK");
    // Symbols are bound to shapes by name without regard to case, so "-plot" reaches PLOT. The
    // symbol "other" has no shape and keeps -1.
    EXPECT_EQ(int(Entry(z.znba, 12).tvar), 65);
    EXPECT_EQ(int(Entry(z.znba, 4).tvar), -1);
    EXPECT_EQ(int(Entry(z.znsa, 3).tvar), 66) << "the line symbol's shape without its '-'";

    int32_t f2 = 0, l2 = 0;
    OtevriShxZnx("c:\\znacky\\znak.znx", f2, l2, Dir.Path);
    EXPECT_EQ(f2, 1);
    EXPECT_EQ(l2, 1);
    EXPECT_EQ(z.PocUziti, 2);
    EXPECT_EQ(c.ShxFonty[1]->sh.PocUziti, 2);

    // Three slots: a fourth library gets the default set, a known one still attaches.
    Set("b", "1 0 1 1 x\n");
    Set("c", "1 0 1 1 x\n");
    Set("d", "1 0 1 1 x\n");
    // Distinct default numbers that no real slot has here, so a fallback can be told from an
    // attachment.
    c.VychoziShx = 7;
    c.VychoziZnx = 8;
    int32_t fb = 0, lb = 0, fc = 0, lc = 0, fd = 0, ld = 0;
    OtevriShxZnx("b", fb, lb, Dir.Path);
    OtevriShxZnx("c", fc, lc, Dir.Path);
    EXPECT_EQ(lc, 3);
    OtevriShxZnx("d", fd, ld, Dir.Path);
    EXPECT_EQ(c.ShxZnxErr, ShxZnxBezMista) << "every slot taken";
    EXPECT_EQ(fd, 7);
    EXPECT_EQ(ld, 8);
    // The search for a loaded name comes before the need for a free slot, so full slots do not
    // hinder it. The error of the failed call is cleared as well, and the library now has three
    // uses.
    int32_t f3 = 0, l3 = 0;
    OtevriShxZnx("znak", f3, l3, Dir.Path);
    EXPECT_EQ(c.ShxZnxErr, 0);
    EXPECT_EQ(l3, 1);
    EXPECT_EQ(c.AktZnx, 1);

    // Releasing: the last use frees the library and the font.
    UvolniShxZnx(f3, l3, false);
    UvolniShxZnx(f2, l2, false);
    EXPECT_EQ(f2, 1);
    EXPECT_EQ(z.PocUziti, 1);
    UvolniShxZnx(f, l, false);
    EXPECT_EQ(f, 0);
    EXPECT_EQ(c.ZnxSloty[1], nullptr);
    EXPECT_EQ(c.ShxFonty[1], nullptr);
    // Slot 0 and the slot just emptied are released without effect. The final call then frees what
    // b and c still hold.
    UvolniZnx(0, true);
    UvolniZnx(1, true);
    UvolniVseShxZnx();
    EXPECT_TRUE(
        std::none_of(c.ZnxSloty.begin(), c.ZnxSloty.end(), [](const auto& s) { return s != nullptr; }));
    EXPECT_EQ(c.ShxFonty.size(), 5u);
    EXPECT_TRUE(
        std::none_of(c.ShxFonty.begin(), c.ShxFonty.end(), [](const auto& s) { return s != nullptr; }));
}

TEST_F(ZnxTest, AMissingFileGivesTheDefaultSet) {
    TShxZnxContext& c = ShxZnxCtx();
    c.VychoziShx = 2;
    c.VychoziZnx = 3;
    int32_t f = 0, l = 0;
    OtevriShxZnx("none", f, l, Dir.Path);
    EXPECT_EQ(c.ShxZnxErr, -2);
    EXPECT_EQ(f, 2);
    EXPECT_EQ(l, 3);
    // A library whose font is missing gives its use back.
    Dir.Write("ALONE.ZNX", "1 0 1 1 x\n");
    // The library is read before its font is looked for. When the font is missing, that use must
    // be given back, or the slot would stay taken by a set that nobody holds.
    OtevriShxZnx("alone", f, l, Dir.Path);
    EXPECT_EQ(c.ShxZnxErr, -2);
    EXPECT_EQ(f, 2);
    EXPECT_EQ(l, 3);
    EXPECT_EQ(c.ZnxSloty[1], nullptr);
    // So does one whose font cannot be loaded.
    Dir.Write("ALONE.SHX", "not a font");
    // A damaged font raises its error through to the caller instead of setting ShxZnxErr, and the
    // library's slot must be empty after that too.
    EXPECT_THROW(OtevriShxZnx("alone", f, l, Dir.Path), EShxError);
    EXPECT_EQ(c.ZnxSloty[1], nullptr);
}

} // namespace
} // namespace tarvo::test
