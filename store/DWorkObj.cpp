/*
 * Keeps one element record in two growing buffers, head with body and attribute block, together
 * with the fields derived from them. A record comes from raw bytes through LoadPel or from the
 * store through GetElemTelo, or starts empty through InitObj; both loading paths end by indexing
 * the attributes. Type and state setters raise marks in ElStat, which Post later turns into writes
 * through the owner. The body length follows from the type code and the counts in the body, so
 * these must be in place before ComputeDataLen runs. Growing a buffer moves it, which makes
 * earlier pointers and header references stale.
 */
#include "store/DWorkObj.h"

#include "foundation/DStream_RecFile.h"
#include "platform/Format.h"
#include "platform/Stream.h" // EStreamError
#include "store/DWorkLyx.h"  // VertSize12
#include "store/DWorkObj_Vert.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace tarvo {

namespace {

constexpr int32_t DataMemStep = 1024;
constexpr int32_t AtrMemStep = 256;
// The largest request that can still be rounded up in int32: 2147482624 + 1023 is exactly
// 2147483647.
constexpr int32_t MaxMem = std::numeric_limits<int32_t>::max() - DataMemStep + 1;
// Body bytes that the length rule and the type setter may touch, whatever DLen says.
constexpr int32_t FixedBodyRoom = 64;

[[noreturn]] void RaiseMaloPameti() {
    throw platform::EStreamError("Málo paměti");
}

[[noreturn]] void RaiseBadRecord() {
    throw EElemError("Poškozený záznam elementu");
}

// A new block of n rounded up to the step, holding the first bytes of the old one; the old block
// stays when no memory can be had.
void Resize(std::unique_ptr<uint8_t[]>& block, int32_t& capacity, int32_t n, int32_t step) {
    if (n < 0 || n > MaxMem)
        RaiseMaloPameti();
    // With a step of 1024, 1024 stays 1024 and 1025 becomes 2048; 0 stays 0 and frees the block
    // below.
    const int32_t cap = (n + step - 1) / step * step;
    // An unchanged capacity leaves the contents alone, so callers that need zeros must clear the
    // bytes themselves.
    if (cap == capacity)
        return;
    if (cap == 0) {
        block.reset();
        capacity = 0;
        return;
    }
    // The trailing parentheses zero the block, so the part beyond the copied bytes reads as zeros.
    // The nothrow form gives null, which becomes the stream error before the old block is touched.
    std::unique_ptr<uint8_t[]> p(new (std::nothrow) uint8_t[size_t(cap)]());
    if (!p)
        RaiseMaloPameti();
    if (block)
        std::memcpy(p.get(), block.get(), size_t(std::min(cap, capacity)));
    block = std::move(p);
    capacity = cap;
}

} // namespace

TElemObj::TElemObj(TAbstractRepos* AOwn) : Own(AOwn) {
    InitBuffers();
}

TElemObj::TElemObj(TAbstractRepos* AOwn, uint16_t ATyp) : TElemObj(AOwn) {
    InitObj(ATyp);
    ElIdx.eInd = EIndUnset;
}

std::unique_ptr<TElemObj> TElemObj::CreateFromPel(TAbstractRepos* AOwn, std::span<const uint8_t> pel) {
    std::unique_ptr<TElemObj> e(new TElemObj(AOwn));
    e->LoadFromPel(pel);
    return e;
}

// Takes the attribute block first, whereas LoadFromPel takes it second. Both spans have the same
// type, so the compiler does not notice a swap.
std::unique_ptr<TElemObj> TElemObj::CreateFromPel(TAbstractRepos* AOwn, std::span<const uint8_t> atr,
                                                  std::span<const uint8_t> pel) {
    std::unique_ptr<TElemObj> e(new TElemObj(AOwn));
    e->LoadFromPel(pel, atr);
    return e;
}

// Has to run before any other method, because eh() and dh() point into FPel without a null check.
void TElemObj::InitBuffers() {
    SetDataMem(DataMemStep);
    SetAtrMem(AtrMemStep);
    PAtr[0] = 0;
}

void TElemObj::LoadFromPel(std::span<const uint8_t> pel) {
    LoadPel(pel, nullptr);
}

void TElemObj::LoadFromPel(std::span<const uint8_t> pel, std::span<const uint8_t> atr) {
    LoadPel(pel, &atr);
}

// The checks on the given sizes come before any change to the buffers, so a record refused there
// leaves the element as it was. A throw from the length rule comes later, when the new bytes have
// already replaced the old ones.
void TElemObj::LoadPel(std::span<const uint8_t> pel, const std::span<const uint8_t>* atr) {
    if (pel.size() < size_t(ElemHeadLen))
        RaiseBadRecord();
    TElemRecHdr head;
    std::memcpy(&head, pel.data(), sizeof head);
    const int32_t dlen = head.eh.DLen;
    // The negative test comes first so that the cast to size_t is sound, and the head check above
    // keeps the subtraction from wrapping.
    if (dlen < 0 || dlen > MaxMem - ElemHeadLen || pel.size() - ElemHeadLen < size_t(dlen) ||
        (atr && atr->size() < head.eh.ALen_))
        RaiseBadRecord();
    SetDataMemL(ElemHeadLen + std::max(dlen, ProbeBody));
    if (atr)
        TstAtrSize(head.eh.ALen_);
    std::memcpy(FPel.get(), pel.data(), size_t(ElemHeadLen) + size_t(dlen));
    // A short body reads zeros where the length rule looks, not what an earlier element left.
    if (dlen < ProbeBody)
        std::memset(ed() + dlen, 0, size_t(ProbeBody - dlen));
    ElIdx.eid.Typ = head.eh.Typ;
    FElTyp.etyp = head.eh.Typ;
    if (atr && head.eh.ALen_ != 0)
        std::memcpy(FAtr.get(), atr->data(), head.eh.ALen_);
    else
        eh().ALen_ = 0;
    // The content may ask for some bytes more than the record had (vertices of a shortened record, a
    // text's rounding): they read as zeros. Counts in a damaged body may ask for gigabytes: such a
    // record is damaged, and its missing bytes are never made up.
    const int32_t worked = ComputeDataLen1();
    if (worked - dlen > MaxMissingBody)
        throw EElemError(platform::Format("Chybná délka elementu:%d", {int(head.eh.Typ)}));
    // For type 110 with a count of 3 the rule gives 4 + 30 * 3 = 94; a record with 64 body bytes
    // then gains 30 zero bytes.
    if (worked > dlen) {
        SetDataMemL(ElemHeadLen + worked);
        std::memset(ed() + dlen, 0, size_t(worked - dlen));
    }
    // Also cuts DLen down when the record brought more body bytes than its content needs. It
    // follows the settling of ALen_, which goes into ElLen_.
    ComputeDataLen();
    GetElemAtr();
    InitCentrTyp();
}

// Expects the head to be in FPel already. The store is read in sequence, body first and attributes
// after it. Any exception, lack of memory included, ends as false; DLen and ElLen_ are not worked
// out anew here.
bool TElemObj::GetElemTelo() {
    try {
        const int32_t dlen = eh().DLen;
        const uint16_t alen = eh().ALen_;
        if (dlen < 0 || dlen > MaxMem - ElemHeadLen)
            return false;
        SetDataMemL(ElemHeadLen + dlen);
        if (!Own || Own->GetData(ed(), dlen) != dlen)
            return false;
        if (alen != 0) {
            TstAtrSize(alen);
            if (Own->GetData(FAtr.get(), alen) != alen)
                return false;
        }
        GetElemAtr();
        return true;
    } catch (...) {
        return false;
    }
}

void TElemObj::InitObj(uint16_t ATyp) {
    try {
        Post();
    } catch (const std::exception& e) {
        // The old contents are lost; the protocol says so rather than losing them silently.
        if (Own && Own->FTiskProt)
            Own->FTiskProt(true, platform::Format("Změny elementu %d nebyly uloženy: %s", {ElInd, e.what()}));
    }
    // Drops marks that a failed Post left behind, since they belong to the contents being
    // replaced.
    ElStat = 0;
    // The drawing type must be set before SetTypEl, because InitVertSize picks the vertex size by
    // it. For ATyp 0x0279 this gives drawing type 2 and code 121.
    FElTyp.vtyp = static_cast<uint8_t>(ATyp >> 8);
    SetTypEl(static_cast<uint8_t>(ATyp & 0xFF));
    Clear();
    ElStat = 0;
}

void TElemObj::Clear1() {
    ElIdx.eInd = EIndUnset;
    ElIdx.eflg = {};
    ElInd = 0;
    FLength = FLengthPol = FArea = FAreaPol = 0;
    FJeAreaPol = FJeLengthPol = noXYpol;
    ElStat = 0;
    ClearMiMaKK();
    FR_Kruh = UndefCoordL;
    FAsocID = 0;
    nAtr = 0;
    ErrAtrLen = 0;
    PAtrVfk = -1;
    PAtr[0] = 0;

    TElemHdr& h = eh();
    h.OID = 0;
    InitLRectEmpty(h.LimL);
    h.EFlag = EFlagNew;
    h.ALen_ = 0;

    // The counts are zeroed with the whole body; only the vertex size survives.
    const uint8_t code = TypeCode(h.Typ);
    // Areal headers keep the vertex size further in, at 32 or 28; line bodies keep it in their
    // first byte.
    const size_t lenVOfs = code == 114 ? 32 : code == 123 ? 28 : 0;
    const bool keepLenV = HasLineBody(code) || IsArealType(code);
    const uint8_t lenV = BodyAt<uint8_t>(lenVOfs);
    SetDataMemL(ElemHeadLen + FixedBodyRoom);
    // The head is read again through eh() because the growth above may have moved the buffer and
    // left h pointing at the old block. DLen may hold anything at this point, so it is clamped
    // between 64 and the room behind the head.
    const int32_t cur = eh().DLen;
    const int32_t old = std::clamp(cur, FixedBodyRoom, FDatLen_ - ElemHeadLen);
    std::memset(ed(), 0, size_t(old));
    if (keepLenV)
        ed()[lenVOfs] = lenV;
    // With the counts at zero this is the length of the bare header. The vertex size has to be
    // back by now: for type 123 a nonzero byte 28 gives 42 bytes, a zero one 30.
    const int32_t dlen = ComputeDataLen();
    SetDataMemL(ElemHeadLen + dlen);
    std::memset(ed(), 0, size_t(dlen));
    if (keepLenV)
        ed()[lenVOfs] = lenV;
}

// The level is zeroed only after Clear1, whose length rule reads it for TypDataRec and raises for
// a level other than 1 or 3.
void TElemObj::Clear() {
    Clear1();
    eh().Lvl = 0;
    eh().IDF = 0;
}

void TElemObj::InitVertSize(uint8_t code) {
    int32_t size = 0;
    switch (code) {
    case 3:
    case 4:
    case 22:
        size = 16;
        break;
    case 6:
    case 121:
    case 123:
        // Without a store the 12-digit size is taken as for version 5.
        size = FElTyp.vtyp != 2 ? 20 : VertSize12(Own ? Own->Hdr0.hdrM.VykVer1 : 5);
        break;
    case 111:
    case 114:
    case 115:
        size = 49;
        break;
    default:
        return;
    }
    if (code == 114) {
        SetBodyAt<uint8_t>(32, uint8_t(size));
    } else if (code == 123) {
        SetBodyAt<uint8_t>(28, uint8_t(size));
    } else {
        SetBodyAt<uint8_t>(0, uint8_t(size));
        SetBodyAt<uint16_t>(2, 0);
    }
}

void TElemObj::SetTypEl(uint8_t code) {
    // Both copies of the code must agree before the call is skipped; a skipped call keeps the
    // vertex size and raises no marks.
    if (code == eh().Typ && code == FElTyp.etyp)
        return;
    eh().Typ = code;
    FElTyp.etyp = code;
    ElIdx.eid.Typ = code;
    const uint8_t c = TypeCode(code);
    InitVertSize(c);
    if (c == 116 || c == 122)
        FTypCent = cen_Kartol;
    ElStat |= esAll;
}

// The head flag decides first; otherwise a kind already set is kept, and only cen_None turns into
// cen_Kartol.
void TElemObj::GetCentrKind(uint8_t c) {
    if (JeDikat())
        FTypCent = cen_Dikat;
    else if (FTypCent == cen_None)
        FTypCent = cen_Kartol;
    FCentrVerze = 0;
    if (c == 116) {
        // One of the bits 20..23 of the number's flag word gives version 1..4.
        const uint32_t v = (BodyAt<uint32_t>(32) >> 20) & 0xF;
        // Only a single set bit counts: a flag word of 0x00400000 gives v = 4 and so version 3,
        // while two set bits give 0.
        FCentrVerze = v == 1 ? 1 : v == 2 ? 2 : v == 4 ? 3 : v == 8 ? 4 : 0;
    }
}

// The minimum starts above the maximum, which stands for an empty range. Having no store counts as
// a layout below ss_qyd2.
void TElemObj::ClearMiMaKK() {
    if (!Own || Own->FRepXY_2 < ss_qyd2) {
        FElMiKK.SetTpObr(9);
        FElMaKK.SetTpObr(0);
    } else {
        FElMiKK = {9, 9};
        FElMaKK = {-9, -9};
    }
}

void TElemObj::SetDataMem(int32_t n) {
    Resize(FPel, FDatLen_, n, DataMemStep);
}

// A growth moves the block, so pointers from ed() and references from eh() or dh() must be taken
// again afterwards.
void TElemObj::SetDataMemL(int32_t n) {
    if (FDatLen_ < n)
        SetDataMem(n);
}

void TElemObj::SetAtrMem(int32_t n) {
    Resize(FAtr, FAtrLen_, n, AtrMemStep);
}

bool TElemObj::TstAtrSize(int32_t n) {
    if (FAtrLen_ >= n)
        return false;
    SetAtrMem(n);
    return true;
}

// Reads the counts from the body and never DLen, so it can check a stored length. BodyAt goes by
// buffer capacity, so leftovers behind a short body would be taken for counts unless they are
// zeroed first. Sums are formed in 64 bits so that large counts reach the range check without
// wrapping.
int32_t TElemObj::ComputeDataLen1() const {
    const uint8_t typ = eh().Typ;
    int64_t len = 0;
    switch (TypeCode(typ)) {
    case 6:
    case 111:
    case 115:
    case 121:
        // With a 6-byte header, 10 vertices of 20 bytes give 206.
        len = PlHdrLen() + int64_t(BodyAt<uint16_t>(2)) * BodyAt<uint8_t>(0);
        break;
    case 15:
        len = 32;
        break;
    case 16:
        len = 48;
        break;
    case 17:
        // The text follows its 16-bit count, so it starts at 22, and the total is rounded up to a
        // multiple of 4: 5 bytes give 27, rounded to 28.
        len = (int64_t(BodyAt<uint16_t>(20)) + 25) & ~int64_t(3);
        break;
    case 33:
        len = 64 + 32 * int64_t(BodyAt<uint8_t>(40));
        break;
    case 108:
        len = 34;
        break;
    case 109:
        len = 36;
        break;
    case 110:
        len = 4 + 30 * int64_t(BodyAt<uint16_t>(0));
        break;
    case 112:
        len = 64 + 48 * int64_t(BodyAt<uint8_t>(40));
        break;
    case 113:
        len = 60;
        break;
    case 114:
        // Both counts are signed; a negative one that pulls the sum below zero is caught by the
        // check at the end.
        len = 54 + 4 * int64_t(BodyAt<int32_t>(38)) + BodyAt<int32_t>(42);
        break;
    case 116:
        len = 52;
        break;
    case 117:
        len = 4 + 24 * int64_t(BodyAt<uint16_t>(0));
        break;
    case 118:
        len = 36;
        break;
    case 119:
        len = 30;
        break;
    case 120:
        len = 36;
        break;
    case 122:
        len = 44;
        break;
    case 123:
        // The short header of older areals has no vertex size where the long one keeps it.
        if (BodyAt<uint8_t>(28) == 0)
            len = 30 + 4 * int64_t(BodyAt<int32_t>(22)) + BodyAt<int32_t>(26);
        else
            len = 42 + 4 * int64_t(BodyAt<int32_t>(34)) + BodyAt<int32_t>(38);
        break;
    case 125:
        len = 28;
        break;
    case TypDataRec:
        if (eh().Lvl != 1 && eh().Lvl != 3)
            throw EElemError(platform::Format("Neznamy typ nastavení výkresu:%d", {int(eh().Lvl)}));
        len = FeaBinHdrLen + int64_t(BodyAt<uint32_t>(16)) + BodyAt<uint32_t>(20);
        break;
    case TypHeaderRec:
        len = ReposHdrDLen - ElemHeadLen;
        break;
    default:
        throw EElemError(platform::Format("Neznamy typ elementu:%d/%d", {int(FElTyp.vtyp), int(typ)}));
    }
    // Counts from a damaged body must not give a length that no record can have.
    if (len < 0 || len > MaxMem - ElemHeadLen - 0xFFFF)
        throw EElemError(platform::Format("Chybná délka elementu:%d", {int(typ)}));
    return int32_t(len);
}

int32_t TElemObj::ComputeDataLen() {
    const int32_t dlen = ComputeDataLen1();
    eh().DLen = dlen;
    // The upper limit in ComputeDataLen1 leaves room for the head and 65535 attribute bytes, so
    // this sum cannot overflow. ElLen_ does not follow later changes of ALen_ by itself.
    ElLen_ = dlen + eh().ALen_ + ElemHeadLen;
    return dlen;
}

void TElemObj::SetEStat(uint32_t bits) {
    ElIdx.eStat |= bits;
    ElStat |= esAdr;
}

void TElemObj::SetEStatA(int32_t i, uint16_t bits) {
    // Index 0 addresses the low half of the state word, any other index the high half: i = 1 with
    // bits 0x0002 sets 0x00020000.
    ElIdx.eStat |= uint32_t(bits) << (i == 0 ? 0 : 16);
    ElStat |= esAdr;
}

bool TElemObj::SetSelection(TSelectType SelTyp) {
    const bool was = ElSelected();
    bool now = was;
    switch (SelTyp) {
    case elSelect:
        now = true;
        break;
    case elUnSelect:
        now = false;
        break;
    case elSwapSelect:
        now = !was;
        break;
    default:
        return false;
    }
    // Repeated requests stop here, so the store's count moves by one only on a real change.
    if (now == was)
        return false;
    ElIdx.eStat = now ? ElIdx.eStat | eStatSelected : ElIdx.eStat & ~eStatSelected;
    if (Own)
        Own->SetSelObjCount(Own->SelObjCount() + (now ? 1 : -1));
    ElStat |= esAdr;
    return true;
}

void TElemObj::ClearEStat(uint32_t bits) {
    const uint32_t old = ElIdx.eStat;
    ElIdx.eStat &= ~bits;
    if (ElIdx.eStat != old)
        ElStat |= esAdr;
}

void TElemObj::Post() {
    // An element under edit keeps its marks, so the changes are still pending for a later Post.
    if ((ElIdx.eStat & eStatEdit) || !(ElStat & esAll) || (ElStat & esNoPost))
        return;
    if (Own && Own->St.ActObj.get() == this && (ElStat & (esBody | esHead | esAtr)))
        Own->SaveElement(*this, true);
    // Element number 0 has no entry in the address table, so only numbers from 1 on are written.
    if ((ElStat & esAdr) && ElInd >= 1 && Own && Own->AdrF)
        Own->AdrF->WriteRecNum(&ElIdx, ElInd);
    // Reached only when no write threw, so a failed save keeps its marks. The out-of-date marks
    // esLim, esLen and esArea lie outside esAll and survive.
    ElStat &= ~esAll;
}

void TElemObj::GetElemAtr() {
    FR_Kruh = UndefCoordL;
    nAtr = 0;
    ErrAtrLen = 0;
    FAsocID = 0;
    PAtrVfk = -1;
    PAtr[0] = 0;
    int32_t pos = 0;
    // ALen_ comes from the record, so the walk is also held within the buffer.
    int32_t left = std::min<int32_t>(eh().ALen_, FAtrLen_);
    // PAtr has one slot more than MaxAtrIndex, so the end position still fits after the 32nd
    // indexed record; records behind that one are not read.
    while (left > 0 && nAtr < MaxAtrIndex) {
        uint16_t len = 0, atyp = 0;
        if (left >= 4) {
            std::memcpy(&len, FAtr.get() + pos, 2);
            std::memcpy(&atyp, FAtr.get() + pos + 2, 2);
        }
        // A record without room for its header, or longer than the block, is damage like length 0.
        if (len < 4 || len > left) {
            // The records before the damage stay indexed. Stopping here also prevents an endless
            // loop, as a length of 0 would never move the position.
            ErrAtrLen = left;
            break;
        }
        if (!(atyp & 0x8000)) {
            // PAtrVfk is a byte offset into the block, not an index into PAtr; the last matching
            // record wins.
            if (atyp >= 4101 && atyp <= 4109)
                PAtrVfk = pos;
            else if ((atyp == 4199 || atyp == 4203) && len >= 8) {
                int32_t v = 0;
                std::memcpy(&v, FAtr.get() + pos + 4, 4);
                if (atyp == 4199)
                    FR_Kruh = v;
                else
                    FAsocID = uint32_t(v);
            }
            ++nAtr;
        }
        pos += len;
        left -= len;
        // A record with bit 15 set does not raise nAtr, so its slot is overwritten by the start of
        // the next one. Lengths 8, 12 and 8 with the second so marked give offsets 0 and 20 and
        // the end 28. The next offset is therefore not always the end of a record; its own length
        // field tells that.
        PAtr[size_t(nAtr)] = pos;
    }
}

} // namespace tarvo
