/*
 * Drives the rich text editor window with key strokes and triggered actions and compares the
 * outcome with the text, the stream and the menus. The fixture installs scripted dialogs, points
 * the data folder at a temporary one and fills a memory stream with a short RTF text. Tests that
 * need template files write them before they construct the editor. Text moves from the stream into
 * the editor by SetData() and back by the save command or the question on closing, and
 * StreamText() reads the result.
 */
#include "printing/qt/RichEd.h"

#include "foundation/DStream.h"
#include "foundation/DSysUtil_Files.h" // FilesCtx
#include "foundation/JxDevInf.h"
#include "foundation/qt/RtfText.h"
#include "printing/qt/ParaAttributes.h"
#include "printing/tests/WidgetTestApp.h"
#include "shell/tests/ScriptedDialogs.h"

#include <QSpinBox>
#include <QToolBar>
#include <QTextBlock>
#include <QFontMetrics>
#include <QApplication>
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <fstream>

namespace tarvo {
namespace {

using namespace tarvo::test;

// Its plain text is "puvodni zahlavi": the closing \par adds no empty line to what StreamText()
// returns.
constexpr const char* OldText = "{\\rtf1\\ansi puvodni zahlavi\\par}";

// App comes first among the members, so the QApplication exists before any widget and is destroyed
// last. The editors are locals of the test bodies and are gone before TearDown() runs.
class RichEdTest : public ::testing::Test {
protected:
    // The data folder ends in a slash because names are appended to it as they are. The stream
    // gets strlen() bytes, so the terminating zero is not part of the RTF.
    void SetUp() override {
        SetShellDialogs(&Dialogs);
        FilesCtx().DataDir = Dir.path().toStdString() + "/";
        Stream.WriteBuffer(OldText, static_cast<int32_t>(std::strlen(OldText)));
    }
    // Both settings are global and outlive the fixture. The dialogs pointer has to be dropped
    // here, as Dialogs is destroyed with the fixture.
    void TearDown() override {
        SetShellDialogs(nullptr);
        FilesCtx().DataDir.clear();
    }
    // The closing slash matters twice: file names are appended directly, and RtfDir is compared
    // with this string exactly.
    std::string Templates() const { return Dir.path().toStdString() + "/RtfTisk/"; }
    // Creates the folder on first use, so a test that never calls this has no templates folder at
    // all. The stream is a temporary that closes at the end of its statement, which puts the whole
    // file on disk before an editor looks for it.
    void Write(const std::string& name, const std::string& bytes) const {
        QDir().mkpath(QString::fromStdString(Templates()));
        std::ofstream(Templates() + name, std::ios::binary) << bytes;
    }
    // Parses the stored RTF back and returns plain text only, so the comparisons do not depend on
    // how the editor writes fonts or control words. The bytes come straight from the buffer,
    // without a seek or read on the stream.
    std::string StreamText() {
        QTextDocument doc;
        RtfToDocument(std::string(reinterpret_cast<const char*>(Stream.Memory()), size_t(Stream.BufSize())),
                      doc);
        return doc.toPlainText().toStdString();
    }
    TWidgetTestApp App;
    TScriptedDialogs Dialogs;
    QTemporaryDir Dir;
    TEMemoryStream Stream{"", fmCreate};
};

TEST_F(RichEdTest, TheTemplatesFolderListsItsRichTextFiles) {
    // In code page 1250 the byte e1 is "á", so this text must load as "Geodet Novák"; another code
    // page could give another letter.
    Write("Razítko.rtf", "{\\rtf1\\ansi\\ansicpg1250 Geodet Nov\\'e1k\\par}");
    Write("poznamka.txt", "text");
    // A folder whose name ends in .rtf would pass a filter that looks at names alone.
    QDir().mkpath(QString::fromStdString(Templates() + "slozka.rtf"));
    TRichEdMainF editor;
    editor.Nazev = "Záhlaví";
    // Set so that the check after the trigger proves that loading a template makes the editor
    // writable again.
    editor.RE().setReadOnly(true);
    editor.show();
    ASSERT_TRUE(editor.MojeRtf->menuAction()->isVisible());
    // The size is asserted, not just expected, because items[0] is used right after it.
    const QList<QAction*> items = editor.MojeRtf->actions();
    ASSERT_EQ(items.size(), 1) << "other extensions and folders are not listed";
    EXPECT_EQ(items[0]->text(), QString::fromUtf8("Razítko"));
    EXPECT_TRUE(editor.windowTitle().startsWith(QString::fromUtf8("Záhlaví - ")));
    items[0]->trigger();
    EXPECT_EQ(editor.RE().toPlainText(), QString::fromUtf8("Geodet Novák"));
    // The template names no font, so this is the family the editor gives to such rich text; a .txt
    // file gets another one. family() is the requested name, so the font need not be installed.
    EXPECT_EQ(editor.RE().currentFont().family(), "Arial");
    EXPECT_FALSE(editor.RE().isReadOnly());
    EXPECT_TRUE(editor.RE().document()->isModified());
}

TEST_F(RichEdTest, WithoutTemplatesTheMenuIsHiddenAndNamesItsFolder) {
    TRichEdMainF editor;
    editor.show();
    // The state of the menu's own action is read, which says whether the menu is offered, not
    // whether it is open.
    EXPECT_FALSE(editor.MojeRtf->menuAction()->isVisible());
    EXPECT_EQ(editor.RtfDir, Templates());
    EXPECT_EQ(editor.MojeRtf->menuAction()->statusTip().toStdString(), Templates());
}

TEST_F(RichEdTest, APlainTextOpensInCourierNew) {
    Write("a.txt", "prosty text");
    TRichEdMainF editor;
    editor.LoadNoteFile(Templates() + "a.txt");
    EXPECT_EQ(editor.RE().toPlainText(), "prosty text");
    EXPECT_EQ(editor.RE().currentFont().family(), "Courier New");
}

// The save question on closing: No keeps the stream and the editor shows it again once hidden; Yes
// writes the new text into the stream first.
TEST_F(RichEdTest, ClosingAsksWhetherToSaveIntoTheStream) {
    // Each pass refills the stream and makes a new editor, so the Yes pass does not depend on what
    // the No pass left behind.
    for (const TModalResult answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer);
        Stream.Clear();
        Stream.WriteBuffer(OldText, static_cast<int32_t>(std::strlen(OldText)));
        TRichEdMainF editor;
        editor.Nazev = "Záhlaví";
        editor.SetData(&Stream);
        // Loading must not count as an edit, or closing an untouched editor would ask as well.
        EXPECT_FALSE(editor.RE().document()->isModified());
        editor.show();
        // With everything selected the typed word replaces the old text, so a saved stream holds
        // exactly "nove".
        editor.RE().selectAll();
        QTest::keyClicks(&editor.RE(), "nove");
        // The answer must be in place before close(), which puts the question and acts on the
        // answer before it returns.
        Dialogs.Answers = {answer};
        editor.close();
        EXPECT_FALSE(editor.isVisible());
        // Stops the test here if no question came, since back() on an empty container is
        // undefined.
        ASSERT_FALSE(Dialogs.Shown.empty());
        EXPECT_EQ(Dialogs.Shown.back(), "Uložit změny do Záhlaví?");
        EXPECT_EQ(Dialogs.Captions.back(), "Odsouhlasení");
        // After No the typed word is gone from the editor too, because hiding reloads the
        // unchanged stream.
        const std::string expected = answer == mrYes ? "nove" : "puvodni zahlavi";
        EXPECT_EQ(StreamText(), expected);
        EXPECT_EQ(editor.RE().toPlainText().toStdString(), expected) << "reloaded from the stream";
    }
}

TEST_F(RichEdTest, CancelInTheQuestionKeepsTheEditorOpen) {
    TRichEdMainF editor;
    editor.SetData(&Stream);
    editor.show();
    QTest::keyClicks(&editor.RE(), "x");
    // Cancel refuses the close: the window stays visible and the typed "x" does not reach the
    // stream.
    Dialogs.Answers = {mrCancel};
    editor.close();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(StreamText(), "puvodni zahlavi");
}

TEST_F(RichEdTest, AnEmptyTextMeasuresNothing) {
    TRichEdMainF editor;
    // Starting at -1 shows that both values are really written and not just left alone.
    int h = -1, w = -1;
    editor.GetText_H_W(h, w);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(w, 0);
    // The formatting gap that is added to a line's width is not counted when there is no text.
    EXPECT_EQ(editor.RichWidthText(), 0);
}

// Without a page rectangle the text is measured on the whole printable page: its width is the page's.
TEST_F(RichEdTest, TheTextIsMeasuredOnThePrintablePage) {
    // The expected sizes are computed from the same parameters, so the test holds for whatever
    // printer this call describes.
    const TDeviceParam1 p = PrinterDeviceParam1();
    TRichEdMainF editor;
    editor.RE().setPlainText("jedna\ndva");
    int h = 0, w = 0;
    editor.GetText_H_W(h, w);
    // Converts printer pixels to screen pixels through inches. For instance, 2000 pixels at 254 an
    // inch are about 7.87 inches, or about 756 pixels on a 96 pixel an inch screen.
    const double pageWidth = p.PageWidth * DevInfCtx().ScreenPPIX / p.XPixelsPerInchNom;
    EXPECT_NEAR(w, pageWidth, 1);
    EXPECT_GT(h, 0);
    EXPECT_LT(h, 100) << "two lines";
    // A page rectangle of half the width and the text that does not fit its height.
    editor.RE().PageRect = QRect(0, 0, p.PageWidth / 2, p.XPixelsPerInchNom / 4);
    // The rectangle set above is in printer pixels and a quarter of an inch high, which is 24
    // pixels on a 96 pixel an inch screen. Fifty lines cannot fit there, so h has to be the height
    // of those that do.
    editor.RE().setPlainText(QString("radek\n").repeated(50));
    editor.GetText_H_W(h, w);
    EXPECT_NEAR(w, pageWidth / 2, 1);
    EXPECT_LE(h, DevInfCtx().ScreenPPIY / 4) << "the first page's lines only";
    EXPECT_GT(h, 0);
}

// Inside the editor's frame: the formatting gap and the longest line's advance.
TEST_F(RichEdTest, TheWidestLineEndGivesTheTextsWidth) {
    TRichEdMainF editor;
    editor.resize(600, 300);
    editor.RE().setPlainText("kratky\nnejdelsi radek textu\nstredni radek");
    // The advance is taken in the document's default font, the one setPlainText() leaves the text
    // in. The middle line is the widest, so neither the first nor the last line can give the right
    // result by chance.
    const int expected =
        6 + QFontMetrics(editor.RE().document()->defaultFont()).horizontalAdvance("nejdelsi radek textu");
    // As the print wizard sets it: the text wraps at the page's width, not the window's.
    editor.RE().setLineWrapMode(QTextEdit::FixedPixelWidth);
    // If the longest line wrapped within these 500 pixels, the result would be the width of a
    // piece of it and miss the expected value.
    editor.RE().setLineWrapColumnOrWidth(500);
    EXPECT_NEAR(editor.RichWidthText(), expected, 1) << "also before the editor is shown";
    // Measuring has a side effect: setPlainText() leaves the cursor at the start, and after
    // RichWidthText() it stands at the end.
    EXPECT_TRUE(editor.RE().textCursor().atEnd());
    editor.show();
    EXPECT_NEAR(editor.RichWidthText(), expected, 1);
    // The same 6 pixels as in the expected width: the first character begins after the formatting
    // gap.
    EXPECT_EQ(editor.CharX(0), 6);
}

// The note editor's command rows: caption, key and where each command is offered.
TEST_F(RichEdTest, TheCommandsAreTheNoteEditorsOwn) {
    // Set before the editor is constructed; the last loop of this test relies on version 1 to find
    // its commands disabled.
    RichEditCtx().Version = 1;
    TRichEdMainF editor;
    struct Row {
        const char* name;
        const char* caption;
        const char* key;
        const char* hint;
        bool inStandardBar;
    };
    // Captions are compared exactly, with the ampersand of the access key, the missing diacritics
    // and the trailing space of "&Zpet ". Tidying a caption on one side only breaks the test.
    const Row rows[] = {
        {"FileNew1", "&Nový", "Ctrl+N", "", true},
        {"FileOpen1", "&Otevrít...", "Ctrl+O", "", true},
        {"FileSave1", "&Uložit", "Ctrl+S", "", true},
        {"FileSaveAs1", "Uložit j&ako...", "", "", false},
        {"FileSaveSelected1", "Uložit &vybrané...", "", "", false},
        {"FilePrint1", "&Tisk", "Ctrl+P", "", true},
        {"FileExit1", "&Konec", "Alt+X", "", false},
        {"EditUndo1", "&Zpet ", "Alt+Backspace", "", true},
        {"EditRedo1", "&Opakovat ", "Shift+Alt+Backspace", "", true},
        {"EditCut1", "Vyj&mout", "Ctrl+X", "", true},
        {"EditPasteSpecial1", "Vložit &jinak...", "", "", false},
        {"EditSelectAll1", "Vybr&at vše", "Ctrl+A", "", false},
        {"EditFind1", "&Najít...", "Ctrl+F", "", true},
        {"EditFindNext1", "Najít &další", "F3", "", false},
        {"EditReplace1", "Na&hradit...", "Ctrl+H", "", false},
        {"InsertPicture1", "O&brázek", "", "", false},
        {"FormatFont1", "&Písmo...", "", "", false},
        {"FormatParagraph1", "Odstave&c...", "", "", false},
        {"RichEditBold1", "Bold", "", "Tucné písmo", false},
        {"RichEditItalic1", "fnItalic", "", "Kurzíva", false},
        {"TextColor1", "Barva písma", "", "Barva písma", false},
        {"BackColor1", "Barva pozadí textu", "", "Barva pozadí textu", false},
        {"AlignLeft1", "fnAlignLeft", "", "Zarovnat vlevo", false},
        {"AlignCenter1", "fnAlignCenter", "", "Zarovnat na stred", false},
        {"Bullets1", "fnBullets", "", "Odrážky", false},
        {"Superscript1", "fnSuperscript", "", "Horní index", false},
        {"Subscript1", "fnSubscript", "", "Dolní index", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QAction* a = editor.Action(r.name);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromUtf8(r.key)));
        // Rows without a hint skip the check, because QAction makes up a tool tip from its text
        // when none is set.
        if (*r.hint) {
            EXPECT_EQ(a->toolTip(), QString::fromUtf8(r.hint));
        }
        // Compares in both directions: a command marked false must not have been added to the
        // standard bar.
        EXPECT_EQ(a->associatedObjects().contains(editor.StandardToolBar), r.inStandardBar);
    }
    QStringList context;
    for (QAction* a : editor.ContextMenu->actions())
        context << a->text();
    EXPECT_EQ(context,
              (QStringList{"&Vyjmout", QString::fromUtf8("&Kopírovat"), QString::fromUtf8("Vl&ožit")}));
    // These two commands exist but are disabled, unlike the justified alignment below, for which
    // Action() returns null.
    EXPECT_FALSE(editor.Action("EditObject1")->isEnabled());
    EXPECT_FALSE(editor.Action("InsertObject1")->isEnabled());
    EXPECT_EQ(editor.Action("AlignJustify1"), nullptr) << "no justified alignment";
    for (const char* name : {"Superscript1", "Subscript1", "BackColor1"})
        EXPECT_FALSE(editor.Action(name)->isEnabled()) << name << " needs version 2";
    // TearDown() leaves this global context alone, so the version has to be put back here for the
    // tests that follow.
    RichEditCtx().Reset();
}

// "&Uložit" writes only into an attached stream; a justified paragraph checks no alignment.
TEST_F(RichEdTest, SavingNeedsAStreamAndJustifiedChecksNoAlignment) {
    TRichEdMainF editor;
    editor.RE().setPlainText("text");
    // QTextEdit's setPlainText() leaves the document unmodified, so the flag is set by hand;
    // otherwise the check after the trigger would prove nothing.
    editor.RE().document()->setModified(true);
    editor.Action("FileSave1")->trigger();
    EXPECT_TRUE(editor.RE().document()->isModified()) << "no stream: nothing saved";
    editor.SetData(&Stream);
    // Replaces what SetData() has just loaded, so finding "novy" in the stream shows that the save
    // wrote it.
    editor.RE().setPlainText("novy");
    editor.Action("FileSave1")->trigger();
    EXPECT_EQ(StreamText(), "novy");
    EXPECT_FALSE(editor.RE().document()->isModified());
    // Gives the later loop something to prove: a button that was checked has to become unchecked.
    editor.Action("AlignCenter1")->trigger();
    EXPECT_TRUE(editor.Action("AlignCenter1")->isChecked());
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    editor.RE().textCursor().mergeBlockFormat(justified);
    // Called directly because the alignment was merged through a copy of the cursor, which moves
    // neither the editor's cursor nor its selection.
    editor.SelectionChange();
    for (const char* name : {"AlignLeft1", "AlignCenter1", "AlignRight1"})
        EXPECT_FALSE(editor.Action(name)->isChecked()) << name;
}

// A size typed digit by digit: each applies, the box keeps the focus and the text is untouched.
TEST_F(RichEdTest, ATypedFontSizeStaysInItsBox) {
    TRichEdMainF editor;
    editor.show();
    editor.RE().setPlainText("slovo");
    editor.RE().selectAll();
    editor.FontSize->setFocus();
    // The selected number is replaced by the first digit, so the box goes through 2 to 24 and not
    // through the old size with digits added.
    editor.FontSize->selectAll();
    QTest::keyClicks(editor.FontSize, "24");
    // The word is still selected in the editor. Had applying the 2 moved the focus there, the 4
    // would have replaced it.
    EXPECT_EQ(editor.RE().toPlainText(), "slovo");
    // The focus may be reported for the spin box or for the line edit inside it, so both are
    // accepted.
    QWidget* focus = editor.focusWidget();
    EXPECT_TRUE(focus == editor.FontSize || editor.FontSize->isAncestorOf(focus));
    QTextCursor c(editor.RE().document());
    // charFormat() describes the character before the cursor, so position 1 reads the format of
    // the first letter.
    c.setPosition(1);
    EXPECT_EQ(c.charFormat().fontPointSize(), 24);
    int merges = 0;
    // Connected only now, so the two digits typed above are not counted.
    QObject::connect(editor.RE().document(), &QTextDocument::contentsChanged, [&] { ++merges; });
    editor.FontSize->stepBy(1);
    EXPECT_EQ(merges, 1) << "an arrow applies once";
}

// Minimized and shown again, the editor keeps what was typed; a template's own name is loaded.
TEST_F(RichEdTest, MinimizingKeepsTheEditsAndUpperCaseTemplatesLoad) {
    // The upper case extension must be recognised, and the file must be opened under its exact
    // name where the file system tells case apart.
    Write("Vzor.RTF", "{\\rtf1\\ansi vzor\\par}");
    TRichEdMainF editor;
    editor.SetData(&Stream);
    editor.show();
    QTest::keyClicks(&editor.RE(), "abc");
    const QString typed = editor.RE().toPlainText();
    // Hiding the editor reloads the stream, as the closing test shows. Minimizing must not be
    // taken for that, or the typed text would be lost. The events are processed after each change
    // so that the editor really sees both states.
    editor.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    editor.setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    EXPECT_EQ(editor.RE().toPlainText(), typed);
    EXPECT_TRUE(editor.RE().document()->isModified());
    ASSERT_EQ(editor.MojeRtf->actions().size(), 1);
    EXPECT_EQ(editor.MojeRtf->actions()[0]->text(), "Vzor");
    editor.MojeRtf->actions()[0]->trigger();
    EXPECT_EQ(editor.RE().toPlainText(), "vzor");
}

// Swatches only, 16 pixels in unless checked; the captions are still there for the text colours' menu.
TEST_F(RichEdTest, TheColourMenusDrawSwatchesOnly) {
    TRichEdMainF editor;
    editor.show();
    QMenu& menu = *editor.ColorMenu;
    // The two menus differ in their captions: the text colours have trailing blanks, the
    // background colours none.
    EXPECT_EQ(menu.actions()[0]->text(), "Black      ");
    EXPECT_EQ(editor.BackColorMenu->actions()[0]->text(), "Black");
    menu.actions()[9]->trigger(); // red, checked once the menu pops up
    // popup() returns at once, where exec() would block the test until the menu closes.
    menu.popup(QPoint(0, 0));
    const QImage image = menu.grab().toImage();
    const QColor frame = menu.palette().color(QPalette::WindowText);
    // Pairs of an item and the distance of its swatch from the item's left edge: 0 for the checked
    // item 9, 16 for the unchecked item 12.
    for (const auto& [i, in] : {std::pair{9, 0}, std::pair{12, 16}}) {
        SCOPED_TRACE(i);
        const QRect item = menu.actionGeometry(menu.actions()[i]);
        // A point on the swatch's left frame line, three pixels down to keep off the corner; one
        // pixel further right and down is already the fill.
        const QPoint at = item.topLeft() + QPoint(in, 3);
        EXPECT_EQ(image.pixelColor(at), frame);
        EXPECT_EQ(image.pixelColor(at + QPoint(1, 1)), MenuColor(i));
        EXPECT_EQ(image.pixelColor(QPoint(item.right() - 1, item.center().y())), MenuColor(i));
        if (in > 0) {
            // The point 8 pixels in lies within the 16 that an unchecked item leaves free.
            EXPECT_NE(image.pixelColor(item.topLeft() + QPoint(8, 8)), MenuColor(i))
                << "no swatch left of it";
        }
    }
    EXPECT_LE(menu.actionGeometry(menu.actions()[0]).width(), 40) << "30 pixels and the menu's frame";
    menu.hide();
}

} // namespace
} // namespace tarvo
