// What an outside DGN reader (gdal-bin's ogrinfo) lists of a design file: the tests' oracle.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tarvo {

struct TOgrFeature {
    std::map<std::string, std::string> F; // fields by name, the style string as "OGR_STYLE"
    std::string Geom;                     // the geometry's kind
    std::vector<double> C;                // its coordinates in order
    int32_t Int(const std::string& n) const { return F.count(n) ? std::stoi(F.at(n)) : -1; }
};

// The features as ogrinfo lists them.
inline std::vector<TOgrFeature> OgrFeatures(const std::string& file) {
    std::vector<TOgrFeature> r;
    FILE* p = popen(("ogrinfo -ro -al -q '" + file + "' 2>/dev/null").c_str(), "r");
    if (!p)
        return r;
    std::string out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    pclose(p);
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("OGRFeature(", 0) == 0) {
            r.emplace_back();
            continue;
        }
        if (r.empty() || line.rfind("  ", 0) != 0)
            continue;
        line = line.substr(2);
        const size_t eq = line.find(" = ");
        if (eq != std::string::npos) {
            const size_t par = line.find(" (");
            const std::string name = par < eq ? line.substr(0, par) : "OGR_STYLE";
            r.back().F[name] = line.substr(eq + 3);
            continue;
        }
        std::istringstream g(line);
        g >> r.back().Geom;
        std::string rest;
        std::getline(g, rest);
        for (char& c : rest)
            if (c == '(' || c == ')' || c == ',' || c == 'Z')
                c = ' ';
        std::istringstream nums(rest);
        for (double v; nums >> v;)
            r.back().C.push_back(v);
    }
    return r;
}

} // namespace tarvo
