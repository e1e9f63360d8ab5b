// GML 3.2 geometry read from XML nodes: points, line strings, curves, polygons, surfaces and their
// multi-forms, kept as plain lists of drawing points. Positions come in the Krovak East-North form
// (both values negative, east first) and become drawing points X = -north, Y = -east; heights stay.
// Reading never fails on bad content: what does not parse is left out. Points, curves and surfaces
// are also built from drawing elements and written as GML elements under a given parent, in the
// same East-North form (-Y, then -X) when asked.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint3D
#include "platform/xml/Xml.h"  // TXmlNode

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TElemObj;

using TDPointXYZ = TDPoint3D;

// Whether an element's local name is the GML name given in lower case, compared without regard to case.
bool StejneJmenoGml(std::string_view localName, std::string_view lowerName);

// The 3D flag of a node by its "srsDimension": -1 without one, 1 for "3", 0 for any other value.
int32_t jeZPodleSrs(platform::TXmlNode node);

// A coordinate as written: rounded to hundredths with halves to the even neighbour, then with a
// decimal point and exactly two decimals whatever the user's locale.
std::string formatSouradnice(double value);

// One position ("pos").
struct TGmlPos {
    bool jeZ = false;
    TDPointXYZ bod;
    bool nacteno = false;

    void vycistit() { *this = {}; }
    // vychoziJeZ: the 3D default of the enclosing element, 1, 0 or -1 (not known).
    void nacistGml(platform::TXmlNode posElem, bool krovakEastNorth, int32_t vychoziJeZ);
    // psatSrs writes "srsDimension"; psatUrl names the element without a prefix in the GML namespace.
    void exportGml(platform::TXmlElement parentNode, bool krovakEastNorth, bool psatSrs, bool psatUrl) const;
};

// A list of positions ("posList" or "coordinates").
struct TGmlPosList {
    bool jeZ = false;
    std::vector<TDPointXYZ> listBod;

    void vycistit() { *this = {}; }
    void nacistGml(platform::TXmlNode posListElem, bool krovakEastNorth, int32_t vychoziJeZ);
    void exportGml(platform::TXmlElement parentNode, bool krovakEastNorth, bool psatSrs, bool psatUrl) const;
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
    // From a text (17) or symbol (113, 120): its point in metres; with sVyskou the height, a text's
    // being nahradniZ. Elements of other types, or none, leave it empty.
    void nacistObj(const TElemObj* elemObj, bool sVyskou, double nahradniZ);
    // gmlId is not written when empty.
    void exportGml(platform::TXmlElement parentNode, bool krovakEastNorth, bool psatUrl,
                   std::string_view gmlId) const;
};

struct TGmlLineString {
    bool jeZ = false;
    std::vector<TDPointXYZ> listBod;

    void vycistit() { *this = {}; }
    void nacistGml(platform::TXmlNode lineStringElem, int32_t vychoziJeZ);
};

// The points of its line strings one after the other; listGeom holds per point 0 where a line string
// starts and 1 where it goes on.
struct TGmlKrivky {
    bool jeZ = false;
    std::vector<TDPointXYZ> listBod;
    std::vector<uint8_t> listGeom;

    void vycistit() { *this = {}; }
};

struct TGmlCurveProp : TGmlKrivky {
    void nacistGml(platform::TXmlNode curvePropElem, int32_t vychoziJeZ);
    // From a line (6, 111, 115, 121): its vertices in order as one line string.
    void nacistObj(const TElemObj* elemObj, bool sVyskou);
    void exportGml(platform::TXmlElement parentNode, bool krovakEastNorth, bool psatUrl,
                   std::string_view gmlId) const;
};

struct TGmlMultiCurve : TGmlKrivky {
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
    // The vertices of a line as a ring of their own.
    void PridatKruh(const TElemObj& line, bool exterior, bool sVyskou);
    // Every ring of an area (114, 123), the first exterior; their line records are read through the
    // store of the drawing under edit.
    void PridatPlochu(const TElemObj& area, bool sVyskou, TAbstractRepos& store);
    // The rings as "exterior" or "interior" with a "LinearRing" and its "posList" each.
    void ZapsatKruhy(platform::TXmlElement polygon, bool krovakEastNorth, bool psatSrs, bool psatUrl) const;
};

struct TGmlPolygon : TGmlRings {
    void nacistGml(platform::TXmlNode polygonElem);
};

struct TGmlSurfaceProp : TGmlRings {
    void nacistGml(platform::TXmlNode surfElem);
    // From a line (6, 111, and 115 only when its ends coincide) as one exterior ring, or from an area
    // (114, 123) ring by ring; store is that of the drawing under edit.
    void nacistObj(const TElemObj* elemObj, bool sVyskou, TAbstractRepos& store);
    // Without rings the property holds an empty polygon.
    void exportGml(platform::TXmlElement parentNode, bool krovakEastNorth, bool psatUrl,
                   std::string_view gmlId) const;
};

struct TGmlMultiSurface : TGmlRings {
    void nacistGml(platform::TXmlNode multiSurfElem);
    // From a line (6, 111) or an area (114, 123), as the surface property builds them.
    void nacistObj(const TElemObj* elemObj, bool sVyskou, TAbstractRepos& store);
    // All rings in one polygon of one surface member.
    void exportGml(platform::TXmlElement parentNode, bool krovakEastNorth) const;
};

} // namespace tarvo
