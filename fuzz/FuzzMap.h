// A headless map for the targets that draw: the display core started, a broker with a main window on
// the message bus and one small view.
#pragma once

#include "foundation/SIGLIB.h" // TDRect

#include <memory>
#include <string>
#include <vector>

namespace tarvo {
class TGDBroker;
class TGDView;
class TGDSource;
namespace test {
class TTestMainWindow;
class TFakeControl;
} // namespace test
} // namespace tarvo

namespace tarvo::fuzz {

class TFuzzMap {
public:
    // Over a broker of its own, or over one that another owns (the shell helper's).
    explicit TFuzzMap(TGDBroker* broker = nullptr);
    // Torn down as the program closes a window: the views, the layers opened meanwhile, then the rest.
    ~TFuzzMap();
    TFuzzMap(const TFuzzMap&) = delete;
    TFuzzMap& operator=(const TFuzzMap&) = delete;

    TGDBroker& Broker() const { return *FBroker; }
    // A further view of the broker, freed with the map.
    TGDView& AddView();
    TGDView& View() const { return *FView; }
    // The broker takes over a layer made with it as owner; freed with the map.
    TGDSource& Adopt(std::unique_ptr<TGDSource> layer);
    // The view fitted to the extents, when they are a rectangle at all, and every layer drawn into it.
    void Draw(const TDRect& extents);
    // The same for the extents of a layer.
    void Draw(TGDSource& layer);

private:
    std::unique_ptr<TGDBroker> FOwnBroker;
    TGDBroker* FBroker = nullptr;
    std::unique_ptr<test::TTestMainWindow> FMain;
    std::vector<std::unique_ptr<test::TFakeControl>> FControls;
    std::vector<std::unique_ptr<TGDView>> FViews;
    TGDView* FView = nullptr;
    std::vector<TGDSource*> FBefore; // the layers the broker had already: not the map's to free
};

// Small layer files of each kind the program opens, for the targets that need one beside their input:
// a DGN design file of two lines, a DXF file of a line and a text, an own drawing of a line, a text and
// a symbol.
std::string SmallDgn();
std::string SmallDxf();
std::string SmallQyd();

} // namespace tarvo::fuzz
