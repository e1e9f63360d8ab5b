#include "printing/qt/FrRichEd.h"

#include "platform/testsupport/TestFiles.h" // ReadTestFile
#include "printing/tests/WidgetTestApp.h"
#include "shell/DMainPom.h" // AppTitle
#include "shell/tests/ScriptedDialogs.h"

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <fstream>

namespace tarvo {
namespace {

using namespace tarvo::test;

class FrRichEdFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetShellDialogs(&Dialogs);
        Frame.FrameInit(100);
        Frame.Editor->setPlainText("alfa beta");
        Frame.Editor->document()->setModified(false);
    }
    void TearDown() override { SetShellDialogs(nullptr); }
    std::string Path(const char* name) const { return Dir.filePath(name).toStdString(); }
    std::string Write(const char* name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    TWidgetTestApp App;
    TScriptedDialogs Dialogs;
    QTemporaryDir Dir;
    TFrRichEdit Frame;
};

TEST_F(FrRichEdFilesTest, SaveAsTakesTheExtensionFromTheFilterOnlyWhenNoneIsTyped) {
    struct Case {
        const char* typed;
        int filter;
        const char* written;
        bool rtf;
    };
    const Case cases[] = {{"a", 1, "a.txt", false},
                          {"b", 0, "b.rtf", true},
                          {"c.txt", 0, "c.txt", true},
                          {"d.txt", 1, "d.txt", true}};
    for (const Case& c : cases) {
        Dialogs.SaveChoices.push_back(TSaveChoice{Path(c.typed), c.filter});
        Frame.Action("FileSaveAs1")->trigger();
        const std::string bytes = ReadTestFile(Path(c.written));
        EXPECT_EQ(IsRtfText(bytes), c.rtf) << c.typed;
        EXPECT_NE(bytes.find("beta"), std::string::npos) << c.typed;
        EXPECT_EQ(Frame.FFileName, Path(c.written));
        EXPECT_EQ(Frame.windowTitle().toStdString(), std::string(c.written) + " - " + AppTitle());
    }
    EXPECT_EQ(Dialogs.SaveSpecs.front().Filter, "Rich Text soubory (*.RTF);;textové soubory (*.TXT)");
    EXPECT_FALSE(Frame.Editor->document()->isModified());
}

TEST_F(FrRichEdFilesTest, AnOpenedFileKeepsTheNameSoSavingAsksForOne) {
    const std::string rtf = Write("x.rtf", "{\\rtf1\\ansi\\ansicpg1250 {\\b tu\\'9e}\\par}");
    Frame.Editor->document()->setModified(true);
    Dialogs.Answers = {mrNo};
    Dialogs.OpenChoices.push_back(TOpenChoice{{rtf}, false, ""});
    Frame.Action("FileOpen1")->trigger();
    EXPECT_EQ(Dialogs.Shown.front(), "Uložit změny do Bezejména?");
    EXPECT_EQ(Frame.Editor->toPlainText(), QString("tuž"));
    EXPECT_EQ(Dialogs.OpenSpecs.front().Filter, "Textové soubory (*.TXT);;Rich Text soubory (*.RTF)");
    EXPECT_EQ(Frame.FFileName, "Bezejména");
    EXPECT_TRUE(Frame.Editor->document()->isModified());
    Dialogs.SaveChoices.push_back(std::nullopt);
    Frame.Action("FileSave1")->trigger();
    EXPECT_EQ(Dialogs.SaveSpecs.size(), 1u) << "saving asks for a name";

    // A plain file in the 8-bit code page, and a refused rich text that leaves the text.
    Frame.Editor->document()->setModified(false);
    Dialogs.OpenChoices.push_back(TOpenChoice{{Write("y.txt", "\x9e\xe1k")}, true, ""});
    Frame.Action("FileOpen1")->trigger();
    EXPECT_EQ(Frame.Editor->toPlainText(), QString("žák"));
    EXPECT_TRUE(Frame.Editor->isReadOnly());
    Frame.Editor->document()->setModified(false);
    const std::string deep = "{\\rtf1 " + std::string(300, '{') + "x" + std::string(301, '}');
    Dialogs.OpenChoices.push_back(TOpenChoice{{Write("z.rtf", deep)}, false, ""});
    Frame.Action("FileOpen1")->trigger();
    EXPECT_EQ(Dialogs.Shown.back(), "RTF je příliš hluboce vnořené");
    EXPECT_EQ(Frame.Editor->toPlainText(), QString("žák"));
    EXPECT_FALSE(Frame.FProtectChanging) << "put back also when loading fails";
}

TEST_F(FrRichEdFilesTest, TheSaveQuestionCanCancelANewDocument) {
    Frame.Editor->document()->setModified(true);
    Dialogs.Answers = {mrCancel};
    Frame.Action("FileNew1")->trigger();
    EXPECT_EQ(Frame.Editor->toPlainText(), "alfa beta") << "cancelled silently";
    Dialogs.Answers = {mrYes};
    Dialogs.SaveChoices.push_back(TSaveChoice{Path("n"), 0});
    Frame.Action("FileNew1")->trigger();
    EXPECT_TRUE(IsRtfText(ReadTestFile(Path("n.rtf")))) << "yes saves first";
    EXPECT_EQ(Frame.Editor->toPlainText(), "");
    EXPECT_EQ(Frame.FFileName, "Bezejména");
    EXPECT_FALSE(Frame.Editor->document()->isModified());
    EXPECT_EQ(Frame.StatusPanels[1]->text(), "");
}

TEST_F(FrRichEdFilesTest, OnlyTheSelectionIsSaved) {
    QTextCursor c = Frame.Editor->textCursor();
    c.setPosition(5);
    c.setPosition(9, QTextCursor::KeepAnchor);
    Frame.Editor->setTextCursor(c);
    Dialogs.SaveChoices.push_back(TSaveChoice{Path("s"), 0});
    Frame.Action("FileSaveSelected1")->trigger();
    const std::string bytes = ReadTestFile(Path("s.rtf"));
    EXPECT_NE(bytes.find("beta"), std::string::npos);
    EXPECT_EQ(bytes.find("alfa"), std::string::npos);
}

TEST_F(FrRichEdFilesTest, ProtectedTextRefusesEditing) {
    Frame.LoadDocumentFile(
        Write("p.rtf", "{\\rtf1\\ansi\\ansicpg1250 volno {\\protect chr\\'e1n\\'ecno} volno\\par}"));
    Frame.show();
    QTextCursor c = Frame.Editor->textCursor();
    for (int pos : {9, 7, 14}) { // inside, after its first letter, just after it (Backspace reaches it)
        c.setPosition(pos);
        Frame.Editor->setTextCursor(c);
        QTest::keyClicks(Frame.Editor, "x");
        QTest::keyClick(Frame.Editor, Qt::Key_Backspace);
    }
    c.setPosition(8);
    c.setPosition(10, QTextCursor::KeepAnchor);
    Frame.Editor->setTextCursor(c);
    QTest::keyClick(Frame.Editor, Qt::Key_Delete);
    Frame.Action("EditCut1")->trigger();
    EXPECT_EQ(Frame.Editor->toPlainText(), QString("volno chráněno volno"));
    c.setPosition(2);
    Frame.Editor->setTextCursor(c);
    QTest::keyClicks(Frame.Editor, "y");
    EXPECT_EQ(Frame.Editor->toPlainText(), QString("voylno chráněno volno")) << "unprotected text edits";
}

} // namespace
} // namespace tarvo
