// The wire form of a message as the contract tests check it, also written into the folder named by
// TARVO_WIRE_FORMS (one file per case) for the XML checker wire_forms_test.py.
#pragma once

#include "platform/soap/Serializer.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace tarvo::contracts::test {

inline std::string Wire(const platform::soap::TRemotable& message, const char* name) {
    const std::string xml = platform::soap::MessageToXml(message);
    if (const char* folder = std::getenv("TARVO_WIRE_FORMS"))
        std::ofstream(std::string(folder) + "/" + name + ".xml", std::ios::binary) << xml;
    return xml;
}

} // namespace tarvo::contracts::test
