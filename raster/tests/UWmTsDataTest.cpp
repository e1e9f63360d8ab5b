/*
 * Tests the WMTS layer data and its tile cache on disk, a pair of files in which the index holds a
 * slot for each tile and the data file holds the tiles. The first group works on the cache alone
 * and checks byte offsets, slot arithmetic, storing and reopening. The second reads capabilities
 * documents. The third joins them: GetJtskCRS picks the S-JTSK matrix set and opens a cache named
 * after the layer, after which tile queries and extents can be asked for.
 */
#include "raster/UWmTsData.h"

#include "platform/Exception.h"
#include "platform/Path.h"

#include "RasterTestDir.h"
#include "WmtsFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace tarvo {
namespace {

// Makes the matrix just large enough for the limits: Right 9 gives 10 columns. Left and Top do not
// shrink it.
TTileMatrixRec Level(int32_t lvl, TTileLim lim, double sca = 1, TWmTsPoint lt = {}) {
    TTileMatrixRec m;
    m.Lvl = lvl;
    m.TileLim = lim;
    m.sca = sca;
    m.LT = lt;
    m.TD = {256, 256, lim.Right + 1, lim.Bottom + 1};
    return m;
}

// Copies the bytes because offsets such as 282 are not aligned for an 8-byte read. The offset is
// not checked, so the caller asserts the file's size first.
template <typename T> T At(const std::string& bytes, size_t offset) {
    T v{};
    std::memcpy(&v, bytes.data() + offset, sizeof(T));
    return v;
}

class UWmTsCash : public test::TRasterDirTest {
protected:
    // A new cache of the levels for the layer "ortofoto.2020" (a dot inside the identifier, which stays).
    std::unique_ptr<TWmTsCash> Make(const TTileMatrixRecs& levels) {
        // The address, layer name and picture kind are set before Open, which writes them into the
        // headers of a new pair. The pointer lets a test close the pair with reset() at a chosen
        // moment.
        auto c = std::make_unique<TWmTsCash>();
        c->SetGet_Tile("http://a/wmts?");
        c->SetLayerName("ortofoto.2020");
        c->SetActRasTyp(rext_JPG);
        c->Open(Path("ortofoto.2020"), &levels);
        return c;
    }
    int64_t DataSize() const {
        return static_cast<int64_t>(std::filesystem::file_size(Path("ortofoto.2020.wmtT")));
    }
};

TEST_F(UWmTsCash, ANewPairHasItsHeadersLevelsAndSlotsInPlace) {
    auto c = Make({Level(0, {0, 0, 0, 0}), Level(1, {0, 0, 1, 1})});
    EXPECT_EQ(c->FileName(), Path("ortofoto.2020.wmtI"));
    c.reset();
    const std::string index = test::ReadTestFile(Path("ortofoto.2020.wmtI"));
    const std::string data = test::ReadTestFile(Path("ortofoto.2020.wmtT"));
    // A header of 4096 bytes, 68 for each of two levels, then 8 for each tile: one on the first
    // level and four on the second, 4272 in all. The data file has the same beginning and no
    // slots.
    ASSERT_EQ(index.size(), 4096u + 2 * 68 + 8 * (1 + 4));
    ASSERT_EQ(data.size(), 4096u + 2 * 68);
    for (const std::string* f : {&index, &data}) {
        EXPECT_EQ(At<uint32_t>(*f, 0), 0x0F00BC1Au);
        EXPECT_EQ(At<int32_t>(*f, 4), 1);
        EXPECT_EQ(At<int32_t>(*f, 8), 2);
        // Texts are stored as a length byte followed by the characters, so the address itself
        // starts at 21.
        EXPECT_EQ(At<uint8_t>(*f, 20), 14); // "http://a/wmts?"
        EXPECT_EQ(f->substr(21, 14), "http://a/wmts?");
        EXPECT_EQ(At<uint8_t>(*f, 276), 3);
        EXPECT_EQ(At<int64_t>(*f, 282), 4096);
        // 4096 + 2 * 68 = 4232, the end of the level records.
        EXPECT_EQ(At<int64_t>(*f, 290), 4232);
        EXPECT_EQ(f->substr(299, 13), "ortofoto.2020");
        EXPECT_EQ(f->substr(362, 4096 - 362), std::string(4096 - 362, '\0'));
        EXPECT_EQ(At<int32_t>(*f, 4096 + 68 + 12), 1);       // the second level's Right
        EXPECT_EQ(At<int64_t>(*f, 4096 + 60), 4232);         // LvlStart
        // The second level's slots start after the single 8-byte slot of the first: 4232 + 8.
        EXPECT_EQ(At<int64_t>(*f, 4096 + 68 + 60), 4240);
    }
    // The byte at 277 tells the two files apart: 1 in the index, 2 in the data file.
    EXPECT_EQ(At<uint8_t>(index, 277), 1);
    EXPECT_EQ(At<uint8_t>(data, 277), 2);
    EXPECT_EQ(index.substr(4232), std::string(40, '\0'));
}

TEST_F(UWmTsCash, KeysAndPointsFindTheirSlots) {
    // The first level has 10 x 4 = 40 slots. The second is limited to columns 3 to 5 and rows 2 to
    // 4, so it has 9, counted from its own left and top.
    auto c = Make({Level(4, {0, 0, 9, 3}, 2, {100, 900}), Level(5, {3, 2, 5, 4})});
    const int64_t start = c->TiMx()[0].LvlStart;
    struct Case {
        TWmtsTileKey key;
        int32_t result;
        int64_t slot; // from the level's start, -1 none
    };
    // Z is the position in the list and not the level's Lvl. The result is -1 for no such level
    // and -2 for a tile outside the limits. Key {1, 3, 3} is one row down and in the first column:
    // slot 40 + 1 * 3 + 0 = 43.
    const Case cases[] = {
        {{0, 0, 0}, 0, 0},  {{0, 0, 1}, 0, 80},  {{0, 9, 3}, 0, 8 * 39}, {{0, 10, 0}, -2, -1},
        {{0, 0, 4}, -2, -1}, {{2, 0, 0}, -1, -1}, {{-1, 0, 0}, -1, -1},   {{1, 3, 3}, 0, 8 * 40 + 8 * 3},
    };
    for (const Case& k : cases) {
        // Starts at a value no case expects, so a refused key must really set the slot to -1.
        int64_t slot = 7;
        EXPECT_EQ(c->TileColRowToTransf(k.key, slot), k.result) << k.key.Z << " " << k.key.Col << " " << k.key.Row;
        EXPECT_EQ(slot, k.slot < 0 ? -1 : start + k.slot);
    }
    // Tiles of 256 pixels of 2 units from the corner (100, 900).
    int64_t slot = 0;
    int32_t row = -5, col = -5;
    EXPECT_EQ(c->DpToTileColRow({100, 900}, 0, slot, row, col), 0);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 0);
    // A tile spans 256 * 2 = 512 units. 1025 to the right is column 2 and 513 downwards is row 1,
    // because Y falls as the rows grow.
    EXPECT_EQ(c->DpToTileColRow({100 + 512 * 2 + 1, 900 - 512 - 1}, 0, slot, row, col), 0);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(slot, start + 8 * (10 * 1 + 2));
    row = col = -5;
    EXPECT_EQ(c->DpToTileColRow({99.9, 800}, 0, slot, row, col), -2);
    EXPECT_EQ(c->DpToTileColRow({200, 900.1}, 0, slot, row, col), -2);
    // Unlike the slot, the row and column are left untouched when the point is refused.
    EXPECT_EQ(row, -5);
    EXPECT_EQ(col, -5);
    EXPECT_EQ(c->DpToTileColRow({200, 800}, 2, slot, row, col), -1);
}

TEST_F(UWmTsCash, TilesAreAppendedOrOverwrittenBySizeAndReadBack) {
    auto c = Make({Level(0, {0, 0, 0, 0}), Level(1, {0, 0, 1, 1})});
    c->Today = 738000;
    int64_t slot = 0;
    ASSERT_EQ(c->TileColRowToTransf({1, 1, 0}, slot), 0);
    TWmtsDataRecHdr hdr;
    std::string tile;
    EXPECT_FALSE(c->LoadTileData(hdr, tile, slot)) << "never stored";
    EXPECT_FALSE(c->SaveTileData({1, 1, 0}, "", slot));
    const int64_t empty = DataSize();
    ASSERT_TRUE(c->SaveTileData({1, 1, 0}, std::string(12000, 'a'), slot));
    // A record is 20 bytes of header and then the tile.
    EXPECT_EQ(DataSize(), empty + 12020);
    ASSERT_TRUE(c->SaveTileData({1, 1, 0}, std::string(12000, 'b'), slot));
    EXPECT_EQ(DataSize(), empty + 12020) << "overwritten in place";
    ASSERT_TRUE(c->LoadTileData(hdr, tile, slot));
    EXPECT_EQ(tile, std::string(12000, 'b'));
    EXPECT_EQ(hdr.Len, 12000);
    EXPECT_EQ(hdr.Date, 738000);
    EXPECT_EQ(hdr.Key.Z, 1);
    EXPECT_EQ(hdr.Key.Col, 1);
    ASSERT_TRUE(c->SaveTileData({1, 1, 0}, std::string(11000, 'c'), slot));
    // A tile of 11000 bytes does not take over the place of the 12000 one. It is appended and the
    // slot is pointed at it, so the old record still takes up room in the file.
    EXPECT_EQ(DataSize(), empty + 12020 + 11020);
    ASSERT_TRUE(c->LoadTileData(hdr, tile, slot));
    EXPECT_EQ(tile, std::string(11000, 'c'));
    int64_t offset = 0;
    ASSERT_TRUE(c->ReadDsc(offset, slot));
    EXPECT_EQ(offset, empty + 12020);
    // Slots outside the index and records beyond the data file are refused.
    EXPECT_FALSE(c->ReadDsc(offset, 100));
    // 4272 is the index's size and so the first offset past its last slot; 100 lies inside the
    // header.
    EXPECT_FALSE(c->WriteDsc(1, 4272));
    // The slot accepts this offset, but only 10 bytes follow it in the data file, fewer than the
    // 20 of a record's header, so the loading fails.
    ASSERT_TRUE(c->WriteDsc(empty + 12020 + 11020 - 10, slot));
    EXPECT_FALSE(c->LoadTileData(hdr, tile, slot));
    EXPECT_EQ(WmTsDayNumber(0), 693594); // 30 December 1899
}

TEST_F(UWmTsCash, AnExistingPairKeepsItsLevelsAndADamagedOneIsPutAside) {
    // The pair has to be closed here, since an open one is refused to every other cache object.
    Make({Level(0, {0, 0, 0, 0}), Level(1, {0, 0, 1, 1})}).reset();
    // Opened again with other levels, address and kind: the stored ones stay.
    TWmTsCash again;
    again.SetGet_Tile("http://other/");
    again.SetActRasTyp(rext_PNG);
    const TTileMatrixRecs other = {Level(7, {0, 0, 5, 5})};
    again.Open(Path("ortofoto.2020"), &other);
    ASSERT_EQ(again.LvlCount(), 2);
    ASSERT_EQ(again.TiMx().size(), 2u);
    EXPECT_EQ(again.TiMx()[1].Lvl, 1);
    EXPECT_EQ(again.Get_Tile(), "http://a/wmts?");
    EXPECT_EQ(again.ActRasTyp(), rext_JPG);
    EXPECT_EQ(again.LayerName(), "ortofoto.2020");
    // While it is open no other cache object gets the pair.
    TWmTsCash second;
    EXPECT_THROW(second.Open(Path("ortofoto.2020"), &other), platform::Exception);

    // Without levels no pair is made.
    TWmTsCash none;
    EXPECT_THROW(none.Open(Path("new"), nullptr), platform::Exception);
    EXPECT_FALSE(std::filesystem::exists(Path("new.wmtI")));
}

TEST_F(UWmTsCash, ADamagedPairIsPutAsideAndMadeAnew) {
    Make({Level(0, {0, 0, 0, 0})}).reset();
    std::string index = test::ReadTestFile(Path("ortofoto.2020.wmtI"));
    // Spoils the first byte of the number at offset 0, by which the file is recognised.
    index[0] = 'X';
    Write("ortofoto.2020.wmtI", index);
    TWmTsCash c;
    c.SetGet_Tile("http://new/");
    const TTileMatrixRecs levels = {Level(3, {0, 0, 2, 2})};
    c.Open(Path("ortofoto.2020"), &levels);
    EXPECT_TRUE(std::filesystem::exists(Path("ortofoto.2020.wmtI.vadny")));
    // The data file is renamed too, although only the index was damaged: the slots of a new index
    // would know nothing of the old records.
    EXPECT_TRUE(std::filesystem::exists(Path("ortofoto.2020.wmtT.vadny")));
    ASSERT_EQ(c.TiMx().size(), 1u);
    EXPECT_EQ(c.TiMx()[0].Lvl, 3);
    EXPECT_EQ(c.Get_Tile(), "http://new/");
    // Limits of 0 to 2 both ways make nine slots.
    EXPECT_EQ(std::filesystem::file_size(Path("ortofoto.2020.wmtI")), 4096u + 68 + 8 * 9);
}

} // namespace
} // namespace tarvo

namespace tarvo {
namespace {

TEST(UWmTsData, CapabilitiesGiveTheLayerItsLinksAndTheMatrixSets) {
    TWmTsData wmts;
    wmts.SetXmlCapabilities(test::WmtsCaps());
    EXPECT_EQ(wmts.Title, "Dlaždice");
    EXPECT_EQ(wmts.SERVICETYPE, "OGC WMTS");
    EXPECT_EQ(wmts.SERVICETYPEVERSION, "1.0.0");
    EXPECT_EQ(wmts.XGet_Tile, "http://a/wmts?") << "the address, not the attribute before it";
    const TWmTsLayer& layer = wmts.FLayer;
    EXPECT_EQ(layer.Name(), "grid");
    EXPECT_EQ(wmts.Cash.LayerName(), "grid");
    EXPECT_EQ(layer.FTitle, "Grid");
    EXPECT_TRUE(layer.FStyle.IsDefault);
    EXPECT_EQ(layer.FStyle.Identifier, "default");
    ASSERT_EQ(layer.FFormat.Count(), 2);
    EXPECT_EQ(layer.FFormat.GetFileExtIndex(1), 3);
    ASSERT_EQ(layer.TileMatrixLink.size(), 2u);
    // Matrix set names are compared without regard to case, both among the links and among the
    // sets.
    EXPECT_EQ(IndexOfMatrixLink(layer.TileMatrixLink, "JTSK:EPSG:5514"), 1);
    const std::vector<TTileMatrixLimits>& limits = layer.TileMatrixLink[1].TileMatrixSetLimits;
    ASSERT_EQ(limits.size(), 3u);
    EXPECT_EQ(limits[2].lvl, 2);
    EXPECT_EQ(limits[2].TileLim.Left, 1);
    EXPECT_EQ(limits[2].TileLim.Top, 0);
    EXPECT_EQ(limits[2].TileLim.Right, 6);
    EXPECT_EQ(limits[2].TileLim.Bottom, 6);
    ASSERT_EQ(wmts.FTileMatrix.size(), 1u);
    const TTileMatrixSet& set = wmts.FTileMatrix[0];
    EXPECT_EQ(IndexOfMatrixSet(wmts.FTileMatrix, "jtsk:epsg:5514"), 0);
    EXPECT_EQ(set.SupportedCRS, "urn:ogc:def:crs:EPSG::5514");
    ASSERT_EQ(set.TileMatrixS.size(), 3u);
    const TTileMatrix& m = set.TileMatrixS[1];
    EXPECT_EQ(m.Lvl, 1);
    // Times 0.00028 this is 500, the size of a pixel on this level.
    EXPECT_NEAR(m.ScaleDenominator, 1785714.285714, 1e-5);
    EXPECT_EQ(m.TopLeftCorner.X, -925000);
    EXPECT_EQ(m.TopLeftCorner.Y, -920000);
    EXPECT_EQ(m.TD.TileWidth, 256);
    EXPECT_EQ(m.TD.MatrixWidth, 5);
    EXPECT_EQ(m.TD.MatrixHeight, 5);
}

TEST(UWmTsData, IdentifiersThatAreNotWholeNumbersFailTheReading) {
    // Each pass spoils one place only, first the matrix identifiers and then those of the limits,
    // so either is shown to be enough for the failure.
    for (const auto& [matrixId, limitsId] :
         {std::pair<std::string, std::string>{"jtsk:epsg:5514:", ""}, {"", "jtsk:epsg:5514:"}}) {
        TWmTsData wmts;
        EXPECT_THROW(wmts.SetXmlCapabilities(test::WmtsCaps(matrixId, limitsId)), platform::EConvertError);
    }
    // Not XML: nothing read, nothing raised.
    TWmTsData none;
    none.SetXmlCapabilities("no document");
    EXPECT_TRUE(none.FTileMatrix.empty());
    EXPECT_EQ(none.XGet_Tile, "");
}

} // namespace
} // namespace tarvo

namespace tarvo {
namespace {

class UWmTsRaster : public test::TRasterDirTest {};

TEST_F(UWmTsRaster, TheSJtskSetOpensTheCacheAndNamesTilesByTheirMatrix) {
    TWmTsData wmts;
    // The 3 makes the matrix identifiers start there, so that a level's position and its Lvl
    // differ: position 1 is matrix 4, and the query has to name 4.
    wmts.SetXmlCapabilities(test::WmtsCaps("", "", 3));
    ASSERT_TRUE(wmts.GetJtskCRS(dir));
    EXPECT_TRUE(wmts.Active());
    EXPECT_EQ(wmts.ActRasTyp, rext_JPG);
    EXPECT_EQ(wmts.Cash.FileName(), Path("grid.wmtI"));
    ASSERT_EQ(wmts.Cash.TiMx().size(), 3u);
    EXPECT_EQ(wmts.Cash.TiMx()[1].Lvl, 4);
    EXPECT_NEAR(wmts.Cash.TiMx()[0].sca, 1000, 1e-6);
    EXPECT_EQ(wmts.GetTileStr({1, 1, 0}), "SERVICE=WMTS&REQUEST=GetTile&VERSION=1.0.0&LAYER=grid&STYLE=default&"
                                          "TILEMATRIXSET=jtsk:epsg:5514&TILEMATRIX=4&TILEROW=0&TILECOL=1&"
                                          "FORMAT=image/jpeg");
    const TDRect ext = wmts.GetExtents();
    EXPECT_NEAR(ext.X1, -925000, 1e-6);
    // 256 pixels of 1000 units each, the width of one tile on the coarsest level.
    EXPECT_NEAR(ext.X2, -925000 + 256000, 1e-3);
    EXPECT_NEAR(ext.Y1, -920000 - 256000, 1e-3);
    TDPoint lt, br;
    ASSERT_EQ(wmts.TileColRowToLeftTop({1, 1, 0}, lt, br), 0);
    // On level 1 a tile is 256 * 500 = 128000 wide, so column 1 begins that far from the corner.
    EXPECT_NEAR(lt.X, -925000 + 128000, 1e-3);
    EXPECT_NEAR(lt.Y, -920000, 1e-6);
    EXPECT_NEAR(br.Y, -920000 - 128000, 1e-3);
    EXPECT_EQ(wmts.TileColRowToLeftTop({1, 0, 0}, lt, br), -2) << "left of the limits";

    // A layer that offers only PNG asks for PNG.
    std::filesystem::create_directory(Path("png"));
    TWmTsData png;
    png.SetXmlCapabilities(test::WmtsCaps("", "", 0, "image/png"));
    ASSERT_TRUE(png.GetJtskCRS(Path("png")));
    EXPECT_EQ(png.ActRasTyp, rext_PNG);
    EXPECT_NE(png.GetTileStr({0, 1, 0}).find("&TILEMATRIX=0&TILEROW=0&TILECOL=1&FORMAT=image/png"),
              std::string::npos);

    // Without the S-JTSK set the layer cannot be shown.
    TWmTsData other;
    other.SetXmlCapabilities("<Capabilities><Contents><Layer><ows:Identifier>x</ows:Identifier><Format>image/png"
                             "</Format></Layer></Contents></Capabilities>");
    EXPECT_FALSE(other.GetJtskCRS(dir));
    EXPECT_FALSE(other.Active());
}

// A document whose grid layer has the identifier.
std::string CapsOfLayer(const std::string& identifier) {
    std::string caps = test::WmtsCaps();
    const std::string grid = "<ows:Identifier>grid</ows:Identifier>";
    std::string text;
    // A bare & would make the document malformed XML. No other character is escaped, so callers
    // must not pass a <.
    for (const char c : identifier)
        text += c == '&' ? std::string("&amp;") : std::string(1, c);
    // The fixture has to contain exactly this text; otherwise find gives npos and replace throws.
    caps.replace(caps.find(grid), grid.size(), "<ows:Identifier>" + text + "</ows:Identifier>");
    return caps;
}

TEST_F(UWmTsRaster, ServerIdentifiersNameCachesInsideTheFolderAndLeaveOtherFilesAlone) {
    const std::string folder = Path("cache");
    std::filesystem::create_directory(folder);
    // All the caches stay open together, so two identifiers leading to the same file name would
    // collide at the second opening.
    std::vector<std::unique_ptr<TWmTsData>> open;
    // The names try climbing out of the folder, a path separator, a leading dot, two names that
    // differ only after the dot, and an & that would end the LAYER parameter if sent as it is.
    for (const std::string id :
         {"../escaped", "/../../x", "a/b", ".hidden", "ortofoto.2020", "ortofoto.2021", "a&b"}) {
        open.push_back(std::make_unique<TWmTsData>());
        TWmTsData& wmts = *open.back();
        wmts.SetXmlCapabilities(CapsOfLayer(id));
        ASSERT_EQ(wmts.FLayer.FIdentifier, id);
        ASSERT_TRUE(wmts.GetJtskCRS(folder)) << id;
        EXPECT_TRUE(wmts.Active()) << id;
        EXPECT_EQ(platform::ExtractFilePath(wmts.Cash.FileName()), folder + "/") << id;
    }
    // Every file is inside the folder, none hidden, and the two photo layers have caches of their own.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // Seven layers with two files each.
    EXPECT_EQ(names.size(), 14u);
    for (const std::string& n : names)
        EXPECT_NE(n.front(), '.') << n;
    EXPECT_TRUE(std::filesystem::exists(folder + "/ortofoto.2020.wmtI"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/ortofoto.2021.wmtT"));
    EXPECT_FALSE(std::filesystem::exists(Path("escaped.wmtI")));
    EXPECT_EQ(
        std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.ends_with(".wmtI"); }),
        7);
    // The GetTile query carries the name encoded.
    EXPECT_NE(open.back()->GetTileStr({0, 1, 0}).find("&LAYER=a%26b&STYLE=default&"), std::string::npos);
    open.clear();

    // A link in the folder is not followed: the cache is refused with a message and the file it points
    // to stays as it was.
    Write("elsewhere", "someone else's");
    std::filesystem::create_symlink(Path("elsewhere"), folder + "/linked.wmtI");
    // The target of this link does not exist. A plain existence test follows links and would
    // report no file here, and creating the cache would then make elsewhere2 through the link.
    std::filesystem::create_symlink(Path("elsewhere2"), folder + "/dangling.wmtI");
    for (const char* id : {"linked", "dangling"}) {
        TWmTsData wmts;
        wmts.SetXmlCapabilities(CapsOfLayer(id));
        EXPECT_THROW(wmts.GetJtskCRS(folder), platform::Exception) << id;
    }
    EXPECT_EQ(test::ReadTestFile(Path("elsewhere")), "someone else's");
    EXPECT_FALSE(std::filesystem::exists(Path("elsewhere2")));

    // Files of the cache's names that the program did not write are never renamed.
    Write("cache/x.wmtI", "a user's own file");
    Write("cache/y.wmtT", "another");
    for (const char* id : {"x", "y"}) {
        TWmTsData wmts;
        wmts.SetXmlCapabilities(CapsOfLayer(id));
        // A try block is used because the text of the message is checked as well; rfind from
        // position 0 tests that it begins with the given words.
        try {
            wmts.GetJtskCRS(folder);
            ADD_FAILURE() << id;
        } catch (const platform::Exception& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Soubor není vyrovnávací pamětí WMTS: ", 0), 0u)
                << e.what();
        }
    }
    EXPECT_EQ(test::ReadTestFile(folder + "/x.wmtI"), "a user's own file");
    EXPECT_EQ(test::ReadTestFile(folder + "/y.wmtT"), "another");
    EXPECT_FALSE(std::filesystem::exists(folder + "/x.wmtI.vadny"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/y.wmtI")) << "no half pair made";
}

TEST(UWmTsData, TheLevelNearestTheViewsScale) {
    struct Case {
        std::vector<double> c;
        int32_t level;
    };
    // The numbers are pixel sizes as multiples of the view's own. With 1.2 and 0.6 the first is
    // nearer to 1, with 1.6 and 0.8 the second. A view coarser than all levels gets the first one,
    // and an empty list gives -1.
    const Case cases[] = {{{1.2, 0.6, 0.3}, 0}, {{1.6, 0.8, 0.4}, 1}, {{4, 2, 1}, 2}, {{0.5, 0.25}, 0}, {{}, -1}};
    for (const Case& k : cases) {
        TTileMatrixRecs levels;
        for (const double c : k.c)
            levels.push_back(Level(0, {}, c * 0.00028));
        EXPECT_EQ(WmTsLevelFor(levels, 1), k.level) << k.c.size();
    }
}

} // namespace
} // namespace tarvo
