// The feature-information window offscreen: answers as tabs, pages without new-window targets, links that
// leave the program only for the web, resources only from the style folder.
#include "raster/qt/UWmsInfo.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "raster/tests/RasterTestDir.h"

#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

namespace tarvo {
namespace {

class WmsInfoWindow : public test::TRasterDirTest {
protected:
    // Clicks the middle of a text of the shown page.
    void Click(TFWmsInfo& w, const QString& text) {
        QTextCursor c = w.WebBrowser1->document()->find(text);
        ASSERT_FALSE(c.isNull()) << text.toStdString();
        c.setPosition(c.selectionStart() + 2);
        const QPoint at = w.WebBrowser1->cursorRect(c).center();
        QTest::mouseClick(w.WebBrowser1->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(WmsInfoWindow, AnswersBecomeTabsAndOnlyWebLinksLeave) {
    TFWmsInfo w(dir);
    std::vector<QString> opened;
    w.OpenLink = [&](const QUrl& u) { opened.push_back(u.toString()); };
    EXPECT_EQ(w.windowTitle(), "Wms info");
    EXPECT_FALSE(w.testAttribute(Qt::WA_QuitOnClose)) << "open, it does not keep the program running";
    ASSERT_EQ(w.PopupMenu1->actions().size(), 1);
    EXPECT_EQ(w.PopupMenu1->actions()[0]->text(), QString::fromUtf8("Náhled tisku"));

    w.AddInfo("<html><body><p><a href=\"http://a.test/x\" target=\"_blank\">AAAAAA</a></p>"
              "<p><a target=\"_blank\" href=\"file:///etc/passwd\">BBBBBB</a></p>"
              "<p><a href=\"javascript:alert(1)\">CCCCCC</a></p><p><a href=\"HTTPS://b.test/\">DDDDDD</a></p>"
              "<p>Parcela č. 12</p></body></html>",
              "CUZK_KN");
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(w.Answers().size(), 1u);
    EXPECT_EQ(w.Answers()[0].find("target="), std::string::npos);
    w.resize(400, 400);
    QTest::qWait(10);
    for (const char* t : {"AAAAAA", "BBBBBB", "CCCCCC", "DDDDDD"})
        Click(w, t);
    EXPECT_EQ(opened, (std::vector<QString>{"http://a.test/x", "https://b.test/"}));
    EXPECT_FALSE(w.WebBrowser1->document()->find(QString::fromUtf8("Parcela č. 12")).isNull()) << "UTF-8 passes";

    // The page is drawn: dark text on the white page.
    const QImage shot = w.WebBrowser1->viewport()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(dark, 50);

    w.AddInfo("  {\"type\":\"FeatureCollection\",\"features\":[]}", "RUIAN");
    ASSERT_EQ(w.TabSet1->count(), 2);
    EXPECT_EQ(w.TabSet1->tabText(0), "CUZK_KN");
    EXPECT_EQ(w.TabSet1->tabText(1), "RUIAN");
    EXPECT_EQ(w.TabSet1->currentIndex(), 1);
    EXPECT_NE(w.WebBrowser1->toPlainText().indexOf("nebyl identifikovan"), -1);
    w.TabSet1->setCurrentIndex(0);
    EXPECT_NE(w.WebBrowser1->toPlainText().indexOf("AAAAAA"), -1);

    w.Clear();
    EXPECT_EQ(w.TabSet1->count(), 0);
    EXPECT_TRUE(w.Answers().empty());
    EXPECT_TRUE(w.WebBrowser1->toPlainText().isEmpty());
}

TEST_F(WmsInfoWindow, ResourcesOnlyFromTheStyleFolder) {
    const std::string style = dir + "/styl";
    std::filesystem::create_directories(style);
    Write("styl/a.css", "p{}");
    Write("jinde.css", "q{}");
    TFWmsInfo w(style);
    QTextBrowser& b = *w.WebBrowser1;
    EXPECT_EQ(b.loadResource(QTextDocument::StyleSheetResource, QUrl("a.css")).toByteArray(), "p{}");
    EXPECT_EQ(b.loadResource(QTextDocument::StyleSheetResource, QUrl::fromLocalFile(QString::fromStdString(style + "/a.css")))
                  .toByteArray(),
              "p{}");
    for (const QUrl& u : {QUrl("../jinde.css"), QUrl::fromLocalFile(QString::fromStdString(Path("jinde.css"))),
                          QUrl("http://127.0.0.1:1/a.css"), QUrl("qrc:/a.css")})
        EXPECT_FALSE(b.loadResource(QTextDocument::StyleSheetResource, u).isValid()) << u.toString().toStdString();
}

} // namespace
} // namespace tarvo
