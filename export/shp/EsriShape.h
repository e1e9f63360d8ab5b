// One shape of a shapefile in memory: the record's header, type, box, parts, points, Z and M, and the
// layer's index entry for it; reading a record, building a shape vertex by vertex, and the geometric
// answers (in S-JTSK through the owning layer) that drawing, selection and labels ask.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint, TDRect, TLRect, TLPoint

#include <cstdint>
#include <functional>
#include <vector>

namespace tarvo {

class TBufStream;
class TEsriObj;
class TGdsComplexElem;
class TMemXYZD;

// Status bits of an index entry.
enum : int32_t { esHidden = 1, esSelected = 2, esEdited = 4, esDeleted = 8, esChanged = 16 };

#pragma pack(push, 1)
// The layer's index entry of one record.
struct TEsriAdrRec {
    int32_t eStat = 0;
    int32_t FID = -1; // theme class
    int32_t Adr = -1; // byte address of the record
    TLRect Lim;       // integer box in file units
    TLPoint DefB;     // label point in S-JTSK centimetres
    int32_t Rota = 0; // label rotation in 1e-8 rad
};
#pragma pack(pop)
static_assert(sizeof(TEsriAdrRec) == 40);

struct TEsriRecHdr {
    int32_t RecNum = 0;
    int32_t RecLenW = 0; // content length in bytes
};

struct TEsriElRec {
    int32_t Typ = 0;
    alignas(8) TDPoint ZRange; // X minimum, Y maximum
    alignas(8) TDPoint MRange;
    alignas(8) TDRect Box;
    int32_t NumParts = 0;
    int32_t NumPoints = 0; // of a MultiPoint too
};

struct TEsriEHdr {
    TEsriRecHdr eh;
    TEsriElRec ed;
};

// The shape types and what the files and the layer make of them.
const char* ShapeTypeName(int32_t typ);
// 1 point, 2 line, 3 area, 0 other.
int32_t ShapeDimension(int32_t typ);
bool IsPointType(int32_t typ);      // 1, 11, 21
bool IsMultiPointType(int32_t typ); // 8, 18, 28
bool IsLineType(int32_t typ);       // 3, 13, 23
bool IsAreaType(int32_t typ);       // 5, 15, 25
inline bool IsPolyType(int32_t typ) {
    return IsLineType(typ) || IsAreaType(typ);
}
bool TypeHasZ(int32_t typ);
bool TypeHasM(int32_t typ);
// The total record length, record header included.
int32_t ShapeRecordLength(int32_t typ, int32_t parts, int32_t points);

class TEsriShape {
public:
    explicit TEsriShape(TEsriObj& AOwn);

    TEsriEHdr FPel;
    TEsriAdrRec FElemA;
    int32_t FElInd = -1;
    bool IsRangeM = false, IsRangeZ = false;
    std::vector<int32_t> FPParts, FPPartT;
    std::vector<TDPoint> FPPoints; // as stored in the file
    std::vector<double> FPZ, FPM;

    TEsriObj& Own() const { return FOwn; }
    int32_t ElTyp() const { return FPel.ed.Typ; }
    void SetElTyp(int32_t typ);
    void Clear();

    // The record at the stream's position. Raises the stream's read error, and "Chybný záznam SHP" when
    // the record's counts do not fit its content length.
    void ReadElem(TBufStream& F);
    // Appends the record (header from RecNum and RecLenW, the type and the body of the type).
    void WriteElem(std::string& F) const;
    int32_t ComputeDataLen() const;
    // Reads index entry Index (from 1) and its record; −1 when out of range.
    int32_t GotoObj(int32_t Index);

    void SetVertex(int32_t Index, const TDPoint& P, double Z, double M);
    int32_t AddPoint(const TDPoint& P, double Z, double M);
    int32_t AddVert(const TDPoint& P, double Z, double M, bool Uzavirej);
    int32_t AddPart();
    void NormParts();

    int32_t InsVert(const TDPoint& P, double Z, double M, int32_t Index);
    bool DelVertEd(int32_t Index);
    void CopyTo(TEsriShape& dest, bool LzeUzavrit) const;
    void CopyToByPos(int32_t Index, int32_t n, TEsriShape& dest) const;
    bool Joint(const TEsriShape& aPoly, double SkipFirst);
    // Every vertex through TrF into dest; raises "Dest=NIL", "Trans.fn=NIL" or "Src.Typ<>Dst.Typ".
    void TransfTo(TEsriShape* dest, const std::function<TDPoint(const TDPoint&)>& TrF) const;

    int32_t NumParts() const;
    int32_t nVertex() const;
    int32_t VertTyp(int32_t Index, int32_t& ip, int32_t& iz, int32_t& ik) const;
    int32_t GetVert(int32_t Index, TDPoint& P, double& Z, double& M, int32_t& ip, int32_t& iz,
                    int32_t& ik) const;
    // The label point of the index entry in S-JTSK metres.
    TDPoint DefBod() const;
    // Every vertex in S-JTSK with its Z (0 without) into ob, emptied first; nothing for a hidden entry.
    void GetMemXYD(TMemXYZD& ob) const;

    TDRect ComputeBox(TDPoint& RangeZ, TDPoint& RangeM, bool save);
    TDRect GetLimit() const;
    TLRect GetAdrLim() const;
    double GetArea() const;
    double GetLength() const;
    bool IsClosed() const;
    bool InAreal(const TDPoint& A) const;
    // The shape meets the fence (S-JTSK): a point inside it, or an edge inside or crossing it.
    bool FencePresah(TGdsComplexElem& Fence) const;
    void ComputeDefBod(int32_t& Rota, TLPoint& DefB) const;

    // Points of part i: [PartStart(i), PartEnd(i)).
    int32_t PartStart(int32_t i) const { return FPParts[size_t(i)]; }
    int32_t PartEnd(int32_t i) const;

private:
    TDPoint Kr(int32_t i) const; // point i in S-JTSK
    void Grow(int32_t points);

    TEsriObj& FOwn;
};

} // namespace tarvo
