// Writes the program's cell library of the drawing's DGN export: katastrcel <file>. Its cells: the arrows
// of displaced parcel labels ("SIPKA", and "PKSIPK" of the "PK" labels), each an arrowhead pointing along
// +x at the cell's origin, the symbol cells the export turns or the catalogue's symbols name, each a
// cross with a tick along +x that shows its turn, and the registry drawings' definition points of
// buildings ("STAVBA", a square) and address points ("ADRESA", a diamond), point cells that take the
// colour of their presentation. Sizes in design units of the
// metre seed (0.5 m).
#include "dgn/v7/DgnObjN_Element.h"  // DgnPointCellProps
#include "dgn/v7/DgnObjN_Encoding.h" // StrToRad50
#include "platform/Files.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using TBytes = std::vector<uint8_t>;

void U16(TBytes& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
// A 32-bit integer as the design file stores it: the high word first.
void I32(TBytes& b, size_t at, int32_t v) {
    const auto u = uint32_t(v);
    U16(b, at, uint16_t(u >> 16));
    U16(b, at + 2, uint16_t(u));
}
// The header's words to follow, kept with the bytes.
void Words(TBytes& b) {
    U16(b, 2, uint16_t((b.size() - 4) / 2));
}
void Range(TBytes& b, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t v[6] = {x1, y1, 0, x2, y2, 0};
    for (size_t i = 0; i < 6; ++i)
        I32(b, 4 + 4 * i, int32_t(uint32_t(v[i]) + 0x80000000u));
}

// A line of a cell (a component, level 1) from a to b.
TBytes Line(std::pair<int32_t, int32_t> a, std::pair<int32_t, int32_t> b) {
    TBytes e(52, 0);
    e[0] = 0x81;
    e[1] = 3;
    Words(e);
    Range(e, std::min(a.first, b.first), std::min(a.second, b.second), std::max(a.first, b.first),
          std::max(a.second, b.second));
    I32(e, 36, a.first);
    I32(e, 40, a.second);
    I32(e, 44, b.first);
    I32(e, 48, b.second);
    return e;
}

// A cell of the library: its header (type 1) and its lines. A point cell takes the colour and weight it is
// placed with; a graphic cell keeps its lines' own.
TBytes Cell(const std::string& name, const std::vector<TBytes>& lines, bool point = false) {
    size_t bytes = 0;
    for (const TBytes& l : lines)
        bytes += l.size();
    TBytes h(70, 0);
    h[0] = 0x08;
    h[1] = 1;
    Words(h);
    Range(h, -500, -500, 500, 500);
    U16(h, 28, 2); // a graphic cell
    U16(h, 32, tarvo::StrToRad50(name));
    U16(h, 34, tarvo::StrToRad50(name.size() > 3 ? name.substr(3) : ""));
    U16(h, 36, uint16_t(bytes / 2 + (70 - 4) / 2 - 17));
    if (point)
        U16(h, 38, uint16_t(tarvo::DgnPointCellProps << 8));
    for (const TBytes& l : lines)
        h.insert(h.end(), l.begin(), l.end());
    return h;
}

TBytes Library() {
    TBytes b(56, 0); // the library's first element, type 5
    b[0] = 0x08;
    b[1] = 5;
    Words(b);
    const auto add = [&b](const TBytes& c) { b.insert(b.end(), c.begin(), c.end()); };
    const std::vector<TBytes> arrow = {Line({0, 0}, {-500, 200}), Line({0, 0}, {-500, -200})};
    add(Cell("SIPKA", arrow));
    add(Cell("PKSIPK", arrow));
    const std::vector<TBytes> symbol = {Line({-500, 0}, {500, 0}), Line({0, -500}, {0, 500}),
                                        Line({500, 0}, {350, 150})};
    for (const char* name : {"2.18", "2.50", "6.15", "6.16", "6.17", "6.23", "6.24", "6.25", "6.26", "6.27",
                             "6.28", "6.29", "6.32", "6.33", "6.34", "6.35", "6.36", "6.37", "6.51", "6.52",
                             "6.53", "6.54", "6.55", "6.59", "6.60", "6.61", "6.62", "6.63", "6.70", "6.71",
                             "6.72", "6.73", "6.74", "6.80", "6.81", "1.05", "3.01", "3.04", "4.02", "6.56"})
        add(Cell(name, symbol));
    add(Cell("STAVBA",
             {Line({-500, -500}, {500, -500}), Line({500, -500}, {500, 500}), Line({500, 500}, {-500, 500}),
              Line({-500, 500}, {-500, -500})},
             true));
    add(Cell("ADRESA",
             {Line({0, -500}, {500, 0}), Line({500, 0}, {0, 500}), Line({0, 500}, {-500, 0}),
              Line({-500, 0}, {0, -500})},
             true));
    b.insert(b.end(), {0xFF, 0xFF});
    return b;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: katastrcel <file>\n";
        return 2;
    }
    try {
        std::filesystem::create_directories(std::filesystem::path(argv[1]).parent_path());
        const TBytes b = Library();
        tarvo::platform::WriteFileAtomic(argv[1], std::string(b.begin(), b.end()));
    } catch (const std::exception& e) {
        std::cerr << "katastrcel: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
