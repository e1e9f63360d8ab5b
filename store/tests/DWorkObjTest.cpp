/*
 * Exercises TElemObj, a 40-byte element head with a body and a separate attribute block, together
 * with free functions for names, commands and symbols. The tests build elements from a type code
 * or from record bytes, often write head or body bytes directly, then call an operation and
 * compare the fields derived from them. TTestRepos supplies the settings that lengths and vertex
 * sizes depend on, so those must be set before an element is built or loaded. Offsets from ed()
 * start behind the head, whereas offsets into a whole record include its 40 bytes.
 */
#include "store/DWorkObj.h"

#include "foundation/SIGLIB_CodePage.h"
#include "platform/Stream.h"
#include "store/DWorkLyx.h"
#include "store/tests/QydBuilder.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Returns the text of the platform::Exception that f throws, or an empty string when f returns
// normally, so a check against a message also fails when nothing was thrown.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::Exception& e) {
        return e.what();
    }
    return {};
}

TBuf Bytes(std::span<const uint8_t> s) {
    return {s.begin(), s.end()};
}

} // namespace

TEST(DWorkObj, NewElementIsEmpty) {
    TTestRepos repos;
    TElemObj el(&repos, Full(115));
    EXPECT_EQ(+el.eh().Typ, 115);
    EXPECT_EQ(+el.eh().EFlag, 0x0102);
    EXPECT_EQ(+el.eh().OID, 0);
    EXPECT_EQ(+el.eh().ALen_, 0);
    EXPECT_EQ(+el.eh().Lvl, 0);
    EXPECT_EQ(+el.eh().IDF, 0);
    // An inverted box means no extent yet: the first point taken in lowers the one side and raises
    // the other.
    EXPECT_TRUE(EqualLRect(el.eh().LimL, SetLRect(2147483647, 2147483647, -2147483647, -2147483647)));
    EXPECT_EQ(+el.ElIdx.eInd, -2147483647);
    EXPECT_EQ(+el.ElStat, 0);
    EXPECT_EQ(+el.ElIdx.eid.Typ, 115);
    EXPECT_EQ(el.FElTyp.wtyp(), Full(115));
    EXPECT_EQ(el.ed()[0], 49) << "vertex size";
    EXPECT_EQ(+el.eh().DLen, 6);
    // Head plus body, 40 + 6. The buffers below are allocated in whole blocks, although the body
    // uses just 6 bytes.
    EXPECT_EQ(+el.ElLen_, 46);
    EXPECT_EQ(el.FDatLen(), 1024);
    EXPECT_EQ(el.FAtrLen(), 256);
    EXPECT_EQ(+el.FR_Kruh, -2147483647);
}

TEST(DWorkObj, RecordsOfTheSampleLoadAndWriteBackByteForByte) {
    TTestRepos repos;
    const TBuf header = BuildHeader({});
    const TBuf records[] = {header,          CatalogueRecord(), LineRecord115(), LineRecord121(false),
                            TextRecordABC(), SymbolRecord113()};
    for (const TBuf& rec : records) {
        // CreateFromPel takes the attribute block, empty here, before the record; LoadFromPel
        // takes the record first.
        const auto el = TElemObj::CreateFromPel(&repos, {}, rec);
        EXPECT_EQ(Bytes(el->PelSpan()), rec) << int(rec[0]);
        EXPECT_EQ(+el->ElLen_, int32_t(rec.size()));
        EXPECT_EQ(+el->ElIdx.eid.Typ, rec[0]);
    }

    // The header length of a type 121 body comes from the repository and must be set before
    // loading, because DLen is worked out from it: 4 + 2 * 26 = 56 here.
    repos.FPlHdrLen = 4;
    const TBuf old = LineRecord121(true);
    const auto el = TElemObj::CreateFromPel(&repos, old);
    EXPECT_EQ(Bytes(el->PelSpan()), old);
    EXPECT_EQ(+el->eh().DLen, 4 + 2 * 26);
}

TEST(DWorkObj, LoadFromPelWithoutBlockAndWithAWrongLength) {
    TTestRepos repos;
    TBuf rec = TextRecordABC();
    PutU16(rec, 30, 12); // ALen_ without a block given
    PutI32(rec, 24, 27); // DLen disagrees with the 3 characters
    // Cuts the record to the 27 bytes it states, so that it passes the length check. The text
    // needs 28: 22 bytes before the characters plus 3 is 25, rounded up to a multiple of 4.
    rec.resize(40 + 27);
    const auto el = TElemObj::CreateFromPel(&repos, rec);
    EXPECT_EQ(+el->eh().ALen_, 0);
    EXPECT_EQ(+el->eh().DLen, 28);
    EXPECT_EQ(el->ed()[27], 0) << "the byte the record lacked reads as zero";
    EXPECT_EQ(+el->ElLen_, 68);

    // Little-endian: length 12 counted from its own first byte, kind 0x106B, then the value
    // 0x44332211 that FAsocID takes.
    TBuf atr = {12, 0, 0x6B, 0x10, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x08};
    TBuf withAtr = TextRecordABC();
    PutU16(withAtr, 30, 12);
    el->LoadFromPel(withAtr, atr);
    EXPECT_EQ(+el->eh().ALen_, 12);
    EXPECT_EQ(Bytes(el->AtrSpan()), atr);
    EXPECT_EQ(+el->nAtr, 1);
    EXPECT_EQ(+el->FAsocID, 0x44332211u) << "an association, kind 4203";
}

TEST(DWorkObj, LoadFromPelRefusesLengthsBeyondItsBytes) {
    TTestRepos repos;
    TElemObj el(&repos, Full(115));
    const TBuf line = LineRecord115();
    // The whole record is 144 bytes, 40 of head and 104 of body, so 143 no longer cover the stated
    // length. The other refusals are a negative body, 8 attribute bytes stated with 4 given, and
    // 20 bytes that do not fill a head.
    const TBuf cut(line.begin(), line.end() - 1);
    TBuf negative = line;
    PutI32(negative, 24, -4);
    TBuf withAtr = line;
    PutU16(withAtr, 30, 8);
    const TBuf shortAtr = {8, 0, 0x67, 0x10};
    EXPECT_EQ(ErrorOf([&] { el.LoadFromPel(cut); }), "Poškozený záznam elementu");
    EXPECT_EQ(ErrorOf([&] { el.LoadFromPel(negative); }), "Poškozený záznam elementu");
    EXPECT_EQ(ErrorOf([&] { el.LoadFromPel(withAtr, shortAtr); }), "Poškozený záznam elementu");
    EXPECT_EQ(ErrorOf([&] { el.LoadFromPel(TBuf(20, 0)); }), "Poškozený záznam elementu");
    EXPECT_EQ(+el.eh().Typ, 115) << "the buffer keeps its element";
}

TEST(DWorkObj, BodyLengths) {
    TTestRepos repos;
    struct Text {
        uint16_t len;
        int32_t dlen;
    };
    // 22 fixed bytes plus the characters, rounded up to a multiple of 4: 2 characters give exactly
    // 24, 3 give 25 and so 28, 7 give 29 and so 32.
    for (const Text c : {Text{0, 24}, {1, 24}, {2, 24}, {3, 28}, {4, 28}, {7, 32}}) {
        TElemObj el(&repos, Full(17));
        std::memcpy(el.ed() + 20, &c.len, 2);
        EXPECT_EQ(el.ComputeDataLen1(), c.dlen) << c.len << " characters";
    }

    struct Fixed {
        uint8_t code;
        int32_t dlen;
    };
    // The counts in a new body are zero, so types with a variable part show their bare header,
    // such as 6 for 115 and 54 for 114.
    const Fixed fixed[] = {{108, 34}, {109, 36}, {113, 60}, {116, 52}, {118, 36}, {119, 30},
                           {120, 36}, {122, 44}, {125, 28}, {15, 32},  {16, 48},  {127, 2008},
                           {123, 42}, {114, 54}, {33, 64},  {112, 64}, {110, 4},  {117, 4},
                           {115, 6},  {121, 6},  {6, 6},    {111, 6}};
    for (const auto& c : fixed) {
        TElemObj el(&repos, Full(c.code));
        EXPECT_EQ(+el.eh().DLen, c.dlen) << int(c.code);
    }

    repos.FPlHdrLen = 4;
    EXPECT_EQ(TElemObj(&repos, Full(121)).eh().DLen, 4) << "a line without vertices is its header";
    repos.FPlHdrLen = 6;

    struct Counted {
        uint8_t code;
        size_t off;
        int32_t count;
        int32_t dlen;
    };
    // off is the place of the count in the body, and dlen is the bare header plus count times item
    // size: 3 * 32 = 96 for type 33, 2 * 49 = 98 for 115, 4 + 2 * 30 = 64 for 110.
    const Counted counted[] = {{33, 40, 3, 64 + 96}, {112, 40, 3, 64 + 144}, {110, 0, 2, 64},
                               {117, 0, 2, 52},      {115, 2, 2, 6 + 98},    {114, 38, 2, 54 + 8},
                               {123, 34, 2, 42 + 8}};
    for (const auto& c : counted) {
        TElemObj el(&repos, Full(c.code));
        // The count is one byte wide for 33 and 112, four for 114 and 123, two for the others. The
        // two-byte copy takes the low half of the int32_t, which relies on little-endian order.
        if (c.code == 33 || c.code == 112)
            el.ed()[c.off] = uint8_t(c.count);
        else if (c.code == 114 || c.code == 123)
            std::memcpy(el.ed() + c.off, &c.count, 4);
        else
            std::memcpy(el.ed() + c.off, &c.count, 2);
        EXPECT_EQ(el.ComputeDataLen1(), c.dlen) << int(c.code);
    }

    TElemObj areal(&repos, Full(114));
    const int32_t lenPl = 100;
    // Offset 42 states how many bytes the ring data take; with no rings the length is 54 + 100.
    std::memcpy(areal.ed() + 42, &lenPl, 4);
    EXPECT_EQ(areal.ComputeDataLen1(), 154) << "ring data length";

    TElemObj oldAreal(&repos, Full(123));
    // A zero at 28, where the long header has its vertex size, goes with the short header of 30
    // bytes. Its data length at 26 covers byte 28 as well, and the value 40 leaves that byte zero.
    oldAreal.ed()[28] = 0; // the short header has no vertex size here
    const int32_t rings = 1, data = 40;
    std::memcpy(oldAreal.ed() + 22, &rings, 4);
    std::memcpy(oldAreal.ed() + 26, &data, 4);
    EXPECT_EQ(oldAreal.ComputeDataLen1(), 30 + 4 + 40);

    TElemObj catalogue(&repos, Full(127));
    // The length follows the head as it stands at the call, not the type given at construction.
    // Levels 1 and 3 are both accepted and give the same result, while level 2 is an error.
    catalogue.eh().Typ = 126;
    catalogue.eh().Lvl = 1;
    const uint32_t zfe = 100, zls = 20;
    std::memcpy(catalogue.ed() + 16, &zfe, 4);
    std::memcpy(catalogue.ed() + 20, &zls, 4);
    EXPECT_EQ(catalogue.ComputeDataLen1(), 172);
    catalogue.eh().Lvl = 3;
    EXPECT_EQ(catalogue.ComputeDataLen1(), 172);
}

TEST(DWorkObj, VertexSizesByTypeVersionAndDrawingType) {
    struct Case {
        uint8_t code, vtyp, vykVer1;
        uint8_t size;
        size_t at;
    };
    // Type 121 depends on the drawing: drawing type 1 gives 20, type 2 gives 26 with VykVer1 at 3
    // and 28 with 4 or 5. The rows for 111, 114 and 115 stay at 49. The size byte is at offset 0
    // for lines and polygons, at 28 or 32 for areals.
    const Case cases[] = {{121, 2, 3, 26, 0}, {121, 2, 4, 28, 0},  {121, 2, 5, 28, 0},  {121, 1, 5, 20, 0},
                          {6, 2, 3, 26, 0},   {123, 2, 4, 28, 28}, {123, 1, 4, 20, 28}, {115, 2, 3, 49, 0},
                          {115, 1, 5, 49, 0}, {111, 2, 5, 49, 0},  {114, 2, 3, 49, 32}};
    for (const auto& c : cases) {
        TTestRepos repos;
        repos.Hdr0.hdrM.VykVer1 = c.vykVer1;
        TElemObj el(&repos, Full(c.code, c.vtyp));
        EXPECT_EQ(el.ed()[c.at], c.size) << int(c.code) << "/" << int(c.vtyp) << "/" << int(c.vykVer1);
    }
}

TEST(DWorkObj, Errors) {
    TTestRepos repos;
    for (uint8_t code : {uint8_t(3), uint8_t(4), uint8_t(22), uint8_t(124), uint8_t(0), uint8_t(100)})
        EXPECT_EQ(ErrorOf([&] { TElemObj el(&repos, Full(code)); }),
                  "Neznamy typ elementu:2/" + std::to_string(code));

    TElemObj el(&repos, Full(127));
    el.eh().Typ = 126;
    el.eh().Lvl = 2;
    EXPECT_EQ(ErrorOf([&] { el.ComputeDataLen(); }), "Neznamy typ nastavení výkresu:2");
    // 3 with the high bit set is 131, and the message prints the byte unmasked.
    el.eh().Typ = 3 | 0x80;
    EXPECT_EQ(ErrorOf([&] { el.ComputeDataLen(); }), "Neznamy typ elementu:2/131")
        << "the type byte as stored";

    TElemObj areal(&repos, Full(114));
    // 54 + 4 * -100 = -346, so the negative count leads to a negative body length, which is
    // refused.
    const int32_t rings = -100;
    std::memcpy(areal.ed() + 38, &rings, 4);
    EXPECT_EQ(ErrorOf([&] { areal.ComputeDataLen(); }), "Chybná délka elementu:114");

    TElemObj line(&repos, Full(115));
    // A marker to show that refused requests keep the content as well as the size. 2147483647
    // rounded up to whole 1024-byte blocks would not fit in int32_t.
    line.ed()[10] = 0x5C;
    EXPECT_EQ(ErrorOf([&] { line.SetDataMem(2147483647); }), "Málo paměti");
    EXPECT_EQ(ErrorOf([&] { line.SetAtrMem(-1); }), "Málo paměti");
    EXPECT_THROW(line.SetDataMemL(2147483647), platform::EStreamError);
    EXPECT_EQ(line.FDatLen(), 1024) << "the old buffer stays";
    EXPECT_EQ(line.ed()[10], 0x5C);
    EXPECT_EQ(line.FAtrLen(), 256);
}

TEST(DWorkObj, BufferGrowth) {
    TTestRepos repos;
    TElemObj el(&repos, Full(115));
    el.ed()[0] = 0x31;
    struct Step {
        char op; // 'D' SetDataMem, 'L' SetDataMemL, 'A' SetAtrMem, 'T' TstAtrSize
        int32_t n;
        int32_t datLen, atrLen;
        bool grew;
    };
    // The rows share one element, so a row starts from the sizes left by the row before. Sizes are
    // whole blocks: 1025 takes two of 1024, 257 takes two of 256. SetDataMem and SetAtrMem also
    // shrink, whereas SetDataMemL and TstAtrSize leave a larger buffer alone, as the requests for
    // 100 show.
    const Step steps[] = {
        {'D', 1025, 2048, 256, false}, {'L', 100, 2048, 256, false}, {'L', 4097, 5120, 256, false},
        {'D', 1, 1024, 256, false},    {'A', 257, 1024, 512, false}, {'T', 100, 1024, 512, false},
        {'T', 513, 1024, 768, true},   {'A', 1, 1024, 256, false},
    };
    for (const auto& s : steps) {
        bool grew = false;
        switch (s.op) {
        case 'D':
            el.SetDataMem(s.n);
            break;
        case 'L':
            el.SetDataMemL(s.n);
            break;
        case 'A':
            el.SetAtrMem(s.n);
            break;
        default:
            grew = el.TstAtrSize(s.n);
        }
        EXPECT_EQ(el.FDatLen(), s.datLen) << s.op << s.n;
        EXPECT_EQ(el.FAtrLen(), s.atrLen) << s.op << s.n;
        EXPECT_EQ(grew, s.grew) << s.op << s.n;
    }
    EXPECT_EQ(el.ed()[0], 0x31) << "contents move with the buffer";
    // Zero releases the attribute buffer, after which PAtrD() is null, so a caller cannot count on
    // a pointer.
    el.SetAtrMem(0);
    EXPECT_EQ(el.FAtrLen(), 0);
    EXPECT_EQ(el.PAtrD(), nullptr);
}

TEST(DWorkObj, ClearKeepsTypeLevelFeatureAndVertexSize) {
    TTestRepos repos;
    const auto el = TElemObj::CreateFromPel(&repos, LineRecord115());
    el->ElInd = 5;
    el->ElIdx.eflg.w = 7;
    el->ElStat = 0x72;
    el->Clear1();
    EXPECT_EQ(+el->eh().Lvl, 10);
    EXPECT_EQ(+el->eh().IDF, 1);
    EXPECT_EQ(+el->eh().OID, 0);
    // The vertex count is at offset 2 and the vertices begin at 6, so a length of 6 means that
    // none is left.
    EXPECT_EQ(+el->eh().DLen, 6);
    EXPECT_EQ(el->ed()[0], 49);
    EXPECT_EQ(el->ed()[2], 0) << "no vertices";
    EXPECT_EQ(el->ed()[6], 0) << "the old vertices are cleared";
    EXPECT_EQ(+el->ElInd, 0);
    EXPECT_EQ(+el->ElIdx.eflg.w, 0);
    EXPECT_EQ(+el->ElStat, 0);
    el->Clear();
    EXPECT_EQ(+el->eh().Lvl, 0);
    EXPECT_EQ(+el->eh().IDF, 0);

    const auto text = TElemObj::CreateFromPel(&repos, TextRecordABC());
    text->Clear();
    EXPECT_EQ(+text->eh().DLen, 24);
    EXPECT_EQ(text->ed()[22], 0);
}

TEST(DWorkObj, QualityRangeByListKind) {
    TTestRepos repos;
    repos.FRepXY_2 = ss_qyd;
    TElemObj a(&repos, Full(121));
    // The lowest quality starts at 9 and the highest at 0, or at -9 for ss_qy15, so that qualities
    // met later lower the one and raise the other.
    EXPECT_EQ(a.FElMiKK.TpObr(), 9);
    EXPECT_EQ(a.FElMaKK.TpObr(), 0);
    repos.FRepXY_2 = ss_qy15;
    a.ClearMiMaKK();
    EXPECT_EQ(+a.FElMiKK.K_O, 9);
    EXPECT_EQ(+a.FElMiKK.K_P, 9);
    EXPECT_EQ(+a.FElMaKK.K_O, -9);
    EXPECT_EQ(+a.FElMaKK.K_P, -9);
}

TEST(DWorkObj, KindFieldsFromTheHead) {
    TTestRepos repos;
    struct Case {
        uint8_t code;
        uint16_t eflag;
        uint32_t cflag4;
        TCentType kind;
        int32_t verze;
    };
    // For type 116, EFlag 4 gives cen_Dikat instead of cen_Kartol. The flags at offset 32 give the
    // version: bit 21 alone is 2, bit 23 alone is 4, bits 20 and 21 together give 0.
    const Case cases[] = {{116, 0, 0x200000, cen_Kartol, 2},
                          {116, 4, 0x800000, cen_Dikat, 4},
                          {116, 0, 0x300000, cen_Kartol, 0},
                          {122, 4, 0x100000, cen_Dikat, 0},
                          {115, 4, 0x100000, cen_None, 0}};
    for (const auto& c : cases) {
        TElemObj el(&repos, Full(c.code, 1));
        el.eh().EFlag = c.eflag;
        std::memcpy(el.ed() + 32, &c.cflag4, 4);
        // The kind fields are derived, so they must be worked out again after a direct write to
        // head or body. The drawing type passed above was 1, yet the result equals the default of
        // Full, so it is derived again too.
        el.GetFElTyp();
        EXPECT_EQ(el.FElTyp.wtyp(), Full(c.code)) << int(c.code);
        EXPECT_EQ(+el.FTypCent, c.kind) << int(c.code) << " " << c.cflag4;
        EXPECT_EQ(+el.FCentrVerze, c.verze) << int(c.code) << " " << c.cflag4;
    }

    TBuf arrow = Head(116, 1, 0, 4, PointLim, 52, 0x0102, 0);
    arrow.resize(40 + 52, 0);
    // Bit 5 at body offset 32 selects cen_Sipka, and loading derives it without a separate
    // GetFElTyp call.
    PutU16(arrow, 40 + 32, 0x0020);
    EXPECT_EQ(TElemObj::CreateFromPel(&repos, arrow)->FTypCent, cen_Sipka);
    EXPECT_EQ(TElemObj::CreateFromPel(&repos, LineRecord115())->FTypCent, cen_None);
}

TEST(DWorkObj, StateBits) {
    TTestRepos repos;
    TElemObj el(&repos, Full(115));
    el.SetEStat(0x2);
    EXPECT_EQ(+el.ElIdx.eStat, 0x2u);
    EXPECT_EQ(+el.ElStat, esAdr);
    el.ElStat = 0;
    // The first argument picks the 16-bit half: 0x0100 in half 1 is 0x01000000 of eStat, and the
    // bit set before stays.
    el.SetEStatA(1, 0x0100);
    EXPECT_EQ(+el.ElIdx.eStat, 0x01000002u);
    EXPECT_EQ(+el.ElStat, esAdr);
    el.ElStat = 0;
    el.ClearEStat(0x8);
    EXPECT_EQ(+el.ElStat, 0) << "nothing changed";
    el.ClearEStat(0x01000000);
    EXPECT_EQ(+el.ElIdx.eStat, 0x2u);
    EXPECT_EQ(+el.ElStat, esAdr);
}

TEST(DWorkObj, Post) {
    struct Case {
        const char* name;
        bool main;
        uint16_t elStat;
        uint32_t eStat;
        int32_t elInd;
        int32_t saves;
        size_t entries;
        uint16_t after;
    };
    // Bit 0x01 of elStat marks a changed entry, 0x02 a changed body; Post clears them and leaves
    // 0x70. The body is saved only from the main object, and another buffer drops that mark
    // without a save. The entry is written on its own only when no save does it, and not for index
    // 0. eStatEdit, or 0x80 in elStat, stops Post before it writes or clears anything.
    const Case cases[] = {
        {"main, body changed", true, 0x72, 0, 3, 1, 0, 0x70},
        {"main, entry and body: the save writes the entry", true, 0x03, 0, 3, 1, 0, 0},
        {"other buffer, body and entry", false, 0x73, 0, 3, 0, 1, 0x70},
        {"other buffer, body only", false, 0x02, 0, 3, 0, 0, 0},
        {"entry of a buffer not from the store", false, 0x01, 0, 0, 0, 0, 0},
        {"under edit", true, 0x0F, eStatEdit, 3, 0, 0, 0x0F},
        {"never posted", true, 0x8F, 0, 3, 0, 0, 0x8F},
        {"nothing marked", true, 0x70, 0, 3, 0, 0, 0x70},
    };
    for (const auto& c : cases) {
        TTestRepos repos;
        TElemObj other(&repos, Full(115));
        TElemObj& el = c.main ? repos.MainObj(Full(115)) : other;
        el.ElStat = c.elStat;
        el.ElIdx.eStat = c.eStat;
        el.ElInd = c.elInd;
        el.Post();
        EXPECT_EQ(+repos.Saves, c.saves) << c.name;
        // Entry 3 written into an empty index extends it to 3 records, so NumRec is compared with
        // the element's index and not with the number of writes.
        EXPECT_EQ(size_t(repos.AdrF->NumRec()), c.entries ? size_t(c.elInd) : 0u) << c.name;
        EXPECT_EQ(+el.ElStat, c.after) << c.name;
    }
}

TEST(DWorkObj, InitObjReportsChangesItCouldNotPost) {
    TTestRepos repos;
    std::vector<std::string> lines;
    repos.FTiskProt = [&](bool, const std::string& s) { lines.push_back(s); };
    TElemObj& el = repos.MainObj(Full(115));
    // The body mark makes InitObj post the old element first, and that save fails. InitObj reports
    // it through FTiskProt and still takes the new type and clears the marks, so the unsaved
    // change is gone.
    repos.FailSave = true;
    el.ElInd = 8;
    el.ElStat = 0x02;
    el.InitObj(Full(17));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Změny elementu 8 nebyly uloženy: zápis selhal");
    EXPECT_EQ(+el.eh().Typ, 17);
    EXPECT_EQ(+el.ElStat, 0);
}

TEST(DWorkObj, GetElemTeloReadsBodyAndAttributesThroughTheStore) {
    TTestRepos repos;
    const TBuf line = LineRecord115();
    const TBuf atr = {8, 0, 0x67, 0x10, 0x10, 0x27, 0, 0}; // radius 10000
    TElemObj el(&repos, Full(127, 1));
    // Only the 40 head bytes are copied over an element of another type, so GetElemTelo has to
    // take the type and both lengths from the head.
    std::memcpy(el.PEL(), line.data(), 40);
    el.eh().ALen_ = 8;
    repos.Data.assign(line.begin() + 40, line.end());
    Append(repos.Data, atr);
    EXPECT_TRUE(el.GetElemTelo());
    TBuf head = line;
    PutU16(head, 30, 8);
    EXPECT_EQ(Bytes(el.PelSpan()), head);
    EXPECT_EQ(Bytes(el.AtrSpan()), atr);
    EXPECT_EQ(+el.FR_Kruh, 10000);

    // 50 bytes do not cover the 104 of the body. The shortage comes back as false, not as an
    // exception.
    repos.Data.resize(50);
    repos.DataPos = 0;
    EXPECT_FALSE(el.GetElemTelo()) << "a short read";
    EXPECT_EQ(+el.eh().DLen, 104) << "the head stays as read";
}

TEST(DWorkObj, AttributeIndex) {
    TTestRepos repos;
    struct Case {
        const char* name;
        TBuf block;
        int32_t nAtr, errAtrLen, vfk, radius;
        uint32_t asoc;
    };
    const TBuf link = {14, 0, 0x01, 0x40, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    const TBuf radius = {8, 0, 0x67, 0x10 | 0x80, 5, 0, 0, 0}; // deleted
    const TBuf asoc = {10, 0, 0x6B, 0x10, 9, 0, 0, 0, 17, 0};
    const TBuf vfk = {12, 0, 0x08, 0x10, 1, 2, 3, 4, 5, 6, 7, 8};
    const TBuf zero = {0, 0, 0, 0};
    auto cat = [](std::initializer_list<TBuf> parts) {
        TBuf b;
        for (const auto& p : parts)
            Append(b, p);
        return b;
    };
    // PAtrVfk is the byte offset of the identifier record, 10 behind the 10-byte association and
    // 14 behind a link. Deleted records are stepped over and not counted. Indexing stops at a
    // length of 0 or one beyond the block, and ErrAtrLen is what remains: 44 - 14 - 12 = 18 in the
    // third row.
    const Case cases[] = {
        {"links around a deleted radius", cat({link, radius, link}), 2, 0, -1, -2147483647, 0},
        {"association and identifier", cat({asoc, vfk}), 2, 0, 10, -2147483647, 9},
        {"third record of length 0", cat({link, vfk, zero, link}), 2, 18, 14, -2147483647, 0},
        {"record longer than the block", cat({link, TBuf{40, 0, 1, 0}}), 1, 4, -1, -2147483647, 0},
    };
    for (const auto& c : cases) {
        TBuf rec = LineRecord115();
        PutU16(rec, 30, uint16_t(c.block.size()));
        const auto el = TElemObj::CreateFromPel(&repos, c.block, rec);
        EXPECT_EQ(+el->nAtr, c.nAtr) << c.name;
        EXPECT_EQ(+el->ErrAtrLen, c.errAtrLen) << c.name;
        EXPECT_EQ(+el->PAtrVfk, c.vfk) << c.name;
        EXPECT_EQ(+el->FR_Kruh, c.radius) << c.name;
        EXPECT_EQ(+el->FAsocID, c.asoc) << c.name;
        EXPECT_EQ(Bytes(el->AtrSpan()), c.block) << c.name << ": the block is kept whole";
    }
}

TEST(DWorkObj, Names) {
    struct Case {
        uint8_t typ;
        const char* name;
    };
    // The high bit is not masked here, so 121 + 128 has no name, while FeaTypCommand below treats
    // Fea_Line | 0x80 as a line.
    const Case cases[] = {{6, "Polygon"},
                          {17, "Text"},
                          {33, "Kóta (oměrka)"},
                          {108, "PČB"},
                          {125, "PČB"},
                          {109, "PVB"},
                          {119, "PVB"},
                          {110, "Záměry"},
                          {117, "Záměry"},
                          {111, "Polygon_2"},
                          {112, "Kóta_2 (oměrka)"},
                          {113, "Symbol_2"},
                          {114, "Areal_2"},
                          {115, "Polyline_2"},
                          {116, "Centroid_2"},
                          {118, "Šrafa"},
                          {120, "Symbol"},
                          {121, "Polyline"},
                          {122, "Centroid"},
                          {123, "Areal"},
                          {121 + 128, "?????"},
                          {126, "?????"},
                          {0, "?????"}};
    for (const auto& c : cases)
        EXPECT_EQ(ElemTypName(c.typ), c.name) << int(c.typ);

    struct Suffix {
        uint16_t penS;
        int32_t topN;
        const char* text;
    };
    // The low byte of penS selects the text, so 0x0105 reads like 5, and topN 2 suppresses it.
    const Suffix suffixes[] = {{2, 1, " shora neviditelná"},
                               {5, 1, " podzemní"},
                               {10, 1, " pohyblivá"},
                               {12, 1, " neznatelná"},
                               {13, 1, " sporná"},
                               {0x0105, 1, " podzemní"},
                               {5, 2, ""},
                               {3, 1, ""}};
    for (const auto& s : suffixes)
        EXPECT_EQ(LineStyleSuffix(s.penS, s.topN), s.text) << s.penS << "/" << s.topN;

    struct Command {
        uint8_t kind;
        uint16_t cmd;
    };
    const Command commands[] = {{Fea_Point, 85}, {Fea_Line, 62}, {Fea_Centr, 94},       {Fea_Text, 67},
                                {Fea_Plot, 98},  {Fea_Area, 0},  {Fea_Line | 0x80, 62}, {Fea_None, 0}};
    for (const auto& c : commands)
        EXPECT_EQ(FeaTypCommand(c.kind), c.cmd) << int(c.kind);
}

TEST(DWorkObj, FastFnFromFeat) {
    TAnalFeatRecA a;
    a.IDF = 12;
    a.FlagA = 0x28;
    a.FeaID.Typ = Fea_Centr;
    a.FeaID.Lvl = 9;
    a.FeaID.dh.PenC = 5;
    a.FeaID.dh.PenS = 3;
    a.Name.Assign("Parcela pozem.");
    a.ProjID = 4;
    a.PrVerze = 0x102;
    a.ProjCapt.Assign("caption");
    TMenuFastFnRec m;
    // Old values that must not survive: act returns to 0 and Caption becomes empty, although the
    // source has a project caption.
    m.act = 1;
    m.Caption.Assign("old");
    FastFnFromFeat(a, m);
    EXPECT_EQ(+m.C_Fn, 94);
    EXPECT_EQ(+m.IDF, 12);
    EXPECT_EQ(+m.Typ, Fea_Centr);
    EXPECT_EQ(m.dh, a.FeaID.dh);
    EXPECT_EQ(m.NameF.Str(), "Parcela pozem.");
    EXPECT_EQ(+m.Verze_F, 0);
    EXPECT_EQ(+m.Verze_C, 2);
    EXPECT_EQ(m.Caption.Str(), "");
    EXPECT_EQ(+m.act, 0);
    EXPECT_EQ(m.Hint.Str(), "");
}

TEST(DWorkObj, CultureSymbols) {
    EXPECT_EQ(ZnKultTable().size(), 28u);
    struct Case {
        const char* name;
        bool found;
        const char* zrus;
        double vel, pos;
        int32_t otoc;
    };
    // The search ignores case, accented letters included, and a name can lead to another symbol's
    // row, as 4.05 spi does to 4.02. A miss resets the row, which is why Otoc starts at 5.
    const Case cases[] = {
        {"3.01", true, "3.01 +", 1.0, 0.16, 0},    {"4.03", true, "4.03 +", 1.0, 0.0, 90},
        {"4.05 spi", true, "4.02 +", 1.0, 0.0, 0}, {"ZBOŘ.,SP.DVŮR", true, "zboř.,sp.dvůr +", 1.0, 0.14, 0},
        {"8.04", true, "8.04 +", 1.0, 0.0, 90},    {"3.09", false, "", 0, 0, 0}};
    for (const auto& c : cases) {
        TZnKultRec row;
        row.Otoc = 5;
        EXPECT_EQ(FindCultSymb(c.name, row), c.found) << c.name;
        EXPECT_EQ(AnsiToUtf8(row.FeatZrus.Str()), c.zrus) << c.name;
        EXPECT_EQ(+row.KoefVel, c.vel) << c.name;
        EXPECT_EQ(+row.KoefPos, c.pos) << c.name;
        EXPECT_EQ(+row.Otoc, c.otoc) << c.name;
    }
}

TEST(DWorkObj, SelectionSwitch) {
    TTestRepos r;
    TElemObj el(&r, Full(115));
    // The steps share one element. Only a real change of selection bit 0x2 returns true, marks the
    // entry and moves the repository's count, so selecting twice counts once.
    const struct {
        TSelectType t;
        bool changed, selected;
        int32_t count;
    } steps[] = {
        {elSelect, true, true, 1},     {elSelect, false, true, 1},      {elSwapSelect, true, false, 0},
        {elUnSelect, false, false, 0}, {elSwapSelect, true, true, 1},   {elUnSelect, true, false, 0},
        {TSelectType(7), false, false, 0},
    };
    for (const auto& s : steps) {
        el.ElStat = 0;
        EXPECT_EQ(el.SetSelection(s.t), s.changed) << int(s.t);
        EXPECT_EQ((el.ElIdx.eStat & 0x2) != 0, s.selected) << int(s.t);
        EXPECT_EQ(r.SelObjCount(), s.count) << int(s.t);
        EXPECT_EQ(el.ElStat & esAdr, s.changed ? esAdr : 0) << int(s.t);
    }
}
