// The binding layouts of the plan's parcel and part records.
#include "geomplan/GpRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tarvo::test {
namespace {

// Compares the plan's packed records with byte images written by hand at literal offsets. Each
// test fills a record by its fields, copies its memory out and expects the same bytes, so a moved,
// resized or padded field fails even if the code still compiles. Saved plans hold such records as
// raw bytes, so a change here means a change of the file format.
template <class T> void Put(std::vector<uint8_t>& b, size_t at, const T& v) {
    // The offsets needn't be aligned for the type, so the value is copied; at + sizeof v must stay
    // within b, which isn't checked.
    std::memcpy(b.data() + at, &v, sizeof v);
}

// A parcel record built field by field has the bytes the layout gives.
TEST(GpRecords, TheParcelRecordHasTheLayoutsBytes) {
    TGpPloMemRecN r;
    r.ind_ = 7;
    r.LvN = 1234;
    r.kval = 2;
    r.NeIdent = 1;
    r.Stat_PlN = 0x5;
    r.ci2.ID_PAR = 987654321012;
    r.ci2.ccN.ParPodDil = 1700 * 10000 + 30;
    r.area = 125.5;
    r.areaGP = 126.25;
    // Filled to its full 29 characters, so that a slot one byte too short or long would shift what
    // follows.
    r.kult = TShortString<29>::Of(std::string(29, 'K'));
    r.budo = TShortString<29>::Of(std::string(29, 'B'));
    r.DefB = {100, -200};
    r.PloUz = 126;
    r.DruhBud = 3;
    r.ZpVyBud = 4;
    r.GpSpecial = 1;
    // Starting from zeros also demands that fields not set above are zero. The vectors' lengths
    // are compared too, so the record must be exactly 139 bytes.
    std::vector<uint8_t> want(139, 0);
    Put(want, 0, int32_t(7));
    Put(want, 4, int32_t(1234));
    want[8] = 2;
    want[9] = 1;
    Put(want, 10, uint16_t(5));
    Put(want, 12 + 8, int64_t(987654321012));
    // Nested offsets are added up: the identity starts at 12, its parcel number 20 further and the
    // combined number 4 into that, so 17000030 stands at byte 36.
    Put(want, 12 + 20 + 4, int32_t(1700 * 10000 + 30));
    Put(want, 48, 125.5);
    Put(want, 56, 126.25);
    // Length byte and 29 characters make 30: 64 + 30 = 94 for the second string and 94 + 30 = 124
    // for the point.
    want[64] = 29;
    std::memset(want.data() + 65, 'K', 29);
    want[94] = 29;
    std::memset(want.data() + 95, 'B', 29);
    Put(want, 124, int32_t(100));
    Put(want, 128, int32_t(-200));
    Put(want, 132, int32_t(126));
    want[136] = 3;
    want[137] = 4;
    want[138] = 1;
    std::vector<uint8_t> got(sizeof r);
    std::memcpy(got.data(), &r, sizeof r);
    EXPECT_EQ(got, want);
    // The other direction: the handwritten bytes are read as a record.
    TGpPloMemRecN back;
    std::memcpy(&back, want.data(), sizeof back);
    EXPECT_EQ(back.kult, r.kult) << "both full short strings read back";
    EXPECT_EQ(back.budo, r.budo);
}

TEST(GpRecords, ThePartRecordHasTheLayoutsBytes) {
    TDilPlochGPN d;
    d.IndKn = 3;
    d.IndKnN = -2;
    d.DstatX = 0x18;
    d.ciDil.ind = 9;
    d.pDil = 12.34;
    d.pDilUz = 12;
    d.WGrp = 5;
    std::vector<uint8_t> got(sizeof d);
    std::memcpy(got.data(), &d, sizeof d);
    std::vector<uint8_t> want(260, 0);
    Put(want, 0, int32_t(3));
    Put(want, 4, int32_t(-2));
    // Not set above: -1 is what a new record holds here, so the default is part of the expected
    // bytes.
    Put(want, 8, int32_t(-1));
    Put(want, 12, int32_t(0x18));
    Put(want, 160, int32_t(9));
    Put(want, 228, 12.34);
    Put(want, 236, int32_t(12));
    Put(want, 248, int32_t(5));
    EXPECT_EQ(got, want) << "the two in-memory links stay zero";
}

} // namespace
} // namespace tarvo::test
