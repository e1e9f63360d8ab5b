/*
 * Builds an OBR file front to back in one pass, noting in the header record where each block
 * begins, and then returns to fill in what was unknown at first. Two things are written late: the
 * group table, whose object positions appear only while the objects are written, and the header at
 * position 0. Objects and their vertex records form two consecutive blocks, so the vertex records
 * wait in a temporary stream until the last object is out. The order of the steps in ZapisSoubor
 * is therefore the layout of the file, and each offset must be taken just before its block is
 * written. Any failure is raised as an exception, which ends the writing.
 */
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

// The whole string must be consumed, so "12a" fails although its start is a number.
// std::from_chars takes no leading plus sign or blank.
template <class T> bool Cislo(const std::string& s, T& v) {
    const char* end = s.data() + s.size();
    const auto [p, ec] = std::from_chars(s.data(), end, v);
    return ec == std::errc() && p == end;
}

TObrLokalita Lokalita(const TObrVstup& v) {
    TObrLokalita b;
    b.jmeno.Assign(Utf8ToAnsi(v.Lokalita));
    b.nuly.Assign("000000");
    const std::string popis = Utf8ToAnsi(v.Popis);
    b.popis.Assign(popis.empty() ? std::string("VYKRES QYD") : popis.substr(0, 39));
    b.typ3 = 3;
    b.Je_to_Krovak = 1; // S-JTSK
    // The negated comparison also catches NaN: a scale of 0, 1.5 or NaN gives 1000, 2000 stays
    // 2000, and 70000 is held at 65535 so that it fits the 16-bit field.
    b.MerMap = !(v.Meritko >= 2) ? 1000 : uint16_t(std::min(std::round(v.Meritko), 65535.0));
    DoubleToReal48(std::numbers::pi / 2, b.lokalita_fi);
    b.znx.Assign("ZNAN");
    b.predpis.Assign("PRE");
    b.fi = float(std::numbers::pi / 2);
    b.jedna = 1;
    return b;
}

void ZapisFont(platform::TStream& f, const TShxOldObj* font) {
    if (!font)
        throw platform::Exception("Chybí písmo výkresu OBR");
    TObrShxHlava h;
    // The header computed here also supplies the two lengths written below, so a reader can find
    // the end of each part from delpop and deltab.
    if (!ObrShxHlava(font->oshx, h))
        throw platform::Exception("Chybné písmo " + font->oshx.jmeno);
    f.WriteBuffer(&h, sizeof h);
    f.WriteBuffer(font->oshx.ShxPop.data(), h.delpop);
    f.WriteBuffer(font->oshx.TS.data(), h.deltab);
}

// A text justified by the upper bits of its font byte goes from its justification point to its start.
void NaZacatek(TGrElement_MP& e) {
    // Bits 4 and 5 of the font byte count half text lengths and bits 6 and 7 half heights: 0x50
    // means one half of each, and 0 above the low four bits means the text already stands at its
    // start. The byte keeps these bits afterwards, so a second call on the same element would move
    // it again.
    if (e.etyp != txtt || (e.font & 0xF0) == 0)
        return;
    // The size is held in hundredths and the angle in hundredths of a degree, while the
    // coordinates are in thousandths; hence the factors here and the multiplication by 1000 before
    // rounding.
    const double G = e.txvel * 0.01 * 0.001;
    const double h = G * e.txdel * 0.5 * ((e.font >> 4) & 3), vy = G * 0.5 * (e.font >> 6);
    const double l = std::sqrt(h * h + vy * vy);
    const double a = 3 * std::numbers::pi / 2 - e.txfi * 0.01 * std::numbers::pi / 180 - ArcTan2Pos(vy, h);
    const TBoYX p = e.yxtx;
    e.yxtx.xb = RoundInt((p.xb * 0.001 + l * std::cos(a)) * 1000);
    e.yxtx.yb = RoundInt((p.yb * 0.001 + l * std::sin(a)) * 1000);
}

// Object records go straight to f and vertex records to uzly, with oobr computed in advance from
// Obr_uz. If the first two objects have 3 and 5 vertex records, they get Obr_uz and Obr_uz plus 3
// record sizes, and the third gets Obr_uz plus 8.
void ZapisObjekty(platform::TStream& f, TObrRec& r, const TObrVstup& v) {
    TSkupCisla& sk = *v.SkCis;
    TBufStream uzly("$.$", fmCreate, 1 << 16);
    std::vector<TUzObr> buf;
    int64_t oobr = r.Obr_uz;
    int32_t hotovo = 0;
    const int32_t vse = v.Obj->NumRec();
    for (const TKrSkup& s : v.SkCol->Items()) {
        int16_t scis = 0;
        // The group key is the two 16-bit halves of ssku, low half first: 0x00020005 is looked up
        // as 5 and 2. Objects of a group that is not found are not written, which the count at the
        // end turns into an exception.
        if (s.Empty() || !sk.HledejSkup(TSkcMemD{uint16_t(uint32_t(s.ssku) & 0xFFFF), uint16_t(uint32_t(s.ssku) >> 16)},
                                         scis, false))
            continue;
        if (s.ob.size() > UINT16_MAX)
            throw platform::Exception(ObrPrilisVelky);
        // The entry is filled only in memory here; ZapisSoubor writes the table a second time once
        // all groups have their position and count.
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
            // The sum is formed in 64 bits and tested before it is narrowed, because oobr is a
            // signed 32-bit offset.
            if (oobr + int64_t(buf.size() * sizeof(TUzObr)) > INT32_MAX)
                throw platform::Exception(ObrPrilisVelky);
            o.oobr = int32_t(oobr);
            oobr += int64_t(buf.size() * sizeof(TUzObr));
            // These fields served to order the objects into families; the written record carries
            // zeros instead.
            o.ocp = 0;
            o.oid = 0;
            o.oerr = 0;
            if (o.okat < -4)
                o.ovnej = 0;
            f.WriteBuffer(&o, sizeof o);
            if (!buf.empty())
                uzly.WriteBuffer(buf.data(), int32_t(buf.size() * sizeof(TUzObr)));
            if (++hotovo % 1000 == 0 && v.Progress)
                v.Progress(hotovo, vse);
        }
    }
    // Every object where Obr_uz counted it, else the vertex offsets would not hold.
    if (hotovo != vse)
        throw platform::Exception("Objekty výkresu OBR nejsou všechny ve skupinách");
    // With exactly vse object records written, f now stands at Obr_uz, so the vertex records land
    // where the oobr values point.
    f.CopyFrom(uzly, 0, 1 << 20);
}

void ZapisTexty(platform::TStream& f, TObrRec& r, TKt2TxElem* mtx) {
    r.Obr_tx = 0;
    r.elem_poc = 0;
    if (!mtx || mtx->Hdr().elem_po < 1)
        return;
    // An offset of 0 in the header stands for a drawing without texts, so the position is set only
    // after the test above.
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
    const TObrLokalita lok = Lokalita(v);
    f.WriteBuffer(&lok, sizeof lok);
    r.Obr_lim = v.LimData;

    r.obr_tca = int32_t(f.Position());
    r.obr_nca = NejvyssiTypCary(*v.TypyCar);
    f.WriteBuffer(v.TypyCar, sizeof *v.TypyCar);

    TSkupCisla& sk = *v.SkCis;
    r.obr_sku = int32_t(f.Position());
    r.Obr_nsk = uint16_t(sk.nSkup);
    // This first writing reserves the space and moves f on. The number of groups must not change
    // before the second writing, or the table would run into the fonts.
    f.WriteBuffer(&sk.SkObr[1], int32_t(sizeof(TSkObr)) * sk.nSkup);

    r.obr_shx = int32_t(f.Position());
    ZapisFont(f, v.Shx[0]);
    r.obr_ces = int32_t(f.Position());
    // Both fonts lie one behind the other from obr_ces; the second is reached only by passing over
    // the first.
    ZapisFont(f, v.Shx[1]);
    ZapisFont(f, v.Shx[2]);

    r.obr_znx = int32_t(f.Position());
    obr.ZapisZnxOld(v.Znx);
    if (v.Znx) {
        r.obr_znb = v.Znx->nznb;
        r.obr_zns = v.Znx->nzns;
    }

    r.Obr_obj = int32_t(f.Position());
    if (int64_t(r.Obr_obj) + int64_t(sizeof(TObjObr)) * v.Obj->NumRec() > INT32_MAX)
        throw platform::Exception(ObrPrilisVelky);
    // The vertex block's start follows from the object count alone, which is why it can be known
    // before a single object is written.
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

// All lengths share one pool, and start counts from 1. The lines "1 2.5 1" and "3 4" give the pool
// 250, 100, 400, type 1 with start 1 and count 2, and type 3 with start 3 and count 1. Lines that
// do not begin with a whole number are passed over as remarks.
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
        TTypyCar::TTyp& typ = t.typ[n - 1];
        typ.start = int16_t(i + 1);
        typ.count = 0;
        while (tokens >> tok) {
            double d = 0;
            // Written as a negated comparison so that NaN is refused too. The pool limit is tested
            // before the store below, so index 300 is never written.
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
        // The object lives only inside this function, so it is destroyed before the finished file
        // takes the target's place.
        const std::unique_ptr<TObrN> obr = TObrN::CreateNew(jm);
        ZapisSoubor(*obr, v);
        hlava = obr->ObrRec;
    });
    return hlava;
}

} // namespace tarvo
