/*
 * Checks four stream classes, working on a file directly, through a buffer window, over mapped
 * memory and in plain memory. Many tests put the stream in an inner block, because closing it is
 * what writes held bytes, deletes a marked file or raises a notice; the file is then read back
 * without the stream. In create mode a name ending in $.$ asks for a temporary file. The buffered
 * tests also change the file through a descriptor of their own, to see whether an answer came from
 * memory or from disk.
 */
#include "foundation/DStream.h"

#include "foundation/DSysUtil_Backup.h"
#include "foundation/DSysUtil_Files.h"

#include "StreamTestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarvo;
using tarvo::test::FileCount;
using tarvo::test::TTempDirGuard;
using tarvo::test::TTestDir;
using tarvo::test::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Repeats every 26 bytes, so a read from a wrong offset shows unless it is off by a multiple of
// 26.
std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('a' + i % 26);
    return s;
}

// Makes a single Read and cuts the text to the count returned, so a short read shows as a shorter
// string.
std::string ReadAll(platform::TStream& s, int32_t n) {
    std::string out(static_cast<size_t>(n), '\0');
    out.resize(static_cast<size_t>(s.Read(out.data(), n)));
    return out;
}

// Collects the notices streams show while alive.
struct TNoticeCatcher {
    std::vector<std::string> Messages;
    // The handler captures this object. Declared ahead of a stream, the catcher outlives it and
    // still hears what the stream's destructor has to report.
    TNoticeCatcher() {
        SetStreamNotice([this](const std::string& m) { Messages.push_back(m); });
    }
    ~TNoticeCatcher() { SetStreamNotice(nullptr); }
};

} // namespace

TEST(DStream, FileNamePreparationFlags) {
    struct Case {
        uint32_t mode;
        bool readOnly, exclusive;
    };
    // fmShareDenyWrite makes a read-only open exclusive but not a read-write one, which takes
    // fmShareExclusive for that. Of the modes without a share flag fmCreate alone is exclusive.
    const Case cases[] = {
        {fmOpenRead, true, false},
        {fmOpenRead | fmShareDenyWrite, true, true},
        {fmOpenRead | fmShareDenyRead, true, true},
        {fmOpenRead | fmShareExclusive, true, true},
        {fmOpenRead | fmShareDenyNone, true, false},
        {fmOpenReadWrite, false, false},
        {fmOpenReadWrite | fmShareDenyWrite, false, false},
        {fmOpenReadWrite | fmShareExclusive, false, true},
        {fmOpenWrite, false, false},
        {fmCreate, false, true},
    };
    for (const auto& c : cases) {
        const TSetFNameRec r = SetFNameRec("name.bin", c.mode, styMemory);
        EXPECT_EQ(r.wReadOnly, c.readOnly) << std::hex << c.mode;
        EXPECT_EQ(r.wExclusive, c.exclusive) << std::hex << c.mode;
        EXPECT_EQ(r.wFileName, (fs::current_path() / "name.bin").string());
        EXPECT_FALSE(r.wTmp);
        EXPECT_EQ(r.wTyp, styMemory);
    }
}

TEST(DStream, TempFileInAFolderVanishesWithItsStream) {
    TTestDir dir;
    std::string name;
    {
        TEFileStream s((dir.Path + "/$.$"), fmCreate);
        // The stream picks the name itself, so it is asked while the stream lives; afterwards it
        // serves to show that the file is gone.
        name = s.FileName();
        EXPECT_TRUE(s.MarkToDel());
        EXPECT_EQ(fs::path(name).parent_path(), fs::path(dir.Path));
        EXPECT_EQ(fs::path(name).filename().string()[0], 'T');
        EXPECT_TRUE(fs::exists(name));
        s.WriteBuffer("abc", 3);
    }
    EXPECT_FALSE(fs::exists(name));
    EXPECT_EQ(FileCount(dir.Path), 0u);
}

TEST(DStream, TempFileWithoutFolderGoesToTempDir) {
    TTempDirGuard temp;
    for (uint8_t kind : {styBuffered, styMapped}) {
        std::string name;
        {
            std::unique_ptr<TEStream> s;
            if (kind == styBuffered)
                s = std::make_unique<TBufStream>("$.$", fmCreate, 64);
            else
                s = std::make_unique<TMemMapFStream>("$.$", fmCreate);
            name = s->FileName();
            EXPECT_EQ(name.rfind(FilesCtx().TempDir, 0), 0u) << name;
            EXPECT_TRUE(fs::exists(name));
        }
        EXPECT_FALSE(fs::exists(name)) << int(kind);
    }
}

TEST(DStream, TempFileNeedsATemporaryFolder) {
    // Clears the folder the file would be placed in; creation then fails instead of falling back
    // on the current folder.
    ResetFolders();
    EXPECT_THROW(TEFileStream("$.$", fmCreate), platform::EFCreateError);
}

TEST(DStream, TempNameOnlyCountsInCreateMode) {
    TTestDir dir;
    // Outside create mode $.$ is an ordinary file name, and no such file exists. In the next check
    // it is the missing folder that makes the creation fail.
    EXPECT_THROW(TEFileStream((dir.Path + "/$.$"), fmOpenRead), platform::EFOpenError);
    EXPECT_THROW(TEFileStream((dir.Path + "/missing") + "/$.$", fmCreate), platform::EFCreateError);
}

TEST(DStream, UndeletableTempFileIsReported) {
    TTestDir dir;
    TNoticeCatcher notices;
    std::string name;
    {
        TEFileStream s((dir.Path + "/$.$"), fmCreate);
        name = s.FileName();
        fs::remove(name);
        fs::create_directory(name); // unlink refuses a folder
    }
    // The notice comes from the destructor, so it can be counted only after the block has ended.
    ASSERT_EQ(notices.Messages.size(), 1u);
    EXPECT_EQ(notices.Messages[0], name + "\rNelze zrusit");
}

TEST(DStream, FileStreamReadWriteSeekAndSize) {
    TTestDir dir;
    const std::string name = (dir.Path + "/f.bin");
    {
        TEFileStream s(name, fmCreate);
        EXPECT_FALSE(s.ReadOnly());
        EXPECT_TRUE(s.Exclusive());
        s.WriteBuffer("0123456789", 10);
        EXPECT_EQ(s.Size(), 10);
        EXPECT_EQ(s.Seek(-4, TSeekOrigin::soEnd), 6);
        EXPECT_EQ(ReadAll(s, 10), "6789");
        // The position stood at 10 after the read and is pulled back to the new end.
        s.SetSize(5);
        EXPECT_EQ(s.Position(), 5);
        s.Flush();
    }
    EXPECT_EQ(TTestDir::Read(name), "01234");
    TEFileStream r(name, fmOpenRead);
    EXPECT_TRUE(r.ReadOnly());
    EXPECT_EQ(r.Write("x", 1), 0); // the descriptor is read-only
    EXPECT_EQ(ReadAll(r, 3), "012");
}

TEST(DStream, ReadOnlyAndMarkToDelRules) {
    TTestDir dir;
    const std::string name = (dir.Path + "/f.bin");
    WriteBytes(name, "abc");
    {
        TEFileStream r(name, fmOpenRead);
        r.SetMarkToDel(true); // ignored: read-only
        EXPECT_FALSE(r.MarkToDel());
        r.SetReadOnly(false); // refused: the mode cannot write
        EXPECT_TRUE(r.ReadOnly());
    }
    EXPECT_TRUE(fs::exists(name));
    {
        TEFileStream w(name, fmOpenReadWrite);
        // A stream opened for writing may be switched to read-only and back, and the delete mark
        // is ignored in between. The last mark is taken, and the close then deletes the file.
        w.SetReadOnly(true);
        w.SetMarkToDel(true);
        EXPECT_FALSE(w.MarkToDel());
        w.SetReadOnly(false);
        w.SetMarkToDel(true);
        EXPECT_TRUE(w.MarkToDel());
    }
    EXPECT_FALSE(fs::exists(name));
}

TEST(DStream, ExclusiveFileCannotBeOpenedTwice) {
    TTestDir dir;
    const std::string name = (dir.Path + "/f.bin");
    WriteBytes(name, "abc");
    // Stays open to the end of the test: its claim holds against further opens from the same
    // process, whichever stream class makes them.
    TEFileStream first(name, fmOpenReadWrite | fmShareExclusive);
    EXPECT_THROW(TEFileStream(name, fmOpenRead), platform::EFOpenError);
    EXPECT_THROW(TBufStream(name, fmOpenRead, 16), platform::EFOpenError);
    EXPECT_THROW(TMemMapFStream(name, fmOpenRead | fmShareDenyWrite), platform::EFOpenError);
}

TEST(DStream, BufferedWindowSizes) {
    TTestDir dir;
    struct Case {
        int32_t asked;
        int64_t window;
    };
    // Zero and negative sizes give 1024; others are rounded up to a multiple of 4, so 10 becomes
    // 12 and 16385 becomes 16388.
    const Case cases[] = {{0, 1024}, {-5, 1024}, {1, 4}, {10, 12}, {16, 16}, {16385, 16388}};
    for (const auto& c : cases) {
        TBufStream s((dir.Path + "/$.$"), fmCreate, c.asked);
        EXPECT_EQ(s.BufSize(), c.window) << c.asked;
    }
}

TEST(DStream, BufferedWriteAfterAWholeWindowReadLandsInTheNextWindow) {
    TTestDir dir;
    const std::string name = (dir.Path + "/f.bin");
    const std::string original = Pattern(48);
    WriteBytes(name, original);
    {
        TBufStream s(name, fmOpenReadWrite, 16);
        EXPECT_EQ(ReadAll(s, 16), original.substr(0, 16));
        // The read has left the position at the very end of the window, offset 16. The write has
        // to go there, into a new window, and not to the start of the old one.
        s.WriteBuffer("WXYZ", 4);
        EXPECT_EQ(s.Position(), 20);
        EXPECT_EQ(ReadAll(s, 4), original.substr(20, 4));
    }
    std::string expected = original;
    expected.replace(16, 4, "WXYZ");
    EXPECT_EQ(TTestDir::Read(name), expected);
}

TEST(DStream, BufferedSeekInsideTheWindowDoesNotTouchTheFile) {
    TTestDir dir;
    const std::string name = (dir.Path + "/f.bin");
    WriteBytes(name, Pattern(64));
    TBufStream s(name, fmOpenRead | fmShareDenyNone, 16);
    // This loads the window with bytes 0 to 15, so it already covers offset 8, which is changed on
    // disk next.
    EXPECT_EQ(ReadAll(s, 4), "abcd");
    // Change the file behind the stream's back.
    const int fd = ::open(name.c_str(), O_WRONLY);
    ASSERT_EQ(::pwrite(fd, "########", 8, 8), 8);
    ::close(fd);
    EXPECT_EQ(s.Seek(8, TSeekOrigin::soBeginning), 8);
    EXPECT_EQ(ReadAll(s, 4), "ijkl"); // still the window's bytes
    // Offset 40 lies outside the window; the seek alone, without a read, is enough to give the
    // window up.
    EXPECT_EQ(s.Seek(40, TSeekOrigin::soBeginning), 40);
    EXPECT_EQ(s.Seek(8, TSeekOrigin::soBeginning), 8);
    EXPECT_EQ(ReadAll(s, 4), "####"); // reloaded
}

// Records spanned on from a lookup's small window, larger than twice it, come whole from the file.
TEST(DStream, SpansOnFromALookupHoldTheirBytes) {
    TTestDir dir;
    const std::string name = dir.Path + "/f.bin";
    const std::string original = Pattern(20000);
    WriteBytes(name, original);
    TBufStream s(name, fmOpenRead, 8192);
    const uint8_t* head = s.Span(6000, 16); // a lookup: a small window
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(head), 16), original.substr(6000, 16));
    // The ranges join up, 6400 to 9400 to 15400 to 20000, and the last ends with the file, so a
    // load that stops short or runs over a boundary would show.
    for (const auto& [ofs, count] : {std::pair{6400, 3000}, {9400, 6000}, {15400, 4600}}) {
        const uint8_t* body = s.Span(ofs, count); // each from the end of the last load
        ASSERT_NE(body, nullptr) << ofs;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(body), size_t(count)),
                  original.substr(size_t(ofs), size_t(count)))
            << ofs;
    }
}

// Held whole, the stream answers from memory (the file changed behind its back is not seen) and the file
// gets exactly the bytes written: in place, past the end after a gap of zeros, cut, by Flush and when let go.
TEST(DStream, BufferedStreamHeldWholeWritesOnlyByFlushAndRelease) {
    TTestDir dir;
    const std::string name = dir.Path + "/f.bin";
    const std::string original = Pattern(5000);
    WriteBytes(name, original);
    const auto behindItsBack = [&](int64_t at) {
        const int fd = ::open(name.c_str(), O_WRONLY);
        ASSERT_EQ(::pwrite(fd, "#", 1, at), 1);
        ::close(fd);
    };
    std::string expected = original;
    {
        TBufStream s(name, fmOpenReadWrite, 16);
        s.Seek(100, TSeekOrigin::soBeginning);
        s.HoldWhole(true);
        EXPECT_TRUE(s.HeldWhole());
        EXPECT_EQ(s.Tell(), 100);
        behindItsBack(10);
        s.Seek(8, TSeekOrigin::soBeginning);
        EXPECT_EQ(ReadAll(s, 4), original.substr(8, 4));
        const uint8_t* span = s.Span(10, 3000); // more than the window's size
        ASSERT_NE(span, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(span), 3000), original.substr(10, 3000));
        // 4998 + 4 reaches 2 bytes past the 5000 held, and Span answers null instead of a shorter
        // piece.
        EXPECT_EQ(s.Span(4998, 4), nullptr);
        s.Seek(20, TSeekOrigin::soBeginning);
        s.WriteBuffer("WXYZ", 4);
        // Starts 4 bytes past the end: the write brings the size to 5007 and leaves zeros at 5000
        // to 5003.
        s.Seek(5004, TSeekOrigin::soBeginning);
        s.WriteBuffer("end", 3);
        EXPECT_EQ(s.GetSize(), 5007);
        s.Seek(5004, TSeekOrigin::soBeginning);
        char past[4];
        EXPECT_THROW(s.ReadBuffer(past, 4), platform::EReadError);
        EXPECT_EQ(TTestDir::Read(name).size(), 5000u) << "nothing written yet";
        // Had Flush written back the whole held content, the # at offset 10 would be lost under
        // the byte held for it.
        s.Flush();
        expected[10] = '#'; // the byte changed behind it lies before all it wrote
        expected.replace(20, 4, "WXYZ");
        expected += std::string(4, '\0') + "end";
        EXPECT_EQ(TTestDir::Read(name), expected);
        // No Flush follows the cut and the write at 2998, so it is the end of the hold that must
        // bring both to the file.
        s.SetSize(3000);
        s.Seek(2998, TSeekOrigin::soBeginning);
        s.WriteBuffer("ab", 2);
        s.HoldWhole(false);
        expected.resize(3000);
        expected.replace(2998, 2, "ab");
        EXPECT_EQ(TTestDir::Read(name), expected);
        EXPECT_FALSE(s.HeldWhole());
        s.Seek(20, TSeekOrigin::soBeginning);
        EXPECT_EQ(ReadAll(s, 4), "WXYZ");
        s.HoldWhole(true);
        s.Seek(0, TSeekOrigin::soBeginning);
        s.WriteBuffer("0", 1);
    }
    expected[0] = '0';
    EXPECT_EQ(TTestDir::Read(name), expected) << "the close writes what is held";
}

// The ceiling: a file above it is not held; one held that a write takes past it is written back and goes
// on windowed, the file then as one written without a hold.
TEST(DStream, BufferedStreamHeldWholeKeepsItsCeiling) {
    TTestDir dir;
    const std::string name = dir.Path + "/f.bin";
    WriteBytes(name, Pattern(200));
    {
        TBufStream s(name, fmOpenReadWrite, 16);
        s.HoldWhole(true, 100);
        EXPECT_FALSE(s.HeldWhole());
    }
    WriteBytes(name, Pattern(50));
    {
        TBufStream s(name, fmOpenReadWrite, 16);
        s.HoldWhole(true, 100);
        ASSERT_TRUE(s.HeldWhole());
        s.Seek(0, TSeekOrigin::soEnd);
        // 50 + 30 is 80, within the ceiling of 100, so the file still has its 50 bytes.
        s.WriteBuffer(std::string(30, 'x').data(), 30);
        EXPECT_TRUE(s.HeldWhole());
        EXPECT_EQ(TTestDir::Read(name).size(), 50u);
        // 80 + 40 passes 100. The 80 held bytes must then be in the file, while the 40 new ones
        // may wait in the window, which is why the check below asks for at least 80.
        s.WriteBuffer(std::string(40, 'y').data(), 40);
        EXPECT_FALSE(s.HeldWhole()) << "past the ceiling";
        EXPECT_GE(TTestDir::Read(name).size(), 80u) << "what was held is in the file";
        EXPECT_EQ(s.GetSize(), 120);
        s.Seek(10, TSeekOrigin::soBeginning);
        EXPECT_EQ(ReadAll(s, 4), Pattern(50).substr(10, 4));
    }
    EXPECT_EQ(TTestDir::Read(name), Pattern(50) + std::string(30, 'x') + std::string(40, 'y'));
    // A size set past the ceiling goes on windowed as well.
    WriteBytes(name, Pattern(50));
    std::string expected = "ab" + Pattern(50).substr(2) + std::string(100, '\0');
    // Index 140 lies in the 60 bytes that the step from size 90 to 150 adds, so the write lands
    // among new zeros.
    expected[140] = 'z';
    {
        TBufStream s(name, fmOpenReadWrite, 16);
        s.HoldWhole(true, 100);
        s.WriteBuffer("ab", 2);
        s.SetSize(90);
        EXPECT_TRUE(s.HeldWhole());
        s.SetSize(150);
        EXPECT_FALSE(s.HeldWhole()) << "sized past the ceiling";
        EXPECT_EQ(s.GetSize(), 150);
        EXPECT_EQ(TTestDir::Read(name).substr(0, 2), "ab") << "what was held is in the file";
        s.Seek(140, TSeekOrigin::soBeginning);
        s.WriteBuffer("z", 1);
        s.Seek(0, TSeekOrigin::soBeginning);
        EXPECT_EQ(ReadAll(s, 4), expected.substr(0, 4));
    }
    EXPECT_EQ(TTestDir::Read(name), expected);
}

// A hold that cannot read the file leaves the stream windowed as it was; a write-back that fails while held
// raises and keeps the bytes held, and Discard lets them go with the hold: the stream reads the file again.
TEST(DStream, BufferedStreamHeldWholeFailsWithoutHarm) {
    TTestDir dir;
    const std::string name = dir.Path + "/f.bin";
    WriteBytes(name, Pattern(100));
    {
        // Over a descriptor that only writes.
        TBufStream s(name, fmOpenReadWrite, 16, platform::TFileHandle(::open(name.c_str(), O_WRONLY)));
        // The mode allows reading but the descriptor does not, so the hold fails when it reads the
        // file; the position set here must survive that.
        s.Seek(10, TSeekOrigin::soBeginning);
        EXPECT_THROW(s.HoldWhole(true), platform::EReadError);
        EXPECT_FALSE(s.HeldWhole());
        EXPECT_EQ(s.Tell(), 10);
        s.WriteBuffer("XY", 2);
    }
    std::string expected = Pattern(100);
    expected.replace(10, 2, "XY");
    EXPECT_EQ(TTestDir::Read(name), expected);

    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    TNoticeCatcher notices;
    {
        // /dev/full fails writes for lack of space, so the write-back at the end of the hold
        // cannot succeed.
        TBufStream s("/dev/full", fmOpenReadWrite | fmShareDenyNone, 16);
        s.HoldWhole(true);
        s.WriteBuffer("abc", 3);
        EXPECT_THROW(s.HoldWhole(false), platform::EWriteError);
        EXPECT_TRUE(s.HeldWhole()) << "what could not be written stays held";
        s.Seek(0, TSeekOrigin::soBeginning);
        EXPECT_EQ(ReadAll(s, 3), "abc");
        // Drops the three held bytes, so the close has nothing left to write and no notice is
        // raised.
        s.Discard();
        EXPECT_FALSE(s.HeldWhole());
    }
    EXPECT_TRUE(notices.Messages.empty()) << "the close tried nothing again";
}

// A lookup after a jump reads its bytes alone; what the window held unwritten is in the file first.
TEST(DStream, BufferedLookupsAfterAJumpSeeTheStreamsOwnWrites) {
    TTestDir dir;
    const std::string name = (dir.Path + "/f.bin");
    const std::string original = Pattern(256);
    WriteBytes(name, original);
    {
        TBufStream s(name, fmOpenReadWrite, 64);
        s.Seek(200, TSeekOrigin::soBeginning);
        EXPECT_EQ(ReadAll(s, 4), original.substr(200, 4));
        s.Seek(230, TSeekOrigin::soBeginning);
        EXPECT_EQ(ReadAll(s, 4), original.substr(230, 4)) << "a short step on fills a window there";
        s.Seek(10, TSeekOrigin::soBeginning);
        s.WriteBuffer("WXYZ", 4);
        // Offsets 8 to 15 take in the bytes just written at 10 to 13, with two file bytes on
        // either side. A lookup that went to the file ahead of the write-back would miss them.
        s.Seek(8, TSeekOrigin::soBeginning);
        EXPECT_EQ(ReadAll(s, 8), original.substr(8, 2) + "WXYZ" + original.substr(14, 2));
        EXPECT_EQ(s.Position(), 16);
        EXPECT_EQ(ReadAll(s, 40), original.substr(16, 40)) << "a walk goes on from the lookup";
        s.Seek(100, TSeekOrigin::soBeginning);
        EXPECT_EQ(ReadAll(s, 60), original.substr(100, 60)) << "a large read takes a window";
        s.Seek(250, TSeekOrigin::soBeginning);
        char buf[10];
        EXPECT_THROW(s.Read(buf, 10), platform::EReadError) << "past the end";
        EXPECT_EQ(s.GetSize(), 256);
    }
    std::string expected = original;
    expected.replace(10, 4, "WXYZ");
    EXPECT_EQ(TTestDir::Read(name), expected);
}

TEST(DStream, BufferedReadPastTheEndFails) {
    TTestDir dir;
    const std::string name = (dir.Path + "/f.bin");
    WriteBytes(name, Pattern(10));
    TBufStream s(name, fmOpenRead, 4);
    char buf[20];
    try {
        // Unlike TEFileStream, whose Read returns fewer bytes at the end, this stream throws when
        // it cannot deliver the full count. It stays usable: after a seek to 0 the 10 bytes that
        // exist are read.
        s.Read(buf, 20);
        FAIL();
    } catch (const platform::EReadError& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
    s.Seek(0, TSeekOrigin::soBeginning);
    EXPECT_EQ(s.Read(buf, 10), 10);
    EXPECT_THROW(s.Read(buf, 1), platform::EReadError);
    EXPECT_THROW(s.Write(buf, 1), platform::EWriteError);
}

TEST(DStream, BufferedStreamGrowsAcrossWindowsAndReportsItsSize) {
    TTestDir dir;
    const std::string name = (dir.Path + "/f.bin");
    const std::string data = Pattern(100);
    {
        TBufStream s(name, fmCreate, 8);
        // Four windows of 8 and 5 bytes over, so part of the data is still in the window when Size
        // is asked.
        s.WriteBuffer(data.data(), 37);
        EXPECT_EQ(s.Size(), 37); // includes the unwritten window
        s.WriteBuffer(data.data() + 37, 63);
        EXPECT_EQ(s.Seek(0, TSeekOrigin::soEnd), 100);
        s.Seek(50, TSeekOrigin::soBeginning);
        EXPECT_EQ(ReadAll(s, 10), data.substr(50, 10));
        s.Seek(-2, TSeekOrigin::soCurrent);
        s.WriteBuffer("!!", 2);
    }
    std::string expected = data;
    expected.replace(58, 2, "!!");
    EXPECT_EQ(TTestDir::Read(name), expected);
    {
        TBufStream s(name, fmOpenReadWrite, 8);
        s.Seek(70, TSeekOrigin::soBeginning);
        s.SetSize(30);
        EXPECT_EQ(s.Position(), 30);
        EXPECT_EQ(s.Size(), 30);
        s.Seek(26, TSeekOrigin::soBeginning);
        EXPECT_EQ(ReadAll(s, 4), data.substr(26, 4));
    }
    EXPECT_EQ(TTestDir::Read(name), data.substr(0, 30));
}

TEST(DStream, MemoryStreamOverAFileLeavesItUnchanged) {
    TTestDir dir;
    const std::string name = (dir.Path + "/f.bin");
    WriteBytes(name, "file bytes");
    {
        // Opening reads the file into memory and the link ends there: neither the write nor the
        // delete mark below reaches the file.
        TEMemoryStream m(name, fmOpenRead | fmShareDenyWrite);
        EXPECT_EQ(m.Typ(), styMemory);
        EXPECT_EQ(m.Size(), 10);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.Memory()), 10), "file bytes");
        m.WriteBuffer("changed", 7);
        m.SetMarkToDel(true);
    }
    EXPECT_EQ(TTestDir::Read(name), "file bytes");
}

TEST(DStream, MemoryStreamRefusesWriteModesOnExistingFiles) {
    TTestDir dir;
    const std::string name = (dir.Path + "/f.bin");
    WriteBytes(name, "keep");
    // fmCreate is in the list because the name exists; with a new name the same mode works below.
    // Both constructors are held to the rule.
    for (uint32_t mode : {fmOpenWrite, fmOpenReadWrite, fmOpenReadWrite | fmShareExclusive, fmCreate}) {
        EXPECT_THROW(TEMemoryStream(name, mode), platform::EFOpenError) << std::hex << mode;
        EXPECT_THROW(TEMemoryStream(name, mode, 100, 8192), platform::EFOpenError) << std::hex << mode;
    }
    EXPECT_EQ(TTestDir::Read(name), "keep");
    // A new name in create mode is a memory stream that never touches the disk.
    {
        TEMemoryStream m((dir.Path + "/new.bin"), fmCreate);
        m.WriteBuffer("x", 1);
        EXPECT_FALSE(m.MarkToDel());
    }
    EXPECT_FALSE(fs::exists((dir.Path + "/new.bin")));
    EXPECT_THROW(TEMemoryStream((dir.Path + "/missing"), fmOpenRead), platform::EFOpenError);
}

TEST(DStream, MemoryOnlyStreams) {
    TTestDir dir;
    // Three ways to ask for a stream without a name of its own. All report the file name Memory in
    // the current folder, and nothing is created on disk.
    for (const std::string& name : {std::string(), std::string("$.$"), (dir.Path + "/$.$")}) {
        TEMemoryStream m(name, fmCreate);
        EXPECT_EQ(m.FileName(), (fs::current_path() / "Memory").string());
        EXPECT_TRUE(m.MarkToDel());
        m.WriteBuffer("abc", 3);
        EXPECT_EQ(m.Size(), 3);
    }
    EXPECT_EQ(FileCount(dir.Path), 0u);
}

TEST(DStream, MemoryStreamGrowthSteps) {
    struct Case {
        int32_t krok, step;
    };
    // Steps up to 4096 become 4096, larger ones are rounded down to a multiple of 1024: 10000
    // gives 9 * 1024 = 9216. SetMemoryDelta differs: it ignores 0 and negative values and takes
    // 100 as it is.
    const Case cases[] = {{0, 4096}, {100, 4096}, {4095, 4096}, {4096, 4096}, {5000, 4096}, {10000, 9216}};
    for (const auto& c : cases) {
        TEMemoryStream m("", fmCreate, 0, c.krok);
        EXPECT_EQ(m.MemoryDelta(), c.step) << c.krok;
        m.SetMemoryDelta(0);
        EXPECT_EQ(m.MemoryDelta(), c.step);
        m.SetMemoryDelta(-3);
        EXPECT_EQ(m.MemoryDelta(), c.step);
    }
    TEMemoryStream m("", fmCreate);
    EXPECT_EQ(m.MemoryDelta(), 8192);
    m.SetMemoryDelta(100);
    EXPECT_EQ(m.MemoryDelta(), 100);
}

TEST(DStream, MemoryStreamReadsWritesAndSeeks) {
    TEMemoryStream m("", fmCreate, 10, 4096);
    EXPECT_EQ(m.Size(), 0);
    char buf[8] = {};
    EXPECT_EQ(m.Read(buf, 4), 0);
    m.WriteBuffer("abcdef", 6);
    EXPECT_EQ(m.Read(buf, 4), 0); // at the end
    // Seek lets the position go below 0: from 6 back by 100 is -94. Read and Write then return 0
    // and raise nothing.
    EXPECT_EQ(m.Seek(-100, TSeekOrigin::soCurrent), -94);
    EXPECT_EQ(m.Read(buf, 4), 0); // negative position
    EXPECT_EQ(m.Write("x", 1), 0);
    EXPECT_EQ(m.Seek(2, TSeekOrigin::soBeginning), 2);
    EXPECT_EQ(m.Read(buf, -1), 0);
    EXPECT_EQ(m.Read(buf, 8), 4);
    EXPECT_EQ(std::string(buf, 4), "cdef");
    // A write beyond the end leaves zeros in the gap.
    m.Seek(10, TSeekOrigin::soBeginning);
    m.WriteBuffer("Z", 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.Memory()), 11), std::string("abcdef\0\0\0\0Z", 11));
    // Also when the block grows for it: the room beyond the data is not kept zero.
    m.Seek(5000, TSeekOrigin::soBeginning);
    m.WriteBuffer("Y", 1);
    const std::string grown(reinterpret_cast<const char*>(m.Memory()), 5001);
    // Searches from offset 11, just behind the Z, so the first byte that is not zero has to be the
    // Y at 5000.
    EXPECT_EQ(grown.find_first_not_of('\0', 11), 5000u);
    m.SetSize(11);
    m.SetSize(3);
    EXPECT_EQ(m.Position(), 3);
    // Growing to 6 after the cut to 3 must show zeros, not the d, e and f that once stood there.
    m.SetSize(6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.Memory()), 6), std::string("abc\0\0\0", 6));
    m.Clear();
    EXPECT_EQ(m.Size(), 0);
    EXPECT_EQ(m.Memory(), nullptr);
}

// A large block freed by one stream is kept and taken over by the next stream that grows: that stream
// shows its own bytes and zeros in its gaps, never the bytes left in the block.
TEST(DStream, MemoryStreamOverAFreedLargeBlockShowsOnlyItsOwnBytes) {
    // 40 MB against 3 MB: the new stream's own bytes cover just the front of a block that size, so
    // bytes left over from the freed stream would show as A5 behind them.
    constexpr int32_t Big = 40 << 20, Own = 3 << 20;
    const std::string old(1 << 20, '\xA5');
    for (int round = 0; round < 2; ++round) {
        {
            TEMemoryStream freed("", fmCreate);
            for (int32_t done = 0; done < Big; done += int32_t(old.size()))
                freed.WriteBuffer(old.data(), int32_t(old.size()));
        }
        TEMemoryStream m("", fmCreate);
        const std::string own(Own, 'o');
        // Written in two pieces, so that the stream starts small and has to grow to its larger
        // size.
        m.WriteBuffer(own.data(), 10);
        m.WriteBuffer(own.data() + 10, Own - 10);
        // Round 0 exposes the space through SetSize, round 1 through a write past the end. Both
        // end at Big + 100 bytes, since the write at Big + 99 adds one.
        if (round == 0) {
            m.SetSize(Big + 100); // new bytes are zero
        } else {
            m.Seek(Big + 99, TSeekOrigin::soBeginning); // a write past the end leaves zeros in the gap
            m.WriteBuffer("\0", 1);
        }
        ASSERT_EQ(m.Size(), Big + 100) << round;
        const std::string_view all(reinterpret_cast<const char*>(m.Memory()), size_t(Big + 100));
        EXPECT_EQ(all.substr(0, Own), own) << round;
        EXPECT_EQ(all.find_first_not_of('\0', Own), std::string_view::npos) << round;
    }
}

TEST(DStream, MemoryStreamSavesAndLoads) {
    TTestDir dir;
    const std::string name = (dir.Path + "/saved.bin");
    WriteBytes(name, "old");
    TEMemoryStream m("", fmCreate);
    m.WriteBuffer("new content", 11);
    m.SaveToFile(name);
    EXPECT_EQ(TTestDir::Read(name), "new content");
    EXPECT_EQ(FileCount(dir.Path), 1u);

    TEMemoryStream copy("", fmCreate);
    copy.LoadFromFile(name);
    EXPECT_EQ(copy.Size(), 11);
    TEMemoryStream other("", fmCreate);
    other.LoadFromStream(m);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(other.Memory()), 11), "new content");
    EXPECT_THROW(m.SaveToFile((dir.Path + "/missing/x.bin")), platform::EFCreateError);

    // A new file gets the user's usual mode, an existing one keeps its own.
    const mode_t oldMask = ::umask(022);
    m.SaveToFile(dir.Path + "/fresh.bin");
    ::chmod(name.c_str(), 0660);
    m.SaveToFile(name);
    ::umask(oldMask);
    struct stat st {};
    ::stat((dir.Path + "/fresh.bin").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ::stat(name.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
}

TEST(DStream, MappedFileKeepsItsCapacityOnDisk) {
    TTestDir dir;
    const std::string name = (dir.Path + "/m.bin");
    {
        TMemMapFStream m(name, fmCreate);
        EXPECT_EQ(m.Typ(), styMapped);
        // A new mapped file has the full 65535 bytes as its size from the start. They stay after
        // the close, so behind the 10 bytes written come 65525 zeros.
        EXPECT_EQ(m.Size(), TMemMapFStream::MapDelta);
        m.SetPosition(0);
        m.WriteBuffer("0123456789", 10);
    }
    const std::string bytes = TTestDir::Read(name);
    ASSERT_EQ(bytes.size(), 65535u);
    EXPECT_EQ(bytes.substr(0, 10), "0123456789");
    EXPECT_EQ(bytes.substr(10), std::string(65525, '\0'));
}

TEST(DStream, MappedFileGrowsByRemapping) {
    TTestDir dir;
    const std::string name = (dir.Path + "/m.bin");
    const std::string data = Pattern(70000);
    {
        TMemMapFStream m(name, fmCreate);
        m.WriteBuffer(data.data(), 70000);
        EXPECT_EQ(m.Size(), 70000);
        // The 10 bytes from 65530 straddle offset 65535, where the first mapping ended, so both
        // sides of the growth are checked.
        m.SetPosition(65530);
        EXPECT_EQ(ReadAll(m, 10), data.substr(65530, 10));
    }
    EXPECT_EQ(fs::file_size(name), 70000u + 65535u);
    {
        TMemMapFStream m(name, fmOpenReadWrite);
        // The 65535 spare bytes on disk count as data once the file is opened again: 70000 + 65535
        // = 135535.
        EXPECT_EQ(m.Size(), 135535);
        EXPECT_EQ(ReadAll(m, 5), "abcde");
        m.SetSize(100);
        EXPECT_EQ(m.Size(), 100);
    }
    EXPECT_EQ(fs::file_size(name), 100u + 65535u);
    {
        TMemMapFStream m(name, fmOpenRead);
        m.SetSize(0);
        EXPECT_EQ(m.Size(), 0);
    }
    EXPECT_EQ(fs::file_size(name), 0u);
    {
        TMemMapFStream m(name, fmOpenReadWrite); // an empty file maps nothing until written
        EXPECT_EQ(m.Size(), 0);
        m.WriteBuffer("x", 1);
    }
    EXPECT_EQ(fs::file_size(name), 1u + 65535u);
}

TEST(DStream, MappedAnonymousMemory) {
    TMemMapFStream m("", "Shared", fmCreate);
    EXPECT_EQ(m.MapName(), "Shared");
    EXPECT_EQ(m.FileName(), "");
    const std::string data = Pattern(200000);
    m.SetPosition(0);
    m.WriteBuffer(data.data(), 200000);
    m.SetPosition(199990);
    // 20 bytes are asked for with 10 left before 200000, and a short read comes back where
    // TBufStream would throw.
    EXPECT_EQ(ReadAll(m, 20), data.substr(199990, 10));
}

TEST(DStream, MappedOpenByNameIsNotOffered) {
    try {
        TMemMapFStream::Open("Map", fmOpenReadWrite, false);
    } catch (const platform::EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Error opening file mapping object Map\r\nCode 2");
    }
    try {
        TMemMapFStream::Open("Map", fmCreate, false);
    } catch (const platform::EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Use \"Create\" constructor with fmCreate mode");
    }
    TTestDir dir;
    try {
        TMemMapFStream m((dir.Path + "/missing"), fmOpenRead);
        FAIL();
    } catch (const platform::EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Error opening " + (dir.Path + "/missing") + "\r\nCode 2");
    }
}

TEST(DStream, BackupCopiesTheContentBesideTheFile) {
    TTestDir dir;
    // The backup state is shared by the whole program, so it is closed before the test and again
    // at its end to keep tests apart.
    CloseBackupZip();
    TBufStream s((dir.Path + "/drawing.QYD"), fmCreate, 8);
    // With a window of 8, the last 6 of the 22 bytes can still be unwritten. The backup must hold
    // them too, and the position must not move.
    s.WriteBuffer("content of the drawing", 22);
    s.Backup(0);
    EXPECT_EQ(BackupCtx().BackupMode, 0);
    EXPECT_EQ(TTestDir::Read(dir.Path + "/drawing.~QYD"), "content of the drawing");
    EXPECT_EQ(s.Position(), 22);
    EXPECT_EQ(FileCount(dir.Path), 2u);
    CloseBackupZip();
}

TEST(DStream, BackupHandsACopyToTheArchive) {
    // The copy for the archive passes through TempDir, so the test has one of its own and can
    // expect it to be empty at the end.
    TTempDirGuard temp;
    TTestDir dir;
    CloseBackupZip();
    TEMemoryStream s((dir.Path + "/new.QYD"), fmCreate);
    s.WriteBuffer("zip me", 6);
    s.Backup(1);
    EXPECT_EQ(BackupCtx().BackupMode, 1);
    // The archive appears in a folder beside the stream's name, although the stream lives in
    // memory. A zip stores entry names uncompressed, so a plain search of its bytes finds the
    // name.
    const std::string archive = TTestDir::Read(dir.Path + "/QydZal/Z0_new.zip");
    EXPECT_NE(archive.find("new.QYD"), std::string::npos); // the entry's name
    EXPECT_EQ(FileCount(FilesCtx().TempDir), 0u);          // the work copy is gone
    CloseBackupZip();
}
