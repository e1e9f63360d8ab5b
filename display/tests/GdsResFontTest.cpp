// The text fonts the DGN label lists offer: the library's fonts of header type 0 only, or font 1.
#include "display/GdsResFont.h"

#include "FakeFontLib.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {
namespace {

using TFonty = std::vector<std::pair<std::string, int32_t>>;

struct TTypy : test::TFakeFontLib {
    explicit TTypy(std::optional<std::vector<std::pair<int32_t, int32_t>>> t) : Typy(std::move(t)) {}
    std::vector<std::pair<int32_t, int32_t>> FontTypes() override {
        // An empty optional stands for a library that cannot be read, as distinct from one that
        // lists no fonts.
        if (!Typy)
            throw platform::Exception("poškozená knihovna");
        return *Typy;
    }
    std::optional<std::vector<std::pair<int32_t, int32_t>>> Typy;
};

TEST(TextFontNumbers, OnlyTextFontsOrFontOne) {
    struct TPripad {
        const char* Co;
        std::optional<std::vector<std::pair<int32_t, int32_t>>> Typy;
        TFonty Cekane;
    };
    // Pairs are font number and type. From the first row only 1 and 23 have type 0, and their
    // labels are padded to three characters. The fallback label "1" has no padding.
    const TPripad pripady[] = {
        {"types 0, 1, 16, 17", {{{1, 0}, {3, 1}, {16, 16}, {23, 0}, {40, 17}}}, {{"  1", 1}, {" 23", 23}}},
        {"no text font", {{{3, 1}, {16, 16}}}, {{"1", 1}}},
        {"an unreadable library", std::nullopt, {{"1", 1}}},
    };
    for (const TPripad& c : pripady) {
        SetGdsFontLib(std::make_unique<TTypy>(c.Typy));
        // The exception from FontTypes must not get out of TextFontNumbers: it gives the same
        // fallback as a library without text fonts.
        EXPECT_EQ(TextFontNumbers(), c.Cekane) << c.Co;
    }
    // Also leaves no library set for tests that run later.
    SetGdsFontLib(nullptr);
    EXPECT_EQ(TextFontNumbers(), (TFonty{{"1", 1}})) << "no library";
}

} // namespace
} // namespace tarvo
