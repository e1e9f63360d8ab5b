/*
 * Appends texts to the record file and walks or picks them out again. Element i lies in record i +
 * 1 because the head takes record 1, and elem_po in the head held in memory is the last element in
 * use. Saving and reading share elemrec and ElemTx, so each overwrites what the other left there.
 */
#include "export/drawing/Kt2TxElem.h"

#include "foundation/DStream_RecFile.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tarvo {

TKt2TxElem::TKt2TxElem(const std::string& Jm, bool zalozit) {
    fTx = std::make_unique<TFile_Rec>(Jm, zalozit ? platform::fmCreate : platform::fmOpenReadWrite, 0,
                                      int32_t(sizeof(TGrElement_MP)), styBuffered);
    if (zalozit) {
        Clear();
        return;
    }
    // Only read so far, the file keeps its bytes when it is refused.
    const TGrElement0_MP vzor;
    // The head is no element, hence the - 1: a file of 5 records may count at most 4.
    if (!fTx->ReadRecNum(FHdr, 1) || FHdr.elem_id1 != vzor.elem_id1 || FHdr.elem_id2 != vzor.elem_id2 ||
        FHdr.elem_po < 0 || FHdr.elem_po > fTx->NumRec() - 1)
        throw platform::EReadError(platform::Format("Soubor %s není platný soubor textů", {Jm}));
}

TKt2TxElem::~TKt2TxElem() = default;

void TKt2TxElem::WriteHdr() {
    fTx->WriteRecNum(&FHdr, 1);
}

void TKt2TxElem::Clear() {
    LimTxt = EmptyLimita;
    FHdr = TGrElement0_MP{};
    WriteHdr();
    fTx->SetNumRec(1);
    fTx->SetSize(fTx->DataStart() + fTx->RecLen());
}

void TKt2TxElem::AddTxElement(const std::string& Tx, int8_t lvl, uint16_t txvel, uint16_t txfi, uint8_t font,
                              const TBoYX& yx) {
    ElemTx = Tx.substr(0, 255); // the length is one byte
    elemrec = TGrElement_MP{};
    elemrec.ekat = lvl;
    elemrec.yxtx = yx;
    elemrec.font = font;
    elemrec.txfi = txfi;
    elemrec.txvel = txvel;
    // LimTxt grows only here; a text stored by calling SaveTxElem directly does not widen it.
    RozsirLimituBoYX(yx, LimTxt);
    SaveTxElem();
}

void TKt2TxElem::SaveTxElem() {
    elemrec.etyp = txtt;
    elemrec.txdel = uint8_t(std::min<size_t>(ElemTx.size(), 255));
    // This raises elem_po to the text record itself, and the loop below counts on from there.
    WriteGrElement(FHdr.elem_po + 1);
    const int8_t kat = elemrec.ekat;
    // With 13 characters a record, 30 characters give pieces of 13, 13 and 4, so a text at element
    // 1 leaves elem_po at 4. An empty text gets no continuation record.
    for (size_t at = 0; at < elemrec.txdel; at += TxtPomZnaku) {
        uint8_t r[16] = {};
        r[0] = uint8_t(kat);
        r[1] = txtpom;
        r[2] = uint8_t(std::min<size_t>(TxtPomZnaku, elemrec.txdel - at));
        std::memcpy(r + 3, ElemTx.data() + at, r[2]);
        fTx->WriteRecNum(r, FHdr.elem_po + 2);
        ++FHdr.elem_po;
    }
}

void TKt2TxElem::WriteGrElement(int32_t i) {
    fTx->WriteRecNum(&elemrec, i + 1);
    // Rewriting an earlier element leaves the count alone.
    if (FHdr.elem_po < i)
        FHdr.elem_po = i;
}

bool TKt2TxElem::ReadGrElement(TGrElement_MP& rec, int32_t i) {
    return i >= 1 && i <= FHdr.elem_po && fTx->ReadRecNum(rec, i + 1);
}

void TKt2TxElem::StartGrElementy(const tLimita& Lim) {
    LimKr = Lim;
    IndFelem = 0;
}

void TKt2TxElem::JoinText(int32_t i) {
    ElemTx.clear();
    const int32_t n = PocTxp(elemrec.txdel);
    for (int32_t k = 1; k <= n; ++k) {
        uint8_t r[16];
        // A run cut short by the last element or by a record of another type ends the text early,
        // keeping what was joined so far.
        if (i + k > FHdr.elem_po || !fTx->ReadRecNum(static_cast<void*>(r), i + k + 1) || r[1] != txtpom)
            break;
        PripojTxtPom(r, ElemTx);
    }
}

bool TKt2TxElem::NextGrElement() {
    while (++IndFelem <= FHdr.elem_po) {
        if (!ReadGrElement(elemrec, IndFelem) || elemrec.etyp != txtt)
            continue;
        const int32_t n = PocTxp(elemrec.txdel);
        if (!Cti_Bez_Limit && !BodVLimitu(elemrec.yxtx.yb, elemrec.yxtx.xb, LimKr)) {
            IndFelem += n;
            continue;
        }
        StartTxElem = IndFelem;
        JoinText(IndFelem);
        // Moves to the last continuation record, so the next call's increment lands on the
        // following text: after 30 characters at element 1 the position is 4 and the search
        // resumes at 5.
        IndFelem += n;
        return true;
    }
    elemrec = TGrElement_MP{};
    ElemTx.clear();
    return false;
}

bool TKt2TxElem::GotoTxt(int32_t i) {
    // A readable element that is no text still replaces elemrec, while ElemTx and StartTxElem
    // stay. The walk's position is not touched.
    if (!ReadGrElement(elemrec, i) || elemrec.etyp != txtt)
        return false;
    StartTxElem = i;
    JoinText(i);
    return true;
}

int32_t TKt2TxElem::PocetTextu() {
    // The count runs NextGrElement itself from the start, so all the state that call changes is
    // put aside here and restored below.
    const bool bezLimit = std::exchange(Cti_Bez_Limit, true);
    const int32_t pos = std::exchange(IndFelem, 0), start = StartTxElem;
    const TGrElement_MP rec = elemrec;
    std::string tx = std::move(ElemTx);
    int32_t n = 0;
    while (NextGrElement())
        ++n;
    Cti_Bez_Limit = bezLimit;
    IndFelem = pos;
    StartTxElem = start;
    elemrec = rec;
    ElemTx = std::move(tx);
    return n;
}

} // namespace tarvo
