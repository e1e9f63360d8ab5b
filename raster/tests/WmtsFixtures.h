// A WMTS capabilities document of the tests' own making, and the check that a drawing shows a tile's
// pixels in place.
#pragma once

#include "raster/UWmTsFile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tarvo::test {

// A WMTS document with two layers (the second linking two sets) and the S-JTSK set of three matrices;
// Id is the identifier of the set's matrices and of the limits.
inline std::string WmtsCaps(const std::string& matrixId = "", const std::string& limitsId = "", int first = 0,
                            const std::string& format = "image/jpeg") {
    std::string matrices, limits;
    for (int i = 0; i < 3; ++i) {
        const std::string id = matrixId + std::to_string(first + i);
        matrices +=
            "<TileMatrix><ows:Identifier>" + id + "</ows:Identifier><ScaleDenominator>" +
            std::to_string(3571428.5714285714 / (1 << i)) +
            "</ScaleDenominator><TopLeftCorner>-925000  -920000</TopLeftCorner><TileWidth>256</TileWidth>"
            "<TileHeight>256</TileHeight><MatrixWidth>" +
            std::to_string(3 + i * (i + 1)) + "</MatrixWidth><MatrixHeight>" + std::to_string(3 + 2 * i) +
            "</MatrixHeight></TileMatrix>";
        limits += "<TileMatrixLimits><TileMatrix>" + limitsId + std::to_string(first + i) +
                  "</TileMatrix><MinTileRow>0</MinTileRow><MaxTileRow>" + std::to_string(2 + 2 * i) +
                  "</MaxTileRow><MinTileCol>1</MinTileCol><MaxTileCol>" + std::to_string(2 + 2 * i) +
                  "</MaxTileCol></TileMatrixLimits>";
    }
    return "<?xml version=\"1.0\"?><Capabilities xmlns=\"http://www.opengis.net/wmts/1.0\" "
           "xmlns:ows=\"http://www.opengis.net/ows/1.1\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "version=\"1.0.0\"><ows:ServiceIdentification><ows:Title>Dlaždice</ows:Title>"
           "<ows:ServiceType>OGC WMTS</ows:ServiceType><ows:ServiceTypeVersion>1.0.0</ows:ServiceTypeVersion>"
           "</ows:ServiceIdentification><ows:ServiceProvider><ows:ProviderName>x</ows:ProviderName>"
           "</ows:ServiceProvider><ows:OperationsMetadata><ows:Operation name=\"GetCapabilities\"><ows:DCP>"
           "<ows:HTTP><ows:Get xlink:href=\"http://a/caps?\"/></ows:HTTP></ows:DCP></ows:Operation>"
           "<ows:Operation name=\"GetTile\"><ows:DCP><ows:HTTP><ows:Get xlink:type=\"simple\" "
           "xlink:href=\"http://a/wmts?\"/></ows:HTTP></ows:DCP></ows:Operation></ows:OperationsMetadata>"
           "<Contents><Layer><ows:Title>First</ows:Title><ows:Identifier>first</ows:Identifier>"
           "<Format>image/png</Format><TileMatrixSetLink><TileMatrixSet>other</TileMatrixSet></"
           "TileMatrixSetLink>"
           "</Layer><layer><ows:Title>Grid</ows:Title><ows:Identifier>grid</ows:Identifier>"
           "<Style isDefault=\"true\"><ows:Identifier>default</ows:Identifier></Style><Format>" +
           format +
           "</Format>"
           "<TileMatrixSetLink><TileMatrixSet>jtsk:epsg:5514</TileMatrixSet><TileMatrixSetLimits>" +
           limits +
           "</TileMatrixSetLimits></TileMatrixSetLink></layer><TileMatrixSet><ows:Identifier>jtsk:epsg:5514"
           "</ows:Identifier><ows:SupportedCRS>urn:ogc:def:crs:EPSG::5514</ows:SupportedCRS>" +
           matrices + "</TileMatrixSet></Contents></Capabilities>";
}

// The pixels of a W x H drawing (blue, green, red of At(x, y)) that differ from the tile's pixel (x, y + Dy).
// The resampler takes a pixel's row at its lower edge, so a row next to a change of the tile's rows may
// show its neighbour: only pixels equal to both their upper and lower neighbours in the tile count.
inline int32_t MisplacedPixels(const std::function<std::array<uint8_t, 3>(int32_t, int32_t)>& At,
                               const TWmtsTile& Tile, int32_t W, int32_t H, int32_t Dy) {
    const auto tile = [&](int32_t x, int32_t y) {
        const uint8_t* p = Tile.Rows.data() + (size_t(y) * size_t(Tile.Width) + size_t(x)) * 3;
        return std::array<uint8_t, 3>{p[0], p[1], p[2]};
    };
    int32_t n = 0;
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const int32_t ty = y + Dy;
            if (ty < 1 || ty + 1 >= Tile.Height || tile(x, ty - 1) != tile(x, ty) ||
                tile(x, ty + 1) != tile(x, ty))
                continue;
            n += At(x, y) != tile(x, ty);
        }
    return n;
}

} // namespace tarvo::test
