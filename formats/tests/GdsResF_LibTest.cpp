/*
 * Writes small font libraries into a temporary folder and checks how TGdsFontLib indexes, loads
 * and lists their fonts, and what it answers when a font or symbol is absent. A second group
 * checks how InitGdsFontLib searches the folders and binds the library that the whole program
 * shares. The last group draws and resolves line symbols with such a library bound. The bound
 * library, the message procedure and the current folder are global state, so the fixtures that
 * change them put them back in TearDown.
 */
#include "formats/GdsResF_Lib.h"

#include "GdsFontFixtures.h"
#include "display/DGBroker_View.h"
#include "display/DgData_V.h"
#include "display/tests/DrawFixture.h"
#include "foundation/DContexts.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Startup.h"

#include "platform/Bitmap.h"
#include "platform/Stream.h"
#include "store/FeatQyd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace tarvo {
namespace {

using namespace tarvo::test;

// One text font 0 with a space, one text font 1 without, a map-symbol font 203.
TDrsWriter ThreeFonts() {
    TDrsWriter w;
    TDrsFont f0 = TextFontAB(0, "ZERO");
    f0.SetGlyph(' ', {}, 40, 0);
    w.AddFont(f0);
    w.AddFont(TextFontAB(1, "ONE"));
    // The unnamed symbol takes index 0, so "2.01" has index 1 and a found symbol can be told from
    // the 0 that line styles keep for an unknown name.
    w.AddFont(SymbolFont({{"", 0, {}}, {"2.01", 1, {{1, 0, {0, 0, 10, 0}}}}}, 203, "ZNAN"));
    return w;
}

class FontLibTest : public ::testing::Test {
protected:
    // A test that needs a second library passes another name, since both files go to the same
    // folder.
    std::unique_ptr<TGdsFontLib> Open(const TDrsWriter& w, const std::string& name = "gdsfont.drs") {
        return std::make_unique<TGdsFontLib>(WriteLibrary(dir, w, name), GdsSigFn);
    }
    TTestDir dir;
};

TEST_F(FontLibTest, SlotsAndDefault) {
    TDrsWriter w;
    w.AddFont(TextFontAB(5, "A"));
    w.AddFont(TextFontAB(2, "B"));
    w.AddFont(TextFontAB(5, "C"));
    auto lib = Open(w);
    // Opening the file loads no font; ActF and FontPtr stay unset until InitFont.
    EXPECT_EQ(lib->ActF, -1);
    EXPECT_EQ(lib->FontPtr, nullptr);
    EXPECT_EQ(lib->DefF, 0);
    // Number 5 occurs twice, at indexes 0 and 2, and the later entry wins. stat is 0 for a number
    // not in the file, 1 for one that is there but not loaded, and 3 once InitFont has loaded it.
    EXPECT_EQ(lib->ResInd[5].Ind, 2);
    EXPECT_EQ(lib->ResInd[5].stat, 1);
    EXPECT_EQ(lib->ResInd[2].Ind, 1);
    EXPECT_EQ(lib->ResInd[3].stat, 0);
    EXPECT_EQ(lib->IdToIndex(5), 2);
    // A number that is not in the file gives the index of the default font, not -1. There is no
    // font 0 here, so the default is the first entry.
    EXPECT_EQ(lib->IdToIndex(3), 0);
    ASSERT_TRUE(lib->InitFont(5));
    EXPECT_EQ(lib->FontPtr->FontName(), "C");
    EXPECT_EQ(lib->FontPtr->FS.Ind, 2);
    EXPECT_EQ(lib->ResInd[5].stat, 3);
}

TEST_F(FontLibTest, AnEmptyLibraryAnswersEveryOperationEmpty) {
    auto lib = Open(TDrsWriter{});
    EXPECT_EQ(lib->DefF, -1);
    EXPECT_FALSE(lib->InitFont(0));
    TGdsTxParam tx;
    tx.mx = tx.my = 1;
    TGdsSymRec sym;
    int32_t nr = 0;
    TRectRam ram;
    // The filler shows who writes to the result on failure: the text frames leave it alone, while
    // SymbRam and GdsSymbRam set their points to zero before they return false.
    ram.fill({5, 5});
    TArrDP8 sy;
    sy.fill({5, 5});
    TDRect lim;
    EXPECT_EQ(lib->TextSize(tx, "AB", nr), (TDPoint{0, 0}));
    EXPECT_EQ(lib->TextSize1(0, "AB", 0, nr), (TDPoint{0, 0}));
    EXPECT_FALSE(lib->TextRam(tx, {1, 1}, "AB", 0, ram));
    EXPECT_FALSE(lib->TextRamMP(tx, {1, 1}, "AB", 0, ram));
    EXPECT_FALSE(lib->TextRamMPEx(tx, {1, 1}, "AB", 0, 10, 10, ram));
    EXPECT_EQ(ram[0], (TDPoint{5, 5})) << "the frame is left as it was";
    EXPECT_EQ(lib->GdsTextRam(nullptr, tx, {1, 1}, "AB", 0), TRectRam{});
    EXPECT_EQ(lib->GdsTextRamMP(nullptr, tx, {1, 1}, "AB", 0), TRectRam{});
    EXPECT_FALSE(lib->SymbRam(sym, sy));
    EXPECT_EQ(sy[4], (TDPoint{0, 0}));
    sy.fill({5, 5});
    EXPECT_FALSE(lib->GdsSymbRam(nullptr, sym, sy));
    EXPECT_EQ(sy[0], (TDPoint{0, 0}));
    EXPECT_FALSE(lib->DrawZnLim(0, 0, lim));
    EXPECT_EQ(lib->IndexOfMpSymb(203, "2.01"), -1);
    EXPECT_EQ(lib->NameOfMpSymb(203, 1), "");
    EXPECT_EQ(lib->IndexOfMpSymbID(203, 1), -1);
    EXPECT_EQ(lib->TxIdToIndex("ZNAN"), -1);
    EXPECT_EQ(lib->IndexToID(0), -1);
    // With no font to serve them, these calls must return without drawing, even though the source
    // is null. Returning at all is the check.
    lib->GdsText(nullptr, tx, {1, 1}, "AB", 0);
    lib->GdsTextMP(nullptr, tx, {1, 1}, "AB", 0);
    lib->DrawZn(nullptr, sym);
    lib->DrawZnMPJm(nullptr, sym, "2.01");
}

TEST_F(FontLibTest, MissingNumbersAreServedByFontZeroOrTheFirstFont) {
    auto lib = Open(ThreeFonts());
    ASSERT_TRUE(lib->InitFont(7));
    // ActF keeps the number asked for, while FontPtr is the font that serves it. That lets a
    // repeated request for 7 be recognised.
    EXPECT_EQ(lib->ActF, 7);
    EXPECT_EQ(lib->FontPtr->FontID(), 0);
    EXPECT_EQ(lib->FontPtr->mpos, 100);
    EXPECT_EQ(lib->FontPtr->mezpos, 40) << "the space's cell";
    TGdsFontM* zero = lib->FontPtr;
    // Neither the fast path nor a loaded font opens the file again.
    std::filesystem::remove(lib->FileName());
    ASSERT_TRUE(lib->InitFont(7));
    EXPECT_EQ(lib->FontPtr, zero);
    ASSERT_TRUE(lib->InitFont(300));
    EXPECT_EQ(lib->FontPtr, zero);
    ASSERT_TRUE(lib->InitFont(0));
    EXPECT_EQ(lib->FontPtr, zero);

    TDrsWriter w;
    // Font 4 comes first in the file although 1 is the lower number, so the test shows that
    // position decides.
    w.AddFont(TextFontAB(4, "FOUR"));
    w.AddFont(TextFontAB(1, "ONE"));
    auto noZero = Open(w, "other.drs");
    ASSERT_TRUE(noZero->InitFont(7));
    EXPECT_EQ(noZero->FontPtr->FontID(), 4) << "the first font";
    EXPECT_EQ(noZero->FontPtr->mezpos, 66) << "FontVel 100 without a space: 100 * 200 div 300";
}

TEST_F(FontLibTest, ADamagedFontKeepsTheCurrentOne) {
    TDrsWriter w;
    w.AddFont(TextFontAB(0));
    std::vector<uint8_t> bad = DrsFontBytes(TextFontAB(9));
    // Only the font's own data is damaged. The library's list of fonts stays valid, so opening
    // succeeds and the failure comes when font 9 is loaded.
    bad[1] = 'X';
    w.AddRaw(9, "BAD", bad);
    auto lib = Open(w);
    ASSERT_TRUE(lib->InitFont(0));
    TGdsFontM* before = lib->FontPtr;
    try {
        lib->InitFont(9);
        ADD_FAILURE();
    } catch (const GdsResError& e) {
        EXPECT_EQ(e.Message(), "Chybný font  1/9\r" + lib->FileName());
    }
    // A failed load must leave ActF and FontPtr as a matching pair, so that drawing can go on with
    // font 0.
    EXPECT_EQ(lib->ActF, 0);
    EXPECT_EQ(lib->FontPtr, before);
    TGdsTxParam tx;
    tx.fn = 9;
    int32_t nr = 0;
    EXPECT_THROW(lib->TextSize(tx, "A", nr), GdsResError) << "the operation passes it on";
}

// Counts the process's open descriptors through Linux's /proc. The descriptor of the listing
// itself is included each time, so compare two counts and do not rely on one value.
size_t OpenFiles() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

TEST_F(FontLibTest, ListFont) {
    TDrsWriter w;
    TDrsFont fn16 = SymbolFont({}, 6, "SIXTEEN");
    fn16.Typ = 16;
    TDrsFont old0 = TextFontAB(7, "OLD0");
    old0.OldKind = true;
    old0.Typ = 0;
    TDrsFont old17 = SymbolFont({}, 8, "OLD17");
    old17.OldKind = true;
    w.AddFont(TextFontAB(5, "NAME"));
    w.AddFont(fn16);
    w.AddFont(SymbolFont({}, 203, "ZNAN"));
    w.AddFont(old0);
    w.AddFont(old17);
    auto lib = Open(w);
    // Starts with a stale line to show that ListFont replaces the list and does not append to it.
    std::vector<std::pair<std::string, int32_t>> s{{"old", 1}};
    lib->ListFont(s, 1, false);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0], (std::pair<std::string, int32_t>{"NAME", 5}));
    lib->ListFont(s, 2, false);
    EXPECT_EQ(s[0], (std::pair<std::string, int32_t>{"  5", 5}));
    lib->ListFont(s, 3, false);
    EXPECT_EQ(s[0], (std::pair<std::string, int32_t>{"5   NAME", 5}));
    // The last argument leaves out the fonts of type 17, here 203 and 8. Type 16 stays in the
    // list.
    lib->ListFont(s, 1, true);
    EXPECT_EQ(s, (std::vector<std::pair<std::string, int32_t>>{{"NAME", 5}, {"SIXTEEN", 6}, {"OLD0", 7}}));
    EXPECT_EQ(lib->FontTypes(),
              (std::vector<std::pair<int32_t, int32_t>>{{5, 1}, {6, 16}, {203, 17}, {7, 0}, {8, 17}}))
        << "each header's type, in both layouts";

    // Equal lines: the id goes to the first.
    TDrsWriter twice;
    twice.AddFont(TextFontAB(1, "SAME"));
    twice.AddFont(TextFontAB(2, "SAME"));
    auto t = Open(twice, "twice.drs");
    t->ListFont(s, 1, false);
    // Font 2's line equals font 1's, so its number lands on the first line over the 1, and the
    // second line is left with 0.
    EXPECT_EQ(s, (std::vector<std::pair<std::string, int32_t>>{{"SAME", 2}, {"SAME", 0}}));

    // A header that cannot be read: the file is closed again.
    std::vector<uint8_t> bytes = w.Bytes();
    // The last 84 bytes are the final entry of the list of fonts. Its position field is pointed
    // 100 bytes past the end of the file, so the library still opens but reading that font's
    // header fails.
    const size_t lastEntry = bytes.size() - 84;
    PutAt<int32_t>(bytes, lastEntry + 8, static_cast<int32_t>(bytes.size() + 100));
    TGdsFontLib broken(dir.Write("broken.drs", AsString(bytes)), GdsSigFn);
    // Counted after the library is opened, so whatever it holds open itself is in both counts and
    // only a file left open by the failed calls would show.
    const size_t open = OpenFiles();
    EXPECT_THROW(broken.ListFont(s, 1, true), platform::EReadError);
    EXPECT_THROW(broken.FontTypes(), platform::EReadError);
    EXPECT_EQ(OpenFiles(), open);
}

TEST_F(FontLibTest, SymbolNamesCountOnlyInNamedSymbolFonts) {
    TDrsWriter w;
    TDrsFont f16 = SymbolFont({{"", 0, {}}, {"2.01", 1, {{1, 0, {0, 0, 1, 1}}}}}, 16, "S16");
    f16.Typ = 16;
    w.AddFont(TextFontAB(0));
    w.AddFont(f16);
    w.AddFont(SymbolFont({{"", 0, {}}, {"2.01", 1, {{1, 0, {0, 0, 1, 1}}}}}, 203, "ZNAN"));
    auto lib = Open(w);
    // Font 16 has a symbol of the same name, but its type is 16, so the lookup by name does not
    // see it.
    EXPECT_EQ(lib->IndexOfMpSymb(16, "2.01"), -1);
    EXPECT_EQ(lib->IndexOfMpSymb(203, "2.01"), 1);
    EXPECT_EQ(lib->IndexOfMpSymb(203, "2.02"), -1);
    EXPECT_EQ(lib->NameOfMpSymb(203, 1), "2.01");
    EXPECT_EQ(lib->IndexOfMpSymbID(203, 1), 1);
    EXPECT_EQ(lib->IndexOfMpSymbID(203, 9), -1);
    // The font's name is matched without regard to case.
    EXPECT_EQ(lib->IndexToID(lib->TxIdToIndex("znan")), 203);
    int32_t nr = 0;
    // An empty text has no width but still the height of one line, and nr becomes 1. "AB" is 210
    // units wide, 2.1 at FontVel 100.
    EXPECT_EQ(lib->TextSize1(0, "", 0, nr), (TDPoint{0, 1}));
    EXPECT_EQ(nr, 1);
    EXPECT_EQ(lib->TextSize1(0, "AB", 0, nr), (TDPoint{2.1, 1}));
}

// The search of InitGdsFontLib: the current folder, the program folder, the installation folders.
class FontLibSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldCwd = std::filesystem::current_path();
        StartupCtx().ProgramFileName = dir.Dir("prog") + "/tarvo";
        // The list has empty items at its start, middle and end and a quoted folder with a space,
        // so the search must skip the former and strip the quotes.
        FilesCtx().DefaultInstallDirs = ";\"" + dir.Dir("inst one") + "\";;" + dir.Dir("inst2") + ";";
        std::filesystem::current_path(dir.Dir("cwd"));
        // InitGdsFontLib does not search again once a library is bound, so each test has to start
        // without one.
        SetGdsFontLib(nullptr);
        SetFontLibMessageProc([this](const std::string& m) { messages.push_back(m); });
    }
    void TearDown() override {
        // The procedure holds this fixture's pointer and must be removed before the fixture is
        // destroyed. The current folder is left before the temporary folder goes away.
        SetFontLibMessageProc({});
        SetGdsFontLib(nullptr);
        std::filesystem::current_path(oldCwd);
        ResetProgramState();
    }
    // A library whose only font is named after its folder.
    void Put(const std::string& folder, const std::string& name = "gdsfont.drs") {
        TDrsWriter w;
        w.AddFont(TextFontAB(0, folder));
        WriteLibrary(dir, w, folder + "/" + name);
    }
    // Gives an empty string when no library is bound, when it is of another class or when it has
    // no fonts.
    std::string BoundName() {
        auto* lib = dynamic_cast<TGdsFontLib*>(GdsFontLib());
        return lib && lib->Count() > 0 ? std::string(lib->Entry(0)->TxID) : std::string();
    }

    TTestDir dir;
    std::filesystem::path oldCwd;
    std::vector<std::string> messages;
};

TEST_F(FontLibSearchTest, WithoutALibraryTheMessageComesEachTime) {
    InitGdsFontLib();
    EXPECT_EQ(messages, std::vector<std::string>{"Nelze otevřít knihovnu fontů: gdsfont.drs"});
    EXPECT_EQ(GdsFontLib(), nullptr);
    InitGdsFontLib();
    EXPECT_EQ(messages.size(), 2u);
    // Failing is not final: once the file appears, the next call binds it, and the calls after
    // that add no message.
    Put("prog");
    InitGdsFontLib();
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(BoundName(), "prog");
    InitGdsFontLib();
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(FontLibSearchTest, TheFirstFolderOfTheListWins) {
    // Folders are filled from the lowest rank up, so each new file must take over from the one
    // before.
    Put("inst2");
    EXPECT_EQ(FindGdsFontFile("gdsfont.drs"), dir.Path + "/inst2/gdsfont.drs");
    Put("inst one");
    EXPECT_EQ(FindGdsFontFile("gdsfont.drs"), dir.Path + "/inst one/gdsfont.drs");
    // The file name is matched without regard to case, and the path returned has the spelling
    // found on disk.
    Put("prog", "GDSFONT.DRS");
    EXPECT_EQ(FindGdsFontFile("gdsfont.drs"), dir.Path + "/prog/GDSFONT.DRS");
    Put("cwd");
    InitGdsFontLib();
    EXPECT_EQ(BoundName(), "prog") << "never the current folder's";
    EXPECT_TRUE(messages.empty());
}

TEST_F(FontLibSearchTest, AnUnreadableLibraryIsReported) {
    // A file that exists but cannot be read as a library ends like a missing one: the same
    // message, nothing bound and no exception passed on.
    dir.Write("prog/gdsfont.drs", "not a library");
    InitGdsFontLib();
    EXPECT_EQ(messages, std::vector<std::string>{"Nelze otevřít knihovnu fontů: gdsfont.drs"});
    EXPECT_EQ(GdsFontLib(), nullptr);
}

} // namespace
} // namespace tarvo

namespace tarvo {
namespace {

using namespace tarvo::test;

// The display core's and the store's own paths with the real library bound.
class BoundLibraryTest : public TDrawTest<TVectorSourceForFonts> {
protected:
    void SetUpView() override { SetUpFontView(view, &image); }
    // The base fixture comes up first and the library is bound on top of it; TearDown goes the
    // other way, so the library is released while the folder with its file still exists.
    void SetUp() override {
        TDrawTest::SetUp();
        TDrsWriter w = ThreeFonts();
        SetGdsFontLib(std::make_unique<TGdsFontLib>(WriteLibrary(dir, w), GdsSigFn));
    }
    void TearDown() override {
        SetGdsFontLib(nullptr);
        TDrawTest::TearDown();
    }
    size_t Ink() const {
        size_t n = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                n += image.Pixel(x, y) != platform::clWhite;
        return n;
    }
    TTestDir dir;
    platform::TBitmap image;
};

TEST_F(BoundLibraryTest, AFramedTextOfAVectorSourceInksTheView) {
    TGdsTxParam tx;
    tx.fn = 1;
    tx.mx = tx.my = 5;
    tx.TypRam = 0x12; // a frame and an underline
    tx.dhdr.PenC = 3;
    tx.dhdr.BruS = 1;
    src.DrawTextQYD(tx, {20, 15}, "AB", 0, 0, 0);
    src.FlushCash();
    // At half a pixel per unit the text is about 105 pixels wide, so 50 is a low bound showing
    // that something was drawn, not a measure of its shape.
    EXPECT_GT(Ink(), 50u);
}

TEST_F(BoundLibraryTest, LineStylesFindTheirSymbols) {
    TFeatureQYD c;
    TLineSymbRec known, unknown;
    known.ILS = 1;
    known.fnt = 203;
    known.zns.Assign("2.01");
    unknown = known;
    unknown.zns.Assign("9.99");
    c.PLS = {known, unknown};
    // Looks up each style's zns in font 203. "2.01" gives its index 1, and the unknown "9.99" ends
    // as 0, not as the -1 that IndexOfMpSymb returns.
    c.ResolveLineSymbols();
    EXPECT_EQ(c.PLS[0].ISY, 1);
    EXPECT_EQ(c.PLS[1].ISY, 0);
}

} // namespace
} // namespace tarvo
