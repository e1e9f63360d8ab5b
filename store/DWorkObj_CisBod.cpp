// Point numbers of the drawing: the elements keep the 12-digit form, the drawing's list works in its
// own form (15 digits for the list kind ss_qy15).
#include "store/DWorkObj_Repos.h"

namespace tarvo {

TCisloBoduK ToCisloK(TSezTyp sezTyp, const TCisloBoduKM& value) {
    return sezTyp == ss_qy15 ? CisloBoduMNaK(value.c15()) : value.c12();
}

TCisloBoduK TAbstractRepos::ToCisloK(const TCisloBoduKM& value) const {
    return tarvo::ToCisloK(FRepXY_2, value);
}

TCisloBoduK TAbstractRepos::ToCisloK(const TCisloBoduM& value) const {
    return CisloBoduMNaK(value);
}

TCisloBoduKM TAbstractRepos::ToCislo(const TCisloBoduK& value) const {
    return CisloBoduKDleTypu(FRepXY_2, value);
}

TCisloBoduKM TAbstractRepos::ToCislo(const TCisloBoduM& value) const {
    return CisloBoduToKM(FRepXY_2, value);
}

TCisloBoduKM TAbstractRepos::ToCislo(int32_t Kat, uint16_t aKu, uint16_t aCb, int32_t aZpmz) const {
    if (FRepXY_2 == ss_qy15)
        return TCisloBoduKM::Of(MakeCisloBoduM(Kat, aKu, aZpmz, aCb));
    return TCisloBoduKM::Of(MakeCisloBoduM2(Kat, aKu, uint16_t(aZpmz), aCb, 0));
}

bool TAbstractRepos::JeBezCb(const TCisloBoduKM& value) const {
    return FRepXY_2 == ss_qy15 ? value.c15().vcb == 0 : value.c12().c3.bo == 0;
}

} // namespace tarvo
