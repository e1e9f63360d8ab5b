// The search of a work drawing's elements by an identifier of the cadastral exchange data, without its
// window: the identifier typed, the elements that carry it in one of their identifier attributes, and the
// radius at which the map shows one.
#pragma once

#include "foundation/SIGLIB.h" // TDRect

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

class TAbstractRepos;

// A found attribute: its list text (label and element number) and its element.
struct TNvfNalez {
    std::string Text;
    int32_t ElInd = 0;
};

// The identifier of the text (trimmed digits, a positive 64-bit number); none for anything else.
std::optional<int64_t> NvfID(const std::string& text);
// Every identifier attribute (4101 "HP_ID" to 4107 "ZVB_ID") of the graphic elements that holds the
// identifier, in element and attribute order.
std::vector<TNvfNalez> HledejNvfID(TAbstractRepos& r, int64_t id);
// The radius the map is fitted to for an element's box: 0.7 of its diagonal, at least 10.
double NvfPolomer(const TDRect& box);

} // namespace tarvo
