// The parcel-area table of a geometric plan: parcel areas and land-use codes kept in a semicolon-separated
// text file beside the plan, written back when the table is freed.
#pragma once

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Parcels.h" // TParCisVFKA

#include <cstdint>
#include <memory>
#include <string>

namespace tarvo {

#pragma pack(push, 1)
struct TPlochaVfkRec {
    TParCisVFKA ccV;
    int32_t Kult = 0; // land-use code
    int32_t Vym = 0;  // area
};
#pragma pack(pop)
static_assert(sizeof(TPlochaVfkRec) == 29);

class TPlochyVfkGpObj {
public:
    TPlochyVfkGpObj();
    // Writes the table back to its file; a failure then cannot be reported and leaves the old file.
    ~TPlochyVfkGpObj();
    TPlochyVfkGpObj(const TPlochyVfkGpObj&) = delete;
    TPlochyVfkGpObj& operator=(const TPlochyVfkGpObj&) = delete;

    // Adds the records of the file (another file than the current one clears the table first); a parcel
    // already held is refused. Returns Count.
    int32_t LoadPlochy(const std::string& jm);
    // Land-use code and area of the parcel; 0, 0 and false when absent.
    bool NajdiParcelu(const TParCisVFKA& ccV, int32_t& Kult, int32_t& Vym);
    // Writes the header and one line per record; raises the writer's error.
    void UlozPlochy();
    TMemRec& plMem() { return *FplMem; }
    int32_t Count() const { return FplMem->Count(); }

private:
    std::string FJmFile;
    std::unique_ptr<TMemRec> FplMem;
};

} // namespace tarvo
