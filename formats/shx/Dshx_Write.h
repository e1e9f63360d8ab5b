// Compiled shape files written from a list of shapes: the program's own fonts of the older drawing
// program are built this way, and the tests write the files they read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

struct TShxShape {
    uint16_t Num = 0;
    std::string Name;
    std::vector<uint8_t> Bytes; // the commands with their closing 0
};

// The heading, the range of numbers, the index and the definitions, in the order given; nothing is
// checked, so that the tests can write faulty files too.
std::string ShxFileBytes(const std::vector<TShxShape>& shapes, std::string_view heading = "AutoCAD-86 shapes 1.0\r\n");

} // namespace tarvo
