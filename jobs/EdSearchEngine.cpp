#include "jobs/EdSearchEngine.h"

#include "platform/RegEx.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <optional>

namespace tarvo {

namespace {

using platform::DecodeUtf8;

// Letters, digits, "_" and every character beyond ASCII belong to words.
bool WordChar(char32_t c) {
    return c >= 0x80 || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z');
}

bool CharStart(const std::string& s, size_t pos) {
    return pos >= s.size() || (uint8_t(s[pos]) & 0xC0) != 0x80;
}

char32_t CharBefore(const std::string& s, size_t pos) {
    size_t p = pos;
    while (p > 0 && !CharStart(s, --p)) {
    }
    return DecodeUtf8(s, p).Code;
}

class TMatcher {
public:
    TMatcher(const std::string& what, TSynSearchOptions o)
        : What(what), Case(o & ssoMatchCase), Whole(o & ssoWholeWord) {}

    // The end of an occurrence that starts at pos and ends by limit.
    std::optional<size_t> At(const std::string& s, size_t pos, size_t limit) const {
        size_t i = pos, j = 0;
        while (j < What.size()) {
            if (i >= limit)
                return std::nullopt;
            const auto a = DecodeUtf8(s, i), b = DecodeUtf8(What, j);
            if (Case ? a.Code != b.Code : platform::UpperChar(a.Code) != platform::UpperChar(b.Code))
                return std::nullopt;
            i += a.Size;
            j += b.Size;
        }
        if (Whole &&
            ((pos > 0 && WordChar(CharBefore(s, pos))) || (i < s.size() && WordChar(DecodeUtf8(s, i).Code))))
            return std::nullopt;
        return i;
    }

    // The first occurrence inside lo..hi starting at from or later (forward) or ending by from (backward).
    std::optional<std::pair<size_t, size_t>> Find(const std::string& s, size_t from, size_t lo, size_t hi,
                                                  bool backwards) const {
        if (What.empty())
            return std::nullopt;
        if (!backwards) {
            for (size_t p = std::max(from, lo); p < hi; ++p)
                if (CharStart(s, p))
                    if (const auto e = At(s, p, hi))
                        return std::pair{p, *e};
            return std::nullopt;
        }
        const size_t limit = std::min(from, hi);
        for (size_t p = limit; p-- > lo;)
            if (CharStart(s, p))
                if (const auto e = At(s, p, limit))
                    return std::pair{p, *e};
        return std::nullopt;
    }

private:
    const std::string& What;
    bool Case, Whole;
};

} // namespace

namespace {

// An occurrence inside lo..hi starting at from or later (forward) or ending by from (backward).
using TRange = std::optional<std::pair<size_t, size_t>>;
using TFinder =
    std::function<TRange(const std::string& s, size_t from, size_t lo, size_t hi, bool backwards)>;

TEdSearchResult Run(TEdTextBuffer& Buf, const TFinder& Find, const std::string& With,
                    TSynSearchOptions Options, const TEdReplacePrompt& Prompt) {
    const bool backwards = Options & ssoBackwards, replace = Options & ssoReplace;
    bool all = Options & ssoReplaceAll, prompt = (Options & ssoPrompt) && Prompt;
    size_t lo = 0, hi = Buf.Text().size(), from;
    if ((Options & ssoSelectedOnly) && Buf.SelStart() != Buf.SelEnd()) {
        lo = Buf.SelStart();
        hi = Buf.SelEnd();
        from = backwards ? hi : lo;
    } else if (Options & ssoEntireScope) {
        from = backwards ? hi : lo;
    } else {
        from = backwards ? Buf.SelStart() : Buf.SelEnd();
    }
    TEdSearchResult r;
    while (const auto hit = Find(Buf.Text(), from, lo, hi, backwards)) {
        const auto [start, end] = *hit;
        ++r.Found;
        Buf.SetSelection(start, end);
        if (!replace)
            break;
        TReplaceAnswer answer = TReplaceAnswer::Replace;
        if (prompt)
            answer = Prompt(Buf.Text().substr(start, end - start), With);
        if (answer == TReplaceAnswer::Cancel)
            break;
        if (answer == TReplaceAnswer::ReplaceAll) {
            prompt = false;
            all = true;
        }
        if (answer == TReplaceAnswer::Skip) {
            from = backwards ? start : end;
            continue;
        }
        Buf.ReplaceRange(start, end, With);
        ++r.Replaced;
        hi = hi + With.size() - (end - start);
        Buf.SetSelection(start, start + With.size());
        from = backwards ? start : start + With.size();
        if (!all)
            break;
    }
    return r;
}

size_t NextChar(const std::string& s, size_t p) {
    do
        ++p;
    while (!CharStart(s, p));
    return p;
}

} // namespace

TEdSearchResult EdSearchPlain(TEdTextBuffer& Buf, const std::string& What, const std::string& With,
                              TSynSearchOptions Options, const TEdReplacePrompt& Prompt) {
    const TMatcher m(What, Options);
    return Run(
        Buf,
        [&](const std::string& s, size_t from, size_t lo, size_t hi, bool back) {
            return m.Find(s, from, lo, hi, back);
        },
        With, Options, Prompt);
}

TEdSearchResult EdSearchRegex(TEdTextBuffer& Buf, const std::string& What, const std::string& With,
                              TSynSearchOptions Options, const TEdReplacePrompt& Prompt) {
    if (What.empty())
        return {};
    const platform::TRegEx re((Options & ssoWholeWord) ? "\\b(?:" + What + ")\\b" : What,
                              !(Options & ssoMatchCase));
    // The first non-empty match from p on inside the text cut at end.
    const auto first = [&](const std::string& s, size_t p, size_t end) -> TRange {
        const std::string_view text(s.data(), end);
        while (p <= end) {
            const auto m = re.Find(text, p);
            if (!m || m->second > m->first)
                return m;
            if (m->first >= end)
                return std::nullopt;
            p = NextChar(s, m->first);
        }
        return std::nullopt;
    };
    return Run(
        Buf,
        [&](const std::string& s, size_t from, size_t lo, size_t hi, bool back) -> TRange {
            if (!back)
                return first(s, std::max(from, lo), hi);
            const size_t end = std::min(from, hi);
            TRange last;
            for (auto m = first(s, lo, end); m; m = first(s, NextChar(s, m->first), end))
                last = m;
            return last;
        },
        With, Options, Prompt);
}

} // namespace tarvo
