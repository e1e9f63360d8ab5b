// The part editor headless: its totals, the focus after a field is left, the drops, and the result its
// master hears.
#include "geomplan/qt/BonDilParc.h"

#include "foundation/DSysUtil_Parcels.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "geomplan/tests/GpFixture.h" // GpTest, Cislo

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

class BonDilParcTest : public GpTest {
protected:
    void SetUp() override {
        GpTest::SetUp();
        Master = platform::MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg == GDM_AREARESULT)
                Heard.push_back({m.WParam, std::any_cast<int64_t>(m.LParam)});
        });
    }
    void TearDown() override {
        delete E.data();
        platform::MessageBus().processPendingMessages();
        platform::MessageBus().Unregister(Master);
        GpTest::TearDown();
    }
    // The editor over a parcel of 1000 m² (1444/1) whose parts sum to sumDil; an edited part of plo.
    TFBonDilParc& Open(int32_t sumDil, int32_t bon = 0, int32_t plo = 0) {
        E = new TFBonDilParc;
        E->MasterForm = Master;
        E->WPKnN.VYMERA = 1000;
        E->WPKnN.ci2.ccN = Cislo(1444, 1);
        E->SumDil = sumDil;
        E->Bon = bon;
        E->Plo = plo;
        E->Pipni = [this] { ++Beeps; };
        for (const int32_t kod : {83541, 87311}) {
            auto* item = new QListWidgetItem(QString::number(kod), E->ListBox1);
            item->setData(Qt::UserRole, kod);
        }
        E->show();
        QApplication::setActiveWindow(E);
        return *E;
    }
    void Close() {
        E->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::MessageBus().processPendingMessages();
    }
    QPointer<TFBonDilParc> E;
    platform::TReceiverId Master = 0;
    std::vector<std::pair<int64_t, int64_t>> Heard;
    int Beeps = 0;
};

TEST_F(BonDilParcTest, AddingShowsTheRemainderAndATooLargeAreaKeepsOkDisabled) {
    TFBonDilParc& e = Open(600);
    EXPECT_EQ(e.windowTitle().toStdString(), "Bonitní díl parcely 693936:2-1444/1");
    EXPECT_EQ(e.StCela->text(), "1000");
    EXPECT_EQ(e.StZbytek->text(), "400");
    EXPECT_EQ(e.LabCisloDilu->text(), QString::fromUtf8("Nový díl"));
    EXPECT_FALSE(e.BtnOK->isEnabled());
    e.edBonita->setText("83541");
    e.edVymDilu->setText("500");
    e.OpustilPlochu(e.BtnOK);
    EXPECT_EQ(e.StZbytek->text(), "-100");
    EXPECT_EQ(e.StSoucet->text(), "1100");
    EXPECT_FALSE(e.BtnOK->isEnabled());
    EXPECT_EQ(Beeps, 1);
    EXPECT_TRUE(e.edVymDilu->hasFocus()) << "back to the area";
    e.edVymDilu->setText("400");
    e.OpustilPlochu(e.BtnOK);
    EXPECT_TRUE(e.BtnOK->isEnabled());
    EXPECT_TRUE(e.BtnOK->hasFocus());
    e.BtnOK->click();
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(Heard, (std::vector<std::pair<int64_t, int64_t>>{{400, 83541}}));
}

TEST_F(BonDilParcTest, EditingAPartGivesItsOwnAreaBack) {
    TFBonDilParc& e = Open(1000, 83541, 300);
    EXPECT_EQ(e.StZbytek->text(), "0");
    EXPECT_EQ(e.edVymDilu->text(), "300");
    EXPECT_EQ(e.LabCisloDilu->text(), QString::fromUtf8("Oprava dílu"));
    EXPECT_TRUE(e.BtnOK->isEnabled());
}

TEST_F(BonDilParcTest, TheFocusFollowsWhatTheCheckFinds) {
    TFBonDilParc& e = Open(600);
    // An empty area left while a remainder is there and no code chosen: to the code, with a beep.
    e.edVymDilu->clear();
    e.OpustilPlochu(e.BtnOK);
    EXPECT_TRUE(e.edBonita->hasFocus());
    EXPECT_EQ(Beeps, 1);
    EXPECT_FALSE(e.BtnOK->isEnabled()) << "no code yet";
    // Leaving for the remainder text does not beep; leaving for "Storno" does nothing at all.
    e.OpustilPlochu(e.StZbytek);
    EXPECT_EQ(Beeps, 1);
    e.OpustilKod(e.BtnStorno);
    EXPECT_EQ(Beeps, 1);
    // The code list's item dropped on the code: the empty area no longer blocks.
    e.ListBox1->setCurrentRow(1);
    e.PretazenKod();
    EXPECT_EQ(e.edBonita->text(), "87311");
    EXPECT_TRUE(e.BtnOK->isEnabled());
    // The remainder dropped on the area, then a database row.
    e.PretazenZbytek();
    EXPECT_EQ(e.edVymDilu->text(), "400");
    EXPECT_EQ(e.StZbytek->text(), "0");
    e.PretazenRadek(981, 83541);
    EXPECT_EQ(e.edBonita->text(), "83541");
    EXPECT_EQ(e.StZbytek->text(), "-581");
    EXPECT_FALSE(e.BtnOK->isEnabled());
}

TEST_F(BonDilParcTest, ClosingWithoutOkTellsTheMasterMinusOne) {
    Open(600);
    Close();
    EXPECT_FALSE(E);
    EXPECT_EQ(Heard, (std::vector<std::pair<int64_t, int64_t>>{{-1, -1}}));
}

TEST_F(BonDilParcTest, TheMeasuredAreaComesBackIntoTheAreaField) {
    TFBonDilParc& e = Open(600);
    platform::TReceiverId answerTo = 0;
    e.MeritPlochu = [&](TGdsPoly*, platform::TReceiverId to) {
        answerTo = to;
        return true;
    };
    e.BtnPlocha->click();
    EXPECT_FALSE(e.isVisible()) << "hidden while the area is measured";
    ASSERT_NE(answerTo, 0u);
    platform::MessageBus().Send(answerTo, GDM_AREARESULT, 321);
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.edVymDilu->text(), "321");
}

} // namespace
} // namespace tarvo::test
