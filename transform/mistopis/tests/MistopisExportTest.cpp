// The files of a description sheet page: the names by the area code and the page's first point, the ISKN
// CSV lines and file byte by byte, and the GIF pictures read back by giflib.
#include "transform/mistopis/MistopisExport.h"

#include "foundation/DSysUtil_DateTime.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Exception.h"
#include "platform/Files.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// The first coordinate is X and the second Y, while the CSV line puts Y first.
TBodMistopRec Bod(uint16_t bo, uint16_t verze) {
    TBodMistopRec b;
    b.bo = bo;
    b.verze = verze;
    b.bod = {1045000.123, 744000.456};
    b.kk = 3;
    return b;
}

// The number is padded to four digits and a longer one keeps all of its own; outside PPBP the
// workbook's name carries version 00 whatever the point's version is.
TEST(MistopisExport, NamesCarryTheNumberAndVersionPaddedAndOnlyADigitCode) {
    const struct {
        uint16_t bo, verze;
        bool ppbp;
        const char* sesit;
    } cases[] = {{12345, 7, true, "/out/693_PPBP_12345_07_gu.xlsx"},
                 {123, 7, true, "/out/693_PPBP_0123_07_gu.xlsx"},
                 {123, 7, false, "/out/693_PPBP_0123_00_gu.xlsx"}};
    for (const auto& c : cases)
        EXPECT_EQ(JmenoSesitu("/out/", "693", Bod(c.bo, c.verze), c.ppbp), c.sesit);
    EXPECT_EQ(JmenoCsv("/out/", "693", Bod(5, 12)), "/out/693_PPBP_0005_12_gu.csv");
    EXPECT_EQ(JmenoGif("693", Bod(5, 1), true), "693_PPBP_0005_01_D.gif");
    // A folder without its closing slash gives the same path as one with it.
    EXPECT_EQ(JmenoCsv("/out", "693", Bod(5, 12)), "/out/693_PPBP_0005_12_gu.csv");
    EXPECT_EQ(SlozkaGif("/out", "693"), "/out/gif_693/");
    EXPECT_THROW(JmenoSesitu("", "693", Bod(5, 1), true), platform::Exception) << "no output folder";
    EXPECT_THROW(SlozkaGif("/out", "../x"), platform::Exception);
    // An empty code, one with path characters, one with a blank and one of seven digits are all
    // refused, since the code becomes part of a file name.
    for (const char* zly : {"", "../x", "69 3", "1234567"})
        EXPECT_THROW(JmenoCsv("/out/", zly, Bod(1, 1)), platform::Exception) << zly;
}

TEST(MistopisExport, TheLinesOfAPointAndItsPictures) {
    TBodMistopRec b = Bod(45, 0);
    // The height 0.5 stays out of the line although PisZ is set, and 0.51 further down is written:
    // the two values pin the limit between them.
    b.Z = 0.5;
    b.PisZ = true;
    b.Upres_Z.Assign("hlava");
    b.Urceni_Z.Assign("niv.");
    // Each line break turns into one blank, also at both ends, so the field reads " u cesty roh
    // plotu ".
    b.MistPopis.Assign("\r\nu cesty\r\nroh plotu\r\n");
    // Here the breaks and the blanks around the lines vanish instead, which leaves "A,B".
    b.zridil1.Assign("A,\r\n B \r\n\r\n");
    // The semicolon and the quotes force the field into quotes, with the inner quotes doubled. The
    // record holds 8-bit text, the line is UTF-8.
    b.Poznam.Assign(Utf8ToAnsi("jedna;dvě \"x\""));
    b.rok1.Assign("2011");
    const auto r = RadkyCsv(b, "693");
    ASSERT_EQ(r.size(), 1u) << "no pictures";
    EXPECT_EQ(
        r[0],
        "B45;693;0;;744000.46;1045000.12;3;;; u cesty roh plotu ;;;;;;\"jedna;dvě \"\"x\"\"\";A,B;2011;;");
    b.Z = 0.51;
    b.verze = 2;
    b.platna = EncodeDateDays(2011, 3, 4);
    // Each picture adds a line of its own after the point's line, the M picture before the D
    // picture.
    b.MaNacrt = b.MaDetail = true;
    const auto s = RadkyCsv(b, "693");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].substr(0, s[0].find("; u cesty")),
              "B45;693;2;" + DateToShortStr(b.platna) + ";744000.46;1045000.12;3;0.51;hlava");
    // How the height was determined appears only now that the height itself is written; the first
    // line ended in ";2011;;".
    EXPECT_TRUE(s[0].ends_with(";2011;niv.;"));
    EXPECT_EQ(s[1], "M45;693;2;M;c:\\ISKN_Home\\temp\\Import\\693_PPBP_0045_02_M.gif;;;;;;;;;;;;;;");
    EXPECT_EQ(s[2], "M45;693;2;D;c:\\ISKN_Home\\temp\\Import\\693_PPBP_0045_02_D.gif;;;;;;;;;;;;;;;");
}

TEST(MistopisExport, TheCsvIsAppendedInUtf8WithCrLf) {
    TTempDirGuard t;
    const std::string jm = t.Root.Path + "/a.csv";
    PripojCsv(jm, {"Bž;1"});
    // The second call must add to the file, not replace it. The comparison of the whole file also
    // shows that nothing stands before the first line.
    PripojCsv(jm, {"B2"});
    EXPECT_EQ(platform::ReadWholeFile(jm), "B\xC5\xBE;1\r\nB2\r\n");
}

TEST(MistopisExport, GifPicturesReadBackWithTheirSizeAndPalette) {
    TTempDirGuard t;
    // Both picture sizes are tried; each constant is the side of a square in pixels.
    for (const int32_t a : {GifNacrt, GifDetail}) {
        TObraz8 o;
        o.Sirka = o.Vyska = a;
        // The palette holds three bytes for a colour, so index 3 is the red part of colour 1.
        o.Paleta[3] = 255; // colour 1 red
        o.Body.assign(size_t(a) * size_t(a), 0);
        // One byte is one pixel, row after row: index a + 1 is the second pixel of the second row,
        // which would move if rows were written with a wrong width.
        o.Body[size_t(a) + 1] = 1;
        const std::string jm = t.Root.Path + "/p.gif";
        UlozGif(jm, o);
        EXPECT_EQ(platform::ReadWholeFile(jm).substr(0, 6), "GIF89a");
        int err = 0;
        GifFileType* g = DGifOpenFileName(jm.c_str(), &err);
        ASSERT_NE(g, nullptr);
        // Opening reads only the file's head; the pixels in SavedImages exist after DGifSlurp.
        ASSERT_EQ(DGifSlurp(g), GIF_OK);
        EXPECT_EQ(g->SWidth, a);
        EXPECT_EQ(g->SHeight, a);
        ASSERT_NE(g->SColorMap, nullptr);
        EXPECT_EQ(g->SColorMap->BitsPerPixel, 8);
        EXPECT_EQ(g->SColorMap->Colors[1].Red, 255);
        EXPECT_EQ(g->SavedImages[0].RasterBits[a + 1], 1);
        DGifCloseFile(g, &err);
    }
    // A picture with neither size nor pixels set is refused with an exception.
    TObraz8 zly;
    EXPECT_THROW(UlozGif(t.Root.Path + "/z.gif", zly), platform::Exception);
}

} // namespace
} // namespace tarvo::test
