/*
 * Places cells from a library into a drawing and checks the elements that arrive. MakeLibrary lets
 * the model's own writers produce the components, cuts them out of a scratch drawing and wraps
 * them into a library of one cell. A test then calls PlaceCell2d or PlacePattComp2d on the target
 * D and fetches the result with Placed, which closes D first. Turning, scaling, level, colour and
 * range are compared with numbers worked out from the cell's small box.
 */
#include "dgn/model/DgnObjN.h"

#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "foundation/DStream.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvo {
namespace {

using test::TDgnBytes;
using test::TTempFolder;

// The stored number has to pass through DgnStoredInt after loading, since its raw bytes are not a
// plain integer of this platform.
int32_t IntAt(const TDgnElement& el, size_t at) {
    return DgnStoredInt(DgnLoadU32(&el.E[at]));
}

// Cell libraries made of elements written by the model's writers, and a design file to place them in.
class DgnPlaceTest : public ::testing::Test {
protected:
    void SetUp() override { D = Open("target.dgn"); }
    std::unique_ptr<TDgnObj> Open(const std::string& name) {
        const std::string s = DgnSeed2D();
        return std::make_unique<TDgnObj>(T.Write(name, std::vector<uint8_t>(s.begin(), s.end())),
                                         fmOpenReadWrite | fmShareExclusive, nullptr);
    }
    // One cell of the components written by comps, its range box and the properties' high byte.
    void MakeLibrary(const std::string& name, uint8_t props, const TLRect& box,
                     const std::function<void(TDgnObj&)>& comps) {
        std::unique_ptr<TDgnObj> s = Open("scratch.dgn");
        // The components must carry the component mark inside a library, so they are written as if
        // within a complex element.
        s->bcomplex = true;
        comps(*s);
        s->bcomplex = false;
        // The end address and the name are taken while the object lives. It is then destroyed, so
        // that the bytes on disk are complete and the file is free to read.
        const int64_t end = s->AdrEnd;
        const std::string f = s->FileName();
        s.reset();
        const std::vector<uint8_t> all = test::ReadBytes(f);
        TDgnBytes body(0, 0);
        // Only the bytes between the seed's 1536 bytes of header and the end of the elements are
        // components. The end marker behind them stays out.
        body.B.assign(all.begin() + 1536, all.begin() + end);
        TDgnBytes h = test::CellHeader(name, 0, static_cast<int32_t>(body.B.size()));
        h.Range(box.X1, box.Y1, box.X2, box.Y2).U8(39, props);
        Lib = std::make_unique<TDgnCells>(T.Write("lib.cel", test::Library({h, body}, true)));
        // The placing calls get only the library, not a name, so the cell to place is chosen here
        // in ActCel.
        ASSERT_TRUE(Lib->GetCelName(name, Lib->ActCel));
    }
    // The elements written into the target behind its header, read back.
    std::vector<TDgnElement> Placed() {
        const std::string f = D->FileName();
        // D is gone after this, so a test can call Placed only once and only when it has placed
        // everything. Element 1 is the seed's own and is passed over.
        D.reset();
        TDgnObj r(f, fmOpenRead | fmShareDenyNone, nullptr);
        std::vector<TDgnElement> els;
        for (int32_t n = 2; n <= r.CountRec(); ++n) {
            els.emplace_back();
            EXPECT_TRUE(r.GetElement(n, els.back()));
        }
        return els;
    }

    TTempFolder T;
    std::unique_ptr<TDgnObj> D;
    std::unique_ptr<TDgnCells> Lib;
};

void TwoLines(TDgnObj& s) {
    s.Line2dAtr(0, 1, 0, 0, TDgnObj::WriteSymbology(7, 0, 0), {0, 0}, {100, 0});
    s.Line2dAtr(0, 2, 0, 0, TDgnObj::WriteSymbology(6, 0, 0), {0, 0}, {0, 50});
}

TEST_F(DgnPlaceTest, APointCellTakesTheLevelAndColourAndTheTurnedScaledMatrix) {
    MakeLibrary("PT1", 18, {0, 0, 100, 50}, TwoLines);
    // A value that no success code would be mistaken for: the call has to leave ier alone when
    // nothing goes wrong.
    int32_t ier = 77;
    D->PlaceCell2d(*Lib, {10000, 20000}, 2, 2, 90, 0, 5, TDgnObj::WriteSymbology(3, 0, 0), 0, ier);
    EXPECT_EQ(ier, 77);
    const std::vector<TDgnElement> els = Placed();
    ASSERT_EQ(els.size(), 3u);
    const TDgnElement& h = els[0];
    // The matrix stores 1.0 as 2^31 / 10000. A quarter turn at scale 2 leaves only the sine terms,
    // 429496.7, cut to 429496.
    EXPECT_EQ(h.ElTyp, 2);
    EXPECT_EQ((std::array<int32_t, 4>{IntAt(h, 68), IntAt(h, 72), IntAt(h, 76), IntAt(h, 80)}),
              (std::array<int32_t, 4>{0, -429496, 429496, 0}));
    EXPECT_EQ(h.E[35], 3) << "a point cell's header takes the colour";
    // The turn takes (x, y) to (-2y, 2x), so the box 0..100 by 0..50 becomes -100..0 by 0..200 and
    // is then moved by (10000, 20000).
    EXPECT_EQ((std::array<int32_t, 4>{h.ElRect.X1, h.ElRect.Y1, h.ElRect.X2, h.ElRect.Y2}),
              (std::array<int32_t, 4>{9900, 20000, 10000, 20200}));
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(els[i].ElKom);
        // The lines were on levels 1 and 2 with colours 7 and 6; both now have the level and
        // colour given in the call.
        EXPECT_EQ(els[i].ElLev, 5);
        EXPECT_EQ(els[i].E[35], 3);
    }
    // (100, 0) turned a quarter and doubled.
    EXPECT_EQ((std::array<int32_t, 2>{IntAt(els[1], 44), IntAt(els[1], 48)}), (std::array<int32_t, 2>{10000, 20200}));
    EXPECT_EQ(els[1].ElRect.X1, 10000);
}

TEST_F(DgnPlaceTest, AGraphicCellKeepsItsColoursOnTheLevelGiven) {
    MakeLibrary("GR1", 0, {0, 0, 100, 50}, TwoLines);
    int32_t ier = 0;
    D->PlaceCell2d(*Lib, {0, 0}, 1, 1, 0, 4, 5, TDgnObj::WriteSymbology(3, 0, 0), 0, ier);
    const std::vector<TDgnElement> els = Placed();
    ASSERT_EQ(els.size(), 3u);
    // Colour 3 from the call is used nowhere: the header has 0 and the lines keep 7 and 6. Only
    // the level is replaced.
    EXPECT_EQ(els[0].E[35], 0);
    EXPECT_EQ((std::array<int32_t, 2>{els[1].ElLev, els[1].E[35]}), (std::array<int32_t, 2>{5, 7}));
    EXPECT_EQ((std::array<int32_t, 2>{els[2].ElLev, els[2].E[35]}), (std::array<int32_t, 2>{5, 6}));
    EXPECT_EQ(DgnLoadU16(&els[0].E[28]), 4) << "graphic group";
}

TEST_F(DgnPlaceTest, AComplexShapeInACellCoversItsTurnedComponents) {
    MakeLibrary("CX1", 0, {0, 0, 100, 100}, [](TDgnObj& s) {
        TDgnComplexHdr h{};
        const int32_t adr = s.Complex_Ini(h, 0, 1, 14, 0, 0, 0);
        const std::vector<TLPoint> a = {{0, 0}, {100, 0}}, b = {{0, 100}, {0, 0}};
        int32_t w = s.LineStr2dAtr(0, 1, 0, 0, 0, 2, a.data(), false);
        // The quarter arc runs from (100, 0) to (0, 100) and joins the two line strings into one
        // closed outline.
        w += s.Arc2dAtr(0, 1, 0, 0, 0, 0, 90, 100, 100, 0, {0, 0});
        w += s.LineStr2dAtr(0, 1, 0, 0, 0, 2, b.data(), false);
        s.Complex_End(h, adr, {0, 0, 100, 100}, 3, w);
    });
    int32_t ier = 0;
    D->PlaceCell2d(*Lib, {1000, 1000}, 3, 3, 90, 0, 5, 0, 0, ier);
    const std::vector<TDgnElement> els = Placed();
    ASSERT_EQ(els.size(), 5u);
    ASSERT_EQ(els[1].ElTyp, 14);
    TLRect all;
    // Starting from an empty rectangle matters, as one of zeros would pull the origin into the
    // union.
    InitLRectEmpty(all);
    for (size_t i = 2; i < 5; ++i) {
        LRectIncludeXY(els[i].ElRect.X1, els[i].ElRect.Y1, all);
        LRectIncludeXY(els[i].ElRect.X2, els[i].ElRect.Y2, all);
    }
    EXPECT_EQ((std::array<int32_t, 4>{els[1].ElRect.X1, els[1].ElRect.Y1, els[1].ElRect.X2, els[1].ElRect.Y2}),
              (std::array<int32_t, 4>{all.X1, all.Y1, all.X2, all.Y2}));
    // With scale 3 and a quarter turn, 0..100 becomes -300..0 in X and 0..300 in Y, then moves by
    // 1000. The arc must count with its quarter only, since its whole circle would reach 1300 in
    // X.
    EXPECT_EQ((std::array<int32_t, 4>{all.X1, all.Y1, all.X2, all.Y2}), (std::array<int32_t, 4>{700, 1000, 1000, 1300}));
}

TEST_F(DgnPlaceTest, APatternPlacesTheSameCellTwiceWithoutAHeader) {
    MakeLibrary("PA1", 0, {0, 0, 100, 50}, TwoLines);
    int32_t ier = 0;
    D->PlacePattComp2d(*Lib, {0, 0}, 1, 1, 0, 9, 7, TDgnObj::WriteSymbology(2, 0, 0), 0, ier);
    // Reading a cell counts down the remaining length in its record. The second placement shows
    // that the library's chosen cell is not used up by the first.
    D->PlacePattComp2d(*Lib, {1000, 0}, 1, 1, 0, 9, 7, TDgnObj::WriteSymbology(2, 0, 0), 0, ier);
    const std::vector<TDgnElement> els = Placed();
    ASSERT_EQ(els.size(), 4u);
    for (const TDgnElement& e : els) {
        EXPECT_EQ(e.ElTyp, 3);
        // Without a cell header the lines must lose their component mark, or they would belong to
        // nothing.
        EXPECT_FALSE(e.ElKom);
        EXPECT_EQ(e.ElLev, 7);
        EXPECT_EQ(e.E[32], 1) << "the pattern-component class";
        EXPECT_EQ(e.E[35], 2);
    }
    // Third element, the first line of the second placement, whose start lies at the new origin.
    EXPECT_EQ(IntAt(els[2], 36), 1000);
}

} // namespace
} // namespace tarvo
