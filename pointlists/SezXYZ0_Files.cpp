// The stores of the .XYZ family: one record file with a 512-byte header, records of 48 or 67 bytes.
#include "pointlists/SezXYZ0.h"

#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Errors.h"
#include "foundation/DSysUtil_Files.h" // XypFileExt, PrnFileExt
#include "foundation/DSysUtil_Text.h" // StrToRad50Words
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Path.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tarvo {

namespace {

// Copies byte by byte because the offsets of the packed record need not suit the alignment of T: a
// double lies at offset 28 of a 48-byte record.
template <class T> T Get(const uint8_t* raw, size_t at) {
    T v;
    std::memcpy(&v, raw + at, sizeof v);
    return v;
}

template <class T> void Put(uint8_t* raw, size_t at, T v) {
    std::memcpy(raw + at, &v, sizeof v);
}

// An empty string counts as blank too, since the search then finds nothing.
bool Blank(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

// Removes the side file in every case it exists in.
void RemoveSideFiles(const std::string& name, std::string_view ext) {
    for (const std::string& f : platform::FindFilesNoCase(platform::ChangeFileExt(name, ext)))
        std::remove(f.c_str());
}

// L is reset first, so a field that the 48-byte record does not carry gets its default or the
// value derived at the end, not what the caller left in it.
void XyzFromRaw(const uint8_t* raw, TLSezRec_2& L) {
    L = TLSezRec_2{};
    L.RTyp = Get<uint16_t>(raw, 0);
    L.BStatS = Get<uint16_t>(raw, 2);
    const uint8_t code = raw[4];
    L.KK.K_O = static_cast<int8_t>(code);
    L.yxzp = raw[5];
    L.atrN = raw[6];
    L.znb = raw[7];
    L.CbN.SetC12(
        MakeCisloBoduM2(-1, Get<uint16_t>(raw, 8), Get<uint16_t>(raw, 10), Get<uint16_t>(raw, 12), 0));
    L.ZapRef = Get<int32_t>(raw, 16);
    L.RefPoz = Get<int32_t>(raw, 20);
    L.Ngraf = Get<uint16_t>(raw, 24);
    L.USID = Get<uint16_t>(raw, 26);
    L.DT = Get<double>(raw, 28);
    L.XY = {Get<int32_t>(raw, 36), Get<int32_t>(raw, 40)};
    L.Z = Get<int32_t>(raw, 44);
    // Codes of the older surveys (below 4) stand for a position equal to the image.
    if (code < 4) {
        L.KK.K_P = static_cast<int8_t>(code);
        L.XYpol = L.XY;
        const int32_t z = L.Z; // packed: by value
        // A height of 0 is taken as missing: ZPol becomes undefined while Z itself stays 0.
        L.ZPol = z == 0 ? UndefCoordL : z;
        L.BStatS1 = bs1Pol;
    } else {
        L.XYpol = UndefLPoint;
        L.ZPol = UndefCoordL;
    }
}

// Code 2 of the position, XYpol, ZPol and BStatS1 have no place in the 48 bytes and are dropped;
// XyzFromRaw derives them again from the code in byte 4.
void XyzToRaw(const TLSezRec_2& L, uint8_t* raw) {
    Put(raw, 0, L.RTyp);
    Put(raw, 2, L.BStatS);
    // The sign is lost here: a K_O of -3 is stored as 3 and reads back as 3. Widening to int first
    // keeps the absolute value of -128 in range.
    raw[4] = static_cast<uint8_t>(std::abs(int{L.KK.K_O}));
    raw[5] = L.yxzp;
    raw[6] = L.atrN;
    raw[7] = L.znb;
    const TCisloBoduK k = L.CbN.c12();
    Put(raw, 8, k.c3.ku);
    Put(raw, 10, k.c3.na);
    Put(raw, 12, k.c3.bo);
    Put(raw, 14, k.ver);
    Put(raw, 16, L.ZapRef);
    Put(raw, 20, L.RefPoz);
    Put(raw, 24, L.Ngraf);
    Put(raw, 26, L.USID);
    Put(raw, 28, L.DT);
    Put(raw, 36, L.XY.X);
    Put(raw, 40, L.XY.Y);
    Put(raw, 44, L.Z);
}

} // namespace

// Ngraf lies at 24 in the 48-byte record. In TLSezRec_2 the number starts at 9 and takes 12 bytes,
// ZapRef and RefPoz take 8 more, so Ngraf lies at 29. ModifyNGraf relies on this offset.
TXyzDataXYZ_0::TXyzDataXYZ_0(TTypSezSour typ, int32_t id1, int32_t recLen, int32_t family)
    : FId1(id1), FRecLen(recLen), FNgrafAt(recLen == TXyzDataXYZ::RecLen ? 24 : 29), FXypExt(XypFileExt(family)),
      FPrnExt(PrnFileExt(family)) {
    TypSez = typ;
}

// An exception must not leave a destructor, so a failed flush is only reported. Without fsOpen,
// which InitHdr sets near its end, nothing is flushed.
TXyzDataXYZ_0::~TXyzDataXYZ_0() {
    try {
        if (F && (Fstat & fsOpen))
            FlushData();
    } catch (const std::exception& e) {
        ShowStreamNotice(e.what());
    }
}

// Drops the rewrites still held back without writing them, so a caller that wants them kept must
// call ZapisOdlozene first.
void TXyzDataXYZ_0::Close() noexcept {
    F.reset();
    FDrzene.clear();
    FOdlozene.clear();
    FOdlozen.clear();
    FDrzeneZkuseno = false;
}

void TXyzDataXYZ_0::InitHdr(const std::string& FileName, uint32_t Mode, std::string& LOKALI, uint8_t& Orez,
                            uint8_t TypCis, const TDPoint& RedXY) {
    const std::string name = platform::ExpandFileName(FileName);
    TXyzData0::InitHdr(name, Mode, LOKALI, Orez, TypCis, RedXY);
    // A working copy of the mode: once a new file has been made it must be reopened for reading
    // and writing, as opening it again in create mode would empty it.
    uint32_t mode = Mode;
    if (!platform::FileExists(name) || platform::IsCreateMode(Mode)) {
        // A locality name is demanded just for a new list; an existing one supplies its own from
        // the header.
        if (Blank(LOKALI)) {
            ErrorInfo = -7;
            throw ENeJmLokError(name + "\r Není zadáno jméno lokality");
        }
        if (Orez > 3)
            Orez = 0;
        FHdr.Id1 = FId1;
        FHdr.Verze = 2;
        const auto w = StrToRad50Words(LOKALI, 4);
        std::copy_n(w.begin(), 4, FHdr.LokID);
        FHdr.Orez = Orez;
        {
            // The inner block closes the new file before it is opened again below. The header
            // fills the first 69 bytes and the rest of the 512 stay zero.
            TFile_Rec nf(name, fmCreate, HdrLen, FRecLen, styBuffered);
            uint8_t blk[HdrLen] = {};
            std::memcpy(blk, &FHdr, sizeof FHdr);
            nf.WriteHdr(blk);
        }
        // Side files left by an earlier list of the same name would otherwise be taken for those
        // of the new, empty list.
        RemoveSideFiles(name, FXypExt);
        RemoveSideFiles(name, FPrnExt);
        mode = fmOpenReadWrite | fmShareDenyWrite;
    }
    F = std::make_unique<TFile_Rec>(name, mode, HdrLen, FRecLen, styBuffered);
    // Cleared so that a header that cannot be read leaves Id1 at 0, which matches no signature and
    // gets the file refused below.
    FHdr = TDsezHdr{};
    ReadFHdr();
    if (FHdr.Id1 != FId1) {
        ErrorInfo = -1;
        Close();
        throw ENeSezError(name + "\r Soubor není seznam souřadnic ");
    }
    if (FHdr.Verze < 2) {
        ErrorInfo = -1;
        Close();
        throw ENeSezError("Stará verze dat " + name);
    }
    if (FHdr.Orez > 3)
        FHdr.Orez = 0;
    // The kind decides the number type here, whatever the header holds.
    if (TypSez == tse_XY15)
        FHdr.TypCis = 8;
    FIsClockwise = true;
    InitTransf();
    // A plain assignment, so marks left from earlier are dropped. The read-only bit follows how
    // the file was really opened, not the mode asked for.
    Fstat = F->ReadOnly() ? fsOpen | fsReadOnly : fsOpen;
    Orez = FHdr.Orez;
    // Four Radix-50 words hold 12 characters, of which the caller gets the first 6.
    LOKALI = Rad50WordsToStr(FHdr.LokID).substr(0, 6);
}

std::string TXyzDataXYZ_0::GetFileName() const {
    return F ? F->FileName() : std::string();
}

// A store that is not open counts as empty, so a walk over its records ends at once.
int32_t TXyzDataXYZ_0::GetCount() const {
    return F ? F->NumRec() : 0;
}

// Brings the limits up to date first if a deletion asked for it. On a read-only list they are
// corrected in memory and the file stays as it is.
void TXyzDataXYZ_0::WriteFHdr() {
    if (Fstat & fsLimRecalc) {
        // Marks that the recalculation is running; the mark is taken back on an exception too, or
        // it would outlive the failed attempt.
        Fstat |= fsInLimRecalc;
        try {
            LimRecalc();
        } catch (...) {
            Fstat &= ~fsInLimRecalc;
            throw;
        }
        Fstat &= ~fsInLimRecalc;
    }
    if (!ReadOnly()) {
        uint8_t blk[HdrLen] = {};
        std::memcpy(blk, &FHdr, sizeof FHdr);
        F->WriteHdr(blk);
    }
    // The limits are now settled, so the recalculation and extension marks go and just the open
    // and read-only bits remain.
    Fstat &= fsOpen | fsReadOnly;
}

void TXyzDataXYZ_0::ReadFHdr() {
    uint8_t blk[HdrLen] = {};
    // A file shorter than its header has no signature: it is refused as not being a list.
    if (F->FStream().Size() >= HdrLen && F->ReadHdr(blk))
        std::memcpy(&FHdr, blk, sizeof FHdr);
    if (FHdr.FTpObr == 0)
        FHdr.FTpObr = 8;
    Fstat &= fsOpen | fsReadOnly;
}

// Records go before the header, so that the limits written describe records already handed to the
// file.
void TXyzDataXYZ_0::FlushData() {
    ZapisOdlozene();
    WriteFHdr();
    if (!ReadOnly())
        F->Flush();
}

void TXyzDataXYZ_0::ZapisOdlozene() {
    if (FOdlozene.empty())
        return;
    std::sort(FOdlozene.begin(), FOdlozene.end());
    const auto len = size_t(FRecLen);
    // Indexes count from 1, the held bytes from 0: with 48-byte records, record 3 starts at byte
    // 96. A failed write leaves the whole list of numbers in place, so the next call writes those
    // records again.
    for (const int32_t i : FOdlozene) {
        if (!F->WriteRecNum(FDrzene.data() + size_t(i - 1) * len, i))
            throw platform::EWriteError();
        FOdlozen[size_t(i - 1)] = false;
    }
    FOdlozene.clear();
}

namespace {

// Records of lists up to about four million points are held in memory.
constexpr int64_t MaxDrzene = int64_t{256} << 20;

} // namespace

// Buf must have room for RecLen bytes. An empty list leaves the decision about holding open until
// it has a record to read.
bool TXyzDataXYZ_0::ReadRec(void* Buf, int32_t Num) {
    const int32_t n = F->NumRec();
    if (!FDrzeneZkuseno && n > 0) {
        // Set before the attempt, so loading is tried once and a failure is not repeated on each
        // later read.
        FDrzeneZkuseno = true;
        if (int64_t{n} * FRecLen <= MaxDrzene) {
            std::vector<uint8_t> all(size_t(n) * size_t(FRecLen));
            try {
                F->SeekRec(1);
                F->FStream().ReadBuffer(all.data(), int32_t(all.size()));
                FDrzene = std::move(all);
            } catch (const platform::Exception&) {
                // Read record by record, each read failing where the file does.
            }
        }
    }
    // A number out of range is left to the file to answer, as is every read when no records are
    // held.
    if (FDrzene.empty() || Num < 1 || Num > n)
        return F->ReadRecNum(Buf, Num);
    std::memcpy(Buf, FDrzene.data() + size_t(Num - 1) * size_t(FRecLen), size_t(FRecLen));
    return true;
}

bool TXyzDataXYZ_0::ZapisZaznam(const uint8_t* raw, int32_t Index, int32_t* NewIndex) {
    const auto len = size_t(FRecLen);
    // A record held is rewritten where it is held; the file gets it with the others in record order, so
    // that rewrites in another order than the records' (by number, by position) cost no system call each.
    if (!NewIndex && !FDrzene.empty() && Index >= 1 && size_t(Index) * len <= FDrzene.size()) {
        std::memcpy(FDrzene.data() + size_t(Index - 1) * len, raw, len);
        // The marks are sized on demand, as records may have been added since the last rewrite.
        // Each record enters FOdlozene once, however often it is rewritten before the flush.
        if (FOdlozen.size() < FDrzene.size() / len)
            FOdlozen.resize(FDrzene.size() / len);
        if (!FOdlozen[size_t(Index - 1)]) {
            FOdlozen[size_t(Index - 1)] = true;
            FOdlozene.push_back(Index);
        }
        return true;
    }
    if (NewIndex)
        Index = *NewIndex = F->AddRec(raw);
    else if (!F->WriteRecNum(raw, Index))
        return false;
    // Before the first read nothing is held, and the load will find this record in the file.
    if (!FDrzeneZkuseno)
        return true;
    const size_t end = size_t(Index) * size_t(FRecLen);
    if (end > FDrzene.size()) {
        // A list that outgrows the limit reads its records from the file from here on.
        if (FDrzene.empty() || int64_t(end) > MaxDrzene || end != FDrzene.size() + size_t(FRecLen)) {
            // The held copies are the only ones with the latest rewrites, so these must reach the
            // file before the memory is dropped. A record is held on only if it directly follows
            // the last: with three records of 48 bytes (144), the fourth must end at 192.
            ZapisOdlozene();
            FDrzene.clear();
            FOdlozen.clear();
            return true;
        }
        FDrzene.resize(end);
    }
    std::memcpy(FDrzene.data() + end - size_t(FRecLen), raw, size_t(FRecLen));
    return true;
}

bool TXyzDataXYZ_0::ReadL(TLSezRec_2& L, int32_t Index) {
    // 67 bytes, enough for either record length.
    uint8_t raw[sizeof(TLSezRec_2)];
    if (!ReadRec(raw, Index))
        return false;
    FromRaw(raw, L);
    return true;
}

// The number of an .XY15 record stays in its 12-digit form here; PracovniCislo turns it into 15
// digits.
void TXyzDataXYZ_0::FromRaw(const uint8_t* raw, TLSezRec_2& L) const {
    if (TypSez == tse_XYZ)
        XyzFromRaw(raw, L);
    else
        std::memcpy(static_cast<void*>(&L), raw, sizeof L);
}

void TXyzDataXYZ_0::ToRaw(const TLSezRec_2& L, uint8_t* raw) const {
    if (TypSez == tse_XYZ) {
        XyzToRaw(L, raw);
        return;
    }
    std::memcpy(raw, static_cast<const void*>(&L), sizeof L);
    // .XY15 keeps its numbers in the 12-digit form.
    if (TypSez == tse_XY15) {
        const TCisloBoduK k = CisloBoduMNaK(L.CbN.c15());
        std::memcpy(raw + offsetof(TLSezRec_2, CbN), &k, sizeof k);
    }
}

// The control network bit is worked out anew from the number, overruling the stored one. In the
// 12-digit form, ku 9 sets it with any na, ku 5 sets it only with na 0, and ku 0 never does.
TCisloBoduKM TXyzDataXYZ_0::PracovniCislo(TLSezRec_2& L) const {
    bool pole = false;
    TCisloBoduKM cb = L.CbN;
    if (TypSez == tse_XY15) {
        const TCisloBoduM m = CisloBoduKNaM(L.CbN.c12());
        pole = m.Kat == 9 || m.Zpmz() == 0;
        cb = TCisloBoduKM::Of(m);
    } else {
        TCisloBoduK k = L.CbN.c12();
        pole = k.c3.ku != 0 && (k.c3.ku == 9 || k.c3.na == 0);
        if (TypSez == tse_XY2 && k.c3.ku == 9 && k.Kat != 0) {
            k.Kat = 0;
            L.CbN.SetC12(k);
            cb = L.CbN;
        }
    }
    L.BStatS = pole ? L.BStatS | bsPole : L.BStatS & ~bsPole;
    return cb;
}

void TXyzDataXYZ_0::FillBod(TLSezRec_2& L, TDSezRec_2& Bod) const {
    // Must run before the head is copied, as it changes BStatS in L. The copy then overwrites the
    // number with its stored form, so cb is assigned after it.
    const TCisloBoduKM cb = PracovniCislo(L);
    CopySezHead(L, Bod);
    Bod.CbN = cb;
    Bod.XY = LP_DP(L.XY);
    Bod.Z = ToDouble(L.Z);
    if (L.XYpol.X == UndefCoordL)
        Bod.XYpol = UndefDPoint;
    else
        Bod.XYpol = LP_DP(L.XYpol);
    Bod.Zpol = ToDouble(L.ZPol);
    Bod.BStatS1 = L.BStatS1;
}

void TXyzDataXYZ_0::ReadNote(const TLSezRec_2& L, std::string& Poznamka) {
    Poznamka = SezPozn ? SezPozn->Poznamka(L.RefPoz) : std::string();
}

// On a failed read the note is emptied while BodL and Bod keep what they held.
bool TXyzDataXYZ_0::ReadBod(TLSezRec_2& BodL, TDSezRec_2& Bod, std::string& Poznamka, int32_t Index) {
    if (!ReadL(BodL, Index)) {
        Poznamka.clear();
        return false;
    }
    FillBod(BodL, Bod);
    ReadNote(BodL, Poznamka);
    return true;
}

bool TXyzDataXYZ_0::ReadBodA(TXyzActPoint& Bod, int32_t Index) {
    // Read into a local record, so that a failed read leaves the current working point and its
    // index alone.
    TDSezRec_2 w;
    if (!ReadBod(Bod.FBodL, w, Bod.FPoznamka, Index))
        return false;
    Bod.SetFBod(w);
    Bod.FDIndex = Index;
    return true;
}

bool TXyzDataXYZ_0::WriteL(const TDSezRec_2& Bod, int32_t Index, int32_t* NewIndex) {
    TLSezRec_2 L;
    DSezToLSez(Bod, L);
    uint8_t raw[sizeof(TLSezRec_2)] = {};
    ToRaw(L, raw);
    if (!ZapisZaznam(raw, Index, NewIndex))
        return false;
    // Limits grow only after the record was accepted. They never shrink here; that is left to the
    // recalculation that DelBod asks for.
    if (!JeNullDP(Bod.XY) && ExtendLim(Bod.XY))
        Fstat |= fsLimExtended;
    // An .XYZ record stores no separate position, so it must not widen the limits.
    if (TypSez != tse_XYZ && !JeNullDP(Bod.XYpol) && ExtendLim(Bod.XYpol))
        Fstat |= fsLimExtended;
    return true;
}

bool TXyzDataXYZ_0::WriteBod(const TDSezRec_2& Bod, int32_t Index) {
    return !ReadOnly() && WriteL(Bod, Index, nullptr);
}

int32_t TXyzDataXYZ_0::AddBod(const TDSezRec_2& Bod) {
    int32_t n = -1;
    if (ReadOnly() || !WriteL(Bod, 0, &n))
        return -1;
    return n;
}

// The record stays in its place with the deleted bit set, so the indexes of the other points and
// the count do not change.
bool TXyzDataXYZ_0::DelBod(int32_t Index) {
    TLSezRec_2 L;
    TDSezRec_2 B;
    std::string note;
    if (ReadOnly() || !ReadBod(L, B, note, Index))
        return false;
    B.RTyp |= RTypDeleted;
    if (!WriteBod(B, Index))
        return false;
    // The point may have lain on the edge of the limits, which can be found again only from the
    // remaining points.
    Fstat |= fsLimRecalc;
    return true;
}

// Overwrites the current point only if it still bears the expected number. That is the number of
// Bod, or PErrCb when given, which lets a point be renumbered by passing its old number.
bool TXyzDataXYZ_0::RewriteBod(const TDSezRec_2& Bod, const TCisloBoduKM* PErrCb) {
    if (!ActBod || ActBod->FDIndex < 1)
        return false;
    if (CbCompareKM(ActBod->FBod().CbN, PErrCb ? *PErrCb : Bod.CbN) != 0)
        return false;
    return WriteBod(Bod, ActBod->FDIndex);
}

// Changes the count in the raw bytes, so coordinates are not converted and the limits are not
// touched. No change, or a read-only list, counts as success.
bool TXyzDataXYZ_0::ModifyNGraf(int32_t Index, int32_t Dif) {
    if (Dif == 0 || ReadOnly())
        return true;
    uint8_t raw[sizeof(TLSezRec_2)];
    if (!ReadRec(raw, Index))
        return false;
    // Added in 64 bits and held to the Word: a wrapped count would make a used point look unused.
    const int64_t n = std::clamp<int64_t>(int64_t{Get<uint16_t>(raw, FNgrafAt)} + Dif, 0, 65535);
    // A count of 3 changed by -5 ends at 0, and 65530 changed by 10 ends at 65535.
    Put(raw, FNgrafAt, static_cast<uint16_t>(n));
    return ZapisZaznam(raw, Index, nullptr);
}

// ActBod must exist. The count is taken once, so points that fn adds are not visited.
void TXyzDataXYZ_0::FisrtLastExec(const TFirstLastFunc& fn) {
    for (int32_t i = 1, n = GetCount(); i <= n; ++i) {
        ActBod->FDIndex = i;
        if (!ReadBodA(*ActBod, i) || JeSmazany(ActBod->FBod().RTyp))
            continue;
        // Stopping skips the write below: what fn changed in that last point is not stored by the
        // walk.
        if (fn(this))
            break;
        if (!ReadOnly() && !NepisForEach)
            WriteBod(ActBod->FBod(), i);
    }
}

void TXyzDataXYZ_0::CopyToStream(platform::TStream& st) {
    // Without the flush the copy would lack the rewrites still held in memory and the current
    // header.
    FlushData();
    auto& src = F->FStream();
    const int64_t pos = src.Position();
    st.CopyFrom(src, 0);
    src.SetPosition(pos);
}

// .XYZ

TXyzDataXYZ::TXyzDataXYZ() : TXyzDataXYZ_0(tse_XYZ, Signature, RecLen, 1) {}

TXyzDataXYZ::TXyzDataXYZ(const std::string& JMSEZ, uint32_t aMode, std::string& LOKALI, uint8_t& pres,
                         uint8_t AtypCis, const TDPoint& RedXY)
    : TXyzDataXYZ() {
    // The delegated constructor has finished by now, so if this throws, the destructor runs and
    // releases what was opened.
    InitHdr(JMSEZ, aMode, LOKALI, pres, AtypCis, RedXY);
}

bool TXyzDataXYZ::ReadBodL(TLSezRec_2& L, int32_t Index) {
    if (!ReadL(L, Index))
        return false;
    // Takes back the position that XyzFromRaw derives for codes below 4.
    L.KK.K_P = 0;
    L.XYpol = UndefLPoint;
    L.ZPol = UndefCoordL;
    L.BStatS1 = 0;
    // Called for the control network bit it sets in L; the returned number is not needed.
    PracovniCislo(L);
    return true;
}

// .XYZ2

TXyzDataXYZ_2::TXyzDataXYZ_2(TTypSezSour typ, int32_t family)
    : TXyzDataXYZ_0(typ, Signature, sizeof(TLSezRec_2), family) {}

TXyzDataXYZ_2::TXyzDataXYZ_2() : TXyzDataXYZ_2(tse_XY2, 2) {}

TXyzDataXYZ_2::TXyzDataXYZ_2(const std::string& JMSEZ, uint32_t aMode, std::string& LOKALI, uint8_t& pres,
                             uint8_t AtypCis, const TDPoint& RedXY)
    : TXyzDataXYZ_2() {
    InitHdr(JMSEZ, aMode, LOKALI, pres, AtypCis, RedXY);
}

// .XY15

TXyzDataXYZ_M::TXyzDataXYZ_M() : TXyzDataXYZ_2(tse_XY15, 3) {}

// The signature is the one .XYZ2 uses, so the file itself does not tell the two apart: the class
// chosen does, through the TypSez set before InitHdr runs.
TXyzDataXYZ_M::TXyzDataXYZ_M(const std::string& JMSEZ, uint32_t aMode, std::string& LOKALI, uint8_t& pres,
                             uint8_t AtypCis, const TDPoint& RedXY)
    : TXyzDataXYZ_M() {
    InitHdr(JMSEZ, aMode, LOKALI, pres, AtypCis, RedXY);
}

} // namespace tarvo
