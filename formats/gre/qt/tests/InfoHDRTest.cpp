/*
 * Runs a font listing from a generated library through the Info HDR window and then works its
 * menu. The font's PisFont hands the listing to a callback that fills the window, and the test
 * reads it back with Lines. A replaced SaveDialog1 answers in place of the file dialog, so saving
 * needs no user.
 */
#include "formats/gre/qt/InfoHDR.h"

#include "formats/GdsResF.h"
#include "formats/tests/GdsFontFixtures.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>

#include <memory>

namespace tarvo::test {
namespace {

QApplication& App() {
    // QApplication keeps references to argc and argv, so they are static like the application
    // itself, which is created on the first call.
    static int argc = 1;
    static char name[] = "gre_qt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

TEST(InfoHDR, ShowsTheFontListingAndSavesOrClearsIt) {
    App();
    TTestDir dir;
    TDrsFont f = TextFontAB(1);
    f.minChar = 'A';
    f.maxChar = 'B';
    TDrsWriter w;
    w.AddFont(f);
    TGdsResFile lib(WriteLibrary(dir, w), 0);
    TGdsFontM font(&lib);
    font.GdsLoadFont(0);

    TFInfoHDR win;
    // The callback shows the window without a modal loop, which would block the test. It captures
    // win by reference and is therefore taken out right after PisFont.
    SetFontInfoProc([&](const std::string& h, const std::string& r, const std::vector<std::string>& l) {
        NaplnInfoHDR(win, h, r, l);
        win.show();
    });
    font.PisFont();
    SetFontInfoProc({});
    const std::vector<std::string> lines = win.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "     CHR  ICH  ID    CharP     CharW     CellW    r1   r2 ");
    EXPECT_EQ(lines[1], std::string(58, '-'));
    EXPECT_EQ(lines[2].substr(0, 8), " 65   A ");
    EXPECT_EQ(lines[3].substr(0, 8), " 66   B ");
    EXPECT_EQ(win.windowTitle(), "Info HDR");

    const QList<QAction*> menu = win.PopupMenu1->actions();
    ASSERT_EQ(menu.size(), 3);
    EXPECT_EQ(menu[0]->text(), QString::fromUtf8("Uložit jako ..."));
    EXPECT_TRUE(menu[1]->isSeparator());
    EXPECT_EQ(menu[2]->text(), "Vymazat");

    std::string proposed, filter;
    const std::string out = dir.Path + "/listing.txt";
    win.SaveDialog1 = [&](const std::string& name, const std::string& flt) -> std::optional<std::string> {
        proposed = name;
        filter = flt;
        return out;
    };
    win.SaveAs->trigger();
    EXPECT_EQ(proposed, "InfoHDR.txt");
    EXPECT_EQ(filter, "Textové soubory (*.txt)|*.txt|Všechny soubory (*.*)|*.*");
    std::string expected;
    for (const std::string& l : lines)
        expected += l + "\r\n";
    EXPECT_EQ(TTestDir::Read(out), expected);

    // An empty answer stands for a cancelled dialog. The memo is already cleared here, so a save
    // that went ahead would empty the file; finding the old text proves that nothing was written.
    win.SaveDialog1 = [](const std::string&, const std::string&) { return std::optional<std::string>(); };
    win.Vymazat1->trigger();
    EXPECT_TRUE(win.Lines().empty());
    win.SaveAs->trigger();
    EXPECT_EQ(TTestDir::Read(out), expected);
}

} // namespace
} // namespace tarvo::test
