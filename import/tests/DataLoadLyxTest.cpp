/*
 * Imports Lyx texts into new drawings and checks the elements, the header values and the text file
 * the loader writes beside its input. Lines starting with "&" switch the state (feature, relative
 * coordinates, open line, coordinate section), and the data lines between them are read according
 * to it. Import opens a new drawing for a text and keeps the input's path in File, from which the
 * name of the side file is derived.
 */
#include "import/tests/LoadFixture.h"

#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/testsupport/TestFiles.h"

namespace tarvo::test {
namespace {

constexpr uint16_t IdfHranice = 1, IdfParcela = 10, IdfPopis = 11;

class DataLoadLyxTest : public DataLoadTest {
protected:
    static std::vector<TFeatureRec> Features() {
        TFeatureRec parcela = Feat(IdfParcela, Fea_Centr, "Parcela pozem.", 18, 2);
        parcela.KrAtr = 0x0200;
        parcela.MskK.M = 80 | 64 << 16; // 0.8 m high: its label can take a description's place
        TFeatureRec popis = Feat(IdfPopis, Fea_Text, "Parcela popis", 19, 2);
        popis.MskK.M = 80 | 64 << 16;
        return {Feat(IdfHranice, Fea_Line, "Hranice", 219, 1), parcela, popis};
    }
    // The text imported into a new drawing with long bodies.
    void Import(const std::string& text, const std::string& drawing = "L.QYD2") {
        OpenDrawing(Features(), drawing);
        File = ImportBytes(TImportLoader::Lyx, "in.lyx", text);
    }
    std::string File;
};

using TPts = std::vector<TDPoint>;

TEST_F(DataLoadLyxTest, TagsLinesTextsAndTheSideFile) {
    // Input gives Y before X. Once relative, the origin from "&V" is added, so "1 2" becomes X =
    // 2000 + 2 and Y = 1000 + 1. A "P" vertex starts a new part, which is why three of them in a
    // row leave nothing to store.
    Import("&V 'Test hint' 1000 2000 3\n"
           "L 5 5\n" // a data line before any "&L"
           "&U 1\n"
           "&L P 10 10\nP 20 10\nP 30 10\n" // only starts of parts: no element
           "&L L 100 100\nL 100 110\nP 100 120\nL 100 130\nL 100 140\n&K\n"
           "&L L 0 0\nL 0 10\nL 10 10\nL 10 5\nL -5 5\n&K\n" // crosses itself at (5, 0)
           "&R 0 0 5000 5000 500\n&L L 1 2\nL 3 4\n"
           "&R 0 0 5000 5000 500 R\n" // relative from the next line on
           "&L L 1 2\n&G 1 2 3\nL 3 4\n"
           "&U 2\n&T 50 60 125/3_600008\n"
           "&T 70 80 77/1\n&T 75 85 77/1 K=19\n"
           "&S 1\n1 2 3 4\n&L L 9 9\nL 8 8");
    const std::vector<TLineSeen> s = Seen();
    ASSERT_EQ(s.size(), 9u);
    EXPECT_EQ(s[0].Points, (TPts{{100, 100}, {110, 100}})) << "the part before the \"P\" vertex";
    EXPECT_EQ(s[1].Points, (TPts{{120, 100}, {130, 100}, {140, 100}}));
    EXPECT_EQ(s[0].Idf, IdfHranice);
    EXPECT_EQ(s[2].Points, (TPts{{5, 0}, {5, -5}})) << "split at the crossing from the end";
    EXPECT_EQ(s[3].Points, (TPts{{5, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 0}}));
    EXPECT_EQ(s[4].Points, (TPts{{0, 0}, {5, 0}}));
    EXPECT_EQ(s[5].Points, (TPts{{2, 1}, {4, 3}})) << "not yet relative on the \"&R\" line itself";
    EXPECT_EQ(s[6].Points, (TPts{{2002, 1001}, {2004, 1003}})) << "\"&G\" is ignored";
    EXPECT_EQ(s[7].Typ, 116);
    EXPECT_EQ(s[7].Idf, IdfParcela);
    EXPECT_EQ(s[7].Number, "125/3");
    EXPECT_EQ(s[7].FormerKu, 600008);
    EXPECT_EQ(s[7].KatuzePuv, 600008);
    EXPECT_EQ(s[8].Number, "77/1") << "the description text merged into its centroid";
    // The position comes from the description, 75 85 plus the origin, and not from the parcel's
    // own 70 80; K=19 is the code of "Parcela popis".
    EXPECT_EQ(s[8].Label, (TDPoint{2085, 1075}));
    EXPECT_EQ(R().Hint(), "Test hint");
    EXPECT_EQ(R().MapScale(), 500);
    // Inside the "&S" section data lines are copied out, even "L 8 8", and the "&L" there opens no
    // element. The file ends its lines with CR LF.
    EXPECT_EQ(ReadTestFile(platform::ChangeFileExt(File, "") + "_S.TXT"), "1 2 3 4\r\nL 8 8\r\n");
    EXPECT_NE(Protocol().find("%Sekce se seznamem souřadnic byly uloženy do textového souboru"),
              std::string::npos);
}

TEST_F(DataLoadLyxTest, AHeaderOfTheWrongSizeEndsTheImport) {
    // The second "&V" carries too many values. What was finished before it stays in the drawing,
    // and the good line after it is not read.
    Import("&U 1\n&L L 0 0\nL 10 10\n&K\n&V a 1 2 3 4 5\n&L L 5 5\nL 6 6\n&K\n");
    const std::vector<TLineSeen> s = Seen();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].Points, (TPts{{0, 0}, {10, 10}}));
    // A last element without "&K" and a last line without its end are read.
    Import("&U 1\n&L L 0 0\nL 10 10", "M.QYD2");
    EXPECT_EQ(Seen().size(), 1u);
}

} // namespace
} // namespace tarvo::test
