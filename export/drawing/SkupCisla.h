// The group table of an OBR file: point-number groups and the spatial object groups share one table of
// group records keyed by a territory part and a sketch number. The OBR export turns full point numbers into
// the stored form (point and group number) through it, creating groups on demand.
#pragma once

#include "formats/gre/dKdObj.h" // TSkObr
#include "foundation/DCisBod.h"  // GseTklc
#include "store/DWorkObj_Records.h" // TSkcMemD

#include <array>
#include <cstdint>
#include <vector>

namespace tarvo {

// A point number as the OBR file stores it: the point and its group.
struct TCbMem {
    uint16_t cB = 0;
    uint16_t cSkM = 0;
    int32_t Packed() const { return int32_t(uint32_t(cSkM) << 16 | cB); }
};

constexpr int32_t MaxSkupin = 2048;
// What the export says of a drawing beyond the file's tables or its own working buffers.
inline constexpr const char* ObrPrilisVelky = "Výkres je pro export OBR příliš velký";

class TSkupCisla {
public:
    TSkupCisla() { Clear(); }
    void Clear();
    // The group of the key: found (its number in scis), or, with create, made with the next number and
    // kept in key order; false when not found without create. More than 2048 groups raise "Výkres je
    // pro export OBR příliš velký".
    bool HledejSkup(const TSkcMemD& key, int16_t& scis, bool create);
    // The stored form of a full number; its group made when missing.
    void IntCbod(const GseTklc& c, TCbMem& m);
    // The full number of a stored one (the group number above the point).
    void ExtCbod(int32_t packed, GseTklc& c) const;
    // The value kept for the number in its group's point table; -1 without the group or the point.
    int32_t FindCb(const GseTklc& c);

    int32_t nSkup = 0;
    bool WrSkupiny = false;
    std::array<TSkcMemD, MaxSkupin> PoleScis{}; // keys by group number - 1
    std::array<TSkObr, MaxSkupin + 1> SkObr{};  // 1 .. nSkup in key order
    int32_t impscis = -1, indexskup = -1;       // the group found last: number and position
    int32_t impssku = -1;                       // and its key

private:
    struct TCbEntry {
        uint16_t cb = 0;
        int32_t value = 0;
    };
    std::vector<std::vector<TCbEntry>> CbM; // each group's point table, ordered by point
};

} // namespace tarvo
