// What the transformation windows share: every view redrawn after a preview key.
#pragma once

namespace tarvo {

// A request, not a pass: the views redraw after this event, a newer request cutting the running one
// short, and nothing here draws or pumps.
void PrekresliVse();
} // namespace tarvo
