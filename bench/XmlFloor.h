// The floor of the XML imports: a file read through the streaming reader with every element's name and
// namespace looked at.
#pragma once

#include "platform/xml/Xml.h"

#include <cstdint>
#include <string>

namespace tarvo::bench {

inline int64_t ReadXmlFloor(const std::string& file) {
    platform::TXmlReader r;
    r.OpenFile(file);
    int64_t n = 0;
    while (r.Read())
        if (r.NodeType() == platform::TXmlNodeType::Element)
            n += int64_t(r.LocalName().size() + r.NamespaceURI().size() > 0);
    return n;
}

} // namespace tarvo::bench
