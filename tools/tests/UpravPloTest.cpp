/*
 * Drives the tool that shifts one shared vertex and shows how the adjoining areas change, first
 * through free functions for colours, rounding and limits, then through its window. The fixture
 * builds ten lines over eight points with a matching point list and starts the command; a test
 * then picks V, sets an offset by spin box or pointer, and reads the result from UPl and the
 * painted grid. Started has to run before PickV, because it stores the line that the simulated
 * search reports. Centroids are added before the pick that is to see them.
 */
#include "ToolFixture.h"

#include "pointlists/SezObj0.h"
#include "pointlists/tests/SezTestKit.h"
#include "tools/BodySeznamu.h"
#include "tools/UpravPlo.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include "foundation/qt/JxGrids.h"
#include <QApplication>
#include <QImage>

#include <set>

namespace tarvo::test {
namespace {

TEST(UpravPloParts, SixAreasGetSixDistinctColours) {
    // Each entry starts with a value of its own, so two indices share a colour only where the test
    // makes them.
    TColorTable256 pal{};
    for (size_t i = 0; i < pal.size(); ++i)
        pal[i] = uint32_t(i);
    pal[16] = pal[14]; // the same colour as the first area's
    pal[17] = pal[255];  // the background
    // Indices 16 and 17 are passed over and the list goes on from 151 to 18 and 19: one would
    // repeat the first area's colour, the other would not show against the background.
    const std::vector<uint8_t> c = BarvyPloch(7, pal);
    EXPECT_EQ(c, (std::vector<uint8_t>{14, 11, 13, 66, 151, 18, 19}));
    // A half goes to the even neighbour, so 99.5 rises and 100.5 falls to the same 100; rounding
    // halves up would give 101 for the second.
    EXPECT_EQ(RoundM2(99.5), 100u);
    EXPECT_EQ(RoundM2(100.5), 100u) << "ties to even";
}

// A square of 20 m × 20 m split by a line x = 22 and a line from (22, -12) to (32, -12), every corner a
// listed point; the three areas meet at (22, -12).
class UpravPloTest : public AreaToolTest {
protected:
    TCisloBoduKM Cb(uint16_t bo) const {
        return Q->Repos()->XSezObj->ToCislo(MakeCisloBoduM2(-1, 6930, 12, bo, 0));
    }
    // The number is the position in Pts plus one, so V, the last entry, is 8, and 0 means no
    // match. Exact comparison works because the line ends in Started use the same literals as Pts.
    uint16_t Number(const TDPoint& p) const {
        for (uint16_t k = 0; k < 8; ++k)
            if (Pts[k] == p)
                return uint16_t(k + 1);
        return 0;
    }
    // atrV goes into the list record of V alone, and listV = false leaves V out of the list. With
    // db the register link is set before the command opens the window.
    TFUpravPlo& Started(uint8_t atrV = 0, bool listV = true, bool db = false) {
        Start(true);
        View().SubView({-5, -35, 45, 35});
        TAbstractRepos& r = *Q->Repos();
        if (db) {
            r.DbParc1R.flag = 1; // a register link
            r.SetKnDBTyp();
        }
        TXyzObj0* list = r.XSezObj.get();
        EXPECT_NE(list, nullptr);
        list->SetCb4Skup(Cb(0).c12());
        for (uint16_t k = 0; k < 8; ++k) {
            // Only the list record is dropped. The lines still give their vertex at V the number
            // 8, so the tool meets a numbered vertex with no record behind it.
            if (!listV && Pts[k] == V)
                continue;
            TDSezRec_2 b = Bod(6930, 12, uint16_t(k + 1), Pts[k].X, Pts[k].Y);
            b.CbN = Cb(uint16_t(k + 1));
            if (Pts[k] == V)
                b.atrN = atrV;
            EXPECT_GE(list->PutBod(b), 0);
        }
        const std::pair<TDPoint, TDPoint> lines[] = {
            {{12, -22}, {22, -22}}, {{22, -22}, {32, -22}}, {{32, -22}, {32, -12}}, {{32, -12}, {32, -2}},
            {{32, -2}, {22, -2}},   {{22, -2}, {12, -2}},   {{12, -2}, {12, -22}},  {{22, -22}, {22, -12}},
            {{22, -12}, {22, -2}},  {{22, -12}, {32, -12}}};
        for (const auto& [a, b] : lines) {
            TElemObj el(&r, ToTypElem(r.TypVykr(), 115));
            for (const TDPoint& p : {a, b}) {
                TLyxDVert_2N v;
                v.XYD = p;
                v.XYDpol = UndefDPoint;
                v.cbN = Cb(Number(p));
                // The first end of a line gets 0 and the second 1. Comparing by value is enough,
                // as no line in the table has equal ends.
                v.Atr.geo = p == a ? 0 : 1;
                el.AddVertN(v);
            }
            el.SetLvlEl(10);
            el.eh().IDF = 1;
            el.ComputeLimits();
            const int64_t id = r.AddObj(el);
            // Two lines start at V and the later one, to (32, -12), stays in OnV. The line from
            // (22, -22) only ends there and is not taken.
            if (a == V)
                OnV = id;
        }
        Drain();
        Run(TCmd::fnLyxUpravPlochu);
        auto* w = Win<TFUpravPlo>(TWinClass::TFUpravPlo);
        EXPECT_NE(w, nullptr);
        Other = w;
        return *w;
    }
    // A numbered parcel, or a text label (flag bit 0).
    void Centroid(const TDPoint& at, double number, bool text) {
        TAbstractRepos& r = *Q->Repos();
        TBuf rec = Head(116, 40, 0, 0, PointLim, 52, 0, 0);
        rec.resize(40 + 52);
        TElemObj c(&r, Full(116));
        c.LoadFromPel(rec);
        if (text)
            c.SetCentrCisA(std::to_string(int(number)), 0);
        else
            c.SetCentrCisA(1, 0, false, 0, number);
        // The position is set before the limits are computed, so that they belong to the place
        // where the label goes.
        c.SetXYD(at);
        c.SetXYCTxD(at);
        c.ComputeLimits();
        r.AddObj(c);
    }
    // A left click on the vertex as the search finds it.
    void PickV() {
        Found(Q->GdsHandle(), OnV, V);
        Send(GDM_MOUSEDOWN, V);
    }
    // Id of a line with an end at V, which PickV reports as the hit; 0 until Started has stored
    // the lines.
    int64_t OnV = 0;
    // The row of the area whose area was pl0 before the move.
    static std::vector<int> RowsOf(const TFUpravPlo& w, double pl0) {
        // Looking rows up by their starting area keeps the tests independent of the order in UPl.
        // Here 200 gives one row, the left half, and 100 gives two, the right quarters. No match
        // gives an empty vector, on which a caller's at(0) throws.
        std::vector<int> rows;
        for (size_t k = 0; k < w.UPl.size(); ++k)
            if (std::fabs(w.UPl[k].Pl0 - pl0) < 1e-6)
                rows.push_back(int(k));
        return rows;
    }
    static std::string Cell(const TFUpravPlo& w, int row, int col) { return w.Bunka(size_t(row), col); }
    // The colour the grid paints at the corner of an area's cell (the text starts further in).
    static QColor Back(TFUpravPlo& w, int row, int col) {
        // The window is widened so that the right-hand columns come into view, and pending events
        // are processed so that the layout is current when the cell is measured. Grid row 0 is the
        // header, hence row + 1 below.
        w.resize(std::max(w.width(), 900), w.height());
        QApplication::processEvents();
        const platform::TRect r = w.LstH->CellRect(col, row + 1);
        EXPECT_GT(r.Right, r.Left) << "the cell is in view";
        return w.LstH->viewport()->grab().toImage().pixelColor(r.Left + 1, r.Top + 1);
    }
    const TDPoint Pts[8] = {{12, -22}, {22, -22}, {32, -22}, {32, -12}, {32, -2}, {22, -2}, {12, -2}, {22, -12}};
    const TDPoint V{22, -12};
};

TEST_F(UpravPloTest, MovingTheSharedVertexShowsTheThreeAreas) {
    TFUpravPlo& w = Started();
    EXPECT_EQ(w.HelpContext(), 443);
    PickV();
    ASSERT_EQ(w.LstH->RowCount(), 4) << "a header and three areas";
    ASSERT_EQ(MainPom().aC.Stat, 1);
    std::set<QRgb> colours;
    for (int r = 0; r < 3; ++r)
        colours.insert(Back(w, r, 1).rgb());
    EXPECT_EQ(colours.size(), 3u) << "three colours";
    ExpectShown(w, {"Typ ploch", "Y", "X", "Posun myší", "Protokol", "OK", "Storno"});
    EXPECT_FALSE(w.OkBtn->isEnabled());

    // The offsets count from the picked vertex: edY is added to the first coordinate and edX to
    // the second, so 0.10 takes (22, -12) to (22.1, -12).
    w.edY->setValue(0.10);
    EXPECT_EQ(w.LX, (TDPoint{22.1, -12}));
    // The left area gains a triangle with base 20 and height 0.1, which is 1 m², and goes from 200
    // to 201. Each right area loses one with base 10, 0.5 m², and ends at 99.5.
    const std::vector<int> big = RowsOf(w, 200), small = RowsOf(w, 100);
    ASSERT_EQ(big.size(), 1u);
    ASSERT_EQ(small.size(), 2u);
    EXPECT_EQ(Cell(w, big[0], 3), "200");
    EXPECT_EQ(Cell(w, big[0], 4), "201");
    EXPECT_EQ(Cell(w, big[0], 7), "1.00");
    // Column 3 is green where the rounded area changes, 200 to 201, and white where it stays at
    // 100, even though those areas really differ by -0.50.
    EXPECT_EQ(Back(w, big[0], 3), QColor(Qt::green));
    for (int r : small) {
        EXPECT_EQ(Cell(w, r, 6), "99.50");
        EXPECT_EQ(Cell(w, r, 4), "100") << "ties to even";
        EXPECT_EQ(Cell(w, r, 7), "-0.50");
        EXPECT_EQ(Back(w, r, 3), QColor(Qt::white));
        EXPECT_EQ(Cell(w, r, 8), "-") << "no database";
    }
    double sum = 0;
    for (const TUpraPloMRec& a : w.UPl)
        sum += a.Pl;
    // Moving an inner vertex only passes area between neighbours, so the total stays at 20 × 20.
    EXPECT_NEAR(sum, 400, 1e-9);
    EXPECT_TRUE(w.OkBtn->isEnabled());
    w.edY->setValue(0);
    EXPECT_FALSE(w.OkBtn->isEnabled()) << "back at the start";

    w.CbxMys->setChecked(true);
    // The point slides along x = 22, so the edge of the left area stays straight and its
    // difference is 0. Only the right areas trade, 5 m² from one to the other.
    Send(GDM_MOUSEMOVE, {22, -11});
    EXPECT_EQ(w.LX, (TDPoint{22, -11}));
    EXPECT_NEAR(w.edX->value(), 1, 1e-9);
    EXPECT_EQ(Cell(w, RowsOf(w, 200).at(0), 7), "0.00") << "the grid follows the pointer";
    Send(GDM_MOUSEDOWN, {22.1, -12});
    EXPECT_FALSE(w.CbxMys->isChecked()) << "a click fixes the position";

    w.CbxMys->setChecked(false);
    w.edX->setValue(0);
    w.edY->setValue(0.10);
    ASSERT_TRUE(w.OkBtn->isEnabled());
    TXyzObj0& list = *Q->Repos()->XSezObj;
    std::vector<std::string> prot;
    list.ExtTiskProt = [&prot](bool, const std::string& line) { prot.push_back(line); };
    const std::string cb = w.LabCb->text().toStdString();
    // The expected lines are put together before the click, because OK empties UPl: five fixed
    // lines and one for each of the three areas.
    std::vector<std::string> want = {
        "Úprava ploch posunem bodu",
        "Číslo bodu       Y          X   ",
        platform::Format("%12s %11s %11s", {cb, platform::Format("%0.*f", {w.DesMist, 22.0}),
                                            platform::Format("%0.*f", {w.DesMist, -12.0})}),
        platform::Format("%12s %11s %11s", {std::string("Nový stav   "), platform::Format("%0.*f", {w.DesMist, 22.1}),
                                            platform::Format("%0.*f", {w.DesMist, -12.0})}),
        "Číslo plochy    stará plocha  nová plocha    rozdíl"};
    // The last column subtracts rounded areas as signed numbers, so a loss would print as
    // negative: 1 for the left area, 0 for each right one.
    for (const TUpraPloMRec& a : w.UPl)
        want.push_back(platform::Format("%15s %12.2f %12.2f %9d", {a.cp, a.Pl0, a.Pl, int32_t(a.Pm) - int32_t(a.Pm0)}));
    ASSERT_EQ(want.size(), 8u);
    w.OkBtn->click();
    Drain();
    // The callback holds a reference to the local prot, so it is removed once the lines are
    // collected.
    list.ExtTiskProt = {};
    EXPECT_EQ(prot, want) << "the protocol, line by line";
    EXPECT_TRUE(w.UPl.empty());
    EXPECT_GE(list.BlizkeBodyXYobr({22.1, -12}, 0.001, true), 0) << "the index finds the point at its new place";
    EXPECT_LT(list.BlizkeBodyXYobr({22, -12}, 0.001, true), 0) << "and no longer at its old one";
    TDSezRec_2 moved;
    // The record is fetched by number 8: the move changes the coordinates and keeps the number.
    ASSERT_TRUE(CtiBod(*Q->Repos()->XSezObj, Cb(8), moved));
    const TDPoint at = moved.XY; // the record is packed
    EXPECT_NEAR(at.X, 22.1, 1e-9);
    Run(TCmd::fnLyxUpravPlochu);
    int on = 0;
    ForStored(ElemTypes({115}), [&](const TElemObj& el) {
        for (int32_t i = 0; i < el.nVertex(); ++i) {
            EXPECT_NE(el.GetXY(i), V) << "no vertex left at the old place";
            on += DistDP(el.GetXY(i), {22.1, -12}) < 1e-6 ? 1 : 0;
        }
    });
    // Three line ends meet at V: the end of the line from (22, -22) and the starts of the two
    // lines leaving it.
    EXPECT_EQ(on, 3) << "every vertex on the point moved";
}

// The registered area comes through the drawing's cadastral database for the parcel of the area's label;
// its limit is that of the highest quality code, 2 m² for these vertices.
TEST_F(UpravPloTest, TheRegisteredAreaAndItsLimit) {
    struct THook {
        // The hook is shared between tests and its lambda refers to locals, so the destructor
        // clears it even when an ASSERT leaves the test early.
        ~THook() { EvidovanaVymeraHook() = nullptr; }
    } unbind;
    // Captured by reference, so a later assignment changes the next answer. The left area becomes
    // 201, so 204 differs by 3, over the limit of 2, and the cell turns yellow.
    int32_t registered = 204;
    std::vector<int32_t> asked;
    EvidovanaVymeraHook() = [&](TGDSource&, const TNParCisRec& parcel, int32_t& vymera) {
        uint8_t typ = 0, dil = 0;
        int32_t ku = 0;
        asked.push_back(std::atoi(NParCisToStrSt(parcel, 0, typ, dil, ku).c_str()));
        vymera = registered;
        return true;
    };
    TFUpravPlo& w = Started(0, true, true);
    Centroid({17, -12}, 15, false);
    PickV();
    EXPECT_EQ(asked, std::vector<int32_t>{15}) << "only the labelled area asks";
    w.edY->setValue(0.10);
    const int big = RowsOf(w, 200).at(0);
    EXPECT_EQ(Cell(w, big, 8), "204");
    EXPECT_EQ(Cell(w, big, 9), "3");
    EXPECT_EQ(Cell(w, big, 10), "2");
    EXPECT_EQ(Back(w, big, 9), QColor(Qt::yellow));
    const int small = RowsOf(w, 100).at(0);
    EXPECT_EQ(Cell(w, small, 8), "-") << "an area without a label";
    w.StornoBtn->click();
    // Now the difference is 203 - 201 = 2, exactly the limit, which still counts as within it. The
    // new pick asks for the registered area again.
    registered = 203;
    PickV();
    w.edY->setValue(0.10);
    EXPECT_EQ(Back(w, RowsOf(w, 200).at(0), 9), QColor(0xC0, 0xFF, 0xC0));
}

// A parcel the database does not know, and a drawing without a database, show "-".
TEST_F(UpravPloTest, WithoutTheDatabaseOrItsParcelTheRegisteredColumnsShowADash) {
    struct THook {
        ~THook() { EvidovanaVymeraHook() = nullptr; }
    } unbind;
    int calls = 0;
    EvidovanaVymeraHook() = [&](TGDSource&, const TNParCisRec&, int32_t&) {
        ++calls;
        return false;
    };
    TFUpravPlo& w = Started(0, true, true);
    Centroid({17, -12}, 15, false);
    for (const bool db : {true, false}) {
        // The link is removed only in the second round, so the order {true, false} matters. The
        // window is given the drawing again after its database type has changed.
        if (!db) {
            Q->Repos()->DbParc1R.flag = 0;
            Q->Repos()->SetKnDBTyp();
            w.SetGDS(Q);
        }
        PickV();
        const int big = RowsOf(w, 200).at(0);
        for (int c : {8, 9, 10})
            EXPECT_EQ(Cell(w, big, c), "-") << db << " " << c;
        w.StornoClick();
    }
    EXPECT_EQ(calls, 1) << "a drawing without a database asks nothing";
}

// The limit by the highest quality code of the vertices, by code 3 for an area of position coordinates.
TEST(UpravPloParts, TheLimitFollowsTheQualityCode) {
    struct Case {
        int8_t ko;
        int32_t vymera, mezni;
    };
    // Code 0 gets the same limit as 3, and -6 the same as 6, so the sign has no effect there. For
    // the other codes the area is chosen to give a whole limit.
    const Case cases[] = {{0, 204, 2}, {3, 204, 2}, {6, 400, 9}, {-6, 400, 9}, {8, 100, 40}, {5, 2500, 72}};
    for (const Case& c : cases) {
        TUpraPloMRec a;
        a.mkk.K_O = c.ko;
        EXPECT_EQ(MezniOdchylkaPlochy(a, c.vymera), c.mezni) << int(c.ko) << " " << c.vymera;
    }
}

TEST_F(UpravPloTest, AFixedPointAndAnUnlistedVertexAreRefused) {
    TFUpravPlo& w = Started(6);
    PickV();
    EXPECT_TRUE(w.UPl.empty());
    ASSERT_FALSE(Dialogs.Shown.empty());
    EXPECT_EQ(Dialogs.Shown.back(), "Zadaný bod nelze posouvat!");
}

TEST_F(UpravPloTest, AVertexWithoutAListPointIsRefused) {
    TFUpravPlo& w = Started(0, false);
    PickV();
    EXPECT_TRUE(w.UPl.empty());
    ASSERT_FALSE(Dialogs.Shown.empty());
    EXPECT_EQ(Dialogs.Shown.back(), "Vrchol musí být v seznamu souřadnic!");
}

// The centroids label the areas by the area type. Type 3: the first centroid in an area is its label, a
// text label (flag bit 0) replaces a numbered one, a numbered one does not replace a text label.
TEST_F(UpravPloTest, TheCentroidsLabelTheAreasByTheAreaType) {
    TFUpravPlo& w = Started();
    ASSERT_EQ(w.TypPloch, 3);
    Centroid({17, -12}, 15, false);
    Centroid({27, -17}, 16, false);
    Centroid({27, -17.5}, 17, true);
    Centroid({27, -7}, 18, true);
    Centroid({27, -7.5}, 19, false);
    using TLabels = std::set<std::pair<std::string, std::pair<double, double>>>;
    // Each call picks afresh and cancels, so the labels are formed again under the current
    // TypPloch. The set makes the order of the areas irrelevant.
    const auto labels = [&] {
        PickV();
        TLabels got;
        for (const TUpraPloMRec& a : w.UPl)
            got.insert({a.cp, {a.def.X, a.def.Y}});
        w.StornoClick();
        return got;
    };
    EXPECT_EQ(labels(), (TLabels{{"15", {17, -12}}, {"17", {27, -17.5}}, {"18", {27, -7}}}));
    // Type 1 refuses text labels and takes the others, the last in the index winning.
    w.TypPloch = 1;
    // In the lower right area 16 now stands although text 17 came later; in the upper one 19
    // replaces the refused text 18.
    EXPECT_EQ(labels(), (TLabels{{"15", {17, -12}}, {"16", {27, -17}}, {"19", {27, -7.5}}}));
}

} // namespace
} // namespace tarvo::test
