// A printer of chosen capabilities whose page is an image, for the tests of print targets.
#pragma once

#include "platform/Bitmap.h"
#include "platform/Print.h"

#include <map>
#include <memory>

namespace tarvo::test {

// Serves as both the device and its own capability table. BeginDoc creates the page bitmap, Canvas
// draws on it and EndDoc moves it to Done, where a test can inspect it.
class TFakePrinter : public platform::TPrintDevice, public platform::TDeviceCaps {
public:
    TFakePrinter(int32_t w, int32_t h, int32_t dpi, bool banding = false, int32_t colours = -1) {
        using namespace platform;
        // The size in millimetres is cut to whole numbers: 600 dots at 100 dpi are 152.4 and give
        // 152. The physical page is larger than the printable area, with the offsets as its left
        // and top margins.
        Values = {{HORZRES, w},
                  {VERTRES, h},
                  {LOGPIXELSX, dpi},
                  {LOGPIXELSY, dpi},
                  {HORZSIZE, int32_t(w * 25.4 / dpi)},
                  {VERTSIZE, int32_t(h * 25.4 / dpi)},
                  {PHYSICALWIDTH, w + 100},
                  {PHYSICALHEIGHT, h + 150},
                  {PHYSICALOFFSETX, 40},
                  {PHYSICALOFFSETY, 60},
                  {NUMCOLORS, colours},
                  {RASTERCAPS, banding ? RC_BANDING : 0}};
    }
    int32_t GetDeviceCaps(int32_t index) const override {
        // An index not in the table answers 0.
        auto it = Values.find(index);
        return it == Values.end() ? 0 : it->second;
    }
    const platform::TDeviceCaps& Caps() const override { return *this; }
    bool BeginDoc() override {
        Page = std::make_unique<platform::TBitmap>();
        Page->SetSize(GetDeviceCaps(platform::HORZRES), GetDeviceCaps(platform::VERTRES));
        ++Docs;
        return true;
    }
    // The move leaves Page null, so Printing turns false and Canvas returns null until the next
    // BeginDoc. Done keeps only the latest page.
    void EndDoc() override { Done = std::move(Page); }
    bool Printing() const override { return Page != nullptr; }
    platform::TCanvas* Canvas() override { return Page ? &Page->Canvas() : nullptr; }

    std::map<int32_t, int32_t> Values;
    std::unique_ptr<platform::TBitmap> Page, Done;
    int Docs = 0;
};

} // namespace tarvo::test
