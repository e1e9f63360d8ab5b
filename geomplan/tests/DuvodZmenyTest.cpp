// The catalogue of the reasons of change.
#include "geomplan/DuvodZmeny.h"

#include "foundation/SIGLIB_CodePage.h"
#include "geomplan/tests/GpFixture.h"
#include "platform/Path.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// Checks how a reason of change is split into its two printed lines and how the catalogue creates
// its own file. ParseLine is tried directly, while the second test builds a catalogue without a
// file, reads what was written and builds another from it. Both the file and the parser work in
// the ANSI code page, so texts are converted at each comparison.
class DuvodZmenyTest : public GpTest {
protected:
    static std::pair<std::string, std::string> Lines(const std::string& line) {
        TGpPopiskaPro d;
        EXPECT_TRUE(TDuvodZmenyObj::ParseLine(Utf8ToAnsi(line), d)) << line;
        return {AnsiToUtf8(d.Pro1.Str()), AnsiToUtf8(d.Pro2.Str())};
    }
};

TEST_F(DuvodZmenyTest, TheLinesOfAReason) {
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(Lines("  rozdělení ~ pozemku  "), (P{"rozdělení", "pozemku"}));
    EXPECT_EQ(Lines("vyznačení budovy"), (P{"vyznačení budovy", ""}));
    // 40 characters without "~": broken at the last blank within 31.
    EXPECT_EQ(Lines("aaaa bbbb cccc dddd eeee ffff gggg hhhhh"), (P{"aaaa bbbb cccc dddd eeee ffff", "gggg hhhhh"}));
    // With no blank to break at, the first line stays empty and the second keeps 31 of the 40
    // characters.
    EXPECT_EQ(Lines(std::string(40, 'x')), (P{"", std::string(31, 'x')})) << "no blank";
    TGpPopiskaPro d;
    EXPECT_FALSE(TDuvodZmenyObj::ParseLine("# poznámka", d));
    EXPECT_FALSE(TDuvodZmenyObj::ParseLine("   ", d));
}

TEST_F(DuvodZmenyTest, WithoutTheFileTheSevenReasonsAreWrittenToTheDataFolder) {
    const std::string file = FilesCtx().DataDir + DuvodZmenyFile;
    {
        // The inner block ends this catalogue before the file is read, so the second one depends
        // on the file alone.
        TDuvodZmenyObj c;
        ASSERT_EQ(c.Count(), 7);
        const auto items = c.ZpmzPopUp();
        EXPECT_EQ(items[0].first, "vyznačení změny vnějšího obvodu budovy");
        EXPECT_EQ(items[2], (std::pair<std::string, int32_t>{"rozdělení pozemku", 2}));
        EXPECT_EQ(c.Zmena_Dudvodu, -1);
    }
    ASSERT_TRUE(platform::FileExists(file));
    const std::string text = TTestDir::Read(file);
    EXPECT_EQ(text.rfind(Utf8ToAnsi("#Důvod změny:\r\n"), 0), 0u);
    EXPECT_NE(text.find(Utf8ToAnsi("vyznačení změny ~vnějšího obvodu budovy\r\n")), std::string::npos);
    // Read again, the written catalogue gives the same reasons.
    TDuvodZmenyObj again;
    EXPECT_EQ(again.FileName(), file);
    ASSERT_EQ(again.Count(), 7);
    EXPECT_EQ(AnsiToUtf8(again.Duvody()[6].Pro2.Str()), "na části pozemku");
}

} // namespace
} // namespace tarvo::test
