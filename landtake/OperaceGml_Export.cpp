// Building the GML geometry from drawing elements and writing it.
#include "landtake/OperaceGml.h"

#include "platform/Format.h"
#include "store/DWorkObj.h"

#include <cmath>
#include <memory>
#include <span>

namespace tarvo {

using platform::TXmlElement;

namespace {

constexpr std::string_view Krovak = "EPSG:5514";

// The element type of a drawing element; 0 for none.
uint8_t Typ(const TElemObj* el) {
    return el ? TypeCode(el->TypEl()) : 0;
}

// A child in the GML namespace: unprefixed with the namespace given by its URI, or prefixed "gml:".
TXmlElement PridatGml(TXmlElement parent, std::string_view local, bool psatUrl) {
    return psatUrl ? parent.AddChild(local, platform::GmlNamespaceURI)
                   : parent.AddChild("gml:" + std::string(local));
}

// The coordinates of the points, one blank between points and between the numbers of a point.
std::string Souradnice(std::span<const TDPointXYZ> body, bool jeZ, bool krovakEastNorth) {
    std::string s;
    // An estimate of twelve bytes a number with its blank, as in "-1043210.55 "; a longer number
    // merely makes the text grow.
    s.reserve(body.size() * (jeZ ? 36 : 24));
    for (const TDPointXYZ& p : body) {
        if (!s.empty())
            s += ' ';
        // The East-North form swaps the axes and turns their signs. A point with X 1043210.25 and
        // Y 743210.5 gives "-743210.50 -1043210.25", and "1043210.25 743210.50" without it.
        s += formatSouradnice(krovakEastNorth ? -p.Y : p.X);
        s += ' ';
        s += formatSouradnice(krovakEastNorth ? -p.X : p.Y);
        if (jeZ) {
            s += ' ';
            s += formatSouradnice(p.Z);
        }
    }
    return s;
}

void ZapsatPozice(TXmlElement parent, std::string_view local, std::span<const TDPointXYZ> body, bool jeZ,
                  bool krovakEastNorth, bool psatSrs, bool psatUrl) {
    TXmlElement e = PridatGml(parent, local, psatUrl);
    // Callers here that ran ZapsatSrs on the enclosing geometry pass false, as the dimension
    // already stands there.
    if (psatSrs)
        e.SetAttribute("srsDimension", jeZ ? "3" : "2");
    e.AddText(Souradnice(body, jeZ, krovakEastNorth));
}

// "gml:id" when given, the dimension and, in the East-North form, the reference system.
void ZapsatSrs(TXmlElement geom, std::string_view gmlId, bool jeZ, bool krovakEastNorth) {
    if (!gmlId.empty())
        geom.SetAttribute("gml:id", gmlId);
    geom.SetAttribute("srsDimension", jeZ ? "3" : "2");
    if (krovakEastNorth)
        geom.SetAttribute("srsName", Krovak);
}

// The vertices that can be read; one that cannot is left out, not the rest of the line with it.
void Vrcholy(const TElemObj& line, bool sVyskou, std::vector<TDPointXYZ>& body) {
    // Appends to body and does not clear it, so that PridatKruh can gather several rings in one
    // list. A negative count from nVertex reserves nothing and skips the loop.
    TLyxDVert_2N v;
    const int32_t n = line.nVertex();
    body.reserve(body.size() + size_t(std::max(n, 0)));
    for (int32_t i = 0; i < n; ++i)
        if (line.GetDVertN(v, i) >= 0)
            body.push_back({v.XYD.X, v.XYD.Y, sVyskou ? v.ZD : 0});
}

// Whether a line's first and last vertex are one point.
bool Uzavrena(const TElemObj& line) {
    // The comparison is exact and leaves heights out. A line without vertices or with an
    // unreadable end is not closed; one with a single readable vertex is.
    const int32_t n = line.nVertex();
    TLyxDVert_2N a, b;
    return n > 0 && line.GetDVertN(a, 0) >= 0 && line.GetDVertN(b, n - 1) >= 0 && a.XYD.X == b.XYD.X &&
           a.XYD.Y == b.XYD.Y;
}

} // namespace

std::string formatSouradnice(double value) {
    // Adding zero turns a rounded -0 into 0, so that no "-0.00" is written.
    return platform::FloatToFixed(std::nearbyint(value * 100) / 100 + 0.0, 2);
}

// Writing

void TGmlPos::exportGml(TXmlElement parentNode, bool krovakEastNorth, bool psatSrs, bool psatUrl) const {
    // One point goes as a span of length one, so that pos and posList share their axis order and
    // number format.
    ZapsatPozice(parentNode, "pos", {&bod, 1}, jeZ, krovakEastNorth, psatSrs, psatUrl);
}

void TGmlPosList::exportGml(TXmlElement parentNode, bool krovakEastNorth, bool psatSrs, bool psatUrl) const {
    ZapsatPozice(parentNode, "posList", listBod, jeZ, krovakEastNorth, psatSrs, psatUrl);
}

void TGmlPointProp::exportGml(TXmlElement parentNode, bool krovakEastNorth, bool psatUrl,
                              std::string_view gmlId) const {
    TXmlElement point = parentNode.AddChild("pointProperty", platform::GmlNamespaceURI).AddChild("Point");
    ZapsatSrs(point, gmlId, jeZ, krovakEastNorth);
    TGmlPos pos;
    pos.jeZ = jeZ;
    pos.bod = bod;
    pos.exportGml(point, krovakEastNorth, false, psatUrl);
}

void TGmlCurveProp::exportGml(TXmlElement parentNode, bool krovakEastNorth, bool psatUrl,
                              std::string_view gmlId) const {
    TXmlElement line =
        psatUrl ? parentNode.AddChild("curveProperty", platform::GmlNamespaceURI).AddChild("LineString")
                : parentNode.AddChild("gml:curveProperty").AddChild("gml:LineString");
    ZapsatSrs(line, gmlId, jeZ, krovakEastNorth);
    ZapsatPozice(line, "posList", listBod, jeZ, krovakEastNorth, false, psatUrl);
}

// Needs listBodPol to hold the ring numbers in ascending blocks, as PridatKruh appends them. With
// 0 0 0 0 1 1 1 1, ring 0 takes points 0 to 3 and ring 1 starts at 4. Numbers out of order would
// cut a ring short.
void TGmlRings::ZapsatKruhy(TXmlElement polygon, bool krovakEastNorth, bool psatSrs, bool psatUrl) const {
    const std::span<const TDPointXYZ> body(listBodXYZ);
    size_t od = 0;
    for (int32_t r = 0; r < PocetKruhu(); ++r) {
        size_t po = od;
        while (po < listBodPol.size() && listBodPol[po] == r)
            ++po;
        const char* strana = listPolExt[size_t(r)] ? "exterior" : "interior";
        TXmlElement ring =
            psatUrl ? polygon.AddChild(strana) : polygon.AddChild("gml:" + std::string(strana));
        ZapsatPozice(ring.AddChild("gml:LinearRing"), "posList", body.subspan(od, po - od),
                     listPolZ[size_t(r)], krovakEastNorth, psatSrs, psatUrl);
        od = po;
    }
}

void TGmlSurfaceProp::exportGml(TXmlElement parentNode, bool krovakEastNorth, bool psatUrl,
                                std::string_view gmlId) const {
    TXmlElement polygon =
        psatUrl ? parentNode.AddChild("surfaceProperty", platform::GmlNamespaceURI).AddChild("Polygon")
                : parentNode.AddChild("gml:surfaceProperty").AddChild("gml:Polygon");
    // Reading listPolZ[0] below needs at least one ring.
    if (PocetKruhu() == 0)
        return;
    ZapsatSrs(polygon, gmlId, listPolZ[0], krovakEastNorth);
    ZapsatKruhy(polygon, krovakEastNorth, false, psatUrl);
}

void TGmlMultiSurface::exportGml(TXmlElement parentNode, bool krovakEastNorth) const {
    TXmlElement polygon =
        parentNode.AddChild("gml:MultiSurface").AddChild("gml:surfaceMember").AddChild("gml:Polygon");
    // ZapsatSrs is not called for this polygon, so psatSrs is true and each posList states its own
    // dimension.
    ZapsatKruhy(polygon, krovakEastNorth, true, false);
}

// Building from drawing elements

void TGmlPointProp::nacistObj(const TElemObj* elemObj, bool sVyskou, double nahradniZ) {
    // Clearing first means that null or an unsuitable type leaves the object empty instead of
    // holding the previous element.
    vycistit();
    const uint8_t typ = Typ(elemObj);
    if (typ != 17 && typ != 113 && typ != 120)
        return;
    const TDPoint p = elemObj->XYD();
    jeZ = sVyskou;
    // Type 17 takes its height from the caller, the other two types from the element; without
    // heights Z is 0.
    bod = {p.X, p.Y, !sVyskou ? 0 : typ == 17 ? nahradniZ : elemObj->SymbZD()};
}

void TGmlCurveProp::nacistObj(const TElemObj* elemObj, bool sVyskou) {
    vycistit();
    if (!IsLineType(Typ(elemObj)))
        return;
    jeZ = sVyskou;
    Vrcholy(*elemObj, sVyskou, listBod);
    // Runs parallel to listBod: 0 for the first point and 1 for the rest, so three points give 0 1
    // 1.
    listGeom.assign(listBod.size(), 1);
    if (!listGeom.empty())
        listGeom[0] = 0;
}

// The ring number and the start offset are read before the lists grow. A ring that adds no points
// adds no flags either, which keeps the ring numbers without gaps and the flags aligned with them.
void TGmlRings::PridatKruh(const TElemObj& line, bool exterior, bool sVyskou) {
    const int32_t ring = PocetKruhu();
    const size_t od = listBodXYZ.size();
    Vrcholy(line, sVyskou, listBodXYZ);
    if (listBodXYZ.size() == od)
        return; // a ring without points would be written as an empty, invalid LinearRing
    listPolExt.push_back(exterior);
    listPolZ.push_back(sVyskou);
    listBodPol.insert(listBodPol.end(), listBodXYZ.size() - od, ring);
}

// The first ring to bring points becomes the exterior, those after it are interior. The temporary
// line of a ring can go at the end of its pass, since its points were copied into the lists.
void TGmlRings::PridatPlochu(const TElemObj& area, bool sVyskou, TAbstractRepos& store) {
    for (const std::span<const uint8_t> pel : area.Rings()) {
        const std::unique_ptr<TElemObj> line = TElemObj::CreateFromPel(&store, pel);
        PridatKruh(*line, PocetKruhu() == 0, sVyskou);
    }
}

// Type 115 counts as a ring when its ends meet; an open one goes on to the IsArealType test.
void TGmlSurfaceProp::nacistObj(const TElemObj* elemObj, bool sVyskou, TAbstractRepos& store) {
    vycistit();
    const uint8_t typ = Typ(elemObj);
    if (typ == 6 || typ == 111 || (typ == 115 && Uzavrena(*elemObj)))
        PridatKruh(*elemObj, true, sVyskou);
    else if (IsArealType(typ))
        PridatPlochu(*elemObj, sVyskou, store);
}

void TGmlMultiSurface::nacistObj(const TElemObj* elemObj, bool sVyskou, TAbstractRepos& store) {
    vycistit();
    const uint8_t typ = Typ(elemObj);
    if (typ == 6 || typ == 111)
        PridatKruh(*elemObj, true, sVyskou);
    else if (IsArealType(typ))
        PridatPlochu(*elemObj, sVyskou, store);
}

} // namespace tarvo
