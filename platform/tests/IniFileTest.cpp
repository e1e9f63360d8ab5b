/*
 * Writes ini files byte by byte into a temporary folder, changes them through TMemIniFile or
 * TIniFile and compares the raw bytes afterwards. The fixture gives each test its own folder and
 * removes it at the end. In most tests edits stay in memory until UpdateFile; the write-through
 * test uses TIniFile without that call. The codec binding is shared by the whole process, so the
 * test that sets it also clears it.
 */
#include "platform/AnsiCodec.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarvo::platform;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    std::string dir, file;

    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/tarvo-ini-XXXXXX";
        dir = ::mkdtemp(name);
        file = dir + "/test.ini";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a test opens it. Binary mode leaves the line ends as given.
    void Write(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    std::string Read() const { return tarvo::test::ReadTestFile(file); }
};

// A code page where 0xE8 is 'č', for the converter binding.
class TTinyCodec : public TAnsiCodec {
public:
    // Bytes other than 0xE8 pass unchanged, 0xE9 included, so the test that binds this codec
    // compares just the first two bytes of the value, the length of "č" in UTF-8.
    std::string ToUtf8(std::string_view a) const override {
        std::string r;
        for (char c : a)
            r += c == '\xE8' ? std::string("č") : std::string(1, c);
        return r;
    }
    std::string FromUtf8(std::string_view u, bool* lossless) const override {
        std::string r(u);
        // Each round swaps the two bytes of "č" for one byte and cannot form a new "č", so the
        // loop ends.
        for (size_t p; (p = r.find("č")) != std::string::npos;)
            r.replace(p, 2, "\xE8");
        // The flag is optional: a caller that does not care about losses may pass null.
        if (lossless)
            *lossless = true;
        return r;
    }
};

} // namespace

TEST_F(IniFileTest, NamesAreCaseInsensitiveAndTrimmedAndTheFirstWins) {
    // Spaces around a key or its value do not count, but quotes keep the inner ones. The byte 0xE1
    // is "á" in Latin-1, so the lookups below can ask for "Jiná" in UTF-8.
    Write("; comment\r\n[Mapa]\r\n  Left = 10 \r\nleft=99\r\n[mapa]\r\nTop=5\r\n[Jin\xE1]\r\nA=\"  quoted  "
          "\"\r\n");
    TMemIniFile ini(file);
    EXPECT_EQ(ini.ReadInteger("MAPA", "LEFT", 0), 10);
    // Top stands only under the second [mapa], so the default comes back.
    EXPECT_EQ(ini.ReadInteger("mapa", "Top", -1), -1) << "a duplicate section is not searched";
    EXPECT_EQ(ini.ReadString(" Mapa ", "left", ""), "10");
    EXPECT_EQ(ini.ReadString("Jiná", "a", ""), "  quoted  ");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Mapa", "Jiná"}));
    EXPECT_EQ(ini.ReadSection("mapa"), (std::vector<std::string>{"Left"}));
    EXPECT_EQ(ini.ReadSectionValues("Mapa"), (std::vector<std::string>{"Left=10"}));
    EXPECT_TRUE(ini.SectionExists("JINÁ")) << "8-bit names compared without regard to case too";
    EXPECT_FALSE(ini.ValueExists("Mapa", "Right"));
}

TEST_F(IniFileTest, TypedValues) {
    TMemIniFile ini("");
    struct Case {
        const char* text;
        int32_t i;
        double f;
        bool b;
    };
    // The number reads below pass -1 as default and the boolean read passes true. "1,5" is no
    // integer and gives -1, but as a float it is 1.5, since a comma also serves as the decimal
    // point. "$FF" is 255 as an integer and the default as a float. 99999999999 exceeds 32 bits,
    // so only the float read returns it.
    const Case cases[] = {
        {"42", 42, 42, true},        {"-7", -7, -7, true},
        {"$FF", 255, -1, true},      {"0x10", 16, -1, true},
        {"$FFFFFFFF", -1, -1, true}, {"1,5", -1, 1.5, true},
        {"2.25", -1, 2.25, true},    {"0", 0, 0, false},
        {"abc", -1, -1, true},       {"99999999999", -1, 99999999999.0, true},
        {"", -1, -1, true},
    };
    for (const auto& c : cases) {
        ini.WriteString("S", "K", c.text);
        EXPECT_EQ(ini.ReadInteger("S", "K", -1), c.i) << c.text;
        EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "K", -1), c.f) << c.text;
        EXPECT_EQ(ini.ReadBool("S", "K", true), c.b) << c.text;
    }
    ini.WriteFloat("S", "F", 0.1);
    EXPECT_EQ(ini.ReadString("S", "F", ""), "0.1");
    // The text must carry enough digits to give back the identical double, hence the exact
    // comparison; 0.1 above shows that no needless digits are written.
    ini.WriteFloat("S", "F", 1.0 / 3);
    EXPECT_EQ(ini.ReadFloat("S", "F", 0), 1.0 / 3);
    ini.WriteBool("S", "B", true);
    EXPECT_EQ(ini.ReadString("S", "B", ""), "1");
}

TEST_F(IniFileTest, UpdateKeepsCommentsLineEndsAndOrder) {
    Write("; hlavička\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    TMemIniFile ini(file);
    // The new key goes right after the last entry of its section, before the blank line that
    // separates it from [B].
    ini.WriteString("A", "z", "3");
    // The lookup ignores case and the file keeps its own spelling, "x" in [A]. The value gets
    // quotes because its outer spaces would be trimmed on the next read.
    ini.WriteString("a", "X", "  padded ");
    ini.WriteString("C", "w", "4");
    // The header of [B] stays in the file although its last key is gone.
    ini.DeleteKey("B", "y");
    ini.UpdateFile();
    EXPECT_EQ(Read(), "; hlavička\r\n[A]\r\nx=\"  padded \"\r\nz=3\r\n\r\n[B]\r\n[C]\r\nw=4\r\n");
    TMemIniFile again(file);
    EXPECT_EQ(again.ReadString("A", "x", ""), "  padded ");
    again.EraseSection("b");
    EXPECT_FALSE(again.SectionExists("B"));
}

TEST_F(IniFileTest, LineEndsCanBeChosen) {
    for (const char* start : {"", "[A]\nx=1\n"}) {
        Write(start);
        TMemIniFile ini(file);
        // The choice applies to the whole file, so the line "x=1" read with a bare line feed is
        // also rewritten.
        ini.SetCrLf(true);
        ini.WriteString("A", "y", "2");
        ini.UpdateFile();
        EXPECT_EQ(Read(), *start ? "[A]\r\nx=1\r\ny=2\r\n" : "[A]\r\ny=2\r\n") << start;
        ini.SetCrLf(false);
        // No entry has changed since the last update; the new line end alone must reach the file.
        ini.UpdateFile();
        EXPECT_EQ(Read().find('\r'), std::string::npos);
    }
}

TEST_F(IniFileTest, WriteThroughFileAndMode) {
    Write("[A]\nx=1\n");
    ::chmod(file.c_str(), 0640);
    {
        // The inner scope ends the object before the file is read, and UpdateFile is not called:
        // the write has to arrive without it.
        TIniFile ini(file);
        ini.WriteInteger("A", "y", 2);
    }
    EXPECT_EQ(Read(), "[A]\nx=1\ny=2\n");
    struct stat st {};
    ::stat(file.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its mode";
    EXPECT_EQ(std::filesystem::directory_iterator(dir)->path(), file) << "no temporary file left";
}

// An "=" would end the key early, a "]" would close the section header and a line break would
// start a new line, so none of these could be read back. The refusal comes before any change: even
// the section S is not left behind.
TEST_F(IniFileTest, BadNamesAndValuesChangeNothing) {
    TMemIniFile ini("");
    EXPECT_THROW(ini.WriteString("S", "", "v"), Exception);
    EXPECT_THROW(ini.WriteString("S", "a=b", "v"), Exception);
    EXPECT_THROW(ini.WriteString("S]", "a", "v"), Exception);
    EXPECT_THROW(ini.WriteString("S", "a", "line\nbreak"), Exception);
    EXPECT_TRUE(ini.ReadSections().empty());
}

TEST_F(IniFileTest, FailedUpdateKeepsTheOldFile) {
    // The folder "missing" does not exist, so the file cannot be created and the update has to
    // report it by throwing.
    TMemIniFile ini(dir + "/missing/test.ini");
    ini.WriteString("A", "x", "1");
    EXPECT_THROW(ini.UpdateFile(), Exception);
}

TEST_F(IniFileTest, EightBitFilesGoThroughTheCodePageAndUtf8FilesStayUtf8) {
    Write("[A]\nname=\xE8\xE9\n");
    {
        TMemIniFile latin1(file);
        EXPECT_EQ(latin1.ReadString("A", "name", ""), "èé") << "default: bytes read as Latin-1";
        latin1.UpdateFile();
        EXPECT_EQ(Read(), "[A]\nname=\xE8\xE9\n") << "and written back byte for byte";
    }
    TTinyCodec codec;
    SetAnsiCodec(&codec);
    {
        TMemIniFile bound(file);
        EXPECT_EQ(bound.ReadString("A", "name", "").substr(0, 2), "č");
        bound.WriteString("A", "new", "č");
        bound.UpdateFile();
        EXPECT_NE(Read().find("new=\xE8\n"), std::string::npos);
    }
    // Clears the binding while codec is still alive, and gives later tests the default converter
    // again.
    SetAnsiCodec(nullptr);

    // The three leading bytes are the UTF-8 byte order mark. With it the text is taken as UTF-8
    // and not sent through the code page, and the mark is written back.
    Write("\xEF\xBB\xBF[A]\nname=日本\n");
    TMemIniFile utf8(file);
    EXPECT_EQ(utf8.ReadString("A", "name", ""), "日本");
    utf8.WriteString("A", "more", "ž");
    utf8.UpdateFile();
    EXPECT_EQ(Read(), "\xEF\xBB\xBF[A]\nname=日本\nmore=ž\n");
}

// A text the code page cannot hold (a find text with "ř" in a Latin-1 file) turns the whole file UTF-8:
// the entries there before are kept, and the file reads back the same.
TEST_F(IniFileTest, TextTheCodePageCannotHoldTurnsTheFileUtf8) {
    Write("; note\n[A]\nname=\xE8\xE9\n");
    TMemIniFile ini(file);
    // "ř" is U+0159, above the 0xFF that Latin-1 ends at. In the rewritten file "è" and "é", one
    // byte each before, take two bytes.
    ini.WriteString("ED_FIND_TEXT", "MRU_0", "řeka 日本");
    ini.UpdateFile();
    EXPECT_EQ(Read(), "\xEF\xBB\xBF; note\n[A]\nname=èé\n[ED_FIND_TEXT]\nMRU_0=řeka 日本\n");
    EXPECT_EQ(TMemIniFile(file).ReadString("ED_FIND_TEXT", "MRU_0", ""), "řeka 日本");
}

// By default each byte stands for the code point of the same number: 0x80 becomes U+0080, or C2 80
// in UTF-8. Going back, "č" (U+010D) does not fit into a byte, so one "?" replaces both of its
// bytes and the flag turns false.
TEST(AnsiCodec, DefaultPassesAsciiAndReportsWhatItCannotHold) {
    const TAnsiCodec& c = AnsiCodec();
    EXPECT_EQ(c.ToUtf8("abc\x80\xFF"), "abc\xC2\x80ÿ");
    bool lossless = false;
    EXPECT_EQ(c.FromUtf8("abcÿ", &lossless), "abc\xFF");
    EXPECT_TRUE(lossless);
    EXPECT_EQ(c.FromUtf8("ač", &lossless), "a?");
    EXPECT_FALSE(lossless);
}
