// The crossing pass over the line grid of a store: every crossing of two lines that share a grid cell is
// filed once per line, the lines are split at their crossings from their ends towards their starts, the
// crossings get points of the coordinate list, and the new line ends are linked to them.
#pragma once

#include "display/PolyOci0.h"            // TListPolyID
#include "foundation/DCisBod.h"          // TCisloBoduKM
#include "foundation/DSysUtil_Parcels.h" // TKK2Rec
#include "foundation/DSysUtil_Select.h"  // TObjSelect
#include "pointlists/SezWorkSour.h"      // TWorkSourRec2
#include "pointlists/SezXYZ0.h"          // TDSezRec_2
#include "store/DWorkObj_Vert.h"         // TLyxInsBodL

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TElemObj;
class TIntersectObj;
class TMemRec;
class TObjSelectMem;
class TXyzObj0;
class TStoreProgress;

#pragma pack(push, 1)

// One line's side of a crossing: the line, the point and the position kind and vertex index on it; the
// defining points of the crossing (an index into the run's table, -1 none); the distance of the point from
// the vertex that starts its segment.
struct TPrusSortRec {
    TObjSelect e;
    int32_t IndP = -1;
    double d = 0;
};

// The defining points of a crossing of two straight segments: the ends of the first line's segment, of the
// second line's, a number not used here, and the quality codes of the four ends.
struct TPrusCbRec {
    TCisloBoduKM ca1, ca2, cb1, cb2, cp;
    TKK2Rec tp[4];
};

#pragma pack(pop)

static_assert(sizeof(TPrusSortRec) == 82 && offsetof(TPrusSortRec, IndP) == 70);
static_assert(sizeof(TPrusCbRec) == 68 && offsetof(TPrusCbRec, tp) == 60);

// Position kinds of a line in a crossing.
constexpr int32_t pkNaVrcholu = 1; // on an inner vertex
constexpr int32_t pkVUsecce = 2;   // inside a straight segment
constexpr int32_t pkPrekryv = 3;   // an end of a collinear overlap inside a segment

// The list point nearest to p within tol becomes the list's current point; false when there is none.
bool BodSeznamuBlizko(TXyzObj0& list, const TDPoint& p, double tol);

// The position kind and vertex index of a side of a crossing record.
int32_t PrusKind(const TObjSelect& e);
int32_t PrusVert(const TObjSelect& e);

// One run of the crossing pass; lives for one call.
class TAbstractReposProtni {
public:
    explicit TAbstractReposProtni(TAbstractRepos& aOwn);
    ~TAbstractReposProtni();
    TAbstractReposProtni(const TAbstractReposProtni&) = delete;
    TAbstractReposProtni& operator=(const TAbstractReposProtni&) = delete;

    // The grid pass and the whole run; nlX then holds the result count. An exception of the grid pass
    // passes on after the records filed so far were worked.
    void KrizeniHran();

    TAbstractRepos& FOwn;
    std::unique_ptr<TIntersectObj> Inter;
    std::unique_ptr<TListPolyID> poci;
    int32_t npr = 0;
    int32_t aOid = 0;
    int64_t IDO0 = 0, IDO = 0;
    std::unique_ptr<TObjSelectMem> PrusX;
    TPrusSortRec oxx, xx;
    TPrusCbRec CbPr;
    std::unique_ptr<TMemRec> mCbPr;
    std::vector<TPrusSortRec> ssm;
    TLyxInsBodL wVe;
    TWorkSourRec2 wr0;
    TDPoint wpo, wpp;
    TKK2Rec wKK;
    TDSezRec_2 Bod;
    int32_t Pid = 0;
    int32_t nlX = 0;
    int64_t nTests = 0; // span pairs the grid pass tested
    TObjSelectMem* FPrusM = nullptr;
    bool FProgress = false;
    bool FJenTest = false;

private:
    void GridPass(const TStoreProgress& run);
    // Line A's and line B's record of a crossing: L's side, M the other line's.
    void FileSide(const TObjSelect& L, const TObjSelect& M, TElemObj& lineL, TElemObj* lineM);
    void RozdelHrany();
    // Splits the loaded line by the record; false when nothing was split.
    void SplitAt(const TPrusSortRec& r);
    void AddWork(int32_t oid, int32_t idv, const TLPoint& xy, const TLPoint& pol, const TKK2Rec& kk,
                 int32_t indP, bool bezCisel);
    void TailWork(TElemObj& tail, int32_t n, int32_t from, int32_t to);
    void PointsForWork();
    void LinkVertices();
    void CountLinks();
    void Protocol(const TPrusCbRec& cb);
};

} // namespace tarvo
