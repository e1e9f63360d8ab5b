/*
 * Caps both number fields at 15 characters and tells list kinds apart: SXY2 holds for ss_qy15
 * alone, SKresbou for ss_qyd2 as well.
 */
#include "pointlists/qt/SezVybM.h"

#include "pointlists/qt/SkcEditQt.h"

namespace tarvo {

TFSezVybM::TFSezVybM(QWidget* Owner) : TFSezVybN(Owner) {
    for (TCisBodEdit* e : {edMinCb, edMaxCb})
        e->setMaxLength(15);
}

TFSezVybM::~TFSezVybM() = default;

bool TFSezVybM::SKresbou(const TXyzObj0& l) const {
    return l.SezTyp() == ss_qyd2 || l.SezTyp() == ss_qy15;
}

bool TFSezVybM::SXY2(const TXyzObj0& l) const {
    return l.SezTyp() == ss_qy15;
}

} // namespace tarvo
