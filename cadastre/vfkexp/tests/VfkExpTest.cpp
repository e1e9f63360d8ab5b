// The VFK change-file export over the work database of Export_vse: cancelled and new rows, their texts,
// the code pages and the file as GDAL's VFK driver and our own reader read it back.
#include "VfkExpTestSupport.h"

#include "cadastre/vfk/VFKOBJ.h"
#include "foundation/DSysUtil_Startup.h"
#include "platform/Db.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/testsupport/TestFiles.h"
#include "transform/Klad2880.h"
#include "transform/ListJTSK.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <utility>

namespace tarvo::test {

namespace {

// The fixture supplies Exporter, Source, Line and NewPoint. Exporter starts with empty blocks on
// each call: the last case of ArrowSizesOfParcelLabels counts its rows from zero after several
// exporters in the same test.
class VfkExport : public TVfkExpFixture {};

// The values of a row text "&DNAME;v1;v2…".
std::vector<std::string> Values(std::string_view row) {
    // A row without a semicolon is split whole, because npos + 1 wraps to 0.
    return VfkSplitValues(row.substr(row.find(';') + 1));
}

std::string Value(TVfkExpDataBlok& b, std::string_view row, const char* col) {
    const auto v = Values(row);
    const int32_t c = b.Col(col);
    return c >= 0 && c < int32_t(v.size()) ? v[size_t(c)] : std::string("<none>");
}

} // namespace

TEST_F(VfkExport, CancelledAndNewBoundaryLineAsGdalAndOurReaderReadIt) {
    platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
    // Takes the lowest HP_ID that has live SBP rows, so the choice is repeatable. Their count is
    // what the export of the cancelled line must reach.
    platform::TDbStatement s = db.Prepare(
        "SELECT HP_ID, COUNT(*) FROM SBP WHERE HP_ID IS NOT NULL AND STAV_DAT = 0 GROUP BY HP_ID ORDER BY HP_ID LIMIT 1");
    ASSERT_TRUE(s.Step());
    const int64_t hp = s.ColumnInt64(0);
    const int64_t points = s.ColumnInt64(1);

    TFExportVfkObj& x = Exporter(ss_qyd2);
    x.Hlavicka1("", true);
    TVfkExpElem old = Line(219, {{0, 0}, {1, 1}});
    // The identity attribute ties the element to its stored row. The two vertices are only filler,
    // as the SBP rows are counted against the database and not against them.
    old.Atr = {{vfkAtrHP, hp}};
    for (int pass = 0; pass < 2; ++pass) { // a second element cancelling the row adds nothing
        // State 1 gives rows with PRIZNAK_KONTEXTU 1 and state 0 rows with 3, as checked below.
        // GetVfkAtr runs before the line handler for every element, with its second argument
        // matching the state.
        x.el_St = 1;
        x.GetVfkAtr(old, 1);
        x.ExportLinie(old);
        EXPECT_EQ(x.B_HP->data.size(), 1u);
        EXPECT_EQ(int64_t(x.B_SBP->data.size()), points);
    }
    x.el_St = 0;
    TVfkExpElem nova = Line(219, {{1163000.25, 781000.5}, {1163010, 781010}});
    // Both vertices need a point number: BodyNovy throws on a vertex without one, as RowTexts
    // shows.
    nova.V[0].Bod = NewPoint(9001, 1163000.25, 781000.5);
    nova.V[1].Bod = NewPoint(9002, 1163010, 781010);
    x.GetVfkAtr(nova, 0);
    x.ExportLinie(nova);
    ASSERT_EQ(x.B_HP->data.size(), 2u);
    EXPECT_EQ(Value(*x.B_HP, x.B_HP->data[0], "PRIZNAK_KONTEXTU"), "1");
    EXPECT_EQ(Value(*x.B_HP, x.B_HP->data[1], "PRIZNAK_KONTEXTU"), "3");
    EXPECT_EQ(Value(*x.B_HP, x.B_HP->data[1], "ID"), "145999");
    EXPECT_EQ(Value(*x.B_HP, x.B_HP->data[1], "TYPPPD_KOD"), "21900");
    // The two new vertices add exactly two rows behind those of the cancelled line, so back() is
    // the last point of the new line.
    ASSERT_EQ(int64_t(x.B_SBP->data.size()), points + 2);
    // A line of two vertices gets 3 here, while the straight lines of three and five vertices in
    // later tests get 4.
    EXPECT_EQ(Value(*x.B_SBP, x.B_SBP->data.back(), "PARAMETRY_SPOJENI"), "3");
    EXPECT_EQ(Value(*x.B_SBP, x.B_SBP->data.back(), "HP_ID"), "145999");
    // Rows stay in their blocks until ZapisDat moves them to the output, so the closing &K line
    // has to come after it and the file can be saved only then.
    x.ZapisDat();
    x.WriteLine("&K");

    const std::string file = Dir.Path + "/zmena.vfk";
    platform::WriteFileAtomic(file, x.Output());
    const std::map<std::string, int32_t> back = ReadBack(file);
    EXPECT_EQ(back.at("HP"), 2);
    EXPECT_EQ(back.at("SBP"), points + 2);
    EXPECT_EQ(back.at("SOBR"), points + 2); // the cancelled line's points and the two new ones
    // Only a lower bound: the two new points are certain, but the test does not ask how many
    // positions the cancelled line's points have stored.
    EXPECT_GE(back.at("SPOL"), 2);
    EXPECT_NE(x.Output().find("&HCODEPAGE;\"UTF-8\"\r\n"), std::string::npos);
    EXPECT_EQ(x.Output().rfind("&HPUVOD;\"LYX2 ", 200), x.Output().find("&HPUVOD;"));

    // A machine without the tool skips only the GDAL half; every check above has already run by
    // then.
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogrinfo";
    const std::string summary = RunTool("ogrinfo -ro -so '" + file + "' 2>&1");
    // The colon before and the space after match a whole layer name in the summary, so a longer
    // name that merely begins with HP does not count.
    for (const char* layer : {"HP", "SBP", "SOBR", "SPOL"})
        EXPECT_NE(summary.find(std::string(": ") + layer + " "), std::string::npos) << layer << "\n" << summary;
    const std::string hpRows = RunTool("ogrinfo -ro -al -q '" + file + "' HP 2>&1");
    EXPECT_NE(hpRows.find("PRIZNAK_KONTEXTU (Integer) = 1"), std::string::npos) << hpRows;
    EXPECT_NE(hpRows.find("PRIZNAK_KONTEXTU (Integer) = 3"), std::string::npos) << hpRows;
    // The driver's own database beside the file holds every row it read.
    platform::TDbConnection gdal(Dir.Path + "/zmena.db", platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement n = gdal.Prepare("SELECT (SELECT COUNT(*) FROM SBP), (SELECT COUNT(*) FROM SOBR)");
    ASSERT_TRUE(n.Step());
    EXPECT_EQ(n.ColumnInt64(0), points + 2);
    EXPECT_EQ(n.ColumnInt64(1), points + 2);
}

// Cancelling every boundary line, parcel, drawing object, map symbol and valuation line of the sample: the
// stored rows looked up one by one, taken from one pass over each table at once, and by the default
// switch between them give the same file.
TEST_F(VfkExport, StoredRowsFromOnePassWriteTheSameFileAsLookups) {
    platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
    struct TKind {
        uint32_t atr;
        const char* table;
        int32_t feature;
    };
    const TKind kinds[] = {{vfkAtrHP, "HP", 219},    {vfkAtrPAR, "PAR", 0},    {vfkAtrDPM, "DPM", 1001},
                           {vfkAtrOB, "OB", 424},    {vfkAtrBPEJ, "HBPEJ", 1040}};
    std::vector<std::pair<const TKind*, int64_t>> elements;
    for (const TKind& k : kinds) {
        // The ids are read once, and every export below walks the same list. The query has no
        // ORDER BY, so reading it anew for each run could change the row order and break the
        // comparison of whole files.
        platform::TDbStatement q = db.Prepare(std::string("SELECT ID FROM ") + k.table + " WHERE STAV_DAT = 0");
        while (q.Step())
            elements.emplace_back(&k, q.ColumnInt64(0));
    }
    // passAfter picks how stored rows are fetched: INT64_MAX keeps to lookups, 0 passes over the
    // table at once, -1 leaves the default switch. held is the limit in bytes of what stays in
    // memory, 262144 unless given.
    const auto exportAll = [&](int64_t passAfter, size_t held = 256 << 10) {
        TFExportVfkObj& x = Exporter(ss_qyd2);
        x.PassAfterRows = passAfter;
        x.SetHeldBytes(held);
        x.el_St = 1;
        int32_t index = 0;
        for (const auto& [k, id] : elements) {
            TVfkExpElem el = Line(k->feature, {{0, 0}, {1, 1}});
            el.Atr = {{k->atr, id}};
            el.Index = ++index;
            x.GetVfkAtr(el, 1);
            if (k->atr == vfkAtrPAR)
                x.ExportCentr(el, {});
            else if (k->atr == vfkAtrDPM)
                x.ExportText(el);
            else if (k->atr == vfkAtrOB)
                x.ExportSymbol(el);
            else
                x.ExportLinie(el);
        }
        x.ZapisDat();
        // The lambda returns the text by value, so a result outlives the exporter that made it and
        // can be compared with later runs.
        return x.TakeOutput();
    };
    const std::string lookups = exportAll(INT64_MAX);
    // Makes sure the reference holds every kind of block; otherwise the comparisons below could
    // succeed on files that are equal but nearly empty.
    for (const char* block : {"&DHP;", "&DSBP;", "&DOP;", "&DDPM;", "&DOB;", "&DSOBR;", "&DSPOL;"})
        EXPECT_NE(lookups.find(block), std::string::npos) << block;
    // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not two whole
    // files.
    EXPECT_TRUE(exportAll(0) == lookups) << "a pass at once";
    EXPECT_TRUE(exportAll(-1) == lookups) << "the default switch";

    // Rows and output moved on to temporary files after every line, read back and written the same.
    const std::string keep = FilesCtx().TempDir;
    // The setting is shared by the process, so it points into the test's own folder only for this
    // part and is put back at the end.
    FilesCtx().TempDir = Dir.Dir("tmp");
    EXPECT_TRUE(exportAll(-1, 1) == lookups) << "rows and output moved on line by line";
    TFExportVfkObj& x = Exporter(ss_qyd);
    x.Hlavicka1("", false);
    // With a limit of one byte any row is over it, so both rows below go through a temporary file.
    x.SetHeldBytes(1);
    TVfkExpElem t = Line(1001, {{1, 1}});
    t.Text = "řů";
    x.B_DPM->NovyText(t);
    x.B_DPM->NovyText(t);
    EXPECT_EQ(x.B_DPM->data.size(), 2u);
    // The row still reads back as UTF-8 although the header chose the other code page: recoding
    // happens when the block is exported, not when the row is stored.
    EXPECT_NE(x.B_DPM->data[0].find("\"řů\""), std::string::npos) << "a row that moved on reads back";
    x.B_DPM->ExportBloku(false);
    const std::string file = Dir.Path + "/spilled.vfk";
    x.SaveOutput(file);
    const std::string written = platform::ReadWholeFile(file);
    // Saving does not use up the output: it can still be read afterwards and equals the file.
    EXPECT_EQ(written, x.Output());
    // The two letters are C5 99 C5 AF in UTF-8 and F8 F9 in ISO 8859-2.
    EXPECT_NE(written.find("\"\xF8\xF9\""), std::string::npos) << "recoded whole, line by line";
    FilesCtx().TempDir = keep;
}

TEST_F(VfkExport, CancelledLabelKeepsTheOtherLabelsOfAParcelWhoseNumberWasCancelledBefore) {
    platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
    // Finds a parcel with several labels of which exactly one is of type PPC. SQLite's comparison
    // yields 0 or 1, so the SUM counts the matching rows.
    platform::TDbStatement s = db.Prepare(
        "SELECT PAR_ID, COUNT(*) FROM OP WHERE STAV_DAT = 0 GROUP BY PAR_ID HAVING COUNT(*) > 1 AND "
        "SUM(OPAR_TYPE = 'PPC') = 1 ORDER BY PAR_ID LIMIT 1");
    ASSERT_TRUE(s.Step());
    const int64_t par = s.ColumnInt64(0);
    const int64_t rows = s.ColumnInt64(1);
    TFExportVfkObj& x = Exporter(ss_qyd);
    x.el_St = 1;
    TVfkExpElem text = Line(1018, {{0, 0}});
    text.Atr = {{vfkAtrPAR, par}};
    x.GetVfkAtr(text, 1);
    x.ExportText(text);
    // The text element alone cancels one label row, not all the labels of its parcel.
    ASSERT_EQ(x.B_OP->data.size(), 1u);
    // The centroid carries the same parcel id as the text. Its export must add the remaining
    // labels without repeating the one already written: for a parcel with three labels the block
    // goes from 1 row to 3.
    TVfkExpElem centr = text;
    centr.Index = 7;
    x.GetVfkAtr(centr, 1);
    x.ExportCentr(centr, {});
    EXPECT_EQ(int64_t(x.B_OP->data.size()), rows);
    for (std::string_view r : x.B_OP->data)
        EXPECT_EQ(Value(*x.B_OP, r, "PRIZNAK_KONTEXTU"), "1");
}

TEST_F(VfkExport, ValuationLineCancelledTwiceWritesItsSbmPointsOnce) {
    platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement s = db.Prepare(
        "SELECT H.ID, COUNT(*) FROM HBPEJ H JOIN SBM S ON S.HBPEJ_ID = H.ID WHERE H.STAV_DAT = 0 AND "
        "S.PRIZNAK_KONTEXTU = 2 GROUP BY H.ID ORDER BY H.ID LIMIT 1");
    ASSERT_TRUE(s.Step());
    TFExportVfkObj& x = Exporter(ss_qyd);
    x.el_St = 1;
    TVfkExpElem el = Line(1040, {{0, 0}});
    el.Atr = {{vfkAtrBPEJ, s.ColumnInt64(0)}};
    for (int pass = 0; pass < 2; ++pass) { // SBM rows carry no ID of their own
        x.GetVfkAtr(el, 1);
        x.ExportLinie(el);
    }
    EXPECT_EQ(x.B_HBPEJ->data.size(), 1u);
    // The statement has not been stepped again, so its second column still holds the point count
    // of the chosen line.
    EXPECT_EQ(int64_t(x.B_SBM->data.size()), s.ColumnInt64(1));
    // The points of a valuation line go to SBM; SBP stays untouched.
    EXPECT_TRUE(x.B_SBP->data.empty());
}

// A vertex of kind 0 starts a part of a line (the pen lifted): a line whose first segment is no segment has no
// points to write, a joined line of part points leaves such a vertex out.
TEST_F(VfkExport, AVertexOfKindZeroIsNoSegmentAndAJoinedLineLeavesItOut) {
    TFExportVfkObj& x = Exporter(ss_qyd);
    x.el_St = 2;
    TVfkExpElem bon = Line(1040, {{0, 0}, {5, 0}, {10, 0}});
    // Kind 0 on V[1] lifts the pen between V[0] and V[1]. The straight segment from V[1] to V[2]
    // does not save the line: nothing at all is written.
    bon.V[1].Kind = 0;
    bon.HasBpej = true;
    bon.Bpej1 = 53701;
    x.ExportLinie(bon);
    EXPECT_TRUE(x.B_SBM->data.empty());
    // The same element with its first segment straight again writes one row per vertex, which
    // shows that the kind alone held it back.
    bon.V[1].Kind = 1;
    x.ExportLinie(bon);
    ASSERT_EQ(x.B_SBM->data.size(), 3u);
    for (const std::string_view row : x.B_SBM->data)
        EXPECT_EQ(Value(*x.B_SBM, row, "PARAMETRY_SPOJENI"), "4");

    TVfkExpElem hp = Line(219, {{0, 0}, {5, 0}, {10, 0}});
    for (int32_t i = 0; i < 3; ++i)
        hp.V[size_t(i)].Bod = NewPoint(900 + i, hp.V[size_t(i)].X, hp.V[size_t(i)].Y);
    hp.V[1].Kind = 0;
    // Unlike the valuation line above, the joined line is still written: of three vertices the
    // middle one drops out, leaving one HP row with two points.
    x.ExportSpojenychLine(hp, true);
    ASSERT_EQ(x.B_HP->data.size(), 1u);
    EXPECT_EQ(x.B_SBP->data.size(), 2u) << "the part's start left out";
}

TEST_F(VfkExport, RowTexts) {
    TFExportVfkObj& x = Exporter(ss_qyd);
    x.el_St = 0;
    TVfkExpElem t = Line(1001, {{10, 20}});
    t.Text = "a\"b";
    t.Just = 144;
    for (int i = 0; i < 3; ++i)
        x.B_DPM->NovyText(t);
    // New ids step by 100000, as the parcel rows 100999 and 200999 show in ParcelAndValuationRows.
    // Three texts thus end at 348999, after 148999 and 248999.
    EXPECT_EQ(x.B_DPM->NovID, 348999);
    EXPECT_EQ(Value(*x.B_DPM, x.B_DPM->data[0], "VZTAZNY_BOD"), "5");
    // A quote inside a text is doubled and the whole value is quoted, so a"b is stored as "a""b".
    EXPECT_NE(x.B_DPM->data[0].find(";\"a\"\"b\";"), std::string::npos) << x.B_DPM->data[0];

    // Radians become gons, 400 to the circle, with four decimals: pi/2 gives 100.0000 and a full
    // turn falls back to 0. An angle of 1e-5 is about 0.0006 gon, which four decimals could show,
    // yet it is written as a plain 0.
    for (const auto& [rad, text] : std::vector<std::pair<double, std::string>>{
             {0, "0"}, {2 * std::numbers::pi, "0"}, {std::numbers::pi / 2, "100.0000"}, {1e-5, "0"}})
        EXPECT_EQ(VfkExpUhel(rad), text) << rad;

    TVfkExpElem bon = Line(1042, {{1, 2}});
    bon.Text = " 12 ";
    x.B_OBPEJ->NovyPopisBonity(bon);
    ASSERT_EQ(x.B_OBPEJ->data.size(), 1u);
    // The text loses its outer blanks and is then padded on the left with blanks to five
    // characters. NovaBonita differs: it pads a numeric code with zeros, 501 to 00501.
    EXPECT_EQ(Value(*x.B_OBPEJ, x.B_OBPEJ->data[0], "TEXT_"), "   12");
    EXPECT_EQ(Value(*x.B_OBPEJ, x.B_OBPEJ->data[0], "BPEJ_KOD"), "   12");

    TVfkExpElem arc = Line(219, {{0, 0}, {1, 1}});
    // A first segment that is not straight yields no rows and no exception, although these
    // vertices have no point numbers either; the kind is therefore tested before the numbers.
    arc.V[1].Kind = 3;
    x.B_SBP->BodyNovy(arc, "HP_ID", 145999);
    EXPECT_TRUE(x.B_SBP->data.empty());
    TVfkExpElem closed = Line(219, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    // i % 4 gives the fifth vertex the number 9101 of the first, so the ring closes on the same
    // point: five SBP rows refer to four SOBR rows.
    for (size_t i = 0; i < closed.V.size(); ++i)
        closed.V[i].Bod = NewPoint(int32_t(i % 4) + 9101, closed.V[i].X, closed.V[i].Y);
    x.B_SBP->BodyNovy(closed, "HP_ID", 145999);
    ASSERT_EQ(x.B_SBP->data.size(), 5u);
    for (std::string_view r : x.B_SBP->data)
        EXPECT_EQ(Value(*x.B_SBP, r, "PARAMETRY_SPOJENI"), "4");
    EXPECT_EQ(Value(*x.B_SBP, x.B_SBP->data[0], "BP_ID"), Value(*x.B_SBP, x.B_SBP->data[4], "BP_ID"));
    EXPECT_EQ(x.B_SOBR->data.size(), 4u) << "a point met twice has one row";

    TVfkExpElem bow = Line(219, {{0, 0}, {1, 1}});
    // The flag alone makes ExportLinie refuse the line, as both vertices are straight. The message
    // names the element by its Index, here 12.
    bow.HasArc = true;
    bow.Index = 12;
    try {
        x.ExportLinie(bow);
        ADD_FAILURE() << "a line with an arc is refused";
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "Polylinie 12 obsahuje kruhový oblouk\n(ISKN nepodporuje korektně)");
    }
    TVfkExpElem lone = Line(219, {{0, 0}, {1, 0}});
    EXPECT_THROW(x.B_SBP->BodyNovy(lone, "HP_ID", 1), platform::Exception) << "a vertex without point number";
    EXPECT_THROW(x.B_HP->BodyNovy(lone, "HP_ID", 1), platform::Exception);
    // Blocks of different tables share one set of row builders, and a builder throws on a block it
    // does not serve: NovaBonita works on B_BDP but not on B_HP.
    EXPECT_THROW(x.B_HP->NovaBonita(1, 1, 1), platform::Exception);
}

// A stored real is copied with every decimal its column declares, however many a structure file gives.
TEST_F(VfkExport, StoredRealsKeepEveryDeclaredDecimal) {
    const std::string name = "SOURADNICE_Y";
    // The destructor rewrites both structure files even when an ASSERT leaves the test early, so
    // the altered descriptors do not reach other tests.
    struct TRestore {
        ~TRestore() {
            WriteStruct("VfkStruct.bin");
            WriteStruct("VfkStruct6.bin");
        }
    } restore;
    for (const char* file : {"VfkStruct.bin", "VfkStruct6.bin"}) {
        std::string bytes = ReadTestFile(StructDir() + file);
        // A length byte, here 12, stands before the name. Searching for both together avoids a
        // match inside a longer column name.
        const std::string key = char(name.size()) + name; // a descriptor's name, 16 bytes into it
        for (size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1)) {
            // Without this check a match near the start of the file would make at - 16 wrap
            // around.
            ASSERT_GE(at, 16u);
            const uint16_t decimals = 60; // 744123.25 then takes 67 characters
            std::memcpy(bytes.data() + at - 16 + offsetof(TVfkPolDsc, Des), &decimals, sizeof decimals);
        }
        // The temporary stream is closed at the end of the statement, so the changed file is
        // complete on disk before the exporter below is made.
        std::ofstream(StructDir() + file, std::ios::binary) << bytes;
    }
    TFExportVfkObj& x = Exporter(ss_qyd);
    platform::TDbConnection db(":memory:", platform::TDbConnection::TOpen::Create);
    // The column alias is what links the value to the block's column of that name.
    platform::TDbStatement q = db.Prepare("SELECT 744123.25 AS " + name);
    // OpisVety steps the statement itself and returns the number of rows copied, so the query is
    // handed over unstepped.
    ASSERT_EQ(x.B_SOBR->OpisVety(q), 1);
    // Two decimals and 58 zeros make the 60 declared ones. 744123.25 is exact in binary, so no
    // stray digits can follow.
    EXPECT_EQ(Value(*x.B_SOBR, x.B_SOBR->data.back(), name.c_str()), "744123.25" + std::string(58, '0'));
}

TEST_F(VfkExport, ParcelAndValuationRows) {
    TFExportVfkObj& x = Exporter(ss_qyd);
    x.MapListKod = 2;
    TVfkExpCentroid c;
    c.Katuze = 693936;
    c.Kmen = 12;
    c.Flags40 = c.Flags10 = true;
    TVfkExpArea area;
    area.Druh = 2;
    area.Vyuz = 255;
    area.Vymera = 1234.4;
    EXPECT_EQ(x.B_PAR->NovyCentroid(c, area, 0, 0), 100999);
    EXPECT_EQ(x.B_PAR->NovyCentroid(c, area, 0, 0), 200999);
    const std::string_view par = x.B_PAR->data[0];
    EXPECT_EQ(Value(*x.B_PAR, par, "DRUH_CISLOVANI_PAR"), "2");
    EXPECT_EQ(Value(*x.B_PAR, par, "MAPLIS_KOD"), "107540");
    EXPECT_EQ(Value(*x.B_PAR, par, "ZPVYPA_KOD"), "");
    EXPECT_EQ(Value(*x.B_PAR, par, "VYMERA_PARCELY"), "1234");
    EXPECT_EQ(Value(*x.B_PAR, par, "PAR_TYPE"), "PKN");

    platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
    // The parcel and code pair has exactly one live row, so ModifyBonita must report 1 for it.
    platform::TDbStatement s = db.Prepare(
        "SELECT PAR_ID, BPEJ_KOD FROM BDP WHERE STAV_DAT = 0 GROUP BY PAR_ID, BPEJ_KOD HAVING COUNT(*) = 1 LIMIT 1");
    ASSERT_TRUE(s.Step());
    const int64_t parId = s.ColumnInt64(0);
    const int32_t code = std::stoi(s.ColumnText(1));
    EXPECT_EQ(x.B_BDP->ModifyBonita(code, 777, parId), 1);
    // A code the parcel does not have returns 0 and adds no row; the block size of 2 below counts
    // only the modified row and the new one.
    EXPECT_EQ(x.B_BDP->ModifyBonita(code + 1, 777, parId), 0);
    x.B_BDP->NovaBonita(501, 10, parId);
    ASSERT_EQ(x.B_BDP->data.size(), 2u);
    EXPECT_EQ(Value(*x.B_BDP, x.B_BDP->data[0], "VYMERA"), "777");
    EXPECT_EQ(Value(*x.B_BDP, x.B_BDP->data[0], "PRIZNAK_KONTEXTU"), "3");
    EXPECT_EQ(Value(*x.B_BDP, x.B_BDP->data[1], "BPEJ_KOD"), "00501");
    EXPECT_THROW(x.B_BDP->NovaOchrParcely(1, parId), platform::Exception);
}

// A parcel's map sheet from the sheet ports as the program binds them, over a copy of the work database
// whose MAPLIS holds a default sheet, a 1:2880 sheet and an S-JTSK one: the point's 1:2880 sheet, else
// its S-JTSK sheet (here by the 1:2000 spelling), else the default one.
TEST_F(VfkExport, TheCentroidsSheetComesFromTheBoundSheetIndexes) {
    TTestDir dir;
    const std::string copy = dir.Path + "/sheets.sqlite";
    std::filesystem::copy_file(ExportVseDb(), copy);
    // The sheets go into the copy, so the sample database stays as it is for other tests. This
    // temporary connection is closed before dm opens the file.
    platform::TDbConnection(copy, platform::TDbConnection::TOpen::ReadWrite)
        .Exec("INSERT INTO MAPLIS (ID, OZNACENI_MAPOVEHO_L) VALUES (500, 'JAMA 1'), "
              "(501, 'GUST2880,V.S.IV-16-01'), (502, 'PRAH,5-3/2')");
    TDmKnAdo dm;
    dm.OpenDb(copy);
    TVfkExpSource s = Source(ss_qyd);
    // The source holds a plain pointer, so dm is declared before the exporter and is destroyed
    // after it.
    s.DM1 = &dm;
    TFExportVfkObj x(s);
    ASSERT_EQ(x.ActivateObj(), 0);
    // The program name and the sheet port are shared by the process. Both are changed only after
    // the ASSERT on ActivateObj, so an early exit there leaves them as they were, and both are put
    // back at the end.
    const std::string program = std::exchange(StartupCtx().ProgramFileName, TARVO_PROGRAM_DIR "/tarvo");
    VfkMapSheetPort() = {List2880Bodu, KodyListuBodu};
    TVfkExpCentroid c;
    c.Katuze = 693936;
    struct TCase {
        TVfkPoint P;
        const char* Id;
    };
    for (const TCase& t :
         {TCase{{1045000, 740000}, "501"}, {{1046600, 737900}, "502"}, {{1160000, 575000}, "500"}}) {
        ++c.Kmen;
        x.B_PAR->NovyCentroid(c, TVfkExpArea{}, t.P.X, t.P.Y);
        EXPECT_EQ(Value(*x.B_PAR, x.B_PAR->data.back(), "MAPLIS_KOD"), t.Id) << t.P.X << " " << t.P.Y;
    }
    VfkMapSheetPort() = {};
    StartupCtx().ProgramFileName = program;
}

TEST_F(VfkExport, ArrowSizesOfParcelLabels) {
    // The arrow's length equals factor, as TextFactor is 1. The symbol reaches its full size 1.00
    // at length 3 and does not grow beyond it.
    for (const auto& [factor, size] : std::vector<std::pair<double, std::string>>{
             {1.8, "0.67"}, {2.4, "0.79"}, {3, "1.00"}, {5, "1.00"}}) {
        TFExportVfkObj& x = Exporter(ss_qyd);
        x.TextFactor = 1;
        TVfkExpCentroid c;
        c.Cislo = "123/4";
        c.ParId = 42;
        c.Centr = {100, 100};
        c.Label = {110, 110};
        c.ArrowStart = {110, 100};
        c.ArrowEnd = {110 + factor, 100};
        c.HasArrow = true;
        x.PopisCentroidu(c);
        ASSERT_GE(x.B_OP->data.size(), 3u) << factor;
        // The arrow symbol is written last, after the other label rows, so back() finds it.
        const std::string_view sym = x.B_OP->data.back();
        EXPECT_EQ(Value(*x.B_OP, sym, "VELIKOST"), size) << factor;
        EXPECT_EQ(Value(*x.B_OP, sym, "OPAR_TYPE"), "SPC");
        EXPECT_EQ(Value(*x.B_OP, sym, "TYPPPD_KOD"), "1033");
        // The arrow runs along X, so its direction is 0 and pi less 0 is 200 gons.
        EXPECT_EQ(Value(*x.B_OP, sym, "UHEL"), "200.0000") << "pi less the arrow's direction";
        // Only the arrow longer than the full-size symbol, here 5, also gets a line, with its two
        // end points in SBM.
        EXPECT_EQ(x.B_SBM->data.size(), factor > 3 ? 2u : 0u) << factor;
    }
    TFExportVfkObj& x = Exporter(ss_qyd);
    TVfkExpCentroid c;
    c.Cislo = "7";
    c.HasArrow = true;
    // At length 1.6 the arrow is dropped, while 1.8 above still gets a symbol. What remains is the
    // number alone, placed at the label point.
    c.ArrowEnd = {1.6, 0};
    c.Label = {5, 5};
    x.PopisCentroidu(c);
    ASSERT_EQ(x.B_OP->data.size(), 1u) << "a short arrow is no arrow";
    EXPECT_EQ(Value(*x.B_OP, x.B_OP->data[0], "SOURADNICE_X"), "5.00");
    EXPECT_EQ(Value(*x.B_OP, x.B_OP->data[0], "VELIKOST"), "0.20");
}

TEST_F(VfkExport, BlockDefinitionsAndCodePages) {
    TFExportVfkObj& x = Exporter(ss_qyd);
    x.B_ZPMZ->ExportBloku(false);
    EXPECT_TRUE(x.Output().empty()) << "an empty block is left out";
    // Removes the block's definition line from this exporter's structure. With true an empty block
    // is still exported, so only the line end is left of it.
    std::erase_if(x.Struct.Definice, [](const std::string& l) { return l.rfind("&BSOBR;", 0) == 0; });
    x.B_SOBR->ExportBloku(true);
    EXPECT_EQ(x.Output(), "\r\n");

    for (const bool utf8 : {true, false}) {
        TFExportVfkObj& y = Exporter(ss_qyd);
        y.Hlavicka1("Jméno", utf8);
        TVfkExpElem t = Line(1001, {{1, 1}});
        t.Text = "řů";
        y.B_DPM->NovyText(t);
        y.B_DPM->ExportBloku(false);
        const std::string& out = y.Output();
        EXPECT_NE(out.find(utf8 ? "\"\xC5\x99\xC5\xAF\"" : "\"\xF8\xF9\""), std::string::npos);
        EXPECT_NE(out.find(utf8 ? "&HCODEPAGE;\"UTF-8\"" : "&HCODEPAGE;\"WE8ISO8859P2\""), std::string::npos);
        // The n after each hex escape ends it. A following letter from a to f would be read as
        // part of the escape.
        EXPECT_NE(out.find(utf8 ? "&HJMENO;\"Jm\xC3\xA9no\"" : "&HJMENO;\"Jm\xE9no\""), std::string::npos);
    }
}

// Each id keeps the number it was first given through the table's growth: 0, the extremes, ids of the
// file's kind and ids alike in their low bits.
TEST(VfkExpIdIndex, KeepsTheFirstNumberOfEachId) {
    std::vector<int64_t> ids = {0, -1, 1, INT64_MIN, INT64_MAX};
    for (int64_t i = 0; i < 3000; ++i)
        ids.push_back(i * 1000003 + 306);
    // Starts at 1 because 0 is already in the list, and the first loop expects every id to be new.
    // These ids share 40 zero low bits.
    for (int64_t i = 1; i < 200; ++i)
        ids.push_back(i << 40);
    TVfkIdIndex index;
    // Zero is an ordinary id: absent from an empty index and present only once it is added.
    EXPECT_FALSE(index.Has(0));
    for (size_t i = 0; i < ids.size(); ++i)
        ASSERT_EQ(index.Add(ids[i], uint32_t(i)), std::make_pair(uint32_t(i), true)) << ids[i];
    for (size_t i = 0; i < ids.size(); ++i) {
        ASSERT_TRUE(index.Has(ids[i])) << ids[i];
        // Adding a known id again returns its first number and false; the 0 passed here must not
        // replace it.
        ASSERT_EQ(index.Add(ids[i], 0), std::make_pair(uint32_t(i), false)) << ids[i];
    }
    // Ids next to stored ones, such as 307 beside 306, and one with the same zero low bits must
    // not be mistaken for them.
    for (int64_t absent : {int64_t(2), int64_t(307), INT64_MIN + 1, int64_t(1) << 62})
        EXPECT_FALSE(index.Has(absent)) << absent;
}

TEST_F(VfkExport, StructureFileByPointKind) {
    // Only the version-6 structure: a 15-digit drawing is ready, another finds the type table only.
    std::filesystem::remove(StructDir() + "/VfkStruct.bin");
    EXPECT_EQ(Fresh(ss_qy15).ActivateObj(), 0);
    // Result 3 means that the structure file for the point kind is missing: VfkStruct6.bin serves
    // ss_qy15 only, and VfkStruct.bin serves the other kinds tried here.
    EXPECT_EQ(Fresh(ss_qyd2).ActivateObj(), 3);
    WriteStruct("VfkStruct.bin");
    std::filesystem::remove(StructDir() + "/VfkStruct6.bin");
    EXPECT_EQ(Fresh(ss_qy15).ActivateObj(), 3);
    EXPECT_EQ(Fresh(ss_xxx).ActivateObj(), 0);
    TVfkExpSource none;
    EXPECT_EQ(TFExportVfkObj(none).ActivateObj(), 9999);
    TVfkExpSource noTypes = Source(ss_xxx);
    // Both the work database and VfkStruct.bin are in place, so the result 2 comes from the
    // missing type list alone.
    noTypes.TypPPD = nullptr;
    EXPECT_EQ(TFExportVfkObj(noTypes).ActivateObj(), 2);
    // Both structure files exist again after this. The checks above are EXPECTs, so a failed one
    // does not skip the restoring.
    WriteStruct("VfkStruct6.bin");
}

} // namespace tarvo::test
