#include "foundation/DSysUtil_DateTime.h"

#include "platform/Clock.h"

#include <cstdio>

namespace tarvo {

namespace {

std::string Number(int value, size_t width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", int(width), value);
    return buf;
}

} // namespace

std::string FormatDateTime(std::string_view pattern, const std::tm& t) {
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            const size_t end = pattern.find('\'', i + 1);
            const size_t stop = end == std::string_view::npos ? pattern.size() : end;
            out.append(pattern.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        switch (c) {
        case 'd':
            out += Number(t.tm_mday, run >= 2 ? 2 : 1);
            break;
        case 'M':
            out += Number(t.tm_mon + 1, run >= 2 ? 2 : 1);
            break;
        case 'y':
            out += run >= 3 ? Number(t.tm_year + 1900, 4) : Number((t.tm_year + 1900) % 100, 2);
            break;
        case 'h':
        case 'H':
            out += Number(t.tm_hour, run >= 2 ? 2 : 1);
            break;
        case 'm':
            out += Number(t.tm_min, run >= 2 ? 2 : 1);
            break;
        case 's':
            out += Number(t.tm_sec, run >= 2 ? 2 : 1);
            break;
        default:
            out.append(run, c);
            break;
        }
        i += run;
    }
    return out;
}

std::string DateTimeToStr(const std::tm& t, const TFormatSettings& f) {
    return FormatDateTime(f.ShortDateFormat, t) + " " + FormatDateTime(f.LongTimeFormat, t);
}

std::tm LocalNow() {
    return platform::LocalTimeNow();
}

} // namespace tarvo
