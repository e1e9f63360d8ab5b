/*
 * Drives the point lists through real files: creating and opening by extension, storing and
 * deleting points, text listings, filters, copies and a change made from a vertex. The tests open
 * lists through Otevri, build points with Bod or BodKM, and check return codes, counts and in
 * several places the bytes on disk. TZpravy records the change messages that lists put on the
 * shared message bus while it is alive. Where a list has to be closed before its file is read
 * again, an inner scope or a reset ends it.
 */
#include "pointlists/SezXYZ0_Seznamy.h"

#include "SezTestKit.h"
#include "display/DGData_S.h"
#include "pointlists/SezWorkSour.h"
#include "foundation/DMemRec.h"
#include "foundation/DMemRec_CbTree.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Errors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace tarvo::test {
namespace {

using SezSeznamy = SezFixture;


// The number kind must suit the extension: the tests pass 7 for .XYZ2, 8 for .XY15 and 2 for .XYZ.
// An extension that is not a list gives a null pointer, so callers that go on to use the list need
// a known one.
std::unique_ptr<TXyzObj0> Otevri(const std::string& name, uint32_t mode, uint8_t typCis = 7) {
    std::string lok = "Praha";
    uint8_t orez = 0;
    return CreateSezObj(name, mode, lok, orez, typCis, 0, {});
}

// What the list sent and posted to all forms.
struct TZpravy {
    TZpravy() {
        // The handler captures this, so the object must stay where it was built until the
        // destructor unregisters it; a copy would share the Id and unregister it twice.
        Id = platform::MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg == GDM_SEZCHANGE)
                W.push_back(m.WParam);
        });
    }
    ~TZpravy() { platform::MessageBus().Unregister(Id); }
    std::vector<int64_t> W;
    platform::TReceiverId Id = 0;
};

TDSezRec_2 BodKM(TXyzObj0& l, uint16_t ku, uint16_t na, uint16_t bo, double x, double y, uint16_t ver = 0) {
    TDSezRec_2 b = Bod(ku, na, bo, x, y);
    // Bod takes no fourth word, so the number is set again here with the version, in the form the
    // given list uses for its keys.
    b.CbN = l.ToCislo(MakeCisloBoduM2(-1, ku, na, bo, ver));
    return b;
}

TEST_F(SezSeznamy, OpenerAndKinds) {
    auto a = Otevri(Path("A.XYZ2"), fmCreate);
    auto b = Otevri(Path("a.xy15"), fmCreate, 8);
    auto c = Otevri(Path("c.XYZ"), fmCreate, 2);
    ASSERT_NE(dynamic_cast<TXyzObjXYZ_2*>(a.get()), nullptr);
    ASSERT_NE(dynamic_cast<TXyzObjXYZ_M*>(b.get()), nullptr);
    ASSERT_NE(dynamic_cast<TXyzObjXYZ*>(c.get()), nullptr);
    EXPECT_EQ(Otevri(Path("d.TXT"), fmCreate), nullptr);
    EXPECT_EQ(a->XSourceType, "XYZ2");
    EXPECT_TRUE(a->JeXY_2());
    EXPECT_FALSE(c->JeXY_2());
    EXPECT_EQ(b->SezExt(), ".XY15");
    EXPECT_EQ(+a->DesMist, 3);
    EXPECT_TRUE(a->Cb4ZmSk);

    TCisloBoduK k;
    a->MaxKlic(k);
    EXPECT_EQ(k, MakeCisloBoduM2(-1, 9990, 9999, 9999, 0));
    TCisloBoduM m;
    b->MaxKlicM(m);
    EXPECT_EQ(m, MakeCisloBoduM(993000, 9990, 89999, 9999));
    EXPECT_TRUE(a->JeBodPoleK(MakeCisloBoduM2(-1, 9, 5, 1, 0)));
    EXPECT_TRUE(a->JeBodPoleK(MakeCisloBoduM2(-1, 6930, 0, 1, 0)));
    EXPECT_FALSE(a->JeBodPoleK(MakeCisloBoduM2(-1, 6930, 5, 1, 0)));
    // Each list is asked for a number of the other kind here: the answer is -1, as for a number
    // that is not there, and not an exception.
    EXPECT_EQ(a->FindBodM(m), -1);
    EXPECT_EQ(b->FindBodK(k), -1);
    EXPECT_THROW(b->SaveToDbTxt(Path("x.txt"), ";"), ESezError);
}

TEST_F(SezSeznamy, PutAddDelete) {
    const std::string name = Path("p.XYZ2");
    auto l = Otevri(name, fmCreate);
    TZpravy z;
    TDSezRec_2 b = BodKM(*l, 6930, 12, 5, 1043567.12, 745123.45);
    // PutBod tells the cases apart by its result: 0 for a new number, 1 for one already present,
    // which is replaced, and -1 for a point number of zero. The first message carries 1 after the
    // insertion and 0 after the replacement.
    EXPECT_EQ(l->PutBod(b), 0);
    EXPECT_EQ(z.W.front(), 1);
    z.W.clear();
    EXPECT_EQ(l->PutBod(b), 1);
    EXPECT_EQ(z.W.front(), 0);
    TDSezRec_2 none = b;
    none.CbN = l->ToCislo(MakeCisloBoduM2(-1, 6930, 12, 0, 0));
    EXPECT_EQ(l->PutBod(none), -1);
    // Flushing before each read makes the bytes on disk comparable with what the list holds.
    l->FlushData();
    const std::string before = TTestDir::Read(name);
    TDSezRec_2 again = b;
    again.XY = {1, 1};
    // Unlike PutBod, AddBod leaves an existing point alone: the coordinates 1, 1 are not stored
    // and the file stays the same.
    EXPECT_EQ(l->AddBod(again), 1);
    l->FlushData();
    EXPECT_EQ(TTestDir::Read(name), before);
    EXPECT_FALSE(l->DelBod(MakeCisloBoduM2(-1, 6930, 12, 6, 0)));
    l->FlushData();
    EXPECT_EQ(TTestDir::Read(name), before);
    EXPECT_EQ(l->Count(), 1);
    // DelBod returns false for the deleted point as well as for the absent one above, so only the
    // count shows that something was removed.
    EXPECT_FALSE(l->DelBod(MakeCisloBoduM2(-1, 6930, 12, 5, 0)));
    EXPECT_EQ(l->Count(), 0);
    TLSezRec_2 L;
    TDSezRec_2 d;
    std::string note;
    // Deleting does not take the record out of the file: record 1 can still be read and is only
    // marked by its type.
    ASSERT_TRUE(l->XYZData()->ReadBod(L, d, note, 1));
    EXPECT_TRUE(JeSmazany(d.RTyp));
}

TEST_F(SezSeznamy, OverviewsAndText) {
    const std::string name = Path("o.XYZ2");
    auto l = Otevri(name, fmCreate);
    for (uint16_t p : {1, 2, 5}) {
        TDSezRec_2 b = BodKM(*l, 6930, 12, p, 1043567.12, 745123.45);
        b.Z = 312.5;
        l->PutBod(b);
    }
    std::vector<std::string> s;
    l->PrehledSkupin(s);
    EXPECT_EQ(s, (std::vector<std::string>{"69300012"}));
    s.clear();
    ASSERT_TRUE(l->GetJenIdx_0());
    l->PrehledCisel(MakeCisloBoduM2(-1, 6930, 0, 0, 0), s);
    // Group 12 holds the points 1, 2 and 5, hence three points with 5 as the highest number.
    EXPECT_EQ(s, (std::vector<std::string>{"0012     3     5"}));
    s.clear();
    l->VolnaCisla(MakeCisloBoduM2(-1, 6930, 12, 0, 0), s);
    // With 1, 2 and 5 taken, the gaps are 3 to 4 and 6 up to the limit 9999; a group without
    // points, as below, gives one range over all numbers.
    EXPECT_EQ(s, (std::vector<std::string>{"0003..0004", "0006..9999"}));
    s.clear();
    l->VolnaCisla(MakeCisloBoduM2(-1, 6930, 13, 0, 0), s);
    EXPECT_EQ(s, (std::vector<std::string>{"   1..9999"}));
    s.clear();
    l->PrehledKuX(s);
    EXPECT_EQ(s, (std::vector<std::string>{"6930"}));
    l->DelBod(MakeCisloBoduM2(-1, 6930, 12, 2, 0));
    l->SaveToDbTxt(Path("o.txt"), ";");
    EXPECT_EQ(TTestDir::Read(Path("o.txt")),
              "6930;12;1;0;1043567.120;745123.450;312.500\r\n6930;12;5;0;1043567.120;745123.450;312.500\r\n");
}

TEST_F(SezSeznamy, VersionsAndFilter) {
    const std::string name = Path("v.XYZ2");
    {
        auto l = Otevri(name, fmCreate);
        // Switched off so that the list also works with numbers whose fourth word is not zero,
        // such as version 4 of point 5 below.
        l->SetJenIdx_0(false);
        TDSezRec_2 a = BodKM(*l, 6930, 12, 5, 1, 1);
        TDSezRec_2 b = BodKM(*l, 6930, 12, 5, 2, 2, 4);
        TDSezRec_2 c = BodKM(*l, 6930, 13, 1, 3, 3);
        l->PutBod(a);
        l->PutBod(b);
        l->PutBod(c);
        l->DelBod(MakeCisloBoduM2(-1, 6930, 13, 1, 0));
    }
    auto l = Otevri(name, OpenRW);
    EXPECT_EQ(l->Count(), 1) << "a fresh list hides numbers with a fourth word";
    TZpravy z;
    l->SetJenIdx_0(false);
    // Three points were stored and one deleted; versions 0 and 4 of point 5 remain, and the second
    // shows only now. The switch sends exactly one message.
    EXPECT_EQ(l->Count(), 2);
    EXPECT_EQ(z.W, (std::vector<int64_t>{0}));

    auto ro = Otevri(name, OpenRO);
    ro->SetJenIdx_0(false);
    EXPECT_EQ(ro->Count(), 2) << "the raw read leaves deleted records out";
    std::vector<int32_t> a, b;
    // Both lists must walk the same records in the same order, although one was opened for writing
    // and the other only for reading.
    for (l->First(); !l->Eof(); l->Next())
        a.push_back(l->DIndex());
    for (ro->First(); !ro->Eof(); ro->Next())
        b.push_back(ro->DIndex());
    EXPECT_EQ(a, b);

    auto& k = dynamic_cast<TXyzObj1&>(*l);
    // The lower bound has version 1, so point 5 version 0 falls below it and version 4 passes: the
    // count is 1. Point 7 version 0, put later, lies inside the range and raises it to 2 at once.
    l->Cb4Min = TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 12, 5, 1));
    l->Cb4Max = TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 12, 9999, 999));
    k.SetFilter([&k](TXyzObj0* s, const TCisloBoduK& c) { return k.CbFilter(s, c); });
    k.SetFiltered(true);
    EXPECT_EQ(l->Count(), 1);
    TDSezRec_2 n = BodKM(*l, 6930, 12, 7, 4, 4);
    EXPECT_EQ(l->PutBod(n), 0);
    EXPECT_EQ(l->Count(), 2);
    // The expected 4 follows the three records put in the first block, the deleted one included.
    EXPECT_EQ(k.MCb4()->FindKl4(MakeCisloBoduM2(-1, 6930, 12, 7, 0)), 4);
    l->SelectAll();
    // Messages already posted are delivered and dropped here, so that the check below sees only
    // what switching the filter off causes.
    platform::MessageBus().processPendingMessages();
    z.W.clear();
    k.SetFiltered(false);
    EXPECT_EQ(l->Count(), 3);
    EXPECT_EQ(l->SelCount(), 0);
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(z.W, (std::vector<int64_t>{0}));
}

TEST_F(SezSeznamy, FifteenDigitOpening) {
    const std::string name = Path("m.XY15");
    {
        auto l = Otevri(name, fmCreate, 8);
        const int8_t codes[] = {12, 16, -3, 3};
        for (uint16_t i = 0; i < 4; ++i) {
            TDSezRec_2 b = Bod(0, 0, 0, i, i, codes[i]);
            b.CbN = TCisloBoduKM::Of(MakeCisloBoduM(600008, 50, 12, uint16_t(i + 1)));
            ASSERT_EQ(l->PutBod(b), 0);
        }
        TDSezRec_2 bad = Bod(0, 0, 0, 9, 9);
        // Point number 10000 is over the 9999 that ends the highest key, yet PutBod accepts it;
        // the number is sorted out only when the file is opened for writing.
        bad.CbN = TCisloBoduKM::Of(MakeCisloBoduM(600008, 50, 12, 10000));
        ASSERT_EQ(l->PutBod(bad), 0);
    }
    const std::string before = TTestDir::Read(name);
    {
        auto ro = Otevri(name, OpenRO, 8);
        EXPECT_EQ(ro->Count(), 5);
    }
    // Opening for reading shows all five points and must not alter the file, even though it holds
    // codes and a number that an opening for writing treats differently.
    EXPECT_EQ(TTestDir::Read(name), before);
    auto l = Otevri(name, OpenRW, 8);
    // Codes 12 and 16 read back as 4 and 8, while -3 and 3 stay as they were.
    const int8_t expect[] = {4, 8, -3, 3};
    for (uint16_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(l->GetBodM(MakeCisloBoduM(600008, 50, 12, uint16_t(i + 1))));
        // The unary plus makes a temporary value, so the macro binds its reference to that and not
        // to the field itself.
        EXPECT_EQ(+l->XYZData()->ActBod->FBod().KK.K_O, expect[i]) << i;
    }
    ASSERT_NE(l->ErrCb, nullptr);
    EXPECT_EQ(l->ErrCb->LenRec(), 40);
    // The one entry is the point with number 10000.
    EXPECT_EQ(l->ErrCb->Count(), 1);
}

TEST_F(SezSeznamy, Copies) {
    const std::string name = Path("k.XY15");
    auto l = Otevri(name, fmCreate, 8);
    for (uint16_t i = 1; i <= 3; ++i) {
        TDSezRec_2 b = Bod(0, 0, 0, 1000.125 * i, 2000.5 * i);
        b.CbN = TCisloBoduKM::Of(MakeCisloBoduM(600008, 50, 12, i));
        // The note is appended first because the point record carries its position, which must be
        // known when PutBod stores the record.
        if (i == 2)
            b.RefPoz = l->XYZData()->SezPozn->AppendP(b.CbN, "poznámka");
        l->PutBod(b);
    }
    l->DelBodM(MakeCisloBoduM(600008, 50, 12, 3));
    // A 15-digit list cannot be saved as .XYZ: the call reports false and leaves no file behind,
    // while .XYZ2 below works.
    EXPECT_FALSE(l->SaveAs(Path("k.XYZ"), T2DTransf{}, false, nullptr, false));
    EXPECT_FALSE(std::filesystem::exists(Path("k.XYZ")));
    EXPECT_TRUE(l->SaveAs(Path("k2.XYZ2"), T2DTransf{}, false, nullptr, false));
    {
        auto c = Otevri(Path("k2.XYZ2"), OpenRO);
        EXPECT_EQ(+c->XYZData()->FHdr.TypCis, 7);
        // Point 3 was deleted, so the copy holds two; the note of point 2 travels along in a .XYP2
        // file beside the list.
        EXPECT_EQ(c->Count(), 2);
        ASSERT_TRUE(c->GetBodK(MakeCisloBoduM2(-1, 50, 12, 2, 0)));
        EXPECT_EQ(c->XYZData()->ActBod->FPoznamka, "poznámka");
    }
    EXPECT_TRUE(std::filesystem::exists(Path("k2.XYP2")));

    l->SaveAsJineZaokr(Path("cm.XY15"), rt_cm);
    {
        auto c = Otevri(Path("cm.XY15"), OpenRO, 8);
        EXPECT_EQ(+c->XYZData()->FHdr.Orez, 1);
        EXPECT_EQ(TDPoint{c->XYZData()->FHdr.RedXY}, (TDPoint{0, 0}));
        TLSezRec_2 L;
        ASSERT_TRUE(c->GetXYLM(MakeCisloBoduM(600008, 50, 12, 1), L));
        // 1000.125 is 100012.5 hundredths and is stored as 100012, so the half is not rounded up.
        // Without rounding, below, the same value stays 1000125 thousandths.
        EXPECT_EQ(+L.XY.X, 100012);
        EXPECT_EQ(+L.XY.Y, 200050);
    }
    l->SaveAsJineZaokr(Path("same.XY15"), rt_none);
    {
        auto c = Otevri(Path("same.XY15"), OpenRO, 8);
        TLSezRec_2 L;
        ASSERT_TRUE(c->GetXYLM(MakeCisloBoduM(600008, 50, 12, 1), L));
        EXPECT_EQ(+L.XY.X, 1000125);
    }

    auto e = Otevri(Path("e.XYZ2"), fmCreate);
    EXPECT_TRUE(e->SaveAs(Path("e2.XYZ2"), T2DTransf{}, false, nullptr, false))
        << "a 12-digit copy was written";
    auto ec = Otevri(Path("e2.XYZ2"), OpenRO);
    const TDRect lim = ec->XYZData()->FHdr.LimD;
    // A list without points has its limits the wrong way round, which tells it from a list with
    // one point, whose limits would be equal.
    EXPECT_GT(lim.X1, lim.X2) << "the empty extent";

    auto x2 = Otevri(Path("s.XYZ2"), fmCreate);
    TDSezRec_2 b = BodKM(*x2, 6930, 12, 1, 1, 1);
    x2->PutBod(b);
    {
        TEFileStream f(Path("s.bin"), fmCreate);
        x2->SaveToStream(f, nullptr, false, nullptr);
    }
    const std::string bytes = TTestDir::Read(Path("s.bin"));
    // Ten characters of signature and a four-byte length precede the data; the length counts only
    // what follows it, here 512 + 67 = 579.
    ASSERT_EQ(bytes.size(), 10u + 4 + 512 + 67);
    EXPECT_EQ(bytes.substr(0, 10), "SEZNAM_XY2");
    int32_t n = 0;
    std::memcpy(&n, bytes.data() + 10, 4);
    EXPECT_EQ(n, 512 + 67);
}

TEST_F(SezSeznamy, ChangeFromAVertex) {
    auto l = Otevri(Path("z.XYZ2"), fmCreate);
    TGDSourceS gds("Sez");
    l->SetSezGds(&gds);
    l->InitHledInd(-1);
    for (uint16_t p : {1, 2}) {
        TDSezRec_2 b = BodKM(*l, 6930, 12, p, p * 100.0, 50);
        l->PutBod(b);
        ASSERT_TRUE(l->GetBod(b.CbN));
        TObjSelect o = l->SezToObjIdent();
        // The search index is filled by hand: GetBod makes the point current, SezToObjIdent
        // describes it, and the entry goes into the cell of its first coordinate.
        l->HledInd()->AddObj(o.Data, l->HledInd()->XYOkoID(o.Data.P[0]));
    }
    // Takes the list as a parameter because the last part of the test needs vertices for a second
    // list, after the first is gone.
    auto vrcholV = [](TXyzObj0& s, uint16_t p, double x) {
        TWorkSourRec2 r;
        r.exN.cbN = s.ToCislo(MakeCisloBoduM2(-1, 6930, 12, p, 0));
        r.XYL = s.XYZData()->DP_LP({x, 50});
        r.XYpol = UndefLPoint;
        r.exN.KK = {3, 0};
        return r;
    };
    auto vrchol = [&](uint16_t p, double x) { return vrcholV(*l, p, x); };
    EXPECT_EQ(l->ZmenaResem(vrchol(1, 100), vrchol(1, 130)), 0);
    l->HledInd()->SetTol(0.01);
    // The move from x 100 to 130 must reach the search index too: point 1 is found at the new
    // place and nothing at the old one.
    EXPECT_EQ(l->BlizkeBodyXYobr({130, 50}, 0.01, false), 0);
    EXPECT_EQ(gds.BlObj->BlizkeObj[0].o.Data.cbN(), l->ToCislo(MakeCisloBoduM2(-1, 6930, 12, 1, 0)));
    EXPECT_EQ(l->BlizkeBodyXYobr({100, 50}, 0.01, false), -1);

    const std::string before = TTestDir::Read(Path("z.XYZ2"));
    // The failures differ by code: -2 when the target number 2 is already taken, -1 when the
    // source point 7 does not exist.
    EXPECT_EQ(l->ZmenaResem(vrchol(1, 130), vrchol(2, 130)), -2);
    EXPECT_EQ(l->ZmenaResem(vrchol(7, 130), vrchol(8, 130)), -1);
    EXPECT_EQ(l->ZmenaResem(vrchol(2, 200), vrchol(3, 210)), 0);
    EXPECT_EQ(l->FindBod(l->ToCislo(MakeCisloBoduM2(-1, 6930, 12, 2, 0))), -1);
    EXPECT_GE(l->FindBod(l->ToCislo(MakeCisloBoduM2(-1, 6930, 12, 3, 0))), 0);
    EXPECT_TRUE(l->EnableCtrl());
    // gds is declared after the list and would be destroyed before it, so it is detached first;
    // the reset then closes the file before it is read.
    l->SetSezGds(nullptr);
    l.reset();

    // The store refuses the write (a list opened for reading): -3, the file as it was and change
    // notification back on.
    const std::string saved = TTestDir::Read(Path("z.XYZ2"));
    auto r = Otevri(Path("z.XYZ2"), fmOpenRead | fmShareDenyNone);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ZmenaResem(vrcholV(*r, 3, 210), vrcholV(*r, 3, 260)), -3);
    EXPECT_EQ(r->ZmenaResem(vrcholV(*r, 3, 210), vrcholV(*r, 4, 210)), -3);
    EXPECT_TRUE(r->EnableCtrl());
    r.reset();
    EXPECT_EQ(TTestDir::Read(Path("z.XYZ2")), saved);
}

} // namespace
} // namespace tarvo::test
