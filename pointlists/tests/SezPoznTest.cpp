/*
 * Checks the notes store kept beside a coordinate list, through its methods and through the raw
 * bytes of its file. Records are appended one after another, and the byte offset that AppendP
 * returns is the address GetIdx finds by point number and GetPozn reads back. Changing a note
 * appends a new record and marks the old one deleted, so other addresses stay valid. Scopes close
 * a list before its file is read raw or opened again.
 */
#include "pointlists/SezXYZ0.h"

#include "SezTestKit.h"
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace tarvo::test {
namespace {

using SezPozn = SezFixture;

TCisloBoduK Cb(uint16_t bo) {
    return MakeCisloBoduM2(-1, 1230, 5, bo, 0);
}

std::string XypName(const TXyzObj0& l) {
    return platform::ChangeFileExt(l.FileName(), ".XYP2");
}

TEST_F(SezPozn, AppendKeepsChangesAndDeletes) {
    const std::string name = Path("n.XYZ2");
    int32_t first = 0;
    int32_t second = 0;
    {
        TXyzObjTest l(name, fmCreate);
        TSezPozn& p = *l.XYZData()->SezPozn;
        ASSERT_TRUE(p.HasFile());
        EXPECT_EQ(p.HdrSize(), 14);
        first = p.AppendP(Cb(1), "poznámka");
        EXPECT_EQ(first, 0);
        // Repeating the same text writes nothing. The file still holds one record of 14 head
        // bytes, 8 text bytes and a closing zero, so the next one starts at 23.
        EXPECT_EQ(p.AppendP(Cb(1), "poznámka"), first);
        EXPECT_EQ(std::filesystem::file_size(XypName(l)), 14u + 8 + 1);
        second = p.AppendP(Cb(1), "jiná");
        EXPECT_EQ(second, 23);
        TCisloBoduK c;
        std::string t;
        EXPECT_FALSE(p.GetPozn(first, c, t)); // the old one is marked deleted
        EXPECT_TRUE(p.GetPozn(second, c, t));
        EXPECT_EQ(t, "jiná");
        EXPECT_EQ(c, Cb(1));

        const int32_t dlouha = p.AppendP(Cb(2), std::string(5000, 'a'));
        // The second record takes 14 + 4 + 1 bytes from 23, so this one starts at 42. Its 5000
        // characters are cut to 4095.
        EXPECT_EQ(dlouha, 23 + 14 + 4 + 1);
        EXPECT_TRUE(p.GetPozn(dlouha, c, t));
        EXPECT_EQ(t.size(), 4095u);
        // An empty text removes the point's note and returns -1, as it does for a point that never
        // had one.
        EXPECT_EQ(p.AppendP(Cb(2), ""), -1);
        TSezPoznIdxN ix{-1, Cb(2)};
        EXPECT_FALSE(p.GetIdx(ix));
        EXPECT_EQ(p.AppendP(Cb(3), ""), -1);
    }
    const std::string b = TTestDir::Read(Path("n.XYP2"));
    int16_t L = 0;
    // The length is the last two bytes of the 14-byte head; deletion negates it, so 8 becomes -8.
    std::memcpy(&L, b.data() + 12, 2);
    EXPECT_EQ(L, -8);
    TXyzObjTest l(name, fmOpenReadWrite | fmShareDenyWrite);
    TSezPozn& p = *l.XYZData()->SezPozn;
    ASSERT_NE(p.CbIdx(), nullptr);
    // Point 1's first note and the note of point 2 are marked deleted, so reopening indexes one
    // record.
    EXPECT_EQ(p.CbIdx()->Count(), 1);
    TSezPoznIdxN ix{-1, Cb(1)};
    EXPECT_TRUE(p.GetIdx(ix));
    EXPECT_EQ(ix.Addr, second);
}

TEST_F(SezPozn, RenumberInPlaceAndDelete) {
    TXyzObjTest l(Path("z.XYZ2"), fmCreate);
    TSezPozn& p = *l.XYZData()->SezPozn;
    const int32_t a = p.AppendP(Cb(1), "text");
    const auto size = std::filesystem::file_size(XypName(l));
    p.ZmenaCislaB(Cb(1), Cb(9));
    // The number is overwritten inside the record, so neither the file size nor address a changes.
    EXPECT_EQ(std::filesystem::file_size(XypName(l)), size);
    TSezPoznIdxN ix{-1, Cb(1)};
    EXPECT_FALSE(p.GetIdx(ix));
    ix.cbN = Cb(9);
    EXPECT_TRUE(p.GetIdx(ix));
    EXPECT_EQ(ix.Addr, a);
    TCisloBoduK c;
    std::string t;
    EXPECT_TRUE(p.GetPozn(a, c, t));
    EXPECT_EQ(c, Cb(9));
    EXPECT_EQ(p.DelPoznIdx(Cb(9)), a);
    EXPECT_EQ(p.DelPoznIdx(Cb(9)), -1);
    EXPECT_FALSE(p.GetPozn(-1, c, t));
    EXPECT_FALSE(p.GetPozn(100000, c, t));
}

TEST_F(SezPozn, ImplausibleHeadsAndShortForm) {
    const std::string name = Path("h.XYZ");
    { TXyzObjTest l(name, fmCreate); }
    // Two 8-byte heads: a good one and one whose point word is 12000.
    std::string b;
    auto head = [&](uint16_t w0, uint16_t w1, uint16_t w2, const std::string& text) {
        const uint16_t w[4] = {w0, w1, w2, static_cast<uint16_t>(text.size())};
        b.append(reinterpret_cast<const char*>(w), 8);
        b += text;
        b += '\0';
    };
    head(1230, 5, 7, "ok");
    // The first record takes 8 + 2 + 1 bytes, so this head lies at offset 11, the address read
    // below.
    head(1230, 5, 12000, "no");
    WriteBytes(Path("h.XYP"), b);
    TXyzObjTest l(name, fmOpenReadWrite | fmShareDenyWrite);
    TSezPozn& p = *l.XYZData()->SezPozn;
    EXPECT_EQ(p.HdrSize(), 8);
    TCisloBoduK c;
    std::string t;
    EXPECT_TRUE(p.GetPozn(0, c, t));
    EXPECT_EQ(c.Kat, -1);
    EXPECT_EQ(t, "ok");
    EXPECT_FALSE(p.GetPozn(11, c, t));
    // A refused read also clears t, which held "ok" from the call before.
    EXPECT_TRUE(t.empty());
}

TEST_F(SezPozn, ReadOnlyListWithoutNotesHasNoFile) {
    const std::string name = Path("r.XYZ2");
    { TXyzObjTest l(name, fmCreate); }
    std::filesystem::remove(Path("r.XYP2"));
    TXyzObjTest l(name, fmOpenRead | fmShareDenyNone);
    TSezPozn& p = *l.XYZData()->SezPozn;
    EXPECT_FALSE(p.HasFile());
    EXPECT_EQ(p.AppendP(Cb(1), "x"), -1);
    EXPECT_FALSE(std::filesystem::exists(Path("r.XYP2")));
}

TEST_F(SezPozn, CopyGetsAnEmptyFileOfItsKind) {
    TXyzObjTest l(Path("k.XYZ2"), fmCreate);
    // The third argument picks the kind of notes file: ss_xxx gives .XYP2 here, ss_qy15 gives
    // .XYP15.
    auto c = TSezPoznXYZ::CreateCopy(l, Path("copy.XYZ2"), ss_xxx);
    EXPECT_TRUE(c->HasFile());
    EXPECT_TRUE(std::filesystem::exists(Path("copy.XYP2")));
    auto t = TSezPoznXYZ::CreateCopy(l, Path("copy.~XYZ2"), ss_qy15);
    EXPECT_TRUE(std::filesystem::exists(Path("copy.~XYP15")));
}

// The notes of a generation-3 list are the file the drawing's files are named with.
TEST_F(SezPozn, AGenerationThreeListKeepsItsNotesInTheFamilysNotesFile) {
    TXyzObjTest l(Path("m.XY15"), fmCreate);
    TSezPozn& p = *l.XYZData()->SezPozn;
    ASSERT_TRUE(p.HasFile());
    EXPECT_EQ(p.AppendP(Cb(1), "x"), 0);
    EXPECT_TRUE(std::filesystem::exists(platform::ChangeFileExt(l.FileName(), XypFileExt(3))));
}

} // namespace
} // namespace tarvo::test
