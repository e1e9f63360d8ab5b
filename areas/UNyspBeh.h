// A comparison run of a drawing's parcels with its cadastral work database: the drawing side (the closed
// areas of the current state, then of the former state, numbered, with their land use), the database side
// (the parcel table with the ownership sheets), the merge with its sums and findings, and the areas to
// colour by their deviation. No widgets; the window areas/qt/UNyspComp shows it.
#pragma once

#include "areas/UNyspComp.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TDataSet;
class TDbConnection;
class TDbStatement;
} // namespace platform

class TAbstractRepos;
class TArealObj;
struct TNParCisRec;
class TGdsPoly;
class TPlochy1;

// The symbol the code lists and the drawing's catalogue prescribe for a database record (its land type
// and use); code 0 of land type 2 is "301", of land type 13 without use "402". The code lists are read
// first; "Nenalezeny číselníky ISKN" when they are missing.
TNyspaZnak NyspaOcekavany(const TGdsPoly& qyd, const TNyspaRec_& n);
// The database side of a comparison: an "N" record of every parcel of the work database in its current state
// in the territories, with the ownership sheet from the title-deed table when there is one; sorted by the
// key.
std::vector<TNyspaRec_> NyspaDatabaze(platform::TDbConnection& db, const std::vector<int32_t>& kuList);
// The statement the database side is read with (its parameters the territories; the parcel's row id last),
// how many parcels the territories hold and whether there is a title-deed table.
struct TNyspaDotaz {
    std::string Sql;
    int64_t Parcel = 0;
    bool Tel = false;
};
TNyspaDotaz NyspaDatabazeDotaz(platform::TDbConnection& db, const std::vector<int32_t>& kuList);
// Binds the territories to the statement's parameters, in order (those of NyspaDatabazeDotaz).
void BindKu(platform::TDbStatement& stmt, const std::vector<int32_t>& kuList);
// The comparison key of a parcel number of the drawing (the rest of the record empty): territory, source and
// numbering kinds, number, subdivision, part and territory of origin.
TNyspaRec_ NyspaKlic(const TNParCisRec& c);

class TNyspaBeh {
public:
    // ku: the drawing's territory (its source's cadastral area).
    TNyspaBeh(TAbstractRepos& repos, int32_t ku);
    ~TNyspaBeh();
    TNyspaBeh(const TNyspaBeh&) = delete;
    TNyspaBeh& operator=(const TNyspaBeh&) = delete;

    // The drawing side for the area kind: the areas of the current-state boundaries (mask 63) and of the
    // former-state ones (64), numbered; a "G" record per numbered area (its copy, hidden, in PloVypln),
    // sorted by the key; the findings of the current state. Without predchozi the current state only.
    void Vykres(int32_t typPloch, bool predchozi = true);
    // The drawing's centroid index made, and the territories the database side reads taken from it: those
    // of the drawing's parcel numbers, the drawing's own when they name none (KuList).
    void Centroidy();
    // The database side in the drawing's territories (NyspaDatabaze).
    void Databaze(platform::TDbConnection& db) { N = NyspaDatabaze(db, KuList); }
    // The merge of both sides, its sums and the result table (of the rows keep keeps); each coloured area
    // gets its deviation.
    void Porovnej(platform::TDataSet& table, const TNyspaFiltr& keep = {});
    // The result table of the merged records again.
    void Tabulka(platform::TDataSet& table, const TNyspaFiltr& keep);
    // The areas of the table's rows (those given) shown in their colour when their rounded deviation is in
    // the range, the others hidden; the number shown.
    int32_t Obarvi(const platform::TDataSet& table, const std::vector<int32_t>& rows, const TNyspaErrFill& f);

    // The land-use symbols of the database parcels placed in the drawing, each where the role lets it:
    // at every parcel number of the centroid index found in the database (N read), or beside the number
    // inside each area whose symbol differs (G and N read, area kind 1). The count placed; every view
    // is redrawn when one was.
    int32_t ZnackyNaCentroidy(TGdsPoly& qyd, int32_t role);
    int32_t ZnackyDoPloch(TGdsPoly& qyd, int32_t role);

    std::vector<TNyspaRec_> G, N, Merged;
    TNyspaSums Sums;
    // "Plochy bez parcelního čísla    : %d" … with the areas of several numbers and the numbers outside.
    std::vector<std::string> Nalezy;
    int32_t BezCentr = 0, VicCentr = 0;
    // The territories of the drawing's numbered areas, ascending; the database side reads only these.
    std::vector<int32_t> KuList;
    // The areas of the "G" records in their order (VyplnInd); their deviation in P_GP, hidden by BruS 1.
    std::unique_ptr<TArealObj> PloVypln;

private:
    void Uzemi();
    void Zaznamy(TArealObj& P);
    TAbstractRepos& FRepos;
    int32_t FKu;
    std::unique_ptr<TPlochy1> FPlochy;
};

} // namespace tarvo
