// The windows of the standard texts headless: the paragraph window of a faulty decree file, and a catalogue
// text inserted at the caret's line of the plan's decree texts.
#include "geomplan/qt/GpTexty.h"

#include "foundation/SIGLIB_CodePage.h"
#include "foundation/qt/tests/ModalAnswer.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "geomplan/tests/GpFixture.h" // GpTest

#include <QApplication>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>

#include <gtest/gtest.h>

#include <fstream>

namespace tarvo::test {
namespace {

// The standard texts are one shared object loaded from files. Each test writes its own decree file
// with Vyhl, which also loads the texts, and TearDown drops them so that the next test loads
// afresh.
class GpTextyWindowTest : public GpTest {
protected:
    void TearDown() override {
        ZrusGpTexty();
        GpTest::TearDown();
    }
    void Vyhl(const std::string& utf8) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the texts are loaded. Binary mode keeps the line ends as the test gives them.
        std::ofstream(FilesCtx().DataDir + "GpVyhl.txt", std::ios::binary) << Utf8ToAnsi(utf8);
        VytvorGpTexty();
    }
};

// A line has the form paragraph, bar, text. Without the bar the content is refused, and Spust
// returns Rejected by itself, with nobody answering the window.
TEST_F(GpTextyWindowTest, AFaultyDecreeFileIsReportedAndThePickCloses) {
    Vyhl("no bar\r\n");
    TFGpParagraf p(nullptr);
    std::vector<std::string> shown;
    p.Message = [&](const std::string& t) { shown.push_back(t); };
    EXPECT_EQ(p.Spust(), QDialog::Rejected);
    EXPECT_EQ(shown, (std::vector<std::string>{"GpVyhl.txt soubor má chybný obsah!"}));
    EXPECT_FALSE(p.isVisible());
}

TEST_F(GpTextyWindowTest, PointingAtATextShowsItAsTheHintAndElsewhereClearsIt) {
    Vyhl("§ 1|první text\r\n§ 2|druhý text\r\n");
    TFGpParagraf p(nullptr);
    p.show();
    // Lets the table lay itself out first, as the pointing below relies on the position of its
    // cells.
    QApplication::processEvents();
    const auto hintAt = [&p](int row, int col) {
        // The hint event is sent straight to the viewport at the cell's centre, so no real mouse
        // is needed.
        const QPoint at = p.LstH->visualItemRect(p.LstH->item(row, col)).center();
        QHelpEvent e(QEvent::ToolTip, at, p.LstH->viewport()->mapToGlobal(at));
        QApplication::sendEvent(p.LstH->viewport(), &e);
        QTest::qWait(400); // a hint goes after its short delay
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    };
    // The order matters: a cell with a hint comes before each one without, so an empty answer
    // shows that the earlier hint was cleared.
    EXPECT_EQ(hintAt(1, 2), "druhý text");
    EXPECT_EQ(hintAt(1, 0), "") << "the row's number";
    EXPECT_EQ(hintAt(0, 2), "první text");
    EXPECT_EQ(hintAt(0, 1), "") << "the paragraph";
}

TEST_F(GpTextyWindowTest, APickedTextBecomesTheCaretsLineOfTheList) {
    Vyhl("§ 1|první text\r\n§ 2|druhý text\r\n");
    std::vector<std::string> texty = {Utf8ToAnsi("a"), "b", "c", "d", "e"};
    bool answered = false;
    // Each answer is prepared before the call that opens its window, because that call returns
    // only once the window is closed. The paragraph window is opened from inside the first answer,
    // so its own answer is nested there.
    TModalAnswer<TFGpTxtVyhl> edit([&](TFGpTxtVyhl& w) {
        // Blocks count from 0, so the caret stands at the end of line "c". The picked text still
        // becomes a whole line before it, giving a, b, druhý text, c, d, e.
        QTextCursor c(w.Memo1->document()->findBlockByNumber(2));
        c.movePosition(QTextCursor::EndOfBlock);
        w.Memo1->setTextCursor(c);
        EXPECT_EQ(w.windowTitle().toStdString(), "Texty z § vyhlášky");
        EXPECT_EQ(w.BtnVzory->text().toStdString(), "Vzory textů");
        TModalAnswer<TFGpParagraf> pick([&](TFGpParagraf& p) {
            EXPECT_EQ(p.windowTitle().toStdString(), "GP -paragrafy");
            for (const auto& [c, caption] : {std::pair{0, "N"}, {1, "   $"}, {2, "Text"}})
                EXPECT_EQ(p.LstH->horizontalHeaderItem(c)->text().toStdString(), caption);
            EXPECT_EQ(p.LstH->rowCount(), 2);
            EXPECT_EQ(p.LstH->item(1, 0)->text().toStdString(), "2");
            EXPECT_EQ(p.LstH->item(1, 2)->toolTip().toStdString(), "druhý text");
            p.LstH->setCurrentCell(1, 2);
            answered = true;
            p.accept();
        });
        w.BtnVzory->click();
        w.accept();
    });
    ASSERT_TRUE(UpravTextyVyhlasky(texty, nullptr));
    // Without this flag the checks inside the nested answer could be skipped unnoticed.
    EXPECT_TRUE(answered);
    std::vector<std::string> u8;
    // The list holds the legacy code page, so it is converted before the comparison.
    for (const std::string& t : texty)
        u8.push_back(AnsiToUtf8(t));
    EXPECT_EQ(u8, (std::vector<std::string>{"a", "b", "druhý text", "c", "d", "e"}));

    // Had the rejected edit been taken over, the six lines would have become the single line
    // "changed".
    TModalAnswer<TFGpTxtVyhl> cancel([](TFGpTxtVyhl& w) {
        w.Memo1->setPlainText("changed");
        w.reject();
    });
    EXPECT_FALSE(UpravTextyVyhlasky(texty, nullptr));
    EXPECT_EQ(texty.size(), 6u) << "kept";
}

} // namespace
} // namespace tarvo::test
