// The drawing as the older program's ASCII exchange files: a drawing prescription per object group, the
// locality file, the coordinate list and the text list.
#include "formats/gre/dKdObj.h"

#include "display/DMapType.h" // ObrCbToStr, DekodujBajtKodu
#include "foundation/DPomUtil.h" // TProgressRun
#include "foundation/DStream_TxFile.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

namespace tarvo {

namespace {

using platform::Format;

// A member set for the conversion and put back as it was when it ends.
template <class T> struct TObnov {
    T& v;
    const T was;
    TObnov(T& x, T now) : v(x), was(x) { v = now; }
    ~TObnov() { v = was; }
};

std::string BezMezer(std::string s) {
    std::erase(s, ' ');
    return s;
}

// A file of an earlier conversion that this one does not write again.
void ZrusStary(const std::string& jm) {
    std::error_code ec;
    if (!std::filesystem::remove(jm, ec) && ec)
        throw platform::Exception("Soubor nelze smazat " + jm);
}

int32_t SkupinaBodu(const TUzObr& u) {
    return int32_t(uint32_t(u.pbod) >> 16);
}

// The prescription files of one walk: the open one, its group, the group announced in it.
struct TPredpis {
    std::string Jmeno;
    std::vector<std::string> Radky;
    int32_t Skupina = -1;    // index in SkObr
    int32_t Ohlasena = -1;   // group number announced, -1 none yet
    int32_t VlastniCis = -1; // the file's own group number

    void Zavri() {
        if (Skupina < 0)
            return;
        Radky.push_back("/");
        WriteTextFile(Jmeno, [&](TxFile& f) {
            for (const std::string& r : Radky)
                f.WritelnA(r);
        });
        Radky.clear();
    }
};

} // namespace

std::string TObrN::TxElemToGTX() const {
    return Format("K=%d fObr=%d C=%d R=%0.2f V=%0.2f Y=%0.3f X=%0.3f T=%s",
                  {int32_t(elemrec.ekat), int32_t(elemrec.font & 15), KodZarovnani(elemrec.font),
                   elemrec.txfi / 100.0, elemrec.txvel / 100.0,
                   elemrec.yxtx.yb / 1000.0, elemrec.yxtx.xb / 1000.0, ElemTx});
}

void TObrN::ObrToAsc(const std::string& Folder) {
    const std::string dir = platform::IncludeTrailingPathDelimiter(Folder);
    // Every object and text; the caller's way of reading and its text position come back afterwards, also on
    // a failure.
    const TObnov bezLimitu(Cti_Bez_Limit, true);
    const TObnov textPoz(poze, poze);

    // The groups that hold parcels of the first category.
    std::vector<bool> znacka(SkObr.size(), false);
    StartObjekty(LimKr);
    while (NextObjekt())
        if (Objekt.okat == -1)
            znacka[size_t(SkObrM[size_t(iSkupM)].iSkObr)] = true;

    TGseStream body;
    TPredpis p;
    const TProgressRun predpisy("Předpisy kresby", nObj);
    StartObjekty(LimKr);
    while (NextObjekt()) {
        predpisy.Step();
        const int32_t g = SkObrM[size_t(iSkupM)].iSkObr;
        const TSkObr& s = SkObr[size_t(g)];
        const uint16_t sku = uint16_t(uint32_t(s.ssku) & 0xFFFF), sna = uint16_t(uint32_t(s.ssku) >> 16);
        if (g != p.Skupina) {
            p.Zavri();
            const std::string klic = Format("%d%4.4d", {int32_t(sku), int32_t(sna)});
            p.Jmeno = dir + klic + ".PRE";
            p.Skupina = g;
            p.Ohlasena = -1;
            p.VlastniCis = s.scis;
            p.Radky.push_back(klic);
            if (Objekt.okat != -9) {
                p.Radky.push_back("-9");
                p.Radky.push_back("0");
            }
        }
        const TObjObr& o = Objekt;
        std::string r = Format("%d", {int32_t(o.okat)});
        if (o.okat != -4)
            r += " " + BezMezer(ObrCbToStr(o.ocisl));
        if (o.okul != 0 && !(o.okul == 13 && o.okat == -4))
            r += Format("%3d", {int32_t(o.okul)});
        if (o.ovnej != 0)
            r += " -" + BezMezer(ObrCbToStrEx(o.ovnej, znacka[size_t(g)]));
        if (o.oid != 0)
            r += Format(" ;ID=%d", {int32_t(o.oid)});
        p.Radky.push_back(r);

        int32_t styl = -1, kruh3 = 0;
        for (size_t k = 0; k < UzObr.size(); ++k) {
            const TUzObr& u = UzObr[k];
            if (u.pbod <= 0) {
                p.Radky.push_back("0");
                styl = -1;
                kruh3 = 0;
                continue;
            }
            const GseTklc cb = GetCisBod(u);
            GseRec rec;
            rec.Ys = u.b.yb;
            rec.Xs = u.b.xb;
            rec.Zs = u.z;
            body.AddBod(cb, rec);

            const int32_t grp = SkupinaBodu(u);
            std::string cislo;
            bool jednaSkupina = true;
            for (size_t j = k + 1, n = 0; j < UzObr.size() && n < 3 && UzObr[j].pbod > 0; ++j, ++n)
                jednaSkupina = jednaSkupina && SkupinaBodu(UzObr[j]) == grp;
            if (grp == p.Ohlasena) {
                cislo = Format("%d", {int32_t(cb.bo)});
            } else if (jednaSkupina) {
                if (p.Ohlasena >= 0 || grp != p.VlastniCis)
                    p.Radky.push_back(GseTklcToStr({cb.ku, cb.na, 0}));
                p.Ohlasena = grp;
                cislo = Format("%d", {int32_t(cb.bo)});
            } else if (cb.ku == sku && cb.na != 0) {
                cislo = Format("%d%4.4d", {int32_t(cb.na), int32_t(cb.bo)});
            } else {
                cislo = GseTklcToStr(cb);
            }
            const int32_t geo = std::abs(u.pgeo);
            kruh3 = geo == 3 ? kruh3 + 1 : 0;
            if (o.okat == -9) {
                if (u.pgeo != 1)
                    cislo += Format(" %d", {int32_t(u.pgeo)});
            } else {
                if (u.pznb)
                    cislo += " " + JmenoZnacky(1, u.pznb);
                if (u.pstc != styl) {
                    cislo += Format(" %d", {DekodujBajtKodu(u.pstc)});
                    styl = u.pstc;
                }
                if (u.pgeo != 1 && kruh3 != 3)
                    cislo += Format(" %d", {int32_t(u.pgeo)});
                if (u.pzns)
                    cislo += " " + JmenoZnacky(2, u.pzns);
            }
            if (kruh3 == 3) // the circle is whole: its other records say nothing more
                while (k + 1 < UzObr.size() && UzObr[k + 1].pbod > 0)
                    ++k;
            else if (geo == 4 && k + 1 < UzObr.size() && UzObr[k + 1].pbod > 0)
                cislo += Format(" %0.3f", {UzObr[++k].pbod / 1000.0});
            p.Radky.push_back(cislo);
        }
    }
    p.Zavri();

    // The locality with the symbol library and prescription kind filled in, then a record per territory
    // part of the object groups, the marked ones first.
    TObrLokalita l;
    ReadAt(int64_t(sizeof(TObrRec)), &l, int64_t(sizeof l));
    if (l.znx.Len == 0)
        l.znx.Assign("ZNAN");
    if (l.predpis.Len == 0)
        l.predpis.Assign("PRE");
    std::vector<uint8_t> lok(reinterpret_cast<const uint8_t*>(&l), reinterpret_cast<const uint8_t*>(&l) + sizeof l);
    std::set<std::pair<int32_t, int32_t>> casti; // (unmarked, ku)
    for (const TSkObrM& m : SkObrM)
        casti.insert({znacka[size_t(m.iSkObr)] ? 0 : 1, int32_t(uint32_t(SkObr[size_t(m.iSkObr)].ssku) & 0xFFFF)});
    for (const auto& [neznacena, ku] : casti) {
        uint8_t z[54] = {};
        const uint16_t w = uint16_t(ku);
        std::memcpy(z, &w, 2);
        std::memcpy(z + 2, "\x09" "123456789", 10);
        z[47] = 1;
        z[48] = neznacena ? 0 : 1;
        lok.insert(lok.end(), z, z + sizeof z);
    }
    platform::WriteFileAtomic(dir + "LOKALITA.DEF",
                              std::string_view(reinterpret_cast<const char*>(lok.data()), lok.size()));

    // The locality's name from the file, as one name part of our own.
    std::string jm = AnsiToUtf8(lokalita);
    while (!jm.empty() && jm.back() == ' ')
        jm.pop_back();
    jm = platform::SafeFileNameComponent(jm);
    // A list or text file of an earlier drawing of that locality does not stay beside this set.
    const std::string sou = dir + jm + ".SOU", gtx = dir + jm + ".GTX";
    {
        const TProgressRun seznam("Seznam souřadnic", 0);
        body.DelDuplCB();
        if (body.Count() > 0)
            body.SaveToAsc(sou);
        else
            ZrusStary(sou);
    }
    if (PocetTextu() == 0) {
        ZrusStary(gtx);
        return;
    }
    const TProgressRun texty("Texty", 0);
    poze = 0;
    WriteTextFile(gtx, [&](TxFile& f) {
        while (NextGrElement())
            f.WritelnA(TxElemToGTX());
    });
}

} // namespace tarvo
