// The frame of a technical-map exchange file (JVF DTM) as the import walks it.
#pragma once

#include "platform/xml/Xml.h"

#include <string>
#include <vector>

namespace tarvo {

// The frame of a technical-map exchange file (JVF DTM): its data element "DataJVFDTM" (found by name,
// then by local name in the namespace "cmn", as its children are), the version, date and kind of
// writing in it, and the object elements of its "Data" (those in the namespace "objtyp").
struct TJvfRamec {
    platform::TXmlNode DataJvf, Data;
    std::string Verze, Datum, Typ;
    std::vector<platform::TXmlNode> Objekty;
};
TJvfRamec CistJvfRamec(const platform::TXmlDocument& doc);

} // namespace tarvo
