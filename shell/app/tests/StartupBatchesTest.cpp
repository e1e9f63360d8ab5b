// The drawing batches as the user starts them in the program: the merge of another open drawing into the
// notes under edit, and the chooser of several drawings.
#include "StartupFixture.h"

#include "shell/MpMain_Open.h"
#include "shell/UActLst.h"
#include "shell/app/VyberGdsPoly.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/QydBuilder.h"
#include "workdrawing/DWorkGds.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>

namespace tarvo::test {
namespace {

class StartupBatchesTest : public StartupTest {};

TEST_F(StartupBatchesTest, TheMergeCommandCopiesTheReferenceDrawingIntoTheNotesUnderEditAfterAsking) {
    const TBuf a = OneLineDrawing(0, 0, 100000, 100000), b = OneLineDrawing(0, 100000, 100000, 0);
    const std::string target = Home.Write("data/a.POG", std::string(a.begin(), a.end()));
    const std::string reference = Home.Write("data/b.QYD", std::string(b.begin(), b.end()));
    int32_t before = -1, after = -1;
    std::vector<std::string> shown;
    const int rc = Run(
        [&](TMainForm& main) {
            // The graphic notes under edit.
            EXPECT_TRUE(main.Open().OpenFileByExt(target, false));
            TGdsPoly* q = MainPom().wQyd();
            EXPECT_TRUE(q && main.Actions().Fn(TCmd::fnQydInQyd)->isEnabled());
            if (q) {
                before = q->Repos()->Count();
                Dialogs.Answers = {mrYes};
                CmdLst().StartFn(CmdNo(TCmd::fnQydInQyd));
                WaitFor([&] { return q->Repos()->Count() > before; }, 5000);
                after = q->Repos()->Count();
            }
            shown = Dialogs.Shown;
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {reference});
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(after, before + 1) << "the reference drawing's line";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Má se do aktivního výkresu importovat obsah referenčního výkresu:\r\n" + reference + "?");
}

TEST(VyberGdsPolyM, TheTickedDrawingsAreChosen) {
    TFVyberGdsPolyM form("Vyberte výkresy pro vložení", {"a.QYD", "b.QYD2", "c.QY15"});
    ASSERT_EQ(form.List()->count(), 3);
    EXPECT_TRUE(form.Chosen().empty()) << "none ticked at first";
    form.List()->item(0)->setCheckState(Qt::Checked);
    form.List()->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(form.Chosen(), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(form.windowTitle().toStdString(), "Vyberte výkresy pro vložení");
    auto* buttons = form.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().toStdString(), "Storno");
}

} // namespace
} // namespace tarvo::test
