/*
 * Collects shared-cell definitions during a scan and later replays their components from memory.
 * StartDef, AddComponent and CloseDef work in that order and share FDef and ShrCelBody; Sort then
 * moves the queued records into the map that FindDef searches. A reader sets the body position,
 * for instance from the adr of a found record, and each GetCellElem call moves it on by one
 * element.
 */
#include "dgn/model/DgnObjN_ShrCell.h"

#include "dgn/v7/DgnObjN_Encoding.h"
#include "foundation/DMemRec.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

namespace {

// Map records by name: the first Radix-50 word, then the second.
CompareType CompShrCellID(const void* P1, const void* P2) {
    const auto* a = static_cast<const TShrCellMrec1*>(P1);
    const auto* b = static_cast<const TShrCellMrec1*>(P2);
    if (a->ID != b->ID)
        return a->ID < b->ID ? -1 : 1;
    return 0;
}

} // namespace

TDgnShrCellObj::TDgnShrCellObj(TGDSourceD* GDS, int32_t Dimenze)
    : ShrCelMap(std::make_unique<TMemRec>(sizeof(TShrCellMrec1), 0, 64)), FDimenze(Dimenze), FGDS_(GDS) {
    if (GDS)
        GDS->ShrCellObj = this;
}

TDgnShrCellObj::~TDgnShrCellObj() {
    // The check leaves the source alone if another store has registered itself there since.
    if (FGDS_ && FGDS_->ShrCellObj == this)
        FGDS_->ShrCellObj = nullptr;
}

int32_t TDgnShrCellObj::Count() const {
    return ShrCelMap->Count();
}

bool TDgnShrCellObj::FindDef(uint32_t Key, TShrCellMrec1& Def) {
    TShrCellMrec1 key;
    // The low half of Key is the first name word: 0x00020001 looks for {1, 2}.
    key.ID = {static_cast<uint16_t>(Key & 0xFFFF), static_cast<uint16_t>(Key >> 16)};
    if (!ShrCelMap->GotoKey(&key))
        return false;
    ShrCelMap->GetData(&Def);
    return true;
}

bool TDgnShrCellObj::GetCellElem(TDgnElement& Elem) {
    const int64_t left = static_cast<int64_t>(ShrCelBody.size()) - FPos;
    if (FPos < 0 || left < DgnHeaderBytes)
        return false;
    ClearDecoded(Elem);
    const uint8_t* p = ShrCelBody.data() + FPos;
    std::memcpy(Elem.E.data(), p, DgnHeaderBytes);
    DgnDecodeHeader(Elem);
    Elem.ElSelect = ElSelect;
    // The marker is only a header long, yet the result is true, so the caller has to look at ElTyp
    // to stop.
    if (Elem.ElTyp == DgnEndMarker) {
        FPos += DgnHeaderBytes;
        return true;
    }
    // FPos stays put on this failure, so a repeated call fails at the same place.
    if (Elem.ElLen < DgnHeaderBytes || Elem.ElLen > left || Elem.ElLen > DgnMaxElemBytes)
        return false;
    if (!Elem.ElKom) {
        StartKomlTyp = Elem.ElTyp;
        ++StartKomlInd;
    } else if (StartKomlTyp == 34) {
        Elem.ElNoGraf = true;
    }
    Elem.El_Start = StartKomlInd;
    std::memcpy(Elem.E.data() + DgnHeaderBytes, p + DgnHeaderBytes, Elem.ElLen - DgnHeaderBytes);
    FPos += Elem.ElLen;
    if (Elem.ElLen > DgnHeaderBytes && FGDS_)
        FGDS_->DoElemTelo(&Elem);
    return true;
}

void TDgnShrCellObj::StartDef(const std::array<uint16_t, 2>& ID, uint8_t typ, uint16_t TotL, uint32_t adrD) {
    CloseDef();
    FDef = {};
    FDef.ID = ID;
    FDef.typ = typ;
    FDef.TotL = TotL;
    FDef.adr = static_cast<uint32_t>(ShrCelBody.size());
    FDef.adrD = adrD;
    FOpen = true;
}

void TDgnShrCellObj::AddComponent(const uint8_t* Bytes, int32_t Len) {
    ShrCelBody.insert(ShrCelBody.end(), Bytes, Bytes + Len);
    ++FDef.nEl;
}

void TDgnShrCellObj::CloseDef() {
    if (FOpen)
        FDefs.push_back(FDef);
    FOpen = false;
}

void TDgnShrCellObj::Sort() {
    CloseDef();
    // Definitions of equal name keep their scan order.
    std::stable_sort(FDefs.begin(), FDefs.end(),
                     [](const TShrCellMrec1& a, const TShrCellMrec1& b) { return CompShrCellID(&a, &b) < 0; });
    ShrCelMap->Clear();
    for (const TShrCellMrec1& d : FDefs)
        ShrCelMap->AppendRecord(&d);
    ShrCelMap->Post();
    ShrCelMap->SetComp(CompShrCellID);
    FDefs.clear();
}

} // namespace tarvo
