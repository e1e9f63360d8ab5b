// Program-wide records of the library: the load parameters of drawings, the format settings of the
// user's locale and the program's own ones for files, and the locale they come from.
#pragma once

#include "foundation/DCisBod.h"          // TCisloBoduKM
#include "foundation/DSysUtil_Parcels.h" // TKK2Rec
#include "foundation/DSysUtil_Types.h"   // TSezTyp

#include <cstdint>
#include <string>

namespace tarvo {

// Parameters of a data load into a drawing.
struct TDataLoadPar {
    std::string JmFea;  // file name of the feature catalogue
    TCisloBoduKM MinCB; // the first point number to give new points
    TKK2Rec KK;         // the quality code given to new points
    uint8_t atr = 0;
    bool Res = false;
    TSezTyp TypSez = ss_xxx;
    uint8_t TypQy_Open = 0; // the drawing generation to open, 255 = any
    double ScaleTxt = 0;
    double ScaleCell = 0;
};

// Defaults for a drawing version (3: the 15-digit point numbers). The default quality code is
// KKDefault when above 3, else 1016 (position code 3, image code -8).
void InitDataLoadPar(int32_t version, uint8_t KKDefault, bool Opt);

// dBASE tables are read by the program's own DBF layer; no outside database engine is ever used.
constexpr bool BdeAvailable = false;

// Proxy settings of the HTTP clients; the password lives in the per-user secret store.
struct TIndyProxyRec {
    bool UseProxy = false;
    bool SavePassword = true;
    int32_t Port = 0;
    std::string Server;
    std::string Username;
    std::string CodePassword; // in memory only
};

// Separators and date and time patterns ("d.M.yyyy", "h:mm") of a locale. Separators are UTF-16
// code units as the user's locale gives them.
struct TFormatSettings {
    char16_t DecimalSeparator = u'.';
    char16_t ThousandSeparator = u',';
    char16_t DateSeparator = u'/';
    char16_t TimeSeparator = u':';
    char16_t ListSeparator = u',';
    std::string ShortDateFormat;
    std::string LongDateFormat;
    std::string ShortTimeFormat;
    std::string LongTimeFormat;
    friend bool operator==(const TFormatSettings&, const TFormatSettings&) = default;
};

// Where the user's number and date formats come from: the program binds the system locale.
class TLocaleProvider {
public:
    virtual ~TLocaleProvider() = default;
    virtual TFormatSettings UserFormatSettings() const = 0;
};

// The plain "C" locale: '.', ',', "MM/dd/yy", "HH:mm:ss".
const TLocaleProvider& CLocaleProvider();

// The program's settings for everything it writes into files: the user's locale with the decimal
// separator '.', date separator '.', time separator ':', list separator ';' and fixed patterns.
TFormatSettings MakeProgFormatSettings(const TFormatSettings& user);

struct TRecordsContext {
    TDataLoadPar DataLoadPar;
    // Kept beside DataLoadPar by InitDataLoadPar: the default quality code and the load option.
    TKK2Rec DataLoadKKDefault;
    bool DataLoadOpt = false;
    // Set by the library start-up; before it and after its end they hold the values of the C locale.
    TFormatSettings ProgFormatSettings = MakeProgFormatSettings(CLocaleProvider().UserFormatSettings());
    TFormatSettings UserFormatSettings = CLocaleProvider().UserFormatSettings();
    // The user's decimal separator, and its 8-bit form ('.' when it has no single-byte form).
    char16_t DecimalSepW = u'.';
    char DecimalSepA = '.';

    void Reset() { *this = {}; }
};
TRecordsContext& RecordsCtx();
// The user's list separator as one plain (ASCII) character; ';' for any other (the callers join UTF-8 text).
char ListSeparatorA();
// A number formatted with '.' shown with the user's decimal separator.
std::string WithUserDecimalSep(std::string number);

// Puts the four format settings back to their values before the start-up.
void ResetFormatGlobals();

} // namespace tarvo
