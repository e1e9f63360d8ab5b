// The plan's stored tables: the current file written and read back byte for byte, refused files left as
// they are, the copies to and from the header data, the finders and the cell texts.
#include "geomplan/DBgrType.h"

#include "geomplan/DGridAtr.h"

#include "foundation/DCisBod.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_DateTime.h"
#include "foundation/SIGLIB_CodePage.h"
#include "geomplan/DuvodZmeny.h"
#include "geomplan/GpDataN.h"
#include "geomplan/tests/GpFixture.h"
#include "geomplan/tests/GpOldPlan.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace tarvo::test {
namespace {

// Copies the bytes out because a record may start at an unaligned offset. There is no range check:
// ofs plus the size of T must lie inside the string.
template <class T> T At(const std::string& b, size_t ofs) {
    T v;
    std::memcpy(&v, b.data() + ofs, sizeof v);
    return v;
}

TGpPloMemRecN Area(int32_t pc, double area, const char* kult) {
    TGpPloMemRecN p;
    p.ind_ = p.ci2.ind = p.ci2.indA = -1;
    p.ci2.ccN = MakeNParCis(0, 693936, 0, 0, 0, 0, pc, 2);
    p.area = area;
    p.PloUz = int32_t(area);
    p.kult.Assign(kult);
    p.DefB = {1000 + pc, 2000};
    return p;
}

// The number and the two areas depend on nothing but the arguments, so two calls with the same
// arguments give equal parts. The finder test uses this to make an ambiguous pair.
TDilPlochGPN Part(int32_t pc, int32_t pod) {
    TDilPlochGPN d;
    d.ciDil = MakeCentrIndex2(693936, 2, 0, 0, 0, pod, pc);
    d.pDil = 12.5;
    d.pDilUz = 13;
    return d;
}

// Every table of the plan with something in it.
void FillAll(TGpDataObj& o) {
    o.TypGP = 2;
    o.GpSpecial = 0;
    o.TestMDB = true;
    o.GP.cGP.Assign("123-45/2026");
    // Converted to the ANSI code page, so each accented letter takes one byte of the short string.
    o.GP.HrOzn.Assign(Utf8ToAnsi("kolíky"));
    o.ZPMZ.ZpmzN = 321;
    o.ZPMZ.ROK = 2026;
    o.NadPopis.push_back(TShortString<149>::Of("nad popisem"));
    // Stored as the UTF-8 bytes of the literal, without conversion. The read-back check compares
    // the same raw bytes, so the two places must change together.
    o.PodVykaz.push_back(TShortString<149>::Of("pod výkazem"));
    o.Nabyv.push_back(TShortString<77>::Of(Utf8ToAnsi("Novák Jan")));
    o.GPloKn = {Area(1444, 1545, "orná"), Area(1445, 20, "zahr.")};
    o.GPloPk = {Area(90, 7, "les")};
    o.GPloKnN = {Area(1444, 800, "orná")};
    o.GPloPkN = {Area(91, 8, "louka")};
    // Zeroed, so a column that is not set has length 0 and reads back as an empty text.
    uint8_t row[VykazRecLen] = {};
    SetShortStrAt(row, VykazCols[0], "1444");
    // The backslash parts the upper and the lower line of a cell; it is stored as an ordinary
    // character and has to come back unchanged.
    SetShortStrAt(row, VykazCols[4], Utf8ToAnsi("orná\\půda"));
    SetShortStrAt(row, VykazCols[18], "x");
    o.Vykaz.AppendRecord(row);
    uint8_t text[VykazRecLen] = {};
    // A text row is told by its kind in the first two bytes and holds its column at byte 8. The
    // text then answers for that column alone: column 4 gives it, column 3 is empty.
    const int16_t kind = VykazTextRow;
    const int32_t col = 4;
    std::memcpy(text, &kind, 2);
    std::memcpy(text + 8, &col, 4);
    SetShortStrAt(text, VykazText, "Text across the statement");
    o.Vykaz.AppendRecord(text);
    o.Vykaz.Post();
    TGpBParRecN b;
    // The four tables get the identifiers 1 to 4, so a table written or read in another's place
    // shows up as a wrong number.
    b.IdBon = 1;
    b.VYMERA = 1545;
    o.BKn = {b};
    b.IdBon = 2;
    o.BKnN = {b};
    b.IdBon = 3;
    o.BPk = {b};
    b.IdBon = 4;
    o.BPkN = {b};
    TGpBdpMemRecN d;
    d.Kod = 12345;
    d.Plo = 600;
    o.BKnND = {d};
    d.Kod = 54321;
    o.BPkND = {d};
    const TDilPlochGPN part = Part(1444, 1);
    o.DilPlochN.AppendRecord(&part);
    o.DilPlochN.Post();
    TCisloBoduK k;
    k.Kat = 693936;
    k.c3 = {1, 2, 3};
    o.BodyResN.AppendRecord(&k);
    o.BodyResN.Post();
    o.TxtVyhlasky = {"Vyhláška 357/2013 Sb.", "Zákon 256/2013 Sb."};
    // The line break is a CR LF pair, and the read-back comparison expects both characters to
    // survive.
    o.ZpmzObsah = "Obsah\r\nzáznamu";
}

class DBgrTypeTest : public GpTablesTest {};

TEST_F(DBgrTypeTest, AnEmptyPlanWritesZeroRecordsAndTwoZeroBytesOfTextAndReadsBackUnchanged) {
    TGpDataObj o;
    const std::string b = PlanBytes(o);
    const auto h = At<TGplanHdr>(b, 0);
    EXPECT_EQ(Val(h.mag0), GpMagic);
    EXPECT_EQ(Val(h.Verze), 13);
    EXPECT_EQ(Val(h.ZPMZLen), 768);
    // With no area records the next block follows the header and the plan record directly, at byte
    // 536.
    EXPECT_EQ(Val(h.PopisAdr), 64 + 472);
    EXPECT_EQ(Val(h.ObsahZpmzAdr), 0);
    EXPECT_EQ(Val(h.ObsahZpmzLen), 0);
    // The addresses of the decree texts, the parts and the points are not in the main header but
    // in this second one, which has to be read first.
    const auto bon = At<TGpBonityHdr>(b, size_t(h.BonityAdr));
    EXPECT_EQ(Val(bon.verze), 2);
    EXPECT_EQ(b.substr(size_t(bon.TxtVyhlaskyA), 2), std::string(2, '\0'));
    // Record-table blocks: signature, record length, step, count 0.
    EXPECT_EQ(At<int32_t>(b, size_t(h.PopisAdr) + 4), VykazRecLen);
    EXPECT_EQ(At<int32_t>(b, size_t(h.PopisAdr) + 12), 0);
    EXPECT_EQ(At<int32_t>(b, size_t(bon.DilPlochAdr) + 4), 260);
    EXPECT_EQ(At<int32_t>(b, size_t(bon.DilPlochAdr) + 12), 0);
    EXPECT_EQ(At<int32_t>(b, size_t(bon.BodyResAdr) + 4), 12);
    // The points are the last block, and an empty table is nothing but its 16-byte head, so the
    // file ends right there.
    EXPECT_EQ(size_t(bon.BodyResAdr) + 16, b.size());
    TGpDataObj back;
    ReadPlan(back, b);
    // Writing the plan again also covers fields that have no check of their own; -1 means that no
    // byte differs.
    EXPECT_EQ(FirstDiff(PlanBytes(back), b), -1);
    EXPECT_EQ(back.Vykaz.Count(), 0);
    EXPECT_TRUE(back.TxtVyhlasky.empty());
    EXPECT_FALSE(back.ZpmzObsah.has_value());
    EXPECT_TRUE(Dialogs.Shown.empty());
}

TEST_F(DBgrTypeTest, OneOfEverythingReadsBackFieldForFieldAndIsWrittenAgainByteIdentical) {
    TGpDataObj o;
    FillAll(o);
    const std::string b = PlanBytes(o);
    TGpDataObj back;
    ReadPlan(back, b);
    EXPECT_EQ(Val(back.OrigVerze), 13);
    EXPECT_EQ(Val(back.TypGP), 2);
    EXPECT_TRUE(back.TestMDB);
    EXPECT_TRUE(SameBits(back.GP, o.GP));
    EXPECT_TRUE(SameBits(back.ZPMZ, o.ZPMZ));
    EXPECT_EQ(back.NadPopis.size(), 1u);
    EXPECT_EQ(back.PodVykaz[0].Str(), "pod výkazem");
    EXPECT_EQ(AnsiToUtf8(back.Nabyv[0].Str()), "Novák Jan");
    // Pairs of pointers, so the tables are compared in place and not copied.
    for (auto [a, b2] : {std::pair{&o.GPloKn, &back.GPloKn},
                         {&o.GPloPk, &back.GPloPk},
                         {&o.GPloKnN, &back.GPloKnN},
                         {&o.GPloPkN, &back.GPloPkN}}) {
        // The sizes have to agree before the loop, which uses one index for both tables.
        ASSERT_EQ(a->size(), b2->size());
        for (size_t i = 0; i < a->size(); ++i)
            EXPECT_TRUE(SameBits((*a)[i], (*b2)[i])) << i;
    }
    ASSERT_EQ(back.Vykaz.Count(), 2);
    // StatementCell answers for the current record, so First and Next choose the row that the
    // checks below look at.
    back.Vykaz.First();
    EXPECT_EQ(back.StatementCell(4), "orná\\půda");
    EXPECT_EQ(back.StatementCell(18), "x");
    EXPECT_EQ(back.StatementCell(19), "");
    back.Vykaz.Next();
    EXPECT_EQ(back.StatementCell(4), "Text across the statement");
    EXPECT_EQ(back.StatementCell(3), "");
    EXPECT_EQ(Val(back.BKnN[0].IdBon), 2);
    EXPECT_EQ(Val(back.BPk[0].IdBon), 3);
    EXPECT_EQ(Val(back.BPkND[0].Kod), 54321);
    ASSERT_EQ(back.DilPlochN.Count(), 1);
    const TDilPlochGPN part = Part(1444, 1);
    EXPECT_EQ(std::memcmp(back.DilPlochN.Memory(), &part, sizeof part), 0);
    ASSERT_EQ(back.BodyResN.Count(), 1);
    EXPECT_EQ(reinterpret_cast<const TCisloBoduK*>(back.BodyResN.Memory())->Kat, 693936);
    EXPECT_EQ(Val(back.TxtVyhlasky), o.TxtVyhlasky);
    EXPECT_EQ(Val(back.ZpmzObsah), o.ZpmzObsah);
    EXPECT_EQ(FirstDiff(PlanBytes(back), b), -1);
}

TEST_F(DBgrTypeTest, AreaRecordIndexesAreResetOnReading) {
    TGpDataObj o;
    TGpPloMemRecN p = Area(5, 10, "x");
    // Area() sets the indexes to -1 already, so they get other values here; otherwise the test
    // would pass without any reset. NeIdent is the counterpart, a field that reading must leave
    // alone.
    p.NeIdent = 7; // any byte a file may hold
    p.ind_ = 7;
    p.ci2.ind = 8;
    p.ci2.indA = 9;
    o.GPloKnN = {p};
    TGpDataObj back;
    ReadPlan(back, PlanBytes(o));
    EXPECT_EQ(Val(back.GPloKnN[0].ind_), -1);
    EXPECT_EQ(Val(back.GPloKnN[0].ci2.ind), -1);
    EXPECT_EQ(Val(back.GPloKnN[0].ci2.indA), -1);
    EXPECT_EQ(Val(back.GPloKnN[0].NeIdent), 7) << "kept as it was stored";
}

TEST_F(DBgrTypeTest, APlanWhoseFileIsMissingStartsEmptyAndIsWrittenThereWhenItGoes) {
    // The directory exists but the file does not, which is the case of a new plan.
    const std::string file = Root.Dir("plans") + "/GeoPlan.gpN";
    {
        TGpDataObj o;
        // Result 1 stands for a missing file as well as for a refused one. The name tells them
        // apart: a new plan keeps it, a refused one has it empty.
        EXPECT_EQ(o.LoadFromFile(file, nullptr), 1);
        EXPECT_EQ(o.FileName(), file);
        // There is no call to save; the end of the block destroys the plan, and that writes the
        // file.
        o.GP.cGP.Assign("3/2026");
    }
    TGpDataObj back;
    ASSERT_EQ(back.LoadFromFile(file, nullptr), 0);
    EXPECT_EQ(back.GP.cGP.Str(), "3/2026");
    // A plan without a file name writes nothing when it goes, so this copy leaves the file as it
    // is.
    back.SetFileName("");
}

TEST_F(DBgrTypeTest, RefusedFilesGiveResultOneAndStayOnDiskByteForByte) {
    std::string good;
    {
        TGpDataObj o;
        FillAll(o);
        good = PlanBytes(o);
    }
    // Replaces just the magic at byte 0 and the version at byte 4 of a good file, so nothing but
    // these two can be the reason for the refusal.
    auto withHeader = [&](int32_t mag, uint16_t verze) {
        std::string b = good;
        std::memcpy(b.data(), &mag, 4);
        std::memcpy(b.data() + 4, &verze, 2);
        return b;
    };
    const auto h = At<TGplanHdr>(good, 0);
    // A null Message marks a case whose error text is not fixed; it skips the direct read and goes
    // through LoadFromFile alone.
    const struct {
        const char* Name;
        std::string File;
        const char* Message;
    } cases[] = {
        {"old magic of version 9", withHeader(GpMagicOld, 9), "Chybná data GP"},
        {"another magic", withHeader(0x12345678, 13), "Chybná data GP"},
        {"version 14", withHeader(GpMagic, 14), "Data GP vznikla ve vyšší verzi programu"},
        {"version 0", withHeader(GpMagic, 0), "Data GP vznikla ve vyšší verzi programu"},
        {"cut inside the statement block", good.substr(0, size_t(h.PopisAdr) + 5 * 139 + 16 + 100), nullptr},
        {"a count beyond the file",
         [&] {
             // The largest 32-bit count: multiplied by the record length it no longer fits 32
             // bits, so a check against the file size has to stand up to that as well.
             std::string b = good;
             const int32_t huge = 0x7FFFFFFF;
             std::memcpy(b.data() + offsetof(TGplanHdr, KnCount), &huge, 4);
             return b;
         }(),
         "Chybná data GP"},
        {"empty", std::string(), "Chybná data GP"},
    };
    // Each case runs on two paths: ReadPlan lets the exception out with its message, while
    // LoadFromFile turns the failure into result 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Message) {
            TGpDataObj o;
            try {
                ReadPlan(o, c.File);
                ADD_FAILURE() << "read";
            } catch (const platform::Exception& e) {
                EXPECT_EQ(e.Message(), c.Message);
            }
        }
        const std::string file = Root.Dir("plans") + "/GeoPlan.gpN";
        platform::WriteFileAtomic(file, c.File);
        {
            TGpDataObj o;
            EXPECT_EQ(o.LoadFromFile(file, nullptr), 1);
            // The empty name is what protects the refused file: with the name kept, the plan would
            // write its empty tables over it when it goes.
            EXPECT_EQ(o.FileName(), "");
            EXPECT_EQ(Val(o.GP.cGP.Len), 0) << "InitData ran";
        }
        // Compared after the block has ended, since the destructor is the place where the file
        // could be overwritten.
        EXPECT_EQ(platform::ReadWholeFile(file), c.File);
    }
}

TEST_F(DBgrTypeTest, AReadPlanIsSavedToItsFileWhenItGoes) {
    const std::string file = Root.Dir("plans") + "/GeoPlan.gpN";
    {
        TGpDataObj o;
        FillAll(o);
        o.SaveToFile(file);
    }
    {
        TGpDataObj o;
        ASSERT_EQ(o.LoadFromFile(file, nullptr), 0);
        EXPECT_EQ(o.FileName(), file);
        // Changed after reading and not saved by a call, so the new number can reach the file
        // through the destructor alone.
        o.GP.cGP.Assign("99/2026");
    }
    TGpDataObj again;
    ASSERT_EQ(again.LoadFromFile(file, nullptr), 0);
    EXPECT_EQ(again.GP.cGP.Str(), "99/2026");
    again.SetFileName("");
}

TEST_F(DBgrTypeTest, HeaderDataCopiesSplitTheProceedingNumberAndFallBackToThePlanMarking) {
    TGpDataObj o;
    o.GP.HrOzn.Assign("trubky");
    o.GP.DatOver.Assign("3.2.2026");
    // A text that is not a date is handed over as 0, the value for no date, and not as an error.
    o.ZPMZ.DatMer.Assign("není datum");
    // The paragraph mark becomes a line feed inside one string; the header data gets a single
    // element and not one for each line.
    o.ZpmzObsah = "{\\rtf1\\ansi prvni\\par druhy}";
    TGpDataObjN ng;
    o.SaveToGpDataObjN(&ng, true);
    EXPECT_EQ(Val(ng.HranyOznac), "trubky") << "an empty survey marking hands over the plan's";
    EXPECT_EQ(Val(ng.DatOver), EncodeDateDays(2026, 2, 3));
    EXPECT_EQ(Val(ng.DatMer), 0);
    EXPECT_EQ(Val(ng.FZpmzObsah), std::vector<std::string>{"prvni\ndruhy"});
    // The braces balance, 301 opened and 301 closed, so it is the depth of the nesting and not a
    // missing brace that sets this text apart.
    const std::string deep = "{\\rtf1 " + std::string(300, '{') + "x" + std::string(301, '}');
    o.ZpmzObsah = deep;
    TGpDataObjN refused;
    o.SaveToGpDataObjN(&refused, true);
    EXPECT_EQ(Val(refused.FZpmzObsah), std::vector<std::string>{deep})
        << "a refused rich text goes on as its codes";

    ng.CisloRizeniKU = "PGP-123456789012345"; // 19 characters
    // The survey record keeps 18 of these 20 characters: the first 15 in CisloRizeni1 and the next
    // three, 234, in CisloRizeni3. The final 5 and the X are lost, as the copy back shows.
    ng.CisloRizeniKU += "X";                  // 20
    ng.DatMer = EncodeDateDays(2025, 12, 24);
    // The lines of the header data are joined with a line feed into one text, with none after the
    // last.
    ng.FZpmzObsah = {"a", "b"};
    o.LoadFromGpDataObjN(&ng, false);
    EXPECT_EQ(o.ZPMZ.CisloRizeni1.Str(), "PGP-12345678901");
    EXPECT_EQ(o.ZPMZ.CisloRizeni3.Str(), "234");
    EXPECT_EQ(o.ZPMZ.DatMer.Str(), "24.12.2025");
    EXPECT_EQ(o.ZPMZ.DuvodZmeny.Str(), " ") << "no reason and no purpose: the two empty lines joined";
    EXPECT_EQ(Val(o.ZpmzObsah), "a\nb");
    TGpDataObjN again;
    o.SaveToGpDataObjN(&again, false);
    EXPECT_EQ(Val(again.CisloRizeniKU), "PGP-12345678901234");
    EXPECT_EQ(Val(again.HranyOznac), "trubky");
}

TEST_F(DBgrTypeTest, HeaderDataParcelTablesWithoutADrawingTakeTheAreaRecords) {
    TGpDataObj o;
    // 1545.25 has an exact binary form, so the exact comparison below is sound. The fraction shows
    // that the area is copied whole while the used area is the integer 1545.
    o.GPloKn = {Area(1444, 1545.25, "orná")};
    o.GPloKn[0].kval = 3;
    o.GPloPk = {Area(90, 7, "les"), Area(91, 8, "les")};
    TGpDataObjN ng;
    o.SaveToGpDataObjN(&ng, false);
    ASSERT_EQ(ng.PaSkn.Count(), 1);
    ASSERT_EQ(ng.PaSpk.Count(), 2);
    TGpParcDataRec r;
    std::memcpy(&r, ng.PaSkn.Memory(), sizeof r);
    EXPECT_EQ(Val(r.area), 1545.25);
    EXPECT_EQ(Val(r.PloUz), 1545);
    EXPECT_EQ(Val(r.ZPURVY_KOD), 3);
    // Without a drawing there is no parcel row to take this number from, so it stays 0.
    EXPECT_EQ(Val(r.TEL_ID), 0);
    EXPECT_TRUE(SameBits(r.ci2, o.GPloKn[0].ci2));
}

TEST_F(DBgrTypeTest, AReasonOfChangeGoesToTheSurveyRecordAndBack) {
    TGpDataObj o;
    // The reason at index 0 is read next, so an empty list has to end the test here.
    ASSERT_GT(o.DuvodZmenyObj->Count(), 0);
    const TGpPopiskaPro d = o.DuvodZmenyObj->Duvody()[0];
    // The index of the selected reason in the list; -1 means that none is selected.
    o.DuvodZmenyObj->Zmena_Dudvodu = 0;
    o.GpToZpmz();
    const std::string line = d.Pro2.Len ? d.Pro1.Str() + " " + d.Pro2.Str() : d.Pro1.Str();
    // The two parts are joined with a space, or the first stands alone when the second is empty,
    // and the line is cut after 79 characters.
    EXPECT_EQ(o.ZPMZ.DuvodZmeny.Str(), line.substr(0, 79));
    EXPECT_EQ(Val(o.ZPMZ.VerzeZ), 1);
    EXPECT_EQ(Val(o.DuvodZmenyObj->Zmena_Dudvodu), -1);
    // GpToZpmz used up the selection and set it back to -1, so the reason has to be selected again
    // for the opposite direction.
    o.DuvodZmenyObj->Zmena_Dudvodu = 0;
    o.ZPMZ.cGP.Assign("7/2026");
    o.ZpmzToGp();
    EXPECT_TRUE(SameBits(o.GP.pro, d));
    EXPECT_EQ(o.GP.cGP.Str(), "7/2026");

    // From the header data a selected reason is the survey record's, and stays selected.
    TGpDataObjN ng;
    ng.DuvodZmenyObjN.Zmena_Dudvodu = 0;
    // An old text in the record, so the check shows that the selected reason replaces what was
    // there.
    o.ZPMZ.DuvodZmeny.Assign("starý");
    o.LoadFromGpDataObjN(&ng, true);
    EXPECT_EQ(o.ZPMZ.DuvodZmeny.Str(), line.substr(0, 79));
    EXPECT_EQ(o.DuvodZmenyObj->Zmena_Dudvodu, 0);
}

TEST_F(DBgrTypeTest, FindersAnswerOnlyAnUnambiguousPartAndTheNearestArea) {
    TGpDataObj o;
    // Records 0 and 1 are equal and record 2 is the single one with its number: two matches, one
    // match and, for parcel 12, none.
    for (const TDilPlochGPN& d : {Part(10, 1), Part(10, 1), Part(11, 0)})
        o.DilPlochN.AppendRecord(&d);
    o.DilPlochN.Post();
    // Record 2 is made current before the searches that fail, so one that moved to a match at 0 or
    // 1 would be noticed.
    o.DilPlochN.GetRec(2);
    EXPECT_FALSE(o.FindDilPloch(Part(10, 1)));
    EXPECT_EQ(o.DilPlochN.CurRec(), 2) << "the current part stays";
    EXPECT_FALSE(o.FindDilPloch(Part(12, 0)));
    // Moved away from the expected answer, so that the search itself has to bring the current
    // record to 2.
    o.DilPlochN.GetRec(0);
    EXPECT_TRUE(o.FindDilPloch(Part(11, 0)));
    EXPECT_EQ(o.DilPlochN.CurRec(), 2);

    const TPloArrayN plo = {Area(5, 1, ""), Area(6, 1, ""), Area(5, 1, "")};
    EXPECT_EQ(TGpDataObj::PloIndex(plo, plo[0].ci2), 2) << "the highest";
    EXPECT_EQ(TGpDataObj::PloIndex(plo, Area(7, 1, "").ci2), -1);
    // Starts at a value that is no answer, so the -1 below must have been written by the call:
    // there is no second match.
    int32_t ind2 = 5;
    EXPECT_EQ(TGpDataObj::PloIndexEx(plo, plo[1].ci2, ind2), 1);
    EXPECT_EQ(ind2, -1);
}

TEST_F(DBgrTypeTest, DescriptionBlockTextsAndTheirSeparateSetterPairs) {
    TGpDataObj o;
    // The cells that take a text are not the cells that show it: what is set at 1, 6 is read at 3,
    // 8, and the other two pairs differ in the same way.
    o.Foot.SetCellStr(1, 6, "12/2026");
    o.Foot.SetCellStr(0, 16, "mezníky");
    o.Foot.SetCellStr(9, 13, "ČJ-1");
    o.Foot.SetCellStr(4, 4, "ignored");
    EXPECT_EQ(o.GP.cGP.Str(), "12/2026");
    EXPECT_EQ(o.Foot.GetCellStr(3, 8), "12/2026");
    EXPECT_EQ(o.Foot.GetCellStr(1, 18), "mezníky");
    EXPECT_EQ(o.Foot.GetCellStr(15, 15), "ČJ-1");
    // A cell without a text of its own answers with its coordinates, and the text set there above
    // has left no trace.
    EXPECT_EQ(o.Foot.GetCellStr(4, 4), "C=4 R=4");
    // The factor goes to the statement's grid alone; the description block keeps its own 1.01.
    o.SetVyskaBunkyKoef(1.07);
    EXPECT_EQ(o.VykazBun->VyskaBunkyKoef(), 1.07);
    EXPECT_EQ(o.Foot.VyskaBunkyKoef(), 1.01);
}

TEST(GpDates, TheShortDateFormBothWays) {
    EXPECT_EQ(DateToShortStr(EncodeDateDays(2026, 1, 5)), "5.1.2026");
    EXPECT_EQ(ShortStrToDate(" 5.1.2026 "), EncodeDateDays(2026, 1, 5));
    // Day 0 is the value for no date and gives an empty text, which the other direction turns into
    // 0 again.
    EXPECT_EQ(DateToShortStr(0), "");
    // Each text fails in its own way: nothing at all, a day the month does not have, no year, a
    // letter for the day, another separator, and a character after the year.
    for (const char* bad : {"", "31.2.2026", "5.1.", "a.1.2026", "5/1/2026", "5.1.2026x"})
        EXPECT_EQ(ShortStrToDate(bad), 0) << bad;
}

} // namespace
} // namespace tarvo::test
