/*
 * Checks the reader TVFKObj on a large export, unpacked once for its group of tests and skipped
 * when absent, and on small files written in code. Reading keeps one order: InitOpenOld, OpenOld
 * for the header, StartBlok for a block, GetBlokLine for a row, then NextStrPol or NextBinPol for
 * its values. The walk helpers follow that order and collect counts for the tests to compare.
 * Further tests write a structure file with NaplnStructVfk and read it back with ReadVfkStruct,
 * merge two files, and feed damaged or overlong lines whose messages arrive through OnDiag.
 */
#include "cadastre/vfk/VFKOBJ.h"

#include "foundation/SIGLIB_CodePage.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Exception.h"
#include "platform/Path.h"
#include "VfkTestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

using namespace tarvo;
using tarvo::test::TTestDir;
using tarvo::test::VfkHeader;

namespace {

std::string WriteFile(const TTestDir& dir, const std::string& name, const std::string& content) {
    return dir.Write(name, content);
}

// The descriptors of all blocks lie in one byte store, 36 bytes each: column 2 of a block begins
// 72 bytes after the block's Data.Adr. The block must have a definition, as Adr is -1 otherwise.
// The bytes are copied, so the store needs no alignment for TVfkPolDsc.
TVfkPolDsc Dsc(const TVFKObj& v, int32_t blok, int32_t col) {
    TVfkPolDsc d;
    std::memcpy(static_cast<void*>(&d), v.MPolD.data() + v.BlkA[blok].Data.Adr + col * 36, sizeof d);
    return d;
}

// Every row of every block as the import walks them: the header loop, then the blocks.
struct TBlockWalk {
    std::map<std::string, int32_t> rows;
    int32_t dataLines = 0;
    // Rows that GetBlokLine put together from more than one physical line; continuationLines adds
    // up their further lines, so a row on three lines counts as 1 here and 2 there.
    int32_t joinedRows = 0;
    int32_t continuationLines = 0;
    std::vector<int32_t> joinedValueCounts;
};

void ReadRows(TVFKObj& v, TBlockWalk& w, const std::function<void(TVFKObj&)>& perValue = nullptr) {
    const std::string name(v.Blk.Kod.Get());
    while (v.GetBlokLine()) {
        ++w.dataLines;
        // Line number at the end of the row less the one at its start: 0 for a row on one line.
        const int32_t cont = v.nInpLine - v.InpStart;
        int32_t values = 0;
        while (v.NextStrPol()) {
            ++values;
            if (perValue)
                perValue(v);
        }
        if (cont > 0) {
            ++w.joinedRows;
            w.continuationLines += cont;
            w.joinedValueCounts.push_back(values);
        }
    }
    // A block without rows gets no entry. The sum allows for a block met both in the header and
    // after it.
    if (v.Blk.Rows > 0)
        w.rows[name] += v.Blk.Rows;
}

// Follows the call order that the reader needs. While OpenOld gives -2, rows stand inside the
// header and are read before it is called again; 8 is passed over, and another value ends the
// header. The remaining blocks then come from StartBlok until it gives false.
void WalkBlocks(TVFKObj& v, TBlockWalk& w, const std::function<void(TVFKObj&)>& perValue = nullptr) {
    int32_t r;
    while ((r = v.OpenOld()) == -2 || r == 8)
        if (r == -2 && v.StartBlok())
            ReadRows(v, w, perValue);
    while (v.StartBlok())
        ReadRows(v, w, perValue);
}

class VfkExportVse : public ::testing::Test {
protected:
    // The export is unpacked once for the whole group, which is why dir and file are static. The
    // tests only read the file and write beside it.
    static void SetUpTestSuite() {
        dir = new TTestDir;
        file = tarvo::test::UnzipExportVse(dir->Path);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override {
        if (file.empty())
            GTEST_SKIP() << "no outside test data";
    }

    static inline TTestDir* dir = nullptr;
    static inline std::string file;
};

TEST_F(VfkExportVse, BlocksRowsAndJoins) {
    TVFKObj v;
    v.InitOpenOld(file);
    TBlockWalk w;
    WalkBlocks(v, w);
    EXPECT_EQ(w.rows, tarvo::test::ExportVseRows);
    EXPECT_EQ(w.dataLines, 101706);
    EXPECT_EQ(w.joinedRows, 20);
    EXPECT_EQ(w.continuationLines, 22);
    for (int32_t n : w.joinedValueCounts)
        EXPECT_EQ(n, 21);
    // BlkStart holds the number of the block's definition line, counted from 1.
    EXPECT_EQ(v.BlkStart[IndexBlokuVfk("PAR")], 16);
    EXPECT_EQ(v.BlkStart[IndexBlokuVfk("KATUZE")], 794);
}

TEST_F(VfkExportVse, DefinitionsAndLines) {
    TVFKObj v;
    v.InitOpenOld(file);
    int32_t defLines = 0, dataLines = 0, marks = 0;
    // A byte 0xA4 at the end marks a physical line that the next one continues, so the 22 marks
    // found agree with the 22 continuation lines of the walk above.
    const auto countMarks = [&marks](std::string_view l) {
        marks += !l.empty() && static_cast<unsigned char>(l.back()) == 0xA4;
    };
    while (v.GetLine(countMarks)) {
        v.Nacteno = false;
        defLines += v.iStat == 2;
        dataLines += v.iStat == 3;
        if (v.iStat == 2)
            v.HdrBlok();
    }
    EXPECT_EQ(defLines, 85);
    EXPECT_EQ(dataLines, 101707);
    EXPECT_EQ(marks, 22);

    int32_t stored = 0, cols = 0;
    std::map<char, int32_t> types;
    std::vector<std::string> absent;
    for (int32_t id = 0; id < VfkBlokuCount; ++id) {
        // -1 in both addresses marks a block that this file does not define. 85 defined and 8
        // absent blocks make up the 93 of the table.
        if (v.BlkA[id].Data.Adr == -1) {
            absent.emplace_back(VfkBlokName(id));
            EXPECT_EQ(+v.BlkA[id].Dsc.Adr, -1);
            continue;
        }
        ++stored;
        cols += v.BlkA[id].Cols;
        for (int32_t c = 0; c < v.BlkA[id].Cols; ++c)
            ++types[Dsc(v, id, c).TypO];
    }
    EXPECT_EQ(stored, 85) << "no definition repeated";
    EXPECT_EQ(cols, 869);
    // 150 + 534 + 185 = 869, the number of columns above.
    EXPECT_EQ(types, (std::map<char, int32_t>{{'D', 150}, {'N', 534}, {'T', 185}}));
    EXPECT_EQ(absent, (std::vector<std::string>{"PUPIN", "PUPOUT", "PURZO", "DDUL", "DOBESMF", "OBPEJG", "HBPEJG",
                                                "OBDEBOG"}));

    struct Case {
        const char* blok;
        int32_t cols, len;
    };
    for (const Case& c : {Case{"PAR", 31, 153}, Case{"SOBR", 10, 54}, Case{"KATUZE", 7, 76}, Case{"OPSUB", 37, 829}}) {
        const TVfkBlkRec b = v.BlkA[IndexBlokuVfk(c.blok)];
        EXPECT_EQ(+b.Cols, c.cols) << c.blok;
        EXPECT_EQ(+b.Data.Len, c.len) << c.blok;
        EXPECT_EQ(b.Kod.Get(), c.blok);
        EXPECT_EQ(+b.Dsc.Len, 36 * c.cols);
    }
    const int32_t opsub = IndexBlokuVfk("OPSUB");
    for (int32_t c = 0; c < v.BlkA[opsub].Cols; ++c) {
        const TVfkPolDsc d = Dsc(v, opsub, c);
        if (d.jmeno.Get() == "ICO") {
            EXPECT_EQ(d.TypI, 'C');
            EXPECT_EQ(+d.len, 10);
        } else if (d.jmeno.Get() == "NAZEV") {
            EXPECT_EQ(+d.len, 255);
        }
    }
}

TEST_F(VfkExportVse, Header) {
    TVFKObj v;
    v.InitOpenOld(file);
    // The header is not finished here: OpenOld stops at the first rows inside it, and the fields
    // checked below had come before.
    EXPECT_EQ(v.OpenOld(), -2) << "the KATUZE row inside the header";
    EXPECT_EQ(v.IKey, "KATUZE");
    EXPECT_EQ(v.Hdr.Verze.Get(), "5.5");
    EXPECT_EQ(v.Verze(), 5);
    EXPECT_EQ(v.Hdr.PUVOD.Get(), "ISKN");
    EXPECT_EQ(v.Hdr.Puvod1.Get(), "");
    EXPECT_EQ(v.Hdr.JMENO.Get(), "KATASTR\\CIZEKM1");
    // Days since 30.12.1899 with the time as a fraction: 44200 is 4.1.2021, and 0.633623 of a day
    // is 54745 seconds, or 15:12:25.
    EXPECT_NEAR(+v.Hdr.VYTVORENO, 44200.633623, 1e-6);
    EXPECT_EQ(+v.Hdr.PLATNOSTZ, 43191.0);
    EXPECT_EQ(+v.Hdr.PLATNOSTK, 43191.0);
    for (int32_t n : {v.Hdr.ZMENY, v.Hdr.NAVRHY, v.Hdr.KATUZE, v.Hdr.OPSUB, v.Hdr.PAR, v.Hdr.POLYG})
        EXPECT_EQ(n, 0);
    for (int32_t i = 0; i < VfkSkupinCount; ++i)
        EXPECT_EQ(+v.Hdr.SKUPINY[i].Id, i < 12 ? i : -1) << VfkSkupinaName(i);
}

TEST_F(VfkExportVse, ParcelRowsAndStructureFile) {
    TVFKObj v;
    v.InitOpenOld(file);
    int32_t calls = 0;
    int64_t area = 0;
    v.NovyStavPar([&](TVFKObj& r) {
        ++calls;
        const int32_t col = r.BlkIndexOf("VYMERA_PARCELY");
        while (r.NextBinPol())
            if (r.IPol == col && r.TypD == vfkInt32)
                area += r.BPol.tL;
    });
    EXPECT_EQ(calls, 618);
    EXPECT_EQ(area, 3651516);

    TVFKObj s;
    s.InitOpenOld(file);
    const std::string name = s.NaplnStructVfk(dir->Dir("struct"));
    EXPECT_EQ(platform::ExtractFileName(name), "VfkStruct6.bin");
    const std::string bytes = TTestDir::Read(name);
    // The file is a run of sections whose starts stand in its first bytes. 344 + 93 block records
    // of 36 bytes = 3692, then 869 descriptors of 36 bytes = 31284, then 13391 bytes of definition
    // lines: 3692 + 31284 + 13391 = 48367.
    ASSERT_EQ(bytes.size(), 48367u);
    EXPECT_EQ(bytes.substr(0, 4), "VFK5");
    const auto at = [&bytes](size_t o) {
        int32_t x;
        std::memcpy(&x, bytes.data() + o, 4);
        return x;
    };
    EXPECT_EQ(at(4), 6);
    EXPECT_EQ(at(8), 64);
    EXPECT_EQ(at(12), 344);
    EXPECT_EQ(at(16), 3692);
    EXPECT_EQ(at(20) - at(16), 31284);
    EXPECT_EQ(at(24) - at(20), 13391);
    EXPECT_EQ(at(24), 48367);

    const TVfkStruct back = ReadVfkStruct(name);
    EXPECT_EQ(+back.VerzeKod, 6);
    EXPECT_EQ(std::memcmp(back.BlkA.data(), s.BlkA.data(), sizeof(TVfkBlkRec) * VfkBlokuCount), 0);
    EXPECT_EQ(back.MPolD, s.MPolD);
    ASSERT_EQ(back.Definice.size(), 85u);
    EXPECT_EQ(back.Definice[0].substr(0, 16), "&BPAR;ID N30;STA");
    EXPECT_EQ(back.Hdr.Verze.Get(), "5.5");
}

// Windows-1250 bytes of the five area names.
const std::vector<std::string> KatuzeNames = {"J\xE1ma", "Z\xE1ho\xF8\xED u Chrobol", "Vadkov",
                                              "Klenovice u Mi\xE8ovic", "Mi\xE8ovice"};

TEST_F(VfkExportVse, Utf8CopyReadsAlike) {
    // Re-encode line by line, so that every mark becomes C2 A4.
    const std::string iso = TTestDir::Read(file);
    std::string utf8;
    size_t pos = 0;
    while (pos < iso.size()) {
        size_t e = iso.find('\n', pos);
        e = e == std::string::npos ? iso.size() : e + 1;
        std::string line = CodePageToUtf8(TCodePage::Iso88592, std::string_view(iso).substr(pos, e - pos));
        // The copy has to name its new code page, or the reader would decode it as the old one.
        if (line.rfind("&HCODEPAGE;", 0) == 0)
            line = "&HCODEPAGE;\"UTF-8\"\r\n";
        utf8 += line;
        pos = e;
    }
    const std::string copy = dir->Write("utf8/Export_vse.vfk", utf8);

    TVFKObj a, b;
    a.InitOpenOld(file);
    b.InitOpenOld(copy);
    std::vector<std::string> namesA, namesB;
    int32_t rows = 0, differing = 0, blanks = 0;
    // ASSERT needs a function without a result, and a failed one leaves just this lambda; the same
    // holds for rowsOf.
    const auto walk = [&](int32_t ra, int32_t rb) {
        ASSERT_EQ(ra, rb);
    };
    int32_t ra, rb;
    const auto rowsOf = [&] {
        const bool katuze = a.Blk.Kod.Get() == "KATUZE";
        const int32_t nazev = a.BlkIndexOf("NAZEV");
        for (;;) {
            const bool ga = a.GetBlokLine(), gb = b.GetBlokLine();
            ASSERT_EQ(ga, gb);
            if (!ga)
                return;
            ++rows;
            for (;;) {
                const bool va = a.NextStrPol(), vb = b.NextStrPol();
                ASSERT_EQ(va, vb);
                if (!va)
                    break;
                // A join at the single-byte mark adds nothing and one at the UTF-8 mark leaves a
                // blank, so values may differ by blanks and in nothing else.
                if (a.WPol != b.WPol) {
                    ++differing;
                    blanks += static_cast<int32_t>(b.WPol.size() - a.WPol.size());
                    std::string x = a.WPol, y = b.WPol;
                    std::erase(x, ' ');
                    std::erase(y, ' ');
                    EXPECT_EQ(x, y) << "only blanks added";
                }
                if (katuze && a.IPol == nazev) {
                    namesA.push_back(a.WPol);
                    namesB.push_back(b.WPol);
                }
            }
        }
    };
    while ((ra = a.OpenOld()) == -2 || ra == 8) {
        rb = b.OpenOld();
        walk(ra, rb);
        if (ra == -2) {
            ASSERT_EQ(a.StartBlok(), b.StartBlok());
            rowsOf();
        }
    }
    // The loop ended on a result of a alone; b has to make the same call to stay in step.
    rb = b.OpenOld();
    walk(ra, rb);
    for (;;) {
        const bool sa = a.StartBlok(), sb = b.StartBlok();
        ASSERT_EQ(sa, sb);
        if (!sa)
            break;
        ASSERT_EQ(a.Blk.Kod.Get(), b.Blk.Kod.Get());
        rowsOf();
    }
    EXPECT_EQ(rows, 101706);
    EXPECT_EQ(differing, 20) << "the 20 joined rows";
    EXPECT_EQ(blanks, 22) << "one blank at each join";
    EXPECT_EQ(namesA, KatuzeNames);
    EXPECT_EQ(namesB, KatuzeNames);
    EXPECT_TRUE(b.JeUTF8);
    EXPECT_FALSE(b.JeISO8859P2);
}

// Small files built in code.
class VfkSmall : public ::testing::Test {
protected:
    TTestDir dir;

    std::string Write(const std::string& content, const std::string& name = "a.vfk") {
        return WriteFile(dir, name, content);
    }
};

// Shows how a declared type becomes a stored one. Whole numbers grow from 2 to 4 to 8 bytes with
// their digits, text of up to 63 is kept in the row, and longer text becomes an 8-byte memo. Some
// columns are exceptions by name: PORADOVE_CISLO_BODU, in either case of letters, stays at 4 bytes
// even with N38, and PRIJMENI with T100 stays in the row. The unknown letter Q keeps its declared
// length.
TEST_F(VfkSmall, ColumnTypes) {
    struct Case {
        const char* def;
        char typI;
        uint8_t dtyp;
        uint16_t len;
    };
    const Case cases[] = {
        {"A N3", 'W', vfkInt16, 2},
        {"A N9", 'L', vfkInt32, 4},
        {"A N10", 'X', vfkInt64, 8},
        {"PORADOVE_CISLO_BODU N38", 'L', vfkInt32, 4},
        {"poradove_cislo_bodu N12", 'L', vfkInt32, 4},
        {"A N12.2", 'F', vfkReal8, 8},
        {"A T63", 'C', vfkStr63, 63},
        {"A T64", 'M', vfkMemoDsc, 8},
        {"PRIJMENI T100", 'C', vfkStr63, 100},
        {"JMENO_U T100", 'C', vfkStr63, 100},
        {"JMENO T101", 'M', vfkMemoDsc, 8},
        {"PARAMETRY_SPOJENI T100", 'C', vfkStr63, 10},
        {"A D", 'D', vfkDateTime, 8},
        {"A Q7", 'Q', vfkNone, 7},
    };
    for (const Case& c : cases) {
        TVFKObj v;
        v.InitOpenOld(Write(VfkHeader() + "&BTYPRAV;" + c.def + ";B N1\r\n"));
        ASSERT_TRUE(v.StartBlok()) << c.def;
        ASSERT_EQ(+v.Blk.Cols, 2);
        EXPECT_EQ(v.PolD[0].TypI, c.typI) << c.def;
        EXPECT_EQ(+v.PolD[0].DTyp, c.dtyp) << c.def;
        EXPECT_EQ(+v.PolD[0].len, c.len) << c.def;
        // The second column begins where the first ends, so its address proves the length. N1 adds
        // 2 bytes: after A N9 the address is 4 and the row 6 bytes long.
        EXPECT_EQ(+v.PolD[1].adr, c.len) << c.def;
        EXPECT_EQ(+v.Blk.Data.Len, c.len + 2) << c.def;
    }
}

TEST_F(VfkSmall, ValuesAndContinuations) {
    const std::string f = Write(VfkHeader() + "&BTYPRAV;A T10;B T10;C T10;D T10;E N1;F T10\r\n" +
                                "&DTYPRAV;\"a;b\";\"say \"\"hi\"\"\";\"\";;5;\"x\"\r\n" + // all six on one line
                                "&DTYPRAV;\"p\";\"q\"\r\n\"r\";7\r\n" +                 // continued on a bare line
                                "&DTYPRAV;\"k\xA4\r\n   l\";1\r\n" +                    // joined at the mark
                                "&DTYPRAV;\"m\xC2\xA4\r\n\tn\"\r\n" +                   // UTF-8 mark: one blank
                                "&K\r\n");
    TVFKObj v;
    v.InitOpenOld(f);
    ASSERT_EQ(v.OpenOld(), -1);
    ASSERT_TRUE(v.StartBlok());
    std::vector<std::vector<std::string>> rows;
    while (v.GetBlokLine()) {
        rows.emplace_back();
        while (v.NextStrPol())
            rows.back().push_back(v.WPol);
    }
    // A doubled quote gives one quote, and an empty value counts whether it is quoted or missing.
    // A row ends with the values it has: the second one stops after 4 of 6, two of them taken from
    // the next line. Blanks and tabs that begin a line after a mark are dropped.
    const std::vector<std::vector<std::string>> expected = {
        {"a;b", "say \"hi\"", "", "", "5", "x"},
        {"p", "q", "r", "7"},
        {"kl", "1"},
        {"m n"},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(+v.Blk.Rows, 4);
    EXPECT_FALSE(v.StartBlok());
}

// The first row fills members of BPol through columns of different types; the second gives values
// that do not fit. NextBinPol returns true for those too and reports them in PErr or datErr, so
// one bad value does not end the row.
TEST_F(VfkSmall, TypedValues) {
    TVFKObj v;
    v.InitOpenOld(Write(VfkHeader() + "&BTYPRAV;A N3;B N9;C N12;D N12.2;E D;F T5;G T80\r\n" +
                        "&DTYPRAV;-12;123456789;123456789012345;1.25;\"01.02.2003 04:05:06\";\"abc\";\"long\"\r\n" +
                        "&DTYPRAV;12x;99999999999;1e;;\"31.02.2020\";;\r\n"));
    v.OpenOld();
    ASSERT_TRUE(v.StartBlok());
    ASSERT_TRUE(v.GetBlokLine());
    ASSERT_TRUE(v.NextBinPol());
    EXPECT_EQ(v.TypD, vfkInt16);
    EXPECT_EQ(+v.BPol.tW, -12);
    ASSERT_TRUE(v.NextBinPol());
    EXPECT_EQ(+v.BPol.tL, 123456789);
    ASSERT_TRUE(v.NextBinPol());
    EXPECT_EQ(v.TypD, vfkInt64);
    EXPECT_EQ(+v.BPol.tX, 123456789012345);
    ASSERT_TRUE(v.NextBinPol());
    EXPECT_EQ(+v.BPol.tF, 1.25);
    ASSERT_TRUE(v.NextBinPol());
    EXPECT_EQ(v.TypD, vfkDateTime);
    EXPECT_NEAR(+v.BPol.tD, VfkEncodeDate(2003, 2, 1) + (4 * 3600 + 5 * 60 + 6) / 86400.0, 1e-9);
    ASSERT_TRUE(v.NextBinPol());
    EXPECT_EQ(v.BPol.tC.Get(), "abc");
    ASSERT_TRUE(v.NextBinPol());
    EXPECT_EQ(v.TypD, vfkMemoDsc);
    EXPECT_EQ(+v.BPol.tM.Len, 5);
    EXPECT_FALSE(v.NextBinPol());

    ASSERT_TRUE(v.GetBlokLine());
    ASSERT_TRUE(v.NextBinPol());
    // PErr is the place of the first character that does not fit, counted from 1: the x of 12x is
    // at 3, the e of 1e at 2. 0 means no error.
    EXPECT_EQ(v.PErr, 3);
    ASSERT_TRUE(v.NextBinPol());
    EXPECT_NE(v.PErr, 0) << "beyond int32";
    ASSERT_TRUE(v.NextBinPol());
    EXPECT_EQ(v.PErr, 2);
    ASSERT_TRUE(v.NextBinPol());
    EXPECT_EQ(v.PErr, 0) << "an empty value";
    ASSERT_TRUE(v.NextBinPol());
    EXPECT_EQ(+v.BPol.tD, 0);
    EXPECT_TRUE(v.datErr);
}

TEST_F(VfkSmall, Dates) {
    TVFKObj v;
    struct Case {
        const char* text;
        double value;
        bool err;
    };
    // Day 0 is 30.12.1899, so 1.1.1900 at noon is 2.5. An empty text, day 0 itself and a refused
    // text all give 0, and datErr tells the refused one from the others.
    const Case cases[] = {
        {"", 0, false},
        {"  ", 0, false},
        {"30.12.1899", 0, false},
        {"01.01.1900 12:00:00", 2.5, false},
        {"04.01.2021 15:12:25", 44200 + (15 * 3600 + 12 * 60 + 25) / 86400.0, false},
        {"1.4.2018", 43191, false},
        {"29.02.2020", VfkEncodeDate(2020, 2, 29), false},
        {"31.02.2020", 0, true},
        {"29.02.2021", 0, true},
        {"01.13.2020", 0, true},
        {"01.01.2020 24:00:00", 0, true},
        {"01-01-2020", 0, true},
        {"x", 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(v.GetDateTime(c.text), c.value, 1e-9) << c.text;
        EXPECT_EQ(v.datErr, c.err) << c.text;
    }
    // A year below 100 is taken as written, not moved into a later century.
    const TVfkDateParts p = VfkDecodeDateTime(v.GetDateTime("01.01.0015 10:20:30"));
    EXPECT_EQ(p.Year, 15);
    EXPECT_EQ(p.Month, 1);
    EXPECT_EQ(p.Day, 1);
    EXPECT_EQ(p.Hour, 10);
    EXPECT_EQ(p.Min, 20);
    EXPECT_EQ(p.Sec, 30);
    // Day numbers of a structure file are refused outside the years 1 to 9999, before any conversion.
    const double first = VfkEncodeDate(1, 1, 1), last = VfkEncodeDate(9999, 12, 31);
    // first is below zero, yet the half is still added as time after the day: in the same way -1.5
    // is noon of 29.12.1899, not of the day before.
    EXPECT_EQ(VfkDecodeDateTime(first - 0.5).Year, 1) << "the time counts forwards from the day";
    EXPECT_EQ(VfkDecodeDateTime(last + 0.25).Year, 9999);
    for (const double bad : {std::nan(""), 1e300, -1e300, HUGE_VAL, -HUGE_VAL, 9.2e18, first - 1, last + 1})
        EXPECT_THROW(VfkDecodeDateTime(bad), platform::EConvertError) << bad;
}

// -1 accepts even UCAST, which kind 0 refuses. The other kinds differ in what they let through:
// SBP passes with 0 and 2 and not with 1.
TEST_F(VfkSmall, ImportKinds) {
    struct Case {
        int32_t kind;
        const char* blok;
        bool accepted;
    };
    const Case cases[] = {
        {-1, "UCAST", true}, {0, "UCAST", false}, {0, "PAR", true},    {0, "SBP", true},    {1, "SBP", false},
        {1, "PAR", true},    {2, "PAR", true},    {2, "VLA", false},   {2, "SBP", true},    {2, "OBESMF", false},
        {3, "ADROBJ", false}, {3, "VLA", true},   {4, "RL", false},    {4, "JPV", true},    {5, "JPV", false},
        {5, "VLA", true},    {6, "JPV", true},    {6, "TYPRAV", true}, {6, "PAR", false},   {7, "PAR", true},
        {7, "PRERIZ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TVFKObj::TestDbBlok(c.kind, c.blok), c.accepted) << c.kind << " " << c.blok;
}

TEST_F(VfkSmall, Lookups) {
    EXPECT_EQ(IndexBlokuVfk("PAR"), 0);
    EXPECT_EQ(IndexBlokuVfk("OBDEBOG"), 92);
    // Names are compared with regard to case, and -1 means not found.
    EXPECT_EQ(IndexBlokuVfk("par"), -1);
    EXPECT_EQ(IndexSkupinyVfk("KPU"), 12);
    EXPECT_EQ(IndexSkupinyVfk("XX"), -1);

    TVFKObj v;
    v.InitOpenOld(Write(VfkHeader() + "&BPAR;ID N30;STAV_DAT N2\r\n&DPAR;1;0\r\n&BPAR;ID N30;X N1;Y N1\r\n"));
    v.NaplnBlkStart();
    EXPECT_EQ(+v.BlkA[0].Cols, 2) << "the first definition stays";
    EXPECT_EQ(v.BlkStart[0], 5);
    // Two columns of 36 bytes: the repeated definition adds no descriptors, so X, named only
    // there, is not found below.
    EXPECT_EQ(v.MPolD.size(), 72u);
    // BlkIndexOf looks in the current block. No StartBlok has opened one here, so Blk and PolD are
    // set by hand from the stored definition.
    v.Blk = v.BlkA[0];
    std::memcpy(v.PolD.data(), v.MPolD.data(), 72);
    EXPECT_EQ(v.BlkIndexOf("STAV_DAT"), 1);
    EXPECT_EQ(v.BlkIndexOf("X"), -1);
}

TEST_F(VfkSmall, CodePages) {
    // ISO 8859-2 "č" is 0xE8 in both; "ą" is 0xB1 in ISO, 0xB9 in Windows-1250.
    TVFKObj iso;
    iso.InitOpenOld(Write(VfkHeader() + "&BTYPRAV;A T10\r\n&DTYPRAV;\"\xB1\xE8\"\r\n", "iso.vfk"));
    iso.OpenOld();
    iso.StartBlok();
    iso.GetBlokLine();
    iso.NextStrPol();
    // Values come out in Windows-1250, so ą moves from 0xB1 to 0xB9 and č keeps its byte.
    EXPECT_EQ(iso.WPol, "\xB9\xE8");

    TVFKObj utf;
    utf.InitOpenOld(Write("&HVERZE;\"5.5\"\r\n&HCODEPAGE;\"UTF-8\"\r\n&BTYPRAV;A T10\r\n"
                          "&DTYPRAV;\"J\xC3\xA1ma \xC3\xB1\"\r\n",
                          "utf.vfk"));
    utf.OpenOld();
    EXPECT_TRUE(utf.JeUTF8);
    EXPECT_FALSE(utf.JeISO8859P2);
    utf.StartBlok();
    utf.GetBlokLine();
    utf.NextStrPol();
    // á becomes its one Windows-1250 byte, and ñ, which that code page lacks, becomes a question
    // mark.
    EXPECT_EQ(utf.WPol, "J\xE1ma ?");

    TVFKObj other;
    other.InitOpenOld(
        Write("&HVERZE;\"5.5\"\r\n&HCODEPAGE;\"EE8MSWIN1250\"\r\n&BTYPRAV;A T10\r\n&DTYPRAV;\"\xB9\"\r\n", "w.vfk"));
    other.OpenOld();
    EXPECT_FALSE(other.JeUTF8);
    EXPECT_FALSE(other.JeISO8859P2);
    other.StartBlok();
    other.GetBlokLine();
    other.NextStrPol();
    EXPECT_EQ(other.WPol, "\xB9") << "no recoding";

    TVFKObj quoted;
    quoted.InitOpenOld(Write("&HVERZE;\"5.5\"\r\n&HCODEPAGE;UTF-8\r\n", "q.vfk"));
    quoted.OpenOld();
    EXPECT_FALSE(quoted.JeUTF8) << "compared with its quotes";
    EXPECT_FALSE(quoted.JeISO8859P2);
}

TEST_F(VfkSmall, HeaderKeys) {
    TVFKObj v;
    v.InitOpenOld(Write("&HVERZE;\"3.0\"\r\n&HPUVOD;\"GEUS 2.3 jina data\"\r\n&HSKUPINA;\"NEMO\";KPU;\"XX\"\r\n"
                        "&HZMENY;1\r\n&HNAVRHY;\"1\"\r\n&HPOLYG;1\r\n&HPOLYGDATA;700000.5;1000000.25\r\n"
                        "&HPOLYGDATA;700001;1000001\r\n&HOPSUB;1\r\n&HKATUZE;KOD N6;NAZEV T48\r\n"
                        "&DKATUZE;1;\"A\"\r\n"));
    EXPECT_EQ(v.OpenOld(), 8);
    EXPECT_EQ(v.Verze(), 3);
    EXPECT_EQ(v.Hdr.PUVOD.Get(), "GEUS 2.");
    EXPECT_EQ(v.Hdr.Puvod1.Get(), "jina data");
    // NEMO goes to slot 0 and KPU, written without quotes, to slot 12. The unknown XX does not
    // move into slot 1.
    EXPECT_EQ(+v.Hdr.SKUPINY[0].Id, 0);
    EXPECT_EQ(+v.Hdr.SKUPINY[12].Id, 12);
    EXPECT_EQ(+v.Hdr.SKUPINY[1].Id, -1);
    EXPECT_EQ(+v.Hdr.ZMENY, 1);
    EXPECT_EQ(+v.Hdr.NAVRHY, 1);
    EXPECT_EQ(+v.Hdr.OPSUB, 0) << "version 3 skips it";
    // Becomes the number of &HPOLYGDATA points, 2, in place of the 1 given by &HPOLYG.
    EXPECT_EQ(+v.Hdr.POLYG, 2);
    EXPECT_EQ(+v.Hdr.APOLYGDATA.Adr, 280);
    EXPECT_EQ(+v.Hdr.APOLYGDATA.Len, 2);
    ASSERT_EQ(v.POLYGDATA.size(), 2u);
    EXPECT_EQ(v.POLYGDATA[0].Y, 700000.5);
    EXPECT_EQ(v.POLYGDATA[0].X, 1000000.25);
    EXPECT_EQ(+v.BlkA[IndexBlokuVfk("KATUZE")].Cols, 2);
    ASSERT_TRUE(v.StartBlok()) << "the KATUZE rows after their definition";
    ASSERT_TRUE(v.GetBlokLine());

    TVFKObj bad;
    bad.InitOpenOld(Write("&HVERZE;\"x\"\r\n&HPUVOD;\"ISKN\"\r\n", "bad.vfk"));
    EXPECT_EQ(bad.OpenOld(), -1);
    EXPECT_EQ(bad.Verze(), -1);
    EXPECT_EQ(bad.Hdr.PUVOD.Get(), "") << "the header ended at VERZE";
}

// The version picks the file name, the signature and the code at offset 4. 3.0 and 4.1 share one
// form, and 5.0 and 5.1 differ in name and code. Version 6.0 is refused with its number in the
// message, and the folder stays empty.
TEST_F(VfkSmall, StructureFileVersions) {
    struct Case {
        const char* verze;
        const char* name;
        const char* sig;
        int32_t code;
    };
    const Case cases[] = {
        {"4.1", "VfkStruct.bin", "VFKS", 2},
        {"3.0", "VfkStruct.bin", "VFKS", 2},
        {"5.0", "VfkStruct5.bin", "VFK5", 4},
        {"5.1", "VfkStruct6.bin", "VFK5", 6},
    };
    for (const Case& c : cases) {
        const std::string out = dir.Dir(std::string("s") + c.verze);
        TVFKObj v;
        v.InitOpenOld(Write(VfkHeader(c.verze) + "&BPAR;ID N30\r\n&DPAR;1\r\n"));
        const std::string name = v.NaplnStructVfk(out);
        EXPECT_EQ(name, out + "/" + c.name);
        const std::string bytes = TTestDir::Read(name);
        // One descriptor of 36 bytes, then the definition line of 12 characters with its two
        // line-end bytes.
        ASSERT_EQ(bytes.size(), 3692u + 36 + 14) << c.verze;
        EXPECT_EQ(bytes.substr(0, 4), c.sig);
        EXPECT_EQ(static_cast<int32_t>(bytes[4]), c.code);
        EXPECT_EQ(bytes.substr(3692 + 36), "&BPAR;ID N30\r\n");
        EXPECT_EQ(ReadVfkStruct(name).Definice, std::vector<std::string>{"&BPAR;ID N30"});
    }
    const std::string out = dir.Dir("s6");
    TVFKObj v;
    v.InitOpenOld(Write(VfkHeader("6.0") + "&BPAR;ID N30\r\n"));
    try {
        v.NaplnStructVfk(out);
        ADD_FAILURE() << "version 6.0 accepted";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "Nepodporovana verze 6.0");
    }
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

TEST_F(VfkSmall, OlderStructureHeader) {
    // Version code 1: groups up to index 10, then the polygon at 240.
    std::string file(3692 + 16, '\0');
    const auto put = [&file](size_t at, int32_t v) { std::memcpy(file.data() + at, &v, 4); };
    std::memcpy(file.data(), "VFKS", 4);
    put(4, 1);
    // The starts of the sections: header 64, block records 344, descriptors and definition lines
    // both 3692 because there is no descriptor, and the end of the file, 3708.
    put(8, 64);
    put(12, 344);
    put(16, 3692);
    put(20, 3692);
    put(24, static_cast<int32_t>(file.size()));
    file[64 + 4] = 3;
    std::memcpy(file.data() + 64 + 5, "2.8", 3);
    // Fills one slot more than version code 1 uses. Slot 11 lies at 144 + 88 = 232, just before
    // the polygon at 240, and the reader must give -1 for it.
    for (int32_t i = 0; i < 12; ++i)
        put(64 + 144 + 8 * i, i);
    put(64 + 240, 4);
    put(64 + 244, 280);
    put(64 + 248, 4);
    for (int32_t id = 0; id < VfkBlokuCount; ++id) {
        put(344 + 36 * id + 20, -1);
        put(344 + 36 * id + 28, -1);
    }
    std::memcpy(file.data() + 3692, "&BPAR;ID N30\r\n", 14);
    const std::string name = dir.Write("VfkStruct.bin", file);
    const TVfkStruct s = ReadVfkStruct(name);
    EXPECT_EQ(+s.VerzeKod, 1);
    EXPECT_EQ(s.Hdr.Verze.Get(), "2.8");
    EXPECT_EQ(+s.Hdr.SKUPINY[10].Id, 10);
    EXPECT_EQ(+s.Hdr.SKUPINY[11].Id, -1);
    EXPECT_EQ(+s.Hdr.POLYG, 4);
    EXPECT_EQ(+s.Hdr.APOLYGDATA.Adr, 280);
    EXPECT_EQ(+s.Hdr.APOLYGDATA.Len, 4);

    // The definition lines would begin past the end of the 3708-byte file, so the reader must
    // refuse it.
    put(20, 99999);
    EXPECT_THROW(ReadVfkStruct(dir.Write("VfkStruct5.bin", file)), platform::Exception);
    try {
        ReadVfkStruct(dir.Dir("VfkStruct6.bin"));
        ADD_FAILURE() << "a folder read as a structure file";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "Soubor nelze otevřít " + dir.Path + "/VfkStruct6.bin: je to složka");
    }
}

TEST_F(VfkSmall, StructureFileBlockRecords) {
    // The column count of a block record bounds the descriptors read by it: it has to match them.
    TVFKObj v;
    v.InitOpenOld(Write(VfkHeader() + "&BPAR;ID N30\r\n&DPAR;1\r\n"));
    const std::string good = TTestDir::Read(v.NaplnStructVfk(dir.Dir("s")));
    const TVfkStruct s = ReadVfkStruct(dir.Write("good.bin", good));
    size_t par = 0;
    // Finds the one record with descriptors, so the damage below does not depend on where PAR
    // stands in the table.
    while (par < s.BlkA.size() && s.BlkA[par].Dsc.Len == 0)
        ++par;
    ASSERT_LT(par, s.BlkA.size());
    ASSERT_EQ(s.BlkA[par].Cols, 1);
    struct Case {
        int32_t cols, len;
        bool ok;
    };
    // The length has to be 36 times the count, and the count from 0 to VfkMaxCols. 200 columns
    // would need 7200 bytes and are refused with 36; 0 with 0 is an empty block and passes.
    const Case cases[] = {{1, 36, true},   {200, 36, false}, {2, 36, false},
                          {-1, 36, false}, {0, 0, true},     {VfkMaxCols + 1, 0, false}};
    for (const Case& c : cases) {
        std::string file = good;
        const size_t at = 344 + sizeof(TVfkBlkRec) * par;
        std::memcpy(file.data() + at + 12, &c.cols, 4);
        std::memcpy(file.data() + at + 24, &c.len, 4);
        const std::string name = dir.Write("damaged.bin", file);
        if (c.ok)
            EXPECT_EQ(ReadVfkStruct(name).BlkA[par].Cols, c.cols);
        else
            EXPECT_THROW(ReadVfkStruct(name), platform::Exception) << c.cols << " " << c.len;
    }
}

// Rows are matched by identifier: row 2 of both files is written once, in the form of the object
// that merges, row 3 is added at the end of its block, and BUD, found only in the other file,
// follows whole with its definition before the final &K.
TEST_F(VfkSmall, Merge) {
    const std::string def = "&BPAR;ID N30;T T10\r\n";
    const std::string a = Write(VfkHeader() + def + "&DPAR;1;\"A\"\r\n&DPAR;2;\"B\"\r\n&K\r\n", "a.vfk");
    const std::string b = Write(VfkHeader() + def + "&DPAR;2;\"b\"\r\n&DPAR;3;\"C\"\r\n&BBUD;ID N30\r\n&DBUD;7\r\n"
                                              "&DBUD;8\r\n&K\r\n",
                                "b.vfk");
    TVFKObj other;
    other.InitOpenOld(b);
    other.NaplnBlkStart();
    TVFKObj v;
    v.InitOpenOld(a);
    const std::string out = dir.Path + "/m.vfk";
    v.MergeVfk(out, other);
    EXPECT_EQ(TTestDir::Read(out), VfkHeader() + def + "&DPAR;1;\"A\"\r\n&DPAR;2;\"B\"\r\n&DPAR;3;\"C\"\r\n" +
                                       "&BBUD;ID N30\r\n&DBUD;7\r\n&DBUD;8\r\n&K\r\n");
}

TEST_F(VfkSmall, Damage) {
    std::string wide = "&BPAR";
    // C0 to C128 are 129 columns, one more than the limit of 128.
    for (int32_t i = 0; i < 129; ++i)
        wide += ";C" + std::to_string(i) + " N1";
    std::vector<std::string> diag;
    TVFKObj v;
    v.OnDiag = [&diag](const std::string& s) { diag.push_back(s); };
    v.InitOpenOld(Write(VfkHeader() + wide + "\r\n&DPAR;1\r\n&DPAR;2\r\n&BBUD;ID N30\r\n&DBUD;\"abc;def\r\n"
                                             "&DBUD;\"x\"\r\n&DBUD;12"));
    v.OpenOld();
    ASSERT_TRUE(v.StartBlok());
    EXPECT_EQ(v.Blk.Kod.Get(), "BUD") << "the wide block and its rows skipped";
    ASSERT_EQ(diag.size(), 1u);
    EXPECT_EQ(diag[0], "řádek 5 - blok PAR má 129 sloupců, nejvýše 128, blok vynechán");
    EXPECT_EQ(+v.BlkA[0].Data.Adr, -1);
    std::vector<std::string> values;
    while (v.GetBlokLine())
        while (v.NextStrPol())
            values.push_back(v.WPol);
    EXPECT_EQ(values, (std::vector<std::string>{"abc;def", "x", "12"})) << "an open quote ends with its line";
    EXPECT_FALSE(v.StartBlok());

    // Cut inside a quoted value and inside a join.
    TVFKObj cut;
    // The file ends right after the mark, so there is no line to join; the value is given without
    // the mark and its missing quote does no harm.
    cut.InitOpenOld(Write(VfkHeader() + "&BBUD;ID N30;T T10\r\n&DBUD;1;\"ab\xA4", "cut.vfk"));
    cut.OpenOld();
    ASSERT_TRUE(cut.StartBlok());
    ASSERT_TRUE(cut.GetBlokLine());
    values.clear();
    while (cut.NextStrPol())
        values.push_back(cut.WPol);
    EXPECT_EQ(values, (std::vector<std::string>{"1", "ab"}));
    EXPECT_FALSE(cut.GetBlokLine());
    EXPECT_EQ(cut.IKey, "KONEC");
}

TEST_F(VfkSmall, OverlongLines) {
    // A physical line of 20 MiB, then a join that grows past the cap; the rows after each still read.
    const std::string big(20u << 20, 'x');
    // Two halves of 9 MiB are each below the limit of 16 MiB, and their join of 18 MiB is above
    // it.
    const std::string half(9u << 20, 'y');
    std::vector<std::string> diag;
    TVFKObj v;
    v.OnDiag = [&diag](const std::string& s) { diag.push_back(s); };
    v.InitOpenOld(Write(VfkHeader() + "&BPAR;ID N30;T T10\r\n&DPAR;1;\"" + big +
                        "\"\r\n&DPAR;2;\"b\"\r\n&DPAR;3;\"" + half + "\xA4\r\n" + half +
                        "\"\r\n&DPAR;4;\"d\"\r\n&K\r\n"));
    v.OpenOld();
    ASSERT_TRUE(v.StartBlok());
    std::vector<std::string> ids;
    std::vector<size_t> sizes;
    while (v.GetBlokLine()) {
        ASSERT_TRUE(v.NextStrPol());
        ids.push_back(v.WPol);
        ASSERT_TRUE(v.NextStrPol());
        sizes.push_back(v.WPol.size());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "4"}));
    // The characters before the value, &DPAR;1;", are 9, and the cut at the limit leaves
    // VfkMaxLine - 9 for it. In row 3 the second half is not added, so the first half stays whole.
    EXPECT_EQ(sizes, (std::vector<size_t>{VfkMaxLine - 9, 1, half.size(), 1}));
    EXPECT_EQ(diag, (std::vector<std::string>{"řádek 6 - delší než 16777216 bajtů, řádek ukončen",
                                              "řádek 8 - delší než 16777216 bajtů, řádek ukončen"}));
}

} // namespace
