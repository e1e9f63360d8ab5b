// The program's own cursors, drawn in code under their resource names, and the bitmaps the views
// show (the GPS symbol).
#pragma once

#include "platform/Controls.h" // TCursor
#include "platform/Types.h"    // TPoint

#include <map>
#include <memory>
#include <string>

namespace tarvo {

namespace platform {
class TBitmap;
}

// A cursor image: 32 x 32 pixels, clFuchsia transparent, and its hot spot.
struct TCursorImage {
    std::string Name; // resource name
    std::shared_ptr<const platform::TBitmap> Image;
    platform::TPoint HotSpot;
};

// The screen's table of the program's cursors by number.
class TCursorTable {
public:
    void Set(platform::TCursor n, TCursorImage image) { FCursors[n] = std::move(image); }
    const TCursorImage* Find(platform::TCursor n) const;
    size_t Count() const { return FCursors.size(); }
    void Clear() { FCursors.clear(); }

private:
    std::map<platform::TCursor, TCursorImage> FCursors;
};
TCursorTable& ScreenCursors();

// The built-in image of a cursor resource; none for an unknown name.
std::shared_ptr<const platform::TBitmap> CursorResource(const std::string& name);
// Loads cursors 1 to 6, 9 to 18 and -23 into the table; a cursor without an image is not set.
void LoadShellCursors(TCursorTable& table);
// The GPS position symbol ("SYMGPS"), 16 x 16 on clFuchsia.
std::unique_ptr<platform::TBitmap> MakeGpsBitmap();

} // namespace tarvo
