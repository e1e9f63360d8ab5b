// What the parcel information windows share: the names of the parcel kinds and the three consumers of
// a description written line by line (the protocol pane, the clipboard text and the printer).
#pragma once

#include "foundation/DSysUtil_Types.h" // TAddPrn

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo::platform {
class TPrintTextFile;
}

namespace tarvo {

// The name of a parcel kind 1-12; empty for others.
std::string SkParcName(int32_t kind);

// Writes the next line of a description into the text; false (the text empty) after the last line.
using TOpisLine = std::function<bool(std::string&)>;

// One step of a description made whole at its first line: RadOpis counts the lines given and starts
// over after the last (s empty, false).
bool NextOpisLine(int32_t& RadOpis, std::vector<std::string>& Lines,
                  const std::function<std::vector<std::string>()>& Make, std::string& s);

// Every line to the protocol, then one empty line; SkipEmpty leaves out empty lines.
void OpisToPrn(const TOpisLine& Opis0, const TAddPrn& AddPrn, bool SkipEmpty);
// The lines joined with line breaks.
std::string OpisToText(const TOpisLine& Opis0, bool SkipEmpty);
// Font "Curier" 12 bold, three empty lines, the first line; then fixed pitch 10 for the others; every
// line after ten blanks. The printer file is closed also when writing fails (the error passes on).
void OpisToPrinter(const TOpisLine& Opis0, platform::TPrintTextFile& Prn, bool SkipEmpty);

} // namespace tarvo
