// Selecting elements of a DGN drawing source: the selection flag of the address records, the test
// against the selection definition of DGN drawings, and the selection records of the broker.
#include "dgn/source/DgnGds.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DgData_SelDef.h"
#include "display/DgElem.h" // TGdsComplexElem
#include "foundation/DStream_RecFile.h"

#include <algorithm>

namespace tarvo {

namespace {

// The bit shares its byte with the level, so it is set and cleared by mask and the other seven
// bits stay as they are.
constexpr uint8_t SelFlag = 0x40; // bit 6 of the address record's level byte

} // namespace

// An element passes when no test rejects it. Each test runs only if its bit is set in SelStat;
// without a definition, or with SelStat equal to ssAll, everything passes.
bool TGdsDgn::InSelDef_(const TDgnElement& El) const {
    const TSelDefParam* d = SelDef ? SelDef->DefD() : nullptr;
    if (!d || d->SelStat == ssAll)
        return true;
    const bool cell2D = El.ElTyp == 2 && !FObj->Is3D();
    if (d->SelStat & ssLevels) {
        const int32_t lvl = cell2D ? DgnCellLevel(El) : El.ElLev;
        // Levels count from 1 and bits from 0, so level 64 asks bit 63. Level 0 or 65 is refused
        // before the set is asked.
        if (lvl < 1 || lvl > 64 || !d->LvlD.test(static_cast<size_t>(lvl - 1)))
            return false;
    }
    if ((d->SelStat & ssTypes) && (El.ElTyp >= 128 || !d->TypD.test(El.ElTyp)))
        return false;
    // The symbology word takes bytes 34 and 35, so an element shorter than 36 bytes skips this
    // test and passes it.
    if ((d->SelStat & ssSymbology) && El.ElLen >= 36) {
        const uint16_t s = DgnLoadU16(&El.E[34]);
        // XOR leaves a bit set wherever the two words differ: colour in the high byte, weight in
        // bits 3 to 7, style in bits 0 to 2. For 0x0513 against 0x0511 diff is 0x0002, which
        // rejects only when ssStyle is set.
        const uint16_t diff = static_cast<uint16_t>(s ^ d->Symb);
        if (((d->SelStat & ssColour) && (diff & 0xFF00)) || ((d->SelStat & ssWeight) && (diff & 0x00F8)) ||
            ((d->SelStat & ssStyle) && (diff & 0x0007)))
            return false;
    }
    if ((d->SelStat & ssCells) && cell2D) {
        try {
            const std::string n = FObj->ElemCellName(El);
            if (!d->CellNames || std::find(d->CellNames->begin(), d->CellNames->end(), n) == d->CellNames->end())
                return false;
        } catch (const std::exception&) {
            // A name that cannot be read does not keep the element out.
        }
    }
    return true;
}

// Works on the element now loaded in FObj->Elem; the entity argument is ignored. A SelTyp other
// than elSelect or elUnSelect toggles. True means the flag really changed, and the early return
// keeps an element from being counted twice.
bool TGdsDgn::SetSelection(TEntita*, TSelectType SelTyp) {
    TDgnElement& El = FObj->Elem;
    const bool was = El.A.eLev & SelFlag;
    const bool now = SelTyp == elSelect ? true : SelTyp == elUnSelect ? false : !was;
    if (now == was)
        return false;
    El.A.eLev = static_cast<uint8_t>(now ? El.A.eLev | SelFlag : El.A.eLev & ~SelFlag);
    El.ElSelect = now;
    if (FObj->AdrFil)
        FObj->AdrFil->WriteRecNum(&El.A, El.El_Ind);
    FObj->SetSelObjCount(FObj->SelObjCount() + (now ? 1 : -1));
    return true;
}

// The order matters: GetElement loads FObj->Elem, which InSelDef_ then tests and SetSelection
// changes.
bool TGdsDgn::SelectObject(const TObjSelect& oi, TSelectType SelTyp) {
    TDgnElement& El = FObj->Elem;
    if (!FObj->GetElement(static_cast<int32_t>(oi.Data.IDO4), El) || !InSelDef_(El) || !SetSelection(nullptr, SelTyp))
        return false;
    TDgnElement copy = El;
    RedrawElemMode(reinterpret_cast<TEntita*>(&copy), 1, false);
    RedrawElemMode(reinterpret_cast<TEntita*>(&copy), 0, false);
    return true;
}

bool TGdsDgn::FenceSelectObject(TGdsComplexElem* Fnc, TSelectType SelTyp) {
    const TSelDefParam* d = SelDef ? SelDef->DefD() : nullptr;
    const bool limit = Fnc && !(d && (d->SelStat & ssAll));
    TDgnObj& o = *FObj;
    // The limit comes back on and the one notice goes out however the walk ends.
    struct TBatch {
        TDgnObj& O;
        ~TBatch() {
            O.Cti_Bez_Limit = false;
            O.EndUpdateSelObj(true);
        }
    };
    o.Cti_Bez_Limit = !limit;
    // Without a fence the walk covers the whole extents, and without a definition it takes all
    // levels.
    o.StartObjekty(Fnc ? Fnc->GetLimD() : GetExtentsData(), d ? d->LvlD : TDgnLvl().set());
    o.BeginUpdateSelObj();
    const TBatch batch{o};
    bool any = false;
    while (o.NextObjekt()) {
        const TDgnElement& El = o.Elem;
        // The fence test stands last, so it runs only for elements that passed the others.
        if (El.ElKom || El.ElNoGraf || !InSelDef_(El) || (limit && !o.FencePresah(*Fnc)))
            continue;
        // SetSelection must stay left of the ||; on the right it would no longer be called once
        // one element had changed.
        any = SetSelection(nullptr, SelTyp) || any;
    }
    return any;
}

bool TGdsDgn::ClearSelection() {
    const bool any = FObj->SelObjCount() > 0;
    FObj->ClearSelect();
    return any;
}

int32_t TGdsDgn::CountSelection() {
    return FObj ? FObj->SelObjCount() : 0;
}

double TGdsDgn::LengthSelectObj() {
    double sum = 0;
    const int32_t n = FObj->CountRec();
    for (int32_t i = 1; i <= n; ++i) {
        TDgnElement& El = FObj->Elem;
        // The header is enough to see the flag, so the body is loaded only for selected elements.
        // FObj->Elem is overwritten on the way.
        if (FObj->GetElemHdr(i) && (El.A.eLev & SelFlag) && FObj->GetElemTelo())
            sum += FObj->DelkaElem(El);
    }
    return sum;
}

// The pointer leads to the one shared FObj->Elem, so the next load replaces what it shows.
TEntita* TGdsDgn::GotoElInd(int32_t Value) {
    return FObj->GetElement(Value, FObj->Elem) ? reinterpret_cast<TEntita*>(&FObj->Elem) : nullptr;
}

TEntita* TGdsDgn::GetSelObj(const TObjSelect& oi) {
    return GotoElInd(static_cast<int32_t>(oi.Data.IDO4));
}

// The high half is compared signed, then the low half unsigned: a high half of 0xFFFFFFFF is -1
// and sorts before 0, while a low half of 0x80000000 sorts after 1.
int32_t TGdsDgn::CompSelObj(const TObjSelect& o1, const TObjSelect& o2) {
    const auto hi1 = static_cast<int32_t>(o1.Data.IDO4 >> 32), hi2 = static_cast<int32_t>(o2.Data.IDO4 >> 32);
    if (hi1 != hi2)
        return hi1 < hi2 ? -1 : 1;
    const auto lo1 = static_cast<uint32_t>(o1.Data.IDO4), lo2 = static_cast<uint32_t>(o2.Data.IDO4);
    return lo1 < lo2 ? -1 : lo1 > lo2 ? 1 : 0;
}

} // namespace tarvo
