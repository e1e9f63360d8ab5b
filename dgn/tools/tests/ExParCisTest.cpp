/*
 * Writes small drawings with parcel texts and takes them through the export step by step: Collect
 * reads the texts, NextRun and ResolveRun alternate until NextRun returns nothing, and Save writes
 * the texts that were kept. The steps share the exporter's records and the caller's err list, to
 * which they append, so a check on err.back() holds only right after the step it follows. The
 * second test ends at Collect, on a drawing without parcel texts.
 */
#include "dgn/tools/ExParCis.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/tools/DgnPcFr.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Files.h"
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvo {
namespace {

using namespace tarvo::test;

TEST(ExParCis, RunsOfOneMslinkAreResolvedAndTheKeptTextsExported) {
    TTempDirGuard temp;
    TTestDir root;
    const std::string in = root.Write("map/in.dgn", DgnSeed2D());
    {
        // The inner block closes this exclusive, writable handle before the same file is opened
        // for reading below.
        TDgnObj d(in, platform::fmOpenReadWrite | platform::fmShareExclusive, nullptr);
        double x = 0;
        // Six of the eight texts read as parcels. The second 25 and the second 99 make the two
        // duplicates, while 25/3a and +25 fail the format.
        for (const auto& [lvl, t] : std::vector<std::pair<uint8_t, const char*>>{{18, "25"},
                                                                                 {18, "7"},
                                                                                 {18, "25"},
                                                                                 {18, "25/3a"},
                                                                                 {18, "+25"},
                                                                                 {19, "30/4"},
                                                                                 {18, "99"},
                                                                                 {18, "99"}})
            d.OutText(0, lvl, 0, 0, 0, 0, 1, 0, false, 1, 1, 0, {x += 10, 5}, t, false);
    }
    TDgnObj dgn(in, platform::fmOpenRead, nullptr);
    TDgnPcModel g(DgnPcExportCfg());
    // With Dvo[1] checked, 30/4 on level 19 stays in group 1 and gets the link 100030004; level 18
    // gives group 2.
    g.Dvo[1].Checked = true;
    g.DvoClick(1);
    g.G[1].Lvl = "19";
    g.G[2].Lvl = "18";
    g.FieldChanged();
    ASSERT_TRUE(g.OK()) << g.ErrTx;

    std::vector<std::string> err;
    TExParCis w(dgn, err);
    ASSERT_TRUE(w.Collect(g, 4, 7));
    EXPECT_EQ(w.Message, "Nalezeno 6 parcelních čísel 2 duplicit");
    int bad = 0;
    for (const std::string& l : err)
        bad += l.find(" - chybný formát") != std::string::npos;
    EXPECT_EQ(bad, 2) << "25/3a and +25";
    EXPECT_EQ(err.front().rfind("\"25/3a\" ", 0), 0u);
    ASSERT_EQ(w.ErrList.size(), 2u);

    // A run holds the texts that share one link, so 7 and 30/4, which occur once, form none.
    std::vector<std::string> run = w.NextRun();
    ASSERT_EQ(run.size(), 2u);
    EXPECT_EQ(run[0].rfind("2    25/000 ", 0), 0u) << run[0];
    EXPECT_EQ(err.back(), "Chyba číslo 1");
    // The argument is the place in the run of the text to keep. Keeping 1 excludes the first 25,
    // and err gains one line for each of the two texts.
    w.ResolveRun(1);
    EXPECT_NE(err[err.size() - 2].find("-vyloučena"), std::string::npos) << "the first text is excluded";
    EXPECT_EQ(err.back().find("-vyloučena"), std::string::npos);
    run = w.NextRun();
    ASSERT_EQ(run.size(), 2u);
    EXPECT_EQ(run[0].rfind("2    99/000 ", 0), 0u) << "the highest MSLINK's run comes last";
    w.ResolveRun(0);
    EXPECT_TRUE(w.NextRun().empty());
    EXPECT_EQ(w.Message, "Duplicity odstraněny");

    const std::string out = root.Path + "/out.dgn", txt = root.Path + "/out.txt";
    // The result is the number of kept texts: 6 readings less 2 exclusions.
    EXPECT_EQ(w.Save(out, txt, 0x5E62), 4);
    std::ifstream f(txt);
    std::vector<std::string> l;
    for (std::string s; std::getline(f, s);)
        l.push_back(s.substr(0, s.find('\r')));
    ASSERT_EQ(l.size(), 4u);
    const auto line = [&](int skup, int cis, int pod, int link, int i) {
        const TExParCisRec* r = nullptr;
        // An excluded text has the same link as the kept one, so the link alone could pick the
        // wrong coordinates; ParStat 0 singles out the kept record.
        for (int32_t k = 0; k < w.Count(); ++k)
            if (w.Rec(k).MsLink == link && w.Rec(k).ParStat == 0)
                r = &w.Rec(k);
        EXPECT_NE(r, nullptr) << i;
        return r ? platform::Format("%d;%d;%d;0;4;7;%d;%0.2f;%0.2f", {skup, cis, pod, link, r->P.Y, r->P.X})
                 : "";
    };
    // The lines follow the drawing and not the links: 30/4 has the lowest link but stands third.
    EXPECT_EQ(l[0], line(2, 7, 0, 200007000, 0));
    EXPECT_EQ(l[1], line(2, 25, 0, 200025000, 1));
    EXPECT_EQ(l[2], line(1, 30, 4, 100030004, 2));
    EXPECT_EQ(l[3], line(2, 99, 0, 200099000, 3));

    TDgnObj copy(out, platform::fmOpenRead, nullptr);
    std::vector<int32_t> links;
    copy.StartElemList();
    while (copy.NextElemHdr())
        if (copy.Elem.ElTyp == 17 && copy.GetElemTelo())
            links.push_back(copy.Elem.nAttrN);
    // The entries match the eight texts in order. The first 25 and the second 99 lost their runs,
    // and the two misformatted texts were never linked.
    EXPECT_EQ(links, (std::vector<int32_t>{0, 1, 1, 0, 0, 1, 1, 0}));
}

TEST(ExParCis, NoParcelTextEndsTheWizard) {
    TTempDirGuard temp;
    TTestDir root;
    const std::string in = root.Write("in.dgn", DgnSeed2D());
    TDgnObj dgn(in, platform::fmOpenRead, nullptr);
    TDgnPcModel g(DgnPcExportCfg());
    g.G[2].Box.Checked = true;
    g.GroupClick(2);
    std::vector<std::string> err;
    TExParCis w(dgn, err);
    // Finding nothing is reported by the return value, and the count goes to both Message and err.
    EXPECT_FALSE(w.Collect(g, 1, 1));
    EXPECT_EQ(w.Message, "Nalezeno 0 parcelních čísel");
    EXPECT_EQ(err, std::vector<std::string>{"Nalezeno 0 parcelních čísel"});
}

} // namespace
} // namespace tarvo
