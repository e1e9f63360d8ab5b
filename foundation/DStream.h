// The program's stream family: file streams that know their name, open mode and whether they are
// temporary; a file stream with one write-back window; a stream holding a whole file in memory; and a
// memory-mapped file stream. Record files, text files and the external sort are built on them.
#pragma once

#include "platform/Files.h"
#include "platform/Stream.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

using platform::fmCreate;
using platform::fmOpenRead;
using platform::fmOpenReadWrite;
using platform::fmOpenWrite;
using platform::fmShareCompat;
using platform::fmShareDenyNone;
using platform::fmShareDenyRead;
using platform::fmShareDenyWrite;
using platform::fmShareExclusive;
using platform::TSeekOrigin;

// Ctrl+Z: the end mark of DOS text files and of record files.
constexpr uint8_t EofMark = 0x1A;

// Kinds of stream (TEStream::Typ); record files choose theirs by this number.
constexpr uint8_t styBuffered = 0;
constexpr uint8_t styMemory = 1;
constexpr uint8_t styMapped = 2;

// The prepared name and flags of a stream being opened.
struct TSetFNameRec {
    std::string wFileName; // full path
    uint32_t wMode = 0;
    uint8_t wTyp = 0;
    bool wExclusive = false;
    bool wReadOnly = false;
    bool wTmp = false;
    platform::TFileHandle wHandle; // the new temporary file, already open, for "$.$"
};

// Prepares a name for opening: in create mode the name part "$.$" makes a new unique file with the
// prefix "T" in the name's folder (TempDir when there is none), created exclusively and marked
// temporary; the name is expanded to a full path; read-only and exclusive follow from the mode.
// Raises EFCreateError "TempFileName" when the file cannot be made.
TSetFNameRec SetFNameRec(const std::string& aFileName, uint32_t aMode, uint8_t aTyp);
bool IsTempFileName(const std::string& aFileName);

// Messages for the user from places that cannot raise (a temporary file that could not be deleted, a
// window that could not be written back while a stream was freed). Without a handler they go to stderr.
using TStreamNotice = std::function<void(const std::string& message)>;
struct TStreamContext {
    TStreamNotice NoticeHandler;
};
TStreamContext& StreamCtx();
void SetStreamNotice(TStreamNotice notice);
void ShowStreamNotice(const std::string& message);

// A new unique file of ours in TempDir (prefix, unique part, suffix), open for writing. Raises
// EFCreateError "TempFileName" when there is no temporary folder or the file cannot be made.
platform::TFileHandle CreateTempDirFile(std::string_view prefix, std::string_view suffix,
                                        std::string& fileName);

// Writes a whole file atomically (platform::WriteFileAtomic, the usual mode) through a stream over the
// new file.
void WriteFileByStream(const std::string& fileName, const std::function<void(platform::TStream&)>& write);

class TEStream : public platform::TStream {
public:
    const std::string& FileName() const { return FFileName; }
    uint32_t Mode() const { return FMode; }
    bool Exclusive() const { return FExclusive; }
    bool ReadOnly() const { return FReadOnly; }
    // True flushes first; false is accepted only when the open mode allows writing.
    void SetReadOnly(bool value);
    // Delete the file when the stream is freed; ignored on a read-only stream.
    bool MarkToDel() const { return FTmp; }
    void SetMarkToDel(bool value);
    uint8_t Typ() const { return FTyp; }

    // Writes buffered data through.
    virtual void Flush() {}
    // Copies the whole content to the place of the running numbered backup (starting one first with
    // BackT when none runs): into its archive, or beside the file; the position is at the end afterwards.
    void Backup(int32_t BackT);

protected:
    explicit TEStream(const TSetFNameRec& r);
    // The descriptor of the prepared name: the new temporary file, or the file opened by the mode.
    static platform::TFileHandle OpenFile(TSetFNameRec& r, uint32_t Rights = 0666);
    // Deletes the file, telling the user when that fails.
    void DeleteTmpFile() const;

    std::string FFileName;
    uint32_t FMode = 0;
    bool FExclusive = false;
    bool FReadOnly = false;
    bool FTmp = false;
    uint8_t FTyp = styBuffered;
};

// A stream over a descriptor that it does not own.
class TEHandleStream : public TEStream {
public:
    explicit TEHandleStream(int AHandle);
    int Handle() const { return FHandle; }

    int64_t GetSize() override;
    // Seeks to the new size and sets the end of file there.
    void SetSize(int64_t newSize) override;
    // Both return the bytes done, 0 on an operating-system failure.
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    // Flushes the operating system's buffers; raises EStreamError "Flush" when that fails.
    void Flush() override;

protected:
    TEHandleStream(const TSetFNameRec& r, int handle);
    int FHandle = -1;
};

// A file opened or created (mode 0xFF00, with Rights) by name; a temporary one is deleted when freed.
class TEFileStream : public TEHandleStream {
public:
    TEFileStream(const std::string& aFileName, uint32_t aMode, uint32_t Rights = 0666);
    // Over a descriptor already open on the file (not in create mode), which the stream takes over with
    // the lock of the mode.
    TEFileStream(const std::string& aFileName, uint32_t aMode, platform::TFileHandle Handle);
    ~TEFileStream() override;

private:
    TEFileStream(TSetFNameRec r, uint32_t Rights);

    platform::TFileHandle FFile;
};

// Base of the streams that work on a block of memory: a file window, a whole file, or a mapping.
class TMStream : public TEStream {
public:
    uint8_t* Memory() const { return FMemory; }
    // The window size of a buffered stream, the data size of the memory and mapped streams.
    int64_t BufSize() const { return FBufSize; }
    int32_t MemoryDelta() const { return FMemoryDelta; }
    // Values of 0 or less keep the step.
    void SetMemoryDelta(int32_t value);
    int Handle() const { return fhandle.Fd(); }
    // What a seek from the beginning does on the memory and mapped kinds, without the call.
    void SetMemPosition(int64_t position) { FPosition = position; }

protected:
    TMStream(const TSetFNameRec& r, int32_t memoryDelta);

    // Read, write and seek on the block [0, FBufSize) as a memory stream does; a write past the capacity
    // calls GrowTo with the end it needs.
    int32_t MemRead(void* buffer, int32_t count);
    int32_t MemWrite(const void* buffer, int32_t count);
    int64_t MemSeek(int64_t offset, TSeekOrigin origin);
    virtual void GrowTo(int64_t needed) = 0;

    platform::TFileHandle fhandle;
    uint8_t* FMemory = nullptr;
    int64_t FCapacity = 0;
    int64_t FBufSize = 0;
    int64_t FPosition = 0;
    int32_t FMemoryDelta = 0;
};

// A file read and written through one window of BufSize bytes, written back when it changed; reading
// on from window to window widens it up to a megabyte.
class TBufStream final : public TMStream {
public:
    // BufSize is rounded up to a multiple of 4; 1024 when it is 0 or less.
    TBufStream(const std::string& aFileName, uint32_t aMode, int32_t BufSize);
    // Over a descriptor already open on the file (not in create mode), which the stream takes over with
    // the lock of the mode.
    TBufStream(const std::string& aFileName, uint32_t aMode, int32_t BufSize, platform::TFileHandle Handle);
    ~TBufStream() override;

    // The size the stream knows (no system call): the file's at opening, grown by its own writes and by
    // reads past it; another holder's later writes are not seen.
    int64_t GetSize() override {
        return FWhole                                      ? FBufSize
               : Fmodify && FBufStart + FBufEnd > FFileSize ? FBufStart + FBufEnd
                                                           : FFileSize;
    }
    void SetSize(int64_t newSize) override;
    // Delivers all Count bytes or raises EReadError "Stream read error". A read within the window is
    // inline: a walk reads an element's parts one after another.
    int32_t Read(void* buffer, int32_t count) override {
        if (count > 0 && count <= FBufEnd - FPosition) {
            std::memcpy(buffer, FMemory + FPosition, static_cast<size_t>(count));
            FPosition += count;
            return count;
        }
        return ReadPastWindow(static_cast<uint8_t*>(buffer), count);
    }
    // The count bytes at ofs where they lie in the window, which is loaded there when it does not hold
    // them; the position stands after them as after a read. Valid until the next call on the stream; null
    // when the file ends before them or they are more than a window. A walk reads records so, uncopied.
    const uint8_t* Span(int64_t ofs, int32_t count) {
        if (ofs >= FBufStart && count > 0 && ofs + count <= FBufStart + FBufEnd) {
            FPosition = ofs + count - FBufStart;
            return FMemory + (ofs - FBufStart);
        }
        return SpanPastWindow(ofs, count);
    }
    // Raises EWriteError on a read-only stream and when the window cannot be written back.
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void Flush() override;
    // Forgets the window's bytes not written back (after a failed write-back that was reported), so that the
    // close does not try them again.
    // Held whole, the hold goes too: the bytes read on come from the file.
    void Discard();
    // Position without the seek.
    int64_t Tell() const { return FBufStart + FPosition; }
    // On: the whole file is read into memory, which from then on the stream reads, writes and seeks as a
    // memory stream does (BufSize the data's size); the bytes changed go to the file by Flush, at the close
    // and when it is turned off, which brings back the window of its size. A pass that looks up and
    // rewrites records all over a file it works through makes no system call for each. Raises what
    // reading the file or writing it back raises, the stream then as it was. A file above Strop bytes is
    // not held; one held that a write would take past it, or that memory cannot take further, is written
    // back and goes on windowed.
    void HoldWhole(bool on, int64_t Strop = INT64_MAX);
    bool HeldWhole() const { return FWhole; }

private:
    TBufStream(TSetFNameRec r, int32_t BufSize);
    // The window again, at the position, without writing anything back.
    void LeaveWhole();
    // Past the ceiling, or beyond the memory: what is held goes to the file and the window works on.
    void FallBackToWindow();
    // Held whole, a quarter more room than needed at a time; a window never grows so.
    void GrowTo(int64_t needed) override;
    void WriteBack();
    // The window at start with load bytes read.
    void LoadWindow(int64_t start, int64_t load);
    // The load of reading on where the last one read: a larger window.
    int64_t OnwardLoad() const;
    // The load of a lookup of count bytes: a small window, which reading on from it widens.
    int64_t SmallLoad(int64_t count) const;
    int32_t ReadPastWindow(uint8_t* out, int32_t count);
    const uint8_t* SpanPastWindow(int64_t ofs, int32_t count);

    std::vector<uint8_t> FWindow;
    int64_t FFileSize = 0; // the file's size as far as this stream has seen it: its own writes included
    int64_t FBufEnd = 0;   // valid bytes in the window
    int64_t FBufStart = 0; // file offset of the window
    int64_t FLoad = 0;     // bytes the last load asked for
    int64_t FLoadEnd = -1; // where the last load ended when it got all it asked for, else -1
    bool Fmodify = false;
    bool FJump = false; // the last seek left the window
    bool FWhole = false;                // the memory holds the whole file from offset 0
    int64_t FWindowSize = 0;            // held whole: the window's size to come back to
    int64_t FStrop = 0;                 // held whole: the most bytes held
    int64_t FDirtyLo = 0, FDirtyHi = 0; // held whole: the bytes changed since the last write-back
};

// A file held wholly in memory, never written back; "$.$" or an empty name is memory only.
// A write mode on an existing permanent file raises EFOpenError: its writes would be lost.
class TEMemoryStream : public TMStream {
public:
    // Growth step 8192.
    TEMemoryStream(const std::string& aFileName, uint32_t aMode);
    // Growth step 4096, or Krok rounded down to a multiple of 1024 when it is above 4095; IniSize bytes
    // of room from the start.
    TEMemoryStream(const std::string& aFileName, uint32_t aMode, int64_t IniSize, int32_t Krok);
    ~TEMemoryStream() override;

    int64_t GetSize() override { return FBufSize; }
    // A position beyond the new end moves to the end; new bytes are zero.
    void SetSize(int64_t newSize) override;
    int32_t Read(void* buffer, int32_t count) override { return MemRead(buffer, count); }
    int32_t Write(const void* buffer, int32_t count) override { return MemWrite(buffer, count); }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override { return MemSeek(offset, origin); }

    void Clear();
    void SaveToStream(platform::TStream& stream);
    // Written through a unique file beside the target, renamed over it.
    void SaveToFile(const std::string& aFileName);
    // The whole source from its start.
    void LoadFromStream(platform::TStream& stream);
    void LoadFromFile(const std::string& aFileName);

protected:
    // Rounds a positive request up to the growth step and returns the block of that capacity; raises
    // EStreamError "Out of memory while expanding memory stream" when an existing block cannot grow.
    virtual uint8_t* Realloc(int64_t& NewCapacity);

private:
    TEMemoryStream(TSetFNameRec r, int64_t IniSize, int32_t Krok);
    static TSetFNameRec MemoryFNameRec(const std::string& aFileName, uint32_t aMode);
    void SetCapacity(int64_t newCapacity);
    void TakeKeptBlock();
    void GrowTo(int64_t needed) override;
};

// A file mapped into memory, growing in steps of 65535 bytes; the file keeps the mapped capacity as its
// size when closed. An empty file name maps anonymous memory. Map names are kept but never shared.
class TMemMapFStream : public TMStream {
public:
    static constexpr int32_t MapDelta = 65535;

    TMemMapFStream(const std::string& FileName, uint32_t aMode);
    TMemMapFStream(const std::string& FileName, const std::string& MapName, uint32_t aMode);
    // Attaching to another process's mapping is not offered: raises "Use "Create" constructor with
    // fmCreate mode" for the create mode, else the open error of a mapping that does not exist.
    [[noreturn]] static void Open(const std::string& MapName, uint32_t aMode, bool Nanic);
    ~TMemMapFStream() override;

    const std::string& MapName() const { return FMapName; }

    int64_t GetSize() override { return FBufSize; }
    void SetSize(int64_t newSize) override;
    int32_t Read(void* buffer, int32_t count) override { return MemRead(buffer, count); }
    int32_t Write(const void* buffer, int32_t count) override { return MemWrite(buffer, count); }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override { return MemSeek(offset, origin); }
    void Flush() override;
    // Flushes, unmaps and closes, raising EStreamError when the system refuses; the destructor does it
    // too and only reports failures.
    void Close();

private:
    TMemMapFStream(TSetFNameRec r, const std::string& MapName);
    void OpenFile(TSetFNameRec& r);
    void Remap(int64_t newCapacity);
    void GrowTo(int64_t needed) override { Remap(needed + FMemoryDelta); }

    std::string FMapName;
    bool FAnonymous = false;
    bool FClosed = false;
};

} // namespace tarvo
