/*
 * Covers turning a table of points into cells and texts in a drawing, linked to their records. The
 * first tests check what precedes the writing: recognising the fields, the order of pages and the
 * list of distinct codes. The later ones add to a copy of an outside seed drawing and read it back
 * through the drawing class, one of them also through ogrinfo where that is installed; without the
 * seed they are skipped. The tables start on a chosen record, so that a test can see whether the
 * position is restored.
 */
#include "dgn/tools/DbToDgn.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/source/KodToCell.h"
#include "dgn/source/tests/CellLibraryFixture.h"
#include "display/DgData_DbList.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/DataSet.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using platform::TFieldType;

// With a divisor of 100 these coordinates reach the drawing as metres.
struct TPointRow {
    double X, Y; // centimetres
    int32_t Cislo;
    std::string Znacka, Popis;
};

// A point table with the usual field names (the number and text fields named as given), the record
// number set.
platform::TDataSet PointTable(const char* cislo, const char* popis, const std::vector<TPointRow>& rows,
                              int32_t recNo) {
    platform::TDataSet t;
    // CreateDataSet builds the columns from these definitions, and the values below are set by
    // position, so this order must match the indexes 0 to 4.
    t.FieldDefs = {{"XSOURA", TFieldType::ftFloat, 0},
                   {"YSOURA", TFieldType::ftFloat, 0},
                   {cislo, TFieldType::ftInteger, 0},
                   {"ZNACKA", TFieldType::ftString, 30},
                   {popis, TFieldType::ftString, 20}};
    t.CreateDataSet();
    for (const TPointRow& p : rows) {
        const int32_t r = t.Append();
        t.SetValue(r, 0, p.X);
        t.SetValue(r, 1, p.Y);
        t.SetValue(r, 2, p.Cislo);
        t.SetValue(r, 3, p.Znacka);
        t.SetValue(r, 4, p.Popis);
    }
    // Set after the last append, so that a test starts from a known record whatever appending did
    // to the position.
    t.SetRecNo(recNo);
    return t;
}

// Seven points whose codes repeat in other case, one empty and one too long; fields in mixed case.
platform::TDataSet Points() {
    const char* codes[] = {"A", "a", "X", "B", "B", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
    std::vector<TPointRow> rows;
    for (int i = 0; i < 7; ++i)
        rows.push_back({100000.0 * i, 200000.0 * i, 10 + i, codes[i], "t" + std::to_string(i + 1)});
    return PointTable("Cislo", "popis", rows, 2);
}

TEST(DbToDgn, FieldsAreFoundByTheirUsualNamesInAnyCase) {
    platform::TDataSet t = Points();
    const TDbToDgnFields f = DetectFields(t);
    EXPECT_EQ(f.X, "XSOURA");
    EXPECT_EQ(f.Y, "YSOURA");
    EXPECT_EQ(f.Msl, "Cislo");
    EXPECT_EQ(f.Sym, "ZNACKA");
    EXPECT_EQ(f.Txt, "popis");
    // Both coordinate fields must exist in the table, a code or a text field must be given, and
    // the divisor must not be 0. The lines below try these conditions in turn.
    EXPECT_TRUE(FieldsComplete(t, f, 100));
    EXPECT_FALSE(FieldsComplete(t, f, 0)) << "a divisor of 0 goes no further";
    EXPECT_TRUE(FieldsComplete(t, {f.Y, f.X, f.Msl, "", f.Txt}, 1)) << "a text field alone";
    EXPECT_FALSE(FieldsComplete(t, {f.Y, f.X, f.Msl, "", ""}, 1));
    EXPECT_FALSE(FieldsComplete(t, {f.Y, "NIC", f.Msl, f.Sym, ""}, 1));
    EXPECT_EQ(DetectFields(platform::TDataSet()).X, "") << "a table that is not open";
}

TEST(DbToDgn, TheCellsPageIsPassedOverWithoutACodeField) {
    // Page 1 holds the cells. With a code field the pages run 0, 1, 2; without one they run 0, 2
    // in both directions. Going back from page 0 stays there.
    EXPECT_EQ(NextPage(0, false), 2);
    EXPECT_EQ(PriorPage(2, false), 0);
    EXPECT_EQ(NextPage(0, true), 1);
    EXPECT_EQ(NextPage(1, true), 2);
    EXPECT_EQ(PriorPage(2, true), 1);
    EXPECT_EQ(PriorPage(0, true), 0);
}

TEST(DbToDgn, TheDistinctCodesAreSortedOnceEachAndCut) {
    platform::TDataSet t = Points();
    // "A" and "a" come back as one "A", the empty code is left out, and the code of 26 letters is
    // cut to 23.
    EXPECT_EQ(DistinctCodes(t, "znacka"),
              (std::vector<std::string>{"A", "ABCDEFGHIJKLMNOPQRSTUVW", "B", "X"}));
    // Collecting the codes walks through the records, so the current one has to be put back.
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_TRUE(DistinctCodes(t, "NIC").empty());
}

// The five records of the export: codes A, A, X, B, B; the fourth without a text.
platform::TDataSet FivePoints() {
    const char* codes[] = {"A", "A", "X", "B", "B"};
    const char* texts[] = {"t1", "t2", "t3", "", "t5"};
    std::vector<TPointRow> rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back({100000.0 + 1235.0 * i, 200000.0 + 565.0 * i, 101 + i, codes[i], texts[i]});
    return PointTable("CISLO", "POPIS", rows, 3);
}

TKodyZapMap Row(const char* code, const char* cell) {
    TKodyZapMap r;
    r.k.Assign(code);
    r.znb.Assign(cell);
    r.zapnut = true;
    return r;
}

struct TExported {
    int32_t Cells = 0;
    int32_t Texts = 0;
    std::vector<int32_t> Justifications;
};

// The cell headers linked to ODBC entity 1 and the texts with their justification.
TExported Read(const std::string& file) {
    TDgnObj d(file, platform::fmOpenRead, nullptr);
    TExported out;
    // Element numbers run from 1 to CountRec inclusive. Components are skipped, so the inner
    // elements of a cell are not counted as texts of their own.
    for (int32_t i = 1; i <= d.CountRec(); ++i) {
        TDgnElement e;
        if (!d.GetElement(i, e) || e.ElKom)
            continue;
        // Type 2 is a cell header. 3969 is 0x0F81, the word that follows 0x5E62 in such a linkage,
        // and 1 is the entity.
        if (e.ElTyp == 2 && d.FindElemAtr(e, 0x5E62, 3969, 1))
            ++out.Cells;
        if (e.ElTyp == 17) {
            ++out.Texts;
            // Byte 37 of a 2D text element holds its justification.
            out.Justifications.push_back(e.E[37]);
        }
    }
    return out;
}

TEST(DbToDgn, TheTableBecomesLinkedCellsAndTextsAndTheLinkFileKeepsItsOtherKeys) {
    TTempDirGuard temp;
    TTempFolder folder;
    const std::string seed = OutsideDgn("seed_2d.dgn");
    if (seed.empty())
        GTEST_SKIP() << "no outside seed";
    const std::string out = folder.Copy(seed, "body.dgn");
    {
        // The block closes the stream, so the file is complete on disk before it is used. Its key
        // is none of those written for the link, and is looked for again at the end.
        std::ofstream(folder.Dir + "/body.DGX", std::ios::binary) << "[START]\r\nTRANSFORMACE=klic.trk\r\n";
    }
    platform::TDataSet t = FivePoints();
    TKodCellTable codes;
    // The lower-case "a" has to match records coded "A". NENI is not in the library, so the record
    // coded X gets no cell although its code has a row.
    codes.Add(Row("a", "ABC"));
    codes.Add(Row("B", "PT1"));
    codes.Add(Row("X", "NENI"));
    TDbToDgnSettings s;
    s.Fields = DetectFields(t);
    EXPECT_EQ(s.Fields.Msl, "CISLO");
    s.Divisor = 100;
    s.Codes = &codes;
    s.CellLibrary = folder.Write("lib.cel", test::TestLibrary());

    const TDbToDgnResult r = DbToDgn(t, out, s);
    // The records coded A, A, B and B make 4 cells. The texts t1, t2, t3 and t5 make 4 texts. One
    // lookup each for A, X and B makes 3.
    EXPECT_EQ(r.Cells, 4) << "X has a row whose cell the library lacks";
    EXPECT_EQ(r.Texts, 4) << "the empty text writes nothing";
    EXPECT_EQ(r.Lookups, 3) << "a repeated code is not looked up again";
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_EQ(DbToDgnMessage(out, r.Cells), "Do souboru " + out + "\nbylo vloženo 4 buněk");
    const TExported e = Read(out);
    EXPECT_EQ(e.Cells, 4);
    EXPECT_EQ(e.Justifications, (std::vector<int32_t>{2, 2, 2, 2})) << "LB";

    TGdsDbLink link(nullptr, 0, 12);
    // The database lies in a folder below the drawing, so the link file is expected to hold the
    // relative "data\" instead of the full path.
    link.ActDb = folder.Dir + "/data/body.dbf";
    link.ActTable = "BODY";
    link.SetTextName("POPIS");
    link.SetIdName("CISLO");
    WriteDbToDgnLink(out, link, 1);
    std::ifstream in(folder.Dir + "/body.DGX", std::ios::binary);
    std::stringstream dgx;
    dgx << in.rdbuf();
    for (const char* line : {"TRANSFORMACE=klic.trk\r\n", "DATABASE=data\\\r\n", "TableName=BODY\r\n", "Db_TYP=0\r\n",
                             "DGN_Entity=1\r\n", "FILE.TEXT=POPIS\r\n", "FILE.LINK=CISLO\r\n"})
        EXPECT_NE(dgx.str().find(line), std::string::npos) << line << " in\n" << dgx.str();

    if (std::system("command -v ogrinfo >/dev/null 2>&1") == 0) {
        const std::string listing = RunTool("ogrinfo -ro -al '" + out + "'");
        // Index 3 is left out because its text is empty, so there is no text feature for link 104.
        for (int i : {0, 1, 2, 4}) {
            const std::string msl = "MSLink (Integer) = " + std::to_string(101 + i);
            const size_t at = listing.find(msl);
            ASSERT_NE(at, std::string::npos) << msl << "\n" << listing;
            // Cuts out the feature around the link number, from the heading before it to the next
            // one. For the last feature find returns npos, and substr then runs to the end of the
            // listing.
            const size_t from = listing.rfind("OGRFeature", at);
            const std::string feature = listing.substr(from, listing.find("OGRFeature", at) - from);
            EXPECT_NE(feature.find("Type (Integer) = 17"), std::string::npos) << feature;
            EXPECT_NE(feature.find("Text (String) = t" + std::to_string(i + 1)), std::string::npos) << feature;
            const size_t p = feature.find("POINT (");
            ASSERT_NE(p, std::string::npos) << feature;
            std::istringstream xy(feature.substr(p + 7));
            double x = 0, y = 0;
            xy >> x >> y;
            // The table's axes arrive swapped and negated. For i = 1, YSOURA is 200565 and gives x
            // = -2005.65, while XSOURA is 101235 and gives y = -1012.35.
            EXPECT_NEAR(x, -(2000 + 5.65 * i), 0.001) << feature;
            EXPECT_NEAR(y, -(1000 + 12.35 * i), 0.001) << feature;
        }
    }
}

TEST(DbToDgn, LTWritesJustification0AndADivisorOf0IsRefused) {
    TTempDirGuard temp;
    TTempFolder folder;
    const std::string seed = OutsideDgn("seed_2d.dgn");
    if (seed.empty())
        GTEST_SKIP() << "no outside seed";
    const std::string out = folder.Copy(seed, "body.dgn");
    platform::TDataSet t = FivePoints();
    TDbToDgnSettings s;
    s.Fields = DetectFields(t);
    // Without a code field no cells are made, so neither a code table nor a library has to be set.
    s.Fields.Sym.clear();
    s.LB = false;
    // The refusal has to come before anything is written, which the text count of 0 confirms.
    s.Divisor = 0;
    EXPECT_THROW(DbToDgn(t, out, s), platform::Exception);
    EXPECT_EQ(Read(out).Texts, 0);
    s.Divisor = 100;
    const TDbToDgnResult r = DbToDgn(t, out, s);
    EXPECT_EQ(r.Cells, 0);
    EXPECT_EQ(r.Texts, 4);
    EXPECT_EQ(Read(out).Justifications, (std::vector<int32_t>{0, 0, 0, 0}));
}

} // namespace
} // namespace tarvo
