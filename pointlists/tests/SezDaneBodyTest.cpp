// The territory map of a list, the given points in memory and the global list of given points.
#include "pointlists/SezDaneBody.h"

#include "pointlists/tests/SezCiziFiles.h"
#include "pointlists/tests/SezTestKit.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// Installs the factories for the territory map, the memory table and the given points, which
// CreateSezObj needs in place before a list is made. The destructor unbinds the overview, because
// a test may have bound a local object.
class SezDaneBody : public SezFixture {
protected:
    SezDaneBody() {
        SezObjHooks().KatKu = MakeKatKu;
        SezObjHooks().MemSez = MakeDaneMemSez;
        SezObjHooks().DaneBody = MakeDaneBody;
    }
    ~SezDaneBody() override { SetPrehledKU(nullptr); }

    // Creates a list with points 6930 84 1 to body at X 1001, 1002 and so on. The caller owns the
    // list, and resetting it closes the file so that the same name can be opened again.
    std::unique_ptr<TXyzObj0> Seznam(const std::string& jm, uint8_t typCis, int body) {
        std::string lok = "Praha";
        uint8_t orez = 0;
        auto l = CreateSezObj(Path(jm), fmCreate, lok, orez, typCis, 0, {});
        for (int i = 1; i <= body; ++i) {
            TDSezRec_2 b = Bod(6930, 84, uint16_t(i), 1000 + i, 2000);
            EXPECT_EQ(l->PutBod(b), 0);
        }
        return l;
    }
    // The slots of the record (Katuze, Ku), empty when there is none.
    static std::vector<uint16_t> Sloty(TKuToKatuze& m, int32_t katuze, uint16_t ku) {
        // Katuze and Ku are enough as the search key. A successful BinSearch leaves the position
        // in FindInd, from where the whole record is read over the key.
        TKuToKatuze::TZaznam z;
        z.Katuze = katuze;
        z.Ku = ku;
        if (!m.MKatKu().BinSearch(&z))
            return {};
        m.MKatKu().ReadRec(&z, m.MKatKu().FindInd());
        return {std::begin(z.Slot), std::end(z.Slot)};
    }
};

TEST_F(SezDaneBody, TheTerritoryMapRegistersPartsByTheirLastDigit) {
    auto l = Seznam("a.XYZ2", 7, 0);
    TKuToKatuze& m = *KatKuOf(*l);
    // The map is emptied so that the counts below cover this test's records alone.
    m.MKatKu().Count0();
    // The last digit of the part picks the slot, so 6931 goes to slot 1.
    EXPECT_EQ(m.AddKU(6931, 600008), 6931);
    EXPECT_EQ(Sloty(m, 600008, 6931), (std::vector<uint16_t>{0, 6931, 0, 0, 0, 0, 0, 0, 0}));
    // Without a territory, part 9 is registered under Katuze 9 and lands in slot 0.
    EXPECT_EQ(m.AddKU(9, -1), 9);
    EXPECT_EQ(Sloty(m, 9, 9), (std::vector<uint16_t>{9, 0, 0, 0, 0, 0, 0, 0, 0}));
    // A part below 10 needs the overview: unbound it registers nothing.
    EXPECT_EQ(m.AddKU(5, 600008), 5);
    EXPECT_EQ(m.MKatKu().Count(), 2);
    TFakePrehled prehled;
    SetPrehledKU(&prehled);
    // The overview names 600008 as the nearest area for part 5. Its serial number 693 gives 693 ×
    // 10 = 6930, which is registered and returned instead of 5.
    EXPECT_EQ(m.AddKU(5, 600008), 6930);
    EXPECT_EQ(Sloty(m, 600008, 6930), (std::vector<uint16_t>{6930, 0, 0, 0, 0, 0, 0, 0, 0}));
    // For a territory the overview does not accept, the part comes back unchanged and no record is
    // added, so the count goes from 2 to 3 through 6930 alone.
    EXPECT_EQ(m.AddKU(5, 700001), 5);
    EXPECT_EQ(m.AddKU(5, 8), 5);
    EXPECT_EQ(m.MKatKu().Count(), 3);
    // The territory of a number.
    EXPECT_EQ(m.GetKatuze(MakeCisloBoduM(600008, 6930, 12, 1)), 600008);
    EXPECT_EQ(m.GetKatuze(MakeCisloBoduM(1, 0, 12, 1)), -1);
    EXPECT_EQ(m.GetKatuze(MakeCisloBoduM2(693000, 6930, 84, 1, 0), {}), 693000);
    // With Kat -1 the territory is looked up from the part: 5 leads to 600008, whereas 7 has no
    // nearest area and gives -1.
    EXPECT_EQ(m.GetKatuze(MakeCisloBoduM2(-1, 5, 84, 1, 0), {}), 600008);
    EXPECT_EQ(m.GetKatuze(MakeCisloBoduM2(-1, 7, 84, 1, 0), {}), -1);
}

TEST_F(SezDaneBody, GivenPointsAreMadeOnlyForListsOpenedForWriting) {
    auto l = Seznam("w.XYZ2", 7, 2);
    EXPECT_NE(dynamic_cast<TDaneBodyObj*>(l->DaneBody()), nullptr);
    EXPECT_NE(TDaneMemSezObj::Of(*l), nullptr);
    // The writable list must be closed before the file is opened read-only.
    l.reset();
    std::string lok;
    uint8_t orez = 0;
    auto ro = CreateSezObj(Path("w.XYZ2"), OpenRO, lok, orez, 0, 0, {});
    EXPECT_EQ(ro->DaneBody(), nullptr);
    EXPECT_EQ(TDaneMemSezObj::Of(*ro), nullptr);
    // The territory map does not depend on write access.
    EXPECT_NE(ro->KatKu(), nullptr);
}

TEST_F(SezDaneBody, TheMemoryTableFindsTheFirstRecordOfANumber) {
    auto l = Seznam("m.XYZ2", 7, 0);
    auto& mem = *TDaneMemSezObj::Of(*l);
    // The numbers arrive unsorted and 3 comes twice. The table keeps the order 1, 2, 3, 3, so the
    // search must return index 2, the first of the pair, which holds reference 2.
    for (auto [bo, ref] : {std::pair{3, 7}, {1, 0}, {3, 2}, {2, 5}}) {
        TBodrs r;
        r.Bo = Bod(6930, 84, uint16_t(bo), bo, ref);
        r.Bo.ZapRef = ref;
        // The table's record takes over this pointer; the test does not delete the vector itself.
        r.Bl_XY = new std::vector<int32_t>{1, 2};
        mem.InsertRecord(&r);
        mem.Post();
    }
    ASSERT_EQ(mem.Count(), 4);
    EXPECT_EQ(mem.GetBodIndex(KM(6930, 84, 3)), 2);
    EXPECT_EQ(int32_t{mem.Bod(2)->Bo.ZapRef}, 2);
    EXPECT_EQ(mem.GetBodIndexK(MakeCisloBoduM2(-1, 6930, 84, 1, 0)), 0);
    EXPECT_EQ(mem.GetBodIndex(KM(6930, 84, 4)), -1);
    TBodrs d;
    // 99 shows that a miss really writes -1. The number asked for is filled in as well, so the
    // caller gets a record prepared for that number.
    d.Idx = 99;
    EXPECT_FALSE(mem.GetBod(KM(6930, 84, 9), d));
    EXPECT_EQ(d.Idx, -1);
    EXPECT_EQ(d.Bo.CbN, KM(6930, 84, 9));
    ASSERT_TRUE(mem.GetBod(KM(6930, 84, 2), d));
    EXPECT_EQ(d.Idx, 1);
    EXPECT_EQ(int32_t{d.Bo.ZapRef}, 5);
    // The copy handed out has no Bl_XY, so it does not share the vector with the record in the
    // table.
    EXPECT_EQ(d.Bl_XY, nullptr);
    mem.ClearBl_XY();
    EXPECT_EQ(mem.Bod(0)->Bl_XY, nullptr);
    mem.ClearBodyM();
    EXPECT_EQ(mem.Count(), 0);
}

// The results are -1 for an empty name, 3 for the working list itself, 2 for a missing file or one
// that is not a list, 1 for another numbering and 0 for success.
TEST_F(SezDaneBody, TheGlobalListOpensOnlyWithTheSameNumbering) {
    auto l = Seznam("prace.XYZ2", 7, 1);
    auto& dane = *dynamic_cast<TDaneBodyObj*>(l->DaneBody());
    EXPECT_EQ(dane.GlobSezCaption, "Dané body : Nezadáno");
    EXPECT_EQ(dane.OpenGlobSezXYZa(""), -1);
    EXPECT_EQ(dane.OpenGlobSezXYZa(Path("prace.XYZ2")), 3);
    // A refused file leaves the caption, and so the visible state, as it was.
    EXPECT_EQ(dane.GlobSezCaption, "Dané body : Nezadáno");
    WriteBytes(Path("body.txt"), "1 2 3\n");
    EXPECT_EQ(dane.OpenGlobSezXYZa(Path("body.txt")), 2);
    EXPECT_EQ(dane.OpenGlobSezXYZa(Path("chybi.XYZ2")), 2);
    // A Geus list keeps the numbering it is asked for: 0, not the working list's 7.
    WriteBytes(Path("geus.dat"), GeusHlavicka() + GeusBod(12, 34, 1, 1, 1, 0, '3'));
    EXPECT_EQ(dane.OpenGlobSezXYZa(Path("geus.dat")), 1);
    EXPECT_FALSE(dane.OpenGlobSez());
    EXPECT_EQ(dane.GlobXyz(), nullptr);
    EXPECT_EQ(dane.GetGlobSezFileName(), "");

    // The list is written and closed at once, leaving a file with three points and the working
    // list's numbering 7.
    Seznam("DANE.XYZ2", 7, 3).reset();
    EXPECT_EQ(dane.OpenGlobSezXYZa(Path("DANE.XYZ2")), 0);
    EXPECT_TRUE(dane.OpenGlobSez());
    EXPECT_EQ(dane.GlobSezCaption, "Dané body : DANE - 3 bodů");
    EXPECT_EQ(dane.GetGlobSezFileName(), Path("DANE.XYZ2"));
    TDSezMsg msg;
    // FGetBodGlobSez is a callback that is set while the global list is open. Closing clears it,
    // so callers must test it before the call.
    ASSERT_TRUE(dane.FGetBodGlobSez(KM(6930, 84, 2), msg));
    EXPECT_EQ(TDPoint{msg.Bod.XY}.X, 1002);
    EXPECT_FALSE(dane.FGetBodGlobSez(KM(6930, 84, 7), msg));
    dane.CloseGlobSez();
    EXPECT_FALSE(dane.OpenGlobSez());
    EXPECT_EQ(dane.GlobXyz(), nullptr);
    EXPECT_FALSE(dane.FGetBodGlobSez);
    EXPECT_EQ(dane.GlobSezCaption, "Dané body : Nezadáno");
}

TEST_F(SezDaneBody, NearestGivenPointsAreStrictlyCloserThanTheTolerance) {
    auto l = Seznam("n.XYZ2", 7, 0);
    auto& dane = *dynamic_cast<TDaneBodyObj*>(l->DaneBody());
    auto& mem = *dane.BodyM();
    for (uint16_t bo : {1, 2}) {
        TBodrs r;
        // Point 1 lies at 0, 0 and point 2 at 100, 0.
        r.Bo = Bod(6930, 84, bo, bo == 1 ? 0 : 100, 0);
        mem.InsertRecord(&r);
        mem.Post();
    }
    EXPECT_EQ(dane.Count(), 2);
    const TDPoint p{3, 4}; // 5 m from point 1
    // The distance is √(9 + 16) = 5, and a tolerance of exactly 5.0 finds nothing. With 5.001 the
    // result is index 0, and the details of the find are left in BlXyz.
    EXPECT_EQ(dane.NejBlizsiBl(p, 5.0), -1);
    EXPECT_EQ(dane.BlXyz->nBlizObj, 0);
    EXPECT_EQ(dane.NejBlizsiBl(p, 5.001), 0);
    ASSERT_EQ(dane.BlXyz->nBlizObj, 1);
    EXPECT_EQ(int64_t{dane.BlXyz->BlizkeObj[0].o.Data.IDO4}, -1);
    EXPECT_FLOAT_EQ(dane.BlXyz->BlizkeObj[0].d_o, 5.0f);
    EXPECT_EQ(dane.BlXyz->HledBliz[0].aHledPar, HledVrchol);
    TBodrs d;
    EXPECT_EQ(dane.GetDanyBod(KM(6930, 84, 1), false, d), -1);
}

} // namespace
} // namespace tarvo::test
