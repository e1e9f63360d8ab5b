// Rich text of a text document in the RTF subset of foundation/RtfRead: read into a document (line
// breaks as line separators) and written from one.
#pragma once

#include "foundation/RtfRead.h" // IsRtfText

#include <string>
#include <string_view>

class QTextDocument;

namespace tarvo {

// Replaces the document's content by the RTF text's.
void RtfToDocument(std::string_view rtf, QTextDocument& doc);
// The document as RTF with the Windows-1250 code page.
std::string DocumentToRtf(const QTextDocument& doc);

} // namespace tarvo
