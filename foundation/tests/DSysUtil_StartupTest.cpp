#include "foundation/DSysUtil_Startup.h"

#include "foundation/DSysUtil_Catalog.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Records.h"
#include "foundation/DSysUtil_Text.h"
#include "foundation/JxDevInf.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Path.h"
#include "platform/Exception.h"
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarvo;

namespace {

class TCzechLocale final : public TLocaleProvider {
public:
    TFormatSettings UserFormatSettings() const override {
        TFormatSettings f;
        f.DecimalSeparator = u',';
        f.ThousandSeparator = u'\u00A0';
        f.DateSeparator = u'.';
        f.TimeSeparator = u':';
        f.ListSeparator = u';';
        f.ShortDateFormat = "d.M.yyyy";
        f.LongDateFormat = "d. MMMM yyyy";
        f.ShortTimeFormat = "H:mm";
        f.LongTimeFormat = "H:mm:ss";
        return f;
    }
};

class TFixedLocale final : public TLocaleProvider {
public:
    explicit TFixedLocale(TFormatSettings f) : F(std::move(f)) {}
    TFormatSettings UserFormatSettings() const override { return F; }

private:
    TFormatSettings F;
};

// Binds every step that other modules provide, logging its start and end.
void BindLoggingSteps(TLibraryStartup& s, std::vector<std::string>& log) {
    for (TStartupStep step : {su_CatalogHash, su_FontsPalette, su_Folders, su_CompareObj, su_MeasureCanvas}) {
        const std::string n = std::to_string(step);
        s.BindStep(
            step, [&log, n] { log.push_back("start " + n); }, [&log, n] { log.push_back("end " + n); });
    }
}

} // namespace

TEST(LibraryStartup, StepsRunInOrderAndEndInReverse) {
    std::vector<std::string> log;
    TLibraryStartup s({"/opt/tarvo/tarvo", 120, nullptr});
    BindLoggingSteps(s, log);
    s.Startup();
    EXPECT_EQ(log, (std::vector<std::string>{"start 3", "start 5", "start 6", "start 10", "start 11"}));
    EXPECT_EQ(StartupCtx().ProgramFileName, "/opt/tarvo/tarvo");
    EXPECT_DOUBLE_EQ(StartupCtx().ScreenFactor, 0.8);
    EXPECT_DOUBLE_EQ(DevInfCtx().ScreenMMPerPixel, 25.4 / 120) << "the start-up sets the one screen scale";
    log.clear();
    s.Shutdown();
    EXPECT_EQ(log, (std::vector<std::string>{"end 11", "end 10", "end 6", "end 5", "end 3"}));
    EXPECT_EQ(StartupCtx().ProgramFileName, "");
    EXPECT_EQ(StartupCtx().ScreenFactor, 1);
    EXPECT_DOUBLE_EQ(DevInfCtx().ScreenMMPerPixel, 25.4 / 96);
}

TEST(LibraryStartup, ComparatorHooksRunAtStepsFiveAndEleven) {
    std::vector<std::string> log;
    TCzechLocale czech;
    TLibraryStartup s({"tarvo", 96, &czech});
    s.BindStep(su_CatalogHash, [&] {
        log.push_back("CatalogHash");
        EXPECT_EQ(RecordsCtx().ProgFormatSettings.DecimalSeparator, u'.')
            << "step 11 runs after the format settings";
    });
    s.BindStep(su_CompareObj, [&] {
        log.push_back("CompareObj");
        EXPECT_EQ(StartupCtx().ProgramFileName, "tarvo") << "step 5 runs after step 4";
        EXPECT_EQ(RecordsCtx().DecimalSepW, u'.') << "and before step 7";
    });
    s.Startup();
    EXPECT_EQ(log, (std::vector<std::string>{"CompareObj", "CatalogHash"}));
    s.Shutdown();
}

TEST(LibraryStartup, SecondStartupRebuildsNothing) {
    std::vector<std::string> log;
    TLibraryStartup s({});
    BindLoggingSteps(s, log);
    s.Startup();
    s.Startup();
    EXPECT_EQ(s.NestCount(), 2);
    EXPECT_EQ(log.size(), 5u);
    s.Shutdown();
    EXPECT_EQ(log.size(), 5u) << "the end waits for the count to return to zero";
    s.Shutdown();
    EXPECT_EQ(log.size(), 10u);
    s.Shutdown();
    EXPECT_EQ(s.NestCount(), 0);
    EXPECT_EQ(log.size(), 10u) << "the end runs once";

    // A new start-up after the end builds again.
    s.Startup();
    EXPECT_EQ(log.size(), 15u);
}

TEST(LibraryStartup, UnboundStepsAreSkipped) {
    TCzechLocale czech;
    TLibraryStartup s({"p", 96, &czech});
    s.Startup();
    EXPECT_EQ(RecordsCtx().DecimalSepW, u',');
    s.Shutdown();
}

TEST(LibraryStartup, CzechLocaleStillWritesDecimalPoints) {
    TCzechLocale czech;
    {
        TLibraryStartup s({"tarvo", 96, &czech});
        s.Startup();
        EXPECT_EQ(RecordsCtx().UserFormatSettings.DecimalSeparator, u',');
        EXPECT_EQ(RecordsCtx().DecimalSepW, u',');
        EXPECT_EQ(RecordsCtx().DecimalSepA, ',');
        EXPECT_EQ(TextCtx().XYFormatDesc.DecSep, u',') << "the coordinate text takes the user's separator";
        EXPECT_EQ(RecordsCtx().ProgFormatSettings.DecimalSeparator, u'.');
        EXPECT_EQ(RecordsCtx().ProgFormatSettings.ListSeparator, u';');
        EXPECT_EQ(RecordsCtx().ProgFormatSettings.ShortDateFormat, "d.M.yyyy");
        EXPECT_EQ(RecordsCtx().ProgFormatSettings.ShortTimeFormat, "h:mm");
        EXPECT_EQ(RecordsCtx().ProgFormatSettings.ThousandSeparator, u'\u00A0');
        EXPECT_EQ(platform::Format("%0.2f", {1234.5}), "1234.50");
    }
    EXPECT_EQ(RecordsCtx().DecimalSepW, u'.') << "the owner's end restores the start values";
    EXPECT_EQ(TextCtx().XYFormatDesc.DecSep, u'.');
    EXPECT_EQ(RecordsCtx().ProgFormatSettings,
              MakeProgFormatSettings(CLocaleProvider().UserFormatSettings()));
}

TEST(LibraryStartup, DateSeparatorOfTheUserSettings) {
    struct Case {
        const char* shortDate;
        char16_t sep, out;
    };
    const Case cases[] = {
        {"d.M.yyyy", u'-', u'.'},
        {"dd/MM/yyyy", u'/', u'/'},
        {"yyyy-MM-dd", u'-', u'-'},
        {"d. M. yyyy", u' ', u'.'},
    };
    for (const auto& c : cases) {
        TFormatSettings f;
        f.ShortDateFormat = c.shortDate;
        f.DateSeparator = c.sep;
        TFixedLocale locale(f);
        TLibraryStartup s({"tarvo", 96, &locale});
        s.Startup();
        EXPECT_EQ(RecordsCtx().UserFormatSettings.DateSeparator, c.out) << c.shortDate;
        EXPECT_EQ(RecordsCtx().ProgFormatSettings.DateSeparator, u'.') << c.shortDate;
        s.Shutdown();
    }
}

TEST(LibraryStartup, CLocaleAndScreenFactor) {
    TLibraryStartup s({"tarvo", 0, nullptr});
    s.Startup();
    EXPECT_EQ(RecordsCtx().DecimalSepA, '.');
    EXPECT_EQ(RecordsCtx().UserFormatSettings.DateSeparator, u'/');
    EXPECT_EQ(StartupCtx().ScreenFactor, 1) << "an unknown resolution counts as 96";
    s.Shutdown();
}

TEST(LibraryStartup, FailedStepUndoesTheStepsBefore) {
    std::vector<std::string> log;
    TCzechLocale czech;
    TLibraryStartup s({"tarvo", 96, &czech});
    BindLoggingSteps(s, log);
    s.BindStep(su_FontsPalette, [] { throw platform::Exception("Cannot create c:\\temp"); });
    EXPECT_THROW(s.Startup(), platform::Exception);
    EXPECT_EQ(log, (std::vector<std::string>{"start 3", "start 5", "start 6", "end 6", "end 5", "end 3"}));
    EXPECT_EQ(s.NestCount(), 0);
    EXPECT_EQ(StartupCtx().ProgramFileName, "");
    EXPECT_EQ(RecordsCtx().DecimalSepW, u'.');

    log.clear();
    s.BindStep(su_FontsPalette, {});
    s.Startup();
    EXPECT_EQ(log, (std::vector<std::string>{"start 3", "start 5", "start 6", "start 11"}));
    s.Shutdown();
}

TEST(LibraryStartup, DestructorEndsARunningLibrary) {
    std::vector<std::string> log;
    {
        TLibraryStartup s({});
        BindLoggingSteps(s, log);
        s.Startup();
        s.Startup();
    }
    EXPECT_EQ(log.size(), 10u);
    EXPECT_EQ(log.back(), "end 3");
}

TEST(LibraryStartup, FoundationStepsBuildTheLibraryState) {
    test::TTestDir root;
    TLibraryStartup s({"/opt/tarvo/tarvo", 96, nullptr});
    BindFoundationSteps(s, [&root] {
        auto p = std::make_unique<test::TTestFolderProvider>();
        p->Temp = root.Path;
        p->Documents = root.Path;
        return p;
    });
    s.Startup();
    EXPECT_NE(FilesCtx().TempDir.find(root.Path), std::string::npos);
    EXPECT_EQ(test::ModeOf(FilesCtx().TempDir), 0700u);
    EXPECT_EQ(FilesCtx().DataDir, platform::IncludeTrailingPathDelimiter(root.Path) + "OrvanCz/");
    EXPECT_TRUE(CompareCtx().CompareObj != nullptr);
    EXPECT_TRUE(CatalogCtx().CatalogHash != nullptr);
    EXPECT_EQ(platform::AnsiCodec().FromUtf8("č"), "\xE8") << "settings text is Windows-1250";
    s.Shutdown();
    EXPECT_TRUE(CompareCtx().CompareObj == nullptr);
    EXPECT_TRUE(CatalogCtx().CatalogHash == nullptr);
    EXPECT_TRUE(FilesCtx().TempDir.empty());
    platform::SetAnsiCodec(nullptr);
}
