// The plan's header: its setters and clearing, and the header file (.gpl) written and read back.
#include "geomplan/GpDataN.h"

#include "foundation/SIGLIB_CodePage.h"
#include "geomplan/tests/GpFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tarvo::test {
namespace {

using GpDataNTest = GpTest;

// Exercises a plan header object first in memory and then through .gpl files in the test's own
// folder. This first test needs no file: it changes the map kind and looks at the coordinate
// system that follows from it. The two after it load headers, one from a file that SaveToFile
// wrote and one from text typed in the test, so that saving and the repairs made on loading are
// checked apart. The fixture's 1250 codec must be set while they run, because header files and
// short strings hold ANSI bytes.
TEST_F(GpDataNTest, TheMapKindSetsTheCoordinateSystemOnlyWhenItChanges) {
    TGpDataObjN h;
    h.SetTypGP(4);
    EXPECT_EQ(h.SourSyst(), 1);
    // Set apart from the 1 that kind 4 gives, so that the repeated SetTypGP(4) would be caught if
    // it put 1 back over the user's choice.
    h.SetSourSyst(2);
    h.SetTypGP(4);
    EXPECT_EQ(h.SourSyst(), 2) << "the same kind again";
    h.SetTypGP(3);
    EXPECT_EQ(h.SourSyst(), 3);
    h.JeZpresneni = true;
    h.ClearHdr();
    EXPECT_EQ(h.iMerKN, 0);
    // iMerPK is an index into GpMeritka, so the cleared value is checked by the scale it selects,
    // whereas iMerKN is simply 0.
    EXPECT_EQ(std::string(GpMeritka[size_t(h.iMerPK)]), "1:2880");
    EXPECT_TRUE(h.JeZpresneni) << "kept by ClearHdr";
    EXPECT_EQ(std::string(GpMapTypes[5]), "KMD");
}

TEST_F(GpDataNTest, AHeaderSavedAndLoadedIsTheSame) {
    const std::string file = Root.Path + "/plan.gpl", mdb = Root.Write("work.mdb", "x");
    TGpDataObjN h;
    // SaveToFile takes no path, so the header must be given its file before it is saved.
    h.NewFile(file);
    h.SetTypGP(1);
    h.SetGpSpecial(2);
    h.JeZpresneni = true;
    h.KuKod = 693936;
    h.PorCis = 12;
    h.ZPMZ = 1234;
    h.ROK = 2024;
    h.iMerKN = 3;
    h.iMerPK = 6;
    // The file was really created above, since loading empties the name of a database it can't
    // find.
    h.VfkMdb = mdb;
    h.HranyOznac = "kolíky";
    h.MapList = "Praha 5-7/12";
    h.FOver = "Ing. Ověřil";
    h.FPotvr = "Potvrdil";
    h.CisloGP = "123-45/2024";
    // The short strings take ANSI bytes as they are, so the text is converted here; the
    // std::string fields are assigned without conversion.
    h.FPro.Pro1.Assign(Utf8ToAnsi("rozdělení pozemku"));
    h.FZprac[2].Assign(Utf8ToAnsi("Geodet s.r.o."));
    // Already in capitals because loading upper-cases this name; "Říčany" would come back as
    // "ŘÍČANY" and not compare equal.
    h.Obec = "ŘÍČANY";
    h.KatUrad = "STŘEDOČESKÝ KRAJ";
    h.FNabyvat = {"Jan Novák", "Eva Nová"};
    h.NadPopis = {"nad"};
    h.DatOver = 45000.0;
    // A fraction with no exact binary form, like 0.1f and 7.7f below, shows up a loss that whole
    // numbers would hide.
    h.DatMer = 45123.456789;
    h.DatPotvr = 45200.25;
    h.SdKN = 1.5f;
    h.SvKN = 2.25f;
    h.PKN = 3.1f;
    h.SdPK = 0.1f;
    h.SvPK = 7.7f;
    h.PPK = 99.9f;
    h.FPro.Pro2.Assign(Utf8ToAnsi("a sloučení"));
    h.FZprac[0].Assign(Utf8ToAnsi("Zpracoval"));
    h.FZprac[1].Assign(Utf8ToAnsi("Kontroloval"));
    h.FZpmzObsah = {"obsah 1", "obsah 2"};
    h.PodVykaz = {"pod"};
    // The remaining texts, each with a value of its own (the names as loading upper-cases them).
    const std::pair<std::string TGpDataObjN::*, const char*> texts[] = {
        {&TGpDataObjN::Zameril, "Zaměřil"},
        {&TGpDataObjN::Pristroj, "Trimble"},
        {&TGpDataObjN::Okres, "Praha-východ"},
        {&TGpDataObjN::KuNazev, "ŘÍČANY U PRAHY"},
        {&TGpDataObjN::KatPrac, "PRAHA-VÝCHOD"},
        {&TGpDataObjN::CjOverReg, "12/2024"},
        {&TGpDataObjN::CjOver, "č.j. 1"},
        {&TGpDataObjN::CjPotvr, "PGP-2/2024"},
        {&TGpDataObjN::Parc1, "st. 12"},
        {&TGpDataObjN::Parc2, "1034/5"},
        {&TGpDataObjN::CisloRizeniKU, "V-123/2024"}};
    for (const auto& [field, value] : texts)
        h.*field = value;
    h.SaveToFile();
    const std::string text = TTestDir::Read(file);
    // Numbers with fractions are stored as their bytes, lowest first, with the two hex digits of
    // each byte swapped: 45000.0 is 40E5F90000000000, its bytes end in F9 E5 40 and are written
    // 9F5E04.
    EXPECT_NE(text.find("DatOver=00000000009F5E04"), std::string::npos) << text;
    // The same form in four bytes: 1.5f is 3FC00000, stored as 00 00 C0 3F and written 00000CF3.
    EXPECT_NE(text.find("SdKN=00000CF3"), std::string::npos);
    EXPECT_NE(text.find("VfkMdb=work.mdb"), std::string::npos)
        << "the database beside the header by its name";
    EXPECT_NE(text.find("Nabyv_count=2"), std::string::npos);
    // A fresh object, so that a value lost in the file can't be covered by the one set in h.
    TGpDataObjN b;
    b.LoadFromFile(file);
    EXPECT_EQ(b.TypGP(), 1);
    EXPECT_EQ(b.GpSpecial(), 2);
    EXPECT_EQ(b.SourSyst(), 1);
    EXPECT_TRUE(b.JeZpresneni);
    EXPECT_EQ(b.KuKod, 693936);
    EXPECT_EQ(b.PorCis, 12);
    EXPECT_EQ(b.ZPMZ, 1234);
    EXPECT_EQ(b.ROK, 2024);
    EXPECT_EQ(b.iMerKN, 3);
    EXPECT_EQ(b.iMerPK, 6);
    EXPECT_EQ(b.MapList, "Praha 5-7/12");
    EXPECT_EQ(b.FOver, "Ing. Ověřil");
    EXPECT_EQ(b.FPotvr, "Potvrdil");
    EXPECT_EQ(b.FPro.Pro2, h.FPro.Pro2);
    EXPECT_EQ(b.FZprac[0], h.FZprac[0]);
    EXPECT_EQ(b.FZprac[1], h.FZprac[1]);
    EXPECT_EQ(b.FZpmzObsah, h.FZpmzObsah);
    EXPECT_EQ(b.PodVykaz, h.PodVykaz);
    for (const auto& [field, value] : texts)
        EXPECT_EQ(b.*field, value);
    // The file holds just "work.mdb"; loading has put the header's folder back in front of it.
    EXPECT_EQ(b.VfkMdb, mdb);
    EXPECT_EQ(b.HranyOznac, "kolíky");
    EXPECT_EQ(b.CisloGP, "123-45/2024");
    EXPECT_EQ(b.FPro.Pro1, h.FPro.Pro1);
    EXPECT_EQ(b.FZprac[2], h.FZprac[2]);
    EXPECT_EQ(b.Obec, "ŘÍČANY");
    EXPECT_EQ(b.KatUrad, "STŘEDOČESKÝ KRAJ");
    EXPECT_EQ(b.FNabyvat, h.FNabyvat);
    EXPECT_EQ(b.NadPopis, h.NadPopis);
    // Bits are compared and not values, so a date or deviation that came back merely rounded would
    // fail.
    EXPECT_TRUE(SameBits(b.DatOver, h.DatOver) && SameBits(b.DatMer, h.DatMer) &&
                SameBits(b.DatPotvr, h.DatPotvr));
    for (float TGpDataObjN::*f : {&TGpDataObjN::SdKN, &TGpDataObjN::SvKN, &TGpDataObjN::PKN,
                                  &TGpDataObjN::SdPK, &TGpDataObjN::SvPK, &TGpDataObjN::PPK})
        EXPECT_TRUE(SameBits(b.*f, h.*f));
}

TEST_F(GpDataNTest, LoadingMendsNamesAndMissingThings) {
    // Header files are in the ANSI code page.
    const std::string file =
        Root.Write("a.gpl", Utf8ToAnsi("[GP_HDR]\nKatUrad=katastrální úřad pro Středočeský kraj\n"
                                       "KatPrac=Pracoviště katastrální pracoviště Beroun\n"
                                       "Obec=Říčany\nVfkMdb=chybi.mdb\nZPMZ=7\n"));
    TGpDataObjN h;
    h.KuKod = 5;
    h.LoadFromFile(file);
    // The leading "katastrální úřad pro" is dropped and the rest put in capitals. In KatPrac the
    // similar words follow "Pracoviště", so nothing is cut there.
    EXPECT_EQ(h.KatUrad, "STŘEDOČESKÝ KRAJ");
    EXPECT_EQ(h.KatPrac, "PRACOVIŠTĚ KATASTRÁLNÍ PRACOVIŠTĚ BEROUN") << "the words later in the text stay";
    EXPECT_EQ(h.Obec, "ŘÍČANY");
    EXPECT_EQ(h.VfkMdb, "") << "a database found nowhere";
    EXPECT_EQ(h.ZPMZ, 7);
    EXPECT_EQ(h.KuKod, 5) << "a missing key keeps the value";
    // Loading a file that doesn't exist must leave the object as it was, its FileName included, so
    // that a later save isn't directed to the path that failed.
    TGpDataObjN other;
    other.ZPMZ = 9;
    other.LoadFromFile(Root.Path + "/none.gpl");
    EXPECT_EQ(other.ZPMZ, 9);
    EXPECT_EQ(other.FileName, "") << "a missing header file changes nothing";
}

} // namespace
} // namespace tarvo::test
