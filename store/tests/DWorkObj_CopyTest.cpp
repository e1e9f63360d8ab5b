/*
 * Checks what survives when an element is copied or converted: vertices with their quality marks,
 * parcel and point numbers, attributes, rings and raw record bytes. Most tests build elements in
 * memory against the fixture's repos, pass them through AssignElem, the CopyToNew family,
 * ArealFromLine or TrElem, and read the result back. The 12-digit and 15-digit types keep the same
 * facts in different records, so some tests copy there and back. The final test instead opens a
 * drawing file and walks the bytes that CopyToStreamEx writes.
 */
#include "store/DWorkObj.h"

#include "display/DGData_S.h" // TGDSourceS
#include "foundation/DStream.h"
#include "foundation/SIGLIB_Transf.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Atr.h"
#include "store/tests/ReposFixture.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Elements are given the address of repos when they are built; as a fixture member it outlives the
// elements, which are locals of the tests.
class CopyTest : public ::testing::Test {
protected:
    CopyTest() {
        // Origin 0/0 with centimetre rounding makes stored values easy to work out: the vertex (1,
        // 2) is stored as 100/200. Tests that compare stored points depend on this.
        repos.TrObj = std::make_unique<TDataTransfObj>(TDPoint{0, 0}, rt_cm, false);
        repos.Hdr0.hdrM.VykVer1 = 5; // 12-digit vertices keep their class
    }
    std::unique_ptr<TElemObj> Line(uint8_t code, const std::vector<TDPoint>& pts) {
        auto el = std::make_unique<TElemObj>(&repos, Full(code));
        for (const TDPoint& p : pts)
            el->AddDPoint(p, 1);
        // Computed after the last vertex so that the limits cover the whole line.
        el->ComputeLimits();
        return el;
    }
    // The outline closes by repeating its first point, so it has five vertices. With a = 10 the
    // counter-clockwise order gives an area of 100, the clockwise order a negative one.
    std::unique_ptr<TElemObj> Square(uint8_t code, double a, bool ccw) {
        if (ccw)
            return Line(code, {{0, 0}, {a, 0}, {a, a}, {0, a}, {0, 0}});
        return Line(code, {{0, 0}, {0, a}, {a, a}, {a, 0}, {0, 0}});
    }
    TTestRepos repos;
};

} // namespace

TEST_F(CopyTest, LinesAcrossTheFamiliesCarryTheirQuality) {
    auto l12 = Line(121, {{0, 0}, {10, 0}, {10, 5}});
    const int8_t classes[] = {0, 2, 5};
    for (int i = 0; i < 3; ++i) {
        l12->SetVeKKop(i, {classes[i], 0});
        l12->SetVeZL(i, i == 1 ? 250 : 0);
    }
    TElemObj l15(&repos, Full(115));
    l15.AssignElem(*l12);
    ASSERT_EQ(l15.nVertex(), 3);
    EXPECT_EQ(l15.ElStat & esGeom, esGeom);
    // Class 0 arrives as image code 8, class 2 as -8 with the 2 in the second field, and class 5
    // keeps its value. Of the three, just the class 2 vertex gets a position point and the 0x8000
    // bit.
    const struct {
        TKK2Rec kk;
        bool pol;
        uint16_t statV;
    } want[] = {{{8, 0}, false, 0}, {{-8, 2}, true, 0x8000}, {{5, 0}, false, 0}};
    for (int i = 0; i < 3; ++i) {
        TLyxVert_2 v;
        l15.GetVertN(v, i);
        EXPECT_EQ(v.KK, want[i].kk) << i;
        EXPECT_EQ(uint16_t(v.StatV), want[i].statV) << i;
        EXPECT_EQ(!IsUndefLPoint(TLPoint(v.XYLpol)), want[i].pol) << i;
        if (want[i].pol) {
            EXPECT_EQ(TLPoint(v.XYLpol), TLPoint(v.PL.XYL));
            EXPECT_EQ(int32_t(v.Zpol), 250) << "the height goes with the position";
        }
    }

    // Back into the 12-digit family the class is the image code's absolute value.
    l15.SetVeKKop(0, {-8, 3});
    TElemObj back(&repos, Full(121));
    back.AssignElem(l15);
    // Vertex 0 was just set to -8/3 and vertex 1 came over as -8/2. Both read 8 here, so the class
    // 2 that vertex 1 began with does not return.
    EXPECT_EQ(back.GetVeKKop(0).K_O, 8);
    EXPECT_EQ(back.GetVeKKop(1).K_O, 8);
    EXPECT_EQ(back.GetXY(2).Y, 5);

    // A 15-digit line takes nothing from a text; a 12-digit line keeps its body with the marks.
    TElemObj text(&repos, Full(17));
    text.SetElTxt("abc");
    TElemObj keep15(&repos, Full(115)), keep12(&repos, Full(121));
    keep15.AssignElem(text);
    keep12.AssignElem(text);
    EXPECT_EQ(keep15.ElStat & ~esAtr, 0) << "only the attribute copy";
    EXPECT_EQ(keep12.ElStat & ~esAtr, 0x70);
    EXPECT_EQ(keep12.nVertex(), 0);
}

TEST_F(CopyTest, CentroidsAndSymbolsAcrossTheFamilies) {
    // A 12-digit centroid of parcel 1234/5 of type 9 with a former territory.
    TBuf rec = Head(122, 20, 0, 1, PointLim, 44, 0x0102, 0);
    // Offsets below count from the start of the body, not of the record; Head supplies the part in
    // front of it.
    TBuf body(44, 0);
    PutI32(body, 0, 1000);
    PutI32(body, 4, 2000);
    PutU16(body, 32, 0x0002); // a sub-number
    PutU8(body, 34, 9);       // PSkN
    PutU16(body, 36, 1234);   // PCi
    PutU16(body, 38, 50);     // PPo: sub-number 5
    PutI32(body, 40, 727181); // KU_Kod
    Append(rec, body);
    auto c122 = TElemObj::CreateFromPel(&repos, rec);
    // The 122 body filled above has no former territory, so it is added as an attribute. The 116
    // record has a field for it, KuPuv, and the copy has to fill that from the attribute.
    c122->AddElAtrI32(atKuPuvod, 600001);

    TElemObj c116(&repos, Full(116));
    c116.AssignElem(*c122);
    EXPECT_EQ(c116.XYL(), (TLPoint{1000, 2000}));
    TNParCisRec want;
    RecToNParCis(LoadBytes<TAbstCentrRec>(c122->ed() + 0).cc, 727181, 600001, want);
    const TNParCisRec got = LoadBytes<TAbstCentrRec_N>(c116.ed() + 0).P_C;
    EXPECT_EQ(got, want);
    EXPECT_EQ(got.KuPuv, 600001);
    EXPECT_EQ(c116.GetElAtrI32(atKuPuvod, 0), 600001) << "attributes are copied too";

    TElemObj again(&repos, Full(122));
    again.AssignElem(c116);
    // The packed number is compared as a whole, so the type, the parcel number and the sub-number
    // all have to survive both conversions.
    EXPECT_EQ(LoadBytes<TAbstCentrRec>(again.ed() + 0).cc, LoadBytes<TAbstCentrRec>(c122->ed() + 0).cc);
    EXPECT_EQ(int32_t(LoadBytes<TAbstCentrRec>(again.ed() + 0).KU_Kod), 727181);

    // A 12-digit symbol in the 15-digit form: its number in 12 bytes, quality 8, no position point.
    TElemObj s120(&repos, Full(120));
    s120.SetXYL({300, 400});
    s120.SetSymb(7);
    TCisloBoduK cb;
    cb.Kat = -1;
    cb.c3 = {123, 45, 678};
    s120.SetSymbCBNK(cb);
    TElemObj s113(&repos, Full(113));
    s113.AssignElem(s120);
    EXPECT_EQ(s113.eh().DLen, 60);
    EXPECT_EQ(s113.Symb(), 7);
    EXPECT_EQ(s113.SymbCBNK().c3, cb.c3);
    EXPECT_EQ(s113.SymbKK(), (TKK2Rec{8, 0}));
    EXPECT_TRUE(IsUndefLPoint(s113.XYLpol()));
    EXPECT_EQ(s113.ElStat & esSize, esSize);
}

TEST_F(CopyTest, AnArealTakesALineAsItsRing) {
    auto sq = Square(121, 10, true);
    TElemObj areal(&repos, ToTypElem(2, 123));
    areal.AssignElem(*sq);
    ASSERT_EQ(areal.AreaLines(), 1);
    // The closing vertex counts too: four corners plus the repeated first point.
    EXPECT_EQ(areal.nVertex(), 5);
    EXPECT_NEAR(areal.ComputeArea(), 100, 1e-9);
    TElemObj copy(&repos, ToTypElem(2, 123));
    copy.AssignElem(areal);
    EXPECT_EQ(copy.AreaLines(), 1);
    EXPECT_NEAR(copy.ComputeArea(), 100, 1e-9);
}

TEST_F(CopyTest, NewElementsAndPartsOfLines) {
    // X equals the vertex index, so the X of a part's first vertex tells where in the line the
    // part was cut.
    auto poly = Line(6, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}});
    poly->SetGeom(2, 0x42);
    poly->SetLvlEl(12);
    poly->SetBezCisel(false);
    poly->eh().EFlag |= efJenNacrt | 0x0008;
    // Position 2 takes vertices 2 to 4. Position 8 asks for five but only 8 and 9 are left.
    // Position -3 is moved to 0 without shortening the count, so all ten come over and type 6
    // stays. Position 11 lies past the end and gives an empty line.
    const struct {
        int32_t pos, n, count;
        uint8_t code;
    } cases[] = {{2, 3, 3, 121}, {8, 5, 2, 121}, {-3, 10, 10, 6}, {11, 2, 0, 121}};
    for (const auto& c : cases) {
        auto part = poly->CopyToNewByPos(c.pos, c.n);
        EXPECT_EQ(part->TypEl(), c.code) << c.pos;
        ASSERT_EQ(part->nVertex(), c.count) << c.pos;
        EXPECT_EQ(part->LvlEl(), 12);
        // An empty part has no first vertex to read.
        if (c.count == 0)
            continue;
        EXPECT_EQ(part->GetGeom(0), c.pos == 2 ? 0x40 : 0) << "the first vertex starts the line, its flags stay";
        EXPECT_EQ(part->GetXY(0).X, std::max(c.pos, 0));
    }

    auto fresh = poly->CreateToNew();
    EXPECT_EQ(fresh->TypEl(), 6);
    EXPECT_EQ(fresh->nVertex(), 0);
    EXPECT_EQ(fresh->LvlEl(), 12);
    EXPECT_FALSE(fresh->BezCisel());
    EXPECT_TRUE(fresh->JenNacrt());
    EXPECT_EQ(fresh->eh().EFlag & 0x0008, 0) << "only the number flags carry over";
    EXPECT_EQ(fresh->ElStat, 0);

    auto copy = poly->CopyToNew();
    EXPECT_TRUE(copy->ComparePEL(poly.get()));
    EXPECT_FALSE(copy->ComparePEL(nullptr));
    copy->AddElAtrI32(atOperator, 5);
    EXPECT_FALSE(copy->ComparePEL(poly.get()));
    TElemObj loaded(&repos, Full(121));
    // The target starts with an entry index of its own to show that CopyFromElem resets it to 0
    // instead of leaving the copy tied to entry 7.
    loaded.ElInd = 7;
    loaded.CopyFromElem(*copy);
    EXPECT_EQ(loaded.ElInd, 0);
    EXPECT_TRUE(loaded.ComparePEL(copy.get()));
}

TEST_F(CopyTest, ArealsFromClosedLines) {
    auto cw = Square(115, 10, false);
    cw->SetAsocID(77);
    // A negative area here makes sure that the conversion below really has to turn the ring round.
    ASSERT_LT(cw->ComputeArea(), 0);
    std::unique_ptr<TElemObj> areal;
    ASSERT_EQ(cw->ArealFromLine(areal, 1), 0);
    ASSERT_TRUE(areal);
    EXPECT_EQ(areal->TypEl(), 114);
    EXPECT_NEAR(areal->ComputeArea(), 100, 1e-9) << "the ring runs counter-clockwise";
    EXPECT_LT(cw->ComputeArea(), 0) << "the line itself stays";
    EXPECT_EQ(areal->ColEl(), 9);
    EXPECT_EQ(areal->FillEl(), 7);
    EXPECT_EQ(areal->ElFill, 4);
    EXPECT_EQ(areal->AsocID(), 77u);
    // The areal's body holds a stored point at offset 16. It is converted to world coordinates
    // first, because DpInAreal is given a world point.
    const TDPoint defB = repos.TrObj->LP_DP(LoadBytes<TLPoint>(areal->ed() + 16));
    bool edge = false;
    EXPECT_TRUE(areal->DpInAreal(defB, edge, true)) << defB.X << " " << defB.Y;

    // The hole is drawn counter-clockwise, like the finished outer ring, yet its area is still
    // subtracted: 100 - 4 = 96.
    auto hole = Line(115, {{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}});
    EXPECT_EQ(hole->ArealFromLineAdd(*areal, 1), 0);
    EXPECT_EQ(areal->AreaLines(), 2);
    EXPECT_NEAR(areal->ComputeArea(), 96, 1e-9);

    // The second argument of ArealFromLine is the smallest area accepted. The results are -3 for
    // 9.99 against a limit of 10, -2 for a line whose ends do not meet, and -1 for a closed line
    // of type 6.
    std::vector<std::pair<std::unique_ptr<TElemObj>, int32_t>> refused;
    refused.emplace_back(Line(121, {{0, 0}, {3.33, 0}, {3.33, 3}, {0, 3}, {0, 0}}), -3); // 9.99 m²
    refused.emplace_back(Line(121, {{0, 0}, {10, 0}, {10, 10}}), -2);
    refused.emplace_back(Line(6, {{0, 0}, {10, 0}, {10, 10}, {0, 0}}), -1);
    for (const auto& [line, result] : refused) {
        // A filled pointer goes in, so the check below shows that a refusal also clears what the
        // caller held.
        std::unique_ptr<TElemObj> none = std::make_unique<TElemObj>(&repos, Full(123));
        EXPECT_EQ(line->ArealFromLine(none, 10), result);
        EXPECT_FALSE(none);
    }
    auto ok = Line(121, {{0, 0}, {3.33, 0}, {3.33, 3}, {0, 3}, {0, 0}});
    // The outline refused above passes once the limit is 9.9, and the new areal replaces the type
    // 114 one still held from before.
    EXPECT_EQ(ok->ArealFromLine(areal, 9.9), 0);
    EXPECT_EQ(areal->TypEl(), 123);
}

TEST_F(CopyTest, FrameAndNumberFormOfAGeneration2Copy) {
    repos.FRepXY_2 = ss_qy15;
    auto line = Line(115, {{1, 2}, {3, 4}});
    TCisloBoduK cb;
    cb.Kat = 600001;
    cb.c3 = {10123, 7, 55};
    line->SetVeCbN(0, cb);
    // With true, TrElem converts numbers to the 12-digit form; its result tells whether the
    // element belongs in the copy. The territory part 10123 of a vertex number becomes 123.
    EXPECT_TRUE(line->TrElem(true, nullptr));
    EXPECT_EQ(line->GetVeCbN(0).c3.ku, 123);
    EXPECT_EQ(line->GetXY(1).X, 3) << "no drawing source: the frame stays";
    EXPECT_EQ(line->ElStat, 0);

    TElemObj label(&repos, Full(108));
    EXPECT_FALSE(label.TrElem(true, nullptr));
    EXPECT_TRUE(label.TrElem(false, nullptr));

    auto sym = TElemObj::CreateFromPel(&repos, SymbolRecord113());
    // Rotation and height are set beforehand to show that they survive the change of type, which
    // shortens the body from 60 to 36 bytes.
    sym->SetRotat(1.25);
    sym->SetHeight(2.5);
    TCisloBoduK scb;
    scb.Kat = 600001;
    scb.c3 = {10123, 7, 55};
    sym->SetSymbCBNK(scb);
    ASSERT_EQ(sym->eh().DLen, 60);
    EXPECT_TRUE(sym->TrElem(true, nullptr));
    EXPECT_EQ(sym->TypEl(), 120);
    EXPECT_EQ(sym->eh().DLen, 36);
    EXPECT_EQ(sym->XYL(), (TLPoint{100000, 200000}));
    EXPECT_NEAR(sym->Rotat(), 1.25, 1e-8);
    EXPECT_DOUBLE_EQ(sym->Height(), 2.5);
    EXPECT_EQ(sym->SymbFont(), 203);
    EXPECT_EQ(sym->Symb(), 7);
    EXPECT_EQ(sym->SymbCBNK().c3, scb.c3) << "the symbol keeps the territory part as stored";
    EXPECT_FALSE(sym->TrElem(true, nullptr)) << "a 12-digit symbol is left out";
}

// The drawing source's key moves the stored points of a line and a symbol, and its TrKlicRot turns the
// symbol; the identity leaves the line byte for byte, a position point that is undefined stays so, and the
// all-zero key of a source not set up takes every point to the origin.
TEST_F(CopyTest, TheDrawingSourcesKeyMovesAndTurnsAnElement) {
    TGDSourceS gds("Kresba");
    repos.SetWGds(&gds);
    // Keys work in world units while the expected points are stored ones: the shift by 100/200
    // adds 10000/20000, taking the stored 100/200 to 10100/20200.
    const struct {
        const char* Name;
        T2DTransf Key;
        double Rot;
        TLPoint A, B, Sym; // the line's two vertices and the symbol's point, stored (cm)
    } rows[] = {
        {"identity", T2DTransf{}, 0.25, {100, 200}, {300, 400}, {100000, 200000}},
        {"shift", T2DTransfShift(100, 200), 0, {10100, 20200}, {10300, 20400}, {110000, 220000}},
        {"scale", {0, 2, 0, 0, 0, 2}, 0, {200, 400}, {600, 800}, {200000, 400000}},
        {"zero key", {0, 0, 0, 0, 0, 0}, 0, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const auto& r : rows) {
        gds.SetTrKlic(r.Key);
        gds.TrKlicRot = r.Rot;
        // Built anew for each key, because TrElem changes the element itself.
        auto line = Line(115, {{1, 2}, {3, 4}});
        ASSERT_EQ(line->GetLXYpol(0).Y, UndefCoordL);
        const std::vector<uint8_t> before(line->PelSpan().begin(), line->PelSpan().end());
        EXPECT_TRUE(line->TrElem(false, nullptr)) << r.Name;
        EXPECT_EQ(line->GetLXY(0), r.A) << r.Name;
        EXPECT_EQ(line->GetLXY(1), r.B) << r.Name;
        // The undefined mark is an ordinary number in Y; moving it like a coordinate would make
        // the point look defined.
        EXPECT_EQ(line->GetLXYpol(0).Y, UndefCoordL) << r.Name << ": an undefined position point";
        if (std::string(r.Name) == "identity") {
            EXPECT_TRUE(std::equal(before.begin(), before.end(), line->PelSpan().begin(), line->PelSpan().end()))
                << "byte for byte";
        }
        auto sym = TElemObj::CreateFromPel(&repos, SymbolRecord113());
        sym->SetRotat(1.25);
        EXPECT_TRUE(sym->TrElem(false, nullptr)) << r.Name;
        EXPECT_EQ(sym->XYL(), r.Sym) << r.Name;
        EXPECT_EQ(sym->XYLpol().Y, UndefCoordL) << r.Name;
        // The source's turn is subtracted. The identity row has 0.25, giving 1.0 while the points
        // stay put, so the turn does not depend on the key.
        EXPECT_NEAR(sym->Rotat(), 1.25 - r.Rot, 1e-8) << r.Name;
    }
    // gds is a local of this test and repos outlives it, so the pointer is taken back before gds
    // goes.
    repos.SetWGds(nullptr);
}

TEST_F(ReposTest, FilteredCopyForAGeneration2Drawing) {
    TQydSample s;
    s.TypRepository = 3;
    TBuf label = Head(108, 10, 0, 5, PointLim, 34, 0x0102, 0);
    label.resize(ElemHeadLen + 34);
    TBuf level0 = LineRecord115();
    PutU8(level0, 1, 0);
    const std::string name = Write("d.QY15", DrawingOf({CatalogueRecord(), LineRecord115(), label, level0}, s));
    auto r = TLyxRepos::Create(name, omRead);
    ASSERT_EQ(r->RepXY_2(), ss_qy15);
    TEMemoryStream m("", fmCreate);
    r->CopyToStreamEx(m, false, nullptr, 2);
    TBuf got(size_t(m.GetSize()));
    m.Seek(0, platform::TSeekOrigin::soBeginning);
    m.Read(got.data(), int32_t(got.size()));
    ASSERT_GE(got.size(), size_t(2048));
    EXPECT_EQ(+got[49], 7) << "12-digit numbers";
    EXPECT_EQ(+got[870], 2) << "generation 2";
    std::vector<uint8_t> types;
    // Each record is the fixed head, a body whose 32-bit length stands at offset 24, and a further
    // part whose 16-bit length stands at 30, low byte first.
    for (size_t at = 0; at + ElemHeadLen <= got.size();) {
        types.push_back(got[at]);
        at += ElemHeadLen + size_t(I32At(got, at + 24)) + (got[at + 30] | got[at + 31] << 8);
    }
    EXPECT_EQ(types, (std::vector<uint8_t>{127, 126, 115})) << "no label, no level 0, no end mark";

    // Without conversion the label is copied; with the system-only flag only the system records.
    TEMemoryStream same("", fmCreate), sys("", fmCreate);
    r->CopyToStreamEx(same, false, nullptr, 3);
    r->CopyToStreamEx(sys, true, nullptr, 3);
    // The sizes differ by the label alone, so the level 0 record is left out here as well.
    EXPECT_EQ(same.GetSize(), int64_t(got.size()) + ElemHeadLen + 34);
    EXPECT_EQ(sys.GetSize(), int64_t(2048 + CatalogueRecord().size()));
}
