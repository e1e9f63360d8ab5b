// Plan files of the earlier versions, written by a builder from their own layouts, read into the current
// records and written again as the current version.
#include "geomplan/DBgrType.h"

#include "cadastre/register/LyxDm.h"
#include "foundation/DCisBod.h"
#include "foundation/DStream.h"
#include "foundation/SIGLIB_CodePage.h"
#include "geomplan/tests/GpFixture.h"
#include "geomplan/tests/GpOldPlan.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tarvo::test {
namespace {

// The code lists are shared through DmLyx, so they are reset before and after each test. Lists
// loaded by one test would otherwise change how plans are read in the next.
class DBgrTypeOldTest : public GpTablesTest {
protected:
    void SetUp() override {
        GpTablesTest::SetUp();
        ResetDmLyx();
    }
    void TearDown() override {
        ResetDmLyx();
        GpTablesTest::TearDown();
    }
    // Expected parcel keys come from the program's own conversion. The tests therefore check which
    // parcel number and cadastral area the reader passes to it, not the form of the key.
    static TNParCisRec Converted(int32_t ku, int32_t kuPuv) {
        TNParCisRec r;
        RecToNParCis(OldPlanNumber, ku, kuPuv, r);
        return r;
    }
};

TEST_F(DBgrTypeOldTest, EveryOlderVersionReadsIntoTheCurrentRecordsAndIsSavedAsVersion13) {
    // Each version is built, read and compared in full. The conditions on v below state from which
    // version a field is stored in the file, and what the reader puts in its place before that.
    for (uint16_t v : {1, 2, 3, 4, 5, 8, 9, 11, 12}) {
        SCOPED_TRACE(v);
        // Warnings and beeps add up across the loop, so they are cleared for the counts at the end
        // to belong to this version alone.
        Dialogs.Shown.clear();
        Beeps = 0;
        TGpDataObj o;
        ReadPlan(o, OldPlan(v, v == 8 ? GpMagicOld : GpMagic));
        EXPECT_EQ(Val(o.OrigVerze), v);
        EXPECT_EQ(Val(o.Hdr.Verze), 13);
        EXPECT_EQ(Val(o.TestMDB), v >= 11);
        EXPECT_EQ(Val(o.TypGP), 2);
        // Description texts, lines, acquirers.
        EXPECT_EQ(AnsiToUtf8(o.GP.Zhot[0].Str()), "Geodet s.r.o.");
        EXPECT_EQ(o.GP.cGP.Str(), "12/2000");
        EXPECT_EQ(o.GP.HrOzn.Str(), "kolíky");
        EXPECT_EQ(o.GP.CjPotvr.Str(), "CJ-9");
        EXPECT_EQ(o.NadPopis.at(0).Str(), "nad");
        EXPECT_EQ(o.PodVykaz.at(0).Str(), "pod");
        EXPECT_EQ(o.Nabyv.at(0).Str(), "Novák");
        // Areas.
        ASSERT_EQ(o.GPloKn.size(), 2u);
        ASSERT_EQ(o.GPloKnN.size(), 1u);
        for (const TGpPloMemRecN& p : {o.GPloKn[0], o.GPloKn[1], o.GPloKnN[0]}) {
            EXPECT_EQ(Val(p.ind_), -1);
            EXPECT_EQ(Val(p.ci2.ind), -1);
            EXPECT_EQ(Val(p.ci2.indA), -1);
            EXPECT_EQ(Val(p.LvN), 321);
        }
        const TGpPloMemRecN& a = o.GPloKn[0];
        // The area of 1234.5 becomes 1234 for version 1, while for versions 2 to 11 the expected
        // rounded area is 1235.
        if (v == 1) {
            EXPECT_EQ(Val(o.GPloKn[0].PloUz), 1234) << "ties to the even neighbour";
            EXPECT_EQ(Val(o.GPloKn[1].PloUz), 1236);
        } else if (v < 12) {
            EXPECT_EQ(Val(a.PloUz), 1235);
            EXPECT_EQ(Val(a.DefB), (TLPoint{10, 20}));
            // The identifier is larger than 2147483647, so a reader that passed it through a
            // signed 32-bit integer would be caught here.
            EXPECT_EQ(Val(a.ci2.ID_PAR), 3168983306);
            EXPECT_EQ(Val(a.ci2.DRUPOZ), 2);
        }
        if (v <= 8) {
            EXPECT_EQ(Val(a.area), 1234.5);
        } else if (v < 12) {
            EXPECT_EQ(Val(a.area), 0) << "versions 9-11 do not carry the double at 20";
        }
        if (v < 12) {
            // Below version 10 the key is expected with cadastral area 0, from version 10 with the
            // plan's own.
            EXPECT_EQ(Val(a.ci2.ccN), Converted(v >= 10 ? OldPlanKu : 0, 0));
        }
        if (v >= 9 && v < 12) {
            EXPECT_EQ(a.budo.Str(), "budova");
            EXPECT_EQ(Val(a.ZpVyBud), 0);
            EXPECT_EQ(Val(a.DruhBud), 6);
            EXPECT_EQ(Val(a.GpSpecial), v >= 10 ? 1 : 0);
        }
        // The statement.
        ASSERT_EQ(o.Vykaz.Count(), 3);
        for (int32_t i = 0; i < 3; ++i) {
            // GetRec has to come first: the raw bytes are then taken from WorkRec. The area lies
            // at byte 2 and the ordinal at byte 4, and memcpy reads them whatever their alignment.
            o.Vykaz.GetRec(i);
            const auto* row = static_cast<const uint8_t*>(o.Vykaz.WorkRec());
            uint16_t area = 0;
            int32_t ordinal = 0;
            std::memcpy(&area, row + 2, 2);
            std::memcpy(&ordinal, row + 4, 4);
            // Up to version 2 the area is 0 and the ordinal is the row's index. Row 2 gives 0 and
            // 2 there, but 502 and 12 from version 3 on.
            EXPECT_EQ(area, v <= 2 ? 0 : 500 + i);
            EXPECT_EQ(ordinal, v <= 2 ? i : 10 + i);
            if (i == 1) {
                EXPECT_EQ(o.StatementCell(4), "text row");
            } else {
                EXPECT_EQ(o.StatementCell(0), "1444");
                EXPECT_EQ(o.StatementCell(1), "abc");
                EXPECT_EQ(o.StatementCell(4), "orna");
                EXPECT_EQ(o.StatementCell(18), "x");
            }
        }
        // The survey record.
        if (v <= 4) {
            EXPECT_EQ(o.ZPMZ.cGP.Str(), "12/2000") << "taken from the description texts";
            EXPECT_EQ(Val(o.ZPMZ.VerzeZ), 1);
            EXPECT_FALSE(o.ZpmzObsah);
        } else {
            EXPECT_EQ(Val(o.ZPMZ.ZpmzN), 77);
            EXPECT_EQ(AnsiToUtf8(o.ZPMZ.Zprac[0].Str()), "Geodet s.r.o.") << "an empty line from the maker";
            EXPECT_EQ(o.ZPMZ.Zprac[2].Str(), "třetí");
            EXPECT_EQ(Val(o.ZpmzObsah), "Obsah");
        }
        // Soil quality, parts, texts, points.
        EXPECT_EQ(o.BKn.size(), v > 5 ? 1u : 0u);
        if (v > 5) {
            EXPECT_EQ(Val(o.GpSpecial), 1);
            EXPECT_EQ(Val(o.BKn[0].IdBon), 11);
            EXPECT_EQ(Val(o.BKn[0].VYMERA), 1545);
            EXPECT_EQ(o.BKnND.at(0).Kod, 12345);
            if (v <= 11) {
                EXPECT_EQ(Val(o.BKn[0].ci2.ccN), Converted(OldPlanKu, 0));
                EXPECT_EQ(Val(o.BKn[0].ci2.ind), 55);
                EXPECT_EQ(Val(o.BKn[0].ci2.indA), -1);
                EXPECT_EQ(Val(o.BKn[0].ci2.ID_PAR), 3168983306);
                EXPECT_EQ(Val(o.BKnND[0].ccN), Converted(OldPlanKu, 0));
            }
        }
        EXPECT_EQ(o.DilPlochN.Count(), v > 6 ? 1 : 0);
        // The parts are held as raw memory, so the first record is copied out into a typed one
        // before its fields are compared.
        if (v > 6 && v <= 11) {
            TDilPlochGPN d;
            std::memcpy(static_cast<void*>(&d), o.DilPlochN.Memory(), sizeof d);
            EXPECT_EQ(Val(d.IndKn), 3);
            EXPECT_EQ(Val(d.ciDil.ind), 4);
            EXPECT_EQ(Val(d.ciDil.indA), 5);
            EXPECT_EQ(Val(d.pDil), 12.5);
            EXPECT_EQ(Val(d.pDilUz), 13);
            EXPECT_EQ(Val(d.MyInd), 0);
            TCentrIndex2 c;
            ParcRecToCentrIndex(OldPlanNumber, OldPlanKu, 0, c);
            EXPECT_EQ(Val(d.ciDil.ccN), c.ccN);
        }
        EXPECT_EQ(Val(o.TxtVyhlasky), v > 7 ? std::vector<std::string>{"Vyhláška"} : std::vector<std::string>{});
        ASSERT_EQ(o.BodyResN.Count(), v > 7 ? 1 : 0);
        if (v > 7) {
            TCisloBoduK k;
            std::memcpy(&k, o.BodyResN.Memory(), sizeof k);
            EXPECT_EQ(Val(k.Kat), v <= 11 ? -1 : 0);
            EXPECT_EQ(Val(k.c3.ku), 1444);
        }
        // The warning below version 9.
        EXPECT_EQ(Beeps, v < 9 ? 1 : 0);
        // Asserted, not just expected, because the text of the first dialog is read next and needs
        // an entry to be there.
        ASSERT_EQ(Dialogs.Shown.size(), v < 9 ? 1u : 0u);
        if (v < 9) {
            // Searching backwards from position 0 can match at the very start alone, which makes
            // this a test of the prefix. The rest of the warning is left open.
            EXPECT_EQ(Dialogs.Shown[0].rfind("Varovaní: Změna formátu dat geometrického plánu !\n", 0), 0u);
        }
        // Saved as the current version; reading it fills the survey record's empty maker lines once,
        // after that it reads and saves the same.
        const std::string b = PlanBytes(o);
        EXPECT_EQ(reinterpret_cast<const TGplanHdr*>(b.data())->Verze, 13);
        TGpDataObj again, third;
        ReadPlan(again, b);
        const std::string b2 = PlanBytes(again);
        // The first saved bytes are not compared with the second, as filling the maker lines may
        // change them. From b2 on, reading and saving must give back the same bytes, and FirstDiff
        // returns -1 for no difference.
        ReadPlan(third, b2);
        EXPECT_EQ(FirstDiff(PlanBytes(third), b2), -1);
    }
}

TEST_F(DBgrTypeOldTest, VersionTwoToEightRebuildTheLandUseTextFromTheCodeLists) {
    // SetUp has reset the lists, so they must be loaded before the plan is read, as the text is
    // built from them during reading. The check that zkr is not empty keeps two empty texts from
    // passing as equal.
    DmLyx().NactiCislnikyVFK();
    ASSERT_TRUE(DmLyx().CetlCislnikyVFK());
    const std::string zkr = Utf8ToAnsi(DmLyx().DruPoz_Zkr(2));
    ASSERT_FALSE(zkr.empty());
    TGpDataObj o;
    ReadPlan(o, OldPlan(5, GpMagic));
    EXPECT_EQ(o.GPloKn[0].kult.Str(), zkr) << "arable land alone";
    TGpDataObj v9;
    ReadPlan(v9, OldPlan(9, GpMagic));
    EXPECT_EQ(v9.GPloKn[0].kult.Str(), "orná") << "version 9 keeps its text";
}

TEST_F(DBgrTypeOldTest, TheOldMagicIsTakenUpToVersionEightOnly) {
    TGpDataObj o;
    EXPECT_NO_THROW(ReadPlan(o, OldPlan(8, GpMagicOld)));
    try {
        // The same magic that was accepted a moment ago with version 8 must now throw. ADD_FAILURE
        // is reached if it does not, and the message makes sure that the exception is the one for
        // bad plan data.
        ReadPlan(o, OldPlan(9, GpMagicOld));
        ADD_FAILURE();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "Chybná data GP");
    }
}

} // namespace
} // namespace tarvo::test
