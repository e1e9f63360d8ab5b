/*
 * Exercises the record stores beneath the point lists directly, from the bytes of the header to
 * the current point held in ActBod. Most tests write through a store, close or flush it, and then
 * read the raw file or open it again, because changed records may wait in memory. A file is a
 * 512-byte header followed by records of fixed length, 48 bytes for .XYZ and 67 for .XYZ2,
 * numbered from 1. The header also keeps the extent of the points, which deletions leave to be
 * recomputed later.
 */
#include "pointlists/SezXYZ0.h"

#include "SezTestKit.h"
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Errors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace tarvo::test {
namespace {

using SezXYZ0 = SezFixture;

// Copies the bytes instead of casting the pointer, because fields lie at odd offsets such as 9 or
// 13. The caller must make sure that off plus the size of T stays inside the string, so tests
// assert the length first.
template <class T> T At(const std::string& bytes, size_t off) {
    T v;
    std::memcpy(&v, bytes.data() + off, sizeof v);
    return v;
}

// The locality and rounding are copies here, so values adjusted by the store do not come back;
// tests that check them construct the store themselves.
std::unique_ptr<TXyzDataXYZ_0> Open(const std::string& name, uint32_t mode, std::string lok = "Praha",
                                    uint8_t orez = 1, uint8_t typCis = 7) {
    auto s = NewStore(name);
    s->InitHdr(name, mode, lok, orez, typCis, {});
    return s;
}

TEST_F(SezXYZ0, NewListHeaderIsByteExact) {
    const std::string name = Path("a.XYZ2");
    std::string lok = "Praha";
    uint8_t orez = 1;
    {
        TXyzDataXYZ_2 s(name, fmCreate, lok, orez, 7, {});
        EXPECT_EQ(lok, "PRAHA ");
        EXPECT_EQ(+s.ErrorInfo, 0);
        EXPECT_EQ(s.DelkaCB(), 12);
        EXPECT_EQ(+s.Fstat, fsOpen);
    }
    const std::string b = TTestDir::Read(name);
    ASSERT_EQ(b.size(), 512u);
    // The length 4 is given because the text contains a zero byte, at which the string would
    // otherwise end.
    EXPECT_EQ(b.substr(0, 4), std::string("\x1A\xBC\x00\x0D", 4));
    EXPECT_EQ(At<uint16_t>(b, 4), 2);
    // "PRA", "HA ", "   ", "   " in Radix-50.
    EXPECT_EQ(At<uint16_t>(b, 6), 16 * 1600 + 18 * 40 + 1);
    EXPECT_EQ(At<uint16_t>(b, 8), 8 * 1600 + 1 * 40);
    EXPECT_EQ(At<uint32_t>(b, 10), 0u);
    EXPECT_EQ(b[18], 1);
    EXPECT_EQ(b[19], 7);
    EXPECT_EQ(At<double>(b, 20), 0.0);
    // An empty extent has its minimum at the largest double and its maximum at the smallest, so
    // the first point added replaces all four limits.
    EXPECT_EQ(At<double>(b, 36), MaxDouble);
    EXPECT_EQ(At<double>(b, 44), MaxDouble);
    EXPECT_EQ(At<double>(b, 52), -MaxDouble);
    EXPECT_EQ(At<double>(b, 60), -MaxDouble);
    EXPECT_EQ(b[68], 8);
    EXPECT_EQ(b.substr(69), std::string(443, '\0'));
}

TEST_F(SezXYZ0, RecordLayouts) {
    TDSezRec_2 p = Bod(1230, 5, 7, 1000.25, -2000.5, -5);
    p.CbN.SetC12(MakeCisloBoduM2(733, 1230, 5, 7, 0));
    p.Z = 12.34;
    p.Ngraf = 3;
    p.XYpol = {1000.3, -2000.4};
    // The record is written with 0x0101 and the .XYZ2 file holds 0x8101: bit 15 is added on the
    // way to disk.
    p.BStatS1 = 0x0101;
    for (const char* ext : {".XYZ2", ".XYZ"}) {
        const std::string name = Path(std::string("r") + ext);
        {
            auto s = Open(name, fmCreate);
            EXPECT_EQ(s->AddBod(p), 1);
        }
        const std::string b = TTestDir::Read(name);
        const std::string r = b.substr(512);
        EXPECT_EQ(At<uint16_t>(r, 0), 25346) << ext;
        if (std::string(ext) == ".XYZ2") {
            ASSERT_EQ(r.size(), 67u);
            EXPECT_EQ(r[4], -5);
            EXPECT_EQ(At<int32_t>(r, 9), 733);
            EXPECT_EQ(At<uint16_t>(r, 13), 1230);
            EXPECT_EQ(At<uint16_t>(r, 17), 7);
            EXPECT_EQ(At<int32_t>(r, 21), -1);
            EXPECT_EQ(At<int32_t>(r, 25), -1);
            EXPECT_EQ(At<uint16_t>(r, 29), 3);
            // Coordinates are stored as whole centimetres, so 1000.25 becomes 100025. A position
            // height that was not set is stored as -2147483647.
            EXPECT_EQ(At<int32_t>(r, 41), 100025);
            EXPECT_EQ(At<int32_t>(r, 45), -200050);
            EXPECT_EQ(At<int32_t>(r, 49), 1234);
            EXPECT_EQ(At<int32_t>(r, 53), 100030);
            EXPECT_EQ(At<int32_t>(r, 61), -2147483647);
            EXPECT_EQ(At<uint16_t>(r, 65), 0x8101);
            // The extent covers the image and the position point.
            EXPECT_EQ(At<double>(b, 36), 1000.25);
            EXPECT_EQ(At<double>(b, 52), 1000.3);
        } else {
            ASSERT_EQ(r.size(), 48u);
            EXPECT_EQ(r[4], 5); // a negative code is stored as its absolute value
            EXPECT_EQ(At<uint16_t>(r, 8), 1230);
            EXPECT_EQ(At<uint16_t>(r, 12), 7);
            EXPECT_EQ(At<uint16_t>(r, 24), 3);
            EXPECT_EQ(At<int32_t>(r, 36), 100025);
            EXPECT_EQ(At<int32_t>(r, 44), 1234);
        }
    }
}

TEST_F(SezXYZ0, PartialRecordAtTheEndIsIgnored) {
    const std::string name = Path("p.XYZ2");
    {
        auto s = Open(name, fmCreate);
        for (uint16_t i = 1; i <= 3; ++i)
            s->AddBod(Bod(1230, 5, i, i, i));
    }
    std::string b = TTestDir::Read(name);
    // Three records and a rest make 3 * 67 + 10 = 211 bytes, and only whole records count, which
    // gives 3.
    b += std::string(10, '\x7F');
    WriteBytes(name, b);
    auto s = Open(name, fmOpenReadWrite | fmShareDenyWrite);
    EXPECT_EQ(s->GetCount(), 3);
}

TEST_F(SezXYZ0, OpeningErrors) {
    const std::string list2 = Path("o.XYZ2");
    // The returned store is a temporary, so the file is closed again at the end of this statement
    // and holds just its header.
    Open(list2, fmCreate);
    struct Case {
        std::string name;
        std::unique_ptr<TXyzDataXYZ_0> store;
        std::string lok;
        const char* text;
        int32_t info;
    };
    std::string old = TTestDir::Read(list2);
    // Byte 4 is the low byte of the version word, so this turns version 2 into 1.
    old[4] = 1;
    WriteBytes(Path("old.XYZ2"), old);
    // The stores are built empty and opened later by InitHdr. A constructor that threw would leave
    // no object from which to read ErrorInfo.
    Case cases[] = {
        {list2, std::make_unique<TXyzDataXYZ>(), "Praha", "Soubor není seznam souřadnic", -1},
        {Path("old.XYZ2"), std::make_unique<TXyzDataXYZ_2>(), "Praha", "Stará verze dat", -1},
        {Path("new.XYZ2"), std::make_unique<TXyzDataXYZ_2>(), "", "Není zadáno jméno lokality", -7},
    };
    for (auto& c : cases) {
        uint8_t orez = 1;
        try {
            c.store->InitHdr(c.name, fmOpenReadWrite | fmShareDenyWrite, c.lok, orez, 7, {});
            ADD_FAILURE() << c.name;
        } catch (const ESezError& e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
        EXPECT_EQ(c.store->ErrorInfo, c.info) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("new.XYZ2")));

    // An .XYZ2 file opens as .XY15 and keeps 15-digit numbering in memory; rounding 5 becomes 0.
    uint8_t orez = 5;
    std::string lok = "x";
    TXyzDataXYZ_2 n(Path("n.XYZ2"), fmCreate, lok, orez, 7, {});
    EXPECT_EQ(orez, 0);
    auto m = Open(list2, fmOpenReadWrite | fmShareDenyWrite);
    auto m15 = std::make_unique<TXyzDataXYZ_M>();
    // The first store denies writing to others, so it has to let go of the file before the second
    // one opens it for writing.
    m.reset();
    orez = 0;
    m15->InitHdr(list2, fmOpenReadWrite | fmShareDenyWrite, lok, orez, 7, {});
    EXPECT_EQ(m15->TypCis(), 8);
    EXPECT_EQ(m15->DelkaCB(), 15);
}

TEST_F(SezXYZ0, Conversions) {
    auto s = Open(Path("m.XYZ2"), fmCreate, "x", 3);
    // With rounding 3 the unit is a whole metre, and halves go to the even neighbour: 2.5 becomes
    // 2 and 3.5 becomes 4.
    EXPECT_EQ(s->ToLong(2.5), 2);
    EXPECT_EQ(s->ToLong(3.5), 4);
    EXPECT_EQ(s->ToLong(UndefCoord), UndefCoordL);
    EXPECT_EQ(s->ToDouble(UndefCoordL), UndefCoord);
    TLPoint L;
    // Values too large for 32 bits stop at the limits instead of wrapping round. The lower limit
    // also stands for an undefined coordinate, so the point reads back as null.
    L = s->DP_LP({1e12, -1e12});
    EXPECT_EQ(+L.X, 2147483647);
    EXPECT_EQ(+L.Y, -2147483647);
    TDPoint w;
    w = s->LP_DP(L);
    EXPECT_TRUE(JeNullDP(w));

    TDSezRec_2 b = Bod(1230, 5, 7, 1, 2);
    b.BStatS1 = 0x1234;
    TLSezRec_2 r;
    s->DSezToLSez(b, r);
    EXPECT_EQ(+r.BStatS1, 0);
    EXPECT_EQ(+r.ZPol, UndefCoordL);
    EXPECT_EQ(+r.XY.X, 1);
}

TEST_F(SezXYZ0, TestCisloBodu) {
    auto s = Open(Path("t.XYZ2"), fmCreate);
    ASSERT_EQ(s->DelkaCB(), 12);
    struct Case {
        uint16_t ku, na, bo;
        bool jinyOkres;
        uint16_t bits;
    };
    // Faults add up as bits: a record number and a point number of 10000 are both too large, and 2
    // + 32 gives 34. The area 1235 is reported with 1024 only while CB_JinyOkres is off.
    const Case cases[] = {
        {1230, 5, 7, false, 0}, {1235, 5, 7, false, 1024},       {1235, 5, 7, true, 0},
        {0, 5, 7, false, 256},  {10000, 5, 7, false, 512},       {9, 0, 7, false, 16},
        {1230, 5, 0, false, 1}, {1230, 10000, 10000, false, 34},
    };
    for (const auto& c : cases) {
        // One store serves all cases, so the switch is set in each round and does not carry over.
        s->CB_JinyOkres = c.jinyOkres;
        EXPECT_EQ(s->TestCisloBodu(TCisloBoduKM::Of(MakeCisloBoduM2(-1, c.ku, c.na, c.bo, 0))), c.bits)
            << c.ku << " " << c.na << " " << c.bo;
    }
}

TEST_F(SezXYZ0, XyzCodesPositionAndDeletion) {
    const std::string name = Path("c.XYZ");
    auto s = Open(name, fmCreate);
    s->AddBod(Bod(1230, 5, 1, 10, 20, 2));
    s->AddBod(Bod(1230, 5, 2, 30, 40, 5));
    TLSezRec_2 L;
    TDSezRec_2 B;
    std::string note;
    ASSERT_TRUE(s->ReadBod(L, B, note, 1));
    // An .XYZ record has no position fields. ReadBod makes them up from the image point for code 2
    // but not for code 5, whereas ReadBodL below returns the record without them.
    EXPECT_EQ(+B.KK.K_O, 2);
    EXPECT_EQ(+B.KK.K_P, 2);
    EXPECT_EQ(+B.XYpol.X, +B.XY.X);
    EXPECT_TRUE(JeNullDP(TDPoint{0, B.Zpol})); // height 0 gives no position height
    ASSERT_TRUE(s->ReadBod(L, B, note, 2));
    EXPECT_EQ(+B.KK.K_P, 0);
    EXPECT_TRUE(JeNullDP(B.XYpol));
    EXPECT_EQ(+B.BStatS1, 0);
    auto* x = static_cast<TXyzDataXYZ*>(s.get());
    ASSERT_TRUE(x->ReadBodL(L, 1));
    EXPECT_EQ(+L.KK.K_P, 0);
    EXPECT_EQ(+L.XYpol.Y, UndefCoordL);

    EXPECT_TRUE(s->DelBod(2));
    // Deleting keeps the record's place, so the count stays 2 and other record numbers remain
    // valid. The extent is only marked with fsLimRecalc, and WriteFHdr then shrinks it to the
    // remaining point at 10, 20.
    EXPECT_EQ(s->GetCount(), 2);
    EXPECT_TRUE(s->Fstat & fsLimRecalc);
    s->WriteFHdr();
    EXPECT_EQ(+s->XYLimD().X2, 10);
    EXPECT_EQ(+s->XYLimD().Y2, 20);
    EXPECT_EQ(s->Fstat, fsOpen);
    ASSERT_TRUE(s->DelBod(1));
    s->FlushData();
    TDRect empty;
    InitDRectEmpty(empty);
    EXPECT_EQ(+s->XYLimD().X1, empty.X1);
}

TEST_F(SezXYZ0, NgrafRewriteAndWalk) {
    auto s = Open(Path("g.XY15"), fmCreate, "x", 1, 8);
    TDSezRec_2 b = Bod(0, 0, 7, 1, 1);
    b.CbN.SetC15(MakeCisloBoduM(600008, 0, 12345, 7));
    b.Ngraf = 1;
    ASSERT_EQ(s->AddBod(b), 1);
    TLSezRec_2 L;
    TDSezRec_2 B;
    std::string note;
    ASSERT_TRUE(s->ReadBod(L, B, note, 1));
    EXPECT_EQ(B.CbN.c15(), b.CbN.c15());
    EXPECT_GE(L.CbN.c12().c3.ku, 10000); // stored in its 12-digit form
    // The second argument is added to the count and the result is held within 0 to 65535: 1 - 3
    // gives 0, and 0 + 70000 gives 65535.
    EXPECT_TRUE(s->ModifyNGraf(1, -3));
    s->ReadBod(L, B, note, 1);
    EXPECT_EQ(+B.Ngraf, 0);
    EXPECT_TRUE(s->ModifyNGraf(1, 70000));
    s->ReadBod(L, B, note, 1);
    EXPECT_EQ(+B.Ngraf, 65535);

    // RewriteBod only over the current point of the same number.
    ASSERT_TRUE(s->ReadBodA(*s->ActBod, 1));
    TDSezRec_2 c = s->ActBod->FBod();
    c.XY = {5, 5};
    EXPECT_TRUE(s->RewriteBod(c, nullptr));
    TDSezRec_2 other = c;
    other.CbN.SetC15(MakeCisloBoduM(600008, 0, 12345, 8));
    EXPECT_FALSE(s->RewriteBod(other, nullptr));

    int32_t seen = 0;
    s->FisrtLastExec([&](void* st) {
        EXPECT_EQ(st, s.get());
        ++seen;
        return false;
    });
    EXPECT_EQ(seen, 1);
    // A record number past the end is answered with false.
    EXPECT_FALSE(s->ReadBod(L, B, note, 2));
}

// Rewrites of held records in any order reach the file, in record order, when the data are flushed,
// when the file is handed out and when the store closes: the file is then as if written at once.
TEST_F(SezXYZ0, RewritesOfHeldRecordsReachTheFile) {
    const std::string name = Path("h.XYZ2");
    const int32_t n = 300;
    auto fill = [&](std::unique_ptr<TXyzDataXYZ_0>& s) {
        for (int32_t i = 1; i <= n; ++i) {
            TDSezRec_2 b = Bod(1230, 5, uint16_t(i), i, 2 * i);
            // The date is fixed so that files filled at different moments can be compared byte by
            // byte.
            b.DT = 0;
            ASSERT_EQ(s->AddBod(b), i);
        }
    };
    auto rewrite = [&](TXyzDataXYZ_0& s) {
        TLSezRec_2 L;
        TDSezRec_2 B;
        std::string note;
        // Runs backwards from 300 in steps of 7 down to 6, so 43 records are changed against their
        // order in the file, each by two separate writes.
        for (int32_t i = n; i >= 1; i -= 7) {
            ASSERT_TRUE(s.ReadBod(L, B, note, i));
            B.XY.X += 1000;
            ASSERT_TRUE(s.WriteBod(B, i));
            ASSERT_TRUE(s.ModifyNGraf(i, i % 5));
        }
    };
    std::string expected;
    {
        auto s = Open(name, fmCreate);
        fill(s);
        rewrite(*s);
        s->FlushData();
        expected = TTestDir::Read(name);
        TLSezRec_2 L;
        TDSezRec_2 B;
        std::string note;
        ASSERT_TRUE(s->ReadBod(L, B, note, n));
        EXPECT_EQ(+B.XY.X, n + 1000.0);
        EXPECT_EQ(+B.Ngraf, n % 5);
    }
    // Closing after the flush must add nothing to the file.
    EXPECT_EQ(TTestDir::Read(name), expected);
    // Way 0 flushes through the file handed out by soub(), way 1 relies on closing alone. Only the
    // bytes after the 512 of the header are compared.
    for (int way = 0; way < 2; ++way) {
        const std::string other = Path("h" + std::to_string(way) + ".XYZ2");
        {
            auto s = Open(other, fmCreate);
            fill(s);
            rewrite(*s);
            if (way == 0)
                s->soub()->Flush();
        }
        std::string bytes = TTestDir::Read(other);
        EXPECT_EQ(bytes.substr(512), expected.substr(512)) << way;
    }
}

TEST_F(SezXYZ0, SezPointsNumberKeysAndStreamCopy) {
    const std::string name = Path("q.XYZ2");
    auto s = Open(name, fmCreate);
    TDSezRec_2 b;
    TXyzData0::GseToDSezRec({1230, 5, 7}, {0x0A, 17, 0x0F, 4, 1500, 2500, -300}, false, b);
    EXPECT_EQ(+b.RTyp, RTypBod);
    EXPECT_EQ(+b.KK.K_O, 2);
    EXPECT_EQ(+b.atrN, 7);
    EXPECT_EQ(+b.BStatS, 14);
    EXPECT_EQ(b.CbN.c12(), MakeCisloBoduM2(-1, 1230, 5, 7, 0));
    // The input is in thousandths with Y first: 1500 becomes Y 1.5 and 2500 becomes X 2.5.
    EXPECT_EQ(+b.XY.X, 2.5);
    EXPECT_EQ(+b.XY.Y, 1.5);
    EXPECT_TRUE(JeNullDP(b.XYpol));
    TXyzData0::GseToDSezRec({1230, 5, 7}, {0x08, 1, 0, 0, 0, 0, 0}, true, b);
    EXPECT_EQ(+b.KK.K_O, 8);
    EXPECT_EQ(+b.BStatS, 6);
    EXPECT_EQ(b.CbN.Kat(), 0);

    TCisloBoduK k;
    s->PlnCislo2("123000050007", 733, k);
    EXPECT_EQ(k, MakeCisloBoduM2(-1, 1230, 5, 7, 0));
    // The area number 733 is ignored in version 2, where Kat stays -1, and used once the header in
    // memory says version 3.
    s->FHdr.Verze = 3;
    s->PlnCislo2("123000050007", 733, k);
    EXPECT_EQ(k.Kat, 733);
    EXPECT_THROW(s->PlnCislo2("abc", 0, k), ErrCisBodu);

    s->AddBod(b);
    TEMemoryStream st("$.$", fmCreate);
    s->CopyToStream(st);
    EXPECT_EQ(st.Size(), 512 + 67);
    EXPECT_EQ(s->GetCount(), 1);
}

TEST_F(SezXYZ0, ReadOnlyStoreWritesNothing) {
    const std::string name = Path("ro.XYZ2");
    Open(name, fmCreate)->AddBod(Bod(1230, 5, 1, 1, 1));
    const std::string before = TTestDir::Read(name);
    {
        auto s = Open(name, fmOpenRead | fmShareDenyNone);
        EXPECT_EQ(s->Fstat, fsOpen | fsReadOnly);
        EXPECT_FALSE(s->WriteBod(Bod(1230, 5, 1, 2, 2), 1));
        EXPECT_EQ(s->AddBod(Bod(1230, 5, 2, 2, 2)), -1);
        EXPECT_FALSE(s->DelBod(1));
        // The answer true does not mean that anything was stored: a read-only store accepts the
        // call and leaves the file alone.
        EXPECT_TRUE(s->ModifyNGraf(1, 5));
    }
    // Read after the store has closed, so that a write at closing time would be noticed too.
    EXPECT_EQ(TTestDir::Read(name), before);
}

TEST_F(SezXYZ0, CurrentPoint) {
    auto s = Open(Path("a.XY15"), fmCreate, "x", 1, 8);
    TXyzActPoint& a = *s->ActBod;
    std::string shown;
    SezUi().ShowMessageCentred = [&](const std::string& t) { shown = t; };
    TDSezRec_2 b = Bod(1230, 5, 7, 1, 1);
    b.BStatS = 4096;
    a.SetFBod(b);
    EXPECT_TRUE(a.JeVfk());
    EXPECT_TRUE(a.TestVfkDany(false));
    EXPECT_EQ(a.FKec, "Bod z VFK nelze modifikovat !");
    // The record still carries the VFK flag 4096 as well as method 6, and the VFK message comes
    // first.
    b.atrN = 6;
    EXPECT_TRUE(a.TestVfkDany(false, &b));
    EXPECT_EQ(a.FKec, "Bod z VFK nelze modifikovat !");
    b.BStatS = 0;
    // A record passed in is judged in place of the current point, which still has the VFK flag
    // here. The argument true sends the message to the screen; false only leaves it in FKec.
    EXPECT_TRUE(a.TestVfkDany(true, &b));
    EXPECT_EQ(shown, "Daný bod nelze modifikovat !");
    b.atrN = 0;
    EXPECT_FALSE(a.TestVfkDany(true, &b));
    SezUi() = TSezUiPort{};

    a.Bod().BStatS = 65535;
    TSelObjVert_2 v;
    a.ToObjVert(v);
    // Of the 65535 set above only 4096 + 512 + 256 + 14 = 4878 reaches StatQ. A non-empty note
    // adds 0x8000.
    EXPECT_EQ(+v.StatQ, 4878);
    EXPECT_EQ(+v.aHledPar, 2);
    a.FPoznamka = "x";
    a.ToObjVert(v);
    EXPECT_EQ(+v.StatQ, 4878 | 0x8000);

    a.SetCbKM(MakeCisloBoduM2(-1, 10130, 5, 7, 0));
    EXPECT_EQ(a.FBod().CbN.c15(), CisloBoduKNaM(MakeCisloBoduM2(-1, 10130, 5, 7, 0)));

    TObsBodData o;
    a.Bod().XYpol = {1.001, 1};
    a.Bod().KK.K_P = 2;
    a.GetObsBod(nullptr, o);
    EXPECT_EQ(+o.obst, 7);
    auto x = Open(Path("a.XYZ"), fmCreate);
    // The same record gives obst 0 in an .XYZ store, and XY[1].X is 1 instead of the 1.001 set
    // above.
    x->ActBod->SetFBod(a.FBod());
    x->ActBod->GetObsBod(nullptr, o);
    EXPECT_EQ(+o.obst, 0);
    EXPECT_EQ(+o.XY[1].X, 1);
}

} // namespace
} // namespace tarvo::test
