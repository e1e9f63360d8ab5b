/*
 * Exercises the reader of font libraries on small files that each test writes into its own
 * directory, often with bytes altered afterwards. A library object reads the directory of fonts,
 * LoadAt then loads one font by its position, and the tests question that font about characters,
 * text sizes, symbol names and elements. Load state is kept in three places that have to agree:
 * the font itself, its directory entry and the library's table ResInd, where 1 stands for listed
 * and 3 for loaded. Fonts write back to their library on release, so the library has to outlive
 * them. The closing tests expect damaged data to end in a read error or an empty walk.
 */
#include "formats/GdsResF.h"

#include "GdsFontFixtures.h"
#include "platform/Format.h"
#include "platform/Stream.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace tarvo {
namespace {

using test::TTestDir;

// A library whose fonts are loaded by the test itself.
class TTestLibrary : public TGdsResFile {
public:
    using TGdsResFile::TGdsResFile;
    // Lets a test put the library into the state in which releasing a font no longer touches the
    // tables.
    void SetDestroying() { FDestroying = true; }
};

// The font holds a pointer to lib, so callers must drop it before lib goes; an error from the load
// passes through and the half-made font is freed.
std::unique_ptr<TGdsFontM> LoadAt(TGdsResFile& lib, int32_t pos) {
    auto f = std::make_unique<TGdsFontM>(&lib);
    f->GdsLoadFont(pos);
    return f;
}

// The default single element serves tests that care only about names and ids. The id is
// independent of the symbol's position in the font.
TDrsSymbol Symbol(const std::string& name, uint16_t id, std::vector<TDrsElem> elems = {{1, 0, {0, 0, 1, 1}}}) {
    return {name, id, std::move(elems)};
}

// Opening

TEST(GdsResFile, Directory) {
    TTestDir dir;
    struct Case {
        std::vector<std::string> names;
        std::string key;
        int32_t found;
    };
    // The third case has two names that match when case is ignored, accented letters included; the
    // first one wins, at index 1.
    const Case cases[] = {
        {{}, "PLAN", -1},
        {{"PLAN"}, "Plan", 0},
        {{"X", "plán", "PLÁN"}, "Plán", 1},
        {{"X", "Y"}, "Z", -1},
    };
    for (const Case& c : cases) {
        TDrsWriter w;
        // Ids start at 10 so that an id can't be mistaken for an index: with two fonts, index 1
        // has id 11.
        for (size_t i = 0; i < c.names.size(); ++i)
            w.AddFont(test::TextFontAB(uint16_t(i + 10), c.names[i]));
        TGdsResFile lib(test::WriteLibrary(dir, w), 0x6E46);
        const int32_t n = static_cast<int32_t>(c.names.size());
        EXPECT_EQ(lib.Count(), n);
        EXPECT_EQ(lib.TxIdToIndex(c.key), c.found) << c.key;
        EXPECT_EQ(lib.IndexToID(-1), -1);
        EXPECT_EQ(lib.IndexToID(n), -1);
        if (n > 0) {
            EXPECT_EQ(lib.IndexToID(n - 1), n - 1 + 10);
        }
        EXPECT_EQ(lib.FileName(), dir.Path + "/gdsfont.drs");
    }
}

TEST(GdsResFile, RunTimeBytesOfTheFileAreIgnored) {
    TTestDir dir;
    TDrsWriter w;
    // Fills the entry's fields with junk. The status and the font reference must be set afresh on
    // opening, or a stale reference could pass for a loaded font, while w0 and x12 are kept as
    // written.
    for (int i = 0; i < 3; ++i)
        w.AddFont(test::TextFontAB(uint16_t(i)), {0x1234, {0xBEEF, 0xDEAD}, 77, 0x7F7F7F7F});
    TGdsResFile lib(test::WriteLibrary(dir, w), 0);
    for (int32_t i = 0; i < 3; ++i) {
        const TGdsResEntry* e = lib.Entry(i);
        EXPECT_EQ(e->St.Ind, i);
        EXPECT_EQ(e->St.stat, 1);
        EXPECT_EQ(e->FontRef, 0);
        EXPECT_EQ(e->w0, 0x1234);
        EXPECT_EQ(e->x12, 77);
        EXPECT_EQ(lib.EntryFont(i), nullptr);
    }
}

TEST(GdsResFile, ShortOrMissingFileRaises) {
    TTestDir dir;
    TDrsWriter w;
    w.AddFont(test::TextFontAB());
    w.AddFont(test::TextFontAB(1));
    std::vector<uint8_t> bytes = w.Bytes();
    // The directory lies at the end of the file, so one missing byte cuts its last entry short.
    bytes.resize(bytes.size() - 1);
    const std::string name = dir.Write("short.drs", test::AsString(bytes));
    std::unique_ptr<TGdsResFile> lib;
    EXPECT_THROW(lib = std::make_unique<TGdsResFile>(name, 0), platform::EReadError);
    // The constructor threw before the assignment, so the pointer is still null.
    EXPECT_EQ(lib, nullptr);
    EXPECT_THROW(TGdsResFile(dir.Write("head.drs", "FnFn"), 0), platform::EReadError);
    EXPECT_THROW(TGdsResFile(dir.Path + "/none.drs", 0), platform::EFOpenError);
}

// Headers

TEST(TFontHDR, FieldsOfBothKindsAtTheirOffsets) {
    // Hand-laid headers: the field number k holds 100 + k.
    const std::vector<std::pair<const char*, int>> fieldsFn = {
        {"ID", 2}, {"SizeHdr", 4}, {"CodePg", 6}, {"Typ", 8}, {"nChar", 10}, {"minChar", 12}, {"maxChar", 14},
        {"FontVel", 16}, {"defChar", 18}, {"OfsLen", 28}, {"VecLen", 32}, {"PomLen", 36}, {"Fast", 40},
        {"Kom", 42}};
    const std::vector<std::pair<const char*, int>> fieldsFN = {
        {"ID", 2}, {"CodePg", 4}, {"Typ", 6}, {"nChar", 8}, {"minChar", 10}, {"defChar", 12}, {"FontVel", 14},
        {"OfsLen", 24}, {"VecLen", 28}, {"PomLen", 32}, {"Fast", 36}, {"Kom", 38}};
    // Mind the flag: true selects the kind signed "FN" with the 2216 byte header, false the "Fn"
    // kind with 172 bytes.
    for (const bool fn : {false, true}) {
        TFontHDR h;
        h.ResTyp = fn ? GdsSigFN : GdsSigFn;
        h.Ffhdr.assign(fn ? 2216 : 172, 0);
        h.Ffhdr[0] = 'F';
        h.Ffhdr[1] = fn ? 'N' : 'n';
        const auto& fields = fn ? fieldsFN : fieldsFn;
        // A different value in each field exposes a getter that reads a neighbour: FontVel is
        // entry 6 of the FN list, so offset 14 holds 106 and the getter must return 106.
        for (size_t k = 0; k < fields.size(); ++k)
            h.Ffhdr[size_t(fields[k].second)] = uint8_t(100 + k);
        h.Ffhdr[fn ? 2088 : 44] = 'N';
        h.Ffhdr[fn ? 16 : 20] = 7; // MaxCell.X1
        const std::map<std::string, int64_t> got = {
            {"ID", h.ID()},           {"CodePg", h.CodePg()},   {"Typ", h.Typ()},
            {"nChar", h.nChar()},     {"minChar", h.minChar()}, {"maxChar", h.maxChar()},
            {"FontVel", h.FontVel()}, {"defChar", h.defChar()}, {"OfsLen", h.OfsLen()},
            {"VecLen", h.VecLen()},   {"PomLen", h.PomLen()},   {"Fast", h.Fast()},
            {"Kom", h.Kom()}};
        for (size_t k = 0; k < fields.size(); ++k)
            if (std::string(fields[k].first) != "SizeHdr") {
                EXPECT_EQ(got.at(fields[k].first), int64_t(100 + k)) << fields[k].first << " " << fn;
            }
        // The Fn header stores 101 in this field, yet the size reported is the real length of the
        // header.
        EXPECT_EQ(h.SizeHdr(), fn ? 2216 : 172);
        // The FN layout has no such field and answers 0; in the Fn layout it is entry 6, hence
        // 106.
        EXPECT_EQ(h.maxChar(), fn ? 0 : 106);
        EXPECT_EQ(h.TxID()[0], 'N');
        EXPECT_EQ(h.MaxCell()[0], 7);

        TFontHDR copy;
        h.CopyTo(copy);
        EXPECT_EQ(copy.Ffhdr, h.Ffhdr) << fn;
    }
}

// Loading

TEST(TGdsFontM, BothHeaderKindsGiveTheSameCharacters) {
    TTestDir dir;
    TDrsFont fn = test::TextFontAB(4);
    fn.Desc['A'].ID = 9;
    fn.Desc['A'].r1 = 3;
    fn.Desc['A'].CharP = 11;
    TDrsFont old = fn;
    // Same content written with the other header; only the id differs, so that both fonts fit in
    // one library.
    old.OldKind = true;
    old.ID = 5;
    TDrsWriter w;
    w.AddFont(fn);
    w.AddFont(old);
    TGdsResFile lib(test::WriteLibrary(dir, w), 0);
    auto a = LoadAt(lib, 0);
    auto b = LoadAt(lib, 1);
    EXPECT_EQ(a->fhdr.SizeHdr(), 172);
    EXPECT_EQ(b->fhdr.SizeHdr(), 2216);
    EXPECT_EQ(a->fhdr.maxChar(), 255);
    EXPECT_EQ(b->fhdr.maxChar(), 0);
    ASSERT_EQ(a->CharD.size(), 256u);
    ASSERT_EQ(b->CharD.size(), 256u);
    for (size_t c = 0; c < 256; ++c) {
        // The old kind doesn't carry ID, r1 and r2, so they are cleared in a copy before the bytes
        // are compared; 'A' was given values there to show that the new kind keeps them.
        TGdsCharDesc d = a->CharD[c];
        d.ID = d.r1 = d.r2 = 0;
        EXPECT_EQ(std::memcmp(&d, &b->CharD[c], sizeof d), 0) << c;
    }
    EXPECT_EQ(a->CharD['A'].ID, 9);
    EXPECT_EQ(a->VO, b->VO);
    EXPECT_EQ(a->VC, b->VC);
    const int64_t body = a->fhdr.OfsLen() + a->fhdr.VecLen() + a->fhdr.PomLen();
    // New fonts store 256 descriptors of 14 bytes after the 172 byte header; in old ones the
    // descriptors are already within the 2216 bytes, so nothing is added for them.
    EXPECT_EQ(a->GetSize(), body + 172 + 14 * 256);
    EXPECT_EQ(b->GetSize(), body + 2216);
    for (const auto* f : {a.get(), b.get()}) {
        // All three records of the state must change together on loading.
        EXPECT_EQ(lib.ResInd[f->FontID()].stat, 3);
        EXPECT_EQ(lib.Entry(f->FS.Ind)->St.stat, 3);
        EXPECT_EQ(lib.EntryFont(f->FS.Ind), f);
        EXPECT_EQ(f->FS.stat, 3);
        EXPECT_EQ(f->FontName(), "TEXT");
    }
}

TEST(TGdsFontM, LoadErrorsNameThePositionAndTheFile) {
    TTestDir dir;
    TDrsWriter w;
    w.AddFont(test::TextFontAB(0));
    std::vector<uint8_t> bad = DrsFontBytes(test::TextFontAB(7));
    // Spoils the signature but leaves the directory entry intact, so the library opens and only
    // loading this font fails.
    bad[0] = 'X';
    bad[1] = 'Y';
    w.AddRaw(7, "BAD", bad);
    w.AddFont(test::TextFontAB(2));
    const std::string name = test::WriteLibrary(dir, w);
    TGdsResFile lib(name, 0);
    struct Case {
        int32_t pos;
        std::string message;
    };
    // An index outside the directory is reported alone, while a bad font is reported as
    // position/id, here 1/7. A carriage return separates the text from the file name.
    const Case cases[] = {
        {3, "Chybný index fontu 3\r" + name},
        {-1, "Chybný index fontu -1\r" + name},
        {1, "Chybný font  1/7\r" + name},
    };
    for (const Case& c : cases) {
        TGdsFontM f(&lib);
        try {
            f.GdsLoadFont(c.pos);
            ADD_FAILURE() << c.pos;
        } catch (const GdsResError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // A failed load leaves the font unloaded, and the entry checked below stays at 1 with no
        // font attached.
        EXPECT_EQ(f.FS.stat, 0);
    }
    EXPECT_EQ(lib.Entry(1)->St.stat, 1);
    EXPECT_EQ(lib.EntryFont(1), nullptr);
}

TEST(TGdsFontM, IdsAboveTheSlotsWriteNoSlot) {
    TTestDir dir;
    TDrsWriter w;
    w.AddFont(test::TextFontAB(300, "BIG"));
    TGdsResFile lib(test::WriteLibrary(dir, w), 0);
    // The whole table is compared, so a write to a wrapped slot would show too: 300 cut to a byte
    // is 44.
    const std::array<TResStatM, 256> before = lib.ResInd;
    auto f = LoadAt(lib, 0);
    EXPECT_EQ(std::memcmp(before.data(), lib.ResInd.data(), sizeof before), 0);
    EXPECT_EQ(lib.Entry(0)->St.stat, 3);
    EXPECT_EQ(lib.TxIdToIndex("big"), 0);
}

TEST(TGdsFontM, ReleaseClearsTheLoadedState) {
    TTestDir dir;
    TDrsWriter w;
    w.AddFont(test::TextFontAB(3));
    TTestLibrary lib(test::WriteLibrary(dir, w), 0);
    // The temporary font is loaded and released in one statement, which must bring each record
    // back to its state before loading.
    LoadAt(lib, 0).reset();
    EXPECT_EQ(lib.ResInd[3].stat, 1);
    EXPECT_EQ(lib.Entry(0)->St.stat, 1);
    EXPECT_EQ(lib.EntryFont(0), nullptr);

    auto f = LoadAt(lib, 0);
    // While the library is being destroyed a font must leave the tables alone, so they still say 3
    // after the release.
    lib.SetDestroying();
    f.reset();
    EXPECT_EQ(lib.ResInd[3].stat, 3);
    EXPECT_EQ(lib.Entry(0)->St.stat, 3);
}

// Characters

TEST(TGdsFontM, SparseFontsSearchTheirDescriptors) {
    TTestDir dir;
    struct Case {
        int used;
        bool mapping;
    };
    // Of 300 descriptors, 280 in use are taken as dense and 200 as sparse; only the sparse font is
    // searched by code.
    for (const Case c : {Case{280, false}, Case{200, true}}) {
        TDrsFont f;
        f.TxID = "SPARSE";
        f.nChar = 300;
        f.maxChar = 0;
        f.Desc.resize(300);
        // Descriptor i serves code 1000 + 3i, ordered by code.
        for (int i = 0; i < c.used; ++i) {
            f.Desc[size_t(i)].iCh = uint16_t(1000 + 3 * i);
            f.Desc[size_t(i)].CellW = 50;
        }
        TDrsWriter w;
        w.AddFont(f);
        TGdsResFile lib(test::WriteLibrary(dir, w), 0);
        auto font = LoadAt(lib, 0);
        EXPECT_EQ(font->Mapping, c.mapping) << c.used;
        if (c.mapping) {
            EXPECT_EQ(font->PodejICH(1000), 0);
            // With 200 used, the last code is 1000 + 3 x 199 = 1597, found at 199. Code 1001 falls
            // between two neighbours and 5 lies before the first, so both give GdsNoChar.
            EXPECT_EQ(font->PodejICH(uint16_t(1000 + 3 * (c.used - 1))), c.used - 1);
            EXPECT_EQ(font->PodejICH(1001), GdsNoChar);
            EXPECT_EQ(font->PodejICH(5), GdsNoChar);
        } else {
            // Without mapping the code comes back unchanged, even though the font has only 300
            // descriptors, so the result still needs a range check before it is used as an index.
            EXPECT_EQ(font->PodejICH(1001), 1001);
        }
    }
}

TEST(TGdsFontM, CharacterStart) {
    TTestDir dir;
    TDrsFont f = test::TextFontAB();
    // Codes 1 and 2 point at the empty offset entry 0, code 2 with ink 5; '?' is the default.
    f.Desc[1] = {0, 0, 0, 0, 40, 0, 0};
    f.Desc[2] = {0, 0, 0, 5, 40, 0, 0};
    f.SetGlyph('?', test::Stroke({{0, 0}, {1, 1}}), 77, 0);
    f.defChar = '?';
    TDrsWriter w;
    w.AddFont(f);
    TGdsResFile lib(test::WriteLibrary(dir, w), 0);
    auto font = LoadAt(lib, 0);
    struct Case {
        uint8_t code;
        bool ok;
        uint16_t desc;
    };
    // Code 2 stays itself because it has ink, while 1, 'Z' and 200 fall back to '?'. The space
    // reports nothing to draw, but its own descriptor is still selected.
    const Case cases[] = {
        {'A', true, 'A'}, {2, true, 2}, {1, true, '?'}, {'Z', true, '?'}, {200, true, '?'}, {' ', false, ' '},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font->StartChar(c.code), c.ok) << int(c.code);
        EXPECT_EQ(font->iCH, c.desc) << int(c.code);
    }
    ASSERT_TRUE(font->StartChar('A'));
    TGlyphWalk g = font->Glyph();
    ASSERT_TRUE(g.Next());
    EXPECT_EQ(g.Kind(), 1);
    ASSERT_EQ(g.Count(), 3);
    // V is the first coordinate of a point and U the second; index 1 is the second of the stroke's
    // three points.
    EXPECT_EQ(g.V(1), 50);
    EXPECT_EQ(g.U(1), 100);
    EXPECT_FALSE(g.Next());

    // With -1 there is no default to fall back on, so an undefined character fails.
    font->fhdr.SetdefChar(-1);
    EXPECT_FALSE(font->StartChar('Z'));
}

// The diameter sign takes its code only in a font that draws it and recodes nothing.
TEST(TGdsFontM, CodePages) {
    TTestDir dir;
    struct Case {
        uint16_t cp;
        bool diameter; // the font has the glyph
        std::string out;
    };
    // The first and third fonts have the diameter glyph and still answer '?', because they recode
    // the text. Code page 0 strips the accent, giving a plain "c".
    const Case cases[] = {{852, true, "\x9F?"},
                          {867, false, "\x87?"},
                          {0, true, "c?"},
                          {1250, false, "\xE8?"},
                          {1250, true, "\xE8\x81"}};
    for (const Case& c : cases) {
        TDrsFont f = test::TextFontAB();
        f.CodePg = c.cp;
        if (c.diameter)
            f.SetGlyph(GdsDiameterCode, test::Stroke({{0, 0}, {100, 100}}), 100, 0);
        TDrsWriter w;
        w.AddFont(f);
        TGdsResFile lib(test::WriteLibrary(dir, w), 0);
        EXPECT_EQ(LoadAt(lib, 0)->Recode("č\u2300"), c.out) << c.cp << " " << c.diameter;
    }
}

// Sizes and names

TEST(TGdsFontM, TextSize) {
    TTestDir dir;
    TDrsWriter w;
    w.AddFont(test::TextFontAB());
    TGdsResFile lib(test::WriteLibrary(dir, w), 0);
    auto font = LoadAt(lib, 0);
    struct Case {
        std::string text;
        double ext;
        TDPoint size;
        int32_t nr;
    };
    // B ends a line at 110 but moves the next character on by 120: "BA" is 120 + 100 = 220, and
    // "AB" with ext 10 is 100 + 10 + 110 = 220. Each further line adds 150 to the height, "\r\n"
    // counts as one break, and empty text is still one line.
    const Case cases[] = {
        {"", 10, {0, 100}, 1},
        {"AB", 10, {220, 100}, 1},
        {"A\nB", 0, {110, 250}, 2},
        {"AA\r\nB", 0, {200, 250}, 2},
        {"BA", 0, {220, 100}, 1},
        {"AZ", 0, {200, 100}, 1}, // a missing character advances by the last width
    };
    for (const Case& c : cases) {
        int32_t nr = 0;
        const TDPoint s = font->TextSize(c.text, c.ext, nr);
        EXPECT_DOUBLE_EQ(s.X, c.size.X) << c.text;
        EXPECT_DOUBLE_EQ(s.Y, c.size.Y) << c.text;
        EXPECT_EQ(nr, c.nr) << c.text;
    }
}

TEST(TGdsFontM, SizeCoefficientAndNames) {
    TTestDir dir;
    TDrsFont text = test::TextFontAB();
    // The length is passed explicitly because the text has a zero byte inside. Fast and Kom are
    // offsets into it: 5 is the "F", 6 the "Q".
    text.NameArea = std::string("NAME\0FQ", 7);
    text.Fast = 5;
    text.Kom = 6;
    TDrsFont sym = test::SymbolFont({Symbol("A", 1), Symbol("B", 2)});
    TDrsWriter w;
    w.AddFont(text);
    w.AddFont(sym);
    std::vector<uint8_t> bytes = w.Bytes();
    // Symbol entries take 20 bytes, so 41 bytes still count as two symbols and the odd byte is
    // dropped.
    test::PutAt<int32_t>(bytes, size_t(w.ResourceOffset(1)) + 28, 41); // OfsLen
    TGdsResFile lib(dir.Write("gdsfont.drs", test::AsString(bytes)), 0);
    auto t = LoadAt(lib, 0);
    auto s = LoadAt(lib, 1);
    // An inch in metres, divided by 72 points and by 100 font units. Symbol fonts get a further
    // factor of 1.05.
    EXPECT_DOUBLE_EQ(t->Koef(), 0.0254 / 72 / 100);
    EXPECT_EQ(t->Count(), 0);
    EXPECT_EQ(t->FontName(), "NAME");
    EXPECT_EQ(t->FastName(), "F");
    EXPECT_EQ(t->Komentar(), "Q");
    EXPECT_EQ(s->Count(), 2);
    EXPECT_DOUBLE_EQ(s->Koef(), 0.0254 / 72 / 100 * 1.05);
    // Offset 0 means that the font has no such name.
    t->fhdr.SetFast(0);
    EXPECT_EQ(t->FastName(), "");
}

// Map symbols

TEST(TGdsFontM, SymbolNamesAndIds) {
    TTestDir dir;
    TDrsWriter w;
    // Names and ids repeat on purpose: the last match wins in both directions, so "2.01" gives 9
    // and id 7 gives "Y" at index 3. Unlike font names, symbol names are case sensitive.
    w.AddFont(test::SymbolFont({Symbol("2.01", 5), Symbol("X", 7), Symbol("2.01", 9), Symbol("Y", 7)}));
    TGdsResFile lib(test::WriteLibrary(dir, w), 0);
    auto f = LoadAt(lib, 0);
    EXPECT_EQ(f->IndexOfMpSymb("2.01"), 9);
    EXPECT_EQ(f->IndexOfMpSymb("x"), -1);
    EXPECT_EQ(f->IndexOfMpSymb("X"), 7);
    EXPECT_EQ(f->NameOfMpSymb(7), "Y");
    EXPECT_EQ(f->IdToIndexMpSymb(7), 3);
    EXPECT_EQ(f->IdToIndexMpSymb(8), -1);
    EXPECT_EQ(f->NameOfMpSymb(8), "");
    EXPECT_EQ(f->NameOfMpSymbIndex(0), "2.01");
    EXPECT_EQ(f->NameOfMpSymbIndex(f->Count()), "");
    EXPECT_EQ(f->NameOfMpSymbIndex(-1), "");
}

TEST(TGdsFontM, ElementWalkStepsOverUnknownKinds) {
    TTestDir dir;
    const std::vector<TDrsElem> elems = {
        {1, 0, {0, 0, 10, 10}},
        {3, 0, {1, 2, 3}},
        {42, 0, {9, 9, 9, 9, 9, 9}},
        {8, 0, {0, 0, 4, 4, 0, 2, 4, 2}},
        {9, 0, {0, 0, 5, 3, 0x0201, 0, 16200, 8100}},
        {16, 0, {0, 0, 1, 1, 2, 0}},
        {17, 0, {0, 0, 1, 1, 2, 0}},
    };
    TDrsWriter w;
    // An empty symbol takes index 0, so "ALL" is started as symbol 1.
    w.AddFont(test::SymbolFont({Symbol("", 0, {}), Symbol("ALL", 1, elems)}));
    TGdsResFile lib(test::WriteLibrary(dir, w), 0);
    auto f = LoadAt(lib, 0);
    std::vector<int> kinds;
    f->StartMpSymb(1);
    EXPECT_EQ(f->nEnt, 7);
    for (TMZnElem e; f->CurElem(e); f->NextElem())
        kinds.push_back(e.Hdr.etyp);
    EXPECT_EQ(kinds, (std::vector<int>{1, 3, 42, 8, 9, 16, 17}));

    // The walk has no random access: four steps from the start lead to the fifth element, the arc.
    f->StartMpSymb(1);
    f->NextElem();
    f->NextElem();
    f->NextElem();
    f->NextElem();
    TMZnElem arc;
    ASSERT_TRUE(f->CurElem(arc));
    TMpArc_Rec r;
    ASSERT_TRUE(ReadGdsRec(arc.Body, 0, r));
    EXPECT_EQ(r.a, 5);
    // The value 0x0201 is read as two bytes, the low one as fil = 1 and the high one as col = 2.
    EXPECT_EQ(r.fil, 1);
    EXPECT_EQ(r.col, 2);
    EXPECT_EQ(r.st, 16200);
    EXPECT_EQ(r.sw, 8100);

    // Symbol 0 exists but is empty, 2 is one past the last, and 70000 doesn't even fit in 16 bits;
    // none may yield an element.
    for (int32_t s : {0, 2, 300, -1, 70000}) {
        f->StartMpSymb(s);
        TMZnElem e;
        EXPECT_FALSE(f->CurElem(e)) << s;
    }
}

TEST(TGdsFontM, Listings) {
    TTestDir dir;
    TDrsWriter w;
    TDrsFont sym = test::SymbolFont({Symbol("", 0, {}), Symbol("2.01", 1), Symbol("Půl slučka", 2)});
    // A descriptor marked GdsNoChar is left out of both listings, which is why two lines remain of
    // three symbols.
    sym.Desc[0].iCh = GdsNoChar;
    // Widths are printed as a share of 100 units, so 50 appears as 0.50000.
    sym.Desc[2].CellW = 50;
    sym.maxChar = 2;
    w.AddFont(sym);
    TGdsResFile lib(test::WriteLibrary(dir, w), 0);
    auto f = LoadAt(lib, 0);
    TGdsStrList names;
    f->PisZnb(names);
    EXPECT_EQ(names, (TGdsStrList{{"2.01", 1}, {"Půl slučka", 2}}));

    std::vector<std::string> lines;
    f->PisFont1(lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], platform::Format("%3d %3s %4d %4d %9.5f %9.5f %9.5f %4d %4d %s",
                                         {2, " ", 2, 0, 0.0, 0.0, 0.5, 0, 0, "Půl slučka"}));
    std::string heading, rule;
    std::vector<std::string> shown;
    SetFontInfoProc([&](const std::string& h, const std::string& r, const std::vector<std::string>& l) {
        heading = h;
        rule = r;
        shown = l;
    });
    f->PisFont();
    // The callback refers to local variables of this test, so it has to be removed before they go
    // out of scope.
    SetFontInfoProc({});
    EXPECT_EQ(heading, "     CHR  ICH  ID    CharP     CharW     CellW    r1   r2 ");
    // The rule is as long as the heading, 58 characters.
    EXPECT_EQ(rule, std::string(58, '-'));
    EXPECT_EQ(shown, lines);
}

TEST(TGdsFontM, CharacterListingOfATextFont) {
    TTestDir dir;
    TDrsFont f = test::TextFontAB();
    f.minChar = 'A';
    f.maxChar = 'A';
    TDrsWriter w;
    w.AddFont(f);
    TGdsResFile lib(test::WriteLibrary(dir, w), 0);
    std::vector<std::string> lines;
    LoadAt(lib, 0)->PisFont1(lines);
    // A text font has no symbol name to print, so the line ends with the blank that precedes the
    // name.
    EXPECT_EQ(lines, (std::vector<std::string>{" 65   A    1    0   0.00000   0.00000   1.00000    0    0 "}));
}

// Damaged data

TEST(TGdsFontM, DamagedOffsetsGiveNoGlyphAndNoElement) {
    TTestDir dir;
    TDrsFont text = test::TextFontAB();
    text.Desc['C'] = {7, 0, 0, 0, 10, 0, 0}; // past the offset table
    TDrsFont sym = test::SymbolFont({Symbol("", 0, {}), Symbol("A", 1, {{16, 0, {0, 0, 5, 5}}, {1, 0, {1, 1, 2, 2}}})});
    TDrsWriter w;
    w.AddFont(text);
    w.AddFont(sym);
    const std::vector<uint8_t> good = w.Bytes();

    // Text: the glyph of "A" (offset entry 1) runs past the vector data.
    std::vector<uint8_t> bytes = good;
    // The offset table follows the 172 byte header and 256 descriptors of 14 bytes. Text entries
    // take 8 bytes, so + 8 + 4 reaches the second number of entry 1.
    const size_t vo0 = size_t(w.ResourceOffset(0)) + 172 + 14 * 256;
    test::PutAt<int32_t>(bytes, vo0 + 8 + 4, 1000);
    // Symbol 1 is at entry 1 of the second font: its element count runs off the end of the data.
    const size_t vo1 = size_t(w.ResourceOffset(1)) + 172 + 14 * 256;
    // Two elements, each of 4 header bytes and two points of 4 bytes: 12 + 12 = 24.
    const int32_t vecLen1 = static_cast<int32_t>(4 * (1 + 2) + 4 * (1 + 2));
    const size_t vc1 = vo1 + 2 * 20;
    bytes[vc1 + 1] = 200; // count of the first element
    TGdsResFile lib(dir.Write("gdsfont.drs", test::AsString(bytes)), 0);
    auto t = LoadAt(lib, 0);
    EXPECT_FALSE(t->StartChar('A'));
    EXPECT_FALSE(t->StartChar('C'));
    // Damage to one glyph must not spread to the others of the font.
    EXPECT_TRUE(t->StartChar('B'));
    auto s = LoadAt(lib, 1);
    ASSERT_EQ(s->VC.size(), size_t(vecLen1));
    s->StartMpSymb(1);
    TMZnElem e;
    EXPECT_FALSE(s->CurElem(e));

    // The second element runs off the end: the walk ends after the first.
    bytes = good;
    // Three points instead of two make the second element end at 12 + 4 + 12 = 28, past the 24
    // bytes of data.
    bytes[vc1 + 12 + 1] = 3;
    TGdsResFile lib2(dir.Write("gdsfont.drs", test::AsString(bytes)), 0);
    auto s2 = LoadAt(lib2, 1);
    int n = 0;
    for (s2->StartMpSymb(1); s2->CurElem(e); s2->NextElem())
        ++n;
    EXPECT_EQ(n, 1);
}

TEST(TGdsFontM, TruncatedFilesRaiseTheReadError) {
    TTestDir dir;
    TDrsWriter w;
    w.AddFont(test::TextFontAB());
    const std::vector<uint8_t> good = w.Bytes();
    // The directory at the end stays; the font's vector lengths say more than there is.
    for (const size_t field : {28u, 32u, 36u, 10u}) {
        std::vector<uint8_t> bytes = good;
        test::PutAt<int32_t>(bytes, 128 + field, field == 10 ? 0x7FFF : 0x40000000);
        TGdsResFile lib(dir.Write("gdsfont.drs", test::AsString(bytes)), 0);
        TGdsFontM f(&lib);
        EXPECT_THROW(f.GdsLoadFont(0), platform::EReadError) << field;
        EXPECT_EQ(lib.Entry(0)->St.stat, 1);
    }
    std::vector<uint8_t> bytes = good;
    // A negative length has to end in the same read error as one that is too large.
    test::PutAt<int32_t>(bytes, 128 + 28, -5);
    TGdsResFile lib(dir.Write("gdsfont.drs", test::AsString(bytes)), 0);
    TGdsFontM f(&lib);
    EXPECT_THROW(f.GdsLoadFont(0), platform::EReadError);
}

// Every question a drawing asks of every font of a randomly damaged library.
void AskEverything(TGdsResFile& lib) {
    for (int32_t i = 0; i < lib.Count(); ++i) {
        TGdsFontM f(&lib);
        try {
            f.GdsLoadFont(i);
        } catch (const platform::Exception&) {
            // A font that refuses to load is an accepted outcome; the others of the library are
            // still asked.
            continue;
        }
        // Also collects the values read below, so that the loops really touch the data; the sum
        // itself is never checked.
        int32_t nr = 0;
        f.TextSize("AB?\nx", 1, nr);
        for (int c = 0; c < 256; ++c) {
            if (f.StartChar(uint8_t(c)))
                for (TGlyphWalk g = f.Glyph(); g.Next();)
                    for (int32_t k = 0; k < g.Count(); ++k)
                        nr += g.V(k) + g.U(k);
            if (f.StartSymb(uint16_t(c)))
                f.Glyph().Next();
            f.StartMpSymb(c);
            for (TMZnElem e; f.CurElem(e); f.NextElem())
                for (int32_t k = 0; k < e.ValCount(); ++k)
                    nr += e.Val(k);
        }
        TGdsStrList names;
        f.PisZnb(names);
        std::vector<std::string> lines;
        f.PisFont1(lines);
        f.IndexOfMpSymb("A");
        f.NameOfMpSymb(1);
    }
}

TEST(TGdsFontM, RandomlyDamagedLibrariesStayInsideTheirBuffers) {
    TTestDir dir;
    TDrsWriter w;
    w.AddFont(test::TextFontAB());
    TDrsFont old = test::TextFontAB(1);
    old.OldKind = true;
    w.AddFont(old);
    w.AddFont(test::SymbolFont({Symbol("", 0, {}), Symbol("A", 1, {{16, 0, {0, 0, 5, 5}}, {3, 0, {1, 1, 2}}}),
                                Symbol("B", 2, {{9, 0, {0, 0, 5, 3, 0, 0, 0, 100}}})}));
    const std::vector<uint8_t> good = w.Bytes();
    // The fixed seed gives the same 300 damaged files in each run, so a failure can be repeated.
    std::mt19937 rnd(12345);
    for (int run = 0; run < 300; ++run) {
        std::vector<uint8_t> bytes = good;
        const int changes = 1 + int(rnd() % 8);
        for (int k = 0; k < changes; ++k)
            bytes[rnd() % bytes.size()] = uint8_t(rnd());
        // Each fifth file is also cut to a random length, possibly to nothing.
        if (run % 5 == 0)
            bytes.resize(rnd() % bytes.size());
        const std::string name = dir.Write("gdsfont.drs", test::AsString(bytes));
        // The library's own exceptions are fine at any point. There is no other expectation: the
        // test fails on a foreign exception or a crash, for instance from a read outside a buffer.
        try {
            TGdsResFile lib(name, 0);
            AskEverything(lib);
        } catch (const platform::Exception&) {
        }
    }
}

} // namespace
} // namespace tarvo
