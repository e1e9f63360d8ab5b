// What the raster windows' tests share: a raster source that really moves its raster, the helper's
// protocol and magnifier state, and the main window's posted messages.
#pragma once

#include "display/DGBroker.h" // TEventRec
#include "foundation/DLibType.h"
#include "platform/Messages.h"
#include "raster/tests/FakeRasterOwner.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/MainPomPort.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <string>
#include <vector>

namespace tarvo::test {

// A raster source whose transform calls act on its raster as the raster layer's do.
class TLiveRasterOwner : public TFakeRasterOwner {
public:
    void SetTrKlicR(const T2DTransf& Tr) override {
        TFakeRasterOwner::SetTrKlicR(Tr);
        Raster->SetToWorld0(Tr);
    }
    void SetPosRot(const T2DTransf& Tr, const TPosRotMerDataM& Def) override {
        TFakeRasterOwner::SetPosRot(Tr, Def);
        Raster->SetFPosRot(Tr, Def);
    }
    void ResetPosRot() override {
        TFakeRasterOwner::ResetPosRot();
        Raster->ClearPosRot();
        Raster->SetToWorld0(Raster->BitmapToWorld());
    }
};

// A raster with the file name its windows show.
class TNamedRaster : public TPlainRaster {
public:
    using TPlainRaster::TPlainRaster;
    std::string GetFileName() override { return "/data/mapa.tif"; }
};

class TProtocolPom : public TSilentMainPom {
public:
    void AddPrn(int32_t, const std::string& text) override { Lines.push_back(text); }
    bool LupaShowing() const override { return Lupa; }
    uint16_t SetSnap(uint16_t mode) override {
        Snaps.push_back(mode);
        return 0;
    }
    std::vector<std::string> Lines;
    std::vector<uint16_t> Snaps;
    bool Lupa = false;
};

class RasWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        BindMainPomPort(&pom);
        main = platform::MessageBus().Register([this](platform::TMessage& m) { Posted.push_back(m.Msg); });
        platform::MessageBus().SetMainWindow(main);
        own.Raster = &ras;
        own.Name = "/data/mapa.tif";
    }
    void TearDown() override {
        Drain();
        platform::MessageBus().SetMainWindow(0);
        platform::MessageBus().Unregister(main);
        BindMainPomPort(nullptr);
        LibTypeCtx().HledTypAkt = 3;
    }
    // Posted messages delivered, and windows closed meanwhile freed.
    static void Drain() {
        platform::MessageBus().processPendingMessages();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A left press at a world point, snapped to Snapped.
    static TEventRec Press(const TDPoint& p, const TDPoint& snapped) {
        TEventRec e;
        e.ev = 1125;
        e.evShift = platform::TShiftState{platform::ssLeft};
        e.evP = p;
        e.evP_id = snapped;
        return e;
    }
    static TEventRec Event(uint16_t ev, const TDPoint& p) {
        TEventRec e = Press(p, p);
        e.ev = ev;
        return e;
    }
    static void Send(platform::TReceiverId to, TEventRec e) {
        platform::MessageBus().Send(to, GDM_VIEWEVENT, 0, &e);
    }
    size_t Count(uint32_t msg) const { return size_t(std::count(Posted.begin(), Posted.end(), msg)); }

    TProtocolPom pom;
    TLiveRasterOwner own;
    TNamedRaster ras{&own, rext_TIF};
    platform::TReceiverId main = 0;
    std::vector<uint32_t> Posted;
};

} // namespace tarvo::test
