// "Změna zaokrouhlování" over a work drawing of the second generation: the copy and its list written beside
// it in the unit chosen, the count of records told, and "Start" closing the window once it has run.
#include "appearance/qt/LyxZaokr.h"

#include "store/DWorkLyx_Repos.h"
#include "tools/tests/ToolFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace tarvo::test {
namespace {

class LyxZaokrWindowTest : public ToolTest {};

TEST_F(LyxZaokrWindowTest, StartWritesTheDrawingAndItsListInTheChosenUnit) {
    Start(true);
    Root.Write("a_Z.XYP2", "stary"); // an earlier copy's side file, of no list now
    TFZmenZaokr d;
    d.SetGDS(Q);
    std::string proposed, last, caption;
    QTimer::singleShot(0, [&] {
        proposed = d.EdVystup->text().toStdString();
        d.CbNa->setCurrentIndex(d.CbNa->findText("metry"));
        d.BtnStart->click();
        last = d.Zpravy->item(d.Zpravy->count() - 1)->text().toStdString();
        caption = d.BtnStart->text().toStdString();
        d.BtnStart->click();
    });
    EXPECT_TRUE(d.ShowModal());
    EXPECT_EQ(proposed, Root.Path + "/a_Z.QYD2");
    EXPECT_EQ(caption, "Close");
    EXPECT_TRUE(std::filesystem::exists(Root.Path + "/a_Z.XYZ2")) << "the list beside the copy";
    EXPECT_FALSE(std::filesystem::exists(Root.Path + "/a_Z.XYP2") &&
                 TTestDir::Read(Root.Path + "/a_Z.XYP2") == "stary")
        << "the earlier side file replaced or gone";
    auto copy = TLyxRepos::Create(proposed, omRead);
    EXPECT_EQ(copy->RoundType(), rt_m);
    EXPECT_EQ(last, "Zapsáno " + std::to_string(copy->AdrF->NumRec()) + " elementů");
    bool found = false;
    for (int32_t n = 1; n <= copy->AdrF->NumRec(); ++n)
        if (copy->ReadElInd(n, *copy->St.ActObj) && copy->St.ActObj->nVertex() == 2) {
            TLyxVert_2 v;
            copy->St.ActObj->GetVertN(v, 1);
            EXPECT_EQ(+v.PL.XYL.X, 700030)
                << "30 m from the reduction at 700000 m, now from (0, 0) in metres";
            found = true;
        }
    EXPECT_TRUE(found);
}

// A failed run keeps an earlier copy's set byte for byte: the error told, nothing counted, the new list and
// its side file gone, the drawing as it was, and "Close". The copy fails at the drawing (a folder stands at
// its name) or already at the new list (a folder with a file stands at the new list's name).
struct TFailedCopy {
    const char* Blocked;              // the folder that makes the run fail
    std::vector<const char*> Earlier; // the earlier copy's files
};
class LyxZaokrFailureTest : public ToolTest, public ::testing::WithParamInterface<TFailedCopy> {};

TEST_P(LyxZaokrFailureTest, KeepsAnEarlierCopysFiles) {
    const TFailedCopy& c = GetParam();
    Start(true);
    const std::string before = TTestDir::Read(File);
    std::filesystem::create_directory(Root.Path + "/" + c.Blocked);
    Root.Write(std::string(c.Blocked) + "/keep", "x"); // not a folder the run may remove
    for (const char* f : c.Earlier)
        Root.Write(f, std::string("stary ") + f);
    TFZmenZaokr d;
    d.SetGDS(Q);
    std::string last, caption;
    QTimer::singleShot(0, [&] {
        d.CbNa->setCurrentIndex(d.CbNa->findText("metry"));
        d.BtnStart->click();
        last = d.Zpravy->item(d.Zpravy->count() - 1)->text().toStdString();
        caption = d.BtnStart->text().toStdString();
        d.BtnStart->click();
    });
    d.ShowModal();
    EXPECT_FALSE(Dialogs.Shown.empty()) << "the error told";
    EXPECT_EQ(last, "Zapsáno 0 elementů");
    EXPECT_EQ(caption, "Close");
    for (const char* f : c.Earlier)
        EXPECT_EQ(TTestDir::Read(Root.Path + "/" + f), std::string("stary ") + f) << "the earlier " << f;
    for (const std::string f : {"a_Z~novy.XYZ2", "a_Z~novy.XYP2"})
        EXPECT_TRUE(f == c.Blocked || !std::filesystem::exists(Root.Path + "/" + f))
            << "the new " << f << " gone";
    EXPECT_EQ(TTestDir::Read(File), before);
}

INSTANTIATE_TEST_SUITE_P(AtTheDrawingOrItsList, LyxZaokrFailureTest,
                         ::testing::Values(TFailedCopy{"a_Z.QYD2", {"a_Z.XYZ2", "a_Z.XYP2"}},
                                           TFailedCopy{"a_Z~novy.XYZ2",
                                                       {"a_Z.QYD2", "a_Z.XYZ2", "a_Z.XYP2"}}));

} // namespace
} // namespace tarvo::test
