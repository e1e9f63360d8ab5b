// The OBR file of the export: sections, objects and vertex records by group, texts moved to their start,
// read back by the program's OBR reader; the line types of "TYPCAR.DEF".
#include "export/drawing/LyxObr_Zapis.h"

#include "export/drawing/KrSkup.h"
#include "export/drawing/Kt2TxElem.h"
#include "export/drawing/SkupCisla.h"
#include "export/drawing/tests/ObrObjekty.h"
#include "formats/gre/dKdObj.h"
#include "formats/shx/Dshx.h"
#include "formats/shx/Dshx_Znx.h"
#include "foundation/DStream.h"
#include "foundation/DLibType_Styles.h" // StylCary
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Files.h" // FilesCtx
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <vector>

namespace tarvo {
namespace {

// The smallest font that forms a whole block: one shape, code 65, with a 4-byte index entry (65,
// 0, 4, 0) and 4 bytes of shape data. delpop and deltab must match these two lengths;
// FailedWriteLeavesThePreviousFile falsifies one at a time to make the write throw.
TShxOldObj Font(const std::string& name) {
    TShxOldObj f;
    TShxOldRec& o = f.oshx;
    o.jmeno = name;
    o.min = o.max = 65;
    o.pocet = 1;
    o.delpop = 4;
    o.TS = {'A', 0, 0x40, 0};
    o.deltab = uint16_t(o.TS.size());
    const uint8_t pop[4] = {65, 0, 4, 0};
    std::memcpy(o.ShxPop.data(), pop, 4);
    return f;
}

// Only the symbol font gets a kind other than the default, so FileReadsBack can find the 7 again
// in the head of the first font block.
TShxOldObj FontTyp(const std::string& name, uint8_t typ) {
    TShxOldObj f = Font(name);
    f.oshx.typ = typ;
    return f;
}

// Fixture that collects objects and vertex records in memory, groups them and writes them as one
// file. The symbol slots and ObrCtx are global, so both are reset before and after each test;
// otherwise tables of one test would show in the next.
class LyxObrZapisTest : public ::testing::Test {
protected:
    void SetUp() override {
        UvolniVseShxZnx();
        ShxZnxCtx().ZnxSloty[1] = TZnxObj::Create_KD("ZNAN");
        TZnxObj& z = *ShxZnxCtx().ZnxSloty[1];
        // iz leads from a symbol code to its index in z, so code 12 finds its entry at z[1]; the
        // two must agree.
        z.znba.iz[12] = 1;
        z.znba.z[1].kod = 12;
        z.znba.z[1].SetJmeno("A");
        // typ is indexed by line type less one and holds a 1-based start and a count: line type 2
        // takes two lengths from pool[0] on. Lengths are in hundredths, here 1.00 and 0.50.
        typy.typ[1] = {1, 2};
        typy.pool[0] = 100;
        typy.pool[1] = 50;
        ObrCtx().Reset();
    }
    void TearDown() override {
        UvolniVseShxZnx();
        ObrCtx().Reset();
    }

    // Families of one object each: a parcel of number n with a square outline.
    void Parcela(int32_t n, int32_t y, int32_t x) {
        // The number also serves as the family number, so each call adds a family of its own. Four
        // points and the end record make five vertex records.
        TObjObr o;
        o.okat = -2;
        o.ocisl = n;
        o.ocp = n;
        o.otyp = 2;
        o.ovym = 100;
        test::PridejBody(o, uz, {{y, x}, {y + 10, x}, {y + 10, x + 10}, {y, x}}, 1 << 16 | n);
        obj.AddRec(&o);
        // lim grows with each object and starts from EmptyLimita; the written header is expected
        // to carry exactly this union.
        SlucLimity(o.olim, lim);
    }

    // Groups the collected objects, then writes them. Neither sk nor col is cleared here, so a
    // test that writes more than once clears both before each further call.
    TObrRec Zapis(TKt2TxElem* mtx, const TShxOldObj* ces = nullptr) {
        col.TvorSkupiny(obj, uz, lim, sk);
        // Empties the keyed groups after col was filled, which leaves the objects without a group
        // the writer could put them under.
        if (bezKlicu)
            sk.Clear();
        TObrVstup v;
        v.Lokalita = "Dolní Věstonice";
        v.Popis = "Výkres";
        v.Meritko = meritko;
        v.LimData = lim;
        v.TypyCar = &typy;
        v.SkCis = &sk;
        v.SkCol = &col;
        v.Obj = &obj;
        v.Uz = &uz;
        v.Mtx = mtx;
        // Order matters: symbol font, Czech font, complex font. Only the middle one can be
        // replaced by the caller.
        v.Shx = {&znan, ces ? ces : &cesFont, &complex};
        v.Znx = ShxZnxCtx().ZnxSloty[1].get();
        return ZapisObr(Jmeno(), v);
    }
    std::string Jmeno() const { return out.Path + "/VYSTUP.OBR"; }

    test::TTempDirGuard temp;
    // Kept apart from the temporary directory so that leftovers of a failed write can be counted
    // in each.
    test::TTestDir out;
    TTypyCar typy;
    double meritko = 1000;
    bool bezKlicu = false;
    TFile_Rec obj{"$.$", fmCreate, 0, int32_t(sizeof(TObjObr)), styMemory};
    TEMemoryStream uz{"", fmCreate};
    tLimita lim = EmptyLimita;
    TSkupCisla sk;
    TSkCol col;
    TShxOldObj znan = FontTyp("ZNAN", 7), cesFont = Font("CES"), complex = Font("COMPLEX");
};

// The sections lie where the header says, the objects and their vertex records follow group by group,
// and the program's reader opens the file with every count the export wrote; a text centred on its base
// line is moved to its start.
TEST_F(LyxObrZapisTest, FileReadsBack) {
    for (int32_t i = 1; i <= 3; ++i)
        Parcela(i, -700000 - 20 * i, -1000000);
    TKt2TxElem mtx(temp.Root.Path + "/TEXTY.$$$", true);
    // The 1 in the upper half of 0x12 is the justification, the 2 below it the font; the second
    // text has 0 there and must stay in place.
    mtx.AddTxElement("0123456789", -1, 100, 0, 0x12, {-700000, -1000000});
    mtx.AddTxElement("bez posunu", -2, 100, 0, 0x02, {-700100, -1000100});
    typy.typ[2] = {299, 5}; // runs past the pool: no line style
    const TObrRec r = Zapis(&mtx);

    // Each section begins where the one before ends: 256 bytes of header, 216 of locality, 720 of
    // line types, then 32 for each group.
    EXPECT_EQ(+r.Obr_lok, 256);
    EXPECT_EQ(+r.obr_tca, 472);
    EXPECT_EQ(+r.obr_sku, 1192);
    // The highest defined line type, not the number of them: only types 2 and 3 are defined here.
    EXPECT_EQ(+r.obr_nca, 3);
    EXPECT_EQ(+r.obr_shx, 1192 + 32 * r.Obr_nsk);
    // A font block is its 29-byte head, 4 bytes of index and 4 of shapes, 37 in all.
    EXPECT_EQ(+r.obr_ces, r.obr_shx + 29 + 4 + 4);
    EXPECT_EQ(+r.obr_znx, r.obr_ces + 2 * (29 + 4 + 4));
    EXPECT_EQ(+r.Obr_obj, r.obr_znx + 6656);
    EXPECT_EQ(+r.Obr_uz, r.Obr_obj + 62 * 3);
    EXPECT_EQ(+r.Obr_tx, r.Obr_uz + 3 * 5 * 20);
    EXPECT_EQ(+r.elem_poc, 4) << "two text records, one continuation record each";
    EXPECT_EQ(tLimita(r.Obr_lim), lim);

    const std::string bytes = test::TTestDir::Read(Jmeno());
    TObrLokalita l;
    std::memcpy(&l, bytes.data() + 256, sizeof l);
    EXPECT_EQ(l.nuly.Str(), "000000");
    EXPECT_EQ(l.popis.Str(), "V\xFDkres");
    EXPECT_EQ(+l.typ3, 3);
    EXPECT_EQ(l.znx.Str(), "ZNAN");
    EXPECT_EQ(l.predpis.Str(), "PRE");
    EXPECT_FLOAT_EQ(l.fi, 1.5707964f);
    EXPECT_EQ(+l.jedna, 1);
    EXPECT_EQ(uint8_t(bytes[size_t(r.obr_shx) + 23]), 7) << "the font's kind in its head";

    // Set before the reader is opened, since opening the file is what must clear it.
    ObrCtx().StylTypu[3] = 42; // an earlier file's line type 3
    TObrN o(Jmeno(), fmOpenRead);
    EXPECT_EQ(o.nObj, 3);
    const TStylCary* styl = StylCary(ObrCtx().StylTypu[2]);
    ASSERT_NE(styl, nullptr) << "line type 2 of TYPCAR.DEF";
    EXPECT_EQ(styl->Pocet, 2);
    // The style holds running sums, not single lengths: 100 and 50 hundredths become 1.0 and 1.0 +
    // 0.5.
    EXPECT_FLOAT_EQ(styl->Prvky[0], 1.0f);
    EXPECT_FLOAT_EQ(styl->Prvky[1], 1.5f);
    EXPECT_EQ(ObrCtx().StylTypu[3], 0) << "an entry past the pool ends the types, also an earlier file's";
    EXPECT_EQ(o.lokalita, "Doln\xED ") << "six characters of the code page";
    EXPECT_EQ(o.MerMap, 1000);
    EXPECT_TRUE(o.Je_to_Krovak);
    EXPECT_NEAR(o.lokalita_fi, 1.5707963, 1e-7);
    o.Cti_Bez_Limit = true;
    o.StartObjekty({});
    std::vector<int32_t> cisla;
    ASSERT_TRUE(o.NextObjekt());
    EXPECT_EQ(+o.Objekt.oobr, +r.Obr_uz) << "the first object's vertex records";
    do {
        cisla.push_back(int32_t(o.Objekt.ocisl));
        // Parcela set ocp to 1, 2 and 3; the family number is not carried into the file.
        EXPECT_EQ(+o.Objekt.ocp, 0);
        EXPECT_EQ(o.UzObr.size(), 5u);
    } while (o.NextObjekt());
    EXPECT_EQ(cisla, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(o.PocetTextu(), 2);
    o.StartGrElementy({});
    ASSERT_TRUE(o.NextGrElement());
    EXPECT_EQ(o.ElemTx, "0123456789");
    // The ten characters are 10 units wide, so Y goes from -700000 to -700005 and X stays.
    EXPECT_EQ(o.elemrec.yxtx, (TBoYX{-700005, -1000000})) << "half the width back along Y";
    EXPECT_EQ(+o.elemrec.font, 0x12);
    ASSERT_TRUE(o.NextGrElement());
    EXPECT_EQ(o.elemrec.yxtx, (TBoYX{-700100, -1000100})) << "no justification above the font";
    EXPECT_EQ(o.ElemTx, "bez posunu") << "the last record of the section";
}

TEST_F(LyxObrZapisTest, WithoutTextsThereIsNoTextSection) {
    Parcela(1, -700000, -1000000);
    TKt2TxElem mtx(temp.Root.Path + "/TEXTY.$$$", true);
    // No text store and an empty one must give the same file. The cast gives both list elements
    // one type, without which the list could not be deduced.
    for (TKt2TxElem* m : {static_cast<TKt2TxElem*>(nullptr), &mtx}) {
        sk.Clear();
        col.Clear();
        const TObrRec r = Zapis(m);
        EXPECT_EQ(+r.Obr_tx, 0);
        EXPECT_EQ(+r.elem_poc, 0);
        TObrN o(Jmeno(), fmOpenRead);
        EXPECT_EQ(o.PocetTextu(), 0);
    }
}

// A write that fails leaves the file of that name as it was and nothing beside it: a font that makes no
// whole block, objects outside every keyed group.
TEST_F(LyxObrZapisTest, FailedWriteLeavesThePreviousFile) {
    Parcela(1, -700000, -1000000);
    std::ofstream(Jmeno(), std::ios::binary) << "previous";
    TShxOldObj dlouhy = Font("CES"), index = Font("CES");
    // Claims 999 bytes of shape data where TS holds 4.
    dlouhy.oshx.deltab = 999;
    // Claims 8 bytes of index where one shape takes 4.
    index.oshx.delpop = 8;
    for (int pokus = 0; pokus < 3; ++pokus) {
        sk.Clear();
        col.Clear();
        // The third attempt uses the sound fonts, so that only the missing groups can make it
        // fail.
        bezKlicu = pokus == 2;
        EXPECT_THROW(Zapis(nullptr, pokus == 0 ? &dlouhy : pokus == 1 ? &index : nullptr), platform::Exception)
            << pokus;
        std::ifstream in(Jmeno(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "previous");
        EXPECT_EQ(test::FileCount(out.Path), 1u);
        EXPECT_EQ(test::FileCount(FilesCtx().TempDir), 0u);
    }
}

// The scale of the locality block: the drawing's, rounded, 1000 below 2 and for no number at all.
TEST_F(LyxObrZapisTest, ScaleOfTheLocality) {
    Parcela(1, -700000, -1000000);
    // 2500.4 rounds down; 1e9 does not fit the 16-bit field and is held at 65535 instead of
    // wrapping.
    const std::pair<double, uint16_t> cases[] = {
        {2500.4, 2500}, {1.5, 1000}, {std::numeric_limits<double>::quiet_NaN(), 1000}, {1e9, 65535}};
    for (const auto& [m, mer] : cases) {
        sk.Clear();
        col.Clear();
        meritko = m;
        Zapis(nullptr);
        EXPECT_EQ(TObrN(Jmeno(), fmOpenRead).MerMap, mer) << m;
    }
}

TEST(NactiTypCarTest, LineTypesAndTheirLimits) {
    test::TTempDirGuard temp;
    const std::string fn = temp.Root.Path + "/TYPCAR.DEF";
    // The stream is a temporary, closed at the end of its statement, so the text is on disk before
    // it is read.
    auto Load = [&](const std::string& text) {
        std::ofstream(fn, std::ios::binary) << text;
        return NactiTypCar(fn);
    };
    // Comment, blank and indented lines are accepted, and the line starting with x adds no type.
    // The first number is the line type, the rest its lengths.
    const TTypyCar t = Load("; line types\n2 1.5 0.5\n\n  5 2 0.25 1\nx 3\n");
    EXPECT_EQ(NejvyssiTypCary(t), 5);
    EXPECT_EQ(t.typ[1].start, 1);
    EXPECT_EQ(t.typ[1].count, 2);
    // Type 5 follows the two lengths of type 2, so it starts at 3. Starts count from 1, which
    // leaves 0 to mean undefined.
    EXPECT_EQ(t.typ[4].start, 3);
    EXPECT_EQ(t.typ[4].count, 3);
    EXPECT_EQ(t.typ[0].start, 0) << "undefined";
    EXPECT_EQ(std::vector<int16_t>(t.pool, t.pool + 6), (std::vector<int16_t>{150, 50, 200, 25, 100, 0}));

    std::string many = "1";
    for (int i = 0; i < 301; ++i)
        many += " 1";
    // Refused are the type numbers 31 and 0, 301 lengths in one type, a length that is no number,
    // and 1000, which as 100000 hundredths exceeds 16 bits.
    for (const std::string& bad : {std::string("31 1 1\n"), std::string("0 1\n"), many, std::string("3 1 a\n"),
                                   std::string("3 1000\n")})
        try {
            Load(bad);
            ADD_FAILURE() << bad.substr(0, 20);
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.Message(), "Chybný soubor TYPCAR.DEF");
        }
    try {
        NactiTypCar(temp.Root.Path + "/NONE.DEF");
        ADD_FAILURE();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "Nenalezen soubor TYPCAR.DEF");
    }
}

} // namespace
} // namespace tarvo
