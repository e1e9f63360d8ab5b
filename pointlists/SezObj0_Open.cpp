// The opening analysis of a 12-digit list and the spatial index of its points.
#include "pointlists/SezObj0.h"

#include "foundation/DMemRec.h"
#include "foundation/DPomUtil.h" // ProgressList, TControlsOff

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace tarvo {

namespace {

struct TPolohaRec {
    int32_t Index;
    uint32_t Oko;
    TDPoint XY;
    TDPoint XYpol;
    TCisloBoduKM cb;
    TKK2Rec KK;
};

// The order of the position index, by cell and then by number, as positions in poloha in the low half:
// points that come in ascending numbers keep their order within a cell, so that only the cells are
// compared then, and points in that order already are not sorted at all.
template <class TCmp>
std::vector<uint64_t> PoradiPodlePolohy(std::vector<TPolohaRec>& poloha, bool vPoradiCisel, const TCmp& cmp) {
    std::vector<uint64_t> poradi(poloha.size());
    if (!vPoradiCisel && !std::is_sorted(poloha.begin(), poloha.end(), cmp))
        std::sort(poloha.begin(), poloha.end(), cmp);
    for (size_t i = 0; i < poloha.size(); ++i)
        poradi[i] = (vPoradiCisel ? uint64_t(poloha[i].Oko) << 32 : 0) | i;
    if (!std::is_sorted(poradi.begin(), poradi.end()))
        std::sort(poradi.begin(), poradi.end());
    return poradi;
}

} // namespace

void TXyzObj0::LoadSezObjKM(std::unique_ptr<TMemRec>& err) {
    const bool m15 = FSezTyp == ss_qy15;
    ErrCb.reset();
    FiTpObr = FXyz->TpObr();
    const TTypSezSour ts = FXyz->TypSez;
    if ((ts == tse_XYZ || ts == tse_XY2 || ts == tse_XY15) && !FXyz->SezPozn)
        FXyz->SezPozn = std::make_unique<TSezPoznXYZ>(*this);
    if (TypOpenS & 1) {
        ExtendLimB();
        return;
    }

    std::vector<TPolohaRec> poloha;
    const TControlsOff guard;
    // Each progress run is stopped when its step ends, also by failure: a run left going keeps the
    // commands locked.
    std::optional<TProgressRun> run(std::in_place, "Analýza seznamu", Count());

    // Front to back through the file.
    std::vector<int32_t> indexy;
    indexy.reserve(static_cast<size_t>(std::max(0, Count())));
    for (First(); !Eof(); Next())
        indexy.push_back(DIndex());
    // A file written in number order is walked in its own order already.
    if (!std::is_sorted(indexy.begin(), indexy.end()))
        std::sort(indexy.begin(), indexy.end());
    poloha.reserve(indexy.size());
    bool vPoradiCisel = true; // the points come in ascending numbers

    TXyzActPoint& a = *FXyz->ActBod;
    TSezPozn* pozn = FXyz->SezPozn.get();
    for (int32_t idx : indexy) {
        if (!FXyz->ReadBodA(a, idx))
            continue;
        if (!FReadOnly) {
            TDSezRec_2& b = a.Bod();
            bool zmena = false;
            const bool pole = m15 ? JeBodPole(b.CbN) : TestPBBP(b.CbN);
            if (pole != ((b.BStatS & bsPole) != 0)) {
                b.BStatS = pole ? b.BStatS | bsPole : b.BStatS & ~bsPole;
                zmena = true;
            }
            const int32_t kp = FJeXY_2 ? b.KK.K_P : 0;
            if (kp == 0 && (b.KK.K_O < 1 || b.KK.K_O > 8)) {
                const int32_t r = b.KK.K_O % 8;
                b.KK.K_O = static_cast<int8_t>(r == 0 ? 8 : r);
                zmena = true;
            }
            if (pozn) {
                TSezPoznIdxN ix;
                FXyz->ToCisloK(b.CbN, ix.cbN);
                pozn->GetIdx(ix);
                if (ix.Addr != b.RefPoz) {
                    b.RefPoz = ix.Addr;
                    zmena = true;
                }
            }
            const uint16_t chyba = FXyz->TestCisloBodu(b.CbN);
            if (chyba != 0 && chyba != 1024) {
                if (!err)
                    err = std::make_unique<TMemRec>(
                        static_cast<uint16_t>(m15 ? sizeof(TErrCbRecM) : sizeof(TErrCbRec)), 64, 64);
                if (m15) {
                    const TErrCbRecM e{idx, 0, chyba, b.CbN, b.XY};
                    err->AppendRecord(&e);
                } else {
                    const TErrCbRec e{idx, 0, b.CbN, b.XY};
                    err->AppendRecord(&e);
                }
            }
            if (zmena)
                FXyz->RewriteBod(b, nullptr);
        }
        const TDSezRec_2& b = a.FBod();
        DRectIncludePt(TDPoint{b.XY}, LimB);
        if (vPoradiCisel && !poloha.empty())
            vPoradiCisel = FXyz->CbCompareKM(poloha.back().cb, b.CbN) < 0;
        poloha.push_back({idx, 0, b.XY, b.XYpol, b.CbN, b.KK});
        run->Step();
    }
    run.reset();

    InitHledInd(static_cast<int32_t>(GdsHledKrokSez(static_cast<int32_t>(poloha.size()), LimB)));
    for (auto& p : poloha)
        p.Oko = FHledInd->XYOkoID(p.XY).L();
    if (!poloha.empty())
        run.emplace("Řadím podle polohy", poloha.size());
    const std::vector<uint64_t> poradi =
        PoradiPodlePolohy(poloha, vPoradiCisel, [this](const TPolohaRec& x, const TPolohaRec& y) {
            if (x.Oko != y.Oko)
                return x.Oko < y.Oko;
            return FXyz->CbCompareKM(x.cb, y.cb) < 0;
        });
    run.emplace("Index podle polohy", poloha.size());
    for (const uint64_t k : poradi) {
        const TPolohaRec& p = poloha[k & 0xFFFFFFFF];
        TObjIdent2 o;
        o.IDO4 = p.Index;
        o.P[0] = p.XY;
        o.P[1] = p.XYpol;
        o.KK = p.KK;
        o.SetCbN(p.cb);
        FHledInd->AddObj_S(o, TOkoID::FromL(p.Oko));
        run->Step();
    }
}

} // namespace tarvo
