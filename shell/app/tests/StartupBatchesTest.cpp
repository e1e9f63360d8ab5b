// The drawing batches as the user starts them in the program: the merge of another open drawing into the
// notes under edit, and the chooser of several drawings.
#include "StartupFixture.h"

#include "foundation/qt/tests/ModalAnswer.h"
#include "jobs/app/SelStrList.h"
#include "shell/MpMain_Open.h"
#include "shell/UActLst.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/QydBuilder.h"
#include "workdrawing/DWorkGds.h"

#include <QListWidget>
#include <QPushButton>

namespace tarvo::test {
namespace {

class StartupBatchesTest : public StartupTest {};

// The notes a.POG are opened by hand and b.QYD comes as a start argument, so the program holds
// exactly one other drawing to merge from. The merge is judged by the object count of the notes,
// which must grow by one.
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
            // A failed EXPECT still goes on to the close at the end of the body, while an ASSERT
            // would return from the lambda before the close is queued. The null case is therefore
            // guarded by the if below.
            EXPECT_TRUE(q && main.Actions().Fn(TCmd::fnQydInQyd)->isEnabled());
            if (q) {
                before = q->Repos()->Count();
                // Queued before the command starts, because the question comes up while the
                // command is being carried out.
                Dialogs.Answers = {mrYes};
                CmdLst().StartFn(CmdNo(TCmd::fnQydInQyd));
                // The copy is waited for, not taken as done when StartFn returns. If the wait runs
                // out, after equals before and the check on the count fails.
                WaitFor([&] { return q->Repos()->Count() > before; }, 5000);
                after = q->Repos()->Count();
            }
            // Copied before the close is queued: the question at the program's end is also
            // recorded, and the check below needs the merge question to be the last one.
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

// With two other drawings open the merge asks in the row picker which of them it copies.
TEST_F(StartupBatchesTest, TheMergeOfSeveralDrawingsCopiesTheTickedOnes) {
    const TBuf a = OneLineDrawing(0, 0, 100000, 100000), b = OneLineDrawing(0, 100000, 100000, 0);
    const std::string target = Home.Write("data/a.POG", std::string(a.begin(), a.end()));
    const std::string first = Home.Write("data/b.QYD", std::string(b.begin(), b.end()));
    // The same content as b.QYD, so whichever of the two is ticked adds the same single line.
    const std::string second = Home.Write("data/c.QYD", std::string(b.begin(), b.end()));
    int32_t before = -1, after = -1;
    std::vector<std::string> rows, names;
    std::string caption;
    const int rc = Run(
        [&](TMainForm& main) {
            EXPECT_TRUE(main.Open().OpenFileByExt(target, false));
            if (TGdsPoly* q = MainPom().wQyd()) {
                // The rows expected in the picker: the drawings of the broker's list that are
                // TGdsPoly, without the one under edit.
                for (TGDSource* g : MainPom().GDB->GDS_L)
                    if (dynamic_cast<TGdsPoly*>(g) && g != q)
                        names.push_back(g->SourceName());
                before = q->Repos()->Count();
                // Must exist before the command starts, since the picker is modal and is answered
                // while StartFn has control.
                TModalAnswer<TFSelStrList> answer([&](TFSelStrList& w) {
                    caption = w.windowTitle().toStdString();
                    for (int i = 0; i < w.CheckListBox1->count(); ++i)
                        rows.push_back(w.CheckListBox1->item(i)->text().toStdString());
                    // Only the second row is ticked. Copying both drawings would give before + 2,
                    // so the count also shows that the row left unticked was skipped.
                    w.CheckListBox1->item(1)->setCheckState(Qt::Checked);
                    w.BitBtn1->click();
                });
                CmdLst().StartFn(CmdNo(TCmd::fnQydInQyd));
                WaitFor([&] { return q->Repos()->Count() > before; }, 5000);
                after = q->Repos()->Count();
            }
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {first, second});
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(caption, "Vyberte výkresy pro vložení");
    // Without the size check two empty lists would compare equal below.
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows, names) << "the drawings by their source names, in the broker's order";
    EXPECT_EQ(after, before + 1) << "the one ticked drawing's line";
}

} // namespace
} // namespace tarvo::test
