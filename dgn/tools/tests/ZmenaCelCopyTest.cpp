/*
 * Runs the whole text-to-cell replacement on a real file: three texts are written into a copy of a
 * seed drawing, their rows are listed, one row gets a library cell, and ZmenaCel writes the result
 * to a second file. The elements of both files are then read back in file order and compared by
 * position, so the order in which the texts are written matters. The test is skipped when there is
 * no seed drawing.
 */
#include "dgn/tools/ZmenaCel.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/source/DgnCellGds.h" // DgnTextChars
#include "dgn/source/tests/CellLibraryFixture.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Files.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tarvo {
namespace {

using namespace tarvo::test;

struct TCopied {
    std::vector<uint8_t> Bytes;
    std::string Chars; // of a text
};

// The elements of a drawing that are texts or cell headers, in file order.
std::vector<TCopied> TextsAndCells(const std::string& file) {
    TDgnObj d(file, platform::fmOpenRead, nullptr);
    std::vector<TCopied> out;
    d.StartElemList();
    // Components are left out, so a placed cell counts once however many elements it holds and
    // stays at the index of the text it replaced.
    while (d.NextElemHdr())
        if ((d.Elem.ElTyp == 17 || d.Elem.ElTyp == 2) && !d.Elem.ElKom && d.GetElemTelo())
            out.push_back({{d.Elem.E.begin(), d.Elem.E.begin() + d.Elem.ElLen},
                           d.Elem.ElTyp == 17 ? DgnTextChars(d.Elem) : std::string()});
    return out;
}

// Reads the four-byte integer at byte o in the file's stored form; b must hold at least o + 4
// bytes, as nothing is checked here.
int32_t StoredAt(const std::vector<uint8_t>& b, size_t o) {
    return DgnStoredInt(DgnLoadU32(&b[o]));
}

TEST(ZmenaCel, AssignedTextsBecomeCellsAndTheOthersAreCopiedAsTheyAre) {
    TTempDirGuard temp;
    TTempFolder folder;
    const std::string seed = OutsideDgn("seed_2d.dgn");
    if (seed.empty())
        GTEST_SKIP() << "no outside seed";
    const std::string in = folder.Copy(seed, "in.dgn");
    {
        // The inner block destroys this writer, opened with exclusive sharing, before the same
        // file is opened again for reading.
        TDgnObj d(in, platform::fmOpenReadWrite | platform::fmShareExclusive, nullptr);
        const uint16_t sym = TDgnObj::WriteSymbology(3, 0, 0);
        // Centre-centre texts 10 wide and 2 high; one of them turned a quarter.
        d.OutText(0, 5, 0, 0, sym, 7, 1, 0, false, 10, 2, 0, {1000, 2000}, "A", false);
        d.OutText(0, 5, 0, 0, sym, 7, 1, 0, false, 10, 2, 90, {3000, 2000}, "a", false);
        d.OutText(0, 6, 0, 0, sym, 7, 1, 0, false, 10, 2, 0, {5000, 2000}, "B", false);
        ASSERT_FALSE(d.ErrWriteDgn);
    }
    TDgnObj dgn(in, platform::fmOpenRead, nullptr);
    TZmenaRows rows;
    ListTexts(dgn, rows);
    ASSERT_EQ(rows.Count(), 2) << "\"a\" and \"A\" share a row";
    TDgnCells lib(folder.Write("lib.cel", TestLibrary()));
    int32_t abc = 0;
    // Leaves the library index of ABC in abc; without such a cell the walk stops at the first
    // index GetCel refuses.
    while (lib.GetCel(abc, lib.ActCel) && lib.ActCel.CelInd.Name.Str() != "ABC")
        ++abc;
    // One assignment covers two texts, because "A" and "a" share this row; the row of "B" stays
    // unassigned.
    rows.Assign(rows.Find(" 5   3 0  0 A"), "ABC", abc);

    const std::string out = folder.Dir + "/out.dgn";
    ZmenaCel(dgn, out, rows, lib, 2);
    const std::vector<TCopied> before = TextsAndCells(in), after = TextsAndCells(out);
    // Three elements also mean that the seed adds no text or cell of its own, so index i is the
    // i-th text written above.
    ASSERT_EQ(before.size(), 3u);
    ASSERT_EQ(after.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        const std::vector<uint8_t>& c = after[i].Bytes;
        EXPECT_EQ(c[1] & 0x7F, 2) << "a cell in place of the text";
        EXPECT_EQ(c[0] & 0x3F, 0);
    }
    const std::vector<uint8_t>& c0 = after[0].Bytes;
    // Half of width 10 and half of height 2 added to the origin (1000, 2000) give the centre
    // (1005, 2001).
    EXPECT_EQ((std::array<int32_t, 6>{StoredAt(c0, 68), StoredAt(c0, 72), StoredAt(c0, 76), StoredAt(c0, 80), StoredAt(c0, 84),
                                      StoredAt(c0, 88)}),
              (std::array<int32_t, 6>{2 * 214748, 0, 0, 2 * 214748, 1005, 2001}))
        << "the cell at the text's centre, its matrix 214748 times the size";
    const std::vector<uint8_t>& c1 = after[1].Bytes;
    // The offset (5, 1) turned by 90 degrees is (-1, 5), which moves (3000, 2000) to (2999, 2005).
    EXPECT_EQ((std::array<int32_t, 4>{StoredAt(c1, 68), StoredAt(c1, 76), StoredAt(c1, 84), StoredAt(c1, 88)}),
              (std::array<int32_t, 4>{0, 2 * 214748, 2999, 2005}))
        << "turned a quarter about the text's origin";
    EXPECT_EQ(after[2].Chars, "B");
    EXPECT_EQ(after[2].Bytes, before[2].Bytes) << "an unassigned text copied byte for byte";

    // Every component of the placed cells on level 7.
    TDgnObj copy(out, platform::fmOpenRead, nullptr);
    int components = 0;
    copy.StartElemList();
    while (copy.NextElemHdr())
        if (copy.Elem.ElKom && copy.GetElemTelo()) {
            ++components;
            // 0x87 is the component bit 0x80 plus level 7 in the low six bits.
            EXPECT_EQ(copy.Elem.E[0], 0x87);
        }
    EXPECT_EQ(components, 4);

    ZmenaCel(dgn, in, rows, lib, 2);
    EXPECT_EQ(TextsAndCells(in).size(), 3u) << "the drawing's own name writes nothing";

    // The check with an independent reader runs only where ogrinfo is installed.
    if (std::system("command -v ogrinfo >/dev/null 2>&1") == 0) {
        const std::string listing = RunTool("ogrinfo -ro -al -q '" + out + "'");
        EXPECT_NE(listing.find("Text (String) = B"), std::string::npos) << listing;
        EXPECT_EQ(listing.find("Text (String) = A"), std::string::npos);
    }
}

} // namespace
} // namespace tarvo
