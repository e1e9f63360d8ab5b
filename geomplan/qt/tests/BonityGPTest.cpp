// The soil-quality window headless over tables built from a source the test answers: the part editor's
// result reaches the parcel it was opened for, and a build that fails writes nothing.
#include "geomplan/qt/BonityGP.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "geomplan/qt/BonDilParc.h"
#include "geomplan/tests/GpBonZdroj.h"
#include "geomplan/tests/GpFixture.h" // GpTest, Cislo, BdpDil
#include "platform/Messages.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

class BonityGPTest : public GpTest {
protected:
    // Old parcel 1000, divided into 1000/1 of 1000 m² and 1000/2 of 500 m², both arable land.
    void SetUp() override {
        GpTest::SetUp();
        V.Parcely[size_t(TBonTab::Kn)] = {Parcela(0, Cislo(1000), 1500)};
        V.Parcely[size_t(TBonTab::KnN)] = {Parcela(0, Cislo(1000, 1, cf_Plus), 1000),
                                           Parcela(1, Cislo(1000, 2, cf_Plus), 500)};
        Z.Prvky[100] = {0, cf_Minus, 0};
        Z.Prvky[110] = Z.Prvky[111] = {0, cf_Plus, 0};
        W = std::make_unique<TFBonityGP>();
        W->Message = [this](const std::string& t) { Shown.push_back(t); };
    }
    void TearDown() override {
        W.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::MessageBus().processPendingMessages();
        GpTest::TearDown();
    }
    TGpBonity::TVstup V;
    TTestZdroj Z;
    std::unique_ptr<TFBonityGP> W;
    std::vector<std::string> Shown;
};

TEST_F(BonityGPTest, TheEditorsResultGoesToTheParcelItWasOpenedFor) {
    W->Postav(V, Z);
    ASSERT_TRUE(Shown.empty());
    W->Strany[0].Nove->setCurrentCell(0, 0);
    ASSERT_TRUE(W->ActPridat->isEnabled());
    W->ActPridat->trigger();
    ASSERT_TRUE(W->Editor());
    // The surveyor looks at the other parcel meanwhile; the result still belongs to 1000/1.
    W->Strany[0].Nove->setCurrentCell(1, 0);
    platform::MessageBus().Send(W->Receiver(), GDM_AREARESULT, 300, int64_t(83541));
    ASSERT_EQ(W->Bon.Dily[0].size(), 1u);
    EXPECT_EQ(W->Bon.Dily[0][0].ID, W->Bon.Par[size_t(TBonTab::KnN)][0].IdBon);
    EXPECT_EQ(W->Strany[0].Dily->item(0, 0) ? W->Strany[0].Dily->item(0, 0)->text().toStdString() : "", "")
        << "1000/2, shown, has no part";
}

TEST_F(BonityGPTest, ABuildThatFailsLeavesOkAndTheNewPartsDisabled) {
    // The plan has a stored part, but 1000/2 lost its area: the build stops before the parts are loaded.
    V.BKnND = {BdpDil(Cislo(1000, 1, cf_Plus), 83541, 600)};
    V.Parcely[size_t(TBonTab::KnN)][1].ind_ = -1;
    W->Postav(V, Z);
    EXPECT_EQ(Shown, (std::vector<std::string>{"Nekonzistence GP (KnN-GP)!"}));
    EXPECT_EQ(W->Bon.Par[size_t(TBonTab::KnN)].size(), 1u) << "what was built is shown";
    EXPECT_FALSE(W->BtnOK->isEnabled()) << "half-built tables would replace the stored parts";
    EXPECT_FALSE(W->BtnZKresby->isEnabled());
    W->Strany[0].Nove->setCurrentCell(0, 0);
    EXPECT_FALSE(W->ActPridat->isEnabled());
}

} // namespace
} // namespace tarvo::test
