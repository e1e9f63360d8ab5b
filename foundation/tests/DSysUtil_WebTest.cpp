/*
 * Runs the download helpers against a web server started inside the test, whose handler turns a
 * request path into a status and a body, and checks the Base64 helpers against fixed pairs. The
 * downloads report through their returned string: the text or the byte count on success, a message
 * starting with "Exception:" on failure. The server's request count shows how often a helper
 * tried, and a listing of the target folder shows whether a download left extra files behind.
 */
#include "foundation/DSysUtil_Web.h"

#include "foundation/tests/TestFolders.h"
#include "foundation/tests/TestWebServer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo::test {
namespace {

TEST(HttpGetText, BodiesAndFailures) {
    TTestWebServer web([](const std::string& path, const httplib::Params&) -> std::pair<int, std::string> {
        if (path == "/page")
            return {200, "Zpr\xE1va \x9A"}; // "Zpráva š" in the 8-bit code page
        if (path == "/utf8")
            return {200, "Zpráva š"};
        if (path == "/empty")
            return {204, ""};
        return {404, "nic"};
    });
    EXPECT_EQ(HttpGetText(web.Url() + "/page"), "Zpráva š");
    EXPECT_EQ(HttpGetText(web.Url() + "/utf8"), "Zpráva š");
    EXPECT_EQ(HttpGetText(web.Url() + "/empty"), "");
    // Three paths, three requests: the 204 with an empty body counts as a success and is not tried
    // again.
    EXPECT_EQ(web.Requests().size(), 3u);

    EXPECT_EQ(HttpGetText(web.Url() + "/chybi"), "Exception:Not Found");
    // The 404 is repeated: 3 earlier requests plus 3 attempts make 6.
    EXPECT_EQ(web.Requests().size(), 6u) << "three attempts";

    // An unsupported scheme gives a message with the "HTTP: " prefix, while an error status gives
    // the bare reason phrase, as "Not Found" above.
    const std::string refused = HttpGetText("ftp://127.0.0.1/x");
    EXPECT_TRUE(refused.starts_with("Exception:HTTP: ")) << refused;
}

std::string DownloadBody(size_t n) {
    std::string s(n, '\0');
    // i * 131 alone would repeat every 256 bytes; i / 977 shifts the pattern by one after each 977
    // bytes, so a lost or doubled 4096-byte block shows in the comparison. Byte 1 is 131, byte 977
    // is (977 * 131 + 1) & 0xFF = 244.
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
    return s;
}

std::vector<std::string> FolderEntries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // directory_iterator gives the entries in no set order, so they are sorted before a
    // comparison.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(HttpGetToFile, WritesTheWholeBodyOverTheTarget) {
    // 5 << 20 is 5242880, the count the first download returns as text. The body is declared
    // before the server because the handler holds a reference to it.
    const std::string body = DownloadBody(5u << 20);
    TTestWebServer web([&](const std::string& path, const httplib::Params&) -> std::pair<int, std::string> {
        return path == "/empty" ? std::pair<int, std::string>{200, ""}
                                : std::pair<int, std::string>{200, body};
    });
    TTestDir dir;
    const std::string target = dir.Write("archiv.zip", "stary obsah");
    EXPECT_EQ(HttpGetToFile(web.Url() + "/archiv.zip", target), "5242880");
    EXPECT_TRUE(TTestDir::Read(target) == body);
    // An empty body is a valid download: it returns "0" and replaces the 5 MB file with an empty
    // one.
    EXPECT_EQ(HttpGetToFile(web.Url() + "/empty", target), "0");
    EXPECT_EQ(TTestDir::Read(target), "");
    EXPECT_EQ(FolderEntries(dir.Path), std::vector<std::string>{"archiv.zip"});
    EXPECT_EQ(web.Requests().size(), 2u);
}

TEST(HttpGetToFile, FailedAnswersAreTriedFourTimesAndChangeNothing) {
    TTestWebServer web([](const std::string&, const httplib::Params&) -> std::pair<int, std::string> {
        return {404, "nic"};
    });
    TTestDir dir;
    const std::string target = dir.Write("a.zip", "puvodni");
    EXPECT_EQ(HttpGetToFile(web.Url() + "/a.zip", target), "Exception:Not Found");
    // File downloads make four attempts where HttpGetText makes three.
    EXPECT_EQ(web.Requests().size(), 4u);
    EXPECT_EQ(TTestDir::Read(target), "puvodni");
    EXPECT_EQ(FolderEntries(dir.Path), std::vector<std::string>{"a.zip"});
}

TEST(HttpGetToFile, ADroppedConnectionLeavesTheTargetAsItWas) {
    constexpr size_t Length = 1u << 20;
    const std::string half = DownloadBody(Length / 2);
    // The content provider runs after this handler has returned. Its reference to half stays valid
    // because half belongs to the test, not to the handler.
    TTestWebServer web(TTestWebServer::THandler([&](const httplib::Request&, httplib::Response& rs) {
        rs.set_content_provider(Length, "application/zip",
                                [&](size_t offset, size_t, httplib::DataSink& sink) {
                                    // The first call has offset 0 and sends 524288 bytes; the next
                                    // one comes with offset 524288 and stops, although the
                                    // response announced 1048576.
                                    if (offset >= half.size())
                                        return false; // the connection closes halfway
                                    sink.write(half.data() + offset, half.size() - offset);
                                    return true;
                                });
    }));
    TTestDir dir;
    const std::string target = dir.Write("a.zip", "puvodni");
    const std::string r = HttpGetToFile(web.Url() + "/a.zip", target);
    EXPECT_TRUE(r.starts_with("Exception:HTTP: ")) << r;
    // A broken transfer is repeated as often as an error status.
    EXPECT_EQ(web.Requests().size(), 4u);
    EXPECT_EQ(TTestDir::Read(target), "puvodni");
    EXPECT_EQ(FolderEntries(dir.Path), std::vector<std::string>{"a.zip"});
}

TEST(HttpGetToFile, AnUnwritableFolderFailsWithTheWriteError) {
    TTestWebServer web([](const std::string&, const httplib::Params&) -> std::pair<int, std::string> {
        return {200, "obsah"};
    });
    TTestDir dir;
    // A file in the place of the folder: refused to everyone, the superuser too.
    const std::string target = dir.Write("soubor", "x") + "/a.zip";
    // The message names the full target first and carries the system's reason further on, hence
    // one check of the start and one search.
    const std::string r = HttpGetToFile(web.Url() + "/a.zip", target);
    EXPECT_TRUE(r.starts_with("Exception:Cannot create file \"" + target + "\".")) << r;
    EXPECT_NE(r.find("Not a directory"), std::string::npos) << r;
    EXPECT_EQ(FolderEntries(dir.Path), std::vector<std::string>{"soubor"});
}

// The encoded values are python3's base64.b64encode of the same bytes.
TEST(Base64, EncodesAndDecodesTheStandardAlphabet) {
    const std::pair<std::string, std::string> pairs[] = {
        {"", ""}, {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"}};
    for (const auto& [plain, coded] : pairs) {
        EXPECT_EQ(Base64Encode(plain), coded);
        EXPECT_EQ(Base64Decode(coded), plain);
    }
    // 256 bytes are 85 groups of three and one byte over, so the coded text ends in "==". It also
    // uses both "+" and "/".
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    const std::string allCoded =
        "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+"
        "P0BBQkNERUZHSElKS0xNTk9QUVJ"
        "TVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+"
        "AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpa"
        "anqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/"
        "g4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr"
        "7/P3+/w==";
    EXPECT_EQ(Base64Encode(all), allCoded);
    EXPECT_EQ(Base64Decode(allCoded), all);
}

TEST(Base64, DecodesCompleteGroupsOnly) {
    // In "TW*u" the star fills its place with zeros: 010011 010110 000000 101110. Only three
    // characters count, 18 bits, so two whole bytes come out, 4D and 60, which is "M`". Line
    // breaks, spaces and tabs are skipped and take no place.
    const std::pair<std::string, std::string> cases[] = {
        {"TWFuTQ", "Man"}, // characters after the last complete group
        {"TWFuT", "Man"},
        {"T===", ""},               // one alphabet character adds nothing
        {"TQ==TWFu", "MMan"},       // padding inside keeps its place
        {"TWFu\r\nTWFu", "ManMan"}, // a wrapped value
        {"TW Fu\tTW\nFu", "ManMan"},
        {"TW*u", "M`"}, // a foreign character counts no bits
    };
    for (const auto& [coded, plain] : cases)
        EXPECT_EQ(Base64Decode(coded), plain) << coded;
}

// The same answers beside the event loop: nothing comes until the queue delivers.
TEST(HttpGetAsync, TextAndFileAsTheBlockingOnes) {
    TTestWebServer web([](const std::string& path, const httplib::Params&) -> std::pair<int, std::string> {
        if (path == "/page")
            return {200, "Zpr\xE1va"};
        if (path == "/a.zip")
            return {200, "PK\x03\x04"};
        return {404, "nic"};
    });
    TTestDir dir;
    const std::string target = dir.Write("a.zip", "stary");
    std::vector<std::string> got;
    const auto keep = [&](const std::string& t) { got.push_back(t); };
    HttpGetTextAsync(web.Url() + "/page", keep);
    HttpGetTextAsync(web.Url() + "/chybi", keep);
    HttpGetToFileAsync(web.Url() + "/a.zip", target, keep);
    HttpGetToFileAsync(web.Url() + "/chybi.zip", dir.Path + "/b.zip", keep);
    // Callbacks must not run inside the four calls, however fast the server answers.
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(DeliverHttpUntil([&] { return got.size() == 4; }));
    // The four answers may arrive in any order. Sorted by bytes, "4", the size of the small zip
    // body, comes before the letters.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"4", "Exception:Not Found", "Exception:Not Found", "Zpráva"}));
    EXPECT_EQ(TTestDir::Read(target), "PK\x03\x04");
    // The failed download must not create b.zip.
    EXPECT_EQ(FolderEntries(dir.Path), std::vector<std::string>{"a.zip"});
}

} // namespace
} // namespace tarvo::test
