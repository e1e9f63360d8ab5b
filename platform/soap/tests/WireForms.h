// The wire form of a message as the SOAP tests take it, also written into the folder named by
// TARVO_WIRE_FORMS (one file per case) for the XML checks of wire_forms.py.
#pragma once

#include "platform/soap/Serializer.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace tarvo::platform::soap::test {

inline std::string Wire(const TRemotable& message, const char* name) {
    const std::string xml = MessageToXml(message);
    if (const char* folder = std::getenv("TARVO_WIRE_FORMS"))
        std::ofstream(std::string(folder) + "/" + name + ".xml", std::ios::binary) << xml;
    return xml;
}

} // namespace tarvo::platform::soap::test
