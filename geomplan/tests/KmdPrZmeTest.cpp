// The assignment of a map change: the limits the map's parameters give, the origin text with its scale, the
// pair being entered, a pair stored twice keeping one row, the list's rows, the protocol, and the drawings
// offered for both sides.
#include "geomplan/KmdPrZme.h"

#include "display/DGBroker.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DSysUtil_Records.h"      // RecordsCtx
#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard
#include "foundation/tests/TestFolders.h"
#include "pointlists/DGdsSez1.h" // TGdsSez0
#include "pointlists/SezObj0.h"  // CreateSezObj
#include "store/tests/QydBuilder.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/SeznamZdroje.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// Outside S-JTSK the limit is code 8's whatever the scale; with S-JTSK the chosen code's.
TEST(KmdPrZme, TheLimitOfTheMapsParameters) {
    const struct {
        int32_t soustava, kod, mer;
        int32_t trida, omMer;
        double mezni;
    } cases[] = {{2, 5, 3, 5, 0, 1.00},
                 {2, 1, 0, 1, 0, 0.08},
                 {0, 5, 0, 8, 1250, 2.00},
                 {1, 3, 3, 8, 2880, 2.00},
                 {1, 5, 2, 8, 2500, 2.00}};
    for (const auto& c : cases) {
        TKmdParam p;
        p.Soustava = c.soustava;
        p.Kod = c.kod;
        p.MerItem = c.mer;
        EXPECT_EQ(p.OmTrida(), c.trida);
        EXPECT_EQ(p.OmMer(), c.omMer);
        EXPECT_NEAR(p.Mezni(), c.mezni, 1e-9);
    }
    EXPECT_EQ(PuvodSMeritkem("Grafická mapa ", 3), "Grafická mapa 1 : 2880");
    EXPECT_EQ(PuvodSMeritkem("Grafická mapa", 3), "Grafická mapa");
    EXPECT_EQ(PuvodSMeritkem("", 0), "");
}

// The pair being entered: the sketch side starts at the database point, no deviation until both are set; a
// second save of the same numbers changes only the identical flag of its row.
TEST(KmdPrZme, ThePairsAndTheirRows) {
    TKmdPrirazeni k(1.0, 2);
    k.Vezmi(true, "1", {0, 0});
    EXPECT_EQ(k.Uloz(false).Radek, -1) << "one point is no pair";
    EXPECT_TRUE(k.Radky().empty());
    k.Reset();
    EXPECT_TRUE(k.Vezmi(true, "123456789012345678", {10, 20}));
    EXPECT_EQ(k.Rec().CbS, "123456789012345678") << "kept whole";
    EXPECT_EQ(k.Rec().BoN.X, 10) << "the line from the point to itself";
    EXPECT_EQ(k.OdchText(), "");
    EXPECT_EQ(k.MezniText(), "1.00");
    EXPECT_FALSE(k.Vezmi(true, "123456789012345678", {10, 20})) << "the same point";
    EXPECT_TRUE(k.Vezmi(false, "7", {13, 24}));
    EXPECT_EQ(k.OdchText(), "5.00");
    EXPECT_EQ(k.Rec().Stat, 3);
    TKmdPrirazeni::TUlozeni u = k.Uloz(false);
    EXPECT_TRUE(u.Pridan);
    EXPECT_EQ(k.Rec().Stat, 0) << "the entry starts again";
    EXPECT_EQ(k.Fsta, 1);

    k.Vezmi(true, "123456789012345678", {11, 21});
    k.Vezmi(false, "7", {11, 21});
    u = k.Uloz(true);
    EXPECT_FALSE(u.Pridan);
    EXPECT_EQ(u.Radek, 0);
    ASSERT_EQ(k.Radky().size(), 1u);
    EXPECT_EQ(k.Radky()[0].Stat, 7);
    EXPECT_DOUBLE_EQ(k.Radky()[0].odch, 5.0) << "the row's points stay";
    EXPECT_EQ(k.Radek(0), "123456789012345 7  Ident.       5.00   1.00");
    k.PrepniIdent(0);
    EXPECT_EQ(k.Radek(0), "123456789012345 7               5.00   1.00");
    k.Zrus(0);
    EXPECT_TRUE(k.Radky().empty());

    // Two versions of one number, alike in their first 15 characters, are two pairs.
    for (const char* verze : {"123456789012.001", "123456789012.002"}) {
        k.Vezmi(true, verze, {0, 0});
        k.Vezmi(false, "7", {0, 1});
        EXPECT_TRUE(k.Uloz(false).Pridan) << verze;
    }
    ASSERT_EQ(k.Radky().size(), 2u);
    EXPECT_EQ(k.Radek(1), "123456789012.00 7               1.00   1.00") << "shown in 15 characters";
}

TEST(KmdPrZme, TheProtocol) {
    TKmdParam p;
    p.Soustava = 1;
    p.Puvod = "Grafická mapa 1 : 2880";
    TKmdPrirazeni k(p.Mezni(), 2);
    const std::string dashes(72, '-');
    const std::vector<std::string> empty = k.Protokol(p);
    ASSERT_EQ(empty.size(), 10u) << "the head and three dashed lines";
    EXPECT_EQ(empty[2], "SV.Štěpán             Grafická mapa 1 : 2880                  8");
    EXPECT_EQ(empty[4], "                        1. Přiřazení změny");
    EXPECT_EQ(empty[5], dashes);
    EXPECT_EQ(empty[8], dashes);
    EXPECT_EQ(empty[9], dashes);
    k.Vezmi(true, "12", {0, 0});
    k.Vezmi(false, "13", {0, 1.5});
    k.Uloz(true);
    const std::vector<std::string> l = k.Protokol(p);
    ASSERT_EQ(l.size(), 12u);
    EXPECT_EQ(l[9], "");
    EXPECT_EQ(l[10], "          12           13       *          1.50           2.00");
    EXPECT_EQ(l[11], dashes);
}

// Work drawings and coordinate-list layers are offered, names cut by characters; work drawings flagged 2 or
// 4, of an edit or raster type, and sources of other kinds are not.
TEST(KmdPrZme, TheDrawingsOfferedForBothSides) {
    StartBroker();
    TGDBroker broker;
    const TTempDirGuard temp; // the list is written through a temporary file
    const TTestDir& root = temp.Root;
    const TBuf b = DrawingOf({LineOf(115, {{0, 0, 0, 0}, {100, 100, 0, 1}})});
    const auto drawing = [&](const std::string& name) {
        const std::string file = root.Write(name + ".QYD2", std::string(b.begin(), b.end()));
        return broker.InsertComponent(TGdsPoly::CreateObj(&broker, file, {}, otReadOnly, ss_qyd2, true,
                                                          RecordsCtx().DataLoadPar, true));
    };
    // The broker's own edit layer comes first; it is no candidate either.
    TGDSource* offered = drawing("zmena");
    offered->SetSName(std::string(70, 'x') + "Přiřazení změny");
    drawing("skryta")->DSFlag = 2;
    drawing("dalsi")->DSFlag = 4;
    drawing("upravy")->SetSourceType("Edit");
    drawing("snimek")->SetSourceType("xBitmapx");
    std::string lok = "Praha";
    uint8_t orez = 0;
    const std::string xyz = root.Path + "/body.XYZ";
    CreateSezObj(xyz, fmCreate, lok, orez, 7, 0, {});
    const auto list = CreateDS<TGdsSez0>(&broker, xyz, fmOpenRead | fmShareDenyNone, lok, orez, 0);
    const auto other = CreateDS<TFakeSource>(&broker, "Qyd");
    const std::vector<TBroGdsDesc> v = KandidatiZmeny(broker);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].gds, offered);
    EXPECT_EQ(v[0].typ, offered->SourceType());
    EXPECT_EQ(v[0].nazev, std::string(70, 'x') + "Přiřazení") << "79 characters";
    EXPECT_EQ(v[1].gds, list.get());
    // A side is found again by its list's open number, and no more once that list has closed.
    const uint64_t otevreni = SeznamZdroje(list.get())->Otevreni();
    EXPECT_EQ(ZdrojSeznamu(broker, otevreni), list.get());
    EXPECT_EQ(SeznamZdroje(other.get()), nullptr);
    EXPECT_EQ(ZdrojSeznamu(broker, 0), nullptr);
    broker.DelGDS(list.get(), false);
    EXPECT_EQ(ZdrojSeznamu(broker, otevreni), nullptr);
}

} // namespace
} // namespace tarvo::test
