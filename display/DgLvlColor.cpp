#include "display/DgLvlColor.h"

#include "display/DgContext.h"
#include "foundation/DStream_TxFile.h" // WriteTextFile
#include "platform/Files.h"
#include "platform/Format.h"

#include <cstdlib>
#include <sstream>

namespace tarvo {

TLvlColorGlob& LvlColorGlob() {
    return Disp().LvlColors;
}

void ResetLvlColorGlob() {
    TLvlColorGlob& g = LvlColorGlob();
    g.~TLvlColorGlob();
    new (&g) TLvlColorGlob();
}

void ZamenBarvyLvl(TKatCol& t, uint8_t a, uint8_t b) {
    for (uint8_t& c : t)
        c = c == a ? b : c == b ? a : c;
}

void UlozBarvyLvl(const std::string& fname, const TKatCol& t) {
    if (fname.empty())
        return;
    WriteTextFile(fname, [&](TxFile& out) {
        for (int32_t level = -1; level >= -127; --level)
            if (const uint8_t c = t[level + 127])
                out.Writeln(platform::Format("%d %d", {level, int32_t(c)}));
    });
}

namespace {

// A whole number as the line gives it; anything else counts as 0.
int32_t LineInt(const std::string& s) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    return end && *end == 0 && !s.empty() && v >= INT32_MIN && v <= INT32_MAX ? int32_t(v) : 0;
}

// Every line that ends with a line end, as level and colour; the table is cleared before the first
// entry when the file holds anything. The number of entries taken.
int32_t ReadLvlFile(const std::string& fname, TKatCol& t, int32_t maxColor) {
    const std::string f = platform::FindFileNoCase(fname);
    if (f.empty())
        return 0;
    std::string bytes;
    int err = 0;
    if (platform::ReadFileInto(f, bytes, err) != platform::TReadFail::None || bytes.empty())
        return 0;
    t.fill(0);
    int32_t n = 0;
    size_t start = 0;
    for (size_t nl = bytes.find('\n'); nl != std::string::npos; start = nl + 1, nl = bytes.find('\n', start)) {
        std::istringstream line(bytes.substr(start, nl - start));
        std::string a, b;
        line >> a >> b;
        const int32_t level = LineInt(a);
        const int32_t color = LineInt(b);
        if (level < -127 || level > -1 || color < 0 || color > maxColor)
            continue;
        t[level + 127] = uint8_t(color);
        ++n;
    }
    return n;
}

} // namespace

int32_t NactiBarvyLvl(const std::string& fname, TKatCol& t, bool swap) {
    const int32_t n = ReadLvlFile(fname, t, 15);
    TLvlColorGlob& g = LvlColorGlob();
    if (&t == &g.Default && t[0] != 0)
        g.PopisColor3 = t[0];
    if (swap && n > 0 && !g.CernePozadiOken)
        ZamenBarvyLvl(t, 0, 15);
    return n > 0 ? 1 : 0;
}

int32_t NactiBarvyLvlEx(const std::string& fname, TKatCol& t) {
    return ReadLvlFile(fname, t, 255) > 0 ? 1 : 0;
}

} // namespace tarvo
