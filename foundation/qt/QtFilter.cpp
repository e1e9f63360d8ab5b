/*
 * Walks the text two bar-separated fields at a time: "A|*.*|B|*.b" becomes "A (*);;B (*.b)".
 */
#include "foundation/qt/QtFilter.h"

namespace tarvo {

std::string QtFilter(std::string_view Pairs) {
    std::string out;
    size_t at = 0;
    while (at < Pairs.size()) {
        const size_t bar = Pairs.find('|', at);
        const size_t end = bar == Pairs.npos ? Pairs.npos : Pairs.find('|', bar + 1);
        // Without a further bar the count is huge and substr cuts it to the rest; such a text gets
        // "*".
        const std::string text(Pairs.substr(at, bar - at));
        const std::string pattern(bar == Pairs.npos ? "*" : Pairs.substr(bar + 1, end - bar - 1));
        out += (out.empty() ? "" : ";;") + text + " (" + (pattern == "*.*" ? "*" : pattern) + ")";
        at = end == Pairs.npos ? Pairs.size() : end + 1;
    }
    return out;
}

} // namespace tarvo
