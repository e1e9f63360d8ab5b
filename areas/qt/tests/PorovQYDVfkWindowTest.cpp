// "Porovnání kresby z VFK" over two copies of the sample's drawing, one with a new VFK line: the difference
// listed and counted and, chosen, shown in the map.
#include "areas/qt/PorovQYDVfk.h"
#include "areas/tests/ExportVseDrawing.h"
#include "display/DisplayMsg.h" // GDM_POINTAT
#include "foundation/DSysUtil_Select.h"
#include "platform/Messages.h"
#include "areas/PorovQYD.h" // JmenoSPriponou
#include "platform/Path.h"
#include "shell/ShellContext.h" // ResetShell
#include "shell/tests/ScriptedDialogs.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tarvo::test {
namespace {

// Both tests compare the fixture's drawing with a copy that has one extra VFK line. TearDown runs
// even when a failed ASSERT has left the test early, past its own clean-up of the dialogs, so the
// shell is reset there, before the base fixture goes.
class PorovQYDVfkWindow : public ExportVseDrawingTest {
protected:
    void TearDown() override {
        ResetShell();
        ExportVseDrawingTest::TearDown();
    }
};

} // namespace

TEST_F(PorovQYDVfkWindow, TheNewLineIsListedAndShownWhenChosen) {
    const std::string made = G->SourceName();
    OpenCopy("vfkOkno");
    // The copy is moved out of the fixture's pointer first; assigning the reopened drawing to G
    // would otherwise destroy it.
    std::unique_ptr<TGdsPoly> vybrany = std::move(G);
    G = Open(made, otEdit);
    ASSERT_TRUE(G && G->Repos());
    TAbstractRepos& r = *vybrany->Repos();
    const int32_t nova = NovaVfkLinie(r, 4711);
    ASSERT_GT(nova, 0);

    TObjSelect ukazany;
    int32_t ukazano = 0;
    // The receiver stands in for the main window, to which the request to show an element is sent.
    // It writes into the two locals above, so it is unregistered before the test ends.
    const auto prijemce = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_POINTAT) {
            ukazany = std::any_cast<TObjSelect>(m.LParam);
            ++ukazano;
        }
    });
    platform::MessageBus().SetMainWindow(prijemce);
    {
        TFPorovQYDVfk w;
        w.SetVyk(G.get(), vybrany.get());
        w.Napln();
        w.NeniVeDruhem();
        w.Show();
        // The copy, passed second to SetVyk, is number 0 and the drawing under edit number 1.
        EXPECT_EQ(w.Label1->text().toStdString(), "0:" + vybrany->SourceName());
        EXPECT_EQ(w.Label2->text().toStdString(), "1:" + G->SourceName());
        EXPECT_EQ(w.Label3->text().toStdString(), "1 rozdílů ");
        ASSERT_EQ(w.ListBox1->count(), 1);
        const std::string radek = w.ListBox1->item(0)->text().toStdString();
        // The first eight characters give the start of the row, with 115 as the element type of a
        // line. The last field is the element number; what lies between is left open.
        EXPECT_EQ(radek.substr(0, 8), "0;1;115;") << radek;
        EXPECT_EQ(radek.substr(radek.rfind(';') + 1), std::to_string(nova));
        w.ListBox1->setCurrentRow(0);
        // One message in all: filling the list must not have sent another. The test stops here if
        // none came, as the values below would be empty.
        ASSERT_EQ(ukazano, 1);
        const uint32_t zdroj = ukazany.Source;
        const int64_t prvek = ukazany.Data.IDO4;
        EXPECT_EQ(zdroj, vybrany->GdsHandle());
        EXPECT_EQ(prvek, nova);
        w.close();
    }
    platform::MessageBus().Unregister(prijemce);
}

} // namespace tarvo::test

namespace tarvo::test {

// The difference drawings refused (one is open under its name): the reason is shown and the list stays.
TEST_F(PorovQYDVfkWindow, ARefusedResultDrawingKeepsTheList) {
    const std::string made = G->SourceName();
    OpenCopy("vfkOknoChyba");
    std::unique_ptr<TGdsPoly> vybrany = std::move(G);
    G = Open(made, otEdit);
    ASSERT_TRUE(G && G->Repos());
    ASSERT_GT(NovaVfkLinie(*vybrany->Repos(), 4713), 0);
    const std::string difS = platform::ExpandFileName(JmenoSPriponou(G->SourceName(), "_difS"));
    // A copy of a valid drawing, so that it can be opened under the result's name. Overwriting
    // keeps a leftover file from making the copy throw.
    std::filesystem::copy_file(made, difS, std::filesystem::copy_options::overwrite_existing);
    // Held until the end of the test: the refusal depends on this drawing being open while the
    // comparison runs.
    auto otevreny = Open(difS, otReadOnly);
    ASSERT_TRUE(otevreny && otevreny->Repos());
    TScriptedDialogs dialogs;
    SetShellDialogs(&dialogs);
    {
        TFPorovQYDVfk w;
        w.SetVyk(G.get(), vybrany.get());
        w.Napln();
        w.NeniVeDruhem();
        EXPECT_EQ(w.ListBox1->count(), 1);
        EXPECT_EQ(std::count(dialogs.Shown.begin(), dialogs.Shown.end(), "Výkres " + difS + " je otevřen"),
                  1);
    }
    // Taken out while the dialogs object still exists, as the shell was given its address.
    SetShellDialogs(nullptr);
}

} // namespace tarvo::test
