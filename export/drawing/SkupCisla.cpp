/*
 * Gives each point-number key a group number and packs points with it. SkObr holds the group
 * records sorted by key for binary search, while PoleScis holds the keys by group number for the
 * way back. HledejSkup fills both and remembers the group last found or made, which IntCbod and
 * FindCb rely on.
 */
#include "export/drawing/SkupCisla.h"

#include "platform/Exception.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

namespace {

// Territory part first, then the sketch number.
bool KeyBefore(int32_t a, const TSkcMemD& b) {
    // The sketch number is in the high half, so comparing the packed integers would misorder: 5001
    // << 16 | 88 must precede 12 << 16 | 700.
    const uint16_t ku = uint16_t(uint32_t(a) & 0xFFFF), na = uint16_t(uint32_t(a) >> 16);
    return ku != b.ku ? ku < b.ku : na < b.nac;
}

int32_t KeyOf(const TSkcMemD& k) {
    return k.skc();
}

} // namespace

void TSkupCisla::Clear() {
    impssku = -1;
    impscis = -1;
    indexskup = -1;
    nSkup = 0;
    CbM.clear();
    PoleScis.fill({});
    SkObr.fill({});
    WrSkupiny = false;
}

bool TSkupCisla::HledejSkup(const TSkcMemD& key, int16_t& scis, bool create) {
    // Positions 1 .. nSkup of SkObr; the first whose key is not before the key sought.
    int32_t lo = 1, hi = nSkup + 1;
    while (lo < hi) {
        const int32_t mid = (lo + hi) / 2;
        if (KeyBefore(SkObr[size_t(mid)].ssku, key))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo <= nSkup && SkObr[size_t(lo)].ssku == KeyOf(key)) {
        scis = SkObr[size_t(lo)].scis;
        impscis = scis;
        indexskup = lo;
        impssku = KeyOf(key);
        return true;
    }
    if (!create)
        return false;
    if (nSkup >= MaxSkupin)
        throw platform::Exception(ObrPrilisVelky);
    ++nSkup;
    // nSkup already counts the new group: with five groups and lo = 3 it is 6, so records 3 to 5
    // move up.
    std::memmove(&SkObr[size_t(lo + 1)], &SkObr[size_t(lo)], sizeof(TSkObr) * size_t(nSkup - lo));
    TSkObr& s = SkObr[size_t(lo)];
    s = TSkObr{};
    s.scis = int16_t(nSkup);
    s.ssku = KeyOf(key);
    s.slim = EmptyLimita;
    // Never shifted, so numbers already handed out stay valid when a later key sorts before them.
    PoleScis[size_t(nSkup - 1)] = key;
    CbM.emplace_back();
    s.sInd = int16_t(CbM.size() - 1);
    WrSkupiny = true;
    scis = s.scis;
    impscis = scis;
    indexskup = lo;
    impssku = KeyOf(key);
    return true;
}

void TSkupCisla::IntCbod(const GseTklc& c, TCbMem& m) {
    m.cB = c.bo;
    TSkcMemD key;
    key.ku = c.ku;
    key.nac = c.na;
    int16_t scis = int16_t(impscis);
    // A cleared impssku of -1 equals the key 65535, 65535, hence the test of impscis.
    if (impscis < 0 || impssku != KeyOf(key))
        HledejSkup(key, scis, true);
    m.cSkM = uint16_t(scis);
}

void TSkupCisla::ExtCbod(int32_t packed, GseTklc& c) const {
    const int32_t group = int32_t(uint32_t(packed) >> 16);
    c = {};
    // Group 0 or one above nSkup leaves the key zero; the point is still returned.
    if (group >= 1 && group <= nSkup) {
        c.ku = PoleScis[size_t(group - 1)].ku;
        c.na = PoleScis[size_t(group - 1)].nac;
    }
    c.bo = uint16_t(uint32_t(packed) & 0xFFFF);
}

int32_t TSkupCisla::FindCb(const GseTklc& c) {
    TSkcMemD key;
    key.ku = c.ku;
    key.nac = c.na;
    int16_t scis = 0;
    if (!HledejSkup(key, scis, false))
        return -1;
    // The successful search has just set indexskup.
    const int16_t ind = SkObr[size_t(indexskup)].sInd;
    if (ind < 0)
        return ind;
    const std::vector<TCbEntry>& t = CbM[size_t(ind)];
    const auto at = std::lower_bound(t.begin(), t.end(), c.bo, [](const TCbEntry& e, uint16_t b) { return e.cb < b; });
    return at != t.end() && at->cb == c.bo ? at->value : -1;
}

} // namespace tarvo
