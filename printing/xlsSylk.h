// The SYLK spreadsheet writer: cells go one by one to a temporary cell file beside the target, fonts
// and column widths are kept in memory, and closing assembles the target: the fixed header, the fonts,
// the fixed format records, the column widths, the cells and the end record, in the ANSI code page
// with CR LF.
#pragma once

#include "platform/Files.h" // TFileHandle
#include "platform/Set.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

enum class TFormatFont : uint8_t { B, I, U, S };
using TFormatFonts = platform::TSet<TFormatFont>;
enum class TColumnsBorder : uint8_t { BoLeft, BoRight, BoTop, BoBottom };
using TColumnsBorders = platform::TSet<TColumnsBorder>;
enum class TTextPosition : uint8_t { TP_Center, TP_Left, TP_Right };

enum class TFonts : uint8_t {
    Courier,
    CourierNewCE,
    CourierNewBaltic,
    CourierNewCYR,
    CourierNewGreek,
    CourierNewTUR,
    TimesNewRomanCE,
    Arial,
    ArialNewCE,
    ArialBaltic,
    ArialBlack,
    ArialCYR,
    ArialGreek,
    ArialNarrow,
    ArialTUR,
    AvantGardeBkBT,
    AvantGardeMdBT,
    BookAntiqua,
    BookmanOldStyle,
    CenturyGothic,
    ComicSansMS,
    CommonBullets,
    EstrangeloEdessa,
    Fixedsys,
    FranklinGothicMedium,
    Garamond,
    Gautami,
    Georgia,
    Haettenschweiler,
    Impact,
    Latha,
    LucidaBlackletter,
    LucidaBright,
    LucidaCalligraphy
};

enum class TFontColor : uint8_t {
    FcRed,
    FcGreen,
    FcYellow,
    FcBlue,
    FcBlack,
    fcCerna,
    fcTmave_cervena,
    fcCervena,
    fcRuzova,
    fcSvetle_ruzova,
    fcHneda,
    fcOranzova,
    fcSvetle_oranzova,
    fcZlata,
    fcZlato_oranzova,
    fcOlivove_zelena,
    fcTmave_zluta,
    fcZlutozelena,
    fcZluta,
    fcSvetle_zluta,
    fcTmave_zelena,
    fcZelena,
    fcMorska_zelen,
    fcJasne_zelena,
    fcSvetle_zelena,
    fcTmave_sedozelena,
    fcSedozelena,
    fcAkvamarinova,
    fcTyrkisova,
    fcSvetle_tyrkisova,
    fcTmave_modra,
    fcModra,
    fcSvetle_modra,
    fcNebezka_modr,
    fcBlede_modra,
    fcIndigova_modr,
    fcModroseda,
    fcFialova,
    fcSvestkova,
    fcLebandulova,
    fcSeda_80,
    fcSeda_50,
    fcSeda_40,
    fcSeda_25,
    fcBila
};

constexpr int32_t SylkHeaderBytes = 972;
constexpr int32_t SylkColumns = 256;

class TFreeExcelS {
public:
    // The temporary cell file (the target's name with ".$$$", an old one replaced) with the fixed header;
    // the default style Courier New CE 10 pt, black, right-aligned, no borders, no background.
    explicit TFreeExcelS(const std::string& FileName);
    // Assembles the target unless Close did; a failure then goes unreported.
    ~TFreeExcelS();
    TFreeExcelS(const TFreeExcelS&) = delete;
    TFreeExcelS& operator=(const TFreeExcelS&) = delete;

    // The assembly: the target written whole through the atomic writer (an earlier file of that name is
    // kept when it fails); the temporary file goes in every case. Closing again does nothing.
    void Close();

    // Rows and columns from 1. Texts and notes are UTF-8.
    void NumericType(int32_t ARow, int32_t ACol, double AValue, int8_t Type_Number,
                     const std::string& Poznamka = {});
    void Float(int32_t ARow, int32_t ACol, double AValue, const std::string& Poznamka = {});
    void Float_Mathematic(int32_t ARow, int32_t ACol, double AValue, const std::string& Poznamka = {});
    // Day numbers with the day's fraction.
    void Date(int32_t ARow, int32_t ACol, double AValue, const std::string& Poznamka = {});
    void DateTime(int32_t ARow, int32_t ACol, double AValue, const std::string& Poznamka = {});
    void Retezec(int32_t ARow, int32_t ACol, const std::string& AValue, const std::string& Poznamka = {});
    // A formula over the cells of Fields (row, column, row, column, ...), relative to the formula's cell.
    void Funkce(int32_t ARow, int32_t ACol, const std::vector<int32_t>& Fields, const std::string& Funkce,
                const std::string& Poznamka = {});
    void Soucet(int32_t ARow, int32_t ACol, const std::vector<int32_t>& Fields,
                const std::string& Poznamka = {});
    void Soucin(int32_t ARow, int32_t ACol, const std::vector<int32_t>& Fields,
                const std::string& Poznamka = {});
    void Prumer(int32_t ARow, int32_t ACol, const std::vector<int32_t>& Fields,
                const std::string& Poznamka = {});

    void SetFont(TFonts Font, int8_t Size, TFormatFonts FontTypes);
    void SetFontColor(TFontColor FontColor);
    void SetBackground(bool Background);
    void SetBorder(TColumnsBorders ColBorders);
    void TextPosition(TTextPosition Align);
    // Width in characters; 0 removes it.
    void SirkaSloupce(int32_t Index, int32_t Sirka);

private:
    void RebuildStyle();
    // The two records of a cell: its format with the picture, and its content.
    void WriteCell(int32_t ARow, int32_t ACol, int8_t Picture, const std::string& Value,
                   const std::string& Poznamka, bool Number);

    std::string FFileName;
    platform::TFileHandle FFileStream;
    std::vector<std::string> FFontList;
    std::vector<std::string> FColWidths;
    std::array<int32_t, SylkColumns + 1> FSirky{};
    std::string FTempFile;
    TTextPosition FAlign = TTextPosition::TP_Right;
    std::string FSAlign;
    bool FBackground = false;
    int32_t FFontIndex = 0;
    TFonts FFont = TFonts::CourierNewCE;
    int32_t FSize = 10;
    TFormatFonts FFontTypes;
    TFontColor FFontColor = TFontColor::FcBlack;
    TColumnsBorders FColumnsBorders;
    std::string FSColumnsBorders;
    bool FClosed = false;
};

// A text or note as SYLK holds it: ";" doubled, CR LF as ESC " :", trailing blanks, control characters
// and empty lines cut.
std::string SylkText(const std::string& text);

} // namespace tarvo
