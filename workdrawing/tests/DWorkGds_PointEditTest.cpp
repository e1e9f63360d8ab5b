/*
 * Builds small drawings in memory and checks how changing one survey point spreads to the elements
 * drawn on it: line vertices, labels, sighting symbols, dimensions and versioned VFK elements. The
 * fixture opens a drawing, redirects the protocol output into a string list and offers helpers
 * that add elements and return their numbers. A typical test adds elements, calls one of the Zmena
 * methods on G, then reloads the elements by number and compares stored coordinates. Comparisons
 * are made in the drawing's stored units, so results are expected to match exactly rather than
 * within a tolerance, except for a few angles and label positions. The last tests run the link the
 * other way, from the point list into the drawing and from a drawing selection into the list
 * filter.
 */
#include "workdrawing/tests/QydBuilder.h"

#include "foundation/SIGLIB.h"
#include "pointlists/SezObj0_Filtr.h"
#include "pointlists/SezXYZ0.h"
#include "pointlists/tests/SezTestKit.h"
#include "store/DWorkObj_Label.h"
#include "store/DWorkObj_WorkSour.h"
#include "workdrawing/DWorkGds_Naznac.h"

#include <cmath>
#include <numbers>

namespace tarvo::test {
namespace {

constexpr uint32_t MskBoundary = 0x0200u << 16; // w2 bit of the ownership-boundary features

class WorkGdsPointEditTest : public WorkGdsDrawingTest {
protected:
    // The base SetUp must run first, since OpenNew relies on the fixture it prepares. Feature 1
    // carries the boundary bit and feature 2 is plain; AddLine uses 2 by default, so a test gets
    // boundary behaviour only by asking for feature 1.
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        OpenNew("B.QYD", {Feature(1, 2, "Hranice", 1, MskBoundary), Feature(2, 2, "Plot")});
        ASSERT_NE(R().XSezObj, nullptr);
        // Attached once, to the list of the drawing opened here. Tests that call OpenNew again do
        // not repeat it and do not read Prot.
        R().XSezObj->ExtTiskProt = [this](bool, const std::string& s) { Prot.push_back(s); };
    }
    TXyzObj0& Sez() { return *R().XSezObj; }
    TLPoint L(const TDPoint& p) { return R().TrObj->DP_LP(p); }
    TDPoint D(const TLPoint& p) { return R().TrObj->LP_DP(p); }
    // A line of the type through the points (list points keep their numbers), in feature idf.
    int32_t AddLine(uint8_t typ, const std::vector<TDSezRec_2>& pts, uint16_t idf = 2, uint16_t flag = 0) {
        TElemObj el(&R(), Full(115));
        // The element starts as an empty type 115 line and is retyped before any vertex is added,
        // so every vertex goes in under the final type.
        MakeLine(el, {});
        if (typ != 115)
            el.SetTypEl(typ);
        for (size_t i = 0; i < pts.size(); ++i)
            el.AddDPoint(pts[i], i == 0 ? 0 : 1);
        el.SetIdfEl(idf);
        el.SetLvlEl(10);
        el.eh().EFlag |= flag;
        // The limits are computed from the finished vertices, so this has to follow the last
        // AddDPoint and precede AddObj.
        el.ComputeLimits();
        return R().AddObj(el);
    }
    // Takes only the number from b and the place from at, so a label can stand away from its point
    // or on top of a foreign one.
    int32_t AddLabel(uint8_t typ, const TDSezRec_2& b, const TDPoint& at) {
        TElemObj el(&R(), Full(typ));
        el.SetPcb0(at, 0, b.CbN, 1, 1, 0, 0);
        el.SetIdfEl(2);
        el.SetLvlEl(10);
        el.ComputeLimits();
        return R().AddObj(el);
    }
    // Loads element n into the i_St cursor and returns that cursor's object. Copy any value needed
    // later, because the next Get repositions the same cursor. EXPECT is used since ASSERT cannot
    // appear in a function that returns a value.
    TElemObj& Get(int32_t n) {
        EXPECT_TRUE(R().GotoObj_(R().i_St, n));
        return *R().i_St.ActObj;
    }
    // Works on a copy, so number, codes and height stay those of b. XYpol is set half a metre from
    // XY in both axes, e.g. 101, 102 gives 101.5, 102.5, which lets a test tell which of the two a
    // vertex received.
    static TDSezRec_2 Moved(TDSezRec_2 b, double x, double y) {
        b.XY = {x, y};
        b.XYpol = {x + 0.5, y + 0.5};
        return b;
    }

    std::vector<std::string> Prot;
};

TEST_F(WorkGdsPointEditTest, VerticesExactlyOnThePointMove) {
    const TDSezRec_2 p = Bod(1, 1, 1, 100, 100), q = Bod(1, 1, 2, 110, 100), r = Bod(1, 1, 3, 110, 110);
    TDSezRec_2 near = Bod(1, 1, 4, 0, 0);
    // Going through stored units and back gives a neighbour exactly one unit away, the smallest
    // difference the drawing can hold.
    near.XY = D({L(p.XY).X + 1, L(p.XY).Y}); // one stored unit beside the point
    const int32_t ring = AddLine(121, {p, q, r, p});
    const int32_t off = AddLine(121, {near, q});
    const int32_t pos2 = AddLine(115, {p, q});
    const int32_t poly2 = AddLine(111, {p, q, r, p});
    // Read before the move, as the later check needs the untouched value.
    const TLPoint poly2Pol = Get(poly2).GetLXYpol(0);

    const TDSezRec_2 n = Moved(p, 101, 102);
    G->ZmenaPolohyBodu(p, n);

    EXPECT_EQ(Get(ring).GetLXY(0), L(n.XY)) << "a closed ring gets both vertices";
    EXPECT_EQ(Get(ring).GetLXY(3), L(n.XY));
    EXPECT_EQ(Get(ring).GetLXY(1), L(q.XY));
    EXPECT_EQ(Get(off).GetLXY(0), L(near.XY)) << "one stored unit away is another point";
    EXPECT_EQ(Get(pos2).GetLXY(0), L(n.XY));
    EXPECT_EQ(Get(pos2).GetLXYpol(0), L(n.XYpol)) << "a Polyline_2 vertex takes the position point";
    EXPECT_EQ(Get(poly2).GetLXY(0), L(n.XY));
    EXPECT_EQ(Get(poly2).GetLXYpol(0), poly2Pol) << "a Polygon_2 vertex keeps its own";
}

TEST_F(WorkGdsPointEditTest, LabelsGoByNumberSymbolsSightingsAndDimensionsByPosition) {
    // Both points share coordinates and differ only in number, which separates matching by number
    // from matching by position.
    const TDSezRec_2 p = Bod(1, 1, 1, 100, 100), o = Bod(1, 1, 9, 100, 100);
    const int32_t own = AddLabel(125, p, {103, 104});
    const int32_t other = AddLabel(125, o, {100, 100});

    TElemObj s(&R(), Full(117));
    TNaznacBody body(s, false);
    body.Resize(3);
    TNaznacMerVertN v;
    // Vertex 0 lies off the point, while 1 and 2 both lie on it, so moving just the first match
    // can be told from moving all of them.
    v.PL = L({90, 90});
    body.Set(0, v);
    v.PL = L(p.XY);
    body.Set(1, v);
    body.Set(2, v);
    s.SetIdfEl(2);
    s.SetLvlEl(10);
    s.ComputeLimits();
    const int32_t sight = R().AddObj(s);

    // Builds a dimension from the point to 100, 90, both ends 10 m apart; only the kind differs
    // between the two calls.
    auto dim = [&](uint8_t ktyp) {
        TElemObj el(&R(), Full(33));
        TDimElemHdr h;
        h.ktyp = ktyp;
        el.SetDimHdr(h);
        EXPECT_TRUE(el.AddDimVert(DimVert(p.XY.X, p.XY.Y, 1), true));
        EXPECT_TRUE(el.AddDimVert(DimVert(100, 90, 2), true));
        el.SetIdfEl(2);
        el.SetLvlEl(10);
        el.ComputeLimits();
        return R().AddObj(el);
    };
    const int32_t d1 = dim(1), d3 = dim(3);
    // Taken before the move. The 16-bit field is read as unsigned and widened, so the later
    // subtraction is done in plain 32-bit arithmetic.
    const int32_t len0 = int32_t(uint16_t(Get(d1).GetDim_ox(1)));

    // The displacement is 0, 6: the label at 103, 104 should end at 103, 110 and the dimension
    // should grow from 10 to 16.
    const TDSezRec_2 n = Moved(p, 100, 106);
    G->ZmenaPolohyBodu(p, n);

    EXPECT_EQ(D(Get(own).XYL()).X, 103);
    EXPECT_NEAR(D(Get(own).XYL()).Y, 110, 1e-9) << "the label of the point is shifted by the displacement";
    EXPECT_EQ(Get(other).XYL(), L({100, 100})) << "another point's label on the point stays";
    EXPECT_EQ(Get(sight).GetNaznaXYL(1), L(n.XY)) << "the first sighting vertex on the point moves";
    EXPECT_EQ(Get(sight).GetNaznaXYL(2), L(p.XY)) << "a later one stays";
    EXPECT_EQ(Get(d1).GetDimP1L(0), L(n.XY));
    double a1 = 0, l1 = 0;
    AzimDistLP(L(n.XY), L({100, 90}), a1, l1);
    EXPECT_NEAR(Get(d1).DimHdr().SmKc, a1, 1e-9) << "the dimension line's new direction";
    // Three quarters of a turn are added to the line's direction and the sum is wrapped below a
    // full turn.
    EXPECT_NEAR(Get(d1).DimHdr().SmVc, std::fmod(a1 + 1.5 * std::numbers::pi, 2 * std::numbers::pi), 1e-9);
    // 10 m became 16 m: in stored hundredths half the change is 300.
    EXPECT_EQ(int32_t(uint16_t(Get(d1).GetDim_ox(1))) - len0, 300);
    EXPECT_EQ(Get(d3).GetDimP1L(0), L(p.XY)) << "a dimension of kind 3 has no point ends";
}

TEST_F(WorkGdsPointEditTest, ListChangeRecordWritesByItsBits) {
    const TDSezRec_2 p = Bod(1, 1, 1, 100, 100), q = Bod(1, 1, 2, 110, 100);
    const int32_t vfk = AddLine(121, {p, q}, 2, EFlagVfk);
    const int32_t plain = AddLine(121, {p, q});
    R().SetModEditVFK(true);
    const int32_t count = R().Count();

    // This is a reference to the record held by G, so its fields persist between calls. Applying a
    // change clears bit 1, which is why StZmen is set anew before each call.
    TDokonciZmenuBodu& z = G->DokonciZmenuBoduRec();
    z.StZmen = 1 | 8; // the height alone
    z.BodS = p;
    z.BodN = p;
    z.BodN.Z = 250.5;
    G->ZmenaPolohyBoduN(z, false);
    EXPECT_EQ(z.StZmen & 1, 0u) << "applied once";
    EXPECT_EQ(R().TrObj->ToDouble(Get(vfk).GetVeZL(0)), 250.5) << "rewritten in place";
    EXPECT_EQ(R().Count(), count) << "no replacement element";
    EXPECT_EQ(R().TrObj->ToDouble(Get(plain).GetVeZL(0)), 250.5);

    // From the list while it saves, VFK elements are changed only by a forced change.
    z.StZmen = 1 | 2;
    z.BodN = Moved(p, 100, 101);
    G->ZmenaPolohyBoduN(z);
    EXPECT_EQ(Get(vfk).GetLXY(0), L(p.XY));
    EXPECT_EQ(Get(plain).GetLXY(0), L({100, 101}));
    z.StZmen = 1 | 2 | 0x80;
    // The plain line now stands at 100, 101, so the old point must be the previous new one. The
    // VFK line is still at p and is not matched by this call.
    z.BodS = z.BodN;
    z.BodN = Moved(p, 100, 102);
    G->ZmenaPolohyBoduN(z);
    EXPECT_EQ(Get(plain).GetLXY(0), L({100, 102}));
    z.StZmen = 1 | 2 | 0x80;
    // Back to p, where only the VFK line remains; BodN still holds 100, 102 from the step before.
    z.BodS = p;
    G->ZmenaPolohyBoduN(z);
    EXPECT_EQ(Get(vfk).GetLXY(0), L({100, 102})) << "a forced change reaches VFK elements";
}

TEST_F(WorkGdsPointEditTest, AMovedPointOfAVfkLineInVfkEditModeMakesANewVersion) {
    // Drops the drawing opened by SetUp before another with its own feature table takes its place.
    G.reset();
    OpenNew("V.QYD", {Feature(1, 2, "A"), Feature(2, 2, "Zed", 0, 0x01), Feature(3, 2, "Zed nova"),
                      Feature(4, 2, "B"), Feature(5, 2, "Zed stara")});
    // The bit index is the feature number of the line added below.
    R().LFeaM->IsEdLineVFK.SetBit(2, true);
    const TDSezRec_2 p = Bod(1, 1, 1, 100, 100), q = Bod(1, 1, 2, 110, 100);
    const int32_t n = AddLine(121, {p, q}, 2, EFlagVfk);
    R().SetModEditVFK(true);
    // An added element takes the next number, so the new version is looked up as count + 1.
    const int32_t count = R().Count();
    TDokonciZmenuBodu& z = G->DokonciZmenuBoduRec();
    z.StZmen = 1 | 2;
    z.BodS = p;
    z.BodN = Moved(p, 100, 104);
    G->ZmenaPolohyBoduN(z, false);
    EXPECT_EQ(Get(n).IdfEl(), 5) << "the old version";
    EXPECT_EQ(Get(n).GetLXY(0), L(p.XY));
    ASSERT_EQ(R().Count(), count + 1);
    EXPECT_EQ(Get(count + 1).IdfEl(), 3) << "the new version";
    EXPECT_EQ(Get(count + 1).GetLXY(0), L({100, 104}));
}

TEST_F(WorkGdsPointEditTest, AMovedPointVersionsVfkBoundariesAndShiftsOtherKinds) {
    G.reset();
    OpenNew("W.QYD", {Feature(1, 2, "Hranice", 1, 0x00000001), Feature(2, 2, "Budova", 2),
                      Feature(3, 2, "Budova zmena", 2), Feature(5, 2, "Hranice_S", 1, 0x02000001),
                      Feature(6, 2, "Hranice_N", 1, 0x00200001)});
    const TDSezRec_2 p = Bod(1, 1, 1, 100, 100), q = Bod(1, 1, 2, 110, 100);
    const int32_t hranice = AddLine(121, {p, q}, 1, EFlagVfk);
    // Drawn in the opposite direction, so the moved point is vertex 1 here and vertex 0 in the
    // boundary.
    const int32_t budova = AddLine(121, {q, p}, 2, EFlagVfk);
    R().SetModEditVFK(true);
    const int32_t count = R().Count();
    G->ZmenaPolohyBodu(p, Moved(p, 100, 103));

    EXPECT_EQ(Get(hranice).IdfEl(), 5) << "the old version stays";
    EXPECT_EQ(Get(hranice).GetLXY(0), L(p.XY));
    EXPECT_EQ(Get(budova).IdfEl(), 3) << "a building goes on under the next feature";
    EXPECT_EQ(Get(budova).ElIdx.eid.IDF, 3) << "its address entry follows, so topology sees the new feature";
    EXPECT_EQ(Get(budova).GetLXY(1), L({100, 103}));
    // One extra element for two changed lines: the boundary was split into versions, the building
    // was changed in place.
    ASSERT_EQ(R().Count(), count + 1);
    TElemObj& nova = Get(count + 1);
    EXPECT_EQ(nova.IdfEl(), 6) << "the new version";
    EXPECT_EQ(nova.GetLXY(0), L({100, 103}));
    // The new version must carry neither of the two 0x1800 flag bits.
    EXPECT_EQ(nova.eh().EFlag & 0x1800, 0);
}

TEST_F(WorkGdsPointEditTest, SinglePointChangesWriteTheVerticesOnThePoint) {
    TDSezRec_2 p = Bod(1, 1, 1, 100, 100), q = Bod(1, 1, 2, 110, 100);
    const int32_t line = AddLine(115, {p, q});
    const int32_t label = AddLabel(125, p, {101, 101});

    p.KK = {2, 1};
    p.atrN = 0x25;
    G->ZmenaTpBodu(p);
    EXPECT_EQ(Get(line).GetVeKKop(0).K_O, 2);
    EXPECT_EQ(Get(line).GetVeBatr(0), 0x25);
    EXPECT_EQ(Get(line).GetVeBatr(1), q.atrN) << "only the vertex on the point";

    p.Z = 312.25;
    G->ZmenaVyskyBodu(p);
    EXPECT_EQ(R().TrObj->ToDouble(Get(line).GetVeZL(0)), 312.25);

    const TDSezRec_2 renamed = Bod(1, 1, 77, 100, 100);
    // The vertex is found by position and the label by its old number, as the label stands at 101,
    // 101. The leading 5 ends up as the vertex's PID.
    G->ZmenaCislaBodu(5, p.XY, &p.CbN, &renamed.CbN);
    EXPECT_EQ(Get(line).GetVeCbKM(0), renamed.CbN);
    EXPECT_EQ(Get(line).GetVePID(0), 5);
    EXPECT_EQ(Get(label).ToPcbCb().c12().c3.bo, 77) << "the label of the old number";

    TWorkSourRec2 s{}, b{};
    // Addresses one vertex directly by element number and vertex index, with XYL as the old
    // position it must still have.
    s.OID = line;
    s.Idv = 1;
    s.XYL = L(q.XY);
    b.XYL = L({111, 101});
    b.XYpol = L({111.5, 101.5});
    b.exN.cbN = Bod(1, 1, 88, 0, 0).CbN;
    EXPECT_TRUE(G->ZmenaResem(s, b));
    EXPECT_EQ(R().St.ActObj->GetLXY(1), b.XYL) << "left changed in the main cursor";
    EXPECT_EQ(R().St.ActObj->GetLXYpol(1), b.XYpol);
    s.XYL = L({50, 50});
    EXPECT_FALSE(G->ZmenaResem(s, b)) << "nothing on the old point";
}

TEST_F(WorkGdsPointEditTest, DeviationProtocolOncePerMoveAndAgainstTheLimit) {
    const TDSezRec_2 p = Bod(1, 1, 1, 100, 100), q = Bod(1, 1, 2, 110, 100), r = Bod(1, 1, 3, 100, 110);
    AddLine(121, {p, q}, 1);
    AddLine(121, {p, r}, 1);
    TDSezRec_2 n = Moved(p, 100.1, 100.1);
    // The deviation runs from the old point 100, 100 to the new XYpol 100.3, 100, hence 0.30; from
    // the new XY it would be about 0.22.
    n.XYpol = {100.3, 100}; // dp 0.30 against 0.396 for code 3
    G->ZmenaPolohyBodu(p, n);
    ASSERT_EQ(Prot.size(), 4u) << "two boundary elements, one protocol";
    EXPECT_EQ(Prot[0], "Zpřesnění vlastnické hranice");
    EXPECT_EQ(Prot[3], "   dp=0.30  mezni=0.40");

    struct Case {
        int8_t ko;
        double dx;
        bool over;
    };
    // 0.39 and 0.40 straddle the limit of 0.396, which prints as 0.40. With code 0 even 0.01 is
    // reported as exceeded.
    for (const Case c : {Case{3, 0.39, false}, Case{3, 0.40, true}, Case{0, 0.01, true}}) {
        Prot.clear();
        // The first move left the vertices at 100.1, 100.1. Old and new XY are equal here, so each
        // case starts from the same place and only XYpol varies.
        TDSezRec_2 s = Bod(1, 1, 1, 100.1, 100.1, c.ko);
        TDSezRec_2 m = Moved(s, 100.1, 100.1);
        m.XYpol = {100.1 + c.dx, 100.1};
        G->ZmenaPolohyBodu(s, m);
        ASSERT_EQ(Prot.size(), 4u);
        EXPECT_EQ(Prot[3].find("    Překročena !") != std::string::npos, c.over) << Prot[3];
    }
}

TEST_F(WorkGdsPointEditTest, RefinementKeepsTheOldImage) {
    TDSezRec_2 p = Bod(1, 1, 1, 100, 100), q = Bod(1, 1, 2, 110, 100);
    Sez().PutBod(p);
    const int32_t line = AddLine(121, {p, q}, 1);
    TDSezRec_2 n = Bod(1, 1, 7, 100.2, 100.2);
    n.XYpol = {100.2, 100.2};
    Sez().PutBod(n);
    // Cleared so that Prot[0] belongs to the move and not to the list saves above.
    Prot.clear();
    G->ZmenaPolohyBodu(p, n, true, true);
    EXPECT_EQ(Get(line).GetLXY(0), L(p.XY)) << "the new point's image is the old one";
    EXPECT_EQ(Get(line).GetVeCbKM(0), n.CbN) << "a complete replacement writes the number";
    ASSERT_TRUE(Sez().GetBod(n.CbN));
    EXPECT_EQ(Sez().XYZData()->ActBod->Bod().XY, p.XY);
    ASSERT_FALSE(Prot.empty());
    EXPECT_EQ(Prot[0], "Zpřesnění vlastnické hranice - obraz nového bodu převzat z původního bodu !");
}

TEST_F(WorkGdsPointEditTest, SavingThroughTheListMovesTheVertices) {
    TDSezRec_2 p = Bod(1, 1, 1, 100, 100), q = Bod(1, 1, 2, 110, 100);
    Sez().PutBod(p);
    Sez().PutBod(q);
    const int32_t line = AddLine(121, {p, q});
    // The list must be linked to this drawing, otherwise saving a point could not reach the line.
    ASSERT_EQ(Sez().PracKresba(), G.get());
    ASSERT_TRUE(Sez().GetBod(p.CbN));
    TDSezRec_2 b = Sez().XYZData()->ActBod->Bod();
    b.XY = {105, 95};
    Sez().PutBod1(b, 0, "");
    EXPECT_EQ(Get(line).GetLXY(0), L({105, 95}));
    EXPECT_EQ(Get(line).GetLXY(1), L(q.XY));
}

TEST_F(WorkGdsPointEditTest, ListFilterOfSelectedElementsAsksTheDrawing) {
    const TDSezRec_2 a = Bod(1, 1, 1, 100, 100), b = Bod(1, 1, 2, 110, 100), c = Bod(1, 1, 3, 120, 100),
                     d = Bod(1, 1, 4, 130, 100);
    for (TDSezRec_2 x : {a, b, c, d})
        Sez().PutBod(x);
    const int32_t l1 = AddLine(121, {a, b});
    const int32_t l2 = AddLine(121, {b, c});
    // Never selected, so d has no selected element and must stay outside the filter.
    AddLine(121, {c, d});
    TXyzSelFiltr& f = *Sez().BodSel;
    // Gives one digit per point in the order a, b, c, d; "1110" means all but d pass.
    auto admitted = [&] {
        std::string s;
        for (TDSezRec_2 x : {a, b, c, d})
            s += f.BodInSel(x, "") ? '1' : '0';
        return s;
    };

    f.SetQydSelObj(true);
    EXPECT_EQ(G->FBodyInSelObj, nullptr) << "nothing selected: no set";
    EXPECT_EQ(admitted(), "0000");

    for (const int32_t n : {l1, l2}) {
        ASSERT_TRUE(G->SetSelectionInd(n, elSelect));
        R().wSt.ActObj->Post();
    }
    // Requested again after selecting, because the first request found nothing and left no set.
    // The two lines hold four vertices but b is shared, giving three numbers.
    f.SetQydSelObj(true);
    ASSERT_NE(G->FBodyInSelObj, nullptr);
    EXPECT_EQ(G->FBodyInSelObj->Count(), 3) << "the shared number once";
    EXPECT_EQ(admitted(), "1110");
    f.ClearBodSel();
    EXPECT_EQ(G->FBodyInSelObj, nullptr);
    EXPECT_TRUE(G->BodInJednoLV(d));
}

} // namespace
} // namespace tarvo::test
