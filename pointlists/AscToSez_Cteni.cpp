// The readers of the coordinate import: free and fixed text formats, CSV, dBASE tables and other lists.
#include "pointlists/AscToSez.h"

#include "foundation/DSysUtil_DateTime.h" // EncodeDateDays
#include "foundation/DSysUtil_Numbers.h"  // NowDT
#include "pointlists/SezObj0.h"
#include "platform/Dbf.h"
#include "platform/Format.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace tarvo {

namespace {

// Strips blanks alone. The free and fixed readers turn tabs into blanks before they call it.
std::string AscTrim(std::string_view s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos)
        return {};
    return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

} // namespace

// A coordinate or height: commas read as points, converted as a whole.
bool AscRealne(std::string s, double& v) {
    // A thousands separator is refused this way: "1,234.5" becomes "1.234.5", where conversion
    // stops at the second point.
    std::replace(s.begin(), s.end(), ',', '.');
    size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos)
        return false;
    // std::from_chars takes a minus but no plus, so a plus is stepped over first.
    if (s[i] == '+')
        ++i;
    const char* e = s.data() + s.size();
    const auto r = std::from_chars(s.data() + i, e, v);
    // The whole text must be used up, so "12a" and trailing blanks fail, though v may then already
    // hold 12: use v only on true. The last test refuses "inf" and "nan", which std::from_chars
    // accepts.
    return r.ec == std::errc() && r.ptr == e && std::isfinite(v);
}

namespace {

bool AscReal(const std::string& s, double& v) {
    return AscRealne(s, v);
}

// A code: the value rounded; false when it does not convert.
bool AscCele(const std::string& s, int32_t& v) {
    double d = 0;
    // The limit keeps the rounded value within int32_t. Halves round away from zero, so "2.5"
    // gives 3; an empty text gives false.
    if (!AscReal(s, d) || std::fabs(d) > 1e9)
        return false;
    v = static_cast<int32_t>(std::lround(d));
    return true;
}

uint16_t AscKKSlovo(int32_t v) {
    return static_cast<uint16_t>(v);
}

bool AscCislice(char c) {
    // A plain range test takes every char value, also negative ones, which std::isdigit must not
    // be given.
    return c >= '0' && c <= '9';
}

} // namespace

// Entry i describes row i of Poradi below, and Volby.Poradi indexes that row, so the two tables
// have to change together.
const char* const PoradiPolozek[9] = {
    "Číslo bodu Yo  Xo {KKo} Yp Xp {KKp} ",
    "Číslo bodu Y  X  Z  TP  KOD",
    "Číslo bodu X  Y  Z  TP  KOD",
    "Číslo bodu Y  X  Z  TP ",
    "Číslo bodu X  Y  Z  TP",
    "Číslo bodu Y  X  Z ",
    "Číslo bodu X  Y  Z ",
    "Číslo bodu Y  X",
    "Číslo bodu X  Y",
};

// Columns count from 1 and both ends belong to the field, so {41, 41} is a single character. A
// pair whose end lies before its start, such as {50, 49}, switches the field off in AnalPevny.
std::array<std::array<int32_t, 2>, 9> PevnyPreset(int32_t Typ) {
    switch (Typ) {
    case 1:
        return {{{1, 15}, {17, 27}, {29, 40}, {42, 49}, {50, 49}, {50, 49}, {50, 49}, {50, 49}, {113, 197}}};
    case 2:
        return {{{1, 16}, {18, 29}, {31, 42}, {44, 51}, {50, 49}, {50, 49}, {50, 49}, {50, 49}, {111, 197}}};
    default:
        return {{{1, 10}, {11, 21}, {22, 32}, {33, 40}, {41, 41}, {46, 47}, {48, 48}, {49, 51}, {52, 51}}};
    }
}

// Resets the one working point that the line and table readers reuse, so nothing of the previous
// line remains. FNow must be set before, which gives all points of one reading the same default
// time.
void TAscToSez::InitOutB() {
    InitBodrs(OutB.Bo);
    OutB.Bo.DT = FNow;
    OutB.Bo.KK = Volby.NahrKK;
    OutB.Bo.znb = Volby.NahrKod;
    // The attribute takes the upper four bits and the method the lower ones: attribute 3 with
    // method 5 gives 53.
    OutB.Bo.atrN = static_cast<uint8_t>(Volby.NahrAtr * 16 + Volby.NahrMet);
    OutB.SymbXY = nullptr;
    OutB.Idx = -1;
    OutB.Bl_XY.clear();
}

// Both vectors grow together, so entry i of ChybneRadky is the text of line serr[i].
void TAscToSez::Chybna(int32_t Line, const std::string& Text) {
    serr.push_back(Line);
    ChybneRadky.push_back(Text);
    ++ErrRad;
}

// Runs after the readers' catch blocks, so a reading cut short by an exception is finished as
// well. The handler comes last and finds the points sorted and the number table ready.
void TAscToSez::Konec(bool Prevod) {
    if (OnProgress)
        OnProgress(-1, 0, nullptr);
    Setrid();
    if (Prevod)
        Priprav1012();
    if (OnKonec)
        OnKonec();
}

void TAscToSez::PolohaZObrazu() {
    OutB.Bo.XYpol = OutB.Bo.XY;
    OutB.Bo.BStatS1 |= bs1Pol;
    // A height of 0 is taken as none and leaves Zpol as it was.
    if (OutB.Bo.Z != 0)
        OutB.Bo.Zpol = OutB.Bo.Z;
}

// The renumbering counter

void TAscToSez::DalsiZpmz() {
    // In this list type the part just wraps: after 89999 comes 1 again, with no carry into another
    // part.
    if (Fxyz.SezTyp() == ss_qy15) {
        const int32_t z = Fxyz.GetZpmz(CbPrecisl) + 1;
        Fxyz.SetZpmz(CbPrecisl, z > 89999 ? 1 : z);
        return;
    }
    int32_t z = Fxyz.GetZpmz(CbPrecisl) + 1;
    int32_t ku = Fxyz.GetKat(CbPrecisl);
    // After 9999 the part restarts at 1 and carries into the Kat part, in steps of 10 for 12-digit
    // numbers and of 1 otherwise. With 12 digits, 1230 and 9999 are followed by 1240 and 1.
    if (z > 9999) {
        z = 1;
        ku += Fxyz.DelCB() == 12 ? 10 : 1;
    }
    // The last usable Kat is 9990 for 12 digits and 99 otherwise. The test stands before both
    // setters, so a refused step changes neither part. The exception ends the reading in
    // AnalVolny, and points staged earlier stay.
    if (ku >= (Fxyz.DelCB() == 12 ? 9991 : 100))
        throw std::runtime_error("Překročena velikost čísla bodu");
    Fxyz.SetKat(CbPrecisl, ku);
    Fxyz.SetZpmz(CbPrecisl, z);
}

void TAscToSez::Precisluj() {
    // Here points keep their own last part, and the ZPMZ part advances whenever that does not
    // rise. Own parts 1, 2, 3, 1, 2 leave the first three in one ZPMZ and put the last two in the
    // next, because 3 >= 1.
    if (Volby.PonechatBod) {
        const uint16_t vlastni = Fxyz.GetVcb(OutB.Bo.CbN);
        CbPrecisl = OutB.Bo.CbN;
        if (Fxyz.GetVcb(LastPutCb) >= vlastni)
            DalsiZpmz();
        LastPutCb = CbPrecisl;
        OutB.Bo.CbN = CbPrecisl;
        return;
    }
    // Otherwise the point has already taken CbPrecisl in AnalVolny, and this prepares the number
    // for the next one. After 3999 the last part returns to 1 and the ZPMZ part advances.
    const int32_t b = Fxyz.GetVcb(CbPrecisl) + 1;
    if (b >= 4000) {
        Fxyz.SetVcb(CbPrecisl, 1);
        DalsiZpmz();
    } else {
        Fxyz.SetVcb(CbPrecisl, uint16_t(b));
    }
}

bool TAscToSez::Cislo(const std::string& Text, int32_t& Res) {
    // StrToCb answers 0 for a number it accepts, and only then is the flag for a given number set.
    // Callers judge other results themselves; AnalVolny lets 4 pass when the number is going to be
    // changed anyway.
    Res = Fxyz.StrToCb(OutB.Bo.CbN, Text, false);
    if (Res == 0)
        OutB.Bo.BStatS |= 2;
    return Res == 0;
}

// Free format

namespace {
enum TPol : uint8_t { pNic, pCislo, pY, pX, pZ, pKKo, pTP, pYp, pXp, pKKp, pKod, pZbytek };
// Rows follow Volby.Poradi, columns the position of the field in the line. pNic fills the unused
// places, and pZbytek sends the field and everything after it to the note.
constexpr TPol Poradi[9][8] = {
    {pCislo, pY, pX, pKKo, pYp, pXp, pKKp, pZbytek},  {pCislo, pY, pX, pZ, pTP, pKod, pZbytek, pNic},
    {pCislo, pX, pY, pZ, pTP, pKod, pZbytek, pNic},   {pCislo, pY, pX, pZ, pTP, pZbytek, pNic, pNic},
    {pCislo, pX, pY, pZ, pTP, pZbytek, pNic, pNic},   {pCislo, pY, pX, pZ, pZbytek, pNic, pNic, pNic},
    {pCislo, pX, pY, pZ, pZbytek, pNic, pNic, pNic},  {pCislo, pY, pX, pZbytek, pNic, pNic, pNic, pNic},
    {pCislo, pX, pY, pZbytek, pNic, pNic, pNic, pNic}};
} // namespace

// Splits each line at the separator and looks up what a field means by its position in Poradi. The
// point is built up in OutB, completed with quality codes and perhaps a new number, and then
// staged.
void TAscToSez::AnalVolny(const TRadka& Radka, int32_t n) {
    // Keeps an order outside 0..8 from reaching beyond Poradi.
    const int32_t por = std::clamp(Volby.Poradi, 0, 8);
    // Tabs in the lines are turned into blanks below, so a tab as separator has to become a blank
    // too.
    const char sep = Volby.Sep == '\t' ? ' ' : Volby.Sep;
    std::string kom = ";#!";
    // The separator cannot also open a remark: when fields are split by semicolons, a line
    // starting with one is data with an empty first field.
    std::erase(kom, sep);
    const bool precisl = Volby.Precislovat && Fxyz.SezTyp() != ss_qy15;
    ClearVstup();
    Clear1012();
    FNow = NowDT();
    if (OnProgress)
        OnProgress(0, n, "Analýza dat");
    CbPrecisl = Fxyz.ToCislo(-1, Volby.PrecKu, Volby.PrecZpmz, Volby.PrecBod);
    // The last part starts at 0, so with kept point numbers a first point numbered 1 or more does
    // not advance the ZPMZ part.
    LastPutCb = CbPrecisl;
    Fxyz.SetVcb(LastPutCb, 0);
    // The substitute is stored with a minus whatever sign it has in the options: 8 and -8 both
    // give -8. A code read from the line goes in as positive.
    const int8_t nahrObr = static_cast<int8_t>(-std::abs(int32_t(Volby.NahrKK.K_O)));
    try {
        for (int32_t i = 1; i <= n; ++i) {
            std::string s = Radka(i);
            std::replace(s.begin(), s.end(), '\t', ' ');
            // For a line of blanks alone the search finds nothing, and the minimum then erases the
            // whole text, so the line is skipped below.
            if (Volby.PreskocMezery)
                s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
            if (OnProgress && i % 100 == 0)
                OnProgress(i, n, nullptr);
            if (s.empty() || kom.find(s[0]) != std::string::npos)
                continue;
            InitOutB();
            TDSezRec_2& b = OutB.Bo;
            std::string pozn, puvodni;
            int32_t pocet = 0, posun = 0, nXY = 0, nPol = 0;
            bool chyba = false, jenSkupina = false, pole = false;
            std::string zbytek = sep == ' ' ? AscTrim(s) : s;
            for (int32_t k = 1; k <= 9 && !zbytek.empty(); ++k) {
                const size_t p = zbytek.find(sep);
                const std::string f = AscTrim(zbytek.substr(0, p));
                // Trimming the rest makes a run of blanks act as one separator when the separator
                // is a blank.
                zbytek = p == std::string::npos ? std::string() : AscTrim(zbytek.substr(p + 1));
                if (f.empty())
                    continue; // a field without a value keeps the positions
                // A field that cannot begin a number opens the note, which takes the rest of the
                // line unsplit.
                if (!AscCislice(f[0]) && f[0] != '+' && f[0] != ',' && f[0] != '-' && f[0] != '.') {
                    pozn = zbytek.empty() ? f : f + sep + zbytek;
                    break;
                }
                // The fourth field may be left out, and its decimal point decides that. In order
                // 3, "5 100.0 200.0 300.25" gives a height, while in "5 100.0 200.0 3" the last
                // field is read as TP. In order 0 it is the reverse: a point there means Yp
                // instead of KKo. The shift stays for all later fields.
                if (k == 4 && (por == 0) == (f.find('.') != std::string::npos))
                    posun = 1;
                // The minimum keeps a shifted or ninth position within the eight columns.
                const TPol kod = Poradi[por][std::min(k + posun, 8) - 1];
                if (kod == pY || kod == pX || kod == pZ || kod == pYp || kod == pXp) {
                    double v = 0;
                    if (!AscReal(f, v)) {
                        // The line is lost, but the loop goes on and the fault is recorded once,
                        // after it.
                        chyba = true;
                        continue;
                    }
                    ++pocet;
                    if (kod == pY)
                        b.XY.Y = v;
                    else if (kod == pX)
                        b.XY.X = v;
                    else if (kod == pYp)
                        b.XYpol.Y = v;
                    else if (kod == pXp)
                        b.XYpol.X = v;
                    else {
                        b.Z = v;
                        b.yxzp |= 16;
                        b.BStatS |= 8;
                    }
                    // The flag is set only when both coordinates have been read; the Yp and Xp
                    // pair below works the same way.
                    if ((kod == pY || kod == pX) && ++nXY == 2)
                        b.BStatS |= 4;
                    if ((kod == pYp || kod == pXp) && ++nPol == 2)
                        b.BStatS1 |= bs1Pol;
                    continue;
                }
                int32_t c = 0;
                switch (kod) {
                case pCislo: {
                    int32_t r = 0;
                    Cislo(f, r);
                    // This result does not count as a value. If the line then stays below three
                    // values, it is dropped without an entry among the faulty lines.
                    if (r == -1) {
                        jenSkupina = true;
                        break;
                    }
                    ++pocet;
                    // Result 4 passes only when renumbering or the 10-to-12-digit conversion is
                    // on. Other failures raise ErrCB, but the line goes on.
                    const bool dobre = r == 0 || (r == 4 && (precisl || Volby.Prevod1012));
                    // Must be asked before the number is replaced, as it concerns the number that
                    // was read.
                    pole = Fxyz.JeBodPole(b.CbN);
                    if (precisl && (r == 0 || r == 4)) {
                        // The number as read is kept and later added to the end of the note.
                        puvodni = f;
                        // The counter's number replaces the whole number; when own point numbers
                        // are kept, the last part is then put back.
                        const uint16_t vcb = Fxyz.GetVcb(b.CbN);
                        b.CbN = CbPrecisl;
                        if (Volby.PonechatBod)
                            Fxyz.SetVcb(b.CbN, vcb);
                    }
                    if (dobre)
                        b.BStatS |= 2;
                    else
                        ++ErrCB;
                    break;
                }
                case pKKo:
                case pTP:
                case pKKp:
                    // A code outside 1..8 is ignored and the substitutes from InitOutB remain.
                    if (!AscCele(f, c) || c <= 0 || c > 8)
                        break;
                    // Codes 1 to 3 go to K_P with the substitute in K_O. From 4 up, the KKo field
                    // of order 0 goes to K_O with K_P set to -3, and every other case goes through
                    // SetTpObr.
                    if (c < 4) {
                        b.KK.K_P = int8_t(c);
                        b.KK.K_O = nahrObr;
                    } else if (por == 0 && kod == pKKo) {
                        b.KK.K_O = int8_t(c);
                        b.KK.K_P = -3;
                    } else {
                        b.KK.SetTpObr(AscKKSlovo(c));
                    }
                    break;
                case pKod:
                    if (AscCele(f, c) && c >= 0 && c < 256)
                        b.znb = uint8_t(c);
                    break;
                case pZbytek:
                    pozn = zbytek.empty() ? f : f + sep + zbytek;
                    zbytek.clear();
                    break;
                default:
                    break;
                }
            }
            // Stands before the fault test, so points left out of the renumbering are not listed
            // as faulty lines.
            if (precisl && pole && !Volby.PrecislovatPole)
                continue;
            // A number and two coordinates are the least that makes a point.
            if (chyba || pocet < 3) {
                if (!jenSkupina)
                    Chybna(i, s);
                continue;
            }
            if (!puvodni.empty())
                pozn = pozn.empty() ? puvodni : pozn + sep + puvodni;
            // Quality codes.
            if (Fxyz.TestTrigas(b.CbN))
                b.KK.SetTpObr(1);
            if (por == 0) {
                // Without a complete Yp and Xp pair the half that may have been read is discarded,
                // so that no point keeps a single coordinate.
                if (nPol < 2) {
                    b.XYpol = UndefDPoint;
                    b.Zpol = UndefCoord;
                    b.BStatS1 = 0;
                    if (Fxyz.JeXY_2() && b.KK.K_P > 0) {
                        b.KK.SetTpObr(AscKKSlovo(b.KK.K_P));
                    } else {
                        const int32_t a = std::abs(int32_t(b.KK.K_O));
                        // A missing code becomes 8. A list without JeXY_2 also turns 1 to 3 into
                        // 8, so -5 gives 5 in both kinds of list, while -3 gives 3 in one and 8 in
                        // the other.
                        b.KK.SetTpObr(AscKKSlovo(Fxyz.JeXY_2() ? (a == 0 ? 8 : a) : (a < 4 ? 8 : a)));
                    }
                }
            } else if (Fxyz.JeXY_2()) {
                const int32_t kp = std::abs(int32_t(b.KK.K_P));
                // K_P of 1 to 3 in either sign means the coordinates also serve as the position,
                // so they are copied. For pole points the codes are set first, whatever the line
                // gave.
                if (pole || (kp >= 1 && kp <= 3)) {
                    if (pole) {
                        b.KK.K_P = Fxyz.TestTrigas(b.CbN) ? 1 : 3;
                        b.KK.K_O = -8;
                    }
                    PolohaZObrazu();
                }
            } else if (pole) {
                b.KK.SetTpObr(Fxyz.TestTrigas(b.CbN) ? 1 : 3);
            }
            // Called after every rejection, so dropped lines use up no number, and before the
            // point is noted and staged, because it may still change CbN.
            if (precisl)
                Precisluj();
            b.RefPoz = AddKod(pozn);
            if (Volby.Prevod1012)
                Oznac1012(b);
            AddInpBod(OutB, i);
        }
    } catch (const std::exception& e) {
        if (OnChyba)
            OnChyba(e.what());
    }
    // Reached after an exception too, so the points read up to then are sorted and reported.
    Konec(Volby.Prevod1012);
}

// Fixed format

void TAscToSez::AnalPevny(const TRadka& Radka, int32_t n) {
    // Cuts every line at the columns in Volby.FixP instead of splitting it. A bad number only
    // raises ErrCB and the point is still staged; a bad coordinate or height makes the whole line
    // faulty.
    ClearVstup();
    Clear1012();
    FNow = NowDT();
    if (OnProgress)
        OnProgress(0, n, "Analýza dat");
    const int8_t nahrObr = static_cast<int8_t>(-std::abs(int32_t(Volby.NahrKK.K_O)));
    try {
        for (int32_t i = 1; i <= n; ++i) {
            std::string s = Radka(i);
            std::replace(s.begin(), s.end(), '\t', ' ');
            if (OnProgress && i % 100 == 0)
                OnProgress(i, n, nullptr);
            if (s.empty() || std::string_view(";#!").find(s[0]) != std::string_view::npos)
                continue;
            InitOutB();
            TDSezRec_2& b = OutB.Bo;
            int32_t pocet = 0, nXY = 0;
            bool chyba = false, kodDan = false;
            for (size_t f = 0; f < 9; ++f) {
                const auto [a, e] = Volby.FixP[f];
                // A start of 0 or an end before the start means the field is not used.
                if (a == 0 || e < a)
                    continue;
                // Columns 17 to 27 become offset 16 and length 11. The length test is needed
                // because substr throws when the offset lies beyond the end of a short line.
                const std::string t =
                    size_t(a - 1) < s.size()
                        ? AscTrim(std::string_view(s).substr(size_t(a - 1), size_t(e - a + 1)))
                        : "";
                double v = 0;
                int32_t c = 0;
                switch (f) {
                case 0: {
                    int32_t r = 0;
                    ++pocet;
                    if (!Cislo(t, r))
                        ++ErrCB;
                    break;
                }
                case 1:
                case 2:
                    // An empty text does not convert either, so a line without Y or X in its
                    // columns is faulty.
                    if (!AscReal(t, v)) {
                        chyba = true;
                        break;
                    }
                    if (Volby.OtocitZnamenka)
                        v = -v;
                    if (f == 1)
                        b.XY.Y = v;
                    else
                        b.XY.X = v;
                    ++pocet;
                    if (++nXY == 2)
                        b.BStatS |= 4;
                    break;
                case 3:
                    // Counted before the test, because an empty height is allowed and simply
                    // leaves Z unset.
                    ++pocet;
                    if (t.empty())
                        break;
                    if (!AscReal(t, v)) {
                        chyba = true;
                        break;
                    }
                    b.Z = v;
                    b.yxzp |= 16;
                    b.BStatS |= 8;
                    break;
                case 4:
                    if (AscCele(t, c) && c > 0 && c <= 8) {
                        b.KK.SetTpObr(AscKKSlovo(c));
                        kodDan = true;
                    }
                    break;
                case 5:
                    // Replaces the upper four bits and keeps the lower ones: with atrN at 0x25,
                    // attribute 3 gives 0x35.
                    if (AscCele(t, c) && c > 0 && c < 16)
                        b.atrN = uint8_t((b.atrN & 0x0F) | (c << 4));
                    break;
                case 6:
                    if (AscCele(t, c) && c > 0 && c < 16)
                        b.atrN = uint8_t((b.atrN & 0xF8) | (c & 7));
                    break;
                case 7:
                    if (AscCele(t, c) && c >= 0 && c < 256)
                        b.znb = uint8_t(c);
                    break;
                default:
                    b.RefPoz = AddKod(t);
                    break;
                }
            }
            if (chyba || pocet < 3) {
                Chybna(i, s);
                continue;
            }
            if (Volby.Prevod1012)
                Oznac1012(b);
            // A list with JeXY_2 keeps separate codes in K_P and K_O. Without a code in the line
            // both come from the substitutes; a code of 1 to 3 moves to K_P. In both cases a K_P
            // below 4 copies the coordinates to the position as well. Codes from 4 up stay as
            // SetTpObr left them.
            if (Fxyz.JeXY_2()) {
                if (!kodDan) {
                    b.KK.K_P = Volby.NahrKK.K_P;
                    b.KK.K_O = nahrObr;
                    if (b.KK.K_P < 4)
                        PolohaZObrazu();
                } else if (b.KK.TpObr() < 4) {
                    b.KK.K_P = static_cast<int8_t>(b.KK.TpObr());
                    b.KK.K_O = nahrObr;
                    PolohaZObrazu();
                }
            }
            AddInpBod(OutB, i);
        }
    } catch (const std::exception& e) {
        if (OnChyba)
            OnChyba(e.what());
    }
    Konec(Volby.Prevod1012);
}

// CSV

bool TAscToSez::TestCsv(const TRadka& Radka, int32_t n, std::string& Chyba) {
    Chyba.clear();
    // Leaves the separators, CsvNpol and CsvData behind for AnalCsv, so the test has to run before
    // the reading.
    SepStr = ';';
    SepDec = ',';
    SepTxt = '"';
    int32_t prvni = 0;
    for (int32_t i = 1; i <= n && prvni == 0; ++i)
        if (!AscTrim(Radka(i)).empty())
            prvni = i;
    if (prvni == 0)
        return false;
    // A first non-blank line that starts with a digit is already data; anything else is taken as a
    // heading, and data begin on the next line.
    CsvData = AscCislice(AscTrim(Radka(prvni))[0]) ? prvni : prvni + 1;
    const std::string vzor = AscTrim(Radka(CsvData));
    const auto pocet = [&vzor](char c) { return int32_t(std::count(vzor.begin(), vzor.end(), c)); };
    const int32_t q2 = pocet('"'), q1 = pocet('\''), c = pocet(','), p = pocet('.'), s = pocet(';');
    // CsvNpol counts separators, not fields: eight semicolons mean nine fields, which is why
    // AnalCsv loops to CsvNpol + 1.
    if (s >= 8) {
        SepStr = ';';
        CsvNpol = s;
        // Two commas are enough, one each in Y and X. AnalCsv does not consult SepDec, since
        // AscReal reads a comma as a point.
        if (c >= 2)
            SepDec = ',';
        else if (p >= 3)
            SepDec = '.';
        else
            return false;
    } else if (c >= 8 && s <= 1 && p >= 3) {
        SepStr = ',';
        CsvNpol = c;
        // Commas already split the fields here, so decimals can only use the point.
        SepDec = '.';
    } else {
        return false;
    }
    SepTxt = q2 == 0 && q1 > 0 ? '\'' : '"';
    // A list without JeXY_2 takes at most 9 separators, one with it needs at least 12.
    if ((!Fxyz.JeXY_2() && CsvNpol > 9) || (Fxyz.JeXY_2() && CsvNpol < 12)) {
        Chyba = "CSV je určeno pro jiný typ seznamu";
        return false;
    }
    return true;
}

void TAscToSez::AnalCsv(const TRadka& Radka, int32_t n) {
    // This switches the option itself off, and it stays off after the reading.
    Volby.Prevod1012 = false;
    ClearVstup();
    Clear1012();
    FNow = NowDT();
    if (OnProgress)
        OnProgress(0, n, "Analýza dat");
    const int8_t nahrObr = static_cast<int8_t>(-std::abs(int32_t(Volby.NahrKK.K_O)));
    const auto poznamka = [this](std::string t) {
        // The closing quote goes only when an opening one was there; quotes inside the text
        // remain.
        if (!t.empty() && t[0] == SepTxt) {
            t.erase(0, 1);
            if (!t.empty() && t.back() == SepTxt)
                t.pop_back();
        }
        return t;
    };
    try {
        for (int32_t i = CsvData; i <= n; ++i) {
            std::string s = Radka(i);
            if (OnProgress && i % 100 == 0)
                OnProgress(i, n, nullptr);
            if (AscTrim(s).empty())
                continue;
            InitOutB();
            TDSezRec_2& b = OutB.Bo;
            std::string pozn;
            bool chyba = false;
            int32_t nPol = 0;
            // Stops when the text is used up, so fields missing at the end keep the values from
            // InitOutB.
            for (int32_t f = 1; f <= CsvNpol + 1 && !s.empty(); ++f) {
                const size_t p = s.find(SepStr);
                const std::string t = AscTrim(s.substr(0, p));
                // The rest is not trimmed and empty fields still advance f, so every value keeps
                // its column.
                s = p == std::string::npos ? std::string() : s.substr(p + 1);
                double v = 0;
                int32_t c = 0;
                switch (f) {
                case 1: {
                    int32_t r = 0;
                    if (!Cislo(t, r))
                        ++ErrCB;
                    break;
                }
                case 2:
                    // Faults are gathered in chyba while the fields go on. The doubtful value may
                    // be stored, as the line is dropped after the loop.
                    chyba |= !AscReal(t, v);
                    b.XY.Y = v;
                    break;
                case 3:
                    chyba |= !AscReal(t, v);
                    b.XY.X = v;
                    b.BStatS |= 4;
                    break;
                case 4:
                    // An empty height is no fault; Z and its flags stay unset.
                    if (t.empty())
                        break;
                    chyba |= !AscReal(t, v);
                    b.Z = v;
                    b.yxzp |= 16;
                    b.BStatS |= 8;
                    break;
                case 5:
                    if (AscCele(t, c) && c > 0 && c <= 8)
                        b.KK.SetTpObr(AscKKSlovo(c));
                    else if (CsvNpol > 9 && t.empty())
                        b.KK.K_O = nahrObr;
                    break;
                case 6:
                    if (AscCele(t, c) && c > 0 && c < 16)
                        b.atrN = uint8_t((b.atrN & 0xF8) | (c & 7));
                    break;
                case 7:
                    if (AscCele(t, c) && c > 0 && c < 16)
                        b.atrN = uint8_t((b.atrN & 0x0F) | (c << 4));
                    break;
                case 8:
                    if (AscCele(t, c) && c >= 0 && c < 256)
                        b.znb = uint8_t(c);
                    break;
                case 9:
                    // The ninth field is the note in the short layout and Yp in the long one,
                    // where the note comes thirteenth.
                    if (CsvNpol <= 11) {
                        pozn = poznamka(t);
                    } else if (!t.empty()) {
                        chyba |= !AscReal(t, v);
                        b.XYpol.Y = v;
                        ++nPol;
                    }
                    break;
                case 10:
                    if (!t.empty()) {
                        chyba |= !AscReal(t, v);
                        b.XYpol.X = v;
                        // Only a complete pair of Yp and Xp sets the position flag.
                        if (++nPol == 2)
                            b.BStatS1 |= bs1Pol;
                    }
                    break;
                case 11:
                    if (!t.empty()) {
                        chyba |= !AscReal(t, v);
                        b.Zpol = v;
                    }
                    break;
                case 12:
                    // Only 1 to 3 are taken as given. With both position coordinates there but no
                    // code, a layout of more than 12 separators gets -3.
                    if (AscCele(t, c) && c > 0 && c <= 3)
                        b.KK.K_P = int8_t(c);
                    else if (CsvNpol > 12 && nPol == 2 && t.empty())
                        b.KK.K_P = -3;
                    break;
                case 13:
                    pozn = poznamka(t);
                    break;
                case 14:
                    // A value above 500000 replaces the Kat part by way of the 12-digit form of
                    // the number; smaller ones are ignored.
                    if (AscCele(t, c) && c > 500000) {
                        TCisloBoduK k = b.CbN.c12();
                        k.Kat = c;
                        b.CbN.SetC12(k);
                    }
                    break;
                }
            }
            if (chyba) {
                // The line is fetched again, because splitting has used up s.
                Chybna(i, Radka(i));
                continue;
            }
            // Without a position a K_P below 4 has nothing to describe, so the code is set to 8.
            if (Fxyz.JeXY_2() && b.KK.K_P < 4 && b.XYpol.X == UndefCoord)
                b.KK.SetTpObr(8);
            b.RefPoz = AddKod(pozn);
            AddInpBod(OutB, i);
        }
    } catch (const std::exception& e) {
        if (OnChyba)
            OnChyba(e.what());
    }
    Konec(false);
}

// dBASE tables

namespace {
// The places are those of ip, and AnalDbf relies on the first nine meaning the same in both
// layouts: 4 is Y or YOBR, 7 is TRIDA or KKOBR. Only 9 to 12 are extra, for the position.
constexpr const char* DbfProste[9] = {"PORCIS", "ZBP", "ZPMZ", "CISLO", "Y", "X", "Z", "TRIDA", "DATUM"};
constexpr const char* DbfSPolohou[13] = {"PORCIS", "ZBP",   "ZPMZ", "CISLO", "YOBR", "XOBR", "ZOBR",
                                         "KKOBR",  "DATUM", "YPOL", "XPOL",  "ZPOL", "KKPOL"};
} // namespace

std::string TAscToSez::TestDbf(const platform::TDbfTable& Table) {
    // The number of fields alone picks the layout; the names are checked afterwards. XY_2inp and
    // ip are what AnalDbf works from, so this test must come first.
    XY_2inp = Table.FieldCount() > 13;
    const size_t n = XY_2inp ? 13 : 9;
    std::string chybi;
    ip.fill(-1);
    for (size_t i = 0; i < n; ++i) {
        const char* jm = XY_2inp ? DbfSPolohou[i] : DbfProste[i];
        ip[i] = Table.FieldIndex(jm);
        // All missing names are gathered, so that one message lists them together.
        if (ip[i] < 0)
            chybi += (chybi.empty() ? "" : ",") + std::string(jm);
    }
    return chybi.empty() ? std::string() : "Tabulka má chybnou struktůru\rNenalezeny položky\r" + chybi;
}

void TAscToSez::AnalDbf(const platform::TDbfTable& Table) {
    // Thrown before anything is cleared and outside the try block, so the caller receives it, the
    // staged points remain and OnKonec is not called.
    if (Fxyz.SezTyp() == ss_qy15)
        throw std::runtime_error("15 mistne cislo neni podporovano");
    ClearVstup();
    Clear1012();
    FNow = NowDT();
    const int32_t n = static_cast<int32_t>(Table.RecordCount());
    if (OnProgress)
        OnProgress(0, n, "Analýza dat");
    const int8_t nahrObr = static_cast<int8_t>(-std::abs(int32_t(Volby.NahrKK.K_O)));
    // A missing field or a value that is no number reads as 0. Where 0 and empty differ, prazdne
    // is asked first.
    const auto cis = [&Table](uint32_t r, int32_t f) {
        double v = 0;
        return f >= 0 && Table.AsNumber(r, f, v) ? v : 0.0;
    };
    const auto prazdne = [&Table](uint32_t r, int32_t f) {
        return f < 0 || AscTrim(Table.AsString(r, f)).empty();
    };
    try {
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t r = uint32_t(i);
            if (OnProgress && i % 100 == 0)
                OnProgress(i, n, nullptr);
            if (Table.Deleted(r))
                continue;
            InitOutB();
            TDSezRec_2& b = OutB.Bo;
            const int32_t porcis = int32_t(std::lround(cis(r, ip[0])));
            // PORCIS gets a zero at its end, 123 giving 1230. When it is 0 or missing, ZBP is used
            // unchanged.
            const int32_t ku = porcis != 0 ? porcis * 10 : int32_t(std::lround(cis(r, ip[1])));
            b.CbN = Fxyz.ToCislo(-1, ku, int32_t(std::lround(cis(r, ip[2]))),
                                 int32_t(std::lround(cis(r, ip[3]))));
            b.BStatS |= 2 | 4;
            b.XY.Y = cis(r, ip[4]);
            b.XY.X = cis(r, ip[5]);
            if (!prazdne(r, ip[6])) {
                b.Z = cis(r, ip[6]);
                b.yxzp |= 16;
                b.BStatS |= 8;
            }
            const int32_t kk = int32_t(std::lround(cis(r, ip[7])));
            if (!Fxyz.JeXY_2()) {
                b.KK.SetTpObr(AscKKSlovo(kk));
            } else if (XY_2inp) {
                // An empty YPOL means the record has no position; its code then goes to K_O and
                // K_P is 0.
                if (!prazdne(r, ip[9])) {
                    b.KK.K_O = kk != 0 ? int8_t(kk) : nahrObr;
                    b.KK.K_P = int8_t(std::lround(cis(r, ip[12])));
                    // XPOL stands before YPOL here, the reverse of their order in ip.
                    b.XYpol = {cis(r, ip[10]), cis(r, ip[9])};
                    b.BStatS1 = bs1Pol;
                    if (const double z = cis(r, ip[11]); z != 0)
                        b.Zpol = z;
                } else {
                    b.KK.K_O = int8_t(kk);
                    b.KK.K_P = 0;
                }
            } else if (kk > 3) {
                b.KK.K_O = int8_t(kk);
                b.KK.K_P = 0;
            } else {
                PolohaZObrazu();
                b.KK.K_P = int8_t(kk);
                b.KK.K_O = nahrObr;
            }
            const int32_t fd = ip[8];
            if (fd >= 0 && Table.Field(fd).Type == 'D') {
                const platform::TDate d = Table.AsDate(r, fd);
                // An invalid or empty date gives 0 and leaves the time that InitOutB set.
                if (const double dt = d.Valid() ? EncodeDateDays(d.Year, d.Month, d.Day) : 0; dt != 0)
                    b.DT = dt;
            } else if (fd >= 0) {
                const std::string t = AscTrim(Table.AsString(r, fd));
                // A date kept as text must be exactly eight digits, year first: "19990131" is
                // split into 1999, 1 and 31. The digit test also keeps std::stoi from throwing.
                if (t.size() == 8 && std::all_of(t.begin(), t.end(), AscCislice))
                    if (const double dt = EncodeDateDays(std::stoi(t.substr(0, 4)), std::stoi(t.substr(4, 2)),
                                                   std::stoi(t.substr(6, 2)));
                        dt != 0)
                        b.DT = dt;
            }
            // Records count from 0, while the staged line numbers start at 1.
            AddInpBod(OutB, i + 1);
        }
    } catch (const std::exception& e) {
        if (OnChyba)
            OnChyba(e.what());
    }
    Konec(false);
}

// Another list

std::string TAscToSez::TestSez(TXyzObj0& Src, std::vector<std::string>& Info) {
    static const char* const zaokr[4] = {"milimetry", "centimetry", "decimetry", "metry"};
    // Filled before the test below, so the facts are there for a refused list as well.
    Info = {"Lokalita       : " + Src.FLokalita.substr(0, 32),
            platform::Format("Čísla bodů     : %d míst", {Src.DelCB()}),
            std::string("Zaokrouhlování : ") + (Src.OrezSour() < 4 ? zaokr[Src.OrezSour()] : ""),
            platform::Format("Počet bodů     : %d", {Src.Count()})};
    if (Fxyz.DelCB() == 10 && Src.DelCB() == 12)
        return "Změna číslování 12->10 míst není podporována";
    // A 10-digit source going into a list with longer numbers switches the conversion on, so this
    // has to run before AnalSez.
    if (Fxyz.DelCB() != 10)
        Volby.Prevod1012 = Src.DelCB() == 10;
    return {};
}

void TAscToSez::PrevedXY2() {
    TDSezRec_2& b = OutB.Bo;
    // Called only when one of the two lists has JeXY_2 and the other has not, so the kind of the
    // target tells the direction.
    if (Fxyz.JeXY_2()) {
        if (b.BStatS & bsVfk)
            return;
        if (b.KK.TpObr() < 4) {
            if (Fxyz.TestTrigas(b.CbN))
                b.KK.SetTpObr(1);
            // K_P has to take over the code before K_O is overwritten by the substitute.
            b.KK.K_P = b.KK.K_O;
            b.KK.K_O = static_cast<int8_t>(-std::abs(int32_t(Volby.NahrKK.K_O)));
            // The flags are cleared first, since PolohaZObrazu sets bs1Pol among them.
            b.BStatS1 = 0;
            PolohaZObrazu();
        } else {
            b.XYpol = UndefDPoint;
            b.Zpol = UndefCoord;
            b.BStatS1 = 0;
        }
        return;
    }
    bool z = false;
    const int32_t kk = KKEffective(b.KK.TpObr(), z);
    // When the position is the one that counts and is defined, it becomes the point's coordinates.
    // An undefined Zpol gives a height of 0, so the undefined value does not end up in Z.
    if (z && b.XYpol.Y != UndefCoord) {
        b.XY = b.XYpol;
        b.Z = b.Zpol == UndefCoord ? 0 : b.Zpol;
    }
    b.KK.SetTpObr(AscKKSlovo(kk));
    // The position is wiped only after it may have been copied above.
    b.XYpol = UndefDPoint;
    b.Zpol = UndefCoord;
    b.BStatS1 = 0;
}

// Walks the source list with its own cursor, so its current point changes.
void TAscToSez::AnalSez(TXyzObj0& Src) {
    ClearVstup();
    Clear1012();
    try {
        int32_t n = 0;
        for (Src.First(); !Src.Eof(); Src.Next()) {
            const TXyzActPoint& a = *Src.XYZData()->ActBod;
            // A fresh record instead of InitOutB: the source point brings its own codes and time,
            // and the substitutes do not apply.
            OutB = TAscBodrs{};
            OutB.Bo = a.FBod();
            // The copied RefPoz is replaced by an index into the texts kept here, which is what
            // GetKod expects.
            OutB.Bo.RefPoz = AddKod(a.FPoznamka);
            if (Volby.Prevod1012)
                Oznac1012(OutB.Bo);
            if (Src.JeXY_2() != Fxyz.JeXY_2())
                PrevedXY2();
            // There are no input lines, so the running order in the source stands in for them and
            // settles the order of equal numbers.
            AddInpBod(OutB, ++n);
        }
    } catch (const std::exception& e) {
        if (OnChyba)
            OnChyba(e.what());
    }
    Konec(Volby.Prevod1012);
}

} // namespace tarvo
