// A find or replace request of the editors, as the find and replace dialogs build it.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

enum TSynSearchOption : uint16_t {
    ssoMatchCase = 1,
    ssoWholeWord = 2,
    ssoBackwards = 4,
    ssoEntireScope = 8,
    ssoSelectedOnly = 16,
    ssoReplace = 32,
    ssoReplaceAll = 64,
    ssoPrompt = 128,
};
using TSynSearchOptions = uint16_t;

struct TEdSearchRequest {
    std::string FindText; // in: the proposal; out: the text to find
    std::string ReplaceText;
    bool RegularExpr = false;
    TSynSearchOptions Options = 0;
};

// The answers to the question before a replacement.
enum class TReplaceAnswer : uint8_t { Replace, Skip, ReplaceAll, Cancel };

// The modal result of the replace dialog's "replace all" button.
constexpr int32_t mrReplaceAll = 14;

} // namespace tarvo
