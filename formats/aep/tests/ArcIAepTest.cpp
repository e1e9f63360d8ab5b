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

// Each test works in its own folder on a copy of the blockgroups shapefile named bg, with the real
// reader bound as the factory. Open writes a project beside the copy and loads it through
// TArcInPGds, so the tests cover the source's constructor as well as the reader.
class ArcIAepTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without the outside data the test is skipped, not failed. TearDown still runs after a
        // skip, with Source and Broker null.
        if (!std::filesystem::exists(Shapes + "/blockgroups.shp"))
            GTEST_SKIP() << "no outside test data";
        StartBroker();
        for (const char* ext : {".shp", ".shx", ".dbf"})
            std::filesystem::copy_file(Shapes + "/blockgroups" + ext, Dir.Path + "/bg" + ext);
        SetAepReaderFactory(NewEsriAEPobj);
        Broker = std::make_unique<TGDBroker>();
    }
    void TearDown() override {
        // The source goes before the broker it was created with. The factory is unbound last, so
        // no later test finds it set.
        Source.reset();
        Broker.reset();
        SetAepReaderFactory({});
    }
    // The project of the layer sections after a map of Count layers.
    TEsriAEPobj& Open(int32_t Count, const std::string& Layers) {
        // The same p.aep is overwritten by each call, and Source is replaced, so a reference
        // obtained from an earlier call is dead after the next one.
        const std::string aep =
            Dir.Write("p.aep", "[ARCEXPLORER]\r\nVERSION=2\r\n[MAP]\r\nEXTENT=1,5^2,5^3^4\r\n"
                               "extent=9^9^9^9\r\nLAYERCOUNT=" +
                                   std::to_string(Count) + "\r\n" + Layers);
        Source = TArcInPGds::CreateObj(Broker.get(), aep, 64);
        return Source->Project();
    }
    static std::string Layer(int32_t n, const std::string& Renderer, const std::string& Extra = {}) {
        // Extra follows the standard BASE and SYMBOL lines, so a second BASE or SYMBOL in it is
        // read later and can replace the first.
        return "[MAPLAYER" + std::to_string(n) + "]\r\nWORKSPACE=\\\r\nBASE=0^bg.shp^Bloky\r\n" +
               "SYMBOL=255^Arial^8,25^0^0^0^1^0^0^0\r\n" + Extra + Renderer + "VISIBLE=1\r\n";
    }
    // The classes of the layer's records.
    static std::vector<int32_t> Counts(TEsriAEPobj& P, size_t Layer, size_t Classes) {
        // The extra last slot counts the records with a negative FID, those that fell into no
        // class.
        std::vector<int32_t> n(Classes + 1);
        const TEsriObj& o = *P.Layers[Layer].FObj;
        // Records are numbered from 1 to Count inclusive.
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
    // The class width is 4737 / 4 = 1184.25, so the second class starts there. The last upper
    // bound is the column's top value plus 1.
    EXPECT_DOUBLE_EQ(c[1].mi, 1184.25);
    EXPECT_DOUBLE_EQ(c[3].ma, 4737 + 1.0);
    // The project line gives 0 for both sizes, yet the classes run from 3 to 7. The step is (7 -
    // 3) / 4 = 1, giving 3, 4 and 5, and the last class takes the end size 7 itself.
    EXPECT_EQ(c[0].size, 3);
    EXPECT_EQ(c[1].size, 4);
    EXPECT_EQ(c[2].size, 5);
    EXPECT_EQ(c[3].size, 7);
    EXPECT_EQ(c[0].color, 255u);
    // The counts add up to 663 records, and the final 0 says that none was left without a class.
    EXPECT_EQ(Counts(p, 0, 4), (std::vector<int32_t>{365, 263, 26, 9, 0}));
    TDRect r;
    // An empty box and no view still give the one visible layer; the second NextLayer reports the
    // end.
    InitDRectEmpty(r);
    EXPECT_TRUE(p.StartLayer(r, nullptr));
    EXPECT_TRUE(p.NextLayer());
    EXPECT_FALSE(p.NextLayer());
}

// Unique values by "featureid" in lower case, the later of two equal values; a renderer line before its
// type is ignored; a section beyond the layer count or with no number is ignored; a colour that is none
// abandons its line.
TEST_F(ArcIAepTest, UniqueValuesAndTheFilesEdgeCases) {
    // The values of the accepted line are 2, 3 and 2 again, for the class indexes 0, 1 and 2.
    // Value 1 occurs only in the line that precedes its type.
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
    // Value 1 was named only by the ignored line, so record 1 has no class.
    EXPECT_EQ(l.FObj->AdrRec(1).FID, -1);
    // The refused line carried style 4; the 0 comes from the standard SYMBOL line read before it.
    EXPECT_EQ(p.Layers[1].SYMBOL.Style, 0) << "the line with no colour stored nothing";
    EXPECT_EQ(p.Layers[0].SYMBOL.Color, 255u);
    EXPECT_EQ(p.GetStrA(p.Layers[0].SYMBOL.FontNameInd), "Arial");
    // Layer 1 was written with VISIBLE=1, so a stray section applied to it would have turned this
    // to false.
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
    // With a single class the first is also the last: it reaches up to 4738 and takes the end size
    // 6, not the start size 2.
    TEsriAEPobj& one = Open(1, Layer(0, "RENDERERTYPE=2\r\nRENDERERFIELD=POP1990\r\nRENDERER=1^0^0^2^6\r\n"));
    ASSERT_EQ(one.Layers[0].FP_iA.size(), 1u);
    EXPECT_DOUBLE_EQ(one.Layers[0].FP_iA[0].ma, 4737 + 1.0);
    EXPECT_EQ(one.Layers[0].FP_iA[0].size, 6);
    TEsriAEPobj& lab =
        Open(1, Layer(0, "RENDERERTYPE=3\r\nRENDERER=Arial^10^1^0^0^1^255^0^0^0^1^0^0^0^^\r\n"));
    const TFontDesc f = lab.Layers[0].wfd;
    // Size 10 times 25.4.
    EXPECT_EQ(f.Height, 254);
    EXPECT_EQ(f.Styl, 0x27);
    EXPECT_TRUE(lab.Layers[0].RENDERER.Label.DrawShapes());
    EXPECT_EQ(lab.Layers[0].RENDERER.Label.TextColor, 255u);
    try {
        // The exception comes before the assignment inside Open, so Source still holds the label
        // project afterwards.
        Open(1, Layer(0, "RENDERERTYPE=1\r\nRENDERERFIELD=NIC\r\nRENDERER=a:0^^0^0^0^0^0^0^0^0|\r\n"));
        ADD_FAILURE() << "a column the table lacks";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Sloupec NIC v tabulce bg.dbf neexistuje");
    }
    // Written directly because Layer always ends its section with VISIBLE=1.
    Source = TArcInPGds::CreateObj(
        Broker.get(),
        Dir.Write("h.aep",
                  "[MAP]\r\nLAYERCOUNT=1\r\n[MAPLAYER0]\r\nWORKSPACE=\\\r\nBASE=0^bg.shp^B\r\nVISIBLE=0\r\n"),
        64);
    const TDRect e = Source->Project().GetExtens(nullptr);
    // X1 greater than X2 marks the empty box, the same condition on which TArcInPGds::GetExtents
    // skips its transformation.
    EXPECT_GT(e.X1, e.X2) << "no visible layer: the empty box";
}

// Sizes and label heights at and beyond the 32-bit range: the steps between them and the heights clamped.
TEST_F(ArcIAepTest, ExtremeSizesAndLabelHeights) {
    const std::vector<TRenderer2_i>& c =
        Open(1, Layer(0, "RENDERERTYPE=2\r\nRENDERERFIELD=FeatureId\r\nRENDERER=3^0^0^-2147483648^2147483647\r\n"))
            .Layers[0]
            .FP_iA;
    ASSERT_EQ(c.size(), 3u);
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would not
    // give an int constant.
    EXPECT_EQ(c[0].size, -2147483647 - 1);
    // The range 4294967295 divided by 3 classes is a step of 1431655765, and -2147483648 plus that
    // step is -715827883. The range itself exceeds 32 bits.
    EXPECT_EQ(c[1].size, -715827883);
    EXPECT_EQ(c[2].size, 2147483647);
    const struct {
        const char* Size;
        // 2580 times 25.4 is 65532 and would still fit; 2581 gives 65557 and is the first whole
        // size to be clamped.
        uint16_t Height;
    } heights[] = {{"100000000", 0xFFFF}, {"-100000000", 0}, {"2581", 0xFFFF}};
    for (const auto& h : heights) {
        TEsriAEPobj& lab = Open(1, Layer(0, std::string("RENDERERTYPE=3\r\nRENDERER=Arial^") + h.Size +
                                                "^1^0^0^1^0^0^0^0^0^0^0^0^^\r\n"));
        EXPECT_EQ(lab.Layers[0].wfd.Height, h.Height) << h.Size;
    }
}

// A project written back and read again gives equal records; the written numbers and words.
TEST_F(ArcIAepTest, AProjectWrittenBackReadsTheSame) {
    // The text mixes decimal commas, colour words and plain numbers on purpose of the comparison
    // below: each must come back as the same value once written in the writer's own form.
    const std::string text =
        "[ARCEXPLORER]\r\nVERSION=2.0\r\nDISPLAYOVERVIEW=1\r\nDISPLAYSCALEBAR=1\r\nDISPLAYEXPLORER=0\r\n"
        "[MAP]\r\nEXTENT=1,5^2,5^3^4\r\nBACKCOLOR=clRed\r\nBORDERSTYLE=1\r\nCANCELACTION=2\r\nSCROLLBARS="
        "1\r\n"
        "3D=0\r\nMAPUNITS=3\r\nSCREENUNITS=2\r\nSCALEBARUNITS=4\r\nSELECTCOLOR=65280\r\nLAYERCOUNT=4\r\n"
        "[SCALEBAR]\r\nMAPUNITS=5\r\nSCREENUNITS=6\r\nSCALEUNITS=7\r\n" +
        Layer(0,
              "RENDERERTYPE=1\r\nRENDERERFIELD=FeatureId\r\nRENDERER=1:255^Arial^8^1^2^0^3^1^65^90|"
              "2:0^^8,25^0^0^0^0^0^0^0|\r\n",
              "REMOUTLINE=1\r\nSCALEFACTORS=0,5^12,25\r\nMAPTIPFIELD=BKG_KEY\r\n") +
        Layer(1, "RENDERERTYPE=2\r\nRENDERERFIELD=POP1990\r\nRENDERER=4^255^16711680^0^0\r\n") +
        Layer(2, "RENDERERTYPE=3\r\nRENDERER=Arial^10^1^0^0^1^255^7^1^2^1^4^5^6^Popis^Druh\xFD\r\n") +
        Layer(3, "RENDERERTYPE=4\r\nRENDERER=Text^12^1^2^clBlue^3^4^5^6^255^7^8^9^10^11^12^13^14^15\r\n",
              "BASE=1^jina.shp^Jin\xE1 vrstva\r\n"); // in the system code page
    // Open only supplies a reader that has already loaded an empty project; loading the real text
    // over it also shows that a second load replaces the first.
    TEsriAEPobj& p = Open(0, "");
    const std::string first = Dir.Write("p.aep", text);
    p.LoadFromAEP(first);
    ASSERT_EQ(p.Layers.size(), 4u);
    // The byte E1 of the file arrives as UTF-8 text. The folder has no jina.shp, and the project
    // loads all the same.
    EXPECT_EQ(p.Layers[3].BASE.MenuName, "Jiná vrstva");
    const std::string second = Dir.Path + "/zpet.aep";
    p.SaveToAEP(second);

    // A reader without an owner is enough to load and save a project.
    const std::unique_ptr<TEsriAEPobj> q = NewEsriAEPobj(nullptr);
    q->LoadFromAEP(second);
    EXPECT_EQ(q->ExplorerRec, p.ExplorerRec);
    EXPECT_EQ(q->Mapa, p.Mapa);
    EXPECT_EQ(q->ScBar, p.ScBar);
    // Symbols refer to font names by index into this table, so equal records mean equal fonts only
    // if the tables match too.
    EXPECT_EQ(q->Strings, p.Strings);
    ASSERT_EQ(q->Layers.size(), p.Layers.size());
    // The cast limits the comparison to the part of the record held in TAepLayerKeys; the
    // shapefile objects each reader opens for itself stay out of it.
    for (size_t i = 0; i < p.Layers.size(); ++i)
        EXPECT_TRUE(static_cast<const TAepLayerKeys&>(q->Layers[i]) == p.Layers[i]) << "layer " << i;
    EXPECT_EQ(p.Mapa.Extent.X1, 1.5);
    EXPECT_EQ(p.Mapa.BACKCOLOR, 255u);
    EXPECT_TRUE(p.Mapa.SCROLLBARS);
    EXPECT_EQ(p.ScBar.SCALEUNITS, 7);
    EXPECT_EQ(p.Layers[0].ScaleFMax, 12.25f);
    EXPECT_EQ(p.Layers[0].RENDERER.Symbols[0].Rotation, 90);
    EXPECT_EQ(p.Layers[2].RENDERER.Label.Text2, "Druhý");
    // The colour word is kept as its number, which is why the written line below shows 16711680 in
    // its place.
    EXPECT_EQ(p.Layers[3].RENDERER.Kept.Items[3], 16711680) << "clBlue";

    // The written text: sizes trimmed, SCROLLBARS as a word, the fixed lines; written again, the same bytes.
    const std::string written = TTestDir::Read(second);
    // A search from the end limited to position 0 can match only at the start of the text.
    EXPECT_EQ(written.rfind("[ARCEXPLORER]\r\nVERSION=2.0\r\n", 0), 0u);
    // The line breaks around most entries make them match whole lines, not pieces of longer ones.
    for (const char* line :
         {"\r\nEXTENT=1.500000000^2.500000000^3.000000000^4.000000000\r\n", "\r\nSCROLLBARS=True\r\n",
          "\r\nRENDERER=1:255^Arial^8^1^2^0^3^1^65^90|2:0^^8.25^0^0^0^0^0^0^0|\r\n",
          "\r\nSCALEFACTORS=0.5^12.25\r\n", "\r\nADDMATCH=^0^^^^^^^^^^^^^\r\n",
          "\r\nRENDERER=Arial^10^1^0^0^1^255^7^1^2^1^4^5^6^Popis^Druh\xFD\r\n",
          "\r\nRENDERER=Text^12^1^2^16711680^3^4^5^6^255^7^8^9^10^11^12^13^14^15\r\n",
          "\r\nBASE=1^jina.shp^Jin\xE1 vrstva\r\n", "[AEWEB]\r\nAEWEBCOUNT=0\r\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line;
    // Saved from the second reader, so equal bytes show that writing is stable after one round
    // trip.
    q->SaveToAEP(Dir.Path + "/znovu.aep");
    EXPECT_EQ(TTestDir::Read(Dir.Path + "/znovu.aep"), written);
}
