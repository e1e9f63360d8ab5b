// The computation behind the area division: one closed area, a dividing polyline, a direction and the
// claimed areas; the parts are cut off one after another by shifting the dividing line parallel along the
// direction until each part has its claim. Plain vectors in and out, no window and no drawing.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// One part of the division as the window's parts lists hold it (72 bytes, nine slots of 8 bytes).
struct TDilRec {
    int64_t N = 0;        // the part's index
    double Volne[6] = {}; // unused slots
    double Narok = 0;     // the claimed area, m²
    double Plocha = 0;    // the achieved area after the division, m²
};
static_assert(sizeof(TDilRec) == 72);

// The coordinate list's rounding record: a value is scaled by Mul, made whole and scaled by Div.
struct TDelZaokr {
    double Mul = 1000;
    double Div = 0.001;
};

// The division rounding: to the nearest whole scaled value, and to the even one only when the scaled
// fraction lies within 0.0001 of one half.
double ZaokrDeleni(double x, const TDelZaokr& r);

// The area of a polygon, unsigned; fewer than 3 vertices give 0. The closing edge counts only when the
// last vertex lies more than 0.0001 from the first.
double PlochaPolygonu(const TDPoint* p, size_t n);
inline double PlochaPolygonu(const std::vector<TDPoint>& p) {
    return PlochaPolygonu(p.data(), p.size());
}

// A crossing of the dividing line with the area's boundary.
struct TDelPrusecik {
    TDPoint P;
    int32_t Hrana = 0; // the polygon edge (from vertex Hrana to the next)
    int32_t Usek = 0;  // the dividing line's segment
};

// The crossings of a line with the closed polygon's edges, edge by edge, rounded; a crossing that falls on
// an end vertex of its edge is left out.
std::vector<TDelPrusecik> PrusecikyDeleni(const std::vector<TDPoint>& poly, const std::vector<TDPoint>& line,
                                          const TDelZaokr& r);

struct TDeleniZadani {
    std::vector<TDPoint> Plocha; // the area's vertices without the closing one
    std::vector<TDPoint> Linie;  // the dividing polyline
    TDPoint Smer0, Smer1;        // the direction of division
    TDelZaokr Zaokr;
};

struct TDeleniVysledek {
    std::vector<std::vector<TDPoint>> Dily; // the part polygons, in the order of the parts
    std::vector<TDPoint> NoveBody;          // the new boundary points of every cut, from its second crossing
    std::vector<uint32_t> NoveDsc;          // the count of new points after each cut, starting with 0
    std::string Zprava;                     // the message the division stopped with; empty when none
};

// Divides the area into the claims of the parts in order (the last part takes the remainder) and writes
// each part's achieved area. A part that cannot be cut stops the division; the parts so far stay.
TDeleniVysledek RozdelPlochu(const TDeleniZadani& z, std::vector<TDilRec>& dily);

} // namespace tarvo
