// Three companions of a coordinate list: its territory map (which cadastral territory belongs to the
// territory part of its numbers), the sorted in-memory table of given points that computations and
// tools hold beside it, and the given-point service with an optional second list opened read-only as
// the global list of given points.
#pragma once

#include "pointlists/SezObj0.h"

#include "foundation/DMemRec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TGDSpomEl;

// The territory map that the list model knows as TKuToKatuzeObjX.
class TKuToKatuze : public TKuToKatuzeObjX {
public:
    explicit TKuToKatuze(TXyzObj0& aSez);
    ~TKuToKatuze() override;

    // Registers a territory part for a territory code; the part the map keeps for it (9 for the
    // control network, serial number × 10 for a part below 10 whose territory the overview knows).
    int32_t AddKU(uint16_t aKu, int32_t aKatuze) override;
    // The territory code of a number, registering it; -1 when not known.
    int32_t GetKatuze(const TCisloBoduKM& Cb, const TDPoint& XY);
    int32_t GetKatuze(const TCisloBoduK& Cb, const TDPoint& XY);
    int32_t GetKatuze(const TCisloBoduM& Cb);

    TXyzObj0& WSez() const { return FWSez; }
    TMemRec& MKatKu() const { return *FMKatKu; }

#pragma pack(push, 1)
    struct TZaznam {
        int32_t Katuze = 0;
        uint16_t Ku = 0;
        uint16_t Slot[9] = {}; // by the last digit of the territory part
    };
#pragma pack(pop)

private:
    TXyzObj0& FWSez;
    std::unique_ptr<TMemRec> FMKatKu;
};
static_assert(sizeof(TKuToKatuze::TZaznam) == 24);

// A staged or given point: the point, its mark in the auxiliary drawing source, its index, state bits,
// and its near points (a list owned by the table) or, in a near-point record, its distance.
struct TBodrs {
    TDSezRec_2 Bo;
    TGDSpomEl* SymbXY = nullptr;
    int32_t Idx = -1;
    int32_t XStat = 0;
    union {
        std::vector<int32_t>* Bl_XY;
        float odch;
    };
    TBodrs() : Bl_XY(nullptr) {}
};

// The given points in memory, sorted by number in the list's order and then by ZapRef.
class TDaneMemSezObj : public TMemRec, public TSezCompanion {
public:
    explicit TDaneMemSezObj(TXyzObj0& ASez);
    ~TDaneMemSezObj() override;

    // Every record's near-point list freed.
    void ClearBl_XY();
    // The near-point lists freed and the marks removed from the auxiliary drawing source, then every
    // record removed.
    void ClearBodyM();
    // The first record of the number; -1 when there is none.
    int32_t GetBodIndex(const TCisloBoduKM& cb);
    int32_t GetBodIndexK(const TCisloBoduK& cb);
    int32_t GetBodIndexM(const TCisloBoduM& cb);
    // Dany gets the number and, when found, the record's point and index.
    bool GetBod(const TCisloBoduKM& cb, TBodrs& Dany);
    bool GetBodK(const TCisloBoduK& cb, TBodrs& Dany);
    bool GetBodM(const TCisloBoduM& cb, TBodrs& Dany);
    // The record at Index; null outside the table.
    TBodrs* Bod(int32_t Index) { return static_cast<TBodrs*>(GetRecPtr(Index)); }
    // The table of a list; none when the list was not opened for writing.
    static TDaneMemSezObj* Of(const TXyzObj0& l);

    TXyzObj0& WSez() const { return FWSez; }

private:
    CompareType Porovnej(const void* p1, const void* p2) const;

    TXyzObj0& FWSez;
};

class TDaneBodyObj : public TSezCompanion {
public:
    TDaneBodyObj(TXyzObj0& ASez, TDaneMemSezObj* aMem);
    ~TDaneBodyObj() override;

    // -1 no name, 0 opened, 1 another numbering kind, 2 not opened, 3 the working list itself.
    int32_t OpenGlobSezXYZa(const std::string& jm);
    void CloseGlobSez();
    std::string GetGlobSezFileName() const;
    // The given points strictly closer to P than aTol into BlXyz: 0 when there are any, else -1.
    int32_t NejBlizsiBl(const TDPoint& P, double aTol);
    int32_t GetDanyBod(const TCisloBoduKM&, bool, TBodrs&) { return -1; }
    int32_t GetDanyBodK(const TCisloBoduK&, bool, TBodrs&) { return -1; }

    TXyzObj0& WSez() const { return FWSez; }
    TDaneMemSezObj* BodyM() const { return FBodyM; }
    TXyzObj0* GlobXyz() const { return FGlobXyz.get(); }
    bool OpenGlobSez() const { return FOpenGlobSez; }
    int32_t Count() { return FBodyM ? FBodyM->Count() : 0; }

    TGetBodGlobSez FGetBodGlobSez;
    std::string GlobSezCaption;
    std::unique_ptr<TBlizkeGds> BlXyz;

private:
    TXyzObj0& FWSez;
    TDaneMemSezObj* FBodyM;
    std::unique_ptr<TXyzObj0> FGlobXyz;
    std::function<void()> FCloseGlobSez;
    bool FOpenGlobSez = false;
};

// The territory map of a list.
TKuToKatuze* KatKuOf(const TXyzObj0& l);

// The companions as the list's hooks make them; the two given-point objects only for lists opened for
// writing (the list asks for them then).
std::unique_ptr<TKuToKatuzeObjX> MakeKatKu(TXyzObj0& l);
std::unique_ptr<TSezCompanion> MakeDaneMemSez(TXyzObj0& l);
std::unique_ptr<TSezCompanion> MakeDaneBody(TXyzObj0& l);

} // namespace tarvo
