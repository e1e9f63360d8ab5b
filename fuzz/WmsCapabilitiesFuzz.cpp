// WMS capabilities through the reader, then every layer chosen and the requests prepared; WMTS
// capabilities through theirs.
#include "fuzz/FuzzTarget.h"

#include "raster/UWmTsData.h"
#include "raster/UWmsData.h"

namespace tarvo::fuzz {
namespace {

void ReadCapabilities(const uint8_t* data, size_t size) {
    WriteFuzzFile("caps.xml", data, size); // makes the folder the program's temporary one
    TWmsData wms(false);
    // Building the string from pointer and size keeps zero bytes of the input, where a plain C
    // string would stop at the first one.
    wms.SetXmlCapabilities(std::string(reinterpret_cast<const char*>(data), size));
    std::string xname;
    wms.Capability().FLayers.TestBoudings(wms.ActSRS, xname);
    TWmsActLayers& act = wms.ActLayers();
    // Layers are chosen before any request is prepared, because the calls on act below work from
    // the chosen ones. The index runs over the reader's own count, so a document without layers
    // simply leaves the choice empty.
    for (int32_t i = 0; i < wms.Capability().FLayers.Count(); ++i)
        wms.GetLayer(i)->AddToActLayers();
    act.SetParams(0, 0, false, true, 0);
    // With signs turned and axes swapped this falls inside the EPSG:5514 box of the first seed:
    // 600000 to 800000 lies within 4e5 to 9e5, and 1000000 to 1100000 within 9e5 to 1.2e6.
    const TDRect view{1000000, 600000, 1100000, 800000};
    act.TestGetData(64, 32, 0, 0, view);
    act.TestGetAllData(64, 32, 0, 0, view);
    act.TestGetAllInfo(64, 32, 0, 0, 3, 4, view);
    act.LimJtsk();
}

std::vector<std::string> CapabilitiesSeeds() {
    const std::string get = "<DCPType><HTTP><Get><OnlineResource xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                            "xlink:href=\"http://a/wms?FEATURE_COUNT=5&amp;SID=1\"/></Get></HTTP></DCPType>";
    // Three nested layers: the root lists two systems in one CRS element, the middle one has its
    // own box and style, and the innermost has just a name. That name, "b c", contains a blank,
    // which a URL can't carry unescaped.
    const std::string v130 =
        "<?xml version=\"1.0\"?><WMS_Capabilities version=\"1.3.0\"><Service><Name>WMS</Name>"
        "<MaxWidth>2048</MaxWidth></Service><Capability><Request><GetMap><Format>image/png</Format>" +
        get + "</GetMap><GetFeatureInfo><Format>text/plain</Format>" + get +
        "</GetFeatureInfo></Request><Layer><Name>root</Name><CRS>EPSG:5514 EPSG:4326</CRS>"
        "<EX_GeographicBoundingBox><westBoundLongitude>12</westBoundLongitude><eastBoundLongitude>18"
        "</eastBoundLongitude><southBoundLatitude>48</southBoundLatitude><northBoundLatitude>51"
        "</northBoundLatitude></EX_GeographicBoundingBox><Layer queryable=\"1\" active=\"T\"><Name>a</Name>"
        "<BoundingBox CRS=\"EPSG:5514\" minx=\"-9e5\" miny=\"-1.2e6\" maxx=\"-4e5\" maxy=\"-9e5\"/>"
        "<Style><Name>default</Name></Style><Layer><Name>b c</Name></Layer></Layer></Layer>"
        "</Capability></WMS_Capabilities>";
    // The 1.1.1 form uses SRS and LatLonBoundingBox instead of CRS and EX_GeographicBoundingBox.
    // It also has a DOCTYPE with an internal subset and a comment to step over, and no Request
    // element, so it names no server address.
    const std::string v111 =
        "<?xml version=\"1.0\"?><!DOCTYPE WMT_MS_Capabilities SYSTEM \"x.dtd\" [ <!ELEMENT "
        "VendorSpecificCapabilities EMPTY> ]><WMT_MS_Capabilities version=\"1.1.1\"><!-- c --><Capability>"
        "<Layer><Name>x</Name><SRS>EPSG:2065</SRS><LatLonBoundingBox minx=\"12\" miny=\"48\" maxx=\"18\" "
        "maxy=\"51\"/><ScaleHint min=\"1\" max=\"2\"/></Layer></Capability></WMT_MS_Capabilities>";
    return {v130, v111};
}

TARVO_FUZZ_TARGET("WmsCapabilities", ReadCapabilities, CapabilitiesSeeds);

void ReadWmtsCapabilities(const uint8_t* data, size_t size) {
    TWmTsData wmts;
    wmts.SetXmlCapabilities(std::string(reinterpret_cast<const char*>(data), size));
    // Looked up after parsing, when the links are filled from the input. The seed's one link names
    // the set "s", not this name.
    IndexOfMatrixLink(wmts.FLayer.TileMatrixLink, "jtsk:epsg:5514");
}

// The parts refer to each other by identifier: the layer's link names the set "s", and its limits
// name matrix "0" of that set. Keep both pairs equal when editing. The matrix gives no TileHeight
// or scale, so the seed also covers absent elements.
std::vector<std::string> WmtsCapabilitiesSeeds() {
    return {"<?xml version=\"1.0\"?><Capabilities xmlns:ows=\"o\" xmlns:xlink=\"x\"><ows:OperationsMetadata>"
            "<ows:Operation name=\"GetTile\"><ows:Get xlink:href=\"http://a/\"/></ows:Operation>"
            "</ows:OperationsMetadata><Contents><Layer><ows:Identifier>l</ows:Identifier><Format>image/png"
            "</Format><TileMatrixSetLink><TileMatrixSet>s</TileMatrixSet><TileMatrixSetLimits><TileMatrixLimits>"
            "<TileMatrix>0</TileMatrix><MinTileRow>0</MinTileRow><MaxTileRow>1</MaxTileRow></TileMatrixLimits>"
            "</TileMatrixSetLimits></TileMatrixSetLink></Layer><TileMatrixSet><ows:Identifier>s</ows:Identifier>"
            "<TileMatrix><ows:Identifier>0</ows:Identifier><TopLeftCorner>1 2</TopLeftCorner><TileWidth>256"
            "</TileWidth></TileMatrix></TileMatrixSet></Contents></Capabilities>"};
}

TARVO_FUZZ_TARGET("WmtsCapabilities", ReadWmtsCapabilities, WmtsCapabilitiesSeeds);

} // namespace
} // namespace tarvo::fuzz
