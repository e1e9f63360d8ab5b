/*
 * Checks the reading of the font width table and of the cell library index against files built
 * byte by byte in a temporary folder. The helpers lay out good input as well as input whose counts
 * or lengths claim more than the file holds. The tests then look at the fields and lookups of the
 * loaded object. One test needs a design file from outside and skips itself when there is none.
 */
#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/model/DgnObjN_Fonts.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "foundation/DStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tarvo {
namespace {

using test::CellHeader;
using test::Library;
using test::OutsideDgn;
using test::TDgnBytes;
using test::TTempFolder;

// nf is written as given, apart from the number of records, so a caller can claim more fonts than
// follow. The header's font numbers are filled only as far as fid has room.
std::vector<uint8_t> FontReg(uint16_t nf, const std::vector<TDgnFontPop>& recs) {
    TDgnFontReg h;
    h.nf = nf;
    for (size_t i = 0; i < recs.size() && i < h.fid.size(); ++i)
        h.fid[i] = recs[i].fn;
    std::vector<uint8_t> b(sizeof h + recs.size() * sizeof(TDgnFontPop));
    std::memcpy(b.data(), &h, sizeof h);
    std::memcpy(b.data() + sizeof h, recs.data(), recs.size() * sizeof(TDgnFontPop));
    return b;
}

TEST(DgnFonty, Widths) {
    TTempFolder t;
    TDgnFontPop f;
    f.fn = 3;
    f.koef = 1;
    f.znsz['A' - 32] = 6000;
    f.znsz['B' - 32] = 7000;
    TDgnFonty fonts(t.Write("DGN_FONT.REG", FontReg(1, {f})));
    double k = 0;
    // Table widths count in ten-thousandths of the height: (6000 + 7000) * 2 / 10000 = 2.6. The
    // space in the next call adds two thirds of 7000 in the same way, 0.9333.
    EXPECT_NEAR(fonts.TxWidth(3, "AB", 2, k), 2.6, 1e-12);
    EXPECT_EQ(k, 1);
    EXPECT_NEAR(fonts.TxWidth(3, "AB ", 2, k), 2.6 + 2 * 7000.0 * 2 / 3 / 10000, 1e-12);
    EXPECT_NEAR(fonts.TxWidth(3, "AB ", 2, k), 2.6 + 0.9333, 1e-4);
    EXPECT_EQ(fonts.GetFontNum(1), 3);
    EXPECT_EQ(fonts.GetFontNum(2), 0);
    std::vector<std::string> l;
    fonts.ListFont(l);
    EXPECT_EQ(l, std::vector<std::string>{"3"});
    // Without the table the width is the height per character.
    TDgnFonty none(t.Dir + "/missing.reg");
    EXPECT_EQ(none.TxWidth(1, "ABCDE", 2, k), 10);
    EXPECT_EQ(k, 1);
    // Both paths exist but cannot be read like a file, so a failed read must end in the same width
    // as a missing table.
    for (const std::string& unread : {t.Dir, std::string("/proc/self/mem")})
        EXPECT_EQ(TDgnFonty(unread).TxWidth(1, "ABCDE", 2, k), 10) << unread;
    // More fonts claimed than the file holds: the whole records only.
    TDgnFonty cut(t.Write("cut.reg", FontReg(30, {f, f})));
    EXPECT_EQ(cut.freg.nf, 2);
}

TEST(DgnCells, LibraryIndex) {
    TTempFolder t;
    TDgnBytes line(3, 0x81, 16);
    line.Range(0, 0, 9, 9);
    const std::string f =
        t.Write("lib.cel", Library({CellHeader("PT1", 1, 52), line, CellHeader("ABC", 2, 0)}, true));
    TDgnCells c(f);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.ier, 0);
    EXPECT_EQ(c.cdim, 2);
    EXPECT_EQ(c.adrfst, 56 + 70);
    EXPECT_EQ(c.Lim_Dgn[3], 9);
    EXPECT_TRUE(c.FindCell("pt1"));
    EXPECT_FALSE(c.FindCell("PT2"));
    TDgnCelElem a;
    ASSERT_TRUE(c.GetCelName("abc", a));
    EXPECT_EQ(a.celi, 0) << "name order";
    ASSERT_TRUE(c.GetCelName("PT1", a));
    EXPECT_EQ(a.cellen, 52);
    TDgnElement e;
    // ElemCelLib hands out one component and takes its length off a.cellen, 52 - 52 = 0, so the
    // second call below finds nothing left.
    ASSERT_TRUE(c.ElemCelLib(a, e));
    EXPECT_EQ(e.ElTyp, 3);
    EXPECT_EQ(a.DelEl, 52);
    EXPECT_EQ(a.cellen, 0);
    EXPECT_FALSE(c.ElemCelLib(a, e));
    // Count() is one past the last cell, and the refused call marks the record with -1 rather than
    // leaving the old index in it.
    EXPECT_FALSE(c.GetCel(c.Count(), a));
    EXPECT_EQ(a.celi, -1);
    std::vector<std::pair<std::string, int32_t>> l;
    c.ListCell(l);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1].first, "PT1     " + std::string(1 + 27 + 1, ' ') + "1");
    EXPECT_EQ(l[1].second, 1);
    // Without an end marker.
    TDgnCells open(t.Write("open.cel", Library({CellHeader("PT1", 1, 0)}, false)));
    EXPECT_EQ(open.ier, -254);
    EXPECT_EQ(open.Count(), 1);
    // Components claimed past the end of the file stop there; a component too long is refused.
    TDgnCells cut(t.Write("cut.cel", Library({CellHeader("PT1", 1, 5000)}, false)));
    ASSERT_TRUE(cut.GetCel(0, a));
    EXPECT_EQ(a.cellen, 0);
}

TEST(DgnCells, DesignFileRefused) {
    const std::string f = OutsideDgn("smalltest.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    try {
        TDgnCells c(f);
        FAIL() << "a design file taken as a library";
    } catch (const ECellException& e) {
        EXPECT_EQ(std::string(e.what()), f + "\r" + "Soubor není knihovna buněk CEL");
    }
    TDgnObj d(f, fmOpenRead | fmShareDenyNone, nullptr);
    // A refused library must leave the drawing without one, not with a half-loaded object.
    EXPECT_THROW(d.SetCelLib(f), ECellException);
    EXPECT_EQ(d.CelLib, nullptr);
}

} // namespace
} // namespace tarvo
