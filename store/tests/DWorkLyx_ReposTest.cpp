/*
 * Checks the drawing store on real files in a temporary folder: creating, opening, saving,
 * deleting, packing, copying and repairing a drawing, its passwords and its catalogue. The samples
 * share one layout: a header of 2048 bytes that is element 1, the catalogue as element 2, then the
 * line as element 3 and, where asked for, a text and a symbol. Each record is a head of 40 bytes
 * and a body, and -1 closes the file. Many tests compare bytes, so they flush or close the store
 * before reading the file, and a store must be closed before its file is opened in a mode that
 * conflicts.
 */
#include "store/tests/ReposFixture.h"
#include "store/tests/TestRepos.h"

#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/DSysUtil_Startup.h"
#include "platform/Stream.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unistd.h>

using namespace tarvo;
using namespace tarvo::test;

namespace {

TQydSample WithTexts() {
    TQydSample s;
    s.WithTextAndSymbol = true;
    return s;
}

// The limits of the sample line, which runs from (100000, 200000) to (100500, 200000) in stored
// units. They go through the same kind of conversion as the store's own, so the results can be
// compared exactly; the height is zero.
TDRect LineLimD() {
    const TDataTransfObj conv({700000.0, 1000000.0}, rt_cm, true);
    TDRect d;
    InitDRectEmpty(d);
    DRectIncludePt(conv.LP_DP({100000, 200000}), d);
    DRectIncludePt(conv.LP_DP({100500, 200000}), d);
    return d;
}

// Exact equality without a tolerance, which holds as long as both sides come from the same
// conversion.
bool SameRect(const TDRect& a, const TDRect& b) {
    return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2;
}

// Works on its own copy of the drawing's bytes and puts the opening password's record at 784 and
// the editing one's at 824, both inside the header, so the elements behind it are not moved.
TBuf WithPasswords(TBuf b, const char* open, const char* edit) {
    THesloVyk o, e;
    CreateHeslo(open, o);
    CreateHeslo(edit, e);
    PutU8(b, 40, 1); // VykTy_
    std::memcpy(b.data() + 784, &o, sizeof o);
    std::memcpy(b.data() + 824, &e, sizeof e);
    return b;
}

// A store whose packing breaks off midway. It replaces just the write to the temporary file;
// everything else is the real store.
class TFailingRepos : public TLyxRepos {
public:
    // Opens the store itself, because TLyxRepos::Create would make one of the base class without
    // the failing write.
    static std::unique_ptr<TFailingRepos> Open(const std::string& name) {
        std::unique_ptr<TFailingRepos> r(new TFailingRepos());
        r->OpenStore(name, omExcl, false);
        return r;
    }

protected:
    void WriteTemp(platform::TStream& s, const void* data, int32_t n) override {
        // Two writes go through and the third throws, so the temporary file already has content
        // when the failure comes. The count is kept for the store's whole life.
        if (++Writes > 2)
            throw platform::EWriteError("Stream write error");
        TLyxRepos::WriteTemp(s, data, n);
    }

private:
    int32_t Writes = 0;
};

} // namespace

TEST_F(ReposTest, CreateNewWithoutCatalogue) {
    TReposHdrM1 h;
    h.TypRepository = 2;
    h.hdrM.RoundType = rt_cm;
    const std::string name = Path("novy.QYD2");
    {
        // "$NEFEA" in place of a catalogue file asks for a drawing with an empty catalogue record.
        // The inner block closes the store, so the bytes read below are the final ones.
        auto r = TLyxRepos::CreateNew(name, h, "$NEFEA");
        EXPECT_EQ(r->Count(), 2);
        EXPECT_EQ(r->FeatInd1, 2);
        EXPECT_EQ(+Entry(*r, 1).eid.Typ, 127);
        EXPECT_EQ(+Entry(*r, 2).eid.Typ, 126);
        EXPECT_EQ(r->ModOpen(), moEdit);
        EXPECT_FALSE(r->JeFeat);
    }
    const TBuf b = ReadAllBytes(name);
    // The header, one record of 40 + 52 bytes and the end mark of 4, together 2144.
    ASSERT_EQ(b.size(), 2048u + 92u + 4u);
    EXPECT_EQ(+b[0], 127);
    // The header is a record as well: 2008 bytes of body behind its head of 40 make up the 2048.
    EXPECT_EQ(I32At(b, 24), 2008);
    EXPECT_EQ(+b[111], 5) << "VykVer1";
    EXPECT_EQ(I32At(b, 52), 1000) << "MerVyk";
    EXPECT_EQ(+b[47], 3) << "VykPres";
    EXPECT_EQ(+b[48], 1) << "TypParCis";
    EXPECT_EQ(+b[2048], 126);
    EXPECT_EQ(+b[2049], 1);
    EXPECT_EQ(I32At(b, 2048 + 24), 52);
    EXPECT_EQ(std::string(b.begin() + 2088, b.begin() + 2092), "FEAT");
    // The body of 52 is the mark of 4 bytes and 48 zero bytes, from 2092 to 2140, where the end
    // mark follows.
    EXPECT_TRUE(std::all_of(b.begin() + 2092, b.begin() + 2140, [](uint8_t c) { return c == 0; }));
    EXPECT_EQ(I32At(b, 2140), -1);
}

TEST_F(ReposTest, CreateNewWithCatalogueFile) {
    const std::string cat = Write("feat.bin", CatalogueBody());
    TReposHdrM1 h;
    h.TypRepository = 3;
    const std::string name = Path("novy.QY15");
    // The returned store is dropped at once, which closes the file before it is read.
    TLyxRepos::CreateNew(name, h, cat);
    const TBuf b = ReadAllBytes(name);
    // The catalogue file goes into the record unchanged, between the record's head and the end
    // mark.
    EXPECT_EQ(TBuf(b.begin() + 2048 + 40, b.end() - 4), CatalogueBody());

    const std::string missing = Path("chybi.bin");
    EXPECT_EQ(ErrorText([&] { TLyxRepos::CreateNew(Path("jiny.QY15"), h, missing); }),
              "Soubor " + missing + " nelze otevřít!");
    // The catalogue is read before the drawing is made, so a missing one leaves no half-made file.
    EXPECT_FALSE(platform::FileExists(Path("jiny.QY15")));
}

TEST_F(ReposTest, SampleOpensByGeneration) {
    struct Case {
        const char* name;
        TQydSample s;
        // The length of a line's own header, which depends on the version of the drawing: 4 in the
        // oldest sample here and 6 in the others.
        int32_t plHdrLen;
        TSezTyp kind;
    };
    const Case cases[] = {
        {"generation 2", {2, 0, 0, 5, false}, 6, ss_qyd2},
        {"generation 3", {3, 0, 0, 5, false}, 6, ss_qy15},
        {"generation 1", {1, 0, 0, 4, false}, 6, ss_qyd},
        {"generation 1, old line header", {1, 0, 2, 3, false}, 4, ss_qyd},
        {"generation 0 reads as 1", {0, 0, 0, 4, false}, 6, ss_qyd},
    };
    for (const auto& c : cases) {
        auto r = TLyxRepos::Create(Write("s.QYD", BuildDrawing(c.s)), omShared);
        EXPECT_EQ(r->Count(), 3) << c.name;
        EXPECT_EQ(r->FeatInd1, 2) << c.name;
        EXPECT_EQ(r->FPlHdrLen, c.plHdrLen) << c.name;
        EXPECT_EQ(r->RepXY_2(), c.kind) << c.name;
        EXPECT_TRUE(SameRect(r->Limits(), LineLimD())) << c.name;
        EXPECT_EQ(r->DamageOffset(), -1) << c.name;
        EXPECT_EQ(r->Hint(), "Výkres 1") << c.name;
        EXPECT_EQ(r->DesMist, 2) << c.name;
        // DataSize stops before the end mark of 4 bytes.
        EXPECT_EQ(r->DataSize(), int32_t(BuildDrawing(c.s).size()) - 4) << c.name;
        const TObjIndex e = Entry(*r, 3);
        EXPECT_EQ(+e.eAdr, int32_t(LineOfs)) << c.name;
        EXPECT_EQ(+e.eInd, EIndUnset) << c.name;
        const TRGBQuad q = PaletteCtx().MapPalette[1];
        // The map's colours have red in the lowest byte, then green, then blue, while the palette
        // names its parts.
        EXPECT_EQ(r->MapColor()[1], uint32_t(q.Red | q.Green << 8 | q.Blue << 16)) << c.name;
        EXPECT_EQ(r->MapColor()[255], 0u) << c.name;
        EXPECT_TRUE(r->RepStat() & rsColors) << c.name;
        EXPECT_EQ(+e.eLimO.P1.x, +OkoIDOfPoint(LineLimD().P1()).x) << c.name;
    }
}

// The address table is a temporary file while the drawing is open; without a temporary folder it is kept
// in memory, and the drawing opens the same.
TEST_F(ReposTest, AddressTableInATemporaryFileOrWithoutAFolderInMemory) {
    const std::string name = Write("s.QYD", BuildDrawing({2, 0, 0, 5, false}));
    // The order matters: ResetFolders takes the temporary folder away and the test does not bring
    // it back.
    for (const bool folder : {true, false}) {
        if (!folder)
            ResetFolders();
        auto r = TLyxRepos::Create(name, omShared);
        EXPECT_EQ(r->Count(), 3) << folder;
        EXPECT_EQ(r->AdrF->Typ(), folder ? styBuffered : styMemory);
        EXPECT_EQ(+Entry(*r, 3).eAdr, int32_t(LineOfs)) << folder;
        // The name is asked for while the store lives, so that the check after the reset can show
        // that closing removes the table.
        const std::string table = r->AdrF->FileName();
        EXPECT_EQ(platform::FileExists(table), folder);
        r.reset();
        EXPECT_FALSE(platform::FileExists(table));
    }
}

namespace {
// The first n bytes of a drawing.
TBuf DrawingPrefix(const TBuf& b, size_t n) {
    // Cuts at the end of the data if n is larger, so it never reads past it.
    return TBuf(b.begin(), b.begin() + std::ptrdiff_t(std::min(n, b.size())));
}
} // namespace

TEST_F(ReposTest, RefusedOpeningsLeaveTheFile) {
    struct Case {
        const char* name;
        TBuf file;
        uint16_t mode;
        std::string error;
    };
    const Case cases[] = {
        {"old version", BuildDrawing({2, 0, 1, 3, false}), omExcl, "Stará verze výkresu"},
        {"protected, old version", BuildDrawing({2, 1, 2, 5, false}), omExcl, "Stará verze výkresu"},
        {"QYD2 working version", BuildDrawing({2, 0, 0, 4, false}), omExcl,
         "QYD2 - jiz nepodporovana pracovni verze"},
        {"open password", WithPasswords(BuildDrawing({}), "tajne", ""), omRead, "Chybné heslo"},
        {"edit password, editing", WithPasswords(BuildDrawing({}), "", "tajne"), omExcl, "Chybné heslo"},
        {"truncated header", DrawingPrefix(BuildDrawing({}), 1000), omExcl, "Chybná hlavička výkresu"},
        {"truncated header, shared", DrawingPrefix(BuildDrawing({}), 1000), omShared,
         "Chybná hlavička výkresu"},
    };
    for (const auto& c : cases) {
        const std::string name = Write("r.QYD2", c.file);
        // The error text is what tells the cases apart: a drawing of an old version reports that
        // even if it is protected, and a truncated header reports the same in both modes.
        EXPECT_EQ(ErrorText([&] { TLyxRepos::Create(name, c.mode); }), c.error) << c.name;
        // The whole file is compared, so a refusal has to come before anything is written, in the
        // exclusive mode too.
        EXPECT_EQ(ReadAllBytes(name), c.file) << c.name;
    }
}

TEST_F(ReposTest, PasswordsAreCheckedOnEveryPublicOpening) {
    const TBuf file = WithPasswords(BuildDrawing({}), "", "tajne");
    const std::string name = Write("p.QYD2", file);
    {
        auto r = TLyxRepos::Create(name, omRead);
        EXPECT_EQ(r->ModOpen(), moReadOnly) << "an edit password alone opens for reading";
    }
    int32_t calls = 0;
    // Stands in for the question to the user and grants editing. Shared opening asks for write
    // access, hence readOnly is false.
    ReposPorts().TestujHesla = [&](const THesloVyk&, const THesloVyk& edit, bool readOnly) {
        ++calls;
        EXPECT_TRUE(JeHeslo(edit));
        EXPECT_FALSE(readOnly);
        return hesloEditace;
    };
    // With the editing password granted the same file now opens for editing, unlike the read-only
    // opening above.
    auto r = TLyxRepos::Create(name, omShared);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r->ModOpen(), moEdit);
    auto w = TLyxRepos::CreateWork(*r, Path("w.QYD2"));
    EXPECT_EQ(calls, 1) << "the store's own work copy skips the check";
    EXPECT_EQ(w->ModOpen(), moEdit);
}

TEST_F(ReposTest, SavingAChangedBodyCopiesOnWrite) {
    auto r = TLyxRepos::Create(Write("s.QYD2", BuildDrawing({})), omExcl);
    const int32_t end0 = r->DataSize();
    TElemObj& el = Load(*r, 3);
    // Copied before the save, which gives the element a new address.
    const int32_t oldAdr = el.ElIdx.eAdr;
    const int32_t x = 100600;
    // Changes the body's bytes directly, so the store learns of it just through the esBody flag
    // set below. The offset of 59 is not aligned for an int32_t, hence memcpy.
    std::memcpy(el.ed() + 6 + 49 + 4, &x, 4);
    el.ElStat |= esBody;
    r->SaveElement(el, true);

    EXPECT_EQ(r->Count(), 4);
    EXPECT_EQ(el.ElInd, 3) << "the element keeps its number";
    EXPECT_EQ(+el.eh().OID, 4) << "and gets a new identity";
    // The changed element is appended where the data ended, and entry 3 is pointed there. The old
    // record stays in its place, gets the deleted bit and is reachable as entry 4.
    EXPECT_EQ(+Entry(*r, 3).eAdr, end0);
    EXPECT_EQ(+Entry(*r, 4).eAdr, oldAdr) << "the old copy is element Count + 1";
    EXPECT_EQ(+Entry(*r, 4).eid.Typ, 115 | 0x80);
    EXPECT_EQ(+DatBytes(*r, oldAdr, 1)[0], 115 | 0x80);
    EXPECT_EQ(I32At(DatBytes(*r, 32, 4), 0), 4) << "MaxOID written at once";
    const int32_t end1 = r->DataSize();
    // The file grows by one line record, and the end mark moves behind it.
    EXPECT_EQ(end1, end0 + int32_t(LineRecord115().size()));
    EXPECT_EQ(I32At(DatBytes(*r, end1, 4), 0), -1);
    EXPECT_EQ(I32At(DatBytes(*r, end0 + 40 + 6 + 49 + 4, 4), 0), x);

    r->BeginUpdate();
    // Clears the flag by hand, so that finding it set after the save proves this save set it.
    r->FStat &= uint16_t(~rsHdr);
    el.ElStat |= esBody;
    r->SaveElement(el, true);
    EXPECT_EQ(+el.eh().OID, 5);
    // The element already has identity 5 while the header in the file still says 4; EndUpdate
    // brings them together.
    EXPECT_EQ(I32At(DatBytes(*r, 32, 4), 0), 4) << "nothing written inside a batch";
    EXPECT_TRUE(r->RepStat() & rsHdr);
    r->EndUpdate();
    EXPECT_EQ(I32At(DatBytes(*r, 32, 4), 0), 5) << "the outermost end writes the header";
}

TEST_F(ReposTest, HeadChangesInPlaceOrWhole) {
    struct Case {
        const char* name;
        uint16_t elStat;
        int32_t count;
        bool sameOid;
    };
    // A change of the head, with or without its entry in the address table, is written over the
    // old record. Attributes or limits make the record be written anew, which adds an element and
    // gives a new identity.
    const Case cases[] = {
        {"head only", esHead, 3, true},
        {"head and entry", esHead | esAdr, 3, true},
        {"head and attributes", esHead | esAtr, 4, false},
        {"head with limits out of date", esHead | esLim, 4, false},
    };
    for (const auto& c : cases) {
        auto r = TLyxRepos::Create(Write("s.QYD2", BuildDrawing({})), omExcl);
        const int32_t end0 = r->DataSize();
        TElemObj& el = Load(*r, 3);
        el.dh().PenC = 9;
        // Assigned, not added to, so that the save sees exactly the flags of the case.
        el.ElStat = c.elStat;
        r->SaveElement(el, true);
        EXPECT_EQ(r->Count(), c.count) << c.name;
        EXPECT_EQ(el.eh().OID == 1, c.sameOid) << c.name;
        // The colour is at byte 32 of the record. The entry is read again because the record may
        // have moved.
        EXPECT_EQ(+DatBytes(*r, Entry(*r, 3).eAdr + 32, 1)[0], 9) << c.name;
        EXPECT_EQ(r->DataSize() == end0, c.sameOid) << c.name;
        EXPECT_EQ(el.ElStat & esAll, 0) << c.name;
    }
}

TEST_F(ReposTest, LinesThatCannotBeDrawnAreRefused) {
    struct Case {
        const char* name;
        std::vector<TV> vs;
        bool added;
    };
    // A line needs two vertices that differ, and a difference in height alone is enough. A single
    // vertex passes just with the code of a point.
    const Case cases[] = {
        {"no vertex", {}, false},
        {"one line vertex", {{1, 2, 0, 1}}, false},
        {"one point vertex", {{1, 2, 0, 4}}, true},
        {"two equal vertices", {{1, 2, 3, 0}, {1, 2, 3, 1}}, false},
        {"two vertices of other heights", {{1, 2, 3, 0}, {1, 2, 4, 1}}, true},
        {"two vertices", {{1, 2, 0, 0}, {5, 2, 0, 1}}, true},
    };
    for (const auto& c : cases) {
        auto r = TLyxRepos::Create(Write("s.QYD2", BuildDrawing({})), omExcl);
        // Flushed first, so that the bytes compared later differ through the saves alone.
        r->FlushData();
        const TBuf before = ReadAllBytes(Path("s.QYD2"));
        TElemObj el(r.get(), Full(115));
        el.LoadFromPel(Line115(c.vs));
        EXPECT_EQ(r->AddObj(el), c.added ? 4 : -1) << c.name;

        // The same line saved over a stored element.
        TElemObj& st = Load(*r, 3);
        st.LoadFromPel(Line115(c.vs, 1));
        // Loading replaced the element's content; the entry is put back so that the save is about
        // stored element 3 and not about a new one.
        st.ElIdx = Entry(*r, 3);
        st.ElStat = esBody;
        r->SaveElement(st, true);
        // Accepted: three elements, one added and the old copy of element 3, so 5. Refused: both
        // calls leave the 3 as they were.
        EXPECT_EQ(r->Count(), c.added ? 5 : 3) << c.name;
        if (!c.added) {
            // A refused line has its flags cleared as well, so it is not tried again as still
            // changed.
            EXPECT_EQ(+st.ElStat, 0) << c.name;
            r->FlushData();
            EXPECT_EQ(ReadAllBytes(Path("s.QYD2")), before) << c.name;
        }
    }
}

TEST_F(ReposTest, DeleteAndUndelete) {
    auto r = TLyxRepos::Create(Write("s.QYD2", BuildDrawing(WithTexts())), omExcl);
    r->FlushData();
    const TBuf before = ReadAllBytes(Path("s.QYD2"));

    // Element 1 is the drawing's header record, which cannot be deleted.
    Load(*r, 1);
    EXPECT_FALSE(r->DeleteElement(r->St)) << "the header";
    TElemObj& el = Load(*r, 3);
    EXPECT_TRUE(r->DeleteElement(r->St));
    EXPECT_FALSE(r->DeleteElement(r->St)) << "already deleted";
    r->FlushData();
    TBuf expected = before;
    // Deletion sets bit 0x80 in the first byte of the record and moves nothing, which is why it
    // can be undone.
    expected[LineOfs] = 115 | 0x80;
    EXPECT_EQ(ReadAllBytes(Path("s.QYD2")), expected) << "one byte written";
    // The store reports each deletion with the element's number and an undeletion with -1.
    EXPECT_EQ(Deleted(), (std::vector<int64_t>{3}));
    EXPECT_EQ(r->LastDelElem(), 3);
    EXPECT_EQ(+Entry(*r, 3).eid.Typ, 115 | 0x80);

    EXPECT_TRUE(r->UnDeleteElement(r->St));
    // The loaded element follows the undeletion without being read again.
    EXPECT_EQ(+el.eh().Typ, 115);
    EXPECT_EQ(+Entry(*r, 3).eid.Typ, 115);
    EXPECT_EQ(r->LastDelElem(), -1);
    EXPECT_EQ(Deleted(), (std::vector<int64_t>{3, -1}));
    EXPECT_FALSE(r->UnDeleteElement(r->St)) << "a live element";
    r->FlushData();
    EXPECT_EQ(ReadAllBytes(Path("s.QYD2")), before);

    Load(*r, 4);
    EXPECT_TRUE(r->DeleteElement(r->St));
    Load(*r, 5);
    EXPECT_TRUE(r->DeleteElement(r->St));
    EXPECT_EQ(r->LastDelElem(), 5) << "only the last deletion is kept";
}

TEST_F(ReposTest, VfkEditModeCancelsInsteadOfDeleting) {
    TBuf line = LineRecord115();
    // The flags are the 16 bits at byte 28 of the record. Cancelling adds 0x1000, so 0x0902
    // becomes 0x1902, and undoing it gives 0x0902 back.
    PutU16(line, 28, 0x0902); // from VFK
    const std::string name = Write("v.QYD2", DrawingOf({CatalogueRecord(), line}));
    auto r = TLyxRepos::Create(name, omExcl);
    r->SetModEditVFK(true);
    TElemObj& el = Load(*r, 3);
    EXPECT_TRUE(r->DeleteElement(r->St));
    EXPECT_EQ(+DatBytes(*r, LineOfs, 1)[0], 115) << "not deleted";
    EXPECT_EQ(I32At(DatBytes(*r, LineOfs + 28, 4), 0) & 0xFFFF, 0x1902) << "cancelled";
    // Cancelling is not a deletion, so there is no last deleted element to return to.
    EXPECT_EQ(r->LastDelElem(), -1);
    EXPECT_TRUE(r->UndelVFK(r->St));
    EXPECT_EQ(I32At(DatBytes(*r, LineOfs + 28, 4), 0) & 0xFFFF, 0x0902);
    EXPECT_FALSE(r->UndelVFK(r->St)) << "not cancelled";

    // Saving a changed VFK element with the keep flag keeps the stored one as cancelled.
    el.ElStat |= esBody;
    r->SaveElement(el, true);
    EXPECT_EQ(r->Count(), 4);
    // Unlike an ordinary save, the stored element keeps number 3 and the changed one becomes
    // number 4 with the old identity.
    EXPECT_EQ(el.ElInd, 4) << "a new element";
    EXPECT_EQ(+el.eh().OID, 1) << "with the same identity";
    // The new element carries neither the cancelled bit 0x1000 nor 0x0800, while the stored one
    // keeps both.
    EXPECT_EQ(el.eh().EFlag & 0x1800, 0);
    EXPECT_EQ(I32At(DatBytes(*r, LineOfs + 28, 4), 0) & 0xFFFF, 0x1902);
    // The stored element is cancelled but live: its type has no deleted bit.
    EXPECT_EQ(+DatBytes(*r, LineOfs, 1)[0], 115);
}

TEST_F(ReposTest, BodyCountsBeyondTheRecordAreDamageNotAnAllocation) {
    // Bodies of 46 bytes whose counts ask for 2 GB (an areal's vertices) and 16 MB (a line's).
    TBuf areal = Head(123, 1, 0, 1, EmptyLim, 46, 0, 0);
    areal.resize(ElemHeadLen + 46);
    PutU8(areal, ElemHeadLen + 28, 12);          // the long header: a vertex size
    PutI32(areal, ElemHeadLen + 34, 0x1F000000); // the vertex count
    TBuf line = Head(115, 1, 0, 2, EmptyLim, 46, 0, 0);
    line.resize(ElemHeadLen + 46);
    // 255 and 65535 multiply to about 16.7 million, far more than the 46 bytes the record has.
    PutU8(line, ElemHeadLen, 255);
    PutU16(line, ElemHeadLen + 2, 65535);
    for (const TBuf& rec : {areal, line})
        EXPECT_THROW(TElemObj::CreateFromPel(nullptr, rec), EElemError);

    // The opening reads past them by their stored lengths, as for any length error of these types.
    const TBuf file = DrawingOf({CatalogueRecord(), areal, line});
    const std::string name = Write("d.QYD2", file);
    {
        auto r = TLyxRepos::Create(name, omRead);
        // Header, catalogue and both damaged records: their stored lengths are right, so the walk
        // through the file stays in step.
        EXPECT_EQ(r->Count(), 4);
        EXPECT_EQ(r->DamageOffset(), -1);
    }
    EXPECT_EQ(ReadAllBytes(name), file);
}

TEST_F(ReposTest, DamagedTailOpensReadOnly) {
    TBuf truncated = DrawingOf({CatalogueRecord(), LineRecord115()}, {}, false);
    // Takes 10 bytes off the last record, whose stored length then reaches past the end of the
    // file.
    truncated.resize(truncated.size() - 10);
    // The stored length of 131070 and the head of 40 give the 131110 bytes set below, so the
    // record is complete and it is its length for this type that is refused.
    TBuf longRec = Head(126, 5, 0, 0, EmptyLim, 131070, 0x8000, 0);
    longRec.resize(131110);
    TBuf negative = LineRecord115();
    PutI32(negative, 24, -1);
    struct Case {
        const char* name;
        TBuf file;
    };
    const Case cases[] = {
        {"truncated last record", truncated},
        {"long record that is no line", DrawingOf({CatalogueRecord(), longRec})},
        {"negative DLen", DrawingOf({CatalogueRecord(), negative})},
    };
    for (const auto& c : cases) {
        std::vector<std::string> asked, shown;
        // Answers no to the question about editing a damaged drawing, which leaves the store
        // read-only.
        ReposPorts().Ask = [&](const std::string& q) {
            asked.push_back(q);
            return false;
        };
        ReposPorts().ShowMessage = [&](const std::string& m) { shown.push_back(m); };
        const std::string name = Write("d.QYD2", c.file);
        {
            auto r = TLyxRepos::Create(name, omExcl);
            EXPECT_EQ(r->Count(), 2) << c.name;
            // The data ends where the damaged record begins, so that record is not counted and its
            // offset is reported as the damage.
            EXPECT_EQ(r->DataSize(), int32_t(LineOfs)) << c.name;
            EXPECT_EQ(r->DamageOffset(), int64_t(LineOfs)) << c.name;
            EXPECT_EQ(r->ModOpen(), moReadOnly) << c.name;
            ASSERT_EQ(asked.size(), 1u) << c.name;
            // The question tells the user the offset of the damage.
            EXPECT_NE(asked[0].find(std::to_string(LineOfs)), std::string::npos) << c.name;
            ASSERT_EQ(shown.size(), 1u) << c.name;
            TElemObj el(r.get(), Full(115));
            el.LoadFromPel(Line115({{1, 2, 0, 0}, {5, 2, 0, 1}}));
            EXPECT_ANY_THROW(r->AddObj(el)) << c.name << ": a read-only store writes nothing";
        }
        EXPECT_EQ(ReadAllBytes(name), c.file) << c.name;
    }

    // The same damage with the answer yes: the drawing opens for editing.
    ReposPorts().Ask = [](const std::string&) { return true; };
    auto r = TLyxRepos::Create(Write("d.QYD2", truncated), omExcl);
    EXPECT_EQ(r->ModOpen(), moEdit) << "the user agreed to edit";
}

TEST_F(ReposTest, PackKeepsTheSelection) {
    const std::string name = Write("p.QYD2", BuildDrawing(WithTexts()));
    auto r = TLyxRepos::Create(name, omExcl);
    TObjIndex e = Entry(*r, 5);
    // Bit 0x2 of the entry marks a selected element. It is written straight into the address
    // table, so the count of selected elements has to be set by hand as well.
    e.eStat |= 0x2;
    r->AdrF->WriteRecNum(&e, 5);
    r->FSelObjCount = 1;
    Load(*r, 3);
    ASSERT_TRUE(r->DeleteElement(r->St));
    // Packing leaves out the deleted line, so the text moves from 4 to 3 and the symbol from 5 to
    // 4, taking its selection along.
    r->PackDatF();
    EXPECT_EQ(r->Count(), 4);
    EXPECT_EQ(+Entry(*r, 3).eid.Typ, 17);
    EXPECT_EQ(+Entry(*r, 4).eid.Typ, 113);
    EXPECT_EQ(Entry(*r, 4).eStat & 0x2, 0x2u) << "selected under its new number";
    EXPECT_EQ(Entry(*r, 3).eStat & 0x2, 0u);
    EXPECT_EQ(r->SelObjCount(), 1);
    EXPECT_EQ(r->FeatInd1, 2);
    r.reset();
    // The packed file is shorter by exactly the deleted record.
    EXPECT_EQ(ReadAllBytes(name).size(), BuildDrawing(WithTexts()).size() - LineRecord115().size());
    EXPECT_EQ(FileCount(Tmp.Root.Path), 2u) << "the drawing and TempDir, no temporary file";
}

// Held in memory, a drawing's file changes only by packing (whose new file is held as well), by FlushData and
// at the close, then byte for byte as the file of one that was not held; the address table is held too.
TEST_F(ReposTest, HeldInMemoryEndsAsTheFileOfOneNotHeld) {
    const TBuf drawing = BuildDrawing(WithTexts());
    // Deletes, packs and deletes once more. The second deletion stays unpacked, so a held drawing
    // has a change that its file does not have yet.
    const auto edit = [](TLyxRepos& r) {
        Load(r, 3);
        ASSERT_TRUE(r.DeleteElement(r.St));
        r.PackDatF();
        Load(r, 2);
        ASSERT_TRUE(r.DeleteElement(r.St));
    };
    const std::string plain = Write("a.QYD2", drawing), held = Write("b.QYD2", drawing);
    {
        auto r = TLyxRepos::Create(plain, omExcl);
        edit(*r);
        r->FlushData();
    }
    auto r = TLyxRepos::Create(held, omExcl);
    r->HoldInMemory(true);
    edit(*r);
    EXPECT_TRUE(r->DatF()->HeldWhole()) << "the packed file";
    EXPECT_TRUE(static_cast<TBufStream&>(r->AdrF->FStream()).HeldWhole()) << "the packed file's table";
    EXPECT_NE(ReadAllBytes(held), ReadAllBytes(plain)) << "the deletion after the packing is held";
    r->FlushData();
    EXPECT_TRUE(r->DatF()->HeldWhole());
    // Flushing writes the held changes and keeps the hold.
    EXPECT_EQ(ReadAllBytes(held), ReadAllBytes(plain));
    r->HoldInMemory(false);
    EXPECT_FALSE(r->DatF()->HeldWhole());
    // After the hold ends the number 3 is still readable, so the store works on from the file.
    EXPECT_TRUE(r->ReadElInd(3, *r->St.ActObj)) << "read from the file again";
    r.reset();
    EXPECT_EQ(ReadAllBytes(held), ReadAllBytes(plain));
}

// An index built again while the drawing is held holds its new address table too; a file above the hold's
// ceiling (here a sparse tail after the end mark) is worked windowed, each change on disk at once.
TEST_F(ReposTest, AHeldDrawingKeepsItsHoldThroughAnIndexRebuildAndNotAboveTheCeiling) {
    const TBuf drawing = BuildDrawing(WithTexts());
    const std::string held = Write("h.QYD2", drawing);
    {
        auto r = TLyxRepos::Create(held, omExcl);
        r->HoldInMemory(true);
        ASSERT_TRUE(r->DatF()->HeldWhole());
        const int32_t count = r->Count();
        // Builds the index twice and expects the same answer, so a rebuild has no effect on what
        // the next one finds.
        EXPECT_EQ(r->CreateIndex(), r->CreateIndex()) << "the same index again";
        EXPECT_EQ(r->Count(), count);
        EXPECT_TRUE(static_cast<TBufStream&>(r->AdrF->FStream()).HeldWhole()) << "the new address table";
        const TBuf naDisku = ReadAllBytes(held);
        Load(*r, 3);
        ASSERT_TRUE(r->DeleteElement(r->St));
        EXPECT_EQ(ReadAllBytes(held), naDisku) << "the deletion is held";
        r->HoldInMemory(false);
        EXPECT_NE(ReadAllBytes(held), naDisku);
        // Accepts either outcome of the read, a failure or an element marked as deleted; it must
        // not come back live.
        EXPECT_FALSE(r->ReadElInd(3, *r->St.ActObj) && !r->St.ActObj->ElDelete()) << "deleted on disk";
    }
    const std::string big = Write("v.QYD2", drawing);
    // Extends the file by 4096 bytes past the ceiling without writing them, so the size alone
    // rules the hold out.
    ASSERT_EQ(::truncate(big.c_str(), off_t(ReposStropPameti + 4096)), 0);
    // The drawing's own bytes at the start of the file.
    const auto zacatek = [&] {
        std::string b(drawing.size(), '\0');
        std::ifstream(big, std::ios::binary).read(b.data(), std::streamsize(b.size()));
        return b;
    };
    const std::string before = zacatek();
    auto r = TLyxRepos::Create(big, omExcl);
    r->HoldInMemory(true);
    EXPECT_FALSE(r->DatF()->HeldWhole()) << "above the ceiling";
    Load(*r, 3);
    ASSERT_TRUE(r->DeleteElement(r->St));
    r->St.ActObj->Post();
    EXPECT_NE(zacatek(), before) << "written at once";
    r->HoldInMemory(false);
    // Deleting takes no number away, and the tail behind the end mark adds no elements.
    EXPECT_EQ(r->Count(), 5);
}

TEST_F(ReposTest, FailedPackLeavesTheDrawing) {
    const std::string name = Write("p.QYD2", BuildDrawing(WithTexts()));
    auto r = TFailingRepos::Open(name);
    Load(*r, 3);
    ASSERT_TRUE(r->DeleteElement(r->St));
    // Puts the deletion on disk first, so that the comparison below shows the effect of the failed
    // packing alone.
    r->FlushData();
    const TBuf before = ReadAllBytes(name);
    EXPECT_THROW(r->PackDatF(), platform::EWriteError);
    EXPECT_EQ(ReadAllBytes(name), before);
    EXPECT_EQ(r->Count(), 5) << "the store goes on with the old file";
    // The last element is still readable, so the store did not lose its address table or its file.
    EXPECT_TRUE(r->ReadElInd(5, *r->St.ActObj));
    EXPECT_EQ(FileCount(Tmp.Root.Path), 2u);
}

TEST_F(ReposTest, ReCreateWithBackup) {
    const TQydSample g1{1, 0, 0, 4, false};
    const TBuf old = BuildDrawing(g1);
    const std::string name = Write("A.QYD", old);
    // Occupies the first backup name, so the old drawing has to move to A_1.QYD and this file must
    // stay as it is.
    Write("A_0.QYD", {'x'});
    const TBuf fresh = BuildDrawing({1, 0, 0, 4, true});
    auto r = TLyxRepos::Create(name, omExcl);
    TBufStream m(Write("fresh.bin", fresh), fmOpenRead, 4096);
    // Leaves the stream in the middle, so the call has to go back to its start by itself.
    m.Seek(100, platform::TSeekOrigin::soBeginning);
    EXPECT_TRUE(r->ReCreate(m, true)) << "from the start of a file stream";
    EXPECT_EQ(r->Count(), 5);
    EXPECT_EQ(r->FeatInd1, 2);
    r.reset();
    EXPECT_EQ(ReadAllBytes(Path("A_0.QYD")), TBuf{'x'});
    const TBuf moved = ReadAllBytes(Path("A_1.QYD"));
    ASSERT_EQ(moved.size(), old.size());
    // Compared from byte 2048 on, so differences in the header do not matter here; the sizes are
    // checked separately.
    EXPECT_TRUE(std::equal(old.begin() + 2048, old.end(), moved.begin() + 2048));
    const TBuf now = ReadAllBytes(name);
    ASSERT_EQ(now.size(), fresh.size());
    EXPECT_TRUE(std::equal(fresh.begin() + 2048, fresh.end(), now.begin() + 2048));
}

TEST_F(ReposTest, Copies) {
    const std::string name = Write("c.QYD2", BuildDrawing(WithTexts()));
    auto r = TLyxRepos::Create(name, omShared);
    Load(*r, 3);
    // The line is marked as deleted but still in the file, which is what separates the two ways of
    // copying below.
    ASSERT_TRUE(r->DeleteElement(r->St));
    struct Case {
        bool systemOnly;
        std::vector<TBuf> records;
    };
    // Copying element by element leaves out the deleted line; with systemOnly just the catalogue
    // follows the header.
    const Case cases[] = {
        {false, {CatalogueRecord(), TextRecordABC(), SymbolRecord113()}},
        {true, {CatalogueRecord()}},
    };
    for (const auto& c : cases) {
        TEMemoryStream m("", fmCreate);
        r->CopyToStream(m, c.systemOnly);
        TBuf got(size_t(m.GetSize()));
        m.Seek(0, platform::TSeekOrigin::soBeginning);
        m.Read(got.data(), int32_t(got.size()));
        const TBuf want = DrawingOf(c.records);
        ASSERT_EQ(got.size(), want.size()) << c.systemOnly;
        EXPECT_TRUE(std::equal(want.begin() + 2048, want.end(), got.begin() + 2048)) << c.systemOnly;
    }
    TEMemoryStream whole("", fmCreate);
    EXPECT_TRUE(r->DatFToStream(&whole));
    // A copy of the data file as it stands keeps the deleted record, so its size is that of the
    // original.
    EXPECT_EQ(whole.GetSize(), int64_t(BuildDrawing(WithTexts()).size()));
    EXPECT_FALSE(r->DatFToStream(nullptr));

    // Without a name the store makes one up, with the prefix and the extension checked below.
    auto w = TLyxRepos::CreateWork(*r);
    EXPECT_EQ(w->Count(), 2) << "header and data records, no elements";
    EXPECT_EQ(w->FeatInd1, 2);
    EXPECT_EQ(platform::ExtractFileName(w->GetFileName()).substr(0, 4), "wQyd");
    EXPECT_EQ(platform::ExtractFileExt(w->GetFileName()), ".QYD2");
    EXPECT_EQ(w->OpenMode(), omShared);
}

TEST_F(ReposTest, CreateTstReadsOnlyTheHeader) {
    const TBuf file = BuildDrawing({});
    const std::string name = Write("t.QYD2", file);
    {
        auto t = TLyxRepos::CreateTst(name);
        EXPECT_EQ(t->Hint(), "Výkres 1");
        // No address table is built, so there are no elements, though values of the header such as
        // the hint and scale are there.
        EXPECT_EQ(t->Count(), 0);
        EXPECT_EQ(t->FPlHdrLen, 6);
        EXPECT_EQ(t->MapScale(), 1000);
        // The change stays in memory: the file is found unchanged after the store is closed.
        t->SetHint("jiný");
    }
    EXPECT_EQ(ReadAllBytes(name), file);
}

TEST_F(ReposTest, OpenModesLock) {
    struct Case {
        uint16_t first, second;
        bool opens;
    };
    // Sharing works between two shared or two reading stores; an exclusive one refuses the others
    // and is refused while another is open.
    const Case cases[] = {
        {omExcl, omRead, false}, {omExcl, omShared, false}, {omShared, omShared, true},
        {omRead, omRead, true},  {omShared, omExcl, false}, {omRead, omExcl, false},
    };
    const std::string name = Write("l.QYD2", BuildDrawing({}));
    for (const auto& c : cases) {
        auto a = TLyxRepos::Create(name, c.first);
        // The second store is dropped at once if it opens, so it does not disturb the next case.
        const std::string err = ErrorText([&] { TLyxRepos::Create(name, c.second); });
        if (c.opens)
            EXPECT_EQ(err, "") << c.first << " " << c.second;
        else
            EXPECT_NE(err.find(platform::FileInUseText), std::string::npos) << c.first << " " << c.second;
    }
}

TEST_F(ReposTest, TestDataRepairsLengthsAndDropsUnknownTypes) {
    TBuf text = TextRecordABC();
    // The stored length says 32 where the body has 28, the two numbers expected in the protocol.
    PutI32(text, 24, 32);
    TBuf unknown = Head(50, 1, 0, 0, PointLim, 8, 0x0102, 0);
    unknown.resize(48);
    struct Case {
        const char* name;
        TBuf file;
        TBuf repaired;
        std::string line;
    };
    // The offset of element 4, right behind the line; the protocol names it in hexadecimal.
    const size_t fourth = LineOfs + LineRecord115().size();
    const Case cases[] = {
        {"wrong length", DrawingOf({CatalogueRecord(), LineRecord115(), text, SymbolRecord113()}),
         BuildDrawing(WithTexts()), platform::Format("4:%x chybná/správná délka=32/28 ", {fourth})},
        {"unknown type",
         DrawingOf({CatalogueRecord(), LineRecord115(), unknown, TextRecordABC(), SymbolRecord113()}),
         BuildDrawing(WithTexts()), platform::Format("4:%x neznámý typ elementu", {fourth})},
    };
    for (const auto& c : cases) {
        const std::string name = Write("t.QYD2", c.file);
        Write("t.dgx", {'d'});
        // Removes the copy of the previous case, so that the one compared below was made in this
        // round.
        std::remove(Path("OprQyd.qyd2").c_str());
        // Opened for reading, because the repair goes into a copy and the drawing itself is not
        // written.
        auto r = TLyxRepos::Create(name, omRead);
        std::vector<std::string> prot;
        EXPECT_TRUE(r->TestData(prot)) << c.name;
        ASSERT_FALSE(prot.empty()) << c.name;
        EXPECT_EQ(prot[0], c.line) << c.name;
        EXPECT_EQ(ReadAllBytes(Path("OprQyd.qyd2")), c.repaired) << c.name;
        EXPECT_EQ(ReadAllBytes(Path("OprQyd.dgx")), TBuf{'d'}) << c.name;
    }

    Write("OprQyd.qyd2", {'k'});
    auto r = TLyxRepos::Create(Write("ok.QYD2", BuildDrawing(WithTexts())), omRead);
    std::vector<std::string> prot;
    // A drawing without errors gives false and an empty protocol, and no copy is made.
    EXPECT_FALSE(r->TestData(prot));
    EXPECT_TRUE(prot.empty());
    EXPECT_EQ(ReadAllBytes(Path("OprQyd.qyd2")), TBuf{'k'}) << "an existing file is never deleted";
}

TEST_F(ReposTest, DatabasePasswordLivesInTheSecretStore) {
    const std::string name = Write("a.QYD2", BuildDrawing({}));
    {
        auto r = TLyxRepos::Create(name, omExcl);
        r->SetDbAlias("KNDB", "TajneHeslo");
        std::string alias, heslo;
        r->GetDbAlias(alias, heslo);
        EXPECT_EQ(alias, "KNDB");
        EXPECT_EQ(heslo, "TajneHeslo");
    }
    const TBuf b = ReadAllBytes(name);
    TDbAlias0 rec;
    std::memcpy(&rec, b.data() + 720, sizeof rec);
    std::string alias, heslo;
    GetDbAlias0(rec, alias, heslo);
    EXPECT_EQ(alias, "KNDB");
    EXPECT_EQ(heslo, "") << "the file keeps fill in place of the password";
    // The bytes are searched as a whole, so the password must not be anywhere in the file. The
    // terminating zero is left out of the pattern.
    EXPECT_EQ(std::search(b.begin(), b.end(), std::begin("TajneHeslo"), std::end("TajneHeslo") - 1), b.end());

    {
        auto r = TLyxRepos::Create(name, omExcl);
        r->Hdr0.hdrM.En_KU = 77;
        // Writing the header again must not lose the alias, and it clears the flag of a header
        // still to be written.
        r->ReWriteHdr0();
        EXPECT_EQ(+DatBytes(*r, 108, 1)[0], 77);
        EXPECT_FALSE(r->RepStat() & rsHdr);
        const TBuf now = DatBytes(*r, 720, 64);
        std::memcpy(&rec, now.data(), sizeof rec);
        GetDbAlias0(rec, alias, heslo);
        EXPECT_EQ(alias, "KNDB") << "the alias stays";
    }
    auto ro = TLyxRepos::Create(name, omRead);
    // A read-only store refuses a new alias but still answers with the password kept before.
    EXPECT_THROW(ro->SetDbAlias("X", "y"), EReposError);
    ro->GetDbAlias(alias, heslo);
    EXPECT_EQ(heslo, "TajneHeslo");
}

TEST_F(ReposTest, LegacyDatabasePasswordMovesOut) {
    TBuf file = BuildDrawing({});
    TDbAlias0 rec = NewDbAlias0();
    // Puts a password into the drawing itself, as opposed to the secret store, and the record into
    // the header at 720.
    SetDbAlias0(rec, "STARY", "stare");
    std::memcpy(file.data() + 720, &rec, sizeof rec);
    const std::string name = Write("l.QYD2", file);
    std::string alias, heslo;
    {
        auto ro = TLyxRepos::Create(name, omRead);
        ro->GetDbAlias(alias, heslo);
        // The password is read from the file, which stays as it is because the store may not
        // write.
        EXPECT_EQ(heslo, "stare");
    }
    EXPECT_EQ(ReadAllBytes(name), file) << "a read-only store leaves the file";
    {
        // Opening for writing is enough to move it: the file then keeps the alias with no
        // password, and a later opening still gets the password.
        auto r = TLyxRepos::Create(name, omExcl);
        r->GetDbAlias(alias, heslo);
        EXPECT_EQ(alias, "STARY");
        EXPECT_EQ(heslo, "stare");
    }
    const TBuf b = ReadAllBytes(name);
    std::memcpy(&rec, b.data() + 720, sizeof rec);
    std::string a2, h2;
    GetDbAlias0(rec, a2, h2);
    EXPECT_EQ(a2, "STARY");
    EXPECT_EQ(h2, "");
    auto again = TLyxRepos::Create(name, omRead);
    again->GetDbAlias(a2, h2);
    EXPECT_EQ(h2, "stare") << "from the secret store";
}

TEST_F(ReposTest, StartEditElem) {
    auto r = TLyxRepos::Create(Write("e.QYD2", BuildDrawing(WithTexts())), omExcl);
    struct Case {
        int64_t ident;
        bool result;
        int32_t edIndex;
    };
    // Identity 0 is accepted and means that no element is edited. Element 2 is the catalogue and 6
    // is past the end, so both are refused; 5 is accepted while 3 is still being edited.
    const Case cases[] = {{0, true, 0}, {2, false, 0}, {6, false, 0}, {3, true, 3}, {5, true, 5}};
    for (const auto& c : cases) {
        TObjIdent2 id;
        id.IDO4 = c.ident;
        EXPECT_EQ(r->StartEditElem(id), c.result) << c.ident;
        EXPECT_EQ(r->EdIndex, c.edIndex) << c.ident;
        // The store's edit state goes together with EdIndex: set when an element is edited,
        // cleared when the index is 0.
        EXPECT_EQ((r->RepStat() & rsEdit) != 0, c.edIndex != 0) << c.ident;
        if (c.edIndex) {
            EXPECT_EQ(Entry(*r, c.edIndex).eStat & eStatEdit, eStatEdit) << c.ident;
        }
    }
}

TEST_F(ReposTest, RepairFixesDimensionValues) {
    TBuf dim = Head(112, 10, 0, 4, PointLim, 160, 0x0102, 0);
    TBuf body(160, 0);
    PutU8(body, 2, 10);
    PutU8(body, 40, 2);
    // The value to repair is at byte 120 of the body, hence at 40 + 120 of the record, where -200
    // is read back.
    PutI32(body, 120, -60000);
    Append(dim, body);
    const std::string name = Write("r.QYD2", DrawingOf({CatalogueRecord(), LineRecord115(), dim}));
    auto r = TLyxRepos::Create(name, omExcl);
    r->Repair();
    EXPECT_EQ(I32At(DatBytes(*r, Entry(*r, 4).eAdr + 40 + 120, 4), 0), -200);
    // No element is added or dropped by the repair.
    EXPECT_EQ(r->Count(), 4);
}

TEST_F(ReposTest, CatalogueAndNamedFeatures) {
    int32_t initCalls = 0;
    ReposPorts().InitIsEdLineVFK = [&](TFeatureQYD&) { ++initCalls; };
    const std::vector<TFeatureRec> feats = {
        Feature(1, Fea_Line, "Hranice", 1),       Feature(2, Fea_Point, "3.01", 0, 301, 6),
        Feature(3, Fea_Point, "ID PÚ"),           Feature(4, Fea_Point, "Zrušeno", 0, 77),
        Feature(5, Fea_Point, "4.02", 0, 402, 8),
    };
    auto r =
        TLyxRepos::Create(Write("f.QYD2", DrawingOf({CatalogueRecordOf(feats), LineRecord115()})), omExcl);
    EXPECT_TRUE(r->JeFeat);
    EXPECT_EQ(r->IdfIdOpu, 3);
    EXPECT_EQ(r->IdfZrus2, 4);
    EXPECT_EQ(r->symbZrus2, 77);
    EXPECT_EQ(r->IdfZrus1, 0);
    // The table is indexed by land kind minus 2 and holds the feature's number, so kind 13 is at
    // 11.
    EXPECT_EQ(r->ZnKultIDF[0], 2) << "land kind 2";
    EXPECT_EQ(r->ZnKultIDF[11], 5) << "land kind 13";
    // One more than the five features, so that a feature's number is its bit.
    EXPECT_EQ(r->FUsedFeat.Size(), 6);
    EXPECT_TRUE(r->FUsedFeat.GetBit(1));
    EXPECT_TRUE(r->BLineTets.GetBit(1));
    EXPECT_EQ(initCalls, 1);

    std::vector<TKultRec> kult;
    r->InitKultList(kult);
    ASSERT_EQ(kult.size(), 2u);
    EXPECT_EQ(kult[0].Name.Str(), "3.01");
    // The list leads back from a feature to its land kind: 2 gives 2, 5 gives 13, and a feature
    // that is not in it gives 0.
    EXPECT_EQ(TAbstractRepos::KultListIDFtoKult(kult, 2), 2);
    EXPECT_EQ(TAbstractRepos::KultListIDFtoKult(kult, 5), 13);
    EXPECT_EQ(TAbstractRepos::KultListIDFtoKult(kult, 9), 0);

    EXPECT_TRUE(r->FeatGotoName("ID PÚ"));
    EXPECT_EQ(r->aIDF(), 3);
    EXPECT_FALSE(r->FeatGotoName("nic"));
    r->SetaIDF(2);
    EXPECT_EQ(r->aFeat().Name.Str(), "3.01");
    // A number the catalogue does not have leaves no feature current.
    r->SetaIDF(99);
    EXPECT_EQ(r->aIDF(), 0);

    r->LFeaM->IsEdLineVFK.SetBit(1, true);
    r->SetaIDF(1);
    EXPECT_TRUE(r->IsEditLineVFK());
    r->FAFeat.MskT.M = 0x20u << 16; // a mask word with one of 0x3E0
    EXPECT_FALSE(r->IsEditLineVFK());
}

TEST_F(ReposTest, DatabaseLinksOfAttributes) {
    TBuf text = TextRecordABC();
    // The field at byte 30 holds the length of the attributes and has to agree with the ten bytes
    // appended next.
    PutU16(text, 30, 10);
    Append(text, TBuf{10, 0, 0x01, 0x40, 7, 0, 42, 0, 0, 0});
    TBuf gone = TextRecordABC();
    PutU8(gone, 0, 17 | 0x80);
    PutU16(gone, 30, 10);
    Append(gone, TBuf{10, 0, 0x01, 0x40, 7, 0, 43, 0, 0, 0});
    auto r = TLyxRepos::Create(Write("k.QYD2", DrawingOf({CatalogueRecord(), text, gone})), omExcl);
    // Stays at -2 until the links are first built; -1 afterwards.
    EXPECT_EQ(r->ActDbLnk0, -2);
    r->SetDbLnk0();
    EXPECT_EQ(r->ActDbLnk0, -1);
    int32_t iz = 0, ik = 0;
    ASSERT_TRUE(r->DbLnk0->GetLinkInd(6513, 7, 42, iz, ik));
    // The first and the last hit are the same, so exactly one link was found.
    EXPECT_EQ(ik, iz);
    EXPECT_EQ(r->DbLnk0->GetElInd(iz), 3);
    EXPECT_FALSE(r->DbLnk0->GetLinkInd(6513, 7, 43, iz, ik)) << "deleted elements add nothing";
}

TEST_F(ReposTest, DrawingAppearance) {
    struct TSource : TReposSource {
        void MakeFeatureVisible(uint16_t) override {}
        void UpdateViewTree(const TDRect&, bool add) override { (add ? Adds : Removes)++; }
        void ModEditVFKChanged(bool) override {}
        int32_t FeatMode() const override { return Mode; }
        // Gives the entry back as the colour, so the expected value of mode 1 shows which entry
        // was asked for.
        uint8_t LevelColor(int32_t entry) const override { return uint8_t(entry); }
        // Changes just the pen width, which makes it visible in which modes the source is
        // consulted: 3 and 4 below.
        void AdjustDispHdr(const TElemObj&, TDispHdr& dh) override { dh.PenW = 7; }
        int32_t Mode = 0, Adds = 0, Removes = 0;
    } src;
    auto r = TLyxRepos::Create(Write("o.QYD2", BuildDrawing({})), omExcl);
    TElemObj& el = Load(*r, 3);
    struct Case {
        int32_t mode;
        uint8_t penC, penW;
    };
    const Case cases[] = {{0, 3, 1}, {1, 127 - 10, 1}, {2, 15, 1}, {3, 3, 7}, {4, 3, 7}};
    r->FGds = &src;
    for (const auto& c : cases) {
        src.Mode = c.mode;
        EXPECT_TRUE(r->ObjToMemObj(el)) << c.mode;
        // The appearance is worked out into DhElem; the element is used again for the next mode.
        EXPECT_EQ(+r->DhElem.PenC, c.penC) << c.mode;
        EXPECT_EQ(+r->DhElem.PenW, c.penW) << c.mode;
    }
    EXPECT_EQ(r->FFillAtrRec.fStat, 0) << "no fill attributes, no fill";
    r->FillAtrObj = std::make_unique<TFillAtrObj>(*r);
    r->FillAtrObj->SetSize();
    // The record belongs to element 3. Its first byte has bit 7 set, which makes the element not
    // to be drawn; without that bit it is drawn with the same fill.
    r->FillAtrObj->SetFillAtrRec(3, {0x81, 6, 2});
    EXPECT_FALSE(r->ObjToMemObj(el)) << "a fill with bit 7";
    EXPECT_EQ(r->FFillAtrRec.fCol, 6) << "the element's fill record is fetched";
    r->FillAtrObj->SetFillAtrRec(3, {0x01, 6, 2});
    EXPECT_TRUE(r->ObjToMemObj(el));
    EXPECT_EQ(uint16_t(r->FFillAtrRec.fStyl), 2);

    EXPECT_TRUE(r->DeleteElement(r->St));
    // A deletion takes the element out of the source's view tree and an undeletion puts it back,
    // once each.
    EXPECT_EQ(src.Removes, 1);
    EXPECT_TRUE(r->UnDeleteElement(r->St));
    EXPECT_EQ(src.Adds, 1);
    r->FGds = nullptr;
}

TEST_F(ReposTest, ReadOnlyStoresWriteNothing) {
    // The editing password is not asked for in this mode; reading is all that is wanted.
    const TBuf file = WithPasswords(BuildDrawing(WithTexts()), "", "tajne");
    const std::string name = Write("ro.QYD2", file);
    {
        auto r = TLyxRepos::Create(name, omRead);
        ASSERT_EQ(r->ModOpen(), moReadOnly);
        EXPECT_THROW(r->PackDatF(), EReposError);
        TEMemoryStream m("", fmCreate);
        // Answers false, while packing throws; setting the hint, writing the header and flushing
        // pass without an error.
        EXPECT_FALSE(r->ReCreate(m, false));
        r->SetHint("jiný");
        r->ReWriteHdr0();
        r->FlushData();
        TElemObj& el = Load(*r, 4);
        el.ElStat |= esHead;
        EXPECT_ANY_THROW(r->SaveElement(el, true));
    }
    // Compared after the store is closed, so closing must not write either.
    EXPECT_EQ(ReadAllBytes(name), file);
}

TEST_F(ReposTest, SampleDrawingHasItsCatalogue) {
    auto r = TLyxRepos::Create(Write("s.QYD2", BuildDrawing({})), omExcl);
    EXPECT_TRUE(r->JeFeat);
    ASSERT_EQ(r->LFeaM->Count(), 1);
    r->SetaIDF(1);
    EXPECT_EQ(r->aFeat().Name.Str(), "Hranice");
    EXPECT_EQ(+r->aFeat().TopN, 1);
    TDRect none;
    InitDRectEmpty(none);
    // Empty limits do not restrict the walk. It goes on until the line, element 3, is current in
    // x_St.
    r->StartObjekty(none, true, r->x_St);
    while (r->NextObjekt(r->x_St) && r->x_St.ActObj->ElInd != 3) {
    }
    EXPECT_EQ(r->x_St.ActObj->ElFeat.Name.Str(), "Hranice") << "the line's feature";
    EXPECT_TRUE(r->FeatGotoName("Hranice"));
    EXPECT_EQ(r->aIDF(), 1);
}

TEST_F(ReposTest, DamagedCatalogueFromTheProgramFolder) {
    const std::string app = Path("app");
    ASSERT_TRUE(platform::ForceDirectories(app + "/sub"));
    StartupCtx().ProgramFileName = app + "/tarvo";
    auto withHint = [](const char* hint) {
        TBuf b = CatalogueBody();
        // Clears the whole field of 16 bytes first, so nothing of the sample's own hint is left
        // behind a shorter one.
        std::fill(b.begin() + 36, b.begin() + 52, 0);
        PutBytes(b, 36, hint);
        return b;
    };
    struct Case {
        const char* name;
        const char* hint;
        std::string binFile; // written with the good catalogue
        uint16_t mode;
        bool otherHeader, loaded, rewritten;
    };
    // The hint's extension is replaced by BIN and the name is looked up in the program's folder in
    // any case. A hint with a folder or a drive is not followed even if such a file exists, and
    // the file's header has to match the damaged one's.
    const Case cases[] = {
        {"matching file, another case", "test.txt", app + "/Test.bin", omExcl, false, true, true},
        {"read only", "test.txt", app + "/TEST.BIN", omRead, false, true, false},
        {"parent folder", "../x", Path("x.BIN"), omExcl, false, false, false},
        {"a folder in the hint", "sub/test.txt", app + "/sub/test.BIN", omExcl, false, false, false},
        {"a drive in the hint", "c:test.txt", app + "/c:test.BIN", omExcl, false, false, false},
        {"another header", "test.txt", app + "/test.BIN", omExcl, true, false, false},
        {"no file", "jiny.txt", "", omExcl, false, false, false},
    };
    for (const auto& c : cases) {
        const TBuf good = withHint(c.hint);
        TBuf bad = good;
        // Flipping the last byte spoils the check sum and leaves the length as it was, so the good
        // catalogue fits over the damaged one.
        bad.back() ^= 0xFF; // the stream's check sum
        const TBuf rec = [&] {
            TBuf r = Head(126, 1, 0, 0, EmptyLim, int32_t(bad.size()), 0x8000, 0);
            Append(r, bad);
            return r;
        }();
        const TBuf file = DrawingOf({rec, LineRecord115()});
        if (!c.binFile.empty()) {
            TBuf bin = good;
            if (c.otherHeader)
                PutU16(bin, 10, 2);
            WriteAllBytes(c.binFile, bin);
        }
        const std::string name = Write("d.QYD2", file);
        {
            auto r = TLyxRepos::Create(name, c.mode);
            EXPECT_EQ(r->JeFeat, c.loaded) << c.name;
            EXPECT_EQ(r->LFeaM->Count(), c.loaded ? 1 : 0) << c.name;
        }
        const TBuf after = ReadAllBytes(name);
        ASSERT_EQ(after.size(), file.size()) << c.name << ": the record keeps its length";
        TBuf expect = file;
        // A store opened for writing also repairs the drawing: the good catalogue replaces the
        // damaged one behind the head of its record. Otherwise every byte behind the header stays.
        if (c.rewritten)
            std::copy(good.begin(), good.end(), expect.begin() + 2048 + 40);
        EXPECT_EQ(TBuf(after.begin() + 2048, after.end()), TBuf(expect.begin() + 2048, expect.end()))
            << c.name;
        // Removed so that a later case cannot find the catalogue of this one.
        if (!c.binFile.empty())
            std::remove(c.binFile.c_str());
    }
}

// A drawing made under an older catalogue whose feature had no colour of its own: opened for writing
// beside the installation's newer catalogue, which gives the feature a colour, its elements take it.
TEST_F(ReposTest, OpeningRecoloursTheElementsOfAFeatureTheNewerCatalogueColours) {
    const std::string app = Path("inst");
    ASSERT_TRUE(platform::ForceDirectories(app));
    StartupCtx().ProgramFileName = app + "/tarvo";
    // The copy is taken before the colours are set, so the two features differ in colour alone.
    TFeatureRec old = Feature(1, Fea_Line, "HP 219"), coloured = old;
    old.dh.PenC = 3; // the colour the line was made with (LineRecord115)
    coloured.dh.PenC = 1;
    WriteAllBytes(app + "/LyxFeat.bin", CatalogueBodyOf({coloured}, 3));
    const std::string name = Write("d.QYD2", DrawingOf({CatalogueRecordOf({old}, 2), LineRecord115()}));
    // Reading comes first, because the opening for writing changes the colour for good.
    for (const uint16_t mode : {omRead, omExcl}) {
        auto r = TLyxRepos::Create(name, mode);
        uint8_t pen = 0;
        r->StartObjekty(NoLimits(), true, r->wSt);
        while (r->NextObjektRO(r->wSt))
            if (r->wSt.ActObj->TypEl() == 115)
                pen = r->wSt.ActObj->dh().PenC;
        EXPECT_EQ(+pen, mode == omRead ? 3 : 1) << "read only: " << (mode == omRead);
    }
}

TEST_F(ReposTest, OpeningTakesANewerCatalogueOfTheInstallation) {
    const std::string app = Path("inst");
    ASSERT_TRUE(platform::ForceDirectories(app));
    StartupCtx().ProgramFileName = app + "/tarvo";
    const std::string bin = app + "/LyxFeat.bin";
    const TBuf file = DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Stará")}, 2), LineRecord115()});
    const struct {
        const char* name;
        int32_t binVerze; // 0: no file, -1: a file too short for its header
        uint16_t mode;
        uint16_t verze;
    } cases[] = {
        {"newer", 5, omExcl, 5},     {"as new", 2, omExcl, 2},  {"older", 1, omExcl, 2},
        {"read only", 5, omRead, 2}, {"no file", 0, omExcl, 2}, {"too short", -1, omExcl, 2},
    };
    for (const auto& c : cases) {
        // Clears away the file of the previous case, so that the case without one really has none.
        std::remove(bin.c_str());
        if (c.binVerze > 0)
            WriteAllBytes(bin, CatalogueBodyOf({Feature(1, Fea_Line, "Nová")}, uint16_t(c.binVerze)));
        else if (c.binVerze < 0)
            WriteAllBytes(bin, TBuf(3, 0));
        // A missing file and one too short for its header both give -1.
        EXPECT_EQ(ReposPorts().StdCatalogVerze(), c.binVerze > 0 ? c.binVerze : -1) << c.name;
        auto r = TLyxRepos::Create(Write("d.QYD2", file), c.mode);
        // The installation's catalogue is taken when its version is greater than the drawing's 2
        // and the store can write; an equal version changes nothing.
        EXPECT_EQ(r->LFeaM->Verze(), c.verze) << c.name;
        EXPECT_EQ(r->LFeaM->GotoName("Nová"), c.verze == 5) << c.name;
    }
}
