// The map symbols of the program's own library as the build writes them: the font "ZNAN" (203) and
// its coded twin 204, through the real library and a bitmap-backed view.
#include "formats/GdsResF_Lib.h"
#include "formats/fontc/SymbolSource.h"

#include "GdsFontFixtures.h"
#include "display/DgData_D.h"
#include "display/tests/DrawFixture.h"
#include "platform/Bitmap.h"
#include "platform/ImageFile.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds_Znacky.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace tarvo {
namespace {

using namespace tarvo::test;

// Holds the built library to the text definitions it is made from: Source() reads them once, and
// most tests walk that list and ask the library for the same names, ids and codes. The drawing
// tests go through the fixture, whose Draw clears the bitmap, draws one symbol, flushes and
// returns the inked pixels as a set, ready to be measured or compared. SetUp installs the library
// globally and keeps a plain pointer to it, good until TearDown. The last test draws a sheet for
// the eye and checks only that it was saved.
constexpr int32_t Znan = 203;
constexpr int32_t ZnanByCode = 204;

const fontc::TSymbolSource& Source() {
    // Parsed at the first call and kept for the whole run, so the tests may hold references into
    // Symbols.
    static const fontc::TSymbolSource src =
        fontc::ReadSymbolSource(std::string(TARVO_GDSFONT_ASSETS) + "/symbols/cadastre.sym");
    return src;
}

// The names listed as having no symbol yet ("NAME | reason").
std::set<std::string> Unfigured() {
    std::set<std::string> names;
    std::ifstream in(std::string(TARVO_GDSFONT_ASSETS) + "/symbols/unfigured.txt");
    for (std::string line; std::getline(in, line);) {
        const size_t bar = line.find(" | ");
        if (line.empty() || line[0] == '#' || bar == std::string::npos)
            continue;
        std::string name = line.substr(0, bar);
        // Quotes protect blanks at the ends of a name; the size test keeps a lone quote from
        // counting as both the opening and the closing one.
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        names.insert(name);
    }
    return names;
}

using TInk = std::set<std::pair<int, int>>;

// Symbols drawn one at a time on a bitmap view of about 40 pixels a FontVel at size factor 4.
class ShippedSymbolTest : public TDrawTest<TElemSource> {
protected:
    void SetUpView() override { SetUpFontView(view, &image); }
    void SetUp() override {
        TDrawTest::SetUp();
        // The pointer is taken before the move, because ownership goes to the global setter and
        // owned is empty afterwards.
        auto owned = std::make_unique<TGdsFontLib>(TARVO_GDSFONT, GdsSigFn);
        lib = owned.get();
        SetGdsFontLib(std::move(owned));
    }
    void TearDown() override {
        // Undoes SetUp in reverse order; lib must not be used from here on.
        SetGdsFontLib(nullptr);
        TDrawTest::TearDown();
    }
    // The default place (20, 15) falls on pixel (200, 150), the middle of the 400 x 300 image, at
    // ten pixels a unit.
    static TGdsSymRec Symbol(int32_t fn, int32_t symb, double size, TDPoint at = {20, 15}) {
        TGdsSymRec s;
        s.S.fn = static_cast<uint16_t>(fn);
        s.S.symb = static_cast<uint16_t>(symb);
        s.S.mx = s.S.my = size;
        s.S.dhdr.BruS = 1;
        s.P = at;
        return s;
    }
    TInk Draw(const TGdsSymRec& s) {
        image.FillRect({0, 0, 400, 300}, platform::clWhite);
        lib->DrawZn(&src, s);
        src.FlushCash();
        return InkedPixels(image);
    }
    platform::TBitmap image;
    TGdsFontLib* lib = nullptr;
};

TEST_F(ShippedSymbolTest, TheSymbolFonts) {
    EXPECT_EQ(lib->IndexToID(lib->TxIdToIndex("znan")), Znan);
    for (int32_t fn : {Znan, ZnanByCode}) {
        // InitFont makes fn the current font behind FontPtr, so a failure has to stop the test
        // before the pointer is read.
        ASSERT_TRUE(lib->InitFont(fn));
        EXPECT_EQ(lib->FontPtr->FontID(), fn);
        EXPECT_EQ(lib->FontPtr->fhdr.Typ(), 17) << fn;
        EXPECT_FALSE(lib->FontPtr->Mapping) << fn;
    }
}

TEST_F(ShippedSymbolTest, EveryNameFindsItsId) {
    // Without this an empty symbol list would let the loop below pass with nothing checked.
    ASSERT_FALSE(Source().Symbols.empty());
    ASSERT_TRUE(lib->InitFont(Znan));
    TGdsStrList listed;
    lib->FontPtr->PisZnb(listed);
    std::map<std::string, int32_t> byName(listed.begin(), listed.end());
    for (const fontc::TSymbolDef& s : Source().Symbols) {
        EXPECT_GE(s.Id, 1);
        EXPECT_EQ(lib->IndexOfMpSymb(Znan, s.Name), s.Id) << s.Name;
        EXPECT_EQ(lib->IndexOfMpSymbID(Znan, s.Id), s.Id) << s.Name;
        EXPECT_EQ(lib->NameOfMpSymb(Znan, s.Id), s.Name);
        // A name missing from the listing is inserted here with 0, which can't equal an id of at
        // least 1.
        EXPECT_EQ(byName[s.Name], s.Id) << s.Name;
        if (s.Code != 0) {
            EXPECT_EQ(lib->IndexOfMpSymb(ZnanByCode, s.Name), s.Code) << s.Name;
        }
    }
    // Catches the opposite case: names the library lists but the source doesn't have.
    EXPECT_EQ(byName.size(), Source().Symbols.size());
    EXPECT_EQ(lib->IndexOfMpSymb(ZnanByCode, "2.01"), 201);
}

// Every name the work drawing gives a code, in both appearances and all groups, is a symbol of 203 or
// listed without a figure; the listed ones have none; a symbol's stored identifier names it.
TEST_F(ShippedSymbolTest, EveryNameOfTheDrawingCodesIsShippedOrListed) {
    const std::set<std::string> listed = Unfigured();
    std::set<std::string> named, missing;
    for (int32_t a : {0, 2})
        for (int32_t code = 1; code <= 20000; ++code)
            if (const std::string n = JmenoZnackyDleKodu(Znan, code, a, 15).Name; !n.empty()) {
                named.insert(n);
                if (lib->IndexOfMpSymb(Znan, n) < 0 && !listed.count(n))
                    missing.insert(n);
            }
    // The message is evaluated only on failure, so begin() is never dereferenced on an empty set.
    EXPECT_TRUE(missing.empty()) << "neither drawn nor listed: " << *missing.begin();
    for (const std::string& n : listed) {
        EXPECT_LT(lib->IndexOfMpSymb(Znan, n), 0) << n << " is drawn: take it off the list";
        EXPECT_TRUE(named.count(n)) << n << " is no name of the drawing codes";
    }
    // Stored identifiers are the id raised by 32768: id 5 is asked for as 32773.
    for (const fontc::TSymbolDef& s : Source().Symbols)
        EXPECT_EQ(JmenoZnackyDleId(Znan, 32768 + s.Id), s.Name);
}

TEST_F(ShippedSymbolTest, LineStylesFindTheirMarks) {
    TFeatureQYD c;
    for (const char* name : {"2.01", "2.03", "2.04", "2.05", "2.062", "2.18"}) {
        TLineSymbRec r;
        // Numbered from 1 in the order of the names, so a failure reporting 3 means "2.04".
        r.ILS = static_cast<int32_t>(c.PLS.size()) + 1;
        r.fnt = Znan;
        r.zns.Assign(name);
        c.PLS.push_back(r);
    }
    c.ResolveLineSymbols();
    for (const TLineSymbRec& r : c.PLS) {
        EXPECT_GE(r.ISY, 1) << r.ILS;
        EXPECT_LE(r.ISY, 255) << r.ILS;
    }
}

TEST_F(ShippedSymbolTest, EverySymbolIsFramedAndInks) {
    for (const fontc::TSymbolDef& s : Source().Symbols) {
        const TGdsSymRec sym = Symbol(Znan, s.Id, 4);
        TArrDP8 ram{};
        EXPECT_TRUE(lib->SymbRam(sym, ram)) << s.Name;
        const TInk ink = Draw(sym);
        EXPECT_GT(ink.size(), 5u) << s.Name;
        // The limit of 100 leaves at least 50 pixels of image beyond it on each side, so a stray
        // stroke there is seen and not clipped away.
        for (const auto& [x, y] : ink) {
            EXPECT_LE(std::abs(x - 200), 100) << s.Name;
            EXPECT_LE(std::abs(y - 150), 100) << s.Name;
        }
    }
}

// Font 204 at the work drawing's 204 size (x 0.0006) draws what 203 draws at its size (x 0.005).
TEST_F(ShippedSymbolTest, TheCodedTwinDrawsTheSameShapes) {
    // The sizes come out as 800 x 0.005 = 4 for font 203 and 800 x 0.0006 = 0.48 for font 204.
    const double scale = 800; // size factor 1 at 1:800
    for (const fontc::TSymbolDef& s : Source().Symbols) {
        if (s.Code == 0)
            continue;
        const TInk byId = Draw(Symbol(Znan, s.Id, scale * 0.005));
        const TInk byCode = Draw(Symbol(ZnanByCode, s.Code, scale * 0.0006));
        ASSERT_FALSE(byId.empty()) << s.Name;
        // Counts pixels of the coded symbol with no pixel of the other in the 3 x 3 square around
        // them, which forgives rounding by one pixel.
        size_t far = 0;
        for (const auto& [x, y] : byCode) {
            bool near = false;
            for (int dx = -1; dx <= 1 && !near; ++dx)
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    near = byId.count({x + dx, y + dy}) != 0;
            far += !near;
        }
        EXPECT_EQ(far, 0u) << s.Name;
        // The far count can't notice strokes the coded symbol lacks, but the totals can: 100
        // pixels may differ by at most 22.
        EXPECT_NEAR(double(byCode.size()), double(byId.size()), byId.size() * 0.2 + 2) << s.Name;
    }
}

// Every symbol of 203 with its name at two sizes, for a reviewer.
TEST_F(ShippedSymbolTest, SymbolSheet) {
    const size_t n = Source().Symbols.size();
    const int32_t cols = 8, cellW = 160, cellH = 110;
    platform::TBitmap sheet;
    // The row count rounds up: 17 symbols give (17 + 7) / 8 = 3 rows, 330 pixels high.
    sheet.SetSize(cols * cellW, int32_t((n + cols - 1) / cols) * cellH);
    sheet.FillRect({0, 0, sheet.Width(), sheet.Height()}, platform::clWhite);
    view.SetClipRect({0, 0, sheet.Width(), sheet.Height()});
    view.WCan = &sheet.Canvas();
    src.SetView(&view);
    for (size_t i = 0; i < n; ++i) {
        const fontc::TSymbolDef& s = Source().Symbols[i];
        // Symbol 10 goes to column 2, row 1, so its cell starts at pixel (320, 110); the division
        // by ten below turns pixels into drawing units.
        const double x = double(int32_t(i) % cols * cellW), y = double(int32_t(i) / cols * cellH);
        lib->DrawZn(&src, Symbol(Znan, s.Id, 2, {(x + 40) / 10, (y + 45) / 10}));
        lib->DrawZn(&src, Symbol(Znan, s.Id, 5, {(x + 110) / 10, (y + 45) / 10}));
        TGdsTxParam tx;
        tx.fn = 1;
        tx.mx = tx.my = 1.5;
        tx.dhdr.BruS = 1;
        lib->GdsTextMP(&src, tx, {(x + 8) / 10, (y + 100) / 10}, std::to_string(s.Id) + " " + s.Name, 0);
    }
    src.FlushCash();
    std::filesystem::create_directories(TARVO_TEST_OUTPUT);
    EXPECT_TRUE(platform::SavePngFile(sheet, std::string(TARVO_TEST_OUTPUT) + "/gdsfont-symbols.png"));
}

} // namespace
} // namespace tarvo
