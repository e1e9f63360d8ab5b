// Writes the installation data of the OBR export that the project makes itself:
//   obrdata SYMBOLS ACCENTS FONTS-FOLDER OUTPUT-FOLDER
// The symbol set "ZNAN": its shape font "znan.shx" with the project's own map symbols (SYMBOLS, the
// source of the program's symbol font), each under the name the export gives its drawing code, and its
// library "ZNAN.ZNX", which names each of them a point symbol and "2.18" also the line symbol "-2.18"; and the text fonts "ces.shx" and "complex.shx" from the
// Hershey stroke fonts rowmans and rowmand of FONTS-FOLDER, with the Czech letters composed by the
// project's accent marks (ACCENTS), laid out in the older program's code page.
#include "export/drawing/Kamenicky.h"
#include "export/drawing/LyxObr_Cary.h" // NazevZnacky
#include "formats/shx/Dshx_Write.h"
#include "formats/fontc/Accents.h"
#include "formats/fontc/StrokeFont.h"
#include "formats/fontc/SymbolSource.h"
#include "platform/Files.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using tarvo::fontc::TGlyphPt;
using tarvo::fontc::TGlyphRun;

// A whole font: 1 to 255 shapes in at most 64 KB.
std::string ShxBytes(const std::vector<tarvo::TShxShape>& shapes) {
    if (shapes.empty() || shapes.size() > 255 || shapes.back().Num > 255)
        throw std::runtime_error("a font needs 1 to 255 shapes numbered up to 255");
    std::string s = tarvo::ShxFileBytes(shapes);
    if (s.size() > 65535)
        throw std::runtime_error("the shapes do not fit one font");
    return s;
}

// A displacement as steps of at most 127 units each way.
std::vector<uint8_t> Kroky(int32_t dx, int32_t dy) {
    const int32_t n = std::max(1, (std::max(std::abs(dx), std::abs(dy)) + 126) / 127);
    std::vector<uint8_t> b;
    int32_t x = 0, y = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t nx = dx * i / n, ny = dy * i / n;
        b.push_back(uint8_t(int8_t(nx - x)));
        b.push_back(uint8_t(int8_t(ny - y)));
        x = nx;
        y = ny;
    }
    return b;
}

// The commands of pen-down runs from the pen at 'from', the pen then moved to 'to'; y upwards.
std::vector<uint8_t> Prikazy(const std::vector<TGlyphRun>& runs, TGlyphPt from, TGlyphPt to) {
    std::vector<uint8_t> b;
    TGlyphPt pen = from;
    const auto posun = [&](TGlyphPt p) {
        const std::vector<uint8_t> k = Kroky(p.x - pen.x, p.y - pen.y);
        for (size_t i = 0; i < k.size(); i += 2)
            b.insert(b.end(), {2, 8, k[i], k[i + 1]});
        pen = p;
    };
    for (const TGlyphRun& run : runs) {
        if (run.empty())
            continue;
        posun(run.front());
        b.insert(b.end(), {1, 9});
        bool tecka = true;
        for (size_t i = 1; i < run.size(); ++i) {
            if (run[i] == pen)
                continue;
            const std::vector<uint8_t> k = Kroky(run[i].x - pen.x, run[i].y - pen.y);
            b.insert(b.end(), k.begin(), k.end());
            pen = run[i];
            tecka = false;
        }
        if (tecka) // a dot: a step there and back
            b.insert(b.end(), {1, 0, uint8_t(-1), 0});
        b.insert(b.end(), {0, 0});
    }
    posun(to);
    b.push_back(0);
    return b;
}

// A Hershey glyph (y downwards, base line at 9) from the left of its advance.
std::vector<uint8_t> Znak(const tarvo::fontc::TStrokeGlyph& g) {
    std::vector<TGlyphRun> runs;
    for (const TGlyphRun& r : g.Runs) {
        TGlyphRun u;
        for (const TGlyphPt& p : r)
            u.push_back({p.x - g.Left, 9 - p.y});
        runs.push_back(u);
    }
    return Prikazy(runs, {0, 0}, {g.Right - g.Left, 0});
}

// A text font by the older program's code page: shape 0 its heading (21 units above the base line, 7
// below), then every character the Hershey font has.
std::vector<tarvo::TShxShape> TextovyFont(const std::string& jmeno, const tarvo::fontc::TStrokeFont& f) {
    std::vector<tarvo::TShxShape> shapes{{0, jmeno, {21, 7, 0, 0}}};
    for (int32_t k = 32; k < 256; ++k) {
        int32_t ansi = k < 128 ? k : -1;
        for (int32_t b = 128; b < 256 && ansi < 0; ++b)
            if (tarvo::AnsiNaKamenicky[b - 128] == k && f.Glyphs[size_t(b)].Present)
                ansi = b;
        if (ansi < 0 || !f.Glyphs[size_t(ansi)].Present)
            continue;
        shapes.push_back({uint16_t(k), {}, Znak(f.Glyphs[size_t(ansi)])});
    }
    return shapes;
}

// Symbol units (micrometres of paper, y down) to shape units of 20 micrometres, y up.
TGlyphPt Bod(double x, double y) {
    return {int32_t(std::lround(x / 20)), int32_t(std::lround(-y / 20))};
}

TGlyphRun Oblouk(double cx, double cy, double a, double b, double rot, double start, double sweep) {
    TGlyphRun r;
    const int32_t n = std::max(4, int32_t(std::ceil(std::fabs(sweep) / 22.5)));
    const double ro = rot * std::numbers::pi / 180;
    for (int32_t i = 0; i <= n; ++i) {
        const double t = (start + sweep * i / n) * std::numbers::pi / 180;
        const double x = a * std::cos(t), y = b * std::sin(t);
        r.push_back(Bod(cx + x * std::cos(ro) - y * std::sin(ro), cy + x * std::sin(ro) + y * std::cos(ro)));
    }
    return r;
}

std::vector<TGlyphRun> Tahy(const tarvo::fontc::TSymbolDef& s) {
    std::vector<TGlyphRun> runs;
    for (const tarvo::fontc::TSymbolElem& e : s.Elems) {
        const std::vector<int16_t>& v = e.Vals;
        switch (e.Kind) {
        case 1:
            runs.push_back({Bod(v[0], v[1]), Bod(v[2], v[3])});
            break;
        case 3:
            runs.push_back(Oblouk(v[0], v[1], v[2], v[2], 0, 0, 360));
            break;
        case 9: // angles in 1/90 degree
            runs.push_back(Oblouk(v[0], v[1], v[2], v[3], v[4] / 90.0, v[5] / 90.0, v[6] / 90.0));
            break;
        default: {
            TGlyphRun r;
            for (size_t i = 0; i + 1 < v.size(); i += 2)
                r.push_back(Bod(v[i], v[i + 1]));
            if (e.Kind == 17 && !r.empty())
                r.push_back(r.front());
            runs.push_back(r);
        }
        }
    }
    return runs;
}

// A name the library can hold: at most 7 printable ASCII characters without blanks.
bool JmenoKnihovny(const std::string& n) {
    return !n.empty() && n.size() <= 7 &&
           std::all_of(n.begin(), n.end(), [](char c) { return c > ' ' && c < 127 && c != '"'; });
}

void Zapis(const std::string& folder, const std::string& name, const std::string& bytes) {
    tarvo::platform::WriteFileAtomic(folder + "/" + name, bytes);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: obrdata SYMBOLS ACCENTS FONTS-FOLDER OUTPUT-FOLDER\n");
        return 2;
    }
    try {
        const std::string out = argv[4];
        std::vector<tarvo::TShxShape> znacky;
        std::string znx;
        for (const tarvo::fontc::TSymbolDef& s : tarvo::fontc::ReadSymbolSource(argv[1]).Symbols) {
            // The name the export looks for by the symbol's drawing code, else the symbol's own.
            std::string jmeno = s.Code > 0 ? tarvo::NazevZnacky(s.Code) : std::string();
            if (jmeno.empty())
                jmeno = s.Name;
            // The shape reader finds shapes by their upper-case names.
            std::transform(jmeno.begin(), jmeno.end(), jmeno.begin(), [](unsigned char c) { return char(std::toupper(c)); });
            if (!JmenoKnihovny(jmeno)) {
                std::fprintf(stderr, "obrdata: the symbol %s has no name of at most 7 characters; left out\n", s.Name.c_str());
                continue;
            }
            const uint16_t k = uint16_t(znacky.size() + 1);
            znacky.push_back({k, jmeno, Prikazy(Tahy(s), {0, 0}, {0, 0})});
            znx += std::to_string(k) + " 0 1.85 1.85 " + jmeno + "\r\n";
            if (jmeno == "2.18")
                znx += std::to_string(k) + " 0 1.85 1.85 -2.18\r\n";
        }
        Zapis(out, "znan.shx", ShxBytes(znacky));
        Zapis(out, "ZNAN.ZNX", znx);
        const tarvo::fontc::TAccents accents = tarvo::fontc::ReadAccents(argv[2]);
        const std::string fonts = argv[3];
        for (const auto& [font, jhf] : {std::pair{"ces", "rowmans.jhf"}, std::pair{"complex", "rowmand.jhf"}}) {
            const tarvo::fontc::TStrokeFont f =
                tarvo::fontc::ComposeTextFont(tarvo::fontc::ReadHersheyFile(fonts + "/" + jhf), accents);
            Zapis(out, std::string(font) + ".shx", ShxBytes(TextovyFont(font, f)));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "obrdata: %s\n", e.what());
        return 1;
    }
    return 0;
}
