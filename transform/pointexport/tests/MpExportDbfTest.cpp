// DBF points: a template's fields filled by the items proposed for their names, nulls where a point has no
// value, the refusals, and the table as the dBASE layer and GDAL read it.
#include "ExportKit.h"

#include "foundation/DbfUtil.h"
#include "platform/Dbf.h"
#include "platform/testsupport/TestFiles.h"
#include "transform/pointexport/MpExport.h"

#include <fstream>
#include <limits>
#include <variant>

namespace tarvo::test {
namespace {

using platform::TFieldValue;

class ExportDbf : public ExportFixture {
protected:
    // A ".CRT" template of the lines "NAME TYPE LENGTH DECIMALS".
    std::string Vzor(const std::string& lines) {
        const std::string f = Path("vzor.CRT");
        std::ofstream(f, std::ios::binary) << lines;
        return f;
    }
    // The table's values by field name, a record after another.
    static std::vector<std::map<std::string, std::string>> Radky(const std::string& f) {
        const platform::TDbfTable t(f);
        std::vector<std::map<std::string, std::string>> r;
        for (uint32_t i = 0; i < t.RecordCount(); ++i) {
            auto& m = r.emplace_back();
            for (int32_t k = 0; k < t.FieldCount(); ++k)
                m[t.Field(k).Name] = t.IsNull(i, k) ? "null" : t.AsString(i, k);
        }
        return r;
    }
};

// CISLO, Y, X, Z of a list without positions need no choice; CHKRESBA and STAV their constants; TRIDA the
// quality without its sign; a numeric field without an item or constant 0, a text one nothing.
TEST_F(ExportDbf, ATemplateOfAListWithoutPositionsIsFilledByItsNames) {
    TBodSpec a(84, 12, 1000.25, 2000.5), b(85, 3, 1010, 2010);
    a.z = 250.5;
    b.ko = -4;
    MakeList({a, b}, "body.XYZ");
    TMpExport e;
    e.WmSeznam(List.get());
    ASSERT_TRUE(e.CtiVzor(Vzor("CISLO N 5 0\nY N 12 2\nX N 12 2\nZ N 8 2\nchkresba C 4 0\nSTAV N 1 0\n"
                               "TRIDA N 2 0\nYMER N 12 2\nPOCET N 3 0\nPOZN C 10 0\n")));
    EXPECT_TRUE(e.JeVzor);
    const int32_t navrh[] = {5, 6, 7, 8, 0, 0, 9, 0, 0, 0};
    for (int32_t i = 0; i < e.st1->Count(); ++i)
        EXPECT_EQ(e.st1->GetPomInd(i), navrh[i]) << e.st1->GetFieldName(i);
    const std::string out = Path("out.dbf");
    e.ExportDbf(out);
    EXPECT_FALSE(e.JeVzor) << "OK waits for a template again";
    const auto r = Radky(out);
    ASSERT_EQ(r.size(), 2u);
    const std::map<std::string, std::string> prvni = {
        {"CISLO", "12"},     {"Y", "1000.25"}, {"X", "2000.50"}, {"Z", "250.50"},  {"CHKRESBA", "9000"},
        {"STAV", "1"},       {"TRIDA", "3"},   {"YMER", "0.00"},     {"POCET", "0"}, {"POZN", "null"}};
    EXPECT_EQ(r[0], prvni);
    EXPECT_EQ(r[1].at("TRIDA"), "4");
    EXPECT_EQ(r[1].at("CHKRESBA"), "9000");
    EXPECT_EQ(r[1].at("STAV"), "1");
}

// In a list with positions: KKOBR null for a quality 0, positions null for a point without them.
TEST_F(ExportDbf, AListWithPositionsLeavesNullsWhereAPointHasNone) {
    TBodSpec a(84, 12), b(84, 13);
    a.ko = 0;
    b.ko = 2;
    b.kp = 1;
    b.pol = {3000.5, 4000.25};
    MakeList({a, b});
    TMpExport e;
    e.WmSeznam(List.get());
    ASSERT_TRUE(e.CtiVzor(Vzor("KKOBR N 2 0\nYPOL N 12 2\nXPOL N 12 2\nZPOL N 8 2\nKKPOL N 2 0\nTP N 2 0\n")));
    const int32_t navrh[] = {9, 16, 17, 18, 19, 9};
    for (int32_t i = 0; i < e.st1->Count(); ++i)
        EXPECT_EQ(e.st1->GetPomInd(i), navrh[i]) << e.st1->GetFieldName(i);
    const std::string out = Path("out.dbf");
    e.ExportDbf(out);
    const auto r = Radky(out);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], (std::map<std::string, std::string>{{"KKOBR", "null"},
                                                        {"YPOL", "null"},
                                                        {"XPOL", "null"},
                                                        {"ZPOL", "null"},
                                                        {"KKPOL", "null"},
                                                        {"TP", "null"}}));
    EXPECT_EQ(r[1].at("KKOBR"), "2");
    EXPECT_EQ(r[1].at("YPOL"), "4000.25");
    EXPECT_EQ(r[1].at("XPOL"), "3000.50");
    EXPECT_EQ(r[1].at("KKPOL"), "1");
}

// DATUM is the point's day; no date (0), a damaged day number and a year a "D" field cannot hold are null.
TEST_F(ExportDbf, TheDateOfAPointAndItsNulls) {
    MakeList({TBodSpec(84, 1)}, "body.XYZ");
    TMpExport e;
    e.WmSeznam(List.get());
    ASSERT_TRUE(e.CtiVzor(Vzor("DATUM D 8 0\n")));
    ASSERT_EQ(e.st1->GetPomInd(0), 10);
    const struct {
        double dt;
        TFieldValue v;
    } cases[] = {
        {45000.75, platform::TDate{2023, 3, 15}},
        {2958465, platform::TDate{9999, 12, 31}},
        {0, {}},
        {std::numeric_limits<double>::quiet_NaN(), {}},
        {std::numeric_limits<double>::infinity(), {}},
        {1e300, {}},
        {2958466, {}},
        {-693594, {}},
    };
    for (const auto& c : cases) {
        e.Fbo.DT = c.dt;
        EXPECT_EQ(e.HodnotaDbf(0), c.v) << c.dt;
    }
}

// A template read for a list with positions is proposed again when another list is handed over: its items
// are the new list's (a list without positions has no ZPOL and KKPOL, and its Y is the image's YOBR);
// the same list handed over again keeps the user's choices.
TEST_F(ExportDbf, ANewListProposesTheTemplateAgain) {
    MakeList({TBodSpec(84, 1)});
    TMpExport e;
    e.WmSeznam(List.get());
    ASSERT_TRUE(e.CtiVzor(Vzor("Y N 12 2\nYOBR N 12 2\nZPOL N 8 2\nKKPOL N 2 0\nKOD N 3 0\n")));
    const auto polozky = [&] {
        std::vector<int32_t> p;
        for (int32_t i = 0; i < e.st1->Count(); ++i)
            p.push_back(e.st1->GetPomInd(i));
        return p;
    };
    EXPECT_EQ(polozky(), (std::vector<int32_t>{0, 6, 18, 19, 0}));
    e.st1->SetPomInd(4, 15);
    e.WmSeznam(List.get());
    EXPECT_EQ(polozky(), (std::vector<int32_t>{0, 6, 18, 19, 15}));
    const std::unique_ptr<TXyzObj0> prvni = std::move(List);
    MakeList({TBodSpec(84, 2)}, "body.XYZ");
    e.WmSeznam(List.get());
    ASSERT_EQ(e.PolSez.size(), 18u);
    EXPECT_EQ(polozky(), (std::vector<int32_t>{6, 0, 0, 0, 0}));
    EXPECT_TRUE(e.JeVzor) << "the template stays read";
}

// A missing template or another kind reads nothing; a 15-digit list is refused; a value the field cannot
// take ends the export with the layer's message, the records before it kept.
TEST_F(ExportDbf, RefusalsAndAValueThatDoesNotFit) {
    TBodSpec a(84, 1, 10, 20), b(84, 2, 100000, 20);
    MakeList({a, b}, "body.XYZ");
    TMpExport e;
    e.WmSeznam(List.get());
    EXPECT_FALSE(e.CtiVzor(Path("none.CRT")));
    const std::string txt = Path("vzor.TXT");
    std::ofstream(txt) << "Y N 3 0\n";
    EXPECT_FALSE(e.CtiVzor(txt));
    EXPECT_FALSE(e.JeVzor);
    ASSERT_TRUE(e.CtiVzor(Vzor("CISLO N 5 0\nY N 3 0\n")));
    const std::string out = Path("out.dbf");
    std::string zprava;
    try {
        e.ExportDbf(out);
    } catch (const platform::EDbfError& x) {
        zprava = x.what();
    }
    ASSERT_FALSE(zprava.empty());
    const auto r = Radky(out);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].at("Y"), "10");
    EXPECT_EQ(r[1].at("CISLO"), "2") << "the failed record keeps what it took";
    // A table that cannot be saved either still reports the value.
    ASSERT_TRUE(e.CtiVzor(Vzor("CISLO N 5 0\nY N 3 0\n")));
    try {
        e.ExportDbf(Path("chybi/out.dbf"));
        ADD_FAILURE() << "no error";
    } catch (const std::exception& x) {
        EXPECT_EQ(x.what(), zprava);
    }
    e.FSezTyp = ss_qy15;
    ASSERT_TRUE(e.CtiVzor(Vzor("CISLO N 5 0\n")));
    try {
        e.ExportDbf(Path("qy.dbf"));
        ADD_FAILURE() << "exported";
    } catch (const platform::Exception& x) {
        EXPECT_STREQ(x.what(), "15 mistne cislo neni podporovano !");
    }
}

TEST_F(ExportDbf, AnOutsideReaderReadsTheRows) {
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogrinfo";
    TBodSpec a(84, 12, 1000.25, 2000.5), b(85, 3, 1010, 2010);
    MakeList({a, b}, "body.XYZ");
    TMpExport e;
    e.WmSeznam(List.get());
    ASSERT_TRUE(e.CtiVzor(Vzor("CISLO N 5 0\nY N 12 2\nCHKRESBA C 4 0\n")));
    e.ExportDbf(Path("out.dbf"));
    const std::string info = RunTool("ogrinfo -ro -al '" + Path("out.dbf") + "' 2>&1");
    EXPECT_NE(info.find("Feature Count: 2"), std::string::npos) << info;
    EXPECT_NE(info.find("Y (Real) = 1000.25"), std::string::npos) << info;
    EXPECT_NE(info.find("CHKRESBA (String) = 9000"), std::string::npos) << info;
}

} // namespace
} // namespace tarvo::test
