#include "foundation/qt/RtfText.h"

#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "foundation/SIGLIB_CodePage.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <utility>

namespace tarvo {

namespace {

static_assert(RtfUnderlineProperty == QTextFormat::UserProperty + 1);

int Twips(double pixels) {
    return static_cast<int>(std::lround(pixels * TwipsPerPixel));
}

const std::pair<TRtfUnderline, QTextCharFormat::UnderlineStyle> QtUnderlines[] = {
    {TRtfUnderline::None, QTextCharFormat::NoUnderline},
    {TRtfUnderline::Solid, QTextCharFormat::SingleUnderline},
    {TRtfUnderline::Dotted, QTextCharFormat::DotLine},
    {TRtfUnderline::Dashed, QTextCharFormat::DashUnderline},
    {TRtfUnderline::DashDot, QTextCharFormat::DashDotLine},
    {TRtfUnderline::DashDotDot, QTextCharFormat::DashDotDotLine},
    {TRtfUnderline::Wave, QTextCharFormat::WaveUnderline},
};

// The control words of the underline kinds, in the kinds' order.
const char* const UnderlineWords[] = {"",         "\\ul",      "\\ulw",      "\\uldb",   "\\uld",
                                      "\\uldash", "\\uldashd", "\\uldashdd", "\\ulwave", "\\ulth"};

const std::pair<TRtfTabKind, QTextOption::TabType> QtTabs[] = {
    {TRtfTabKind::Left, QTextOption::LeftTab},
    {TRtfTabKind::Center, QTextOption::CenterTab},
    {TRtfTabKind::Right, QTextOption::RightTab},
    {TRtfTabKind::Decimal, QTextOption::DelimiterTab},
};

// A read text before it goes into the document, so that a refused one changes nothing.
struct TItem {
    TRtfFormat Format;
    std::string Text;
    bool IsPicture = false;
    TRtfPicture Picture;
};

struct TParagraphModel {
    TRtfParagraph Props;
    std::vector<TItem> Items;
};

class TModelSink : public TRtfSink {
public:
    void Colors(const std::vector<uint32_t>& colors) override { Table = colors; }
    void Text(const std::string& utf8, const TRtfFormat& format) override {
        FOpen.Items.push_back({format, utf8, false, {}});
    }
    void Picture(const TRtfPicture& p, const TRtfFormat& format) override {
        FOpen.Items.push_back({format, {}, true, p});
    }
    void Paragraph(const TRtfParagraph& p) override {
        FOpen.Props = p;
        Paragraphs.push_back(std::move(FOpen));
        FOpen = {};
    }
    std::vector<uint32_t> Table;
    std::vector<TParagraphModel> Paragraphs;

private:
    TParagraphModel FOpen;
};

class TDocumentFiller {
public:
    TDocumentFiller(const TModelSink& model, QTextDocument& doc) : FModel(model), FDoc(doc), FCursor(&doc) {}

    void Fill() {
        bool first = true;
        QTextList* list = nullptr;
        for (const TParagraphModel& p : FModel.Paragraphs) {
            QTextBlockFormat bf;
            SetParagraph(bf, p.Props);
            const QTextCharFormat cf =
                p.Items.empty() ? QTextCharFormat() : CharFormat(p.Items.front().Format);
            if (first) {
                FCursor.setBlockFormat(bf);
                FCursor.setBlockCharFormat(cf);
                first = false;
            } else {
                FCursor.insertBlock(bf, cf);
            }
            list = p.Props.Bullet ? Bulleted(list) : nullptr;
            for (const TItem& item : p.Items) {
                if (item.IsPicture)
                    InsertPicture(item);
                else
                    FCursor.insertText(QString::fromStdString(item.Text), CharFormat(item.Format));
            }
        }
    }

private:
    // Consecutive bulleted paragraphs share one list.
    QTextList* Bulleted(QTextList* list) {
        if (list) {
            list->add(FCursor.block());
            return list;
        }
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        lf.setIndent(0); // the paragraph's own indents place it
        return FCursor.createList(lf);
    }

    const QColor* TableColor(int index) {
        if (index < 0 || static_cast<size_t>(index) >= FModel.Table.size() ||
            FModel.Table[index] == RtfAutoColor)
            return nullptr;
        FColor = QColor::fromRgb(FModel.Table[index]);
        return &FColor;
    }

    QTextCharFormat CharFormat(const TRtfFormat& format) {
        QTextCharFormat f;
        f.setFontWeight(format.Bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(format.Italic);
        f.setFontStrikeOut(format.Strike);
        SetUnderlineKind(f, format.Underline);
        f.setVerticalAlignment(format.VerticalPos == TRtfVertical::Super ? QTextCharFormat::AlignSuperScript
                               : format.VerticalPos == TRtfVertical::Sub ? QTextCharFormat::AlignSubScript
                                                                         : QTextCharFormat::AlignNormal);
        f.setFontPointSize(format.HalfPoints / 2.0);
        if (!format.Font.empty())
            f.setFontFamilies({QString::fromStdString(format.Font)});
        if (const QColor* c = TableColor(format.Color))
            f.setForeground(*c);
        if (const QColor* c = TableColor(format.BackColor))
            f.setBackground(*c);
        f.setProperty(RtfProtectedProperty, format.Protected); // also false, so that merging it unprotects
        return f;
    }

    // Pictures are decoded as the kind the text names, never by guessing; one that does not decode is left
    // out.
    void InsertPicture(const TItem& item) {
        const TRtfPicture& p = item.Picture;
        QImage image;
        const QByteArray data = QByteArray::fromRawData(p.Data.data(), static_cast<qsizetype>(p.Data.size()));
        if (!image.loadFromData(data, p.Kind == TRtfPictureKind::Png ? "PNG" : "JPEG"))
            return;
        static std::atomic<int> counter = 0;
        const QString name = QStringLiteral("rtf-picture:%1").arg(++counter);
        FDoc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat f;
        f.merge(CharFormat(item.Format));
        f.setName(name);
        f.setWidth(p.GoalWidth > 0 ? p.GoalWidth / TwipsPerPixel : image.width());
        f.setHeight(p.GoalHeight > 0 ? p.GoalHeight / TwipsPerPixel : image.height());
        FCursor.insertImage(f);
    }

    const TModelSink& FModel;
    QTextDocument& FDoc;
    QTextCursor FCursor;
    QColor FColor;
};

// The RTF form of one character: plain ASCII, an escape of the code page, or \uN.
void PutChar(std::string& out, QChar ch) {
    const char16_t u = ch.unicode();
    if (u == '\\' || u == '{' || u == '}') {
        out += '\\';
        out += static_cast<char>(u);
    } else if (u == QChar::LineSeparator) {
        out += "\\line ";
    } else if (u == '\t') {
        out += "\\tab ";
    } else if (u < 0x80) {
        out += static_cast<char>(u);
    } else {
        const std::string bytes = Utf8ToCodePageEx(TCodePage::Cp1250, QString(ch).toStdString(), '\0');
        char buf[24];
        if (bytes.size() == 1 && bytes[0] != '\0')
            std::snprintf(buf, sizeof buf, "\\'%02x", static_cast<unsigned char>(bytes[0]));
        else
            std::snprintf(buf, sizeof buf, "\\u%d?", static_cast<int>(static_cast<int16_t>(u)));
        out += buf;
    }
}

void PutWord(std::string& out, const char* word, int value) {
    out += word;
    out += std::to_string(value);
}

class TRtfWriter {
public:
    explicit TRtfWriter(const QTextDocument& doc) : FDoc(doc) {}

    std::string Write() {
        for (QTextBlock b = FDoc.begin(); b.isValid(); b = b.next())
            Block(b);
        std::string out = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl";
        for (size_t i = 0; i < FFonts.size(); ++i) {
            out += "{\\f" + std::to_string(i) + "\\fcharset238 "; // the fonts' letters are Central European
            for (QChar ch : FFonts[i])
                PutChar(out, ch);
            out += ";}";
        }
        out += "}\n{\\colortbl;";
        for (QRgb c : FColors) {
            PutWord(out, "\\red", qRed(c));
            PutWord(out, "\\green", qGreen(c));
            PutWord(out, "\\blue", qBlue(c));
            out += ';';
        }
        return out + "}\n" + FBody + "}";
    }

private:
    int FontIndex(const QString& name) {
        for (size_t i = 0; i < FFonts.size(); ++i)
            if (FFonts[i] == name)
                return static_cast<int>(i);
        FFonts.push_back(name);
        return static_cast<int>(FFonts.size() - 1);
    }

    // Index 0 of the table is the automatic colour.
    int ColorIndex(QRgb rgb) {
        rgb &= 0xFFFFFF;
        for (size_t i = 0; i < FColors.size(); ++i)
            if (FColors[i] == rgb)
                return static_cast<int>(i + 1);
        FColors.push_back(rgb);
        return static_cast<int>(FColors.size());
    }

    void Block(const QTextBlock& b) {
        Paragraph(b);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            if (f.isImageFormat()) {
                for (qsizetype i = 0; i < frag.length(); ++i)
                    Picture(f.toImageFormat());
                continue;
            }
            Run(f);
            for (QChar ch : frag.text())
                PutChar(FBody, ch);
            FBody += '}';
        }
        FBody += "\\par\n";
    }

    void Paragraph(const QTextBlock& b) {
        TRtfParagraph p = ParagraphOf(b.blockFormat());
        if (const QTextList* list = b.textList()) // the list's own indent is read back as the paragraph's
            p.LeftIndent += Twips(list->format().indent() * FDoc.indentWidth());
        FBody += "\\pard";
        static const char* const alignments[] = {"", "\\qr", "\\qc", "\\qj"};
        FBody += alignments[std::clamp(p.Alignment, 0, 3)];
        const std::pair<const char*, int> lengths[] = {{"\\fi", p.FirstIndent}, {"\\li", p.LeftIndent},
                                                       {"\\ri", p.RightIndent}, {"\\sb", p.SpaceBefore},
                                                       {"\\sa", p.SpaceAfter},  {"\\sl", p.LineSpacing}};
        for (const auto& [word, value] : lengths)
            if (value != 0)
                PutWord(FBody, word, value);
        if (p.LineSpacing != 0)
            FBody += p.LineMultiple ? "\\slmult1" : "\\slmult0";
        static const char* const leaders[] = {"", "\\tldot", "\\tlhyph", "\\tlul", "\\tlth", "\\tleq"};
        static const char* const kinds[] = {"", "\\tqc", "\\tqr", "\\tqdec"};
        for (const TRtfTab& t : p.Tabs) {
            if (t.Kind == TRtfTabKind::Bar) {
                PutWord(FBody, "\\tb", t.Position);
                continue;
            }
            FBody += leaders[static_cast<int>(t.Leader)];
            FBody += kinds[static_cast<int>(t.Kind)];
            PutWord(FBody, "\\tx", t.Position);
        }
        FBody += ' '; // ends the last control word: after a group a space would be text
        if (b.textList())
            FBody += "{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'b7}}";
    }

    void Run(const QTextCharFormat& f) {
        const QStringList families = f.fontFamilies().toStringList();
        const QString family = families.isEmpty() ? FDoc.defaultFont().family() : families.front();
        const double points = f.fontPointSize() > 0 ? f.fontPointSize() : FDoc.defaultFont().pointSizeF();
        FBody += '{';
        PutWord(FBody, "\\f", FontIndex(family));
        PutWord(FBody, "\\fs", static_cast<int>(std::lround(points * 2)));
        if (f.fontWeight() >= QFont::Bold)
            FBody += "\\b";
        if (f.fontItalic())
            FBody += "\\i";
        if (f.fontStrikeOut())
            FBody += "\\strike";
        FBody += UnderlineWords[static_cast<int>(UnderlineKindOf(f))];
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            FBody += "\\super";
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            FBody += "\\sub";
        if (IsProtectedText(f))
            FBody += "\\protect";
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            PutWord(FBody, "\\cf", ColorIndex(f.foreground().color().rgb()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            PutWord(FBody, "\\highlight", ColorIndex(f.background().color().rgb()));
        FBody += ' ';
    }

    // Every picture is written as PNG, whatever it was read as.
    void Picture(const QTextImageFormat& f) {
        const QVariant resource = FDoc.resource(QTextDocument::ImageResource, QUrl(f.name()));
        QImage image;
        if (resource.canConvert<QImage>())
            image = resource.value<QImage>();
        else if (resource.canConvert<QPixmap>())
            image = resource.value<QPixmap>().toImage();
        if (image.isNull())
            return;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const int w = Twips(f.width() > 0 ? f.width() : image.width());
        const int h = Twips(f.height() > 0 ? f.height() : image.height());
        FBody += "{\\pict\\pngblip";
        PutWord(FBody, "\\picw", image.width());
        PutWord(FBody, "\\pich", image.height());
        PutWord(FBody, "\\picwgoal", w);
        PutWord(FBody, "\\pichgoal", h);
        const QByteArray hex = png.toHex();
        for (qsizetype at = 0; at < hex.size(); at += 128) {
            FBody += '\n';
            FBody.append(hex.constData() + at,
                         static_cast<size_t>(std::min<qsizetype>(128, hex.size() - at)));
        }
        FBody += '}';
    }

    const QTextDocument& FDoc;
    std::vector<QString> FFonts;
    std::vector<QRgb> FColors;
    std::string FBody;
};

} // namespace

void RtfToDocument(std::string_view rtf, QTextDocument& doc) {
    TModelSink model;
    ReadRtf(rtf, model);
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false); // a read text is where the user's history starts
    doc.clear();
    TDocumentFiller(model, doc).Fill();
    doc.setUndoRedoEnabled(undo);
}

std::string DocumentToRtf(const QTextDocument& doc) {
    return TRtfWriter(doc).Write();
}

// The kept kind counts only while Qt draws the single line it stands for.
TRtfUnderline UnderlineKindOf(const QTextCharFormat& f) {
    if (f.underlineStyle() == QTextCharFormat::SingleUnderline && f.hasProperty(RtfUnderlineProperty)) {
        const int kind = f.intProperty(RtfUnderlineProperty);
        if (kind > 0 && kind <= static_cast<int>(TRtfUnderline::Thick))
            return static_cast<TRtfUnderline>(kind);
    }
    const QTextCharFormat::UnderlineStyle style = f.underlineStyle();
    for (const auto& [kind, qt] : QtUnderlines)
        if (qt == style)
            return kind;
    return TRtfUnderline::Solid; // a Qt style of its own, as the spell-check line
}

void SetUnderlineKind(QTextCharFormat& f, TRtfUnderline kind) {
    for (const auto& [k, qt] : QtUnderlines)
        if (k == kind) {
            f.setUnderlineStyle(qt);
            f.setProperty(RtfUnderlineProperty, 0); // and not cleared, so that merging the format resets it
            return;
        }
    f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    f.setProperty(RtfUnderlineProperty, static_cast<int>(kind));
}

bool IsProtectedText(const QTextCharFormat& f) {
    return f.boolProperty(RtfProtectedProperty);
}

TRtfParagraph ParagraphOf(const QTextBlockFormat& f) {
    TRtfParagraph p;
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    p.Alignment = a.testFlag(Qt::AlignRight)     ? 1
                  : a.testFlag(Qt::AlignHCenter) ? 2
                  : a.testFlag(Qt::AlignJustify) ? 3
                                                 : 0;
    p.FirstIndent = Twips(f.textIndent());
    p.LeftIndent = Twips(f.leftMargin());
    p.RightIndent = Twips(f.rightMargin());
    p.SpaceBefore = Twips(f.topMargin());
    p.SpaceAfter = Twips(f.bottomMargin());
    if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight) {
        p.LineSpacing = static_cast<int>(std::lround(f.lineHeight() * 2.4)); // percent to 240ths of a line
        p.LineMultiple = true;
    } else if (f.lineHeightType() == QTextBlockFormat::MinimumHeight)
        p.LineSpacing = Twips(f.lineHeight());
    else if (f.lineHeightType() == QTextBlockFormat::FixedHeight)
        p.LineSpacing = -Twips(f.lineHeight());
    p.Tabs = TabsOf(f);
    return p;
}

void SetParagraph(QTextBlockFormat& f, const TRtfParagraph& p) {
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                               Qt::AlignJustify};
    f.setAlignment(alignments[std::clamp(p.Alignment, 0, 3)]);
    f.setTextIndent(p.FirstIndent / TwipsPerPixel);
    f.setLeftMargin(p.LeftIndent / TwipsPerPixel);
    f.setRightMargin(p.RightIndent / TwipsPerPixel);
    f.setTopMargin(p.SpaceBefore / TwipsPerPixel);
    f.setBottomMargin(p.SpaceAfter / TwipsPerPixel);
    if (p.LineMultiple && p.LineSpacing != 0)
        f.setLineHeight(std::abs(p.LineSpacing) / 2.4, QTextBlockFormat::ProportionalHeight);
    else if (p.LineSpacing > 0)
        f.setLineHeight(p.LineSpacing / TwipsPerPixel, QTextBlockFormat::MinimumHeight);
    else if (p.LineSpacing < 0)
        f.setLineHeight(-p.LineSpacing / TwipsPerPixel, QTextBlockFormat::FixedHeight);
    else
        f.setLineHeight(0, QTextBlockFormat::SingleHeight);
    SetTabs(f, p.Tabs);
}

std::vector<TRtfTab> TabsOf(const QTextBlockFormat& f) {
    std::vector<TRtfTab> tabs;
    if (f.hasProperty(RtfTabsProperty)) {
        const QVariantList all = f.property(RtfTabsProperty).toList();
        for (qsizetype i = 0; i + 2 < all.size(); i += 3) {
            const int kind = all[i + 1].toInt(), leader = all[i + 2].toInt();
            if (kind >= 0 && kind <= static_cast<int>(TRtfTabKind::Bar) && leader >= 0 &&
                leader <= static_cast<int>(TRtfTabLeader::Double))
                tabs.push_back(
                    {all[i].toInt(), static_cast<TRtfTabKind>(kind), static_cast<TRtfTabLeader>(leader)});
        }
        return tabs;
    }
    for (const QTextOption::Tab& t : f.tabPositions()) {
        TRtfTab tab{Twips(t.position)};
        for (const auto& [kind, qt] : QtTabs)
            if (qt == t.type)
                tab.Kind = kind;
        tabs.push_back(tab);
    }
    return tabs;
}

void SetTabs(QTextBlockFormat& f, const std::vector<TRtfTab>& tabs) {
    QList<QTextOption::Tab> qtTabs;
    QVariantList all;
    for (const TRtfTab& t : tabs) {
        all << t.Position << static_cast<int>(t.Kind) << static_cast<int>(t.Leader);
        for (const auto& [kind, qt] : QtTabs)
            if (kind == t.Kind)
                qtTabs.append(QTextOption::Tab(t.Position / TwipsPerPixel, qt,
                                               QChar(RecordsCtx().UserFormatSettings.DecimalSeparator)));
    }
    f.setTabPositions(qtTabs);
    if (tabs.empty())
        f.clearProperty(RtfTabsProperty);
    else
        f.setProperty(RtfTabsProperty, all);
}

} // namespace tarvo
