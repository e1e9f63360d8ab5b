// The store of .SEZ lists: a file of 512-byte blocks that indexes its points by number in three levels
// (territory part, sketch, sequence of 31 points), keeps a group overview with counts and extents, and
// is read and written a block at a time through one cache slot per level. Cursor movement, the point
// selection, range scans and the overview listing work on the same blocks.
#pragma once

#include "pointlists/SezObj0_Filtr.h" // TXyzSetSel, TSetByte
#include "pointlists/SezXYZ0.h"       // TXyzData0, GseRec, tLimita

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TEFileStream;
class TGdsComplexElem;

// Block kinds.
constexpr uint8_t GseHlava10 = 173; // header of a list of 10-digit numbers
constexpr uint8_t GseHlava12 = 197; // header of a list of 12-digit numbers
constexpr uint8_t GseNac = 2;       // sketch index of one territory part
constexpr uint8_t GseSeq = 3;       // sequence index of one group
constexpr uint8_t GseBody = 4;      // point block
constexpr uint8_t GsePre = 77;      // group overview
constexpr uint8_t GseV2V3 = 78;     // territory conversion table

constexpr int32_t GseBlokLen = 512;
constexpr int32_t GseMaxSp = 124;       // entries of an index block
constexpr int32_t GseMaxKu = 100;       // territory parts of the header
constexpr int32_t GseMaxPre = 20;       // entries of an overview block
constexpr int32_t GseSlotu = 31;        // points of a point block
constexpr int32_t GseRecLen = 16;       // bytes of a point in its block, behind the block's 16 bytes of head
constexpr uint32_t GseModNovy = 0xFF00; // open mode that makes a new file

// Fields of a block's bytes, little-endian; on a little-endian machine a field is one load.
inline uint16_t GseW(const uint8_t* d, int32_t at) {
    if constexpr (std::endian::native == std::endian::little) {
        uint16_t v;
        std::memcpy(&v, d + at, sizeof v);
        return v;
    }
    return uint16_t(d[at] | d[at + 1] << 8);
}
inline uint32_t GseC(const uint8_t* d, int32_t at) {
    if constexpr (std::endian::native == std::endian::little) {
        uint32_t v;
        std::memcpy(&v, d + at, sizeof v);
        return v;
    }
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
}
// The point whose 16 bytes start at p.
inline GseRec GseRecZ(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        GseRec r;
        std::memcpy(&r, p, sizeof r);
        return r;
    }
    return {p[0], p[1], p[2], p[3], int32_t(GseC(p, 4)), int32_t(GseC(p, 8)), int32_t(GseC(p, 12))};
}
// The point in slot s of a point block.
inline GseRec GseRecAt(const uint8_t* d, int32_t s) {
    return GseRecZ(d + 16 + 16 * s);
}

// One block in a cache slot; every field is read and written at its offset.
struct TSeznamRec {
    std::array<uint8_t, GseBlokLen> d{};
    uint16_t cislo = 0; // the block held, 0 none
    bool pis = false;   // changed since it was read

    uint8_t typb() const { return d[0]; }
    uint16_t W(int32_t at) const { return GseW(d.data(), at); }
    void SetW(int32_t at, uint16_t v) {
        d[size_t(at)] = uint8_t(v);
        d[size_t(at) + 1] = uint8_t(v >> 8);
    }
    int32_t I(int32_t at) const { return int32_t(C(at)); }
    void SetI(int32_t at, int32_t v) { SetC(at, uint32_t(v)); }
    uint32_t C(int32_t at) const { return GseC(d.data(), at); }
    void SetC(int32_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            d[size_t(at + i)] = uint8_t(v >> (8 * i));
    }
    // Index and overview blocks.
    uint16_t odkud() const { return W(4); }
    uint16_t kam() const { return W(6); }
    int32_t poc() const { return I(8); }
    uint16_t pocet() const { return W(14); }
    // Entry i (from 1) of an index block: key and block.
    uint16_t Klic(int32_t i) const { return W(16 + 4 * (i - 1)); }
    uint16_t Blok(int32_t i) const { return W(18 + 4 * (i - 1)); }
    // A rectangle at an offset, and the point in slot s of a point block.
    tLimita Lim(int32_t at) const { return {{I(at), I(at + 4)}, {I(at + 8), I(at + 12)}}; }
    void SetLim(int32_t at, const tLimita& l) {
        SetI(at, l.lmin.yb);
        SetI(at + 4, l.lmin.xb);
        SetI(at + 8, l.lmax.yb);
        SetI(at + 12, l.lmax.xb);
    }
    GseRec Rec(int32_t s) const { return GseRecAt(d.data(), s); }
    void SetRec(int32_t s, const GseRec& r) {
        const size_t at = size_t(16 + 16 * s);
        d[at] = r.tp;
        d[at + 1] = r.yxzp;
        d[at + 2] = r.atrb;
        d[at + 3] = r.znb;
        SetI(int32_t(at) + 4, r.Ys);
        SetI(int32_t(at) + 8, r.Xs);
        SetI(int32_t(at) + 12, r.Zs);
    }
};

// The slots of a point block that hold points: bit 31 names no slot, and slot 0 of sequence 0 would be
// point number 0, which is no point.
inline uint32_t GseBity(const uint8_t* d) {
    uint32_t m = GseC(d, 10) & 0x7FFFFFFFu;
    if (GseW(d, 8) == 0)
        m &= ~1u;
    return m;
}
inline uint32_t GseBity(const TSeznamRec& b) {
    return GseBity(b.d.data());
}

// The selection the stepping operations apply.
struct TGseSelect {
    TXyzSetSel ActSel;
    tLimita LimSel = EmptyLimita;
    TGdsComplexElem* Ohrada = nullptr; // not owned
    uint16_t TrPres = 0;
    TSetByte KodBod;
    uint16_t MetBod = 0;
    uint16_t AtrBod = 0;
    bool VysBod = false;
};

// One entry of the group overview.
struct TGsePreEntry {
    tLimita lim = EmptyLimita;
    uint16_t bodu = 0;
    GseTklc skupina; // ku, na
    uint16_t MaxCB = 0;
};

class TGsez : public TXyzData0 {
public:
    // Opens or makes the file; ErrorInfo 0 on success, -2 the file cannot be opened or made, -4 the
    // territory conversion table is missing or incomplete, -5 a 10-digit list asked for as 12-digit but
    // opened without write access, -6 a 12-digit list asked for as 10-digit. AtypCis: 0 the file's own
    // numbers, 1 10 digits, 2 12 digits.
    TGsez(const std::string& JMSEZ, uint32_t aMode, std::string& LOKALI, uint8_t& pres, uint8_t AtypCis,
          const TDPoint& RedXY);
    ~TGsez() override;

    // Record store
    std::string GetFileName() const override;
    int32_t GetCount() const override;
    void FlushData() override { GseRest(); }
    void FisrtLastExec(const TFirstLastFunc& fn) override;
    void LimRecalc() override;
    bool TstActKey(const TCisloBoduK& Cb) override;
    CompareType CbCompare(const TCisloBoduK& p1, const TCisloBoduK& p2) const override;
    bool RewriteBod(const TDSezRec_2& Bod, const TCisloBoduKM* PErrCb) override;

    // Writes every cached block and the header: a proper close.
    void GseRest();
    std::string GseCaption() const;
    std::string Lokalita() const;
    TEFileStream* soub() const { return F.get(); }

    void GseCti(const GseTklc& KLIC, GseRec& UDAJ, bool& NASEL);
    // 0 a new point, 1 an existing point overwritten, -1 the store is not open, -3 no room for another
    // territory part.
    int32_t GsePis(const GseTklc& KLIC, const GseRec& UDAJ);
    void GseIKl(GseTklc& Klic) const;
    GseTklc MaxKlic() const;
    tLimita Sez_lim() const;
    uint8_t OrezSour() const { return FSe.d[451]; }
    void SetOrezSour(uint8_t Value);
    const GseTklc& ActSkcis() const { return FActSkcis; }
    void SetActSkcis(const GseTklc& Value);
    std::string CBToStr(const GseTklc& cb) const;
    std::string MaskCB(const GseTklc& cb) const;
    std::string ActSkcisToStr() const;
    GseTklc StrToCB(const std::string& cislo, int32_t& ier);
    TDPoint SezToDPoint(const TBoYX& p) const;
    TBoYX DPointToSez(const TDPoint& p) const;
    // Rebuilds the group overview, the header's counts and the extent of all points.
    void GsePrehled();
    bool JeDvanact() const { return FJeDvanact; }
    // The territory parts of the header, ascending.
    std::vector<uint16_t> TerritoryParts() const;
    int32_t Delka_Cis_bod() const { return FJeDvanact ? 12 : 10; }
    bool Zmena() const { return zmena; }

    // Selection
    void SetKeySel(const GseTklc& minkl, const GseTklc& maxkl);
    void EndKeySel() { BodSel.ActSel.Exclude(gsKeySel); }
    void SetLimSel(const tLimita& Lim);
    void EndLimSel() { BodSel.ActSel.Exclude(gsLimSel); }
    void SetVysSel(bool VysSel);
    void EndVysSel() { BodSel.ActSel.Exclude(gsVysSel); }
    void SetTPSel(uint16_t TrPres);
    void EndTPSel() { BodSel.ActSel.Exclude(gsTpSel); }
    void SetKodSel(const TSetByte& KodSet);
    void EndKodSel() { BodSel.ActSel.Exclude(gsKodSel); }
    void SetAtrSel(uint16_t Atr);
    void EndArtSel() { BodSel.ActSel.Exclude(gsAtrSel); }
    void SetMetSel(uint16_t Met);
    void EndMetSel() { BodSel.ActSel.Exclude(gsMetSel); }
    void SetOhrada(TGdsComplexElem* Ohrada);
    void EndOhrada() { BodSel.ActSel.Exclude(gsOhrada); }
    void ClearBodSel() { BodSel.ActSel.Clear(); }

    // Cursor
    bool GotoTop();
    void First();
    // Within a run of a walk a step only moves to the next slot; the cursor fields are read from it.
    void Next() {
        if (FBod < FBehDo) [[likely]] {
            FBod += GseRecLen;
            return;
        }
        if (!eof)
            DalsiKrok();
    }
    void Last();
    bool NextKU();
    int16_t ActKU() const;
    bool NextNA();
    int16_t ActNA() const;
    // The N-th point (from 1) whatever the selection.
    bool GotoRec(int32_t N);
    // -1 first, -2 last, -3 next, -4 previous, n >= 1 the first point at ordinal n or later that passes
    // the selection; nRec receives the cursor's ordinal.
    bool KeySeek(int32_t& nRec);
    // False when Key is absent: the cursor stands on the next stored point that passes the selection.
    bool KeyFind(const GseTklc& Key);
    bool KeyFind1(const GseTklc& Key);
    void GseLst(GseTklc& HledKl, const GseTklc& MaxKl, GseRec& UDAJ, bool& NASEL);
    void GseDel(GseTklc& HledKl, const GseTklc& MaxKl, bool& ZRUSIL);

    // Overview
    void GseMaxCB(GseTklc& klic);
    void GseLstPreStart(GseTklc& MinCB, const GseTklc& MaxCB, int32_t& index);
    void GseLstPrehled(GseTklc& skupina, int32_t& index, tLimita& lim, uint16_t& bodu, uint16_t& MaxCB);
    void GseSkup_lim(GseTklc& skupina, int32_t& bodu);
    void GsePrehled1();

    // Cursor fields: the point's ordinal (-1 unknown), its block and slot (0 none), number and record.
    int32_t BodInd() const { return FBehDo ? FIndZaklad + (SlotBehu() & FIndMaska) : FBodInd; }
    int32_t BodAdr() const { return FBehDo ? FAdrZaklad | SlotBehu() : FBodAdr; }
    GseTklc BodKey() const {
        return FBehDo ? GseTklc{FBodKey.ku, FBodKey.na, uint16_t(FBoZaklad + SlotBehu())} : FBodKey;
    }
    GseRec BodRec() const { return FBehDo ? GseRecZ(FBod) : FBodRec; }
    GseRec OldUdaj;
    bool eof = true;
    bool bof = true;
    GseTklc StartKey;
    GseTklc EndKey;
    GseTklc GseMax_Pre;
    TGseSelect BodSel;
    bool JeZapsat = false;
    int32_t stav = 0;
    // Blocks read from the file, and their numbers when a list is given: for measurements.
    int64_t CteniBloku = 0;
    std::vector<uint16_t>* CteneBloky = nullptr;
    // The blocks a forward walk reads ahead in one call.
    static constexpr int32_t OknoBloku = 128;
    // Counts the writes that add, move or remove points, for what the list keeps beside the file.
    uint64_t ZmenyBodu() const { return FZmenyBodu; }

private:
    // A place in the index: territory entry, sketch block and entry, sequence block and entry, point
    // block and slot (-1 before the first, 31 after the last).
    struct TPoloha {
        int32_t iKU = 0;
        uint16_t nac = 0;
        int32_t iNA = 0;
        uint16_t seq = 0;
        int32_t iSQ = 0;
        uint16_t body = 0;
        int32_t slot = -1;
    };
    enum class TKrok { Vpred, Vzad };

    [[noreturn]] void Vadny() const;
    void Otevri(const std::string& name, uint32_t aMode, std::string& LOKALI, uint8_t& pres, uint8_t AtypCis);
    void Zaloz(const std::string& name, const std::string& LOKALI, uint8_t pres, uint8_t AtypCis);
    bool CtiSe3(const std::string& name, std::vector<std::pair<uint16_t, uint16_t>>& table);
    void PrevedNa12(const std::string& name, const std::vector<std::pair<uint16_t, uint16_t>>& table);
    void Verze1();

    // Blocks
    void ZapisBlok(uint16_t n, const uint8_t* data);
    void CtiBlokSouboru(uint16_t n, uint8_t* data);
    // Reads the window from block n on; the walk's runs end, as they may read from the window.
    const uint8_t* NactiOkno(uint16_t n);
    // Up to len bytes of the file from at; fewer at its end. Gives the count read.
    int64_t CtiSoubor(int64_t at, uint8_t* data, int64_t len);
    void Nacti(TSeznamRec& slot, uint16_t n);
    // Loads block n into slot, checked to be of kind typ.
    void NactiTyp(TSeznamRec& slot, uint16_t n, uint8_t typ);
    // Block n of kind typ, from the slot that holds it or from the file, without touching the caches.
    void Nahled(uint16_t n, uint8_t typ, TSeznamRec& out);
    // Whether a block's bytes are of kind typ and hold no more entries than that kind can.
    static bool JeTypu(const uint8_t* d, uint8_t typ);
    // Vadny unless the block is of kind typ (JeTypu); the block's number is checked by KontrolaCisla.
    void Kontrola(const uint8_t* d, uint8_t typ) const;
    void Kontrola(const TSeznamRec& b, uint8_t typ) const { Kontrola(b.d.data(), typ); }
    void KontrolaCisla(uint16_t n) const {
        if (n < 2 || n > nbloku())
            Vadny();
    }
    void Zmenen(TSeznamRec& slot) { slot.pis = true; }
    void ZmenenSe() { FSe.pis = true; }
    uint16_t Alokuj(TSeznamRec& slot, uint8_t typ);
    void Uvolni(TSeznamRec& slot);
    void OznacHavarii();
    void TestRO() const;

    // Header fields
    int32_t pocku() const { return FSe.W(14); }
    uint16_t TkuKu(int32_t i) const { return FSe.W(16 + 4 * (i - 1)); }
    uint16_t TkuInd(int32_t i) const { return FSe.W(18 + 4 * (i - 1)); }
    uint16_t nbloku() const { return FSe.W(510); }
    uint16_t indzrus() const { return FSe.W(508); }
    uint16_t indpre() const { return FSe.W(498); }
    int32_t bodu() const { return FSe.I(504); }

    // Searching
    bool HledejBlok(const TSeznamRec& b, uint16_t a, int32_t& pos) const;
    bool HledejTku(uint16_t ku, int32_t& pos) const;
    void HledejRetez(TSeznamRec& slot, uint16_t a, uint8_t typ, int32_t& pos, bool& nasel);
    // Locates the point: ityp 0 when its point block was reached.
    void Najdi(const GseTklc& k);
    static void VlozPolozku(TSeznamRec& b, int32_t pos, uint16_t key, uint16_t blk);
    static void VyjmiPolozku(TSeznamRec& b, int32_t pos);
    void Rozdel(TSeznamRec& slot, int32_t& pos);
    uint16_t Odtrhni(TSeznamRec& slot, int32_t zustane, int32_t delka);
    void PrepisOdkaz(uint16_t n, uint8_t typ, int32_t at, uint16_t v);
    int32_t PocetRetezu(uint16_t first, uint8_t typ);
    void OdeberBod();
    void UvolniIndex(TSeznamRec& slot, int32_t pos, int32_t uroven);

    // Overview
    int32_t NajdiPre(const GseTklc& sk, bool vloz);
    TGsePreEntry PreEntry(const TSeznamRec& b, int32_t i) const;
    void SetPreEntry(TSeznamRec& b, int32_t i, const TGsePreEntry& e);
    void UvolniPrehled();

    // Walking
    bool NaKu(TPoloha& p, int32_t iKU, TKrok smer);
    bool NaNac(TPoloha& p, uint16_t nac, int32_t iNA, TKrok smer);
    bool NaSeq(TPoloha& p, uint16_t seq, int32_t iSQ, TKrok smer);
    // Moves p to the next (or previous) sequence entry, into the following groups; false at the end.
    bool NaDalsiSeq(TPoloha& p, TKrok smer);
    // NaDalsiSeq, and its point block loaded.
    bool DalsiSeq(TPoloha& p, TKrok smer);
    bool DalsiNac(TPoloha& p, TKrok smer);
    // Where the forward step from p's sequence entry goes, its sequence block having pocet entries and its
    // chain going on at block kam (0: ending there): the block's next entry, the chain's next block, the
    // first entry of the sketch block's next entry, or on through DalsiNac.
    enum class TVpred : uint8_t { Zaznam, Retez, Skica, Dale };
    TVpred KamVpred(const TPoloha& p, uint16_t pocet, uint16_t kam) const {
        if (p.seq && p.iSQ < pocet)
            return TVpred::Zaznam;
        if (p.seq && kam)
            return TVpred::Retez;
        return DalsiNaSkice(p) ? TVpred::Skica : TVpred::Dale;
    }
    // Whether the sketch block of p has an entry after p's.
    bool DalsiNaSkice(const TPoloha& p) const { return p.nac && p.iNA < tnac.pocet(); }
    // Oprav: a point block found without points while its count says otherwise gets the count 0.
    bool Krok(TPoloha& p, TKrok smer, bool Oprav = false);
    void Obnov(TPoloha& p);
    GseTklc KlicNa(const TPoloha& p) const;
    bool NaKlic(TPoloha& p, const GseTklc& k);
    bool NaKlicSmer(TPoloha& p, const GseTklc& k, TKrok smer);
    bool ProjdeSel(const GseRec& r);
    void Kurzor(const TPoloha& p);
    bool Krokuj(TKrok smer, bool sKlicem);
    // A walk's step past a run of consecutive points of the cursor's point block: ZacniBeh starts the next
    // run, in the block or in the walk's next point block, and checks the ordinals of the run; where it
    // cannot, and wherever the walk's runs are stopped, the step goes through Krokuj.
    void DalsiKrok();
    bool ZacniBeh();
    // The bits of the next point block of the walk, in this group or the following ones, with the cursor
    // before its first slot; 0 when it is not so simple.
    uint32_t DalsiBlok();
    // Point block n straight from the read-ahead window, refilled from n when n lies beyond it; null when
    // the block must be loaded into buf: buf has a write pending, a slot holds n, or n is past the end.
    const uint8_t* BodyZOkna(uint16_t n);
    // The same step where it is simple: the next entry of the cursor's sequence block, or the first of the
    // next group's sequence block, read in place where the window holds it, to a point block the window
    // holds; p moved and the block given, or null with p unchanged.
    const uint8_t* DalsiVOkne(TPoloha& p);
    // Block n where the window holds it, else null.
    uint8_t* VOkne(uint16_t n) {
        return n >= FOknoOd && int32_t(n - FOknoOd) < FOknoPocet ? FOkno.data() + size_t(n - FOknoOd) * GseBlokLen
                                                                 : nullptr;
    }
    // A cache slot holds block n.
    bool Drzi(uint16_t n) const;
    // The cursor fields of a run's point kept apart, as the block they are read from may change.
    void Uloz() {
        if (!FBehDo)
            return;
        const int32_t s = SlotBehu();
        FKurzor.slot = s;
        FBodKey.bo = uint16_t(FBoZaklad + s);
        FBodRec = GseRecZ(FBod);
        FBodAdr = FAdrZaklad | s;
        FBodInd = FIndZaklad + (s & FIndMaska);
        FBod = FBehDo = nullptr;
    }
    int32_t SlotBehu() const { return int32_t((FBod - FBlok) / GseRecLen) - 1; }
    // Ends the walk's runs: the cursor is moved, the selection set, or the index or buf changed.
    void Zastav() {
        Uloz();
        FBeh = false;
        FSeqVOkneN = 0;
    }
    int32_t PredKlicem(const GseTklc& k);
    bool GseLstPoloha(GseTklc& HledKl, const GseTklc& MaxKl, TPoloha& p);

    std::unique_ptr<TEFileStream> F;
    std::string FName;
    int64_t FVelikost = 0; // the file's size, grown by its own writes
    TSeznamRec FSe, tnac, tseq, buf, preh, pomb;
    bool FJeDvanact = false;
    bool zmena = false;
    bool zmena_limit = false;
    uint64_t FZmenyBodu = 0;
    bool FPoskozen = false; // a fault was found: nothing more is written
    GseTklc FActSkcis{10, 1, 0};
    int32_t ityp = 0, PorBodu = -1;
    // The last lookup: positions in the header, the sketch and the sequence block, and the blocks it
    // reached while FNajOk; the chain the sketch and sequence slots belong to.
    int32_t FNajKu = 0, FNajNa = 0, FNajSq = 0;
    bool FNajOk = false;
    uint16_t FNajBody = 0, FNajNac = 0, FNajSeq = 0;
    uint16_t FNacKu = 0;
    GseTklc FSeqSkup;
    TPoloha FKurzor;
    bool FKurzorOk = false; // FKurzor names the cursor point's blocks
    // The cursor fields while the cursor is not in a run.
    int32_t FBodInd = -1;
    int32_t FBodAdr = 0;
    GseTklc FBodKey;
    GseRec FBodRec;
    // The walk's run: FBeh where the cursor stands on a point with no selection and the next step may
    // start one. The run reads the cursor's point block at FBlok: buf, or the read-ahead window when
    // FVOkne (the block is then in no slot, and buf keeps what it held). The number, the address and the
    // ordinal of a point of the run are these bases + its slot (the ordinal only with FIndMaska set). In a
    // run FBod is the cursor point's record in the block and FBehDo the run's last; both null outside a
    // run, where FKurzor.slot is the cursor's slot.
    bool FBeh = false;
    const uint8_t* FBlok = nullptr;
    bool FVOkne = false;
    int32_t FBoZaklad = 0, FAdrZaklad = 0, FIndZaklad = -1, FIndMaska = 0;
    const uint8_t* FBod = nullptr;
    const uint8_t* FBehDo = nullptr;
    // The cursor's sequence block where the walk reads it in the window while tseq holds another block:
    // its number, good only while it is p.seq's, as the walk's other steps move p.seq without it.
    uint16_t FSeqVOkneN = 0;
    // A forward walk reads the blocks ahead of the one it needs in one call: a window of the file from
    // block FOknoOd, which the writes keep in step. Lookups read single blocks (or from the window).
    std::vector<uint8_t> FOkno;
    uint16_t FOknoOd = 0;
    int32_t FOknoPocet = 0;
    bool FDopredu = false;
    int32_t FPreInd = 0;
};

// A point of the list model in the file's form.
void DSezRecToGse(const TDSezRec_2& Bod, GseTklc& klic, GseRec& udaj);

} // namespace tarvo
