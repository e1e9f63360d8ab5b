#include "foundation/DLibType_Records.h"

#include "foundation/DLibType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

using namespace tarvo;

namespace {

class DLibTypeSearchWords : public ::testing::Test {
protected:
    void TearDown() override { ResetDLibType(); }
};

} // namespace

TEST_F(DLibTypeSearchWords, NastavGlobFlags) {
    LibTypeCtx().HledTypZakl = 0x0101;
    LibTypeCtx().HledTypAkt = 0x00FF;
    NastavGlobFlags(0x0020);
    EXPECT_EQ(LibTypeCtx().HledTypAkt, 0x0121);
    EXPECT_EQ(LibTypeCtx().HledTypZakl, 0x0101);
    NastavGlobFlags(0);
    EXPECT_EQ(LibTypeCtx().HledTypAkt, 0x0101);
}

TEST_F(DLibTypeSearchWords, NastavFlag1001) {
    struct Case {
        uint16_t zakl, akt;
        bool on;
        uint16_t outZakl, outAkt;
    };
    const Case cases[] = {
        {1, 3, true, 0x1001, 0x1003},
        {0x1001, 0x1003, false, 0x0001, 0x0003}, // bit 0x0001 stays
        {0, 0x1000, false, 0, 0},
        {0x0100, 0x0200, true, 0x1101, 0x1201},
    };
    for (const auto& c : cases) {
        LibTypeCtx().HledTypZakl = c.zakl;
        LibTypeCtx().HledTypAkt = c.akt;
        NastavFlag1001(c.on);
        EXPECT_EQ(LibTypeCtx().HledTypZakl, c.outZakl) << c.zakl << " " << c.on;
        EXPECT_EQ(LibTypeCtx().HledTypAkt, c.outAkt) << c.akt << " " << c.on;
    }
}

TEST_F(DLibTypeSearchWords, ResetRestoresRegistriesAndTables) {
    TStylCary s;
    s.Pocet = 2;
    s.Prvky = {9, 19};
    ASSERT_EQ(PridejStylCary(s), 27);
    ColorsCtx().TabIdx15[5] = 1;
    ResetDLibType();
    EXPECT_EQ(PocetStyluCary(), 26);
    EXPECT_EQ(PocetSraf(), 8);
    EXPECT_EQ(ColorsCtx().TabIdx15[5], 0);
}

TEST(DLibTypeRecords, DispHdrLayoutAndNaplnAtrRec) {
    const uint8_t bytes[8] = {1, 2, 0x04, 0x03, 5, 6, 0x08, 0x07};
    TDispHdr fromBytes;
    std::memcpy(&fromBytes, bytes, sizeof fromBytes);
    EXPECT_EQ(fromBytes.PenC, 1);
    EXPECT_EQ(fromBytes.PenW, 2);
    EXPECT_EQ(fromBytes.PenS, 0x0304);
    EXPECT_EQ(fromBytes.xxxx, 5);
    EXPECT_EQ(fromBytes.BruC, 6);
    EXPECT_EQ(fromBytes.BruS, 0x0708);

    const TDispHdr h = NaplnAtrRec(1, 2, 0x0304, 5, 6, 0x0708);
    EXPECT_EQ(std::memcmp(&h, bytes, sizeof bytes), 0);
}

TEST(DLibTypeRecords, TxParamLayout) {
    uint8_t bytes[40] = {0x34, 0x12, 7, 8, 0x90, 0x00, 9, 10};
    const double ext = 0.5, mx = 2.5, my = 1.75;
    std::memcpy(bytes + 8, &ext, 8);
    std::memcpy(bytes + 16, &mx, 8);
    std::memcpy(bytes + 24, &my, 8);
    bytes[32] = 11;
    TGdsTxParam p;
    std::memcpy(&p, bytes, sizeof p);
    EXPECT_EQ(p.fn, 0x1234);
    EXPECT_EQ(p.CernaT, 7);
    EXPECT_EQ(p.TypRfl, 8);
    EXPECT_EQ(p.fc, 0x90);
    EXPECT_EQ(p.TypRam, 9);
    EXPECT_EQ(p.ColRam, 10);
    EXPECT_EQ(p.ExtMez, ext);
    EXPECT_EQ(p.mx, mx);
    EXPECT_EQ(p.my, my);
    EXPECT_EQ(p.dhdr.PenC, 11);
}

TEST(DLibTypeRecords, BodNaCelu16) {
    struct Case {
        double x, y;
        uint16_t hi, lo;
    };
    const Case cases[] = {
        {-500, 250, 32763, 32770},
        {0, 0, 32768, 32768},
        {3276799, -3276800, 65535, 0},
        {3276800, -3276801, 65535, 0}, // just outside: 65536 and -0.01 before cutting
        {-3276899, 1e12, 0, 65535},    // -0.99 is cut to 0
        {-3276900, -1e12, 0, 0},
        {std::nan(""), 150.7, 0, 32769},
    };
    for (const auto& c : cases) {
        const uint32_t cell = BodNaCelu16({c.x, c.y});
        EXPECT_EQ(cell >> 16, c.hi) << c.x << " " << c.y;
        EXPECT_EQ(cell & 0xFFFF, c.lo) << c.x << " " << c.y;
    }
}

TEST(DLibTypeRecords, CellBoxes) {
    TWRect box = BodNaBox16({-500, 250});
    EXPECT_EQ(box.X1, 32770);
    EXPECT_EQ(box.Y1, 32763);
    EXPECT_EQ(box.X2, 32770);
    EXPECT_EQ(box.Y2, 32763);
    RozsirBox16({100, -300}, box);
    EXPECT_EQ(box.X1, 32765);
    EXPECT_EQ(box.Y1, 32763);
    EXPECT_EQ(box.X2, 32770);
    EXPECT_EQ(box.Y2, 32769);

    struct Case {
        TWRect b;
        bool overlap;
    };
    const Case cases[] = {
        {SetWRect(32770, 32769, 32800, 32800), true},  // corners touch
        {SetWRect(32771, 32700, 32800, 32800), false}, // one cell to the right
        {SetWRect(32700, 32770, 32800, 32800), false}, // one cell above
        {SetWRect(32766, 32764, 32767, 32765), true},  // inside
        {SetWRect(32000, 32000, 33000, 33000), true},  // around
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrekryvBox16(box, c.b), c.overlap) << c.b.X1 << " " << c.b.Y1;
        EXPECT_EQ(PrekryvBox16(c.b, box), c.overlap) << c.b.X1 << " " << c.b.Y1;
    }
}

TEST(DLibTypeRecords, NormujTxParam) {
    struct Case {
        double mx, my, outMx, outMy;
    };
    const Case cases[] = {
        {0, 2.537, 2.54, 2.54},
        {1.0, 0.05, 1.0, 0.1},
        {2000, 1.7, 1310.7, 1.7},
        {0.333, 1.011, 0.34, 1.02},
    };
    for (const auto& c : cases) {
        TGdsTxParam p;
        p.mx = c.mx;
        p.my = c.my;
        NormujTxParam(p);
        EXPECT_DOUBLE_EQ(p.mx, c.outMx) << c.mx << " " << c.my;
        EXPECT_DOUBLE_EQ(p.my, c.outMy) << c.mx << " " << c.my;
    }
}

TEST(DLibTypeRecords, JustifikaceDleSmeru) {
    struct Case {
        double gon;
        uint8_t code;
    };
    const Case cases[] = {
        {0, 0x90},   {10, 0x90},  {11, 0xA0},  {80, 0xA0},  {81, 0x60},    {100, 0x60},  {110, 0x60},
        {111, 0x20}, {190, 0x20}, {191, 0x10}, {210, 0x10}, {211, 0x00},   {290, 0x00},  {291, 0x40},
        {310, 0x40}, {311, 0x80}, {390, 0x80}, {391, 0x90}, {399.6, 0x90}, {10.4, 0x90}, {10.6, 0xA0},
    };
    const TDPoint a{1000, 2000};
    for (const auto& c : cases) {
        const double t = c.gon * std::numbers::pi / 200;
        const TDPoint b{a.X + 10 * std::cos(t), a.Y + 10 * std::sin(t)}; // bearing atan2(dY, dX)
        EXPECT_EQ(JustifikaceDleSmeru(a, b), c.code) << c.gon;
    }
    EXPECT_EQ(JustifikaceDleSmeru(a, {a.X + 0.0004, a.Y}), 0x00);
    EXPECT_EQ(JustifikaceDleSmeru(a, {a.X + 0.0006, a.Y}), 0x90);
}

TEST(DLibTypeRecords, ZdpSkToParcTyp) {
    struct Case {
        int32_t sk, zdp;
        bool origin;
        int32_t typ;
    };
    const Case cases[] = {
        {1, 3, true, 12}, {1, 3, false, 3}, {2, 4, true, 9}, {2, 4, false, 5},
        {2, 6, true, 11}, {2, 6, false, 7}, {2, 5, true, 2}, {0, 0, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZdpSkToParcTyp(c.sk, c.zdp, c.origin), c.typ) << c.sk << " " << c.zdp << " " << c.origin;
}

TEST(DLibTypeRecords, RozlozKodPrvku) {
    struct Case {
        int32_t code, hundreds, tens, units;
    };
    const Case cases[] = {
        {567, 5, 6, 7},     {22345, 223, 18, 1}, {22410, 224, 19, 1}, {23199, 231, 5, 1},
        {23700, 237, 5, 1}, {23899, 238, 9, 9},  {23000, 230, 0, 0},  {42, 0, 4, 2},
    };
    for (const auto& c : cases) {
        int32_t h = -1, t = -1, u = -1;
        RozlozKodPrvku(c.code, h, t, u);
        EXPECT_EQ(h, c.hundreds) << c.code;
        EXPECT_EQ(t, c.tens) << c.code;
        EXPECT_EQ(u, c.units) << c.code;
    }
}

TEST(DLibTypeRecords, DbTypZeJmena) {
    struct Case {
        const char* name;
        int32_t typ;
    };
    const Case cases[] = {
        {" asiado ", 5}, {"ALIAS", 15}, {"unknown", 0},    {"En_Cuzak", 1}, {"\tshp_dbf\r\n", 14},
        {"", 0},         {"TABLE2", 0}, {"MS CATALOG", 0}, {"zak_db", 11},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DbTypZeJmena(c.name), c.typ) << c.name;
}
