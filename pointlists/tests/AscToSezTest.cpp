/*
 * Parses survey points from free text, fixed columns, CSV and dBASE into the staging area of a
 * TAscToSez, then checks, compares and writes them into the list it is bound to. Options in Volby
 * are set before an analysis, because parsing depends on them, and a new free-format analysis
 * replaces the points staged earlier. TestCsv and TestDbf come ahead of their readers. NajdiBlizke
 * and ZapisDat work on what is staged; the list receives the points when ZapisDat is called.
 */
#include "pointlists/AscToSez.h"

#include "SezTestKit.h"
#include "display/DGData_S.h"
#include "foundation/DStream.h"
#include "platform/Dbf.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvo::test {
namespace {

using AscToSez = SezFixture;

// The list gets group 6930/12, so a bare 5 in an input line means 6930/12/5. Kind 7 numbers have
// 12 digits, kind 8 have 15; orez 1 rounds to centimetres.
std::unique_ptr<TXyzObj0> Seznam(const std::string& name, uint32_t mode = fmCreate, uint8_t typCis = 7,
                                 uint8_t orez = 0) {
    std::string lok = "Praha";
    auto l = CreateSezObj(name, mode, lok, orez, typCis, 0, {});
    l->SetCb4Skup(KM(6930, 12, 0).c12());
    return l;
}

TAscToSez::TRadka Radky(const std::vector<std::string>& r) {
    // Lines count from 1. The lambda keeps its own copy of the vector, so callers may pass a
    // temporary. The lower bound matters: 0 would pass the size check and index far outside. Past
    // the end it yields an empty string.
    return [r](int32_t i) { return i >= 1 && size_t(i) <= r.size() ? r[size_t(i - 1)] : std::string(); };
}

void Volny(TAscToSez& a, const std::vector<std::string>& r) {
    a.AnalVolny(Radky(r), int32_t(r.size()));
}

// Free format: field orders, the fourth-field shift, notes, comments and separators.
TEST_F(AscToSez, FreeFormatLines) {
    auto bez = Seznam(Path("a.XYZ")); // 12 digits, no positions
    auto spol = Seznam(Path("b.XYZ2"));
    struct Case {
        bool polohy;
        int32_t poradi;
        char sep;
        const char* radka;
        int32_t staged;
        double y, x;
        bool vyska;
        int32_t kk; // the code word, or -K_P where only the position code is asked
        const char* pozn;
    };
    // Order 7 reads number, Y, X and note; order 8 reads X before Y, so 100,5 lands in X. In order
    // 3 a lone fourth field of 4 is a code, while 301.5 followed by 2 is a height and a code. Runs
    // of spaces are one separator, but an empty field between semicolons counts, so 5;100,5;;200
    // lacks its second coordinate and fails.
    const Case cases[] = {
        {false, 3, ' ', "1234 5678.12 1234567.89 4", 1, 5678.12, 1234567.89, false, 4, ""},
        {false, 3, ' ', "1234  5678.12  1234567.89  301.5  2", 1, 5678.12, 1234567.89, true, -2, ""},
        {false, 7, ' ', "1 100.0 200.0 prvni druhe", 1, 100, 200, false, 8, "prvni druhe"},
        {false, 7, ' ', "abc 100.0 200.0", 0, 0, 0, false, 0, ""},
        {false, 7, ';', "#1;100;200", 0, 0, 0, false, 0, ""},
        {false, 7, ';', "5;100,5;;200", 0, 0, 0, false, 0, ""},
        {false, 8, ';', "5;100,5;200;x", 1, 200, 100.5, false, 8, "x"},
        {true, 0, ' ', "10 100.00 200.00 101.00 201.00 2", 1, 100, 200, false, 0, ""},
    };
    for (const Case& c : cases) {
        TXyzObj0& l = c.polohy ? *spol : *bez;
        TAscToSez a(l);
        // This substitute code turns up in the rows that carry none, such as the one with the
        // note.
        a.Volby.NahrKK.SetTpObr(8);
        a.Volby.Poradi = c.poradi;
        a.Volby.Sep = c.sep;
        Volny(a, {c.radka});
        ASSERT_EQ(int32_t(a.Body().size()), c.staged) << c.radka;
        // A # line is skipped without counting as an error; the other rejected lines count one.
        EXPECT_EQ(a.ErrRad, c.staged == 0 && c.radka[0] != '#' ? 1 : 0) << c.radka;
        if (c.staged == 0)
            continue;
        const TDSezRec_2& b = a.Body()[0].Bo;
        EXPECT_DOUBLE_EQ(b.XY.Y, c.y) << c.radka;
        EXPECT_DOUBLE_EQ(b.XY.X, c.x) << c.radka;
        EXPECT_EQ((b.yxzp & 16) != 0, c.vyska) << c.radka;
        EXPECT_EQ(a.GetKod(b.RefPoz), c.pozn) << c.radka;
        if (c.polohy) {
            EXPECT_EQ(+b.KK.K_P, 2) << "the sixth field is the position code";
            EXPECT_DOUBLE_EQ(b.XYpol.Y, 101);
            EXPECT_DOUBLE_EQ(b.XYpol.X, 201);
            EXPECT_NE(b.BStatS1 & bs1Pol, 0);
        } else if (c.kk >= 0) {
            EXPECT_EQ(b.KK.TpObr(), c.kk) << c.radka;
        } else {
            EXPECT_EQ(+b.KK.K_P, -c.kk) << "a code below 4 is the position code";
        }
    }
}

TEST_F(AscToSez, RenumberingCounter) {
    auto l = Seznam(Path("a.XYZ"));
    TAscToSez a(*l);
    a.Volby.Poradi = 7;
    a.Volby.Precislovat = true;
    // 3999 is the last point number the counter gives in a sketch: the next point becomes 1 of
    // sketch 2.
    a.Volby.PrecKu = 10, a.Volby.PrecZpmz = 1, a.Volby.PrecBod = 3999;
    Volny(a, {"1 10 20", "2 11 21"});
    ASSERT_EQ(a.Body().size(), 2u);
    EXPECT_EQ(a.Body()[0].Bo.CbN, KM(10, 1, 3999));
    EXPECT_EQ(a.Body()[1].Bo.CbN, KM(10, 2, 1));
    EXPECT_EQ(a.GetKod(a.Body()[0].Bo.RefPoz), "1") << "the number read becomes the note";

    // With the point number kept, the counter moves to the next sketch when a number does not rise
    // above the one before: 7 and 9 stay in 5, the second 9 opens 6, and 3 opens 7.
    a.Volby.PonechatBod = true;
    a.Volby.PrecZpmz = 5, a.Volby.PrecBod = 1;
    Volny(a, {"7 10 20", "9 11 21", "9 12 22", "3 13 23"});
    std::vector<uint16_t> zpmz;
    // Finds points by ZapRef, their source line, so the result does not rest on the order of
    // Body().
    for (int32_t line = 1; line <= 4; ++line)
        for (const TAscBodrs& b : a.Body())
            if (b.Bo.ZapRef == line)
                zpmz.push_back(b.Bo.CbN.c12().c3.na);
    EXPECT_EQ(zpmz, (std::vector<uint16_t>{5, 5, 6, 7}));

    auto m = Seznam(Path("c.XY15"), fmCreate, 8);
    TAscToSez b(*m);
    b.Volby.Precislovat = true;
    b.Volby.Poradi = 7;
    Volny(b, {"-00001000120045 10 20"});
    ASSERT_EQ(b.Body().size(), 1u);
    EXPECT_EQ(b.GetKod(b.Body()[0].Bo.RefPoz), "") << "15-digit lists are not renumbered";
}

TEST_F(AscToSez, DuplicatesAndStatistics) {
    auto l = Seznam(Path("a.XYZ"));
    TDSezRec_2 sedm = Bod(6930, 12, 7, 1, 1);
    l->PutBod1(sedm, 0, "");
    TAscToSez a(*l);
    a.Volby.Poradi = 7;
    // The full twelve-digit number overrides the group. The x line is dropped and its line number,
    // 4, is kept in serr.
    Volny(a, {"5 10 20", "5 11 21", "7 12 22", "x", "693100120005 1 1"});
    ASSERT_EQ(a.Body().size(), 4u);
    EXPECT_EQ(a.Body()[0].Bo.BStatS & bsDuplVstup, 0);
    EXPECT_NE(a.Body()[1].Bo.BStatS & bsDuplVstup, 0) << "the second line of a number";
    EXPECT_NE(a.Body()[2].Bo.BStatS & bsDuplSez, 0);
    EXPECT_EQ(a.Statistika(), "Počet bodů:4  Chybné řádky:1  Nenumerické číslo:1 Duplicitní číslo seznam:1 "
                              "Duplicitní číslo vstup:1");
    EXPECT_EQ(a.serr, std::vector<int32_t>{4});
}

TEST_F(AscToSez, FixedFormatPresetTxt) {
    auto l = Seznam(Path("b.XYZ2"));
    TAscToSez a(*l);
    a.Volby.FixP = PevnyPreset(0);
    a.Volby.NahrKK = {8, 3};
    // The columns must match the preset: the number ends in column 10, Y in 21, X in 32 and the
    // height in 40.
    std::string r = "         5    1000.25    2000.50  300.00";
    ASSERT_EQ(r.size(), 40u);
    a.AnalPevny(Radky({r, "; komentar"}), 2);
    ASSERT_EQ(a.Body().size(), 1u);
    const TDSezRec_2& b = a.Body()[0].Bo;
    EXPECT_DOUBLE_EQ(b.XY.Y, 1000.25);
    EXPECT_DOUBLE_EQ(b.XY.X, 2000.50);
    EXPECT_DOUBLE_EQ(b.Z, 300);
    EXPECT_EQ(+b.KK.K_P, 3) << "the substitute codes";
    // The substitute 8 is stored as -8, while the 5 read from a table in DbaseTable stays
    // positive.
    EXPECT_EQ(+b.KK.K_O, -8);
    EXPECT_EQ(b.XYpol, b.XY);
    EXPECT_EQ(PevnyPreset(1)[8], (std::array<int32_t, 2>{113, 197}));
}

TEST_F(AscToSez, CsvDetectionAndReading) {
    auto bez = Seznam(Path("a.XYZ"));
    auto spol = Seznam(Path("b.XYZ2"));
    struct Case {
        bool polohy;
        const char* vzor;
        bool csv;
        char dec;
        const char* chyba;
    };
    // A semicolon goes with a decimal comma, a comma with a decimal point; the mixed second row is
    // refused without a message. Nine fields suit a list without positions, so the last row, tried
    // on a list with positions, is refused with a text.
    const Case cases[] = {
        {false, "5;100,5;200,5;;8;1;0;0;pozn", true, ',', ""},
        {false, "5;100.5;200.5;;8;1;0;0;pozn", false, ',', ""},
        {false, "5,100.5,200.5,1.5,8,1,0,0,pozn", true, '.', ""},
        {true, "5;100,5;200,5;;8;1;0;0;pozn", false, ',', "CSV je určeno pro jiný typ seznamu"},
    };
    for (const Case& c : cases) {
        TAscToSez a(c.polohy ? *spol : *bez);
        std::string chyba;
        EXPECT_EQ(a.TestCsv(Radky({"Cislo;Y;X", c.vzor}), 2, chyba), c.csv) << c.vzor;
        EXPECT_EQ(chyba, c.chyba) << c.vzor;
        if (c.csv) {
            EXPECT_EQ(a.SepDec, c.dec) << c.vzor;
            EXPECT_EQ(a.CsvData, 2);
        }
    }
    TAscToSez a(*bez);
    std::string chyba;
    // The word slovo stands where X belongs, so the second line counts as an error and only the
    // first is staged.
    const std::vector<std::string> r = {"5;100,5;200,5;;4;1;2;7;\"dva body\"", "6;101;slovo;1;;;;;"};
    ASSERT_TRUE(a.TestCsv(Radky(r), 2, chyba));
    a.AnalCsv(Radky(r), 2);
    ASSERT_EQ(a.Body().size(), 1u);
    const TDSezRec_2& b = a.Body()[0].Bo;
    EXPECT_EQ(b.yxzp & 16, 0) << "an empty fourth field: no height";
    EXPECT_EQ(b.KK.TpObr(), 4);
    // The seventh field times 16 plus the sixth: 2 and 1 give 33.
    EXPECT_EQ(b.atrN, 2 * 16 + 1);
    EXPECT_EQ(+b.znb, 7);
    EXPECT_EQ(a.GetKod(b.RefPoz), "dva body");
    EXPECT_EQ(a.ErrRad, 1);
}

TEST_F(AscToSez, DbaseTable) {
    using namespace platform;
    const std::string f = Path("body.dbf");
    {
        // The setters address columns by their place here, from 0 for PORCIS to 8 for DATUM, and
        // fill the record last appended. The inner scope ends the writer before the table is
        // opened.
        TDbfWriter w({{"PORCIS", 'N', 6, 0},
                      {"ZBP", 'N', 6, 0},
                      {"ZPMZ", 'N', 6, 0},
                      {"CISLO", 'N', 6, 0},
                      {"Y", 'N', 12, 2},
                      {"X", 'N', 12, 2},
                      {"Z", 'N', 8, 2},
                      {"TRIDA", 'N', 2, 0},
                      {"DATUM", 'C', 8, 0}},
                     0);
        w.Append();
        w.SetInteger(0, 41), w.SetInteger(1, 999), w.SetInteger(2, 12), w.SetInteger(3, 5);
        w.SetFloat(4, 745123.45), w.SetFloat(5, 1043567.12), w.SetFloat(7, 3), w.SetString(8, "20240315");
        w.Append();
        w.SetInteger(0, 0), w.SetInteger(1, 690), w.SetInteger(2, 1), w.SetInteger(3, 2);
        w.SetFloat(4, 1), w.SetFloat(5, 2), w.SetFloat(6, 250.5), w.SetFloat(7, 5), w.SetString(8, "nic");
        w.SaveToFile(f);
    }
    auto l = Seznam(Path("b.XYZ2"));
    TAscToSez a(*l);
    TDbfTable t(f);
    ASSERT_EQ(a.TestDbf(t), "");
    a.AnalDbf(t);
    ASSERT_EQ(a.Body().size(), 2u);
    const TDSezRec_2& b41 = a.Body()[0].Bo;
    const TDSezRec_2& b69 = a.Body()[1].Bo;
    // A non-zero PORCIS is multiplied by ten, 41 giving 410; with PORCIS 0 the territory is ZBP as
    // it stands, 690 in the second record.
    EXPECT_EQ(b41.CbN.c12().c3, (GseTklc{410, 12, 5})) << "PORCIS 41 whatever ZBP holds";
    EXPECT_EQ(+b41.KK.K_P, 3);
    EXPECT_EQ(b41.XYpol, b41.XY);
    // Days since 30 December 1899.
    EXPECT_DOUBLE_EQ(b41.DT, 45366) << "15 March 2024";
    EXPECT_EQ(b69.CbN.c12().c3.ku, 690);
    EXPECT_EQ(+b69.KK.K_O, 5);
    EXPECT_DOUBLE_EQ(b69.Z, 250.5);

    TDbfWriter chybi({{"PORCIS", 'N', 6, 0}, {"Y", 'N', 6, 0}}, 0);
    chybi.SaveToFile(Path("c.dbf"));
    // Missing columns are listed by name; the narrow Y without decimals draws no complaint.
    EXPECT_EQ(a.TestDbf(TDbfTable(Path("c.dbf"))),
              "Tabulka má chybnou struktůru\rNenalezeny položky\rZBP,ZPMZ,CISLO,X,Z,TRIDA,DATUM");
    auto m = Seznam(Path("m.XY15"), fmCreate, 8);
    TAscToSez b(*m);
    EXPECT_THROW(b.AnalDbf(t), std::runtime_error);
}

// A centimetre list with points around (1000, 2000) and an index to find them.
std::unique_ptr<TXyzObj0> SeznamSBody(const std::string& name, TGDSourceS& gds) {
    {
        // The inner scope destroys the new list before the same file is opened again.
        auto l = Seznam(name, fmCreate, 7, 1);
        TDSezRec_2 b = Bod(6930, 12, 5, 1000, 2000);
        l->PutBod1(b, 0, "");
        for (uint16_t i = 0; i < 20; ++i) {
            TDSezRec_2 n = Bod(6930, 13, uint16_t(i + 1), 1001 + 0.05 * i, 2000);
            l->PutBod1(n, 0, "");
        }
    }
    auto l = Seznam(name, OpenRW, 7, 1);
    l->SetSezGds(&gds);
    return l;
}

TEST_F(AscToSez, NearPoints) {
    TGDSourceS gds("Sez");
    auto l = SeznamSBody(Path("n.XYZ"), gds);
    TAscToSez a(*l);
    a.Volby.Poradi = 8;
    a.Volby.BlizkeSezTol = 0.01;
    a.Volby.BlizkeVstup = false;
    // 5 mm is half the list's centimetre step and passes as the same point, although the tolerance
    // is 10 mm.
    Volny(a, {"5 1000.005 2000"});
    EXPECT_EQ(a.NajdiBlizke(), 0) << "the same number 5 mm away is no near point";
    Volny(a, {"5 1000.008 2000"});
    EXPECT_EQ(a.NajdiBlizke(), 1) << "8 mm away it is";
    EXPECT_EQ(a.Body()[0].Bl_XY.size(), 1u);
    EXPECT_NEAR(a.Blizke()[0].odch, 0.008, 1e-9);
    EXPECT_EQ(a.Blizke()[0].XStat, 1);

    a.Volby.BlizkeSezTol = 3;
    // All twenty points of sketch 13 lie within half a metre, yet the result is 1: it counts
    // staged points that have neighbours, not the pairs.
    Volny(a, {"1 1001.5 2000"});
    EXPECT_EQ(a.NajdiBlizke(), 1);
    EXPECT_EQ(a.Body()[0].Bl_XY.size(), 16u) << "at most sixteen of twenty";
    EXPECT_LT(a.Blizke()[0].odch, a.Blizke()[15].odch + 1e-9);

    a.Volby.BlizkeSeznam = false;
    a.Volby.BlizkeVstup = true;
    // The first two are 0.2 m apart. The third, 0.8 m from the second, finds nothing, so input
    // points are not measured by BlizkeSezTol, which is still 3.
    Volny(a, {"1 5000 5000", "2 5000.2 5000", "3 5001 5000"});
    EXPECT_EQ(a.NajdiBlizke(), 2);
    EXPECT_EQ(a.Blizke().size(), 2u) << "the pair shows under both points";
    EXPECT_EQ(a.Blizke()[0].XStat, 2);
    EXPECT_NEAR(a.Blizke()[0].odch, 0.2, 1e-6);
    l->SetSezGds(nullptr);
}

TEST_F(AscToSez, TenToTwelveTable) {
    auto l = Seznam(Path("a.XYZ"));
    {
        std::ofstream f(Path("a.102"), std::ios::binary);
        // The table has the list's name with extension .102. Blanks, comments and a repeated key
        // are tolerated: 12 ends as 540. The 1 for part 13 is not taken, and that part gets ten
        // times itself, 130.
        f << ";10>12\r\n12=545\r\n  12=540 ; x\r\n13=1\r\n14=250\r\n";
    }
    TAscToSez a(*l);
    a.Volby.Poradi = 7;
    a.Volby.Prevod1012 = true;
    Volny(a, {"001200050001 1 1", "001300050001 2 2"});
    EXPECT_EQ(a.i1012(), (std::vector<int32_t>{12, 13, 14}));
    EXPECT_EQ(a.s1012(12), 540);
    EXPECT_EQ(a.s1012(13), 130);
    EXPECT_EQ(a.s1012(14), 250);
    EXPECT_FALSE(a.Set1012(13, 135));
    EXPECT_TRUE(a.Set1012(13, 1350));
    a.Uloz1012();
    // Binary mode keeps the carriage returns, so the saved table is compared byte for byte.
    std::ifstream f(Path("a.102"), std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(s, ";10>12\r\n12=540\r\n13=1350\r\n14=250\r\n");

    auto q2 = Seznam(Path("b.XYZ2"));
    TAscToSez b(*q2);
    b.Volby.Poradi = 7;
    b.Volby.Prevod1012 = true;
    Volny(b, {"001200050001 1 1"});
    EXPECT_TRUE(b.i1012().empty()) << "lists of positions note no parts";
}

TEST_F(AscToSez, NumberCheck) {
    auto l12 = Seznam(Path("a.XYZ"));
    auto l10 = Seznam(Path("t.XYZ"), fmCreate, 1);
    ASSERT_EQ(l10->DelCB(), 10);
    struct Case {
        TXyzObj0* l;
        uint16_t ku;
        bool jiny;
        bool ok;
    };
    // Without the flag a twelve-digit list takes 9, 10 and 540 but neither 8 nor 541. The flag
    // admits 541, though not 10000, which has five digits for a four-digit part. In a ten-digit
    // list 99 passes and 100 fails.
    const Case cases[] = {{l12.get(), 9, false, true},   {l12.get(), 10, false, true},
                          {l12.get(), 540, false, true}, {l12.get(), 541, false, false},
                          {l12.get(), 541, true, true},  {l12.get(), 10000, true, false},
                          {l12.get(), 8, false, false},  {l10.get(), 9, false, true},
                          {l10.get(), 99, false, true},  {l10.get(), 100, false, false}};
    for (const Case& c : cases) {
        TAscToSez a(*c.l);
        c.l->XYZData()->CB_JinyOkres = c.jiny;
        TDSezRec_2 b = Bod(c.ku, 1, 1, 0, 0);
        EXPECT_EQ(a.TestKuVstup(b), c.ok) << c.ku << " " << c.l->DelCB();
    }
    l12->XYZData()->CB_JinyOkres = false;
}

TEST_F(AscToSez, WritingIntoTheList) {
    auto l = Seznam(Path("a.XYZ"));
    std::vector<std::string> prot;
    l->ExtTiskProt = [&prot](bool, const std::string& s) { prot.push_back(s); };
    TAscToSez a(*l);
    a.Volby.Poradi = 7;
    a.Volby.Prevod1012 = true;
    std::vector<std::string> r(16, "");
    r.insert(r.end(), {"ABC", "001000050001 1 1", "000900050002 2 2"});
    Volny(a, r);
    ASSERT_EQ(a.Body().size(), 2u);
    EXPECT_EQ(a.s1012(10), 100);
    // Moves part 10 from its default 100 to 540; part 9 is not mapped and is stored as 9.
    a.Set1012(10, 540);

    TAscFiltr okno;
    okno.Okno = true;
    okno.MinY = okno.MaxY = "100";
    okno.MinX = "0", okno.MaxX = "1";
    std::string chyba;
    EXPECT_FALSE(a.TestFiltr(okno, chyba));
    EXPECT_EQ(chyba, "Y.min musí být mensí než Y.max");
    // ZapisDat repeats the filter check before writing and returns its message as the result.
    EXPECT_EQ(a.ZapisDat(okno, "x.txt", true).Text, "Y.min musí být mensí než Y.max");
    EXPECT_TRUE(prot.empty()) << "nothing written";

    const auto v = a.ZapisDat({}, "x.txt", true);
    EXPECT_EQ(v.Text, "Vloženo 2  Přepsáno 0 Duplicita 0 bodů");
    ASSERT_GE(prot.size(), 3u);
    EXPECT_EQ(prot[0], "Vstup ze souboru x.txt");
    EXPECT_EQ(prot[1], "Chybné řádky:1");
    EXPECT_EQ(prot[2], "   17:\"ABC\"");
    EXPECT_TRUE(l->GetBod(KM(540, 5, 1))) << "10 digits mapped to 12";
    EXPECT_TRUE(l->GetBod(KM(9, 5, 2)));

    // A collision that asks the dialog, which nobody answers, ends the run.
    TDSezRec_2 sest = Bod(6930, 12, 6, 50, 50);
    l->PutBod1(sest, 0, "");
    TAscToSez b(*l);
    b.Volby.Poradi = 7;
    // Points 1 to 5 are written before 6 meets the one in the list; 7 is not reached.
    Volny(b, {"1 1 1", "2 2 2", "3 3 3", "4 4 4", "5 5 5", "6 6 6", "7 7 7"});
    l->StatKolize = 16384 | 1;
    EXPECT_EQ(b.ZapisDat({}, "y.txt", false).Text, "Vloženo 5  Přepsáno 0 Duplicita 0 bodů");
}

TEST_F(AscToSez, CollisionSummary) {
    const TKolizeText vyp = PisKolize(0, false);
    EXPECT_EQ(vyp.Caption, "Kontrola kolizí vypnuta");
    // The low bits choose what is compared: 1 the numbers, 3 numbers and positions. The second
    // argument switches to the wording that names image and position separately.
    const TKolizeText a = PisKolize(1 | 32768 | 64 | 131072, false);
    EXPECT_EQ(a.Caption, "Kontrola kolizí čísel bodů");
    EXPECT_EQ(a.Lines[0], "zapisovat do protokolu");
    EXPECT_EQ(a.Lines[1], "Bod : nový (průměr povolen)");
    EXPECT_EQ(a.Lines[2], "Pozn.: uložit novou");
    const TKolizeText b = PisKolize(3 | 1048576, true);
    EXPECT_EQ(b.Caption, "Kontrola kolizí čísel a polohy bodů ? bodů");
    EXPECT_EQ(b.Lines[1], "Obraz=původní,Poloha=nová (průměr zakázán)");
    EXPECT_EQ(PisKolize(2 | 16384, true).Lines[1], "Při kolizi spustit dialog");
}

} // namespace
} // namespace tarvo::test
