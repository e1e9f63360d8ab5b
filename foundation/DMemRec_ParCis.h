// Parcel-number lists read from text, CSV or dBASE files, and the parcel-area table of a geometric plan:
// parcel areas and land-use codes kept in a semicolon-separated text file beside the plan, written back
// when the table is freed.
#pragma once

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Parcels.h" // TParCisVFKA

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

// A parcel's line of a parcel list: KU;SK12;PC;POD;DIL;ZDP;KU_P, the last four empty when 0.
std::string ParCisCsvRadka(const TParCisVFKA& v);

// The parcels a user wants to find or mark in a drawing. Records are THlParCisRec_2; Cflag4 of an entry
// read has cf_Pod for a subdivision and cf_Dil for a part.
class THlParCis_N : public TMemRec {
public:
    // AJePCN is not used. POZEM_2_13 keeps land parcels on land use 13 as they are.
    THlParCis_N(bool ABezDuplicit, bool AJePCN, bool POZEM_2_13);

    // Also clears Dily.
    void Clear();
    // Every FStav to 0.
    void ClearFStat();

    // KU, ZDP, SK12, PC, POD, DIL (only while Dily is set) and KU_P, ascending.
    CompareType FCompJenPc(const void* P1, const void* P2) const;
    // FCompJenPc, then ElInd1 unless BezDuplicit.
    CompareType FCompPc(const void* P1, const void* P2) const;
    // Index, then FCompPc.
    CompareType FCompIndex(const void* P1, const void* P2) const;
    CompareType FElInd1(const void* P1, const void* P2) const;
    void SortPC();

    // Reads a list of plain numbers, numbers with "/" subdivisions, ";" or "," columns (with or without
    // a header of known column names), the cadastral register's columns, or a dBASE table (".DBF") with
    // named columns. ATyp 0 replaces the list, 1 adds the parcels not yet held, 2 removes the parcels
    // named. ISKN tells whether the file has the register's layout. Returns Count, 0 for no file name,
    // -1 for a text layout not recognised (the list then stays as cleared or as it was). Lines with a
    // value that is no whole number are skipped.
    int32_t NactiParcis(const std::string& jm, bool& ISKN, int32_t ATyp);
    // One line per entry: KU;SK12;PC;POD;DIL;ZDP;KU_P, the last four empty when 0.
    void SaveToCSV(const std::string& FileName);
    // The defining point of the entry's element through GetDefXY; false without callback, entry, or an
    // element index above 2.
    bool GetDefBod(const THlParCisRec_2* PRec, double& X, double& Y) const;

    // Some entry has a part number; parts then take part in the comparisons.
    bool Dily() const { return FDily; }
    void SetDily(bool Value) { FDily = Value; }
    bool BezDuplicit() const { return FBezDuplicit; }

    TGetDefBodFn GetDefXY;
    // The territory of an entry whose line gives none.
    int32_t AKatuze_Kod = 0;

private:
    int32_t NactiText(const std::string& jm, bool& ISKN, int32_t ATyp);
    void NactiDbf(const std::string& jm, bool& ISKN, int32_t ATyp);
    // Sorted while reading with BezDuplicit, so that equal parcels are refused, and while merging or
    // removing, so that parcels are found by binary search; else sorted at the end.
    void ZacniCteni(int32_t ATyp);
    void KonciCteni();
    // The entry of one source line: appended, skipped or removed as ATyp says.
    void Zarad(TParCisVFKA v, int32_t radek, int32_t ATyp);
    // The first entry equal by FCompJenPc, -1 when none.
    int32_t NajdiJenPc(const THlParCisRec_2& r);

    bool FDily = false;
    bool FBezDuplicit;
    bool FPOZEM_2_13;
};

// A parcel list's entries sorted by parcel number alone (FCompJenPc), for looking rows up in it.
class THlParCisSorted {
public:
    explicit THlParCisSorted(THlParCis_N& list);
    // The entry of the number; nullptr when none.
    const THlParCisRec_2* Find(const TParCisVFKA& ciV) const;
    // Every entry of the number (a list may hold it more than once), in the list's order.
    std::vector<THlParCisRec_2*> FindAll(const TParCisVFKA& ciV) const;

private:
    THlParCis_N& FList;
    std::vector<THlParCisRec_2*> FRecs;
};

#pragma pack(push, 1)
struct TPlochaVfkRec {
    TParCisVFKA ccV;
    int32_t Kult = 0; // land-use code
    int32_t Vym = 0;  // area
};
#pragma pack(pop)
static_assert(sizeof(TPlochaVfkRec) == 29);

class TPlochyVfkGpObj {
public:
    TPlochyVfkGpObj();
    // Writes the table back to its file; a failure then cannot be reported and leaves the old file.
    ~TPlochyVfkGpObj();
    TPlochyVfkGpObj(const TPlochyVfkGpObj&) = delete;
    TPlochyVfkGpObj& operator=(const TPlochyVfkGpObj&) = delete;

    // Adds the records of the file (another file than the current one clears the table first); a parcel
    // already held is refused. Returns Count.
    int32_t LoadPlochy(const std::string& jm);
    // Land-use code and area of the parcel; 0, 0 and false when absent.
    bool NajdiParcelu(const TParCisVFKA& ccV, int32_t& Kult, int32_t& Vym);
    // Writes the header and one line per record; raises the writer's error.
    void UlozPlochy();
    TMemRec& plMem() { return *FplMem; }
    int32_t Count() const { return FplMem->Count(); }
    // A table that is only read does not write its file when it goes.
    bool UlozitPriUvolneni = true;

private:
    std::string FJmFile;
    std::unique_ptr<TMemRec> FplMem;
};

} // namespace tarvo
