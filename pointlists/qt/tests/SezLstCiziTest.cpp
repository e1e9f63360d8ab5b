// Geus and Groma files opened as list layers with their windows: every write command stays disabled.
#include "pointlists/qt/SezLst.h"

#include "display/tests/DrawFixture.h"
#include "foundation/qt/QtForms.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "pointlists/DGdsSez1.h"
#include "pointlists/qt/SezLstModel.h"
#include "pointlists/tests/SezCiziFiles.h"
#include "pointlists/tests/SezTestKit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QPointer>

namespace tarvo::test {
namespace {

class SezLstCizi : public SezFixture {
protected:
    SezLstCizi() {
        StartDrawing();
        SezLstPorts() = {};
        // The table reports each command as enabled, so a command found disabled below was refused
        // by the window itself. RunCmd records what would have been carried out.
        SezLstPorts().CmdInfo = [](uint16_t c, TSezLstCmd& out) {
            out = {"cmd " + std::to_string(c), "", true};
            return true;
        };
        SezLstPorts().RunCmd = [this](uint16_t c) { Spusteno.push_back(c); };
        FilesCtx().CachedIniName = Path("tarvo.ini");
        BindSezLayerHooks();
    }
    ~SezLstCizi() override {
        // RunCmd holds a pointer to this fixture, so the ports are emptied before it goes.
        SezLstPorts() = {};
        FilesCtx().CachedIniName.clear();
        StopDrawing();
    }
    std::vector<uint16_t> Spusteno;
};

TEST_F(SezLstCizi, ForeignListsOpenAsLayersWithEveryWriteCommandDisabled) {
    const std::string geus = Path("mapa.dat"), groma = Path("mapa.crd");
    // The two helpers take the coordinates in opposite order: 744000 comes first for Geus and
    // second for Groma.
    WriteBytes(geus, GeusHlavicka() + GeusBod(12, 34, 1, 744000, 1045000, 0, '3') +
                         GeusBod(12, 34, 2, 744010, 1045010, 0, '3'));
    WriteBytes(groma, GromaHlavicka2() + GromaBod2(0, 120034, 1, 1045000, 744000, '3'));
    for (const auto& [name, count, typ] : {std::tuple{geus, 2, "GEUS"}, std::tuple{groma, 1, "GROMA"}}) {
        std::string lok;
        uint8_t orez = 0;
        auto layer = std::make_unique<TGdsSez0>(name, OpenRO, lok, orez, 0);
        ASSERT_NE(layer->XSezObj(), nullptr) << name;
        EXPECT_EQ(layer->CountEnt(), count) << name;
        EXPECT_EQ(layer->XSezObj()->XSourceType, typ);
        QPointer<TFsezLst> w = new TFsezLst;
        w->SetXYZ(layer->XSezObj());
        layer->SetGridObj(w);
        EXPECT_EQ(w->Model()->rowCount(), count) << name;
        // With all points selected, a command cannot be disabled merely because nothing is
        // selected.
        layer->XSezObj()->SelectAll();
        for (uint16_t c : {38, 39, 40, 41, 45, 49, 50, 51, 105, 149, 172, 185, 206, 208, 214, 219, 254, 256})
            EXPECT_FALSE(w->CmdEnabled(c)) << name << " " << c;
        EXPECT_TRUE(w->CmdEnabled(52)) << "a selection may still be read";
        w->SetActRow(0);
        // A disabled QAction ignores trigger, so the count stays and nothing reaches RunCmd.
        w->Akce("OdstranBod")->trigger();
        EXPECT_EQ(layer->XSezObj()->Count(), count) << name;
        EXPECT_TRUE(Spusteno.empty());
        layer.reset(); // the layer closes its window
        // Deferred deletions run only when they are asked for outside the event loop. The QPointer
        // is null once the window has gone, and deleting null does nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete w.data();
    }
}

} // namespace
} // namespace tarvo::test
