/*
 * Checks how a repository prints, splits and hands out point numbers, fills in its drawing
 * defaults and writes point protocols through its list. The fixture owns one test repository and
 * creates the list on first use; the list's callback appends each protocol line to a vector that
 * the tests read back. A test that has not yet asked for the list thus runs the repository without
 * one. Settings made on the repository stay until the end of a test, so the order of the checks
 * within it matters.
 */
#include "store/DWorkObj.h"

#include "foundation/DStream.h"
#include "pointlists/tests/SezTestKit.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

class CisBodTest : public SezFixture {
protected:
    // The store's list: a 12-digit test kind over an .XYZ2 store, its protocol lines collected.
    TXyzObjTest& List() {
        if (!repos.XSezObj) {
            auto l = std::make_unique<TXyzObjTest>(Path("s.XYZ2"), fmCreate);
            l->ExtTiskProt = [this](bool, const std::string& s) { Lines.push_back(s); };
            repos.XSezObj = std::move(l);
        }
        return static_cast<TXyzObjTest&>(*repos.XSezObj);
    }
    TTestRepos repos;
    std::vector<std::string> Lines;
};

TCisloBoduKM CisKM(int32_t kat, uint16_t ku, uint16_t na, uint16_t bo) {
    return TCisloBoduKM::Of(MakeCisloBoduM2(kat, ku, na, bo, 0));
}

} // namespace

TEST_F(CisBodTest, NumberTexts) {
    EXPECT_EQ(TAbstractRepos::TiskCisBodK(MakeCisloBoduM2(-1, 12, 34, 5, 0)), "001200340005");
    EXPECT_EQ(TAbstractRepos::TiskCisBodK(MakeCisloBoduM2(-1, 12, 34, 0, 0)), "");
    // A first argument of 9 lands in the seventh digit, 000000 9 0123 0045, while 600008 fills the
    // first six: 600008 0 0012 0001.
    EXPECT_EQ(TAbstractRepos::TiskCisBodM(MakeCisloBoduM(9, 0, 123, 45)), "000000901230045");
    EXPECT_EQ(TAbstractRepos::TiskCisBodM(MakeCisloBoduM(600008, 0, 12, 1)), "600008000120001");
    EXPECT_EQ(TAbstractRepos::TiskCisBodM(MakeCisloBoduM(600008, 0, 12, 0)), "");
    EXPECT_EQ(TAbstractRepos::PredcisliK(MakeCisloBoduM2(-1, 1200, 34, 1, 0)), 12000034);
    EXPECT_EQ(TAbstractRepos::PredcisliM(MakeCisloBoduM(600008, 0, 12, 1)), 60000800012);
    // The sign covers the whole prefix: -(1 * 100000 + 12), not -100000 + 12.
    EXPECT_EQ(TAbstractRepos::PredcisliM(MakeCisloBoduM(-1, 0, 12, 1)), -100012);
    EXPECT_EQ(TAbstractRepos::PredcisliM(MakeCisloBoduM(1, 9, 12, 1)), 90012);

    struct Case {
        TCisloBoduKM cb;
        const char* vcb;
        const char* zpmz;
        const char* kuZpmz;
        bool pole;
    };
    // With a middle number of 0 the last digit of the point splits off as a fraction, and a 0
    // there is dropped: 1234 gives 123.4 and 1230 gives 123. In sketch 5 the number 17 stays
    // whole.
    const Case cases[] = {
        {CisKM(-1, 9, 0, 1234), "123.4", "0-123.4", "9-0-123.4", true},
        {CisKM(-1, 9, 0, 1230), "123", "0-123", "9-0-123", true},
        {CisKM(-1, 1230, 5, 17), "17", "5-17", "1230-5-17", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(repos.Tisk_Vcb(c.cb), c.vcb) << c.vcb;
        EXPECT_EQ(repos.TiskZpmz_Vcb(c.cb), c.zpmz) << c.vcb;
        EXPECT_EQ(repos.TiskKU_Zpmz_Vcb(c.cb), c.kuZpmz) << c.vcb;
        EXPECT_EQ(repos.JeBodPole(c.cb), c.pole) << c.vcb;
    }
    EXPECT_TRUE(repos.JeBezCb(CisKM(-1, 1230, 5, 0)));
    EXPECT_TRUE(repos.TestVcbNotNul(CisKM(-1, 1230, 5, 1)));

    // Completeness.
    EXPECT_EQ(repos.TestCisla(CisKM(-1, 0, 5, 1)), 3);
    // The results add up from 1 for a point number, 2 for a sketch and 4 for a usable ku, so
    // sketch 5 with point 0 gives 2.
    EXPECT_EQ(repos.TestCisla(CisKM(-1, 0, 5, 0)), 2);
    EXPECT_EQ(repos.TestCisla(CisKM(-1, 1230, 5, 1)), 7);
    // 10230 is not zero, yet it does not earn the 4 here.
    EXPECT_EQ(repos.TestCisla(CisKM(-1, 10230, 5, 1)), 3);
    // With this repository type the 4 comes from kat: 600008 is enough although ku is 0.
    repos.Hdr0.TypRepository = 3;
    EXPECT_EQ(repos.TestCisla(TCisloBoduKM::Of(MakeCisloBoduM(600008, 0, 5, 0))), 6);
    EXPECT_EQ(repos.TestCisla(TCisloBoduKM::Of(MakeCisloBoduM(600008, 0, 5, 3))), 7);

    repos.FRepXY_2 = ss_qy15;
    EXPECT_EQ(repos.TiskCisBodD(MakeCisloBoduM2(600008, 10000, 12, 1, 0)), "600008000120001");
    // ToCislo takes the point before the sketch, so 1, 12 here equals 12, 1 in MakeCisloBoduM.
    EXPECT_EQ(repos.ToCislo(600008, 0, 1, 12).c15(), MakeCisloBoduM(600008, 0, 12, 1));
}

TEST_F(CisBodTest, NextNumbersAndPointIds) {
    TXyzObjTest& l = List();
    l.Pridej(Bod(1230, 5, 3999, 1, 1));
    l.Pridej(Bod(1230, 5, 7, 2, 2));
    repos.DefLyxParMX.IntCbD = MakeCisloBoduM2(-1, 1230, 5, 3999, 0);
    // Cleared so that rsHdr, tested below, can be put down to the NewIntCbK calls.
    repos.FStat = 0;
    const TCisloBoduK next = repos.NewIntCbK();
    EXPECT_EQ(next.c3, (GseTklc{1230, 6, 1})) << "point 1 of the next sketch";
    EXPECT_EQ(repos.NewIntCbK().c3, next.c3) << "not consumed";
    EXPECT_EQ(GseTklc(repos.DefLyxParMX.IntCbD.c3), next.c3);
    EXPECT_TRUE(repos.RepStat() & rsHdr);

    repos.DefLyxParMX.NahCbD = MakeCisloBoduM2(-1, 1230, 5, 7, 0);
    EXPECT_EQ(repos.NewNahCb().c12().c3, (GseTklc{1230, 5, 8}));

    // 250 records: the next point id is 251 whatever the counter said.
    for (uint16_t i = 1; l.GetCount() < 250; ++i)
        l.Pridej(Bod(1231, 1, i, i, i));
    repos.AutoInc.MaxPID = 10;
    EXPECT_EQ(repos.NewPID(), 251);
}

TEST_F(CisBodTest, Defaults) {
    repos.InitDefParams();
    EXPECT_EQ(+repos.DefLyxParMX.Stat, 1);
    EXPECT_EQ(GseTklc(repos.DefLyxParMX.NahCbD.c3), (GseTklc{777, 1, 1}));
    EXPECT_EQ(+repos.DefLyxParMX.NahCbD.Kat, 600008);
    EXPECT_EQ(GseTklc(repos.DefLyxParMX.IntCbD.c3), (GseTklc{888, 1, 1}));
    EXPECT_EQ(+repos.DefLyxParMX.DrawScale, 1000);
    EXPECT_EQ(+repos.DefLyxParMX.LomBod_Ochr, 7);
    repos.FRepXY_2 = ss_qy15;
    repos.InitDefParams();
    EXPECT_EQ(+repos.DefLyxParMX.NahCbD.c3.ku, 10777) << "a 15-digit drawing";

    repos.DefLyxParMX.aTxtPar.mx = 0.01;
    repos.DefLyxParMX.DrawScale = 0;
    repos.DefLyxParMX.LomBod_Kriz = 0;
    // Replaces the scale of 0: TestDefParams takes 2880 from the header, not the 1000 that
    // InitDefParams sets.
    repos.Hdr0.hdrM.MerVyk = 2880;
    repos.TestDefParams();
    EXPECT_DOUBLE_EQ(double(repos.DefLyxParMX.aTxtPar.mx), 1.5);
    EXPECT_DOUBLE_EQ(double(repos.DefLyxParMX.aTxtPar.my), 1.7);
    EXPECT_EQ(+repos.DefLyxParMX.DrawScale, 2880);
    EXPECT_EQ(+repos.DefLyxParMX.LomBod_Kriz, 2);

    TGdsTxParam p;
    repos.GetTxtPar(0, p);
    EXPECT_EQ(+p.fn, 1);
    EXPECT_DOUBLE_EQ(double(p.mx), 1.5);
    EXPECT_DOUBLE_EQ(double(p.my), 1.7);
    EXPECT_EQ(+p.dhdr.PenC, 15);
}

TEST_F(CisBodTest, PointProtocols) {
    // Without a list nothing is written and nothing raises.
    EXPECT_EQ(repos.TiskBodHdr(), 0);
    TObsBodData ob;
    repos.TiskObsBod(ob);
    repos.TiskProt(true, "x");
    repos.PrnWriteLine(true, "x");

    TXyzObjTest& l = List();
    ASSERT_EQ(l.SezTyp(), ss_qyd2);
    const int32_t width = repos.TiskBodHdr();
    EXPECT_EQ(width, 80) << "12-digit numbers";
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Lines[1], std::string(80, '-'));
    Lines.clear();

    l.DesMist = 3;
    ob.CbN = CisKM(-1, 1230, 5, 1);
    ob.XY[0] = {1045678.25, 712345.1};
    // 0.0006 m rounds to 0.001 at the three decimals of DesMist and is printed in brackets; the
    // 0.0003 set later rounds to 0.000, and the brackets are left out.
    ob.XY[1] = {1045678.25 + 0.0006, 712345.1};
    ob.KK = {3, 3};
    ob.obst = 1;
    repos.TiskObsBod(ob);
    ob.XY[1].X = 1045678.25 + 0.0003;
    repos.TiskObsBod(ob);
    // The coordinates stay in ob, but with obst 0 the line ends in the note that no position is
    // given.
    ob.obst = 0;
    repos.TiskObsBod(ob);
    ASSERT_EQ(Lines.size(), 3u);
    const std::string number = repos.TiskCisBod(ob.CbN);
    // Y is printed before X, the reverse of the order in XY; the 25 characters are the two
    // coordinates with their blanks.
    EXPECT_EQ(Lines[0].substr(0, number.size() + 25), number + "  712345.100 1045678.250 ");
    EXPECT_EQ(Lines[0].substr(Lines[0].size() - 8), " (0.001)");
    EXPECT_EQ(Lines[1].find('('), std::string::npos) << "0.3 mm is no distance";
    const std::string none = "   poloha nezadána";
    EXPECT_EQ(Lines[2].substr(Lines[2].size() - none.size()), none);

    // A list point by its number.
    l.Pridej(Bod(1230, 5, 2, 10, 20));
    Lines.clear();
    repos.TiskBodSez_2(MakeCisloBoduM2(-1, 1230, 5, 2, 0), " *");
    ASSERT_EQ(Lines.size(), 1u);
    EXPECT_EQ(Lines[0].substr(Lines[0].size() - 2), " *");
    repos.TiskBodSez_2(MakeCisloBoduM2(-1, 1230, 5, 99, 0), "");
    EXPECT_EQ(Lines.size(), 1u) << "a number the list does not hold";
}

TEST_F(CisBodTest, HeaderOf15DigitLists) {
    auto l = std::make_unique<TXyzObjTest>(Path("p.XY15"), fmCreate, "x", 1, 8);
    l->ExtTiskProt = [this](bool, const std::string& s) { Lines.push_back(s); };
    // Takes the place that List() would fill, so the header is that of a 15-digit list: three more
    // digits widen 80 to 83.
    repos.XSezObj = std::move(l);
    EXPECT_EQ(repos.TiskBodHdr(), 83);
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Lines[1], std::string(83, '-'));
}
