// The fields of the packed rows are compared as values (a unary plus): a reference to one is unaligned.
// The parcel list of the web viewing: rows added and replaced, state files of every version, the parcel
// list text, the lines of the table exports and the rows' centroid identification.
#include "webviewing/KnCuCSV.h"

#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DbfUtil.h" // LangDriverWin1250, BindDbfCodePages
#include "foundation/tests/BytesStream.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Dbf.h"
#include "platform/Files.h"
#include "platform/Path.h" // FileExists
#include "platform/testsupport/TestFiles.h" // RunTool
#include "platform/Stream.h"
#include "webviewing/NahlizeniDoKn.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tarvo::test {
namespace {

// Builds a page of the web viewing as already read, without a server. The texts and numbers agree
// with one another, so a test changes just the field it is about, such as LabErr for an error page
// or Res for an empty one.
TNahlizeniDoKnCuzk Parcela(int32_t ku, int32_t cis, int32_t pod, const std::string& vlast = "Novák Jan",
                           const std::string& podil = "1/1") {
    TNahlizeniDoKnCuzk n;
    n.Res = "Parcelní číslo=" + std::to_string(cis);
    n.txt_ku = std::to_string(ku);
    n.txt_Skup = "2";
    n.txt_parcis = std::to_string(cis);
    n.txt_parpod = pod ? std::to_string(pod) : "";
    n.I_SK12 = 2;
    n.I_KU_Puv = -1;
    n.CisLV = "17";
    n.Vymera = 250;
    n.DruhPoz = "orná půda";
    n.TypParc = "Parcela katastru nemovitostí";
    // The bar separates owners, so "Novák Jan|Nováková Eva" counts 2. An empty text still counts 1
    // here, and OwnerCountsAreThoseTheTextsHold uses that to see the row corrected to 0.
    n.nVlast = 1 + int32_t(std::count(vlast.begin(), vlast.end(), '|'));
    n.Vlast = vlast;
    n.Adres = "Hlavní 1, Brno";
    n.Podil = podil;
    return n;
}

// Goes through a real file, so SaveState is tested along with the bytes. They are returned by
// value and do not depend on the temporary folder.
std::string Stav(TKnCuCSVData& d) {
    TTestDir dir;
    d.SaveState(dir.Path + "/a.KNI");
    return platform::ReadWholeFile(dir.Path + "/a.KNI");
}

// The rows go in as 20, 10, 5 and must come out as 5, 10, 20, with PorVyberu 3, 2, 1 still telling
// the order of adding.
TEST(KnCuCSV, RowsAreKeptSortedOnceEachWithTheirFirstOrder) {
    TKnCuCSVData d;
    int32_t i = -1;
    EXPECT_TRUE(d.AddRec(Parcela(600001, 20, 0), -1, i));
    EXPECT_TRUE(d.AddRec(Parcela(600001, 10, 2), 55, i));
    // Parcel 10 sorts before 20, so its position is 0 and the earlier row moves to 1. An index
    // kept from before an AddRec may therefore point to another row.
    EXPECT_EQ(i, 0);
    TNahlizeniDoKnCuzk znovu = Parcela(600001, 20, 0, "Svoboda Petr");
    // False means that no row was added, yet the row is updated: its owner is Svoboda Petr below,
    // while PorVyberu stays 1. The index still comes back, here 1.
    EXPECT_FALSE(d.AddRec(znovu, -1, i));
    EXPECT_EQ(i, 1);
    TNahlizeniDoKnCuzk chyba = Parcela(600001, 5, 0);
    // An error page makes a row too, with NVlastChyba in place of the owner count and the message
    // in place of the owners.
    chyba.LabErr = "Parcela nebyla nalezena";
    EXPECT_TRUE(d.AddRec(chyba, -1, i));
    TNahlizeniDoKnCuzk prazdna = Parcela(600001, 7, 0);
    // A page without Res is refused outright. The index is then -1 and must not be used to reach a
    // row.
    prazdna.Res.clear();
    EXPECT_FALSE(d.AddRec(prazdna, -1, i));
    EXPECT_EQ(i, -1);

    ASSERT_EQ(d.Count(), 3);
    const TFKnCuCSVRec &a = *d.Row(0), &b = *d.Row(1), &c = *d.Row(2);
    EXPECT_EQ(+a.ParCis, 5);
    EXPECT_EQ(+a.nVlast, NVlastChyba);
    EXPECT_EQ(d.Text(a.iVlast), "Parcela nebyla nalezena");
    EXPECT_EQ(+a.PorVyberu, 3);
    EXPECT_EQ(+b.ParCis, 10);
    EXPECT_EQ(+b.ParPod, 2);
    EXPECT_EQ(+b.ParId, 55);
    EXPECT_EQ(+b.PorVyberu, 2);
    EXPECT_EQ(+c.ParCis, 20);
    EXPECT_EQ(+c.PorVyberu, 1);
    EXPECT_EQ(d.Text(c.iVlast), "Svoboda Petr");
    EXPECT_EQ(+c.LV, 17);
    // Entry 0 of the text pool is a single blank, not an empty string, and it has to be there
    // again after Clear.
    EXPECT_EQ(d.Text(0), " ");

    TCentrIndex2 pp;
    // Stands in for the table of land kinds and gives 2 for whatever text it gets, so the group is
    // left as it is.
    const auto druh = [](const std::string&) { return 2; };
    EXPECT_FALSE(d.GetCentrIdent(0, druh, pp)); // the error row
    // Three rows have the indexes 0 to 2. Index 3 is just past the end and must give false.
    EXPECT_FALSE(d.GetCentrIdent(3, druh, pp));
    EXPECT_TRUE(d.GetCentrIdent(1, druh, pp));
    // The area code and the group in one number: 600001 * 100 + 2.
    EXPECT_EQ(pp.ccN.KuZdpSk, 60000102);

    EXPECT_EQ(d.DeleteUnknown(), 0); // the pool lacks the unknown page's text
    EXPECT_EQ(d.Count(), 3);
    d.Clear();
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(d.Text(0), " ");
}

// The same row is identified twice, differing only in the land kind passed in. Kind 13 turns group
// 2 into 1, so 60000102 becomes 60000101, and cf_Sk1To2 records the change. DRUPOZ keeps the 13.
TEST(KnCuCSV, BuiltUpLandParcelIsLookedForAsBuildingParcel) {
    TFKnCuCSVRec r;
    r.KU = 600001;
    r.SK12 = 2;
    r.ParCis = 123;
    const TCentrIndex2 orna = KnCuCSVCentrIdent(r, 2), zastavena = KnCuCSVCentrIdent(r, 13);
    EXPECT_EQ(orna.ccN.KuZdpSk, 60000102);
    EXPECT_EQ(zastavena.ccN.KuZdpSk, 60000101);
    EXPECT_EQ(+zastavena.DRUPOZ, 13);
    EXPECT_NE(zastavena.ccN.Cflag4 & cf_Sk1To2, 0);
    EXPECT_EQ(orna.ccN.Cflag4 & cf_Sk1To2, 0);
}

TEST(KnCuCSV, StateFileReadsBackByteForByteAndAppendsByText) {
    TKnCuCSVData d;
    int32_t i;
    d.AddRec(Parcela(600001, 20, 0, "Novák Jan|Nováková Eva", "1/2|1/2"), 7, i);
    d.AddRec(Parcela(600001, 10, 0), -1, i);
    const std::string bytes = Stav(d);
    ASSERT_GT(bytes.size(), size_t(KniHlavicka));
    // The mark is stored low byte first. Without the casts a byte above 127 could be sign-extended
    // where char is signed, and the comparison would fail.
    EXPECT_EQ(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8, KniZnacka1);
    EXPECT_EQ(bytes[2], KniVerze);

    TKnCuCSVData e;
    // This row must disappear: with false as the second argument the loaded list replaces the
    // present one, so the count is 2 and not 3.
    e.AddRec(Parcela(700000, 1, 0), -1, i);
    ASSERT_TRUE(e.LoadStateBytes(bytes, false));
    ASSERT_EQ(e.Count(), 2);
    for (int32_t r = 0; r < 2; ++r) {
        // Whole records are compared, text indexes included, so a replacing load must also keep
        // the numbering of the text pool. The texts are compared separately because equal indexes
        // alone do not prove equal texts.
        EXPECT_EQ(std::memcmp(e.Row(r), d.Row(r), sizeof(TFKnCuCSVRec)), 0);
        EXPECT_EQ(e.Text(e.Row(r)->iVlast), d.Text(d.Row(r)->iVlast));
    }

    // Appended to another list: texts re-indexed into its pool, a parcel it has already not added again.
    TKnCuCSVData f;
    // The same parcel as one in the file, but with another owner. On appending, the row already in
    // the list wins and "Jiný" stays, whereas AddRec would have replaced the text. The count is 2
    // + 2 - 1 = 3.
    f.AddRec(Parcela(600001, 10, 0, "Jiný"), -1, i);
    f.AddRec(Parcela(500000, 3, 0, "Dvořák"), -1, i);
    ASSERT_TRUE(f.LoadStateBytes(bytes, true));
    ASSERT_EQ(f.Count(), 3);
    EXPECT_EQ(f.Text(f.Row(1)->iVlast), "Jiný");
    EXPECT_EQ(f.Text(f.Row(2)->iVlast), "Novák Jan|Nováková Eva");
    EXPECT_EQ(f.Text(f.Row(2)->iPodil), "1/2|1/2");
    EXPECT_EQ(+f.Row(2)->ParId, 7);
}

// A version-1 file: 84-byte rows in file order, the groups' numbering kinds and sources from the table.
// Damaged: a row refers to a deleted text, or claims more owners than its text names.
std::string Verze1(bool smazany = false, uint16_t vlastniku = 1) {
    TMemRec t(84, 0, 8);
    TMemPAnsiCharArray txt;
    // The blank goes in first to take index 0, as in the pool of a live list.
    txt.AddString(" ");
    const int32_t ok = txt.AddString("Novák Jan"), nenal = txt.AddString("Parcela nebyla nalezena");
    // The deleted text is added right after ok and nenal, so its index is ok + 2, the one the
    // third row then refers to.
    if (smazany)
        txt.DelString(txt.AddString("Smazaný"));
    const struct {
        int32_t KU, Cis;
        uint16_t Sku;
        int32_t Vlast;
    } radky[] = {{600002, 5, 4, ok}, {600001, 8, 9, nenal}, {600001, 3, 2, smazany ? ok + 2 : ok}};
    // The rows are left unsorted on purpose: 600002 stands before 600001, and parcel 8 before 3.
    for (const auto& r : radky) {
        TFKnCuCSVRec z;
        z.KU = r.KU;
        z.ParCis = r.Cis;
        z.ParSku = r.Sku;
        z.nVlast = vlastniku;
        z.iVlast = r.Vlast;
        t.AppendRecord(&z); // its first 84 bytes
    }
    TBytesStream s;
    // Bytes not set below stay zero. Both marks are written low byte first, at 0 and 4, with the
    // version between them at 2.
    std::string h(KniHlavicka, '\0');
    h[0] = char(KniZnacka1 & 0xFF);
    h[1] = char(KniZnacka1 >> 8);
    h[2] = 1;
    h[4] = char(KniZnacka2 & 0xFF);
    h[5] = char(KniZnacka2 >> 8);
    s.S.WriteBuffer(h.data(), KniHlavicka);
    // The order is fixed: header, rows, then texts. The reader takes them one after another from
    // the same stream.
    t.SaveToStream(s.S);
    txt.SaveToStream(s.S);
    return s.Bytes();
}

// The owner counts as the texts hold them: a present file keeps them, a row read without an owner text
// counts none and reads back so, and a file counting more owners than its text names is read with those.
TEST(KnCuCSV, OwnerCountsAreThoseTheTextsHold) {
    TKnCuCSVData d;
    int32_t i;
    // Resembles the message of an unknown page but lacks its two exclamation marks, so it has to
    // come back as one ordinary owner and not as an error.
    d.AddRec(Parcela(600001, 1, 0, "Neznámý obsah HTML"), -1, i);
    TNahlizeniDoKnCuzk bez = Parcela(600001, 2, 0, "");
    // Two administrators are claimed with no text naming them, so the stored count must be 0.
    bez.nSprav = 2;
    d.AddRec(bez, -1, i);
    EXPECT_EQ(+d.Row(1)->nVlast, 0);
    EXPECT_EQ(+d.Row(1)->nSprav, 0);
    TKnCuCSVData e;
    ASSERT_TRUE(e.LoadStateBytes(Stav(d), false));
    ASSERT_EQ(e.Count(), 2);
    EXPECT_EQ(+e.Row(0)->nVlast, 1);
    EXPECT_EQ(std::memcmp(e.Row(1), d.Row(1), sizeof(TFKnCuCSVRec)), 0);
    // The rows of this file claim 3 owners. Row 0 is parcel 3 after sorting and its text has no
    // bar, so 1 is kept.
    ASSERT_TRUE(e.LoadStateBytes(Verze1(false, 3), false));
    EXPECT_EQ(+e.Row(0)->nVlast, 1) << "one owner named";
}

TEST(KnCuCSV, OlderStateFilesAreCompleted) {
    TKnCuCSVData d;
    ASSERT_TRUE(d.LoadStateBytes(Verze1(), false));
    ASSERT_EQ(d.Count(), 3);
    // Por is the place in the file, taken before sorting: parcels 5, 8, 3 get 1, 2, 3 and are then
    // listed as 3, 8, 5. Group 4 splits into SK12 1 and ZDP 4, group 9 into SK12 2 and ZDP 4.
    // Parcel 8 was saved with one owner, but its text says it was not found, so it reads as
    // NVlastChyba.
    const struct {
        int32_t Cis, Por;
        uint16_t SK12, ZDP;
        int32_t KU_P;
        uint16_t nVlast;
    } ocekavane[] = {{3, 3, 2, 0, 0, 1}, {8, 2, 2, 4, 599999, NVlastChyba}, {5, 1, 1, 4, 0, 1}};
    for (int32_t r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const TFKnCuCSVRec& x = *d.Row(r);
        EXPECT_EQ(+x.ParCis, ocekavane[r].Cis);
        EXPECT_EQ(+x.PorVyberu, ocekavane[r].Por);
        EXPECT_EQ(+x.SK12, ocekavane[r].SK12);
        EXPECT_EQ(+x.ZDP, ocekavane[r].ZDP);
        EXPECT_EQ(+x.KU_P, ocekavane[r].KU_P);
        EXPECT_EQ(+x.nVlast, ocekavane[r].nVlast);
        EXPECT_EQ(+x.ParId, -1);
        // The value is -1 and not 0, because 0 is a valid index that leads to the blank text of
        // the pool.
        EXPECT_EQ(+x.iOmez, -1);
        EXPECT_EQ(+x.iInfoRizeni, -1);
    }
}

TEST(KnCuCSV, WrongOrDamagedStateFilesLeaveTheList) {
    TKnCuCSVData d;
    int32_t i;
    d.AddRec(Parcela(600001, 1, 0), -1, i);
    const std::string dobry = Stav(d);
    std::string hlavicka = dobry;
    // Spoils the second mark and leaves the first one whole, so both have to be checked.
    hlavicka[4] = 0;
    // The pool of this file holds three texts, so 99 lies well outside it.
    std::string index = Verze1(); // a text index past the pool
    index[KniHlavicka + 16 + 52] = 99;
    // These are not recognised as state files and give false without an exception. Five bytes are
    // too few because the second mark takes up bytes 4 and 5.
    for (const std::string& b : {std::string(), hlavicka, dobry.substr(0, 5)}) {
        EXPECT_FALSE(d.LoadStateBytes(b, false));
        EXPECT_EQ(d.Count(), 1);
    }
    // These carry both marks and so count as state files, but damaged ones: cut at 6 bytes, after
    // the header, within the rows or near the end, or with a text index that leads nowhere. They
    // throw.
    for (const std::string& b : {dobry.substr(0, 6), dobry.substr(0, KniHlavicka), dobry.substr(0, KniHlavicka + 20),
                                 dobry.substr(0, dobry.size() - 9), index, Verze1(true)}) {
        EXPECT_THROW(d.LoadStateBytes(b, false), platform::EReadError);
        EXPECT_EQ(d.Count(), 1);
        // The old row must still find its text, so a failed load may change neither the rows nor
        // the pool.
        EXPECT_EQ(d.Text(d.Row(0)->iVlast), "Novák Jan");
    }
}

TEST(KnCuCSV, ParcelListAndExportLines) {
    TKnCuCSVData d;
    int32_t i;
    TNahlizeniDoKnCuzk p = Parcela(600001, 123, 4, "Novák Jan|Jihomoravský kraj", "1/2|1/2");
    p.nSprav = 1;
    p.Spravce = "Správa silnic";
    p.SAdres = "Jihlava";
    p.BpjK = "12345";
    p.InfoRizeni = "V-1/2020";
    d.AddRec(p, -1, i);
    TNahlizeniDoKnCuzk chyba = Parcela(600001, 9, 0);
    chyba.LabErr = "Neznámý obsah HTML !!";
    d.AddRec(chyba, -1, i);
    // The error row is listed with group 0 although its page said 2. A missing sub-number is left
    // empty, not written as 0, and the last line ends with CRLF too.
    EXPECT_EQ(d.ParcelListText(), "600001;0;9;;;;\r\n600001;2;123;4;;;\r\n");

    const TFKnCuCSVRec& r = *d.Row(1);
    const TVarArray excel = d.ExportLines(TKnExport::Excel, r);
    // One line for each of the two owners, with the parcel's own columns repeated.
    ASSERT_EQ(excel.size(), 2u);
    for (const auto& l : excel)
        EXPECT_EQ(l.size(), 23u);
    // Text cells carry their quotation marks within the value. std::get throws on another type, so
    // these checks also fix which cells are strings and which are numbers.
    EXPECT_EQ(std::get<std::string>(excel[0][14]), "\"Novák Jan\"");
    EXPECT_EQ(std::get<std::string>(excel[0][15]), "\"1|2\"");
    EXPECT_EQ(std::get<std::string>(excel[0][16]), "\"Novák Jan,Hlavní 1, Brno\"");
    EXPECT_EQ(std::get<std::string>(excel[0][17]), "\"\"");
    EXPECT_EQ(std::get<std::string>(excel[1][17]), "\"Správa silnic,Jihlava\""); // the region's administrator
    EXPECT_EQ(std::get<std::string>(excel[1][18]), "12345");
    EXPECT_EQ(std::get<std::string>(excel[1][22]), "\"V-1/2020\"");
    EXPECT_EQ(std::get<int64_t>(excel[1][0]), 1);
    EXPECT_EQ(std::get<int64_t>(excel[1][4]), 4);

    const TVarArray excel3 = d.ExportLines(TKnExport::Excel3, r);
    ASSERT_EQ(excel3.size(), 1u);
    // Here both owners share one line. The slash of a share becomes a backslash and the bar still
    // separates the owners, while the Excel form above writes the single share 1/2 as 1|2.
    EXPECT_EQ(std::get<std::string>(excel3[0][15]), "\"1\\2|1\\2\"");
    const TVarArray excel2 = d.ExportLines(TKnExport::Excel2, r);
    ASSERT_EQ(excel2.size(), 2u);
    EXPECT_EQ(excel2[0].size(), 14u);
    // Group, number and sub-number in one cell.
    EXPECT_EQ(std::get<std::string>(excel2[0][0]), "2/123/4");
    EXPECT_EQ(TKnCuCSVData::ExportHeader(TKnExport::Excel2)[0].size(), 14u);

    const TVarArray radekChyby = d.ExportLines(TKnExport::Excel, *d.Row(0));
    ASSERT_EQ(radekChyby.size(), 1u);
    EXPECT_EQ(std::get<std::string>(radekChyby[0][14]), "\"Neznámý obsah HTML !!\"");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(radekChyby[0][4])); // no sub-number

    // Now the pool has the unknown page's text, so the error row goes. In the first test the error
    // row had another message and stayed.
    EXPECT_EQ(d.DeleteUnknown(), 1);
    EXPECT_EQ(d.Count(), 1);
}

TEST(KnCuCSV, NyspaTableHoldsTheParcelFieldsAndTheOwners) {
    BindDbfCodePages(); // as the program's start-up
    TKnCuCSVData d;
    int32_t i;
    TNahlizeniDoKnCuzk p = Parcela(600001, 123, 4, "Novák Jan|Dvořáková Eva");
    // Addresses go with the owners by position, so the second owner gets Praha in the memo below.
    p.Adres = "Brno|Praha";
    p.UrcVym = "Ze souřadnic v S-JTSK";
    d.AddRec(p, -1, i);
    d.AddRec(Parcela(600001, 7, 0), -1, i);
    TTestDir dir;
    const std::string f = dir.Path + "/nyspa001.dbf";
    // The first function turns the land kind into the code that ends up in DRUHPOZ.
    d.ExportNyspa(f, [](const std::string& t) { return t == "orná půda" ? 2 : 0; },
                  [](const std::string&) { return 0; });
    const platform::TDbfTable t(f);
    EXPECT_EQ(t.Header().LangDriver, LangDriverWin1250);
    // Gathers the structure as name, type and length, so that one comparison covers the order of
    // the fields as well.
    std::vector<std::string> pole;
    for (const platform::TDbfField& x : t.Fields())
        pole.push_back(x.Name + " " + x.Type + std::to_string(x.Length));
    EXPECT_EQ(pole, (std::vector<std::string>{"KATUZE N6", "PARSKUP N1", "ZDP N1", "SK12 N1", "PARCIS N5",
                                              "PARPOD N3", "PARDIL N1", "KATUZE_PUV N6", "DRUHPOZ N2",
                                              "KVALITA N1", "VYMERA N9", "NEMOCHR N3", "NEMVYUZ N3", "LVCIS N5",
                                              "Vlastnici M10"}));
    ASSERT_EQ(t.RecordCount(), 2u);
    const int32_t m = t.FieldIndex("Vlastnici");
    // Records follow the sorted list: parcel 7 was added second but is written first.
    EXPECT_EQ(t.AsInteger(0, t.FieldIndex("PARCIS")), 7);
    EXPECT_EQ(t.AsString(0, m), "Novák Jan; Hlavní 1, Brno");
    EXPECT_EQ(t.AsInteger(1, t.FieldIndex("PARPOD")), 4);
    EXPECT_EQ(t.AsInteger(1, t.FieldIndex("DRUHPOZ")), 2);
    EXPECT_EQ(t.AsInteger(1, t.FieldIndex("KVALITA")), 2);
    EXPECT_EQ(t.AsInteger(1, t.FieldIndex("LVCIS")), 17);
    EXPECT_EQ(t.AsString(1, m), "Novák Jan; Brno\r\nDvořáková Eva; Praha");
    // An outside reader takes the fields (it does not read memos).
    if (platform::FileExists("/usr/bin/ogrinfo")) {
        // Where the tool is not installed, these checks are left out and the test still passes.
        const std::string o = RunTool("/usr/bin/ogrinfo -al -q '" + f + "'");
        EXPECT_NE(o.find("PARCIS (Integer) = 123"), std::string::npos) << o;
        EXPECT_NE(o.find("Vlastnici (String)"), std::string::npos) << o;
    }
}

} // namespace
} // namespace tarvo::test
