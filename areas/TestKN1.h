// The parcel-number check against the work database: the drawing's parcel-number centroids matched with
// the database's parcels. Three results: numbers of the drawing without a database parcel, numbers the
// drawing holds more than once, and database parcels without a centroid; kept current while centroids
// come and go.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TCentrIndex2

#include "foundation/SIGLIB.h" // TDPoint

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::platform {
class TDbConnection;
class TDbfTable;
} // namespace tarvo::platform

namespace tarvo {

enum TMapJmDbPar : uint8_t;

// A row of the result table: a database parcel of a checked group, with the centroid that stands for it.
struct TTestKnRadek {
    int32_t Katuze = 0;
    int16_t ZDP = 0;  // evidence: 0 KN, 3 EN, 4 PK, 6 GP
    int16_t sk12 = 0; // numbering series: 1 building, 2 land
    double parcis = 0;
    int16_t parpod = 0;
    int32_t pardil = 0;
    double vymera = 0;
    int16_t druhpoz = 0;
    std::string mapa;
    int32_t ind = -1; // element number of the centroid, -1 when none
    int32_t LVCIS = 0;
    int32_t KuPuv = 0;
};

// An item of the two lists: the parcel's display text and the centroid's element number.
struct TTestKnPolozka {
    std::string Text;
    int32_t ElInd = 0;
    friend bool operator==(const TTestKnPolozka&, const TTestKnPolozka&) = default;
};

// The checked parcel groups, codes 1 .. 12 of ParcTypeCode.
using TParcSkupiny = std::bitset<16>;

// What the database gives for a check: every parcel (whatever its group) as a record to match centroids
// with, the rows of the checked groups, the territories met and the group codes found among those rows.
struct TTestKnDatabaze {
    std::vector<TCentrIndex2> Parcely;
    std::vector<TTestKnRadek> Radky;
    std::vector<int32_t> Katuze;
    TParcSkupiny Nalezene;
    // How the drawing's centroids meet it: a land parcel of land kind 13 held in the building series is
    // matched in the land series (a dBASE table: only when the drawing's centroids are of type 0); only
    // centroids of JenKatuze (0: of any territory) give a row its centroid.
    bool Rada1000 = true;
    int32_t JenKatuze = 0;
};

// A dBASE parcel table of the drawing's link (its folder and file name), its columns mapped onto the
// known ones. Raises "Databaze <name> ma chybnou strukturu!" when they do not map, and the reader's error
// for a name with folder parts or a missing or damaged table.
class TTestKnDbf {
public:
    TTestKnDbf(const std::string& Folder, const std::string& Jmeno);
    ~TTestKnDbf();
    bool Ma(TMapJmDbPar Sloupec) const;
    // A value of a row; 0 or an empty text for a column the table lacks or a value that does not convert;
    // a whole number beyond ±Mez is 0 too.
    int64_t Cislo(uint32_t Radek, TMapJmDbPar Sloupec, int64_t Mez = INT32_MAX) const;
    double Realne(uint32_t Radek, TMapJmDbPar Sloupec) const;
    std::string Text(uint32_t Radek, TMapJmDbPar Sloupec) const;
    // The rows not deleted, in file order.
    std::vector<uint32_t> Radky() const;

private:
    std::unique_ptr<platform::TDbfTable> FTab;
    std::vector<int32_t> FPole; // per known column: the table's field, -1 when absent
};

// The territories of the table's territory column, ascending, a blank one the drawing's; the drawing's alone
// without that column.
std::vector<int32_t> TestKnKatuzeDbf(const TTestKnDbf& T, int32_t AKatuze);
// Every parcel of the table for a check; rows without a territory count as AKatuze. The group follows the
// evidence and series columns when the table has them, else PARSKUP; a parcel is matched with centroids by
// its territory, group, number and sub-number (no part, no former territory).
TTestKnDatabaze TestKnNactiDbf(const TTestKnDbf& T, int32_t AKatuze, int32_t CetntrTyp, const TParcSkupiny& PSS);

// The statement that reads the parcels of data state 0 from the work database: the ownership sheets and
// map sheets joined when their tables are there, the territories as bound parameters (none: all).
std::string TestKnDotaz(bool JeTel, bool JeMaplis, size_t PocetKatuze);
// Runs it; raises the database's error.
TTestKnDatabaze TestKnNacti(platform::TDbConnection& Db, bool JeTel, bool JeMaplis,
                            const std::vector<int32_t>& Katuze, const TParcSkupiny& PSS);

class TTestKnVysledek {
public:
    // The match of the drawing's centroids, read in index order, with the database: rows get their
    // centroid; the centroids without a database parcel go to the list without link, repeats of a number
    // beyond its database parcels to the duplicates. A land parcel of land kind 13 held in the building
    // series (0x1000) is matched in the land series.
    void Nacti(TTestKnDatabaze Db, std::vector<TCentrIndex2> Centroidy);

    // A centroid stored (or restored) while the check is open; nothing when the index holds no centroid
    // of its number (NaCisle 0).
    void AppendPC(const TCentrIndex2& pp, int32_t NaCisle);
    // A centroid removed from the index; NaCisle centroids of its number are left there.
    void DeletePC(const TCentrIndex2& pp, int32_t NaCisle);

    // The rows without a centroid (the free numbers), or those of one ownership sheet; indexes of Tab.
    std::vector<size_t> Volna() const;
    std::vector<size_t> NaLV(int32_t Lv) const;
    // The row of the key, else the last row before it (the first row when none is before); Tab.size()
    // for an empty table.
    size_t NejblizsiRadek(int32_t Katuze, int32_t ZDP, int32_t Sk12, double ParCis) const;
    // The evidence codes ("0", "3", "4", "6") and numbering series ("1", "2") of the groups found.
    std::vector<std::string> ZdpNalezene() const;
    std::vector<std::string> Sk12Nalezene() const;

    std::vector<TTestKnRadek> Tab; // in the order of territory, evidence, series, number, sub-number, part
    std::vector<TTestKnPolozka> BezVazby, Duplicity;
    TParcSkupiny Nalezene;
    std::vector<int32_t> Katuze;

private:
    TTestKnRadek* Najdi(const TParCisVFKA& v, bool sDilem);
    TCentrIndex2 VRadeDb(TCentrIndex2 c) const;

    bool FRada1000 = true;
    int32_t FJenKatuze = 0;
};

#pragma pack(push, 1)

// A database parcel or a drawing centroid of the building-parcel check.
struct TKul13Rec {
    int32_t KU = 0;
    int32_t PC = 0;
    int32_t ZDP = 0;  // 0 KN, 3 EN, 4 PK, 6 GP
    int32_t SK12 = 0; // 1 building parcel, 2 land parcel
    uint16_t POD = 0;
    uint16_t DIL = 0;
    int32_t KuPuv = 0;
    int32_t DRUPOZ = 0; // land kind of a database parcel
    int32_t ElInd = 0;  // element of a centroid
};

#pragma pack(pop)

static_assert(sizeof(TKul13Rec) == 32);

// The order of both tables: territory, evidence, number, sub-number, part, series.
bool CompKul13Rec(const TKul13Rec& a, const TKul13Rec& b);
// A centroid against a database parcel, the series left out: -1, 0 or 1.
int32_t CompKul13Key(const TKul13Rec& a, const TKul13Rec& b);

// A finding of the check: "D" no database parcel, "1" or "2" the series against the land kind or the
// database's series; with the centroid's element.
struct TKul13Nalez {
    char Kod = 'D';
    int32_t ElInd = 0;
    friend bool operator==(const TKul13Nalez&, const TKul13Nalez&) = default;
};

// The database's parcels of data state 0 for the check.
std::vector<TKul13Rec> Kul13Databaze(platform::TDbConnection& Db);
// The parcels of groups 1 and 2 of a dBASE table (PARSKUP below 3), of the territory column when it holds
// one, else of AKatuze.
std::vector<TKul13Rec> Kul13DatabazeDbf(const TTestKnDbf& T, int32_t AKatuze);
// The centroids matched with the database parcels, both in CompKul13Rec order; centroids past the last
// database parcel and parcels without a centroid are not reported. Pozem213: the drawing keeps land
// parcels of land kind 13 in the land series (no KN findings).
std::vector<TKul13Nalez> Kul13Porovnej(std::vector<TKul13Rec> Db, std::vector<TKul13Rec> Vykres,
                                       bool Pozem213);

// The protocol "_KN.TXT": the heading with the time, the drawing and the parcel table, the numbers without
// a database parcel and the duplicates with the coordinates of their elements (those Poloha cannot reach
// left out), then the rows of the view without a centroid, each block with its count.
std::vector<std::string> TestKnProtokol(const TTestKnVysledek& V, const std::vector<size_t>& Pohled,
                                        const std::string& Cas, const std::string& Qyd,
                                        const std::string& Spi,
                                        const std::function<std::optional<TDPoint>(int32_t ElInd)>& Poloha);

} // namespace tarvo
