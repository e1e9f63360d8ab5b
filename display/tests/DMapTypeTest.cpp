/*
 * Conversions of point numbers, map codes, quality codes and display switches are checked against
 * tables of values, and then the files of fixed-size identifier records. The switches live in the
 * global display context, which their test resets at both ends. The file tests point the global
 * work folders at temporary ones and restore them afterwards. Records are numbered from 1, and the
 * two file classes differ in whether the file outlives its object.
 */
#include "display/DMapType.h"

#include "display/DgContext.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

namespace tarvo {
namespace {

TEST(DMapType, PointNumbersAsText) {
    struct Case {
        int32_t a;
        const char* text;
    };
    // The number is split by 10000: 12340056 gives 1234 and 0056. The high part is padded to five
    // places, a trailing zero of the low part is dropped, and 0 gives an empty text. For
    // 2147483647 the high part 214748 is reduced to 4748.
    const Case cases[] = {
        {12340056, " 1234.0056"}, {12340050, " 1234.005"}, {10001, "    1.0001"}, {0, ""},
        {100010001, "    1.0001"}, // a high part above 10000 loses 10000
        {2147483647, " 4748.3647"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObrCbToStr(c.a), c.text) << c.a;
    EXPECT_EQ(ObrCbToStrEx(12340050, false), "1234.005");
    EXPECT_EQ(ObrCbToStrEx(1000010001, false), "1.0001") << "above 100000 loses 100000";
    EXPECT_EQ(ObrCbToStrEx(1000010001, true), "100001.0001");
    EXPECT_EQ(ObrCbToStrEx(100010001, false), "10001.0001");
    EXPECT_EQ(ObrCbToStrEx(0, false), "");
    // The low three bits are the hundreds and the upper five the rest: 0x1A holds 2 and 3, hence
    // 203.
    EXPECT_EQ(DekodujBajtKodu(0x1A), 203);
    EXPECT_EQ(DekodujBajtKodu(0xFF), 731);
    struct KodCase {
        int32_t cislo;
        uint8_t kod;
        int32_t druhy;
    };
    // 203 packs into 2 + 3 * 8. Numbers such as 0, 130 and -5 fall back to the byte 9, which is
    // 101; 722 does so too, but also returns a second number, 21.
    const KodCase kody[] = {{203, 2 + 3 * 8, -1}, {0, 1 + 8, -1},  {130, 1 + 8, -1}, {-5, 1 + 8, -1},
                            {721, 7 + 21 * 8, -1}, {722, 9, 21}};
    for (const KodCase& c : kody) {
        uint8_t kod = 0;
        int32_t druhy = -1;
        MapTypKod(c.cislo, kod, druhy);
        EXPECT_EQ(kod, c.kod) << c.cislo;
        EXPECT_EQ(druhy, c.druhy) << c.cislo;
    }
    uint8_t kod = 0;
    int32_t druhy = 0;
    MapTypKod(312, kod, druhy);
    EXPECT_EQ(DekodujBajtKodu(kod), 312) << "the reverse";
}

TEST(DMapType, LimitDeviationsOfTheQualityCodes) {
    // Compared exactly: the mean errors are single-precision numbers.
    EXPECT_EQ(MezniOdchylka(1), 0.1131370824610367);
    EXPECT_EQ(MezniOdchylka(3), 0.3959797991503406);
    EXPECT_EQ(MezniOdchylka(5), 1.4142135623730951);
    EXPECT_EQ(MezniOdchylka(8), 2.8284271247461903);
    // Codes outside 1 to 8 get the limit of mean error 0.14 in double precision, 2 * sqrt(2) *
    // 0.14. Code 3 takes the same 0.14 through single precision and so differs in the ninth
    // decimal place.
    EXPECT_EQ(MezniOdchylka(0), 0.3959797974644666);
    EXPECT_EQ(MezniOdchylka(9), 0.3959797974644666);
}

TEST(DMapType, DisplaySwitchesAndTheirWord) {
    ResetDisplayContext();
    for (int32_t k = 1; k <= 12; ++k)
        EXPECT_EQ(Prepinac(k), k == 5 || k == 6 || k == 8) << k;
    uint16_t w = 0;
    PrepinaceDoBitu(w);
    // Switch k is bit k - 1: switches 5, 6 and 8 give 0x10 + 0x20 + 0x80 = 0xB0.
    EXPECT_EQ(w, 0x00B0);
    w = 0xF00F;
    PrepinaceDoBitu(w);
    EXPECT_EQ(w, 0xF0B0) << "the bits above 2048 stay, those of the switches follow them";

    SetPrepinac(12, true);
    SetPrepinac(5, false);
    SetPrepinac(1, true);
    std::array<bool, 12> before{};
    for (int32_t k = 1; k <= 12; ++k)
        before[size_t(k - 1)] = Prepinac(k);
    w = 0;
    PrepinaceDoBitu(w);
    EXPECT_TRUE(PrepinaceZBitu(w)) << "switch 12";
    for (int32_t k = 1; k <= 12; ++k)
        EXPECT_EQ(Prepinac(k), before[size_t(k - 1)]) << k;
    // Every bit except that of switch 12 is set; the result follows switch 12, while the other
    // switches are taken over, as switch 11 shows.
    EXPECT_FALSE(PrepinaceZBitu(0x0800 ^ 0xFFFF));
    EXPECT_TRUE(Prepinac(11));
    ResetDisplayContext();
    EXPECT_TRUE(Prepinac(5)) << "a fresh context starts over";
}

// The work folder of the identifier files, set for one test and put back after it.
class DMapTypeFiles : public ::testing::Test {
protected:
    void SetUp() override {
        FOld = FilesCtx().TempDir;
        FOldWs = FilesCtx().LocwsDir;
        FilesCtx().TempDir = Temp.Path + "/";
        // Cleared because this folder, when set, is used for the files in place of TempDir.
        FilesCtx().LocwsDir.clear();
    }
    void TearDown() override {
        FilesCtx().TempDir = FOld;
        FilesCtx().LocwsDir = FOldWs;
    }
    // The file number sits in the first byte and a tag in the last, so a record can still be
    // recognised after its file number has changed or it has moved.
    static std::array<uint8_t, 16> Rec(uint8_t file, uint8_t tag) {
        std::array<uint8_t, 16> r{};
        r[0] = file;
        r[15] = tag;
        return r;
    }
    std::array<uint8_t, 16> At(tIdent_Skup& f, int32_t n) {
        std::array<uint8_t, 16> r{};
        EXPECT_TRUE(f.GetElement(n, r.data())) << n;
        return r;
    }

    test::TTestDir Temp, Ws;
    std::string FOld, FOldWs;
};

TEST_F(DMapTypeFiles, ElementRecordsInThePrivateFolder) {
    std::string name;
    {
        tIdentElem e("ident.tmp");
        ASSERT_TRUE(e.HasFile());
        name = e.FileName();
        EXPECT_EQ(std::filesystem::path(name).parent_path(), std::filesystem::path(Temp.Path)) << name;
        for (uint8_t f : {1, 2, 3})
            e.AddElement(Rec(f, f).data());
        EXPECT_EQ(e.PocElement(), 3);
        std::array<uint8_t, 16> r{};
        EXPECT_FALSE(e.GetElement(0, r.data()));
        EXPECT_FALSE(e.GetElement(4, r.data()));

        // Cancelling file 2 sets its records to 0 and moves higher file numbers down by one, so 3
        // becomes 2; no record is removed.
        e.OznacZrus(2);
        EXPECT_EQ(At(e, 1)[0], 1);
        EXPECT_EQ(At(e, 2)[0], 0);
        EXPECT_EQ(At(e, 3)[0], 2);

        // Writing beyond the end extends the file: with three records, number 5 makes the count 5,
        // and record 4 comes into being in between.
        EXPECT_TRUE(e.PutElement(5, Rec(7, 5).data()));
        EXPECT_EQ(e.PocElement(), 5);
        EXPECT_EQ(At(e, 5), Rec(7, 5));
        EXPECT_FALSE(e.PutElement(0, Rec(7, 0).data()));

        // Deleting shifts the later records down by one, so the former record 5 is now number 4
        // and number 5 no longer exists.
        EXPECT_TRUE(e.DelElement(1));
        EXPECT_EQ(e.PocElement(), 4);
        EXPECT_EQ(At(e, 1), Rec(0, 2));
        EXPECT_EQ(At(e, 2), Rec(2, 3));
        EXPECT_EQ(At(e, 4), Rec(7, 5));
        EXPECT_FALSE(e.DelElement(5));
        EXPECT_TRUE(std::filesystem::exists(name));
    }
    EXPECT_FALSE(std::filesystem::exists(name)) << "gone with the object";
}

// With LOCWS the files lie there; an existing file opened again starts empty; a folder that is not
// there leaves the object without a file.
TEST_F(DMapTypeFiles, GroupFilesInTheWorkFolder) {
    FilesCtx().LocwsDir = Ws.Path + "/";
    {
        tIdent_Skup s("skup.dat", 8, true);
        ASSERT_TRUE(s.HasFile());
        EXPECT_EQ(s.FileName(), Ws.Path + "/skup.dat");
        // Eight bytes, matching the record size given to the constructor; AddElement gets a bare
        // pointer and cannot check it.
        const uint64_t v = 42;
        s.AddElement(&v);
        s.AddElement(&v);
        EXPECT_EQ(s.PocElement(), 2);
    }
    ASSERT_TRUE(std::filesystem::exists(Ws.Path + "/skup.dat")) << "a group file stays";
    tIdent_Skup again("skup.dat", 8, false);
    ASSERT_TRUE(again.HasFile());
    EXPECT_EQ(again.PocElement(), 0);

    FilesCtx().LocwsDir = Ws.Path + "/missing/";
    tIdent_Skup none("skup.dat", 8, false);
    EXPECT_FALSE(none.HasFile());
    const uint64_t v = 1;
    // Without a file, adding is ignored silently and the count stays 0, whereas PutElement reports
    // the failure; callers can ask HasFile first.
    none.AddElement(&v);
    EXPECT_EQ(none.PocElement(), 0);
    EXPECT_FALSE(none.PutElement(1, &v));
}

} // namespace
} // namespace tarvo
