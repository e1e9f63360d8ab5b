/*
 * Holds one shapefile record in memory, decodes and encodes its bytes, edits its vertices and
 * measures it. ReadElem fills the header, counts, box and the point, Z and M buffers from a
 * stream, and WriteElem appends a record of the same layout to a string. Editing widens the box
 * and the ranges but does not shrink them, so ComputeBox has to rebuild them before an edited
 * shape is stored. The buffers hold the file's own coordinates, while area, length, hit tests and
 * the label point use vertices converted by the owner's ToKrovak. Buffers may be longer than the
 * record needs: NumParts and NumPoints say how much of them counts.
 */
#include "export/shp/EsriShape.h"

#include "foundation/DMemRec_Variants.h" // TMemXYZD

#include "display/DgElem.h" // TGdsComplexElem
#include "export/shp/EsriObj.h"
#include "foundation/DAGeom.h" // BodVPolygonuFn, PrusPrimek
#include "foundation/DStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace tarvo {

namespace {

constexpr double MaxD = 1.7976931348623157e308;
constexpr double ShpPi = std::numbers::pi;

// A bounds-checked reader over one record's content.
class TShpReader {
public:
    TShpReader(const uint8_t* p, size_t n) : FP(p), FN(n) {}
    // FAt does not pass FN, because Take checks before it advances, so this subtraction cannot
    // wrap.
    size_t Left() const { return FN - FAt; }
    bool Has(size_t n) const { return n <= Left(); }
    int32_t I32() {
        int32_t v;
        Take(&v, 4);
        return v;
    }
    double D() {
        double v;
        Take(&v, 8);
        return v;
    }
    // Copies through memcpy because values in a record need not be aligned. The bytes are taken in
    // host order, which fits the little-endian content of a record only on a little-endian
    // machine.
    void Take(void* to, size_t n) {
        if (!Has(n))
            throw ShpRecordError();
        std::memcpy(to, FP + FAt, n);
        FAt += n;
    }
    static platform::Exception ShpRecordError() { return platform::Exception("Chybný záznam SHP"); }

private:
    const uint8_t* FP;
    size_t FN, FAt = 0;
};

// Record headers are big-endian, unlike the content: bytes 00 00 01 02 give 258. The shifts are
// done unsigned so that a high first byte does not overflow a signed value.
int32_t BigEndian(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]));
}

// X is the minimum and Y the maximum. The range starts inverted so that the first Widen sets both
// ends: 5 gives {5, 5}, and then 3 gives {3, 5}.
void EmptyRange(TDPoint& r) {
    r = {MaxD, -MaxD};
}

void Widen(TDPoint& r, double v) {
    r.X = std::min(r.X, v);
    r.Y = std::max(r.Y, v);
}

// Inverted like an empty range, so the first point included becomes both corners.
void EmptyBox(TDRect& b) {
    b = {MaxD, MaxD, -MaxD, -MaxD};
}

// Brings an angle into 0 to 2π. fmod keeps the sign, so −π/2 first stays negative and then becomes
// 3π/2. Angles within 1e-9 of a full turn become exactly 0, which lets ComputeDefBod compare with
// 0.
double NormAngle(double a) {
    a = std::fmod(a, 2 * ShpPi);
    if (a < 0)
        a += 2 * ShpPi;
    if (std::fabs(a) < 1e-9 || std::fabs(a - 2 * ShpPi) < 1e-9)
        a = 0;
    return a;
}

// Ties to even, as the label point is stored.
int32_t RoundEven(double v) {
    // nearbyint follows the current rounding mode; in the default one 2.5 gives 2 and 3.5 gives 4.
    // NaN fails both comparisons and gives 0, as does a value outside the range.
    const double r = std::nearbyint(v);
    return r >= -2147483647.0 && r <= 2147483647.0 ? int32_t(r) : 0;
}

} // namespace

const char* ShapeTypeName(int32_t typ) {
    switch (typ) {
    case 0:
        return "NullShape";
    case 1:
        return "Point";
    case 3:
        return "PolyLine";
    case 5:
        return "Polygon";
    case 8:
        return "MultiPoint";
    case 11:
        return "PointZ";
    case 13:
        return "PolyLineZ";
    case 15:
        return "PolygonZ";
    case 18:
        return "MultiPointZ";
    case 21:
        return "PointM";
    case 23:
        return "PolyLineM";
    case 25:
        return "PolygonM";
    case 28:
        return "MultiPointM";
    case 31:
        return "MultiPatch";
    default:
        return "????";
    }
}

bool IsPointType(int32_t t) {
    return t == 1 || t == 11 || t == 21;
}
bool IsMultiPointType(int32_t t) {
    return t == 8 || t == 18 || t == 28;
}
bool IsLineType(int32_t t) {
    return t == 3 || t == 13 || t == 23;
}
bool IsAreaType(int32_t t) {
    return t == 5 || t == 15 || t == 25;
}
// The Z types also carry an M part in their records, but TypeHasM does not name them. Code that
// reads, writes or sizes a record must therefore treat their M separately.
bool TypeHasZ(int32_t t) {
    return t == 11 || t == 13 || t == 15 || t == 18 || t == 31;
}
bool TypeHasM(int32_t t) {
    return t == 21 || t == 23 || t == 25 || t == 28 || t == 31;
}

// The result is a class of geometry: 1 for points, 2 for lines, 3 for areas and patches, 0 for
// null or unknown types.
int32_t ShapeDimension(int32_t t) {
    if (IsPointType(t) || IsMultiPointType(t))
        return 1;
    if (IsLineType(t))
        return 2;
    if (IsAreaType(t) || t == 31)
        return 3;
    return 0;
}

// Length in bytes with the 8-byte record header included. A type 3 record of 1 part and 2 points
// takes 52 + 4 + 32 = 88 bytes, of which 80 are content. The Z types count both a Z and an M part,
// each 16 bytes of range and 8 per point: 52 + 16 + 16 = 84 and 16 + 8 + 8 = 32 per point.
int32_t ShapeRecordLength(int32_t t, int32_t P, int32_t N) {
    switch (t) {
    case 1:
        return 28;
    case 11:
        return 44;
    case 21:
        return 36;
    case 3:
    case 5:
        return 52 + 4 * P + 16 * N;
    case 8:
        return 48 + 16 * N;
    case 13:
    case 15:
        return 84 + 4 * P + 32 * N;
    case 18:
        return 80 + 32 * N;
    case 23:
    case 25:
        return 68 + 4 * P + 24 * N;
    case 28:
        return 64 + 24 * N;
    case 31:
        return 84 + 8 * P + 32 * N;
    default:
        return 12;
    }
}

TEsriShape::TEsriShape(TEsriObj& AOwn) : FOwn(AOwn) {
    int32_t t = AOwn.ShapeType();
    // In an area layer a new shape starts with the matching line type: 5 becomes 3, 15 becomes 13
    // and 25 becomes 23. ReadElem later replaces it with the type of the record.
    if (IsAreaType(t))
        t -= 2;
    // Must come before Clear, which looks at the range flags to decide which ranges to empty.
    SetElTyp(t);
    FPParts.reserve(16);
    FPPoints.reserve(128);
    Clear();
}

// Derives the two range flags from the type. Code that assigns FPel.ed.Typ directly, as ReadElem
// does, leaves the flags as they were.
void TEsriShape::SetElTyp(int32_t typ) {
    FPel.ed.Typ = typ;
    IsRangeZ = TypeHasZ(typ);
    IsRangeM = TypeHasM(typ);
}

// Empties the shape but keeps its type and the memory of its buffers. Old vertices and part starts
// stay in the vectors, so after this only the counts may be trusted to tell what the shape holds.
void TEsriShape::Clear() {
    FElInd = -1;
    FElemA = {};
    InitLRectEmpty(FElemA.Lim);
    FPel.eh = {};
    if (IsRangeZ)
        EmptyRange(FPel.ed.ZRange);
    if (IsRangeM)
        EmptyRange(FPel.ed.MRange);
    const int32_t t = FOwn.ShapeType();
    if (IsPolyType(t) || IsMultiPointType(t)) {
        FPel.ed.NumParts = 0;
        FPel.ed.NumPoints = 0;
        EmptyBox(FPel.ed.Box);
    }
}

// Enlarges the three buffers together and does not shrink them, so one index is valid in all of
// them. Their size is not the vertex count. It may reallocate, which ends the life of references
// into the buffers.
void TEsriShape::Grow(int32_t points) {
    const size_t n = size_t(points);
    if (FPPoints.size() < n) {
        FPPoints.resize(n);
        FPZ.resize(n);
        FPM.resize(n);
    }
}

// Reads the record at the stream's current position. A throw can leave the shape partly
// overwritten, for instance with the new type and box but the old counts, so its content must not
// be used after one.
void TEsriShape::ReadElem(TBufStream& F) {
    uint8_t h[8];
    F.ReadBuffer(h, 8);
    FPel.eh.RecNum = BigEndian(h);
    // The header gives the length in 16-bit words: 40 stands for 80 bytes. It is doubled in 64
    // bits, so a damaged huge length stays huge and fails the check below instead of wrapping.
    const int64_t content = int64_t(uint32_t(BigEndian(h + 4))) * 2;
    // RecLenW holds bytes without the record header, whatever its name suggests; WriteElem halves
    // it again.
    FPel.eh.RecLenW = int32_t(std::min<int64_t>(content, std::numeric_limits<int32_t>::max()));
    // The content needs at least the 4 bytes of its type and may not reach past the end of the
    // stream. Checking this first keeps a bad length from sizing the buffer.
    if (content < 4 || content > F.GetSize() - F.Position())
        throw TShpReader::ShpRecordError();
    // The buffer belongs to the layer and is reused by its shapes, so nothing may keep a pointer
    // into it after this call. The reader is made only after the resize, which can move the data.
    std::vector<uint8_t>& buf = FOwn.ReadBuffer();
    buf.resize(size_t(content));
    F.ReadBuffer(buf.data(), int32_t(content));
    TShpReader r(buf.data(), buf.size());
    TEsriElRec& ed = FPel.ed;
    ed.Typ = r.I32();
    const int32_t t = ed.Typ;
    // A range is two doubles followed by one double per vertex, so 3 points need 16 + 24 = 40
    // bytes. When the part is optional and fewer bytes are left, it is passed over without an
    // error.
    auto readRange = [&](TDPoint& range, std::vector<double>& v, int32_t n, bool optional) {
        if (optional && !r.Has(16 + 8 * size_t(n)))
            return; // the optional M part left out
        range.X = r.D();
        range.Y = r.D();
        for (int32_t i = 0; i < n; ++i)
            v[size_t(i)] = r.D();
    };
    if (IsPointType(t)) {
        Grow(1);
        FPPoints[0].X = r.D();
        FPPoints[0].Y = r.D();
        if (t == 11) {
            FPZ[0] = r.D();
            // M may be missing at the end of such a point and then reads as 0.
            FPM[0] = r.Has(8) ? r.D() : 0;
        } else if (t == 21) {
            FPM[0] = r.D();
        }
        return;
    }
    const bool poly = IsPolyType(t) || t == 31, multi = IsMultiPointType(t);
    if (!poly && !multi)
        return;
    ed.Box.X1 = r.D();
    ed.Box.Y1 = r.D();
    ed.Box.X2 = r.D();
    ed.Box.Y2 = r.D();
    int32_t parts = 0;
    if (poly)
        parts = r.I32();
    const int32_t points = r.I32();
    const size_t perPart = t == 31 ? 8 : 4;
    // Both counts are checked against the bytes really left before they size any vector: 2 parts
    // and 10 points of a polyline need 8 + 160 = 168 bytes.
    if (parts < 0 || points < 0 || !r.Has(perPart * size_t(parts) + 16 * size_t(points)))
        throw TShpReader::ShpRecordError();
    FPParts.resize(size_t(parts));
    // The first part starts at the first point, each later one where or after the one before it.
    for (int32_t i = 0; i < parts; ++i) {
        FPParts[size_t(i)] = r.I32();
        const int32_t from = i == 0 ? 0 : FPParts[size_t(i - 1)];
        // Equal starts pass, and so does a start equal to the point count. A part can therefore be
        // empty, and code that walks the parts has to allow for it.
        if ((i == 0 && FPParts[0] != 0) || FPParts[size_t(i)] < from || FPParts[size_t(i)] > points)
            throw TShpReader::ShpRecordError();
    }
    if (t == 31) {
        FPPartT.resize(size_t(parts));
        for (int32_t i = 0; i < parts; ++i)
            FPPartT[size_t(i)] = r.I32();
    }
    Grow(points);
    for (int32_t i = 0; i < points; ++i) {
        FPPoints[size_t(i)].X = r.D();
        FPPoints[size_t(i)].Y = r.D();
    }
    // The counts are set once the points are in the buffers, so they do not announce vertices that
    // were never read.
    ed.NumParts = parts;
    ed.NumPoints = points;
    if (TypeHasZ(t))
        readRange(ed.ZRange, FPZ, points, false);
    if (TypeHasM(t) || TypeHasZ(t))
        readRange(ed.MRange, FPM, points, true);
}

// Appends header and content to F. The caller must have set RecNum, RecLenW, the box and the
// ranges; RecLenW has to be ComputeDataLen() - 8, or the header will not match the bytes written
// here.
void TEsriShape::WriteElem(std::string& F) const {
    auto be = [&F](int32_t v) {
        for (int k = 3; k >= 0; --k)
            F += char(uint32_t(v) >> (8 * k) & 0xFF);
    };
    auto le = [&F](const auto& v) { F.append(reinterpret_cast<const char*>(&v), sizeof v); };
    const TEsriElRec& ed = FPel.ed;
    const int32_t t = ed.Typ;
    be(FPel.eh.RecNum);
    be(FPel.eh.RecLenW / 2);
    le(t);
    auto range = [&](const TDPoint& r, const std::vector<double>& v, int32_t n) {
        le(r.X);
        le(r.Y);
        // Values missing from the buffer are written as 0, so the record keeps the length its
        // counts call for.
        for (int32_t i = 0; i < n; ++i)
            le(i < int32_t(v.size()) ? v[size_t(i)] : 0.0);
    };
    if (IsPointType(t)) {
        const TDPoint p = FPPoints.empty() ? TDPoint{} : FPPoints[0];
        le(p.X);
        le(p.Y);
        if (t == 11)
            le(FPZ.empty() ? 0.0 : FPZ[0]);
        if (t == 11 || t == 21)
            le(FPM.empty() ? 0.0 : FPM[0]);
        return;
    }
    const bool poly = IsPolyType(t) || t == 31, multi = IsMultiPointType(t);
    if (!poly && !multi)
        return;
    le(ed.Box.X1);
    le(ed.Box.Y1);
    le(ed.Box.X2);
    le(ed.Box.Y2);
    if (poly)
        le(ed.NumParts);
    le(ed.NumPoints);
    if (poly)
        for (int32_t i = 0; i < ed.NumParts; ++i)
            le(FPParts[size_t(i)]);
    if (t == 31)
        for (int32_t i = 0; i < ed.NumParts; ++i)
            le(i < int32_t(FPPartT.size()) ? FPPartT[size_t(i)] : 0);
    for (int32_t i = 0; i < ed.NumPoints; ++i) {
        le(FPPoints[size_t(i)].X);
        le(FPPoints[size_t(i)].Y);
    }
    if (TypeHasZ(t))
        range(ed.ZRange, FPZ, ed.NumPoints);
    // The Z types carry their M part too; the buffer keeps no M for them, so it holds 0.
    if (TypeHasZ(t) && !TypeHasM(t))
        range({0, 0}, {}, ed.NumPoints);
    else if (TypeHasM(t))
        range(ed.MRange, FPM, ed.NumPoints);
}

int32_t TEsriShape::ComputeDataLen() const {
    return ShapeRecordLength(ElTyp(), FPel.ed.NumParts, FPel.ed.NumPoints);
}

int32_t TEsriShape::GotoObj(int32_t Index) {
    return FOwn.GotoObj(*this, Index) ? Index : -1;
}

// Neither the count nor the old vertex is looked at: the caller raises NumPoints itself. Box and
// ranges are only widened, so overwriting a vertex leaves them covering its old place too.
void TEsriShape::SetVertex(int32_t Index, const TDPoint& P, double Z, double M) {
    Grow(Index + 1);
    FPPoints[size_t(Index)] = P;
    DRectIncludePt(P, FPel.ed.Box);
    if (IsRangeZ) {
        FPZ[size_t(Index)] = Z;
        Widen(FPel.ed.ZRange, Z);
    }
    if (IsRangeM) {
        FPM[size_t(Index)] = M;
        Widen(FPel.ed.MRange, M);
    }
}

int32_t TEsriShape::AddPoint(const TDPoint& P, double Z, double M) {
    if (FPel.ed.NumParts == 0) {
        FPParts.assign(1, 0);
        FPel.ed.NumParts = 1;
    }
    ++FPel.ed.NumPoints;
    Grow(FPel.ed.NumPoints);
    FPPoints[0] = P;
    FPZ[0] = Z;
    FPM[0] = M;
    return 0;
}

// Adds a vertex to the last part, starting a part when there is none. A point within the layer's
// tolerance of the part's last vertex is dropped and that vertex's index returned. With Uzavirej
// an area ring is closed as well, and the index is then that of the closing vertex.
int32_t TEsriShape::AddVert(const TDPoint& P, double Z, double M, bool Uzavirej) {
    TEsriElRec& ed = FPel.ed;
    if (ed.NumParts == 0) {
        FPParts.assign(1, 0);
        ed.NumParts = 1;
    }
    const double tol = FOwn.TstBlizke();
    int32_t idx;
    // Only a vertex of the same part is merged: a part may start where the one before it ends.
    if (ed.NumPoints > FPParts[size_t(ed.NumParts - 1)] && DistDP(FPPoints[size_t(ed.NumPoints - 1)], P) <= tol) {
        idx = ed.NumPoints - 1;
    } else {
        idx = ed.NumPoints;
        SetVertex(idx, P, Z, M);
        ++ed.NumPoints;
    }
    if (Uzavirej && IsAreaType(ElTyp())) {
        const int32_t first = FPParts[size_t(ed.NumParts - 1)];
        const int32_t last = ed.NumPoints - 1;
        // Closing needs three vertices and a gap wider than the tolerance. A ring with vertices 0
        // to 3 and its last away from its first gets a copy of vertex 0 at index 4.
        if (last - first + 1 >= 3 && DistDP(FPPoints[size_t(first)], FPPoints[size_t(last)]) > tol) {
            // These must be copies: SetVertex takes the point by reference and may reallocate the
            // buffer before it reads it.
            const TDPoint p0 = FPPoints[size_t(first)];
            const double z0 = FPZ[size_t(first)], m0 = FPM[size_t(first)];
            idx = ed.NumPoints;
            SetVertex(idx, p0, z0, m0);
            ++ed.NumPoints;
        }
    }
    return idx;
}

// Opens a part at the current end of the points and returns the new number of parts, not an index.
// Empty parts are dropped first: starts {0, 4} with 4 points become {0} and then {0, 4} again, so
// repeated calls do not pile up empty parts.
int32_t TEsriShape::AddPart() {
    if (!IsPolyType(ElTyp()))
        return -1;
    NormParts();
    // FPParts can be longer than NumParts, since Clear resets only the count. Without the cut the
    // new start would land behind stale ones.
    FPParts.resize(size_t(FPel.ed.NumParts));
    FPParts.push_back(FPel.ed.NumPoints);
    return ++FPel.ed.NumParts;
}

void TEsriShape::NormParts() {
    if (!IsPolyType(ElTyp()))
        return;
    // Goes backwards so that an erase shifts only starts already visited. The start removed equals
    // the next one, or the point count, so the end of the part before it does not change.
    for (int32_t i = FPel.ed.NumParts - 1; i >= 0; --i)
        if (PartEnd(i) <= PartStart(i)) {
            FPParts.erase(FPParts.begin() + i);
            --FPel.ed.NumParts;
        }
}

// Inserts after Index, with −1 meaning before the first vertex. With 4 vertices and Index 1,
// vertices 2 and 3 move to 3 and 4 and the new one takes 2. P must not refer into this shape's own
// buffer, because growing and shifting happen before it is read.
int32_t TEsriShape::InsVert(const TDPoint& P, double Z, double M, int32_t Index) {
    const int32_t n = nVertex();
    if (Index < -1 || Index >= n)
        return -1;
    const int32_t t = ElTyp();
    Grow(n + 1);
    const auto at = size_t(Index + 1);
    // Copied from the back, as source and target overlap by all but one element.
    std::copy_backward(FPPoints.begin() + at, FPPoints.begin() + n, FPPoints.begin() + n + 1);
    if (t == 13 || t == 15 || t == 23 || t == 25)
        std::copy_backward(FPM.begin() + at, FPM.begin() + n, FPM.begin() + n + 1);
    if (t == 13 || t == 15)
        std::copy_backward(FPZ.begin() + at, FPZ.begin() + n, FPZ.begin() + n + 1);
    SetVertex(Index + 1, P, Z, M);
    ++FPel.ed.NumPoints;
    return Index + 1;
}

bool TEsriShape::DelVertEd(int32_t Index) {
    const int32_t n = nVertex();
    if (Index < 0 || Index >= n)
        return false;
    // Asks the layer for its type and not the element, whose type may be the line type that the
    // constructor gives to shapes of an area layer.
    const int32_t lt = FOwn.ShapeType();
    if (!IsPolyType(lt))
        return true;
    const bool z = lt == 13 || lt == 15, m = z || lt == 23 || lt == 25;
    auto erase = [&](auto& v) { std::copy(v.begin() + Index + 1, v.begin() + n, v.begin() + Index); };
    erase(FPPoints);
    if (z)
        erase(FPZ);
    if (m)
        erase(FPM);
    const int32_t last = --FPel.ed.NumPoints - 1;
    if (IsAreaType(lt) && last > 0) {
        // The working copy stays a closed ring.
        const size_t from = Index == 0 ? 0 : size_t(last), to = Index == 0 ? size_t(last) : 0;
        // Removing either end opens the ring, so the other end is copied over it. From A B C A,
        // removing index 0 leaves B C A, which becomes B C B; removing the last leaves A B C,
        // which becomes C B C.
        if (Index == 0 || Index == n - 1) {
            FPPoints[to] = FPPoints[from];
            if (z)
                FPZ[to] = FPZ[from];
            if (m)
                FPM[to] = FPM[from];
        }
    }
    return true;
}

// Rebuilds the vertices through AddVert, so the copy gets a fresh box and can have fewer vertices
// where neighbours lie within the target's tolerance. dest must be another shape, since it is
// cleared before the source is read.
void TEsriShape::CopyTo(TEsriShape& dest, bool LzeUzavrit) const {
    dest.Clear();
    if (!IsPolyType(ElTyp()) || !IsPolyType(dest.ElTyp()))
        return;
    const bool close = LzeUzavrit && dest.FOwn.ShType() == 3;
    for (int32_t p = 0; p < FPel.ed.NumParts; ++p) {
        dest.AddPart();
        // Only the last vertex of a part asks for closing; earlier ones would close the ring too
        // soon.
        for (int32_t i = PartStart(p); i < PartEnd(p); ++i)
            dest.AddVert(FPPoints[size_t(i)], FPZ[size_t(i)], FPM[size_t(i)], close && i == PartEnd(p) - 1);
    }
}

// Copies up to n vertices from Index on, keeping the part limits that fall inside. With parts 0–3
// and 4–7, Index 2 and n 4 give two parts, {2, 3} and {4, 5}.
void TEsriShape::CopyToByPos(int32_t Index, int32_t n, TEsriShape& dest) const {
    dest.Clear();
    if (!IsPolyType(ElTyp()) || !IsPolyType(dest.ElTyp()) || Index < 0 || Index >= FPel.ed.NumPoints)
        return;
    const int32_t last = std::min(Index + n - 1, nVertex() - 1);
    int32_t ip, iz, ik;
    VertTyp(Index, ip, iz, ik);
    dest.AddPart();
    for (int32_t i = Index; i <= last; ++i) {
        // ik is the last vertex of the part being copied; passing it means that the next part has
        // begun.
        if (i > ik) {
            VertTyp(i, ip, iz, ik);
            dest.AddPart();
        }
        dest.AddVert(FPPoints[size_t(i)], FPZ[size_t(i)], FPM[size_t(i)], false);
    }
}

// With SkipFirst at 0 or more, the first part of aPoly continues this shape's last part, and its
// first vertex is left out when it lies that close to the current end. A negative value makes each
// part of aPoly a part of its own. The result is false when aPoly had no vertex to add.
bool TEsriShape::Joint(const TEsriShape& aPoly, double SkipFirst) {
    if (!IsPolyType(ElTyp()) || !IsPolyType(aPoly.ElTyp()))
        return false;
    bool added = false, partAdded = false;
    for (int32_t p = 0; p < aPoly.FPel.ed.NumParts; ++p) {
        int32_t from = aPoly.PartStart(p);
        const bool continues = SkipFirst >= 0 && p == 0;
        if (continues) {
            if (FPel.ed.NumPoints > 0 && from < aPoly.PartEnd(p) &&
                DistDP(FPPoints[size_t(FPel.ed.NumPoints - 1)], aPoly.FPPoints[size_t(from)]) <= SkipFirst)
                ++from;
        } else if (FPel.ed.NumParts > 0 || partAdded) {
            AddPart();
            partAdded = true;
        }
        for (int32_t i = from; i < aPoly.PartEnd(p); ++i) {
            AddVert(aPoly.FPPoints[size_t(i)], aPoly.FPZ[size_t(i)], aPoly.FPM[size_t(i)], false);
            added = true;
        }
    }
    return added;
}

void TEsriShape::TransfTo(TEsriShape* dest, const std::function<TDPoint(const TDPoint&)>& TrF) const {
    if (!dest)
        throw platform::Exception("Dest=NIL");
    if (!TrF)
        throw platform::Exception("Trans.fn=NIL");
    if (dest->ElTyp() != ElTyp())
        throw platform::Exception("Src.Typ<>Dst.Typ");
    dest->Clear();
    if (FOwn.ShType() == 1) {
        const int32_t n = IsPointType(ElTyp()) ? 1 : FPel.ed.NumPoints;
        for (int32_t i = 0; i < n; ++i)
            dest->AddPoint(TrF(FPPoints[size_t(i)]), FPZ[size_t(i)], FPM[size_t(i)]);
        return;
    }
    // TrF runs before AddVert, so merging and closing are judged by distances in the target's
    // coordinates, with the tolerance of the target's layer.
    const bool close = dest->FOwn.ShType() == 3;
    for (int32_t p = 0; p < FPel.ed.NumParts; ++p) {
        dest->AddPart();
        for (int32_t i = PartStart(p); i < PartEnd(p); ++i)
            dest->AddVert(TrF(FPPoints[size_t(i)]), FPZ[size_t(i)], FPM[size_t(i)],
                          close && i == PartEnd(p) - 1);
    }
}

// One past the part's last vertex, the last part ending at the point count: starts {0, 5} with 9
// points end at 5 and 9.
int32_t TEsriShape::PartEnd(int32_t i) const {
    return i + 1 < FPel.ed.NumParts ? FPParts[size_t(i + 1)] : FPel.ed.NumPoints;
}

int32_t TEsriShape::NumParts() const {
    return IsPolyType(ElTyp()) ? FPel.ed.NumParts : -1;
}

// −1 means that the type has no vertex list, which includes single points. Loops up to this value
// then do nothing, and range checks against it refuse every index.
int32_t TEsriShape::nVertex() const {
    return IsPolyType(ElTyp()) || IsMultiPointType(ElTyp()) ? FPel.ed.NumPoints : -1;
}

// Returns 1 for the first vertex of its part, 2 for the last, 0 for one between and −1 for none.
// With parts 0–3 and 4–8, index 8 gives 2 with ip 1, iz 4 and ik 8. A part of one vertex reports
// 1. After −1 the three outputs do not describe the index.
int32_t TEsriShape::VertTyp(int32_t Index, int32_t& ip, int32_t& iz, int32_t& ik) const {
    const int32_t t = ElTyp();
    ip = 0;
    iz = ik = 0;
    if (IsPointType(t))
        return Index == 0 ? 1 : -1;
    if (IsMultiPointType(t)) {
        ik = FPel.ed.NumPoints - 1;
        if (Index < 0 || Index > ik)
            return -1;
        return Index == 0 ? 1 : Index == ik ? 2 : 0;
    }
    if (IsPolyType(t) || t == 31)
        for (int32_t p = 0; p < FPel.ed.NumParts; ++p) {
            iz = PartStart(p);
            ik = PartEnd(p) - 1;
            if (Index >= iz && Index <= ik) {
                ip = p;
                return Index == iz ? 1 : Index == ik ? 2 : 0;
            }
        }
    return -1;
}

// Classifies the vertex through VertTyp first, so a bad index leaves P untouched. M stays 0 for
// the Z types, although their records may carry one.
int32_t TEsriShape::GetVert(int32_t Index, TDPoint& P, double& Z, double& M, int32_t& ip, int32_t& iz,
                            int32_t& ik) const {
    const int32_t r = VertTyp(Index, ip, iz, ik);
    Z = M = 0;
    if (r < 0)
        return r;
    const int32_t t = ElTyp();
    const size_t i = IsPointType(t) ? 0 : size_t(Index);
    P = FPPoints[i];
    if (TypeHasZ(t))
        Z = FPZ[i];
    if (TypeHasM(t))
        M = FPM[i];
    return r;
}

// The label point is kept as whole hundredths: 123450 stands for 1234.5.
TDPoint TEsriShape::DefBod() const {
    return {FElemA.DefB.X / 100.0, FElemA.DefB.Y / 100.0};
}

// A hidden shape leaves ob empty. Types without a vertex list get −1 from nVertex, so their loop
// does not run.
void TEsriShape::GetMemXYD(TMemXYZD& ob) const {
    ob.Clear();
    if (FElemA.eStat & esHidden)
        return;
    const int32_t n = IsPointType(ElTyp()) ? std::min<int32_t>(1, int32_t(FPPoints.size())) : nVertex();
    const bool z = TypeHasZ(ElTyp());
    for (int32_t i = 0; i < n; ++i) {
        const TDPoint k = Kr(i);
        const TDPoint3D p{k.X, k.Y, z && size_t(i) < FPZ.size() ? FPZ[size_t(i)] : 0};
        ob.AppendRecord(&p);
    }
}

TDPoint TEsriShape::Kr(int32_t i) const {
    return FOwn.ToKrovak(FPPoints[size_t(i)]);
}

// Measures from the vertices alone, which also shrinks a box that editing had only widened. With
// save the result goes into the record too, as needed before GetAdrLim and WriteElem. A range the
// type does not have comes back inverted. A point type must already have its vertex in the buffer.
TDRect TEsriShape::ComputeBox(TDPoint& RangeZ, TDPoint& RangeM, bool save) {
    TDRect box;
    EmptyBox(box);
    EmptyRange(RangeZ);
    EmptyRange(RangeM);
    const int32_t t = ElTyp();
    if (IsPointType(t)) {
        box = {FPPoints[0].X, FPPoints[0].Y, FPPoints[0].X, FPPoints[0].Y};
        if (IsRangeZ)
            Widen(RangeZ, FPZ[0]);
        else if (IsRangeM)
            Widen(RangeM, FPM[0]);
    } else if (IsPolyType(t) || IsMultiPointType(t)) {
        for (int32_t i = 0; i < FPel.ed.NumPoints; ++i) {
            DRectIncludePt(FPPoints[size_t(i)], box);
            if (IsRangeZ)
                Widen(RangeZ, FPZ[size_t(i)]);
            else if (IsRangeM)
                Widen(RangeM, FPM[size_t(i)]);
        }
    }
    if (save) {
        FPel.ed.Box = box;
        if (IsRangeM)
            FPel.ed.MRange = RangeM;
        else if (IsRangeZ)
            FPel.ed.ZRange = RangeZ;
    }
    return box;
}

TDRect TEsriShape::GetLimit() const {
    TDPoint z, m;
    // The cast is allowed by save being false: ComputeBox then changes nothing in the shape.
    const TDRect b = const_cast<TEsriShape*>(this)->ComputeBox(z, m, false);
    return DRectFromTwoPts(FOwn.ToKrovak(b.P1()), FOwn.ToKrovak(b.P2()));
}

// Whole-number box for the layer's index, taken from the stored box, so ComputeBox with save has
// to run first. One is added to the upper side to make up for truncation: 10.7 to 20.2 gives 10 to
// 21. A null shape gives the empty box.
TLRect TEsriShape::GetAdrLim() const {
    TLRect r;
    InitLRectEmpty(r);
    const int32_t t = ElTyp();
    // Tested before converting, because turning an out-of-range double into int32_t is undefined.
    // NaN fails too.
    auto fits = [](double v) { return v >= -2147483648.0 && v < 2147483648.0; };
    if (t == 0)
        return r;
    if (IsPointType(t)) {
        const TDPoint p = FPPoints[0];
        if (!fits(p.X) || !fits(p.Y) || !fits(p.X + 1) || !fits(p.Y + 1))
            return r;
        r.X1 = int32_t(std::trunc(p.X));
        r.Y1 = int32_t(std::trunc(p.Y));
        r.X2 = r.X1 + 1;
        r.Y2 = r.Y1 + 1;
        return r;
    }
    const TDRect& b = FPel.ed.Box;
    const double v[4] = {b.X1, b.Y1, b.X2 + 1, b.Y2 + 1};
    int32_t* out[4] = {&r.X1, &r.Y1, &r.X2, &r.Y2};
    for (int k = 0; k < 4; ++k) {
        if (!fits(v[k]))
            return r;
        *out[k] = int32_t(std::trunc(v[k]));
    }
    return r;
}

// Sums trapezoids under the converted edges, and the sign follows the direction of the ring. Going
// (0,0), (10,0), (10,10), (0,10) and back, only the edge at Y = 10 counts: −10 · (0 − 10) = 100;
// the reverse order gives −100. Rings of opposite direction therefore subtract. A line has an area
// only as a single closed part.
double TEsriShape::GetArea() const {
    const int32_t t = ElTyp();
    const bool area = IsAreaType(t);
    if (!area && !(IsLineType(t) && FPel.ed.NumParts <= 1))
        return 0;
    if (!area && (FPel.ed.NumParts == 0 || !IsClosed()))
        return 0;
    double sum = 0;
    for (int32_t p = 0; p < FPel.ed.NumParts; ++p) {
        const int32_t s = PartStart(p), e = PartEnd(p);
        if (e <= s)
            continue;
        auto edge = [&sum](const TDPoint& a, const TDPoint& b) { sum -= (a.Y + b.Y) / 2 * (b.X - a.X); };
        TDPoint prev = Kr(s);
        const TDPoint first = prev;
        for (int32_t i = s + 1; i < e; ++i) {
            const TDPoint cur = Kr(i);
            edge(prev, cur);
            prev = cur;
        }
        // An open ring gets its missing edge here. The ends are compared as stored, without
        // converting them.
        if (area && !(FPPoints[size_t(e - 1)] == FPPoints[size_t(s)]))
            edge(prev, first);
    }
    return sum;
}

// Adds up the edges of all parts, inner rings included, and the closing edge of an open area ring.
double TEsriShape::GetLength() const {
    const int32_t t = ElTyp();
    if (!IsPolyType(t))
        return 0;
    double sum = 0;
    for (int32_t p = 0; p < FPel.ed.NumParts; ++p) {
        const int32_t s = PartStart(p), e = PartEnd(p);
        if (e <= s)
            continue;
        TDPoint prev = Kr(s);
        const TDPoint first = prev;
        for (int32_t i = s + 1; i < e; ++i) {
            const TDPoint cur = Kr(i);
            sum += DistDP(prev, cur);
            prev = cur;
        }
        if (IsAreaType(t) && !(FPPoints[size_t(e - 1)] == FPPoints[size_t(s)]))
            sum += DistDP(prev, first);
    }
    return sum;
}

// Ends must match exactly; no tolerance is used. A line without parts counts as closed and one
// with several parts does not, while an area needs each of its rings closed. An empty ring is not
// closed.
bool TEsriShape::IsClosed() const {
    const int32_t t = ElTyp();
    auto closed = [this](int32_t p) {
        const int32_t s = PartStart(p), e = PartEnd(p);
        return e > s && FPPoints[size_t(s)] == FPPoints[size_t(e - 1)];
    };
    if (IsLineType(t))
        return FPel.ed.NumParts <= 1 && (FPel.ed.NumParts == 0 || closed(0));
    if (IsAreaType(t)) {
        for (int32_t p = 0; p < FPel.ed.NumParts; ++p)
            if (!closed(p))
                return false;
        return true;
    }
    return false;
}

bool TEsriShape::FencePresah(TGdsComplexElem& Fence) const {
    const int32_t typ = ElTyp();
    const int32_t n = std::min(FPel.ed.NumPoints, int32_t(FPPoints.size()));
    if (IsPointType(typ) || IsMultiPointType(typ)) {
        int32_t kind = 0;
        for (int32_t i = 0; i < (IsPointType(typ) ? std::min(n, 1) : n); ++i)
            if (Fence.In_Fence(Kr(i), kind))
                return true;
        return false;
    }
    if (!IsPolyType(typ))
        return false;
    for (int32_t p = 0; p < FPel.ed.NumParts; ++p) {
        const int32_t s = PartStart(p), e = std::min(PartEnd(p), n);
        // A part of one vertex has no edge and is passed over.
        if (e - s > 1) {
            TDPoint a = Kr(s);
            for (int32_t i = s + 1; i < e; ++i) {
                const TDPoint b = Kr(i);
                if (Fence.TestLine(a, b) > 0)
                    return true;
                a = b;
            }
        }
        // An open ring of an area is closed for the test.
        if (IsAreaType(typ) && e - s > 1 && !(FPPoints[size_t(s)] == FPPoints[size_t(e - 1)]) &&
            Fence.TestLine(Kr(e - 1), Kr(s)) > 0)
            return true;
    }
    return false;
}

// A must be in converted coordinates, as each vertex is converted before the test. Part 0 is taken
// as the outer ring and each later part as a hole: the point has to lie in the first and in none
// of the others.
bool TEsriShape::InAreal(const TDPoint& A) const {
    if (!IsAreaType(ElTyp()) || FPel.ed.NumParts == 0)
        return false;
    auto fetch = [](void* owner, const TDPoint& in, TDPoint& out) {
        out = static_cast<const TEsriObj*>(owner)->ToKrovak(in);
    };
    for (int32_t p = 0; p < FPel.ed.NumParts; ++p) {
        const int32_t s = PartStart(p), n = PartEnd(p) - s;
        int32_t onEdge = 0;
        // The owner goes through an untyped pointer because the callback captures nothing; the
        // callback itself uses it only as const.
        const bool in = n > 0 && BodVPolygonuFn(A, FPPoints.data() + s, n, false, fetch,
                                                const_cast<TEsriObj*>(&FOwn), onEdge);
        if (p == 0 ? !in : in)
            return false;
    }
    return true;
}

namespace {

// The chord of a scan through C along the axis (true: along X): the longest pair of crossings; its
// length, −1 when none; C takes its middle along the axis.
double Scan(const std::vector<TDPoint>& v, const std::vector<int32_t>& starts, bool alongX, TDPoint& C) {
    constexpr double Far = 2147483647;
    const TDPoint a = alongX ? TDPoint{-Far, C.Y} : TDPoint{C.X, -Far};
    const TDPoint b = alongX ? TDPoint{Far, C.Y} : TDPoint{C.X, Far};
    std::vector<double> at;
    for (size_t p = 0; p + 1 < starts.size(); ++p)
        for (int32_t i = starts[p]; i + 1 < starts[p + 1]; ++i) {
            if (DistDP(v[size_t(i)], v[size_t(i + 1)]) < 0.0008)
                continue; // a repeated vertex is no edge
            uint16_t n = 0, status = 0;
            TDPoint x;
            PrusPrimek(a, b, v[size_t(i)], v[size_t(i + 1)], n, status, x);
            if (n == 3 && status != 0x8000)
                at.push_back(alongX ? x.X : x.Y);
        }
    // In sorted order the crossings alternate between entering and leaving the area.
    std::stable_sort(at.begin(), at.end());
    // A scan that hits a vertex can report it twice, which would shift the pairing. Crossings 0,
    // 0.05 and 10 become 0.05 and 10, a chord of 9.95, instead of a pair 0.05 long with 10 left
    // over.
    if (at.size() >= 2 && at[1] - at[0] < 0.1)
        at.erase(at.begin());
    if (at.size() >= 2 && at[at.size() - 1] - at[at.size() - 2] < 0.1)
        at.pop_back();
    double best = 0;
    double mid = 0;
    // Steps by two to skip the gaps outside the area: 2, 8, 11, 20 give chords of 6 and 9, so the
    // result is 9 and its middle 15.5.
    for (size_t k = 0; k + 1 < at.size(); k += 2)
        if (at[k + 1] - at[k] > best) {
            best = at[k + 1] - at[k];
            mid = (at[k] + at[k + 1]) / 2;
        }
    // C is left as it was, so the next scan still has a usable point.
    if (best <= 0)
        return -1;
    (alongX ? C.X : C.Y) = mid;
    return best;
}

} // namespace

// Finds the label point by type and gives it in hundredths of the converted unit. Rota is the text
// angle in radians times 1e8 and stays 0 except for lines.
void TEsriShape::ComputeDefBod(int32_t& Rota, TLPoint& DefB) const {
    Rota = 0;
    const int32_t t = ElTyp();
    TDPoint label;
    if (IsPointType(t)) {
        label = Kr(0);
    } else if (IsMultiPointType(t)) {
        label = FOwn.ToKrovak(DRectCenter(FPel.ed.Box));
    } else if (IsLineType(t)) {
        // Starts below zero so that even a segment of no length is accepted; a value still
        // negative afterwards means that no part had two vertices. Of equally long segments the
        // first wins.
        double best = -1;
        TDPoint a, b;
        for (int32_t p = 0; p < FPel.ed.NumParts; ++p) {
            const int32_t first = PartStart(p), end = PartEnd(p);
            if (end - first < 2)
                continue;
            TDPoint s = Kr(first);
            for (int32_t i = first; i + 1 < end; ++i) {
                const TDPoint e = Kr(i + 1); // each vertex is transformed once
                const double d = DistDP(s, e);
                if (d > best) {
                    best = d;
                    a = s;
                    b = e;
                }
                s = e;
            }
        }
        if (best < 0) {
            label = FPel.ed.NumPoints > 0 ? Kr(0) : FOwn.ToKrovak(DRectCenter(FPel.ed.Box));
        } else {
            label = MidPointDP(a, b);
            double az = NormAngle(std::atan2(b.Y - a.Y, b.X - a.X));
            // Folds the direction so that the label does not depend on which way the line was
            // drawn. A 45° segment has π/4, folded to 5π/4, and 3π/2 − 5π/4 = π/4, so Rota is
            // 78539816. Its reverse starts at 5π/4 and gives the same.
            if (az <= ShpPi)
                az = NormAngle(az + ShpPi);
            if (az != 0)
                az = NormAngle(3 * ShpPi / 2 - az);
            Rota = RoundEven(az * 1e8);
        }
    } else if (IsAreaType(t) && FPel.ed.NumPoints > 0) {
        // Converted once here, because the four scans below each walk all the vertices.
        std::vector<TDPoint> v(size_t(FPel.ed.NumPoints));
        for (int32_t i = 0; i < FPel.ed.NumPoints; ++i)
            v[size_t(i)] = Kr(i);
        std::vector<int32_t> starts(FPParts.begin(), FPParts.begin() + FPel.ed.NumParts);
        // The added end lets starts[p + 1] close the last part like any other.
        starts.push_back(FPel.ed.NumPoints);
        TDPoint g{0, 0};
        int32_t n = 0;
        for (size_t p = 0; p + 1 < starts.size(); ++p)
            for (int32_t i = starts[p]; i + 1 < starts[p + 1]; ++i) {
                g.X += v[size_t(i)].X;
                g.Y += v[size_t(i)].Y;
                ++n;
            }
        g = n > 0 ? TDPoint{g.X / n, g.Y / n} : v[0];
        const TDRect kb = DRectFromTwoPts(FOwn.ToKrovak(FPel.ed.Box.P1()), FOwn.ToKrovak(FPel.ed.Box.P2()));
        const TDPoint K = DRectCenter(kb);
        // The search begins halfway between the vertex mean and the box centre. Each scan moves C
        // to the middle of its longest chord, so the next one, across the other axis, passes
        // through that middle.
        TDPoint C = MidPointDP(g, K);
        const double w1 = Scan(v, starts, false, C);
        const double w2 = Scan(v, starts, true, C);
        const TDPoint P1 = C;
        // The second round starts nearer to the box centre and scans the axes in the other order,
        // which gives a second candidate.
        C = MidPointDP(P1, K);
        const double w3 = Scan(v, starts, true, C);
        const double w4 = Scan(v, starts, false, C);
        const TDPoint P2 = C;
        label = std::max(w1, w2) >= std::max(w3, w4) ? P2 : P1;
    } else {
        // Null shapes and MultiPatches: the box centre.
        label = FOwn.ToKrovak(DRectCenter(FPel.ed.Box));
        // A box never filled can have a centre that is not finite or is absurdly far away; the
        // label then goes to the origin.
        if (!std::isfinite(label.X) || !std::isfinite(label.Y) || std::fabs(label.X) > 1e15)
            label = {0, 0};
    }
    // A coordinate whose hundredths do not fit 32 bits, beyond about 21 474 836, is stored as 0.
    DefB = {RoundEven(label.X * 100), RoundEven(label.Y * 100)};
}

} // namespace tarvo
