// The registry's exchange-file reader: the bytes read as an exchange-format file and as a cadastral data
// set, every record counted and its geometry record written.
#include "fuzz/FuzzTarget.h"

#include "adrexa/RuLoadXml.h"

namespace tarvo::fuzz {
namespace {

// Sends one input through the registry loader twice, as kind 1 and as kind 2, and takes the
// records in a sink. The loader calls the sink's Zaznam, which adds up the record's values and
// serializes its geometry. Each pass has its own loader and sink, so counts and bytes of the first
// do not reach the second. The two seeds hold one document of each format, and both are read as
// both kinds.
class TCounter : public adrexa::TRuSink {
public:
    void Zaznam(const adrexa::TRuZaznam& zaznam, const adrexa::TRN_GeomObj* geometrie) override {
        Records += zaznam.Hodnoty.size();
        // Geometry is optional: a record without one comes with a null pointer and only its values
        // are counted.
        if (geometrie) {
            TLRect box;
            geometrie->Serialize(Bytes, box);
        }
    }
    // A sum of values, not of records: a record with five values adds five.
    size_t Records = 0;
    // One buffer serves all geometries of a pass; nothing here clears it between records.
    std::vector<uint8_t> Bytes;
};

void ReadRegistry(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const int32_t kind : {1, 2}) {
        TCounter sink;
        // The loader is a temporary that ends with this statement, while the sink it is given by
        // address lives to the end of the loop body.
        adrexa::TRU_XmlLoad().LoadMemory(bytes, kind, &sink);
    }
}

std::vector<std::string> RegistrySeeds() {
    // Three points, the last equal to the first, so the ring is closed but runs out and back along
    // one line and encloses no area. The first seed uses it both as the outer boundary and as the
    // hole of the same polygon.
    const std::string ring = "<gml:LinearRing><gml:posList>-1 -2 -3 -4 -1 -2</gml:posList></gml:LinearRing>";
    return {
        "<vf:VymennyFormat xmlns:vf=\"urn:vf\" xmlns:pai=\"urn:pai\" xmlns:com=\"urn:com\" "
        "xmlns:kui=\"urn:kui\""
        " xmlns:gml=\"http://www.opengis.net/gml/3.2\"><vf:Data><vf:Parcely><vf:Parcela gml:id=\"PA.1\">"
        "<pai:Id>1</pai:Id><pai:KmenoveCislo>153</pai:KmenoveCislo><pai:PododdeleniCisla>36</"
        "pai:PododdeleniCisla>"
        "<pai:KatastralniUzemi><kui:Kod>624896</kui:Kod></"
        "pai:KatastralniUzemi><pai:BonitovaneDily><com:BonitovanyDil>"
        "<com:Vymera>18</com:Vymera><com:BonitovanaJednotkaKod>10100</com:BonitovanaJednotkaKod></"
        "com:BonitovanyDil>"
        "</pai:BonitovaneDily><pai:ZpusobyOchranyPozemku><com:ZpusobOchrany><com:Kod>27</com:Kod></"
        "com:ZpusobOchrany>"
        "</pai:ZpusobyOchranyPozemku><pai:Geometrie><pai:DefinicniBod><gml:Point "
        "srsName=\"urn:ogc:def:crs:EPSG::5514\">"
        "<gml:pos>-773478.76 "
        "-999823.90</gml:pos></gml:Point></pai:DefinicniBod><pai:OriginalniHranice><gml:Polygon>"
        "<gml:exterior>" +
            ring + "</gml:exterior><gml:interior>" + ring +
            "</gml:interior></gml:Polygon>"
            "</pai:OriginalniHranice></pai:Geometrie></vf:Parcela></vf:Parcely></vf:Data></vf:VymennyFormat>",
        "<base:SpatialDataSet xmlns:base=\"urn:base\" xmlns:cp=\"urn:cp\" "
        "xmlns:gml=\"http://www.opengis.net/gml/3.2\""
        " xmlns:xlink=\"http://www.w3.org/1999/"
        "xlink\"><base:member><cp:CadastralParcel><cp:geometry><gml:MultiSurface>"
        "<gml:surfaceMember><gml:Polygon><gml:exterior>" +
            ring +
            "</gml:exterior></gml:Polygon></gml:surfaceMember>"
            "</gml:MultiSurface></cp:geometry><cp:label>12/3</cp:label></cp:CadastralParcel></"
            "base:member><base:member>"
            "<cp:CadastralBoundary><cp:geometry><gml:Curve><gml:segments><gml:LineStringSegment><gml:posList>"
            "-1 -2 -3 -4"
            "</gml:posList></gml:LineStringSegment></gml:segments></gml:Curve></cp:geometry><cp:parcel "
            "xlink:href=\"#CZ.1\"/>"
            "</cp:CadastralBoundary></base:member></base:SpatialDataSet>"};
}

TARVO_FUZZ_TARGET("RuianReader", ReadRegistry, RegistrySeeds);

} // namespace
} // namespace tarvo::fuzz
