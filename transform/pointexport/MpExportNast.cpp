/*
 * Converts the export settings to and from the keys of one INI section. Read takes its fallbacks
 * from a default-constructed object, fills the members key by key and then adjusts some of the DGN
 * labels, while Write stores the same keys from the object as it stands. Labels and fonts travel
 * as comma-separated text, built and cut by the pairs DgnParamStr with CtiDgnParam and FontStr
 * with CtiFont, so a change to one side of a pair needs the other. Real numbers are stored with
 * two decimals, so 1.234 comes back as 1.23.
 */
#include "transform/pointexport/MpExportNast.h"

#include "foundation/DSysUtil_Text.h" // WholeNumberA
#include "platform/Format.h"
#include "transform/pointexport/MpExport.h" // CastiZaCarkou
#include "platform/IniFile.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace tarvo {

using platform::Format;

namespace {

// True only when the whole text is one number with a decimal point. Text that does not start with
// a number leaves v untouched, so callers put the default into v first and ignore the result.
bool Cislo(std::string_view s, double& v) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "Ano", "Yes": a first character A, a, Y or y.
bool Ano(std::string_view s) {
    return !s.empty() && (s[0] == 'A' || s[0] == 'a' || s[0] == 'Y' || s[0] == 'y');
}

std::string FontStr(const TDgnFont& f) {
    return Format("%s,%0.2f", {f.Font, f.Vyska});
}

TDgnFont CtiFont(std::string_view s, const TDgnFont& Def) {
    TDgnFont f = Def;
    // Only the first comma divides: "23,1.70" gives font "23" and height 1.7. Without a comma the
    // whole text is the font and Def's height stays.
    const size_t c = s.find(',');
    f.Font = std::string(s.substr(0, c));
    if (c != std::string_view::npos)
        Cislo(s.substr(c + 1), f.Vyska);
    return f;
}

} // namespace

std::string DgnParamStr(const TDgnParam& p) {
    // A shown label of level 43, colour 4 and value 0 becomes "Ano,43,4,0.00".
    return Format("%s,%d,%d,%0.2f", {p.Flag ? "Ano" : "Ne", p.Level, p.Color, p.Value});
}

TDgnParam CtiDgnParam(std::string_view s, const TDgnParam& Def) {
    TDgnParam p = Def;
    const auto c = CastiZaCarkou(s);
    // The first field exists even for an empty text, so c[0] needs no size check; the later fields
    // do.
    if (!c[0].empty())
        p.Flag = Ano(c[0]);
    if (c.size() > 1)
        p.Level = WholeNumberA(c[1]).value_or(p.Level);
    if (c.size() > 2)
        p.Color = WholeNumberA(c[2]).value_or(p.Color);
    if (c.size() > 3)
        Cislo(c[3], p.Value);
    return p;
}

void TMpExportNast::Read(const platform::TMemIniFile& ini, std::string_view S) {
    // Fallbacks come from this fresh object, not from the current members, so a missing key resets
    // a value changed earlier.
    const TMpExportNast d;
    const auto i = [&](const char* k, int32_t def) { return ini.ReadInteger(S, k, def); };
    const auto s = [&](const char* k, std::string_view def) { return ini.ReadString(S, k, def); };
    const auto f = [&](const char* k, double def) {
        // A missing key reads as an empty text, which Cislo rejects, and v keeps the default.
        double v = def;
        Cislo(s(k, ""), v);
        return v;
    };
    // The default serves twice: as text when the key is missing, and part by part when the stored
    // text is incomplete.
    const auto dgn = [&](const char* k, const TDgnParam& def) {
        return CtiDgnParam(s(k, DgnParamStr(def)), def);
    };
    RGObsahTxt = i("RGObsahTxt.ItemIndex", d.RGObsahTxt);
    rgSepTxt = i("rgSepTxt.ItemIndex", d.rgSepTxt);
    grZaokr = i("grZaokr.ItemIndex", d.grZaokr);
    cbDxfC = ini.ReadBool(S, "cbDxfC.Checked", d.cbDxfC);
    cbDxfV = ini.ReadBool(S, "cbDxfV.Checked", d.cbDxfV);
    rgCentrace = i("rgCentrace.ItemIndex", d.rgCentrace);
    cbxTloustka = i("cbxTloustka.ItemIndex", d.cbxTloustka);
    RGXmlXY = i("RGXmlXY.ItemIndex", d.RGXmlXY);
    RgEtrf = i("RgEtrf.ItemIndex", d.RgEtrf);

    // Blanks of the code separator survive between "~".
    KodSep = s("KodSep", "");
    // "~ ~" gives one blank and "~~" an empty separator. The size test keeps a lone "~" as it is,
    // since it is both first and last character and the length minus 2 would wrap around.
    if (KodSep.size() > 1 && KodSep.front() == '~' && KodSep.back() == '~')
        KodSep = KodSep.substr(1, KodSep.size() - 2);
    PrelKody = s("PrelKody", "");
    DxfBody = s("DxfBody", d.DxfBody);
    DxfCisla = s("DxfCisla", d.DxfCisla);
    DxfVysky = s("DxfVysky", d.DxfVysky);
    DxfCisTyp = i("DxfCisTyp", d.DxfCisTyp);
    DxfColBod = i("DxfColBod", d.DxfColBod);
    DxfColCis = i("DxfColCis", d.DxfColCis);
    DxfColVys = i("DxfColVys", d.DxfColVys);
    DxfMerCis = i("DxfMerCis", d.DxfMerCis);
    DxfVysPred = i("DxfVysPred", d.DxfVysPred);
    DxfVysZa = i("DxfVysZa", d.DxfVysZa);
    DxfVysCis = f("DxfVysCis", d.DxfVysCis);
    DxfVysVys = f("DxfVysVys", d.DxfVysVys);
    DgnVzorVykres = s("DgnVzorVykres", "");
    DgnZavisleTexty = Ano(s("DgnZavisleTexty", "Ano"));
    DgnFontCislo = CtiFont(s("DgnFontCislo", FontStr(d.DgnFontCislo)), d.DgnFontCislo);
    DgnFontVyska = CtiFont(s("DgnFontVyska", FontStr(d.DgnFontVyska)), d.DgnFontVyska);
    DgnFontPozn = CtiFont(s("DgnFontPozn", FontStr(d.DgnFontPozn)), d.DgnFontPozn);

    // The point symbol is always shown and has no value.
    const TDgnParam tecka = dgn("DgnTecka", d.DgnTecka);
    DgnTecka = {true, tecka.Level, tecka.Color, 0};
    // The labels of sketch and number keep whole digits; the note label has no value of its own.
    DgnNacrt = dgn("DgnNacrt", d.DgnNacrt);
    // A stored 3.70 becomes 3.
    DgnNacrt.Value = std::trunc(DgnNacrt.Value);
    DgnCislo = dgn("DgnCislo", d.DgnCislo);
    DgnCislo.Value = std::trunc(DgnCislo.Value);
    DgnPoznam = dgn("DgnPoznam", d.DgnPoznam);
    DgnPoznam.Value = d.DgnPoznam.Value;
    DgnSep = i("DgnSep", d.DgnSep);
    DgnVyska = dgn("DgnVyska", d.DgnVyska);
    DgnKolecko = dgn("DgnKolecko", d.DgnKolecko);
    // A radius of 0.004 is written as "0.00" and so also returns as 0.5.
    if (DgnKolecko.Value == 0)
        DgnKolecko.Value = 0.5;
    DgnJmBunka = s("DgnJmBunka", "");
    DgnJmCelLib = s("DgnJmCelLib", "");
    DgnBunka = dgn("DgnBunka", d.DgnBunka);
    if (DgnBunka.Value == 0)
        DgnBunka.Value = 1.0;
    // Needs DgnJmBunka read beforehand; an empty name clears the flag whatever was stored.
    DgnBunka.Flag = DgnBunka.Flag && !DgnJmBunka.empty();
    DgnMerCis = i("DgnMerCis", d.DgnMerCis);
}

void TMpExportNast::Write(platform::TMemIniFile& ini, std::string_view S) const {
    const auto i = [&](const char* k, int32_t v) { ini.WriteInteger(S, k, v); };
    const auto s = [&](const char* k, std::string_view v) { ini.WriteString(S, k, v); };
    i("RGObsahTxt.ItemIndex", RGObsahTxt);
    i("rgSepTxt.ItemIndex", rgSepTxt);
    i("grZaokr.ItemIndex", grZaokr);
    ini.WriteBool(S, "cbDxfC.Checked", cbDxfC);
    ini.WriteBool(S, "cbDxfV.Checked", cbDxfV);
    i("rgCentrace.ItemIndex", rgCentrace);
    i("cbxTloustka.ItemIndex", cbxTloustka);
    i("RGXmlXY.ItemIndex", RGXmlXY);
    i("RgEtrf.ItemIndex", RgEtrf);
    // The marks are added even to an empty separator, and Read strips exactly one from each end.
    s("KodSep", "~" + KodSep + "~");
    s("PrelKody", PrelKody);
    s("DxfBody", DxfBody);
    s("DxfCisla", DxfCisla);
    s("DxfVysky", DxfVysky);
    i("DxfCisTyp", DxfCisTyp);
    i("DxfColBod", DxfColBod);
    i("DxfColCis", DxfColCis);
    i("DxfColVys", DxfColVys);
    i("DxfMerCis", DxfMerCis);
    i("DxfVysPred", DxfVysPred);
    i("DxfVysZa", DxfVysZa);
    s("DxfVysCis", Format("%0.2f", {DxfVysCis}));
    s("DxfVysVys", Format("%0.2f", {DxfVysVys}));
    s("DgnVzorVykres", DgnVzorVykres);
    s("DgnZavisleTexty", DgnZavisleTexty ? "Ano" : "Ne");
    s("DgnFontCislo", FontStr(DgnFontCislo));
    s("DgnFontVyska", FontStr(DgnFontVyska));
    s("DgnFontPozn", FontStr(DgnFontPozn));
    // Flag and value are written as the constants Read forces on this label, whatever the members
    // hold.
    s("DgnTecka", DgnParamStr({true, DgnTecka.Level, DgnTecka.Color, 0}));
    s("DgnNacrt", DgnParamStr(DgnNacrt));
    s("DgnCislo", DgnParamStr(DgnCislo));
    s("DgnPoznam", DgnParamStr(DgnPoznam));
    i("DgnSep", DgnSep);
    s("DgnVyska", DgnParamStr(DgnVyska));
    s("DgnKolecko", DgnParamStr(DgnKolecko));
    s("DgnJmBunka", DgnJmBunka);
    s("DgnJmCelLib", DgnJmCelLib);
    s("DgnBunka", DgnParamStr(DgnBunka));
    i("DgnMerCis", DgnMerCis);
}

} // namespace tarvo
