/*
 * Turns RTF into calls on a sink: runs of equally formatted text, pictures, the colour table and
 * paragraph ends. One pass walks the input with a stack of states, one per open group, so
 * character formatting ends with its group, while paragraph properties, the code page and the
 * tables belong to the whole reader. Text is gathered until its format changes, a picture comes or
 * the paragraph ends, and a paragraph's properties reach the sink after its text. A second sink
 * reduces the same calls to plain lines, and stored text that isn't RTF or fails to parse is split
 * as plain text.
 */
#include "foundation/RtfRead.h"

#include "foundation/DSysUtil_Text.h" // TextLines
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

namespace tarvo {

namespace {

// \line travels inside the run as this character and not as a sink call of its own, so a sink has
// to look for it in the text it gets, as TPlainLines does.
constexpr char32_t LineBreak = 0x2028;

// A number not listed, 0 included, reads as Windows-1252, the page the reader also starts with
// before any \ansicpg.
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

// The state of one group. Run copies it at an opening brace and EndGroup drops it, so a nested
// group inherits Skip and the table flags but can't change those of its parent.
struct TRtfState {
    TRtfFormat Format;
    int Font = -1;
    bool Skip = false;       // a destination that holds no text
    bool FontTable = false;  // inside \fonttbl
    bool ColorTable = false; // inside \colortbl
    bool Numbering = false;  // inside \pn: its level word marks the paragraph
    bool ListText = false;   // inside \pntext: the paragraph's number
    int UnicodeSkip = 1;     // characters after \uN that stand in for it
};

// Lengths in twips beyond any page (22 inches) are cut to it; font sizes to what word processors allow.
int Twips(long v) {
    // The sign survives the cut: -40000 becomes -31680.
    return static_cast<int>(std::clamp(v, -31680L, 31680L));
}

// Only \pard empties the tab list, so text that never restates it would grow the list with each
// \tx. Stops beyond this number are dropped.
constexpr size_t MaxTabs = 64;

class TRtfReader {
public:
    TRtfReader(std::string_view rtf, TRtfSink& sink) : FIn(rtf), FSink(sink) {}

    void Run() {
        // The bottom state serves text outside any group and is never popped. S() is therefore
        // valid throughout, and the stack size never equals the 0 that FPictDepth has outside a
        // picture.
        FStack.push_back({});
        while (FPos < FIn.size()) {
            const char c = FIn[FPos++];
            if (c == '{') {
                // The bottom state counts in the size, so RtfMaxDepth groups may be open at once
                // and the next one throws.
                if (FStack.size() > RtfMaxDepth)
                    throw ERtfError("RTF je příliš hluboce vnořené");
                FStack.push_back(FStack.back());
                FStarDest = false;
            } else if (c == '}') {
                EndGroup();
            } else if (c == '\\') {
                ControlWord();
            } else if (FStack.size() == FPictDepth) {
                // Only the picture's own group holds hex data. Text of a group nested in it goes
                // to Char instead and is dropped in Text through the inherited Skip.
                PictureHex(c);
            } else if (c != '\r' && c != '\n') {
                Char(static_cast<unsigned char>(c));
            }
        }
        // The last run has no format change or \par to push it out. The sink learns through
        // LastParagraph that this paragraph was never closed, and hears nothing when the text
        // ended with \par.
        Flush();
        if (FOpenParagraph)
            FSink.LastParagraph(FPara);
    }

private:
    TRtfState& S() { return FStack.back(); }

    void EndGroup() {
        // In {\fonttbl{\f0 Arial;}} the inner brace stores Arial under 0, and the outer one then
        // finds an empty name and stores nothing. A skipped group inside an entry must not end it,
        // or the name would be cut there.
        if (S().FontTable && !S().Skip)
            EndFontEntry();
        // Groups nested in the colour table carry its flag too. Only the one whose parent lacks
        // the flag is the table itself, so the sink gets the full list when that closes.
        if (S().ColorTable && (FStack.size() < 2 || !FStack[FStack.size() - 2].ColorTable))
            FSink.Colors(FColors);
        if (FStack.size() == FPictDepth)
            EndPicture();
        // A surplus closing brace is ignored, which keeps the bottom state in place.
        if (FStack.size() > 1)
            FStack.pop_back();
    }

    void Char(char32_t c) {
        std::string s;
        platform::AppendUtf8(s, c);
        Text(s);
    }

    // All text passes here, and the order of the tests matters: \pntext sets both ListText and
    // Skip, so its text has to be caught before Skip drops it. One call counts as one character
    // against FPendingSkip, however many bytes it has.
    void Text(const std::string& t) {
        if (S().ListText) {
            FListText += t;
            return;
        }
        if (S().ColorTable) {
            if (t == ";") {
                // A semicolon ends an entry, and one without components means the automatic
                // colour: ";\red255\green0\blue0;" gives RtfAutoColor and then 0xFF0000.
                FColors.push_back(FColorSet ? FColor : RtfAutoColor);
                FColor = 0;
                FColorSet = false;
            }
            return;
        }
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
        const TRtfFormat f = RunFormat();
        // The gathered run must go out under its own format before FRunFormat is replaced.
        if (!FRun.empty() && !(f == FRunFormat))
            Flush();
        FRunFormat = f;
        FRun += TakeListText() + t;
        FOpenParagraph = true;
    }

    // The number of a numbered paragraph goes before its text; a bullet's is dropped.
    std::string TakeListText() {
        std::string number;
        if (!FPara.Bullet)
            number.swap(FListText);
        FListText.clear();
        return number;
    }

    // The font name is looked up when text arrives, not at \f. A number missing from the font
    // table leaves the format's own font as it is.
    TRtfFormat RunFormat() {
        TRtfFormat f = S().Format;
        if (const auto it = FFonts.find(S().Font); it != FFonts.end())
            f.Font = it->second;
        return f;
    }

    void Flush() {
        if (!FRun.empty())
            FSink.Text(FRun, FRunFormat);
        FRun.clear();
    }

    void EndFontEntry() {
        std::string name = FFontName;
        // The semicolon that closes a font table entry arrives as part of the name.
        while (!name.empty() && (name.back() == ' ' || name.back() == ';'))
            name.pop_back();
        const size_t first = name.find_first_not_of(' ');
        name = first == std::string::npos ? std::string() : name.substr(first);
        if (S().Font >= 0 && !name.empty())
            FFonts[S().Font] = name;
        FFontName.clear();
    }

    void PictureHex(char c) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            return;
        // The first digit of a pair waits in FHalfByte for the second. Characters that aren't hex
        // digits, such as spaces, don't disturb the pairing, and an odd digit at the end is lost.
        if (FHalfByte < 0) {
            FHalfByte = v;
            return;
        }
        PictureBytes(1);
        FPicture.Data += static_cast<char>(FHalfByte << 4 | v);
        FHalfByte = -1;
    }

    void PictureBytes(size_t more) const {
        // The subtraction can't wrap, because data is checked here before each append and so never
        // exceeds the limit.
        if (more > RtfMaxPictureBytes - FPicture.Data.size())
            throw ERtfError("Obrázek v RTF je větší než 64 MiB");
    }

    void EndPicture() {
        FPictDepth = 0;
        if (FPictureKnown && !FPicture.Data.empty()) {
            // Without a stated goal size the pixel size decides: 1440 twips per inch / 96 = 15, so
            // 200 pixels become 3000 twips. If neither was given the size stays 0.
            if (FPicture.GoalWidth <= 0)
                FPicture.GoalWidth = Twips(long(FPictureWidth) * 15); // pixels at 96 dpi
            if (FPicture.GoalHeight <= 0)
                FPicture.GoalHeight = Twips(long(FPictureHeight) * 15);
            // The text gathered so far stands before the picture, so it has to reach the sink
            // first.
            Flush();
            FSink.Picture(FPicture, RunFormat());
            FOpenParagraph = true;
        }
        FPicture = {};
    }

    // \binN: N raw bytes follow, picture data inside a picture, passed over elsewhere.
    void Binary(long n) {
        // FPos never passes the end, so the difference can't wrap. A negative count is refused
        // first, as the cast would turn it into a huge one.
        if (n < 0 || static_cast<size_t>(n) > FIn.size() - FPos)
            throw ERtfError("Binární data v RTF sahají za konec textu");
        const auto count = static_cast<size_t>(n);
        if (FStack.size() == FPictDepth) {
            PictureBytes(count);
            FPicture.Data.append(FIn.substr(FPos, count));
        }
        FPos += count;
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
                // At the end of the input substr may return fewer than two characters; adding the
                // length it really has keeps FPos within the text.
                FPos += hex.size();
                const char byte = static_cast<char>(std::strtol(hex.c_str(), nullptr, 16));
                Text(CodePageToUtf8(FCodePage, std::string_view(&byte, 1)));
                break;
            }
            case '*':
                // Holds until the next control word, which Apply then takes as the name of a
                // destination, or until a new group opens.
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
            // A lone minus sign reads as 0. Numbers too long for a long stop at its limits, and
            // Twips and the other clamps then cut them further.
            arg = std::strtol(std::string(FIn.substr(numStart, FPos - numStart)).c_str(), nullptr, 10);
            hasArg = true;
        }
        // One space ends a control word and belongs to it; a second one is text.
        if (FPos < FIn.size() && FIn[FPos] == ' ')
            ++FPos;
        // Raw bytes may contain braces and backslashes, so they are consumed here before Run could
        // read them as RTF.
        if (word == "bin")
            Binary(hasArg ? arg : 0);
        else
            Apply(word, hasArg, arg);
    }

    // A starred destination is passed over unless it is one the reader knows.
    void Starred(const std::string& w) {
        TRtfState& s = S();
        if (w == "shppict")
            return;                         // holds the picture proper; its twin \nonshppict is passed over
        s.Numbering = w == "pn" && !s.Skip; // a list level inside a passed-over destination marks nothing
        s.Skip = true;
    }

    // Runs one control word. The branches go from special destinations to ordinary text, and the
    // first match wins, so a word inside a table, a list number or a picture never reaches the
    // paragraph and character formatting below.
    void Apply(const std::string& w, bool hasArg, long arg) {
        if (FStarDest) {
            FStarDest = false;
            Starred(w);
            return;
        }
        TRtfState& s = S();
        // \b and \b1 switch on, \b0 switches off.
        const bool on = !hasArg || arg != 0;
        if (w == "fonttbl") {
            s.FontTable = true;
        } else if (w == "colortbl") {
            s.ColorTable = true;
        } else if (s.ColorTable) {
            ColorPart(w, arg);
        } else if (w == "pict") {
            StartPicture();
        } else if (w == "pntext") {
            // The bullet or number shown to readers that know no \pn: a bullet is the list's, a number
            // (a numbered \pn undoes the bullet) is kept as the paragraph's text.
            if (!s.Skip) {
                // After \pard the first \pntext with "1." is taken for a bullet until the \pn
                // group behind it says \pnlvlbody, which clears Bullet and sets FNumbered. The
                // next paragraph's "2." is then known as a number at once, even without a \pn of
                // its own.
                FPara.Bullet = !FNumbered;
                s.ListText = true;
            }
            s.Skip = true;
        } else if (s.ListText) {
            if (w == "tab")
                Text("\t");
        } else if (s.Numbering) {
            if (w == "pnlvlblt" || w == "pnlvlbody" || w == "pnlvlcont" || w == "pnlvl") {
                FPara.Bullet = w == "pnlvlblt";
                FNumbered = !FPara.Bullet;
            }
        } else if (w == "stylesheet" || w == "info" || w == "header" || w == "footer" || w == "object" ||
                   w == "listtable" || w == "listoverridetable" || w == "nonshppict" || w == "headerl" ||
                   w == "headerr" || w == "footerl" || w == "footerr") {
            s.Skip = true;
        } else if (FStack.size() == FPictDepth) {
            // The picture's group has Skip set, so its words must be taken before the test for
            // skipped groups.
            PicturePart(w, arg);
        } else if (w == "ansicpg") {
            FCodePage = CodePageOf(arg);
        } else if (s.Skip || s.FontTable) {
            if (s.FontTable && (w == "f" || w == "u" || w == "uc"))
                CharacterPart(s, w, hasArg, arg, on); // a font's number, and its name's letters
        } else if (!ParagraphPart(w, hasArg, arg)) {
            CharacterPart(s, w, hasArg, arg, on);
        }
    }

    void ColorPart(const std::string& w, long arg) {
        const auto part = static_cast<uint32_t>(std::clamp(arg, 0L, 255L));
        const int shift = w == "red" ? 16 : w == "green" ? 8 : w == "blue" ? 0 : -1;
        if (shift < 0)
            return;
        // Clears the component's old byte before setting the new one, so a repeated \red replaces
        // the earlier value and leaves the other two alone.
        FColor = (FColor & ~(0xFFu << shift)) | part << shift;
        FColorSet = true;
    }

    void StartPicture() {
        // Skip keeps out the \nonshppict twin, so a picture written in both forms is read once. A
        // \pict inside another picture is ignored as well.
        if (S().Skip || FPictDepth != 0)
            return;
        S().Skip = true; // its text is the data, read by PictureHex
        FPictDepth = FStack.size();
        FPicture = {};
        FPictureKnown = false;
        FPictureWidth = FPictureHeight = 0;
        FHalfByte = -1;
    }

    void PicturePart(const std::string& w, long arg) {
        if (w == "pngblip" || w == "jpegblip") {
            FPicture.Kind = w == "pngblip" ? TRtfPictureKind::Png : TRtfPictureKind::Jpeg;
            FPictureKnown = true;
        } else if (w == "wmetafile" || w == "emfblip" || w == "dibitmap" || w == "wbitmap" ||
                   w == "macpict" || w == "pmmetafile") {
            FPictureKnown = false;
        } else if (w == "picwgoal") {
            FPicture.GoalWidth = Twips(arg);
        } else if (w == "pichgoal") {
            FPicture.GoalHeight = Twips(arg);
        } else if (w == "picw") {
            FPictureWidth = Twips(arg);
        } else if (w == "pich") {
            FPictureHeight = Twips(arg);
        }
    }

    bool ParagraphPart(const std::string& w, bool hasArg, long arg) {
        if (w == "par") {
            // The empty text is enough to move the waiting number into the run and give it a
            // format. Without it the number would be cleared below and lost.
            if (!FListText.empty() && !FPara.Bullet)
                Text(""); // a numbered paragraph without text
            FListText.clear();
            Flush();
            // FPara isn't reset here, so the next paragraph keeps these properties until \pard or
            // a new value.
            FSink.Paragraph(FPara);
            FOpenParagraph = false;
        } else if (w == "pard") {
            FPara = {};
            FNumbered = false;
            FTab = {};
        } else if (w == "ql" || w == "qr" || w == "qc" || w == "qj") {
            FPara.Alignment = w == "ql" ? 0 : w == "qr" ? 1 : w == "qc" ? 2 : 3;
        } else if (w == "fi") {
            FPara.FirstIndent = Twips(arg);
        } else if (w == "li") {
            FPara.LeftIndent = Twips(arg);
        } else if (w == "ri") {
            FPara.RightIndent = Twips(arg);
        } else if (w == "sb") {
            FPara.SpaceBefore = Twips(arg);
        } else if (w == "sa") {
            FPara.SpaceAfter = Twips(arg);
        } else if (w == "sl") {
            FPara.LineSpacing = Twips(arg);
        } else if (w == "slmult") {
            FPara.LineMultiple = hasArg && arg != 0;
        } else if (w == "tqc" || w == "tqr" || w == "tqdec") {
            FTab.Kind = w == "tqc"   ? TRtfTabKind::Center
                        : w == "tqr" ? TRtfTabKind::Right
                                     : TRtfTabKind::Decimal;
        } else if (w == "tldot" || w == "tlhyph" || w == "tlul" || w == "tlth" || w == "tleq") {
            FTab.Leader = w == "tldot"    ? TRtfTabLeader::Dotted
                          : w == "tlhyph" ? TRtfTabLeader::Dashed
                          : w == "tlul"   ? TRtfTabLeader::Underline
                          : w == "tlth"   ? TRtfTabLeader::Thick
                                          : TRtfTabLeader::Double;
        } else if ((w == "tx" || w == "tb") && hasArg) {
            // Kind and leader come before the position: \tqr\tldot\tx9000 fills FTab in three
            // steps and stores a right, dotted stop at 9000. FTab is then cleared, so a following
            // \tx starts as a plain stop. \tb drops any kind and leader stated before it.
            if (w == "tb")
                FTab = {0, TRtfTabKind::Bar, TRtfTabLeader::None};
            FTab.Position = Twips(arg);
            if (FPara.Tabs.size() < MaxTabs)
                FPara.Tabs.push_back(FTab);
            FTab = {};
        } else {
            return false;
        }
        return true;
    }

    // Changes only the group's state. Text already gathered keeps its format, and the new one
    // takes effect when the next character arrives and Text compares the two.
    void CharacterPart(TRtfState& s, const std::string& w, bool hasArg, long arg, bool on) {
        TRtfFormat& f = s.Format;
        if (w == "line") {
            Char(LineBreak);
        } else if (w == "tab") {
            Char('\t');
        } else if (w == "b") {
            f.Bold = on;
        } else if (w == "i") {
            f.Italic = on;
        } else if (w == "strike") {
            f.Strike = on;
        } else if (w == "protect") {
            f.Protected = on;
        } else if (w == "ul") {
            f.Underline = on ? TRtfUnderline::Solid : TRtfUnderline::None;
        } else if (w == "ulnone") {
            f.Underline = TRtfUnderline::None;
        } else if (const TRtfUnderline* kind = UnderlineOf(w)) {
            f.Underline = on ? *kind : TRtfUnderline::None;
        } else if (w == "super" || w == "sub" || w == "nosupersub") {
            f.VerticalPos = w == "super" ? TRtfVertical::Super
                            : w == "sub" ? TRtfVertical::Sub
                                         : TRtfVertical::Normal;
        } else if (w == "cf" && hasArg) {
            f.Color = static_cast<int>(std::clamp(arg, -1L, 0xFFFFL));
        } else if ((w == "highlight" || w == "cb" || w == "chcbpat") && hasArg) {
            f.BackColor = static_cast<int>(std::clamp(arg, -1L, 0xFFFFL));
        } else if (w == "fs" && hasArg && arg > 0) {
            f.HalfPoints = static_cast<int>(std::min(arg, 3276L));
        } else if (w == "f" && hasArg) {
            s.Font = static_cast<int>(arg);
        } else if (w == "plain") {
            f = TRtfFormat{};
        } else if (w == "uc" && hasArg) {
            s.UnicodeSkip = static_cast<int>(std::clamp(arg, 0L, 16L));
        } else if (w == "u" && hasArg) {
            // The argument is a signed 16-bit number, so units above 32767 come as negatives:
            // -10179 + 65536 = 0xD83D.
            Unicode(static_cast<char16_t>(arg < 0 ? arg + 65536 : arg));
            FPendingSkip = s.UnicodeSkip;
        }
    }

    static const TRtfUnderline* UnderlineOf(const std::string& w) {
        static const std::pair<const char*, TRtfUnderline> kinds[] = {
            {"ulw", TRtfUnderline::Words},       {"uldb", TRtfUnderline::Double},
            {"uld", TRtfUnderline::Dotted},      {"uldash", TRtfUnderline::Dashed},
            {"uldashd", TRtfUnderline::DashDot}, {"uldashdd", TRtfUnderline::DashDotDot},
            {"ulwave", TRtfUnderline::Wave},     {"ulth", TRtfUnderline::Thick},
        };
        // Whole words are compared, so "uld" doesn't match "uldb". The table is static, which
        // keeps the returned pointer valid after the call.
        for (const auto& [name, kind] : kinds)
            if (w == name)
                return &kind;
        return nullptr;
    }

    // A UTF-16 unit of \uN; a surrogate pair makes one character.
    void Unicode(char16_t u) {
        if (u >= 0xD800 && u < 0xDC00) {
            FHighSurrogate = u;
            return;
        }
        if (u >= 0xDC00 && u < 0xE000) {
            // 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A low half
            // without a high one before it is dropped.
            if (FHighSurrogate)
                Char(0x10000 + ((char32_t(FHighSurrogate) - 0xD800) << 10) + (u - 0xDC00));
            FHighSurrogate = 0;
            return;
        }
        FHighSurrogate = 0;
        Char(u);
    }

    // A view only: the caller's text has to outlive the reader.
    std::string_view FIn;
    size_t FPos = 0;
    TRtfSink& FSink;
    std::vector<TRtfState> FStack;
    std::map<int, std::string> FFonts;
    std::string FFontName;
    std::vector<uint32_t> FColors;
    uint32_t FColor = 0;
    // Tells an entry with all components 0, which is black, from an empty one, which is automatic.
    bool FColorSet = false;
    TCodePage FCodePage = TCodePage::Cp1252;
    bool FStarDest = false;
    int FPendingSkip = 0;
    // The first half of a surrogate pair waiting for its second; 0 when none waits.
    char16_t FHighSurrogate = 0;
    // Text of one format not yet passed to the sink.
    std::string FRun;
    TRtfFormat FRunFormat;
    std::string FListText;  // of the last \pntext, until the paragraph's text
    bool FNumbered = false; // the paragraphs since \pard are numbered
    // Paragraph properties are the text's, not its groups': writers restate them with \pard.
    TRtfParagraph FPara;
    TRtfTab FTab;                // the kind and leader of the tab stop being stated
    bool FOpenParagraph = false; // text came after the last \par
    size_t FPictDepth = 0;       // the stack depth of the picture being read; 0 outside one
    TRtfPicture FPicture;
    bool FPictureKnown = false;                // a PNG or JPEG picture
    int FPictureWidth = 0, FPictureHeight = 0; // pixels
    // The first hex digit of a pair, -1 when none waits, as 0 is a digit itself.
    int FHalfByte = -1;
};

// Gathers the text of the runs in FLine and closes a line at each U+2028 and each paragraph end.
// Formats and paragraph properties are ignored.
class TPlainLines : public TRtfSink {
public:
    void Text(const std::string& utf8, const TRtfFormat&) override {
        const std::string lineBreak = "\u2028";
        size_t from = 0;
        // A run may hold several breaks: "a", break, "b" closes the line "a" and leaves "b" open,
        // to be continued by the next run.
        for (size_t at; (at = utf8.find(lineBreak, from)) != std::string::npos;
             from = at + lineBreak.size()) {
            FLine += utf8.substr(from, at - from);
            EndLine();
        }
        FLine += utf8.substr(from);
    }
    // An empty paragraph gives an empty line, so blank lines survive.
    void Paragraph(const TRtfParagraph&) override { EndLine(); }
    void LastParagraph(const TRtfParagraph&) override {
        // Without this test, text ending in \line would gain an empty line at its end.
        if (!FLine.empty())
            EndLine();
    }
    std::vector<std::string> Lines;

private:
    void EndLine() {
        Lines.push_back(FLine);
        FLine.clear();
    }
    std::string FLine;
};

} // namespace

bool IsRtfText(std::string_view text) {
    if (text.size() < 5)
        return false;
    std::string head(text.substr(0, 5));
    // toupper is undefined for negative values, which bytes above 127 would be where char is
    // signed.
    for (char& c : head)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return head == "{\\RTF";
}

void ReadRtf(std::string_view rtf, TRtfSink& sink) {
    TRtfReader(rtf, sink).Run();
}

std::vector<std::string> StoredTextLines(std::string_view text) {
    if (IsRtfText(text)) {
        // RTF that nests too deep, holds too large a picture or has a wrong \bin length is
        // returned as the lines of its raw source, so the caller gets text and not the error.
        try {
            return RtfPlainLines(text);
        } catch (const ERtfError&) {
        }
    }
    return TextLines(text);
}

std::vector<std::string> RtfPlainLines(std::string_view rtf) {
    TPlainLines lines;
    ReadRtf(rtf, lines);
    // A member of a local object isn't moved on return by itself; without the move the whole list
    // would be copied.
    return std::move(lines.Lines);
}

} // namespace tarvo
