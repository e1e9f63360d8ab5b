/*
 * Runs a table of made-up features through the grouping and compares the name of the group each
 * one lands in. A row becomes one Feature, SkupinaFeat gives its group number and SkupinaJmeno
 * turns that number into the text compared, so both functions are checked in one step. Rows do not
 * depend on each other, and a new rule needs just a new row. The columns that play no part in a
 * row hold "x" or 0.
 */
#include "appearance/UVidetObj.h"

#include "store/FeatQyd.h"
#include "store/tests/CatalogueBuilder.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// Every rule of the grouping, one feature each.
TEST(VidetObj, FeatureTypesFallIntoTheirGroups) {
    struct Case {
        uint8_t Typ;
        const char* Name;
        uint16_t TopN;
        uint32_t MskT;
        uint8_t mu1;
        const char* Group;
    };
    // Close rows pin the limits of a rule: with TopN 1, mask 0x80 and 0x7F part two groups, and
    // the text "Kód BPEJ" changes group between mu1 10 and 11.
    const Case cases[] = {
        {Fea_None, "x", 0, 0, 0, "Neznámé"},
        {Fea_Point, "x", 0, 0, 4, "Zn KN"},
        {Fea_Point, "x", 0, 0, 10, "Zn KN"},
        {Fea_Point, "x", 0, 0, 28, "Kultury"},
        {Fea_Point, "x", 0, 0, 6, "Kultury"},
        {Fea_Point, "x", 0, 0, 21, "Zn bodové"},
        {Fea_Point, "x", 0, 0, 22, "Zn liniové"},
        {Fea_Point, "x", 0, 0, 3, "Nezařazené"},
        {Fea_Line, "x", 1, 0x80, 0, "Vnitřní kresba"},
        {Fea_Line, "x", 1, 0x7F, 0, "Parcely"},
        {Fea_Line, "x", 1, 0x8000, 0, "Parcely"}, // only the first byte of the mask counts
        {Fea_Line, "x", 2, 0, 0, "Další KN"},
        {Fea_Line, "x", 3, 0, 0, "Bonity"},
        {Fea_Line, "x", 4, 0, 0, "Uživ_1"},
        {Fea_Line, "x", 5, 0, 0, "Uživ_2"},
        {Fea_Line, "x", 6, 0, 0, "Sítě"},
        {Fea_Line, "x", 7, 0, 0, "Nezařazené"},
        {Fea_Area, "x", 0, 0, 0, "Areály"},
        {Fea_Centr, "x", 0, 0, 0, "Centroidy"},
        {Fea_Text, "Kód BPEJ", 0, 0, 10, "Bonity"},
        {Fea_Text, "kód BPEJ", 0, 0, 10, "Popis KN"}, // case-sensitive
        {Fea_Text, "Číslo", 0, 0, 11, "Popis KN"},
        {Fea_Text, "Výška bodu", 0, 0, 3, "Výškopis"},
        {Fea_Text, "Kód BPEJ", 0, 0, 11, "Popis KN"},
        {Fea_Text, "Popis", 0, 0, 3, "Popis další"},
        {Fea_Dim, "x", 0, 0, 0, "Kóty"},
        {Fea_Pcb, "x", 0, 0, 0, "PČB"},
        {Fea_Fill, "x", 0, 0, 0, "Výplně"},
        {Fea_Plot, "x", 0, 0, 0, "Ploty"},
        {Fea_Pvb, "x", 0, 0, 0, "Výškopis"},
        {Fea_Sraf, "x", 0, 0, 0, "Výškopis"},
        {Fea_NaznacMer, "x", 0, 0, 0, "Nezařazené"},
    };
    // A failed row does not stop the loop. The casts to int print the uint8_t values as numbers,
    // not characters.
    for (const Case& c : cases)
        EXPECT_EQ(SkupinaJmeno(SkupinaFeat(Feature(1, c.Typ, c.Name, c.TopN, c.MskT, c.mu1))), c.Group)
            << int(c.Typ) << " " << c.Name << " " << c.TopN << " " << int(c.mu1);
    // Numbers 0 and 23 belong to no group and give an empty name.
    EXPECT_EQ(SkupinaJmeno(0), "");
    EXPECT_EQ(SkupinaJmeno(23), "");
}

} // namespace
} // namespace tarvo::test
