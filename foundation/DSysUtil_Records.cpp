#include "foundation/DSysUtil_Records.h"
#include "foundation/DSysUtil_Text.h" // TextCtx

#include <algorithm>

namespace tarvo {

namespace {

constexpr uint16_t KKLoadDefault = 0x03F8; // position code 3, image code -8

class TCLocale final : public TLocaleProvider {
public:
    TFormatSettings UserFormatSettings() const override {
        TFormatSettings f;
        f.ShortDateFormat = "MM/dd/yy";
        f.LongDateFormat = "dddd, MMMM d, yyyy";
        f.ShortTimeFormat = "HH:mm";
        f.LongTimeFormat = "HH:mm:ss";
        return f;
    }
};

} // namespace

void InitDataLoadPar(int32_t version, uint8_t KKDefault, bool Opt) {
    RecordsCtx().DataLoadPar = TDataLoadPar{};
    RecordsCtx().DataLoadPar.KK.SetTpObr(KKLoadDefault);
    // The first number of new points: record 1, point 1 (15 digits); sketch 1, point 1 in territory part 10.
    RecordsCtx().DataLoadPar.MinCB = version == 3 ? TCisloBoduKM::Of(MakeCisloBoduM(-1, 0, 1, 1))
                                                  : TCisloBoduKM::Of(MakeCisloBoduM2(-1, 10, 1, 1, 0));
    RecordsCtx().DataLoadPar.TypQy_Open = 255;
    RecordsCtx().DataLoadPar.ScaleTxt = 1;
    RecordsCtx().DataLoadPar.ScaleCell = 1;
    RecordsCtx().DataLoadKKDefault.SetTpObr(KKDefault > 3 ? KKDefault : KKLoadDefault);
    RecordsCtx().DataLoadOpt = Opt;
}

const TLocaleProvider& CLocaleProvider() {
    static const TCLocale locale;
    return locale;
}

TFormatSettings MakeProgFormatSettings(const TFormatSettings& user) {
    TFormatSettings f = user;
    f.DecimalSeparator = u'.';
    f.DateSeparator = u'.';
    f.TimeSeparator = u':';
    f.ListSeparator = u';';
    f.ShortDateFormat = "d.M.yyyy";
    f.LongDateFormat = "d. MMMM yyyy";
    f.ShortTimeFormat = "h:mm";
    f.LongTimeFormat = "h:mm:ss";
    return f;
}

void ResetFormatGlobals() {
    TRecordsContext& c = RecordsCtx();
    const TRecordsContext fresh;
    c.UserFormatSettings = fresh.UserFormatSettings;
    c.ProgFormatSettings = fresh.ProgFormatSettings;
    c.DecimalSepW = fresh.DecimalSepW;
    c.DecimalSepA = fresh.DecimalSepA;
    TextCtx().XYFormatDesc.DecSep = TXYFormatDesc().DecSep;
}

char ListSeparatorA() {
    const char16_t c = RecordsCtx().UserFormatSettings.ListSeparator;
    return c > 0 && c < 0x80 ? static_cast<char>(c) : ';';
}

std::string WithUserDecimalSep(std::string number) {
    std::replace(number.begin(), number.end(), '.', RecordsCtx().DecimalSepA);
    return number;
}

} // namespace tarvo
