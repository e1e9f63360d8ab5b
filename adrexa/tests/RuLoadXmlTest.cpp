// The exchange-file reader over the registry's own files and over small documents built here.
#include "adrexa/RuLoadXml.h"

#include "foundation/DSysUtil_DateTime.h"
#include "foundation/tests/TestFolders.h"
#include "platform/testsupport/TestFiles.h"
#include "platform/xml/Xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::adrexa {
namespace {

// What the sink was handed: the record, and its geometry record with the box when it had one.
struct TPrijato {
    TRuZaznam Zaznam;
    bool SGeometrii = false;
    std::vector<uint8_t> Geometrie;
    // Serialize fills the box together with the bytes, so it says something only when SGeometrii
    // is true.
    TLRect Box;
    int32_t TypLinie = 0;
};

// The record and the geometry are lent to the sink for the length of one call, so it copies the
// record and serializes the geometry at once. The tests can then look at the results after the
// reader is gone.
class TZapisovac : public TRuSink {
public:
    void Zaznam(const TRuZaznam& zaznam, const TRN_GeomObj* geometrie) override {
        TPrijato p;
        p.Zaznam = zaznam;
        if (geometrie) {
            p.SGeometrii = true;
            geometrie->Serialize(p.Geometrie, p.Box);
            p.TypLinie = geometrie->LineType;
        }
        Prijato.push_back(std::move(p));
    }
    // The kinds in the order they came, with the length of each run.
    std::vector<std::pair<int, int>> Poradi() const {
        // A run is opened with length 0 and counted up by the same step that counts later records,
        // so kinds 8, 9, 9 give {8,1}, {9,2}. A kind that comes back after another one opens a
        // second run, which makes a change in the order visible and not just a change in the
        // totals.
        std::vector<std::pair<int, int>> runs;
        for (const TPrijato& p : Prijato) {
            if (runs.empty() || runs.back().first != p.Zaznam.Druh)
                runs.push_back({p.Zaznam.Druh, 0});
            ++runs.back().second;
        }
        return runs;
    }
    // The pointers lead into Prijato, so they hold only until the sink receives another record and
    // the vector may move its elements.
    std::vector<const TPrijato*> Druhu(int druh) const {
        std::vector<const TPrijato*> v;
        for (const TPrijato& p : Prijato)
            if (p.Zaznam.Druh == druh)
                v.push_back(&p);
        return v;
    }
    // Gives the first match in order of arrival. That is enough for kinds whose value 0 is unique;
    // kinds 20 and 21 can repeat a parcel's number there and are gathered through Druhu instead.
    // The pointer is bound to Prijato as in Druhu.
    const TPrijato* Najit(int druh, int64_t prvni) const {
        for (const TPrijato& p : Prijato)
            if (p.Zaznam.Druh == druh && p.Zaznam.Cislo(0) == prvni)
                return &p;
        return nullptr;
    }
    std::vector<TPrijato> Prijato;
};

// std::get throws when value i does not hold a double, so an index that points at a number or a
// text fails the test instead of being converted.
double D(const TRuZaznam& z, int i) {
    return std::get<double>(z.Hodnoty[size_t(i)]);
}

// The order is X1, Y1, X2, Y2, corner by corner. The check of the whole file's extent further down
// lists X1, X2, Y1, Y2, so expected numbers cannot be moved from one to the other as they are.
std::vector<int32_t> BoxOf(const TPrijato& p) {
    return {p.Box.X1, p.Box.Y1, p.Box.X2, p.Box.Y2};
}

// An outside registry file unpacked into the private temporary folder.
class RegistryFile : public ::testing::Test {
protected:
    int32_t Nacist(const std::string& name) {
        const std::string bytes =
            test::ReadGzTestFile(std::string(TARVO_TESTDATA) + "/cuzk-ruian-vfr/" + name);
        // An ASSERT macro needs a void function and this one returns the count, so a missing file
        // is recorded as a failure without leaving the function.
        if (bytes.empty())
            ADD_FAILURE() << "missing " << name;
        // Dropping three characters takes off ".gz": OB_UKSH.xml.gz is written as OB_UKSH.xml.
        file = dir.Path + "/" + name.substr(0, name.size() - 3);
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before Load opens the file. Binary mode keeps the line ends as they were unpacked.
        std::ofstream(file, std::ios::binary) << bytes;
        return TRU_XmlLoad().Load(file, 1, &sink);
    }
    test::TTestDir dir;
    std::string file;
    // GoogleTest builds a new fixture for each test, so the sink starts empty each time.
    TZapisovac sink;
};

TEST_F(RegistryFile, MunicipalityFileGivesEveryRecordInOrder) {
    // The returned number is not the count of records: the runs below add up to 8853.
    EXPECT_EQ(Nacist("OB_UKSH.xml.gz"), 109011);
    // The order is not ascending: 16 comes before 13. Kinds 20 and 21 belong to parcels, yet they
    // come after the buildings and addresses, because the reader holds them back until the end of
    // the document.
    EXPECT_EQ(
        sink.Poradi(),
        (std::vector<std::pair<int, int>>{
            {8, 1}, {9, 4}, {14, 4}, {16, 4}, {13, 3172}, {17, 310}, {18, 221}, {20, 2696}, {21, 2441}}));

    const TPrijato* p = sink.Najit(13, 1063405506);
    ASSERT_NE(p, nullptr);
    const TRuZaznam& z = p->Zaznam;
    // The key is a base for the kind plus the record's own number: 150000000000000 + 1063405506.
    // The other kinds follow the same sum with another base, for example 180000000000000 for kind
    // 18.
    EXPECT_EQ(z.Cislo(17), 150001063405506);
    EXPECT_EQ(z.Text(1), "153/36");
    // Values 2 and 3 are the two halves of the text "153/36", split at the slash into 153 and 36.
    const std::vector<int64_t> cisla = {z.Cislo(2), z.Cislo(3), z.Cislo(4), z.Cislo(5),  z.Cislo(6),
                                        z.Cislo(7), z.Cislo(8), z.Cislo(9), z.Cislo(10), z.Cislo(13)};
    EXPECT_EQ(cisla, (std::vector<int64_t>{153, 36, 37, 0, 2, 2, 624896, 0, 1370594506, 18}));
    // Values 14 and 15 are in whole units while the box below is in hundredths and has the axes
    // the other way round. 999823.90 becomes 99982390 and lies between X1 and X2; 773478.76
    // becomes 77347876 and lies between Y1 and Y2.
    EXPECT_DOUBLE_EQ(D(z, 14), 773478.76);
    EXPECT_DOUBLE_EQ(D(z, 15), 999823.90);
    EXPECT_EQ(p->TypLinie, 21900);
    // A single ring takes 36 bytes plus 8 for each point, as in the sums of the small documents
    // below, so 76 bytes leave 40, which is five points.
    EXPECT_EQ(p->Geometrie.size(), 76u);
    EXPECT_EQ(BoxOf(*p), (std::vector<int32_t>{99981819, 77347350, 99982665, 77348192}));

    // Value 0 of both kinds holds the number of the parcel they belong to, and one parcel may have
    // several rows. Numbers are turned into strings so that a row mixing numbers and text compares
    // as one list.
    std::vector<std::vector<std::string>> bdpr, rzor;
    for (const TPrijato* r : sink.Druhu(20))
        if (r->Zaznam.Cislo(0) == 1063405506)
            bdpr.push_back(
                {std::to_string(r->Zaznam.Cislo(1)), r->Zaznam.Text(2), std::to_string(r->Zaznam.Cislo(3))});
    for (const TPrijato* r : sink.Druhu(21))
        if (r->Zaznam.Cislo(0) == 1063405506)
            rzor.push_back({std::to_string(r->Zaznam.Cislo(1)), std::to_string(r->Zaznam.Cislo(2)),
                            std::to_string(r->Zaznam.Cislo(3))});
    // The last numbers of the two rows, 18 and 19, add up to 37, the parcel's own value 4.
    EXPECT_EQ(bdpr, (std::vector<std::vector<std::string>>{{"27125117010", "10100", "18"},
                                                           {"27125117010", "16100", "19"}}));
    EXPECT_EQ(rzor, (std::vector<std::vector<std::string>>{{"26878578010", "27", "6"}}));
    for (const int druh : {20, 21})
        EXPECT_FALSE(sink.Druhu(druh).front()->SGeometrii);

    int32_t bezLomitka = 0, symbol28 = 0;
    TLRect all;
    // The union has to start as an empty rectangle, or its starting corners would count as part of
    // the extent.
    InitLRectEmpty(all);
    for (const TPrijato* r : sink.Druhu(13)) {
        bezLomitka += r->Zaznam.Text(1).find('/') == std::string::npos;
        symbol28 += r->Zaznam.Cislo(13) == 28;
        // A box with X1 greater than X2 encloses nothing; adding its corners would stretch the
        // union to coordinates that no parcel has.
        if (r->Box.X1 <= r->Box.X2) {
            LRectIncludeXY(r->Box.X1, r->Box.Y1, all);
            LRectIncludeXY(r->Box.X2, r->Box.Y2, all);
        }
    }
    EXPECT_EQ(bezLomitka, 913);
    EXPECT_EQ(symbol28, 358);
    EXPECT_EQ((std::vector<int32_t>{all.X1, all.X2, all.Y1, all.Y2}),
              (std::vector<int32_t>{99648577, 100108193, 77004981, 77562239}));
    const TPrijato* stavba = sink.Najit(17, 16534221);
    ASSERT_NE(stavba, nullptr);
    EXPECT_EQ(stavba->Zaznam.Cislo(7), 445898) << "the building's transaction, not its protection mode's";
}

TEST_F(RegistryFile, StateIncrementWithACommentAfterTheRoot) {
    // Here too the result counts something other than records, of which only three arrive.
    EXPECT_EQ(Nacist("ST_ZKSH.xml.gz"), 98);
    EXPECT_EQ(sink.Poradi(), (std::vector<std::pair<int, int>>{{17, 2}, {18, 1}}));
    const TPrijato* a = sink.Najit(18, 72858141);
    ASSERT_NE(a, nullptr);
    const TRuZaznam& z = a->Zaznam;
    EXPECT_EQ(z.Cislo(12), 180000072858141);
    // Value 5, 78182166, is the number of the building that the address belongs to; the same
    // building is looked up below as a record of kind 17.
    EXPECT_EQ((std::vector<int64_t>{z.Cislo(1), z.Cislo(2), z.Cislo(4), z.Cislo(5), z.Cislo(6), z.Cislo(7)}),
              (std::vector<int64_t>{367, 0, 53345, 78182166, 692069, 636192}));
    // Value 3 comes out as one blank here, not as an empty string, so a test for emptiness would
    // miss it.
    EXPECT_EQ(z.Text(3), " ");
    EXPECT_DOUBLE_EQ(D(z, 9), 646620.95);
    EXPECT_DOUBLE_EQ(D(z, 10), 1050123.24);
    const TPrijato* s = sink.Najit(17, 24851779);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Geometrie.size(), 108u);
    EXPECT_EQ(BoxOf(*s), (std::vector<int32_t>{106487281, 64811617, 106490722, 64815293}));
    const TPrijato* bez = sink.Najit(17, 78182166);
    ASSERT_NE(bez, nullptr);
    // A building without a boundary still comes with a geometry object, so SGeometrii is true and
    // only the size tells: 20 bytes is what remains with no ring.
    EXPECT_EQ(bez->Geometrie.size(), 20u) << "no boundary";
}

// Documents built here: the exchange format around the content of its "Data", or a data set.
std::string Vf(const std::string& data) {
    // XML namespaces require each prefix to be declared, so a test that uses a further prefix must
    // add it to this list. The addresses are made from the prefix alone, vf giving urn:vf, which
    // means these tests hold only while the reader does not insist on particular addresses for
    // them.
    std::string ns;
    for (const char* p : {"vf", "obi", "vci", "mci", "soi", "com", "coi", "ns1", "pai", "spi", "rsi"})
        ns += std::string(" xmlns:") + p + "=\"urn:" + p + "\"";
    return "<vf:VymennyFormat" + ns + " xmlns:gml=\"http://www.opengis.net/gml/3.2\"><vf:Data>" + data +
           "</vf:Data></vf:VymennyFormat>";
}

// Each call uses a new reader, so neither the coordinate transform nor the held-back rows of an
// earlier document can leak in. Tests about that carry-over keep a reader of their own. Reader
// kind 1 takes the exchange format from Vf, kind 2 the cadastral data set.
TZapisovac Precist(const std::string& xml, int32_t druhCtecky = 1) {
    TZapisovac sink;
    TRU_XmlLoad().LoadMemory(xml, druhCtecky, &sink);
    return sink;
}

TEST(RuLoadXml, WrappersPrefixesAndDefinitionPoints) {
    {
        // For both kinds the wrapper and the record inside it share one element name. An empty
        // Vusc still produces a record, with zero numbers and empty texts, whereas Momc counts as
        // a record only when it carries an attribute, so exactly one record arrives.
        const TZapisovac s = Precist(Vf("<vf:Vusc></vf:Vusc><vf:Momc></vf:Momc>"));
        ASSERT_EQ(s.Prijato.size(), 1u) << "an empty Momc wrapper has no attribute";
        const TRuZaznam& z = s.Prijato[0].Zaznam;
        EXPECT_EQ(z.Druh, 3);
        EXPECT_EQ((std::vector<int64_t>{z.Cislo(0), z.Cislo(2), z.Cislo(4), z.Cislo(7), z.Cislo(8)}),
                  (std::vector<int64_t>{0, 0, 1051, 3, 30000000000000}));
        EXPECT_EQ(z.Text(1) + z.Text(3), "");
        EXPECT_EQ(D(z, 5) + D(z, 6), 0.0);
    }
    {
        const TZapisovac s =
            Precist(Vf("<vf:Momc><vf:Momc gml:id=\"MC.5\"><mci:Kod>5</mci:Kod></vf:Momc></vf:Momc>"));
        ASSERT_EQ(s.Prijato.size(), 1u);
        EXPECT_EQ(s.Prijato[0].Zaznam.Cislo(0), 5);
        EXPECT_EQ(s.Prijato[0].Zaznam.Cislo(9), 100000000000005);
    }
    {
        // The municipal district's code of an administrative district is read as a number too.
        const TZapisovac s =
            Precist(Vf("<vf:SpravniObvody><vf:SpravniObvod gml:id=\"SP.3\"><spi:Kod>3</spi:Kod>"
                       "<spi:SpravniMomcKod>500054</spi:SpravniMomcKod><spi:Obec><obi:Kod>7</obi:Kod>"
                       "</spi:Obec></vf:SpravniObvod></vf:SpravniObvody>"));
        ASSERT_EQ(s.Prijato.size(), 1u);
        const TRuZaznam& z = s.Prijato[0].Zaznam;
        // The code inside the nested Obec goes to value 2 as the parent's number and does not
        // replace the district's own code 3 in value 0.
        EXPECT_EQ((std::vector<int64_t>{z.Cislo(0), z.Cislo(2), z.Cislo(3), z.Cislo(8)}),
                  (std::vector<int64_t>{3, 7, 500054, 90000000000003}));
    }
    {
        // ns1:Kod and coi:Kod fill nothing in a municipality; a list inside the definition point is no
        // geometry; the last position wins, through the transform of its reference system.
        const TZapisovac s = Precist(
            Vf("<vf:Obce><vf:Obec "
               "gml:id=\"OB.1\"><ns1:Kod>5</ns1:Kod><coi:Kod>9</coi:Kod><obi:Nazev>Děčany</obi:Nazev>"
               "<obi:Geometrie><obi:DefinicniBod><gml:MultiPoint srsName=\"urn:ogc:def:crs:EPSG::5514\">"
               "<gml:pos>-1 -2</gml:pos><gml:posList>-1 -2 -3 -4</gml:posList>"
               "<gml:pos>-744000.25 -1043000.50</gml:pos></gml:MultiPoint></obi:DefinicniBod></obi:Geometrie>"
               "</vf:Obec></vf:Obce>"));
        ASSERT_EQ(s.Prijato.size(), 1u);
        const TPrijato& p = s.Prijato[0];
        // Value 0 stays 0 because the municipality's own obi:Kod is absent; codes under other
        // prefixes are not taken in its place.
        EXPECT_EQ((std::vector<int64_t>{p.Zaznam.Cislo(0), p.Zaznam.Cislo(2), p.Zaznam.Cislo(3)}),
                  (std::vector<int64_t>{0, 0, 0}));
        EXPECT_EQ(p.Zaznam.Text(1), "Děčany");
        // Under 5514 both coordinates change sign, so -744000.25 is stored as 744000.25. The first
        // number of the position goes to DefY and the second to DefX.
        EXPECT_DOUBLE_EQ(D(p.Zaznam, 6), 744000.25);  // DefY
        EXPECT_DOUBLE_EQ(D(p.Zaznam, 7), 1043000.50); // DefX
        // 20 bytes means no ring was stored, so the posList within the definition point left no
        // trace.
        EXPECT_EQ(p.Geometrie.size(), 20u);
    }
}

TEST(RuLoadXml, BuildingDatesAndHouseNumbers) {
    auto stavba = [](const std::string& content) {
        return "<vf:StavebniObjekty><vf:StavebniObjekt gml:id=\"SO.1\"><soi:Kod>1</soi:Kod>" + content +
               "</vf:StavebniObjekt></vf:StavebniObjekty>";
    };
    // The zero in the middle is dropped together with its separator, giving "12;14" and not
    // "12;0;14".
    const std::string cisla = "<soi:CislaDomovni><com:CisloDomovni>12</com:CisloDomovni><com:CisloDomovni>0"
                              "</com:CisloDomovni><com:CisloDomovni>14</com:CisloDomovni></soi:CislaDomovni>";
    // Ten numbers of four digits would join to 49 characters. The expected text stops after 25,
    // which is five times "1001;", so the cut leaves a separator at the end.
    std::string dlouhe = "<soi:CislaDomovni>";
    for (int i = 1001; i <= 1010; ++i)
        dlouhe += "<com:CisloDomovni>" + std::to_string(i) + "</com:CisloDomovni>";
    dlouhe += "</soi:CislaDomovni>";
    struct Case {
        std::string Obsah;
        std::string Cisla;
        double Dokonceni;
    };
    // Dates are counted in days with the time of day as the fraction: 10:20 is 620 minutes, or 620
    // / 1440 of a day.
    const double den = EncodeDateDays(2014, 3, 15);
    // The seconds and the final Z may be left out, but a malformed part voids the whole value: an
    // hour without minutes, or a decimal point without digits, gives 0 and not the date alone.
    // Month 13 gives 0 too. A building without house numbers gets one blank as its text.
    const Case cases[] = {
        {cisla + "<soi:Dokonceni>2014-03-15T10:20:00Z</soi:Dokonceni>", "12;14",
         den + (10 * 60 + 20) / 1440.0},
        {dlouhe + "<soi:Dokonceni>2014-03-15</soi:Dokonceni>", "1001;1002;1003;1004;1005;", den},
        {"<soi:Dokonceni>2014-13-45</soi:Dokonceni>", " ", 0},
        {"<soi:Dokonceni>2014-03-15T10:20</soi:Dokonceni>", " ", den + (10 * 60 + 20) / 1440.0},
        {"<soi:Dokonceni>2014-03-15T10:20:00.5Z</soi:Dokonceni>", " ", den + (36000 + 1200 + 0.5) / 86400.0},
        {"<soi:Dokonceni>2014-03-15T10</soi:Dokonceni>", " ", 0},
        {"<soi:Dokonceni>2014-03-15T10:20:00.</soi:Dokonceni>", " ", 0},
    };
    for (const Case& c : cases) {
        const TZapisovac s = Precist(Vf(stavba(c.Obsah)));
        ASSERT_EQ(s.Prijato.size(), 1u) << c.Obsah;
        EXPECT_EQ(s.Prijato[0].Zaznam.Text(1), c.Cisla) << c.Obsah;
        // The tolerance of 1e-9 day is about 0.09 milliseconds. Half a second is about 5.8e-6 day,
        // so a lost fraction of a second would still be noticed.
        EXPECT_NEAR(D(s.Prijato[0].Zaznam, 9), c.Dokonceni, 1e-9) << c.Obsah;
    }
}

TEST(RuLoadXml, CadastralDataSet) {
    // Only the parcel's MultiSurface names a reference system. Its reference point and the
    // boundary's curve have none and depend on the transform that is already in force.
    const std::string doc =
        "<base:SpatialDataSet xmlns:base=\"urn:base\" xmlns:cp=\"urn:cp\" "
        "xmlns:gml=\"http://www.opengis.net/gml/3.2\""
        " xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
        "<base:member><cp:CadastralParcel gml:id=\"p1\"><cp:areaValue>125</cp:areaValue>"
        "<cp:geometry><gml:MultiSurface "
        "srsName=\"urn:ogc:def:crs:EPSG::5514\"><gml:surfaceMember><gml:Polygon>"
        "<gml:exterior><gml:LinearRing><gml:posList>-1 -2 -3 -4 -1 "
        "-2</gml:posList></gml:LinearRing></gml:exterior>"
        "<gml:interior><gml:LinearRing><gml:posList>-5 -6 -7 -8 -5 "
        "-6</gml:posList></gml:LinearRing></gml:interior>"
        "</gml:Polygon></gml:surfaceMember></gml:MultiSurface></cp:geometry>"
        "<cp:inspireId><base:Identifier><base:localId>CZ.2001</base:localId></base:Identifier></cp:inspireId>"
        "<cp:label> 12/3 "
        "</cp:label><cp:nationalCadastralReference>600016-12/3</cp:nationalCadastralReference>"
        "<cp:referencePoint><gml:Point><gml:pos>-10 -20</gml:pos></gml:Point></cp:referencePoint>"
        "</cp:CadastralParcel></base:member>"
        "<base:member><cp:CadastralZoning "
        "gml:id=\"z1\"><cp:inspireId><base:Identifier><base:localId>CZ.600016"
        "</base:localId></base:Identifier></cp:inspireId><cp:label>Děčany</cp:label></cp:CadastralZoning>"
        "</base:member>"
        "<base:member><cp:CadastralBoundary gml:id=\"b1\"><cp:estimatedAccuracy>0.14</cp:estimatedAccuracy>"
        "<cp:geometry><gml:Curve><gml:segments><gml:LineStringSegment><gml:posList>-1 -2 -3 -4</gml:posList>"
        "</gml:LineStringSegment></gml:segments></gml:Curve></cp:geometry>"
        "<cp:inspireId><base:Identifier><base:localId>CZ.77</base:localId></base:Identifier></cp:inspireId>"
        "<cp:parcel xlink:href=\"#CZ.2001\"/></cp:CadastralBoundary></base:member>"
        "<base:member><cp:CadastralBoundary gml:id=\"b2\"><cp:parcel xlink:href=\"#CZ.1\"/>"
        "<cp:parcel xlink:href=\"#CZ.x\"/><cp:parcel xlink:href=\"#CZ.2\"/><cp:parcel xlink:href=\"#CZ.3\"/>"
        "</cp:CadastralBoundary></base:member></base:SpatialDataSet>";
    const TZapisovac s = Precist(doc, 2);
    // An ASSERT, because the checks below index Prijato from 0 to 3 and rely on this order.
    ASSERT_EQ(s.Poradi(), (std::vector<std::pair<int, int>>{{13, 1}, {14, 1}, {19, 2}}));
    const TRuZaznam& p = s.Prijato[0].Zaznam;
    EXPECT_EQ(p.Cislo(0), 2001);
    // The blanks around the label " 12/3 " are trimmed before it is stored and split into 12 and
    // 3.
    EXPECT_EQ(p.Text(1), "12/3");
    // 600016 is the part of the national reference before the dash, 125 is the areaValue, and 2001
    // from the local id "CZ.2001" ends the key in value 17.
    EXPECT_EQ(
        (std::vector<int64_t>{p.Cislo(2), p.Cislo(3), p.Cislo(4), p.Cislo(8), p.Cislo(13), p.Cislo(17)}),
        (std::vector<int64_t>{12, 3, 125, 600016, 18, 150000000002001}));
    // The point -10 -20 has no srsName; it is negated because 5514 from the geometry before it
    // still applies.
    EXPECT_DOUBLE_EQ(D(p, 14), 10); // DefY
    EXPECT_DOUBLE_EQ(D(p, 15), 20);
    // The exterior ring only, under the parcel's running number.
    EXPECT_EQ(s.Prijato[0].Geometrie.size(), 20u + 4 + 8 + 24 + 4);
    // The parcel's own number 2001 has the low byte 209, so a 1 at this place tells the running
    // number from the parcel's number.
    EXPECT_EQ(s.Prijato[0].Geometrie[8], 1);
    const TRuZaznam& zona = s.Prijato[1].Zaznam;
    EXPECT_EQ(zona.Cislo(0), 600016);
    EXPECT_EQ(zona.Text(1), "Děčany");
    EXPECT_EQ(zona.Cislo(9), 80000000600016);
    const TRuZaznam& h1 = s.Prijato[2].Zaznam;
    // A boundary is numbered by its order in the document. The running number 1 fills value 0 and
    // ends the key, while the local id 77 is kept only in value 1. Values 4 and 5 take the parcels
    // on either side, and a missing second one leaves 0.
    EXPECT_EQ((std::vector<int64_t>{h1.Cislo(0), h1.Cislo(1), h1.Cislo(4), h1.Cislo(5), h1.Cislo(7)}),
              (std::vector<int64_t>{1, 77, 2001, 0, 190000000000001}));
    EXPECT_DOUBLE_EQ(D(h1, 3), 0.14);
    // Each point takes 8 bytes: two points add 16 here, where the parcel's ring of three added 24.
    EXPECT_EQ(s.Prijato[2].Geometrie.size(), 20u + 4 + 8 + 16 + 4) << "the curve as an exterior list";
    const TRuZaznam& h2 = s.Prijato[3].Zaznam;
    // Traced over the references 1, x, 2, 3: 1 goes to value 4, x is passed over, 2 goes to value
    // 5, and 3 then replaces it.
    EXPECT_EQ((std::vector<int64_t>{h2.Cislo(0), h2.Cislo(4), h2.Cislo(5)}), (std::vector<int64_t>{2, 1, 3}))
        << "an unreadable reference skipped, the third and later over the second";
}

TEST(RuLoadXml, ReferenceSystemsAndRecordRules) {
    // A cohesion region takes no definition point; 4258 keeps the transform in force, another code
    // passes the coordinates through; a parcel that ends an OMP-V boundary gets its line type; texts are
    // cut by code points.
    auto pos = [](const char* srs, const char* p) {
        return std::string("<gml:Point srsName=\"") + srs + "\"><gml:pos>" + p + "</gml:pos></gml:Point>";
    };
    // The letter takes two bytes in UTF-8, so a cut counted in bytes would give a different length
    // from one counted in letters.
    std::string rrr;
    for (int i = 0; i < 40; ++i)
        rrr += "ř";
    // The order of the elements matters, since the transform carries over from one record to the
    // next. The region's point is dropped, but its srsName still switches the negation on, and the
    // first Vusc relies on that.
    const TZapisovac s = Precist(Vf(
        "<vf:RegionySoudrznosti><vf:RegionSoudrznosti gml:id=\"RS.1\"><rsi:Kod>1</rsi:Kod>" +
        pos("urn:ogc:def:crs:EPSG::5514", "-1 -2") +
        "</vf:RegionSoudrznosti></vf:RegionySoudrznosti>"
        "<vf:Vusc><vf:Vusc gml:id=\"VC.1\"><vci:Nazev>" +
        rrr + "</vci:Nazev>" + pos("urn:ogc:def:crs:EPSG::4258", "-3 -4") +
        "</vf:Vusc><vf:Vusc gml:id=\"VC.2\">" + pos("urn:ogc:def:crs:EPSG::9999", "-5 -6") +
        "</vf:Vusc></vf:Vusc>"
        "<vf:Parcely><vf:Parcela gml:id=\"PA.1\"><pai:Id>1</pai:Id><pai:Geometrie><pai:OriginalniHraniceOmpv>"
        "<gml:Polygon><gml:exterior><gml:LinearRing><gml:posList>1 2 3 4 1 2</gml:posList></gml:LinearRing>"
        "</gml:exterior></gml:Polygon></pai:OriginalniHraniceOmpv></pai:Geometrie></vf:Parcela></"
        "vf:Parcely>"));
    ASSERT_EQ(s.Poradi(), (std::vector<std::pair<int, int>>{{2, 1}, {3, 2}, {13, 1}}));
    EXPECT_EQ(D(s.Prijato[0].Zaznam, 5) + D(s.Prijato[0].Zaznam, 6), 0.0) << "a region's point is not taken";
    const TRuZaznam& v1 = s.Prijato[1].Zaznam;
    // 31 letters of two bytes each are 62 bytes, out of the 40 letters given.
    EXPECT_EQ(v1.Text(1), rrr.substr(0, 31 * 2));
    EXPECT_DOUBLE_EQ(D(v1, 5), 3) << "4258 keeps the negation of 5514";
    EXPECT_DOUBLE_EQ(D(v1, 6), 4);
    EXPECT_DOUBLE_EQ(D(s.Prijato[2].Zaznam, 5), -5) << "another code passes through";
    EXPECT_DOUBLE_EQ(D(s.Prijato[2].Zaznam, 6), -6);
    // An ordinary parcel boundary in the registry file above has the line type 21900.
    EXPECT_EQ(s.Prijato[3].TypLinie, 21902);
    EXPECT_EQ(s.Prijato[3].Geometrie.size(), 20u + 4 + 8 + 24 + 4);

    // A name of blanks is kept; a second load by the same reader starts in the transform it ended in.
    const std::string vusc =
        "<vf:Vusc><vf:Vusc gml:id=\"VC.1\"><vci:Nazev>   </vci:Nazev><gml:Point%s><gml:pos>"
        "-3 -4</gml:pos></gml:Point></vf:Vusc></vf:Vusc>";
    auto doc = [&](const char* srs) {
        // The template is copied first, so its %s is still there for the second document.
        std::string d = vusc;
        d.replace(d.find("%s"), 2, srs);
        return Vf(d);
    };
    // One reader serves both loads on purpose: the second document names no reference system, and
    // its -3 comes out as 3 only because the negation from the first load is still in force. The
    // result of a load can therefore depend on the file read before it.
    TRU_XmlLoad reader;
    TZapisovac first, second;
    reader.LoadMemory(doc(" srsName=\"urn:ogc:def:crs:EPSG::5514\""), 1, &first);
    reader.LoadMemory(doc(""), 1, &second);
    ASSERT_EQ(second.Prijato.size(), 1u);
    EXPECT_EQ(first.Prijato[0].Zaznam.Text(1), "   ");
    EXPECT_DOUBLE_EQ(D(second.Prijato[0].Zaznam, 5), 3);
}

TEST(RuLoadXml, FaultsPropagateAndASecondLoadHandsTheDeferredAgain) {
    const std::string parcela =
        "<vf:Parcely><vf:Parcela gml:id=\"PA.1\"><pai:Id>1</pai:Id><pai:BonitovaneDily>"
        "<com:BonitovanyDil><com:Vymera>5</com:Vymera></com:BonitovanyDil>"
        "</pai:BonitovaneDily></vf:Parcela></vf:Parcely>";
    const std::string doc = Vf(parcela);
    // The reader does not forget held-back rows after handing them over. The second load gives two
    // rows of kind 20, one from each load, so a caller who wants each row once needs a new reader
    // for each document, as Precist does.
    TRU_XmlLoad reader;
    TZapisovac first, second;
    reader.LoadMemory(doc, 1, &first);
    reader.LoadMemory(doc, 1, &second);
    EXPECT_EQ(first.Poradi(), (std::vector<std::pair<int, int>>{{13, 1}, {20, 1}}));
    EXPECT_EQ(second.Poradi(), (std::vector<std::pair<int, int>>{{13, 1}, {20, 2}}))
        << "the first file's again";

    // Throws on the first record it is given; the reader has to let the exception out with its
    // type unchanged.
    struct TChyba : TRuSink {
        void Zaznam(const TRuZaznam&, const TRN_GeomObj*) override { throw std::runtime_error("sink"); }
    } chyba;
    EXPECT_THROW(TRU_XmlLoad().LoadMemory(doc, 1, &chyba), std::runtime_error);

    TZapisovac sink;
    // Taking off 10 characters breaks the closing tag of the root, after the parcel is complete.
    // The parcel has therefore been handed over by the time the parser fails, while its row of
    // kind 20 was still waiting for the end of the document.
    EXPECT_THROW(TRU_XmlLoad().LoadMemory(doc.substr(0, doc.size() - 10), 1, &sink), platform::EXmlError);
    EXPECT_EQ(sink.Poradi(), (std::vector<std::pair<int, int>>{{13, 1}})) << "no deferred rows after a fault";
    EXPECT_THROW(TRU_XmlLoad().Load("/nonexistent/file.xml", 1, &sink), platform::EXmlError);
    // The sink still holds the one parcel from the broken document, so a size of 1 shows that the
    // file that could not be opened added nothing.
    EXPECT_EQ(sink.Prijato.size(), 1u);
}

TEST(RuLoadXml, NestingDeeperThan32LevelsStopsTheLoad) {
    // The root and Data from Vf take levels 1 and 2, so 31 nested elements reach level 33; 30
    // would end at 32.
    std::string deep;
    for (int i = 0; i < 31; ++i) // the 33rd level
        deep = "<a>" + deep + "</a>";
    // The deep part stands after the complete records, so the error comes once those have been
    // read.
    const std::string doc =
        Vf("<vf:Vusc><vf:Vusc gml:id=\"VC.1\"><vci:Kod>1</vci:Kod></vf:Vusc></vf:Vusc>"
           "<vf:Parcely><vf:Parcela gml:id=\"PA.1\"><pai:Id>1</pai:Id><pai:BonitovaneDily><com:BonitovanyDil>"
           "<com:Vymera>5</com:Vymera></com:BonitovanyDil></pai:BonitovaneDily></vf:Parcela></vf:Parcely>" +
           deep);
    TZapisovac sink;
    TRU_XmlLoad reader;
    // The message is compared as well as the type, hence the explicit try. Without the ADD_FAILURE
    // a load that raised no error would get past this block unnoticed.
    try {
        reader.LoadMemory(doc, 1, &sink);
        ADD_FAILURE() << "no error";
    } catch (const ERuianError& e) {
        EXPECT_STREQ(e.what(), "XML je vnořené hlouběji než 32 úrovní");
    }
    // Records already handed over stay with the sink, but the row of kind 20 is missing although
    // its element was read to the end: held-back rows go out only when the whole document
    // succeeds.
    EXPECT_EQ(sink.Poradi(), (std::vector<std::pair<int, int>>{{3, 1}, {13, 1}}))
        << "nothing after the error";
}

} // namespace
} // namespace tarvo::adrexa
