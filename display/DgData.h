// Drawing source: the base of every map layer, and the batch output of the shared drawing cache.
// This header declares what the broker and the views use of a source so far; the element walk,
// the transforms, the drawing primitives and the other operations join the class with drawing.
#pragma once

#include "foundation/SIGLIB.h"
#include "platform/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvo {

namespace platform {
class TCanvas;
}

class TGDBroker;
class TGDView;

// Bits of TGDSource::DSFlag read by the broker and the views.
constexpr uint16_t DsfNoExtent = 0x0001; // left out of the broker's extent
constexpr uint16_t DsfNoSnap = 0x0020;
constexpr uint16_t DsfKeepHidden = 0x1000; // not shown again by Test1GdsVisible
constexpr uint16_t DsfEditPom = 0x2000;    // the type text contains "EDIT" or "POM"

// The type text contains an ASCII word, compared in upper case ("EDIT", "POM", "BITMAP").
bool SourceTypeHas(std::string_view SourceType, std::string_view UpperWord);

class TGDSource {
public:
    // Registers with the broker when one is given as owner. A type text with "EDIT" or "POM" sets
    // DsfEditPom.
    TGDSource(TGDBroker* aOwner, std::string aSourceType);
    // Leaves the broker it is registered with.
    virtual ~TGDSource();
    TGDSource(const TGDSource&) = delete;
    TGDSource& operator=(const TGDSource&) = delete;

    int32_t ID_REG() const { return FID_REG; }
    TGDBroker* BRO() const { return FBRO; }
    const std::string& SourceType() const { return FSourceType; }
    const std::string& SourceName() const { return FSourceName; }

    virtual bool TestIsPossible(int32_t Par);
    // Box of all elements in world coordinates; the base walk comes with the drawing code and
    // raises the abstract-method error until then.
    virtual TDRect GetExtents();
    // SourceName equals jm without regard to case.
    virtual bool TestSourceName(const std::string& jm);
    virtual bool ClearSelection();
    virtual int32_t CountSelection();
    virtual double LengthSelectObj();
    virtual void ViewParamChanged();

    int32_t FID_REG = 0; // given by the broker at registration
    TGDBroker* FBRO = nullptr;
    std::string FSourceName;
    std::string FSourceType;
    uint16_t DSFlag = 0;            // Dsf* bits
    bool XorMod = false;            // draws in XOR mode
    platform::TPoint* AP = nullptr; // the broker's shared work arrays
    int32_t* ADesc = nullptr;
};

// The broker's rubber-band source: shows one element being moved or reshaped, in XOR.
class TGDAnimatedSource : public TGDSource {
public:
    explicit TGDAnimatedSource(TGDBroker* aOwner);
};

// The drawing cache's two batch-output entry points, bound by the display core's start-up.
using TCashPolyOut = std::function<bool(platform::TCanvas& Can, const platform::TPoint* Points,
                                        const int32_t* Counts, int32_t NCounts)>;
extern TCashPolyOut CashPolyPolyline;
extern TCashPolyOut CashPolyPolygon;

} // namespace tarvo
