/*
 * Checks how parcel lists are read from text files of many layouts, merged, sorted, saved and
 * compared, and how the area table is loaded and written back. The fixture writes a text to a
 * temporary file, NactiParcis reads it into a THlParCis_N, and Entries turns the list into one
 * string for comparison. The area table stores its file when the object is freed, so those tests
 * close a scope before they look at the file or delete it.
 */
#include "foundation/DMemRec_ParCis.h"

#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

TParCisVFKA Parcela(int32_t ku, uint8_t sk12, int32_t pc, uint16_t pod = 0) {
    TParCisVFKA p;
    p.KU = ku;
    p.SK12 = sk12;
    p.PC = pc;
    p.POD = pod;
    return p;
}

// A file of the test's own in the temporary folder, removed at the end.
class ParCisList : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well. A name used several times in one test is listed several
    // times; removing a file that is already gone does nothing.
    void TearDown() override {
        for (const fs::path& f : files)
            fs::remove(f);
    }
    std::string File(const std::string& name, const std::string& text) {
        const fs::path f = fs::temp_directory_path() / ("parcis-" + std::to_string(getpid()) + "-" + name);
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned. Binary mode keeps the line ends as given.
        std::ofstream(f, std::ios::binary) << text;
        files.push_back(f);
        return f.string();
    }
    std::vector<fs::path> files;
};

// The entries in list order, each as its seven identifier values.
std::string Entries(THlParCis_N& l) {
    std::string s;
    for (int32_t i = 0; i < l.Count(); ++i)
        s += (s.empty() ? "" : " ") + VfkAToFieldsStr(static_cast<THlParCisRec_2*>(l.GetRecPtr(i))->ciV);
    return s;
}

TEST_F(ParCisList, ReadsEveryTextLayout) {
    struct Case {
        const char* name;
        const char* text;
        bool bezDuplicit;
        // The number of entries in the list after reading, or -1 when the layout is not
        // recognised.
        int32_t result;
        // True for the rows in register layout and for those whose header names the territory
        // column.
        bool iskn;
        const char* entries; // KU;ZDP;SK12;PC;POD;DIL;KU_P, sorted by the parcel number
    };
    // How a line becomes an entry: "st. 125/3" gives SK12 1, PC 125, POD 3, and "-7" and ".8/1"
    // are building parcels too. A fourth value of 693936 is taken as the territory, a 2 in the
    // same place as the part. Type code 5 in "5,9,,,600001" gives ZDP 4 with SK12 2. In register
    // layout the sixth value is ZDP, so "693936;2;126;1;2;3" becomes 693936;3;2;126;1;2;0.
    const Case cases[] = {
        {"numbers, bad line skipped", "12\nabc\n\n13", false, 2, false, "0;0;2;12;0;0;0 0;0;2;13;0;0;0"},
        {"building parcels and subdivisions", "st. 125/3\n125\n-7\n.8/1\n", false, 4, false,
         "0;0;1;7;0;0;0 0;0;1;8;1;0;0 0;0;1;125;3;0;0 0;0;2;125;0;0;0"},
        {"type;number;subdivision;territory or part", "2;125;3;693936\n1;7;;2\n", false, 2, false,
         "0;0;1;7;0;2;0 693936;0;2;125;3;0;0"},
        {"five commas: a small fifth column is the part", "2,125,0,693936,1\n5,9,,,600001\n", false, 2, false,
         "600001;4;2;9;0;0;0 693936;0;2;125;0;1;0"},
        {"first value above 60000: register layout", "600001;2;125;3\n600001;1;7\n", false, 2, true,
         "600001;0;1;7;0;0;0 600001;0;2;125;3;0;0"},
        {"five separators: register layout", "693936;2;125;;;0\n693936;2;126;1;2;3\n", false, 2, true,
         "693936;0;2;125;0;0;0 693936;3;2;126;1;2;0"},
        {"register layout with the territory of origin", "693936;2;125;;;6;600001\n", false, 1, true,
         "693936;6;2;125;0;0;600001"},
        {"a header of few known columns is skipped", "PARKOD;PARCIS\n2;125\n", false, 1, false,
         "0;0;2;125;0;0;0"},
        {"named columns",
         "KATUZE;ZDP;SK12;PARCIS;PARPOD;PARDIL;DRUPOZ\n"
         "693936;0;2;125;;;13\n" // a land parcel on land use 13 is a building parcel
         "693936;;;126;;;14\n"   // no kind and no type code: skipped
         "693936;3;2;127;x;;\n"  // not a number: skipped
         "693936;3;2;128;;;13\n",
         false, 2, true, "693936;0;1;125;0;0;0 693936;3;2;128;0;0;0"},
        {"named columns with the parcel-type code",
         "KATUZE_KOD, PARKOD ,PARCIS,PARPOD,DIL_PARCELY,ZDPAZE_KOD,PARSK12\n"
         "693936,1,125,,,,\n",
         false, 1, true, "693936;0;1;125;0;0;0"},
        {"\";\" mixed with \"/\"", "2;125\n125/3\n", false, -1, false, ""},
        {"equal parcels kept", "125\n125\n", false, 2, false, "0;0;2;125;0;0;0 0;0;2;125;0;0;0"},
        {"equal parcels refused", "125\n125\n", true, 1, false, "0;0;2;125;0;0;0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        THlParCis_N l(c.bezDuplicit, false, false);
        // Starting from the opposite value proves that NactiParcis sets the flag both ways, and
        // also when it returns -1.
        bool iskn = !c.iskn;
        EXPECT_EQ(l.NactiParcis(File("list.txt", c.text), iskn, 0), c.result);
        EXPECT_EQ(iskn, c.iskn);
        EXPECT_EQ(Entries(l), c.entries);
    }
}

TEST_F(ParCisList, AddsAndRemovesParcelsAndKeepsTheirLines) {
    THlParCis_N l(false, false, false);
    // Supplies the territory for files that give none; the entries below carry it as their KU.
    l.AKatuze_Kod = 693936;
    bool iskn = false;
    ASSERT_EQ(l.NactiParcis(File("a.txt", "PARCIS\n125/3\n126\n126\n127\n"), iskn, 0), 4);
    const auto* first = static_cast<THlParCisRec_2*>(l.GetRecPtr(0));
    EXPECT_EQ(int32_t(first->Index), 2) << "the line in the file, the header counted";
    EXPECT_EQ(int32_t(first->ciV.Cflag4), cf_Pod);
    EXPECT_EQ(int32_t(first->ciV.KU), 693936);
    static_cast<THlParCisRec_2*>(l.GetRecPtr(2))->ElInd1 = 5; // the second 126 marks an element

    // The last argument selects the action: 0 replaces the list, 1 adds to it, 2 removes from it.
    // Here 126 is already present and is not added again, so 4 entries become 5 with 128 alone,
    // although this list accepts duplicates within one file.
    EXPECT_EQ(l.NactiParcis(File("b.txt", "126\n128\n"), iskn, 1), 5);
    // 127 goes, 129 is not in the list and is ignored, and 126 takes away one of its two entries:
    // 5 - 2 = 3.
    EXPECT_EQ(l.NactiParcis(File("c.txt", "127\n129\n126\n"), iskn, 2), 3);
    EXPECT_EQ(Entries(l), "693936;0;2;125;3;0;0 693936;0;2;126;0;0;0 693936;0;2;128;0;0;0");
    EXPECT_EQ(int32_t(static_cast<THlParCisRec_2*>(l.GetRecPtr(1))->ElInd1), 5)
        << "the first equal parcel is removed";
    EXPECT_EQ(l.NactiParcis(File("e.txt", "126\n"), iskn, 1), 3) << "found whatever its element";
    EXPECT_EQ(l.NactiParcis(File("d.txt", "125/3\n1;2\n"), iskn, 1), -1);
    EXPECT_EQ(l.Count(), 3) << "a layout not recognised leaves the list";
    // The result is 0 while the list still holds 3 entries, so a caller can't take it for the
    // list's count in this case.
    EXPECT_EQ(l.NactiParcis("", iskn, 1), 0);
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.NactiParcis("", iskn, 0), 0);
    EXPECT_EQ(l.Count(), 0);
}

TEST_F(ParCisList, ASavedListReadsBackTheSame) {
    THlParCis_N l(true, false, false);
    bool iskn = false;
    ASSERT_EQ(
        l.NactiParcis(File("in.txt", "693936;2;125;3;1;6;600001\n693936;1;7\n600001;2;9;;;3\n"), iskn, 0), 3);
    // The part 1 in the first line has switched the comparison of parts on.
    EXPECT_TRUE(l.Dily());
    // Creating the file through the fixture has it removed at the end; SaveToCSV then overwrites
    // it.
    const std::string csv = File("out.csv", "");
    l.SetCurRec(1);
    l.SaveToCSV(csv);
    EXPECT_EQ(l.CurRec(), 1);
    // Rows come out in list order with the fields KU;SK12;PC;POD;DIL;ZDP;KU_P, and a zero is
    // written as an empty field. Six separators are kept even for short rows, which lets the file
    // be read back as register layout.
    EXPECT_EQ(test::ReadTestFile(csv), "600001;2;9;;;3;\r\n693936;1;7;;;;\r\n693936;2;125;3;1;6;600001\r\n");
    THlParCis_N again(true, false, false);
    EXPECT_EQ(again.NactiParcis(csv, iskn, 0), 3);
    EXPECT_TRUE(iskn);
    EXPECT_EQ(Entries(again), Entries(l));
}

TEST(ParCisListRecords, ComparatorsStatesAndDefiningPoint) {
    THlParCis_N l(false, false, false);
    THlParCisRec_2 a, b;
    a.ciV = b.ciV = Parcela(693936, 2, 125);
    a.ciV.DIL = 1;
    a.ElInd1 = 7;
    b.Index = 1;
    EXPECT_EQ(l.FCompJenPc(&a, &b), 0) << "parts count only with Dily";
    // The parcels are equal while parts don't count, so the element index 7 of the first record
    // decides.
    EXPECT_EQ(l.FCompPc(&a, &b), 1);
    EXPECT_EQ(l.FCompIndex(&a, &b), -1);
    EXPECT_EQ(l.FElInd1(&b, &a), -1);
    l.SetDily(true);
    EXPECT_EQ(l.FCompJenPc(&a, &b), 1);
    EXPECT_EQ(THlParCis_N(true, false, false).FCompPc(&a, &b), 0)
        << "without duplicates the element is not compared";

    a.FStav = 3;
    l.AppendRecord(&a);
    l.ClearFStat();
    EXPECT_EQ(int32_t(static_cast<THlParCisRec_2*>(l.GetRecPtr(0))->FStav), 0);
    // Clear resets Dily too, not just the entries.
    l.Clear();
    EXPECT_FALSE(l.Dily());

    double x = 0, y = 0;
    EXPECT_FALSE(l.GetDefBod(&a, x, y)) << "no callback";
    // The callback returns the element index as X and its negative as Y, which shows that the
    // record's ElInd1 was passed through.
    l.GetDefXY = [](int32_t el, double& X, double& Y) {
        X = el;
        Y = -el;
        return true;
    };
    EXPECT_TRUE(l.GetDefBod(&a, x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, -7);
    // The callback would accept this index as well, so the refusal comes from GetDefBod itself.
    a.ElInd1 = 2;
    EXPECT_FALSE(l.GetDefBod(&a, x, y));
    EXPECT_FALSE(l.GetDefBod(nullptr, x, y));
}

TEST(PlochyVfkGp, WrittenBackOnFreeAndLoadedToTheSameRecords) {
    const fs::path file = fs::temp_directory_path() / ("plochy-" + std::to_string(getpid()) + ".txt");
    std::ofstream(file, std::ios::binary) << "KATUZE;ZDP;SK12;PARCIS;PARPOD;PARDIL;KATUZE_PUV;DRUPOZ;PLOCHA\r\n"
                                             "693936;0;2;37;1;0;0;13;332\r\n"
                                             "693936;0;2;37;1;0;0;14;999\r\n" // the same parcel again: refused
                                             "693936;0;1;12;0;0;0;13;x\r\n"   // not a number: 0
                                             "693936;0;1;13\r\n";             // too few fields
    {
        // The scope matters: freeing the object writes the file, and the comparison after the
        // block needs that text.
        TPlochyVfkGpObj p;
        // Of four data rows, the repeated parcel and the short row are left out.
        EXPECT_EQ(p.LoadPlochy(file.string()), 2);
        int32_t kult = -1, vym = -1;
        ASSERT_TRUE(p.NajdiParcelu(Parcela(693936, 2, 37, 1), kult, vym));
        EXPECT_EQ(kult, 13);
        EXPECT_EQ(vym, 332);
        ASSERT_TRUE(p.NajdiParcelu(Parcela(693936, 1, 12), kult, vym));
        EXPECT_EQ(vym, 0);
        // A failed search sets both outputs to 0 instead of leaving the values of the previous
        // parcel in them.
        EXPECT_FALSE(p.NajdiParcelu(Parcela(693936, 1, 13), kult, vym));
        EXPECT_EQ(kult, 0);
        EXPECT_EQ(vym, 0);
    }
    // Rows are written in sorted order, SK12 1 before SK12 2. The unreadable area has become 0,
    // and for the repeated parcel the first row's values 13 and 332 were kept.
    EXPECT_EQ(test::ReadTestFile(file.string()),
              "KATUZE;ZDP;SK12;PARCIS;PARPOD;PARDIL;KATUZE_PUV;DRUPOZ;PLOCHA\r\n"
              "693936;0;1;12;0;0;0;13;0\r\n"
              "693936;0;2;37;1;0;0;13;332\r\n");
    {
        TPlochyVfkGpObj again;
        EXPECT_EQ(again.LoadPlochy(file.string()), 2);
        int32_t kult = 0, vym = 0;
        EXPECT_TRUE(again.NajdiParcelu(Parcela(693936, 2, 37, 1), kult, vym));
        EXPECT_EQ(vym, 332);
    }
    fs::remove(file);
}

TEST(PlochyVfkGp, AMissingFileLeavesTheTableEmpty) {
    const fs::path file = fs::temp_directory_path() / ("plochy-none-" + std::to_string(getpid()) + ".txt");
    {
        TPlochyVfkGpObj p;
        EXPECT_EQ(p.LoadPlochy(file.string()), 0);
    }
    // Removal waits until the object is freed, since freeing may write a file at this path. If
    // there is none, the call does nothing.
    fs::remove(file);
}

} // namespace
} // namespace tarvo
