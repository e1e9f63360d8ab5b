// The editors' search and replace over a text buffer, independent of the editing widget.
#pragma once

#include "jobs/EdSearch.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

// What the engines need of an editor: its text (UTF-8, lines joined by "\n"), the selection as byte
// offsets into it, and replacing a range.
class TEdTextBuffer {
public:
    virtual ~TEdTextBuffer() = default;
    virtual const std::string& Text() const = 0;
    virtual size_t SelStart() const = 0;
    virtual size_t SelEnd() const = 0;
    // Selects Start..End (Start == End: the caret there).
    virtual void SetSelection(size_t Start, size_t End) = 0;
    virtual void ReplaceRange(size_t Start, size_t End, const std::string& With) = 0;
};

// The question before one replacement: the found text and the replacement.
using TEdReplacePrompt = std::function<TReplaceAnswer(const std::string& Found, const std::string& With)>;

struct TEdSearchResult {
    int32_t Found = 0; // occurrences met, skipped ones included
    int32_t Replaced = 0;
};

// Plain text: from the caret (or the scope's start with ssoEntireScope, inside the selection with
// ssoSelectedOnly), forward or backward, letter case by ssoMatchCase (Czech letters included), whole
// words by ssoWholeWord. A search selects the occurrence; ssoReplace replaces it, every one with
// ssoReplaceAll, asking first with ssoPrompt. The last occurrence replaced or found stays selected.
TEdSearchResult EdSearchPlain(TEdTextBuffer& Buf, const std::string& What, const std::string& With,
                              TSynSearchOptions Options, const TEdReplacePrompt& Prompt = {});
// The same with What a regular expression (PCRE2, UTF-8): ssoMatchCase and ssoWholeWord as for plain
// text, empty matches skipped, the replacement taken as it stands. A pattern that does not compile
// raises platform::Exception with PCRE2's message, before anything is searched.
TEdSearchResult EdSearchRegex(TEdTextBuffer& Buf, const std::string& What, const std::string& With,
                              TSynSearchOptions Options, const TEdReplacePrompt& Prompt = {});

} // namespace tarvo
