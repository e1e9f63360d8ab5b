/*
 * Drives the record window, the modal text field editor and the RTF conversion behind it. Window
 * tests open a link on entity 1 of the fixture's dBASE folder, press the window's own buttons and
 * compare the grid with the table, the file on disk or the messages sent. The bus handler set up
 * by the fixture collects the map messages in Shown. Editor tests run their checks from inside the
 * modal loop, and the last two tests need no folder at all.
 */
#include "dgn/dblink/qt/DbDgnF0.h"

#include "dgn/dblink/DmDbDat1.h"
#include "dgn/dblink/qt/EdTxBlob.h"
#include "dgn/dblink/tests/DbLinkFixture.h"
#include "display/DgData.h"
#include "display/DisplayMsg.h"
#include "foundation/qt/RtfText.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "shell/tests/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <map>

namespace tarvo {
namespace {

// A drawing whose elements carry the given link values of entity 1, each at its point.
class TLinkedDrawing : public TGDSource {
public:
    TLinkedDrawing() : TGDSource("Dgn") {}
    // The selection is emptied before the lookup, so a refused call leaves no record of an earlier
    // one behind.
    bool GetMsLink(const TDbLinkRec& ID, int32_t, int32_t, TDbSelRec1A& sel, int32_t) override {
        sel.clear();
        const int64_t key = ID.DbLink4;
        const auto it = Elements.find(key);
        if (ID.Entity != 1 || it == Elements.end())
            return false;
        TDbSelRec1 r;
        r.Centr = it->second;
        // The window shrinks to the point itself, with no width or height.
        r.Okno = {it->second.X, it->second.Y, it->second.X, it->second.Y};
        sel.push_back(r);
        return true;
    }
    std::map<int64_t, TDPoint> Elements;
};

class DbDgnF0Test : public test::DbLinkTest {
protected:
    // The base goes first: it writes the folder and resets the bus, so a receiver registered
    // before it would not last.
    void SetUp() override {
        test::DbLinkTest::SetUp();
        BindDgnDbLinkWindows();
        platform::MessageBus().SetMainWindow(platform::MessageBus().Register([this](platform::TMessage& m) {
            // An entry is pushed even when LParam holds no TObjSelect; the pointer form of
            // any_cast then gives null and the entry is nullopt. So the size of Shown tells that a
            // message came, and the entry whether it carried a place.
            if (m.Msg == GDM_POINTAT)
                Shown.push_back(std::any_cast<TObjSelect>(&m.LParam)
                                    ? std::optional(std::any_cast<TObjSelect>(m.LParam))
                                    : std::nullopt);
        }));
    }
    void TearDown() override {
        // The window bindings are global, so they are emptied here and do not reach the next test.
        DgnDbLinkWindows() = {};
        test::DbLinkTest::TearDown();
    }
    // The type and the path must be set before the entity, because choosing entity 1 looks up its
    // table, "parcely", through the catalogue in Dir. The link starts on the first record, 101.
    std::unique_ptr<TDgnDbLink> Open(TGDSource* gds) {
        auto link = std::make_unique<TDgnDbLink>(gds, 0, 0);
        link->DM1->SetSubTyp(1);
        link->SetDbPath(Dir);
        link->SetEntNum(1);
        return link;
    }
    // The cast relies on the window bindings made in SetUp.
    static TFDbDgn0& Window(TDgnDbLink& link) { return *dynamic_cast<TFDbDgn0*>(link.RecordWindow()); }
    // The grid row of a column.
    static int Row(TFDbDgn0& w, const char* name) {
        // Row 0 is the header, so the search starts at 1. An unknown name gives -1, for which
        // QTableWidget::item returns null; callers therefore pass only columns that the table has.
        for (int r = 1; r < w.LstB->rowCount(); ++r)
            if (w.LstB->item(r, 0)->text() == name)
                return r;
        return -1;
    }
    static bool Editable(TFDbDgn0& w, int row) { return w.LstB->item(row, 1)->flags() & Qt::ItemIsEditable; }
    std::vector<std::optional<TObjSelect>> Shown;
};

TEST_F(DbDgnF0Test, AReadOnlyWindowHasNoEditorAndNoEditButtons) {
    auto link = Open(nullptr);
    TFDbDgn0& w = Window(*link);
    w.show();
    EXPECT_EQ(w.windowTitle(), "parcely");
    // One header row and the six columns of "parcely".
    ASSERT_EQ(w.LstB->rowCount(), 7);
    EXPECT_EQ(w.LstB->item(0, 0)->text(), "Položka");
    EXPECT_EQ(w.LstB->item(0, 1)->text(), "Hodnota");
    EXPECT_FALSE(w.LstB->item(0, 1)->flags() & Qt::ItemIsSelectable) << "the header is no data";
    EXPECT_EQ(w.LstB->item(Row(w, "TEXT"), 1)->text(), "první");
    EXPECT_EQ(w.LstB->item(Row(w, "POPIS"), 1)->text(), "[MEMO]");
    EXPECT_FALSE(w.DBNav1->isVisible());
    // On a read-only link the edit button must leave the state as it was; the loop below looks at
    // each row, the header included.
    w.NavEdit->click();
    for (int r = 0; r < w.LstB->rowCount(); ++r)
        EXPECT_FALSE(Editable(w, r)) << r;
    // The next record is 102, the one written with an empty memo. The case of the mark tells the
    // two apart: "[MEMO]" has text, "[memo]" has none.
    w.NavNext->click();
    EXPECT_EQ(w.LstB->item(Row(w, "POPIS"), 1)->text(), "[memo]") << "an empty memo";
}

TEST_F(DbDgnF0Test, AWritableWindowEditsTextButNeverTheLinkOrAnIndexedField) {
    // An index file with the table's base name, filled with zeros, so no tag can be read from it.
    std::ofstream(Dir + "/parcely.mdx", std::ios::binary) << std::string(2048, '\0');
    const std::string file = Dir + "/parcely.dbf";
    // Taken before the link opens the table, for the byte comparison at the end.
    const std::string before = test::ReadTestFile(file);
    auto link = Open(nullptr);
    TFDbDgn0& w = Window(*link);
    link->SetRead_Only(false);
    w.show();
    EXPECT_TRUE(w.DBNav1->isVisible());
    EXPECT_FALSE(Editable(w, Row(w, "TEXT"))) << "browsing";
    w.NavEdit->click();
    EXPECT_FALSE(Editable(w, Row(w, "TEXT"))) << "an index file whose tags cannot be read covers every field";
    w.NavCancel->click();
    link->DM1->TableA.Close();
    std::filesystem::remove(Dir + "/parcely.mdx");

    // Choosing the current entity again does nothing, so the entity is left for 0 first; only then
    // is the table opened anew, now without its index file.
    link->SetEntNum(0);
    link->SetEntNum(1);
    // The middle record is edited, so that there are bytes on both sides that must stay the same.
    ASSERT_TRUE(link->GotoMslink(102));
    w.NavEdit->click();
    EXPECT_FALSE(Editable(w, Row(w, "MSLINK")));
    EXPECT_FALSE(Editable(w, Row(w, "MAPID")));
    EXPECT_FALSE(Editable(w, Row(w, "POPIS"))) << "memos go to the text editor";
    ASSERT_TRUE(Editable(w, Row(w, "TEXT")));
    w.LstB->item(Row(w, "TEXT"), 1)->setText("opraveno");
    w.NavPost->click();
    EXPECT_EQ(link->DM1->TableA.State(), TDgnTable::TState::Browse);
    const platform::TDbfTable t(file);
    // Record and field count from 0 here: record 1 is 102 and field 4 is TEXT, after MSLINK,
    // MAPID, ID and POZN.
    EXPECT_EQ(t.AsString(1, 4), "opraveno");
    const std::string after = test::ReadTestFile(file);
    // rec is the offset of the second record, past the header and one record. A record takes 1 +
    // 10 + 5 + 5 + 20 + 30 + 10 = 81 bytes, the first being the deletion mark. The two comparisons
    // leave just those 81 bytes free to change, so the header must stay the same too.
    const size_t rec = t.Header().HeaderLen + t.Header().RecordLen, len = t.Header().RecordLen;
    EXPECT_EQ(after.substr(0, rec), before.substr(0, rec));
    EXPECT_EQ(after.substr(rec + len), before.substr(rec + len));
    EXPECT_EQ(w.LstB->item(Row(w, "TEXT"), 1)->text(), "opraveno");
}

TEST_F(DbDgnF0Test, ShowInMapSendsTheElementsPointOrNothing) {
    TLinkedDrawing drawing;
    drawing.Elements[102] = {-1000.5, -700.25};
    auto link = Open(&drawing);
    TFDbDgn0& w = Window(*link);
    ASSERT_TRUE(link->GotoMslink(102));
    w.BtnZobraz->click();
    ASSERT_EQ(Shown.size(), 1u);
    ASSERT_TRUE(Shown[0]);
    const TObjSelect o = *Shown[0];
    const TDPoint p = o.Data.P[0];
    const int64_t id = o.Data.IDO4;
    const int kind = o.Data.KK.K_O;
    const uint32_t source = o.Source;
    EXPECT_EQ(p.X, -1000.5);
    EXPECT_EQ(p.Y, -700.25);
    EXPECT_EQ(id, 102);
    EXPECT_EQ(kind, 8);
    EXPECT_EQ(source, drawing.GdsHandle());
    // Record 103 is in the table but has no element in the drawing. The message is still sent,
    // only without a place.
    ASSERT_TRUE(link->GotoMslink(103));
    w.BtnZobraz->click();
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_FALSE(Shown[1]) << "no element: the mark goes";
}

TEST_F(DbDgnF0Test, ServiceColumnsAreToggledFromThePopup) {
    auto link = Open(nullptr);
    TFDbDgn0& w = Window(*link);
    // Called directly, as the menu would on opening; it brings the item's text and state up to
    // date, so it comes before each check of them.
    w.PopupMenu1Popup();
    EXPECT_EQ(w.pmSkryte->text(), "Nejsou služební položky");
    EXPECT_FALSE(w.pmSkryte->isEnabled());
    // The names are separated by semicolons. The entity is left and chosen again for the list to
    // take effect: 7 rows less ID and POZN make 5.
    link->SetHidPol("ID;POZN");
    link->SetEntNum(0);
    link->SetEntNum(1);
    EXPECT_EQ(w.LstB->rowCount(), 5);
    w.PopupMenu1Popup();
    EXPECT_EQ(w.pmSkryte->text(), "Zobraz služební položky");
    w.pmSkryteClick();
    EXPECT_EQ(w.LstB->rowCount(), 7);
    w.PopupMenu1Popup();
    EXPECT_EQ(w.pmSkryte->text(), "Skryj služební položky");
}

// The text field editor, driven while it runs modally.
bool RunEditor(TDgnTable& t, const char* field, const std::function<void(TFStrEditDlg&)>& act) {
    // EditTextField returns only when the dialog closes, so the timer is queued first and fires
    // inside the dialog's own event loop. The action must close the dialog, or the call would not
    // come back.
    QTimer::singleShot(0, [act] {
        if (auto* d = dynamic_cast<TFStrEditDlg*>(QApplication::activeModalWidget()))
            act(*d);
    });
    return EditTextField(t, field);
}

TEST_F(DbDgnF0Test, TheTextEditorOpensRtfAsRichTextAndCancelChangesNothing) {
    auto link = Open(nullptr);
    TDgnTable& t = link->DM1->TableA;
    // The starting values are the opposite of what is expected, so an action that never ran fails
    // the test. The first run leaves them opposite to the second run's expectations as well.
    bool rich = false, loadShown = true;
    std::string status, caption;
    EXPECT_FALSE(RunEditor(t, "POPIS", [&](TFStrEditDlg& d) {
        rich = !d.PlainTextCheck->isChecked();
        loadShown = d.LoadBtn->isVisibleTo(&d);
        caption = d.windowTitle().toStdString();
        QTest::keyClick(d.Memo, Qt::Key_Escape);
    }));
    EXPECT_TRUE(rich) << "\"{\\rtf\" in any case";
    EXPECT_FALSE(loadShown) << "a read-only data set";
    EXPECT_EQ(caption, "Sloupec: POPIS");
    EXPECT_EQ(t.Text(5), "{\\rtf1 dlouhý}");

    // Records count from 1 here, so this is 102 with its empty memo.
    t.GotoRecNo(2);
    link->SetRead_Only(false);
    EXPECT_TRUE(RunEditor(t, "POPIS", [&](TFStrEditDlg& d) {
        rich = !d.PlainTextCheck->isChecked();
        loadShown = d.LoadBtn->isVisibleTo(&d);
        status = d.LineCount->text().toStdString();
        d.Memo->setPlainText("a\nb\nc");
        d.OkBtn->click();
    }));
    EXPECT_FALSE(rich) << "an empty column";
    EXPECT_TRUE(loadShown);
    EXPECT_EQ(status, "0 řádků");
    EXPECT_EQ(t.State(), TDgnTable::TState::Edit) << "posting is the caller's";
    EXPECT_EQ(t.Text(5), "a\nb\nc");
    // Czech has three forms: 1 takes "řádek", 2 to 4 take "řádky", 0 and 5 upwards take "řádků".
    EXPECT_EQ(LineCountText(3), "3 řádky");
    EXPECT_EQ(LineCountText(1), "1 řádek");
    EXPECT_EQ(LineCountText(5), "5 řádků");
}

// A rich text the reader refuses is shown as its codes with the reader's error; the memo loses nothing.
TEST(TFStrEditDlg, RefusedRichTextShowsItsCodes) {
    test::TScriptedDialogs dialogs;
    SetShellDialogs(&dialogs);
    TFStrEditDlg d;
    d.PlainTextCheck->setChecked(false);
    // 301 braces open, the outer one and 300 inside it, and 301 close. The text is balanced, so
    // the depth alone is the reason for refusing it.
    const std::string deep = "{\\rtf1 " + std::string(300, '{') + "x" + std::string(301, '}');
    d.SetText(deep);
    EXPECT_TRUE(d.PlainTextCheck->isChecked());
    EXPECT_EQ(d.Memo->toPlainText().toStdString(), deep);
    d.PlainTextCheck->setChecked(false);
    // setChecked emits no clicked signal, so the handler is called by hand. It meets the same
    // refusal and must tick the box again.
    d.PlainTextCheckClick();
    EXPECT_TRUE(d.PlainTextCheck->isChecked());
    EXPECT_EQ(d.Memo->toPlainText().toStdString(), deep);
    // One message from SetText and one from the click.
    EXPECT_EQ(dialogs.Shown, std::vector<std::string>(2, "RTF je příliš hluboce vnořené"));
    // The shell keeps a pointer to a local object, so it is taken back before that object goes.
    SetShellDialogs(nullptr);
}

TEST(RtfText, BoldAndCzechLettersRoundTrip) {
    QTextDocument doc;
    RtfToDocument("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 P\\'f8\\'edli\\'9a "
                  "{\\b tu\\'9e}\\par \\i kon\\u283?c}",
                  doc);
    ASSERT_EQ(doc.blockCount(), 2);
    EXPECT_EQ(doc.begin().text(), QString::fromUtf8("Příliš tuž"));
    // 283 is 0x011B, which takes the place of the "e" at index 3.
    EXPECT_EQ(doc.begin().next().text(), QString::fromUtf8("konec").replace(3, 1, QChar(0x011B)));
    const auto boldAt = [](const QTextDocument& d, int pos) {
        QTextCursor c(const_cast<QTextDocument*>(&d));
        // A cursor reports the format of the character before it, hence pos + 1. "Příliš " fills
        // positions 0 to 6, so the bold word starts at 7 and position 8 lies inside it.
        c.setPosition(pos + 1);
        return c.charFormat().fontWeight() >= QFont::Bold;
    };
    EXPECT_FALSE(boldAt(doc, 0));
    EXPECT_TRUE(boldAt(doc, 8));

    const std::string rtf = DocumentToRtf(doc);
    EXPECT_TRUE(IsRtfText(rtf));
    EXPECT_NE(rtf.find("\\'f8"), std::string::npos) << rtf;
    QTextDocument back;
    RtfToDocument(rtf, back);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    EXPECT_TRUE(boldAt(back, 8));
    EXPECT_FALSE(boldAt(back, 2));
    QTextCursor c(&back);
    c.setPosition(2);
    // \fs20 is 10 points, and the size has survived the writing and the second reading.
    EXPECT_EQ(c.charFormat().fontPointSize(), 10);
    EXPECT_FALSE(IsRtfText("{\\rt"));
    EXPECT_TRUE(IsRtfText("{\\RtF1}"));
}

} // namespace
} // namespace tarvo
