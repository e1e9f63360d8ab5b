// The land-consolidation tables of the area window ("XLS pro JPÚ"): the parcels of the last run's numbered
// areas with their land use and title deed, their soil-quality parts and their protection codes, and the
// three workbooks they go into.
#pragma once

#include "platform/DataSet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class THlParCis_N;
class TPlochy1;

class TJpuTabulky {
public:
    TJpuTabulky();
    // The parcels, their soil-quality parts and their protection codes, fields as the page's grid titles
    // them.
    platform::TDataSet CdsXlsJpu, CdsBonity, CdsOchr;

    // The tables made afresh from the areas with a numeric parcel number, with filtr only those whose number
    // the list holds (by number alone): the land use of the first land-use symbol, the database's where the
    // area has none, the title deed and the soil-quality parts from the drawing's database link. An area
    // that fails is left out.
    void NaplnJpu(TPlochy1& pl, THlParCis_N* filtr);
    // "Parcel:%d  Bonit:%d Ochrany:%d" of the three tables' records.
    std::string Stav() const;
    // The parcels into "JPU_%-3.3d.xlsx" of the cadastral area in the folder, the soil-quality parts into
    // "JPU_BON.xlsx" and the protection codes into "JPU_RZO.xlsx" when they have records, each on the sheet
    // "JPU" under the grid's titles. The files written.
    std::vector<std::string> UlozXlsJpu(const std::string& slozka, int32_t katuze) const;

private:
    void Vytvor();
};

} // namespace tarvo
