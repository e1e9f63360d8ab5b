// Entity records for the element tests, written byte by byte at their offsets independently of the
// record's accessors, and a text measurer with fixed metrics.
#pragma once

#include "display/DgElem.h"
#include "display/DgFontMetrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvo::test {

class TRec {
public:
    TRec(uint8_t kind, int32_t size) : FBytes(size_t(size)) {
        Put<uint8_t>(0, kind);
        Put<int32_t>(2, size);
        if (size >= 44)
            Empty(12);
    }
    template <class T> TRec& Put(size_t ofs, T v) {
        std::memcpy(At(ofs, sizeof v), &v, sizeof v);
        return *this;
    }
    TRec& NVert(uint16_t n) { return Put<uint16_t>(10, n); }
    TRec& Pt(size_t ofs, double x, double y) { return Put(ofs, x).Put(ofs + 8, y); }
    // A box at ofs: X1, Y1, X2, Y2.
    TRec& Box(size_t ofs, double x1, double y1, double x2, double y2) {
        return Put(ofs, x1).Put(ofs + 8, y1).Put(ofs + 16, x2).Put(ofs + 24, y2);
    }
    TRec& Empty(size_t ofs) {
        return Box(ofs, 1.7976931348623157e308, 1.7976931348623157e308, -1.7976931348623157e308,
                   -1.7976931348623157e308);
    }
    TRec& Text(size_t ofs, const std::string& s) {
        std::memcpy(At(ofs, s.size()), s.data(), s.size());
        return *this;
    }
    const TEntita* E() const { return reinterpret_cast<const TEntita*>(FBytes.data()); }
    const std::vector<uint8_t>& Bytes() const { return FBytes; }

private:
    uint8_t* At(size_t ofs, size_t n) {
        if (ofs + n > FBytes.size())
            throw std::out_of_range("the field lies beyond the record");
        return FBytes.data() + ofs;
    }
    std::vector<uint8_t> FBytes;
};

// Kinds 16 and 17: points from 52.
inline TRec Poly(uint8_t kind, std::initializer_list<TDPoint> points) {
    TRec r(kind, int32_t(52 + 16 * points.size()));
    r.NVert(uint16_t(points.size()));
    size_t ofs = 52;
    for (const TDPoint& p : points) {
        r.Pt(ofs, p.X, p.Y);
        ofs += 16;
    }
    return r;
}

struct TVert {
    uint8_t geo;
    uint8_t atrS;
    double x, y;
};

// Kind 18: vertices of 20 bytes from 52, geo, Atr_S and the pen word, then X and Y.
inline TRec Struct(std::initializer_list<TVert> vertices) {
    TRec r(et_StructLine, int32_t(52 + 20 * vertices.size()));
    r.NVert(uint16_t(vertices.size()));
    size_t ofs = 52;
    for (const TVert& v : vertices) {
        r.Put<uint8_t>(ofs, v.geo).Put<uint8_t>(ofs + 1, v.atrS).Pt(ofs + 4, v.x, v.y);
        ofs += 20;
    }
    return r;
}

// Width 100, ascent 8 and descent 2 pixels for every text.
class TFixedMetrics : public TGdFontMetrics {
public:
    bool MeasureText(const platform::TFont& Font, std::string_view Text, TTextMeasure& M) override {
        Fonts.push_back(Font);
        Texts.emplace_back(Text);
        M = {100, 8, 2};
        return Usable;
    }
    bool Usable = true;
    std::vector<platform::TFont> Fonts;
    std::vector<std::string> Texts;
};

// Binds a measurer for the scope.
class TBindMetrics {
public:
    explicit TBindMetrics(TGdFontMetrics* m) { SetFontMetrics(m); }
    ~TBindMetrics() { SetFontMetrics(nullptr); }
    TBindMetrics(const TBindMetrics&) = delete;
    TBindMetrics& operator=(const TBindMetrics&) = delete;
};

inline std::string BoxText(const TDRect& r) {
    const double x1 = r.X1, y1 = r.Y1, x2 = r.X2, y2 = r.Y2;
    return "(" + std::to_string(x1) + ", " + std::to_string(y1) + ")-(" + std::to_string(x2) + ", " +
           std::to_string(y2) + ")";
}

inline ::testing::AssertionResult BoxNear(const TDRect& a, const TDRect& b, double tol = 1e-9) {
    if (std::fabs(a.X1 - b.X1) <= tol && std::fabs(a.Y1 - b.Y1) <= tol && std::fabs(a.X2 - b.X2) <= tol &&
        std::fabs(a.Y2 - b.Y2) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << BoxText(a) << " is not " << BoxText(b);
}

inline bool IsEmptyBox(const TDRect& r) {
    return r.X1 == 1.7976931348623157e308 && r.X2 == -1.7976931348623157e308;
}

// A closed square part of a general fence, added vertex by vertex.
inline void AddSquare(TGdsComplexElem& f, double x1, double y1, double x2, double y2) {
    f.InitElFence(fs_General);
    for (const TDPoint& p : {TDPoint{x1, y1}, TDPoint{x2, y1}, TDPoint{x2, y2}, TDPoint{x1, y2}})
        f.ED()->AddDVert(p, geo_Line);
    f.ED()->ClosePolyg();
}

// A complete general fence of one square.
inline void SquareFence(TGdsComplexElem& f, double x1, double y1, double x2, double y2) {
    AddSquare(f, x1, y1, x2, y2);
    f.SetStat(f.Stat() | fs_Complete);
}

} // namespace tarvo::test
