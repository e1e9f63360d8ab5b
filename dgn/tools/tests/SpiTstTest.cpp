/*
 * Runs the check of a drawing's parcel texts against a register and compares the files it leaves
 * behind. The fixture builds small register tables and a drawing; SpiTst works on them with the
 * parameters in P and leaves counts and a point in S. Funkce selects the output under test, such
 * as the descriptor for 1 and the ownership sheets for 4. Further tests cover the text rules by
 * themselves, a database in place of the tables, and the way the descriptor's masks reach the
 * drawing source.
 */
#include "dgn/tools/SpiTst.h"

#include "cadastre/db/tests/KnTestDb.h"
#include "cadastre/register/tests/EnFolderFixture.h" // WriteEnTable, EnParcelFields
#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/source/tests/DgnSourceFixture.h"
#include "dgn/tools/BmAlias.h"
#include "foundation/DSysUtil_Text.h" // HexToBufW
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Dbf.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/testsupport/TestFiles.h"
#include "transform/ListJTSK.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tarvo {
namespace {

using namespace tarvo::test;

// Lines are converted from the ANSI code page to UTF-8 so that they can be compared with the
// literals here. Binary mode keeps the carriage return on every platform, and it is cut off by
// hand. A file that cannot be opened gives an empty list, so callers assert the size before they
// index.
std::vector<std::string> FileLines(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    std::vector<std::string> l;
    for (std::string s; std::getline(in, s);)
        l.push_back(AnsiToUtf8(s.empty() || s.back() != '\r' ? s : s.substr(0, s.size() - 1)));
    return l;
}

// The ownership sheets of the given parcels (skup,cis,pod) read straight from the register's tables.
const char* const LvReference = R"(import struct, sys, os
def read(folder, name):
    f = [x for x in os.listdir(folder) if x.upper() == name.upper()][0]
    d = open(os.path.join(folder, f), 'rb').read()
    n, hl, rl = struct.unpack('<IHH', d[4:12])
    fields, p = [], 32
    while d[p] != 13:
        fields.append((d[p:p+11].split(b'\0')[0].decode(), d[p+16]))
        p += 32
    rows = []
    for r in range(n):
        rec, o, row = d[hl + r*rl: hl + (r+1)*rl], 1, {}
        for name, ln in fields:
            row[name] = rec[o:o+ln].decode('cp1250').strip()
            o += ln
        rows.append(row)
    return rows
folder, nnn = sys.argv[1], sys.argv[2]
found = [tuple(a.split(',')) for a in sys.argv[3:]]
out = []
for p in read(folder, 'NYSPA' + nnn + '.DBF'):
    if (p['PARSKUP'], p['PARCIS'], p['PARPOD']) not in found:
        continue
    for u in read(folder, 'NYSUV' + nnn + '.DBF'):
        for o in read(folder, 'NYSOBORG.DBF'):
            if u['ELLVCIS'] == p['LVCIS'] and u['IDENT'] == o['IDENT'] and u['UVCHAR'] == o['UVCHAR']:
                out.append((int(p['LVCIS']), int(p['PARSKUP']), int(p['PARCIS']), int(p['PARPOD']),
                            int(p['PARDIL']), int(u['VLPOR']), p, u, o))
out.sort(key=lambda t: t[:6])
for t in out:
    p, u, o = t[6], t[7], t[8]
    pod = u['PODIL']
    share = pod[:-5] + '/' + (pod[-5:].lstrip('0')) if len(pod) > 5 else ''
    parcel = p['PARCIS'] + ('' if p['PARPOD'] == '0' else '/' + p['PARPOD'])
    print('%5s %7s %d %-9s %2d %8.0f %s' % (p['LVCIS'], share, int(p['PARSKUP']), parcel,
          int(p['DRUHPOZ']), float(p['VYMERA']), o['NAZEV']))
print('Celkem %d vlastníků' % len(out))
)";

// Matches a whole line and not a part of one.
bool Has(const std::vector<std::string>& l, const std::string& s) {
    return std::find(l.begin(), l.end(), s) != l.end();
}

// A text on the level with the characters, and where the check reads it.
struct TText {
    uint8_t Lvl;
    const char* Chars;
    // True puts the text into a cell right behind the cell header, where the check does not read
    // it.
    bool InCell = false;
};

class SpiTstTest : public ::testing::Test {
protected:
    // The code pages are bound before any table is written, because the owners' names hold Czech
    // letters. This binding and the folder provider live outside the fixture, so TearDown has to
    // undo both.
    void SetUp() override {
        BindDbfCodePages();
        auto folders = std::make_unique<TTestFolderProvider>();
        folders->Temp = root.Dir("tmp");
        folders->Env["LOCWS"] = root.Dir("ws");
        // The provider is handed over here and the local pointer is empty afterwards, so its
        // entries are filled in first.
        InitFolders(std::move(folders));
        reg = root.Dir("reg");
        out = root.Dir("out");
        // Groups 1 (level 19, drawn differently, one series with 2) and 2 (level 18).
        P.Masky.Rec[0] = {8, 19, 0};
        // Slot g - 1 of Masky belongs to group g, while SetSkup and Gra use g itself: bits 1 and
        // 2, and Gra[1].
        P.Masky.Rec[1] = {8, 18, 0};
        P.SetSkup = 1 << 1 | 1 << 2;
        P.Gra[1] = true;
        // This is computed from Gra, so it must follow the line that sets it; a test that changes
        // Gra has to compute it again.
        P.x_Sk = RegisterIncrements(P.Gra);
        // The 001 in the name goes with the ownership table Nysuv001 that Register writes.
        P.Register = reg + "/NYSPA001.DBF";
        P.Protokol = out + "/KontParc.txt";
        P.Entity = "7";
    }
    void TearDown() override {
        ResetFolders();
        platform::SetDbfCodecFinder({});
    }

    // Each inner list needs seven numbers in the order skup, cis, pod, dil, lv, vymera, druh, as
    // they are indexed without a check. The owner tables do not depend on the argument: sheet 10
    // has two owners with a half each, and sheet 11 has one owner without a share.
    void Register(const std::vector<std::vector<int>>& parcels) {
        std::vector<std::vector<std::string>> pa;
        for (const auto& p : parcels)
            pa.push_back(EnParcelValues({p[0], p[1], p[2], p[3], p[4], 0, p[5], 1, p[6], 0, 0, "", "", 0}));
        WriteEnTable(P.Register, EnParcelFields(), pa);
        const std::vector<platform::TDbfField> uv = {{"ELLVCIS", 'N', 5, 0},
                                                     {"VLPOR", 'N', 3, 0},
                                                     {"IDENT", 'C', 10, 0},
                                                     {"UVCHAR", 'C', 1, 0},
                                                     {"PODIL", 'N', 10, 0}};
        // The second owner of sheet 10 is stored before the first, so the listing has to sort by
        // VLPOR to pass. An owner is found by IDENT and UVCHAR together. PODIL 100002 means 1/2.
        WriteEnTable(
            reg + "/Nysuv001.DBF", uv,
            {{"10", "2", "B", "1", "100002"}, {"10", "1", "A", "1", "100002"}, {"11", "1", "C", "2", "0"}});
        WriteEnTable(reg + "/Nysoborg.DBF",
                     {{"IDENT", 'C', 10, 0}, {"UVCHAR", 'C', 1, 0}, {"NAZEV", 'C', 40, 0}},
                     {{"A", "1", "Novák Jan"}, {"B", "1", "Nová Eva"}, {"C", "2", "Obec Lhota"}});
    }

    // The path is the same on every call, so a second drawing takes the place of the first. The
    // handle d closes when the function returns, before the caller opens the file.
    std::string Drawing(const std::vector<TText>& texts) {
        const std::string f = root.Write("dgn/in.dgn", DgnSeed2D());
        TDgnObj d(f, platform::fmOpenReadWrite | platform::fmShareExclusive, nullptr);
        double x = 0;
        for (const TText& t : texts) {
            x += 10;
            if (t.InCell) {
                TDgnCellHdrBytes h{};
                // The header is begun first and its address kept, because CellDira_End completes
                // it once the content is written. The flag bcomplex is on just while the member
                // text is written.
                const int32_t adr = d.CellDira_Ini(h, 1);
                d.bcomplex = true;
                d.OutText(0, t.Lvl, 0, 0, 0, 0, 1, 0, false, 1, 1, 0, {x, 5}, t.Chars, false);
                d.bcomplex = false;
                d.CellDira_End(h, adr, 200, {0, 0, 10, 10}, {0, 0});
            } else {
                // The arguments are colour 3, weight 2 and style 1, which the protocol prints as
                // Barva=3, Styl=1 and Síla=2.
                d.OutText(0, t.Lvl, 0, 0, TDgnObj::WriteSymbology(3, 2, 1), 0, 1, 0, false, 1, 1, 0, {x, 5},
                          t.Chars, false);
            }
        }
        return f;
    }

    TTestDir root;
    std::string reg, out;
    TSpiTstPar P;
    // SpiTst fills this in; the tests read the counts and DefBod from it after a run.
    TSpiTstStav S;
};

TEST(SpiTstRules, MapSheetsSharesAndMasks) {
    // A point on the sheet indices 2, 3 and 4 at 1 : 2000.
    bool found = false;
    // Up to 8 x 8 points over an area of 2500 by 2000 are tried until one falls on the wanted
    // sheet. The added 1 moves each point off the grid of steps.
    for (double dy = 0; dy < 2500 && !found; dy += 312.5)
        for (double dx = 0; dx < 2000 && !found; dx += 250) {
            const TDPoint p{1060000 + 6000 + dx + 1, 700000 + 5000 + dy + 1};
            const TListKrovak1 l = XYToListJTSK(p);
            if (l.sl5 != 2 || l.vr5 != 3 || l.l2 != 4)
                continue;
            found = true;
            // The second argument sets the depth of the sheet number: 0 gives 23, 1 gives 234, and
            // 3 gives five digits.
            const auto [mp50, mapa] = SpiMapSheet(p, 1);
            EXPECT_EQ(mapa, "234");
            // Two indices are packed into one number and padded to four digits; for instance 3 and
            // 7 would give 3 x 256 + 7 = 775 and the text 0775.
            EXPECT_EQ(mp50, platform::Format("%-4.4d", {l.ix50 * 256 + l.iy50}));
            EXPECT_EQ(SpiMapSheet(p, 0).second, "23");
            EXPECT_EQ(SpiMapSheet(p, 3).second.size(), 5u);
        }
    // The checks above run only for a matching point, so the test must also fail when none was
    // hit.
    EXPECT_TRUE(found);
    EXPECT_EQ(SpiMapText("234"), "2-3/4");
    EXPECT_EQ(SpiMapText("23"), "2-3");
    // The last five digits are the denominator and those before them the numerator. 1200010 splits
    // into 12 and 00010, and the fraction is not reduced. With nothing before the five digits
    // there is no share.
    EXPECT_EQ(SpiShare("100002"), "1/2");
    EXPECT_EQ(SpiShare("1200010"), "12/10");
    EXPECT_EQ(SpiShare("00002"), "");
    // The number is taken from the end of the file name; a missing or non-numeric part gives 0.
    EXPECT_EQ(NyspaPorCis("/x/Nyspa007.dbf"), 7);
    EXPECT_EQ(NyspaPorCis("NYSPA.DBF"), 0);
    EXPECT_EQ(NyspaPorCis("NYSPAab.DBF"), 0);

    TFeatTstRecParcA m;
    // Every group gets its own level, 11 to 19, so a record that lands in the wrong slot shows up.
    for (uint8_t g = 1; g <= 9; ++g)
        m.Rec[g - 1] = {8, uint8_t(10 + g), uint16_t(g * 256)};
    std::array<bool, 10> gra{};
    auto [a, b] = SpiMaskTexts(m, gra);
    // Nine records of four bytes make 36 bytes, with two characters for each byte.
    EXPECT_EQ(a.size(), 72u);
    EXPECT_EQ(b, "") << "no differently drawn groups";
    TFeatTstRecParcA back;
    HexToBufW(a, &back, sizeof back);
    EXPECT_EQ(std::memcmp(&back, &m, sizeof m), 0);
    // The record of group 1 is 08 0B 00 01 in memory, with the word 256 stored low byte first.
    // Swapping the two digits of each byte gives 80 B0 00 10.
    EXPECT_EQ(a.substr(0, 8), "80B00010") << "low nibble first";
    // A differently drawn group leaves the first text and goes into the second, at the slot of the
    // group after it: 1 at the slot of 2, and 8 at the slot of 9. One slot can thus have a mask in
    // both texts.
    gra[1] = gra[8] = true;
    std::tie(a, b) = SpiMaskTexts(m, gra);
    HexToBufW(a, &back, sizeof back);
    EXPECT_EQ(back.Rec[0].Maska(), 0u);
    EXPECT_EQ(back.Rec[7].Maska(), 0u);
    EXPECT_EQ(back.Rec[3].Lvl, 14);
    HexToBufW(b, &back, sizeof back);
    EXPECT_EQ(back.Rec[1].Lvl, 11) << "group 1 in the slot of group 2";
    EXPECT_EQ(back.Rec[8].Lvl, 18);
    EXPECT_EQ(back.Rec[0].Maska() | back.Rec[2].Maska(), 0u);
}

TEST_F(SpiTstTest, TheProtocolListsUnlinkedDuplicateAndMissingParcels) {
    // skup, cis, pod, dil, lv, vymera, druh
    Register({{2, 25, 0, 0, 10, 500, 2},
              {2, 7, 0, 0, 11, 80, 13},
              {2, 30, 0, 1, 10, 100, 2},
              {2, 30, 0, 2, 10, 200, 2},
              {2, 40, 0, 0, 11, 50, 2},
              {3, 5, 0, 0, 11, 50, 2}});
    // Five texts count as numbers: 7, 25 twice, .30 and 99. The texts st. 25 and 123456 are only
    // reported as doubtful, and level 5 belongs to no checked group.
    const std::string f = Drawing({{19, "7"},
                                   {18, "25"},
                                   {18, "25"},
                                   {18, ".30"},
                                   {18, "st. 25"},
                                   {18, "123456"},
                                   {18, "99"},
                                   {5, "1"},
                                   {18, "40", true}});
    P.Funkce = 3;
    SpiTst(nullptr, f, P, S);
    const std::vector<std::string> l = FileLines(P.Protokol);
    ASSERT_GE(l.size(), 10u);
    EXPECT_EQ(l[0].rfind("Kontrola vazeb parcelních čísel   ", 0), 0u);
    EXPECT_EQ(l[1], "Soubor DGN: " + f);
    EXPECT_EQ(l[2], "Soubor SPI: " + P.Register);
    EXPECT_EQ(l[3], "PARSKUP=2  Vrstva=19") << "group 1 takes the code of group 2";
    EXPECT_EQ(l[4], "PARSKUP=2  Vrstva=18");
    EXPECT_EQ(l[6], "Parcelní čísla bez vazby na SPI");
    // These lines are recognised by their start and end, because the middle holds coordinates.
    int dup = 0, unsure = 0, unlinked = 0;
    for (const std::string& s : l) {
        dup += s.rfind("* Lvl=18  Barva=3   Styl=1 Síla=2  Y=", 0) == 0 &&
               s.find("\"25\"  Duplicitní číslo !") != s.npos;
        unsure += s.size() > 6 && s.substr(s.size() - 6) == " ?????";
        unlinked += s.find("Sk=2 \"99\"") != s.npos && s.rfind("  Lvl=18 ", 0) == 0;
    }
    EXPECT_EQ(dup, 1);
    EXPECT_EQ(unsure, 2) << "st. 25 and 123456";
    EXPECT_EQ(unlinked, 1);
    EXPECT_TRUE(Has(l, "Nalezeno 5 parcelních čísel (1 duplicit)."));
    EXPECT_TRUE(Has(l, "Parcely SPI bez grafické prezentace"));
    EXPECT_TRUE(Has(l, "2    40/0 - 0")) << "the text in the cell right after its header is passed over";
    // Parcel 40 is the one left over. The single text .30 serves both parts of parcel 30, and
    // parcel 5 of group 3 is not reported because SetSkup leaves that group out.
    EXPECT_TRUE(Has(l, "Nalezeno 1 parcel bez grafické prezentace.")) << "both parts of 30 counted";
    EXPECT_EQ(l[l.size() - 2], "");
    EXPECT_EQ(l.back().rfind("Konec kontrol  ", 0), 0u);
    EXPECT_EQ(S.ndpc, 1);

    const std::vector<std::string> list = FileLines(out + "/ParcList.txt");
    // The list has one line of five fields for each counted text, the repeated 25 included.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].rfind("2;7;", 0), 0u);
    EXPECT_EQ(list[3].rfind("2;.30;", 0), 0u) << "the text as in the drawing";
    EXPECT_EQ(std::count(list[0].begin(), list[0].end(), ';'), 4);
    // The list starts with an entry, so finding it empty proves that GetAliasLst replaced the
    // content.
    std::vector<std::string> aliases{"x"};
    TBmAlias().GetAliasLst(aliases);
    EXPECT_TRUE(aliases.empty()) << "the temporary aliases are gone";
    EXPECT_FALSE(platform::FileExists(out + "/LvListy.txt"));
}

TEST_F(SpiTstTest, TwoTextsOfOneParcelAndAnEmptyWorkTable) {
    Register({{2, 25, 0, 0, 10, 500, 2}});
    const std::string f = Drawing({{18, "25"}, {18, "25"}});
    // The repeated text counts both as a number and as a duplicate, and the one parcel is still
    // not missing.
    P.Funkce = 2;
    SpiTst(nullptr, f, P, S);
    std::vector<std::string> l = FileLines(P.Protokol);
    EXPECT_TRUE(Has(l, "Nalezeno 2 parcelních čísel (1 duplicit)."));
    EXPECT_TRUE(Has(l, "Nalezeno 0 parcel bez grafické prezentace."));
    // The register holds no parcel of group 5, so the run ends with a message in the protocol and
    // not with an exception.
    P.SetSkup = 1 << 5;
    SpiTst(nullptr, f, P, S);
    l = FileLines(P.Protokol);
    EXPECT_TRUE(Has(l, "Pro zadané PARSKUP nenalezena v SPI žádná parcela "));
    EXPECT_FALSE(platform::FileExists(platform::SideFileName(f, ".DGX"))) << "only function 1";
}

TEST_F(SpiTstTest, FunctionOneWritesTheDescriptorAndFourTheOwnershipSheets) {
    Register({{2, 25, 0, 0, 10, 500, 2}, {2, 7, 0, 0, 11, 80, 13}, {2, 26, 3, 0, 10, 120, 2}});
    const std::string f = Drawing({{18, "25"}, {19, "7"}, {18, "26/3"}});
    P.Funkce = 1;
    P.Katuze = 693936;
    // With this set, DATABASE is given relative to the drawing's folder: from dgn to its neighbour
    // reg is ..\reg\.
    P.CbxDbRel = true;
    SpiTst(nullptr, f, P, S);
    const std::string dgx = platform::SideFileName(f, ".DGX");
    const std::vector<std::string> d = FileLines(dgx);
    ASSERT_GE(d.size(), 10u);
    EXPECT_EQ(d[0], "[START]");
    EXPECT_EQ(d[1], "DATABASE=..\\reg\\");
    EXPECT_EQ(d[2], "Db_TYP=EN_CUZAK");
    EXPECT_EQ(d[3], "DGN_Entity=7");
    EXPECT_EQ(d[4], "KU_PorCis=1");
    EXPECT_EQ(d[5], ";USERFEAT=ZezIrez.dgf");
    EXPECT_EQ(d[6], "KU_Cis=693936");
    EXPECT_EQ(d[7], "[DgnParcInfo]");
    EXPECT_EQ(d[8], "KATUZE_KOD=693936");
    EXPECT_EQ(d[9].rfind("Masky=", 0), 0u);
    // The eleventh line exists because Gra[1] is set; without differently drawn groups the second
    // mask text is empty.
    ASSERT_EQ(d.size(), 11u);
    EXPECT_EQ(d[10].rfind("Masky2=", 0), 0u);
    // Read back as the drawing source reads them.
    TFeatTstRecParcA m;
    HexToBufW(d[9].substr(6), &m, sizeof m);
    EXPECT_EQ(m.Rec[1].Lvl, 18);
    EXPECT_EQ(m.Rec[0].Maska(), 0u);
    HexToBufW(d[10].substr(7), &m, sizeof m);
    EXPECT_EQ(m.Rec[1].Lvl, 19) << "group 1 drawn differently, in the slot of group 2";
    // This decoder does not use HexToBufW, so an error shared by writer and reader would show. It
    // swaps each pair of digits and joins the last two bytes low byte first; the second slot reads
    // 8:18:0.
    const std::string dec =
        "import sys\nh=sys.argv[1]\n"
        "b=bytes(int(h[i+1]+h[i],16) for i in range(0,len(h),2))\n"
        "print(' '.join('%d:%d:%d'%(b[i],b[i+1],b[i+2]|b[i+3]<<8) for i in range(0,36,4)))\n";
    EXPECT_EQ(RunTool("python3 " + root.Write("dec.py", dec) + " " + d[9].substr(6)),
              "0:0:0 8:18:0 0:0:0 0:0:0 0:0:0 0:0:0 0:0:0 0:0:0 0:0:0\n");

    P.Funkce = 4;
    SpiTst(nullptr, f, P, S);
    const std::vector<std::string> lv = FileLines(out + "/LvListy.txt");
    // Uses the same format as the reference script. The group is fixed at 2, since the 7 on level
    // 19 also takes the code of group 2.
    const auto row = [](const char* lv, const char* share, const char* parcel, int druh, double vymera,
                        const char* name) {
        return platform::Format("%5s %7s %d %-9s %2d %8.0f %s", {lv, share, 2, parcel, druh, vymera, name});
    };
    // The first entry only stands in for the heading, which is checked apart. The owners of sheet
    // 10 appear in VLPOR order, the reverse of how they are stored, and 2 + 2 + 1 lines make the
    // total of 5.
    const std::vector<std::string> want = {
        "heading",
        row("10", "1/2", "25", 2, 500, "Novák Jan"),
        row("10", "1/2", "25", 2, 500, "Nová Eva"),
        row("10", "1/2", "26/3", 2, 120, "Novák Jan"),
        row("10", "1/2", "26/3", 2, 120, "Nová Eva"),
        row("11", "", "7", 13, 80, "Obec Lhota"),
        "Celkem 5 vlastníků",
    };
    ASSERT_EQ(lv.size(), want.size()) << "the three texts lie on one sheet";
    const std::string mapa = SpiMapSheet(S.DefBod, 0).second;
    // The two-digit sheet number gives a text such as 2-3, so with the blank it fills the last
    // four characters of the heading.
    EXPECT_EQ(lv[0].substr(lv[0].size() - 4), " " + SpiMapText(mapa));
    for (size_t i = 1; i < want.size(); ++i)
        EXPECT_EQ(lv[i], want[i]) << i;

    // An outside reading of the same tables builds the same list for the parcels found.
    const std::string py = root.Write("lv.py", LvReference);
    const std::string ref = RunTool("python3 " + py + " " + reg + " 001 2,25,0 2,7,0 2,26,3");
    std::string ours;
    for (size_t i = 1; i < lv.size(); ++i)
        ours += lv[i] + "\n";
    EXPECT_EQ(ours, ref);
    // And the tables themselves.
    if (std::system("command -v ogrinfo >/dev/null 2>&1") == 0) {
        // Each of the three tables has three rows in this test, so one expected count fits them
        // all.
        for (const char* t : {"/NYSPA001.DBF", "/Nysuv001.DBF", "/Nysoborg.DBF"})
            EXPECT_NE(RunTool("ogrinfo -ro -al -so " + reg + t).find("Feature Count: 3"), std::string::npos)
                << t;
    }
}

TEST_F(SpiTstTest, TheWorkDatabaseRegister) {
    // This database has no PAR table. The error comes before the protocol is created, so no file
    // is left behind.
    const TBuiltDb none("CREATE TABLE SOBR (ID INTEGER);");
    P.Mdb = true;
    P.Register = none.File;
    P.Katuze = 693936;
    const std::string f = Drawing({{18, "25"}});
    try {
        SpiTst(nullptr, f, P, S);
        ADD_FAILURE() << "no PAR";
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "Nenalezena tabulka PARcel");
    }
    EXPECT_FALSE(platform::FileExists(P.Protokol));

    const std::string db = ExportVseDb();
    // The rest needs outside data and the sqlite3 tool. Without them the test is skipped, but the
    // check above has already run.
    if (db.empty())
        GTEST_SKIP() << "no outside data";
    P.Register = db;
    P.SetSkup = 1 << 1 | 1 << 2;
    // Level 5 belongs to no checked group, so no parcel gets a text and all of them have to be
    // listed as missing.
    SpiTst(nullptr, Drawing({{5, "x"}}), P, S);
    const std::vector<std::string> l = FileLines(P.Protokol);
    // A missing parcel is printed like "2    40/0 - 0", so the lines that start with the group
    // digit and contain " - " are counted.
    int missing = 0;
    for (const std::string& s : l)
        missing += !s.empty() && (s[0] == '1' || s[0] == '2') && s.find(" - ") != s.npos;
    // IFNULL keeps the parcels without a ZDPAZE_KOD; in SQL, NULL NOT IN (3,4,6) is not true and
    // would drop them.
    const std::string cmd =
        "sqlite3 " + db +
        " \"SELECT count(*) FROM PAR WHERE KATUZE_KOD=693936 AND DRUH_CISLOVANI_PAR IN (1,2) "
        "AND IFNULL(ZDPAZE_KOD,0) NOT IN (3,4,6)\" > " +
        root.Path + "/n.txt";
    if (std::system(cmd.c_str()) != 0)
        GTEST_SKIP() << "no sqlite3";
    const int expected = std::stoi(FileLines(root.Path + "/n.txt").at(0));
    EXPECT_GT(expected, 0);
    EXPECT_EQ(missing, expected) << "every parcel of the groups is listed without a text";
    EXPECT_EQ(S.npc, expected);
}

// The drawing source over the checked drawing takes the masks of its descriptor.
class SpiTstSource : public DgnSourceTest {};

TEST_F(SpiTstSource, TheDescriptorsMasksReachTheDrawingSource) {
    TTempDirGuard temp; // the model's element index
    TTestDir root;
    const std::string f = root.Write("in.dgn", DgnSeed2D());
    TSpiTstPar P;
    // Rec counts from 0 and Gra goes by group number, so Rec[3] and Gra[4] both mean group 4.
    P.Masky.Rec[1] = {12, 18, 3 * 256};
    P.Masky.Rec[3] = {8, 21, 0};
    P.Gra[4] = true;
    P.Katuze = 693936;
    P.Mdb = true;
    P.Register = root.Path + "/kn.sqlite";
    P.Entity = "1";
    // The descriptor must exist before CreateObj, because the source takes its masks from it when
    // it is created.
    SpiTstDescriptor(f, P);
    src = TGdsDgn::CreateObj(broker.get(), f, 64, 0);
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(src->AKatuze_Kod(), 693936);
    EXPECT_TRUE(src->LzeKnCuzak);
    EXPECT_EQ(src->PC_Masky.Rec[1].Maska(), P.Masky.Rec[1].Maska());
    // Group 4 is gone from the first set; the second set has it in the slot of group 5.
    EXPECT_EQ(src->PC_Masky.Rec[3].Maska(), 0u);
    EXPECT_EQ(src->PC_Masky2.Rec[4].Maska(), P.Masky.Rec[3].Maska()) << "group 4 drawn differently";
    EXPECT_TRUE(src->Masky2);
}

} // namespace
} // namespace tarvo
