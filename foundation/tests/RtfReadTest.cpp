#include "foundation/RtfRead.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tarvo {
namespace {

TEST(RtfRead, PlainLinesOfParagraphsAndBreaks) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"{\\rtf1 a\\par b}", {"a", "b"}},
        {"{\\rtf1 a\\par}", {"a"}},
        {"{\\rtf1 a\\line b\\tab c}", {"a", "b\tc"}},
        {"{\\rtf1{\\*\\generator x;}{\\colortbl;\\red0;}\\u269?\\u-3 z}", // z stands in for U+FFFD
         {"\xC4\x8D\xEF\xBF\xBD"}},
        {"{\\rtf1\\par\\par x}", {"", "", "x"}},
        {"{\\rtf1 \\u-10179?\\u-8704?}", {"\xF0\x9F\x98\x80"}}, // a surrogate pair
    };
    for (const auto& [rtf, lines] : cases)
        EXPECT_EQ(RtfPlainLines(rtf), lines) << rtf;
}

} // namespace
} // namespace tarvo
