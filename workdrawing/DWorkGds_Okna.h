// The windows of other subsystems whose state the redraw pass, the XOR overlay and the snap read: typed
// ports over the window registry, each with only what the drawing reads of a window of its class. The
// drawing finds them by class (AppWindowAs, never creating one); while no subsystem registers a window
// of a class, there is none and nothing of it is drawn.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TCentrIndex2
#include "workdrawing/DWorkGds_Windows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TArealObj;
class TGDSource;
class TPlochyObj0;

// The choice of a fill button: fill style and colour.
struct TFillBtnSel {
    uint16_t Fill = 0;
    uint8_t Color = 0;
};

// The ownership-sheet overview of a drawing (cadastral data).
class TFPrehledLVPort {
public:
    virtual ~TFPrehledLVPort() = default;
    // "&Nájezd z výkresu" ticked: a click picks the area under it.
    virtual bool CbxNajed() const = 0;
    virtual bool CbxVypln() const = 0;
    virtual TFillBtnSel FillBtnSel() const = 0;
    // ALvPa: the groups of the shown ownership sheets and the element numbers listed for a group.
    virtual int32_t GrCount() const = 0;
    virtual std::vector<int32_t> GrElements(int32_t group) const = 0;
};

// The database comparison (areas, topology and checks).
class TFNyspaCompPort {
public:
    virtual ~TFNyspaCompPort() = default;
    virtual bool FVyplnuj() const = 0;
    virtual TArealObj* FPloVypln() = 0;
    virtual double FErrFilVyska() const = 0;
};

// The closed areas "Uzavřené objekty - plochování" (areas, topology and checks).
class TFPlochy1Port {
public:
    virtual ~TFPlochy1Port() = default;
    // Items of the fill mode.
    enum TVypln : int32_t {
        BezVyplne,
        Vse,
        VybranaCisla,
        SCislem,
        SKnCislem,
        SPkCislem,
        BezCisla,
        ZvoleneLV,
        BezLV
    };
    virtual int32_t CbxVypln() const = 0;
    // The cadastral-area code and the ownership-sheet number, separated by a blank.
    virtual std::string CBoxLV() const = 0;
    virtual TFillBtnSel FillBtnSel() const = 0;
    // The area kind of the window (FTypPloch), and the run that builds the areas of the land blocks.
    virtual int32_t FTypPloch() const = 0;
    virtual void PlochyLpis(int32_t typ) = 0;
};

// What the fills read of the geometric-plan data (TUGpDataObj).
struct TGpPlochy {
    int32_t GpSpecial = 0; // 1 for a special plan
    // KN areas: records of (area index in PloKn, second value).
    TPlochyObj0* PloKn = nullptr;
    std::vector<std::pair<int32_t, int32_t>> GplKn;
    TPlochyObj0* PloPk = nullptr;
    TPlochyObj0* PloKnN = nullptr; // GplKnN
    TPlochyObj0* PloDil = nullptr; // dily
};

// The geometric plan's window (geometric plan).
class TFTvorGP1Port {
public:
    virtual ~TFTvorGP1Port() = default;
    virtual TGDSource* FGds() const = 0;
    virtual bool CbxKnZ() const = 0;
    virtual bool CbxPkZ() const = 0;
    virtual bool CbxKnNZ() const = 0;
    virtual bool CbxDilZ() const = 0;
    virtual TFillBtnSel FillBtnKn() const = 0;
    virtual TFillBtnSel FillBtnKnLv0() const = 0;
    virtual TFillBtnSel FillBtnPk() const = 0;
    virtual TFillBtnSel FillBtnKnN() const = 0;
    virtual TFillBtnSel FillBtnDil() const = 0;
    // CheckListPK: the area indexes of its ticked entries.
    virtual std::vector<int32_t> CheckListPK() const = 0;
    virtual const TGpPlochy* GpData() const = 0;
};

// An entry of the selected-parcel list: the source that holds the parcel and its centroid record.
struct TSelObjRecN {
    TGDSource* v = nullptr;
    TCentrIndex2 o;
};

// The selected-parcel list "Výběr parcel" (appearance and feature editors).
class TFQyoObjSelPort {
public:
    virtual ~TFQyoObjSelPort() = default;
    // Drops the entries of a source.
    virtual void DeselectGds(TGDSource* source) = 0;
    virtual int32_t PocElement() const = 0;
    virtual bool GetElement(int32_t i, TSelObjRecN& entry) const = 0;
    // The index of an entry of the same source and centroid record; below 0 when there is none.
    virtual int32_t DuplLink(const TSelObjRecN& entry) const = 0;
    virtual void AddElement(const TSelObjRecN& entry) = 0;
};

} // namespace tarvo
