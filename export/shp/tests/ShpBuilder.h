// Shapefiles built in code for the tests: the records' bodies as the files lay them out.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint, TDRect

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace tarvo::test {

// A shapefile of the type with the records' bodies (type included) written as the files lay them out.
struct TShpBuilder {
    int32_t Type;
    alignas(8) TDRect Box;
    std::vector<std::string> Bodies;

    static void Be(std::string& s, int32_t v) {
        for (int k = 3; k >= 0; --k)
            s += char(uint32_t(v) >> (8 * k) & 0xFF);
    }
    template <class T> static void Le(std::string& s, T v) {
        s.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    std::string Head(int32_t words) const {
        std::string h;
        Be(h, 9994);
        h.append(20, '\0');
        Be(h, words);
        Le(h, int32_t(1000));
        Le(h, Type);
        Le(h, Box);
        h.append(32, '\0');
        return h;
    }
    static std::string Poly(int32_t type, const std::vector<std::vector<TDPoint>>& parts) {
        std::string b;
        Le(b, type);
        TDRect box;
        InitDRectEmpty(box);
        int32_t n = 0;
        for (const auto& p : parts)
            for (const TDPoint& q : p)
                DRectIncludePt(q, box), ++n;
        Le(b, box);
        Le(b, int32_t(parts.size()));
        Le(b, n);
        int32_t at = 0;
        for (const auto& p : parts)
            Le(b, at), at += int32_t(p.size());
        for (const auto& p : parts)
            for (const TDPoint& q : p)
                Le(b, q.X), Le(b, q.Y);
        return b;
    }
    // The ".shp" and ".shx" of the name in the folder; the ".shp"'s path.
    std::string Write(const std::string& folder, const std::string& name) const {
        std::string shp, shx;
        int32_t at = 50;
        for (const std::string& b : Bodies) {
            Be(shx, at);
            Be(shx, int32_t(b.size() / 2));
            std::string rec;
            Be(rec, int32_t(&b - Bodies.data()) + 1);
            Be(rec, int32_t(b.size() / 2));
            shp += rec + b;
            at += int32_t((8 + b.size()) / 2);
        }
        const std::string base = folder + "/" + name;
        std::ofstream(base + ".shx", std::ios::binary) << Head(int32_t(50 + shx.size() / 2)) + shx;
        std::ofstream(base + ".shp", std::ios::binary) << Head(at) + shp;
        return base + ".shp";
    }
};

} // namespace tarvo::test
