// The feature-information answers of map servers as the information window shows them: an answer in
// JSON (a GeoJSON feature collection) becomes an HTML page with one table of the features and their
// properties; links lose the attribute that opens them in a new window.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

class TWmsJsonToHtml {
public:
    // The whole page. Reading stops at the first error; the rows built until then stay.
    static std::string Convert(std::string_view json);
};

// The answer's bytes as shown: JSON when the text trimmed of blanks and control characters begins with
// "{", then every ` target="_blank"` removed. Nothing is decoded.
std::string PrepareWmsInfo(std::string answer);

} // namespace tarvo
