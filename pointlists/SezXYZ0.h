// The record store under every coordinate list: the stored and working point records, the list header
// with its integer scaling, the current point, the notes side file, and the stores of the .XYZ family
// (.XYZ, .XYZ2, .XY15).
#pragma once

#include "display/DGBroker_Blizke.h"     // TSelObjVert_2
#include "foundation/DCisBod.h"          // TCisloBoduK, TCisloBoduM, TCisloBoduKM, TObsBodData
#include "foundation/DMath.h"            // TRoundType
#include "foundation/DSysUtil_Parcels.h" // TKK2Rec
#include "foundation/DSysUtil_Select.h"  // TObjIdent2
#include "foundation/DSysUtil_Types.h"   // TSezTyp, TTypSezSour, CompareType
#include "foundation/SIGLIB_Transf.h"    // T2DTransf, TDataTransfObj
#include "pointlists/DGseRoot.h"         // GseTklc, GseRec

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TStream;
}
class TEFileStream;
class TFile_Rec;
class TMemRec;
class TXyzData0;
class TXyzObj0;

#pragma pack(push, 1)

// The stored point: coordinates and heights in list units relative to the reduction point.
struct TLSezRec_2 {
    uint16_t RTyp = 0;
    uint16_t BStatS = 0;
    TKK2Rec KK;
    uint8_t yxzp = 0;
    uint8_t atrN = 0;
    uint8_t znb = 0;
    TCisloBoduKM CbN;
    int32_t ZapRef = 0;
    int32_t RefPoz = 0;
    uint16_t Ngraf = 0;
    uint16_t USID = 0;
    double DT = 0; // days since 30 December 1899, local time
    TLPoint XY;
    int32_t Z = 0;
    TLPoint XYpol;
    int32_t ZPol = 0;
    uint16_t BStatS1 = 0;
};

// The working point: world coordinates and heights in metres.
struct TDSezRec_2 {
    uint16_t RTyp = 0;
    uint16_t BStatS = 0;
    TKK2Rec KK;
    uint8_t yxzp = 0;
    uint8_t atrN = 0;
    uint8_t znb = 0;
    TCisloBoduKM CbN;
    int32_t ZapRef = 0;
    int32_t RefPoz = 0;
    uint16_t Ngraf = 0;
    uint16_t USID = 0;
    double DT = 0;
    TDPoint XY;
    double Z = 0;
    TDPoint XYpol;
    double Zpol = 0;
    uint16_t BStatS1 = 0;
};

// The list header; the .XYZ family keeps it as the first 69 bytes of its 512-byte file header.
struct TDsezHdr {
    int32_t Id1 = 0;
    uint16_t Verze = 0;
    uint16_t LokID[4] = {}; // Radix-50
    uint16_t XY_Typ = 0;
    uint16_t H_Typ = 0;
    uint8_t Orez = 0;
    uint8_t TypCis = 0;
    TDPoint RedXY;
    TDRect LimD;
    uint8_t FTpObr = 0;
};

#pragma pack(pop)

static_assert(sizeof(TLSezRec_2) == 67 && offsetof(TLSezRec_2, CbN) == 9 && offsetof(TLSezRec_2, DT) == 33 &&
              offsetof(TLSezRec_2, XY) == 41 && offsetof(TLSezRec_2, XYpol) == 53 &&
              offsetof(TLSezRec_2, BStatS1) == 65);
static_assert(sizeof(TDSezRec_2) == 91 && offsetof(TDSezRec_2, XY) == 41 &&
              offsetof(TDSezRec_2, XYpol) == 65);
static_assert(sizeof(TDsezHdr) == 69 && offsetof(TDsezHdr, Orez) == 18 && offsetof(TDsezHdr, RedXY) == 20 &&
              offsetof(TDsezHdr, LimD) == 36 && offsetof(TDsezHdr, FTpObr) == 68);

// Both record forms share their bytes up to and including DT.
constexpr size_t SezRecHeadLen = offsetof(TLSezRec_2, XY);
template <class D, class S> void CopySezHead(const S& from, D& to) {
    std::memcpy(static_cast<void*>(&to), static_cast<const void*>(&from), SezRecHeadLen);
}

constexpr uint16_t RTypBod = 25346; // a point record
constexpr uint16_t RTypDeleted = 0x8000;
constexpr uint16_t bsXY = 6;           // BStatS: plane coordinates present
constexpr uint16_t bsZ = 8;            // height present
constexpr uint16_t bsPole = 256;       // geodetic control network
constexpr uint16_t bsBudoucnost = 512; // future point
constexpr uint16_t bsVfk = 4096;       // taken from a cadastral exchange file
constexpr uint16_t bs1Pol = 0x8000;    // BStatS1: XYpol present
constexpr uint16_t bs1PolZmena = 0xC000; // BStatS1, both bits: the position was changed

inline bool PolohaZmenena(uint16_t BStatS1) {
    return (BStatS1 & bs1PolZmena) == bs1PolZmena;
}
inline bool JeSmazany(uint16_t RTyp) {
    return (RTyp & RTypDeleted) != 0;
}
inline bool JeDefBod(TDPoint p) {
    return p.Y != UndefCoord;
}
inline bool JeNullDP(TDPoint p) {
    return !JeDefBod(p);
}

// The quality codes of a point checked: 0 when valid, else 1 (no code), 2 (Simple: the code word is no
// 1..8), 4 (the first part out of its range) and 8 (the second part out of its range for a point with a
// second position).
uint32_t KontrolaKK(const TDSezRec_2& R, bool Simple);

// Fstat bits of a store.
constexpr uint16_t fsOpen = 1;
constexpr uint16_t fsReadOnly = 2;
constexpr uint16_t fsLimRecalc = 4;
constexpr uint16_t fsLimExtended = 8;
constexpr uint16_t fsInLimRecalc = 16;

// A fresh working record: the point record type, no number, no reference, no note, no position, now.
void InitBodrs(TDSezRec_2& Bod);
// The point for display; SPolohou: the list keeps position coordinates.
void DSezToObsBod(const TDSezRec_2& Bod, bool SPolohou, TObsBodData& result);

// What the current point shows the user; headless builds leave both empty.
struct TSezUiPort {
    std::function<void()> Beep;
    std::function<void(const std::string& text)> ShowMessageCentred;
};
TSezUiPort& SezUi();

// The point that the list last read, in both forms, with its record index and note.
class TXyzActPoint {
public:
    explicit TXyzActPoint(TXyzData0* aOwner) : FOwn(aOwner) {}

    const TDSezRec_2& FBod() const { return FBodM; }
    void SetFBod(const TDSezRec_2& Value);
    // The working record's fields, read and written directly; JeVfk and Budoucnost keep their load values.
    TDSezRec_2& Bod() { return FBodM; }
    bool JeVfk() const { return FVfk; }
    bool Budoucnost() const { return FBudoucnost; }
    TXyzData0* Own() const { return FOwn; }

    // True when the point may not be changed; Bod nullptr means the current point.
    bool TestVfkDany(bool PisKec, const TDSezRec_2* Bod = nullptr);
    void SetCbKM(const TCisloBoduK& Value);
    void ToObjIdentAtr(TObjIdent2& Value) const;
    void ToObjVert(TSelObjVert_2& result) const;
    void GetObsBod(const TDSezRec_2* Bod, TObsBodData& result) const;
    static void DSezToObjIdent(const TDSezRec_2& Bod, TObjIdent2& ident, int64_t id);

    std::string FKec;
    TLSezRec_2 FBodL;
    int32_t FDIndex = -1;
    std::string FPoznamka;

private:
    TXyzData0* FOwn;
    TDSezRec_2 FBodM;
    bool FVfk = false;
    bool FBudoucnost = false;
};

#pragma pack(push, 1)
// Index entry of the notes file.
struct TSezPoznIdxN {
    int32_t Addr = -1;
    TCisloBoduK cbN;
};
// Index entries of stored numbers and stored points: the key and the record index.
struct TMemSezIndCb {
    TCisloBoduK cbN;
    int32_t IData = 0;
};
struct TMemSezIndXY {
    TLPoint XY;
    int32_t IData = 0;
};
// A polar observation: distance, zenith and horizontal angles, the pole and its orientation.
struct TObsPolar {
    uint8_t TypD = 0;
    uint8_t TypU = 0;
    double Del = 0;
    double VC = 0;
    double HU = 0;
    double VU = 0;
    TDPoint PolKol;
    double Sxy = 0;
    double Fi = 0;
    double OrP = 0;
};
// The block of points that lists copy through the clipboard: the source list's transform and resolution,
// then Count points with their notes in Data.
struct TLSezClipBRecN {
    uint8_t XY_2 = 0;
    T2DTransf tr;
    double ARdiv = 0;
    int32_t Count = 0;
    int32_t DelCb = 0;
    int32_t PozLen = 0;
    uint8_t Data[4096] = {};
};
#pragma pack(pop)
static_assert(sizeof(TSezPoznIdxN) == 16 && sizeof(TMemSezIndCb) == 16 && sizeof(TMemSezIndXY) == 12);
static_assert(sizeof(TObsPolar) == 74 && offsetof(TObsPolar, Del) == 2 && offsetof(TObsPolar, PolKol) == 34 &&
              offsetof(TObsPolar, OrP) == 66);
static_assert(sizeof(T2DTransf) == 48 && sizeof(TLSezClipBRecN) == 4165 && offsetof(TLSezClipBRecN, tr) == 1 &&
              offsetof(TLSezClipBRecN, ARdiv) == 49 && offsetof(TLSezClipBRecN, Count) == 57 &&
              offsetof(TLSezClipBRecN, DelCb) == 61 && offsetof(TLSezClipBRecN, PozLen) == 65 &&
              offsetof(TLSezClipBRecN, Data) == 69);

// The clipboard format of point blocks, and the MIME type it travels under.
constexpr const char* SezClipFormat = "TLSezClipBRec";
constexpr const char* SezClipMime = "application/x-TLSezClipBRec";

// The clipboard of point blocks. The lists' windows bind it to the system clipboard; unbound it keeps
// one block in memory, so copy and paste behave the same without a window system.
class TSezClipboard {
public:
    // Bytes: the block as it lies in memory; Get gives nothing when the clipboard holds no block.
    using TPutBytes = std::function<void(const std::string& bytes)>;
    using TGetBytes = std::function<std::optional<std::string>()>;

    void Put(const TLSezClipBRecN& block);
    // False when the clipboard holds no block or one of another length.
    bool Get(TLSezClipBRecN& block) const;

    void Bind(TPutBytes put, TGetBytes get);
    void Unbind();
    bool Bound() const { return static_cast<bool>(FPut); }

private:
    TPutBytes FPut;
    TGetBytes FGet;
    std::optional<std::string> FHeld;
};
TSezClipboard& SezClipboard();

// The notes side file: records appended from offset 0, each a head, the text and a zero byte; a
// changed note is appended anew and the old head gets its length negated.
class TSezPozn {
public:
    static constexpr int32_t MaxLen = 4095;

    TSezPozn(bool AJeXY2, TSezTyp ss);
    virtual ~TSezPozn();
    TSezPozn(const TSezPozn&) = delete;
    TSezPozn& operator=(const TSezPozn&) = delete;

    bool JeXY2() const { return FJeXY2; }
    int32_t HdrSize() const { return FHdrSize; }
    TMemRec* CbIdx() const { return FCbIdx.get(); }
    bool HasFile() const { return static_cast<bool>(fp); }

    void CreateIdx();
    bool GetPozn(int32_t Addr, TCisloBoduKM& c, std::string& Pozn);
    bool GetPozn(int32_t Addr, TCisloBoduK& c, std::string& Pozn);
    // The text of the note at Addr; empty for -1, without a file or for a note that cannot be read.
    std::string Poznamka(int32_t Addr);
    // The note's address, or -1 (an empty text deletes the note).
    int32_t AppendP(const TCisloBoduKM& c, const std::string& Pozna);
    int32_t AppendP(const TCisloBoduK& c, const std::string& Pozna);
    bool DelPozn(int32_t Addr);
    int32_t DelPoznIdx(const TCisloBoduKM& c);
    int32_t DelPoznIdx(const TCisloBoduK& c);
    bool GetIdx(TSezPoznIdxN& idx);
    void ZmenaCislaB(const TCisloBoduKM& OldCb, const TCisloBoduKM& NewCb);
    void ZmenaCislaB(const TCisloBoduK& OldCb, const TCisloBoduK& NewCb);
    void CopyToStream(platform::TStream& st);
    void BackUp(int32_t BackT);

protected:
    void OpenFile(const std::string& name, uint32_t mode);

private:
    struct THead {
        TCisloBoduK cb;
        int16_t L = 0;
    };
    bool ReadHead(int32_t Addr, THead& h);
    // The head and the 8-bit text at Addr; false for an implausible head or a failed read.
    bool ReadNote(int32_t Addr, THead& h, std::string& raw);
    // The index entry of cb: its address, or -1.
    int32_t IdxFind(const TCisloBoduK& cb);
    void WriteHead(int32_t Addr, const THead& h);
    TCisloBoduK To12(const TCisloBoduKM& c) const;
    void IdxAdd(int32_t Addr, const TCisloBoduK& cb);
    void IdxDel(const TCisloBoduK& cb);

    bool FJeXY2;
    TSezTyp FSezTyp;
    int32_t FHdrSize;
    std::unique_ptr<TMemRec> FCbIdx;
    std::unique_ptr<TEFileStream> fp;
};

// The notes file of a list, found beside it.
class TSezPoznXYZ : public TSezPozn {
public:
    explicit TSezPoznXYZ(TXyzObj0& AOwn);
    // A new empty notes file for a copy JmCopy of AOwnFrom.
    static std::unique_ptr<TSezPoznXYZ> CreateCopy(TXyzObj0& AOwnFrom, const std::string& JmCopy,
                                                   TSezTyp ssQyd);

    TXyzObj0* FOwn;

private:
    TSezPoznXYZ(TXyzObj0& AOwn, bool AJeXY2, TSezTyp ss);
};

// The abstract record store. A kind's constructor with a file name runs its own InitHdr, which opens or
// creates its file after the base InitHdr has prepared the header.
class TXyzData0 {
public:
    virtual ~TXyzData0();
    TXyzData0(const TXyzData0&) = delete;
    TXyzData0& operator=(const TXyzData0&) = delete;

    virtual std::string GetFileName() const = 0;
    virtual int32_t GetCount() const = 0;
    virtual void WriteFHdr() {}
    virtual void ReadFHdr() {}
    virtual void InitHdr(const std::string& FileName, uint32_t Mode, std::string& LOKALI, uint8_t& Orez,
                         uint8_t TypCis, const TDPoint& RedXY);
    virtual void FlushData() = 0;
    virtual bool ModifyNGraf(int32_t Index, int32_t Dif);
    virtual bool ReadBodA(TXyzActPoint& Bod, int32_t Index);
    virtual bool ReadBod(TLSezRec_2& BodL, TDSezRec_2& Bod, std::string& Poznamka, int32_t Index);
    virtual bool WriteBod(const TDSezRec_2& Bod, int32_t Index);
    virtual int32_t AddBod(const TDSezRec_2& Bod);
    virtual bool DelBod(int32_t Index);
    virtual bool TstActKey(const TCisloBoduK& Cb);
    virtual CompareType CbCompareKM(const TCisloBoduKM& p1, const TCisloBoduKM& p2) const;
    virtual CompareType CbCompare(const TCisloBoduK& p1, const TCisloBoduK& p2) const;
    virtual bool RewriteBod(const TDSezRec_2& Bod, const TCisloBoduKM* PErrCb);
    // fn gets the store; true stops the walk.
    virtual void FisrtLastExec(const TFirstLastFunc& fn) = 0;
    virtual void LimRecalc();

    void SetDelCb(int32_t Value) { FDelCb = Value; }
    double ToDouble(int32_t Value) const;
    int32_t ToLong(double Value) const;
    // Point records are packed: their points are passed by value.
    TLPoint DP_LP(TDPoint world) const;
    TDPoint LP_DP(TLPoint L) const;
    void DSezToLSez(const TDSezRec_2& Bod, TLSezRec_2& L) const;
    void ToCislo(const TCisloBoduK& K, TCisloBoduKM& KM) const;
    void ToCisloK(const TCisloBoduKM& KM, TCisloBoduK& K) const;
    static bool KuNotNull(const TCisloBoduKM& Cb);
    uint16_t TestCisloBodu(const TCisloBoduKM& Cb) const;
    // Raises ErrStrToCB for a text that is no number key.
    void PlnCislo2(const std::string& CB, int32_t ku_kod, TCisloBoduK& Value) const;
    static void GseToDSezRec(const GseTklc& cb, const GseRec& bo, bool KatNula, TDSezRec_2& Bod);
    void GseToActBod(const GseTklc& cb, const GseRec& bo, bool KatNula);

    int32_t NumRec() const { return GetCount(); }
    std::string FileName() const { return GetFileName(); }
    uint8_t TypCis() const { return FHdr.TypCis; }
    uint8_t OrezSour() const { return FHdr.Orez; }
    int32_t DelkaCB() const { return FDelCb; }
    const TDRect& XYLimD() const { return FHdr.LimD; }
    const T2DTransf& ToWorld() const { return FToWorld; }
    const T2DTransf& FromWorld() const { return FFromWorld; }
    bool IsClockwise() const { return FIsClockwise; }
    uint8_t TpObr() const { return FHdr.FTpObr; }
    void SetTpObr(uint8_t Value) { FHdr.FTpObr = Value; }
    bool ReadOnly() const { return (Fstat & fsReadOnly) != 0; }

    TDsezHdr FHdr;
    int32_t FDelCb = 10;
    bool FIsClockwise = true;
    T2DTransf FToWorld;
    T2DTransf FFromWorld;
    TTypSezSour TypSez = tse_unknown;
    std::unique_ptr<TSezPozn> SezPozn;
    std::unique_ptr<TXyzActPoint> ActBod;
    double FRmul = 1000;
    double FRdiv = 0.001;
    double FRtol = 0.0005;
    TRoundType FRoundType = rt_mm;
    bool Groma15 = false;
    bool CB_JinyOkres = false;
    bool NepisForEach = false;
    uint16_t Fstat = 0;
    int32_t ErrorInfo = 0;

protected:
    TXyzData0() = default;
    void InitTransf();
    // Extends LimD by p unless it lies inside; true when it did.
    bool ExtendLim(TDPoint p);

private:
    TDataTransfObj FTransf{{0, 0}, rt_mm, false};
};

// The common part of the .XYZ family: a record file with a 512-byte user header.
class TXyzDataXYZ_0 : public TXyzData0 {
public:
    static constexpr int32_t HdrLen = 512;

    ~TXyzDataXYZ_0() override;

    std::string GetFileName() const override;
    int32_t GetCount() const override;
    void WriteFHdr() override;
    void ReadFHdr() override;
    void FlushData() override;
    void FisrtLastExec(const TFirstLastFunc& fn) override;
    bool ModifyNGraf(int32_t Index, int32_t Dif) override;
    bool ReadBodA(TXyzActPoint& Bod, int32_t Index) override;
    bool DelBod(int32_t Index) override;
    bool RewriteBod(const TDSezRec_2& Bod, const TCisloBoduKM* PErrCb) override;
    void InitHdr(const std::string& FileName, uint32_t Mode, std::string& LOKALI, uint8_t& Orez,
                 uint8_t TypCis, const TDPoint& RedXY) override;
    // The raw record of the kind.
    virtual bool ReadRec(void* Buf, int32_t Num);

    void CopyToStream(platform::TStream& st);
    // The file with every record as held: the rewrites held back are written first.
    TFile_Rec* soub() {
        ZapisOdlozene();
        return F.get();
    }

    std::function<bool(const TCisloBoduK& cb, int32_t ku)> BodVeVFK; // kept for the owner

    // The stored bytes of a record (RecLen of them) and back, by the kind; not virtual, as the
    // destructor's flush reads records too.
    void FromRaw(const uint8_t* raw, TLSezRec_2& L) const;
    void ToRaw(const TLSezRec_2& L, uint8_t* raw) const;
    int32_t RecLen() const { return FRecLen; }

protected:
    // The list's notes and protocol files are those of its file family (1 to 3).
    TXyzDataXYZ_0(TTypSezSour typ, int32_t id1, int32_t recLen, int32_t family);
    // Sets bit 8 of L's BStatS from its number and returns the number in the working form.
    TCisloBoduKM PracovniCislo(TLSezRec_2& L) const;
    void FillBod(TLSezRec_2& L, TDSezRec_2& Bod) const;
    bool ReadL(TLSezRec_2& L, int32_t Index);
    bool WriteL(const TDSezRec_2& Bod, int32_t Index, int32_t* NewIndex);
    // Writes record Index (or adds one, its number into NewIndex) to the file and to the records held.
    bool ZapisZaznam(const uint8_t* raw, int32_t Index, int32_t* NewIndex);
    void ReadNote(const TLSezRec_2& L, std::string& Poznamka);
    void Close() noexcept;

public:
    bool ReadBod(TLSezRec_2& BodL, TDSezRec_2& Bod, std::string& Poznamka, int32_t Index) override;
    bool WriteBod(const TDSezRec_2& Bod, int32_t Index) override;
    int32_t AddBod(const TDSezRec_2& Bod) override;

protected:
    std::unique_ptr<TFile_Rec> F;
    // Writes the rewrites of held records that the file has not got yet, in record order.
    void ZapisOdlozene();

    // Every record in memory, read on the first read of one where they fit (lookups by number then
    // read no file); empty when they do not. New records go to the file and here; a held record is
    // rewritten here, its number kept in FOdlozene (and marked in FOdlozen) until ZapisOdlozene, which
    // FlushData, the file's users and the end of holding call.
    std::vector<uint8_t> FDrzene;
    std::vector<int32_t> FOdlozene;
    std::vector<bool> FOdlozen;
    bool FDrzeneZkuseno = false; // the first read decided
    const int32_t FId1;
    const int32_t FRecLen;
    const int32_t FNgrafAt; // offset of Ngraf in the raw record
    const std::string FXypExt;
    const std::string FPrnExt;
};

// .XYZ: 48-byte records without territory code and position.
class TXyzDataXYZ : public TXyzDataXYZ_0 {
public:
    static constexpr int32_t Signature = 0x0500BC1A;
    static constexpr int32_t RecLen = 48;

    // Not open until InitHdr; a failed InitHdr leaves its ErrorInfo readable.
    TXyzDataXYZ();
    TXyzDataXYZ(const std::string& JMSEZ, uint32_t aMode, std::string& LOKALI, uint8_t& pres, uint8_t AtypCis,
                const TDPoint& RedXY);
    // The stored record without the position rule.
    bool ReadBodL(TLSezRec_2& L, int32_t Index);
};

// .XYZ2: 67-byte records as TLSezRec_2.
class TXyzDataXYZ_2 : public TXyzDataXYZ_0 {
public:
    static constexpr int32_t Signature = 0x0D00BC1A;

    // Not open until InitHdr; a failed InitHdr leaves its ErrorInfo readable.
    TXyzDataXYZ_2();
    TXyzDataXYZ_2(const std::string& JMSEZ, uint32_t aMode, std::string& LOKALI, uint8_t& pres,
                  uint8_t AtypCis, const TDPoint& RedXY);

protected:
    TXyzDataXYZ_2(TTypSezSour typ, int32_t family);
};

// .XY15: as .XYZ2 on disk, numbers kept in their 12-digit form and read back as 15 digits.
class TXyzDataXYZ_M : public TXyzDataXYZ_2 {
public:
    // Not open until InitHdr; a failed InitHdr leaves its ErrorInfo readable.
    TXyzDataXYZ_M();
    TXyzDataXYZ_M(const std::string& JMSEZ, uint32_t aMode, std::string& LOKALI, uint8_t& pres,
                  uint8_t AtypCis, const TDPoint& RedXY);
};

} // namespace tarvo
