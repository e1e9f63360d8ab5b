#include "jobs/EdSearchEngine.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvo {
namespace {

// A text with a selection, as an editor holds it.
struct TBuf : TEdTextBuffer {
    explicit TBuf(std::string t, size_t s = 0, size_t e = 0) : T(std::move(t)), S(s), E(e) {}
    const std::string& Text() const override { return T; }
    size_t SelStart() const override { return S; }
    size_t SelEnd() const override { return E; }
    void SetSelection(size_t s, size_t e) override { S = s, E = e; }
    void ReplaceRange(size_t s, size_t e, const std::string& w) override { T.replace(s, e - s, w); }
    std::string Sel() const { return T.substr(S, E - S); }
    std::string T;
    size_t S, E;
};

TEST(EdSearchPlain, FindsByCaseWordDirectionAndScope) {
    struct Case {
        const char* what;
        std::string text;
        size_t s, e;
        TSynSearchOptions o;
        int32_t found;
        size_t at; // byte offset of the selected occurrence
    };
    const Case cases[] = {
        {"ab", "ab abc", 0, 0, 0, 1, 0},
        {"ab", "ab abc", 2, 2, 0, 1, 3},            // from the caret on
        {"ab", "ab abc", 2, 2, ssoWholeWord, 0, 0}, // "abc" is not the word "ab"
        {"ab", "ab abc", 2, 2, ssoWholeWord | ssoEntireScope, 1, 0},
        {"AB", "ab abc", 0, 0, ssoMatchCase, 0, 0},
        {"ŘEKA", "x řeka", 0, 0, 0, 1, 2}, // Czech letters without regard to case
        {"ab", "ab abc", 6, 6, ssoBackwards, 1, 3},
        {"ab", "ab abc", 3, 3, ssoBackwards, 1, 0},
        {"ab", "ab abc", 0, 0, ssoBackwards | ssoEntireScope, 1, 3},
        {"ab", "ab abc ab", 1, 7, ssoSelectedOnly, 1, 3}, // only inside the selection
        {"ab", "ab abc ab", 4, 7, ssoSelectedOnly, 0, 0},
        {"", "ab", 0, 0, 0, 0, 0},               // the empty text is never found
        {"é", "aé é", 0, 0, ssoWholeWord, 1, 4}, // letters beyond ASCII are word characters
    };
    for (const Case& c : cases) {
        TBuf b(c.text, c.s, c.e);
        const auto r = EdSearchPlain(b, c.what, "", c.o);
        EXPECT_EQ(r.Found, c.found) << c.what << " in " << c.text;
        if (c.found) {
            EXPECT_EQ(b.S, c.at) << c.what << " in " << c.text;
        }
    }
}

TEST(EdSearchPlain, ReplacesOnceAllOrAsAnswered) {
    TBuf one("a a a a");
    auto r = EdSearchPlain(one, "a", "bb", ssoReplace);
    EXPECT_EQ(one.T, "bb a a a");
    EXPECT_EQ(one.Sel(), "bb");
    EXPECT_EQ(r.Replaced, 1);

    TBuf all("a a a a");
    r = EdSearchPlain(all, "a", "bb", ssoReplace | ssoReplaceAll);
    EXPECT_EQ(all.T, "bb bb bb bb");
    EXPECT_EQ(r.Replaced, 4);

    TBuf sel("a a a a", 2, 5);
    r = EdSearchPlain(sel, "a", "bb", ssoReplace | ssoReplaceAll | ssoSelectedOnly);
    EXPECT_EQ(sel.T, "a bb bb a") << "the scope grows with the replacements";

    TBuf back("a a a a", 7, 7);
    r = EdSearchPlain(back, "a", "bb", ssoReplace | ssoReplaceAll | ssoBackwards);
    EXPECT_EQ(back.T, "bb bb bb bb");

    // Skip, replace, then "all" replaces the rest without asking again.
    std::vector<TReplaceAnswer> answers{TReplaceAnswer::Skip, TReplaceAnswer::Replace,
                                        TReplaceAnswer::ReplaceAll};
    int asked = 0;
    TBuf prompted("a a a a");
    r = EdSearchPlain(prompted, "a", "b", ssoReplace | ssoReplaceAll | ssoPrompt,
                      [&](const std::string& f, const std::string& w) {
                          EXPECT_EQ(f, "a");
                          EXPECT_EQ(w, "b");
                          return answers[size_t(asked++)];
                      });
    EXPECT_EQ(prompted.T, "a b b b");
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(r.Found, 4);
    EXPECT_EQ(r.Replaced, 3);

    TBuf cancelled("a a");
    r = EdSearchPlain(cancelled, "a", "b", ssoReplace | ssoReplaceAll | ssoPrompt,
                      [](const std::string&, const std::string&) { return TReplaceAnswer::Cancel; });
    EXPECT_EQ(cancelled.T, "a a");
    EXPECT_EQ(r.Replaced, 0);
    EXPECT_EQ(r.Found, 1);
}

TEST(EdSearchRegex, MatchesPatternsAtTheBytesOfTheText) {
    TBuf b("ř a12 abc a7");
    auto r = EdSearchRegex(b, "a\\d+", "", 0);
    ASSERT_EQ(r.Found, 1);
    EXPECT_EQ(b.Sel(), "a12");
    r = EdSearchRegex(b, "A\\d", "", ssoMatchCase);
    EXPECT_EQ(r.Found, 0) << "case";
    b.S = b.E = b.T.size();
    r = EdSearchRegex(b, "a\\d+", "", ssoBackwards);
    EXPECT_EQ(b.Sel(), "a7") << "the last one before the caret";
    r = EdSearchRegex(b, "a.c", "", ssoBackwards);
    EXPECT_EQ(b.Sel(), "abc");
    b.S = b.E = 0;
    r = EdSearchRegex(b, "ab", "", ssoWholeWord);
    EXPECT_EQ(r.Found, 0) << "whole words only";
    r = EdSearchRegex(b, "x*", "", 0);
    EXPECT_EQ(r.Found, 0) << "empty matches are skipped";
    r = EdSearchRegex(b, "a\\d", "#", ssoReplace | ssoReplaceAll | ssoEntireScope);
    EXPECT_EQ(b.T, "ř #2 abc #");
    EXPECT_EQ(r.Replaced, 2);
    EXPECT_THROW(EdSearchRegex(b, "(", "", 0), platform::Exception);
}

} // namespace
} // namespace tarvo
