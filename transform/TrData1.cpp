#include "transform/TrData1.h"

#include "foundation/DSysUtil_Numbers.h" // ReadFloatComma, GonyZRad
#include "foundation/Real48.h"
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h" // ParseDouble
#include "platform/IniFile.h"
#include "transform/DatKlice_L.h" // ProtokolRadku, NadpisTypu

#include <cmath>

namespace tarvo {

using platform::Format;

namespace {

std::string_view Orez(std::string_view s, std::string_view blanks = " \t\r\n") {
    const size_t a = s.find_first_not_of(blanks);
    if (a == std::string_view::npos)
        return {};
    return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

} // namespace

TKoefPole KoefPole(const T2DTransf& Key) {
    return {Key.A10, Key.A11, Key.A12, Key.A20, Key.A21, Key.A22};
}

std::optional<T2DTransf> KlicZPoli(const TKoefPole& Pole) {
    for (const auto& p : Pole)
        if (!p)
            return std::nullopt;
    return T2DTransf{*Pole[0], *Pole[1], *Pole[2], *Pole[3], *Pole[4], *Pole[5]};
}

bool CtiRadekKlice(std::string_view Line, TKoefPole& Pole) {
    std::string s;
    for (const char c : Line)
        if (c != ' ' && c != '\t')
            s += c;
    const size_t rovno = s.find('=');
    if (rovno == std::string::npos || rovno == 0)
        return false;
    const size_t prvni = (s[0] == 'X' || s[0] == 'x') ? 0 : 3;
    std::string_view r = std::string_view(s).substr(rovno + 1);
    // The shift, the factor of x and the factor of y, each field filled as soon as it is read.
    const auto vezmi = [&](size_t pole, std::string_view text) {
        const std::optional<double> v = ReadFloatComma(text);
        if (v)
            Pole[prvni + pole] = *v;
        return v.has_value();
    };
    size_t p = r.find('+');
    if (p == std::string_view::npos || !vezmi(0, r.substr(0, p)))
        return false;
    r.remove_prefix(p + 1);
    if ((p = r.find('*')) == std::string_view::npos)
        return false;
    r.remove_prefix(p + 1);
    if ((p = r.find('+')) == std::string_view::npos || !vezmi(1, r.substr(0, p)))
        return false;
    r.remove_prefix(p + 1);
    if ((p = r.find('*')) == std::string_view::npos)
        return false;
    return vezmi(2, r.substr(p + 1));
}

bool CtiKlicProtokolu(std::string_view Text, TKoefPole& Pole) {
    Text = Orez(Text);
    // Lines end in LF, CR LF or CR alone.
    size_t konec = Text.find('\n');
    size_t dalsi = konec + 1;
    if (konec == std::string_view::npos) {
        konec = Text.find('\r');
        dalsi = konec + 1;
        if (konec == std::string_view::npos)
            return false;
    } else if (konec > 0 && Text[konec - 1] == '\r') {
        --konec;
    }
    return CtiRadekKlice(Text.substr(0, konec), Pole) && CtiRadekKlice(Text.substr(dalsi), Pole);
}

std::optional<double> CtiPolozku(std::string_view Text) {
    Text = Orez(Text, " \t;\r\n");
    return ReadFloatComma(Text.substr(0, Text.find_first_of(" \t;")));
}

std::array<std::string, 5> VysledekKlice(const T2DTransf& Key, double M0, int32_t Ich, double M0r,
                                         const TDPoint& Posun) {
    TAnal2DTransf a;
    AnalTransfRec(Key, a);
    return {Format("X=%13.5f + x * %0.12f + y * %0.12f", {Key.A10, Key.A11, Key.A12}),
            Format("Y=%13.5f + x * %0.12f + y * %0.12f", {Key.A20, Key.A21, Key.A22}),
            Format("qx=%0.12f qy=%0.12f fi=%0.4fg M0=%0.3f", {a.Qx, a.Qy, a.rot * GonyZRad, M0}),
            Ich < 0 ? std::string()
                    : Format("             index podezřelého bodu=%d M0.r=%0.3f", {Ich + 1, M0r}),
            Format("dx=%0.3f dy=%0.3f ", {Posun.X, Posun.Y})};
}

std::optional<T2DTransf> CtiKlicGroma(const std::string& FileName) {
    std::unique_ptr<platform::TMemIniFile> ini;
    try {
        ini = std::make_unique<platform::TMemIniFile>(FileName);
    } catch (const platform::Exception&) {
        return std::nullopt;
    }
    const auto cti = [&](const char* sekce, const char* klic) { return ini->ReadString(sekce, klic, ""); };
    T2DTransf k;
    std::string typ = cti("Header", "Type");
    for (char& c : typ)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (typ == "user") {
        // Factor of x, factor of y and the shift, in this order, each with its own "-".
        const auto vzorec = [&](const char* klic, double& a1, double& a2, double& a0) {
            std::string s;
            for (const char c : cti("UserType", klic))
                if (c == '*' || c == '-' || c == '.' || (c >= '0' && c <= '9'))
                    s += c;
            const size_t h1 = s.find('*');
            const size_t h2 = h1 == std::string::npos ? h1 : s.find('*', h1 + 1);
            if (h2 == std::string::npos)
                return false;
            const auto f1 = platform::ParseDouble(std::string_view(s).substr(0, h1));
            const auto f2 = platform::ParseDouble(std::string_view(s).substr(h1 + 1, h2 - h1 - 1));
            const auto f0 = platform::ParseDouble(std::string_view(s).substr(h2 + 1));
            if (!f1 || !f2 || !f0)
                return false;
            a1 = *f1, a2 = *f2, a0 = *f0;
            return true;
        };
        if (!vzorec("FormulaX", k.A11, k.A12, k.A10) || !vzorec("FormulaY", k.A21, k.A22, k.A20))
            return std::nullopt;
        return k;
    }
    double* const prvky[] = {&k.A11, &k.A12, &k.A21, &k.A22};
    const char* const jmena[] = {"RotMatrixElement11", "RotMatrixElement12", "RotMatrixElement21",
                                 "RotMatrixElement22"};
    for (int i = 0; i < 4; ++i) {
        const auto v = platform::ParseDouble(Orez(cti("XformMatrix2D", jmena[i])));
        if (!v)
            return std::nullopt;
        *prvky[i] = *v;
    }
    // "X:" x "," "Y:" y
    const auto bod = [&](const char* klic) -> std::optional<TDPoint> {
        const std::string text = cti("XformMatrix2D", klic);
        std::string_view s = text;
        size_t p = s.find(':');
        if (p == std::string_view::npos)
            return std::nullopt;
        s.remove_prefix(p + 1);
        const size_t c = s.find(',');
        if (c == std::string_view::npos)
            return std::nullopt;
        const auto x = platform::ParseDouble(Orez(s.substr(0, c)));
        s.remove_prefix(c + 1);
        if ((p = s.find(':')) == std::string_view::npos)
            return std::nullopt;
        const auto y = platform::ParseDouble(Orez(s.substr(p + 1)));
        if (!x || !y)
            return std::nullopt;
        return TDPoint{*x, *y};
    };
    const auto src = bod("IdenticalPointSrc");
    const auto dst = bod("IdenticalPointDest");
    if (!src || !dst)
        return std::nullopt;
    k.A10 = dst->X - (k.A11 * src->X + k.A12 * src->Y);
    k.A20 = dst->Y - (k.A21 * src->X + k.A22 * src->Y);
    return k;
}

std::vector<TKlicKartol> CtiKliceKartol(std::string_view Bytes) {
    std::vector<TKlicKartol> r;
    for (size_t i = 0; i + KartolRecSize <= Bytes.size(); i += KartolRecSize) {
        const auto* rec = reinterpret_cast<const uint8_t*>(Bytes.data() + i);
        const size_t len = std::min<size_t>(rec[0], 30);
        TKlicKartol k;
        k.Jmeno = AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(rec + 1), len));
        k.Klic.A20 = Real48ToDouble(rec + 31);
        k.Klic.A10 = Real48ToDouble(rec + 37);
        k.Klic.A11 = Real48ToDouble(rec + 49);
        k.Klic.A12 = -Real48ToDouble(rec + 55);
        k.Klic.A21 = -Real48ToDouble(rec + 61);
        k.Klic.A22 = Real48ToDouble(rec + 67);
        r.push_back(std::move(k));
    }
    return r;
}

std::optional<std::vector<TKlicKartol>> CtiSouborKartol(const std::string& FileName) {
    std::string bytes;
    int err = 0;
    // A key list of more than a million keys is no key list.
    if (platform::ReadFileInto(FileName, bytes, err, KartolRecSize << 20) != platform::TReadFail::None)
        return std::nullopt;
    return CtiKliceKartol(bytes);
}

std::array<std::string, 3> PopisKliceKartol(const T2DTransf& Key) {
    TAnal2DTransf a;
    AnalTransfRec(Key, a);
    return {Format("Y=%12.3f + x * %0.8f + y * %0.8f", {Key.A20, Key.A21, Key.A22}),
            Format("X=%12.3f + x * %0.8f + y * %0.8f", {Key.A10, Key.A11, Key.A12}),
            Format("qx=%0.8f qy=%0.8f fi=%0.4fg", {a.Qx, a.Qy, a.rot * GonyZRad})};
}

namespace {

// "%g" with 15 significant digits, in fixed notation down to 0.00001.
std::string Obecne(double v) {
    const double m = std::fabs(v);
    if (m < 1e-5 || m >= 1e-4)
        return Format("%g", {v});
    std::string s = Format("%0.*f", {19, v});
    s.erase(s.find_last_not_of('0') + 1);
    return s;
}

} // namespace

std::vector<std::string> TextKlice(const T2DTransf& Key, const std::string& Jmeno, const TListDatKlice& Radky,
                                   const std::string& Label18) {
    std::vector<std::string> r = {Obecne(Key.A12), Obecne(Key.A11),  Obecne(Key.A22),
                                  Obecne(Key.A21), Obecne(-Key.A20), Obecne(-Key.A10)};
    const int32_t typ = GetTypTransf2D(Key);
    r.push_back(";" + (typ == tr_undef ? std::string() : NadpisTypu(typ, Jmeno)));
    for (std::string& l : ProtokolRadku(Radky, 2, 2, ";"))
        r.push_back(std::move(l));
    r.push_back(";" + std::string(70, '-'));
    r.push_back(";" + Label18);
    return r;
}

} // namespace tarvo
