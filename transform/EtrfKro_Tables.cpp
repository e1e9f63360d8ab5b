// The transformer's tables: the text grid and quasigeoid, the published GeoTIFF grids, the binary cache
// and where they are looked for.
#include "transform/EtrfKro.h"

#include "foundation/DSysUtil_Files.h" // InstallSearchDirs, FolderProvider, IniFileName
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Path.h"

#include <tiffio.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace tarvo {

namespace {

constexpr int32_t CacheMagic = 0x0E00BC1A;
// The node arrays start after two 4-byte integers and the two packed descriptors: 8 + 60 + 56 =
// 124 bytes. The descriptors are copied byte for byte, so a change to either struct changes the
// cache format as well.
constexpr size_t CacheHead = 8 + sizeof(TTable_yx_Dsc) + sizeof(TCR_Geoid_Dsc);
static_assert(CacheHead == 124);
// Marks a node for which the source gave no value. The readers fill their arrays with it first, so
// a gap stays distinct from a true zero.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Far above the national tables; keeps a bad header from asking for huge arrays.
constexpr int64_t MaxNodes = int64_t(1) << 24;

// The null for other versions also serves LoadTables as its test of whether a version has tables
// at all.
const char* TableName(uint32_t Verze) {
    return Verze == 1 ? "table_yx_3_v1005.dat" : Verze == 2 ? "table_yx_3_v1202.dat" : nullptr;
}
const char* BinName(uint32_t Verze) {
    return Verze == 1 ? "EtrKro2_Dat.bin" : Verze == 2 ? "EtrKro3_Dat.bin" : nullptr;
}
constexpr const char* GeoidName = "CR-2005_v1005.dat";

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // The carriage return is cut only at the end, where files with CR LF line ends leave it,
    // because ForEachLine splits at the line feed alone.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Columns from and to, counted from 1, trimmed.
std::string_view Columns(std::string_view line, size_t from, size_t to) {
    // A line that ends before the field gives an empty view, which both parsers refuse. A line
    // that ends inside the field gives what there is. Columns 9 to 17 become substr(8, 9).
    if (line.size() < from)
        return {};
    return Trim(line.substr(from - 1, to - from + 1));
}

bool ParseInt(std::string_view s, int64_t& v) {
    // std::from_chars does not accept a leading plus sign, so it is taken off first.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole field has to be consumed: "12a" stops at the letter and is refused, and a number
    // too large for int64_t is refused through the error code.
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseNumber(std::string_view s, double& v) {
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // std::from_chars also reads "inf" and "nan" as numbers; isfinite keeps them out of the
    // tables.
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// Calls f for each line without its line feed until f returns false. A line feed at the very end
// adds no empty line: "a\nb\n" gives two calls.
template <class F> void ForEachLine(std::string_view text, F&& f) {
    while (!text.empty()) {
        const size_t e = text.find('\n');
        const std::string_view line = text.substr(0, e);
        if (!f(line))
            return;
        if (e == std::string_view::npos)
            return;
        text.remove_prefix(e + 1);
    }
}

// The node index of a coordinate on a lattice, when it lies within 1 m of a node inside the count.
bool LatticeIndex(double v, double v0, double step, int32_t count, int64_t& idx) {
    // With v0 = 1000 and step = 2000, v = 5000.6 gives f = 2.0003, index 2 and node 5000; it is
    // 0.6 away and accepted. v = 5002 rounds to the same node but is 2 away and refused. A zero
    // step gives a quotient that is not finite, which must not reach llround.
    const double f = (v - v0) / step;
    if (!std::isfinite(f))
        return false;
    idx = std::llround(f);
    return idx >= 0 && idx < count && std::fabs(v - (v0 + double(idx) * step)) <= 1;
}

// A GeoTIFF of float samples with its node positions: the node of column c and row r lies at
// (X0 + c·dX, Y0 − r·dY) in model coordinates.
struct TGeoGrid {
    uint32_t width = 0, height = 0, bands = 0;
    double X0 = 0, Y0 = 0, dX = 0, dY = 0;
    double noData = NaN;
    std::vector<float> v; // (r·width + c)·bands + band
    // Turns the file's no-data value into NaN, so callers deal with one marker for a gap. When the
    // file declares none, noData is NaN and samples pass unchanged.
    double At(uint32_t c, uint32_t r, uint32_t band) const {
        const double x = v[(size_t(r) * width + c) * bands + band];
        return std::isnan(noData) || x != noData ? x : NaN;
    }
};

// The non-zero result tells libtiff that the message was handled, so its global handlers print
// nothing. Failures are still seen through the return values of the calls.
int Quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// The values of a tag as libtiff knows it: registered by another reader of the program or anonymous.
template <class T> bool TagArray(TIFF* t, uint32_t tag, TIFFDataType type, const T*& data, uint32_t& count) {
    const TIFFField* f = TIFFFieldWithTag(t, tag);
    // The data is cast to T below, so the type libtiff holds for the tag must be the one the
    // caller asked for.
    if (!f || TIFFFieldDataType(f) != type)
        return false;
    void* p = nullptr;
    // TIFFGetField is variadic, and its arguments depend on how the tag was registered: a pointer
    // alone, a 32-bit count and a pointer, or a 16-bit count and a pointer. The compiler cannot
    // check this, and a count variable of the wrong width would corrupt the result.
    if (!TIFFFieldPassCount(f)) {
        if (!TIFFGetField(t, tag, &p) || !p)
            return false;
        count = type == TIFF_ASCII ? uint32_t(std::strlen(static_cast<const char*>(p))) : 1;
    } else if (TIFFFieldReadCount(f) == TIFF_VARIABLE2) {
        if (!TIFFGetField(t, tag, &count, &p))
            return false;
    } else {
        uint16_t n = 0;
        if (!TIFFGetField(t, tag, &n, &p))
            return false;
        count = n;
    }
    // The array belongs to libtiff, so it must be used before TIFFClose and not freed here.
    data = static_cast<const T*>(p);
    return p != nullptr;
}

bool ReadSamples(TIFF* t, TGeoGrid& g) {
    uint16_t bits = 0, format = SAMPLEFORMAT_UINT, planar = PLANARCONFIG_CONTIG;
    // The defaulted getters supply the standard's value for an absent tag. A file without a sample
    // format therefore counts as unsigned integers and is refused below.
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
    // Rows are copied as raw 32-bit floats through the scanline calls, which do not work on tiled
    // images.
    if (bits != 32 || format != SAMPLEFORMAT_IEEEFP || TIFFIsTiled(t))
        return false;
    g.v.assign(size_t(g.width) * g.height * g.bands, 0);
    const tmsize_t line = TIFFScanlineSize(t);
    // Interleaved bands share a row, separate bands have a row each. With width 10 and 2 bands
    // that is 20 floats in one pass over the rows, or 10 floats in each of two passes.
    const size_t perLine = planar == PLANARCONFIG_CONTIG ? size_t(g.width) * g.bands : g.width;
    if (line < 0 || size_t(line) < perLine * sizeof(float))
        return false;
    // The extra element covers a row whose byte count is not a multiple of four.
    std::vector<float> buf(size_t(line) / sizeof(float) + 1);
    const uint32_t planes = planar == PLANARCONFIG_CONTIG ? 1 : g.bands;
    for (uint32_t s = 0; s < planes; ++s)
        for (uint32_t r = 0; r < g.height; ++r) {
            // Rows are asked for in rising order within a band, since compressed strips can only
            // be decoded forwards.
            if (TIFFReadScanline(t, buf.data(), r, uint16_t(s)) < 0)
                return false;
            for (uint32_t c = 0; c < g.width; ++c)
                if (planes == 1)
                    std::memcpy(&g.v[(size_t(r) * g.width + c) * g.bands], &buf[size_t(c) * g.bands],
                                g.bands * sizeof(float));
                else
                    g.v[(size_t(r) * g.width + c) * g.bands + s] = buf[c];
        }
    return true;
}

bool ReadGeoTags(TIFF* t, TGeoGrid& g) {
    const double *scale = nullptr, *tie = nullptr;
    const uint16_t* keys = nullptr;
    uint32_t ns = 0, nt = 0, nk = 0;
    // Two scales and one tie point of six numbers are the least that the formulas below read.
    if (!TagArray(t, 33550, TIFF_DOUBLE, scale, ns) || ns < 2 || !TagArray(t, 33922, TIFF_DOUBLE, tie, nt) ||
        nt < 6)
        return false;
    bool pixelIsArea = true; // the GeoTIFF default
    if (TagArray(t, 34735, TIFF_SHORT, keys, nk) && nk >= 4) {
        // Four header values come before entries of four values each. The count stated in the
        // header is limited to what the array holds: 16 values leave room for 3 entries.
        const uint32_t count = std::min<uint32_t>(keys[3], (nk - 4) / 4);
        for (uint32_t k = 0; k < count; ++k) {
            const uint16_t* e = keys + 4 + 4 * k;
            // A zero in the second place means that the value stands in the entry itself, in the
            // fourth place.
            if (e[0] == 1025 && e[1] == 0)
                pixelIsArea = e[3] != 2;
        }
    }
    g.dX = scale[0];
    g.dY = scale[1];
    // The tie point joins a raster position to a model position, and the first node is worked back
    // from it. If pixels are areas, the tie refers to a pixel corner and the node lies half a step
    // inside: tie (0, 0) at (-900000, -920000) with steps of 2000 gives X0 = -899000 and Y0 =
    // -921000. The signs differ because rows run downwards while northing grows upwards.
    g.X0 = tie[3] - tie[0] * g.dX + (pixelIsArea ? g.dX / 2 : 0);
    g.Y0 = tie[4] + tie[1] * g.dY - (pixelIsArea ? g.dY / 2 : 0);
    const char* nodata = nullptr;
    uint32_t nn = 0;
    // A no-data text that is not a finite number leaves noData at NaN, so no sample is replaced.
    if (TagArray(t, 42113, TIFF_ASCII, nodata, nn)) {
        double v;
        if (ParseNumber(Trim(std::string_view(nodata, std::strlen(nodata))), v))
            g.noData = v;
    }
    return std::isfinite(g.X0) && std::isfinite(g.Y0) && g.dX > 0 && g.dY > 0 && std::isfinite(g.dX) &&
           std::isfinite(g.dY);
}

bool ReadGeoTiff(std::string_view bytes, uint32_t bands, TGeoGrid& g) {
    // libtiff is given a descriptor, so the bytes go into an anonymous file in memory and nothing
    // is written to disk.
    const int fd = memfd_create("etrf-grid", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    platform::TFileHandle owner(fd);
    if (!platform::WriteAll(fd, bytes.data(), bytes.size()) || lseek(fd, 0, SEEK_SET) != 0)
        return false;
    TIFFOpenOptions* o = TIFFOpenOptionsAlloc();
    if (!o)
        return false;
    // Limits any single allocation by libtiff to 256 MiB, whatever sizes the header claims.
    TIFFOpenOptionsSetMaxSingleMemAlloc(o, tmsize_t(1) << 28);
    TIFFOpenOptionsSetErrorHandlerExtR(o, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(o, Quiet, nullptr);
    // The "m" in the mode turns off memory mapping of the input.
    TIFF* t = TIFFFdOpenExt(fd, "grid", "rm", o);
    // libtiff takes over the settings while opening, so the options can be freed at once, also
    // when the open failed.
    TIFFOpenOptionsFree(o);
    if (!t)
        return false;
    uint16_t spp = 1;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &g.width);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &g.height);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    g.bands = spp;
    // The order matters, since && stops at the first failure: ReadSamples allocates from the
    // header's numbers and must come after the size tests. Six nodes each way are what Interpol6
    // needs.
    const bool ok = spp == bands && g.width >= 6 && g.height >= 6 &&
                    int64_t(g.width) * g.height <= MaxNodes && ReadGeoTags(t, g) && ReadSamples(t, g);
    TIFFClose(t); // closes fd as well
    // Up to TIFFClose the owner answers for the descriptor on the early returns. It must let go
    // here, or the same number would be closed twice.
    owner.Release();
    return ok;
}

// A text field put into a cache head.
template <class T> void Put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Describes the sources by path, size and modification time to the nanosecond, so a replaced or
// moved table makes the user's cache stale. A file of 120 bytes changed at 100 s and 5 ns gives
// "v1", then on a new line "/a/x.dat 120 100.5". Sources that cannot be found are left out.
std::string CacheKey(uint32_t Verze, const std::vector<std::string>& sources) {
    std::string key = "v" + std::to_string(Verze);
    for (const std::string& s : sources) {
        struct stat st {};
        if (stat(s.c_str(), &st) != 0)
            continue;
        key += "\n" + s + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
               std::to_string(st.st_mtim.tv_nsec);
    }
    return key;
}

// A failed read looks like an empty file. Both uses in LoadTables cope with that: a key starts
// with "v" and so never equals an empty text, and LoadBinCache refuses fewer than 124 bytes.
std::string ReadOrEmpty(const std::string& name) {
    std::string bytes;
    int err = 0;
    if (name.empty() || platform::ReadFileInto(name, bytes, err) != platform::TReadFail::None)
        return {};
    return bytes;
}

} // namespace

// Needs the lattice in FP_O, so SetGridHeader has to run first. Nodes that the text does not list
// stay NaN.
bool TEtrfKro2000::LoadGridText(std::string_view text) {
    const TTable_yx_Dsc& g = FP_O;
    Fdyta.assign(size_t(g.ny) * g.nx, NaN);
    Fdxta.assign(size_t(g.ny) * g.nx, NaN);
    int32_t lines = 0;
    bool ok = true;
    ForEachLine(text, [&](std::string_view line) {
        ++lines;
        int64_t y, x, i, j;
        double dy, dx;
        // A line without two whole numbers in front is passed over as no node line. Once both are
        // there, a bad offset or a position off the lattice refuses the whole table.
        if (!ParseInt(Columns(line, 1, 8), y) || !ParseInt(Columns(line, 9, 17), x))
            return true;
        ok = ParseNumber(Columns(line, 18, 25), dy) && ParseNumber(Columns(line, 26, 33), dx) &&
             LatticeIndex(double(y), g.dy0, g.dkrokY, g.ny, i) &&
             LatticeIndex(double(x), g.dx0, g.dkrokX, g.nx, j);
        if (ok) {
            // The Y index runs fastest. With ny = 100, node i = 3, j = 2 is element 203.
            // LoadGridTiff and the cache use the same layout.
            Fdyta[size_t(j) * g.ny + size_t(i)] = dy;
            Fdxta[size_t(j) * g.ny + size_t(i)] = dx;
        }
        return ok;
    });
    // Counts every line visited, including those passed over.
    FP_O.n = lines;
    return ok;
}

bool TEtrfKro2000::LoadGeoidText(std::string_view text) {
    int line = 0;
    int64_t nlam = 0, nfi = 0, count = 0;
    bool ok = true;
    double first[2] = {0, 0}, last[2] = {0, 0};
    Fhg.clear();
    ForEachLine(text, [&](std::string_view s) {
        ++line;
        if (line == 1) {
            // Five columns hold at most 99999, so the product cannot overflow int64_t before it is
            // compared with the limit.
            ok = ParseInt(Columns(s, 1, 5), nlam) && ParseInt(Columns(s, 6, 10), nfi) && nlam >= 2 &&
                 nfi >= 2 && nlam * nfi <= MaxNodes;
            if (ok)
                Fhg.assign(size_t(nlam * nfi), NaN);
            return ok;
        }
        if (line == 2)
            return true;
        double b, l, n;
        // Only a blank line with no line feed after it is accepted here; a blank line further up
        // fails the parse and refuses the table.
        if (Trim(s).empty() && s.data() + s.size() == text.data() + text.size())
            return true; // the end of the last line
        // The test of count guards the write into Fhg against a file with more nodes than its
        // first line announced.
        ok = ParseNumber(Columns(s, 1, 9), b) && ParseNumber(Columns(s, 10, 18), l) &&
             ParseNumber(Columns(s, 19, 28), n) && count < nlam * nfi;
        if (!ok)
            return false;
        if (count == 0)
            first[0] = b, first[1] = l;
        last[0] = b, last[1] = l;
        // Nodes are stored in the order of the file. It must run from the south-west with
        // longitude fastest, because LoadGeoidTiff fills the same array that way.
        Fhg[size_t(count++)] = n;
        return true;
    });
    if (!ok || count < 2)
        return false;
    FG_O.nlam = int32_t(nlam);
    FG_O.nfi = int32_t(nfi);
    FG_O.af1 = first[0];
    FG_O.al1 = first[1];
    FG_O.afn = last[0];
    FG_O.aln = last[1];
    // n nodes span n - 1 steps: longitudes 12 to 13 with 5 nodes give 0.25. At least two nodes
    // each way were required above, so the divisor is not zero.
    FG_O.dkrokL = (FG_O.aln - FG_O.al1) / double(nlam - 1);
    FG_O.dkrokF = (FG_O.afn - FG_O.af1) / double(nfi - 1);
    return FG_O.dkrokL > 0 && FG_O.dkrokF > 0;
}

bool TEtrfKro2000::LoadGridTiff(std::string_view bytes) {
    TGeoGrid t;
    if (!ReadGeoTiff(bytes, 2, t))
        return false;
    const TTable_yx_Dsc& g = FP_O;
    Fdyta.assign(size_t(g.ny) * g.nx, NaN);
    Fdxta.assign(size_t(g.ny) * g.nx, NaN);
    // Model coordinates are easting = −Y, northing = −X; the bands the easting and northing offsets.
    for (uint32_t r = 0; r < t.height; ++r)
        for (uint32_t c = 0; c < t.width; ++c) {
            int64_t i, j;
            // Both axes are reversed against the model, so easting -700000 is Y = 700000. One node
            // off the lattice refuses the file, while lattice nodes that the image does not cover
            // stay NaN.
            if (!LatticeIndex(-(t.X0 + c * t.dX), g.dy0, g.dkrokY, g.ny, i) ||
                !LatticeIndex(-(t.Y0 - r * t.dY), g.dx0, g.dkrokX, g.nx, j))
                return false;
            // The offsets change sign together with the axes. A gap stays a gap, as the negative
            // of NaN is NaN.
            Fdyta[size_t(j) * g.ny + size_t(i)] = -t.At(c, r, 0);
            Fdxta[size_t(j) * g.ny + size_t(i)] = -t.At(c, r, 1);
        }
    FP_O.n = int32_t(t.width * t.height);
    return true;
}

bool TEtrfKro2000::LoadGeoidTiff(std::string_view bytes) {
    TGeoGrid t;
    if (!ReadGeoTiff(bytes, 1, t))
        return false;
    // Unlike the correction grid, the quasigeoid takes its lattice from the file itself.
    FG_O.nlam = int32_t(t.width);
    FG_O.nfi = int32_t(t.height);
    FG_O.dkrokL = t.dX;
    FG_O.dkrokF = t.dY;
    FG_O.al1 = t.X0;
    FG_O.aln = t.X0 + (t.width - 1) * t.dX;
    FG_O.afn = t.Y0;
    // Y0 is the northernmost row, so the southern edge is counted back from it: 3 rows of step 0.5
    // with Y0 = 51 give af1 = 50.
    FG_O.af1 = t.Y0 - (t.height - 1) * t.dY;
    Fhg.assign(size_t(t.width) * t.height, NaN);
    // Rows of the image run from the north, those of the table from the south.
    for (uint32_t r = 0; r < t.height; ++r)
        for (uint32_t c = 0; c < t.width; ++c)
            Fhg[size_t(t.height - 1 - r) * t.width + c] = t.At(c, r, 0);
    return true;
}

// No member changes until every test has passed, so LoadTables can try one cache after another and
// then fall back to the tables.
bool TEtrfKro2000::LoadBinCache(std::string_view bytes, uint32_t Verze) {
    if (bytes.size() < CacheHead)
        return false;
    int32_t magic, version;
    TTable_yx_Dsc p;
    TCR_Geoid_Dsc q;
    // Copied with memcpy because the bytes of a view need not be aligned for these types.
    std::memcpy(&magic, bytes.data(), 4);
    std::memcpy(&version, bytes.data() + 4, 4);
    std::memcpy(&p, bytes.data() + 8, sizeof p);
    std::memcpy(&q, bytes.data() + 8 + sizeof p, sizeof q);
    if (magic != CacheMagic || version != int32_t(Verze) || p.ny < 6 || p.nx < 6 || q.nlam < 6 || q.nfi < 6 ||
        int64_t(p.ny) * p.nx > MaxNodes || int64_t(q.nlam) * q.nfi > MaxNodes)
        return false;
    const size_t grid = size_t(p.ny) * size_t(p.nx), geoid = size_t(q.nlam) * size_t(q.nfi);
    // The size must match exactly, so a cut or extended file is refused before anything is copied.
    // Two tables of 6 by 6 nodes take 124 + 8 * (72 + 36) = 988 bytes.
    if (bytes.size() != CacheHead + 8 * (2 * grid + geoid))
        return false;
    const bool steps = p.dkrokY > 0 && p.dkrokX > 0 && q.dkrokF > 0 && q.dkrokL > 0 && std::isfinite(p.dy0) &&
                       std::isfinite(p.dx0) && std::isfinite(q.al1) && std::isfinite(q.af1);
    if (!steps)
        return false;
    FP_O = p;
    FG_O = q;
    const char* d = bytes.data() + CacheHead;
    Fdyta.resize(grid);
    Fdxta.resize(grid);
    Fhg.resize(geoid);
    std::memcpy(Fdyta.data(), d, 8 * grid);
    std::memcpy(Fdxta.data(), d + 8 * grid, 8 * grid);
    std::memcpy(Fhg.data(), d + 16 * grid, 8 * geoid);
    return true;
}

// The order of the parts must stay that of LoadBinCache. The array lengths are not stored but
// follow from the descriptors, so both tables must be loaded when this is called.
std::string TEtrfKro2000::BinCacheBytes(uint32_t Verze) const {
    std::string out;
    out.reserve(CacheHead + 8 * (Fdyta.size() + Fdxta.size() + Fhg.size()));
    Put(out, CacheMagic);
    Put(out, int32_t(Verze));
    Put(out, FP_O);
    Put(out, FG_O);
    out.append(reinterpret_cast<const char*>(Fdyta.data()), 8 * Fdyta.size());
    out.append(reinterpret_cast<const char*>(Fdxta.data()), 8 * Fdxta.size());
    out.append(reinterpret_cast<const char*>(Fhg.data()), 8 * Fhg.size());
    return out;
}

std::string TEtrfKro2000::GetTableFileName(uint32_t Verze) const {
    const char* name = TableName(Verze);
    return name ? FindInDirs(FFolders, name) : std::string();
}

std::string TEtrfKro2000::GetBinFileName(uint32_t Verze) const {
    if (!BinName(Verze) || FCacheDir.empty())
        return {};
    return platform::IncludeTrailingPathDelimiter(FCacheDir) + BinName(Verze);
}

// Tries the user's cache, then the program's cache, then the source tables. FFolders and FCacheDir
// must already be set, since the lookups use them and not the argument.
void TEtrfKro2000::LoadTables(uint32_t Verze, const TEtrfKroFiles& files) {
    if (!TableName(Verze))
        return;
    // The text tables when present, else the published grids (they serve version 1).
    std::string grid = GetTableFileName(Verze);
    const bool gridText = !grid.empty();
    if (!gridText && Verze == 1)
        grid = FindInDirs(FFolders, GridTiffName);
    std::string geoid = FindInDirs(FFolders, GeoidName);
    const bool geoidText = !geoid.empty();
    if (!geoidText)
        geoid = FindInDirs(FFolders, GeoidTiffName);

    // The key names the sources chosen above, so a text table that appears later and displaces a
    // published grid also makes the cache stale.
    const std::string key = CacheKey(Verze, {grid, geoid});
    const std::string bin = GetBinFileName(Verze);
    // The short key is compared first; the large cache file is read only when it matches.
    if (!bin.empty() && ReadOrEmpty(bin + ".key") == key && LoadBinCache(ReadOrEmpty(bin), Verze)) {
        JeXY = JeHG = true;
        return;
    }
    // This cache has no key file and is judged by its header and size alone. It therefore wins
    // over source tables found in the folders.
    if (!files.ProgramDir.empty() &&
        LoadBinCache(ReadOrEmpty(platform::IncludeTrailingPathDelimiter(files.ProgramDir) + BinName(Verze)),
                     Verze)) {
        JeXY = JeHG = true;
        return;
    }
    // The grid readers take the lattice from FP_O, so it has to be set before either of them runs.
    SetGridHeader();
    JeXY = !grid.empty() && (gridText ? LoadGridText(platform::ReadWholeFile(grid))
                                      : LoadGridTiff(platform::ReadWholeFile(grid)));
    JeHG = !geoid.empty() && (geoidText ? LoadGeoidText(platform::ReadWholeFile(geoid))
                                        : LoadGeoidTiff(platform::ReadWholeFile(geoid)));
    // A reader that fails midway leaves a partly filled array; it is emptied so that the data
    // agrees with the flag. The two tables are independent, and one may be loaded without the
    // other.
    if (!JeXY) {
        Fdyta.clear();
        Fdxta.clear();
    }
    if (!JeHG)
        Fhg.clear();
    // The cache format has room only for both tables together, so a single one is not cached.
    if (!JeXY || !JeHG || bin.empty())
        return;
    // A cache that cannot be written leaves the transformer working from the tables.
    try {
        platform::ForceDirectories(FCacheDir, 0700);
        // The old key goes first and the new one is written last. If the work is interrupted in
        // between, the cache has no key and is not used, rather than new data standing beside an
        // old key.
        std::remove((bin + ".key").c_str());
        platform::WriteFileAtomic(bin, BinCacheBytes(Verze));
        platform::WriteFileAtomic(bin + ".key", key);
    } catch (const platform::Exception&) {
    }
}

TEtrfKroFiles EtrfKroDefaultFiles() {
    // The order in which folders are added is their priority: the settings file, the installation,
    // PROJ_DATA, the system's PROJ folder, the user's PROJ folder.
    TEtrfKroFiles f;
    const TFolderProvider& env = FolderProvider();
    const std::string ini = IniFileName();
    if (!ini.empty()) {
        try {
            platform::TMemIniFile settings(ini);
            f.Folders.push_back(settings.ReadString("Transformace", "SlozkaTabulek", ""));
        } catch (const platform::Exception&) {
            // An unreadable settings file leaves the other folders.
        }
    }
    for (const std::string& d : InstallSearchDirs())
        f.Folders.push_back(d);
    const std::string projData = env.EnvVar("PROJ_DATA");
    // Splits at colons: "/a:/b" gives "/a" and "/b". The <= lets the loop run once for an unset
    // variable, which adds one empty entry, as a colon at the end does too.
    for (size_t s = 0; s <= projData.size();) {
        const size_t e = std::min(projData.find(':', s), projData.size());
        f.Folders.push_back(projData.substr(s, e - s));
        s = e + 1;
    }
    f.Folders.push_back("/usr/share/proj");
    // PROJ's user folder lies in the user's data folder, taken by the same home-folder rule as the cache.
    if (const std::string data = env.AppDataDir(); !data.empty())
        f.Folders.push_back(platform::IncludeTrailingPathDelimiter(data) + "proj");
    f.CacheDir = platform::UserCacheDir(env.EnvVar("XDG_CACHE_HOME"), env.EnvVar("HOME"));
    f.ProgramDir = AppDirNoDelim();
    return f;
}

} // namespace tarvo
