#include "workdrawing/tests/QydBuilder.h"

#include "display/DgData_DbList.h"
#include "display/tests/FakeFontLib.h"

#include "foundation/DLibType.h"
#include "foundation/DLibType_Records.h"
#include "pointlists/tests/SezTestKit.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Dim.h"
#include "workdrawing/DWorkGds_Near.h"

#include <cmath>
#include <numbers>

namespace tarvo::test {
namespace {

// A drawing at drawing scale 1000 shown in two views, drawn in the white one at 1:1000; its
// boundary feature has topology class 1.
class WorkGdsNearTest : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        ResetDLibType();
        ResetHledGlob();
        Open(Path("N.QYD"), otNew, Catalogue({Feature(1, 2, "Hranice", 1), Feature(2, 2, "Plot")})).reset();
        G = Open(Path("N.QYD"), otEdit);
        G->Repos()->SetDrawScale(1000);
        Views = std::make_unique<TTwoViews>(Broker);
        Views->White.FQScale = 0.001;
        G->SetView(&Views->White);
        G->SetDrawParam(0);
        Pom->Cmd = 0;
    }
    void TearDown() override {
        G.reset();
        Views.reset();
        ResetHledGlob();
        ResetDLibType();
        WorkGdsTest::TearDown();
    }
    // An element of the store; its number.
    int32_t Add(TElemObj& el) { return G->Repos()->AddObj(el); }
    std::unique_ptr<TElemObj> Line(const std::vector<TDPoint>& pts, uint16_t idf = 1) {
        auto el = std::make_unique<TElemObj>(G->Repos(), Full(115));
        MakeLine(*el, pts);
        el->SetIdfEl(idf);
        el->dh().PenC = 7;
        el->ComputeLimits();
        return el;
    }
    int32_t AddLine(const std::vector<TDPoint>& pts, uint16_t idf = 1) { return Add(*Line(pts, idf)); }
    // A raw element of the type with the body, its limits the box given.
    int32_t AddRaw(uint8_t typ, const TBuf& body, const TDRect& box) {
        const TDataTransfObj& tr = *G->Repos()->TrObj;
        const TLPoint a = tr.DP_LP(box.P1()), b = tr.DP_LP(box.P2());
        const int32_t lim[4] = {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
        TBuf r = Head(typ, 10, 2, 0, lim, int32_t(body.size()), 0x0102, 0, 7);
        Append(r, body);
        TElemObj el(G->Repos(), Full(typ));
        el.LoadFromPel(r);
        return Add(el);
    }
    void PutPoint(TBuf& b, size_t off, const TDPoint& p) {
        const TLPoint l = G->Repos()->TrObj->DP_LP(p);
        PutI32(b, off, l.X);
        PutI32(b, off + 4, l.Y);
    }
    // A hatch along A (20, 0) - B (30, 0), strokes up to the line y = 4, every 2 m (spacing byte 40 at
    // drawing scale 1000), short ones half long; its stored limits the box given.
    int32_t AddHatch(const TDRect& box) {
        TBuf hatch(36, 0);
        PutPoint(hatch, 1, {20, 0});
        PutPoint(hatch, 9, {30, 0});
        PutPoint(hatch, 17, {15, 4});
        PutPoint(hatch, 25, {35, 4});
        hatch[34] = 50;
        hatch[35] = 40;
        return AddRaw(118, hatch, box);
    }
    int32_t Find(const TDPoint& P, uint16_t kind, double dist = 0.5) {
        Disp().HledGlob.HledPar = kind;
        return G->FindNearest(P, kind, dist, {});
    }
    const TBlizObj& Cand(int32_t i) const { return G->BlObj->BlizkeObj[size_t(i)]; }
    const THledRec& Hit(int32_t i) const { return G->BlObj->HledBliz[size_t(i)]; }
    int64_t Id(int32_t i) const { return Cand(i).o.Data.IDO4; } // a copy: the record is packed

    std::unique_ptr<TGdsPoly> G;
    std::unique_ptr<TTwoViews> Views;
};

TEST_F(WorkGdsNearTest, FiltersByTheRunningCommand) {
    const TElem_Set lines = ElemTypes({6, 111, 115, 121});
    const TElem_Set linesP = lines | ElemTypes({100});
    const TElem_Set textLike = ElemTypes({17, 113, 115, 116, 120, 121, 122});
    TElem_Set lev143 = ElemTypes({11, 17});
    for (int l = 1; l <= 8; ++l)
        lev143.set(size_t(l));
    struct Case {
        uint16_t cmd;
        uint16_t stat;
        bool qyo;
        TElem_Set typ;
        TElem_Set kat;
    };
    const Case cases[] = {
        {62, 0, true, linesP | ElemTypes({114, 123}), AllElemTypes()},
        {64, 0, false, lines, AllElemTypes()},
        {64, 1, false, linesP, AllElemTypes()},
        {94, 2, false, lines, AllElemTypes()},
        {94, 1, false, ElemTypes({116, 122}), AllElemTypes()},
        {143, 0, false, textLike, lev143},
        {999, 0, false, textLike, lev143}, // the sets of the search before
        {0, 0, false, AllElemTypes(), AllElemTypes()},
    };
    for (const Case& c : cases) {
        Pom->Cmd = c.cmd;
        Pom->aC.Stat = c.stat;
        G->JeQYO = c.qyo;
        EXPECT_EQ(Find({500, 500}, HledPata), 0) << c.cmd;
        EXPECT_EQ(G->HledETyp, c.typ) << c.cmd;
        EXPECT_EQ(G->HledEKat, c.kat) << c.cmd;
    }
    Pom->CmdU = 12;
    Find({500, 500}, HledPata);
    EXPECT_EQ(G->HledETyp, linesP | ElemTypes({113, 120})) << "a user command";
    EXPECT_EQ(LibTypeCtx().HledTypAkt & 0x0030, 0x0030);
}

TEST_F(WorkGdsNearTest, ListOnlyAndTheWholeDrawing) {
    AddLine({{0, 0}, {10, 0}});
    ASSERT_EQ(Find({5, 0.1}, HledPata), 1);
    EXPECT_NEAR(Cand(0).o.Data.P[0].X, 5, 1e-9);
    EXPECT_EQ(G->FindNearest({5, 0.1}, HledPata, -0.5, {}), 1) << "a negative distance searches without a box";
    LibTypeCtx().HledTypAkt |= HledOptListOnly;
    EXPECT_EQ(Find({5, 0.1}, HledPata), 0) << "elements are never tested";
    LibTypeCtx().HledTypAkt &= ~HledOptListOnly;
    G->FVlvl = nullptr;
    EXPECT_EQ(G->FindNearest({5, 0.1}, HledPata, 0.5, {}), -1) << "no level record";
}

TEST_F(WorkGdsNearTest, ANegativeDistanceWalksPastTheBox) {
    // A hatch whose stored limits lie far from its strokes: only a walk without the box meets it.
    AddHatch({500, 500, 510, 510});
    EXPECT_EQ(Find({22.05, 3}, HledPata), 0);
    EXPECT_EQ(Find({22.05, 3}, HledPata, -0.5), 1);
}

TEST_F(WorkGdsNearTest, CandidatesOfOnePointMerge) {
    auto a = Line({{0, 0}, {10, 0}});
    auto b = Line({{10, 0}, {10, 10}}, 2);
    a->SetVePID(1, 77);
    b->SetVePID(0, 77);
    const int32_t na = Add(*a), nb = Add(*b);
    ASSERT_EQ(Find({10.05, 0.05}, HledVrchol), 2) << "without the option each line offers the point";
    EXPECT_EQ(G->CandidatePointId(Cand(0)), 77);
    LibTypeCtx().HledTypAkt |= HledOptMergeIds;
    ASSERT_EQ(Find({10.05, 0.05}, HledVrchol), 1);
    EXPECT_TRUE(Cand(0).o.Data.IDO4 == na || Cand(0).o.Data.IDO4 == nb);

    // A list point and the vertex that uses it are one point too.
    TXyzObj0& s = *G->Repos()->XSezObj;
    TDSezRec_2 p = Bod(1230, 5, 1, 20, 0);
    ASSERT_GE(s.PutBod1(p, 0, ""), 0);
    LibTypeCtx().HledTypAkt &= ~HledOptMergeIds;
    ASSERT_EQ(Find({20.05, 0.05}, HledVrchol), 1) << "the list point alone";
    const int32_t pid = -int32_t(Cand(0).o.Data.IDO4);
    ASSERT_GT(pid, 0);
    auto c = Line({{20, 0}, {20, 10}}, 2);
    c->SetVePID(0, pid);
    Add(*c);
    ASSERT_EQ(Find({20.05, 0.05}, HledVrchol), 2);
    LibTypeCtx().HledTypAkt |= HledOptMergeIds;
    ASSERT_EQ(Find({20.05, 0.05}, HledVrchol), 1);
    EXPECT_EQ(Id(0), -pid) << "the list point stays";
}

TEST_F(WorkGdsNearTest, DigitisingOntoALineOfItsOwnClass) {
    // Drawing a boundary (topology class 1) with the list in digitising mode and no list point near.
    TFeatureRec f = Feature(1, 2, "Hranice", 1);
    G->Repos()->ActFeat->SetActFea(f);
    G->Repos()->XSezObj->SetDigitalizace(true);
    Pom->Cmd = 62;
    AddLine({{0, 0}, {0.45, 0}, {0.45, 5}});
    ASSERT_GE(Find({0.1, 0.05}, HledVrchol), 1);
    EXPECT_EQ(Hit(0).aHledPar, HledVrchol) << "the foot 0.1 from the end";
    EXPECT_NEAR(Cand(0).o.Data.P[0].X, 0, 1e-9);
    EXPECT_TRUE(G->JeEndLine);
    ASSERT_GE(Find({0.2, 0.05}, HledVrchol), 1);
    EXPECT_EQ(Hit(0).aHledPar, HledPata) << "0.2 from both ends";
    EXPECT_NEAR(Cand(0).o.Data.P[0].X, 0.2, 1e-9);
    EXPECT_NEAR(Cand(0).d_o, 0.05, 1e-6);
    EXPECT_EQ(Cand(0).o.Data.KK.K_O, 8);
    EXPECT_TRUE(IsUndefDPoint(Cand(0).o.Data.P[1]));

    Pom->Cmd = 0;
    ASSERT_GE(Find({0.2, 0.05}, HledVrchol), 1);
    EXPECT_EQ(Hit(0).aHledPar, HledVrchol) << "only while a line is drawn";
}

TEST_F(WorkGdsNearTest, AreaPickWithLinksKeepsTheLinkedCandidates) {
    G->SetDbLink(std::make_shared<TGdsDbLink>(G.get(), 5, 0));
    auto linked = Line({{0, 0}, {10, 0}});
    const uint8_t link[10] = {10, 0, 0x01, 0x40, 3, 0, 7, 0, 0, 0}; // entity 3, link 7
    linked->AddElAtr(link);
    const int32_t a = AddLine({{0, 0.1}, {10, 0.1}});
    const int32_t b = Add(*linked);
    AddLine({{0, 0.2}, {10, 0.2}});
    LibTypeCtx().HledTypAkt |= HledOptAreaPick | HledOptAreaNoLink;
    ASSERT_EQ(Find({5, 0.12}, HledPata), 2);
    EXPECT_EQ(Id(0), a) << "the first stays without a link";
    EXPECT_EQ(Id(1), b);
    EXPECT_EQ(G->HledETyp, AllElemTypes()) << "reset after the walk";
}

TEST_F(WorkGdsNearTest, AreasWholeOrByRing) {
    auto outer = Line({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    auto inner = Line({{4, 4}, {6, 4}, {6, 6}, {4, 6}, {4, 4}});
    TElemObj area(G->Repos(), ToTypElem(2, 114));
    area.AreaAddPl(*outer);
    area.AreaAddPl(*inner);
    area.SetIdfEl(1);
    area.SetLvlEl(10);
    area.dh().PenC = 7;
    area.dh().BruS = 1;
    area.ComputeLimits();
    area.SetNParCis(MakeNParCis(0, 727181, 0, 0, 0, 0, 15, 2));
    const int32_t n = Add(area);

    ASSERT_EQ(Find({6.1, 5.9}, HledVrchol), 1);
    EXPECT_EQ(Id(0), n);
    EXPECT_EQ(Cand(0).o.Data.iVert(), 5 + 2) << "vertex 2 of the second ring";
    EXPECT_EQ(Find({5.9, 5.5}, HledVrchol), 0) << "in the hole";

    LibTypeCtx().HledTypAkt |= HledOptAreaNoLink;
    ASSERT_EQ(Find({2, 3}, HledVrchol), 1);
    EXPECT_NEAR(Cand(0).o.Data.P[0].X, 2, 1e-9) << "at the pointer";
    EXPECT_EQ(Cand(0).d_o, 0);
    EXPECT_EQ(Cand(0).o.Data.KK.K_O, 8);
    G->Repos()->GotoObj_(G->Repos()->St, n);
    G->Repos()->St.ActObj->SetNParCis(MakeNParCis(0, 727181, 0, 0, 0, 0, 0, 2));
    G->Repos()->St.ActObj->ElStat |= esBody;
    G->Repos()->St.ActObj->Post();
    EXPECT_EQ(Find({2, 3}, HledVrchol), 0) << "parcel part 0";
}

TEST_F(WorkGdsNearTest, CentroidLabels) {
    SetGdsFontLib(std::make_unique<TFakeFontLib>());
    Views->White.VFlag |= 0x0200;
    G->SetDrawParam(0);
    TBuf r = Head(122, 10, 2, 0, EmptyLim, 44, 0, 0, 7);
    r.resize(40 + 44);
    auto c = TElemObj::CreateFromPel(G->Repos(), r);
    c->SetHeight(1);
    c->SetWidth(1);
    c->SetXYD({50, 50});
    c->SetXYCTxD({53, 50});
    c->SetCentrCisA("A12", 1);
    c->ComputeLimits();
    const int32_t n = Add(*c);
    ASSERT_EQ(Find({50.05, 50.05}, HledVrchol), 1) << "the centroid point";
    EXPECT_EQ(Id(0), n);
    if (!Disp().BlizkeGlob)
        Disp().BlizkeGlob = std::make_unique<TBlizkeGds>();
    Disp().BlizkeGlob->Clear();
    EXPECT_EQ(Find({50.05, 50.05}, HledVztazny), 0) << "reference mode adds to the shell's list";
    ASSERT_EQ(Disp().BlizkeGlob->nBlizObj, 1);
    EXPECT_NEAR(Disp().BlizkeGlob->BlizkeObj[0].o.Data.P[0].X, 50, 1e-9) << "the label's position";
    EXPECT_EQ(Disp().BlizkeGlob->BlizkeObj[0].o.Data.KK.K_O, 8);
    SetGdsFontLib(nullptr);
}

// Point labels offer the frame of their lettered text, dimensions their lettered values and their
// lines; each only while its switch of the view is on.
TEST_F(WorkGdsNearTest, PointLabelsAndDimensions) {
    SetGdsFontLib(std::make_unique<TFakeFontLib>());
    G->SetDrawParam(0);
    TAbstractRepos& r = *G->Repos();
    TElemObj label(&r, Full(109));
    label.SetPvb0({50, 50}, 0, r.TrObj->ToLong(123.0), TCisloBoduKM::Of(UndefCisloBoduK), 1, 1, 0, 1);
    label.SetLvlEl(10);
    label.dh().PenC = 7;
    label.ComputeLimits();
    const int32_t nl = Add(label);
    ASSERT_EQ(Find({50.05, 49.95}, HledPata), 1) << "the frame's corner at the label's point";
    EXPECT_EQ(Id(0), nl);
    Views->White.VFlag &= uint16_t(~0x0800);
    G->SetDrawParam(0);
    EXPECT_EQ(Find({50.05, 49.95}, HledPata), 0) << "heights switched off";

    // A stationing along (0, 0) - (12.5, 0): its value "12.50" stands at vertex 1, the mark at the
    // start runs 2 m along the line.
    auto dim = [&](uint8_t ktyp, uint16_t kflag, const std::vector<TDPoint>& pts) {
        TElemObj el(&r, Full(33));
        TDimElemHdr h;
        h.ktyp = ktyp;
        h.Hmul = h.Wmul = 50;
        el.SetDimHdr(h);
        for (size_t k = 0; k < pts.size(); ++k)
            EXPECT_TRUE(el.AddDimVert(test::DimVert(pts[k].X, pts[k].Y, uint16_t(k + 1)), true));
        h = el.DimHdr();
        h.kflag = kflag;
        h.TeOkraj = 100;
        el.SetDimHdr(h);
        el.SetLvlEl(10);
        el.dh().PenC = 7;
        el.ComputeLimits();
        return Add(el);
    };
    const int32_t ns = dim(2, 0, {{0, 100}, {12.5, 100}});
    ASSERT_EQ(Find({12.55, 99.95}, HledPata), 1);
    EXPECT_EQ(Id(0), ns);
    EXPECT_EQ(Cand(0).o.Data.iVert(), -1) << "the text of value 1";
    ASSERT_EQ(Find({1, 100.05}, HledPata), 1);
    EXPECT_EQ(Cand(0).o.Data.iVert(), 0) << "the start mark";
    EXPECT_EQ(Find({6, 100.05}, HledPata), 0);

    // A drawn dimension with its dimension line; switched off it offers nothing.
    const int32_t nd = dim(10, 0x0001, {{0, 200}, {10, 200}});
    ASSERT_GE(Find({6, 200.05}, HledPata), 1);
    EXPECT_EQ(Id(0), nd);
    EXPECT_NEAR(Cand(0).o.Data.P[0].X, 6, 1e-6);
    Views->White.VFlag &= uint16_t(~0x8000);
    G->SetDrawParam(0);
    EXPECT_EQ(Find({6, 200.05}, HledPata), 0);
    SetGdsFontLib(nullptr);
}

TEST_F(WorkGdsNearTest, SightsAndHatchesInReferenceMode) {
    // At 1:1000 a view millimetre is a metre. A station at (0, 0) sighting (10, 0) with gaps of 1 mm
    // and stubs of 5 mm that overlap, so one line from 1 to 9; and (0, 1.5) whose rest beyond its gaps
    // is under one view millimetre.
    TBuf sight;
    const TDPoint pts[3] = {{0, 0}, {10, 0}, {0, 1.5}};
    const uint16_t gaps[3][4] = {{0, 0, 0, 0}, {20, 100, 20, 100}, {20, 0, 20, 0}};
    sight.assign(4 + 3 * 24, 0);
    PutU16(sight, 0, 3);
    for (int i = 0; i < 3; ++i) {
        PutPoint(sight, size_t(4 + 24 * i + 8), pts[i]);
        for (int k = 0; k < 4; ++k)
            PutU16(sight, size_t(4 + 24 * i + 16 + 2 * k), gaps[i][k]);
    }
    AddRaw(117, sight, {0, 0, 10, 1.5});
    ASSERT_EQ(Find({5, 0.1}, HledVztazny), 1);
    EXPECT_NEAR(Cand(0).o.Data.P[0].X, 0, 1e-9) << "the station";
    EXPECT_EQ(Cand(0).o.Data.KK.K_O, 8);
    EXPECT_EQ(Find({0.05, 1.2}, HledPata), 0) << "1.5 m less two 1 m gaps is below a view millimetre";
    ASSERT_EQ(Find({0.2, 0.05}, HledPata), 0) << "inside the gap";
    ASSERT_EQ(Find({5, 0.05}, HledPata), 1);
    EXPECT_EQ(Cand(0).o.Data.iVert(), 1);

    // The hatch's strokes every 2 m from A (20, 0), the short ones half long.
    AddHatch({15, 0, 35, 4});
    ASSERT_EQ(Find({22.05, 3}, HledPata), 1) << "the second, full stroke";
    EXPECT_NEAR(Cand(0).o.Data.P[0].X, 22, 1e-6);
    EXPECT_EQ(Find({20.05, 3}, HledPata), 0) << "the first stroke is short";
    ASSERT_EQ(Find({22.05, 3}, HledVztazny), 1);
    EXPECT_NEAR(Cand(0).o.Data.P[0].X, 20, 1e-9) << "point A";

    TObjSelect o;
    o.Source = G->GdsHandle();
    o.Data.IDO4 = Cand(0).o.Data.IDO4;
    TDPoint P;
    double sm = -1;
    ASSERT_TRUE(G->SmerBlizkyBod(o, P, sm));
    EXPECT_NEAR(sm, 0, 1e-12) << "from A to B";
}

TEST_F(WorkGdsNearTest, DirectionsAndVertexRecords) {
    TElemObj text(G->Repos(), Full(17));
    text.LoadFromPel(TextRecordABC());
    text.SetRotat(0);
    TObjSelect o;
    o.Source = G->GdsHandle();
    o.Data.IDO4 = Add(text);
    TDPoint P;
    double sm = 0;
    ASSERT_TRUE(G->SmerBlizkyBod(o, P, sm));
    EXPECT_NEAR(sm, 1.5 * std::numbers::pi, 1e-12);
    o.Data.IDO4 = AddLine({{0, 0}, {0, 10}});
    o.Data.P[0] = {0, 5};
    ASSERT_TRUE(G->SmerBlizkyBod(o, P, sm));
    EXPECT_NEAR(sm, 0.5 * std::numbers::pi, 1e-9);
    o.Data.IDO4 = 999;
    EXPECT_FALSE(G->SmerBlizkyBod(o, P, sm));

    TSelObjVert_2 v;
    v.StatQ = 6;
    v.XY = {3, 4};
    v.XYpol = UndefDPoint;
    v.exN.KK = {3, 0};
    G->TestSelVert(nullptr, v);
    EXPECT_NEAR(v.XYpol.X, 3, 0);
    EXPECT_EQ(v.exN.KK.K_P, 3);
    EXPECT_EQ(v.exN.KK.K_O, -int(G->Repos()->XSezObj->iTpObr()));
    TSelObjVert_2 same = v;
    same.XYpol = UndefDPoint;
    G->TestSelVert(G.get(), same);
    EXPECT_TRUE(IsUndefDPoint(same.XYpol)) << "nothing from the drawing itself";
}

} // namespace
} // namespace tarvo::test
