// What printing a composition and painting its preview share: the order of its items, which pictures
// have something to show, the printed frame, and a map picture rendered when it is not current.
#pragma once

#include "printing/PrnWiz_.h"

#include <QColor>

#include <cstdint>
#include <memory>
#include <string>

namespace tarvo {

// A picture with something to show.
bool HasHeight(const std::unique_ptr<platform::TPictureDevice>& mf);

// The map pages, then the paper page over them (its heading and footing over the maps), then the text
// fields.
template <class OnPage, class OnField> void ForEachItem(TPrnWizObj& w, OnPage&& page, OnField&& field) {
    for (size_t i = 1; i < w.PagesList.size(); ++i)
        page(*w.PagesList[i]);
    if (!w.PagesList.empty())
        page(*w.PagesList.front());
    for (const auto& t : w.TextsList)
        field(*t);
}

// The frame of an item covering [left, right) x [top, bottom) pixels: a closed polyline of the width, its
// right and bottom edges width − 1 pixels outside.
void DrawFrame(QPainter& p, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t width,
               const QColor& colour, Qt::PenStyle style);

// The page's vectors rendered into its picture when the picture is not current; a frame page keeps the
// frame picture its map-sheet dialog drew. What went wrong (see DrawMF), else "".
[[nodiscard]] std::string RenderIfStale(TPrnWizObj& w, TLogPg& page);

} // namespace tarvo
