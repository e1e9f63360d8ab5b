// The .SEZ store's cursor: stepping in number order through the index levels, positioning by ordinal
// and by number, range scans, the selection test, rewriting the cursor point and the overview listing.
#include "pointlists/DGse.h"

#include "display/DgElem.h" // TGdsComplexElem
#include "foundation/DSysUtil_Errors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace tarvo {

namespace {

int32_t Cmp(const GseTklc& a, const GseTklc& b) {
    if (a.ku != b.ku)
        return a.ku < b.ku ? -1 : 1;
    if (a.na != b.na)
        return a.na < b.na ? -1 : 1;
    if (a.bo != b.bo)
        return a.bo < b.bo ? -1 : 1;
    return 0;
}

// A flag set for the life of the object: the forward walk's read-ahead.
class TDopredu {
public:
    // The former value is kept so that the guard restores it on leaving the scope, also through an
    // exception, and guards may be nested.
    TDopredu(bool& f, bool on) : F(f), Bylo(f) { F = on; }
    ~TDopredu() { F = Bylo; }
    TDopredu(const TDopredu&) = delete;
    TDopredu& operator=(const TDopredu&) = delete;

private:
    bool& F;
    const bool Bylo;
};

// The selection suspended for the life of the object.
class TBezVyberu {
public:
    // Bylo is copied before the body clears the set. Only the marks of the active tests are saved,
    // as the limits and masks in BodSel are not touched.
    explicit TBezVyberu(TGseSelect& s) : S(s), Bylo(s.ActSel) { S.ActSel.Clear(); }
    ~TBezVyberu() { S.ActSel = Bylo; }
    TBezVyberu(const TBezVyberu&) = delete;
    TBezVyberu& operator=(const TBezVyberu&) = delete;

private:
    TGseSelect& S;
    TXyzSetSel Bylo;
};

} // namespace

// Selection

void TGsez::SetKeySel(const GseTklc& minkl, const GseTklc& maxkl) {
    // Both ends belong to the range. It is tested in Krokuj and KeySeek, not in ProjdeSel, because
    // a record does not carry its number.
    StartKey = minkl;
    EndKey = maxkl;
    BodSel.ActSel.Include(gsKeySel);
    Zastav();
}
void TGsez::SetLimSel(const tLimita& Lim) {
    BodSel.LimSel = Lim;
    BodSel.ActSel.Include(gsLimSel);
    Zastav();
}
void TGsez::SetVysSel(bool VysSel) {
    // True asks for points with a height and false for points without one, so setting false still
    // narrows the selection.
    BodSel.VysBod = VysSel;
    BodSel.ActSel.Include(gsVysSel);
    Zastav();
}
void TGsez::SetTPSel(uint16_t TrPres) {
    BodSel.TrPres = TrPres;
    BodSel.ActSel.Include(gsTpSel);
    Zastav();
}
void TGsez::SetKodSel(const TSetByte& KodSet) {
    BodSel.KodBod = KodSet;
    BodSel.ActSel.Include(gsKodSel);
    Zastav();
}
void TGsez::SetAtrSel(uint16_t Atr) {
    BodSel.AtrBod = Atr;
    BodSel.ActSel.Include(gsAtrSel);
    Zastav();
}
void TGsez::SetMetSel(uint16_t Met) {
    BodSel.MetBod = Met;
    BodSel.ActSel.Include(gsMetSel);
    Zastav();
}
void TGsez::SetOhrada(TGdsComplexElem* Ohrada) {
    // The pointer is stored as it is, so the element must live as long as the selection uses it.
    // With null the rectangle test applies instead, if it is active.
    BodSel.Ohrada = Ohrada;
    BodSel.ActSel.Include(gsOhrada);
    Zastav();
}

bool TGsez::ProjdeSel(const GseRec& r) {
    const TXyzSetSel& a = BodSel.ActSel;
    if (a.Empty())
        return true;
    // A fence takes the place of the rectangle, so the two are not combined. The tests after it
    // narrow the result further.
    if (a.Contains(gsOhrada) && BodSel.Ohrada) {
        // Starting from true means that a fence test which throws lets the point through.
        bool ok = true;
        try {
            int32_t typ = 0;
            ok = BodSel.Ohrada->In_fenceKt2(r.Ys, r.Xs, typ) || typ != 0;
        } catch (...) {
        }
        if (!ok)
            return false;
    } else if (a.Contains(gsLimSel) && !BodVLimitu(r.Ys, r.Xs, BodSel.LimSel)) {
        return false;
    }
    // The masks hold one bit per value: TrPres 0x18 admits the codes 3 and 4. The attribute byte
    // is tested the same way, its high nibble against AtrBod and its low nibble against MetBod.
    if (a.Contains(gsTpSel) && !(BodSel.TrPres >> (r.tp & 15) & 1))
        return false;
    if (a.Contains(gsKodSel) && !BodSel.KodBod.test(r.znb))
        return false;
    if (a.Contains(gsAtrSel) && !(BodSel.AtrBod >> (r.atrb / 16) & 1))
        return false;
    if (a.Contains(gsMetSel) && !(BodSel.MetBod >> (r.atrb & 15) & 1))
        return false;
    if (a.Contains(gsVysSel)) {
        // Zero and -2147483647 both count as having no height.
        const bool vyska = r.Zs != 0 && r.Zs != -2147483647;
        if (vyska != BodSel.VysBod)
            return false;
    }
    return true;
}

// Walking. A place is moved entry by entry along the chains; the cache slots follow it.

void TGsez::Obnov(TPoloha& p) {
    // The cache slots are shared with searches and scans, so they may hold other blocks than the
    // place names. The sketch block comes first because the group noted for the sequence block is
    // read from it.
    if (p.nac && tnac.cislo != p.nac) {
        NactiTyp(tnac, p.nac, GseNac);
        FNacKu = TkuKu(p.iKU);
    }
    if (p.seq && tseq.cislo != p.seq) {
        NactiTyp(tseq, p.seq, GseSeq);
        FSeqSkup = {TkuKu(p.iKU), tnac.Klic(p.iNA), 0};
    }
    if (p.body && buf.cislo != p.body)
        NactiTyp(buf, p.body, GseBody);
}

// The next (or previous) sketch entry, into the next territory parts; its sequence chain is entered at
// its first (or last) block.
bool TGsez::DalsiNac(TPoloha& p, TKrok smer) {
    const bool vpred = smer == TKrok::Vpred;
    for (int32_t kroku = 0;; ++kroku) {
        // A turn that does not leave the loop loads a further block, so this many turns mean that
        // the links run in a circle.
        if (kroku > 2 * int32_t(nbloku()) + 2)
            Vadny();
        if (vpred) {
            if (DalsiNaSkice(p)) {
                ++p.iNA;
                break;
            }
            if (p.nac && tnac.kam()) {
                NactiTyp(tnac, tnac.kam(), GseNac);
                p.nac = tnac.cislo;
                // Index 0 stands before the first entry, so the next turn can step onto entry 1 as
                // it does inside a block.
                p.iNA = 0;
                continue;
            }
            if (p.iKU >= pocku())
                return false;
            ++p.iKU;
            NactiTyp(tnac, TkuInd(p.iKU), GseNac);
            FNacKu = TkuKu(p.iKU);
            p.nac = tnac.cislo;
            p.iNA = 0;
        } else {
            if (p.nac && p.iNA > 1) {
                --p.iNA;
                break;
            }
            if (p.nac && tnac.odkud()) {
                NactiTyp(tnac, tnac.odkud(), GseNac);
                p.nac = tnac.cislo;
                // One past the last entry is the mirror of 0 in the forward walk. In an empty
                // block it is 1, which fails the test for more than 1, and the walk goes on to the
                // block before.
                p.iNA = tnac.pocet() + 1;
                continue;
            }
            if (p.iKU <= 1)
                return false;
            --p.iKU;
            NactiTyp(tnac, TkuInd(p.iKU), GseNac);
            FNacKu = TkuKu(p.iKU);
            // The index names the first block of a chain, so going backwards the chain is followed
            // to its end first.
            for (int32_t k = 0; tnac.kam(); ++k) {
                if (k > nbloku())
                    Vadny();
                NactiTyp(tnac, tnac.kam(), GseNac);
            }
            p.nac = tnac.cislo;
            p.iNA = tnac.pocet() + 1;
        }
    }
    NactiTyp(tseq, tnac.Blok(p.iNA), GseSeq);
    FSeqSkup = {TkuKu(p.iKU), tnac.Klic(p.iNA), 0};
    if (!vpred)
        for (int32_t k = 0; tseq.kam(); ++k) {
            if (k > nbloku())
                Vadny();
            NactiTyp(tseq, tseq.kam(), GseSeq);
        }
    p.seq = tseq.cislo;
    // The place is left outside the entries, and with no body block, so that the caller's next
    // step enters the first or the last entry.
    p.iSQ = vpred ? 0 : tseq.pocet() + 1;
    p.body = 0;
    return true;
}

bool TGsez::DalsiSeq(TPoloha& p, TKrok smer) {
    if (!NaDalsiSeq(p, smer))
        return false;
    NactiTyp(buf, tseq.Blok(p.iSQ), GseBody);
    p.body = buf.cislo;
    // Both start values lie outside the slots, so Krok searches the whole block, the outermost
    // slot included.
    p.slot = smer == TKrok::Vpred ? -1 : GseSlotu;
    return true;
}

bool TGsez::NaDalsiSeq(TPoloha& p, TKrok smer) {
    const bool vpred = smer == TKrok::Vpred;
    for (int32_t kroku = 0;; ++kroku) {
        if (kroku > 2 * int32_t(nbloku()) + 2)
            Vadny();
        if (vpred) {
            // Only the sequence entry is moved here and the body block is not loaded, which lets
            // DalsiBlok read that block from the window instead.
            const TVpred kam = KamVpred(p, tseq.pocet(), tseq.kam());
            if (kam == TVpred::Zaznam) {
                ++p.iSQ;
                break;
            }
            if (kam == TVpred::Retez) {
                NactiTyp(tseq, tseq.kam(), GseSeq);
                p.seq = tseq.cislo;
                p.iSQ = 0;
                continue;
            }
        } else {
            if (p.seq && p.iSQ > 1) {
                --p.iSQ;
                break;
            }
            if (p.seq && tseq.odkud()) {
                NactiTyp(tseq, tseq.odkud(), GseSeq);
                p.seq = tseq.cislo;
                p.iSQ = tseq.pocet() + 1;
                continue;
            }
        }
        // The sequence chain is used up. DalsiNac loads the chain of the neighbouring sketch entry
        // into tseq and the loop takes its first entry from there.
        if (!DalsiNac(p, smer))
            return false;
    }
    return true;
}

bool TGsez::Krok(TPoloha& p, TKrok smer, bool Oprav) {
    const TDopredu dopredu(FDopredu, smer == TKrok::Vpred);
    Obnov(p);
    for (int32_t kroku = 0;; ++kroku) {
        if (kroku > int32_t(nbloku()) + 1)
            Vadny();
        if (p.body) {
            const uint32_t bity = GseBity(buf);
            // A block whose header counts points while no slot is occupied gets its count cleared,
            // provided the caller asked for repairs and writing is allowed.
            if (Oprav && bity == 0 && buf.pocet() != 0 && !ReadOnly() && !NepisForEach) {
                OznacHavarii();
                buf.SetW(14, 0);
                Zmenen(buf);
            }
            if (smer == TKrok::Vpred) {
                // Shifting drops the slots up to the current one. With occupied slots 1, 2 and 4
                // and slot 2 current, 0b10110 becomes 0b10, one trailing zero is counted and the
                // step leads to 2 + 1 + 1 = 4.
                const uint32_t dal = p.slot < GseSlotu - 1 ? bity >> (p.slot + 1) : 0;
                if (dal != 0) {
                    p.slot += 1 + std::countr_zero(dal);
                    return true;
                }
            } else {
                const int32_t pod = std::min(p.slot, GseSlotu);
                // The mask keeps the slots below the current one, and the highest bit left is the
                // previous point: from slot 4, 0b10110 leaves 0b0110, hence slot 2.
                const uint32_t nize = pod > 0 ? bity & ((1u << pod) - 1) : 0;
                if (nize != 0) {
                    p.slot = 31 - std::countl_zero(nize);
                    return true;
                }
            }
        }
        // This is reached with no block yet or with none of its points left in this direction.
        if (!DalsiSeq(p, smer))
            return false;
    }
}

GseTklc TGsez::KlicNa(const TPoloha& p) const {
    // The point part is split into a block key, held in word 8, and a slot within the block. The
    // result holds only while tnac and buf contain the blocks of p.
    return {TkuKu(p.iKU), tnac.Klic(p.iNA), uint16_t(buf.W(8) * GseSlotu + p.slot)};
}

// Places p just before the first point at or after k (smer Vpred) or just after the last point at or
// before k (Vzad), so that one Krok in that direction reaches it.
bool TGsez::NaKlic(TPoloha& p, const GseTklc& k) {
    // True says that the block for the number exists, not that its slot is occupied.
    return NaKlicSmer(p, k, TKrok::Vpred);
}

bool TGsez::NaKlicSmer(TPoloha& p, const GseTklc& k, TKrok smer) {
    const int32_t vzad = smer == TKrok::Vzad ? 1 : 0;
    p = TPoloha{};
    int32_t pos = 0;
    bool nasel = HledejTku(k.ku, pos);
    if (!nasel) {
        // pos is where the missing key would stand. With pos 3 the place becomes 2 going forward
        // and 3 going backward, so a step leads to entry 3 or entry 2. The lower levels do the
        // same.
        p.iKU = pos - 1 + vzad;
        return false;
    }
    p.iKU = pos;
    // A sketch block already loaded for this ku is searched as it stands. Its type is checked too,
    // and FNacKu has to be updated with the slot or this shortcut would trust a wrong block.
    if (tnac.cislo == 0 || FNacKu != k.ku || tnac.typb() != GseNac)
        NactiTyp(tnac, TkuInd(pos), GseNac);
    FNacKu = k.ku;
    HledejRetez(tnac, k.na, GseNac, pos, nasel);
    p.nac = tnac.cislo;
    if (!nasel) {
        p.iNA = pos - 1 + vzad;
        return false;
    }
    p.iNA = pos;
    if (tseq.cislo == 0 || FSeqSkup.ku != k.ku || FSeqSkup.na != k.na || tseq.typb() != GseSeq)
        NactiTyp(tseq, tnac.Blok(pos), GseSeq);
    FSeqSkup = {k.ku, k.na, 0};
    HledejRetez(tseq, uint16_t(k.bo / GseSlotu), GseSeq, pos, nasel);
    p.seq = tseq.cislo;
    if (!nasel) {
        p.iSQ = pos - 1 + vzad;
        return false;
    }
    p.iSQ = pos;
    NactiTyp(buf, tseq.Blok(pos), GseBody);
    p.body = buf.cislo;
    // The slot beside the wanted one is taken, on the side the walk comes from, so the first Krok
    // can land on the number itself.
    p.slot = k.bo % GseSlotu + (vzad ? 1 : -1);
    return true;
}

void TGsez::Kurzor(const TPoloha& p) {
    Uloz();
    FSeqVOkneN = 0;
    // Krokuj passes FKurzor itself, which needs no copy.
    if (&p != &FKurzor)
        FKurzor = p;
    FKurzorOk = true;
    FBodKey = {TkuKu(p.iKU), tnac.Klic(p.iNA), uint16_t(buf.W(8) * GseSlotu + p.slot)};
    FBodRec = buf.Rec(p.slot);
    // The address holds the block number in the high half and the slot in the low half: block 3,
    // slot 5 is 0x00030005. Zero therefore serves as no point.
    FBodAdr = int32_t(uint32_t(p.body) << 16 | uint32_t(p.slot));
    PorBodu = p.slot;
    eof = bof = false;
    // A run steps from record to record without testing the selection, so it is allowed only when
    // no selection is active and buf really holds the cursor's block.
    FBeh = BodSel.ActSel.Empty() && p.body != 0 && buf.cislo == p.body && p.slot >= 0 && p.slot < GseSlotu;
    FBlok = buf.d.data();
    FVOkne = false;
    FBoZaklad = buf.W(8) * GseSlotu;
    FAdrZaklad = int32_t(uint32_t(p.body) << 16);
}

void TGsez::DalsiKrok() {
    // Krokuj handles what a run cannot: selections, a lost place and the end of the walk.
    if (!FBeh || !ZacniBeh())
        Krokuj(TKrok::Vpred, true);
}

bool TGsez::ZacniBeh() {
    Uloz();
    // The flag is raised again only once a run is set up, so the early returns lead the caller to
    // Krokuj.
    FBeh = false;
    if (FBodInd >= 0 && FBodInd >= bodu())
        return false;
    // The mask removes the slots up to the current one: for slot 2 it is 8 - 1 = 7. When nothing
    // is left, DalsiBlok moves the cursor to the next block.
    uint32_t dal = GseBity(FBlok) & ~((2u << FKurzor.slot) - 1);
    if (dal == 0 && (dal = DalsiBlok()) == 0)
        return false;
    // A run is an unbroken row of occupied slots: 0b11100 starts at 2 and has 3 points. A gap ends
    // it, and the next call starts another.
    const int32_t s = std::countr_zero(dal);
    int32_t n = std::countr_one(dal >> s);
    if (FBodInd >= 0) {
        // Counts that do not match the chains end the walk in Krokuj, at the point they fail.
        n = std::min(n, bodu() - FBodInd);
        if (n <= 0)
            return false;
        // The base is the ordinal less the slot, so adding the slot gives the ordinal: after point
        // 10 a run starting at slot 2 has base 9, and 9 + 2 is 11.
        FIndZaklad = FBodInd + 1 - s;
        FIndMaska = -1;
    } else {
        FIndZaklad = FBodInd;
        // With an unknown ordinal the zero mask cancels the slot, leaving the negative mark as it
        // is.
        FIndMaska = 0;
    }
    PorBodu = s;
    FKurzor.slot = s;
    // The first record length of a block is its header, so slot s starts at s + 1 lengths. FBehDo
    // points at the last record of the run, not past it.
    FBod = FBlok + GseRecLen * (s + 1);
    FBehDo = FBod + GseRecLen * (n - 1);
    FBeh = true;
    return true;
}

const uint8_t* TGsez::DalsiVOkne(TPoloha& p) {
    const uint8_t* seq = tseq.cislo == p.seq                         ? tseq.d.data()
                         : FSeqVOkneN == p.seq && !Drzi(p.seq) ? VOkne(p.seq)
                                                                : nullptr;
    // With a changed buf or a write pending the window is not used, and DalsiBlok takes the way
    // through the cache slots.
    if (!seq || buf.pis || JeZapsat)
        return nullptr;
    uint16_t s = p.seq;
    int32_t iNA = p.iNA, iSQ = p.iSQ + 1;
    // Words 14 and 6 of the raw block are what pocet() and kam() give for a loaded one.
    switch (KamVpred(p, GseW(seq, 14), GseW(seq, 6))) {
    case TVpred::Zaznam:
        break;
    case TVpred::Skica:
        s = tnac.Blok(++iNA);
        KontrolaCisla(s);
        if (Drzi(s) || !(seq = VOkne(s)))
            return nullptr;
        Kontrola(seq, GseSeq);
        iSQ = 1;
        if (GseW(seq, 14) == 0)
            return nullptr;
        break;
    default:
        return nullptr; // a chain's next block, or past the sketch block
    }
    // Entries take four bytes each from byte 18 on, so entry 3 is read at byte 26.
    const uint16_t n = GseW(seq, 18 + 4 * (iSQ - 1));
    KontrolaCisla(n);
    const uint8_t* b = Drzi(n) ? nullptr : VOkne(n);
    if (!b)
        return nullptr;
    Kontrola(b, GseBody);
    // The place is changed only after the checks have passed. A null result above leaves it as it
    // was, and the caller can repeat the step the slow way.
    if (s != p.seq) {
        p.iNA = iNA;
        p.seq = s;
        FSeqVOkneN = s;
        FBodKey.na = tnac.Klic(iNA);
    }
    p.iSQ = iSQ;
    p.body = n;
    return b;
}

uint32_t TGsez::DalsiBlok() {
    TPoloha& p = FKurzor;
    // The steps below read the next entries from tnac, so it must hold the cursor's own sketch
    // block.
    if (tnac.cislo != p.nac)
        return 0;
    const uint8_t* b = DalsiVOkne(p);
    if (!b) {
        if (tseq.cislo != p.seq)
            return 0;
        const TDopredu dopredu(FDopredu, true);
        // At the end of the store this returns 0 as well, and Krokuj then meets the end itself and
        // sets eof.
        if (!NaDalsiSeq(p, TKrok::Vpred))
            return 0;
        const uint16_t n = tseq.Blok(p.iSQ);
        KontrolaCisla(n);
        // Without a write pending the block is read where the read-ahead window holds it, not copied into buf.
        b = BodyZOkna(n);
        if (b) {
            Kontrola(b, GseBody);
        } else {
            NactiTyp(buf, n, GseBody);
            b = buf.d.data();
        }
        p.body = n;
        FBodKey.ku = TkuKu(p.iKU); // perhaps of another group
        FBodKey.na = tnac.Klic(p.iNA);
    }
    p.slot = -1;
    FBlok = b;
    // RewriteBod relies on this mark to load the block into buf before changing it.
    FVOkne = b != buf.d.data();
    // Number and address are kept as bases to which the slot is added, so they need computing only
    // once per block.
    FBoZaklad = GseW(b, 8) * GseSlotu;
    FAdrZaklad = int32_t(uint32_t(p.body) << 16);
    return GseBity(b); // without points Krok goes on from this block
}

bool TGsez::Krokuj(TKrok smer, bool sKlicem) {
    const bool vpred = smer == TKrok::Vpred;
    Zastav();
    if (stav != 1) {
        eof = bof = true;
        return false;
    }
    if (!FKurzorOk) {
        // The index changed under the cursor: it is found again from its number.
        TPoloha p;
        // NaKlicSmer stops one slot short of the number, and the correction sets the place on it
        // so that Krok goes on to its neighbour. If the block is gone, the place already lies
        // between entries and needs none.
        if (NaKlicSmer(p, FBodKey, smer))
            p.slot += vpred ? 1 : -1; // past the cursor point itself
        FKurzor = p;
        FKurzorOk = true;
    }
    for (;;) {
        if (!Krok(FKurzor, smer)) {
            (vpred ? eof : bof) = true;
            // A zero address makes RewriteBod refuse once the walk has run off the end.
            FBodAdr = 0;
            PorBodu = -1;
            return false;
        }
        // The ordinal also counts points that the selection rejects below, so it remains the
        // position in the whole store. A negative value means unknown and is left alone.
        if (FBodInd >= 0) {
            FBodInd += vpred ? 1 : -1;
            // Counts that do not match the chains (a cycle) end the walk.
            if (FBodInd > bodu() || FBodInd < 1)
                Vadny();
        }
        // Points come in number order, so passing the far end of the range finishes the walk,
        // while those before the near end are merely skipped. Without sKlicem the range is
        // ignored.
        if (sKlicem && BodSel.ActSel.Contains(gsKeySel)) {
            const GseTklc k = KlicNa(FKurzor);
            if (vpred) {
                if (Cmp(k, EndKey) > 0) {
                    eof = true;
                    return false;
                }
                if (Cmp(k, StartKey) < 0)
                    continue;
            } else {
                if (Cmp(k, StartKey) < 0) {
                    bof = true;
                    return false;
                }
                if (Cmp(k, EndKey) > 0)
                    continue;
            }
        }
        if (!BodSel.ActSel.Empty() && !ProjdeSel(buf.Rec(FKurzor.slot)))
            continue;
        Kurzor(FKurzor);
        return true;
    }
}

bool TGsez::GotoTop() {
    Zastav();
    // An empty place lies before the first ku, and the ordinal 0 becomes 1 with the first forward
    // step.
    FKurzor = TPoloha{};
    FKurzorOk = true;
    FBodAdr = 0;
    PorBodu = -1;
    if (stav != 1 || bodu() <= 0 || pocku() == 0) {
        eof = bof = true;
        FBodInd = 0;
        return false;
    }
    eof = bof = false;
    FBodInd = 0;
    return true;
}

void TGsez::First() {
    if (GotoTop())
        Krokuj(TKrok::Vpred, true);
}

void TGsez::Last() {
    if (!GotoTop())
        return;
    // The place lies behind the last ku and the ordinal one above the count, so the backward step
    // arrives at the last point with the ordinal bodu(). Its number, 10000, is likewise above the
    // highest ku.
    FKurzor.iKU = pocku() + 1;
    FBodKey.ku = 10000;
    FBodInd = bodu() + 1;
    Krokuj(TKrok::Vzad, false);
}

bool TGsez::NextKU() {
    // When the index has changed, the old position among the territory parts no longer counts, and
    // the listing starts again from the top.
    if (!FKurzorOk)
        GotoTop();
    if (FKurzor.iKU >= pocku()) {
        eof = true;
        return false;
    }
    Zastav();
    ++FKurzor.iKU;
    NactiTyp(tnac, TkuInd(FKurzor.iKU), GseNac);
    FNacKu = TkuKu(FKurzor.iKU);
    FKurzor.nac = tnac.cislo;
    FKurzor.iNA = 0;
    FKurzor.seq = FKurzor.body = 0;
    // Whole groups are skipped without counting their points, so the ordinal becomes unknown.
    FBodInd = -1;
    return true;
}

int16_t TGsez::ActKU() const {
    return FKurzor.iKU >= 1 && FKurzor.iKU <= pocku() ? int16_t(TkuKu(FKurzor.iKU)) : int16_t(-1);
}

bool TGsez::NextNA() {
    if (!FKurzorOk)
        GotoTop();
    Zastav();
    // DalsiNac reads the entries from tnac, so the cursor's block must be back in it first.
    Obnov(FKurzor);
    FKurzor.seq = FKurzor.body = 0;
    if (!DalsiNac(FKurzor, TKrok::Vpred)) {
        eof = true;
        return false;
    }
    FBodInd = -1;
    return true;
}

int16_t TGsez::ActNA() const {
    // The answer needs tnac to hold the cursor's block still, and is -1 once another one has been
    // loaded.
    return FKurzor.nac && FKurzor.iNA >= 1 && tnac.cislo == FKurzor.nac ? int16_t(tnac.Klic(FKurzor.iNA))
                                                                        : int16_t(-1);
}

// Ordinals

bool TGsez::GotoRec(int32_t N) {
    if (stav != 1 || N < 1 || N > bodu())
        return false;
    int32_t sum = 0;
    TSeznamRec b;
    for (int32_t k = 1; k <= pocku(); ++k) {
        int32_t kroku = 0;
        for (uint16_t cn = TkuInd(k); cn != 0; cn = b.kam()) {
            if (++kroku > nbloku())
                Vadny();
            Nahled(cn, GseNac, b);
            // Blocks that end before N are skipped by their stored count. With counts 100, 120 and
            // 80 and N 250, sum reaches 220 and the third block is entered. The sequence level
            // works alike.
            if (sum + b.poc() < N) {
                sum += b.poc();
                continue;
            }
            // A copy is needed because the loops below read other blocks into b.
            const TSeznamRec nac = b;
            for (int32_t i = 1; i <= nac.pocet(); ++i) {
                int32_t kroku2 = 0;
                for (uint16_t cs = nac.Blok(i); cs != 0; cs = b.kam()) {
                    if (++kroku2 > nbloku())
                        Vadny();
                    Nahled(cs, GseSeq, b);
                    if (sum + b.poc() < N) {
                        sum += b.poc();
                        continue;
                    }
                    const TSeznamRec seq = b;
                    for (int32_t j = 1; j <= seq.pocet(); ++j) {
                        Nahled(seq.Blok(j), GseBody, b);
                        const uint32_t bity = GseBity(b);
                        const int32_t n = std::popcount(bity);
                        if (sum + n < N) {
                            sum += n;
                            continue;
                        }
                        for (int32_t s = 0; s < GseSlotu; ++s) {
                            // sum grows only for occupied slots, as the second operand is not
                            // evaluated for empty ones, so it reaches N exactly at the wanted
                            // point.
                            if (!(bity >> s & 1) || ++sum < N)
                                continue;
                            TPoloha p{k, cn, i, cs, j, seq.Blok(j), s};
                            // Nahled filled only the local b, while Kurzor takes the key and the
                            // record from tnac and buf.
                            Obnov(p);
                            Kurzor(p);
                            FBodInd = N;
                            return true;
                        }
                    }
                    return false; // the counts do not match the blocks
                }
            }
            return false;
        }
    }
    return false;
}

bool TGsez::KeySeek(int32_t& nRec) {
    bool ok = false;
    // Negative values are commands: -1 first, -2 last, -3 next, -4 previous. Positive ones are
    // ordinals, and nRec returns the ordinal reached.
    switch (nRec) {
    case -1:
        First();
        ok = !eof;
        break;
    case -2:
        Last();
        ok = !bof;
        break;
    case -3:
        Next();
        ok = !eof;
        break;
    case -4:
        ok = Krokuj(TKrok::Vzad, false);
        break;
    default: {
        const int32_t n = nRec;
        if (n < 1 || n > bodu())
            return false;
        if (n == BodInd() && FKurzorOk && BodAdr() != 0 && !eof && !bof) {
            ok = true;
            break;
        }
        // A near ordinal is reached by stepping, a far one through the counts of the blocks.
        constexpr int32_t Blizko = GseSlotu;
        const bool platny = BodInd() > 0 && FKurzorOk && BodAdr() != 0 && !eof && !bof;
        if (platny && n < BodInd() && BodInd() - n <= Blizko) {
            // The loop tests for passing n, not for equality, because the selection may skip the
            // point with that ordinal.
            while ((ok = Krokuj(TKrok::Vzad, true)) && BodInd() > n) {
            }
        } else if (platny && n > BodInd() && n - BodInd() <= Blizko) {
            while ((ok = Krokuj(TKrok::Vpred, true)) && BodInd() < n) {
            }
        } else {
            // GotoRec ignores the selection, so its point is tested afterwards. A rejected one
            // gives way to the next accepted point, unless it already lies beyond EndKey.
            ok = GotoRec(n);
            if (ok && !BodSel.ActSel.Empty()) {
                const bool klic = BodSel.ActSel.Contains(gsKeySel);
                const bool mimo = klic && (Cmp(BodKey(), StartKey) < 0 || Cmp(BodKey(), EndKey) > 0);
                if (mimo || !ProjdeSel(BodRec())) {
                    if (klic && Cmp(BodKey(), EndKey) > 0) {
                        eof = true;
                        ok = false;
                    } else {
                        ok = Krokuj(TKrok::Vpred, true);
                    }
                }
            }
        }
    }
    }
    nRec = BodInd();
    return ok;
}

// The points numbered below k, from the counts of the blocks.
int32_t TGsez::PredKlicem(const GseTklc& k) {
    int32_t n = 0, pos = 0;
    const bool nasel = HledejTku(k.ku, pos);
    for (int32_t i = 1; i < pos; ++i)
        n += PocetRetezu(TkuInd(i), GseNac);
    if (!nasel)
        return n;
    const uint16_t s = uint16_t(k.bo / GseSlotu);
    TSeznamRec b;
    int32_t kroku = 0;
    for (uint16_t cn = TkuInd(pos); cn != 0; cn = b.kam()) {
        if (++kroku > nbloku())
            Vadny();
        Nahled(cn, GseNac, b);
        // The last key of a block decides whether the whole block lies below k and its stored
        // count can be added unread.
        if (b.pocet() > 0 && b.Klic(b.pocet()) < k.na) {
            n += b.poc();
            continue;
        }
        const TSeznamRec nac = b;
        for (int32_t i = 1; i <= nac.pocet() && nac.Klic(i) <= k.na; ++i) {
            if (nac.Klic(i) < k.na) {
                n += PocetRetezu(nac.Blok(i), GseSeq);
                continue;
            }
            int32_t kroku2 = 0;
            for (uint16_t cs = nac.Blok(i); cs != 0; cs = b.kam()) {
                if (++kroku2 > nbloku())
                    Vadny();
                Nahled(cs, GseSeq, b);
                if (b.pocet() > 0 && b.Klic(b.pocet()) < s) {
                    n += b.poc();
                    continue;
                }
                const TSeznamRec seq = b;
                for (int32_t j = 1; j <= seq.pocet() && seq.Klic(j) <= s; ++j) {
                    Nahled(seq.Blok(j), GseBody, b);
                    const uint32_t bity = GseBity(b);
                    // Full blocks below the wanted one count whole, and in the block of k only the
                    // slots under its own: remainder 3 gives the mask 7, slots 0 to 2.
                    if (seq.Klic(j) < s)
                        n += std::popcount(bity);
                    else
                        n += std::popcount(bity & ((1u << (k.bo % GseSlotu)) - 1));
                }
                return n;
            }
            return n;
        }
        return n;
    }
    return n;
}

bool TGsez::KeyFind(const GseTklc& Key) {
    if (stav != 1)
        return false;
    Zastav();
    // Krokuj adds one to this count, so with 40 points below the key the point found gets ordinal
    // 41. The count is exact even when the key itself is missing.
    const int32_t pred = PredKlicem(Key);
    TPoloha p;
    NaKlic(p, Key);
    FKurzor = p;
    FKurzorOk = true;
    FBodInd = pred;
    eof = bof = false;
    if (!Krokuj(TKrok::Vpred, true)) {
        // Nothing lies at or after the key. Last places the cursor on the final point and clears
        // eof in doing so, hence eof is set only afterwards.
        Last();
        eof = true;
        return false;
    }
    // On false the cursor stays on the next higher point that the selection accepts.
    return Cmp(BodKey(), Key) == 0;
}

bool TGsez::KeyFind1(const GseTklc& Key) {
    if (!GotoTop())
        return false;
    // This walks point by point from the top instead of searching the index. The order of the
    // numbers allows it to stop at the first one not below the key.
    while (Krokuj(TKrok::Vpred, true))
        if (Cmp(BodKey(), Key) >= 0)
            return Cmp(BodKey(), Key) == 0;
    return false;
}

// Ranges

bool TGsez::GseLstPoloha(GseTklc& HledKl, const GseTklc& MaxKl, TPoloha& p) {
    if (stav != 1)
        return false;
    // The search uses a place of its own, so the cursor stays where it is, though the cache slots
    // change. The record selection applies here but the key range does not, as MaxKl, itself
    // included, sets the limit.
    NaKlic(p, HledKl);
    for (;;) {
        if (!Krok(p, TKrok::Vpred))
            return false;
        const GseTklc k = KlicNa(p);
        if (Cmp(k, MaxKl) > 0)
            return false;
        if (!ProjdeSel(buf.Rec(p.slot)))
            continue;
        // HledKl is replaced only on success and then holds the number found, from which the
        // caller can continue.
        HledKl = k;
        return true;
    }
}

void TGsez::GseLst(GseTklc& HledKl, const GseTklc& MaxKl, GseRec& UDAJ, bool& NASEL) {
    TPoloha p;
    NASEL = GseLstPoloha(HledKl, MaxKl, p);
    if (!NASEL)
        return;
    Kurzor(p);
    // The point was reached by its number, without counting those before it.
    FBodInd = -1;
    UDAJ = FBodRec;
}

void TGsez::GseDel(GseTklc& HledKl, const GseTklc& MaxKl, bool& ZRUSIL) {
    ZRUSIL = false;
    if (stav != 1)
        return;
    TestRO();
    TPoloha p;
    if (!GseLstPoloha(HledKl, MaxKl, p))
        return;
    Najdi(HledKl);
    if (ityp != 0 || !(GseBity(buf) >> PorBodu & 1))
        return;
    Zastav();
    // Krokuj finds a lost place again from FBodKey, so it has to be the number of the removed
    // point.
    FBodKey = HledKl;
    ++FZmenyBodu;
    OdeberBod();
    OznacHavarii();
    ZRUSIL = true;
}

// Rewriting

bool TGsez::TstActKey(const TCisloBoduK& Cb) {
    return BodAdr() != 0 && PorBodu != -1 && Cb.c3 == BodKey();
}

bool TGsez::RewriteBod(const TDSezRec_2& Bod, const TCisloBoduKM* PErrCb) {
    if (FVOkne && stav == 1 && !ReadOnly() && FKurzor.body != 0 &&
        uint16_t(uint32_t(BodAdr()) >> 16) == FKurzor.body)
        NactiTyp(buf, FKurzor.body, GseBody); // the walk read the cursor's block from the read-ahead window
    // The block named by the address must be the one in buf, or the record would be written into
    // another block.
    if (stav != 1 || ReadOnly() || BodAdr() == 0 || uint16_t(uint32_t(BodAdr()) >> 16) != buf.cislo)
        return false;
    GseTklc k;
    GseRec r;
    DSezRecToGse(Bod, k, r);
    if (PErrCb)
        k = PErrCb->c12().c3;
    const int32_t slot = BodAdr() & 0xFFFF;
    // The slot follows from the number, so a point can be rewritten only under the number it has.
    if (!(k == BodKey()) || slot >= GseSlotu)
        return false;
    ++FZmenyBodu;
    Uloz(); // a run may go on, its point kept apart
    OldUdaj = buf.Rec(slot);
    buf.SetRec(slot, r);
    // The mark also keeps DalsiVOkne from reading the window while buf holds a change.
    buf.pis = true;
    FBodRec = r;
    OznacHavarii();
    return true;
}

// Walking everything

void TGsez::FisrtLastExec(const TFirstLastFunc& fn) {
    if (stav != 1)
        return;
    TPoloha p;
    int32_t n = 0;
    // The walk has its own place and ignores the selection. It also asks Krok to repair counts of
    // empty blocks on the way.
    while (Krok(p, TKrok::Vpred, true)) {
        if (++n > bodu())
            Vadny();
        // fn receives only this object, so the cursor has to stand on the point before the call. A
        // true result from fn ends the walk.
        Kurzor(p);
        FBodInd = n;
        GseToActBod(FBodKey, FBodRec, false);
        if (fn && fn(this))
            return;
        if (!FKurzorOk && NaKlicSmer(p, BodKey(), TKrok::Vpred))
            ++p.slot; // fn changed the index: on from the point's number
        Obnov(p);
    }
}

// Overview listing

void TGsez::GseMaxCB(GseTklc& klic) {
    // Clearing bo first makes a group without an overview entry report 0.
    klic.bo = 0;
    if (stav != 1)
        return;
    if (const int32_t pos = NajdiPre({klic.ku, klic.na, 0}, false))
        klic.bo = PreEntry(preh, pos).MaxCB;
}

void TGsez::GseLstPrehled(GseTklc& skupina, int32_t& index, tLimita& lim, uint16_t& bodu_, uint16_t& MaxCB) {
    if (stav != 1) {
        index = -1;
        return;
    }
    if (zmena_limit && !ReadOnly())
        GsePrehled();
    // index is the caller's bookmark: 0 starts a listing, -1 reports its end, and other values
    // count entries within the block now in preh. That block must stay loaded between calls.
    if (index == 0) {
        if (indpre() == 0 && !ReadOnly() && bodu() > 0)
            GsePrehled();
        if (indpre() == 0) {
            index = -1;
            return;
        }
        NactiTyp(preh, indpre(), GsePre);
        index = 1;
    }
    for (int32_t kroku = 0; index > preh.pocet(); ++kroku) {
        if (preh.kam() == 0 || kroku > nbloku()) {
            index = -1;
            return;
        }
        NactiTyp(preh, preh.kam(), GsePre);
        index = 1;
    }
    const TGsePreEntry e = PreEntry(preh, index);
    // The point parts are set to 0 on both sides, so the group of GseMax_Pre itself is still
    // listed.
    if (Cmp({e.skupina.ku, e.skupina.na, 0}, {GseMax_Pre.ku, GseMax_Pre.na, 0}) > 0) {
        index = -1;
        return;
    }
    skupina = e.skupina;
    lim = e.lim;
    bodu_ = e.bodu;
    MaxCB = e.MaxCB;
    ++index;
}

void TGsez::GseLstPreStart(GseTklc& MinCB, const GseTklc& MaxCB, int32_t& index) {
    GseMax_Pre = MaxCB;
    index = 0;
    GseTklc sk;
    tLimita lim;
    uint16_t n = 0, mx = 0;
    for (;;) {
        GseLstPrehled(sk, index, lim, n, mx);
        if (index == -1)
            return;
        if (Cmp({sk.ku, sk.na, 0}, {MinCB.ku, MinCB.na, 0}) >= 0) {
            MinCB = sk;
            // GseLstPrehled has already moved past this entry, so the bookmark goes back by one
            // for it to be delivered again. It is then at least 1 and does not restart the
            // listing.
            --index;
            return;
        }
    }
}

void TGsez::GseSkup_lim(GseTklc& skupina, int32_t& bodu_) {
    // The entry has to describe the whole group, so the scan must not be narrowed by the user's
    // selection.
    TBezVyberu bez(BodSel);
    bodu_ = 0;
    tLimita lim = EmptyLimita;
    uint16_t maxcb = 0;
    GseTklc k{skupina.ku, skupina.na, 1};
    const GseTklc konec{skupina.ku, skupina.na, 9999};
    GseRec r;
    bool nasel = false;
    for (GseLst(k, konec, r, nasel); nasel; GseLst(k, konec, r, nasel)) {
        ++bodu_;
        RozsirLimitu(r.Ys, r.Xs, lim);
        // Numbers arrive in ascending order, so the last one seen is the highest.
        maxcb = k.bo;
        if (k.bo >= 9999)
            break;
        GseIKl(k);
    }
    if (bodu_ > 0) {
        const int32_t pos = NajdiPre({skupina.ku, skupina.na, 0}, true);
        TGsePreEntry e = PreEntry(preh, pos);
        e.lim = lim;
        // The entry stores the count in 16 bits, hence the cap, while the caller gets the full
        // count.
        e.bodu = uint16_t(std::min(bodu_, 65535));
        e.MaxCB = maxcb;
        SetPreEntry(preh, pos, e);
        tLimita vse = Sez_lim();
        // The total extent only grows by this union, so a rebuild has to empty it first, as
        // GsePrehled1 does.
        SlucLimity(lim, vse);
        FSe.SetLim(470, vse);
        ZmenenSe();
    }
    GseTklc dalsi = konec;
    GseIKl(dalsi);
    // The comma expression runs the search and then tests nasel. A group numbered 0xFFFF marks the
    // end, and a further call with it finds no points, which stops the loop in GsePrehled1.
    if (Cmp(dalsi, MaxKlic()) <= 0 && (GseLst(dalsi, MaxKlic(), r, nasel), nasel))
        skupina = {dalsi.ku, dalsi.na, 0};
    else
        skupina = {0xFFFF, 0, 0};
}

void TGsez::GsePrehled1() {
    TestRO();
    TBezVyberu bez(BodSel);
    // The old entries and totals are dropped before the scan, because the groups are then merged
    // into them one after another.
    UvolniPrehled();
    FSe.SetLim(470, EmptyLimita);
    FSe.SetI(504, 0);
    // The scan starts at ku 9, the lowest one the number parser accepts.
    GseTklc k{9, 0, 1};
    GseRec r;
    bool nasel = false;
    GseLst(k, MaxKlic(), r, nasel);
    int32_t celkem = 0;
    if (nasel) {
        GseTklc sk{k.ku, k.na, 0};
        for (;;) {
            int32_t n = 0;
            GseSkup_lim(sk, n);
            if (n == 0)
                break;
            celkem += n;
        }
    }
    FSe.SetI(504, celkem);
    zmena_limit = false;
    // The group scans moved the cursor through GseLst, so its place is marked to be found again
    // from its number.
    FKurzorOk = false;
    Zastav();
    OznacHavarii();
    GseRest();
}

} // namespace tarvo
