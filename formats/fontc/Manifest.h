// The manifest of the program's font library: one font a line.
#pragma once

#include "formats/fontc/DrsWriter.h"

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace tarvo::fontc {

struct TManifestFont {
    int32_t Number = 0;   // font number, 0..255
    std::string TxID;     // text id
    uint16_t Typ = 1;     // 1 text font, 17 map symbols with names
    uint16_t CodePg = 1250;
    uint16_t FontVel = 0;
    std::string Source;   // a .jhf file of the stroke fonts or a .sym file of the assets
    int32_t Line = 0;     // in the manifest
};

// "number text-id Typ CodePg FontVel source" a line; blank lines and lines starting with '#' are
// skipped. Raises platform::EConvertError "<file>:<line>: ..." for a line it cannot read (a NUL byte in a
// word included).
std::vector<TManifestFont> ReadManifest(const std::string& fileName);

// A library font with the number, text id, Typ, code page and size of the manifest line.
TDrsFont ManifestDrsFont(const TManifestFont& m);

// The source files of the compiler are read a line at a time: each line that is neither blank nor a
// comment ('#' first) goes to Each with its first word, the stream of the rest and its number.
// Raises platform::ReadWholeFile's errors for a file that cannot be read.
using TSourceLineProc = std::function<void(const std::string& first, std::istringstream& rest, int line)>;
void ReadSourceLines(const std::string& fileName, const TSourceLineProc& Each);

} // namespace tarvo::fontc
