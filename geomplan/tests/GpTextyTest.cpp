// The catalogues of standard plan texts: the boundary markings with their defaults and their file, and the
// decree texts' file with its faulty lines.
#include "geomplan/GpTexty.h"

#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "geomplan/tests/GpFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tarvo::test {
namespace {

// A test puts a catalogue file into the data folder, builds a TGpTextyObj, which has its lists and
// error text ready once constructed, and compares them. Saved files are read back only after the
// object's scope has closed.
class GpTextyTest : public GpTest {
protected:
    // The name is simply appended, so DataDir has to end with its separator.
    std::string Data(const std::string& name) const { return FilesCtx().DataDir + name; }
    void Write(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps the CR and LF bytes as given, and the temporary stream closes at the
        // end of the statement, so the file is complete before anything reads it.
        std::ofstream(Data(name), std::ios::binary) << bytes;
    }
};

TEST_F(GpTextyTest, WithoutAFileTheThreeMarkingsAreWrittenAtTheEndWithTheNewOne) {
    {
        TGpTextyObj t;
        EXPECT_EQ(t.HrStabTx, (std::vector<std::string>{"zabetonovanými železnými trubkami",
                                                        "znakem z plastu", "plotem"}));
        // The defaults already count as a change, which is why the file gets written even if no
        // marking is added.
        EXPECT_TRUE(t.FHrStabMod);
        t.DoplnHrStab("PLOTEM");
        // An empty marking is ignored, so the count of 3 below covers both calls.
        t.DoplnHrStab("");
        EXPECT_EQ(t.HrStabTx.size(), 3u) << "the same marking in another letter case";
        t.DoplnHrStab("kolíky");
        EXPECT_EQ(t.HrStabTx.back(), "kolíky");
    }
    // The file holds ANSI text and this source UTF-8, hence the conversion. The last entry has its
    // CR LF too.
    EXPECT_EQ(AnsiToUtf8(TTestDir::Read(Data("GpStabHran.txt"))),
              "zabetonovanými železnými trubkami\r\nznakem z plastu\r\nplotem\r\nkolíky\r\n");
}

TEST_F(GpTextyTest, TheUsersMarkingsAreReadAndLeftAsTheyAreWhenUnchanged) {
    // The second line ends in a bare LF on purpose: a rewritten file would have CR LF there, and
    // the byte comparison below would show it.
    Write("GpStabHran.txt", Utf8ToAnsi("trubkami\r\nplotem\n"));
    {
        TGpTextyObj t;
        EXPECT_EQ(t.HrStabTx, (std::vector<std::string>{"trubkami", "plotem"}));
        EXPECT_FALSE(t.FHrStabMod);
        t.DoplnHrStab("Trubkami");
    }
    EXPECT_EQ(TTestDir::Read(Data("GpStabHran.txt")), "trubkami\r\nplotem\n") << "not written";
}

TEST_F(GpTextyTest, DecreeLinesNeedBothSidesOfTheirBar) {
    // A line splits at its first bar, so "§ 3|a|b" gives the text "a|b". Lines with an empty side
    // are skipped without an error as long as one good line remains. The 22-character paragraph is
    // cut to 19.
    struct TCase {
        const char* file; // nullptr: no file
        std::vector<std::string> entries;
        const char* err;
    } cases[] = {
        {nullptr, {}, "GpVyhl.txt soubor nenalezen !"},
        {"no bar here\r\nnor here\r\n", {}, "GpVyhl.txt soubor má chybný obsah!"},
        {"§ 1|first\r\n|no paragraph\r\n§ 2|\r\n§ 3|a|b\r\n", {"§ 1=first", "§ 3=a|b"}, ""},
        {"0123456789012345678901|t\r\n", {"0123456789012345678=t"}, ""},
        {"\xEF\xBB\xBF§ 1|č\r§ 2|d", {"§ 1=č", "§ 2=d"}, ""}, // UTF-8 with its mark, CR line ends
    };
    for (const TCase& c : cases) {
        // Removing the file keeps an earlier case's lines out and leaves the nullptr case really
        // without one.
        std::remove(Data("GpVyhl.txt").c_str());
        // The text starting with the UTF-8 mark is written byte for byte; the others are converted
        // to ANSI first.
        if (c.file)
            Write("GpVyhl.txt",
                  std::string(c.file).rfind("\xEF\xBB\xBF", 0) == 0 ? c.file : Utf8ToAnsi(c.file));
        TGpTextyObj t;
        std::vector<std::string> got;
        for (const TGpParagTxt& p : t.ParagTxtA)
            got.push_back(AnsiToUtf8(p.Par.Str()) + "=" + AnsiToUtf8(p.Txt.Str()));
        EXPECT_EQ(got, c.entries) << (c.file ? c.file : "none");
        EXPECT_EQ(t.ErrTx, c.err);
    }
}

// Beside the user's folder the catalogues come from the program's folder and the installation folders,
// never from the current folder.
TEST_F(GpTextyTest, TheCataloguesBesideTheUsersFolderComeFromTheInstallationNotTheCurrentFolder) {
    // The members take the old values when the object is built, so it must stand before the
    // changes below.
    struct TBack { // the program and the current folder restored also when a check fails
        std::string program = StartupCtx().ProgramFileName;
        std::filesystem::path cwd = std::filesystem::current_path();
        ~TBack() {
            std::filesystem::current_path(cwd);
            StartupCtx().ProgramFileName = program;
        }
    } back;
    StartupCtx().ProgramFileName = Root.Dir("app") + "/tarvo";
    // The leading semicolon makes an empty first entry, which must not be taken for the current
    // folder.
    FilesCtx().DefaultInstallDirs = ";" + Root.Dir("inst");
    std::filesystem::current_path(Root.Dir("cwd"));
    // The line is well formed, so reading this file by mistake would give an entry and no error
    // text.
    std::ofstream(Root.Dir("cwd") + "/GpVyhl.txt", std::ios::binary) << "§ 1|current\r\n";
    std::ofstream(Root.Dir("app") + "/GpStabHran.txt", std::ios::binary) << Utf8ToAnsi("kolíky\r\n");
    {
        TGpTextyObj t;
        EXPECT_EQ(t.ErrTx, "GpVyhl.txt soubor nenalezen !") << "the current folder is not searched";
        EXPECT_EQ(t.HrStabTx, std::vector<std::string>{"kolíky"}) << "the program's folder";
        EXPECT_FALSE(t.FHrStabMod);
    }
    EXPECT_FALSE(std::filesystem::exists(Data("GpStabHran.txt"))) << "nothing changed, nothing written";
    // The next object finds this file because each one reads the catalogues anew.
    std::ofstream(Root.Dir("inst") + "/GpVyhl.txt", std::ios::binary) << Utf8ToAnsi("§ 2|instalace\r\n");
    {
        TGpTextyObj t;
        EXPECT_EQ(t.ErrTx, "");
        ASSERT_EQ(t.ParagTxtA.size(), 1u);
        EXPECT_EQ(t.ParagTxtA[0].Txt.Str(), "instalace");
    }
}

TEST_F(GpTextyTest, ADecreeTextKeepsItsFirst255Characters) {
    // The entry is kept and only its tail is dropped: 300 characters go in, 255 come out.
    Write("GpVyhl.txt", "§ 9|" + std::string(300, 'x') + "\r\n");
    TGpTextyObj t;
    ASSERT_EQ(t.ParagTxtA.size(), 1u);
    EXPECT_EQ(t.ParagTxtA[0].Txt.Str(), std::string(255, 'x'));
}

// GpTexty() gives null outside the span between VytvorGpTexty and ZrusGpTexty. The latter also
// saves the added marking, so the file is read after it.
TEST_F(GpTextyTest, TheHolderLivesFromTheStartToTheEnd) {
    EXPECT_FALSE(GpTexty());
    VytvorGpTexty();
    ASSERT_TRUE(GpTexty());
    GpTexty()->DoplnHrStab("kolíky");
    ZrusGpTexty();
    EXPECT_FALSE(GpTexty());
    EXPECT_NE(AnsiToUtf8(TTestDir::Read(Data("GpStabHran.txt"))).find("kolíky\r\n"), std::string::npos);
}

} // namespace
} // namespace tarvo::test
