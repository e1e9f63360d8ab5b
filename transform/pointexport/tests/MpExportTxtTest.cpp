// The standard text layouts, the layout of the network operator with its notes, the codes of the list's
// code file and their translation.
#include "ExportKit.h"

#include "display/DGData_S.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Exception.h"
#include "pointlists/DSezZap0.h"
#include "pointlists/SezDaneBody.h"
#include "transform/pointexport/MpExport.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tarvo::test {
namespace {

// Writes lists as text through TMpExport and compares the whole lines, so separators, decimals,
// signs and empty columns all count. Most tests build a list with MakeList, hand it over with
// WmSeznam, set options and call the fixture's Zapis, which prepares, writes and reads the file
// back. The export object keeps its options from one call to the next, so the order of the steps
// in a test matters. Expected point numbers come from the list's own printing through N, not from
// fixed texts.
class ExportTxt : public ExportFixture {
protected:
    // The file the sub-page writes from e, as UTF-8 lines.
    std::vector<std::string> Zapis(TMpExport& e, int32_t sub = etStandard) {
        const std::string out = Path("out.txt");
        // A file left by an earlier call in the same test must not pass for the result of this
        // one.
        std::remove(out.c_str());
        // A refused preparation gives no lines; the question about repeated numbers is answered
        // yes here.
        if (!e.Priprav(sub, 1, [](auto&, auto&) { return true; }))
            return {};
        e.Zapis(sub, out);
        std::ifstream f(out, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        std::vector<std::string> lines;
        const std::string s = ss.str();
        for (size_t p = 0; p < s.size();) {
            const size_t e2 = s.find("\r\n", p);
            EXPECT_NE(e2, std::string::npos) << "every line ends with CR LF";
            // Going on would set p to npos + 2, which wraps round to 1, and the loop would not
            // end.
            if (e2 == std::string::npos)
                break;
            // The file is in the ANSI code page, while the expected texts are UTF-8.
            lines.push_back(AnsiToUtf8(s.substr(p, e2 - p)));
            p = e2 + 2;
        }
        return lines;
    }
    std::string N(uint16_t bo) {
        return List->TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, bo, 0)));
    }
};

TEST_F(ExportTxt, TheTenLayouts) {
    TBodSpec b(84, 1, 1234.5678, 2345.25);
    b.z = 250.1;
    MakeList({b}, "body.XYZ");
    TMpExport e;
    e.WmSeznam(List.get());
    const std::string n = N(1);
    struct Case {
        int32_t layout, sep, zaokr;
        std::string line;
    };
    // Zaokr 0, 1 and 2 write three, two and one decimals: 1234.5678 becomes 1234.568, 1234.57 and
    // 1234.6. Sep 0 to 3 are blank, tab, semicolon and comma. Layouts 8 and 9 keep semicolons and
    // two decimals although their cases set both options to 0.
    const Case cases[] = {
        {0, 0, 0, n + " 1234.568 2345.250 250.100 3"},
        {1, 1, 1, n + "\t1234.57\t2345.25\t250.10"},
        {2, 2, 2, n + ";1234.6;2345.3"},
        {3, 3, 0, n + ",2345.250,1234.568,250.100,3"},
        {4, 0, 0, n + " 2345.250 1234.568 250.100"},
        {5, 0, 0, n + " 2345.250 1234.568"},
        {6, 0, 0, n + " -1234.568 -2345.250 250.100"},
        {7, 2, 0, "-" + n + ";1234.568;2345.250;3"},
        {8, 0, 0, n + ";-1234.57;-2345.25;3"},
        {9, 0, 0, n + ";-1234.57;-2345.25;;250.10;"},
    };
    for (const Case& c : cases) {
        e.RGObsahTxtInd = c.layout;
        e.Txt.Sep = c.sep;
        e.Txt.Zaokr = c.zaokr;
        const auto lines = Zapis(e);
        // Layouts 8 and 9 begin with a line of column names, so their point is on the second line.
        const size_t head = c.layout >= 8 ? 1 : 0;
        ASSERT_EQ(lines.size(), head + 1) << c.layout;
        EXPECT_EQ(lines[head], c.line) << c.layout;
    }
    // The loop has left layout 9 set.
    EXPECT_EQ(Zapis(e)[0], "CISLO_BODU;-Y_JTSK;-X_JTSK;VYSKA_PLYNOVOD;VYSKA_TEREN;POPIS_BODU");
    e.RGObsahTxtInd = 8;
    EXPECT_EQ(Zapis(e)[0], "CISLO_BODU;-Y_JTSK;-X_JTSK;KOD_KVALITY");

    // "Jiný" with an empty separator field writes blanks.
    e.RGObsahTxtInd = 2;
    // Separator 4 takes its text from JinySep.
    e.Txt.Sep = 4;
    e.Txt.JinySep = "";
    e.Txt.Zaokr = 0;
    EXPECT_EQ(Zapis(e)[0], n + " 1234.568 2345.250");
    e.Txt.JinySep = "_";
    EXPECT_EQ(Zapis(e)[0], n + "_1234.568_2345.250");
}

TEST_F(ExportTxt, APositionListWritesItsHeaderByOutput) {
    TBodSpec b(84, 1, 1000, 2000);
    // The position is given as X, Y and written as Y, X. The second point has no position, so its
    // own coordinates are written in the same file.
    b.pol = TDPoint{2100, 1100};
    b.kp = 3;
    MakeList({b, TBodSpec(84, 2, 1500, 2500)});
    TMpExport e;
    e.WmSeznam(List.get());
    e.RGObsahTxtInd = 2;
    EXPECT_EQ(Zapis(e), (std::vector<std::string>{";Dvojí souradnice - vystup=GPU ",
                                                  N(1) + " 1100.000 2100.000", N(2) + " 1500.000 2500.000"}));
    e.styp = 1;
    EXPECT_EQ(Zapis(e)[0], ";Dvojí souradnice - vystup=poloha nebo obraz");
}

TEST_F(ExportTxt, NotesOfTheNetworkOperatorLayout) {
    struct Case {
        std::string note, p, d;
    };
    // The value after v= gets a decimal point for its comma. Text before v= is dropped when a part
    // after the bar gives the description, as with "plyn", but is kept with its trailing blank
    // when there is no bar. Parts without a value are joined by a semicolon.
    const Case cases[] = {
        {"plyn v=1,25|šachta", "1.25", "šachta"},
        {"šachta|v=1,25", "1.25", "šachta"},
        {"šachta v=1,25", "1.25", "šachta "},
        {"šachta|kryt", "", "šachta;kryt"},
        {"kryt", "", "kryt"},
    };
    for (const Case& c : cases) {
        std::string p, d;
        TMpExport::RozdelPoznamku(c.note, p, d);
        EXPECT_EQ(p, c.p) << c.note;
        EXPECT_EQ(d, c.d) << c.note;
    }
    // Through the list's notes file.
    TBodSpec b(84, 1, 1000, 2000);
    b.pozn = "plyn v=1,25|šachta";
    MakeList({b, TBodSpec(84, 2)});
    TMpExport e;
    e.WmSeznam(List.get());
    ASSERT_TRUE(e.MaPoznamky);
    e.RGObsahTxtInd = 9;
    // The value from the note fills the first height column. The terrain height stays empty for
    // these points of height 0, but its semicolon is still written, so the columns keep their
    // places.
    EXPECT_EQ(Zapis(e), (std::vector<std::string>{
                            "CISLO_BODU;-Y_JTSK;-X_JTSK;VYSKA_PLYNOVOD;VYSKA_TEREN;POPIS_BODU",
                            N(1) + ";-1000.00;-2000.00;1.25;;šachta", N(2) + ";-1000.00;-2000.00;;;"}));
    // A note after a standard line.
    e.RGObsahTxtInd = 2;
    e.Txt.Poznamky = true;
    e.Txt.KodSep = "#";
    EXPECT_EQ(Zapis(e)[1], N(1) + " 1000.000 2000.000 #plyn v=1,25|šachta");
}

TEST_F(ExportTxt, CodesFromTheListsCodeFileTranslated) {
    MakeList({TBodSpec(84, 1), TBodSpec(84, 2), TBodSpec(84, 3)}, "body.XYZ");
    {
        // The map lives only in this block, so it is gone before the export looks for the list's
        // codes.
        TZapMapa z;
        z.SetXYZ(List.get());
        z.OpenKody();
        for (auto [bo, kod] : {std::pair<uint16_t, const char*>{1, "kv"}, {2, "KV,XY"}}) {
            TkodyZap0 r;
            r.cb = {6930, 84, bo, 0};
            r.k.Assign(kod);
            z.fkN->AddRec(&r);
        }
    }
    // Only KV and SV give translations. The other lines are comments, blank or lack one side of
    // the equals sign; text after a semicolon is left out, and blanks round the code and its
    // translation are trimmed.
    WriteTextLines(Path("kody.txt"), {"# codes", "; more", "KV=kanalizační vpusť;komentář", "XX=", "=YY",
                                      "  ", "  SV = šachta  "});
    TMpExport e;
    e.WmSeznam(List.get());
    ASSERT_FALSE(e.FJmKod.empty());
    e.RGObsahTxtInd = 2;
    e.Txt.KodZap = true;
    e.Txt.KodSep = "K:";
    // Untranslated: the code as it stands; point 3 has none.
    EXPECT_EQ(Zapis(e),
              (std::vector<std::string>{N(1) + " 1000.000 2000.000 K:kv", N(2) + " 1000.000 2000.000 K:KV,XY",
                                        N(3) + " 1000.000 2000.000"}));
    e.Txt.PrelKod = true;
    e.Txt.KodRename = Path("kody.txt");
    e.Txt.PouzePrel = false;
    const auto l = Zapis(e);
    ASSERT_EQ(l.size(), 3u);
    // The code was stored as "kv" and the file has "KV": case does not matter.
    EXPECT_EQ(l[0], N(1) + " 1000.000 2000.000 K:kanalizační vpusť");
    // XY has no translation and drops out beside the translated KV, even with PouzePrel off.
    EXPECT_EQ(l[1], N(2) + " 1000.000 2000.000 K:kanalizační vpusť");

    // The translation's own rules.
    EXPECT_TRUE(e.Prel_Kody);
    // The translations read by the last Zapis are still loaded, so PrelozKod can be called
    // directly. A code with nothing to translate comes back as it is.
    EXPECT_EQ(e.PrelozKod("XY"), "XY");
    // A dot parts codes as a comma does, and the translations are joined by a blank in the order
    // of the codes.
    EXPECT_EQ(AnsiToUtf8(e.PrelozKod("sv.kv")), "šachta kanalizační vpusť");
    e.JenPrelKody = true;
    EXPECT_EQ(e.PrelozKod("XY"), "");
    e.Txt.PouzePrel = true;
    EXPECT_EQ(Zapis(e)[1], N(2) + " 1000.000 2000.000 K:kanalizační vpusť");
    // A translation file that is not there ends the export.
    e.Txt.KodRename = Path("chybi.txt");
    EXPECT_ANY_THROW(e.Zapis(etStandard, Path("x.txt")));
}

TEST_F(ExportTxt, NoCodeFileIsMade) {
    MakeList({TBodSpec(84, 1)}, "body.XYZ");
    TMpExport e;
    e.WmSeznam(List.get());
    e.Txt.KodZap = true;
    // Asking for codes that the list does not have still writes the point, just without a code.
    EXPECT_EQ(Zapis(e).size(), 1u);
    EXPECT_FALSE(std::ifstream(Path("body.JXD")).good());
}

} // namespace
} // namespace tarvo::test

namespace tarvo::test {
namespace {

TEST_F(ExportTxt, APointOutsideTheCircleIsNamedInTheProtocol) {
    MakeList({TBodSpec(84, 1, 1000, 2000), TBodSpec(84, 2, 1500, 2000)});
    TGDSourceS gds("Sez");
    List->SetSezGds(&gds);
    // The circle has its centre at X 2000, Y 1000. Point 1 lies on the centre and keeps code 3;
    // point 2 is 500 away, beyond the radius of 50, and gets 8.
    gds.DpTestKrSR = {TDPoint{2000, 1000}, 50};
    TMpExport e;
    e.WmSeznam(List.get());
    std::vector<std::string> prn;
    e.Protokol = [&](const std::string& s) { prn.push_back(s); };
    e.Transformace = true;
    EXPECT_EQ(Zapis(e), (std::vector<std::string>{";Dvojí souradnice - vystup=GPU ",
                                                  N(1) + " 1000.000 2000.000 0.000 3",
                                                  N(2) + " 1500.000 2000.000 0.000 8"}));
    EXPECT_EQ(prn, std::vector<std::string>{N(2) + " - leží mimo kružnici danou identickými body"});
    // The list belongs to the fixture and outlives gds, so it must let go of the pointer before
    // the test returns.
    List->SetSezGds(nullptr);
}

} // namespace
} // namespace tarvo::test

namespace tarvo::test {
namespace {

TEST_F(ExportTxt, NoToRepeatedNumbersWritesNoFileAndTheOperatorLayoutsKeepTheNumbers) {
    MakeList({TBodSpec(84, 1, 1000, 2000), TBodSpec(81, 1, 1100, 2100)}, "body.XYZ");
    TMpExport e;
    e.WmSeznam(List.get());
    e.ctyp = 4; // own numbers: 1 twice
    e.RGObsahTxtInd = 2;
    int asked = 0;
    // The comma expression counts the question and answers no.
    EXPECT_FALSE(e.Priprav(etStandard, 1, [&](auto&, auto&) { return ++asked, false; }));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(std::filesystem::exists(Path("out.txt")));
    // The fixture's Zapis answers yes, so both points are written as 1. Sketch 81 comes first
    // because the list is ordered by number, not by the order given.
    EXPECT_EQ(Zapis(e), (std::vector<std::string>{"1 1100.000 2100.000", "1 1000.000 2000.000"}));
    // Layout 9 writes the list's own numbers whatever the mode, and asks nothing.
    e.ctyp = 4;
    e.RGObsahTxtInd = 9;
    asked = 0;
    ASSERT_TRUE(e.Priprav(etStandard, 1, [&](auto&, auto&) { return ++asked, false; }));
    EXPECT_EQ(asked, 0);
    // Priprav itself puts the mode back to 0 for this layout, so a caller finds ctyp changed
    // afterwards.
    EXPECT_EQ(e.ctyp, 0);
    e.Zapis(etStandard, Path("zeq.txt"));
    std::ifstream f(Path("zeq.txt"), std::ios::binary);
    std::string head, first;
    std::getline(f, head);
    std::getline(f, first);
    EXPECT_TRUE(
        first.starts_with(List->TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 81, 1, 0))) + ";"))
        << first;
}

TEST_F(ExportTxt, ASubPageWithoutAWriterLeavesTheChosenFile) {
    MakeList({TBodSpec(84, 1)});
    TMpExport e;
    e.WmSeznam(List.get());
    const std::string out = Path("keep.txt");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // export runs.
    std::ofstream(out, std::ios::binary) << "kept";
    EXPECT_THROW(e.Zapis(etEtrf + 1, out), platform::Exception) << "a sub-page the page does not have";
    std::ifstream f(out, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "kept");
}

TEST_F(ExportTxt, TheCodeMapOfTheExportLeavesTheListsPointsInMemory) {
    // The hook is set just while the list is created, which gives this list its points in memory;
    // the reset below keeps it from lists made later.
    SezObjHooks().MemSez = MakeDaneMemSez;
    MakeList({TBodSpec(84, 1)}, "body.XYZ");
    SezObjHooks() = TSezObjHooks{};
    {
        TZapMapa z;
        z.SetXYZ(List.get());
        z.OpenKody();
        TkodyZap0 r;
        r.cb = {6930, 84, 1, 0};
        r.k.Assign("KV");
        z.fkN->AddRec(&r);
    }
    TDaneMemSezObj* mem = TDaneMemSezObj::Of(*List);
    ASSERT_NE(mem, nullptr);
    TBodrs dany;
    // One record is put in memory before the export, so that the count at the end shows whether
    // reading the codes emptied the list's memory.
    mem->AppendRecord(&dany);
    TMpExport e;
    e.WmSeznam(List.get());
    e.RGObsahTxtInd = 2;
    e.Txt.KodZap = true;
    EXPECT_EQ(Zapis(e), std::vector<std::string>{N(1) + " 1000.000 2000.000 KV"});
    EXPECT_EQ(mem->Count(), 1) << "a given point in memory stays";
}

} // namespace
} // namespace tarvo::test
