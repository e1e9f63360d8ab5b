// Text search in a DGN drawing: the texts that pass the selection definition and match a mask, with
// their origins, and the dBASE links of a found text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TDgnObj;
struct TDgnElement;

struct TDgnHlTxtNalez {
    double X = 0, Y = 0; // the text's origin in world coordinates
    std::string Text;    // UTF-8
    int32_t Index = 0;   // the element's index number
};

// Every element read without window limit, on all levels; a text matches when the whole of it fits
// the mask ('*' any run, '?' one character, letter case counts).
std::vector<TDgnHlTxtNalez> HledejTexty(TDgnObj& Dgn, const std::string& Mask);
// The origin of a text or a cell in world coordinates; false for other elements and short ones.
bool DgnOrigin(TDgnObj& Dgn, const TDgnElement& El, double& X, double& Y);
// "%11.3f %11.3f %s".
std::string HlTxtRadek(const TDgnHlTxtNalez& N);
// "enum:%5d Link:%d" for every 16-byte dBASE linkage (0x1971, 0x0F81) of the element.
std::vector<std::string> HlTxtLinky(const TDgnElement& El);

} // namespace tarvo
