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

namespace tarvo::test {
namespace {

class LyxZaokrWindowTest : public ToolTest {};

TEST_F(LyxZaokrWindowTest, StartWritesTheDrawingAndItsListInTheChosenUnit) {
    Start(true);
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

// The copy cannot be written (a folder stands at its name): the error, the new list gone and an earlier
// copy's kept, nothing counted, the drawing as it was, and "Close".
TEST_F(LyxZaokrWindowTest, AFailedCopyLeavesNoListBehind) {
    Start(true);
    const std::string before = TTestDir::Read(File);
    std::filesystem::create_directory(Root.Path + "/a_Z.QYD2");
    Root.Write("a_Z.XYZ2", "stary seznam"); // an earlier copy's list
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
    EXPECT_EQ(TTestDir::Read(Root.Path + "/a_Z.XYZ2"), "stary seznam") << "the earlier list kept";
    EXPECT_FALSE(std::filesystem::exists(Root.Path + "/a_Z~novy.XYZ2")) << "the new one gone";
    EXPECT_EQ(TTestDir::Read(File), before);
}

} // namespace
} // namespace tarvo::test
