// The export's numbering modes, output values, duplicate test and settings.
#include "ExportKit.h"

#include "display/DGData_S.h"
#include "foundation/DStream_TxFile.h" // WriteTextFile
#include "foundation/tests/ProgressStubs.h"
#include "platform/IniFile.h"
#include "transform/pointexport/MpExport.h"
#include "transform/pointexport/MpExportNast.h"

#include <fstream>
#include <sstream>

namespace tarvo::test {
namespace {

using ExportCore = ExportFixture;

// The output numbers of the selected points in mode ctyp from the start value.
std::vector<std::string> Cisla(TMpExport& e, int32_t ctyp, double start) {
    e.ctyp = ctyp;
    e.ZacniCislovani(start);
    std::vector<std::string> r;
    e.OutLine = [&] { r.push_back(e.CisloVystup()); };
    e.ProjdiBody('.', "test");
    return r;
}

TEST_F(ExportCore, NumberingModes) {
    TXyzObj0& l = MakeList({{84, 1}, {84, 2}, {84, 3}, {84, 4}});
    TMpExport e;
    e.WmSeznam(&l);
    ASSERT_EQ(e.VybranoBodu, 4);
    EXPECT_EQ(e.Caption(), l.FLokalita + " - 4 bodů vybráno");
    // Own numbers above 3999 of a block of 10 000 go on in the next block.
    EXPECT_EQ(Cisla(e, 2, 13998), (std::vector<std::string>{"13998", "13999", "20001", "20002"}));
    EXPECT_EQ(e.IBO, 13998);
    EXPECT_EQ(Cisla(e, 3, 0), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(Cisla(e, 4, 0), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(Cisla(e, 5, 0), (std::vector<std::string>{"840001", "840002", "840003", "840004"}));
    EXPECT_EQ(Cisla(e, 0, 0)[0], l.TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, 1, 0))));
    EXPECT_EQ(Cisla(e, 6, 0)[0], "6930-84-1");
    EXPECT_EQ(Cisla(e, 7, 0)[1], "84-2");
    EXPECT_EQ(Cisla(e, 8, 0), Cisla(e, 0, 0)) << "15>12 leaves a 12-digit list as mode 0";

    // Every change of prefix between consecutive points is a new group, a return to an earlier one too.
    e.ctyp = 1;
    e.ZacniCislovani(5);
    EXPECT_EQ(e.ISK, 5);
    e.minsk = -1;
    std::vector<std::string> r;
    for (uint16_t na : {84, 84, 81, 84}) {
        e.Fbo.CbN.SetC12(MakeCisloBoduM2(-1, 6930, na, uint16_t(r.size() + 1), 0));
        r.push_back(e.CisloVystup());
    }
    EXPECT_EQ(r, (std::vector<std::string>{"50001", "50002", "60003", "70004"}));
}

// Mode 8 writes a 15-digit list's numbers in their 12-digit form: the prefix with the record's ten
// thousands, the rest of the record, the point.
TEST_F(ExportCore, FifteenDigitNumbersInTwelve) {
    std::string lok = "Praha";
    uint8_t orez = 0;
    List = CreateSezObj(Path("body.XY15"), fmCreate, lok, orez, 8, 0, {});
    ASSERT_TRUE(List);
    TDSezRec_2 b;
    InitBodrs(b);
    b.CbN.SetC15(MakeCisloBoduM(693000, 3, 20084, 12));
    b.BStatS = bsXY;
    ASSERT_EQ(List->PutBod(b), 0);
    List->SelectAll();
    TMpExport e;
    e.WmSeznam(List.get());
    EXPECT_EQ(Cisla(e, 8, 0), (std::vector<std::string>{"500840012"}));
    EXPECT_EQ(Cisla(e, 0, 0), (std::vector<std::string>{"693000500840012"}));
}

TEST_F(ExportCore, OutputValuesByCircleAndPosition) {
    MakeList({{84, 1}});
    TMpExport e;
    e.WmSeznam(List.get());
    struct Case {
        const char* what;
        int8_t ko, kp;
        TDPoint pol;
        int32_t styp;
        bool inside;
        double y;
        uint8_t kk;
    };
    const TDPoint p{600, 500};
    const Case cases[] = {
        {"outside, code 3 becomes 8", 3, 0, UndefDPoint, 0, false, 10, 8},
        {"outside, code 4 stays", 4, 0, UndefDPoint, 0, false, 10, 4},
        {"inside, code 3 stays", 3, 0, UndefDPoint, 0, true, 10, 3},
        {"no position, Katastr", 3, 3, UndefDPoint, 0, true, 10, 3},
        {"no position, Měření", 3, 3, UndefDPoint, 1, true, 10, 3},
        {"position, Měření inside", -4, -3, p, 1, true, 500, 3},
        {"position, Měření outside", -4, -3, p, 1, false, 500, 4},
        {"position, Katastr with K_P", 4, 3, p, 0, true, 500, 3},
        {"position, Katastr outside", -4, 3, p, 0, false, 500, 4},
        {"position, Katastr without K_P", 4, 0, p, 0, true, 10, 4},
    };
    for (const Case& c : cases) {
        e.Fbo = {};
        e.Fbo.XY.Y = 10;
        e.Fbo.XY.X = 20;
        e.Fbo.Z = 7;
        e.Fbo.XYpol = c.pol;
        e.Fbo.Zpol = UndefCoord;
        e.Fbo.KK.K_O = c.ko;
        e.Fbo.KK.K_P = c.kp;
        e.styp = c.styp;
        e.VyberVystup(c.inside);
        EXPECT_EQ(e.o_Y, c.y) << c.what;
        EXPECT_EQ(e.o_KK, c.kk) << c.what;
        // An undefined position height is written as 0.
        EXPECT_EQ(e.o_Z, c.y == 500 ? 0 : 7) << c.what;
    }
}

TEST_F(ExportCore, ThePreviewKeyAndItsCircleApplyOnlyWithTransformation) {
    TXyzObj0& l = MakeList({{84, 1, 1000, 2000}, {84, 2, 1500, 2000}});
    TGDSourceS gds("Sez");
    l.SetSezGds(&gds);
    T2DTransf posun;
    posun.A20 = 100; // Y + 100
    gds.SetPomTrKlic(posun);
    gds.DpTestKrSR = {TDPoint{2000, 1100}, 50};
    TMpExport e;
    e.WmSeznam(&l);
    std::vector<std::pair<double, int>> out;
    e.OutLine = [&] { out.emplace_back(e.o_Y, e.o_KK); };
    e.ProjdiBody('.', "test");
    // The source's own key, every point inside.
    EXPECT_EQ(out, (std::vector<std::pair<double, int>>{{1000, 3}, {1500, 3}}));
    out.clear();
    e.Transformace = true;
    e.ProjdiBody('.', "test");
    EXPECT_EQ(out, (std::vector<std::pair<double, int>>{{1100, 3}, {1600, 8}}));
    l.SetSezGds(nullptr);
}

TEST_F(ExportCore, DuplicatesAreAskedAbout) {
    // Own numbers 1 of two sketches repeat in mode 4.
    MakeList({{84, 1}, {81, 1}, {81, 2}});
    TMpExport e;
    e.WmSeznam(List.get());
    std::vector<std::string> asked;
    const auto ne = [&](const std::string& t, const std::string& c) {
        asked.push_back(c + ": " + t);
        return false;
    };
    e.ctyp = 4;
    EXPECT_FALSE(e.TestDuplicit(ne));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(
        asked[0],
        "Dotaz: Zvolený způsob číslování bodů vytvoří duplicity\r\nChcete přesto pokračovat v exportu ?");
    EXPECT_TRUE(e.TestDuplicit([](auto&, auto&) { return true; }));
    // Mode 5 keeps the sketch, so nothing repeats; modes below 4 are not tested.
    e.ctyp = 5;
    EXPECT_TRUE(e.TestDuplicit(ne));
    e.ctyp = 3;
    EXPECT_TRUE(e.TestDuplicit(ne));
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(ExportCore, HandingOverAndOkState) {
    TMpExport e;
    e.WmSeznam(nullptr);
    EXPECT_EQ(e.Caption(), "");
    EXPECT_FALSE(e.OkPovolen(esTxtOut, etStandard, false, false));
    EXPECT_EQ(e.CitacMax(), 99999999);

    TXyzObj0& l = MakeList({{84, 1}});
    l.DesMist = 0;
    e.WmSeznam(&l);
    EXPECT_EQ(e.desmist, 0); // "dm"
    EXPECT_TRUE(e.FJmKod.empty());
    EXPECT_EQ(e.PolSez.size(), 20u);
    EXPECT_EQ(e.PolSez[6], "YOBR");
    EXPECT_EQ(e.PolSez.back(), "KKPOL");
    // The mask and the template are flags of their own: one read for one page enables OK on no other.
    struct Case {
        int32_t page, sub;
        bool startVisible, startValid, mask, vzor, ok;
    };
    const Case cases[] = {
        {esTxtOut, etStandard, false, false, false, false, true},
        {esTxtOut, etStandard, true, false, false, false, false},
        {esTxtOut, etStandard, true, true, false, false, true},
        {esTxtOut, etSpecialni, false, false, false, false, false},
        {esTxtOut, etSpecialni, false, false, false, true, false},
        {esTxtOut, etSpecialni, false, false, true, false, true},
        {esTxtOut, etCsv, false, false, false, false, true},
        {esTxtOut, etEtrf, false, false, false, false, true},
        {esTxtOut, etDxf, false, false, false, false, true},
        {esTxtOut, etTotalni, false, false, false, false, true},
        {esTxtOut, etKml, false, false, false, false, true},
        {esDgnOut, 0, false, false, false, false, true},
        {esDbfOut, 0, false, false, false, true, true},
        {esDbfOut, 0, false, false, true, false, false},
        {esDbfOut, 0, false, false, false, false, false},
        {esNewSez, 0, false, false, false, false, true},
        {esNewSez, etSpecialni, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        e.JeMaska = c.mask;
        e.JeVzor = c.vzor;
        EXPECT_EQ(e.OkPovolen(c.page, c.sub, c.startVisible, c.startValid), c.ok) << c.page << " " << c.sub;
    }
    l.DeSelectAll();
    e.ObnovPocet();
    EXPECT_FALSE(e.OkPovolen(esTxtOut, etStandard, false, false));
    EXPECT_EQ(StranaZJmena("DbfOut"), esDbfOut);
    EXPECT_EQ(VystupSpec(etEtrf).Title, "Výstup do ETRF-2000");
    EXPECT_EQ(VystupSpec(etTotalni, true).Filter, "TXT (*.TXT)");
}

TEST(ExportNast, SettingsRoundTrip) {
    TTempDirGuard temp;
    platform::TMemIniFile ini(temp.Root.Path + "/tarvo.ini");
    TMpExportNast n;
    n.KodSep = " ";
    n.RGObsahTxt = 7;
    n.DgnJmBunka = "BOD";
    n.DgnBunka = {true, 12, 3, 2.5};
    n.DgnFontVyska = {"23", 2.25};
    n.Write(ini, "Export");
    EXPECT_EQ(ini.ReadString("Export", "DgnTecka", ""), "Ano,40,4,0.00");
    EXPECT_EQ(ini.ReadString("Export", "KodSep", ""), "~ ~");
    EXPECT_EQ(ini.ReadString("Export", "DgnFontVyska", ""), "23,2.25");
    TMpExportNast r;
    r.Read(ini, "Export");
    EXPECT_EQ(r, n);

    // Reading rules: no radius or cell size gives the default, a cell without a name is not shown, the
    // point symbol keeps only its level and colour, a flag is any of A, a, Y, y.
    platform::TMemIniFile ini2(temp.Root.Path + "/b.ini");
    ini2.WriteString("Export", "DgnKolecko", "y,41,4,0");
    ini2.WriteString("Export", "DgnBunka", "Ano,41,4,0");
    ini2.WriteString("Export", "DgnTecka", "Ne,50,6,3.00");
    ini2.WriteString("Export", "KodSep", "~");
    ini2.WriteString("Export", "DgnNacrt", "Ano,42,4,2.70");
    ini2.WriteString("Export", "DgnCislo", "a,43,4,3.99");
    ini2.WriteString("Export", "DgnPoznam", "Ne,45,9,3.00");
    ini2.WriteString("Export", "DgnZavisleTexty", "no");
    TMpExportNast d;
    d.Read(ini2, "Export");
    EXPECT_EQ(d.DgnKolecko, (TDgnParam{true, 41, 4, 0.5}));
    EXPECT_EQ(d.DgnBunka, (TDgnParam{false, 41, 4, 1.0}));
    EXPECT_EQ(d.DgnTecka, (TDgnParam{true, 50, 6, 0}));
    EXPECT_EQ(d.KodSep, "~");
    EXPECT_EQ(d.DgnNacrt, (TDgnParam{true, 42, 4, 2})) << "whole digits";
    EXPECT_EQ(d.DgnCislo, (TDgnParam{true, 43, 4, 3}));
    EXPECT_EQ(d.DgnPoznam, (TDgnParam{false, 45, 9, 0})) << "no value of its own";
    EXPECT_FALSE(d.DgnZavisleTexty);
    EXPECT_EQ(DgnParamStr(d.DgnKolecko), "Ano,41,4,0.50");
}

// The progress lets the program breathe, and a list window's repaint then moves the list's cursor: the
// walk still takes every selected point.
TEST_F(ExportCore, AMovedCursorSkipsNoPoint) {
    TXyzObj0& l =
        MakeList({TBodSpec(84, 1), TBodSpec(84, 2), TBodSpec(84, 3), TBodSpec(84, 4), TBodSpec(84, 5)});
    TProgressStubs progress;
    progress.Label.OnCaption = [&] { l.Last(); };
    TMpExport e;
    e.WmSeznam(&l);
    std::vector<int> own;
    e.OutLine = [&] { own.push_back(e.Fbo.CbN.c12().c3.bo); };
    e.ProjdiBody('.', "test");
    EXPECT_EQ(own, (std::vector<int>{1, 2, 3, 4, 5}));
}

// An empty line is not written at all, not even its line end.
TEST_F(ExportCore, AnEmptyLineWritesNothing) {
    TMpExport e;
    const std::string out = Path("radky.txt");
    WriteTextFile(out, [&](TxFile& f) {
        e.Out = &f;
        e.PisRadek("a");
        e.PisRadek("");
        e.PisRadekA("");
        e.PisRadek("b");
        e.Out = nullptr;
    });
    std::ifstream f(out, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    EXPECT_EQ(ss.str(), "a\r\nb\r\n");
}

} // namespace
} // namespace tarvo::test
