// The statement of areas built from hand-made plans: the rows of whole, cancelled and divided parcels,
// the area fields, the regulation texts and the part areas too large for the stored row; and the Groma
// file and the refined list of such plans.
#include "geomplan/GpVykaz.h"
#include "geomplan/GpGroma.h"
#include "geomplan/GpSeznamy.h"
#include "platform/Exception.h"

#include "foundation/SIGLIB_CodePage.h"
#include "geomplan/DBgrType.h"
#include "geomplan/UGpDataObj.h"
#include "store/DWorkObj_Plochy.h"
#include "geomplan/tests/GpDrawingTest.h"
#include "geomplan/tests/GpFixture.h" // Val

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace tarvo::test {
namespace {

// A row as its kind and the texts of the columns asked for, "|" between them.
std::string Radek(TGpDataObj& gp, int32_t row, const std::vector<int32_t>& cols) {
    // The first two bytes of a record hold its kind; memcpy takes them out whatever the alignment.
    const auto* b = static_cast<const uint8_t*>(gp.Vykaz.GetRecPtr(row));
    uint16_t kind = 0;
    std::memcpy(&kind, b, 2);
    std::string s = std::to_string(kind);
    // A text row has no columns to compare, so it gives its text alone, as in "99:  a", whatever
    // columns were asked for.
    if (kind == VykazTextRow)
        return s + ":" + AnsiToUtf8(ShortStrAt(b, VykazText));
    // An empty column still adds its bar, so the position in the string tells the column.
    for (int32_t c : cols)
        s += "|" + AnsiToUtf8(ShortStrAt(b, VykazCols[size_t(c)]));
    return s;
}

std::vector<std::string> Radky(TGpDataObj& gp, const std::vector<int32_t>& cols) {
    std::vector<std::string> r;
    for (int32_t i = 0; i < gp.Vykaz.Count(); ++i)
        r.push_back(Radek(gp, i, cols));
    return r;
}

// Builds small plans in memory: Parcela fills the old and new parcel lists, Dil joins their rows
// by index, and Stav turns the result into the statement. Parcels have to be added before the
// parts that refer to them.
class GpVykazTest : public GpDrawingTest {
protected:
    void SetUp() override {
        GpDrawingTest::SetUp();
        // The drawing has to be open before SetGds receives it.
        OpenNew("plan/G.QYD", {Feature(1, 2, "Hranice")});
        O = std::make_unique<TUGpDataObj>();
        O->SetGds(G.get());
        O->StartDily();
    }
    void TearDown() override {
        // O was given a plain pointer to the drawing, so it goes before the base class tears the
        // drawing down.
        O.reset();
        GpDrawingTest::TearDown();
    }

public: // the cases' plans build through these
    static void Parcela(TGpPloMem& t, const TNParCisRec& cc, int32_t plocha, const char* kult = "orná půda") {
        // The graphic area PG and the register area PloUz get the same value. The latter and the
        // land type are set on the row just appended, before Post.
        TPlochaRec2 r = NewPlochaRec();
        r.PG = plocha;
        r.Pom1_.ccN = cc;
        t.AddPl(t.Count(), r, 0);
        t.Rec(t.Count() - 1).PloUz = plocha;
        t.Rec(t.Count() - 1).kult.Assign(Utf8ToAnsi(kult));
        t.Post();
    }
    // A part of old parcel old (row kn) into new parcel nov (row knN); its label is the new parcel's.
    void Dil(const TNParCisRec& old, int32_t kn, const TNParCisRec& nov, int32_t knN, double pDil,
             int32_t pDilUz) {
        TDilPlochGPN d;
        d.ciKn.ccN = old;
        d.ciKn.ind = kn;
        d.ciKnN.ccN = nov;
        d.ciKnN.ind = knN;
        // By default the label is the new parcel itself, which the statement shows as an empty
        // label or as "celá".
        d.ciDil = d.ciKnN;
        // Row -2 stands for no parcel of the older register on that side; a case that needs one
        // overwrites it.
        d.ciPk.ind = d.ciPkN.ind = -2;
        // The old parcel's area is read from its row, so row kn must exist by now.
        d.pKn = O->GplKn->Rec(kn).PloUz;
        d.pDil = pDil;
        d.pDilUz = pDilUz;
        O->dily.AppendRecord(&d);
        O->dily.Post();
    }
    // Old parcel 10 divided into 10/1 and 10/2 by two parts of these graphic and user areas.
    void Rozdel(int32_t plocha, double pDil1, double pDil2, int32_t uz1, int32_t uz2) {
        Parcela(*O->GplKn, Cislo(10), plocha);
        // Adding 0.5 before the cast rounds to whole units: 1000.2 gives 1000 and 544.8 gives 545,
        // which together make the old 1545.
        Parcela(*O->GplKnN, Cislo(10, 1), int32_t(pDil1 + 0.5));
        Parcela(*O->GplKnN, Cislo(10, 2), int32_t(pDil2 + 0.5));
        Dil(Cislo(10), 0, Cislo(10, 1), 0, pDil1, uz1);
        Dil(Cislo(10), 0, Cislo(10, 2), 1, pDil2, uz2);
    }
    // Sorts the collected parts, then writes the statement from them; the order matters because
    // the rows follow the sorted parts. The returned plan belongs to O and lasts only as long as
    // it does.
    TGpDataObj& Stav(const TVykazVolby& v = {}) {
        O->UrciRadky();
        TvorVykaz(*O, v);
        return *O->FAgp;
    }
    std::unique_ptr<TUGpDataObj> O;
};

// Of each area only the units column is compared (3, 8 and 17), so 1545 shows as 45 and 100 as 00.
// Columns 0, 5 and 12 hold the old parcel, the new parcel and the part's parcel, 18 the label.
const std::vector<int32_t> Plochy = {0, 3, 5, 8, 12, 17, 18};
// With the older register's parcel and the title deed.
const std::vector<int32_t> PlochyLv = {0, 3, 5, 8, 12, 13, 14, 17, 18};

TEST_F(GpVykazTest, RowsFollowTheOldAndNewParcelsOfEachGroup) {
    // In the expected rows kind 4 carries the totals, kind 3 ends a block of parcel rows, and kind
    // 1 stands just above a group's sum row.
    struct TCase {
        const char* name;
        std::function<void(GpVykazTest&)> plan;
        std::vector<std::string> rows; // kind|old|units|new|units|part's parcel|units|label
        TVykazVolby volby = {};
        const std::vector<int32_t>* cols = &Plochy;
    };
    const std::vector<TCase> cases = {
        {"a whole old parcel renumbered",
         [](GpVykazTest& t) {
             Parcela(*t.O->GplKn, Cislo(10), 100);
             Parcela(*t.O->GplKnN, Cislo(10, 1), 100);
             t.Dil(Cislo(10), 0, Cislo(10, 1), 0, 100.04, 100);
         },
         {"3|10|00|10/1|00|10|00|celá", "4||00||00|||"}},
        {"a cancelled parcel divided in two",
         [](GpVykazTest& t) {
             t.Rozdel(1545, 1000.2, 544.8, 1000, 545);
             // With this bit set the old parcel gets a row of its own marked "zaniká". Without it,
             // as in the label case below, parcel 10 shares the first row with 10/1.
             t.O->GplKn->Rec(0).Stat_PlN |= 0x2;
         },
         {"0|10|45|zaniká||||", "2|||10/1|00|10|00|", "3|||10/2|45|10|45|", "4||45||45|||"}},
        {"three old parcels merged into one",
         [](GpVykazTest& t) {
             // Three parts of 7 meet in one new parcel, so a sum row with 21 in the part column
             // follows them.
             for (int32_t pc : {10, 11, 12})
                 Parcela(*t.O->GplKn, Cislo(pc), 7);
             Parcela(*t.O->GplKnN, Cislo(10), 21);
             for (int32_t i = 0; i < 3; ++i)
                 t.Dil(Cislo(10 + i), i, Cislo(10), 0, 7, 7);
         },
         {"0|10| 7|10|21|10| 7|celá", "0|11| 7|zaniká||11| 7|celá", "1|12| 7|zaniká||12| 7|celá",
          "3||||||21|", "4||21||21|||"}},
        {"two groups: the first's sum row is a group's end",
         [](GpVykazTest& t) {
             for (int32_t pc : {10, 11, 12})
                 Parcela(*t.O->GplKn, Cislo(pc), 7);
             Parcela(*t.O->GplKnN, Cislo(10), 14);
             Parcela(*t.O->GplKnN, Cislo(12), 7);
             // Parts of 10 and 11 go into new parcel 10 and need a sum row, 7 + 7 = 14. Parcel 12
             // passes to itself by a single part and gets none; the total is 21.
             t.Dil(Cislo(10), 0, Cislo(10), 0, 7, 7);
             t.Dil(Cislo(11), 1, Cislo(10), 0, 7, 7);
             t.Dil(Cislo(12), 2, Cislo(12), 1, 7, 7);
         },
         {"0|10| 7|10|14|10| 7|celá", "1|11| 7|zaniká||11| 7|celá", "2||||||14|", "3|12| 7|12| 7|12| 7|celá",
          "4||21||21|||"}},
        {"a label that is no parcel number",
         [](GpVykazTest& t) {
             t.Rozdel(100, 60, 40, 60, 40);
             // PartAt hands out a copy, so the changed label has to be stored again with
             // SetPartAt. An empty number with row 99 cannot be resolved and prints as "chyba".
             TDilPlochGPN d = PartAt(t.O->dily, 1);
             d.ciDil.ccN = {};
             d.ciDil.ind = 99;
             SetPartAt(t.O->dily, 1, d);
         },
         {"2|10|00|10/1|60|10|60|", "3|||10/2|40|10|40|chyba", "4||00||00|||"}},
        {"a new parcel not identified: one row for its group",
         [](GpVykazTest& t) {
             Parcela(*t.O->GplKn, Cislo(10), 50);
             Parcela(*t.O->GplKn, Cislo(11), 50);
             Parcela(*t.O->GplKnN, Cislo(10), 100);
             // The group shrinks to one row with empty part columns, yet the total counts both old
             // parcels: 50 + 50 shows as 00, where a single one would show 50.
             t.O->GplKnN->Rec(0).NeIdent = 1;
             t.Dil(Cislo(10), 0, Cislo(10), 0, 50, 50);
             t.Dil(Cislo(11), 1, Cislo(10), 0, 50, 50);
         },
         {"3|11|50|10|00|||", "4||00||00|||"}},
        {"the title deeds on request",
         [](GpVykazTest& t) {
             t.Rozdel(100, 60, 40, 60, 40);
             t.O->GplKn->Rec(0).Stat_PlN |= 0x2;
             // The deed is set on the old parcel only, and the rows of both its parts repeat it.
             t.O->GplKn->Rec(0).LvN = 55;
         },
         {"0|10|00|zaniká||||55||", "2|||10/1|60|10||55|60|", "3|||10/2|40|10||55|40|", "4||00||00|||||"},
         {true},
         &PlochyLv},
        {"the older register's block",
         [](GpVykazTest& t) {
             t.Rozdel(100, 60, 40, 60, 40);
             // The block needs both this flag and parcels in GplPk. Parcel 77 is in the old and
             // the new list and stays, 78 is only in the old one and shows "zaniká". The block
             // follows the totals after an empty row and its heading.
             t.O->PkStav = true;
             t.O->nPK = 2;
             Parcela(*t.O->GplPk, MakeNParCis(0, 693936, 4, 0, 0, 0, 77, 2), 30);
             Parcela(*t.O->GplPk, MakeNParCis(0, 693936, 4, 0, 0, 0, 78, 2), 20);
             Parcela(*t.O->GplPkN, MakeNParCis(0, 693936, 4, 0, 0, 0, 77, 2), 30);
             t.O->GplPk->Rec(0).LvN = 7;
         },
         {"0||||||PK staré|||", "2|10|00|10/1|60|10|||60|", "3|||10/2|40|10|||40|", "4||00||00|||||",
          "0|||||||||", "99:  Parcely zjednodušené evidence.  ", "0|77|30|77|30|||7||",
          "3|78|20|zaniká||||||"},
         {false, false, "PK staré"},
         &PlochyLv},
        {"an easement plan: a row per part",
         [](GpVykazTest& t) {
             // There are no new parcels in such a plan, so the parts are joined to old rows only,
             // by IndKn and ciKn. The second part of parcel 10 leaves the old number blank, and no
             // totals row is written.
             t.O->FAgp->GpSpecial = 1;
             Parcela(*t.O->GplKn, Cislo(10), 100);
             Parcela(*t.O->GplKn, Cislo(11), 100);
             t.O->GplKn->Rec(1).LvN = 9;
             for (int32_t i : {0, 0, 1}) {
                 TDilPlochGPN d;
                 d.IndKn = i;
                 d.ciKn = t.O->GplKn->Rec(i).ci2;
                 d.ciKn.ind = i;
                 d.ciPk.ind = d.ciPkN.ind = d.ciKnN.ind = -2;
                 t.O->dily.AppendRecord(&d);
                 t.O->dily.Post();
             }
         },
         {"0|10||||10||||", "2|||||10||||", "3|11||||11||9||"},
         {},
         &PlochyLv},
    };
    for (const TCase& c : cases) {
        // One object serves all the cases, and each counts its parcels from row 0, so the lists
        // must start empty. The flags are reset by hand, or the settings of the last cases would
        // carry over to any case added after them.
        O->StartDily();
        O->FAgp->DilPlochN.Clear(); // the previous case's parts
        O->FAgp->GpSpecial = 0;
        O->PkStav = false;
        O->nPK = 0;
        c.plan(*this);
        EXPECT_EQ(Radky(Stav(c.volby), *c.cols), c.rows) << c.name;
    }
}

TEST(GpVykaz, AnAreaIsSplitIntoHectaresHundredsAndUnits) {
    // The first group that is not zero is written without padding and the later ones with two
    // digits: 10001 gives 1, 00, 01 and 305 gives 3, 05. Units standing alone are padded with a
    // space instead, and zero still shows its units.
    const struct {
        int32_t A;
        std::array<std::string, 3> f;
    } cases[] = {{123456, {"12", "34", "56"}},
                 {10001, {"1", "00", "01"}},
                 {305, {"", "3", "05"}},
                 {7, {"", "", " 7"}},
                 {0, {"", "", " 0"}}};
    for (const auto& c : cases)
        EXPECT_EQ(VymeraHaAM(c.A), c.f) << c.A;
}

TEST_F(GpVykazTest, APartWithoutAUserAreaKeepsItsGraphicAreaBesideItsRow) {
    // The user areas are 0, which makes the statement fall back on the graphic areas.
    Rozdel(1305, 1000.0, 305.25, 0, 0);
    TGpDataObj& gp = Stav();
    // Areas are in hundredths here: 1000.00 becomes 100000, above the 65535 a 16-bit word can
    // hold, so the word stays 0 and the value is kept in VykazDil. 305.25 becomes 30525 and fits.
    for (const auto& [row, setiny, word] : {std::tuple{0, 100000, 0}, {1, 30525, 30525}}) {
        EXPECT_EQ(gp.PlochaDilu(row), setiny) << row;
        uint16_t w = 0;
        // The area word lies in bytes 2 and 3, right after the kind.
        std::memcpy(&w, static_cast<const uint8_t*>(gp.Vykaz.GetRecPtr(row)) + 2, 2);
        EXPECT_EQ(w, word) << "the stored word of row " << row;
    }
    // The area columns show the graphic area, for the grid and for the pages alike.
    const auto area = [&gp](int32_t row) {
        std::string grid, page;
        for (int32_t c = 15; c <= 17; ++c)
            grid += gp.VykazBunka(c, row) + "|";
        // StatementCell takes no row and reads the current record, so GetRec has to select it
        // first.
        gp.Vykaz.GetRec(row);
        for (int32_t c = 15; c <= 17; ++c)
            page += gp.StatementCell(c) + "|";
        EXPECT_EQ(page, grid) << row;
        return grid;
    };
    EXPECT_EQ(area(0), "|10|00|") << "1000.00 m²";
    EXPECT_EQ(area(1), "|3|05|");
    // Without VykazDil only the stored rows are left. Row 1 still finds its area in the word, row
    // 0 has none and falls back to its stored columns.
    gp.VykazDil.clear();
    EXPECT_EQ(gp.PlochaDilu(0), 0) << "a row read back holds only the word";
    EXPECT_EQ(gp.PlochaDilu(1), 30525);
    EXPECT_EQ(area(0), "|| 0|") << "its stored area columns";
}

TEST_F(GpVykazTest, TheRegulationTextsEndTheStatementAndReplaceTheEarlierOnes) {
    // One undivided parcel gives two rows, the parcel and the totals, so the regulation texts
    // start at row 2.
    Parcela(*O->GplKn, Cislo(10), 100);
    Parcela(*O->GplKnN, Cislo(10, 1), 100);
    Dil(Cislo(10), 0, Cislo(10, 1), 0, 100, 100);
    O->FAgp->TxtVyhlasky = {Utf8ToAnsi("Oprávněný: dle listiny"),
                            Utf8ToAnsi("Druh věcného břemene: dle listiny")};
    TGpDataObj& gp = Stav();
    std::vector<std::string> rows = Radky(gp, {});
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2], "99:  Oprávněný: dle listiny");
    EXPECT_EQ(rows[3], "99:  Druh věcného břemene: dle listiny");

    // The tilde splits a text into rows. The empty segment after b stops the line, so c is lost,
    // but the next text is still taken. Of the 300 characters 223 fit after the two leading
    // spaces.
    gp.TxtVyhlasky = {"a~b~~c", std::string(300, 'x')};
    PridejTexty(gp);
    rows = Radky(gp, {});
    ASSERT_EQ(rows.size(), 5u) << "the old texts go, an empty segment ends its line";
    EXPECT_EQ(rows[2], "99:  a");
    EXPECT_EQ(rows[3], "99:  b");
    EXPECT_EQ(rows[4], "99:  " + std::string(223, 'x'));
    // VykazDil stays parallel to the rows, text rows included: 2 statement rows and 3 text rows
    // give 5 entries.
    EXPECT_EQ(gp.VykazDil.size(), 5u);

    // Sixty segments, s0 to s59, go in; the 51 kept ones end with s50.
    std::string dlouhy = "s0";
    for (int i = 1; i < 60; ++i)
        dlouhy += "~s" + std::to_string(i);
    gp.TxtVyhlasky = {dlouhy};
    PridejTexty(gp);
    rows = Radky(gp, {});
    ASSERT_EQ(rows.size(), 2u + 51u) << "a line gives at most 51 rows";
    EXPECT_EQ(rows.back(), "99:  s50");
}

TEST_F(GpVykazTest, TheStatementGoesIntoThePlanWithItsParcelsAndParts) {
    Rozdel(100, 60, 40, 60, 40);
    TGpDataObj& gp = Stav();
    // Building the statement also copies the parcels and the sorted parts into the plan itself,
    // and the header's count of new parcels follows.
    EXPECT_EQ(gp.GPloKn.size(), 1u);
    EXPECT_EQ(gp.GPloKnN.size(), 2u);
    EXPECT_EQ(Val(gp.Hdr.KnNCount), 2);
    EXPECT_EQ(gp.DilPlochN.Count(), 2);
    std::vector<int32_t> ordinals;
    for (int32_t i = 0; i < gp.Vykaz.Count(); ++i) {
        int32_t n = 0;
        // Bytes 4 to 7 hold the row's ordinal, which equals its position and runs on through the
        // totals row.
        std::memcpy(&n, static_cast<const uint8_t*>(gp.Vykaz.GetRecPtr(i)) + 4, 4);
        ordinals.push_back(n);
    }
    EXPECT_EQ(ordinals, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(GpVykazTest, NoOlderRegisterBlockIsWrittenWithoutItsParcels) {
    Rozdel(1000, 600.2, 399.8, 600, 400);
    // The statement is built twice from the same parts, so the comparison also shows that the
    // second run replaces the rows and does not append to them.
    const std::vector<std::string> bez = Radky(Stav(), {0, 5});
    O->PkStav = true;
    O->nPK = 1; // counted, but no parcel of the older register was collected
    EXPECT_EQ(Radky(Stav(), {0, 5}), bez);
}

// The Groma file of hand-made plans: the settings of the title block, part numbers and the older register.
class GpGromaTest : public GpVykazTest {
protected:
    std::vector<std::string> Sekce(const std::string& name) {
        // The file is composed anew on each call, so a test sees its latest changes. A section
        // runs from the line after its heading to the next empty line or the end.
        const std::vector<std::string> all = DoGromy(*O);
        std::vector<std::string> lines;
        auto i = std::find(all.begin(), all.end(), "[" + name + "]");
        for (++i; i < all.end() && !i->empty(); ++i)
            lines.push_back(*i);
        return lines;
    }
    std::string Klic(const std::string& key) {
        // The key is compared with its "=" so that a longer key with the same beginning does not
        // match. The fallback text can equal no expected line.
        for (const std::string& l : DoGromy(*O))
            if (l.rfind(key + "=", 0) == 0)
                return l;
        return "<none>";
    }
};

TEST_F(GpGromaTest, TheTitleBlockGivesTheSettingsAndAnEasementPlanItsFlag) {
    TGpPopiska4& g = O->FAgp->GP;
    // The outer spaces are there to be trimmed; the two halves are then joined by a single space.
    // The maker's name comes out in quotes, the title does not.
    g.pro.Pro1.Assign(Utf8ToAnsi("  rozdělení"));
    g.pro.Pro2.Assign("pozemku  ");
    g.Zhot[0].Assign("  Geodet");
    g.Zhot[1].Assign("s.r.o.");
    O->FAgp->ZPMZ.CisloKU = 693936;
    O->FAgp->ZPMZ.SourSystem = 3;
    EXPECT_EQ(Klic("Nazev"), "Nazev=rozdělení pozemku");
    EXPECT_EQ(Klic("Zhotovil"), "Zhotovil=\"Geodet s.r.o.\"");
    EXPECT_EQ(Klic("CilsoKu"), "CilsoKu=693936");
    EXPECT_EQ(Klic("SourSystem"), "SourSystem=1");
    EXPECT_EQ(Klic("VecneBremeno"), "VecneBremeno=0");
    O->FAgp->GpSpecial = 1;
    EXPECT_EQ(Klic("VecneBremeno"), "VecneBremeno=1");
}

TEST_F(GpGromaTest, PartNumbersFollowTheirOwnParcelsAndATextLabelNamesItsPart) {
    // The fifth argument is the part number printed after D and the sixth the subdivision after
    // the slash: 10D2 for the old parcel, 10/1D3 for the new one.
    Parcela(*O->GplKn, MakeNParCis(0, 693936, 0, 0, 2, 0, 10, 2), 140);
    Parcela(*O->GplKnN, MakeNParCis(0, 693936, 0, 0, 3, 1, 10, 2), 100);
    // The new parcel's code 2 gives its area the type "2 - S-JTSK". The part into the missing
    // parcel 11 has no such row and falls back to "0 - graficky".
    O->GplKnN->Rec(0).kval = 2;
    Dil(O->GplKn->Rec(0).ci2.ccN, 0, O->GplKnN->Rec(0).ci2.ccN, 0, 99.6, 100);
    // A part into parcel 11, missing from the new state, labelled with the text "A".
    Dil(O->GplKn->Rec(0).ci2.ccN, 0, Cislo(11), 5, 40.2, 40);
    TDilPlochGPN d = PartAt(O->dily, 1);
    // PART is filled only when the label differs from the new parcel: the first part keeps its own
    // label and leaves PART empty.
    d.ciDil.ccN = TextToNParCis("A", 693936);
    SetPartAt(O->dily, 1, d);
    O->UrciRadky();
    std::vector<std::string> kn = Sekce("KN");
    // Only the content of the lines is compared, so they are put into a fixed order.
    std::sort(kn.begin(), kn.end());
    EXPECT_EQ(
        kn,
        (std::vector<std::string>{
            "OLDPARC=10D2,NEWPARC=10/1D3,PART=,AREA1=100,DETTYPE1=\"2 - S-JTSK\",AREA2=100,DETTYPE2=\"0 - "
            "graficky\",MAPSHEET=\"\",ADJ=2",
            "OLDPARC=10D2,NEWPARC=11,PART=A,AREA1=40,DETTYPE1=\"0 - graficky\",AREA2=40,DETTYPE2=\"0 - "
            "graficky\",MAPSHEET=\"\",ADJ=2"}));
    // Now three parts are collected but only two were sorted by UrciRadky, and the export refuses
    // to run.
    O->dily.AppendRecord(&d); // a part not sorted yet
    O->dily.Post();
    EXPECT_THROW(DoGromy(*O), platform::Exception) << "no part is left out";
    // Parts collected again, as many as before, but not sorted since.
    const TDilPlochGPN a = PartAt(O->dily, 0), b = PartAt(O->dily, 1);
    // The parts were copied out first because StartDily empties the list. With two parts in it
    // again, comparing the counts alone would not show that they are unsorted.
    O->StartDily();
    for (const TDilPlochGPN& p : {a, b}) {
        O->dily.AppendRecord(&p);
        O->dily.Post();
    }
    EXPECT_THROW(DoGromy(*O), platform::Exception) << "no stale sorted parts";
}

TEST_F(GpGromaTest, AKeptOlderRegisterParcelPassingPartsToTwoNewParcelsIsListedOnce) {
    const TNParCisRec pk = MakeNParCis(0, 693936, 4, 0, 1, 0, 77, 2); // part 1 of PK parcel 77
    Parcela(*O->GplKn, Cislo(10), 100);
    Parcela(*O->GplKnN, Cislo(10, 1), 60);
    Parcela(*O->GplKnN, Cislo(10, 2), 40);
    // The same number in the old and the new list makes the parcel a kept one.
    Parcela(*O->GplPk, pk, 100);
    Parcela(*O->GplPkN, pk, 100);
    Dil(Cislo(10), 0, Cislo(10, 1), 0, 60.2, 60);
    Dil(Cislo(10), 0, Cislo(10, 2), 1, 39.8, 40);
    for (int32_t i = 0; i < 2; ++i) {
        TDilPlochGPN d = PartAt(O->dily, i);
        // Both parts point to row 0 of the older register on the old side, while ciPkN keeps its
        // -2. The parcel is thus reached twice and must still give a single DPE line.
        d.ciPk.ccN = pk;
        d.ciPk.ind = 0;
        SetPartAt(O->dily, i, d);
    }
    O->UrciRadky();
    EXPECT_EQ(Sekce("DPE"),
              (std::vector<std::string>{
                  "PARC=77D1,AREA=100,LVNUM=0,ORIGIN=PK,CORR=,NOADJ=,INCOMPL=0,DISAPPEAR=2,PARID=\"\""}));
    // The percent sign marks the place of the area, the only value that varies in this tail.
    const std::string tail = ",DPEPART=,AREA1=%,DETTYPE1=\"\",AREA2=,DETTYPE2=\"\",MAPSHEET=\"\",ADJ=2";
    const auto line = [&](const std::string& head, const char* area) {
        std::string t = tail;
        return head + t.replace(t.find('%'), 1, area);
    };
    // The parcel itself comes first, without KN parcels and area, then its two parts with their
    // user areas 60 and 40.
    EXPECT_EQ(Sekce("DPEParts"),
              (std::vector<std::string>{line("OLDPARC=,NEWPARC=,NEWPART=,DPEPARC=77", ""),
                                        line("OLDPARC=10,NEWPARC=10/1,NEWPART=,DPEPARC=77", "60"),
                                        line("OLDPARC=10,NEWPARC=10/2,NEWPART=,DPEPARC=77", "40")}));
}

TEST_F(GpVykazTest, TheRefinedListHoldsTheParcelsWhoseAreaChangedByMoreThanAHalfHundredth) {
    Parcela(*O->GplKn, Cislo(45), 120);
    // The limit is 0.005: parcel 44 changed by 0.004 and is left out, 45 by 0.01 and is listed.
    // Parcels 46 and 47 each appear in one list only, so they have no pair to compare.
    const std::vector<TZpresPlocha> pred = {{Cislo(44), 120.004}, {Cislo(45), 120.01}, {Cislo(46), 80}};
    const std::vector<TZpresPlocha> po = {{Cislo(44), 120.000}, {Cislo(45), 120.00}, {Cislo(47), 70}};
    // The start value -1 cannot be a count, so the 1 checked below must have been set by the call.
    int32_t rozdilu = -1;
    const auto lines = ZpresneneParcely(*O, pred, po, rozdilu);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines,
              (std::vector<std::string>{"Katuze;ParCis;PloDB;Graf ISKN;Graf Zpres;Rozdil",
                                        "693936;45;120;120.01;120.00;0.01", ";Soucty;;120.01;120.00;0.01"}))
        << "44 differs too little, 46 and 47 are not the same parcel";
    EXPECT_EQ(rozdilu, 1);
    // The second list is one parcel shorter than the first. No list is returned then, and the
    // count goes back from 1 to 0.
    EXPECT_FALSE(ZpresneneParcely(*O, pred, {po[0], po[1]}, rozdilu)) << "a faulty drawing";
    EXPECT_EQ(rozdilu, 0);
    // The folder stays, and the whole extension gives way to the new ending.
    EXPECT_EQ(ZpresneneJmeno("/a/b/K.QYD2"), "/a/b/K_zpres.csv");
}

} // namespace
} // namespace tarvo::test
