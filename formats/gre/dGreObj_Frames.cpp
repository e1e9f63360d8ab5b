// The frames of lines, circles, texts and hatches, the attribute directory, the type names, the
// segment-line export and the drawing's passwords.
#include "formats/gre/dGreObj.h"

#include "formats/shx/Dshx.h"
#include "foundation/DSysUtil_Text.h" // StrToRad50Words
#include "foundation/SIGLIB_CodePage.h"
#include "platform/DataSet.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <cmath>
#include <cstring>

namespace tarvo {

namespace {

// Nearest whole number, ties to even.
int32_t Zaokr(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

// Nine characters, upper-cased, as three Radix-50 words.
GtHeslo Zabal(const std::string& tx) {
    std::string s = (tx + std::string(9, ' ')).substr(0, 9);
    for (char& ch : s)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const std::vector<uint16_t> w = StrToRad50Words(s, 3);
    GtHeslo h{};
    for (size_t i = 0; i < 3 && i < w.size(); ++i) {
        h[2 * i] = static_cast<uint8_t>(w[i] & 0xFF);
        h[2 * i + 1] = static_cast<uint8_t>(w[i] >> 8);
    }
    return h;
}

// Byte i (from 1) XORed with 5 i + xor1: the scrambling of a stored password, its own inverse.
GtHeslo Xoruj(GtHeslo h, uint8_t xor1) {
    for (size_t i = 0; i < h.size(); ++i)
        h[i] ^= static_cast<uint8_t>(5 * (i + 1) + xor1);
    return h;
}

} // namespace

std::string ElemNazev(int32_t n) {
    static const char* const names[] = {"???",     "Výkres",   "Bod",      "P_lineKT2", "kruh S+R",
                                        "Text",    "Pop.CB",   "Oměrn\u00A01", "Pop.výš.", "Oměrná",
                                        "Šrafa",   "Značka",   "H_compl",  "P_Virud",   "P_lineYX"};
    return n >= 0 && n <= 14 ? names[n] : "???";
}

void TGre_Obj::FgrPlineOci(GtHlava& h, const GtPolyl& elem) {
    LimTx = EmptyLimita;
    const int32_t n = std::min<int32_t>(elem.vrch, GtMaxVrch);
    if (n == 0)
        return;
    for (int32_t i = 0; i < n; ++i) {
        const TBoYX p = elem.v[i].yx;
        RozsirLimitu(p.yb, p.xb, LimTx);
    }
    h.elr = ReducedLim(LimTx);
}

void TGre_Obj::FgrKrSrOci(GtHlava& h, const GtKrSR& elem) {
    const TBoYX c = elem.yx;
    const int32_t r = elem.ra;
    h.elr = ReducedLim({{c.yb - r, c.xb - r}, {c.yb + r, c.xb + r}});
}

void TGre_Obj::PlnSrafrohy(const GtSrafa& gtx) {
    txrohy = {gtx.pa, gtx.pb, gtx.pb1, gtx.pa1};
}

void TGre_Obj::PlnTxrohy(const GtTxt& el) {
    const TGreSettings& g = GreSettings();
    const int32_t slot = (el.Font & 0x0F) == 3 ? g.ShxTexty3 : g.ShxTexty;
    auto& fonts = ShxZnxCtx().ShxFonty;
    if (slot <= 0 || slot >= static_cast<int32_t>(fonts.size()) || !fonts[size_t(slot)])
        return;
    const std::string text =
        CodePageToUtf8(TCodePage::Kamenicky, std::string_view(reinterpret_cast<const char*>(el.t + 1), el.t[0]));
    double del = 0, vys = 0, nad = 0, pod = 0;
    fonts[size_t(slot)]->ShxVelTxt(text, del, vys, nad, pod);
    const GtPoz poz = el.AtrP;
    const double a = poz.vel * 0.5 * 0.001 * ge0.v.mapmer;
    del *= a;
    vys *= a;
    pod *= a;
    vys += pod;
    const double phi = poz.fi * 0.01 * M_PI / 180;
    const int32_t hz = el.Font >> 4 & 3, vt = el.Font >> 6 & 3;
    const double f = del * 0.5 * hz;
    const double e = vt == 0 ? pod : vys * 0.5 * vt;
    const double dy = -std::cos(phi), dx = -std::sin(phi); // text direction in (yb, xb)
    const double uy = std::sin(phi), ux = -std::cos(phi);  // up direction
    const auto add = [](TBoYX p, double y, double x) {
        return TBoYX{p.yb + Zaokr(y), p.xb + Zaokr(x)};
    };
    const TBoYX P = el.P;
    const TBoYX LD = add(add(P, -f * dy, -f * dx), -e * uy, -e * ux);
    const TBoYX PD = add(LD, del * dy, del * dx);
    txrohy = {LD, PD, add(PD, vys * uy, vys * ux), add(LD, vys * uy, vys * ux)};
}

void TGre_Obj::PlnLimTx() {
    LimTx = EmptyLimita;
    for (const TBoYX& p : txrohy)
        RozsirLimitu(p.yb, p.xb, LimTx);
}

void TGre_Obj::FgrTextOci(GtHlava& h, const GtTxt& el) {
    PlnTxrohy(el);
    PlnLimTx();
    h.elr = ReducedLim(LimTx);
}

void TGre_Obj::NaplGaPopis(GtElemRec& el) {
    el.apoc = 0;
    const int32_t end = el.ge.eatr;
    for (int32_t ofs = 0; ofs + 2 <= end; ofs += 2 + el.ga[size_t(ofs) + 1]) {
        const uint8_t atyp = el.ga[size_t(ofs)], alen = el.ga[size_t(ofs) + 1];
        if (!(atyp & 0x80) && el.apoc < static_cast<int32_t>(el.GaPopisy.size()))
            el.GaPopisy[size_t(el.apoc++)] = {atyp, alen, ofs + 2};
    }
}

void TGre_Obj::LindBodyToAsc(platform::TDataSet& ttt) {
    using platform::TFieldType;
    SetAllKat = SetAllLim = true;
    StartElemAdr();
    static const char* const names[] = {"IDUSEKU", "PORADIP", "PORADIB", "CBOD", "KOD",
                                        "IDVRCHOL", "X", "Y", "Z"};
    int32_t f[9];
    for (size_t i = 0; i < 9; ++i)
        f[i] = ttt.FieldByName(names[i]);
    // A number in the field's own type; a field of another kind takes no row.
    const auto put = [&ttt](int32_t rec, int32_t field, double v) {
        switch (ttt.Field(field).DataType) {
        case TFieldType::ftInteger: ttt.SetValue(rec, field, static_cast<int32_t>(v)); break;
        case TFieldType::ftLargeint: ttt.SetValue(rec, field, static_cast<int64_t>(v)); break;
        default: ttt.SetValue(rec, field, v); break;
        }
    };
    const auto numeric = [&ttt](int32_t field) {
        const TFieldType t = ttt.Field(field).DataType;
        return t == TFieldType::ftInteger || t == TFieldType::ftLargeint || t == TFieldType::ftFloat;
    };
    if (!std::all_of(std::begin(f), std::end(f), numeric))
        return;
    while (NextElemTyp(1 << epline1)) {
        if (!GetGrTelo())
            continue;
        const GtPolyl1& p = R.gt.p1;
        for (int32_t i = p.PoradiP > 1 ? 2 : 1; i <= p.vrch; ++i) {
            const GtVrchol1& v = p.v[i - 1];
            const TBoYX yx = v.p.yx;
            const TDPoint w = ToWorld(yx);
            const double row[] = {double(static_cast<uint16_t>(p.IDUseku)), double(p.PoradiP), double(i),
                                  double(v.p.cb.bo), double(v.p.cb.ku), double(v.id), w.X, w.Y, v.p.zb * 0.001};
            const int32_t rec = ttt.Append();
            for (size_t k = 0; k < 9; ++k)
                put(rec, f[k], row[k]);
        }
    }
}

// Passwords

void TGre_Obj::HesloKod(uint16_t htyp, const std::string& tx) {
    (htyp == 0x8000 ? ge0.v.Hes_Edi : ge0.v.Hes_Vis) = Xoruj(Zabal(tx), ge0.v.xor1);
}

std::string TGre_Obj::HesloDeKod(uint16_t htyp) const {
    const GtHeslo h = Xoruj(htyp == 0x8000 ? ge0.v.Hes_Edi : ge0.v.Hes_Vis, ge0.v.xor1);
    const uint16_t w[] = {static_cast<uint16_t>(h[0] | h[1] << 8), static_cast<uint16_t>(h[2] | h[3] << 8),
                          static_cast<uint16_t>(h[4] | h[5] << 8)};
    return Rad50WordsToStr(w);
}

bool TGre_Obj::TestHeslo(uint16_t w, const std::string& heslo) const {
    const GtHeslo stored = w == 0x8000 ? ge0.v.Hes_Edi : ge0.v.Hes_Vis;
    return Xoruj(Zabal(heslo), ge0.v.xor1) == stored;
}

void TGre_Obj::VychoziHlavicka() {
    GtVykres& v = ge0.v;
    v.ome = {18, 32, 2, '-', '-'};
    v.pcb = {2, 32, 0, 0, {0, 0, 0}};
    v.pvy = {82, 32, 50, 0};
    v.txs = {2, 160, 0};
    v.sra = {10, 0, 50};
    v.spo = {0, 0, 1, 9};
    v.lin = {-5, 9};
    v.tuz = {30, 0, 5000};
    v.sha = GtDefShape{};
    v.sha.Jm[0] = 4;
    std::memcpy(v.sha.Jm + 1, "1.01", 4);
    v.sha.vel = 100;
    v.Gs_Stat = 13;
    v.xor1 = Nahodny();
    HesloKod(0x8000, GreSettings().HesloEdit);
    HesloKod(0x4000, GreSettings().HesloView);
}

} // namespace tarvo
