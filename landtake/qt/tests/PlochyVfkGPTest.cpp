// The window of the parcel areas of the new state from VFK over the outside sample, and its area file.
#include "landtake/qt/PlochyVfkGP.h"

#include "cadastre/vfk/tests/VfkTestData.h" // UnzipExportVse
#include "foundation/qt/KGrid.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/TestFolders.h"
#include "platform/testsupport/TestFiles.h"
#include "shell/tests/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLabel>

#include <sstream>

namespace tarvo::test {
namespace {

// Nine column names with eight separators between them; the count of ';' asked of each data line
// below rests on this.
constexpr const char* Hlavicka = "KATUZE;ZDP;SK12;PARCIS;PARPOD;PARDIL;KATUZE_PUV;DRUPOZ;PLOCHA";

std::string Bunka(TKGrid& g, int col, int row) {
    return g.OnDrawCell(col, row).Text.toStdString();
}

// The lines of a CR LF file, each checked for its CR.
std::vector<std::string> Radky(const std::string& file) {
    std::vector<std::string> v;
    std::istringstream in(ReadTestFile(file));
    for (std::string l; std::getline(in, l);) {
        // getline cuts at the LF, so the CR is still the last character. A failed check does not
        // stop the loop: for an empty line size() - 1 wraps to the largest size_t, and substr then
        // gives an empty string.
        EXPECT_FALSE(l.empty() || l.back() != '\r') << l;
        v.push_back(l.substr(0, l.size() - 1));
    }
    return v;
}

TEST(PlochyVfkGP, TheSampleFillsTheGridOnceAndTheAreaFileIsWrittenWhenTheWindowGoes) {
    TTestDir d;
    const std::string vfk = UnzipExportVse(d.Path);
    if (vfk.empty())
        GTEST_SKIP() << "no outside test data";
    const std::string jm = d.Path + "/p_PloVfkGp.csv";
    // Kept outside the block, since the written file is compared with this count after the window
    // is gone.
    int32_t n = 0;
    {
        TPlochyVfkGP w;
        EXPECT_EQ(w.windowTitle().toStdString(), "Plochy parcel nového stavu z VFK pro GP");
        // Nothing is there to load yet, but the path is kept: the window writes its records to it
        // when destroyed.
        EXPECT_EQ(w.LoadPlochy(jm), 0);
        w.NactiSoubory({vfk});
        n = w.Pocet();
        ASSERT_GT(n, 0) << "the sample's new-state parcels";
        w.NactiSoubory({vfk});
        EXPECT_EQ(w.Pocet(), n) << "the same file again adds none";
        EXPECT_EQ(w.Lst1->RowCount(), n + 1);
        EXPECT_EQ(w.PanStat->text().toStdString(), std::to_string(n) + " ploch");
        EXPECT_EQ(Bunka(*w.Lst1, 1, 0), "Číslo parcely");
        EXPECT_EQ(Bunka(*w.Lst1, 0, 1), "1");
        EXPECT_EQ(Bunka(*w.Lst1, 1, 1), "654205 KN 2-1187") << "the territory, a blank and the parcel";
        // Row 0 holds the captions, so row n is the last record and n + 1 lies one past the end,
        // where the placeholder text is drawn.
        EXPECT_EQ(Bunka(*w.Lst1, 2, n + 1), "???");
        EXPECT_EQ(PlochyVfkGP(), &w);
    }
    EXPECT_EQ(PlochyVfkGP(), nullptr);
    const std::vector<std::string> r = Radky(jm);
    ASSERT_EQ(r.size(), size_t(n) + 1);
    EXPECT_EQ(r[0], Hlavicka);
    for (size_t i = 1; i < r.size(); ++i)
        EXPECT_EQ(std::count(r[i].begin(), r[i].end(), ';'), 8) << r[i];
    // Read again, the file gives the same records.
    TPlochyVfkGP w;
    EXPECT_EQ(w.LoadPlochy(jm), n);
}

TEST(PlochyVfkGP, AnAreaFileThatCannotBeWrittenIsReportedWhenTheWindowCloses) {
    TTestDir d;
    TScriptedDialogs dialogs;
    SetShellDialogs(&dialogs);
    {
        TPlochyVfkGP w;
        // The folder chybi is not made by this test, so the write at closing has nowhere to go.
        w.LoadPlochy(d.Path + "/chybi/p_PloVfkGp.csv");
        w.done(QDialog::Accepted);
    }
    SetShellDialogs(nullptr);
    // Counted after both done() and the destructor, so the failure must be reported once in all,
    // not by each of them.
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_NE(dialogs.Shown[0].find("p_PloVfkGp.csv"), std::string::npos) << dialogs.Shown[0];
}

TEST(PlochyVfkGP, AFolderNamesItsAreaFileAndAWindowWithoutALoadWritesTheHeaderOnly) {
    TTestDir d;
    {
        TPlochyVfkGP w;
        EXPECT_EQ(w.LoadPlochy(""), 0);
        // The trailing slash marks a folder, to which the window adds its own file name; this
        // later call sets the target of the write.
        EXPECT_EQ(w.LoadPlochy(d.Path + "/"), 0);
    }
    EXPECT_EQ(Radky(d.Path + "/ZaborPlochyVfkGP.csv"), std::vector<std::string>{Hlavicka});
}

} // namespace
} // namespace tarvo::test
