/*
 * Imports OBR and Fyt drawings and checks the symbols, centroids and boundary lines they turn
 * into. A mapping table translates the keys of the source drawing into catalogue features: Mapping
 * reads the keys from the file, gives them names and links them, and the loader then works from
 * that table. The input comes from writers in memory or small builders such as ObrDrawing and
 * TFytDrawing, with coordinates in millimetres that arrive as metres. Fonts, symbol tables, the
 * coordinate list and the file opener are reached through global ports, so tests set them before
 * an import and TearDown clears them.
 */
#include "import/tests/LoadFixture.h"

#include "display/tests/FakeFontLib.h"
#include "formats/gre/ObjFeat.h"
#include "formats/gre/tests/FytWriter.h"
#include "formats/gre/tests/ObrWriter.h"
#include "formats/shx/Dshx.h" // ShxZnxCtx
#include "formats/shx/Dshx_Znx.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "store/FeatObj.h"
#include "workdrawing/DWorkGds_FeatMap.h" // LoadFeatureMapping

#include <algorithm>
#include <cstring>
#include <map>

namespace tarvo::test {
namespace {

// A font library whose frames have their first side along X, as the real library's frames of a
// geodetic world have: the label of a parcel beside a land-use symbol moves by LabelShift.
constexpr double LabelShift = 0.25;
// Stands in for the real font library while labels are placed, with a frame whose first side has a
// known length.
class TSideFontLib final : public TFakeFontLib {
public:
    bool TextRamMP(const TGdsTxParam& t, const TDPoint& p, const std::string& tx, double rot,
                   TRectRam& ram) override {
        TFakeFontLib::TextRamMP(t, p, tx, rot, ram);
        // The first side runs 0.25 towards smaller X. The label test expects the parcel number
        // shifted by the same length the other way, to larger X.
        ram[1].X = ram[0].X - LabelShift;
        return true;
    }
};

// The boundary style that maps (weight 1, style 1) and one that does not.
constexpr uint8_t Hranice = 9, Nemapovana = 2;
// The point symbol code whose name "ZB" maps.
constexpr uint8_t ZnackaZB = 5;

// An unknown name throws from at(), so a typing error in a test stops it instead of matching no
// element. The numbers have to agree with those in Features().
uint16_t Idf(const char* name) {
    static const std::map<std::string, uint16_t> idf = {
        {"Hranice", 1}, {"Kultura", 2}, {"Parcela", 3}, {"Bod", 4}};
    return idf.at(name);
}

class DataLoadObrTest : public DataLoadTest {
protected:
    // These ports outlive the fixture object. Left set, a font library, symbol table or coordinate
    // list of one test would be seen by the next.
    void TearDown() override {
        ResetFeatureFytPorts();
        ShxZnxCtx().ZnxSloty[1].reset();
        GsezPort() = nullptr;
        SetGdsFontLib(nullptr);
        DataLoadTest::TearDown();
    }

    // The catalogue the mapping names are linked to. Symbol 42 of "Kultura" is what the tests look
    // for in the stored land-use symbols.
    static std::vector<TFeatureRec> Features() {
        TFeatureRec kultura = Feat(2, Fea_Point, "Kultura", 0, 20);
        kultura.MskT.M = 42;
        TFeatureRec parcela = Feat(3, Fea_Centr, "Parcela");
        parcela.KrAtr = 0x0200;
        parcela.MskT.M = 1;
        parcela.MskK.M = 250 | 200 << 16;                   // 2.5 high, 2 wide
        TFeatureRec bod = Feat(4, Fea_Point, "Bod", 7, 21); // collected symbols find it by its symbol
        bod.MskT.M = 7;
        return {Feat(1, Fea_Line, "Hranice"), kultura, parcela, bod};
    }

    // The mapping table of every key of the drawing: the mapped boundary style, parcel labels, the point
    // symbol "ZB" and the land-use symbols; the other style is left without a feature.
    std::unique_ptr<TFeatureFyt> Mapping(const std::string& file, bool obr) {
        // The opener has to be in place before either load call, since the table reads its keys
        // out of the drawing itself.
        FeatureFytPorts().Open = OpenFytObrSource;
        auto t = std::make_unique<TFeatureFyt>();
        obr ? t->LoadFromObr(file) : t->LoadFromFyt(file);
        for (int32_t i = 0; i < t->Count(); ++i) {
            auto* r = static_cast<TFytFeatureRec*>(t->GetFeat(i));
            // A boundary style packs weight and style as weight * 8 + style. Hranice = 9 has style
            // 9 & 7 = 1 and is mapped; Nemapovana = 2 has style 2 and gets the name "nic", which
            // the catalogue lacks.
            const char* name = r->Typ == fkLinie      ? (r->SIL == (Hranice & 7) ? "Hranice" : "nic")
                               : r->Typ == fkPopis    ? "Parcela"
                               : r->Znb.Str() == "ZB" ? "Bod"
                                                      : "Kultura";
            r->Name.Assign(std::string(name));
        }
        // Linking resolves the names against the features of the open drawing, so it comes after
        // the loop that assigns them.
        t->LinkLyx(R().LFeaM.get());
        t->DFM->SetComp(t->FeatComp());
        return t;
    }

    // The drawing imported into a new drawing of 12 (TypCisl 7) or 10 digits (6).
    void Import(const std::string& file, bool obr, uint8_t typCisl = 7, const std::string& rel = "O.QYD") {
        // Mapping needs an open drawing to link to. A first drawing serves the table, and a second
        // one with the same features takes the import.
        OpenDrawing(Features(), "map-" + rel);
        Table = Mapping(file, obr);
        OpenDrawing(Features(), rel);
        // The number type has to be set before loading, because it decides whether territory parts
        // are widened, cut or kept.
        R().Hdr0.hdrM.TypCisl = typCisl;
        // The loader is handed a plain pointer; the member Table keeps the object alive through
        // the load and afterwards.
        Ld->InitFeat(R().LFeaM.get(), Table.get(), -1);
        R().ReposLoadData(Dlp, file, R().GetFileName(),
                          [&](TAbstractRepos& s, const std::string& jmi, const std::string& jmo) {
                              Ld->Load(obr ? TImportLoader::Obr : TImportLoader::Fyt3, s, jmi, jmo);
                          });
    }

    // What the tests compare of an element, read while the store's buffer holds it.
    struct TSeen {
        uint8_t Typ = 0, Lvl = 0;
        std::vector<TDPoint> Points;
        std::vector<int32_t> Territories;
        std::vector<uint16_t> Styles;
        TAbstSymbRec Symbol{};
        TDPoint SymbolAt, At;
        std::string Text; // a centroid's number
        int32_t Group = 0;
        double Height = 0;
    };
    // Gathers the elements of one feature in the order of the store. Vertices are read for
    // whatever type comes, while symbol and centroid data are filled for types 120 and 122 and
    // keep their defaults otherwise.
    std::vector<TSeen> Elements(uint16_t idf) {
        std::vector<TSeen> seen;
        ForEachElem([&](const TElemSeen& e) {
            if (e.Idf != idf)
                return;
            TElemObj& el = *e.El;
            TSeen s;
            s.Typ = e.Typ;
            s.Lvl = el.LvlEl();
            for (int32_t i = 0; i < e.Vertices; ++i) {
                s.Points.push_back(el.GetXY(i));
                s.Territories.push_back(el.GetVeCbN(i).c3.ku);
                s.Styles.push_back(el.GetLineAtr(i).stc);
            }
            if (e.Typ == 120) {
                // The symbol record comes as raw bytes and is copied into a typed one. Its
                // position is in the drawing's internal units, so LP_DP turns it into coordinates
                // that can be compared.
                const TAbstSymbRecX raw = el.SymbRecX();
                std::memcpy(&s.Symbol, raw.Raw, sizeof s.Symbol);
                s.SymbolAt = R().TrObj->LP_DP(s.Symbol.s.p.XYL);
            }
            // CentrToEditStr fills five values at once; the text is kept and the other four are
            // dropped.
            if (e.Typ == 122) {
                int32_t typ = 0, dil = 0, kup = 0, ku = 0;
                el.CentrToEditStr(typ, dil, s.Text, kup, ku);
                s.At = el.XYD();
                s.Group = el.GetParcSkup();
                s.Height = el.Height();
            }
            seen.push_back(s);
        });
        return seen;
    }

    // Replaced by the next Import, when the table of the previous one is freed.
    std::unique_ptr<TFeatureFyt> Table;
};

// Symbol tables of the OBR drawing: point symbol code ZnackaZB named "ZB".
std::vector<uint8_t> Znx() {
    std::vector<uint8_t> z(ObrZnxLen, 0);
    z[ZnackaZB] = 1;
    // A length byte of 2 and the two letters. Three bytes are copied, which leaves out the
    // literal's closing zero.
    const char name[] = "\x02ZB";
    std::memcpy(z.data() + 256 + 12 + 4, name, 3);
    return z;
}

// Point groups of territory parts 12 and 5; a 0 group part names the vertex's group.
TUzObr U(int32_t skup, int32_t bod, int32_t y, int32_t x, int8_t geo = 1, uint8_t stc = Hranice,
         uint8_t znb = 0) {
    // The group goes into the upper 16 bits and the point number into the lower: group 2, point 4
    // gives 2 * 65536 + 4 = 131076.
    return ObrUzel(skup << 16 | bod, y, x, geo, znb, 0, stc);
}

// Writes the sample drawing with two point groups, of territory parts kuA and kuB, and returns the
// path so that the call can stand as an argument of Import. The objects differ in culture, number
// and label, so the tests can tell which combination yields a symbol, a centroid, both or neither.
std::string ObrDrawing(const std::string& path, uint16_t kuA, uint16_t kuB) {
    TObrWriter w;
    TObrWriter::TSkupinaW& g = w.Skupina(1, kuA | 1 << 16);
    w.Skupina(2, kuB | 1 << 16, false);
    // Culture 13 with parcel 123/4 labelled at (+50, -30) mm; a vertex of geometry code 0 splits the
    // boundary; the first vertex carries the point symbol.
    TObjObr& a =
        TObrWriter::Objekt(g, -1, 123 * 10000 + 4 * 10,
                           {U(1, 1, 1000000, 2000000, 1, Hranice, ZnackaZB), U(1, 2, 1000000, 2010000),
                            U(1, 3, 1010000, 2010000, 0), U(2, 4, 1010000, 2000000),
                            U(2, 5, 1000000, 2000000), ObrUzel(0, 0, 0), ObrUzel(-3, 0, 0)});
    // The reference point is (2005, 1005) in metres. The label offsets count in steps of 10 mm, so
    // ory = 5 is 0.05 m and orx = -3 is -0.03 m.
    a.okul = 13;
    a.opopis = 1;
    a.ydef = 1005000;
    a.xdef = 2005000;
    a.ory = 5;
    a.orx = -3;
    // Culture 9 labelled without a number; culture 3 with a number but no label; no culture with a label.
    TObjObr& b = TObrWriter::Objekt(g, -1, 0, {ObrUzel(-3, 0, 0)});
    b.okul = 9;
    b.opopis = 1;
    TObjObr& c = TObrWriter::Objekt(g, -1, 5000, {ObrUzel(-3, 0, 0)});
    c.okul = 3;
    c.xdef = 100000;
    TObjObr& d = TObrWriter::Objekt(g, -1, 77 * 10000, {ObrUzel(-3, 0, 0)});
    d.opopis = 1;
    d.xdef = 300000;
    d.ydef = 400000;
    // Boundaries of the unmapped style: nothing.
    TObrWriter::Objekt(g, -1, 0,
                       {U(1, 6, 0, 0, 1, Nemapovana), U(1, 7, 0, 1000, 1, Nemapovana), ObrUzel(-3, 0, 0)});
    w.Znx = Znx();
    w.Save(path);
    return path;
}

// Traces the first object in full. The font library has to be set before Import, because labels
// are placed during the load.
TEST_F(DataLoadObrTest, ObrObjectsBecomeSymbolsCentroidsAndLines) {
    SetGdsFontLib(std::make_unique<TSideFontLib>());
    Import(ObrDrawing(Path("K.OBR"), 12, 5), true);

    const std::vector<TSeen> sym = Elements(Idf("Kultura"));
    ASSERT_EQ(sym.size(), 2u) << "culture 13 and 3; culture 9 has no symbol";
    EXPECT_EQ(sym[0].Typ, 120);
    EXPECT_EQ(sym[0].Symbol.s.Znb, 42) << "the feature's symbol";
    EXPECT_EQ(+sym[0].Lvl, 20);
    EXPECT_NEAR(sym[0].SymbolAt.X, 2005 - 0.2, 1e-6) << "X reduced by 0.2 m";
    EXPECT_NEAR(sym[0].SymbolAt.Y, 1005, 1e-6);
    EXPECT_EQ(sym[0].Symbol.s.p.Hmul, 50);
    EXPECT_NEAR(sym[1].SymbolAt.X, 100 - 0.2, 1e-6);

    const std::vector<TSeen> cen = Elements(Idf("Parcela"));
    ASSERT_EQ(cen.size(), 2u) << "labelled objects with a number only";
    // The stored value is 123 * 10000 + 4 * 10 = 1230040, that is 123.0040, and the digits after
    // the point become the part behind the slash.
    EXPECT_EQ(cen[0].Text, "123/4") << "123.004";
    // In numbers: 2005 - 0.03 + 0.25 = 2005.22, and in Y 1005 + 0.05 = 1005.05.
    EXPECT_NEAR(cen[0].At.X, 2005 - 0.03 + LabelShift, 1e-6) << "beside its culture symbol";
    EXPECT_NEAR(cen[0].At.Y, 1005 + 0.05, 1e-6);
    EXPECT_EQ(cen[0].Group, 2);
    EXPECT_NEAR(cen[0].Height, 2.5, 1e-9);
    EXPECT_EQ(cen[1].Text, "77");
    EXPECT_NEAR(cen[1].At.X, 300, 1e-6) << "without a culture symbol the label stays";

    const std::vector<TSeen> lines = Elements(Idf("Hranice"));
    ASSERT_EQ(lines.size(), 2u) << "the vertex of code 0 ends the first line";
    // Points 1 and 2 make the first line, points 4 and 5 the second. Point 3, the one of code 0,
    // belongs to neither.
    EXPECT_EQ(lines[0].Points, (std::vector<TDPoint>{{2000, 1000}, {2010, 1000}}));
    EXPECT_EQ(lines[1].Points, (std::vector<TDPoint>{{2000, 1010}, {2000, 1000}}));
    EXPECT_EQ(lines[0].Territories, (std::vector<int32_t>{120, 120})) << "12 widened in a 12-digit drawing";
    EXPECT_EQ(lines[1].Territories, (std::vector<int32_t>{5, 5})) << "5 stays";
    // The element holds the weight in the low byte and the style in the high byte: 1 | 1 << 8 =
    // 257.
    EXPECT_EQ(lines[0].Styles[1], Hranice >> 3 | (Hranice & 7) << 8);

    const std::vector<TSeen> bod = Elements(Idf("Bod"));
    ASSERT_EQ(bod.size(), 1u) << "the vertex symbol";
    EXPECT_EQ(bod[0].SymbolAt, (TDPoint{2000, 1000}));
    // 2 land-use symbols + 2 centroids + 2 lines + 1 vertex symbol = 7.
    EXPECT_EQ(CountElems(), 7) << "the unmapped object adds nothing";
}

// The reverse of the 12-digit case: number type 6 makes the part 120 lose its last digit, while 5
// stays as it is in both.
TEST_F(DataLoadObrTest, ObrTerritoryPartsOfTenDigitDrawings) {
    Import(ObrDrawing(Path("W.OBR"), 120, 5), true, 6);
    const std::vector<TSeen> lines = Elements(Idf("Hranice"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Territories, (std::vector<int32_t>{12, 12})) << "120 cut to 12";
    EXPECT_EQ(lines[1].Territories, (std::vector<int32_t>{5, 5}));
}

TEST_F(DataLoadObrTest, BadDrawingsAreRefusedUntouched) {
    const std::string obr = Path("BAD.OBR");
    std::vector<uint8_t> bytes = TObrWriter().Bytes();
    // Changing a single bit of the header is enough for the refusal. The file's bytes are compared
    // afterwards to show that the failed load wrote nothing back.
    bytes[44] ^= 1; // Obr_mag2
    const std::string content(bytes.begin(), bytes.end());
    Write("BAD.OBR", content);
    OpenDrawing(Features());
    EXPECT_EQ(ErrorText([&] { Ld->Load(TImportLoader::Obr, R(), obr, R().GetFileName()); }),
              "Soubor " + obr + " není výkres .OBR");
    EXPECT_EQ(TTestDir::Read(obr), content);
    EXPECT_EQ(CountElems(), 0);

    const std::string fyt = Write("BAD.GMP", std::string(2000, 'x'));
    EXPECT_EQ(ErrorText([&] { Ld->Load(TImportLoader::Fyt3, R(), fyt, R().GetFileName()); }),
              "Soubor " + fyt + " není výkres Fyt");
    // The empty drawing from the writer passes the format check, so the load gets one step further
    // and stops at the coordinate list, which this test does not bind.
    TFytWriter f;
    f.Save(fyt);
    EXPECT_EQ(ErrorText([&] { Ld->Load(TImportLoader::Fyt3, R(), fyt, R().GetFileName()); }),
              "Nelze otevřít seznam souřadnic " + fyt)
        << "no coordinate list";
}

// A Fyt drawing of territory part 12 in 10-digit numbers: a triangle whose last connection runs against
// its stored order, and a connection walked backwards.
struct TFytDrawing {
    TMemGsezData List;
    std::string File;
    explicit TFytDrawing(const std::string& path) : File(path) {
        TFytWriter w;
        const uint16_t g = w.Skupina(12, 1);
        List.Add(12, 1, 1, 1000000, 2000000);
        List.Add(12, 1, 2, 1000000, 2010000);
        List.Add(12, 1, 3, 1010000, 2010000);
        // Points 1, 2, 3 and 1 again: three connections that close the triangle, the last one from
        // 3 back to 1.
        w.Objekt(-1, 0, 2,
                 {FytBod(g, 1, 1, 0, 0, Hranice), FytBod(g, 2, 1, 0, 0, Hranice),
                  FytBod(g, 3, 1, 0, 0, Hranice), FytBod(g, 1, 1, 0, 0, Hranice), FytKonec()});
        w.Objekt(-1, 0, 1, {FytBod(g, 2, 1, 0, 0, Hranice), FytBod(g, 1, 1, 0, 0, Hranice), FytKonec()});
        w.Objekt(-1, 0, 1, {FytBod(g, 2, 1, 0, 0, Nemapovana), FytBod(g, 3), FytKonec()});
        w.Save(File);
    }
};

TEST_F(DataLoadObrTest, FytBoundariesRunAlongTheirConnections) {
    TFytDrawing d(Path("F.GMP"));
    // Bound before the import and released before d, as locals are destroyed in reverse order.
    const TGsezBinding bind(d.List);
    Import(d.File, false);
    const std::vector<TSeen> lines = Elements(Idf("Hranice"));
    ASSERT_EQ(lines.size(), 2u) << "the unmapped connection adds nothing";
    EXPECT_EQ(lines[0].Points, (std::vector<TDPoint>{{2000, 1000}, {2010, 1000}, {2010, 1010}, {2000, 1000}}))
        << "three start points and the end point of the third connection";
    EXPECT_EQ(lines[1].Points, (std::vector<TDPoint>{{2010, 1000}, {2000, 1000}}))
        << "the connection stored from 1 to 2 walked from 2";
    EXPECT_EQ(lines[0].Territories, (std::vector<int32_t>{120, 120, 120, 120}));
    EXPECT_EQ(CountElems(), 2);
}

// The work drawing's open kind 12 with the program's loader, mapping and reader port.
TEST_F(DataLoadObrTest, TheWorkDrawingImportsThroughTheLoader) {
    WorkGdsPorts().Import.NewLoader = NewWorkDataLoad;
    WorkGdsPorts().Import.LoadMapping = LoadFeatureMapping;
    struct Case {
        std::string input;
        int32_t elements;
    };
    // Both are needed by the second case and stay alive over the whole loop; the OBR case runs
    // with the list bound as well.
    TFytDrawing fyt(Path("F.GMP"));
    const TGsezBinding bind(fyt.List);
    for (const Case& c : {Case{ObrDrawing(Path("K.OBR"), 12, 5), 7}, Case{fyt.File, 2}}) {
        SCOPED_TRACE(c.input);
        OpenDrawing(Features(), "map-" + platform::ExtractFileName(c.input) + ".QYD");
        // The drawing that Open makes below is counted against this same number, so that
        // CountElems leaves out what a new drawing brings along.
        const int32_t own = Before; // what a new drawing has of its own
        Dlp.JmFea = Path("obr.fed");
        // The name's ending chooses between the OBR and the Fyt reader. The table itself is
        // temporary; from here on the saved text stands for it.
        Mapping(c.input, c.input.ends_with(".OBR"))->SaveToFeaTxt(Dlp.JmFea);
        // The drawing that served the mapping is closed before the import opens its own.
        G.reset();
        auto g = Open(c.input, 12, Catalogue(Features()));
        // Checked while still in a local, so a failed Open ends the test before G is replaced and
        // used.
        ASSERT_NE(g, nullptr);
        G = std::move(g);
        Before = own;
        EXPECT_EQ(CountElems(), c.elements);
        const std::string qyi = TTestDir::Read(platform::ChangeFileExt(R().GetFileName(), ".QYI"));
        // Position 0 means that the protocol beside the drawing begins with the name of its input.
        EXPECT_EQ(qyi.find("%InputFile=" + c.input), 0u);
        for (size_t at = 0; at < qyi.size(); at = qyi.find('\n', at) + 1)
            EXPECT_TRUE(qyi[at] == '%' || qyi.compare(at, 2, "T=") == 0)
                << "headers and the time only, no message: " << qyi.substr(at, qyi.find('\n', at) - at);
    }
}

} // namespace
} // namespace tarvo::test
