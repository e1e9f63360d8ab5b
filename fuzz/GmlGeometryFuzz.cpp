// The GML geometry readers: every element of a document read by each reader, whatever its name.
#include "fuzz/FuzzTarget.h"

#include "landtake/OperaceGml.h"
#include "platform/xml/Xml.h"

namespace tarvo::fuzz {
namespace {

// Hands each child of the root to all ten readers, so each also meets elements that are not its
// own kind. A fresh object per call keeps one result from leaking into the next.
void ReadGeometry(const uint8_t* data, size_t size) {
    platform::TXmlReader r;
    r.OpenMemory(std::string_view(reinterpret_cast<const char*>(data), size));
    bool more = r.Read();
    while (more) {
        // The root is at depth 0; it and the nodes between its children are only stepped over.
        if (r.NodeType() != platform::TXmlNodeType::Element || r.Depth() != 1) {
            more = r.Read();
            continue;
        }
        const platform::TXmlNode n = r.Expand();
        TGmlPoint().nacistGml(n, -1);
        TGmlPointProp().nacistGml(n);
        TGmlLineString().nacistGml(n, -1);
        TGmlCurveProp().nacistGml(n, 1);
        TGmlMultiCurve().nacistGml(n);
        TGmlPolygon().nacistGml(n);
        TGmlSurfaceProp().nacistGml(n);
        TGmlMultiSurface().nacistGml(n);
        TGmlPosList().nacistGml(n, true, 0);
        TGmlPos().nacistGml(n, false, -1);
        // Skip passes the whole element and already stands on what follows, so another Read here
        // would lose a sibling.
        more = r.Skip();
    }
}

std::vector<std::string> GeometrySeeds() {
    // A closed triangle, its last point equal to its first, used as both outer and inner ring.
    const std::string ring = "<gml:LinearRing><gml:posList>-1 -1 -2 -1 -2 -2 -1 -1</gml:posList></gml:LinearRing>";
    // Four children of the root make forty reader calls, covering posList, pos and the older
    // comma-separated coordinates.
    return {"<r xmlns:gml=\"http://www.opengis.net/gml/3.2\">"
            "<gml:MultiSurface><gml:surfaceMember><gml:Polygon srsDimension=\"2\"><gml:exterior>" + ring +
                "</gml:exterior><gml:interior>" + ring + "</gml:interior></gml:Polygon></gml:surfaceMember>"
            "</gml:MultiSurface>"
            "<gml:MultiCurve><gml:curveMember><gml:LineString><gml:posList>\n -1 -2 -3 -4\n</gml:posList>"
            "</gml:LineString></gml:curveMember></gml:MultiCurve>"
            "<gml:pointProperty><gml:Point><gml:pos>-1 -2 3</gml:pos></gml:Point></gml:pointProperty>"
            "<gml:LineString><gml:coordinates>-1,-2  -3,-4</gml:coordinates></gml:LineString></r>"};
}

TARVO_FUZZ_TARGET("GmlGeometry", ReadGeometry, GeometrySeeds);

} // namespace
} // namespace tarvo::fuzz
