/*
 * Operates the job dialogs as a user would and checks their results, stored settings and beeps.
 * For a modal dialog the action is queued first with OnModal, then the blocking call is made, and
 * the action runs inside the dialog's own event loop. The fixture points the settings at a test
 * folder and counts beeps, both through global hooks that it resets afterwards. The find-next
 * dialog is not modal, so it is handled directly through the pointer returned.
 */
#include "foundation/DSysUtil_Files.h"
#include "foundation/tests/TestFolders.h"
#include "jobs/FindDialog.h"
#include "jobs/MRUCombo.h"
#include "jobs/NenalezlDialog.h"
#include "jobs/PrepsatU.h"
#include "jobs/ReplaceDialog.h"
#include "jobs/ReplacePromptDialog.h"
#include "platform/IniFile.h"
#include "platform/Sound.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tarvo::test {
namespace {

// Runs act on the modal dialog once it is shown.
template <class TDialog> void OnModal(std::function<void(TDialog&)> act) {
    // A zero timer fires when an event loop next runs, which is the one of the dialog opened
    // afterwards. Queued after the blocking call it would come too late. The act is copied into
    // the lambda because the caller's object may be gone by then.
    QTimer::singleShot(0, [act] {
        auto* d = dynamic_cast<TDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << "no modal dialog";
        act(*d);
    });
}

class JobsDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings file name is taken from this cached value, so the dialogs read and write in
        // the test folder. TearDown clears it, as it outlives the fixture.
        FilesCtx().CachedIniName = Dir.Path + "/tarvo.ini";
        platform::SetBeepHandler([this] { ++Beeps; });
    }
    void TearDown() override {
        // The handler captures this fixture, so it has to go before the fixture does.
        platform::SetBeepHandler(nullptr);
        FilesCtx().CachedIniName.clear();
    }

    TTestDir Dir;
    int Beeps = 0;
};

TEST_F(JobsDialogs, FileExistsPrompt) {
    // No action is queued here: a file that does not exist must give its answer without opening a
    // dialog.
    EXPECT_EQ(DotazPrepsat(Dir.Path + "/none.txt"), prNoFile);
    EXPECT_EQ(Beeps, 0); // nothing was shown

    const std::string file = Dir.Write("a.txt", "x");
    struct Case {
        std::function<void(TPrepsatF&)> act;
        int32_t result;
    };
    // Cancel and the close box give the same result as asking for a new name, so a caller cannot
    // tell them apart.
    const Case cases[] = {
        {[](TPrepsatF& d) { d.Button1->click(); }, prOverwrite},
        {[](TPrepsatF& d) { d.BtnAppend->click(); }, prAppend},
        {[](TPrepsatF& d) { d.BtnNewName->click(); }, prNewName},
        {[](TPrepsatF& d) { d.BitBtn1->click(); }, prNewName},
        {[](TPrepsatF& d) { d.close(); }, prNewName}, // the close box
    };
    for (const auto& c : cases) {
        OnModal<TPrepsatF>([&](TPrepsatF& d) {
            EXPECT_EQ(d.FileName->text().toStdString(), file);
            c.act(d);
        });
        EXPECT_EQ(DotazPrepsat(file), c.result);
    }
    EXPECT_EQ(Beeps, 5);
    EXPECT_EQ(TTestDir::Read(file), "x"); // the prompt never touches the file
}

TEST_F(JobsDialogs, FileExistsPromptOverwriteOnlyAndEnglish) {
    const std::string file = Dir.Write("a.txt", "x");
    OnModal<TPrepsatF>([](TPrepsatF& d) {
        EXPECT_TRUE(d.Button1->isVisible());
        EXPECT_FALSE(d.BtnAppend->isVisible());
        EXPECT_FALSE(d.BtnNewName->isVisible());
        EXPECT_EQ(d.Panel1->text().toStdString(), "File already exists !");
        EXPECT_EQ(d.Button1->text().toStdString(), "Overwrite");
        EXPECT_EQ(d.BitBtn1->text().toStdString(), "Cancel");
        EXPECT_EQ(d.Button1->toolTip().toStdString(), "Soubor bude přepsán");
        d.BitBtn1->click();
    });
    // With these arguments just overwriting and cancelling are offered, and the captions are
    // English while the tooltip stays Czech. Cancel still returns prNewName.
    EXPECT_EQ(DotazPrepsatEx(file, 1, true), prNewName);
}

TEST_F(JobsDialogs, RecentEntries) {
    const std::string ini = Dir.Path + "/tarvo.iniN";
    TMRUComboBox box;
    box.SetIniSection("ed_find_text");
    box.SetIniFile(ini);
    // The section name is turned to upper case, so both spellings used in this test reach the same
    // list.
    EXPECT_EQ(box.IniSection(), "ED_FIND_TEXT");
    auto confirm = [&](const char* text) {
        box.setEditText(text);
        // setEditText alone stores nothing; WriteList puts the text at the head of the list and
        // into the file.
        box.WriteList();
    };
    auto stored = [&] {
        // A new reader each time, so the comparison is with the file and not with the combo's
        // memory.
        platform::TMemIniFile f(ini);
        std::vector<std::string> v;
        for (const auto& key : f.ReadSection("ED_FIND_TEXT"))
            v.push_back(key + "=" + f.ReadString("ED_FIND_TEXT", key, ""));
        return v;
    };
    confirm("abc");
    confirm("abc");
    EXPECT_EQ(stored(), (std::vector<std::string>{"MRU_0=abc"}));
    confirm("x");
    confirm("ABC");
    // Entries are compared without regard to case: "ABC" takes the place of "abc", moves to the
    // front in its new spelling, and "x" drops to second.
    EXPECT_EQ(stored(), (std::vector<std::string>{"MRU_0=ABC", "MRU_1=x"}));

    for (int i = 0; i < 10; ++i)
        confirm(("e" + std::to_string(i)).c_str());
    const auto v = stored();
    // The list holds ten entries, so e0 to e9 fill it, newest first.
    ASSERT_EQ(v.size(), 10u);
    EXPECT_EQ(v.front(), "MRU_0=e9");
    EXPECT_EQ(v.back(), "MRU_9=e0"); // "ABC" and "x" fell off the end

    TMRUComboBox again;
    // The section is set before the file, and the entries are there as soon as the file is set.
    again.SetIniSection("ED_FIND_TEXT");
    again.SetIniFile(ini);
    EXPECT_EQ(again.count(), 10);
    EXPECT_EQ(again.itemText(0).toStdString(), "e9");
}

TEST_F(JobsDialogs, FindAndReplaceRequests) {
    OnModal<TdlgFind>([](TdlgFind& d) {
        EXPECT_EQ(d.cbFindText->currentText().toStdString(), "slovo");
        EXPECT_FALSE(d.cbRegularExpr->isVisible());
        d.cbMatchCase->setChecked(true);
        d.rbBackward->setChecked(true);
        d.rbEntireScope->setChecked(true);
        d.accept();
    });
    TEdSearchRequest r;
    r.FindText = "slovo";
    ASSERT_TRUE(RunFindDialog(r, true));
    EXPECT_EQ(r.FindText, "slovo");
    // Compared as a whole, so a switch that was not ticked must not appear among the options.
    EXPECT_EQ(r.Options, ssoMatchCase | ssoBackwards | ssoEntireScope);

    // The switches come back from the settings, the entry from the editor settings file.
    OnModal<TdlgFind>([](TdlgFind& d) {
        EXPECT_TRUE(d.cbMatchCase->isChecked());
        EXPECT_TRUE(d.rbBackward->isChecked());
        EXPECT_EQ(d.cbFindText->itemText(0).toStdString(), "slovo");
        d.reject();
    });
    EXPECT_FALSE(RunFindDialog(r, true));

    OnModal<TdlgReplace>([](TdlgReplace& d) {
        d.cbReplaceText->setEditText("za");
        d.cbPrompt->setChecked(true);
        d.btnReplaceAll->click();
    });
    // Cleared so that the options checked below come from the replace dialog, not from the earlier
    // find request.
    r = {};
    r.FindText = "co";
    // The button is told by the return value and also by ssoReplaceAll in the options.
    EXPECT_EQ(RunReplaceDialog(r, true), mrReplaceAll);
    EXPECT_EQ(r.ReplaceText, "za");
    EXPECT_TRUE(r.Options & ssoReplace);
    EXPECT_TRUE(r.Options & ssoReplaceAll);
    EXPECT_TRUE(r.Options & ssoPrompt);
}

TEST_F(JobsDialogs, FindNextStaysOpenAndKeepsSavedSwitches) {
    const std::string ini = FilesCtx().CachedIniName;
    {
        platform::TMemIniFile saved(ini);
        // Switches unlike the find-next defaults are saved first. If the dialog took them over,
        // SwitchOptions would not be 0 below; if it saved its own, the file would differ from the
        // copy taken in "before".
        saved.WriteBool("Ed_FindOptions", "cbMatchCase", true);
        saved.WriteBool("Ed_FindOptions", "rbBackward", true);
        saved.WriteBool("Ed_FindOptions", "rbForward", false);
        // The memory ini file keeps its changes to itself until this call writes them out.
        saved.UpdateFile();
    }
    const std::string before = Dir.Read(ini);

    QWidget owner;
    std::vector<std::string> found;
    // Returns at once with the dialog open, so no queued action is needed; each OK passes the text
    // to the receiver.
    TdlgFind* d = OpenFindNext(&owner, [&](const std::string& text) { found.push_back(text); });
    EXPECT_EQ(d->parent(), &owner);
    EXPECT_FALSE(d->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(d->isVisible());
    for (QGroupBox* hidden : {d->gbOptions, d->gbDirection, d->gbScope, d->gbPosition})
        EXPECT_FALSE(hidden->isVisible()) << hidden->title().toStdString();
    EXPECT_EQ(d->SwitchOptions(), 0); // downwards, whole text, from the cursor, any case

    QPushButton* ok = nullptr;
    QPushButton* storno = nullptr;
    // These buttons are found by caption, and the ampersand counts as part of it because Qt keeps
    // the mnemonic mark in text().
    for (QPushButton* b : d->findChildren<QPushButton*>()) {
        if (b->text() == "OK")
            ok = b;
        else if (b->text() == "&Storno")
            storno = b;
    }
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(storno, nullptr);
    d->cbFindText->setEditText("slovo");
    ok->click();
    ok->click();
    EXPECT_EQ(found, (std::vector<std::string>{"slovo", "slovo"}));
    EXPECT_TRUE(d->isVisible());

    storno->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(Dir.Read(ini), before); // the hidden switches are not saved

    // Asked again, the same dialog comes back with the new receiver.
    int again = 0;
    // The receiver is replaced, not added: the next OK raises "again" to 1 while "found" stays at
    // two entries.
    EXPECT_EQ(OpenFindNext(&owner, [&](const std::string&) { ++again; }), d);
    EXPECT_TRUE(d->isVisible());
    ok->click();
    EXPECT_EQ(again, 1);
    EXPECT_EQ(found.size(), 2u);
}

// A find text the settings' code page lacks ("ř" in the default Latin-1) is remembered as typed when the
// dialog closes, from the editors' dialog and from the find-next one alike.
TEST_F(JobsDialogs, FindTextsOutsideTheCodePageAreRemembered) {
    const struct {
        const char* Text;
        std::function<void(const char*)> FindAndClose;
    } cases[] = {
        {"řeka",
         [](const char* text) {
             OnModal<TdlgFind>([text](TdlgFind& d) {
                 d.cbFindText->setEditText(QString::fromUtf8(text));
                 // Rejecting is enough for the text to be remembered; it need not be confirmed.
                 d.reject();
             });
             TEdSearchRequest r;
             EXPECT_FALSE(RunFindDialog(r, true));
         }},
        {"Příliš žluťoučký kůň",
         [](const char* text) {
             QWidget owner;
             TdlgFind* d = OpenFindNext(&owner, [](const std::string&) {});
             d->cbFindText->setEditText(QString::fromUtf8(text));
             d->reject();
         }},
    };
    for (const auto& c : cases) {
        // Rewritten for each case, so two entries are expected both times: the new text and
        // "slovo" after it.
        Dir.Write("tarvo.iniN", "[ED_FIND_TEXT]\nMRU_0=slovo\n"); // 8-bit, as a new file starts
        c.FindAndClose(c.Text);
        TMRUComboBox again;
        again.SetIniSection("ED_FIND_TEXT");
        again.SetIniFile(IniFileNameN());
        ASSERT_EQ(again.count(), 2);
        EXPECT_EQ(again.itemText(0).toStdString(), c.Text);
        EXPECT_EQ(again.itemText(1).toStdString(), "slovo");
        // These three bytes are the UTF-8 byte order mark, so the file has changed from 8-bit to
        // UTF-8, and the older entry has come through.
        EXPECT_TRUE(Dir.Read(IniFileNameN()).starts_with("\xEF\xBB\xBF"));
    }
}

TEST_F(JobsDialogs, ReplaceQuestionAnswers) {
    struct Case {
        std::function<void(TdlgReplacePrompt&)> act;
        TReplaceAnswer answer;
    };
    // Closing the window counts as Cancel, which ends the replacing, and not as Skip, which goes
    // on to the next place.
    const Case cases[] = {
        {[](TdlgReplacePrompt& d) { d.btnOk->click(); }, TReplaceAnswer::Replace},
        {[](TdlgReplacePrompt& d) { d.btnSkip->click(); }, TReplaceAnswer::Skip},
        {[](TdlgReplacePrompt& d) { d.btnAll->click(); }, TReplaceAnswer::ReplaceAll},
        {[](TdlgReplacePrompt& d) { d.close(); }, TReplaceAnswer::Cancel},
    };
    for (const auto& c : cases) {
        TdlgReplacePrompt d;
        OnModal<TdlgReplacePrompt>([&](TdlgReplacePrompt& shown) {
            EXPECT_EQ(shown.StSearch->text().toStdString(), "a");
            c.act(shown);
        });
        EXPECT_EQ(d.Ask("a", "b"), c.answer);
    }
}

TEST_F(JobsDialogs, NotFoundWindowShowsTheTextOverItsNote) {
    const std::string text = "Příliš žluťoučký kůň";
    OnModal<TdlgNenalezen>([&](TdlgNenalezen& d) {
        EXPECT_EQ(d.windowTitle(), "Info");
        EXPECT_EQ(d.PanKec->text().toStdString(), text);
        // The panel is as wide as the text in its own font plus 4 pixels, so the expected value is
        // measured and does not depend on the fonts installed.
        EXPECT_EQ(d.PanKec->width(),
                  QFontMetrics(d.PanKec->font()).size(0, QString::fromStdString(text)).width() + 4);
        EXPECT_GE(d.width(), 80);
        const auto labels = d.findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                [](const QLabel* l) { return l->text() == "nenalezen !"; }));
        d.findChild<QPushButton*>()->click();
    });
    ZobrazNenalezeno(nullptr, text);
    EXPECT_EQ(Beeps, 1);
}

} // namespace
} // namespace tarvo::test
