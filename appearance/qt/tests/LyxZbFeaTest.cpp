// The symbol-feature chooser over a catalogue built in the test: its four pages by the features' groups, the
// position SetToIDF reports, a second attachment of the same catalogue, and the symbol parameters it keeps.
#include "appearance/qt/LyxZbFea.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "store/FeatQyd.h"
#include "store/tests/CatalogueBuilder.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTabWidget>

namespace tarvo::test {
namespace {

TFeatureRec Znacka(uint16_t idf, const char* name, uint8_t mu1, uint16_t symb = 0) {
    TFeatureRec f = Feature(idf, Fea_Point, name, 0, symb, mu1);
    f.Hint.Assign(std::string(name) + " (hint)");
    return f;
}

using TSeznam = TFLyxFeaZb::TSeznam;

// Feature numbers from 1 in the catalogue's order, as a drawing's catalogue keeps them.
TEST(LyxFeaZb, ThePagesHoldThePointFeaturesOfTheirGroupsByName) {
    TFeatureQYD c;
    c.Add(Znacka(1, "3.01", 6, 301));
    c.Add(Znacka(2, "4.04 SPI", 7));
    c.Add(Znacka(3, "2.18", 4));
    c.Add(Znacka(4, "B", 21));
    c.Add(Znacka(5, "A", 21));
    for (uint16_t k = 0; k < 5; ++k)
        c.Add(Znacka(uint16_t(6 + k), ("L" + std::to_string(k + 1)).c_str(), 22));
    c.Add(Feature(11, Fea_Line, "L0", 0, 0, 22)); // a line feature of the group stays out
    c.Add(Znacka(12, "1.09M", 28, 109));
    TFLyxFeaZb w;
    w.SetFeaM(&c);
    EXPECT_EQ(w.Seznamy[0], (TSeznam{{"1.09M", 12}, {"3.01", 1}})) << "without \"4.04 SPI\"";
    EXPECT_EQ(w.Seznamy[1], (TSeznam{{"2.18", 3}}));
    EXPECT_EQ(w.Seznamy[2], (TSeznam{{"A", 5}, {"B", 4}}));
    ASSERT_EQ(w.Seznamy[3].size(), 5u);
    EXPECT_EQ(w.ActIDF, 12) << "the first row of the first page, as a click";
    EXPECT_EQ(w.aSypar.symbtyp, 1);
    EXPECT_DOUBLE_EQ(w.aSypar.mx, 2.0 / 3.0) << "\"1.09M\" at two thirds";
    EXPECT_EQ(w.windowTitle().toStdString(), "1.09M (hint)");

    EXPECT_EQ(w.SetToIDF(10), 40004) << "the fifth line symbol";
    EXPECT_EQ(w.Pages->currentIndex(), 3);
    EXPECT_EQ(w.Vlb[3]->currentRow(), 4);
    EXPECT_EQ(w.aSypar.symbtyp, 4);
    EXPECT_DOUBLE_EQ(w.aSypar.mx, 1.0);
    EXPECT_EQ(w.SetToIDF(1), 10001);
    EXPECT_EQ(w.aSypar.symb, 301) << "the symbol code of the feature";
    EXPECT_EQ(w.SetToIDF(11), -1) << "no page lists a line feature";
    EXPECT_EQ(w.ActIDF, 1);

    w.SetFeaM(&c);
    EXPECT_EQ(w.ActIDF, 1) << "the same catalogue keeps the choice";
    EXPECT_EQ(w.Pages->currentIndex(), 0);
}

TEST(LyxFeaZb, AnEmptyPageChoosesNothing) {
    TFeatureQYD c;
    c.Add(Znacka(1, "B", 21));
    c.Add(Znacka(2, "A", 21));
    TFLyxFeaZb w;
    w.SetFeaM(&c);
    EXPECT_TRUE(w.Seznamy[0].empty() && w.Seznamy[1].empty() && w.Seznamy[3].empty());
    EXPECT_EQ(w.ActIDF, 0) << "the first page is empty";
    w.Pages->setCurrentIndex(2);
    EXPECT_EQ(w.ActIDF, 2);
    w.Pages->setCurrentIndex(3);
    EXPECT_EQ(w.ActIDF, 2) << "the empty \"&Liniové\" changes nothing";
    EXPECT_EQ(w.aSypar.symbtyp, 3);
}

} // namespace
} // namespace tarvo::test
