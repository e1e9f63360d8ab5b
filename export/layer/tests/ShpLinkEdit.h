#pragma once

#include "dgn/dblink/DgnDbLnk.h" // TShpDbLink
#include "dgn/dblink/DmDbDat1.h"
#include "platform/Dbf.h"

#include <cstdint>
#include <string>

namespace tarvo::test {

// The first record's BKG_KEY changed to "ZMENA" in a shapefile link's working copy, as the link's post
// leaves it.
inline void EditFirstKeyInWorkCopy(TShpDbLink& Link, const std::string& Work) {
    {
        const platform::TDbfTable t(Work);
        platform::TDbfWriter w(t.Fields(), t.Header().LangDriver);
        for (uint32_t r = 0; r < t.RecordCount(); ++r) {
            w.AppendFrom(t, r);
            if (r == 0)
                w.SetString(t.FieldIndex("BKG_KEY"), "ZMENA");
        }
        w.SaveToFile(Work);
    }
    Link.DM1->ModifyDBF = true;
}

} // namespace tarvo::test
