/*
 * Checks how print settings survive a trip through the Nastav_tisk section of an ini file. A
 * wizard reads the settings, the values in force are compared, then they are written and read
 * again. The margins depend on the printer, so SetUp gives the wizard its device parameters before
 * any read, and TearDown drops the wizard before the printer it works with.
 */
#include "printing/PrnWizNastav.h"
#include "printing/PrnWiz_.h"

#include "foundation/DContexts.h"
#include "foundation/tests/TestFolders.h"
#include "platform/IniFile.h"
#include "platform/Print.h"
#include "platform/testsupport/FakePrinter.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvo {
namespace {

// A printer whose unprintable margins are 4.2 mm at the left and 3 mm at the top.
class PrnWizNastav : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetPrinter(&printer);
        wiz = std::make_unique<TPrnWizObj>(nullptr);
        // At 254 pixels per inch a pixel is 0.1 mm, so OLeft 42 makes 4.2 mm and OTop 30 makes 3
        // mm.
        TDeviceParam1 p{};
        p.XPixelsPerInchNom = p.YPixelsPerInchNom = 254;
        p.PageWidth = 2000;
        p.PageHeight = 2800;
        p.OLeft = 42;
        p.OTop = 30;
        wiz->PrnPa = p;
        wiz->SetOutPa(p);
    }
    void TearDown() override {
        wiz.reset();
        platform::SetPrinter(nullptr);
        ResetProgramState();
    }

    test::TFakePrinter printer{2400, 3285, 300};
    test::TTestDir dir;
    std::unique_ptr<TPrnWizObj> wiz;
};

TEST_F(PrnWizNastav, TheUsersMarginsAreRaisedToThePrintersAndWrittenAsInForce) {
    struct Case {
        const char* left;
        double inForce;
        int32_t written;
    };
    const Case cases[] = {
        {"500", 5.0, 500},       {"300", 4.2, 420}, {"-100", 4.2, 420}, // outside the range: 0, raised
        {"999999999", 4.2, 420},                                        // likewise
        {"abc", 4.2, 420},                                              // no number: the default 0
    };
    for (const Case& c : cases) {
        const std::string file =
            dir.Write("Tarvo.ini", std::string("[Nastav_tisk]\nMinPgLeftU=") + c.left + "\nMinPgTopU=1000\n");
        platform::TMemIniFile ini(file);
        wiz->MinPgLeftU = 77;
        ReadNastavTisk(ini, *wiz);
        EXPECT_NEAR(wiz->MinPgLeft, c.inForce, 1e-9) << c.left;
        EXPECT_NEAR(wiz->MinPgTop, 10.0, 1e-9) << c.left;
        // What goes out is the margin in force, in hundredths of a millimetre: 300 was raised to
        // 4.2 mm and returns as 420, while 500 stays 500.
        WriteNastavTisk(ini, *wiz);
        ini.UpdateFile();
        const platform::TMemIniFile back(file);
        // The default -1 is none of the expected values, so a key that was not written fails here.
        EXPECT_EQ(back.ReadInteger("Nastav_tisk", "MinPgLeftU", -1), c.written) << c.left;
        EXPECT_EQ(back.ReadInteger("Nastav_tisk", "MinPgTopU", -1), 1000) << c.left;
    }
}

TEST_F(PrnWizNastav, TheBlackAndWhiteMapAndAFirstStart) {
    const std::string file = dir.Path + "/sub/Tarvo.ini";
    platform::TMemIniFile ini(file); // no file yet
    wiz->IsBlackAndWhite = true;
    ReadNastavTisk(ini, *wiz);
    EXPECT_FALSE(wiz->IsBlackAndWhite);
    EXPECT_NEAR(wiz->MinPgLeft, 4.2, 1e-9) << "the printer's margin";
    wiz->IsBlackAndWhite = true;
    WriteNastavTisk(ini, *wiz);
    EXPECT_EQ(ini.ReadString("Nastav_tisk", "BlacAndWhite", ""), "1");
    // A missing key switched the flag off above, so true after this read means the key was found.
    ReadNastavTisk(ini, *wiz);
    EXPECT_TRUE(wiz->IsBlackAndWhite);
    EXPECT_EQ(LastStateFile(file), dir.Path + "/sub/Tisk_0.Bin");
}

} // namespace
} // namespace tarvo
