// DXF points: a small AC1006 drawing of the selected points, a POINT per point with its number and height
// as TEXT, on three fixed layers or three layers per group of points.
#include "transform/pointexport/MpExport.h"

#include "foundation/SIGLIB.h" // TDRect
#include "platform/Format.h"
#include "platform/Utf8.h" // UpperCaseUtf8
#include "pointlists/SezObj0.h"

#include <algorithm>

namespace tarvo {

using platform::Format;

// Keeps the last n characters, then drops leading zeros while more than two characters remain:
// "120300045" with n = 4 gives "0045" and then "45", but "0005" stops at "05". With n zero or
// negative, or a text that already fits, the text comes back untouched, zeros included.
std::string TMpExport::OrezCislo(std::string s, int32_t n) {
    if (n <= 0 || int32_t(s.size()) <= n)
        return s;
    s = s.substr(s.size() - size_t(n));
    while (s.size() > 2 && s.front() == '0')
        s.erase(0, 1);
    return s;
}

void TMpExport::DxfRadky(std::initializer_list<std::string_view> lines) {
    for (const std::string_view l : lines)
        Out->Writeln(l);
}

void TMpExport::DxfHladina(const std::string& Name, int32_t Color) {
    DxfRadky(
        {"  0", "LAYER", "  2", Name, " 70", "    64", " 62", Format("%6d", {Color}), "  6", "CONTINUOUS"});
}

// Writes everything up to the opening of ENTITIES and leaves that section open: PisDxf fills it
// and ZapisDxf closes it. The extent is written in whole units, widened by 1 for the drawing and
// by 50 for its limits.
void TMpExport::DxfHlavicka(const TDRect& Lim, const std::vector<int32_t>& Skup) {
    const auto n = [](double v) { return Format("%0.0f", {v}); };
    DxfRadky({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1006", "  9", "$INSBASE", " 10",
              "0.0", " 20", "0.0", " 30", "0.0"});
    DxfRadky({"  9", "$EXTMIN", " 10", n(Lim.X1 - 1), " 20", n(Lim.Y1 - 1), "  9", "$EXTMAX", " 10",
              n(Lim.X2 + 1), " 20", n(Lim.Y2 + 1)});
    DxfRadky({"  9", "$LIMMIN", " 10", n(Lim.X1 - 50), " 20", n(Lim.Y1 - 50), "  9", "$LIMMAX", " 10",
              n(Lim.X2 + 50), " 20", n(Lim.Y2 + 50)});
    DxfRadky({"  9", "$TEXTSTYLE", "  7", "STANDARD", "  9", "$LUNITS", " 70", "     2",  "  9", "$LUPREC",
              " 70", "     3",     "  9", "$AUNITS",  " 70", "     2",  "  9", "$AUPREC", " 70", "     4",
              "  9", "$ANGBASE",   " 50", "270.0",    "  9", "$ANGDIR", " 70", "     1",  "  9", "$PDMODE",
              " 70", "  3",        "  9", "$PDSIZE",  "40",  "0.5",     "  0", "ENDSEC"});
    const int32_t k = 1 + (Dxf.Cislo ? 1 : 0) + (Dxf.Vyska ? 1 : 0);
    // The table states its size before its entries, so this must agree with what trojice writes:
    // numbers and heights both on with 4 groups make 3 * 4 = 12 layers.
    const int32_t nHladin = Dxf.Skupiny ? k * int32_t(Skup.size()) : k;
    DxfRadky(
        {"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER", " 70", Format("%6d", {nHladin})});
    const auto trojice = [&](const std::string& body, const std::string& cisla, const std::string& vysky) {
        DxfHladina(body, Dxf.ColBod);
        if (Dxf.Cislo)
            DxfHladina(cisla, Dxf.ColCis);
        if (Dxf.Vyska)
            DxfHladina(vysky, Dxf.ColVys);
    };
    if (Dxf.Skupiny) {
        for (const int32_t g : Skup)
            trojice(std::to_string(g), std::to_string(g) + "C", std::to_string(g) + "V");
    } else {
        // The fixed layer names are kept in the members, because PisDxf sets them itself only when
        // layers go by group. The header must therefore be written before the first point.
        txn = platform::UpperCaseUtf8(Dxf.Body);
        txpcb = platform::UpperCaseUtf8(Dxf.Cisla);
        txpvys = platform::UpperCaseUtf8(Dxf.Vysky);
        trojice(txn, txpcb, txpvys);
    }
    DxfRadky({"  0", "ENDTAB", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"});
}

void TMpExport::PisDxf() {
    if (Dxf.Skupiny) {
        txn = std::to_string(int32_t(Dsez->Predcisli(Fbo.CbN)));
        txpcb = txn + "C";
        txpvys = txn + "V";
    }
    const double X = Fbo.XY.X, Y = Fbo.XY.Y, h = VysPopCis, hv = VysPopVys;
    const auto f3 = [](double v) { return Format("%0.3f", {v}); };
    DxfRadky({"  0", "POINT", "  8", txn, " 10", f3(X), " 20", f3(Y)});
    // With heights on, the number moves 1.1 text heights below the point, leaving the point's own
    // line to the height text.
    if (Dxf.Cislo)
        DxfRadky({"  0", "TEXT", "  8", txpcb, " 10", f3(X - 0.3 * h), " 20", f3(Dxf.Vyska ? Y - 1.1 * h : Y),
                  " 40", Format("%0.1f", {h}), "  1", " " + OrezCislo(CisloVystup(), Dxf.MistCis)});
    // A height of exactly 0 counts as no height; the point and its number are already written.
    if (!Dxf.Vyska || Fbo.Z == 0)
        return;
    // Zero decimals become three, since the code below needs a decimal point in the text.
    const int32_t za = Dxf.VysZa == 0 ? 3 : Dxf.VysZa;
    std::string t = Format("%0.*f", {za, Fbo.Z});
    // The decimal point becomes a blank and the text is shifted so that this gap falls at the
    // drawn point. For 345.678 with VysPred 2, p is 4, one digit is cut to leave "45 678", p
    // becomes 3 and the text starts 2.3 text heights to the left.
    size_t p = t.find('.') + 1; // from 1
    t[p - 1] = ' ';
    if (Dxf.VysPred > 0 && int32_t(p) > Dxf.VysPred + 1) {
        t.erase(0, p - 1 - size_t(Dxf.VysPred));
        p = size_t(Dxf.VysPred) + 1;
    }
    DxfRadky({"  0", "TEXT", "  8", txpvys, " 10", f3(X - (double(p) - 0.7) * hv), " 20", f3(Y), " 40",
              Format("%0.1f", {hv}), "  1", t});
}

// The text sizes and the analysis of the selection come first, because the header needs the extent
// and the groups before any point is visited. A size of 2 at scale 500 gives 2 * 500 * 0.001 = 1
// drawing unit.
void TMpExport::ZapisDxf(const std::string& Jmeno) {
    const double scaleText = Dxf.Mer * 0.001;
    VysPopCis = Dxf.VysCis * scaleText;
    VysPopVys = Dxf.VysVys * scaleText;
    TDRect lim;
    std::vector<int32_t> skup;
    Dsez->AnalSelect(lim, &skup);
    DxfHlavicka(lim, skup);
    OutLine = [this] { PisDxf(); };
    ProjdiBody('.', Jmeno);
    DxfRadky({"  0", "ENDSEC", "  0", "EOF"});
}

} // namespace tarvo
