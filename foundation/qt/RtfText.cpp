#include "foundation/qt/RtfText.h"

#include "foundation/SIGLIB_CodePage.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cctype>
#include <cstdlib>
#include <map>
#include <vector>

namespace tarvo {

namespace {

TCodePage CodePageOf(int n) {
    switch (n) {
    case 1250:
        return TCodePage::Cp1250;
    case 852:
        return TCodePage::Cp852;
    case 28592:
        return TCodePage::Iso88592;
    default:
        return TCodePage::Cp1252;
    }
}

struct TRtfState {
    bool Bold = false, Italic = false, Underline = false;
    int HalfPoints = 24;
    int Font = -1;
    bool Skip = false;      // a destination that holds no text
    bool FontTable = false; // inside \fonttbl
    int UnicodeSkip = 1;    // characters after \uN that stand in for it
};

class TRtfReader {
public:
    TRtfReader(std::string_view rtf, QTextDocument& doc) : FIn(rtf), FCursor(&doc) {}

    void Run() {
        FStack.push_back({});
        while (FPos < FIn.size()) {
            const char c = FIn[FPos++];
            if (c == '{') {
                FStack.push_back(FStack.back());
                FStarDest = false;
            } else if (c == '}') {
                if (FStack.back().FontTable && !FStack.back().Skip)
                    EndFontEntry();
                if (FStack.size() > 1)
                    FStack.pop_back();
            } else if (c == '\\') {
                ControlWord();
            } else if (c != '\r' && c != '\n') {
                Text(QChar(static_cast<uchar>(c)));
            }
        }
        Flush();
    }

private:
    TRtfState& S() { return FStack.back(); }

    void Text(QString t) {
        if (S().Skip)
            return;
        if (S().FontTable) {
            FFontName += t;
            return;
        }
        if (FPendingSkip > 0) {
            FPendingSkip -= 1;
            return;
        }
        QTextCharFormat f;
        f.setFontWeight(S().Bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(S().Italic);
        f.setFontUnderline(S().Underline);
        f.setFontPointSize(S().HalfPoints / 2.0);
        if (const auto it = FFonts.find(S().Font); it != FFonts.end())
            f.setFontFamilies({it->second});
        if (!FRun.isEmpty() && f != FRunFormat)
            Flush();
        FRunFormat = f;
        FRun += t;
    }

    void Flush() {
        if (!FRun.isEmpty())
            FCursor.insertText(FRun, FRunFormat);
        FRun.clear();
    }

    void EndFontEntry() {
        QString name = FFontName.trimmed();
        if (name.endsWith(';'))
            name.chop(1);
        if (S().Font >= 0 && !name.isEmpty())
            FFonts[S().Font] = name.trimmed();
        FFontName.clear();
    }

    void ControlWord() {
        if (FPos >= FIn.size())
            return;
        const char c = FIn[FPos];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++FPos;
            switch (c) {
            case '\'': {
                const std::string hex(FIn.substr(FPos, 2));
                FPos += hex.size();
                const char byte = static_cast<char>(std::strtol(hex.c_str(), nullptr, 16));
                Text(QString::fromStdString(CodePageToUtf8(FCodePage, std::string_view(&byte, 1))));
                break;
            }
            case '*':
                FStarDest = true;
                break;
            case '~':
                Text(QChar(0x00A0));
                break;
            case '\\':
            case '{':
            case '}':
                Text(QChar(c));
                break;
            default:
                break;
            }
            return;
        }
        const size_t start = FPos;
        while (FPos < FIn.size() && std::isalpha(static_cast<unsigned char>(FIn[FPos])))
            ++FPos;
        const std::string word(FIn.substr(start, FPos - start));
        bool hasArg = false;
        long arg = 0;
        const size_t numStart = FPos;
        if (FPos < FIn.size() && (FIn[FPos] == '-' || std::isdigit(static_cast<unsigned char>(FIn[FPos])))) {
            ++FPos;
            while (FPos < FIn.size() && std::isdigit(static_cast<unsigned char>(FIn[FPos])))
                ++FPos;
            arg = std::strtol(std::string(FIn.substr(numStart, FPos - numStart)).c_str(), nullptr, 10);
            hasArg = true;
        }
        if (FPos < FIn.size() && FIn[FPos] == ' ')
            ++FPos;
        Apply(word, hasArg, arg);
    }

    void Apply(const std::string& w, bool hasArg, long arg) {
        TRtfState& s = S();
        if (FStarDest) {
            FStarDest = false;
            s.Skip = true;
            return;
        }
        if (w == "fonttbl") {
            s.FontTable = true;
        } else if (w == "colortbl" || w == "stylesheet" || w == "info" || w == "pict" || w == "header" ||
                   w == "footer" || w == "object" || w == "listtable" || w == "listoverridetable") {
            s.Skip = true;
        } else if (w == "ansicpg") {
            FCodePage = CodePageOf(static_cast<int>(arg));
        } else if (w == "par") {
            if (!s.Skip && !s.FontTable) {
                Flush();
                FCursor.insertBlock();
            }
        } else if (w == "line") {
            Text(QChar(QChar::LineSeparator));
        } else if (w == "tab") {
            Text(QChar('\t'));
        } else if (w == "b") {
            s.Bold = !hasArg || arg != 0;
        } else if (w == "i") {
            s.Italic = !hasArg || arg != 0;
        } else if (w == "ul") {
            s.Underline = !hasArg || arg != 0;
        } else if (w == "ulnone") {
            s.Underline = false;
        } else if (w == "fs" && hasArg && arg > 0) {
            s.HalfPoints = static_cast<int>(arg);
        } else if (w == "f" && hasArg) {
            s.Font = static_cast<int>(arg);
        } else if (w == "plain") {
            s.Bold = s.Italic = s.Underline = false;
            s.HalfPoints = 24;
        } else if (w == "uc" && hasArg) {
            s.UnicodeSkip = static_cast<int>(arg);
        } else if (w == "u" && hasArg) {
            Text(QChar(static_cast<char16_t>(arg < 0 ? arg + 65536 : arg)));
            FPendingSkip = s.UnicodeSkip;
        }
    }

    std::string_view FIn;
    size_t FPos = 0;
    QTextCursor FCursor;
    std::vector<TRtfState> FStack;
    std::map<int, QString> FFonts;
    QString FFontName;
    TCodePage FCodePage = TCodePage::Cp1252;
    bool FStarDest = false;
    int FPendingSkip = 0;
    QString FRun;
    QTextCharFormat FRunFormat;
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

bool IsRtfText(std::string_view text) {
    if (text.size() < 5)
        return false;
    std::string head(text.substr(0, 5));
    for (char& c : head)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return head == "{\\RTF";
}

void RtfToDocument(std::string_view rtf, QTextDocument& doc) {
    doc.clear();
    TRtfReader(rtf, doc).Run();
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
        if (b != doc.begin())
            body += "\\par\n";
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
