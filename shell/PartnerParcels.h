// The partner's parcel lists on the main window: a block of TParcIdentRecN records is offered to the open
// drawings; the parcels found go to the parcel selection and the first view shows them. While no drawing
// is open the list waits, retried every 500 ms up to 21 times (the main window's Timer1).
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TParcIdentRecN
#include "foundation/SIGLIB.h"           // TDRect, TDPoint

#include <cstdint>
#include <functional>
#include <vector>

namespace tarvo {

class TFCopyData;
class TGDSource;

// The parcel selection "Výběr parcel".
class TQyoObjSelList {
public:
    virtual ~TQyoObjSelList() = default;
    virtual void NullElement() = 0;
    virtual int32_t PocElement() const = 0;
};

class TPartnerParcels {
public:
    struct TPorts {
        // The open work drawings in the helper's order.
        std::function<std::vector<TGDSource*>()> Drawings;
        // The parcel selection, made when it does not exist; none when it cannot be made.
        std::function<TQyoObjSelList*()> Selection;
        // A drawing selects the parcel into the selection and gives its extent; false when it does not
        // know it. Without it a drawing finds nothing.
        std::function<bool(TGDSource&, const TParcIdentRecN&, TQyoObjSelList&, TDRect&)> SelParcIdent;
        // Centres the broker's first view on the point with the radius.
        std::function<void(const TDPoint&, double)> FitPunkt;
        // Timer1.
        std::function<void(uint32_t intervalMs)> StartTimer;
        std::function<void()> StopTimer;
    };
    explicit TPartnerParcels(TPorts ports) : FPorts(std::move(ports)) {}

    // GDM_COPYDATAIN: the retries start again and the block is looked at now.
    void CopyDataIn(const TFCopyData& block);
    void Timer1Timer();
    int32_t Tag() const { return FTag; } // the retry counter

private:
    TPorts FPorts;
    const TFCopyData* FBlock = nullptr;
    int32_t FTag = 0;
};

} // namespace tarvo
