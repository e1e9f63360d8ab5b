// XY search index of a coordinate list: the list's points by square cells, so that its drawing source
// finds the points near a position, lists the points of a rectangle and drops the entries of points
// the list no longer holds. The entries of a cell live in a chain of fixed blocks of a record file
// "I_XY" (as a rule the self-deleting "$.$"); the blocks of the cell being worked on are its buffers,
// written back when the work moves to another cell or on Post. Every block read or written stays in
// memory, so that a search that moves from cell to cell reads no file, and the positions of a cell's
// entries are kept apart for the searches; both reflect the file as this index last saw it.
#pragma once

#include "display/DGBroker_Blizke.h"    // TBlizObj
#include "display/PolyOci0.h"           // TOkoID, OkoSlozka
#include "foundation/DCisBod.h"         // TCisloBoduK, TCisloBoduM, TCisloBoduKM
#include "foundation/DSysUtil_Select.h" // TObjIdent2
#include "foundation/SIGLIB.h"          // TDPoint, TDRect

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarvo {

class TFileHdrRec;
class TGdsXyzList;

#pragma pack(push, 1)

// The user header of the index file.
struct TGdsHledHdr {
    double DateTime = 0; // moment of creation, days since 30 Dec 1899, local time
    double Krok = 0;     // cell step in metres
    double Tol = 0;      // search tolerance in metres
    TDRect LimD;         // not maintained, zero
    int32_t nBufL = 0;   // block buffers when the header was last written
    uint8_t xxx[68] = {};
};

// An entry: the first 54 bytes of the object identity.
struct TGdsHledObj {
    int64_t IDO4 = 0;
    TDPoint P[2];
    TKK2Rec KK;
    TCisloBoduKM cbN;
};

// One block of a cell's chain (one record of the file).
struct TGdsHledBlok {
    static constexpr int32_t MaxObj = 60;

    uint32_t ID = 0;   // the cell
    int32_t Cislo = 0; // the block's own record number
    uint16_t Nula = 0;
    double X = 0; // lower corner of the cell
    double Y = 0;
    int32_t Pred = -1;  // previous block of the cell, -1 for the first
    int32_t Dalsi = -1; // next block, -1 for the last; in a freed block the next freed one, 0 ends
    uint8_t Zmena = 0;  // 1 in memory while the copy differs from the file, 0 in the file
    uint8_t Volny = 0;  // 1 in a freed block
    uint16_t Pocet = 0; // entries in use
    TGdsHledObj Obj[MaxObj];
};

// A cell of the table: its first block and the number of its blocks.
struct TOkoAdr {
    TOkoID ID;
    int32_t Start = 0;
    uint16_t nStr = 0;
};

#pragma pack(pop)

static_assert(sizeof(TGdsHledHdr) == 128 && offsetof(TGdsHledHdr, Krok) == 8 &&
              offsetof(TGdsHledHdr, Tol) == 16 && offsetof(TGdsHledHdr, LimD) == 24 &&
              offsetof(TGdsHledHdr, nBufL) == 56 && offsetof(TGdsHledHdr, xxx) == 60);
static_assert(sizeof(TGdsHledObj) == 54 && offsetof(TGdsHledObj, KK) == offsetof(TObjIdent2, KK) &&
              offsetof(TGdsHledObj, cbN) == TObjIdent2::VariantAt);
static_assert(sizeof(TGdsHledBlok) == 3278 && offsetof(TGdsHledBlok, Cislo) == 4 &&
              offsetof(TGdsHledBlok, X) == 10 && offsetof(TGdsHledBlok, Y) == 18 &&
              offsetof(TGdsHledBlok, Pred) == 26 && offsetof(TGdsHledBlok, Dalsi) == 30 &&
              offsetof(TGdsHledBlok, Zmena) == 34 && offsetof(TGdsHledBlok, Volny) == 35 &&
              offsetof(TGdsHledBlok, Pocet) == 36 && offsetof(TGdsHledBlok, Obj) == 38);
static_assert(sizeof(TOkoAdr) == 10 && offsetof(TOkoAdr, Start) == 4 && offsetof(TOkoAdr, nStr) == 8);

TGdsHledObj GdsHledObj(const TObjIdent2& o);
// The full identity: the 12 bytes after the stored 54 repeat the point number.
TObjIdent2 GdsHledIdent(const TGdsHledObj& e);

class TGdsHledFinder;

// What the index needs of its drawing source, which binds it: the conversion to world coordinates and
// the source's own nearby-object finder.
class TGdsHledSource {
public:
    virtual ~TGdsHledSource() = default;
    virtual TDPoint DPToRef(const TDPoint& xy) const = 0;
    virtual TGdsHledFinder* HledFinder() = 0;
};

// The search details of a candidate: the fields of the snap result that the index fills.
struct TGdsHledHlRec {
    TDPoint Pata;
    TDPoint Stred;
    double dist = 0;
    double del = 0;
    double distP = 0;
    uint16_t aHledPar = 0;
    uint16_t iv = 0;
    uint8_t InObj = 0;
};

// What the nearest-point searches need of a nearby-object finder; TBlizkeGds is bound to it where its
// ranking is available.
class TGdsHledFinder {
public:
    virtual ~TGdsHledFinder() = default;
    virtual void Clear() = 0;
    // The candidate of Source (bl.o.Source stays 0: the binding knows the source); its place, -1 when
    // it was not taken.
    virtual int32_t AddBlizObj(TGdsHledSource* Source, const TBlizObj& bl, const TGdsHledHlRec& hl) = 0;
    // -1 when empty, else the index of the first candidate.
    virtual int32_t DuplBlizke() = 0;
    virtual int32_t nBlizObj() const = 0;
    virtual const TGdsHledSource* Source(int32_t Index) const = 0;
};

// An entry waiting to enter an index: the object and its cell.
struct TGdsHledNovy {
    TObjIdent2 O;
    TOkoID Oko;
};

// 0 when o1 and o2 denote the same object.
using TCompSelObj = std::function<int32_t(const TObjIdent2& o1, const TObjIdent2& o2)>;
// True while the object still exists; may refresh the identity's positions and quality code.
using TTestSelObj = std::function<bool(TObjIdent2& d)>;
// True to stop the walk.
using TForEachInRe = std::function<bool(TGdsHledSource* Source, const TObjIdent2& D)>;

struct TOkoRegData {
    int32_t Stat = 1;
    TGdsHledSource* Source = nullptr;
    TCompSelObj CompObj;
    TTestSelObj TestObj;
    TForEachInRe ForEach;
};

class TGdsHledXY {
public:
    static constexpr double DefKrok = 350;

    // A new empty index file jm (replacing a file of that name); aKrok 0 takes DefKrok.
    TGdsHledXY(TGdsHledSource* aSource, TTestSelObj aTestObj, TForEachInRe aForEach, const std::string& jm,
               double aKrok, double aTol);
    // An existing index file, opened for reading with sharing; the cell table is rebuilt from its
    // blocks. A file that is not an index raises EStreamError.
    static std::unique_ptr<TGdsHledXY> LoadIDX(TGdsHledSource* aSource, TTestSelObj aTestObj,
                                               TForEachInRe aForEach, const std::string& jm);
    // A kept (not temporary) writable file gets the current cell written first.
    ~TGdsHledXY();
    TGdsHledXY(const TGdsHledXY&) = delete;
    TGdsHledXY& operator=(const TGdsHledXY&) = delete;

    TGdsHledSource* GdSource() const { return Freg.Source; }
    void SetGdSource(TGdsHledSource* Value) { Freg.Source = Value; }
    const TCompSelObj& CompObj() const { return Freg.CompObj; }
    void SetCompObj(TCompSelObj Value) { Freg.CompObj = std::move(Value); }
    const TTestSelObj& TestObj() const { return Freg.TestObj; }
    void SetTestObj(TTestSelObj Value) { Freg.TestObj = std::move(Value); }
    const TForEachInRe& ForEach() const { return Freg.ForEach; }
    void SetForEach(TForEachInRe Value) { Freg.ForEach = std::move(Value); }
    double Krok() const { return Hdr.Krok; }
    double Tol() const { return Hdr.Tol; }
    void SetTol(double Value) { Hdr.Tol = Value; }
    double MaxLimSour() const { return FMaxLimSour; }
    const TFileHdrRec& FO() const { return *FFile; }

    // Writes the header with the current buffer count.
    void SaveHdr();
    // Writes the changed blocks of the current cell.
    void Post();
    // Empties the file, the free list, the cell table and the buffers.
    void Clear();

    TOkoID XYOkoID(const TDPoint& Value) const;
    TDPoint OkoIDXY(TOkoID Value) const;

    // False when the cell already holds the object (by CompObj, else by the 54 bytes).
    bool AddObj(const TObjIdent2& o, TOkoID aID);
    // Without the test, for bulk filling.
    void AddObj_S(const TObjIdent2& o, TOkoID aID);
    // AddObj_S of every entry, cell by cell: each cell is made current once and takes its entries in
    // their order, so that the cells hold what the entries one by one would have given them.
    void AddObjs_S(const std::vector<TGdsHledNovy>& entries);
    // False when the cell or the object is not there.
    bool DelObj(const TObjIdent2& o, TOkoID aID);
    // The number is stored as its 12 bytes are.
    bool ZmenaCb(const TObjIdent2& o, TOkoID aID, const TCisloBoduK& ncb);
    bool ZmenaCb(const TObjIdent2& o, TOkoID aID, const TCisloBoduM& ncb);
    bool ZmenaCb(const TObjIdent2& o, TOkoID aID, const TCisloBoduKM& ncb);
    // Byte-equal identities change nothing (true). False when the old entry is not found.
    bool ChangeObj(const TObjIdent2& oldO, const TObjIdent2& newO, TOkoID oID, TOkoID nID);
    // Removes the entries of the cells of DL whose objects TestObj no longer finds; their number.
    int32_t DelBezVazby(const TDRect& DL);

    // Nearest points of P into BlO; its count, -1 without a finder.
    int32_t NejBlizsiBl(const TDPoint& P, TGdsHledFinder* BlO, double aTol);
    // Nearest points for picking, into the source's finder: the first of its candidates that come from
    // this index's source, -1 when none.
    int32_t NejBlizsi0XYobr(const TDPoint& P);
    // The candidate test of the searches: fills bl and wHlr; true (and wnn grows) for a candidate.
    bool TestKandidat(const TGdsHledObj& e, const TDPoint& P, double t);

    // Walks of the entries of the cells that cover DL (entries near DL come too).
    void StartInRect(const TDRect& DL);
    bool NextFromRect(TObjIdent2& o);
    void StartFromEach(const TDRect& DL);
    // False when ForEach asks to stop, the walk ends, or there is no ForEach.
    bool NextFromEach();
    void ProKazdyVlim(const TDRect& DL);

    // Cells of the table, blocks of the current cell, buffers.
    int32_t PocetOk() const;
    TOkoAdr OkoAt(int32_t Index) const;
    int32_t nBufL() const { return FnBufL; }
    int32_t FoLastDel() const { return FFoLastDel; }

    TGdsHledHdr Hdr;
    TBlizObj bl;        // the candidate being reported, positions in world coordinates
    TGdsHledHlRec wHlr; // its search details
    int32_t wnn = 0;    // candidates found by the search
    double wTol = 0;    // tolerance of the search
    TDPoint wP0;        // search point
    int32_t nFEo = 0;   // cells visited by the walk

private:
    struct TLoadTag {};
    TGdsHledXY(TLoadTag, TGdsHledSource* aSource, TTestSelObj aTestObj, TForEachInRe aForEach,
               const std::string& jm);

    void InitKrok();
    void RebuildOci();
    [[noreturn]] void Poskozen() const;

    void StoreAdr();
    // The table index of cell a, or where it would be inserted, in the cells in order.
    int32_t FindInd(TOkoID a, bool& found) const;
    // Makes cell a current, reading its blocks; creates it when asked. False when it does not exist.
    bool UseOko(TOkoID a, bool zaloz);
    void ReadBlocks();
    // The held block of record rec, nullptr when it was not read yet.
    TGdsHledBlok* Drzeny(int32_t rec) const;
    // Reads the blocks from record rec on (at most want) that are not held yet.
    void NactiBeh(int32_t rec, int32_t want);
    // Block i of the current cell.
    TGdsHledBlok& Buf(int32_t i) { return *FbufL[static_cast<size_t>(i)]; }
    void ZapisBlok(TGdsHledBlok& b);
    int32_t NovyZaznam();
    // A new block of the current cell after the block pred (-1 for none).
    TGdsHledBlok& NovyBlok(int32_t pred);
    void InitBlok(TGdsHledBlok& b, int32_t cislo, int32_t pred);
    // Block i leaves the current cell's chain for the free list.
    void UvolniBlok(int32_t i);
    // The object's entry in the current cell: block index and entry index; false when absent.
    bool NajdiObj(const TObjIdent2& o, int32_t& iBlok, int32_t& iObj) const;
    bool ZmenaCbKM(const TObjIdent2& o, TOkoID aID, const TCisloBoduKM& ncb);
    void VlozObj(const TObjIdent2& o);
    void OdeberObj(int32_t iBlok, int32_t iObj);
    // The entries of the current cell change: its kept positions go.
    void ZmenaOka();

    // The positions of a cell's entries ordered by X, so that a search looks only at the band of its
    // tolerance, and the cell's blocks in chain order.
    struct TOkoPolohy {
        struct TPoloha {
            double X = 0, Y = 0;
            int32_t k = 0; // the entry, in walk order
        };
        std::vector<TPoloha> PodleX; // first and second positions without a NaN, by X, then by k
        std::vector<int32_t> Vzdy;   // entries with a position that is not a number: always tested
        std::vector<int32_t> Od;     // the first k of each block, then the count
        std::vector<TGdsHledBlok*> Bloky;
    };
    // Those of the current cell.
    const TOkoPolohy& Polohy();
    // Entry k of the current cell.
    const TGdsHledObj& Entry(const TOkoPolohy& S, int32_t k);
    // The entries of the current cell to test against P, in walk order, into FKandidati.
    void Kandidati(const TOkoPolohy& S, const TDPoint& P, double reach2);

    void StartRect(const TDRect& DL);
    bool DalsiOko();
    bool DalsiObj(TGdsHledObj& e);
    void HledejVRect(const TDRect& R, const TDPoint& P, TGdsHledFinder& BlO, double t, bool skipErrors);
    // P ± d, then P ± t when that found nothing; t is the tolerance of both.
    void Hledej(const TDPoint& P, TGdsHledFinder& BlO, double t, double d, bool skipErrors);

    TOkoRegData Freg;
    std::unique_ptr<TFileHdrRec> FFile;
    // The cells by ID: the first FSerazeno in order, the cells made since behind them in the order made
    // (found through FNove) until they are merged in, so that making a cell costs no move of the table.
    // Readers by index merge them first, the indexes change then.
    void Uporadej() const;
    int32_t NajdiOko(TOkoID a) const; // the table index of cell a, -1 for none
    mutable std::vector<TOkoAdr> FOci;
    mutable std::unordered_map<uint32_t, int32_t> FNove;
    mutable size_t FSerazeno = 0;
    std::vector<std::unique_ptr<TGdsHledBlok>> FBloky; // the blocks held, by record number - 1
    std::vector<TGdsHledBlok*> FbufL;                  // buffer i: block i + 1 of the current cell
    // The chains longer than ShortChain blocks of the other cells worked on, so that going back to a cell
    // of thousands of blocks does not walk its chain again; a short one is walked again in the blocks
    // held, which costs less than keeping a chain for each of a million cells of one block.
    static constexpr size_t ShortChain = 8;
    std::unordered_map<uint32_t, std::vector<TGdsHledBlok*>> FRetezy;
    int32_t FnBufL = 0;                                // buffers as the header counts them: never fewer
    std::unordered_map<uint32_t, TOkoPolohy> FPolohy;  // by cell
    uint64_t FZmeny = 0;                               // changes of cells' entries so far
    std::vector<int32_t> FKandidati;
    TOkoAdr FAdr;                                     // the current cell
    mutable int32_t FAdrInd = -1;                     // its index in the table, -1 for none
    int32_t FiStr = 0;                                // walk: block of the current cell, from 1
    int32_t iEach = 0;                                // walk: entry in the block
    int32_t FFoLastDel = 0;
    double FMaxLimSour = 0;
    TOkoID Ol, Oh, pID;     // walk: lower-left, upper-right and current cell
    uint64_t FOdKlice = 0;  // walk: the next cell is searched from this key
    bool FWalkCell = false; // walk: pID has entries left
    bool FWalkEnd = true;
};

// Cell step of a list's index: 350 m for an empty list, otherwise about 60 points per cell over the
// list's extent LimB, in whole hundreds of metres (halves to even) within 350..50000.
double GdsHledKrokSez(int32_t Count, const TDRect& LimB);
// A list's index as the list makes it: on a temporary file with tolerance 0, testing entries through
// the list's TestObjIdent and telling objects apart by the list's order of their point numbers.
std::unique_ptr<TGdsHledXY> CreateSezHledInd(TGdsXyzList& List, TGdsHledSource* Source, double aKrok);

} // namespace tarvo
