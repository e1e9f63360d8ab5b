// The records of the store's table of database parcels (VfkParToTestMem) that carry one parcel number.
#pragma once

#include <cstdint>

namespace tarvo {

class TMemRec;
struct TCentrIndexVfk;

// The records of the test table from the first at or after the key that carry the key's parcel number.
class TEqualParcels {
public:
    TEqualParcels(TMemRec& t, const TCentrIndexVfk& key);
    // Whether the table holds any record at or after the key.
    bool Any() const { return FAny; }
    // The next record of the key's number; none after the last.
    const TCentrIndexVfk* Next();

private:
    TMemRec& FT;
    const TCentrIndexVfk& FKey;
    int32_t FI = 0;
    bool FAny = false;
};

} // namespace tarvo
