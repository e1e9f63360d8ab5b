// The .SEZ store: the block cache, locating, reading, writing and removing points, the group overview,
// opening and creating a file, and the number texts.
#include "pointlists/DGse.h"

#include "foundation/DStream.h"
#include "foundation/DSysUtil_Errors.h"
#include "foundation/DSysUtil_Numbers.h"
#include "foundation/DSysUtil_Text.h" // TrimA
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>

#include <unistd.h>
#include <cerrno>

namespace tarvo {

namespace {

// Sent by SetActSkcis, and only when the current group really changes.
constexpr uint32_t MsgSkupina = 1225; // the current group changed
// Both constants are byte offsets in the header block. A stored extent takes 16 bytes, so the one
// at 454 ends where this one begins: 454 + 16 = 470.
constexpr int32_t SezLimAt = 470;
constexpr int32_t PovLimAt = 454;
// Marks a missing coordinate or height in a stored record. NaCele excludes this value from its
// accepted range, so no stored number can be mistaken for it.
constexpr int32_t NullZ = -2147483647;

// Orders groups by ku and then by na, so 10/5 comes before 10/7 and 10/7 before 20/1. The overview
// chain is kept in this order and NajdiPre depends on it.
int32_t Porovnej(uint16_t ku1, uint16_t na1, uint16_t ku2, uint16_t na2) {
    if (ku1 != ku2)
        return ku1 < ku2 ? -1 : 1;
    if (na1 != na2)
        return na1 < na2 ? -1 : 1;
    return 0;
}

// A stored coordinate: the value in millimetres, or the null value where it does not fit.
int32_t NaCele(double v) {
    // 1234.5678 becomes 1234567.8 and is stored as 1234568. The range is tested on the double,
    // before the cast, because converting a value that does not fit int32_t is undefined; NaN and
    // infinity fail isfinite and give NullZ too.
    const double r = std::round(v * 1000.0);
    return std::isfinite(r) && r > -2147483647.0 && r <= 2147483647.0 ? int32_t(r) : NullZ;
}

// Binary search over the sorted keys 1..n: the position of a, or where it would go.
template <class Klic>
bool HledejKlic(int32_t n, uint16_t a, Klic klic, int32_t& pos) {
    // Keys before l are smaller than a and keys after u are greater. With keys 10, 20, 30 and a =
    // 25 the search tries 2, then 3, and ends with l = 3, the place where 25 belongs. An empty
    // table gives position 1.
    int32_t l = 1, u = n;
    while (l <= u) {
        const int32_t m = std::max((l + u) / 2, 1);
        const uint16_t k = klic(m);
        if (a < k) {
            u = m - 1;
        } else if (a > k) {
            l = m + 1;
        } else {
            pos = m;
            return true;
        }
    }
    pos = l;
    return false;
}

} // namespace

// Splits a list record into the key and the stored data. The coordinates pass through NaCele, so
// one that is out of range is stored as NullZ instead of wrapping round.
void DSezRecToGse(const TDSezRec_2& Bod, GseTklc& klic, GseRec& udaj) {
    klic = Bod.CbN.c12().c3;
    udaj.yxzp = Bod.yxzp;
    udaj.atrb = Bod.atrN;
    udaj.znb = Bod.znb;
    // The sign is dropped here: both -3 and 3 are stored as 3.
    udaj.tp = static_cast<uint8_t>(std::abs(int32_t{Bod.KK.K_O}));
    udaj.Ys = NaCele(Bod.XY.Y);
    udaj.Xs = NaCele(Bod.XY.X);
    // The undefined height is recognised before scaling, so it is stored as the null value and not
    // as a multiplied marker.
    udaj.Zs = Bod.Z == UndefCoord ? NullZ : NaCele(Bod.Z);
}

// Blocks

void TGsez::Vadny() const {
    // The flag makes ZapisBlok and GseRest do nothing from now on, so a list found damaged is not
    // written over. The cast is needed because const checks such as Kontrola end here as well.
    const_cast<TGsez*>(this)->FPoskozen = true;
    throw ENeSezError(FName + "\r" + "Soubor není seznam souřadnic");
}

// Called ahead of the first change in GsePis and GsePrehled, so a read-only list is refused with
// its blocks in memory untouched.
void TGsez::TestRO() const {
    if (ReadOnly())
        throw ESezROError(FName + "\r" + "Soubor lze pouze číst");
}

// A block copied in pieces of 64 bytes: a walk copies every block it passes, and a string copy of the
// whole block costs more to start than the copy itself.
static void KopirujBlok(uint8_t* kam, const uint8_t* odkud) {
    // GseBlokLen has to be a multiple of 64, or the last piece would run past both buffers.
    for (int32_t i = 0; i < GseBlokLen; i += 64)
        std::memcpy(kam + i, odkud + i, 64);
}

// Fetches a block from the cheapest source: the window already in memory, zeros for a block past
// the end of the file, a new window during a forward walk, or a single read.
void TGsez::CtiBlokSouboru(uint16_t n, uint8_t* data) {
    if (const uint8_t* b = VOkne(n)) {
        KopirujBlok(data, b);
        return;
    }
    std::memset(data, 0, GseBlokLen);
    // Blocks are numbered from 1, so block 1 starts at 0 and block 3 at 2 * GseBlokLen. A block
    // that was allocated but not yet written can lie past the end and then reads as zeros, which
    // is type 0.
    const int64_t at = int64_t(n - 1) * GseBlokLen;
    if (at >= FVelikost)
        return;
    if (FDopredu) {
        KopirujBlok(data, NactiOkno(n));
        return;
    }
    // Counts reads of the file only; blocks served from the window have already returned above.
    ++CteniBloku;
    if (CteneBloky)
        CteneBloky->push_back(n);
    // One call a block: a lookup reads three of them. A short last block stays padded with zeros.
    CtiSoubor(at, data, GseBlokLen);
}

// Refills the window with a run of blocks starting at n and returns the first. Block n must begin
// inside the file, which both callers check, or the length would not be positive. The walk is
// stopped first because its buffer is about to be resized and overwritten.
const uint8_t* TGsez::NactiOkno(uint16_t n) {
    Zastav();
    ++CteniBloku;
    if (CteneBloky)
        CteneBloky->push_back(n);
    const int64_t at = int64_t(n - 1) * GseBlokLen;
    const int64_t delka = std::min<int64_t>(int64_t(OknoBloku) * GseBlokLen, FVelikost - at);
    // Emptied before the read, so that if CtiSoubor throws, the half-filled buffer does not pass
    // for valid blocks.
    FOknoPocet = 0;
    // Rounded up to whole blocks: three blocks and 100 bytes left in the file make a window of
    // four, and the tail of the fourth is filled with zeros below.
    FOkno.resize(size_t((delka + GseBlokLen - 1) / GseBlokLen * GseBlokLen));
    const int64_t precteno = CtiSoubor(at, FOkno.data(), delka);
    std::fill(FOkno.begin() + precteno, FOkno.end(), uint8_t(0));
    FOknoOd = n;
    FOknoPocet = int32_t(FOkno.size() / GseBlokLen);
    return FOkno.data();
}

// True when one of the five slots holds block n. The slot may then be newer than the file and the
// window.
bool TGsez::Drzi(uint16_t n) const {
    return tnac.cislo == n || tseq.cislo == n || buf.cislo == n || preh.cislo == n || pomb.cislo == n;
}

// Lends a point block straight from the window without taking a slot. It returns null whenever the
// window could be out of date or the block lies past the end: buf has unsaved changes, a write-out
// is running, or a slot holds the block.
const uint8_t* TGsez::BodyZOkna(uint16_t n) {
    if (buf.pis || JeZapsat || Drzi(n))
        return nullptr;
    if (const uint8_t* b = VOkne(n))
        return b;
    if (int64_t(n - 1) * GseBlokLen >= FVelikost)
        return nullptr;
    return NactiOkno(n);
}

// Returns the number of bytes read, which is less than len only at the end of the file; the
// callers pad the rest with zeros.
int64_t TGsez::CtiSoubor(int64_t at, uint8_t* data, int64_t len) {
    int64_t hotovo = 0;
    while (hotovo < len) {
        // pread may deliver less than was asked for, hence the loop. It takes its own offset and
        // leaves the file position alone, so it does not disturb the Seek and WriteBuffer pair in
        // ZapisBlok.
        const ssize_t r = ::pread(F->Handle(), data + hotovo, size_t(len - hotovo), off_t(at + hotovo));
        // A read interrupted by a signal is simply repeated; other failures throw.
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            throw platform::Exception(FName + "\r" + "Chyba čtení");
        if (r == 0)
            break;
        hotovo += r;
    }
    return hotovo;
}

// Does nothing for a damaged or read-only list and for block 0, the number of an empty slot.
// Callers therefore clear their change flags without knowing whether anything was written.
void TGsez::ZapisBlok(uint16_t n, const uint8_t* data) {
    if (FPoskozen || ReadOnly() || n == 0)
        return;
    F->Seek(int64_t(n - 1) * GseBlokLen, TSeekOrigin::soBeginning);
    F->WriteBuffer(data, GseBlokLen);
    // Writing block 5 of a file with three blocks makes it five blocks long. Without this,
    // CtiBlokSouboru would take the new block for one past the end and return zeros.
    FVelikost = std::max(FVelikost, int64_t(n) * GseBlokLen);
    // The copy in the window follows the write, or a later read from the window would bring back
    // the old content.
    if (uint8_t* b = VOkne(n))
        KopirujBlok(b, data);
}

// Puts block n into a slot and writes out what the slot held if that was changed. With n = 0 it
// only writes the old block, which Alokuj uses before reusing a slot.
void TGsez::Nacti(TSeznamRec& slot, uint16_t n) {
    if (!ReadOnly() && slot.cislo != 0 && (JeZapsat || (slot.pis && slot.cislo != n))) {
        slot.pis = false;
        // Byte 1 is cleared in what goes to the file; Otevri turns down a header in which it is
        // not zero.
        slot.d[1] = 0;
        ZapisBlok(slot.cislo, slot.d.data());
    }
    if (n == 0 || slot.cislo == n)
        return;
    // A block lives in one slot only: another slot that holds it gives it up, written first.
    for (TSeznamRec* s : {&tnac, &tseq, &buf, &preh, &pomb}) {
        if (s == &slot || s->cislo != n)
            continue;
        // The changed copy must reach the file here, because CtiBlokSouboru below reads the same
        // block back for the new slot.
        if (s->pis) {
            s->pis = false;
            s->d[1] = 0;
            ZapisBlok(n, s->d.data());
        }
        s->cislo = 0;
    }
    if (&slot == &buf || buf.cislo == 0) { // the walk's block is replaced or moves to another slot
        Zastav();
        FVOkne = false;
    }
    CtiBlokSouboru(n, slot.d.data());
    slot.cislo = n;
    slot.pis = false;
}

// Besides the type, the count in word 14 must fit the block kind. Loops over entries rely on this
// to stay inside the block, even when the file holds nonsense.
bool TGsez::JeTypu(const uint8_t* d, uint8_t typ) {
    const int32_t mez = typ == GsePre ? GseMaxPre : typ == GseBody ? GseSlotu : GseMaxSp;
    return d[0] == typ && GseW(d, 14) <= mez;
}

void TGsez::Kontrola(const uint8_t* d, uint8_t typ) const {
    if (!JeTypu(d, typ))
        Vadny();
}

// Loads a block and insists on its kind. On a mismatch the slot is emptied before the exception,
// so that the wrong block is neither found in the cache later nor written back.
void TGsez::NactiTyp(TSeznamRec& slot, uint16_t n, uint8_t typ) {
    KontrolaCisla(n);
    Nacti(slot, n);
    if (!JeTypu(slot.d.data(), typ)) {
        if (&slot == &buf)
            Zastav();
        slot.cislo = 0;
        slot.pis = false;
        Vadny();
    }
}

// Gives a copy of a block without moving the slots, so positions found by Najdi stay valid.
// Changes to the copy go nowhere unless the caller writes them, as PrepisOdkaz does.
void TGsez::Nahled(uint16_t n, uint8_t typ, TSeznamRec& out) {
    KontrolaCisla(n);
    const TSeznamRec* held = nullptr;
    // A slot is preferred to the file because it may hold changes not yet written.
    for (const TSeznamRec* s : {&tnac, &tseq, &buf, &preh, &pomb})
        if (s->cislo == n)
            held = s;
    if (held) {
        out.d = held->d;
    } else {
        CtiBlokSouboru(n, out.d.data());
    }
    out.cislo = n;
    Kontrola(out, typ);
}

// Takes a block for a new use, from the chain of freed blocks first and otherwise from the end of
// the file. The slot ends up holding an empty block of the given kind, marked for writing, with
// its own number in word 2.
uint16_t TGsez::Alokuj(TSeznamRec& slot, uint8_t typ) {
    uint16_t n = indzrus();
    if (n != 0) {
        KontrolaCisla(n);
        Nacti(slot, n);
        // A block in the free chain must have type 0, as Uvolni leaves it. Anything else means the
        // chain runs into a block in use, and reusing that would destroy its data.
        if (slot.typb() != 0) {
            slot.cislo = 0;
            Vadny();
        }
        // The head of the free chain moves on: with blocks 7 and then 4 in the chain, 7 is taken
        // and word 508 becomes 4.
        FSe.SetW(508, slot.W(12));
    } else {
        // Block numbers are stored in 16 bits, so 65535 is the last one.
        if (nbloku() == 0xFFFF)
            throw ESezError(FName + "\r" + "Seznam souřadnic je plný");
        n = uint16_t(nbloku() + 1);
        Nacti(slot, 0); // the slot's changed block goes out first
        FSe.SetW(510, n);
        slot.cislo = n;
    }
    slot.d.fill(0);
    slot.d[0] = typ;
    slot.SetW(2, n);
    slot.pis = true;
    ZmenenSe();
    return n;
}

// Puts the slot's block at the head of the free chain, so the block freed last is reused first.
// Words 4 to 14 are cleared, which includes the chain links; callers that still need those must
// read them beforehand.
void TGsez::Uvolni(TSeznamRec& slot) {
    slot.d[0] = 0;
    std::fill(slot.d.begin() + 4, slot.d.begin() + 16, uint8_t(0));
    slot.SetW(12, indzrus());
    FSe.SetW(508, slot.cislo);
    Zmenen(slot);
    ZmenenSe();
}

// Marks the file as not closed before the first change is reported done. Word 12 is set to 1 only
// in a copy of the header; Otevri refuses a list with this mark, and GseRest replaces it with 0.
// The flag zmena limits this to one write.
void TGsez::OznacHavarii() {
    if (zmena)
        return;
    zmena = true;
    TSeznamRec mark = FSe;
    mark.d[1] = 0;
    mark.SetW(12, 1);
    ZapisBlok(1, mark.d.data());
}

// Searching

bool TGsez::HledejBlok(const TSeznamRec& b, uint16_t a, int32_t& pos) const {
    return HledejKlic(b.pocet(), a, [&b](int32_t i) { return b.Klic(i); }, pos);
}

// Searches the table of ku in the header. When the value is missing, pos is the place where GsePis
// will insert it.
bool TGsez::HledejTku(uint16_t ku, int32_t& pos) const {
    return HledejKlic(pocku(), ku, [this](int32_t i) { return TkuKu(i); }, pos);
}

// Moves along the chain from whatever block the slot holds. With blocks of keys 1 to 50 and 60 to
// 90, a search for 55 ends in the second block at position 1, from whichever of them it started.
void TGsez::HledejRetez(TSeznamRec& slot, uint16_t a, uint8_t typ, int32_t& pos, bool& nasel) {
    int32_t kroku = 0;
    while (slot.odkud() != 0 && slot.pocet() > 0 && a < slot.Klic(1)) {
        // A sound chain cannot have more steps than the file has blocks, so a higher count means
        // the links run in a circle.
        if (++kroku > nbloku())
            Vadny();
        NactiTyp(slot, slot.odkud(), typ);
    }
    while (slot.kam() != 0 && slot.pocet() > 0 && slot.Klic(slot.pocet()) < a) {
        if (++kroku > nbloku())
            Vadny();
        NactiTyp(slot, slot.kam(), typ);
    }
    nasel = HledejBlok(slot, a, pos);
}

// Locates the point block for a key and leaves the result in ityp: 0 found, 1 ku missing, 2 na
// missing, 3 no block for this run of numbers. FNajKu, FNajNa and FNajSq keep the positions, on a
// miss the place for insertion. Whether the point itself exists is still to be read from its bit.
void TGsez::Najdi(const GseTklc& k) {
    // The number divides into a block sequence and a slot: number GseSlotu + 2 belongs to sequence
    // 1, slot 2.
    const uint16_t s = uint16_t(k.bo / GseSlotu);
    PorBodu = k.bo % GseSlotu;
    // Neighbouring points usually share a block, so the last result is reused. This holds only
    // while the three slots still have the same blocks, since the stored positions refer to
    // entries in them.
    if (FNajOk && buf.cislo == FNajBody && tnac.cislo == FNajNac && tseq.cislo == FNajSeq &&
        buf.W(4) == k.ku && buf.W(6) == k.na && buf.W(8) == s) {
        ityp = 0;
        return;
    }
    // Cleared before the search, so a miss or an exception does not leave the shortcut valid with
    // half-updated positions.
    FNajOk = false;
    ityp = 1;
    bool nasel = false;
    if (!HledejTku(k.ku, FNajKu))
        return;
    // The chain search starts from the cached block when it belongs to the same chain.
    if (tnac.cislo == 0 || FNacKu != k.ku || tnac.typb() != GseNac)
        NactiTyp(tnac, TkuInd(FNajKu), GseNac);
    FNacKu = k.ku;
    ityp = 2;
    HledejRetez(tnac, k.na, GseNac, FNajNa, nasel);
    if (!nasel)
        return;
    if (tseq.cislo == 0 || FSeqSkup.ku != k.ku || FSeqSkup.na != k.na || tseq.typb() != GseSeq)
        NactiTyp(tseq, tnac.Blok(FNajNa), GseSeq);
    FSeqSkup = {k.ku, k.na, 0};
    ityp = 3;
    HledejRetez(tseq, s, GseSeq, FNajSq, nasel);
    if (!nasel)
        return;
    NactiTyp(buf, tseq.Blok(FNajSq), GseBody);
    ityp = 0;
    // Set only after a complete search, together with the numbers of the three blocks that the
    // positions belong to.
    FNajOk = true;
    FNajBody = buf.cislo;
    FNajNac = tnac.cislo;
    FNajSeq = tseq.cislo;
}

// Inserts a key and block number at pos, from 1 to count + 1. With three entries and pos = 2, at
// is 20 and 8 bytes move up. The block must have room; GsePis splits a full one first. The caller
// marks the block changed.
void TGsez::VlozPolozku(TSeznamRec& b, int32_t pos, uint16_t key, uint16_t blk) {
    const int32_t n = b.pocet();
    const int32_t at = 16 + 4 * (pos - 1);
    std::memmove(&b.d[size_t(at) + 4], &b.d[size_t(at)], size_t(4 * (n - pos + 1)));
    b.SetW(at, key);
    b.SetW(at + 2, blk);
    b.SetW(14, uint16_t(n + 1));
}

// Removes entry pos and zeroes the place freed at the end. With three entries and pos = 2, the
// third moves from byte 24 to 20 and bytes 24 to 27 are cleared.
void TGsez::VyjmiPolozku(TSeznamRec& b, int32_t pos) {
    const int32_t n = b.pocet();
    const int32_t at = 16 + 4 * (pos - 1);
    std::memmove(&b.d[size_t(at)], &b.d[size_t(at) + 4], size_t(4 * (n - pos)));
    std::fill_n(&b.d[size_t(16 + 4 * (n - 1))], 4, uint8_t(0));
    b.SetW(14, uint16_t(n - 1));
}

// The points below a chain of index blocks of kind typ, counted from the blocks below it.
int32_t TGsez::PocetRetezu(uint16_t first, uint8_t typ) {
    // Reads through Nahled, so the slots in use by the caller stay as they are. A first block of 0
    // gives 0.
    int32_t n = 0, kroku = 0;
    TSeznamRec b;
    for (uint16_t c = first; c != 0; c = b.kam()) {
        if (++kroku > nbloku())
            Vadny();
        Nahled(c, typ, b);
        n += b.poc();
    }
    return n;
}

// Moves the entries after the first zustane (each delka bytes) of the block in slot into a new block in
// pomb, linked after it; the block that followed points back to the new one.
uint16_t TGsez::Odtrhni(TSeznamRec& slot, int32_t zustane, int32_t delka) {
    // The new block is left in pomb, unwritten, and the callers write it or take it over. The
    // counts of points in word 8 are not touched here; Rozdel sets them.
    const uint8_t typ = slot.typb();
    const int32_t n = slot.pocet();
    const int32_t mez = typ == GsePre ? GseMaxPre : GseMaxSp;
    const uint16_t novy = Alokuj(pomb, typ);
    std::memcpy(&pomb.d[16], &slot.d[size_t(16 + delka * zustane)], size_t(delka * (n - zustane)));
    std::fill(slot.d.begin() + 16 + delka * zustane, slot.d.begin() + 16 + delka * mez, uint8_t(0));
    pomb.SetW(14, uint16_t(n - zustane));
    slot.SetW(14, uint16_t(zustane));
    pomb.SetW(4, slot.cislo);
    // The old forward link has to be copied before the next line replaces it with the new block.
    pomb.SetW(6, slot.kam());
    slot.SetW(6, novy);
    if (const uint16_t dalsi = pomb.kam())
        PrepisOdkaz(dalsi, typ, 4, novy);
    Zmenen(slot);
    return novy;
}

// Sets the link word at offset at of block n (of kind typ), in the file and in a slot that holds it.
void TGsez::PrepisOdkaz(uint16_t n, uint8_t typ, int32_t at, uint16_t v) {
    // The change is written to the file at once, starting from the newest content. Slots holding
    // the block get the same word, or a later write from them would restore the old link.
    TSeznamRec b;
    Nahled(n, typ, b);
    b.SetW(at, v);
    ZapisBlok(n, b.d.data());
    for (TSeznamRec* s : {&tnac, &tseq, &buf, &preh, &pomb})
        if (s->cislo == n)
            s->SetW(at, v);
}

// Splits the full index block in slot: a new block after it takes entries 63 on. The slot goes on with
// the half that holds position pos (which follows), the other half is written; both get their counts.
void TGsez::Rozdel(TSeznamRec& slot, int32_t& pos) {
    const uint8_t typ = slot.typb();
    const uint16_t stary = slot.cislo;
    const int32_t pul = GseMaxSp / 2;
    const uint16_t novy = Odtrhni(slot, pul, 4);
    // Counts of the new half from the blocks below its entries.
    int32_t pocNovy = 0;
    TSeznamRec b;
    for (int32_t i = 1; i <= pomb.pocet(); ++i) {
        // A sequence block points to point blocks, whose own count is used; a block one level up
        // points to chains of sequence blocks, which are summed.
        if (typ == GseSeq) {
            Nahled(pomb.Blok(i), GseBody, b);
            pocNovy += b.pocet();
        } else {
            pocNovy += PocetRetezu(pomb.Blok(i), GseSeq);
        }
    }
    // The points are divided without a recount of the old half: with 100 points before and 40
    // below the new entries, the old block keeps 60.
    pomb.SetI(8, pocNovy);
    slot.SetI(8, slot.poc() - pocNovy);
    Zmenen(slot);
    // With 62 entries staying, position 70 becomes 8 in the new block, while position 62 stays
    // where it is.
    if (pos > pul) {
        pos -= pul;
        slot.d[1] = 0;
        ZapisBlok(stary, slot.d.data());
        // The slot takes over the new block and pomb is emptied, which keeps the rule that a block
        // lives in one slot only.
        slot.d = pomb.d;
        slot.cislo = novy;
        slot.pis = true;
        pomb.cislo = 0;
        pomb.pis = false;
    } else {
        pomb.d[1] = 0;
        ZapisBlok(novy, pomb.d.data());
        pomb.pis = false;
    }
    // Entries have moved, so the positions kept by Najdi may be wrong now.
    FNajOk = false;
}

// Overview

TGsePreEntry TGsez::PreEntry(const TSeznamRec& b, int32_t i) const {
    // An overview entry is 24 bytes: 16 for the extent, then words for the point count, the two
    // group numbers and the highest point number. Entry 2 starts at byte 40.
    const int32_t at = 16 + 24 * (i - 1);
    TGsePreEntry e;
    e.lim = b.Lim(at);
    e.bodu = b.W(at + 16);
    e.skupina = {b.W(at + 18), b.W(at + 20), 0};
    e.MaxCB = b.W(at + 22);
    return e;
}

void TGsez::SetPreEntry(TSeznamRec& b, int32_t i, const TGsePreEntry& e) {
    const int32_t at = 16 + 24 * (i - 1);
    b.SetLim(at, e.lim);
    b.SetW(at + 16, e.bodu);
    b.SetW(at + 18, e.skupina.ku);
    b.SetW(at + 20, e.skupina.na);
    b.SetW(at + 22, e.MaxCB);
    Zmenen(b);
}

// The position of group sk's entry in the cached overview block; with vloz a missing one is made,
// else 0 for a missing one.
int32_t TGsez::NajdiPre(const GseTklc& sk, bool vloz) {
    // Word 498 of the header names the first overview block. Without one, a plain lookup returns 0
    // and an insertion starts the chain.
    if (indpre() == 0) {
        if (!vloz)
            return 0;
        Alokuj(preh, GsePre);
        FSe.SetW(498, preh.cislo);
        FSe.SetW(500, uint16_t(FSe.W(500) + 1));
    } else if (preh.cislo == 0 || preh.typb() != GsePre) {
        NactiTyp(preh, indpre(), GsePre);
    }
    auto klic = [this](int32_t i) {
        const int32_t at = 16 + 24 * (i - 1);
        return std::pair{preh.W(at + 18), preh.W(at + 20)};
    };
    // Usually one pass is enough. After a split the search starts again, because the group may now
    // belong in the new block.
    for (;;) {
        int32_t kroku = 0;
        while (preh.odkud() != 0 && preh.pocet() > 0 &&
               Porovnej(sk.ku, sk.na, klic(1).first, klic(1).second) < 0) {
            if (++kroku > nbloku())
                Vadny();
            NactiTyp(preh, preh.odkud(), GsePre);
        }
        while (preh.kam() != 0 && preh.pocet() > 0 &&
               Porovnej(klic(preh.pocet()).first, klic(preh.pocet()).second, sk.ku, sk.na) < 0) {
            if (++kroku > nbloku())
                Vadny();
            NactiTyp(preh, preh.kam(), GsePre);
        }
        int32_t pos = 1;
        for (; pos <= preh.pocet(); ++pos) {
            const int32_t c = Porovnej(sk.ku, sk.na, klic(pos).first, klic(pos).second);
            if (c == 0)
                return pos;
            // The entries are in ascending order, so the first greater one marks the place for
            // insertion.
            if (c < 0)
                break;
        }
        if (!vloz)
            return 0;
        if (preh.pocet() >= GseMaxPre) {
            // Groups come mostly in ascending order: the new block takes only the last three.
            const uint16_t novy = Odtrhni(preh, 17, 24);
            // The new block is written straight away, since the next step of the chain may load it
            // into preh.
            Zmenen(preh);
            pomb.d[1] = 0;
            ZapisBlok(novy, pomb.d.data());
            pomb.pis = false;
            FSe.SetW(500, uint16_t(FSe.W(500) + 1));
            continue;
        }
        const int32_t at = 16 + 24 * (pos - 1);
        std::memmove(&preh.d[size_t(at) + 24], &preh.d[size_t(at)], size_t(24 * (preh.pocet() - pos + 1)));
        preh.SetW(14, uint16_t(preh.pocet() + 1));
        TGsePreEntry e;
        // Only the group is set here; GsePis and GsePrehled then store the count, the extent and
        // the highest number through SetPreEntry.
        e.skupina = {sk.ku, sk.na, 0};
        SetPreEntry(preh, pos, e);
        FSe.SetW(502, uint16_t(FSe.W(502) + 1));
        ZmenenSe();
        return pos;
    }
}

void TGsez::UvolniPrehled() {
    int32_t kroku = 0;
    for (uint16_t c = indpre(); c != 0;) {
        if (++kroku > nbloku())
            Vadny();
        NactiTyp(preh, c, GsePre);
        // The link is read before Uvolni, which clears it.
        c = preh.kam();
        Uvolni(preh);
    }
    FSe.SetW(498, 0);
    FSe.SetW(500, 0);
    FSe.SetW(502, 0);
    FPreInd = 0;
    ZmenenSe();
}

// Rebuilds the overview, the extents and the point counts from the occupancy bits of the point
// blocks, trusting no stored count. The four levels use separate slots, so an outer loop can still
// read the next link of its block after the inner loops have run.
void TGsez::GsePrehled() {
    TestRO();
    UvolniPrehled();
    FSe.SetLim(SezLimAt, EmptyLimita);
    FSe.SetI(504, 0);
    int32_t celkem = 0;
    tLimita vse = EmptyLimita;
    for (int32_t k = 1; k <= pocku(); ++k) {
        const uint16_t ku = TkuKu(k);
        int32_t kroku = 0;
        for (uint16_t cn = TkuInd(k); cn != 0; cn = tnac.kam()) {
            if (++kroku > nbloku())
                Vadny();
            NactiTyp(tnac, cn, GseNac);
            // Must match the block now in tnac, since Najdi decides by it whether the slot can be
            // reused. FSeqSkup does the same for tseq.
            FNacKu = ku;
            int32_t pocNac = 0;
            for (int32_t i = 1; i <= tnac.pocet(); ++i) {
                const uint16_t na = tnac.Klic(i);
                TGsePreEntry e;
                e.skupina = {ku, na, 0};
                int32_t kroku2 = 0;
                for (uint16_t cs = tnac.Blok(i); cs != 0; cs = tseq.kam()) {
                    if (++kroku2 > nbloku())
                        Vadny();
                    NactiTyp(tseq, cs, GseSeq);
                    FSeqSkup = {ku, na, 0};
                    int32_t pocSeq = 0;
                    for (int32_t j = 1; j <= tseq.pocet(); ++j) {
                        NactiTyp(buf, tseq.Blok(j), GseBody);
                        // The bits say which slots hold a point; a count in word 14 that disagrees
                        // is corrected.
                        const uint32_t bity = GseBity(buf);
                        const int32_t n = std::popcount(bity);
                        if (buf.pocet() != n) {
                            buf.SetW(14, uint16_t(n));
                            Zmenen(buf);
                        }
                        for (int32_t s = 0; s < GseSlotu; ++s) {
                            if (!(bity >> s & 1))
                                continue;
                            const GseRec r = buf.Rec(s);
                            RozsirLimitu(r.Ys, r.Xs, e.lim);
                            // The reverse of the split in Najdi: sequence times GseSlotu plus slot
                            // gives the point number.
                            e.MaxCB = std::max<uint16_t>(e.MaxCB, uint16_t(buf.W(8) * GseSlotu + s));
                        }
                        pocSeq += n;
                    }
                    if (tseq.poc() != pocSeq) {
                        tseq.SetI(8, pocSeq);
                        Zmenen(tseq);
                    }
                    // The entry has only 16 bits for the count, so it stops at 65535; the totals
                    // below go on with the full number.
                    e.bodu = uint16_t(std::min(int32_t(e.bodu) + pocSeq, 65535));
                    pocNac += pocSeq;
                }
                // A group without points gets no overview entry and does not affect the extent of
                // the list.
                if (e.bodu > 0) {
                    const int32_t pos = NajdiPre(e.skupina, true);
                    SetPreEntry(preh, pos, e);
                    SlucLimity(e.lim, vse);
                }
            }
            if (tnac.poc() != pocNac) {
                tnac.SetI(8, pocNac);
                Zmenen(tnac);
            }
            celkem += pocNac;
        }
    }
    // Stored at the end, when the groups have been merged; until then the header holds an empty
    // extent and a total of 0.
    FSe.SetLim(SezLimAt, vse);
    FSe.SetI(504, celkem);
    // The extents are exact again, so GseRest need not rebuild them.
    zmena_limit = false;
    FNajOk = false;
    FKurzorOk = false;
    Zastav();
    ZmenenSe();
}

void TGsez::LimRecalc() {
    // A read-only list cannot be rebuilt and uses the extent stored in its header.
    if (!ReadOnly() && stav == 1)
        GsePrehled();
    const tLimita l = Sez_lim();
    InitDRectEmpty(FHdr.LimD);
    // An empty extent is not converted, as its placeholder limits would turn into a real area.
    if (!LimitaJePrazdna(l)) {
        DRectIncludePt(SezToDPoint(l.lmin), FHdr.LimD);
        DRectIncludePt(SezToDPoint(l.lmax), FHdr.LimD);
    }
}

// Reading and writing

void TGsez::GseCti(const GseTklc& KLIC, GseRec& UDAJ, bool& NASEL) {
    // On a miss only NASEL is set; UDAJ keeps what the caller had in it.
    NASEL = false;
    if (stav != 1)
        return;
    Najdi(KLIC);
    // ityp 0 means that the block exists; the bit tells whether this point is in it.
    if (ityp != 0 || !(GseBity(buf) >> PorBodu & 1))
        return;
    UDAJ = buf.Rec(PorBodu);
    NASEL = true;
}

// Writes or overwrites a point and returns 0 for a new one, 1 for a replaced one, -1 for a list
// that is not open or point number 0, and -3 when the table of ku is full. Missing levels are
// built from the top down at the positions Najdi left.
int32_t TGsez::GsePis(const GseTklc& KLIC, const GseRec& UDAJ) {
    if (stav != 1)
        return -1;
    TestRO();
    if (KLIC.bo == 0)
        return -1; // point number 0 names a group, never a point
    ++FZmenyBodu;
    Zastav(); // the walk's slots are taken from the block again, whatever the write leaves
    Najdi(KLIC);
    if (ityp == 1 && pocku() >= GseMaxKu)
        return -3;
    const GseTklc sk{KLIC.ku, KLIC.na, 0};
    const uint16_t s = uint16_t(KLIC.bo / GseSlotu);
    // What can be found faulty is read before anything changes.
    if (ityp != 0) {
        int32_t kroku = 0;
        TSeznamRec b;
        // Counts up to six free blocks and checks their type. With two of them free, four more
        // numbers must remain below 65535 at the end of the file, otherwise the write is refused
        // while nothing has changed.
        for (uint16_t c = indzrus(); c != 0 && kroku < 6; c = b.W(12), ++kroku) {
            Nahled(c, 0, b);
        }
        if (kroku < 6 && int32_t(nbloku()) + 6 - kroku > 0xFFFF)
            throw ESezError(FName + "\r" + "Seznam souřadnic je plný");
    }
    // The result is not needed; the call loads and checks the overview blocks on the way to this
    // group, so a damaged one is reported before the first change.
    NajdiPre(sk, false);

    if (ityp == 1) {
        const uint16_t nac = Alokuj(tnac, GseNac);
        FNacKu = KLIC.ku;
        const int32_t at = 16 + 4 * (FNajKu - 1);
        // Opens a gap in the sorted table of the header at the position HledejTku returned.
        std::memmove(&FSe.d[size_t(at) + 4], &FSe.d[size_t(at)], size_t(4 * (pocku() - FNajKu + 1)));
        FSe.SetW(at, KLIC.ku);
        FSe.SetW(at + 2, nac);
        FSe.SetW(14, uint16_t(pocku() + 1));
        FNajNa = 1;
    }
    // The steps build on each other: a new ku needs a new block of na, a new sequence block and a
    // new point block, while ityp 3 needs just the last.
    if (ityp == 1 || ityp == 2) {
        const uint16_t seq = Alokuj(tseq, GseSeq);
        FSeqSkup = sk;
        // A full block is split before the insertion. The second test splits one that the
        // insertion has just filled. Rozdel adjusts FNajNa both times, so it still points to this
        // entry.
        if (tnac.pocet() >= GseMaxSp)
            Rozdel(tnac, FNajNa);
        VlozPolozku(tnac, FNajNa, KLIC.na, seq);
        Zmenen(tnac);
        if (tnac.pocet() >= GseMaxSp)
            Rozdel(tnac, FNajNa);
        FNajSq = 1;
    }
    if (ityp != 0) {
        const uint16_t body = Alokuj(buf, GseBody);
        // Words 4, 6 and 8 hold the key of the block; the shortcut in Najdi compares them, and
        // PrevedNa12 renumbers word 4.
        buf.SetW(4, KLIC.ku);
        buf.SetW(6, KLIC.na);
        buf.SetW(8, s);
        if (tseq.pocet() >= GseMaxSp)
            Rozdel(tseq, FNajSq);
        VlozPolozku(tseq, FNajSq, s, body);
        Zmenen(tseq);
        if (tseq.pocet() >= GseMaxSp)
            Rozdel(tseq, FNajSq);
        // Set after the splits, which clear it. The next point of the same block is then found
        // without a search.
        FNajOk = true;
        FNajBody = buf.cislo;
        FNajNac = tnac.cislo;
        FNajSeq = tseq.cislo;
        ityp = 0;
    }
    const int32_t pre = NajdiPre(sk, true);
    TGsePreEntry e = PreEntry(preh, pre);
    int32_t r = 1;
    const uint32_t bit = 1u << PorBodu;
    if (buf.C(10) & bit) {
        // The previous record is kept before it is overwritten below.
        OldUdaj = buf.Rec(PorBodu);
    } else {
        // A new point raises the count on every level: the point block, both index blocks, the
        // header total and the group entry. A replaced point changes none of them.
        buf.SetC(10, buf.C(10) | bit);
        buf.SetW(14, uint16_t(buf.pocet() + 1));
        tnac.SetI(8, tnac.poc() + 1);
        tseq.SetI(8, tseq.poc() + 1);
        FSe.SetI(504, bodu() + 1);
        e.bodu = uint16_t(e.bodu + 1);
        Zmenen(tnac);
        Zmenen(tseq);
        r = 0;
    }
    buf.SetRec(PorBodu, UDAJ);
    Zmenen(buf);
    // A group's extent lies within that of the list, so a point inside the first needs no change
    // in either. The extents only grow here.
    if (!BodVLimitu(UDAJ.Ys, UDAJ.Xs, e.lim)) {
        RozsirLimitu(UDAJ.Ys, UDAJ.Xs, e.lim);
        tLimita vse = Sez_lim();
        RozsirLimitu(UDAJ.Ys, UDAJ.Xs, vse);
        FSe.SetLim(SezLimAt, vse);
    }
    e.MaxCB = std::max(e.MaxCB, KLIC.bo);
    SetPreEntry(preh, pre, e);
    ZmenenSe();
    Zastav();
    FBodInd = -1;
    FKurzorOk = false;
    OznacHavarii();
    return r;
}

// Removes the located point whose bit is set.
void TGsez::OdeberBod() {
    // Needs a successful Najdi for FBodKey just before, as PorBodu and the FNaj positions say what
    // is removed.
    Zastav();
    buf.SetC(10, buf.C(10) & ~(1u << PorBodu));
    buf.SetW(14, uint16_t(std::max(buf.pocet() - 1, 0)));
    tnac.SetI(8, tnac.poc() - 1);
    tseq.SetI(8, tseq.poc() - 1);
    FSe.SetI(504, bodu() - 1);
    Zmenen(buf);
    Zmenen(tnac);
    Zmenen(tseq);
    ZmenenSe();
    const GseTklc sk{FBodKey.ku, FBodKey.na, 0};
    // When the last point is gone, the block is freed and its entry taken out of tseq, which may
    // in turn become empty.
    if (GseBity(buf) == 0) {
        Uvolni(buf);
        VyjmiPolozku(tseq, FNajSq);
        UvolniIndex(tseq, FNajSq, 3);
    }
    // The entry stays with a lower count. Its extent and highest number cannot be corrected from
    // one removed point, so zmena_limit asks GseRest to rebuild the overview.
    if (const int32_t pre = NajdiPre(sk, false)) {
        TGsePreEntry e = PreEntry(preh, pre);
        e.bodu = uint16_t(std::max(e.bodu - 1, 0));
        SetPreEntry(preh, pre, e);
    }
    zmena_limit = true;
    FNajOk = false;
    FKurzorOk = false;
    Zastav();
    FBodInd = -1;
}

// An index block of level 3 (sequences) or 2 (sketches) that lost an entry: freed and unlinked when it
// became empty, and its parent entry redirected or removed.
void TGsez::UvolniIndex(TSeznamRec& slot, int32_t, int32_t uroven) {
    if (slot.pocet() != 0)
        return;
    const uint8_t typ = slot.typb();
    // Both links are read now because Uvolni clears them.
    const uint16_t pred = slot.odkud(), dalsi = slot.kam();
    if (pred)
        PrepisOdkaz(pred, typ, 6, dalsi);
    if (dalsi)
        PrepisOdkaz(dalsi, typ, 4, pred);
    Uvolni(slot);
    // The parent names only the first block of a chain. A block with a predecessor is fully
    // unlinked at this point.
    if (pred != 0)
        return;
    if (uroven == 3) {
        if (dalsi) {
            // The first block is gone but the chain goes on, so the parent entry keeps its key and
            // points to the next block.
            tnac.SetW(16 + 4 * (FNajNa - 1) + 2, dalsi);
            Zmenen(tnac);
            return;
        }
        // No sequence block is left, so the group's entry goes too, and the level above is
        // examined in the same way.
        VyjmiPolozku(tnac, FNajNa);
        Zmenen(tnac);
        UvolniIndex(tnac, FNajNa, 2);
        return;
    }
    const int32_t at = 16 + 4 * (FNajKu - 1);
    if (dalsi) {
        FSe.SetW(at + 2, dalsi);
    } else {
        std::memmove(&FSe.d[size_t(at)], &FSe.d[size_t(at) + 4], size_t(4 * (pocku() - FNajKu)));
        std::fill_n(&FSe.d[size_t(16 + 4 * (pocku() - 1))], 4, uint8_t(0));
        FSe.SetW(14, uint16_t(pocku() - 1));
    }
    ZmenenSe();
}

void TGsez::GseRest() {
    if (ReadOnly() || FPoskozen || stav != 1)
        return;
    // Done before the write-out, because the rebuild changes blocks that have to be written too.
    if (zmena_limit)
        GsePrehled();
    // While this is set, BodyZOkna lends nothing from the window and Nacti writes a slot's block
    // even if it was not changed.
    JeZapsat = true;
    for (TSeznamRec* s : {&preh, &buf, &tseq, &tnac, &pomb})
        if (s->cislo != 0 && (s->pis || s == &preh)) {
            s->pis = false;
            s->d[1] = 0;
            ZapisBlok(s->cislo, s->d.data());
        }
    JeZapsat = false;
    FSe.pis = false;
    FSe.d[1] = 0;
    // The header goes last, with the mark of an open list removed. If the write-out stops earlier,
    // the mark set by OznacHavarii stays in the file.
    FSe.SetW(12, 0);
    ZapisBlok(1, FSe.d.data());
    F->Flush();
}

// Numbers

void TGsez::GseIKl(GseTklc& Klic) const {
    // After 10/1/9999 comes 10/2/1: point number 0 is skipped because it names a group. na runs on
    // to 0 instead.
    if (++Klic.bo <= 9999)
        return;
    Klic.bo = 1;
    if (++Klic.na <= 9999)
        return;
    Klic.na = 0;
    // In 12-digit numbering ku goes 9, 10, 20 and so on, the values StrToCB accepts; in 10-digit
    // numbering it rises by one.
    Klic.ku = uint16_t(Klic.ku + (FJeDvanact && Klic.ku != 9 ? 10 : 1));
}

GseTklc TGsez::MaxKlic() const {
    return FJeDvanact ? GseTklc{9990, 9999, 9999} : GseTklc{99, 9999, 9999};
}

tLimita TGsez::Sez_lim() const {
    return FSe.Lim(SezLimAt);
}

// Values from 4 up are ignored, and an equal one does not mark the header as changed.
void TGsez::SetOrezSour(uint8_t Value) {
    if (Value >= 4 || Value == FSe.d[451])
        return;
    FSe.d[451] = Value;
    ZmenenSe();
}

void TGsez::SetActSkcis(const GseTklc& Value) {
    if (Value == FActSkcis)
        return;
    FActSkcis = Value;
    platform::MessageBus().SendToAllForms(MsgSkupina, 0, static_cast<TXyzData0*>(this));
}

std::string TGsez::CBToStr(const GseTklc& cb) const {
    if (cb.ku == 0)
        return "Bez čísla";
    return platform::Format(FJeDvanact ? "%4.4d%4.4d%4.4d" : "%2.2d%4.4d%4.4d", {cb.ku, cb.na, cb.bo});
}

std::string TGsez::MaskCB(const GseTklc& cb) const {
    if (cb.ku == 0)
        return "Bez čísla";
    return platform::Format(FJeDvanact ? "%4.4d-%4.4d-%4.4d" : "%2.2d-%4.4d-%4.4d", {cb.ku, cb.na, cb.bo});
}

// Cuts the dash and the four digits of the point number: 10-0001-0000 becomes 10-0001.
std::string TGsez::ActSkcisToStr() const {
    const std::string s = MaskCB(FActSkcis);
    return s.size() > 5 ? s.substr(0, s.size() - 5) : s;
}

// Turns typed digits into a key. ier is 0 for a point and -1 for a group, which becomes the
// current one; a positive value reports an error. Missing leading parts come from the current
// group.
GseTklc TGsez::StrToCB(const std::string& cislo, int32_t& ier) {
    GseTklc cb;
    const int32_t delka = Delka_Cis_bod();
    ier = int32_t(cislo.size());
    if (ier > delka)
        return cb;
    // In 10-digit numbering, 30025 is padded to 0000030025 and read as 0, 3 and 25. Empty input
    // becomes all zeros and so names the current group.
    const std::string t = std::string(size_t(delka - ier), '0') + cislo;
    const int32_t wKu = FJeDvanact ? 4 : 2;
    const int32_t casti[3][2] = {{0, wKu}, {wKu, 4}, {wKu + 4, 4}};
    int32_t v[3] = {};
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t i = 0; i < casti[c][1]; ++i) {
            const char ch = t[size_t(casti[c][0] + i)];
            if (ch < '0' || ch > '9') {
                ier = i + 1;
                return cb;
            }
            v[c] = v[c] * 10 + (ch - '0');
        }
    cb = {uint16_t(v[0]), uint16_t(v[1]), uint16_t(v[2])};
    // With current group 10/1, input 25 becomes 10/1/25. If na was typed, as in 30025, only ku is
    // filled in.
    if (cb.ku == 0 && cb.na == 0) {
        cb.ku = FActSkcis.ku;
        cb.na = FActSkcis.na;
    } else if (cb.ku == 0) {
        cb.ku = FActSkcis.ku;
    }
    if (cb.ku <= 8) {
        ier = 1;
        return cb;
    }
    if (cb.ku > 9) {
        // Above 9, a 12-digit ku has to be a multiple of ten, so 720 passes and 721 is an error.
        if (FJeDvanact && cb.ku % 10 != 0) {
            ier = int32_t(std::to_string(cb.ku).size());
            return cb;
        }
        if (!FJeDvanact && cb.ku >= 100) {
            ier = 1;
            return cb;
        }
    }
    if (cb.bo == 0) {
        SetActSkcis({cb.ku, cb.na, 0});
        ier = -1;
        return cb;
    }
    ier = 0;
    return cb;
}

TDPoint TGsez::SezToDPoint(const TBoYX& p) const {
    // Word pair 416 holds the units per metre of coordinate, with 0 read as 1000: a stored 1234567
    // becomes 1234.567.
    const double u = 1.0 / (FSe.I(416) == 0 ? 1000 : FSe.I(416));
    return TDPoint{p.xb * u, p.yb * u};
}

TBoYX TGsez::DPointToSez(const TDPoint& p) const {
    // The reverse of SezToDPoint, rounded to the nearest unit. Y comes first in TBoYX.
    const double u = FSe.I(416) == 0 ? 1000 : FSe.I(416);
    return {int32_t(std::lround(p.Y * u)), int32_t(std::lround(p.X * u))};
}

std::vector<uint16_t> TGsez::TerritoryParts() const {
    std::vector<uint16_t> v;
    for (int32_t k = 1; k <= pocku(); ++k)
        v.push_back(TkuKu(k));
    return v;
}

std::string TGsez::GetFileName() const {
    return FName;
}

int32_t TGsez::GetCount() const {
    return stav == 1 ? bodu() : 0;
}

std::string TGsez::GseCaption() const {
    return platform::ExtractFileName(FName);
}

std::string TGsez::Lokalita() const {
    return std::string(reinterpret_cast<const char*>(&FSe.d[4]), 6);
}

CompareType TGsez::CbCompare(const TCisloBoduK& p1, const TCisloBoduK& p2) const {
    return TXyzData0::CbCompare(p1, p2);
}

// Opening and creating

TGsez::TGsez(const std::string& JMSEZ, uint32_t aMode, std::string& LOKALI, uint8_t& pres, uint8_t AtypCis,
             const TDPoint& RedXY) {
    TypSez = tse_Gsez;
    TXyzData0::InitHdr(JMSEZ, aMode, LOKALI, pres, AtypCis == 2 ? 7 : 1, RedXY);
    std::string name = platform::ExpandFileName(platform::ChangeFileExt(JMSEZ, ".SEZ"));
    // The name is kept in its real case; a file of another case beside it is the list.
    if (!platform::FileExists(name)) {
        const std::string found = platform::FindFileNoCase(name);
        if (!found.empty())
            name = found;
    }
    FName = name;
    ErrorInfo = 0;
    // An existing file is opened unless the mode asks for creation; in other cases Zaloz makes a
    // new list.
    if (platform::FileExists(name) && !platform::IsCreateMode(aMode)) {
        try {
            F = std::make_unique<TEFileStream>(name, aMode);
        } catch (const std::exception&) {
            ErrorInfo = -2;
            return;
        }
        FVelikost = F->GetSize();
        Otevri(name, aMode, LOKALI, pres, AtypCis);
        if (ErrorInfo != 0)
            return;
    } else {
        Zaloz(name, LOKALI, pres, AtypCis);
        if (ErrorInfo != 0)
            return;
    }
    FJeDvanact = FSe.typb() == GseHlava12;
    NastavDelkuCisla(FJeDvanact);
    FHdr.TypCis = FJeDvanact ? 2 : 1;
    FDelCb = FJeDvanact ? 12 : 10;
    FHdr.Orez = OrezSour();
    pres = OrezSour();
    InitTransf();
    FDelCb = FJeDvanact ? 12 : 10;
    Fstat = F->ReadOnly() ? fsOpen | fsReadOnly : fsOpen;
    // Set at the end, since reading, writing and closing do nothing until stav is 1.
    stav = 1;
    FBodInd = -1;
    FActSkcis = {10, 1, 0};
}

void TGsez::Otevri(const std::string& name, uint32_t aMode, std::string& LOKALI, uint8_t& pres,
                   uint8_t AtypCis) {
    CtiBlokSouboru(1, FSe.d.data());
    FSe.cislo = 1;
    // A file too short for a header was padded with zeros, so its length is tested as well as its
    // type.
    if (FVelikost < GseBlokLen || (FSe.typb() != GseHlava10 && FSe.typb() != GseHlava12) || FSe.d[1] != 0)
        throw ENeSezError(name + "\r" + "Soubor není seznam souřadnic");
    if (FSe.W(10) != 8)
        throw ENeSezError(name + "\r" + "Soubor není seznam souřadnic" + "\r" + "délka údaje");
    if (FSe.W(12) == 1)
        throw ESezReoError(name + "\r" + "Soubor nebyl korektně uzavřen" + "\r" + "Proveďte reorganizaci");
    if (pocku() > GseMaxKu || nbloku() < 1)
        throw ENeSezError(name + "\r" + "Soubor není seznam souřadnic");
    // Changed in memory only, so it works for a read-only list too.
    if (FSe.I(416) == 0)
        FSe.SetI(416, 1000);
    const bool dvanact = FSe.typb() == GseHlava12;
    Fstat = F->ReadOnly() ? fsOpen | fsReadOnly : fsOpen;
    std::vector<std::pair<uint16_t, uint16_t>> table;
    // ErrorInfo tells why the numbering does not fit: -6 for a 12-digit list where 10 digits are
    // wanted, -5 for a 10-digit list that would need conversion but is not open for writing, -4
    // when the conversion table is missing or incomplete.
    if (AtypCis == 1 && dvanact) {
        ErrorInfo = -6;
    } else if (AtypCis == 2 && !dvanact) {
        if (!(aMode & fmOpenReadWrite))
            ErrorInfo = -5;
        else if (!CtiSe3(name, table))
            ErrorInfo = -4;
    }
    LOKALI = Lokalita();
    if (ErrorInfo != 0)
        return;
    // Needed already here, because the GseRest call below returns without writing unless stav is
    // 1.
    stav = 1;
    FJeDvanact = dvanact;
    if (AtypCis == 2 && FSe.W(452) != 3 && !ReadOnly()) {
        if (FSe.W(452) == 0)
            Verze1();
        if (!table.empty()) {
            PrevedNa12(name, table);
            if (ErrorInfo != 0)
                return;
        }
        // The overview still holds the old group numbers after a conversion, so it is rebuilt
        // before version 3 is recorded and the list written.
        GsePrehled();
        FSe.SetW(452, 3);
        GseRest();
    }
    // The first overview block is loaded at once, so a damaged one is reported on opening.
    if (indpre() != 0)
        NactiTyp(preh, indpre(), GsePre);
    pres = OrezSour();
}

void TGsez::Zaloz(const std::string& name, const std::string& LOKALI, uint8_t pres, uint8_t AtypCis) {
    if (TrimA(LOKALI).empty()) {
        ErrorInfo = -7;
        throw ENeJmLokError(platform::Format("%s\r Není zadáno jméno lokality", {name}));
    }
    FSe = TSeznamRec{};
    FSe.cislo = 1;
    FSe.d[0] = AtypCis == 1 ? GseHlava10 : GseHlava12;
    FSe.SetW(2, 1);
    std::string lok = LOKALI.substr(0, 6);
    // The name takes exactly six bytes: a longer one is cut and AB is followed by four spaces.
    lok.resize(6, ' ');
    std::memcpy(&FSe.d[4], lok.data(), 6);
    FSe.SetW(10, 8);
    FSe.SetI(416, 1000);
    FSe.d[451] = pres < 4 ? pres : 0;
    // Version 2 needs no Verze1 pass. A later writable opening with AtypCis 2 still rebuilds the
    // overview once and sets 3.
    FSe.SetW(452, 2);
    FSe.SetLim(PovLimAt, EmptyLimita);
    FSe.SetLim(SezLimAt, EmptyLimita);
    FSe.SetW(510, 1);
    try {
        { TEFileStream created(name, fmCreate); }
        // The stream that created the file is closed by now, and the list is reopened for its
        // whole life with other writers shut out.
        F = std::make_unique<TEFileStream>(name, fmOpenReadWrite | fmShareDenyWrite);
    } catch (const std::exception&) {
        ErrorInfo = -2;
        return;
    }
    ZapisBlok(1, FSe.d.data());
}

// The low four bits of atrb that older files kept move into the high half of yxzp.
void TGsez::Verze1() {
    for (int32_t k = 1; k <= pocku(); ++k) {
        int32_t kroku = 0;
        for (uint16_t cn = TkuInd(k); cn != 0; cn = tnac.kam()) {
            if (++kroku > nbloku())
                Vadny();
            NactiTyp(tnac, cn, GseNac);
            for (int32_t i = 1; i <= tnac.pocet(); ++i) {
                int32_t kroku2 = 0;
                for (uint16_t cs = tnac.Blok(i); cs != 0; cs = tseq.kam()) {
                    if (++kroku2 > nbloku())
                        Vadny();
                    NactiTyp(tseq, cs, GseSeq);
                    for (int32_t j = 1; j <= tseq.pocet(); ++j) {
                        NactiTyp(buf, tseq.Blok(j), GseBody);
                        for (int32_t s = 0; s < GseSlotu; ++s) {
                            GseRec r = buf.Rec(s);
                            // With yxzp 0x02 and atrb 0x05, the result is 0x52 and atrb becomes 0.
                            r.yxzp = uint8_t(r.yxzp | (r.atrb & 0x0F) << 4);
                            r.atrb = 0;
                            buf.SetRec(s, r);
                        }
                        Zmenen(buf);
                    }
                }
            }
        }
    }
    // The loops loaded blocks without recording their group, so Najdi must not reuse what the
    // slots hold.
    FNacKu = 0;
    FSeqSkup = {};
    FSe.SetW(452, 1);
    ZmenenSe();
}

// The territory table beside the list: read when it is there and complete; written as a template to be
// filled in when it is missing.
bool TGsez::CtiSe3(const std::string& name, std::vector<std::pair<uint16_t, uint16_t>>& table) {
    const std::string se3 = platform::SideFileName(name, ".SE3");
    if (!platform::FileExists(se3)) {
        std::string t = ";" + name + "\r\n" + ";Tabulka prevodu cisel KU pro 12 mistne cislo bodu\r\n" +
                        ";Nove pracovni cislo je KU 9 pro body ZBP nebo polozka\r\n" +
                        "; PORCIS souboru NYSKATAL.DBF vynasobena 10 pro ostatni body\r\n";
        for (int32_t k = 1; k <= pocku(); ++k)
            t += std::to_string(TkuKu(k)) + "=\r\n";
        // The template has a line with an empty right side for each ku. The false result makes
        // Otevri report -4, and the filled table is read at a later opening.
        platform::WriteFileAtomic(se3, t);
        return false;
    }
    const std::string text = platform::ReadWholeFile(se3);
    // -1 means that no valid line was found for this entry yet.
    std::vector<int32_t> nove(size_t(pocku()) + 1, -1);
    size_t a = 0;
    while (a <= text.size()) {
        size_t b = text.find_first_of("\r\n", a);
        if (b == std::string::npos)
            b = text.size();
        // A line such as 61 = 7210 ; text gives 61 and 7210. The empty piece between a carriage
        // return and a line feed is skipped like a blank line.
        std::string line = TrimA(text.substr(a, b - a));
        a = b + 1;
        if (line.empty() || line[0] == ';')
            continue;
        if (const size_t sc = line.find(';'); sc != std::string::npos)
            line = line.substr(0, sc);
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        int32_t stary = 0, novy = 0;
        std::string prava = TrimA(line.substr(eq + 1));
        prava = prava.substr(0, prava.find_first_of(" \t"));
        if (!ParseUnsigned(TrimA(line.substr(0, eq)), stary) || !ParseUnsigned(prava, novy))
            continue;
        // Accepts 9 or a multiple of ten from 10 to 9990; a line with another number is ignored
        // and its ku stays unassigned.
        if (novy != 9 && (novy % 10 != 0 || novy == 0 || novy > 9990))
            continue;
        for (int32_t k = 1; k <= pocku(); ++k)
            if (TkuKu(k) == stary)
                nove[size_t(k)] = novy;
    }
    table.clear();
    for (int32_t k = 1; k <= pocku(); ++k) {
        // One ku without a new number is enough to refuse the table, as its points could not be
        // renumbered.
        if (nove[size_t(k)] < 0)
            return false;
        table.emplace_back(TkuKu(k), uint16_t(nove[size_t(k)]));
    }
    return true;
}

// Renumbers the territory parts into a copy beside the list, renamed over it when all is done, so that a
// failure leaves the 10-digit list as it was.
void TGsez::PrevedNa12(const std::string& name, const std::vector<std::pair<uint16_t, uint16_t>>& table) {
    std::string obsah = platform::ReadWholeFile(name);
    // Blocks counted in the header may be missing at the end of the file; padding keeps blok
    // inside the string.
    obsah.resize(std::max<size_t>(obsah.size(), size_t(nbloku()) * GseBlokLen), '\0');
    // Computes the address anew at each call, because appending to the string may move its buffer.
    auto blok = [&](uint16_t n) { return reinterpret_cast<uint8_t*>(&obsah[size_t(n - 1) * GseBlokLen]); };
    for (uint16_t n = 2; n <= nbloku(); ++n) {
        uint8_t* b = blok(n);
        if (b[0] != GseBody)
            continue;
        // The old number is read once, before the change. With 10=20 and 20=30 in the table, a
        // block of 10 ends up as 20 and not as 30.
        const uint16_t ku = uint16_t(b[4] | b[5] << 8);
        for (const auto& [stary, novy] : table)
            if (ku == stary) {
                b[4] = uint8_t(novy);
                b[5] = uint8_t(novy >> 8);
                break;
            }
    }
    // The pairs are collected first, because the loop that writes them back overwrites the table
    // they are read from.
    std::vector<std::array<uint16_t, 2>> tku;
    for (int32_t k = 1; k <= pocku(); ++k)
        for (const auto& [stary, novy] : table)
            if (TkuKu(k) == stary)
                tku.push_back({novy, TkuInd(k)});
    // New numbers may come in a different order than the old ones, and HledejTku needs them
    // ascending.
    std::stable_sort(tku.begin(), tku.end(), [](auto& x, auto& y) { return x[0] < y[0]; });
    for (size_t k = 0; k < tku.size(); ++k) {
        FSe.SetW(16 + 4 * int32_t(k), tku[k][0]);
        FSe.SetW(18 + 4 * int32_t(k), tku[k][1]);
    }
    // The conversion block goes on the end of the copy.
    const uint16_t n = uint16_t(nbloku() + 1);
    TSeznamRec v;
    v.d[0] = GseV2V3;
    v.SetW(2, n);
    v.SetW(14, uint16_t(table.size()));
    for (size_t k = 0; k < table.size(); ++k) {
        v.SetW(16 + 4 * int32_t(k), table[k].first);
        v.SetW(18 + 4 * int32_t(k), table[k].second);
    }
    obsah.append(reinterpret_cast<const char*>(v.d.data()), GseBlokLen);
    FSe.SetW(510, n);
    FSe.SetW(448, n);
    FSe.d[0] = GseHlava12;
    TSeznamRec hlava = FSe;
    hlava.d[1] = 0;
    std::memcpy(blok(1), hlava.d.data(), GseBlokLen);
    const uint32_t mode = F->Mode();
    // The file is closed before it is replaced and opened again afterwards, since the old handle
    // would still refer to the previous content.
    F.reset();
    platform::WriteFileAtomic(name, obsah);
    F = std::make_unique<TEFileStream>(name, mode);
    FVelikost = F->GetSize();
    // The window and the slots hold blocks from before the renumbering; using or writing them
    // would bring the old numbers back.
    FOknoPocet = 0;
    tnac = tseq = buf = preh = pomb = TSeznamRec{};
    FNacKu = 0;
    FSeqSkup = {};
    FNajOk = false;
    FJeDvanact = true;
    zmena = true; // the conversion is a proper close of its own
}

TGsez::~TGsez() {
    // An exception leaving a destructor would end the program, so a failed write-out is dropped
    // here. Code that must know the outcome has to call GseRest itself first.
    try {
        GseRest();
    } catch (...) {
    }
}

} // namespace tarvo
