// The geometric plan being prepared on a work drawing: the old and new parcels of the cadastre and of the
// older land register, the parts the new boundaries cut the old parcels into, and the groups of parts
// balanced against the registered areas. It owns the plan's stored tables and is the work drawing's plan
// data (TGpDataPort); the drawing it is bound to frees it.
#pragma once

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Types.h" // CompareType, TSezTyp
#include "foundation/SIGLIB.h"         // TDRect
#include "geomplan/GpRecords.h"
#include "workdrawing/DWorkGds_Ports.h" // TGpDataPort

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TDbConnection;
class TDbStatement;
} // namespace platform

class TAdoEnLink;
class TArealObj;
class TEBits;
struct TDefTopoRec;
class TGdsPoly;
class TGpDataObj;
class TUGpDataObj;
class TxFile;
struct TPlochaRec2;

// What the plan asks of the program: the main window's row-height factor of the statement.
struct TGeomPlanPorts {
    std::function<double()> VyskaBunkyKoef;
};
TGeomPlanPorts& GeomPlanPorts();

// A parcel table: records stay in the order they were added.
class TGpPloMem : public TMemRec {
public:
    TGpPloMem(TArealObj* area, TGdsPoly* aGds);
    TGdsPoly* fGds;
    TArealObj* farea;
    TShortString<15> pc;
    int32_t SumPl = 0;   // rounded drawing areas
    int32_t SumPlUz = 0; // PloUz

    void Clear();
    // A record made from the area record (the caller posts it).
    void AddPl(int32_t Index, const TPlochaRec2& pr, uint8_t Gpsp);
    // The last record of that ind_ / parcel number, made current; -1 with the cursor unchanged.
    int32_t FindInd(int32_t Value);
    int32_t FindCislo(const TNParCisRec& cc);
    bool GotoCislo(const TNParCisRec& cc);
    TGpPloMemRecN& Rec(int32_t Index) { return *static_cast<TGpPloMemRecN*>(RecAt(Index)); }
    const TGpPloMemRecN& Rec(int32_t Index) const {
        return *reinterpret_cast<const TGpPloMemRecN*>(Memory() + size_t(Index) * sizeof(TGpPloMemRecN));
    }

private:
    void* RecAt(int32_t Index) { return Memory() + size_t(Index) * sizeof(TGpPloMemRecN); }
};

// One entry of a balancing group: the part, then its new parcel's code, rounded area, correction,
// adjusted area and group.
#pragma pack(push, 1)
struct TGpDilCastRec {
    TDilPlochGPN d;
    int32_t Kval = 0; // 0: the area may be adjusted
    int32_t PlGr = 0;
    int32_t Opr = 0;
    int32_t PlUz = 0;
    int32_t Skup = 0;
};
#pragma pack(pop)
static_assert(sizeof(TGpDilCastRec) == 280);

// A part record of a part table, by value (the table's records are packed bytes).
inline TDilPlochGPN PartAt(const TMemRec& t, int32_t i) {
    TDilPlochGPN d;
    std::memcpy(static_cast<void*>(&d), t.Memory() + size_t(i) * sizeof d, sizeof d);
    return d;
}
inline void SetPartAt(TMemRec& t, int32_t i, const TDilPlochGPN& d) {
    std::memcpy(t.Memory() + size_t(i) * sizeof d, &d, sizeof d);
}

enum class TTypListDilu : uint8_t { tlKN, tlPK, tlKN_2, tlPK_KN, tlSestDil };

class TListGpCastiParcely;
class TFXlsJxMacro;
namespace platform {
class TXlsxBook;
}

// The sheet of the area workbook being written: the template filler (its first sheet the template), the
// output sheet, its next row and the template's column count.
struct TVymeryXls {
    TFXlsJxMacro& Sablona;
    platform::TXlsxBook& Out;
    int32_t Ws = 1, Iws = 1, A_R = 1, N_C = 0;
    // The template row of the macro onto the next row, which advances; false when the template lacks it.
    bool Row(const char* macro);
    // The column of a field macro on the template; 0 when it lacks it.
    int32_t Col(const char* macro) const;
    // A text into the field's column of the row last written.
    void Text(const char* macro, const std::string& text);
    // An area as three texts (hectares, ares, square metres) from the field's column on.
    void Area(const char* macro, int32_t m2);
    // A signed area the same way; zero writes "0" as square metres with zero, else nothing.
    void SignedArea(const char* macro, int32_t value, bool zero);
    // Three texts from the field's column on; empty ones leave their cells.
    void Cells(const char* macro, const std::array<std::string, 3>& cells);
};

// An area in square metres as hectares, ares and square metres: the last two digits, the two before them
// and the rest ("", "3", "05" for 305).
std::array<std::string, 3> AreaCells(int32_t m2);
// The same of the absolute value with "+" or "-" before its first non-empty part ("", "", "-25"); zero as
// "0" square metres with zero, else three empty texts.
std::array<std::string, 3> SignedAreaCells(int32_t value, bool zero);

// A balancing group: the parts of a run of old parcels of one title deed.
class TGpCastiParcely {
public:
    TGpCastiParcely(TListGpCastiParcely* aOwn, int32_t aSkup);
    TListGpCastiParcely* FLObj;
    TUGpDataObj* FOwn;
    TGpPloMem* FPlo; // the owner's old KN parcels
    int32_t FISkup;
    TMemRec FDily{sizeof(TGpDilCastRec), 0, 64};
    int32_t SumPlOld = 0, SumPlGr = 0, SumOpr = 0, SumPlUz = 0;

    void AddDil(const TDilPlochGPN& d, int32_t aSkup, bool nove);
    void DilyUzi0();
    void Pis(TxFile& tx);
    // The group's rows of the area workbook: a row a part, its old parcel once, then the group's sums.
    void PisXls(TVymeryXls& x);
    TGpDilCastRec& Entry(int32_t i) {
        return *reinterpret_cast<TGpDilCastRec*>(FDily.Memory() + size_t(i) * sizeof(TGpDilCastRec));
    }
};

class TListGpCastiParcely {
public:
    TListGpCastiParcely(TUGpDataObj* aOwn, TTypListDilu aTypL);
    TUGpDataObj* FOwn;
    TTypListDilu FTypL;
    TGpCastiParcely* wdilo = nullptr;
    int32_t IndSkup0 = 0, VseSumPlOld = 0, VseSumPlUz = 0;
    std::vector<std::unique_ptr<TGpCastiParcely>> Items;

    void Clear();
    // The group whose first entry's new KN parcel is ccN, into wdilo.
    bool FindCast(const TNParCisRec& ccN);
    void DilyUzi0();
    void Pis(TxFile& tx);
    // Every group's rows of the area workbook, then the totals of the old and the new state.
    void PisXls(TVymeryXls& x);
};

// A candidate old parcel of the plan as the calling window lists it: its text, its area (or centroid
// entry) and its state (0 not chosen, 1 chosen, 2 not usable).
struct TGpKandidat {
    std::string Text; // UTF-8
    int32_t Obj = 0;
    uint8_t Stav = 0;
};

// The main number and the rest of two packed numbers: the same parcel, or A is B's parent.
bool SameParcelOrParent(const TNParCisRec& A, const TNParCisRec& B);
// A parcel key as the plan's tables and files write it: NParCisToStrParts without the blanks around it and,
// unless plain, "D%d" after it for a part; "" for an unset key (flags -1).
std::string GpParcText(const TNParCisRec& cc, bool plain = false);
// A key that is a text (flags set, the text flag among them).
bool JeTextovyKlic(const TNParCisRec& cc);
// The candidate text of a numeric parcel: two blanks, "%8.3f" of number.subdivision (negated for building
// parcels), parentheses, " *", " +", " díl=%d" by its marks.
std::string KandidatText(const TNParCisRec& cc, bool negateBuiltLand);

class TUGpDataObj : public TGpDataPort {
public:
    // Loads the cadastral code lists once.
    TUGpDataObj();
    ~TUGpDataObj() override;
    TUGpDataObj(const TUGpDataObj&) = delete;
    TUGpDataObj& operator=(const TUGpDataObj&) = delete;

    // The work drawing's plan data.
    TGpPopiska4& GP() override;
    TGpZpmzPopis& ZPMZ() override;
    // Binds to the drawing: opens its plan file (GeoPlan.gpN, converting an older GeoPlan.gp).
    void SetGds(TGdsPoly* Value) override;
    bool GpSpecial() const override;
    int32_t PocetParcel() const override;
    bool MaDbLink() const override { return FAdoLnk != nullptr; }
    std::string FileName() const override;
    void SaveToFile() override;
    void SaveToGpDataObjN(TGpHdrPort& hdr, int32_t kind) override;
    void SaveToXLS(const std::string& fileName, bool stamps) override;
    void VykazToXLS(TXlsFiller& xls) override;
    void BPEJToXLS(TXlsFiller& xls) override;
    void LoadFromGpDataObjN(TGpHdrPort& hdr, int32_t kind) override;

    std::string GetKultKec(int32_t DruPoz, int32_t zpvypo) const;
    // The part of dily whose ciDil.ind is Value, from the last down; -1 before the parts are built.
    int32_t FindDilInd(int32_t Value) override;
    CompareType CompCisKnN(const void* p1, const void* p2) const;
    CompareType CompDilyGPX(const void* p1, const void* p2) const;
    CompareType CompDilyGpxPk(const void* p1, const void* p2) const;

    // Collecting parcels and parts (UGpDataObj_Plochy.cpp). Plochuj builds the closed areas of aa from the
    // boundary lines of topology kind aTyp and mask msk (aLim 1: within LimA, 2: LimB); their number.
    int32_t Plochuj(std::unique_ptr<TArealObj>& aa, int32_t aTyp, bool BodyDilu, int32_t msk, int32_t aLim);
    // The candidate old parcels of the areas (or, in the special kind, of the centroid index).
    std::vector<TGpKandidat> MoznePlochy(std::unique_ptr<TArealObj>& aa, int32_t aTyp, int32_t msk,
                                         bool aPkstav, int32_t aLim);
    void StartDily();
    // The special kind: the parcel of centroid entry index added to t with its title deed from the
    // database (-1 unknown, 0 none); false when the entry or its element is not there.
    bool PridejParceluCentroidu(TGpPloMem& t, int32_t index);
    void StareKN();
    void StarePK();
    void NoveKN();
    void NovePK();
    void NoveDily();
    void PriradKn();
    void PriradKnN();
    // NoveDily from the built parts on: statement order, the sorted copies, and the part row each old and
    // new parcel is shown on.
    void UrciRadky();

    // The area computation: groups by title deed, balanced, written to vypo0.txt beside the drawing, and
    // with groups to the area workbook from the template "Vypocetvymer" beside it (vymery.xlsx, or the first
    // of vymery_v01.xlsx ... vymery_v1000.xlsx not there yet).
    void VypocetVymer0();
    void PisVymeryXls(const std::string& folder);

    TGdsPoly* fGds = nullptr;
    TAdoEnLink* FAdoLnk = nullptr;
    bool FByloPloch = false, FJePKStav = false, FBylyDotcene = false;
    TSezTyp FJeXY2 = ss_qyd2;
    std::unique_ptr<TListGpCastiParcely> ListGpCastiKN, ListGpCastiPK, ListGpNove_2, ListGpSestavDily;
    std::unique_ptr<TGpDataObj> FAgp;
    TFixedMemRec dily{sizeof(TDilPlochGPN), 64}, dilyPK{sizeof(TDilPlochGPN), 64},
        dilyOld{sizeof(TDilPlochGPN), 64}, dilyOldPk{sizeof(TDilPlochGPN), 64};
    std::unique_ptr<TArealObj> PloKn, PloPk, PloPkN, PloKnN, PloDil, PloDilPK;
    std::unique_ptr<TGpPloMem> GplKn, GplKnN, GplPk, GplPkN;
    bool FDilyHotovo = false; // PDilyA: the parts are built
    bool Prepocitat = false, PkStav = false, JeTestMdb = true;
    int32_t nPK = 0, FNovID0 = 0, TypPloch = 0, SumDilu = 0;
    double pldily2 = 0;
    std::vector<int32_t> ListKN, ListPK;
    TDRect LimA{}, LimB{};
    TArealObj* ActPl = nullptr;

private:
    // Opens the drawing's plan file; true when the plan is new (no file yet).
    bool OpenGpTables();
    struct TParRow;
    // The PAR row of a parcel by its identifier, or by its number; false when there is none.
    bool NajdiPar(int64_t id, const TNParCisRec& cc, TParRow& row);
    void ZPar(TGpPloMemRecN& p, const TParRow& row, bool budovy);
    void TakeStored(TGpPloMem& t, TGpPloMemRecN& p, const TGpPloMemRecN& s, bool budovy, bool neIdent,
                    bool ploUz);
    static void TakeStoredPloUz(TGpPloMem& t, TGpPloMemRecN& p, const TGpPloMemRecN& s);
    bool AddCentroidParcel(TGpPloMem& t, int32_t index, TParRow& row);
    // The work database of the drawing's link, null without one; the look-up loop of a collection pass
    // reads it in one transaction, so that its look-ups lock the file once.
    platform::TDbConnection* Db() const;
    // The statement of sql on c, prepared once and kept while c is the link's connection.
    static platform::TDbStatement& Dotaz(std::unique_ptr<platform::TDbStatement>& q,
                                         platform::TDbConnection& c, const char* sql);
    std::unique_ptr<TDefTopoRec> Topo1;
    std::unique_ptr<TEBits> FBits;
    std::unique_ptr<platform::TDbStatement> FParQ, FBudQ; // NajdiPar's and ZPar's look-ups by id
};

// A new plan data object: what the start-up binds the work drawing's plan data to (BindGeomPlan).
std::unique_ptr<TGpDataPort> NewUGpData();
// The start-up's binding also makes the program's catalogues of plan texts; the end frees them (writing
// the markings when they changed).
void BindGeomPlan();
void UnbindGeomPlan();

} // namespace tarvo
