/*
 * Runs the text editor frame without a user and checks its menu, shortcuts, command states,
 * searching, go-to-line and ruled lines. A scripted object takes the place of the dialogs: it
 * installs itself on construction, hands out prepared requests and answers, and records beeps,
 * messages and prompts for the checks that follow. It is therefore made before the command that
 * needs it runs. The shortcut test goes without it, so that the real Qt find dialog opens.
 */
#include "jobs/EdDialogs.h"
#include "jobs/FrDatEdi.h"
#include "jobs/FindDialog.h"

#include "foundation/qt/tests/ModalAnswer.h"
#include "foundation/qt/tests/QtTestApp.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>

#include <deque>
#include <vector>

namespace tarvo::test {
namespace {

// Boxes answered from a script, recording what they were asked.
struct TScriptedBoxes : TQtEdDialogs {
    // The installed dialogs are one global setting, and the destructor puts back null, not the
    // previous object. With two of these alive at once, the end of one would uninstall the other.
    TScriptedBoxes() { SetEdDialogs(this); }
    ~TScriptedBoxes() override { SetEdDialogs(nullptr); }
    void InformationBeep() override { ++Beeps; }
    void ShowMessageCentred(const std::string& text) override { Messages.push_back(text); }
    bool InputQuery(const std::string&, const std::string&, std::string& value) override {
        // The value is recorded before it is overwritten, so Asked holds the text the prompt was
        // prefilled with.
        Asked.push_back(value);
        value = Typed;
        return true;
    }
    bool FindDialog(TEdSearchRequest& r, bool) override {
        r = Request;
        return true;
    }
    int32_t ReplaceDialog(TEdSearchRequest& r, bool) override {
        r = Request;
        return 1;
    }
    TReplaceAnswer ReplacePrompt(const std::string&, const std::string&) override {
        // Counted before the script is consulted, so a question beyond the scripted answers still
        // shows up in Prompts. Such a question gets Cancel, as front() on an empty deque is
        // undefined.
        ++Prompts;
        if (Answers.empty())
            return TReplaceAnswer::Cancel;
        TReplaceAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    }
    int Beeps = 0, Prompts = 0;
    std::vector<std::string> Messages, Asked;
    std::string Typed;
    TEdSearchRequest Request;
    std::deque<TReplaceAnswer> Answers;
};

void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    // sendEvent runs the handlers before it returns and takes no ownership, so a local event will
    // do and the caller can check the effect at once.
    QApplication::sendEvent(w, &press);
}

QWidget* View(TFrDatEdit& f) {
    return f.DatEdit->TextArea()->parentWidget();
}

TEST(FrDatEdit, PopupAndShortcuts) {
    QWidget host;
    auto* frame = new TFrDatEdit(&host);
    QStringList captions;
    for (QAction* a : frame->PopupMenu1->actions())
        captions << a->text();
    EXPECT_EQ(captions, QStringList({"Kopírovat", "Vyjmout", "Vložit", "Vyber vše", "Hledat", "Hledej další",
                                     "Nahraď", "Skoč na řádek", "Zpět", "Odvolat zpět"}));
    EXPECT_EQ(frame->PopupMenu1->actions().front()->shortcut(), QKeySequence("Ctrl+C"));
    EXPECT_EQ(frame->fedCopy->shortcut(), QKeySequence("Ctrl+I"));
    EXPECT_EQ(frame->fedFindNext->shortcuts(),
              QList<QKeySequence>({QKeySequence("F3"), QKeySequence("Ctrl+L")}));
    EXPECT_EQ(frame->fedUndo->shortcut(), QKeySequence("Alt+Backspace"));
    EXPECT_EQ(frame->fedRedo->shortcut(), QKeySequence("Shift+Alt+Backspace"));
    EXPECT_EQ(frame->fedReplace->toolTip(), QString::fromUtf8("Najit a zaměnit za jiný"));

    // Ctrl+F on the editor opens Qt's find dialog with the regular expressions hidden.
    bool hidden = false;
    {
        // Set up before the key is sent, because the key press does not return until the dialog
        // has been closed by this answer.
        TModalAnswer<TdlgFind> answer([&](TdlgFind& d) {
            hidden = d.cbRegularExpr->isHidden();
            d.reject();
        });
        Key(View(*frame), Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(answer.Seen);
    }
    EXPECT_TRUE(hidden);
}

// Which commands are enabled as the text and the selection change; a move of the caret column alone
// updates nothing.
TEST(FrDatEdit, CommandStates) {
    TFrDatEdit f;
    // One digit per action, in the order of the list below. For example "111111100" means that all
    // are enabled except undo and redo.
    auto states = [&] {
        std::string s;
        for (QAction* a : {f.fedGoto, f.fedSelAll, f.fedFind, f.fedReplace, f.fedFindNext, f.fedCut,
                           f.fedCopy, f.fedUndo, f.fedRedo})
            s += a->isEnabled() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(states(), "000000000");
    f.DatEdit->SetText("abc");
    EXPECT_EQ(states(), "111100000");
    f.DatEdit->SetSelection({1, 1}, {3, 1});
    EXPECT_EQ(states(), "111111100");
    f.DatEdit->SetCaretXY({4, 1});
    // Built by hand because Key sends an event without text, and here the editor has to insert a
    // character.
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, {}, "x");
    QApplication::sendEvent(View(f), &x);
    EXPECT_EQ(states(), "111100010");
    f.DatEdit->Undo();
    EXPECT_EQ(states(), "111100001") << "the one step undone, none left";

    // Switched off by hand as a probe: an update would enable it again, since there is text.
    // Finding it still off shows that no update ran.
    f.fedGoto->setEnabled(false);
    f.DatEdit->SetCaretXY({2, 1});
    EXPECT_FALSE(f.fedGoto->isEnabled()) << "a column change alone runs no update";
}

TEST(FrDatEdit, FindReplaceAndMiss) {
    struct Case {
        TSynSearchOptions opts;
        const char* find;
        const char* with;
        std::vector<TReplaceAnswer> answers;
        const char* after;
        int prompts;
    };
    using A = TReplaceAnswer;
    // Four places match in "a a a a". In the second row the first is replaced, the second skipped,
    // and ReplaceAll takes the third and fourth without a further question, hence three prompts.
    // Cancel in the third row keeps the replacement already made. Replacing "a" by "a" asks
    // nothing at all.
    const Case cases[] = {
        {ssoReplace | ssoReplaceAll | ssoPrompt | ssoEntireScope, "a", "a", {}, "a a a a", 0},
        {ssoReplace | ssoReplaceAll | ssoPrompt | ssoEntireScope,
         "a",
         "b",
         {A::Replace, A::Skip, A::ReplaceAll},
         "b a b b",
         3},
        {ssoReplace | ssoReplaceAll | ssoPrompt | ssoEntireScope,
         "a",
         "b",
         {A::Replace, A::Cancel},
         "b a a a",
         2},
        {ssoReplace | ssoReplaceAll | ssoEntireScope, "a", "b", {}, "b b b b", 0},
    };
    for (const auto& c : cases) {
        TScriptedBoxes boxes;
        TFrDatEdit f;
        f.DatEdit->SetText("a a a a");
        boxes.Request = {c.find, c.with, false, c.opts};
        boxes.Answers.assign(c.answers.begin(), c.answers.end());
        f.ReplaceExec();
        EXPECT_EQ(f.DatEdit->Text(), c.after) << c.with << " " << c.answers.size();
        EXPECT_EQ(boxes.Prompts, c.prompts) << c.with << " " << c.answers.size();
        EXPECT_TRUE(boxes.Messages.empty());
    }

    // A miss beeps, says so, and leaves the caret at the selection's end, or its start going back.
    for (bool back : {false, true}) {
        TScriptedBoxes boxes;
        TFrDatEdit f;
        f.DatEdit->SetText("a a a a");
        // The selection covers column 3 only, so its end is column 4 and its start column 3, the
        // two caret places expected below.
        f.DatEdit->SetSelection({3, 1}, {4, 1});
        boxes.Request = {"x", "", false, back ? TSynSearchOptions(ssoBackwards) : TSynSearchOptions(0)};
        f.FindExec();
        ASSERT_EQ(boxes.Messages, std::vector<std::string>{"Text:\nx\nnebyl nalezen !"});
        EXPECT_EQ(boxes.Beeps, 1);
        EXPECT_EQ(f.DatEdit->CaretXY(), (TBufferCoord{back ? 3 : 4, 1}));
        EXPECT_FALSE(f.DatEdit->SelAvail());
    }

    // Find next with nothing searched before looks for the empty text and misses; F3 and Ctrl+L both run it.
    TScriptedBoxes boxes;
    TFrDatEdit f;
    f.DatEdit->SetText("ab ab");
    f.FindNext();
    EXPECT_EQ(boxes.Messages.size(), 1u);
    // The search before this was for the empty text, so reaching column 4 shows that the selected
    // "ab" became the text to find.
    f.DatEdit->SetSelection({1, 1}, {3, 1});
    Key(View(f), Qt::Key_F3);
    EXPECT_EQ(f.DatEdit->BlockBegin(), (TBufferCoord{4, 1}));
    f.DatEdit->SetCaretXY({1, 1});
    f.fedFindNext->trigger();
    EXPECT_EQ(f.DatEdit->BlockBegin(), (TBufferCoord{1, 1}));
    EXPECT_EQ(boxes.Messages.size(), 1u);
}

TEST(FrDatEdit, GotoLine) {
    struct Case {
        const char* typed;
        int line;
    };
    // "3x" is refused as a whole, not read as 3. Refused input and the current line number both
    // leave the caret where it was.
    for (const Case c : {Case{"3", 3}, Case{"x", 2}, Case{"2", 2}, Case{"3x", 2}}) {
        TScriptedBoxes boxes;
        TFrDatEdit f;
        f.DatEdit->SetText("1\n2\n3\n4\n5");
        f.DatEdit->SetCaretXY({2, 2});
        boxes.Typed = c.typed;
        f.fedGoto->trigger();
        EXPECT_EQ(boxes.Asked, std::vector<std::string>{"2"});
        EXPECT_EQ(f.DatEdit->CaretXY().Line, c.line) << c.typed;
        if (c.line == 2) {
            EXPECT_EQ(f.DatEdit->CaretXY().Char, 2) << c.typed << ": nothing changes";
        }
    }
}

// Silver rows at each multiple of the line height from the first text column, none when off.
TEST(FrDatEdit, Ruling) {
    TFrDatEdit f;
    f.resize(300, 200);
    // Enough blank lines to scroll, with no glyphs that could cover the sampled pixel column.
    f.DatEdit->SetText(std::string(40, '\n'));
    f.show();
    auto silverRows = [&] {
        QImage img = f.DatEdit->TextArea()->grab().toImage();
        std::vector<int> rows;
        const int x = f.DatEdit->TextLeft() + 20;
        for (int y = 0; y < img.height(); ++y)
            if (img.pixelColor(x, y) == QColor(192, 192, 192))
                rows.push_back(y);
        return rows;
    };
    EXPECT_TRUE(silverRows().empty());
    f.SetLineDrawing(true);
    auto check = [&] {
        const int h = f.DatEdit->LineHeight();
        std::vector<int> want;
        // The first rule lies one line height down, not at 0, and the height itself is excluded: a
        // line height of 16 in an area 48 high gives 16 and 32.
        for (int y = h; y < f.DatEdit->TextArea()->height(); y += h)
            want.push_back(y);
        EXPECT_EQ(silverRows(), want);
    };
    check();
    f.DatEdit->SetCaretXY({1, 40}); // scrolls
    check();
    f.resize(250, 320);
    check();
    f.SetLineDrawing(false);
    EXPECT_TRUE(silverRows().empty());
}

} // namespace
} // namespace tarvo::test
