/*
 * Keeps the throw for a bad list index outside the template.
 */
#include "foundation/ListColl.h"

namespace tarvo {

void ListRangeError() {
    throw EListError("Chyba rozsahu");
}

} // namespace tarvo
