// The records of the plan files of versions 1 to 12, turned into the current ones.
#include "geomplan/DBgrType_Read.h"

#include "cadastre/register/LyxDm.h"    // DmLyx
#include "foundation/DCisBod.h"         // TCisloBoduK
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi

#include <cmath>
#include <cstring>

namespace tarvo {

namespace {

// Copies the bytes out instead of casting the pointer, because the old records are packed: the
// 8-byte identifier at offset 66, for one, is not aligned for a direct read. The caller must pass
// a record that holds ofs plus the size of T.
template <class T> T At(const uint8_t* b, size_t ofs) {
    T v;
    std::memcpy(&v, b + ofs, sizeof v);
    return v;
}

// A short string of the old capacity into a field of the new one.
template <size_t N> void OldStr(TShortString<N>& to, const uint8_t* b, uint16_t ofs, uint8_t cap) {
    to.Assign(ShortStrAt(b, {ofs, cap}));
}

// The old 8-byte parcel number with the two cadastral-area codes as a packed number.
TNParCisRec OldNumber(const uint8_t* b, size_t ofs, int32_t ku, int32_t kuPuv) {
    TNParCisRec r;
    RecToNParCis(At<TCentrCisloX>(b, ofs), ku, kuPuv, r);
    return r;
}

// Versions 2 to 8 keep the land-use text the code lists give for the record's codes.
void RebuildKult(TGpPloMemRecN& p) {
    const TDmLyx& lyx = DmLyx();
    // With result 1 the text is the short name for DRUPOZ alone, with 2 that name, a backslash and
    // the one for ZPVYPA. For another result the text read from the file stays.
    const int32_t t = lyx.TestPOZEMEK_VYUZITI(p.ci2.DRUPOZ, p.ci2.ZPVYPA);
    if (t == 1)
        p.kult.Assign(Utf8ToAnsi(lyx.DruPoz_Zkr(p.ci2.DRUPOZ)));
    else if (t == 2)
        p.kult.Assign(Utf8ToAnsi(lyx.DruPoz_Zkr(p.ci2.DRUPOZ) + "\\" + lyx.ZPVYPO_Zkr(p.ci2.ZPVYPA)));
}

} // namespace

// Each text takes its capacity plus one length byte: the seven texts step by 32 from 128, the last
// at 320, so HrOzn begins at 352 and CjPotvr ends the block at 456.
void OldGpToNew(const uint8_t* b, TGpPopiska4& gp) {
    OldStr(gp.pro.Pro1, b, 0, 31);
    OldStr(gp.pro.Pro2, b, 32, 31);
    OldStr(gp.Zhot[0], b, 64, 31);
    OldStr(gp.Zhot[1], b, 96, 31);
    TShortString<31>* texty[] = {&gp.cGP, &gp.okres, &gp.obec, &gp.KU, &gp.ML, &gp.Over, &gp.Potvr};
    for (size_t i = 0; i < std::size(texty); ++i)
        OldStr(*texty[i], b, uint16_t(128 + 32 * i), 31);
    OldStr(gp.HrOzn, b, 352, 39);
    OldStr(gp.DatOver, b, 392, 15);
    OldStr(gp.DatPotvr, b, 408, 15);
    OldStr(gp.CjOver, b, 424, 15);
    OldStr(gp.CjPotvr, b, 440, 15);
}

// Must agree with the offsets in OldAreaToNew: in version 1 the 22 bytes of the text at 28 end at
// 50, in version 10 the code at 118 ends at 122.
int32_t OldAreaSize(uint16_t verze) {
    return verze == 1 ? 50 : verze <= 8 ? 74 : verze == 9 ? 114 : 122;
}

TGpPloMemRecN OldAreaToNew(const uint8_t* b, uint16_t v, const TGpKatuzeLookup& lookup) {
    TGpPloMemRecN p;
    std::memcpy(static_cast<void*>(&p), b, 12); // ind_, LvN, kval, NeIdent, Stat_PlN
    int32_t ku = 0, kuPuv = 0;
    if (v <= 8) {
        p.area = At<double>(b, 20);
        OldStr(p.kult, b, 28, 21);
    } else {
        OldStr(p.kult, b, 28, 29);
        OldStr(p.budo, b, 58, 29);
    }
    if (v == 1) {
        // A version 1 record ends before any whole-number area, so it comes from the real one:
        // 12.5 gives 12 and 13.5 gives 14.
        p.PloUz = int32_t(std::nearbyint(p.area)); // ties to even
    } else if (v <= 8) {
        p.DefB = At<TLPoint>(b, 50);
        p.PloUz = At<int32_t>(b, 58);
        p.ci2.DRUPOZ = b[62];
        p.ci2.ZPVYPA = b[63];
        p.ci2.ID_PAR = At<int64_t>(b, 66);
    } else {
        p.DefB = At<TLPoint>(b, 88);
        p.PloUz = At<int32_t>(b, 96);
        p.ci2.DRUPOZ = b[100];
        p.ci2.ZPVYPA = b[101];
        p.DruhBud = b[102];
        p.ZpVyBud = b[103];
        p.ci2.ID_PAR = At<int64_t>(b, 106);
        if (v >= 10) {
            p.GpSpecial = b[105];
            ku = At<int32_t>(b, 114);
            kuPuv = At<int32_t>(b, 118);
        } else if (p.ci2.ID_PAR != 0 && lookup && !lookup(p.ci2.ID_PAR, ku, kuPuv)) {
            // A failed lookup must not leave half a pair, so both codes go back to 0, the value
            // they also keep without an identifier or a lookup.
            ku = kuPuv = 0;
        }
    }
    // Made this late because the codes are known only now; the number itself is at 12 in all these
    // versions.
    p.ci2.ccN = OldNumber(b, 12, ku, kuPuv);
    // Needs DRUPOZ and ZPVYPA from above and may replace the text read at 28. Version 1 has no
    // such codes and keeps its text.
    if (v >= 2 && v <= 8)
        RebuildKult(p);
    return p;
}

void OldRowToNew(const uint8_t* o, int32_t oldLen, int32_t pos, uint8_t* row) {
    const bool rows144 = oldLen == 144;
    // The old offsets of columns 0, 1-3, 4, 5, 6-8, 9, 11, 12, 13, 14, 15-17, 18 and their capacities.
    struct TOld {
        uint16_t Ofs;
        uint8_t Cap;
    };
    static constexpr TOld Old156[] = {{8, 11},   {20, 0},   {32, 21},  {54, 11},  {66, 0},   {78, 27},
                                      {106, 1},  {108, 11}, {120, 11}, {132, 5},  {138, 0},  {150, 5}};
    static constexpr TOld Old144[] = {{4, 9},    {14, 0},   {26, 21},  {48, 9},   {58, 0},   {70, 27},
                                      {98, 1},   {100, 9},  {110, 9},  {120, 5},  {126, 0},  {138, 5}};
    // The new columns of each old field; a capacity 0 marks 12 bytes of columns copied as they stand.
    static constexpr int32_t NewCol[] = {0, 1, 4, 5, 6, 9, 11, 12, 13, 14, 15, 18};
    std::memcpy(row, o, 2);
    const int32_t kind = DruhRadku(o);
    if (rows144) {
        // The short rows have no ordinal, their first text already starts at 4, so the row's
        // position in the table takes its place.
        const int32_t ordinal = pos;
        std::memcpy(row + 4, &ordinal, 4);
    } else {
        std::memcpy(row + 2, o + 2, 6);
    }
    if (kind == VykazTextRow) {
        const size_t at = rows144 ? 4 : 8;
        std::memcpy(row + 8, o + at, 4);
        // The capacity is what the old row has left after the length byte: 156 - 8 - 5 = 143
        // characters, or 144 - 4 - 5 = 135.
        SetShortStrAt(row, VykazText, ShortStrAt(o, {uint16_t(at + 4), uint8_t(oldLen - int32_t(at) - 5)}));
        return;
    }
    const TOld* old = rows144 ? Old144 : Old156;
    for (size_t i = 0; i < std::size(NewCol); ++i) {
        const TVykazCol to = VykazCols[size_t(NewCol[i])];
        if (old[i].Cap == 0)
            std::memcpy(row + to.Ofs, o + old[i].Ofs, 12);
        else
            SetShortStrAt(row, to, ShortStrAt(o, {old[i].Ofs, old[i].Cap}));
    }
}

TGpBParRecN OldBParToNew(const uint8_t* b) {
    TGpBParRecN r;
    r.IdBon = At<int32_t>(b, 0);
    r.Stat = At<uint16_t>(b, 4);
    r.BdpCount = At<uint16_t>(b, 6);
    r.ci2.ccN = OldNumber(b, 8, At<int32_t>(b, 16), At<int32_t>(b, 20));
    // The old record has one index for both fields and none for indA, hence the -1.
    r.ElInd_cc = r.ci2.ind = At<int32_t>(b, 24);
    r.ci2.indA = -1;
    r.ElInd_zn = At<int32_t>(b, 28);
    r.VYMERA = At<int32_t>(b, 32);
    r.ci2.DRUPOZ = b[36];
    r.ZPURVY_KOD = b[37];
    r.ci2.ZPVYPA = b[38];
    r.ZPOCHN_KOD = b[39];
    r.ci2.ID_PAR = At<int64_t>(b, 40);
    return r;
}

TGpBdpMemRecN OldBdpToNew(const uint8_t* b) {
    TGpBdpMemRecN r;
    r.IdBon = At<int32_t>(b, 0);
    r.Kod = At<int32_t>(b, 4);
    r.Plo = At<int32_t>(b, 8);
    r.ccN = OldNumber(b, 12, At<int32_t>(b, 20), At<int32_t>(b, 24));
    return r;
}

TDilPlochGPN OldDilToNew(const uint8_t* b) {
    TDilPlochGPN d;
    std::memcpy(static_cast<void*>(&d), b, 16); // IndKn, IndKnN, IndPk, DstatX
    TCentrIndex2* centroids[] = {&d.ciKnN, &d.ciPkN, &d.ciKn, &d.ciPk, &d.ciDil};
    for (size_t i = 0; i < std::size(centroids); ++i) {
        const size_t at = 16 + 20 * i;
        TCentrIndex2& c = *centroids[i];
        c = {};
        // The old centroid holds one area code, at 8, so the second is passed as 0.
        ParcRecToCentrIndex(At<TCentrCisloX>(b, at), At<int32_t>(b, at + 8), 0, c);
        c.ind = At<int32_t>(b, at + 12);
        c.indA = At<int32_t>(b, at + 16);
    }
    // One copy over six neighbouring fields, which must stay together in TDilPlochGPN from pKnN
    // on. The five centroids of 20 bytes end at 116, and 44 more close the 160-byte record.
    std::memcpy(static_cast<void*>(&d.pKnN), b + 116, 44); // the five areas and pDilUz
    d.MyInd = d.LVCis = d.WGrp = 0;
    d.pOld = d.pNew = 0;
    return d;
}

TCisloBoduK OldBodToNew(const uint8_t* b) {
    TCisloBoduK k;
    k.Kat = -1;
    // The eight old bytes go behind the first four, which Kat has to occupy for its -1 to survive.
    std::memcpy(reinterpret_cast<uint8_t*>(&k) + 4, b, 8);
    return k;
}

} // namespace tarvo
