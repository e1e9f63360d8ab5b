#include "foundation/DMemRec_ParCis.h"

#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

TEST(PlochyVfkGp, WrittenBackOnFreeAndLoadedToTheSameRecords) {
    const fs::path file = fs::temp_directory_path() / ("plochy-" + std::to_string(getpid()) + ".txt");
    std::ofstream(file, std::ios::binary) << "KATUZE;ZDP;SK12;PARCIS;PARPOD;PARDIL;KATUZE_PUV;DRUPOZ;PLOCHA\r\n"
                                             "693936;0;2;37;1;0;0;13;332\r\n"
                                             "693936;0;2;37;1;0;0;14;999\r\n" // the same parcel again: refused
                                             "693936;0;1;12;0;0;0;13;x\r\n"   // not a number: 0
                                             "693936;0;1;13\r\n";             // too few fields
    {
        TPlochyVfkGpObj p;
        EXPECT_EQ(p.LoadPlochy(file.string()), 2);
        int32_t kult = -1, vym = -1;
        ASSERT_TRUE(p.NajdiParcelu(Parcela(693936, 2, 37, 1), kult, vym));
        EXPECT_EQ(kult, 13);
        EXPECT_EQ(vym, 332);
        ASSERT_TRUE(p.NajdiParcelu(Parcela(693936, 1, 12), kult, vym));
        EXPECT_EQ(vym, 0);
        EXPECT_FALSE(p.NajdiParcelu(Parcela(693936, 1, 13), kult, vym));
        EXPECT_EQ(kult, 0);
        EXPECT_EQ(vym, 0);
    }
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
    fs::remove(file);
}

} // namespace
} // namespace tarvo
