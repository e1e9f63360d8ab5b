// The geometry writer over design files made from the program's 2D seed (and the outside 3D one): lines
// cut into line strings of 101 vertices joined in complex elements, moves, invisible and fence segments,
// arcs and circles, the styles a drawing's line styles become and the pen-width weight; offset lines,
// areas with holes and slope hatches.
#include "export/drawing/LyxDgn_Geom.h"

#include "dgn/model/DgnObjN_Put.h" // DgnUnitScale
#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "dgn/model/tests/OgrInfo.h"
#include "export/drawing/tests/DgnExportFixture.h"
#include "platform/Files.h"
#include "store/FeatObj.h"
#include "workdrawing/DWorkGds_DgnGeom.h"
#include "workdrawing/DWorkGds_Srafa.h"
#include "workdrawing/tests/ExportFixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <set>
#include <stdexcept>
#include <tuple>

namespace tarvo::test {
namespace {

// One element of the file: its type, a component of a complex element or not, its vertices.
struct TPrvek {
    int32_t Typ = 0;
    bool Komponenta = false;
    size_t Vrcholy = 0;
    bool operator==(const TPrvek&) const = default;
};

std::ostream& operator<<(std::ostream& o, const TPrvek& p) {
    return o << "{" << p.Typ << (p.Komponenta ? " in" : "") << " " << p.Vrcholy << "}";
}

class DgnGeomTest : public WorkGdsExportTest {
protected:
    void SetUp() override {
        WorkGdsExportTest::SetUp();
        OpenPlan({Feat(1, "Hranice", 7)});
        Zaznam.LVL = 10;
        Zaznam.COL = 3;
        Zaznam.SIL = 1;
        Kopie = Zaznam;
    }
    void TearDown() override {
        W.reset();
        Dgn.reset();
        WorkGdsExportTest::TearDown();
    }
    // A new design file of the seed's bytes with the writer over it.
    void Otevri(const std::string& seed = DgnSeed2D()) {
        W.reset();
        Dgn.reset();
        Soubor = Write("out.dgn", seed);
        Dgn = std::make_unique<TDgnObj>(Soubor, fmOpenReadWrite | fmShareExclusive, nullptr);
        ZeSemene = Dgn->CountRec();
        W = std::make_unique<TDgnGeomWriter>(*Dgn, Popis);
        W->NastavZaznam(Zaznam, Kopie, Varianta);
    }
    std::unique_ptr<TElemObj> Linie(const std::vector<TDPoint>& pts, const std::vector<uint8_t>& geo = {}) {
        auto el = std::make_unique<TElemObj>(&R(), Full(115));
        MakeLine(*el, pts, geo);
        if (!geo.empty())
            el->SetGeom(0, geo[0]);
        return el;
    }
    static std::vector<TDPoint> Body(int32_t n, bool uzavrene = false) {
        std::vector<TDPoint> p;
        for (int32_t i = 0; i < n; ++i) {
            const double a = 2 * std::numbers::pi * (uzavrene ? i % (n - 1) : i) / n;
            p.push_back({X0 + 50 * std::cos(a), Y0 + 50 * std::sin(a)});
        }
        return p;
    }
    // An area of the rings, the first outside.
    std::unique_ptr<TElemObj> Oblast(const std::vector<std::unique_ptr<TElemObj>>& prsteny) {
        auto el = std::make_unique<TElemObj>(&R(), ToTypElem(2, 114));
        for (const auto& p : prsteny)
            el->AreaAddPl(*p);
        el->ComputeLimits();
        return el;
    }
    // A square of 100 m with two holes of 20 m.
    std::unique_ptr<TElemObj> OblastSDirami() {
        std::vector<std::unique_ptr<TElemObj>> prsteny;
        prsteny.push_back(Linie(Ctverec(X0, Y0, 100)));
        prsteny.push_back(Linie(Ctverec(X0 + 10, Y0 + 10, 20)));
        prsteny.push_back(Linie(Ctverec(X0 + 50, Y0 + 50, 20)));
        return Oblast(prsteny);
    }
    static std::vector<TDPoint> Ctverec(double x, double y, double a) {
        return {{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}, {x, y}};
    }
    // The elements of the written file, in file order.
    std::vector<TDgnElement> Prvky() {
        W.reset();
        Dgn.reset();
        TDgnObj d(Soubor, fmOpenRead | fmShareDenyNone, nullptr);
        std::vector<TDgnElement> r;
        TDgnElement el;
        for (int32_t i = ZeSemene + 1; i <= d.CountRec(); ++i)
            if (d.GetElement(i, el))
                r.push_back(el);
        return r;
    }
    // The file's elements after the writer, in file order.
    std::vector<TPrvek> Obsah() {
        std::vector<TPrvek> r;
        for (const TDgnElement& el : Prvky()) {
            // The type of a 3D file's element counts from 100; a line string's or shape's vertex count is
            // the word behind its header.
            const int32_t typ = el.ElTyp % 100;
            const bool retezec = typ == 4 || typ == 6;
            r.push_back({typ, el.ElKom, retezec ? size_t(el.E[36] | el.E[37] << 8) : 0});
        }
        return r;
    }
    static constexpr double X0 = 1100000, Y0 = 700000;
    TFeatureDgn Popis;
    TDgnFeatureRec Zaznam, Kopie;
    std::string Varianta;
    std::string Soubor;
    int32_t ZeSemene = 0; // the seed's own records
    std::unique_ptr<TDgnObj> Dgn;
    std::unique_ptr<TDgnGeomWriter> W;
};

TEST_F(DgnGeomTest, LinesBecomeLineStringsOfAtMost101Vertices) {
    std::vector<uint8_t> presun(5, 1), oblouk(6, 1), jine = {0, 1, 7, 3, 1}, kruh = {0, 3, 1, 3};
    presun[2] = 0;
    oblouk[3] = 2;
    const std::vector<TDPoint> sest = {{X0, Y0},          {X0 + 10, Y0}, {X0 + 20, Y0},
                                       {X0 + 25, Y0 + 5}, {X0 + 30, Y0}, {X0 + 40, Y0}};
    struct TPripad {
        const char* Co;
        std::vector<TDPoint> Body;
        std::vector<uint8_t> Kody;
        bool Uzavrena;
        std::vector<TPrvek> Cekane;
    };
    const TPripad pripady[] = {
        {"101 vertices", Body(101), {}, false, {{4, false, 101}}},
        {"102 vertices: a chain joined at vertex 101",
         Body(102),
         {},
         false,
         {{12, false, 0}, {4, true, 101}, {4, true, 2}}},
        {"a closed polygon of 250",
         Body(250, true),
         {},
         true,
         {{14, false, 0}, {4, true, 101}, {4, true, 101}, {4, true, 50}}},
        {"a move at vertex 3", Body(5), presun, false, {{4, false, 2}, {4, false, 3}}},
        {"an arc at vertex 4",
         sest,
         oblouk,
         false,
         {{12, false, 0}, {4, true, 3}, {16, true, 0}, {4, true, 2}}},
        {"other codes and a stray 3 are straight", Body(5), jine, false, {{12, false, 0}, {4, true, 5}}},
        {"the circle form on a line has no circle: straight",
         {{X0, Y0}, {X0 + 10, Y0}, {X0 + 20, Y0}, {X0 + 30, Y0}},
         kruh,
         false,
         {{12, false, 0}, {4, true, 4}}},
        {"one vertex of code 2: nothing, no empty header", {{X0, Y0}}, {2}, false, {}},
        {"a code 3 at the third of three vertices ends the line",
         Body(3),
         {0, 1, 3},
         false,
         {{12, false, 0}, {4, true, 2}}},
        {"a polygon broken by a move: open pieces",
         Body(5, true),
         presun,
         true,
         {{4, false, 2}, {4, false, 3}}},
        {"a circle through three points",
         {{X0, Y0}, {X0 + 10, Y0 + 10}, {X0 + 20, Y0}, {X0, Y0}},
         kruh,
         true,
         {{14, false, 0}, {16, true, 0}, {16, true, 0}, {16, true, 0}}},
        {"a closed polygon of 5 is a shape", Body(5, true), {}, true, {{6, false, 5}}},
        {"a straightened arc, then a real one",
         {{X0, Y0},
          {X0 + 10, Y0},
          {X0 + 20, Y0},
          {X0 + 30, Y0},
          {X0 + 35, Y0 + 5},
          {X0 + 40, Y0},
          {X0 + 50, Y0}},
         {0, 1, 2, 1, 2, 1, 1},
         false,
         {{12, false, 0}, {4, true, 4}, {16, true, 0}, {4, true, 2}}},
        {"an arc without a circle is straight",
         {{X0, Y0}, {X0 + 10, Y0}, {X0 + 20, Y0}, {X0 + 30, Y0}},
         {0, 1, 2, 1},
         false,
         {{12, false, 0}, {4, true, 4}}},
    };
    for (const TPripad& c : pripady) {
        Otevri();
        W->ZapisLinieDgn(*Linie(c.Body, c.Kody), c.Uzavrena, false, TPlotVolba::Vsechny);
        EXPECT_EQ(Obsah(), c.Cekane) << c.Co;
    }
}

TEST_F(DgnGeomTest, AnArcInAThreeDimensionalFileIsOneLineString) {
    const std::string seed = std::string(TARVO_TESTDATA) + "/gdal-dgn/seed_3d.dgn";
    if (!std::filesystem::exists(seed))
        GTEST_SKIP() << "no outside test data";
    std::vector<uint8_t> oblouk(6, 1);
    oblouk[3] = 2;
    Otevri(platform::ReadWholeFile(seed));
    ASSERT_TRUE(Dgn->Is3D());
    W->ZapisLinieDgn(
        *Linie({{X0, Y0}, {X0 + 10, Y0}, {X0 + 20, Y0}, {X0 + 25, Y0 + 5}, {X0 + 30, Y0}, {X0 + 40, Y0}},
               oblouk),
        false, false, TPlotVolba::Vsechny);
    EXPECT_EQ(Obsah(), (std::vector<TPrvek>{{12, false, 0}, {4, true, 6}}));
    // No 2D element in a 3D file: the circle form's vertices straight, a split polyline of 3D lines.
    Otevri(platform::ReadWholeFile(seed));
    W->ZapisLinieDgn(*Linie({{X0, Y0}, {X0 + 10, Y0 + 10}, {X0 + 20, Y0}, {X0, Y0}}, {0, 3, 1, 3}), false,
                     false, TPlotVolba::Vsechny);
    EXPECT_EQ(Obsah(), (std::vector<TPrvek>{{14, false, 0}, {4, true, 4}})) << "closed: a complex shape";
    Otevri(platform::ReadWholeFile(seed));
    W->ZapisRozlozene(*Linie(
        {{X0, Y0}, {X0 + 10, Y0}, {X0 + 20, Y0}, {X0 + 25, Y0 + 5}, {X0 + 30, Y0}, {X0 + 40, Y0}}, oblouk));
    EXPECT_EQ(Obsah(), std::vector<TPrvek>(5, TPrvek{3, false, 0}));
    // The circle by its centre: a 3D ellipse of the radius in the file's units, at the centre's place.
    Otevri(platform::ReadWholeFile(seed));
    TElemObj el(&R(), Full(115));
    MakeLine(el, {});
    TDSezRec_2 stred;
    stred.XY = {X0, Y0};
    stred.Z = 5;
    el.AddDPoint(stred, 4);
    el.SetGeom(0, 4);
    W->ZapisLinieDgn(el, false, false, TPlotVolba::Vsechny);
    const double u = Dgn->U;
    TDPoint3D s;
    Dgn->WorldToDgn3D({X0, Y0, 0}, s);
    EXPECT_EQ(Obsah(), (std::vector<TPrvek>{{15, false, 0}}));
    TDgnObj d(Soubor, fmOpenRead | fmShareDenyNone, nullptr);
    TDgnElement e;
    ASSERT_TRUE(d.GetElement(ZeSemene + 1, e));
    EXPECT_NEAR(VaxDToDouble(&e.E[36]), 5 * u, 1e-6) << "the radius in the file's units";
    EXPECT_NEAR(VaxDToDouble(&e.E[68]), s.X, 1e-6);
    EXPECT_NEAR(VaxDToDouble(&e.E[76]), s.Y, 1e-6);
    EXPECT_NEAR(VaxDToDouble(&e.E[84]), s.Z, 1e-6) << "at height 0, not at the radius kept in the vertex";
    EXPECT_EQ(int{e.ElLev}, 10);
}

// An arc through three points: its centre, radius and sweep in the design file's units, ending at the
// third point; the three arcs of a circle go round once in one sense; the joint of a split line string.
TEST_F(DgnGeomTest, ArcsAndJointsWhereTheyBelong) {
    std::vector<uint8_t> oblouk(6, 1);
    oblouk[3] = 2;
    Otevri();
    W->ZapisLinieDgn(
        *Linie({{X0, Y0}, {X0 + 10, Y0}, {X0 + 20, Y0}, {X0 + 25, Y0 + 5}, {X0 + 30, Y0}, {X0 + 40, Y0}},
               oblouk),
        false, false, TPlotVolba::Vsechny);
    W->ZapisLinieDgn(*Linie({{X0, Y0}, {X0 + 10, Y0 + 10}, {X0 + 20, Y0}, {X0, Y0}}, {0, 3, 1, 3}), true,
                     false, TPlotVolba::Vsechny);
    const auto dlouha = Linie(Body(102));
    W->ZapisLinieDgn(*dlouha, false, false, TPlotVolba::Vsechny);
    W.reset();
    Dgn.reset();
    TDgnObj d(Soubor, fmOpenRead | fmShareDenyNone, nullptr);
    const auto uhel = [](const TDgnElement& e, size_t at) {
        return DgnStoredInt(DgnLoadU32(&e.E[at])) / 360000.0;
    };
    std::vector<TDgnElement> oblouky, retezce;
    TDgnElement e;
    for (int32_t i = ZeSemene + 1; i <= d.CountRec(); ++i)
        if (d.GetElement(i, e))
            (e.ElTyp == 16 ? oblouky : e.ElTyp == 4 ? retezce : oblouky).push_back(e);
    std::erase_if(oblouky, [](const TDgnElement& x) { return x.ElTyp != 16; });
    ASSERT_EQ(oblouky.size(), 4u);
    const TDgnElement& a = oblouky[0];
    const TDPoint c = d.WorldToDP({X0 + 25, Y0});
    EXPECT_NEAR(VaxDToDouble(&a.E[64]), c.X, 1e-6);
    EXPECT_NEAR(VaxDToDouble(&a.E[72]), c.Y, 1e-6);
    EXPECT_NEAR(VaxDToDouble(&a.E[44]), 5 * d.U, 1e-6) << "the radius in the file's units";
    EXPECT_NEAR(uhel(a, 36), 0, 1e-9) << "start 0";
    const double rotace = uhel(a, 60), sweep = DgnAngleToDeg(DgnLoadU32(&a.E[40]));
    EXPECT_NEAR(std::fabs(sweep), 180, 1e-6);
    constexpr double ToRad = std::numbers::pi / 180;
    EXPECT_NEAR(rotace * ToRad, AzimuthDP(c, d.WorldToDP({X0 + 20, Y0})), 1e-9)
        << "rotation: the first point";
    EXPECT_NEAR(NormAngle((rotace + sweep / 2) * ToRad), AzimuthDP(c, d.WorldToDP({X0 + 25, Y0 + 5})), 1e-9)
        << "through the middle point";
    double kolem = 0;
    for (size_t k = 1; k < 4; ++k)
        kolem += DgnAngleToDeg(DgnLoadU32(&oblouky[k].E[40]));
    EXPECT_NEAR(std::fabs(kolem), 360, 1e-6) << "the circle's three arcs once round in one sense";
    // The last two line strings: the 102 vertices' 101 and 2, the second starting where the first ends.
    ASSERT_GE(retezce.size(), 2u);
    const TDgnElement &r1 = retezce[retezce.size() - 2], &r2 = retezce.back();
    const auto vrchol = [](const TDgnElement& x, size_t i) {
        return std::make_pair(DgnStoredInt(DgnLoadU32(&x.E[38 + 8 * i])),
                              DgnStoredInt(DgnLoadU32(&x.E[42 + 8 * i])));
    };
    EXPECT_EQ(vrchol(r2, 0), vrchol(r1, 100));
    const TLPoint posledni = d.WorldToXY(dlouha->GetXY(101));
    EXPECT_EQ(vrchol(r2, 1), std::make_pair(posledni.X, posledni.Y));
}

// A line whose first vertex is a centre: an ellipse of the element's radius (the vertex's height), on
// its own and split into segments alike.
TEST_F(DgnGeomTest, ACircleByItsCentreIsOneEllipse) {
    for (const bool rozlozene : {false, true}) {
        Otevri();
        TElemObj el(&R(), Full(115));
        MakeLine(el, {});
        TDSezRec_2 stred;
        stred.XY = {X0, Y0};
        stred.Z = 5;
        el.AddDPoint(stred, 4);
        el.SetGeom(0, 4);
        ASSERT_DOUBLE_EQ(el.RadiusK(), 5);
        if (rozlozene)
            W->ZapisRozlozene(el);
        else
            W->ZapisLinieDgn(el, false, false, TPlotVolba::Vsechny);
        const double u = Dgn->U;
        const TDPoint stredDgn = Dgn->WorldToDP({X0, Y0});
        EXPECT_EQ(Obsah(), (std::vector<TPrvek>{{15, false, 0}})) << rozlozene;
        TDgnObj d(Soubor, fmOpenRead | fmShareDenyNone, nullptr);
        TDgnElement e;
        ASSERT_TRUE(d.GetElement(ZeSemene + 1, e));
        EXPECT_NEAR(VaxDToDouble(&e.E[36]), 5 * u, 1e-6) << "the radius in the file's units";
        EXPECT_NEAR(VaxDToDouble(&e.E[44]), 5 * u, 1e-6);
        EXPECT_NEAR(VaxDToDouble(&e.E[56]), stredDgn.X, 1e-6);
        EXPECT_NEAR(VaxDToDouble(&e.E[64]), stredDgn.Y, 1e-6);
        d.Elem = e;
        EXPECT_EQ(std::make_pair(int{e.ElLev}, int{d.GetDgnFeatRec().COL}), std::make_pair(10, 3));
    }
}

// The outside reader sees each complex element as one feature of all its points.
TEST_F(DgnGeomTest, OracleReadsEachComplexElementAsOneFeature) {
    if (!std::getenv("TARVO_ORACLE") || std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the outside checks do not run";
    Otevri();
    W->ZapisLinieDgn(*Linie(Body(102)), false, false, TPlotVolba::Vsechny);
    W->ZapisLinieDgn(*Linie(Body(250, true)), true, false, TPlotVolba::Vsechny);
    W.reset();
    Dgn.reset();
    const std::vector<TOgrFeature> f = OgrFeatures(Soubor);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].Int("Type"), 12);
    // Its components one after the other: 101 points and 2, the joint twice.
    ASSERT_EQ(f[0].C.size(), 2u * 103) << "one chain of the 102 vertices";
    EXPECT_EQ(std::make_pair(f[0].C[200], f[0].C[201]), std::make_pair(f[0].C[202], f[0].C[203]));
    EXPECT_NE(std::make_pair(f[0].C[202], f[0].C[203]), std::make_pair(f[0].C[204], f[0].C[205]));
    EXPECT_EQ(std::make_pair(f[0].Int("Level"), f[0].Int("ColorIndex")), std::make_pair(10, 3));
    EXPECT_EQ(f[1].Int("Type"), 14);
    EXPECT_EQ(f[1].Geom, "POLYGON");
}

// A fence's invisible segment by the choice; other lines drop it too; every vertex written straight is one
// to these rules.
TEST_F(DgnGeomTest, FencesAndInvisibleSegmentsByTheChoice) {
    const std::vector<TDPoint> primka = {{X0, Y0}, {X0 + 10, Y0}, {X0 + 20, Y0}, {X0 + 30, Y0}};
    struct TPripad {
        const char* Co;
        TPlotVolba Volba;
        bool Plot;
        std::vector<TPrvek> Cekane;
        std::vector<uint8_t> Kody = {}; // of a straight line; none: a line on a circle
        int32_t Neviditelny = 2;        // the vertex whose segment is invisible
    };
    const TPripad pripady[] = {
        {"a fence, all", TPlotVolba::Vsechny, true, {{4, false, 4}}},
        {"a fence, visible only", TPlotVolba::PouzeViditelne, true, {{4, false, 2}, {4, false, 2}}},
        {"a fence, invisible only", TPlotVolba::PouzeNeviditelne, true, {{4, false, 2}}},
        {"a fence, none", TPlotVolba::Zadne, true, {}},
        {"another line", TPlotVolba::Vsechny, false, {{4, false, 2}, {4, false, 2}}},
        // Written straight, under the same rules: an arc's middle without a circle, one at the end, a
        // circle form's point without a circle.
        {"a fence's arc middle without a circle",
         TPlotVolba::PouzeViditelne,
         true,
         {{12, false, 0}, {4, true, 2}, {4, true, 2}},
         {0, 1, 2, 1}},
        {"another line's arc middle without a circle",
         TPlotVolba::Vsechny,
         false,
         {{12, false, 0}, {4, true, 2}, {4, true, 2}},
         {0, 1, 2, 1}},
        {"an arc middle at the end",
         TPlotVolba::PouzeViditelne,
         true,
         {{12, false, 0}, {4, true, 3}},
         {0, 1, 1, 2},
         3},
        {"a circle form's point without a circle",
         TPlotVolba::PouzeViditelne,
         true,
         {{12, false, 0}, {4, true, 3}},
         {0, 3, 1, 3},
         3},
    };
    for (const TPripad& c : pripady) {
        Otevri();
        auto el = c.Kody.empty() ? Linie(Body(4)) : Linie(primka, c.Kody);
        TLineAtr a = el->GetLineAtr(c.Neviditelny);
        a.geo |= 0x80;
        el->SetLineAtr(c.Neviditelny, a);
        W->ZapisLinieDgn(*el, false, c.Plot, c.Volba);
        EXPECT_EQ(Obsah(), c.Cekane) << c.Co;
    }
}

// The drawing's line styles as the description derives them, a listed user style with its linkage, and
// the weight of the first vertex's pen with "V".
TEST_F(DgnGeomTest, StylesAndWeights) {
    Kopie.STY = -9999;
    Otevri();
    const int32_t cekane[] = {0, 0, 2, 3, 3, 3, 3, 3, 3, 5, 1, 1, 4, 5, 7, 7, 6, 6, 6, 6, 6, 0};
    for (uint8_t s = 0; s < 22; ++s)
        EXPECT_EQ(W->StylZCary(s), cekane[s]) << int{s};
    Kopie.STY = 5;
    Otevri();
    EXPECT_EQ(W->StylZCary(12), 5) << "the record's own style";
    {
        // A weight and a style too large for their fields take no part of the colour.
        Zaznam.STY = Kopie.STY = 12;
        Varianta = "V";
        Otevri();
        auto el = Linie(Body(3));
        TLineAtr a = el->GetLineAtr(0);
        a.stc = static_cast<uint16_t>(40 << 8);
        el->SetLineAtr(0, a);
        W->ZapisLinieDgn(*el, false, false, TPlotVolba::Vsechny);
        W.reset();
        Dgn.reset();
        TDgnObj d(Soubor, fmOpenRead | fmShareDenyNone, nullptr);
        ASSERT_TRUE(d.GetElement(ZeSemene + 1, d.Elem));
        const TDgnFeatureRec r = d.GetDgnFeatRec();
        EXPECT_EQ(std::make_tuple(int{r.COL}, int{r.SIL}, int{r.STY}), std::make_tuple(3, 31, 7));
        Zaznam.STY = Kopie.STY = 0;
        Varianta.clear();
    }

    Popis.LoadFromFeaTxt(Write("popis.fed", "[STYLENAME]\n-3;Carkovana\n[OBJEKTY]\n"));
    Zaznam.STY = Kopie.STY = -3;
    Varianta = "1_V";
    Otevri();
    auto el = Linie(Body(3));
    TLineAtr a = el->GetLineAtr(0);
    a.stc = static_cast<uint16_t>(9 << 8);
    el->SetLineAtr(0, a);
    W->ZapisLinieDgn(*el, false, false, TPlotVolba::Vsechny);
    Zaznam.STY = Kopie.STY = -4; // not listed
    Varianta.clear();
    W->NastavZaznam(Zaznam, Kopie, Varianta);
    Dgn->nDb_AtrN = 0;
    W->ZapisLinieDgn(*Linie(Body(3)), false, false, TPlotVolba::Vsechny);
    W.reset();
    Dgn.reset();
    TDgnObj d(Soubor, fmOpenRead | fmShareDenyNone, nullptr);
    TDgnElement e;
    ASSERT_TRUE(d.GetElement(ZeSemene + 1, e));
    EXPECT_TRUE(e.ElUserStyl);
    d.Elem = e;
    EXPECT_EQ(d.GetDgnFeatRec().STY, -3) << "the user style's linkage";
    EXPECT_EQ(d.GetDgnFeatRec().SIL, 9) << "the pen's width with V";
    ASSERT_TRUE(d.GetElement(ZeSemene + 2, e));
    EXPECT_FALSE(e.ElUserStyl) << "a user style the description does not list";
    d.Elem = e;
    const TDgnFeatureRec r = d.GetDgnFeatRec();
    EXPECT_EQ(std::make_tuple(int{r.COL}, int{r.SIL}, int{r.STY}), std::make_tuple(3, 1, 0));
}

// Split into segments: a line each, an arc its own element over the next vertex, a circle form three arcs;
// an arc or circle form without a circle its straight segments.
TEST_F(DgnGeomTest, ASplitPolylineIsWrittenSegmentBySegment) {
    const std::vector<TDPoint> oblouk = {{X0, Y0},          {X0 + 10, Y0}, {X0 + 20, Y0},
                                         {X0 + 25, Y0 + 5}, {X0 + 30, Y0}, {X0 + 40, Y0}},
                               rovne = {{X0, Y0}, {X0 + 10, Y0}, {X0 + 20, Y0}, {X0 + 30, Y0}};
    const TPrvek l{3, false, 0}, a{16, false, 0};
    struct TPripad {
        const char* Co;
        std::vector<TDPoint> Body;
        std::vector<uint8_t> Kody;
        std::vector<TPrvek> Cekane;
    };
    const TPripad pripady[] = {
        {"an arc", oblouk, {0, 1, 1, 2, 1, 1}, {l, l, a, l}},
        {"a circle", {{X0, Y0}, {X0 + 10, Y0 + 10}, {X0 + 20, Y0}, {X0, Y0}}, {0, 3, 1, 3}, {a, a, a}},
        {"an arc without a circle", rovne, {0, 1, 2, 1}, {l, l, l}},
        {"a circle form without a circle", rovne, {0, 3, 1, 3}, {l, l, l}},
    };
    for (const TPripad& c : pripady) {
        Otevri();
        W->ZapisRozlozene(*Linie(c.Body, c.Kody));
        EXPECT_EQ(Obsah(), c.Cekane) << c.Co;
    }
}

// A line drawn at an offset is written as its parallel at offset × the drawing's text factor; a polygon's
// parallel is a shape.
TEST_F(DgnGeomTest, AnOffsetLineIsWrittenAsItsParallel) {
    R().FPlHdrLen = 6;
    Otevri();
    W->TextFaktor = 2;
    auto el = Linie({{X0, Y0}, {X0 + 100, Y0}, {X0 + 100, Y0 + 50}});
    el->SetPlOdsaz(1.5);
    ASSERT_DOUBLE_EQ(el->PlOdsaz(), 1.5);
    W->ZapisLinieDgn(*el, false, false, TPlotVolba::Vsechny);
    auto mnohouhelnik = Linie(Ctverec(X0, Y0, 10));
    mnohouhelnik->SetPlOdsaz(-1);
    W->ZapisLinieDgn(*mnohouhelnik, true, false, TPlotVolba::Vsechny);
    const TDPoint a = Dgn->WorldToDP({X0, Y0 + 3}), b = Dgn->WorldToDP({X0 + 97, Y0 + 3});
    const std::vector<TDgnElement> p = Prvky();
    ASSERT_EQ(p.size(), 2u);
    ASSERT_EQ(int{p[0].ElTyp}, 4);
    const auto vrchol = [](const TDgnElement& x, size_t i) {
        return TDPoint{double(DgnStoredInt(DgnLoadU32(&x.E[38 + 8 * i]))),
                       double(DgnStoredInt(DgnLoadU32(&x.E[42 + 8 * i])))};
    };
    ASSERT_EQ(p[0].E[36], 3);
    // Three metres to the left of the line's direction: its first point beside the start, its corner
    // inside the turn.
    EXPECT_NEAR(vrchol(p[0], 0).X, a.X, 1);
    EXPECT_NEAR(vrchol(p[0], 0).Y, a.Y, 1);
    EXPECT_NEAR(vrchol(p[0], 1).X, b.X, 1);
    EXPECT_NEAR(vrchol(p[0], 1).Y, b.Y, 1);
    EXPECT_EQ(int{p[1].ElTyp}, 6) << "the polygon's parallel a shape";
}

// The parallel of an area's ring that does not return to its first point is closed, ending at its first
// point also past a bevelled first corner; a parallel of more than 101 points a complex element; too few
// points, or a repeated one alone, write nothing.
TEST_F(DgnGeomTest, AnOffsetLinesParallelClosesAndSplitsByItsKind) {
    R().FPlHdrLen = 6;
    struct TPripad {
        const char* Co;
        uint8_t Kod;
        std::vector<TDPoint> Body;
        bool Uzavrena;
        std::vector<TPrvek> Cekane;
    };
    const TPripad pripady[] = {
        // Its sharp corners bevelled, two points each; the first corner's bevel once, the ring ending at
        // its first point.
        {"an area's open ring", 111, {{X0, Y0}, {X0 + 10, Y0}, {X0 + 10, Y0 + 10}}, true, {{6, false, 6}}},
        {"a polyline's stay open",
         115,
         {{X0, Y0}, {X0 + 10, Y0}, {X0 + 10, Y0 + 10}},
         false,
         {{4, false, 3}}},
        {"a line of 150 points", 115, Body(150), false, {{12, false, 0}, {4, true, 101}, {4, true, 50}}},
        {"a polygon of 250",
         111,
         Body(250, true),
         true,
         {{14, false, 0}, {4, true, 101}, {4, true, 101}, {4, true, 50}}},
        {"a repeated point alone", 115, {{X0, Y0}, {X0, Y0}}, false, {}},
        {"one point", 115, {{X0, Y0}}, false, {}},
    };
    for (const TPripad& c : pripady) {
        Otevri();
        TElemObj el(&R(), Full(c.Kod));
        el.SetVertSize(49);
        el.SetnVertex(0);
        for (const TDPoint& p : c.Body)
            el.AddDPoint(p, 1);
        el.SetPlOdsaz(1);
        W->ZapisLinieDgn(el, c.Uzavrena, false, TPlotVolba::Vsechny);
        EXPECT_EQ(Obsah(), c.Cekane) << c.Co;
        if (c.Kod == 111 && c.Cekane.size() == 1) {
            const TDgnElement e = Prvky().at(0);
            const size_t n = e.E[36];
            EXPECT_EQ(std::memcmp(&e.E[38], &e.E[38 + 8 * (n - 1)], 8), 0) << c.Co << ": closed";
        }
    }
}

// An area with two holes: an orphan cell of the outline and the holes, the outline with the fill linkage,
// the holes marked as holes; one ring alone is a shape without a cell; an arc of a ring starts at 0 and is
// turned by its first point's direction.
TEST_F(DgnGeomTest, AnAreaWithHolesIsAnOrphanCellOfShapes) {
    Otevri();
    W->ZapisOblast(*OblastSDirami(), 7);
    std::vector<std::unique_ptr<TElemObj>> jeden;
    // A ring with an arc: a straight run, the arc of its middle and end (both code 2), a straight run.
    jeden.push_back(
        Linie({{X0, Y0 + 20}, {X0 + 20, Y0 + 20}, {X0 + 30, Y0 + 10}, {X0 + 20, Y0}, {X0, Y0}, {X0, Y0 + 20}},
              {0, 1, 2, 2, 1, 1}));
    W->ZapisOblast(*Oblast(jeden), 0);
    const TDPoint stred = Dgn->WorldToDP({X0 + 20, Y0 + 10});
    constexpr double ToDeg = 180 / std::numbers::pi;
    const double zacatek = AzimuthDP(stred, Dgn->WorldToDP({X0 + 20, Y0 + 20})) * ToDeg,
                 konec = AzimuthDP(stred, Dgn->WorldToDP({X0 + 20, Y0})) * ToDeg;
    const std::vector<TDgnElement> p = Prvky();
    ASSERT_EQ(p.size(), 8u);
    EXPECT_EQ(int{p[0].ElTyp}, 2) << "the orphan cell";
    EXPECT_EQ(DgnLoadU16(&p[0].E[44]), 1 << 9) << "its level bit: 10";
    for (size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(int{p[i].ElTyp}, 6) << i;
        EXPECT_TRUE(p[i].ElKom) << i;
        EXPECT_EQ(p[i].E[33] & ~8, i == 1 ? 2 : 130) << i << " (8: the element has linkages)";
        EXPECT_EQ(p[i].ElHole, i > 1) << i;
    }
    EXPECT_EQ(int{p[1].ElFill}, 2) << "the outline filled in colour 7";
    EXPECT_EQ(int{p[1].ElFCol}, 7);
    EXPECT_EQ(int{p[2].ElFill} + int{p[3].ElFill}, 0) << "no linkage on the holes";
    EXPECT_EQ(DgnLoadU16(&p[0].E[36]) * 2 + 38, p[0].ElLen + p[1].ElLen + p[2].ElLen + p[3].ElLen)
        << "the cell's length spans its shapes";
    // The area of one ring: a complex shape of a straight run, the arc and a straight run, no cell.
    EXPECT_EQ(int{p[4].ElTyp}, 14);
    EXPECT_FALSE(p[4].ElKom);
    EXPECT_EQ((std::vector<int>{p[5].ElTyp, p[6].ElTyp, p[7].ElTyp}), (std::vector<int>{4, 16, 4}));
    const TDgnElement& a = p[6];
    ASSERT_NE(zacatek, 0);
    const double rotace = DgnStoredInt(DgnLoadU32(&a.E[60])) / 360000.0,
                 start = DgnStoredInt(DgnLoadU32(&a.E[36])) / 360000.0,
                 sweep = DgnAngleToDeg(DgnLoadU32(&a.E[40]));
    EXPECT_NEAR(rotace, zacatek, 1e-6) << "turned to the first point's direction";
    // Started at 0, or (a clockwise sweep stored forwards) at its other end: the ends are the ring's.
    const auto uhel = [](double d) { return std::fmod(d + 720, 360); };
    const std::set<long> konce = {std::lround(uhel(rotace + start)),
                                  std::lround(uhel(rotace + start + sweep))};
    EXPECT_EQ(konce, (std::set<long>{std::lround(uhel(zacatek)), std::lround(uhel(konec))}));
    EXPECT_NEAR(sweep, 180, 1e-6);
    EXPECT_NEAR(VaxDToDouble(&a.E[64]), stred.X, 1e-6);
    EXPECT_NEAR(VaxDToDouble(&a.E[72]), stred.Y, 1e-6);
}

// A ring of one centre vertex is an ellipse: an area's outline with the fill linkage, and in a cell whose
// range takes the ellipse's whole circle.
TEST_F(DgnGeomTest, AnAreaRingOfACentreIsAnEllipse) {
    const auto kruh = [&](double r) {
        auto el = std::make_unique<TElemObj>(&R(), Full(115));
        MakeLine(*el, {});
        TDSezRec_2 stred;
        stred.XY = {X0, Y0};
        stred.Z = r;
        el->AddDPoint(stred, 4);
        el->SetGeom(0, 4);
        return el;
    };
    Otevri();
    {
        std::vector<std::unique_ptr<TElemObj>> prsteny;
        prsteny.push_back(kruh(5));
        W->ZapisOblast(*Oblast(prsteny), 7);
        std::vector<std::unique_ptr<TElemObj>> sDirou;
        sDirou.push_back(kruh(50));
        sDirou.push_back(Linie(Ctverec(X0 - 10, Y0 - 10, 20)));
        W->ZapisOblast(*Oblast(sDirou), 0);
    }
    const double u = Dgn->U;
    const TDPoint s = Dgn->WorldToDP({X0, Y0});
    const std::vector<TDgnElement> p = Prvky();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(int{p[0].ElTyp}, 15);
    EXPECT_EQ(int{p[0].ElFill}, 2) << "filled";
    EXPECT_EQ(int{p[0].ElFCol}, 7);
    EXPECT_NEAR(VaxDToDouble(&p[0].E[36]), 5 * u, 1e-6);
    EXPECT_EQ((std::vector<int>{p[1].ElTyp, p[2].ElTyp, p[3].ElTyp}), (std::vector<int>{2, 15, 6}));
    const TLRect& r = p[1].ElRect;
    EXPECT_LE(r.X1, s.X - 50 * u);
    EXPECT_GE(r.X2, s.X + 50 * u);
    EXPECT_LE(r.Y1, s.Y - 50 * u);
    EXPECT_GE(r.Y2, s.Y + 50 * u) << "the cell's range over the outline's circle";
    EXPECT_NEAR(DgnInt(p[1], 60) - DgnInt(p[1], 52), 100 * u, 2) << "its own range the circle's";
}

// The ranges of a cell and of a complex chain take an arc and a circle whole, also where they reach beyond
// their vertices: a hole circle out of its outline's box, an arc bulging above its points.
TEST_F(DgnGeomTest, RangesTakeArcsAndCirclesWhole) {
    Otevri();
    {
        auto kruh = std::make_unique<TElemObj>(&R(), Full(115));
        MakeLine(*kruh, {});
        TDSezRec_2 stred;
        stred.XY = {X0, Y0};
        stred.Z = 15;
        kruh->AddDPoint(stred, 4);
        kruh->SetGeom(0, 4);
        std::vector<std::unique_ptr<TElemObj>> prsteny;
        prsteny.push_back(Linie(Ctverec(X0 - 10, Y0 - 10, 20)));
        prsteny.push_back(std::move(kruh));
        W->ZapisOblast(*Oblast(prsteny), 0);
    }
    // The arc from 180° through 120° to 60° around (X0 + 20, Y0) of radius 10 passes its top at Y0 + 10.
    const double v = 10 * std::sqrt(3) / 2;
    W->ZapisLinieDgn(
        *Linie({{X0, Y0}, {X0 + 10, Y0}, {X0 + 15, Y0 + v}, {X0 + 25, Y0 + v}, {X0 + 40, Y0 + v}},
               {0, 1, 2, 2, 1}),
        false, false, TPlotVolba::Vsechny);
    const TDPoint sever = Dgn->WorldToDP({X0 + 20, Y0 + 10});
    const TDPoint kruhMin = Dgn->WorldToDP({X0 - 15, Y0 - 15}), kruhMax = Dgn->WorldToDP({X0 + 15, Y0 + 15});
    const std::vector<TDgnElement> p = Prvky();
    ASSERT_EQ(p.size(), 7u);
    const auto obsahuje = [](const TLRect& r, const TDPoint& x) {
        return r.X1 <= x.X + 1 && x.X - 1 <= r.X2 && r.Y1 <= x.Y + 1 && x.Y - 1 <= r.Y2;
    };
    EXPECT_EQ(int{p[0].ElTyp}, 2);
    EXPECT_EQ(int{p[2].ElTyp}, 15);
    EXPECT_TRUE(obsahuje(p[0].ElRect, kruhMin) && obsahuje(p[0].ElRect, kruhMax)) << "the cell over the hole";
    EXPECT_NEAR(DgnInt(p[0], 60) - DgnInt(p[0], 52), std::fabs(kruhMax.X - kruhMin.X), 2)
        << "its own range the circle's";
    EXPECT_NEAR(DgnInt(p[0], 64) - DgnInt(p[0], 56), std::fabs(kruhMax.Y - kruhMin.Y), 2);
    EXPECT_EQ((std::vector<int>{p[3].ElTyp, p[4].ElTyp, p[5].ElTyp, p[6].ElTyp}),
              (std::vector<int>{12, 4, 16, 4}));
    EXPECT_TRUE(obsahuje(p[3].ElRect, sever)) << "the chain over the arc's top";
    EXPECT_FALSE(obsahuje(p[4].ElRect, sever) || obsahuje(p[6].ElRect, sever)) << "not its straight parts'";
}

// A run that fails after writing an element still sets the views: the file is the one of a run that
// ends there.
TEST_F(DgnGeomTest, AFailingRunStillSetsTheViews) {
    const auto beh = [&](bool selze) {
        Otevri();
        const auto zapis = [&] {
            W->ZapisLinieDgn(*Linie(Ctverec(X0, Y0, 100)), true, false, TPlotVolba::Vsechny);
            if (selze)
                throw std::runtime_error("zápis selhal");
        };
        if (selze)
            EXPECT_THROW(ZapisSOkny(*Dgn, zapis), std::runtime_error);
        else
            ZapisSOkny(*Dgn, zapis);
        W.reset();
        Dgn.reset();
        return platform::ReadWholeFile(Soubor);
    };
    const std::string selhal = beh(true), dobehl = beh(false);
    EXPECT_EQ(selhal, dobehl);
    Otevri();
    W->ZapisLinieDgn(*Linie(Ctverec(X0, Y0, 100)), true, false, TPlotVolba::Vsechny);
    W.reset();
    Dgn.reset();
    EXPECT_NE(platform::ReadWholeFile(Soubor), dobehl) << "the views are set by the run, not by the writer";
}

// In a 3D file the orphan cell's header is a 3D one: 124 bytes, the identity 3x3 transformation, the
// origin at the area's point, its length over the 3D shapes.
TEST_F(DgnGeomTest, AnAreaWithHolesInAThreeDimensionalFileIsAThreeDimensionalCell) {
    const std::string seed = std::string(TARVO_TESTDATA) + "/gdal-dgn/seed_3d.dgn";
    if (!std::filesystem::exists(seed))
        GTEST_SKIP() << "no outside test data";
    Otevri(platform::ReadWholeFile(seed));
    ASSERT_TRUE(Dgn->Is3D());
    const std::unique_ptr<TElemObj> oblast = OblastSDirami();
    TDPoint def;
    oblast->DeFBod0(def);
    const TLPoint3D o = Dgn->WorldToXYZ({def.X, def.Y, 0});
    W->ZapisOblast(*oblast, 7);
    const std::vector<TDgnElement> p = Prvky();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(int{p[0].ElTyp}, 102) << "the reader's type of a 3D cell header";
    EXPECT_EQ(p[0].ElLen, DgnCellHdr3DBytes);
    EXPECT_EQ((std::vector<int32_t>{DgnInt(p[0], 76), DgnInt(p[0], 80), DgnInt(p[0], 92), DgnInt(p[0], 108)}),
              (std::vector<int32_t>{dgnput::DgnUnitScale, 0, dgnput::DgnUnitScale, dgnput::DgnUnitScale}));
    EXPECT_EQ((std::vector<int32_t>{DgnInt(p[0], 112), DgnInt(p[0], 116), DgnInt(p[0], 120)}),
              (std::vector<int32_t>{o.X, o.Y, o.Z}));
    EXPECT_LT(DgnInt(p[0], 52), DgnInt(p[0], 64)) << "its range in X";
    EXPECT_EQ(DgnLoadU16(&p[0].E[36]) * 2 + 38, p[0].ElLen + p[1].ElLen + p[2].ElLen + p[3].ElLen);
    for (size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(int{p[i].ElTyp}, 106) << i << ": a 3D shape";
        EXPECT_TRUE(p[i].ElKom) << i;
    }
}

TEST_F(DgnGeomTest, OracleReadsTheAreaFillAndItsHoles) {
    if (!std::getenv("TARVO_ORACLE") || std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the outside checks do not run";
    const std::string seed3d = std::string(TARVO_TESTDATA) + "/gdal-dgn/seed_3d.dgn";
    if (std::filesystem::exists(seed3d)) {
        // The 3D cell of the area: its three shapes, in 3D.
        Otevri(platform::ReadWholeFile(seed3d));
        W->ZapisOblast(*OblastSDirami(), 7);
        W.reset();
        Dgn.reset();
        const std::vector<TOgrFeature> f = OgrFeatures(Soubor);
        ASSERT_EQ(f.size(), 3u);
        for (const TOgrFeature& x : f) {
            EXPECT_EQ(x.Int("Type"), 6);
            EXPECT_EQ(x.C.size(), 15u) << "five points of three coordinates";
        }
    }
    Otevri();
    W->ZapisOblast(*OblastSDirami(), 7);
    W.reset();
    Dgn.reset();
    const std::vector<TOgrFeature> f = OgrFeatures(Soubor);
    // The reader lists the cell's shapes, not its header.
    ASSERT_EQ(f.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(f[i].Int("Type"), 6) << i;
        EXPECT_EQ(std::make_pair(f[i].Int("Level"), f[i].Int("ColorIndex")), std::make_pair(10, 3)) << i;
        EXPECT_EQ(f[i].F.count("ULink"), i == 0 ? 1u : 0u) << i;
    }
    const std::string link = f[0].F.at("ULink");
    EXPECT_NE(link.find("\"65\""), std::string::npos) << link;
    EXPECT_NE(link.find("\"0x0041\", \"0x0802\", \"0x0001\", \"0x0007\""), std::string::npos)
        << "the fill linkage with colour 7: " << link;
    EXPECT_NE(f[0].F.at("OGR_STYLE").find("BRUSH"), std::string::npos) << "filled";
}

// A slope hatch: its strokes in one new graphic group, the first and every second one short; a top edge
// shorter than the step writes nothing; a next hatch takes a later group; linkages pending from before
// stay off the strokes.
TEST_F(DgnGeomTest, AHatchIsAFanOfStrokesInOneGraphicGroup) {
    const auto srafa = [&](double delka, uint8_t mez) {
        auto el = BlankElement(R(), 118, 10, 1, int32_t(sizeof(TSrafaRec)));
        TSrafaRec h;
        const TDataTransfObj& tr = *R().TrObj;
        h.pa = tr.DP_LP({X0, Y0});
        h.pb = tr.DP_LP({X0 + delka, Y0});
        h.pa1 = tr.DP_LP({X0, Y0 - 4});
        h.pb1 = tr.DP_LP({X0 + delka, Y0 - 4});
        h.dil = 50;
        h.mez = mez;
        std::memcpy(el->ed(), &h, sizeof h);
        return el;
    };
    Otevri();
    Dgn->AddDB_Link(31225, 0, -5); // as a line style of an earlier element leaves it
    // Step 40 × 0.05 mm at 1:1000: 2 m; a 10 m edge has strokes at 0, 2, … 10, a 4 m one at 0, 2, 4.
    W->ZapisSrafu(*srafa(10, 40));
    W->ZapisSrafu(*srafa(1.5, 40));
    W->ZapisSrafu(*srafa(2, 40));
    W->ZapisSrafu(*srafa(4, 40));
    const double u = Dgn->U;
    const std::vector<TDgnElement> p = Prvky();
    ASSERT_EQ(p.size(), 9u) << "nothing of the edges not longer than the step";
    const uint16_t prvni = DgnLoadU16(&p[0].E[28]), druha = DgnLoadU16(&p[6].E[28]);
    EXPECT_GT(prvni, 0);
    EXPECT_GT(druha, prvni) << "the second hatch's own, later group";
    for (size_t i = 0; i < p.size(); ++i) {
        const size_t j = i < 6 ? i : i - 6; // the stroke within its hatch
        EXPECT_EQ(int{p[i].ElTyp}, 3);
        EXPECT_EQ(DgnLoadU16(&p[i].E[28]), i < 6 ? prvni : druha) << i;
        EXPECT_EQ(p[i].E[33] & 8, 0) << i << ": no linkage";
        EXPECT_EQ(p[i].ElLen, 52) << i;
        const double dx = DgnStoredInt(DgnLoadU32(&p[i].E[44])) - DgnStoredInt(DgnLoadU32(&p[i].E[36])),
                     dy = DgnStoredInt(DgnLoadU32(&p[i].E[48])) - DgnStoredInt(DgnLoadU32(&p[i].E[40]));
        EXPECT_NEAR(std::hypot(dx, dy), (j % 2 ? 4 : 2) * u, 1) << i;
    }
}

} // namespace
} // namespace tarvo::test
