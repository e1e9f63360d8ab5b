/*
 * Opens small drawings and checks what a drawing source reports about their elements: listings,
 * database linkages, lengths, areas, parcel lookups and cells placed from a list. A test builds or
 * copies a file into a temporary folder, opens it as src and then names an element by its number.
 * The builder's file already holds one element, so the first one added is number 2. The selection
 * definition, the web window factory, the protocol and the data folder outlive a test, so they are
 * cleared beforehand or put back at its end.
 */
#include "dgn/source/DgnGds.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/source/tests/DgnSourceFixture.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/DgData_DbList.h"
#include "display/DgData_SelDef.h"
#include "display/DgData_WebBrow.h"
#include "display/tests/DgnElemBuilder.h"
#include "display/tests/TestShell.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Text.h" // TrimA
#include "foundation/DLibType.h"
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvo {
namespace {

using namespace tarvo::test;

// A 16-byte database linkage of user id Id: entity and a 32-bit link (64-bit for the wide form).
std::vector<uint8_t> DbLinkage(uint16_t Id, uint16_t Entity, int64_t Link) {
    std::vector<uint8_t> b = {7,    0x10, uint8_t(Id),     uint8_t(Id >> 8),
                              0x81, 0x0F, uint8_t(Entity), uint8_t(Entity >> 8)};
    // The link goes in lowest byte first and takes eight bytes whatever its size: 42 gives 42 and
    // seven zeros, while 1 << 40 sets just the sixth byte to 1. The cast to unsigned comes before
    // the shift so that a negative link shifts in zeros.
    for (int i = 0; i < 8; ++i)
        b.push_back(static_cast<uint8_t>(static_cast<uint64_t>(Link) >> (8 * i)));
    return b;
}

// Builds a line string or a shape, depending on typ, on level 1. Offsets count from the element's
// start and the body begins at byte 36 with the count word, followed by eight bytes a point from
// 38. Four points therefore need a body of 2 + 32 = 34 bytes.
TDgnBytes LineString(uint8_t typ, const std::vector<TLPoint>& p) {
    TDgnBytes b(typ, 1, 2 + 8 * static_cast<int32_t>(p.size()));
    b.U16(36, static_cast<uint16_t>(p.size()));
    // The range starts inverted so that the first point sets both corners. An empty p would leave
    // it inverted.
    int32_t x1 = INT32_MAX, y1 = INT32_MAX, x2 = INT32_MIN, y2 = INT32_MIN;
    for (size_t i = 0; i < p.size(); ++i) {
        b.Point(38 + 8 * static_cast<int32_t>(i), p[i].X, p[i].Y);
        x1 = std::min(x1, p[i].X), y1 = std::min(y1, p[i].Y), x2 = std::max(x2, p[i].X),
        y2 = std::max(y2, p[i].Y);
    }
    return b.Range(x1, y1, x2, y2);
}

class DgnGdsInfo : public DgnSourceTest {
protected:
    void SetUp() override {
        DgnSourceTest::SetUp();
        // The definition is shared, so a filter set by an earlier test would otherwise carry over
        // into this one.
        SharedDefD()->Clear();
    }
    void Open(const std::string& f) { src = TGdsDgn::CreateObj(broker.get(), f, 64, 0); }
    // Addresses element ind of the open source. Open must have run first, since the handle is read
    // from src.
    TObjSelect Sel(int64_t ind) const {
        TObjSelect oi;
        oi.Source = src->GdsHandle();
        oi.Data.IDO4 = ind;
        return oi;
    }
    std::vector<std::string> List(int64_t ind) {
        std::vector<std::string> ss;
        src->SelObjList(Sel(ind), ss);
        return ss;
    }

    TTempDirGuard temp;
    TTempFolder t;
};

TEST_F(DgnGdsInfo, LinkagesInTheListing) {
    TDgnFileBytes b(1, 1);
    // DMRS: entity 5, occurrence 10, byte 7 1.
    b.Add(TDgnBytes(3, 1, 16).Range(0, 0, 10, 0).Point(44, 10, 0).Linkage({0, 0x80, 5, 0, 10, 0, 0, 1}));
    b.Add(TDgnBytes(3, 1, 16)
              .Range(0, 0, 10, 0)
              .Point(44, 10, 0)
              .Linkage(DbLinkage(0xFFF1, 15, int64_t{1} << 40)));
    b.Add(TDgnBytes(3, 1, 16).Range(0, 0, 10, 0).Point(44, 10, 0).Linkage(DbLinkage(6513, 7, 42)));
    Open(t.Write("l.dgn", b.Bytes()));
    const auto has = [](const std::vector<std::string>& ss, const std::string& line) {
        return std::find(ss.begin(), ss.end(), line) != ss.end();
    };
    const std::vector<std::string> dmrs = List(2);
    ASSERT_GE(dmrs.size(), 3u);
    EXPECT_EQ(dmrs[0], "Typ=3,Úsečka L=10.00m El_Index=2");
    EXPECT_EQ(dmrs[1], "Hl=1 Barva=0 Styl=0 Síla=0 Gr.skup=0");
    // The link is shown as one number with byte 7 above the 16-bit occurrence: 1 * 65536 + 10 =
    // 65546.
    EXPECT_TRUE(has(dmrs, "  DMRS enum:5 Link:65546 (o:10 r:1)")) << dmrs.back();
    // The link 1 << 40 does not fit in 32 bits, so the full number shows that the high half is
    // read too. The count after it makes sure that the same linkage is not listed a second time in
    // the short form.
    const std::vector<std::string> wide = List(3);
    EXPECT_EQ(wide.back(), "  DbX64 enum:15 Link64:1099511627776");
    EXPECT_EQ(std::count_if(wide.begin(), wide.end(),
                            [](const std::string& s) { return s.find("enum") != s.npos; }),
              1)
        << "only the wide line";
    EXPECT_EQ(List(4).back(), "  DBF enum:7 Link:42 ");
    EXPECT_TRUE(List(99).empty());

    // The element of a record and the elements of an entity.
    TDbSelRec1A sel;
    EXPECT_TRUE(src->GetMsLink(TDbLinkRec{7, 42}, 0, 0, sel, 0));
    ASSERT_EQ(sel.size(), 1u);
    EXPECT_EQ(sel[0].ObjID, 4);
    EXPECT_EQ(sel[0].Typ, 3);
    // sel still holds the hit of the lookup above, so finding it empty afterwards shows that a
    // failed lookup clears it.
    EXPECT_FALSE(src->GetMsLink(TDbLinkRec{7, 43}, 0, 0, sel, 0));
    EXPECT_TRUE(sel.empty());
    TObjSelectFile sf(t.Dir + "/sf.tmp", fmCreate, 1, false);
    // The search by entity puts its hits into a selection file, whose records are numbered from 1.
    // Entity 15 occurs on element 3 alone.
    src->VyberDbLinky(0, 15, nullptr, &sf);
    ASSERT_EQ(sf.NumRec(), 1);
    TObjSelect o;
    ASSERT_TRUE(sf.ReadRecNum(o, 1));
    EXPECT_EQ(int64_t{o.Data.IDO4}, 3);
    EXPECT_EQ(o.Data.iPoz(), 15);
    EXPECT_EQ(o.Data.KK.K_O, 8);
    EXPECT_FALSE(src->StartDbEntity(nullptr, 0, 99));
}

TEST_F(DgnGdsInfo, MeasuresAndTheRecordOfALineString) {
    // Ten thousand UOR a metre.
    TDgnFileBytes b(10, 1000);
    // The segments are 1 m, 2 m and 2 m long, which makes the 5 m expected below, and the second
    // one is the middle segment used for the centre.
    b.Add(LineString(4, {{0, 0}, {10000, 0}, {10000, 20000}, {30000, 20000}}).Linkage(DbLinkage(6513, 7, 1)));
    b.Add(LineString(6, {{0, 0}, {500, 0}, {500, 100}, {0, 100}, {0, 0}})); // 0.0005 m2
    b.Add(LineString(6, {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}, {0, 0}}));
    Open(t.Write("m.dgn", b.Bytes()));
    TDbSelRec1A sel;
    ASSERT_TRUE(src->GetMsLink(TDbLinkRec{7, 1}, 0, 0, sel, 0));
    ASSERT_EQ(sel.size(), 1u);
    // Between vertices 2 and 3: design (1, 1) m, world (-1, -1).
    EXPECT_NEAR(sel[0].Centr.X, -1, 1e-9);
    EXPECT_NEAR(sel[0].Centr.Y, -1, 1e-9);
    // These values differ from the results expected below, so that po, lo or typ2 left unwritten
    // by a call would show.
    double po = -1, pp = -1, lo = -1, lp = -1;
    TXYpolType typ2 = IsGpu;
    // Element 3 measures 0.05 m by 0.01 m, which is too small to count as an area. The second
    // argument decides how that is told: 1 gives a text saying so, 0 an empty string with po at 0
    // and typ2 at noXYpol.
    EXPECT_EQ(src->AreaObj(Sel(3), 1, po, pp, typ2), "m.dgn :Plocha=nedefinována");
    EXPECT_EQ(src->AreaObj(Sel(3), 0, po, pp, typ2), "");
    EXPECT_EQ(po, 0);
    EXPECT_EQ(typ2, noXYpol);
    EXPECT_NE(src->AreaObj(Sel(4), 0, po, pp, typ2).find(" Plocha="), std::string::npos);
    // Only the size of the area is fixed here, not its sign.
    EXPECT_NEAR(std::fabs(po), 1, 1e-9);
    EXPECT_EQ(src->LengthObj(Sel(2), lo, lp, typ2), "m.dgn : Hl=1 Délka=5.00m");
    EXPECT_NEAR(lo, 5, 1e-9);
    // rfind from position 0 compares the beginning only: the outline of the square is 4 x 1 m, and
    // the digits after P= are left open.
    EXPECT_EQ(src->SelObjInfo(Sel(4)).rfind("m.dgn : Hl=1 Útvar L=4.00m P=", 0), 0u)
        << src->SelObjInfo(Sel(4));
    EXPECT_EQ(src->HledObjInfo(Sel(4)), src->SelObjInfo(Sel(4)));
    const std::vector<std::string> shape = List(4);
    EXPECT_EQ(shape.at(2), "     Výplň: typ=0");
}

TEST_F(DgnGdsInfo, SmallTestDescriptions) {
    const std::string f = OutsideDgn("smalltest.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    Open(t.Copy(f, "smalltest.dgn"));
    int32_t line = 0, text = 0;
    TDgnElement el;
    // Element numbers start at 1, so 0 in line and text means that none has been found yet, and
    // the first element of either type is kept.
    for (int32_t i = 1; i <= src->DgnF().CountRec(); ++i)
        if (src->DgnF().GetElement(i, el)) {
            if (el.ElTyp == 3 && line == 0)
                line = i;
            if (el.ElTyp == 17 && text == 0)
                text = i;
        }
    ASSERT_GT(line, 0);
    ASSERT_GT(text, 0);
    EXPECT_EQ(src->SelObjInfo(Sel(line)).rfind("smalltest.dgn : Hl=2 Úsečka L=0.35m", 0), 0u)
        << src->SelObjInfo(Sel(line));
    double lo = 0, lp = 0;
    TXYpolType typ2;
    EXPECT_EQ(src->LengthObj(Sel(line), lo, lp, typ2), "smalltest.dgn : Hl=2 Délka=0.35m");
    const std::vector<std::string> ss = List(text);
    ASSERT_FALSE(ss.empty());
    EXPECT_NE(ss[0].find("'Demo Text' f=3 c=CC"), std::string::npos) << ss[0];
    EXPECT_EQ(src->TextSelObj(Sel(text)), "Demo Text");
}

// The viewing window as the tests see it: the parcels asked for, a fixed answer and error label.
class TFakeWebBrow : public TFWebBrow08 {
public:
    void SetNahlizeniDoKnCuzkXY(std::string&, double, double) override {}
    std::string LabErr() const override { return Err; }
    std::string SetNahlizeniDoKnCuzk(int32_t KUCis, int32_t ParSkup, int32_t ParCis, int32_t ParPod, int32_t,
                                     int32_t, bool) override {
        Calls.push_back({KUCis, ParSkup, ParCis, ParPod});
        return Answer;
    }
    std::vector<std::array<int32_t, 4>> Calls;
    std::string Answer = "parcela", Err;
};

TEST_F(DgnGdsInfo, ParcelTextsInTheWebViewing) {
    TDgnFileBytes b(1, 1);
    // A text element on level 4 with its length in byte 58 and its characters from byte 60. The
    // body starts at 36, so it needs 24 bytes before the characters.
    const auto text = [](const std::string& s, uint8_t col) {
        TDgnBytes t(17, 4, 24 + static_cast<int32_t>(s.size()));
        t.Range(0, 0, 10, 2).U8(58, static_cast<uint8_t>(s.size())).Symbology(col, 0, 0);
        for (size_t i = 0; i < s.size(); ++i)
            t.U8(60 + static_cast<int32_t>(i), static_cast<uint8_t>(s[i]));
        return t;
    };
    b.Add(text("125/3.", 3)).Add(text("abc", 3)).Add(text("0/1", 3)).Add(text("125/3", 5));
    Open(t.Write("k.dgn", b.Bytes()));
    // web only observes the window: the factory sets it when a window is made, and ownership goes
    // to the caller of the factory. It may be used only while that caller keeps the window.
    TFakeWebBrow* web = nullptr;
    SetWebBrow08Factory([&] {
        auto w = std::make_unique<TFakeWebBrow>();
        web = w.get();
        return w;
    });
    EXPECT_EQ(src->ZobrazKnCuzak(Sel(2)), -2) << "parcel texts are not enabled";
    src->LzeKnCuzak = true;
    src->SetAKatuze_Kod(693936);
    // The second entry: colour 3 on level 4.
    src->PC_Masky.Rec[1] = {4 | 8, 4, 3 << 8};
    EXPECT_EQ(src->ZobrazKnCuzak(Sel(2)), 0);
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->Calls, (std::vector<std::array<int32_t, 4>>{{693936, 2, 125, 3}}));
    EXPECT_EQ(src->ZobrazKnCuzak(Sel(3)), -1) << "letters";
    EXPECT_EQ(src->ZobrazKnCuzak(Sel(4)), -1) << "parcel 0";
    EXPECT_EQ(src->ZobrazKnCuzak(Sel(5)), -1) << "no mask matches";
    // The answer is still "parcela" here, so a non-empty error label takes precedence over a
    // usable answer. Both are then emptied, which leaves the empty answer as the cause of -3.
    web->Err = "chyba";
    EXPECT_EQ(src->ZobrazKnCuzak(Sel(2)), 1);
    web->Err.clear();
    web->Answer.clear();
    EXPECT_EQ(src->ZobrazKnCuzak(Sel(2)), -3);
    // Taking the factory out also ends its reference to the local web.
    SetWebBrow08Factory(nullptr);
    EXPECT_EQ(src->ZobrazKnCuzak(Sel(2)), -3) << "no viewing window";
    // The parcel numbers of a text.
    struct Case {
        const char* Text;
        bool Ok;
        int32_t Par, Pod;
    };
    const Case cases[] = {{"125/3.", true, 125, 3}, {" (7) ", true, 7, 0}, {"-12/ 4", true, 12, 4},
                          {"0/1", false, 0, 0},     {"12a", false, 0, 0},  {"5/x", false, 0, 0}};
    // In "-12/ 4" the leading minus and the space after the slash are skipped, giving 12 and 4,
    // and " (7) " has no slash, so its second number is 0. The outputs are not compared for texts
    // that are refused.
    for (const Case& c : cases) {
        int32_t par = -1, pod = -1;
        EXPECT_EQ(DgnParcelText(c.Text, par, pod), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_EQ(std::make_pair(par, pod), std::make_pair(c.Par, c.Pod)) << c.Text;
        }
    }
}

// A symbol list places the cells of its codes, renamed where the library names them otherwise, from
// the library in the user's data folder; lines of other shapes and codes without a cell add nothing.
TEST_F(DgnGdsInfo, SymbolListsBecomeCells) {
    const auto cell = [](const std::string& name) {
        TDgnBytes h = CellHeader(name, 1, 16);
        h.U16(38, 18 << 8).Range(-100, -100, 100, 100);
        // 0x81 is level 1 plus the bit 0x80 that marks a component, which makes the line part of
        // the header before it.
        TDgnBytes line(3, 0x81, 16);
        line.Point(36, -100, 0).Point(44, 100, 0);
        return std::vector<TDgnBytes>{h, line};
    };
    std::vector<TDgnBytes> els = cell("6.01A");
    for (TDgnBytes& e : cell("5.30"))
        els.push_back(e);
    const std::string oldData = FilesCtx().DataDir;
    FilesCtx().DataDir = t.Dir + "/";
    std::vector<std::string> protocol;
    Disp().Protocol = [&](bool, const std::string& line) { protocol.push_back(line); };
    const std::string seed = DgnSeed2D();
    // The first field ends up as the level and the last is the symbol code: 6.01 is placed as
    // 6.01A on level 5, and 5.3 as 5.30 on level 6. The other three have an unknown code, a field
    // too few and a first field that is no number.
    const std::string lines = "5;1000;2000;-;1;0;6.01\r\n"
                              "6;1500;2500;-;2;90;5.3\n"
                              "7;0;0;-;1;0;9.99\n"
                              "8;0;0;-;1;0\n"
                              "x;0;0;-;1;0;5.3\n";
    const std::string list = t.Write("znacky.txt", std::vector<uint8_t>(lines.begin(), lines.end()));
    // Starts from a fresh seed on each call and drops the source before reading back, so that the
    // cells found are those stored in the file.
    const auto cells = [&](const std::string& name) {
        const std::string f = t.Write(name, std::vector<uint8_t>(seed.begin(), seed.end()));
        src = TGdsDgn::CreateObj(broker.get(), f, 34, 0);
        src->CtiDxfShape(list);
        src.reset();
        TDgnObj r(f, fmOpenRead | fmShareDenyNone, nullptr);
        std::vector<std::pair<std::string, int32_t>> placed;
        TDgnElement el;
        // A cell header names its level in the level mask after its range.
        const auto level = [](const TDgnElement& h) {
            // Level 6 is bit 5 of the word at 44, level 17 bit 0 of the word at 46. The lowest
            // level set is returned, or 0 for an empty mask.
            for (int32_t l = 1; l <= 64; ++l)
                if (DgnLoadU16(&h.E[44 + 2 * ((l - 1) / 16)]) & (1u << ((l - 1) % 16)))
                    return l;
            return 0;
        };
        // The name is two Radix-50 words of three characters each, so a shorter name such as 6.01A
        // comes back padded and has to be trimmed.
        for (int32_t n = 1; n <= r.CountRec(); ++n)
            if (r.GetElement(n, el) && el.ElTyp == 2)
                placed.emplace_back(
                    TrimA(Rad50ToStr(DgnLoadU16(&el.E[38])) + Rad50ToStr(DgnLoadU16(&el.E[40]))), level(el));
        return placed;
    };
    EXPECT_TRUE(cells("bez.dgn").empty()) << "no library";
    EXPECT_EQ(protocol, std::vector<std::string>{"GEO.CEL: knihovna buněk nenalezena"});
    // The library is written only now, because the run above needs a data folder without one.
    t.Write("GEO.CEL", Library(els, true));
    EXPECT_EQ(cells("s.dgn"), (std::vector<std::pair<std::string, int32_t>>{{"6.01A", 5}, {"5.30", 6}}));
    // The protocol callback refers to a local vector, so it must not stay bound after the test.
    Disp().Protocol = nullptr;
    FilesCtx().DataDir = oldData;
}

} // namespace
} // namespace tarvo
