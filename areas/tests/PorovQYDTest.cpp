/*
 * Builds small drawings on disk from lists of points, compares two of them and checks which parts
 * of the first have no counterpart in the second. A TCara describes one line, Vykres turns a list
 * of them into an open drawing, and Napln loads both drawings into the comparison. NeniVeDruhem
 * has to run after Napln and before the result is read through Chybejici, Popis or UlozChybejici.
 * Two further tests cover the refusal of file names of unlike types and the saving of the missing
 * parts as a drawing.
 */
#include "areas/PorovQYD.h"
#include "areas/tests/AreaDrawing.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

using namespace tarvo;
using namespace tarvo::test;

namespace {

using TBody = std::vector<std::pair<int32_t, int32_t>>;

// A line of the two features as it stands in a drawing: its points in centimetres, the middles of arcs;
// or its vertices with their heights and geometry codes.
struct TCara {
    TBody pts;
    // Zero-based indices into pts: {1} with three points makes the second one the middle of an
    // arc.
    std::vector<size_t> arcs = {};
    uint16_t feature = 1;
    // When not empty, these replace pts and arcs, which Vykres then ignores.
    std::vector<TV> vs = {};
};

class PorovQYD : public WorkGdsTest {
protected:
    // The caller owns the returned drawing and has to keep it while its Repos() is in use.
    std::unique_ptr<TGdsPoly> Vykres(const std::string& rel, const std::vector<TCara>& cary) {
        const std::vector<TFeatureRec> fea = {Feature(1, Fea_Line, "Hranice", 1, 0x0001),
                                              Feature(2, Fea_Line, "Plot", 2, 0)};
        // The catalogue record goes before the lines, so the first line of a drawing is element 3.
        std::vector<TBuf> recs = {CatalogueRecordOf(fea)};
        for (const TCara& c : cary)
            recs.push_back(c.vs.empty() ? BoundaryLine(c.pts, {}, c.feature, c.arcs)
                                        : BoundaryLineOf(c.vs, c.feature));
        auto g = Open(WriteBytes(rel, DrawingOf(recs)), otEdit);
        // gtest's fatal ASSERT needs a function returning void, so a failed open is only recorded
        // here and g is returned as it is.
        EXPECT_TRUE(g && g->Repos()) << rel;
        return g;
    }
    // The missing parts of drawing 1 as "element/part".
    std::vector<std::string> Chybi(const std::vector<TCara>& a, const std::vector<TCara>& b) {
        // Each case rewrites the same two files; the drawings of the previous case are released
        // when its call returns.
        auto g1 = Vykres("a/1.QYD2", a), g2 = Vykres("a/2.QYD2", b);
        TPorovQyd p;
        p.Napln(*g1->Repos(), g1->SourceName(), *g2->Repos(), g2->SourceName());
        p.NeniVeDruhem();
        std::vector<std::string> s;
        for (const TRozlozRec& r : p.Chybejici())
            s.push_back(std::to_string(r.ElInd) + "/" + std::to_string(r.iVert));
        EXPECT_EQ(p.Popis(), std::to_string(s.size()) + " částí čar 1 nenalezené ve 2 ");
        return s;
    }
};

} // namespace

// The comparison runs one way and by geometry: direction, feature, repetition and the middle of an
// arc with the same ends make no difference, while a circle's radius does, 300 against 301 giving
// "3/0".
TEST_F(PorovQYD, ThePartsOfTheFirstDrawingMissingInTheSecond) {
    const TBody ab = {{0, 0}, {1000, 0}}, ba = {{1000, 0}, {0, 0}};
    // The third number, a height in other vertices, carries the radius under geometry code 4.
    const TV Kruh = {500, 500, 300, 4}; // centre and radius
    const std::vector<TV> Kruh3 = {{0, 0, 0, 0}, {500, 500, 0, 3}, {1000, 0, 0, 3}};
    struct Case {
        const char* what;
        std::vector<TCara> a, b;
        std::vector<std::string> missing;
    } const cases[] = {
        {"identical",
         {{ab}, {{{0, 0}, {0, 1000}, {500, 1500}}}},
         {{ab}, {{{0, 0}, {0, 1000}, {500, 1500}}}},
         {}},
        {"drawn the other way", {{ab}}, {{ba}}, {}},
        {"an arc through another middle",
         {{{{0, 0}, {500, 300}, {1000, 0}}, {1}}},
         {{{{0, 0}, {500, 200}, {1000, 0}}, {1}}},
         {}},
        {"of another feature", {{ab, {}, 1}}, {{ab, {}, 2}}, {}},
        {"twice in the first, not in the second", {{ab}, {ab}}, {{{{0, 0}, {0, 1000}}}}, {}},
        // Element 3 (after the header and the catalogue) misses its second segment.
        {"one segment missing", {{{{0, 0}, {1000, 0}, {1000, 1000}}}}, {{ab}}, {"3/1"}},
        {"an arc drawn the other way",
         {{{{0, 0}, {500, 300}, {1000, 0}}, {1}}},
         {{{{1000, 0}, {500, 300}, {0, 0}}, {1}}},
         {}},
        {"a circle by its centre", {{{}, {}, 1, {Kruh}}}, {{{}, {}, 1, {Kruh}}}, {}},
        {"a circle of another radius", {{{}, {}, 1, {Kruh}}}, {{{}, {}, 1, {{500, 500, 301, 4}}}}, {"3/0"}},
        {"a circle through three points", {{{}, {}, 1, Kruh3}}, {{{}, {}, 1, Kruh3}}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Chybi(c.a, c.b), c.missing) << c.what;
}

TEST_F(PorovQYD, DrawingsOfTwoVersionsAreRefused) {
    auto g1 = Vykres("a/1.QYD2", {{{{0, 0}, {1000, 0}}}}), g2 = Vykres("a/2.QYD2", {});
    TPorovQyd p;
    // This accepted filling leaves one line without a counterpart, so the empty result at the end
    // shows that a refused call discards it.
    p.Napln(*g1->Repos(), g1->SourceName(), *g2->Repos(), g2->SourceName());
    try {
        // The drawings are the same as before and only the second name changes, so the refusal
        // rests on the extension.
        p.Napln(*g1->Repos(), g1->SourceName(), *g2->Repos(), "a/2.qyd");
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Porovnavat lze pouze QYD stejneho typu");
    }
    try {
        p.Napln(*g1->Repos(), g1->SourceName(), *g2->Repos(), "a/2.dgn");
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Porovnavat lze pouze vykresy typu QYD !");
    }
    p.NeniVeDruhem();
    EXPECT_TRUE(p.Chybejici().empty()) << "nothing of the comparison before the refused one";
}

// The missing segment, arc and circles saved beside drawing 2 read back as lines of their vertices in a
// drawing of drawing 1's header; a name of another extension takes the version's, an open drawing's name
// is refused before anything changes, and an earlier drawing of the name leaves no descriptor behind.
TEST_F(PorovQYD, TheMissingPartsAreSavedAsLinesOfANewDrawing) {
    // Drawing 2 holds just the first segment of the first line, which leaves four parts: one
    // segment, the arc and two circles.
    const std::vector<TCara> a = {
        {{{0, 0}, {1000, 0}, {1000, 1000}}},
        {{{2000, 0}, {2500, 300}, {3000, 0}}, {1}, 2},
        {{}, {}, 1, {{500, 500, 300, 4}}},
        {{}, {}, 1, {{0, 5000, 0, 0}, {500, 5500, 0, 3}, {1000, 5000, 0, 3}, {1500, 5000, 0, 1}}}};
    auto g1 = Vykres("a/1.QYD2", a), g2 = Vykres("a/2.QYD2", {{{{0, 0}, {1000, 0}}}});
    g1->Repos()->SetMapScale(2880);
    g1->Repos()->ReWriteHdr0();
    // The scales must differ beforehand, or the 2880 read back later would not prove whose header
    // was used.
    ASSERT_NE(g2->Repos()->MapScale(), 2880);
    TPorovQyd p;
    p.Napln(*g1->Repos(), g1->SourceName(), *g2->Repos(), g2->SourceName());
    p.NeniVeDruhem();
    ASSERT_EQ(p.Chybejici().size(), 4u);
    EXPECT_EQ(JmenoSPriponou(g2->SourceName(), "_dif"), Path("a/2_dif.QYD2"));

    const std::string pred = TTestDir::Read(g2->SourceName());
    try {
        p.UlozChybejici(*g1, g2->SourceName());
        ADD_FAILURE() << "an open drawing replaced";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Výkres " + g2->SourceName() + " je otevřen");
    }
    EXPECT_EQ(TTestDir::Read(g2->SourceName()), pred) << "byte for byte";

    const std::string file = Path("a/2_dif.QYD2");
    // A one-byte leftover descriptor; the check below accepts its removal as well as its
    // replacement, since an absent file counts as "".
    WriteBytes("a/2_dif.DGX", TBuf{'x'});
    p.UlozChybejici(*g1, Path("a/2_dif.txt"));
    EXPECT_FALSE(std::filesystem::exists(Path("a/2_dif.txt")));
    EXPECT_NE(std::filesystem::exists(Path("a/2_dif.DGX")) ? TTestDir::Read(Path("a/2_dif.DGX")) : "", "x");

    auto d = Open(file, otEdit);
    ASSERT_TRUE(d && d->Repos());
    TAbstractRepos& r = *d->Repos();
    EXPECT_EQ(r.MapScale(), 2880) << "drawing 1's header";
    std::vector<std::string> cary;
    r.StartAll(r.x_St);
    while (r.NextObjektSeq(r.x_St)) {
        const TElemObj& el = *r.x_St.ActObj;
        // The new drawing has other elements too, such as its header, which are passed over.
        if (el.TypEl() != 115)
            continue;
        std::string s = std::to_string(el.IdfEl()) + ":";
        // Each vertex becomes x,y/code/height, the code cut to its low four bits; the circle gives
        // 500,500/4/300 with its radius as the height.
        for (int32_t i = 0; i < el.nVertex(); ++i)
            s += " " + std::to_string(el.GetLXY(i).X) + "," + std::to_string(el.GetLXY(i).Y) + "/" +
                 std::to_string(int(el.GetGeom(i) & 0x0F)) + "/" + std::to_string(el.GetVeZL(i));
        cary.push_back(s);
    }
    // The number before the colon is the feature, kept from the source line. The last line comes
    // back whole as one part, its final vertex now with code 3 instead of 1.
    EXPECT_EQ(cary, (std::vector<std::string>{"1: 1000,0/0/0 1000,1000/1/0",
                                              "2: 2000,0/0/0 2500,300/2/0 3000,0/2/0", "1: 500,500/4/300",
                                              "1: 0,5000/0/0 500,5500/3/0 1000,5000/3/0 1500,5000/3/0"}));
}
