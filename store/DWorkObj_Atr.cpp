// Element attributes: finding, adding, replacing, deleting and copying the tagged records of the
// attribute block. Every change ends with the index rebuilt and the block marked changed.
#include "store/DWorkObj.h"

#include <cstring>
#include <vector>

namespace tarvo {

namespace {

// Copied byte by byte because records lie back to back and may start at an odd address. Offset 0
// holds the record's whole length, offset 2 its kind.
uint16_t AtrWord(const uint8_t* rec, size_t off) {
    uint16_t v;
    std::memcpy(&v, rec + off, 2);
    return v;
}

// A link record matches an entity only by its own entity; other kinds ignore it.
bool AtrMatches(const uint8_t* rec, uint16_t kind, const uint16_t* entity) {
    if (AtrWord(rec, 2) != kind)
        return false;
    if (!entity || !IsLinkAtr(kind))
        return true;
    // The length test comes first so that the entity word, which follows the 4-byte header, is
    // read only from a record of at least 6 bytes.
    return AtrWord(rec, 0) >= sizeof(TElAtr_hdr) + 2 && AtrWord(rec, 4) == *entity;
}

} // namespace

// PAtr holds offsets into the block, so i must lie in 0..nAtr-1, and the pointer holds only until
// the block next changes.
const uint8_t* TElemObj::AtrRec(int32_t i) const {
    return FAtr.get() + PAtr[size_t(i)];
}

// Searches backwards, so of several matching records the last one wins; FirstAtrValue takes the
// first. Without a match rec is null and the result -1.
int32_t TElemObj::FindAtr(uint16_t kind, const uint16_t* entity, const uint8_t*& rec) const {
    for (int32_t i = nAtr - 1; i >= 0; --i) {
        if (AtrMatches(AtrRec(i), kind, entity)) {
            rec = AtrRec(i);
            return i;
        }
    }
    rec = nullptr;
    return -1;
}

int32_t TElemObj::GetPElAtr(uint16_t kind, const uint8_t*& rec) const {
    return FindAtr(kind, nullptr, rec);
}

int32_t TElemObj::GetPElAtr(uint16_t kind, uint16_t entity, const uint8_t*& rec) const {
    return FindAtr(kind, &entity, rec);
}

// A record too short for T is passed over and the search goes on; a longer one is accepted and
// only its leading bytes are read. value stays untouched when nothing fits.
template <class T> bool TElemObj::FirstAtrValue(uint16_t kind, T& value) const {
    for (int32_t i = 0; i < nAtr; ++i) {
        const uint8_t* rec = AtrRec(i);
        if (AtrWord(rec, 2) == kind && AtrWord(rec, 0) >= sizeof(TElAtr_hdr) + sizeof(T)) {
            std::memcpy(&value, rec + sizeof(TElAtr_hdr), sizeof(T));
            return true;
        }
    }
    return false;
}

// Looks only at the last record of the kind: if that is missing or too short, the result is -1,
// the same as a stored -1.
int64_t TElemObj::GetElAtrI64(uint16_t kind) const {
    const uint8_t* rec = nullptr;
    int64_t v = -1;
    if (GetPElAtr(kind, rec) >= 0 && AtrWord(rec, 0) >= sizeof(TElAtr_hdr) + sizeof v)
        std::memcpy(&v, rec + sizeof(TElAtr_hdr), sizeof v);
    return v;
}

// On success c stays at the element found. A search for -1 also stops at an element without the
// attribute.
bool TAbstractRepos::NajdiElemAtr(TRepStatRec& c, int64_t value, uint16_t kind) {
    StartAll(c);
    while (NextObjektSeq(c))
        if (c.ActObj->GetElAtrI64(kind) == value)
            return true;
    return false;
}

int64_t TElemObj::GetFPar_ID() const {
    int64_t v = 0;
    return FirstAtrValue(atParId, v) ? v : 0;
}

int32_t TElemObj::Operator_ID() const {
    int32_t v = 0;
    return FirstAtrValue(atOperator, v) ? v : 0;
}

int32_t TElemObj::GetOrigID() const {
    int32_t v = 0;
    return FirstAtrValue(atOrigId, v) ? v : 0;
}

int32_t TElemObj::GetElAtrI32(uint16_t kind, int32_t missing) const {
    int32_t v = missing;
    return FirstAtrValue(kind, v) ? v : missing;
}

void TElemObj::AddElAtrI64(uint16_t kind, int64_t value) {
    AddElAtrRec(kind, value);
}

void TElemObj::AddElAtrI32(uint16_t kind, int32_t value) {
    AddElAtrRec(kind, value);
}

void TElemObj::AddElAtr(std::span<const uint8_t> rec) {
    if (rec.size() < sizeof(TElAtr_hdr))
        return;
    const uint16_t len = AtrWord(rec.data(), 0), kind = AtrWord(rec.data(), 2);
    // The length in the header decides how much is copied, so rec may be longer than its record
    // but not shorter. A full index refuses replacements too.
    if (len < sizeof(TElAtr_hdr) || len > rec.size() || nAtr >= MaxAtrIndex)
        return;
    const int32_t alen = eh().ALen_;
    // The first record of the kind is replaced, unless the kind allows several.
    int32_t pos = alen, oldLen = 0;
    // Kinds with the atMulti bit, such as 16385, keep pos at the block's end and oldLen 0, so the
    // record is appended and the move below shifts nothing.
    if (!(kind & atMulti)) {
        for (int32_t i = 0; i < nAtr; ++i) {
            if (AtrWord(AtrRec(i), 2) == kind) {
                pos = PAtr[size_t(i)];
                oldLen = AtrWord(AtrRec(i), 0);
                break;
            }
        }
    }
    const int32_t newALen = alen + len - oldLen;
    if (newALen > 0xFFFF)
        return; // the block's length field cannot hold it
    TstAtrSize(newALen); // raises "Málo paměti" with block and index unchanged
    uint8_t* a = FAtr.get();
    // The tail is shifted to fit the new length. With alen 40, a 12-byte record at 20 and a new
    // one of 16, the 8 bytes at 32 move to 36 and the block grows to 44.
    if (oldLen != len)
        std::memmove(a + pos + len, a + pos + oldLen, size_t(alen - pos - oldLen));
    std::memcpy(a + pos, rec.data(), len);
    SetALen(newALen);
}

void TElemObj::AddElAtrNote(std::string_view ansi) {
    if (ansi.size() > 0xFFFF - 8)
        return;
    // The zero fill supplies the terminator: 5 characters give a 12-byte record with 3 zeros
    // behind the text, and 4 characters give 12 with 4 zeros.
    std::vector<uint8_t> rec(NoteAtrLen(ansi.size()), 0);
    const TElAtr_hdr h{uint16_t(rec.size()), atNote};
    std::memcpy(rec.data(), &h, sizeof h);
    std::memcpy(rec.data() + sizeof h, ansi.data(), ansi.size());
    AddElAtr(rec);
}

template <class T> void TElemObj::AddElAtrRec(uint16_t kind, const T& payload) {
    uint8_t rec[sizeof(TElAtr_hdr) + sizeof(T)];
    const TElAtr_hdr h{uint16_t(sizeof rec), kind};
    std::memcpy(rec, &h, sizeof h);
    std::memcpy(rec + sizeof h, &payload, sizeof(T));
    AddElAtr(rec);
}

// The template's body is visible only in this source, so each payload type used elsewhere needs
// its instantiation here.
template void TElemObj::AddElAtrRec(uint16_t, const int32_t&);
template void TElemObj::AddElAtrRec(uint16_t, const int64_t&);
template void TElemObj::AddElAtrRec(uint16_t, const TLineCentrID&);
template void TElemObj::AddElAtrRec(uint16_t, const TElemAsocRec&);
template void TElemObj::AddElAtrRec(uint16_t, const TElemIdMdp&);
template void TElemObj::AddElAtrRec(uint16_t, const TElemIdBpej&);
template void TElemObj::AddElAtrRec(uint16_t, const TDgnLinkR&);

bool TElemObj::DeleteAtr(uint16_t kind, const uint16_t* entity) {
    // Only the matching indexed records go; deleted records and records behind the index stay in
    // place. From the last one back, so the offsets of the earlier ones hold.
    int32_t alen = eh().ALen_;
    bool any = false;
    for (int32_t i = nAtr - 1; i >= 0; --i) {
        const uint8_t* rec = AtrRec(i);
        if (!AtrMatches(rec, kind, entity))
            continue;
        const int32_t pos = PAtr[size_t(i)], len = AtrWord(rec, 0);
        // With alen 40 and matches at 28 (12 bytes) and 12 (8 bytes), the first pass moves nothing
        // and leaves 28; the second moves 8 bytes and leaves 20.
        std::memmove(FAtr.get() + pos, FAtr.get() + pos + len, size_t(alen - pos - len));
        alen -= len;
        any = true;
    }
    // Without a match the element is not marked changed.
    if (any)
        SetALen(alen);
    return any;
}

bool TElemObj::DelElAtr(uint16_t kind) {
    return DeleteAtr(kind, nullptr);
}

bool TElemObj::DelElAtr(uint16_t kind, uint16_t entity) {
    return DeleteAtr(kind, &entity);
}

void TElemObj::AssignAtr(const TElemObj& src) {
    // A source without indexed records empties this block; otherwise the whole block is copied,
    // deleted records included.
    const uint16_t n = src.nAtr > 0 ? src.eh().ALen_ : 0;
    TstAtrSize(n);
    if (n != 0)
        std::memcpy(FAtr.get(), src.PAtrD(), n);
    SetALen(n);
}

// Callers keep n within 0..65535, since the length field has 16 bits. The block's bytes must be in
// place beforehand, and the lengths are set before GetElemAtr rebuilds the index from them.
void TElemObj::SetALen(int32_t n) {
    eh().ALen_ = uint16_t(n);
    ElLen_ = ElemHeadLen + eh().DLen + n;
    GetElemAtr();
    ElStat |= esAtr;
}

} // namespace tarvo
