// The import of points from other lists: the places of a work drawing and of its list searched in the other
// open coordinate lists, a place replaced by a point found near it, by the user's choice or automatically
// when exactly one was found close enough, every replacement written to the protocol "_RES.PRN".
#pragma once

#include "display/r_tree.h"
#include "pointlists/SezWorkSour.h" // TWorkSourRec2

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TGdsPoly;
class TWorkSour;
class TXyzObj0;
class TxFile;

// A place left to the user: its records zA..kA and the points found zB..kB in the work list (1-based).
struct TResIndErr {
    int32_t zA = 0;
    int32_t kA = 0;
    int32_t zB = 0;
    int32_t kB = 0;
    uint16_t Flag = 0;
};

// More lists are not searched.
constexpr int32_t MaxResXyz = 64;

class TQydBodyRes {
public:
    // The drawing's own list and the other open lists (those beyond 64 in all are left out).
    TQydBodyRes(TGdsPoly& g, const std::vector<TXyzObj0*>& jine);
    ~TQydBodyRes();
    TQydBodyRes(const TQydBodyRes&) = delete;
    TQydBodyRes& operator=(const TQydBodyRes&) = delete;

    // The other open lists as they are now (a list closed meanwhile is no longer searched).
    void SetJine(const std::vector<TXyzObj0*>& jine);
    int32_t nResXyzA() const { return int32_t(FResXyzA.size()); }
    TXyzObj0* ResXyz(int32_t i) const { return FResXyzA[size_t(i)]; }
    // "Start hledání": every place searched within polomer1 (m); with jeAuto a place with exactly one point
    // of one other list within polomer2 and no control point is replaced at once, the others with a find
    // are left to the user in mErr.
    void Start(double polomer1, double polomer2, bool jeAuto);
    // The records of place i, and the points found for it.
    std::vector<TWorkSourRec2> MistoA(int32_t i);
    std::vector<TWorkSourRec2> MistoB(int32_t i);
    // Place i replaced by its found point k; true when every record of the place was replaced.
    bool Zamen(int32_t i, int32_t k);
    // The window's caption: places examined, identical, replaced automatically / left to the user.
    std::string Caption() const;

    std::vector<TResIndErr> mErr;
    int32_t nn0 = 0, nn1 = 0, nn2 = 0, nn3 = 0;
    int32_t nZmen = 0;

private:
    struct TBodRes {
        int32_t Seznam = 0;
        int32_t Index = 0;
    };
    void OtevriPrn();
    void Prn(const std::string& s);
    void Index();
    void Vyber();
    void Hledej(double polomer1, double polomer2, bool jeAuto);
    bool Nalezeny(const TBodRes& b, TWorkSourRec2& w) const;
    bool Nahrad(const std::vector<TWorkSourRec2>& misto, TWorkSourRec2 b);
    std::string RadekPrn(const TWorkSourRec2& w, int32_t seznam, const std::string& text) const;
    bool JeBodPole(const TWorkSourRec2& w) const;

    TGdsPoly& FGds;
    std::vector<TXyzObj0*> FResXyzA;
    std::unique_ptr<TWorkSour> wsez;
    TRTree tree;
    std::vector<TBodRes> FBody; // the tree's entries: identifier k + 1
    std::unique_ptr<TxFile> FPrnL;
    int32_t DesM = 2;
};

} // namespace tarvo
