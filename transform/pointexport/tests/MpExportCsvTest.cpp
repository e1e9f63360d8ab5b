// CSV in the user's separators, ETRF2000 text in its three notations, and output masks.
#include "ExportKit.h"

#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Records.h"
#include "foundation/SIGLIB_CodePage.h"
#include "transform/EtrfKro.h"
#include "transform/pointexport/MpExport.h"
#include "transform/pointexport/MpExport_Maska.h"

#include <filesystem>
#include <numbers>
#include <fstream>
#include <sstream>

namespace tarvo::test {
namespace {

// Runs point exports through TMpExport and compares the resulting text character by character. The
// fixture tests build a list, hand it to the exporter with WmSeznam, and let Soubor prepare, write
// and read back one file. Separators and the transformer factory are shared outside the fixture,
// so its destructor puts them back after each test. Two plain tests check the angle formatter and
// the mask parser directly, without a list or a file.
class ExportCsv : public ExportFixture {
protected:
    ~ExportCsv() override {
        RecordsCtx().UserFormatSettings = Saved;
        RecordsCtx().DecimalSepA = SavedSep;
        SetEtrfKroFactory(nullptr);
    }
    // Returns the exported file as UTF-8, or an empty string when Priprav declines. The old file
    // is removed first, since all calls share one path and a leftover from an earlier call could
    // pass for new output.
    std::string Soubor(TMpExport& e, int32_t sub) {
        const std::string out = Path("out.txt");
        std::filesystem::remove(out);
        if (!e.Priprav(sub, 1, [](auto&, auto&) { return true; }))
            return {};
        e.Zapis(sub, out);
        // Binary mode keeps the "\r\n" line ends, which the expected texts spell out.
        std::ifstream f(out, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return AnsiToUtf8(ss.str());
    }
    // The number is formatted by the current list, so MakeList must run first, and the result
    // follows that list's settings.
    std::string N(uint16_t bo) {
        return List->TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, bo, 0)));
    }
    // The user's separators as the start-up sets them.
    static void Oddelovace(char16_t list, char dec) {
        // The decimal separator is held in two places, and both must change together to give the
        // exporter one consistent setting.
        RecordsCtx().UserFormatSettings.ListSeparator = list;
        RecordsCtx().UserFormatSettings.DecimalSeparator = dec;
        RecordsCtx().DecimalSepA = dec;
    }
    // Both copies are taken while the fixture is constructed, before a test body can call
    // Oddelovace.
    TFormatSettings Saved = RecordsCtx().UserFormatSettings;
    char SavedSep = RecordsCtx().DecimalSepA;
};

TEST_F(ExportCsv, CzechSettingsAndQuotedNotes) {
    Oddelovace(u';', ',');
    TBodSpec a(84, 1, 1000.5, 2000.25);
    a.z = 12.5;
    // Holds the list separator and quotes at once: the field is expected in quotes, with each
    // inner quote doubled.
    a.pozn = "šachta; \"stará\"";
    TBodSpec b(84, 2, 1100, 2100);
    // The first coordinate is X and the second Y, while the file writes Y first: 1101,500 and then
    // 2101,125.
    b.pol = TDPoint{2101.125, 1101.5};
    b.kp = 4;
    b.ko = 0;
    MakeList({a, b});
    TMpExport e;
    e.WmSeznam(List.get());
    EXPECT_EQ(Soubor(e, etCsv),
              "Cislo;Y;X;Z;KK;Met;Atr;Kod;Ypol;Xpol;Zpol;KKpol;Poznamka;Katuze\r\n" + N(1) +
                  ";1000,500;2000,250;12,500;3;0;0;0;;;;;\"šachta; \"\"stará\"\"\";6930\r\n" + N(2) +
                  ";1100,000;2100,000;0,000;;0;0;0;1101,500;2101,125;;4;\"\";6930\r\n");
}

TEST_F(ExportCsv, AListWithoutPositions) {
    Oddelovace(u',', '.');
    TBodSpec a(84, 1, 1000, 2000);
    a.ko = 0; // no code gives 8
    // This name gives a list without positions, so the four position columns and Katuze are
    // missing from the header.
    MakeList({a}, "body.XYZ");
    TMpExport e;
    e.WmSeznam(List.get());
    EXPECT_EQ(Soubor(e, etCsv),
              "Cislo,Y,X,Z,KK,Met,Atr,Kod,Poznamka\r\n" + N(1) + ",1000.000,2000.000,0.000,8,0,0,0,\"\"\r\n");
}

TEST_F(ExportCsv, EtrfWithoutEitherTableIsRefusedBeforeAFileIsAsked) {
    MakeList({TBodSpec(84, 1, 742805.793, 1043009.538)});
    TMpExport e;
    e.WmSeznam(List.get());
    const std::string grid = "Chybí tabulka oprav S-JTSK/05 → S-JTSK",
                      geoid = "Chybí model kvazigeoidu CR-2005";
    struct Case {
        bool xy, hg;
        bool gridText, geoidText;
    };
    for (const Case c :
         {Case{false, false, true, true}, Case{true, false, false, true}, Case{false, true, true, false}}) {
        // The factory is replaced before each Priprav, so every case meets its own combination of
        // tables.
        SetEtrfKroFactory([c](uint32_t) {
            auto k = std::make_unique<TEtrfKro2000>();
            k->JeXY = c.xy;
            k->JeHG = c.hg;
            return k;
        });
        // Stays empty if nothing is thrown. Each case expects at least one of the two messages, so
        // a silent success fails too.
        std::string text;
        try {
            e.Priprav(etEtrf, 1, {});
        } catch (const ETransfError& x) {
            text = x.Message();
        }
        EXPECT_EQ(text.find(grid) != std::string::npos, c.gridText) << c.xy << c.hg << " " << text;
        EXPECT_EQ(text.find(geoid) != std::string::npos, c.geoidText) << c.xy << c.hg << " " << text;
    }
}

TEST_F(ExportCsv, EtrfNotations) {
    if (!std::filesystem::exists(Grids + "/" + GridTiffName) ||
        !std::filesystem::exists(Grids + "/" + GeoidTiffName))
        GTEST_SKIP() << "no outside test data";
    TTestDir cache;
    // The lambda refers to cache, which must therefore outlive every export in this test.
    SetEtrfKroFactory([&](uint32_t v) {
        return std::make_unique<TEtrfKro2000>(v, TEtrfKroFiles{{Grids}, cache.Path, {}});
    });
    TBodSpec a0(84, 1, 742805.793, 1043009.538);
    a0.z = 255.111;
    TMpExport e;
    e.RgEtrf = 2;
    MakeList({a0, TBodSpec(84, 2, 742805.793, 1043009.538)});
    e.WmSeznam(List.get());
    // Kept now and parsed further down, because the block below swaps the list and overwrites the
    // file.
    const std::string s = Soubor(e, etEtrf);
    {
        // A height of 0 goes in as 150: the same angles as the point at 150.
        TBodSpec c(84, 3, 742805.793, 1043009.538);
        c.z = 150;
        MakeList({TBodSpec(84, 1, 742805.793, 1043009.538), c});
        e.WmSeznam(List.get());
        std::istringstream two(Soubor(e, etEtrf));
        std::string a, b;
        std::getline(two, a);
        std::getline(two, b);
        // Cuts from the first comma up to the last, leaving out the point number and the height,
        // which differ between the two lines.
        const auto uhly = [](const std::string& l) {
            return l.substr(l.find(','), l.rfind(',') - l.find(','));
        };
        EXPECT_EQ(uhly(a), uhly(b)) << a << " / " << b;
        // The exports in the other notations below need a0 as the first point again.
        MakeList({a0, TBodSpec(84, 2, 742805.793, 1043009.538)});
        e.WmSeznam(List.get());
    }
    std::istringstream in(s);
    std::string l1, l2;
    std::getline(in, l1);
    std::getline(in, l2);
    double b = 0, l = 0, h = 0;
    // The number is skipped first so that its digits are not read as an angle. 50.0875 and 14.4213
    // are degrees; the tolerance of 1e-8 degrees is about a millimetre on the ground.
    ASSERT_EQ(std::sscanf(l1.substr(N(1).size()).c_str(), ",%lf,%lf,%lf", &b, &l, &h), 3) << l1;
    EXPECT_NEAR(b, 50.0875, 1e-8);
    EXPECT_NEAR(l, 14.4213, 1e-8);
    EXPECT_NEAR(h, 300.00, 0.01);
    // A height of 0 is written as 0.
    EXPECT_TRUE(l2.ends_with(",0.00\r")) << l2;
    // Degrees, minutes and seconds.
    e.RgEtrf = 0;
    int d1, m1, s1, f1, d2, m2, s2, f2;
    const std::string dms = Soubor(e, etEtrf).substr(N(1).size());
    // "%5d" takes the five decimals of a second as a whole number, hence the division by 1e5
    // below. 50.0875 degrees is 50 5 15.00000, and 14.4213 is 14 25 16.68000.
    ASSERT_EQ(std::sscanf(dms.c_str(), " %d %d %d.%5d %d %d %d.%5d %lf", &d1, &m1, &s1, &f1, &d2, &m2, &s2,
                          &f2, &h),
              9)
        << dms;
    EXPECT_NEAR(d1 + m1 / 60.0 + (s1 + f1 / 1e5) / 3600, 50.0875, 1e-8);
    EXPECT_NEAR(d2 + m2 / 60.0 + (s2 + f2 / 1e5) / 3600, 14.4213, 1e-8);
    e.RgEtrf = 1;
    EXPECT_TRUE(Soubor(e, etEtrf).starts_with(N(1) + ",50.05")) << "50°05′";

    // A point off the tables ends the export with the transformer's message; no file is left.
    MakeList({TBodSpec(84, 3, 100, 100)});
    e.WmSeznam(List.get());
    // Preparing succeeds because the tables are there; the position is only found to be outside
    // them while writing.
    ASSERT_TRUE(e.Priprav(etEtrf, 1, {}));
    EXPECT_THROW(e.Zapis(etEtrf, Path("off.txt")), ETransfError);
    EXPECT_FALSE(std::filesystem::exists(Path("off.txt")));
}

TEST(ExportEtrf, AngleNotations) {
    const double rad = std::numbers::pi / 180;
    // 30 minutes and 30.12345 seconds are 0.508367625 of a degree. Notation 1 instead strings the
    // digits of minutes and seconds together after the point: 50.303012345.
    const double a = (50 + 30 / 60.0 + 30.12345 / 3600) * rad;
    const double carry = (50 + 59 / 60.0 + 59.999996 / 3600) * rad;
    struct Case {
        double u;
        int32_t notation;
        bool last;
        std::string text;
    };
    const Case cases[] = {
        {a, 0, false, " 50 30 30.12345"},
        {a, 0, true, " 50 30 30.12345 "},
        {a, 1, false, ",50.303012345"},
        {a, 1, true, ",50.303012345,"},
        {a, 2, false, ",50.508367625"},
        {a, 2, true, ",50.508367625,"},
        // A fraction that rounds to a whole second carries into the minutes and degrees.
        {carry, 0, false, " 51 00 00.00000"},
        {carry, 1, false, ",51.000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TMpExport::EtrfUhel(c.u, c.notation, c.last), c.text) << c.text;
}

TEST(ExportMaska, ItemsAndTheirMessages) {
    struct Case {
        std::string mask, error;
    };
    // Between the "#" marks, literal text and fields alternate, so "##X" starts with an empty
    // literal. A field gives the item, U or S for the sign, the width, the decimals and an
    // optional unit.
    const Case cases[] = {
        {"#P#C,U,8,0# #Y,S,14,3,MM#", ""},
        {"##X,U,8,3,CX#", ""},
        {"##X,U,8,3,MMM#", "Chybný typ jednotek <,M,DM,CM,MM> \rX,U,8,3,MMM"},
        {"##X,U,8,8#", "Chybný počet des.míst <0,7> \rX,U,8,8"},
        {"##Q,U,8,0#", "Chybný typ udaje <C,X,Y,Z,P,K> \rQ,U,8,0"},
        {"##X,V,8,0#", "Chybný typ udaje <U,S> \rX,V,8,0"},
        {"##X,U,21,0#", "Chybný počet znaků <1,20> \rX,U,21,0"},
        {"##X,U,,0#", "Chybný počet znaků <1,20> \rX,U,,0"},
        {"##X,U,8,3,#", "Chybný typ jednotek <,M,DM,CM,MM> \rX,U,8,3,"},
        {"", "Maska je prázdná"},
        {"#", "Maska je prázdná"},
        {"##X,U,8#", "Maska je prázdná"},       // three fields are skipped
        {"##X,U,8,0,M,1#", "Maska je prázdná"}, // and six
    };
    for (const Case& c : cases) {
        std::string err;
        try {
            PrelozMaskuText(c.mask);
        } catch (const ESezOutError& x) {
            err = x.Message();
        }
        EXPECT_EQ(err, c.error) << c.mask;
    }
    try {
        // The refused letter takes two bytes in UTF-8 and must come back whole in the message.
        PrelozMaskuText("##Ž,U,8,0#");
        ADD_FAILURE();
    } catch (const ESezOutError& x) {
        EXPECT_EQ(x.Message(), "Chybný typ udaje <C,X,Y,Z,P,K> \rŽ,U,8,0") << "UTF-8 throughout";
    }
    EXPECT_EQ(PrelozMaskuText("##X,U,8,3,CX#")[0].koef, 100);
    // Lower case is accepted and stored as upper case; "s" sets the sign flag and "dm" gives the
    // factor 10.
    EXPECT_EQ(PrelozMaskuText("##x,s,8,3,dm#")[0], (TSpecMaskOut{'X', true, 0, 8, 3, 10, ""}));
    // Each turn adds a literal and a field, so ten turns make exactly the 20 items allowed, and
    // the extra "b" is the 21st.
    std::string m = "#";
    for (int i = 0; i < 10; ++i)
        m += "a#X,U,8,0#";
    EXPECT_EQ(PrelozMaskuText(m).size(), 20u);
    try {
        PrelozMaskuText(m + "b#");
        ADD_FAILURE();
    } catch (const ESezOutError& x) {
        EXPECT_EQ(x.Message(), "Maska má více než 20 položek");
    }
}

TEST_F(ExportCsv, MaskRecordsAndPreview) {
    TBodSpec a(84, 4321, 600000.12, 2000);
    MakeList({a});
    TMpExport e;
    e.WmSeznam(List.get());
    e.ctyp = 4; // own number only
    // Besides returning the preview, this call keeps the mask for the etSpecialni exports that
    // follow.
    const auto nahled = e.PrelozMasku("#P#C,U,8,0# #Y,S,14,3,MM#");
    EXPECT_TRUE(e.JeMaska);
    ASSERT_EQ(nahled.size(), 4u);
    EXPECT_EQ(nahled[0], "Vzor:");
    EXPECT_EQ(nahled[1], "7890 1234567.890 1234567.890 12345.678 3 123");
    EXPECT_EQ(nahled[2], "Výsledek:");
    EXPECT_EQ(nahled[3], "P00007890 +1234567890.000");
    // 600000.12 m is 600000120.000 mm, 13 characters, so one zero fills it to 14. The sign comes
    // on top of the width.
    EXPECT_EQ(Soubor(e, etSpecialni), "P00004321 +0600000120.000\r\n");
    // The preview in the user's separator, the file with the point.
    Oddelovace(u';', ',');
    EXPECT_EQ(e.PrelozMasku("#P#C,U,8,0# #Y,S,14,3,MM#")[1], "7890 1234567,890 1234567,890 12345,678 3 123");
    // With a width of 12 the same 13 characters lose their leading 6; the overflow is cut on the
    // left without an error.
    e.PrelozMasku("#P#C,U,8,0# #Y,S,12,3,MM#");
    EXPECT_EQ(Soubor(e, etSpecialni), "P00004321 +00000120.000\r\n");
    // "~" breaks the record; codes and quality with their sign.
    e.PrelozMasku("#A#C,U,4,0#~B#P,S,3,0,M# #K,U,5,0,DM#");
    EXPECT_EQ(Soubor(e, etSpecialni), "A4321\r\nB+003 00000\r\n");
    // A refused mask keeps no table.
    EXPECT_THROW(e.PrelozMasku("##X,U,8,8#"), ESezOutError);
    EXPECT_FALSE(e.JeMaska);
    // The list's own form of a number with its version ends in ".000", which the separator leaves alone.
    List->SetJenIdx_0(false);
    e.ctyp = 0;
    EXPECT_EQ(e.PrelozMasku("#P#C,U,8,0# #Y,S,14,3,MM#")[1],
              "012034567890.000 1234567,890 1234567,890 12345,678 3 123");
}

TEST_F(ExportCsv, MaskFiles) {
    // The first line that is neither blank nor a ";" comment is the mask, trimmed of spaces; later
    // lines are ignored.
    WriteTextLines(Path("a.MSK"), {"", "  ; komentář", "  #P#C,U,8,0#  ", "#Y,U,8,0#"});
    EXPECT_EQ(CtiMaskuSoubor(Path("a.MSK")), "#P#C,U,8,0#");
    // With no mask line the result is an empty string, not an exception.
    WriteTextLines(Path("b.MSK"), {";", " "});
    EXPECT_EQ(CtiMaskuSoubor(Path("b.MSK")), "");
    UlozMaskuSoubor(Path("c.MSK"), "#Ž#C,U,8,0#");
    std::ifstream f(Path("c.MSK"), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    // The file is in the ANSI code page, where this letter is the single byte 8E. Reading it back
    // must restore the UTF-8 form.
    EXPECT_EQ(ss.str(), "#\x8E#C,U,8,0#\r\n");
    EXPECT_EQ(CtiMaskuSoubor(Path("c.MSK")), "#Ž#C,U,8,0#");
}

} // namespace
} // namespace tarvo::test
