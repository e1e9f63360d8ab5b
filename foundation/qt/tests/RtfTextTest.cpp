/*
 * Writes Qt text documents as RTF and reads them back, comparing the two by a plain text
 * description of their formats. BuildDocument makes the sample, DocumentToRtf and RtfToDocument
 * carry it over, and Describe lists what has to survive. Further tests cover formats merged over
 * special underlines and protection, text the reader refuses, and reading by the outside tool
 * unrtf. A property added to the sample is compared only if Describe prints it or a test asks for
 * it.
 */
#include "foundation/qt/RtfText.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "platform/testsupport/TestFiles.h" // RunTool

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <functional>
#include <sstream>

namespace tarvo {
namespace {

const char* const CzechLetters = "ěščřžýáíé";

// The single coloured pixel lies off the middle both ways, so a picture that comes back flipped or
// with changed colours is not equal.
QImage Square() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(1, 2, qRgb(200, 10, 30));
    return image;
}

// Four paragraphs of the four alignments with tab stops of each kind, two bulleted ones, and runs of every
// underline kind, colour, position and protection.
void BuildDocument(QTextDocument& doc) {
    QTextCursor c(&doc);
    for (int a = 0; a < 4; ++a) {
        TRtfParagraph p;
        p.Alignment = a;
        // The lengths here are RTF's twips and are all multiples of 15, the number Describe takes
        // for one pixel, so that turning them into pixels and back loses nothing: 105 is 7 pixels,
        // 2010 is 134.
        p.FirstIndent = -360 + a * 15;
        p.LeftIndent = 720;
        p.RightIndent = 105;
        p.SpaceBefore = 60;
        p.SpaceAfter = 120;
        // Covers the three cases of the sign: 285 in the second paragraph is a least height, -300
        // in the third an exact one, and 0 in the others leaves the spacing automatic.
        p.LineSpacing = a == 1 ? 285 : a == 2 ? -300 : 0;
        p.Tabs = {{1440, TRtfTabKind::Center, TRtfTabLeader::Dotted},
                  {2010, TRtfTabKind::Bar, TRtfTabLeader::None},
                  {3000, TRtfTabKind::Decimal, TRtfTabLeader::Double},
                  {3600, TRtfTabKind::Right, TRtfTabLeader::Thick}};
        QTextBlockFormat bf;
        SetParagraph(bf, p);
        // A new document already has one empty block, so the first paragraph formats that one;
        // inserting a block would leave an empty paragraph at the top.
        if (a == 0)
            c.setBlockFormat(bf);
        else
            c.insertBlock(bf);
        c.insertText(QString("odstavec %1\t").arg(a));
    }
    // Runs through the enum by number up to Thick, so a kind placed after Thick would not be
    // tested.
    for (int k = 1; k <= static_cast<int>(TRtfUnderline::Thick); ++k) {
        QTextCharFormat f;
        SetUnderlineKind(f, static_cast<TRtfUnderline>(k));
        c.insertText(QString("u%1 ").arg(k), f);
    }
    QTextCharFormat f;
    f.setForeground(QColor(255, 0, 0));
    f.setBackground(QColor(0, 0, 128));
    f.setFontWeight(QFont::Bold);
    f.setFontItalic(true);
    f.setFontStrikeOut(true);
    c.insertBlock();
    c.insertText(QString::fromUtf8(CzechLetters), f);
    // Cleared so that the colours, bold, italic and strike-out of the Czech letters do not run on
    // into the raised 2 and the lowered 3.
    f = {};
    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText("2", f);
    f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    c.insertText("3", f);
    f = {};
    f.setProperty(RtfProtectedProperty, true);
    f.setFontPointSize(15);
    f.setFontFamilies({"Courier New"});
    c.insertText("chráněno", f);
    c.insertBlock();
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    c.createList(lf);
    // The empty format is given on purpose: without it the text would take over the protection and
    // the font of the run before the list.
    c.insertText("první", {});
    c.insertBlock();
    c.insertText("druhá");
    // A default block format belongs to no list, so this paragraph leaves the bulleted list that a
    // plain insertBlock would continue.
    c.insertBlock(QTextBlockFormat());
    // The image format below holds only a name, so the picture itself has to be in the document's
    // resources under that same name.
    doc.addResource(QTextDocument::ImageResource, QUrl("square"), Square());
    QTextImageFormat image;
    image.setName("square");
    // The shown size is ten times the picture's 4 x 3 pixels, so the test can tell the size from
    // the pixel data when both come back.
    image.setWidth(40);
    image.setHeight(30);
    c.insertImage(image);
    // A bulleted paragraph of the default format, and one spaced by a multiple of lines.
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.createList(QTextListFormat::ListDisc);
    c.insertText("odrážka");
    QTextBlockFormat multiple;
    // 115 percent is a multiple of the line's own height, unlike the fixed lengths in LineSpacing
    // above; Describe marks it with an x.
    multiple.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
    c.insertBlock(multiple);
    c.insertText("řádkování");
}

// What the document holds, said by Qt's own formats.
std::string Describe(const QTextDocument& doc) {
    std::ostringstream out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const TRtfParagraph p = ParagraphOf(b.blockFormat());
        // A list's indent counts in steps of the document's indent width, in pixels, and times 15
        // gives twips: one step of Qt's default 40 is 600. It is added to the paragraph's left
        // indent, so it makes no difference which of the two holds the indent after reading.
        const double listIndent = b.textList() ? b.textList()->format().indent() * doc.indentWidth() : 0;
        out << "par a" << p.Alignment << " fi" << p.FirstIndent << " li" << p.LeftIndent + listIndent * 15
            << " ri" << p.RightIndent << " sb" << p.SpaceBefore << " sa" << p.SpaceAfter << " sl"
            << p.LineSpacing << (p.LineMultiple ? "x" : "") << " list" << (b.textList() != nullptr);
        for (const TRtfTab& t : TabsOf(b.blockFormat()))
            out << " tab" << t.Position << '/' << int(t.Kind) << '/' << int(t.Leader);
        out << '\n';
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // An image is a single placeholder character in the text, so it is described by its
            // size and pixels. Its resource name is left out and may differ after reading.
            if (f.isImageFormat()) {
                const QTextImageFormat i = f.toImageFormat();
                const QImage image =
                    doc.resource(QTextDocument::ImageResource, QUrl(i.name())).value<QImage>();
                out << " image " << i.width() << 'x' << i.height() << " same" << (image == Square()) << '\n';
                continue;
            }
            // A colour is printed only when the format sets it; an unset brush also answers with a
            // colour, and the two would look alike. Weight counts just as bold or not.
            out << " '" << it.fragment().text().toStdString() << "' u" << int(UnderlineKindOf(f)) << " b"
                << (f.fontWeight() >= QFont::Bold) << " i" << f.fontItalic() << " s" << f.fontStrikeOut()
                << " v" << f.verticalAlignment() << " p" << IsProtectedText(f) << " fg"
                << (f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name().toStdString()
                                                                : "-")
                << " bg"
                << (f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color().name().toStdString()
                                                                : "-")
                << '\n';
        }
    }
    return out.str();
}

TEST(RtfText, EveryPropertySurvivesWritingAndReading) {
    QTextDocument doc;
    BuildDocument(doc);
    const std::string rtf = DocumentToRtf(doc);
    QTextDocument back;
    RtfToDocument(rtf, back);
    EXPECT_EQ(Describe(back), Describe(doc));
    // Writing the read document again must give the same text, which also catches differences that
    // Describe does not print.
    EXPECT_EQ(DocumentToRtf(back), rtf);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    EXPECT_TRUE(back.toPlainText().endsWith("\nodrážka\nřádkování")) << "no space before a bulleted text";

    QTextCursor courier(&back);
    // Describe leaves out font family and size, so they are checked here. A cursor's charFormat is
    // that of the character before it, hence the + 1 to stand behind the first letter.
    courier.setPosition(back.toPlainText().indexOf("chráněno") + 1);
    EXPECT_EQ(courier.charFormat().fontPointSize(), 15);
    EXPECT_EQ(courier.charFormat().fontFamilies().toStringList(), QStringList{"Courier New"});
}

TEST(RtfText, AnEditedUnderlineOrProtectionWins) {
    const auto formatted = [](const std::function<void(QTextCharFormat&)>& set) {
        QTextCharFormat f;
        set(f);
        return f;
    };
    struct Case {
        QTextCharFormat before, merged;
        TRtfUnderline underline;
        bool protect;
    };
    // Over a kind Qt cannot show, a merged underline of Qt's own counts; over protected text, a format
    // the reader made unprotects.
    QTextDocument readDoc;
    // Only a format taken from read text will do: a merge changes just the properties the merged
    // format holds, so a fresh, empty one would leave the protection in place.
    RtfToDocument("{\\rtf1 y}", readDoc);
    QTextCursor read(&readDoc);
    read.setPosition(1);
    const Case cases[] = {
        {formatted([](auto& f) { SetUnderlineKind(f, TRtfUnderline::Words); }),
         formatted([](auto& f) { f.setUnderlineStyle(QTextCharFormat::NoUnderline); }), TRtfUnderline::None,
         false},
        {formatted([](auto& f) { SetUnderlineKind(f, TRtfUnderline::Double); }),
         formatted([](auto& f) { f.setFontUnderline(false); }), TRtfUnderline::None, false},
        {formatted([](auto& f) { SetUnderlineKind(f, TRtfUnderline::Thick); }),
         formatted([](auto& f) { f.setUnderlineStyle(QTextCharFormat::WaveUnderline); }), TRtfUnderline::Wave,
         false},
        {formatted([](auto& f) { f.setProperty(RtfProtectedProperty, true); }), read.charFormat(),
         TRtfUnderline::None, false},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        cursor.insertText("slovo", c.before);
        cursor.select(QTextCursor::Document);
        // Merged over the whole word, so the old format's properties stay wherever the new one
        // says nothing.
        cursor.mergeCharFormat(c.merged);
        QTextDocument back;
        RtfToDocument(DocumentToRtf(doc), back);
        // Checked on the edited document and again after the round trip, so the writer has to
        // agree with what UnderlineKindOf and IsProtectedText say of the merged format.
        for (const QTextDocument* d : {&doc, &back}) {
            QTextCursor at(const_cast<QTextDocument*>(d));
            // Position 2 lies inside "slovo", away from its edges, and gives the format of the
            // "l".
            at.setPosition(2);
            EXPECT_EQ(UnderlineKindOf(at.charFormat()), c.underline) << DocumentToRtf(doc);
            EXPECT_EQ(IsProtectedText(at.charFormat()), c.protect) << DocumentToRtf(doc);
        }
    }
}

TEST(RtfText, RefusedTextLeavesTheDocument) {
    QTextDocument doc;
    doc.setPlainText("zůstane");
    // 300 nested groups are more than the reader accepts. It has to throw before it changes the
    // document, whose old text is checked afterwards.
    const std::string deep = std::string(300, '{') + "\\rtf1 x" + std::string(300, '}');
    EXPECT_THROW(RtfToDocument(deep, doc), ERtfError);
    EXPECT_EQ(doc.toPlainText(), QString("zůstane"));
}

// unrtf's text output has no table for letters outside ASCII (with \fcharset238 too); its HTML output
// names them.
TEST(RtfText, WrittenTextReadsInAnOutsideReader) {
    QTextDocument doc;
    BuildDocument(doc);
    QTemporaryDir dir;
    const QString name = dir.filePath("a.rtf");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(DocumentToRtf(doc)));
    // Closed before the tool starts, so that the whole text is on disk for another process to
    // read.
    file.close();
    // Error output is thrown away, so a missing unrtf also shows as empty output and fails the
    // assertion below.
    const std::string html = test::RunTool("unrtf --html '" + name.toStdString() + "' 2>/dev/null");
    ASSERT_FALSE(html.empty()) << "unrtf reads the file";
    // Qt's HTML reader turns the named letters back into characters, so the comparison works on
    // plain text; formats are not compared here.
    QTextDocument shown;
    shown.setHtml(QString::fromStdString(html));
    const QString text = shown.toPlainText();
    EXPECT_TRUE(text.contains(QString::fromUtf8(CzechLetters))) << text.toStdString();
    EXPECT_TRUE(text.contains("odstavec 3")) << text.toStdString();
}

} // namespace
} // namespace tarvo
