/*
 * Checks a feature catalogue from its stored bytes up to the lookups made on it. Builders make a
 * body of a 52-byte header, a packed block of line styles and a packed block of features; the
 * low-level tests split and inflate it by hand, while the fixture tests load it into a TFeatureQYD
 * and compare the table, the current feature and the search results. Damaged bodies, streams,
 * binary files and the semicolon-separated text form go through the same class. Message ports and
 * the font library are process-wide, so tests that touch them must start and end with both reset.
 */
#include "store/FeatQyd.h"

#include "display/tests/FakeFontLib.h"
#include "store/tests/QydBuilder.h"
#include "store/tests/ReposFixture.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Every byte of the catalogue's table.
TBuf TableBytes(TFeatureQYD& c) {
    // The span covers whole records, so a comparison of two results also covers bytes that no test
    // names, such as the unused tails of the strings.
    const auto f = c.Features();
    return {reinterpret_cast<const uint8_t*>(f.data()),
            reinterpret_cast<const uint8_t*>(f.data() + f.size())};
}

// Gives a style with fixed non-zero fields, one of them negative, so that a field lost or misread
// in a round trip shows up in a byte comparison. ISY is not set here, because loading is expected
// to work it out from ILS and zns.
TLineSymbRec LineStyle(uint8_t ils, const char* zns, uint8_t fnt = 1) {
    TLineSymbRec ls;
    ls.ILS = ils;
    ls.Typ = 1;
    ls.pos = 100;
    ls.per = -200;
    ls.zns.Assign(zns);
    ls.fnt = fnt;
    ls.Name.Assign("Styl");
    return ls;
}

// Returns an empty string when f throws nothing, so comparing with the expected text also proves
// that something was thrown. Exceptions of other types pass through and fail the test.
std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const EFeatError& e) {
        return e.what();
    }
    return {};
}

// The reset runs on both sides: before, so that a test does not depend on what ran earlier, and
// after, so that a port lambda holding references to a test's locals does not outlive them.
class FeatQydTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetReposPorts();
        SetGdsFontLib(nullptr);
    }
    void TearDown() override {
        ResetReposPorts();
        SetGdsFontLib(nullptr);
    }
    TTempDirGuard Tmp;
};

} // namespace

TEST(FeatQyd, CatalogueBodyOfTheSampleDecodes) {
    const TBuf body = CatalogueBody();
    TSetFeatBlocks blocks;
    ASSERT_TRUE(SplitSetFeat(body, blocks));
    // The unary plus makes an int temporary of the member, so gtest need not bind a reference to a
    // field inside the record and prints a byte as a number, not as a character.
    EXPECT_EQ(+blocks.Hdr.verze, 3);
    EXPECT_EQ(+blocks.Hdr.stat, 0);
    EXPECT_EQ(+blocks.Hdr.MinFea, 1);
    EXPECT_EQ(+blocks.Hdr.MaxFea, 1);
    EXPECT_EQ(+blocks.Hdr.CountFE, 1);
    EXPECT_EQ(+blocks.Hdr.CountLS, 0);
    EXPECT_EQ(std::memcmp(blocks.Hdr.ID, "TEST", 4), 0);
    EXPECT_STREQ(blocks.Hdr.hint, "test.txt");
    EXPECT_EQ(blocks.ZLS.size(), 0u);
    // With no line styles the features start right behind the header, and their block runs to the
    // end of the body.
    EXPECT_EQ(blocks.ZFE.size(), body.size() - 52);

    TFeatureRec f;
    ASSERT_TRUE(InflateFeatBlock(blocks.ZFE, {reinterpret_cast<uint8_t*>(&f), sizeof f}));
    EXPECT_EQ(+f.IDF, 1);
    EXPECT_EQ(+f.Typ, Fea_Line);
    EXPECT_EQ(+f.Lvl, 10);
    EXPECT_EQ(+f.TopN, 1);
    EXPECT_EQ(f.Name.Str(), "Hranice");

    EXPECT_EQ(MakeSetFeat(blocks.Hdr, {}, {&f, 1}), body) << "re-encoding gives the same bytes";
}

TEST(FeatQyd, LineSymbolsComeFirst) {
    TLineSymbRec ls;
    ls.ILS = 1;
    ls.zns.Assign("ZN1");
    TFeatureRec f;
    f.IDF = 4;
    const TBuf body = MakeSetFeat(EmptyFeaBinHdr(), {&ls, 1}, {&f, 1});
    TSetFeatBlocks blocks;
    ASSERT_TRUE(SplitSetFeat(body, blocks));
    EXPECT_EQ(+blocks.Hdr.CountLS, 1);
    // The blocks are views into body, not copies: the pointer itself is compared. The body must
    // therefore outlive every use of the blocks.
    EXPECT_EQ(blocks.ZLS.data(), body.data() + 52);
    TLineSymbRec ls2;
    ASSERT_TRUE(InflateFeatBlock(blocks.ZLS, {reinterpret_cast<uint8_t*>(&ls2), sizeof ls2}));
    EXPECT_EQ(ls2.zns.Str(), "ZN1");
    TFeatureRec f2;
    ASSERT_TRUE(InflateFeatBlock(blocks.ZFE, {reinterpret_cast<uint8_t*>(&f2), sizeof f2}));
    EXPECT_EQ(+f2.IDF, 4);
}

// Splitting checks the signature and the lengths, inflating checks the packed data. Both report
// failure by returning false, and it is the loader that turns this into an exception, as
// DamagedStoredFormLeavesTheCatalogue shows.
TEST(FeatQyd, DamagedStoredForms) {
    TSetFeatBlocks blocks;
    const TBuf body = CatalogueBody();
    TBuf noSig = body;
    noSig[0] = 'X';
    EXPECT_FALSE(SplitSetFeat(noSig, blocks));
    EXPECT_FALSE(SplitSetFeat(TBuf(body.begin(), body.end() - 1), blocks)) << "shorter than ZLenFE says";
    // 51 bytes is one less than the header, so there is nothing complete to read lengths from.
    EXPECT_FALSE(SplitSetFeat(TBuf(body.begin(), body.begin() + 51), blocks));

    // A header of zeros with just the signature put in claims no records and blocks of zero
    // length, which is valid: the split succeeds and the feature block is empty.
    const TBuf empty(52, 0);
    TBuf graphicNote = empty;
    PutBytes(graphicNote, 0, "FEAT");
    ASSERT_TRUE(SplitSetFeat(graphicNote, blocks)) << "a catalogue record without features";
    EXPECT_TRUE(blocks.ZFE.empty());
    EXPECT_TRUE(IsFeaBinHdr(EmptyFeaBinHdr()));

    // The split is repeated because the calls above have used the same blocks; the checks that
    // follow need views into the good body again.
    ASSERT_TRUE(SplitSetFeat(body, blocks));
    uint8_t out[136];
    TBuf damaged(blocks.ZFE.begin(), blocks.ZFE.end());
    damaged[damaged.size() / 2] ^= 0xFF;
    EXPECT_FALSE(InflateFeatBlock(damaged, out));
    // The target has to match the unpacked size exactly. One record fits neither 100 nor 200
    // bytes, so both calls fail, although the stream itself is sound.
    uint8_t small[100];
    EXPECT_FALSE(InflateFeatBlock(blocks.ZFE, small)) << "more than the target";
    uint8_t large[200];
    EXPECT_FALSE(InflateFeatBlock(blocks.ZFE, large)) << "less than the target";
    // The array is not initialised and byte 150 lies behind the single record, so the zero is
    // expected to come from the call, which clears the unfilled rest even when it returns false.
    EXPECT_EQ(large[150], 0);
    // A packed block of nothing is still a stream that can be inflated, and an empty target is its
    // exact size.
    EXPECT_TRUE(InflateFeatBlock(DeflateFeatBlock({}), {}));
}

// Follows the current number through its states: 65535 before any choice, a real feature, and 0
// with a substitute record. The catalogue also passes each change on to its owner and remembers
// the last feature of each kind.
TEST_F(FeatQydTest, CurrentFeatureAndTheUnknownOne) {
    TTestRepos owner;
    TFeatureQYD c(&owner);
    EXPECT_EQ(c.IDF(), 65535) << "right after creation";
    c.LoadFromMem(CatalogueBody());
    c.SetIDF(1);
    EXPECT_EQ(c.aFeat().Name.Str(), "Hranice");
    EXPECT_EQ(owner.aIDF(), 1) << "the owner follows";
    EXPECT_EQ(owner.aFeat().Name.Str(), "Hranice");
    EXPECT_EQ(c.ActTypIDF(Fea_Line), 1);

    // Number 0 selects a substitute record instead of failing, so callers can read aFeat() without
    // a check. Its fields have fixed values, and it counts as kind Fea_None.
    c.SetIDF(0);
    EXPECT_EQ(c.IDF(), 0);
    const TFeatureRec& n = c.aFeat();
    EXPECT_EQ(n.Name.Str(), "????");
    // Stored strings are in the ANSI code page while the test source is UTF-8, so expected text
    // with accents has to be converted before it is compared.
    EXPECT_EQ(n.Hint.Str(), Utf8ToAnsi("Neznámý objekt"));
    EXPECT_EQ(+n.Lvl, 63);
    EXPECT_EQ(+n.dh.PenC, 15);
    EXPECT_EQ(+n.dh.BruS, 1);
    EXPECT_EQ(+n.KrAtr, 1);
    EXPECT_EQ(+n.IDF, 0);
    EXPECT_EQ(c.ActTypIDF(Fea_None), 0);
    EXPECT_EQ(owner.aIDF(), 0);
    EXPECT_EQ(owner.aFeat().Name.Str(), "????");
    EXPECT_EQ(c.ActTypIDF(Fea_Line), 1) << "the line kind keeps its last feature";
    // Goes back from the kind to the feature remembered for it: the current number was 0 and
    // becomes 1 again.
    c.SetActTypIDF(Fea_Line);
    EXPECT_EQ(c.IDF(), 1);

    // The current number again does nothing, even after the record changed.
    reinterpret_cast<TFeatureRec*>(c.FM_().Memory())->Hint.Assign("zmena");
    // aFeat() is a copy taken when the number changed. The table already holds the new hint, but
    // the copy still shows the empty one, since an equal number causes no new lookup.
    c.SetIDF(1);
    EXPECT_EQ(c.aFeat().Hint.Str(), "");
    c.ReplaceHint(1, "nový popis");
    EXPECT_EQ(c.aFeat().Hint.Str(), Utf8ToAnsi("nový popis")) << "a fresh lookup before writing";
    EXPECT_EQ(c.Features()[0].Hint.Str(), Utf8ToAnsi("nový popis"));
    EXPECT_EQ(owner.aFeat().Hint.Str(), Utf8ToAnsi("nový popis"));
    // Feature 9 does not exist, so the lookup ends at the substitute record and nothing in the
    // table is written; feature 1 keeps its earlier hint.
    c.ReplaceHint(9, "nic");
    EXPECT_EQ(c.IDF(), 0) << "a missing feature";
    EXPECT_EQ(c.Features()[0].Hint.Str(), Utf8ToAnsi("nový popis"));
}

// The stat word of the header decides what SetIDF means. With 0 the number is a position counted
// from 1, with 1 it is a key to search for. In this table of numbers 1, 5 and 7, asking for 2
// gives the record of feature 5 in the first case and nothing in the second.
TEST_F(FeatQydTest, LookupByPositionOrByKey) {
    const std::vector<TFeatureRec> feats = {Feature(7, Fea_Line, "Sedm", 2, 0x10),
                                            Feature(1, Fea_Point, "Jedna"),
                                            Feature(5, Fea_Text, "Pět", 0, 0, 3)};
    struct Case {
        uint16_t stat, ask;
        uint16_t idf; // 0: not found
        const char* name;
    };
    const Case cases[] = {
        {0, 2, 2, "Pět"},  // position 1 whatever its number (the table is sorted by number)
        {0, 4, 0, "????"}, // beyond the table
        {1, 2, 0, "????"}, // by key: no feature 2
        {1, 5, 5, "Pět"},  //
        {1, 7, 7, "Sedm"}, //
        {0, 0, 0, "????"}, // feature 0 is never found
    };
    // The current number becomes the one asked for, not the one in the record: with stat 0, asking
    // for 2 leaves IDF() at 2 although the record found carries number 5. A failed lookup sets it
    // to 0.
    for (const auto& cs : cases) {
        TFeatureQYD c;
        c.LoadFromMem(CatalogueBodyOf(feats, 2, cs.stat));
        c.SetIDF(cs.ask);
        EXPECT_EQ(c.IDF(), cs.idf) << cs.stat << " " << cs.ask;
        EXPECT_EQ(c.aFeat().Name.Str(), Utf8ToAnsi(cs.name)) << cs.stat << " " << cs.ask;
    }

    TFeatureQYD c;
    c.LoadFromMem(CatalogueBodyOf(feats));
    EXPECT_EQ(+c.Features()[0].IDF, 1) << "sorted by number";
    EXPECT_EQ(+c.Features()[2].IDF, 7);
    c.SetIDF(1);
    // A search by name moves the work record, its position and the copy in aFeat(), but not the
    // current number. After it, aFeat().IDF and IDF() may differ, here 5 and 1.
    ASSERT_TRUE(c.GotoName("Pět"));
    EXPECT_EQ(+c.aFeat().IDF, 5);
    EXPECT_EQ(c.IDF(), 1) << "the name search leaves the current number";
    EXPECT_EQ(c.CurRec(), 1);
    ASSERT_NE(c.WRec, nullptr);
    EXPECT_EQ(+c.WRec->IDF, 5);
    // The whole name has to match; a beginning of it finds nothing.
    EXPECT_FALSE(c.GotoName("Pě"));
    EXPECT_TRUE(c.FindFeat(7));
    EXPECT_EQ(+c.WRec->IDF, 7);
    EXPECT_EQ(c.IDF(), 1);
    EXPECT_FALSE(c.FindFeat(3));
    // An absent number gives topology 0, the same answer as for a feature without topology, so the
    // result cannot tell the two apart.
    EXPECT_EQ(c.GetTopN(7), 2);
    EXPECT_EQ(c.GetTopN(0), 0);
    EXPECT_EQ(c.GetTopN(9), 0);
    // The match is feature 7 at position 2, and the result is that position plus one. The other
    // searches by value differ: FindLyxFea below returns the position itself, 2 for the same
    // record. Both return -1 when nothing matches.
    EXPECT_EQ(c.FindMskT(0x10, 2, 1), 3) << "feature number of position 2";
    EXPECT_EQ(c.FindMskT(0x10, 2, 4), -1);
    EXPECT_EQ(c.FindMskT(0x11, 2, 1), -1);
    reinterpret_cast<TFeatureRec*>(c.FM_().Memory())[2].LyxFea = 44;
    EXPECT_EQ(c.FindLyxFea(44), 2);
    EXPECT_EQ(c.FindLyxFea(45), -1);

    // The walk tests Eof before each step, so it would also be right for an empty table.
    c.First();
    int32_t seen = 0;
    while (!c.Eof()) {
        ++seen;
        c.Next();
    }
    EXPECT_EQ(seen, 3);
}

// Selects features by kind and by group, where the last argument of Feature is the group. Of the
// three points, those in groups 6 and 8 pass the filter and the one in group 2 does not.
TEST_F(FeatQydTest, ListsOfAKind) {
    TTestRepos owner;
    TFeatureQYD c(&owner);
    c.LoadFromMem(
        CatalogueBodyOf({Feature(1, Fea_Point, "3.01", 0, 301, 6), Feature(2, Fea_Line, "Hranice"),
                         Feature(3, Fea_Point, "ID PÚ", 0, 0, 2), Feature(4, Fea_Point, "4.02", 0, 0, 8)}));
    TSetByte groups;
    groups[6] = groups[8] = true;
    // The old entry must vanish, because the last argument of ToStrList asks for the list to be
    // cleared first. With false below, three points are appended to the two already there, which
    // gives five.
    TFeatNameList list = {{"stará", 99}};
    c.ToStrList(Fea_Point, groups, &list, true);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (std::pair<std::string, uint16_t>{"3.01", 1}));
    EXPECT_EQ(list[1].second, 4);
    c.ToStrList(Fea_Point, {}, &list, false);
    EXPECT_EQ(list.size(), 5u) << "any group, appended";
    EXPECT_EQ(list[3].first, "ID PÚ");
    // A null list must be accepted and do nothing harmful; there is no result to compare.
    c.ToStrList(Fea_Point, {}, nullptr, true);

    const auto m = c.ToMemRec(Fea_Point, groups);
    EXPECT_EQ(m->Count(), 2);

    // Whether an entry is removed depends on the owner's IdfIdOpu. While it is 0 the list stays
    // whole; once it is 3, the single entry with number 3 goes, and five become four.
    owner.IdfIdOpu = 0;
    c.DelIdfFromList(3, list);
    EXPECT_EQ(list.size(), 5u) << "no ID PÚ in the drawing";
    owner.IdfIdOpu = 3;
    c.DelIdfFromList(3, list);
    EXPECT_EQ(list.size(), 4u);

    TFeatureQYD copy;
    copy.CopyFrom(c);
    EXPECT_EQ(TableBytes(copy), TableBytes(c));
    EXPECT_TRUE(copy.GotoName("Hranice"));
    EXPECT_EQ(c.FMCreateCopy()->Count(), 4);

    // Adding a number above the range raises MaxFea from 4 to 9, so the header follows the table
    // without a reload.
    TFeatureRec f = Feature(9, Fea_Line, "Nová");
    EXPECT_TRUE(c.Add(f));
    EXPECT_EQ(c.Count(), 5);
    EXPECT_EQ(+c.Hdr.MaxFea, 9);
    f.Name.Assign("Znovu");
    EXPECT_TRUE(c.Add(f));
    EXPECT_EQ(c.Count(), 5) << "the sorted table keeps one record of a number";
    EXPECT_EQ(int32_t(c.Features().size()), c.Count());
    // In an empty catalogue the first record has to set both limits; a minimum left at its
    // starting value would be wrong from then on.
    TFeatureQYD empty;
    f.IDF = 3;
    empty.Add(f);
    EXPECT_EQ(+empty.Hdr.MinFea, 3);
    EXPECT_EQ(+empty.Hdr.MaxFea, 3);
}

TEST_F(FeatQydTest, StoredFormRoundTrip) {
    // The raw pointer is kept just to fill in the symbols; ownership passes to the global library
    // slot in the statement after that. A symbol's index in this list is the value expected in
    // ISY, and index 0 means none.
    TFakeFontLib* lib = new TFakeFontLib;
    lib->Symbols = {"", "ZN1", "ZN2"};
    SetGdsFontLib(std::unique_ptr<TGdsResFont>(lib));
    const std::vector<TFeatureRec> feats = {Feature(1, Fea_Line, "Hranice", 1), Feature(2, Fea_Text, "Text")};
    const std::vector<TLineSymbRec> none;
    const std::vector<TLineSymbRec> styles = {LineStyle(1, "ZN2"), LineStyle(0, "ZN1"), LineStyle(3, "XX")};
    // Runs once without and once with line styles, because the styles shift the place where the
    // feature block begins.
    for (const auto* ls : {&none, &styles}) {
        TFeatureQYD c;
        c.LoadFromMem(CatalogueBodyOf(feats, 5, 1, *ls));
        ASSERT_EQ(c.CountLS(), int32_t(ls->size()));
        if (!ls->empty()) {
            EXPECT_EQ(+c.PLS[0].ISY, 2) << "resolved in the font library";
            // The second style names ZN1, which the library has, yet it stays unresolved because
            // its ILS is 0.
            EXPECT_EQ(+c.PLS[1].ISY, 0) << "style 0";
            EXPECT_EQ(+c.PLS[2].ISY, 0) << "no such symbol";
        }
        TEMemoryStream m("", platform::fmCreate);
        c.SaveToStream(m);
        TBuf saved(size_t(m.Size()));
        std::memcpy(saved.data(), m.Memory(), saved.size());
        // Offset 20 of the header holds the packed length of the line styles. The feature block is
        // found by adding it to 52, so a wrong value here would make the features unreadable.
        EXPECT_EQ(I32At(saved, 20), ls->empty() ? 0 : int32_t(c.Hdr.ZLenLS));
        // The blocks: line styles first, then features.
        const size_t feOfs = 52 + size_t(I32At(saved, 20));
        TBuf raw(feats.size() * sizeof(TFeatureRec));
        ASSERT_TRUE(InflateFeatBlock({saved.data() + feOfs, saved.size() - feOfs}, raw));
        EXPECT_EQ(raw, TableBytes(c));

        TFeatureQYD back;
        back.LoadFromMem(saved);
        EXPECT_EQ(TableBytes(back), TableBytes(c));
        EXPECT_EQ(std::memcmp(&back.Hdr, &c.Hdr, sizeof c.Hdr), 0);
        ASSERT_EQ(back.PLS.size(), c.PLS.size());
        for (size_t i = 0; i < c.PLS.size(); ++i)
            EXPECT_EQ(std::memcmp(&back.PLS[i], &c.PLS[i], sizeof(TLineSymbRec)), 0) << i;

        // Writing left the position at the end, and loading reads from the current position, so
        // the stream has to be rewound.
        m.SetPosition(0);
        TFeatureQYD fromStream;
        fromStream.LoadFromStream(m);
        EXPECT_EQ(TableBytes(fromStream), TableBytes(c));
    }
    SetGdsFontLib(nullptr);
    TFeatureQYD c;
    c.LoadFromMem(CatalogueBodyOf(feats, 5, 1, styles));
    EXPECT_EQ(+c.PLS[0].ISY, 0) << "no library";

    const std::string bin = Tmp.Root.Path + "/LyxFeat.bin";
    c.SaveToBin(bin);
    // The version is read from the file without loading a catalogue; 5 is the second argument
    // given to CatalogueBodyOf.
    EXPECT_EQ(TFeatureQYD::LyxFeatVerze(bin), 5);
    TFeatureQYD fromBin;
    fromBin.LoadFromBin(bin);
    EXPECT_EQ(TableBytes(fromBin), TableBytes(c));
    EXPECT_EQ(fromBin.CountLS(), 3);
}

// Version 1 has another meaning for the header bytes from 24 on: a name starts there instead of
// the later fields. Loading must convert them, setting a fixed ID, taking over the name and
// clearing the reserve, while the feature block is read as usual.
TEST_F(FeatQydTest, FirstLayoutHeader) {
    TBuf body = CatalogueBody();
    PutU16(body, 4, 1);
    std::fill(body.begin() + 24, body.begin() + 52, 0);
    PutBytes(body, 24, "STARY_KATALOG12X"); // 15 bytes of name, the 16th is no longer part of it
    TFeatureQYD c;
    c.LoadFromMem(body);
    EXPECT_EQ(std::string(c.Hdr.ID, 4), "KATF");
    EXPECT_STREQ(c.Hdr.hint, "STARY_KATALOG12");
    EXPECT_TRUE(
        std::all_of(std::begin(c.Hdr.rezerva), std::end(c.Hdr.rezerva), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(c.Count(), 1);
}

TEST_F(FeatQydTest, DamagedStoredFormLeavesTheCatalogue) {
    const TBuf good = CatalogueBody();
    TBuf noSig = good;
    noSig[0] = 'X';
    TBuf twoSaid = good;
    // Offset 12 is the feature count and offset 14 the line style count. Changing just the counts
    // leaves the packed data sound, so the error must come from comparing the two.
    PutU16(twoSaid, 12, 2); // the stream holds one record
    TBuf lsSaid = good;
    PutU16(lsSaid, 14, 256);
    TBuf broken = good;
    // The damage sits near the end of the stream, where an error may show up after records have
    // been unpacked. The old table must survive even so.
    broken[broken.size() - 3] ^= 0x55;
    struct Case {
        const char* name;
        TBuf body;
    };
    const Case cases[] = {
        {"no signature", noSig},
        {"truncated", TBuf(good.begin(), good.end() - 1)},
        {"header only in part", TBuf(good.begin(), good.begin() + 30)},
        {"fewer records than said", twoSaid},
        {"too many line styles", lsSaid},
        {"damaged stream", broken},
    };
    for (const auto& cs : cases) {
        // Each case starts from a loaded catalogue that differs from the sample. Equal bytes,
        // count and a working name search afterwards prove that a failed load replaced no part of
        // it.
        TFeatureQYD c;
        c.LoadFromMem(CatalogueBodyOf({Feature(3, Fea_Point, "Tři"), Feature(4, Fea_Point, "Čtyři")}));
        const TBuf before = TableBytes(c);
        EXPECT_EQ(Message([&] { c.LoadFromMem(cs.body); }), "Chybný popis objektů (FEATURE)") << cs.name;
        EXPECT_EQ(TableBytes(c), before) << cs.name;
        EXPECT_EQ(c.Count(), 2) << cs.name;
        EXPECT_TRUE(c.GotoName("Čtyři")) << cs.name;
    }
    TEMemoryStream m("", platform::fmCreate);
    m.WriteBuffer(good.data(), int32_t(good.size() - 2));
    m.SetPosition(0);
    TFeatureQYD c;
    EXPECT_EQ(Message([&] { c.LoadFromStream(m); }), "Chybný popis objektů (FEATURE)") << "a short stream";
}

TEST_F(FeatQydTest, ManyTopologyNumbersAreReported) {
    std::vector<std::string> shown;
    // The lambda refers to the local vector, so the port must not be called after this test;
    // TearDown clears it.
    ReposPorts().ShowMessage = [&](const std::string& m) { shown.push_back(m); };
    TFeatureQYD c;
    c.LoadFromMem(CatalogueBodyOf({Feature(1, Fea_Line, "A", 16), Feature(2, Fea_Point, "B", 40)}));
    EXPECT_TRUE(shown.empty()) << "16 is allowed, and points do not count";
    c.LoadFromMem(CatalogueBodyOf({Feature(1, Fea_Line, "A", 17)}));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "FeatQyd : MaxTop>top_MaxNum");
    EXPECT_EQ(c.Count(), 1) << "loading goes on";
    // The set is indexed by feature number and bit 0 has no feature, so one feature needs two
    // bits.
    EXPECT_EQ(c.IsEdLineVFK.Size(), 2);
}

// Reads a text catalogue over a loaded one. A feature line needs exactly 20 fields and readable
// numbers; a bad line is dropped without stopping the load. The result is then compared field by
// field, since the meaning of the mask columns depends on the kind.
TEST_F(FeatQydTest, TextForm) {
    TFakeFontLib* lib = new TFakeFontLib;
    lib->Symbols = {"", "ZN1", "ZN2"};
    SetGdsFontLib(std::unique_ptr<TGdsResFont>(lib));
    struct Case {
        const char* line;
        const char* name; // of the feature that the line gives; none when it is ignored
    };
    const Case cases[] = {
        {"10;1;;;;Hranice;2;3;1;1AH;5;10;1;2;3;1;200;0;0;Hranice KN", "Hranice"},
        {"@;1;;;;Auto;1;1AH;0;1,2;;5;1;1;0;0;0;1;0;Automaticky", "Auto"},
        {"12;0;;;;Centroid;4;0;0;7,5;3;1;0;0;0;0;0;0;0;C", "Centroid"},
        {"13;0;;;;Text9;5;0;0;1,9;;1;0;0;0;0;0;0;0;T", "Text9"},
        {"14;0;;;;Plocha;3;0;0;1AH;2H;1;0;0;0;0;0;0;0;P", "Plocha"},
        {"15;0;;;;Kratky;2;0;0;0;0;1;0;0;0;0;0;0;0", nullptr},         // 19 fields
        {"16;0;;;;Dlouhy;2;0;0;0;0;1;0;0;0;0;0;0;0;H;navic", nullptr}, // 21 fields
        {"17;0;;;;Strednik;2;0;0;0;0;1;0;0;0;0;0;0;0;", nullptr},      // a trailing ";" adds none
        {"18;0;;;;S20;2;0;0;0;0;1;0;0;0;0;0;0;0;Popis;", "S20"},       //
        {"19;0;;;;Spatne;2;x;0;0;0;1;0;0;0;0;0;0;0;H", nullptr},       // not a number
        {"20;0;;;;Prazdna;3;;0;;;;0;0;0;0;0;0;0;H", "Prazdna"},        // empty fields keep the values
        {"  21 ; 0;;;;  Mezery ;2;0;0;0;0;1;0;0;0;0;0;0;0; H  ", "Mezery"},
    };
    // Covers spaces around "=", an unknown key, a section name in lower case and a whole unknown
    // section. Style 300 is refused, and style 3 without a style 2 leaves a gap that has to be
    // filled with an empty entry.
    std::string text =
        "# katalog\r\n[INIT]\r\nIDENT = ab\r\nVERZE=7\r\nJINE=1\r\n[LINESYMB]\r\n"
        "1;0;0;0;203;Plot;ZN1;1;50;100\r\n300;0;0;0;1;Spatny;X;1;0;0\r\n3;0;0;0;1;Treti;ZN2;1;0;0\r\n"
        "[JINE]\r\n30;0;;;;Jina;2;0;0;0;0;1;0;0;0;0;0;0;0;H\r\n\r\n[objekty]\r\n";
    for (const auto& c : cases)
        text += std::string(c.line) + "\r\n";
    const std::string name = Tmp.Root.Path + "/katalog_objektu.txt";
    WriteBytes(name, text);

    TFeatureQYD c;
    c.LoadFromMem(CatalogueBody());
    // Choosing a feature first makes the later check for 65535 meaningful: the load has to reset
    // the number.
    c.SetIDF(1);
    c.LoadFromFeaTxt(name);
    int32_t accepted = 0;
    for (const auto& cs : cases) {
        if (!cs.name) {
            EXPECT_FALSE(c.GotoName(std::string(cs.line).substr(3, 6))) << cs.line;
            continue;
        }
        ++accepted;
        EXPECT_TRUE(c.GotoName(cs.name)) << cs.line;
    }
    // Eight lines are accepted. An equal count shows that the refused lines, the unknown section
    // and the earlier sample left no record behind.
    EXPECT_EQ(c.Count(), accepted);
    EXPECT_FALSE(c.GotoName("Jina")) << "lines of an unknown section";
    EXPECT_EQ(std::string(c.Hdr.MAG, 4), "FEAT");
    EXPECT_EQ(+c.Hdr.verze, 7);
    EXPECT_EQ(std::string(c.Hdr.ID, 4), "AB??");
    EXPECT_STREQ(c.Hdr.hint, "katalog_objektu");
    EXPECT_EQ(+c.Hdr.stat, 0);
    EXPECT_EQ(+c.Hdr.MinFea, 10);
    // The line with "@" takes the highest given number plus one, 21 + 1 = 22. It stands second in
    // the file, so its number can be assigned only after the remaining lines are known.
    EXPECT_EQ(+c.Hdr.MaxFea, 22);
    EXPECT_EQ(c.IDF(), 65535) << "a fresh catalogue";

    struct Expect {
        const char* name;
        uint16_t idf, krAtr, topN;
        uint32_t mskT, mskK;
        uint8_t lvl, penC, penW;
        uint16_t penS, statX, lyxFea, bruS;
        uint8_t bruC;
        const char* hint;
    };
    // A trailing H marks hexadecimal, so 1AH is 0x1A. A pair such as 1,2 fills the low and the
    // high half of the mask, but a centroid's 7,5 stores 80 in the high half and a text's 1,9
    // stores 160. For the area the same two columns become brush style 0x1A and colour 2, and its
    // masks stay 0.
    const Expect expects[] = {
        {"Hranice", 10, 3, 1, 0x1A, 5, 10, 1, 2, 3, 1, 200, 1, 0, "Hranice KN"},
        {"Auto", 22, 0x1A, 0, 1 | 2 << 16, 0, 5, 1, 1, 0, 2, 0, 1, 0, "Automaticky"},
        {"Centroid", 12, 0, 0, 7 | 80 << 16, 3 | 3 << 16, 1, 0, 0, 0, 0, 0, 1, 0, "C"},
        {"Text9", 13, 0, 0, 1 | 160 << 16, 1 | 1 << 16, 1, 0, 0, 0, 0, 0, 1, 0, "T"},
        {"Plocha", 14, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x1A, 2, "P"},
        {"Prazdna", 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, "H"},
        {"Mezery", 21, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, "H"},
    };
    for (const auto& e : expects) {
        ASSERT_TRUE(c.GotoName(e.name)) << e.name;
        const TFeatureRec& f = c.aFeat();
        EXPECT_EQ(+f.IDF, e.idf) << e.name;
        EXPECT_EQ(+f.KrAtr, e.krAtr) << e.name;
        EXPECT_EQ(+f.TopN, e.topN) << e.name;
        EXPECT_EQ(f.MskT.M, e.mskT) << e.name;
        EXPECT_EQ(f.MskK.M, e.mskK) << e.name;
        EXPECT_EQ(+f.Lvl, e.lvl) << e.name;
        EXPECT_EQ(+f.dh.PenC, e.penC) << e.name;
        EXPECT_EQ(+f.dh.PenW, e.penW) << e.name;
        EXPECT_EQ(+f.dh.PenS, e.penS) << e.name;
        EXPECT_EQ(+f.StatX, e.statX) << e.name;
        EXPECT_EQ(+f.LyxFea, e.lyxFea) << e.name;
        EXPECT_EQ(+f.dh.BruS, e.bruS) << e.name;
        EXPECT_EQ(+f.dh.BruC, e.bruC) << e.name;
        EXPECT_EQ(f.Hint.Str(), e.hint) << e.name;
    }
    for (size_t i = 1; i < size_t(c.Count()); ++i)
        EXPECT_LT(+c.Features()[i - 1].IDF, +c.Features()[i].IDF) << "sorted by number";

    ASSERT_EQ(c.CountLS(), 3);
    EXPECT_EQ(c.PLS[0].Name.Str(), "Plot");
    EXPECT_EQ(+c.PLS[0].fnt, 203);
    EXPECT_EQ(c.PLS[0].pos, 50);
    EXPECT_EQ(c.PLS[0].per, 100);
    EXPECT_EQ(+c.PLS[0].ISY, 1);
    // Style n is kept at index n - 1, so the missing style 2 is an empty entry at index 1 and
    // style 3 stays reachable by its number.
    EXPECT_EQ(+c.PLS[1].ILS, 0) << "not given";
    EXPECT_EQ(+c.PLS[2].ISY, 2);

    // The file is missed before the present content is given up, so the three styles are still
    // there.
    EXPECT_ANY_THROW(c.LoadFromFeaTxt(Tmp.Root.Path + "/chybi.txt"));
    EXPECT_EQ(c.CountLS(), 3) << "a missing file changes nothing";
}
