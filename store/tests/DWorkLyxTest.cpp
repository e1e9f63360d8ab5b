#include "store/DWorkLyx.h"

#include "store/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

TReposHdrD HdrOf(const TBuf& b) {
    TReposHdrD d;
    std::memcpy(&d, b.data(), sizeof d);
    return d;
}

TBuf BytesOf(const TReposHdrD& d) {
    TBuf b(sizeof d);
    std::memcpy(b.data(), &d, sizeof d);
    return b;
}

// The first offset where two byte runs differ, or -1.
long FirstDiff(const TBuf& a, const TBuf& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return long(i);
    return a.size() == b.size() ? -1 : long(std::min(a.size(), b.size()));
}

TReposHdrMem Decode(const TBuf& b) {
    TReposHdrMem h;
    HdrDToHdr(HdrOf(b), h);
    return h;
}

struct TFrames {
    std::vector<TRecFrame> Frames;
    TRecStop Stop = TRecStop::None;
    size_t StopPos = 0;
};

TFrames ReadAll(const TBuf& b) {
    TFrames r;
    TByteReader rd(b);
    TRecFrame f;
    while ((r.Stop = ReadRecFrame(rd, f)) == TRecStop::None)
        r.Frames.push_back(f);
    r.StopPos = rd.Pos();
    return r;
}

} // namespace

TEST(DWorkLyx, HeaderDecodesFieldByField) {
    const TBuf b = BuildHeader({});
    const TReposHdrMem h = Decode(b);
    const TReposHdrM_& m = h.Hdr0.hdrM;
    EXPECT_EQ(+m.VykTyp, 2);
    EXPECT_EQ(+m.RoundType, rt_cm);
    EXPECT_EQ(+m.XY_Typ, 0x1234);
    EXPECT_EQ(+m.H_Typ, 0x56);
    EXPECT_EQ(+m.VykPres, 3);
    EXPECT_EQ(+m.TypParCis, 1);
    EXPECT_EQ(+m.TypCisl, 7);
    EXPECT_EQ(+m.VFlagV, 0x0010);
    EXPECT_EQ(+m.MerVyk, 1000);
    EXPECT_EQ(m.RedXY, (TDPoint{700000.0, 1000000.0}));
    EXPECT_EQ(+m.LimD.X1, 1.0);
    EXPECT_EQ(+m.LimD.Y2, 4.0);
    EXPECT_EQ(+m.ZpmzD.ku, 1230);
    EXPECT_EQ(+m.ZpmzD.nac, 5);
    EXPECT_EQ(m.ZpmzD.skc(), 5 << 16 | 1230);
    EXPECT_EQ(+m.En_KU, 42);
    EXPECT_EQ(+m.fnZnb, 0x77);
    EXPECT_EQ(+m.VykVer1, 5);
    EXPECT_EQ(LokIDToStr(m.LokID), "PRAHA");
    EXPECT_EQ(+h.AutoInc.MaxOID, 3);
    EXPECT_EQ(h.Hint, "Výkres 1");
    EXPECT_EQ(h.DbDir, "C:\\DATA");
    EXPECT_EQ(+h.Hdr0.KATUZE_KOD, SampleKatuze);
    EXPECT_EQ(+h.Hdr0.JeToVFK, 1);
    EXPECT_EQ(+h.Hdr0.TypRepository, 2);
    EXPECT_EQ(+h.Hdr0.TypOchylek, 1);
    EXPECT_EQ(+h.Hdr0.TypCentr, 1);
    EXPECT_EQ(+h.Hdr0.MaxAsoc_ID, 7u);
    EXPECT_EQ(+h.Hdr0.GpVzhled2014, 1);
    EXPECT_EQ(+h.RepXY_2, ss_qyd2);
    EXPECT_EQ(+h.PredcisliHdr, 12300005);

    const TDefLyxParamN& p = h.DefLyxParMX;
    EXPECT_EQ(+p.Stat, 1);
    EXPECT_EQ(+p.aLvl, 10);
    EXPECT_EQ(+p.aDh.PenC, 4);
    EXPECT_EQ(+p.aUhel, 0.5);
    EXPECT_EQ(+p.CisKuX, 600016);
    EXPECT_EQ(p.IntCbD, (TCisloBoduK{-1, {1230, 5, 1}, 0})) << "territory -1";
    EXPECT_EQ(p.NahCbD, (TCisloBoduK{-1, {1230, 6, 1}, 0}));
    EXPECT_EQ(p.aSymPar[0], 9);
    EXPECT_EQ(+p.DrawScale, 500);
    EXPECT_EQ(+p.LomBod_Kriz, 3);
    EXPECT_EQ(+p.Lin_IDF, 1);
    EXPECT_EQ(+p.Txt_IDF, 2);
    EXPECT_EQ(+p.Znb_IDF, 3);

    const TReposHdrD d = HdrOf(b);
    EXPECT_EQ(+d.eh.Typ, 127);
    EXPECT_EQ(+d.eh.DLen, 2008);
    EXPECT_EQ(+d.eh.EFlag, 0x8000);
    EXPECT_FALSE(JeHeslo(d.HesloOpen));
    EXPECT_FALSE(JeHeslo(d.HesloEdit));
}

TEST(DWorkLyx, GenerationThreeKeepsLayoutNAndTheLongPrefix) {
    const TReposHdrMem h = Decode(BuildHeader({.TypRepository = 3}));
    EXPECT_EQ(+h.RepXY_2, ss_qy15);
    EXPECT_EQ(h.DefLyxParMX.IntCbD, (TCisloBoduK{727181, {12, 5, 1}, 0}));
    EXPECT_EQ(+h.DefLyxParMX.DrawScale, 500);
    EXPECT_EQ(+h.DefLyxParMX.Znb_IDF, 3);
    EXPECT_EQ(+h.Hdr0.SkcM.Kat, SampleSkcKat);
    EXPECT_EQ(+h.PredcisliHdr, int64_t(SampleSkcKat) * 100000 + SampleSkcZpmz);
}

TEST(DWorkLyx, HeaderReencodesToTheBuilderBytes) {
    for (uint8_t gen : {uint8_t(1), uint8_t(2), uint8_t(3)}) {
        const TBuf b = BuildHeader({.TypRepository = gen, .VykVer1 = uint8_t(gen == 1 ? 4 : 5)});
        const TReposHdrMem h = Decode(b);
        // Spoil every byte the write puts in; it must restore them all.
        TBuf spoilt = b;
        for (size_t i = 32; i < 464 + 256; ++i)
            if (!(gen != 3 && i >= 200 + 122 && i < 464)) // the reserved part of layout X is kept
                spoilt[i] = 0x5A;
        for (size_t i = 864; i < 886; ++i)
            spoilt[i] = 0x5A;
        TReposHdrD d = HdrOf(spoilt);
        HdrToHdrD(h, d);
        EXPECT_EQ(FirstDiff(BytesOf(d), b), -1) << "generation " << int(gen);
    }
}

TEST(DWorkLyx, HeaderWriteLeavesHeadAliasPasswordsAndReserveAsInTheFile) {
    const TBuf b = BuildHeader({});
    const TReposHdrMem h = Decode(b);
    TBuf file = b;
    for (size_t i : {size_t(0), size_t(31), size_t(720), size_t(783), size_t(784), size_t(863), ReservedProbe,
                     size_t(2047)})
        file[i] = 0xE1;
    TReposHdrD d = HdrOf(file);
    HdrToHdrD(h, d);
    EXPECT_EQ(FirstDiff(BytesOf(d), file), -1);

    THesloVyk open, edit;
    CreateHeslo("tajne", open);
    CreateHeslo("", edit);
    HdrToHdrD(h, d, &open, &edit);
    EXPECT_EQ(std::memcmp(&d.HesloOpen, &open, 40), 0);
    EXPECT_EQ(std::memcmp(&d.HesloEdit, &edit, 40), 0);
    EXPECT_TRUE(HesloShoda(d.HesloOpen, "tajne"));
}

TEST(DWorkLyx, VersionRules) {
    struct Case {
        uint8_t vykTy, ver0, ver1, typRep;
        TVerzeVyk stav;
        int32_t plHdrLen;
    };
    const Case cases[] = {
        {1, 0, 5, 2, TVerzeVyk::Ok, 6},
        {1, 5, 5, 2, TVerzeVyk::Ok, 6},
        {1, 2, 5, 2, TVerzeVyk::StaraVerze, 6},
        {1, 1, 3, 1, TVerzeVyk::StaraVerze, 6},
        {0, 0, 3, 1, TVerzeVyk::StaraVerze, 6},
        {0, 1, 3, 1, TVerzeVyk::StaraVerze, 6},
        {0, 2, 3, 1, TVerzeVyk::Ok, 4},
        {0, 3, 3, 1, TVerzeVyk::Ok, 6},
        {0, 0, 4, 2, TVerzeVyk::Qyd2Nepodporovana, 6},
        {0, 0, 4, 1, TVerzeVyk::Ok, 6},
        {0, 0, 4, 0, TVerzeVyk::Ok, 6},
        {0, 0, 5, 2, TVerzeVyk::Ok, 6},
        {0, 0, 5, 3, TVerzeVyk::Ok, 6},
    };
    for (const auto& c : cases) {
        TReposHdrM_ m;
        m.VykTy_ = c.vykTy;
        m.VykVer0 = c.ver0;
        m.VykVer1 = c.ver1;
        const TVerzeInfo v = TestVerzeVyk(m, c.typRep);
        EXPECT_EQ(v.Stav, c.stav) << int(c.vykTy) << "/" << int(c.ver0) << "/" << int(c.ver1) << "/"
                                  << int(c.typRep);
        EXPECT_EQ(v.PlHdrLen, c.plHdrLen) << int(c.ver0) << "/" << int(c.ver1);
    }

    TReposHdrM_ m;
    m.VykVer1 = 4;
    try {
        CheckVerzeVyk(m, 2);
        FAIL();
    } catch (const EReposError& e) {
        EXPECT_STREQ(e.what(), "QYD2 - jiz nepodporovana pracovni verze");
    }
    m.VykVer1 = 3;
    try {
        CheckVerzeVyk(m, 1);
        FAIL();
    } catch (const EReposError& e) {
        EXPECT_STREQ(e.what(), "Stará verze výkresu");
    }
    m.VykVer0 = 2;
    EXPECT_EQ(CheckVerzeVyk(m, 1), 4);
    EXPECT_EQ(VertSize12(3), 26);
    EXPECT_EQ(VertSize12(4), 28);
}

TEST(DWorkLyx, GenerationFromTypRepository) {
    struct Case {
        uint8_t typRep;
        TTypRepository gen;
        TSezTyp sez;
    };
    const Case cases[] = {{0, tre_QYD, ss_qyd},
                          {1, tre_QYD, ss_qyd},
                          {2, tre_QY2, ss_qyd2},
                          {3, tre_QY5, ss_qy15},
                          {200, tre_QYD, ss_qyd}};
    for (const auto& c : cases) {
        EXPECT_EQ(ReposGeneration(c.typRep), c.gen) << int(c.typRep);
        EXPECT_EQ(ReposSezTyp(ReposGeneration(c.typRep)), c.sez) << int(c.typRep);
    }
    TBuf b = BuildHeader({.TypRepository = 0, .VykVer1 = 4});
    const TReposHdrMem h = Decode(b);
    EXPECT_EQ(+h.RepXY_2, ss_qyd) << "0 reads as generation 1";
    EXPECT_EQ(+h.DefLyxParMX.IntCbD.Kat, -1) << "and uses layout X";
}

TEST(DWorkLyx, DefParLayoutXRoundTrip) {
    const TBuf b = BuildHeader({});
    TDefLyxParamX x;
    std::memcpy(&x, b.data() + 200, sizeof x);
    x.IntCb.c3.ku = 11230;
    TDefLyxParamN n = DefParXToN(x);
    EXPECT_EQ(+n.IntCbD.Kat, -1);
    EXPECT_EQ(+n.IntCbD.c3.ku, 1230) << "the territory part modulo 10000";
    EXPECT_EQ(n.NahCbD, (TCisloBoduK{-1, {1230, 6, 1}, 0}));

    n.IntCbD = {727181, {44, 55, 66}, 3};
    n.Txt_IDF = 99;
    DefParNToX(n, x);
    EXPECT_EQ(x.IntCb.c3, (GseTklc{44, 55, 66})) << "the territory is dropped";
    EXPECT_EQ(+x.IntCb.ver, 3);
    EXPECT_EQ(+x.Txt_IDF, 99);
    EXPECT_EQ(x.rezerva[DefParXReservedProbe - 200 - 122], 0xC3) << "the reserved bytes stay";
}

TEST(DWorkLyx, HintAndLocality) {
    char hint[80];
    HintToHdrD(std::string(100, 'h'), hint);
    EXPECT_EQ(std::string(hint, 79), std::string(79, 'h'));
    EXPECT_EQ(hint[79], 0);
    EXPECT_EQ(HintFromHdrD(hint), std::string(79, 'h'));
    HintToHdrD("Žďár", hint);
    EXPECT_EQ(std::string(hint), "\x8E\xEF\xE1r");
    EXPECT_EQ(hint[4], 0);

    uint16_t lok[4];
    StrToLokID("  Praha ", lok);
    EXPECT_EQ(lok[0], Rad50("PRA"));
    EXPECT_EQ(lok[1], Rad50("HA "));
    EXPECT_EQ(lok[2], Rad50("   "));
    EXPECT_EQ(lok[3], Rad50("   "));
    EXPECT_EQ(LokIDToStr(lok), "PRAHA");
    StrToLokID("abcdefghijklmnop", lok);
    EXPECT_EQ(LokIDToStr(lok), "ABCDEFGHIJKL") << "12 characters";
}

TEST(DWorkLyx, PointNumberPrefix) {
    struct Case {
        uint8_t typRep;
        uint16_t ku, nac;
        int32_t katuze, kat, zpmz;
        int64_t prefix;
    };
    const Case cases[] = {
        {2, 1230, 5, 0, 0, 0, 12300005},
        {1, 1230, 5, 0, 0, 0, 12300005},
        {3, 1230, 5, 727181, 600001, 77, 60000100077},
        {3, 1230, 5, 727181, 599999, 77, 72718100005},
    };
    for (const auto& c : cases) {
        TReposHdrM1 h;
        h.TypRepository = c.typRep;
        h.hdrM.ZpmzD = {c.ku, c.nac};
        h.KATUZE_KOD = c.katuze;
        h.SkcM = {c.kat, c.zpmz};
        EXPECT_EQ(PredcisliHdr(h), c.prefix) << int(c.typRep) << " " << c.kat;
    }
}

TEST(DWorkLyx, NewHeaderFollowsTheNewFileRules) {
    for (uint8_t gen : {uint8_t(1), uint8_t(2), uint8_t(3)}) {
        TReposHdrMem h = Decode(BuildHeader({.TypRepository = gen}));
        h.Hdr0.hdrM.MerVyk = 0;
        h.Hdr0.hdrM.VykPres = 0;
        h.Hdr0.hdrM.TypParCis = 0;
        h.Hdr0.hdrM.VykTy_ = 1;
        h.AutoInc.MaxOID = 9;
        const TReposHdrD d = NewReposHdrD(h);
        const TBuf b = BytesOf(d);
        const TBuf sample = BuildHeader({});
        EXPECT_EQ(TBuf(b.begin(), b.begin() + 32), TBuf(sample.begin(), sample.begin() + 32));
        EXPECT_EQ(+d.dh.MaxOID, 0);
        EXPECT_EQ(+d.hdrM.VykTy_, 0);
        EXPECT_EQ(+d.hdrM.VykVer1, gen == 1 ? 4 : 5);
        EXPECT_EQ(+d.hdrM.MerVyk, 1000);
        EXPECT_EQ(+d.hdrM.VykPres, 3);
        EXPECT_EQ(+d.hdrM.TypParCis, 1);
        EXPECT_FALSE(JeHeslo(d.HesloOpen));
        EXPECT_FALSE(JeHeslo(d.HesloEdit));
        std::string alias = "x", heslo = "x";
        GetDbAlias0(d.DbAlias0, alias, heslo);
        EXPECT_EQ(alias, "");
        EXPECT_EQ(heslo, "");
        EXPECT_EQ(b[ReservedProbe], 0);
    }
}

TEST(DWorkLyx, DbAliasIsScrambledWithItsKey) {
    // Built here: key, then the short strings scrambled with it.
    TBuf rec(64, 0);
    for (size_t i = 0; i < 16; ++i)
        rec[i] = uint8_t(0x31 * (i + 1));
    PutU8(rec, 16, 3);
    PutBytes(rec, 17, "abc");
    PutU8(rec, 32, 5);
    PutBytes(rec, 33, "ALIAS");
    for (size_t i = 16; i < 64; ++i)
        rec[i] ^= rec[(i - 16) % 16];
    TDbAlias0 a;
    std::memcpy(&a, rec.data(), 64);
    std::string alias, heslo;
    GetDbAlias0(a, alias, heslo);
    EXPECT_EQ(alias, "ALIAS");
    EXPECT_EQ(heslo, "abc");

    SetDbAlias0(a, "JINY", "heslo-delsi-nez-patnact");
    EXPECT_EQ(std::memcmp(a.XorKod, rec.data(), 16), 0) << "the key stays";
    EXPECT_NE(+a.Alias.Len, 4) << "stored scrambled";
    GetDbAlias0(a, alias, heslo);
    EXPECT_EQ(alias, "JINY");
    EXPECT_EQ(heslo, "heslo-delsi-nez") << "15 characters";
}

TEST(DWorkLyx, FramingReadsTheSampleDrawing) {
    const TBuf b = BuildDrawing({.WithTextAndSymbol = true});
    const TFrames r = ReadAll(b);
    EXPECT_EQ(r.Stop, TRecStop::EndMark);
    EXPECT_EQ(r.StopPos, b.size() - 4);
    ASSERT_EQ(r.Frames.size(), 5u);
    const TBuf cat = CatalogueRecord();
    struct Expect {
        uint8_t typ;
        size_t offset, length;
    };
    const Expect ex[] = {{127, 0, 2048},
                         {126, 2048, cat.size()},
                         {115, 2048 + cat.size(), 144},
                         {17, 2048 + cat.size() + 144, 68},
                         {113, 2048 + cat.size() + 212, 100}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(+r.Frames[i].Head.eh.Typ, ex[i].typ) << i;
        EXPECT_EQ(+r.Frames[i].Offset, ex[i].offset) << i;
        EXPECT_EQ(r.Frames[i].Length(), int64_t(ex[i].length)) << i;
        EXPECT_EQ(TBuf(r.Frames[i].Pel.begin(), r.Frames[i].Pel.end()),
                  TBuf(b.begin() + long(ex[i].offset), b.begin() + long(ex[i].offset + ex[i].length)))
            << i;
    }
    const TRecFrame& line = r.Frames[2];
    EXPECT_EQ(+line.Head.eh.Lvl, 10);
    EXPECT_EQ(+line.Head.eh.IDF, 1);
    EXPECT_EQ(+line.Head.eh.OID, 1);
    EXPECT_EQ(+line.Head.eh.EFlag, 0x0102);
    EXPECT_EQ(+line.Head.eh.DLen, 104);
    EXPECT_EQ(+line.Head.dh.PenC, 3);
    EXPECT_EQ(+line.Head.eh.LimL.X2, 100500);
}

TEST(DWorkLyx, FramingStopRules) {
    const TBuf good = BuildDrawing({});
    const size_t lineAt = 2048 + CatalogueRecord().size();
    const TBuf noEnd(good.begin(), good.end() - 4);

    TBuf truncated = noEnd;
    truncated.resize(truncated.size() - 10);

    auto withRecord = [&](uint8_t typ, int32_t dlen, size_t have) {
        TBuf b = noEnd;
        TBuf r = Head(typ, 10, 0, 9, LineLim, dlen, 0x0102, 0);
        r.resize(40 + have, 0);
        if (typ == 115) {
            PutU8(r, 40, 49);
            PutU16(r, 42, uint16_t((dlen - 6) / 49));
        }
        Append(b, r);
        Append(b, EndMark());
        return b;
    };
    const int32_t bigDLen = 131110 - 40;
    struct Case {
        const char* name;
        TBuf data;
        TRecStop stop;
        size_t frames, stopPos;
    };
    const Case cases[] = {
        {"end mark", good, TRecStop::EndMark, 3, good.size() - 4},
        {"no end mark", noEnd, TRecStop::ShortHead, 3, noEnd.size()},
        {"truncated last record", truncated, TRecStop::PastEnd, 2, lineAt},
        {"big non-line record", withRecord(113, bigDLen, size_t(bigDLen)), TRecStop::TooLong, 3,
         noEnd.size()},
        {"big line record", withRecord(115, 6 + 49 * 2675, 6 + 49 * 2675), TRecStop::EndMark, 4,
         noEnd.size() + 40 + 6 + 49 * 2675},
        {"negative DLen", withRecord(113, -8, 0), TRecStop::BadLength, 3, noEnd.size()},
        {"body missing", withRecord(113, 60, 0), TRecStop::PastEnd, 3, noEnd.size()},
        {"short head",
         [&] {
             TBuf b = noEnd;
             b.resize(b.size() + 20, 0);
             return b;
         }(),
         TRecStop::ShortHead, 3, noEnd.size()},
    };
    static_assert(40 + 6 + 49 * 2675 >= 131110);
    for (const auto& c : cases) {
        const TFrames r = ReadAll(c.data);
        EXPECT_EQ(r.Stop, c.stop) << c.name;
        EXPECT_EQ(r.Frames.size(), c.frames) << c.name;
        EXPECT_EQ(r.StopPos, c.stopPos) << c.name;
    }

    TBuf tail = noEnd;
    tail.insert(tail.end(), {1, 2, 3});
    EXPECT_EQ(ReadAll(tail).Stop, TRecStop::ShortHead) << "three bytes cannot hold a head";
}

TEST(DWorkLyx, SampleVariantsOpenAsTheirVersionSays) {
    struct Case {
        const char* name;
        TQydSample sample;
        TVerzeVyk stav;
        int32_t plHdrLen;
        TSezTyp sez;
        uint8_t lineTyp;
        int32_t lineDLen;
    };
    const Case cases[] = {
        {"generation 1", {.TypRepository = 1, .VykVer1 = 4}, TVerzeVyk::Ok, 6, ss_qyd, 121, 6 + 2 * 28},
        {"generation 2", {.TypRepository = 2, .VykVer1 = 5}, TVerzeVyk::Ok, 6, ss_qyd2, 115, 104},
        {"generation 3", {.TypRepository = 3, .VykVer1 = 5}, TVerzeVyk::Ok, 6, ss_qy15, 115, 104},
        {"old version",
         {.TypRepository = 1, .VykVer0 = 2, .VykVer1 = 3},
         TVerzeVyk::Ok,
         4,
         ss_qyd,
         121,
         4 + 2 * 26},
        {"refused", {.TypRepository = 2, .VykVer1 = 4}, TVerzeVyk::Qyd2Nepodporovana, 6, ss_qyd2, 115, 104},
        {"oldest",
         {.TypRepository = 1, .VykVer0 = 1, .VykVer1 = 3},
         TVerzeVyk::StaraVerze,
         6,
         ss_qyd,
         121,
         4 + 2 * 26},
    };
    for (const auto& c : cases) {
        const TBuf b = BuildDrawing(c.sample);
        const TFrames r = ReadAll(b);
        ASSERT_EQ(r.Frames.size(), 3u) << c.name;
        EXPECT_EQ(r.Stop, TRecStop::EndMark) << c.name;
        TReposHdrD d;
        std::memcpy(&d, r.Frames[0].Pel.data(), sizeof d);
        const TVerzeInfo v = TestVerzeVyk(d.hdrM, d.TypRepository);
        EXPECT_EQ(v.Stav, c.stav) << c.name;
        EXPECT_EQ(v.PlHdrLen, c.plHdrLen) << c.name;
        TReposHdrMem h;
        HdrDToHdr(d, h);
        EXPECT_EQ(+h.RepXY_2, c.sez) << c.name;
        EXPECT_EQ(+r.Frames[2].Head.eh.Typ, c.lineTyp) << c.name;
        EXPECT_EQ(+r.Frames[2].Head.eh.DLen, c.lineDLen) << c.name;
    }
}

TEST(DWorkLyx, ProtectedSampleCarriesCodecRecords) {
    TBuf b = BuildHeader({.VykTy_ = 1});
    THesloVyk open, edit;
    CreateHeslo("otevri", open);
    CreateHeslo("", edit);
    std::memcpy(b.data() + 784, &open, 40);
    std::memcpy(b.data() + 824, &edit, 40);
    const TReposHdrD d = HdrOf(b);
    EXPECT_EQ(TestVerzeVyk(d.hdrM, d.TypRepository).Stav, TVerzeVyk::Ok);
    EXPECT_TRUE(JeHeslo(d.HesloOpen));
    EXPECT_TRUE(HesloShoda(d.HesloOpen, "otevri"));
    EXPECT_FALSE(JeHeslo(d.HesloEdit));

    TReposHdrMem h;
    HdrDToHdr(d, h);
    TReposHdrD back = d;
    HdrToHdrD(h, back);
    EXPECT_EQ(FirstDiff(BytesOf(back), b), -1) << "the records pass as opaque blocks";
}
