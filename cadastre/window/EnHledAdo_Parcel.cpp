// The facts of one parcel that a drawing asks of the cadastral window, read through its data module.
#include "cadastre/window/EnHledAdo.h"

#include "cadastre/db/DmKnA.h"
#include "display/DgData_DbList.h"

namespace tarvo {

namespace {

// Positions the module's parcel query on the parcel of the key: false when it is not there or not of
// the current state.
bool GotoCurrentParcel(TDmKnAdo& dm, const TCentrIndex2* pc) {
    if (!pc || !dm.GotoCentrCislo(pc->ccN, false) || dm.QParT.IsEmpty() || dm.QParT.Eof())
        return false;
    return dm.QParT.Fld("STAV_DAT").AsInteger() <= 0;
}

int64_t IdOrZero(const platform::TDbDataSet& d, const char* column) {
    const platform::TDbField f = d.Fld(column);
    return f.IsNull() ? 0 : f.AsLargeInt();
}

} // namespace

int32_t KnDbArea(TDmKnAdo& dm, const TCentrIndex2* pc) {
    return GotoCurrentParcel(dm, pc) ? dm.QParT.Fld("VYMERA_PARCELY").AsInteger() : 0;
}

bool KnParTel(TDmKnAdo& dm, const TCentrIndex2* pc, TParTelInfo& Value) {
    Value = {};
    if (!GotoCurrentParcel(dm, pc))
        return false;
    const platform::TDbDataSet& q = dm.QParT;
    Value.Vymera = q.Fld("VYMERA_PARCELY").AsInteger();
    Value.ID = IdOrZero(q, "ID");
    Value.Tel_ID = IdOrZero(q, "TEL_ID");
    Value.Bud_ID = IdOrZero(q, "BUD_ID");
    Value.DruPoz = q.Fld("DRUPOZ_KOD").AsInteger();
    Value.NemVyuz = q.Fld("ZPVYPA_KOD").AsInteger();
    Value.Kvalita = q.Fld("ZPURVY_KOD").AsInteger();
    Value.LV = Value.Tel_ID <= 0 ? 0 : dm.TEL_IdToLV(Value.Tel_ID);
    return true;
}

} // namespace tarvo
