/*
 * Builds the names, CSV lines and GIF pictures that accompany a page of point descriptions. The
 * names share one stem from KmenMistopisu, so a point's CSV lines and its picture files agree as
 * long as both take the name from JmenoGif. Texts are converted to UTF-8 and quoted field by field
 * before they enter a line. Both writers assemble the whole content in memory and hand it to the
 * atomic writer last, so an earlier failure leaves the target file alone.
 */
#include "transform/mistopis/MistopisExport.h"

#include "foundation/DSysUtil_DateTime.h" // DateToShortStr
#include "foundation/DSysUtil_Text.h"     // TrimA, AnsiQuotedStr, CrLfToSpace, TextLines
#include "foundation/SIGLIB_CodePage.h"   // AnsiToUtf8
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h" // FileExists

#include <gif_lib.h>

#include <algorithm>
#include <memory>

namespace tarvo {

using platform::Format;

bool JeKodKU(std::string_view Kod) {
    // Digits alone keep path separators and dots out of the file and folder names built from the
    // code.
    return !Kod.empty() && Kod.size() <= 6 &&
           std::all_of(Kod.begin(), Kod.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string KmenMistopisu(std::string_view Kod, uint16_t Bo, uint16_t Verze) {
    if (!JeKodKU(Kod))
        throw platform::Exception("Chybný kód katastrálního území");
    // The precision pads with zeros but never cuts: point 12, version 3 gives "_PPBP_0012_03",
    // while point 12345 keeps its five digits.
    return Format("%s_PPBP_%-4.4d_%-2.2d", {std::string(Kod), int32_t{Bo}, int32_t{Verze}});
}

namespace {

std::string Slozka(const std::string& DirOut) {
    if (DirOut.empty())
        throw platform::Exception("Není zadána složka pro výstup místopisů");
    return platform::IncludeTrailingPathDelimiter(DirOut);
}

std::string Text(std::string_view Ansi) {
    // Converted first, as PoleCsv expects UTF-8.
    return PoleCsv(AnsiToUtf8(Ansi));
}

} // namespace

std::string JmenoSesitu(const std::string& DirOut, std::string_view Kod, const TBodMistopRec& Prvni,
                        bool Ppbp) {
    return Slozka(DirOut) + KmenMistopisu(Kod, Prvni.bo, Ppbp ? Prvni.verze : 0) + "_gu.xlsx";
}

std::string JmenoCsv(const std::string& DirOut, std::string_view Kod, const TBodMistopRec& Prvni) {
    return Slozka(DirOut) + KmenMistopisu(Kod, Prvni.bo, Prvni.verze) + "_gu.csv";
}

std::string SlozkaGif(const std::string& DirOut, std::string_view Kod) {
    // Checked here as well, because this name does not pass through KmenMistopisu.
    if (!JeKodKU(Kod))
        throw platform::Exception("Chybný kód katastrálního území");
    return platform::IncludeTrailingPathDelimiter(Slozka(DirOut) + "gif_" + std::string(Kod));
}

std::string JmenoGif(std::string_view Kod, const TBodMistopRec& Bod, bool Detail) {
    return KmenMistopisu(Kod, Bod.bo, Bod.verze) + (Detail ? "_D.gif" : "_M.gif");
}

std::string SpojCarkou(std::string_view Text) {
    std::string r;
    for (const std::string& l : TextLines(Text)) {
        const std::string t = TrimA(l);
        // No comma goes before an empty line or after a text that already ends with one: the lines
        // "a", "", "b,", "c" give "a,b,c".
        if (!r.empty() && r.back() != ',' && !t.empty())
            r += ',';
        r += t;
    }
    return r;
}

std::string PoleCsv(std::string_view Utf8) {
    // A text such as a;"b" becomes "a;""b""", while a plain one goes out unquoted.
    return Utf8.find_first_of(";\"\r\n") == std::string_view::npos ? std::string(Utf8)
                                                                   : AnsiQuotedStr(Utf8, '"');
}

std::vector<std::string> RadkyCsv(const TBodMistopRec& Bod, std::string_view Kod) {
    // The height, its refinement and its way of determination are filled or left empty together; a
    // height of 0.3 is left out even with PisZ set.
    const bool vyska = Bod.PisZ && Bod.Z > 0.5;
    const std::string kod(Kod);
    // The fields are told apart by position alone, so an empty value still keeps its semicolon.
    // Version 0 leaves the date empty.
    std::vector<std::string> r = {Format(
        "B%d;%s;%d;%s;%0.2f;%0.2f;%d;%s;%s;%s;%s;%s;;;;%s;%s;%s;%s;",
        {int32_t{Bod.bo}, kod, int32_t{Bod.verze}, Bod.verze > 0 ? DateToShortStr(Bod.platna) : std::string(),
         Bod.bod.Y, Bod.bod.X, int32_t{Bod.kk}, vyska ? Format("%0.2f", {Bod.Z}) : std::string(),
         vyska ? Text(Bod.Upres_Z.Str()) : std::string(), Text(CrLfToSpace(Bod.MistPopis.Str())),
         Text(Bod.Stabil.Str()), Text(Bod.Urceni_XY.Str()), Text(SpojCarkou(Bod.Poznam.Str())),
         Text(SpojCarkou(Bod.zridil1.Str())), Text(Bod.rok1.Str()),
         vyska ? Text(Bod.Urceni_Z.Str()) : std::string()})};
    if (Bod.MaNacrt)
        r.push_back(Format("M%d;%s;%d;M;%s;;;;;;;;;;;;;;", {int32_t{Bod.bo}, kod, int32_t{Bod.verze},
                                                            IsknImport + JmenoGif(Kod, Bod, false)}));
    if (Bod.MaDetail)
        r.push_back(Format("M%d;%s;%d;D;%s;;;;;;;;;;;;;;;", {int32_t{Bod.bo}, kod, int32_t{Bod.verze},
                                                             IsknImport + JmenoGif(Kod, Bod, true)}));
    return r;
}

void PripojCsv(const std::string& FileName, const std::vector<std::string>& Lines) {
    // A file there that cannot be read is not written over.
    std::string obsah = platform::FileExists(FileName) ? platform::ReadWholeFile(FileName) : std::string();
    for (const std::string& l : Lines)
        obsah += l + "\r\n";
    platform::WriteFileAtomic(FileName, obsah);
}

namespace {

int DoPameti(GifFileType* g, const GifByteType* data, int n) {
    // UserData is the string given to EGifOpen. Returning n reports the whole block as written; a
    // smaller number would count as a write error.
    static_cast<std::string*>(g->UserData)
        ->append(reinterpret_cast<const char*>(data), static_cast<size_t>(n));
    return n;
}

} // namespace

void UlozGif(const std::string& FileName, const TObraz8& Obraz) {
    // The rows are later read by pointer, so the pixel count must match exactly; the product is
    // taken in size_t to keep large sizes from overflowing int32_t.
    if (Obraz.Sirka <= 0 || Obraz.Vyska <= 0 ||
        Obraz.Body.size() != static_cast<size_t>(Obraz.Sirka) * static_cast<size_t>(Obraz.Vyska))
        throw platform::Exception("Chybný obrázek");
    std::string bajty;
    int err = 0;
    GifFileType* g = EGifOpen(&bajty, DoPameti, &err);
    if (!g)
        throw platform::Exception(GifErrorString(err));
    // The library copies the map into the file's state, so this one stays owned here and is freed
    // on every way out.
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> mapa(GifMakeMapObject(256, nullptr),
                                                                    GifFreeMapObject);
    for (int i = 0; i < 256; ++i)
        mapa->Colors[i] = {Obraz.Paleta[size_t(i) * 3], Obraz.Paleta[size_t(i) * 3 + 1],
                           Obraz.Paleta[size_t(i) * 3 + 2]};
    EGifSetGifVersion(g, true);
    // The palette goes in as the global colour table; the image gets none of its own and therefore
    // uses it.
    bool ok = EGifPutScreenDesc(g, Obraz.Sirka, Obraz.Vyska, 8, 0, mapa.get()) == GIF_OK &&
              EGifPutImageDesc(g, 0, 0, Obraz.Sirka, Obraz.Vyska, false, nullptr) == GIF_OK;
    for (int32_t y = 0; ok && y < Obraz.Vyska; ++y)
        ok = EGifPutLine(g, const_cast<GifPixelType*>(Obraz.Body.data() + size_t(y) * size_t(Obraz.Sirka)),
                         Obraz.Sirka) == GIF_OK;
    // Saved before closing, because EGifCloseFile frees g.
    const int chyba = g->Error;
    // The close stands first in the condition so that it runs after a failed row too. It also
    // writes the end of the GIF, so its own failure makes the picture unusable.
    if (EGifCloseFile(g, &err) != GIF_OK || !ok)
        throw platform::Exception(GifErrorString(ok ? err : chyba));
    platform::WriteFileAtomic(FileName, bajty);
}

} // namespace tarvo
