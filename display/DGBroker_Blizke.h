// Nearby-object finder: the candidates of one search for the object nearest to the pointer.
#pragma once

#include <cstdint>

namespace tarvo {

// The candidate records and their ranking join this class with snapping; the broker and the unit
// start-up only create finders.
class TBlizkeGds {
public:
    int32_t nBlizObj = 0;  // number of candidates, 0..16
    int32_t nBlizDupl = 0; // leading candidates at one position

    void Clear() {
        nBlizObj = 0;
        nBlizDupl = 0;
    }
};

} // namespace tarvo
