// "Záměna  KATUZE  parcelních čísel " over a drawing without centroids and over a copy of the sample's
// drawing: the grid of the codes, the check of the new code with its hint, "Vyber" and the swap.
#include "areas/qt/ParC_KU.h"
#include "areas/ParC_KU.h"
#include "areas/tests/ExportVseDrawing.h"
#include "areas/tests/PetUzemi.h"
#include "platform/Path.h"
#include "shell/ShellContext.h" // ResetShell
#include "foundation/DSysUtil_Parcels.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTableWidget>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// The application's windows: the swap's window, the real one.
class TOknoZameny : public TAppWindows {
public:
    TAppWindow* AppWindow(TWinClass, bool) override { return nullptr; }
    std::unique_ptr<TAppWindow> NewWindow(TWinClass c) override {
        return c == TWinClass::TFParC_KU ? std::make_unique<TFParC_KU>() : nullptr;
    }
};

class ParC_KUWindow : public ExportVseDrawingTest {
protected:
    void TearDown() override {
        SetPrehledKU(nullptr);
        ResetShell();
        ExportVseDrawingTest::TearDown();
    }
    static std::string Bunka(const TFParC_KU& w, int row, int col) {
        const QTableWidgetItem* i = w.DrawGrid1->item(row, col);
        return i ? i->text().toStdString() : std::string();
    }
};

} // namespace

TEST_F(ParC_KUWindow, ADrawingWithoutCentroidsShowsAnEmptyGridAndNoSwap) {
    TPetUzemi prehled;
    SetPrehledKU(&prehled);
    const std::string ext = platform::ExtractFileExt(G->SourceName());
    auto bez = Open(WriteBytes("bez/p" + ext, OneLineDrawing(0, 0, 100, 0)), otEdit);
    ASSERT_TRUE(bez && bez->Repos());
    TFParC_KU w;
    w.SetGDS(bez.get());
    w.Napln();
    EXPECT_EQ(w.DrawGrid1->rowCount(), 0);
    EXPECT_TRUE(w.edOld->text().isEmpty());
    w.edKU->setText("693944");
    EXPECT_FALSE(w.btnZamenit->isEnabled());
    EXPECT_EQ(w.edKU->toolTip().toStdString(), "chybné KATUZE ???");
    EXPECT_FALSE(w.cbJenVybrane->isEnabled()) << "nothing selected";
}

// The sample's code with its count; a code below 600016 or unknown keeps the swap disabled with its hint;
// "Vyber" takes the overview's choice; the swap moves every centroid and the grid shows the new code. Without
// the overview "Vyber" is hidden and no code passes.
TEST_F(ParC_KUWindow, TheNewCodeIsCheckedAndTheSwapMovesTheCentroids) {
    OpenCopy("kuOkno");
    TPetUzemi prehled;
    SetPrehledKU(&prehled);
    TFParC_KU w;
    w.SetGDS(G.get());
    w.Napln();
    EXPECT_FALSE(w.btnVyber->isHidden());
    ASSERT_EQ(w.DrawGrid1->rowCount(), 1);
    EXPECT_EQ(Bunka(w, 0, 1), "693936");
    EXPECT_EQ(Bunka(w, 0, 2), "623");
    EXPECT_EQ(w.edOld->text().toStdString(), "693936");
    EXPECT_EQ(w.edOld->toolTip().toStdString(), "území 693936");
    for (const char* zly : {"600000", "693940", ""}) {
        w.edKU->setText(zly);
        EXPECT_FALSE(w.btnZamenit->isEnabled()) << zly;
        EXPECT_EQ(w.edKU->toolTip().toStdString(), "chybné KATUZE ???") << zly;
    }
    w.btnVyber->click();
    EXPECT_EQ(w.edKU->text().toStdString(), "693952");
    EXPECT_TRUE(w.btnZamenit->isEnabled());
    w.edKU->setText("693944");
    ASSERT_TRUE(w.btnZamenit->isEnabled());
    EXPECT_EQ(w.edKU->toolTip().toStdString(), "území 693944");
    w.btnZamenit->click();
    ASSERT_EQ(w.DrawGrid1->rowCount(), 1);
    EXPECT_EQ(Bunka(w, 0, 1), "693944");
    EXPECT_EQ(Bunka(w, 0, 2), "623");

    SetPrehledKU(nullptr);
    w.Napln();
    EXPECT_TRUE(w.btnVyber->isHidden());
    w.edKU->setText("693936");
    EXPECT_FALSE(w.btnZamenit->isEnabled()) << "no area known without the overview";
}

// The drawing's "Záměna KATUZE parc. čísel": a selected building-series centroid noted 0x1000 moved into a
// two-series area loses the flag (read back from the drawing file), and the drawing's index afterwards holds
// the new area.
TEST_F(ParC_KUWindow, TheDrawingsSwapRebuildsTheIndexWithTheNewArea) {
    OpenCopy("kuPrikaz");
    const std::string file = G->SourceName();
    G.reset();
    std::filesystem::remove(platform::ChangeFileExt(file, ".DGX")); // the territory's rule, not the database's
    G = Open(file, otEdit);
    ASSERT_TRUE(G && G->Repos());
    TAbstractRepos& r = *G->Repos();
    r.DeSelectAll();
    int32_t stavebni = 0;
    r.StartObjInKatTyp(NoLimits(), true, r.St, ElemTypes({116}), Levels1To127());
    while (!stavebni && r.NextObjekt(r.St)) {
        TCentrIndex2 ci;
        r.St.ActObj->ToCentrIndex2(ci);
        const TCentrIndexVfk c = CentrIndexToVfk(ci);
        if (!(c.ccN.Cflag4 & cf_Text) && c.ccN.ZDP == 0 && c.ccN.SK12 == 1)
            stavebni = int32_t(r.St.ActObj->ElInd);
    }
    ASSERT_GT(stavebni, 0);
    {
        const TStatBits naMiste(r.FStat, rsInPlace | rsNoSez);
        ASSERT_TRUE(r.GotoObj_(r.St, stavebni));
        r.St.ActObj->SetPC_CFlag(cf_Sk1To2);
        r.St.ActObj->SetSelection(elSelect);
        r.SaveElement(*r.St.ActObj, true);
    }
    TPetUzemi prehled;
    SetPrehledKU(&prehled);
    TOknoZameny okna;
    WorkGdsPorts().Windows = &okna;
    bool jen = false, zameneno = false;
    std::function<void()> odpoved = [&] {
        auto* d = dynamic_cast<TFParC_KU*>(QApplication::activeModalWidget());
        if (!d) {
            QTimer::singleShot(20, odpoved);
            return;
        }
        jen = d->cbJenVybrane->isChecked();
        d->edKU->setText("693952");
        zameneno = d->btnZamenit->isEnabled();
        d->btnZamenit->click();
        d->accept();
    };
    QTimer::singleShot(0, odpoved);
    G->ZmenaParC_KU();
    WorkGdsPorts().Windows = nullptr;
    EXPECT_TRUE(jen) << "the selected centroid only";
    EXPECT_TRUE(zameneno);
    std::vector<std::string> uzemi;
    for (const TKatuzeItem& k : r.KatuzeList)
        uzemi.push_back(k.Ku);
    EXPECT_EQ(uzemi, (std::vector<std::string>{"693936", "693952"})) << "the index rebuilt";
    r.Post();
    G.reset();
    auto d = Open(file, otReadOnly);
    TAbstractRepos& z = *d->Repos();
    ASSERT_TRUE(z.GotoObj_(z.x_St, stavebni));
    TCentrIndex2 ci;
    z.x_St.ActObj->ToCentrIndex2(ci);
    EXPECT_EQ(z.x_St.ActObj->GetCentrKU(), 693952);
    EXPECT_EQ(ci.ccN.Cflag4 & cf_Sk1To2, 0) << "a two-series area";
}

} // namespace tarvo::test
