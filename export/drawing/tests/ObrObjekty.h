// Objects of the OBR export made by the tests: vertex records through points, with the end record.
#pragma once

#include "formats/gre/dKdObj.h"
#include "foundation/DStream.h"

#include <vector>

namespace tarvo::test {

// The vertex records of the points (all of point pbod) and the end record appended to uz; the object's
// oobr, onobr and olim from them.
inline void PridejBody(TObjObr& o, TEMemoryStream& uz, const std::vector<TBoYX>& body, int32_t pbod) {
    o.olim = EmptyLimita;
    o.oobr = int32_t(uz.Size());
    uz.SetPosition(o.oobr);
    for (const TBoYX& b : body) {
        TUzObr u;
        u.pbod = pbod;
        u.pgeo = 1;
        u.b = b;
        uz.WriteBuffer(&u, sizeof u);
        RozsirLimituBoYX(b, o.olim);
    }
    TUzObr end;
    end.pbod = -3;
    uz.WriteBuffer(&end, sizeof end);
    o.onobr = uint16_t(body.size() + 1);
}

} // namespace tarvo::test
