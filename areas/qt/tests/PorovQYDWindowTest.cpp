// "Porovnání výkresů" over drawings built in code: the missing part listed, counted and, chosen, shown in
// the map; the missing parts saved as a drawing where the user says.
#include "areas/qt/PorovQYD.h"
#include "areas/tests/AreaDrawing.h"
#include "display/DisplayMsg.h"  // GDM_POINTAT
#include "foundation/tests/ProgressStubs.h" // CreateProgressList
#include "foundation/DSysUtil_Select.h"
#include "platform/Messages.h"
#include "shell/ShellContext.h" // ResetShell
#include "shell/tests/ScriptedDialogs.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h" // WorkGdsPorts
#include "workdrawing/tests/QydBuilder.h"

#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

namespace tarvo::test {
namespace {

// Builds small drawings with a single line feature and lets each test decide which segments they
// share. In the tests the drawing under edit is "a/2.QYD2", a line of one segment, and the picked
// one is "a/1.QYD2", the same line with a corner and a second segment. So one part is missing,
// from (1000, 0) to (1000, 1000).
class PorovQYDWindow : public WorkGdsTest {
protected:
    // Writes the catalogue record first and then one boundary line per vertex list, and opens the
    // file for editing.
    std::unique_ptr<TGdsPoly> Vykres(const std::string& rel,
                                     const std::vector<std::vector<std::pair<int32_t, int32_t>>>& cary) {
        const std::vector<TFeatureRec> fea = {Feature(1, Fea_Line, "Hranice", 1, 0x0001)};
        std::vector<TBuf> recs = {CatalogueRecordOf(fea)};
        for (const auto& c : cary)
            recs.push_back(BoundaryLine(c));
        auto g = Open(WriteBytes(rel, DrawingOf(recs)), otEdit);
        // ASSERT needs a function returning void, so a failed opening is just recorded here and
        // the caller may get a null pointer.
        EXPECT_TRUE(g && g->Repos()) << rel;
        return g;
    }
    void TearDown() override {
        ResetShell();
        WorkGdsTest::TearDown();
    }
};

} // namespace

TEST_F(PorovQYDWindow, TheMissingPartIsListedAndShownWhenChosen) {
    // The drawing under edit (2) lacks the second segment of the picked one's (1) line.
    auto pod = Vykres("a/2.QYD2", {{{0, 0}, {1000, 0}}});
    auto vybrany = Vykres("a/1.QYD2", {{{0, 0}, {1000, 0}, {1000, 1000}}});
    TObjSelect ukazany;
    int32_t ukazano = 0;
    // Takes the main window's place on the message bus to catch the request to show the chosen
    // part.
    const auto r = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_POINTAT) {
            ukazany = std::any_cast<TObjSelect>(m.LParam);
            ++ukazano;
        }
    });
    platform::MessageBus().SetMainWindow(r);
    TScriptedDialogs dialogs;
    // An empty answer stands for a cancelled save dialog.
    dialogs.SaveNames.push_back(std::nullopt);
    SetShellDialogs(&dialogs);
    {
        TFPorovQYD w;
        w.SetVyk(pod.get(), vybrany.get());
        w.Napln();
        w.NeniVeDruhem();
        w.Show();
        ASSERT_EQ(dialogs.SaveSpecs.size(), 1u) << "the save offered";
        EXPECT_EQ(dialogs.SaveSpecs[0].Title, "T");
        // The proposed name comes from the drawing under edit, not from the picked one, with
        // "_dif" added.
        EXPECT_EQ(dialogs.SaveSpecs[0].FileName, Path("a/2_dif.QYD2"));
        EXPECT_FALSE(std::filesystem::exists(Path("a/2_dif.QYD2"))) << "cancelled: nothing written";
        ASSERT_EQ(w.ListBox1->count(), 1);
        // Element 3 is the first line of the drawing; segments count from zero, so 1 is the second
        // segment.
        EXPECT_EQ(w.ListBox1->item(0)->text().toStdString(), "3/1");
        EXPECT_EQ(w.Label3->text().toStdString(), "1 částí čar 1 nenalezené ve 2 ");
        EXPECT_EQ(w.Label1->text().toStdString(), "1:" + vybrany->SourceName());
        EXPECT_EQ(w.Label2->text().toStdString(), "2:" + pod->SourceName());
        w.ListBox1->setCurrentRow(0);
        EXPECT_EQ(ukazano, 1);
        const uint32_t zdroj = ukazany.Source;
        const int64_t prvek = ukazany.Data.IDO4;
        const TDPoint bod = ukazany.Data.P[0];
        EXPECT_EQ(zdroj, vybrany->GdsHandle());
        EXPECT_EQ(prvek, 3);
        // The point sent is the start of the missing segment. It is in the drawing's converted
        // coordinates, so it is compared with a tolerance rather than for equality.
        EXPECT_LT(DistDP(bod, vybrany->Repos()->TrObj->LP_DP({1000, 0})), 1e-9);
        w.close();
    }
    SetShellDialogs(nullptr);
    // The receiver refers to locals of this test, so it must not outlive them.
    platform::MessageBus().Unregister(r);
}

// Identical drawings offer no save; a named file gets the missing segment as the line of a new drawing.
TEST_F(PorovQYDWindow, TheMissingPartsAreSavedWhereTheUserSays) {
    auto pod = Vykres("a/2.QYD2", {{{0, 0}, {1000, 0}}});
    auto stejny = Vykres("a/3.QYD2", {{{0, 0}, {1000, 0}}});
    auto vybrany = Vykres("a/1.QYD2", {{{0, 0}, {1000, 0}, {1000, 1000}}});
    TScriptedDialogs dialogs;
    const std::string file = Path("a/jinam.QYD2");
    // The answers are used up in order, one per dialog. The identical drawing must not open one,
    // or it would take the first answer and shift the rest.
    dialogs.SaveNames = {pod->SourceName(), file};
    SetShellDialogs(&dialogs);
    // The content before the runs, to show afterwards that the refused save left the drawing under
    // edit as it was.
    const std::string pred = TTestDir::Read(pod->SourceName());
    // The identical drawing offers no save; the other is offered twice, the drawing under edit refused first.
    for (TGdsPoly* druhy : {stejny.get(), vybrany.get(), vybrany.get()}) {
        TFPorovQYD w;
        w.SetVyk(pod.get(), druhy);
        w.Napln();
        w.NeniVeDruhem();
    }
    // Done before the first ASSERT below, so leaving early does not keep the shell pointing at the
    // local dialogs.
    SetShellDialogs(nullptr);
    ASSERT_EQ(dialogs.SaveSpecs.size(), 2u);
    EXPECT_EQ(dialogs.SaveSpecs[0].Filter, "výstupní QYD (*.qyd2 *.QYD2)");
    EXPECT_EQ(
        std::count(dialogs.Shown.begin(), dialogs.Shown.end(), "Výkres " + pod->SourceName() + " je otevřen"),
        1)
        << "the drawing under edit refused";
    EXPECT_EQ(TTestDir::Read(pod->SourceName()), pred) << "byte for byte";
    auto d = Open(file, otEdit);
    ASSERT_TRUE(d && d->Repos());
    TAbstractRepos& r = *d->Repos();
    int32_t cary = 0;
    r.StartAll(r.x_St);
    // The walk goes through all objects of the new drawing, so those that are not lines, type 115,
    // are passed over.
    while (r.NextObjektSeq(r.x_St)) {
        const TElemObj& el = *r.x_St.ActObj;
        if (el.TypEl() != 115)
            continue;
        ++cary;
        ASSERT_EQ(el.nVertex(), 2);
        // X 1000 at the first vertex rules out the shared segment, which starts at 0; Y 1000 at
        // the second fixes the direction of the line.
        EXPECT_EQ(el.GetLXY(0).X, 1000);
        EXPECT_EQ(el.GetLXY(1).Y, 1000);
    }
    // Needed besides the checks in the loop, which would all be skipped if no line had been saved.
    EXPECT_EQ(cary, 1);
}

} // namespace tarvo::test

namespace tarvo::test {

// The picked drawing going while the save dialog is open: nothing is written.
TEST_F(PorovQYDWindow, ADrawingGoneUnderTheSaveDialogIsNotSaved) {
    auto pod = Vykres("a/2.QYD2", {{{0, 0}, {1000, 0}}});
    auto vybrany = Vykres("a/1.QYD2", {{{0, 0}, {1000, 0}, {1000, 1000}}});
    TFPorovQYD w;
    // Runs an action inside the dialog call, before the scripted name is returned. That is the
    // moment when the window has already asked for a name but has not yet written anything.
    struct TZaviraci : TScriptedDialogs {
        std::function<void()> Behem;
        std::optional<std::string> SaveFileName(const TFileDialogSpec& spec) override {
            Behem();
            return TScriptedDialogs::SaveFileName(spec);
        }
    } dialogs;
    const std::string file = Path("a/nikam.QYD2");
    dialogs.SaveNames.push_back(file);
    // Set before the comparison starts, as calling an empty std::function throws. The window is
    // told to let the drawing go; the object itself stays with the test.
    dialogs.Behem = [&] { w.ReleaseGds(vybrany.get()); };
    SetShellDialogs(&dialogs);
    w.SetVyk(pod.get(), vybrany.get());
    w.Napln();
    w.NeniVeDruhem();
    SetShellDialogs(nullptr);
    // Shows that the dialog was reached; without it the check for the missing file would pass even
    // if no save had been offered.
    EXPECT_EQ(dialogs.SaveSpecs.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace tarvo::test

namespace tarvo::test {

// The second drawing closed through its broker while the comparison's progress runs: it goes when the
// comparison has ended, nothing is offered for saving, and its window closes instead of showing.
TEST_F(PorovQYDWindow, ASecondDrawingClosedDuringTheComparisonClosesItsWindow) {
    test::TProgressGaugeOnce ukazatel;
    auto pod = Vykres("a/2.QYD2", {{{0, 0}, {1000, 0}}});
    TGdsPoly* druhy = Vykres("a/1.QYD2", {{{0, 0}, {1000, 0}, {1000, 1000}}}).release();
    // The broker takes over the ownership released above, so it can close the drawing itself. The
    // test keeps a bare pointer.
    Broker.InsertComponent(std::unique_ptr<TGDSource>(druhy));
    ShellWindows().Register(TWinClass::TFPorovQYD, [] { return std::make_unique<TFPorovQYD>(); });
    TAppWindows* okna = WorkGdsPorts().Windows;
    // The comparison opens its window through this port, so it is pointed at the shell's windows,
    // where the class was registered above, and put back afterwards.
    WorkGdsPorts().Windows = &ShellWindows();
    bool zije = false;
    // Runs at the gauge's first call, in the middle of the comparison. The drawing is closed there
    // and its store is looked at straight after, which works because the deletion is put off.
    ukazatel.OnFirst = [&] {
        Broker.DelGDS(druhy, true, true);
        zije = druhy->Repos() != nullptr;
    };
    CreateProgressList(nullptr, &ukazatel);
    TScriptedDialogs dialogs;
    SetShellDialogs(&dialogs);
    pod->LyxPorovVykr();
    SetShellDialogs(nullptr);
    // The progress list was given the address of the local gauge, so it is freed before the gauge
    // goes.
    FreeProgressList();
    WorkGdsPorts().Windows = okna;
    // The flag starts as false, so the check also fails if the gauge was never called.
    EXPECT_TRUE(zije) << "held while the comparison runs";
    // By now the drawing is gone from the broker, and the pointer serves just as a key to search
    // by.
    EXPECT_LT(Broker.IndexOf(druhy), 0);
    EXPECT_EQ(ShellWindows().Find(TWinClass::TFPorovQYD), nullptr) << "closed, not shown";
}

} // namespace tarvo::test
