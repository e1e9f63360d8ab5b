// The drawing transformation through the running program: the settings menu's "Transformace" opens the
// window over the main broker, which holds the command table while it shows; a typed key taken with OK
// places the drawing, and the command table comes back.
#include "display/DGBroker.h"
#include "display/DGData_S.h" // TGDSourceS
#include "display/DgData.h"
#include "shell/DMainPom.h"
#include "shell/UActLst.h"
#include "shell/app/tests/StartupFixture.h"
#include "transform/qt/TrData1.h"
#include "transform/tests/ExpectKey.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tarvo::test {
namespace {

TEST_F(StartupTest, TransformaceHoldsTheCommandTableAndPlacesTheDrawing) {
    bool opened = false, held = false, kept = false, restored = false, protocol = false;
    T2DTransf key;
    std::vector<std::string> prn;
    const int rc = Run([&](TMainForm& main) {
        MainPom().DoAddPrn = [&prn](bool, const std::string& text) { prn.push_back(text); };
        // A drawing of the main broker, made here.
        std::unique_ptr<TGDSourceS> vykres = CreateDS<TGDSourceS>(MainPom().GDB.get(), std::string("Sez"));
        TGDSource* g = vykres.get();
        const bool before = CmdLst().Fn(CmdNo(TCmd::fnOtevrit))->Enabled();
        main.findChild<QAction*>("mnTrData")->trigger();
        TFTrKlDat1* w = TrDataOkno();
        opened = w && w->isVisible() && w->Bro() == MainPom().GDB.get();
        held = !CmdLst().Fn(CmdNo(TCmd::fnOtevrit))->Enabled() && CmdLst().Fn(CmdNo(TCmd::fnLupa1))->Enabled();
        if (w && !w->Vykresy().empty() && w->Vykresy()[0] == g) {
            w->Button2->click();
            w->PageControl1->setCurrentIndex(tdKlaves);
            const double a[6] = {10, 1, 0, 20, 0, 1};
            for (size_t i = 0; i < 6; ++i)
                w->edA[i]->setText(QString::number(a[i]));
            w->Klavesnice();
            w->btnOK->click();
            key = g->TrKlic();
            kept = true;
        }
        WaitFor([] { return TrDataOkno() == nullptr; }, 5000);
        restored = before && CmdLst().Fn(CmdNo(TCmd::fnOtevrit))->Enabled();
        for (const std::string& l : prn)
            protocol = protocol || l.rfind("Transformační klíč byl převzat", 0) == 0;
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

} // namespace
} // namespace tarvo::test
