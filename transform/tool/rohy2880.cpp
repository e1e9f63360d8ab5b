// Writes the corner files of the 1:2880 sheet index: rohy2880 <folder>. For each of the two systems every
// sheet of its scheme over the territory it served (Bohemia for Gusterberg, Moravia and Silesia for Svatý
// Štěpán, each with a margin of some tens of kilometres), its corners taken from the scheme through the
// inverse of the system's key, sorted by the sheet's key bytes.
#include "platform/Files.h"
#include "transform/Klad2880.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace tarvo;

struct TUzemi {
    double X1, X2, Y1, Y2; // S-JTSK
};

std::string Soubor(int32_t typ, const TUzemi& u) {
    std::vector<TListSahMer> listy;
    // Half a sheet's height and width apart: every sheet the area touches is met.
    for (double x = u.X1; x <= u.X2; x += 500)
        for (double y = u.Y1; y <= u.Y2; y += 500) {
            TListSahMer l = SchemaListu2880(typ, {x, y});
            const std::array<TDPoint, 4> rohy = SchemaRohu2880(typ, l);
            for (size_t i = 0; i < rohy.size(); ++i) {
                l.Roh[2 * i] = int32_t(std::lround(rohy[i].X * 100));
                l.Roh[2 * i + 1] = int32_t(std::lround(rohy[i].Y * 100));
            }
            listy.push_back(l);
        }
    const auto klic = [](const TListSahMer& a, const TListSahMer& b) { return std::memcmp(&a, &b, 4) < 0; };
    std::sort(listy.begin(), listy.end(), klic);
    listy.erase(
        std::unique(listy.begin(), listy.end(),
                    [](const TListSahMer& a, const TListSahMer& b) { return std::memcmp(&a, &b, 4) == 0; }),
        listy.end());
    return std::string(reinterpret_cast<const char*>(listy.data()), listy.size() * sizeof(TListSahMer));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: rohy2880 <folder>\n";
        return 2;
    }
    try {
        const std::string dir = std::string(argv[1]) + "/";
        platform::WriteFileAtomic(dir + SouborRohu2880(0), Soubor(0, {920000, 1230000, 560000, 920000}));
        platform::WriteFileAtomic(dir + SouborRohu2880(1), Soubor(1, {920000, 1230000, 420000, 720000}));
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
