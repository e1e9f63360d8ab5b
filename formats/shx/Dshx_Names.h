// What the shape fonts and the symbol libraries share inside this folder: names of 8-bit text in
// upper case, the file names they are looked for by, and the font table's first entries.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TShxObj;

// 8-bit text of the ANSI code page in upper case.
std::string UpperAnsi(std::string_view s);
// The name trimmed, without its folder, with the extension ext; key is that name up to its first '.',
// upper case.
std::string ShxZnxFileName(const std::string& jmeno, std::string_view ext, std::string& key);
// The table as it starts: slot 0 and four empty slots.
void ResetShxFonty(std::vector<std::unique_ptr<TShxObj>>& fonts);

} // namespace tarvo
