/*
 * Works the rich text frame as a user would, through its actions, keys, mouse events and modal
 * dialogs, and reads the outcome back from the Qt document, the captions and the ruler. The Frame
 * helper builds, fills and shows a frame, since cursor rectangles and ruler positions mean nothing
 * until the text is laid out. Three units meet here: TParaAttributes counts points, TRtfParagraph
 * twips, block formats and the ruler pixels, with 1 point equal to 20 twips or, at 96 dpi, 4/3
 * pixel. The dialogs, RichEditCtx, DevInfCtx and HyperlinkOpener are shared by the whole process,
 * so what a test or SetUp changes there is put back before the next test.
 */
#include "printing/qt/FrRichEd.h"

#include "foundation/JxDevInf.h"
#include "foundation/qt/QtHyperlink.h"
#include "foundation/qt/RtfText.h"
#include "foundation/qt/tests/ModalAnswer.h"
#include "printing/qt/ParaAttributes.h"
#include "printing/qt/ParagraphFormatFormU.h"
#include "printing/qt/TabsFormU.h"
#include "printing/tests/WidgetTestApp.h"
#include "shell/tests/ScriptedDialogs.h"

#include <QAction>
#include <QFontComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCursor>
#include <QToolBar>

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using namespace tarvo::test;

// App is declared before Dialogs, so it is built first and destroyed last. Frames are locals of
// the test bodies and are gone before either of them.
class FrRichEdTest : public ::testing::Test {
protected:
    void SetUp() override { SetShellDialogs(&Dialogs); }
    // Takes the pointer to Dialogs back while the object still exists, and undoes the Version that
    // one test writes into the shared context.
    void TearDown() override {
        SetShellDialogs(nullptr);
        RichEditCtx().Reset();
    }
    // A frame with its text, shown so that the text is laid out.
    std::unique_ptr<TFrRichEdit> Frame(const QString& text = {}) {
        auto f = std::make_unique<TFrRichEdit>();
        // FrameInit comes before the text and before show(); its argument is the text width in
        // millimetres, which a later test turns into pixels.
        f->FrameInit(100);
        f->Editor->setPlainText(text);
        f->resize(600, 400);
        f->show();
        return f;
    }
    // QTextCursor::charFormat() describes the character before the cursor, hence pos + 1:
    // FormatAt(f, 0) puts the cursor at 1 and reads the first character. pos must therefore be a
    // character's index, not the end of the text.
    static QTextCharFormat FormatAt(const TFrRichEdit& f, int pos) {
        QTextCursor c(f.Editor->document());
        c.setPosition(pos + 1);
        return c.charFormat();
    }
    // textCursor() returns a copy, so moving it does nothing to the editor until setTextCursor
    // hands it back.
    static void Caret(TFrRichEdit& f, int pos) {
        QTextCursor c = f.Editor->textCursor();
        c.setPosition(pos);
        f.Editor->setTextCursor(c);
    }
    TWidgetTestApp App;
    TScriptedDialogs Dialogs;
};

TEST_F(FrRichEdTest, WithNothingSelectedTheWordAtTheCaretIsFormatted) {
    const auto f = Frame("alfa beta gama");
    // In "alfa beta gama" the word "beta" takes characters 5 to 8, so a caret at 6 stands inside
    // it, after the "b".
    Caret(*f, 6);
    f->Action("RichEditBold1")->trigger();
    f->ColorMenu->actions()[9]->trigger(); // "Red"
    const QString family = f->FontName->itemText(1);
    f->FontName->setCurrentIndex(1);
    f->FontSize->setValue(19);
    // editingFinished comes both from Return and from a lost focus. Emitting it by hand stands for
    // the second case, in which 19 must not reach the text; fontPointSize() gives 0 for a format
    // that carries no size.
    emit f->FontSize->editingFinished(); // the box only lost the focus
    EXPECT_EQ(FormatAt(*f, 6).fontPointSize(), 0) << "a change of the focus sets nothing";
    f->FontSize->setValue(20);
    QTest::keyClick(f->FontSize, Qt::Key_Return);
    // The letters probed are one of the word before, the first and last of "beta", and the first
    // of the word after, so a range one character too long or too short shows up.
    for (int pos : {0, 5, 8, 10}) {
        const QTextCharFormat c = FormatAt(*f, pos);
        const bool beta = pos >= 5 && pos < 9;
        EXPECT_EQ(c.fontWeight() >= QFont::Bold, beta) << pos;
        EXPECT_EQ(c.foreground().color() == QColor(255, 0, 0), beta) << pos;
        EXPECT_EQ(c.fontPointSize() == 20, beta) << pos;
        EXPECT_EQ(c.fontFamilies().toStringList() == QStringList{family}, beta) << pos;
    }
    EXPECT_TRUE(f->Action("RichEditBold1")->isChecked());
    EXPECT_EQ(f->FontSize->value(), 20);
    EXPECT_FALSE(f->Editor->textCursor().hasSelection()) << "the caret stays where it was";

    f->ColorMenu->actions()[16]->trigger(); // "Automatic"
    // NoBrush is what a format without a foreground answers, so "Automatic" has to remove the
    // colour and not write black in its place.
    EXPECT_EQ(FormatAt(*f, 6).foreground().style(), Qt::NoBrush);
    f->UnderlineMenu->actions()[2]->trigger(); // "Slova"
    EXPECT_EQ(UnderlineKindOf(FormatAt(*f, 6)), TRtfUnderline::Words);
    EXPECT_TRUE(f->Action("RichEditUnderline1")->isChecked());
    f->Action("Superscript1")->trigger();
    EXPECT_EQ(FormatAt(*f, 6).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    // The action toggles: the same trigger that raised the word puts it back to normal alignment.
    f->Action("Superscript1")->trigger();
    EXPECT_EQ(FormatAt(*f, 6).verticalAlignment(), QTextCharFormat::AlignNormal) << "a second press";
}

// A left-button press, move or release on a widget at its point.
void Mouse(QWidget* w, QEvent::Type type, const QPoint& at) {
    // The buttons argument is the state after the event, so a release reports no button held while
    // a press or a move reports the left one.
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// dx is in pixels of the marker's own coordinates, counted from the press point. At 4/3 pixel a
// point, a dx of 24 moves an indent by 18 points. The release repeats the last move's point, which
// must not shift the marker a second time.
void DragMarker(QWidget* marker, int dx) {
    Mouse(marker, QEvent::MouseButtonPress, QPoint(5, 4));
    Mouse(marker, QEvent::MouseMove, QPoint(5 + dx, 4));
    Mouse(marker, QEvent::MouseButtonRelease, QPoint(5 + dx, 4));
}

TEST_F(FrRichEdTest, RulerMarkersShowAndDragTheIndents) {
    const auto f = Frame("první řádek\ndruhý");
    Caret(*f, 1);
    QTextCursor c = f->Editor->textCursor();
    // FirstIndent counts from the edge of the text, LeftIndent from the first line. Changing only
    // FirstIndent to 36 therefore moves both markers by 48 pixels, as the two checks on their
    // middles show.
    TParaAttributes para = ParaAttributesOf(c);
    const TParaAttributes before = para;
    para.FirstIndent = 36;
    SetParaAttributes(c, before, para);
    // Called directly because the caret has not moved; the marker positions checked below depend
    // on this refresh.
    f->SelectionChange();
    const TIndentRuler& r = *f->Ruler;
    const int left = r.IndentToRulerX(0, true);
    const QRect rect = f->Editor->FormattingRect();
    // Ruler and editor are separate widgets with their own origins, so the two left edges can be
    // compared only by way of global coordinates.
    EXPECT_EQ(left, r.mapFromGlobal(f->Editor->mapToGlobal(rect.topLeft())).x());
    EXPECT_EQ(r.FirstMarker->x() + r.FirstMarker->width() / 2, left + 48) << "36 points at 4/3";
    EXPECT_EQ(r.LeftMarker->x() + r.LeftMarker->width() / 2, left + 48);
    EXPECT_EQ(r.RulerXToIndent(left + 48, true), 36);
    EXPECT_EQ(r.RulerXToIndent(r.IndentToRulerX(36, false), false), 36);
    // 20 points are 26.67 pixels, cut to 26; back again that is 19.5 points, cut to 19. 36 points
    // make exactly 48 pixels and survive the round trip.
    EXPECT_EQ(r.RulerXToIndent(r.IndentToRulerX(20, false), false), 19) << "both ways truncate";

    // A drag far beyond the left end stops at the text's edge. The first line stays at 36, so the
    // other lines reach 0 with an offset of 36 - 36.
    DragMarker(r.LeftMarker, -2000);
    para = ParaAttributesOf(f->Editor->textCursor());
    EXPECT_EQ(para.FirstIndent, 36);
    EXPECT_EQ(para.LeftIndent, -36) << "the other lines at the text area's edge";
    EXPECT_EQ(r.LeftMarker->x() + r.LeftMarker->width() / 2, left);

    // 24 pixels add 18 points to the first line, 36 + 18 = 54. As LeftIndent is relative to it,
    // the offset must go from -36 to -54 for the other lines to remain at 0.
    DragMarker(r.FirstMarker, 24);
    para = ParaAttributesOf(f->Editor->textCursor());
    EXPECT_EQ(para.FirstIndent, 54);
    EXPECT_EQ(para.LeftIndent, -54) << "the left marker stays";

    Mouse(r.RightMarker, QEvent::MouseButtonPress, QPoint(5, 4));
    Mouse(r.RightMarker, QEvent::MouseMove, QPoint(5000, 4));
    EXPECT_EQ(r.RightMarker->x(), r.width() - r.RightMarker->width()) << "stops at the ruler's end";
    EXPECT_TRUE(r.FDragging);
    // The guide line's offset is kept in the editor's coordinates and follows the point where the
    // marker was gripped, 5 pixels from its left side, even when the marker has stopped and the
    // mouse has gone on.
    EXPECT_EQ(r.FLineOfs, f->Editor->mapFromGlobal(r.mapToGlobal(QPoint(r.RightMarker->x() + 5, 0))).x());
    Mouse(r.RightMarker, QEvent::MouseButtonRelease, QPoint(5000, 4));
    EXPECT_EQ(ParaAttributesOf(f->Editor->textCursor()).RightIndent, 0) << "not past the right edge";
    EXPECT_EQ(f->Editor->document()->lastBlock().blockFormat().leftMargin(), 0)
        << "only the caret's paragraph";
}

TEST_F(FrRichEdTest, TheVersionDecidesPositionsBackgroundAndJustifying) {
    for (int version : {1, 2, 3}) {
        // Version is set before the frame is built, and each pass makes a new frame, so none
        // carries over the enabled state of the version before.
        RichEditCtx().Version = version;
        TFrRichEdit f;
        f.FrameInit(200);
        for (const char* name : {"Superscript1", "Subscript1", "BackColor1"})
            EXPECT_EQ(f.Action(name)->isEnabled(), version >= 2) << name << " " << version;
        EXPECT_EQ(f.Action("AlignJustify1")->isEnabled(), version >= 3) << version;
        EXPECT_TRUE(f.Action("AlignCenter1")->isEnabled());
    }
}

TEST_F(FrRichEdTest, CommandsMenusAndColourCaptions) {
    const auto f = Frame();
    QStringList menus;
    for (QAction* a : f->MenuBar->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&Soubor", "Úpr&avy", "&Vložit", "&Formát"}));
    QStringList context;
    for (QAction* a : f->ContextMenu->actions())
        context << a->text();
    EXPECT_EQ(context, (QStringList{"Vyjmou&t", "&Kopírovat", "&Vložit"}));
    EXPECT_FALSE(f->Action("FilePageLook1")->isVisible()) << "hidden by default";
    // Adding an action to a menu or a tool bar adds an associated object, so a count of one leaves
    // no room for such a place.
    EXPECT_TRUE(f->Action("FormatTabs1")->associatedObjects().size() == 1) << "placed nowhere";
    for (const char* name : {"EditObject1", "InsertObject1"})
        EXPECT_FALSE(f->Action(name)->isEnabled()) << name;
    EXPECT_EQ(f->EditDelete1->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(f->FFileName, "Bezejména");
    EXPECT_EQ(f->FVzhledStr.OL, 15);
    EXPECT_FALSE(f->FVzhledStr.JeVzhled);

    // The order matters as much as the names: other tests trigger entries by index, 9 for "Red"
    // and 16 for "Automatic".
    const QStringList names = {"Black", "Maroon",  "Green",  "Olive", "Navy",     "Purple",
                               "Teal",  "Gray",    "Silver", "Red",   "Lime",     "Yellow",
                               "Blue",  "Fuchsia", "Aqua",   "White", "Automatic"};
    for (QMenu* menu : {f->ColorMenu, f->BackColorMenu}) {
        QStringList shown;
        for (QAction* a : menu->actions())
            shown << a->text();
        EXPECT_EQ(shown, names);
    }
    // A colour outside the list is shown as hexadecimal digits with blue first and red last, so
    // (1, 2, 3) reads 03 02 01.
    EXPECT_EQ(ColorDisplayName(QColor(1, 2, 3)), "$00030201");
    QStringList underlines;
    for (QAction* a : f->UnderlineMenu->actions())
        underlines << a->text();
    EXPECT_EQ(underlines, (QStringList{"Žádné", "___________", "Slova", "==========", ".........",
                                       "----------", "-.-.-.-.-.-.", "-..-..-..-..", "Vlnovka", "Tlusté"}));
}

TEST_F(FrRichEdTest, ColourItemsShowTheirSwatch) {
    const auto f = Frame();
    f->ColorMenu->popup(QPoint(0, 0));
    const QImage image = f->ColorMenu->grab().toImage();
    const QColor frame = f->ColorMenu->palette().color(QPalette::WindowText);
    // Entries 9 and 12 take their fill from MenuColor, while 16, "Automatic", has no colour of its
    // own and is filled with the application's text colour.
    for (int i : {9, 12, 16}) {
        QAction* a = f->ColorMenu->actions()[i];
        const QPoint at = f->ColorMenu->actionGeometry(a).topLeft() + QPoint(5, 6);
        const QColor fill = i == 16 ? QApplication::palette().color(QPalette::WindowText) : MenuColor(i);
        // The swatch is a frame of 12 by 13 pixels whose corner lies 5 right and 6 down in the
        // entry. The points checked are its two opposite corners, the fill just inside each of
        // them, and one pixel beyond the lower right corner.
        EXPECT_EQ(image.pixelColor(at), frame) << i;
        EXPECT_EQ(image.pixelColor(at + QPoint(11, 12)), frame) << i;
        EXPECT_EQ(image.pixelColor(at + QPoint(1, 1)), fill) << i;
        EXPECT_EQ(image.pixelColor(at + QPoint(10, 11)), fill) << i;
        EXPECT_NE(image.pixelColor(at + QPoint(12, 13)), fill) << i;
    }
    f->ColorMenu->hide();
    f->FrameDestroy();
    // QWidget::style() falls back to the application's style when a widget has none set, so the
    // menu can still be drawn after FrameDestroy.
    EXPECT_NE(f->ColorMenu->style(), nullptr) << "the menu draws with the application's style again";
}

// Freed while shown, focused and with a selection: nothing reaches the editing part on the way (ASan).
TEST_F(FrRichEdTest, TheFontBoxShowsTheSample) {
    const auto f = Frame();
    ASSERT_GT(f->FontName->count(), 0);
    const QString family = f->FontName->itemText(f->FontName->count() - 1);
    EXPECT_EQ(f->FontName->sampleTextForFont(family), QString::fromUtf8("AbCdEfGhIjŘřŽž"));
}

TEST_F(FrRichEdTest, AShownFrameIsFreedCleanly) {
    auto f = Frame("alfa beta");
    f->Editor->setFocus();
    f->Editor->selectAll();
    // The size box has the focus and an unconfirmed 20 when the frame goes, so a signal it sends
    // while being destroyed could still ask for the selection to be formatted. Getting past
    // reset() is the whole result.
    f->FontSize->setFocus();
    f->FontSize->setValue(20);
    f.reset();
    SUCCEED();
}

TEST_F(FrRichEdTest, StatusLineAndUndoCaptions) {
    const auto f = Frame("ab\ncde");
    f->Editor->document()->setModified(false);
    Caret(*f, 5);
    // Position 5 lies in the second line, which starts at 3. Both numbers count from 1, so the
    // column is 5 - 3 + 1 = 3.
    EXPECT_EQ(f->StatusPanels[0]->text(), QString("Řádek:   2  Sloupec:   3"));
    EXPECT_EQ(f->StatusPanels[1]->text(), "");
    EXPECT_FALSE(f->Action("EditCopy1")->isEnabled());
    EXPECT_FALSE(f->Action("FileSaveSelected1")->isEnabled()) << "nothing selected to save";
    QTest::keyClicks(f->Editor, "x");
    EXPECT_EQ(f->StatusPanels[1]->text(), QString("Upravený"));
    EXPECT_EQ(f->Action("EditUndo1")->text(), QString("&Zpět psaní"));
    f->Editor->selectAll();
    EXPECT_TRUE(f->Action("EditCut1")->isEnabled());
    EXPECT_TRUE(f->Action("FileSaveSelected1")->isEnabled());
    f->Action("EditCut1")->trigger();
    EXPECT_EQ(f->Editor->toPlainText(), "");
    EXPECT_EQ(f->Action("EditUndo1")->text(), QString("&Zpět vyjmout"));
    // Undoing the cut leaves the typing as the next step to undo and moves the cut to the redo
    // side, so each caption must follow its own stack.
    f->Action("EditUndo1")->trigger();
    EXPECT_EQ(f->Action("EditUndo1")->text(), QString("&Zpět psaní"));
    EXPECT_EQ(f->Action("EditRedo1")->text(), QString("&Opakovat vyjmout"));
    // A new step empties the redo stack. Formatting has no word of its own, so the caption ends
    // after the verb and must not keep the one from typing.
    f->Action("RichEditBold1")->trigger();
    EXPECT_EQ(f->Action("EditUndo1")->text(), QString("&Zpět ")) << "a step of no kind";
    EXPECT_FALSE(f->Action("EditRedo1")->isEnabled());
}

TEST_F(FrRichEdTest, AClickOnALinkOpensItSafely) {
    QUrl opened;
    // The opener is replaced so that a click launches nothing outside the test. It is put back at
    // the end because the lambda refers to the local variable opened.
    const auto keep = HyperlinkOpener();
    HyperlinkOpener() = [&](const QUrl& url) {
        opened = url;
        return true;
    };
    const auto f = Frame("viz www.cuzk.cz a mailto:a@b.cz");
    for (const auto& [pos, url] : {std::pair{6, "http://www.cuzk.cz"}, {20, "mailto:a@b.cz"}, {1, ""}}) {
        opened = QUrl();
        QTextCursor c(f->Editor->document());
        c.setPosition(pos);
        QTest::mouseClick(f->Editor->viewport(), Qt::LeftButton, {}, f->Editor->cursorRect(c).center());
        EXPECT_EQ(opened.toString().toStdString(), url) << pos;
    }
    HyperlinkOpener() = keep;
}

TEST_F(FrRichEdTest, TheParagraphDialogSetsTheParagraph) {
    const auto f = Frame("jedna\ndva");
    Caret(*f, 1);
    // The answer is set up before the trigger, because trigger() returns only when the modal
    // dialog has closed.
    TModalAnswer<TParagraphFormatForm> answer([](TParagraphFormatForm& d) {
        d.FirstIndent->setValue(36);
        d.LeftIndent->setValue(-12);
        d.Alignments[2]->setChecked(true);
        d.OkButton->click();
    });
    f->Action("FormatParagraph1")->trigger();
    EXPECT_TRUE(answer.Seen);
    const QTextBlockFormat b = f->Editor->document()->begin().blockFormat();
    // The dialog takes points, the block format pixels. The other lines stand at 36 - 12 = 24
    // points, which is 32 pixels, and the first line is 12 points, or 16 pixels, beyond them.
    EXPECT_DOUBLE_EQ(b.leftMargin(), 32) << "the other lines at 24 pt";
    EXPECT_DOUBLE_EQ(b.textIndent(), 16) << "the first line 12 pt further";
    EXPECT_EQ(b.alignment(), Qt::AlignHCenter);
    EXPECT_TRUE(f->Action("AlignCenter1")->isChecked());
    EXPECT_DOUBLE_EQ(f->Editor->document()->lastBlock().blockFormat().leftMargin(), 0);
    f->Action("Bullets1")->trigger();
    EXPECT_NE(f->Editor->document()->begin().textList(), nullptr);
    EXPECT_EQ(ParaAttributesOf(f->Editor->textCursor()).Numbering, TParaNumbering::nsBullet);
}

TEST_F(FrRichEdTest, EditsOfTheFirstParagraphChangeOnlyTheirFieldsInEachSelectedOne) {
    auto f = std::make_unique<TFrRichEdit>();
    f->FrameInit(100);
    // The two paragraphs differ in alignment, indents, spacing, tab stops and bullet, so a field
    // copied from the first into the second would be noticed. 750 twips are 37.5 points and -10
    // are half a point, so rewriting them as whole points would change them too.
    RtfToDocument("{\\rtf1\\pard\\qc\\li750\\fi-10\\sb60\\tx1440 jedna\\par"
                  "\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt}\\qr\\tx2880 dva\\par}",
                  *f->Editor->document());
    f->resize(600, 400);
    f->show();
    QTextCursor c(f->Editor->document());
    c.setPosition(1);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    f->Editor->setTextCursor(c);
    TModalAnswer<TParagraphFormatForm> answer([](TParagraphFormatForm& d) {
        d.RightIndent->setValue(9);
        d.OkButton->click();
    });
    f->Action("FormatParagraph1")->trigger();
    DragMarker(f->Ruler->RightMarker, -12); // and the right marker dragged 9 points further in
    const QTextBlock first = f->Editor->document()->begin(), second = first.next();
    // TRtfParagraph counts the other way round from TParaAttributes: LeftIndent is measured from
    // the text's edge and FirstIndent from LeftIndent.
    const TRtfParagraph p1 = ParagraphOf(first.blockFormat()), p2 = ParagraphOf(second.blockFormat());
    EXPECT_EQ(p1.RightIndent, p2.RightIndent);
    // The dialog gives 9 points and the drag of 12 pixels 9 more, so 18 points at 20 twips make
    // 360.
    EXPECT_EQ(p1.RightIndent, 360) << "9 points, then 9 more from the marker";
    EXPECT_EQ(p1.Alignment, 2);
    EXPECT_EQ(p2.Alignment, 1);
    EXPECT_EQ(p1.LeftIndent, 750) << "the indents keep their own twips";
    EXPECT_EQ(p1.FirstIndent, -10);
    EXPECT_EQ(p1.SpaceBefore, 60);
    EXPECT_EQ(p2.SpaceBefore, 0);
    ASSERT_EQ(p1.Tabs.size(), 1u);
    ASSERT_EQ(p2.Tabs.size(), 1u);
    EXPECT_EQ(p2.Tabs[0].Position, 2880);
    EXPECT_EQ(first.textList(), nullptr);
    EXPECT_NE(second.textList(), nullptr);

    TParaAttributes multiple = ParaAttributesOf(first);
    EXPECT_EQ(multiple.LineSpacingRule, TLineSpacingRule::lsSingle);
    RtfToDocument("{\\rtf1\\pard\\sl276\\slmult1 x\\par}", *f->Editor->document());
    // Loading replaces the whole content, so the block is fetched afresh; first and second belong
    // to the old text.
    multiple = ParaAttributesOf(f->Editor->document()->begin());
    EXPECT_EQ(multiple.LineSpacingRule, TLineSpacingRule::lsMultiple);
    // 276 is counted in 240ths of a line, and 276 * 20 / 240 = 23.
    EXPECT_EQ(multiple.LineSpacing, 23) << "twentieths of a line: 1.15 lines";
    TParaAttributes single = multiple;
    single.LineSpacing = 20;
    QTextCursor all(f->Editor->document());
    // The old attributes are passed with the new ones so that only the difference is written, here
    // the spacing alone: 20 twentieths become 240.
    SetParaAttributes(all, multiple, single);
    EXPECT_EQ(ParagraphOf(f->Editor->document()->begin().blockFormat()).LineSpacing, 240) << "one line";
}

TEST_F(FrRichEdTest, DelIsTheDeleteCommandsKeyWhileItHasOne) {
    const auto f = Frame("alfa beta");
    f->activateWindow();
    // Shortcuts work only in the active window, so without activation the counts below would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->Editor->setFocus();
    int deletes = 0;
    QObject::connect(f->EditDelete1, &QAction::triggered, [&] { ++deletes; });
    // The first pass deletes "a" through the command, the second deletes "l" in the editor with no
    // command run. Together they leave "fa beta" and a count of 1.
    for (bool set : {true, false}) {
        f->EditDelete1->setShortcut(set ? QKeySequence(QKeySequence::Delete) : QKeySequence());
        QTextCursor c = f->Editor->textCursor();
        c.setPosition(0);
        c.setPosition(1, QTextCursor::KeepAnchor);
        f->Editor->setTextCursor(c);
        QTest::keyClick(f->Editor, Qt::Key_Delete);
    }
    EXPECT_EQ(deletes, 1) << "only while the command has the key";
    EXPECT_EQ(f->Editor->toPlainText(), "fa beta") << "without it the editor deletes itself";
    f->EditDelete1->setShortcut(QKeySequence::Delete);
    QTextCursor caret = f->Editor->textCursor();
    caret.setPosition(0);
    f->Editor->setTextCursor(caret);
    // The command has its key again but nothing is selected. The "f" must still go, and the count
    // stays at 1 because the command is not triggered.
    QTest::keyClick(f->Editor, Qt::Key_Delete);
    EXPECT_EQ(f->Editor->toPlainText(), "a beta") << "with only a caret Del deletes forward";
    EXPECT_EQ(deletes, 1);

    f->FontSize->setFocus();
    f->FontSize->setValue(14);
    QTest::keyClick(f->FontSize, Qt::Key_Tab);
    EXPECT_TRUE(f->Editor->hasFocus()) << "Tab in the size box gives the focus back to the editor";
}

TEST_F(FrRichEdTest, ADragOfTheLeftMarkerKeepsEachParagraphsFirstLine) {
    auto f = std::make_unique<TFrRichEdit>();
    f->FrameInit(100);
    RtfToDocument("{\\rtf1\\pard\\tx2000\\tx1000 jedna\\par\\pard\\li720\\tx3000 dva\\par}",
                  *f->Editor->document());
    f->resize(600, 400);
    f->show();
    QTextCursor c(f->Editor->document());
    c.setPosition(1);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    f->Editor->setTextCursor(c);
    TModalAnswer<TTabsForm> answer([](TTabsForm& d) { d.OkButton->click(); });
    f->Action("FormatTabs1")->trigger();
    EXPECT_TRUE(answer.Seen);
    const QTextBlock second = f->Editor->document()->begin().next();
    // The dialog opens with the first paragraph's two stops. Had OK written them to the selection,
    // the second paragraph would have lost its single stop at 3000.
    ASSERT_EQ(ParagraphOf(second.blockFormat()).Tabs.size(), 1u) << "OK without a change writes nothing";
    // 24 pixels are 18 points, or 360 twips. The first lines stay at 0 and 720, so LeftIndent
    // becomes 360 and 1080 while FirstIndent is -360 in both.
    DragMarker(f->Ruler->LeftMarker, 24); // the other lines 18 points further in
    const TRtfParagraph p1 = ParagraphOf(f->Editor->document()->begin().blockFormat());
    const TRtfParagraph p2 = ParagraphOf(f->Editor->document()->begin().next().blockFormat());
    EXPECT_EQ(p1.LeftIndent + p1.FirstIndent, 0) << "each first line where it was";
    EXPECT_EQ(p2.LeftIndent + p2.FirstIndent, 720);
    EXPECT_EQ(p1.FirstIndent, p2.FirstIndent) << "the other lines' offset as dragged";
    EXPECT_EQ(p1.FirstIndent, -360);
}

TEST_F(FrRichEdTest, AKeyThatMadeNoStepLeavesNoKindForTheNext) {
    const auto f = Frame();
    QTest::keyClicks(f->Editor, "ab");
    f->Editor->selectAll();
    // Copying and Escape are keys that change no text and so add no undo step. A kind remembered
    // from them or from the typing must not end up on the bold step that follows.
    QTest::keyClick(f->Editor, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(f->Editor, Qt::Key_Escape);
    f->Action("RichEditBold1")->trigger();
    EXPECT_EQ(f->Action("EditUndo1")->text(), QString("&Zpět "));
}

TEST_F(FrRichEdTest, TheTextTakesTheAskedWidthAndTabStops) {
    // Fixes the screen at 96 dpi: 100 mm / 25.4 * 96 = 377.95, rounded to 378 pixels. The window
    // is made much wider, so that only the asked width can cause the wrapping.
    DevInfCtx().ScreenMMPerPixel = 25.4 / 96;
    TFrRichEdit f;
    f.FrameInit(100); // 378 pixels, the text 6 less than the client
    f.resize(900, 400);
    f.show();
    EXPECT_EQ(f.Editor->lineWrapColumnOrWidth(), 378 + 6 - 12);
    f.Editor->setPlainText(QString(200, 'm'));
    EXPECT_GT(f.Editor->document()->begin().layout()->lineCount(), 1)
        << "wrapped at the width, not the window's";
    f.Editor->setPlainText("a\tb");
    QTextCursor b(f.Editor->document());
    // Position 2 is just after the tab, so the "b" has to stand at the first default stop, 48
    // pixels from the start of the line.
    b.setPosition(2);
    EXPECT_EQ(f.Editor->cursorRect(b).left() - f.Editor->cursorRect(QTextCursor(f.Editor->document())).left(),
              48)
        << "the default tab stops every half inch";

    TIndentRuler& r = *f.Ruler;
    const int left = r.IndentToRulerX(0, true);
    EXPECT_EQ(r.FirstMarker->x() + r.FirstMarker->width() / 2, left) << "placed without a selection change";
    EXPECT_EQ(r.RightMarker->x() + r.RightMarker->width() / 2, r.IndentToRulerX(0, false));
    const QImage ruler = r.grab().toImage();
    const QColor tick = r.palette().color(QPalette::WindowText);
    // The row probed lies 2 pixels above the ruler's middle, where the half-inch ticks reach and
    // the mark at a quarter of an inch, 24 pixels, does not.
    for (int k : {1, 2, 5})
        EXPECT_EQ(ruler.pixelColor(left + 48 * k, r.height() / 2 - 2), tick) << k;
    EXPECT_NE(ruler.pixelColor(left + 24, r.height() / 2 - 2), tick);

    Mouse(r.LeftMarker, QEvent::MouseButtonPress, QPoint(5, 4));
    // The guide line is shown from the press on, before any movement, and goes with the release.
    EXPECT_TRUE(r.FLineVisible());
    Mouse(r.LeftMarker, QEvent::MouseButtonRelease, QPoint(5, 4));
    EXPECT_FALSE(r.FLineVisible());
    // The fixture does not reset this context, so the test clears it itself.
    DevInfCtx() = {};
}

TEST_F(FrRichEdTest, AClickBesideALinkOnlyPlacesTheCaret) {
    QUrl opened;
    const auto keep = HyperlinkOpener();
    HyperlinkOpener() = [&](const QUrl& url) {
        opened = url;
        return true;
    };
    const auto f = Frame("viz www.cuzk.cz");
    QTextCursor end(f->Editor->document());
    end.movePosition(QTextCursor::End);
    const QRect r = f->Editor->cursorRect(end);
    // Both clicks miss the link, one 40 pixels to the right of its end and one 40 below. The
    // nearest text position is still the link's end, so looking only at the caret position would
    // open it.
    QTest::mouseClick(f->Editor->viewport(), Qt::LeftButton, {}, r.center() + QPoint(40, 0));
    QTest::mouseClick(f->Editor->viewport(), Qt::LeftButton, {}, r.center() + QPoint(0, 40));
    EXPECT_TRUE(opened.isEmpty()) << opened.toString().toStdString();
    HyperlinkOpener() = keep;
}

} // namespace
} // namespace tarvo
