// What the cadastral window does in the work drawing it serves, without widgets: the walk of the query
// result's parcels, their numbers as CSV lines, and the centroids of a parcel's neighbours selected.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TDataSet;
}
class TGDSource;
class TGdsDbLink;
struct TCentrIndex2;
struct TKnSoused;

// The rows of the result that give a parcel key through the link's column map, from the first: the
// table's controls are off and its position is kept meanwhile; a row that fails is skipped; the step
// stops the walk by returning true.
void ForEachTbHl(platform::TDataSet& tb, TGdsDbLink& link,
                 const std::function<bool(const TCentrIndex2&)>& step);

// The CSV line of a parcel: territory, series and stem number, then the subdivision, the part, the
// register kind and the territory of origin, each empty when 0.
std::string ParcelaCsv(const TCentrIndex2& key);
// "Parcely do CSV": a line a row of the result, the file written whole; the number of lines.
int32_t ParcelyDoCsv(platform::TDataSet& tb, TGdsDbLink& link, const std::string& file);

// "Vyber v grafice": the centroids of the neighbours (parcels of territory ku) selected in the work drawing
// in one batch; a land parcel of land kind 13 the drawing lacks under series 2 is looked for under series 1.
// The number of elements selected anew; 0 without a work drawing.
int32_t VyberSousedy(TGDSource* own, int32_t ku, const std::vector<TKnSoused>& list);

} // namespace tarvo
