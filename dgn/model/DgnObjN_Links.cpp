// Linkages of elements: the database link of a linkage, adding, updating and removing linkages, and
// the index of all database links of the drawing with the highest link number of each.
#include "dgn/model/DgnObjN.h"

#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DgData_DbList.h" // TDbLinkRec
#include "foundation/DMemRec_Idx.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

namespace {

constexpr uint16_t DmrsId = 65299;    // the 4-word database linkage
constexpr uint16_t EntityForm = 3969; // word 2 of a database linkage of a database kind
constexpr uint16_t Link64Id = 65521;  // its 64-bit link form
constexpr uint16_t StyleId = 31225;
constexpr uint16_t FillId = 65;
constexpr uint16_t AnyId = 65535;

uint16_t W(const uint8_t* p, int32_t word) {
    return DgnLoadU16(p + 2 * word);
}

void PutW(uint8_t* p, int32_t word, uint16_t v) {
    p[2 * word] = static_cast<uint8_t>(v);
    p[2 * word + 1] = static_cast<uint8_t>(v >> 8);
}

void PutI32(uint8_t* p, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(u >> (8 * i));
}

// Eight zero bytes (the reserved words a complex header counts as attribute data) are no link.
bool IsDmrs(const uint8_t* p, int32_t len) {
    // The second byte tells this form from other 8-byte linkages, such as the style one, which has
    // 0x10 there.
    return len == 8 && (p[1] == 0 || p[1] == 0x80) && std::any_of(p, p + 8, [](uint8_t c) { return c != 0; });
}

// The link of a 16-byte linkage: 64 bits for user id 65521, else the signed 32-bit value at byte 8.
int64_t Link16(const uint8_t* p) {
    if (W(p, 1) == Link64Id) {
        int64_t v = 0;
        // Runs from byte 15 down to byte 8, so byte 8 ends up lowest.
        for (int i = 7; i >= 0; --i)
            v = v << 8 | p[8 + i];
        return v;
    }
    return static_cast<int32_t>(DgnLoadU32(p + 8));
}

// Orders by DbID, SecID and EID. MaxLink is left out of the key, so all links of one entity meet
// in one record whatever their numbers.
CompareType CompDbLnk0Key(const void* P1, const void* P2) {
    const auto* a = static_cast<const TDgnDbLnk0*>(P1);
    const auto* b = static_cast<const TDgnDbLnk0*>(P2);
    const uint16_t ka[3] = {a->DbID, a->SecID, a->EID};
    const uint16_t kb[3] = {b->DbID, b->SecID, b->EID};
    for (int i = 0; i < 3; ++i)
        if (ka[i] != kb[i])
            return ka[i] < kb[i] ? -1 : 1;
    return 0;
}

void SetWordsToFollow(TDgnElement& El) {
    // The length word leaves out the first 4 bytes and counts in words: 100 bytes give 48. It has
    // to follow each change of ElLen, or the next element would be looked for in the wrong place.
    PutW(El.E.data(), 1, static_cast<uint16_t>((El.ElLen - 4) / 2));
}

} // namespace

// Turns a linkage into an index key, with its own link number in MaxLink. A 16-byte linkage whose
// word 2 is not EntityForm has no entity word, so word 2 serves as both SecID and EID. For other
// forms the key is zeroed and the result is false.
bool DgnDbLinkKey(const uint8_t* p, int32_t len, TDgnDbLnk0& key) {
    key = {};
    if (IsDmrs(p, len)) {
        key.DbID = DmrsId;
        key.EID = W(p, 1);
        key.MaxLink = W(p, 2);
    } else if (len == 16) {
        key.DbID = W(p, 1);
        key.SecID = W(p, 2);
        key.EID = key.SecID == EntityForm ? W(p, 3) : key.SecID;
        key.MaxLink = Link16(p);
    } else {
        return false;
    }
    return true;
}

void TDgnObj::CreateDbLnk0() {
    DbLnk0 = std::make_unique<TMemIdx>(sizeof(TDgnDbLnk0), 64, CompDbLnk0Key);
    // The value -2 says that the index is still to be filled; List_dgn_Lnk0 calls SetDbLnk0 when
    // it finds it.
    ActDbLnk0 = -2;
}

// Looks at the linkages of Elem, the element read last. A number outside them, or a linkage of
// another form, gives a default record.
TDbLinkRec TDgnObj::GetDbLink(int32_t i) const {
    TDbLinkRec r;
    if (i < 0 || i >= Elem.nAttrN)
        return r;
    const uint8_t* p = Elem.E.data() + Elem.pAttrN[i];
    const int32_t len = Elem.AttrLN[i];
    if (len == 8) {
        r.Entity = W(p, 1);
        r.DbLink4 = W(p, 2);
    } else if (len >= 16 && W(p, 2) == EntityForm) {
        r.Entity = W(p, 3);
        r.DbLink4 = Link16(p);
    }
    return r;
}

// Fills the index anew from all elements. Each is read into Elem, so an element the caller had
// there is lost.
void TDgnObj::SetDbLnk0() {
    ActDbLnk0 = -1;
    DbLnk0->Clear();
    const int32_t n = CountRec();
    TDgnElement& El = Elem;
    for (int32_t ind = 1; ind <= n; ++ind) {
        if (!ReadElemHdr(ind, El) || El.ElZru || El.ElKom || !ReadElemTelo(El))
            continue;
        for (int32_t k = 0; k < El.nAttrN; ++k) {
            TDgnDbLnk0 key;
            if (!DgnDbLinkKey(El.E.data() + El.pAttrN[k], El.AttrLN[k], key))
                continue;
            int32_t at = 0;
            // A record already there for the key is raised to the greater link: 5, 9 and 7 in turn
            // leave 9.
            if (DbLnk0->AddObj(&key, at)) {
                auto* e = static_cast<TDgnDbLnk0*>(DbLnk0->GetRecPtr(at));
                if (key.MaxLink > e->MaxLink)
                    e->MaxLink = key.MaxLink;
            }
        }
    }
}

// Overwrites the link of the first linkage that one of the three tests accepts, else inserts a new
// one behind the last. Enum plays no part for StyleId, as an element has one line style. DoElemAtr
// follows each change of the bytes. A result of false means that El was not changed.
bool TDgnObj::AddDbAtr(TDgnElement& El, uint16_t DbTyp, uint16_t Enum, int32_t Link) {
    uint8_t* e = El.E.data();
    for (int32_t k = 0; k < El.nAttrN; ++k) {
        uint8_t* p = e + El.pAttrN[k];
        const int32_t len = El.AttrLN[k];
        if (DbTyp == DmrsId && IsDmrs(p, len) && W(p, 1) == Enum) {
            PutW(p, 2, static_cast<uint16_t>(Link));
            // The link is split, with 16 bits in word 2 and the next 8 in byte 7: 70000 is stored
            // as 4464 and 1.
            p[7] = static_cast<uint8_t>(Link >> 16);
        } else if (DbTyp == StyleId && len == 8 && W(p, 1) == StyleId) {
            PutI32(p + 4, Link);
        } else if (len >= 12 && W(p, 2) == EntityForm && W(p, 1) == DbTyp && W(p, 3) == Enum) {
            PutI32(p + 8, Link);
        } else {
            continue;
        }
        DoElemAtr(El);
        return true;
    }
    std::array<uint8_t, 16> a{};
    int32_t size = 8;
    if (DbTyp == StyleId) {
        // The first byte counts the words after the first one: 3 for 8 bytes, 7 for 16.
        a[0] = 3;
        a[1] = 0x10;
        PutW(a.data(), 1, StyleId);
        PutI32(&a[4], Link);
    } else if (DbTyp == DmrsId) {
        a[0] = 3;
        PutW(a.data(), 1, Enum);
        PutW(a.data(), 2, static_cast<uint16_t>(Link));
        a[7] = static_cast<uint8_t>(Link >> 16);
    } else {
        size = 16;
        a[0] = 7;
        a[1] = 0x10;
        PutW(a.data(), 1, DbTyp);
        // A fill linkage has its own second word, the one Link16Name in the listing checks for.
        PutW(a.data(), 2, DbTyp == FillId ? 2050 : EntityForm);
        PutW(a.data(), 3, Enum);
        PutI32(&a[8], Link);
    }
    if (El.ElLen < 36 || El.ElLen > DgnMaxElemBytes)
        return false;
    // Without linkages the place comes from word 15, which counts words from byte 32: 2 gives 32 +
    // 4 = 36.
    const int32_t pos =
        El.nAttrN > 0 ? El.pAttrN[El.nAttrN - 1] + El.AttrLN[El.nAttrN - 1] : 32 + 2 * W(e, 15);
    // A full linkage table, or an element that would outgrow the buffer, takes no more.
    if (El.nAttrN >= DgnMaxLinkages || pos > El.ElLen || El.ElLen + size > DgnMaxElemBytes)
        return false;
    // What stands behind the linkages moves back to make room.
    std::memmove(e + pos + size, e + pos, static_cast<size_t>(El.ElLen - pos));
    std::memcpy(e + pos, a.data(), static_cast<size_t>(size));
    // Byte 33 is the high half of the properties word; this bit says that attribute data follow.
    // EraseDbAtr clears it with the last linkage.
    e[33] |= 0x08;
    El.ElLen += size;
    SetWordsToFollow(El);
    DoElemAtr(El);
    return true;
}

// Collects the linkages that stay and writes them back from the place of the first, so no gap is
// left. AnyId stands for any Enum and, in an EntityForm linkage, for any DbTyp. SecId matters only
// where word 2 is not EntityForm. When nothing matches, the element is left as it was.
void TDgnObj::EraseDbAtr(TDgnElement& El, uint16_t DbTyp, uint16_t SecId, uint16_t Enum) {
    if (El.ElLen < 36 || El.ElLen > DgnMaxElemBytes || El.nAttrN == 0)
        return;
    uint8_t* e = El.E.data();
    std::vector<uint8_t> kept;
    bool removed = false;
    for (int32_t k = 0; k < El.nAttrN; ++k) {
        const uint8_t* p = e + El.pAttrN[k];
        const int32_t len = El.AttrLN[k];
        bool drop = false;
        // A database linkage with 0 in word 1 names nothing and goes as well: the 8-byte form when
        // DbTyp asks for it, the longer one at any call.
        if (len == 8)
            drop = IsDmrs(p, len) && DbTyp == DmrsId && (Enum == AnyId || W(p, 1) == 0 || W(p, 1) == Enum);
        else if (len < 8 || W(p, 2) != EntityForm)
            drop = len >= 6 && W(p, 2) == SecId && W(p, 1) == DbTyp;
        else
            drop =
                W(p, 1) == 0 || ((DbTyp == AnyId || W(p, 1) == DbTyp) && (Enum == AnyId || W(p, 3) == Enum));
        if (drop) {
            removed = true;
            continue;
        }
        const size_t at = kept.size();
        kept.insert(kept.end(), p, p + len);
        // The count byte is set from the length in the linkage table: 16 bytes give 7.
        kept[at] = static_cast<uint8_t>(len / 2 - 1);
    }
    if (!removed)
        return;
    const int32_t start = El.pAttrN[0];
    if (kept.empty())
        e[33] &= ~0x08;
    else
        std::memcpy(e + start, kept.data(), kept.size());
    El.ElLen = start + static_cast<int32_t>(kept.size());
    SetWordsToFollow(El);
    DoElemAtr(El);
}

} // namespace tarvo
