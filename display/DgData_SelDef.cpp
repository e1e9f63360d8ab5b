/*
 * Clears, copies and hands out the selection definitions, which the display context owns as one
 * shared pair. SelDefStartup must run before they are used; before it and after SelDefShutdown the
 * accessors give nullptr. Both calls also reset the wide-line buffer.
 */
#include "display/DgData_SelDef.h"
#include "display/DgContext.h"

#include "display/DgData.h" // CashWide
#include "display/DgWide.h"

namespace tarvo {


void TSelDefParam::Clear() {
    SelStat = 16;
    InitDRectEmpty(LimD);
    LimO = {};
    CellNames.reset();
    SEBits.reset();
    iParam = 0;
    LvlM.set();
    // Bit 0 is taken out after all were set, since levels count from 1.
    LvlM.reset(0);
    TypM.reset();
    TypVyber = 0;
    LvlD.set();
    TypD.reset();
}

void TSelDefParam::AssignFrom(const TSelDefParam& Value) {
    if (&Value == this)
        return;
    Clear();
    SelStat = Value.SelStat;
    LimD = Value.LimD;
    LimO = Value.LimO;
    CellNames = Value.CellNames;
    // Clear has already dropped the old bits, so a null source leaves null here.
    if (Value.SEBits)
        SEBits = std::make_unique<TEBits>(*Value.SEBits);
    TypVyber = Value.TypVyber;
    LvlM = Value.LvlM;
    TypM = Value.TypM;
    LvlD = Value.LvlD;
    TypD = Value.TypD;
    iParam = Value.iParam;
}

TSelDefParam* SharedDefM() {
    return Disp().DefM.get();
}

TSelDefParam* SharedDefD() {
    return Disp().DefD.get();
}

void TSelDefClass::Clear() {
    for (TSelDefParam* d : {DefM(), DefD()})
        if (d)
            d->Clear();
}

void SelDefStartup() {
    Disp().DefM = std::make_unique<TSelDefParam>();
    Disp().DefD = std::make_unique<TSelDefParam>();
    Disp().CashWide = TCashWide();
    WideLineBuf().Reset();
}

void SelDefShutdown() {
    WideLineBuf().Reset();
    Disp().DefM.reset();
    Disp().DefD.reset();
}

} // namespace tarvo
