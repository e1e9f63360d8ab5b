/*
 * Sets up a broker, a main window and a small view, so that layers can be drawn and torn down
 * without a screen. The constructor brings these up, Adopt hands a layer to the broker, and Draw
 * fits the first view and pumps the message bus, on which the painting depends. The destructor
 * frees only what was added since construction, which lets a map sit on a broker that outlives it.
 * The three builders at the end return small valid files as byte strings.
 */
#include "fuzz/FuzzMap.h"

#include "dgn/source/DgnGds.h" // BindDgnSourceHooks
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/tests/DgnElemBuilder.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/TestShell.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/SIGLIB_Transf.h"
#include "fuzz/FuzzTarget.h"
#include "platform/Messages.h"
#include "store/tests/QydBuilder.h"

#include <algorithm>
#include <cmath>

namespace tarvo::fuzz {

namespace {

// Pixels of a view's side: enough for every element to reach the canvas, few enough that filling and
// copying the views' images stays a small part of an input's work.
constexpr int32_t ViewSide = 64;

} // namespace

TFuzzMap::TFuzzMap(TGDBroker* broker) {
    // A caller that passes its own broker must already have reset the bus and run DGBrokerStartup;
    // neither is repeated here.
    if (!broker) {
        platform::MessageBus().Reset();
        DGBrokerStartup();
        FOwnBroker = std::make_unique<TGDBroker>();
        broker = FOwnBroker.get();
    }
    InitDrawingPalette();
    BindDgnSourceHooks();
    FBroker = broker;
    FBefore = FBroker->GDS_L;
    FMain = std::make_unique<test::TTestMainWindow>(*FBroker);
    FView = &AddView();
    platform::MessageBus().processPendingMessages();
}

TFuzzMap::~TFuzzMap() {
    FViews.clear();
    // The loop walks a copy because DelGDS may change GDS_L while layers are being deleted.
    for (TGDSource* g : std::vector<TGDSource*>(FBroker->GDS_L))
        if (std::find(FBefore.begin(), FBefore.end(), g) == FBefore.end())
            FBroker->DelGDS(g, true);
    FControls.clear();
    FMain.reset();
    FOwnBroker.reset();
    platform::MessageBus().Reset();
}

TGDView& TFuzzMap::AddView() {
    // The view keeps a raw pointer to its control, so the control is made first and, in the
    // destructor, freed last.
    FControls.push_back(std::make_unique<test::TFakeControl>(true, ViewSide, ViewSide));
    FViews.push_back(std::make_unique<TGDView>(FControls.back().get()));
    FBroker->AddGDV(FViews.back().get());
    return *FViews.back();
}

TGDSource& TFuzzMap::Adopt(std::unique_ptr<TGDSource> layer) {
    return *FBroker->InsertComponent(std::move(layer));
}

void TFuzzMap::Draw(const TDRect& e) {
    const double w = std::max(e.X2 - e.X1, e.Y2 - e.Y1);
    // Extents without a finite positive size leave the matrix as it was, but the view is still
    // redrawn.
    if (std::isfinite(w) && w > 0) {
        const double s = (ViewSide - 4) / w, m = ViewSide / 2.0;
        const TDPoint c = DRectCenter(e);
        // The first three numbers give the canvas row, the last three the column. For extents
        // 0..1000 by 0..500, s is 0.06 and the centre is (500, 250): the row is 47 - 0.06 Y and
        // the column 2 + 0.06 X, so X runs from 2 to 62, a margin of 2 pixels, and Y grows
        // upwards.
        FView->WorldToCan = {m + s * c.Y, 0, -s, m - s * c.X, s, 0};
        FView->ComputeReferLimits();
    }
    FView->Invalidate();
    platform::MessageBus().processPendingMessages();
}

void TFuzzMap::Draw(TGDSource& layer) {
    Draw(layer.GetExtents());
}

std::string SmallDgn() {
    test::TDgnBytes header(9, 8, 1536 - 36);
    header.I32(28 + 1084, 10).I32(28 + 1088, 1000); // units: 10 and 1000
    for (int32_t i = 0; i < 4; ++i)
        header.U16(28 + 20 + 2 * i, 0xFFFF); // view 1 shows every level
    std::string b = Bytes(header.B);
    for (int32_t i = 1; i <= 2; ++i) {
        test::TDgnBytes line(3, 1, 16);
        line.Range(0, 0, 1000 * i, 500).I32(36, 0).I32(40, 0).I32(44, 1000 * i).I32(48, 500);
        b += Bytes(line.B);
    }
    return b + "\xFF\xFF";
}

std::string SmallDxf() {
    return "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nHRANICE\n10\n0.0\n20\n0.0\n11\n10.0\n21\n5.0\n"
           "0\nTEXT\n8\nPOPIS\n10\n1\n20\n2\n40\n2.5\n1\nKůň\n0\nENDSEC\n0\nEOF\n";
}

std::string SmallQyd() {
    test::TQydSample s;
    s.WithTextAndSymbol = true;
    return Bytes(test::BuildDrawing(s));
}

} // namespace tarvo::fuzz
