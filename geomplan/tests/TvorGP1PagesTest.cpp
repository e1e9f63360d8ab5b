// The plan window's page logic without widgets: the map kinds by the drawing's edit mode and what each
// page change recomputes.
#include "geomplan/TvorGP1Pages.h"
#include "geomplan/GpSeznamy.h"

#include "foundation/DMemRec_ParCis.h"   // ParCisCsvRadka
#include "foundation/DSysUtil_Parcels.h" // MakeNParCis

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

using TAkce = TTvorGP1Pages::TAkce;

// Kinds 1, 4 and 5 survive in VFK editing, 2 and 3 outside it. A stored kind that does not fit the
// mode, or is unknown like 7, becomes 0, so the user has to choose again.
TEST(TvorGP1Pages, TheMapKindsFollowTheDrawingsEditMode) {
    struct TCase {
        int32_t stored;
        bool editVfk;
        int32_t start;
    };
    // Naming TCase in the first entry gives the list its element type; the bare braces after it
    // depend on that.
    for (const TCase c : {TCase{2, true, 0},
                          {3, true, 0},
                          {1, true, 1},
                          {4, true, 4},
                          {5, true, 5},
                          {2, false, 2},
                          {3, false, 3},
                          {1, false, 0},
                          {5, false, 0},
                          {0, false, 0},
                          {7, true, 0}})
        EXPECT_EQ(TTvorGP1Pages::StartKind(c.stored, c.editVfk), c.start) << c.stored << " " << c.editVfk;
}

TEST(TvorGP1Pages, WithoutAKindOnlyThePromptShows) {
    // A new object has no kind chosen and is on the start page. The visibility answers follow
    // TypGP as soon as it is assigned, with no refresh call.
    TTvorGP1Pages p;
    EXPECT_TRUE(p.PromptVisible());
    EXPECT_FALSE(p.NextVisible());
    EXPECT_FALSE(p.BackVisible());
    p.TypGP = 2;
    EXPECT_FALSE(p.PromptVisible());
    EXPECT_TRUE(p.NextVisible());
    EXPECT_TRUE(p.PkVisible());
    p.TypGP = 5;
    EXPECT_FALSE(p.PkVisible()) << "no older register for the digital kinds";
}

TEST(TvorGP1Pages, OnlyEnteringTheParcelPageFromTheStartRerunsTheCandidates) {
    // One object walks through all the steps, so their order matters: the action depends on the
    // page being left as well as the one entered. Page 1 gives Kandidati from page 0, but Nic from
    // pages 2 and 3.
    TTvorGP1Pages p;
    p.TypGP = 2;
    EXPECT_EQ(p.Prejdi(1), TAkce::Kandidati);
    EXPECT_TRUE(p.BackVisible());
    EXPECT_TRUE(p.NextVisible());
    EXPECT_EQ(p.Prejdi(2), TAkce::Tabulky);
    EXPECT_TRUE(p.NextVisible());
    EXPECT_EQ(p.Prejdi(3), TAkce::Vykaz);
    EXPECT_FALSE(p.NextVisible()) << "the last page";
    EXPECT_EQ(p.Prejdi(1), TAkce::Nic) << "back keeps the checks";
    // After a move OldPg already holds the page entered, from which the next Prejdi judges its
    // direction.
    EXPECT_EQ(p.OldPg, 1);
    EXPECT_EQ(p.Prejdi(2), TAkce::Tabulky) << "the tables are always rebuilt";
    EXPECT_EQ(p.Prejdi(1), TAkce::Nic);
    EXPECT_EQ(p.Prejdi(0), TAkce::Nic);
    EXPECT_EQ(p.Prejdi(1), TAkce::Kandidati);
}

// The list of affected parcels: its name from the cadastral area and the survey record, its lines.
TEST(TvorGP1Pages, TheAffectedParcelsListNamesItsAreaAndRecord) {
    // The record number is padded to five digits after the area: 600725 and 123 give 600725 00123
    // without the space. With record 0 the result is a message, not a file name, so a caller has
    // to tell them apart.
    EXPECT_EQ(DotceneCsvJmeno(600725, 123), "GP60072500123.CSV");
    EXPECT_EQ(DotceneCsvJmeno(600725, 0), "chybi KU ZPMZ");
    // Zero parts become empty fields but keep their semicolons, so a line has seven fields either
    // way.
    EXPECT_EQ(ParCisCsvRadka(NParCisToVfkA(MakeNParCis(0, 600725, 0, 0, 0, 0, 45, 2))), "600725;2;45;;;;");
    EXPECT_EQ(ParCisCsvRadka(NParCisToVfkA(MakeNParCis(0, 600725, 3, 600800, 2, 4, 45, 1))),
              "600725;1;45;4;2;3;600800");
}

} // namespace
} // namespace tarvo::test
