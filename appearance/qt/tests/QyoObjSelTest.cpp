// The selected-parcel list over an object drawing under edit: single picks, parcels of one number, the
// binding to the drawing's selection and the drawing's close.
#include "appearance/qt/QyoObjSel.h"
#include "store/tests/ParcelCentroid.h"

#include "display/DGBroker_Blizke.h"
#include "display/DgContext.h"
#include "display/DgElem.h"
#include "foundation/DSysUtil_Parcels.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/QydBuilder.h"
#include "store/tests/TestRepos.h" // Full
#include "tools/tests/ToolFixture.h"

#include <filesystem>

#include <QCheckBox>
#include <QToolButton>
#include <QAbstractItemModel>
#include <QListView>

namespace tarvo::test {
namespace {

class QyoObjSelTest : public ToolTest {
protected:
    TFQyoObjSel& Window() {
        Start();
        Q->SetSourceType("DKMO");
        auto* w = ShellWindows().Get<TFQyoObjSel>(TWinClass::TFQyoObjSel);
        EXPECT_NE(w, nullptr);
        w->Show();
        return *w;
    }
    // A parcel centroid of the number at the point.
    int32_t Add(int32_t pc, TDPoint at, TGdsPoly* g = nullptr) {
        return AddParcelCentroid(*(g ? g : Q)->Repos(), pc, at);
    }
    // The area of the parcel: the square of side a at (x, y).
    int32_t Area(int32_t pc, double x, double y, double a) { return AddParcelArea(*Q->Repos(), pc, x, y, a); }
    // The search found the element, and the window is told of the pick.
    void Pick(TFQyoObjSel& w, int32_t n) {
        TBlizkeGds& found = *Disp().BlizkeGlob;
        found.Clear();
        TBlizObj b;
        b.o.Source = Q->GdsHandle();
        b.o.Data.IDO4 = n;
        THledRec h;
        found.AddBlizObj(b, h);
        platform::MessageBus().Send(w.Receiver(), GDM_PARCELPICK);
    }
    std::vector<int32_t> Centroids(const TFQyoObjSel& w) const {
        std::vector<int32_t> v;
        TSelObjRecN e;
        for (int32_t i = 0; w.GetElement(i, e); ++i)
            v.push_back(e.o.ind);
        return v;
    }
    bool Selected(int32_t n) { return ElementSelected(*Q->Repos(), n); }
};

// Two centroids of one number are two entries; a second pick takes one out again. Unbound, the drawing's
// selection stays as it was; the lines show the territory and the number.
TEST_F(QyoObjSelTest, PicksAddAndRemoveParcels) {
    TFQyoObjSel& w = Window();
    const int32_t a = Add(15, {10, 10}), b = Add(15, {20, 10}), c = Add(9, {30, 10});
    Q->Repos()->CreateCentrIdx();
    Pick(w, b);
    Pick(w, a);
    Pick(w, c);
    EXPECT_EQ(Centroids(w), (std::vector<int32_t>{c, a, b})) << "by number, then by centroid";
    const QAbstractItemModel& lines = *w.ListBox1->model();
    ASSERT_EQ(lines.rowCount(), 3);
    EXPECT_EQ(lines.index(0, 0).data().toString().toStdString(),
              platform::Format("%6d %s", {700001, ParcRecToShortStr([&] {
                                              TSelObjRecN e;
                                              w.GetElement(0, e);
                                              return e.o;
                                          }())}));
    EXPECT_EQ(w.Label1->text().toStdString(), "3");
    EXPECT_FALSE(Selected(a) || Selected(b) || Selected(c)) << "not bound to the selection";
    Pick(w, a);
    EXPECT_EQ(Centroids(w), (std::vector<int32_t>{c, b})) << "picked twice, it goes";
    EXPECT_FALSE(w.DelElement(5));
}

// Bound to the drawing's selection, an entry selects its centroid, and its removal unselects it.
TEST_F(QyoObjSelTest, BoundTheEntriesFollowTheSelection) {
    TFQyoObjSel& w = Window();
    w.CbxVyberObj->setChecked(true);
    const int32_t a = Add(15, {10, 10});
    Q->Repos()->CreateCentrIdx();
    Pick(w, a);
    EXPECT_TRUE(Selected(a));
    w.Vyprazdni();
    EXPECT_EQ(w.PocElement(), 0);
    EXPECT_FALSE(Selected(a));
}

// The area of a parcel and then its centroid: one entry, in and out again.
TEST_F(QyoObjSelTest, TheAreaAndItsCentroidAreOneEntry) {
    TFQyoObjSel& w = Window();
    const int32_t area = Area(15, 0, 0, 20);
    const int32_t centroid = Add(15, {10, 10});
    Q->Repos()->CreateCentrIdx();
    Pick(w, area);
    ASSERT_EQ(w.PocElement(), 1);
    TSelObjRecN e;
    ASSERT_TRUE(w.GetElement(0, e));
    EXPECT_EQ(e.o.indA, area);
    EXPECT_EQ(e.o.ind, centroid) << "the parcel's record holds both";
    Pick(w, centroid);
    EXPECT_EQ(w.PocElement(), 0) << "the centroid's pick finds the area's entry";
}

// A finished fence gives the list the parcels of every object drawing it reaches, and then goes.
TEST_F(QyoObjSelTest, AFenceTakesTheParcelsOfEveryObjectDrawing) {
    TFQyoObjSel& w = Window();
    const std::string second = Root.Path + "/b.QYD";
    std::filesystem::copy_file(File, second);
    auto* q2 = static_cast<TGdsPoly*>(Broker().InsertComponent(
        TGdsPoly::CreateObj(&Broker(), second, {}, otEdit, ss_qyd2, true, RecordsCtx().DataLoadPar, true)));
    q2->SetSourceType("DKMO");
    const int32_t a = Add(15, {10, 10}), b = Add(16, {12, 12}, q2);
    Add(17, {500, 500}, q2);
    Q->Repos()->CreateCentrIdx();
    q2->Repos()->CreateCentrIdx();
    MainPom().QYOList = {Q, q2};
    auto& fence = MainPom().GlobComplexElem;
    fence = std::make_unique<TGdsComplexElem>(0);
    fence->InitElFence(fs_General);
    for (const TDPoint& p : {TDPoint{0, 0}, TDPoint{50, 0}, TDPoint{50, 50}, TDPoint{0, 50}})
        fence->ED()->AddDVert(p, geo_Line);
    fence->ED()->ClosePolyg();
    fence->SetStat(fence->Stat() | fs_Complete);
    fence->ComputeRootLim();
    {
        const QSignalBlocker quiet(w.SbVybFence); // the fence is there already
        w.SbVybFence->setChecked(true);
    }
    platform::MessageBus().Send(w.Receiver(), GDM_FENCECHANGED, 1, fence.get());
    std::vector<std::pair<TGDSource*, int32_t>> got;
    TSelObjRecN e;
    for (int32_t i = 0; w.GetElement(i, e); ++i)
        got.emplace_back(e.v, e.o.ind);
    EXPECT_EQ(got.size(), 2u);
    EXPECT_NE(std::find(got.begin(), got.end(), std::pair<TGDSource*, int32_t>{Q, a}), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), std::pair<TGDSource*, int32_t>{q2, b}), got.end())
        << "the second drawing's parcel too";
    EXPECT_EQ(MainPom().GlobFence(), nullptr) << "the fence goes once all drawings had it";
    MainPom().QYOList.clear();
    Broker().DelGDS(q2, true);
}

// A closed drawing takes its entries along; the window hidden keeps the rest.
TEST_F(QyoObjSelTest, AClosedDrawingTakesItsEntries) {
    TFQyoObjSel& w = Window();
    const int32_t a = Add(15, {10, 10});
    Q->Repos()->CreateCentrIdx();
    Pick(w, a);
    ASSERT_EQ(w.PocElement(), 1);
    w.Hide();
    EXPECT_EQ(w.PocElement(), 1) << "hidden, not emptied";
    MainPom().SetwQyd(nullptr);
    Broker().DelGDS(Q, true);
    Q = nullptr;
    Drain();
    EXPECT_EQ(w.PocElement(), 0);
    EXPECT_EQ(w.ListBox1->model()->rowCount(), 0);
}

} // namespace
} // namespace tarvo::test
