// A web address of a link field in the program's web viewer: its start page unless the viewer shows the
// address already, the window shown; without a viewer the opener is told there is none.
#include "display/DgData_WebBrow.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "shell/app/Bindings.h" // OpenInWebViewer

#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <vector>

namespace tarvo::test {

namespace {

class TFakeViewer : public QWidget, public TFWebBrow08 {
public:
    void SetNahlizeniDoKnCuzkXY(std::string&, double, double) override {}
    std::string LabErr() const override { return {}; }
    std::string SetNahlizeniDoKnCuzk(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool) override {
        return {};
    }
    void SetHomePg(const std::string& url) override {
        Home.push_back(url);
        Adresa = url;
    }
    std::string URLsText() const override { return Adresa; }

    std::vector<std::string> Home;
    std::string Adresa;
};

} // namespace

TEST(WebLink, AWebAddressBecomesTheViewersStartPageUnlessItShowsItAlready) {
    TFakeViewer* made = nullptr;
    SetWebBrow08Factory([&made] {
        auto v = std::make_unique<TFakeViewer>();
        made = v.get();
        return std::unique_ptr<TFWebBrow08>(std::move(v));
    });
    EXPECT_TRUE(OpenInWebViewer("http://a.cz"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Home, std::vector<std::string>{"http://a.cz"});
    EXPECT_TRUE(made->isVisible());
    made->hide();
    EXPECT_TRUE(OpenInWebViewer("http://a.cz"));
    EXPECT_EQ(made->Home.size(), 1u) << "the address shown already";
    EXPECT_TRUE(made->isVisible());
    EXPECT_TRUE(OpenInWebViewer("https://b.cz"));
    EXPECT_EQ(made->Home.back(), "https://b.cz");
    SetWebBrow08Factory(nullptr);
    EXPECT_FALSE(OpenInWebViewer("http://a.cz"));
}

} // namespace tarvo::test
