#include "areas/KrizTopo.h"

#include "platform/Files.h"
#include "platform/testsupport/TestFiles.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h"

#include <filesystem>

namespace tarvo::test {
namespace {

class KrizTopoTest : public WorkGdsTest {
protected:
    // A new drawing of the family under edit, with one boundary feature.
    std::unique_ptr<TGdsPoly> Drawing(const std::string& name, TSezTyp family) {
        Open(Path(name), otNew, Catalogue({Feature(1, 2, "Hranice")}, name + ".bin"), family).reset();
        return Open(Path(name), otEdit, {}, family);
    }
};

TEST_F(KrizTopoTest, TheAuxiliaryDrawingIsNamedByTheStoreKind) {
    struct TCase {
        const char* Vykres;
        TSezTyp Druh;
        uint8_t JeXY2, Line;
        const char* Jmeno;
        char LineStr;
        uint8_t Areal;
    };
    const TCase cases[] = {
        {"a.QYD", ss_qyd, 1, 121, "a_KnPkX.QYD", 'y', 123},
        {"b.QYD2", ss_qyd2, 2, 115, "b_KnPkX.QYD2", 's', 114},
        {"c.QY15", ss_qy15, 3, 115, "c_KnPkX.QY15", 's', 114},
    };
    for (const TCase& c : cases) {
        auto g = Drawing(c.Vykres, c.Druh);
        TFKrizTopo k;
        k.SetGds(g.get());
        EXPECT_EQ(k.FJeXY2, c.JeXY2) << c.Vykres;
        EXPECT_EQ(k.EltLine, c.Line) << c.Vykres;
        EXPECT_NE(k.Topo1.EBits, nullptr) << "an empty feature set of the catalogue";
        k.PojmenovatPomocny("_KnPkX");
        EXPECT_EQ(k.X_Name, Path(c.Jmeno));
        EXPECT_EQ(k.JmDb, Path(std::string(c.Jmeno).substr(0, std::string(c.Jmeno).find('.')) + ".dbf"));
        EXPECT_EQ(k.LyxLineStr, c.LineStr);
        EXPECT_EQ(k.EltAreal, c.Areal);
        k.PojmenovatPomocny(Root.Path + "/proj/", "trvaly");
        EXPECT_EQ(k.X_Name,
                  Root.Path + "/proj/trvaly" + std::string(c.Jmeno).substr(std::string(c.Jmeno).find('.')));
    }
}

TEST_F(KrizTopoTest, ADrawingWithoutADatabaseIsToldSo) {
    auto g = Drawing("a.QYD2", ss_qyd2);
    TFKrizTopo k;
    k.SetGds(g.get());
    EXPECT_EQ(k.FDbKN, 0);
    ASSERT_FALSE(Pom->Status.empty());
    EXPECT_EQ(Pom->Status.back(), "Není vazba na databázi");
}

TEST_F(KrizTopoTest, TheDescriptorNamesThePieceTableAndOnlyAComparisonItsTerritory) {
    auto g = Drawing("a.QYD2", ss_qyd2);
    TFKrizTopo k;
    k.SetGds(g.get());
    k.PojmenovatPomocny("_BoKn");
    k.ZapsatDgx(66);
    EXPECT_EQ(ReadTestFile(Path("a_BoKn.DGX")),
              "[START]\r\nDATABASE=\r\nDb_TYP=MULTITABLE\r\nDGN_Entity=1\r\n"
              "[TABLES]\r\nCount=1\r\nTable_0=66,a_BoKn\r\n");
    k.PojmenovatPomocny("_KnPkX");
    k.ZapsatDgx(44, TFKrizTopo::TUzemi{693936, 12});
    EXPECT_EQ(ReadTestFile(Path("a_KnPkX.DGX")),
              "[START]\r\nDATABASE=\r\nDb_TYP=MULTITABLE\r\nDGN_Entity=1\r\nKU_Cis=693936\r\nKU_PorCis=12\r\n"
              "[TABLES]\r\nCount=1\r\nTable_0=44,a_KnPkX\r\n");
}

TEST_F(KrizTopoTest, DeletingTheAuxiliaryDrawingRemovesItsFilesAndNoOthers) {
    auto g = Drawing("w.QY15", ss_qy15);
    TFKrizTopo k;
    k.SetGds(g.get());
    k.PojmenovatPomocny("_KnPkX");
    const char* jeho[] = {"w_KnPkX.QY15", "w_KnPkX.xy15", "w_KnPkX.XYP15", "w_KnPkX.pr15",
                          "w_KnPkX.DGX",  "w_KnPkX.dbf",  "w_KnPkX.mdx"};
    for (const char* f : jeho)
        Write(f, "x");
    Write("w_KnPkX.xyz2", "x");
    Write("w_BoKn.dbf", "x");
    k.SmazatPomocny();
    for (const char* f : jeho)
        EXPECT_FALSE(std::filesystem::exists(Path(f))) << f;
    EXPECT_TRUE(std::filesystem::exists(Path("w_KnPkX.xyz2"))) << "a side file of another store kind";
    EXPECT_TRUE(std::filesystem::exists(Path("w_BoKn.dbf")));
    EXPECT_TRUE(std::filesystem::exists(Path("w.QY15"))) << "the work drawing";
}

} // namespace
} // namespace tarvo::test
