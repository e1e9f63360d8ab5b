// The project reader over projects written by the tests as ".AEP" text.
#include "formats/aep/ArcIAep.h"

#include "display/DGBroker.h"
#include "display/tests/DisplayFakes.h"
#include "export/shp/EsriObj.h"
#include "formats/aep/ArcInPGds.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard
#include "foundation/tests/TestFolders.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::aep;
using namespace tarvo::test;

namespace {

const std::string Shapes = TARVO_TESTDATA "/pyshp-shapefiles";

class ArcIAepTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(Shapes + "/blockgroups.shp"))
            GTEST_SKIP() << "no outside test data";
        StartBroker();
        for (const char* ext : {".shp", ".shx", ".dbf"})
            std::filesystem::copy_file(Shapes + "/blockgroups" + ext, Dir.Path + "/bg" + ext);
        SetAepReaderFactory(NewEsriAEPobj);
        Broker = std::make_unique<TGDBroker>();
    }
    void TearDown() override {
        Source.reset();
        Broker.reset();
        SetAepReaderFactory({});
    }
    // The project of the layer sections after a map of Count layers.
    TEsriAEPobj& Open(int32_t Count, const std::string& Layers) {
        const std::string aep =
            Dir.Write("p.aep", "[ARCEXPLORER]\r\nVERSION=2\r\n[MAP]\r\nEXTENT=1,5^2,5^3^4\r\n"
                               "extent=9^9^9^9\r\nLAYERCOUNT=" +
                                   std::to_string(Count) + "\r\n" + Layers);
        Source = TArcInPGds::CreateObj(Broker.get(), aep, 64);
        return Source->Project();
    }
    static std::string Layer(int32_t n, const std::string& Renderer, const std::string& Extra = {}) {
        return "[MAPLAYER" + std::to_string(n) + "]\r\nWORKSPACE=\\\r\nBASE=0^bg.shp^Bloky\r\n" +
               "SYMBOL=255^Arial^8,25^0^0^0^1^0^0^0\r\n" + Extra + Renderer + "VISIBLE=1\r\n";
    }
    // The classes of the layer's records.
    static std::vector<int32_t> Counts(TEsriAEPobj& P, size_t Layer, size_t Classes) {
        std::vector<int32_t> n(Classes + 1);
        const TEsriObj& o = *P.Layers[Layer].FObj;
        for (int32_t i = 1; i <= o.Count(); ++i)
            ++n[size_t(o.AdrRec(i).FID < 0 ? int32_t(Classes) : o.AdrRec(i).FID)];
        return n;
    }

    TTempDirGuard Temp;
    TTestDir Dir;
    std::unique_ptr<TGDBroker> Broker;
    std::unique_ptr<TArcInPGds> Source;
};

} // namespace

// Graduated classes of POP1990 over the four classes of the range 0 … 4737: their bounds, sizes and counts.
TEST_F(ArcIAepTest, GraduatedClassesOfAColumn) {
    TEsriAEPobj& p =
        Open(1, Layer(0, "RENDERERTYPE=2\r\nRENDERERFIELD=POP1990\r\nRENDERER=4^255^16711680^0^0\r\n"));
    ASSERT_EQ(p.Layers.size(), 1u);
    ASSERT_NE(p.Layers[0].FObj, nullptr);
    EXPECT_EQ(p.Layers[0].FObj->GetOrigFileName(), Dir.Path + "/bg.shp")
        << "WORKSPACE \\ is the project's folder";
    const std::vector<TRenderer2_i>& c = p.Layers[0].FP_iA;
    ASSERT_EQ(c.size(), 4u);
    EXPECT_DOUBLE_EQ(c[0].mi, 0);
    EXPECT_DOUBLE_EQ(c[1].mi, 1184.25);
    EXPECT_DOUBLE_EQ(c[3].ma, 4737 + 1.0);
    EXPECT_EQ(c[0].size, 3);
    EXPECT_EQ(c[1].size, 4);
    EXPECT_EQ(c[2].size, 5);
    EXPECT_EQ(c[3].size, 7);
    EXPECT_EQ(c[0].color, 255u);
    EXPECT_EQ(Counts(p, 0, 4), (std::vector<int32_t>{365, 263, 26, 9, 0}));
    TDRect r;
    InitDRectEmpty(r);
    EXPECT_TRUE(p.StartLayer(r, nullptr));
    EXPECT_TRUE(p.NextLayer());
    EXPECT_FALSE(p.NextLayer());
}

// Unique values by "featureid" in lower case, the later of two equal values; a renderer line before its
// type is ignored; a section beyond the layer count or with no number is ignored; a colour that is none
// abandons its line.
TEST_F(ArcIAepTest, UniqueValuesAndTheFilesEdgeCases) {
    TEsriAEPobj& p =
        Open(2, Layer(0, "RENDERER=1:255^^0^0^0^0^0^0^0^0|\r\nRENDERERTYPE=1\r\nRENDERERFIELD=featureid\r\n"
                         "RENDERER=2:255^^0^0^1^0^0^0^0^0|3:0^^0^0^2^0^0^0^0^0|2:0^^0^0^3^0^0^0^0^0|\r\n") +
                    Layer(1, "RENDERERTYPE=0\r\n", "SYMBOL=nobarva^^0^0^4^0^0^0^0^0\r\n") +
                    "[MAPLAYERx]\r\nVISIBLE=0\r\n[MAPLAYER2]\r\nVISIBLE=0\r\n");
    ASSERT_EQ(p.Layers.size(), 2u);
    const TAepLayerRec& l = p.Layers[0];
    ASSERT_EQ(l.RENDERER.Symbols.size(), 3u) << "the renderer before its type is ignored";
    EXPECT_EQ(l.FObj->AdrRec(2).FID, 2) << "record 2: the later of the two classes of \"2\"";
    EXPECT_EQ(l.FObj->AdrRec(3).FID, 1);
    EXPECT_EQ(l.FObj->AdrRec(1).FID, -1);
    EXPECT_EQ(p.Layers[1].SYMBOL.Style, 0) << "the line with no colour stored nothing";
    EXPECT_EQ(p.Layers[0].SYMBOL.Color, 255u);
    EXPECT_EQ(p.GetStrA(p.Layers[0].SYMBOL.FontNameInd), "Arial");
    EXPECT_TRUE(p.Layers[1].VISIBLE) << "the sections beyond are ignored";
}

// One class; a label font; a column the table lacks fails the load; a project without visible layers.
TEST_F(ArcIAepTest, OneClassLabelFontsAndRefusedColumns) {
    // Counts beyond any project's make no tables.
    EXPECT_TRUE(Open(2000000000, "").Layers.empty());
    EXPECT_TRUE(
        Open(1, Layer(0, "RENDERERTYPE=2\r\nRENDERERFIELD=POP1990\r\nRENDERER=2000000000^0^0^0^0\r\n"))
            .Layers[0]
            .FP_iA.empty());
    TEsriAEPobj& one = Open(1, Layer(0, "RENDERERTYPE=2\r\nRENDERERFIELD=POP1990\r\nRENDERER=1^0^0^2^6\r\n"));
    ASSERT_EQ(one.Layers[0].FP_iA.size(), 1u);
    EXPECT_DOUBLE_EQ(one.Layers[0].FP_iA[0].ma, 4737 + 1.0);
    EXPECT_EQ(one.Layers[0].FP_iA[0].size, 6);
    TEsriAEPobj& lab =
        Open(1, Layer(0, "RENDERERTYPE=3\r\nRENDERER=Arial^10^1^0^0^1^255^0^0^0^1^0^0^0^^\r\n"));
    const TFontDesc f = lab.Layers[0].wfd;
    EXPECT_EQ(f.Height, 254);
    EXPECT_EQ(f.Styl, 0x27);
    EXPECT_TRUE(lab.Layers[0].RENDERER.DrawShapes);
    EXPECT_EQ(lab.Layers[0].RENDERER.TextColor, 255u);
    try {
        Open(1, Layer(0, "RENDERERTYPE=1\r\nRENDERERFIELD=NIC\r\nRENDERER=a:0^^0^0^0^0^0^0^0^0|\r\n"));
        ADD_FAILURE() << "a column the table lacks";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Sloupec NIC v tabulce bg.dbf neexistuje");
    }
    Source = TArcInPGds::CreateObj(
        Broker.get(),
        Dir.Write("h.aep",
                  "[MAP]\r\nLAYERCOUNT=1\r\n[MAPLAYER0]\r\nWORKSPACE=\\\r\nBASE=0^bg.shp^B\r\nVISIBLE=0\r\n"),
        64);
    const TDRect e = Source->Project().GetExtens(nullptr);
    EXPECT_GT(e.X1, e.X2) << "no visible layer: the empty box";
}
