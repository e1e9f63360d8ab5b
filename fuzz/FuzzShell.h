// The shell as the program makes it, headless: the command table, the helper with its broker on a map
// of one view, the open table's rows of own, DGN and DXF drawings, and the work drawing's hooks. The
// dialogs stay unbound: a question refuses with the program's exception.
#pragma once

#include "fuzz/FuzzMap.h"

#include <memory>

namespace tarvo::fuzz {

class TFuzzShell {
public:
    TFuzzShell();
    ~TFuzzShell();
    TFuzzShell(const TFuzzShell&) = delete;
    TFuzzShell& operator=(const TFuzzShell&) = delete;

    TFuzzMap& Map() const { return *FMap; }

private:
    std::unique_ptr<TFuzzMap> FMap;
};

} // namespace tarvo::fuzz
