/*
 * Drives the view-scale dialog both through its modal call and directly, checking the number
 * handed back, the stored presets and the visible captions. The fixture points the shared settings
 * path at a folder of its own, so presets changed in one test do not reach the next. Modal tests
 * pass a step that plays the user and then compare the returned flag and number.
 */
#include "foundation/DContexts.h"
#include "foundation/tests/TestFolders.h"
#include "platform/IniFile.h"
#include "shell/app/ViewScale.h"
#include "tools/tests/ToolFixture.h" // ExpectShown

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tarvo::test {
namespace {

class ViewScaleTest : public ::testing::Test {
protected:
    void SetUp() override { FilesCtx().CachedIniName = Root.Path + "/tarvo.ini"; }
    void TearDown() override { FilesCtx().CachedIniName.clear(); }

    // The picker asked with the number while the step acts on its dialog.
    bool Exec(int32_t& scale, const std::function<void(TFViewScale&)>& step) {
        // Queued before the blocking call below, since the timer fires only once the dialog's
        // event loop runs. ASSERT_NE leaves just this lambda, so without a dialog the step is
        // skipped.
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<TFViewScale*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            step(*d);
        });
        return TViewScaleShellWindow().ExecViewScale(scale);
    }

    TTestDir Root;
};

TEST_F(ViewScaleTest, ShowsTheNumberAndReturnsTheChosenOne) {
    int32_t scale = -5;
    QString field;
    EXPECT_TRUE(Exec(scale, [&](TFViewScale& d) {
        field = d.OvcSimpleField1->text();
        d.BtnS3->click();
    }));
    EXPECT_EQ(field, "1") << "a number up to 0 shows as 1";
    EXPECT_EQ(scale, 25000) << "the third preset";

    EXPECT_TRUE(Exec(scale, [](TFViewScale& d) {
        d.OvcSimpleField1->setText("2500");
        d.BtnEdit->click();
    }));
    EXPECT_EQ(scale, 2500) << "the typed number";

    // The number carries over from the step above: 777 is typed but rejected, so 2500 stays.
    EXPECT_FALSE(Exec(scale, [](TFViewScale& d) {
        d.OvcSimpleField1->setText("777");
        d.reject();
    }));
    EXPECT_EQ(scale, 2500) << "a cancel leaves the number";
}

TEST_F(ViewScaleTest, PresetsLiveInTheSettingsFile) {
    {
        // The scope ends the dialog before the file is read; index 1 is stored under the one-based
        // key Scale2.
        TFViewScale d;
        d.Prepare(1000);
        EXPECT_EQ(d.Presets[0]->text(), "1 : 1000");
        EXPECT_EQ(d.Presets[1]->text(), "1 : 5000");
        EXPECT_EQ(d.Presets[2]->text(), "1 : 25000");
        d.FMer[1] = 2000;
    }
    EXPECT_EQ(platform::TMemIniFile(Root.Path + "/tarvo.ini").ReadInteger("FViewScale\\", "Scale2", 0), 2000);
    int32_t scale = 1;
    EXPECT_TRUE(Exec(scale, [](TFViewScale& d) { d.BtnS2->click(); }));
    EXPECT_EQ(scale, 2000) << "the next dialog reads the changed preset back";
}

TEST_F(ViewScaleTest, GrabShowsTheCaptionsAndButtons) {
    TFViewScale d;
    d.Prepare(500);
    d.show();
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Měřítko okna"));
    ExpectShown(d, {"1 : ", "OK", "1 : 1000", "1 : 5000", "1 : 25000"});
    // Counts each button, as one visible "OK" could hide three missing ones.
    int okButtons = 0;
    for (QPushButton* b : {d.BtnEdit, d.BtnS1, d.BtnS2, d.BtnS3})
        okButtons += b->text() == "OK" && b->isVisible();
    EXPECT_EQ(okButtons, 4);
    EXPECT_EQ(d.OvcSimpleField1->text(), "500");
}

} // namespace
} // namespace tarvo::test
