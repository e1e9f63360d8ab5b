#include "foundation/qt/RtfText.h"

#include "foundation/SIGLIB_CodePage.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>
#include <vector>

namespace tarvo {

namespace {

// The runs of the reader into the document through a cursor.
class TDocumentSink : public TRtfSink {
public:
    explicit TDocumentSink(QTextDocument& doc) : FCursor(&doc) {}
    void Text(const std::string& utf8, const TRtfFormat& format) override {
        StartParagraph();
        QTextCharFormat f;
        f.setFontWeight(format.Bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(format.Italic);
        f.setFontUnderline(format.Underline != TRtfUnderline::None);
        f.setFontPointSize(format.HalfPoints / 2.0);
        if (!format.Font.empty())
            f.setFontFamilies({QString::fromStdString(format.Font)});
        FCursor.insertText(QString::fromStdString(utf8), f);
    }
    void Paragraph(const TRtfParagraph&) override {
        StartParagraph();
        FEnded = true;
    }

private:
    // The document's first block is there already; each later one starts at the previous one's end.
    void StartParagraph() {
        if (FEnded)
            FCursor.insertBlock();
        FEnded = false;
    }
    QTextCursor FCursor;
    bool FEnded = false;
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

} // namespace

void RtfToDocument(std::string_view rtf, QTextDocument& doc) {
    doc.clear();
    TDocumentSink sink(doc);
    ReadRtf(rtf, sink);
}

std::string DocumentToRtf(const QTextDocument& doc) {
    std::vector<QString> fonts;
    const auto fontIndex = [&](const QString& name) {
        for (size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i] == name)
                return static_cast<int>(i);
        fonts.push_back(name);
        return static_cast<int>(fonts.size() - 1);
    };
    std::string body;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            const QStringList families = f.fontFamilies().toStringList();
            const QString family = families.isEmpty() ? doc.defaultFont().family() : families.front();
            const double points = f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
            char buf[64];
            std::snprintf(buf, sizeof buf, "{\\f%d\\fs%d%s%s%s ", fontIndex(family),
                          static_cast<int>(points * 2 + 0.5), f.fontWeight() >= QFont::Bold ? "\\b" : "",
                          f.fontItalic() ? "\\i" : "", f.fontUnderline() ? "\\ul" : "");
            body += buf;
            for (QChar ch : frag.text())
                PutChar(body, ch);
            body += '}';
        }
        body += "\\par\n";
    }
    std::string out = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl";
    for (size_t i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + std::to_string(i) + " ";
        for (QChar ch : fonts[i])
            PutChar(out, ch);
        out += ";}";
    }
    return out + "}\n" + body + "}";
}

} // namespace tarvo
