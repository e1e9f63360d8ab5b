// Cell-grid tables: sizes, data cells and the layout file.
#include "geomplan/DGridAtr.h"

#include "foundation/JxGrid.h" // EInvalidGridOperation
#include "foundation/SIGLIB_CodePage.h"
#include "geomplan/tests/GpFixture.h"
#include "platform/Stream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tarvo::test {
namespace {

// Checks the grid's sizes, defaults and cell texts, and the layout as bytes and as a file. Most of
// it turns on LayoutBytes: a table is written, read into another one and written again, and equal
// bytes stand for equal tables. The damaged layouts are made from a good one by changing a number
// at a computed offset or by cutting the end off. Fonts are registered in a palette context shared
// between tests, which is why TearDown resets it.
class GridTest : public GpTest {
protected:
    void TearDown() override {
        PaletteCtx().Reset();
        GpTest::TearDown();
    }
};

// Copies the bytes because an offset in the string need not be aligned for an int32_t. There is no
// bounds check: the caller must keep at + 4 within the string.
int32_t Int32At(const std::string& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Overwrites four bytes in place, so the length stays and later offsets remain valid.
void PutInt32(std::string& b, size_t at, int32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}

// Three rows (one heading), four columns; a merged heading cell, two data cells in another font.
void BuildLayout(TBunkyGridu& g) {
    g.SetColRowCount(4, 3);
    g.SetSirkaBunky(1, {0, 20, 1234});
    g.SetVyskaBunky(2, {5, 30, 470});
    TAtrBunky merged = g.MemCell().Cell(0, 0);
    merged.nCols = 2;
    merged.Bottom = TBunkyGridu::SetCaraBunky(3, 40, 2, true);
    g.MemCell().SetCell(0, 0, merged);
    TDataBunkyAtr f;
    f.Typ = 0;
    f.Alig = 5;
    f.ColTx = 7;
    f.dva = 1;
    f.Dsc.iFont = static_cast<uint8_t>(FontNameIndex("Times New Roman"));
    f.Dsc.Height = 250;
    auto a = std::make_unique<TDataBunky>(&g, f);
    // A data cell holds its text in the ANSI code page, while GetStr gives UTF-8 back, so literals
    // are converted on the way in.
    a->Text = Utf8ToAnsi("Výměra\\m2");
    g.MemCell().SetData(0, 0, std::move(a));
    // The same attributes serve the second cell, but kind 2 has no text of its own, so this one is
    // stored with an empty text.
    f.Typ = 2;
    g.MemCell().SetData(3, 2, std::make_unique<TDataBunky>(&g, f));
}

TEST_F(GridTest, ALayoutWithoutDataCellsHasAnEmptyFontBlockAndReadsBackUnchanged) {
    TBunkyGridu g;
    g.SetColRowCount(3, 2);
    const std::string b = g.LayoutBytes();
    // The layout is a 24-byte header, 4 bytes for each row and column size, then 24 bytes a cell:
    // 24 + 20 + 144 = 188. After it come the font block's length, the block and the number of data
    // cells, 198 bytes in all.
    const size_t fontAt = 24 + 4 * (2 + 3) + 24 * 6;
    ASSERT_EQ(b.size(), fontAt + 4 + 2 + 4);
    EXPECT_EQ(Int32At(b, 0), 0x0400BC1A);
    // The length field leaves out the magic number and itself, hence 8 less than the whole: 190
    // here.
    EXPECT_EQ(Int32At(b, 4), static_cast<int32_t>(b.size() - 8));
    EXPECT_EQ(Int32At(b, 8), 2);
    EXPECT_EQ(Int32At(b, 12), 3);
    EXPECT_EQ(Int32At(b, fontAt), 2);
    EXPECT_EQ(b.substr(fontAt + 4, 2), std::string(2, '\0'));
    EXPECT_EQ(Int32At(b, fontAt + 6), 0);

    TBunkyGridu r;
    r.LoadFromBytes(b);
    EXPECT_EQ(r.LayoutBytes(), b);
}

TEST_F(GridTest, ALayoutWithMergedAndDataCellsReadsBackEqual) {
    TBunkyGridu g;
    BuildLayout(g);
    const std::string b = g.LayoutBytes();
    PaletteCtx().Reset(); // the reader registers the font again
    TBunkyGridu r;
    r.LoadFromBytes(b);
    // Equal bytes cover everything the layout stores; the checks below make sure the values also
    // arrive where callers read them.
    EXPECT_EQ(r.LayoutBytes(), b);
    EXPECT_EQ(r.ColCount(), 4);
    EXPECT_EQ(r.RowCount(), 3);
    EXPECT_EQ(r.GetSirkaBunky(1), (TSirkaBunkyRec{0, 20, 1234}));
    EXPECT_EQ(r.MemCell().Cell(0, 0).nCols, 2);
    const TDataBunky* d = r.MemCell().Data(r.MemCell().Cell(0, 0));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetStr(0, 0), "Výměra\\m2");
    EXPECT_EQ(d->FontName(), "Times New Roman");
    EXPECT_EQ(d->F.Alig, 5);
    EXPECT_EQ(r.MemCell().Data(r.MemCell().Cell(1, 0)), nullptr);
    EXPECT_NE(r.MemCell().Data(r.MemCell().Cell(3, 2)), nullptr);
}

TEST_F(GridTest, TheHeightFactorScalesInnerHeightsRoundingHalfToEven) {
    TBunkyGridu g;
    g.SetColRowCount(1, 3);
    g.SetVyskaBunky(0, {15, 15, 450}); // 454.5 -> 454
    g.SetVyskaBunky(1, {0, 15, 470});  // 474.7 -> 475
    g.SetVyskaBunky(2, {0, 25, 550});  // 555.5 -> 556
    // The factor acts on the inner height alone; the two line widths come back as they were set.
    g.SetVyskaBunkyKoef(1.01);
    EXPECT_EQ(g.GetVyskaBunky(0), (TVyskaBunkyRec{15, 15, 454}));
    EXPECT_EQ(g.GetVyskaBunky(1), (TVyskaBunkyRec{0, 15, 475}));
    EXPECT_EQ(g.GetVyskaBunky(2), (TVyskaBunkyRec{0, 25, 556}));
    // This is 500 × 1.01: a row beyond the table gets the full 500 as its inner height, while a
    // new row inside has its lines taken out of it, as 485 + 15.
    EXPECT_EQ(g.GetVyskaBunky(3), (TVyskaBunkyRec{0, 15, 505})); // beyond: the default, scaled
}

TEST_F(GridTest, NewSizesAndCellsComeFromTheDefaults) {
    TBunkyGridu g;
    g.SetColRowCount(2, 2);
    // Row 0 gives up room for its top line as well, 15 + 15 + 470, so that each row still takes
    // 500, that is 5 mm.
    EXPECT_EQ(g.GetVyskaBunky(0), (TVyskaBunkyRec{15, 15, 470}));
    EXPECT_EQ(g.GetVyskaBunky(1), (TVyskaBunkyRec{0, 15, 485}));
    EXPECT_EQ(g.GetSirkaBunky(1), (TSirkaBunkyRec{0, 15, 1485}));
    const TAtrBunky a = g.MemCell().Cell(1, 1);
    EXPECT_EQ(a.Left, (TCaraBunky{0, 0, 0, 0}));
    EXPECT_EQ(a.Bottom, (TCaraBunky{15, 0, 0, 1}));
    // Two columns of 15 + 1485 hundredths of a millimetre; the width is given in millimetres.
    EXPECT_DOUBLE_EQ(g.GetWidth(), 30.0);
    try {
        // Index 2 is the first one past two rows. Setting it throws, although reading a size past
        // the end gives the default.
        g.SetVyskaBunky(2, {});
        ADD_FAILURE();
    } catch (const EInvalidGridOperation& e) {
        EXPECT_STREQ(e.what(), "Grid index out of range");
    }
}

TEST_F(GridTest, DataCellTextsByKind) {
    TBunkyGridu g;
    TDataBunkyAtr f;
    // The cell stands outside the table but reads the callback through its pointer to the grid, so
    // the grid is declared first and outlives it.
    TDataBunky d(&g, f);
    d.Text = Utf8ToAnsi("Parcela");
    struct {
        uint8_t Typ;
        bool Callback;
        const char* Shown;
    } const cases[] = {
        {0, false, "Parcela"},     {1, false, "Parcela, C=3,R=5"},
        {1, true, "Parcela[3/5]"}, {2, false, "C=3,R=5"},
        {2, true, "[3/5]"},        {3, false, "??? typ"},
    };
    for (const auto& c : cases) {
        d.F.Typ = c.Typ;
        // Cleared in each round so that a callback from the case before does not answer for this
        // one.
        g.FGetCellStr = nullptr;
        if (c.Callback)
            g.FGetCellStr = [](int32_t col, int32_t row) {
                return "[" + std::to_string(col) + "/" + std::to_string(row) + "]";
            };
        EXPECT_EQ(d.GetStr(3, 5), c.Shown) << int(c.Typ);
    }
    // A font index with no registered name behind it falls back to Arial.
    d.F.Dsc.iFont = 200;
    EXPECT_EQ(d.FontName(), "Arial");
}

TEST_F(GridTest, DamagedLayoutsAreRefusedWithTheTableAsItWas) {
    TBunkyGridu g;
    BuildLayout(g);
    const std::string good = g.LayoutBytes();
    const size_t cellsAt = 24 + 4 * (3 + 4);
    const size_t fontAt = cellsAt + 24 * 12;
    // The font block has a variable length, so the place of the data cell count is read from the
    // good layout.
    const size_t nAt = fontAt + 4 + Int32At(good, fontAt);
    // Past the count, the first data cell has its column, its row and 12 bytes of attributes
    // before the length of its text.
    const size_t textLenAt = nAt + 4 + 4 + 4 + 12;
    auto with = [&](size_t at, int32_t v) {
        std::string b = good;
        PutInt32(b, at, v);
        return b;
    };
    // The huge counts are chosen so that sizes can overflow: 0x40000000 columns of 4 bytes are
    // 2^32, which is zero in 32 bits. The column 4 is the first one past the four there are.
    std::vector<std::pair<const char*, std::string>> bad = {
        {"magic", with(0, 0x0400BC1B)},
        {"rows negative", with(8, -1)},
        {"rows huge", with(8, 0x7FFFFFFF)},
        {"columns huge", with(12, 0x40000000)},
        {"font block beyond", with(fontAt, 0x7FFFFFF0)},
        {"font block negative", with(fontAt, -2)},
        {"data cells huge", with(nAt, 0x10000000)},
        {"data cells negative", with(nAt, -1)},
        {"text beyond", with(textLenAt, 1 << 30)},
        {"text negative", with(textLenAt, -5)},
        {"column outside", with(nAt + 4, 4)},
        {"row outside", with(nAt + 8, -1)},
    };
    // Steps of 7 bytes put cuts into the header, the sizes, the cells and the data, and include
    // the empty input; the loss of just the last byte is added separately.
    for (size_t n = 0; n < good.size(); n += 7)
        bad.emplace_back("truncated", good.substr(0, n));
    bad.emplace_back("truncated", good.substr(0, good.size() - 1));

    TBunkyGridu t;
    // The target has another shape than the layouts, so a load that changed it before refusing
    // would show in its bytes.
    t.SetColRowCount(2, 5);
    const std::string before = t.LayoutBytes();
    for (const auto& [what, bytes] : bad) {
        try {
            t.LoadFromBytes(bytes);
            ADD_FAILURE() << what << " " << bytes.size();
        } catch (const EInvalidGridOperation& e) {
            EXPECT_STREQ(e.what(), "Invalid image") << what;
        }
        EXPECT_EQ(t.LayoutBytes(), before) << what;
    }
}

TEST_F(GridTest, TheLayoutFileTakesTheBgrExtensionAndARefusedFileStaysAsItWas) {
    TBunkyGridu g;
    BuildLayout(g);
    const std::string f = Root.Path + "/tabulka.bgr";
    g.SaveToFile(f);
    EXPECT_EQ(TTestDir::Read(f), g.LayoutBytes());
    TBunkyGridu r;
    // No such .txt exists; loading works because the extension is replaced by .bgr.
    r.LoadFromFile(Root.Path + "/tabulka.txt");
    EXPECT_EQ(r.LayoutBytes(), g.LayoutBytes());

    // 100 bytes end inside the cell records, which start at 52.
    const std::string damaged = g.LayoutBytes().substr(0, 100);
    const std::string d = Root.Write("vadna.bgr", damaged);
    EXPECT_THROW(r.LoadFromFile(d), EInvalidGridOperation);
    EXPECT_EQ(TTestDir::Read(d), damaged);
    // A file that cannot be opened gives the stream's own error, not the grid's.
    EXPECT_THROW(r.LoadFromFile("nikde-neni.bgr"), platform::EFOpenError);
}

} // namespace
} // namespace tarvo::test
