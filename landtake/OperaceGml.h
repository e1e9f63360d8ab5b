// GML 3.2 geometry read from XML nodes: points, line strings, curves, polygons, surfaces and their
// multi-forms, kept as plain lists of drawing points. Positions come in the Krovak East-North form
// (both values negative, east first) and become drawing points X = -north, Y = -east; heights stay.
// Reading never fails on bad content: what does not parse is left out.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint3D
#include "platform/xml/Xml.h"  // TXmlNode

#include <cstdint>
#include <string_view>
#include <vector>

namespace tarvo {

using TDPointXYZ = TDPoint3D;

// Whether an element's local name is the GML name given in lower case, compared without regard to case.
bool StejneJmenoGml(std::string_view localName, std::string_view lowerName);

// The 3D flag of a node by its "srsDimension": -1 without one, 1 for "3", 0 for any other value.
int32_t jeZPodleSrs(platform::TXmlNode node);

// One position ("pos").
struct TGmlPos {
    bool jeZ = false;
    TDPointXYZ bod;
    bool nacteno = false;

    void vycistit() { *this = {}; }
    // vychoziJeZ: the 3D default of the enclosing element, 1, 0 or -1 (not known).
    void nacistGml(platform::TXmlNode posElem, bool krovakEastNorth, int32_t vychoziJeZ);
};

// A list of positions ("posList" or "coordinates").
struct TGmlPosList {
    bool jeZ = false;
    std::vector<TDPointXYZ> listBod;

    void vycistit() { *this = {}; }
    void nacistGml(platform::TXmlNode posListElem, bool krovakEastNorth, int32_t vychoziJeZ);
};

struct TGmlPoint {
    bool jeZ = false;
    TDPointXYZ bod;
    bool nacteno = false;

    void vycistit() { *this = {}; }
    void nacistGml(platform::TXmlNode pointElem, int32_t vychoziJeZ);
};

struct TGmlPointProp {
    bool jeZ = false;
    TDPointXYZ bod;
    bool nacteno = false;

    void vycistit() { *this = {}; }
    void nacistGml(platform::TXmlNode pointPropElem);
};

struct TGmlLineString {
    bool jeZ = false;
    std::vector<TDPointXYZ> listBod;

    void vycistit() { *this = {}; }
    void nacistGml(platform::TXmlNode lineStringElem, int32_t vychoziJeZ);
};

// The points of its line strings one after the other; listGeom holds per point 0 where a line string
// starts and 1 where it goes on.
struct TGmlCurveProp {
    bool jeZ = false;
    std::vector<TDPointXYZ> listBod;
    std::vector<uint8_t> listGeom;

    void vycistit() { *this = {}; }
    void nacistGml(platform::TXmlNode curvePropElem, int32_t vychoziJeZ);
};

struct TGmlMultiCurve : TGmlCurveProp {
    void nacistGml(platform::TXmlNode multiCurveElem);
};

// Rings: per ring whether it is exterior and whether it is 3D; per point its ring index and the point.
// The points of a ring are consecutive and the rings follow in the order of the ring lists.
struct TGmlRings {
    std::vector<bool> listPolExt;
    std::vector<bool> listPolZ;
    std::vector<int32_t> listBodPol;
    std::vector<TDPointXYZ> listBodXYZ;

    void vycistit() { *this = {}; }
    int32_t PocetKruhu() const { return int32_t(listPolExt.size()); }

protected:
    // The rings of a polygon appended behind those already held; vychoziJeZ is the 3D default of the
    // surface that holds it (its srsDimension), -1 when not known.
    void PridatPolygon(platform::TXmlNode polygonElem, int32_t vychoziJeZ);
};

struct TGmlPolygon : TGmlRings {
    void nacistGml(platform::TXmlNode polygonElem);
};

struct TGmlSurfaceProp : TGmlRings {
    void nacistGml(platform::TXmlNode surfElem);
};

struct TGmlMultiSurface : TGmlRings {
    void nacistGml(platform::TXmlNode multiSurfElem);
};

} // namespace tarvo
