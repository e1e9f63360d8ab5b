// The rows of one VFK block for the change-file export: stored rows of the work database copied as
// they stand or as cancelled, and new rows built from drawing elements, points and parcel data. Each
// column of the block's definition is filled by name; the block is written once at the end. Free of Qt.
#pragma once

#include "cadastre/vfk/DVfkType.h"
#include "cadastre/vfkexp/VfkExp_Elem.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo {

namespace platform {
class TDbStatement;
}

class TBufStream;
class TFExportVfkObj;

// Ids numbered in one open table, without a node of their own each.
class TVfkIdIndex {
public:
    // The number of the id, given next when the id is new (second true then).
    std::pair<uint32_t, bool> Add(int64_t id, uint32_t next = 0);
    bool Has(int64_t id) const;

private:
    // Open addressing, at most three quarters full; a slot's id, value and whether it is used lie in
    // three arrays, twelve bytes and a bit a slot.
    void Grow(size_t slots);
    bool Used(size_t i) const { return FUsed[i >> 6] >> (i & 63) & 1; }
    std::vector<int64_t> FIds;
    std::vector<uint32_t> FValues;
    std::vector<uint64_t> FUsed;
    size_t FCount = 0;
    int FShift = 64;
};

// Bytes appended without a check of each append: the room grows by doubling, Size bytes are used. The
// room is allocated, not filled, so that memory not yet used is not taken from the system.
struct TVfkPackBuf {
    TVfkPackBuf() = default;
    ~TVfkPackBuf() { std::free(FMem); }
    TVfkPackBuf(TVfkPackBuf&& o) noexcept
        : Size(std::exchange(o.Size, 0)), FMem(std::exchange(o.FMem, nullptr)),
          FRoom(std::exchange(o.FRoom, 0)) {}
    TVfkPackBuf& operator=(TVfkPackBuf&& o) noexcept {
        std::swap(Size, o.Size), std::swap(FMem, o.FMem), std::swap(FRoom, o.FRoom);
        return *this;
    }

    size_t Size = 0;
    char* Room(size_t n) {
        if (Size + n > FRoom) [[unlikely]]
            Grow(n);
        char* p = FMem + Size;
        Size += n;
        return p;
    }
    // Gives back the last n bytes of the room taken.
    void Unput(size_t n) { Size -= n; }
    void Put(char c) { *Room(1) = c; }
    void Put(std::string_view s) {
        if (!s.empty())
            std::memcpy(Room(s.size()), s.data(), s.size());
    }
    std::string_view View() const { return {FMem, Size}; }
    void Grow(size_t n);
    // Gives back the room beyond Size.
    void Shrink();

private:
    char* FMem = nullptr;
    size_t FRoom = 0;
};

// Lines appended in order, held in memory up to a limit and then moved on to a temporary file (where the
// program has a temporary folder), so that an export of a large database holds little of what it writes.
class TVfkSpillText {
public:
    TVfkSpillText();
    ~TVfkSpillText();
    TVfkSpillText(TVfkSpillText&&) noexcept;
    TVfkSpillText& operator=(TVfkSpillText&&) noexcept;

    // The bytes held, after the Spilled() bytes moved on; appended to directly.
    TVfkPackBuf& Held() { return FHeld; }
    const TVfkPackBuf& Held() const { return FHeld; }
    int64_t Spilled() const { return FSpilled; }
    // At the end of a line: the bytes held move on once they pass the limit.
    void LineEnd();
    void SetLimit(size_t bytes) { FLimit = bytes; }
    // Every byte in order, in pieces of whole lines.
    void Each(const std::function<void(std::string_view)>& f) const;
    // n bytes that moved on, from the offset from.
    std::string ReadSpilled(int64_t from, size_t n) const;

private:
    TVfkPackBuf FHeld;
    std::unique_ptr<TBufStream> FFile;
    int64_t FSpilled = 0;
    size_t FLimit = 256 << 10;
};

// The row texts of a block in one text, each ending CR LF as the file has it.
class TVfkExpRows {
public:
    size_t size() const { return FEnds.size(); }
    bool empty() const { return FEnds.empty(); }
    // A row without its line end; a row that moved on is read back, valid until the next one.
    std::string_view operator[](size_t i) const {
        const size_t from = i == 0 ? 0 : FEnds[i - 1];
        const size_t n = FEnds[i] - from - 2;
        if (int64_t(from) >= FText.Spilled())
            return FText.Held().View().substr(from - size_t(FText.Spilled()), n);
        FRead = FText.ReadSpilled(int64_t(from), n);
        return FRead;
    }
    std::string_view back() const { return (*this)[size() - 1]; }
    struct iterator {
        const TVfkExpRows* Rows;
        size_t I;
        std::string_view operator*() const { return (*Rows)[I]; }
        iterator& operator++() { return ++I, *this; }
        bool operator!=(const iterator& o) const { return I != o.I; }
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, size()}; }
    // The rows' text in pieces of whole rows.
    void Each(const std::function<void(std::string_view)>& f) const { FText.Each(f); }
    void SetLimit(size_t bytes) { FText.SetLimit(bytes); }

    // A row is written into Open() and ends with Close(), or is dropped back to its start.
    TVfkPackBuf& Open() { return FText.Held(); }
    void Close() {
        FText.Held().Put("\r\n");
        FEnds.push_back(size_t(FText.Spilled()) + FText.Held().Size);
        FText.LineEnd();
    }
    void Drop() { FText.Held().Size = (FEnds.empty() ? 0 : FEnds.back()) - size_t(FText.Spilled()); }

private:
    TVfkSpillText FText;
    std::vector<size_t> FEnds;
    mutable std::string FRead;
};

// Sees each column descriptor and its value of a stored row.
using TVfkValueTest = std::function<void(const TVfkPolDsc& col, const std::string& value)>;

class TVfkExpDataBlok {
public:
    // Raises "Nenalezen blok " + name when the exporter's structure file lacks the block.
    TVfkExpDataBlok(TFExportVfkObj& own, std::string_view name);

    const std::string& Name() const { return FName; }
    int32_t BlkId() const { return Blk.ID; }
    // Position of the column, -1 when the block has none.
    int32_t Col(std::string_view name) const;

    // Writes the definition line and the rows, which are let go; nothing when there are no rows unless
    // always.
    void ExportBloku(bool always);

    // Copies of stored rows, the statement walked from its current state. OpisVety returns the number
    // of rows copied; EraseRec writes them cancelled, skips a row whose id was cancelled already and
    // returns the last id cancelled (0 when none).
    int32_t OpisVety(platform::TDbStatement& q, const TVfkValueTest& test = nullptr);
    int64_t EraseRec(platform::TDbStatement& q, const TVfkValueTest& test = nullptr);

    // Stored rows taken from one pass over the table instead of a lookup each: by a key ("rowid" or a
    // column) under a condition (Pass gives the one of that key and condition, made or not). PassReady
    // counts n rows more asked for and gives the pass once they come
    // from it (nullptr before), made when a 32nd of the table (at least 128 rows) has been asked for;
    // the rows are kept packed until the block is written, only those of the keys in only when given (all
    // keys asked for are known then). EraseStored writes the rows of key k cancelled
    // as EraseRec does; AddDanyBodStored writes the first of them as AddDanyBod does, false for none.
    struct TPass {
        std::string Key, Where;
        int64_t Asked = 0, Limit = -1;
        bool Made = false;
        TVfkPackBuf Data;                           // the rows' values (see VfkExp_Blok.cpp)
        std::vector<std::pair<int64_t, size_t>> At; // key and start in Data, by key in rowid order
        std::vector<std::pair<int64_t, size_t>>::const_iterator Find(int64_t k) const;
    };
    TPass& Pass(const std::string& key, const std::string& where);
    // Lets go of the passes' rows once nothing asks for them.
    void DropPasses() { FPasses.clear(); }
    TPass* PassReady(TPass& p, int64_t n = 1, const TVfkIdIndex* only = nullptr);
    void EraseStored(const TPass& p, int64_t k, const TVfkValueTest& test);
    // False when the point-table row of that rowid was cancelled before (SBM rows carry no ID).
    bool NewRowid(int64_t rowid) { return FZruseneRowid.Add(rowid).second; }
    bool AddDanyBodStored(const TPass& p, int64_t k, const TVfkExpBod& bod, int32_t kk, bool withPos);

    // New rows. The builders returning an id give -1 when no row was added (NovyElem 0).
    int64_t NovyElem(const TVfkExpElem& el);
    void BodyNovy(const TVfkExpElem& el, std::string_view linkCol, int64_t lineId);
    // The one SBP row of a symbol standing on a numbered point.
    void BodSymbolu(const TVfkExpBod& bod, std::string_view linkCol, int64_t id);
    void NovyText(const TVfkExpElem& el);
    void NovyPopisBonity(const TVfkExpElem& el);
    void NovyPCB(const TVfkExpElem& el, bool isText);
    void NovySymbCB(const TVfkExpElem& el, std::string_view typ);
    void NovySymbXY(double X, double Y, std::string_view typ, int64_t id, double rot, double size);
    void NovyPopisCentroidu(const TVfkNovePcRec& npc);
    int64_t ProdluzSipku(int64_t parId);
    void NovySbm(int32_t kind, const std::vector<TVfkPoint>& xy, std::string_view param, int64_t id);
    int64_t NovyCentroid(const TVfkExpCentroid& c, const TVfkExpArea& area, double X, double Y);
    int64_t ModifyCentroidX(platform::TDbStatement& q, double partArea, const TVfkExpArea& area, double X,
                            double Y);
    int32_t ModifyBonita(int32_t code, double area, int64_t parId);
    void NovaBonita(int32_t code, double area, int64_t parId);
    void NovaOchrParcely(int32_t code, int64_t parId);
    void AddZpmz(int32_t katuze, int32_t zpmz, int32_t coordSystem);
    // A stored SOBR or SPOL row from the statement's current row.
    void AddDanyBod(platform::TDbStatement& q, const TVfkExpBod& bod, int32_t kk, bool withPos);
    void CloneDanyPol(platform::TDbStatement& sobr, const TVfkExpBod& bod);
    int64_t AddNovyBod_O(const TVfkExpBod& bod);
    int64_t AddNovyBod_P(const TVfkExpBod& bod, platform::TDbStatement* storedSpol);

    TVfkExpRows data; // the rows collected, in order
    int64_t FNovID0 = 0;
    int64_t NovID = 0;
    bool IsOldTable = false;

private:
    using TRow = std::vector<std::string>;
    int64_t NewId();
    TRow CommonRow();
    void Set(TRow& row, std::string_view col, std::string value) const;
    void SetCoords(TRow& row, double X, double Y) const;
    void AddRow(const TRow& row);
    // The statement's values by the block's column names: trimmed texts, dates in the file's form.
    TRow ReadRow(platform::TDbStatement& q, const TVfkValueTest& test);
    std::vector<int> ColumnMap(platform::TDbStatement& q) const;
    // The statement's values packed as read (see VfkExp_Blok.cpp), and a packed row's values as texts.
    void PackValues(platform::TDbStatement& q, const std::vector<int>& map, TVfkPackBuf& out) const;
    void Unpack(std::string_view packed, size_t at, TRow& row);
    void AppendField(TVfkPackBuf& line, size_t c, std::string_view v) const;
    // Opens the row text of the packed row at packed[at] with column setCol's value replaced by set
    // (none for -1); id and bp are its ID and BP_ID (0 for none).
    void PackedLine(std::string_view packed, size_t at, int32_t setCol, std::string_view set, int64_t& id,
                    int64_t& bp);
    // What reading a row notes: the test sees each value, a point of BP_ID is noted for the point rows.
    void Seen(const TRow& row, const TVfkValueTest& test);
    // The row written cancelled; false when its id was cancelled before (id is the id cancelled).
    bool EraseRow(TRow& row, int64_t& id);
    void AddDanyBodRow(TRow& row, const TVfkExpBod& bod, int32_t kk, bool withPos);
    void SetPointNumber(TRow& row, const TVfkExpBod& bod) const;
    // The SOBR or SPOL row of a new point; false when it was written already (id is the point's anyway).
    bool NovyBodRow(const TVfkExpBod& bod, bool spol, TRow& row, int64_t& id);
    void ReqBlock(std::string_view name, const char* error) const;

    TFExportVfkObj& FOwn;
    std::string FName;
    TVfkBlkRec Blk;
    std::vector<TVfkPolDsc> PolD;
    std::vector<std::string> FColNames; // the work database's column names (TEXT → TEXT_)
    int32_t iID = -1, iSTAV_DAT = -1, iDAT_VZNIK = -1, iPRI_KONT = -1, iTYPPPD = -1, iBP_ID = -1,
            iZDPAZE_KOD = -1;
    int64_t FNovAdd = 0;
    TVfkIdIndex FZruseneID, FZruseneRowid;
    // Per statement: the result column of each block column, -1 for none.
    std::map<const platform::TDbStatement*, std::vector<int>> FColMap;
    std::map<std::string, TPass> FPasses; // by key and condition
    TRow FScratch;                        // a stored row on its way out
    TVfkPackBuf FPacked, FValue;
};

// Values of a row text.
std::string VfkExpCoord(double v); // "%0.2f"
std::string VfkExpUhel(double rad);  // gon "%0.4f", "0" outside (0.015, 399.985)
// UPLNE_CISLO of a 12- or 15-digit point number, and the KATUZE_KOD its rows carry (0 for none).
std::string VfkUplneCislo(const TVfkExpBod& bod, bool cislo15, int32_t& katuze);

} // namespace tarvo
