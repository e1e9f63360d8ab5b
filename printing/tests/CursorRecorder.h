// The program's port that keeps every cursor the printing windows set in the map.
#pragma once

#include "workdrawing/MainPomPort.h"

#include <vector>

namespace tarvo::test {

class TCursorRecorder : public TSilentMainPom {
public:
    void Set_Cursor(platform::TCursor c) override { Cursors.push_back(c); }
    std::vector<platform::TCursor> Cursors;
};

} // namespace tarvo::test
