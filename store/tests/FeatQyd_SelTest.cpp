/*
 * Checks how a catalogue turns features into bit sets and back. The bit index is the feature
 * number, so a set is one bit longer than the catalogue and bit 0 belongs to no feature. Sets are
 * chosen by number, name, line state or topology kind; some calls take the set directly, others
 * reach it through the EBits pointer of a TDefTopoRec, whose flags they update too. Selections are
 * stored as packed names, which lets them be read against a catalogue that has changed.
 */
#include "store/FeatQyd.h"

#include "store/DWorkObj_Repos.h"
#include "store/tests/ReposFixture.h"

#include <gtest/gtest.h>

#include <zlib.h>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// The last test installs a feature chooser in the global ports, so they are reset around every
// test.
class FeatSelTest : public ::testing::Test {
protected:
    void SetUp() override { ResetReposPorts(); }
    void TearDown() override { ResetReposPorts(); }
};

std::vector<int32_t> SelBitsOf(const TEBits& b) {
    std::vector<int32_t> on;
    for (int32_t i = 0; i < b.Size(); ++i)
        if (b.GetBit(i))
            on.push_back(i);
    return on;
}

// Boundary lines of a cadastre: KN (kind bit 1), PK (0x40), KN cancelled (state 0x20), KN new in a plan
// (state 0x100), inner drawing (0x80), and a building line that is no boundary.
std::vector<TFeatureRec> SelBoundaries() {
    // The low half of each mask is the kind and the high half the state: 0x00200001 is kind 1 with
    // state 0x20. Features 6 and 7 have topology 2 and 3, so a selection of topology 1 must leave
    // them out whatever their mask says.
    return {Feature(1, Fea_Line, "KN", 1, 0x00000001),       Feature(2, Fea_Line, "PK", 1, 0x00000040),
            Feature(3, Fea_Line, "KN zruš", 1, 0x00200001), Feature(4, Fea_Line, "KN nová", 1, 0x01000001),
            Feature(5, Fea_Line, "Vnitřní", 1, 0x00000080), Feature(6, Fea_Line, "Budova", 2, 0x00000001),
            Feature(7, Fea_Text, "Bonity", 3, 0x00000001)};
}

} // namespace

TEST_F(FeatSelTest, BitSetsOfAOneFeatureCatalogue) {
    TFeatureQYD c;
    c.LoadFromMem(CatalogueBodyOf({Feature(1, Fea_Line, "Hranice", 1)}));
    auto b = c.CreateFBits();
    EXPECT_EQ(b->Size(), 2);
    EXPECT_TRUE(c.SetFBitsInt(1, 1, b.get()));
    EXPECT_EQ(SelBitsOf(*b), (std::vector<int32_t>{1}));
    EXPECT_EQ(c.GetBitsHint(b.get()), "Hranice;");
    EXPECT_EQ(c.GetBitsHint(nullptr), "");

    // A set of five bits does not fit a catalogue that needs two. The call must refuse it and not
    // resize or clear it.
    TEBits wrong;
    wrong.SetSize(5);
    wrong.SetBit(4, true);
    EXPECT_FALSE(c.SetFBits(1, 1, &wrong));
    EXPECT_EQ(SelBitsOf(wrong), (std::vector<int32_t>{4})) << "left as it was";
    const uint16_t one[] = {1};
    // Every selecting call has to answer a missing set or record with false instead of using it.
    EXPECT_FALSE(c.SetFBitsInt(1, 1, nullptr));
    EXPECT_FALSE(c.SetFBits(1, 1, nullptr));
    EXPECT_FALSE(c.SetFBitsTyp(Fea_Line, nullptr, true));
    EXPECT_FALSE(c.SetFBitsTopo(one, nullptr, true));
    EXPECT_FALSE(c.SetFBitsArr(one, nullptr, true));
    EXPECT_FALSE(c.SetFBitsNamA1("Hranice", nullptr, true));
    EXPECT_FALSE(c.SetFBitsNamA(nullptr, "Hranice"));
    EXPECT_FALSE(c.SetFBitsLine(0, 1, 0, nullptr, 0));
}

TEST_F(FeatSelTest, SelectionsByName) {
    TFeatureQYD c;
    c.LoadFromMem(CatalogueBodyOf(SelBoundaries()));
    auto all = c.CreateFBits();
    all->SelectAll();
    // A full selection is stored as a fixed four-byte mark and not as names. Reading it back turns
    // on all bits, bit 0 included.
    const std::vector<uint8_t> mark = c.SaveFBitsToZip(all.get());
    EXPECT_EQ(mark, (std::vector<uint8_t>{0x0A, 0xA0, 0x00, 0x00}));
    auto back = c.LoadFBitsFromZip(mark);
    ASSERT_TRUE(back);
    EXPECT_EQ(SelBitsOf(*back).size(), size_t(back->Size()));

    auto none = c.CreateFBits();
    // An empty selection and a missing one are both stored as no bytes at all.
    EXPECT_TRUE(c.SaveFBitsToZip(none.get()).empty());
    EXPECT_TRUE(c.SaveFBitsToZip(nullptr).empty());

    auto some = c.CreateFBits();
    some->SetBit(2, true);
    some->SetBit(5, true);
    const std::vector<uint8_t> z = c.SaveFBitsToZip(some.get());
    auto loaded = c.LoadFBitsFromZip(z);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(SelBitsOf(*loaded), (std::vector<int32_t>{2, 5}));

    // A name the catalogue no longer has is passed over; a damaged stream gives no set.
    const std::string text = "PK\nZruseny\n";
    // compressBound gives the worst-case size for the buffer, and compress2 then replaces len with
    // the real length. Without the resize the stream would carry unused bytes at its end.
    uLongf len = compressBound(uLong(text.size()));
    std::vector<uint8_t> z2(len);
    compress2(z2.data(), &len, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 9);
    z2.resize(len);
    auto partial = c.LoadFBitsFromZip(z2);
    ASSERT_TRUE(partial);
    EXPECT_EQ(SelBitsOf(*partial), (std::vector<int32_t>{2}));
    const std::vector<uint8_t> cut(z.begin(), z.end() - 3);
    EXPECT_FALSE(c.LoadFBitsFromZip(cut)) << "a truncated stream";

    TDefTopoRec t;
    TEBits bits;
    t.EBits = &bits;
    // The starting value 7 differs from the expected 33, so the check shows that a selection by
    // name writes its own kind. The bit set starts without a size, and the call has to give it
    // one.
    t.Ityp = 7;
    EXPECT_TRUE(c.SetFBitsNamA(&t, "PK;Budova;Neni"));
    EXPECT_EQ(t.StatF, 0x15u);
    EXPECT_EQ(+t.Ityp, 33);
    EXPECT_EQ(SelBitsOf(bits), (std::vector<int32_t>{2, 6}));
    // No name is found, so the result is false and bit 0x01 of StatF goes out, from 0x15 to 0x14,
    // while the other flags stay.
    EXPECT_FALSE(c.SetFBitsNamA(&t, "Neni"));
    EXPECT_EQ(t.StatF, 0x14u);
}

TEST_F(FeatSelTest, BoundaryLinesByState) {
    TFeatureQYD c;
    c.LoadFromMem(CatalogueBodyOf(SelBoundaries()));
    TEBits bits;
    TDefTopoRec t;
    t.EBits = &bits;
    // Flag 0x80 is set beforehand to show that a call selecting no PK line clears it.
    t.StatF = 0x80;
    EXPECT_FALSE(c.SetFBitsLine(0, 0, 0, &t, 0));
    EXPECT_TRUE(SelBitsOf(bits).empty());
    EXPECT_EQ(t.StatF & 0x80, 0u);
    EXPECT_TRUE(c.SetFBitsLine(0, 0, 0, &t, 6)) << "the extra feature";
    EXPECT_EQ(SelBitsOf(bits), (std::vector<int32_t>{6}));

    struct Case {
        uint16_t ityp, pmask, dmask;
        std::vector<int32_t> bits;
        bool pk;
    };
    // The kind mask picks KN with 0x3F, PK with 0x40 and both with 0x7F, and ityp then filters by
    // state: 0 drops the cancelled and new lines, 2 with 0x3F keeps the new one. A non-zero dmask
    // narrows the choice to lines of that state, as 0x20 leaves just feature 3. The inner drawing
    // line, kind 0x80, is outside all these masks.
    const Case cases[] = {
        {0, 0x3F, 0, {1}, false},          {0, 0x40, 0, {2}, true},          {1, 0x3F, 0, {1, 3, 4}, false},
        {2, 0x3F, 0, {1, 4}, false},       {2, 0x7F, 0, {1, 2, 3}, true},    {4, 0x3F, 0, {3, 4}, false},
        {7, 0x7F, 0, {1, 2, 3, 4}, true},  {31, 0x7F, 0, {1, 3, 4}, false},  {1, 0x3F, 0x20, {3}, false},
        {0, 0, 0x100, {4}, false},
    };
    // All cases share one set and one record, so each call has to replace the previous selection
    // completely. The flag 0x80 is expected exactly when PK, bit 2, is selected.
    for (const auto& cs : cases) {
        const bool any = c.SetFBitsLine(cs.ityp, cs.pmask, cs.dmask, &t, 0);
        EXPECT_EQ(SelBitsOf(bits), cs.bits) << cs.ityp << " " << cs.pmask;
        EXPECT_EQ(any, !cs.bits.empty()) << cs.ityp << " " << cs.pmask;
        EXPECT_EQ((t.StatF & 0x80) != 0, cs.pk) << cs.ityp << " " << cs.pmask;
        EXPECT_EQ(+t.Ityp, cs.ityp);
    }
}

TEST_F(FeatSelTest, TopologyKinds) {
    TFeatureQYD c;
    c.LoadFromMem(CatalogueBodyOf(SelBoundaries()));
    TEBits bits;
    TDefTopoRec t;
    t.EBits = &bits;
    int32_t typPloch = 0;
    // The flags start opposite to the values checked first, so an output that the call leaves
    // unwritten is noticed.
    bool pk = false, bon = true, zab = true;
    EXPECT_EQ(c.NastavTopo(18, &t, typPloch, pk, bon, zab), -1);
    EXPECT_FALSE(bon);
    EXPECT_EQ(c.NastavTopo(1, &t, typPloch, pk, bon, zab), 0);
    EXPECT_TRUE(pk);
    EXPECT_EQ(t.StatF & 0x85u, 0x85u);
    EXPECT_EQ(typPloch, 2);
    // Kind 333 works with the selection as it stands. The bit set by hand has to survive, while
    // the flags are renewed and 0x80 goes out.
    bits.SetBit(3, true);
    EXPECT_EQ(c.NastavTopo(333, &t, typPloch, pk, bon, zab), 0);
    EXPECT_EQ(t.StatF, 0x5u);
    EXPECT_TRUE(bits.GetBit(3)) << "the set stays";
    EXPECT_EQ(c.NastavTopo(8, &t, typPloch, pk, bon, zab), 0);
    EXPECT_TRUE(bon);
    // The one feature with topology 3 is selected although it is a text, so here the topology
    // number decides and not the kind.
    EXPECT_EQ(SelBitsOf(bits), (std::vector<int32_t>{7}));

    // The feature chooser: headless it cancels; a test one picks two features.
    EXPECT_EQ(c.NastavTopo(10, &t, typPloch, pk, bon, zab), -1);
    // The chooser writes its selection straight into the record's set and the rest into the
    // answer; returning true accepts it. TypObjektu then comes back as typPloch.
    ReposPorts().VybFeat = [](TFeatureQYD& f, TDefTopoRec& d, TFeatChooserAnswer& a) {
        f.SetFBitsInt(2, 3, d.EBits);
        a.TypObjektu = 1;
        a.Zjed = true;
        return true;
    };
    EXPECT_EQ(c.NastavTopo(10, &t, typPloch, pk, bon, zab), 0);
    EXPECT_EQ(SelBitsOf(bits), (std::vector<int32_t>{2, 3}));
    EXPECT_TRUE(pk);
    EXPECT_EQ(typPloch, 1);

    // The array is not initialised, so the call itself has to assign the counts compared below.
    int32_t n[7];
    c.CountKn_Pa_Qy(n[0], n[1], n[2], n[3], n[4], n[5], n[6]);
    EXPECT_EQ(n[0], 5);
    EXPECT_EQ(n[1], 1);
}
