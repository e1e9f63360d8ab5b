// The cadastral data behind the drawing's database link of kind 2, as the drawing and its store use it.
#pragma once

#include "store/DWorkObj_Cisla.h" // TReposParcelDb

#include <cstdint>

namespace tarvo {

// The cadastral data behind the link of kind 2: the parcel queries the store reads, and what the drawing
// asks of the current parcel row.
class TCadastralLink : public TReposParcelDb {
public:
    // The id of the parcel's current number label; 0 when none.
    virtual int64_t Par_IDtoOP_ID(int64_t parId) = 0;
    // The database is a registry database that also carries cadastral data.
    virtual bool TestRuianIsknMdb() = 0;
};

} // namespace tarvo
