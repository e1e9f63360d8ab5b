/*
 * Checks the comparison of parcel records from a drawing (Typ G) with those from a database (Typ
 * N). The tests follow the data's path: the key and the sorts order the records, NyspaMerge pairs
 * both sides by that key and writes placeholders and sum lines, and NyspaTable and NyspaDikat turn
 * the merged sequence into a result table and text protocols. Reading the database side from a
 * dBASE table and comparing land-use symbols are tested separately at the end. Records are built
 * in memory by small helpers, and tests that need files write them into their own test folder.
 */
#include "areas/UNyspComp.h"

#include "foundation/tests/TestFolders.h"
#include "platform/DataSet.h"
#include "platform/Dbf.h"
#include "platform/DataSetText.h"
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <climits>

namespace tarvo {
namespace {

// Each step changes b so that one more field decides: first just the part differs (0 against 2)
// and the keys are equal, then ParPod, sk12 and zdp take over in turn.
TEST(UNyspComp, TheKeyLeavesThePartOut) {
    TNyspaRec_ a, b;
    a.Katuze_Kod = b.Katuze_Kod = 693936;
    a.ParCis = b.ParCis = 1420;
    a.ParPod = 1, b.ParPod = 1;
    a.ParDil = 0, b.ParDil = 2;
    EXPECT_EQ(CompNyspaKey(a, b), 0) << "the parts of a parcel are one group";
    b.ParPod = 2;
    EXPECT_LT(CompNyspaKey(a, b), 0);
    // ParPod is set back to equal, so sk12 alone decides here: 2 against 1 puts a after b.
    b.ParPod = 1, b.sk12 = 1, a.sk12 = 2;
    EXPECT_GT(CompNyspaKey(a, b), 0) << "the numbering kind before the number";
    // b now has the lower sk12 and the lower ParCis, both of which would put it first. Its zdp of
    // 4 still places it after a, which proves that zdp outranks them.
    b.ParCis = 1, b.zdp = 4;
    EXPECT_LT(CompNyspaKey(a, b), 0) << "the source kind before the numbering kind";
    // The kinds 10 and 11 fall together into 6 and 12 becomes 3, while 2 passes through unchanged.
    EXPECT_EQ(NyspaDbSk(10), 6);
    EXPECT_EQ(NyspaDbSk(11), 6);
    EXPECT_EQ(NyspaDbSk(12), 3);
    EXPECT_EQ(NyspaDbSk(2), 2);
}

// The sorts order as the key compares, over every field of the key and each field's whole range (negative
// values of the signed ones too), records equal in the key in their reading order.
TEST(UNyspComp, TheSortsOrderAsTheKeyCompares) {
    // The extremes catch a comparison done by subtraction: 1 - INT32_MIN does not fit in int32_t,
    // so its sign could not be relied on.
    const int32_t ints[] = {INT32_MIN, -1, 0, 1, INT32_MAX};
    std::vector<TNyspaRec_> records;
    for (uint32_t i = 0; i < 2000; ++i) {
        // The multiplication is unsigned, so it wraps by definition. The fields below take their
        // values from different shifts of h, giving at most 5·2·2·5·2·5 = 1000 distinct keys;
        // among 2000 records, at least 1000 therefore repeat an earlier key and the tie check has
        // work to do.
        const uint32_t h = i * 2654435761u; // spreads the fields' values over the records
        TNyspaRec_ r;
        r.Katuze_Kod = ints[h % 5];
        r.zdp = uint8_t(h >> 3 & 1 ? 255 : 0);
        r.sk12 = uint8_t(h >> 4 & 1 ? 255 : 1);
        r.ParCis = ints[(h >> 5) % 5];
        r.ParPod = uint16_t(h >> 8 & 1 ? 65535 : 0);
        r.Katuze_Kod_PUV = ints[(h >> 9) % 5];
        // ElInd keeps the reading position, the sole trace of the original order once the records
        // are sorted.
        r.ElInd = int32_t(i);
        records.push_back(r);
    }
    SortNyspaKey(records);
    // Comparing neighbours is enough for the whole order, and a tie between them must show rising
    // reading positions, that is, a stable sort.
    for (size_t i = 1; i < records.size(); ++i) {
        const int32_t c = CompNyspaKey(records[i - 1], records[i]);
        ASSERT_LE(c, 0) << i;
        if (c == 0) {
            ASSERT_LT(int32_t(records[i - 1].ElInd), int32_t(records[i].ElInd)) << i;
        }
    }
}

// The sorts keep records that are equal in what they sort by in their order: the drawing side's by the key
// only, the database side's by the key and the part, in the rows' order when given, else as read.
TEST(UNyspComp, EqualRecordsKeepTheirOrderInTheSorts) {
    // Only the fields that differ between the cases; the remaining key fields are the same for all
    // records of a case.
    struct TRec {
        int32_t ParCis;
        uint8_t ParDil;
        int64_t Row;
    };
    struct TCase {
        const char* Name;
        // ByPart selects SortNyspa instead of SortNyspaKey. ByRow matters only together with
        // ByPart, since SortNyspaKey takes no rows.
        bool ByPart, ByRow;
        std::vector<TRec> Records;
        std::vector<int32_t> Order; // the records' indexes after the sort
    };
    // In the case by rows, the three records of part 0 come out by rows 3, 5, 9, as indexes 1, 3,
    // 0. Index 2 has the lowest row, 1, but stays last because its part is 1: the part outranks
    // the row.
    const TCase cases[] = {
        {"key only", false, false, {{2, 0, 0}, {1, 2, 0}, {2, 1, 0}, {1, 0, 0}}, {1, 3, 0, 2}},
        {"key and part, as read",
         true,
         false,
         {{1, 2, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}},
         {4, 1, 2, 3, 0}},
        {"key and part, by rows", true, true, {{1, 0, 9}, {1, 0, 3}, {1, 1, 1}, {1, 0, 5}}, {1, 3, 0, 2}},
        {"sorted already", true, true, {{1, 0, 1}, {1, 0, 2}, {2, 0, 3}}, {0, 1, 2}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TNyspaRec_> records;
        // Runs parallel to records: rows[i] belongs to the record at index i before the sort, so
        // both must be filled in the same loop.
        std::vector<int64_t> rows;
        for (size_t i = 0; i < c.Records.size(); ++i) {
            TNyspaRec_ r;
            r.Katuze_Kod = 693936;
            r.ParCis = c.Records[i].ParCis;
            r.ParDil = c.Records[i].ParDil;
            r.ElInd = int32_t(i);
            records.push_back(r);
            rows.push_back(c.Records[i].Row);
        }
        // A null rows pointer asks SortNyspa to leave ties in reading order.
        if (!c.ByPart)
            SortNyspaKey(records);
        else
            SortNyspa(records, c.ByRow ? &rows : nullptr);
        std::vector<int32_t> order;
        for (const TNyspaRec_& r : records)
            order.push_back(int32_t(r.ElInd)); // a copy: the record is packed
        EXPECT_EQ(order, c.Order);
    }
}

// VymN is the database area, VymG the drawing area and mez the permitted deviation. Prekr turns
// true as soon as the limit is reached, not only beyond it: a deviation of 2 against a limit of 2
// counts. The sign plays no part in that, as -46 stays within 102.
TEST(UNyspComp, DeviationsAgainstTheirLimits) {
    struct Case {
        int32_t kk, VymN;
        double VymG;
        int32_t mez, odchM;
        bool prekr;
    };
    const Case cases[] = {
        {6, 400, 400.4, 9, 0, false}, // 0.3 × 20 + 3
        {3, 100, 97.6, 2, 2, true},   // a class outside 4-8: 2 m², reached exactly
        {9, 100, 98.6, 2, 1, false},  // below the limit
        {8, 1700, 1746.0, 102, -46, false}, {4, 0, 0.4, 4, 0, false},
    };
    for (const Case& c : cases) {
        const TNyspaOdchylka o = NyspaOdchylka(c.kk, c.VymN, c.VymG);
        EXPECT_EQ(o.MezOdch, c.mez) << c.VymN;
        EXPECT_EQ(o.OdchM, c.odchM) << c.VymN;
        EXPECT_EQ(o.Prekr, c.prekr) << c.VymN;
        // VymOdch keeps the unrounded difference, unlike the whole number in OdchM: 100 - 97.6
        // gives 2.4 here and 2 there.
        EXPECT_DOUBLE_EQ(o.VymOdch, c.VymN - c.VymG);
    }
    // The percentage is the size of the difference over the database area, without its sign: |0 -
    // 3| / 1 gives 300 %, and |200 - 190| / 200 gives 5 %. Counting 0 as 1 avoids a division by
    // zero.
    EXPECT_DOUBLE_EQ(NyspaOdchylka(6, 0, 3).OdchProc, 300) << "a database area of 0 counts as 1";
    EXPECT_DOUBLE_EQ(NyspaOdchylka(6, 200, 190).OdchProc, 5);
}

TEST(UNyspComp, TheColouringSettingAndItsRange) {
    const TNyspaErrFill defaults;
    TNyspaErrFill f{5, 100, 0x0000FF, 0x00FF00};
    // Four values of eight hexadecimal digits each make the 32 characters. The digits of a value
    // run from the lowest up, so 5 is written as 50000000.
    const std::string text = ErrFilToText(f);
    EXPECT_EQ(text.size(), 32u);
    EXPECT_EQ(text.substr(0, 8), "50000000") << "low nibble first";
    EXPECT_EQ(ErrFilFromText(text), f);
    // A text of the wrong length or with characters that are not hexadecimal yields the defaults
    // as a whole; no value is taken from its readable beginning.
    EXPECT_EQ(ErrFilFromText(text.substr(0, 31)), defaults) << "31 characters";
    EXPECT_EQ(ErrFilFromText(std::string(32, 'x')), defaults);
    EXPECT_EQ(defaults.MinErr, 2);
    // With both bounds 0, -0.6 rounds to a size of 1 and is still coloured, so an upper bound of 0
    // sets no limit. A deviation that rounds to 0 is not coloured even with a lower bound of 0.
    const TNyspaErrFill all{0, 0, 0, 0};
    EXPECT_TRUE(NyspaColoured(all, -0.6));
    EXPECT_FALSE(NyspaColoured(all, 0.4)) << "rounds to 0";
    // The range applies to the rounded size of the deviation and includes its lower bound: 4.2
    // rounds to 4 and falls below 5, -5 has the size 5 and is in, and 101 exceeds 100.
    EXPECT_FALSE(NyspaColoured(f, 4.2));
    EXPECT_TRUE(NyspaColoured(f, -5));
    EXPECT_FALSE(NyspaColoured(f, 101));
}

// A ParPod of 0 drops the slash, so 125 stands alone. In the area line the number is padded to 14
// characters, which keeps the columns aligned for short and long numbers alike.
TEST(UNyspComp, TheTextsOfLabelsAndDikatLines) {
    EXPECT_EQ(NyspaLabelN(3, 1250), "N: není v G:3     1250 m2");
    EXPECT_EQ(NyspaLabelG(1, 12, 12.34), "G: není v N:1     12 m2 (12.34)");
    EXPECT_EQ(DikatCislo(2, 1420, 1), "2  1420/1");
    EXPECT_EQ(DikatCislo(1, 125, 0), "1  125");
    // Areas, limit and difference are printed rounded: 1746.2 as 1746, 101.6 as 102 and 1700 -
    // 1746.2 as -46.
    EXPECT_EQ(DikatVymLine("2  1700", 1700, 1746.2, 101.6),
              "2  1700       1700     1746      102        -46        V POŘÁDKU");
    EXPECT_EQ(DikatVymLine("2  5", 100, 97.6, 2),
              "2  5          100      98        2          2          CHYBA");
}

// Builds a record for either side. dil 0 means a whole record and other values a part of one.
// VymeraI is cut, not rounded (498.6 gives 498), so the fraction of a drawing area survives in
// VymeraD alone.
TNyspaRec_ Rec(char16_t typ, int32_t cislo, double area, uint8_t dil = 0) {
    TNyspaRec_ r;
    r.Typ = typ;
    r.Katuze_Kod = 693936;
    r.sk12 = 2;
    r.ParSkup0 = 2;
    r.ParCis = cislo;
    r.ParDil = dil;
    r.VymeraD = area;
    r.VymeraI = int32_t(area);
    return r;
}

// The merged sequence as "kind number area dp" lines.
std::vector<std::string> Lines(const std::vector<TNyspaRec_>& m) {
    std::vector<std::string> out;
    for (const TNyspaRec_& r : m)
        out.push_back(platform::Format("%s %d %d %0.1f %0.1f",
                                       {std::string(1, char(r.Typ)), r.ParSkup0, r.ParCis, r.VymeraD, r.dp}));
    return out;
}

TEST(UNyspComp, TheMergePairsGroupsAndPlacesTheMissingSide) {
    // A drawing line carries the exact difference, a database line the difference from the rounded
    // drawing area: for 500 against 498.6 these are 1.4 and 1.0. When a side has several lines,
    // they show 0.0 and their sum line carries the deviation. Parts do not add to SumN again: 500
    // with parts 300 and 200 counts as 500. SumG0 adds the drawing areas after rounding each
    // group.
    const struct {
        const char* What;
        std::vector<TNyspaRec_> G, N;
        std::vector<std::string> Lines;
        int32_t SumN;
        double SumG;
        int32_t SumG0;
    } cases[] = {
        {"a database parcel in parts: compared by its whole record, the parts listed, then the sum line",
         {Rec(u'G', 10, 498.6)},
         {Rec(u'N', 10, 500), Rec(u'N', 10, 300, 1), Rec(u'N', 10, 200, 2)},
         {"G 2 10 498.6 1.4", "N 2 10 300.0 0.0", "N 2 10 200.0 0.0", "= 2 10 500.0 1.0"},
         500, 498.6, 499},
        {"a drawing parcel on two areas with no database parcel: its sum line carries the deviation",
         {Rec(u'G', 5, 40.4), Rec(u'G', 5, 20.2)},
         {},
         {"G 2 5 40.4 0.0", "G 2 5 20.2 0.0", "= 2 5 60.6 -60.6", "N 0 0 0.0 -61.0"},
         0, 60.6, 61},
        {"a database parcel in parts with no drawing parcel: the placeholder, the parts, the sum line",
         {},
         {Rec(u'N', 8, 500), Rec(u'N', 8, 300, 1), Rec(u'N', 8, 200, 2)},
         {"G 0 0 0.0 500.0", "N 2 8 300.0 0.0", "N 2 8 200.0 0.0", "= 2 8 500.0 500.0"},
         500, 0, 0},
        {"a database parcel of two whole records (two title deeds) with no drawing parcel: compared by their sum",
         {},
         {Rec(u'N', 7, 100), Rec(u'N', 7, 50)},
         {"G 0 0 0.0 150.0", "N 2 7 100.0 0.0", "N 2 7 50.0 0.0", "= 2 7 150.0 150.0"},
         150, 0, 0},
        {"one number on two areas: one group with the summed area; parcels on one side with placeholders",
         {Rec(u'G', 5, 40.4), Rec(u'G', 7, 100.2), Rec(u'G', 7, 50.3)},
         {Rec(u'N', 6, 80), Rec(u'N', 7, 151)},
         {"G 2 5 40.4 -40.4", "N 0 0 0.0 -40.0", "G 0 0 0.0 80.0", "N 2 6 80.0 80.0", "G 2 7 100.2 0.0",
          "G 2 7 50.3 0.0", "= 2 7 150.5 0.5", "N 2 7 151.0 0.0"},
         231, 190.9, 191}, // 40 + 151: RoundInt takes halves away from zero
    };
    for (const auto& c : cases) {
        // Fresh for each case, so that no totals carry over. NyspaMerge fills it through the
        // reference, hence the sums are read after the call.
        TNyspaSums sums;
        EXPECT_EQ(Lines(NyspaMerge(c.G, c.N, sums)), c.Lines) << c.What;
        EXPECT_EQ(sums.SumN, c.SumN) << c.What;
        EXPECT_DOUBLE_EQ(sums.SumG, c.SumG) << c.What;
        EXPECT_EQ(sums.SumG0, c.SumG0) << c.What;
    }

    TNyspaSums sums;
    const auto m = NyspaMerge(cases[4].G, cases[4].N, sums);
    const int32_t ku = m[1].Katuze_Kod; // a copy: the record is packed
    EXPECT_EQ(ku, 693936) << "the placeholder keeps the territory";

    // The result table: one row per parcel, the deviations only where both sides have it.
    platform::TDataSet t;
    // The eight merged lines shrink to three rows: placeholders and sum lines get no row of their
    // own, and the two areas of parcel 7 become one.
    NyspaTable(m, t);
    ASSERT_EQ(t.RecordCount(), 3);
    const auto at = [&](int32_t r, const char* f) {
        return platform::FieldText(t.Value(r, t.FieldByName(f)));
    };
    // Typ tells where the parcel was found: 1 in the drawing only, 2 in the database only, 3 on
    // both sides.
    EXPECT_EQ(at(0, "Typ") + at(1, "Typ") + at(2, "Typ"), "123");
    EXPECT_EQ(at(0, "ParCis"), "5");
    EXPECT_EQ(at(0, "OdchM"), "") << "drawing only: no deviation";
    EXPECT_EQ(at(1, "ParCis"), "6");
    // A database parcel without a drawing area has no area index, which is written as -1.
    EXPECT_EQ(at(1, "AREALIND"), "-1");
    EXPECT_EQ(at(1, "VymN"), "80");
    EXPECT_EQ(at(2, "VymG"), "150.5");
    // For 151 against 150.5, the table shows 0 here while the protocol in the next test shows 1
    // for the same areas, so neither value can stand in for the other.
    EXPECT_EQ(at(2, "OdchM"), "0");
    EXPECT_EQ(at(2, "MezOdch"), "2");
    EXPECT_EQ(at(2, "Prekr"), "n");
    EXPECT_EQ(at(2, "VymOdch"), "0.5");
    EXPECT_EQ(t.FieldCount(), 23);
    EXPECT_EQ(t.Field(t.FieldByName("ParCis")).Label(), "Číslo");
    EXPECT_EQ(t.Field(t.FieldByName("OdchProc")).DisplayFormat, "0.0");
}

TEST(UNyspComp, TheDikatProtocols) {
    TNyspaSums sums;
    // Each parcel stands for one outcome: 5 is in the drawing only, 6 in the database only, 7 fits
    // but lies on two areas, and 9 reaches its limit with 100 - 97.6.
    const auto m =
        NyspaMerge({Rec(u'G', 5, 40.4), Rec(u'G', 7, 100.2), Rec(u'G', 7, 50.3), Rec(u'G', 9, 97.6)},
                   {Rec(u'N', 6, 80), Rec(u'N', 7, 151), Rec(u'N', 9, 100)}, sums);
    const TNyspaDikat d = NyspaDikat(m, "plan.QYD2");
    // The area protocol lists just the parcels found on both sides, so 5 and 6 do not appear in
    // it.
    EXPECT_EQ(
        d.Vym,
        (std::vector<std::string>{
            "Protokol o porovnání výměr SPI=>SGS", "Jméno srovnávacího grafického souboru: plan.QYD2", "",
            "P.ČÍSLO       SPI      SGS     DOP.ODCH.   ZBÝVÁ     ODCHYLKA",
            "2  7          151      151       2          1          V POŘÁDKU", // 151 - 150.5 rounds to 1
            "2  9          100      98        2          2          CHYBA"}));
    // Tma takes the parcels absent from the drawing, Tdb those absent from the database.
    EXPECT_EQ(d.Tma.back(), "2  6");
    EXPECT_EQ(d.Tdb.back(), "2  5");
    // Stops the test before the fixed indexes below could reach past the end of a shorter
    // protocol.
    ASSERT_GE(d.Chyby.size(), 20u);
    // Repeated numbers are listed ahead of the row of asterisks, the counts follow it. One more
    // repeated number would therefore shift the indexes checked below.
    EXPECT_EQ(d.Chyby[0], "2  7 - Toto KN parcelní číslo je použito v SGS několikrát.");
    EXPECT_EQ(d.Chyby[2], std::string(62, '*'));
    EXPECT_EQ(d.Chyby[5], "Počet parcel nevycházejících v odchylce:                 1");
    EXPECT_EQ(d.Chyby[6], "Počet parcel chybějicích ve srov. graf. souboru:         1");
    EXPECT_EQ(d.Chyby[7], "Počet parcel přebytečných ve srov. graf. souboru:        1");
    EXPECT_EQ(d.Chyby[10], "Počet parcel KN duplicitních ve srov. graf. souboru:     1");
    EXPECT_EQ(d.Chyby.back(), "Počet parcel zapsaných do protokolu výměr:               2");
    // The number is filled with zeros to three digits, but a longer one is kept whole and not cut.
    EXPECT_EQ(NyspaDikatName("nyspa", 7, "vym"), "nyspa007.vym");
    EXPECT_EQ(NyspaDikatName("chyby", 1234, "txt"), "chyby1234.txt");
}

TEST(UNyspComp, TheListLinesAndTheTextProtocol) {
    TNyspaRec_ g = Rec(u'G', 1420, 1235.46);
    g.ParPod = 1;
    g.DRUHPOZ = 2;
    g.dp = 141.54;
    // The deviation has an explicit sign. The drawing line prints two decimals, and the database
    // line below fills their place with blanks so that the units stay aligned.
    EXPECT_EQ(NyspaListLine(g), "G: 2 1420/1            1235  2    +141.54");
    TNyspaRec_ n = Rec(u'N', 1700, 1700, 3);
    n.dp = -46;
    n.DRUHPOZ = 14;
    EXPECT_EQ(NyspaListLine(n), "N: 2 1700     3        1700 14     -46   ");
    TNyspaRec_ none = Rec(u'N', 0, 0);
    // A kind of 0 marks a placeholder: its kind and number are left blank, while the area and the
    // land type still print as 0. A deviation of 0 prints as blanks too.
    none.ParSkup0 = 0;
    EXPECT_EQ(NyspaListLine(none), "N:            0  0           ");
    // The line of the placeholder is marked with an asterisk, the other gets two spaces. The
    // separator lines hold one space and are not empty, which a comparison of the output must
    // respect.
    const auto lines = NyspaProtokol({g, none}, "30.12.2026 22:40:00", "plan.QYD2", "Nyspa    : nyspa007.dbf",
                                     "G: …", "N: …", {"Plochy bez parcelního čísla    : 0"});
    EXPECT_EQ(lines, (std::vector<std::string>{"Porovnání parcel  30.12.2026 22:40:00",
                                               "Výkres   : plan.QYD2", "Nyspa    : nyspa007.dbf",
                                               "  G: 2 1420/1            1235  2    +141.54",
                                               "* N:            0  0           ", " ", "G: …", "N: …", " ",
                                               "Plochy bez parcelního čísla    : 0"}));
}

// The parcel table's name from the settings: only a plain ".dbf" file of the folder is taken.
TEST(UNyspComp, UnsafeParcelTableNamesAreRefused) {
    test::TTestDir dir;
    dir.Write("nyspa007.dbf", "x");
    dir.Write("jiny.txt", "x");
    ::mkdir((dir.Path + "/sub").c_str(), 0700);
    // This file and jiny.txt exist on disk, so their refusal below comes from the form of the name
    // and not from a missing file.
    dir.Write("sub/v.dbf", "x");
    EXPECT_EQ(NyspaDbfTable(dir.Path, "nyspa007.dbf"), dir.Path + "/nyspa007.dbf");
    // The path comes back with the name as it is on disk, not as it was typed, so it also opens
    // where file names are case-sensitive.
    EXPECT_EQ(NyspaDbfTable(dir.Path, "NYSPA007.DBF"), dir.Path + "/nyspa007.dbf") << "any case";
    for (const char* bad : {"../nyspa007.dbf", "sub/v.dbf", "a;b.dbf", "jiny.txt", "chybi.dbf", "", "..",
                            "x\".dbf", "/etc/passwd"})
        EXPECT_THROW(NyspaDbfTable(dir.Path, bad), ENyspaError) << bad;
    // With both flags set, KATUZE leads the order and PARDIL closes it; without them, neither
    // column is named, so a table lacking them can still be queried. A quotation mark inside the
    // table name is doubled to stay part of the quoted name.
    EXPECT_EQ(NyspaDbfSql("nyspa007", true, true),
              "SELECT * FROM \"nyspa007\" ORDER BY KATUZE,PARSKUP,PARCIS,PARPOD,PARDIL");
    EXPECT_EQ(NyspaDbfSql("a\"b", false, false), "SELECT * FROM \"a\"\"b\" ORDER BY PARSKUP,PARCIS,PARPOD");
}

// The parcel table of a dBASE folder without KATUZE: the drawing's territory, the kinds from PARSKUP, the
// parts of a parcel after its whole record, missing columns 0, MAPA cut to five characters.
TEST(UNyspComp, TheDbaseParcelTableGivesTheDatabaseRecords) {
    test::TTestDir dir;
    platform::TDbfWriter w({{"PARSKUP", 'N', 2, 0},
                            {"PARCIS", 'N', 5, 0},
                            {"PARPOD", 'N', 3, 0},
                            {"PARDIL", 'N', 1, 0},
                            {"VYMERA", 'N', 9, 0},
                            {"LVCIS", 'N', 5, 0},
                            {"MAPA", 'C', 8, 0}},
                           0xC8);
    // The rows are deliberately out of order: the part of 12/345 comes first and its whole record
    // last. The reading must return parcel 7, then the whole record of 1500, then the part of 500.
    const std::vector<std::vector<std::string>> rows = {{"2", "12", "345", "1", "500", "10", "5-7"},
                                                        {"1", "7", "0", "0", "230", "11", "5-8/123"},
                                                        {"2", "12", "345", "0", "1500", "10", "5-7"}};
    for (const auto& row : rows) {
        w.Append();
        // The position in a row is the field's index, so the values must follow the order of the
        // columns declared above.
        for (size_t i = 0; i < row.size(); ++i)
            w.SetString(int32_t(i), row[i]);
    }
    w.SaveToFile(dir.Path + "/nyspa007.dbf");
    const std::vector<TNyspaRec_> n = NyspaDbfZaznamy(dir.Path, "NYSPA007.DBF", 693936);
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(int32_t(n[0].ParCis), 7); // building parcels (numbering kind 1) first
    EXPECT_EQ(int32_t(n[0].sk12), 1);
    EXPECT_EQ(int32_t(n[0].Katuze_Kod), 693936);
    // Mapa stores its length in the first byte and the characters after it, so the text is built
    // from both and not read up to a terminator. 5-8/123 is cut to 5-8/1.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(n[0].Mapa + 1), n[0].Mapa[0]), "5-8/1");
    EXPECT_EQ(int32_t(n[1].ParDil), 0);
    EXPECT_EQ(int32_t(n[2].ParDil), 1);
    EXPECT_EQ(int32_t(n[1].VymeraI), 1500);
    EXPECT_EQ(int32_t(n[1].LVCIS), 10);
    EXPECT_EQ(int32_t(n[1].KVALITA), 0) << "a column the table lacks";
    EXPECT_THROW(NyspaDbfZaznamy(dir.Path, "../nyspa007.dbf", 693936), ENyspaError);
}

// The land-use symbol rules: the roles, the differences and the test's rows of both sides.
TEST(UNyspComp, LandUseSymbolsAgainstTheDatabase) {
    EXPECT_EQ(NyspaKodZnaku(301), "3.01");
    // Role 5 accepts 319 and 402 but not 306, and role 306 accepts its own code but not 308. Role
    // -1 refuses 301, which role 0 accepts.
    const struct {
        int32_t role, kod;
        bool placed;
    } roles[] = {{-1, 301, false}, {-1, 306, true}, {0, 301, true}, {5, 319, true}, {5, 402, true},
                 {5, 306, false}, {306, 306, true}, {306, 308, false}};
    for (const auto& c : roles)
        EXPECT_EQ(NyspaRoleZnaku(c.role, c.kod), c.placed) << c.role << " " << c.kod;
    // The arguments are the prescribed symbol, the drawn feature with its code, and the role.
    // Different codes need not count as a difference: 404 is accepted for 402.
    EXPECT_FALSE(NyspaZnakJiny({5, 402}, 4, 404, -1)) << "402 prescribed, 404 drawn";
    EXPECT_FALSE(NyspaZnakJiny({2, 301}, 0, 0, 0)) << "role 0: a prescribed 301 never counts";
    // The same missing 301 that role 0 passes over does count under role -1.
    EXPECT_TRUE(NyspaZnakJiny({2, 301}, 0, 0, -1));
    EXPECT_FALSE(NyspaZnakJiny({3, 306}, 3, 306, 0));

    const auto rec = [](char16_t typ, int32_t pc, uint8_t skup, double vym, uint8_t druh, uint16_t vyuz,
                        uint8_t dil = 0) {
        TNyspaRec_ r;
        r.ParDil = dil;
        r.Typ = typ;
        r.Katuze_Kod = 693936;
        r.ParSkup0 = skup;
        r.sk12 = skup == 1 ? 1 : 2;
        r.ParCis = pc;
        r.VymeraD = vym;
        r.VymeraI = int32_t(vym);
        r.DRUHPOZ = druh;
        r.NEMVYUZ = vyuz;
        return r;
    };
    // Drawing: NEMVYUZ the symbol's feature (3: 306, 4: 404); database: land type (7: 306, 13: 402, 2: 301).
    const std::vector<TNyspaRec_> g = {rec(u'G', 9, 2, 30.4, 0, 0),  rec(u'G', 10, 2, 100, 0, 4),
                                       rec(u'G', 11, 2, 50, 0, 0),   rec(u'G', 12, 2, 80, 0, 0),
                                       rec(u'G', 13, 2, 30, 0, 0),   rec(u'G', 16, 2, 40.2, 0, 3),
                                       rec(u'G', 16, 2, 1, 0, 0)};
    // Not const, because the last check changes an area in it.
    std::vector<TNyspaRec_> n = {rec(u'N', 9, 2, 30, 7, 0, 1),    rec(u'N', 9, 2, 20, 7, 0, 2),
                                 rec(u'N', 10, 2, 100, 13, 0),   rec(u'N', 11, 2, 50, 2, 0),
                                 rec(u'N', 12, 2, 81, 7, 0),   rec(u'N', 14, 2, 20, 99, 0),
                                 rec(u'N', 15, 3, 20, 2, 0),   rec(u'N', 16, 2, 41, 7, 0)};
    // The third member marks a land type with no known symbol; 99 takes that branch and is shown
    // as CHYBA in the table.
    const TNyspaOcekavany ocekavany = [](const TNyspaRec_& r) -> TNyspaZnak {
        switch (r.DRUHPOZ) {
        case 13:
            return {5, 402};
        case 2:
            return {2, 301};
        case 7:
            return {3, 306};
        default:
            return {0, 0, true};
        }
    };
    // Translates a drawing feature into its symbol code, with -1 for a feature that has none, such
    // as 0.
    const TNyspaKodG kod = [](int32_t idf) { return idf == 4 ? 404 : idf == 3 ? 306 : idf == 2 ? 301 : -1; };
    // Captures g and n by reference and pairs them anew on each call, so the change to n made
    // further down takes effect.
    const auto rows = [&](int32_t role) {
        platform::TDataSet t;
        NyspaZnkTabulka(NyspaZnkPary(g, n), ocekavany, kod, role, t);
        std::vector<std::string> out;
        for (int32_t r = 0; r < t.RecordCount(); ++r) {
            // The symbol cell need not hold a text, as for a parcel in the drawing only. std::get
            // would throw on another alternative, hence the check first.
            const auto& znd = t.Value(r, t.FieldByName("ZnD"));
            out.push_back(std::to_string(std::get<int32_t>(t.Value(r, t.FieldByName("Typ")))) + " " +
                          std::to_string(std::get<int32_t>(t.Value(r, t.FieldByName("ParCis")))) + " " +
                          (std::holds_alternative<std::string>(znd) ? std::get<std::string>(znd) : ""));
        }
        return out;
    };
    // 13 drawing only, 14 database only (unresolved), 12 symbol and area, 16 area only (40.2 + 1 m² against
    // 41: no, its rounded drawing area 41 equals); 15 a former-state parcel left out; 9 listed only as parts
    // (30 + 20 m²): symbol only, its area the first part's 30.
    EXPECT_EQ(rows(0), (std::vector<std::string>{"1 13 ", "2 14 CHYBA", "3 9 3.06", "4 12 3.06"}));
    // Parcel 11 is the sole addition: its prescribed 301 is not drawn, which role -1 reports and
    // role 0 does not.
    EXPECT_EQ(rows(-1),
              (std::vector<std::string>{"1 13 ", "2 14 CHYBA", "3 9 3.06", "3 11 3.01", "4 12 3.06"}));
    EXPECT_EQ(NyspaZnkPary(g, n).front().VymN, 30);
    // Changing VymeraI alone is enough, so the database area is compared as a whole number: 43
    // against 41.2 rounded to 41. The symbol 306 still agrees, which makes it type 5, area only.
    n.back().VymeraI = 43;
    EXPECT_EQ(rows(0).back(), "5 16 3.06");
}

} // namespace
} // namespace tarvo
