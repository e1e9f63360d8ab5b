/*
 * Checks the linking of parcel texts from the single decision up to the finished copy. RadniParcel
 * decides from the group settings, level, symbology and characters whether a text is a parcel, and
 * fills a record. RadniMsl gathers such records, lists them in pok.txt and writes a linked copy of
 * the drawing. RadniCopyPass, called directly at the end, needs records that agree with the
 * drawing's texts.
 */
#include "dgn/tools/RadniMsl.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/tools/DgnPcFr.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Files.h"
#include "platform/Path.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvo {
namespace {

using namespace tarvo::test;

// The group number is the index into G. Groups that are not listed keep the defaults of the
// configuration, and the model is returned by value so that a test can go on changing it.
TDgnPcModel Groups(std::initializer_list<std::pair<int32_t, const char*>> on) {
    TDgnPcModel m(DgnPcRadniCfg());
    for (const auto& [g, lvl] : on) {
        m.G[size_t(g)].Box.Checked = true;
        m.G[size_t(g)].Lvl = lvl;
    }
    return m;
}

TEST(RadniMsl, TheFirstGroupOnTheLevelDecides) {
    TDgnPcModel m = Groups({{1, "18"}, {2, "18"}});
    TRadLinkRec1 r;
    // The colour sits above the low eight bits of the symbology word, so 4 << 8 is colour 4.
    ASSERT_TRUE(RadniParcel(m, 18, 4 << 8, "25", r));
    EXPECT_EQ(r.ParcSk, 2) << "group 1 without double numbering is register group 2";
    EXPECT_EQ(r.ParcLink, 200025000);
    m.G[1].Col.Checked = true;
    m.G[1].Colour = "3";
    // Group 2 on the same level has no colour condition and would take the text, but the search
    // does not go on to it.
    EXPECT_FALSE(RadniParcel(m, 18, 4 << 8, "25", r)) << "group 1 decides and refuses colour 4";
    EXPECT_TRUE(RadniParcel(m, 18, 3 << 8, "25", r));
    // Double numbering leaves group 1 as 1, and the link becomes 100000000 + 25 x 1000 + 7.
    m.Dvo[1].Checked = true;
    ASSERT_TRUE(RadniParcel(m, 18, 3 << 8, "25/7", r));
    EXPECT_EQ(r.ParcSk, 1);
    EXPECT_EQ(r.ParcLink, 100025007);

    TDgnPcModel pk = Groups({{4, "20"}, {5, "21"}});
    pk.G[4].Col.Checked = true;
    pk.G[4].Colour = "5";
    EXPECT_TRUE(RadniParcel(pk, 20, 5 << 8, "3", r));
    // Group 4 yields 5 here, just as group 1 yielded 2 above.
    EXPECT_EQ(r.ParcSk, 5);
    EXPECT_FALSE(RadniParcel(pk, 20, 6 << 8, "3", r));
    ASSERT_TRUE(RadniParcel(pk, 21, 6 << 8, "25/", r));
    EXPECT_EQ(r.ParcPod, 0);
    EXPECT_FALSE(RadniParcel(pk, 21, 0, "25/a", r));
    EXPECT_FALSE(RadniParcel(pk, 22, 0, "25", r)) << "no group on the level";
    EXPECT_FALSE(RadniParcel(pk, 21, 0, "9999999", r)) << "beyond a 32-bit MSLINK";
}

TEST(RadniMsl, RepetitionsAreListedAndOnlyTheFirstIsLinked) {
    TTempDirGuard temp;
    TTestDir root;
    const std::string in = root.Write("map/in.dgn", DgnSeed2D());
    {
        TDgnObj d(in, platform::fmOpenReadWrite | platform::fmShareExclusive, nullptr);
        double x = 0;
        for (const char* t : {"25", "7", "25", "25"})
            d.OutText(0, 18, 0, 0, 0, 0, 1, 0, false, 1, 1, 0, {x += 10, 5}, t, false);
    }
    TDgnObj dgn(in, platform::fmOpenRead, nullptr);
    const TDgnPcModel m = Groups({{2, "18"}});
    const std::string out = root.Path + "/out.dgn";
    // The result counts the repetitions too: four records, of which two are linked.
    EXPECT_EQ(RadniMsl(dgn, out, m, 0x1971, 3), 4);
    // The list is written beside the input drawing and not beside the copy.
    std::ifstream pok(root.Path + "/map/pok.txt");
    std::vector<std::string> l;
    for (std::string s; std::getline(pok, s);)
        l.push_back(s.substr(0, s.find('\r')));
    ASSERT_EQ(l.size(), 4u);
    // The lines are sorted by link, so 7 comes first although it is the second text. A leading #
    // marks a repetition.
    EXPECT_EQ(l[0].rfind("2;    7;  0; 200007000;", 0), 0u) << l[0];
    EXPECT_EQ(l[1].rfind("2;   25;  0; 200025000;", 0), 0u) << l[1];
    EXPECT_EQ(l[2].rfind("#2;   25;  0; 200025000;", 0), 0u) << l[2];
    EXPECT_EQ(l[3].rfind("#2;   25;  0; 200025000;", 0), 0u);
    // The last field is compared as a number, since as text 1000 would sort before 999.
    EXPECT_LT(std::stoi(l[1].substr(l[1].rfind(';') + 1)), std::stoi(l[2].substr(l[2].rfind(';') + 1)))
        << "the first text in the file keeps the link";

    TDgnObj copy(out, platform::fmOpenRead, nullptr);
    std::vector<int32_t> links;
    copy.StartElemList();
    while (copy.NextElemHdr())
        if (copy.Elem.ElTyp == 17 && copy.GetElemTelo())
            links.push_back(copy.Elem.nAttrN);
    EXPECT_EQ(links, (std::vector<int32_t>{1, 1, 0, 0}));

    // Records that disagree with the texts stop the copy, which leaves nothing.
    TFile_Rec fw("$.$", platform::fmCreate, 0, int32_t(sizeof(TRadLinkRec1)), 1);
    TRadLinkRec1 r;
    // This is the link of parcel 99, which the drawing does not contain.
    r.ParcLink = 200099000;
    fw.AddRec(&r);
    const std::string bad = root.Path + "/bad.dgn";
    try {
        RadniCopyPass(dgn, bad, m, fw, 0x1971, 3);
        // Without this line the test would pass when nothing is thrown.
        ADD_FAILURE() << "no error";
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "Interni chyba ");
    }
    EXPECT_FALSE(platform::FileExists(bad));
}

} // namespace
} // namespace tarvo
