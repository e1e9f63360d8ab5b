/*
 * Draws the program's cursors and the GPS symbol into small bitmaps with pen strokes at run time.
 * A static table gives each cursor its number, name, hot spot and polylines; CursorResource
 * renders one entry by name, and LoadShellCursors renders the whole table into a TCursorTable,
 * where Find looks images up by number. ScreenCursors holds one shared table, which stays empty
 * until LoadShellCursors or Set fills it.
 */
#include "shell/DMainPom_Cursors.h"

#include "platform/Bitmap.h"
#include "platform/Canvas.h"

#include <vector>

namespace tarvo {

using namespace platform;

namespace {

constexpr int32_t CurSize = 32;
constexpr TColor Black = 0x000000, Blue = 0xFF0000, Red = 0x0000FF;

using TStroke = std::vector<TPoint>;

// One cursor as data. HotSpot and the stroke points share the pixel coordinates of the 32 x 32
// image, so moving a shape means moving both.
struct TCursorDef {
    TCursor No;
    const char* Name;
    TPoint HotSpot;
    std::vector<TStroke> Strokes; // black polylines
};

// A cross of arm length 7 around the hot spot, which the input cursors share.
TStroke HBar(TPoint c) {
    return {{c.X - 7, c.Y}, {c.X + 8, c.Y}};
}
TStroke VBar(TPoint c) {
    return {{c.X, c.Y - 7}, {c.X, c.Y + 8}};
}
// Five points make the four sides, because a polyline does not close itself: the first corner is
// repeated at the end.
TStroke BoxStroke(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
}
TStroke Octagon(TPoint c, int32_t r) {
    // Half the length of a flat side, in integer arithmetic: r = 5 gives 25 / 12 = 2, r = 7 gives
    // 35 / 12 = 2, and r = 3 gives 15 / 12 = 1.
    const int32_t s = r * 5 / 12;
    return {{c.X - s, c.Y - r}, {c.X + s, c.Y - r}, {c.X + r, c.Y - s}, {c.X + r, c.Y + s}, {c.X + s, c.Y + r},
            {c.X - s, c.Y + r}, {c.X - r, c.Y + s}, {c.X - r, c.Y - s}, {c.X - s, c.Y - r}};
}

const std::vector<TCursorDef>& CursorDefs() {
    // The centre of most cursors; strokes written relative to m follow it, while boxes with plain
    // numbers such as 19, 3 stay where they are.
    static const TPoint m{15, 15};
    static const std::vector<TCursorDef> defs = {
        {1, "VYREZOKNA", m, {HBar(m), VBar(m), BoxStroke(19, 3, 29, 11)}},
        {2, "KRIZEK", m, {{{m.X - 14, m.Y}, {m.X + 15, m.Y}}, {{m.X, m.Y - 14}, {m.X, m.Y + 15}}}},
        {3, "LEZATYKRIZ", m, {{{m.X - 9, m.Y - 9}, {m.X + 10, m.Y + 10}}, {{m.X + 9, m.Y - 9}, {m.X - 10, m.Y + 10}}}},
        {4, "VYBERKOLO", m, {HBar(m), VBar(m), Octagon(m, 5)}},
        {5, "ZRUSKOLO", m, {Octagon(m, 7), {{m.X - 4, m.Y - 4}, {m.X + 5, m.Y + 5}}, {{m.X + 4, m.Y - 4}, {m.X - 5, m.Y + 5}}}},
        {6, "VYBERPRSTEM", {8, 1}, {{{8, 1}, {8, 17}, {4, 14}, {2, 16}, {8, 26}, {20, 26}, {22, 16}, {22, 10}, {11, 10}, {11, 1}, {8, 1}}}},
        {9, "SIPKAOTAZ", {1, 1}, {{{1, 1}, {1, 17}, {5, 13}, {9, 21}, {11, 20}, {7, 12}, {12, 12}, {1, 1}}, {{18, 6}, {20, 4}, {24, 4}, {26, 6}, {26, 9}, {22, 12}, {22, 15}}, {{22, 18}, {22, 20}}}},
        {10, "USTATCUR", m, {BoxStroke(m.X - 3, m.Y - 3, m.X + 3, m.Y + 3), HBar(m), VBar(m)}},
        {11, "HANDGRAB", {15, 12}, {{{6, 12}, {6, 8}, {9, 8}, {9, 11}, {9, 6}, {12, 6}, {12, 11}, {12, 5}, {15, 5}, {15, 11}, {15, 6}, {18, 6}, {18, 12}, {18, 9}, {21, 9}, {21, 18}, {18, 24}, {10, 24}, {6, 17}, {6, 12}}}},
        {12, "MOVE_1", m, {{{m.X - 12, m.Y}, {m.X + 13, m.Y}}, {{m.X, m.Y - 12}, {m.X, m.Y + 13}}, {{m.X - 9, m.Y - 3}, {m.X - 12, m.Y}, {m.X - 9, m.Y + 3}}, {{m.X + 9, m.Y - 3}, {m.X + 12, m.Y}, {m.X + 9, m.Y + 3}}, {{m.X - 3, m.Y - 9}, {m.X, m.Y - 12}, {m.X + 3, m.Y - 9}}, {{m.X - 3, m.Y + 9}, {m.X, m.Y + 12}, {m.X + 3, m.Y + 9}}}},
        {13, "KRIZFENCE", m, {HBar(m), VBar(m), {{20, 3}, {29, 5}, {27, 12}, {21, 10}, {20, 3}}}},
        {14, "KRIZRECT", m, {HBar(m), VBar(m), BoxStroke(20, 4, 29, 10)}},
        {15, "POINT_1", m, {HBar(m), VBar(m), BoxStroke(m.X - 1, m.Y - 1, m.X + 1, m.Y + 1)}},
        {16, "POINT_2", m, {HBar(m), VBar(m), Octagon(m, 3)}},
        {17, "LINCLEAR", m, {HBar(m), VBar(m), {{19, 12}, {29, 2}}, {{21, 3}, {28, 10}}}},
        {18, "LINDRAW", m, {HBar(m), VBar(m), {{19, 12}, {29, 2}}}},
        // The arrow with a plus in a box: a dragged item is copied.
        {-23, "CAT_DRAG_COPY", {1, 1}, {{{1, 1}, {1, 17}, {5, 13}, {9, 21}, {11, 20}, {7, 12}, {12, 12}, {1, 1}}, BoxStroke(16, 16, 28, 28), {{19, 22}, {26, 22}}, {{22, 19}, {22, 26}}}},
    };
    return defs;
}

// Pixels that no stroke reaches keep the clFuchsia fill and so stay transparent.
std::unique_ptr<TBitmap> NewImage(int32_t size) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(size, size);
    b->FillRect({0, 0, size, size}, clFuchsia);
    return b;
}

} // namespace

// The pointer leads into the map itself: adding other cursors leaves it valid, Clear ends it, and
// Set for the same number changes the image behind it.
const TCursorImage* TCursorTable::Find(TCursor n) const {
    const auto it = FCursors.find(n);
    return it == FCursors.end() ? nullptr : &it->second;
}

TCursorTable& ScreenCursors() {
    static TCursorTable table;
    return table;
}

// Compares names exactly, including case, and draws a fresh bitmap on each call, so two calls with
// the same name share no pixels.
std::shared_ptr<const TBitmap> CursorResource(const std::string& name) {
    for (const TCursorDef& d : CursorDefs()) {
        if (name != d.Name)
            continue;
        std::shared_ptr<TBitmap> b = NewImage(CurSize);
        TCanvas& c = b->Canvas();
        c.Pen = {Black, 1, psSolid, pmCopy};
        for (const TStroke& s : d.Strokes)
            c.Polyline(s.data(), static_cast<int32_t>(s.size()));
        return b;
    }
    return nullptr;
}

void LoadShellCursors(TCursorTable& table) {
    // The map holds one image per number, so loading a second time replaces the entries and the
    // count does not grow.
    for (const TCursorDef& d : CursorDefs())
        if (auto image = CursorResource(d.Name))
            table.Set(d.No, {d.Name, std::move(image), d.HotSpot});
}

std::unique_ptr<TBitmap> MakeGpsBitmap() {
    std::unique_ptr<TBitmap> b = NewImage(16);
    TCanvas& c = b->Canvas();
    c.Pen = {Blue, 1, psSolid, pmCopy};
    c.Brush = {Red, bsSolid};
    const TPoint ring[9] = {{5, 1}, {10, 1}, {14, 5}, {14, 10}, {10, 14}, {5, 14}, {1, 10}, {1, 5}, {5, 1}};
    // The filled ring goes first and the black cross over it; in the opposite order the red fill
    // would cover the cross. The ring spans pixels 1 to 14, while the cross lines start at 0 and
    // run to the image edge.
    c.Polygon(ring, 9);
    c.Pen = {Black, 1, psSolid, pmCopy};
    const TPoint h[2] = {{0, 7}, {16, 7}}, v[2] = {{7, 0}, {7, 16}};
    c.Polyline(h, 2);
    c.Polyline(v, 2);
    return b;
}

} // namespace tarvo
