/*
 * Checks the export rows of areas as plain data, with no drawing opened: which rows a kind of
 * export yields, how the outline colour is settled against the fill colour, and how the rows
 * travel through a text template and back. Rows are mostly compared as one string of name,
 * parameter bytes and fill type, so a change in any parameter shows up. The template cases build
 * on each other: later calls start from the row as earlier ones left it.
 */
#include "areas/Plochy1_Export.h"

#include "store/DWorkObj_Repos.h" // TKultRec

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TCentrKutlRec0 Radek(const std::string& jmeno, uint8_t lvl = 1) {
    TCentrKutlRec0 r;
    r.Name.Assign(jmeno);
    r.df[epZap] = 1;
    r.df[epLvl] = lvl;
    return r;
}

std::string Parametry(const TCentrKutlRec0& r) {
    std::string s = r.Name.Str();
    // The bytes print in array order, which the expected strings rely on: switch, level, colour,
    // two further values, fill colour.
    for (const uint8_t v : r.df)
        s += " " + std::to_string(v);
    return s + " / " + std::to_string(r.FillTyp);
}

// The rows of each kind: one for the kinds of all areas, for land uses one per land use with a symbol.
TEST(Plochy1Export, TheRowsOfEachKind) {
    std::vector<TKultRec> kultury(3);
    for (size_t i = 0; i < kultury.size(); ++i) {
        kultury[i].IDF = uint16_t(10 + i);
        kultury[i].Name.Assign("k" + std::to_string(i));
    }
    // Counts pair with the land uses by index; the zero drops k1, and k2 then takes level and fill
    // colour 2, its place among the kept rows.
    const std::vector<int32_t> pocet{2, 0, 1};
    struct TPripad {
        int32_t Typ;
        std::vector<std::string> Radky;
    };
    const TPripad pripady[] = {
        {expDgnVse, {" 1 1 0 0 0 0 / 1"}},
        {expDgnRozmezi, {" 1 1 0 0 0 0 / 1"}},
        {expDgnBezKultury, {" 1 1 0 0 0 0 / 1"}},
        {expDgnCislo, {" 1 1 0 0 0 0 / 0"}},
        {expDgnVybrane, {" 1 1 0 0 0 2 / 2"}},
        {expDgnKultura, {"k0 1 1 0 0 0 1 / 2", "k2 1 2 0 0 0 2 / 2"}},
        {13, {}},
    };
    for (const TPripad& p : pripady) {
        std::vector<std::string> radky;
        for (const TCentrKutlRec0& r : RadkyExportu(p.Typ, kultury, pocet))
            radky.push_back(Parametry(r));
        EXPECT_EQ(radky, p.Radky) << p.Typ;
    }
    // The second row carries 12, the identifier of k2, so it comes from the land use and not from
    // the row's position.
    EXPECT_EQ(RadkyExportu(expDgnKultura, kultury, pocet)[1].IDF, 12);
}

// The outline follows a whole fill and differs from a fill with an outline.
TEST(Plochy1Export, TheOutlineColourRules) {
    struct TPripad {
        int32_t Vypln;
        uint8_t Col, ColF, Vysledek;
    };
    // Equal colours under an outlined fill step up by one, 5 to 6, except 127, which steps down to
    // 126.
    const TPripad pripady[] = {
        {VyplnObrys, 127, 127, 126}, {VyplnObrys, 5, 5, 6}, {VyplnObrys, 4, 5, 4},
        {VyplnPlna, 3, 7, 7},        {VyplnZadna, 3, 7, 3},
    };
    for (const TPripad& p : pripady) {
        TCentrKutlRec0 r;
        r.FillTyp = p.Vypln;
        r.df[epCol] = p.Col;
        r.df[epColF] = p.ColF;
        PravidloBarev(r);
        EXPECT_EQ(r.df[epCol], p.Vysledek) << p.Vypln << " " << int(p.Col) << " " << int(p.ColF);
    }
}

// The template written and read into other rows gives the same parameters; a line of six pieces and one of
// an unknown name change nothing; of two rows of a name the first takes the line.
TEST(Plochy1Export, TheTemplateRoundTrip) {
    std::vector<TCentrKutlRec0> radky{Radek("orna puda", 3), Radek("zahrada", 4)};
    radky[0].df[epCol] = 12;
    radky[1].df[epZap] = 0;
    radky[1].df[epColF] = 200;
    const std::string vzor = VzorExportu(radky);
    EXPECT_EQ(vzor, "Jmeno              ;TYP;LVL;COL;SIL;STY;FCOl\r\n"
                    "orna puda          ;  1;  3; 12;  0;  0;  0;\r\n"
                    "zahrada            ;  0;  4;  0;  0;  0;200;\r\n");
    // The reversed order shows that lines find their rows by name, not by position.
    std::vector<TCentrKutlRec0> jine{Radek("zahrada"), Radek("orna puda")};
    ASSERT_TRUE(CtiVzorExportu(vzor + "orna puda;9;9;9;9;9;\r\nles;1;1;1;1;1;1;\r\n", jine));
    EXPECT_EQ(Parametry(jine[0]), Parametry(radky[1]));
    EXPECT_EQ(Parametry(jine[1]), Parametry(radky[0]));
    std::vector<TCentrKutlRec0> nic{Radek("zahrada"), Radek("zahrada")};
    // False means no line was taken; the trailing semicolon of the first line does not count as a
    // seventh piece.
    EXPECT_FALSE(CtiVzorExportu("zahrada;1;2;3;4;5;\r\n\tzahrada ; x;2;3;4;5\r\n", nic));
    EXPECT_EQ(nic[0].df[epLvl], 1);
    EXPECT_TRUE(CtiVzorExportu(" zahrada\t; x;7;3;4;5;6\n", nic)) << "pieces trimmed; a piece not a number kept";
    EXPECT_EQ(Parametry(nic[0]), "zahrada 1 7 3 4 5 6 / 0");
    EXPECT_EQ(nic[1].df[epLvl], 1);
    // True even though no value changes: a line counts as taken once its name and piece count fit.
    EXPECT_TRUE(CtiVzorExportu("zahrada;2;300;-1;32;8;256;\n", nic)) << "values no parameter takes kept";
    EXPECT_EQ(Parametry(nic[0]), "zahrada 1 7 3 4 5 6 / 0");
    EXPECT_TRUE(CtiVzorExportu("zahrada;0;62;255;31;7;0;\n", nic));
    EXPECT_EQ(Parametry(nic[0]), "zahrada 0 62 255 31 7 0 / 0");
}

TEST(Plochy1Export, TheAreaRangeAcceptsADecimalComma) {
    EXPECT_EQ(PlochaZTextu("12,5"), 12.5);
    EXPECT_EQ(PlochaZTextu(" 7 "), 7);
    EXPECT_EQ(PlochaZTextu("1e3"), 1000);
    // The whole text must be one finite number, so a unit, a second comma or "nan" gives no value.
    for (const char* spatne : {"", "abc", "12 m", "1,2,3", "nan"})
        EXPECT_EQ(PlochaZTextu(spatne), std::nullopt) << spatne;
}

} // namespace
} // namespace tarvo
