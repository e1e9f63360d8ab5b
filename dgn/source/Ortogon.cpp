/*
 * Computes a squared version of a line string or shape and leaves the given element as it is.
 * NavrhniOrtogon decodes the stored vertices to world coordinates, has TPolygOrtObj square them
 * within the tolerance, and encodes the result into a copy of the element. Along the way it lists
 * the shift of each vertex and keeps the largest, which Vysledek formats later. OrtogonBarva is a
 * separate step that a caller applies to such a copy.
 */
#include "dgn/source/Ortogon.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "platform/Format.h"

#include <cmath>

namespace tarvo {

namespace {

constexpr int32_t OrtVrcholy = 38; // the first stored vertex; its count is the word at 36

void OrtUloz(TDgnElement& El, int32_t at, int32_t v) {
    // The swapped value goes out lowest byte first by shifting, so the byte order of the host
    // plays no part.
    const uint32_t s = DgnSwapWords(static_cast<uint32_t>(v));
    for (int32_t i = 0; i < 4; ++i)
        El.E[static_cast<size_t>(at + i)] = static_cast<uint8_t>(s >> (8 * i));
}

} // namespace

std::string TOrtogonNavrh::Vysledek() const {
    return platform::Format("max.och.=%0.2f n=%d", {MaxOch, MaxN});
}

bool OrtogonTyp(const TDgnElement& El) {
    return El.ElTyp == 4 || El.ElTyp == 6;
}

bool NavrhniOrtogon(const TDgnObj& Dgn, const TDgnElement& Elem, double Mez, TDgnElement& WElem,
                    TOrtogonNavrh& N) {
    N = {};
    if (!OrtogonTyp(Elem) || Elem.ElLen < OrtVrcholy)
        return false;
    const int32_t dim = Dgn.Is3D() ? 3 : 2;
    const int32_t n = DgnLoadU16(&Elem.E[36]);
    // With n = 5 the list ends at 38 + 5 * 2 * 4 = 78 in 2D and at 98 in 3D; a shorter ElLen is
    // refused before a vertex is read.
    if (n < 1 || OrtVrcholy + n * dim * 4 > Elem.ElLen)
        return false;
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t* p = &Elem.E[static_cast<size_t>(OrtVrcholy + i * dim * 4)];
        const TLPoint bo{static_cast<int32_t>(DgnLoadU32(p)), static_cast<int32_t>(DgnLoadU32(p + 4))};
        N.ar0.push_back({Dgn.DgnToWorld(bo), 0});
    }
    N.ar = N.ar0;
    TPolygOrtObj ort;
    if (ort.Ortogonalizuj(n, N.ar, Mez) == 0) {
        N = {};
        return false;
    }
    // Assigned after the last refusal, so a false return leaves the caller's WElem untouched.
    WElem = Elem;
    for (int32_t i = 0; i < n; ++i) {
        const TDPoint& a = N.ar0[static_cast<size_t>(i)].XY;
        const TDPoint& b = N.ar[static_cast<size_t>(i)].XY;
        // Old minus new: a vertex moved from X 10.00 to 10.25 is listed as -0.25.
        const double dx = a.X - b.X, dy = a.Y - b.Y;
        N.Radky.push_back(platform::Format("%3d %6.2f %6.2f", {i + 1, dx, dy}));
        // MaxN == 0 admits vertex 1 even with a zero shift, so a proposal names a vertex from 1
        // up; on a tie the earlier vertex stays.
        if (const double d = std::hypot(dx, dy); d > N.MaxOch || N.MaxN == 0) {
            N.MaxOch = d;
            N.MaxN = i + 1;
        }
        const TLPoint q = Dgn.WorldToXY(b);
        const int32_t at = OrtVrcholy + i * dim * 4;
        OrtUloz(WElem, at, q.X);
        OrtUloz(WElem, at + 4, q.Y);
    }
    return true;
}

void OrtogonBarva(TDgnElement& El, uint8_t Col) {
    if (El.ElLen >= 36)
        El.E[35] = Col;
    El.ElFCol = Col;
}

} // namespace tarvo
