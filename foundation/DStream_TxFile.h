// Line-oriented text files: TxFile reads lines (8-bit, UTF-16 or UTF-8 by its byte-order mark) or
// writes and appends lines in the ANSI code page; DetekujOddelovace guesses the separators of a
// delimited text; TLstSoubor is the protocol file that tells the main window about every line;
// TLstTxtStream indexes the lines of a text stream for access by line number.
#pragma once

#include "foundation/DStream.h"
#include "foundation/DSysUtil_Types.h"  // TSortComp, TStrToSrtRec
#include "foundation/SIGLIB_CodePage.h" // TRecodeTable

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TFile_Rec;
class TxFile;

// A text encoding of the writers: the bytes a new text starts with and the bytes of UTF-8 text.
class TTextEncoding {
public:
    virtual ~TTextEncoding() = default;
    virtual std::string GetPreamble() const = 0;
    virtual std::string GetBytes(std::string_view utf8) const = 0;
};

// UTF-8 with an empty preamble: a text written with it has no byte-order mark (the export writers').
class TUTF8EncodingNoBOM final : public TTextEncoding {
public:
    std::string GetPreamble() const override { return {}; }
    std::string GetBytes(std::string_view utf8) const override { return std::string(utf8); }
};

// UTF-8 after its byte-order mark, for texts the ANSI code page cannot hold.
class TUTF8Encoding final : public TTextEncoding {
public:
    std::string GetPreamble() const override { return "\xEF\xBB\xBF"; }
    std::string GetBytes(std::string_view utf8) const override { return std::string(utf8); }
};

// Posted to the main window after every protocol line written.
constexpr uint32_t GDM_LSTLINE = 1141;

// Writes a whole text file atomically (platform::WriteFileAtomic): Write fills the writer, which is
// flushed before the file takes the name.
void WriteTextFile(const std::string& fileName, const std::function<void(TxFile& out)>& write,
                   platform::TFileRights rights = platform::TFileRights::Usual);
// The lines (UTF-8) as a whole text file the same way, one line each.
void WriteTextLines(const std::string& fileName, const std::vector<std::string>& lines);

class TxFile : public TEFileStream {
public:
    // For reading, others may read and write meanwhile.
    static std::unique_ptr<TxFile> openR(const std::string& jm);
    // A new file for writing (a is not used).
    static std::unique_ptr<TxFile> openW(const std::string& jmw, bool a = false);
    // A writer over a descriptor already open (the new file of an atomic write, see WriteTextFile).
    static std::unique_ptr<TxFile> openW(const std::string& jmw, platform::TFileHandle handle);
    // Appends to an existing file (kept from other readers meanwhile) or to a new one; nline counts the
    // lines already there (b is not used).
    static std::unique_ptr<TxFile> openA(const std::string& jma, bool b = false);
    // Writes what the writer holds; failures are only reported (Flush raises them).
    ~TxFile() override;

    bool eof() const { return feof; }
    int32_t nline() const { return fnline; }
    int64_t pozice() const { return fpozice; }
    int64_t delka() const { return fdelka; }
    // 0 none, 2 UTF-16 little-endian, 3 UTF-8.
    uint8_t fBom() const { return ffBom; }

    // Rewinds a reader and detects the byte-order mark.
    void Restart();
    // One line without its end (LF, CR LF, CR, or 0x1A): as UTF-8 text, or as 8-bit text in the ANSI
    // code page. At the end of the file eof becomes true and an empty line is not counted.
    std::string Readln();
    std::string ReadlnA();
    // ReadlnA keeping at most MaxLen bytes of the line; the rest of it is read and dropped, and Cut set.
    std::string ReadlnA(size_t MaxLen, bool& Cut);
    // From here on UTF-8 text is written in the encoding (its preamble first), which the caller keeps
    // alive; none: in the ANSI code page.
    void SetEncoding(const TTextEncoding* encoding);
    // UTF-8 text is written in the writer's encoding, 8-bit text unchanged; Writeln adds CR LF.
    void Write_(std::string_view Line);
    void Write_A(std::string_view Line);
    void Writeln(std::string_view line);
    void WritelnA(std::string_view line);
    // Writes what the writer holds and flushes the file.
    void Flush() override;

private:
    static constexpr int32_t bLen = 16384;

    TxFile(const std::string& name, uint32_t mode, bool writer);
    TxFile(const std::string& name, platform::TFileHandle handle);
    // Keeps the unread bytes and reads more until Need bytes are there; false when the file ends first.
    bool GetBuf(int32_t Need = 1);
    void Consume(int32_t n);
    // The next line's bytes in the file's encoding (UTF-16 already as UTF-8), at most maxLen of them;
    // counts the line.
    void ReadRawLine(std::string& line, size_t maxLen = std::string::npos, bool* cut = nullptr);
    void ReadByteLine(std::string& line, bool& ended, size_t maxLen, bool& cut);
    void ReadUtf16Line(std::string& line, bool& ended, size_t maxLen, bool& cut);
    void WriteOut();

    bool feof = false;
    int64_t fpozice = 0;
    int64_t fdelka = 0;
    uint8_t ffBom = 0;
    int32_t bPoc = 0;
    int32_t bPos = 0;
    std::vector<uint8_t> buf;
    bool fwr = false;
    std::string w; // the writer's buffer
    const TTextEncoding* FEncoding = nullptr;
    int32_t fnline = 0;
};

// Guesses the separators of a delimited text from up to 1001 lines; a separator without evidence is the
// user's locale's. QuoteChar 0: none.
void DetekujOddelovace(TxFile& File, char& DecimalSep, char& ColumnSep, char& QuoteChar, int32_t& SlashLines);

// The protocol file: lines collected by Add are appended in the code page CP (1 Kamenický, 2 CP852, any
// other the ANSI code page) followed by CR LF, and the main window is told of each one.
class TLstSoubor {
public:
    // Prepsat, or a missing file, starts the file empty; others may read it while it is open.
    TLstSoubor(const std::string& jm, bool Prepsat, uint16_t CP);
    ~TLstSoubor();
    TLstSoubor(const TLstSoubor&) = delete;
    TLstSoubor& operator=(const TLstSoubor&) = delete;

    // Collects t (UTF-8); crlf writes the line, however long. Unless an update is open, posts
    // GDM_LSTLINE to the main window and processes pending messages.
    void Add(bool crlf, std::string_view t);
    void BeginUpdate() { ++FUpdateCount; }
    // The end of the outermost update tells the main window.
    void EndUpdate();
    // Copies the whole file into st; the file position is kept.
    void CopyToStream(platform::TStream& st);
    void Backup(int32_t BackT);
    const std::string& FileName() const { return fs->FileName(); }

    uint16_t CP_Prn = 3;

private:
    void Notify();

    int32_t FUpdateCount = 0;
    std::unique_ptr<TEFileStream> fs;
    std::string S;
};

struct TTxFileContext {
    // Read as the ANSI text by TLstTxtStream::GetLine when set (Tab8521250 or TabKam1250 for DOS
    // texts).
    const TRecodeTable* LstTxtRecodeTable = nullptr;
};
TTxFileContext& TxFileCtx();

// Lines of a text stream (owned by the caller) in a temporary index; a line ends after CR or CR LF.
class TLstTxtStream {
public:
    explicit TLstTxtStream(platform::TStream& st);
    ~TLstTxtStream();
    TLstTxtStream(const TLstTxtStream&) = delete;
    TLstTxtStream& operator=(const TLstTxtStream&) = delete;

    // Rebuilds the index; a final 0x1A belongs to no line.
    void NaplnLPtr();
    // Line index (from 1) as UTF-8 text without its end; empty beyond the count.
    std::string GetLine(int32_t index);
    // Positions the stream at line index and returns its offset; -1 beyond the count.
    int64_t SeekSt(int32_t index);
    void SaveToFile(const std::string& jm);
    // Reorders the lines by the records GetRec fills with LenR (at most 4093) bytes per line; when the new
    // order cannot be built the old one stays.
    void Sort(int32_t LenR, const TStrToSrtRec& GetRec, const TSortComp& Comp);
    int32_t Count() const;

    bool odhackuj = false; // remove diacritics when reading

private:
#pragma pack(push, 1)
    struct TLineEntry {
        uint32_t Start = 0;
        uint32_t Len = 0; // including the line end
    };
#pragma pack(pop)
    static_assert(sizeof(TLineEntry) == 8);

    bool Entry(int32_t index, TLineEntry& e);

    platform::TStream& fSt;
    uint32_t len = 0;
    std::unique_ptr<TFile_Rec> lPtr;
};

} // namespace tarvo
