/*
 * Works out the choices for copying a drawing into another rounding unit. ZaokrNabidka lists the
 * possible units and ZaokrPredvolba picks from that list, so the list has to be made first.
 * ZaokrPocatek decides for a chosen unit whether the coordinates need a new origin. The functions
 * keep no state and touch no files.
 */
#include "appearance/LyxZaokr.h"

#include "platform/Path.h" // ChangeFileExt
#include "platform/Utf8.h" // SameTextUtf8

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

constexpr double MaxExtent = 2147483647.0;
constexpr double MaxLimit = 2147483637.0; // ten units of room below the 32-bit limit

double Rmul(TRoundType u) {
    return RoundTable[u].Rmul;
}

bool Offered(const std::vector<TRoundType>& offered, TRoundType u) {
    return std::find(offered.begin(), offered.end(), u) != offered.end();
}

} // namespace

TZaokrExt ZaokrExtensions(TSezTyp generation) {
    switch (generation) {
    case ss_qyd2:
        return {".QYD2", ".XYZ2", ".XYP2"};
    case ss_qy15:
        return {".QY15", ".XY15", ".XP15"};
    default:
        return {".QYD", ".XYZ", ".XYP"};
    }
}

std::vector<TRoundType> ZaokrNabidka(TRoundType current, const TDRect& extents) {
    std::vector<TRoundType> units;
    const double w = extents.X2 - extents.X1, h = extents.Y2 - extents.Y1;
    for (int u = rt_mm; u <= rt_m; ++u) {
        const auto t = TRoundType(u);
        // Width and height are tested, not the coordinates, because ZaokrPocatek can move the
        // origin. At a multiplier of 1000 a width of 3,000,000 gives 3e9, which rules out a unit
        // finer than the current one.
        if (t != current && (t >= current || (w * Rmul(t) < MaxExtent && h * Rmul(t) < MaxExtent)))
            units.push_back(t);
    }
    return units;
}

TRoundType ZaokrPredvolba(TRoundType current, const std::vector<TRoundType>& offered) {
    // The next unit in the enum is the default wish; cm goes to mm instead, and m, the last one
    // offered, to dm.
    TRoundType want = TRoundType(current + 1);
    if (current == rt_cm)
        want = rt_mm;
    else if (current == rt_m)
        want = rt_dm;
    return Offered(offered, want) ? want : rt_none;
}

std::string ZaokrVystup(std::string_view drawingFile, TSezTyp generation) {
    return platform::ChangeFileExt(drawingFile, "") + "_Z" + ZaokrExtensions(generation).Qyd;
}

bool ZaokrVystupPovolen(std::string_view drawingFile, std::string_view name) {
    // The copy's list and side file are named after it: a copy of the drawing's folder and name would
    // replace the drawing's own list.
    return !platform::SameTextUtf8(platform::ChangeFileExt(drawingFile, ""), platform::ChangeFileExt(name, ""));
}

TDPoint ZaokrPocatek(const TDRect& limits, TRoundType n) {
    // At a multiplier of 1000, 2,100,000 gives 2.1e9 and keeps the origin at zero; 2,200,000 gives
    // 2.2e9 and moves it.
    const double m = Rmul(n);
    const bool fits = std::max({std::fabs(limits.X1), std::fabs(limits.Y1), std::fabs(limits.X2),
                                std::fabs(limits.Y2)}) * m <= MaxLimit;
    if (fits)
        return {0, 0};
    const auto round10 = [](double v) { return std::round(v / 10) * 10; };
    return {round10((limits.X1 + limits.X2) / 2), round10((limits.Y1 + limits.Y2) / 2)};
}

} // namespace tarvo
