/*
 * Tests TWorkDataLoad mostly piece by piece: the state after construction, what it takes over from
 * an opened drawing, and its helpers for symbols, point numbers, list matching and quality codes.
 * The tests set the loader's working fields directly and then call one helper, so they depend on
 * which fields that helper reads and writes. Apart from the construction test, each first calls
 * OpenDrawing, which makes the store R() and the loader Ld ready for it. The file extension given
 * there matters: .QYD and .QYD2 lead to different element types, symbol bodies and vertex codes.
 */
#include "import/tests/LoadFixture.h"

#include "foundation/DMath.h" // MathCtx
#include "foundation/DMemRec.h"
#include "platform/Exception.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "pointlists/tests/SezTestKit.h" // Bod

namespace tarvo::test {
namespace {

// Fills just the fields that order the translation table; the rest of the record keeps its
// defaults. Level and variant default to 0, so a search by kind and code alone can leave them out.
TInpLyxFeatRec Key(uint8_t typ, uint16_t fea3, uint8_t lvl = 0, uint8_t fea4 = 0) {
    TInpLyxFeatRec k;
    k.typ = typ;
    k.fea3 = fea3;
    k.lvl = lvl;
    k.fea4 = fea4;
    return k;
}

TEST_F(DataLoadTest, CreationPreparesTheLoaderForOneImport) {
    Dlp.KK.K_O = -5;
    Dlp.KK.K_P = 0;
    Dlp.ScaleTxt = 2;
    TWorkDataLoad ld(Dlp);
    // The unary plus hands the macro a promoted temporary: a byte-sized field prints as a number
    // instead of a character, and no reference to the member itself is taken.
    EXPECT_EQ(+ld.FiKK, 5) << "the absolute value of the position code without an image code";
    Dlp.KK.K_P = 2;
    // A second loader is built because the code is worked out at construction; ld still stands for
    // the earlier settings in the checks below.
    EXPECT_EQ(+TWorkDataLoad(Dlp).FiKK, 3);
    EXPECT_EQ(ld.FDesM, 2);
    EXPECT_EQ(+ld.TpDef, 3);
    EXPECT_EQ(+ld.TpInp, 3);
    EXPECT_EQ(ld.GlobScaleTxt, 2);
    EXPECT_EQ(+ld.V.KK.K_O, -5);
    EXPECT_EQ(+ld.V.cbN.Kat, -1);
    EXPECT_TRUE(IsUndefLPoint(ld.V.XYLpol));
    EXPECT_EQ(ld.Cb4Skup, MakeCisloBoduKey(10, 1, 0, 0));
    EXPECT_EQ(ld.InTr, &TWorkDataLoad::InTr0);
    // The three attribute records are ready after construction, each with its length, type and
    // starting value already set.
    const TElAtr* templates[] = {&ld.Operator_ID, &ld.KATUZE_PUV, &ld.Geom4Atr};
    const uint16_t types[] = {4196, 4197, 4199};
    const int32_t values[] = {-1, 0, -2147483647};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(+templates[i]->h.len, 8);
        EXPECT_EQ(+templates[i]->h.atyp, types[i]);
        EXPECT_EQ(+templates[i]->value, values[i]);
    }
    EXPECT_EQ(ld.MznbN->Count(), 0);
}

// The element types and the symbol body by the point-number form of the target store.
TEST_F(DataLoadTest, TheStoreFormChoosesTheElementTypes) {
    struct Case {
        const char* file;
        uint8_t line, cen, sym;
        uint16_t styp;
    };
    const Case cases[] = {{"A.QYD", 121, 122, 120, 0}, {"B.QYD2", 115, 116, 113, 1}};
    // The port must be set before OpenDrawing, because the symbol template already holds the font
    // number when that call returns.
    ReposPorts().ZnanSymbolID = [] { return uint16_t(77); };
    for (const Case& c : cases) {
        OpenDrawing({Feat(1, Fea_Line, "Hranice")}, c.file);
        EXPECT_EQ(+Ld->EltLine, c.line) << c.file;
        EXPECT_EQ(+Ld->EltCen, c.cen) << c.file;
        EXPECT_EQ(+Ld->EltSym, c.sym) << c.file;
        EXPECT_EQ(+Ld->syN.styp, c.styp) << c.file;
        const TAbstSymbRec0 head = Ld->syN.Body<TAbstSymbRec0>();
        EXPECT_EQ(+head.fn, 77) << "the symbol font ZNAN";
        EXPECT_EQ(+head.p.Hmul, 50);
        EXPECT_EQ(+head.p.Wmul, 50);
        ASSERT_NE(Ld->FDbAtrElem, nullptr);
        EXPECT_EQ(TypeCode(Ld->FDbAtrElem->TypEl()), c.sym);
        EXPECT_EQ(Ld->JeXY2, R().RepXY_2());
    }
}

TEST_F(DataLoadTest, TheTranslationTableTakesTheUsableFeatures) {
    TFeatureRec unusable = Feat(7, Fea_Line, "Neplatna", 70);
    unusable.StatX = 0;
    // Both features have a usable kind and code, yet neither enters the table; what they share is
    // "GPS" in the name. With an empty table both searches return -1.
    OpenDrawing({Feat(1, Fea_Point, "GPS bod", 10), Feat(2, Fea_Line, "Body GPS", 11)}, "G.QYD");
    EXPECT_EQ(Ld->nFea(), 0);
    EXPECT_EQ(Ld->FindPFea(Key(Fea_Point, 10)), -1);
    EXPECT_EQ(Ld->FindPFea1(Key(Fea_Line, 11)), -1);

    // Of these eleven features nine remain: number 7 drops out for its StatX of 0 and number 6 for
    // its kind Fea_None.
    OpenDrawing({Feat(5, Fea_Line, "Plot", 40, 30), Feat(4, Fea_Line, "Plot 2", 40, 20), unusable,
                 Feat(6, Fea_None, "Nic", 1), Feat(3, Fea_Area, "Jiné KU pozem.", 0),
                 Feat(8, Fea_Area, "Jiné KU staveb.", 12), Feat(9, Fea_Line, "1.05bez", 50),
                 Feat(10, Fea_Line, "2.18+", 50), Feat(11, Fea_Line, "Sráz Z", 50),
                 Feat(12, Fea_Point, "Šipka", 60), Feat(13, Fea_Centr, "Parcela pozem.", 61)},
                "T.QYD");
    std::vector<uint16_t> order;
    for (const TInpLyxFeatRec& e : Ld->PFea)
        order.push_back(e.idf);
    // By kind, code, level, variant: the point first, then the lines of code 40 and of 50 by level.
    EXPECT_EQ(order, (std::vector<uint16_t>{12, 4, 5, 9, 10, 11, 8, 3, 13}));
    EXPECT_EQ(Ld->FindPFea1(Key(Fea_Line, 40)), 1) << "the first of the two levels";
    EXPECT_EQ(Ld->FindPFea(Key(Fea_Line, 40, 30)), 2);
    // A failed search returns minus the place of insertion, minus one. Level 25 belongs between
    // level 20 at index 1 and level 30 at index 2, so the result is -2 - 1 = -3.
    EXPECT_EQ(Ld->FindPFea(Key(Fea_Line, 40, 25)), -3) << "before the entry of level 30";
    const TInpLyxFeatRec& jine = Ld->PFea[7];
    // A code of 0 is replaced by 0xFFFF, which is why feature 3 sorts after feature 8 with its
    // code 12, although both are areas.
    EXPECT_EQ(+jine.fea3, 0xFFFF) << "without a code";
    EXPECT_EQ(+jine.MFlaD1, 4);
    EXPECT_EQ(Ld->IDF_Sk_9, 0xFFFF);
    EXPECT_EQ(+Ld->PFea[6].fea3, 12) << "Jiné KU staveb. keeps its code";
    // Like IDF_Sk_9 above, this is expected to equal the entry's fea3 and not its feature number,
    // which is 8.
    EXPECT_EQ(Ld->IDF_Sk_8, 12);
    EXPECT_EQ(+Ld->PFea[3].fea4, 2) << "1.05bez";
    EXPECT_EQ(+Ld->PFea[4].fea4, 1) << "2.18+";
    EXPECT_EQ(+Ld->PFea[5].fea4, 2) << "a name with \" Z\"";
    EXPECT_EQ(+Ld->PFea[0].MFlaD1, rfArrow);
    EXPECT_EQ(+Ld->PFea[8].MFlaD1, 1);
}

TEST_F(DataLoadTest, CollectedSymbolsBecomeOneElementAPlace) {
    const std::vector<TFeatureRec> feats = {Feat(1, Fea_Point, "Znacka", 301, 11),
                                            Feat(2, Fea_Point, "Šipka", 302, 12)};
    // Puts one symbol into the loader's collection by way of its template syN. The template is
    // reused, so whatever isn't set here, such as the font, stays as OpenDrawing left it.
    auto collect = [&](int32_t x, int32_t y, uint16_t znb, uint8_t lvl) {
        TAbstSymbRec0 head = Ld->syN.Body<TAbstSymbRec0>();
        head.p.XYL = {x, y};
        head.Znb = znb;
        // The body's layout follows the store form: with styp 1 the common head lies inside the
        // larger TAbstSymbRec_N, otherwise it is followed by the rest of TAbstSymbRec. The head
        // must be put back into the matching one.
        if (Ld->syN.styp == 1) {
            TAbstSymbRec_N b = Ld->syN.Body<TAbstSymbRec_N>();
            b.s = head;
            Ld->syN.SetBody(b);
        } else {
            Ld->syN.SetBody(TAbstSymbRec{head, {}});
        }
        Ld->syN.lvl = lvl;
        Ld->MznbN->AppendRecord(&Ld->syN);
        Ld->MznbN->Post();
    };
    struct Case {
        const char* file;
        uint8_t typ;
        int32_t len;
    };
    for (const Case c : {Case{"S.QYD", 120, 36}, Case{"S.QYD2", 113, 60}}) {
        OpenDrawing(feats, c.file);
        // Only the growth is compared, so elements already in the new drawing don't matter.
        const int32_t before = CountElems();
        collect(500, 700, 301, 11);
        collect(100, 200, 301, 11);
        collect(500, 700, 301, 11); // the same place and symbol again
        collect(500, 700, 302, 12); // an arrow
        collect(500, 700, 999, 13); // no feature
        Ld->FlushZnb();
        std::vector<std::pair<int32_t, uint16_t>> seen;
        ForEachElem([&](const TElemSeen& e) {
            if (e.Typ != c.typ)
                return;
            seen.push_back({e.El->XYL().X, e.Idf});
            EXPECT_EQ(+e.El->eh().DLen, c.len) << c.file;
            if (e.Idf == 0) {
                EXPECT_TRUE(e.El->BezCisel()) << "without a feature: no point numbers";
            }
        });
        EXPECT_EQ(CountElems() - before, 3) << c.file;
        // Five symbols give three elements: the repeated one is merged, the arrow adds none, and
        // number 999 is kept with Idf 0. They come out in order of place, with X = 100 first
        // although it was collected second.
        EXPECT_EQ(seen, (std::vector<std::pair<int32_t, uint16_t>>{{100, 1}, {500, 1}, {500, 0}})) << c.file;
    }
}

TEST_F(DataLoadTest, PointNumbersFromDigits) {
    OpenDrawing({Feat(1, Fea_Line, "Hranice")});
    R().Hdr0.hdrM.TypCisl = 7; // 12 digits
    struct Case {
        const char* text;
        int32_t result;
        uint16_t ku, na, bo;
    };
    // The order of the rows matters. The loader remembers the territory and group of earlier
    // numbers, so the short "34" becomes 9, 12, 34 only after a full number or group line. Twelve
    // digits split into 4, 4 and 4. A positive result marks a refusal: the x is the 8th character
    // and gives 8.
    const Case cases[] = {
        {" 000900120034 ", 0, 9, 12, 34},
        {"000900120000", -1, 9, 12, 0}, // a group line: its prefix goes on
        {"34", 0, 9, 12, 34},
        {"000800120034", 1, 8, 12, 34},
        {"001500120034", 4, 15, 12, 34}, // the last digit of the territory part
        {"001000120034", 0, 10, 12, 34},
        {"0009001x0034", 8, 0, 0, 0},
        {"0000900120034", 13, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TCisloBoduK cb;
        EXPECT_EQ(Ld->ParseCisloB(cb, c.text), c.result) << c.text;
        // A ku of 0 marks rows whose number isn't compared. Rows with results 1 and 4 are
        // compared, so the parts are filled in even then.
        if (c.ku != 0) {
            EXPECT_EQ(cb.c3.Cis_(), MakeGseTklc(c.ku, c.na, c.bo).Cis_()) << c.text;
        }
    }
    R().Hdr0.hdrM.TypCisl = 6;
    TCisloBoduK cb;
    EXPECT_EQ(Ld->ParseCisloB(cb, "0912340056"), 0);
    // With this type ten digits split into 2, 4 and 4: 09, 1234 and 0056.
    EXPECT_EQ(cb.c3.Cis_(), MakeGseTklc(9, 1234, 56).Cis_());
    R().Hdr0.hdrM.TypCisl = 8; // 15 digits have no split into these parts
    const TCisloBoduK untouched = cb;
    EXPECT_EQ(Ld->ParseCisloB(cb, "600016000120034"), 15);
    EXPECT_EQ(cb, untouched);
}

TEST_F(DataLoadTest, PointsMatchTheListWithinTheTolerance) {
    OpenDrawing({Feat(1, Fea_Line, "Hranice")});
    ASSERT_EQ(R().DesMist, 2);
    // The list beside it in millimetres, so that its points lie between the drawing's stored units.
    R().XSezObj.reset();
    // Millimetres apply only while ZalozXYZ creates the new list; the header then goes back to
    // centimetres, since the drawing itself must keep its coarser unit.
    R().Hdr0.hdrM.RoundType = rt_mm;
    R().ZalozXYZ(R().GetFileName(), 0);
    R().Hdr0.hdrM.RoundType = rt_cm;
    SetRoundType(rt_cm); // the drawing's tolerance, 0.005 m
    TXyzObj0& list = *R().XSezObj;
    TDSezRec_2 near = Bod(1230, 5, 1, 100.006, 200);
    TDSezRec_2 far = Bod(1230, 5, 2, 300.008, 200);
    TDSezRec_2 control = Bod(9, 0, 3, 500.004, 200);
    near.Z = 12.5;
    for (TDSezRec_2* b : {&near, &far, &control})
        ASSERT_GE(list.PutBod(*b), 0);
    // A row of points over several nodes of the number index, entered out of their number order.
    constexpr int32_t Row = 700;
    for (int32_t i = 0; i < Row; ++i) {
        // 389 and 700 have no common factor, so the numbers 1 to 700 each occur once but in mixed
        // order: 1, 390, 79 and so on. The points lie 3 m apart, too far for one to be taken for
        // its neighbour.
        TDSezRec_2 b = Bod(1230, 7, uint16_t((i * 389) % Row + 1), 1000 + 3 * i, 200);
        ASSERT_GE(list.PutBod(b), 0);
    }
    // The searches below use what this call gathers, so it comes after the last PutBod.
    Ld->IndexSezPoints();
    const TDataTransfObj& tr = *R().TrObj;
    int32_t indexed = 0;
    for (int32_t i = 0; i < Row; ++i)
        indexed += Ld->FindSezBod(tr.DP_LP({1000.0 + 3 * i, 200})) == 1;
    EXPECT_EQ(indexed, Row) << "every point of the row";
    EXPECT_EQ(Ld->FindSezBod(tr.DP_LP({100, 200})), 1) << "0.006 m";
    EXPECT_EQ(Ld->FindSezBod(tr.DP_LP({300, 200})), 0) << "0.008 m";
    EXPECT_EQ(Ld->FindSezBod(tr.DP_LP({500, 200})), 2) << "a control point";
    // The list point is at 100.006, so it lies 0.024 m away, beyond two units of 0.01 m.
    EXPECT_EQ(Ld->FindSezBod(tr.DP_LP({100.03, 200})), 0) << "outside the window of two stored units";
    EXPECT_EQ(Ld->FindSezBodZ(tr.DP_LP({100, 200}), tr.ToLong(12.5)), 1);
    EXPECT_EQ(Ld->FindSezBodZ(tr.DP_LP({100, 200}), tr.ToLong(12.6)), 0) << "another height";

    Ld->ClearVert();
    Ld->V.PL.XYL = tr.DP_LP({100, 200});
    Ld->VertFromSez(true);
    EXPECT_EQ(Ld->V.cbN.c3.Cis_(), MakeGseTklc(1230, 5, 1).Cis_());
    const TLPoint kept = Ld->V.PL.XYL;
    EXPECT_EQ(kept, tr.DP_LP({100, 200})) << "the position kept";
    EXPECT_EQ(+Ld->V.PL.Z, tr.ToLong(12.5));
    Ld->VertFromSez(false);
    const TLPoint taken = Ld->V.PL.XYL;
    // With false the vertex moves to the list point: 100.006 becomes 100.01 in the drawing's
    // centimetres. With true it took the number and height but stayed at 100.00.
    EXPECT_EQ(taken, tr.DP_LP({100.01, 200})) << "the list point's position";

    Dlp.atr = 2;
    Dlp.KK.K_O = 3;
    // The loader is created after Dlp was changed, because the codes checked below come from those
    // settings. No list point matches this vertex, so it gets the import's own codes and no
    // number.
    TWorkDataLoad other(Dlp);
    other.SetFOwn(R());
    other.V.PL.XYL = tr.DP_LP({300, 200});
    other.VertFromSez(false);
    EXPECT_EQ(+other.V.cbN.Kat, -1) << "no number";
    EXPECT_EQ(+other.V.batr, 32);
    EXPECT_EQ(+other.V.KK.K_O, 3) << "the import's quality code";
    EXPECT_EQ(other.FindSezBod({100, 200}), 0) << "a loader that did not index the list finds nothing";
}

TEST_F(DataLoadTest, VertexQualityCodeByTheStoreForm) {
    OpenDrawing({Feat(1, Fea_Line, "Hranice")}, "Q.QYD2");
    Ld->V.PL.XYL = {10, 20};
    Ld->V.PL.Z = 0;
    Ld->SetVertKK(3);
    // In the newer form 3 goes to K_P, K_O becomes -8, and the position is copied to XYLpol. With
    // 0x15 the 5 goes to K_O, and both the copy and StatV are cleared again.
    EXPECT_EQ(+Ld->V.KK.K_O, -8);
    EXPECT_EQ(+Ld->V.KK.K_P, 3);
    const TLPoint pol = Ld->V.XYLpol;
    EXPECT_EQ(pol, (TLPoint{10, 20}));
    EXPECT_EQ(+Ld->V.Zpol, UndefCoordL) << "no height";
    EXPECT_EQ(+Ld->V.StatV, 0x8000);
    Ld->SetVertKK(0x15);
    EXPECT_EQ(+Ld->V.KK.K_O, 5);
    EXPECT_TRUE(IsUndefLPoint(Ld->V.XYLpol));
    EXPECT_EQ(+Ld->V.StatV, 0);

    OpenDrawing({Feat(1, Fea_Line, "Hranice")}, "P.QYD");
    // An arbitrary value set beforehand shows that the older form leaves StatV alone instead of
    // writing 0 or 0x8000.
    Ld->V.StatV = 7;
    Ld->SetVertKK(3);
    EXPECT_EQ(+Ld->V.KK.K_O, 3);
    EXPECT_EQ(+Ld->V.StatV, 7) << "the older form keeps one code";
}

TEST_F(DataLoadTest, AnInputThatCannotBeOpenedEndsTheImport) {
    OpenDrawing({Feat(1, Fea_Line, "Hranice")});
    // The loaders run in turn on the same Ld and drawing, so a call that throws must still let the
    // next one reach its own failure.
    for (const TImportLoader loader : {TImportLoader::Lyx, TImportLoader::Dmt1, TImportLoader::VRS})
        EXPECT_THROW(Ld->Load(loader, R(), Path("missing"), Path("y")), platform::Exception);
}

} // namespace
} // namespace tarvo::test
