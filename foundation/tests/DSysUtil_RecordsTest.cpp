#include "foundation/DSysUtil_Records.h"

#include "foundation/DSysUtil_DateTime.h"
#include "foundation/DSysUtil_Errors.h"
#include "platform/Format.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <tuple>

using namespace tarvo;

TEST(DSysUtilRecords, InitDataLoadPar) {
    struct Case {
        int32_t version;
        uint8_t kkDefault;
        bool opt;
        std::array<uint32_t, 3> minCB;
        uint16_t defaultKK;
    };
    const Case cases[] = {
        {3, 5, true, {0xFFFFFFFF, 0x10000, 0x10000}, 5}, {3, 2, false, {0xFFFFFFFF, 0x10000, 0x10000}, 1016},
        {1, 3, false, {0xFFFFFFFF, 0x1000A, 1}, 0x03F8}, {2, 4, true, {0xFFFFFFFF, 0x1000A, 1}, 4},
        {0, 255, false, {0xFFFFFFFF, 0x1000A, 1}, 255},
    };
    for (const auto& c : cases) {
        RecordsCtx().DataLoadPar.JmFea = "old.fea";
        RecordsCtx().DataLoadPar.atr = 7;
        RecordsCtx().DataLoadPar.TypSez = ss_qy15;
        InitDataLoadPar(c.version, c.kkDefault, c.opt);
        EXPECT_EQ(RecordsCtx().DataLoadPar.MinCB.Words(), c.minCB) << c.version;
        EXPECT_EQ(RecordsCtx().DataLoadPar.KK.TpObr(), 1016);
        EXPECT_EQ(RecordsCtx().DataLoadPar.KK.K_P, 3);
        EXPECT_EQ(RecordsCtx().DataLoadPar.KK.K_O, -8);
        EXPECT_EQ(RecordsCtx().DataLoadPar.TypQy_Open, 255);
        EXPECT_EQ(RecordsCtx().DataLoadPar.ScaleTxt, 1);
        EXPECT_EQ(RecordsCtx().DataLoadPar.ScaleCell, 1);
        EXPECT_EQ(RecordsCtx().DataLoadPar.JmFea, "");
        EXPECT_EQ(RecordsCtx().DataLoadPar.atr, 0);
        EXPECT_FALSE(RecordsCtx().DataLoadPar.Res);
        EXPECT_EQ(RecordsCtx().DataLoadPar.TypSez, ss_xxx);
        EXPECT_EQ(RecordsCtx().DataLoadKKDefault.TpObr(), c.defaultKK) << int(c.kkDefault);
        EXPECT_EQ(RecordsCtx().DataLoadOpt, c.opt);
    }
    // The first numbers, read in their own forms.
    InitDataLoadPar(3, 0, false);
    EXPECT_EQ(RecordsCtx().DataLoadPar.MinCB.c15(), MakeCisloBoduM(-1, 0, 1, 1));
    InitDataLoadPar(1, 0, false);
    EXPECT_EQ(RecordsCtx().DataLoadPar.MinCB.c12(), MakeCisloBoduM2(-1, 10, 1, 1, 0));
    static_assert(!BdeAvailable);
}

TEST(DSysUtilRecords, ProgFormatSettingsAreFixed) {
    TFormatSettings czech;
    czech.DecimalSeparator = u',';
    czech.ThousandSeparator = u'\u00A0';
    czech.DateSeparator = u'-';
    czech.ListSeparator = u',';
    czech.ShortDateFormat = "dd-MM-yy";
    const TFormatSettings p = MakeProgFormatSettings(czech);
    EXPECT_EQ(p.DecimalSeparator, u'.');
    EXPECT_EQ(p.DateSeparator, u'.');
    EXPECT_EQ(p.TimeSeparator, u':');
    EXPECT_EQ(p.ListSeparator, u';');
    EXPECT_EQ(p.ThousandSeparator, u'\u00A0') << "taken from the locale";
    EXPECT_EQ(p.ShortDateFormat, "d.M.yyyy");
    EXPECT_EQ(p.LongDateFormat, "d. MMMM yyyy");
    EXPECT_EQ(p.ShortTimeFormat, "h:mm");
    EXPECT_EQ(p.LongTimeFormat, "h:mm:ss");

    ResetFormatGlobals();
    EXPECT_EQ(RecordsCtx().ProgFormatSettings,
              MakeProgFormatSettings(CLocaleProvider().UserFormatSettings()));
    EXPECT_EQ(RecordsCtx().UserFormatSettings.DecimalSeparator, u'.');
    EXPECT_EQ(RecordsCtx().UserFormatSettings.ShortDateFormat, "MM/dd/yy");
}

TEST(DSysUtilRecords, ListSeparatorA) {
    const TFormatSettings saved = RecordsCtx().UserFormatSettings;
    struct Case {
        char16_t sep;
        char out;
    };
    for (const Case c :
         {Case{u';', ';'}, Case{u',', ','}, Case{u'|', '|'}, Case{u'\0', ';'}, Case{u'§', ';'}}) {
        RecordsCtx().UserFormatSettings.ListSeparator = c.sep;
        EXPECT_EQ(ListSeparatorA(), c.out) << int(c.sep);
    }
    RecordsCtx().UserFormatSettings = saved;
}

TEST(DSysUtilTypes, ShortStrings) {
    TString5 s = TString5::Of("1234567");
    EXPECT_EQ(s.Len, 5);
    EXPECT_EQ(s.Str(), "12345");
    s.Assign("ab");
    EXPECT_EQ(s.Str(), "ab");
    EXPECT_EQ(s.Chars[2], 0) << "unused characters are cleared";
    EXPECT_EQ(s, TString5::Of("ab"));
    s.Len = 200; // damaged length byte
    EXPECT_EQ(s.Str().size(), 5u);
    EXPECT_EQ(TString1::Of("xy").Str(), "x");
    EXPECT_EQ(TString179::Of(std::string(300, 'q')).Str().size(), 179u);
    s.Assign(std::string_view{});
    EXPECT_EQ(s, TString5{}) << "an empty view without data clears the string";
}

TEST(DSysUtilTypes, EnumerationsKeepTheirStoredValues) {
    static_assert(sizeof(TSezTyp) == 1 && ss_qy15 == 3);
    static_assert(sizeof(TTypRepository) == 1 && tre_QY5 == 3);
    static_assert(sizeof(TTypSezSour) == 1 && tse_Geus == 5 && tse_XY15 == 6);
    static_assert(sizeof(TXYpolType) == 1 && IsGpu == 3);
    static_assert(sizeof(TIdxObrPol) == 1 && xPol == 1);
    static_assert(sizeof(TTextMode) == 1 && tm_Drag == 2);
    static_assert(sizeof(TSelectType) == 1 && elSwapSelect == 2);
    static_assert(sizeof(TObjIdentApr) == 1 && APr_V1 == 3 && APr_H4 == 10);
    SUCCEED();
}

TEST(DSysUtilErrors, Hierarchy) {
    try {
        throw ErrNemaSkup("Číslovaní je bez předčíslí");
    } catch (const ESezError& e) {
        EXPECT_STREQ(e.what(), "Číslovaní je bez předčíslí");
        EXPECT_NE(dynamic_cast<const ErrCisBodu*>(&e), nullptr);
        EXPECT_EQ(dynamic_cast<const ErrStrToCB*>(&e), nullptr);
    }
    EXPECT_THROW(throw ESezROError("Soubor lze pouze číst"), ESezError);
    EXPECT_THROW(throw ENeSezError("Soubor není seznam souřadnic"), ESezError);
    EXPECT_THROW(throw ESezReoError("Proveďte reorganizaci"), platform::Exception);
    EXPECT_THROW(throw ENeJmLokError("x"), ESezError);
    EXPECT_THROW(throw EObrError("Soubor x.obr není výkres .OBR"), platform::Exception);
}

TEST(DateTimeText, PatternsOfTheFormatSettings) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 4;
    t.tm_sec = 9;
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"d.M.yyyy", "5.3.2026"}, {"dd.MM.yy", "05.03.26"}, {"h:mm:ss", "7:04:09"},
        {"HH:mm", "07:04"},       {"'den' d", "den 5"},     {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.pattern, t), c.text) << c.pattern;
    EXPECT_EQ(DateTimeToStr(t, MakeProgFormatSettings({})), "5.3.2026 7:04:09");
}

TEST(DateTimeText, DayNumbersAsIsoText) {
    const double day = EncodeDateDays(2014, 3, 15);
    EXPECT_EQ(DateTimeToIsoStr(day), "2014-03-15 00:00:00");
    EXPECT_EQ(DateTimeToIsoStr(day + (10 * 60 + 20) / 1440.0), "2014-03-15 10:20:00");
    EXPECT_EQ(DateTimeToIsoStr(day + 86399.6 / 86400), "2014-03-16 00:00:00") << "to the nearest second";
    EXPECT_EQ(DateTimeToIsoStr(-0.25), "1899-12-29 18:00:00");
    EXPECT_EQ(DateTimeToIsoStr(0), "");
    EXPECT_EQ(DateTimeToIsoStr(3e6 + 1), "");
}

// A day number is a date only when it is not 0, finite and within 3e6 days; the time of day is dropped.
TEST(DateTimeText, DayNumbersAsDates) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    const struct {
        double days;
        bool ok;
        int32_t y, m, d;
    } cases[] = {
        {45000.75, true, 2023, 3, 15}, {1, true, 1899, 12, 31},  {-0.25, true, 1899, 12, 29},
        {2958465, true, 9999, 12, 31}, {-693593, true, 1, 1, 1}, {0, false, 0, 0, 0},
        {nan, false, 0, 0, 0},         {inf, false, 0, 0, 0},    {-inf, false, 0, 0, 0},
        {3e6 + 1, false, 0, 0, 0},     {-1e300, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t y = 0, m = 0, d = 0;
        EXPECT_EQ(DecodeDateDays(c.days, y, m, d), c.ok) << c.days;
        if (c.ok) {
            EXPECT_EQ(std::make_tuple(y, m, d), std::make_tuple(c.y, c.m, c.d)) << c.days;
        }
    }
    EXPECT_EQ(DateToShortStr(45000.75), "15.3.2023");
    EXPECT_EQ(DateToShortStr(nan), "");
}

TEST(DateTimeText, IsoDatesAndTimesBecomeLocalTime) {
    struct TTzReset {
        ~TTzReset() { tzset(); }
    } reset;
    const tarvo::test::TEnvironmentScope tz("TZ", "UTC");
    tzset();
    struct Case {
        const char* in;
        const char* out; // nullptr: refused
    };
    const Case cases[] = {
        {"2021-03-15", "2021-03-15"},
        {"2021-03-15T10:30", "2021-03-15 10:30:00"},
        {"2021-03-15T10:30:05.250Z", "2021-03-15 10:30:05"},
        {"2021-03-15T00:30:00+01:00", "2021-03-14 23:30:00"},
        {"2021-03-15T23:00:00-0130", "2021-03-16 00:30:00"},
        {"2021-02-30", nullptr},
        {"2021-3-15", nullptr},
        {"2021-03-15T25:00", nullptr},
        {"2021-03-15 x", nullptr},
        {"2021-03-15T-1:30", nullptr},
        {"2021-03-15T10:-3", nullptr},
        {"2021-03-15T10:30+-1:00", nullptr},
        {"-999-03-15", nullptr},
        {"2021-+3-15", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> got = tarvo::IsoNaMistniCas(c.in);
        if (c.out)
            EXPECT_EQ(got.value_or("none"), c.out) << c.in;
        else
            EXPECT_FALSE(got) << c.in;
    }
}
