// What the transformation windows share: every view redrawn after a preview key, and the drawings a
// transformation may place.
#pragma once

namespace tarvo {

class TGDSource;

// A request, not a pass: the views redraw after this event, a newer request cutting the running one
// short, and nothing here draws or pumps.
void PrekresliVse();
// A source hidden from such lists (bit 1 or 2 of its flags) is never offered.
bool NabizenyZdroj(const TGDSource& g);

} // namespace tarvo
