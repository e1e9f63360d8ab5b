/*
 * Tests reading and writing text files line by line, guessing column separators, the protocol file
 * and its announcements, and an index of lines over a stream. Most tests put exact bytes into a
 * temporary folder or a memory stream, run the class on them and compare lines, counters or the
 * resulting bytes. Tables of cases carry the edge conditions, and the failing case is named in the
 * message. Two settings contexts are shared state: the separator test changes one after creating a
 * fresh program state, and the stream test changes the other and puts it back itself.
 */
#include "foundation/DStream_TxFile.h"

#include "StreamTestFiles.h"
#include "foundation/tests/BytesStream.h"
#include "foundation/tests/ProgramState.h"
#include "foundation/DSysUtil_Records.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace tarvo;
using tarvo::test::FileCount;
using tarvo::test::TBytesStream;
using tarvo::test::TTestDir;
using tarvo::test::WriteBytes;

namespace {

using TLines = std::vector<std::string>;

// Every line up to the end; the empty read that finds the end is not a line.
TLines ReadAll(TxFile& f, bool ansi) {
    // eof() turns true only on a read that finds nothing more, so a file ending in a line end
    // gives one extra empty string, which is dropped. An empty line read while eof() is still
    // false is real and is kept.
    TLines lines;
    while (!f.eof()) {
        std::string line = ansi ? f.ReadlnA() : f.Readln();
        if (f.eof() && line.empty())
            break;
        lines.push_back(line);
    }
    return lines;
}

// Stores each 16-bit unit low byte first, so U+017D becomes 7D 01 after the mark FF FE. A
// character above U+FFFF is already two units in the input and takes four bytes.
std::string Utf16(std::u16string_view s, bool bom = true) {
    std::string out = bom ? "\xFF\xFE" : "";
    for (const char16_t c : s) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// Lines are numbered from 1, and Count() is itself a valid number.
TLines AllLines(TLstTxtStream& t) {
    TLines lines;
    for (int32_t i = 1; i <= t.Count(); ++i)
        lines.push_back(t.GetLine(i));
    return lines;
}

// Receives the main window's messages.
struct TMainWindow {
    // The registered handler holds this object's address, so the object must stay where it is
    // until the destructor resets the bus. The constructor resets the bus first, so that handlers
    // left from earlier do not take part.
    std::vector<uint32_t> Messages;
    TMainWindow() {
        auto& bus = platform::MessageBus();
        bus.Reset();
        bus.SetMainWindow(bus.Register([this](platform::TMessage& m) { Messages.push_back(m.Msg); }));
    }
    ~TMainWindow() { platform::MessageBus().Reset(); }
};

// The same text in both encodings; tests convert from one and expect the other, so the two must be
// changed together.
const std::string PrilisUtf8 = "Příliš žluťoučký kůň";
const std::string Prilis1250 = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2";

} // namespace

// Temporary files go to a TempDir of the test's own.
class DStream_TxFile : public ::testing::Test {
    tarvo::test::TTempDirGuard FTemp;
};

TEST_F(DStream_TxFile, ReadlnSplitsAtEveryLineEnd) {
    struct Case {
        const char* what;
        std::string bytes;
        TLines lines;
    };
    // With 16383 letters the CR is at offset 16383 and the LF at 16384, so the pair straddles a
    // 16384-byte boundary and must still count as one line end.
    const std::string longA(16383, 'a');
    // In "CR CR LF" the first CR ends "A" and the CR LF pair ends an empty line. Outside the code
    // page, the surrogate pair gives a single question mark and the Cyrillic letter another. The
    // literal with \x1A is split because a hex escape would swallow the following B as a digit.
    const Case cases[] = {
        {"mixed ends", "A\r\nB\nC", {"A", "B", "C"}},
        {"lone CR", "A\rB", {"A", "B"}},
        {"final end", "A\r\n", {"A"}},
        {"empty file", "", {}},
        {"empty lines", "A\n\nB\n", {"A", "", "B"}},
        {"CR CR LF", "A\r\r\nB", {"A", "", "B"}},
        {"end-of-file mark",
         "A\x1A"
         "B",
         {"A", "B"}},
        {"CR LF across blocks", longA + "\r\nb", {longA, "b"}},
        {"one byte is no mark", "\xFF", {"\xFF"}},
        {"mark alone", "\xFF\xFE", {}},
        {"UTF-16", Utf16(u"\u017D\r\nb\rc\nd"), {"\x8E", "b", "c", "d"}},
        {"UTF-16 odd byte", Utf16(u"ab") + "x", {"ab"}},
        {"UTF-16 outside the code page", Utf16(u"\U0001F600\u0416"), {"??"}},
        {"UTF-8", "\xEF\xBB\xBF\xC4\x8D\nx", {"\xE8", "x"}},
        {"8-bit", Prilis1250 + "\r\n", {Prilis1250}},
    };
    TTestDir dir;
    const std::string name = dir.Path + "/t.txt";
    for (const auto& c : cases) {
        WriteBytes(name, c.bytes);
        auto f = TxFile::openR(name);
        EXPECT_EQ(ReadAll(*f, true), c.lines) << c.what;
        // The empty read that meets the end must not raise the line count.
        EXPECT_EQ(f->nline(), static_cast<int32_t>(c.lines.size())) << c.what;
        // The position ends at the file size with the byte order mark included. A trailing half of
        // a UTF-16 unit is not consumed, so that one case stops a byte earlier.
        EXPECT_EQ(f->pozice(),
                  static_cast<int64_t>(c.bytes.size()) - (c.what == std::string("UTF-16 odd byte")))
            << c.what;
    }
}

TEST_F(DStream_TxFile, CappedReadDropsTheRestOfTheLine) {
    struct Case {
        const char* what;
        std::string bytes;
        TLines lines;
        std::vector<bool> cut;
    };
    const std::string longA(40000, 'a');
    // The limit is 5. A line of exactly five bytes is not reported as cut. In UTF-16, a, b, č, c
    // take 1+1+2+1 = 5 bytes when counted as UTF-8, so the next č is left out whole. In the UTF-8
    // file the limit falls after the first byte of č, and that lone byte comes back as a question
    // mark.
    const Case cases[] = {
        {"8-bit", "abcdefg\r\nxy\r\nabcde", {"abcde", "xy", "abcde"}, {true, false, false}},
        {"across blocks", longA + "\nz", {"abcde", "z"}, {true, false}},
        {"UTF-16 by whole characters",
         Utf16(u"ab\u010Dc\u010Dd\nq"),
         {"ab\xE8"
          "c",
          "q"},
         {true, false}},
        {"UTF-8 by bytes",
         "\xEF\xBB\xBF"
         "abcd\xC4\x8D\nq",
         {"abcd?", "q"},
         {true, false}},
    };
    TTestDir dir;
    const std::string name = dir.Path + "/t.txt";
    for (const auto& c : cases) {
        std::string bytes = c.bytes;
        // Distinct letters at the start show that the head of the long line is kept and not a
        // later piece; a run of equal letters could not tell them apart.
        if (c.what == std::string("across blocks"))
            bytes.replace(0, 5, "abcde");
        WriteBytes(name, bytes);
        auto f = TxFile::openR(name);
        TLines lines;
        std::vector<bool> cuts;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            bool cut = false;
            lines.push_back(f->ReadlnA(5, cut));
            cuts.push_back(cut);
        }
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(cuts, c.cut) << c.what;
        // A cut line still counts once, since the next read starts after its line end.
        EXPECT_EQ(f->nline(), static_cast<int32_t>(c.lines.size())) << c.what;
    }
}

TEST_F(DStream_TxFile, UnicodeReadlnGivesUtf8) {
    struct Case {
        std::string bytes;
        uint8_t bom;
        TLines lines;
    };
    const Case cases[] = {
        {Prilis1250 + "\n", 0, {PrilisUtf8}},
        {Utf16(u"\u010D\U0001F600\r\n\xDC00"), 2, {"\xC4\x8D\xF0\x9F\x98\x80", "\xEF\xBF\xBD"}},
        {"\xEF\xBB\xBF" + PrilisUtf8, 3, {PrilisUtf8}},
    };
    TTestDir dir;
    const std::string name = dir.Path + "/t.txt";
    for (const auto& c : cases) {
        WriteBytes(name, c.bytes);
        auto f = TxFile::openR(name);
        EXPECT_EQ(f->fBom(), c.bom);
        EXPECT_EQ(ReadAll(*f, false), c.lines) << int(c.bom);
        // Restart must also step over the mark again, or the first line would come back with extra
        // characters in front.
        f->Restart();
        EXPECT_EQ(f->nline(), 0);
        EXPECT_EQ(f->Readln(), c.lines[0]) << "after a restart";
    }
}

TEST_F(DStream_TxFile, EofTurnsTrueOnTheReadAfterTheLastLine) {
    TTestDir dir;
    WriteBytes(dir.Path + "/t.txt", "A\r\nB\r\n");
    auto f = TxFile::openR(dir.Path + "/t.txt");
    EXPECT_EQ(f->ReadlnA(), "A");
    EXPECT_EQ(f->ReadlnA(), "B");
    EXPECT_FALSE(f->eof());
    EXPECT_EQ(f->ReadlnA(), "");
    EXPECT_TRUE(f->eof());
    // Three reads but two lines: the read that reached the end is not counted.
    EXPECT_EQ(f->nline(), 2);
}

TEST_F(DStream_TxFile, WritesLinesInTheAnsiCodePage) {
    TTestDir dir;
    const std::string name = dir.Path + "/w.txt";
    {
        auto f = TxFile::openW(name);
        EXPECT_TRUE(f->eof());
        // Writeln takes UTF-8 and converts it, while WritelnA passes its bytes through as they
        // are.
        f->Writeln(PrilisUtf8);
        f->WritelnA("\x8A");
        // Pieces written without a line end collect on the current line until Writeln("") closes
        // it as "ab". Only the four calls that end a line raise nline().
        f->Write_("");
        f->Write_("a");
        f->Write_A("b");
        f->Writeln("");
        f->Writeln(std::string(20000, 'x'));
        EXPECT_EQ(f->nline(), 4);
    }
    // Read back after the block above has destroyed the writer, so all its output is in the file.
    EXPECT_EQ(TTestDir::Read(name), Prilis1250 + "\r\n\x8A\r\nab\r\n" + std::string(20000, 'x') + "\r\n");
}

// The export writers' UTF-8: the file starts with the bytes of its first character, as an outside reader
// sees it, and the rest is the text as it stands.
TEST_F(DStream_TxFile, Utf8WithoutByteOrderMark) {
    TTestDir dir;
    const std::string name = dir.Path + "/u.txt";
    // Handed over by address, so it is declared outside the callback and outlives the writing.
    const TUTF8EncodingNoBOM utf8;
    WriteTextFile(name, [&](TxFile& out) {
        out.SetEncoding(&utf8);
        out.Writeln(PrilisUtf8);
        out.Write_("ž");
    });
    EXPECT_EQ(TTestDir::Read(name), PrilisUtf8 + "\r\nž");
    // The byte comparison above has already run, so a machine without python3 skips only the
    // second opinion.
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";
    const std::string cmd = "python3 -c \"import sys; b=open(sys.argv[1],'rb').read(); "
                            "sys.exit(0 if b[:3] != b'\\xef\\xbb\\xbf' and b.decode('utf-8').startswith('P\\u0159') else 1)\" '" +
                            name + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(DStream_TxFile, OpenAContinuesAfterTheLastLine) {
    TTestDir dir;
    const std::string name = dir.Path + "/a.txt";
    WriteBytes(name, "1\r\n2\r\n3");
    {
        auto f = TxFile::openA(name);
        // An unterminated last line counts too, so "1, 2, 3" gives 3.
        EXPECT_EQ(f->nline(), 3);
        f->Writeln("4");
        EXPECT_EQ(f->nline(), 4);
        EXPECT_THROW(TxFile::openR(name), platform::EFOpenError) << "kept from other readers meanwhile";
    }
    // No line end is inserted before the appended text: "4" joins the open "3" to make "34",
    // although nline() went up to 4.
    EXPECT_EQ(TTestDir::Read(name), "1\r\n2\r\n34\r\n");
    {
        auto f = TxFile::openA(dir.Path + "/new.txt");
        EXPECT_EQ(f->nline(), 0);
        f->Writeln("x");
    }
    EXPECT_EQ(TTestDir::Read(dir.Path + "/new.txt"), "x\r\n");
}

TEST_F(DStream_TxFile, DetekujOddelovaceGuessesTheSeparators) {
    struct Case {
        const char* text;
        char decimal, column, quote;
        int32_t slashes;
    };
    // A '#' or '|' in the results means the text did not settle that separator and the setting was
    // used. "1.5,2.5" on both lines settles neither, but a second line "3.5" settles both. Text
    // inside quotes does not vote for separators: in "'a;b' c" the space wins, and the quoted
    // "1.5" leaves the decimal unsettled, yet the slash in "x/y" is counted.
    const Case cases[] = {
        {"1,5;2,5\n3,5;4,5\n", ',', ';', '\0', 0},
        {"1.5;2.5\n", '.', ';', '\0', 0},
        {"1.5,2.5\n3.5\n", '.', ',', '\0', 0},
        {"1.5,2.5\n3.5,4.5\n", '#', '|', '\0', 0},
        {"1.5 2.5\n3.5 4.5\n", '.', ' ', '\0', 0},
        {"1.5 2.5 x;y\n3.5 4.5\n", '.', ' ', '\0', 0},
        {"1,5 2,5\n", ',', ' ', '\0', 0},
        {"a;b\nc;d\n", '#', ';', '\0', 0},
        {"a\tb\n", '#', '|', '\0', 0},
        {"'a;b' c\n'd' e\n", '#', ' ', '\'', 0},
        {"\"1.5\";\"x/y\"\n", '#', ';', '"', 1},
        {"  1.5   2.5  \n", '.', ' ', '\0', 0},
        {"", '#', '|', '\0', 0},
    };
    TTestDir dir;
    const std::string name = dir.Path + "/d.txt";
    const test::TFreshProgramState fresh;
    // Values that occur in no sample text, so a fallback cannot be mistaken for a guess.
    RecordsCtx().UserFormatSettings.ListSeparator = u'|';
    RecordsCtx().DecimalSepA = '#';
    for (const auto& c : cases) {
        WriteBytes(name, c.text);
        auto f = TxFile::openR(name);
        // Starting values differ from the expected quote and slash results, so a result that was
        // never assigned fails the test.
        char decimal = 0, column = 0, quote = 'x';
        int32_t slashes = -1;
        DetekujOddelovace(*f, decimal, column, quote, slashes);
        EXPECT_EQ(decimal, c.decimal) << c.text;
        EXPECT_EQ(column, c.column) << c.text;
        EXPECT_EQ(quote, c.quote) << c.text;
        EXPECT_EQ(slashes, c.slashes) << c.text;
        EXPECT_EQ(f->nline(), 0) << "restarted at the end";
    }
}

TEST_F(DStream_TxFile, ProtocolLinesAreWrittenWholeAndAnnounced) {
    TTestDir dir;
    const std::string name = dir.Path + "/p.prn";
    TMainWindow window;
    TLstSoubor p(name, true, 3);
    // False leaves the line open: nothing reaches the file and no message is sent until a call
    // with true completes it, even one with empty text.
    p.Add(false, "abc");
    EXPECT_EQ(TTestDir::Read(name), "");
    EXPECT_TRUE(window.Messages.empty());
    p.Add(true, "");
    EXPECT_EQ(TTestDir::Read(name), "abc\r\n");
    EXPECT_EQ(window.Messages, (std::vector<uint32_t>{GDM_LSTLINE}));
    const std::string longLine(300, 'L');
    p.Add(true, longLine);
    EXPECT_EQ(TTestDir::Read(name), "abc\r\n" + longLine + "\r\n");

    window.Messages.clear();
    // Updates nest. The inner EndUpdate stays silent, and the outer one sends a single message for
    // both lines.
    p.BeginUpdate();
    p.BeginUpdate();
    p.Add(true, "1");
    p.Add(true, "2");
    p.EndUpdate();
    EXPECT_TRUE(window.Messages.empty());
    p.EndUpdate();
    EXPECT_EQ(window.Messages, (std::vector<uint32_t>{GDM_LSTLINE}));
    EXPECT_EQ(p.FileName(), name);
}

TEST_F(DStream_TxFile, ProtocolCodePages) {
    struct Case {
        uint16_t cp;
        std::string bytes;
    };
    // "Žluť" in Windows-1250, Kamenický and CP852.
    const Case cases[] = {{3, "\x8Elu\x9D"}, {1, "\x92lu\x9F"}, {2, "\xA6lu\x9C"}};
    TTestDir dir;
    for (const auto& c : cases) {
        const std::string name = dir.Path + "/p" + std::to_string(c.cp);
        TLstSoubor p(name, true, c.cp);
        p.Add(true, "Žluť");
        EXPECT_EQ(TTestDir::Read(name), c.bytes + "\r\n") << c.cp;
    }
}

TEST_F(DStream_TxFile, ProtocolFileKeepsOrReplacesItsContent) {
    TTestDir dir;
    const std::string name = dir.Path + "/p.prn";
    WriteBytes(name, "old\r\n");
    {
        // False keeps the existing content and appends to it; true starts with an empty file.
        TLstSoubor p(name, false, 3);
        p.Add(true, "new");
        auto reader = TxFile::openR(name);
        EXPECT_EQ(ReadAll(*reader, true), (TLines{"old", "new"})) << "others may read meanwhile";
        TBytesStream copy("");
        p.CopyToStream(copy.S);
        // Two lines of three letters plus CR LF make exactly 10 bytes.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(copy.S.Memory()), 10), "old\r\nnew\r\n");
        // Copying must leave the protocol able to go on writing at its end.
        p.Add(true, "more");
    }
    EXPECT_EQ(TTestDir::Read(name), "old\r\nnew\r\nmore\r\n");
    { TLstSoubor p(name, true, 3); }
    EXPECT_EQ(TTestDir::Read(name), "");
}

TEST_F(DStream_TxFile, LstTxtStreamIndexesLinesEndedByCR) {
    struct Case {
        const char* what;
        std::string bytes;
        TLines lines;
    };
    const std::string longA(32767, 'a');
    // Only CR ends a line here, so an inner LF stays in the text, while one at the very end is
    // dropped. With 32767 letters the CR is the last byte before offset 32768: a following LF
    // belongs to it, but a following "b" must not be lost.
    const Case cases[] = {
        {"CR LF", "x\r\ny", {"x", "y"}},
        {"LF only", "a\nb\n", {"a\nb"}},
        {"final mark", "x\r\n\x1A", {"x"}},
        {"mark after text", "x\x1A", {"x"}},
        {"mark alone", "\x1A", {}},
        {"empty", "", {}},
        {"lone CRs", "a\rb\r", {"a", "b"}},
        {"empty lines", "\r\n\r\n", {"", ""}},
        {"CR LF across blocks", longA + "\r\nb", {longA, "b"}},
        {"CR ends a block", longA + "\rb", {longA, "b"}},
        {"8-bit", Prilis1250, {PrilisUtf8}},
    };
    for (const auto& c : cases) {
        TBytesStream s(c.bytes);
        TLstTxtStream t(s.S);
        EXPECT_EQ(AllLines(t), c.lines) << c.what;
    }
}

TEST_F(DStream_TxFile, LstTxtStreamLinesRecodedSoughtAndSaved) {
    TBytesStream s("k\x9F\xA4\r\nline two\r\n");
    TLstTxtStream t(s.S);
    ASSERT_EQ(t.Count(), 2);
    // Line numbers outside 1 to Count() give an empty string from GetLine and -1 from SeekSt, not
    // an exception.
    EXPECT_EQ(t.GetLine(0), "");
    EXPECT_EQ(t.GetLine(3), "");
    EXPECT_EQ(t.SeekSt(2), 5);
    EXPECT_EQ(s.S.Position(), 5);
    EXPECT_EQ(t.SeekSt(3), -1);

    // The table is applied when a line is fetched, so the index need not be rebuilt after a
    // change. With odhackuj set as well, the accents are removed after recoding: "kťň" becomes
    // "ktn".
    TxFileCtx().LstTxtRecodeTable = &TabKam1250;
    EXPECT_EQ(t.GetLine(1), "kťň");
    t.odhackuj = true;
    EXPECT_EQ(t.GetLine(1), "ktn");
    TxFileCtx().LstTxtRecodeTable = nullptr;
    t.odhackuj = false;

    TTestDir dir;
    t.SaveToFile(dir.Path + "/s.txt");
    EXPECT_EQ(TTestDir::Read(dir.Path + "/s.txt"), "k\x9F\xA4\r\nline two\r\n");
}

TEST_F(DStream_TxFile, LstTxtStreamSortReordersTheIndex) {
    TBytesStream s("pear\r\napple\r\nplum\r\nfig");
    TLstTxtStream t(s.S);
    // Copies at most the three bytes reserved for a key. The comparison reads all three, so each
    // line here has at least that many.
    const TStrToSrtRec key = [](const std::string& line, void* rec) {
        std::memcpy(rec, line.data(), std::min<size_t>(line.size(), 3));
    };
    t.Sort(3, key, [](const void* a, const void* b) -> CompareType {
        const int c = std::memcmp(a, b, 3);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    });
    EXPECT_EQ(AllLines(t), (TLines{"apple", "fig", "pear", "plum"}));
    // The key size is refused before any comparison, so the null function does no harm.
    EXPECT_THROW(t.Sort(4094, key, nullptr), platform::ERangeError);
    // Sorting changed only the index; building it again from the stream restores the file order.
    t.NaplnLPtr();
    EXPECT_EQ(AllLines(t), (TLines{"pear", "apple", "plum", "fig"}));
}
