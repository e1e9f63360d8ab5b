// The parcel-number export without its window: the parcel texts of up to six groups collected with
// their MSLINKs, the runs of texts that would get the same MSLINK resolved by the user, and a copy of
// the drawing whose kept parcel texts carry their linkage, with a text file listing them.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TDgnObj;
class TDgnPcModel;
class TMemRec;

#pragma pack(push, 1)
// One parcel text (the fields where a naturally aligned record has them).
struct TExParCisRec {
    uint16_t MapID = 0;
    uint16_t Entity = 0;
    uint16_t ParStat = 0; // 1: excluded by the user
    uint16_t ParSkup = 0;
    uint16_t ParPod = 0;
    uint8_t Fill[2] = {};
    int32_t ParCis = 0;
    int32_t MsLink = 0;
    int32_t El_Ind = 0;
    TDPoint P;
};
#pragma pack(pop)
static_assert(sizeof(TExParCisRec) == 40 && offsetof(TExParCisRec, ParCis) == 12 &&
              offsetof(TExParCisRec, El_Ind) == 20 && offsetof(TExParCisRec, P) == 24);

class TExParCis {
public:
    // Err receives the lines of "ParCis.err" as the steps make them.
    TExParCis(TDgnObj& Dgn, std::vector<std::string>& Err);
    ~TExParCis();

    // Collects the parcel texts of the groups' records; Message says what was found. False when none.
    bool Collect(const TDgnPcModel& Groups, uint16_t MapID, uint16_t Entity);
    // The runs of equal MSLINKs: record positions in the table sorted by entity and MSLINK.
    std::vector<std::vector<int32_t>> ErrList;
    int32_t IndDupl = -1;
    // The next run's list lines, or none when every run is resolved (the table is then in file order).
    std::vector<std::string> NextRun();
    // The run shown resolved: the record of list line Chosen stays, the others are excluded.
    void ResolveRun(int32_t Chosen);
    // Writes the copy with the kept texts linked and the export file; the texts linked.
    int32_t Save(const std::string& OutDgn, const std::string& OutTxt, uint16_t DbTyp);

    std::string Message;
    int32_t Count() const;
    const TExParCisRec& Rec(int32_t i) const;

private:
    bool Reading(TDgnObj& D, TExParCisRec& r, bool report);
    void SortByIndex();

    TDgnObj& Dgn;
    std::vector<std::string>& Err;
    const TDgnPcModel* Groups = nullptr;
    std::unique_ptr<TMemRec> mmm;
};

} // namespace tarvo
