/*
 * Tests the feature table that a TDgnObj keeps in UserFeat, filled from the elements of an opened
 * drawing or from a .dgv file, and the separate table that InitUFeat builds from a feature text
 * file. The .dgv tests write with UserFeatToFile, read with UserFeatFromFile and compare lines or
 * raw bytes. An object made with an empty file name has no drawing behind it, so those tests call
 * InitUserFeat before they touch the table.
 */
#include "dgn/model/DgnObjN.h"

#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "foundation/DMemRec.h"
#include "foundation/DStream.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tarvo {
namespace {

using test::OutsideDgn;
using test::TDgnBytes;
using test::TDgnFileBytes;
using test::TTempFolder;

// Splits at CR LF pairs alone, so a lone CR or LF stays inside its line and spoils the comparison.
// Text after the last pair fails the check and is not returned.
std::vector<std::string> Lines(const std::string& f) {
    const std::vector<uint8_t> b = test::ReadBytes(f);
    std::vector<std::string> v;
    std::string cur;
    for (size_t i = 0; i < b.size(); ++i) {
        if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n') {
            v.push_back(cur);
            cur.clear();
            ++i;
        } else {
            cur += static_cast<char>(b[i]);
        }
    }
    EXPECT_TRUE(cur.empty()) << "every line ends with CR LF";
    return v;
}

// Takes the records raw, Count() times LenRec() bytes, so that a comparison misses no byte of a
// record.
std::vector<uint8_t> TableBytes(TMemRec& t) {
    return std::vector<uint8_t>(t.Memory(), t.Memory() + t.Count() * t.LenRec());
}

TEST(DgnUserFeat, SmallTestRoundTrip) {
    const std::string f = OutsideDgn("smalltest.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    TTempFolder t;
    TDgnObj d(f, fmOpenRead | fmShareDenyNone, nullptr);
    ASSERT_TRUE(d.JeUserFeat);
    ASSERT_EQ(d.UserFeat->Count(), 4);
    const std::string dgv = t.Dir + "/small.dgv";
    d.UserFeatToFile(dgv);
    const std::vector<std::string> l = Lines(dgv);
    // Two header lines and one line for each of the 4 entries make 6, so l[2] is the first entry
    // and l[5] the last.
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0], "[OBJEKTY]");
    EXPECT_EQ(l[1], "#;Lv;Col;W;St   ;F;FCo;Cell  ;Stat;T;Lv;Col;W;St   ;F;Fco;Cell  ;Name               ;Hint");
    EXPECT_EQ(l[2], "1; 1;  0;0;    0;0;  0;  1795;   1;1; 1;  0;0;    0;0;  0;  1795;                   ;");
    EXPECT_EQ(l[5], "2; 2; 83;0;    0;1; 83;      ;   1;2; 2; 83;0;    0;1; 83;      ;                   ;");
    const std::vector<uint8_t> before = TableBytes(*d.UserFeat);
    EXPECT_EQ(d.UserFeatFromFile(dgv), 4);
    EXPECT_EQ(TableBytes(*d.UserFeat), before);
    // The elements now take their entries.
    ASSERT_TRUE(d.GetElement(14, d.Elem));
    EXPECT_EQ(d.Elem.FeatRec.Stat, 1);
}

TEST(DgnUserFeat, FileLines) {
    TTempFolder t;
    TDgnObj d("", 0, nullptr);
    d.InitUserFeat();
    const std::string empty = t.Dir + "/empty.dgv";
    d.UserFeatToFile(empty);
    EXPECT_EQ(Lines(empty).size(), 2u) << "an empty table writes the header lines only";
    // A table of three entries to replace.
    auto entry = [](uint8_t typ, uint8_t lvl, uint8_t col) {
        TUserFeatRec r;
        r.Vyk = {typ, lvl, col, 0, 0, 0, 0, {}};
        r.Uzi = r.Vyk;
        r.Stat = 1;
        return r;
    };
    // These three must be gone after the read: the count of 2 below would not hold if the file's
    // entries were added to them.
    for (const TUserFeatRec& r : {entry(2, 1, 5), entry(2, 2, 6), entry(1, 3, 7)}) {
        d.UserFeat->AppendRecord(&r);
        d.UserFeat->Post();
    }
    const std::string dgv = t.Write("u.dgv", [] {
        // An entry ahead of the first section header is taken, and [OBJEKTY] switches reading on
        // again after [OTHER]. The entry named Short ends without a hint and still counts.
        const std::string s = "2; 1;  5;0;    0;0;  0;      ;  1A;2; 1; 44;0;    0;0;  0;      ;Hranice            ;Hint text\r\n"
                              "# a comment\r\n"
                              "2; x;  6;0;    0;0;  0;      ;   1;2; 2;  6;0;    0;0;  0;      ;Bad level          ;\r\n"
                              "[OTHER]\r\n"
                              "1; 3;  7;0;    0;0;  0;     5;   1;1; 3;  7;0;    0;0;  0;     5;Other section      ;\r\n"
                              "[OBJEKTY]\r\n"
                              "1; 3;  7;0;    0;0;  0;     0;   1;1; 3;  7;0;    0;0;  0;     0;Short\r\n"
                              "2; 2;  6;0;    0;0;  0;      ;   1;2; 2;  6;0;    0;0;  0\r\n";
        return std::vector<uint8_t>(s.begin(), s.end());
    }());
    EXPECT_EQ(d.UserFeatFromFile(dgv), 2) << "the bad level, the other section and the 17 fields are dropped";
    TUserFeatRec r;
    // The type 2 entry is record 1 although it stands first in the file; the type 1 entry goes
    // before it.
    d.UserFeat->ReadRec(&r, 1);
    EXPECT_EQ(r.Vyk.Lvl, 1);
    // The Stat column is hexadecimal: 1A is 1 * 16 + 10 = 26.
    EXPECT_EQ(r.Stat, 26);
    EXPECT_EQ(r.Uzi.Col, 44);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.Name[1]), r.Name[0]), "Hranice");
    const std::string again = t.Dir + "/again.dgv";
    d.UserFeatToFile(again);
    EXPECT_EQ(Lines(again)[3].substr(0, 37), "2; 1;  5;0;    0;0;  0;      ;  1A;2;");
}

TEST(DgnUserFeat, FeatureTextFile) {
    TTempFolder t;
    TDgnObj d("", 0, nullptr);
    d.InitUserFeat();
    const std::string txt = t.Write("f.txt", [] {
        const std::string s = "x;Plot;Hint1;2;1;5;0;0;0;x;x;\r\n"
                              "[INIT]\r\n"
                              "x;Init;;2;9;9;0;0;0;x;x;\r\n"
                              "[OBJEKTY]\r\n"
                              "x;Bunka;;0;4;3;0;0;0;x;x;abc;1;0;4;3;0;0;0;x;x;\r\n";
        return std::vector<uint8_t>(s.begin(), s.end());
    }());
    const std::unique_ptr<TMemRec> u = d.InitUFeat(txt);
    ASSERT_EQ(u->Count(), 2);
    TUserFeatRec r;
    u->ReadRec(&r, 0);
    EXPECT_EQ(r.Vyk.Typ, 0);
    // The name abc is stored in upper case as Radix-50, three characters to a 16-bit word, so the
    // second word stays 0.
    EXPECT_EQ(r.Vyk.Cell, (std::array<uint16_t, 2>{StrToRad50("ABC"), 0}));
    EXPECT_EQ(r.Stat, 1);
    u->ReadRec(&r, 1);
    EXPECT_EQ(r.Vyk.Typ, 2);
    EXPECT_EQ(r.Uzi.Typ, r.Vyk.Typ);
    EXPECT_EQ(r.Uzi.Col, 5) << "a 12-field line keeps the appearance";
}

TEST(DgnUserFeat, EqualFeaturesMakeOneEntry) {
    TTempFolder t;
    TDgnFileBytes b;
    // These two differ in their range alone, which must not tell features apart. The third has 5
    // for 4 in its symbology and gets an entry of its own.
    for (int i = 0; i < 2; ++i) {
        TDgnBytes l(3, 2, 16);
        l.Range(0, 0, 5 + i, 5).Symbology(4, 1, 2);
        b.Add(l);
    }
    TDgnBytes other(3, 2, 16);
    other.Range(0, 0, 1, 1).Symbology(5, 1, 2);
    b.Add(other);
    TDgnObj d(t.Write("eq.dgn", b.Bytes()), fmOpenRead, nullptr);
    EXPECT_EQ(d.UserFeat->Count(), 2);
}

} // namespace
} // namespace tarvo
