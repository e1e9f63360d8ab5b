// The registry database import: file families, an outside municipality file imported and read back by
// python3's sqlite3 module, a data set built here, the failures that keep an older database, and the
// layer listing of an existing database.
#include "adrexa/CtiRuian.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/v7/DgnObjN_Encoding.h" // DgnLoadU16, DgnLoadU32, DgnStoredInt
#include "display/DgData.h"
#include "display/DgData_Dgx.h"
#include "foundation/DStream.h"        // SetStreamNotice
#include "foundation/DSysUtil_Files.h" // FilesCtx, FindInstallFile
#include "foundation/DSysUtil_Startup.h"
#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard
#include "foundation/tests/TestFolders.h"
#include "platform/Db.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Stream.h"  // EFOpenError
#include "platform/xml/Xml.h" // EXmlError
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tarvo::adrexa {
namespace {

void Zapsat(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string Obsah(const std::string& file) {
    return test::ReadTestFile(file);
}

// A drawing as the program's DGN model reads it: the elements written (outside complex ones) by type
// and level (a cell's lowest in its level mask), the world range of the boundaries (level 15), for the
// elements whose 64-bit key has the raw words given their type and text, and the keys of the 32-bit linkages
// (6513) by type and level in the drawing's order.
struct TCteniDgn {
    std::map<std::pair<int, int>, int> Pocty;
    std::array<double, 4> Hranice{1e300, 1e300, -1e300, -1e300}; // X1, Y1, X2, Y2
    std::vector<std::string> SKlicem;
    std::map<std::pair<int, int>, std::vector<int64_t>> Klice;
    std::vector<int64_t> KliceHranic; // the 64-bit keys of the boundaries in the drawing's order, once a row
    double U = 0;
};

TCteniDgn CistDgn(const std::string& file, const std::array<uint16_t, 4>& klic) {
    TDgnObj dgn(file, platform::fmOpenRead | platform::fmShareDenyNone, nullptr);
    TCteniDgn c;
    c.U = dgn.U;
    for (int32_t n = 1; n <= dgn.CountRec(); ++n) {
        TDgnElement el;
        if (!dgn.GetElement(n, el) || el.ElKom || el.ElZru || el.ElTyp == 9) // 9: the seed's header
            continue;
        int level = el.ElLev;
        if (el.ElTyp == 2) // a cell header's level is 0: its parts' levels stand in its level mask
            for (int i = 63; i >= 0; --i)
                if (DgnLoadU16(el.E.data() + 44 + 2 * (i / 16)) & (1u << (i % 16)))
                    level = i + 1;
        ++c.Pocty[{el.ElTyp, level}];
        if (el.ElLev == 15) {
            const TDRect r = el.ElLim; // packed: its fields by value
            c.Hranice = {std::min(c.Hranice[0], double{r.X1}), std::min(c.Hranice[1], double{r.Y1}),
                         std::max(c.Hranice[2], double{r.X2}), std::max(c.Hranice[3], double{r.Y2})};
        }
        for (int32_t i = 0; i < el.nAttrN; ++i) {
            const uint8_t* l = &el.E[static_cast<size_t>(el.pAttrN[static_cast<size_t>(i)])];
            if (el.AttrLN[static_cast<size_t>(i)] != 16)
                continue;
            if (DgnLoadU16(l + 2) == 6513)
                c.Klice[{el.ElTyp, level}].push_back(DgnLoadU16(l + 8) | int64_t{DgnLoadU16(l + 10)} << 16);
            if (DgnLoadU16(l + 2) != 0xFFF1)
                continue;
            const std::array<uint16_t, 4> w{DgnLoadU16(l + 8), DgnLoadU16(l + 10), DgnLoadU16(l + 12),
                                            DgnLoadU16(l + 14)};
            if (w == klic)
                c.SKlicem.push_back(std::to_string(el.ElTyp) + " " + dgn.GetTxtText(el));
            const int64_t k = w[0] | int64_t{w[1]} << 16 | int64_t{w[2]} << 32 | int64_t{w[3]} << 48;
            if (el.ElLev == 15 && el.ElTyp != 17 && (c.KliceHranic.empty() || c.KliceHranic.back() != k))
                c.KliceHranic.push_back(k);
        }
    }
    return c;
}

// The elements of a drawing as the program's DGN model reads them, the seed's header left out: a line
// string or shape as its type and vertex count, a complex element as its type and its parts' counts
// ("14 101 101 50"), another element as its type; the heights of the texts in metres, and whether every
// part of a complex element starts at the last vertex of the part before; for each complex element its
// header's linkages, the linkages of its parts, and whether the header's word count, component count and
// range are its parts' ("14 1 0 ok").
struct TPrvkyDgn {
    std::vector<std::string> Prvky;
    std::vector<double> Vysky;
    bool Navazuji = true;
    std::vector<std::string> Komplexy;
    std::set<std::string> Vlastnosti; // "type properties class" of the line strings, shapes and complex headers
};

// The database linkages of an element (16 bytes each; a complex header's zero block is none).
int VazbyDb(const TDgnElement& el) {
    int n = 0;
    for (int32_t i = 0; i < el.nAttrN; ++i)
        n += el.AttrLN[static_cast<size_t>(i)] == 16;
    return n;
}

// A complex header and the sums of the parts read after it.
struct TKomplexDgn {
    int Typ = 0, Vazby = 0, Slova = 0, Casti = 0;
    TLRect Rozsah{};
    int VazbyCasti = 0, SlovaCasti = 0, PocetCasti = 0;
    TLRect RozsahCasti{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};

    std::string Popis() const {
        const bool sedi = Slova == SlovaCasti && Casti == PocetCasti && Rozsah.X1 == RozsahCasti.X1 &&
                          Rozsah.Y1 == RozsahCasti.Y1 && Rozsah.X2 == RozsahCasti.X2 &&
                          Rozsah.Y2 == RozsahCasti.Y2;
        return std::to_string(Typ) + " " + std::to_string(Vazby) + " " + std::to_string(VazbyCasti) +
               (sedi ? " ok"
                     : " header " + std::to_string(Slova) + "/" + std::to_string(Casti) + " parts " +
                           std::to_string(SlovaCasti) + "/" + std::to_string(PocetCasti));
    }
};

TPrvkyDgn CistPrvky(const std::string& file) {
    TDgnObj dgn(file, platform::fmOpenRead | platform::fmShareDenyNone, nullptr);
    TPrvkyDgn p;
    std::array<int32_t, 2> konec{};
    bool prvniCast = false;
    std::optional<TKomplexDgn> komplex;
    const auto ukoncit = [&] {
        if (komplex)
            p.Komplexy.push_back(komplex->Popis());
        komplex.reset();
    };
    for (int32_t n = 1; n <= dgn.CountRec(); ++n) {
        TDgnElement el;
        if (!dgn.GetElement(n, el) || el.ElZru || el.ElTyp == 9)
            continue;
        const uint8_t* e = el.E.data();
        const std::string typ = std::to_string(el.ElTyp);
        if (!el.ElKom)
            ukoncit();
        if (el.ElKom && komplex) {
            komplex->VazbyCasti += VazbyDb(el);
            komplex->SlovaCasti += el.ElLen / 2;
            ++komplex->PocetCasti;
            const TLRect r = el.ElRect;
            komplex->RozsahCasti = {
                std::min(komplex->RozsahCasti.X1, r.X1), std::min(komplex->RozsahCasti.Y1, r.Y1),
                std::max(komplex->RozsahCasti.X2, r.X2), std::max(komplex->RozsahCasti.Y2, r.Y2)};
        }
        if (el.ElTyp == 12 || el.ElTyp == 14)
            // The header's words after its count field: its own rest and its parts'.
            komplex = TKomplexDgn{el.ElTyp, VazbyDb(el), DgnLoadU16(e + 36) - (el.ElLen / 2 - 19),
                                  DgnLoadU16(e + 38), el.ElRect};
        if (el.ElTyp == 4 || el.ElTyp == 6 || el.ElTyp == 12 || el.ElTyp == 14)
            p.Vlastnosti.insert(typ + " " + std::to_string(e[33] & ~0x08) + " " + std::to_string(e[32]));
        if (el.ElTyp == 4 || el.ElTyp == 6) {
            const int vrcholu = DgnLoadU16(e + 36);
            if (vrcholu < 1 || el.ElLen < 38 + 8 * vrcholu) {
                ADD_FAILURE() << "a line of " << vrcholu << " vertices in " << el.ElLen << " bytes";
                continue;
            }
            auto bod = [e](int i) {
                return std::array<int32_t, 2>{DgnStoredInt(DgnLoadU32(e + 38 + 8 * i)),
                                              DgnStoredInt(DgnLoadU32(e + 42 + 8 * i))};
            };
            if (!el.ElKom) {
                p.Prvky.push_back(typ + " " + std::to_string(vrcholu));
                continue;
            }
            if (p.Prvky.empty())
                p.Prvky.push_back("?"); // a component without its complex header
            p.Prvky.back() += " " + std::to_string(vrcholu);
            if (!prvniCast && bod(0) != konec)
                p.Navazuji = false;
            konec = bod(vrcholu - 1);
            prvniCast = false;
            continue;
        }
        p.Prvky.push_back(typ);
        prvniCast = el.ElTyp == 12 || el.ElTyp == 14;
        if (el.ElTyp == 17)
            p.Vysky.push_back(DgnStoredInt(DgnLoadU32(e + 42)) * dgn.TxtMult);
    }
    ukoncit();
    return p;
}

// GDAL's DGN driver reads the drawings too, under the label oracle where gdal-bin is installed.
bool SOgrinfo() {
    return std::getenv("TARVO_ORACLE") && std::system("command -v ogrinfo >/dev/null 2>&1") == 0;
}

// A DGN source of the drawing, which owns its link file.
class TDgnZdroj : public TGDSource {
public:
    explicit TDgnZdroj(const std::string& file) : TGDSource("Dgn") {
        FGdsType = gds_Dgn;
        SetSourceName(file);
    }
};

// The templates are found beside the program, which the build writes them into.
class Import : public ::testing::Test {
protected:
    void SetUp() override {
        StartupCtx().ProgramFileName = std::string(TARVO_PROGRAM_DIR) + "/adrexa";
        FilesCtx().CachedIniName = ini = home.Path + "/adrexa.ini";
        xml = dir.Path + "/OB_UKSH.xml";
        Zapsat(xml, test::ReadGzTestFile(std::string(TARVO_TESTDATA) + "/cuzk-ruian-vfr/OB_UKSH.xml.gz"));
    }
    void TearDown() override {
        StartupCtx().ProgramFileName.clear();
        FilesCtx().Reset();
    }

    std::string Importovat(const std::string& file, const std::string& db, int32_t druh) {
        stav.clear();
        return TFRuianImport().Import(
            file, db, druh, [this](const std::string& t, bool) { stav.push_back(t); }, vrstvy);
    }
    // The tables' row counts through python3's sqlite3 module.
    static std::string Pocty(const std::string& db, const std::string& tables) {
        return test::RunTool(
            "python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); print(' '.join("
            "str(c.execute('SELECT COUNT(*) FROM '+t).fetchone()[0]) for t in sys.argv[2:]))\" '" +
            db + "' " + tables);
    }

    test::TTestDir dir, home; // home: the settings file's folder
    test::TTempDirGuard temp; // the drawing model's element index lives in the temporary folder
    std::string xml, ini;
    std::vector<std::string> vrstvy, stav;
};

TEST_F(Import, FileFamilies) {
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const std::string st = dir.Path + "/ST_ZKSH.xml";
    Zapsat(st, test::ReadGzTestFile(std::string(TARVO_TESTDATA) + "/cuzk-ruian-vfr/ST_ZKSH.xml.gz"));
    struct Case {
        std::string Name, Bytes;
        int32_t Rodina;
    };
    const Case cases[] = {
        {"bom.xml", "\xEF\xBB\xBF" + decl + "\n<vf:VymennyFormat xmlns:vf=\"urn:vf\"/>", 1},
        {"comment.xml", decl + "<!-- x --><vf:VymennyFormat/>", 0},
        {"bare.xml", "<vf:VymennyFormat/>", -1},
        {"inspire.xml", decl + "\n<base:SpatialDataset xmlns:base=\"urn:b\"/>", 2},
        {"other.xml", decl + "<gml:FeatureCollection/>", 0},
    };
    for (const Case& c : cases) {
        Zapsat(dir.Path + "/" + c.Name, c.Bytes);
        EXPECT_EQ(TFRuianImport::RodinaSouboru(dir.Path + "/" + c.Name), c.Rodina) << c.Name;
    }
    EXPECT_EQ(TFRuianImport::RodinaSouboru(xml), 1);
    EXPECT_EQ(TFRuianImport::RodinaSouboru(st), 1);
    EXPECT_EQ(TFRuianImport::RodinaSouboru(std::string(TARVO_TESTDATA) + "/cuzk-ruian-vfr/OB_UKSH.xml.gz"),
              -1);
    EXPECT_THROW(TFRuianImport::RodinaSouboru(dir.Path + "/missing.xml"), platform::EFOpenError);
}

TEST_F(Import, MunicipalityFileIntoANewDatabase) {
    const std::string db = Importovat(xml, "", 1);
    EXPECT_EQ(db, dir.Path + "/OB_UKSH.sqlite");
    EXPECT_EQ(Pocty(db, "OBCE CASTOBCE KATASTRY ZSJ PARCELY STAVBY ADRESY BDPR RZOR TABGEOM STAT HP"),
              "1 4 4 4 3172 310 221 2696 2441 3716 0 0\n");
    EXPECT_EQ(vrstvy, (std::vector<std::string>{"OBCE   1", "CASTOBCE   4", "KATASTRY   4", "ZSJ   4",
                                                "PARCELY   3172", "STAVBY   310", "ADRESY   221"}));
    EXPECT_TRUE(platform::TDbConnection(db, platform::TDbConnection::TOpen::ReadOnly)
                    .Prepare("SELECT 1 FROM sqlite_master WHERE type='index' AND name='TABGEOM_MapID'")
                    .Step())
        << "the geometry rows' index is made after the load";
    ASSERT_GE(stav.size(), 2u);
    EXPECT_EQ(stav[0], "Založení databáze");
    EXPECT_EQ(stav[1], "Tabulka  Řadků");
    std::vector<std::string> parcely;
    for (const std::string& s : stav)
        if (s.rfind("PARCELY   ", 0) == 0)
            parcely.push_back(s);
    ASSERT_EQ(parcely.size(), 32u); // every 100 rows to 3100, and the table's last line
    EXPECT_EQ(parcely.front(), "PARCELY   100");
    EXPECT_EQ(parcely[30], "PARCELY   3100");

    // The parcel's geometry row, its record decoded apart from our code.
    const std::string radek = test::RunTool(
        "python3 -c \"import sqlite3,struct,sys; c=sqlite3.connect(sys.argv[1]); r=c.execute('SELECT ID, "
        "MapID, "
        "ObjektId, TYPPPD_LINE, MinX, MinY, MaxX, MaxY, Geometrie FROM TABGEOM WHERE ObjektId=1063405506')."
        "fetchone(); g=r[8]; n,k=struct.unpack_from('<ii',g,24); print(*r[:8], len(g), "
        "*struct.unpack_from('<iiqii',g,0), n, k, struct.unpack_from('<i',g,32+8*n)[0]); p=c.execute('SELECT "
        "Nazev, DefY FROM PARCELY WHERE ParcelaId=1063405506').fetchone(); print(*p)\" '" +
        db + "'");
    // ID, MapID, object id, line type, box, 76 bytes: format, kind, id, body 56; one exterior list of one
    // list of 5 points of kind 4; no interior list.
    EXPECT_EQ(radek,
              "150001063405506 15 1063405506 21900 99981819 77347350 99982665 77348192 76 1 15 1063405506 "
              "56 1 5 4 0\n153/36 773478.76\n");
}

TEST(RuianTemplates, KindTablesGeometryLayerListAndCodes) {
    for (const char* name : {"JxRuianN0.sqlite", "JxRuianNK0.sqlite"}) {
        platform::TDbConnection db(std::string(TARVO_PROGRAM_DIR) + "/" + name,
                                   platform::TDbConnection::TOpen::ReadOnly);
        std::vector<std::string> layers, want;
        for (platform::TDbStatement t = db.Prepare("SELECT TableName, MapID FROM Tabulky ORDER BY rowid");
             t.Step();)
            layers.push_back(t.ColumnText(0) + " " + t.ColumnText(1));
        for (uint8_t k = 1; k <= 19; ++k) {
            const TRuDruh& d = RuDruh(k);
            want.push_back(std::string(d.Tabulka) + " " + std::to_string(d.MapID));
            std::vector<std::string> columns;
            for (const TRuSloupec& c : d.Sloupce)
                columns.emplace_back(c.Nazev);
            EXPECT_EQ(db.Columns(d.Tabulka), columns) << d.Tabulka;
            EXPECT_EQ(std::vector<std::string>(columns.end() - 2, columns.end()),
                      (std::vector<std::string>{"MapID", "ID"}))
                << d.Tabulka;
        }
        EXPECT_EQ(layers, want) << name;
        EXPECT_EQ(db.Columns("STAT"), (std::vector<std::string>{"Kod", "Nazev", "NutsLau", "TYPPPD_SYMB",
                                                                "DefY", "DefX", "MapID", "ID"}));
        EXPECT_EQ(db.Columns("PARCELY").at(1), "Nazev");
        EXPECT_EQ(db.Columns("BDPR").size(), 4u);
        EXPECT_EQ(db.Columns("TABGEOM"),
                  (std::vector<std::string>{"ID", "MapID", "ObjektId", "TYPPPD_LINE", "MinX", "MinY", "MaxX",
                                            "MaxY", "Geometrie"}));
        platform::TDbStatement blob =
            db.Prepare("SELECT type FROM pragma_table_info('TABGEOM') WHERE name='Geometrie'");
        ASSERT_TRUE(blob.Step());
        EXPECT_EQ(blob.ColumnText(0), "BLOB");
        EXPECT_EQ(db.Columns("TYPPPD"), (std::vector<std::string>{"KOD", "TYP_PRVKU", "CLEN_NAZEV",
                                                                  "PLATNOST_DO", "PRITOMNY_STAV"}));
        platform::TDbStatement codes =
            db.Prepare("SELECT group_concat(KOD || ':' || TYP_PRVKU, ' ') FROM TYPPPD "
                       "WHERE KOD IN (18, 28, 404, 1011, 21900, 100999)");
        ASSERT_TRUE(codes.Step());
        EXPECT_EQ(codes.ColumnText(0), "18:4 28:4 404:7 1011:4 21900:1 100999:7");
    }
}

TEST_F(Import, CadastralDataSetFillsItsThreeTables) {
    const std::string ds = dir.Path + "/cp.xml";
    Zapsat(ds,
           "<?xml version=\"1.0\"?>\n<base:SpatialDataSet xmlns:base=\"urn:base\" xmlns:cp=\"urn:cp\" "
           "xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:xlink=\"urn:x\">"
           "<base:member><cp:CadastralParcel><base:localId>CZ.1</base:localId><cp:label>1/2</cp:label>"
           "</cp:CadastralParcel></base:member><base:member><cp:CadastralParcel><base:localId>CZ.2</"
           "base:localId>"
           "<cp:label>3</cp:label></cp:CadastralParcel></base:member><base:member><cp:CadastralZoning>"
           "<base:localId>CZ.600016</base:localId></cp:CadastralZoning></base:member><base:member>"
           "<cp:CadastralBoundary><cp:beginLifespanVersion>2014-03-15T10:20:00Z</cp:beginLifespanVersion>"
           "<cp:parcel xlink:href=\"#CZ.1\"/></cp:CadastralBoundary></base:member><base:member>"
           "<cp:CadastralBoundary><cp:beginLifespanVersion>x</cp:beginLifespanVersion></cp:CadastralBoundary>"
           "</base:member></base:SpatialDataSet>");
    ASSERT_EQ(TFRuianImport::RodinaSouboru(ds), 2);
    const std::string db = Importovat(ds, "cp", 2);
    EXPECT_EQ(vrstvy, (std::vector<std::string>{"PARCELY   2", "KATASTRY   1", "HP   2"}));
    EXPECT_EQ(Pocty(db, "PARCELY KATASTRY HP TABGEOM"), "2 1 2 5\n");
    EXPECT_EQ(
        Pocty(db, "STAT REGSOUDRZ VUSC KRAJE OKRESY ORP POU OBCE CASTOBCE MOP SPRAVOBV MOMC ULICE ZSJ STAVBY "
                  "ADRESY BDPR RZOR"),
        "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
    // Dates as ISO text, one that did not convert as NULL.
    EXPECT_EQ(test::RunTool(
                  "python3 -c \"import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute("
                  "'SELECT group_concat(ifnull(ZacatekVerze, \\\"NULL\\\"), \\\";\\\") FROM HP').fetchone()"
                  "[0])\" '" +
                  db + "'"),
              "2014-03-15 10:20:00;NULL\n");
}

TEST_F(Import, FailuresKeepTheOlderDatabase) {
    const std::string db = Importovat(xml, "", 1);
    const std::string before = Obsah(db);
    ASSERT_FALSE(before.empty());
    const std::string full = Obsah(xml);
    const std::string cut = dir.Path + "/cut.xml";
    Zapsat(cut, full.substr(0, full.find("<vf:Parcela ", full.size() / 2)));
    // A template in a working folder of its own that lacks a kind's table.
    const std::string bezZsj = dir.Path + "/nozsj";
    std::filesystem::create_directory(bezZsj);
    std::filesystem::copy_file(std::string(TARVO_PROGRAM_DIR) + "/JxRuianN0.sqlite",
                               bezZsj + "/JxRuianN0.sqlite");
    platform::TDbConnection(bezZsj + "/JxRuianN0.sqlite", platform::TDbConnection::TOpen::ReadWrite)
        .Exec("DROP TABLE ZSJ");
    struct Case {
        std::string Xml;
        int32_t Druh;
        std::string Program, Work;
        std::string Chyba;
        bool XmlChyba = false;
    };
    const Case cases[] = {
        {xml, 1, dir.Path + "/empty/adrexa", "", "JxRuianN0.sqlite nenalezen!"},
        {xml, 2, dir.Path + "/empty/adrexa", "", "JxRuianNK0.sqlite nenalezen!"},
        {cut, 1, "", "", "XML: ", true},
        {xml, 3, "", "", "Neznamy typ XML !"},
        {xml, 1, "", bezZsj, "ZSJ"}, // a table that cannot be opened ends the import
    };
    for (const Case& c : cases) {
        if (!c.Program.empty())
            StartupCtx().ProgramFileName = c.Program;
        const std::filesystem::path old = std::filesystem::current_path();
        if (!c.Work.empty())
            std::filesystem::current_path(c.Work);
        try {
            Importovat(c.Xml, db, c.Druh);
            ADD_FAILURE() << c.Chyba;
        } catch (const platform::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.Chyba), std::string::npos) << e.what();
            EXPECT_EQ(dynamic_cast<const platform::EXmlError*>(&e) != nullptr, c.XmlChyba) << e.what();
        }
        std::filesystem::current_path(old);
        EXPECT_TRUE(vrstvy.empty()) << "no layer list for a database not made: " << c.Chyba;
        SetUp();
        EXPECT_EQ(Obsah(db), before) << c.Chyba;
        std::vector<std::string> files;
        for (const auto& f : std::filesystem::directory_iterator(dir.Path))
            files.push_back(f.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"OB_UKSH.sqlite", "OB_UKSH.xml", "cut.xml", "nozsj"}))
            << "no temporary database left: " << c.Chyba;
    }
}

TEST_F(Import, AnObjectServesAgainAfterAFailedImport) {
    const std::string full = Obsah(xml);
    const std::string cut = dir.Path + "/cut.xml";
    Zapsat(cut, full.substr(0, full.find("<vf:Parcela ", full.size() / 2)));
    TFRuianImport imp;
    EXPECT_THROW(imp.Import(cut, "", 1, {}, vrstvy), platform::EXmlError);
    imp.Import(xml, "", 1, {}, vrstvy);
    EXPECT_EQ(vrstvy.front(), "OBCE   1") << "nothing of the failed run";
    EXPECT_EQ(vrstvy.size(), 7u);
}

TEST_F(Import, ALogLeftBesideTheOlderDatabaseIsNotAppliedToTheNewOne) {
    const std::string db = Importovat(xml, "", 1);
    // A write-ahead log of the older file, kept while it was open and put back after it closed.
    {
        platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadWrite);
        c.Exec(
            "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; DELETE FROM PARCELY; DELETE FROM TABGEOM");
        std::filesystem::copy_file(db + "-wal", dir.Path + "/kept-wal");
    }
    std::filesystem::copy_file(dir.Path + "/kept-wal", db + "-wal",
                               std::filesystem::copy_options::overwrite_existing);
    Importovat(xml, "", 1);
    EXPECT_FALSE(std::filesystem::exists(db + "-wal"));
    EXPECT_EQ(Pocty(db, "PARCELY TABGEOM"), "3172 3716\n");
}

TEST_F(Import, AKindThatComesBackGetsASecondLineAndAFailingRowIsSkipped) {
    // A template in the working folder whose parcels refuse the identifier 2.
    const std::string work = dir.Path + "/work";
    std::filesystem::create_directory(work);
    std::filesystem::copy_file(std::string(TARVO_PROGRAM_DIR) + "/JxRuianNK0.sqlite",
                               work + "/JxRuianNK0.sqlite");
    {
        platform::TDbConnection c(work + "/JxRuianNK0.sqlite", platform::TDbConnection::TOpen::ReadWrite);
        c.Exec("CREATE TRIGGER refuse BEFORE INSERT ON PARCELY WHEN NEW.ParcelaId = 2 "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
               "CREATE TRIGGER refuseGeometry BEFORE INSERT ON TABGEOM WHEN NEW.ObjektId = 3 "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    struct TWorkingFolder {
        std::filesystem::path Old = std::filesystem::current_path();
        explicit TWorkingFolder(const std::string& p) { std::filesystem::current_path(p); }
        ~TWorkingFolder() { std::filesystem::current_path(Old); }
    } folder(work);
    const std::string ds = dir.Path + "/cp.xml";
    auto parcel = [](int id) {
        return "<base:member><cp:CadastralParcel><base:localId>CZ." + std::to_string(id) +
               "</base:localId></cp:CadastralParcel></base:member>";
    };
    Zapsat(ds,
           "<?xml version=\"1.0\"?>\n<base:SpatialDataSet xmlns:base=\"urn:base\" xmlns:cp=\"urn:cp\">" +
               parcel(1) + parcel(2) +
               "<base:member><cp:CadastralZoning><base:localId>CZ.600016</base:localId></cp:CadastralZoning>"
               "</base:member>" +
               parcel(3) + "</base:SpatialDataSet>");
    const std::string db = Importovat(ds, "cp", 2);
    EXPECT_EQ(vrstvy, (std::vector<std::string>{"PARCELY   1", "KATASTRY   1", "PARCELY   1"}));
    // The refused row lost and the row whose geometry row was refused kept without it; the rest imported.
    EXPECT_EQ(Pocty(db, "PARCELY KATASTRY TABGEOM"), "2 1 2\n");
}

TEST_F(Import, LayersAsDrawingsWithTheirLinkFiles) {
    const std::string db = Importovat(xml, "", 1);
    TFRuianImport writer;
    std::vector<std::string> status;
    writer.ZapsatVrstvy(db, "parcely;NEZNAMA;;ULICE;OBCE;CASTOBCE;KATASTRY;ZSJ;STAVBY;ADRESY",
                        [&](const std::string& t, bool) { status.push_back(t); });
    EXPECT_EQ(Obsah(dir.Path + "/PARCELY.dgx"),
              "[START]\r\nDATABASE=OB_UKSH.sqlite\r\nDb_TYP=ASIADO\r\nDGN_Entity=15\r\n"
              "TABLEName=PARCELY\r\nFILE.TEXT=NAZEV\r\nFILE.LINK=ID\r\nKU_Cis=0\r\n"
              "KU_PORCIS=1\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path + "/NEZNAMA.dgn")) << "a name outside the layer list";
    EXPECT_FALSE(std::filesystem::exists(dir.Path + "/ULICE.dgx")) << "a layer without rows has no link file";
    const std::string stavbyDgx = Obsah(dir.Path + "/STAVBY.dgx");
    for (const char* line : {"DGN_Entity=16\r\n", "FILE.TEXT=KOD\r\n", "FILE.LINK=KOD\r\n"})
        EXPECT_NE(stavbyDgx.find(line), std::string::npos) << line;
    for (const char* line : {"PARCELY-line    3100", "PARCELY-popis    3100"})
        EXPECT_NE(std::find(status.begin(), status.end(), line), status.end()) << line;
    // The program's DGN model reads the parcels back: parcel 1063405506's shape and its text "153/36"
    // carry the key 150001063405506, and the boundaries span the file's OriginalniHranice.
    const TCteniDgn parcely = CistDgn(dir.Path + "/PARCELY.dgn", {0xa7c2, 0xd819, 0x886c, 0x0000});
    EXPECT_EQ(parcely.Pocty, (std::map<std::pair<int, int>, int>{
                                 {{6, 15}, 3168}, {{14, 15}, 4}, {{17, 18}, 2814}, {{17, 28}, 358}}));
    EXPECT_EQ(parcely.SKlicem, (std::vector<std::string>{"6 ", "17 153/36"}));
    // Every row's boundary in the rows' order.
    std::string hranice;
    for (const int64_t k : parcely.KliceHranic)
        hranice += std::to_string(k) + "\n";
    EXPECT_EQ(hranice,
              test::RunTool("python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                            "print(*(r[0] for r in c.execute('SELECT ID FROM TABGEOM WHERE MapID = 15 "
                            "AND TYPPPD_LINE > 0')), sep='\\n')\" '" +
                            db + "'"));
    const std::array<double, 4> rozsah = {996485.77, 770049.81, 1001081.93, 775622.39}; // the file's -y, -x
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(parcely.Hranice[i], rozsah[i], 1 / parcely.U + 0.005) << i;
    // The other layers read back: boundaries and outlines on the kind's level, the definition points as
    // texts or cells on the kind's level + 30, each keyed by the code of its row (the rows with a definition
    // point, in the table's order), no lines among the address points; building 16534221's outline carries
    // its code.
    struct BodyCase {
        const char* Layer;
        std::map<std::pair<int, int>, int> Pocty;
        std::pair<int, int> Body;   // the points' type and level
        std::vector<int64_t> Obrys; // the outlines' keys on level 16 that are looked for
    };
    for (const BodyCase& c : {BodyCase{"OBCE", {{{14, 6}, 1}, {{17, 36}, 1}}, {17, 36}, {}},
                              BodyCase{"CASTOBCE", {{{17, 37}, 4}}, {17, 37}, {}},
                              BodyCase{"KATASTRY", {{{14, 8}, 4}, {{17, 38}, 4}}, {17, 38}, {}},
                              BodyCase{"STAVBY", {{{6, 16}, 298}, {{2, 46}, 220}}, {2, 46}, {16534221}},
                              BodyCase{"ADRESY", {{{2, 48}, 212}}, {2, 48}, {}}}) {
        TCteniDgn vrstva = CistDgn(dir.Path + "/" + c.Layer + ".dgn", {});
        EXPECT_EQ(vrstva.Pocty, c.Pocty) << c.Layer;
        const auto bunky = vrstva.Klice.find(c.Body);
        ASSERT_NE(bunky, vrstva.Klice.end()) << c.Layer;
        std::string kody;
        for (const int64_t k : bunky->second)
            kody += std::to_string(k) + "\n";
        EXPECT_EQ(kody, test::RunTool("python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                                      "print(*(r[0] for r in c.execute('SELECT Kod FROM ' + sys.argv[2] + "
                                      "' WHERE abs(DefX) > 0.01')), sep='\\n')\" '" +
                                      db + "' " + c.Layer))
            << c.Layer;
        std::vector<int64_t> obrys;
        for (const int typ : {6, 14})
            for (const int64_t k : vrstva.Klice[{typ, 16}])
                if (std::find(c.Obrys.begin(), c.Obrys.end(), k) != c.Obrys.end())
                    obrys.push_back(k);
        EXPECT_EQ(obrys, c.Obrys) << c.Layer;
    }
    // The basic settlement units have neither boundary lines nor a presentation of their points.
    EXPECT_TRUE(CistDgn(dir.Path + "/ZSJ.dgn", {}).Pocty.empty()) << "ZSJ: its link file is read below";
    // The link files as the display's link-file object reads them.
    struct DgxCase {
        const char* Layer;
        int32_t Entity;
        const char* Text;
        const char* Link;
    };
    for (const DgxCase& c : {DgxCase{"PARCELY", 15, "NAZEV", "ID"}, DgxCase{"OBCE", 6, "NAZEV", "KOD"},
                             DgxCase{"CASTOBCE", 7, "NAZEV", "KOD"}, DgxCase{"KATASTRY", 8, "NAZEV", "KOD"},
                             DgxCase{"ZSJ", 14, "KOD", "KOD"}, DgxCase{"STAVBY", 16, "KOD", "KOD"},
                             DgxCase{"ADRESY", 18, "KOD", "KOD"}}) {
        TDgnZdroj zdroj(dir.Path + "/" + c.Layer + ".dgn");
        TDgxObject dgx(&zdroj);
        ASSERT_TRUE(dgx.LoadFromFile()) << c.Layer;
        EXPECT_EQ(dgx.Databaze(), dir.Path + "/OB_UKSH.sqlite") << c.Layer;
        EXPECT_EQ(dgx.Dbt(), "ASIADO") << c.Layer;
        EXPECT_EQ(dgx.EntNum(), c.Entity) << c.Layer;
        EXPECT_EQ(dgx.TableName(), c.Layer);
        EXPECT_EQ(dgx.JmText(), c.Text) << c.Layer;
        EXPECT_EQ(dgx.LinkName(), c.Link) << c.Layer;
        EXPECT_EQ(dgx.Ku_Cis(), 0) << c.Layer;
        EXPECT_EQ(dgx.PorCis(), 1) << c.Layer;
        EXPECT_FALSE(dgx.Changed()) << c.Layer;
    }
    if (!SOgrinfo())
        GTEST_SKIP() << "outside checks run under the label oracle where gdal-bin is installed";
    // Element types and levels as GDAL's DGN driver reads them.
    const std::string pocty = test::RunTool(
        "ogrinfo -ro -al '" + dir.Path +
        "/PARCELY.dgn' | awk '/Type \\(Integer\\) =/{t=$4} /Level \\(Integer\\) =/{n[t\" \"$4]++} "
        "END{for (k in n) print k, n[k]}' | sort");
    EXPECT_EQ(pocty, "14 15 4\n17 18 2814\n17 28 358\n6 15 3168\n");
    // Every shape and text carries the 64-bit linkage of its identifier 150001063405506.
    const std::string link =
        test::RunTool("ogrinfo -ro -al '" + dir.Path + "/PARCELY.dgn' | grep -c 'ULink.*65521' ");
    EXPECT_EQ(link, "6344\n");
    // GDAL finds parcel 1063405506's raw key words on its shape and on its text "153/36".
    EXPECT_EQ(test::RunTool("ogrinfo -ro -al '" + dir.Path +
                            "/PARCELY.dgn' | awk '/^OGRFeature/{t=\"\"; x=\"\"} /Type \\(Integer\\) =/{t=$4} "
                            "/Text \\(String\\) =/{x=\" \" $4} "
                            "/ULink.*\"0xa7c2\", \"0xd819\", \"0x886c\", \"0x0000\"/{print t x}'"),
              "6\n17 153/36\n");
    // The buildings' outlines on level 16, linked to their codes (a building's outline to 16534221).
    const std::string stavby =
        test::RunTool("ogrinfo -ro -al '" + dir.Path +
                      "/STAVBY.dgn' | awk '/Type \\(Integer\\) =/{t=$4} /Level \\(Integer\\) =/{l=$4} "
                      "/EntityNum \\(Integer\\) =/{e=$4} /MSLink \\(Integer\\) =/{if (t==6||t==14) {n[l\" "
                      "\"e]++; if ($4==16534221) k++}} "
                      "END{for (x in n) print x, n[x]; print k}'");
    EXPECT_EQ(stavby, "16 16 298\n1\n");
    // The definition points: cells of the buildings with one and of the address points with a position,
    // which GDAL gives as their four lines each.
    auto bunky = [&](const std::string& layer) {
        return test::RunTool("ogrinfo -ro -al '" + dir.Path + "/" + layer +
                             ".dgn' | awk '/Type \\(Integer\\) =/{t=$4} /Level \\(Integer\\) =/{if (t==3) "
                             "n[$4]++} END{for (x in n) print x, n[x] / 4}'");
    };
    EXPECT_EQ(bunky("STAVBY"), "46 220\n");
    EXPECT_EQ(bunky("ADRESY"), "48 212\n");
}

// A database of three parcels with boundaries of 250, 101 and 4 points (the last with its definition point
// at 0, 0), two streets of 150 and 3 points and one cadastral area, imported from a file built here.
std::string Sestavit(const std::string& folder, const std::string& name) {
    auto ring = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            const double a = 6.283185307179586 * (i % (n - 1)) / (n - 1);
            s += (i ? " " : "") + std::to_string(-770000 - 50 * std::cos(a)) + " " +
                 std::to_string(-1000000 - 50 * std::sin(a));
        }
        return s;
    };
    auto line = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += (i ? " " : "") + std::to_string(-770000 - i) + " " + std::to_string(-1000000 - i % 7);
        return s;
    };
    const std::string srs = " srsName=\"urn:ogc:def:crs:EPSG::5514\"";
    std::string parcely;
    int id = 1;
    for (const int n : {250, 101, 4}) {
        parcely += "<vf:Parcela gml:id=\"PA." + std::to_string(id) + "\"><pai:Id>" + std::to_string(id) +
                   "</pai:Id><pai:KmenoveCislo>" + std::to_string(id) + "</pai:KmenoveCislo><pai:Geometrie>";
        parcely += "<pai:DefinicniBod><gml:Point" + srs + "><gml:pos>" +
                   (n != 4 ? "-770000 -1000000" : "0 0") + "</gml:pos></gml:Point></pai:DefinicniBod>";
        parcely += "<pai:OriginalniHranice><gml:Polygon" + srs +
                   "><gml:exterior><gml:LinearRing><gml:posList>" + ring(n) +
                   "</gml:posList></gml:LinearRing></gml:exterior></gml:Polygon></pai:OriginalniHranice>"
                   "</pai:Geometrie></vf:Parcela>";
        ++id;
    }
    std::string ulice;
    for (const int n : {150, 3})
        ulice += "<vf:Ulice gml:id=\"UL." + std::to_string(n) + "\"><uli:Kod>" + std::to_string(n) +
                 "</uli:Kod><uli:Nazev>U" + std::to_string(n) +
                 "</uli:Nazev><uli:Geometrie><uli:DefinicniCara>"
                 "<gml:MultiCurve" +
                 srs + "><gml:curveMember><gml:LineString><gml:posList>" + line(n) +
                 "</gml:posList></gml:LineString></gml:curveMember></gml:MultiCurve></uli:DefinicniCara>"
                 "</uli:Geometrie></vf:Ulice>";
    const std::string xml = folder + "/" + name + ".xml";
    Zapsat(xml, "<?xml version=\"1.0\"?>\n<vf:VymennyFormat xmlns:vf=\"urn:vf\" xmlns:pai=\"urn:pai\" "
                "xmlns:kui=\"urn:kui\" xmlns:uli=\"urn:uli\" xmlns:gml=\"http://www.opengis.net/gml/3.2\">"
                "<vf:Data><vf:KatastralniUzemi><vf:KatastralniUzemi gml:id=\"KU.1\"><kui:Kod>1</kui:Kod>"
                "<kui:Nazev>Děčany</kui:Nazev><kui:Geometrie><kui:DefinicniBod><gml:Point" +
                    srs +
                    "><gml:pos>-770000 -1000000</gml:pos></gml:Point></kui:DefinicniBod></kui:Geometrie>"
                    "</vf:KatastralniUzemi></vf:KatastralniUzemi><vf:Parcely>" +
                    parcely + "</vf:Parcely><vf:Ulice>" + ulice + "</vf:Ulice></vf:Data></vf:VymennyFormat>");
    return xml;
}

TEST_F(Import, LayersOfADatabaseBuiltHere) {
    const std::string stav = dir.Path + "/STAV";
    std::filesystem::create_directory(stav);
    struct Case {
        std::string Folder, Name;
        double Vyska; // the territory text's height in metres: 3 mm of the plotted map
    };
    const Case cases[] = {{dir.Path, "ST_TEST", 3 * 75.0}, {stav, "OB_TEST", 3 * 25.0}};
    for (const Case& c : cases) {
        const std::string db = Importovat(Sestavit(c.Folder, c.Name), "", 1);
        TFRuianImport().ZapsatVrstvy(db, "PARCELY;ULICE;KATASTRY", {});
        EXPECT_EQ(Obsah(c.Folder + "/ULICE.dgx"),
                  "[START]\r\nDATABASE=" + c.Name +
                      ".sqlite\r\nDb_TYP=ASIADO\r\nDGN_Entity=17\r\nTABLEName=ULICE"
                      "\r\nFILE.TEXT=NAZEV\r\nFILE.LINK=KOD\r\nKU_Cis=0\r\nKU_PORCIS=1\r\n");
        // A complex shape of the 250 points in parts that share their end points, shapes of 101 and 4, and
        // texts of the two parcels with a definition point: none for the one at 0, 0.
        const TPrvkyDgn parcely = CistPrvky(c.Folder + "/PARCELY.dgn");
        EXPECT_EQ(parcely.Prvky, (std::vector<std::string>{"14 101 101 50", "6 101", "6 4", "17", "17"}))
            << c.Name;
        EXPECT_TRUE(parcely.Navazuji) << c.Name;
        // The complex header carries the linkage and its parts none.
        EXPECT_EQ(parcely.Komplexy, std::vector<std::string>{"14 1 0 ok"}) << c.Name;
        EXPECT_EQ(parcely.Vlastnosti, (std::set<std::string>{"14 2 0", "4 2 0", "6 2 0"})) << c.Name;
        // A complex chain of the 150 points and an open line string of 3, no texts.
        const TPrvkyDgn ulice = CistPrvky(c.Folder + "/ULICE.dgn");
        EXPECT_EQ(ulice.Prvky, (std::vector<std::string>{"12 101 50", "4 3"})) << c.Name;
        EXPECT_TRUE(ulice.Navazuji) << c.Name;
        EXPECT_EQ(ulice.Komplexy, std::vector<std::string>{"12 1 0 ok"}) << c.Name;
        EXPECT_EQ(ulice.Vlastnosti, (std::set<std::string>{"12 2 0", "4 2 0"})) << c.Name;
        const TPrvkyDgn katastry = CistPrvky(c.Folder + "/KATASTRY.dgn");
        ASSERT_EQ(katastry.Vysky.size(), 1u) << c.Name;
        EXPECT_NEAR(katastry.Vysky[0], c.Vyska, 0.01) << c.Name;
        if (!SOgrinfo())
            continue;
        auto typy = [&](const std::string& layer) {
            return test::RunTool(
                "ogrinfo -ro -al '" + c.Folder + "/" + layer +
                ".dgn' | awk '/Type \\(Integer\\) =/{print $4}' | sort | uniq -c | awk '{print $2\":\"$1}'"
                " | tr '\\n' ' '");
        };
        // A complex shape of the 250 points, shapes of 101 and 4, texts of the two parcels with a point.
        EXPECT_EQ(typy("PARCELY"), "14:1 17:2 6:2 ") << c.Name;
        // A complex chain of the 150 points and a line string of 3, no texts.
        EXPECT_EQ(typy("ULICE"), "12:1 4:1 ") << c.Name;
        const std::string label =
            test::RunTool("ogrinfo -ro -al '" + c.Folder + "/KATASTRY.dgn' | grep -o 's:[0-9.]*g' | head -1");
        EXPECT_EQ(label, "s:" + std::to_string(int(c.Vyska)) + "g\n") << c.Name;
    }

    // A presentation whose fields are no numbers, out of range or not finite takes the defaults.
    const std::string st = dir.Path + "/ST_TEST.sqlite";
    platform::TDbConnection(st, platform::TDbConnection::TOpen::ReadWrite)
        .Exec("UPDATE TYPPPD SET PRITOMNY_STAV = '4 999 -5 0 nan 300 0 inf' WHERE KOD = 1011");
    TFRuianImport().ZapsatVrstvy(st, "KATASTRY", {});
    EXPECT_TRUE(std::filesystem::exists(dir.Path + "/KATASTRY.dgx"));
    const TPrvkyDgn katastry = CistPrvky(dir.Path + "/KATASTRY.dgn");
    ASSERT_EQ(katastry.Vysky.size(), 1u);
    EXPECT_NEAR(katastry.Vysky[0], 2 * 75.0, 0.01) << "2 mm of the plotted map at 1:75,000";
    if (SOgrinfo()) {
        EXPECT_EQ(
            test::RunTool("ogrinfo -ro -al '" + dir.Path + "/KATASTRY.dgn' | grep -o 's:[0-9.]*g' | head -1"),
            "s:150g\n")
            << "2 mm of the plotted map at 1:75,000";
    }

    // Failures: a presentation code the list lacks on the first row gives no link file; a geometry record
    // whose count passes its bytes writes nothing for its row, the others stay.
    const std::string db = dir.Path + "/ST_TEST.sqlite";
    {
        platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadWrite);
        // The second parcel's record cut short, the first's claiming a body of two bytes and 2^31 lists.
        c.Exec(
            "UPDATE KATASTRY SET TYPPPD_SYMB = 4242; UPDATE TABGEOM SET Geometrie = substr(Geometrie, 1, 40) "
            "WHERE MapID = 15 AND ObjektId = 2; UPDATE TABGEOM SET Geometrie = "
            "X'010000000F0000000100000000000000020000000000FF7F' WHERE MapID = 15 AND ObjektId = 1");
    }
    ASSERT_TRUE(std::filesystem::exists(dir.Path + "/KATASTRY.dgx")) << "from the first writing";
    TFRuianImport().ZapsatVrstvy(db, "KATASTRY;PARCELY", {});
    EXPECT_FALSE(std::filesystem::exists(dir.Path + "/KATASTRY.dgx")) << "the older link file goes";
    EXPECT_TRUE(std::filesystem::exists(dir.Path + "/PARCELY.dgx"));
    EXPECT_EQ(CistPrvky(dir.Path + "/PARCELY.dgn").Prvky, (std::vector<std::string>{"6 4", "17", "17"}))
        << "the third parcel's boundary; the texts of the rows stay";
    if (SOgrinfo()) {
        EXPECT_EQ(test::RunTool("ogrinfo -ro -al '" + dir.Path +
                                "/PARCELY.dgn' | grep -c 'Type (Integer) = 1\\?[46]'"),
                  "1\n");
    }
    // A drawing that cannot take its name leaves what was there, and no link file is written for it.
    std::filesystem::create_directory(dir.Path + "/OBCE.dgn");
    EXPECT_THROW(TFRuianImport().ZapsatVrstvy(db, "OBCE", {}), platform::Exception);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path + "/OBCE.dgn"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path + "/OBCE.dgx"));
    for (const auto& f : std::filesystem::directory_iterator(dir.Path))
        EXPECT_NE(f.path().filename().string().front(), '~') << "no unique file left";
}

// The single point of a layer's drawing as the program's DGN model reads it: a text as its level, font,
// justification, properties (without the attribute flag), width and height in metres and its characters in
// the legacy code page; a cell as its level mask's lowest level, its parts' colour and weight, its scales
// and whether its origin is the design point given rounded; "none" without one.
std::string BodVrstvy(const std::string& file, const TDPoint& svet) {
    TDgnObj dgn(file, platform::fmOpenRead | platform::fmShareDenyNone, nullptr);
    std::string bod = "none";
    for (int32_t n = 1; n <= dgn.CountRec(); ++n) {
        TDgnElement el;
        if (!dgn.GetElement(n, el) || el.ElZru || (el.ElTyp != 17 && el.ElTyp != 2 && !el.ElKom))
            continue;
        const uint8_t* e = el.E.data();
        char s[160];
        if (el.ElKom) { // the cell's first part shows the cell's symbology
            const size_t at = bod.find("colour ? weight ?");
            if (at != std::string::npos) {
                std::snprintf(s, sizeof s, "colour %d weight %d", e[35], e[34] >> 3);
                bod.replace(at, 17, s);
            }
            continue;
        }
        const int props = e[33] & ~0x08;
        if (el.ElTyp == 17) {
            std::snprintf(s, sizeof s, "text %d font %d just %d props %d w %.2f h %.2f ", el.ElLev, e[36],
                          e[37], props, DgnStoredInt(DgnLoadU32(e + 38)) * dgn.TxtMult,
                          DgnStoredInt(DgnLoadU32(e + 42)) * dgn.TxtMult);
            bod = s + dgn.GetTxtText(el);
        } else {
            int level = 0;
            for (int i = 63; i >= 0; --i)
                if (DgnLoadU16(e + 44 + 2 * (i / 16)) & (1u << (i % 16)))
                    level = i + 1;
            TDPoint p;
            dgn.WorldToDgn(svet, p);
            const bool zaokrouhleny = std::abs(p.X - std::round(p.X)) > 0.1 &&
                                      DgnStoredInt(DgnLoadU32(e + 84)) == std::lround(p.X) &&
                                      DgnStoredInt(DgnLoadU32(e + 88)) == std::lround(p.Y);
            std::snprintf(s, sizeof s, "cell %d colour ? weight ? scale %.3f %.3f %s", level,
                          DgnStoredInt(DgnLoadU32(e + 68)) / 214748.0,
                          DgnStoredInt(DgnLoadU32(e + 80)) / 214748.0,
                          zaokrouhleny ? "rounded" : "not rounded");
            bod = s;
        }
    }
    return bod;
}

// The cadastral area's point under presentations of each kind: a text's height, width (0.75 of the height
// when the width is missing) and font from the presentation, centred, its name in the legacy code page; a
// cell's colour and weight, at scale 1 and at the rounded design point; a line presentation, a cell the
// library lacks or a library that cannot be opened ends the layer's points before its first row, so no link
// file is written; the missing cell or library is named with the layer.
TEST_F(Import, ThePointsOfALayerTakeTheirPresentation) {
    const std::string db = Importovat(Sestavit(dir.Path, "OB_TEST"), "", 1);
    const TDPoint svet{-1000000.4567, -770000.3219}; // DefX, DefY
    {
        platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadWrite);
        c.Exec("UPDATE KATASTRY SET DefX = -1000000.4567, DefY = -770000.3219");
    }
    const std::string knihovna = TFRuianImport().CellName, zadna = dir.Path + "/none.cel";
    struct Case {
        int32_t Kod;
        std::string Stav, Bod;
        std::string Konec = {};    // why the points ended, as the end box names it
        std::string Knihovna = {}; // the cell library, the installation's when empty
    };
    const Case cases[] = {
        {1011, "4 4 0 0 3 7 0 2.5", "text 38 font 7 just 2 props 2 w 62.50 h 75.00 D\\xEC\\xE8any"},
        {1011, "4 4 0 0 2 9", "text 38 font 9 just 2 props 2 w 37.50 h 50.00 D\\xEC\\xE8any"},
        {404, "7 6 3 0 STAVBA", "cell 38 colour 6 weight 3 scale 1.000 1.000 rounded"},
        {100999, "7 5 0 0 ADRESA", "cell 38 colour 5 weight 0 scale 1.000 1.000 rounded"},
        {21900, "1 7 0 0", "none"}, // a line presentation
        {404, "7 6 0 0 NEZNAMA", "none", "buňka NEZNAMA v knihovně buněk " + knihovna + " není"},
        {404, "7 6 0 0 STAVBA", "none", "knihovnu buněk " + zadna + " nelze otevřít", zadna},
    };
    for (const Case& c : cases) {
        {
            platform::TDbConnection t(db, platform::TDbConnection::TOpen::ReadWrite);
            t.Exec("UPDATE KATASTRY SET TYPPPD_SYMB = " + std::to_string(c.Kod) +
                   "; UPDATE TYPPPD SET PRITOMNY_STAV = '" + c.Stav +
                   "' WHERE KOD = " + std::to_string(c.Kod));
        }
        std::filesystem::remove(dir.Path + "/KATASTRY.dgx");
        std::vector<TRuOdmitnute> odmitnute;
        {
            TFRuianImport writer;
            writer.CellName = c.Knihovna.empty() ? knihovna : c.Knihovna;
            odmitnute = writer.ZapsatVrstvy(db, "KATASTRY", {});
            writer.CellName = knihovna; // what the writer writes to the settings as it goes, the next cases read
        }
        std::string bod = BodVrstvy(dir.Path + "/KATASTRY.dgn", svet), cesky;
        for (const char ch : bod) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", uint8_t(ch));
            cesky += uint8_t(ch) < 0x80 ? std::string(1, ch) : std::string(hex);
        }
        EXPECT_EQ(cesky, c.Bod) << c.Stav;
        EXPECT_EQ(odmitnute.size(), c.Konec.empty() ? 0u : 1u) << c.Stav;
        if (!odmitnute.empty()) {
            EXPECT_EQ(odmitnute[0].Vrstva + ": " + std::to_string(odmitnute[0].Prvku) + " " +
                          odmitnute[0].Body,
                      "KATASTRY: 0 " + c.Konec);
        }
        EXPECT_EQ(std::filesystem::exists(dir.Path + "/KATASTRY.dgx"), c.Bod != "none") << c.Stav;
    }
}

// The drawings of the database built here, byte for byte as the writer has always made them: their
// digests, taken when every vertex went through the one-point conversion and std::round.
TEST_F(Import, TheDrawingsBytesStayAsTheyWere) {
    const std::string db = Importovat(Sestavit(dir.Path, "OB_TEST"), "", 1);
    TFRuianImport().ZapsatVrstvy(db, "PARCELY;ULICE;KATASTRY", {});
    const auto otisky = [](const std::string& folder, const std::string& layers) {
        return test::RunTool("cd '" + folder + "' && sha256sum " + layers + " | cut -c1-16 | tr '\\n' ' '");
    };
    EXPECT_EQ(otisky(dir.Path, "PARCELY.dgn ULICE.dgn KATASTRY.dgn"),
              "b29d2e20a63c70e1 07d20da6530844c4 01163015d4d45c79 ");
    // The municipality file's boundaries in many batches of the reader, its cells and texts.
    std::filesystem::create_directory(dir.Path + "/uksh");
    const std::string uksh = Importovat(xml, dir.Path + "/uksh/OB_UKSH", 1);
    TFRuianImport().ZapsatVrstvy(uksh, "PARCELY;STAVBY;ADRESY", {});
    EXPECT_EQ(otisky(dir.Path + "/uksh", "PARCELY.dgn STAVBY.dgn ADRESY.dgn"),
              "f222cf805c1e9c22 15e0139df2513eb4 9b19ed30270094fb ");
}

// A geometry row that fails while the reader steps (an overflow the table's view raises at a row far into
// the parcels, after several batches were written): the database's error ends the writing, and neither the
// drawing nor its link file nor a unique file is left.
TEST_F(Import, AReadErrorAmongTheGeometryRowsEndsTheLayer) {
    const std::string db = Importovat(xml, "", 1);
    platform::TDbConnection(db, platform::TDbConnection::TOpen::ReadWrite)
        .Exec(
            "ALTER TABLE TABGEOM RENAME TO TABGEOM0;"
            "CREATE VIEW TABGEOM AS SELECT ID, MapID, ObjektId, CASE WHEN rowid > (SELECT max(rowid) - 300 "
            "FROM "
            "TABGEOM0 WHERE MapID = 15) THEN abs(-9223372036854775808) ELSE TYPPPD_LINE END AS TYPPPD_LINE, "
            "MinX, MinY, MaxX, MaxY, Geometrie FROM TABGEOM0");
    std::vector<std::string> status;
    try {
        TFRuianImport().ZapsatVrstvy(db, "PARCELY", [&](const std::string& t, bool) { status.push_back(t); });
        ADD_FAILURE() << "the read error";
    } catch (const platform::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("overflow"), std::string::npos) << e.what();
    }
    EXPECT_NE(std::find(status.begin(), status.end(), "PARCELY-line    2800"), status.end())
        << "the rows before it written";
    EXPECT_FALSE(std::filesystem::exists(dir.Path + "/PARCELY.dgn"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path + "/PARCELY.dgx"));
    for (const auto& f : std::filesystem::directory_iterator(dir.Path))
        EXPECT_NE(f.path().filename().string().front(), '~') << "no unique file left";
}

// A drawing that cannot grow (the file size limit, as a full disk) is an error that ends the writing before
// the drawing takes its name: no drawing, no link file; for the cadastral areas only the last window's
// write-back fails, the parcels fail in the middle of their rows.
TEST_F(Import, ADrawingThatCannotGrowIsNotWritten) {
    const std::string db = Importovat(xml, "", 1);
    TFRuianImport writer;
    const auto seed = std::filesystem::file_size(writer.SeedName);
    struct TLimit {
        rlimit Old{};
        sighandler_t Signal;
        explicit TLimit(rlim_t bytes) : Signal(std::signal(SIGXFSZ, SIG_IGN)) {
            getrlimit(RLIMIT_FSIZE, &Old);
            const rlimit l{bytes, Old.rlim_max};
            setrlimit(RLIMIT_FSIZE, &l);
        }
        ~TLimit() {
            setrlimit(RLIMIT_FSIZE, &Old);
            std::signal(SIGXFSZ, Signal);
        }
    };
    std::vector<std::string> notices; // the error alone: the drawing's close shows no second one
    SetStreamNotice([&](const std::string& text) { notices.push_back(text); });
    for (const std::string layer : {"KATASTRY", "PARCELY"}) {
        {
            const TLimit limit(seed); // the seed's copy fits, nothing written after it does
            EXPECT_THROW(writer.ZapsatVrstvy(db, layer, {}), ERuianError) << layer;
        }
        EXPECT_TRUE(notices.empty()) << layer << ": " << notices.front();
        EXPECT_FALSE(std::filesystem::exists(dir.Path + "/" + layer + ".dgn")) << layer;
        EXPECT_FALSE(std::filesystem::exists(dir.Path + "/" + layer + ".dgx")) << layer;
        for (const auto& f : std::filesystem::directory_iterator(dir.Path))
            EXPECT_NE(f.path().filename().string().front(), '~') << "no unique file left";
        writer.ZapsatVrstvy(db, layer, {});
        EXPECT_TRUE(std::filesystem::exists(dir.Path + "/" + layer + ".dgx")) << "without the limit";
    }
    SetStreamNotice({});
}

TEST_F(Import, AMissingSeedIsChosenOrEndsTheWriting) {
    const std::string db = Importovat(xml, "", 1);
    TFRuianImport writer;
    const std::string seed = writer.SeedName;
    ASSERT_FALSE(seed.empty()) << "the installation's seed";
    writer.SeedName = dir.Path + "/none.dgn";
    EXPECT_THROW(writer.ZapsatVrstvy(db, "OBCE", {}), ERuianError) << "no chooser";
    std::vector<std::string> asked;
    writer.VyberSeed = [&](const std::string& folder, const std::string& dgn, std::string&) {
        asked.push_back(folder + " " + dgn);
        return std::string(); // cancelled
    };
    EXPECT_THROW(writer.ZapsatVrstvy(db, "OBCE;CASTOBCE", {}), ERuianError);
    EXPECT_EQ(asked, (std::vector<std::string>{dir.Path + "/ " + dir.Path + "/OBCE.dgn"}))
        << "the writing ends";
    EXPECT_FALSE(std::filesystem::exists(dir.Path + "/OBCE.dgx"));
    writer.VyberSeed = [&](const std::string&, const std::string& dgn, std::string& chosen) {
        std::filesystem::copy_file(seed, dgn, std::filesystem::copy_options::overwrite_existing);
        chosen = seed;
        return dgn;
    };
    writer.ZapsatVrstvy(db, "OBCE", {});
    EXPECT_EQ(writer.SeedName, seed) << "the seed chosen serves the next layers";
    EXPECT_TRUE(std::filesystem::exists(dir.Path + "/OBCE.dgx"));
    // A drawing the chooser names in capitals gets its link file in capitals.
    writer.SeedName = dir.Path + "/none.dgn";
    writer.VyberSeed = [&](const std::string&, const std::string&, std::string& chosen) {
        std::filesystem::copy_file(seed, dir.Path + "/KATASTRY.DGN", std::filesystem::copy_options::overwrite_existing);
        chosen = seed;
        return dir.Path + "/KATASTRY.DGN";
    };
    writer.ZapsatVrstvy(db, "KATASTRY", {});
    EXPECT_TRUE(std::filesystem::exists(dir.Path + "/KATASTRY.DGX"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path + "/KATASTRY.dgx"));
}

// The seed and the cell library in the settings: the Windows defaults are the installation's files, a
// stored name is found with either separator and in another case, one that is not there stays as it is;
// the settings keep their stored form while the file is the one read.
TEST_F(Import, SeedAndCellLibraryFromTheSettings) {
    const std::string seed = FindInstallFile("DIKAT/SDMAPM2D.DGN"),
                      cel = FindInstallFile("DIKAT/KATASTR.CEL");
    ASSERT_FALSE(seed.empty() || cel.empty()) << "the installation data";
    {
        const TFRuianImport writer;
        EXPECT_EQ(writer.SeedName, seed);
        EXPECT_EQ(writer.CellName, cel) << "found through the folder's other case";
    }
    auto ulozene = [&](const char* key) {
        return platform::TMemIniFile(ini).ReadString("FRuianImport", key, "");
    };
    EXPECT_EQ(ulozene("SeedName"), "C:\\LYXN\\DIKAT\\SDMAPM2D.DGN");
    EXPECT_EQ(ulozene("CellName"), "C:\\LYXN\\dikat\\KATASTR.CEL");

    std::filesystem::create_directory(dir.Path + "/Seedy");
    std::filesystem::copy_file(seed, dir.Path + "/Seedy/Muj.DGN");
    std::filesystem::copy_file(cel, home.Path + "/Bunky.CEL");
    struct Case {
        const char* Key;
        std::string Stored, Name;
    };
    const Case cases[] = {
        {"SeedName", "c:/lyxn/dikat/sdmapm2d.dgn", seed},
        {"SeedName", dir.Path + "\\SEEDY\\muj.dgn",
         dir.Path + "/Seedy/Muj.DGN"},                            // its folder in another case
        {"SeedName", "D:\\Data\\seed.dgn", "D:\\Data\\seed.dgn"}, // not here: the chooser is asked for one
        {"CellName", "bunky.cel", home.Path + "/Bunky.CEL"},      // beside the settings file
        {"CellName", "C:\\LYXN\\DIKAT\\none.cel", "C:\\LYXN\\DIKAT\\none.cel"},
    };
    for (const Case& c : cases) {
        platform::TMemIniFile f(ini);
        f.WriteString("FRuianImport", c.Key, c.Stored);
        f.UpdateFile();
        {
            const TFRuianImport writer;
            EXPECT_EQ(std::string(c.Key) == "SeedName" ? writer.SeedName : writer.CellName, c.Name)
                << c.Stored;
        }
        EXPECT_EQ(ulozene(c.Key), c.Stored) << "kept in its stored form";
    }
    {
        TFRuianImport writer;
        writer.SeedName = dir.Path + "/Seedy/Muj.DGN";
        writer.CellName = "two\nlines"; // a value the file cannot hold
    }
    EXPECT_EQ(ulozene("SeedName"), dir.Path + "/Seedy/Muj.DGN") << "a seed chosen is kept";
    EXPECT_EQ(ulozene("CellName"), "C:\\LYXN\\DIKAT\\none.cel") << "and the other key as it was";

    // A settings file that cannot be read gives the defaults and is left as it is.
    std::filesystem::remove(ini);
    std::filesystem::create_directory(ini);
    {
        const TFRuianImport writer;
        EXPECT_EQ(writer.SeedName, seed);
        EXPECT_EQ(writer.CellName, cel);
    }
    EXPECT_TRUE(std::filesystem::is_directory(ini));
    EXPECT_TRUE(std::filesystem::is_empty(ini));
}

TEST_F(Import, LayerListingOfAnExistingDatabase) {
    const std::string db = Importovat(xml, "", 1);
    {
        platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadWrite);
        c.Exec("INSERT INTO Tabulky VALUES ('Cizi', 1); INSERT INTO Tabulky VALUES ('sqlite_master', 1);"
               "CREATE TABLE Cizi (MapID INTEGER); INSERT INTO Cizi VALUES (1); DROP TABLE ZSJ;"
               "INSERT INTO Tabulky VALUES ('zsj', 14); INSERT INTO Tabulky VALUES ('BDPR', 0)");
    }
    EXPECT_EQ(TFRuianImport().Vrstvy(dir.Path + "/OB_UKSH.mdb"),
              (std::vector<std::string>{"OBCE  1", "CASTOBCE  4", "PARCELY  3172", "KATASTRY  4",
                                        "STAVBY  310", "ADRESY  221"}));
    // The writer given rows of the layer list that are no kind's tables, one of them a statement: nothing
    // written, no error, the database as it was.
    platform::TDbConnection(db, platform::TDbConnection::TOpen::ReadWrite)
        .Exec("INSERT INTO Tabulky VALUES ('PARCELY\"; DROP TABLE OBCE; --', 15)");
    const std::string pred = Obsah(db);
    TFRuianImport().ZapsatVrstvy(db, "Cizi;sqlite_master;PARCELY\"; DROP TABLE OBCE; --;BDPR", {});
    EXPECT_EQ(Obsah(db), pred);
    for (const auto& f : std::filesystem::directory_iterator(dir.Path))
        EXPECT_NE(f.path().extension(), ".dgn") << f.path();
}

} // namespace
} // namespace tarvo::adrexa
