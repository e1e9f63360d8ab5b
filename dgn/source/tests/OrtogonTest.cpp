/*
 * Squares the corners of a drawn outline and checks the proposal, the rewritten element and the
 * undo, down to the element's bytes. NavrhniOrtogon puts its result in a working copy and a list
 * of vertices, OrtogonBarva recolours that copy, and RewriteElem writes it to the file. The
 * element as first read serves as the measure of what may change, and writing it back is the undo.
 */
#include "dgn/source/Ortogon.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Files.h"
#include "platform/testsupport/TestFiles.h" // RunTool

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// A copy of the program's seed (millimetre units) with a building outline whose corners are a few
// centimetres off square, a text and an arc; opened for writing.
class Ortogon : public ::testing::Test {
protected:
    // The outline is closed by repeating {0, 0}, so five vertices make four corners. Its sides
    // miss the axes by 10 to 30 units, which is 1 to 3 cm.
    Ortogon() {
        const std::string s = DgnSeed2D();
        File = Folder.Write("ort.dgn", std::vector<uint8_t>(s.begin(), s.end()));
        D = std::make_unique<TDgnObj>(File, platform::fmOpenReadWrite | platform::fmShareExclusive, nullptr);
        const std::vector<TLPoint> v = {{0, 0}, {10000, 30}, {10020, 8000}, {-10, 7990}, {0, 0}};
        D->LineStr2dAtr(0, 5, 0, 0, TDgnObj::WriteSymbology(7, 3, 1), 5, v.data(), true);
        D->OutText(0, 5, 0, 0, 0, 0, 0, 0, false, 1000, 1000, 0, {0, 0}, "ABC", false);
        D->Arc2dAtr(0, 5, 0, 0, 0, 0, 90, 5000, 5000, 0, {0, 0});
    }
    // Element N as the file holds it.
    TDgnElement Prvek(int32_t N) {
        TDgnElement e;
        EXPECT_TRUE(D->GetElement(N, e));
        return e;
    }
    static std::vector<uint8_t> Bajty(const TDgnElement& e) { return {e.E.begin(), e.E.begin() + e.ElLen}; }
    int32_t Tvar() {
        for (int32_t n = 1; n <= D->CountRec(); ++n)
            if (TDgnElement e = Prvek(n); e.ElTyp == 6)
                return n;
        return 0;
    }

    TTempDirGuard Temp;
    TTempFolder Folder;
    std::string File;
    std::unique_ptr<TDgnObj> D;
};

TEST_F(Ortogon, AShapeGetsOneLineAVertexAndTextsAndArcsNone) {
    const int32_t n = Tvar();
    ASSERT_GT(n, 0);
    TDgnElement w;
    TOrtogonNavrh N;
    ASSERT_TRUE(NavrhniOrtogon(*D, Prvek(n), 0.3, w, N));
    ASSERT_EQ(N.Radky.size(), 5u) << "the closing vertex is listed too";
    EXPECT_EQ(N.Radky[0].size(), 17u) << N.Radky[0];
    EXPECT_GT(N.MaxOch, 0);
    EXPECT_LT(N.MaxOch, 0.05);
    EXPECT_EQ(N.Vysledek().rfind("max.och.=0.0", 0), 0u) << N.Vysledek();
    // The proposal stands in the working copy's vertices, which square the corners.
    TDgnElement o = Prvek(n);
    for (size_t i = 0; i < 5; ++i) {
        // Vertices start at byte 38 with 8 bytes apiece, X then Y: vertex 2 has X at 54 and Y at
        // 58.
        const TDPoint p = D->DgnToWorld({static_cast<int32_t>(DgnLoadU32(&w.E[38 + 8 * i])),
                                         static_cast<int32_t>(DgnLoadU32(&w.E[42 + 8 * i]))});
        EXPECT_NEAR(p.X, N.ar[i].XY.X, 0.001);
        EXPECT_NEAR(p.Y, N.ar[i].XY.Y, 0.001);
    }
    const TDPoint a = N.ar[0].XY, b = N.ar[1].XY, c = N.ar[2].XY;
    // The dot product of two sides at a right angle is 0. As drawn, in metres, it is 10 * 0.02 +
    // 0.03 * 7.97 = 0.439, far over the tolerance.
    EXPECT_NEAR((b.X - a.X) * (c.X - b.X) + (b.Y - a.Y) * (c.Y - b.Y), 0, 0.01);
    // Bytes 4 to 27 of this head hold the range, so the working copy still has the old one; the
    // next test finds it renewed after RewriteElem.
    EXPECT_EQ(std::vector<uint8_t>(w.E.begin(), w.E.begin() + 38), std::vector<uint8_t>(o.E.begin(), o.E.begin() + 38))
        << "nothing but the vertices changes";

    for (int32_t i = 1; i <= D->CountRec(); ++i) {
        const TDgnElement e = Prvek(i);
        if (e.ElTyp == 17 || e.ElTyp == 16) {
            // N still holds the shape's proposal on the first of these calls, so the empty Radky
            // shows that a refused element clears it.
            EXPECT_FALSE(NavrhniOrtogon(*D, e, 0.3, w, N)) << int(e.ElTyp);
            EXPECT_TRUE(N.Radky.empty());
        }
    }
}

TEST_F(Ortogon, ApplyingMovesTheRangeWithTheVerticesAndUndoRestoresTheBytes) {
    const int32_t n = Tvar();
    const TDgnElement old = Prvek(n);
    TDgnElement w;
    TOrtogonNavrh N;
    ASSERT_TRUE(NavrhniOrtogon(*D, old, 0.3, w, N));
    OrtogonBarva(w, 12);
    ASSERT_TRUE(D->RewriteElem(w));
    const TDgnElement neu = Prvek(n);
    EXPECT_EQ(neu.E[35], 12) << "colour 12";
    // Byte 34 packs the style in its low three bits and the weight above them; byte 35 is the
    // colour alone.
    EXPECT_EQ(neu.E[34], old.E[34]) << "weight 3 and style stay";
    EXPECT_EQ(neu.ElLen, old.ElLen);
    // The range is that of the new vertices.
    int32_t x1 = INT32_MAX, y1 = INT32_MAX, x2 = INT32_MIN, y2 = INT32_MIN;
    for (size_t i = 0; i < 5; ++i) {
        const int32_t x = DgnStoredInt(DgnLoadU32(&neu.E[38 + 8 * i])), y = DgnStoredInt(DgnLoadU32(&neu.E[42 + 8 * i]));
        x1 = std::min(x1, x), x2 = std::max(x2, x), y1 = std::min(y1, y), y2 = std::max(y2, y);
    }
    // The low corner is at bytes 4 and 8, the high one at 16 and 20; Z, at 12 and 24, is left out
    // for a 2D drawing. The range is coded differently from the vertices, hence the other decoding
    // call.
    EXPECT_EQ(DgnSwapWordsOfs(DgnLoadU32(&neu.E[4])), x1);
    EXPECT_EQ(DgnSwapWordsOfs(DgnLoadU32(&neu.E[8])), y1);
    EXPECT_EQ(DgnSwapWordsOfs(DgnLoadU32(&neu.E[16])), x2);
    EXPECT_EQ(DgnSwapWordsOfs(DgnLoadU32(&neu.E[20])), y2);
    // A walk around the moved corner that reaches beyond the old range finds the element.
    const TDPoint c = N.ar[2].XY;
    TDgnLvl all;
    all.set();
    D->StartObjekty(MakeDRect(c.X - 0.01, c.Y - 0.01, c.X + 0.01, c.Y + 0.01), all);
    bool found = false;
    while (D->NextObjekt())
        found = found || D->Elem.El_Ind == n;
    EXPECT_TRUE(found);

    ASSERT_TRUE(D->RewriteElem(old));
    EXPECT_EQ(Bajty(Prvek(n)), Bajty(old)) << "undo";
}

// Outside check: a shape of a file an outside writer made changes only in its vertices and range, and
// the outside reader still reads every feature.
TEST_F(Ortogon, OracleAParcelOfAnOutsideFileKeepsEverythingButItsVertices) {
    TTempFolder t;
    const std::string par = MakeParDgn(t);
    if (par.empty())
        GTEST_SKIP() << "no outside writer or data";
    // Gives an empty text when the count line is missing, hence the check on the first answer: two
    // empty ones would compare equal.
    const auto count = [&] {
        const std::string s = RunTool("ogrinfo -ro -al -so '" + par + "' 2>/dev/null");
        const size_t at = s.find("Feature Count: ");
        return at == std::string::npos ? std::string() : s.substr(at, s.find('\n', at) - at);
    };
    const std::string before = count();
    ASSERT_FALSE(before.empty());
    TDgnElement old, w;
    TOrtogonNavrh N;
    {
        // The drawing is opened for exclusive use, so the block closes it before the outside
        // reader counts again.
        TDgnObj d(par, platform::fmOpenReadWrite | platform::fmShareExclusive, nullptr);
        int32_t n = 0;
        for (int32_t i = 1; i <= d.CountRec() && !n; ++i)
            if (d.GetElement(i, old) && old.ElTyp == 6 && NavrhniOrtogon(d, old, 0.3, w, N))
                n = i;
        ASSERT_GT(n, 0) << "a parcel to square";
        ASSERT_TRUE(d.RewriteElem(w));
        TDgnElement neu;
        ASSERT_TRUE(d.GetElement(n, neu));
        ASSERT_EQ(neu.ElLen, old.ElLen);
        const int32_t nv = DgnLoadU16(&old.E[36]);
        for (int32_t i = 0; i < old.ElLen; ++i) {
            // With 5 vertices the excepted bytes are 4 to 27 and 38 to 77. What lies behind the
            // vertices, such as attribute data, must stay as it was.
            const bool range = i >= 4 && i < 28, vertex = i >= 38 && i < 38 + 8 * nv;
            if (!range && !vertex) {
                EXPECT_EQ(neu.E[static_cast<size_t>(i)], old.E[static_cast<size_t>(i)]) << "byte " << i;
            }
        }
    }
    EXPECT_EQ(count(), before);
}

} // namespace
} // namespace tarvo::test
