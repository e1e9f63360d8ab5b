/*
 * Checks how the current printer is turned into a set-up block and a names block, using a
 * replaceable global printer source. A small guard puts the original source back at the end, and
 * the last step uses that original again.
 */
#include "jobs/PrnHandles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvo::test {
namespace {

TEST(PrnHandles, APrinterGivesItsSetUpAndAZeroBlockNoneLeavesTheNames) {
    struct TKeep {
        std::function<std::optional<TCurrentPrinter>()> Source = CurrentPrinterSource();
        ~TKeep() { CurrentPrinterSource() = Source; }
    } keep;
    TCurrentPrinter presented;
    presented.Device = "Kancelář";
    presented.Driver = "HP";
    presented.Port = "LPT1:";
    presented.DevMode = {"Kancelář", "A4", true, 2};
    CurrentPrinterSource() = [&] { return std::optional<TCurrentPrinter>(presented); };
    TDevModeHandle mode;
    TDevNamesHandle names;
    GetPrinterHandles(mode, names);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->DeviceName, "Kancelář");
    EXPECT_TRUE(mode->Landscape);
    ASSERT_TRUE(names);
    // The names have 8, 2 and 5 characters, each with a closing zero: 8 + 2 * (9 + 3 + 6) = 44
    // bytes. Counting UTF-8 bytes would give more, since "á" and "ř" take two each.
    EXPECT_EQ(names->size(), 8u + 2 * (9 + 3 + 6)) << "names counted in characters, with their zeros";
    EXPECT_TRUE(std::all_of(names->begin(), names->end(), [](uint8_t b) { return b == 0; }));

    CurrentPrinterSource() = [] { return std::optional<TCurrentPrinter>(); };
    // The address is kept to show that the second call leaves the very same block, not an equal
    // new one.
    std::vector<uint8_t>* before = names.get();
    GetPrinterHandles(mode, names);
    EXPECT_FALSE(mode);
    EXPECT_EQ(names.get(), before) << "left as the caller passed it";

    // The program's own printer: a PDF file stands in for a printer here.
    CurrentPrinterSource() = keep.Source;
    GetPrinterHandles(mode, names);
    EXPECT_FALSE(mode) << "no printer of the system is set in the tests";
}

} // namespace
} // namespace tarvo::test
