/*
 * Tests the tools that write a changed copy of a drawing: removing database linkages, turning line
 * strings into shapes, and adding numbered links with table records; a text search that writes
 * nothing is tested beside them. The fixture draws elements with known linkages into a copy of an
 * outside seed, and the tests open that file for reading and write under another name. Results are
 * compared as raw linkage words in file order, so the expected positions follow the drawing order
 * in SetUp: three line strings, then six texts. Where ogrinfo is installed, it serves as a second
 * reader.
 */
#include "dgn/tools/AddMsl1.h"
#include "dgn/tools/DelMsl1.h"
#include "dgn/tools/DgnHlTxt.h"
#include "dgn/tools/PlinShap.h"
#include "dgn/tools/ToolSel.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/source/tests/CellLibraryFixture.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DgData_Dgx.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/tests/StreamTestFiles.h"
#include "foundation/DbfUtil.h"
#include "platform/Dbf.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace tarvo {
namespace {

using namespace tarvo::test;

// A DGN drawing's source as the descriptor's owner.
class TDgxOwner : public TFakeSource {
public:
    // The type and the name are what a descriptor needs from its owner to find the .DGX file
    // beside the drawing.
    explicit TDgxOwner(const std::string& fileName) {
        FGdsType = gds_Dgn;
        SetSourceName(fileName);
    }
};

// Asks the shell for the tool; where it is not installed, the tests leave out the checks that use
// it instead of failing.
bool HaveOgrinfo() {
    return std::system("command -v ogrinfo >/dev/null 2>&1") == 0;
}

// The words of an element's linkages, each as its raw 16-bit words.
std::vector<std::vector<uint16_t>> Linkages(const TDgnElement& El) {
    std::vector<std::vector<uint16_t>> out;
    for (int32_t k = 0; k < El.nAttrN; ++k) {
        std::vector<uint16_t> w;
        // AttrLN is a length in bytes, so half of it is the number of words, and pAttrN is the
        // byte offset of linkage k within the element.
        for (int32_t i = 0; i < El.AttrLN[k] / 2; ++i)
            w.push_back(DgnLoadU16(El.E.data() + El.pAttrN[k] + 2 * i));
        out.push_back(w);
    }
    return out;
}

// The graphic elements that are not components, in file order.
std::vector<TDgnElement> Graphic(const std::string& file) {
    TDgnObj d(file, platform::fmOpenRead, nullptr);
    std::vector<TDgnElement> out;
    d.StartElemList();
    // GetElemTelo stands last in the condition, so the body is read just for elements that pass
    // the header tests, and it is read before the element is copied.
    while (d.NextElemHdr())
        if (!d.Elem.ElNoGraf && !d.Elem.ElKom && !d.Elem.ElZru && d.GetElemTelo())
            out.push_back(d.Elem);
    return out;
}

// A seed copy with line strings on level 1, on the level byte 64 (read as 0, beyond the grid) and 2 (the
// first linked 0x1971/1/7 and 0x5E62/2/9, the third carrying a fill linkage) and the texts of the search
// cases, the last linked 0x1971/1/7.
class DgnCopyTools : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string seed = OutsideDgn("seed_2d.dgn");
        if (seed.empty())
            GTEST_SKIP() << "no outside seed";
        In = Folder.Copy(seed, "in.dgn");
        TDgnObj d(In, platform::fmOpenReadWrite | platform::fmShareExclusive, nullptr);
        // The elements are drawn in colour 5, which the shape test finds again in byte 35.
        const uint16_t sym = TDgnObj::WriteSymbology(5, 0, 0);
        const TLPoint v[3] = {{1000, 1000}, {5000, 1000}, {5000, 4000}};
        // Added links are held in the drawing object and go onto the elements written next, until
        // nDb_AtrN and db_atrW are cleared. Without the clearing, the following elements would
        // carry them too.
        d.AddDB_Link(0x1971, 1, 7);
        d.AddDB_Link(0x5E62, 2, 9);
        d.LineStr2dAtr(0, 1, 0, 0, sym, 3, v, false);
        d.nDb_AtrN = 0;
        d.db_atrW.clear();
        d.LineStr2dAtr(0, 64, 0, 0, sym, 3, v, false);
        // 65 is 0x41, the id of a fill linkage, and 44 is its colour. It is stored as the words
        // 0x1007, 0x41, 0x802, 1, 44 and zeros.
        d.AddDB_Link(65, 1, 44);
        d.LineStr2dAtr(0, 2, 0, 0, sym, 3, v, false);
        d.nDb_AtrN = 0;
        d.db_atrW.clear();
        double x = 0;
        // The texts stand at x 1000 to 5000 in steps of 1000. The origin of the first, 1000 and
        // 8000, is used again by the addition test.
        for (const char* t : {"12", "123", "12a", "a12", "15"})
            d.OutText(0, 3, 0, 0, sym, 0, 1, 0, false, 10, 10, 0, {x += 1000, 8000}, t, false);
        d.AddDB_Link(0x1971, 1, 7);
        d.OutText(0, 3, 0, 0, sym, 0, 1, 0, false, 10, 10, 0, {9000, 8000}, "5", false);
        d.nDb_AtrN = 0;
        d.db_atrW.clear();
        ASSERT_FALSE(d.ErrWriteDgn);
    }
    TTempDirGuard Temp;
    TTempFolder Folder;
    std::string In;
};

TEST(DelMsl1, SmalltestListsItsFillGroup) {
    const std::string f = OutsideDgn("smalltest.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside file";
    TTempDirGuard temp;
    TDgnObj d(f, platform::fmOpenRead, nullptr);
    const std::vector<TDgnDbLnk0> g = DelMslSkupiny(d);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(DelMslRadek(g[0]), "??   41h 2050 83");
    struct Case {
        uint16_t id;
        const char* label;
    };
    // Known ids get a name padded to eight characters; others show question marks and the id in
    // hexadecimal within the same width.
    for (const Case& c : {Case{0x1971, "DBF     "}, Case{0xFF13, "DMRS    "}, Case{0xFFF1, "?? FFF1h"},
                          Case{0x71FB, "RIS     "}, Case{0x71F3, "?? 71F3h"}})
        EXPECT_EQ(DelMslLabel(c.id), c.label);
}

TEST_F(DgnCopyTools, RemovalDropsOnlyTheChosenGroup) {
    TDgnObj d(In, platform::fmOpenRead, nullptr);
    std::vector<TDgnDbLnk0> groups = DelMslSkupiny(d);
    std::vector<std::string> rows;
    for (const TDgnDbLnk0& g : groups)
        rows.push_back(DelMslRadek(g));
    // The link 0x1971/1/7 occurs on the first and on the last element but makes one group. The
    // rows come in rising order of id, 0x41, 0x1971, 0x5E62, not in drawing order.
    EXPECT_EQ(rows, (std::vector<std::string>{"??   41h 2050 44", "DBF      1    7", "ODBC     2    9"}));

    const std::string out = Folder.Dir + "/out.dgn";
    DelMsl(d, out, {});
    EXPECT_FALSE(std::filesystem::exists(out)) << "nothing checked writes nothing";
    DelMsl(d, out, {groups[1]});
    const std::vector<TDgnElement> e = Graphic(out);
    ASSERT_EQ(e.size(), 9u);
    // Element 0 had two linkages and keeps the ODBC one, element 2 keeps its fill, and element 8,
    // the text "5", carried nothing but the removed link.
    EXPECT_EQ(Linkages(e[0]), (std::vector<std::vector<uint16_t>>{{0x1007, 0x5E62, 0x0F81, 2, 9, 0, 0, 0}}));
    EXPECT_EQ(Linkages(e[2]), (std::vector<std::vector<uint16_t>>{{0x1007, 0x41, 0x802, 1, 44, 0, 0, 0}}));
    EXPECT_TRUE(Linkages(e[8]).empty());
    if (HaveOgrinfo()) {
        const std::string listing = RunTool("ogrinfo -ro -al -q '" + out + "'");
        EXPECT_NE(listing.find("\"0x5e62\""), std::string::npos) << listing;
        EXPECT_EQ(listing.find("\"0x1971\""), std::string::npos) << listing;
    }
}

TEST_F(DgnCopyTools, LineStringsBecomeShapesAsChosen) {
    TDgnObj d(In, platform::fmOpenRead, nullptr);
    TSelDefParam def;
    TDgnToolVyber v;
    // The bits count from 0, so 0 and 1 choose levels 1 and 2, where the first and the third line
    // string lie.
    v.FLvl.set(0);
    v.FLvl.set(1);
    SestavToolSelDef(v, "Line String", def);
    // Levels by the definition as the drawing source tests them.
    d.SelDefTest = [&def](const TDgnElement& El) {
        // The range tests must come before the bit tests: the level byte 64 is read as level 0 and
        // would otherwise ask for bit -1.
        return El.ElTyp < 128 && def.TypD.test(El.ElTyp) && El.ElLev >= 1 && def.LvlD.test(El.ElLev - 1);
    };
    struct Case {
        TTypVyplne typ;
        bool obrys, vypln;
        int colour;
        std::vector<uint16_t> fill;
    };
    // Outline colour 3 and fill colour 7 are passed to each run and count only where their flag is
    // set. SObrysem gives outline 3 and fill 7. Vyplneny uses one colour for both, so 7 wins over
    // 3. With no colour chosen, the element's own 5 is also the fill.
    const Case cases[] = {
        {TTypVyplne::Nevyplneny, false, false, 5, {}},
        {TTypVyplne::SObrysem, true, true, 3, {0x1007, 0x41, 0x802, 1, 7, 0, 0, 0}},
        {TTypVyplne::Vyplneny, true, true, 7, {0x1007, 0x41, 0x802, 1, 7, 0, 0, 0}},
        {TTypVyplne::Vyplneny, false, false, 5, {0x1007, 0x41, 0x802, 1, 5, 0, 0, 0}},
    };
    const std::vector<TDgnElement> before = Graphic(In);
    for (const Case& c : cases) {
        const std::string out = Folder.Dir + "/shape.dgn";
        PlineShape(d, out, {c.obrys, 3, c.typ, c.vypln, 7});
        const std::vector<TDgnElement> e = Graphic(out);
        ASSERT_EQ(e.size(), 9u);
        EXPECT_EQ(e[0].ElTyp, 6);
        EXPECT_EQ(e[0].E[35], c.colour);
        EXPECT_EQ(e[1].ElTyp, 4) << "the level beyond the grid stays a line string";
        EXPECT_EQ(e[2].ElTyp, 6);
        // Vertices start at byte 38 and take 8 bytes each, so 38 + 16 = 54 is the third one. It is
        // expected to equal the first vertex when the shape is filled and to differ from it when
        // it is not.
        const size_t last = 38 + 2 * 8;
        EXPECT_EQ(std::memcmp(&e[0].E[last], &e[0].E[38], 8) == 0, c.typ != TTypVyplne::Nevyplneny);
        std::vector<std::vector<uint16_t>> l0 = {{0x1007, 0x1971, 0x0F81, 1, 7, 0, 0, 0},
                                                 {0x1007, 0x5E62, 0x0F81, 2, 9, 0, 0, 0}};
        std::vector<std::vector<uint16_t>> l2;
        if (!c.fill.empty()) {
            l0.push_back(c.fill);
            l2.push_back(c.fill);
        } else {
            // Without a new fill the old one must stay, so element 2 keeps its colour 44.
            l2 = Linkages(before[2]);
        }
        EXPECT_EQ(Linkages(e[0]), l0);
        EXPECT_EQ(Linkages(e[2]), l2) << "an earlier fill is replaced";
        if (c.typ == TTypVyplne::SObrysem && HaveOgrinfo()) {
            const std::string listing = RunTool("ogrinfo -ro -al -q '" + out + "'");
            EXPECT_NE(listing.find("\"0x1007\", \"0x0041\", \"0x0802\", \"0x0001\", \"0x0007\""),
                      std::string::npos)
                << listing;
            // Type 4 must still occur, because the line string beyond the grid is not converted.
            EXPECT_NE(listing.find("Type (Integer) = 4"), std::string::npos);
        }
    }
}

TEST_F(DgnCopyTools, TextSearchByMask) {
    TDgnObj d(In, platform::fmOpenRead, nullptr);
    auto texts = [&](const std::string& mask) {
        std::vector<std::string> r;
        for (const TDgnHlTxtNalez& n : HledejTexty(d, mask))
            r.push_back(n.Text);
        return r;
    };
    // The star also stands for no characters, since "12" itself is found, and "a12" is not, so the
    // mask applies from the first character. The question mark needs one character: "?5" finds
    // "15" but not the text "5".
    EXPECT_EQ(texts("12*"), (std::vector<std::string>{"12", "123", "12a"}));
    EXPECT_EQ(texts("?5"), (std::vector<std::string>{"15"}));
    const std::vector<TDgnHlTxtNalez> five = HledejTexty(d, "5");
    ASSERT_EQ(five.size(), 1u);
    const TDPoint p = d.DgnToWorld({9000, 8000});
    EXPECT_DOUBLE_EQ(five[0].X, p.X);
    EXPECT_DOUBLE_EQ(five[0].Y, p.Y);
    EXPECT_EQ(HlTxtRadek({1234.5, -7.25, "5", 0}), "   1234.500      -7.250 5");
    TDgnElement el;
    ASSERT_TRUE(d.GetElement(five[0].Index, el));
    EXPECT_EQ(HlTxtLinky(el), (std::vector<std::string>{"enum:    1 Link:7"}));
    ASSERT_TRUE(d.GetElement(HledejTexty(d, "15")[0].Index, el));
    EXPECT_TRUE(HlTxtLinky(el).empty());

    TSelDefParam def;
    TDgnToolVyber v;
    // Bit 0 is level 1, while the texts lie on level 3, so even the star finds none.
    v.FLvl.set(0);
    SestavToolSelDef(v, "Text", def);
    d.SelDefTest = [&def](const TDgnElement& El) { return def.LvlD.test(El.ElLev - 1); };
    EXPECT_TRUE(HledejTexty(d, "*").empty()) << "no texts on the chosen levels";
}

// A table of the given fields with one record per link given.
std::string Tabulka(const TTempFolder& f, const std::string& name, const std::vector<std::string>& fields,
                    const std::vector<int64_t>& links) {
    std::vector<platform::TDbfField> def;
    for (const std::string& n : fields) {
        platform::TDbfField fd;
        fd.Name = n;
        // The type follows from the field name: CELL and TXT are character fields of 12, the
        // others numeric fields of 14. Lengths and coordinates keep three decimals, which sets the
        // tolerance of the comparisons later.
        fd.Type = n == "CELL" || n == "TXT" ? 'C' : 'N';
        fd.Length = fd.Type == 'C' ? 12 : 14;
        fd.Decimals = n == "DELKA" || n == "X" || n == "Y" ? 3 : 0;
        def.push_back(fd);
    }
    platform::TDbfWriter w(def, 0);
    // The records carry a link number and leave the other fields unset. New links are numbered on
    // from the highest of these numbers.
    for (const int64_t l : links) {
        w.Append();
        w.SetInteger(w.FieldIndex("MSLINK"), l);
    }
    const std::string file = f.Dir + "/" + name;
    w.SaveToFile(file);
    return file;
}

// The links of kind 0x1971 and entity 1 of the copy's graphic elements, in file order.
std::vector<std::vector<int32_t>> DbfLinky(const std::string& file) {
    std::vector<std::vector<int32_t>> out;
    for (const TDgnElement& e : Graphic(file)) {
        std::vector<int32_t> l;
        // Word 1 is the id, word 3 the entity, and words 4 and 5 the link number, low half first.
        // An element without such a link still gets an empty list, so the positions stay those of
        // the file.
        for (const std::vector<uint16_t>& w : Linkages(e))
            if (w.size() == 8 && w[1] == 0x1971 && w[3] == 1)
                l.push_back(w[4] | w[5] << 16);
        out.push_back(l);
    }
    return out;
}

TEST_F(DgnCopyTools, AdditionNumbersOnAndWritesRecordsAndDescriptor) {
    const std::string full = Folder.Dir + "/full.dgn";
    {
        // The line string beyond the grid filled up to 24 linkages.
        TDgnObj d(In, platform::fmOpenRead, nullptr);
        d.CopyToFile(full, [](TDgnObj& a, platform::TStream&) {
            // ElLev is 0 for the line string whose level byte is 64. The loop makes 37 attempts,
            // more than an element can hold, so AddMsl later finds no room for its link there.
            for (uint16_t k = 3; a.Elem.ElLev == 0 && k < 40; ++k)
                a.AddDbAtr(a.Elem, 0x5E62, k, k);
            return true;
        });
    }
    {
        // A cell behind the texts.
        TDgnObj w(full, platform::fmOpenReadWrite | platform::fmShareExclusive, nullptr);
        TDgnCells lib(Folder.Write("lib.cel", TestLibrary()));
        // The cell is looked up into lib.ActCel first, because PlaceCell2d receives the library
        // but no cell name.
        ASSERT_TRUE(lib.GetCelName("ABC", lib.ActCel));
        int32_t ier = 0;
        w.PlaceCell2d(lib, {20000, 30000}, 1, 1, 0, 0, 4, 0, 0, ier);
        ASSERT_FALSE(w.ErrWriteDgn);
    }
    // Opened after the block above has closed the writer, which held the file exclusively.
    TDgnObj d(full, platform::fmOpenRead, nullptr);
    // The highest link is 41, so numbering goes on from 42 although the last record holds 3.
    const std::string table =
        Tabulka(Folder, "nova.dbf", {"MSLINK", "MAPID", "DELKA", "LVL", "X", "Y", "TXT"}, {41, 3});
    TAddMslVolba v;
    v.NovaTabulka = table;
    v.MapID = 12;
    // A bare name takes the folder of the input drawing and the extension .DGN.
    const std::string out = DgnVystupniJmeno("vystup", In);
    EXPECT_EQ(out, Folder.Dir + "/vystup.DGN");
    // The return value counts the elements that could not take a link.
    EXPECT_EQ(AddMsl(d, out, v, {}), 1) << "the full element";
    // Nine elements get 42 to 50 in file order. The full one is passed over without using up a
    // number, and the old link 7 of the first line string and the last linked text is replaced,
    // not kept beside the new one.
    EXPECT_EQ(DbfLinky(out),
              (std::vector<std::vector<int32_t>>{{42}, {}, {43}, {44}, {45}, {46}, {47}, {48}, {49}, {50}}));
    EXPECT_EQ(Graphic(out)[1].ElLen, Graphic(full)[1].ElLen) << "copied unchanged";

    platform::TDbfTable t(table);
    ASSERT_EQ(t.RecordCount(), 2u + 9u);
    // Records 0 and 1 were there before and the full element has none, so record 2 is the first
    // line string, 4 the first text and 10 the cell.
    const TDPoint cell = d.DgnToWorld({20000, 30000});
    // The tolerance is half of the last of the three decimals stored.
    EXPECT_NEAR(t.AsFloat(10, 4), cell.X, 5e-4) << "the cell's origin";
    EXPECT_NEAR(t.AsFloat(10, 5), cell.Y, 5e-4);
    EXPECT_EQ(t.AsInteger(2, 0), 42);
    EXPECT_EQ(t.AsInteger(2, 1), 12);
    TDgnElement first = Graphic(full)[0];
    EXPECT_NEAR(t.AsFloat(2, 2), d.DelkaElem(first), 5e-4);
    EXPECT_EQ(t.AsInteger(2, 3), 1);
    EXPECT_TRUE(t.IsNull(4, 6)) << "no text field chosen";
    const TDPoint p = d.DgnToWorld({1000, 8000});
    EXPECT_DOUBLE_EQ(t.AsFloat(4, 4), std::round(p.X * 1000) / 1000)
        << "a text's origin without a cell field";
    EXPECT_EQ(AddMslDgxText(out, v, {}),
              "[START]\r\nDATABASE=\r\nDb_TYP=MULTITABLE\r\nDGN_Entity=1\r\nHide=MSLINK,MAPID\r\n[TABLES]\r\n"
              "Count=1\r\nTable_0=1,nova\r\n");
    // The side file holds the same text, so AddMsl has written the descriptor together with the
    // copy.
    EXPECT_EQ(platform::ReadFileBytes(platform::SideFileName(out, ".DGX")), AddMslDgxText(out, v, {}));

    // Texts receive the chosen field.
    v.i_Text = 6;
    AddMsl(d, out, v, {});
    // The second run appends after the 11 records of the first, and its first two belong to line
    // strings, so 11 + 2 is the text "12".
    EXPECT_EQ(platform::TDbfTable(table).AsString(11 + 2, 6), "12");
    // A table with a cell field takes the cell's name, and a text's origin no more.
    v.NovaTabulka = Tabulka(Folder, "bunky.dbf", {"MSLINK", "MAPID", "X", "CELL"}, {});
    // i_Text is a position in the table's field list, and the 6 used for TXT would lie beyond the
    // four fields of this table; -1 chooses none.
    v.i_Text = -1;
    AddMsl(d, out, v, {});
    const platform::TDbfTable c(v.NovaTabulka);
    // This table began empty, so record 2 is the first text and record 8 the cell.
    ASSERT_EQ(c.RecordCount(), 9u);
    EXPECT_EQ(c.AsString(8, 3), "ABC");
    EXPECT_TRUE(c.IsNull(2, 2)) << "a text";

    if (HaveOgrinfo()) {
        const std::string listing = RunTool("ogrinfo -ro -al -q '" + out + "'");
        EXPECT_NE(listing.find("MSLink (Integer) = 1"), std::string::npos) << listing;
        // The tables read by an outside reader: the first line string's record, the cell's name.
        const std::string records = RunTool("ogrinfo -ro -al -q '" + table + "'");
        const std::string line = platform::Format(
            "MSLINK (Integer64) = 42\n  MAPID (Integer64) = 12\n  DELKA (Real) = %.3f", {d.DelkaElem(first)});
        EXPECT_NE(records.find(line), std::string::npos) << records;
        EXPECT_NE(RunTool("ogrinfo -ro -al -q '" + v.NovaTabulka + "'").find("CELL (String) = ABC"),
                  std::string::npos);
    }
}

TEST_F(DgnCopyTools, AdditionChecksTheTableAndRevises) {
    TDgnObj d(In, platform::fmOpenRead, nullptr);
    TAddMslVolba v;
    TAddMslPozice p;
    v.NovaTabulka = Tabulka(Folder, "bez.dbf", {"MSLINK", "DELKA"}, {});
    const std::string out = Folder.Dir + "/out.dgn";
    try {
        AddMsl(d, out, v, {});
        ADD_FAILURE() << "no MAPID";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Tabulku nelze použít\n\rChybí položka MAPID\n\r");
    }
    // The table is checked before the copy is begun, so a refused table leaves no output behind.
    EXPECT_FALSE(std::filesystem::exists(out));
    // The check also returns what the addition needs later: the position of the link field and the
    // highest link, here 9.
    EXPECT_TRUE(AddMslKontrola(Tabulka(Folder, "prvni.dbf", {"MSLINK", "MAPID"}, {5, 9}), p));
    EXPECT_EQ(p.i_msl, 0);
    EXPECT_EQ(p.MaxLink, 9);
    EXPECT_FALSE(AddMslKontrola(Folder.Dir + "/none.dbf", p));

    // Revision: an element with its link keeps it and its record, new numbers continue the old table.
    v.Revize = true;
    v.StaraTabulka = Tabulka(Folder, "stara.dbf", {"MSLINK", "MAPID", "LVL"}, {7, 20});
    v.NovaTabulka = Folder.Dir + "/revize.dbf";
    v.Enum = 2;
    TAddMslStaryLink stary{true, "mslink,x", {{1, "a.dbf"}, {2, "b.dbf"}, {3, "c.dbf"}}};
    // The new table takes the structure of the old one but none of its records, so the nine
    // counted below all come from the run.
    ASSERT_TRUE(KopirujDbfPrazdnou(v.NovaTabulka, v.StaraTabulka));
    // The run uses entity 1, the entity of the links 0x1971/1/7 already in the drawing.
    v.Enum = 1;
    AddMsl(d, out, v, stary);
    // The first line string and the last text carry link 7, which has a record in the old table,
    // so they keep it. The seven others go on after the old maximum of 20, from 21 to 27.
    EXPECT_EQ(DbfLinky(out),
              (std::vector<std::vector<int32_t>>{{7}, {21}, {22}, {23}, {24}, {25}, {26}, {27}, {7}}));
    platform::TDbfTable t(v.NovaTabulka);
    EXPECT_EQ(t.RecordCount(), 9u) << "one copied (the second 7 too), seven new";
    v.Enum = 2;
    // The new table takes over number 2 from b.dbf and goes to the end of the list, the other
    // tables keep their order, and the hidden fields are written in upper case.
    EXPECT_EQ(AddMslDgxText(out, v, stary),
              "[START]\r\nDATABASE=\r\nDb_TYP=MULTITABLE\r\nDGN_Entity=1\r\nHide=MSLINK,X\r\n[TABLES]\r\n"
              "Count=3\r\nTable_0=1,a\r\nTable_1=3,c\r\nTable_2=2,revize\r\n");

    // The descriptor as the drawing's source reads it back.
    platform::WriteFileAtomic(platform::SideFileName(out, ".DGX"), AddMslDgxText(out, v, stary));
    TDgxOwner owner(out);
    TDgxObject dgx(&owner);
    ASSERT_TRUE(dgx.LoadFromFile());
    EXPECT_EQ(dgx.Dbt(), "MULTITABLE");
    EXPECT_EQ(dgx.HidPol(), "MSLINK,X");
    // Names are stored without an extension, and the reader adds .DBF to them.
    EXPECT_EQ(dgx.TableList(), (std::vector<TDgxTable>{{"1", "a.DBF"}, {"3", "c.DBF"}, {"2", "revize.DBF"}}));

    std::string msg;
    // In a revision the new table may not have the old one's name, whatever the case of its
    // letters. Without a revision the old name is empty: the second call fails for entity 0, and
    // the third passes with entity 1.
    EXPECT_FALSE(AddMslLzeOK("o.dgn", 1, "A.dbf", true, "a.DBF", msg));
    EXPECT_EQ(msg, "Nová tabulka se nesmí jmenovat A.dbf");
    EXPECT_FALSE(AddMslLzeOK("o.dgn", 0, "A.dbf", false, "", msg));
    EXPECT_TRUE(AddMslLzeOK("o.dgn", 1, "A.dbf", false, "", msg));
}

} // namespace
} // namespace tarvo
