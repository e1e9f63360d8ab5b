/*
 * Tests the NMEA decoder from single sentences up to whole epochs. DekodujRadek decodes one
 * sentence, returns a state number for its kind and updates FRecA, while PridejZnak and
 * PridejRadek queue lines that DekodujDavku later decodes as a batch and publishes in Arec.
 * Satellite series build up over several sentences in shared tables, so the order of the calls
 * matters there. The last test compares the results with gpsd's decoder where that is available.
 */
#include "dblayers/GpsDataN.h"

#include "dblayers/tests/NmeaSentence.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace tarvo;

namespace {

const std::string Rmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";

} // namespace

TEST(GpsDataN, RmcOfTheClassicExample) {
    TGpsDekoder d;
    ASSERT_EQ(d.DekodujRadek(Rmc), 1);
    const TGpsPozRecN& r = d.FRecA;
    // Angles come as degrees and minutes run together: 4807.038 is 48 + 7.038 / 60 = 48.1173, and
    // 01131.000 is 11 + 31 / 60. The speed is turned from knots into km/h: 22.4 * 1.852 = 41.4848.
    EXPECT_NEAR(r.B, 48.1173, 1e-9);
    EXPECT_NEAR(r.L, 11.516666667, 1e-8);
    EXPECT_NEAR(r.S, 41.4848, 1e-4);
    EXPECT_FLOAT_EQ(r.C, 84.4f);
    EXPECT_EQ(r.Stat, gpsFixOk | gpsTime | gpsDate | gpsLat | gpsLon | gpsSpeed | gpsCourse);
    // 1994-03-23 12:35:19, days since 1899-12-30.
    EXPECT_NEAR(r.dtG, 34416 + (12 * 3600 + 35 * 60 + 19) / 86400.0, 1e-9);
    EXPECT_EQ(d.ATime, "123519");
    // A checksum that does not match drops the sentence.
    std::string bad = Rmc;
    // Overwrites the two hex digits after the asterisk and leaves the rest of the sentence valid.
    bad.replace(bad.size() - 2, 2, "00");
    EXPECT_EQ(d.DekodujRadek(bad), 0);
}

TEST(GpsDataN, SentencesAndTheirStates) {
    // Each case gives a sentence body, the state expected from the decoder, the flags that must be
    // set and those that must not. A clear mask of 0xFFFF demands that no flag is set at all.
    struct Case {
        const char* body;
        int32_t state;
        uint16_t set, clear;
    };
    // A rejected sentence returns 0 and leaves no flags, whereas one bad optional field loses just
    // its own flag: the altitude "x" drops gpsAlt but keeps the fix and the geoid. A GGA with
    // quality 0 is still decoded, as a bad fix.
    const Case cases[] = {
        {"GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,", 2, gpsFixBad | gpsAlt | gpsGeoid,
         gpsFixOk},
        {"GPGGA,123519,4807.038,N,01131.000,E,1,00,0.9,545.4,M,46.9,M,,", 0, 0, 0xFFFF}, // no satellites
        {"GNGGA,123519,4807.038,S,01131.000,W,1,05,0.9,x,M,46.9,M,,", 2, gpsFixOk | gpsGeoid, gpsAlt},
        {"GPRMC,123519,A,4807.038,,01131.000,E,022.4,084.4,230394,,", 0, 0, 0xFFFF}, // no N/S
        {"GPRMC,123519,V,4807.038,N,01131.000,E,,,230394,,", 1, gpsFixBad, gpsSpeed | gpsCourse},
        {"GPGLL,4916.45,N,12311.12,W,225444,A", 6, gpsFixOk | gpsTime, 0},
        {"GPGLL,4916.45,N,12311.12,W,225444,V", 0, 0, 0xFFFF},
        {"GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1", 5, 0, 0},
        {"GPGSV,2,1,08,01,40,083,46,02,17,308,,12,07,344,39,14,22,228,45", 4, 0, 0},
        {"GPGSV,1,1,01,01,x,083,46", 0, 0, 0}, // a bad elevation
        {"GPVTG,054.7,T,034.4,M,005.5,N,010.2,K", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh decoder for each case, so flags from an earlier sentence can't carry over.
        TGpsDekoder d;
        EXPECT_EQ(d.DekodujRadek(Veta(c.body)), c.state) << c.body;
        EXPECT_EQ(d.FRecA.Stat & c.set, c.set) << c.body;
        EXPECT_EQ(d.FRecA.Stat & c.clear, 0) << c.body;
    }
    TGpsDekoder d;
    d.DekodujRadek(Veta("GNGGA,123519,4807.038,S,01131.000,W,1,05,0.9,545.4,M,46.9,M,,"));
    EXPECT_LT(d.FRecA.B, 0);
    EXPECT_LT(d.FRecA.L, 0);
    EXPECT_EQ(d.FRecA.NSat, 5);
    EXPECT_DOUBLE_EQ(d.FRecA.H, 545.4);
    d.DekodujRadek(Veta("GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1"));
    // The three last GSA numbers are PDOP, HDOP and VDOP; the middle one replaces the 0.9 that
    // came with the GGA.
    EXPECT_FLOAT_EQ(d.FRecA.Hdop, 1.3f);
    EXPECT_FLOAT_EQ(d.FrecS.Hdop, 1.3f);
}

// State 4 means that more sentences of the series are to come, 3 that it is complete. wSatS is
// indexed by satellite number, while wMs lists the numbers in order, the GPS ones first, and iSatS
// counts them.
TEST(GpsDataN, SatelliteSeriesMerge) {
    TGpsDekoder d;
    EXPECT_EQ(d.DekodujRadek(Veta("GPGSV,2,1,05,01,40,083,46,02,17,308,,12,07,344,39,14,22,228,45")), 4);
    EXPECT_EQ(d.DekodujRadek(Veta("GPGSV,2,2,05,20,87,100,30")), 3);
    ASSERT_EQ(d.iSatS, 5);
    EXPECT_EQ(d.wSatS[2].ss, 0); // empty SNR
    EXPECT_EQ(d.wSatS[20].se, 87);
    // A GLONASS series goes after the GPS satellites, and replaces the older GLONASS part.
    EXPECT_EQ(d.DekodujRadek(Veta("GLGSV,1,1,02,65,10,045,20,66,-1,200,")), 3);
    // Five GPS satellites fill indexes 0 to 4, so the first GLONASS one lands at 5; the negative
    // elevation of the second doesn't exclude it.
    ASSERT_EQ(d.iSatS, 7);
    EXPECT_EQ(d.wMs[5], 65);
    EXPECT_EQ(d.DekodujRadek(Veta("GLGSV,1,1,01,70,10,045,20")), 3);
    // 5 + 1, since the new GLONASS series replaced the two older entries instead of adding to
    // them.
    ASSERT_EQ(d.iSatS, 6);
    EXPECT_EQ(d.wMs[5], 70);
    // A new GPS series keeps the GLONASS part after it.
    EXPECT_EQ(d.DekodujRadek(Veta("GPGSV,1,1,01,03,40,083,46")), 3);
    ASSERT_EQ(d.iSatS, 2);
    EXPECT_EQ(d.wMs[0], 3);
    EXPECT_EQ(d.wMs[1], 70);
    // A PRN outside the tables is passed over.
    EXPECT_EQ(d.DekodujRadek(Veta("GPGSV,1,1,02,1024,40,083,46,04,40,083,46")), 3);
    EXPECT_EQ(d.wMa[0], 4);
    // Silent for a timer's period: that system's satellites go.
    d.TimerGlonas(); // a series came since the start
    d.TimerGlonas();
    // The first tick used up the mark left by the series; the second found none and removed
    // satellite 70, which leaves GPS number 4.
    EXPECT_EQ(d.iSatS, 1);
    EXPECT_EQ(d.wMs[0], 4);
}

TEST(GpsDataN, LinesByCharactersAndEpochs) {
    TGpsDekoder d;
    // A fixed clock makes the result independent of the time of the run.
    d.Hodiny = [] { return 45000.0; };
    for (char c : std::string("$GPGGA,1\r\n")) {
        d.PridejZnak(c);
    }
    // CR and LF together end one line, not two, and a sentence too short to decode is still
    // queued.
    EXPECT_EQ(d.Cekajici(), 1u);
    for (char c : Rmc + "\r\n" + Veta("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") + "\n")
        d.PridejZnak(c);
    EXPECT_EQ(d.Cekajici(), 3u);
    // The RMC and the GGA carry the same time, so they merge into one record: speed from the
    // first, altitude from the second.
    const TGpsDekoder::TVysledek v = d.DekodujDavku();
    EXPECT_EQ(d.Cekajici(), 0u);
    EXPECT_TRUE(v.Zobraz);
    EXPECT_TRUE(v.Oznam); // a new time text
    EXPECT_TRUE(d.FFix);
    EXPECT_EQ(d.STime, "123519");
    EXPECT_NEAR(d.Arec.B, 48.1173, 1e-9);
    EXPECT_DOUBLE_EQ(d.Arec.H, 545.4);
    EXPECT_EQ(d.Arec.Stat & (gpsAlt | gpsSpeed), gpsAlt | gpsSpeed);
    // The same epoch again publishes nothing new.
    d.PridejRadek(Veta("GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,"));
    EXPECT_FALSE(d.DekodujDavku().Oznam);
    // The repeated sentence has quality 0, so the fix is lost even though the time text hasn't
    // changed.
    EXPECT_FALSE(d.FFix);
    // A line without an end longer than the limit is dropped.
    for (size_t i = 0; i < GpsMaxLine + 10; ++i)
        d.PridejZnak('x');
    d.PridejZnak('\n');
    d.PridejRadek("");
    // The newline and the empty row each leave one line waiting; the overlong run adds none.
    EXPECT_EQ(d.Cekajici(), 2u);
    EXPECT_EQ(d.DekodujRadek("x"), 0);
}

// The radius is 90 minus the elevation, so 45 gives 45 and 1 gives 89. The ends are special: 87
// gives 5 instead of 3, and an elevation below the horizon gives 95. The bar heights fit three
// eighths of the signal: 46 * 3 / 8 = 17.25 becomes 17.
TEST(GpsDataN, SkyPlotGeometry) {
    struct Case {
        int16_t el;
        int32_t r;
    };
    for (const Case& c : {Case{87, 5}, Case{-1, 95}, Case{0, 90}, Case{45, 45}, Case{1, 89}})
        EXPECT_EQ(GpsPolomer(c.el), c.r) << c.el;
    EXPECT_EQ(GpsSloupec(0), 0);
    EXPECT_EQ(GpsSloupec(46), 17);
    EXPECT_EQ(GpsSloupec(64), 24);
}

// gpsd's decoder reads the same recorded file: its report of the second epoch (it reports an epoch
// when the next begins) gives the position, speed and course the window shows.
TEST(GpsDataN, OracleGpsdecodeReadsTheSameRecording) {
    // The environment variable is tested first, so the shell isn't started unless these
    // comparisons are asked for.
    if (!std::getenv("TARVO_ORACLE") || std::system("command -v gpsdecode >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "gpsdecode (gpsd-clients) is not installed";
    // Two full epochs and the RMC of a third, whose new time makes gpsd report the second.
    // Position changes slightly with each epoch, so a report of the wrong one would show.
    const std::string lines[] = {
        Rmc,
        Veta("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
        Veta("GPRMC,123520,A,4807.039,N,01131.001,E,022.4,084.4,230394,003.1,W"),
        Veta("GPGGA,123520,4807.039,N,01131.001,E,1,08,0.9,545.4,M,46.9,M,,"),
        Veta("GPRMC,123521,A,4807.040,N,01131.002,E,022.4,084.4,230394,003.1,W"),
    };
    // The process number in the name keeps parallel runs from overwriting each other's file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("gps-" + std::to_string(::getpid()) + ".nmea")).string();
    {
        // The enclosing block closes the stream, so the recording is fully written before the tool
        // reads it.
        std::ofstream f(file, std::ios::binary);
        for (const std::string& l : lines)
            f << l << "\r\n";
    }
    const std::string out = test::RunTool("timeout 30 gpsdecode < " + file + " 2>/dev/null");
    std::filesystem::remove(file);
    // Adding 3 to the name's length skips its two quotes and the colon. A missing field gives NaN,
    // which fails each EXPECT_NEAR instead of passing as zero.
    const auto field = [&](const std::string& name) {
        const size_t at = out.find("\"" + name + "\":");
        return at == std::string::npos ? std::nan("")
                                       : std::strtod(out.c_str() + at + name.size() + 3, nullptr);
    };
    // The year differs from the 1994 of the sentences by 14336 days, which is two GPS week
    // rollovers of 1024 weeks; the time of day is what identifies the epoch.
    ASSERT_NE(out.find("\"time\":\"2033-06-22T12:35:20"), std::string::npos) << "the second epoch: " << out;
    TGpsDekoder d;
    for (size_t i = 0; i < 3; ++i) // up to the second epoch's RMC
        d.DekodujRadek(lines[i]);
    EXPECT_NEAR(d.FRecA.B, field("lat"), 1e-7);
    EXPECT_NEAR(d.FRecA.L, field("lon"), 1e-7);
    EXPECT_NEAR(d.FRecA.S / 3.6, field("speed"), 1e-3); // km/h against m/s
    EXPECT_NEAR(d.FRecA.C, field("track"), 1e-4);
}
