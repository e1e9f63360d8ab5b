// The identification of the older register's parcels of an easement plan: every old KN parcel is a part of
// its own, and one without a title deed is answered by the PK parcels that lie under it.
#pragma once

#include "foundation/DMemRec.h"
#include "geomplan/GpRecords.h"

#include <cstdint>
#include <vector>

namespace tarvo {

class TGdsPoly;
struct TCentrIndex2;
class TUGpDataObj;

// The entry of the drawing's centroid index of the centroid (116, 122) picked last in the map; -1 when the
// pick was no centroid of the drawing.
int32_t VybranyCentroid(TGdsPoly& g);
// Entry entry of the drawing's centroid index into c; false without a drawing, index or such entry.
bool ReadEntry(TUGpDataObj& d, int32_t entry, TCentrIndex2& c);

// The plan's stored parts as the parts, when every one's old parcels are in the tables and every old KN
// parcel without a title deed has a part with a PK parcel (else the parts are left empty); true when they
// stand as they are, as many parts as new KN parcels: no identification is needed.
bool UlozeneDilyPlati(TUGpDataObj& d);

// The walk through the old KN parcels; the parts it builds go to the plan's parts.
class TGpIdentPK {
public:
    // The parts as they are now are kept to preset the answers; the plan's parts start empty.
    explicit TGpIdentPK(TUGpDataObj& d);
    // The next old KN parcel without a title deed (its index in GplKn), the parcels with one before it
    // made parts of their own; -1 at the end of the table.
    int32_t Dalsi();
    int32_t Kn() const { return FKn; }
    // The PK parcel of the centroid entry was a part of the current KN parcel when the walk began.
    bool Predvolen(int32_t entry);
    // The PK parcels of the centroid entries (added to GplPk when not there yet) as parts of the current
    // KN parcel; the walk then moves on. The entries whose parcels were added.
    std::vector<int32_t> Prijmi(const std::vector<int32_t>& entries);

private:
    TUGpDataObj& D;
    TFixedMemRec DilyOld{sizeof(TDilPlochGPN), 64};
    TDilPlochGPN Dp;
    int32_t FKn = -1;
    bool Nacti = false;
};

} // namespace tarvo
