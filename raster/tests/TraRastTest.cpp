/*
 * Exercises the key file kept beside a raster: its name, its loading, adding keys, and what
 * happens when it is missing, damaged or cannot be written. A fixture joins a fake owner and a
 * plain raster in a test folder under a fixed clock. A changed list is written when it is
 * destroyed, so the tests close it in an inner block and then look at the file through a second
 * list, the free functions or the raw bytes.
 */
#include "raster/TraRast.h"

#include "FakeRasterOwner.h"
#include "RasterTestDir.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include <zlib.h>

namespace tarvo {
namespace {

using test::TFakeRasterOwner;
using test::TPlainRaster;

// The owner and the raster refer to each other. Members are built in declaration order, so own
// must stay above ras, whose constructor takes its address; SetUp then sets the link back.
class KeyFileTest : public test::TRasterDirTest {
protected:
    void SetUp() override {
        TRasterDirTest::SetUp();
        SetKeyClock([] { return 46000.25; });
        own.Raster = &ras;
        own.Name = Path("mapa.tif");
    }
    void TearDown() override {
        // The clock is set through a free function and not on the fixture, so without this reset
        // it would stay in force for later tests.
        SetKeyClock({});
        TRasterDirTest::TearDown();
    }
    std::string Bytes(const std::string& name) const { return platform::ReadWholeFile(name); }

    TFakeRasterOwner own;
    TPlainRaster ras{&own, rext_TIF};
};

TEST_F(KeyFileTest, NamesFollowTheRasterKind) {
    // The first and last letters of the extension are kept and wx is added in the same case: tif
    // gives tfwx, TBM gives TMWX.
    EXPECT_EQ(TrFileName(&own), Path("mapa.tfwx"));
    TPlainRaster tbm(&own, rext_TBM);
    own.Raster = &tbm;
    own.Name = Path("A.TBM");
    EXPECT_EQ(TrFileName(&own), Path("A.TMWX"));
    own.Name.clear();
    EXPECT_EQ(TrFileName(&own), "");
}

TEST_F(KeyFileTest, MissingFileGetsDefaultKeyAndFirstNamedKeyIdTwo) {
    const T2DTransf world{-745000, 0.5, 0, -1045000, 0, -0.5};
    StoreOpeningKey(&own, world, {tr_podob, trs_exter});
    ASSERT_TRUE(std::filesystem::exists(Path("mapa.tfwx")));
    {
        TRasTransfList list(&own);
        ASSERT_TRUE(list.LoadFromFile());
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.GetTrI(0).Name(), "Default");
        EXPECT_EQ(list.GetTrI(0).dh.ID, 1u);
        // The unary plus hands EXPECT_EQ a temporary value, so its reference parameters do not
        // bind to the record's own field.
        EXPECT_EQ(+list.GetTrI(0).dh.TR.A10, -745000);
        EXPECT_EQ(+list.Hdr.TR0.A20, -1045000);
        EXPECT_EQ(list.ActTrInd(), 0);
        TRasTransfObj key;
        key.SetName("Sousední mapa");
        // The default key took ID 1, so the highest ID in the header plus one gives 2.
        key.dh.ID = list.Hdr.MaxID + 1;
        key.dh.TR = {1, 2, 3, 4, 5, 6};
        key.ms = {1, 2, 3, 4, 5};
        EXPECT_EQ(list.AddFrom(key), 1);
        EXPECT_EQ(list.StatF(), 2);
    } // saved when freed
    TRasTransfList again(&own);
    ASSERT_TRUE(again.LoadFromFile());
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.GetTrI(1).dh.ID, 2u);
    EXPECT_EQ(again.GetTrI(1).Name(), "Sousední mapa");
    EXPECT_EQ(again.GetTrI(1).ms.size(), 5u);
    // The key added last became the active one, and the header's TR0 now holds its coefficients:
    // the six values run A10, A11, A12, A20, A21, A22, hence 6 here.
    EXPECT_EQ(again.ActTrInd(), 1);
    EXPECT_EQ(+again.Hdr.TR0.A22, 6);
    EXPECT_EQ(again.FindTr(2u), 1);
    // The header alone gives the raster its key.
    T2DTransf tr;
    TDscTransf2D dsc;
    EXPECT_EQ(ReadStoredKey(&own, tr, dsc), 1);
    EXPECT_EQ(tr.A11, 2);
    TRasTransfList hdr(&own);
    // Loading the header also acts on the raster: it receives the active index and the
    // transformation, with no record read by this list.
    ASSERT_TRUE(hdr.LoadHdrFromFile());
    EXPECT_EQ(ras.TrInd(), 1);
    EXPECT_EQ(ras.ToWorld().A12, 3);
}

TEST_F(KeyFileTest, NamesEqualInFifteenCharactersAreOneName) {
    TRasTransfList list(&own);
    TRasTransfObj a, b;
    a.SetName("Klic rohove mapy 1");
    b.SetName("Klic rohove mapy 2");
    EXPECT_EQ(list.AddFrom(a), 0);
    // Both names begin with the 15 characters "Klic rohove map", so the second counts as a
    // duplicate: -1 comes back and the list does not grow.
    EXPECT_EQ(list.AddFrom(b), -1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.FindTr("Klic rohove mapXYZ"), 0);
    EXPECT_EQ(list.FindTr("klic rohove map"), -1); // case counts
}

TEST_F(KeyFileTest, WrongIdentLeavesFileAsItWas) {
    // 200 bytes are more than the 128-byte header, so the refusal rests on the content and not on
    // a short file.
    std::string bad(200, '\x11');
    const std::string name = Write("mapa.tfwx", bad);
    {
        TRasTransfList list(&own);
        EXPECT_FALSE(list.LoadFromFile());
        EXPECT_EQ(list.StatF(), 0);
        EXPECT_FALSE(list.LoadHdrFromFile());
        list.SaveStat3(); // only after a missing file
        EXPECT_EQ(list.Count(), 0);
    }
    SetTrFileTranspMode(&own, 1);
    EXPECT_EQ(Bytes(name), bad);
    T2DTransf tr;
    TDscTransf2D dsc;
    EXPECT_EQ(ReadStoredKey(&own, tr, dsc), -1);
}

TEST_F(KeyFileTest, RecordsInflateFromByte128) {
    {
        TRasTransfList list(&own);
        for (int i = 0; i < 3; ++i) {
            TRasTransfObj k;
            k.SetName("k" + std::to_string(i));
            k.ms.assign(static_cast<size_t>(10 * i), 7);
            list.AddFrom(k);
        }
    }
    const std::string file = Bytes(Path("mapa.tfwx"));
    ASSERT_GT(file.size(), 128u);
    std::vector<uint8_t> out(1000);
    uLongf len = out.size();
    ASSERT_EQ(
        uncompress(out.data(), &len, reinterpret_cast<const Bytef*>(file.data() + 128), file.size() - 128),
        Z_OK);
    // A record is 86 bytes followed by its ms bytes, here 0, 10 and 20 of them: 258 + 30 = 288.
    EXPECT_EQ(len, 3 * 86u + 0 + 10 + 20);
    uint32_t magic, ident;
    std::memcpy(&magic, out.data() + 2 * 86 + 10, 4); // the third record
    std::memcpy(&ident, file.data(), 4);
    EXPECT_EQ(magic, RasTrDataMagic);
    EXPECT_EQ(ident, RasTransfIdent);
}

TEST_F(KeyFileTest, CutOrHostileRecordsAreAnUnreadableFile) {
    TRasTransfHdr h;
    {
        TRasTransfList list(&own);
        // The header of a fresh list carries the right ident, so the reading gets past it and
        // fails on the record.
        h = list.Hdr;
    }
    h.TrCount = 1;
    std::string rec(4 + 82, '\0');
    uint32_t magic = RasTrDataMagic;
    std::memcpy(rec.data(), &magic, 4);
    const int32_t msLen = 1000000; // more than the data present
    // The length of ms is the last field of the fixed part: 82 + 4 = 86.
    std::memcpy(rec.data() + 82, &msLen, 4);
    std::vector<uint8_t> z(200);
    uLongf zl = z.size();
    compress2(z.data(), &zl, reinterpret_cast<const Bytef*>(rec.data()), rec.size(), 9);
    std::string file(reinterpret_cast<const char*>(&h), 128);
    file.append(reinterpret_cast<const char*>(z.data()), zl);
    Write("mapa.tfwx", file);
    TRasTransfList list(&own);
    EXPECT_FALSE(list.LoadFromFile());
    EXPECT_EQ(list.StatF(), 3);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(KeyFileTest, TransparencyModeIsWrittenOnlyIntoAnExistingFile) {
    SetTrFileTranspMode(&own, 2);
    EXPECT_FALSE(std::filesystem::exists(Path("mapa.tfwx")));
    {
        TRasTransfList list(&own);
        list.SetTr0({}, {tr_shod, trs_user});
    }
    // Mode 3 is stored as 0. It follows 2, so a call that merely left the old value in place would
    // fail here.
    for (auto [mode, stored] : {std::pair{2, 2}, {3, 0}, {1, 1}}) {
        SetTrFileTranspMode(&own, mode);
        TRasTransfList list(&own);
        ASSERT_TRUE(list.LoadHdrFromFile());
        EXPECT_EQ(+list.Hdr.TranspMode, stored);
        EXPECT_EQ(ras.HDR().TranspMode, stored);
    }
}

TEST_F(KeyFileTest, WriteFailureShowsStatusText) {
    own.Name = Path("none/mapa.tif");
    {
        TRasTransfList list(&own);
        list.SetTr0({}, {tr_shod, trs_user});
    }
    // The failed write happens as the list is destroyed and reaches the owner as status text, so
    // it can be checked only after the block.
    ASSERT_EQ(own.Status.size(), 1u);
    EXPECT_EQ(own.Status[0], Path("none/mapa.tfwx") + " - nelze uložit !!");
}

TEST_F(KeyFileTest, DefaultsOfANewHeader) {
    TRasTransfList list(&own);
    const TRasTransfHdr& h = list.Hdr;
    EXPECT_EQ(h.Ident, RasTransfIdent);
    EXPECT_EQ(+h.TR0.A10, 1100000);
    EXPECT_EQ(+h.TR0.A20, 600000);
    EXPECT_NEAR(+h.TR0.A12, 25.4 / 300, 1e-15);
    EXPECT_NEAR(+h.TR0.A21, -25.4 / 300, 1e-15);
    // A zero reached through the cosine of a right angle is about 6e-17; times 0.0847 that is
    // about 5e-18, which this bound still accepts.
    EXPECT_LT(std::fabs(+h.TR0.A11), 1e-17);
    EXPECT_EQ(+h.DscTr0.typ, tr_podob);
    EXPECT_EQ(+h.DscTr0.src, trs_defklc);
    EXPECT_EQ(+h.DT0, 46000.25);
    EXPECT_EQ(+h.TrIndex, -1);
}

} // namespace
} // namespace tarvo
