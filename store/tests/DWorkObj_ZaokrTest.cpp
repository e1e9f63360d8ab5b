// The copy of a drawing in another rounding unit: positions, heights and second positions of each kind
// taken into the new unit, the header's unit and origin, the limits, and what has no rule left out.
#include "store/DWorkObj.h"

#include "foundation/DStream.h" // WriteFileByStream
#include "foundation/SIGLIB_Transf.h"
#include "store/tests/ReposFixture.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

class ZaokrTest : public ReposTest {
protected:
    // The sample drawing in centimetres: a line whose second vertex has a second position, a text, a
    // symbol with second position and an areal.
    std::string Sample() const {
        TBuf v1 = Vertex49(12345, 6789, 0), v2 = Vertex49(-1000, 20070, 1);
        PutI32(v1, 12, 260);
        PutI32(v2, 12, -2147483647); // no height
        PutI32(v2, 35, 5049);
        PutI32(v2, 39, 151);
        PutI32(v2, 43, 1049);
        TBuf body(6, 0);
        PutU8(body, 0, 49);
        PutU16(body, 2, 2);
        Append(body, v1);
        Append(body, v2);
        const int32_t lim[4] = {-1000, 6789, 12345, 20070};
        TBuf line = Head(115, 10, 1, 1, lim, int32_t(body.size()), 0x0102, 0, 3);
        Append(line, body);
        TBuf symbol = SymbolRecord113();
        PutI32(symbol, ElemHeadLen + 26, 449); // height
        TBuf areal = Head(114, 10, 1, 4, lim, 54, 0x0102, 0);
        Append(areal, TBuf(54, 0));
        return Write("plan.QYD2", DrawingOf({CatalogueRecord(), line, TextRecordABC(), symbol, areal}));
    }
};

TEST_F(ZaokrTest, TheCopyTakesEveryKindIntoTheNewUnit) {
    auto r = TLyxRepos::Create(Sample(), omRead);
    ASSERT_EQ(r->RoundType(), rt_cm);
    const TDPoint origin = r->Hdr0.hdrM.RedXY;
    const bool orient = r->Hdr0.hdrM.VFlagV & VFlagOrient;
    const TDataTransfObj metres(origin, rt_m, orient);
    std::vector<std::pair<int, int>> skipped;
    int32_t written = 0;
    const std::string copy = Path("plan_Z.QYD2");
    WriteFileByStream(copy, [&](platform::TStream& s) {
        r->CopyJineZaokr(
            s, metres, rt_m, origin, [&](uint8_t t, int32_t n) { skipped.emplace_back(t, n); }, written);
    });
    EXPECT_EQ(written, 5) << "header, catalogue, line, text, symbol";
    EXPECT_EQ(skipped, (std::vector<std::pair<int, int>>{{114, 6}}));

    auto c = TLyxRepos::Create(copy, omRead);
    EXPECT_EQ(c->RoundType(), rt_m);
    EXPECT_EQ(c->Hdr0.hdrM.RedXY.X, origin.X);
    ASSERT_EQ(c->AdrF->NumRec(), 5);
    // Whole metres, halves to even; an undefined height stays undefined.
    TLyxVert_2 a, b;
    TElemObj& line = Load(*c, 3);
    ASSERT_EQ(line.nVertex(), 2);
    line.GetVertN(a, 0);
    line.GetVertN(b, 1);
    EXPECT_EQ(+a.PL.XYL.X, 123);
    EXPECT_EQ(+a.PL.XYL.Y, 68);
    EXPECT_EQ(+a.PL.Z, 3);
    EXPECT_EQ(+b.PL.XYL.X, -10);
    EXPECT_EQ(+b.PL.XYL.Y, 201);
    EXPECT_EQ(+b.PL.Z, UndefCoordL);
    EXPECT_EQ(+b.XYLpol.X, 50);
    EXPECT_EQ(+b.XYLpol.Y, 2);
    EXPECT_EQ(+b.Zpol, 10);
    const TBuf head(line.PelSpan().begin(), line.PelSpan().begin() + ElemHeadLen);
    EXPECT_EQ(I32At(head, 8), -10) << "the limits follow";
    EXPECT_EQ(I32At(head, 20), 201);
    EXPECT_EQ(Load(*c, 4).XYL().X, 1000) << "the text";
    TElemObj& symbol = Load(*c, 5);
    EXPECT_EQ(symbol.XYL().Y, 2000);
    EXPECT_EQ(symbol.SymbZ(), 4);
    const TBuf pel(symbol.PelSpan().begin(), symbol.PelSpan().end());
    EXPECT_EQ(I32At(pel, ElemHeadLen + offsetof(TAbstSymbRec_N, XYLpol)), UndefCoordL)
        << "no second position";

    // Back to centimetres the metres stay whole.
    const TDataTransfObj cm(origin, rt_cm, orient);
    int32_t again = 0;
    const std::string back = Path("plan_Z_Z.QYD2");
    WriteFileByStream(back, [&](platform::TStream& s) { c->CopyJineZaokr(s, cm, rt_cm, origin, {}, again); });
    auto d = TLyxRepos::Create(back, omRead);
    Load(*d, 3).GetVertN(a, 0);
    EXPECT_EQ(+a.PL.XYL.X, 12300);
    EXPECT_EQ(+a.PL.Z, 300);
}

// A line whose first vertex is coded as a circle has its further vertices converted too.
TEST_F(ZaokrTest, EveryVertexAfterACircleCodedFirstOne) {
    TBuf body(6, 0);
    PutU8(body, 0, 49);
    PutU16(body, 2, 2);
    Append(body, Vertex49(12345, 6789, 4));
    Append(body, Vertex49(20050, 30070, 1));
    const int32_t lim[4] = {12345, 6789, 20050, 30070};
    TBuf line = Head(115, 10, 1, 1, lim, int32_t(body.size()), 0x0102, 0, 3);
    Append(line, body);
    auto r = TLyxRepos::Create(Write("kruh.QYD2", DrawingOf({CatalogueRecord(), line})), omRead);
    const TDataTransfObj metres(r->Hdr0.hdrM.RedXY, rt_m, r->Hdr0.hdrM.VFlagV & VFlagOrient);
    int32_t written = 0;
    const std::string copy = Path("kruh_Z.QYD2");
    WriteFileByStream(copy, [&](platform::TStream& s) {
        r->CopyJineZaokr(s, metres, rt_m, r->Hdr0.hdrM.RedXY, {}, written);
    });
    auto c = TLyxRepos::Create(copy, omRead);
    TLyxVert_2 v;
    Load(*c, 3).GetVertN(v, 1);
    EXPECT_EQ(+v.PL.XYL.X, 200);
    EXPECT_EQ(+v.PL.XYL.Y, 301);
}

// Records the copy cannot convert whole are left out and told, never written as they were.
TEST_F(ZaokrTest, ARecordNotWholeIsLeftOut) {
    TBuf body(6, 0);
    PutU8(body, 0, 49);
    PutU16(body, 2, 3); // three vertices, two present
    Append(body, Vertex49(100, 100, 0));
    Append(body, Vertex49(200, 100, 1));
    const int32_t lim[4] = {100, 100, 200, 100};
    TBuf line = Head(115, 10, 1, 1, lim, int32_t(body.size()), 0x0102, 0, 3);
    Append(line, body);
    TBuf text = Head(17, 20, 0, 2, lim, 4, 0x0102, 0); // a body too short for its position
    Append(text, TBuf(4, 0));
    TBuf dim = Head(33, 20, 0, 3, lim, 16, 0x0102, 0); // no dimension header
    Append(dim, TBuf(16, 0));
    auto r = TLyxRepos::Create(Write("kusy.QYD2", DrawingOf({CatalogueRecord(), line, text, dim})), omRead);
    const TDataTransfObj metres(r->Hdr0.hdrM.RedXY, rt_m, r->Hdr0.hdrM.VFlagV & VFlagOrient);
    std::vector<int> skipped;
    int32_t written = 0;
    TEMemoryStream m("", fmCreate);
    r->CopyJineZaokr(
        m, metres, rt_m, r->Hdr0.hdrM.RedXY, [&](uint8_t t, int32_t) { skipped.push_back(t); }, written);
    EXPECT_EQ(skipped, (std::vector<int>{115, 17, 33}));
    EXPECT_EQ(written, 2) << "header and catalogue";
}

} // namespace
} // namespace tarvo::test
