/*
 * Checks the DGN, DXF and Fyt feature tables by writing small description files into a temporary
 * folder, loading them and comparing rows, indexes and settings. Rows come from a description
 * file, or from a drawing that is analysed into rows. LinkLyx then ties rows to the features of an
 * in-memory catalogue by name, sorting both sides and restoring their number order, so many checks
 * are about order and about indexes that follow the rows. The reader ports and the program file
 * name are shared global state, which the fixture sets before a test and clears after it. Tests on
 * outside drawings are skipped when the data is not there.
 */
#include "store/FeatObj.h"

#include "dgn/model/DgnObjN.h"
#include "formats/dxf/DxfObj.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Startup.h" // StartupCtx
#include "foundation/DSysUtil_Text.h"    // PadRightA
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Exception.h"
#include "platform/Path.h"
#include "store/FeatQyd.h"
#include "store/tests/ReposFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <tuple>

namespace tarvo::test {
namespace {

// Gives a test its own temporary folder and makes "app" in it the program's folder, so that the
// search for default libraries and seeds looks at files the test wrote itself.
class FeatObjTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts without a Fyt reader, as the Fyt test expects an error for an import with no
        // reader installed.
        ResetFeatureFytPorts();
        StartupCtx().ProgramFileName = Tmp.Root.Dir("app") + "/tarvo";
    }
    void TearDown() override {
        // A test may leave a reader in the ports whose lambda refers to its own local variables.
        // Those are gone once the test body ends, so the ports are cleared before something else
        // can call them.
        ResetFeatureFytPorts();
        StartupCtx().ProgramFileName.clear();
    }
    // A table file in the ANSI code page.
    std::string Table(const std::string& rel, const std::string& utf8) const {
        // The sources of the tests are UTF-8 while the loaders take code-page bytes, so Czech
        // names must be converted here. Text written with Root.Write directly has to be converted
        // by the caller.
        return Tmp.Root.Write(rel, Utf8ToAnsi(utf8));
    }
    // The reverse of Table: the bytes of a written file as UTF-8, with the line ends kept, so a
    // test can look for "\r\n" as well.
    std::string Lines(const std::string& file) const { return AnsiToUtf8(TTestDir::Read(file)); }

    TTempDirGuard Tmp;
};

// Gives the full path of an outside test file, or an empty string when it does not exist; callers
// take the empty string as the sign to skip.
std::string OutsideFile(const std::string& rel) {
    const std::string p = std::string(TARVO_TESTDATA) + "/" + rel;
    return std::filesystem::exists(p) ? p : std::string();
}

// Returns the row by value. Changing the result leaves the table as it is until the row is handed
// to SetFeat; to change a row in place, go through the pointer of GetFeat.
template <class R> R Row(TFeatureObj0& t, int32_t i) {
    return LoadFrom<R>(t.GetFeat(i));
}

// The rows read back are the rows written, numbered 1.. (the file writes "@" for automatic numbers).
template <class R> void ExpectSameRows(TFeatureObj0& written, TFeatureObj0& read, int32_t n) {
    // Stops here when the counts differ, because the loop below would otherwise ask one of the
    // tables for rows it does not have. This leaves the helper, not the calling test.
    ASSERT_EQ(read.Count(), n);
    for (int32_t i = 0; i < n; ++i) {
        auto a = Row<R>(written, i), b = Row<R>(read, i);
        EXPECT_EQ(b.IDF, i + 1);
        // The numbers were compared above and are expected to differ between the tables, so they
        // are made equal before the bytewise comparison. That comparison also covers what lies
        // behind the end of a short name, so the reader must leave the same bytes there both
        // times.
        a.IDF = b.IDF;
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << i;
    }
}

// The names in the present order of the rows, in UTF-8, so that one comparison checks which rows
// were kept and how they are ordered.
template <class R> std::vector<std::string> Names(TFeatureObj0& t) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < t.Count(); ++i)
        names.push_back(AnsiToUtf8(Row<R>(t, i).Name.Str()));
    return names;
}

// Builds a catalogue without a file. The caller owns it and lends LinkLyx a plain pointer, so it
// has to be kept for as long as its features are looked at.
std::unique_ptr<TFeatureQYD> CatalogueOf(const std::vector<TFeatureRec>& feats) {
    auto cat = std::make_unique<TFeatureQYD>();
    cat->LoadFromMem(CatalogueBodyOf(feats));
    return cat;
}

// The row number linked to a feature. 0xFFFF stands for a feature the catalogue does not have,
// which keeps that case apart from 0, a feature without a row.
uint16_t DgnFeaOf(TFeatureQYD& cat, uint16_t idf) {
    TFeatureRec f;
    return cat.GetFeat(idf, f) ? f.DgnFea : 0xFFFF;
}

TEST_F(FeatObjTest, TableFilesKeepOnlyTheRowsOfTheirFieldCounts) {
    // DGN without section lines: every line is a row line.
    TFeatureDgn dgn;
    // A DGN row has 12 fields, and a closing ";" does not open another one: the line of HRANICE
    // ends in ";" and the line of BUNKA does not, yet both count 12. A bad level drops the row,
    // while a bad font is read as 0 and the row stays.
    dgn.LoadFromFeaTxt(Table("a.fed", "7;HRANICE;Hranice;2;10;3;1;-3;0;0;0;;\n"
                                      "@;ELEVEN;;2;10;3;1;0;0;0;0\n"      // 11 fields
                                      "@;THIRTEEN;;2;10;3;1;0;0;0;0;;x\n" // 13 fields
                                      "@;STRICT;;2;x;3;1;0;0;0;0;;\n"     // a level that is no number
                                      "@;LOOSE;;1;10;3;1;0;x;40;20;;\n"   // a font that is no number
                                      "# comment\n\n"
                                      "@ ;BUNKA;;0;10;3;1;0;0;0;0;ZNACKA1\n"));
    EXPECT_EQ(Names<TDgnFeatureRec>(dgn), (std::vector<std::string>{"HRANICE", "LOOSE", "BUNKA"}));
    const auto loose = Row<TDgnFeatureRec>(dgn, 1);
    // HRANICE brings the number 7. The dropped "@" lines use up no number, so LOOSE gets 8 and
    // BUNKA gets 9, which is also MaxFea.
    EXPECT_EQ(loose.IDF, 8) << "numbered after the largest number read";
    EXPECT_EQ(loose.font, 0);
    EXPECT_EQ(loose.txH, 40);
    EXPECT_EQ(Row<TDgnFeatureRec>(dgn, 0).STY, -3);
    EXPECT_EQ(Row<TDgnFeatureRec>(dgn, 2).Cell.Str(), "ZNACKA") << "six characters kept";
    EXPECT_EQ(dgn.MaxFea, 9);

    // Styles: only negative numbers with a name.
    dgn.LoadFromFeaTxt(Table("b.fed",
                             "[STYLENAME]\n5;Čárkovaná\n-3;Čárkovaná\n-4;\n-7 ; Tečkovaná \n"
                             "[OBJEKTY]\n@;A;;2;1;1;1;-3;0;0;0;;\n[JINE]\n@;B;;2;1;1;1;-3;0;0;0;;\n"));
    // Of the four style lines, 5 is not negative and -4 has no name, so -3 and -7 remain. Loading
    // into the same table again replaces its rows, which is why the names below are just A.
    ASSERT_EQ(dgn.StyleName->Count(), 2);
    const auto s0 = LoadFrom<TDgnStyleName>(dgn.StyleName->GetRecPtr(0));
    const auto s1 = LoadFrom<TDgnStyleName>(dgn.StyleName->GetRecPtr(1));
    EXPECT_EQ(s0.SID, -7) << "sorted by number";
    EXPECT_EQ(AnsiToUtf8(s0.Snam.Str()), "Tečkovaná");
    EXPECT_EQ(s1.SID, -3);
    EXPECT_EQ(AnsiToUtf8(s1.Snam.Str()), "Čárkovaná");
    EXPECT_EQ(Names<TDgnFeatureRec>(dgn), std::vector<std::string>{"A"}) << "other sections are ignored";

    // DXF: at least 13 fields.
    TFeatureDxf dxf;
    dxf.LoadFromFeaTxt(Table("c.fed", "@;F12;;0;0;7;0;0;;;;BLK\n"
                                      "@;F13;;0;0;7;0;0;;;;BLK;45\n"
                                      "@;F14;;0;0;7;0;0;;;;BLK;45;2,5\n"
                                      "@;F15;;0;0;7;0;0;;;;BLK;45;2.5;ignored\n"));
    // F12 is one field short and is dropped. The fields after the fourteenth are ignored, so F15
    // is a row as well.
    EXPECT_EQ(Names<TDxfFeatureRec>(dxf), (std::vector<std::string>{"F13", "F14", "F15"}));
    EXPECT_FLOAT_EQ(Row<TDxfFeatureRec>(dxf, 0).ZnScale, 1.0f) << "the scale defaults to 1";
    EXPECT_FLOAT_EQ(Row<TDxfFeatureRec>(dxf, 0).ZnRot, 45.0f);
    // F14 writes its scale as "2,5": a decimal comma is accepted like a point.
    EXPECT_FLOAT_EQ(Row<TDxfFeatureRec>(dxf, 1).ZnScale, 2.5f);

    // Fyt: exactly 9 fields; "[INIT]" lines are not rows.
    TFeatureFyt fyt;
    fyt.LoadFromFeaTxt(Table("d.fed", "[INIT]\n@;INIT;;1;1;1;1;1;Z\n[OBJEKTY]\n@;OK;;1;2;3;4;5;2.01\n"
                                      "@;EIGHT;;1;2;3;4;5\n"));
    EXPECT_EQ(Names<TFytFeatureRec>(fyt), std::vector<std::string>{"OK"});
    EXPECT_EQ(Row<TFytFeatureRec>(fyt, 0).Znb.Str(), "2.01");
    // The line in [INIT] has the right nine fields but lies outside the object section. It takes
    // no number either, so OK is 1.
    EXPECT_EQ(Row<TFytFeatureRec>(fyt, 0).IDF, 1);
}

// What a conversion description's lines ask for: "@" rows numbered after the largest number of the whole
// file in file order (also those before it), names and hints cut to what a row holds, a cell-library
// scale of 0 read as 1000.
TEST_F(FeatObjTest, DgnDescriptionsNumberAndCutAsTheirFileSays) {
    TFeatureDgn dgn;
    // The largest number, 40, stands in the third row, yet A before it becomes 41 and B 42.
    // Automatic numbers can therefore be given only once the whole file has been read, and the
    // name index has to hold the numbers given then.
    dgn.LoadFromFeaTxt(Table("num.fed", "[INIT]\nCELLIBSCALE=0\n[OBJEKTY]\n"
                                        "@;A;;2;1;1;1;0;0;0;0;;\n"
                                        "@;B;;2;1;1;1;0;0;0;0;;\n"
                                        "40;C;;2;1;1;1;0;0;0;0;;\n"
                                        "@;D;;2;1;1;1;0;0;0;0;;\n"
                                        "3;JMENO_DELSI_NEZ_DEVATENACT;" +
                                            std::string(90, 'h') + ";2;1;1;1;0;0;0;0;;\n"));
    std::vector<std::pair<std::string, int>> cisla;
    for (int32_t i = 0; i < dgn.Count(); ++i) {
        const auto r = Row<TDgnFeatureRec>(dgn, i);
        cisla.emplace_back(r.Name.Str(), r.IDF);
    }
    EXPECT_EQ(cisla, (std::vector<std::pair<std::string, int>>{
                         {"A", 41}, {"B", 42}, {"C", 40}, {"D", 43}, {"JMENO_DELSI_NEZ_DEV", 3}}))
        << "in file order, the name cut to 19 characters";
    EXPECT_EQ(Row<TDgnFeatureRec>(dgn, 4).Hint.Str(), std::string(39, 'h'));
    // The smallest number is read from the last row, the largest is one that was given to D.
    EXPECT_EQ(std::make_pair(dgn.MinFea, dgn.MaxFea), std::make_pair(3, 43));
    EXPECT_EQ(dgn.LibScale, 1000) << "a scale of 0";
    TDgnFeatureRec r;
    EXPECT_TRUE(dgn.GetByName("D", &r));
    EXPECT_EQ(r.IDF, 43) << "the name index holds the numbers given";
}

// A DGN description is written with its rows and styles only: what its [INIT] named is not written.
TEST_F(FeatObjTest, AWrittenDgnDescriptionHasNoInit) {
    TFeatureDgn dgn;
    dgn.LoadFromFeaTxt(Table("init.fed", "[INIT]\nSEEDNAME=seed.dgn\nCELLIBNAME=lib.cel\nCELLIBSCALE=500\n"
                                         "[OBJEKTY]\n40;HRANICE;Hranice parcely;2;10;3;1;0;0;0;0;;\n"));
    // Proves that the [INIT] section was read. Without this, its absence from the written file
    // would say nothing about the writer.
    ASSERT_EQ(dgn.LibScale, 500);
    const std::string out = Tmp.Root.Path + "/init-out.fed";
    dgn.SaveToFeaTxt(out);
    const std::string text = Lines(out);
    EXPECT_EQ(text.find("[INIT]"), std::string::npos) << text;
    EXPECT_EQ(text.find("SEEDNAME"), std::string::npos);
    EXPECT_EQ(text.find("CELLIB"), std::string::npos);
    // Makes sure the searches above did not pass merely because nothing was written.
    EXPECT_NE(text.find("HRANICE"), std::string::npos);
}

TEST_F(FeatObjTest, WrittenTablesReadBackNumberedInFileOrder) {
    TFeatureDgn dgn;
    // The rows stand as 40 and then 12. They are written with "@", so after reading back they are
    // 1 and 2 in the same order, not sorted by their former numbers.
    dgn.LoadFromFeaTxt(Table("in.fed", "[STYLENAME]\n-3;Čárkovaná\n[OBJEKTY]\n"
                                       "40;HRANICE;Hranice parcely;2;10;3;1;-3;0;0;0;;\n"
                                       "12;Text;Popis;1;5;1;0;0;3;250;200;;\n"));
    // The three formats below share this one output file, so a save has to replace what the one
    // before it wrote.
    const std::string out = Tmp.Root.Path + "/out.fed";
    dgn.SaveToFeaTxt(out);
    const std::string text = Lines(out);
    EXPECT_NE(text.find("[StyleName]\r\n#ID;Name\r\n-3;Čárkovaná\r\n[OBJEKTY]\r\n"), std::string::npos);
    // The fields are padded to fixed columns. The row comparison below shows that the reader
    // strips this padding again.
    EXPECT_NE(
        text.find(
            "\r\n@   ;HRANICE             ;Hranice parcely                         ;2  ; 10;  3;  1; -3;"
            "  0;     0;     0;      ;\r\n"),
        std::string::npos)
        << text;
    TFeatureDgn back;
    back.LoadFromFeaTxt(out);
    ExpectSameRows<TDgnFeatureRec>(dgn, back, 2);
    // The section was written as "[StyleName]" and read from "[STYLENAME]" before, so the reader
    // must accept both spellings.
    EXPECT_EQ(back.StyleName->Count(), 1);

    TFeatureDxf dxf;
    // The rows refer to layers by their place in the Lvl_ list. The leading 0 of Lvl_0 comes out
    // as 7 in the written file, as the first expected line shows.
    dxf.LoadFromFeaTxt(Table("in2.fed",
                             "[LAYERS]\nCOUNT=2\nLvl_0=0;1;0\nLvl_1=3;0;Hranice\n"
                             "[LTYPES]\nCOUNT=1\nSty_0=CONTINUOUS\n[STYLES]\nCOUNT=1\nFnt_0=Standard\n"
                             "[OBJEKTY]\n9;ZNACKA;Blok;0;1;7;0;0;;;;FLAG;0;1\n"
                             "3;POPIS;;1;0;2;0;0;4;;;;;\n2;CARA;;2;1;1;2;0;;;;;;\n"));
    dxf.SaveToFeaTxt(out);
    const std::string t2 = Lines(out);
    for (const char* line : {"\r\nLvl_0=  7; 1;0\r\n", "\r\nLvl_1=  3; 0;Hranice\r\n",
                             "\r\nSty_0=CONTINUOUS\r\n", "\r\nFnt_0=Standard\r\n",
                             "\r\n@   ;ZNACKA              ;Blok                                    ;0  ;  "
                             "1;  7;  0;  0;   ;     ;     ;"
                             "FLAG                 ;  0.0000;1.000000\r\n"})
        EXPECT_NE(t2.find(line), std::string::npos) << line << "\n" << t2;
    TFeatureDxf back2;
    back2.LoadFromFeaTxt(out);
    // Covers a row with 14 fields and two with 13, where the scale is left out and filled in by
    // the reader.
    ExpectSameRows<TDxfFeatureRec>(dxf, back2, 3);
    EXPECT_EQ(back2.Layers.size(), 2u);
    EXPECT_EQ(back2.Layers[1].jmeno.Str(), "Hranice");
    EXPECT_EQ(back2.LTypeJm.at(0).Name.Str(), "CONTINUOUS");
    EXPECT_EQ(back2.Styles[0].jmeno.Str(), "Standard");

    TFeatureFyt fyt;
    fyt.LoadFromFeaTxt(Table("in3.fed", "[OBJEKTY]\n5;Šachta;Kanál;1;3;1;0;2;2.01\n4;Text;;5;3;0;0;7;;\n"));
    fyt.SaveToFeaTxt(out);
    TFeatureFyt back3;
    back3.LoadFromFeaTxt(out);
    ExpectSameRows<TFytFeatureRec>(fyt, back3, 2);
}

TEST_F(FeatObjTest, LookUpsByRowNameAndSymbology) {
    TFeatureDxf t;
    // PRVNI and DRUHA have the same kind, layer and colour and differ in weight, 0 and 3. JINA has
    // the same kind and colour on layer 0.
    t.LoadFromFeaTxt(Table("t.fed",
                           "[LAYERS]\nCOUNT=2\nLvl_0=7;0;0\nLvl_1=1;0;Hranice\n[LTYPES]\nCOUNT=1\n"
                           "Sty_0=Continuous\n[OBJEKTY]\n"
                           "@;PRVNI;;2;1;5;0;0;;;;;;\n@;DRUHA;;2;1;5;3;0;;;;;;\n@;JINA;;2;0;5;0;0;;;;;;\n"));
    int32_t at = -2;
    // A copy of the first row serves as the search key, so the changes below do not touch the
    // table.
    TDxfFeatureRec key = Row<TDxfFeatureRec>(t, 0);
    key.SIL = 9; // the weight takes no part
    EXPECT_EQ(AnsiToUtf8(t.FindFeat(key, at)->Name.Str()), "DRUHA") << "the later of two equal rows";
    EXPECT_EQ(at, 1);
    EXPECT_EQ(AnsiToUtf8(t.FindNearFeat(key, at)->Name.Str()), "PRVNI") << "the earlier";
    EXPECT_EQ(at, 0);
    key.LVL = 0; // near: any layer
    key.Col = 99;
    // No row has colour 99, and JINA is not preferred although it is the one on layer 0: the first
    // row of the same kind is taken.
    EXPECT_EQ(AnsiToUtf8(t.FindNearFeat(key, at)->Name.Str()), "PRVNI");
    key.TypX = 1;
    // With the kind changed as well there is no candidate left; a failed search gives null and
    // sets the position to -1.
    EXPECT_EQ(t.FindNearFeat(key, at), nullptr);
    EXPECT_EQ(at, -1);

    // Replaces the layer number by the layer's name. Numbers mean something only within one
    // table's layer list, so a key from another drawing has to be compared by name.
    TDxfTxFeatureRec tx = t.FeatToTxFeat(Row<TDxfFeatureRec>(t, 2));
    EXPECT_EQ(tx.Layer.Str(), "0");
    tx.Layer.Assign("hRANICE");
    // A number that fits no layer shows that FindTxFeat goes by the layer's name and not by LVL.
    // The match is DRUHA at 1, again the later of the two equal rows.
    tx.LVL = 77;
    TDxfFeatureRec* found = t.FindTxFeat(tx, at);
    ASSERT_NE(found, nullptr) << "the layer's letter case does not count";
    EXPECT_EQ(at, 1);
    tx.TxSTY.Assign("DASHED");
    EXPECT_EQ(t.FindTxFeat(tx, at), nullptr) << "a line type the table does not list";
    EXPECT_EQ(at, -1);

    TDxfFeatureRec r;
    // Fills the record with a value other than zero, so that the check below can tell a record
    // cleared by the failed look-up from one left untouched.
    std::memset(static_cast<void*>(&r), 0xAB, sizeof r);
    EXPECT_FALSE(t.GetByName("NIKDO", &r));
    EXPECT_EQ(std::count(reinterpret_cast<uint8_t*>(&r), reinterpret_cast<uint8_t*>(&r) + sizeof r, 0),
              int(sizeof r));
    EXPECT_TRUE(t.GetByName("JINA", &r));
    EXPECT_EQ(r.IDF, 3);
    // A successful look-up also sets iDFeat to the position of the row, counted from 0, while IDF
    // is the row's number: position 2 and number 3 here.
    EXPECT_EQ(t.iDFeat, 2);

    // The first positions outside the table on both sides. Count() itself is invalid because
    // positions end at Count() - 1.
    for (int32_t i : {-1, t.Count()})
        EXPECT_EQ(ErrorText([&] { t.Delete(i); }), "Chyba rozsahu") << i;
    EXPECT_THROW(t.Delete(-1), platform::ERangeError);
    // Moves JINA from position 2 to 1. An index that kept the old position would now point behind
    // the last row.
    t.Delete(0);
    EXPECT_TRUE(t.GetByName("JINA", &r)) << "the name index follows the rows";
    EXPECT_EQ(t.iDFeat, 1);
    TDxfFeatureRec renamed = Row<TDxfFeatureRec>(t, 0);
    renamed.Name.Assign("NOVA");
    // Replacing a row must also renew the name index, since NOVA is looked up next.
    t.SetFeat(0, &renamed);
    // Position 5 is beyond the two rows. The call is ignored and appends nothing, as the count
    // below shows.
    t.SetFeat(5, &renamed);
    EXPECT_TRUE(t.GetByName("NOVA", &r));
    EXPECT_EQ(t.Count(), 2);
}

TEST_F(FeatObjTest, LinkingByNameGivesRowsTheirFeaturesAndFeaturesTheirRows) {
    TFeatureDxf t;
    // The part of a row name from "&" on takes no part in the link, so rows 1 and 2 both belong to
    // the feature Hranice. Row 5 has no name and stays unlinked.
    t.LoadFromFeaTxt(Table("l.fed",
                           "1;Hranice&b;;2;0;1;0;0;;;;;;\n2;Hranice&a;;2;0;2;0;0;;;;;;\n"
                           "3;Hranice b;;2;0;3;0;0;;;;;;\n4;Zed;;2;0;4;0;0;;;;;;\n5;;;2;0;5;0;0;;;;;;\n"));
    auto cat = CatalogueOf({Feature(1, Fea_Line, "Hranice"), Feature(2, Fea_Line, "Hranice b"),
                            Feature(3, Fea_Line, "Zed"), Feature(4, Fea_Line, "")});
    // Sets a current feature, so that the reset to 0 by the link can be seen below.
    cat->SetIDF(3);
    t.LinkLyx(cat.get());
    std::vector<uint16_t> links;
    for (int32_t i = 0; i < t.Count(); ++i)
        links.push_back(Row<TDxfFeatureRec>(t, i).LyxIDF);
    EXPECT_EQ(links, (std::vector<uint16_t>{1, 1, 2, 3, 0})) << "rows back in number order";
    // Several rows may point to one feature, but the feature points back to one row. "Hranice&a"
    // sorts before "Hranice&b", so it is row 2 and not row 1.
    EXPECT_EQ(DgnFeaOf(*cat, 1), 2) << "the first row of the name in name order";
    EXPECT_EQ(DgnFeaOf(*cat, 2), 3);
    EXPECT_EQ(cat->IDF(), 0);
    EXPECT_EQ(cat->Features()[0].IDF, 1) << "the catalogue back in number order";

    // A later link to another catalogue leaves no row linked to the first.
    auto other = CatalogueOf({Feature(1, Fea_Line, "Hranice")});
    t.LinkLyx(other.get());
    // Zed was linked to feature 3 of the first catalogue. The new one has no such name, so the old
    // number must be cleared, or it would point to a feature of the wrong catalogue.
    EXPECT_EQ(Row<TDxfFeatureRec>(t, 3).LyxIDF, 0);

    // Line features without a row of their own inherit their parent's.
    struct Case {
        bool plotALinked;
        uint16_t expected;
    };
    // In name order Plot_A_x becomes the reference and Plot_A_xz takes its row 11, because its
    // name begins with the reference. Plot_A_y does not, so the reference is cut back to Plot_A:
    // row 10 if that is in the table, otherwise 0.
    for (const Case c : {Case{true, 10}, Case{false, 0}}) {
        TFeatureDgn d;
        // The blanks around Plot_A are meant: the name has to be trimmed before it can match.
        d.LoadFromFeaTxt(Table("p.fed", std::string(c.plotALinked ? "10; Plot_A ;;2;1;1;1;0;0;0;0;;\n" : "") +
                                            "11;Plot_A_x^zkratka;;2;1;2;1;0;0;0;0;;\n"));
        auto lines = CatalogueOf({Feature(1, Fea_Line, "Plot_A"), Feature(2, Fea_Line, "Plot_A_x"),
                                  Feature(3, Fea_Line, "Plot_A_y"), Feature(4, Fea_Line, "Plot_A_xz")});
        d.LinkLyx(lines.get());
        EXPECT_EQ(DgnFeaOf(*lines, 2), 11) << "the key ends before \"^\"";
        EXPECT_EQ(DgnFeaOf(*lines, 4), 11) << "begins with the reference's name";
        EXPECT_EQ(DgnFeaOf(*lines, 3), c.expected) << "the reference shortened to Plot_A";
    }

    // Names in the code page's byte order on both sides.
    TFeatureFyt f;
    // The numbers of the rows and of the features run against each other, so the expected 2 and 1
    // cannot come about by pairing them by position.
    f.LoadFromFeaTxt(Table("f.fed", "1;ábel;;1;0;0;0;0;;\n2;Šachta;;1;0;0;0;0;;\n"));
    auto czech = CatalogueOf({Feature(1, Fea_Point, "Šachta"), Feature(2, Fea_Point, "ábel")});
    f.LinkLyx(czech.get());
    EXPECT_EQ(Row<TFytFeatureRec>(f, 0).LyxIDF, 2);
    EXPECT_EQ(Row<TFytFeatureRec>(f, 1).LyxIDF, 1);
}

TEST_F(FeatObjTest, AnInterruptedLinkLeavesTheCatalogueInNumberOrder) {
    TFeatureDxf t;
    t.LoadFromFeaTxt(Table("l.fed", "1;B;;2;0;1;0;0;;;;;;\n2;A;;2;0;2;0;0;;;;;;\n"));
    // By name the catalogue would read 2, 3, 1, which differs from the number order checked below.
    auto cat = CatalogueOf({Feature(1, Fea_Line, "Z"), Feature(2, Fea_Line, "A"), Feature(3, Fea_Line, "M")});
    cat->SetIDF(2);
    bool thrown = false;
    t.DFM->FOnSortChange = [&](TMemRec&) {
        // Throws on the first call alone, since exchange returns the old value and sets the flag.
        // The sort that puts things back runs through the same callback and must be able to
        // finish.
        if (!std::exchange(thrown, true))
            throw platform::Exception("přerušeno");
    };
    // The error still reaches the caller with its text; restoring the order must not swallow it.
    EXPECT_EQ(ErrorText([&] { t.LinkLyx(cat.get()); }), "přerušeno");
    std::vector<uint16_t> order;
    for (const TFeatureRec& f : cat->Features())
        order.push_back(f.IDF);
    EXPECT_EQ(order, (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(cat->IDF(), 0);
    EXPECT_EQ(Row<TDxfFeatureRec>(t, 0).IDF, 1);
}

// After a link, whole or interrupted, the name look-up finds each row where the link left it: the link
// sorts the rows by name and back by number, which need not be the order they were read in.
template <class T, class R> void ExpectNamesFoundAfterLinks(T& t) {
    // Checks the index in two ways: the record returned by GetByName, and the row at iDFeat. The
    // second one has to be read after the look-up, which sets iDFeat, and it reveals an index
    // whose positions no longer fit the rows.
    const auto expectFound = [&t](const char* when) {
        for (const auto& [name, idf] : {std::pair{"C", 1}, std::pair{"A", 2}, std::pair{"B", 3}}) {
            R r;
            ASSERT_TRUE(t.GetByName(name, &r)) << when << " " << name;
            EXPECT_EQ(r.IDF, idf) << when << " " << name;
            EXPECT_EQ(Row<R>(t, t.iDFeat).IDF, idf) << when << " " << name;
        }
    };
    expectFound("read");
    auto cat = CatalogueOf({Feature(1, Fea_Line, "A"), Feature(2, Fea_Line, "B"), Feature(3, Fea_Line, "C")});
    t.LinkLyx(cat.get());
    expectFound("linked");
    bool thrown = false;
    t.DFM->FOnSortChange = [&](TMemRec&) {
        if (!std::exchange(thrown, true))
            throw platform::Exception("přerušeno");
    };
    EXPECT_EQ(ErrorText([&] { t.LinkLyx(cat.get()); }), "přerušeno");
    // The table belongs to the caller and outlives this function, while the callback refers to the
    // local flag. It must be removed before returning.
    t.DFM->FOnSortChange = nullptr;
    expectFound("interrupted");
}

TEST_F(FeatObjTest, NameLookUpsFollowTheRowsALinkReorders) {
    // Read as B, C, A; in number order C, A, B.
    TFeatureDgn dgn;
    // After the link B has moved from position 0 to 2 and C stands at 0. An index built while
    // reading would then find C's row under the name B.
    dgn.LoadFromFeaTxt(
        Table("d.fed", "3;B;;2;1;1;1;0;0;0;0;;\n1;C;;2;1;2;1;0;0;0;0;;\n2;A;;2;1;3;1;0;0;0;0;;\n"));
    ExpectNamesFoundAfterLinks<TFeatureDgn, TDgnFeatureRec>(dgn);
    TFeatureDxf dxf;
    dxf.LoadFromFeaTxt(Table("x.fed", "3;B;;2;0;1;0;0;;;;;;\n1;C;;2;0;2;0;0;;;;;;\n2;A;;2;0;3;0;0;;;;;;\n"));
    ExpectNamesFoundAfterLinks<TFeatureDxf, TDxfFeatureRec>(dxf);
    TFeatureFyt fyt;
    fyt.LoadFromFeaTxt(Table("f.fed", "3;B;;1;0;0;0;0;;\n1;C;;1;1;0;0;0;;\n2;A;;1;2;0;0;0;;\n"));
    ExpectNamesFoundAfterLinks<TFeatureFyt, TFytFeatureRec>(fyt);
}

TEST_F(FeatObjTest, DgnTableOfSmalltestCountsItsElements) {
    const std::string file = OutsideFile("gdal-dgn/smalltest.dgn");
    // The drawing is not part of every checkout, so its absence skips the test and does not fail
    // it.
    if (file.empty())
        GTEST_SKIP() << "no outside test data";
    TFeatureDgn t;
    t.LoadFromDgn(file);
    EXPECT_EQ(t.AnalFileName(), file);
    ASSERT_EQ(t.Count(), 3);
    std::vector<std::tuple<int, int, int, int, int>> rows; // number, kind, level, colour, count
    for (int32_t i = 0; i < 3; ++i) {
        const auto r = Row<TDgnFeatureRec>(t, i);
        rows.emplace_back(r.IDF, r.Typ, r.LVL, r.COL, r.CountEl);
        EXPECT_EQ(r.SIL + r.STY, 0);
    }
    // Elements of the same symbology share a row and are counted in it: the last row stands for
    // two elements, four in the whole drawing.
    EXPECT_EQ(rows, (std::vector<std::tuple<int, int, int, int, int>>{
                        {1, 1, 1, 0, 1}, {2, 2, 2, 0, 1}, {3, 2, 2, 83, 2}}));
    // Starts with a line of its own and an impossible error count, to show that ListCount replaces
    // both.
    std::vector<std::string> list{"old"};
    int32_t nErr = -1;
    t.ListCount(&list, nErr);
    EXPECT_EQ(nErr, 0);
    const std::vector<std::string> head = {
        "Nepřevedené elementy:", "Typ Vrstva Barva Sila Styl Fn/Cell Pocet", "",
        "Převedené elementy:", "Typ Vrstva Barva Sila Styl Fn/Cell Pocet"};
    // Five heading lines, three rows and the closing legend. The rows take the places 5 to 7, so
    // list[7] is the third one.
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + 5), head);
    EXPECT_EQ(list[7], "2      2     83   0     0              2");
    EXPECT_EQ(list[8], "Typ 0=buňka 1=text 2=linie");
    nErr = -1;
    // Without a list the errors are still counted.
    t.ListCount(nullptr, nErr);
    EXPECT_EQ(nErr, 0);

    // Elements the import could not convert count down.
    static_cast<TDgnFeatureRec*>(t.GetFeat(1))->CountEl = -4;
    t.ListCount(&list, nErr);
    // A negative count marks elements that were not converted. The row moves up to the first part
    // of the list, right below its headings, and is shown there with 4, which is also what the
    // error count becomes.
    EXPECT_EQ(nErr, 4);
    EXPECT_EQ(list[2], "2      2      0   0     0              4");
}

TEST_F(FeatObjTest, DxfTablesOfOutsideFiles) {
    struct Case {
        const char* file;
        std::set<std::tuple<int, std::string, int>> rows; // kind, layer, colour
    };
    const Case cases[] = {
        {"text_alignments.dxf",
         {{1, "0", 2},
          {1, "0", 3},
          {1, "0", 7},
          {2, "0", 7},
          {2, "INSERT_POINTS", 1},
          {2, "INSERT_POINTS", 2}}},
        {"AC1003_LINE_Example.dxf", {{2, "1", 5}, {2, "1", 130}, {2, "1", 3}}},
    };
    for (const Case& c : cases) {
        const std::string file = OutsideFile(std::string("ezdxf-dxf-hpgl-shx/") + c.file);
        if (file.empty())
            GTEST_SKIP() << "no outside test data";
        TFeatureDxf t;
        t.LoadFromDxf(file);
        // A set makes the comparison independent of the order of the rows. The layer is taken by
        // name through FeatToTxFeat, since the row itself holds a number.
        std::set<std::tuple<int, std::string, int>> rows;
        for (int32_t i = 0; i < t.Count(); ++i) {
            const auto r = Row<TDxfFeatureRec>(t, i);
            rows.emplace(r.TypX, t.FeatToTxFeat(r).Layer.Str(), r.Col);
            EXPECT_EQ(r.IDF, i + 1);
        }
        EXPECT_EQ(rows, c.rows) << c.file;
        // A table made from a drawing uses that same drawing as its block library.
        EXPECT_EQ(t.LibName, file);
        ASSERT_NE(t.BlockLibrary(), nullptr);
    }
    TFeatureDxf leica;
    leica.LoadFromDxf(OutsideFile("ezdxf-dxf-hpgl-shx/Leica_Disto_S910.dxf"));
    std::set<std::pair<int, std::string>> kinds;
    for (int32_t i = 0; i < leica.Count(); ++i)
        kinds.emplace(Row<TDxfFeatureRec>(leica, i).TypX,
                      leica.FeatToTxFeat(Row<TDxfFeatureRec>(leica, i)).Layer.Str());
    EXPECT_EQ(kinds, (std::set<std::pair<int, std::string>>{
                         {1, "LEICA_DISTO_ID"}, {2, "LEICA_DISTO_3D"}, {2, "LEICA_DISTO_POINT_ENTITY"}}));
}

// Generated, saved, named in the file by hand, read back and linked: every entity finds its feature.
TEST_F(FeatObjTest, AGeneratedDxfTableConvertsEveryEntityOfItsFile) {
    const std::string file = OutsideFile("ezdxf-dxf-hpgl-shx/text_alignments.dxf");
    if (file.empty())
        GTEST_SKIP() << "no outside test data";
    TFeatureDxf gen;
    gen.LoadFromDxf(file);
    const std::string fed = Tmp.Root.Path + "/gen.fed";
    gen.SaveToFeaTxt(fed);
    std::string text = TTestDir::Read(fed), named;
    int n = 0;
    for (size_t at = 0, next; at < text.size(); at = next) {
        next = text.find('\n', at) + 1;
        std::string line = text.substr(at, next - at);
        if (line.rfind("@   ;", 0) == 0)
            line.replace(5, 20, PadRightA("F" + std::to_string(++n), ' ', 20));
        named += line;
    }
    ASSERT_EQ(n, 6);
    WriteBytes(fed, named);

    std::vector<TFeatureRec> feats;
    // Feature 100 + n carries the name Fn. This offset lets the check below tell a feature number
    // from a row number.
    for (int i = 1; i <= n; ++i)
        feats.push_back(Feature(uint16_t(100 + i), Fea_Line, ("F" + std::to_string(i)).c_str()));
    auto cat = CatalogueOf(feats);
    TDxfObj dxf(file);
    dxf.DxfAnal(false, true);
    // The same search is made with the rows in file order and sorted by the table's own
    // comparison, as it must give the same answer in both states.
    for (bool sorted : {false, true}) {
        TFeatureDxf t;
        t.LoadFromFeaTxt(fed);
        t.LinkLyx(cat.get());
        if (sorted)
            t.DFM->SetComp(t.FeatComp());
        int found = 0, entities = 0;
        dxf.AnalFeature(
            [&](void*, TDxfObj& d) {
                TDxfTxFeatureRec key;
                // Entities that yield no key are left out of both counts.
                if (!d.GetTxFeatId(key))
                    return;
                ++entities;
                int32_t at = -1;
                const TDxfFeatureRec* r = t.FindTxFeat(key, at);
                // The row must also lead to the right feature: for the row F3 the rest of the name
                // gives 3, so the linked number has to be 103.
                if (r && r->LyxIDF == 100 + std::stoi(r->Name.Str().substr(1)))
                    ++found;
            },
            nullptr);
        EXPECT_EQ(entities, 58);
        EXPECT_EQ(found, 58) << sorted;
    }
}

TEST_F(FeatObjTest, LineTypesStandForPenStyles) {
    const std::string lib =
        Tmp.Root.Write("app/KATASTRCEL.DXF", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nSYM\n0\nCIRCLE\n40\n0.5\n"
                                             "0\nENDBLK\n0\nENDSEC\n0\nEOF\n");
    // Written with Root.Write and not with Table, so the one Czech name is converted here.
    const std::string lines =
        "[LTYPES]\nCOUNT=4\nSty_0=MP_3\nSty_1=dashed\nSty_2=MP_x\nSty_3=" + Utf8ToAnsi("čárkovaná") +
        "\n[LAYERS]\nCOUNT=100000\n[STYLES]\nCOUNT=99\n";
    TFeatureDxf without;
    without.LoadFromFeaTxt(Tmp.Root.Write("a.fed", lines));
    // Having a library file in the program's folder is not enough: without an [INIT] section the
    // table takes no library.
    EXPECT_EQ(without.BlockLibrary(), nullptr);
    std::vector<int> pens;
    for (const TLTypeJm& lt : without.LTypeJm)
        pens.push_back(lt.PenS);
    // Without a library the pen comes from the name alone: MP_3 gives 3, while MP_x has no number
    // and gives 0 like the other two.
    EXPECT_EQ(pens, (std::vector<int>{3, 0, 0, 0}));
    // Counts in the file are cut to fixed limits before the lists are sized: 100000 becomes 4096
    // layers and 99 becomes 32 styles.
    EXPECT_EQ(without.LayerCount, 4096) << "the reader's limits";
    EXPECT_EQ(without.Layers.size(), 4096u);
    EXPECT_EQ(without.StyleCount, 32);

    TFeatureDxf with;
    with.LoadFromFeaTxt(
        Tmp.Root.Write("b.fed", "[INIT]\nCELLIBNAME=\nCELLIBSCALE=0\n" + lines + "[LAYERS]\nCOUNT=-2\n"));
    EXPECT_EQ(with.LibName, lib) << "the default library of the program's folder";
    ASSERT_NE(with.BlockLibrary(), nullptr);
    EXPECT_EQ(with.BlockLibrary()->BlockCount(), 1);
    EXPECT_GT(with.BlockLibrary()->FBlockMem->Size(), 0) << "the library's blocks keep their elements";
    EXPECT_EQ(with.LibScale, 1000);
    pens.clear();
    for (const TLTypeJm& lt : with.LTypeJm)
        pens.push_back(lt.PenS);
    // With the library, dashed and its Czech name get pen 3 as well. MP_x is known to neither way
    // and stays 0.
    EXPECT_EQ(pens, (std::vector<int>{3, 3, 0, 3})) << "the library's line-type map";
    // The second [LAYERS] section overrides the first, and its count of -2 is read as 0.
    EXPECT_EQ(with.LayerCount, 0);
}

TEST_F(FeatObjTest, DgnSettingsAndDefaultFiles) {
    // The search for the default library runs when a table is constructed, so a new table is made
    // after each file is added.
    EXPECT_EQ(TFeatureDgn().LibName, "");
    const std::string dikat = Tmp.Root.Write("app/Dikat/KATASTR.CEL", "cel");
    EXPECT_EQ(TFeatureDgn().LibName, dikat);
    const std::string own = Tmp.Root.Write("app/katastr.cel", "cel");
    EXPECT_EQ(TFeatureDgn().LibName, own) << "the program's folder before Dikat, in the letter case on disk";

    const std::string seed = Tmp.Root.Write("app/Dikat/SDMAPM2D.DGN", "seed");
    const std::string cells = Tmp.Root.Write("tables/Bunky.cel", "cel");
    const std::string proj = Tmp.Root.Write("tables/projekt.qyd", "qyd");
    TFeatureDgn t;
    // The keys are accepted in differing letter case and with blanks around "=". The library is
    // found beside the table although its name is written with a leading backslash and in
    // capitals, and the unknown key JINY does no harm.
    t.LoadFromFeaTxt(Table("tables/map.fed",
                           "[INIT]\nCELLIBNAME=\\BUNKY.CEL\nCELLIBSCALE=500\nlyxprojekt = PROJEKT.QYD\n"
                           "Rounding=cm\nSTYL=sty\nSEEDNAME=zadny.dgn\nJINY=1\n"));
    EXPECT_EQ(t.LibName, cells);
    EXPECT_EQ(t.LibScale, 500);
    EXPECT_EQ(t.LYXPROJEKT, proj);
    EXPECT_EQ(t.IniRoundType, rt_cm);
    EXPECT_EQ(t.StylTyp(), 1);
    EXPECT_EQ(t.SeedName, seed) << "a seed that is nowhere becomes the default";
    {
        // A seed of that name in the current folder is not the table's.
        Tmp.Root.Write("cwd/zadny.dgn", "elsewhere");
        // The current folder belongs to the whole process. It is put back right after the load and
        // before the check, so a failing check cannot leave it changed.
        const std::filesystem::path kept = std::filesystem::current_path();
        std::filesystem::current_path(Tmp.Root.Path + "/cwd");
        TFeatureDgn c;
        c.LoadFromFeaTxt(Table("tables/map3.fed", "[INIT]\nSEEDNAME=zadny.dgn\n"));
        std::filesystem::current_path(kept);
        EXPECT_EQ(c.SeedName, seed);
    }
    t.LoadFromFeaTxt(Table("tables/map2.fed", "[INIT]\nCELLIBNAME=nikde.cel\nCELLIBSCALE=x\nROUNDING=dm\n"));
    // A named library that is nowhere falls back to the one in Dikat, although app/katastr.cel
    // exists and a newly constructed table prefers it.
    EXPECT_EQ(t.LibName, dikat);
    // Values that cannot be read give the defaults and do not keep what the previous load set,
    // which was 500 and rt_cm.
    EXPECT_EQ(t.LibScale, 1000);
    EXPECT_EQ(t.IniRoundType, rt_none);
}

TEST_F(FeatObjTest, PatternTablesNameUnnamedRows) {
    TFeatureDgn d;
    d.LoadFromFeaTxt(
        Table("d.fed", "@;;;2;10;3;1;0;0;0;0;;\n@;VLASTNI;;2;11;3;1;0;0;0;0;;\n@;;;2;12;3;1;0;0;0;0;;\n"));
    // The first row matches HRANICE although the pattern has font 9: the font takes no part. The
    // second matches JINA but keeps its own name, and the third, on level 12, matches nothing.
    d.CtiVzorFED(Table("vzor.fed", "@;HRANICE;Hranice;2;10;3;1;0;9;0;0;;\n@;JINA;;2;11;3;1;0;0;0;0;;\n"));
    EXPECT_EQ(Names<TDgnFeatureRec>(d), (std::vector<std::string>{"HRANICE", "VLASTNI", ""}));
    EXPECT_EQ(Row<TDgnFeatureRec>(d, 0).Hint.Str(), "Hranice");
    TDgnFeatureRec r;
    EXPECT_TRUE(d.GetByName("HRANICE", &r)) << "the name index is rebuilt";

    // DXF rows are matched by the names of their layers, which the pattern numbers otherwise.
    TFeatureDxf x;
    // The row lies on layer 1, which is B here. In the pattern B is layer 0 and written "b", so
    // the right name is NA_B; comparing the numbers would give NA_A.
    x.LoadFromFeaTxt(Table("x.fed",
                           "[LAYERS]\nCOUNT=2\nLvl_0=7;0;A\nLvl_1=7;0;B\n[LTYPES]\nCOUNT=1\nSty_0=C\n"
                           "[OBJEKTY]\n@;;;2;1;7;0;0;;;;;;\n"));
    x.CtiVzorFED(Table("xv.fed", "[LAYERS]\nCOUNT=2\nLvl_0=7;0;b\nLvl_1=7;0;A\n[LTYPES]\nCOUNT=1\nSty_0=C\n"
                                 "[OBJEKTY]\n@;NA_A;;2;1;7;0;0;;;;;;\n@;NA_B;;2;0;7;0;0;;;;;;\n"));
    EXPECT_EQ(Names<TDxfFeatureRec>(x), std::vector<std::string>{"NA_B"});
}

// A Fyt drawing of objects, each with its rows; it may fail after some objects.
class TFakeFytSource : public TFeatureFytSource {
public:
    TFakeFytSource(std::string name, std::vector<std::vector<TFytFeatureRec>> objects, bool fail)
        : FName(std::move(name)), FObjects(std::move(objects)), FFail(fail) {}
    std::string FileName() const override { return FName; }
    // Hands over one object at a time: the work table is emptied, filled with the rows of the
    // object, and Proc is called. The rows are valid only during that call, so Proc must take what
    // it needs at once.
    void AnalFeature(TMemRec& wfe, const std::function<void()>& Proc) override {
        for (const auto& rows : FObjects) {
            wfe.Clear();
            for (const TFytFeatureRec& r : rows)
                wfe.AppendRecord(&r);
            Proc();
        }
        // Throws after the objects have been handed over, so a caller that keeps what it has read
        // still has their rows.
        if (FFail)
            throw platform::Exception("Chyba čtení");
    }

private:
    std::string FName;
    std::vector<std::vector<TFytFeatureRec>> FObjects;
    bool FFail;
};

// Sets just the fields the test tells rows apart by; the rest keep their defaults and so compare
// equal.
TFytFeatureRec FytRow(uint8_t typ, uint8_t lvl, const char* znb = "") {
    TFytFeatureRec r;
    r.Typ = typ;
    r.LVL = lvl;
    r.Znb.Assign(znb);
    return r;
}

TEST_F(FeatObjTest, FytTablesFromDrawingsThroughTheirReaders) {
    TFeatureFyt t;
    t.LoadFromFeaTxt(Table("f.fed", "@;KEEP;;1;1;0;0;0;;\n"));
    EXPECT_EQ(ErrorText([&] { t.LoadFromFyt("/data/kresba.fyt"); }), "Import způsobem 12 není k dispozici");
    // The name of the drawing is recorded even though the import failed, while the rows of the
    // table remain.
    EXPECT_EQ(t.AnalFileName(), "/data/kresba.fyt");
    EXPECT_EQ(Names<TFytFeatureRec>(t), std::vector<std::string>{"KEEP"}) << "nothing lost";

    bool fail = false, wasObr = false;
    // Captures by reference on purpose: setting fail later changes what the next opened source
    // does, without installing the port again.
    FeatureFytPorts().Open = [&](const std::string& file, bool obr) {
        wasObr = obr;
        return std::make_unique<TFakeFytSource>(
            file,
            std::vector<std::vector<TFytFeatureRec>>{{FytRow(Fea_Point, 3, "2.01"), FytRow(Fea_Line, 3)},
                                                     {FytRow(Fea_Line, 3), FytRow(Fea_Point, 3, "2.02")}},
            fail);
    };
    t.LoadFromObr("/data/kresba.obr");
    EXPECT_TRUE(wasObr);
    // The two objects hold four rows, and the line on layer 3 occurs in both, so three remain. The
    // earlier row KEEP has been replaced.
    ASSERT_EQ(t.Count(), 3) << "each symbology once";
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Row<TFytFeatureRec>(t, i).IDF, i + 1);
    // Found as 2.01, line, 2.02; sorting brings the two points together, and the numbers 1 to 3
    // follow the sorted order.
    EXPECT_EQ(Row<TFytFeatureRec>(t, 1).Znb.Str(), "2.02") << "sorted by symbology";

    fail = true;
    EXPECT_EQ(ErrorText([&] { t.LoadFromFyt("/data/jina.fyt"); }), "Chyba čtení");
    EXPECT_FALSE(wasObr);
    EXPECT_EQ(t.AnalFileName(), "/data/jina.fyt");
    EXPECT_EQ(t.Count(), 3) << "what was read stays";
    // The rows kept after the error are numbered too, so that step has to run even when the reader
    // throws.
    EXPECT_EQ(Row<TFytFeatureRec>(t, 2).IDF, 3);
}

} // namespace
} // namespace tarvo::test
