// The area identity list: the identifiers of land-consolidation areas (perimeters 4204, parts 4205,
// soil-valuation units 4206) that the drawing holds as identifier texts; the identifier tool selects,
// ignores and numbers them, and the perimeters are written back into the drawing.
#pragma once

#include "foundation/DSysUtil_Types.h" // CompareType
#include "foundation/SIGLIB.h"         // TDPoint
#include "platform/Messages.h"         // TReceiverId

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TVfpIdList;

// Flag bits of an identity.
constexpr int32_t vfSelected = 0x1;
constexpr int32_t vfGener = 0x4; // new, with a provisional number below 0
constexpr int32_t vfSetId = 0x8; // numbered by SetID
constexpr int32_t vfIgnor = 0x10;

// Message to the editing window after a change of selection, numbering or deletion.
constexpr uint32_t MsgVfpIdChanged = 1025;

struct TVfpIdRec {
    int32_t id = 0; // above 0 real, below 0 provisional, 0 ignored
    int32_t Flag = 0;
    int32_t ElInd = -1;
    int32_t AreaPoradi = 0;
    TDPoint Def;
    int32_t IdTyp = 0;
    int32_t res = 0;  // perimeter: 1 "ŘEŠENÝ", 0 "neřešený"
    std::string poz;  // 8-bit text of the identifier
    uint16_t dp = 0;
    uint16_t zv = 0;
    double cena = 0;
};

class TVfpIdPlo_0 {
public:
    explicit TVfpIdPlo_0(TVfpIdList* AOwn);

    const TVfpIdRec& Rec() const { return FRec; }
    int32_t ID() const { return FRec.id; }
    int32_t Poradi() const { return FRec.AreaPoradi; }
    void SetPoradi(int32_t Value) { FRec.AreaPoradi = Value; }
    int32_t Res() const { return FRec.res; }
    void SetRes(int32_t Value) { FRec.res = Value; }
    const std::string& Poz() const { return FRec.poz; }
    void SetPoz(const std::string& Value) { FRec.poz = Value; }
    bool IsSelected() const { return FRec.Flag & vfSelected; }
    void SetIsSelected(bool Value);
    bool IsGener() const { return FRec.Flag & vfGener; }
    void SetIsGener(bool Value);
    bool IsIgnor() const { return FRec.Flag & vfIgnor; }
    void SetIsIgnor(bool Value);
    // -1 when another entry holds the number; else 0.
    int32_t SetID(int32_t Value);

private:
    friend class TVfpIdList;
    TVfpIdList* FOwn;
    TVfpIdRec FRec;
};

class TVfpIdList {
public:
    // The kind 4204, 4205 or 4206; the identifier feature of that kind from the store.
    TVfpIdList(TAbstractRepos* AObj, uint16_t AFeat_Typ);

    int32_t Count() const { return int32_t(FItems.size()); }
    int32_t AddRec(const TVfpIdRec& Value);
    // The last entry of the id, or of the order number; -1 when none.
    int32_t FindId(int32_t Value) const;
    int32_t FindPoradi(int32_t Value) const;
    TVfpIdPlo_0* GetIdObj(int32_t index) const;
    // The new entries get the smallest free numbers from 1, in list order.
    void Ocisluj();
    void SelecAll();
    void DeSelecAll();
    void DeleteId(bool JenVybrane);
    int32_t ComputeMaxID();
    CompareType CompRec(const TVfpIdRec& p1, const TVfpIdRec& p2) const;
    // 1 when Source is this list's beginning and the rest holds no real id; else 0.
    int32_t CompareList(const TVfpIdList& Source) const;
    void CopyFrom(const TVfpIdList& Source);
    // The changed perimeter identities written into the drawing; the other kinds write nothing.
    void UpdateVfk();

    // The next provisional number: -n for the smallest n that no new entry uses.
    int32_t NextGenId() const;
    void Notify() const;

    int32_t IdTyp() const { return FIdTyp; }
    uint16_t Feat_Typ() const { return FFeat_Typ; }
    int32_t SelCount() const { return FSelCount; }
    int32_t DelCount() const { return FDelCount; }
    int32_t GenCount() const { return FGenCount; }
    int32_t MaxID() const { return FMaxID; }
    platform::TReceiverId FEdForm = 0;

private:
    friend class TVfpIdPlo_0;
    // A text element for an entry at its place.
    void WriteIdElem(const TVfpIdRec& r);

    TAbstractRepos* FObj;
    std::vector<std::unique_ptr<TVfpIdPlo_0>> FItems;
    int32_t FSelCount = 0;
    int32_t FDelCount = 0;
    int32_t FGenCount = 0;
    int32_t FMaxID = 0;
    int32_t FIdTyp = 0;
    uint16_t FFeat_Typ = 0;
};

} // namespace tarvo
