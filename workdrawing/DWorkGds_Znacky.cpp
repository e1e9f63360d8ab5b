/*
 * Turns the number of a map symbol into its name in the symbol font, together with the clearance
 * to blank under it. JmenoZnackyDleKodu tries a few fixed codes and then the constant tables,
 * group by group, until a row matches whose condition holds; DigitName builds the names that
 * follow from the digits, so a range needs no name per code. JmenoZnackyDleId skips the tables and
 * asks the font library. Nothing here keeps state between calls, and an empty name means no
 * symbol.
 */
#include "workdrawing/DWorkGds_Znacky.h"

#include "display/GdsResFont.h"

#include <algorithm>
#include <iterator>

namespace tarvo {

namespace {

// A symbol named by a table row, given when its condition holds.
enum TCond : uint8_t { Always, Cond1, Cond2 };

struct TNamedRow {
    int32_t Code;
    const char* Name;
    float OchX;
    TCond Cond = Always;
};

// A run of codes named by their digits ("3.02", trailing zero dropped: "3.1").
struct TRange {
    // Both ends belong to the run, so a single code is written as {603, 603}.
    int32_t From, To;
    TCond Cond = Always;
    float OchX = 8.0f;
};

// Point symbols (groups 2); 105 and 2105 are named apart.
constexpr TNamedRow PointRows[] = {
    {101, "1.01", 0.75f},       {102, "1.02", 0.75f},      {103, "1.03", 0.75f},     {104, "1.04", 0.75f},
    {106, "1.06", 0.75f},       {107, "1.01", 0.75f, Cond1}, {108, "1.08", 0.75f, Cond1},
    {109, "1.09", 0.5f},        {1009, "1.09", 0.5f},      {110, "CTVEREC", 0, Cond1}, {411, "1.05", 0.5f},
    {412, "4.12", 0.75f},       {601, "6.01", 0.5f},       {602, "6.02", 0},         {604, "6.04", 0.75f},
    {811, "8.11", 0.75f},       {1091, "1.09", 0.7f},      {1100, "CTVEREC", 0},     {1101, "1.01GPS", 0.75f},
    {1105, "1.05", 0.5f},       {3105, "1.05", 0.5f},      {2000, "KOLOSTRED", 0.75f}, {2002, "gpsev", 0},
    {2003, "ochtyc", 0.75f},    {2006, "šipka BP", 0},     {2101, "1.01Z", 0.75f},
};

// Land-use and map symbols (groups 8) named by their digits.
constexpr TRange LandUseRanges[] = {
    {302, 319}, {402, 403}, {405, 405}, {406, 406, Cond2}, {409, 410}, {413, 419}, {424, 424}, {461, 461},
    {507, 513}, {515, 518}, {520, 521}, {524, 528},        {603, 603}, {608, 614}, {618, 622}, {630, 631},
    {638, 650}, {656, 658}, {664, 668}, {675, 676},        {678, 679}, {683, 683}, {701, 710}, {801, 810},
    {812, 812}, {814, 818}, {915, 916}, {918, 919},
};

constexpr TNamedRow LandUseRows[] = {
    {50, "KRIZEK", 0},     {51, "OS", 0},         {52, "OS", 0},         {53, "OS", 0},        {54, "OS", 0},
    {55, "PE", 0},         {56, "PP", 0},         {57, "PS", 0},         {59, "SIT", 0},       {60, "6.01", 0},
    {61, "VT", 0},         {301, "r", 0, Cond2},  {1010, "10.1", 0},     {1020, "10.2", 0},    {1030, "10.3", 0},
    {1110, "11.1", 0},     {1120, "11.2", 0},     {1140, "11.4", 0},     {1204, "12.04", 0},   {1210, "12.1", 0},
    {1220, "12.2", 0},     {1230, "12.3", 0},     {1302, "PK3.02", 0},   {1303, "PK3.03", 0},  {1304, "PK3.04", 0},
    {1306, "PK3.06", 0},   {1307, "PK3.07", 0},   {1308, "PK3.08", 0},   {1310, "13.1", 0},    {1316, "PK3.16", 0},
    {1802, "PK8.02", 0},   {2003, "ZRICENINA", 0}, {2008, "4.11", 0},    {4171, "4.171", 0},   {5071, "5.071", 0},
    {5241, "5.241", 0},    {5251, "5.251", 0},    {5271, "5.271", 0},    {6211, "6.211", 0},   {6212, "6.212", 0},
    {6461, "6.461", 0},    {6561, "6.561", 0},    {6571, "6.571", 0},    {6751, "6.751", 0},   {6761, "6.761", 0},
    {6781, "6.781", 0},    {6791, "6.791", 0},    {15273, "15.273", 0},  {15274, "15.274", 0}, {15275, "15.275", 0},
    {16561, "16.561", 0},
};

// Boundary marks and line symbols (groups 4).
constexpr TNamedRow BoundaryRows[] = {
    {201, "2.01", 0},          {203, "2.03", 0},          {204, "2.04", 0},          {205, "2.05", 0},
    {206, "2.062", 0},         {207, "2.07", 0},          {209, "2.09", 0},          {218, "2.18", 0},
    {228, "2.28", 0},          {290, "2.9", 0},           {529, "5.29", 0},          {530, "5.3", 0},
    {682, "6.82", 0},          {2004, "Půl slučka", 0},   {2005, "Půl slučka", 0, Cond1}, {2091, "2.09", 0, Cond1},
    {2181, "2.18", 0, Cond1},  {2901, "2.9", 0, Cond1},   {5291, "5.291", 0},        {5292, "5.292", 0},
};

// Symbols with a rectangular clearance (groups 4): X by the row, Y 0.7.
constexpr TRange RectRanges[] = {
    {523, 523}, {615, 617}, {623, 629}, {632, 637}, {651, 655}, {659, 663}, {670, 670},
    {671, 671, Always, 4.0f}, {672, 673, Always, 2.6f}, {674, 674}, {680, 681},
};

constexpr TNamedRow RectRows[] = {
    {6151, "6.151", 8.0f}, {6161, "6.161", 8.0f}, {6171, "6.171", 8.0f}, {6231, "6.231", 8.0f},
    {6241, "6.241", 8.0f}, {6251, "6.251", 8.0f}, {6261, "6.261", 8.0f}, {6271, "6.271", 8.0f},
    {6281, "6.281", 8.0f}, {6291, "6.291", 8.0f}, {6321, "6.321", 8.0f}, {6591, "6.591", 8.0f},
    {6601, "6.601", 8.0f}, {6611, "6.611", 8.0f}, {6621, "6.621", 8.0f}, {6811, "6.811", 8.0f},
    {6812, "6.812", 8.0f}, {6813, "6.813", 8.0f},
};

// The array is taken by reference so that N comes from the table itself. The first match wins, and
// the pointer leads into the constant table, so it stays valid; null means no row.
template <size_t N> const TNamedRow* FindRow(const TNamedRow (&rows)[N], int32_t code) {
    const auto it = std::find_if(std::begin(rows), std::end(rows), [&](const TNamedRow& r) { return r.Code == code; });
    return it != std::end(rows) ? it : nullptr;
}

template <size_t N> const TRange* FindRange(const TRange (&rows)[N], int32_t code) {
    const auto it =
        std::find_if(std::begin(rows), std::end(rows), [&](const TRange& r) { return code >= r.From && code <= r.To; });
    return it != std::end(rows) ? it : nullptr;
}

} // namespace

// Point symbols are searched before land-use symbols and these before boundary marks, so for a
// code present in two tables the answer depends on g: 2003 gives ochtyc with g 1 or 2, but
// ZRICENINA with g 8. The low bit of g opens all three groups.
TZnackaJmeno JmenoZnackyDleKodu(int32_t fn, int32_t code, int32_t a, int32_t g) {
    TZnackaJmeno z;
    if (code == 0 || fn != FnZnanCisla)
        return z;
    // These codes have fixed names whatever a and g are, and no clearance. 420 can't be left to
    // DigitName, which would drop the zero and give 4.2.
    switch (code) {
    case 420:
        z.Name = "4.20";
        return z;
    case 1029:
        z.Name = "1029";
        return z;
    case 3011:
        z.Name = "r";
        return z;
    default:
        break;
    }
    // cond1 fails only for appearance 1 without the low bit of g; cond2 needs appearance 2 or 3,
    // or that bit.
    const bool cond1 = a != 1 || (g & 1);
    const bool cond2 = a == 2 || a == 3 || (g & 1);
    const auto holds = [&](TCond c) { return c == Always || (c == Cond1 && cond1) || (c == Cond2 && cond2); };
    // Leaves z untouched when the row is missing or its condition fails, so the search can go on
    // in the next table.
    const auto take = [&](const TNamedRow* r) {
        if (!r || !holds(r->Cond))
            return false;
        z.Name = r->Name;
        z.OchX = r->OchX;
        return true;
    };

    if (g & 3) {
        if (code == 105 || code == 2105) {
            z.Name = a == 2 || a == 3 ? "1.05_N" : "1.05";
            z.OchX = 0.5f;
            return z;
        }
        if (take(FindRow(PointRows, code)))
            return z;
    }
    if (g & 9) {
        if (const TRange* r = FindRange(LandUseRanges, code); r && holds(r->Cond)) {
            z.Name = DigitName(code);
            return z;
        }
        if (take(FindRow(LandUseRows, code))) {
            z.OchX = 0;
            return z;
        }
    }
    if (g & 5) {
        if (take(FindRow(BoundaryRows, code)))
            return z;
        // Code 671 becomes 6.71 with a clearance of 4.0 by 0.7; the non-zero OchY is what makes
        // the drawing blank a rectangle and not a circle.
        if (const TRange* r = FindRange(RectRanges, code)) {
            z.Name = DigitName(code);
            z.OchX = r->OchX;
            z.OchY = 0.7f;
            return z;
        }
        if (take(FindRow(RectRows, code))) {
            z.OchY = 0.7f;
            return z;
        }
    }
    return {};
}

std::string JmenoZnackyDleId(int32_t fn, int32_t code) {
    TGdsResFont* lib = GdsFontLib();
    if (fn != FnZnanCisla || !lib)
        return {};
    // Identifiers arrive shifted up by 32768, so code 32770 asks for identifier 2. The name is
    // read only after the index shows that the font has the identifier.
    const int32_t id = code - 32768;
    return lib->IndexOfMpSymbID(fn, id) >= 0 ? lib->NameOfMpSymb(fn, id) : std::string();
}

// The part after the dot keeps its leading zero but loses a trailing one: 302 has low 2 and gives
// 3.02, 310 has low 10 and gives 3.1. The digits are made by adding to '0', so the code must not
// be negative.
std::string DigitName(int32_t code) {
    const int32_t low = code % 100;
    std::string s = std::to_string(code / 100) + "." + char('0' + low / 10);
    if (low % 10)
        s += char('0' + low % 10);
    return s;
}

} // namespace tarvo
