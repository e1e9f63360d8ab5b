#include "display/DgNestBudget.h"

#include "display/DgContext.h"
#include "platform/Format.h"

namespace tarvo {

void TNestBudget::RanOut() {
    if (FReported)
        return;
    FReported = true;
    if (const TAddPrn& prn = Disp().Protocol)
        prn(true, platform::Format("Výkres %s: vnořené bloky přesahují %d prvků, zbytek kreslen rámečky",
                                   {Drawing, Limit}));
}

} // namespace tarvo
