#include "export/drawing/LyxAreal.h"

#include "export/drawing/LyxPlochy.h"

#include "foundation/DPomUtil.h"         // TProgressRun
#include "foundation/DSysUtil_Files.h"   // FamilyOfSezTyp, FindLyxFeatFile
#include "foundation/DSysUtil_Parcels.h" // PloPomToParts
#include "foundation/DSysUtil_Text.h"    // TrimBlanks
#include "platform/Exception.h"
#include "platform/Files.h" // WriteFileAtomicByName
#include "platform/Format.h"
#include "platform/Path.h"
#include "store/DWorkLyx_Repos.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_FeatCursor.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace tarvo {

using platform::Format;

namespace {

// An output feature: found by name in the drawing's catalogue, else an area feature of these defaults.
struct TVystupFeature {
    const char* Jmeno;
    uint8_t Lvl, Col;
};
constexpr TVystupFeature ParcelaStavebni{"Parcela staveb. A", 101, 4}, ParcelaPozemkova{"Parcela pozemk. A", 102, 4},
                         ZjParcelaStavebni{"Zj.parc.staveb. A", 103, 3}, ZjParcelaPozemkova{"Zj.parc.pozemk. A", 104, 3},
                         Budova{"Budova A", 105, 2}, Bonity{"Bonity A", 107, 14};

// Element header flags of what is never exported.
constexpr uint16_t NeexportFlags = 0x8028;
// The areas numbered as other parcels (1), and as parcels of the cadastre and every other area (2).
constexpr int32_t TypPK = 1, TypKN = 2;

// One run of the export: the area lists, the boundary lines that written areas use, and the output.
class TArealBeh {
public:
    TArealBeh(TAbstractRepos& r, const TExpArealVolby& v, TExpArealNalez& nalez)
        : R(r), V(v), N(nalez), Pl(r) {
        PloElBits.SetSize(r.Count() + 1);
    }

    void Plochy(std::vector<std::string>& radky) {
        if (V.ParcelyKN) {
            Plo2 = Pl.Seznam(TypKN, MaskaParcely);
            Pl.Cisla(*Plo2, TypKN);
            N.VnejsiKN = Pl.Vnejsi(*Plo2);
            radky.push_back(Format("Parcely: %d", {Plo2->Count()}));
        }
        // The boundary areas go out whatever is ticked, unless the parcels gave as many; areas of the parcels'
        // own lines are the parcels, so they are not built then.
        if (!(Plo2 && Pl.CaryMasky(TypKN, MaskaHraniceKU) == Pl.CaryMasky(TypKN, MaskaParcely)))
            Plo9 = Pl.Seznam(TypKN, MaskaHraniceKU);
        if (V.Budovy) {
            Plo4 = Pl.Seznam(TypKN, MaskaBudovy);
            Pl.Cisla(*Plo4, TypKN);
            Pl.Kultury(*Plo4, [](const TFeatureRec& f) { return f.mu1 >= 6 && f.mu1 <= 9; });
            if (Plo2) {
                const uint16_t stavby[] = {Plo4->K402, Plo4->K403, Plo4->K404, Plo4->K405, Plo4->K402P, Plo4->K403P};
                Pl.BudovyParcel(*Plo4, *Plo2, stavby, PloElBits);
            }
            radky.push_back(Format("Budovy: %d", {Plo4->Count()}));
        }
        if (V.ParcelyPK) {
            PloPK = Pl.Seznam(TypPK, MaskaParcelyPK);
            Pl.Cisla(*PloPK, TypPK);
            N.VnejsiPK = Pl.Vnejsi(*PloPK);
            radky.push_back(Format("Parcely PK: %d", {PloPK->Count()}));
        }
        if (V.Bonity) {
            PloBon = SeznamBonit();
            radky.push_back(Format("Bonity: %d", {PloBon->Count()}));
            KodyBonit(*PloBon);
        }
        radky.push_back(Format("Vnitřní kresba: %d ", {PocetVnitrnich()}));
    }

    void Zapis(TAbstractRepos& out) {
        if (Plo2) {
            const TProgressRun run("Parcely", Plo2->Count());
            ZapisParcely(out, *Plo2, [](int32_t d) { return d == 1 ? &ParcelaStavebni : &ParcelaPozemkova; }, run);
        }
        if (PloPK) {
            const TProgressRun run("Parcely PK", PloPK->Count());
            ZapisParcely(out, *PloPK, [](int32_t d) { return d % 2 ? &ZjParcelaPozemkova : &ZjParcelaStavebni; }, run);
        }
        if (Plo4) {
            const TProgressRun run("Budovy", Plo4->Count());
            const TFeatureRec f = Feature(Budova);
            for (int32_t i = 0; i < Plo4->Count(); ++i) {
                run.Step();
                if (!TPlochyVykresu::JeBudova(*Plo4, i))
                    continue;
                if (std::unique_ptr<TElemObj> el = Areal(out, *Plo4, i, f)) {
                    el->SetFColEl(V.VyplnBarva);
                    el->SetFillEl(V.VyplnVzor);
                    out.AddObj(*el);
                }
            }
        }
        if (PloBon && PloBon->Count() > 0) {
            const TProgressRun run("Bonity", PloBon->Count());
            const TFeatureRec f = Feature(Bonity);
            for (int32_t i = 0; i < PloBon->Count(); ++i) {
                run.Step();
                if (std::unique_ptr<TElemObj> el = Areal(out, *PloBon, i, f)) {
                    el->SetFColEl(f.dh.BruC);
                    out.AddObj(*el);
                }
            }
        }
        {
            const TProgressRun run("Vnitřní kresba", R.Count());
            Vnitrni([&](const TElemObj& el) {
                run.Step();
                const std::unique_ptr<TElemObj> kopie = TElemObj::CreateFromPel(&out, el.AtrSpan(), el.PelSpan());
                kopie->eh().OID = 0; // numbered afresh in the new file
                out.AddObj(*kopie);
            });
        }
        const int32_t parcel = Plo2 ? Plo2->Count() : 0;
        if (Plo9 && Plo9->Count() > 0 && parcel != Plo9->Count()) {
            const TProgressRun run("Katastralni hranice", Plo9->Count());
            const TFeatureRec f = Feature(ParcelaPozemkova);
            for (int32_t i = 0; i < Plo9->Count(); ++i) {
                run.Step();
                if (std::unique_ptr<TElemObj> el = Areal(out, *Plo9, i, f)) {
                    el->SetColEl(9);
                    el->SetFColEl(0);
                    out.AddObj(*el);
                }
            }
        }
    }

private:
    // "Čísla Bonit", with the feature "Kód BPEJ" only: its distinct trimmed texts sorted; a text not marked
    // 0x10 in a soil unit counts there, the first gives the unit its code.
    void KodyBonit(TArealObj& B) {
        const TFeatureRec f = R.FeatureByName("Kód BPEJ");
        if (f.IDF == 0)
            return;
        struct TKod {
            std::string Text;
            TDPoint At;
            bool Oznacen;
        };
        std::vector<TKod> texty;
        {
            TFeatureCursor cursor(R, {f.IDF});
            while (TElemObj* el = cursor.Next())
                texty.push_back({TrimBlanks(el->ElTxt()), el->XYD(), (el->eh().EFlag & 0x10) != 0});
        }
        std::vector<std::string>& kody = N.KodyBpej;
        for (const TKod& t : texty)
            kody.push_back(t.Text);
        std::sort(kody.begin(), kody.end());
        kody.erase(std::unique(kody.begin(), kody.end()), kody.end());
        N.KodBonity.assign(size_t(B.Count()), -1);
        const TProgressRun run("Čísla Bonit", int64_t(texty.size()));
        for (const TKod& t : texty) {
            run.Step();
            const int32_t a = t.Oznacen ? -1 : B.DpInAreal(t.At, nullptr, true, false);
            if (a < 0)
                continue;
            B.Rec(a)->nTxtID = uint16_t(B.Rec(a)->nTxtID + 1);
            if (N.KodBonity[size_t(a)] < 0)
                N.KodBonity[size_t(a)] = int32_t(std::lower_bound(kody.begin(), kody.end(), t.Text) - kody.begin());
        }
    }

    // The soil-quality units over the lines of the catalogue's third topology; every line that bounds a
    // unit is marked as used.
    std::unique_ptr<TArealObj> SeznamBonit() {
        TDefTopoRec topo{};
        const std::unique_ptr<TEBits> bits = R.LFeaM->CreateFBits();
        topo.EBits = bits.get();
        const uint16_t bonity[] = {3};
        if (!R.LFeaM->SetFBitsTopo(bonity, topo.EBits, true))
            return std::make_unique<TArealObj>(&R, 30, 9, 0, TTypPlochy(TypKN));
        return R.PlochyTopologie(topo, TTypPlochy(TypKN), true, &PloElBits);
    }

    TFeatureRec Feature(const TVystupFeature& v) {
        TFeatureRec f = R.FeatureByName(v.Jmeno);
        if (f.IDF != 0)
            return f;
        f = TFeatureRec{};
        f.Typ = Fea_Area;
        f.Lvl = v.Lvl;
        f.dh.PenC = v.Col;
        return f;
    }

    // Area i of the list as an element of the output with the feature; none when it cannot be read.
    std::unique_ptr<TElemObj> Areal(TAbstractRepos& out, TArealObj& P, int32_t i, const TFeatureRec& f) {
        if (!P.NactiPlochu(i))
            return nullptr;
        std::unique_ptr<TElemObj> el = TElemObj::CreateFromPel(&out, P.wObj->AtrSpan(), P.wObj->PelSpan());
        el->eh().OID = 0;
        el->ComputeLimits();
        el->SetArealDefB();
        el->SetIdfEl(f.IDF);
        el->SetLvlEl(f.Lvl);
        el->SetColEl(f.dh.PenC);
        return el;
    }

    // The parcels of the list whose number has a kind digit of 1 to 11, with the feature the digit names;
    // their boundary lines are then used.
    template <class TDleDruhu>
    void ZapisParcely(TAbstractRepos& out, TArealObj& P, TDleDruhu feature, const TProgressRun& run) {
        for (int32_t i = 0; i < P.Count(); ++i) {
            run.Step();
            const TPlochaRec2 rec = *P.Rec(i);
            int32_t ku = 0, kuP = 0;
            TCentrCisloX x;
            PloPomToParts(rec.Pom1_, ku, kuP, x);
            if (x.PSkN < 1 || x.PSkN > 11)
                continue;
            std::unique_ptr<TElemObj> el = Areal(out, P, i, Feature(*feature(x.PSkN)));
            if (!el)
                continue;
            el->SetFColEl(0);
            el->SetFillEl(1);
            el->SetNParCis(rec.Pom1_.ccN);
            out.AddObj(*el);
            EachRingEdge(*P.wObj, [&](int32_t, int32_t n) {
                if (n != 0)
                    PloElBits.SetBit(std::abs(n), true);
            });
        }
    }

    // The elements that are neither left out of exports nor bound a written area.
    bool Volny(const TElemObj& el) const {
        return !(el.eh().EFlag & NeexportFlags) && !(el.ElInd < PloElBits.Size() && PloElBits.GetBit(el.ElInd));
    }
    int32_t PocetVnitrnich() {
        int32_t n = 0;
        Kazdy([&](const TElemObj& el) { n += Volny(el); });
        return n;
    }
    template <class F> void Kazdy(F f) {
        KazdyPrvek(R, f);
    }

    // f for every element of the drawing that goes into the output as it is: nothing of what is never
    // exported or bounds a written area; of the parcel numbers those of the cadastre with "Parcely KN",
    // those of other parcels with "Parcely ostatní"; every other element with "Další kresba".
    template <class F> void Vnitrni(F f) {
        Kazdy([&](const TElemObj& el) {
            if (!Volny(el))
                return;
            const uint8_t t = TypeCode(el.TypEl());
            if (t == 116 || t == 122) {
                TNParCisRec cc;
                el.ToNParCisRec(cc);
                const int32_t druh = cc.KuZdpSk % 100;
                if ((cc.Cflag4 & 1) || !(druh <= 2 ? V.ParcelyKN : druh >= 31 ? V.ParcelyPK : false))
                    return;
            } else if (!V.DalsiKresba) {
                return;
            }
            f(el);
        });
    }

    TAbstractRepos& R;
    const TExpArealVolby& V;
    TExpArealNalez& N;
    TPlochyVykresu Pl;
    TEBits PloElBits;
    std::unique_ptr<TArealObj> Plo9, Plo2, Plo4, PloPK, PloBon;
};

} // namespace

TExpLyxAreal::TExpLyxAreal(TGdsPoly& gds) : FGds(gds) {}

TExpArealCil TExpLyxAreal::Cil() const {
    const TAbstractRepos* r = FGds.Repos();
    switch (r ? FamilyOfSezTyp(r->RepXY_2()) : 1) {
    case 2:
        return {"Objekty  *.Qyo2", ".Qyo2", "Výkres Qyo2|*.Qyo2"};
    case 3:
        return {"Objekty  *.Qyo5", ".Qyo5", "Výkres Qyo5|*.Qyo5"};
    default:
        return {"Objekty  *.Qyo", ".Qyo", "Výkres Qyo|*.Qyo"};
    }
}

std::string TExpLyxAreal::NavrhJmena() const {
    return platform::ChangeFileExt(FGds.SourceName(), Cil().Pripona);
}

bool TExpLyxAreal::JmenoPovoleno(const std::string& jmeno) const {
    return JinyNezVykres(jmeno, FGds.SourceName());
}

std::string TExpLyxAreal::Meritko() const {
    const TAbstractRepos* r = FGds.Repos();
    return Format("Měřítko výstupu 1 : %d", {r ? r->Hdr0.hdrM.MerVyk : 0});
}

void TExpLyxAreal::Export(const std::string& soubor, const TExpArealVolby& volby, std::vector<std::string>& radky) {
    TAbstractRepos* r = FGds.Repos();
    if (!r || !r->LFeaM)
        throw platform::Exception("FEATURE=???");
    if (!JmenoPovoleno(soubor))
        throw platform::Exception(NelzeUlozit(soubor));
    const std::string katalog = FindLyxFeatFile();
    if (katalog.empty())
        throw platform::Exception("Nenalezen soubor\rLyxFeat.bin");
    const TExportLock lock;
    FNalez = {};
    TArealBeh beh(*r, volby, FNalez);
    beh.Plochy(radky);
    platform::WriteFileAtomicByName(soubor, [&](const std::string& jmeno) {
        const std::unique_ptr<TLyxRepos> out = TLyxRepos::CreateNew(jmeno, r->Hdr0, katalog);
        beh.Zapis(*out);
        out->Post();
    });
    radky.push_back("Vytvořen " + soubor);
}

} // namespace tarvo
