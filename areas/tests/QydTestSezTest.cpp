#include "areas/QydTestSez.h"
#include "areas/tests/AreaDrawing.h"
#include "areas/tests/SezBody.h"
#include "foundation/DStream_TxFile.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj_ActFeat.h"  // ToTypElem
#include "store/DWorkObj_WorkSour.h" // WsLow
#include "store/tests/ReposFixture.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr double U = UndefCoord;

class QydTestSez : public ListDrawingTest {
protected:
    void SetUp() override {
        ListDrawingTest::SetUp();
        G = OpenListDrawing("d/p.QYD2");
        ASSERT_TRUE(G && G->Repos() && G->Repos()->XSezObj);
        R = G->Repos();
        ASSERT_GT(R->RepXY_2(), ss_qyd);
    }
    void TearDown() override {
        G.reset();
        WorkGdsTest::TearDown();
    }
    static TCisloBoduK Cb(uint16_t bo) { return CisloBodu(bo); }
    void Bod(uint16_t bo, TDPoint xy, TDPoint pol, TKK2Rec kk, double z = 0, double zpol = U,
             uint16_t s1 = 0) {
        PridejBod(*R, bo, xy, pol, kk, z, zpol, s1);
    }
    // The point's record index in the list.
    int32_t Index(uint16_t bo) {
        EXPECT_TRUE(R->XSezObj->GetBod(R->ToCislo(Cb(bo)))) << bo;
        return R->XSezObj->XYZData()->ActBod->FDIndex;
    }
    // A list point with an inaccurate image and no position.
    int32_t BodSez(uint16_t bo, TDPoint xy) {
        Bod(bo, xy, UndefDPoint, {8, 0});
        return Index(bo);
    }
    struct TVrchol {
        TDPoint xy;
        uint16_t bo = 0; // 0: no number
        int32_t pid = 0;
        TKK2Rec kk{8, 0};
    };
    // A line stored as it is, without touching the list.
    void Linie(const std::vector<TVrchol>& vs) {
        const TStatBits noSez(R->FStat, rsNoSez);
        TElemObj el(R, ToTypElem(2, 115));
        el.LoadFromPel(Line115({{0, 0, 0, 0}}));
        el.SetnVertex(0);
        el.SetBezCisel(false);
        for (const TVrchol& v : vs)
            el.AddDPoint(v.xy, 1);
        for (size_t k = 0; k < vs.size(); ++k) {
            if (vs[k].bo)
                el.SetVeCbN(int32_t(k), Cb(vs[k].bo));
            el.SetVePID(int32_t(k), vs[k].pid);
            el.SetVeKKop(int32_t(k), vs[k].kk);
        }
        el.SetIdfEl(1);
        el.ComputeLimits();
        ASSERT_GT(R->AddObj(el), 0);
    }
    // The combined test bits of each group by the position of its first row.
    std::map<std::pair<double, double>, uint16_t> Skupiny(TQydTestSez& t) {
        std::map<std::pair<double, double>, uint16_t> m;
        for (int32_t i = 0; i < t.mErr.Count(); ++i) {
            const TDPoint p = R->TrObj->LP_DP(t.RadkySkupiny(i).at(0).XYL);
            m[{p.X, p.Y}] = uint16_t(t.mErr.ReadFErrI(i).stat4 & 0xFFFF);
        }
        return m;
    }
    TDSezRec_2 Nacti(uint16_t bo) {
        EXPECT_TRUE(R->XSezObj->GetBod(R->ToCislo(Cb(bo)))) << bo;
        return R->XSezObj->XYZData()->ActBod->FBod();
    }

    std::unique_ptr<TGdsPoly> G;
    TAbstractRepos* R = nullptr;
};

} // namespace

// Quality codes and positions made consistent, each rule on its own point.
TEST_F(QydTestSez, TheListNormalisationMakesCodesAndPositionsConsistent) {
    R->XSezObj->SetiTpObr(3); // an accurate default gives way to 8
    const TDPoint a{1000, 650000}, b{1000, 2000};
    struct Case {
        uint16_t bo;
        TDPoint xy, pol;
        TKK2Rec kk;
        double z, zpol;
        uint16_t s1;
        TKK2Rec kkPo;
        bool polDef;
        double zpolPo;
        uint16_t s1Po;
    } cases[] = {
        // A zero instead of the position of a point far from the axis.
        {1, a, {1000, 0}, {3, 3}, 0, 0, 0xC000, {8, 0}, false, U, 0},
        {2, a, {1000, 0}, {-5, 3}, 0, 0, 0x8000, {5, 0}, false, U, 0},
        // An accurate image without position becomes the position.
        {3, b, {U, U}, {3, 0}, 0, U, 0, {-8, 3}, true, U, 0x8000},
        {4, b, {U, U}, {-2, 0}, 12.5, U, 0, {-8, 2}, true, 12.5, 0x8000},
        // An accurate image with a position of its own.
        {5, b, {1001, 2001}, {3, 0}, 0, 0, 0x8000, {8, -3}, true, U, 0x8000},
        {6, b, {1001, 2001}, {-3, 0}, 0, 0, 0x8000, {-8, 3}, true, U, 0x8000},
        {7, b, {1001, 2001}, {2, 5}, 7, 3, 0x8000, {-8, 3}, true, 7, 0x8000},
        {8, b, {1001, 2001}, {2, -2}, 7, 3, 0x8000, {-8, -2}, true, 7, 0x8000},
        // An inaccurate image without position, and with one.
        {9, b, {U, U}, {-6, 2}, 0, 3, 0xC000, {6, 0}, false, U, 0},
        {10, b, {1001, 2001}, {5, 0}, 4, 0, 0, {5, -3}, true, 4, 0x8000},
    };
    for (const Case& c : cases)
        Bod(c.bo, c.xy, c.pol, c.kk, c.z, c.zpol, c.s1);
    EXPECT_TRUE(NormalizujSeznam(*R->XSezObj).empty());
    for (const Case& c : cases) {
        const TDSezRec_2 p = Nacti(c.bo);
        EXPECT_EQ(int(p.KK.K_O), c.kkPo.K_O) << c.bo;
        EXPECT_EQ(int(p.KK.K_P), c.kkPo.K_P) << c.bo;
        EXPECT_EQ(JeDefBod(p.XYpol), c.polDef) << c.bo;
        if (c.polDef && c.pol.Y == U) {
            EXPECT_TRUE(EqualDPoint(p.XYpol, c.xy)) << c.bo;
        }
        EXPECT_EQ(double(p.Zpol), c.zpolPo) << c.bo;
        EXPECT_EQ(uint16_t(p.BStatS1), c.s1Po) << c.bo;
    }
    EXPECT_TRUE(R->XSezObj->EnableCtrl()) << "change notification back on";
}

// Points whose image and position lie more than 15 m apart go into the file beside the drawing.
TEST_F(QydTestSez, PointsMoreThan15mApartAreWrittenBesideTheDrawing) {
    const TDPoint b{1000, 2000};
    const std::string file = Path("d/p_ErrObrPol.txt");
    // 15.00 m apart is not reported: no file written, no message.
    Bod(2, b, {1015, 2000}, {5, -3});
    NormalizujSeznamKresby(*R);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(Dialogs.Messages.empty());

    Bod(1, b, {1015.01, 2000}, {5, -3});
    Bod(3, b, {1000, 2020}, {5, -3});
    NormalizujSeznamKresby(*R);
    const std::string expected = R->XSezObj->TiskCisBod(R->ToCislo(Cb(1))) + " obraz_poloha=15.01 m\r\n" +
                                 R->XSezObj->TiskCisBod(R->ToCislo(Cb(3))) + " obraz_poloha=20.00 m\r\n";
    EXPECT_EQ(TTestDir::Read(file), expected);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0],
              "Body s rozdílem obraz_poloha větším než 15 m\nbyly zapsány do souboru\n" + file);
}

// Each kind of group at a place of its own; a group is known by its combined test bits, whose low seven
// bits (extraction marks) the corrections ignore.
TEST_F(QydTestSez, PointsAreGroupedByImagePositionAndCheckedAgainstTheListPointsThere) {
    const TDPoint ok1{100, 100}, ok2{110, 100}, dva{200, 100}, ruzna{300, 100}, bezCisla{400, 100},
        bezVazby{500, 100}, bezBodu{600, 100};
    // All agree: linked to the list points of their numbers.
    Linie({{ok1, 1, BodSez(1, ok1)}, {ok2, 2, BodSez(2, ok2)}});
    // Two vertices of 12 at one place, both linked to list point 12 there.
    const int32_t p12 = BodSez(12, dva);
    Linie({{dva, 12, p12}, {ok1, 1, Index(1)}});
    Linie({{dva, 12, p12}, {ok2, 2, Index(2)}});
    // Two list points of two numbers at one place, both used.
    const int32_t p20 = BodSez(20, ruzna), p21 = BodSez(21, ruzna);
    Linie({{ruzna, 20, p20}, {ok1, 1, Index(1)}});
    Linie({{ruzna, 21, p21}, {ok2, 2, Index(2)}});
    // No number, no list point, no link; a number without link or list point; a linked number without list
    // point.
    Linie({{bezCisla}, {ok1, 1, Index(1)}});
    Linie({{bezVazby, 30}, {ok1, 1, Index(1)}});
    Linie({{bezBodu, 31, 999}, {ok1, 1, Index(1)}});

    TQydTestSez t(*R, false);
    t.TestVazeb(false);
    const auto g = Skupiny(t);
    const auto at = [&g](TDPoint p) {
        const auto it = g.find({p.X, p.Y});
        return it == g.end() ? -1 : int32_t(it->second & ~0x7F);
    };
    EXPECT_EQ(at(ok1), -1);
    EXPECT_EQ(at(ok2), -1);
    EXPECT_EQ(at(dva), -1);
    EXPECT_EQ(at(ruzna), tbVSez | tbRuznaCisla);
    EXPECT_EQ(at(bezCisla), tbBezCisla | tbNeniVSez | tbBezVazby);
    EXPECT_EQ(at(bezVazby), tbNeniVSez | tbBezVazby);
    EXPECT_EQ(at(bezBodu), tbNeniVSez);
    EXPECT_EQ(g.size(), 4u);
    EXPECT_EQ(t.JenNePID, 0);
    EXPECT_EQ(t.JeKKerr, 0);
    // Every record of the group of two numbers carries the mark, and the list points are its rows.
    for (int32_t i = 0; i < t.mErr.Count(); ++i) {
        const std::vector<TWorkSourRec2> rows = t.RadkySkupiny(i);
        if (R->TrObj->LP_DP(rows[0].XYL).X != ruzna.X)
            continue;
        ASSERT_EQ(rows.size(), 4u);
        for (size_t k = 0; k < 2; ++k)
            EXPECT_TRUE(WsLow(rows[k]) & tbRuznaCisla) << k;
        EXPECT_EQ(std::min(int32_t(rows[2].OID), int32_t(rows[3].OID)), -std::max(p20, p21));
        EXPECT_EQ(std::max(int32_t(rows[2].OID), int32_t(rows[3].OID)), -std::min(p20, p21));
    }
}

// The closing vertex of a closed line shares its place with the first: numbered, with its list point there
// and no link, the group misses only its links.
TEST_F(QydTestSez, AGroupMissingOnlyItsLinksIsCounted) {
    const TDPoint a{100, 100}, b{110, 100}, c{110, 110};
    BodSez(1, a);
    Linie({{a, 1}, {b, 2, BodSez(2, b)}, {c, 3, BodSez(3, c)}, {a, 1}});
    TQydTestSez t(*R, false);
    t.TestVazeb(false);
    ASSERT_EQ(t.mErr.Count(), 1);
    EXPECT_EQ(t.mErr.ReadFErrI(0).stat4 & 0xFFFF, tbJenBezVazby);
    EXPECT_EQ(t.JenNePID, 1);

    EXPECT_EQ(TQydTestSez(*R, false).SezTest2(), 0);
    R->StartAll(R->x_St);
    while (R->NextObjektSeq(R->x_St)) {
        if (R->x_St.ActObj->TypEl() == 115) {
            EXPECT_EQ(R->x_St.ActObj->GetVePID(3), Index(1)) << "the closing vertex linked";
        }
    }
}

// The relinking reads each element again: what another cursor wrote since the main cursor read it stays.
TEST_F(QydTestSez, TheRelinkingKeepsWhatAnotherCursorWroteMeanwhile) {
    const TDPoint a{100, 100}, b{110, 100}, c{110, 110};
    BodSez(1, a);
    Linie({{a, 1}, {b, 2, BodSez(2, b)}, {c, 3, BodSez(3, c)}, {a, 1}});
    TQydTestSez t(*R, false);
    t.TestVazeb(false);
    ASSERT_EQ(t.JenNePID, 1);
    R->StartAll(R->x_St);
    while (R->NextObjektSeq(R->x_St) && R->x_St.ActObj->TypEl() != 115) {
    }
    const int32_t line = int32_t(R->x_St.ActObj->ElInd);
    ASSERT_TRUE(R->GotoObj_(R->St, line));
    ASSERT_TRUE(R->GotoObj_(R->x_St, line));
    R->x_St.ActObj->SetVeKKop(1, {5, 0});
    R->ReWriteElement_1(*R->x_St.ActObj, false);

    t.AutokorekceVazeb();
    ASSERT_TRUE(R->GotoObj_(R->x_St, line));
    EXPECT_EQ(R->x_St.ActObj->GetVePID(0), Index(1)) << "linked";
    EXPECT_EQ(R->x_St.ActObj->GetVeKKop(1), (TKK2Rec{5, 0})) << "the other cursor's change kept";
}

// Groups with one sound correction are corrected in the run: a linked vertex without its list point gets
// one, an unlinked vertex on its list point is linked; what has no such correction stays listed.
TEST_F(QydTestSez, GroupsWithOneSoundCorrectionAreCorrected) {
    const TDPoint a{100, 100}, bezBodu{200, 100}, naBodu{300, 100}, bezCisla{400, 100};
    const int32_t p1 = BodSez(1, a), p40 = BodSez(40, naBodu);
    Linie({{a, 1, p1}, {bezBodu, 31, 999}});
    Linie({{a, 1, p1}, {naBodu, 40}});
    Linie({{a, 1, p1}, {bezCisla}});
    TQydTestSez t(*R, false);
    t.TestVazeb();
    EXPECT_TRUE(t.FJeOpakuj) << "vertices changed, a group remains";
    ASSERT_EQ(t.mErr.Count(), 1);
    EXPECT_EQ(t.mErr.ReadFErrI(0).stat4 & 0xFF80, tbBezCisla | tbNeniVSez | tbBezVazby);

    const int32_t p31 = Index(31);
    EXPECT_TRUE(EqualDPoint(Nacti(31).XY, bezBodu));
    EXPECT_EQ(int32_t(Nacti(31).Ngraf), 1);
    std::vector<int32_t> pid;
    R->StartAll(R->x_St);
    while (R->NextObjektSeq(R->x_St))
        if (R->x_St.ActObj->TypEl() == 115)
            pid.push_back(R->x_St.ActObj->GetVePID(1));
    EXPECT_EQ(pid, (std::vector<int32_t>{p31, p40, 0}));

    TQydTestSez znovu(*R, false);
    znovu.TestVazeb();
    ASSERT_EQ(znovu.mErr.Count(), 1) << "only the vertex without number";
    EXPECT_FALSE(znovu.FJeOpakuj);

    // Its row tells what it lacks, and "Do seznamu" adds its point under a new substitute number.
    const std::vector<TWorkSourRec2> rows = znovu.RadkySkupiny(0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(PopisChyby(rows[0]), " Chybí vazba na seznam Bod není v seznamu souřadnic Chybí číslo bodu");
    EXPECT_TRUE(DoSeznamuLze(rows));
    const int32_t pred = R->XSezObj->GetCount();
    ASSERT_TRUE(znovu.DoSeznamu(0));
    ASSERT_EQ(R->XSezObj->GetCount(), pred + 1);
    const TDSezRec_2 novy = R->XSezObj->XYZData()->ActBod->FBod();
    EXPECT_TRUE(EqualDPoint(novy.XY, bezCisla));
    EXPECT_EQ(novy.atrN & 0x0F, 7) << "a new substitute number";
    EXPECT_EQ(TQydTestSez(*R, false).SezTest2(), 0);
}

namespace {

// The last vertex of each line: its link, codes and position.
struct TKonec {
    int32_t pid;
    TKK2Rec kk;
    TLPoint pol;
};

} // namespace

// The whole test: a vertex whose position differs from its list point's takes the list point's codes and
// position, and is then linked by the second run.
TEST_F(QydTestSez, TheWholeTestCorrectsCodesAndLinks) {
    const TDPoint b{110, 100}, kk{200, 100}, volny{300, 100};
    const TDPoint polohaKK{200.5, 100};
    BodSez(2, b);
    Bod(50, kk, polohaKK, {8, -3});
    const int32_t p50 = Index(50);
    Linie({{b, 2, Index(2)}, {kk, 50}});
    Bod(60, volny, UndefDPoint, {2, 0});

    TQydTestSez t(*R, false);
    EXPECT_EQ(t.SezTest2(), 0);
    std::vector<TKonec> konce;
    R->StartAll(R->x_St);
    while (R->NextObjektSeq(R->x_St)) {
        const TElemObj& el = *R->x_St.ActObj;
        const int32_t i = el.nVertex() - 1;
        if (el.TypEl() == 115)
            konce.push_back({el.GetVePID(i), el.GetVeKKop(i), el.GetLXYpol(i)});
    }
    ASSERT_EQ(konce.size(), 1u);
    EXPECT_EQ(konce[0].pid, p50);
    EXPECT_EQ(konce[0].kk, (TKK2Rec{8, -3}));
    EXPECT_TRUE(EqualDPoint(R->TrObj->LP_DP(konce[0].pol), polohaKK));
    EXPECT_EQ(Nacti(60).KK, (TKK2Rec{-8, 2})) << "an unused list point made consistent too";
}

// A list of image points only gets neither the normalisation nor the quality-code checks: an accurate
// image code far from its position stays, and its group is no error.
TEST_F(QydTestSez, AListOfImagePointsOnlyGetsNoQualityCodeChecks) {
    G.reset();
    TQydSample qyd;
    qyd.TypRepository = 1;
    G = Open(
        WriteBytes("d/q.QYD", DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1, 1)})}, qyd)),
        otEdit);
    ASSERT_TRUE(G && G->Repos() && G->Repos()->XSezObj);
    R = G->Repos();
    ASSERT_EQ(R->RepXY_2(), ss_qyd);
    const TDPoint a{100, 100}, b{110, 100};
    Bod(5, a, {a.X + 20, a.Y}, {2, 0});
    Linie({{a, 5, Index(5), {2, 0}}, {b, 6, BodSez(6, b), {2, 0}}});
    const TDSezRec_2 pred = Nacti(5);
    TQydTestSez kontrola(*R, false);
    kontrola.TestVazeb(false);
    EXPECT_EQ(kontrola.mErr.Count(), 0) << "no quality-code error";
    TQydTestSez t(*R, false);
    EXPECT_EQ(t.SezTest2(), 0);
    const TDSezRec_2 po = Nacti(5);
    EXPECT_EQ(po.KK, pred.KK);
    EXPECT_TRUE(EqualDPoint(po.XYpol, pred.XYpol));
    EXPECT_FALSE(std::filesystem::exists(Path("d/q_ErrObrPol.txt")));
}

// An incomplete number on a list point of another number: the list point is rewritten under a new substitute
// number and the vertex takes it (the third way of correcting). A second whole test changes nothing more.
TEST_F(QydTestSez, AListPointTakesANewNumberAndASecondTestChangesNothing) {
    const TDPoint a{100, 100}, b{110, 100}, c{300, 100};
    const int32_t p1 = BodSez(1, a);
    BodSez(7, c);
    TElemObj el(R, ToTypElem(2, 115));
    {
        const TStatBits noSez(R->FStat, rsNoSez);
        el.LoadFromPel(Line115({{0, 0, 0, 0}}));
        el.SetnVertex(0);
        el.SetBezCisel(false);
        el.AddDPoint(a, 1);
        el.AddDPoint(c, 1);
        el.SetVeCbN(0, Cb(1));
        el.SetVePID(0, p1);
        el.SetVeCbN(1, MakeCisloBoduM2(-1, 0, 5, 60, 0)); // no territory part
        el.SetVeKKop(0, {8, 0});
        el.SetVeKKop(1, {8, 0});
        el.SetIdfEl(1);
        el.ComputeLimits();
        ASSERT_GT(R->AddObj(el), 0);
    }
    Linie({{b, 2, BodSez(2, b)}, {a, 1, p1}});
    TQydTestSez kontrola(*R, false);
    kontrola.TestVazeb(false);
    ASSERT_EQ(kontrola.mErr.Count(), 1);
    EXPECT_EQ(kontrola.mErr.ReadFErrI(0).stat4 & 0xFF80, tbJineCislo | tbBezVazby | tbNeuplne);

    EXPECT_EQ(TQydTestSez(*R, false).SezTest2(), 0);
    EXPECT_FALSE(R->XSezObj->GetBod(R->ToCislo(Cb(7)))) << "7 took the new number";
    const auto snimek = [&] {
        std::vector<std::string> s;
        R->StartAll(R->x_St);
        while (R->NextObjektSeq(R->x_St)) {
            const TElemObj& e = *R->x_St.ActObj;
            if (e.TypEl() == 115)
                for (int32_t i = 0; i < e.nVertex(); ++i)
                    s.push_back(R->XSezObj->TiskCisBod(R->ToCislo(e.GetVeCbN(i))) + "/" +
                                std::to_string(e.GetVePID(i)));
        }
        s.push_back(std::to_string(R->XSezObj->GetCount()));
        return s;
    };
    const std::vector<std::string> po = snimek();
    // The vertex carries the new number and is linked to the list point of it, which lies where 7 lay.
    R->StartAll(R->x_St);
    while (R->NextObjektSeq(R->x_St) && R->x_St.ActObj->nVertex() < 2) {
    }
    const TElemObj& e = *R->x_St.ActObj;
    ASSERT_TRUE(R->XSezObj->GetBod(R->ToCislo(e.GetVeCbN(1))));
    const TXyzActPoint& novy = *R->XSezObj->XYZData()->ActBod;
    EXPECT_EQ(novy.FDIndex, e.GetVePID(1));
    EXPECT_TRUE(EqualDPoint(novy.FBod().XY, c));
    EXPECT_EQ(novy.FBod().atrN & 0x0F, 7) << "a substitute number";
    EXPECT_EQ(TQydTestSez(*R, false).SezTest2(), 0);
    EXPECT_EQ(snimek(), po);
}
