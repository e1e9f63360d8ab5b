/*
 * Checks the window that describes the objects found near a point. The tests put candidates into
 * the broker's shared list, PisBlizke asks each candidate's source for its lines, and the window's
 * text is compared with what the fake sources supply. The window is also entered in the shared
 * display context, so a test that does this takes it out again before its local window is
 * destroyed.
 */
#include "jobs/InfoObj.h"

#include "display/DGBroker_Blizke.h"
#include "display/DgContext.h"
#include "display/DgData.h"
#include "display/tests/DisplayFakes.h"
#include "platform/Exception.h"
#include "platform/Messages.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace tarvo::test {
namespace {

class TDescribedSource : public TFakeSource {
public:
    void SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) override {
        // Throws before a line is added, so a failing source contributes nothing. Otherwise the id
        // is written back into the text, which ties each block to its candidate.
        if (Fails)
            throw platform::Exception("Chyba čtení");
        ss.push_back("objekt " + std::to_string(oi.Data.IDO4));
        ss.push_back("vrstva 3");
    }
    bool Fails = false;
};

class InfoObjTest : public ::testing::Test {
protected:
    void SetUp() override { StartBroker(); }
    void AddCandidate(const TGDSource& s, int64_t id, float d) {
        TBlizObj b;
        b.o.Source = s.GdsHandle();
        b.o.Data.IDO4 = id;
        // Both candidates get the same point, so the distance passed in is what sets them apart,
        // besides source and id.
        b.o.Data.P[0] = {10, 20};
        b.o.Data.P[1] = UndefDPoint;
        b.d_o = d;
        THledRec h;
        Disp().BlizkeGlob->AddBlizObj(b, h);
    }
    TDescribedSource A, B;
};

TEST_F(InfoObjTest, OneBlockPerObjectAtTheNearestPlace) {
    TFInfObj w;
    Disp().InfObjWindow = &w;
    A.SetSourceName("/data/a.qyd");
    B.SetSourceName("/data/b.dgn");
    AddCandidate(A, 1, 0.0f);
    AddCandidate(B, 2, 0.001f);
    w.show();
    w.PisBlizke();
    // Numbered in the finder's order, each source's lines under its heading.
    auto block = [](int n, int32_t i) {
        // Read from the finder's list by position, so the expected text follows the finder's order
        // and not the order of adding. A block looks like "1 - /data/a.qyd", "objekt 1", "vrstva
        // 3" on three lines.
        const TBlizObj& b = Disp().BlizkeGlob->BlizkeObj[static_cast<size_t>(i)];
        const std::string name = b.o.Source == 0 ? "" : GdsFromHandle(b.o.Source)->SourceName();
        return std::to_string(n) + " - " + name + "\nobjekt " + std::to_string(b.o.Data.IDO4) + "\nvrstva 3";
    };
    EXPECT_EQ(w.LBox2()->toPlainText().toStdString(), block(1, 0) + "\n" + block(2, 1));
    EXPECT_NE(w.LBox2()->toPlainText().indexOf("/data/a.qyd"), -1);
    EXPECT_NE(w.LBox2()->toPlainText().indexOf("/data/b.dgn"), -1);
    EXPECT_EQ(w.LBox2()->textCursor().position(), 0);
    EXPECT_TRUE(w.LBox2()->isReadOnly());
    EXPECT_TRUE(w.LBox2()->font().bold());
    EXPECT_EQ(w.windowTitle().toStdString(), "Informace o objektu");

    w.Clear();
    EXPECT_TRUE(w.LBox2()->toPlainText().isEmpty());
    Disp().InfObjWindow = nullptr;
}

TEST_F(InfoObjTest, AFailingSourceLeavesAnEmptyTextWithTheCaretAtTheStart) {
    TFInfObj w;
    Disp().InfObjWindow = &w;
    B.Fails = true;
    AddCandidate(B, 2, 0.0f);
    w.show();
    // Old text with the caret at its end, so that both checks after the exception can fail if the
    // window is left untouched.
    w.LBox2()->setPlainText("old\ntext");
    w.LBox2()->moveCursor(QTextCursor::End);
    EXPECT_THROW(w.PisBlizke(), platform::Exception);
    EXPECT_TRUE(w.LBox2()->toPlainText().isEmpty());
    EXPECT_EQ(w.LBox2()->textCursor().position(), 0);
    Disp().InfObjWindow = nullptr;
}

TEST_F(InfoObjTest, CopyNeedsASelection) {
    TFInfObj w;
    w.LBox2()->setPlainText("abc");
    w.PopupMenu1Popup();
    EXPECT_FALSE(w.Koprovat1()->isEnabled());
    w.LBox2()->selectAll();
    w.PopupMenu1Popup();
    EXPECT_TRUE(w.Koprovat1()->isEnabled());
    EXPECT_EQ(w.Koprovat1()->shortcut(), QKeySequence(QKeySequence::Copy));
}

TEST_F(InfoObjTest, HidingTellsTheMainWindow) {
    const QWidget* hidden = nullptr;
    const platform::TReceiverId main = platform::MessageBus().Register([&](platform::TMessage& m) {
        // any_cast to a pointer type needs an exact match: the message must carry a QWidget*, and
        // a TFInfObj* would throw.
        if (m.Msg == GDM_FORMHIDDEN)
            hidden = std::any_cast<QWidget*>(m.LParam);
    });
    platform::MessageBus().SetMainWindow(main);
    TFInfObj w;
    w.show();
    w.hide();
    // The message is queued by hiding, so it has to be delivered here before the result is read.
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(hidden, &w);
    // Drops the receiver, whose lambda refers to a local variable of this test.
    platform::MessageBus().Reset();
}

} // namespace
} // namespace tarvo::test
