// Geus and Groma files as read-only lists: the 6-byte reals (also against the Free Pascal compiler's own
// Real48), the records of both programs, refused files, the number index and the free numbers.
#include "pointlists/SezGeusGroma.h"

#include "pointlists/tests/SezCiziFiles.h"
#include "pointlists/tests/SezTestKit.h"

#include "foundation/DSysUtil_Errors.h"
#include "foundation/Real48.h"
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace tarvo::test {
namespace {

// Whether the process holds a descriptor on the file.
bool DrziSoubor(const std::string& name) {
    // The links under /proc/self/fd hold resolved paths, so the name has to be resolved as well
    // before comparing.
    const auto target = std::filesystem::weakly_canonical(name);
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        // With an error code, a descriptor whose link cannot be read gives an empty path and is
        // passed over instead of throwing.
        std::error_code ec;
        if (std::filesystem::read_symlink(e.path(), ec) == target)
            return true;
    }
    return false;
}

// Opens files through the general CreateSezObj, read-only and with numbering 0, so the type of
// list and its numbering have to come from the file.
class SezGeusGroma : public SezFixture {
protected:
    std::unique_ptr<TXyzObj0> Otevri(const std::string& name) {
        std::string lok;
        uint8_t orez = 0;
        return CreateSezObj(name, OpenRO, lok, orez, 0, 0, {});
    }
    // Returns the text of the refusal, or an empty string when the file opens. The opened list is
    // closed again at once.
    std::string Chyba(const std::string& name) {
        try {
            Otevri(name);
        } catch (const ENeSezError& e) {
            return e.what();
        }
        return {};
    }
};

TEST(Real48, ReadsTheGeusRealFormat) {
    const uint8_t b[6] = {0x95, 0xB8, 0x1E, 0x3F, 0xB4, 0x16};
    EXPECT_NEAR(Real48ToDouble(b), 1234567.88999939, 1e-8);
    // A zero first byte means 0.0, whatever the other five bytes hold.
    const uint8_t nula[6] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(Real48ToDouble(nula), 0.0);
    // 0.375 is 3/8 and has an exact binary form, so the round trip can be compared for equality.
    const std::string minus = Real48(-0.375);
    EXPECT_EQ(Real48ToDouble(reinterpret_cast<const uint8_t*>(minus.data())), -0.375);
}

// The Free Pascal compiler widens each 6-byte real of a table to a double; the reader must give that
// double exactly.
TEST(Real48, ReadsWhatFreePascalReads) {
    // The comparison needs the compiler on the search path, and without it the test is skipped,
    // not failed.
    if (std::system("command -v fpc >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "fpc not installed";
    const std::vector<std::array<uint8_t, 6>> table = {
        {0x95, 0xB8, 0x1E, 0x3F, 0xB4, 0x16}, {0x81, 0, 0, 0, 0, 0x80},          {0x81, 0, 0, 0, 0, 0},
        {0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, {0x01, 0x01, 0, 0, 0, 0},          {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        {0x94, 0x12, 0x34, 0x56, 0x78, 0x1A}, {0x6A, 0xAB, 0xCD, 0xEF, 0x01, 0x23}, {0x98, 0x00, 0x00, 0x40, 0x3A, 0xE2},
        {0x00, 0x12, 0x34, 0x56, 0x78, 0x9A}};
    // The bytes go into the Pascal source as hexadecimal rows. No decimal number is parsed or
    // printed on the way, so rounding cannot enter through text.
    std::string consts;
    for (const auto& r : table) {
        consts += consts.empty() ? "(" : ", (";
        for (size_t i = 0; i < 6; ++i)
            consts += (i ? ", $" : "$") + platform::Format("%2.2X", {int{r[i]}});
        consts += ")";
    }
    TTestDir dir;
    const std::string n = std::to_string(table.size());
    std::ofstream(dir.Path + "/r48.pas")
        << "program r48;\nconst r: array[1.." << n << "] of real48 = (" << consts << ");\n"
        << "var f: file; d: double; i: integer;\n"
           "begin assign(f, paramstr(1)); rewrite(f, 1);\n"
           "  for i := 1 to " << n << " do begin d := r[i]; blockwrite(f, d, 8); end;\n"
           "  close(f); end.\n";
    ASSERT_EQ(std::system(("cd " + dir.Path + " && fpc -v0 -or48 r48.pas >/dev/null").c_str()), 0);
    ASSERT_EQ(std::system((dir.Path + "/r48 " + dir.Path + "/r48.bin").c_str()), 0);
    std::ifstream in(dir.Path + "/r48.bin", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One 8-byte double per row. A shorter file would make the copies below read past its end, so
    // the test stops here.
    ASSERT_EQ(bytes.size(), table.size() * 8);
    for (size_t i = 0; i < table.size(); ++i) {
        double d = 0;
        // The doubles are copied byte for byte, which works because the program that wrote them
        // ran on the same machine.
        std::memcpy(&d, bytes.data() + 8 * i, 8);
        EXPECT_EQ(Real48ToDouble(table[i].data()), d) << i;
    }
}

TEST_F(SezGeusGroma, GeusFileOpensWithItsPointsFromOffset66) {
    const std::string name = Path("mapa1234.dat");
    // GeusBod takes Y before X, so 744123.25 has to come back as XY.Y. The file is a 66-byte
    // header followed by one 33-byte record.
    WriteBytes(name, GeusHlavicka() + GeusBod(12, 1234, 5, 744123.25, 1045678.5, 310.25, '2'));
    auto l = Otevri(name);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->XSourceType, "GEUS");
    // The extension is reported in capitals although the file name has small letters.
    EXPECT_EQ(l->SezExt(), ".DAT");
    EXPECT_EQ(l->Fstat, fsOpen | fsReadOnly);
    EXPECT_TRUE(l->ReadOnly());
    // The locality comes from the file name: mapa1234 gives mapa12.
    EXPECT_EQ(l->FLokalita, "mapa12");
    ASSERT_EQ(l->Count(), 1);
    ASSERT_TRUE(l->GetBod(KM(12, 1234, 5)));
    const TDSezRec_2& b = l->XYZData()->ActBod->FBod();
    // Quality 2 goes into both codes, and the one position of the record serves as both XY and
    // XYpol.
    EXPECT_EQ(+b.KK.K_O, 2);
    EXPECT_EQ(+b.KK.K_P, 2);
    EXPECT_NEAR(+b.XY.X, 1045678.5, 1e-9);
    EXPECT_NEAR(+b.XY.Y, 744123.25, 1e-9);
    EXPECT_NEAR(+b.Z, 310.25, 1e-9);
    EXPECT_EQ(TDPoint{b.XYpol}, TDPoint{b.XY});
    EXPECT_EQ(+b.BStatS1, 32768);
    EXPECT_EQ(+b.yxzp, 17);
    // 14 is 2 + 4 + 8, the flags for number, coordinates and height.
    EXPECT_EQ(+b.BStatS, 14);
    // By number the stored form: the one quality word, no position.
    TLSezRec_2 L;
    ASSERT_TRUE(l->GetXYL(KM(12, 1234, 5), L));
    EXPECT_EQ(L.KK.TpObr(), 2);
    EXPECT_EQ(+L.XYpol.X, UndefCoordL);
    EXPECT_FALSE(l->GetXYL(KM(12, 1234, 6), L));
}

TEST_F(SezGeusGroma, GeusQualityAbove3HasNoPositionAndDeletedRecordsAreSkipped) {
    const std::string name = Path("b.DAT");
    // Quality 5 is above 3, so K_P stays 0 and XYpol undefined. The second record has a zero type
    // byte, which marks it as deleted.
    WriteBytes(name, GeusHlavicka() + GeusBod(1, 7, 1, 1, 2, 0, '5') + GeusBod(1, 7, 2, 3, 4, 0, '\0'));
    auto l = Otevri(name);
    ASSERT_EQ(l->Count(), 1); // the index leaves the deleted record out
    ASSERT_TRUE(l->GetBod(KM(1, 7, 1)));
    const TDSezRec_2& b = l->XYZData()->ActBod->FBod();
    EXPECT_EQ(+b.KK.K_O, 5);
    EXPECT_EQ(+b.KK.K_P, 0);
    EXPECT_TRUE(JeNullDP(b.XYpol));
    EXPECT_EQ(+b.BStatS1, 0);
    int walked = 0;
    // The walk must skip the deleted record on its own, apart from the index. The comma operator
    // counts the call and then returns false.
    l->XYZData()->FisrtLastExec([&](void*) { return ++walked, false; });
    EXPECT_EQ(walked, 1);
}

TEST_F(SezGeusGroma, RefusedFilesNameThemselves) {
    const std::string geus = Path("spatny.dat");
    // The extra byte makes 66 + 33 + 1 = 100, so the rest after the header is no longer a whole
    // number of records.
    WriteBytes(geus, GeusHlavicka() + GeusBod(1, 1, 1, 1, 1, 1, '3') + "x");
    EXPECT_EQ(Chyba(geus), geus + " #13 není seznam Geus");
    std::string bezZnacky = GeusHlavicka() + GeusBod(1, 1, 1, 1, 1, 1, '3');
    // The header holds the record length 33 at offset 24; 32 there is refused even though the size
    // of the file fits.
    bezZnacky[24] = 32;
    WriteBytes(geus, bezZnacky);
    EXPECT_EQ(Chyba(geus), geus + " #13 není seznam Geus");
    EXPECT_EQ(Chyba(Path("nic.dat")), Path("nic.dat") + " nenalezen");
    EXPECT_EQ(Chyba(Path("nic.crd")), Path("nic.crd") + " nenalezen");

    const std::string groma = Path("spatny.crd");
    // The file begins like a Groma file, but the fourth letter is not a known version.
    WriteBytes(groma, "GRMX" + std::string(200, '\0'));
    EXPECT_EQ(Chyba(groma), groma + " #13 není seznam Groma");
    // The constructor throws after the file was opened, so it must be closed on that path too.
    EXPECT_FALSE(DrziSoubor(groma));
    // Two bytes are fewer than the four-letter mark, so even reading the mark has to cope with the
    // end of the file.
    WriteBytes(groma, "GR");
    EXPECT_EQ(Chyba(groma), groma + " #13 není seznam Groma");
    EXPECT_FALSE(DrziSoubor(groma));
    // Nothing is left open and nothing was written.
    EXPECT_FALSE(DrziSoubor(geus));
    EXPECT_EQ(std::filesystem::file_size(groma), 2u);
}

TEST_F(SezGeusGroma, GromaVersion2Is12DigitUntilARecordHasAHighGroupByte) {
    const std::string name = Path("body.crd");
    // The group value 120005 is 12 × 10000 + 5, that is ku 12 and na 5.
    WriteBytes(name, GromaHlavicka2() + GromaBod2(0, 120005, 7, 1045000.5, 744000.25, '9', "hranice") +
                         GromaBod2(0, 120005, 8, 1, 2, '4'));
    {
        // The inner block closes the list before the same file is written again.
        auto l = Otevri(name);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->XSourceType, "GROMA");
        EXPECT_EQ(l->TypCis(), 7);
        EXPECT_FALSE(l->XYZData()->Groma15);
        ASSERT_EQ(l->Count(), 2);
        ASSERT_TRUE(l->GetBod(KM(12, 5, 7)));
        const TXyzActPoint& a = *l->XYZData()->ActBod;
        EXPECT_EQ(+a.FBod().KK.K_O, 3); // "9" is no quality code
        EXPECT_EQ(+a.FBod().znb, 'A');
        EXPECT_EQ(+a.FBod().Z, 250.5);
        EXPECT_EQ(+a.FBod().XY.X, 1045000.5);
        EXPECT_EQ(a.FPoznamka, "hranice");
        ASSERT_TRUE(l->GetBod(KM(12, 5, 8)));
        EXPECT_EQ(+a.FBod().KK.K_O, 4);
    }
    // One record with b4 1 among them: the group number has 40 bits.
    TFakePrehled prehled;
    // The overview is needed while the file is opened, when the prefixes are worked out. It is
    // unbound right after, and the lookup of 6930 below still succeeds.
    SetPrehledKU(&prehled);
    // This is 60000812345, too large for 32 bits. The record stores 13 in its high byte and
    // 4166237497 in the low 32 bits.
    const uint64_t g = 600008ull * 100000 + 12345;
    WriteBytes(name, GromaHlavicka2() + GromaBod2(0, 5, 1, 1, 2, '3') + GromaBod2(1, 0, 2, 3, 4, '3') +
                         GromaBod2(static_cast<uint8_t>(g >> 32), static_cast<uint32_t>(g), 3, 5, 6, '8', "\x8Elu\x9Dou\xE8k\xFD")); // Windows-1250
    auto l = Otevri(name);
    SetPrehledKU(nullptr);
    ASSERT_TRUE(l);
    // A single high byte other than 0 switches the whole list to fifteen digits, including the
    // first record, whose high byte is 0.
    EXPECT_EQ(l->TypCis(), 8);
    EXPECT_TRUE(l->XYZData()->Groma15);
    EXPECT_EQ(l->SezTyp(), ss_qy15);
    ASSERT_EQ(l->Count(), 3);
    // 2^32 splits into territory 42949 and record 67296; 600008 gets the prefix of its serial number.
    EXPECT_TRUE(l->GetBod(TCisloBoduKM::Of(MakeCisloBoduM(42949, 0, 67296, 2))));
    ASSERT_TRUE(l->GetBod(TCisloBoduKM::Of(MakeCisloBoduM(600008, 6930, 12345, 3))));
    // The note is stored in Windows-1250 and must come out as UTF-8.
    EXPECT_EQ(l->XYZData()->ActBod->FPoznamka, "Žluťoučký");
    // Code 8 is kept in a fifteen-digit list.
    EXPECT_EQ(l->XYZData()->ActBod->FBod().KK.K_O, 8);
}

TEST_F(SezGeusGroma, GromaHeaderBeyondTheFileGivesNoPoints) {
    const std::string name = Path("kratky.CRD");
    // The file has 1004 bytes, less than the 16796-byte version 2 header. It still opens, as an
    // empty list.
    WriteBytes(name, "GRM2" + std::string(1000, '\0'));
    auto l = Otevri(name);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->Count(), 0);
    // A version 1 record cut by the end of the file is not read.
    std::string v1 = "GRMF" + std::string(94, '\0') + std::string(60, '\0') + std::string(30, '\0');
    // 130007 splits into ku 13 and na 7, and the point number 3 follows four bytes later.
    PutAt<int32_t>(v1, 98 + 2, 130007);
    PutAt<uint16_t>(v1, 98 + 6, 3);
    WriteBytes(name, v1);
    auto l1 = Otevri(name);
    ASSERT_EQ(l1->Count(), 1);
    EXPECT_TRUE(l1->GetBod(KM(13, 7, 3)));
    EXPECT_EQ(l1->XYZData()->ActBod->FBod().BStatS, bsXY); // no height flag
}

TEST_F(SezGeusGroma, FreeNumbersOfASketch) {
    const std::string name = Path("volna.dat");
    std::string f = GeusHlavicka();
    // The points are stored out of order, 9, 5, 6, so the gaps can be found only in number order.
    for (uint16_t bo : {9, 5, 6})
        f += GeusBod(3, 40, bo, 1, bo, 0, '3');
    f += GeusBod(3, 41, 9998, 1, 1, 0, '3');
    WriteBytes(name, f);
    auto l = Otevri(name);
    std::vector<std::string> s;
    l->VolnaCisla(MakeCisloBoduM2(-1, 3, 40, 0, 0), s);
    // Points 5, 6 and 9 leave 1 to 4, 7 to 8 and 10 to 9999. The first range starts with a
    // blank-padded 1, the later ones with four digits.
    EXPECT_EQ(s, (std::vector<std::string>{"   1..0004", "0007..0008", "0010..9999"}));
    s.clear();
    l->VolnaCisla(MakeCisloBoduM2(-1, 3, 41, 0, 0), s);
    EXPECT_EQ(s, (std::vector<std::string>{"   1..9997"}));
    s.clear();
    l->VolnaCisla(MakeCisloBoduM2(-1, 3, 42, 0, 0), s);
    // A sketch without points is one single range.
    EXPECT_EQ(s, (std::vector<std::string>{"   1..9999"}));
}

TEST_F(SezGeusGroma, WritesAreRefused) {
    const std::string name = Path("w.dat");
    const std::string bytes = GeusHlavicka() + GeusBod(3, 40, 1, 1, 1, 0, '3');
    WriteBytes(name, bytes);
    {
        auto l = Otevri(name);
        TDSezRec_2 b = Bod(3, 40, 2, 5, 5);
        // The record itself is valid, so the negative result comes from the list being read-only.
        EXPECT_LT(l->PutBod1(b, l->StatKolize, ""), 0);
        EXPECT_EQ(l->Count(), 1);
    }
    // The list is closed by now, so the comparison would also show anything written on closing.
    std::ifstream in(name, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), bytes);
}

} // namespace
} // namespace tarvo::test
