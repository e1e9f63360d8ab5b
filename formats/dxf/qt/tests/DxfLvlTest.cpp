/*
 * Tests the layer window against drawings opened through a broker with one view. Tests that need
 * outside drawings are skipped when the first file is absent, while the last one writes its own.
 * The switch test binds an editor that acts on the window directly, with no modal loop, and then
 * checks the view's parameter.
 */
#include "formats/dxf/qt/DxfLvl.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// QApplication keeps references to argc and argv, so they are static like the object itself. The
// one instance serves the whole process.
QApplication& App() {
    static int argc = 1;
    static char name[] = "dxf_qt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// A missing file gives an empty path, which Open turns into false and the test into a skip.
std::string DxfFile(const char* name) {
    const std::string p = std::string(TARVO_TESTDATA) + "/ezdxf-dxf-hpgl-shx/" + name;
    return std::filesystem::exists(p) ? p : std::string();
}

class DxfLvlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application must exist before a test builds its first widget.
        App();
        StartBroker();
        InitDrawingPalette();
        broker = std::make_unique<TGDBroker>();
        view = std::make_unique<TGDView>(&control);
        broker->AddGDV(view.get());
    }
    void TearDown() override {
        // The editor a test binds captures that test's locals by reference, so it must not outlive
        // the test.
        SetDxfLvlEditor(nullptr);
        // The drawing goes first, then the view, then the broker that both were set up with.
        gds.reset();
        view.reset();
        broker.reset();
        platform::MessageBus().Reset();
    }
    bool Open(const std::string& f) {
        if (f.empty())
            return false;
        gds = TGdsDxf::CreateObj(broker.get(), 64, f);
        return true;
    }
    // Finds the view's parameter by the drawing's address, so it needs a successful Open first.
    TGdsVParam& Param() {
        for (auto& p : view->GDSV)
            if (p->GDS == gds.get())
                return *p;
        throw std::runtime_error("no parameter");
    }
    std::vector<std::string> Lines(const QListWidget& l) {
        std::vector<std::string> out;
        for (int i = 0; i < l.count(); ++i)
            out.push_back(l.item(i)->text().toStdString());
        return out;
    }
    // Clicking the real button sends the accepted signal and so reads the ticks; calling accept()
    // directly would skip that step.
    void ClickOk(TFDxfLvl& w) {
        w.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }

    TTempDirGuard tmp;
    TFakeControl control{true, 200, 100};
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TGDView> view;
    std::unique_ptr<TGdsDxf> gds;
};

TEST_F(DxfLvlTest, TheWindowOfAFile) {
    if (!Open(DxfFile("Leica_Disto_S910.dxf")))
        GTEST_SKIP() << "no outside test data";
    TFDxfLvl w(*gds, *gds->ParLvl(&Param()));
    EXPECT_EQ(w.windowTitle().toStdString(), "DXF (ANSI)");
    ASSERT_EQ(w.LstH->rowCount(), 3);
    const char* rows[3][3] = {{"1", "LEICA_DISTO_3D", "5"}, {"2", "LEICA_DISTO_ID", "1"},
                              {"3", "LEICA_DISTO_POINT_ENTITY", "6"}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(w.LstH->item(r, 0)->text().toStdString(), rows[r][0]);
        EXPECT_EQ(w.LstH->item(r, 1)->checkState(), Qt::Checked);
        // Column 1 holds the check box, so the name, second in the expected row, is in grid column
        // 2.
        EXPECT_EQ(w.LstH->item(r, 2)->text().toStdString(), rows[r][1]);
        EXPECT_EQ(w.LstH->item(r, 3)->text().toStdString(), rows[r][2]);
    }
    EXPECT_EQ(w.LstH->horizontalHeaderItem(2)->text().toStdString(), "Název");
    EXPECT_EQ(Lines(*w.ListTxStyl).at(0), "  0     Standard 0.00 | simplex");
    EXPECT_EQ(Lines(*w.ListLType).at(2), "  2 [0]0 Continuous");
    EXPECT_EQ(w.ListBlock->count(), 0);
}

TEST_F(DxfLvlTest, Utf8LayersAndBlockLines) {
    if (!Open(DxfFile("dxf_unicode.dxf")))
        GTEST_SKIP() << "no outside test data";
    {
        TFDxfLvl w(*gds, *gds->ParLvl(&Param()));
        EXPECT_EQ(w.windowTitle().toStdString(), "DXF (UTF-8)");
        EXPECT_EQ(w.LstH->item(2, 2)->text().toStdString(), "Tschüss mit \\U+00FC");
    }
    // Frees the first drawing before the second is created; assignment alone would keep both alive
    // for a moment.
    gds.reset();
    ASSERT_TRUE(Open(DxfFile("multi_insert_with_attribs.dxf")));
    TFDxfLvl w(*gds, *gds->ParLvl(&Param()));
    const auto blocks = Lines(*w.ListBlock);
    // The name is padded to 31 characters: 4 letters and 27 spaces come before the second FLAG.
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), "FLAG" + std::string(27, ' ') + "FLAG [nAtr=3]"), blocks.end());
}

TEST_F(DxfLvlTest, OkTakesTheSwitchesBackAndEscapeChangesNothing) {
    if (!Open(DxfFile("Leica_Disto_S910.dxf")))
        GTEST_SKIP() << "no outside test data";
    std::function<void(TFDxfLvl&)> act;
    // The editor captures act by reference, so giving act a new value changes the next call
    // without binding again.
    SetDxfLvlEditor([&](TGdsDxf& g, TDxfParLvl& copy) {
        TFDxfLvl w(g, copy);
        act(w);
        if (w.result() != QDialog::Accepted)
            return false;
        copy = w.Switches();
        return true;
    });
    TGdsVParam& p = Param();
    act = [&](TFDxfLvl& w) {
        // Grid row 1 is model row 2, because model row 0 is the header; the change shows up in
        // Layers[1].
        w.LstH->item(1, 1)->setCheckState(Qt::Unchecked);
        ClickOk(w);
    };
    // Cleared so that the flag checked below can only come from this call.
    p.Stat = 0;
    gds->FeatProc1()(&p, 1);
    // A reference, so the checks after the later calls see the switches as they are then.
    const TDxfParLvl& s = *gds->ParLvl(&p);
    EXPECT_EQ(s.Layers[0].zap, 1);
    EXPECT_EQ(s.Layers[1].zap, 0) << "only layer 1 off";
    EXPECT_EQ(s.Layers[2].zap, 1);
    EXPECT_TRUE(p.Stat & GdsvLevelsChanged);

    act = [&](TFDxfLvl& w) {
        w.LstH->item(0, 1)->setCheckState(Qt::Unchecked);
        // Rejecting leaves the cleared box unread, so the model and the copy keep layer 0 on.
        w.reject();
    };
    p.Stat = 0;
    gds->FeatProc1()(&p, 1);
    EXPECT_EQ(s.Layers[0].zap, 1) << "Escape changes nothing";
    EXPECT_FALSE(p.Stat & GdsvLevelsChanged);

    act = [&](TFDxfLvl& w) {
        // The boxes are redrawn as cleared before OK reads them, so all three layers stay off.
        w.VypniAll();
        ClickOk(w);
    };
    gds->FeatProc1()(&p, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s.Layers[i].zap, 0) << i;
}

TEST_F(DxfLvlTest, ThreeHundredLayersGiveTheSwitchedOnes) {
    const std::string f = tmp.Root.Path + "/layers.dxf";
    {
        std::ofstream o(f);
        o << "0\nSECTION\n2\nENTITIES\n";
        for (int i = 0; i < 300; ++i) {
            char name[8];
            // Distinct names from L000 to L299, each 4 characters and a zero byte, fit the 8-byte
            // buffer.
            std::snprintf(name, sizeof name, "L%03d", i);
            o << "0\nPOINT\n8\n" << name << "\n";
        }
        o << "0\nENDSEC\n0\nEOF\n";
    }
    ASSERT_TRUE(Open(f));
    TDxfLvlModel m(*gds, *gds->ParLvl(&Param()));
    // 256 layer rows and the header row, although the file names 300 layers.
    EXPECT_EQ(m.RowCount(), 257);
}

} // namespace
