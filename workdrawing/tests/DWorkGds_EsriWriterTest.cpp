/*
 * Writes small polygon layers with the writer from NewEsriWriter and reads the resulting .shp and
 * .dbf files back. The three tests differ in where the attribute columns come from: a text
 * definition, an existing table or a built-in structure. The matching AppendX overload then takes
 * a text of name=value pairs, a callback or a parcel row.
 */
#include "workdrawing/DWorkGds_EsriWriter.h"

#include "foundation/tests/TestFolders.h"
#include "platform/DataSet.h"
#include "platform/Dbf.h"
#include "platform/testsupport/TestFiles.h" // ReadTestFile, RunTool

#include <gtest/gtest.h>

#include <cstdlib>

namespace tarvo {
namespace {

// A closed ring of 10 by 10 units: the first point is repeated at the end, so five vertices are
// stored.
const std::vector<TDPoint> Square{
    {-700000, -1000000}, {-700000, -999990}, {-699990, -999990}, {-699990, -1000000}, {-700000, -1000000}};

TEST(EsriWriterTest, APolygonLayerOfACrtDefinition) {
    test::TTestDir dir;
    const std::string crt = dir.Write("Chran_Uz.crt", "; protected areas\r\nNAZEV\tC 40 0 = Národní\r\n"
                                                      "ZCHU_OP N 1 0\r\nKOD C 2\r\n[MDX]\r\nNAZEV\r\n");
    const std::string shp = dir.Path + "/chr.shp";
    {
        // The inner block ends the writer's life before the files are opened for reading.
        std::unique_ptr<TEsriWriter> w = NewEsriWriter();
        EXPECT_EQ(w->CreateNewCrt(shp, 5, crt), "NAZEV=Národní");
        TEsriShapeData s;
        s.AddPart();
        for (const TDPoint& p : Square)
            s.AddVert(p);
        // XX names no defined column and "bad" has no value; neither adds a field or disturbs the
        // others.
        w->AppendX(s, std::string("NAZEV=Národní;ZCHU_OP=1;KOD=AB;XX=1;bad"), {1000000, 700000});
        // The conversion swaps the two coordinates and negates them, which puts the reference
        // point on a corner of the square.
        EXPECT_EQ(w->FromKrovak({1000000, 700000}), (TDPoint{-700000, -1000000}));
    }
    // The file header takes 100 bytes. The record takes 8 for its header, 44 for type, box and
    // counts, 4 for one part and 5 * 16 for the points: 136.
    EXPECT_EQ(test::ReadTestFile(shp).size(), 100u + 136);
    const platform::TDbfTable dbf(dir.Path + "/chr.dbf");
    ASSERT_EQ(dbf.RecordCount(), 1u);
    ASSERT_EQ(dbf.FieldCount(), 3);
    EXPECT_EQ(dbf.AsString(0, dbf.FieldIndex("NAZEV")), "Národní");
    EXPECT_EQ(dbf.AsInteger(0, dbf.FieldIndex("ZCHU_OP")), 1);
    EXPECT_EQ(dbf.AsString(0, dbf.FieldIndex("KOD")), "AB");
    // The comparison with the external tool is optional and runs only when the variable is set and
    // ogrinfo is found.
    if (std::getenv("TARVO_ORACLE") != nullptr && std::system("command -v ogrinfo >/dev/null 2>&1") == 0) {
        const std::string info = test::RunTool("ogrinfo -ro -al " + shp);
        EXPECT_NE(info.find("Feature Count: 1"), std::string::npos) << info;
        EXPECT_NE(info.find("ZCHU_OP (Integer) = 1"), std::string::npos) << info;
    }
}

TEST(EsriWriterTest, ALayerWithTheStructureOfATable) {
    test::TTestDir dir;
    platform::TDbfWriter t({{"ZABOR", 'N', 6, 0, 0}, {"JMENO", 'C', 10, 0, 0}}, 0);
    t.SaveToFile(dir.Path + "/zabobj.dbf");
    const std::string shp = dir.Path + "/z.shp";
    {
        std::unique_ptr<TEsriWriter> w = NewEsriWriter();
        w->CreateNew(shp, 5, dir.Path + "/zabobj.dbf");
        TEsriShapeData s;
        s.AddPart();
        for (const TDPoint& p : Square)
            s.AddVert(p);
        // The callback is asked by column index and returns whether it supplied a value; only
        // column 0 gets one.
        const TEsriValues row = [](int32_t field, platform::TFieldValue& v) {
            if (field == 0)
                v = int32_t(17);
            return field == 0;
        };
        w->AppendX(s, row, {1000000, 700000});
        // An empty callback still appends a record, so shapes and table rows stay paired.
        w->AppendX(s, TEsriValues(), {1000000, 700000});
    }
    const platform::TDbfTable dbf(dir.Path + "/z.dbf");
    ASSERT_EQ(dbf.RecordCount(), 2u);
    EXPECT_EQ(dbf.AsInteger(0, 0), 17);
    EXPECT_TRUE(dbf.IsNull(1, 0)) << "no row found: the defaults";
}

// A layer of the built-in parcel structure in the drawing's own coordinates.
TEST(EsriWriterTest, AParcelLayerOfTheBuiltInStructure) {
    test::TTestDir dir;
    const std::string shp = dir.Path + "/p_pl.shp";
    {
        std::unique_ptr<TEsriWriter> w = NewEsriWriter();
        w->CreateStruct(shp, 5, 4);
        w->SetTypKrovak(0);
        // Type 0 switches the conversion off: the point comes back unchanged.
        EXPECT_EQ(w->FromKrovak({1000000, 700000}), (TDPoint{1000000, 700000}));
        TEsriShapeData s;
        s.AddPart();
        for (const TDPoint& p : Square)
            s.AddVert(p);
        TEsriParcelRow row;
        row.Cislo = MakeNParCis(0, 693936, zdp_KN, 0, 0, 3, 1220, 2);
        row.DruPoz = 2;
        row.Vymera = 3024;
        row.LV = 35;
        // This number exceeds the 32-bit signed maximum of 2147483647, so the column is read back
        // as text.
        row.IdPar = 2850960306;
        w->AppendX(s, row, {-700005, -999995});
    }
    const platform::TDbfTable dbf(dir.Path + "/p_pl.dbf");
    ASSERT_EQ(dbf.RecordCount(), 1u);
    EXPECT_EQ(dbf.AsString(0, dbf.FieldIndex("S_PARCIS")), "1220/3");
    EXPECT_EQ(dbf.AsInteger(0, dbf.FieldIndex("KATUZE")), 693936);
    EXPECT_EQ(dbf.AsInteger(0, dbf.FieldIndex("DRUHPOZ")), 2);
    EXPECT_EQ(dbf.AsInteger(0, dbf.FieldIndex("VYMERA")), 3024);
    EXPECT_EQ(dbf.AsInteger(0, dbf.FieldIndex("LV")), 35);
    EXPECT_EQ(dbf.AsString(0, dbf.FieldIndex("IDPAR")), "2850960306");
    // The 10 by 10 square gives 100; the absolute value leaves the sign open.
    EXPECT_EQ(std::abs(dbf.AsInteger(0, dbf.FieldIndex("AREA"))), 100);
}

} // namespace
} // namespace tarvo
