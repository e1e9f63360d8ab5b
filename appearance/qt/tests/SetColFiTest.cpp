// "Barvy a výplň": OK after a cancelled colour window changes nothing, a change of the global symbol scale
// alone is a change and is stored, and the close box discards what the fill window changed.
#include "appearance/qt/SetColFi.h"

#include "appearance/qt/SetCoFiU.h"
#include "tools/tests/ToolFixture.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tarvo::test {
namespace {

class SetColFiTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        Start();
    }
    // Acts in the dialog the call opens (and in the layer-colour window it opens, with OK or Storno there),
    // then OK or the close box; the call's result.
    bool Run(const std::function<void(TFSetColFil&)>& act, bool ok) {
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<TFSetColFil*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            act(*d);
            ok ? d->BtnCancel->click() : (void)d->close();
        });
        return NastavBarvyAVyplne(Par, "Parcely", false, Scales, Text, Symb);
    }
    // The layer-colour window opened by the button, acted in and left with OK or Storno.
    static void Okno(QPushButton* button, const std::function<void(TFColFil&)>& act, bool ok) {
        QTimer::singleShot(0, [=] {
            auto* w = dynamic_cast<TFColFil*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            act(*w);
            (ok ? w->TlaUloz : w->TlaStorno)->click();
        });
        button->click();
    }
    TKt2ParLvl Par;
    bool Scales = false;
    float Text = 1, Symb = 1;
};

TEST_F(SetColFiTest, OkAfterACancelledColourWindowIsNoChange) {
    Par.ColKat[126] = 3;
    EXPECT_FALSE(Run(
        [](TFSetColFil& d) {
            EXPECT_FALSE(d.PanScale->isVisibleTo(&d)) << "no scales asked";
            Okno(
                d.BtnCol, [](TFColFil& w) { w.SetColor(5); }, false);
        },
        true));
    EXPECT_EQ(Par.ColKat[126], 3);
}

TEST_F(SetColFiTest, TheGlobalSymbolScaleAloneIsAChange) {
    Scales = true;
    Par.TextScale = 1.5;
    EXPECT_TRUE(Run(
        [](TFSetColFil& d) {
            EXPECT_TRUE(d.PanScale->isVisibleTo(&d));
            EXPECT_DOUBLE_EQ(d.EdTextL->value(), 1.5);
            d.EdSymbG->setValue(2.25);
        },
        true));
    EXPECT_FLOAT_EQ(Symb, 2.25f);
    EXPECT_FLOAT_EQ(Text, 1.0f);
    EXPECT_DOUBLE_EQ(Par.TextScale, 1.5);
}

// A scale the edit cannot show (0) is no change when OK follows nothing else.
TEST_F(SetColFiTest, AScaleOutOfTheEditsRangeIsNoChange) {
    Scales = true;
    Par.TextScale = 0;
    EXPECT_FALSE(Run([](TFSetColFil&) {}, true));
    EXPECT_DOUBLE_EQ(Par.TextScale, 0);
}

TEST_F(SetColFiTest, TheCloseBoxDiscardsTheFillWindowsChange) {
    Par.FilKat[126] = 0x21;
    Dialogs.OpenNames.push_back(Root.Write("v.FIL", "-1 85\r\n"));
    EXPECT_FALSE(Run(
        [](TFSetColFil& d) {
            Okno(
                d.BtnFil, [](TFColFil& w) { w.Nacist(); }, true);
            EXPECT_TRUE(d.Zmena) << "the fill window reported its change";
            EXPECT_NE(d.Par.FilKat[126], 0x21);
        },
        false));
    EXPECT_EQ(Par.FilKat[126], 0x21);
}

} // namespace
} // namespace tarvo::test
