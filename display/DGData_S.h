// Point-list drawing source: a drawing source that carries a coordinate list beside its elements
// (the work drawing and the stand-alone list layer derive from it). It keeps the list binding and the
// list's global name, the display parameters of list points, draws the list's points, and fills in the
// quality code and origin attribute of a vertex that a tool takes from a snapped point.
#pragma once

#include "display/DgData.h"              // TGDSource, TEventRec, TSelObjVert_2
#include "display/DgData_V.h"            // TGDSourceV
#include "display/GdsHlXY_Finder.h"      // TGdsHledBlizke
#include "foundation/DCisBod.h"          // TCisloBoduKM
#include "foundation/DLibType_Records.h" // TDispHdr, TGdsTxParam
#include "foundation/DSysUtil_Types.h"   // TTypRepository

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

class TGdsXyzList;

// Display parameters of a point list.
struct TGdsSezParamN {
    uint8_t BodyZobraz = 0;  // show points
    uint8_t PopisZobraz = 0; // show labels
    uint8_t ObrColorGpu = 0; // colour indexes
    uint8_t ObrColor = 0;
    uint8_t PopisColor = 0;
    // The largest scale numbers at which all points, single points and point numbers are shown.
    int32_t BodyMerVse = 0;
    int32_t BodyMerSolo = 0;
    int32_t BodyMerCisla = 0;
    bool BodyDleKK = false; // colour points by quality code
    uint8_t ZobrazPolohu = 0;
    uint8_t PolColorGpu = 0;
    uint8_t PolColor = 0;
    std::array<uint8_t, 8> BarvyDleKK{}; // one colour index per quality code
};

// The source is also its list's XY search index source: the index converts through the source and
// ranks its candidates in the source's own finder.
class TGDSourceS : public TGDSourceV, public TGdsHledSource {
public:
    using TGDSourceV::TGDSourceV;

    TDPoint DPToRef(const TDPoint& xy) const final { return TGDSource::DPToRef(xy); }
    TGdsHledFinder* HledFinder() override { return &FHledFinder; }

    TGdsXyzList* SezObj() const { return FSezObj; }
    // Binds a list (none unbinds); a different list takes its global name from its parameter file.
    void SetSezObj(TGdsXyzList* Value);
    // Keeps the list's global name in its parameter file when it is not the program's, then unbinds.
    void CloseSezObj();
    TTypRepository TypRepN() const { return FTypRep; }
    void SetTypRepN(TTypRepository Value) { FTypRep = Value; }
    // The empty point number of the source's number form.
    TCisloBoduKM CisloBoduKM0() const;
    void InitDefSezPar(uint8_t BodyZobraz, uint8_t ZobrazPolohu);

    // Opens the list's table window.
    void CreateGridObj() override;
    // The selected points of the list.
    void KresliBody();
    // The selected points of the list that its XY search index finds in the view.
    void KresliVybraneBody();
    // The point number of a vertex snapped for TER, its quality code and attribute filled in from the
    // list; an empty text when no point is taken.
    std::string TestNewVert(TEventRec* TER, TSelObjVert_2& VertN, TGDSource* Dest);

    std::string GlobSezName; // the list's global name, kept in the list's parameter file

protected:
    TGdsSezParamN DefSezParN;
    double VelBodSez = 0; // size of the point symbol, mm
    bool VidimPopis = false;
    bool MalujBod = false;
    TGdsTxParam txxcb;      // text of point numbers
    int32_t PocitejMsg = 0; // drawn records since the message queue was last served
    TDispHdr DhSez;         // list points
    TDispHdr DhSezP;        // point numbers
    TTypRepository FTypRep = tre_unknown;
    TGdsXyzList* FSezObj = nullptr; // not owned

private:
    TGdsHledBlizke FHledFinder{*BlObj, *this, *this};
};

} // namespace tarvo
