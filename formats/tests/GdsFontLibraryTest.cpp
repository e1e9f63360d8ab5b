// The program's own library as the build writes it: its text fonts through the real library and a
// bitmap-backed view.
#include "formats/GdsResF_Lib.h"
#include "formats/fontc/Compiler.h"

#include "GdsFontFixtures.h"
#include "display/DGBroker_View.h"
#include "display/DGData_S.h"
#include "display/DgData_D.h"
#include "display/DgData_V.h"
#include "display/DgElem.h"
#include "display/tests/DgnElemBuilder.h"
#include "display/tests/DrawFixture.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Startup.h"
#include "foundation/SIGLIB_Transf.h"
#include "foundation/tests/ProgramState.h"
#include "platform/Bitmap.h"
#include "platform/ImageFile.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace tarvo {
namespace {

using namespace tarvo::test;

const int32_t TextFonts[] = {0, 1, 23, 201, 202};
const char* const CzechSample = "Příliš žluťoučký kůň úpěl ďábelské ódy";

// Reads the raw bytes without skipping white space; a file that cannot be opened gives an empty
// vector.
std::vector<uint8_t> FileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The UTF-8 characters of a text.
std::vector<std::string> Characters(const std::string& s) {
    // A character is its first byte and the continuation bytes (10xxxxxx) after it: "ř" takes 2
    // bytes, "„" takes 3.
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        while (i + n < s.size() && (static_cast<uint8_t>(s[i + n]) & 0xC0) == 0x80)
            ++n;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Opens the built library anew for each test, so a test may give its library away without touching
// the others.
class ShippedLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { lib = std::make_unique<TGdsFontLib>(TARVO_GDSFONT, GdsSigFn); }
    std::unique_ptr<TGdsFontLib> lib;
};

TEST_F(ShippedLibraryTest, TheBuildIsRepeatable) {
    const fontc::TCompileArgs args{TARVO_GDSFONT_MANIFEST, TARVO_GDSFONT_ACCENTS, TARVO_GDSFONT_STROKES,
                                   TARVO_GDSFONT_ASSETS, ""};
    const std::vector<uint8_t> again = fontc::CompileLibraryBytes(args);
    // Compares with the file on disk, then with another run in the same process, so neither state
    // left by the first run nor a change of sources since the build goes unnoticed.
    EXPECT_EQ(again, FileBytes(TARVO_GDSFONT));
    EXPECT_EQ(again, fontc::CompileLibraryBytes(args));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(TARVO_GDSFONT).parent_path() / "gdsfont-NOTICE.txt"));
}

TEST_F(ShippedLibraryTest, TheTextFonts) {
    for (int32_t id : TextFonts) {
        const int32_t pos = lib->IdToIndex(id);
        ASSERT_EQ(lib->IndexToID(pos), id);
        // Must succeed before FontPtr is read below, since it is InitFont that selects the font.
        ASSERT_TRUE(lib->InitFont(id));
        EXPECT_EQ(lib->FontPtr->fhdr.Typ(), id == 1 || id == 23 ? 0 : 1)
            << id << ": 1 and 23 plain text fonts";
        EXPECT_EQ(lib->FontPtr->fhdr.CodePg(), 1250) << id;
        EXPECT_EQ(lib->FontPtr->Mapping, false) << id;
    }
    std::vector<std::pair<std::string, int32_t>> s;
    lib->ListFont(s, 2, true);
    std::set<int32_t> listed;
    for (const auto& l : s)
        listed.insert(l.second);
    for (int32_t id : TextFonts)
        EXPECT_EQ(listed.count(id), 1u) << id;
    // The DGN label lists take the plain text fonts (type 0): 1 and 23, the labels' defaults.
    SetGdsFontLib(std::move(lib));
    // Reads the bound library, which is why lib was handed over first; lib is empty from there on.
    // The numbers are padded to three places.
    EXPECT_EQ(TextFontNumbers(), (std::vector<std::pair<std::string, int32_t>>{{"  1", 1}, {" 23", 23}}));
    // Unbinds the library so that later tests in this process do not start with it.
    SetGdsFontLib(nullptr);
}

TEST_F(ShippedLibraryTest, EveryCzechLetterHasAGlyph) {
    // Adds the capital of each sample letter, then the letters and signs that the sentence lacks.
    std::string all = CzechSample;
    for (const std::string& c : Characters(CzechSample))
        all += platform::UpperCaseUtf8(c);
    all += "ĺľŕôäöüĹĽŔÔÄÖÜ„“”–°⌀";
    for (int32_t id : TextFonts) {
        ASSERT_TRUE(lib->InitFont(id));
        TGdsFontM& f = *lib->FontPtr;
        for (const std::string& c : Characters(all)) {
            if (c == " ")
                continue;
            // Recode turns UTF-8 into the font's own codes, where each of these characters must
            // take exactly one byte.
            const std::string code = f.Recode(c);
            ASSERT_EQ(code.size(), 1u) << c;
            EXPECT_TRUE(f.StartChar(static_cast<uint8_t>(code[0]))) << id << " " << c;
            // StartChar alone could succeed with a substitute glyph; iCH tells which character was
            // really started.
            EXPECT_EQ(f.iCH, static_cast<uint8_t>(code[0])) << id << " " << c << ": not the default character";
        }
        EXPECT_FALSE(f.StartChar(127)) << id;
    }
}

TEST_F(ShippedLibraryTest, Metrics) {
    ASSERT_TRUE(lib->InitFont(1));
    TGdsFontM& f = *lib->FontPtr;
    const double vel = f.fhdr.FontVel();
    // Height of the ink in font units, from the lowest to the highest U over all strokes. A glyph
    // without points gives a huge negative number, which fails the checks below.
    const auto inkHeight = [&](char c) {
        EXPECT_TRUE(f.StartChar(static_cast<uint8_t>(c)));
        int32_t lo = 1 << 30, hi = -(1 << 30);
        for (TGlyphWalk w = f.Glyph(); w.Next();)
            for (int32_t i = 0; i < w.Count(); ++i) {
                lo = std::min<int32_t>(lo, w.U(i));
                hi = std::max<int32_t>(hi, w.U(i));
            }
        return hi - lo;
    };
    // A capital is 21 of the 30 steps of a FontVel high, so 0.7; the tolerance is about one step.
    // The x-height is 14 steps.
    EXPECT_NEAR(inkHeight('H') / vel, 0.7, 0.035);
    EXPECT_NEAR(inkHeight('x') / vel, 14.0 / 30, 0.02);
    TGdsTxParam tx;
    tx.fn = 1;
    int32_t nr = 0;
    const TDPoint size = lib->TextSize(tx, "Příliš", nr);
    double expected = 0;
    const std::string codes = f.Recode("Příliš");
    // The width is the full cells of all letters but the last, plus the ink width of the last: for
    // "Příliš" five CellW and one CharW.
    for (size_t i = 0; i + 1 < codes.size(); ++i)
        expected += f.CharD[static_cast<uint8_t>(codes[i])].CellW;
    expected += f.CharD[static_cast<uint8_t>(codes.back())].CharW;
    EXPECT_EQ(size.X, expected);
    EXPECT_EQ(size.Y, vel);
    EXPECT_EQ(nr, 1);
}

// One letter at a time on a bitmap view: about 40 pixels a FontVel.
class ShippedLetterTest : public TDrawTest<TElemSource> {
protected:
    // Gives the view a white image of 400 by 300 pixels, the same area that Draw clears.
    void SetUpView() override { SetUpFontView(view, &image); }
    void SetUp() override {
        TDrawTest::SetUp();
        lib = std::make_unique<TGdsFontLib>(TARVO_GDSFONT, GdsSigFn);
    }
    // Wipes the image first and writes at the same anchor each time, so the pixel sets of two
    // calls can be compared point by point. The base line falls on pixel row 200.
    std::set<std::pair<int, int>> Draw(int32_t fn, const std::string& text, double size = 4) {
        image.FillRect({0, 0, 400, 300}, platform::clWhite);
        TGdsTxParam tx;
        tx.fn = static_cast<uint16_t>(fn);
        tx.mx = tx.my = size;
        tx.dhdr.PenC = 0;
        tx.dhdr.BruS = 1;
        lib->GdsTextMP(&src, tx, {5, 20}, text, 0);
        return InkedPixels(image);
    }
    platform::TBitmap image;
    std::unique_ptr<TGdsFontLib> lib;
};

TEST_F(ShippedLetterTest, ComposedLettersInkTheirBaseAndTheirMark) {
    struct Letter {
        const char* composed;
        const char* base;
        bool stem; // the mark stands beside the stem, at its top
    };
    // "í" is not in this list: the dot of "i" is missing from it, so the test that all base pixels
    // remain would fail. It is handled after the loop.
    const Letter letters[] = {
        {"á", "a", false}, {"č", "c", false}, {"ď", "d", true},  {"é", "e", false}, {"ě", "e", false},
        {"ĺ", "l", false}, {"ľ", "l", true},  {"ň", "n", false}, {"ó", "o", false}, {"ô", "o", false},
        {"ŕ", "r", false}, {"ř", "r", false}, {"š", "s", false}, {"ť", "t", true},  {"ú", "u", false},
        {"ů", "u", false}, {"ý", "y", false}, {"ž", "z", false}, {"ä", "a", false}, {"ö", "o", false},
        {"ü", "u", false}, {"Á", "A", false}, {"Č", "C", false}, {"Ď", "D", false}, {"É", "E", false},
        {"Ě", "E", false}, {"Í", "I", false}, {"Ĺ", "L", false}, {"Ľ", "L", true},  {"Ň", "N", false},
        {"Ó", "O", false}, {"Ô", "O", false}, {"Ŕ", "R", false}, {"Ř", "R", false}, {"Š", "S", false},
        {"Ť", "T", false}, {"Ú", "U", false}, {"Ů", "U", false}, {"Ý", "Y", false}, {"Ž", "Z", false},
        {"Ä", "A", false}, {"Ö", "O", false}, {"Ü", "U", false},
    };
    for (int32_t fn : TextFonts) {
        for (const Letter& l : letters) {
            const auto base = Draw(fn, l.base);
            const auto composed = Draw(fn, l.composed);
            // An empty base would make the count of missing pixels zero without proving anything.
            ASSERT_FALSE(base.empty()) << fn << " " << l.base;
            size_t missing = 0;
            for (const auto& p : base)
                missing += composed.count(p) == 0;
            EXPECT_EQ(missing, 0u) << fn << " " << l.composed;
            // Rows grow downwards, so the top of the letter is its smallest y.
            int baseTop = 1 << 30, baseBottom = -1;
            for (const auto& [x, y] : base) {
                baseTop = std::min(baseTop, y);
                baseBottom = std::max(baseBottom, y);
            }
            // Above the letter, or for a stem mark beside the upper part of the letter.
            const int markBelow = l.stem ? baseTop + (baseBottom - baseTop) / 3 : baseTop;
            size_t mark = 0;
            for (const auto& [x, y] : composed)
                if (!base.count({x, y}) && y < markBelow)
                    ++mark;
            EXPECT_GT(mark, 3u) << fn << " " << l.composed;
        }
        // í: the dotless i (the pixels of "i" from its x-height down) and an acute above the x-height.
        const auto i = Draw(fn, "i");
        const auto iAcute = Draw(fn, "í");
        const int xHeight = 200 - 19; // 14/30 of 40 pixels above the base line
        // Rows from the x-height down leave out the dot of "i", so what is counted here is the
        // stem that "í" must share.
        size_t dotless = 0, missing = 0, above = 0;
        for (const auto& [x, y] : i)
            if (y >= xHeight) {
                ++dotless;
                missing += iAcute.count({x, y}) == 0;
            }
        // The margin of two rows keeps the top edge of the stem from counting as part of the
        // acute.
        for (const auto& [x, y] : iAcute)
            above += y < xHeight - 2;
        // Guards the next check, which would pass on an "i" without any ink below the x-height.
        EXPECT_GT(dotless, 10u) << fn;
        EXPECT_EQ(missing, 0u) << fn;
        EXPECT_GT(above, 3u) << fn;
    }
}

// Every font's line of the Czech sample at two sizes, for a reviewer.
TEST_F(ShippedLetterTest, SampleSheet) {
    platform::TBitmap sheet;
    // Each font gets a strip of 170 pixels, matching the step of 17 drawing units below at 10
    // pixels a unit.
    sheet.SetSize(1400, 170 * int32_t(std::size(TextFonts)));
    sheet.FillRect({0, 0, sheet.Width(), sheet.Height()}, platform::clWhite);
    // The view was set up for the smaller fixture image; its clip rectangle and canvas must both
    // change to the sheet, or the drawing would be cut or land elsewhere.
    view.SetClipRect({0, 0, sheet.Width(), sheet.Height()});
    view.WCan = &sheet.Canvas();
    src.SetView(&view);
    const std::string caps = platform::UpperCaseUtf8(CzechSample) + " ĹĽŔÔÄÖÜ";
    double top = 0;
    for (int32_t fn : TextFonts) {
        TGdsTxParam tx;
        tx.fn = static_cast<uint16_t>(fn);
        tx.dhdr.BruS = 1;
        const std::string line = std::to_string(fn) + ": " + CzechSample + " ĺľŕôäöü „“” – 12° ⌀8";
        tx.mx = tx.my = 2.5;
        // The three base lines at 3.5, 9 and 15 lie inside the font's strip of 17 units.
        lib->GdsTextMP(&src, tx, {1, top + 3.5}, line, 0);
        tx.mx = tx.my = 4.5;
        lib->GdsTextMP(&src, tx, {1, top + 9}, line, 0);
        lib->GdsTextMP(&src, tx, {1, top + 15}, caps, 0);
        top += 17;
    }
    src.FlushCash();
    // The folder must exist before the image is saved; an existing one is no error. Only the
    // saving is tested, the look is left to the eye.
    std::filesystem::create_directories(TARVO_TEST_OUTPUT);
    EXPECT_TRUE(platform::SavePngFile(sheet, std::string(TARVO_TEST_OUTPUT) + "/gdsfont-text.png"));
}

// Start-up finds the built library in the program folder, the folder the build writes it to.
TEST(ShippedLibraryStartUp, InitGdsFontLibOpensTheProgramFoldersLibrary) {
    TFreshProgramState fresh;
    const std::filesystem::path oldCwd = std::filesystem::current_path();
    TTestDir dir;
    // An empty working folder and no default install folders leave the program's folder as the
    // place where the library can be found.
    std::filesystem::current_path(dir.Path);
    StartupCtx().ProgramFileName = std::filesystem::path(TARVO_GDSFONT).parent_path() / "tarvo";
    FilesCtx().DefaultInstallDirs.clear();
    std::vector<std::string> messages;
    SetGdsFontLib(nullptr);
    // The handler refers to the local messages vector, so it has to be taken out again before the
    // test returns.
    SetFontLibMessageProc([&](const std::string& m) { messages.push_back(m); });
    InitGdsFontLib();
    // Gives null both when nothing was bound and when the bound library is of another type.
    auto* lib = dynamic_cast<TGdsFontLib*>(GdsFontLib());
    ASSERT_NE(lib, nullptr);
    // Canonical paths make the comparison independent of links and relative parts.
    EXPECT_EQ(std::filesystem::canonical(lib->FileName()), std::filesystem::canonical(TARVO_GDSFONT));
    EXPECT_TRUE(messages.empty());
    SetFontLibMessageProc({});
    SetGdsFontLib(nullptr);
    std::filesystem::current_path(oldCwd);
}

// A DGN source over one built element, which also draws the display core's own records.
class TDgnSourceForFonts : public TGDSourceD {
public:
    // The hook stands in for a file with a single element at index 1; any other index is reported
    // as absent. It reads Element when called, so a test may change or replace the element after
    // construction but must do so before fetching it.
    TDgnSourceForFonts() : TGDSourceD("Dgn") {
        GetGdsElement = [this](int32_t i, TDgnElement& e) {
            if (i != 1)
                return false;
            // The target is cleared before the bytes go in, then header and body are decoded in
            // that order, so nothing of an earlier element remains.
            ClearDecoded(e);
            Element.Into(e);
            DoElemHdr(&e);
            DoElemTelo(&e);
            e.El_Ind = 1;
            return true;
        };
    }
    // Sets the same drawing attributes for every element, so the ink does not depend on what the
    // built bytes say about them.
    bool SetDhdr(TDgnElement*, bool) override {
        Dhd = {0, 0, 0, 0, 0, 1};
        return true;
    }
    // The text is fixed, so the built element needs no text bytes of its own.
    std::string FObjGetElemText(TDgnElement*) override { return "Žluť"; }
    using TGDSource::DrawRectTR;
    TDgnBytes Element{17, 1, 30};
};

// The display core's sources draw their texts with the shipped library: each inks its view near the
// anchor once the library is bound, and draws no text without it.
template <class TSource> class ShippedSourceTest : public TDrawTest<TSource> {
protected:
    void SetUpView() override { SetUpFontView(this->view, &image); }
    // Runs even when a test stops at a failed ASSERT, so the library never stays bound for the
    // next test.
    void TearDown() override {
        SetGdsFontLib(nullptr);
        TDrawTest<TSource>::TearDown();
    }
    // The pixels inked by draw, without and then with the shipped library bound.
    std::pair<std::set<std::pair<int, int>>, std::set<std::pair<int, int>>>
    InkWithoutAndWith(const std::function<void()>& draw) {
        // The order matters: the first drawing must find no library, and the second repeats the
        // same drawing with only the library added.
        SetGdsFontLib(nullptr);
        const auto without = InkOf(draw);
        SetGdsFontLib(std::make_unique<TGdsFontLib>(TARVO_GDSFONT, GdsSigFn));
        return {without, InkOf(draw)};
    }
    // The pixels beyond the "without" ones lie within r pixels of (x, y), and there are some.
    static void ExpectTextNear(const std::set<std::pair<int, int>>& without,
                               const std::set<std::pair<int, int>>& with, int x, int y, int r) {
        // With no new pixels the starting limits (x0 huge, x1 -1) would pass all four bounds, so
        // the count is the check that catches missing text.
        size_t text = 0;
        int x0 = 1 << 30, x1 = -1, y0 = 1 << 30, y1 = -1;
        for (const auto& [px, py] : with)
            if (without.count({px, py}) == 0) {
                ++text;
                x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
            }
        EXPECT_GT(text, 30u);
        EXPECT_GE(x0, x - r);
        EXPECT_LE(x1, x + r);
        EXPECT_GE(y0, y - r);
        EXPECT_LE(y1, y + r);
    }

    platform::TBitmap image;

private:
    // Flushes the source before reading the image, so each of the two drawings is complete and
    // starts from white.
    std::set<std::pair<int, int>> InkOf(const std::function<void()>& draw) {
        image.FillRect({0, 0, 400, 300}, platform::clWhite);
        draw();
        this->src.FlushCash();
        return InkedPixels(image);
    }
};

// A point list with the display core's defaults, whose point numbers the work drawing writes.
class TPointListSourceForFonts : public TGDSourceS {
public:
    // The defaults set here include the text parameters txxcb that the test draws with.
    TPointListSourceForFonts() : TGDSourceS("Sez") { InitDefSezPar(1, 0); }
    using TGDSourceS::txxcb;
};

using ShippedDgnSourceTest = ShippedSourceTest<TDgnSourceForFonts>;
using ShippedVectorSourceTest = ShippedSourceTest<TVectorSourceForFonts>;
using ShippedPointListTest = ShippedSourceTest<TPointListSourceForFonts>;

TEST_F(ShippedDgnSourceTest, ADgnTextOfAnUnknownFontIsWrittenInFontZero) {
    // Font 3 (not in the library), sizes 3 by 3, no rotation, at (100, 100).
    src.Element.U8(36, 3).I32(38, 3).I32(42, 3).I32(46, 0).Point(50, 15, 10);
    src.PltPopis = true;
    TDgnElement el;
    ASSERT_TRUE(src.GetGdsElement(1, el));
    const auto [without, with] = InkWithoutAndWith([&] { src.DrawDgnElement(el, 0); });
    EXPECT_TRUE(without.empty());
    // The origin (15, 10) is pixel (150, 100) at 10 pixels a unit. The text rises from there, so
    // the window is centred higher, at row 80.
    ExpectTextNear(without, with, 150, 80, 80);
}

TEST_F(ShippedDgnSourceTest, ALabelledRectangleWritesItsLabelInFontOne) {
    const std::string label = "Parcela";
    // The record has a variable length: the label's bytes follow the fixed part directly, without
    // a terminating zero. The pointer e looks into this buffer, so b must not be resized
    // afterwards.
    std::vector<uint8_t> b(TEntita::TXRTxtOfs + label.size());
    auto* e = reinterpret_cast<TEntita*>(b.data());
    e->eh.EntTyp = et_TextRect;
    // The record carries its own size in bytes, label included; NVert is the label's length plus
    // 2, here 9 for seven letters.
    e->eh.EntSize = int32_t(b.size());
    e->eh.NVert = uint16_t(label.size() + 2);
    e->SetTR(MakeTransfRS(20, 15, 6, 2, 0));
    std::memcpy(b.data() + TEntita::TXRTxtOfs, label.data(), label.size());
    TDispHdr dh;
    dh.BruS = 1;
    // At 10 pixels a unit, factor 30 would give letters about 300 pixels high, the height of the
    // whole image; a tenth of it gives 30.
    view.TextPixelKoef /= 10; // the label's fixed size factor 30 as 3
    const auto [without, with] = InkWithoutAndWith([&] { src.DrawRectTR(e, dh, 0); });
    // The rectangle needs no font, so it appears in both drawings and only the label counts as new
    // ink.
    EXPECT_FALSE(without.empty()) << "the rectangle";
    ExpectTextNear(without, with, 200, 150, 90);
}

TEST_F(ShippedDgnSourceTest, DirectionMarksOfLinesAreDrawn) {
    // Replaces the default text element by a line from pixel (100, 150) to (300, 150).
    src.Element = TDgnBytes(3, 1, 16).Point(36, 10, 15).Point(44, 30, 15);
    src.NasStyl = NasStylSmer;
    TDgnElement el;
    ASSERT_TRUE(src.GetGdsElement(1, el));
    const auto [without, with] = InkWithoutAndWith([&] { src.DrawDgnElement(el, 0); });
    EXPECT_FALSE(without.empty()) << "the line";
    // The window covers columns 160 to 240, so the mark has to sit around the middle of the line
    // and not at its ends.
    ExpectTextNear(without, with, 200, 150, 40);
}

TEST_F(ShippedVectorSourceTest, AFramedTextIsWrittenAndFramed) {
    TGdsTxParam tx;
    tx.fn = 1;
    tx.mx = tx.my = 3;
    tx.TypRam = 0x12; // a frame and an underline
    tx.dhdr.BruS = 1;
    const auto [without, with] =
        InkWithoutAndWith([&] { src.DrawTextQYD(tx, {10, 15}, "Kůň", 0, 0, 0); });
    // Frame and underline belong to the text: without a library they are not drawn either.
    EXPECT_TRUE(without.empty());
    // The anchor (10, 15) is pixel (100, 150), and size 3 makes a FontVel 30 pixels high.
    ExpectTextNear(without, with, 108, 122, 55);
}

TEST_F(ShippedPointListTest, APointNumberIsWrittenInFont201) {
    // Pins the default font number; with another font the ink below would say nothing about 201.
    ASSERT_EQ(src.txxcb.fn, 201);
    const auto [without, with] = InkWithoutAndWith([&] {
        src.DrawTextQYD(src.txxcb, {10, 15}, "1234", 0, 0, 0);
    });
    EXPECT_TRUE(without.empty());
    ExpectTextNear(without, with, 104, 136, 40);
}

} // namespace
} // namespace tarvo
