// The store's side of the drawing's database link: the cadastral database it takes its parcel data
// from, the kind of link it is under, and the numbering kinds as the database counts them.
#include "store/DWorkObj_Cisla.h"

#include "display/DgData.h"
#include "display/DgData_DbList.h"
#include "store/DWorkObj.h"

namespace tarvo {

namespace {
constexpr uint16_t CadastralDbId = 65300;
}

void TAbstractRepos::SetAdoLnk(TReposParcelDb* link) {
    AdoLnk = link;
    if (FModOpen != 2 || (FRepXY_2 != ss_xxx && FRepXY_2 != ss_qyd) || (Hdr0.hdrM.VFlagV & 0x0200))
        return;
    Dopln_JineKUzDB();
    Dopln_PCzDB();
    if (AdoLnk)
        Hdr0.hdrM.VFlagV |= 0x0200;
}

void TAbstractRepos::SetKnDBTyp() {
    FMCisloBodu0_S.reset();
    FBylTestMdbSez = 0;
    const TGDSource* gds = WGdsSource();
    const TGdsDbLink* link = gds ? gds->DbLink() : nullptr;
    const int32_t flag = DbParc1R.flag;
    switch (flag) {
    case 0: case 1: FKnDbTyp = flag; break;
    case 2: FKnDbTyp = !link ? 0 : link->DbID() == CadastralDbId ? 3 : 2; break;
    case 3: FKnDbTyp = !link ? 0 : link->DbID() != CadastralDbId ? 1 : 3; break;
    default: FKnDbTyp = 0; break;
    }
}

int32_t TAbstractRepos::CentrSkToDbSk(int32_t /*ku*/, int32_t sk, int64_t parId) {
    if (sk > 2)
        return sk;
    if (AdoLnk && AdoLnk->ParTableOpen()) {
        if (parId > 0)
            if (const int32_t k = AdoLnk->DruhCislovaniPar(parId); k > 0)
                return k;
        return sk;
    }
    return sk == 1 && TypParCis() == 1 ? 2 : sk;
}

} // namespace tarvo
