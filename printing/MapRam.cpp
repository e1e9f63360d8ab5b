#include "printing/MapRam.h"

#include "foundation/DSysUtil_Numbers.h" // ValFloatComma
#include "foundation/DSysUtil_Text.h"    // TrimA, WholeNumberA
#include "platform/Format.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvo {

int32_t MapScaleOfText(std::string_view text) {
    const auto v = WholeNumberA(TrimA(text));
    return v && *v != 0 ? *v : 1000;
}

int32_t MapListScale(int32_t scale) {
    return std::ranges::find(MapListScales, scale) != std::end(MapListScales) ? scale : 1000;
}

int32_t QuarterDigits(int32_t scale) {
    switch (scale) {
    case 500:
        return 3;
    case 1000:
        return 2;
    case 2000:
        return 1;
    case 5000:
        return 0;
    default:
        return -1;
    }
}

std::string DesignationMask(int32_t scale) {
    const int32_t n = QuarterDigits(scale);
    if (n < 0)
        return {};
    // Column and row are required digits, the quarters optional ones.
    return n == 0 ? "9-9;_" : "9-9\\\\" + std::string(size_t(n), '0') + ";_";
}

bool QuarterKeyAccepted(std::string_view text, int32_t pos, char key) {
    if (pos < FirstQuarterPos)
        return true;
    const auto quarter = [](char c) { return c >= '1' && c <= '4'; };
    for (int32_t i = FirstQuarterPos; i < pos; ++i)
        if (size_t(i) >= text.size() || !quarter(text[size_t(i)]))
            return false;
    return quarter(key);
}

TMapSheet EvalDesignation(std::string_view text, uint16_t iy50, uint16_t ix50) {
    TMapSheet s;
    s.List.iy50 = iy50;
    s.List.ix50 = ix50;
    const TDPoint base = RohListu50(s.List);
    s.LHX = s.X5000 = base.X;
    s.LHY = s.Y5000 = base.Y;
    const std::string t = TrimA(text);
    const size_t dash = t.find('-');
    const size_t slash = t.find('\\', dash == std::string::npos ? 0 : dash);
    const auto col = WholeNumberA(std::string_view(t).substr(0, dash));
    const auto row =
        dash == std::string::npos
            ? std::nullopt
            : WholeNumberA(std::string_view(t).substr(dash + 1, slash - std::min(slash, dash + 1)));
    // A column or row outside 0..9 is no sheet of the base sheet either.
    if (!col || !row || *col < 0 || *col > 9 || *row < 0 || *row > 9)
        return s;
    const std::string quarters = slash == std::string::npos ? std::string() : t.substr(slash + 1, 3);
    s.Scale = std::array{5000, 2000, 1000, 500}[quarters.size()];
    s.List.sl5 = uint16_t(*col);
    s.List.vr5 = uint16_t(*row);
    const std::string q = quarters + std::string(3 - quarters.size(), '0');
    const auto digit = [](char c) { return uint16_t(c >= '0' && c <= '9' ? c - '0' : 0); };
    s.List.l2 = digit(q[0]);
    s.List.l1 = digit(q[1]);
    s.List.l5 = digit(q[2]);
    s.Y5000 = *col * 2500.0 + base.Y;
    s.X5000 = *row * 2000.0 + base.X;
    const auto corners = RohyListuSM5(s.List, s.Scale);
    s.LHX = corners[1].X;
    s.LHY = corners[1].Y;
    s.dXl = corners[2].X - corners[1].X;
    s.dYl = corners[0].Y - corners[1].Y;
    return s;
}

std::string DesignationText(const TListKrovak1& l, int32_t scale) {
    const int32_t n = QuarterDigits(scale);
    if (n < 0)
        return {};
    std::string q;
    for (const uint16_t d : {l.l2, l.l1, l.l5})
        if (int32_t(q.size()) < n)
            q += char('0' + d % 10);
    return platform::Format("%d-%d\\%s", {int(l.sl5), int(l.vr5), q});
}

std::string SheetSizeText(const TMapSheet& s) {
    const int decimals = s.Scale < 1000 ? 1 : 0;
    return platform::Format(
        "(%0.0f x %0.0f mm : %0.*f x %0.*f m)",
        {s.dYl * 1000 / s.Scale, s.dXl * 1000 / s.Scale, decimals, s.dYl, decimals, s.dXl});
}

std::optional<TDPoint> ReadStred(std::string_view text) {
    const size_t semi = text.find(';');
    if (semi == std::string_view::npos)
        return std::nullopt;
    const auto number = [](std::string_view s) -> std::optional<double> {
        double v = 0;
        int32_t code = 0;
        ValFloatComma(s, v, code);
        if (code != 0 || TrimA(s).empty() || !std::isfinite(v))
            return std::nullopt;
        return v;
    };
    const auto x = number(text.substr(0, semi));
    const auto y = number(text.substr(semi + 1));
    if (!x || !y)
        return std::nullopt;
    return TDPoint{*x, *y};
}

std::string WriteStred(const TDPoint& p) {
    return platform::Format("%0.2f;%0.2f", {p.X, p.Y});
}

} // namespace tarvo
