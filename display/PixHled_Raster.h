// Search indexes for finding the closed area around a point and the objects near it over a whole
// drawing: a raster of square cells that lists the objects passing through each cell, kept in a sorted
// temporary record file with a row index, and a tree of the objects' bounding boxes. The geometric
// tests against one object belong to the subclasses of the drawing that is searched.
#pragma once

#include "display/PixHled_Lists.h" // TPrusRovOsXObj, TObjSelectMem
#include "display/r_tree.h"        // TRTree
#include "foundation/SIGLIB.h"
#include "foundation/SIGLIB_Transf.h" // T2DTransf, TDataTransfObj

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tarvo {

class TFile_Rec;
class TGDSource;
class TMemRec;

#pragma pack(push, 1)

// One object passing through one cell: the record of the cell files.
struct TWorkRasterRec {
    uint16_t X = 0; // cell column
    uint16_t Y = 0; // cell row
    int32_t IDO = 0;

    // The cell as one value, X in the low word: ordered as unsigned it runs by row, then column.
    uint32_t OKO() const { return uint32_t{X} | uint32_t{Y} << 16; }
    void SetOKO(uint32_t v) {
        X = static_cast<uint16_t>(v);
        Y = static_cast<uint16_t>(v >> 16);
    }
    TWPoint xy() const { return {X, Y}; }
    void SetXy(const TWPoint& w) {
        X = w.X;
        Y = w.Y;
    }
};

// One row of a sorted cell file: its first and last column and record (numbered from 1).
struct TWorkRastIndRec {
    uint16_t Y = 0;
    uint16_t X1 = 0;
    uint16_t X2 = 0;
    uint16_t Flag = 0;
    int32_t A1 = 0;
    int32_t A2 = 0;
};

#pragma pack(pop)

static_assert(sizeof(TWorkRasterRec) == 8 && offsetof(TWorkRasterRec, Y) == 2 &&
              offsetof(TWorkRasterRec, IDO) == 4);
static_assert(sizeof(TWorkRastIndRec) == 16 && offsetof(TWorkRastIndRec, Flag) == 6 &&
              offsetof(TWorkRastIndRec, A1) == 8 && offsetof(TWorkRastIndRec, A2) == 12);

// Bits of THledRas_Tree_::HlStat.
enum : uint32_t {
    hs_Filled = 1,     // the subclass has filled the index with objects
    hs_Extrems = 2,    // Extrems is set
    hs_KeepTransf = 4, // SetExtrems keeps the present raster transforms
};

// Receives every cell an object passes through.
using TPutPixel = std::function<void(const TWorkRasterRec& Pix)>;

// The common contract of both indexes. Operations that only a subclass can give raise EAbstractError.
// O is the caller's area object, passed untyped as the searched drawings differ.
class THledRas_Tree_ {
public:
    THledRas_Tree_();
    virtual ~THledRas_Tree_();
    THledRas_Tree_(const THledRas_Tree_&) = delete;
    THledRas_Tree_& operator=(const THledRas_Tree_&) = delete;

    virtual void SetExtrems(const TDRect& T);
    // Appends to pr one record per crossing of object Ido with the horizontal line through P, S being
    // the crossing's X. Ind is the subclass's own counter over one scan, 0 at its start.
    virtual void NajdiPrusRovnoOsaX(const TDPoint& P, int32_t Ido, TPrusRovOsXObj& pr, int32_t& Ind);
    // Appends object IDO to pr when it lies near P by the subclass's rule; tol is the comparison
    // tolerance.
    virtual void NajdiBlizKonec(const TDPoint& P, int32_t IDO, TPrusRovOsXObj& pr, double tol);
    // Fills prus0 with the crossings of the horizontal line through P; true when there are any.
    virtual bool BlizObjPixStart(const TDPoint& P);
    // Fills prus1 with the objects near P.
    virtual void BlizObjPix(const TDPoint& P, double okoli);
    // Prepares the search of the objects inside the area object O.
    virtual void StartEnklav(void* O);
    // Sets mm to sort by identifier and appends the objects found inside O, then those of the outline.
    virtual void ZpracEnklav(TObjSelectMem& Obvod, void* O, TMemRec& mm);
    // Builds the index from the objects of the drawing R and returns their number.
    virtual int32_t DrawAbstrRepos(TGDSource* R);
    // P lies in Extrems (1e-8 tolerance) and Extrems is set.
    virtual bool PointInExtrems(const TDPoint& P) const;

    uint32_t HlStat = 0;
    TDRect Extrems;
    TObjSelect Osel;                       // working selection of the subclasses
    std::unique_ptr<TPrusRovOsXObj> prus0; // crossings of the horizontal line through P_0
    std::unique_ptr<TPrusRovOsXObj> prus1; // objects near the point
    TDPoint P_0;                           // the point of the last BlizObjPixStart
    double FOkoli = 0;                     // the radius of the last BlizObjPix
};

// The raster variant. Cells are emitted after the last SetExtrems: a larger area rebuilds the
// transforms but does not re-grid cells already emitted.
class THledRaster_ : public THledRas_Tree_ {
public:
    THledRaster_();
    ~THledRaster_() override;

    // Keeps the raster when it is set and T lies within Extrems.
    void SetExtrems(const TDRect& T) override;
    double Krok() const { return Fkrok; }

    // The cell of a world point; coordinates below the raster give 0, beyond it 65535.
    TWPoint DpToWp(const TDPoint& P) const;
    // The lower-left corner of a cell.
    TDPoint WpToDp(const TWPoint& W) const;
    // Appends to RasterStream (DoPutPixel's usual target).
    void PutPixel(const TWorkRasterRec& Pix);

    // Hand the cells of a point, segment, circle or arc through three points to DoPutPixel, never the
    // same cell twice in a row.
    void DPointOci(const TDPoint& b1, int32_t IDO);
    void LineOci(const TDPoint& b1, const TDPoint& b2, int32_t IDO);
    void CircleOci(const TDPoint& Sk, double Rk, int32_t IDO);
    void Arc3BOci(const TDPoint& b1, const TDPoint& b2, const TDPoint& b3, int32_t IDO);

    // Sorts a cell file, drops repeated records and rebuilds aInd as its row index. aStream becomes
    // the sorted file; for EInd it is emptied, keeping only the index.
    void SortPix(std::unique_ptr<TFile_Rec>& aStream, TMemRec& aInd);
    // A new temporary cell file ("$.$"), mapped so that its records can be read in place.
    static std::unique_ptr<TFile_Rec> NewCellFile();

    // By the cell (row, then column), then IDO.
    CompareType CompWPoint(const void* a, const void* b) const;
    // TDPoint by X, then Y.
    CompareType CompDPoint(const void* p1, const void* p2) const;
    // Row index entries by Y.
    CompareType CompIndY(const void* a, const void* b) const;

    bool BlizObjPixStart(const TDPoint& P) override;
    void BlizObjPix(const TDPoint& P, double okoli) override;
    // The objects of the cells near P, unsorted while found and then sorted by CompIDO, without asking
    // the subclass; an object of several cells is listed once per cell.
    void BlizObjPix1(const TDPoint& P, double okoli);

    // The records of RasterStream, record Num at RasterMemory()[Num - 1]; valid until it grows.
    const TWorkRasterRec* RasterMemory() const;

    double Fkrok = 0;
    double DKrok = 0;
    std::unique_ptr<TFile_Rec> RasterStream;
    std::unique_ptr<TMemRec> YInd; // row index of the sorted RasterStream
    std::unique_ptr<TMemRec> EInd; // row index of an area object's cells
    TPutPixel DoPutPixel;          // PutPixel unless a subclass rebinds it
    T2DTransf ToRaster;            // world to cell coordinates
    T2DTransf FromRaster;
    int32_t Width = 0;
    int32_t FgColor = 0;
    TWorkRasterRec WBod; // the cell record being produced
    TWorkRastIndRec WInd;

private:
    // The first cell of an operation always goes out; later ones only when they differ from the last.
    void StartCells(int32_t IDO);
    void EmitCell(const TDPoint& P);
    void EmitMidCell(const TDPoint& a, const TDPoint& b);
    // The crossings of the circle (C, r) with the grid lines across box, each with its angle from
    // `from` in the direction dir; of an arc b1, b2, b3 only those on the arc.
    void CurveGridPoints(const TDPoint& C, double r, const TDRect& box, const TDPoint* arc, double from,
                         double dir);
    void AddCurvePoint(const TDPoint& C, const TDPoint& P, double from, double dir);
    void SortCurvePoints();
    // The row of the cell file for row Y, or nullptr.
    const TWorkRastIndRec* FindRow(uint16_t Y);
    // Calls visit(record) for every record in the cells of the box of P ± okoli.
    void ForEachCellRecord(const TDPoint& P, double okoli,
                           const std::function<void(const TWorkRasterRec&)>& visit);

    bool FHasLast = false;
    TWPoint FLast;
    struct TAnglePoint {
        int32_t Angle; // 1e-8 rad
        TDPoint P;
    };
    std::vector<TDPoint> FLinePts;      // reused by LineOci
    std::vector<TAnglePoint> FCurvePts; // reused by CircleOci and Arc3BOci
};

// The tree variant: the objects' boxes in an R-tree of centimetre integers.
class THledRtree_ : public THledRas_Tree_ {
public:
    THledRtree_();
    ~THledRtree_() override;

    // Back to the empty state.
    void Clear();
    // The first call stores T, later calls grow Extrems by it.
    void SetExtrems(const TDRect& T) override;
    TLRect ToLimL(const TDRect& Value) const;
    // Enters Lim under ElemID (not 0) at level 0.
    void AddGdsObj(int32_t ElemID, const TDRect& Lim);

    const TDataTransfObj& TrO() const { return FTrO; }

    TDataTransfObj FTrO;
    TRTree Tr;
};

} // namespace tarvo
