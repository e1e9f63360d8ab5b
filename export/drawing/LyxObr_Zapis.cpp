#include "export/drawing/LyxObr_Zapis.h"

#include "export/drawing/KrSkup.h"
#include "export/drawing/Kt2TxElem.h"
#include "export/drawing/SkupCisla.h"
#include "formats/gre/dKdObj.h"
#include "formats/shx/Dshx.h"
#include "formats/shx/Dshx_Znx.h"
#include "foundation/DMath.h"
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/Real48.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Exception.h"
#include "platform/Files.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <sstream>
#include <vector>

namespace tarvo {

namespace {

[[noreturn]] void ChybnyTypCar() {
    throw platform::Exception("Chybný soubor TYPCAR.DEF");
}

template <class T> bool Cislo(const std::string& s, T& v) {
    const char* end = s.data() + s.size();
    const auto [p, ec] = std::from_chars(s.data(), end, v);
    return ec == std::errc() && p == end;
}

// A short string: its length byte and at most max characters.
void KratkyRetezec(uint8_t* at, const std::string& s, size_t max) {
    const size_t n = std::min(s.size(), max);
    at[0] = uint8_t(n);
    std::memcpy(at + 1, s.data(), n);
}

std::vector<uint8_t> Lokalita(const TObrVstup& v) {
    std::vector<uint8_t> b(sizeof(TObrLokalita), 0);
    KratkyRetezec(&b[0], Utf8ToAnsi(v.Lokalita), 6);
    KratkyRetezec(&b[94], "000000", 6);
    const std::string popis = Utf8ToAnsi(v.Popis);
    KratkyRetezec(&b[101], popis.empty() ? "VYKRES QYD" : popis, 39);
    b[142] = 3;
    b[143] = 1; // S-JTSK
    const uint16_t mer = v.Meritko < 2 ? 1000 : uint16_t(std::min(std::round(v.Meritko), 65535.0));
    std::memcpy(&b[144], &mer, 2);
    DoubleToReal48(std::numbers::pi / 2, &b[146]);
    KratkyRetezec(&b[182], "ZNAN", 8);
    KratkyRetezec(&b[195], "PRE", 3);
    const float fi = float(std::numbers::pi / 2);
    std::memcpy(&b[199], &fi, 4);
    b[203] = 1;
    return b;
}

void ZapisFont(platform::TStream& f, const TShxOldObj* font) {
    if (!font)
        throw platform::Exception("Chybí písmo výkresu OBR");
    const TShxOldRec& o = font->oshx;
    if (o.delpop > o.ShxPop.size() || o.deltab > o.TS.size())
        throw platform::Exception("Chybné písmo " + o.jmeno);
    TObrShxHlava h{};
    KratkyRetezec(h.jmeno, Utf8ToAnsi(o.jmeno), 8);
    h.min = o.min;
    h.max = o.max;
    h.pocet = o.pocet;
    h.delpop = o.delpop;
    h.deltab = o.deltab;
    const uint16_t typ = o.typ;
    std::memcpy(h.kept + 4, &typ, 2);
    f.WriteBuffer(&h, sizeof h);
    f.WriteBuffer(o.ShxPop.data(), o.delpop);
    f.WriteBuffer(o.TS.data(), o.deltab);
}

// A text justified by the upper bits of its font byte goes from its justification point to its start.
void NaZacatek(TGrElement_MP& e) {
    if (e.etyp != txtt || (e.font & 0xF0) == 0)
        return;
    const double G = e.txvel * 0.01 * 0.001;
    const double h = G * e.txdel * 0.5 * ((e.font >> 4) & 3), vy = G * 0.5 * (e.font >> 6);
    const double l = std::sqrt(h * h + vy * vy);
    const double a = 3 * std::numbers::pi / 2 - e.txfi * 0.01 * std::numbers::pi / 180 - ArcTan2Pos(vy, h);
    const TBoYX p = e.yxtx;
    e.yxtx.xb = RoundInt((p.xb * 0.001 + l * std::cos(a)) * 1000);
    e.yxtx.yb = RoundInt((p.yb * 0.001 + l * std::sin(a)) * 1000);
}

void ZapisObjekty(platform::TStream& f, TObrRec& r, const TObrVstup& v) {
    TSkupCisla& sk = *v.SkCis;
    TBufStream uzly("$.$", fmCreate, 1 << 16);
    std::vector<TUzObr> buf;
    int64_t oobr = r.Obr_uz;
    int32_t hotovo = 0;
    const int32_t vse = v.Obj->NumRec();
    for (const TKrSkup& s : v.SkCol->Items()) {
        int16_t scis = 0;
        if (s.Empty() || !sk.HledejSkup(TSkcMemD{uint16_t(uint32_t(s.ssku) & 0xFFFF), uint16_t(uint32_t(s.ssku) >> 16)},
                                         scis, false))
            continue;
        if (s.ob.size() > UINT16_MAX)
            throw platform::Exception(ObrPrilisVelky);
        TSkObr& g = sk.SkObr[size_t(sk.indexskup)];
        g.sobr = int32_t(f.Position());
        g.snobr = uint16_t(s.ob.size());
        for (const int32_t rec : s.ob) {
            TObjObr o = CtiObjObr(*v.Obj, rec);
            buf.resize(o.onobr);
            if (o.onobr > 0) {
                v.Uz->SetPosition(o.oobr);
                v.Uz->ReadBuffer(buf.data(), int32_t(buf.size() * sizeof(TUzObr)));
            }
            if (oobr + int64_t(buf.size() * sizeof(TUzObr)) > INT32_MAX)
                throw platform::Exception(ObrPrilisVelky);
            o.oobr = int32_t(oobr);
            oobr += int64_t(buf.size() * sizeof(TUzObr));
            o.ocp = 0;
            o.oid = 0;
            o.oerr = 0;
            if (o.okat < -4)
                o.ovnej = 0;
            f.WriteBuffer(&o, sizeof o);
            if (!buf.empty())
                uzly.WriteBuffer(buf.data(), int32_t(buf.size() * sizeof(TUzObr)));
            if (v.Progress && ++hotovo % 1000 == 0)
                v.Progress(hotovo, vse);
        }
    }
    std::vector<uint8_t> blok(1 << 20);
    const int64_t n = uzly.Size();
    uzly.SetPosition(0);
    for (int64_t at = 0; at < n;) {
        const int32_t k = int32_t(std::min<int64_t>(n - at, int64_t(blok.size())));
        uzly.ReadBuffer(blok.data(), k);
        f.WriteBuffer(blok.data(), k);
        at += k;
    }
}

void ZapisTexty(platform::TStream& f, TObrRec& r, TKt2TxElem* mtx) {
    r.Obr_tx = 0;
    r.elem_poc = 0;
    if (!mtx || mtx->Hdr().elem_po < 1)
        return;
    r.Obr_tx = int32_t(f.Position());
    r.elem_poc = mtx->Hdr().elem_po;
    const TGrElement0_MP head = mtx->Hdr();
    f.WriteBuffer(&head, sizeof head);
    for (int32_t i = 1; i <= r.elem_poc; ++i) {
        TGrElement_MP e;
        if (!mtx->ReadGrElement(e, i))
            throw platform::EReadError("Stream read error");
        NaZacatek(e);
        f.WriteBuffer(&e, sizeof e);
    }
}

void ZapisSoubor(TObrN& obr, const TObrVstup& v) {
    platform::TStream& f = obr.Vystup();
    TObrRec& r = obr.ObrRec;
    r.Obr_lok = int32_t(f.Position());
    const std::vector<uint8_t> lok = Lokalita(v);
    f.WriteBuffer(lok.data(), int32_t(lok.size()));
    r.Obr_lim = v.LimData;

    r.obr_tca = int32_t(f.Position());
    r.obr_nca = v.TypyCar->nca;
    f.WriteBuffer(v.TypyCar->typ, sizeof v.TypyCar->typ);
    f.WriteBuffer(v.TypyCar->pool, sizeof v.TypyCar->pool);

    TSkupCisla& sk = *v.SkCis;
    r.obr_sku = int32_t(f.Position());
    r.Obr_nsk = uint16_t(sk.nSkup);
    f.WriteBuffer(&sk.SkObr[1], int32_t(sizeof(TSkObr)) * sk.nSkup);

    r.obr_shx = int32_t(f.Position());
    ZapisFont(f, v.Shx[0]);
    r.obr_ces = int32_t(f.Position());
    ZapisFont(f, v.Shx[1]);
    ZapisFont(f, v.Shx[2]);

    r.obr_znx = int32_t(f.Position());
    obr.ZapisZnxOld();
    if (const std::unique_ptr<TZnxObj>& znx = ShxZnxCtx().ZnxSloty[1]) {
        r.obr_znb = znx->nznb;
        r.obr_zns = znx->nzns;
    }

    r.Obr_obj = int32_t(f.Position());
    if (int64_t(r.Obr_obj) + int64_t(sizeof(TObjObr)) * v.Obj->NumRec() > INT32_MAX)
        throw platform::Exception(ObrPrilisVelky);
    r.Obr_uz = r.Obr_obj + int32_t(sizeof(TObjObr)) * v.Obj->NumRec();
    ZapisObjekty(f, r, v);
    ZapisTexty(f, r, v.Mtx);

    f.SetPosition(r.obr_sku);
    f.WriteBuffer(&sk.SkObr[1], int32_t(sizeof(TSkObr)) * sk.nSkup);
    f.SetPosition(0);
    f.WriteBuffer(&r, sizeof r);
    obr.Vystup().Flush();
}

} // namespace

TTypyCar NactiTypCar(const std::string& fn) {
    std::string text;
    int err = 0;
    if (platform::ReadFileInto(fn, text, err) != platform::TReadFail::None)
        throw platform::Exception("Nenalezen soubor TYPCAR.DEF");
    TTypyCar t;
    int32_t i = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream tokens(line);
        std::string tok;
        int32_t n = 0;
        if (!(tokens >> tok) || !Cislo(tok, n))
            continue;
        if (n < 1 || n > 30)
            ChybnyTypCar();
        t.nca = int16_t(std::max<int32_t>(t.nca, n));
        TTypyCar::TTyp& typ = t.typ[n - 1];
        typ.start = int16_t(i + 1);
        typ.count = 0;
        while (tokens >> tok) {
            double d = 0;
            if (!Cislo(tok, d) || !(std::fabs(d * 100) <= INT16_MAX) || i >= 300)
                ChybnyTypCar();
            t.pool[i++] = int16_t(std::lround(d * 100));
            ++typ.count;
        }
    }
    return t;
}

TObrRec ZapisObr(const std::string& FileName, const TObrVstup& v) {
    TObrRec hlava{};
    platform::WriteFileAtomicByName(FileName, [&](const std::string& jm) {
        const std::unique_ptr<TObrN> obr = TObrN::CreateNew(jm);
        ZapisSoubor(*obr, v);
        hlava = obr->ObrRec;
    });
    return hlava;
}

} // namespace tarvo
