// The register's parcel information over a register folder written in the test, and the three outputs
// of a description.
#include "cadastre/parcel/EnParc.h"

#include "cadastre/parcel/ParcOpis.h"
#include "cadastre/register/DmEnDat.h"
#include "cadastre/register/tests/EnFolderFixture.h"
#include "platform/Print.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// Each test moves dm to a parcel first and then calls OnChangeParc itself, because nothing here
// does that for it. The labels and list boxes are read only after that call. dm comes from the
// base fixture, so the base SetUp has to run before the drawing name is set, and that name ends up
// in the caption.
class EnParcTest : public test::TEnFolderTest {
protected:
    void SetUp() override {
        TEnFolderTest::SetUp();
        dm.GdsJm = "/data/mapa/Zahori.dgn";
    }
    // Reads the description line by line until Opis0 returns false. RadOpis is zeroed first, so a
    // description left half read cannot shift the result. The checks at the end pin the restart:
    // an empty string and a counter back at 0, which lets a test call this again on the same
    // object.
    static std::vector<std::string> All(TEnParc& p) {
        std::vector<std::string> v;
        std::string s;
        p.RadOpis = 0;
        while (p.Opis0(s))
            v.push_back(s);
        EXPECT_TRUE(s.empty());
        EXPECT_EQ(p.RadOpis, 0) << "starts over";
        return v;
    }
};

TEST_F(EnParcTest, DescriptionOfARegisterParcel) {
    TEnParc p(dm);
    // The key is group * 100000000 + number * 1000 + subdivision, so 200012345 stands for group 2,
    // parcel 12/345.
    ASSERT_TRUE(dm.GotoMslink(2 * 100000000 + 12 * 1000 + 345));
    p.OnChangeParc();
    EXPECT_EQ(p.Caption, "Informace o parcele  KU=Záhoří u Chrobol - Zahori.dgn");
    EXPECT_EQ(p.LbDruh, "KN pozemková");
    EXPECT_EQ(p.LbKvalVym, "z přímo měř. údajů");
    EXPECT_EQ(p.LabPVZ, "12/3 ");
    EXPECT_TRUE(p.TotalsVisible);
    // The totals add up the three valuation rows expected below: 1000 + 500 + 7 = 1507 of area and
    // 12500 + 1550 = 14050 of price. The third row has no price and adds its area alone.
    EXPECT_EQ(p.Label25, "1507   14050 Kč");
    // The whole text is compared, so column blanks count too. An owner whose name cannot be found
    // keeps a line with the identifier and share, and a valuation row without a price keeps its
    // blank columns.
    const std::vector<std::string> want = {
        "                    VÝPIS ÚDAJŮ KATASTRU NEMOVITOSTÍ",
        "Okres:        Prachatice                     Obec: Chroboly",
        "Katastr.území:Záhoří u Chrobol 370337001 693936",
        "======================================================================",
        "     Parcela 2  číslo  12/345",
        "     Číslo popisné            ",
        "     Výměra               1500  z přímo měřených údajů",
        "     Druh pozemku            2  orná půda   ",
        "     Využití                12  skleník-pař.",
        "     Ochrana                20",
        "     Pol.výkazu změn     12/3 ",
        "     Vlastnický vztah        0  vypořádán",
        "     List mapy             5-7",
        "     List vlastnictví       10",
        " Ident  Char  Podíl   Název",
        " 5601011234  1    1/2    Novák Jan,Chroboly 12",
        " 9999999999  1    1/2     vlastník nenalezen",
        "  Bonita    Výměra    BPolVZ    Cena",
        "   50100     1000       12       12500",
        "   50411      500                 1550",
        "   99999        7                     ",
    };
    EXPECT_EQ(All(p), want);
}

TEST_F(EnParcTest, OwnersSharesAndValuationEdges) {
    TEnParc p(dm);
    // 2 12/346: one valuation row, no total; owners with a share of 0 and a "#" inside the identifier.
    ASSERT_TRUE(dm.GotoMslink(2 * 100000000 + 12 * 1000 + 346));
    p.OnChangeParc();
    EXPECT_FALSE(p.TotalsVisible);
    EXPECT_EQ(p.ListBox2, (std::vector<std::string>{"   50100       99                 1238"}));
    EXPECT_EQ(p.ListBox1, (std::vector<std::string>{" 7001011111  1    1/1    Nová,Eva",
                                                    "   1#345678  1           Spolek,Les"}));
    std::vector<std::string> lines = All(p);
    EXPECT_EQ(lines[4], "     Parcela 2  číslo  12/346");

    // 1 7/0: a building parcel without valuation rows, kind 1, change item 0, house number.
    ASSERT_TRUE(dm.GotoMslink(1 * 100000000 + 7 * 1000));
    p.OnChangeParc();
    EXPECT_EQ(p.ListBox2, (std::vector<std::string>{"Bez bonit"}));
    EXPECT_EQ(p.LabPVZ, "0");
    lines = All(p);
    // Subdivision 0 prints neither the slash nor a digit, but the blanks that hold its width
    // remain.
    EXPECT_EQ(lines[4], "     Parcela 1  číslo  7    ");
    EXPECT_EQ(lines[5], "     Číslo popisné         123");
    EXPECT_EQ(lines[6], "     Výměra                230  určena graficky");
    EXPECT_EQ(lines[8], "     Využití               400  obj. bydl.čp");
    EXPECT_EQ(lines[11], "     Vlastnický vztah        4  ve vlastnictví ČR");
    EXPECT_EQ(lines.back(), "Bez bonit");

    // Parts: the part number after two blanks.
    ASSERT_TRUE(dm.GotoMslink(2 * 100000000 + 12 * 1000 + 345));
    // Steps to the following row directly instead of searching by key, so OnChangeParc must be
    // called again before the description is read.
    dm.DBpa.Next();
    p.OnChangeParc();
    EXPECT_EQ(All(p)[4], "     Parcela 2  číslo  12/345  1");

    // Territory 009 has no valuation table: no valuation lines at all.
    dm.SetPorCis(9);
    p.OnChangeParc();
    lines = All(p);
    EXPECT_EQ(lines.back(), " Ident  Char  Podíl   Název");
    EXPECT_EQ(lines[2], "Katastr.území:Chroboly 370337002 654205");
}

// A printer that records what it is told; it can fail at a line.
struct TRecordingPrinter : platform::TPrintTextFile {
    std::vector<std::string> Got;
    // Compared with the number of entries in Got, where font changes count as well as lines; -1
    // never matches, so by default nothing fails.
    int FailAt = -1;
    bool Closed = false;
    void SetFont(const std::string& name, int32_t size, bool bold, bool fixedPitch) override {
        Got.push_back("font " + name + " " + std::to_string(size) + (bold ? " bold" : "") + (fixedPitch ? " fixed" : ""));
    }
    void WriteLine(std::string_view s) override {
        if (static_cast<int>(Got.size()) == FailAt)
            throw platform::EPrintError("out of paper");
        Got.emplace_back(s);
    }
    void Close() override { Closed = true; }
};

TEST(ParcOpis, ProtocolClipboardAndPrinterTakeTheSameLines) {
    const std::vector<std::string> lines = {"A", "", "B"};
    int rad = 0;
    std::vector<std::string> cache;
    // All the outputs below draw on this one generator and share rad and cache. Each expects to
    // begin with "A", so a run has to reach the end of the lines and leave the counter ready for
    // the next.
    const TOpisLine gen = [&](std::string& s) {
        return NextOpisLine(rad, cache, [&] { return lines; }, s);
    };
    std::vector<std::string> prn;
    const TAddPrn add = [&](bool crlf, const std::string& s) { prn.push_back(s + (crlf ? "|" : "")); };
    OpisToPrn(gen, add, false);
    // The bar marks a call with crlf set. Both runs close with an empty line; the flag true drops
    // only the blank line inside the text.
    EXPECT_EQ(prn, (std::vector<std::string>{"A|", "|", "B|", "|"}));
    prn.clear();
    OpisToPrn(gen, add, true);
    EXPECT_EQ(prn, (std::vector<std::string>{"A|", "B|", "|"}));
    EXPECT_EQ(OpisToText(gen, false), "A\n\nB");
    EXPECT_EQ(OpisToText(gen, true), "A\nB");

    TRecordingPrinter p;
    OpisToPrinter(gen, p, true);
    EXPECT_EQ(p.Got, (std::vector<std::string>{"font Curier 12 bold", "", "", "", "          A",
                                               "font Curier 10 bold fixed", "          B"}));
    EXPECT_TRUE(p.Closed);
    TRecordingPrinter failing;
    // The font entry and three blank lines make four entries, so the first line with text is the
    // one that throws.
    failing.FailAt = 4;
    EXPECT_THROW(OpisToPrinter(gen, failing, false), platform::EPrintError);
    EXPECT_TRUE(failing.Closed) << "closed also when writing fails";
}

} // namespace
} // namespace tarvo
