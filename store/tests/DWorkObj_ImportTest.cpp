/*
 * Runs a store's data load through a loader callback and checks the text protocol written beside
 * the output file. The fixture opens a drawing, collects the store's messages in a vector and
 * replaces the tick clock, so that the time line is predictable. While a load runs, messages go
 * into the protocol file instead of the vector; afterwards the outlet and the update mode must be
 * back as they were, also when the loader throws.
 */
#include "store/tests/ReposFixture.h"

#include "platform/Messages.h"
#include "platform/Path.h"

#include <regex>
#include <stdexcept>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Cuts the text at each CR LF. A rest without a line end counts as a line of its own, but a final
// line end adds no empty line, so "a\r\n" gives one entry and "a\r\nb" two.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> v;
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        v.push_back(text.substr(at, end - at));
    if (at < text.size())
        v.push_back(text.substr(at));
    return v;
}

class ImportTest : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        R = TLyxRepos::Create(Write("new.QYD2", BuildDrawing({})), omExcl);
        R->FTiskProt = [this](bool, const std::string& s) { Outside.push_back(s); };
        // Each reading of the clock is 2500 ms after the one before.
        platform::SetTickSource([t = uint32_t(1000)]() mutable { return t += 2500; });
    }
    std::unique_ptr<TLyxRepos> R;
    std::vector<std::string> Outside;
};

} // namespace

TEST_F(ImportTest, ProtocolFramesTheLoad) {
    bool inBatch = false;
    R->ReposLoadData({}, "/data/IN.DGN", Path("new.QYD2"), [&](TAbstractRepos& s, const std::string& jmi,
                                                                const std::string& jmo) {
        EXPECT_EQ(&s, R.get());
        EXPECT_EQ(jmi, "/data/IN.DGN");
        EXPECT_EQ(jmo, Path("new.QYD2"));
        inBatch = s.UpdateMode();
        s.TiskProt(true, "načteno 0 prvků");
    });
    EXPECT_TRUE(inBatch);
    EXPECT_FALSE(R->UpdateMode());
    const auto lines = Lines(TTestDir::Read(Path("new.QYI")));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "%InputFile=/data/IN.DGN");
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(%Date=\d{1,2}\.\d{1,2}\.\d{4} \d{1,2}:\d\d:\d\d)")))
        << lines[1];
    EXPECT_EQ(lines[2], Utf8ToAnsi("načteno 0 prvků")) << "in the legacy code page";
    // One clock step is 2500 ms, so 2.5 means that the start and the end of the load are
    // consecutive readings; a further reading between them would give 5.
    EXPECT_EQ(lines[3], "T=2.5 sec.");
    R->TiskProt(true, "after");
    EXPECT_EQ(Outside, std::vector<std::string>{"after"}) << "the outlet is the caller's again";
    EXPECT_EQ(R->FPrn1, nullptr);

    // The protocol's extension follows the case of the output's.
    R->ReposLoadData({}, "in", Path("low.qyd2"), [](TAbstractRepos&, const std::string&, const std::string&) {});
    EXPECT_TRUE(platform::FileExists(Path("low.qyi")));
}

TEST_F(ImportTest, NoLoaderAndAFailingLoader) {
    // An empty function object is a valid argument: nothing is called and no protocol file
    // appears.
    R->ReposLoadData({}, "in", Path("none.QYD2"), {});
    EXPECT_FALSE(platform::FileExists(Path("none.QYI")));

    EXPECT_THROW(R->ReposLoadData({}, "in", Path("bad.QYD2"),
                                  [](TAbstractRepos&, const std::string&, const std::string&) {
                                      throw std::runtime_error("Chybný soubor");
                                  }),
                 std::runtime_error);
    EXPECT_FALSE(R->UpdateMode()) << "the batch ended";
    EXPECT_EQ(R->FPrn1, nullptr);
    const auto lines = Lines(TTestDir::Read(Path("bad.QYI")));
    ASSERT_EQ(lines.size(), 2u) << "no time line after a failure";
    EXPECT_EQ(lines[0], "%InputFile=in");
    R->TiskProt(true, "after");
    EXPECT_EQ(Outside, std::vector<std::string>{"after"});
}
