// Shape files for the tests, written in code (the compiled layout of a list of shapes: Dshx_Write.h), and the stroke
// font iso3098 of the outside test data compiled from its text source (that font comes compiled only
// in the later "unifont" kind, which the shape fonts do not read).
#pragma once

#include "formats/shx/Dshx_Write.h" // TShxShape, ShxFileBytes
#include "platform/testsupport/TestFiles.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::test {

// The shapes of a text source: "*number,bytes,name" starts a shape, its bytes follow as numbers
// separated by commas and parentheses; a number with a leading 0 is hexadecimal, negative ones keep
// their low byte; ';' starts a comment. The font's own heading ("*UNIFONT") is no shape.
inline std::vector<TShxShape> ParseShpSource(const std::string& text) {
    std::vector<TShxShape> shapes;
    bool inShape = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t eol = text.find('\n', at);
        if (eol == std::string::npos)
            eol = text.size();
        std::string line = text.substr(at, eol - at);
        at = eol + 1;
        line = line.substr(0, line.find(';'));
        if (line.empty())
            continue;
        if (line[0] == '*') {
            const size_t c1 = line.find(','), c2 = line.find(',', c1 + 1);
            const std::string num = line.substr(1, c1 - 1);
            inShape = std::isdigit(static_cast<unsigned char>(num[0])) != 0;
            if (!inShape)
                continue;
            TShxShape sh;
            sh.Num = static_cast<uint16_t>(std::strtol(num.c_str(), nullptr, num[0] == '0' ? 16 : 10));
            if (c2 != std::string::npos) {
                sh.Name = line.substr(c2 + 1);
                while (!sh.Name.empty() && std::isspace(static_cast<unsigned char>(sh.Name.back())))
                    sh.Name.pop_back();
            }
            shapes.push_back(sh);
            continue;
        }
        if (!inShape)
            continue;
        std::string token;
        const auto flush = [&] {
            if (token.empty())
                return;
            const bool hex = token.size() > 1 && token[0] == '0';
            shapes.back().Bytes.push_back(
                static_cast<uint8_t>(std::strtol(token.c_str(), nullptr, hex ? 16 : 10)));
            token.clear();
        };
        for (char c : line) {
            if (std::isxdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+')
                token += c;
            else
                flush();
        }
        flush();
    }
    return shapes;
}

// iso3098.shp compiled for the shapes 10 and 32-126 it has, shape 10 first (at offset 0).
inline std::vector<TShxShape> Iso3098Shapes() {
    const std::vector<TShxShape> all =
        ParseShpSource(ReadTestFile(TARVO_TESTDATA "/ezdxf-dxf-hpgl-shx/iso3098.shp"));
    std::vector<TShxShape> kept;
    for (const TShxShape& s : all)
        if (s.Num == 10)
            kept.insert(kept.begin(), s);
        else if (s.Num >= 32 && s.Num <= 126)
            kept.push_back(s);
    return kept;
}

inline std::string Iso3098Shx() {
    return ShxFileBytes(Iso3098Shapes());
}

} // namespace tarvo::test
