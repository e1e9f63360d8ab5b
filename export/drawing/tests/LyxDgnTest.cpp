// The export of a drawing built in the test to a design file made from the program's seed: the rows of
// the features the drawing uses, the description's records per element kind (line styles derived or
// the record's own, an area's fixed fill, an operator's linkage, label versions, arrows and their
// extension lines, turned symbol cells) and the elements left out.
#include "export/drawing/LyxDgn.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/model/DgnObjN_Put.h" // DgnUnitScale
#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/model/tests/OgrInfo.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/tests/DgnElemBuilder.h"
#include "display/tests/FakeFontLib.h"
#include "foundation/SIGLIB_CodePage.h"
#include "store/DWorkObj_Atr.h"
#include "store/DWorkObj_CentrMem.h"
#include "store/DWorkObj_Dim.h"
#include "store/tests/TestRepos.h" // DimVert
#include "foundation/DLibType_Colors.h"
#include "foundation/DSysUtil_Numbers.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "store/FeatObj.h"
#include "export/drawing/tests/DgnExportFixture.h"
#include "workdrawing/tests/ExportFixture.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <set>
#include <span>
#include <stdexcept>
#include <tuple>

namespace tarvo::test {
namespace {

// The cell library: the symbol "6.23" and the arrow "SIPKA", a line each.
std::vector<uint8_t> Bunky() {
    // The elements go in as header then component, cell after cell, because a cell's component is
    // found by its place right behind its header.
    std::vector<TDgnBytes> els;
    for (const char* name : {"6.23", "SIPKA"}) {
        TDgnBytes line(3, 0x81, 16);
        line.Point(36, -1000, 0).Point(44, 1000, 0);
        // The header is given the byte size of its component, so the line must have both its
        // points before the header is built.
        TDgnBytes h = CellHeader(name, 2, int32_t(line.B.size()));
        // The range is a square around the line, which runs from -1000 to 1000 along X.
        h.Range(-1000, -1000, 1000, 1000);
        els.push_back(h);
        els.push_back(line);
    }
    return Library(els, true);
}

// SetUp lays out a plan directory with a cell library, a seed and a description that names both by
// path. A test then adds elements to the repository and calls Export, which reads the written file
// back. Tests tell the kinds of element apart by level, since no two records of the description
// share one.
class QydDgnTest : public WorkGdsExportTest {
protected:
    // A font library a test installs goes with it, also when the test stops early.
    void TearDown() override {
        // The library is global to the process, so one left behind would change the label frames
        // of later tests.
        SetGdsFontLib(nullptr);
        WorkGdsExportTest::TearDown();
    }
    void SetUp() override {
        WorkGdsExportTest::SetUp();
        // The first number is the feature id that the tests pass to AddLine, AddLabel and
        // SetIdfEl. "Jine" has no record in the description on purpose, and "Plocha2" has a record
        // without a fixed fill, unlike "Plocha".
        OpenPlan({Feat(1, "Hranice", 7), Feat(2, "Plocha", 7), Feat(3, "Text", 7, Fea_Text),
                  Feat(4, "Parcela", 7, Fea_Centr), Feat(5, "Znacka", 7, Fea_Point), Feat(6, "Jine", 7),
                  Feat(7, "Plot", 7, Fea_Plot), Feat(8, "Plocha2", 7)});
        const std::vector<uint8_t> bunky = Bunky();
        // The path of the library is needed for CELLIBNAME below, so the library is written before
        // the description.
        const std::string cel = Write("plan/TEST.CEL", std::string(bunky.begin(), bunky.end()));
        Write("plan/seed.dgn", DgnSeed2D());
        // The fifth field of a record is the level the tests select by, the sixth the colour and
        // the eighth the style: "Hranice" goes to level 10 in colour 3 with style 5. In "Text" the
        // ninth field, 7, is the font. The names hold Czech letters, so the text is converted to
        // the ANSI code page before it is written.
        Fed = Write("plan/popis.fed", Utf8ToAnsi("[INIT]\nCELLIBNAME=" + cel +
                                                 "\nCELLIBSCALE=500\nSEEDNAME=" + Path("plan/seed.dgn") +
                                                 "\n[OBJEKTY]\n"
                                                 "1;Hranice;;2;10;3;1;5;0;0;0;;\n"
                                                 "2;Plocha;;2;11;4;0;-10003;0;0;0;;\n"
                                                 "3;Text;;1;12;5;0;0;7;0;0;;\n"
                                                 "4;Parcela;;1;13;6;0;0;1;0;0;;\n"
                                                 "5;Parcela^2;;1;14;7;0;0;1;0;0;;\n"
                                                 "6;Znacka;;0;15;1;0;0;0;0;0;6.23;\n"
                                                 "7;Šipka;;0;16;2;0;0;0;0;0;SIPKA;\n"
                                                 "8;Prodl.šipky;;2;17;8;0;0;0;0;0;;\n"
                                                 "9;Parcela popis;;1;18;9;0;0;1;0;0;;\n"
                                                 "10;Plot;;2;19;3;1;0;0;0;0;;\n"
                                                 "11;Plocha2;;2;22;4;0;0;0;0;0;;\n"));
        // All exports of a test go to this one path, so each run replaces the result of the one
        // before. Elements and bytes to be compared have to be taken before the next run.
        Dialogs.SaveAs = Path("plan/out.dgn");
    }
    // The export of the drawing with the description; the elements written, in file order.
    std::vector<TDgnElement> Export(const std::function<void(TQydDgn&)>& options = {}) {
        // A new exporter for each run keeps the options of one run from leaking into the next.
        TQydDgn q;
        q.SetGds(G.get());
        EXPECT_TRUE(q.NactiPopis(Fed));
        // Options are set after the description is read and before the export starts, so they also
        // find the rows filled in.
        if (options)
            options(q);
        EXPECT_TRUE(q.BtnOKClick());
        // The seed is passed along so that its own elements can be told from the new ones; it must
        // still be the seed the export used.
        return DgnNovePrvky(Path("plan/out.dgn"), Path("plan/seed.dgn"));
    }
    // Builds a point symbol of feature 5 on level 5, turned by rot in radians. The caller adds it
    // to the repository.
    std::unique_ptr<TElemObj> Symbol(const TDPoint& p, double rot) {
        auto el = BlankElement(R(), 113, 5, 5, 40);
        el->SetXYD(p);
        el->SetWidth(2);
        el->SetHeight(2);
        el->SetRotat(rot);
        // The limits depend on position, size and rotation, so they are computed after all of
        // these are set.
        el->ComputeLimits();
        return el;
    }
    // The common origin of the test geometry, in metres. Expected places are written as offsets
    // from it.
    static constexpr double X0 = 1100000, Y0 = 700000;
    std::string Fed;
};

// Eight features exist but two are used, so two rows are expected. Feature 1 finds its record by
// name and is switched on; feature 6 finds none, gets design feature 0 and stays off.
TEST_F(QydDgnTest, TheRowsAreTheFeaturesTheDrawingUsesMappedByTheDescription) {
    AddLine({{X0, Y0}, {X0 + 10, Y0}}, 1, 5);
    AddLine({{X0, Y0}, {X0 + 10, Y0}}, 6, 5);
    TQydDgn q;
    q.SetGds(G.get());
    // The call comes before NactiPopis on purpose: without a description the export has to refuse
    // by returning false.
    EXPECT_FALSE(q.BtnOKClick()) << "no description, no export";
    ASSERT_TRUE(q.NactiPopis(Fed));
    ASSERT_EQ(q.Radky.size(), 2u);
    EXPECT_EQ(q.Radky[0].JMENO, "Hranice");
    EXPECT_TRUE(q.Radky[0].Zapnuto);
    EXPECT_EQ(q.Radky[0].DgnFeat, 1);
    EXPECT_FALSE(q.Radky[1].Zapnuto) << "a feature the description lacks";
    EXPECT_EQ(q.Radky[1].DgnFeat, 0);
    EXPECT_EQ(q.LibScale, 500);
    q.SetZapnuto(1, true);
    EXPECT_FALSE(q.Radky[1].Zapnuto) << "a row without a DGN feature stays off";
    // The rule also holds the other way: taking the design feature from a row that is on switches
    // it off.
    q.SetDgnFeat(0, 0);
    EXPECT_FALSE(q.Radky[0].Zapnuto);
    // The accepted words cover several languages, while an empty or unknown text counts as off.
    for (const auto& [text, on] : std::map<std::string, bool>{
             {"Ano", true}, {"ty", true}, {"Yes", true}, {"Ne", false}, {"", false}, {"x", false}})
        EXPECT_EQ(TQydDgn::TextZapnuto(text), on) << text;
}

TEST_F(QydDgnTest, LineStylesFollowTheDrawingUnlessTheDescriptionIsAskedFor) {
    const int32_t line = AddLine({{X0, Y0}, {X0 + 10, Y0}}, 1, 5);
    Style(line, 0, 12);
    // The low three bits of byte 34 hold the line style; the weight follows in the upper five bits
    // and the colour is in byte 35.
    const auto styl = [](const TDgnElement& e) { return e.E[34] & 7; };
    // The same line is exported twice. Style 12 of the drawing becomes design style 4, while the
    // record says 5, so the two sources cannot be confused.
    const std::vector<TDgnElement> odvozene = Export();
    ASSERT_EQ(odvozene.size(), 1u);
    EXPECT_EQ(styl(odvozene[0]), 4) << "the drawing's style 12";
    EXPECT_EQ(int{odvozene[0].ElLev}, 10);
    const std::vector<TDgnElement> popis = Export([](TQydDgn& q) { q.StylyDlePopisu = true; });
    ASSERT_EQ(popis.size(), 1u);
    EXPECT_EQ(styl(popis[0]), 5) << "the record's style";
}

TEST_F(QydDgnTest, AnAreaOfAFixedFillAndATextOfAnOperator) {
    TElemObj ring(&R(), Full(115));
    // The first point is repeated at the end to close the ring, which makes the area a triangle.
    MakeLine(ring, {{X0, Y0}, {X0 + 10, Y0}, {X0 + 10, Y0 + 10}, {X0, Y0}});
    ring.ComputeLimits();
    TElemObj area(&R(), ToTypElem(2, 114));
    // The ring is handed to the area, not added to the repository, so one element on level 11 is
    // expected.
    area.AreaAddPl(ring);
    area.SetIdfEl(2);
    area.SetLvlEl(5);
    area.ComputeLimits();
    R().AddObj(area);
    auto text = BlankElement(R(), 17, 5, 3, 24);
    text->SetText1({X0, Y0}, 0, "Lom", 2, 2, 0, false, 1);
    // The operator number travels as an attribute of the drawing element and should come out as a
    // linkage with the same value, 15.
    text->AddElAtrI32(atOperator, 15);
    text->ComputeLimits();
    R().AddObj(*text);
    const std::vector<TDgnElement> els = Export();
    const auto plocha = DgnNaLevelu(els, 11);
    ASSERT_EQ(plocha.size(), 1u);
    EXPECT_EQ(int{plocha[0]->ElFill}, 2);
    // The record's style field does two jobs here: -10003 stands for fill colour 3, and the
    // outline then gets style 0.
    EXPECT_EQ(int{plocha[0]->ElFCol}, 3) << "STY -10003";
    EXPECT_EQ(plocha[0]->E[34] & 7, 0) << "style 0";
    const auto texty = DgnNaLevelu(els, 12);
    ASSERT_EQ(texty.size(), 1u);
    EXPECT_EQ(int{texty[0]->ElTyp}, 17);
    TDgnObj d(Path("plan/out.dgn"), fmOpenRead | fmShareDenyNone, nullptr);
    // A copy is taken because the list holds pointers to constant elements, while the attribute
    // search fills in the positions of the linkages it finds.
    TDgnElement t = *texty[0];
    // This only makes sure that there are linkages to look through; the loop below checks their
    // contents.
    ASSERT_TRUE(d.FindElemAtr(t, 24162, 0, 0) || t.nAttrN > 0);
    bool nalezeno = false;
    for (int32_t i = 0; i < t.nAttrN; ++i) {
        // Each entry of pAttrN is an offset into the element's bytes. In the linkage the user id
        // is the word at byte 2, and the two words of data compared here are at bytes 6 and 8.
        const uint8_t* l = &t.E[size_t(t.pAttrN[size_t(i)])];
        nalezeno =
            nalezeno || (DgnLoadU16(l + 2) == 24162 && DgnLoadU16(l + 6) == 1 && DgnLoadU16(l + 8) == 15);
    }
    EXPECT_TRUE(nalezeno) << "the operator's linkage 24162/1/15";
}

// A text element of the design file: its text, lower-left corner, character width and height in design
// units, rotation in degrees, justification and font.
struct TDgnText {
    std::string Text;
    TDPoint Roh;
    // The defaults matter for the rotation of a 3D text, which CtiText leaves at 0.
    double Sirka = 0, Vyska = 0, Rotace = 0;
    int32_t Zarovnani = 0, Font = 0;
};

// Decodes the raw bytes of a text element, 2D or 3D. Font, justification and the two sizes are at
// the same offsets in both; origin, rotation and text are not. The TDgnObj must be opened on the
// file the element came from, as its units turn the origin into world coordinates.
TDgnText CtiText(const TDgnObj& d, const TDgnElement& e) {
    const bool d3 = e.ElTyp == 117;
    // The text starts at byte 60 in 2D and at byte 76 in 3D. The byte two before it holds the
    // number of characters, so no terminator is looked for.
    const size_t hlava = d3 ? 76 : 60;
    TDgnText t;
    t.Text = AnsiToUtf8(std::string(reinterpret_cast<const char*>(&e.E[hlava]), e.E[hlava - 2]));
    t.Roh = d3 ? d.XYToWorld({DgnInt(e, 62), DgnInt(e, 66)}) : d.XYToWorld({DgnInt(e, 50), DgnInt(e, 54)});
    // Sizes are stored in steps of 6/1000 of a unit: a stored 500 divided by 166.67 gives a width
    // of 3.
    t.Sirka = DgnInt(e, 38) / 166.6666667;
    t.Vyska = DgnInt(e, 42) / 166.6666667;
    // A 2D angle is stored in 1/360000 of a degree, so 10800000 reads as 30. A 3D text holds its
    // orientation in another form, which is not decoded here.
    t.Rotace = d3 ? 0 : DgnInt(e, 46) / 360000.0;
    t.Zarovnani = e.E[37];
    t.Font = e.E[36];
    return t;
}

// Texts, point-number and height labels and a dimension's one value: each text with its value, corner
// (the texts' at their lower-left justification),
// sizes × the text scale and factor, rotation, justification and font; a dimension of two values is not
// lettered; in a 3D seed the text is a 3D one.
TEST_F(QydDgnTest, TextsAreWrittenWithTheirValues) {
    AddText({X0, Y0}, "Lom", 3, 5, 2);
    auto otoceny = BlankElement(R(), 17, 5, 3, 24);
    // Width and height differ, the rotation is 30° and the justification is not the default, so a
    // swap or a dropped value would show.
    otoceny->SetText1({X0 + 50, Y0}, 5, "Šíp", 2, 3, std::numbers::pi / 6, false, 1);
    otoceny->ComputeLimits();
    R().AddObj(*otoceny);
    auto pcb = BlankElement(R(), 125, 5, 3, 40);
    pcb->SetXYD({X0 + 100, Y0});
    pcb->SetWidth(2);
    pcb->SetHeight(2);
    pcb->SetPcbPred("A");
    pcb->ComputeLimits();
    R().AddObj(*pcb);
    auto pvb = BlankElement(R(), 119, 5, 3, 40);
    pvb->SetXYD({X0 + 150, Y0});
    pvb->SetWidth(2);
    pvb->SetHeight(2);
    pvb->ComputeLimits();
    R().AddObj(*pvb);
    // Adds a dimension with the given number of vertices and returns a copy, from which the
    // expected text is worked out later. Two vertices make one value, three make two.
    const auto kota = [&](int32_t body) {
        TElemObj k(&R(), Full(33));
        TDimElemHdr h;
        h.ktyp = 1;
        h.Hmul = h.Wmul = 100;
        k.SetDimHdr(h);
        k.SetLvlEl(5);
        k.SetIdfEl(3);
        for (int32_t i = 0; i < body; ++i)
            EXPECT_TRUE(k.AddDimVert(DimVert(X0 + 200 + 20 * i, Y0 + 100 * body, uint16_t(i + 1)), true));
        k.ComputeLimits();
        R().AddObj(k);
        return k.CopyToNew();
    };
    const std::unique_ptr<TElemObj> jedna = kota(2);
    kota(3);
    const std::vector<TDgnElement> els = Export();
    // Opened without denying others access, since this reader is still alive when the second
    // export below writes to the same path.
    TDgnObj d(Path("plan/out.dgn"), fmOpenRead | fmShareDenyNone, nullptr);
    // Both factors apply to text sizes: the file's own text scale and the text factor of the
    // drawing.
    const double k = d.ScaleText * R().TxMerKoef();
    const auto texty = DgnNaLevelu(els, 12);
    ASSERT_EQ(texty.size(), 5u) << "no value of the dimension of two";
    std::string pred, cislo;
    pcb->GetPcbTxt(pred, cislo);
    // The prefix was set separately from the number, so the expected text is checked first;
    // otherwise a wrong expectation could match a wrong export.
    ASSERT_EQ(cislo.substr(0, 1), "A") << "the number with its prefix, once";
    // The memory form has to be filled before DimTextPos, which takes the text's place, rotation
    // and justification from it.
    TDimElemHdrM m;
    jedna->DimToMem(m, R().TxMerKoef(), 1);
    TDimTextPos pos;
    ASSERT_TRUE(jedna->DimTextPos(m, 1, pos));
    struct TCekany {
        std::string Text;
        TDPoint Roh;
        double Sirka, Vyska, Rotace;
        int32_t Zarovnani, Font;
    };
    // The order is that in which the elements were added, which is also the order in the file. The
    // dimension's width comes from txx.my and its height from txx.mx, and its rotation is
    // normalised before it is turned into degrees.
    const TCekany cekane[] = {
        {"Lom", {X0, Y0}, 2 * k, 2 * k, 0, TDgnObj::Kt2ToDgnCentr(0), 7},
        {"Šíp", {X0 + 50, Y0}, 2 * k, 3 * k, 30, TDgnObj::Kt2ToDgnCentr(5), 7},
        {cislo,
         {X0 + 100, Y0},
         2 * k,
         2 * k,
         0,
         TDgnObj::Kt2ToDgnCentr(pcb->ElTxCentr()),
         pcb->ElFont()},
        {pvb->GetPvbTxt(),
         {X0 + 150, Y0},
         2 * k,
         2 * k,
         0,
         TDgnObj::Kt2ToDgnCentr(pvb->ElTxCentr()),
         pvb->ElFont()},
        {jedna->GetDimTxt(1), pos.P, m.txx.my * d.ScaleText, m.txx.mx * d.ScaleText,
         NormAngle(pos.Rot - 2 * std::numbers::pi) * 180 / std::numbers::pi, TDgnObj::Kt2ToDgnCentr(pos.fc),
         1},
    };
    for (size_t i = 0; i < std::size(cekane); ++i) {
        const TCekany& c = cekane[i];
        const TDgnText t = CtiText(d, *texty[i]);
        SCOPED_TRACE(c.Text);
        EXPECT_FALSE(t.Text.empty());
        EXPECT_EQ(t.Text, c.Text);
        if (i + 1 < std::size(cekane)) { // the dimension's value stands at its justification point
            EXPECT_NEAR(DistDP(t.Roh, c.Roh), 0, 2e-3);
        }
        EXPECT_NEAR(t.Sirka, c.Sirka, 0.01);
        EXPECT_NEAR(t.Vyska, c.Vyska, 0.01);
        EXPECT_NEAR(t.Rotace, c.Rotace, 1e-4);
        EXPECT_EQ(t.Zarovnani, c.Zarovnani);
        EXPECT_EQ(t.Font, c.Font);
    }
    const std::string seed3d = std::string(TARVO_TESTDATA) + "/gdal-dgn/seed_3d.dgn";
    ASSERT_TRUE(platform::FileExists(seed3d));
    // The description keeps naming the same seed path, so replacing that file is enough to make
    // the next export a 3D one.
    Write("plan/seed.dgn", platform::ReadWholeFile(seed3d));
    const std::vector<TDgnElement> d3 = Export();
    const auto texty3 = DgnNaLevelu(d3, 12);
    ASSERT_EQ(texty3.size(), 5u);
    // A new reader is needed, because the units and dimension of the file may differ from those of
    // the first export.
    TDgnObj d3d(Path("plan/out.dgn"), fmOpenRead | fmShareDenyNone, nullptr);
    EXPECT_EQ(int{texty3[0]->ElTyp}, 117) << "a 3D text";
    const TDgnText t = CtiText(d3d, *texty3[0]);
    EXPECT_EQ(t.Text, "Lom");
    EXPECT_NEAR(DistDP(t.Roh, {X0, Y0}), 0, 2e-3);
}

// An area whose record fixes no fill takes the design file's colour nearest to its fill, never the last.
TEST_F(QydDgnTest, AnAreasFillIsTheNearestDesignColour) {
    TElemObj ring(&R(), Full(115));
    MakeLine(ring, {{X0, Y0}, {X0 + 10, Y0}, {X0 + 10, Y0 + 10}, {X0, Y0}});
    ring.ComputeLimits();
    TElemObj area(&R(), ToTypElem(2, 114));
    area.AreaAddPl(ring);
    // Feature 8 maps to level 22 with style field 0, so the record dictates no fill and the area's
    // own colour 9 has to be matched.
    area.SetIdfEl(8);
    area.SetLvlEl(5);
    area.SetFColEl(9);
    area.ComputeLimits();
    R().AddObj(area);
    const std::vector<TDgnElement> els = Export();
    const auto plocha = DgnNaLevelu(els, 22);
    ASSERT_EQ(plocha.size(), 1u);
    TDgnObj d(Path("plan/out.dgn"), fmOpenRead | fmShareDenyNone, nullptr);
    // The expected index is searched in the colour table of the written file, not that of the
    // program, since the fill index refers to the former.
    const int32_t cekana = NejblizsiBarva(std::span<const TColor>(d.MapColor), PaletteCtx().MapColors[9], 1);
    EXPECT_EQ(int{plocha[0]->ElFill}, 2);
    EXPECT_EQ(int{plocha[0]->ElFCol}, cekana);
    EXPECT_NE(cekana, 255);
}

// "Parcelní čísla pro FINAL" letters a numbered label the FINAL way, with its numeric prefix.
TEST_F(QydDgnTest, FinalLettersLabelsTheFinalWay) {
    auto el = BlankElement(R(), 122, 5, 4, 44);
    el->SetHeight(1);
    el->SetWidth(1);
    el->SetXYD({X0, Y0});
    // The text point equals the label's point, so the label counts as not moved and gets neither
    // arrow nor extension line.
    el->SetXYCTxD({X0, Y0});
    el->SetCentrCisA(3, 693936, false, 0, 12.0); // of kind 3, whose FINAL number has a prefix
    el->ComputeLimits();
    R().AddObj(*el);
    // Works out the label's text in the given mode, 0 for the usual one and 2 for FINAL, on a copy
    // so that the stored element keeps its flags.
    const auto text = [&](uint8_t sk) {
        TWorkCentrRecM cm;
        const std::unique_ptr<TElemObj> kopie = el->CopyToNew();
        kopie->SetPC_CFlag(16);
        kopie->CentrToMem(cm, sk, 0, 1);
        return cm.txhm;
    };
    // If both modes gave the same text, the loop below would pass whatever the option did.
    ASSERT_NE(text(0), text(2));
    for (const bool final : {false, true}) {
        const std::vector<TDgnElement> els = Export([&](TQydDgn& q) { q.Final = final; });
        const auto texty = DgnNaLevelu(els, 13);
        ASSERT_EQ(texty.size(), 1u);
        TDgnObj d(Path("plan/out.dgn"), fmOpenRead | fmShareDenyNone, nullptr);
        EXPECT_EQ(CtiText(d, *texty[0]).Text, text(final ? 2 : 0)) << final;
    }
}

TEST_F(QydDgnTest, LabelsTakeTheirVersionsRecordAndArrowsByTheirDistance) {
    // The labels stand 100 m apart and differ in one respect each: plain, of version 2, moved by
    // 2.5 m and moved by 7 m. The records they use are then read off the levels.
    AddLabel({X0, Y0}, {X0, Y0}, 4, 5);
    {
        // Label versions are the 12-digit family's.
        auto v2 = BlankElement(R(), 116, 5, 4, 44);
        v2->SetHeight(1);
        v2->SetWidth(1);
        v2->SetXYD({X0 + 100, Y0});
        v2->SetXYCTxD({X0 + 100, Y0});
        v2->SetCentrCisA("A13", 1);
        v2->SetCentrVerze(2);
        // Not each kind of label can hold a version, so the value is read back before the test
        // relies on it.
        ASSERT_EQ(v2->CentrVerze(), 2);
        v2->ComputeLimits();
        R().AddObj(*v2);
    }
    AddLabel({X0 + 200, Y0}, {X0 + 202.5, Y0}, 4, 5, 1000);
    AddLabel({X0 + 300, Y0}, {X0 + 307, Y0}, 4, 5, 1000);
    const std::vector<TDgnElement> els = Export();
    // A moved label leaves a small text on its normal level besides the text at its new place: one
    // plain label and two moved ones make 3.
    EXPECT_EQ(DgnNaLevelu(els, 13).size(), 1u + 2) << "a plain label, and the small texts of the moved ones";
    EXPECT_EQ(DgnNaLevelu(els, 14).size(), 1u) << "the label of version 2 by the record \"Parcela^2\"";
    EXPECT_EQ(DgnNaLevelu(els, 18).size(), 2u) << "the moved labels' texts by \"Parcela popis\"";
    const auto sipky = DgnNaLevelu(els, 16);
    ASSERT_EQ(sipky.size(), 2u);
    // The cell's scale is the length of one column of its transformation matrix, so it comes out
    // right however the cell is turned.
    const auto meritko = [](const TDgnElement& e) {
        return std::hypot(DgnInt(e, 68), DgnInt(e, 76)) / dgnput::DgnUnitScale;
    };
    // The labels' 1000 over the library's CELLIBSCALE of 500 gives 2, so the arrows should have
    // scale 1.34 at 2.5 m and 2 at 7 m.
    const double bunka = 1000.0 / 500;
    EXPECT_NEAR(meritko(*sipky[0]), 0.67 * bunka, 1e-4) << "2.5 m: a smaller arrow";
    EXPECT_NEAR(meritko(*sipky[1]), bunka, 1e-4);
    const auto prodl = DgnNaLevelu(els, 17);
    ASSERT_EQ(prodl.size(), 1u) << "an extension line only at 7 m";
    TDgnObj d(Path("plan/out.dgn"), fmOpenRead | fmShareDenyNone, nullptr);
    // A line element holds its start at bytes 36 and 40 and its end at bytes 44 and 48, as
    // integers in design units.
    const TDPoint a = d.XYToWorld({DgnInt(*prodl[0], 36), DgnInt(*prodl[0], 40)}),
                  b = d.XYToWorld({DgnInt(*prodl[0], 44), DgnInt(*prodl[0], 48)});
    // The line stops short of the label by 3 m times the text factor; with a factor of 1 it would
    // be 4 m long.
    EXPECT_NEAR(DistDP(a, b), 7 - 3 * R().TxMerKoef(), 1e-3);
}

// A label moved up and right of its point: the extension line runs from the arrow's point, 3 m × the text
// factor short of the label along the direction to it, to the label's point; the arrow cell turned by
// 180° less that direction.
TEST_F(QydDgnTest, AnArrowPointsAlongTheDirectionToItsLabel) {
    AddLabel({X0, Y0}, {X0 + 5, Y0 + 5}, 4, 5, 1000);
    const std::vector<TDgnElement> els = Export();
    const auto prodl = DgnNaLevelu(els, 17);
    ASSERT_EQ(prodl.size(), 1u);
    TDgnObj d(Path("plan/out.dgn"), fmOpenRead | fmShareDenyNone, nullptr);
    const TDPoint a = d.XYToWorld({DgnInt(*prodl[0], 36), DgnInt(*prodl[0], 40)}),
                  b = d.XYToWorld({DgnInt(*prodl[0], 44), DgnInt(*prodl[0], 48)});
    // The label is √50 ≈ 7.071 m away. With a text factor of 1, l would be 4.071 and the start
    // 2.879 m from the point along each axis.
    const double l = std::hypot(5.0, 5.0) - 3 * R().TxMerKoef();
    EXPECT_NEAR(a.X, X0 + l / std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(a.Y, Y0 + l / std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(DistDP(b, {X0, Y0}), 0, 1e-3) << "to the label's point";
    const auto sipky = DgnNaLevelu(els, 16);
    ASSERT_EQ(sipky.size(), 1u);
    // The direction to the label is 45°, so the cell has to be turned by 180 - 45 = 135°.
    EXPECT_NEAR(std::atan2(DgnInt(*sipky[0], 76), DgnInt(*sipky[0], 68)) * 180 / std::numbers::pi, 135, 1e-3);
}

TEST_F(QydDgnTest, SymbolCellsTurn) {
    R().AddObj(*Symbol({X0, Y0}, std::numbers::pi / 6));
    const std::vector<TDgnElement> els = Export();
    const auto bunky = DgnNaLevelu(els, 15);
    ASSERT_EQ(bunky.size(), 1u);
    // The angle is recovered from the same two matrix entries that give the scale; the quotient
    // cancels the scale out.
    const double uhel = std::atan2(DgnInt(*bunky[0], 76), DgnInt(*bunky[0], 68)) * 180 / std::numbers::pi;
    EXPECT_NEAR(uhel, 30 - 90, 1e-3) << "the cell 6.23 turned by -90°";
}

// A cancelled element, one of a confirmed geometric plan and one of the orientation map are written only
// with their own option; an unflagged one always.
TEST_F(QydDgnTest, FlaggedElementsOnlyWithTheirOption) {
    const uint16_t priznaky[] = {0, EFlagVfkZrus, 0x0008, 0x0020};
    for (size_t i = 0; i < std::size(priznaky); ++i) {
        // Line i starts at X0 + 100·i, so its flag can be told later from its place alone.
        const int32_t el = AddLine({{X0 + 100.0 * double(i), Y0}, {X0 + 100.0 * double(i) + 10, Y0}}, 1, 5);
        TRepStatRec& c = R().St;
        ASSERT_TRUE(R().GotoElInd(el, c));
        c.ActObj->eh().EFlag |= priznaky[i];
        // The flag sits in the element's head, so the head is marked as changed before Post stores
        // the element.
        c.ActObj->ElStat |= esHead;
        c.ActObj->Post();
    }
    struct TPripad {
        const char* Volba;
        // A pointer to the option's member, null for the run without options, lets one loop drive
        // all the cases.
        bool TQydDgn::*Zapni;
        std::set<long> Cekane; // the lines written, by their place
    };
    const TPripad pripady[] = {
        {"none", nullptr, {0}},
        {"Zrušené ve VFK", &TQydDgn::ZrusQYD, {0, 1}},
        {"GP potvrz.", &TQydDgn::GpPotvr, {0, 2}},
        {"Orient.mapa", &TQydDgn::OrMapa, {0, 3}},
    };
    for (const TPripad& c : pripady) {
        const std::vector<TDgnElement> els = Export([&](TQydDgn& q) {
            if (c.Zapni)
                q.*c.Zapni = true;
        });
        TDgnObj d(Path("plan/out.dgn"), fmOpenRead | fmShareDenyNone, nullptr);
        std::set<long> zapsane;
        // The first vertex is read at byte 38, as in a line string, where the vertex count comes
        // before it. Rounding the offset by 100 m gives the index: X0 + 200 reads as 2.
        for (const TDgnElement* e : DgnNaLevelu(els, 10))
            zapsane.insert(std::lround((d.XYToWorld({DgnInt(*e, 38), DgnInt(*e, 42)}).X - X0) / 100));
        EXPECT_EQ(zapsane, c.Cekane) << c.Volba;
    }
}

// Through the export: a fence's invisible segment by "&Ploty"; with "Rozlož polyline" every polyline, a
// fence's too, segment by segment.
TEST_F(QydDgnTest, FencesAndSplitPolylinesByTheirOptions) {
    // No two vertices coincide, so the place where a written piece starts names its vertex.
    const std::vector<TDPoint> body = {{X0, Y0}, {X0 + 10, Y0}, {X0 + 20, Y0 + 5}, {X0 + 30, Y0}};
    const int32_t plot = AddLine(body, 7, 5);
    {
        TRepStatRec& c = R().St;
        ASSERT_TRUE(R().GotoElInd(plot, c));
        // The attribute is read, changed and written back so that its other bits stay as they
        // were.
        TLineAtr a = c.ActObj->GetLineAtr(2); // the segment from vertex 1 to 2 is invisible
        a.geo |= 0x80;
        c.ActObj->SetLineAtr(2, a);
        c.ActObj->Post();
    }
    AddLine({{X0, Y0 + 50}, {X0 + 10, Y0 + 50}, {X0 + 15, Y0 + 55}, {X0 + 20, Y0 + 50}}, 1, 5, {0, 1, 2, 1});
    // An element of the fence: its type, its vertex count and the fence's vertex it starts at.
    using TKus = std::tuple<int, int, int>;
    struct TPripad {
        TPlotVolba Ploty;
        bool Rozloz;
        std::vector<TKus> Plot;
        std::vector<int> Hranice; // the element types on the boundary's level
    };
    // The invisible middle segment cuts the fence: the visible pieces start at vertices 0 and 2,
    // the invisible one at 1. With all segments wanted, the fence stays one string of four
    // vertices.
    const TPripad pripady[] = {
        {TPlotVolba::Vsechny, false, {{4, 4, 0}}, {12, 4, 16}},
        {TPlotVolba::PouzeViditelne, false, {{4, 2, 0}, {4, 2, 2}}, {12, 4, 16}},
        {TPlotVolba::PouzeNeviditelne, false, {{4, 2, 1}}, {12, 4, 16}},
        {TPlotVolba::Zadne, false, {}, {12, 4, 16}},
        // Split, a fence's lines are all written.
        {TPlotVolba::Zadne, true, {{3, 2, 0}, {3, 2, 1}, {3, 2, 2}}, {3, 16}},
    };
    for (const TPripad& c : pripady) {
        const std::vector<TDgnElement> els = Export([&](TQydDgn& q) {
            q.Ploty = c.Ploty;
            q.RozlozPoly = c.Rozloz;
        });
        TDgnObj d(Path("plan/out.dgn"), fmOpenRead | fmShareDenyNone, nullptr);
        std::vector<TKus> plot;
        std::vector<int> hranice;
        for (const TDgnElement& e : els) {
            if (e.ElLev == 10)
                hranice.push_back(e.ElTyp);
            if (e.ElLev != 19)
                continue;
            const bool retezec = e.ElTyp == 4;
            // A line string has its vertex count at byte 36 and its points from byte 38; a plain
            // line has no count and starts its points at 36.
            const size_t prvni = retezec ? 38 : 36;
            const TDPoint p = d.XYToWorld({DgnInt(e, prvni), DgnInt(e, prvni + 4)});
            // A start that matches no vertex stays -1 and fails the comparison with the expected
            // pieces.
            int vrchol = -1;
            for (size_t i = 0; i < body.size(); ++i)
                if (DistDP(p, body[i]) < 1e-3)
                    vrchol = int(i);
            plot.emplace_back(e.ElTyp, retezec ? DgnLoadU16(&e.E[36]) : 2, vrchol);
        }
        EXPECT_EQ(plot, c.Plot) << int(c.Ploty) << " " << c.Rozloz;
        EXPECT_EQ(hranice, c.Hranice) << int(c.Ploty) << " " << c.Rozloz;
    }
}

// A label's circle on the label's level in its colour: weight 3 and the label's radius around its text
// point, for a label moved with an arrow around its frame's tenth point; its underline of weight 0 from
// the frame's second point to its sixth. The frames come from the font library.
TEST_F(QydDgnTest, LabelCirclesAndLines) {
    // The library has to be in place both for the export and for the expected frames below, so
    // that the two measure text alike.
    SetGdsFontLib(std::make_unique<TFakeFontLib>());
    // Flag 0x40 asks for the circle and 0x80 for the underline. Each label carries one of them, so
    // the three circles and the single line can be assigned.
    const int32_t kruh = AddLabel({X0, Y0}, {X0, Y0}, 4, 5, 0, 0x40);
    const int32_t cara = AddLabel({X0 + 100, Y0}, {X0 + 100, Y0}, 4, 5, 0, 0x80);
    const int32_t posunuty = AddLabel({X0 + 200, Y0}, {X0 + 202.5, Y0}, 4, 5, 1000, 0x40);
    // A label of a parcel number of kind 9: the circle less the text's distance, of weight 0.
    const int32_t zdp9 = [&] {
        auto el = BlankElement(R(), 122, 5, 4, 44);
        el->SetHeight(1);
        el->SetWidth(1);
        el->SetXYD({X0 + 300, Y0});
        el->SetXYCTxD({X0 + 300, Y0});
        // The memory form of this number should report kind 9, which is checked below before the
        // expected radius relies on it.
        el->SetCentrCisA(15, 693936, false, 0, 12.0);
        el->SetPC_CFlag(0x40);
        el->ComputeLimits();
        return R().AddObj(*el);
    }();
    const std::vector<TDgnElement> els = Export();
    // The label's memory form and frame as the export works them out.
    const auto popis = [&](int32_t el, TWorkCentrRecM& cm) {
        TRepStatRec& c = R().St;
        EXPECT_TRUE(R().GotoElInd(el, c));
        const std::unique_ptr<TElemObj> kopie = c.ActObj->CopyToNew();
        kopie->SetPC_CFlag(16); // as the export marks it
        kopie->CentrToMem(cm, 0, 0, R().TxMerKoef());
        EXPECT_TRUE(cm.txdm.empty()) << "a one-line label: its text is its number";
        return GdsFontLib()->GdsTextRamMP(G.get(), cm.txxm, cm.ppTxt, cm.txhm, cm.rota);
    };
    TWorkCentrRecM mk, mc, mp, m9;
    const TRectRam rk = popis(kruh, mk), rc = popis(cara, mc), rp = popis(posunuty, mp);
    // The frame is not needed here, as this label's circle is centred on the text point.
    popis(zdp9, m9);
    ASSERT_EQ(m9.ccV.ZDP, 9);
    // The last frame has been measured; what follows reads bytes of the file.
    SetGdsFontLib(nullptr);
    // If these points coincided, the test could not tell a circle around the text point from one
    // around the frame.
    ASSERT_NE(DistDP(rk[9], mk.ppTxt), 0) << "the frame's tenth point is not the text point";
    ASSERT_NE(DistDP(rp[9], mp.ppTxt), 0);
    TDgnObj d(Path("plan/out.dgn"), fmOpenRead | fmShareDenyNone, nullptr);
    std::vector<TDgnElement> kruhy, cary;
    for (const TDgnElement* e : DgnNaLevelu(els, 13)) {
        // The two bytes form a word, low byte first. For example 0x0618 means colour 6, weight 3
        // and style 0.
        const int32_t s = e->E[34] | e->E[35] << 8;
        EXPECT_EQ(s >> 8, 6) << "the label's colour";
        if (e->ElTyp == 15)
            kruhy.push_back(*e);
        if (e->ElTyp == 3)
            cary.push_back(*e);
    }
    ASSERT_EQ(kruhy.size(), 3u);
    ASSERT_EQ(cary.size(), 1u);
    const auto vaha = [](const TDgnElement& e) { return ((e.E[34] | e.E[35] << 8) >> 3) & 31; };
    // The circles come in the order the labels were added; the underlined label has none, so the
    // moved one is second. The references point into kruhy, which must not change from here on.
    const struct {
        const TDgnElement& E;
        TDPoint Stred;
        double Polomer;
        int32_t Vaha;
    } pripady[] = {{kruhy[0], mk.ppTxt, mk.ra, 3},
                   {kruhy[1], rp[9], mp.ra, 3},
                   {kruhy[2], m9.ppTxt, m9.ra - m9.txpos, 0}};
    for (const auto& c : pripady) {
        // Ellipses store their centre and axes as VAX doubles in design units, so the expected
        // world values are converted, and the radius is multiplied by the units factor.
        const TDPoint s = d.WorldToDP(c.Stred);
        EXPECT_EQ(vaha(c.E), c.Vaha);
        EXPECT_NEAR(VaxDToDouble(&c.E.E[36]), c.Polomer * d.U, 1e-6);
        EXPECT_NEAR(VaxDToDouble(&c.E.E[56]), s.X, 1e-3);
        EXPECT_NEAR(VaxDToDouble(&c.E.E[64]), s.Y, 1e-3);
    }
    EXPECT_EQ(vaha(cary[0]), 0);
    const TDPoint a = d.XYToWorld({DgnInt(cary[0], 36), DgnInt(cary[0], 40)}),
                  b = d.XYToWorld({DgnInt(cary[0], 44), DgnInt(cary[0], 48)});
    // The frame's points count from 0, so its second point is rc[1] and its sixth rc[5].
    EXPECT_NEAR(DistDP(a, rc[1]), 0, 2e-3);
    EXPECT_NEAR(DistDP(b, rc[5]), 0, 2e-3);
}

// An export that fails while it writes tells the caller, leaves the elements written before in the file
// with the views set over them, as a run of those elements alone, and frees the model.
TEST_F(QydDgnTest, AFailedExportKeepsWhatItWroteWithTheViewsSet) {
    // Throws when the frame of a text is asked for, so a drawing of lines alone still exports and
    // the first label makes the export fail.
    class TSelhavajici : public TFakeFontLib {
        bool TextRamMP(const TGdsTxParam&, const TDPoint&, const std::string&, double, TRectRam&) override {
            throw std::runtime_error("písmo selhalo");
        }
    };
    AddLine({{X0, Y0}, {X0 + 10, Y0}}, 1, 5);
    const std::vector<TDgnElement> jenCara = Export();
    ASSERT_EQ(jenCara.size(), 1u);
    // The bytes of a complete export of the line alone serve as the reference, so they are read
    // before the label is added and the file is overwritten.
    const std::string cekany = platform::ReadWholeFile(Path("plan/out.dgn"));
    // Added after the line, the label is reached when the line has already been written.
    AddLabel({X0 + 50, Y0}, {X0 + 50, Y0}, 4, 5);
    SetGdsFontLib(std::make_unique<TSelhavajici>());
    {
        // Export is not used because it expects success. The inner block ends the exporter's life
        // before the file is examined.
        TQydDgn q;
        q.SetGds(G.get());
        ASSERT_TRUE(q.NactiPopis(Fed));
        EXPECT_THROW(q.BtnOKClick(), std::runtime_error);
    }
    SetGdsFontLib(nullptr);
    // The comparison is byte for byte, so the end of the file and the view settings have to match
    // too, not just the line.
    EXPECT_EQ(platform::ReadWholeFile(Path("plan/out.dgn")), cekany);
    // Opening for writing with exclusive sharing fails while another handle holds the file, so it
    // shows that the failed export let go of it.
    EXPECT_NO_THROW(TDgnObj(Path("plan/out.dgn"), fmOpenReadWrite | fmShareExclusive, nullptr))
        << "the model is freed";
}

TEST_F(QydDgnTest, OracleCountsLevelsAndColoursOfTheElementsWritten) {
    // The variable is tested first, so without it no shell is started; with it, the ogrinfo tool
    // must be on the path.
    if (!std::getenv("TARVO_ORACLE") || std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the outside checks do not run";
    for (int32_t i = 0; i < 5; ++i)
        AddLine({{X0 + i, Y0}, {X0 + i, Y0 + 10}}, 1, 5);
    AddText({X0, Y0}, "A", 3, 5, 2);
    const std::vector<TDgnElement> els = Export();
    const std::vector<TOgrFeature> f = OgrFeatures(Path("plan/out.dgn"));
    ASSERT_EQ(f.size(), els.size());
    std::map<std::pair<int32_t, int32_t>, int32_t> n;
    // Counts features by level and colour index, as read by a program independent of the reader
    // used in the other tests.
    for (const TOgrFeature& x : f)
        ++n[{x.Int("Level"), x.Int("ColorIndex")}];
    // Five lines by the record "Hranice" (level 10, colour 3) and one text by "Text" (level 12,
    // colour 5).
    EXPECT_EQ(n, (std::map<std::pair<int32_t, int32_t>, int32_t>{{{10, 3}, 5}, {{12, 5}, 1}}));
}

// The installed own-map description names the six label records, and the installed library holds every
// cell it names.
TEST(QydDgnInstall, TheOwnMapDescriptionsCellsAreInTheProgramsLibrary) {
    // Works on the installed files directly, with no plan or drawing, hence the plain TEST without
    // the fixture.
    TFeatureDgn popis;
    popis.LoadFromFeaTxt(TARVO_PROGRAM_DIR "/vlastmap.fed");
    TDgnFeatureRec r;
    for (const char* jmeno :
         {"Prodl.šipky", "PK prodl.šipky", "PK šipka", "Šipka", "PK parc.popis", "Parcela popis"})
        EXPECT_TRUE(popis.GetByName(jmeno, &r)) << jmeno;
    TDgnCells lib(TARVO_PROGRAM_DIR "/DIKAT/KATASTR.CEL");
    int32_t bunky = 0;
    for (int32_t k = 0; k < popis.Count(); ++k) {
        const auto* rec = static_cast<const TDgnFeatureRec*>(popis.GetFeat(k));
        // Records of lines, areas and texts need no cell, so an empty name is skipped rather than
        // looked up.
        if (rec->Cell.Len == 0)
            continue;
        ++bunky;
        // The lookup leaves the cell found in lib.ActCel, and the next call reads a component from
        // there, so the order matters.
        EXPECT_TRUE(lib.GetCelName(rec->Cell.Str(), lib.ActCel)) << rec->Cell.Str();
        TDgnElement el;
        EXPECT_TRUE(lib.ElemCelLib(lib.ActCel, el)) << "a component";
    }
    // Without this floor the loop would also pass for a description that names no cells.
    EXPECT_GE(bunky, 2);
    // These cells are looked up by name whether or not the description mentions them.
    for (const char* c : {"2.18", "6.23", "6.81"})
        EXPECT_TRUE(lib.FindCell(c)) << c;
}

} // namespace
} // namespace tarvo::test
