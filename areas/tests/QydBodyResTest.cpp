#include "areas/QydBodyRes.h"
#include "areas/tests/AreaDrawing.h"
#include "areas/tests/SezBody.h"
#include "foundation/DSysUtil_DateTime.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/tests/ReposFixture.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace {

class QydBodyRes : public ListDrawingTest {
protected:
    void SetUp() override {
        ListDrawingTest::SetUp();
        G = OpenListDrawing("d/p.QYD2");
        Res = OpenListDrawing("d/res.QYD2");
        ASSERT_TRUE(G && G->Repos() && G->Repos()->XSezObj && Res && Res->Repos() && Res->Repos()->XSezObj);
    }
    void TearDown() override {
        G.reset();
        Res.reset();
        WorkGdsTest::TearDown();
    }
    static TCisloBoduK Cb(uint16_t bo) { return CisloBodu(bo); }
    static void Bod(TGdsPoly& g, uint16_t bo, TDPoint xy) { PridejBod(*g.Repos(), bo, xy); }
    // A vertex of number bo at xy, linked to the list point of that number, which the list gets too; the
    // line's element number.
    int32_t Vrchol(uint16_t bo, TDPoint xy) { return Vrchol(Cb(bo), xy, Cb(uint16_t(bo + 500))); }
    int32_t Vrchol(const TCisloBoduK& cb, TDPoint xy, const TCisloBoduK& druhe) {
        TAbstractRepos& r = *G->Repos();
        TElemObj el(&r, ToTypElem(2, 115));
        el.LoadFromPel(Line115({{0, 0, 0, 0}}));
        el.SetnVertex(0);
        el.SetBezCisel(false);
        el.AddDPoint(xy, 1);
        el.AddDPoint(TDPoint{xy.X + 50, xy.Y + 50}, 1);
        el.SetVeCbN(0, cb);
        el.SetVeCbN(1, druhe);
        el.SetIdfEl(1);
        el.ComputeLimits();
        const int32_t id = r.AddObj(el);
        EXPECT_GT(id, 0);
        return id;
    }
    std::string Protokol() const {
        return CodePageToUtf8(TCodePage::Cp1250, TTestDir::Read(Path("d/p_RES.PRN")));
    }
    bool Ma(TGdsPoly& g, uint16_t bo, TDPoint* xy = nullptr) {
        TAbstractRepos& r = *g.Repos();
        if (!r.XSezObj->GetBod(r.ToCislo(Cb(bo))))
            return false;
        if (xy)
            *xy = r.XSezObj->XYZData()->ActBod->FBod().XY;
        return true;
    }
    std::unique_ptr<TGdsPoly> G, Res;
};

} // namespace

// With "Auto záměna" and 0 m only a point of another list exactly at the place replaces it; one 0.1 m away,
// two finds and a point equal to the list's own are left alone, the first two for the user.
TEST_F(QydBodyRes, OnlyAnExactSingleFindIsReplacedAutomatically) {
    const TDPoint a{100, 100}, b{200, 100}, c{300, 100}, d{400, 100};
    Vrchol(1, a);
    Bod(*Res, 101, a);
    Vrchol(2, b);
    Bod(*Res, 102, {b.X + 0.1, b.Y});
    Bod(*G, 3, c); // a list point no element uses, and its equal in the other list
    Bod(*Res, 3, c);
    Vrchol(4, d);
    Bod(*Res, 104, {d.X + 0.1, d.Y});
    Bod(*Res, 105, {d.X, d.Y + 0.2});
    TQydBodyRes t(*G, {Res->Repos()->XSezObj.get()});
    ASSERT_EQ(t.nResXyzA(), 2);
    t.Start(0.3, 0, true);
    EXPECT_EQ(t.nn1, 1);
    EXPECT_EQ(t.nn2, 2);
    EXPECT_EQ(t.nn3, 1);
    EXPECT_EQ(t.Caption(), "7  1 - 1/2") << "the other vertex of each line is a place of its own";
    TDPoint at;
    EXPECT_FALSE(Ma(*G, 1));
    ASSERT_TRUE(Ma(*G, 101, &at));
    EXPECT_TRUE(EqualDPoint(at, a));
    ASSERT_EQ(t.mErr.size(), 2u);
    const int32_t jeden = t.MistoB(0).size() == 1 ? 0 : 1;
    EXPECT_EQ(t.MistoB(jeden).size(), 1u);
    EXPECT_EQ(t.MistoB(1 - jeden).size(), 2u) << "two finds";

    // The user takes the find of the place 0.1 m away.
    EXPECT_TRUE(t.Zamen(jeden, 0));
    EXPECT_FALSE(Ma(*G, 2));
    ASSERT_TRUE(Ma(*G, 102, &at));
    EXPECT_LT(DistDP(at, {b.X + 0.1, b.Y}), 1e-6);
    EXPECT_EQ(t.nZmen, 4) << "each place's list point and vertex";
}

// The protocol beside the drawing is appended to: two runs leave both runs' lines in order.
TEST_F(QydBodyRes, TheProtocolKeepsEveryRun) {
    Vrchol(1, {100, 100});
    Bod(*Res, 101, {100, 100});
    const std::string dnes = FormatDateTime("dd.MM.yyyy", LocalNow());
    {
        TQydBodyRes t(*G, {Res->Repos()->XSezObj.get()});
        t.Start(0.3, 0, true);
    }
    {
        TQydBodyRes t(*G, {Res->Repos()->XSezObj.get()});
        t.Start(0.3, 0, false);
    }
    const std::string prn = Protokol();
    const size_t prvni = prn.find("Vyhledat do 0.300m, automaticky zaměnit do 0.000");
    const size_t druhy = prn.find("Vyhledat do 0.300m, automaticky neměnit");
    ASSERT_NE(prvni, std::string::npos) << prn;
    ASSERT_NE(druhy, std::string::npos) << prn;
    EXPECT_LT(prvni, druhy);
    EXPECT_NE(prn.find("Automaticky zaměněno 1 bodů."), std::string::npos);
    EXPECT_EQ(prn.find("Import bodu z RESu: "), 0u);
    const std::string den = prn.substr(20, 10);
    EXPECT_TRUE(den == dnes || den == FormatDateTime("dd.MM.yyyy", LocalNow())) << "the date: " << prn;
    EXPECT_NE(prn.find("Import bodu z RESu: ", 1), std::string::npos);
    EXPECT_NE(prn.find("1 - " + Res->Repos()->XSezObj->FileName()), std::string::npos);
}

// A control point at the place, or among the points found, is never replaced automatically.
TEST_F(QydBodyRes, AControlPointPreventsTheAutomaticReplacement) {
    const TDPoint a{100, 100}, b{200, 100};
    const TCisloBoduK pole = MakeCisloBoduM2(-1, 1230, 0, 7, 0); // no sketch: a control-network number
    ASSERT_TRUE(G->Repos()->XSezObj->JeBodPole(G->Repos()->ToCislo(pole)));
    Vrchol(pole, a, Cb(501));
    Bod(*Res, 101, a);
    Vrchol(2, b);
    PridejBod(*Res->Repos(), MakeCisloBoduM2(-1, 1230, 0, 8, 0), b);
    TQydBodyRes t(*G, {Res->Repos()->XSezObj.get()});
    t.Start(0.3, 0, true);
    EXPECT_EQ(t.nn1, 0);
    EXPECT_EQ(t.nn2, 2);
    EXPECT_TRUE(Ma(*G, 2));
    EXPECT_EQ(t.nZmen, 0);
}

// A replaced place carries the mark of the replacement in the list and in its element, so a later run skips
// it even when the other list's point has changed since; the element is written at once.
TEST_F(QydBodyRes, AReplacedPlaceIsMarkedAndSkippedByTheNextRun) {
    const TDPoint a{100, 100}, c{300, 100};
    const int32_t line = Vrchol(1, a);
    Bod(*Res, 101, a);
    Bod(*G, 5, c);
    Bod(*Res, 105, c);
    {
        TQydBodyRes t(*G, {Res->Repos()->XSezObj.get()});
        t.Start(0.3, 0, true);
        EXPECT_EQ(t.nn1, 2);
    }
    TAbstractRepos& r = *G->Repos();
    ASSERT_TRUE(r.XSezObj->GetBod(r.ToCislo(Cb(105))));
    EXPECT_TRUE(r.XSezObj->XYZData()->ActBod->FBod().atrN & 0x80);
    ASSERT_TRUE(r.GotoObj_(r.x_St, line));
    EXPECT_EQ(r.x_St.ActObj->GetVeCbKM(0), r.ToCislo(Cb(101))) << "the element as stored";
    EXPECT_TRUE(r.x_St.ActObj->GetVeBatr(0) & 0x80);

    PridejBod(*Res->Repos(), Cb(105), c, UndefDPoint, {8, 0}, 1.5); // no longer equal
    TQydBodyRes t(*G, {Res->Repos()->XSezObj.get()});
    t.Start(0.3, 0, true);
    EXPECT_EQ(t.nn1, 0);
    EXPECT_EQ(t.nn3, 2) << "both places replaced before";
    ASSERT_TRUE(r.XSezObj->GetBod(r.ToCislo(Cb(105))));
    const double z = r.XSezObj->XYZData()->ActBod->FBod().Z;
    EXPECT_EQ(z, 0);
}

// A place whose element no longer holds the point: its list point is replaced and written to the protocol,
// the element's refusal too.
TEST_F(QydBodyRes, AnElementRefusingTheReplacementIsInTheProtocol) {
    const TDPoint b{200, 100};
    const int32_t line = Vrchol(2, b);
    Bod(*Res, 102, {b.X + 0.1, b.Y});
    {
        TQydBodyRes t(*G, {Res->Repos()->XSezObj.get()});
        t.Start(0.3, 0, false);
        ASSERT_EQ(t.mErr.size(), 1u);
        ASSERT_TRUE(G->Repos()->DelObj(G->Repos()->x_St, line));
        EXPECT_FALSE(t.Zamen(0, 0));
        EXPECT_TRUE(Ma(*G, 102));
        EXPECT_EQ(t.nZmen, 1);
    }
    const std::string prn = Protokol();
    const size_t chyba = prn.find("Chyba při vkládání bodu:\r\n1: ");
    ASSERT_NE(chyba, std::string::npos) << prn;
    EXPECT_NE(prn.find(" - 0.10"), std::string::npos) << "the list point's replacement";
}
