#include "export/drawing/KrSkup.h"

#include "export/drawing/SkupCisla.h"
#include "formats/gre/dKdObj.h" // TObjObr, TUzObr
#include "foundation/DStream_RecFile.h"
#include "platform/Exception.h"
#include "platform/Stream.h"

#include <cstdlib>
#include <utility>

namespace tarvo {

TObjObr CtiObjObr(TFile_Rec& f, int32_t rec) {
    TObjObr o;
    if (!f.ReadRecNum(o, rec))
        throw platform::EReadError("Stream read error");
    return o;
}

namespace {

// Which side of the middle line a family's vertices lie on.
struct TPulka {
    bool osaY = false; // the line runs across Y
    int32_t stred = 0;
    tLimita box;

    bool VPrvni(const TBoYX& b) const { return V(b) && (osaY ? b.yb : b.xb) <= stred; }
    bool VDruhe(const TBoYX& b) const { return V(b) && (osaY ? b.yb : b.xb) >= stred; }

private:
    bool V(const TBoYX& b) const {
        return b.yb >= box.lmin.yb && b.yb <= box.lmax.yb && b.xb >= box.lmin.xb && b.xb <= box.lmax.xb;
    }
};

TPulka Pulka(const tLimita& box) {
    TPulka p;
    p.box = box;
    const int64_t dy = int64_t(box.lmax.yb) - box.lmin.yb, dx = int64_t(box.lmax.xb) - box.lmin.xb;
    p.osaY = dx < dy;
    p.stred = p.osaY ? int32_t(box.lmin.yb + dy / 2) : int32_t(box.lmin.xb + dx / 2);
    return p;
}

bool Vejde(const TKrSkup& s) {
    return int32_t(s.ob.size()) <= SkupMaxObj && s.nUzSkup <= SkupMaxUz;
}

void Pridej(TKrSkup& s, int32_t rec, const TObjObr& o, bool boxObjektu) {
    s.ob.push_back(rec);
    s.nUzSkup += o.onobr;
    SlucLimity(o.olim, s.LimOb);
    if (boxObjektu)
        SlucLimity(o.olim, s.LimSk);
}

class TDelic {
public:
    TDelic(TFile_Rec& Obj, platform::TStream& Uz) : FObj(Obj), FUz(Uz) {}

    // The family's objects from the group's position at on, with the count of its vertices in each half.
    size_t Rodina(const TKrSkup& s, size_t at, const TPulka& p, std::vector<TObjObr>& rod, bool& prvni,
                  bool& druha) {
        rod.clear();
        prvni = druha = false;
        for (; at < s.ob.size(); ++at) {
            const TObjObr o = CtiObjObr(FObj, s.ob[at]);
            if (!rod.empty() && o.ocp != rod.front().ocp)
                break;
            rod.push_back(o);
            FBuf.resize(o.onobr);
            if (o.onobr == 0)
                continue;
            FUz.SetPosition(o.oobr);
            FUz.ReadBuffer(FBuf.data(), int32_t(FBuf.size() * sizeof(TUzObr)));
            for (size_t k = 0; k < FBuf.size(); ++k) {
                const TUzObr& u = FBuf[k];
                if (u.pbod <= 0)
                    continue; // part separator and end records carry no position
                prvni = prvni || p.VPrvni(u.b);
                druha = druha || p.VDruhe(u.b);
                if (std::abs(u.pgeo) == 4)
                    ++k; // nor does the radius record after a circle's centre
            }
        }
        return at;
    }

private:
    TFile_Rec& FObj;
    platform::TStream& FUz;
    std::vector<TUzObr> FBuf;
};

} // namespace

void TSkCol::TvorSkupiny(TFile_Rec& Obj, platform::TStream& Uz, const tLimita& Lim, TSkupCisla& SkCis) {
    TDelic d(Obj, Uz);
    TKrSkup vse;
    vse.LimSk = Lim;
    for (int32_t r = 1; r <= Obj.NumRec(); ++r)
        Pridej(vse, r, CtiObjObr(Obj, r), false);

    // Depth first: the straddling families of a level before the first half, the first half before the
    // second.
    std::vector<TKrSkup> zasobnik;
    zasobnik.push_back(std::move(vse));
    std::vector<TObjObr> rod;
    while (!zasobnik.empty()) {
        TKrSkup s = std::move(zasobnik.back());
        zasobnik.pop_back();
        if (Vejde(s)) {
            if (!s.Empty())
                AppendSkup(std::move(s));
            continue;
        }
        const TPulka p = Pulka(s.LimSk);
        TKrSkup a, b, c;
        c.LimSk = s.LimSk;
        for (size_t at = 0; at < s.ob.size();) {
            bool prvni = false, druha = false;
            const size_t dal = d.Rodina(s, at, p, rod, prvni, druha);
            TKrSkup& kam = prvni == druha ? c : prvni ? a : b;
            for (size_t i = 0; i < rod.size(); ++i)
                Pridej(kam, s.ob[at + i], rod[i], &kam != &c);
            at = dal;
        }
        // A half that took every object on a box no smaller would be split the same way for ever.
        for (TKrSkup* h : {&a, &b})
            if (h->ob.size() == s.ob.size() && h->LimSk == s.LimSk) {
                AppendSkup(std::move(*h));
                h->ob.clear();
            }
        if (!c.Empty())
            AppendSkup(std::move(c));
        if (!b.Empty())
            zasobnik.push_back(std::move(b));
        if (!a.Empty())
            zasobnik.push_back(std::move(a));
    }

    uint16_t nac = SkupNac0;
    for (TKrSkup& s : FItems) {
        TCbMem m;
        SkCis.IntCbod(GseTklc{SkupKu, nac++, 1}, m);
        TSkObr& r = SkCis.SkObr[size_t(SkCis.indexskup)];
        r.sst1 = 1;
        r.slim = s.LimOb;
        r.sobr = -1;
        r.snobr = 0;
        s.ssku = r.ssku;
    }
}

} // namespace tarvo
