/*
 * Compiles a pattern with PCRE2 once and then searches UTF-8 text with it. The constructor builds
 * the compiled code, the match data and the limited context in TImpl. Match and Find both go
 * through Run, which holds a mutex while it uses them. Positions are bytes, not characters.
 */
#include "platform/RegEx.h"

#include "platform/Exception.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <mutex>

namespace tarvo::platform {

struct TRegEx::TImpl {
    static constexpr uint32_t MatchLimit = 1000000;
    static constexpr uint32_t DepthLimit = 10000;

    pcre2_code* Code = nullptr;
    pcre2_match_data* Data = nullptr;
    pcre2_match_context* Context = nullptr;
    // The match data is written by every match: patterns kept in statics are shared between threads.
    mutable std::mutex Lock;

    ~TImpl() {
        pcre2_match_context_free(Context);
        pcre2_match_data_free(Data);
        pcre2_code_free(Code);
    }
    /// Whether the pattern matches from `from` on, and where.
    std::optional<std::pair<size_t, size_t>> Run(std::string_view text, size_t from) const {
        // Held until the offsets are copied out: the ovector lies in Data, which the next match
        // overwrites.
        std::lock_guard hold(Lock);
        // The code is negative for no match and also for errors, such as text that is not valid
        // UTF-8 or a start inside a character; all of them end as nothing found.
        if (pcre2_match(Code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), from, 0, Data,
                        Context) < 0)
            return std::nullopt;
        const PCRE2_SIZE* v = pcre2_get_ovector_pointer(Data);
        return std::pair{size_t(v[0]), size_t(v[1])};
    }
};

TRegEx::TRegEx(const std::string& Pattern, bool Caseless) : F(std::make_unique<TImpl>()) {
    int err = 0;
    PCRE2_SIZE at = 0;
    F->Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(Pattern.data()), Pattern.size(),
                            (Caseless ? PCRE2_CASELESS : 0) | PCRE2_UTF | PCRE2_UCP, &err, &at, nullptr);
    // F is already built, so a throw still destroys it; the PCRE2 free functions accept the null
    // Data and Context.
    if (!F->Code) {
        PCRE2_UCHAR msg[256];
        pcre2_get_error_message(err, msg, sizeof msg);
        throw Exception(reinterpret_cast<const char*>(msg));
    }
    F->Data = pcre2_match_data_create_from_pattern(F->Code, nullptr);
    F->Context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(F->Context, TImpl::MatchLimit);
    pcre2_set_depth_limit(F->Context, TImpl::DepthLimit);
}

// Defined here because unique_ptr needs the complete TImpl to delete it.
TRegEx::~TRegEx() = default;

bool TRegEx::Match(std::string_view Text) const {
    return F->Run(Text, 0).has_value();
}

std::optional<std::pair<size_t, size_t>> TRegEx::Find(std::string_view Text, size_t From) const {
    // From equal to the size is allowed: an empty match can lie at the very end.
    if (From > Text.size())
        return std::nullopt;
    return F->Run(Text, From);
}

} // namespace tarvo::platform
