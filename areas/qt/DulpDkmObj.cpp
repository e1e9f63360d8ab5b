/*
 * Removes duplicates from the bound drawing's store; without drawing or store nothing happens.
 */
#include "areas/qt/DulpDkmObj.h"

#include "areas/DulpDkmObj.h"
#include "workdrawing/DWorkGds.h"

namespace tarvo {

void TDulpDkmObj::Zpracuj() {
    if (TAbstractRepos* r = FGds ? FGds->Repos() : nullptr)
        OdstranDuplicity(*r);
}

} // namespace tarvo
