// "Hledání dle NVF ID" over the sample's drawing and over a drawing without its VFK database: the items of a
// typed identifier, the chosen one shown in the map, and the refusal of the unlinked drawing.
#include "areas/qt/LyxHledNvfID.h"
#include "areas/tests/ExportVseDrawing.h"
#include "display/DisplayMsg.h" // GDM_POINTAT
#include "foundation/DSysUtil_Select.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "shell/ShellContext.h" // ResetShell
#include "workdrawing/DWorkGds.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

class LyxHledNvfIDWindow : public ExportVseDrawingTest {
protected:
    void TearDown() override {
        ResetShell();
        ExportVseDrawingTest::TearDown();
    }
};

} // namespace

TEST_F(LyxHledNvfIDWindow, TheParcelsIdentifierIsListedAndShown) {
    TFLyxHledNvfID w;
    w.SetGDS(G.get());
    EXPECT_TRUE(w.FAdoLnk);
    w.Show();
    QApplication::processEvents();
    EXPECT_TRUE(w.isVisible()) << "a linked drawing keeps the window";
    EXPECT_TRUE(Dialogs.Messages.empty());
    QTest::keyClicks(w.edID, "31689x83306");
    EXPECT_EQ(w.edID->text().toStdString(), "3168983306") << "digits only";
    QTest::keyClick(w.edID, Qt::Key_Return);
    ASSERT_EQ(w.ListBox1->count(), 1);
    EXPECT_TRUE(w.ListBox1->item(0)->text().startsWith("PAR_ID  "));

    TObjSelect ukazany;
    const auto prijemce = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_POINTAT)
            ukazany = std::any_cast<TObjSelect>(m.LParam);
    });
    platform::MessageBus().SetMainWindow(prijemce);
    w.ListBox1->setCurrentRow(0);
    platform::MessageBus().SetMainWindow(0);
    platform::MessageBus().Unregister(prijemce);
    const int64_t prvek = ukazany.Data.IDO4; // of a packed record
    EXPECT_EQ(prvek, w.ListBox1->item(0)->data(Qt::UserRole).toInt());
    w.edID->setText("0");
    w.Hledej();
    EXPECT_EQ(w.ListBox1->count(), 0) << "no identifier: nothing listed";
    w.hide();
}

TEST_F(LyxHledNvfIDWindow, ADrawingWithoutItsVfkDatabaseIsToldAndTheWindowCloses) {
    const std::string ext = platform::ExtractFileExt(G->SourceName());
    auto bez = Open(WriteBytes("bez/p" + ext, OneLineDrawing(0, 0, 100, 0)), otEdit);
    ASSERT_TRUE(bez);
    TFLyxHledNvfID w;
    w.SetGDS(bez.get());
    w.Show();
    for (int i = 0; i < 5 && w.isVisible(); ++i)
        QApplication::processEvents();
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Není připojena databáze ISKN"});
    EXPECT_FALSE(w.isVisible());
}

} // namespace tarvo::test
