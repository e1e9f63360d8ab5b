/*
 * Checks the drawing store at two levels. Tests on a bare TTestRepos set fields directly and look
 * at header properties, comparators and vertex lookup without opening a drawing. Tests on
 * ReposTest write a generated drawing, open it through TLyxRepos::Create and compare the index in
 * memory with the raw bytes of the data file, so a change that reaches one of the two is noticed.
 * Marks in FStat accumulate, which is why it is zeroed before a check that a call leaves no mark.
 */
#include "store/tests/ReposFixture.h"
#include "store/tests/TestRepos.h"

#include "store/DWorkObj_CentrIdx.h"

#include "platform/Exception.h"

using namespace tarvo;
using namespace tarvo::test;

TEST(DWorkObjRepos, AbstractOperationsRaiseOnTheBase) {
    TTestRepos r;
    TElemObj el(&r, Full(115));
    TEMemoryStream m("", fmCreate);
    // The lambdas capture by reference and run later in the loop, so r, el and m have to be
    // declared before the array and outlive it.
    const std::function<void()> calls[] = {
        [&] { r.CreateIndex(); },         [&] { r.PackDatF(); },         [&] { r.AddObj(el); },
        [&] { r.DeleteElement(r.St); },   [&] { r.ReCreate(m, false); }, [&] { r.Repair(); },
        [&] { r.CopyToStream(m, true); }, [&] { r.FeatGotoName("x"); },  [&] { r.CreateCentrIdx(); },
        [&] { r.GetFileName(); },         [&] { r.ReadElemHdr(el); },    [&] { r.ObjToMemObj(el); },
    };
    for (const auto& call : calls)
        EXPECT_THROW(call(), platform::EAbstractError);
    // Unlike the calls above, these three must return normally on the base: editing is refused
    // with false, and an exception out of either flush would fail the test.
    TObjIdent2 id;
    EXPECT_FALSE(r.StartEditElem(id));
    r.FlushData();
    r.FlushAutoInc();
}

TEST(DWorkObjRepos, HeaderPropertiesMarkOnlyChanges) {
    TTestRepos r;
    r.SetHint("Výkres");
    EXPECT_TRUE(r.RepStat() & rsHdr);
    r.FStat = 0;
    r.SetHint("Výkres");
    EXPECT_EQ(r.RepStat(), 0) << "the same hint";
    // A hint of 90 characters is cut to 79, so the getter returns the stored form and not the
    // argument.
    r.SetHint(std::string(90, 'a'));
    EXPECT_EQ(r.Hint().size(), 79u);

    struct Case {
        uint8_t in, out;
    };
    // The setter limits the value to 1..2: 5 and 3 become 2, 0 becomes 1. The unary plus turns a
    // uint8_t into an int, so a failure prints a number and not a character.
    for (const Case c : {Case{5, 2}, Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 2}}) {
        r.SetTypParCis(c.in);
        EXPECT_EQ(r.TypParCis(), c.out) << +c.in;
        EXPECT_EQ(+r.Hdr0.hdrM.TypParCis, c.out) << +c.in;
    }
    // Written past the setter, as a header read from a file could hold it; the getter has to
    // correct the value on its own.
    r.Hdr0.hdrM.TypParCis = 0;
    EXPECT_EQ(r.TypParCis(), 1) << "0 reads as 1";

    r.SetKvalVyk(0);
    EXPECT_EQ(+r.Hdr0.hdrM.VykPres, 3);
    r.Hdr0.hdrM.VykPres = 0;
    EXPECT_EQ(r.KvalVyk(), 3);

    // 7 selects a length of 12 and 8 a length of 15; the other kinds tried, 3 and 0, fall back to
    // 10.
    for (const Case c : {Case{7, 12}, Case{8, 15}, Case{3, 10}, Case{0, 10}}) {
        r.SetTypCis(c.in);
        EXPECT_EQ(r.DelkaCB(), c.out) << +c.in;
    }

    // Earlier setters have left rsHdr set, so the mark is cleared before the check that the
    // drawing scale does not set it.
    r.FStat = 0;
    r.SetDrawScale(500);
    EXPECT_EQ(r.DrawScale(), 500);
    EXPECT_DOUBLE_EQ(r.TxMerKoef(), 0.5);
    EXPECT_EQ(+r.DefLyxParMX.DrawScale, 500);
    EXPECT_EQ(r.RepStat(), 0) << "no header mark";
    r.SetDrawScale(0);
    r.SetDrawScale(-2);
    EXPECT_EQ(r.DrawScale(), 500) << "0 and below change nothing";

    // The map scale takes the drawing scale with it, 500 becoming 2880, and unlike SetDrawScale it
    // marks the header.
    r.SetMapScale(2880);
    EXPECT_EQ(r.MapScale(), 2880);
    EXPECT_EQ(r.DrawScale(), 2880);
    EXPECT_TRUE(r.RepStat() & rsHdr);

    // The text is trimmed and put in upper case before it is stored, so setting "PRAHA 5"
    // afterwards is no change and leaves FStat at 0.
    r.SetLokalita("  praha 5  ");
    EXPECT_EQ(r.Lokalita(), "PRAHA 5");
    r.FStat = 0;
    r.SetLokalita("PRAHA 5");
    EXPECT_EQ(r.RepStat(), 0);

    r.SetNeprepocitatOmerne(true);
    EXPECT_EQ(r.Hdr0.hdrM.VFlagV & VFlagNeprepOmerne, VFlagNeprepOmerne);
    r.SetNeprepocitatOmerne(false);
    EXPECT_EQ(r.Hdr0.hdrM.VFlagV & VFlagNeprepOmerne, 0);

    r.FStat = 0;
    r.SetMaxAsocID(0);
    EXPECT_EQ(r.RepStat(), 0);
    r.SetMaxAsocID(9);
    EXPECT_EQ(r.MaxAsocID(), 9u);
    EXPECT_TRUE(r.RepStat() & rsHdr);

    r.SetRoundType(rt_mm);
    EXPECT_EQ(MathCtx().CurRoundType, rt_mm) << "current for the whole program";
    // The rounding type lives in the shared MathCtx and outlasts r; without the reset, tests run
    // later in this process would start with rt_mm.
    ResetRoundState();
}

// The mode is kept in two header bits under the mask 0xC0: 0x40 while it is on, 0x80 once it has
// been switched off. From 0x80 there is no way back, neither by the setter nor by the _tmp
// variant, and the source is told of the two real changes alone.
TEST(DWorkObjRepos, VfkEditModeCannotBeSwitchedOnAgain) {
    struct TSource : TReposSource {
        void MakeFeatureVisible(uint16_t) override {}
        void UpdateViewTree(const TDRect&, bool) override {}
        void ModEditVFKChanged(bool on) override { Told.push_back(on); }
        int32_t FeatMode() const override { return 0; }
        uint8_t LevelColor(int32_t) const override { return 0; }
        void AdjustDispHdr(const TElemObj&, TDispHdr&) override {}
        std::vector<bool> Told;
    } src;
    TTestRepos r;
    r.FGds = &src;
    r.SetModEditVFK(true);
    EXPECT_TRUE(r.ModEditVFK());
    EXPECT_EQ(r.Hdr0.hdrM.VFlagV & 0xC0, 0x40);
    r.SetModEditVFK(false);
    EXPECT_FALSE(r.ModEditVFK());
    EXPECT_EQ(r.Hdr0.hdrM.VFlagV & 0xC0, 0x80);
    r.SetModEditVFK(true);
    EXPECT_FALSE(r.ModEditVFK()) << "ignored once switched off";
    EXPECT_EQ(r.Hdr0.hdrM.VFlagV & 0xC0, 0x80);
    r.SetModEditVFK_tmp(true);
    EXPECT_FALSE(r.ModEditVFK());
    EXPECT_EQ(src.Told, (std::vector<bool>{true, false}));

    // On a store whose header bits are still 0, the _tmp variant turns the mode on without writing
    // it to the header.
    TTestRepos t;
    t.SetModEditVFK_tmp(true);
    EXPECT_TRUE(t.ModEditVFK());
    EXPECT_EQ(+t.Hdr0.hdrM.VFlagV, 0) << "the header stays";
}

TEST(DWorkObjRepos, Comparators) {
    TTestRepos r;
    TMemParQydRec a, b;
    a.El_Ind = 1;
    b.El_Ind = 2;
    a.QYD_ID = 9;
    b.QYD_ID = 3;
    // The high half decides: 1 against 0 gives 1. A comparison that began with the unsigned low
    // halves, 0 against 0xFFFFFFFF, would answer -1.
    a.ID_PAR = int64_t(1) << 32;
    b.ID_PAR = 0xFFFFFFFF;
    EXPECT_EQ(r.CompMemParEl_Ind(&a, &b), -1);
    EXPECT_EQ(r.CompMemParQYD_ID(&a, &b), 1);
    EXPECT_EQ(r.CompMemParPAR_ID(&a, &b), 1) << "high Integer first";
    EXPECT_EQ(r.CompMemParPAR_ID(&a, &a), 0);
    EXPECT_EQ(r.CompMemParID_PAR(&a, &b), 1);
    b.ID_PAR = a.ID_PAR;
    // With equal ids the bit 0x20000 breaks the tie. The extra bit 1 in b must not count: once a
    // has 0x20000 as well, the two compare as equal although b holds 0x20001.
    b.ccV.Cflag4 = 0x20000 | 1;
    EXPECT_EQ(r.CompMemParID_PAR(&a, &b), -1) << "one id: the clear bit first";
    EXPECT_EQ(r.CompMemParID_PAR(&b, &a), 1);
    a.ccV.Cflag4 = 0x20000;
    EXPECT_EQ(r.CompMemParID_PAR(&a, &b), 0);

    struct Case {
        const char* name;
        int32_t flag1, ku1, lv1, pc1;
        int32_t flag2, ku2, lv2, pc2;
        int expected;
    };
    // Each row lets a later key contradict the deciding one. In the first, the flag wins although
    // 9 is above 1 in KU; in the third, LV 5 against 4 gives 1 although PC 0 is below 9.
    const Case cases[] = {
        {"text form first", 1, 9, 0, 0, 0, 1, 0, 0, -1},
        {"by territory", 0, 1, 9, 9, 0, 2, 0, 0, -1},
        {"then by sheet", 0, 1, 5, 0, 0, 1, 4, 9, 1},
        {"then by number", 0, 1, 5, 3, 0, 1, 5, 4, -1},
        {"equal", 0, 1, 5, 3, 0, 1, 5, 3, 0},
    };
    for (const auto& c : cases) {
        TMemParQydRec x, y;
        x.ccV.Cflag4 = c.flag1;
        x.ccV.KU = c.ku1;
        x.LV = c.lv1;
        x.ccV.PC = c.pc1;
        y.ccV.Cflag4 = c.flag2;
        y.ccV.KU = c.ku2;
        y.LV = c.lv2;
        y.ccV.PC = c.pc2;
        EXPECT_EQ(r.CompMemParQydLV(&x, &y), c.expected) << c.name;
    }

    // The comparators take raw records with a double in bytes 74 to 81, hence 82 bytes. The values
    // are copied with memcpy because offset 74 is not aligned for a double.
    uint8_t p[82] = {}, q[82] = {};
    const double d1 = 1.000, d2 = 1.004, d3 = 1.01;
    std::memcpy(p + 74, &d1, 8);
    std::memcpy(q + 74, &d2, 8);
    EXPECT_EQ(r.CompIDXX1(p, q), 0) << "within the tolerance";
    std::memcpy(q + 74, &d3, 8);
    EXPECT_EQ(r.CompIDXX1(p, q), -1);
    // Back to 1.004, which counts as equal to 1.000, so the Integer at 70 has to decide: 0 in p
    // against 1 in q.
    std::memcpy(q + 74, &d2, 8);
    q[70] = 1;
    EXPECT_EQ(r.SortIDXX(p, q), -1) << "then by the Integer at 70";
}

TEST(DWorkObjRepos, FindPlVertPtr) {
    TTestRepos r;
    TElemObj line(&r, Full(115));
    line.LoadFromPel(Line115({{5, 6, 0, 0}, {7, 8, 0, 1}, {5, 6, 0, 1}}));
    std::vector<int32_t> list;
    // Hits are byte offsets in the element data, where vertex i starts at 6 + 49 * i; vertices 0
    // and 2 give 6 and 104. The result is the length of the list after the call, not the number of
    // new hits, so the next search returns 3.
    EXPECT_EQ(r.FindPlVertPtr(line, &list, {5, 6}), 2);
    EXPECT_EQ(list, (std::vector<int32_t>{6, 6 + 2 * 49}));
    EXPECT_EQ(r.FindPlVertPtr(line, &list, {7, 8}), 3) << "added to the list";
    EXPECT_EQ(ErrorText([&] { r.FindPlVertPtr(line, nullptr, {5, 6}); }), "prog. Tlist=nil");

    // An areal of two rings, each a whole line record.
    const TBuf ring1 = Line115({{1, 1, 0, 0}, {2, 2, 0, 1}});
    const TBuf ring2 = Line115({{2, 2, 0, 0}, {3, 3, 0, 1}});
    // The 54 fixed bytes are followed by one Integer offset per ring, so the rings start at 62.
    // The offsets, 0 and the size of ring1, count from there. The fields before them hold the
    // vertex size 49, four vertices in all, two rings and the total size of the rings.
    TBuf body(54 + 8, 0);
    PutU8(body, 32, 49);
    PutI32(body, 34, 4);
    PutI32(body, 38, 2);
    PutI32(body, 42, int32_t(ring1.size() + ring2.size()));
    PutI32(body, 54, 0);
    PutI32(body, 58, int32_t(ring1.size()));
    Append(body, ring1);
    Append(body, ring2);
    TBuf rec = Head(114, 10, 0, 5, LineLim, int32_t(body.size()), 0x0102, 0);
    Append(rec, body);
    TElemObj areal(&r, Full(114));
    areal.LoadFromPel(rec);
    list.clear();
    EXPECT_EQ(r.FindPlVertPtr(areal, &list, {2, 2}), 2);
    // Each ring keeps its 40-byte head, so a vertex lies at the ring's start + 40 + 6 + 49 * i.
    // Point {2, 2} is vertex 1 of the first ring and vertex 0 of the second.
    EXPECT_EQ(list, (std::vector<int32_t>{62 + 40 + 6 + 49, 62 + int32_t(ring1.size()) + 40 + 6}));
}

TEST(DWorkObjRepos, TestFreeSEBits) {
    TTestRepos r;
    TEBits bits, other;
    // Both elements carry the bit 0x4, but St alone points to the given object. It loses the
    // pointer and that bit, 0x14 becoming 0x10, while dSt keeps both.
    r.St.TPR.StatF = 0x14;
    r.St.TPR.EBits = &bits;
    r.dSt.TPR.StatF = 0x4;
    r.dSt.TPR.EBits = &other;
    r.TestFreeSEBits(&bits);
    EXPECT_EQ(r.St.TPR.StatF, 0x10u);
    EXPECT_EQ(r.St.TPR.EBits, nullptr);
    EXPECT_EQ(r.dSt.TPR.StatF, 0x4u);
    EXPECT_EQ(r.dSt.TPR.EBits, &other);
}

TEST(DWorkObjRepos, CultureCodes) {
    struct Case {
        uint32_t symbol;
        uint16_t kind;
    };
    const Case cases[] = {{301, 2}, {308, 10}, {309, 0}, {316, 14}, {703, 14}, {410, 13}, {804, 11}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ZnKultToDruhPoz(c.symbol), c.kind) << c.symbol;
}

TEST_F(ReposTest, BatchUpdatesNest) {
    auto r = TLyxRepos::Create(Write("b.QYD2", BuildDrawing({})), omExcl);
    r->BeginUpdate();
    r->BeginUpdate();
    EXPECT_TRUE(r->UpdateMode());
    // The new identity raises the counter in memory to 4, while the Integer at 32 in the data file
    // stays at 3 until the outermost EndUpdate.
    EXPECT_EQ(r->NewOID(), 4);
    r->EndUpdate();
    EXPECT_EQ(I32At(DatBytes(*r, 32, 4)), 3) << "a nested end does not flush";
    r->EndUpdate();
    EXPECT_EQ(I32At(DatBytes(*r, 32, 4)), 4);
    EXPECT_FALSE(r->UpdateMode());
    // The count has to stop at 0. At -1, the next BeginUpdate would bring it just to 0 and its
    // batch would not count as open.
    r->EndUpdate();
    EXPECT_EQ(r->FUpdateCount, 0) << "an unmatched end is harmless";
}

TEST_F(ReposTest, CentroidWindowsAreToldOfIndexChanges) {
    struct TCheck : TParcelCheckWindow {
        void AppendPC(const TElemObj&, int32_t elInd) override { Events.push_back(elInd); }
        // A deletion is noted as the negative index, so one list shows both the kind and the order
        // of the calls.
        void DeletePC(const TElemObj&, int32_t elInd) override { Events.push_back(-elInd); }
        std::vector<int32_t> Events;
    } check;
    int32_t told = 0;
    ReposPorts().CentrToolWindow = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == 1374)
            ++told;
    });
    ReposPorts().ParcelChecks.push_back(&check);
    auto indexed = [](TLyxRepos& r) {
        std::vector<int32_t> v;
        for (int32_t i = 0; i < r.CentrId->Count(); ++i)
            v.push_back(r.CentrId->GetInd(i));
        return v;
    };

    TBuf centroid = Head(122, 10, 0, 4, PointLim, 44, 0x0102, 0);
    centroid.resize(40 + 44);
    auto r = TLyxRepos::Create(Write("c.QYD2", DrawingOf({CatalogueRecord(), centroid})), omExcl);
    EXPECT_EQ(indexed(*r), (std::vector<int32_t>{3})) << "entered by the index build";
    // The bus delivers on this call, so messages still waiting from the build would be counted
    // before the check for 0.
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(told, 0) << "the build tells nobody";

    Load(*r, 3);
    EXPECT_TRUE(r->DeleteElement(r->St));
    EXPECT_TRUE(indexed(*r).empty());
    EXPECT_TRUE(r->UnDeleteElement(r->St));
    EXPECT_EQ(indexed(*r), (std::vector<int32_t>{3}));
    TElemObj el(r.get(), Full(122));
    el.LoadFromPel(centroid);
    EXPECT_EQ(r->AddObj(el), 4);
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(indexed(*r), (std::vector<int32_t>{3, 4}));
    // One message each for the deletion, its undoing and the appended centroid.
    EXPECT_EQ(told, 3);
    EXPECT_EQ(check.Events, (std::vector<int32_t>{-3, 3, 4}));
}

TEST_F(ReposTest, AppendFixesLineWeightAndKeepsAssociations) {
    auto r = TLyxRepos::Create(Write("w.QYD2", BuildDrawing({})), omExcl);
    TElemObj el(r.get(), Full(115));
    el.LoadFromPel(Line115({{1, 2, 0, 0}, {5, 2, 0, 1}}));
    // The head says 0 and the feature 3, yet the saved weight is 1. It has to agree in the head,
    // in byte 19 of both vertices and in the file at 33 bytes past the element's address.
    el.dh().PenW = 0;
    el.ElFeat.dh.PenW = 3;
    ASSERT_EQ(r->AddObj(el), 4);
    EXPECT_EQ(+el.dh().PenW, 1);
    EXPECT_EQ(+el.ed()[6 + 19], 1);
    EXPECT_EQ(+el.ed()[6 + 49 + 19], 1);
    EXPECT_EQ(+DatBytes(*r, Entry(*r, 4).eAdr + 33, 1)[0], 1);
    EXPECT_EQ(+el.eh().OID, 4) << "a new identity for OID 0";
    EXPECT_EQ(el.ElStat & esAll, 0);
    EXPECT_EQ(r->LastSaveElInd, 4);

    // Texts and objects that share an association identity.
    TBuf text = TextRecordABC();
    // The appended block is 10 bytes long: its own length, a kind, then the association identity 9
    // at offset 4. The head's field at 30 must hold the same length. The symbol is element 3 and
    // the text element 4, and the shared 9 joins them in one index record.
    PutU16(text, 30, 10);
    Append(text, TBuf{10, 0, 0x6B, 0x10, 9, 0, 0, 0, 0, 0});
    TBuf sym = SymbolRecord113();
    PutU16(sym, 30, 10);
    Append(sym, TBuf{10, 0, 0x6B, 0x10, 9, 0, 0, 0, 0, 0});
    auto a = TLyxRepos::Create(Write("a.QYD2", DrawingOf({CatalogueRecord(), sym, text})), omExcl);
    ASSERT_EQ(a->FAsocIndA->Count(), 1);
    const auto* rec = static_cast<const TAsocIndRec*>(a->FAsocIndA->GetRecPtr(0));
    EXPECT_EQ(+rec->AsocID, 9u);
    EXPECT_EQ(+rec->TxtInd, 4);
    EXPECT_EQ(+rec->ObjInd, 3);
}

TEST_F(ReposTest, LargeDrawingThroughAMovingWindow) {
    std::vector<TBuf> records{CatalogueRecord()};
    for (int i = 0; i < 50000; ++i)
        records.push_back(Line115({{i, 0, 0, 0}, {i + 1, 5, 0, 1}}, i + 1));
    const TBuf file = DrawingOf(records);
    ASSERT_GT(file.size(), size_t(4 << 20));
    const std::string name = Write("big.QYD2", file);
    // The same file is opened with plenty of memory and with none reported free; both ways must
    // build the same index.
    for (int64_t freeMemory : {int64_t(1) << 40, int64_t(0)}) {
        ReposPorts().FreeMemory = [=] { return freeMemory; };
        auto r = TLyxRepos::Create(name, omRead);
        EXPECT_EQ(r->Count(), 50002) << freeMemory;
        EXPECT_EQ(r->DataSize(), int32_t(file.size()) - 4) << freeMemory;
        EXPECT_EQ(r->DamageOffset(), -1) << freeMemory;
        // The last record ends 4 bytes before the end of the file. An address error made earlier
        // in the pass would carry through to this entry.
        EXPECT_EQ(+Entry(*r, 50002).eAdr, int32_t(file.size() - 4 - records.back().size())) << freeMemory;
    }
}

TEST_F(ReposTest, UndelVfkWithAFeature) {
    TBuf line = LineRecord115();
    // The bit 0x1000 in the flags marks the cancelled element. Undoing the cancellation clears it,
    // 0x1902 becoming 0x0902, and puts feature 2 into the index entry, the head and the level
    // byte, which all have to agree.
    PutU16(line, 28, 0x1902);
    const std::vector<TFeatureRec> feats = {Feature(1, Fea_Line, "Hranice", 1),
                                            Feature(2, Fea_Line, "Nová", 1)};
    auto r = TLyxRepos::Create(Write("u.QYD2", DrawingOf({CatalogueRecordOf(feats), line})), omExcl);
    Load(*r, 3);
    const int32_t at = Entry(*r, 3).eAdr;
    EXPECT_TRUE(r->UndelVFK_ID(r->St, feats[1]));
    EXPECT_EQ(+Entry(*r, 3).eid.IDF, 2);
    EXPECT_EQ(I32At(DatBytes(*r, at, 4)) >> 16, 2) << "IDF in the head";
    EXPECT_EQ(I32At(DatBytes(*r, at + 28, 4)) & 0xFFFF, 0x0902);
    EXPECT_EQ(+DatBytes(*r, at + 1, 1)[0], 12) << "the feature's level";
    EXPECT_EQ(r->aIDF(), 2);
    EXPECT_FALSE(r->UndelVFK_ID(r->St, feats[0])) << "no longer cancelled";
}
