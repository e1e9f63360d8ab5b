/*
 * Behaviour of the list object around its point store: what opening computes and repairs, the row
 * selection, messages, the protocol, walks over points and the link to the drawing source. Several
 * tests write a list in an inner scope and open it again, because index cell size, limits and
 * repairs are worked out at opening. Others drive one list through a sequence in which a later
 * expectation rests on the state left by earlier steps, so their steps can't be reordered freely.
 */
#include "pointlists/SezObj0.h"

#include "SezTestKit.h"
#include "display/DGData_S.h"
#include "foundation/DMemRec.h"
#include "foundation/DStream_TxFile.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace tarvo::test {
namespace {

using SezObj0 = SezFixture;

// Messages that reached one receiver, in order.
struct TLog {
    TLog() {
        Id = platform::MessageBus().Register([this](platform::TMessage& m) { Msgs.push_back(m.Msg); });
    }
    std::vector<uint32_t> Msgs;
    platform::TReceiverId Id = 0;
};

// The rule is checked first alone, then through a list. The 1000-point case and the list written
// below share the same count and extent, so both must give 2400.
TEST_F(SezObj0, CellSizeFollowsPointDensity) {
    struct Case {
        int32_t n;
        TDRect lim;
        int32_t size;
    };
    // Few points in a tiny rectangle, or none at all, give 350; two points spread over 1000 km
    // give 50000.
    const Case cases[] = {
        {0, {}, 350},
        {1000, {0, 0, 10000, 10000}, 2400},
        {10, {0, 0, 1, 1}, 350},
        {2, {0, 0, 1000000, 1000000}, 50000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GdsHledKrokSez(c.n, c.lim), c.size) << c.n;

    const std::string name = Path("d.XYZ2");
    {
        TXyzObjTest l(name, fmCreate);
        ASSERT_NE(l.HledInd(), nullptr);
        // A new list has no points to measure, so it starts with the 350 of the empty case and
        // keeps its points in such cells until it is opened again.
        EXPECT_EQ(l.HledInd()->Krok(), 350);
        // A grid of 32 columns: i % 32 and i / 32 both run from 0 to 31, so the factor 10000 / 31
        // stretches the points over exactly 0 to 10000 on both axes.
        for (int i = 0; i < 1000; ++i)
            l.Pridej(Bod(1230, 1 + i / 100, 1 + i % 100, (i % 32) * 10000.0 / 31, (i / 32) * 10000.0 / 31));
    }
    TXyzObjTest l(name, OpenRW);
    EXPECT_EQ(l.Count(), 1000);
    EXPECT_EQ(l.HledInd()->Krok(), 2400);
    EXPECT_DOUBLE_EQ(l.LimB.X2, 10000);
    TObjIdent2 o;
    int32_t n = 0;
    // One unit wider than the points on each side, so that those lying on the extent's border are
    // walked too.
    l.HledInd()->StartInRect({-1, -1, 10001, 10001});
    while (l.HledInd()->NextFromRect(o))
        ++n;
    EXPECT_EQ(n, 1000);
}

TEST_F(SezObj0, OpeningRepairsWritableListsOnly) {
    const std::string name = Path("k.XYZ2");
    {
        TXyzObjTest l(name, fmCreate);
        // The last argument is the K_O that opening for writing will change: 0 becomes 8, 11
        // becomes 3 and -11 becomes -3, with the sign kept. The valid 3 further down stays.
        l.Pridej(Bod(1230, 5, 1, 1, 1, 0));
        l.Pridej(Bod(1230, 5, 2, 2, 2, 11));
        l.Pridej(Bod(1230, 5, 3, 3, 3, -11));
        l.Pridej(Bod(0, 5, 4, 4, 4, 3));    // a faulty number
        l.Pridej(Bod(1235, 5, 5, 5, 5, 3)); // another district: not a fault
        TDSezRec_2 b = Bod(1230, 5, 6, 6, 6, 3);
        b.RefPoz = 77; // no such note
        l.Pridej(b);
        // The note is filed under the number of point 1 without touching that point's record; the
        // RefPoz of 0 expected after opening is the link to this first note.
        l.XYZData()->SezPozn->AppendP(MakeCisloBoduM2(-1, 1230, 5, 1, 0), "note");
    }
    struct Case {
        int32_t index;
        int8_t ko;
        int32_t refPoz;
    };
    // The bytes are taken before the read-only opening, which must still compute limits and build
    // the index but write nothing back.
    const std::string before = TTestDir::Read(name);
    {
        TXyzObjTest ro(name, fmOpenRead | fmShareDenyNone);
        EXPECT_TRUE(ro.ReadOnly());
        EXPECT_EQ(ro.ErrCb, nullptr);
        EXPECT_DOUBLE_EQ(ro.LimB.X2, 6);
        ASSERT_NE(ro.HledInd(), nullptr);
        // Write access can't be gained on a list that was opened read-only.
        ro.SetReadOnly(false);
        EXPECT_TRUE(ro.ReadOnly());
    }
    EXPECT_EQ(TTestDir::Read(name), before);

    TXyzObjTest l(name, OpenRW);
    // Index counts from 1. Point 6 loses its reference 77, which leads to no note, and gets -1
    // like the points without one.
    const Case cases[] = {{1, 8, 0}, {2, 3, -1}, {3, -3, -1}, {6, 3, -1}};
    for (const auto& c : cases) {
        TLSezRec_2 L;
        TDSezRec_2 B;
        std::string note;
        ASSERT_TRUE(l.XYZData()->ReadBod(L, B, note, c.index));
        EXPECT_EQ(+B.KK.K_O, c.ko) << c.index;
        EXPECT_EQ(+B.RefPoz, c.refPoz) << c.index;
    }
    ASSERT_NE(l.ErrCb, nullptr);
    // Only the point with ku 0 is reported; ku 1235 differs from the rest but is a valid number.
    ASSERT_EQ(l.ErrCb->Count(), 1);
    TErrCbRec e;
    l.ErrCb->ReadRec(&e, 0);
    EXPECT_EQ(e.Index, 4);
    EXPECT_EQ(e.cb.c12().c3.ku, 0);
}

TEST_F(SezObj0, SelectionRows) {
    TXyzObjTest l(Path("s.XYZ2"), fmCreate);
    for (uint16_t i = 1; i <= 3; ++i)
        l.Pridej(Bod(1230, 5, i, i, i * 10));
    std::vector<int32_t> counts;
    // Records the count at each change. Selecting row 1 gives 1, inverting three rows gives 2,
    // selecting all gives 3 and clearing gives 0.
    l.OnChangeSelCount = [&](TXyzObj0*, int32_t n) { counts.push_back(n); };
    l.SetSelectRow(1, true);
    l.InvSelect();
    EXPECT_EQ(l.SelCount(), 2);
    EXPECT_TRUE(l.GetSelectRow(0));
    EXPECT_FALSE(l.GetSelectRow(1));
    EXPECT_TRUE(l.GetSelectRow(2));
    // Rows past the end or below zero read as not selected instead of failing.
    EXPECT_FALSE(l.GetSelectRow(7));
    EXPECT_FALSE(l.GetSelectRow(-1));
    TDRect lim;
    // Rows 0 and 2 are selected here, the points with X 1 and 3, so the limits span 1 to 3.
    l.AnalSelect(lim);
    EXPECT_DOUBLE_EQ(lim.X1, 1);
    EXPECT_DOUBLE_EQ(lim.X2, 3);
    l.SelectAll();
    EXPECT_EQ(l.SelCount(), 3);
    l.DeSelectAll();
    EXPECT_EQ(l.SelCount(), 0);
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 3, 0}));

    // A point entering the number index renews the selection, also where rows were deselected one by
    // one after all of them (the set's bits beyond the rows stay set).
    l.SelectAll();
    for (int32_t i = 0; i < 3; ++i)
        l.SetSelectRow(i, false);
    l.Pridej(Bod(1230, 5, 4, 4, 40));
    l.ObnovVyber();
    EXPECT_FALSE(l.GetSelectRow(3)) << "the new row";
    l.SetSelectRow(0, true);
    l.Pridej(Bod(1230, 5, 5, 5, 50));
    l.ObnovVyber();
    // Renewal clears the selection and does not carry it over: row 0 was selected just before the
    // point was added.
    EXPECT_EQ(l.SelCount(), 0);
    EXPECT_FALSE(l.GetSelectRow(0));
    EXPECT_EQ(l.SelectRows().Size(), 6);
}

TEST_F(SezObj0, Messages) {
    TLog log;
    TXyzObjTest l(Path("m.XYZ2"), fmCreate);
    EXPECT_TRUE(log.Msgs.empty()); // 1225 is posted
    // Opening only posts its message, so the log stays empty until the queue is drained here.
    // Draining also keeps that message out of the first case below.
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(log.Msgs, (std::vector<uint32_t>{GDM_SEZSKUPINA}));

    struct Case {
        std::function<void()> act;
        std::vector<uint32_t> sent, posted;
    };
    // The rows run in order on one list. Setting 5 twice sends once; while the count is disabled
    // the change to 2 is silent, and enabling it again sends the message that was held back.
    const Case cases[] = {
        {[&] { l.SetSelCount(5); }, {GDM_SEZSELCOUNT}, {}},
        {[&] { l.SetSelCount(5); }, {}, {}},
        {[&] { l.SetSelCountDisable(true); }, {}, {}},
        {[&] { l.SetSelCount(2); }, {}, {}},
        {[&] { l.SetSelCountDisable(false); }, {GDM_SEZSELCOUNT}, {}},
        {[&] { l.SetDigitalizace(true); }, {}, {GDM_SEZDIGIT}},
        {[&] { l.SetCb4Skup(MakeCisloBoduM2(-1, 1230, 6, 0, 0)); }, {}, {GDM_SEZSKUPINA}},
        {[&] { l.SetEnableCtrl(false); }, {}, {}},
        {[&] { l.SetEnableCtrl(true); }, {GDM_SEZSELCOUNT}, {GDM_SEZCHANGE}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        log.Msgs.clear();
        cases[i].act();
        // Sent messages arrive during the call and posted ones only at the drain, so the log is
        // checked and cleared between the two.
        EXPECT_EQ(log.Msgs, cases[i].sent) << i;
        log.Msgs.clear();
        platform::MessageBus().processPendingMessages();
        EXPECT_EQ(log.Msgs, cases[i].posted) << i;
    }
    EXPECT_EQ(l.Cb4Skup().c3.na, 6);
    EXPECT_FALSE(l.ZobrazBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 1230, 5, 1, 0)))); // no drawing source
    EXPECT_TRUE(l.JenSeznam);
}

// A list window posts the active list to every form; a list freed before the drain takes that back,
// and what was posted about another list still arrives.
TEST_F(SezObj0, AFreedListWithdrawsWhatWasPostedAboutIt) {
    TXyzObjTest kept(Path("kept.XYZ2"), fmCreate);
    std::vector<TXyzObj0*> seen;
    const platform::TReceiverId id = platform::MessageBus().Register([&](platform::TMessage& m) {
        // any_cast matches the exact type only, which is why the posts below cast their pointers
        // to TXyzObj0* first; a TXyzObjTest* would be skipped.
        if (const auto* list = std::any_cast<TXyzObj0*>(&m.LParam))
            seen.push_back(*list);
    });
    auto gone = std::make_unique<TXyzObjTest>(Path("gone.XYZ2"), fmCreate);
    // Creating the lists posts messages of its own. They are drained and forgotten so that seen
    // holds only what the test posts.
    platform::MessageBus().processPendingMessages();
    seen.clear();
    platform::MessageBus().PostToAllForms(MsgSezPreh, 0, static_cast<TXyzObj0*>(gone.get()));
    platform::MessageBus().PostToAllForms(MsgSezPreh, 0, static_cast<TXyzObj0*>(&kept));
    gone.reset();
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(seen, std::vector<TXyzObj0*>{&kept});
    // The handler refers to the local seen, so it must leave the bus before the test returns.
    platform::MessageBus().Unregister(id);
}

TEST_F(SezObj0, Protocol) {
    TXyzObjTest l(Path("p.XY15"), fmCreate, "x", 1, 8);
    EXPECT_EQ(l.SezTyp(), ss_qy15);
    EXPECT_EQ(l.DelCB(), 15);
    l.OpenPrn(l.FileName(), false);
    ASSERT_TRUE(l.JeProtokol());
    const std::string prn = l.Lst()->FileName();
    EXPECT_EQ(platform::ExtractFileName(prn), "p.PR15");
    l.TiskProt(true, "první");
    // Opening the protocol again for the same list continues it: the file read below holds both
    // lines, each accented letter as one byte and CR LF at the ends.
    l.OpenPrn(l.FileName(), false);
    l.TiskProt(true, "druhý");
    l.ClosePrn();
    EXPECT_FALSE(l.JeProtokol());
    EXPECT_EQ(TTestDir::Read(prn), "prvn\xED\r\ndruh\xFD\r\n");

    std::vector<std::string> lines;
    l.ExtTiskProt = [&](bool, const std::string& s) { lines.push_back(s); };
    const std::string a(39, 'a');
    const std::string b(41, 'b');
    // The text has 39 + 1 + 41 = 81 characters and is broken before the dash, the rest going to a
    // new line indented by two spaces. Ninety characters without a dash stay whole, and a short
    // text keeps its dash unbroken.
    l.TiskProtX(true, a + "-" + b);
    l.TiskProtX(true, std::string(90, 'c'));
    l.TiskProtX(true, "short-text");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], a + "\r\n  -" + b);
    EXPECT_EQ(lines[1], std::string(90, 'c'));
    EXPECT_EQ(lines[2], "short-text");
}

TEST_F(SezObj0, RoundingAndWalks) {
    TXyzObjTest l(Path("o.XYZ2"), fmCreate);
    struct Case {
        double in, out;
    };
    // The double nearest to 1.005 lies slightly below it, so plain scaling and rounding could give
    // 1.00. The expected 1.01, and -1.01 for the negative, ask for halves to go away from zero in
    // spite of that.
    const Case cases[] = {{1.005, 1.01}, {1.004, 1.00}, {-1.005, -1.01}, {2.0, 2.0}};
    for (const auto& c : cases) {
        TDPoint p{c.in, c.in};
        l.OrizniDP(p);
        EXPECT_NEAR(p.X, c.out, 1e-12) << c.in;
    }
    TDPoint n = UndefDPoint;
    // An undefined point must stay undefined and not be rounded into an ordinary coordinate.
    l.OrizniDP(n);
    EXPECT_TRUE(JeNullDP(n));

    for (uint16_t i = 1; i <= 3; ++i) {
        TDSezRec_2 b = Bod(1230, 5, i, i, i);
        b.Ngraf = 4;
        l.Pridej(b);
    }
    // Deleting does not renumber: the walk visits two points, and point 3 is still read at index 3
    // afterwards.
    l.XYZData()->DelBod(2);
    int32_t seen = 0;
    l.ForEachExec([&](void* s) {
        EXPECT_EQ(s, &l);
        ++seen;
        // The callback changes only the active point in memory; the walk stores it, as the 9 read
        // back below shows. ClearNgraf then resets Ngraf and must leave znb alone.
        l.XYZData()->ActBod->Bod().znb = 9;
    });
    EXPECT_EQ(seen, 2);
    l.ClearNgraf();
    TLSezRec_2 L;
    TDSezRec_2 B;
    std::string note;
    l.XYZData()->ReadBod(L, B, note, 3);
    EXPECT_EQ(+B.znb, 9);
    EXPECT_EQ(+B.Ngraf, 0);
    l.ObnovLimitu();
    EXPECT_DOUBLE_EQ(l.LimB.X2, 3);
    EXPECT_TRUE(l.GetBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 1230, 5, 3, 0))));
    TObjSelect o = l.SezToObjIdent();
    EXPECT_EQ(+o.Data.IDO4, 3);
    // The position is wiped to show that TestObjIdent fills it again from the list by the number
    // in the identifier.
    o.Data.P[0] = {};
    EXPECT_TRUE(l.TestObjIdent(o.Data));
    EXPECT_EQ(+o.Data.P[0].X, 3);
}

TEST_F(SezObj0, DisplayCoreSeesTheList) {
    TXyzObjTest l(Path("g.XYZ2"), fmCreate);
    // Added in the order 2, 1, so the walk giving X 10 before 20 shows that First and Next follow
    // the point numbers and not the file.
    l.Pridej(Bod(1230, 5, 2, 20, 21));
    l.Pridej(Bod(1230, 5, 1, 10, 11));
    l.iKod = 4;
    l.SetiAtr(5);
    TGdsXyzList& g = l;
    std::vector<double> xs;
    for (g.First(); !g.Eof(); g.Next())
        xs.push_back(g.ActBodXY().X);
    EXPECT_EQ(xs, (std::vector<double>{10, 20}));
    const TCisloBoduKM a = TCisloBoduKM::Of(MakeCisloBoduM2(-1, 1230, 5, 2, 0));
    const TCisloBoduKM b = TCisloBoduKM::Of(MakeCisloBoduM2(-1, 1230, 5, 1, 0));
    ASSERT_TRUE(g.GetBod(a));
    EXPECT_EQ(g.ActBodXY().Y, 21);
    EXPECT_EQ(g.CbCompareKM(&a, &b), 1);
    EXPECT_EQ(g.iTpPol(), 3);
    EXPECT_EQ(g.iAtr(), 5);
    EXPECT_EQ(g.SezTyp(), ss_qyd2);
    g.InitHledInd(-1);
    ASSERT_NE(g.HledInd(), nullptr);
    EXPECT_EQ(g.HledInd()->Krok(), 350);
    TObjIdent2 o;
    o.SetCbN(b);
    EXPECT_TRUE(g.TestObjIdent(o));
    EXPECT_EQ(+o.P[0].X, 10);
}

TEST_F(SezObj0, TheIndexWorksOverTheListsDrawingSource) {
    const std::string name = Path("s.XYZ2");
    {
        TXyzObjTest l(name, fmCreate);
        l.Pridej(Bod(1230, 5, 1, 10, 10));
        l.Pridej(Bod(1230, 5, 2, 40, 40));
    }
    TXyzObjTest l(name, OpenRW);
    ASSERT_NE(l.HledInd(), nullptr);
    EXPECT_EQ(l.HledInd()->GdSource(), nullptr);
    EXPECT_EQ(l.HledInd()->NejBlizsi0XYobr({10, 10}), -1) << "no source, no finder";

    TGDSourceS gds("Sez");
    // The shift separates the two systems: the query (10.2, 10) is in list coordinates and lies
    // 0.2 from point 1, within the tolerance 1, while the stored answer is (10 + 100, 10 + 200) =
    // (110, 210).
    gds.SetTrKlic(T2DTransfShift(100, 200));
    l.SetSezGds(&gds);
    EXPECT_EQ(l.SezGds(), &gds);
    TGdsHledXY& x = *l.HledInd();
    EXPECT_EQ(x.GdSource(), static_cast<TGdsHledSource*>(&gds));
    x.SetTol(1);
    EXPECT_EQ(x.NejBlizsi0XYobr({10.2, 10}), 0);
    ASSERT_EQ(gds.BlObj->nBlizObj, 1);
    const TBlizObj& b = gds.BlObj->BlizkeObj[0];
    EXPECT_EQ(b.o.Source, gds.GdsHandle());
    EXPECT_EQ(b.o.Data.P[0], (TDPoint{110, 210})) << "in world coordinates";
    EXPECT_EQ(b.o.Data.cbN().c12(), Bod(1230, 5, 1, 0, 0).CbN.c12());

    // Rebuilding replaces the index object, so the reference x taken above must not be used after
    // this call.
    l.InitHledInd(-1);
    EXPECT_EQ(l.HledInd()->GdSource(), static_cast<TGdsHledSource*>(&gds)) << "a new index over the source";
    l.SetSezGds(nullptr);
    EXPECT_EQ(l.HledInd()->GdSource(), nullptr);
}

TEST_F(SezObj0, KeysObservationsAndAbstractSlots) {
    TKokExtra_D d{MakeCisloBoduM2(-1, 1230, 5, 7, 0), {-3, 0}, 2};
    TKokExtra_D e = d;
    EXPECT_TRUE(TXyzObj0::EqualKokExtra(d, e));
    e.batr = 1;
    EXPECT_FALSE(TXyzObj0::EqualKokExtra(d, e));
    // Against a TKokExtra1 the sign of the first code is ignored: -3 matches 3 but not 2.
    EXPECT_TRUE(TXyzObj0::EqualKokExtra(d, TKokExtra1{{1230, 5, 7}, 3, 2}));
    EXPECT_FALSE(TXyzObj0::EqualKokExtra(d, TKokExtra1{{1230, 5, 7}, 2, 2}));

    TXyzObjTest l(Path("x.XYZ2"), fmCreate);
    TObsBodData o[2];
    TDSezRec_2 b = Bod(1230, 5, 1, 1, 1);
    // o[0] is filled before XYpol is set and o[1] after, so one array holds a point without it and
    // a point with it. VseMaPol therefore fails for both together and holds for o[1] alone.
    l.DsezToObsBod(b, o[0]);
    b.XYpol = {1, 1};
    l.DsezToObsBod(b, o[1]);
    EXPECT_FALSE(TXyzObj0::ObsBodyVseMaPol(o, 2));
    EXPECT_TRUE(TXyzObj0::ObsBodyVseMaPol(o + 1, 1));
    EXPECT_TRUE(TXyzObj0::ObsBodyJenObraz(o, 2));

    std::vector<std::string> s;
    // The three calls differ when nothing overrides them: PrehledKuX throws, GetBodM answers false
    // and PrehledKuM returns with the list of strings untouched.
    EXPECT_THROW(l.PrehledKuX(s), platform::EAbstractError);
    EXPECT_FALSE(l.GetBodM({}));
    l.PrehledKuM(s);
    EXPECT_TRUE(s.empty());
}

// The digits of a point number follow the numbering kind; kind 2 counts as a 12-digit kind.
TEST_F(SezObj0, PointNumberDigitsByNumberingKind) {
    const std::pair<uint8_t, int32_t> cases[] = {{0, 10}, {1, 10}, {2, 12}, {3, 12}, {4, 10},
                                                 {5, 12}, {6, 10}, {7, 12}, {8, 15}};
    for (const auto& [typCis, digits] : cases) {
        // The extension is .XYZ2 for every kind, so the 15 digits of kind 8 come from the
        // numbering kind and not from the file type.
        TXyzObjTest l(Path("d" + std::to_string(typCis) + ".XYZ2"), fmCreate, "x", 1, typCis);
        EXPECT_EQ(l.DelCB(), digits) << int(typCis);
    }
}

} // namespace
} // namespace tarvo::test
