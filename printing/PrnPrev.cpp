/*
 * Computes the zoom steps, pixel sizes and texts of a print preview, keeping no state between
 * calls. Zoom is a factor, 1 being 100 %: the key and button functions return the next one,
 * NahledRozmery turns it into pixels and NahledTitulek into a percentage.
 */
#include "printing/PrnPrev.h"

#include "foundation/DSysUtil_Text.h" // ReplaceCharW
#include "foundation/JxDevInf.h"      // TDeviceParam1
#include "platform/Format.h"

#include <cmath>
#include <cstdint>

namespace tarvo {

namespace {

using TExt = long double;

// Saturated at the ends of the range (a zoom may grow without end).
int32_t Round(TExt v) {
    constexpr TExt top = 2147483647.0L;
    // Written as a negation so that NaN is caught too; it ends as INT32_MAX.
    if (!(v > -top))
        return v < 0 ? INT32_MIN : INT32_MAX;
    return v < top ? int32_t(std::nearbyint(v)) : INT32_MAX;
}

} // namespace

double NahledOteviraci(double f) {
    if (f < 0.01)
        return 0.05;
    if (f <= 0.1)
        return f;
    return double(std::trunc(10 * TExt(f)) / 10);
}

double NahledPlus(double z) {
    // The extra 0.1 makes up for a tenth stored slightly too small: 0.3 gives 4.1 and so 0.4, and
    // 0.37 also goes to 0.4.
    return double(std::trunc(10 * TExt(z) + 1.1L) / 10);
}

double NahledMinus(double z) {
    return double(std::trunc(10 * TExt(z) - 0.9L) / 10);
}

double NahledKlavesa(char16_t key, double z) {
    switch (key) {
    case u'*':
        return 2 * z;
    case u'+':
        return NahledPlus(z);
    case u'-':
        return NahledMinus(z);
    case u'/':
        return z / 2;
    default:
        if (key >= u'0' && key <= u'9')
            return key == u'0' ? 1 : (key - u'0') / 10.0;
        return 0.5;
    }
}

double NahledTlacitkoMinus(double z) {
    // NahledMinus may reach 0, as 0.15 does (1.5 - 0.9 = 0.6, cut to 0); the button then keeps the
    // zoom, while the minus key passes the 0 on.
    const double n = z > 0.1 ? NahledMinus(z) : 0;
    return n > 0 ? n : z;
}

double NahledTlacitkoPul(double z) {
    return z > 0.1 ? z / 2 : z;
}

TNahledRozmery NahledRozmery(const TDeviceParam1& page, double ppi, double z, int32_t hmax) {
    TNahledRozmery r;
    if (page.XPixelsPerInchNom <= 0 || page.YPixelsPerInchNom <= 0)
        return r;
    // Screen pixels per device dot: 96 ppi at zoom 0.5 on a 600 dpi device gives 0.08, so 4960
    // dots become 397 pixels.
    const TExt fx = TExt(ppi) * z / page.XPixelsPerInchNom, fy = TExt(ppi) * z / page.YPixelsPerInchNom;
    r.l0 = Round(page.OLeft * fx);
    r.t0 = Round(page.OTop * fy);
    r.h0 = hmax != 0 ? hmax + 10 : Round(page.FHEIGHT * fy);
    r.w0 = Round(page.FWIDTH * fx);
    r.h = Round(page.PageHeight * fy);
    r.w = Round(page.PageWidth * fx);
    return r;
}

std::string NahledTitulek(double z, char16_t decimalSeparator) {
    if (z > 70)
        return platform::Format("Náhled %d", {Round(100 * TExt(z))}) + "%";
    return "Náhled " + ReplaceCharW(platform::Format("%0.2f", {100 * z}), U'.', decimalSeparator) + "%";
}

std::string NahledPoloha(double x, double y) {
    return platform::Format("X=%0.1f, Y=%0.1f [mm]", {x, y});
}

} // namespace tarvo
