// "Hledání dle NVF ID" over the sample's drawing and over a drawing without its VFK database: the items of a
// typed identifier, the chosen one shown in the map, and the refusal of the unlinked drawing.
#include "areas/qt/LyxHledNvfID.h"
#include "areas/tests/ExportVseDrawing.h"
#include "display/DGBroker_Blizke.h" // TInfObjWindow
#include "display/DgContext.h"       // Disp
#include "display/DisplayMsg.h"      // GDM_POINTAT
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
        Disp().InfObjWindow = nullptr;
        Disp().BlizkeGlob.reset();
        ResetShell();
        ExportVseDrawingTest::TearDown();
    }
};

// The object information, showing: the lines it was last given.
struct TInfObjSpy : TInfObjWindow {
    bool FShowing() const override { return true; }
    void PisBlizke(const TBlizkeGds&, const std::vector<std::string>& l) override { Lines = l; }
    std::vector<std::string> Lines;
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

    // Another element was the nearby object: the chosen one takes its place, and the object information
    // lists it.
    Disp().BlizkeGlob = std::make_unique<TBlizkeGds>();
    TBlizObj jiny;
    jiny.o.Source = G->GdsHandle();
    jiny.o.Data.IDO4 = 1;
    Disp().BlizkeGlob->AddBlizObj(jiny, THledRec{});
    TInfObjSpy info;
    Disp().InfObjWindow = &info;
    std::vector<TObjSelect> ukazane;
    const auto prijemce = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_POINTAT && m.LParam.has_value())
            ukazane.push_back(std::any_cast<TObjSelect>(m.LParam));
    });
    platform::MessageBus().SetMainWindow(prijemce);
    const int32_t prvek = w.ListBox1->item(0)->data(Qt::UserRole).toInt();
    const QPoint radek = w.ListBox1->visualItemRect(w.ListBox1->item(0)).center();
    QTest::mouseClick(w.ListBox1->viewport(), Qt::LeftButton, {}, radek);
    ASSERT_EQ(ukazane.size(), 1u) << "the click shows it once";
    ASSERT_EQ(Disp().BlizkeGlob->nBlizObj, 1);
    const int64_t ukazany = ukazane[0].Data.IDO4, blizky = Disp().BlizkeGlob->BlizkeObj[0].o.Data.IDO4,
                  vybrany = w.Selo.Data.IDO4; // of packed records
    EXPECT_EQ(ukazany, prvek);
    EXPECT_EQ(blizky, prvek);
    EXPECT_EQ(vybrany, prvek);
    ASSERT_FALSE(info.Lines.empty());
    EXPECT_TRUE(info.Lines[0].starts_with("1 - " + G->SourceName())) << info.Lines[0];
    QTest::mouseClick(w.ListBox1->viewport(), Qt::LeftButton, {}, radek);
    EXPECT_EQ(ukazane.size(), 2u) << "a second click on the same row shows it again";
    EXPECT_EQ(Disp().BlizkeGlob->nBlizObj, 1);
    platform::MessageBus().SetMainWindow(0);
    platform::MessageBus().Unregister(prijemce);
    EXPECT_EQ(w.ListBox1->count(), 1) << "leaving the box for the list keeps its rows";

    // Leaving the box with another text searches it.
    w.edID->setFocus();
    w.edID->setText("0");
    w.ListBox1->setFocus();
    EXPECT_EQ(w.ListBox1->count(), 0) << "no identifier: nothing listed";
    EXPECT_TRUE(w.HelpRequest(10)) << "swallowed";
    EXPECT_FALSE(w.HelpRequest(w.HelpContext()));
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
