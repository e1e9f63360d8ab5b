#include "transform/DatKlice_Res.h"

#include "foundation/DStream.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Stream.h"
#include "foundation/tests/TestFolders.h"
#include "transform/tests/ExpectKey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using test::ExpectKey;

const T2DTransf TrfSim{100, 2 * std::cos(0.3), 2 * std::sin(0.3), -50, -2 * std::sin(0.3), 2 * std::cos(0.3)};

// n pairs on the key, the source points on a line of steps with a bend, numbered from first.
std::vector<TTransfBod> TrfPairs(int n, int first) {
    std::vector<TTransfBod> p(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const TDPoint s{10.0 * i, 3.0 * i * i}, t = TransformDP(TrfSim, s);
        p[i].CbS.Assign(std::to_string(first + i));
        p[i].CbN.Assign(std::to_string(first + i));
        p[i].BoS[0] = s.X, p[i].BoS[1] = s.Y, p[i].BoS[2] = 1;
        p[i].BoN[0] = t.X, p[i].BoN[1] = t.Y;
    }
    return p;
}

TTransfHdr TrfHeader(const std::string& file, uint16_t porCis, uint8_t typ) {
    TTransfHdr h;
    h.Soubor.Assign(file);
    h.PorCis = porCis;
    h.Typ = typ;
    h.Dt = 46000.5;
    h.Hint.Assign("klic");
    return h;
}

std::string TrfBytes(TTrKliceRes& t) {
    TEMemoryStream m("", fmCreate);
    t.SaveToStream(m);
    return std::string(reinterpret_cast<const char*>(m.Memory()), size_t(m.BufSize()));
}

// Two keys of 3 and 5 pairs: a block of 16 + 640 + 640 bytes whose second key's pairs begin at 896; read back
// (also from the middle of a stream) equal and ordered by file without regard to case, then by number.
TEST(DatKliceRes, TheBlockHoldsTheKeysAndReadsBackOrdered) {
    TTrKliceRes t;
    EXPECT_EQ(t.NewPorCis("C:\\PLAN.DGN"), 0) << "an empty table";
    t.AddKey(TrfHeader("c:\\plan.dgn", 1, tr_podob), TrfPairs(3, 1));
    t.AddKey(TrfHeader("C:\\PLAN.DGN", 0, tr_afin), TrfPairs(5, 10));
    const std::string block = TrfBytes(t);
    ASSERT_EQ(block.size(), 1296u);
    int32_t head[4], offsets[2];
    std::memcpy(head, block.data(), 16);
    std::memcpy(&offsets[0], block.data() + 16 + 16, 4);
    std::memcpy(&offsets[1], block.data() + 16 + 320 + 16, 4);
    EXPECT_EQ(head[0], 1);
    EXPECT_EQ(head[1], 2);
    EXPECT_EQ(offsets[0], 656);
    EXPECT_EQ(offsets[1], 896);
    EXPECT_EQ(t.NewPorCis("C:\\Plan.dgn"), 2) << "after keys 0 and 1 of the file";
    EXPECT_EQ(t.NewPorCis("D:\\jiny.dgn"), 0);

    TEMemoryStream m("", fmCreate);
    m.WriteBuffer("prefix", 6);
    m.WriteBuffer(block.data(), int32_t(block.size()));
    m.SetPosition(6);
    TTrKliceRes back;
    back.LoadFromStream(&m);
    EXPECT_EQ(back.StOffset, 6);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.MHdr(0).PorCis, 0) << "ordered by number within the file";
    EXPECT_EQ(back.MHdr(0).Count, 5);
    EXPECT_EQ(back.MHdr(1).Hint.Str(), "klic");
    EXPECT_EQ(back.Pairs(1)[2].CbS.Str(), "3");
    EXPECT_EQ(back.Pairs(0)[4].BoS[1], 48);

    back.LoadKey(0);
    EXPECT_EQ(back.KlErr.ier, 0);
    ExpectKey(back.Klc, TrfSim);
    ASSERT_EQ(back.Odch.size(), 5u);
    EXPECT_LT(std::hypot(back.Odch[4].X, back.Odch[4].Y), 1e-6);
    EXPECT_EQ(back.Ra1[1].X, 10);
    back.LoadKey(1);
    EXPECT_EQ(back.KlHdr.Typ, tr_podob);
    ExpectKey(back.Klc, TrfSim);

    // In the ordered table a key of the same file and number is not added; another one takes its place.
    EXPECT_EQ(back.AddKey(TrfHeader("C:\\plan.DGN", 1, tr_shod), TrfPairs(2, 1)), 1);
    EXPECT_EQ(back.Count(), 2);
    EXPECT_EQ(back.AddKey(TrfHeader("A:\\prvni.dgn", 0, tr_shod), TrfPairs(2, 1)), 0);
    EXPECT_EQ(back.Count(), 3);
    int told = 0;
    back.AddTrKlic = [&](TTrKliceRes& r) { told += &r == &back; };
    back.AddKeyExt();
    EXPECT_EQ(told, 1);
}

// Files: written whole and read back; a missing file, and a block cut at any length, give an empty table.
TEST(DatKliceRes, AMissingOrCutFileIsAnEmptyTable) {
    const test::TTestDir dir;
    TTrKliceRes t;
    t.AddKey(TrfHeader("plan.dgn", 0, tr_podob), TrfPairs(3, 1));
    const std::string name = dir.Path + "/klice.trf";
    t.SaveToFile(name);
    TTrKliceRes back;
    back.LoadFromFile(name);
    EXPECT_EQ(back.Count(), 1);
    back.LoadFromFile(dir.Path + "/zadny.trf");
    EXPECT_EQ(back.Count(), 0);

    const std::string block = TrfBytes(t);
    for (size_t cut = 0; cut < block.size(); ++cut) {
        std::ofstream(name, std::ios::binary | std::ios::trunc).write(block.data(), std::streamsize(cut));
        back.LoadFromFile(name);
        ASSERT_EQ(back.Count(), 0) << "cut at " << cut;
    }
    std::string bad = block;
    const int32_t huge = 1 << 30;
    std::memcpy(bad.data() + 4, &huge, 4); // a count past the bytes
    TEMemoryStream m("", fmCreate);
    m.WriteBuffer(bad.data(), int32_t(bad.size()));
    m.SetPosition(0);
    EXPECT_THROW(back.LoadFromStream(&m), platform::EReadError);
    EXPECT_EQ(back.Count(), 0);
    back.LoadFromStream(nullptr);
    EXPECT_EQ(back.Count(), 0);
}

// Made current, each type fits its own key; a type the table does not know gives no key and leaves the
// last one as it was.
TEST(DatKliceRes, EachTypeIsFittedAndAnUnknownOneGivesNoKey) {
    TTrKliceRes t;
    t.AddKey(TrfHeader("a.dgn", 0, tr_shod), TrfPairs(4, 1));
    t.AddKey(TrfHeader("a.dgn", 1, 3), TrfPairs(4, 1));
    t.LoadKey(0);
    EXPECT_EQ(t.KlErr.ier, 0);
    TAnal2DTransf a;
    AnalTransfRec(t.Klc, a);
    EXPECT_NEAR(a.Qx, 1, 1e-12) << "congruent: no scale though the pairs are scaled by 2";
    EXPECT_NEAR(a.rot, 2 * std::numbers::pi - 0.3, 1e-9) << "the pairs' turn";
    const T2DTransf shod = t.Klc;
    t.LoadKey(1);
    EXPECT_EQ(t.KlErr.ier, 1);
    ExpectKey(t.Klc, shod);
}

// Files are ordered by the user's text order (Czech: "ch" after "h", "č" after "c"), not by bytes.
TEST(DatKliceRes, FilesAreOrderedByTheUsersTextOrder) {
    TTrKliceRes t;
    for (const char* f : {"chata.dgn", "dum.dgn", "hrad.dgn", "čára.dgn"})
        t.AddKey(TrfHeader(Utf8ToAnsi(f), 0, tr_podob), TrfPairs(2, 1));
    TEMemoryStream m("", fmCreate);
    t.SaveToStream(m);
    m.SetPosition(0);
    TTrKliceRes back;
    back.LoadFromStream(&m);
    std::vector<std::string> names;
    for (int32_t i = 0; i < back.Count(); ++i)
        names.push_back(AnsiToUtf8(back.MHdr(i).Soubor.Str()));
    EXPECT_EQ(names, (std::vector<std::string>{"čára.dgn", "dum.dgn", "hrad.dgn", "chata.dgn"}));
    EXPECT_EQ(back.NewPorCis("ČÁRA.DGN"), 1) << "a UTF-8 name with diacritics finds its ANSI key";
}

// A negative count or offset with the bytes all there is refused like one past the end.
TEST(DatKliceRes, NegativeCountsAndOffsetsAreRefused) {
    TTrKliceRes t;
    t.AddKey(TrfHeader("a.dgn", 0, tr_podob), TrfPairs(3, 1));
    const std::string block = TrfBytes(t);
    for (size_t at : {size_t{4}, size_t{16 + 16}}) {
        std::string bad = block;
        const int32_t minus = -80;
        std::memcpy(bad.data() + at, &minus, 4);
        // The block after 96 other bytes: an offset of -80 would still be inside the stream.
        TEMemoryStream m("", fmCreate);
        const std::string before(96, 'x');
        m.WriteBuffer(before.data(), int32_t(before.size()));
        m.WriteBuffer(bad.data(), int32_t(bad.size()));
        m.SetPosition(96);
        TTrKliceRes back;
        EXPECT_THROW(back.LoadFromStream(&m), platform::EReadError) << at;
        EXPECT_EQ(back.Count(), 0);
    }
}

// Saving never replaces a file that is there but holds no key block: it would read as empty.
TEST(DatKliceRes, AFileThatIsNoKeyBlockIsNotOverwritten) {
    const test::TTestDir dir;
    const std::string name = dir.Path + "/plan.dgn";
    std::ofstream(name, std::ios::binary) << "DGN drawing bytes";
    TTrKliceRes t;
    t.LoadFromFile(name);
    EXPECT_EQ(t.Count(), 0) << "read silently as empty";
    t.AddKey(TrfHeader("plan.dgn", 0, tr_podob), TrfPairs(3, 1));
    EXPECT_THROW(t.SaveToFile(name), platform::EWriteError);
    std::ifstream f(name, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "DGN drawing bytes");
    // A file whose first 16 bytes read as an empty block (a small BMP: zeros at bytes 4 to 7) is no key file.
    const std::string bmp = dir.Path + "/obraz.bmp";
    std::string bmpBytes = "BM";
    bmpBytes += std::string("\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00", 16);
    bmpBytes += std::string(52, '\x7f');
    std::ofstream(bmp, std::ios::binary) << bmpBytes;
    EXPECT_THROW(t.SaveToFile(bmp), platform::EWriteError);
    std::ifstream fb(bmp, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(fb), {}), bmpBytes);
    // A key file that failed to load is not written over, though it reads by the time of saving.
    const std::string pozdni = dir.Path + "/pozdni.trf";
    std::ofstream(pozdni, std::ios::binary) << "zatím ne";
    TTrKliceRes u;
    u.LoadFromFile(pozdni);
    t.SaveToFile(pozdni + ".tmp");
    std::filesystem::rename(pozdni + ".tmp", pozdni);
    u.AddKey(TrfHeader("plan.dgn", 0, tr_podob), TrfPairs(3, 1));
    EXPECT_THROW(u.SaveToFile(pozdni), platform::EWriteError);
    // An existing key file and an empty one are written.
    const std::string keys = dir.Path + "/klice.trf";
    t.SaveToFile(keys);
    t.SaveToFile(keys);
    std::ofstream(dir.Path + "/prazdny.trf").close();
    t.SaveToFile(dir.Path + "/prazdny.trf");
    TTrKliceRes back;
    back.LoadFromFile(dir.Path + "/prazdny.trf");
    EXPECT_EQ(back.Count(), 1);
}

} // namespace
} // namespace tarvo
