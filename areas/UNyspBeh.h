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
} // namespace platform

class TAbstractRepos;
class TArealObj;
class TPlochy1;

class TNyspaBeh {
public:
    explicit TNyspaBeh(TAbstractRepos& repos);
    ~TNyspaBeh();
    TNyspaBeh(const TNyspaBeh&) = delete;
    TNyspaBeh& operator=(const TNyspaBeh&) = delete;

    // The drawing side for the area kind: the areas of the current-state boundaries (mask 63) and of the
    // former-state ones (64), numbered; a "G" record per numbered area (its copy, hidden, in PloVypln),
    // sorted by the key; the findings of the current state.
    void Vykres(int32_t typPloch);
    // The database side: the parcels of the work database in their current state in the drawing's
    // territories, the ownership sheet of each from the title-deed table when there is one; sorted by the
    // key.
    void Databaze(platform::TDbConnection& db);
    // The merge of both sides, its sums and the result table; each coloured area gets its deviation.
    void Porovnej(platform::TDataSet& table);
    // The areas of the table's rows shown in their colour when their rounded deviation is in the range,
    // the others hidden; the number shown.
    int32_t Obarvi(const platform::TDataSet& table, const TNyspaErrFill& f);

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
    void Zaznamy(TArealObj& P);
    TAbstractRepos& FRepos;
    std::unique_ptr<TPlochy1> FPlochy;
};

} // namespace tarvo
