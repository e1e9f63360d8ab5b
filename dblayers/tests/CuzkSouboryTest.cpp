/*
 * Checks the functions that build download addresses and handle archive names, without any
 * network. The listing test passes the page text in directly. The others construct THosts first,
 * which redirects the cached settings file name to a temporary file with made-up hosts, and it
 * must live until the test ends because the address functions take their hosts from there.
 */
#include "dblayers/CuzkSoubory.h"

#include "foundation/DSysUtil_Files.h" // FilesCtx

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

// The service hosts of a settings file of the test's own.
struct THosts {
    fs::path Dir;
    // Remembers the previous settings name before the constructor body replaces it, so other tests
    // in the process get it back.
    std::string Saved = FilesCtx().CachedIniName;
    explicit THosts(const std::string& extra = {}) {
        std::string pattern = fs::temp_directory_path().string() + "/cuzk-XXXXXX";
        Dir = ::mkdtemp(pattern.data());
        // The stream is a temporary, so the file is closed and complete by the end of this
        // statement. The first host ends in a slash and the others don't, yet the expected
        // addresses have no doubled slash.
        std::ofstream(Dir / "tarvo.ini")
            << "[KnWeb]\nCuzkDownloadUrl=http://dl.test/\nCuzkDokumentUrl=http://doc.test\n"
               "RuianVdpUrl=http://vdp.test\n"
            << extra;
        FilesCtx().CachedIniName = (Dir / "tarvo.ini").string();
    }
    // Puts the old name back before the folder goes, so the cached name doesn't point at a deleted
    // file.
    ~THosts() {
        FilesCtx().CachedIniName = Saved;
        fs::remove_all(Dir);
    }
};

} // namespace

// The newest date stands in the middle of the listing, so taking the first or last link would
// fail, and "zz/" would sort highest but is not a directory.
TEST(CuzkSoubory, TheNewestDirectoryOfAListing) {
    bool e12030 = false;
    const std::string listing = "<ul><li class=\"directory\"><a href=\"2024-01-01/\">a</a></li>"
                                "<li class=\"file\"><a href=\"zz/\">file</a></li>"
                                "<li class=\"directory\"><a href=\"2024-12-01/\">b</a></li>"
                                "<li class=\"directory\"><a href=\"2024-06-01/\">c</a></li></ul>";
    EXPECT_EQ(GetCuzkSource("http://dl.test/vfk/stavy/", listing, e12030),
              "http://dl.test/vfk/stavy/2024-12-01/");
    EXPECT_FALSE(e12030);
    // A link that starts at the server root replaces the path of the listing instead of being
    // appended to it.
    EXPECT_EQ(GetCuzkSource("http://dl.test/vfk/stavy/",
                            "<a class=directory href=\"/vfk/stavy/2025-01-01/\">", e12030),
              "http://dl.test/vfk/stavy/2025-01-01/");
    // Links that leave the listing's server are skipped; with no directory the server root is left.
    for (const char* link :
         {"http://evil.test/x/", "//evil.test/", "../../etc/", "a?b", "a#b", "javascript:x"})
        EXPECT_EQ(GetCuzkSource("http://dl.test/vfk/stavy/",
                                std::string("directory href=\"") + link + "\" directory href=\"2024-01-01/\"",
                                e12030),
                  "http://dl.test/vfk/stavy/2024-01-01/")
            << link;
    // An error text in place of a listing has no directory, so just the server root comes back.
    // The flag is raised by the text with 12030 in it.
    EXPECT_EQ(GetCuzkSource("http://dl.test/vfk/stavy/", "Exception:Not Found", e12030), "http://dl.test");
    EXPECT_EQ(GetCuzkSource("http://dl.test/vfk/stavy/", "chyba (12030)", e12030), "http://dl.test");
    EXPECT_TRUE(e12030);
}

TEST(CuzkSoubory, TheAddressesOfTheTags) {
    const THosts hosts;
    EXPECT_EQ(CuzkListing(ctVfk), "http://dl.test/vfk/stavy/");
    EXPECT_EQ(CuzkListing(ctLyx), "http://dl.test/LYX/ku/");
    // This kind has no listing because its directory is fixed, as the address expected for it
    // below shows.
    EXPECT_EQ(CuzkListing(ctGp), "");
    EXPECT_EQ(UrlSouboru(ctInfo, 752321, {}, {}),
              "http://doc.test/Dokument.aspx?AKCE=META:SESTAVA:MDR002_XSLT:WEBCUZK_ID:752321");
    // The directory found in the listing is the third argument and the file name is the code plus
    // .zip.
    EXPECT_EQ(UrlSouboru(ctVfk, 752321, "http://dl.test/vfk/stavy/2024-12-01/", {}),
              "http://dl.test/vfk/stavy/2024-12-01/752321.zip");
    EXPECT_EQ(UrlSouboru(ctGp, 752321, {}, {}), "http://dl.test/vfk/gmpl/aktualni/752321.zip");
    EXPECT_EQ(UrlSouboru(ctDgn, 752321, {}, {}), "http://dl.test/dgn/ku/752321.zip");
    // Here the last argument, 564729, goes into kodOb; the territory code 752321 doesn't appear in
    // the address at all.
    EXPECT_EQ(
        UrlSouboru(ctRuian, 752321, {}, "564729"),
        "http://vdp.test/vdp/ruian/vymennyformat?crKopie=on&casovyRozsah=U&upObecAPodrazene=on&uzemniPrvky=OB"
        "&dsKompletni=on&datovaSada=K&vyZakladniAOrigHranice=on&vyber=vyZakladniAOrigHranice&uzemniOmezeni=on"
        "&kodOb=564729&search=Vyhledat");
    EXPECT_EQ(CuzkPripona(ctVfk), ".VFK");
    EXPECT_EQ(CuzkPripona(ctLyx), ".LYX");
    EXPECT_EQ(CuzkPripona(ctGp), ".VFK");
    EXPECT_EQ(CuzkPripona(ctDgn), ".DGN");
    EXPECT_EQ(CuzkExistenceUrl(ctVfk, "http://dl.test/a.zip"), "") << "no existence service without its host";
}

TEST(CuzkSoubory, TheExistenceQuestionIsPercentEncoded) {
    const THosts hosts("FileExistsUrl=http://exists.test\n");
    // Encoding the ?, = and & of the inner address keeps it one parameter; left plain, &c would
    // start a second one. The LYX part is also turned to lower case first.
    EXPECT_EQ(CuzkExistenceUrl(ctLyx, "http://dl.test/LYX/ku/d/1.zip?a=b&c"),
              "http://exists.test/f_exists.php?Url=http%3A%2F%2Fdl.test%2Flyx%2Fku%2Fd%2F1.zip%3Fa%3Db%26c");
}

// Each archive contains the name it should end up with, so reading one back shows that the right
// file was moved. With nothing to move, the result is empty.
TEST(CuzkSoubory, AnExistingArchiveMovesAside) {
    const THosts hosts;
    const std::string base = (hosts.Dir / "752321").string();
    EXPECT_EQ(OdsunZip(base), "");
    for (const char* next : {"75232100.zip", "75232101.zip"}) {
        std::ofstream(base + ".zip") << next;
        // The first round takes the suffix 00; in the second that name is occupied, so 01 follows
        // and the older archive isn't overwritten.
        EXPECT_EQ(OdsunZip(base), (hosts.Dir / next).string());
        EXPECT_FALSE(fs::exists(base + ".zip"));
    }
    std::ifstream f(hosts.Dir / "75232101.zip");
    std::string s;
    f >> s;
    EXPECT_EQ(s, "75232101.zip");
}
