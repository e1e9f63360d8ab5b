// The drawing's centroids against the parcels of its VFK work database, without the window: each centroid
// index record's result (nic1: 0 neither, 1 the same PAR_ID, 2 the centroid has none, 3 another PAR_ID,
// 4 a PAR_ID of a parcel the database lacks), the row text, the removal of wrong identifiers and the
// building-series flag set from the database or the territory's numbering.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

class TAbstractRepos;
class TMemRec;
class TPrehledKUPort;
struct TCentrIndex2;
struct TNParCisRec;

// The results into the store's centroid index against the database's parcels (mmm, as VfkParToTestMem makes
// them); true when some centroid the removal may change has result 3 or 4.
bool TestujCentroidy(TAbstractRepos& r, TMemRec& mmm);
// The same over the index as it stands: a centroid the store entered since gets its result too.
bool HodnotCentroidy(TAbstractRepos& r, TMemRec& mmm);
// The list row of a centroid record.
std::string RadekTestu(const TCentrIndex2& c);
// "Odstraň chybné PAR-ID": centroids of another result than 1 lose their exchange-data mark, those of
// result 3 or 4 their PAR_ID; the number of elements written. An exchange-data original cancelled already
// ("*") stays as it is: it records the exchange data's state, and its change was written beside it.
int32_t OdstranChybnePARID(TAbstractRepos& r);
// "Nastav Sk1->Sk2": the KN building-series centroids noted 0x1000 by the database's numbering of the
// parcel (testStavebni: -2 not applicable, -1 no row, 0 found with the series in sk), else by the
// territory's (1 with two series, 2 with one); the number of elements written.
int32_t NastavSk1Sk2(TAbstractRepos& r, const std::function<int32_t(const TNParCisRec&, int32_t& sk)>& testStavebni,
                     TPrehledKUPort& prehled);

} // namespace tarvo
