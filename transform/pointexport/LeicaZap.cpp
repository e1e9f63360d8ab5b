/*
 * Writes points as Leica GSI blocks and reads GSI lines back into numbers. StartEncoder sets the
 * word width, the units and the block number that EncodeCbXYZ then uses and counts up;
 * EncodeBodStr only parses a text line and passes it on to EncodeCbXYZ. DecodeBlok uses none of
 * those settings: it takes the width from the line and the unit from each word, and leaves its
 * result in Bl, which the next call overwrites.
 */
#include "transform/pointexport/LeicaZap.h"

#include "foundation/DSysUtil_Numbers.h" // ReadFloatComma
#include "platform/Format.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace tarvo {

namespace {

// The factor to metres or radians of the integer data of a word, by its units digit.
constexpr double UnitFactors[] = {0.001,
                                  0.00030480061,
                                  1.5707963267948966e-07,
                                  1.7453292519943297e-07,
                                  1.7453292519943297e-07,
                                  9.817477042468104e-08,
                                  0.0001,
                                  3.0480061e-05,
                                  1e-05};

// The parts are views into s and live only as long as its text. Runs of blanks count as one
// separator, and a tab does not separate.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        const size_t start = i;
        while (i < s.size() && s[i] != ' ')
            ++i;
        if (i > start)
            out.push_back(s.substr(start, i - start));
    }
    return out;
}

// The whole number of the digits (a sign allowed in front), none for anything else.
std::optional<int64_t> Whole(std::string_view s) {
    size_t i = s.starts_with('+') || s.starts_with('-') ? 1 : 0;
    // Eighteen characters always fit into int64_t, so the sum below cannot overflow. An empty text
    // ends here too, which makes s[0] at the end valid.
    if (i == s.size() || s.size() > 18)
        return std::nullopt;
    int64_t v = 0;
    for (size_t k = i; k < s.size(); ++k) {
        if (s[k] < '0' || s[k] > '9')
            return std::nullopt;
        v = v * 10 + (s[k] - '0');
    }
    return s[0] == '-' ? -v : v;
}

} // namespace

TLeicaZap::TLeicaZap() {
    StartEncoder(true, 0, 2);
    // Has to follow StartEncoder, which sets 1: an encoder used without a further StartEncoder
    // numbers its first block 0000.
    FBlNum = 0;
}

void TLeicaZap::StartEncoder(bool aGsi16, int32_t aTypD, int32_t aTypU) {
    FBlNum = 1;
    FGsi16 = aGsi16;
    switch (aTypU) {
    case 3:
    case 4:
        FnU = 572957.7951308232;
        break;
    case 5:
        FnU = 1018591.6357881301;
        break;
    default:
        // An unknown type is replaced itself, not just its factor, so that the digit stored below
        // agrees with the factor.
        aTypU = 2;
        FnU = 636619.7723675814;
    }
    // FnD turns metres into the units of the written integer and is the inverse of the UnitFactors
    // entry for the same digit: for 6 it is 10000 here and 0.0001 there. The two must change
    // together.
    switch (aTypD) {
    case 1:
        FnD = 3280.8333290409096;
        break;
    case 6:
        FnD = 10000;
        break;
    case 7:
        FnD = 32808.3332904091;
        break;
    case 8:
        FnD = 100000;
        break;
    default:
        aTypD = 0;
        FnD = 1000;
    }
    FTypU = char('0' + aTypU);
    FTypD = char('0' + aTypD);
}

std::string TLeicaZap::EncodeCbXYZ(const std::string& Cb, const TDPoint& P, bool JeZ, double Z) {
    const size_t n = FGsi16 ? 16 : 8;
    // GSI 16 keeps the first sixteen characters of a longer text, GSI 8 the last eight.
    const auto fit = [&](std::string s) {
        if (s.size() < n)
            s.insert(0, n - s.size(), '0');
        else if (s.size() > n)
            s = FGsi16 ? s.substr(0, n) : s.substr(s.size() - n);
        return s;
    };
    // Five characters of index, the unit digit, the sign, then the padded digits: 12.345 m in
    // millimetres gives "81..10+00012345 " in GSI 8. DecodeBlok reads the same positions.
    const auto word = [&](const char* ind, double v) {
        return std::string(ind) + FTypD + (v < 0 ? "-" : "+") +
               fit(platform::Format("%0.0f", {std::fabs(v * FnD)})) + " ";
    };
    std::string b = std::string(FGsi16 ? "*" : "") + "11" + platform::Format("%-4.4d", {FBlNum}) + "+" +
                    fit(Cb) + " " + word("81..1", P.Y) + word("82..1", P.X);
    if (JeZ)
        b += word("83..1", Z);
    ++FBlNum;
    return b;
}

std::string TLeicaZap::EncodeBodStr(std::string_view Line) {
    const std::vector<std::string_view> w = Words(Line);
    if (w.size() < 3)
        return {};
    double v[3] = {};
    // Takes up to three values after the number; further words are ignored.
    for (size_t i = 1; i < std::min<size_t>(w.size(), 4); ++i) {
        const std::optional<double> d = ReadFloatComma(w[i]);
        if (!d)
            return {};
        v[i - 1] = *d;
    }
    // The line gives Y before X, while TDPoint takes X first. A line refused above uses up no
    // block number.
    return EncodeCbXYZ(std::string(w[0]), TDPoint{v[1], v[0]}, w.size() >= 4, v[2]);
}

int32_t TLeicaZap::DecodeBlok(std::string_view Line) {
    // Cleared before any check, so a refused line leaves nothing of the line before it.
    Bl = TGsiBlockRec{};
    if (Line.empty() || Line.front() == ';' || Line.front() == '#')
        return 0;
    size_t len = 8;
    if (Line.front() == '*') {
        Bl.LenP = 1;
        len = 16;
        // With the asterisk gone, the character positions below are the same for both formats.
        Line.remove_prefix(1);
    }
    const std::vector<std::string_view> words = Words(Line);
    bool point = false;
    int32_t next = 1; // the element the next decoded word takes
    for (const std::string_view w : words) {
        const std::optional<int64_t> ind = Whole(w.substr(0, 2));
        // Whole also accepts a single digit or a sign, so the length and the range are checked
        // separately.
        if (w.size() < 2 || !ind || *ind < 0)
            return 0;
        // At most 16 characters, which is just what Id holds; a full identification therefore has
        // no closing zero.
        const std::string_view data = w.size() > 7 ? w.substr(7, len) : std::string_view();
        if (Bl.nPol == 0) {
            const std::optional<int64_t> num = w.size() >= 6 ? Whole(w.substr(2, 4)) : std::nullopt;
            // A line must open with word 11 or 41, its block number in characters three to six.
            // After 41 the other words are merely counted, though each still needs a numeric
            // index.
            if ((*ind != 11 && *ind != 41) || !num || *num < 0)
                return 0;
            point = *ind == 11;
            Bl.p[0].Ind = uint16_t(*ind);
            Bl.BNum = uint16_t(*num);
            std::memcpy(Bl.p[0].Id, data.data(), data.size());
        } else if (point) {
            const bool angle = *ind == 21 || *ind == 22 || *ind == 31 || *ind == 32 || *ind == 33;
            const bool coord = *ind == 81 || *ind == 82 || *ind == 83;
            if (!angle && !coord) {
                Bl.TypP |= 4;
            } else {
                Bl.TypP |= angle ? 1 : 2;
                const char unit = w.size() > 5 ? w[5] : ' ';
                const std::optional<int64_t> v = Whole(data);
                // One bad unit or value refuses the whole line. The sign stands before the data,
                // so a sign inside it counts as bad.
                if (unit < '0' || unit > '8' || !v || *v < 0)
                    return 0;
                // Words of other indexes take no element, so nPol is no index into p: for words
                // 11, 84, 81 it ends at 3 with word 81 in p[1].
                if (next < TGsiBlockRec::MaxWords) {
                    TGsiWord& p = Bl.p[next++];
                    p.Ind = uint16_t(*ind);
                    p.Inf = w.size() > 4 && w[4] >= '0' && w[4] <= '9' ? uint16_t(w[4] - '0') : 0;
                    p.Val = double(*v) * UnitFactors[unit - '0'] * (w.size() > 6 && w[6] == '-' ? -1 : 1);
                }
            }
        }
        ++Bl.nPol;
    }
    return Bl.nPol;
}

} // namespace tarvo
