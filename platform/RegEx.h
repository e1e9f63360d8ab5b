// A regular expression of the user's (PCRE2, UTF-8 with Unicode properties), matched under limits:
// reaching one counts as no match.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tarvo::platform {

class TRegEx {
public:
    // Raises Exception with PCRE2's message for a pattern that does not compile.
    explicit TRegEx(const std::string& Pattern, bool Caseless = true);
    ~TRegEx();
    TRegEx(const TRegEx&) = delete;
    TRegEx& operator=(const TRegEx&) = delete;

    bool Match(std::string_view Text) const;
    // The first match starting at byte From or later: its start and end bytes.
    std::optional<std::pair<size_t, size_t>> Find(std::string_view Text, size_t From) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

} // namespace tarvo::platform
