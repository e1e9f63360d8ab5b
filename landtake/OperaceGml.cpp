/*
 * Turns GML elements into point lists in layers: coordinate text is split into items, items become
 * numbers, and two or three numbers become one drawing point. The outer readers walk child nodes
 * by local name and collect what the inner readers return. A 3D default (1, 0 or -1 for unknown)
 * is handed inwards, and a nearer srsDimension replaces it; if it is still unknown at the
 * coordinate text, the item count decides. Each nacistGml clears its object first, so one object
 * can be reused.
 */
#include "landtake/OperaceGml.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace tarvo {

using platform::TXmlNode;

namespace {

// The name must be given in lower case, since just the node's name is folded: "poslist" matches
// "posList", but passing "posList" would match nothing.
bool JeJmeno(TXmlNode n, std::string_view name) {
    return StejneJmenoGml(n.LocalName(), name);
}

bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || IsLineBreak(c);
}

// The end of the run of white space from i on; lineBreak tells whether it holds a line break.
size_t KonecMezer(std::string_view text, size_t i, bool& lineBreak) {
    lineBreak = false;
    while (i < text.size() && IsBlank(text[i]))
        lineBreak |= IsLineBreak(text[i++]);
    return i;
}

// The items of a coordinate text. Every blank, tab and comma separates, so two blanks in a row leave an
// empty item between them. A run of white space that holds a line break separates once and, at either
// end of the text, not at all, so that a list written over indented lines keeps every position.
void Rozdelit(std::string_view text, std::vector<std::string_view>& items) {
    items.clear();
    bool lineBreak = false;
    // Leading white space is skipped if it holds a line break. Otherwise i returns to 0 and the
    // first blank closes an empty item.
    size_t i = KonecMezer(text, 0, lineBreak);
    if (!lineBreak)
        i = 0;
    size_t start = i;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ',') {
            items.push_back(text.substr(start, i - start));
            start = ++i;
            continue;
        }
        if (!IsBlank(c)) {
            ++i;
            continue;
        }
        // For "1  2" the run goes from 1 to 3: "1" is stored, then 3 - 1 - 1 = 1 empty item, and
        // "2" follows after the loop.
        const size_t end = KonecMezer(text, i, lineBreak);
        items.push_back(text.substr(start, i - start));
        if (lineBreak) {
            if (end == text.size())
                return;
        } else {
            items.insert(items.end(), end - i - 1, std::string_view()); // one empty item per further blank
        }
        i = start = end;
    }
    // The last item has no separator behind it. This also means an empty text yields one empty
    // item, not none.
    items.push_back(text.substr(start));
}

// A number in the invariant form: decimal point, no group separators.
bool Cislo(std::string_view s, double& v) {
    // from_chars doesn't accept a leading plus, so it is removed here. A second sign is refused,
    // or "+-5" would pass as -5.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '+' || s.front() == '-'))
            return false;
    }
    if (s.empty())
        return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // Comparing end refuses trailing characters such as "12m", and isfinite refuses "inf" and
    // "nan", which from_chars accepts.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

// The element's own srsDimension wins, then the inherited default, then the count: without either,
// six items are taken as two 3D positions, not three 2D ones.
bool JeZ(TXmlNode elem, int32_t vychoziJeZ, size_t pocet) {
    const int32_t d = jeZPodleSrs(elem);
    if (d >= 0)
        return d == 1;
    return vychoziJeZ < 0 ? pocet % 3 == 0 : vychoziJeZ != 0;
}

// One position of n items (2 or 3).
bool Pozice(const std::string_view* items, bool jeZ, bool krovakEastNorth, TDPointXYZ& p) {
    // items[2] is touched just for 3D, so a 2D caller may pass the last two items of a list. East
    // -700, north -1000 becomes X 1000, Y 700. p is written only when all needed numbers parse.
    double a = 0, b = 0, z = 0;
    if (!Cislo(items[0], a) || !Cislo(items[1], b) || (jeZ && !Cislo(items[2], z)))
        return false;
    p = krovakEastNorth ? TDPointXYZ{-b, -a, z} : TDPointXYZ{a, b, z};
    return true;
}

// Result and argument share the same coding, so calls can be chained level by level and the
// innermost declaration holds.
int32_t Vychozi(TXmlNode elem, int32_t vychoziJeZ) {
    const int32_t d = jeZPodleSrs(elem);
    return d == -1 ? vychoziJeZ : d;
}

} // namespace

bool StejneJmenoGml(std::string_view localName, std::string_view lowerName) {
    if (localName.size() != lowerName.size())
        return false;
    for (size_t i = 0; i < localName.size(); ++i) {
        const char c = localName[i];
        // Adding 32 turns an ASCII capital into its small letter; other bytes must match exactly,
        // independent of locale.
        if ((c >= 'A' && c <= 'Z' ? char(c + 32) : c) != lowerName[i])
            return false;
    }
    return true;
}

int32_t jeZPodleSrs(TXmlNode node) {
    if (!node.HasAttribute("srsDimension"))
        return -1;
    return node.Attribute("srsDimension") == "3" ? 1 : 0;
}

void TGmlPos::nacistGml(TXmlNode posElem, bool krovakEastNorth, int32_t vychoziJeZ) {
    vycistit();
    // The items are views into the text, for which buffer may be the storage, so both must outlive
    // the parsing.
    std::vector<std::string_view> items;
    std::string buffer;
    const std::string_view text = posElem.Text(buffer);
    Rozdelit(text, items);
    jeZ = JeZ(posElem, vychoziJeZ, items.size());
    // The count must fit exactly: two numbers under a declared dimension of 3 are not read. jeZ
    // keeps the decided dimension even then.
    if (items.size() == (jeZ ? 3u : 2u))
        nacteno = Pozice(items.data(), jeZ, krovakEastNorth, bod);
    if (!nacteno)
        bod = {};
}

void TGmlPosList::nacistGml(TXmlNode posListElem, bool krovakEastNorth, int32_t vychoziJeZ) {
    vycistit();
    std::vector<std::string_view> items;
    std::string buffer;
    const std::string_view text = posListElem.Text(buffer);
    Rozdelit(text, items);
    jeZ = JeZ(posListElem, vychoziJeZ, items.size());
    const size_t n = jeZ ? 3 : 2;
    // With a count that doesn't divide, positions can't be told apart, so the whole list stays
    // empty. "1 2  3 4" gives five items through its double blank and ends here.
    if (items.size() % n != 0)
        return;
    listBod.reserve(items.size() / n);
    TDPointXYZ p;
    // A bad number costs just its own position: in 2D, "1 2 x 4 5 6" keeps the first and third.
    for (size_t i = 0; i < items.size(); i += n)
        if (Pozice(&items[i], jeZ, krovakEastNorth, p))
            listBod.push_back(p);
}

void TGmlPoint::nacistGml(TXmlNode pointElem, int32_t vychoziJeZ) {
    vycistit();
    const int32_t d = Vychozi(pointElem, vychoziJeZ);
    for (TXmlNode c : pointElem.ChildNodes()) {
        if (!JeJmeno(c, "pos"))
            continue;
        TGmlPos pos;
        pos.nacistGml(c, true, d);
        jeZ = pos.jeZ;
        // A later "pos" replaces an earlier one completely, including nacteno when it could not be
        // read.
        bod = pos.bod;
        nacteno = pos.nacteno;
    }
}

void TGmlPointProp::nacistGml(TXmlNode pointPropElem) {
    vycistit();
    for (TXmlNode c : pointPropElem.ChildNodes()) {
        if (!JeJmeno(c, "point"))
            continue;
        TGmlPoint point;
        point.nacistGml(c, -1);
        // Unlike in TGmlPoint, a point that could not be read leaves an earlier good one in place.
        if (point.nacteno) {
            bod = point.bod;
            jeZ = point.jeZ;
            nacteno = true;
        }
    }
}

void TGmlLineString::nacistGml(TXmlNode lineStringElem, int32_t vychoziJeZ) {
    vycistit();
    const int32_t d = Vychozi(lineStringElem, vychoziJeZ);
    for (TXmlNode c : lineStringElem.ChildNodes()) {
        if (!JeJmeno(c, "poslist") && !JeJmeno(c, "coordinates"))
            continue;
        TGmlPosList list;
        list.nacistGml(c, true, d);
        // Several lists in one element are joined into a single line; jeZ is that of the last
        // list.
        listBod.insert(listBod.end(), list.listBod.begin(), list.listBod.end());
        jeZ = list.jeZ;
    }
}

void TGmlCurveProp::nacistGml(TXmlNode curvePropElem, int32_t vychoziJeZ) {
    vycistit();
    for (TXmlNode c : curvePropElem.ChildNodes()) {
        if (!JeJmeno(c, "linestring") && !JeJmeno(c, "linearring"))
            continue;
        TGmlLineString line;
        line.nacistGml(c, vychoziJeZ);
        for (size_t i = 0; i < line.listBod.size(); ++i) {
            listBod.push_back(line.listBod[i]);
            // The index restarts with each line string, so lines of three and two points give 0 1
            // 1 0 1. Both lists must grow together to stay parallel.
            listGeom.push_back(i == 0 ? 0 : 1);
        }
        jeZ = line.jeZ;
    }
}

void TGmlMultiCurve::nacistGml(TXmlNode multiCurveElem) {
    vycistit();
    const int32_t d = jeZPodleSrs(multiCurveElem);
    for (TXmlNode c : multiCurveElem.ChildNodes()) {
        if (!JeJmeno(c, "curvemember"))
            continue;
        TGmlCurveProp member;
        member.nacistGml(c, d);
        listBod.insert(listBod.end(), member.listBod.begin(), member.listBod.end());
        // Each non-empty member begins with its own 0, so joining the lists doesn't link one curve
        // to the next.
        listGeom.insert(listGeom.end(), member.listGeom.begin(), member.listGeom.end());
        jeZ = member.jeZ;
    }
}

// Appends without clearing, so callers clear once and may then add several polygons.
void TGmlRings::PridatPolygon(TXmlNode polygonElem, int32_t vychoziJeZ) {
    const int32_t dP = Vychozi(polygonElem, vychoziJeZ);
    for (TXmlNode c : polygonElem.ChildNodes()) {
        // Text nodes must be dropped here, because below whatever is not "interior" counts as
        // exterior.
        if (!c.IsElement())
            continue;
        const bool exterior = !JeJmeno(c, "interior");
        const int32_t dC = Vychozi(c, dP);
        for (TXmlNode r : c.ChildNodes()) {
            if (!JeJmeno(r, "linearring"))
                continue;
            const int32_t dR = Vychozi(r, dC);
            for (TXmlNode l : r.ChildNodes()) {
                if (!JeJmeno(l, "poslist") && !JeJmeno(l, "coordinates"))
                    continue;
                TGmlPosList list;
                list.nacistGml(l, true, dR);
                // An empty list adds no ring, so each stored ring has at least one point.
                if (list.listBod.empty())
                    continue;
                listPolExt.push_back(exterior);
                listPolZ.push_back(list.jeZ);
                // The index is taken after the push, so it names the new ring. Rings of four and
                // five points give four 0s, then five 1s.
                const int32_t ring = int32_t(listPolExt.size()) - 1;
                listBodPol.insert(listBodPol.end(), list.listBod.size(), ring);
                listBodXYZ.insert(listBodXYZ.end(), list.listBod.begin(), list.listBod.end());
            }
        }
    }
}

void TGmlPolygon::nacistGml(TXmlNode polygonElem) {
    vycistit();
    // The default is unknown here; PridatPolygon reads the polygon's own srsDimension itself.
    PridatPolygon(polygonElem, -1);
}

void TGmlSurfaceProp::nacistGml(TXmlNode surfElem) {
    vycistit();
    const int32_t d = jeZPodleSrs(surfElem);
    for (TXmlNode c : surfElem.ChildNodes())
        if (JeJmeno(c, "polygon"))
            PridatPolygon(c, d);
}

void TGmlMultiSurface::nacistGml(TXmlNode multiSurfElem) {
    vycistit();
    const int32_t d = jeZPodleSrs(multiSurfElem);
    for (TXmlNode m : multiSurfElem.ChildNodes()) {
        if (!JeJmeno(m, "surfacemember") && !JeJmeno(m, "surfacemembers"))
            continue;
        // Both member forms share this loop, so one member may hold several polygons. Ring indexes
        // run on across them, and no polygon number is stored.
        const int32_t dM = Vychozi(m, d);
        for (TXmlNode c : m.ChildNodes())
            if (JeJmeno(c, "polygon"))
                PridatPolygon(c, dM);
    }
}

} // namespace tarvo
