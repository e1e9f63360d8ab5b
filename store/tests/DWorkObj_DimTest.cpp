/*
 * Builds dimension elements in memory and checks what their accessors, texts, edits and limits
 * give back. The helper Dim writes the header, appends the vertices and then clears ElStat, so a
 * mark found later comes from the test's own calls. Coordinates go in as metres and are stored as
 * whole centimetres through the fixture's TrObj, which is why 10 m reads back as 1000. To change a
 * header, a test takes a copy from DimHdr, edits it and hands it to SetDimHdr. The closing test
 * writes raw records into a drawing file instead and lets the repository recompute their limits.
 */
#include "store/DWorkObj.h"

#include "display/DGBroker_Blizke.h"
#include "display/DgElem.h"
#include "display/tests/DgElemFixtures.h"
#include "display/tests/FakeFontLib.h"
#include "foundation/DContexts.h"
#include "foundation/DSysUtil_Records.h"
#include "foundation/SIGLIB_Transf.h"
#include "store/tests/ReposFixture.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr double DimTestPi = std::numbers::pi;

class DimTest : public ::testing::Test {
protected:
    DimTest() {
        repos.TrObj = std::make_unique<TDataTransfObj>(TDPoint{0, 0}, rt_cm, false);
        repos.FTxMerKoef = 1;
    }
    // The font library is global, so one installed by a test would still be there for the next;
    // limits computed without fonts depend on it being taken out here.
    ~DimTest() override { SetGdsFontLib(nullptr); }

    // A dimension of a kind with its vertices appended, the first two fixed or all with fixAll.
    std::unique_ptr<TElemObj> Dim(uint8_t code, uint8_t ktyp, const std::vector<TDPoint>& pts, bool fixAll = true) {
        auto el = std::make_unique<TElemObj>(&repos, Full(code));
        // The header goes in before the first vertex because the values computed on appending
        // depend on the kind: for a 10 m segment ktyp 1 puts the text at 500, half way, while ktyp
        // 2 leaves the offset of vertex 1 at 0.
        TDimElemHdr h;
        h.ktyp = ktyp;
        h.OdchTyp = 3;
        h.Hmul = h.Wmul = 100;
        el->SetDimHdr(h);
        for (size_t k = 0; k < pts.size(); ++k)
            EXPECT_TRUE(el->AddDimVert(DimVert(pts[k].X, pts[k].Y, uint16_t(k + 1)), fixAll || k < 2));
        el->ElStat = 0;
        return el;
    }
    TTestRepos repos;
};

} // namespace

TEST_F(DimTest, ChainDeviationAndProtocol) {
    auto el = Dim(33, 1, {{0, 0}, {10, 0}});
    EXPECT_EQ(el->GetDimStan(1), 1000) << "the computed distance as the first measured value";
    EXPECT_EQ(el->GetDim_d_L(1), 500) << "the text at half the segment";
    // Entering a measured length sets bit 0x8000 and leaves the positions alone, so the length
    // from coordinates stays 10.00. The deviation is computed minus measured: 10.00 - 10.05 =
    // -0.05.
    el->SetDim_om_1(10.05);
    EXPECT_TRUE(el->DimHdr().kflag & 0x8000);
    EXPECT_NEAR(el->GetOmerXY(1), 10.00, 1e-9);
    EXPECT_NEAR(el->GetOmerna(1), 10.05, 1e-9);
    EXPECT_NEAR(el->GetDimOdch(1), -0.05, 1e-9);
    // The limit is 2·√2·0.14·(d + 12)/(d + 20) with d the larger of the two lengths, here 10.05,
    // which gives 0.291. The deviation of 0.05 stays below it.
    EXPECT_NEAR(el->GetDimMezO(1), 2 * std::sqrt(2.0) * 0.14 * 22.05 / 30.05, 1e-9) << "from the larger value";
    EXPECT_NEAR(el->GetDimMezO(1), 0.291, 5e-4);
    EXPECT_FALSE(el->TestDimMezO(1));
    EXPECT_EQ(el->OmerToStr(1), "693000120001 693000120002    10.00     10.05    -0.05   0.29  ");
    EXPECT_EQ(el->OmerToStr(0), "") << "vertex 0 of a chain has no line";
    EXPECT_EQ(el->GetOmerMaxKK(1), 3);
    EXPECT_EQ(el->GetDimKK(0), 3) << "type 33 reads 3";

    // Now the deviation is 0.40 while the limit has hardly moved, 0.396 · 22.40/30.40 = 0.292, so
    // the test reports an excess and the protocol line says so at its end.
    el->SetDim_om_1(10.40);
    EXPECT_TRUE(el->TestDimMezO(1));
    const std::string line = el->OmerToStr(1);
    EXPECT_TRUE(line.ends_with("Překročena !")) << line;

    // With kflagEx set the line stops after the computed length; the measured value, deviation and
    // limit are left out although they are still stored.
    TDimElemHdr h = el->DimHdr();
    h.kflagEx = 1;
    el->SetDimHdr(h);
    EXPECT_EQ(el->OmerToStr(1), "693000120001 693000120002    10.00") << "the short line";

    // Outside the vertices and on drawn dimensions nothing is measured.
    for (int32_t i : {-1, 2})
        EXPECT_EQ(el->GetOmerXY(i) + el->GetOmerna(i) + el->GetDimMezO(i), 0) << i;
    // Only the kind changes; both vertices and the measured 10.40 remain in the body. The zeros
    // and the empty line therefore come from the check of the kind, not from missing data.
    h.ktyp = 10;
    el->SetDimHdr(h);
    EXPECT_EQ(el->GetDimOdch(1), 0);
    EXPECT_FALSE(el->TestDimMezO(1));
    EXPECT_EQ(el->OmerToStr(1), "");
}

TEST_F(DimTest, LetteredTexts) {
    auto chain = Dim(33, 1, {{0, 0}, {12.5, 0}});
    TDimElemHdr h = chain->DimHdr();
    // Pre and Pri enclose whatever text the vertex yields, even an empty one, as the \"()\"
    // further down shows.
    h.Zn.Pre[0] = '(';
    h.Zn.Pri[0] = ')';
    chain->SetDimHdr(h);
    EXPECT_EQ(chain->GetDimTxt(0), "(0.0)");
    EXPECT_EQ(chain->GetDimTxt(1), "(12.50)");
    EXPECT_EQ(chain->GetDimTxt(2), "") << "beyond the vertices";

    // A user text behind the vertices, at the offset in the low word of Stan; one beyond the buffer reads
    // as nothing.
    chain->SetDim_Flag(1, 0x0002);
    // The bit above the low word shows that only the low 16 bits are taken: 0x10003 still means
    // offset 3.
    chain->SetDimStan(1, 0x10000 + 3);
    // The body has to grow before the text is copied. The header takes 64 bytes and the two
    // vertices 2 · 32, so the text starts at 64 + 64 + 3 = 131, inside the 64 bytes added here.
    chain->SetDataMemL(chain->FDatLen() + 64);
    std::memcpy(chain->ed() + 64 + 2 * 32 + 3, "Ze\xEF", 4); // the ANSI text with its 0
    EXPECT_EQ(chain->GetDimTxt(1), "(Zeď)");
    // Offset 65535 lies far past the end of the body, so the lookup must stop at the bounds check;
    // only the enclosing characters are left.
    chain->SetDimStan(1, 0xFFFF);
    EXPECT_EQ(chain->GetDimTxt(1), "()");

    // Stationing values, with the program's decimal point whatever the user's separator.
    const char sep = RecordsCtx().DecimalSepA;
    // A comma makes a wrong choice visible, as the text would then read 12,50. The setting is
    // shared by the whole program, so it is put back at the end of the test.
    RecordsCtx().DecimalSepA = ',';
    auto stat = Dim(33, 2, {{0, 0}, {12.5, 0}, {4, 3}});
    EXPECT_EQ(stat->GetDimTxt(0), "");
    EXPECT_EQ(stat->GetDimTxt(1), "12.50");
    // Bit 0x0001 only marks the vertex as fixed, which it already was, so the brackets come from
    // 0x0100. This header has no Pre or Pri.
    stat->SetDim_Flag(1, 0x0101);
    EXPECT_EQ(stat->GetDimTxt(1), "(12.50)");
    RecordsCtx().DecimalSepA = sep;
}

TEST_F(DimTest, StationingBuiltVertexByVertex) {
    auto el = Dim(112, 2, {{0, 0}, {10, 0}, {4, 3}});
    // A vertex of type 112 takes 48 bytes against 32 in type 33: 64 + 3 · 48 = 208.
    EXPECT_EQ(el->eh().DLen, 208);
    EXPECT_EQ(el->DimNV(), 3);
    EXPECT_EQ(el->GetDimStan(1), repos.TrObj->ToLong(10));
    EXPECT_EQ(el->GetDimStan(2), 0) << "until the measured value is entered";
    // Seen from the line (0, 0) to (10, 0), the point (4, 3) has its foot at 4 and lies 3 across.
    // The sign depends on the side, so only the size is compared.
    EXPECT_EQ(std::abs(el->GetDimKolm(2)), repos.TrObj->ToLong(3));
    EXPECT_EQ(el->GetDimKolm(1), 0);
    EXPECT_NEAR(el->GetOmerXY(2), 4, 1e-9);
    EXPECT_NEAR(el->GetOmerXY(1), 10, 1e-9);
    EXPECT_EQ(el->GetDimCbN(2), MakeCisloBoduM2(-1, 6930, 12, 3, 0));
    EXPECT_EQ(el->GetDimPid(2), 3);
    EXPECT_EQ(el->GetDimKK(2), (TKK2Rec{3, 0}).TpObr());
    EXPECT_TRUE(IsUndefDPoint(el->GetDimPpolD(2)));
    // Unlike a chain, a stationing dimension has a line for vertex 0, with a dash in place of a
    // length.
    EXPECT_EQ(el->OmerToStr(0), "   693000120001    -") << "the 15-wide form";
    EXPECT_EQ(+el->ElStat, 0) << "appending marks nothing";

    // The memory form: the dimension line from vertex 0 along SmKc, the text turned by 3π/2 - SmKc.
    TDimElemHdr h = el->DimHdr();
    EXPECT_NEAR(h.SmKc, 0, 1e-12);
    EXPECT_NEAR(h.SmVc, 3 * DimTestPi / 2, 1e-12);
    h.kflag = 0x1000;
    h.TxOdsKc = 50;
    h.TxSymb = 0x0C00;
    el->SetDimHdr(h);
    // DimToMem turns header units into metres at 0.04 each in this call, so 100 becomes 4. SmVc =
    // 3π/2 points along -Y, which takes the line's start from (0, 0) to (0, -4).
    el->SetDimKolm(0, 100);
    // The text's own shift is added to its vertex: 3 + (-25) · 0.04 = 2 in Y, with X staying at 4.
    el->SetDim_oy(2, -25);
    // Bits 0x30 of the vertex flag pass into the text's fc below, while bit 0x0001, the fixed
    // mark, does not.
    el->SetDim_Flag(2, 0x0031);
    TDimElemHdrM m;
    el->DimToMem(m, 2, 1);
    EXPECT_NEAR(m.Vc0, 100 * 0.04, 1e-12);
    EXPECT_NEAR(m.p1.X, 0, 1e-12);
    EXPECT_NEAR(m.p1.Y, -4, 1e-12) << "p0 moved along the extension direction";
    EXPECT_NEAR(m.KxyKc.X, 1, 1e-12);
    EXPECT_NEAR(m.Rotace, 3 * DimTestPi / 2, 1e-12);
    EXPECT_NEAR(m.TxOdsKc, -2, 1e-12) << "below: negated";
    EXPECT_EQ(m.txx.fc, 16);
    EXPECT_NEAR(m.txx.mx, 100 * 0.04, 1e-12);
    EXPECT_EQ(m.txx.dhdr.PenC, 12);
    EXPECT_EQ(m.txx.dhdr.BruS, 1);
    TDimTextPos pos;
    ASSERT_TRUE(el->DimTextPos(m, 2, pos));
    EXPECT_NEAR(pos.P.X, 4, 1e-12);
    EXPECT_NEAR(pos.P.Y, 3 - 25 * 0.04, 1e-12);
    EXPECT_NEAR(pos.Rot, DimTestPi, 1e-12);
    EXPECT_EQ(pos.fc, 32 + 0x30);
    EXPECT_FALSE(el->DimTextPos(m, 3, pos));

    // Bit 0x1000 alone gave fc 16 and -2 above. With 0x4000 beside it the side no longer counts
    // and the offset drops to 0, just as with no bit at all; 0x2000 gives the positive side.
    // TxOdsKc stays 50 throughout, so 2 is 50 · 0.04.
    const struct {
        uint16_t kflag;
        uint16_t fc;
        double across;
    } sides[] = {{0x4000 | 0x1000, 80, 0}, {0x2000, 144, 2}, {0, 80, 0}};
    for (const auto& s : sides) {
        h.kflag = s.kflag;
        el->SetDimHdr(h);
        el->DimToMem(m, 2, 1);
        EXPECT_EQ(m.txx.fc, s.fc) << s.kflag;
        EXPECT_NEAR(m.TxOdsKc, s.across, 1e-12) << s.kflag;
    }
    // The structure m still holds fc 80 from the last pass, so the 0 expected here shows that
    // DimToMem clears its result even for an element that is no dimension.
    TElemObj text(&repos, Full(17));
    text.DimToMem(m, 2, 1);
    EXPECT_EQ(m.txx.fc, 0) << "no dimension, no form";
    EXPECT_EQ(text.DimHdr().ktyp, 255);
    EXPECT_EQ(text.DimNV(), 0);
}

TEST_F(DimTest, RubberBandAndTextPlacement) {
    // The last vertex follows the pointer, keeping its number; the chain's values follow it.
    auto el = Dim(33, 1, {{0, 0}});
    el->AddDimVert(DimVert(1, 0, 7), false);
    // A 6-8-10 triangle: the length becomes 10 m, the text moves to 5 m and the direction turns to
    // atan2(8, 6). The vertex stays unfixed, with flag 0 and Pid 0.
    el->MoveDimVert_1({6, 8});
    EXPECT_NEAR(el->GetDimP1D(1).X, 6, 1e-9);
    EXPECT_EQ(el->GetDimStan(1), 1000);
    EXPECT_EQ(el->GetDimKolm(1), 500);
    EXPECT_NEAR(el->DimHdr().SmKc, std::atan2(8.0, 6.0), 1e-12);
    EXPECT_EQ(el->GetDimCbN(1), MakeCisloBoduM2(-1, 6930, 12, 7, 0));
    EXPECT_EQ(el->GetDimPid(1), 0);
    EXPECT_EQ(el->GetDim_Flag(1), 0);

    // A 15-digit vertex takes the computed value only while it is not fixed.
    auto n = Dim(112, 1, {{0, 0}});
    n->AddDimVert(DimVert(3, 0), false);
    // Fixing takes the computed 4 m as the measured value. The second change moves the end to 5 m:
    // the 400 stays, but the text position is worked out anew as 250.
    n->ChangeDimVert_1(DimVert(0, 4, 2), true);
    EXPECT_EQ(n->GetDimStan(1), 400);
    EXPECT_EQ(n->GetDim_Flag(1), 1);
    n->ChangeDimVert_1(DimVert(0, 5, 2), true);
    EXPECT_EQ(n->GetDimStan(1), 400) << "a fixed vertex keeps its measured value";
    EXPECT_EQ(n->GetDimKolm(1), 250);

    // The text placed right of the line, its distance following the point at 1:1000.
    repos.FDrawScale = 1000;
    TDimElemHdr h = n->DimHdr();
    h.kflag = 0x1800;
    n->SetDimHdr(h);
    // The line runs from (0, 0) to (0, 5), so the point splits into 2 m along, stored as 200, and
    // 0.5 m across, stored as 25 at 0.02 m a unit. Being left of the line it swaps bit 0x1000 for
    // 0x2000; 0x0800 is kept.
    n->SetDim_d_1({-0.5, 2});
    EXPECT_EQ(n->GetDimKolm(1), 200);
    EXPECT_EQ(n->DimHdr().kflag, 0x2800) << "positive offsets: the line runs up, the point lies left";
    EXPECT_EQ(n->DimHdr().TxOdsKc, 25);
}

TEST_F(DimTest, DeletingAndCompleting) {
    auto el = Dim(33, 2, {{0, 0}, {10, 0}, {2, 1}, {5, 1}, {8, 1}}, false);
    EXPECT_FALSE(el->DelDimVert(2)) << "vertex 2 is not fixed";
    el->SetDim_Flag(2, 1);
    // The vertices behind the deleted one move down a slot and the body shrinks by one vertex to
    // 64 + 4 · 32 bytes, so indexes held from before the call are no longer valid.
    EXPECT_TRUE(el->DelDimVert(2));
    ASSERT_EQ(el->DimNV(), 4);
    EXPECT_EQ(el->eh().DLen, 64 + 4 * 32);
    const double xs[] = {0, 10, 5, 8};
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_NEAR(el->GetDimP1D(k).X, xs[k], 1e-9) << k;
    EXPECT_EQ(el->GetDimP1L(4).X, 0) << "the freed slot reads empty";
    EXPECT_FALSE(el->DelDimVert(0));
    EXPECT_FALSE(el->DelDimVert(1)) << "only with three vertices";
    EXPECT_FALSE(el->DelDimVert(4));

    // Deleting vertex 1 of three makes vertex 2 the end of the measuring line.
    auto three = Dim(112, 2, {{0, 0}, {10, 0}, {0, 6}});
    // The new end loses what it had as a foot point: the number is emptied and the fixed mark
    // removed, although Dim had fixed it. Its length is computed afresh from (0, 0) to (0, 6), and
    // the line's direction turns to π/2.
    EXPECT_TRUE(three->DelDimVert(1));
    EXPECT_EQ(three->DimNV(), 2);
    EXPECT_NEAR(three->GetDimP1D(1).Y, 6, 1e-9);
    EXPECT_EQ(three->GetDimStan(1), 600);
    EXPECT_EQ(three->GetDim_Flag(1), 0);
    EXPECT_EQ(three->GetDimCbN(1), TCisloBoduK{}) << "an empty number";
    EXPECT_NEAR(three->DimHdr().SmKc, DimTestPi / 2, 1e-12);
    EXPECT_FALSE(Dim(33, 1, {{0, 0}, {1, 0}, {2, 0}})->DelDimVert(2)) << "a chain deletes nothing";

    // An unfixed last vertex is trimmed before the dimension is stored.
    auto rubber = Dim(33, 2, {{0, 0}, {10, 0}, {3, 3}}, false);
    // TestDimElem changes the element as well as judging it. The trimming happens even when the
    // answer is false: lone keeps one vertex, too few for a dimension.
    EXPECT_TRUE(rubber->TestDimElem());
    EXPECT_EQ(rubber->DimNV(), 2);
    auto lone = Dim(33, 2, {{0, 0}});
    lone->AddDimVert(DimVert(5, 0), false);
    EXPECT_FALSE(lone->TestDimElem());
    EXPECT_EQ(lone->DimNV(), 1);
    EXPECT_FALSE(Dim(33, 1, {{0, 0}})->TestDimElem());
    EXPECT_TRUE(Dim(33, 1, {{0, 0}, {1, 0}})->TestDimElem());
}

TEST_F(DimTest, TwoPointDimensions) {
    auto el = Dim(112, 1, {});
    TDimElemHdr h = el->DimHdr();
    h.TxOdsKc = 100;
    el->SetDimHdr(h);
    TLyxDVert_2N a, b;
    a.XYD = {0, 0};
    a.XYDpol = UndefDPoint;
    a.KK = {3, 0};
    a.cbN = TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 12, 1, 0));
    b = a;
    // Points 1 cm apart are too close to give a dimension. The whole body is compared, so a header
    // or count written before the refusal would show.
    b.XYD = {0.01, 0};
    b.KK = {5, 0};
    const std::vector<uint8_t> before(el->PelSpan().begin(), el->PelSpan().end());
    EXPECT_FALSE(el->SetOmer12(a, b));
    EXPECT_EQ(std::vector<uint8_t>(el->PelSpan().begin(), el->PelSpan().end()), before) << "nothing changed";

    // Pointing up (100 gon) the two points change places.
    b.XYD = {0, 8};
    // After the exchange vertex 0 is b at Y = 8 and the line runs down, hence 3π/2. The quality
    // codes are 3 and 5; the higher goes into OdchTyp as 30000 + 5.
    ASSERT_TRUE(el->SetOmer12(a, b));
    EXPECT_EQ(el->DimNV(), 2);
    EXPECT_EQ(el->eh().DLen, 160);
    EXPECT_NEAR(el->GetDimP1D(0).Y, 8, 1e-9);
    EXPECT_NEAR(el->GetDimP1D(1).Y, 0, 1e-9);
    EXPECT_EQ(el->GetDimStan(1), 800);
    EXPECT_EQ(el->GetDimKolm(1), 400) << "the text half way";
    EXPECT_TRUE(el->DimHdr().kflag & 0x2000) << "on the side of the default offset";
    EXPECT_NEAR(el->DimHdr().SmKc, 3 * DimTestPi / 2, 1e-12);
    EXPECT_EQ(el->DimHdr().OdchTyp, 30005) << "the higher quality code";
    EXPECT_EQ(el->GetOmerMaxKK(1), 5);

    auto old = Dim(33, 1, {});
    // A false result does not mean an untouched element here: for type 33 the count is already 2
    // when the call returns, unlike the 1 cm case above.
    EXPECT_FALSE(old->SetOmer12(a, b));
    EXPECT_EQ(old->DimNV(), 2) << "the 12-digit form is not filled";
}

TEST_F(DimTest, AccessorsCheckTheBody) {
    auto el = Dim(33, 1, {{0, 0}, {10, 0}});
    // Dim gave vertex 1 the Pid 2, so this writes the same value again.
    el->SetDimPid(1, 2);
    EXPECT_EQ(+el->ElStat, 0) << "an unchanged value is not marked";
    el->SetDimPid(1, 9);
    EXPECT_EQ(+el->ElStat, +esGeom);
    el->ElStat = 0;
    el->SetDimP1D(1, el->GetDimP1D(1));
    EXPECT_EQ(+el->ElStat, +esGeom) << "positions mark always";
    el->ElStat = 0;
    // Point numbers are written without marking the element, even when the number differs.
    el->SetDimCbN(1, MakeCisloBoduM2(-1, 1, 2, 3, 0));
    EXPECT_EQ(el->GetDimCbN(1), MakeCisloBoduM2(-1, 1, 2, 3, 0));
    EXPECT_EQ(+el->ElStat, 0);
    // The two vertices change places whole, so the Pid 9 set on vertex 1 arrives at vertex 0
    // together with its position.
    el->DimProhod(0, 1);
    EXPECT_NEAR(el->GetDimP1D(0).X, 10, 1e-9);
    EXPECT_EQ(el->GetDimPid(0), 9);

    // Outside the vertices getters are empty and setters change nothing.
    const std::vector<uint8_t> before(el->PelSpan().begin(), el->PelSpan().end());
    for (int32_t i : {-1, 2, 300}) {
        el->SetDimPid(i, 5);
        el->SetDimStan(i, 5);
        el->SetDimP1D(i, {1, 1});
        el->SetDimCbN(i, TCisloBoduK{});
        EXPECT_EQ(el->GetDimPid(i), 0);
        EXPECT_EQ(el->GetDimCbN(i), UndefCisloBoduK);
        EXPECT_EQ(el->GetDimCb(i), TCisloBoduKM::Of(UndefCisloBoduK));
    }
    EXPECT_EQ(std::vector<uint8_t>(el->PelSpan().begin(), el->PelSpan().end()), before);

    // A record whose count claims more vertices than its bytes hold reads only those present.
    TBuf rec = Head(33, 1, 0, 1, EmptyLim, 64 + 32, 0x0102, 0);
    TBuf body(64 + 32, 0);
    PutU8(body, 2, 1);
    PutU8(body, 40, 1);
    PutI32(body, 64 + 4, 1234);
    Append(rec, body);
    auto stored = TElemObj::CreateFromPel(&repos, rec);
    // The body now ends after 80 bytes. The X of 1234 at offset 68 is still inside, but the
    // 32-byte vertex is not, so it reads as empty, and the setter neither writes nor marks.
    stored->eh().DLen = 64 + 16;
    EXPECT_EQ(stored->GetDimP1L(0).X, 0);
    stored->SetDimPid(0, 7);
    EXPECT_EQ(+stored->ElStat, 0);

    // A 256th vertex has no place.
    TDimElemHdr full;
    full.ktyp = 1;
    // Only the header is filled, with no bytes behind it for 255 vertices; DimNV reports the
    // header's count as it stands.
    full.nDimV = 255;
    el->SetDimHdr(full);
    EXPECT_FALSE(el->AddDimVert(DimVert(1, 1), true));
    EXPECT_EQ(el->DimNV(), 255);
}

TEST_F(DimTest, IndicatedMeasurements) {
    TBuf rec = Head(117, 1, 0, 1, EmptyLim, 4 + 2 * 24, 0x0102, 0);
    // Two bytes of count, then from offset 4 the points of 24 bytes each; point 1 therefore starts
    // at 28. Its attribute offsets are read at 0.05 a unit: 20 gives 1.0 and 30 gives 1.5.
    TBuf body(4 + 2 * 24, 0);
    PutU16(body, 0, 2);
    PutU16(body, 4 + 24 + 2, 6930); // Cb of point 1
    PutU16(body, 4 + 24 + 4, 12);
    PutU16(body, 4 + 24 + 6, 7);
    PutI32(body, 4 + 24 + 8, 500);
    PutU16(body, 4 + 24 + 16, 20); // Atr X1
    PutU16(body, 4 + 24 + 22, 30); // Atr Y2
    Append(rec, body);
    auto el = TElemObj::CreateFromPel(&repos, rec);
    EXPECT_EQ(el->NaznacNve(), 2);
    EXPECT_EQ(el->GetNaznaCb(1), TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 12, 7, 0)));
    EXPECT_EQ(el->GetNaznaXYL(1).X, 500);
    EXPECT_NEAR(el->GetNaznaAtrX1D(1), 1.0, 1e-12);
    EXPECT_NEAR(el->GetNaznaAtrY2D(1), 1.5, 1e-12);
    for (int32_t i : {-1, 2, 65535})
        EXPECT_EQ(el->GetNaznaXYL(i).X, 0) << i;

    // A 15-digit store reads 30-byte points: the second lies beyond this body.
    repos.FRepXY_2 = ss_qy15;
    EXPECT_EQ(el->GetNaznaXYL(1).X, 0);
    EXPECT_EQ(el->GetNaznaCb(1), TCisloBoduKM::Of(UndefCisloBoduM));
}

TEST_F(DimTest, LimitsAndFenceByTheLetteredValue) {
    // A chain from (100, 100) to (110, 100), its value at half the line, 1 m across.
    auto el = Dim(33, 1, {{100, 100}, {110, 100}});
    TDimElemHdr h = el->DimHdr();
    h.kflag = 0x2000;
    h.TxOdsKc = 50;
    el->SetDimHdr(h);
    // Limits that fit neither result, so each comparison proves that ComputeLimits wrote them.
    el->eh().LimL = SetLRect(1, 1, 2, 2);

    // Without a font library the vertices alone count, and no fence finds it.
    EXPECT_TRUE(el->ComputeLimits());
    EXPECT_TRUE(EqualLRect(el->eh().LimL, SetLRect(10000, 10000, 11000, 10000)));
    TGdsComplexElem overText(1), overVertex(2);
    test::SquareFence(overText, 102, 92, 106, 97);
    test::SquareFence(overVertex, 99, 99, 101, 101);
    EXPECT_FALSE(el->FencePresah(overText));

    // With fonts the frame of "10.00" (5 characters of 2 m) lies at p1 + (5, 1), turned by 3π/2.
    SetGdsFontLib(std::make_unique<TFakeFontLib>());
    EXPECT_TRUE(el->ComputeLimits());
    // The frame runs 10 m from (105, 101) down the Y axis, 2 m high towards -X.
    EXPECT_TRUE(EqualLRect(el->eh().LimL, SetLRect(10000, 9100, 11000, 10100)));
    EXPECT_TRUE(el->FencePresah(overText));
    EXPECT_FALSE(el->FencePresah(overVertex)) << "the vertices are not tested";
}

TEST_F(ReposTest, RecalcLimitsOfLabelsAndDimensions) {
    // Both records start with limits far from their geometry, so both have to be rewritten and
    // counted. The label then shrinks to its single point, and the dimension spans its two
    // vertices.
    constexpr int32_t Far[4] = {900000, 900000, 900000, 900000};
    TBuf label = Head(125, 8, 0, 3, Far, 28, 0x0102, 0);
    TBuf lb(28, 0);
    PutI32(lb, 0, 100000);
    PutI32(lb, 4, 200000);
    Append(label, lb);
    TBuf dim = Head(33, 8, 0, 4, Far, 64 + 64, 0x0102, 0);
    TBuf db(64 + 64, 0);
    PutU8(db, 2, 1);
    PutU8(db, 40, 2);
    PutI32(db, 64 + 4, 100000);
    PutI32(db, 64 + 8, 200000);
    PutI32(db, 96 + 4, 100500);
    PutI32(db, 96 + 8, 200000);
    Append(dim, db);
    auto r = TLyxRepos::Create(Write("d.QYD2", DrawingOf({CatalogueRecord(), label, dim})), omExcl);
    EXPECT_EQ(r->RecalcLimits(), 2);
    TElemObj el(r.get(), Full(125));
    ASSERT_TRUE(r->ReadElInd(3, el));
    EXPECT_TRUE(EqualLRect(el.eh().LimL, SetLRect(100000, 200000, 100000, 200000)));
    ASSERT_TRUE(r->ReadElInd(4, el));
    EXPECT_TRUE(EqualLRect(el.eh().LimL, SetLRect(100000, 200000, 100500, 200000)));
}
