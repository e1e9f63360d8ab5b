// Rich text of a text document in the RTF subset of foundation/RtfRead: read into a document (line
// breaks as line separators, pictures as image resources) and written from one. Lengths in the document
// are layout pixels at 96 per inch: one pixel is 15 twips, three quarters of a point.
#pragma once

#include "foundation/RtfRead.h" // IsRtfText, TRtfParagraph, TRtfUnderline

#include <string>
#include <string_view>
#include <vector>

class QTextBlockFormat;
class QTextCharFormat;
class QTextDocument;

namespace tarvo {

constexpr double TwipsPerPixel = 15.0;

// Document properties for what the text format of Qt cannot say itself (values above
// QTextFormat::UserProperty).
enum TRtfTextProperty : int {
    RtfUnderlineProperty = 0x100000 + 1, // char: the underline kind when Qt draws it as a single line
    RtfProtectedProperty,                // char: the text is protected against editing
    RtfTabsProperty,                     // block: the tab stops with bar tabs and leaders
};

// Replaces the document's content by the RTF text's. A text the reader refuses raises ERtfError and
// leaves the document as it was.
void RtfToDocument(std::string_view rtf, QTextDocument& doc);
// The document as RTF with the Windows-1250 code page.
std::string DocumentToRtf(const QTextDocument& doc);

// The underline kinds Qt lacks (words, double, thick) are drawn as a single line and kept as a property.
TRtfUnderline UnderlineKindOf(const QTextCharFormat& f);
void SetUnderlineKind(QTextCharFormat& f, TRtfUnderline kind);
bool IsProtectedText(const QTextCharFormat& f);

// The block's paragraph properties in twips (the bullet is the block's list, not its format).
TRtfParagraph ParagraphOf(const QTextBlockFormat& f);
void SetParagraph(QTextBlockFormat& f, const TRtfParagraph& p);
std::vector<TRtfTab> TabsOf(const QTextBlockFormat& f);
void SetTabs(QTextBlockFormat& f, const std::vector<TRtfTab>& tabs);

} // namespace tarvo
