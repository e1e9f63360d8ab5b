// The installation data of the OBR export written by the tests into a program folder: the symbol set
// "ZNAN" (the point symbol "5.1" of code 51 and the line symbol "-2.18"), the three fonts and the line
// types; one file may be left out.
#pragma once

#include "formats/shx/tests/ShxCompile.h"

#include <fstream>
#include <map>
#include <string>

namespace tarvo::test {

inline void ZapisObrInstalaci(const std::string& folder, const std::string& bez = {}) {
    const std::string font = ShxFileBytes({{65, "5.1", {0x14, 0}}, {66, "2.18", {0x24, 0}}});
    const std::map<std::string, std::string> soubory = {{"ZNAN.ZNX", "51 0 1 1 5.1\n18 0 1 1 -2.18\n"},
                                                        {"znan.shx", font},
                                                        {"ces.shx", font},
                                                        {"complex.shx", font},
                                                        {"TYPCAR.DEF", "1 1 0.5\n2 2 1 0.5 1\n"}};
    for (const auto& [jmeno, obsah] : soubory)
        if (jmeno != bez)
            std::ofstream(folder + "/" + jmeno, std::ios::binary) << obsah;
}

} // namespace tarvo::test
