/*
 * Builds small drawings of parcel areas and centroids and checks the index that pairs them by
 * parcel number and position. Centroid and Area store elements and return their numbers;
 * CreateCentrIdx has to run after them, because the searches and Rows read the finished table.
 * Rows reduces that table to parcel number, centroid and area, with -1 where no area is paired.
 * Other tests read a parcel number from a text element and write the table as CSV.
 */
#include "store/DWorkObj_CentrIdx.h"

#include "store/tests/ReposFixture.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr int32_t Ku = 727181;

class CentrIdxTest : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        R = TLyxRepos::Create(Write("c.QYD2", DrawingOf({CatalogueRecord()})), omExcl);
    }
    // A centroid of parcel pc (land parcel) at p; its element number.
    int32_t Centroid(int32_t pc, const TDPoint& p) {
        TBuf rec = Head(116, 40, 0, 0, PointLim, 52, 0, 0);
        // Brings the record to 92 bytes, the 40 and 52 also given to Head, before it is loaded.
        rec.resize(40 + 52);
        TElemObj el(R.get(), Full(116));
        el.LoadFromPel(rec);
        el.SetCentrCisA(2, Ku, false, 0, pc);
        el.SetXYD(p);
        el.SetXYCTxD(p);
        return R->AddObj(el);
    }
    // An area of parcel pc: the square of side a at (x, y).
    int32_t Area(int32_t pc, double x, double y, double a) {
        TElemObj line(R.get(), Full(115));
        line.LoadFromPel(Line115({{0, 0, 0, 0}}));
        // The loaded vertex is dropped so that the line holds just the ring. Its five points
        // repeat the first corner, which closes the square.
        line.SetnVertex(0);
        for (const TDPoint& p : {TDPoint{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}, {x, y}})
            line.AddDPoint(p, 1);
        TElemObj area(R.get(), Full(114));
        area.SetLvlEl(40);
        area.AreaAddPl(line);
        area.SetNParCis(MakeNParCis(0, Ku, 0, 0, 0, 0, pc, 2));
        // The limits follow from the shape, so they are computed once it is complete and before
        // the area is stored.
        area.ComputeLimits();
        return R->AddObj(area);
    }
    static TCentrIndex2 Key(int32_t pc, uint8_t sk12 = 2, int32_t flags = 0) {
        TCentrIndex2 k;
        k.ccN = MakeNParCis(flags, Ku, 0, 0, 0, 0, pc, sk12);
        return k;
    }
    struct TRow {
        int32_t pc, ind, indA;
        friend bool operator==(const TRow&, const TRow&) = default;
    };
    std::vector<TRow> Rows() {
        std::vector<TRow> v;
        for (int32_t i = 0; i < R->CentrId->Count(); ++i) {
            const TCentrIndex2& r = *R->CentrId->GetRecPtr(i);
            // The parcel number stands above four decimal digits: 150000 gives 15.
            v.push_back({r.ccN.ParPodDil / 10000, r.ind, r.indA});
        }
        return v;
    }
    std::unique_ptr<TLyxRepos> R;
};


TEST_F(CentrIdxTest, CentroidsPairWithTheAreasAroundThem) {
    const int32_t lone = Centroid(16, {55, 5});
    const int32_t area15 = Area(15, 0, 0, 10);
    const int32_t first = Centroid(15, {5, 5});
    const int32_t second = Centroid(15, {6, 6});
    const int32_t outside = Centroid(15, {40, 40});
    Area(20, 20, 0, 10); // no centroid of its number
    Area(16, 100, 100, 10); // its centroid lies elsewhere
    R->CreateCentrIdx();
    // Rows go by parcel number, then element number, so lone comes last though it was added first.
    // Both first and second lie in area 15, but the area goes to the lower element number and
    // second is left with -1.
    const std::vector<TRow> expected = {
        {15, first, area15}, {15, second, -1}, {15, outside, -1}, {16, lone, -1}};
    ASSERT_EQ(Rows().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Rows()[i].pc, expected[i].pc) << i;
        EXPECT_EQ(Rows()[i].ind, expected[i].ind) << i;
        EXPECT_EQ(Rows()[i].indA, expected[i].indA) << i;
    }
    EXPECT_FALSE(R->VcetneDuplicit);
    ASSERT_EQ(R->KatuzeList.size(), 1u);
    EXPECT_EQ(R->KatuzeList[0].Ku, std::to_string(Ku));
    EXPECT_EQ(R->KatuzeList[0].Mask, 1u << 2) << "land parcels of kind 2";

    int32_t iz = 0, ik = 0;
    // iz and ik receive the first and last row of the group, both included: 0 to 2 for three
    // centroids. Which of the three is returned is left open.
    const int32_t found = R->CentrId->GetCentrIdx_(Key(15), iz, ik);
    EXPECT_EQ(iz, 0);
    EXPECT_EQ(ik, 2);
    EXPECT_TRUE(found == first || found == second || found == outside);
    EXPECT_EQ(R->CentrId->CentrIndCount(Key(15)), 3);
    EXPECT_EQ(R->CentrId->CentrIndCount(Key(16)), 1);
    EXPECT_EQ(R->CentrId->CentrIndCount(Key(17)), 0);
    TCentrIndex2 k = Key(15);
    k.ind = first;
    EXPECT_EQ(R->CentrId->FindIndA(k), area15);
    EXPECT_FALSE(R->VcetneDuplicit) << "restored after the searches";
}

TEST_F(CentrIdxTest, WithoutNumberedAreasNothingPairs) {
    const int32_t a = Centroid(7, {5, 5});
    const int32_t b = Centroid(7, {6, 6});
    R->CreateCentrIdx();
    EXPECT_EQ(Rows(), (std::vector<TRow>{{7, a, -1}, {7, b, -1}}));
    // The agricultural parcels' rebuild is the same index.
    R->CentrId->Clear();
    // The table was emptied just before, so equal rows must come from this rebuild.
    R->InitLpisParCis();
    EXPECT_EQ(Rows(), (std::vector<TRow>{{7, a, -1}, {7, b, -1}}));
}

TEST_F(CentrIdxTest, AGreatGroupPairsWithoutLoss) {
    const int32_t area = Area(9, 0, 0, 100);
    // The centroids run from x = 1 to 1 + 0.05 * 1099 = 55.95 at y = 50, inside the square of side
    // 100, so all compete for one area.
    for (int32_t i = 0; i < 1100; ++i)
        Centroid(9, {1 + 0.05 * i, 50});
    R->CreateCentrIdx();
    const std::vector<TRow> rows = Rows();
    ASSERT_EQ(rows.size(), 1100u);
    EXPECT_EQ(rows[0].indA, area);
    EXPECT_EQ(rows[0].ind, area + 1) << "the lowest element number";
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].indA, -1) << i;
}

TEST_F(CentrIdxTest, BuildingParcelIsFoundAsLandParcel) {
    const int32_t c = Centroid(30, {5, 5});
    R->CreateCentrIdx();
    int32_t iz = 0, ik = 0;
    // Flag 0x1000 lets a key of kind 1 match a centroid of kind 2. Without it the search fails and
    // sets both bounds to -1.
    EXPECT_EQ(R->CentrId->GetCentrIdx_(Key(30, 1, 0x1000), iz, ik), c);
    EXPECT_EQ(iz, 0);
    EXPECT_EQ(R->CentrId->GetCentrIdx_(Key(30, 1), iz, ik), -1) << "without the mark";
    EXPECT_EQ(iz, -1);
    EXPECT_EQ(ik, -1);
    EXPECT_EQ(R->CentrId->GetCentrIdx_(Key(31), iz, ik), -1);
    // A row outside the table gives 0, unlike the -1 of a failed search.
    EXPECT_EQ(R->CentrId->GetInd(5), 0) << "outside the table";
    EXPECT_EQ(R->CentrId->GetIndA(-1), 0);
}

TEST_F(CentrIdxTest, ParcelNumberTexts) {
    TCentrIndex& idx = *R->CentrId;
    // One feature is listed: texts of feature 5 give parcels of kind 2. The cadastral unit comes
    // from the drawing's header, as the text holds just the parcel number.
    idx.LpisPC.nFid = 1;
    idx.LpisPC.FID[0] = 5;
    idx.LpisPC.SK[0] = 2;
    R->Hdr0.KATUZE_KOD = Ku;
    struct Case {
        const char* text;
        bool ok;
        int32_t pc, pod, flags;
    };
    // Blanks are skipped, and a slash with nothing behind it means no subnumber: pod is 0 and bit
    // 0x0002 is absent from the flags. A zero or missing parcel number and stray letters are
    // refused.
    const Case cases[] = {
        {"125/3", true, 125, 3, 0x8002}, {" 125 / ", true, 125, 0, 0x8000}, {"125/a", false, 0, 0, 0},
        {"0", false, 0, 0, 0},            {"/3", false, 0, 0, 0},            {"12x", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TElemObj el(R.get(), Full(17));
        el.LoadFromPel(TextRecordABC());
        el.SetElTxt(c.text);
        el.SetIdfEl(5);
        el.ElInd = 9;
        TCentrIndex2 ci;
        ASSERT_EQ(idx.TxtElToParCis(el, ci), c.ok) << c.text;
        if (!c.ok)
            continue;
        const TParCisVFKA v = NParCisToVfkA(ci.ccN);
        EXPECT_EQ(int32_t(v.PC), c.pc) << c.text;
        EXPECT_EQ(int32_t(v.POD), c.pod) << c.text;
        EXPECT_EQ(int32_t(v.KU), Ku) << c.text;
        EXPECT_EQ(int32_t(ci.ccN.Cflag4), c.flags) << c.text;
        EXPECT_EQ(int32_t(ci.ind), 9);
        EXPECT_EQ(int32_t(ci.indA), -1);
        EXPECT_EQ(+ci.pctyp, 2);
    }
    TElemObj other(R.get(), Full(17));
    other.LoadFromPel(TextRecordABC());
    // The text itself is valid, so the refusal comes from the feature, which is not set to 5 here.
    other.SetElTxt("125");
    TCentrIndex2 ci;
    EXPECT_FALSE(idx.TxtElToParCis(other, ci)) << "a feature not listed";
}

TEST_F(CentrIdxTest, DumpAsCsv) {
    Centroid(12, {5, 5});
    Centroid(3, {6, 6});
    R->CreateCentrIdx();
    const std::string name = Path("idx.csv");
    R->CentrId->SaveAsCSV(name);
    // The order is numeric: 3 precedes 12, although 12 was added first and would also sort first
    // as text.
    EXPECT_EQ(TTestDir::Read(name), "727181;2;3;0;0;0;0\r\n727181;2;12;0;0;0;0\r\n");
}

} // namespace
