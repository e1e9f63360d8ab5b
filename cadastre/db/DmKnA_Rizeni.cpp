// The proceeding in which a drawing element came into being, from the row of its element table.
#include "cadastre/db/DmKnA.h"

#include "cadastre/db/DmKnA_Read.h"

namespace tarvo {

// Keeps the code that GetRIZENI_ID_VZNIKU compares with IDF and opens the tables that are present
// but not yet active. Run it first: the lookup opens nothing itself and leaves 0 for a closed
// table.
void TDmKnAdo::InitGetRIZENI_ID_VZNIKU(uint16_t ErrBpej) {
    FErrBpej = ErrBpej;
    const std::pair<platform::TDbTable*, bool> tables[] = {
        {&THP, JeHPT},       {&TOB, JeOBT},       {&TDPM, JeDPMT}, {&TOP, JeOpT},   {&TOBBP, JeOBBPT},
        {&THBPEJ, JeHBPEJT}, {&TOBPEJ, JeOBPEJT}, {&TZVB, JeZvbT}, {&TPOM, JePOMT}, {&TPAR, JeParT}};
    for (const auto& [t, present] : tables)
        if (present && !t->Active()) {
            const platform::TDisableControlsGuard quiet(*t);
            t->Open();
        }
}

// The result is set to 0 before anything can fail, so an unknown kind, an absent or closed table,
// an ID not found and a value that is no number all end as 0.
void TDmKnAdo::GetRIZENI_ID_VZNIKU(TElVfkIdent& rr) {
    rr.RIZENI_ID_VZNIKU = 0;
    const bool errBpej = rr.IDF == FErrBpej;
    platform::TDbTable* t = nullptr;
    switch (rr.e.kind) {
    case 4101:
        t = JeHPT ? &THP : nullptr;
        break;
    case 4102:
        t = JeOBT ? &TOB : nullptr;
        break;
    case 4103:
        t = JeDPMT ? &TDPM : nullptr;
        break;
    case 4104: // the parcel of a parcel label
        t = JeParT ? &TPAR : nullptr;
        break;
    case 4105:
        // Where IDF equals FErrBpej, kinds 4105 and 4106 both read TOBPEJ; otherwise 4105 reads
        // TOBBP and 4106 THBPEJ. An absent table is not replaced by the other one.
        t = errBpej ? (JeOBPEJT ? &TOBPEJ : nullptr) : (JeOBBPT ? &TOBBP : nullptr);
        break;
    case 4106:
        t = errBpej ? (JeOBPEJT ? &TOBPEJ : nullptr) : (JeHBPEJT ? &THBPEJ : nullptr);
        break;
    case 4107:
        t = JeZvbT ? &TZVB : nullptr;
        break;
    case 4108:
        t = JePOMT ? &TPOM : nullptr;
        break;
    default:
        break;
    }
    if (!t || !t->Active() || !t->Locate("ID", rr.e.value))
        return;
    int64_t id = 0;
    if (kndb::ToInt64(t->Fld("RIZENI_ID_VZNIKU").AsString(), id))
        rr.RIZENI_ID_VZNIKU = id;
}

} // namespace tarvo
