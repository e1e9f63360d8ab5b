// "Datové zdroje v okně" over the sources of a map window's view: which sources it lists, the order and
// visibility it gives the view on OK, what Storno leaves, one window at a time, "Výkresy" of the map window.
#include "appearance/qt/ActGDS.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "shell/MapWinDialogs.h"
#include "tools/tests/ToolFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace tarvo::test {
namespace {

class TTypedSource : public TGDSource {
public:
    TTypedSource(const std::string& type, const std::string& name, bool writable) : TGDSource(type) {
        SetSName(name);
        SetSourceName("/data/" + name);
        SetGds_RO(!writable);
    }
    TDRect GetExtents() override { return {0, 0, 10, 10}; }
    TEntita* GetFirstElemPrim() override { return nullptr; }
    TEntita* GetNextElemPrim() override { return nullptr; }
};

class ActGdsTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        MapWinDialogs().ZobrazZdrojeOkna = ZobrazZdrojeOkna;
        Start();
        for (const auto& [type, name, writable] : {std::tuple{"Shp", "sa", false},
                                                   {"Shp", "sb", true},
                                                   {"Dxf", "sc", false},
                                                   {"Shp Edit", "se", true}}) {
            Sources.push_back(std::make_unique<TTypedSource>(type, name, writable));
            Broker().AddGDS(Sources.back().get());
        }
        Drain();
    }
    void TearDown() override {
        ZavriZdrojeOkna();
        Drain();
        for (auto& s : Sources)
            Broker().DelGDS(s.get(), false);
        Sources.clear();
        MapWinDialogs().ZobrazZdrojeOkna = nullptr;
        ToolTest::TearDown();
    }
    TGDView& View() { return *Map->GDV(); }
    TGdsVParam& Par(const TGDSource* g) { return *View().GDSV[size_t(View().IndexOfGds(g))]; }
    // The names of the window's rows, in their order.
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (const TZdrojRadek& r : ActGdsOkno()->Radky)
            n.push_back(r.Nazev);
        return n;
    }
    std::vector<std::unique_ptr<TTypedSource>> Sources;
};

// Edit sources are not listed; the type text is the writable mark and six characters of the type.
TEST_F(ActGdsTest, TheRowsLeaveEditSourcesOut) {
    const std::vector<TZdrojRadek> rows = RadkyZdroju(Broker(), View());
    std::vector<std::string> types;
    for (const TZdrojRadek& r : rows) {
        EXPECT_NE(r.Nazev, "se");
        if (r.Nazev == "sa" || r.Nazev == "sb")
            types.push_back(r.Typ);
    }
    EXPECT_EQ(types, (std::vector<std::string>{" Shp", "+Shp"}));
    // With every other source kept hidden, the window does not stay.
    std::vector<uint16_t> flags;
    for (TGDSource* g : Broker().GDS_L) {
        flags.push_back(g->DSFlag);
        if (!SourceTypeHas(g->SourceType(), "EDIT"))
            g->DSFlag |= DsfKeepHidden;
    }
    ZobrazZdrojeOkna(View());
    Drain();
    EXPECT_EQ(ActGdsOkno(), nullptr);
    for (size_t i = 0; i < flags.size(); ++i)
        Broker().GDS_L[i]->DSFlag = flags[i];
}

// The third row dragged to the top and OK: its source draws first (the view sorts its sources anew); a row
// hidden by its type item (the whole type text: " Shp" hides "sa" only) is hidden in the view.
TEST_F(ActGdsTest, OkGivesTheViewTheRowsOrderAndVisibility) {
    ZobrazZdrojeOkna(View());
    TFActGds* w = ActGdsOkno();
    ASSERT_NE(w, nullptr);
    ASSERT_GE(w->Radky.size(), 3u);
    TGDSource *third = w->Radky[2].Gds, *first = w->Radky[0].Gds;
    w->PresunRadek(2, 0);
    EXPECT_EQ(w->Radky[0].Gds, third);
    w->TypViditelny(" Shp", false);
    View().GDSSorted = true;
    w->BtnOK->click();
    Drain();
    EXPECT_EQ(ActGdsOkno(), nullptr) << "closed";
    EXPECT_EQ(Par(third).Vaha2, 0);
    EXPECT_LT(View().IndexOfGds(third), View().IndexOfGds(first)) << "the view sorted anew draws it first";
    EXPECT_TRUE(Par(Sources[0].get()).Stat & GdsvHidden) << "sa";
    EXPECT_FALSE(Par(Sources[1].get()).Stat & GdsvHidden) << "sb, +Shp";
}

// A repaint sorts the view's list anew: after "Překresli" each row's settings still reach its own source on
// OK.
TEST_F(ActGdsTest, RowsKeepTheirSourcesWhenTheViewSortsAnew) {
    ZobrazZdrojeOkna(View());
    TFActGds* w = ActGdsOkno();
    ASSERT_NE(w, nullptr);
    ASSERT_GE(w->Radky.size(), 3u);
    TGDSource* third = w->Radky[2].Gds;
    const int32_t was = View().IndexOfGds(third);
    w->PresunRadek(2, 0);
    w->BtnPrekresli->click();
    View().SeradGdsV(); // what the repaint does
    Drain();
    ASSERT_NE(View().IndexOfGds(third), was) << "its parameters moved in the view's list";
    w->PrepniViditelnost(0);
    w->BtnOK->click();
    Drain();
    for (const auto& s : Sources) {
        if (s->SourceType() == "Shp Edit")
            continue;
        EXPECT_EQ(bool(Par(s.get()).Stat & GdsvHidden), s.get() == third) << s->SName();
    }
}

// Storno after toggles leaves the view; a second request keeps the one window and its rows.
TEST_F(ActGdsTest, StornoLeavesTheViewAndOneWindowServes) {
    const uint16_t before = Par(Sources[2].get()).Stat;
    ZobrazZdrojeOkna(View());
    TFActGds* w = ActGdsOkno();
    ASSERT_NE(w, nullptr);
    w->PresunRadek(0, 1);
    const std::vector<std::string> order = Names();
    for (size_t i = 0; i < w->Radky.size(); ++i)
        w->PrepniViditelnost(int(i));
    EXPECT_TRUE(w->BtnPrekresli->isEnabled());
    EXPECT_FALSE(ZobrazZdrojeOkna(View()));
    EXPECT_EQ(ActGdsOkno(), w);
    EXPECT_EQ(Names(), order) << "not built again";
    w->BtnStorno->click();
    Drain();
    EXPECT_EQ(ActGdsOkno(), nullptr);
    EXPECT_EQ(Par(Sources[2].get()).Stat, before);
}

// A source closing while its properties dialog runs: the window stays until the dialog returns, then closes.
TEST_F(ActGdsTest, ASourceClosedUnderItsPropertiesDialogClosesTheWindowAfter) {
    ZobrazZdrojeOkna(View());
    QPointer<TFActGds> w = ActGdsOkno();
    ASSERT_NE(w, nullptr);
    bool aliveInside = false;
    // A source of its own properties (the work drawing asks its view parameters instead).
    int row = 0;
    while (!dynamic_cast<TTypedSource*>(w->Radky[size_t(row)].Gds))
        ++row;
    w->Radky[size_t(row)].Gds->SetGdsPar = [&](TGDSource*, int32_t, int32_t) {
        // The dialog's own loop, in which the source closes.
        QEventLoop loop;
        QTimer::singleShot(0, [&] {
            ZavriZdrojeOkna();
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
        });
        loop.exec();
        aliveInside = w && ActGdsOkno() == w && w->isVisible();
        return true;
    };
    TGDSource* g = w->Radky[size_t(row)].Gds;
    w->Grid->setCurrentCell(row, 1);
    w->Vlastnosti();
    g->SetGdsPar = nullptr;
    EXPECT_TRUE(aliveInside);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w, nullptr) << "closed after";
    EXPECT_EQ(ActGdsOkno(), nullptr);
}

// "Výkresy" of the map window's menu opens the window for its view.
TEST_F(ActGdsTest, TheMapWindowsItemOpensIt) {
    QAction* item = Map->Item("mnVykresy");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_NE(ActGdsOkno(), nullptr);
    EXPECT_TRUE(ActGdsOkno()->isVisible());
    EXPECT_TRUE(ActGdsOkno()->windowTitle().startsWith(QString::fromUtf8("Datové zdroje v okně ")));
}

} // namespace
} // namespace tarvo::test
