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
class TGdsVParam;

// Bits of TGDSource::DSFlag read by the broker and the views.
constexpr uint16_t DsfNoExtent = 0x0001; // left out of the broker's extent
constexpr uint16_t DsfNoSnap = 0x0020;
constexpr uint16_t DsfVarDraw = 0x0800;    // variable drawing: the view asks the source how to draw it
constexpr uint16_t DsfKeepHidden = 0x1000; // not shown again by Test1GdsVisible
constexpr uint16_t DsfEditPom = 0x2000;    // the type text contains "EDIT" or "POM"

// The type text contains an ASCII word, compared in upper case ("EDIT", "POM", "BITMAP").
bool SourceTypeHas(std::string_view SourceType, std::string_view UpperWord);

// Values of Typ in the feature callback of a source.
constexpr int32_t FeatParCreated = 0; // a view made its parameter of the source
constexpr int32_t FeatParFreed = 2;   // the parameter is being freed
constexpr int32_t FeatParCopied = 4;  // the parameter is a copy; the source may give it its own levels
// The source's feature callback, told about every view parameter of the source.
using TFeatProc = std::function<void(TGdsVParam* Par, int32_t Typ)>;

class TGDSource {
public:
    // Registers with the broker when one is given as owner. A type text with "EDIT" or "POM" sets
    // DsfEditPom; the type gives the drawing-order weights.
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

    // Drawing order in the views: the type weight (VahaTypu1) above the fine weight (VahaTypu2).
    uint8_t VahaTypu1() const { return FVahaTypu1; }
    uint8_t VahaTypu2() const { return FVahaTypu2; }
    // Store the weight and put it into the source's Vaha_1 in every view of the broker; a view whose
    // entry changed is no longer sorted.
    void SetVahaTypu1(uint8_t Value);
    void SetVahaTypu2(uint8_t Value);
    // The weight of the type text: 50 "Bitmap", 255 "Edit" or "Pom", else 100 (case-sensitive).
    uint8_t VahaSourceType() const;
    virtual uint8_t VahaSourceType2();

    // What a view asks before it draws the source.
    virtual bool TestDrawing();
    // A source with DsfVarDraw decides per view how it is drawn. co says why the view asks: 0 at the
    // start of a redraw, 1 for the group switches, the visibility tests and the raster pass, 2 for
    // the vector pass; the base answers co.
    virtual int32_t VarDrawTyp(TGDView* v, int32_t co);
    virtual void SetVarDraw(TGDView* V);
    // A view took the source into its list, or dropped all its sources.
    virtual void AddGdv(TGDView* Gdv);
    virtual void DelGdv(TGDView* Gdv);

    int32_t FID_REG = 0; // given by the broker at registration
    TGDBroker* FBRO = nullptr;
    std::string FSourceName;
    std::string FSourceType;
    uint16_t DSFlag = 0;            // Dsf* bits
    bool XorMod = false;            // draws in XOR mode
    platform::TPoint* AP = nullptr; // the broker's shared work arrays
    int32_t* ADesc = nullptr;
    uint8_t FVahaTypu1 = 0;
    uint8_t FVahaTypu2 = 0;
    TFeatProc FFeatProc1;
    TGDView* CurrentView = nullptr;     // the view the source is bound to for drawing
    TGdsVParam* CurrentParam = nullptr; // that view's parameter of the source

private:
    void SetVahaTypu(uint8_t& Field, uint8_t Value, bool High);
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
