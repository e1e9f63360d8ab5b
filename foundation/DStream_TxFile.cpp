/*
 * Reads and writes text files line by line and gives numbered access to the lines of a stream. A
 * TxFile reader pulls bytes through one window, buf; Restart looks for a byte order mark there,
 * which decides how ReadRawLine splits the text and whether Readln or ReadlnA has to convert. A
 * writer gathers its output in w until the buffer overflows, Flush is called or the object dies.
 * DetekujOddelovace samples a reader to guess separators. TLstSoubor appends finished lines to a
 * list file, and TLstTxtStream keeps a sortable index of line positions.
 */
#include "foundation/DStream_TxFile.h"

#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Records.h" // UserFormatSettings, DecimalSepA
#include "platform/Messages.h"
#include "platform/Path.h" // FileExists
#include "platform/Utf8.h" // AppendUtf8

#include <algorithm>
#include <cstring>
#include <limits>

namespace tarvo {

using platform::TSeekOrigin;

namespace {

// EofMark ends a line just as CR and LF do, but does not end the reading: bytes after it come out
// as further lines.
bool IsLineEnd(uint8_t c) {
    return c == '\n' || c == '\r' || c == EofMark;
}

} // namespace

// TxFile

TxFile::TxFile(const std::string& name, uint32_t mode, bool writer) : TEFileStream(name, mode), fwr(writer) {}

TxFile::TxFile(const std::string& name, platform::TFileHandle handle)
    : TEFileStream(name, fmOpenReadWrite | fmShareExclusive, std::move(handle)), fwr(true) {}

void WriteTextFile(const std::string& fileName, const std::function<void(TxFile& out)>& write,
                   platform::TFileRights rights) {
    platform::WriteFileAtomic(
        fileName,
        [&](const platform::TFileHandle& file) {
            const auto out = TxFile::openW(fileName, file.Duplicate());
            write(*out);
            // Written out here so that an error leaves the callback as an exception; left to the
            // destructor, it would only become a notice and WriteFileAtomic would not learn of it.
            out->Flush();
        },
        rights);
}

void WriteTextLines(const std::string& fileName, const std::vector<std::string>& lines) {
    WriteTextFile(fileName, [&lines](TxFile& out) {
        for (const std::string& l : lines)
            out.Writeln(l);
    });
}

std::unique_ptr<TxFile> TxFile::openR(const std::string& jm) {
    std::unique_ptr<TxFile> f(new TxFile(jm, fmOpenRead | fmShareDenyNone, false));
    f->buf.resize(bLen);
    f->Restart();
    return f;
}

std::unique_ptr<TxFile> TxFile::openW(const std::string& jmw, bool) {
    std::unique_ptr<TxFile> f(new TxFile(jmw, fmCreate, true));
    f->w.reserve(bLen);
    // A writer gets no read buffer, so feof is true from the start and a loop on eof() reads
    // nothing.
    f->feof = true;
    return f;
}

std::unique_ptr<TxFile> TxFile::openW(const std::string& jmw, platform::TFileHandle handle) {
    std::unique_ptr<TxFile> f(new TxFile(jmw, std::move(handle)));
    f->w.reserve(bLen);
    f->feof = true;
    return f;
}

// Appends to jma, or creates it. An existing file is first read through to its end, only so that
// fnline starts at its line count and the lines written later are numbered on from there.
std::unique_ptr<TxFile> TxFile::openA(const std::string& jma, bool) {
    const bool exists = platform::FileExists(jma);
    std::unique_ptr<TxFile> f(new TxFile(jma, exists ? fmOpenReadWrite | fmShareDenyRead : fmCreate, true));
    if (exists) {
        f->buf.resize(bLen);
        f->Restart();
        std::string line;
        while (!f->feof)
            f->ReadRawLine(line);
        f->buf = {};
    }
    f->Seek(0, TSeekOrigin::soEnd);
    f->w.reserve(bLen);
    f->feof = true;
    return f;
}

// Writes what is still in w while the base class has the file open. An exception must not leave a
// destructor, so a failure is only shown; callers who need to know of it call Flush first.
TxFile::~TxFile() {
    try {
        WriteOut();
    } catch (const std::exception& e) {
        ShowStreamNotice(FileName() + "\r" + e.what());
    }
}

// Puts a reader back at the start with an empty window and detects the byte order mark again.
// ffBom becomes the length of the mark: 2 for UTF-16 little-endian, 3 for UTF-8, 0 for none, which
// is read as ANSI. The mark counts in fpozice but is not part of the first line.
void TxFile::Restart() {
    Seek(0, TSeekOrigin::soBeginning);
    fnline = 0;
    fpozice = 0;
    fdelka = Size();
    feof = fdelka == 0;
    bPos = 0;
    bPoc = 0;
    ffBom = 0;
    // The result is ignored because a file may be shorter than three bytes; the tests below check
    // bPoc before they look at buf.
    GetBuf(3);
    if (fdelka > 1 && bPoc >= 2 && buf[0] == 0xFF && buf[1] == 0xFE) {
        ffBom = 2;
        Consume(2);
    } else if (fdelka > 2 && bPoc >= 3 && buf[0] == 0xEF && buf[1] == 0xBB && buf[2] == 0xBF) {
        ffBom = 3;
        Consume(3);
    }
}

// Makes at least Need unread bytes available from bPos, or returns false when one more read does
// not yield them. The unread rest moves to the front of buf first, so pointers and indexes into
// buf taken before the call are no longer valid.
bool TxFile::GetBuf(int32_t Need) {
    if (bPoc - bPos >= Need)
        return true;
    const int32_t rest = bPoc - bPos;
    std::memmove(buf.data(), buf.data() + bPos, static_cast<size_t>(rest));
    bPos = 0;
    bPoc = rest + std::max(Read(buf.data() + rest, bLen - rest), 0);
    return bPoc >= Need;
}

void TxFile::Consume(int32_t n) {
    bPos += n;
    fpozice += n;
}

// Appends bytes up to the next line end, over as many windows as it takes. Bytes beyond maxLen are
// consumed but not stored: with maxLen 5, "abcdefgh" gives "abcde", cut becomes true, and the next
// call still begins at the next line.
void TxFile::ReadByteLine(std::string& line, bool& ended, size_t maxLen, bool& cut) {
    for (;;) {
        if (!GetBuf()) {
            // The end shows only when a read finds nothing left. After a final line end feof is
            // still false, and one more call returns an empty line that is not counted.
            feof = true;
            return;
        }
        const uint8_t* p = buf.data() + bPos;
        const uint8_t* e = buf.data() + bPoc;
        const uint8_t* t = std::find_if(p, e, [](uint8_t c) { return IsLineEnd(c); });
        const size_t n = static_cast<size_t>(t - p);
        const size_t room = maxLen - std::min(maxLen, line.size());
        cut = cut || n > room;
        line.append(reinterpret_cast<const char*>(p), std::min(n, room));
        Consume(static_cast<int32_t>(t - p));
        if (t == e)
            continue;
        // Copied out because the GetBuf below may move the window under t.
        const uint8_t c = *t;
        Consume(1);
        // A CR takes a following LF with it; only the next call may find the end of the file.
        if (c == '\r' && GetBuf() && buf[bPos] == '\n')
            Consume(1);
        ended = true;
        return;
    }
}

// Decodes little-endian 16-bit units to UTF-8. A surrogate without its partner becomes U+FFFD.
// maxLen counts UTF-8 bytes, and a character is stored whole or not at all.
void TxFile::ReadUtf16Line(std::string& line, bool& ended, size_t maxLen, bool& cut) {
    auto unitAt = [this](int32_t i) { return static_cast<uint16_t>(buf[i] | buf[i + 1] << 8); };
    uint16_t high = 0; // a high surrogate waiting for its low half
    const auto append = [&](uint32_t c) {
        const size_t n = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; // its UTF-8 bytes
        // Once one character is dropped, all later ones are too, even if they would fit: with
        // maxLen 4, "ab€c" gives "ab", since the euro sign needs 3 bytes and 2 are left.
        if (cut || n > maxLen - line.size()) {
            cut = true;
            return;
        }
        platform::AppendUtf8(line, c);
    };
    auto flushHigh = [&] {
        if (high != 0)
            append(0xFFFD);
        high = 0;
    };
    for (;;) {
        if (!GetBuf(2)) {
            feof = true; // an odd last byte is no character
            flushHigh();
            return;
        }
        const uint16_t u = unitAt(bPos);
        Consume(2);
        if (u == '\n' || u == '\r' || u == EofMark) {
            flushHigh();
            if (u == '\r' && GetBuf(2) && unitAt(bPos) == '\n')
                Consume(2);
            ended = true;
            return;
        }
        if (u >= 0xD800 && u < 0xDC00) {
            flushHigh();
            high = u;
        } else if (u >= 0xDC00 && u < 0xE000) {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            if (high != 0)
                append(0x10000 + ((uint32_t{high} - 0xD800) << 10) + (u - 0xDC00));
            else
                append(0xFFFD);
            high = 0;
        } else {
            flushHigh();
            append(u);
        }
    }
}

// Gives the line in the file's own bytes, or as UTF-8 when the file is UTF-16; callers test only
// ffBom == 0 to know which they hold.
void TxFile::ReadRawLine(std::string& line, size_t maxLen, bool* cut) {
    line.clear();
    bool ended = false, dropped = false;
    if (ffBom == 2)
        ReadUtf16Line(line, ended, maxLen, dropped);
    else
        ReadByteLine(line, ended, maxLen, dropped);
    // A last line without a line end counts if it had text, even when maxLen 0 dropped all of it;
    // the empty read at the end of the file does not count.
    if (ended || !line.empty() || dropped)
        ++fnline;
    if (cut)
        *cut = dropped;
}

std::string TxFile::Readln() {
    std::string line;
    ReadRawLine(line);
    return ffBom == 0 ? AnsiToUtf8(line) : line;
}

std::string TxFile::ReadlnA() {
    std::string line;
    ReadRawLine(line);
    return ffBom == 0 ? line : Utf8ToAnsi(line);
}

// MaxLen applies before the conversion, so in a file with a byte order mark it limits UTF-8 bytes,
// not ANSI characters.
std::string TxFile::ReadlnA(size_t MaxLen, bool& Cut) {
    std::string line;
    ReadRawLine(line, MaxLen, &Cut);
    return ffBom == 0 ? line : Utf8ToAnsi(line);
}

void TxFile::WriteOut() {
    if (w.empty())
        return;
    WriteBuffer(w.data(), static_cast<int32_t>(w.size()));
    // Cleared only after the write, so the text is still in w if WriteBuffer raises.
    w.clear();
}

void TxFile::Write_A(std::string_view Line) {
    if (Line.empty())
        return;
    if (w.size() + Line.size() > static_cast<size_t>(bLen))
        WriteOut();
    // A piece of bLen bytes or more bypasses w. The order is kept, because w is empty by then:
    // either it was empty already or the step above wrote it out.
    if (Line.size() >= static_cast<size_t>(bLen))
        WriteBuffer(Line.data(), static_cast<int32_t>(Line.size()));
    else
        w.append(Line);
}

// The preamble goes out at the current place in the output, so the encoding has to be set before
// the first text. The object is not copied and must live as long as lines are written; null
// returns to ANSI.
void TxFile::SetEncoding(const TTextEncoding* encoding) {
    FEncoding = encoding;
    if (FEncoding)
        Write_A(FEncoding->GetPreamble());
}

void TxFile::Write_(std::string_view Line) {
    Write_A(FEncoding ? FEncoding->GetBytes(Line) : Utf8ToAnsi(Line));
}

void TxFile::WritelnA(std::string_view line) {
    Write_A(line);
    Write_A("\r\n");
    ++fnline;
}

void TxFile::Writeln(std::string_view line) {
    WritelnA(FEncoding ? FEncoding->GetBytes(line) : Utf8ToAnsi(line));
}

void TxFile::Flush() {
    WriteOut();
    TEFileStream::Flush();
}

// DetekujOddelovace

namespace {

// What one line shows: counts outside quotes for the separators and the blank.
struct TLineSeps {
    int32_t semicolons = 0, commas = 0, dots = 0, blanks = 0, slashes = 0, quotes = 0, apostrophes = 0;
};

// Trims the line and folds each run of spaces into one, so that aligned columns do not look like
// many separators. Tabs become 0x1E, which CountSeps ignores, yet at either end they are trimmed
// like blanks.
std::string NormalizeLine(std::string line) {
    std::replace(line.begin(), line.end(), '\t', '\x1E');
    auto isTrimmed = [](char c) { return static_cast<uint8_t>(c) <= ' '; };
    const auto first = std::find_if_not(line.begin(), line.end(), isTrimmed);
    const auto last = std::find_if_not(line.rbegin(), line.rend(), isTrimmed).base();
    std::string out;
    // For a line of blanks only, first lies behind last; the comparison with < then gives an empty
    // result.
    for (auto it = first; it < last; ++it)
        if (*it != ' ' || out.empty() || out.back() != ' ')
            out += *it;
    return out;
}

TLineSeps CountSeps(const std::string& line) {
    TLineSeps n;
    for (const char c : line) {
        // A separator counts only while both quote counts are even: "a;b";c in double quotes as
        // shown has one semicolon, not two.
        const bool outside = n.quotes % 2 == 0 && n.apostrophes % 2 == 0;
        switch (c) {
        case '"':
            ++n.quotes;
            break;
        case '\'':
            ++n.apostrophes;
            break;
        case '/':
            ++n.slashes;
            break;
        case ';':
            n.semicolons += outside;
            break;
        case ',':
            n.commas += outside;
            break;
        case '.':
            n.dots += outside;
            break;
        case ' ':
            n.blanks += outside;
            break;
        default:
            break;
        }
    }
    return n;
}


} // namespace

// Guesses the separators from up to 1001 lines and leaves File at its start again. The totals
// count lines that contain a character, not its occurrences, so one line full of commas weighs as
// much as a line with a single one.
void DetekujOddelovace(TxFile& File, char& DecimalSep, char& ColumnSep, char& QuoteChar,
                       int32_t& SlashLines) {
    int32_t J = 0, K = 0, S = 0, C = 0, D = 0, B = 0;
    SlashLines = 0;
    File.Restart();
    for (int32_t i = 0; i < 1001 && !File.eof(); ++i) {
        const TLineSeps n = CountSeps(NormalizeLine(File.ReadlnA()));
        J += n.apostrophes > 0 && n.apostrophes % 2 == 0;
        K += n.quotes > 0 && n.quotes % 2 == 0;
        S += n.semicolons > 0;
        C += n.commas > 0;
        D += n.dots > 0;
        B += n.blanks > 0;
        SlashLines += n.slashes > 0;
    }
    File.Restart();

    // Only lines with an even, nonzero number of quotes vote; on a tie the double quote wins.
    QuoteChar = J > K ? '\'' : K > 0 ? '"' : '\0';
    DecimalSep = '\0';
    ColumnSep = '\0';
    // Dots on more lines than commas make the dot the decimal separator: "1.5;2.5" gives '.' and
    // ';'.
    if (D > C) {
        DecimalSep = '.';
        if (S > 0)
            ColumnSep = B <= S ? ';' : C > B ? ',' : ' ';
        else if (B > 0)
            ColumnSep = C > B ? ',' : ' ';
        else if (C > 0)
            ColumnSep = ',';
    } else if (C == 0) {
        // Neither dots nor commas occur here, so the decimal separator is left to the default
        // below.
        if (S > 0)
            ColumnSep = B <= S ? ';' : ' ';
        else if (B > 0)
            ColumnSep = ' ';
    } else if (S > 0) {
        // Commas beside semicolons are taken as decimal: "1,5;2,5" gives ';' and ','.
        ColumnSep = ';';
        DecimalSep = ',';
    } else if (B > 0) {
        ColumnSep = ' ';
        DecimalSep = ',';
    }
    // Reached undecided when commas are the only candidate, as in "1,2", or when nothing was
    // found, as with tabs; the settings then decide.
    if (ColumnSep == '\0')
        ColumnSep = ListSeparatorA();
    if (DecimalSep == '\0')
        DecimalSep = RecordsCtx().DecimalSepA;
}

// TLstSoubor

TLstSoubor::TLstSoubor(const std::string& jm, bool Prepsat, uint16_t CP) : CP_Prn(CP) {
    if (Prepsat || !platform::FileExists(jm)) {
        // The temporary closes the new, empty file at the end of this block, before it is opened
        // again below with a mode that lets others read it.
        const TEFileStream created(jm, fmCreate);
    }
    fs = std::make_unique<TEFileStream>(jm, fmOpenReadWrite | fmShareDenyWrite);
}

TLstSoubor::~TLstSoubor() = default;

// Collects text in S until a call with crlf completes the line; only then is it recoded and
// written. A last piece without crlf stays in S and does not reach the file.
void TLstSoubor::Add(bool crlf, std::string_view t) {
    S += t;
    if (!crlf)
        return;
    std::string line;
    if (CP_Prn == 1)
        line = RecodeHighChars(Tab1250Kam, Utf8ToCodePage(S, '?'));
    else if (CP_Prn == 2)
        line = RecodeHighChars(Tab1250852, Utf8ToCodePage(S, '?'));
    else
        line = Utf8ToAnsi(S);
    line += "\r\n";
    // CopyToStream uses the same file position, so each line seeks the end anew.
    fs->Seek(0, TSeekOrigin::soEnd);
    fs->WriteBuffer(line.data(), static_cast<int32_t>(line.size()));
    // S is emptied before Notify, so a line added by a message handler run from there starts
    // clean.
    S.clear();
    if (FUpdateCount == 0)
        Notify();
}

// Only the outermost EndUpdate notifies, once for all lines added meanwhile; a surplus call does
// nothing.
void TLstSoubor::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Notify();
}

void TLstSoubor::Notify() {
    auto& bus = platform::MessageBus();
    if (bus.MainWindow() != 0)
        bus.Post(bus.MainWindow(), GDM_LSTLINE);
    bus.processPendingMessages();
}

void TLstSoubor::CopyToStream(platform::TStream& st) {
    const int64_t pos = fs->Position();
    st.CopyFrom(*fs, 0);
    fs->SetPosition(pos);
}

void TLstSoubor::Backup(int32_t BackT) {
    fs->Backup(BackT);
}

// TLstTxtStream

TLstTxtStream::TLstTxtStream(platform::TStream& st) : fSt(st) {
    lPtr = std::make_unique<TFile_Rec>("$.$", fmCreate, 0, static_cast<int32_t>(sizeof(TLineEntry)),
                                       styBuffered);
    NaplnLPtr();
}

TLstTxtStream::~TLstTxtStream() = default;

int32_t TLstTxtStream::Count() const {
    return lPtr ? lPtr->NumRec() : 0;
}

// Builds one entry per line with its start and its length including the line end: "a\r\nb" gives
// {0, 3} and {3, 1}. Unlike in TxFile, a lone LF does not end a line.
void TLstTxtStream::NaplnLPtr() {
    lPtr->Clear();
    const int64_t size = fSt.Size();
    // Entries hold 32-bit positions; a longer text raises with the index already emptied.
    if (size > std::numeric_limits<uint32_t>::max())
        throw platform::EStreamError("Text je pro zobrazení příliš dlouhý");
    len = static_cast<uint32_t>(std::max<int64_t>(size, 0));
    if (len == 0)
        return;
    auto add = [this](uint32_t start, uint32_t end) {
        const TLineEntry e{start, end - start};
        lPtr->AddRec(&e);
    };
    constexpr int32_t block = 32768;
    std::vector<uint8_t> data(block);
    uint32_t lineStart = 0;
    bool pendingCR = false; // the block before ended with a CR
    uint8_t lastByte = 0;
    fSt.SetPosition(0);
    for (uint32_t blockStart = 0; blockStart < len;) {
        const auto n = static_cast<int32_t>(std::min<uint32_t>(block, len - blockStart));
        fSt.ReadBuffer(data.data(), n);
        lastByte = data[n - 1];
        int32_t i = 0;
        // The CR that ended the last block may have its LF here. With the CR at byte 32767 and the
        // LF at 32768, the line ends at 32769 instead of leaving a stray LF to the next line.
        if (pendingCR) {
            i = data[0] == '\n' ? 1 : 0;
            add(lineStart, blockStart + i);
            lineStart = blockStart + i;
            pendingCR = false;
        }
        while (i < n) {
            const auto* cr = static_cast<const uint8_t*>(std::memchr(data.data() + i, '\r', n - i));
            if (cr == nullptr)
                break;
            const auto k = static_cast<int32_t>(cr - data.data());
            // The byte after the CR is not loaded yet, so the decision waits for the next block;
            // this also keeps data[k + 1] below within the bytes read.
            if (k + 1 == n) {
                pendingCR = true;
                break;
            }
            i = k + 1 + (data[k + 1] == '\n');
            add(lineStart, blockStart + i);
            lineStart = blockStart + i;
        }
        blockStart += n;
    }
    if (pendingCR) {
        add(lineStart, len);
        lineStart = len;
    }
    // One EofMark at the very end is not text; if nothing else follows the last line end, no entry
    // is added.
    const uint32_t end = lastByte == EofMark ? len - 1 : len;
    if (lineStart < end)
        add(lineStart, end);
}

bool TLstTxtStream::Entry(int32_t index, TLineEntry& e) {
    return index >= 1 && index <= Count() && lPtr->ReadRecNum(&e, index);
}

// Returns UTF-8 without the line end. A number outside 1 .. Count() gives an empty string, the
// same as an empty line.
std::string TLstTxtStream::GetLine(int32_t index) {
    TLineEntry e;
    if (!Entry(index, e))
        return {};
    std::string s(e.Len, '\0');
    fSt.SetPosition(e.Start);
    s.resize(static_cast<size_t>(std::max(fSt.Read(s.data(), static_cast<int32_t>(e.Len)), 0)));
    if (!s.empty() && s.back() == '\n')
        s.pop_back();
    if (!s.empty() && s.back() == '\r')
        s.pop_back();
    // Both recodings work on single ANSI bytes, so they must come before the conversion to UTF-8.
    if (TxFileCtx().LstTxtRecodeTable != nullptr)
        s = RecodeHighChars(*TxFileCtx().LstTxtRecodeTable, s);
    if (odhackuj)
        s = RecodeHighChars(Tab1250Ascii, s);
    return AnsiToUtf8(s);
}

int64_t TLstTxtStream::SeekSt(int32_t index) {
    TLineEntry e;
    if (!Entry(index, e))
        return -1;
    fSt.SetPosition(e.Start);
    return e.Start;
}

void TLstTxtStream::SaveToFile(const std::string& jm) {
    const auto f = TxFile::openW(jm);
    for (int32_t i = 1; i <= Count(); ++i)
        f->Writeln(GetLine(i));
    f->Flush();
}

// Reorders the index only; the text stays as it is. Each key record holds LenR bytes filled by
// GetRec and then the line number, so with LenR 10 the number lies at bytes 10 to 13, where Comp
// can use it to break ties.
void TLstTxtStream::Sort(int32_t LenR, const TStrToSrtRec& GetRec, const TSortComp& Comp) {
    if (LenR < 0 || LenR > 4093)
        throw platform::ERangeError();
    const int32_t count = Count();
    TFile_Rec keys("$.$", fmCreate, 0, LenR + 4, styBuffered);
    std::vector<uint8_t> rec(static_cast<size_t>(LenR) + 4);
    for (int32_t i = 1; i <= count; ++i) {
        // Bytes that GetRec leaves unset are then zero, not remains of the line before.
        std::fill(rec.begin(), rec.end(), uint8_t{0});
        GetRec(GetLine(i), rec.data());
        std::memcpy(rec.data() + LenR, &i, 4);
        keys.AddRec(rec.data());
    }
    // Outside the try block, so an error in sorting reaches the caller, while one in building the
    // new index does not.
    keys.Sort(Comp);
    try {
        auto sorted = std::make_unique<TFile_Rec>("$.$", fmCreate, 0,
                                                  static_cast<int32_t>(sizeof(TLineEntry)), styBuffered);
        for (int32_t r = 1; r <= count; ++r) {
            keys.ReadRecNum(rec.data(), r);
            int32_t line = 0;
            std::memcpy(&line, rec.data() + LenR, 4);
            TLineEntry e;
            if (!Entry(line, e))
                return;
            sorted->AddRec(&e);
        }
        // Replaced only when complete, since Entry reads the old index up to the last record.
        lPtr = std::move(sorted);
    } catch (const std::exception&) {
        // The old order stays.
    }
}

} // namespace tarvo
