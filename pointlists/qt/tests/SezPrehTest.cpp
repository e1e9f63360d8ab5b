/*
 * Checks the overview window of a point list: the rows its boxes show, the number range a pressed
 * row offers, and how that range reaches a number field by drag and drop. A test makes or opens a
 * list, has it post its overview and runs the message bus, so that the window exists before it is
 * looked at. StiskRadku then plays the mouse press and leaves the range in MinCB and MaxCB; Rozsah
 * supplies it to the drag data.
 */
#include "pointlists/qt/SezPrehK.h"
#include "pointlists/qt/SezPrehM.h"
#include "pointlists/qt/SezVyb4.h" // BindSezPrehVyb
#include "pointlists/qt/SkcEditQt.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "pointlists/tests/SezTestKit.h"
#include "pointlists/tests/SezVfkSobr.h"
#include "SezDrop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMimeData>
#include <QTabWidget>

#include <map>
#include <set>

namespace tarvo::test {
namespace {

// Lists of both number forms written by their own kinds; their overviews are the program's, made through
// the list's hook and shown by the list's posted step.
class SezPreh : public SezFixture {
protected:
    SezPreh() { BindSezPrehVyb(); }
    ~SezPreh() override {
        // With no event loop running, deleteLater takes effect only when the deferred deletes are
        // sent by hand; without that a window could live on into the next test.
        L.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The ending chooses the number form: .XY15 passes 8, other names 7. The list is kept in L, so
    // the returned reference dies with the next call or the teardown.
    TXyzObj0& Seznam(const std::string& jm, const std::vector<TCisloBoduKM>& cisla) {
        std::string lok = "Lhota";
        uint8_t orez = 0;
        L = CreateSezObj(Path(jm), fmCreate, lok, orez, jm.ends_with(".XY15") ? 8 : 7, 0, {});
        for (const TCisloBoduKM& c : cisla)
            Pridej(c);
        return *L;
    }
    void Pridej(const TCisloBoduKM& c) {
        TDSezRec_2 b = Bod(0, 0, 0, 1000, 2000);
        b.CbN = c;
        EXPECT_EQ(L->PutBod(b), 0);
    }
    // The overview of the list on a page, as the list window or a number field asks for it.
    TFSezPreh& Ukaz(bool Volne) {
        // ShowSezPreh merely posts its request, so the window is there only once the bus has run.
        // Volne picks the page: false opens page 0 with the points, true page 1 with the free
        // numbers.
        L->ShowSezPreh(nullptr, Volne, true);
        platform::MessageBus().processPendingMessages();
        auto* w = dynamic_cast<TFSezPreh*>(L->SezPre());
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        return *w;
    }
    static std::vector<std::string> Radky(const QListWidget& lb) {
        std::vector<std::string> r;
        for (int i = 0; i < lb.count(); ++i)
            r.push_back(lb.item(i)->text().toStdString());
        return r;
    }

    std::unique_ptr<TXyzObj0> L;
};

TEST_F(SezPreh, AListWithoutPointsOffersNothing) {
    Seznam("e.XYZ2", {});
    TFSezPreh& w = Ukaz(false);
    EXPECT_EQ(w.windowTitle(), "LHOTA");
    EXPECT_EQ(w.lbKU->count(), 0);
    w.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(w.lbKU1->count(), 0);
    // These boxes are empty, so a press on row 0 has to be refused, not answered with a leftover
    // range.
    for (QListWidget* lb : {w.lbKU, w.lbNac, w.lbVol})
        EXPECT_FALSE(w.StiskRadku(lb, 0, 10));
    EXPECT_TRUE(w.HelpRequest(10));
    EXPECT_FALSE(w.HelpRequest(411));
}

TEST_F(SezPreh, SketchRowsOfferTheSketchFromPointOneOrFromItsHighestNumber) {
    TXyzObj0& l = Seznam("k.XYZ2", {KM(6930, 12, 1), KM(6930, 12, 2), KM(6930, 12, 5), KM(6930, 40, 7)});
    TFSezPreh& w = Ukaz(false);
    EXPECT_EQ(Radky(*w.lbKU), (std::vector<std::string>{"6930"}));
    // Columns are sketch, count of points and highest number: sketch 12 holds 1, 2 and 5, hence 3
    // and 5; sketch 40 holds 7 alone, hence 1 and 7.
    ASSERT_EQ(Radky(*w.lbNac), (std::vector<std::string>{"0012     3     5", "0040     1     7"}));
    ASSERT_TRUE(w.StiskRadku(w.lbKU, 0, 5));
    EXPECT_EQ(l.TiskCisBod(w.MinCB), "693000000001");
    EXPECT_EQ(l.TiskCisBod(w.MaxCB), "693099999999");

    struct Case {
        int row, x;
        const char *min, *max;
    };
    // The press position picks the lower end: at x 80 the range still starts at point 1, at 81 it
    // starts at the sketch's highest number, 5 in row 0 and 7 in row 1. The upper end is 9999
    // either way.
    const Case cases[] = {{0, 80, "693000120001", "693000129999"},
                          {0, 81, "693000120005", "693000129999"},
                          {1, 200, "693000400007", "693000409999"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(w.StiskRadku(w.lbNac, c.row, c.x)) << c.row;
        EXPECT_EQ(l.TiskCisBod(w.MinCB), c.min) << c.row << " " << c.x;
        EXPECT_EQ(l.TiskCisBod(w.MaxCB), c.max) << c.row << " " << c.x;
    }
    EXPECT_EQ(w.aZpmz, 40);
}

TEST_F(SezPreh, FreeRowsOfferTheirRange) {
    TXyzObj0& l = Seznam("v.XYZ2", {KM(6930, 12, 1), KM(6930, 12, 2), KM(6930, 12, 5)});
    TFSezPreh& w = Ukaz(true);
    EXPECT_EQ(Radky(*w.lbNac1), (std::vector<std::string>{"0012"}));
    // Points 1, 2 and 5 are taken, which leaves 3 to 4 between them and 6 up to 9999, the largest
    // four-digit number.
    EXPECT_EQ(Radky(*w.lbVol), (std::vector<std::string>{"0003..0004", "0006..9999"}));
    ASSERT_TRUE(w.StiskRadku(w.lbVol, 0, 10));
    EXPECT_EQ(l.TiskCisBod(w.MinCB), "693000120003");
    EXPECT_EQ(l.TiskCisBod(w.MaxCB), "693000120004");

    // The row forms of the list's free numbers: a whole free sketch, one number, sub-numbers.
    const std::pair<const char*, std::pair<int, int>> rows[] = {
        {"   1..9999", {1, 9999}}, {"0008", {8, 8}}, {"0001.000..0004.999", {1, 1}}, {"0009..0003", {9, 9}}};
    for (const auto& [row, range] : rows) {
        w.lbVol->clear();
        w.lbVol->addItem(row);
        ASSERT_TRUE(w.StiskRadku(w.lbVol, 0, 10)) << row;
        EXPECT_EQ(w.MinCB.c12().c3.bo, range.first) << row;
        EXPECT_EQ(w.MaxCB.c12().c3.bo, range.second) << row;
        // The row text holds no sketch; 12 comes from what the window has selected.
        EXPECT_EQ(w.MinCB.c12().c3.na, 12) << row;
    }
    w.lbVol->clear();
    w.lbVol->addItem("....");
    EXPECT_FALSE(w.StiskRadku(w.lbVol, 0, 10));
}

TEST_F(SezPreh, TerritoryPartZeroCannotBeDragged) {
    Seznam("z.XYZ2", {KM(0, 12, 1)});
    TFSezPreh& w = Ukaz(false);
    ASSERT_EQ(Radky(*w.lbKU), (std::vector<std::string>{"0"}));
    EXPECT_FALSE(w.StiskRadku(w.lbKU, 0, 5));
    EXPECT_TRUE(w.StiskRadku(w.lbNac, 0, 5)) << "its sketches can";
}

TEST_F(SezPreh, OneWindowPerListThatFollowsOnlyItsOwnList) {
    TXyzObj0& l = Seznam("j.XYZ2", {KM(6930, 12, 1)});
    TFSezPreh& w = Ukaz(false);
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    EXPECT_EQ(&Ukaz(true), &w);
    EXPECT_EQ(dynamic_cast<TFSezPrehK*>(&w), &w);

    std::string lok = "Lhota";
    uint8_t orez = 0;
    auto other = CreateSezObj(Path("o.XYZ2"), fmCreate, lok, orez, 7, 0, {});
    {
        // The change notice is held back while the point goes in, so the new row can come only
        // from the page change below.
        const TBezZmen quiet(l);
        Pridej(KM(6930, 13, 1));
    }
    platform::MessageBus().processPendingMessages();
    // Ukaz(true) left page 1 in front, so this is a real change; setting the index a tab widget
    // already has emits nothing.
    w.PageControl1->setCurrentIndex(0);
    ASSERT_EQ(w.lbNac->count(), 2) << "the page change rebuilt the page";
    {
        const TBezZmen quiet(l);
        Pridej(KM(6930, 14, 1));
    }
    // Sketch 14 is in the list but not yet on the page. The notice naming the other list must
    // leave 2 rows, the one naming this list brings the third.
    platform::MessageBus().SendToAllForms(GDM_SEZCHANGE, 1, other.get());
    EXPECT_EQ(w.lbNac->count(), 2);
    platform::MessageBus().SendToAllForms(GDM_SEZCHANGE, 1, &l);
    EXPECT_EQ(w.lbNac->count(), 3);

    // The window deletes itself after closing, so w must not be used from here on.
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(l.SezPre(), nullptr) << "the list makes a new one next time";
}

TEST_F(SezPreh, ADroppedRangeGivesANumberFieldItsFirstNumber) {
    TXyzObj0& l = Seznam("d.XYZ2", {KM(6930, 12, 1), KM(6930, 12, 2)});
    TFSezPreh& w = Ukaz(true);
    EXPECT_EQ(w.PageControl1->currentIndex(), 1);
    ASSERT_TRUE(w.StiskRadku(w.lbVol, 0, 10));
    TCisBodEdit e;
    InitCisBodEdit(l, e, 0, "");
    std::unique_ptr<QMimeData> data(NovaPrehData(w.Rozsah()));
    EXPECT_TRUE(Upust(e, *data));
    EXPECT_EQ(e.Text(), "693000120003");

    TPrehRozsah r;
    // The range comes back with the address of its list, so the data mean something only within
    // this process and while that list lives.
    ASSERT_TRUE(CtiPrehData(data.get(), r));
    EXPECT_FALSE(r.M);
    EXPECT_EQ(r.Sez, &l);
    QMimeData cizi;
    cizi.setData(SezPrehMime, "K");
    EXPECT_FALSE(CtiPrehData(&cizi, r)) << "a short payload";
}

TEST_F(SezPreh, FifteenDigitListsPressAKuRowToTakeIt) {
    TXyzObj0& l = Seznam("m.XY15", {KM15(693936, 84, 1), KM15(693936, 84, 3), KM15(694000, 5, 2)});
    TFSezPreh& w = Ukaz(false);
    EXPECT_NE(dynamic_cast<TFSezPrehM*>(&w), nullptr);
    ASSERT_EQ(Radky(*w.lbKU), (std::vector<std::string>{"693936", "694000"}));
    EXPECT_EQ(Radky(*w.lbNac), (std::vector<std::string>{"00084     2     3"}));
    // Besides offering a range, the press makes 694000 the current area and refills the sketch
    // box, which until now showed the first area.
    ASSERT_TRUE(w.StiskRadku(w.lbKU, 1, 5));
    EXPECT_EQ(w.aKat, 694000);
    EXPECT_EQ(Radky(*w.lbNac), (std::vector<std::string>{"00005     1     2"}));
    EXPECT_EQ(l.TiskCisBod(w.MinCB), "694000000000001");
    // Digits split 6, 5 and 4 here, and the area's range ends at sketch 89999, not 99999.
    EXPECT_EQ(l.TiskCisBod(w.MaxCB), "694000899999999");
    ASSERT_TRUE(w.StiskRadku(w.lbNac, 0, 100));
    EXPECT_EQ(l.TiskCisBod(w.MinCB), "694000000050002");
    EXPECT_EQ(l.TiskCisBod(w.MaxCB), "694000000059999");
}

// The overview of the survey points of the outside VFK sample: its areas and the points of a survey
// record, as counted from the file GDAL's converter writes.
TEST_F(SezPreh, TheSampleExportsSurveyPointsByAreaAndRecord) {
    const TSobrXY15 sobr = ZapisSobrXY15(FTemp.Root.Path);
    if (!sobr.Skip.empty())
        GTEST_SKIP() << sobr.Skip;
    ASSERT_FALSE(sobr.Name.empty());
    std::set<int32_t> areas;
    std::map<int32_t, int32_t> in693936; // record -> points
    // Counted from the sample's points without the window, b[0] being the area and b[1] the
    // record. The set sorts the areas, which is also the order expected of the rows.
    for (const auto& b : sobr.Body) {
        areas.insert(b[0]);
        if (b[0] == 693936)
            ++in693936[b[1]];
    }
    std::string lok;
    uint8_t orez = 0;
    L = CreateSezObj(sobr.Name, OpenRO, lok, orez, 8, 0, {});
    TFSezPreh& w = Ukaz(false);
    std::vector<std::string> expected;
    for (int32_t a : areas)
        expected.push_back(std::to_string(a));
    EXPECT_EQ(Radky(*w.lbKU), expected);
    EXPECT_EQ(areas.size(), 5u);
    const auto row = std::find(expected.begin(), expected.end(), "693936");
    ASSERT_NE(row, expected.end());
    w.lbKU->setCurrentRow(static_cast<int>(row - expected.begin()));
    w.VyberKU();
    const auto rows = Radky(*w.lbNac);
    ASSERT_EQ(rows.size(), in693936.size());
    const auto r84 = std::find_if(rows.begin(), rows.end(), [](const std::string& s) { return s.starts_with("00084"); });
    ASSERT_NE(r84, rows.end());
    // The count is right-aligned and ends at position 10, so four characters from 7 hold 1676;
    // stoi skips the blanks before a shorter one.
    EXPECT_EQ(std::stoi(r84->substr(7, 4)), in693936[84]);
    EXPECT_EQ(in693936[84], 1676);
}

} // namespace
} // namespace tarvo::test
