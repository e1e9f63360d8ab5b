#include "raster/RastrObjA_Base.h"

#include "foundation/DLibType_Colors.h"
#include "foundation/DMemRec_Variants.h"
#include "foundation/DStream_TxFile.h"
#include "raster/RastrObjA.h"
#include "raster/TraRast.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvo {

TLRect DRectToLRectOut(const TDRect& R) {
    auto down = [](double v) {
        return static_cast<int32_t>(std::clamp(std::floor(v), -2147483648.0, 2147483647.0));
    };
    auto up = [](double v) {
        return static_cast<int32_t>(std::clamp(std::ceil(v), -2147483648.0, 2147483647.0));
    };
    return {down(R.X1), down(R.Y1), up(R.X2), up(R.Y2)};
}

TBaseBitmap::TBaseBitmap(IRasterOwner* AOwn) : FOwn(AOwn) {
    ClearPosRot();
}

TBaseBitmap::~TBaseBitmap() = default;

T2DTransf TBaseBitmap::BitmapToWorld() const {
    T2DTransf t;
    std::memcpy(&t, FHDR.BitmapToWorld, sizeof t);
    return t;
}

void TBaseBitmap::SetBitmapToWorld(const T2DTransf& Tr) {
    std::memcpy(FHDR.BitmapToWorld, &Tr, sizeof Tr);
}

void TBaseBitmap::UpdateDerived() {
    FToWorld = ComposeTransf(FPosRot, BitmapToWorld());
    FToRas = InvertTransf2(FToWorld);
}

void TBaseBitmap::ClearPosRot() {
    FPosRot = T2DTransfShift(0, 0);
    FPosRotDef = {};
    UpdateDerived();
}

void TBaseBitmap::SetOrigTr(const T2DTransf& Tr, const TDscTransf2D& Dsc) {
    SetBitmapToWorld(Tr);
    FOrigTR = Tr;
    FDscTr = Dsc;
    ClearPosRot();
}

void TBaseBitmap::SetFromRasHdr(const TRasTransfHdr& Hdr) {
    SetBitmapToWorld(Hdr.TR0);
    FOrigTR = Hdr.TR0;
    FDscTr = Hdr.DscTr0;
    FHDR.TranspMode = static_cast<uint8_t>(Hdr.TranspMode);
    ClearPosRot();
}

void TBaseBitmap::SetToWorld0(const T2DTransf& Tr) {
    SetBitmapToWorld(Tr);
    HDRModified = true;
    UpdateDerived();
}

void TBaseBitmap::SetFPosRot(const T2DTransf& Tr, const TPosRotMerDataM& Def) {
    FPosRot = Tr;
    FPosRotDef = Def;
    UpdateDerived();
}

void TBaseBitmap::ResetBitmapToWorld() {
    ClearPosRot();
    SetBitmapToWorld(FOrigTR);
    UpdateDerived();
}

bool TBaseBitmap::JeTransformace() const {
    return std::memcmp(FHDR.BitmapToWorld, &FOrigTR, sizeof FOrigTR) != 0;
}

bool TBaseBitmap::JePosun() const {
    return FPosRot.A10 != 0 || FPosRot.A20 != 0;
}

void TBaseBitmap::SetTbmWidth(int32_t Value) {
    if (FHDR.H != 0)
        throw platform::Exception("Nelze nastavit Height");
    FHDR.bmih.biWidth = Value;
}

void TBaseBitmap::SetTbmHeight(int32_t Value) {
    if (FHDR.H != 0)
        throw platform::Exception("Nelze nastavit Height");
    FHDR.bmih.biHeight = Value;
}

void TBaseBitmap::SetHdrTranspMode(int32_t Mode) {
    SetTrFileTranspMode(FOwn, Mode);
}

bool TBaseBitmap::GetRectData(const TLRect& R, int32_t Level, uint8_t* Buffer) {
    return GetData(R.X1, R.Y1, R.X2 - R.X1, R.Y2 - R.Y1, Level, Buffer);
}

int32_t TBaseBitmap::GetOptUroven(double Scale) {
    const double k = std::floor(1.1 * Scale);
    int32_t b = 0;
    if (k >= 2)
        b = std::ilogb(std::min(k, 9.0e18));
    return std::max(0, FHDR.H - b / std::max(1, LogRatio));
}

bool TBaseBitmap::ReadXXw(const std::string& FileName, T2DTransf& Tr) {
    std::unique_ptr<TxFile> f = TxFile::openR(FileName);
    // World-file order: A12, A11, A22, A21, -A20, -A10.
    double* targets[6] = {&Tr.A12, &Tr.A11, &Tr.A22, &Tr.A21, &Tr.A20, &Tr.A10};
    for (int i = 0; i < 6; ++i) {
        if (f->eof())
            return false;
        double v = 0;
        if (!SideFileNumber(f->Readln(), v))
            return false;
        *targets[i] = i >= 4 ? -v : v;
    }
    return true;
}

// ---- the resampler

namespace {

enum TPixMode { pmIndex, pmMapIndex, pmRgbToIndex, pmNone, pmBytes, pmCopy3, pmCopy3To4, pmPalette };

// How one target pixel is written from one source pixel.
struct TPixRule {
    int32_t SrcBytes = 1;
    int32_t DstBytes = 1;
    int32_t N = 0; // bytes written of a pixel of more than 8 bits
    std::array<uint8_t, 256> Lut{};
    std::array<std::array<uint8_t, 3>, 256> Pal{};
    const uint8_t* Tab15 = nullptr;
    const uint8_t* IndexMap = nullptr;
    uint32_t Fourth = 0;     // the fourth byte of a 32-bit target pixel, in place
    bool WholePixel = false; // the bytes of a target pixel that the source has not get Empty
    uint8_t Empty = 0;
};

template <int Mode> inline void PutPixel(const TPixRule& r, uint8_t* d, const uint8_t* s) {
    if constexpr (Mode == pmIndex) {
        *d = *s;
    } else if constexpr (Mode == pmMapIndex) {
        *d = r.IndexMap[*s];
    } else if constexpr (Mode == pmRgbToIndex) {
        *d = r.Tab15[(s[2] >> 3) * 1024 + (s[1] >> 3) * 32 + (s[0] >> 3)];
    } else if constexpr (Mode == pmCopy3) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    } else if constexpr (Mode == pmCopy3To4) {
        // One store of the whole target pixel.
        const uint32_t v = uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16 | r.Fourth;
        std::memcpy(d, &v, 4);
    } else if constexpr (Mode == pmBytes) {
        for (int32_t i = 0; i < r.N; ++i)
            d[i] = r.Lut[s[i]];
        if (r.WholePixel)
            for (int32_t i = r.N; i < r.DstBytes; ++i)
                d[i] = r.Empty;
    } else if constexpr (Mode == pmPalette) {
        const auto& c = r.Pal[*s];
        for (int32_t i = 0; i < r.N; ++i)
            d[i] = c[i];
        if (r.WholePixel)
            for (int32_t i = r.N; i < r.DstBytes; ++i)
                d[i] = r.Empty;
    }
}

// Whether PutPixel writes every byte of a target pixel, so that a row drawn before may be copied whole
// into another: a mode that writes fewer leaves each row's other bytes as they are.
template <int Mode> bool WritesWholePixel(const TPixRule& r) {
    if constexpr (Mode == pmCopy3To4)
        return true;
    else if constexpr (Mode == pmCopy3)
        return r.DstBytes == 3;
    else if constexpr (Mode == pmBytes || Mode == pmPalette)
        return r.WholePixel || r.N == r.DstBytes;
    else
        return r.DstBytes == 1;
}

// N source pixels one after another into N target pixels, as PutPixel writes each; false for a mode
// that has no run of its own.
template <int Mode> inline bool PutRun(const TPixRule& r, uint8_t* d, const uint8_t* s, int32_t n) {
    if constexpr (Mode == pmIndex) {
        std::memcpy(d, s, static_cast<size_t>(n));
        return true;
    } else if constexpr (Mode == pmCopy3) {
        if (r.SrcBytes != 3 || r.DstBytes != 3)
            return false;
        std::memcpy(d, s, 3 * static_cast<size_t>(n));
        return true;
    } else if constexpr (Mode == pmCopy3To4) {
        int32_t i = 0;
#if defined(__SSE2__)
        // Four pixels from the eight bytes at 0 and at 6 (two pixels in each), which reads two bytes of the
        // pixel after the four: the run's last four take the loop below.
        const __m128i even = _mm_set_epi32(0, 0xFFFFFF, 0, 0xFFFFFF), odd = _mm_slli_epi64(even, 32);
        const __m128i fourth = _mm_set1_epi32(static_cast<int>(r.Fourth));
        for (; i + 5 <= n; i += 4, s += 12, d += 16) {
            const __m128i x = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)),
                                                 _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 6)));
            const __m128i q = _mm_or_si128(_mm_and_si128(x, even), _mm_and_si128(_mm_slli_epi64(x, 8), odd));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(q, fourth));
        }
#endif
        // Four pixels from twelve bytes at a time.
        for (; i + 4 <= n; i += 4, s += 12, d += 16) {
            uint32_t w[3];
            std::memcpy(w, s, 12);
            const uint32_t q[4] = {(w[0] & 0xFFFFFF) | r.Fourth, (((w[0] >> 24) | (w[1] << 8)) & 0xFFFFFF) | r.Fourth,
                                   (((w[1] >> 16) | (w[2] << 16)) & 0xFFFFFF) | r.Fourth, (w[2] >> 8) | r.Fourth};
            std::memcpy(d, q, 16);
        }
        for (; i < n; ++i, s += 3, d += 4)
            PutPixel<Mode>(r, d, s);
        return true;
    } else {
        return false;
    }
}

// N target pixels from the source bytes at Offs; Wide: four bytes may be read at each.
template <int Mode>
inline void PutRow(const TPixRule& r, uint8_t* d, const uint8_t* s, const int32_t* Offs, int32_t n, bool Wide) {
    if constexpr (Mode == pmCopy3To4) {
        if (Wide) {
            for (int32_t i = 0; i < n; ++i, d += 4) {
                uint32_t v;
                std::memcpy(&v, s + Offs[i], 4);
                v = (v & 0xFFFFFF) | r.Fourth;
                std::memcpy(d, &v, 4);
            }
            return;
        }
    }
    for (int32_t i = 0; i < n; ++i)
        PutPixel<Mode>(r, d + i * r.DstBytes, s + Offs[i]);
}

// Nearest integer with ties to even, as the processor rounds in its default mode: adding and taking away
// 1.5 * 2^52 leaves no fraction bits (the compiler keeps both steps, as it does not reassociate
// floating-point sums). Exact for |v| < 2^51.
inline int32_t RoundHalfEven(double v) {
    constexpr double Magic = 6755399441055744.0;
    return static_cast<int32_t>((v + Magic) - Magic);
}

// The source pixel under a source coordinate: pixel i covers i <= x < i + 1. Taken as x - 0.5 rounded
// with ties to even, a target pixel whose corner falls on a source pixel's edge (every one of an image
// placed 1:1 at whole pixels) would take every even pixel twice and drop the odd ones.
inline int32_t FloorIndex(double v) {
    const int32_t i = RoundHalfEven(v);
    return i - (i > v);
}

// The source pixel of a source coordinate; false outside 0..n - 1. The coordinate is held near the
// block first, so that any value converts.
inline bool SourceIndex(double v, int32_t n, int32_t& i) {
    v = v > -2.0 ? v : -2.0; // a NaN too
    v = v < n + 2.0 ? v : n + 2.0;
    i = FloorIndex(v);
    return static_cast<uint32_t>(i) < static_cast<uint32_t>(n);
}

// The source index of coordinate V along N pixels: held at the edges when every target pixel has its
// source pixel (Inside), else none outside.
inline bool HeldIndex(bool inside, double v, int32_t n, int32_t& i) {
    if (!inside)
        return SourceIndex(v, n, i);
    i = std::clamp(FloorIndex(v), 0, n - 1);
    return true;
}

struct TTransferArgs {
    uint8_t* Dst;
    const uint8_t* Src;
    ptrdiff_t DstLine, SrcLine;
    const T2DTransf* SrcToDst;
    const T2DTransf* DstToSrc;
    int32_t DstCols, DstRows, SrcCols, SrcRows;
};

template <int Mode>
void TransferRowChecked(const TTransferArgs& a, const TPixRule& r, int32_t s, int32_t t0, int32_t t1) {
    const T2DTransf& m = *a.DstToSrc;
    uint8_t* row = a.Dst + s * a.DstLine;
    const double bx = m.A10 + m.A12 * s, by = m.A20 + m.A22 * s;
    if (m.A21 == 0) {
        // A view that is not rotated: the whole row takes one source row.
        int32_t w;
        if (!SourceIndex(by, a.SrcRows, w))
            return;
        const uint8_t* src = a.Src + w * a.SrcLine;
        for (int32_t t = t0; t <= t1; ++t) {
            int32_t c;
            if (SourceIndex(bx + m.A11 * t, a.SrcCols, c))
                PutPixel<Mode>(r, row + t * r.DstBytes, src + c * r.SrcBytes);
        }
        return;
    }
    for (int32_t t = t0; t <= t1; ++t) {
        int32_t c, w;
        if (SourceIndex(bx + m.A11 * t, a.SrcCols, c) && SourceIndex(by + m.A21 * t, a.SrcRows, w))
            PutPixel<Mode>(r, row + t * r.DstBytes, a.Src + w * a.SrcLine + c * r.SrcBytes);
    }
}

// The span of t where a + b t lies in 0..n, intersected into [lo, hi].
void ClipSpan(double a, double b, double n, double& lo, double& hi) {
    if (std::fabs(b) < 1e-300) {
        if (!(a >= 0 && a <= n))
            hi = lo - 1;
        return;
    }
    double u = -a / b, v = (n - a) / b;
    if (u > v)
        std::swap(u, v);
    lo = std::max(lo, u);
    hi = std::min(hi, v);
}

// Rows S0..S1 and columns T0..T1 of a view that is not rotated, or (Inside only) turned by no more
// than rounding: the source column of every target column is found once for each distinct row start,
// a source row taken again is copied whole from the row before, and a view at or near the raster's own
// scale copies its pieces of consecutive source columns as runs. A source row grows or falls along a
// target row, so a row whose two ends take the same source row takes it throughout; a row that does
// not is drawn pixel by pixel.
// Inside: every target pixel has its source pixel (the index is only held at the edges), else the
// pixels without one are left.
template <int Mode>
void TransferAxes(const TTransferArgs& a, const TPixRule& r, int32_t s0, int32_t s1, int32_t t0, int32_t t1,
                  bool inside) {
    const T2DTransf& m = *a.DstToSrc;
    const auto index = [inside](double v, int32_t n, int32_t& i) { return HeldIndex(inside, v, n, i); };
    const bool copyRows = WritesWholePixel<Mode>(r);
    const size_t n = static_cast<size_t>(t1 - t0 + 1);
    std::vector<int32_t> cols(n), offs(n);
    int32_t v0 = t0, v1 = t0 - 1;
    std::vector<int32_t> pieces; // where each piece of consecutive source columns starts, then v1 + 1
    // Inside, the least distance of a column's source coordinate from the next change of column: a row
    // start that moves by less (with the rounding error of the sums, bounded by Slack) keeps every
    // column. A coordinate on a pixel's edge leaves none.
    double margin = -1;
    const double slack = (std::fabs(m.A10) + std::fabs(m.A12) * std::max(std::abs(s0), std::abs(s1)) +
                          std::fabs(m.A11) * std::max(std::abs(t0), std::abs(t1)) + 1) *
                         0x1p-48;
    // The columns of a row starting at source column Bx.
    const auto columns = [&](double bx) {
        margin = inside ? HUGE_VAL : -1;
        for (int32_t t = t0; t <= t1; ++t) {
            int32_t c;
            const double v = bx + m.A11 * t;
            cols[static_cast<size_t>(t - t0)] = index(v, a.SrcCols, c) ? c : -1;
            if (inside) {
                margin = std::min(margin, std::fabs(v - std::nearbyint(v)));
            }
        }
        // The columns that take a source pixel are one run (the source column grows or falls with t).
        v0 = t0, v1 = t1;
        while (v0 <= v1 && cols[static_cast<size_t>(v0 - t0)] < 0)
            ++v0;
        while (v1 >= v0 && cols[static_cast<size_t>(v1 - t0)] < 0)
            --v1;
        pieces.clear();
        for (int32_t t = v0; t <= v1; ++t)
            if (t == v0 || cols[static_cast<size_t>(t - t0)] != cols[static_cast<size_t>(t - 1 - t0)] + 1)
                pieces.push_back(t);
        pieces.push_back(v1 + 1);
        // The source byte of each target column of the run.
        for (int32_t t = v0; t <= v1; ++t)
            offs[static_cast<size_t>(t - v0)] = cols[static_cast<size_t>(t - t0)] * r.SrcBytes;
    };
    double colsOf = 0;
    bool known = false;
    const uint8_t* last = nullptr; // the target row drawn from source row lastW with these columns
    int32_t lastW = -1;
    for (int32_t s = s0; s <= s1; ++s) {
        const double bx = m.A10 + m.A12 * s, by = m.A20 + m.A22 * s;
        if (!known || (bx != colsOf && !(std::fabs(bx - colsOf) + slack < margin))) {
            columns(bx);
            colsOf = bx;
            known = true;
            last = nullptr;
            lastW = -1;
        }
        uint8_t* row = a.Dst + s * a.DstLine;
        int32_t w, wEnd;
        if (m.A21 == 0 ? !index(by, a.SrcRows, w)
                       : !index(by + m.A21 * t0, a.SrcRows, w) || !index(by + m.A21 * t1, a.SrcRows, wEnd) ||
                             w != wEnd) {
            if (m.A21 != 0)
                for (int32_t t = t0; t <= t1; ++t) {
                    int32_t c, w1;
                    if (index(bx + m.A11 * t, a.SrcCols, c) && index(by + m.A21 * t, a.SrcRows, w1))
                        PutPixel<Mode>(r, row + t * r.DstBytes, a.Src + w1 * a.SrcLine + c * r.SrcBytes);
                }
            lastW = -1;
            continue;
        }
        const size_t runBytes = static_cast<size_t>(v1 - v0 + 1) * static_cast<size_t>(r.DstBytes);
        if (w == lastW && copyRows) {
            // A source row taken again (an enlarged view): the same pixels as the row before, copied whole.
            std::memcpy(row + v0 * r.DstBytes, last + v0 * r.DstBytes, runBytes);
            continue;
        }
        if (v0 > v1)
            continue;
        const uint8_t* src = a.Src + w * a.SrcLine;
        // Runs where the pieces are long, for a mode that has them (it writes nothing otherwise).
        bool done = pieces.size() - 1 <= std::max<size_t>(1, static_cast<size_t>(v1 - v0 + 1) / 16);
        for (size_t k = 0; done && k + 1 < pieces.size(); ++k) {
            const int32_t p = pieces[k];
            done = PutRun<Mode>(r, row + p * r.DstBytes, src + cols[static_cast<size_t>(p - t0)] * r.SrcBytes,
                                pieces[k + 1] - p);
        }
        if (!done)
            // A row with another after it in memory (above it, or below it for rows stored top down) can
            // be read a byte past its last pixel.
            PutRow<Mode>(r, row + v0 * r.DstBytes, src, offs.data(), v1 - v0 + 1,
                         a.SrcLine > 0 ? w + 1 < a.SrcRows : w > 0);
        last = row;
        lastW = w;
    }
}

// Every target pixel has its source pixel.
bool TargetInsideSource(const TTransferArgs& a) {
    const TDRect inSrc = TransformDRect(*a.DstToSrc, {0, 0, double(a.DstCols), double(a.DstRows)});
    return inSrc.X1 >= 0 && inSrc.Y1 >= 0 && inSrc.X2 <= a.SrcCols && inSrc.Y2 <= a.SrcRows;
}

// The first and last target rows that the source block covers, rounded outward and held in the target.
std::pair<int32_t, int32_t> CoveredRows(const TTransferArgs& a) {
    const TLRect box =
        DRectToLRectOut(TransformDRect(*a.SrcToDst, {0, 0, double(a.SrcCols), double(a.SrcRows)}));
    return {std::max(0, box.Y1), std::min(a.DstRows - 1, box.Y2)};
}

// Rows S0..S1 and columns T0..T1 of a view turned by a right angle against the raster (its rows along the
// raster's columns, as a raster stored across the map's axes shows): every target row takes one source
// column and every target column one source row, the same in each row. The source rows are found once, and
// a row that takes the source column of the row before is copied whole from it.
// Inside: every target pixel has its source pixel (the index is only held at the edges), else the pixels
// without one are left.
template <int Mode>
void TransferTurned(const TTransferArgs& a, const TPixRule& r, int32_t s0, int32_t s1, bool inside) {
    const T2DTransf& m = *a.DstToSrc;
    const auto index = [inside](double v, int32_t n, int32_t& i) { return HeldIndex(inside, v, n, i); };
    const bool copyRows = WritesWholePixel<Mode>(r);
    // The source row of each target column; those that take one are one run (the row grows or falls).
    std::vector<ptrdiff_t> offs(static_cast<size_t>(a.DstCols));
    int32_t v0 = a.DstCols, v1 = -1;
    for (int32_t t = 0; t < a.DstCols; ++t) {
        int32_t w;
        if (!index(m.A20 + m.A21 * t, a.SrcRows, w))
            continue;
        offs[static_cast<size_t>(t)] = w * a.SrcLine;
        v0 = std::min(v0, t);
        v1 = t;
    }
    if (v0 > v1)
        return;
    const size_t runBytes = static_cast<size_t>(v1 - v0 + 1) * static_cast<size_t>(r.DstBytes);
    const uint8_t* last = nullptr;
    int32_t lastC = -1;
    for (int32_t s = s0; s <= s1; ++s) {
        int32_t c;
        if (!index(m.A10 + m.A12 * s, a.SrcCols, c))
            continue;
        uint8_t* row = a.Dst + s * a.DstLine;
        if (c == lastC && copyRows) {
            std::memcpy(row + v0 * r.DstBytes, last + v0 * r.DstBytes, runBytes);
            continue;
        }
        const uint8_t* src = a.Src + c * r.SrcBytes;
        for (int32_t t = v0; t <= v1; ++t)
            PutPixel<Mode>(r, row + t * r.DstBytes, src + offs[static_cast<size_t>(t)]);
        last = row;
        lastC = c;
    }
}

template <int Mode> void Transfer(const TTransferArgs& a, const TPixRule& r) {
    const T2DTransf& m = *a.DstToSrc;
    const bool axes = m.A12 == 0 && m.A21 == 0;
    if (m.A11 == 0 && m.A22 == 0 && m.A12 != 0 && m.A21 != 0) {
        const bool inside = TargetInsideSource(a);
        const auto [s0, s1] = inside ? std::pair{0, a.DstRows - 1} : CoveredRows(a);
        TransferTurned<Mode>(a, r, s0, s1, inside);
        return;
    }
    if (TargetInsideSource(a)) {
        // Every target pixel has its source pixel: no bounds test (the clamp only guards the edges).
        // A turn of less than a pixel over the whole target is only rounding of the georeference.
        if (axes || (std::fabs(m.A21) * a.DstCols < 1 && std::fabs(m.A12) * a.DstRows < 1)) {
            TransferAxes<Mode>(a, r, 0, a.DstRows - 1, 0, a.DstCols - 1, true);
            return;
        }
        for (int32_t s = 0; s < a.DstRows; ++s) {
            uint8_t* row = a.Dst + s * a.DstLine;
            const double bx = m.A10 + m.A12 * s, by = m.A20 + m.A22 * s;
            for (int32_t t = 0; t < a.DstCols; ++t) {
                const int32_t c = std::clamp(FloorIndex(bx + m.A11 * t), 0, a.SrcCols - 1);
                const int32_t w = std::clamp(FloorIndex(by + m.A21 * t), 0, a.SrcRows - 1);
                PutPixel<Mode>(r, row + t * r.DstBytes, a.Src + w * a.SrcLine + c * r.SrcBytes);
            }
        }
        return;
    }
    // Only the rows and, in each, the span of columns that the source block covers.
    const auto [s0, s1] = CoveredRows(a);
    if (axes) {
        // Every row takes the same columns.
        double lo = 0, hi = a.DstCols - 1;
        ClipSpan(m.A10, m.A11, a.SrcCols, lo, hi);
        if (hi < lo)
            return;
        const int32_t t0 = std::max(0, static_cast<int32_t>(std::floor(lo)) - 1);
        const int32_t t1 = std::min(a.DstCols - 1, static_cast<int32_t>(std::ceil(hi)) + 1);
        TransferAxes<Mode>(a, r, s0, s1, t0, t1, false);
        return;
    }
    for (int32_t s = s0; s <= s1; ++s) {
        double lo = 0, hi = a.DstCols - 1;
        ClipSpan(m.A10 + m.A12 * s, m.A11, a.SrcCols, lo, hi);
        ClipSpan(m.A20 + m.A22 * s, m.A21, a.SrcRows, lo, hi);
        if (hi < lo)
            continue;
        const int32_t t0 = std::max(0, static_cast<int32_t>(std::floor(lo)) - 1);
        const int32_t t1 = std::min(a.DstCols - 1, static_cast<int32_t>(std::ceil(hi)) + 1);
        TransferRowChecked<Mode>(a, r, s, t0, t1);
    }
}

} // namespace

void TBaseBitmap::TransformBits(uint8_t* Dst, const uint8_t* Src, ptrdiff_t DstLine, ptrdiff_t SrcLine,
                                const T2DTransf& SrcToDst, const T2DTransf& DstToSrc, int32_t DstCols,
                                int32_t DstRows, int32_t SrcCols, int32_t SrcRows, int32_t Fill) {
    try {
        if (DstCols <= 0 || DstRows <= 0)
            return;
        if (SrcCols <= 0 || SrcRows <= 0) {
            if (Fill >= 0)
                FillTarget({Dst, DstLine}, DstCols, DstRows, uint8_t(Fill));
            return;
        }
        if (!Dst || !Src)
            throw platform::Exception("no pixels");
        TPixRule r;
        r.SrcBytes = std::max(1, fPixBytes);
        r.DstBytes = std::max(1, DstBitsPerPixel / 8);
        int mode = pmNone;
        if (DstBitsPerPixel <= 8) {
            mode = r.SrcBytes == 1 ? (FIndexMap ? pmMapIndex : pmIndex) : r.SrcBytes == 3 ? pmRgbToIndex : pmNone;
            r.Tab15 = ColorsCtx().TabIdx15.data();
            r.IndexMap = FIndexMap;
        } else {
            const double alpha = FOwn ? FOwn->XAlpha() : 1.0;
            const bool inv = FHDR.Invertuj != 0;
            for (int b = 0; b < 256; ++b) {
                // A layer drawn with transparency shows the colours as they are.
                int v = b;
                if (alpha == 1.0 && KorJas != 0)
                    v = std::clamp((inv ? 255 - b : b) + KorJas, 0, 255);
                else if (alpha == 1.0 && inv)
                    v = 255 - b;
                r.Lut[b] = static_cast<uint8_t>(v);
            }
            r.N = std::min({3, r.SrcBytes, r.DstBytes});
            bool identity = true;
            for (int b = 0; b < 256; ++b)
                identity = identity && r.Lut[b] == b;
            mode = identity && r.N == 3 ? pmCopy3 : pmBytes;

            if (r.SrcBytes == 1) {
                // A palette index shows its colour: a target of more than 8 bits has no palette.
                r.N = std::min(3, r.DstBytes);
                for (int i = 0; i < 256; ++i)
                    r.Pal[i] = {r.Lut[DrawColors[i].Blue], r.Lut[DrawColors[i].Green],
                                r.Lut[DrawColors[i].Red]};
                mode = pmPalette;
            }
            if (FEmptyByte >= 0) {
                r.WholePixel = true;
                r.Empty = uint8_t(FEmptyByte);
                r.Fourth = uint32_t(r.Empty) << 24;
                if (mode == pmCopy3 && r.DstBytes == 4 && r.SrcBytes == 3)
                    mode = pmCopy3To4;
            }
        }
        const TTransferArgs a{Dst,       Src,     DstLine, SrcLine, &SrcToDst,
                              &DstToSrc, DstCols, DstRows, SrcCols, SrcRows};
        if (Fill >= 0) {
            // A target whose every byte the transfer writes is not filled first: its pixels are written
            // whole with the fill's byte where the source has none.
            const bool whole = mode != pmNone && ScanLineBytes(DstCols, DstBitsPerPixel) == DstCols * r.DstBytes;
            if (!whole || !TargetInsideSource(a)) {
                FillTarget({Dst, DstLine}, DstCols, DstRows, uint8_t(Fill));
            } else if (DstBitsPerPixel > 8) {
                if (!r.WholePixel) {
                    r.WholePixel = true;
                    r.Empty = uint8_t(Fill);
                    r.Fourth = uint32_t(r.Empty) << 24;
                }
                if (mode == pmCopy3 && r.DstBytes == 4 && r.SrcBytes == 3)
                    mode = pmCopy3To4;
                else if (mode == pmCopy3 && r.DstBytes > 3)
                    mode = pmBytes;
            }
        }
        switch (mode) {
        case pmIndex:
            Transfer<pmIndex>(a, r);
            break;
        case pmMapIndex:
            Transfer<pmMapIndex>(a, r);
            break;
        case pmCopy3To4:
            Transfer<pmCopy3To4>(a, r);
            break;
        case pmRgbToIndex:
            Transfer<pmRgbToIndex>(a, r);
            break;
        case pmBytes:
            Transfer<pmBytes>(a, r);
            break;
        case pmCopy3:
            Transfer<pmCopy3>(a, r);
            break;
        case pmPalette:
            Transfer<pmPalette>(a, r);
            break;
        default:
            break;
        }
    } catch (...) {
        throw platform::Exception("Nekde v nakresli");
    }
}

} // namespace tarvo
