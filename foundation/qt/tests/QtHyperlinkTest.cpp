// A link field's value opened as stored: empty links, the "#address#" form, "www." addresses, web addresses
// to the program's web viewer or without one to the desktop, and a file beside the base folder.
#include "foundation/qt/QtHyperlink.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <vector>

namespace tarvo::test {

namespace {

// Puts a recorder in place of the desktop opener and, on request, of the web viewer, so that links
// are only noted in Opened and Shown and nothing is really started.
class Hyperlink : public ::testing::Test {
protected:
    void SetUp() override {
        Desktop = HyperlinkOpener();
        HyperlinkOpener() = [this](const QUrl& u) {
            Opened.push_back(u);
            return true;
        };
    }
    void TearDown() override {
        // Both hooks outlive the fixture and their lambdas hold its this, so they must be taken
        // out before it is destroyed.
        HyperlinkOpener() = Desktop;
        WebLinkViewer() = nullptr;
    }
    // Binds a viewer that notes each address and answers with bound; false stands for a viewer
    // that could not show it.
    void Viewer(bool bound) {
        WebLinkViewer() = [this, bound](const std::string& url) {
            Shown.push_back(url);
            return bound;
        };
    }

    std::function<bool(const QUrl&)> Desktop;
    std::vector<QUrl> Opened;
    std::vector<std::string> Shown;
};

} // namespace

TEST_F(Hyperlink, WebAddressesGoToTheViewerAndOtherLinksToTheDesktop) {
    Viewer(true);
    // A link ends at its first line break, so the last of these is empty although an address
    // follows on the second line.
    for (const char* empty : {"", "##", "#", "\r\nhttp://a.cz"})
        EXPECT_EQ(OpenHyperlink(empty, ""), 0) << empty;
    EXPECT_TRUE(Shown.empty() && Opened.empty()) << "an empty link opens nothing";
    const struct {
        const char* Link;
        const char* Url;
    } web[] = {{"www.x.cz", "http://www.x.cz"},
               {"#http://a.cz#", "http://a.cz"},
               {"https://a.cz/b?c=1\r\npoznámka", "https://a.cz/b?c=1"},
               {"http://a.cz\npoznámka", "http://a.cz"},
               {"WWW.Y.CZ", "http://WWW.Y.CZ"}};
    for (const auto& w : web) {
        EXPECT_EQ(OpenHyperlink(w.Link, ""), 0) << w.Link;
        ASSERT_FALSE(Shown.empty());
        EXPECT_EQ(Shown.back(), w.Url);
    }
    EXPECT_TRUE(Opened.empty()) << "the viewer takes the web addresses";
    // Neither a web address nor a file: it goes to the desktop even with a viewer bound.
    EXPECT_EQ(OpenHyperlink("mailto:urad@example.org", ""), 0);
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0], QUrl("mailto:urad@example.org"));

    QTemporaryDir dir;
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before the link is opened.
    std::ofstream(dir.filePath("doc.pdf").toStdString()) << "x";
    EXPECT_EQ(OpenHyperlink("#doc.pdf#", dir.path().toStdString()), 0);
    ASSERT_EQ(Opened.size(), 2u);
    EXPECT_EQ(Opened[1], QUrl::fromLocalFile(dir.filePath("doc.pdf")));
}

TEST_F(Hyperlink, WithoutAViewerWebAddressesGoToTheDesktop) {
    EXPECT_EQ(OpenHyperlink("www.x.cz", ""), 0);
    // A viewer that answers false passes the address on to the desktop, and the result is still 0.
    Viewer(false); // bound, but the program made no window
    EXPECT_EQ(OpenHyperlink("http://a.cz", ""), 0);
    EXPECT_EQ(Opened, (std::vector<QUrl>{QUrl("http://www.x.cz"), QUrl("http://a.cz")}));
}

} // namespace tarvo::test
