// The XML point formats: LandXML 1.0 points in the list's plane coordinates, and KML 2.2 placemarks and
// GPX 1.1 waypoints in ETRF2000. Texts from the list (numbers, notes, names) are written as XML character
// data, so that a note holding "<" or "&" keeps the document well formed.
#include "transform/pointexport/MpExport.h"

#include "display/DGData_S.h"             // TGDSourceS
#include "foundation/DStream_TxFile.h"    // TxFile
#include "foundation/DSysUtil_DateTime.h" // FormatDateTime
#include "foundation/DSysUtil_Numbers.h"  // StupneZRad
#include "foundation/DSysUtil_Text.h"     // TrimA
#include "foundation/SIGLIB.h"            // DRectCenter, DistDP
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Utf8.h" // AppendXmlText
#include "pointlists/SezObj0.h"
#include "transform/EtrfKro.h"

#include <algorithm>

namespace tarvo {

using platform::Format;

namespace {

// The text escaped by Append, and the apostrophe as "&apos;" as well: the export's files are XML, while
// the shared escaping also serves HTML 4, which has no such entity.
std::string Escaped(std::string_view s, void (*append)(std::string&, std::string_view)) {
    std::string out;
    // Each round hands one stretch without an apostrophe to append and writes the entity itself:
    // "d'A" becomes append("d"), "&apos;", append("A"). The min turns npos into the end of the
    // text, which ends the loop. After a trailing apostrophe i equals the size, where substr still
    // yields an empty piece, so that case needs no test of its own.
    for (size_t i = 0;;) {
        const size_t j = std::min(s.find('\'', i), s.size());
        append(out, s.substr(i, j - i));
        if (j == s.size())
            return out;
        out += "&apos;";
        i = j + 1;
    }
}

// For text between tags; a value inside quotes goes through A instead.
std::string X(std::string_view s) {
    return Escaped(s, platform::AppendXmlText);
}

// An attribute value.
std::string A(std::string_view s) {
    return Escaped(s, platform::AppendXmlAttr);
}

// XML readers compare namespaces character by character, so a changed letter here makes the
// elements unknown to them.
constexpr const char* LandXmlNs = "http://www.landxml.org/schema/LandXML-1.0";
constexpr const char* LandXmlSchema = "http://www.landxml.org/schema/LandXML-1.0/LandXML-1.0.xsd";
constexpr const char* XsiNs = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* GpxNs = "http://www.topografix.com/GPX/1/1";
constexpr const char* KmlIcon = "http://maps.google.com/mapfiles/kml/pal4/icon57.png";

} // namespace

// A Z of 0 is taken as no height: the transformation then runs with 150 and H comes back as 0.
// With Z 250.5 that height goes in as it is and H is the transformed one. B and L are radians,
// which the callers turn into degrees.
void TMpExport::BodNaEtrf(const TDPoint& P, double Z, double& B, double& L, double& H) {
    TEtrfKro2000& k = EtrfSTabulkami();
    TEtrfKro2000::TRefusal why;
    if (!k.Krov_ETRFOk(B, L, H, P.Y, P.X, Z == 0 ? 150 : Z, true, why))
        TEtrfKro2000::Refuse(why);
    // Otherwise the height belonging to the assumed 150 would pass for a height of the point.
    if (Z == 0)
        H = 0;
}

// Lines must come in as UTF-8: the KML and GPX declarations name it, and the LandXML one, giving
// no encoding, means it by the default of XML.
void TMpExport::PisXmlRadek(std::string_view Utf8) {
    Out->WritelnA(Utf8);
}

// Leaves the LandXML and CgPoints elements open for the points; ZapisXml closes them. Date and
// time are local here, while the GPX header writes UTC.
void TMpExport::XmlHlavicka(const std::string& Projekt, const std::string& Titul) {
    const std::tm t = platform::LocalTimeNow();
    PisXmlRadek("<?xml version=\"1.0\" ?>");
    // schemaLocation takes a namespace and the place of its schema divided by a space, hence the
    // two joined constants.
    PisXmlRadek(
        Format("<LandXML xmlns=\"%s\" xmlns:xsi=\"%s\" xsi:schemaLocation=\"%s\" version=\"1.0\" date=\"%s\" "
               "time=\"%s\" readOnly=\"false\" language=\"English\" >",
               {LandXmlNs, XsiNs, std::string(LandXmlNs) + " " + LandXmlSchema,
                FormatDateTime("yyyy-MM-dd", t), FormatDateTime("HH:mm:ss", t)}));
    PisXmlRadek("<Project name=\"" + A(Projekt) + "\" />");
    PisXmlRadek("<Units>");
    PisXmlRadek(" <Metric linearUnit=\"meter\" areaUnit=\"squareMeter\" volumeUnit=\"cubicMeter\" "
                "temperatureUnit=\"celsius\" pressureUnit=\"mmHG\" anglularUnit=\"decimal degrees\" "
                "directionUnit=\"decimal degrees\" />");
    PisXmlRadek("</Units>");
    PisXmlRadek("<Application name=\"LyxXML\" version=\"1.0\" desc=\"\" manufacturerURL=\"\"/>");
    // Kept in the object because ZapisXml builds the closing tag from it, so the two tags stay
    // alike.
    FSekceName = "CgPoints";
    PisXmlRadek("<" + FSekceName + " name=\"" + A(Titul) + "\">");
}

void TMpExport::PisXml() {
    const double x = Fbo.XY.X, y = Fbo.XY.Y;
    // One row for each RGXmlXY: the first two numbers choose the coordinate written first and
    // second (0 is X, 1 is Y), the last two are the signs of those places. With X=1100000 and
    // Y=600000, row 3 writes -600000.000 -1100000.000. The clamp keeps a setting out of range
    // inside the table.
    static const int8_t poradi[4][4] = {{0, 1, 1, 1}, {1, 0, 1, 1}, {0, 1, -1, -1}, {1, 0, -1, -1}};
    const int8_t* o = poradi[std::clamp(RGXmlXY, 0, 3)];
    const double a = (o[0] == 0 ? x : y) * o[2], b = (o[1] == 0 ? x : y) * o[3];
    PisXmlRadek(Format("<CgPoint name=\"%s\" desc=\"%s\" >%0.3f %0.3f %0.3f</CgPoint>",
                       {A(CisloVystup()), A(Fpo), a, b, Fbo.Z}));
}

// Opens Document and Folder and leaves them open for the placemarks. The initial view looks at the
// centre of Lim, converted without a height.
void TMpExport::KmlHlavicka(const std::string& Slozka, const TDRect& Lim) {
    double B = 0, L = 0, H = 0;
    BodNaEtrf(DRectCenter(Lim), 0, B, L, H);
    // The viewing distance is the diagonal of the rectangle in plane units: 300 by 400 gives
    // 500.0.
    const double range = DistDP(Lim.P1(), Lim.P2());
    const auto t = [&](int n, const std::string& line) { PisXmlRadek(std::string(size_t(n), '\t') + line); };
    t(0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    t(0, "<kml xmlns=\"http://www.opengis.net/kml/2.2\">");
    t(0, "<Document>");
    t(1, "<name>LYX</name>");
    t(1, "<open>1</open>");
    t(1, "<LookAt>");
    t(2, Format("<longitude>%0.8f</longitude>", {L * StupneZRad}));
    t(2, Format("<latitude>%0.8f</latitude>", {B * StupneZRad}));
    t(2, "<altitude>0</altitude>");
    t(2, Format("<range>%0.1f</range>", {range}));
    t(2, "<tilt>0</tilt>");
    t(2, "<heading>0</heading>");
    t(2, "<altitudeMode>relativeToGround</altitudeMode>");
    t(1, "</LookAt>");
    t(1, "<StyleMap id=\"point13Style\">");
    // The first letter of the key makes the style name, so "normal" points to point13_n and
    // "highlight" to point13_h. The ids of the two Style elements below must match.
    for (const char* k : {"normal", "highlight"}) {
        t(2, "<Pair>");
        t(3, std::string("<key>") + k + "</key>");
        t(3, std::string("<styleUrl>#point13_") + k[0] + "</styleUrl>");
        t(2, "</Pair>");
    }
    t(1, "</StyleMap>");
    const std::string icon = std::string("<href>") + KmlIcon + "</href>";
    t(1, "<Style id=\"point13_n\">");
    t(2, "<IconStyle>");
    t(3, "<Icon>");
    t(4, icon);
    t(3, "</Icon>");
    t(2, "</IconStyle>");
    t(1, "</Style>");
    t(1, "<Style id=\"point13_h\">");
    t(2, "<IconStyle>");
    t(3, "<scale>1.5</scale>");
    t(3, "<Icon>");
    t(4, icon);
    t(3, "</Icon>");
    t(2, "</IconStyle>");
    t(2, "<BalloonStyle>");
    // CDATA lets the HTML tags stand unescaped inside the XML; the viewer fills in $[name] and
    // $[description] from the placemark.
    t(3, "<text><![CDATA[<b>$[name]</b><br/><br/>$[description]<br/><br/><!--$[geDirections]-->]]></text>");
    t(2, "</BalloonStyle>");
    t(1, "</Style>");
    t(1, "<Folder>");
    t(2, "<name>" + X(Slozka) + "</name>");
}

void TMpExport::PisKml() {
    double B = 0, L = 0, H = 0;
    BodNaEtrf(Fbo.XY, Fbo.Z, B, L, H);
    PisXmlRadek("    <Placemark>");
    PisXmlRadek("\t\t\t<name>" + X(CisloVystup()) + "</name>");
    if (!Fpo.empty())
        PisXmlRadek("\t\t\t<description>" + X(Fpo) + "</description>");
    PisXmlRadek("\t\t\t<styleUrl>#point13Style</styleUrl>");
    PisXmlRadek("\t\t\t<Point>");
    // KML wants longitude before latitude, the reverse of the usual B, L order. The third value is
    // 0 whatever the height of the point, so H is not used.
    PisXmlRadek(Format("\t\t\t\t<coordinates>%0.9f,%0.9f,0</coordinates>", {L * StupneZRad, B * StupneZRad}));
    PisXmlRadek("\t\t\t</Point>");
    PisXmlRadek("    </Placemark>");
}

// The GPX schema fixes the order of elements in metadata: name, desc, time, bounds. A new element
// has to go to its place in that order.
void TMpExport::GpxHlavicka(const std::string& Nazev, const std::string& Popis, const TDRect& Lim) {
    PisXmlRadek("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>");
    PisXmlRadek(Format(
        "<gpx xmlns=\"%s\" creator=\"LYX\" version=\"1.1\" xmlns:xsi=\"%s\" xsi:schemaLocation=\"%s\">",
        {GpxNs, XsiNs, std::string(GpxNs) + " http://www.topografix.com/GPX/1/1/gpx.xsd"}));
    PisXmlRadek(" ");
    PisXmlRadek(" <metadata>");
    // Trimming only decides whether the element is written; the text itself goes out with its
    // spaces.
    if (!TrimA(Nazev).empty())
        PisXmlRadek("  <name>" + X(Nazev) + "</name>");
    if (!TrimA(Popis).empty())
        PisXmlRadek("  <desc>" + X(Popis) + "</desc>");
    // The "Z" after the time declares UTC, so local time would be wrong here.
    const std::tm utc = platform::UtcTimeNow();
    PisXmlRadek("  <time>" + FormatDateTime("yyyy-MM-dd", utc) + "T" + FormatDateTime("HH:mm:ss", utc) +
                "Z</time>");
    double B1 = 0, L1 = 0, B2 = 0, L2 = 0, H = 0;
    BodNaEtrf(Lim.P1(), 0, B1, L1, H);
    BodNaEtrf(Lim.P2(), 0, B2, L2, H);
    // In the Czech plane system X grows to the south and Y to the west, so the corner with larger
    // coordinates has the smaller latitude and longitude; min and max spare any assumption about
    // P1 and P2.
    PisXmlRadek(Format("  <bounds maxlat=\"%0.7f\" maxlon=\"%0.7f\" minlat=\"%0.7f\" minlon=\"%0.7f\"/>",
                       {std::max(B1, B2) * StupneZRad, std::max(L1, L2) * StupneZRad,
                        std::min(B1, B2) * StupneZRad, std::min(L1, L2) * StupneZRad}));
    PisXmlRadek(" </metadata>");
}

void TMpExport::PisGpx() {
    double B = 0, L = 0, H = 0;
    BodNaEtrf(Fbo.XY, Fbo.Z, B, L, H);
    PisXmlRadek(" ");
    PisXmlRadek(Format(" <wpt lat=\"%0.8f\" lon=\"%0.8f\">", {B * StupneZRad, L * StupneZRad}));
    // Z is tested because BodNaEtrf returns 0 for a point without height, which would read as a
    // real elevation. The value written is the transformed H, not the Z of the list.
    if (Gpx.Vysky && Fbo.Z != 0)
        PisXmlRadek(Format("  <ele>%0.2f</ele>", {H}));
    PisXmlRadek("  <name>" + X(CisloVystup()) + "</name>");
    if (Gpx.Poznamky && !Fpo.empty()) {
        PisXmlRadek("  <cmt>" + X(Fpo) + "</cmt>");
        PisXmlRadek("  <desc>" + X(Fpo) + "</desc>");
    }
    PisXmlRadek("  <sym>Circle with X</sym>");
    PisXmlRadek(" </wpt>");
}

void TMpExport::ZapisXml(int32_t SubPage, const std::string& Jmeno) {
    TDRect lim;
    // The extent serves the KML view and the GPX bounds; LandXML needs none.
    if (SubPage != etLandXml)
        Dsez->AnalSelect(lim);
    switch (SubPage) {
    case etLandXml:
        XmlHlavicka(Dsez->SezGds() ? Dsez->SezGds()->SourceName() : Dsez->FileName(), "BODY");
        // OutLine must be set before ProjdiBody goes through the points, as it is what writes one
        // point in the chosen format.
        OutLine = [this] { PisXml(); };
        break;
    case etKml:
        KmlHlavicka("Seznam souřadnic", lim);
        OutLine = [this] { PisKml(); };
        break;
    default:
        GpxHlavicka(Gpx.Nazev, Gpx.Popis, lim);
        OutLine = [this] { PisGpx(); };
    }
    ProjdiBody('.', Jmeno);
    // The closing tags mirror what each header left open, innermost first. GPX has only its root
    // to close, since its header ends metadata itself.
    if (SubPage == etLandXml) {
        PisXmlRadek("</" + FSekceName + ">");
        PisXmlRadek("</LandXML>");
    } else if (SubPage == etKml) {
        PisXmlRadek("\t</Folder>");
        PisXmlRadek("</Document>");
        PisXmlRadek("</kml>");
    } else {
        PisXmlRadek("</gpx>");
    }
}

} // namespace tarvo
