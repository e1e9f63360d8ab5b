#include "areas/PorovQYD.h"
#include "areas/tests/AreaDrawing.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tarvo;
using namespace tarvo::test;

namespace {

using TBody = std::vector<std::pair<int32_t, int32_t>>;

// A line of the two features as it stands in a drawing: its points in centimetres, the middles of arcs.
struct TCara {
    TBody pts;
    std::vector<size_t> arcs = {};
    uint16_t feature = 1;
};

class PorovQYD : public WorkGdsTest {
protected:
    std::unique_ptr<TGdsPoly> Vykres(const std::string& rel, const std::vector<TCara>& cary) {
        const std::vector<TFeatureRec> fea = {Feature(1, Fea_Line, "Hranice", 1, 0x0001),
                                              Feature(2, Fea_Line, "Plot", 2, 0)};
        std::vector<TBuf> recs = {CatalogueRecordOf(fea)};
        for (const TCara& c : cary)
            recs.push_back(BoundaryLine(c.pts, {}, c.feature, c.arcs));
        auto g = Open(WriteBytes(rel, DrawingOf(recs)), otEdit);
        EXPECT_TRUE(g && g->Repos()) << rel;
        return g;
    }
    // The missing parts of drawing 1 as "element/part".
    std::vector<std::string> Chybi(const std::vector<TCara>& a, const std::vector<TCara>& b) {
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

TEST_F(PorovQYD, ThePartsOfTheFirstDrawingMissingInTheSecond) {
    const TBody ab = {{0, 0}, {1000, 0}}, ba = {{1000, 0}, {0, 0}};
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
    };
    for (const Case& c : cases)
        EXPECT_EQ(Chybi(c.a, c.b), c.missing) << c.what;
}

TEST_F(PorovQYD, DrawingsOfTwoVersionsAreRefused) {
    auto g1 = Vykres("a/1.QYD2", {{{{0, 0}, {1000, 0}}}}), g2 = Vykres("a/2.QYD2", {});
    TPorovQyd p;
    p.Napln(*g1->Repos(), g1->SourceName(), *g2->Repos(), g2->SourceName());
    try {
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
