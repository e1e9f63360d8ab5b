#include "platform/DbfUpdate.h"

#include "platform/Dbf.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Stream.h" // EStreamError

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace tarvo::platform {

namespace {

template <class T> T DbtWord(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

struct TFormatted {
    std::string Bytes; // the field's bytes, or a memo's 8-bit text
};

// One value formatted by the table writer itself: a one-field table written beside the target and read
// back, removed in every case.
TFormatted Formatted(const TDbfTable& table, TDbfField f, const TFieldValue& value) {
    TDbfWriter w({f}, table.Header().LangDriver);
    w.Append();
    w.SetValue(0, value);
    std::string name;
    int err = 0;
    TFileHandle h = CreateUniqueFile(ExtractFilePath(table.FileName()), "~upd", ".dbf", name, err);
    if (!h.Valid())
        throw EDbfError("Cannot create file beside " + table.FileName() + ": " + OsErrorText(err));
    h.Close();
    struct TRemove {
        std::string Name;
        ~TRemove() { DeleteDbfTable(Name); }
    } remove{name};
    w.SaveToFile(name);
    const TDbfTable one(name);
    return {f.IsMemo() ? one.MemoBytes(0, 0) : std::string(one.RawField(0, 0))};
}

// Appends a memo text at the memo file's next free block; returns the block. A memo file whose header
// is damaged (too short, a bad block size, a next-free block beyond its end) is refused before anything
// grows: its pointer could ask for terabytes.
uint32_t AppendMemo(const TDbfTable& table, const std::string& memoFile, std::string& memo,
                    const std::string& text) {
    const bool dBase3 = table.Header().VersionNumber == DbfVersionMemo3;
    if (memo.empty())
        memo = DbtHeaderBytes(table.FileName());
    const uint32_t blockSize = memo.size() < 512 ? 0 : DbtBlockSizeOf(memo, dBase3);
    if (blockSize == 0)
        throw EDbfError("Poškozený soubor memo: " + memoFile);
    uint32_t block = DbtWord<uint32_t>(memo.data());
    const uint64_t end = (uint64_t(memo.size()) + blockSize - 1) / blockSize;
    if (block > end)
        throw EDbfError("Poškozený soubor memo: " + memoFile);
    if (block < end) // a next-free pointer inside the used blocks would overwrite memos
        block = static_cast<uint32_t>(end);
    memo.resize(size_t(block) * blockSize, dBase3 ? '\x1A' : '\0');
    if (dBase3) {
        memo += text;
        memo.append("\x1A\x1A", 2);
    } else {
        const uint32_t len = static_cast<uint32_t>(text.size() + 8);
        memo.append("\xFF\xFF\x08\x00", 4);
        memo.append(reinterpret_cast<const char*>(&len), 4);
        memo += text;
    }
    memo.append((blockSize - memo.size() % blockSize) % blockSize, dBase3 ? '\x1A' : '\0');
    const uint32_t nextFree = static_cast<uint32_t>(memo.size() / blockSize);
    std::memcpy(memo.data(), &nextFree, 4);
    return block;
}

} // namespace

void UpdateDbfRecord(const TDbfTable& table, uint32_t rec,
                     const std::vector<std::pair<int32_t, TFieldValue>>& values) {
    if (rec >= table.RecordCount())
        throw EDbfError("Record " + std::to_string(rec) + " out of range");
    struct TPatch {
        uint32_t Offset;
        std::string Bytes;
    };
    std::vector<TPatch> patches;
    std::string memo;
    bool memoChanged = false;
    // The memo file as it is there, whatever the case of its name; a new one beside the table.
    std::string memoFile = FindFileNoCase(DbfMemoFileName(table.FileName()));
    const bool memoThere = !memoFile.empty();
    if (!memoThere)
        memoFile = DbfMemoFileName(table.FileName());
    for (const auto& [field, value] : values) {
        TDbfField f = table.Field(field);
        const uint32_t offset = f.Offset;
        const TFormatted v = Formatted(table, f, value);
        if (!f.IsMemo()) {
            patches.push_back({offset, v.Bytes});
            continue;
        }
        uint32_t block = 0;
        if (!v.Bytes.empty()) {
            if (!memoChanged && memoThere)
                memo = ReadFileBytes(memoFile);
            block = AppendMemo(table, memoFile, memo, v.Bytes);
            memoChanged = true;
        }
        std::string bytes(f.Length, ' ');
        if (f.Length == 4) {
            std::memcpy(bytes.data(), &block, 4);
        } else if (block != 0) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%10u", block);
            bytes.replace(bytes.size() - std::min<size_t>(bytes.size(), 10), 10, buf,
                          std::min<size_t>(bytes.size(), 10));
        }
        patches.push_back({offset, bytes});
    }
    // The memo blocks go first: a record that then fails to change leaves only an unused block behind.
    if (memoChanged)
        WriteFileReplacing(memoFile, memo);
    try {
        TFileHandle file = OpenFileByMode(table.FileName(), fmOpenReadWrite | fmShareDenyWrite);
        const uint64_t at = uint64_t(table.Header().HeaderLen) + uint64_t(rec) * table.Header().RecordLen;
        for (const TPatch& p : patches)
            if (::pwrite(file.Fd(), p.Bytes.data(), p.Bytes.size(), off_t(at + p.Offset)) !=
                ssize_t(p.Bytes.size()))
                throw EDbfError("Cannot write file " + table.FileName() + ": " + OsErrorText(errno));
        if (::fsync(file.Fd()) != 0)
            throw EDbfError("Cannot write file " + table.FileName() + ": " + OsErrorText(errno));
    } catch (const EStreamError& e) {
        throw EDbfError(e.Message());
    }
}

} // namespace tarvo::platform
