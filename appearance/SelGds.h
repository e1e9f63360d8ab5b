// A drawing source offered to the user for choosing: the source, its type text and its name.
#pragma once

#include <string>

namespace tarvo {

class TGDSource;

struct TBroGdsDesc {
    TGDSource* gds = nullptr;
    std::string typ;   // the source's type text
    std::string nazev; // its name
};

} // namespace tarvo
