/*
 * Checks that a drawing's listing is the same by three ways: written straight to a stream, shown
 * in the window and saved from the window's menu action. The direct listing is the reference, and
 * its table of element types is checked against known counts first. A second drawing object then
 * shows that the window lets go of the listing stream when it dies.
 */
#include "dgn/tools/qt/LstDgnN.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Files.h"
#include "shell/tests/ScriptedDialogs.h"

#include <QAction>
#include <QTableView>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tarvo::test {
namespace {

// Splits at line feeds and cuts each line at its carriage return, if it has one, so listings with
// either line ending compare equal. The text is turned from the ANSI code page to UTF-8.
std::vector<std::string> Lines(const std::string& ansi) {
    std::vector<std::string> r;
    std::istringstream in(ansi);
    for (std::string s; std::getline(in, s);)
        r.push_back(AnsiToUtf8(s.substr(0, s.find('\r'))));
    return r;
}

TEST(DgnListWindow, TheListingOfADrawingShownAndSaved) {
    const std::string src = OutsideDgn("smalltest.dgn");
    if (src.empty())
        GTEST_SKIP() << "no outside test data";
    TTempDirGuard temp;
    TTempFolder folder;
    const std::string f = folder.Copy(src, "smalltest.dgn");
    TScriptedDialogs dialogs;
    SetShellDialogs(&dialogs);
    {
        TDgnObj dgn(f, platform::fmOpenRead, nullptr);
        std::ostringstream direct;
        DgnListing(dgn, direct);
        const std::vector<std::string> want = Lines(direct.str());
        const auto at = std::find(want.begin(), want.end(), "TYP  POCET     ELEMENT");
        ASSERT_NE(at, want.end());
        std::vector<std::string> types;
        // Reads the rows under the heading up to a blank or very short one. The type stands in the
        // first 3 characters and the count in 6 characters from position 5, so type 9 with two
        // elements becomes "9:2".
        for (auto it = at + 1; it != want.end() && it->size() > 3 && *it != " "; ++it)
            types.push_back(std::to_string(std::stoi(it->substr(0, 3))) + ":" +
                            std::to_string(std::stoi(it->substr(5, 6))));
        EXPECT_EQ(types, (std::vector<std::string>{"3:1", "5:1", "6:1", "8:1", "9:2", "10:1", "15:1", "17:1",
                                                   "66:6"}));

        TFLstDgnN w(dgn, nullptr);
        EXPECT_EQ(w.windowTitle().toStdString(), "Dgn list");
        w.Fill();
        ASSERT_EQ(w.LineCount(), int32_t(want.size()));
        for (int32_t i = 0; i < w.LineCount(); ++i)
            EXPECT_EQ(w.Line(i), want[size_t(i)]) << i;
        EXPECT_EQ(w.Grid->model()->rowCount(), w.LineCount());
        // Filling leaves the drawing's stream pointer set for as long as the window lives.
        EXPECT_NE(dgn.LstStream, nullptr);

        const std::string saved = folder.Dir + "/saved.txt";
        dialogs.SaveNames.push_back(saved);
        ASSERT_EQ(w.Grid->actions().size(), 1);
        EXPECT_EQ(w.Grid->actions()[0]->text().toStdString(), "Uložit do souboru");
        w.Grid->actions()[0]->trigger();
        EXPECT_EQ(dialogs.SaveSpecs.back().Title, "DGN list");
        // The proposed name comes from the drawing's own: "smalltest.dgn" gives
        // "smalltest_list.txt" in the same folder.
        EXPECT_EQ(dialogs.SaveSpecs.back().FileName, folder.Dir + "/smalltest_list.txt");
        EXPECT_EQ(dialogs.SaveSpecs.back().DefaultExt, "txt");
        std::ifstream in(saved, std::ios::binary);
        EXPECT_EQ(Lines(std::string(std::istreambuf_iterator<char>(in), {})), want);
    }
    {
        TDgnObj dgn(f, platform::fmOpenRead, nullptr);
        {
            // The inner block ends the window before the drawing, so the pointer can be looked at
            // after the window's destructor.
            TFLstDgnN w(dgn, nullptr);
            w.Fill();
        }
        EXPECT_EQ(dgn.LstStream, nullptr) << "no listing stream after close";
    }
    SetShellDialogs(nullptr);
}

} // namespace
} // namespace tarvo::test
