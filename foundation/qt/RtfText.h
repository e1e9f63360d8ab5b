// Rich text in the RTF subset the program reads and writes: paragraphs and line breaks, bold, italic,
// underline, font size and font name, the ANSI code page of \ansicpg with its \'xx escapes, and \uN for
// the characters outside it. Other control words and destinations are passed over.
#pragma once

#include <string>
#include <string_view>

class QTextDocument;

namespace tarvo {

// The text begins with "{\rtf" (in any case).
bool IsRtfText(std::string_view text);
// Replaces the document's content by the RTF text's.
void RtfToDocument(std::string_view rtf, QTextDocument& doc);
// The document as RTF with the Windows-1250 code page.
std::string DocumentToRtf(const QTextDocument& doc);

} // namespace tarvo
