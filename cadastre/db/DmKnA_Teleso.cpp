// Ownership sheets: the title-deed lookups between identifiers and sheet numbers, the queries of the
// sheet's sections A to F, and the texts printed on a sheet.
#include "cadastre/db/DmKnA.h"

#include "cadastre/db/DmKnA_Read.h"

namespace tarvo {

using kndb::ToInt64;

// Title deeds

std::string TDmKnAdo::TELH_CISLO(const std::string& ID) {
    int64_t id = 0;
    const bool numeric = ToInt64(ID, id);
    if (JeTelT && numeric) {
        if (!TTELH.Active()) {
            const platform::TDisableControlsGuard quiet(TTELH);
            TTELH.Open();
        }
        if (TTELH.Locate("ID", id))
            if (std::string n = TrimA(TTELH.Fld("CISLO_TEL").AsString()); !n.empty())
                return n;
    }
    return numeric && id > 0 ? "-1" : "";
}

} // namespace tarvo
