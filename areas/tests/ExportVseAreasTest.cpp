// The area run on the outside VFK sample: its work database made by the VFK import, the drawing of all
// its areas made with the program's own catalogue and linked to that database, the parcels of the old KN
// state built, numbered, given their land use and balanced to their block. The figures are those GDAL's
// VFK driver gives (ogrinfo, its SQLite dialect); the oracle check compares every parcel with it.
#include "areas/Plochy1.h"
#include "areas/Plochy1_Export.h"
#include "areas/Plochy1_Tabulky.h"
#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h" // DgnSeed2D
#include "areas/tests/ExportVseDrawing.h"
#include "areas/UNyspBeh.h"
#include "areas/Plochy1_Jpu.h"
#include "platform/DbQuery.h"
#include "platform/AnsiCodec.h"
#include "platform/DataSet.h"
#include "workdrawing/DWorkGds_DbLink.h" // TCadastralLink

#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/db/tests/KnTestDb.h" // ExportVseDb, UnzipExportVse
#include "foundation/DSysUtil_Text.h"   // TrimBlanks
#include "import/DataLoad.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Plochy.h"
#include "transform/EtrfKro.h"
#include "platform/Dbf.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "workdrawing/DWorkGds_EsriWriter.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iconv.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace tarvo::test {
namespace {

// UTF-8 text in Windows-1250, by the C library's converter.
std::string IconvCp1250(const std::string& utf8) {
    iconv_t cd = iconv_open("CP1250", "UTF-8");
    if (cd == iconv_t(-1)) {
        ADD_FAILURE() << "no CP1250 converter";
        return {};
    }
    std::string in = utf8, out(utf8.size(), '\0');
    char *src = in.data(), *dst = out.data();
    size_t left = in.size(), room = out.size();
    const size_t done = iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    EXPECT_NE(done, size_t(-1)) << utf8;
    out.resize(out.size() - room);
    return out;
}

class ExportVseAreas : public ExportVseDrawingTest {
protected:
    void SetUp() override {
        ExportVseDrawingTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) {
            ASSERT_GT(G->Repos()->KnDbTyp(), 0) << "linked to the work database";
        }
    }
    void TearDown() override {
        P.reset();
        ExportVseDrawingTest::TearDown();
    }
    // "Starý stav KN" over the whole drawing; the exact polygon areas unless the points on straight edges
    // are left out ("Vyluč body v přímé", on by default).
    TArealObj& Run(bool bodyNaPrimce) {
        G->SetBodyNaPrimce(bodyNaPrimce);
        P = std::make_unique<TPlochy1>(*G->Repos());
        EXPECT_EQ(P->NastavTyp(0), 0);
        P->Plochuj(false);
        return *P->WActPl();
    }
    static std::string Cislo(const TPlochaRec2& r) { return TrimBlanks(OznaceniParcely(r)); }
    int32_t Index(TArealObj& a, const std::string& cislo) {
        for (int32_t i = 0; i < a.Count(); ++i)
            if (Cislo(*a.Rec(i)) == cislo)
                return i;
        return -1;
    }
    std::unique_ptr<TPlochy1> P;
    TAnsiCodePageCodec Cp1250;
};

TEST_F(ExportVseAreas, TheOldKnStateBuildsTheParcelsWithTheirDatabaseAreas) {
    TArealObj& a = Run(false);
    EXPECT_EQ(a.Count(), 615);
    EXPECT_EQ(P->Caption(), "Nalezeno 615 ploch");
    double sum = 0;
    int32_t same = 0;
    std::set<std::string> differ;
    for (int32_t i = 0; i < a.Count(); ++i) {
        sum += a.Rec(i)->PG;
        if (P->Radek(a, i, 0)[6] == std::to_string(Rnd(a.Rec(i)->PG)))
            ++same;
        else
            differ.insert(Cislo(*a.Rec(i)));
    }
    EXPECT_NEAR(sum, 3632105.97, 0.05);
    EXPECT_EQ(same, 609) << "\"Plocha.Db\" is the registered area";
    EXPECT_EQ(differ, (std::set<std::string>{"1700", "1420/1", "1335/2", "1229/1", "2253/3", "1403"}));
    const int32_t st = Index(a, "st. 37/1");
    ASSERT_GE(st, 0) << "building parcels in their own number series";
    EXPECT_EQ(P->Radek(a, st, 0)[3], "331.65");
    EXPECT_TRUE(P->SloupceDb(a));
    EXPECT_TRUE(P->BezPlochyTexty().empty() && P->LasoTexty().empty() && P->NekorTexty().empty())
        << "every boundary closes an area and every number lies in one";

    // The parcels with holes: their outer boundary encloses more than their area.
    a.SortPlocha0();
    int32_t withHoles = 0;
    for (int32_t i = 0; i < a.Count(); ++i)
        withHoles += a.Rec(i)->P_0 > a.Rec(i)->PG + 0.005;
    EXPECT_EQ(withHoles, 12);

    // Land use from the parcels' land-use symbols; the rest without one.
    const std::vector<std::string> sums = P->SoucetKultur(a);
    ASSERT_EQ(sums.size(), 10u);
    EXPECT_EQ(sums[2], " 7;ZDP 306 ;  106;   972461.57");
    EXPECT_EQ(sums[8], "0 ;        ;  285;   753317.28");
    EXPECT_EQ(sums[9], "  ;Celkem  ;  615;  3632105.97");
    EXPECT_EQ(P->Kultury(a, Index(a, "1700")), "ZDP 308");
}

TEST_F(ExportVseAreas, TheBalancingSharesMinusFourteenOverTheParcels) {
    TArealObj& a = Run(false);
    int32_t rounded = 0;
    for (int32_t i = 0; i < a.Count(); ++i)
        rounded += Rnd(a.Rec(i)->PG);
    EXPECT_EQ(rounded, 3632120);
    const TVyrovnani v = P->Vyrovnani();
    EXPECT_EQ(v.B, 3632106);
    EXPECT_EQ(v.D, -14);
    ASSERT_EQ(v.Lines.size(), 615u + 5);
    EXPECT_EQ(v.Lines[v.Lines.size() - 2], "Součet ploch          3632105.97   -14      3632106");
    EXPECT_EQ(v.Lines.back(), "Plocha bloku          3632105.97            3632106");
    int32_t adjusted = 0;
    for (int32_t i = 0; i < a.Count(); ++i)
        adjusted += Rnd(a.Rec(i)->PG) + a.Rec(i)->Opr;
    EXPECT_EQ(adjusted, v.B) << "the corrections are the areas'";
    const int32_t st = Index(a, "st. 37/1");
    ASSERT_GE(st, 0);
    EXPECT_EQ(v.Lines[size_t(st) + 2].substr(0, 12), "   -37.001  ") << "building parcels negative";

    // "Plochy.txt" byte for byte: Windows-1250, CR LF, the rows from the areas' own figures.
    platform::SetAnsiCodec(&Cp1250);
    P->UlozVyrovnani(Path("Plochy.txt"));
    platform::SetAnsiCodec(nullptr);
    const auto printf = [](const char* format, auto... values) {
        char b[160];
        std::snprintf(b, sizeof b, format, values...);
        return std::string(b);
    };
    const std::string crlf = "\r\n", dashes = std::string(52, '-') + crlf;
    std::string expected = IconvCp1250("Číslo plochy  Kult.     Plocha   Oprava   Plocha m2") + crlf + dashes;
    double sumPG = 0;
    int32_t sumOpr = 0, sumAdj = 0;
    for (int32_t i = 0; i < a.Count(); ++i) {
        const TPlochaRec2& r = *a.Rec(i);
        a.GetPlorKult(r, 0);
        const std::string kultura = r.nKult > 0 ? P->JmenoKultury(a.KRec.KIDF) : "";
        const std::string plocha = printf("%.2f", std::floor(r.PG * 100 + 1e-6) / 100);
        expected += printf("%-12s %6s %12.12s %5d %12d", IconvCp1250(OznaceniVyrovnani(r)).c_str(),
                           IconvCp1250(kultura).c_str(), plocha.c_str(), r.Opr, Rnd(r.PG) + r.Opr) +
                    crlf;
        sumPG += r.PG, sumOpr += r.Opr, sumAdj += Rnd(r.PG) + r.Opr;
    }
    expected += dashes + IconvCp1250(printf("Součet ploch        %12.2f %5d %12d", sumPG, sumOpr, sumAdj)) +
                crlf + printf("Plocha bloku        %12.2f       %12.0f", -a.BlokRec(0)->PG, double(v.B)) +
                crlf;
    EXPECT_EQ(TTestDir::Read(Path("Plochy.txt")), expected);
    // Two rows as they stand: a building parcel without land use, and the largest parcel, which takes two
    // of the corrections.
    const std::string file = TTestDir::Read(Path("Plochy.txt"));
    for (const char* row : {"   -37.001                331.65     0          332",
                            "  1700.000   ZDP 308    796215.06    -2       796213"})
        EXPECT_NE(file.find(std::string(row) + "\r\n"), std::string::npos) << row;
}

TEST_F(ExportVseAreas, TheParcelListsNameEveryNumberedParcel) {
    TArealObj& a = Run(false);
    const std::vector<std::string> list = P->ProtokolVymer(true, false);
    ASSERT_EQ(list.size(), size_t(a.Count())) << "every area is numbered";
    EXPECT_EQ(list[size_t(Index(a, "1220"))].substr(0, 42), "Parcela:  1220  Vým.Gpu=3024.06 m2 MaxKK=");
    EXPECT_TRUE(P->ProtokolVymer(false, false).empty()) << "no number element is selected";
    // With the points: the parcel line, the header of two coordinate sets, the points between 80 dashes.
    const std::vector<std::string> body = P->ProtokolVymer(true, true);
    const auto at = std::find(body.begin(), body.end(), "Parcela:  2298/3         Vým.Gpu=2.29 m2 MaxKK=8");
    ASSERT_TRUE(body.end() - at > 8);
    EXPECT_EQ(at[1], "      Bod    G    Y.obr        X.obr    KK   Oměrná     Y.pol     X.pol    KK");
    EXPECT_EQ(at[2], std::string(80, '-'));
    EXPECT_EQ(at[7], std::string(80, '-')) << "four vertices of a triangle, the first again";
    EXPECT_EQ(at[8], "");
}

// The program's shapefile writer that fails at the second parcel.
class TFailingWriter : public TEsriWriter {
public:
    void CreateNew(const std::string& f, int32_t t, const std::string& d) override { W->CreateNew(f, t, d); }
    std::string CreateNewCrt(const std::string& f, int32_t t, const std::string& c) override {
        return W->CreateNewCrt(f, t, c);
    }
    void CreateStruct(const std::string& f, int32_t t, uint8_t s) override { W->CreateStruct(f, t, s); }
    void SetTypKrovak(uint8_t k) override { W->SetTypKrovak(k); }
    void SetTrWgs(TEtrfKro2000* t) override { W->SetTrWgs(t); }
    TDPoint FromKrovak(const TDPoint& p) override { return W->FromKrovak(p); }
    void AppendX(const TEsriShapeData& s, const TEsriValues& v, const TDPoint& l) override {
        W->AppendX(s, v, l);
    }
    void AppendX(const TEsriShapeData& s, const std::string& v, const TDPoint& l) override {
        W->AppendX(s, v, l);
    }
    void AppendX(const TEsriShapeData& s, const TEsriParcelRow& r, const TDPoint& l) override {
        if (++Appends == 2)
            throw platform::Exception("Disk je plný");
        W->AppendX(s, r, l);
    }
    void AppendXCols(const TEsriShapeData& s, const TEsriColumns& c, const TDPoint& l) override {
        W->AppendXCols(s, c, l);
    }
    void Discard() override { W->Discard(); }
    std::unique_ptr<TEsriWriter> W = NewEsriWriter();
    int Appends = 0;
};

// "Plochy do SHP" of the numbered parcels: one polygon per parcel with its number, database area and sheet,
// its rings closed and the outer one clockwise; a failure midway leaves no file.
TEST_F(ExportVseAreas, TheParcelsGoIntoAShapefile) {
    TArealObj& a = Run(false);
    const std::string shp = Root.Dir("shp") + "/export_vse_pl.shp";
    {
        const std::unique_ptr<TEsriWriter> w = NewEsriWriter();
        EXPECT_EQ(P->PlochyDoShp(*w, shp, 15, 1, nullptr), a.Count()) << "x = -Y, y = -X";
    }
    const platform::TDbfTable dbf(platform::ChangeFileExt(shp, ".dbf"));
    ASSERT_EQ(dbf.RecordCount(), size_t(a.Count()));
    const std::string bytes = platform::ReadWholeFile(shp);
    ASSERT_GT(bytes.size(), 100u + 8 + 44);
    const char* rec = bytes.data() + 100 + 8; // the first record after its header
    int32_t parts = 0, points = 0;
    std::memcpy(&parts, rec + 36, 4);
    std::memcpy(&points, rec + 40, 4);
    ASSERT_EQ(parts, 1);
    ASSERT_GE(points, 4);
    std::vector<TDPoint> pts(static_cast<size_t>(points));
    std::memcpy(pts.data(), rec + 44 + 4 * parts, pts.size() * sizeof(TDPoint));
    EXPECT_EQ(pts.front(), pts.back()) << "closed";
    double twice = 0;
    for (size_t k = 0; k + 1 < pts.size(); ++k)
        twice += pts[k].X * pts[k + 1].Y - pts[k + 1].X * pts[k].Y;
    EXPECT_LT(twice, 0) << "clockwise";
    const int32_t cislo = dbf.FieldIndex("S_PARCIS");
    ASSERT_GE(cislo, 0) << "the parcel structure";
    size_t row = 0;
    while (row < dbf.RecordCount() && TrimBlanks(dbf.AsString(row, cislo)) != "1220")
        ++row;
    ASSERT_LT(row, dbf.RecordCount());
    EXPECT_EQ(dbf.AsInteger(row, dbf.FieldIndex("VYMERA")), 3024);
    EXPECT_EQ(dbf.AsInteger(row, dbf.FieldIndex("LV")), 35);
    EXPECT_EQ(dbf.AsInteger(row, dbf.FieldIndex("AREA")), 3024);
    EXPECT_EQ(dbf.AsInteger(row, dbf.FieldIndex("KATUZE")), 693936);
    const std::string failed = Root.Dir("shp") + "/failed_pl.shp";
    {
        TFailingWriter w;
        EXPECT_THROW(P->PlochyDoShp(w, failed, 15, 1, nullptr), platform::Exception);
    }
    for (const char* ext : {".shp", ".shx", ".dbf"})
        EXPECT_FALSE(std::filesystem::exists(platform::ChangeFileExt(failed, ext))) << ext;
    const std::string wgs = Root.Dir("shp") + "/wgs_pl.shp";
    {
        const std::unique_ptr<TEsriWriter> w = NewEsriWriter();
        EXPECT_THROW(P->PlochyDoShp(*w, wgs, 15, 2, nullptr), EAreasError) << "WGS 1984 without the transformer";
    }
    EXPECT_FALSE(std::filesystem::exists(wgs));
}

// "DBF pro KN" as GDAL reads it: one row per numbered parcel in the register's layout with MSLINK, MSLINK by
// its formula, and the rounded areas those of the database but for the six parcels known to differ.
TEST_F(ExportVseAreas, EveryParcelGoesIntoTheKnTable) {
    if (std::getenv("TARVO_ORACLE") == nullptr)
        GTEST_SKIP() << "outside checks run under the label oracle";
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogrinfo";
    TArealObj& a = Run(false);
    const std::string file = Root.Dir("kn") + "/nyspa.dbf";
    ASSERT_EQ(DbfProKn(*P, file, 3), 615);
    const std::string schema = RunTool("ogrinfo -ro -so -al '" + file + "'");
    for (const char* field : {"PARSKUP: Integer (1.0)", "PARCIS: Integer (5.0)", "PARPOD: Integer (3.0)",
                              "PARDIL: Integer (1.0)", "VYMERA: Integer (9.0)", "DRUHPOZ: Integer (2.0)",
                              "LVCIS: Integer (5.0)", "MAPA: String (5.0)", "MSLINK: Integer64 (10.0)"})
        EXPECT_NE(schema.find(field), std::string::npos) << field << "\n" << schema;
    EXPECT_NE(schema.find("Feature Count: 615"), std::string::npos) << schema;
    const std::string mslink = RunTool("ogrinfo -ro -q -dialect SQLite -sql \"SELECT COUNT(*) AS N FROM nyspa WHERE "
                                       "MSLINK = PARSKUP * 100000000 + PARCIS * 1000 + PARPOD AND LENGTH(MAPA) = 5\" '" +
                                       file + "'");
    EXPECT_NE(mslink.find("N (Integer) = 615"), std::string::npos) << mslink;
    const platform::TDbfTable t(file);
    std::map<std::string, int32_t> vymery;
    for (size_t i = 0; i < t.RecordCount(); ++i) {
        const int64_t pod = t.AsInteger(i, t.FieldIndex("PARPOD"));
        vymery[std::to_string(t.AsInteger(i, t.FieldIndex("PARCIS"))) + (pod ? "/" + std::to_string(pod) : "")] =
            int32_t(t.AsInteger(i, t.FieldIndex("VYMERA")));
    }
    int32_t stejne = 0;
    std::vector<std::string> jine;
    for (int32_t i = 0; i < a.Count(); ++i) {
        const TPlochaRec2& r = *a.Rec(i);
        const auto it = vymery.find(TrimBlanks(Cislo(r)).substr(Cislo(r).starts_with("st. ") ? 4 : 0));
        ASSERT_TRUE(r.CO && r.CO->Count() > 0);
        if (it != vymery.end() && it->second == r.CO->Cia[0].PlDb)
            ++stejne;
        else
            jine.push_back(Cislo(r));
    }
    EXPECT_EQ(stejne, 609) << ::testing::PrintToString(jine);
}

double OgrValue(const std::string& listing, const std::string& column);

// "Všechny plochy" into a DGN as GDAL reads it: 634 closed rings on the row's level, the 615 outer rings
// and the 19 holes of the 12 cells, the two rings of more than 100 vertices whole from complex shapes; the
// outer areas less the holes the territory's area.
TEST_F(ExportVseAreas, EveryParcelGoesIntoTheDgn) {
    if (std::getenv("TARVO_ORACLE") == nullptr)
        GTEST_SKIP() << "outside checks run under the label oracle";
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogrinfo";
    TArealObj& a = Run(false);
    // The holes: of an area with holes its outer ring's area (computed by that order) above its own.
    a.SortPlocha0();
    double diry = 0, plocha = 0;
    for (int32_t i = 0; i < a.Count(); ++i) {
        const TPlochaRec2& r = *a.Rec(i);
        plocha += r.PG;
        if (r.P_0 > r.PG + 0.005)
            diry += r.P_0 - r.PG;
    }
    const std::string file = Root.Dir("dgn") + "/vse.dgn";
    platform::WriteFileAtomic(file, DgnSeed2D());
    {
        TDgnObj dgn(file, fmOpenReadWrite | fmShareExclusive, nullptr);
        ASSERT_EQ(P->PlochyDoDgn(dgn, expDgnVse, RadkyExportu(expDgnVse, {}, {}), 0, 0), 615);
    }
    const std::string all = RunTool("ogrinfo -ro -q -dialect SQLite -sql \"SELECT COUNT(*) AS N, SUM(ST_Area(GEOMETRY)) "
                                    "AS A, SUM(Type = 14) AS K, MAX(ST_NPoints(GEOMETRY)) AS V, "
                                    "SUM(ST_Equals(ST_StartPoint(ST_ExteriorRing(GEOMETRY)), "
                                    "ST_EndPoint(ST_ExteriorRing(GEOMETRY))) = 1) AS Z FROM elements WHERE "
                                    "Level = 1 AND ST_GeometryType(GEOMETRY) LIKE '%POLYGON%'\" '" +
                                    file + "'");
    EXPECT_EQ(OgrValue(all, "N"), 634) << all;
    EXPECT_EQ(OgrValue(all, "Z"), 634) << all;
    EXPECT_EQ(OgrValue(all, "K"), 2) << "the rings above 100 vertices" << all;
    EXPECT_EQ(OgrValue(all, "V"), 167) << all;
    // The outer rings less the holes.
    EXPECT_NEAR(OgrValue(all, "A") - 2 * diry, 3632105.97, 0.05) << all;
    EXPECT_NEAR(plocha, 3632105.97, 0.05);
    // "Plochy  s číslem": a text per numbered area on the level above.
    const std::string cisla = Root.Dir("dgn") + "/cisla.dgn";
    platform::WriteFileAtomic(cisla, DgnSeed2D());
    {
        TDgnObj dgn(cisla, fmOpenReadWrite | fmShareExclusive, nullptr);
        ASSERT_EQ(P->PlochyDoDgn(dgn, expDgnCislo, RadkyExportu(expDgnCislo, {}, {}), 0, 0), 615);
    }
    const std::string texty = RunTool("ogrinfo -ro -q -dialect SQLite -sql \"SELECT COUNT(*) AS N FROM elements "
                                      "WHERE Level = 2 AND Type = 17\" '" + cisla + "'");
    EXPECT_EQ(OgrValue(texty, "N"), 615) << texty;
    // "Plochy s kulturou": the areas with a land-use symbol, each on the level of its first land use's row.
    const std::vector<TCentrKutlRec0> radky = RadkyExportu(expDgnKultura, P->CentrKutl, P->PocetKult);
    ASSERT_EQ(radky.size(), 8u) << "the land uses of the sums";
    const std::string kultury = Root.Dir("dgn") + "/kultury.dgn";
    platform::WriteFileAtomic(kultury, DgnSeed2D());
    {
        TDgnObj dgn(kultury, fmOpenReadWrite | fmShareExclusive, nullptr);
        ASSERT_EQ(P->PlochyDoDgn(dgn, expDgnKultura, radky, 0, 0), 615 - 285) << "all but those without one";
    }
    const std::string urovne =
        RunTool("ogrinfo -ro -q -dialect SQLite -sql \"SELECT COUNT(DISTINCT Level) AS L, "
                "MIN(Level) AS A, MAX(Level) AS B FROM elements\" '" +
                kultury + "'");
    EXPECT_EQ(OgrValue(urovne, "L"), 8) << urovne;
    EXPECT_EQ(OgrValue(urovne, "A"), 1) << urovne;
    EXPECT_EQ(OgrValue(urovne, "B"), 8) << urovne;
}

// The value of a column in ogrinfo's listing of one row ("NAME (Type) = value"); NaN without it.
double OgrValue(const std::string& listing, const std::string& column) {
    const size_t at = listing.find("  " + column + " (");
    const size_t eq = at == std::string::npos ? at : listing.find(" = ", at);
    return eq == std::string::npos ? std::nan("") : std::strtod(listing.c_str() + eq + 3, nullptr);
}

// The shapefile as GDAL reads it: every parcel one polygon of its rings (with the 19 holes of the 12 cells)
// adding up to the territory's area, a parcel's attributes and label point, and the coordinate choices: x =
// -Y, y = -X the axes and signs of x = X, y = Y swapped, WGS 1984 the transformer's own conversion.
TEST_F(ExportVseAreas, EveryParcelReadsBackFromTheShapefile) {
    if (std::getenv("TARVO_ORACLE") == nullptr)
        GTEST_SKIP() << "outside checks run under the label oracle";
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogrinfo";
    const std::string grids = TARVO_TESTDATA "/proj-cz";
    const TTestDir cache;
    SetEtrfKroFactory([files = TEtrfKroFiles{{grids}, cache.Path, {}}](uint32_t v) {
        return std::make_unique<TEtrfKro2000>(v, files);
    });
    TArealObj& a = Run(false);
    const std::string dir = Root.Dir("ogr");
    for (const auto& [name, kind, choice] : {std::tuple{"jtsk", 15, 0}, std::tuple{"dgn", 15, 1},
                                             std::tuple{"wgs", 15, 2}, std::tuple{"vse", 14, 0}}) {
        const std::unique_ptr<TEsriWriter> w = NewEsriWriter();
        EXPECT_EQ(P->PlochyDoShp(*w, dir + "/" + name + ".shp", kind, choice,
                                 choice == 2 ? EtrfKroGlob() : nullptr),
                  a.Count())
            << name;
    }
    const auto sql = [&](const std::string& layer, const std::string& query) {
        return RunTool("ogrinfo -ro -q -dialect SQLite -sql \"" + query + "\" '" + dir + "/" + layer +
                       ".shp'");
    };
    for (const char* layer : {"jtsk", "vse"}) {
        const std::string all = sql(
            layer,
            std::string("SELECT COUNT(*) AS N, SUM(NumInteriorRings(GEOMETRY)) AS H, SUM(HasHole) AS C, "
                        "SUM(ST_Area(GEOMETRY)) AS A FROM (SELECT GEOMETRY, NumInteriorRings(GEOMETRY) > 0 "
                        "AS HasHole FROM ") +
                layer + ")");
        EXPECT_EQ(OgrValue(all, "N"), 615) << all;
        EXPECT_EQ(OgrValue(all, "H"), 19) << all;
        EXPECT_EQ(OgrValue(all, "C"), 12) << all;
        EXPECT_NEAR(OgrValue(all, "A"), 3632105.97, 0.05) << all;
    }
    // Every ring closed by its last point: the outer one and the holes (no cell has more than eight).
    const auto uzavren = [](const std::string& ring) {
        return "(CASE WHEN ST_Equals(ST_StartPoint(" + ring + "), ST_EndPoint(" + ring + ")) = 1 THEN 1 ELSE 0 END)";
    };
    std::string prsteny = uzavren("ST_ExteriorRing(GEOMETRY)");
    for (int n = 1; n <= 8; ++n)
        prsteny += " + " + uzavren("ST_InteriorRingN(GEOMETRY, " + std::to_string(n) + ")");
    const std::string zavrene =
        sql("jtsk", "SELECT SUM(" + prsteny + ") AS R, MAX(NumInteriorRings(GEOMETRY)) AS M FROM jtsk");
    EXPECT_EQ(OgrValue(zavrene, "R"), 634) << zavrene;
    EXPECT_LE(OgrValue(zavrene, "M"), 8) << zavrene;
    // Parcel 1220: the first description's attributes, the definition point, its first vertex.
    const int32_t i = Index(a, "1220");
    ASSERT_GE(i, 0);
    const TPlochaRec2& r = *a.Rec(i);
    ASSERT_TRUE(r.CO && r.CO->Count() > 0);
    const TErrCentrDsc& d = r.CO->Cia[0];
    const std::string vertex = "ST_X(ST_PointN(ST_ExteriorRing(GEOMETRY), 1)) AS PX, "
                               "ST_Y(ST_PointN(ST_ExteriorRing(GEOMETRY), 1)) AS PY";
    const std::string jtsk =
        sql("jtsk", "SELECT KATUZE, PARCIS, PARPOD, DRUHPOZ, VYUZITI, VYMERA, LV, IDPAR, Y, X, " + vertex +
                        " FROM jtsk WHERE S_PARCIS = '1220'");
    EXPECT_EQ(OgrValue(jtsk, "KATUZE"), 693936) << jtsk;
    EXPECT_EQ(OgrValue(jtsk, "PARCIS"), 1220);
    EXPECT_EQ(OgrValue(jtsk, "PARPOD"), 0);
    EXPECT_EQ(OgrValue(jtsk, "DRUHPOZ"), d.ci.DRUPOZ);
    EXPECT_EQ(OgrValue(jtsk, "VYUZITI"), d.ci.ZPVYPA);
    EXPECT_EQ(OgrValue(jtsk, "VYMERA"), 3024);
    EXPECT_EQ(OgrValue(jtsk, "LV"), 35);
    EXPECT_EQ(OgrValue(jtsk, "IDPAR"), double(d.ci.ID_PAR));
    const TDPoint def = a.DefPoint(r);
    EXPECT_NEAR(OgrValue(jtsk, "Y"), def.Y, 0.005);
    EXPECT_NEAR(OgrValue(jtsk, "X"), def.X, 0.005);
    const TDPoint p{OgrValue(jtsk, "PX"), OgrValue(jtsk, "PY")};
    const std::string dgn = sql("dgn", "SELECT " + vertex + " FROM dgn WHERE S_PARCIS = '1220'");
    EXPECT_EQ(OgrValue(dgn, "PX"), -p.Y) << dgn;
    EXPECT_EQ(OgrValue(dgn, "PY"), -p.X) << dgn;
    double b = 0, l = 0, h = 0;
    ASSERT_TRUE(Krov_ETRFShown(*EtrfKroGlob(), b, l, h, p.Y, p.X, 0, false));
    const std::string wgs = sql("wgs", "SELECT " + vertex + " FROM wgs WHERE S_PARCIS = '1220'");
    EXPECT_NEAR(OgrValue(wgs, "PX"), l, 1e-9) << wgs;
    EXPECT_NEAR(OgrValue(wgs, "PY"), b, 1e-9) << wgs;
    SetEtrfKroFactory(nullptr);
}

TEST_F(ExportVseAreas, PointsOnStraightEdgesAreLeftOutByDefault) {
    TArealObj& a = Run(true);
    EXPECT_EQ(a.Count(), 615);
    const int32_t i = Index(a, "1336/12");
    ASSERT_GE(i, 0);
    // Six of its fourteen vertices lie within 1 cm of the edge through their neighbours.
    EXPECT_NEAR(a.Rec(i)->PG, 4085.587, 0.001);
}

// The parcel polygons of the territory as GDAL's VFK driver builds them: designation → area, holes.
std::map<std::string, std::pair<double, int32_t>> GdalParcels(const std::string& folder) {
    std::map<std::string, std::pair<double, int32_t>> parcels;
    for (const std::vector<std::string>& f :
         GdalVfkRows(folder, "SELECT DRUH_CISLOVANI_PAR AS D, KMENOVE_CISLO_PAR AS K, PODDELENI_CISLA_PAR AS P, "
                             "ST_Area(GEOMETRY) AS A, NumInteriorRings(GEOMETRY) AS H FROM PAR "
                             "WHERE KATUZE_KOD = 693936 AND GEOMETRY IS NOT NULL")) {
        if (f.size() != 5)
            continue;
        const std::string cislo = (f[0] == "1" ? "st. " : "") + f[1] + (f[2].empty() ? "" : "/" + f[2]);
        parcels[cislo] = {std::stod(f[3]), std::stoi(f[4])};
    }
    return parcels;
}

TEST_F(ExportVseAreas, EveryParcelHasTheAreaOfGdalsPolygon) {
    if (std::getenv("TARVO_ORACLE") == nullptr)
        GTEST_SKIP() << "outside checks run under the label oracle";
    if (std::system("command -v ogr2ogr >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogr2ogr";
    const std::map<std::string, std::pair<double, int32_t>> gdal = GdalParcels(Root.Dir("gdal"));
    ASSERT_EQ(gdal.size(), 615u);
    TArealObj& a = Run(false);
    a.SortPlocha0();
    int32_t matched = 0, holes = 0, withHoles = 0;
    for (int32_t i = 0; i < a.Count(); ++i) {
        const TPlochaRec2& r = *a.Rec(i);
        const auto it = gdal.find(Cislo(r));
        ASSERT_NE(it, gdal.end()) << Cislo(r);
        ++matched;
        EXPECT_NEAR(r.PG, it->second.first, 0.01) << it->first;
        EXPECT_EQ(r.P_0 > r.PG + 0.005, it->second.second > 0) << it->first;
        holes += it->second.second;
        withHoles += it->second.second > 0;
    }
    EXPECT_EQ(matched, 615);
    EXPECT_EQ(withHoles, 12);
    EXPECT_EQ(holes, 19);
}

} // namespace
} // namespace tarvo::test

namespace tarvo::test {
namespace {

using ExportVseNyspa = ExportVseDrawingTest;

// "XLS pro JPÚ" on the run: a parcel record per numbered area; the title deed of every parcel with one as the
// work database holds it, identifiers above 2^31 unchanged; soil-quality parts for the agricultural land.
TEST_F(ExportVseAreas, TheJpuTablesTakeTheTitleDeedsOfTheDatabase) {
    CodeLists(TARVO_VFKCISEL);
    TArealObj& a = Run(false);
    auto* link = dynamic_cast<TCadastralLink*>(G->Repos()->AdoLnk);
    ASSERT_TRUE(link && link->Connection());
    platform::TDbQuery q;
    q.Connection = link->Connection();
    q.SQL = "SELECT ID, TEL_ID FROM PAR";
    q.Open();
    std::map<int64_t, int64_t> tel;
    for (q.First(); !q.Eof(); q.Next())
        tel[q.Fld("ID").AsLargeInt()] = q.Fld("TEL_ID").IsNull() ? 0 : q.Fld("TEL_ID").AsLargeInt();
    TJpuTabulky t;
    t.NaplnJpu(*P, nullptr);
    ASSERT_EQ(t.CdsXlsJpu.RecordCount(), a.Count());
    const platform::TDataSet& x = t.CdsXlsJpu;
    int32_t velke = 0;
    for (int32_t i = 0; i < a.Count(); ++i) {
        const TPlochaRec2& r = *a.Rec(i);
        ASSERT_TRUE(r.CO && r.CO->Count() > 0);
        const int64_t ocekavane = tel.at(r.CO->Cia[0].ci.ID_PAR);
        const platform::TFieldValue v = x.Value(i, x.FieldByName("TEL_ID"));
        EXPECT_EQ(std::holds_alternative<int64_t>(v) ? std::get<int64_t>(v) : 0, ocekavane) << Cislo(r);
        velke += ocekavane > (int64_t(1) << 31);
    }
    EXPECT_EQ(velke, 23);
    EXPECT_EQ(t.Stav(), "Parcel:615  Bonit:223 Ochrany:235");
}

// The comparison with the work database: the 615 parcels pair on both sides; six differ by the figures
// ogrinfo's polygons give, and two more whose areas end in .4968 m², which the whole-metre rounding takes
// up (to hundredths first); with the quality code 8 of their boundary points none reaches its limit.
TEST_F(ExportVseNyspa, TheDrawingsParcelsPairWithTheDatabaseAndEightDiffer) {
    auto* link = dynamic_cast<TCadastralLink*>(G->Repos()->AdoLnk);
    ASSERT_TRUE(link && link->Connection());
    G->SetBodyNaPrimce(false); // the exact polygons, as ogrinfo's
    TNyspaBeh beh(*G->Repos(), G->AKatuze_Kod());
    beh.Vykres(2);
    beh.Databaze(*link->Connection());
    platform::TDataSet t;
    beh.Porovnej(t);
    const int32_t typ = t.FieldByName("Typ"), cis = t.FieldByName("ParCis"), pod = t.FieldByName("PARPOD"),
                  odch = t.FieldByName("OdchM"), mez = t.FieldByName("MezOdch"),
                  prekr = t.FieldByName("Prekr");
    int32_t both = 0;
    std::map<std::string, std::pair<int32_t, int32_t>> differ;
    for (int32_t r = 0; r < t.RecordCount(); ++r) {
        if (std::get<int32_t>(t.Value(r, typ)) != 3)
            continue;
        ++both;
        EXPECT_EQ(std::get<std::string>(t.Value(r, prekr)), "n");
        if (const int32_t d = std::get<int32_t>(t.Value(r, odch)); d != 0) {
            std::string c = std::to_string(std::get<int32_t>(t.Value(r, cis)));
            if (const int32_t p = std::get<int32_t>(t.Value(r, pod)); p != 0)
                c += "/" + std::to_string(p);
            differ[c] = {d, std::get<int32_t>(t.Value(r, mez))};
        }
    }
    EXPECT_EQ(both, 615);
    EXPECT_EQ(t.RecordCount(), 615);
    const std::map<std::string, std::pair<int32_t, int32_t>> expected = {
        {"1700", {-46, 1805}}, {"1420/1", {141, 239}}, {"1335/2", {1, 1159}}, {"1229/1", {1, 237}},
        {"2253/3", {-1, 83}},  {"1403", {-1, 359}},    {"1208/3", {-1, 173}}, {"2276/1", {-1, 84}}};
    EXPECT_EQ(differ, expected);
    EXPECT_EQ(beh.Nalezy.front(), "Plochy bez parcelního čísla    : 0");
    // The DIKAT protocol: every parcel within its limit.
    const TNyspaDikat d = NyspaDikat(beh.Merged, "vse.QYD2");
    ASSERT_EQ(d.Vym.size(), 4u + 615u);
    EXPECT_EQ(std::count_if(d.Vym.begin(), d.Vym.end(),
                            [](const std::string& l) { return l.ends_with("V POŘÁDKU"); }),
              615);
    EXPECT_NE(std::find(d.Chyby.begin(), d.Chyby.end(),
                        "Počet parcel nevycházejících v odchylce:                 0"),
              d.Chyby.end());
}

} // namespace
} // namespace tarvo::test
