/*
 * Exports the outlines of one feature, the easement areas, to a design file and reads that file
 * back element by element. The calls follow a fixed order: SetGds binds the drawing or leaves FGds
 * null with a reason in errs, FormShow collects the areas into WActPl and returns a line for each,
 * and Button1Click asks for a name, writes the file on the basis of the seed and leaves the number
 * of areas in nBr. The fake Dialogs answer with plan/out.dgn, so runs within one test overwrite
 * each other's file.
 */
#include "workdrawing/tests/ExportFixture.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/DStream.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "store/DWorkObj_Areal.h"
#include "workdrawing/DWorkGds_DgnZeq.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <cstdlib>
#include <numbers>
#include <regex>

namespace tarvo::test {
namespace {

// The drawing of plan 123 in area 693936 with the easement feature and the program's seed in its folder.
class WorkGdsDgnZeqTest : public WorkGdsExportTest {
protected:
    void SetUp() override {
        // The base fixture goes first because the seed and the plan are put into the folder it
        // prepares.
        WorkGdsExportTest::SetUp();
        Write("app/Zeq/zeq2d.dgn", DgnSeed2D());
        OpenPlan({Feat(1, TQydDgnZeqB::FeatureName, 0), Feat(2, "Hranice", 7)});
        Dialogs.SaveAs = Path("plan/out.dgn");
    }
    // The easement areas: a square of 10 m, a 100-gon (101 vertices) and a rectangle with a half-circle.
    void ThreeAreas() {
        AddLine({{X0, Y0}, {X0 + 10, Y0}, {X0 + 10, Y0 + 10}, {X0, Y0 + 10}, {X0, Y0}}, 1, 5);
        std::vector<TDPoint> gon;
        for (int32_t i = 0; i <= 100; ++i) {
            // The remainder gives the last vertex the angle of the first, so the outline closes
            // exactly; the cosine and sine of a full turn could differ in their last digits.
            const double a = 2 * std::numbers::pi * (i % 100) / 100;
            gon.push_back({X0 + 100 + 20 * std::cos(a), Y0 + 100 + 20 * std::sin(a)});
        }
        AddLine(gon, 1, 5);
        // The codes 2, 2 mark the middle and the end of an arc. It runs from (210, 200) through
        // (215, 205) to (210, 210), so its centre is (210, 205) and its radius 5.
        AddLine({{X0 + 200, Y0 + 200},
                 {X0 + 210, Y0 + 200},
                 {X0 + 215, Y0 + 205},
                 {X0 + 210, Y0 + 210},
                 {X0 + 200, Y0 + 210},
                 {X0 + 200, Y0 + 200}},
                1, 5, {0, 1, 2, 2, 1, 1});
        AddLine({{X0 - 50, Y0}, {X0 - 40, Y0}}, 2, 5); // a line of another feature takes no part
    }
    static constexpr double X0 = 1100000, Y0 = 700000;
};

TEST_F(WorkGdsDgnZeqTest, ThreeEasementsBecomeShapesOnLevelThirtyOfTheNewDesignFile) {
    ThreeAreas();
    {
        TQydDgnZeqB z;
        z.SetGds(G.get());
        ASSERT_EQ(z.FGds, G.get()) << z.errs;
        const std::vector<std::string> lines = z.FormShow();
        ASSERT_EQ(lines.size(), 3u);
        // The square is 10 × 10, and its five vertices include the closing one. The search leaves
        // the order of the lines open.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Plocha=100.00 - 5 vrcholů"), lines.end());
        EXPECT_TRUE(z.Button1Click());
        ASSERT_EQ(Dialogs.Saves.size(), 1u);
        // The dialog is offered a name made of the area code and the plan number padded to five
        // digits, but it answers out.dgn, and that is where the file goes.
        EXPECT_EQ(platform::ExtractFileName(Dialogs.Saves[0].FileName), "693936_00123_gp.dgn");
        EXPECT_EQ(z.nBr, 3);
    }
    EXPECT_EQ(Pom->Status.back(), "Do DGN vloženo 3 břemen");
    const std::string dgn = Path("plan/out.dgn");
    {
        TDgnObj d(dgn, fmOpenRead | fmShareDenyNone, nullptr);
        std::multiset<int32_t> types, components;
        TDgnElement el;
        // Element 1 comes from the seed, so counting starts at 2. Components of a complex element
        // are kept apart from the elements that stand alone or head a group.
        for (int32_t i = 2; i <= d.CountRec(); ++i)
            if (d.GetElement(i, el))
                (el.ElKom ? components : types).insert(el.ElTyp);
        // In this format 6 is a shape, 14 a complex shape, 4 a line string and 16 an arc. The
        // square is the 6; the 100-gon and the outline with the arc are complex.
        EXPECT_EQ(types, (std::multiset<int32_t>{6, 14, 14}));
        // The 100-gon in one line string; the half-circle an arc between the straight runs beside it.
        EXPECT_EQ(components, (std::multiset<int32_t>{4, 4, 4, 16}));
    }
    // The second half reads the file with an independent reader, GDAL. Without it the test counts
    // as skipped, though the checks above have already run.
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no gdal-bin";
    const std::string out = Path("ogr.txt");
    ASSERT_EQ(std::system(("ogrinfo -al '" + dgn + "' > '" + out + "' 2>&1").c_str()), 0);
    const std::string info = platform::ReadWholeFile(out);
    std::multiset<std::string> seen;
    const std::regex feature(
        R"(Type \(Integer\) = (\d+)\s+Level \(Integer\) = (\d+)\s+GraphicGroup \(Integer\) = \d+\s+)"
        R"(ColorIndex \(Integer\) = (\d+)\s+Weight \(Integer\) = (\d+))");
    for (auto it = std::sregex_iterator(info.begin(), info.end(), feature); it != std::sregex_iterator();
         ++it)
        seen.insert((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str() + " " + (*it)[4].str());
    // Each entry is type, level, colour and weight, so all three shapes share level 30, colour 3
    // and weight 1.
    EXPECT_EQ(seen, (std::multiset<std::string>{"6 30 3 1", "14 30 3 1", "14 30 3 1"})) << info;
    // The square in the file's axes: x = -Y, y = -X.
    std::vector<TDPoint> pts;
    const std::regex polygon(R"(POLYGON \(\(([^()]*)\)\))"), pair(R"((-?[\d.]+) (-?[\d.]+))");
    // The loop stops at the first polygon with five points, which is the square: the other two
    // outlines have more. If none had five, the points of the last polygon would remain and the
    // size check below would fail.
    for (auto p = std::sregex_iterator(info.begin(), info.end(), polygon);
         p != std::sregex_iterator() && pts.size() != 5; ++p) {
        const std::string coords = (*p)[1].str();
        pts.clear();
        for (auto it = std::sregex_iterator(coords.begin(), coords.end(), pair); it != std::sregex_iterator();
             ++it)
            pts.push_back({std::stod((*it)[1].str()), std::stod((*it)[2].str())});
    }
    const std::vector<TDPoint> corners = {{-Y0, -X0}, {-Y0, -X0 - 10}, {-Y0 - 10, -X0 - 10}, {-Y0 - 10, -X0}};
    ASSERT_EQ(pts.size(), 5u) << info;
    // The corners are looked up in any order, so neither the starting vertex nor the direction of
    // the outline matters. The tolerance is 1 mm.
    for (const TDPoint& c : corners)
        EXPECT_TRUE(std::any_of(
            pts.begin(), pts.end(),
            [&](const TDPoint& p) { return std::fabs(p.X - c.X) < 0.001 && std::fabs(p.Y - c.Y) < 0.001; }))
            << c.X << " " << c.Y;
}

// The half-circle's arc spans the directions to its first and last points, unturned, and sweeps 180°
// through its middle point; a 3D seed takes 3D elements only, the arc's vertices straight.
TEST_F(WorkGdsDgnZeqTest, TheArcSpansItsEndsThroughItsMiddleAndA3DSeedTakesItStraight) {
    const std::string seed3d = std::string(TARVO_TESTDATA) + "/gdal-dgn/seed_3d.dgn";
    ThreeAreas();
    struct TPripad {
        std::string Seed;
        std::multiset<int32_t> Typy, Komponenty;
    };
    // With the 3D seed the types are read as 100 higher. The outline with the arc has only six
    // vertices once it is straight, so it becomes a plain shape, 106, and the 100-gon alone stays
    // complex with one line string, 104.
    const TPripad pripady[] = {
        {Path("app/Zeq/zeq2d.dgn"), {6, 14, 14}, {4, 4, 4, 16}},
        {seed3d, {106, 114, 106}, {104}},
    };
    for (const TPripad& c : pripady) {
        SCOPED_TRACE(c.Seed);
        ASSERT_TRUE(platform::FileExists(c.Seed));
        TQydDgnZeqB z;
        z.SetGds(G.get());
        z.SeedName = c.Seed;
        ASSERT_EQ(z.FormShow().size(), 3u);
        ASSERT_TRUE(z.Button1Click());
        EXPECT_EQ(z.nBr, 3);
        TDgnObj d(Path("plan/out.dgn"), fmOpenRead | fmShareDenyNone, nullptr);
        TDgnObj seed(c.Seed, fmOpenRead | fmShareDenyNone, nullptr);
        std::multiset<int32_t> typy, komponenty;
        std::vector<TDgnElement> oblouky;
        TDgnElement el;
        // The new file begins with the seed's own elements, so only those after them are counted.
        for (int32_t i = seed.CountRec() + 1; i <= d.CountRec(); ++i)
            if (d.GetElement(i, el)) {
                (el.ElKom ? komponenty : typy).insert(el.ElTyp);
                if (el.ElTyp == 16)
                    oblouky.push_back(el);
            }
        EXPECT_EQ(typy, c.Typy);
        EXPECT_EQ(komponenty, c.Komponenty);
        // The 3D file holds no arc, so there is nothing to measure.
        if (oblouky.empty())
            continue;
        ASSERT_EQ(oblouky.size(), 1u);
        const TDgnElement& a = oblouky[0];
        const TDPoint s = d.WorldToDP({X0 + 210, Y0 + 205});
        constexpr double ToDeg = 180 / std::numbers::pi;
        // The angles are stored as integers of 1/360000 degree. The start lies at byte 36 of the
        // element, the sweep at 40, the first half-axis at 44, the rotation at 60 and the centre
        // at 64 and 72.
        const double start = DgnStoredInt(DgnLoadU32(&a.E[36])) / 360000.0,
                     sweep = DgnAngleToDeg(DgnLoadU32(&a.E[40])),
                     rotace = DgnStoredInt(DgnLoadU32(&a.E[60])) / 360000.0;
        // The file's axes turn the arc clockwise: it is stored swept forwards from its other end.
        const auto smer = [&](double x, double y) {
            return std::lround(AzimuthDP(s, d.WorldToDP({x, y})) * ToDeg);
        };
        // Two full turns are added before the remainder so that a negative angle comes out
        // positive: -90 becomes 630 and then 270.
        const auto uhel = [](double a) { return std::lround(std::fmod(a + 720, 360)); };
        // With x = -Y and y = -X the last point lies at 180° from the centre, the middle one at
        // 270° and the first at 0°. A start of 180° and a sweep of 180° end at 360°, which is
        // compared as 0°.
        EXPECT_EQ(uhel(start), smer(X0 + 210, Y0 + 210)) << "the start word: the direction to the last point";
        EXPECT_EQ(uhel(start + sweep), smer(X0 + 210, Y0 + 200)) << "ending at the first point";
        EXPECT_EQ(rotace, 0) << "unturned";
        EXPECT_NEAR(sweep, 180, 1e-6);
        EXPECT_NEAR(NormAngle((start + sweep / 2) / ToDeg), AzimuthDP(s, d.WorldToDP({X0 + 215, Y0 + 205})),
                    1e-6)
            << "through the middle point";
        EXPECT_NEAR(VaxDToDouble(&a.E[44]), 5 * d.U, 1e-6) << "the radius in the file's units";
        EXPECT_NEAR(VaxDToDouble(&a.E[64]), s.X, 1e-6);
        EXPECT_NEAR(VaxDToDouble(&a.E[72]), s.Y, 1e-6);
    }
}

TEST_F(WorkGdsDgnZeqTest, AnOutlineOfAHundredVerticesIsOneShapeAndOneMoreAComplexShape) {
    // The counts include the closing vertex, so 100 is a 99-gon and still fits one shape, while
    // 101 is a 100-gon and needs the complex form.
    for (const int32_t n : {100, 101}) {
        SCOPED_TRACE(n);
        std::vector<TDPoint> gon;
        for (int32_t i = 0; i < n; ++i) {
            const double a = 2 * std::numbers::pi * (i % (n - 1)) / (n - 1);
            gon.push_back({X0 + 20 * std::cos(a), Y0 + 20 * std::sin(a)});
        }
        const int32_t line = AddLine(gon, 1, 5);
        TQydDgnZeqB z;
        z.SetGds(G.get());
        ASSERT_EQ(z.FormShow().size(), 1u);
        ASSERT_TRUE(z.Button1Click());
        TDgnObj d(Path("plan/out.dgn"), fmOpenRead | fmShareDenyNone, nullptr);
        TDgnElement el;
        ASSERT_TRUE(d.GetElement(2, el));
        EXPECT_EQ(el.ElTyp, n == 100 ? 6 : 14);
        // One of the elements is the seed's own.
        EXPECT_EQ(d.CountRec(), n == 100 ? 2 : 3) << "the complex header and one line string of 101 vertices";
        TRepStatRec& c = R().St;
        // The outline is removed so that the next round finds one area again. GotoObj must succeed
        // first, because DeleteElement takes the element that c stands on.
        ASSERT_TRUE(R().GotoObj(c, line));
        R().DeleteElement(c);
    }
}

// A run that fails on an area tells why and still sets the views: the file is the one of a run that
// skips that area.
TEST_F(WorkGdsDgnZeqTest, AFailingRunStillSetsTheViews) {
    AddLine({{X0, Y0}, {X0 + 10, Y0}, {X0 + 10, Y0 + 10}, {X0, Y0 + 10}, {X0, Y0}}, 1, 5);
    AddLine({{X0 + 100, Y0}, {X0 + 130, Y0}, {X0 + 130, Y0 + 30}, {X0 + 100, Y0}}, 1, 5);
    const auto beh = [&](bool selze) {
        TQydDgnZeqB z;
        z.SetGds(G.get());
        EXPECT_EQ(z.FormShow().size(), 2u);
        // Records count from 0, so this is the second area. It can be changed only after FormShow
        // has filled WActPl.
        TPlochaRec2& druha = *z.WActPl->Rec(1);
        if (selze) { // the area's record asks for an attribute block longer than it holds
            const uint16_t alen = 0xFFFF;
            // The length is overwritten in the raw element bytes, at the place of ALen_ within the
            // head that starts at VIndex.
            std::memcpy(z.WActPl->Pely.data() + druha.VIndex + offsetof(TElemHdr, ALen_), &alen, sizeof alen);
        } else {
            druha.VIndex = -1; // an area that does not load is left out
        }
        EXPECT_TRUE(z.Button1Click());
        EXPECT_EQ(z.nBr, 1);
        // Both runs write the same path, so the content is taken into memory before the next run
        // replaces it.
        return platform::ReadWholeFile(Path("plan/out.dgn"));
    };
    const std::string vynechala = beh(false);
    EXPECT_TRUE(Dialogs.Messages.empty());
    // The files are compared byte for byte. EXPECT_TRUE keeps a failure from printing two binary
    // files.
    EXPECT_TRUE(beh(true) == vynechala);
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Poškozený záznam elementu"});
}

TEST_F(WorkGdsDgnZeqTest, WithoutAnEasementAreaNothingIsWritten) {
    AddLine({{X0 - 50, Y0}, {X0 - 40, Y0}}, 2, 5);
    TQydDgnZeqB z;
    z.SetGds(G.get());
    EXPECT_TRUE(z.FormShow().empty());
    // An empty list still returns true, but neither the save dialog nor the writer is reached.
    EXPECT_TRUE(z.Button1Click()) << "the window closes";
    EXPECT_TRUE(Dialogs.Saves.empty());
    EXPECT_FALSE(platform::FileExists(Path("plan/out.dgn")));
}

TEST_F(WorkGdsDgnZeqTest, BindingNeedsTheFeatureAndThePlansNumbers) {
    TQydDgnZeqB z;
    // A zero plan number is refused at binding, before any area is looked for.
    R().Hdr0.SkcM.Zpmz = 0;
    z.SetGds(G.get());
    EXPECT_EQ(z.FGds, nullptr);
    EXPECT_EQ(z.errs, "Číslo ZPMZ a číslo KU nesmí být 0 !");
    // The first drawing is closed before the other opens. The tool did not bind to it, so it holds
    // no pointer to it.
    G.reset();
    OpenPlan({Feat(2, "Hranice", 7)}, 123, 693936, "plan/Other.QYD");
    z.SetGds(G.get());
    EXPECT_EQ(z.FGds, nullptr);
    EXPECT_EQ(z.errs, "Topologie <Bř.věcné_Nh> nenalezena !");
    // Only the folder is taken from the drawing's name; GP gives way to the two numbers, with 123
    // written as 00123.
    EXPECT_EQ(TQydDgnZeqB::DefaultDgnName("/d/GP.QYD", 693936, 123), "/d/693936_00123_gp.dgn");
}

} // namespace
} // namespace tarvo::test
