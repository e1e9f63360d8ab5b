#include "formats/rgt/KnGds.h"

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Text.h" // BufToHex
#include "formats/rgt/tests/RgtFixture.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tarvo::test {
namespace {

// Bytes of a stored record, put at their offsets by the test.
struct TRecBytes {
    explicit TRecBytes(size_t n) : B(n, 0) {}
    template <class T> TRecBytes& At(size_t ofs, T v) {
        std::memcpy(B.data() + ofs, &v, sizeof v);
        return *this;
    }
    TRecBytes& Str(size_t ofs, const std::string& s) {
        B[ofs] = uint8_t(s.size());
        std::memcpy(B.data() + ofs + 1, s.data(), s.size());
        return *this;
    }
    TRecBytes& Rect(size_t ofs, const TDRect& r) {
        return At(ofs, r.X1).At(ofs + 8, r.Y1).At(ofs + 16, r.X2).At(ofs + 24, r.Y2);
    }
    // Two digits a byte, the low one first.
    std::string Hex() const { return BufToHex(B.data(), uint16_t(B.size())); }
    std::vector<uint8_t> B;
};

std::string LvlHex(int32_t maxMer, const TDRect& lim, const std::string& name = "") {
    return TRecBytes(76).At<uint16_t>(0, 0).At<int32_t>(4, maxMer).Rect(8, lim).Str(40, name).Hex();
}
std::string VykHex(uint16_t mapID, const std::string& title, const std::string& file, const TDRect& lim) {
    return TRecBytes(92).At(0, mapID).Str(4, title).Str(36, file).Rect(56, lim).Hex();
}

class KnGdsTest : public TRgtTest {
protected:
    void SetUp() override {
        TRgtTest::SetUp();
        RgtPorts().NewVrgKnLink = [this](TGDSource&) {
            auto l = std::make_unique<TFakeKnLink>(std::vector<TDefRow>{});
            link = l.get();
            return std::unique_ptr<TVrgKnLinkPort>(std::move(l));
        };
    }
    TGDSKn& Open(const std::string& file) {
        set = TGDSKn::CreateObj(broker.get(), file, 64).release();
        broker->InsertComponent(std::unique_ptr<TGDSource>(set));
        return *set;
    }
    // A set of DGN sheets in two levels over copies of smalltest.dgn (k1.dgn there already), with a user
    // appearance file; its file.
    std::string DgnSet(const TDRect& range) {
        Dgn("listy/k2.dgn");
        dir.Write("ufeat.txt", "x;Plot;Hint1;2;1;5;0;0;0;x;x;\r\n");
        return dir.Write(
            "kn.VRG",
            "[INIT]\r\nDB_DIR=\r\nVYK_DIR=listy\r\nVYKLVL=2\r\nDGN_ENTITY=3\r\nUSERFEAT=ufeat.txt\r\n"
            "[VYKRESY_0]\r\nVYK_LVL=" +
                LvlHex(5000, range) + "\r\nCOUNT=1\r\nVYK_1=" + VykHex(5, "Lhota", "k1.dgn", range) +
                "\r\n[VYKRESY_1]\r\nVYK_LVL=" + LvlHex(50000, range) +
                "\r\nCOUNT=1\r\nVYK_1=" + VykHex(0, "", "k2.dgn", range) + "\r\n");
    }
    std::string Error(const std::string& text) {
        const std::string f = dir.Write("e.VRG", text);
        try {
            Open(f);
        } catch (const platform::Exception& e) {
            return e.what();
        }
        return {};
    }

    TGDSKn* set = nullptr;
    TFakeKnLink* link = nullptr;
};

TEST(KnGdsHex, RecordsLowDigitFirst) {
    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"0100", {0x10, 0x00, 0, 0}},
        {"A5f", {0x5A, 0, 0, 0}},    // an odd digit is no pair
        {"G1021x", {0, 0x20, 0, 0}}, // a character that is no digit makes its byte 0
        {"0102030405", {0x10, 0x20, 0x30, 0x40}},
        {"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b(4, 0xEE);
        HexToRec(c.text, b.data(), b.size());
        EXPECT_EQ(b, c.bytes) << c.text;
    }
}

TEST_F(KnGdsTest, ReadsTheLevelsSheetsFoldersAndLink) {
    dir.Write("sady/kn/ufeat.txt", "x;Plot;Hint1;2;1;5;0;0;0;x;x;\r\n");
    std::string text =
        "[INIT]\r\nDB_DIR=db\r\nVYK_DIR=listy\\\r\nVYKLVL=5\r\nDGN_ENTITY=17\r\nUSERFEAT=ufeat.txt\r\n";
    const TDRect lim{100, 200, 300, 400};
    for (int n = 0; n < 5; ++n)
        text += "[VYKRESY_" + std::to_string(n) + "]\r\nVYK_LVL=" + LvlHex(7000 + n, lim) +
                (n == 1 ? "\r\nMAXMER=9000" : "\r\nMAXMER=0") +
                "\r\nCOUNT=2\r\nVYK_1=" + VykHex(5, "Lhota", "k1.dgn", lim) +
                "\r\nVYK_2=" + VykHex(6, "Dvur", "k2.DGE", lim) + "\r\n";
    const std::string file = dir.Write("sady/kn/kn.VRG", text);
    TGDSKn& s = Open(file);
    ASSERT_EQ(s.LvlCount(), 3) << "at most three levels";
    EXPECT_EQ(s.LvlMaxMer(0), 7000) << "MAXMER 0 keeps the record's";
    EXPECT_EQ(s.LvlMaxMer(1), 9000);
    EXPECT_EQ(s.LvlList[0]->Count, 2);
    EXPECT_EQ(s.LvlVyk(0)[0].Typ, VykDgn);
    EXPECT_EQ(s.LvlVyk(0)[1].Typ, VykNic) << "a .DGE sheet is not opened in a set";
    EXPECT_EQ(s.VykTyp0, VykDgn);
    EXPECT_EQ(+s.LvlVyk(0)[0].Vyk.MapID, 5);
    EXPECT_DOUBLE_EQ(s.GetExtents().X2, 300);
    EXPECT_EQ(s.DbDir, dir.Path + "/sady/kn/db/");
    EXPECT_EQ(s.VykDir, dir.Path + "/sady/kn/listy/");
    EXPECT_EQ(s.KN_Entity, 17);
    EXPECT_EQ(s.JmUFeat, dir.Path + "/sady/kn/ufeat.txt");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(s.KnLink(), link);
    EXPECT_EQ(link->DbPath, s.DbDir);
    EXPECT_EQ(link->Entity, 17);
    EXPECT_TRUE(link->ReadOnly);
    EXPECT_EQ(link->StartPath, dir.Path + "/sady/kn/");

    // Information texts of a definition point by the sheet titles of the first level.
    TObjSelect o;
    o.Source = s.GdsHandle();
    o.Data.IDO4 = 1234005;
    o.Data.SetIPoz(5);
    EXPECT_EQ(s.SelObjInfo(o), "0 1234.005 005:Lhota");
    std::vector<std::string> ss;
    s.SelObjList(o, ss);
    EXPECT_EQ(ss, (std::vector<std::string>{"Porcis=005 KU=Lhota", "Skup=0 Číslo=1234.005 Dblink=1234005"}));
    o.Data.SetIPoz(8);
    o.Data.IDO4 = 2 * 100000000LL + 15 * 1000 + 2;
    EXPECT_EQ(s.SelObjInfo(o), "2 15.002 008:????");

    EXPECT_TRUE(s.TestSourceName(dir.Path + "/sady/kn/listy/K1.DGN"));
    EXPECT_FALSE(s.TestSourceName(dir.Path + "/sady/kn/k1.dgn"));
}

TEST_F(KnGdsTest, MissingKeysRaiseTheirMessages) {
    const std::string lvl = "VYK_LVL=" + LvlHex(5000, {0, 0, 1, 1});
    const std::string vyk = VykHex(1, "A", "a.dgn", {0, 0, 1, 1});
    const std::string init = "DB_DIR=\r\nVYK_DIR=\r\nDGN_ENTITY=3\r\n";
    struct Case {
        std::string text, error;
    };
    const Case cases[] = {
        {"[INIT]\r\nVYK_DIR=\r\nVYKLVL=1\r\nDGN_ENTITY=3\r\n", "DB_DIR=?"},
        {"[INIT]\r\nDB_DIR=\r\nVYKLVL=1\r\nDGN_ENTITY=3\r\n", "VYK_DIR=?"},
        {"[INIT]\r\n" + init + "VYKLVL=0\r\n", "VYKLVL=?"},
        {"[INIT]\r\nDB_DIR=\r\nVYK_DIR=\r\nVYKLVL=1\r\n", "DGN_ENTITY=?"},
        {"[INIT]\r\n" + init + "VYKLVL=1\r\n[VYKRESY_0]\r\nCOUNT=1\r\nVYK_1=" + vyk + "\r\n",
         "VYKRESY_0 - VYK_LVL"},
        {"[INIT]\r\n" + init + "VYKLVL=2\r\n[VYKRESY_0]\r\n" + lvl + "\r\nCOUNT=1\r\nVYK_1=" + vyk +
             "\r\n[VYKRESY_1]\r\n" + lvl + "\r\nCOUNT=0\r\n",
         "VYKRESY_1 - COUNT"},
        {"[INIT]\r\n" + init + "VYKLVL=1\r\n[VYKRESY_0]\r\n" + lvl + "\r\nCOUNT=2000000000\r\nVYK_1=" + vyk +
             "\r\n",
         "VYKRESY_0 - VYK_2"},
        {"[INIT]\r\n" + init + "VYKLVL=1\r\n[VYKRESY_0]\r\n" + lvl + "\r\nCOUNT=1\r\nVYK_1=" + vyk + "\r\n",
         ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Error(c.text), c.error) << c.text;
    EXPECT_EQ(set->DbDir, dir.Path + "/") << "empty folders are the set's own";
}

TEST_F(KnGdsTest, TheDgnKindTakesItsLevelDataFromTheFirstSheet) {
    if (Dgn("listy/k1.dgn").empty())
        GTEST_SKIP() << "smalltest.dgn is not there";
    const TDRect range = DgnRange(dir.Path + "/listy/k1.dgn");
    TGDSKn& s = Open(DgnSet(range));
    const TDgnObj first(dir.Path + "/listy/k1.dgn", 64, nullptr);
    const TDgnParLvl* b = s.DgnBlock(views[0]->Param(&s));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Lvl, first.DgnV.VT1LEV);
    EXPECT_EQ(b->Stat, first.SymbMask);
    EXPECT_EQ(b->Sym, first.SymbLvl);
    EXPECT_EQ(s.DgnMapCol, first.MapColor);
    EXPECT_EQ(s.LvlArr0, first.LvlArr);
    ASSERT_NE(s.UFeat, nullptr);
    EXPECT_EQ(s.DgnLvl0.FeatMode, 3);

    // The most detailed level's sheet gets the set's level settings in its view parameter.
    Look(*views[0], 1000, range);
    s.VarDrawTyp(views[0].get(), 0);
    ASSERT_EQ(Opened.size(), 1u);
    TGDSource* sheet = s.LvlVyk(0)[0].Layer();
    ASSERT_NE(sheet, nullptr);
    const TGdsVParam* p = views[0]->Param(sheet);
    ASSERT_TRUE(p && p->LvlLen == int32_t(sizeof(TDgnParLvl)));
    EXPECT_EQ(std::memcmp(p->LvlD, &s.DgnLvl0, sizeof(TDgnParLvl)), 0);
    EXPECT_TRUE(sheet->ExtDbLink);
    EXPECT_EQ(sheet->MapID(), 5);
}

// The view lets go of the set's parameter while its levels window is open: the change confirmed there
// reaches no freed parameter.
TEST_F(KnGdsTest, AParameterFreedUnderTheLevelsWindowIsLeftAlone) {
    if (Dgn("listy/k1.dgn").empty())
        GTEST_SKIP() << "smalltest.dgn is not there";
    TGDSKn& s = Open(DgnSet(DgnRange(dir.Path + "/listy/k1.dgn")));
    ASSERT_NE(views[0]->Param(&s), nullptr);
    bool asked = false;
    RgtPorts().EditDgnLvl = [&](TDgnParLvl& p, double&, const std::string&, const std::array<int32_t, 64>&,
                                const TColorTable256&) {
        asked = true;
        views[0]->ParView()->DelGDS(&s);
        p.OneColor = 9;
        return true;
    };
    EXPECT_FALSE(EditViewParams(*views[0], s));
    EXPECT_TRUE(asked);
    EXPECT_EQ(views[0]->Param(&s), nullptr);
}

} // namespace
} // namespace tarvo::test
