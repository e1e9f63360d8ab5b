// The drawing transformation through the running program: the settings menu's "Transformace" opens the
// window over the main broker, which holds the command table while it shows; a typed key taken with OK
// places the drawing, and the command table comes back; two list layers are compared on "Dva seznamy" and
// their identical points' keys saved.
#include "display/DGBroker.h"
#include "display/DGData_S.h" // TGDSourceS
#include "display/DgData.h"
#include "shell/DMainPom.h"
#include "shell/UActLst.h"
#include "shell/app/tests/StartupFixture.h"
#include "transform/qt/TrData1.h"
#include "pointlists/DGdsSez1.h"                   // TGdsSez0
#include "transform/pointexport/tests/ExportKit.h" // NovySeznam
#include "foundation/SIGLIB_CodePage.h"
#include "transform/DatKlice_Res.h"
#include "transform/tests/ExpectKey.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tarvo::test {
namespace {

// The callback given to Run works inside the running program and only fills the locals declared
// here. The expectations follow after Run returns, so a failed check can't skip the clean-up at
// the callback's end.
TEST_F(StartupTest, TransformaceHoldsTheCommandTableAndPlacesTheDrawing) {
    bool opened = false, held = false, kept = false, restored = false, protocol = false;
    T2DTransf key;
    std::vector<std::string> prn;
    const int rc = Run([&](TMainForm& main) {
        // The hook writes into the local prn, so it is cleared again before the callback ends.
        MainPom().DoAddPrn = [&prn](bool, const std::string& text) { prn.push_back(text); };
        // A drawing of the main broker, made here.
        std::unique_ptr<TGDSourceS> vykres = CreateDS<TGDSourceS>(MainPom().GDB.get(), std::string("Sez"));
        TGDSource* g = vykres.get();
        // Taken before the window opens: restored can be true only if the command was enabled to
        // begin with.
        const bool before = CmdLst().Fn(CmdNo(TCmd::fnOtevrit))->Enabled();
        main.findChild<QAction*>("mnTrData")->trigger();
        TFTrKlDat1* w = TrDataOkno();
        opened = w && w->isVisible() && w->Bro() == MainPom().GDB.get();
        // One command off and another still on tells a held table from one that is disabled as a
        // whole.
        held =
            !CmdLst().Fn(CmdNo(TCmd::fnOtevrit))->Enabled() && CmdLst().Fn(CmdNo(TCmd::fnLupa1))->Enabled();
        if (w && !w->Vykresy().empty() && w->Vykresy()[0] == g) {
            w->Button2->click();
            w->PageControl1->setCurrentIndex(tdKlaves);
            // Each axis has its constant first, then two coefficients. The coefficients 1, 0 and
            // 0, 1 form the identity, so only the shift by 10 and 20 remains, which is the key
            // expected below.
            const double a[6] = {10, 1, 0, 20, 0, 1};
            for (size_t i = 0; i < 6; ++i)
                w->edA[i]->setText(QString::number(a[i]));
            w->Klavesnice();
            w->btnOK->click();
            // Read while the drawing still exists; it is destroyed further down.
            key = g->TrKlic();
            kept = true;
        }
        WaitFor([] { return TrDataOkno() == nullptr; }, 5000);
        restored = before && CmdLst().Fn(CmdNo(TCmd::fnOtevrit))->Enabled();
        // Only the start of the line is compared, so whatever follows the phrase doesn't matter.
        for (const std::string& l : prn)
            protocol = protocol || l.rfind("Transformační klíč byl převzat", 0) == 0;
        // The broker drops the drawing while the pointer is still valid; vykres owns the object
        // and destroys it only afterwards.
        MainPom().GDB->DelGDS(g, false);
        vykres.reset();
        MainPom().DoAddPrn = nullptr;
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(held) << "only the views' and the selections' commands stay enabled";
    EXPECT_TRUE(kept) << "the drawing is offered";
    ExpectKey(key, T2DTransfShift(10, 20));
    EXPECT_TRUE(protocol);
    EXPECT_TRUE(restored);
}

TEST_F(StartupTest, TransformaceComparesTwoListLayers) {
    bool offered = false, compared = false;
    int pairs = -1;
    const std::string klice = Home.Dir("data") + "/klice.TRF";
    // Writes the points to a list file, lets go of the list that wrote it, then opens the same
    // path as a layer of the main broker. It is called only inside Run's callback.
    const auto vrstva = [&](const std::vector<TBodSpec>& body, const std::string& name) {
        const std::string path = Home.Dir("data") + "/" + name;
        NovySeznam(body, path).reset();
        std::string lok;
        uint8_t orez = 0;
        return TGdsSez0::CreateSez(MainPom().GDB.get(), path, fmOpenRead | fmShareDenyNone, lok, orez, 0);
    };
    const int rc = Run([&](TMainForm& main) {
        auto stara =
            vrstva({TBodSpec(84, 1, 0, 0), TBodSpec(84, 2, 100, 0), TBodSpec(84, 3, 0, 100)}, "s.XYZ2");
        // Points 1 and 2 are moved by exactly 1000 and 2000. Point 3 would land on 1000, 2100 but
        // lies 0.1 away, and it must still count among the 3 near pairs.
        auto nova =
            vrstva({TBodSpec(84, 1, 1000, 2000), TBodSpec(84, 2, 1100, 2000), TBodSpec(84, 3, 1000.1, 2100)},
                   "n.XYZ2");
        main.findChild<QAction*>("mnTrData")->trigger();
        TFTrKlDat1* w = TrDataOkno();
        if (w && w->Vykresy().size() == 2 && w->Vykresy()[0] == stara.get()) {
            w->Button2->click();
            w->PageControl1->setCurrentIndex(tdIdent);
            // NovyBod is called only before the second pair. Each number is looked up in both
            // lists, first as side 1, then as side 2.
            for (uint16_t b : {1, 2}) {
                if (b == 2)
                    w->NovyBod();
                const std::string n =
                    stara->XSezObj()->TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, b, 0)));
                w->oeCisBod1->setText(QString::fromStdString(n));
                w->HledejCislo(1);
                w->oeCisBod2->setText(QString::fromStdString(n));
                w->HledejCislo(2);
            }
            offered = w->PageControl1->isTabVisible(tdDvaSez);
            w->PageControl1->setCurrentIndex(tdDvaSez);
            w->BtnBlizke->click();
            pairs = w->VListBox1->count();
            compared = w->VyslDvaSez[0]->text().toStdString() == "   3 blízkých bodů";
            // Back on the identical points, OK adds both keys to the chosen key file.
            w->PageControl1->setCurrentIndex(tdIdent);
            // The file name and the text input are queued before the click, because the dialogs it
            // raises take their answers from there.
            Dialogs.SaveNames = {klice};
            Dialogs.Inputs = {std::string("k")};
            w->btnOK->click();
        }
        WaitFor([] { return TrDataOkno() == nullptr; }, 5000);
        for (TGDSource* g : {static_cast<TGDSource*>(stara.get()), static_cast<TGDSource*>(nova.get())})
            MainPom().GDB->DelGDS(g, false);
        stara.reset();
        nova.reset();
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(offered) << "both lists and a key";
    EXPECT_EQ(pairs, 3);
    EXPECT_TRUE(compared);
    TTrKliceRes back;
    back.LoadFromFile(klice);
    // An assertion, since both headers are read below.
    ASSERT_EQ(back.Count(), 2) << "the key and the reverse key";
    // Either key may come first in the file, so the prefix is accepted on one or the other.
    EXPECT_EQ(AnsiToUtf8(back.MHdr(0).Hint.Str()).substr(0, 2) == "I_" ||
                  AnsiToUtf8(back.MHdr(1).Hint.Str()).substr(0, 2) == "I_",
              true);
}

} // namespace
} // namespace tarvo::test
