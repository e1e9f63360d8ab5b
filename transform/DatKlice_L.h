// The identical points of a transformation: rows of a point in the source system and the same point in
// the target system, from which the list fits its forward and reverse keys after every change, with the
// residuals, the test circle of the targets, and the rows' marks in the map's auxiliary drawing.
#pragma once

#include "foundation/DSysUtil_Types.h" // TString15
#include "foundation/SIGLIB.h"         // TDPoint, TDpTestKrSR
#include "foundation/SIGLIB_Transf.h"  // T2DTransf, TAnal2DTransf
#include "transform/DatKlice.h"        // TKlicErr
#include "transform/DatKlice_Rows.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tarvo {

class TGDSource;
class TGDSpomEl;
class TListDatKlice;

class TRadekDatKlice : public TDatKliceRow<TListDatKlice> {
public:
    using TOwner = TListDatKlice;
    explicit TRadekDatKlice(TListDatKlice* aOwn) : TDatKliceRow(aOwn) {}
    // Removes both marks from the auxiliary drawing.
    ~TRadekDatKlice();
    TRadekDatKlice(const TRadekDatKlice&) = delete;
    TRadekDatKlice& operator=(const TRadekDatKlice&) = delete;

    // The source point as entered; BZ0 as shown, carried by the list's drawing source's key.
    const TDPoint& BZ() const { return FBZ; }
    const TDPoint& BZ0() const { return FBZ0; }
    // An equal point changes nothing; another one marks the row and recomputes a complete row.
    void SetBZ(const TDPoint& Value);
    const TDPoint& BC() const { return FBC; }
    void SetBC(const TDPoint& Value);
    // The number (8-bit text in the program's code page, as the point lists hold it; cut to 15 characters)
    // and then the point.
    void SetZdroj(const std::string& Number, const TDPoint& P);
    void SetCil(const std::string& Number, const TDPoint& P);
    // Both bits set make the row active (and recompute), otherwise it is inactive.
    void SetStavActRad(uint8_t Bit);

    uint8_t stav = 0; // bit 0x1 the source point given, 0x2 the target point
    TString15 cb1, cb2;
    TDPoint Odch = UndefDPoint;    // residual of the forward key
    TDPoint OdchInv = UndefDPoint; // residual of the reverse key
    TGDSpomEl* k1 = nullptr;       // mark at BZ0
    TGDSpomEl* k2 = nullptr;       // line from BZ0 to BC

private:
    friend class TListDatKlice;
    // BZ0 from BZ and the marks where the points are.
    void Place();

    TDPoint FBZ = UndefDPoint, FBZ0 = UndefDPoint, FBC = UndefDPoint;
};

using TKlicZmenen = std::function<void(TListDatKlice&)>;

// The address of a grid cell's value: the active flag (read only: a change goes through Setakt) or a
// residual's coordinate; none outside.
using TDataPtr = std::variant<std::monostate, const bool*, double*>;

class TListDatKlice : public TDatKliceRows<TRadekDatKlice> {
public:
    // One empty row, the similarity type, no key.
    TListDatKlice();
    // Removes the centroid lines while the auxiliary drawing is there, then frees the rows.
    ~TListDatKlice() override;
    TListDatKlice(const TListDatKlice&) = delete;
    TListDatKlice& operator=(const TListDatKlice&) = delete;

    TRadekDatKlice* GetRadek(int32_t i) const { return Radek(i); }
    // The identity keys, no statistics (ier 1), no centroids and their lines, no test circle (also in the
    // source).
    void ClearResult() override;
    // Columns 0 the active flag, 1 Odch.Y, 2 Odch.X.
    TDataPtr DataPtr(int32_t Row, int32_t Col) const;
    // Both keys of the active rows by the type (0 congruent and 1 similarity from two rows, 2 affine from
    // three; the reverse key fitted on its own), the residuals, the test circle; KlicZmenen in every case
    // except while Disabled.
    void PocitejKlic() override;
    // The drawing source takes the key; every row's shown point and marks follow.
    void SetGdsKlic(const T2DTransf& Key);
    // An active row's source number equals Number cut to 15 characters.
    bool ZdrojJePouzit(const std::string& Number) const;
    // The line from OldCentr to NewCentr and one of 100 from NewCentr in the key's rotation; nothing while
    // either centroid is undefined.
    void RedrawCentr();

    const T2DTransf& Klic() const { return FKlic; }
    void SetKlic(const T2DTransf& Value);
    const T2DTransf& KlicInv() const { return FKlicInv; }
    void SetKlicInv(const T2DTransf& Value);
    const TAnal2DTransf& AnalKlic() const { return FAnalKlic; }
    // A rotation given apart from the fit (the shift-and-rotation entry); the next fit replaces it.
    void SetAnalRot(double Rot) { FAnalKlic.rot = Rot; }
    const TAnal2DTransf& AnalKlicInv() const { return FAnalKlicInv; }
    TGDSource* Gds() const { return FGds; }
    void SetGds(TGDSource* Value) { FGds = Value; }

    bool Disabled = false;
    TKlicZmenen KlicZmenen;
    TKlicErr Err, ErrInv;
    TDpTestKrSR XDpTestKrSR{UndefDPoint, -1};
    TDPoint PomBZ = UndefDPoint;
    TGDSpomEl* OldC = nullptr; // the centroid shift
    TGDSpomEl* NewC = nullptr; // the key's rotation
    TDPoint OldCentr = UndefDPoint, NewCentr = UndefDPoint;

private:
    void TestCircle(const std::vector<TRadekDatKlice*>& rows);

    T2DTransf FKlic, FKlicInv;
    TAnal2DTransf FAnalKlic, FAnalKlicInv;
    TGDSource* FGds = nullptr; // not owned
};

// The protocol's heading of a key type (0, 1, 2) with the name; "Transf.error " for an undefined key (4),
// empty for the others.
std::string NadpisTypu(int32_t Typ, const std::string& Jmeno);
// The protocol's two lines of every active row, numbered among the active rows: the source number and
// point with DesS decimals, the target number and point with the residuals with DesN decimals; each line
// after Prefix.
std::vector<std::string> ProtokolRadku(const TListDatKlice& Radky, int32_t DesS, int32_t DesN,
                                       const std::string& Prefix = {});
// The protocol of the identical points: the heading of the list's type (0 to 2, cut to them) with the name,
// the column header, a line of 70 "-" and the rows as ProtokolRadku gives them.
std::vector<std::string> ProtokolIdentickych(const TListDatKlice& Radky, const std::string& Jmeno,
                                             int32_t DesS, int32_t DesN);

} // namespace tarvo
