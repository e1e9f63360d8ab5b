// The fonts of the manifest as library fonts: stroke fonts to text fonts of the library layout.
#pragma once

#include "formats/fontc/DrsWriter.h"
#include "formats/fontc/Manifest.h"
#include "formats/fontc/StrokeFont.h"

namespace tarvo::fontc {

// A text font ("Fn", descriptors indexed by the 1250 byte: nChar 256, maxChar 255). A Hershey point
// (x, y) becomes (v, u) = ((x - left) s, (9 - y) s) with s = FontVel / 30, so that the base line
// is at u 0 and capitals stand 0.7 FontVel. Raises platform::EConvertError when FontVel is not a
// multiple of 30.
TDrsFont StrokeDrsFont(const TStrokeFont& font, const TManifestFont& m);

} // namespace tarvo::fontc
