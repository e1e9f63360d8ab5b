// The NMEA 0183 side of the GPS window, free of widgets: lines received by characters, RMC, GLL, GGA,
// GSV and GSA decoded into position records, epochs told apart by their time texts, the GPS and
// GLONASS satellite series merged into the list the sky plot shows, and the sky plot's geometry.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace tarvo {

// Stat bits of a position record.
enum : uint16_t {
    gpsFixOk = 0x0001,
    gpsFixBad = 0x0002,
    gpsTime = 0x0010,
    gpsDate = 0x0020,
    gpsLat = 0x0040,
    gpsLon = 0x0080,
    gpsAlt = 0x0100,
    gpsGeoid = 0x0200,
    gpsSpeed = 0x0400,
    gpsCourse = 0x0800,
};

struct TGpsPozRecN {
    uint16_t Stat = 0;
    uint16_t NSat = 0;
    double dtG = 0;      // receiver time and date as days since 1899-12-30 (UTC as sent)
    double dtC = 0;      // computer clock when the time was read, the same way
    double B = 0, L = 0; // degrees, south and west negative
    double H = 0, G = 0; // altitude above mean sea level, geoid separation, metres
    float S = 0, C = 0;  // km/h, degrees
    float Pdop = 0, Hdop = 0, Vdop = 0;
};
static_assert(sizeof(TGpsPozRecN) == 80);

struct TGpsSatRec {
    int16_t se = 0;  // elevation, degrees
    int16_t sa = 0;  // azimuth, degrees
    uint16_t ss = 0; // signal-to-noise ratio, 0 not tracked
};
static_assert(sizeof(TGpsSatRec) == 6);

constexpr int32_t GpsMaxSat = 1024;
using TGpsSatRecA = std::array<TGpsSatRec, GpsMaxSat>;
using TMapSatNumRec = std::array<uint16_t, GpsMaxSat>;

// Longer lines without a line end are dropped, so a stream of noise cannot grow without bound.
constexpr size_t GpsMaxLine = 4096;

class TGpsDekoder {
public:
    // One received character: CR is ignored, LF ends the line; true when a line is waiting.
    bool PridejZnak(char c);
    // Appends a whole line (the replay mode).
    void PridejRadek(std::string line) { ComS.push_back(std::move(line)); }
    size_t Cekajici() const { return ComS.size(); }

    // The state of one line (0 ignored, 1 RMC, 2 GGA, 3 a GSV series complete, 4 GSV, 5 GSA, 6 GLL);
    // its fields land in FRecA and are merged into the epoch record.
    int32_t DekodujRadek(std::string_view line);

    // What decoding a batch asks of the window.
    struct TVysledek {
        bool Zobraz = false; // show Arec
        bool Oznam = false;  // a new epoch was published (1375)
    };
    // Decodes the lines waiting now; lines added meanwhile stay for the next batch.
    TVysledek DekodujDavku();

    // The timers: drop the satellites of a system silent since its timer started.
    void TimerGlonas();
    void TimerGPS();
    bool BylGlonas() const { return FBylGlonas > 0; }
    bool BylGps() const { return FBylGps > 0; }

    // The computer clock (days since 1899-12-30); tests set their own.
    double (*Hodiny)() = nullptr;

    bool FFix = false;
    std::string ATime, STime;
    TGpsPozRecN FRecA, FrecS, Arec;
    float Hpol = 0;
    TGpsSatRecA wSatA{}, wSatS{}, Sat{};
    TMapSatNumRec wMa{}, wMs{}, SatM{};
    int32_t iSatX = 0, iSatA = 0, iSatS = 0, gSatA = 0, gSatS = 0;

    // Whether a timer should start (the window runs them).
    bool StartGlonas = false, StartGps = false;

private:
    void Sloucit();
    void SloucitSerii();
    std::deque<std::string> ComS;
    std::string WComS;
    int32_t FBylGlonas = 0, FBylGps = 0;
    bool FMaCas = false;
};

// The sky plot's radius of a satellite: 95 below the horizon, 90 at it, else 90 minus the elevation,
// at least 5; its signal bar in pixels.
int32_t GpsPolomer(int16_t elevace);
int32_t GpsSloupec(uint16_t snr);

} // namespace tarvo
