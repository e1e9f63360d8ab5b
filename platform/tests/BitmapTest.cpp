/*
 * Exercises a bitmap through its size, its pixels and its device capabilities. Pixels are written
 * with FillRect and read back with Pixel, whose answer outside the bitmap, black, differs from the
 * white of new pixels. The capabilities come from a setting shared by bitmaps, so the test that
 * replaces it also puts it back.
 */
#include "platform/Bitmap.h"

#include "platform/DeviceCaps.h"
#include "platform/Screen.h"
#include "platform/tests/TestColors.h"

#include <gtest/gtest.h>

using namespace tarvo::platform;

namespace {

using tarvo::test::Blue;
using tarvo::test::Red;

TEST(Bitmap, ResizeKeepsTheCommonPixelsAndWhitensTheRest) {
    TBitmap b;
    EXPECT_EQ(b.Width(), 0);
    b.SetSize(4, 3);
    EXPECT_EQ(b.Pixel(3, 2), clWhite);
    b.FillRect({0, 0, 4, 3}, Red);
    b.SetSize(6, 2);
    EXPECT_EQ(b.Pixel(3, 1), Red);
    EXPECT_EQ(b.Pixel(4, 1), clWhite);
    EXPECT_EQ(b.Pixel(3, 2), clBlack) << "outside";
    // A negative width counts as 0 and leaves the height at 2.
    b.SetWidth(-5);
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Height(), 2);
}

TEST(Bitmap, FillRectIsClippedToTheBitmap) {
    struct Case {
        TRect r;
        int filled; // pixels of the 5 x 4 bitmap
    };
    // Right and bottom are exclusive: {1, 1, 3, 2} covers two columns of one row.
    const Case cases[] = {
        {{1, 1, 3, 2}, 2}, {{-10, -10, 100, 100}, 20}, {{3, 1, 1, 3}, 0}, // reversed: nothing
        {{5, 0, 9, 4}, 0}, {{4, 3, 5, 4}, 1},
    };
    for (const Case& c : cases) {
        TBitmap b;
        b.SetSize(5, 4);
        b.FillRect(c.r, 0x02000000 | Blue); // the palette-relative flag is ignored
        int n = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                n += b.Pixel(x, y) == Blue;
        EXPECT_EQ(n, c.filled) << c.r.Left << "," << c.r.Top << "," << c.r.Right << "," << c.r.Bottom;
    }
}

// Answers 144 where the screen says 96, so the value shows which object was asked.
class TFixedCaps : public TDeviceCaps {
public:
    int32_t GetDeviceCaps(int32_t index) const override { return index == LOGPIXELSY ? 144 : 0; }
};

TEST(Bitmap, DeviceCapsOfTheScreen) {
    TBitmap b;
    const TDeviceCaps& headless = b.DeviceCaps();
    EXPECT_EQ(headless.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(headless.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(headless.GetDeviceCaps(BITSPIXEL), 32);
    EXPECT_EQ(headless.GetDeviceCaps(HORZRES), Screen().Width());
    // 1920 / 96 * 25.4 = 508 millimetres.
    EXPECT_EQ(headless.GetDeviceCaps(HORZSIZE), 508) << "1920 pixels at 96 per inch";
    EXPECT_EQ(headless.GetDeviceCaps(TECHNOLOGY), DT_RASDISPLAY);

    TFixedCaps caps;
    SetBitmapDeviceCaps(&caps);
    EXPECT_EQ(b.DeviceCaps().GetDeviceCaps(LOGPIXELSY), 144);
    // Must come before caps leaves scope, since the setting holds its address.
    SetBitmapDeviceCaps(nullptr);
    EXPECT_EQ(b.DeviceCaps().GetDeviceCaps(LOGPIXELSY), 96);
}

} // namespace
