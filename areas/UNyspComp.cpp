#include "areas/UNyspComp.h"

#include "foundation/DMath.h" // RoundInt
#include "platform/Db.h"      // QuoteDbName
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "pointlists/DGseRoot.h" // MezniOdchylkaVymery

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo {

using platform::Format;

int32_t CompNyspaKey(const TNyspaRec_& a, const TNyspaRec_& b) {
    const auto cmp = [](auto x, auto y) { return x < y ? -1 : x > y ? 1 : 0; };
    for (const int32_t c :
         {cmp(a.Katuze_Kod, b.Katuze_Kod), cmp(a.zdp, b.zdp), cmp(a.sk12, b.sk12), cmp(a.ParCis, b.ParCis),
          cmp(a.ParPod, b.ParPod), cmp(a.Katuze_Kod_PUV, b.Katuze_Kod_PUV)})
        if (c != 0)
            return c;
    return 0;
}

uint8_t NyspaDbSk(uint8_t typeCode) {
    return typeCode == 10 || typeCode == 11 ? 6 : typeCode == 12 ? 3 : typeCode;
}

TNyspaOdchylka NyspaOdchylka(int32_t kkMax, int32_t VymN, double VymG) {
    TNyspaOdchylka o;
    o.VymOdch = VymN - VymG;
    o.AbsOdch = std::fabs(o.VymOdch);
    o.MezOdch = RoundInt(MezniOdchylkaVymery(kkMax, VymN));
    o.OdchM = VymN - RoundInt(VymG);
    o.OdchProc = std::abs(RoundInt(VymG) - VymN) / double(std::max(VymN, 1)) * 100;
    o.Prekr = std::abs(o.OdchM) >= o.MezOdch;
    return o;
}

std::string ErrFilToText(const TNyspaErrFill& f) {
    uint8_t bytes[sizeof f];
    std::memcpy(bytes, &f, sizeof f);
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (const uint8_t b : bytes)
        s += {digits[b & 0xF], digits[b >> 4]};
    return s;
}

TNyspaErrFill ErrFilFromText(const std::string& text) {
    if (text.size() != 2 * sizeof(TNyspaErrFill))
        return {};
    const auto nibble = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : -1;
    };
    uint8_t bytes[sizeof(TNyspaErrFill)];
    for (size_t i = 0; i < sizeof bytes; ++i) {
        const int lo = nibble(text[2 * i]), hi = nibble(text[2 * i + 1]);
        if (lo < 0 || hi < 0)
            return {};
        bytes[i] = uint8_t(lo | hi << 4);
    }
    TNyspaErrFill f;
    std::memcpy(&f, bytes, sizeof f);
    return f;
}

bool NyspaColoured(const TNyspaErrFill& f, double deviation) {
    const int32_t d = std::abs(RoundInt(deviation));
    return d > 0 && (f.MinErr == 0 || d >= f.MinErr) && (f.MaxErr == 0 || d <= f.MaxErr);
}

std::string NyspaLabelN(int32_t rows, double sumN) {
    return Format("N: není v G:%-5d %0.0f m2", {rows, sumN});
}

std::string NyspaLabelG(int32_t rows, double sumG0, double sumG) {
    return Format("G: není v N:%-5d %0.0f m2 (%0.2f)", {rows, sumG0, sumG});
}

std::string DikatCislo(int32_t typeCode, int32_t number, int32_t subdivision) {
    std::string s = Format("%d  %d", {typeCode, number});
    if (subdivision > 0)
        s += Format("/%d", {subdivision});
    return s;
}

std::string DikatVymLine(const std::string& cislo, int32_t dbArea, double drawingArea, double limit) {
    const int32_t odchylka = RoundInt(dbArea - drawingArea), mez = RoundInt(limit);
    return Format("%-10s    %-8d %-9d %-8d   %-8d   %s", {cislo, dbArea, RoundInt(drawingArea), mez, odchylka,
                                                          std::abs(odchylka) < mez ? "V POŘÁDKU" : "CHYBA"});
}

std::string NyspaDbfTable(const std::string& folder, const std::string& name) {
    const bool plain = !name.empty() && name == platform::ExtractFileName(name) && name != "." &&
                       name != ".." && name.find_first_of("/\\") == std::string::npos &&
                       platform::SafeFileNameComponent(name) == name;
    if (plain && platform::SameTextUtf8(platform::ExtractFileExt(name), ".dbf")) {
        const std::string file =
            platform::FindFileNoCase(platform::IncludeTrailingPathDelimiter(folder) + name);
        if (!file.empty() && platform::FileExists(file))
            return file;
    }
    throw ENyspaError("Neplatná tabulka parcel: " + name);
}

std::string NyspaDbfSql(const std::string& table, bool hasKatuze, bool hasPardil) {
    return "SELECT * FROM " + platform::QuoteDbName(table) + " ORDER BY " + (hasKatuze ? "KATUZE," : "") +
           "PARSKUP,PARCIS,PARPOD" + (hasPardil ? ",PARDIL" : "");
}

} // namespace tarvo
