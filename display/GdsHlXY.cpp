/*
 * Keeps object identities in square grid cells, stored as chained blocks of a record file, and
 * answers rectangle walks and nearest-point searches from them. Work on entries starts with
 * UseOko, which writes back the cell being left and makes another current; FAdr, FAdrInd and FbufL
 * then describe that cell. Blocks live in FBloky, one allocation each, and the chains elsewhere
 * are plain pointers into it, so a held block is overwritten in place and not replaced. Adding,
 * removing or exchanging an entry passes through ZmenaOka, which drops the cell's sorted
 * positions. Walks, DelBezVazby and the searches share one walk state, so starting one of them
 * ends the walk before it.
 */
#include "display/GdsHlXY.h"

#include "display/GdsXyzList.h"

#include "foundation/DStream_RecFile.h"  // TFileHdrRec
#include "foundation/DSysUtil_Numbers.h" // NowDT
#include "platform/Format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tarvo {

using platform::Format;

namespace {

constexpr T4Char IndexFID{'I', '_', 'X', 'Y'};
constexpr double NaBodu = 0.0005;         // a point this near the search point holds it
constexpr double BezDruhe = 2147483647.0; // second distance of an entry without a second position
constexpr uint8_t InObjNaBodu = 3;
constexpr uint8_t InObjKandidat = 128;

// Coordinates are divided by the step and cell numbers multiplied by it, so zero, negative,
// infinite and NaN steps are refused.
bool PlatnyKrok(double k) {
    return std::isfinite(k) && k > 0;
}

} // namespace

// A plain byte copy: it relies on the packed entry matching the start of the identity, which the
// header's static asserts check.
TGdsHledObj GdsHledObj(const TObjIdent2& o) {
    TGdsHledObj e;
    std::memcpy(static_cast<void*>(&e), &o, sizeof e);
    return e;
}

TObjIdent2 GdsHledIdent(const TGdsHledObj& e) {
    TObjIdent2 o;
    std::memcpy(static_cast<void*>(&o), &e, sizeof e);
    // The number stands at bytes 42 to 53 of the entry; this second copy fills bytes 54 to 65 of
    // the identity.
    std::memcpy(reinterpret_cast<uint8_t*>(&o) + sizeof e, &e.cbN, sizeof e.cbN);
    return o;
}

// Creation and loading

TGdsHledXY::TGdsHledXY(TGdsHledSource* aSource, TTestSelObj aTestObj, TForEachInRe aForEach,
                       const std::string& jm, double aKrok, double aTol) {
    if (aKrok == 0)
        aKrok = DefKrok;
    // Tested before the file is created, so a bad step leaves an existing file of that name as it
    // was.
    if (!PlatnyKrok(aKrok))
        throw platform::ERangeError();
    Freg.Source = aSource;
    Freg.TestObj = std::move(aTestObj);
    Freg.ForEach = std::move(aForEach);
    FFile = std::make_unique<TFileHdrRec>(jm, fmCreate, static_cast<int32_t>(sizeof(TGdsHledHdr)),
                                          static_cast<int32_t>(sizeof(TGdsHledBlok)), styBuffered);
    FFile->SetHdrID(IndexFID);
    Hdr.DateTime = NowDT();
    Hdr.Krok = aKrok;
    Hdr.Tol = aTol;
    InitKrok();
    SaveHdr();
}

TGdsHledXY::TGdsHledXY(TLoadTag, TGdsHledSource* aSource, TTestSelObj aTestObj, TForEachInRe aForEach,
                       const std::string& jm) {
    Freg.Source = aSource;
    Freg.TestObj = std::move(aTestObj);
    Freg.ForEach = std::move(aForEach);
    FFile = std::make_unique<TFileHdrRec>(jm, fmOpenRead | fmShareDenyNone,
                                          static_cast<int32_t>(sizeof(TGdsHledHdr)),
                                          static_cast<int32_t>(sizeof(TGdsHledBlok)), styBuffered);
    // Both are checked before the header is read into Hdr, whose 128 bytes are the length expected
    // here.
    if (FFile->HdrID() != IndexFID || FFile->UHdrLen() != static_cast<int32_t>(sizeof(TGdsHledHdr)))
        Poskozen();
    FFile->ReadHdr(&Hdr);
    // The step comes from the file here, so a bad one counts as a damaged file and not as a wrong
    // argument.
    if (!PlatnyKrok(Hdr.Krok))
        Poskozen();
    InitKrok();
    // A copy, because std::clamp takes references and the header is packed. A count of 500 in a
    // file of 12 records becomes 12.
    const int32_t nBuf = Hdr.nBufL;
    FnBufL = std::clamp(nBuf, 0, FFile->NumRec());
    RebuildOci();
}

std::unique_ptr<TGdsHledXY> TGdsHledXY::LoadIDX(TGdsHledSource* aSource, TTestSelObj aTestObj,
                                                TForEachInRe aForEach, const std::string& jm) {
    // make_unique cannot reach the private constructor.
    return std::unique_ptr<TGdsHledXY>(
        new TGdsHledXY(TLoadTag{}, aSource, std::move(aTestObj), std::move(aForEach), jm));
}

TGdsHledXY::~TGdsHledXY() {
    if (!FFile || FFile->MarkToDel() || FFile->ReadOnly())
        return;
    // An exception leaving a destructor would end the program, so a failed write is shown as a
    // notice instead.
    try {
        Post();
    } catch (const std::exception& e) {
        ShowStreamNotice(FFile->FileName() + "\r" + e.what());
    }
}

void TGdsHledXY::InitKrok() {
    // With the default step of 350 m the limit is 11 468 450 m.
    FMaxLimSour = 32767 * Hdr.Krok;
}

void TGdsHledXY::Poskozen() const {
    throw platform::EStreamError(Format("Soubor %s není platný index XY", {FFile->FileName()}));
}

// Freed blocks are marked, so they are skipped; a cell starts at its block without a predecessor,
// which after the reuse of freed blocks need not be its first block in record order.
void TGdsHledXY::RebuildOci() {
    const int32_t numRec = FFile->NumRec();
    // A link is either -1 for none or the number of a record in the file; records count from 1.
    const auto platnyOdkaz = [numRec](int32_t r) { return r == -1 || (r >= 1 && r <= numRec); };
    std::vector<TOkoAdr> cells;
    TGdsHledBlok b;
    FnBufL = std::max(FnBufL, 1);
    for (int32_t r = 1; r <= numRec; ++r) {
        FFile->ReadRecNum(&b, r);
        if (b.Volny != 0)
            continue;
        if (b.Cislo != r || b.Pocet > TGdsHledBlok::MaxObj || !platnyOdkaz(b.Pred) || !platnyOdkaz(b.Dalsi))
            Poskozen();
        // Each block enters as a cell of one block. Start 0, which is no record number, marks a
        // block that has a predecessor.
        cells.push_back({TOkoID::FromL(b.ID), b.Pred == -1 ? r : 0, 1});
    }
    std::stable_sort(cells.begin(), cells.end(),
                     [](const TOkoAdr& a, const TOkoAdr& c) { return a.ID.L() < c.ID.L(); });
    std::vector<TOkoAdr> merged;
    // Blocks of one cell are neighbours after the sort and are folded into one. Blocks 2, 5 and 7,
    // of which only 5 has no predecessor, give Start 5 and nStr 3.
    for (const TOkoAdr& c : cells) {
        if (merged.empty() || merged.back().ID != c.ID) {
            merged.push_back(c);
            continue;
        }
        TOkoAdr& m = merged.back();
        // Two starts in one cell, or more blocks than the 16-bit count can hold, mean a damaged
        // file.
        if ((m.Start != 0 && c.Start != 0) || m.nStr == UINT16_MAX)
            Poskozen();
        if (c.Start != 0)
            m.Start = c.Start;
        ++m.nStr;
    }
    // A cell whose blocks all name a predecessor has no beginning. The links themselves are
    // followed only when ReadBlocks reads the cell.
    for (const TOkoAdr& m : merged)
        if (m.Start == 0)
            Poskozen();
    FOci = std::move(merged);
    FNove.clear();
    FSerazeno = FOci.size();
    FAdrInd = -1;
}

// Header, file and table

void TGdsHledXY::SaveHdr() {
    Hdr.nBufL = nBufL();
    FFile->WriteHdr(&Hdr);
}

void TGdsHledXY::Post() {
    if (FAdrInd < 0)
        return;
    // ZapisBlok clears the mark of each block written, so a second Post writes nothing. After a
    // failed write the blocks not yet written are still marked and Post can be repeated.
    for (int32_t i = 0; i < FAdr.nStr; ++i)
        if (Buf(i).Zmena != 0)
            ZapisBlok(Buf(i));
}

void TGdsHledXY::Clear() {
    FFile->Clear();
    FFoLastDel = 0;
    FOci.clear();
    FNove.clear();
    FSerazeno = 0;
    // The chains in FbufL, FRetezy and FPolohy point into these blocks, so they are emptied
    // together with them.
    FBloky.clear();
    FbufL.clear();
    FRetezy.clear();
    FnBufL = 0;
    FPolohy.clear();
    // Counted up and not reset, so that a search under way notices that its kept positions are
    // gone.
    ++FZmeny;
    FAdrInd = -1;
    FWalkCell = false;
    FWalkEnd = true;
}

TOkoID TGdsHledXY::XYOkoID(const TDPoint& Value) const {
    return TOkoID::Of(OkoSlozka(Value.X / Hdr.Krok, OkoOffset), OkoSlozka(Value.Y / Hdr.Krok, OkoOffset));
}

TDPoint TGdsHledXY::OkoIDXY(TOkoID Value) const {
    // With a step of 350, a component of OkoOffset + 3 gives 1050 m, the lower edge of the cell.
    return {(Value.x - OkoOffset) * Hdr.Krok, (Value.y - OkoOffset) * Hdr.Krok};
}

int32_t TGdsHledXY::PocetOk() const {
    // Cells not merged yet are in the table too, so counting needs no merge.
    return static_cast<int32_t>(FOci.size());
}

TOkoAdr TGdsHledXY::OkoAt(int32_t Index) const {
    // An index holds only until the next merge or the removal of a cell.
    Uporadej();
    return FOci[static_cast<size_t>(Index)];
}

void TGdsHledXY::StoreAdr() {
    // FAdr is a copy of the table's entry; without this the next visit to the cell would start
    // from the old first block and block count.
    FOci[static_cast<size_t>(FAdrInd)] = FAdr;
}

void TGdsHledXY::Uporadej() const {
    if (FSerazeno == FOci.size())
        return;
    const auto byId = [](const TOkoAdr& a, const TOkoAdr& b) { return a.ID.L() < b.ID.L(); };
    const auto tail = FOci.begin() + static_cast<std::ptrdiff_t>(FSerazeno);
    // Only the new cells are sorted; the merge then passes over the table once.
    std::sort(tail, FOci.end(), byId);
    std::inplace_merge(FOci.begin(), tail, FOci.end(), byId);
    FNove.clear();
    // Set before NajdiOko below, which searches the ordered part only as far as this count.
    FSerazeno = FOci.size();
    // The current cell may have moved: with cells 10 and 30 in order and 20 made after them, 20
    // goes from index 2 to index 1.
    if (FAdrInd >= 0)
        FAdrInd = NajdiOko(FAdr.ID);
}

int32_t TGdsHledXY::FindInd(TOkoID a, bool& found) const {
    // Cells made since the last merge lie behind this end and are not seen here; callers merge
    // first or ask FNove as well.
    const auto end = FOci.begin() + static_cast<std::ptrdiff_t>(FSerazeno);
    const auto it = std::lower_bound(FOci.begin(), end, a.L(),
                                     [](const TOkoAdr& c, uint32_t id) { return c.ID.L() < id; });
    found = it != end && it->ID == a;
    return static_cast<int32_t>(it - FOci.begin());
}

int32_t TGdsHledXY::NajdiOko(TOkoID a) const {
    bool found;
    const int32_t ind = FindInd(a, found);
    if (found)
        return ind;
    const auto it = FNove.find(a.L());
    return it == FNove.end() ? -1 : it->second;
}

TGdsHledBlok* TGdsHledXY::Drzeny(int32_t rec) const {
    // A rec below 1 wraps to a huge index, but the test of rec in the return comes first.
    const auto i = static_cast<size_t>(rec - 1);
    return rec >= 1 && i < FBloky.size() ? FBloky[i].get() : nullptr;
}

void TGdsHledXY::ZapisBlok(TGdsHledBlok& b) {
    const uint8_t zmena = b.Zmena;
    // The mark is part of the record, so it is cleared before the write for the file to hold 0,
    // and put back on failure so that the next Post tries again.
    b.Zmena = 0;
    try {
        FFile->WriteRecNum(&b, b.Cislo);
    } catch (...) {
        b.Zmena = zmena;
        throw;
    }
}

// Working on a cell

bool TGdsHledXY::UseOko(TOkoID a, bool zaloz) {
    if (FAdrInd >= 0 && FAdr.ID == a)
        return true;
    // Comes before anything is changed: when the write fails, the old cell stays current with its
    // changes.
    Post();
    if (FAdrInd >= 0 && FbufL.size() > ShortChain)
        FRetezy[FAdr.ID.L()] = std::move(FbufL);
    // No cell is current until the next one is complete, so a failure while its blocks are read
    // leaves no half-filled chain in use.
    FAdrInd = -1;
    if (const int32_t ind = NajdiOko(a); ind >= 0) {
        FAdr = FOci[static_cast<size_t>(ind)];
        ReadBlocks();
        FAdrInd = ind;
        return true;
    }
    if (!zaloz)
        return false;
    // Set before NovyBlok, which takes the cell's ID and corner from FAdr; the start is known only
    // afterwards.
    FAdr = {a, 0, 1};
    TGdsHledBlok& b = NovyBlok(-1);
    FAdr.Start = b.Cislo;
    FbufL.assign(1, &b);
    FnBufL = std::max(FnBufL, 1);
    FAdrInd = static_cast<int32_t>(FOci.size());
    FNove.emplace(a.L(), FAdrInd);
    // Lands at the index just noted in FAdrInd and FNove. With 100 000 cells in order the merge
    // comes at the 25 001st new one; up to 16 387 the floor of 4096 decides.
    FOci.push_back(FAdr);
    // Merged when the new ones are a fifth of the old: the merges cost a constant per cell made.
    if (FNove.size() > std::max<size_t>(4096, FSerazeno / 4))
        Uporadej();
    return true;
}

// A cell's blocks mostly follow each other in the file (an index is filled cell by cell), so those not
// held yet are read in runs, each one stream read of at most a quarter of the file's window: the stream
// reads such a read straight from the file, where record by record the second block would load the
// whole window.
void TGdsHledXY::ReadBlocks() {
    // The chain of a cell worked on before, as it was left.
    if (const auto it = FRetezy.find(FAdr.ID.L()); it != FRetezy.end()) {
        // The blocks stayed in FBloky, so the pointers still hold. The chain is moved out because
        // it may change while the cell is current.
        FbufL = std::move(it->second);
        FRetezy.erase(it);
        return;
    }
    // The chain of a cell whose positions are kept was read whole, and is kept with them.
    if (const auto it = FPolohy.find(FAdr.ID.L()); it != FPolohy.end()) {
        // Copied, since the kept positions go on using their own. They are dropped whenever the
        // chain changes, so the two agree.
        FbufL = it->second.Bloky;
        return;
    }
    FbufL.clear();
    int32_t rec = FAdr.Start;
    for (int32_t i = 0; i < FAdr.nStr; ++i) {
        // The link comes from a record, so it is checked before each step. The loop is bounded by
        // the block count, so links running in a circle cannot hold it.
        if (rec < 1 || rec > FFile->NumRec())
            Poskozen();
        TGdsHledBlok* b = Drzeny(rec);
        if (b == nullptr) {
            NactiBeh(rec, FAdr.nStr - i);
            b = Drzeny(rec);
        }
        // A block reached by a link must belong to this cell, be in use and carry its own record
        // number.
        if (b->ID != FAdr.ID.L() || b->Volny != 0 || b->Cislo != rec || b->Pocet > TGdsHledBlok::MaxObj)
            Poskozen();
        FbufL.push_back(b);
        rec = b->Dalsi;
    }
    // The last counted block must end the chain; a link beyond it means the count and the chain
    // disagree.
    if (rec != -1)
        Poskozen();
    FnBufL = std::max<int32_t>(FnBufL, FAdr.nStr);
}

void TGdsHledXY::NactiBeh(int32_t rec, int32_t want) {
    constexpr auto len = static_cast<int64_t>(sizeof(TGdsHledBlok));
    // At least one block. A buffer of 65 536 bytes gives runs of 4, as 65 536 / 4 / 3278 is just
    // under 5.
    const int64_t maxRun = std::max<int64_t>(FFile->FStream().BufSize() / 4 / len, 1);
    std::vector<TGdsHledBlok> run(static_cast<size_t>(std::min<int64_t>({maxRun, want, FFile->NumRec() - rec + 1})));
    FFile->SeekRec(rec);
    FFile->FStream().ReadBuffer(run.data(), static_cast<int32_t>(static_cast<int64_t>(run.size()) * len));
    if (FBloky.size() < static_cast<size_t>(rec - 1) + run.size())
        FBloky.resize(static_cast<size_t>(rec - 1) + run.size());
    for (size_t k = 0; k < run.size(); ++k) {
        std::unique_ptr<TGdsHledBlok>& held = FBloky[static_cast<size_t>(rec - 1) + k];
        // A held block may carry changes the file does not have yet, and chains point to it, so
        // the copy just read is passed over.
        if (held)
            continue;
        held = std::make_unique<TGdsHledBlok>(run[k]);
        held->Zmena = 0;
    }
}

// The first freed block, else a new record written at the end of the file.
int32_t TGdsHledXY::NovyZaznam() {
    // The free list is last in, first out: with 7 leading to 3, record 7 is taken and 3 becomes
    // its head.
    if (FFoLastDel != 0) {
        const int32_t rec = FFoLastDel;
        if (rec < 1 || rec > FFile->NumRec())
            Poskozen();
        if (Drzeny(rec) == nullptr)
            NactiBeh(rec, 1);
        const TGdsHledBlok& freed = *Drzeny(rec);
        if (freed.Volny == 0)
            Poskozen();
        // Taken now, because InitBlok overwrites the link when the block is put to use.
        FFoLastDel = freed.Dalsi;
        return rec;
    }
    TGdsHledBlok empty;
    empty.ID = FAdr.ID.L();
    empty.Cislo = FFile->NumRec() + 1;
    // Written at once, so that NumRec counts it and the next new block gets another number.
    const int32_t rec = FFile->AddRec(&empty);
    if (FBloky.size() < static_cast<size_t>(rec))
        FBloky.resize(static_cast<size_t>(rec));
    FBloky[static_cast<size_t>(rec - 1)] = std::make_unique<TGdsHledBlok>(empty);
    return rec;
}

TGdsHledBlok& TGdsHledXY::NovyBlok(int32_t pred) {
    const int32_t rec = NovyZaznam();
    // The reference outlasts later growth of FBloky, which moves the pointers and not the blocks.
    TGdsHledBlok& b = *Drzeny(rec);
    InitBlok(b, rec, pred);
    return b;
}

void TGdsHledXY::InitBlok(TGdsHledBlok& b, int32_t cislo, int32_t pred) {
    const TDPoint corner = OkoIDXY(FAdr.ID);
    // Wipes a reused block completely, its freed mark and old entries included; the change mark
    // set below makes Post write it.
    b = TGdsHledBlok();
    b.ID = FAdr.ID.L();
    b.Cislo = cislo;
    b.X = corner.X;
    b.Y = corner.Y;
    b.Pred = pred;
    b.Dalsi = -1;
    b.Zmena = 1;
}

void TGdsHledXY::UvolniBlok(int32_t i) {
    TGdsHledBlok& b = Buf(i);
    const int32_t n = FAdr.nStr;
    // The neighbours are joined before b's own link is overwritten. Freeing 9 from the chain 4, 9,
    // 6 makes 4 point on to 6 and 6 back to 4.
    if (i > 0) {
        Buf(i - 1).Dalsi = b.Dalsi;
        Buf(i - 1).Zmena = 1;
    } else if (n > 1) {
        FAdr.Start = b.Dalsi;
    }
    if (i < n - 1) {
        Buf(i + 1).Pred = b.Pred;
        Buf(i + 1).Zmena = 1;
    }
    b.Dalsi = FFoLastDel;
    b.Volny = 1;
    // Written now, because the block leaves FbufL and Post would no longer reach it.
    ZapisBlok(b);
    FFoLastDel = b.Cislo;
    FbufL.erase(FbufL.begin() + i);
    --FAdr.nStr;
    // The cell's last block is gone, so the cell leaves the table. Merging first empties FNove,
    // whose indexes the erase would otherwise shift, and brings FAdrInd up to date.
    if (FAdr.nStr == 0) {
        Uporadej();
        FOci.erase(FOci.begin() + FAdrInd);
        FSerazeno = FOci.size();
        FAdrInd = -1;
        FbufL.clear();
    } else {
        StoreAdr();
    }
}

bool TGdsHledXY::NajdiObj(const TObjIdent2& o, int32_t& iBlok, int32_t& iObj) const {
    for (iBlok = 0; iBlok < FAdr.nStr; ++iBlok) {
        const TGdsHledBlok& b = *FbufL[static_cast<size_t>(iBlok)];
        for (iObj = 0; iObj < b.Pocet; ++iObj) {
            const TGdsHledObj& e = b.Obj[iObj];
            // Without CompObj all 54 bytes must agree, point number and positions included; with
            // it the first entry it calls equal is taken.
            if (Freg.CompObj ? Freg.CompObj(GdsHledIdent(e), o) == 0 : std::memcmp(&e, &o, sizeof e) == 0)
                return true;
        }
    }
    return false;
}

void TGdsHledXY::VlozObj(const TObjIdent2& o) {
    // Entries go only to the last block; room left by removals in earlier ones is not refilled.
    // The 61st entry of a full cell opens its second block.
    if (Buf(FAdr.nStr - 1).Pocet == TGdsHledBlok::MaxObj) {
        if (FAdr.nStr == UINT16_MAX)
            throw platform::ERangeError();
        TGdsHledBlok& last = Buf(FAdr.nStr - 1);
        TGdsHledBlok& next = NovyBlok(last.Cislo);
        // Linked only once the new block exists, so a failure to make it leaves the chain as it
        // was.
        last.Dalsi = next.Cislo;
        last.Zmena = 1;
        FbufL.push_back(&next);
        ++FAdr.nStr;
        FnBufL = std::max<int32_t>(FnBufL, FAdr.nStr);
        StoreAdr();
    }
    ZmenaOka();
    // Fetched anew, as the last block may be the one just added.
    TGdsHledBlok& b = Buf(FAdr.nStr - 1);
    b.Obj[b.Pocet++] = GdsHledObj(o);
    b.Zmena = 1;
}

void TGdsHledXY::ZmenaOka() {
    FPolohy.erase(FAdr.ID.L());
    // Lets HledejVRect see, after calling the finder, that the positions it was using have been
    // dropped.
    ++FZmeny;
}

void TGdsHledXY::OdeberObj(int32_t iBlok, int32_t iObj) {
    ZmenaOka();
    TGdsHledBlok& b = Buf(iBlok);
    // Closes the gap and keeps the order: removing entry 1 of 5 moves three entries down and
    // clears place 4.
    std::memmove(&b.Obj[iObj], &b.Obj[iObj + 1],
                 sizeof(TGdsHledObj) * static_cast<size_t>(b.Pocet - iObj - 1));
    --b.Pocet;
    b.Obj[b.Pocet] = TGdsHledObj();
    b.Zmena = 1;
    // Empty blocks do not stay in a chain. This can remove the cell itself, so a caller that goes
    // on must look at FAdrInd again.
    if (b.Pocet == 0)
        UvolniBlok(iBlok);
}

// Single-point operations

bool TGdsHledXY::AddObj(const TObjIdent2& o, TOkoID aID) {
    UseOko(aID, true);
    int32_t iBlok, iObj;
    if (NajdiObj(o, iBlok, iObj))
        return false;
    VlozObj(o);
    return true;
}

void TGdsHledXY::AddObj_S(const TObjIdent2& o, TOkoID aID) {
    UseOko(aID, true);
    VlozObj(o);
}

void TGdsHledXY::AddObjs_S(const std::vector<TGdsHledNovy>& entries) {
    std::vector<uint32_t> order(entries.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = uint32_t(k);
    // Sorts numbers and leaves the entries in place; stable, so a cell takes its entries as given.
    // Cells 7, 3, 7 give the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return entries[a].Oko.L() < entries[b].Oko.L(); });
    for (const uint32_t k : order)
        AddObj_S(entries[k].O, entries[k].Oko);
}

bool TGdsHledXY::DelObj(const TObjIdent2& o, TOkoID aID) {
    int32_t iBlok, iObj;
    if (!UseOko(aID, false) || !NajdiObj(o, iBlok, iObj))
        return false;
    OdeberObj(iBlok, iObj);
    return true;
}

bool TGdsHledXY::ZmenaCbKM(const TObjIdent2& o, TOkoID aID, const TCisloBoduKM& ncb) {
    int32_t iBlok, iObj;
    if (!UseOko(aID, false) || !NajdiObj(o, iBlok, iObj))
        return false;
    TGdsHledBlok& b = Buf(iBlok);
    // The kept positions stay valid, since the number has no part in them, and searches read the
    // entry from the block itself.
    b.Obj[iObj].cbN = ncb;
    b.Zmena = 1;
    return true;
}

bool TGdsHledXY::ZmenaCb(const TObjIdent2& o, TOkoID aID, const TCisloBoduK& ncb) {
    return ZmenaCbKM(o, aID, TCisloBoduKM::Of(ncb));
}

bool TGdsHledXY::ZmenaCb(const TObjIdent2& o, TOkoID aID, const TCisloBoduM& ncb) {
    return ZmenaCbKM(o, aID, TCisloBoduKM::Of(ncb));
}

bool TGdsHledXY::ZmenaCb(const TObjIdent2& o, TOkoID aID, const TCisloBoduKM& ncb) {
    return ZmenaCbKM(o, aID, ncb);
}

bool TGdsHledXY::ChangeObj(const TObjIdent2& oldO, const TObjIdent2& newO, TOkoID oID, TOkoID nID) {
    // Answered without looking whether the old entry is in the index.
    if (std::memcmp(&oldO, &newO, sizeof oldO) == 0)
        return true;
    if (oID != nID) {
        // The old entry goes first; if it is missing, nothing is added. A new cell that already
        // holds the object counts as success.
        if (!DelObj(oldO, oID))
            return false;
        AddObj(newO, nID);
        return true;
    }
    int32_t iBlok, iObj;
    if (!UseOko(oID, false) || !NajdiObj(oldO, iBlok, iObj))
        return false;
    // The new identity may bring other positions, so the sorted ones are dropped although the
    // number of entries stays the same.
    ZmenaOka();
    TGdsHledBlok& b = Buf(iBlok);
    b.Obj[iObj] = GdsHledObj(newO);
    b.Zmena = 1;
    return true;
}

int32_t TGdsHledXY::DelBezVazby(const TDRect& DL) {
    int32_t removed = 0;
    if (!Freg.TestObj)
        return removed;
    StartRect(DL);
    // The walk goes on by key and not by table index, so a cell that vanishes here does not
    // disturb it.
    while (DalsiOko()) {
        int32_t i = 0;
        while (FAdrInd >= 0 && i < FAdr.nStr) {
            TGdsHledBlok& b = Buf(i);
            int32_t j = 0;
            bool freed = false;
            while (!freed && j < b.Pocet) {
                // TestObj receives a copy, so what it refreshes there is not stored in the index.
                TObjIdent2 d = GdsHledIdent(b.Obj[j]);
                if (Freg.TestObj(d)) {
                    ++j;
                    continue;
                }
                // Read before the removal. When the block empties, the next one slides into place
                // i, so i stays and b is not touched again; likewise j stays when the next entry
                // moves up.
                freed = b.Pocet == 1;
                OdeberObj(i, j);
                ++removed;
            }
            if (!freed)
                ++i;
        }
    }
    return removed;
}

// The rectangle walk

void TGdsHledXY::StartRect(const TDRect& DL) {
    Ol = XYOkoID(DL.P1());
    Oh = XYOkoID(DL.P2());
    // A key is the column in the upper 16 bits and the row in the lower, so cells in key order run
    // column by column.
    FOdKlice = Ol.L();
    nFEo = 0;
    FWalkCell = false;
    FWalkEnd = false;
}

// The next occupied cell of the walk's rectangle from FOdKlice on, made current.
bool TGdsHledXY::DalsiOko() {
    // The key has 64 bits so that the one after the last possible cell ends the loop instead of
    // wrapping to 0.
    while (!FWalkEnd && FOdKlice <= UINT32_MAX) {
        Uporadej();
        bool found;
        const int32_t ind = FindInd(TOkoID::FromL(static_cast<uint32_t>(FOdKlice)), found);
        if (ind >= PocetOk())
            break;
        const TOkoID c = OkoAt(ind).ID;
        if (c.x > Oh.x)
            break;
        // Rows outside the rectangle are jumped over. For columns 5 to 6 and rows 10 to 12, cell
        // (5, 3) leads to key (5, 10) and cell (5, 20) to key (6, 10).
        if (c.y < Ol.y) {
            FOdKlice = TOkoID::Of(c.x, Ol.y).L();
        } else if (c.y > Oh.y) {
            FOdKlice = (uint64_t{c.x} + 1) << 16 | Ol.y;
        } else {
            pID = c;
            FOdKlice = uint64_t{c.L()} + 1;
            ++nFEo;
            UseOko(c, false);
            FWalkCell = true;
            FiStr = 1;
            iEach = 0;
            return true;
        }
    }
    FWalkEnd = true;
    return false;
}

bool TGdsHledXY::DalsiObj(TGdsHledObj& e) {
    for (;;) {
        if (!FWalkCell && !DalsiOko())
            return false;
        // The caller may have worked on another cell since the last entry.
        if (!UseOko(pID, false)) {
            // The cell lost its last entry meanwhile; the walk continues with the next key.
            FWalkCell = false;
            continue;
        }
        for (; FiStr <= FAdr.nStr; ++FiStr, iEach = 0) {
            const TGdsHledBlok& b = Buf(FiStr - 1);
            if (iEach < b.Pocet) {
                // Handed out as a copy, so the caller keeps it even if the index then changes.
                e = b.Obj[iEach++];
                return true;
            }
        }
        FWalkCell = false;
    }
}

void TGdsHledXY::StartInRect(const TDRect& DL) {
    StartRect(DL);
}

bool TGdsHledXY::NextFromRect(TObjIdent2& o) {
    TGdsHledObj e;
    if (!DalsiObj(e))
        return false;
    o = GdsHledIdent(e);
    return true;
}

void TGdsHledXY::StartFromEach(const TDRect& DL) {
    StartRect(DL);
}

bool TGdsHledXY::NextFromEach() {
    TGdsHledObj e;
    if (!Freg.ForEach || !DalsiObj(e))
        return false;
    return !Freg.ForEach(Freg.Source, GdsHledIdent(e));
}

void TGdsHledXY::ProKazdyVlim(const TDRect& DL) {
    if (!Freg.ForEach)
        return;
    StartRect(DL);
    TGdsHledObj e;
    while (DalsiObj(e))
        if (Freg.ForEach(Freg.Source, GdsHledIdent(e)))
            return;
}

// Nearest points

bool TGdsHledXY::TestKandidat(const TGdsHledObj& e, const TDPoint& P, double t) {
    // Distances are taken in the list's coordinates and only the results are converted. An entry
    // counts when either position is within t: with t 0.5, a first position 3 m away and a second
    // 0.2 m away make a candidate with dist 3 and distP 0.2.
    wP0 = P;
    wTol = t;
    const TGdsHledSource* src = Freg.Source;
    const auto naRef = [src](const TDPoint& p) { return src != nullptr ? src->DPToRef(p) : p; };
    bool okB = false;
    double dB = 0;
    double distP = BezDruhe;
    if (e.KK.K_P != 0) {
        dB = DistDP(P, e.P[1]);
        distP = dB;
        okB = dB <= t;
    }
    const double dA = DistDP(P, e.P[0]);
    wHlr = TGdsHledHlRec();
    wHlr.Stred = wHlr.Pata = naRef(e.P[0]);
    wHlr.dist = wHlr.del = dA;
    wHlr.distP = distP;
    wHlr.iv = 0;
    wHlr.aHledPar = 2;
    wHlr.InObj = dA < NaBodu ? InObjNaBodu : 0;
    // Written as a negation so that a distance that is not a number is refused too.
    if (!okB && !(dA <= t))
        return false;
    // Replaces the mark set above, which therefore remains only on entries that are refused.
    wHlr.InObj = InObjKandidat;
    bl.o.Source = 0;
    bl.o.Data = GdsHledIdent(e);
    bl.o.Data.P[0] = wHlr.Pata;
    bl.o.Data.P[1] = naRef(e.P[1]);
    bl.d_o = static_cast<float>(dA);
    bl.d_p = static_cast<float>(dB);
    ++wnn;
    return true;
}

namespace {

// True when p lies certainly farther from P than the tolerance whose square (widened by far more than
// the rounding of a distance) is reach2; a distance that is not a number is never certain.
bool CertainlyBeyond(const TDPoint& p, const TDPoint& P, double reach2) {
    const double dx = p.X - P.X, dy = p.Y - P.Y;
    return dx * dx + dy * dy > reach2;
}

} // namespace

const TGdsHledXY::TOkoPolohy& TGdsHledXY::Polohy() {
    // Built on first use and kept until the cell's entries change. References into the map survive
    // the insertion of other cells, but not the removal of this one.
    const auto [it, made] = FPolohy.try_emplace(FAdr.ID.L());
    TOkoPolohy& S = it->second;
    if (!made)
        return S;
    int32_t k = 0;
    const auto zahrn = [&S, &k](TDPoint p) {
        const double x = p.X, y = p.Y; // copies: the entries are packed
        // A NaN would break the order the sort and the binary search depend on, so such entries
        // are set aside, once each even if both positions are affected.
        if (std::isnan(x) || std::isnan(y)) {
            if (S.Vzdy.empty() || S.Vzdy.back() != k)
                S.Vzdy.push_back(k);
        } else {
            S.PodleX.push_back({x, y, k});
        }
    };
    for (int32_t i = 0; i < FAdr.nStr; ++i) {
        const TGdsHledBlok& b = Buf(i);
        S.Bloky.push_back(FbufL[static_cast<size_t>(i)]);
        // Blocks of 60, 60 and 5 entries give 0, 60, 120 and the closing 125.
        S.Od.push_back(k);
        for (int32_t j = 0; j < b.Pocet; ++j, ++k) {
            const TGdsHledObj& e = b.Obj[j];
            zahrn(e.P[0]);
            // An entry with two positions stands in PodleX twice under the same k.
            if (e.KK.K_P != 0)
                zahrn(e.P[1]);
        }
    }
    S.Od.push_back(k);
    std::sort(S.PodleX.begin(), S.PodleX.end(),
              [](const TOkoPolohy::TPoloha& a, const TOkoPolohy::TPoloha& b) {
                  return a.X < b.X || (a.X == b.X && a.k < b.k);
              });
    return S;
}

const TGdsHledObj& TGdsHledXY::Entry(const TOkoPolohy& S, int32_t k) {
    // The last block starting at or before k: with starts 0, 60, 120 and the end 125, k 60 gives
    // block 1, place 0.
    const auto blok = std::upper_bound(S.Od.begin(), S.Od.end(), k) - S.Od.begin() - 1;
    return Buf(static_cast<int32_t>(blok)).Obj[k - S.Od[static_cast<size_t>(blok)]];
}

// A position farther from P in X than the band's half width w lies certainly beyond the tolerance: w
// exceeds the root of reach2 by far more than the rounding of a distance, and covers the differences
// whose square is too small to be a number apart from zero.
void TGdsHledXY::Kandidati(const TOkoPolohy& S, const TDPoint& P, double reach2) {
    FKandidati.assign(S.Vzdy.begin(), S.Vzdy.end());
    const auto test = [&](const TOkoPolohy::TPoloha& p) {
        if (!CertainlyBeyond({p.X, p.Y}, P, reach2))
            FKandidati.push_back(p.k);
    };
    // The band needs finite numbers and a tolerance that is not negative; otherwise every position
    // goes through the distance test.
    if (std::isfinite(P.X) && std::isfinite(P.Y) && reach2 >= 0 && std::isfinite(reach2)) {
        const double w = std::sqrt(reach2) * (1 + 1e-9) + 1e-150;
        const double hi = P.X + w;
        auto it = std::lower_bound(S.PodleX.begin(), S.PodleX.end(), P.X - w,
                                   [](const TOkoPolohy::TPoloha& p, double x) { return p.X < x; });
        for (; it != S.PodleX.end() && it->X <= hi; ++it)
            test(*it);
    } else {
        for (const TOkoPolohy::TPoloha& p : S.PodleX)
            test(p);
    }
    // Entries come in order of X and twice when both positions qualify; sorting and thinning give
    // each once, in walk order.
    if (FKandidati.size() > 1) {
        std::sort(FKandidati.begin(), FKandidati.end());
        FKandidati.erase(std::unique(FKandidati.begin(), FKandidati.end()), FKandidati.end());
    }
}

// A cell holds a thousand entries and more: only those whose positions lie in the tolerance's band in X
// are looked at, and those certainly beyond it skip the candidate test and its square roots. The test of
// the walk's last entry is made all the same, so that the search leaves the same details behind.
void TGdsHledXY::HledejVRect(const TDRect& R, const TDPoint& P, TGdsHledFinder& BlO, double t,
                             bool skipErrors) {
    const double reach = t * (1 + 1e-9);
    // Slightly widened, so that rounding cannot drop an entry TestKandidat would accept: t 0.5
    // gives 0.2500000005. A negative or NaN tolerance gives -1, which each measurable distance
    // exceeds.
    const double reach2 = t >= 0 ? reach * reach : -1;
    const auto test = [&](const TGdsHledObj& e, bool report) {
        try {
            if (TestKandidat(e, P, t) && report)
                BlO.AddBlizObj(Freg.Source, bl, wHlr);
        } catch (const std::exception&) {
            // With skipErrors an entry that fails is passed over and the search goes on; otherwise
            // the failure ends it.
            if (!skipErrors)
                throw;
        }
    };
    StartRect(R);
    TGdsHledObj last;
    bool lastSkipped = false;
    while (DalsiOko()) {
        FWalkCell = false;
        const TOkoPolohy* S = &Polohy();
        Kandidati(*S, P, reach2);
        // Taken out of the member because a finder that searches this index would refill it;
        // handed back below so that its memory is used again.
        std::vector<int32_t> kandidati = std::move(FKandidati);
        int32_t tested = -1;
        for (const int32_t k : kandidati) {
            // The finder may have worked on the index: the cell and its positions are had again.
            if (FAdrInd < 0 || FAdr.ID != pID) {
                if (!UseOko(pID, false))
                    break;
                S = &Polohy();
            }
            // The cell may have shrunk; the numbers ascend, so the rest would be out of range too.
            if (k >= S->Od.back())
                break;
            const uint64_t zmeny = FZmeny;
            test(Entry(*S, k), true);
            tested = k;
            // S points to positions that the change has dropped, so they are built again before
            // the next entry.
            if (FZmeny != zmeny && FAdrInd >= 0 && FAdr.ID == pID)
                S = &Polohy();
        }
        FKandidati = std::move(kandidati);
        if ((FAdrInd < 0 || FAdr.ID != pID) && !UseOko(pID, false))
            continue;
        const TOkoPolohy& now = Polohy();
        const int32_t n = now.Od.back();
        if (n == 0)
            continue;
        lastSkipped = tested != n - 1;
        if (lastSkipped)
            last = Entry(now, n - 1);
    }
    if (lastSkipped)
        test(last, false);
}

void TGdsHledXY::Hledej(const TDPoint& P, TGdsHledFinder& BlO, double t, double d, bool skipErrors) {
    wnn = 0;
    // The small square only limits the cells visited; the tolerance is already the full t. With t
    // 100 and d 70, an entry 90 m away in one of those cells is a candidate and spares the second
    // pass.
    HledejVRect(DRectAroundPtR(P, d), P, BlO, t, skipErrors);
    if (wnn == 0 && t > d)
        HledejVRect(DRectAroundPtR(P, t), P, BlO, t, skipErrors);
}

int32_t TGdsHledXY::NejBlizsiBl(const TDPoint& P, TGdsHledFinder* BlO, double aTol) {
    if (BlO == nullptr)
        return -1;
    BlO->Clear();
    try {
        // Copied, as a packed field cannot be bound to the references std::min takes. A step of
        // 350 makes the first square 70 m to each side.
        const double krok = Hdr.Krok;
        Hledej(P, *BlO, aTol, std::min(aTol, 0.2 * krok), false);
    } catch (const std::exception&) {
        // What was found before the failure stands.
    }
    BlO->DuplBlizke();
    return BlO->nBlizObj();
}

int32_t TGdsHledXY::NejBlizsi0XYobr(const TDPoint& P) {
    TGdsHledSource* src = Freg.Source;
    TGdsHledFinder* f = src != nullptr ? src->HledFinder() : nullptr;
    if (f == nullptr)
        return -1;
    f->Clear();
    const double tol = Hdr.Tol, krok = Hdr.Krok;
    Hledej(P, *f, tol, std::min(tol, krok / 3), true);
    // DuplBlizke gives -1 for an empty finder; raised to 0, it lets the loop end at once.
    for (int32_t i = std::max(f->DuplBlizke(), 0); i < f->nBlizObj(); ++i)
        if (f->Source(i) == src)
            return i;
    return -1;
}

// Lists

double GdsHledKrokSez(int32_t Count, const TDRect& LimB) {
    constexpr double MinKrok = TGdsHledXY::DefKrok, MaxKrok = 50000;
    // A list without points has no extent to measure, and an inverted one counts the same.
    if (Count <= 0 || LimB.X2 < LimB.X1 || LimB.Y2 < LimB.Y1) // no image point yet
        return MinKrok;
    // The side of a square that would hold 60 points, in hundreds of metres: 6000 points over 10
    // 000 by 10 000 m give 1000 m. A side of 450 m rounds to 400, one of 550 m to 600.
    const double s = std::sqrt((LimB.X2 - LimB.X1) * 60 * (LimB.Y2 - LimB.Y1) / Count) / 100;
    const double krok = std::nearbyint(s) * 100;
    if (!(krok >= MinKrok)) // also a step that is not a number
        return MinKrok;
    return std::min(krok, MaxKrok);
}

std::unique_ptr<TGdsHledXY> CreateSezHledInd(TGdsXyzList& List, TGdsHledSource* Source, double aKrok) {
    // The functions hold the list by reference, so it must outlive the index. There is no ForEach,
    // so ProKazdyVlim does nothing until one is set.
    auto x = std::make_unique<TGdsHledXY>(
        Source, [&List](TObjIdent2& d) { return List.TestObjIdent(d); }, nullptr, "$.$", aKrok, 0);
    x->SetCompObj([&List](const TObjIdent2& o1, const TObjIdent2& o2) {
        // Named copies, because CbCompareKM takes addresses.
        const TCisloBoduKM c1 = o1.cbN(), c2 = o2.cbN();
        return int32_t{List.CbCompareKM(&c1, &c2)};
    });
    return x;
}

} // namespace tarvo
