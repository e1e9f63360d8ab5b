// The ownership-sheet overview of a drawing linked to a VFK work database, without widgets: every
// ownership sheet of every territory of the database with its parcels, their areas in the database and
// in the drawing, the drawing elements linked to them, the sheet's owners and totals; showing, selecting
// and following parcels in the drawing. The window "Přehled LV" (qt/FPrehledLV) shows it.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TMemParQydRec, TNParCisRec
#include "foundation/DSysUtil_Select.h"  // TObjSelect
#include "foundation/SIGLIB.h"           // TDPoint, TDRect

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TAdoEnLink;
class TDmKnAdo;
class TGDSource;

// The classes of the overview's own tables; another subsystem has classes of these names.
namespace prehledlv {

// A drawing element linked to a parcel: the link element, the area found for it (-1 none) and the link
// element's position.
struct TElDefBod {
    int32_t el_Ind = 0;
    int32_t el_IndA = -1;
    TDPoint xy;
};

// One parcel of a sheet.
struct TParcMemObj {
    TMemParQydRec r;
    std::vector<TElDefBod> o;
    double plgr = 0; // its area in the drawing
};

// One ownership sheet.
struct TLvParcObj {
    int32_t KU = 0;
    int32_t LV = 0;
    int64_t Tel_ID = 0;
    std::vector<std::unique_ptr<TParcMemObj>> PO; // in database order
    TDRect Lim;                                   // the extent of its parcels in the drawing
    int32_t GrCount = 0;                          // parcels found in the drawing
    double SumPlDb = 0;
    double SumPlGr = 0;
};

// One territory with its sheets, ascending by number.
struct TKuLvObj {
    int32_t KU = 0;
    std::vector<std::unique_ptr<TLvParcObj>> LO;
};

#pragma pack(push, 1)
// A record of PcIndex: a parcel's key and where it is shown.
struct TPcIndexRec {
    TNParCisRec key;
    int16_t ku = 0;   // the territory's index in the territory list
    int16_t parc = 0; // the parcel's index in its sheet
    int32_t lv = 0;   // the sheet's index in the sheet list
};
#pragma pack(pop)
static_assert(sizeof(TPcIndexRec) == 24 && offsetof(TPcIndexRec, ku) == 16 && offsetof(TPcIndexRec, lv) == 20);

} // namespace prehledlv

// The grid's row of a parcel: the five cells and whether the parcel is missing in the drawing.
struct TPrehledLVRow {
    std::string Cells[5];
    bool Missing = false;
};

// Where the overview stands after a click found a parcel: territory, sheet and grid row.
struct TPrehledLVPlace {
    int32_t Ku = -1, Lv = -1, Row = -1;
};

class TPrehledLV {
public:
    TPrehledLV();
    ~TPrehledLV();
    TPrehledLV(const TPrehledLV&) = delete;
    TPrehledLV& operator=(const TPrehledLV&) = delete;

    // Binds the overview to a drawing source and loads it; the error text of a source without a cadastral
    // database link of type 3 ("Není připojena KN databáze !"), empty when loaded.
    std::string SetOwn(TGDSource* own);
    TGDSource* Own() const { return FOwn; }
    TAdoEnLink* AdoLnk() const { return FAdoLnk; }
    TDmKnAdo* Dm1() const { return FDm1; }
    bool NeniQYD() const { return FNeniQYD; }
    bool JeQYO() const { return FJeQYO; }
    bool JeRO() const { return FJeRO; }

    // The territory list "%d %s" (code and name) in text order, and the current territory.
    const std::vector<std::string>& KuItems() const { return FKuItems; }
    void SetKu(int32_t index);
    int32_t Ku() const { return FKu; }
    // The sheets of the current territory ("%d") and the current sheet; none with -1.
    std::vector<std::string> LvItems() const;
    void SetLv(int32_t index);
    int32_t Lv() const { return FLv; }
    const prehledlv::TLvParcObj* LvPa() const { return FLvPa; }
    // The summary line and the owners of the current sheet.
    const std::vector<std::string>& ListBoxLv() const { return FListBoxLv; }

    // The parcel grid: its header and rows; without a current sheet every cell of a row reads "???".
    static const char* const Header[5];
    int32_t RowCount() const;
    TPrehledLVRow Row(int32_t row) const;

    // Shows the grid row's parcel at its first linked element (GDM_SHOWPLACE, mode 0); false when it has
    // none.
    bool ShowParcel(int32_t row);
    // "Vše": fits the view around the current sheet's parcels in the drawing (GDM_SHOWPLACE, mode 2);
    // false when none is drawn.
    bool ShowAll();
    // "Vyber": selects every linked element of the current sheet in one batch change.
    void SelectSheet();
    // The selected elements of the drawing.
    int32_t SelCount() const;
    // The nearest object of a click in the drawing: a parcel-number element of this drawing moves the
    // overview to its parcel. The place when found; none otherwise (nothing changes).
    bool Najed(const TObjSelect& nearest, TPrehledLVPlace& place);

    // What the drawing fills: the parcels of the current sheet, each with its areas, while any is drawn.
    int32_t GrCount() const;
    std::vector<int32_t> GrElements(int32_t group) const;

    // The place record sent with GDM_SHOWPLACE.
    TObjSelect Osel;

private:
    void Load();
    void AreasAndExtents();

    TGDSource* FOwn = nullptr;
    TAdoEnLink* FAdoLnk = nullptr;
    TDmKnAdo* FDm1 = nullptr;
    bool FNeniQYD = true;
    bool FJeRO = false;
    bool FJeQYO = false;
    std::vector<std::unique_ptr<prehledlv::TKuLvObj>> KuList; // in the order of the territory list
    std::vector<std::string> FKuItems;
    std::vector<std::string> FListBoxLv;
    std::vector<prehledlv::TPcIndexRec> PcIndex; // ordered by parcel key
    int32_t FKu = -1;
    int32_t FLv = -1;
    prehledlv::TLvParcObj* FLvPa = nullptr;
};

} // namespace tarvo
