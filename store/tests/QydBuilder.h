// A sample drawing written byte by byte at the offsets of the file format, without the production
// records or codecs, so that readers are checked against bytes of other code; the benchmarks build
// their large drawings with it too.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>
#include <zlib.h>

namespace tarvo::test {

using TBuf = std::vector<uint8_t>;

inline void PutU8(TBuf& b, size_t off, uint8_t v) {
    if (b.size() < off + 1)
        b.resize(off + 1);
    b[off] = v;
}
inline void PutU16(TBuf& b, size_t off, uint16_t v) {
    PutU8(b, off, uint8_t(v & 0xFF));
    PutU8(b, off + 1, uint8_t(v >> 8));
}
inline void PutI32(TBuf& b, size_t off, int32_t v) {
    const auto u = uint32_t(v);
    PutU16(b, off, uint16_t(u & 0xFFFF));
    PutU16(b, off + 2, uint16_t(u >> 16));
}
inline void PutF64(TBuf& b, size_t off, double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    PutI32(b, off, int32_t(uint32_t(u & 0xFFFFFFFF)));
    PutI32(b, off + 4, int32_t(uint32_t(u >> 32)));
}
inline void PutBytes(TBuf& b, size_t off, std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i)
        PutU8(b, off + i, uint8_t(s[i]));
}
inline void Append(TBuf& to, const TBuf& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// Radix-50 word of three characters, computed here independently of the library.
inline uint16_t Rad50(std::string_view three) {
    constexpr std::string_view alphabet = " ABCDEFGHIJKLMNOPQRSTUVWXYZ$._0123456789";
    uint16_t w = 0;
    for (char c : three)
        w = uint16_t(w * 40 + alphabet.find(c));
    return w;
}

struct TQydSample {
    uint8_t TypRepository = 2;
    uint8_t VykTy_ = 0;
    uint8_t VykVer0 = 0;
    uint8_t VykVer1 = 5;
    bool WithTextAndSymbol = false;
};

// Every record head: type, level, feature, OID, limits, DLen, EFlag, ALen_, display header.
inline TBuf Head(uint8_t typ, uint8_t lvl, uint16_t idf, int32_t oid, const int32_t (&lim)[4], int32_t dlen,
                 uint16_t eflag, uint16_t alen, uint8_t penC = 0) {
    TBuf b;
    PutU8(b, 0, typ);
    PutU8(b, 1, lvl);
    PutU16(b, 2, idf);
    PutI32(b, 4, oid);
    for (int i = 0; i < 4; ++i)
        PutI32(b, 8 + 4 * i, lim[i]);
    PutI32(b, 24, dlen);
    PutU16(b, 28, eflag);
    PutU16(b, 30, alen);
    PutU8(b, 32, penC); // PenC; the rest of the display header
    PutU8(b, 33, 1);    // PenW
    PutU16(b, 34, 0);   // PenS
    PutU8(b, 36, 0);
    PutU8(b, 37, 0);  // BruC
    PutU16(b, 38, 1); // BruS
    return b;
}

constexpr int32_t EmptyLim[4] = {2147483647, 2147483647, -2147483647, -2147483647};

constexpr int32_t SampleKatuze = 727181;
constexpr int32_t SampleSkcKat = 727181, SampleSkcZpmz = 12;
constexpr size_t ReservedProbe = 1000; // a reserved header byte that must be kept
constexpr size_t DefParXReservedProbe = 200 + 130;

inline TBuf BuildHeader(const TQydSample& s) {
    TBuf b(2048, 0);
    const TBuf eh = Head(0x7F, 0x7F, 0, 0, EmptyLim, 2008, 0x8000, 0);
    std::copy(eh.begin(), eh.begin() + 32, b.begin());
    PutI32(b, 32, 3); // MaxOID
    PutI32(b, 36, 0); // MaxPID
    // drawing description
    PutU8(b, 40, s.VykTy_);
    PutU8(b, 41, 2); // VykTyp
    PutU8(b, 42, s.VykVer0);
    PutU8(b, 43, 5);       // RoundType centimetres
    PutU16(b, 44, 0x1234); // XY_Typ, carried
    PutU8(b, 46, 0x56);    // H_Typ, carried
    PutU8(b, 47, 3);       // VykPres
    PutU8(b, 48, 1);       // TypParCis
    PutU8(b, 49, 7);       // TypCisl
    PutU16(b, 50, 0x0010); // VFlagV
    PutI32(b, 52, 1000);   // MerVyk
    PutF64(b, 56, 700000.0);
    PutF64(b, 64, 1000000.0);
    PutF64(b, 72, 1.0);
    PutF64(b, 80, 2.0);
    PutF64(b, 88, 3.0);
    PutF64(b, 96, 4.0);
    PutU16(b, 104, 1230); // ZpmzD.ku
    PutU16(b, 106, 5);    // ZpmzD.nac
    PutU16(b, 108, 42);   // En_KU
    PutU8(b, 110, 0x77);  // fnZnb, carried
    PutU8(b, 111, s.VykVer1);
    PutU16(b, 112, Rad50("PRA"));
    PutU16(b, 114, Rad50("HA "));
    PutU16(b, 116, Rad50("   "));
    PutU16(b, 118, Rad50("   "));
    PutBytes(b, 120, "V\xFDkres 1"); // "Výkres 1" in Windows-1250
    // defaults
    PutU8(b, 200, 1);       // Stat
    PutU8(b, 201, 10);      // aLvl
    PutU8(b, 202, 4);       // aDh.PenC
    PutF64(b, 250, 0.5);    // aUhel
    PutI32(b, 258, 600016); // CisKuX
    if (s.TypRepository == 3) {
        PutI32(b, 262, 727181); // IntCbD: Kat, ku, na, bo, ver
        PutU16(b, 266, 12);
        PutU16(b, 268, 5);
        PutU16(b, 270, 1);
        PutI32(b, 274, 727181); // NahCbD
        PutU16(b, 278, 12);
        PutU16(b, 280, 6);
        PutU16(b, 282, 1);
        PutU8(b, 286, 9);    // aSymPar
        PutI32(b, 318, 500); // DrawScale
        PutU8(b, 322, 3);    // LomBod_Kriz
        PutU16(b, 324, 1);   // Lin_IDF
        PutU16(b, 326, 2);   // Txt_IDF
        PutU16(b, 328, 3);   // Znb_IDF
    } else {
        PutU16(b, 262, 1230); // IntCb: ku, na, bo, ver
        PutU16(b, 264, 5);
        PutU16(b, 266, 1);
        PutU16(b, 270, 1230); // NahCb
        PutU16(b, 272, 6);
        PutU16(b, 274, 1);
        PutU8(b, 278, 9);    // aSymPar
        PutI32(b, 310, 500); // DrawScale
        PutU8(b, 314, 3);    // LomBod_Kriz
        PutU16(b, 316, 1);   // Lin_IDF
        PutU16(b, 318, 2);   // Txt_IDF
        PutU16(b, 320, 3);   // Znb_IDF
        PutU8(b, DefParXReservedProbe, 0xC3);
    }
    PutU8(b, 464, 7);
    PutBytes(b, 465, "C:\\DATA");
    PutI32(b, 864, SampleKatuze);
    PutU8(b, 868, 1); // JeToVFK
    PutU8(b, 869, 0);
    PutU8(b, 870, s.TypRepository);
    PutU8(b, 871, 1);  // TypOchylek
    PutU8(b, 872, 1);  // TypCentr
    PutI32(b, 873, 7); // MaxAsoc_ID
    if (s.TypRepository == 3) {
        PutI32(b, 877, SampleSkcKat);
        PutI32(b, 881, SampleSkcZpmz);
    }
    PutU8(b, 885, 1); // GpVzhled2014
    PutU8(b, ReservedProbe, 0xAB);
    return b;
}

// One feature record: IDF 1, line, level 10, topology 1, "Hranice".
inline TBuf FeatureRecord() {
    TBuf f(136, 0);
    PutU16(f, 0, 1);
    PutU8(f, 2, 2);
    PutU8(f, 3, 10);
    PutU16(f, 14, 1);
    PutU8(f, 36, 7);
    PutBytes(f, 37, "Hranice");
    return f;
}

inline TBuf Deflate9(const TBuf& raw) {
    uLongf len = compressBound(uLong(raw.size()));
    TBuf z(len);
    compress2(z.data(), &len, raw.data(), uLong(raw.size()), 9);
    z.resize(len);
    return z;
}

inline TBuf CatalogueBody() {
    const TBuf z = Deflate9(FeatureRecord());
    TBuf b(52, 0);
    PutBytes(b, 0, "FEAT");
    PutU16(b, 4, 3); // verze, that of the shipped catalogue
    PutU16(b, 6, 0); // stat
    PutU16(b, 8, 1);
    PutU16(b, 10, 1);
    PutU16(b, 12, 1);
    PutU16(b, 14, 0);
    PutI32(b, 16, int32_t(z.size()));
    PutI32(b, 20, 0);
    PutBytes(b, 24, "TEST");
    PutBytes(b, 36, "test.txt");
    Append(b, z);
    return b;
}

inline TBuf CatalogueRecord() {
    const TBuf body = CatalogueBody();
    TBuf r = Head(126, 1, 0, 0, EmptyLim, int32_t(body.size()), 0x8000, 0);
    Append(r, body);
    return r;
}

// A 49-byte vertex of the 15-digit family.
inline TBuf Vertex49(int32_t x, int32_t y, uint8_t geo) {
    TBuf v(49, 0);
    PutI32(v, 0, 0);
    PutI32(v, 4, x);
    PutI32(v, 8, y);
    PutI32(v, 12, 0);
    PutU8(v, 16, geo);
    PutI32(v, 20, -1); // cbN.Kat
    PutU8(v, 32, 8);   // KK
    PutU8(v, 33, 0);
    PutI32(v, 35, -2147483647);
    PutI32(v, 39, -2147483647);
    PutI32(v, 43, -2147483647);
    return v;
}

// A vertex of the 12-digit family: 28 bytes, or 26 in the older versions.
inline TBuf Vertex12(int32_t x, int32_t y, uint8_t geo, int32_t size) {
    TBuf v(size_t(size), 0);
    PutI32(v, 4, x);
    PutI32(v, 8, y);
    PutU8(v, 16, geo);
    PutU16(v, 20, 1230);
    PutU16(v, 22, 5);
    PutU16(v, 24, uint16_t(geo + 1));
    return v;
}

constexpr int32_t LineLim[4] = {100000, 200000, 100500, 200000};

inline TBuf LineRecord115() {
    TBuf r = Head(115, 10, 1, 1, LineLim, 104, 0x0102, 0, 3);
    TBuf body(6, 0);
    PutU8(body, 0, 49);
    PutU16(body, 2, 2);
    Append(body, Vertex49(100000, 200000, 0));
    Append(body, Vertex49(100500, 200000, 1));
    Append(r, body);
    return r;
}

// Type 121 with 6 + 2 x 28 bytes, or with the older 4-byte header and 26-byte vertices.
inline TBuf LineRecord121(bool old) {
    const int32_t hdr = old ? 4 : 6, vs = old ? 26 : 28;
    TBuf r = Head(121, 10, 1, 1, LineLim, hdr + 2 * vs, 0x0102, 0, 3);
    TBuf body(size_t(hdr), 0);
    PutU8(body, 0, uint8_t(vs));
    PutU16(body, 2, 2);
    Append(body, Vertex12(100000, 200000, 0, vs));
    Append(body, Vertex12(100500, 200000, 1, vs));
    Append(r, body);
    return r;
}

constexpr int32_t PointLim[4] = {100000, 200000, 100000, 200000};

inline TBuf TextRecordABC() {
    TBuf r = Head(17, 20, 0, 2, PointLim, 28, 0x0102, 0);
    TBuf body(28, 0);
    PutI32(body, 0, 100000);
    PutI32(body, 4, 200000);
    PutU16(body, 8, 100); // Hmul
    PutU16(body, 10, 100);
    PutU8(body, 16, 1);  // fnt
    PutU16(body, 20, 3); // len
    PutBytes(body, 22, "ABC");
    Append(r, body);
    return r;
}

inline TBuf SymbolRecord113() {
    TBuf r = Head(113, 30, 0, 3, PointLim, 60, 0x0102, 0);
    TBuf body(60, 0);
    PutI32(body, 0, 100000);
    PutI32(body, 4, 200000);
    PutU16(body, 16, 203); // fn
    PutU16(body, 18, 7);   // Znb
    PutI32(body, 30, -1);  // cbN.Kat
    PutU8(body, 42, 8);    // KK
    PutI32(body, 45, -2147483647);
    PutI32(body, 49, -2147483647);
    PutI32(body, 53, -2147483647);
    Append(r, body);
    return r;
}

inline TBuf EndMark() {
    return {0xFF, 0xFF, 0xFF, 0xFF};
}

// Header, catalogue, the elements of the generation, end mark.
inline TBuf BuildDrawing(const TQydSample& s) {
    TBuf b = BuildHeader(s);
    Append(b, CatalogueRecord());
    if (s.TypRepository == 2 || s.TypRepository == 3)
        Append(b, LineRecord115());
    else
        Append(b, LineRecord121(s.VykVer1 <= 3));
    if (s.WithTextAndSymbol) {
        Append(b, TextRecordABC());
        Append(b, SymbolRecord113());
    }
    Append(b, EndMark());
    return b;
}

// A vertex of a 15-digit line: position, height, geometry code.
struct TV {
    int32_t x, y, z;
    uint8_t geo;
};

// A line with the vertices, feature 1, level 10: type 115 of 49-byte vertices, or type 121 of the
// 28-byte vertices of 12-digit point numbers.
inline TBuf LineOf(uint8_t typ, const std::vector<TV>& vs, int32_t oid = 0) {
    const uint8_t size = typ == 121 ? 28 : 49;
    TBuf body(6, 0);
    PutU8(body, 0, size);
    PutU16(body, 2, uint16_t(vs.size()));
    for (const TV& v : vs) {
        TBuf vx = typ == 121 ? Vertex12(v.x, v.y, v.geo, size) : Vertex49(v.x, v.y, v.geo);
        PutI32(vx, 12, v.z);
        Append(body, vx);
    }
    TBuf r = Head(typ, 10, 1, oid, LineLim, int32_t(body.size()), 0x0102, 0, 3);
    Append(r, body);
    return r;
}

inline TBuf Line115(const std::vector<TV>& vs, int32_t oid = 0) {
    return LineOf(115, vs, oid);
}

// The sample drawing with other records after the header.
inline TBuf DrawingOf(const std::vector<TBuf>& records, const TQydSample& s = {}, bool endMark = true) {
    TBuf b = BuildHeader(s);
    for (const TBuf& r : records)
        Append(b, r);
    if (endMark)
        Append(b, EndMark());
    return b;
}

// A whole drawing of one straight line from (x1, y1) to (x2, y2): the catalogue, the line, and the
// line's and the drawing's limits.
inline TBuf OneLineDrawing(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    TBuf line = Line115({{x1, y1, 0, 0}, {x2, y2, 0, 1}}, 1);
    const int32_t lim[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    for (size_t k = 0; k < 4; ++k)
        PutI32(line, 8 + 4 * k, lim[k]);
    TBuf b = DrawingOf({CatalogueRecord(), line});
    for (size_t k = 0; k < 4; ++k)
        PutI32(b, 8 + 4 * k, lim[k]);
    return b;
}

} // namespace tarvo::test
