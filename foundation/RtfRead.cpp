#include "foundation/RtfRead.h"

#include "foundation/SIGLIB_CodePage.h"
#include "platform/Utf8.h"

#include <cctype>
#include <cstdlib>
#include <map>

namespace tarvo {

namespace {

constexpr char32_t LineBreak = 0x2028;

TCodePage CodePageOf(long n) {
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
    TRtfFormat Format;
    int Font = -1;
    bool Skip = false;      // a destination that holds no text
    bool FontTable = false; // inside \fonttbl
    int UnicodeSkip = 1;    // characters after \uN that stand in for it
};

class TRtfReader {
public:
    TRtfReader(std::string_view rtf, TRtfSink& sink) : FIn(rtf), FSink(sink) {}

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
                Char(static_cast<unsigned char>(c));
            }
        }
        Flush();
    }

private:
    TRtfState& S() { return FStack.back(); }

    void Char(char32_t c) {
        std::string s;
        platform::AppendUtf8(s, c);
        Text(s);
    }

    void Text(const std::string& t) {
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
        TRtfFormat f = S().Format;
        if (const auto it = FFonts.find(S().Font); it != FFonts.end())
            f.Font = it->second;
        if (!FRun.empty() && !(f == FRunFormat))
            Flush();
        FRunFormat = f;
        FRun += t;
    }

    void Flush() {
        if (!FRun.empty())
            FSink.Text(FRun, FRunFormat);
        FRun.clear();
    }

    void EndFontEntry() {
        std::string name = FFontName;
        while (!name.empty() && (name.back() == ' ' || name.back() == ';'))
            name.pop_back();
        const size_t first = name.find_first_not_of(' ');
        name = first == std::string::npos ? std::string() : name.substr(first);
        if (S().Font >= 0 && !name.empty())
            FFonts[S().Font] = name;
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
                Text(CodePageToUtf8(FCodePage, std::string_view(&byte, 1)));
                break;
            }
            case '*':
                FStarDest = true;
                break;
            case '~':
                Char(0x00A0);
                break;
            case '\\':
            case '{':
            case '}':
                Char(char32_t(c));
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
            FCodePage = CodePageOf(arg);
        } else if (w == "par") {
            if (!s.Skip && !s.FontTable) {
                Flush();
                FSink.Paragraph();
            }
        } else if (w == "line") {
            Char(LineBreak);
        } else if (w == "tab") {
            Char('\t');
        } else if (w == "b") {
            s.Format.Bold = !hasArg || arg != 0;
        } else if (w == "i") {
            s.Format.Italic = !hasArg || arg != 0;
        } else if (w == "ul") {
            s.Format.Underline = !hasArg || arg != 0;
        } else if (w == "ulnone") {
            s.Format.Underline = false;
        } else if (w == "fs" && hasArg && arg > 0) {
            s.Format.HalfPoints = static_cast<int>(arg);
        } else if (w == "f" && hasArg) {
            s.Font = static_cast<int>(arg);
        } else if (w == "plain") {
            s.Format.Bold = s.Format.Italic = s.Format.Underline = false;
            s.Format.HalfPoints = 24;
        } else if (w == "uc" && hasArg) {
            s.UnicodeSkip = static_cast<int>(arg);
        } else if (w == "u" && hasArg) {
            Unicode(static_cast<char16_t>(arg < 0 ? arg + 65536 : arg));
            FPendingSkip = s.UnicodeSkip;
        }
    }

    // A UTF-16 unit of \uN; a surrogate pair makes one character.
    void Unicode(char16_t u) {
        if (u >= 0xD800 && u < 0xDC00) {
            FHighSurrogate = u;
            return;
        }
        if (u >= 0xDC00 && u < 0xE000) {
            if (FHighSurrogate)
                Char(0x10000 + ((char32_t(FHighSurrogate) - 0xD800) << 10) + (u - 0xDC00));
            FHighSurrogate = 0;
            return;
        }
        FHighSurrogate = 0;
        Char(u);
    }

    std::string_view FIn;
    size_t FPos = 0;
    TRtfSink& FSink;
    std::vector<TRtfState> FStack;
    std::map<int, std::string> FFonts;
    std::string FFontName;
    TCodePage FCodePage = TCodePage::Cp1252;
    bool FStarDest = false;
    int FPendingSkip = 0;
    char16_t FHighSurrogate = 0;
    std::string FRun;
    TRtfFormat FRunFormat;
};

class TPlainLines : public TRtfSink {
public:
    void Text(const std::string& utf8, const TRtfFormat&) override {
        const std::string lineBreak = "\u2028";
        size_t from = 0;
        for (size_t at; (at = utf8.find(lineBreak, from)) != std::string::npos;
             from = at + lineBreak.size()) {
            FLine += utf8.substr(from, at - from);
            Paragraph();
        }
        FLine += utf8.substr(from);
    }
    void Paragraph() override {
        Lines.push_back(FLine);
        FLine.clear();
    }
    std::vector<std::string> Finish() {
        if (!FLine.empty())
            Paragraph();
        return std::move(Lines);
    }
    std::vector<std::string> Lines;

private:
    std::string FLine;
};

} // namespace

bool IsRtfText(std::string_view text) {
    if (text.size() < 5)
        return false;
    std::string head(text.substr(0, 5));
    for (char& c : head)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return head == "{\\RTF";
}

void ReadRtf(std::string_view rtf, TRtfSink& sink) {
    TRtfReader(rtf, sink).Run();
}

std::vector<std::string> RtfPlainLines(std::string_view rtf) {
    TPlainLines lines;
    ReadRtf(rtf, lines);
    return lines.Finish();
}

} // namespace tarvo
