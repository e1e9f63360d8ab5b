/*
 * Writes small drawings into a temporary folder and reads them back through TGre_Obj, covering
 * element bodies, walks, the address file beside the drawing, header faults, open types, passwords
 * and frames. WriteSample makes the drawing that several tests start from and returns the bodies
 * for comparison. Where a test goes on to read or change the files, the TGre_Obj sits in an inner
 * block so that its destructor has finished with them first. Settings and the level table are
 * shared by the whole program, so the fixture sets them anew for each test.
 */
#include "formats/gre/dGreObj.h"

#include "display/DgLvlColor.h"
#include "formats/gre/tests/GreWriter.h"
#include "formats/shx/Dshx.h"
#include "formats/shx/tests/ShxCompile.h"
#include "foundation/DContexts.h"
#include "foundation/tests/TestFolders.h"
#include "platform/DataSet.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvo::test {
namespace {

// A len below the size of T copies only the front of the record, which is how records with a
// variable tail are cut to the part in use. A larger len would read past v.
template <class T> std::vector<uint8_t> Bytes(const T& v, size_t len = sizeof(T)) {
    std::vector<uint8_t> b(len);
    std::memcpy(b.data(), &v, len);
    return b;
}

class GreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        ResetGreSettings();
        // A constant makes the files repeatable byte for byte. The test of the open types puts in
        // 201 instead and finds it again in the header.
        GreSettings().NahodnyXor = [] { return uint8_t{150}; };
        // Entries of 1 keep the levels visible; with 0 the walk leaves out the elements of hidden
        // levels.
        LvlColorGlob().Default.fill(1);
    }
    void TearDown() override {
        ResetGreSettings();
        ResetProgramState();
    }

    std::string Name() const { return Dir.Path + "/VYKRES.GRN"; }
    // An empty result means that f threw nothing. Only platform::Exception is caught; another type
    // goes on to the test framework.
    std::string Message(const std::function<void()>& f) {
        try {
            f();
        } catch (const platform::Exception& e) {
            return e.Message();
        }
        return "";
    }

    // A drawing of one element of every type, a complex cell of three components, a deleted element
    // and a category-0 element; the bodies in order of writing.
    std::vector<std::vector<uint8_t>> WriteSample() {
        // The writer refers to g and is declared after it, so it is destroyed first; when the
        // function returns, the drawing is closed too.
        TGre_Obj g(Name(), GreZapis, true, false, false);
        TGreWriter w(g);
        std::vector<std::vector<uint8_t>> bodies;
        // Each body is kept as it is written, so bodies[i] belongs to element i + 2: elements
        // count from 1 and the header is the first.
        const auto add = [&](int8_t kat, uint8_t typ, std::vector<uint8_t> body) {
            w.Add(kat, typ, body.data(), int32_t(body.size()));
            bodies.push_back(body);
        };
        GtPoint p{};
        p.cb = {7, 8, 9};
        p.yx = {1000, 2000};
        p.zb = 350;
        p.AtrS = {3, 1, -1, 2};
        add(-1, epoint, Bytes(p));
        GtPolyl pl{};
        pl.vrch = 2;
        pl.v[0] = p;
        pl.v[1].yx = {5000, 6000};
        // Only the vertices in use are written: 2 bytes ahead of them and two of 22 bytes make 46.
        add(-2, epline, Bytes(pl, 2 + 2 * 22));
        GtKrSR kr{};
        kr.yx = {100, 100};
        kr.ra = 50;
        add(-3, ekrsr, Bytes(kr));
        GtTxt tx{};
        tx.P = {10, 20};
        tx.AtrP = {25, 9000};
        tx.t[0] = 3;
        std::memcpy(tx.t + 1, "ABC", 3);
        // The 14 bytes end with the length byte of the text, and the three letters follow, 17 in
        // all.
        add(-4, etxt, Bytes(tx, 14 + 3));
        GtPoCB pc{};
        pc.tx[0] = 1;
        pc.tx[1] = 'x';
        add(-5, epocb, Bytes(pc));
        Gtomer1 om{};
        om.md = 4;
        om.om.t[0] = 2;
        std::memcpy(om.om.t + 1, "12", 2);
        add(-6, eome1, Bytes(om, 31 + 2));
        Gtpovy pv{};
        pv.zb = 123456;
        pv.dxy = {-3, 4};
        add(-7, epovy, Bytes(pv));
        add(-8, eomer, {1, 2, 3, 4});
        GtSrafa sr{};
        sr.pb = {10, 0};
        sr.mez = 5;
        add(-9, esraf, Bytes(sr));
        GtShape sh{};
        sh.jme[0] = 3;
        std::memcpy(sh.jme + 1, "KRZ", 3);
        sh.fi = -4500;
        add(-10, eshape, Bytes(sh));
        GtPolyl1 p1{};
        p1.vrch = 2;
        // Needs more than 16 bits: the drawing gives back 0x12345 whole, while the table row shows
        // the low part, 0x2345.
        p1.IDUseku = 0x12345;
        p1.PoradiP = 1;
        p1.v[0].p.yx = {1000, 2000};
        p1.v[0].p.cb = {11, 0, 12};
        p1.v[0].id = 77;
        p1.v[1].p.yx = {3000, 4000};
        p1.v[1].p.zb = 1500;
        p1.v[1].id = 78;
        // 8 bytes ahead of the vertices and two vertices of 40 bytes make 88.
        add(-11, epline1, Bytes(p1, 8 + 2 * 40));
        GtPolylYX yx{};
        yx.vrch = 1;
        yx.v[0].yx = {-5, -6};
        add(-12, eplineYX, Bytes(yx, 2 + 12));
        GtKomp k1{};
        k1.PocEl = 0;
        k1.typk = ekBunka;
        add(-13, ekomplex1, Bytes(k1));
        std::vector<TGreWriter::TKomp> komp;
        for (int32_t i = 0; i < 3; ++i) {
            GtPoint c{};
            c.yx = {i, 10 * i};
            komp.push_back({epoint, Bytes(c)});
        }
        w.AddKomplex(-14, ekBunka, komp);
        // The cell has no single body to compare, but an empty entry keeps the later indexes in
        // step with the elements.
        bodies.push_back({});
        add(-15, uint8_t(epoint | 0x80), Bytes(p)); // deleted
        add(0, epoint, Bytes(p));                   // category 0
        return bodies;
    }

    TTestDir Dir;
};

TEST_F(GreTest, ADrawingOfEveryElementTypeReadsBackFieldByField) {
    const std::vector<std::vector<uint8_t>> bodies = WriteSample();
    TGre_Obj g(Name(), 4, false, false, false);
    EXPECT_EQ(+g.ge0.v.poc, 17); // the header, 14 elements, a deleted and a category-0 element
    EXPECT_EQ(g.FileName(), Name());
    g.StartGrefAdr(EmptyLimita, 0, true, false);
    g.StartElemAdr();
    std::vector<uint8_t> types;
    size_t i = 0;
    while (g.NextElem()) {
        if (g.R.ElInd == 1)
            continue; // the header
        ASSERT_TRUE(g.GetGrTelo());
        types.push_back(g.R.ge.etyp);
        // The mask strips the two upper flag bits: 0x80 marks a deleted element and 0x40 a
        // component of a complex one.
        if ((g.R.ge.etyp & 0x3F) == ekomplex) {
            EXPECT_EQ(+g.R.gt.ko.PocEl, 3);
            EXPECT_EQ(g.R.gt.ko.typk, ekBunka);
            int32_t n = 0;
            // The components are reached through this inner walk; the outer NextElem does not
            // return them, so they are missing from types.
            while (g.NextKomplElem()) {
                ASSERT_TRUE(g.GetGrTelo());
                EXPECT_TRUE(g.R.Kompl);
                EXPECT_EQ(g.R.ge.etyp, epoint | 0x40);
                const TBoYX yx = g.R.gt.po.yx;
                EXPECT_EQ(yx, (TBoYX{n, 10 * n}));
                ++n;
            }
            EXPECT_EQ(n, 3);
        } else {
            ASSERT_EQ(size_t(g.R.LenTelo), bodies[i].size());
            EXPECT_EQ(std::memcmp(g.R.gt.b, bodies[i].data(), bodies[i].size()), 0) << int(g.R.ge.etyp);
        }
        // After the cell at index 13, i becomes 14, the deleted element, and is moved on to 15,
        // the category-0 point.
        ++i;
        while (i < bodies.size() && i == 14) // the deleted element is never returned
            ++i;
    }
    // In file order: 12 is the cell of three components and the last 2 the category-0 point.
    EXPECT_EQ(types, (std::vector<uint8_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 12, 2}));

    // Fields of a segment line and a text, read directly.
    ASSERT_TRUE(g.NastavGreIdent(12));
    EXPECT_EQ(+g.R.gt.p1.IDUseku, 0x12345);
    EXPECT_EQ(+g.R.gt.p1.v[1].id, 78);
    ASSERT_TRUE(g.NastavGreIdent(5));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g.R.gt.tx.t + 1), g.R.gt.tx.t[0]), "ABC");
    EXPECT_EQ(g.R.ge.ekat, -4);
    EXPECT_FALSE(g.NastavGreIdent(18));

    // Only the category-0 element passes a level table that hides every level.
    LvlColorGlob().Default.fill(0);
    // The walk is started afresh after the table has changed. The header, element 1, is returned
    // as well.
    g.StartGrefAdr(EmptyLimita, 0, true, false);
    g.StartElemAdr();
    std::vector<int32_t> shown;
    while (g.NextElem())
        shown.push_back(g.R.ElInd);
    EXPECT_EQ(shown, (std::vector<int32_t>{1, 17}));

    // Segment-line vertices go to the table.
    platform::TDataSet t;
    // The order of the definitions gives the column numbers used below: 0 to 5 for these, 6 to 8
    // for X, Y and Z.
    for (const char* f : {"IDUSEKU", "PORADIP", "PORADIB", "CBOD", "KOD", "IDVRCHOL"})
        t.FieldDefs.push_back({f, platform::TFieldType::ftInteger});
    for (const char* f : {"X", "Y", "Z"})
        t.FieldDefs.push_back({f, platform::TFieldType::ftFloat});
    t.CreateDataSet();
    g.LindBodyToAsc(t);
    ASSERT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.Value(0, 0), platform::TFieldValue(int32_t{0x2345}));
    // The third member of cb goes to CBOD and the first to KOD.
    EXPECT_EQ(t.Value(0, 3), platform::TFieldValue(int32_t{12}));
    EXPECT_EQ(t.Value(0, 4), platform::TFieldValue(int32_t{11}));
    EXPECT_EQ(t.Value(1, 2), platform::TFieldValue(int32_t{2}));
    EXPECT_EQ(t.Value(1, 5), platform::TFieldValue(int32_t{78}));
    // Positions are stored y first in thousandths: {3000, 4000} with zb 1500 becomes X 4.0, Y 3.0,
    // Z 1.5.
    EXPECT_EQ(t.Value(1, 6), platform::TFieldValue(4.0));
    EXPECT_EQ(t.Value(1, 7), platform::TFieldValue(3.0));
    EXPECT_EQ(t.Value(1, 8), platform::TFieldValue(1.5));
}

TEST_F(GreTest, AMissingAddressFileIsRebuiltCountingTheHeader) {
    WriteSample();
    const std::string gra = Dir.Path + "/VYKRES.GRA";
    const std::string before = TTestDir::Read(gra);
    std::filesystem::remove(gra);
    {
        TGre_Obj g(Name(), 4, false, false, false);
        EXPECT_EQ(+g.ge0.v.poc, 17);
    }
    // The rebuilt file must match the first one byte for byte, even though type 4 otherwise leaves
    // both files as they are.
    EXPECT_EQ(TTestDir::Read(gra), before);
}

TEST_F(GreTest, BadHeadersFailWithTheDrawingsName) {
    // The name and the reason are joined by a carriage return; a file that is not found has a
    // message of another form, with the name last.
    const std::string base = Dir.Path + "/VYKRES.GRN\r";
    EXPECT_EQ(Message([&] { TGre_Obj g(Name(), 4, false, false, false); }), "Soubor nenalezen " + Dir.Path + "/VYKRES.GRN");
    WriteSample();
    const std::string good = TTestDir::Read(Name());
    struct {
        size_t at;
        uint8_t value;
    } const faults[] = {{2, 251}, {14, 0}, {0, 1}, {4, 1}};
    for (const auto& f : faults) {
        std::string bad = good;
        bad[f.at] = char(f.value);
        Dir.Write("VYKRES.GRN", bad);
        EXPECT_EQ(Message([&] { TGre_Obj g(Name(), 8, false, false, false); }), base + "Soubor má chybnou struktůru")
            << f.at;
        // Type 8 writes to the header of a good drawing, but a refused one must stay as it was.
        EXPECT_EQ(TTestDir::Read(Name()), bad);
    }
    // The element after the header starts at byte 266, so 100 bytes end inside the header.
    Dir.Write("VYKRES.GRN", good.substr(0, 100));
    EXPECT_EQ(Message([&] { TGre_Obj g(Name(), 4, false, false, false); }), base + "Soubor má chybnou struktůru");
}

TEST_F(GreTest, AnOldCellFailsUnlessOpenedAsType255) {
    {
        TGre_Obj g(Name(), GreZapis, true, false, false);
        TGreWriter(g).AddKomplex(-1, ekBunka_, {{epoint, std::vector<uint8_t>(22)}});
    }
    const std::string msg = Dir.Path + "/VYKRES.GRN\rSoubor má starou struktůru";
    EXPECT_EQ(Message([&] { TGre_Obj g(Name(), 4, false, false, false); }), msg);
    EXPECT_EQ(Message([&] { TGre_Obj g(Name(), 4, false, true, false); }), msg);
    // The copies provide a drawing and its address file under the .GBN and .GBA extensions for the
    // open as type 255.
    std::filesystem::copy_file(Name(), Dir.Path + "/VYKRES.GBN");
    std::filesystem::copy_file(Dir.Path + "/VYKRES.GRA", Dir.Path + "/VYKRES.GBA");
    TGre_Obj g(Name(), 255, false, false, false);
    EXPECT_EQ(g.GrLim.mi, GreCell(0, 0).mi);
}

TEST_F(GreTest, AVersionOneHeaderIsUpgradedAndLosesItsAddressFile) {
    WriteSample();
    std::string bytes = TTestDir::Read(Name());
    // The header's body begins 14 bytes into the file; its byte 11 is the version that sends the
    // open through the upgrade.
    bytes[14 + 11] = 1;
    Dir.Write("VYKRES.GRN", bytes);
    {
        TGre_Obj g(Name(), 4, false, false, false);
        const GtVykres& v = g.ge0.v;
        // The first byte of the field holds the length and the text starts at the second.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.koment + 1), v.koment[0]), "STARA VERZE");
        EXPECT_EQ(+v.mapmer, 1000);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.znx + 1), v.znx[0]), "ZNAN");
        EXPECT_EQ(+v.Gs_Stat, 13);
    }
    EXPECT_FALSE(std::filesystem::exists(Dir.Path + "/VYKRES.GRA"));
    // The upgraded values exist only in memory: the file keeps its bytes, while its address file
    // is deleted and not made again.
    EXPECT_EQ(TTestDir::Read(Name()), bytes);
}

TEST_F(GreTest, TheWalkSkipsElementsThatDoNotFit) {
    {
        TGre_Obj g(Name(), GreZapis, true, false, false);
        TGreWriter w(g);
        std::vector<uint8_t> big(4048, 0);
        w.Add(-1, eomer, big.data(), 4048, {0x85}); // its attribute byte joins the body below
        std::vector<uint8_t> yx(2 + 12, 0);
        yx[0] = 102; // more vertices than a line holds
        w.Add(-1, eplineYX, yx.data(), int32_t(yx.size()));
        std::vector<uint8_t> tx(14, 0);
        tx[13] = 5; // a text longer than its body
        w.Add(-1, etxt, tx.data(), int32_t(tx.size()));
        // Twenty listed attributes.
        std::vector<TGreAtr> atr;
        for (int32_t i = 0; i < 20; ++i)
            atr.push_back({uint8_t(i), "ab"});
        // Goes between types 0 and 1. The top bit of 0x81 hides it from the list, but its bytes
        // still count in the offsets.
        atr.insert(atr.begin() + 1, {0x81, "hidden"});
        GtPoint p{};
        w.Add(-1, epoint, &p, 22, GreAtrBlock(atr));
    }
    std::string bytes = TTestDir::Read(Name());
    bytes[266 + 4] = 0; // eatr 0: a body of 4049 bytes
    Dir.Write("VYKRES.GRN", bytes);
    TGre_Obj g(Name(), 4, false, false, false);
    g.StartGrefAdr(EmptyLimita, 0, true, true);
    g.StartElemAdr();
    std::vector<int32_t> seen;
    while (g.NextElem())
        seen.push_back(g.R.ElInd);
    // Element 2 is dropped by the walk itself. Elements 3 and 4 come through, as their faults lie
    // inside the bodies, and NastavGreIdent then refuses them.
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 3, 4, 5}));
    EXPECT_FALSE(g.NastavGreIdent(2));
    EXPECT_FALSE(g.NastavGreIdent(3));
    EXPECT_FALSE(g.NastavGreIdent(4));
    ASSERT_TRUE(g.NastavGreIdent(5));
    TGre_Obj::NaplGaPopis(g.R);
    // Of the 20 visible attributes only the first 16 are listed.
    EXPECT_EQ(g.R.apoc, 16);
    EXPECT_EQ(g.R.GaPopisy[1].atyp, 1);
    // Two bytes stand ahead of each text: 4 for the first attribute, 8 for the hidden one and 2
    // more up to this text give 14.
    EXPECT_EQ(g.R.GaPopisy[1].aofs, 4 + 8 + 2);
}

TEST_F(GreTest, OpenTypesDecideWhatIsWrittenBackAndKept) {
    WriteSample();
    const std::string orig = TTestDir::Read(Name());
    const std::string gra = TTestDir::Read(Dir.Path + "/VYKRES.GRA");
    { TGre_Obj g(Name(), 4, false, false, false); }
    EXPECT_EQ(TTestDir::Read(Name()), orig);
    EXPECT_EQ(TTestDir::Read(Dir.Path + "/VYKRES.GRA"), gra);

    GreSettings().NahodnyXor = [] { return uint8_t{201}; };
    { TGre_Obj g(Name(), 8, false, false, false); }
    const std::string after = TTestDir::Read(Name());
    ASSERT_EQ(after.size(), orig.size());
    for (size_t i = 0; i < orig.size(); ++i) {
        // Below 14 this wraps to a huge value, which is why the condition tests i >= 14 first. The
        // header may change only at its bytes 10, 170 and 171 to 199.
        const size_t h = i - 14;
        const bool allowed = i >= 14 && (h == 10 || h == 170 || (h >= 171 && h <= 199));
        if (!allowed) {
            EXPECT_EQ(after[i], orig[i]) << i;
        }
    }
    EXPECT_EQ(uint8_t(after[14 + 170]), 201);

    {
        // A lower-case name without an extension becomes FYT.GBN. Type 155 keeps the files only
        // while the drawing is open and deletes both when it closes.
        TGre_Obj g(Dir.Path + "/fyt", 155, true, false, false);
        // The temporary vector lives to the end of the statement, so its data stays valid during
        // Add.
        TGreWriter(g).Add(-1, epoint, std::vector<uint8_t>(22).data(), 22);
        EXPECT_TRUE(std::filesystem::exists(Dir.Path + "/FYT.GBN"));
    }
    EXPECT_FALSE(std::filesystem::exists(Dir.Path + "/FYT.GBN"));
    EXPECT_FALSE(std::filesystem::exists(Dir.Path + "/FYT.GBA"));
}

TEST_F(GreTest, PasswordsAreCheckedOnTheirFirstNineLettersInAnyCase) {
    TGre_Obj g(Name(), GreZapis, true, false, false);
    // A new drawing already answers to a preset word for each of the two masks, in either case.
    EXPECT_TRUE(g.TestHeslo(0x8000, "KOPAL"));
    EXPECT_TRUE(g.TestHeslo(0x4000, "zumba"));
    g.HesloKod(0x8000, "Kopal");
    EXPECT_TRUE(g.TestHeslo(0x8000, "KOPAL"));
    // The decoded word comes back in capitals, padded with blanks to nine letters.
    EXPECT_EQ(g.HesloDeKod(0x8000), "KOPAL    ");
    // The tenth letter is dropped, so the nine before it are enough.
    g.HesloKod(0x8000, "kopalxxxxz");
    EXPECT_TRUE(g.TestHeslo(0x8000, "kopalxxxx"));
    g.HesloKod(0x8000, "tajne");
    g.HesloKod(0x4000, "jine");
    // Neither the preset words, an empty word, a shortened one nor the word of the other mask may
    // pass.
    for (const char* other : {"kopal", "zumba", "", "tajn", "jine"})
        EXPECT_FALSE(g.TestHeslo(0x8000, other)) << other;
    EXPECT_TRUE(g.TestHeslo(0x4000, "JINE"));
}

TEST_F(GreTest, FramesNamesAndReducedExtents) {
    EXPECT_EQ(ElemNazev(15), "???");
    EXPECT_EQ(ElemNazev(-1), "???");
    EXPECT_EQ(ElemNazev(7), "Oměrn\u00A01");
    const TDRect r = LimRedToDRect(GreCell(1, 2));
    EXPECT_DOUBLE_EQ(r.X2 - r.X1, 100);
    EXPECT_DOUBLE_EQ(r.Y2 - r.Y1, 100);
    // The second argument counts cells along x: 2 * 65.536 = 131.072. The rectangle is 100 wide,
    // more than one such step.
    EXPECT_DOUBLE_EQ(r.X1, 2 * 65.536);

    TGre_Obj g(Name(), GreZapis, true, false, false);
    GtHlava h{};
    GtKrSR kr{};
    kr.yx = {70000, -10};
    kr.ra = 5;
    g.FgrKrSrOci(h, kr);
    tLimRed elr = h.elr;
    // The circle's low corner is y 69995 and x -15. In cells of 65536 that is y 1 and x -1, packed
    // with x in the upper half: 0xFFFF0001.
    EXPECT_EQ(elr.mi, int32_t(0xFFFF0001u));
    // A line without vertices must leave the extents of the circle as they are.
    GtPolyl empty{};
    const tLimRed before = h.elr;
    g.FgrPlineOci(h, empty);
    elr = h.elr;
    EXPECT_EQ(elr.mi, before.mi);

    // A text frame: the insertion point at the left end, with alignment 2 at the right end.
    Dir.Write("T.SHX", Iso3098Shx());
    // OtevriShx sets the slot; a value above 0 shows that the font was loaded. The text frame is
    // measured with it, so it is released only at the end.
    int32_t slot = 0;
    OtevriShx(slot, "T", Dir.Path);
    ASSERT_GT(slot, 0);
    GreSettings().ShxTexty = slot;
    g.ge0.v.mapmer = 1000;
    GtTxt tx{};
    tx.P = {1000, 2000};
    tx.AtrP = {10, 0};
    tx.t[0] = 2;
    std::memcpy(tx.t + 1, "AA", 2);
    g.PlnTxrohy(tx);
    const TBoYX ld = g.txrohy[0], pd = g.txrohy[1];
    EXPECT_EQ(ld.yb, 1000);
    EXPECT_LT(pd.yb, ld.yb); // the text runs along -y at angle 0
    // The alignment sits in the upper four bits of Font. With 2 there, the right end takes over
    // the insertion point's y of 1000.
    tx.Font = 2 << 4;
    g.PlnTxrohy(tx);
    const TBoYX pd2 = g.txrohy[1];
    EXPECT_EQ(pd2.yb, 1000);
    UvolniShx(slot, true);
}

} // namespace
} // namespace tarvo::test
