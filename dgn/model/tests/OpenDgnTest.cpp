#include "dgn/model/OpenDgn.h"

#include "foundation/DSysUtil_Files.h"   // FilesCtx
#include "foundation/DSysUtil_Startup.h" // StartupCtx
#include "foundation/tests/StreamTestFiles.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace tarvo::test {
namespace {

// A temporary folder with the program in "prog/" and no installation folders besides it.
class OpenDgn : public ::testing::Test {
protected:
    OpenDgn() {
        FilesCtx().DefaultInstallDirs.clear();
        StartupCtx().ProgramFileName = Path("prog/tarvo");
    }
    ~OpenDgn() override {
        StartupCtx().ProgramFileName.clear();
        FilesCtx().DefaultInstallDirs = FInstall;
    }
    std::string Path(const std::string& name) const { return Root.Path + "/" + name; }
    std::string Soubor(const std::string& name) const {
        std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
        std::ofstream(Path(name)) << "seed";
        return Path(name);
    }
    const std::string FInstall = FilesCtx().DefaultInstallDirs; // the folders kept for the next tests
    TTestDir Root; // the model's temporary folder stays the test environment's
};

TEST_F(OpenDgn, NamesAreValidatedAgainstTheFolderList) {
    TOpenDgnStav s(true);
    s.Validuj("pokus", Root.Path);
    EXPECT_TRUE(s.IsValid);
    EXPECT_EQ(s.FileName, Path("pokus"));
    EXPECT_EQ(s.Ext, "");
    EXPECT_EQ(s.Info, "Nový soubor");
    EXPECT_FALSE(s.InfoCervena());
    for (const char* bad : {"a;b", "a,b", "a=b", "a<b", "a>b", "a\"b", "a[b", "a]b", "a|b", "*.dgn"}) {
        s.Validuj(bad, Root.Path);
        EXPECT_FALSE(s.IsValid) << bad;
        EXPECT_EQ(s.Info, "Zadejte jméno souboru - ani cesta nesmí obsahovat znaky ; , = < > \" [ ] | ") << bad;
        EXPECT_TRUE(s.InfoCervena()) << bad;
    }
    EXPECT_TRUE(s.IsWild);

    // A folder typed in the name wins over the folder list.
    const std::string old = Soubor("sub/stary.dgn");
    s.Validuj(old, Root.Path);
    EXPECT_TRUE(s.IsOldFile);
    EXPECT_EQ(s.EDir, Path("sub/"));
    EXPECT_EQ(s.DDir, Root.Path + "/");
    EXPECT_EQ(s.Info.rfind("4 Byte   ", 0), 0u) << s.Info;
    std::filesystem::permissions(old, std::filesystem::perms::none);
    if (::access(old.c_str(), R_OK) != 0) { // not as root
        s.Validuj(old, Root.Path);
        EXPECT_TRUE(s.IsValid) << "an unreadable file can still be chosen";
        EXPECT_EQ(s.Info, "Soubor je nepřístupný");
    }
    TOpenDgnStav o(false);
    o.Validuj("novy.dgn", Root.Path);
    EXPECT_TRUE(o.IsValid);
    EXPECT_EQ(o.Info, "Nový soubor nelze založit");
}

TEST_F(OpenDgn, TheSeedHistory) {
    const std::string ini = Path("tarvo.ini");
    {
        platform::TMemIniFile f(ini);
        TOpenDgnStav s(true);
        s.NactiSeedy(f, "");
        EXPECT_TRUE(s.Seedy.empty()) << "no settings and no seeds";
        EXPECT_EQ(s.Vybrany, -1);
    }
    // The installed seeds, found whatever their case.
    const std::string rom = Soubor("prog/LpisROM/seed_LPIS.dgn");
    const std::string tr = Soubor("prog/LpisTR/SEED_lpis.dgn");
    const std::string dikat = Soubor("prog/DIKAT/sdmapm2d.dgn");
    platform::TMemIniFile f(ini);
    TOpenDgnStav s(true);
    s.NactiSeedy(f, "");
    EXPECT_EQ(s.Seedy, (std::vector<std::string>{rom, tr, dikat}));
    EXPECT_EQ(s.Seed(), tr) << "the last of the two LPIS seeds is chosen";
    EXPECT_EQ(f.ReadString(DgnOpenSekce, "DgnSeed", ""), tr);

    // A proposed seed is added and chosen whatever "SeedFile" says; without one, seeds that are gone
    // leave the history and "DgnSeed" joins it.
    const std::string vlastni = Soubor("vlastni.dgn");
    f.WriteString(DgnOpenSekce, "SeedHist", rom + ";" + Path("zmizely.dgn") + ";" + dikat);
    f.WriteString(DgnOpenSekce, "SeedFile", dikat);
    s.NactiSeedy(f, vlastni);
    EXPECT_EQ(s.Seedy.back(), vlastni);
    EXPECT_EQ(s.Seed(), vlastni);
    s.NactiSeedy(f, "");
    EXPECT_EQ(s.Seedy, (std::vector<std::string>{rom, dikat, tr}));
    EXPECT_EQ(s.Seed(), dikat);
    f.WriteString(DgnOpenSekce, "SeedFile", Path("zmizely.dgn"));
    s.NactiSeedy(f, "");
    EXPECT_EQ(s.Seed(), rom) << "a chosen seed that is not listed gives the first";

    // Only create mode writes the history.
    TOpenDgnStav o(false);
    o.Seedy = {vlastni};
    o.Vybrany = 0;
    o.UlozSeedy(f);
    EXPECT_EQ(f.ReadString(DgnOpenSekce, "SeedHist", ""), rom + ";" + Path("zmizely.dgn") + ";" + dikat);
    s.UlozSeedy(f);
    EXPECT_EQ(f.ReadString(DgnOpenSekce, "SeedHist", ""), rom + ";" + dikat + ";" + tr);
    EXPECT_EQ(f.ReadString(DgnOpenSekce, "SeedFile", ""), rom);
}

} // namespace
} // namespace tarvo::test
