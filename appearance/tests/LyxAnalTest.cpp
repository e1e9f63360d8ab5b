// The drawing analysis over a drawing built in code: the groups by marks, fills and centroid versions, the
// index by group, the rows and the overview files.
#include "appearance/LyxAnal.h"

#include "display/GdsResFont.h" // SetGdsFontLib
#include "foundation/DPomUtil.h" // ProgressList
#include "platform/Format.h"
#include "store/tests/ReposFixture.h"
#include "store/tests/TestRepos.h" // Full

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace tarvo::test {
namespace {

// A line record of the feature with the marks and the fill bytes given.
TBuf Element(uint16_t idf, uint16_t eflag, uint16_t bruS = 1) {
    TBuf l = Line115({{0, 0, 0, 0}, {100, 0, 0, 1}});
    PutU16(l, 2, idf);
    PutU16(l, 28, eflag);
    PutU16(l, 38, bruS);
    return l;
}

// A symbol record of feature 6 of the size in steps of 0.02, of no font or symbol (a line of the feature on its
// level and in its colour falls into its group).
TBuf Symbol(uint16_t size) {
    TBuf b = SymbolRecord113();
    PutU16(b, 2, 6);
    PutU16(b, 40 + 16, 0);
    PutU16(b, 40 + 18, 0);
    PutU16(b, 40 + 8, size);
    PutU16(b, 40 + 10, size);
    return b;
}

// A line of the symbols' feature on their level and in their colour.
TBuf PointFeatureLine() {
    TBuf l = Element(6, 0x0102);
    PutU8(l, 1, 30);
    PutU8(l, 32, 0);
    return l;
}

// A line feature drawn in colour 5, weight 2, type 3.
TFeatureRec Plot(uint16_t idf, const char* name) {
    TFeatureRec f = Feature(idf, Fea_Line, name);
    f.dh = {5, 2, 3, 0, 0, 1};
    return f;
}

class LyxAnalTest : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        TFeatureRec line = Feature(1, Fea_Line, "Hranice");
        line.dh = {3, 1, 0, 0, 0, 1}; // as the lines are drawn
        R = TLyxRepos::Create(
            Write("a.QYD2", DrawingOf({CatalogueRecordOf({line, Feature(2, Fea_Fill, "Vypln"),
                                                          Feature(3, Fea_Text, "Popis"), Feature(4, Fea_Centr, "X"),
                                                          Feature(6, Fea_Point, "Zn"), Feature(7, Fea_Text, "T"),
                                                          Feature(8, Fea_Pcb, "Pcb"), Feature(9, Fea_Pvb, "Pvb"),
                                                          Feature(20, Fea_Centr, "KN pozem.", 0, 2, 2),
                                                          Feature(21, Fea_Centr, "KN staveb.", 0, 2, 1),
                                                          Plot(30, "Plot"), Plot(31, "Zed")}),
                                       Symbol(40), Symbol(50), PointFeatureLine(),
                                       Element(1, 0x0102), Element(1, 0x010A), Element(1, 0x0122),
                                       Element(2, 0x0102, 1), Element(2, 0x0102, 5), Element(3, 0x0102, 1),
                                       Element(3, 0x0102, 5), Element(0, 0x0102)})),
            omExcl);
        for (int32_t v : {2, 0, 2})
            AddCentroid(v);
    }
    // A text of the feature whose bytes in the program's code page are these.
    int32_t AddText(uint16_t idf, const std::string& ansi) {
        TBuf b = TextRecordABC();
        PutU16(b, 2, idf);
        auto t = TElemObj::CreateFromPel(R.get(), b);
        t->SetElTxt(AnsiToUtf8(ansi));
        t->ComputeLimits();
        return R->AddObj(*t);
    }
    // A point-number label of feature 8 with the flag word.
    int32_t AddPcb(uint16_t flag) {
        TElemObj el(R.get(), Full(125));
        el.SetPcb0({5, 5}, 0, TCisloBoduKM{}, 1, 1, 0, 1);
        el.eh().IDF = 8;
        el.SetLabelFlag(flag);
        el.ComputeLimits();
        return R->AddObj(el);
    }
    // A height label of feature 9 at the point, of the point number, with the flag word.
    int32_t AddPvb(int32_t number, TDPoint at, uint16_t flag) {
        TElemObj el(R.get(), Full(119));
        TCisloBoduK k;
        k.Kat = -1;
        k.c3.bo = uint16_t(number);
        TCisloBoduKM cb;
        cb.SetC12(k);
        el.SetPvb0(at, 0, 100, cb, 1, 1, 0, 1);
        el.eh().IDF = 9;
        el.SetLabelFlag(flag);
        el.ComputeLimits();
        return R->AddObj(el);
    }
    std::string Ansi(int32_t n) {
        return R->GotoObj_(R->wSt, n) ? Utf8ToAnsi(R->wSt.ActObj->ElTxt()) : std::string("?");
    }
    void AddCentroid(int32_t version) {
        TBuf b = Head(116, 3, 4, 0, EmptyLim, 52, 0x0800, 0, 7);
        b.resize(40 + 52);
        auto c = TElemObj::CreateFromPel(R.get(), b);
        c->SetXYD({10, 10});
        c->SetCentrVerze(version);
        c->ComputeLimits();
        R->AddObj(*c);
    }
    // A centroid of feature "X" with the head flags and centroid flags, its label at the point given, of the
    // parcel unless 0.
    int32_t AddLabelledCentroid(uint16_t eflag, uint32_t flags, TDPoint label, int64_t parId) {
        TBuf b = Head(116, 3, 4, 0, EmptyLim, 52, eflag, 0, 7);
        b.resize(40 + 52);
        auto c = TElemObj::CreateFromPel(R.get(), b);
        if (parId)
            c->AddElAtrI64(atParId, parId);
        c->SetXYD({10, 10});
        c->SetXYCTxD(label);
        c->SetPC_CFlag(flags);
        c->ComputeLimits();
        return R->AddObj(*c);
    }
    const TElemObj& At(int32_t n) {
        EXPECT_TRUE(R->GotoObj_(R->wSt, n));
        return *R->wSt.ActObj;
    }
    // The live elements of a feature number.
    std::vector<int32_t> OfFeature(uint16_t idf) {
        std::vector<int32_t> n;
        R->ForEach_([&](TAbstractRepos&, TRepStatRec& c) {
            if (c.ActObj->IdfEl() == idf)
                n.push_back(c.ActObj->ElInd);
        });
        return n;
    }
    // The group of the feature number without marks.
    static TAnalRow Group(const std::vector<TAnalRow>& rows, uint16_t idf) {
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const TAnalRow& r) { return r.IDF == idf && r.Flag.empty(); });
        EXPECT_NE(it, rows.end()) << idf;
        return it != rows.end() ? *it : TAnalRow{};
    }
    // The rows of a feature number, in group order.
    std::vector<TAnalRow> Of(const std::vector<TAnalRow>& rows, uint16_t idf) const {
        std::vector<TAnalRow> out;
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(out), [&](const TAnalRow& r) { return r.IDF == idf; });
        return out;
    }
    std::unique_ptr<TLyxRepos> R;
};

TEST_F(LyxAnalTest, ElementsFallIntoGroupsOfFeatureAndAppearance) {
    const TQydAnalysis a = Analyzuj(*R);
    const std::vector<TAnalRow> rows = AnalRows(a, true);
    // The marks 0x08 and 0x20 give groups of their own, shown "gp" and "or".
    const std::vector<TAnalRow> lines = Of(rows, 1);
    ASSERT_EQ(lines.size(), 3u);
    std::vector<std::string> flags;
    for (const TAnalRow& r : lines)
        flags.push_back(r.Flag);
    std::sort(flags.begin(), flags.end());
    EXPECT_EQ(flags, (std::vector<std::string>{"", "gp", "or"}));
    EXPECT_EQ(Of(rows, 2).size(), 2u) << "fills of two patterns";
    ASSERT_EQ(Of(rows, 3).size(), 1u) << "texts whatever their fill bytes";
    EXPECT_EQ(Of(rows, 3)[0].Pocet, 2);
    const std::vector<TAnalRow> centroids = Of(rows, 4);
    ASSERT_EQ(centroids.size(), 2u);
    EXPECT_EQ(centroids[0].Jmeno, "X");
    EXPECT_EQ(centroids[0].Pocet, 1);
    EXPECT_EQ(centroids[1].Jmeno, "X^2");
    EXPECT_EQ(centroids[1].Pocet, 2);
    EXPECT_TRUE(Of(rows, 0).empty()) << "no feature, no group";
    for (const TAnalRow& r : rows) {
        EXPECT_EQ(r.ProjID, -2) << "no project list";
        EXPECT_EQ(r.Lvl, r.IDF == 4 ? 3 : r.IDF == 6 ? 30 : 10);
    }
    // The index: a group's records follow each other from its start, by element number.
    ASSERT_EQ(a.Index.size(), 13u);
    int32_t total = 0;
    for (const TAnalRow& r : rows) {
        for (int32_t k = 0; k < r.Pocet; ++k) {
            const TIndexTypEl& e = a.Index[size_t(r.Start - 1 + k)];
            EXPECT_EQ(e.IndDfm, r.N - 1);
            EXPECT_EQ(e.imem, r.Start + k);
            if (k > 0) {
                EXPECT_LT(a.Index[size_t(r.Start - 2 + k)].IndEl, e.IndEl);
            }
        }
        total += r.Pocet;
    }
    EXPECT_EQ(total, 13);
}

// "a.QYD2" gives "a_anal.Txt" and "a_anal.Fed": a line per group, the appearance marked where it is not the
// feature's; only point, line, centroid and text features in the feature list.
TEST_F(LyxAnalTest, TheOverviewFilesHaveTheirLines) {
    const std::vector<TAnalRow> rows = AnalRows(Analyzuj(*R), true);
    const std::string file = Path("a.QYD2");
    const std::string txt = AnalTxt(file, "3.1.2027 4:05:06", rows, R->LFeaM.get());
    const std::string fed = AnalFed(file, "3.1.2027 4:05:06", rows, R->LFeaM.get());
    const std::string head = "#" + file + "\r\n#3.1.2027 4:05:06\r\n";
    std::string expTxt = head, expFed = head +
                                        "[INIT]\r\nCelLibName=C:\\LYXN\\dikat\\KATASTR.CEL\r\nCelLibScale=1000\r\n"
                                        "#LyxProjekt=xxxxx.krlU\r\n[OBJEKTY]\r\n"
                                        "#IDF;Jmeno               ;Hint                                    ;Typ;Lvl;"
                                        "Col;Sil;Sty;Fnt;TxVys ;TxSir ;Cell  ;\r\n";
    for (const TAnalRow& r : rows) {
        std::string name = r.Jmeno;
        name.resize(25, ' ');
        const bool differs = r.IDF != 1 || r.Col != 3 || r.Tloustka != 1 || r.Styl != 0;
        expTxt += name + ";" + name + ";" +
                  (differs ? "1   ;" + platform::Format("%5d;%4d;%4d", {int32_t(r.Col), int32_t(r.Styl),
                                                                        int32_t(r.Tloustka)})
                           : std::string()) +
                  "\r\n";
        if (r.IDF == 2)
            continue; // a fill
        std::string hint = platform::Format("%d   ,%5d,%4d,%4d", {int32_t(differs), int32_t(r.Col), int32_t(r.Styl),
                                                                 int32_t(r.Tloustka)});
        hint.resize(40, ' ');
        std::string at = r.Jmeno;
        at.resize(21, ' ');
        expFed += "@  ;" + at + ";" + hint + ";" + (r.IDF == 1 ? "2" : r.IDF == 6 ? "0" : "1") +
                  "  ;   ;   ;   ;   ;   ;      ;      ;      ;\r\n";
    }
    EXPECT_EQ(txt, expTxt);
    EXPECT_EQ(fed, expFed);
    EXPECT_EQ(AnalFileName(file, "_anal.Txt"), Path("a_anal.Txt"));
}

// Lines: a new style gives every vertex the one new type; a new weight alone keeps the vertices' types.
TEST_F(LyxAnalTest, ALineChangeSetsEveryVertex) {
    TQydAnalysis a = Analyzuj(*R);
    std::vector<TAnalRow> rows = AnalRows(a, true);
    auto plain = std::find_if(rows.begin(), rows.end(), [](const TAnalRow& r) { return r.IDF == 1 && r.Flag.empty(); });
    ASSERT_NE(plain, rows.end());
    const int32_t line = a.Index[size_t(plain->Start - 1)].IndEl;
    {
        const TStatBits inPlace(R->FStat, uint16_t(rsInPlace | rsNoSez));
        ASSERT_TRUE(R->GotoObj_(R->wSt, line));
        R->wSt.ActObj->SetTypCary(0, 2);
        R->wSt.ActObj->SetTypCary(1, 5);
        R->SaveElement(*R->wSt.ActObj, true);
    }
    auto vertices = [&](uint8_t (TElemObj::*get)(int32_t) const) {
        std::vector<int> v;
        if (R->GotoObj_(R->wSt, line))
            for (int32_t i = 0; i < R->wSt.ActObj->nVertex(); ++i)
                v.push_back((*R->wSt.ActObj.*get)(i));
        return v;
    };
    TZmenaParam p;
    p.NewDh = {uint8_t(plain->Col), 3, plain->Styl};
    EXPECT_EQ(ZmenCary(*R, a, *plain, p), 1);
    EXPECT_EQ(vertices(&TElemObj::GetTypCary), (std::vector<int>{2, 5})) << "the style kept";
    EXPECT_EQ(vertices(&TElemObj::GetSilaCary), (std::vector<int>{3, 3}));
    EXPECT_EQ(plain->Tloustka, 3);
    p.NewDh.PenS = 4;
    EXPECT_EQ(ZmenCary(*R, a, *plain, p), 1);
    EXPECT_EQ(vertices(&TElemObj::GetTypCary), (std::vector<int>{4, 4}));
    EXPECT_EQ(plain->Styl, 4);
    // Analysed anew, the group shows the new style and weight.
    const std::vector<TAnalRow> again = AnalRows(Analyzuj(*R), true);
    EXPECT_TRUE(std::any_of(again.begin(), again.end(), [](const TAnalRow& r) {
        return r.IDF == 1 && r.Flag.empty() && r.Styl == 4 && r.Tloustka == 3;
    }));
    EXPECT_EQ(R->RepStat() & (rsInPlace | rsNoSez), 0) << "the store's state as before";
}

// Symbols "Zaměň <" 1.0: a symbol of 0.8 takes the new size, one of 1.0 is left; "Pouze vybrané" with none
// selected writes nothing.
TEST_F(LyxAnalTest, ASymbolChangeBelowTheLimit) {
    TQydAnalysis a = Analyzuj(*R);
    std::vector<TAnalRow> rows = AnalRows(a, true);
    auto symbols = std::find_if(rows.begin(), rows.end(), [](const TAnalRow& r) { return r.IDF == 6; });
    ASSERT_NE(symbols, rows.end());
    ASSERT_EQ(symbols->Pocet, 3) << "two symbols and a line";
    TZmenaParam p;
    p.TypZtx = 3;
    p.tstZtx = 1.0;
    p.VysZtx = 1.2;
    p.JenSelObj = true;
    EXPECT_EQ(ZmenZnacky(*R, a, *symbols, p), 0) << "nothing selected";
    p.JenSelObj = false;
    EXPECT_EQ(ZmenZnacky(*R, a, *symbols, p), 1);
    std::vector<double> sizes;
    for (int32_t k = 0; k < 2; ++k)
        if (R->GotoObj_(R->wSt, a.Index[size_t(symbols->Start - 1 + k)].IndEl))
            sizes.push_back(R->wSt.ActObj->Height());
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_NEAR(sizes[0], 1.2, 1e-9);
    EXPECT_NEAR(sizes[1], 1.0, 1e-9);
    p.TypZtx = 1;
    EXPECT_EQ(ZmenZnacky(*R, a, *symbols, p), 2) << "the line of the group is no symbol";
}

// A fill change only to "Vypnout" sets the outline flag of every fill of the group and stores it; a fill whose
// header and flag stay is not rewritten.
TEST_F(LyxAnalTest, AFillChangeSwitchesTheOutline) {
    TQydAnalysis a = Analyzuj(*R);
    std::vector<TAnalRow> rows = AnalRows(a, true);
    auto fill = std::find_if(rows.begin(), rows.end(), [](const TAnalRow& r) { return r.IDF == 2; });
    ASSERT_NE(fill, rows.end());
    const int32_t el = a.Index[size_t(fill->Start - 1)].IndEl;
    TZmenaParam p;
    p.NewDh = a.Groups.DFM[size_t(fill->N - 1)].FeaID.dh;
    ZmenVyplne(*R, a, *fill, p); // the lines' vertices follow the header once
    EXPECT_EQ(ZmenVyplne(*R, a, *fill, p), 0) << "nothing to change";
    p.ObvodFill = 2;
    EXPECT_EQ(ZmenVyplne(*R, a, *fill, p), 1);
    ASSERT_TRUE(R->GotoObj_(R->wSt, el));
    EXPECT_TRUE(R->wSt.ActObj->eh().EFlag & 0x4000);
    // Stored: the drawing opened anew shows it.
    const std::string file = Path("a.QYD2");
    R.reset();
    R = TLyxRepos::Create(file, omExcl);
    ASSERT_TRUE(R->GotoObj_(R->wSt, el));
    EXPECT_TRUE(R->wSt.ActObj->eh().EFlag & 0x4000);
}

// A fault inside a change run: the store's state and the progress as before, the element written before it
// stays changed.
TEST_F(LyxAnalTest, AFaultInTheRunLeavesTheStoreAsBefore) {
    TQydAnalysis a = Analyzuj(*R);
    std::vector<TAnalRow> rows = AnalRows(a, true);
    auto symbols = std::find_if(rows.begin(), rows.end(), [](const TAnalRow& r) { return r.IDF == 6; });
    ASSERT_NE(symbols, rows.end());
    const uint16_t before = R->RepStat();
    int32_t seen = 0;
    EXPECT_THROW(ZmenSkupinu(*R, a, *symbols, false, "Změna vlastností značek",
                             [&](TElemObj& el, bool&) {
                                 if (++seen == 2)
                                     throw std::runtime_error("zápis selhal");
                                 el.SetSymbVel(2.0);
                                 return true;
                             }),
                 std::runtime_error);
    EXPECT_EQ(R->RepStat(), before);
    EXPECT_FALSE(ProgressList().Aktivni) << "the progress run stopped";
    ASSERT_TRUE(R->GotoObj_(R->wSt, a.Index[size_t(symbols->Start - 1)].IndEl));
    EXPECT_NEAR(R->wSt.ActObj->Height(), 2.0, 1e-9) << "written before the fault";
}

// Point-number labels: "celé číslo" on a label already so rewrites nothing; the switches and the look change
// the flag word; "Font" rewrites every label.
TEST_F(LyxAnalTest, PointNumberLabelsTakeTheirLook) {
    const int32_t full = AddPcb(2), plain = AddPcb(0);
    TQydAnalysis a = Analyzuj(*R);
    std::vector<TAnalRow> rows = AnalRows(a, true);
    auto labels = std::find_if(rows.begin(), rows.end(), [](const TAnalRow& r) { return r.IDF == 8; });
    ASSERT_NE(labels, rows.end());
    ASSERT_EQ(labels->Pocet, 2);
    auto flag = [&](int32_t n) { return R->GotoObj_(R->wSt, n) ? int(R->wSt.ActObj->LabelFlag()) : -1; };
    TZmenaParam p;
    p.xTypCentr = 3; // "celé číslo"
    EXPECT_EQ(ZmenPcb(*R, a, *labels, p), 1) << "only the plain label";
    EXPECT_EQ(flag(full), 2);
    EXPECT_EQ(flag(plain), 2);
    p = {};
    p.Nepruhledne = 1;
    p.Zrusene = 1;
    p.xTypCentr = 2; // "náčrt+číslo"
    EXPECT_EQ(ZmenPcb(*R, a, *labels, p), 2);
    EXPECT_EQ(flag(full), 1 | 4 | 8);
    p = {};
    p.Zrusene = 2;
    p.NewFn = 1;
    EXPECT_EQ(ZmenPcb(*R, a, *labels, p), 2) << "the font rewrites every label";
    EXPECT_EQ(flag(plain), 1 | 8);
}

// Height labels "Pozice tečky=poloha bodu": a label whose point the list has stands on it, centred, its flag
// 256 cleared; one whose point is missing keeps its place and only loses the flag.
TEST_F(LyxAnalTest, HeightLabelsGoToTheirPoints) {
    const int32_t found = AddPvb(7, {3, 4}, 256 | 3), missing = AddPvb(8, {5, 6}, 256 | 3);
    TQydAnalysis a = Analyzuj(*R);
    std::vector<TAnalRow> rows = AnalRows(a, true);
    auto labels = std::find_if(rows.begin(), rows.end(), [](const TAnalRow& r) { return r.IDF == 9; });
    ASSERT_NE(labels, rows.end());
    ASSERT_EQ(labels->Pocet, 2);
    TZmenaParam p;
    p.xTypCentr = 1;
    p.Nepruhledne = 1;
    ASSERT_TRUE(R->GotoObj_(R->wSt, found));
    const TCisloBoduKM key = R->wSt.ActObj->ToPvbCb();
    ASSERT_TRUE(R->GotoObj_(R->wSt, missing));
    ASSERT_NE(std::memcmp(key.Raw, R->wSt.ActObj->ToPvbCb().Raw, sizeof key.Raw), 0);
    const auto points = [&](const TCisloBoduKM& cb, TDPoint& at) {
        if (std::memcmp(cb.Raw, key.Raw, sizeof key.Raw) != 0)
            return false;
        at = {10, 20};
        return true;
    };
    EXPECT_EQ(ZmenPvb(*R, a, *labels, p, points), 2);
    ASSERT_TRUE(R->GotoObj_(R->wSt, found));
    EXPECT_NEAR(R->wSt.ActObj->XYD().X, 10, 1e-6);
    EXPECT_NEAR(R->wSt.ActObj->XYD().Y, 20, 1e-6);
    EXPECT_EQ(R->wSt.ActObj->LabelFlag(), 512 | 3);
    ASSERT_TRUE(R->GotoObj_(R->wSt, missing));
    EXPECT_NEAR(R->wSt.ActObj->XYD().X, 5, 1e-6);
    EXPECT_EQ(R->wSt.ActObj->LabelFlag(), 512 | 3);
}

// Recoding: 'J', 'i', 0xA9 with "Dos Kameničtí" become "Jiř"; a text without bytes from 0x80 is not
// rewritten; 0xB7 stays with the ISO table; all texts of the drawing take the recoding when asked.
TEST_F(LyxAnalTest, TheTextsAreRecoded) {
    const int32_t jir = AddText(7, "Ji\xA9"), plain = AddText(7, "abc"), other = AddText(0, "Ji\xA9");
    TQydAnalysis a = Analyzuj(*R);
    std::vector<TAnalRow> rows = AnalRows(a, true);
    auto texts = std::find_if(rows.begin(), rows.end(), [](const TAnalRow& r) { return r.IDF == 7; });
    ASSERT_NE(texts, rows.end());
    ASSERT_EQ(texts->Pocet, 2);
    EXPECT_EQ(PrekodujText(TabCzIso(), AnsiToUtf8("\xB7\x85\xA9")), AnsiToUtf8("\xB7\x85\x8A"));
    EXPECT_EQ(PrekodujTexty(*R, a, *texts, TabCzKamenicky, false), 1) << "the plain text is not rewritten";
    EXPECT_EQ(Ansi(jir), "Ji\xF8");
    EXPECT_EQ(Ansi(plain), "abc");
    EXPECT_EQ(Ansi(other), "Ji\xA9") << "outside the group";
    EXPECT_EQ(PrekodujTexty(*R, a, *texts, TabCzKamenicky, true), 2) << "every text of the drawing";
    EXPECT_EQ(Ansi(other), "Ji\xF8");
    EXPECT_EQ(R->RepStat() & (rsInPlace | rsNoSez), 0);
}

// The text switches: opaque on sets bit 7 of the frame byte only where it is clear (an opaque text is not
// rewritten), the underline kind goes to bits 4-6, the shifts add Y and X, the rotation is set.
TEST_F(LyxAnalTest, TextsTakeTheirSwitchesShiftsAndRotation) {
    const int32_t clear = AddText(7, "a"), opaque = AddText(7, "b");
    {
        const TStatBits inPlace(R->FStat, uint16_t(rsInPlace | rsNoSez));
        ASSERT_TRUE(R->GotoObj_(R->wSt, opaque));
        R->wSt.ActObj->SetElTxRam(0x83);
        R->SaveElement(*R->wSt.ActObj, true);
    }
    TQydAnalysis a = Analyzuj(*R);
    std::vector<TAnalRow> rows = AnalRows(a, true);
    auto texts = std::find_if(rows.begin(), rows.end(), [](const TAnalRow& r) { return r.IDF == 7; });
    ASSERT_NE(texts, rows.end());
    ASSERT_EQ(texts->Pocet, 2);
    TZmenaParam p;
    p.Nepruhledne = 1;
    EXPECT_EQ(ZmenTexty(*R, a, *texts, p), 1) << "the opaque text is left";
    ASSERT_TRUE(R->GotoObj_(R->wSt, clear));
    EXPECT_EQ(R->wSt.ActObj->ElTxRam(), 0x80);
    const TDPoint at = R->wSt.ActObj->XYD();
    p = {};
    p.Podtrzeno = 3; // "Dvojité"
    p.JeHorPos = p.JeVertPos = p.JeRotace = true;
    p.HorPos = 1.5;
    p.VertPos = -2;
    p.NovaRotace = 0.5;
    EXPECT_EQ(ZmenTexty(*R, a, *texts, p), 2);
    ASSERT_TRUE(R->GotoObj_(R->wSt, opaque));
    EXPECT_EQ(R->wSt.ActObj->ElTxRam(), 0xA3);
    ASSERT_TRUE(R->GotoObj_(R->wSt, clear));
    EXPECT_EQ(R->wSt.ActObj->ElTxRam(), 0xA0);
    EXPECT_NEAR(R->wSt.ActObj->XYD().Y, at.Y + 1.5, 0.01);
    EXPECT_NEAR(R->wSt.ActObj->XYD().X, at.X - 2, 0.01);
    EXPECT_NEAR(R->wSt.ActObj->Rotat(), 0.5, 1e-6);
    EXPECT_EQ(R->RepStat() & (rsInPlace | rsNoSez), 0);

    // A shift is no kept geometry: the drawing's limits take in the moved box.
    const TLRect before = R->wSt.ActObj->eh().LimL;
    p = {};
    p.JeHorPos = true;
    p.HorPos = 99;
    EXPECT_EQ(ZmenTexty(*R, a, *texts, p), 2);
    const TLRect moved = At(clear).eh().LimL;
    ASSERT_FALSE(EqualLRect(before, moved));
    const TDRect limits = R->Limits(), box = R->ToLimD(moved);
    EXPECT_TRUE(limits.X1 <= box.X1 && limits.Y1 <= box.Y1 && limits.X2 >= box.X2 && limits.Y2 >= box.Y2)
        << "the drawing's limits hold the moved text";
    EXPECT_EQ(R->RepStat() & rsNoLimCmp, 0);
}

// Centroid labels put on their centroid: "Se šipkou" takes only labels with an arrow (the arrow gone), "Vždy "
// every label off its centroid. A centroid is from VFK by its head flag alone: "Normální " leaves a cancelled
// VFK parcel centroid, but not one whose flag word alone carries the VFK mark of the index.
TEST_F(LyxAnalTest, CentroidLabelsGoOntoTheirCentroids) {
    const int32_t arrow = AddLabelledCentroid(0, 32, {13, 10}, 0), off = AddLabelledCentroid(0, 0, {10, 14}, 0),
                  vfk = AddLabelledCentroid(EFlagVfk, 128, {10, 10}, 777),
                  marked = AddLabelledCentroid(0, 0x10000 | 128, {10, 10}, 778);
    TQydAnalysis a = Analyzuj(*R);
    std::vector<TAnalRow> rows = AnalRows(a, true);
    auto x = std::find_if(rows.begin(), rows.end(), [](const TAnalRow& r) { return r.Jmeno == "X"; });
    ASSERT_NE(x, rows.end());
    ASSERT_EQ(x->Pocet, 5) << "with the drawing's own centroid, its label at the origin";
    auto onCentroid = [&](int32_t n) { return EqualLPoint(At(n).XYTL(), At(n).XYL()); };
    TZmenaParam p;
    p.TypZrusitSipky = 1;
    EXPECT_EQ(ZmenCentroidy(*R, a, *x, p), 1);
    EXPECT_TRUE(onCentroid(arrow));
    EXPECT_EQ(At(arrow).GetPCFlag() & 32, 0u);
    EXPECT_FALSE(onCentroid(off));
    p.TypZrusitSipky = 2;
    EXPECT_EQ(ZmenCentroidy(*R, a, *x, p), 2) << "the label off its centroid and the drawing's own";
    EXPECT_TRUE(onCentroid(off));
    p = {};
    p.xTypCentr = 1;
    ZmenCentroidy(*R, a, *x, p);
    EXPECT_EQ(At(vfk).GetPCFlag() & 128, 128u);
    EXPECT_EQ(At(marked).GetPCFlag() & 128, 0u);
    EXPECT_EQ(R->RepStat() & rsNoLimCmp, 0);
}

// "Nezměnit polohu textu" without a font library to work out the frame: the text keeps its justification and
// place instead of jumping.
TEST_F(LyxAnalTest, AJustificationKeepingThePlaceNeedsTheTextsFrame) {
    SetGdsFontLib(nullptr);
    const int32_t t = AddText(7, "a");
    ASSERT_TRUE(R->GotoObj_(R->wSt, t));
    const uint8_t cen = R->wSt.ActObj->ElTxCentr();
    const TDPoint at = R->wSt.ActObj->XYD();
    TQydAnalysis a = Analyzuj(*R);
    std::vector<TAnalRow> rows = AnalRows(a, true);
    auto texts = std::find_if(rows.begin(), rows.end(), [](const TAnalRow& r) { return r.IDF == 7; });
    ASSERT_NE(texts, rows.end());
    TZmenaParam p;
    p.SjednotitCentraci = cen == 80 ? 16 : 80;
    p.CentraceNemenPolohu = true;
    EXPECT_EQ(ZmenTexty(*R, a, *texts, p), 0);
    ASSERT_TRUE(R->GotoObj_(R->wSt, t));
    EXPECT_EQ(R->wSt.ActObj->ElTxCentr(), cen);
    EXPECT_EQ(R->wSt.ActObj->XYD().X, at.X);
    EXPECT_EQ(R->wSt.ActObj->XYD().Y, at.Y);
}

// The centroid switches one at a time: "Nový " on a cancelled centroid, in group 1 of a drawing of two-part
// numbers also "SK1->SK2"; opaque and brackets on and off.
TEST_F(LyxAnalTest, CentroidSwitchesSetTheirFlags) {
    const int32_t plain = AddLabelledCentroid(0, 128, {10, 10}, 0), group1 = AddLabelledCentroid(0, 128, {10, 10}, 0);
    {
        const TStatBits inPlace(R->FStat, uint16_t(rsInPlace | rsNoSez));
        ASSERT_TRUE(R->GotoObj_(R->wSt, group1));
        R->wSt.ActObj->SetParcSkup(1);
        R->SaveElement(*R->wSt.ActObj, true);
    }
    R->SetTypParCis(1);
    const uint32_t all = 8 | 64 | 128 | 256 | 4096;
    const struct {
        TZmenaParam p;
        uint32_t plain, group1;
    } cases[] = {{{.xTypCentr = 2}, 64, 64 | 4096},
                 {{.Nepruhledne = 1}, 64 | 8, 64 | 4096 | 8},
                 {{.TypZavorek = 1}, 64 | 8 | 256, 64 | 4096 | 8 | 256},
                 {{.Nepruhledne = 2, .TypZavorek = 2}, 64, 64 | 4096}};
    for (const auto& c : cases) {
        TQydAnalysis a = Analyzuj(*R);
        std::vector<TAnalRow> rows = AnalRows(a, true);
        auto x = std::find_if(rows.begin(), rows.end(), [](const TAnalRow& r) { return r.Jmeno == "X"; });
        ASSERT_NE(x, rows.end());
        ZmenCentroidy(*R, a, *x, c.p);
        EXPECT_EQ(At(plain).GetPCFlag() & all, c.plain);
        EXPECT_EQ(At(group1).GetPCFlag() & all, c.group1);
    }
}

// The change of feature type: texts holding parcel numbers become centroids of the land-parcel feature (a
// leading "." of its building-parcel partner, brackets kept), a text without a number stays, a converted element
// has a new number and keeps its selection; the centroids then become texts of their numbers again.
TEST_F(LyxAnalTest, TextsBecomeCentroidsAndBack) {
    const struct {
        const char* text;
        uint16_t idf; // 0: not converted
        const char* number;
        bool brackets;
    } cases[] = {{"125/3", 20, "125/3", false}, {".47", 21, "47", false}, {"(12/1)", 20, "12/1", true},
                 {" 7 ", 20, "7", false}, {"abc", 0, "", false}, {"12/x", 20, "12", false},
                 {"125/1000", 20, "125", false}, {"12/3/15", 20, "12", false}, {"12.5", 0, "", false},
                 {"12/999", 20, "12/999", false}};
    std::vector<int32_t> texts;
    for (const auto& c : cases)
        texts.push_back(AddText(7, c.text));
    ASSERT_TRUE(R->GotoObj_(R->wSt, texts[0]));
    R->wSt.ActObj->SetSelection(elSelect);
    R->wSt.ActObj->Post();
    TZmenaFid z;
    ASSERT_TRUE(R->LFeaM->GetFeat(20, z.Feat) && R->LFeaM->GetFeat(21, z.Feat1));
    ASSERT_EQ(NazevPartnera("KN pozem."), "KN staveb.");
    ASSERT_EQ(NazevPartnera("KN staveb."), "KN pozem.");
    EXPECT_EQ(NazevPartnera("Popis"), "");
    TQydAnalysis a = Analyzuj(*R);
    EXPECT_EQ(ZmenTypElementu(*R, a, Group(AnalRows(a, true), 7), z, nullptr), 8);
    EXPECT_EQ(OfFeature(7), (std::vector<int32_t>{texts[4], texts[8]})) << "the texts without a number";
    std::vector<int32_t> centroids = OfFeature(20), building = OfFeature(21);
    ASSERT_EQ(centroids.size(), 7u);
    ASSERT_EQ(building.size(), 1u);
    centroids.insert(centroids.begin() + 1, building[0]);
    for (size_t k = 0, c = 0; k < std::size(cases); ++k) {
        if (!cases[k].idf)
            continue;
        const TElemObj& el = At(centroids[c++]);
        EXPECT_GT(el.ElInd, texts.back()) << cases[k].text << ": a new element";
        TCentrIndex2 ci;
        el.ToCentrIndex2(ci);
        EXPECT_EQ(NParCisToStr(ci.ccN), cases[k].number) << cases[k].text;
        EXPECT_EQ((el.GetPCFlag() & 256) != 0, cases[k].brackets) << cases[k].text;
        EXPECT_EQ(el.ElSelected(), k == 0) << cases[k].text;
        EXPECT_EQ(el.GetParcSkup(), cases[k].idf == 21 ? 1 : 2) << cases[k].text;
    }

    a = Analyzuj(*R);
    z = {};
    z.Feat = Feature(3, Fea_Text, "Popis");
    EXPECT_EQ(ZmenTypElementu(*R, a, Group(AnalRows(a, true), 20), z, nullptr), 7);
    std::vector<std::string> numbers;
    for (const int32_t n : OfFeature(3))
        if (TypeCode(At(n).TypEl()) == 17)
            numbers.push_back(At(n).ElTxt());
    EXPECT_EQ(numbers, (std::vector<std::string>{"125/3", "(12/1)", "7", "12", "125", "12", "12/999"}));

    // Height labels, of the texts' class, are not centroids: they stay.
    const int32_t label = AddPvb(5, {20, 20}, 0);
    a = Analyzuj(*R);
    EXPECT_EQ(ZmenTypElementu(*R, a, Group(AnalRows(a, true), 9), z, nullptr), 0);
    EXPECT_EQ(OfFeature(9), std::vector<int32_t>{label});
}

// A line that the store refuses to add (its two vertices on one point) is left in its feature and not counted.
TEST_F(LyxAnalTest, ARefusedLineStays) {
    TQydAnalysis a = Analyzuj(*R);
    const TAnalRow lines = Group(AnalRows(a, true), 1);
    const int32_t line = a.Index[size_t(lines.Start - 1)].IndEl;
    ASSERT_TRUE(R->GotoObj_(R->wSt, line));
    TElemObj& el = *R->wSt.ActObj;
    el.SetLXY(1, el.GetLXY(0));
    R->ReWriteElement_1(el, true);
    TZmenaFid z;
    z.Feat = Plot(30, "Plot");
    EXPECT_EQ(ZmenTypElementu(*R, a, lines, z, nullptr), 0);
    const std::vector<int32_t> kept = OfFeature(1);
    EXPECT_NE(std::find(kept.begin(), kept.end(), line), kept.end());
    EXPECT_TRUE(OfFeature(30).empty());
}

// A line group of another line feature: by feature number only its header changes, in project mode every vertex
// takes the entry's line type and weight; a vertex takes the number of a list point found for it.
TEST_F(LyxAnalTest, LinesTakeTheNewFeature) {
    TZmenaFid z;
    z.Feat = Plot(30, "Plot");
    TQydAnalysis a = Analyzuj(*R);
    TAnalRow lines = Group(AnalRows(a, true), 1);
    ASSERT_EQ(lines.Pocet, 1);
    const int32_t old = a.Index[size_t(lines.Start - 1)].IndEl;
    {
        // A line with point numbers.
        const TStatBits inPlace(R->FStat, uint16_t(rsInPlace | rsNoSez));
        ASSERT_TRUE(R->GotoObj_(R->wSt, old));
        R->wSt.ActObj->eh().EFlag &= uint16_t(~0x0100);
        R->wSt.ActObj->ElStat |= esHead;
        R->SaveElement(*R->wSt.ActObj, true);
    }
    a = Analyzuj(*R);
    lines = Group(AnalRows(a, true), 1);
    const uint8_t style = At(old).GetTypCary(0), weight = At(old).GetSilaCary(0);
    std::vector<double> asked;
    // A list of one point: at the line's first vertex.
    const TDPoint first = At(old).GetXY(0);
    const TBlizkyBod bod = [&](const TDPoint& at, double tol, TCisloBoduK& cb) {
        asked.push_back(tol);
        if (std::hypot(at.X - first.X, at.Y - first.Y) > tol)
            return false;
        cb.Kat = -1;
        cb.c3.bo = 77;
        return true;
    };
    EXPECT_EQ(ZmenTypElementu(*R, a, lines, z, bod), 1);
    ASSERT_EQ(OfFeature(30).size(), 1u);
    const TElemObj& byFid = At(OfFeature(30)[0]);
    EXPECT_EQ(byFid.ColEl(), 5);
    EXPECT_EQ(byFid.GetTypCary(0), style);
    EXPECT_EQ(byFid.GetSilaCary(0), weight);
    EXPECT_EQ(asked, (std::vector<double>{0.001, 0.001}));
    EXPECT_EQ(R->ToCisloK(byFid.GetVeCbKM(0)).c3.bo, 77);
    EXPECT_NE(R->ToCisloK(byFid.GetVeCbKM(1)).c3.bo, 77);

    a = Analyzuj(*R);
    TMenuFastFnRec entry;
    entry.dh = {6, 4, 2, 0, 0, 1};
    z.Feat = Plot(31, "Zed");
    z.Prj = &entry;
    EXPECT_EQ(ZmenTypElementu(*R, a, Group(AnalRows(a, true), 30), z, nullptr), 1);
    ASSERT_EQ(OfFeature(31).size(), 1u);
    const TElemObj& byProject = At(OfFeature(31)[0]);
    EXPECT_EQ(byProject.ColEl(), 6);
    for (int32_t i = 0; i < byProject.nVertex(); ++i) {
        EXPECT_EQ(byProject.GetTypCary(i), 2) << i;
        EXPECT_EQ(byProject.GetSilaCary(i), 4) << i;
    }
}

} // namespace
} // namespace tarvo::test
