/*
 * Decodes NMEA 0183 sentences from a GPS receiver into one record per time and a list of
 * satellites. PridejZnak gathers characters into lines in ComS, and DekodujDavku decodes the
 * waiting lines through DekodujRadek, which fills FRecA and merges it into the accumulating FrecS.
 * When the time text changes, the accumulated record becomes Arec and a new one is begun.
 * Satellites pass through three stages: wSatA and wMa for the series being received, wSatS and wMs
 * for the merged list, Sat and SatM for the published one. The two timer methods drop a system
 * whose series have stopped coming.
 */
#include "dblayers/GpsDataN.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace tarvo {

namespace {

// Empty fields are kept, so positions stay fixed, and even an empty text yields one field, which
// makes f[0] valid.
std::vector<std::string_view> Pole(std::string_view s) {
    std::vector<std::string_view> f;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == ',') {
            f.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return f;
}

// A number as the whole field, without the locale.
bool Cislo(std::string_view f, double& v) {
    if (f.empty())
        return false;
    const char* end = f.data() + f.size();
    const auto r = std::from_chars(f.data(), end, v);
    // The end check refuses "12x"; isfinite refuses "inf" and "nan", which from_chars accepts.
    return r.ec == std::errc() && r.ptr == end && std::isfinite(v);
}

bool CeleCislo(std::string_view f, int32_t& v) {
    if (f.empty())
        return false;
    const char* end = f.data() + f.size();
    const auto r = std::from_chars(f.data(), end, v);
    return r.ec == std::errc() && r.ptr == end;
}

// Days since 1899-12-30 of a civil date.
double Dny(int y, int m, int d) {
    // Counting years from March puts the leap day last. For 1970-01-01, y is 1969, era 4, yoe 369,
    // doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0, so the result is 25569.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569; // 1970-01-01 is day 25569
}

double Ted() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0 + 25569;
}

void Cas(std::string_view f, TGpsPozRecN& r, std::string& aTime, double now) {
    r.dtC = now;
    if (f.empty())
        return;
    // The raw text is kept before it is checked, since DekodujDavku compares only texts to notice
    // a new time.
    aTime = std::string(f);
    int32_t h = 0, m = 0;
    double s = 0;
    if (f.size() < 6 || !CeleCislo(f.substr(0, 2), h) || !CeleCislo(f.substr(2, 2), m) ||
        !Cislo(f.substr(4), s) || h > 23 || m > 59 || s < 0 || s >= 60)
        return; // a bad time is ignored
    // Replaces only the day fraction and keeps the date: 123519 is 45319 seconds, about 0.5245 of
    // a day.
    r.dtG = std::floor(r.dtG) + (h * 3600 + m * 60 + s) / 86400.0;
    r.Stat |= gpsTime;
}

void Datum(std::string_view f, TGpsPozRecN& r) {
    int32_t d = 0, m = 0, y = 0;
    if (f.size() != 6 || !CeleCislo(f.substr(0, 2), d) || !CeleCislo(f.substr(2, 2), m) ||
        !CeleCislo(f.substr(4, 2), y) || d < 1 || d > 31 || m < 1 || m > 12)
        return;
    // Two-digit years split at 80: 79 becomes 2079, 80 becomes 1980.
    y += y < 80 ? 2000 : 1900;
    r.dtG = Dny(y, m, d) + (r.dtG - std::floor(r.dtG));
    r.Stat |= gpsDate;
}

// dddmm.mmmm into degrees.
void Uhel(std::string_view f, double& out, uint16_t& stat, uint16_t flag) {
    double v;
    if (!Cislo(f, v))
        return;
    // 4916.45 gives 49 degrees and 16.45 minutes, about 49.2742. An unreadable field leaves both
    // value and flag untouched.
    const double deg = std::trunc(v / 100);
    out = deg + (v - deg * 100) / 60;
    stat |= flag;
}

// Latitude, N/S, longitude, E/W from field i; false when the N/S field is empty.
bool Poloha(const std::vector<std::string_view>& f, size_t i, TGpsPozRecN& r) {
    Uhel(f[i], r.B, r.Stat, gpsLat);
    if (f[i + 1] != "N")
        r.B = -r.B;
    Uhel(f[i + 2], r.L, r.Stat, gpsLon);
    if (f[i + 3] != "E")
        r.L = -r.L;
    // An empty N/S field means the sentence has no position; the caller then returns 0 and merges
    // nothing.
    return !f[i + 1].empty();
}

// The flag is set only for a readable number, and Sloucit copies only flagged values, so an empty
// field cannot overwrite an earlier one.
template <class T> void Hodnota(std::string_view f, T& out, uint16_t& stat, uint16_t flag, double scale = 1) {
    double v;
    if (Cislo(f, v)) {
        out = static_cast<T>(v * scale);
        stat |= flag;
    }
}

} // namespace

bool TGpsDekoder::PridejZnak(char c) {
    if (c == '\r')
        return false;
    if (c == '\n') {
        ComS.push_back(std::move(WComS));
        // A moved-from string has unspecified content, so it has to be cleared before the next
        // line.
        WComS.clear();
        return true;
    }
    // Keeps the buffer bounded: an overlong line loses what was gathered and collecting goes on
    // with this character.
    if (WComS.size() >= GpsMaxLine)
        WComS.clear();
    WComS += c;
    return false;
}

// Returns 1 for RMC, 2 for GGA, 3 for the last GSV of a series, 4 for an earlier one, 5 for GSA, 6
// for GLL, and 0 when nothing was merged.
int32_t TGpsDekoder::DekodujRadek(std::string_view line) {
    FRecA = {};
    FMaCas = false;
    if (line.size() < 7 || line[0] != '$')
        return 0;
    if (const size_t star = line.find('*'); star != std::string_view::npos) {
        // A sentence whose checksum does not match is dropped.
        const std::string_view sum = line.substr(star + 1);
        // The checksum is the XOR of the characters between "$" and "*", given as two hexadecimal
        // digits. A sentence without "*" is decoded without this test.
        uint8_t x = 0;
        for (size_t i = 1; i < star; ++i)
            x ^= static_cast<uint8_t>(line[i]);
        unsigned given = 0;
        const auto r = std::from_chars(sum.data(), sum.data() + std::min<size_t>(sum.size(), 2), given, 16);
        if (sum.size() < 2 || r.ptr != sum.data() + 2 || given != x)
            return 0;
        line = line.substr(0, star);
    }
    // Skips "$" and the two-letter talker, so GPRMC and GNRMC are both handled as RMC.
    std::vector<std::string_view> f = Pole(line.substr(3));
    const std::string_view typ = f[0];
    const double now = Hodiny ? Hodiny() : Ted();
    // Padding with empty fields keeps the fixed indexes below in range for a short sentence; the
    // parsers treat those fields as missing.
    auto need = [&f](size_t n) {
        while (f.size() < n)
            f.emplace_back();
    };
    TGpsPozRecN& r = FRecA;
    int32_t state = 0;
    if (typ == "RMC") {
        need(10);
        Cas(f[1], r, ATime, now);
        FMaCas = !f[1].empty() || !f[9].empty();
        if (f[2] == "A")
            r.Stat |= gpsFixOk;
        else if (f[2] == "V")
            r.Stat |= gpsFixBad;
        const bool pos = Poloha(f, 3, r);
        // Knots to kilometres per hour: 10 becomes 18.52.
        Hodnota(f[7], r.S, r.Stat, gpsSpeed, 1.852);
        Hodnota(f[8], r.C, r.Stat, gpsCourse);
        Datum(f[9], r);
        state = pos ? 1 : 0;
    } else if (typ == "GLL") {
        need(7);
        const bool pos = Poloha(f, 1, r);
        Cas(f[5], r, ATime, now);
        FMaCas = !f[5].empty();
        if (f[6] == "A")
            r.Stat |= gpsFixOk;
        state = pos && (r.Stat & gpsFixOk) ? 6 : 0;
    } else if (typ == "GGA") {
        need(12);
        Cas(f[1], r, ATime, now);
        FMaCas = !f[1].empty();
        const bool pos = Poloha(f, 2, r);
        int32_t q = 0, n = 0;
        if (CeleCislo(f[6], q))
            r.Stat |= q == 0 ? gpsFixBad : gpsFixOk;
        if (CeleCislo(f[7], n) && n >= 0)
            r.NSat = static_cast<uint16_t>(n);
        double h;
        if (Cislo(f[8], h))
            Hpol = static_cast<float>(h);
        Hodnota(f[9], r.H, r.Stat, gpsAlt);
        Hodnota(f[11], r.G, r.Stat, gpsGeoid);
        state = pos && r.NSat > 0 ? 2 : 0;
    } else if (typ == "GSV") {
        need(4);
        int32_t total = 0, no = 0, inView = 0;
        if (!CeleCislo(f[1], total) || !CeleCislo(f[2], no) || !CeleCislo(f[3], inView))
            return 0;
        // The first sentence of a series empties the tables; the following ones append to them.
        if (no == 1) {
            wMa = {};
            wSatA = {};
            iSatA = 0;
        }
        // Four satellites per sentence, the rest in the last: with 10 in view, sentence 3 has
        // min(4, 10 - 8) = 2.
        const int32_t blocks = std::min(4, inView - (no - 1) * 4);
        need(4 + 4 * size_t(std::max(0, blocks)));
        for (int32_t b = 0; b < blocks; ++b) {
            const size_t i = 4 + 4 * size_t(b);
            int32_t prn = 0, el = 0, az = 0, snr = 0;
            if (!CeleCislo(f[i], prn) || !CeleCislo(f[i + 1], el) || !CeleCislo(f[i + 2], az))
                return 0;
            // The signal field is empty for a satellite not being tracked; its strength then stays
            // 0.
            if (!f[i + 3].empty() && !CeleCislo(f[i + 3], snr))
                return 0;
            if (prn < 0 || prn >= GpsMaxSat || iSatA >= GpsMaxSat)
                continue; // outside the tables
            // wSatA is indexed by satellite number, while wMa keeps the numbers in order of
            // arrival.
            wSatA[size_t(prn)] = {int16_t(el), int16_t(az), uint16_t(std::max(0, snr))};
            wMa[size_t(iSatA++)] = uint16_t(prn);
        }
        iSatX = iSatA;
        state = no == total ? 3 : 4;
    } else if (typ == "GSA") {
        need(18);
        double v;
        if (Cislo(f[15], v))
            r.Pdop = float(v);
        if (Cislo(f[16], v))
            r.Hdop = float(v);
        if (Cislo(f[17], v))
            r.Vdop = float(v);
        state = 5;
    }
    // ATime is not taken back here, so a sentence without a position can still announce a new
    // time.
    if (state == 0) {
        r.Stat = 0;
        return 0;
    }
    Sloucit();
    if (state == 3)
        SloucitSerii();
    // Sloucit leaves the times out. They are copied only from a sentence that carries a time or
    // date, and only while the time text equals the published one.
    if (ATime == STime && FMaCas) {
        FrecS.dtG = r.dtG;
        FrecS.dtC = r.dtC;
    }
    return state;
}

void TGpsDekoder::Sloucit() {
    const TGpsPozRecN& a = FRecA;
    TGpsPozRecN& s = FrecS;
    if (a.Stat & gpsLat)
        s.B = a.B;
    if (a.Stat & gpsLon)
        s.L = a.L;
    if (a.Stat & gpsAlt)
        s.H = a.H;
    if (a.Stat & gpsGeoid)
        s.G = a.G;
    if (a.Stat & gpsSpeed)
        s.S = a.S;
    if (a.Stat & gpsCourse)
        s.C = a.C;
    // The dilution values have no flags; 0 stands for not given.
    if (a.Pdop != 0)
        s.Pdop = a.Pdop;
    if (a.Hdop != 0)
        s.Hdop = a.Hdop;
    if (a.Vdop != 0)
        s.Vdop = a.Vdop;
    s.Stat |= a.Stat;
}

void TGpsDekoder::SloucitSerii() {
    // Numbers from 60 up count as GLONASS, and the first one decides for the series. In wMs the
    // GLONASS entries stay behind the GPS ones, which the loops from the end rely on. Series {70}
    // turns {3, 7, 65, 66} into {3, 7, 70}.
    if (iSatA > 0 && wMa[0] >= 60) {
        // GLONASS: replaces the GLONASS part at the end of the shown list.
        gSatA = iSatA;
        StartGlonas = true;
        ++FBylGlonas;
        while (iSatS > 0 && wMs[size_t(iSatS - 1)] >= 60)
            --iSatS;
        gSatS = 0;
        for (int32_t i = 0; i < iSatA && iSatS < GpsMaxSat; ++i) {
            const uint16_t prn = wMa[size_t(i)];
            wMs[size_t(iSatS++)] = prn;
            wSatS[prn] = wSatA[prn];
            ++gSatS;
        }
        return;
    }
    // GPS: the series becomes the shown list, the GLONASS part kept after it.
    StartGps = true;
    ++FBylGps;
    // Finds where the GLONASS tail begins and appends it to the new series before the tables are
    // copied whole: {5} turns {3, 7, 65} into {5, 65}.
    int32_t first = iSatS;
    while (first > 0 && wMs[size_t(first - 1)] >= 60)
        --first;
    for (int32_t j = first; j < iSatS && iSatA < GpsMaxSat; ++j) {
        const uint16_t prn = wMs[size_t(j)];
        wMa[size_t(iSatA++)] = prn;
        wSatA[prn] = wSatS[prn];
    }
    wSatS = wSatA;
    wMs = wMa;
    iSatS = iSatA;
}

TGpsDekoder::TVysledek TGpsDekoder::DekodujDavku() {
    TVysledek v;
    const size_t n = ComS.size();
    for (size_t i = 0; i < n; ++i) {
        const int32_t st = DekodujRadek(ComS[i]);
        const bool fix = FRecA.Stat & gpsFixOk;
        if (st == 1 || st == 2) {
            if (fix) {
                v.Zobraz = true;
                Arec = FRecA;
            }
            // GGA sets the fix state either way; RMC can only clear it, and a valid RMC leaves it
            // as it was.
            FFix = st == 2 ? fix : (fix ? FFix : false);
        } else if (st == 3 || st == 5) {
            v.Zobraz = true;
        }
    }
    ComS.erase(ComS.begin(), ComS.begin() + std::ptrdiff_t(n));
    const bool satChanged = std::memcmp(Sat.data(), wSatS.data(), 1024) != 0;
    // Tested once per batch after all its lines, so several new times in one batch give a single
    // Oznam.
    if (ATime != STime) {
        Arec = FrecS;
        STime = ATime;
        if (satChanged) {
            Sat = wSatS;
            SatM = wMs;
        }
        Arec.NSat = uint16_t(iSatS);
        FrecS = {};
        if ((FRecA.Stat & (gpsFixOk | gpsFixBad | gpsTime)) == (gpsFixOk | gpsFixBad | gpsTime))
            Sloucit();
        v.Zobraz = v.Oznam = true;
    } else if (satChanged) {
        // New satellites under an unchanged time refresh the display without Oznam, and FrecS goes
        // on accumulating.
        Arec = FrecS;
        STime = ATime;
        Sat = wSatS;
        SatM = wMs;
        Arec.NSat = uint16_t(iSatS);
        v.Zobraz = true;
    }
    return v;
}

void TGpsDekoder::TimerGlonas() {
    // Only a series since the previous tick keeps the GLONASS tail, so ticks must be further apart
    // than the receiver's series.
    if (FBylGlonas == 0)
        while (iSatS > 0 && wMs[size_t(iSatS - 1)] >= 60)
            --iSatS;
    FBylGlonas = 0;
}

void TGpsDekoder::TimerGPS() {
    if (FBylGps == 0) {
        int32_t k = 0;
        // Moves the GLONASS entries to the front in place; k never passes i, so no unread entry is
        // overwritten. {3, 7, 65} becomes {65}.
        for (int32_t i = 0; i < iSatS; ++i)
            if (wMs[size_t(i)] >= 60)
                wMs[size_t(k++)] = wMs[size_t(i)];
        iSatS = k;
    }
    FBylGps = 0;
}

int32_t GpsPolomer(int16_t elevace) {
    if (elevace < 0)
        return 95;
    if (elevace < 1)
        return 90;
    // The radius shrinks with elevation: 30 degrees gives 60, and from 85 up it stays at 5. Below
    // the horizon it is 95, just outside the 90 of the horizon.
    return std::max(5, 90 - elevace);
}

int32_t GpsSloupec(uint16_t snr) {
    // Scales 64 to a height of 24, so 40 gives 15; larger values are not capped.
    return static_cast<int32_t>(std::lround(snr / 64.0 * 24));
}

} // namespace tarvo
