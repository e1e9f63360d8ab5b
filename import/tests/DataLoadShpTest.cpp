/*
 * Runs the shapefile import as a whole: sample layers and layers written by the tests go through
 * Ld->Load into a fresh drawing, whose elements, links, protocol lines and CSV are then compared
 * with expected values. Import() rebuilds loader and drawing on each call, so the element counts
 * after it belong to that one file. The last test instead calls the store's own ReposLoadData and
 * reads the resulting point list and its index. The numbers passed to Feat() in Features() are
 * what the tests expect back as Idf, so renumbering the catalogue breaks the expectations below.
 */
#include "import/tests/LoadFixture.h"
#include "import/tests/ShpTestLayer.h"
#include "display/GdsHlXY.h"
#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"

#include "platform/Exception.h"
#include "platform/Files.h"
#include "store/DWorkObj_Atr.h"
#include "store/DWorkObj_Repos.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace tarvo::test {
namespace {

std::string ShpSample(const std::string& name) {
    return std::string(TARVO_TESTDATA) + "/pyshp-shapefiles/" + name;
}

// Drops a trailing CR, so files with CRLF and LF line ends compare alike. A final line end gives
// no extra empty entry, because getline finds nothing after it; the row counts below rely on that.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l.ends_with('\r') ? l.substr(0, l.size() - 1) : l);
    return lines;
}

class DataLoadShpTest : public DataLoadTest {
protected:
    // Features of the catalogue: the shapes' own lines and symbols, the label text, the parcel groups
    // and boundary lines, and "3.01" with its substitute.
    std::vector<TFeatureRec> Features() const {
        // Level 12 and symbol number 77 are the values the MultiPointZ test looks for in the
        // imported symbols, as LvlEl() and Znb.
        TFeatureRec sym = Feat(7, Fea_Point, "6.56", 0, 12);
        sym.MskT.M = 77;
        return {Feat(1, Fea_Line, "Hranice"),
                Feat(2, Fea_Text, "Popis objektu"),
                Feat(3, Fea_Centr, "Parcela staveb."),
                Feat(4, Fea_Centr, "Jiné KU pozem."),
                Feat(5, Fea_Line, "Pa"),
                Feat(6, Fea_Line, "Zj"),
                sym,
                Feat(8, Fea_Point, "3.01"),
                Feat(9, Fea_Point, "4.02")};
    }

    // Imports the shapefile into a new drawing, the protocol lines collected.
    void Import(const std::string& shp, const TArcSelTxt& choice = {}, bool labels = false,
                bool csv = false) {
        Ld.reset();
        G.reset();
        // The growing number gives each import of a test its own drawing. The first one is
        // N1.QYD2, which is why the CSV is read from N1-Popis.CSV. The extension also decides the
        // element types: .QYD2 gives 113, 115 and 116, the types checked below.
        OpenDrawing(Features(), "N" + std::to_string(++Drawings) + ".QYD2");
        R().FTiskProt = [this](bool, const std::string& s) { Protocol.push_back(s); };
        // The binding is a named local so that it lives until Load has returned; an unnamed
        // temporary would be destroyed before the import starts. Its last argument has the
        // opposite sense of csv.
        TShpTestBinding bind(choice, labels, !csv);
        Ld->Load(TImportLoader::ArcIShp, R(), shp, "");
    }

    // A link of the element: entity and mslink, or {0, 0} without one.
    static std::pair<int32_t, int32_t> LinkOf(const TElemObj& el, uint16_t entity) {
        const uint8_t* rec = nullptr;
        // A negative result means that the element has no link for this entity. Callers tell this
        // by the entity 0 in the returned pair.
        if (el.GetPElAtr(atDbfLink, entity, rec) < 0)
            return {0, 0};
        TDgnLinkR l;
        // The link starts 4 bytes into the attribute record. Copying it out avoids reading through
        // a pointer that may not be aligned for TDgnLinkR.
        std::memcpy(&l, rec + 4, sizeof l);
        const int32_t e = l.entity, m = l.mslink;
        return {e, m};
    }

    test::TTempDirGuard Temp; // the layers' attribute copies
    // Import() appends to this and doesn't clear it, so a test that imports again and compares the
    // lines must clear it first.
    std::vector<std::string> Protocol;
    int32_t Drawings = 0;
};

// The sample of 663 polygons with 679 rings, every ring already closed, with 10,705 points.
TEST_F(DataLoadShpTest, BlockGroupsGiveClosedLinesLabelsLinksAndTheCsv) {
    TArcSelTxt choice;
    choice.PolName = "BKG_KEY";
    choice.Entity = 5;
    choice.Idf = 1;
    Import(ShpSample("blockgroups.shp"), choice, true, true);
    const platform::TDbfTable dbf(ShpSample("blockgroups.dbf"));
    const int32_t key = dbf.FieldIndex("BKG_KEY");
    int32_t lines = 0, vertices = 0, texts = 0, lastLink = 0;
    std::vector<std::string> seen;
    ForEachElem([&](const TElemSeen& e) {
        if (e.Typ == 17) {
            // The number of labels seen so far serves as the table row, so this also checks that
            // labels come in record order, one for each record.
            EXPECT_EQ(e.El->ElTxt(), dbf.AsString(uint32_t(texts), key)) << "label " << texts;
            EXPECT_EQ(LinkOf(*e.El, 5).first, 0) << "labels carry no link";
            ++texts;
            return;
        }
        ++lines;
        vertices += e.Vertices;
        EXPECT_EQ(e.Idf, 1);
        EXPECT_EQ(e.El->GetXY(0), e.El->GetXY(e.Vertices - 1)) << "line " << lines;
        const auto [entity, mslink] = LinkOf(*e.El, 5);
        EXPECT_EQ(entity, 5);
        // All rings of a polygon share its record number, so the link either stays or grows by
        // one. With 679 rings for 663 polygons it stays 16 times and ends at 663.
        EXPECT_TRUE(mslink == lastLink || mslink == lastLink + 1) << mslink << " after " << lastLink;
        lastLink = mslink;
    });
    EXPECT_EQ(lines, 679);
    EXPECT_EQ(vertices, 10705) << "no ring closed a second time";
    EXPECT_EQ(texts, 663);
    EXPECT_EQ(lastLink, 663);
    EXPECT_EQ(Protocol, std::vector<std::string>{"%Načteno 679 linií"});
    const std::vector<std::string> csv = Lines(platform::ReadFileBytes(Path("N1-Popis.CSV")));
    // One heading line and 663 rows, one for each polygon and not for each ring.
    ASSERT_EQ(csv.size(), 664u);
    EXPECT_TRUE(csv[0].ends_with(";Y;X")) << csv[0];
    EXPECT_TRUE(csv[1].find(dbf.AsString(0, key)) != std::string::npos) << csv[1];
}

TEST_F(DataLoadShpTest, TheExtraByteOfAFileIsIgnoredAndAFileThatCannotBeOpenedRaises) {
    Import(ShpSample("corrupt_too_long.shp"));
    EXPECT_EQ(CountElems(), 10);
    EXPECT_EQ(Protocol, std::vector<std::string>{"%Načteno 10 linií"});

    // A record longer than the file ends the layer's index before it: nothing is imported.
    TShpTestWriter w(3);
    w.Add({{{0, 0}, {10, 0}}});
    w.Save(Path("bad"));
    std::string bytes = platform::ReadFileBytes(Path("bad.shp"));
    // In a shapefile the header takes 100 bytes, then come the record number and the content
    // length, 4 bytes each, big-endian and in 16-bit words. Byte 107 is thus the low byte of the
    // length. A polyline of one part and two points has 40 words; 0x7F makes it 127, or 254 bytes,
    // where only 80 follow.
    bytes[107] = char(0x7F);
    platform::WriteFileAtomic(Path("bad.shp"), bytes);
    Import(Path("bad.shp"));
    EXPECT_EQ(CountElems(), 0);
    // A file that is not there: refused before anything is written.
    for (const std::string& f : {Path("missing.shp")}) {
        // The imports above have left their lines here. Clearing them lets the check after the
        // exception prove that the failed import wrote none.
        Protocol.clear();
        EXPECT_THROW(
            {
                try {
                    Import(f);
                } catch (const platform::Exception& e) {
                    EXPECT_TRUE(std::string(e.what()).starts_with("SHP nelze vytvořit")) << e.what();
                    // The inner handler only checks the text; without the rethrow EXPECT_THROW
                    // would see no exception and fail.
                    throw;
                }
            },
            platform::Exception);
        EXPECT_EQ(CountElems(), 0);
        EXPECT_TRUE(Protocol.empty());
    }
    EXPECT_EQ(platform::ReadFileBytes(Path("bad.shp")), bytes) << "the refused file is left as it was";
}

TEST_F(DataLoadShpTest, PartsRingsAndPointsOfShapesBuiltInCode) {
    {
        // The writer takes the shape type number of the shapefile format: 1 is a point, 3 a
        // polyline, 5 a polygon and 18 a MultiPointZ. Here one polyline record with parts of 2, 3
        // and 2 points must become three separate lines.
        TShpTestWriter w(3);
        w.Add({{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}, {4, 1}}, {{5, 5}, {6, 6}}});
        w.Save(Path("three"));
        Import(Path("three.shp"));
        std::vector<int32_t> counts;
        ForEachElem([&](const TElemSeen& e) { counts.push_back(e.Vertices); });
        EXPECT_EQ(counts, (std::vector<int32_t>{2, 3, 2}));
        EXPECT_EQ(Protocol, std::vector<std::string>{"%Načteno 3 linií"});
    }
    {
        // An open ring gets its first point again, a closed one stays as it is.
        TShpTestWriter w(5);
        // The first ring has three points and must grow to four; the second already ends where it
        // began and must stay at four. Closing without a check would give 4 and 5.
        w.Add({{{0, 0}, {10, 0}, {10, 10}}, {{20, 20}, {30, 20}, {30, 30}, {20, 20}}});
        w.Save(Path("rings"));
        Protocol.clear();
        Import(Path("rings.shp"));
        std::vector<int32_t> counts;
        ForEachElem([&](const TElemSeen& e) {
            counts.push_back(e.Vertices);
            EXPECT_EQ(e.El->GetXY(0), e.El->GetXY(e.Vertices - 1));
        });
        EXPECT_EQ(counts, (std::vector<int32_t>{4, 4}));
    }
    {
        // A MultiPointZ of four points: four symbols with their heights, of the chosen feature.
        TShpTestWriter w(18);
        w.Add({{{1, 2}, {3, 4}, {5, 6}, {7, 8}}}, {101.5, 0, 103.25, 104});
        w.Save(Path("mpz"));
        TArcSelTxt choice;
        choice.Idf = 7;
        Import(Path("mpz.shp"), choice);
        std::vector<int32_t> heights;
        ForEachElem([&](const TElemSeen& e) {
            EXPECT_EQ(e.Typ, 113);
            EXPECT_EQ(e.Idf, 7);
            EXPECT_EQ(e.El->LvlEl(), 12) << "the symbol's level from the feature";
            TAbstSymbRec_N b;
            std::memcpy(&b, e.El->SymbRecX().Raw, sizeof b);
            const int32_t z = b.s.Z, zpol = b.Zpol;
            const uint16_t znb = b.s.Znb;
            EXPECT_EQ(znb, 77);
            heights.push_back(z);
            // A height of 0 counts as no height: Z keeps the 0, while Zpol becomes UndefCoordL.
            // The second point, with 0 between 101.5 and 103.25, is there for this case.
            EXPECT_EQ(zpol, z == 0 ? UndefCoordL : z);
        });
        const TDataTransfObj& tr = *R().TrObj;
        // The expected heights go through the drawing's own conversion, so the check doesn't
        // depend on how many decimals the drawing stores.
        EXPECT_EQ(heights, (std::vector<int32_t>{tr.ToLong(101.5), 0, tr.ToLong(103.25), tr.ToLong(104)}));
    }
}

// A table with the parcel columns: parcel mode also when the dialog is cancelled.
TEST_F(DataLoadShpTest, AParcelTableGivesCentroidsOfTheParcelGroups) {
    TShpTestWriter w(5);
    w.Add({{{0, 0}, {10, 0}, {10, 10}, {0, 0}}});
    w.Add({{{20, 0}, {30, 0}, {30, 10}, {20, 0}}});
    const std::vector<platform::TDbfField> fields = {{"KATUZE", 'N', 6, 0, 0},     {"ZDP", 'N', 1, 0, 0},
                                                     {"SK12", 'N', 1, 0, 0},       {"PARCIS", 'N', 5, 0, 0},
                                                     {"PARPOD", 'N', 3, 0, 0},     {"PARDIL", 'N', 1, 0, 0},
                                                     {"KATUZE_PUV", 'N', 6, 0, 0}, {"DRUHPOZ", 'N', 2, 0, 0}};
    w.Save(Path("parc"), fields,
           {{"600016", "4", "2", "12", "3", "0", "600024", "2"},
            {"600016", "0", "2", "15", "0", "0", "0", "13"}});
    TArcSelTxt choice;
    choice.Entity = 1;
    Import(Path("parc.shp"), choice, false);
    EXPECT_TRUE(Ld->JeShpSpi());
    std::vector<std::pair<uint8_t, uint16_t>> kinds;
    ForEachElem([&](const TElemSeen& e) {
        kinds.push_back({e.Typ, e.Idf});
        if (e.Typ == 116) {
            TParCisVFKA v;
            e.El->ToNParCisVfk(v);
            EXPECT_EQ(v.KU, 600016);
            EXPECT_EQ(bool(e.El->GetPC_CFlag(0x1000)), v.PC == 15) << v.PC;
            // The mslink is the record's number counted from 1, so parcel 12 has 1 and parcel 15
            // has 2. Only the centroid carries it.
            EXPECT_EQ(LinkOf(*e.El, 1).second, v.PC == 12 ? 1 : 2);
        } else {
            EXPECT_EQ(LinkOf(*e.El, 1).first, 0) << "parcel lines carry no link";
        }
    });
    // Each shape: its centroid, then its boundary line of "Zj" (older map) or "Pa".
    EXPECT_EQ(kinds, (std::vector<std::pair<uint8_t, uint16_t>>{{116, 4}, {115, 6}, {116, 3}, {115, 5}}));
}

TEST_F(DataLoadShpTest, TheChosenFeature301BecomesTheLayersSymbol) {
    TShpTestWriter w(1);
    w.Add({{{1, 1}}});
    const std::vector<platform::TDbfField> fields = {{"NAZEV", 'C', 10, 0, 0}};
    w.Save(Path("pts"), fields, {{"A"}});
    w.Save(Path("XCPbody"), fields, {{"B"}});
    TArcSelTxt choice;
    choice.Idf = 8;
    choice.PolName = "NAZEV";
    // Feature 8, named "3.01", is chosen both times but must not appear on the symbols: pts.shp
    // gets feature 7, XCPbody.shp feature 9. The layers have the same point and column and differ
    // in file name and attribute value.
    for (const auto& [file, idf] : {std::pair{"pts.shp", 7}, {"XCPbody.shp", 9}}) {
        Import(Path(file), choice, true);
        std::vector<uint16_t> idfs;
        ForEachElem([&](const TElemSeen& e) {
            // Labels are switched on, so each import also yields a text element of type 17, which
            // has a feature of its own.
            if (e.Typ != 17)
                idfs.push_back(e.Idf);
        });
        EXPECT_EQ(idfs, std::vector<uint16_t>{uint16_t(idf)}) << file;
    }
}

TEST_F(DataLoadShpTest, TheCsvStopsAtTenThousandLines) {
    TShpTestWriter w(1);
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 10050; ++i) {
        w.Add({{{double(i), 1.0 + i % 2}}}); // a box of some area: the file's own coordinates
        rows.push_back({"b" + std::to_string(i) + ";x\"y"});
    }
    w.Save(Path("many"), {{"NAZEV", 'C', 12, 0, 0}}, rows);
    TArcSelTxt choice;
    choice.PolName = "NAZEV";
    Import(Path("many.shp"), choice, true, true);
    const std::vector<std::string> csv = Lines(platform::ReadFileBytes(Path("N1-Popis.CSV")));
    // The limit includes the heading: 10,050 points give 9,999 rows, and the last 51 points have
    // none.
    ASSERT_EQ(csv.size(), 10000u);
    EXPECT_EQ(csv[0], "NAZEV;Y;X");
    // A value containing a semicolon or a quote is put in quotes and its inner quotes are doubled.
    // The coordinates follow as Y, then X, so the point (0, 1) ends in 1.000;0.000.
    EXPECT_EQ(csv[1], "\"b0;x\"\"y\";1.000;0.000");
}

// Parcels of a grid share their corners and the middles of their sides, as those of a cadastral map do:
// each place becomes one point of the drawing's list, and the list's position index holds every point
// once, at its record and at the record's own place.
TEST_F(DataLoadShpTest, SharedVerticesAreOnePointEachInTheListAndItsPositionIndex) {
    TShpTestWriter w(5);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) {
            std::vector<TDPoint> ring;
            for (const auto& [dx, dy] : {std::pair{0, 0}, {0, 5}, {0, 10}, {5, 10}, {10, 10}, {10, 5}, {10, 0},
                                         {5, 0}, {0, 0}})
                ring.push_back({10.0 * x + dx, 10.0 * y + dy});
            w.Add({ring});
        }
    w.Save(Path("grid"));
    OpenDrawing(Features(), "grid.QYD");
    const TShpTestBinding bind;
    R().ReposLoadData(Dlp, Path("grid.shp"), R().GetFileName(),
                      [&](TAbstractRepos& s, const std::string& jmi, const std::string& jmo) {
                          Ld->Load(TImportLoader::ArcIShp, s, jmi, jmo);
                      });
    TXyzObj0& list = *R().XSezObj;
    std::map<int64_t, TDPoint> byRecord;
    TXyzActPoint a(list.XYZData());
    // The range reaches past both ends of the count, and numbers that can't be read are skipped.
    // Keying by FDIndex keeps a record that is met twice from counting twice.
    for (int32_t i = 0; i <= list.XYZData()->GetCount() + 1; ++i)
        if (list.XYZData()->ReadBodA(a, i))
            byRecord[a.FDIndex] = a.FBod().XY;
    // The lattice spans 30 by 20 m, so it has 7 by 5 places; less the 6 middles that no ring
    // touches, 29 remain out of the 54 vertices in the file.
    EXPECT_EQ(byRecord.size(), 7u * 5u - 6u) << "the places of a 5 m lattice but the parcels' middles";

    TGdsHledXY& ind = *list.HledInd();
    std::set<int64_t> indexed;
    ind.StartInRect({-1e6, -1e6, 1e6, 1e6});
    for (TObjIdent2 o; ind.NextFromRect(o);) {
        const auto at = byRecord.find(o.IDO4);
        // This must be an ASSERT, since the lines below dereference the iterator.
        ASSERT_NE(at, byRecord.end()) << o.IDO4;
        EXPECT_TRUE(indexed.insert(o.IDO4).second) << "once: " << o.IDO4;
        EXPECT_NEAR(o.P[0].X, at->second.X, 1e-6) << o.IDO4;
        EXPECT_NEAR(o.P[0].Y, at->second.Y, 1e-6) << o.IDO4;
    }
    // Each indexed number was found among the records and none came twice, so equal sizes prove
    // that no record is absent from the index.
    EXPECT_EQ(indexed.size(), byRecord.size());
}

} // namespace
} // namespace tarvo::test
