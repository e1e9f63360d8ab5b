#include "export/drawing/LyxObr_Rodiny.h"

#include "export/drawing/KrSkup.h"    // CtiObjObr
#include "export/drawing/SkupCisla.h" // ObrPrilisVelky
#include "formats/gre/dKdObj.h"       // TObjObr, TUzObr
#include "foundation/DStream_RecFile.h"
#include "platform/Exception.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <vector>

namespace tarvo {

namespace {

constexpr uint8_t Pripojen = 99; // oerr of a deferred object once attached
static_assert(RodinaMaxUz <= ObrMaxUzly, "the readers read every object the export writes");

std::unique_ptr<TFile_Rec> NovySoubor() {
    return std::make_unique<TFile_Rec>("$.$", fmCreate, 0, int32_t(sizeof(TObjObr)), styBuffered);
}

// The number of the object that encloses it, else its own; 0 for none.
int32_t Klic(const TObjObr& o) {
    return o.ovnej != 0 ? o.ovnej : o.ocisl;
}

template <class T> CompareType Por(T a, T b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// By key, objects without one last; the enclosing object first at its key; then by descending category.
CompareType PodleKlice(const void* p1, const void* p2) {
    const TObjObr& a = *static_cast<const TObjObr*>(p1);
    const TObjObr& b = *static_cast<const TObjObr*>(p2);
    const int32_t ka = Klic(a), kb = Klic(b);
    if (CompareType c = Por(ka == 0, kb == 0))
        return c;
    if (CompareType c = Por(ka, kb))
        return c;
    if (CompareType c = Por(a.ocisl != ka, b.ocisl != kb))
        return c;
    return Por(b.okat, a.okat);
}

CompareType PodleVnejsiho(const void* p1, const void* p2) {
    const TObjObr& a = *static_cast<const TObjObr*>(p1);
    const TObjObr& b = *static_cast<const TObjObr*>(p2);
    if (CompareType c = Por(a.ovnej, b.ovnej))
        return c;
    return Por(a.okat, b.okat);
}

// The first record of the deferred file (sorted by ovnej) with that enclosing number, else past the end.
int32_t PrvniVnejsi(TFile_Rec& f, int32_t ovnej) {
    int32_t lo = 1, hi = f.NumRec() + 1;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (CtiObjObr(f, mid).ovnej < ovnej)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// One attaching pass: the current file copied into a new one, family by family anew, the deferred
// objects whose enclosing object it meets appended after that object. The family count comes back in n,
// whether any deferred object was attached in pripojeno.
std::unique_ptr<TFile_Rec> Pripoj(TFile_Rec& cur, TFile_Rec& odl, int32_t& n, bool& pripojeno) {
    auto vys = NovySoubor();
    n = 0;
    pripojeno = false;
    int32_t pos = 0;
    for (int32_t i = 1; i <= cur.NumRec(); ++i) {
        TObjObr o = CtiObjObr(cur, i);
        if (o.ocisl <= 0 || o.ovnej != 0) {
            o.ocp = n;
            o.oid = ++pos;
        } else {
            o.ocp = ++n;
            o.oid = 0;
            pos = 0;
        }
        vys->AddRec(&o);
        if (o.okat < -2 || o.ocisl < 1)
            continue;
        for (int32_t j = PrvniVnejsi(odl, o.ocisl); j <= odl.NumRec(); ++j) {
            TObjObr d = CtiObjObr(odl, j);
            if (d.ovnej != o.ocisl)
                break;
            if (d.oerr == Pripojen)
                continue; // attached already, after an object of the same number
            d.oerr = Pripojen;
            odl.WriteRecNum(&d, j);
            pripojeno = true;
            d.ocp = n;
            d.oid = ++pos;
            vys->AddRec(&d);
        }
    }
    return vys;
}

} // namespace

int32_t SeradObjekty(std::unique_ptr<TFile_Rec>& Obj) {
    Obj->Sort(TSortComp(PodleKlice));
    auto rodiny = NovySoubor(), odlozene = NovySoubor(), samotne = NovySoubor();
    bool jeE = false;
    int32_t E = 0, n = 0, pos = 0;
    for (int32_t i = 1; i <= Obj->NumRec(); ++i) {
        TObjObr o = CtiObjObr(*Obj, i);
        if (o.ovnej != 0) {
            if (jeE && o.ovnej == E) {
                o.ocp = n;
                o.oid = ++pos;
                rodiny->AddRec(&o);
            } else {
                odlozene->AddRec(&o);
            }
        } else if (o.ocisl >= 1) {
            jeE = true;
            E = o.ocisl;
            o.ocp = ++n;
            o.oid = 0;
            pos = 0;
            rodiny->AddRec(&o);
        } else {
            samotne->AddRec(&o);
        }
    }

    // The unattached ones keep their order from pass to pass; a pass that attaches nothing leaves the
    // next one nothing new to meet.
    odlozene->Sort(TSortComp(PodleVnejsiho));
    bool pripojeno = true;
    int32_t pruchod = 0;
    for (; pruchod < MaxPripojeni && odlozene->NumRec() > 0 && pripojeno; ++pruchod) {
        rodiny = Pripoj(*rodiny, *odlozene, n, pripojeno);
        auto zbyle = NovySoubor();
        for (int32_t j = 1; j <= odlozene->NumRec(); ++j) {
            const TObjObr d = CtiObjObr(*odlozene, j);
            if (d.oerr != Pripojen)
                zbyle->AddRec(&d);
        }
        odlozene = std::move(zbyle);
    }

    for (int32_t i = 1; i <= samotne->NumRec(); ++i) {
        TObjObr o = CtiObjObr(*samotne, i);
        o.ocp = ++n;
        o.oid = 0;
        rodiny->AddRec(&o);
    }
    Obj = std::move(rodiny);
    return pruchod;
}

namespace {

constexpr int32_t Zadny = -1;

struct TRodina {
    std::vector<TObjObr> ob;
    std::vector<size_t> uz0; // each object's first vertex record in uz
    std::vector<TUzObr> uz;
    std::vector<int32_t> rodic; // index of the parent head, Zadny for none
    std::vector<bool> vzato;

    bool Hlava(size_t i) const { return ob[i].okat >= -3; }
};

void NactiRodinu(TFile_Rec& Obj, platform::TStream& Uz, int32_t& i, TRodina& r) {
    r.ob.clear();
    r.uz0.clear();
    r.uz.clear();
    const int32_t ocp = CtiObjObr(Obj, i).ocp;
    for (; i <= Obj.NumRec(); ++i) {
        const TObjObr o = CtiObjObr(Obj, i);
        if (o.ocp != ocp)
            break;
        if (int32_t(r.ob.size()) >= RodinaMaxObj || int32_t(r.uz.size()) + o.onobr > RodinaMaxUz)
            throw platform::Exception(ObrPrilisVelky);
        r.ob.push_back(o);
        r.uz0.push_back(r.uz.size());
        r.uz.resize(r.uz.size() + o.onobr);
        if (o.onobr > 0) {
            Uz.SetPosition(o.oobr);
            Uz.ReadBuffer(&r.uz[r.uz0.back()], int32_t(o.onobr * sizeof(TUzObr)));
        }
    }
    const size_t n = r.ob.size();
    r.rodic.assign(n, Zadny);
    r.vzato.assign(n, false);
    std::unordered_map<int32_t, int32_t> hlavy;  // number -> the first head of category -2 or above
    std::unordered_map<int32_t, int32_t> vnitrni; // number -> later objects below -3 inside it
    for (size_t k = 0; k < n; ++k)
        if (r.ob[k].okat >= -2)
            hlavy.try_emplace(int32_t(r.ob[k].ocisl), int32_t(k));
    for (size_t k = n; k-- > 0;) {
        TObjObr& o = r.ob[k];
        if (o.okat >= -3)
            continue;
        const auto h = o.ovnej != 0 ? hlavy.find(int32_t(o.ovnej)) : hlavy.end();
        if (h != hlavy.end())
            r.rodic[k] = h->second;
        const auto v = vnitrni.find(int32_t(o.ocisl));
        o.ovnit = uint8_t(v == vnitrni.end() ? 0 : std::min(v->second, 255));
        ++vnitrni[int32_t(o.ovnej)];
    }
}

// The next selection: the untaken objects without parent before the first untaken head, that head, and
// the untaken objects after it whose parent it is.
std::vector<size_t> Vyber(TRodina& r) {
    std::vector<size_t> v;
    const size_t n = r.ob.size();
    size_t h = 0;
    for (; h < n && (r.vzato[h] || !r.Hlava(h)); ++h)
        if (!r.vzato[h] && r.rodic[h] == Zadny)
            v.push_back(h);
    if (h < n) {
        v.push_back(h);
        for (size_t k = h + 1; k < n; ++k)
            if (!r.vzato[k] && r.rodic[k] == int32_t(h))
                v.push_back(k);
    }
    for (size_t k : v)
        r.vzato[k] = true;
    return v;
}

} // namespace

void TvorRodiny(TFile_Rec& Obj, platform::TStream& Uz, TFile_Rec& Vys, platform::TStream& UzVys) {
    TRodina r;
    int32_t s = 0, pos = 0;
    std::vector<TUzObr> uz;
    for (int32_t i = 1; i <= Obj.NumRec();) {
        NactiRodinu(Obj, Uz, i, r);
        if (r.ob.front().oid == 0) {
            ++s;
            pos = 0;
        }
        for (std::vector<size_t> v = Vyber(r); !v.empty(); v = Vyber(r)) {
            TObjObr& prvni = r.ob[v.front()];
            if (prvni.okat >= -2 && prvni.opopis &&
                std::any_of(v.begin() + 1, v.end(), [&](size_t k) { return r.ob[k].opopis != 0; }))
                prvni.opopis = 0;
            for (size_t a = 0; a < v.size();) {
                TObjObr o = r.ob[v[a]];
                const TUzObr* u0 = r.uz.data() + r.uz0[v[a]];
                uz.assign(u0, u0 + o.onobr);
                size_t b = a + 1;
                if (o.okat < -4)
                    for (; b < v.size() && r.ob[v[b]].okat == o.okat; ++b) {
                        const TObjObr& d = r.ob[v[b]];
                        if (!uz.empty() && uz.back().pbod == -3)
                            uz.back().pbod = -1;
                        const TUzObr* d0 = r.uz.data() + r.uz0[v[b]];
                        uz.insert(uz.end(), d0, d0 + d.onobr);
                        SlucLimity(d.olim, o.olim);
                    }
                else if (o.ovym != 0)
                    o.otyp = 2;
                if (int32_t(uz.size()) > RodinaMaxUz)
                    throw platform::Exception(ObrPrilisVelky);
                o.onobr = uint16_t(uz.size());
                const int64_t at = UzVys.Position();
                if (at > INT32_MAX - int64_t(uz.size() * sizeof(TUzObr)))
                    throw platform::Exception(ObrPrilisVelky);
                o.oobr = int32_t(at);
                o.ocp = s;
                o.oid = pos++;
                if (!uz.empty())
                    UzVys.WriteBuffer(uz.data(), int32_t(uz.size() * sizeof(TUzObr)));
                Vys.AddRec(&o);
                a = b;
            }
        }
    }
}

} // namespace tarvo
