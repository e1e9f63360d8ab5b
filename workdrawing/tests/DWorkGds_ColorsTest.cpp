/*
 * Opens drawings against lists of feature names and colours and checks the pairs of feature number
 * and colour that come out. The lists may lie beside the drawing, in the program folder or
 * nowhere, and the data folder docs/OrvanCz shows whether a copy or a default was written.
 */
#include "workdrawing/tests/QydBuilder.h"

#include "foundation/DMemRec.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Path.h"

namespace tarvo::test {
namespace {

class WorkGdsColorsTest : public WorkGdsTest {
protected:
    std::string Cat() {
        return Catalogue({Feature(1, 2, "Hranice"), Feature(2, 2, "Plot"), Feature(3, 6, "Přehl. bod. pole"),
                          Feature(4, 2, "1.07")});
    }
    static std::vector<std::pair<int, int>> Records(TMemRec& m) {
        std::vector<std::pair<int, int>> v;
        for (int32_t i = 0; i < m.Count(); ++i) {
            TAlterColorRec r;
            m.ReadRec(&r, i);
            v.emplace_back(r.IDF, r.Color);
        }
        return v;
    }
    std::string Data(const std::string& name) const { return Path("docs/OrvanCz/" + name); }
};

TEST_F(WorkGdsColorsTest, ListBesideTheDrawing) {
    // Hranice ends with 7 because 0 is outside 1..254 and the later of its two valid lines wins.
    // An unknown name, a line without a semicolon and the colour x add nothing, while the blanks
    // around 4 are ignored. Records come out by feature number, not in file order.
    Write("NastavCernou.TXT", Utf8ToAnsi("#JMENO;BARVA(1..254)\r\nPlot;253\r\nHranice;0\r\nHranice;254\r\n"
                                         "Neznámý;5\r\nbez středníku\r\nHranice;7\r\nPřehl. bod. pole; 4 \r\n"
                                         "1.07;x\r\n"));
    auto g = Open(Path("B.QYD"), otNew, Cat());
    EXPECT_EQ(Records(*g->FAlterBlackColor), (std::vector<std::pair<int, int>>{{1, 7}, {2, 253}, {3, 4}}));
    EXPECT_FALSE(platform::FileExists(Data("NastavCernou.TXT"))) << "found beside the drawing";
}

TEST_F(WorkGdsColorsTest, ListOnlyInTheProgramFolderIsCopiedFirst) {
    Write("app/ZpmzNadRamec.TXT", "Plot;9\r\n");
    auto g = Open(Path("Z.QYD"), otNew, Cat());
    EXPECT_EQ(Records(*g->FAlterZpmzColor), (std::vector<std::pair<int, int>>{{2, 9}}));
    EXPECT_EQ(TTestDir::Read(Data("ZpmzNadRamec.TXT")), "Plot;9\r\n");
}

TEST_F(WorkGdsColorsTest, MissingListsAreMadeWithTheirDefaults) {
    auto g = Open(Path("M.QYD"), otNew, Cat());
    EXPECT_EQ(AnsiToUtf8(TTestDir::Read(Data("NastavCernou.TXT"))),
              "#JMENO;BARVA(1..254)\r\nPřehl. bod. pole;4\r\nPopis přehl.bopo;4\r\n1.07;4\r\n");
    EXPECT_EQ(TTestDir::Read(Data("ZpmzNadRamec.TXT")), "#JMENO;BARVA(1..254)\r\n");
    // Popis přehl.bopo is in the default list but not in the catalogue, so two of its three names
    // give records.
    EXPECT_EQ(Records(*g->FAlterBlackColor), (std::vector<std::pair<int, int>>{{3, 4}, {4, 4}}));
    EXPECT_EQ(g->FAlterZpmzColor->Count(), 0);
}

TEST_F(WorkGdsColorsTest, DrawingWithoutCatalogueLoadsNone) {
    // The new drawing is released at once, so that its file can be opened again for reading.
    Open(Path("POZN"), otNewPog, "1000").reset();
    auto g = Open(Path("POZN.POG"), otReadOnly);
    EXPECT_EQ(g->FAlterBlackColor->Count(), 0);
    EXPECT_FALSE(platform::FileExists(Data("NastavCernou.TXT")));
}

} // namespace
} // namespace tarvo::test
