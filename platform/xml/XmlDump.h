// The written text of a libxml2 document, shared by the platform's layers over libxml2 (the XML
// builder, the workbook parts): UTF-8 with an XML declaration.
#pragma once

#include <string>

struct _xmlDoc;

namespace tarvo::platform {

// Raises EXmlError when the document cannot be written.
std::string XmlDocumentText(_xmlDoc* doc);
// The same text written to an open file as it is made, without a copy in memory.
void WriteXmlDocument(_xmlDoc* doc, int fd);

} // namespace tarvo::platform
