/*
 * Writes a spreadsheet as SYLK text in two stages. Construction puts the header into a temporary
 * file and each cell is appended there at once, while fonts and column widths gather in memory,
 * because they stand before the cells in the finished file but are complete only at the end. The
 * setters rebuild cached style fragments that WriteCell puts into the cells that follow. Close
 * joins both parts in the target and removes the temporary file; it does its work once, and the
 * destructor calls it for a caller who has not.
 */
#include "printing/xlsSylk.h"

#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Stream.h"

#include <cerrno>
#include <unistd.h>

namespace tarvo {

namespace {

using platform::Format;

// Indexed by the value of TFonts, so the order must match that enumeration; an entry put in the
// middle would give every later font the wrong name.
const char* const FaceNames[] = {"Courier",
                                 "Courier New CE",
                                 "Courier New Baltic",
                                 "Courier New CYR",
                                 "Courier New Greek",
                                 "Courier New TUR",
                                 "Times New Roman CE",
                                 "Arial",
                                 "Arial CE",
                                 "Arial Baltic",
                                 "Arial Black",
                                 "Arial CYR",
                                 "Arial Greek",
                                 "Arial Narrow",
                                 "Arial TUR",
                                 "AvantGarde Bk BT",
                                 "AvantGarde Md BT",
                                 "Book Antiqua",
                                 "Bookman Old Style",
                                 "Century Gothic",
                                 "Comic Sans MS",
                                 "CommonBullets",
                                 "Estrangelo Edessa",
                                 "Fixedsys",
                                 "Franklin Gothic Medium",
                                 "Garamond",
                                 "Gautami",
                                 "Georgia",
                                 "Haettenschweiler",
                                 "Impact",
                                 "Latha",
                                 "Lucida Blackletter",
                                 "Lucida Bright",
                                 "Lucida Calligraphy"};

// Indexed by the value of TFontColor and written as the L field of a font record. Several numbers
// repeat, so different colours can end up as the same font record.
constexpr int32_t ColourNumbers[] = {11, 12, 14, 13, 9,  9,  17, 11, 15, 46, 61, 54, 53, 52, 48,
                                     60, 20, 51, 14, 44, 59, 18, 58, 12, 43, 57, 22, 50, 16, 42,
                                     19, 13, 49, 41, 45, 63, 55, 21, 62, 47, 64, 24, 56, 23, 10};

constexpr char Esc = '\x1B';
const std::string Crlf = "\r\n";

// The identification record, the 36 picture formats and the four default fonts.
std::string Header() {
    const std::string k = std::string("_K_") + Esc + "NAe";
    // Cells name a picture by its place among the P;P lines, counted from 0: General is 0,
    // 0.00E+00 is 15, d/m/yyyy is 19 and d/m/yyyy h:mm is 27, the numbers used by the cell methods
    // below. Inserting or moving a line changes them. The total length must also stay equal to
    // SylkHeaderBytes, by which Close splits the file. A semicolon inside a picture is doubled, as
    // a single one ends the field.
    const std::string lines[] = {
        "ID;PWXL;N;E",
        "P;PGeneral",
        "P;P0",
        "P;P0.00",
        "P;P#,##0",
        "P;P#,##0.00",
        "P;P#,##0\\ " + k + ";;\\-#,##0\\ " + k,
        "P;P#,##0\\ " + k + ";;[Red]\\-#,##0\\ " + k,
        "P;P#,##0.00\\ " + k + ";;\\-#,##0.00\\ " + k,
        "P;P#,##0.00\\ " + k + ";;[Red]\\-#,##0.00\\ " + k,
        "P;P#,##0\\ \"$\";;\\-#,##0\\ \"$\"",
        "P;P#,##0\\ \"$\";;[Red]\\-#,##0\\ \"$\"",
        "P;P#,##0.00\\ \"$\";;\\-#,##0.00\\ \"$\"",
        "P;P#,##0.00\\ \"$\";;[Red]\\-#,##0.00\\ \"$\"",
        "P;P0%",
        "P;P0.00%",
        "P;P0.00E+00",
        "P;P##0.0E+0",
        "P;P#\" \"?/?",
        "P;P#\" \"?"
        "?/??", // split: no trigraph
        "P;Pd/m/yyyy",
        "P;Pd/mmm/yy",
        "P;Pd/mmm",
        "P;Pmmm/yy",
        "P;Ph:mm\\ dop./odp.",
        "P;Ph:mm:ss\\ dop./odp.",
        "P;Ph:mm",
        "P;Ph:mm:ss",
        "P;Pd/m/yyyy\\ h:mm",
        "P;Pmm:ss",
        "P;Pmm:ss.0",
        "P;P@",
        "P;P[h]:mm:ss",
        "P;P_-* #,##0\\ \"$\"_-;;\\-* #,##0\\ \"$\"_-;;_-* \"-\"\\ \"$\"_-;;_-@_-",
        "P;P_-* #,##0\\ " + k + "_-;;\\-* #,##0\\ " + k + "_-;;_-* \"-\"\\ " + k + "_-;;_-@_-",
        "P;P_-* #,##0.00\\ \"$\"_-;;\\-* #,##0.00\\ \"$\"_-;;_-* \"-\"??\\ \"$\"_-;;_-@_-",
        "P;P_-* #,##0.00\\ " + k + "_-;;\\-* #,##0.00\\ " + k + "_-;;_-* \"-\"??\\ " + k + "_-;;_-@_-",
        "P;FArial CE;M200",
        "P;FArial CE;M200",
        "P;FArial CE;M200",
        "P;FArial CE;M200",
    };
    std::string out;
    for (const std::string& l : lines)
        out += l + Crlf;
    return out;
}

const char* const FixedRecords[] = {"F;P0;DG0G8;M255", "B;Y1;X1;D0 0 0 0", "O;D;V0;K47;G100 0.001"};

// The size test comes first, because size() - 3 would wrap around on a shorter string.
bool IsSylkBreakEnd(const std::string& s) {
    return s.size() >= 3 && s.compare(s.size() - 3, 3, std::string(1, Esc) + " :") == 0;
}

// Cuts blanks and control characters from the end. Without the unsigned cast the bytes of UTF-8
// letters could count as negative and be cut as well.
void CutTrailing(std::string& s) {
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32)
        s.pop_back();
}

} // namespace

// Prepares text for a record while it is still UTF-8: semicolons are doubled, CR LF becomes the
// three-byte break ESC, space, colon, and a lone CR or LF is copied as it is.
std::string SylkText(const std::string& text) {
    std::string s;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ';')
            s += ";;";
        else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            s += std::string(1, Esc) + " :";
            ++i;
        } else
            s += text[i];
    }
    CutTrailing(s);
    // Breaks and blanks can alternate at the end, so both are cut until neither is left: "a",
    // break, space, break loses the last break, then the space, then the first break, and "a"
    // remains.
    while (IsSylkBreakEnd(s)) {
        s.resize(s.size() - 3);
        CutTrailing(s);
    }
    return s;
}

TFreeExcelS::TFreeExcelS(const std::string& FileName)
    : FFileName(FileName), FTempFile(platform::ChangeFileExt(FileName, ".$$$")) {
    // A cell file left by an earlier writer is replaced; the new one is created exclusively and private
    // (the cells may be personal data).
    ::unlink(FTempFile.c_str());
    try {
        FFileStream = platform::OpenFileByMode(FTempFile, platform::fmCreate, 0600,
                                               platform::ofNoFollow | platform::ofCreateNew);
    } catch (const platform::Exception& e) {
        throw platform::EFCreateError(
            Format("Soubor \"%s\" nelze vytvořit - chyba:\r\n%s", {FTempFile, e.what()}));
    }
    const std::string header = Header();
    if (!platform::WriteAll(FFileStream.Fd(), header.data(), header.size())) {
        // The error text is taken before Close and unlink, which may change errno. The clean-up is
        // done here because the destructor does not run for a constructor that throws.
        const std::string cause = platform::OsErrorText(errno);
        FFileStream.Close();
        ::unlink(FTempFile.c_str());
        throw platform::EWriteError(
            Format("Nelze zapsat počáteční hodnoty do souboru \"%s\" - chyba:\r\n%s", {FTempFile, cause}));
    }
    // Registers the default font as number 5, so a cell written before any setter has a valid
    // style.
    RebuildStyle();
}

// An exception must not leave a destructor, so a failed assembly goes unreported here. A caller
// who needs to know calls Close himself.
TFreeExcelS::~TFreeExcelS() {
    try {
        Close();
    } catch (const platform::Exception&) {
    }
}

// Derives the alignment, the border letters and the font number from the current settings. It runs
// after every change, so WriteCell can use the three results as they are.
void TFreeExcelS::RebuildStyle() {
    FSAlign = FAlign == TTextPosition::TP_Center ? "FG0C;" : FAlign == TTextPosition::TP_Right ? "FG0R;" : "";
    std::string letters;
    // A border or background alone also adds ";S" with no letters after it. That makes the font
    // text differ from the plain one, so such a cell style gets its own font record and number.
    if (!FFontTypes.Empty() || !FColumnsBorders.Empty() || FBackground) {
        letters = ";S";
        for (const auto& [f, c] : {std::pair{TFormatFont::S, 'S'},
                                   {TFormatFont::B, 'B'},
                                   {TFormatFont::I, 'I'},
                                   {TFormatFont::U, 'U'}})
            if (FFontTypes.Contains(f))
                letters += c;
    }
    FSColumnsBorders = FBackground ? "S" : "";
    for (const auto& [b, c] : {std::pair{TColumnsBorder::BoLeft, 'L'},
                               {TColumnsBorder::BoRight, 'R'},
                               {TColumnsBorder::BoTop, 'T'},
                               {TColumnsBorder::BoBottom, 'B'}})
        if (FColumnsBorders.Contains(b))
            FSColumnsBorders += c;
    // M holds twentieths of a point: size 10 gives M200.
    const std::string font = "P;E" + std::string(FaceNames[size_t(FFont)]) +
                             Format(";M%d%s", {FSize * 20, letters}) +
                             Format(";L%d", {ColourNumbers[size_t(FFontColor)]});
    // Equal text means equal font, so going back to an earlier style finds its old number and the
    // list does not grow.
    for (size_t i = 0; i < FFontList.size(); ++i)
        if (FFontList[i] == font) {
            // Numbers 1 to 4 belong to the default fonts in the header, so the first entry of the
            // list is 5.
            FFontIndex = int32_t(i) + 5;
            return;
        }
    FFontList.push_back(font);
    FFontIndex = int32_t(FFontList.size()) - 1 + 5;
}

// Affects only cells written afterwards. Each setter registers the style of that moment, so
// changing font and colour in two calls may leave a record that no cell refers to.
void TFreeExcelS::SetFont(TFonts Font, int8_t Size, TFormatFonts FontTypes) {
    FFont = Font;
    FSize = Size;
    FFontTypes = FontTypes;
    RebuildStyle();
}

void TFreeExcelS::SetFontColor(TFontColor FontColor) {
    FFontColor = FontColor;
    RebuildStyle();
}

void TFreeExcelS::SetBackground(bool Background) {
    FBackground = Background;
    RebuildStyle();
}

void TFreeExcelS::SetBorder(TColumnsBorders ColBorders) {
    FColumnsBorders = ColBorders;
    RebuildStyle();
}

void TFreeExcelS::TextPosition(TTextPosition Align) {
    FAlign = Align;
    RebuildStyle();
}

// Only remembers the width, so it may be called in any order and also after the cells. The last
// call for a column wins, and 0 means that no width is written for it.
void TFreeExcelS::SirkaSloupce(int32_t Index, int32_t Sirka) {
    if (Index < 1 || Index > SylkColumns)
        throw platform::ERangeError("Index sloupce musí být mezi 1 a 256");
    FSirky[size_t(Index)] = Sirka;
}

// Appends one cell as two records, F with its style and C with its content. Value has to arrive
// complete, with its K or E prefix, doubled semicolons and ANSI encoding. The position is checked
// before anything is written, so a refused cell leaves no trace.
void TFreeExcelS::WriteCell(int32_t ARow, int32_t ACol, int8_t Picture, const std::string& Value,
                            const std::string& Poznamka, bool Number) {
    if (ARow < 1 || ACol < 1)
        throw platform::ERangeError("Hodnoty (X,Y) nesmějí dosáhnout hodnotu 0");
    // The styles are fixed at this moment. With right alignment, no border and font 7, a cell at
    // row 2, column 1 begins "F;P0;FG0R;SM7;Y2;X1 ".
    std::string rec = Format("F;P%d;%sS%sM%d;Y%d;X%d ",
                             {int32_t(Picture), FSAlign, FSColumnsBorders, FFontIndex, ARow, ACol}) +
                      Crlf + Format("C;Y%d;X%d;", {ARow, ACol}) + Value;
    if (!Poznamka.empty())
        rec += ";A" + Utf8ToAnsi(SylkText(Poznamka)) + " " + Esc + " :";
    rec += Crlf;
    if (!FFileStream.Valid() || !platform::WriteAll(FFileStream.Fd(), rec.data(), rec.size())) {
        // After Close the stream is no longer valid and no system call has set errno, so the error
        // is named explicitly.
        const std::string cause = platform::OsErrorText(FFileStream.Valid() ? errno : EBADF);
        const char* pattern =
            Number ? "Chyba zápisu číselné hodnoty do souboru %s na řádku %d a sloupci %d - chyba:\r\n%s"
                   : "Chyba zápisu  textové hodnoty do souboru %s na řádku %d a sloupci %d - chyba:\r\n%s";
        throw platform::EWriteError(Format(pattern, {FTempFile, ARow, ACol, cause}));
    }
}

// Type_Number is the place of the display format in the header's list. It changes only how the
// value looks; the value itself is written in full in exponent form, 1.5 as
// K1.50000000000000E+000.
void TFreeExcelS::NumericType(int32_t ARow, int32_t ACol, double AValue, int8_t Type_Number,
                              const std::string& Poznamka) {
    WriteCell(ARow, ACol, Type_Number, Format("K%e", {AValue}), Poznamka, true);
}

void TFreeExcelS::Float(int32_t ARow, int32_t ACol, double AValue, const std::string& Poznamka) {
    NumericType(ARow, ACol, AValue, 0, Poznamka);
}

void TFreeExcelS::Float_Mathematic(int32_t ARow, int32_t ACol, double AValue, const std::string& Poznamka) {
    NumericType(ARow, ACol, AValue, 15, Poznamka);
}

// The fraction of a day stays in the file although the format shows only the date: 45000.25 is
// written with its .25.
void TFreeExcelS::Date(int32_t ARow, int32_t ACol, double AValue, const std::string& Poznamka) {
    NumericType(ARow, ACol, AValue, 19, Poznamka);
}

void TFreeExcelS::DateTime(int32_t ARow, int32_t ACol, double AValue, const std::string& Poznamka) {
    NumericType(ARow, ACol, AValue, 27, Poznamka);
}

void TFreeExcelS::Retezec(int32_t ARow, int32_t ACol, const std::string& AValue,
                          const std::string& Poznamka) {
    // The escaping comes before the conversion to ANSI, as SylkText works on the UTF-8 text. The
    // closing quote is added last, so trailing blanks of the value are already gone.
    WriteCell(ARow, ACol, 0, "K\"" + Utf8ToAnsi(SylkText(AValue)) + "\"", Poznamka, false);
}

// Fields lists row and column in turn, as absolute positions, which are turned into offsets from
// the formula cell: from row 3, column 2 the field 1, 2 becomes R[-2]C[0]. Funkce is a pattern
// whose %s takes the finished references.
void TFreeExcelS::Funkce(int32_t ARow, int32_t ACol, const std::vector<int32_t>& Fields,
                         const std::string& Funkce, const std::string& Poznamka) {
    if (Fields.size() % 2 != 0)
        throw platform::ERangeError(
            Format("Hodnoty (X,Y) se nepárují, číslo %d je liché", {int32_t(Fields.size())}));
    const size_t pairs = Fields.size() / 2;
    // Exactly two pairs mean a range from the first cell to the second, not two single cells;
    // three or more are separate arguments.
    const std::string sep = pairs == 1 ? "" : pairs == 2 ? ":" : ",";
    std::string refs;
    for (size_t i = 0; i < pairs; ++i)
        refs += Format("R[%d]", {Fields[2 * i] - ARow}) + Format("C[%d]", {Fields[2 * i + 1] - ACol}) + sep;
    // Removes the separator after the last reference. A single pair has none, and cutting there
    // would take the closing bracket.
    if (!sep.empty() && !refs.empty())
        refs.pop_back();
    WriteCell(ARow, ACol, 0, Format(Funkce, {refs}), Poznamka, false);
}

void TFreeExcelS::Soucet(int32_t ARow, int32_t ACol, const std::vector<int32_t>& Fields,
                         const std::string& Poznamka) {
    Funkce(ARow, ACol, Fields, "ESUM(%s)", Poznamka);
}

void TFreeExcelS::Soucin(int32_t ARow, int32_t ACol, const std::vector<int32_t>& Fields,
                         const std::string& Poznamka) {
    Funkce(ARow, ACol, Fields, "EPRODUCT(%s)", Poznamka);
}

void TFreeExcelS::Prumer(int32_t ARow, int32_t ACol, const std::vector<int32_t>& Fields,
                         const std::string& Poznamka) {
    Funkce(ARow, ACol, Fields, "EAVERAGE(%s)", Poznamka);
}

void TFreeExcelS::Close() {
    if (FClosed)
        return;
    // Set before the work starts, so a Close that fails is not tried again by the destructor.
    FClosed = true;
    // Runs on every way out, also when the assembly throws, so the temporary file with the cells
    // does not stay behind. It is declared before the first step that can fail.
    struct TCleanUp {
        TFreeExcelS& w;
        ~TCleanUp() {
            w.FFileStream.Close();
            w.FFontList.clear();
            w.FColWidths.clear();
            ::unlink(w.FTempFile.c_str());
        }
    } cleanUp{*this};
    std::string middle;
    for (const std::string& f : FFontList)
        middle += f + Crlf;
    for (const char* r : FixedRecords)
        middle += std::string(r) + Crlf;
    // Walking the columns in order makes the records independent of the order in which the widths
    // were set.
    for (int32_t c = 1; c <= SylkColumns; ++c)
        if (FSirky[size_t(c)] != 0)
            FColWidths.push_back(Format("F;W%d %d %d", {c, c, FSirky[size_t(c)]}));
    for (const std::string& w : FColWidths)
        middle += w + Crlf;
    try {
        // Any failed step throws out of this function, and the handler below turns it into one
        // error that names the target.
        platform::WriteFileAtomic(FFileName, [&](const platform::TFileHandle& out) {
            const int in = FFileStream.Fd();
            if (::lseek(in, 0, SEEK_SET) < 0)
                throw platform::EReadError(platform::OsErrorText(errno));
            // Reading the header also moves the position to the first cell record. The collected
            // fonts and widths are written next, and the copy then continues from that position
            // with the cells. A short read counts as an error.
            std::string header(SylkHeaderBytes, '\0');
            if (::read(in, header.data(), header.size()) != SylkHeaderBytes)
                throw platform::EReadError(platform::OsErrorText(errno));
            bool readFailed = false;
            if (!platform::WriteAll(out.Fd(), header.data(), header.size()) ||
                !platform::WriteAll(out.Fd(), middle.data(), middle.size()))
                throw platform::EWriteError(platform::OsErrorText(errno));
            // The copy hands back the error number itself, so errno is not consulted here.
            if (const int err = platform::CopyAll(in, out.Fd(), readFailed))
                throw platform::EWriteError(platform::OsErrorText(err));
            const std::string end = "E" + Crlf;
            if (!platform::WriteAll(out.Fd(), end.data(), end.size()))
                throw platform::EWriteError(platform::OsErrorText(errno));
        });
    } catch (const platform::Exception& e) {
        throw platform::EFCreateError(
            Format("Soubor \"%s\" nelze uzavřít - chyba:\r\n%s", {FFileName, e.what()}));
    }
}

} // namespace tarvo
