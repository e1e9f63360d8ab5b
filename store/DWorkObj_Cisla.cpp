// Area and parcel numbering: every centroid of the centroid index, in parcel-number order, gives its
// number to the area of the areal list that holds it; the parcel table of the drawing's centroids with
// the data of the cadastral database; centroid flags and the selection by parcel number.
#include "store/DWorkObj_Cisla.h"

#include "foundation/DMemRec.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Compare.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Progress.h"
#include "store/DWorkObj_Repos.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace tarvo {

namespace {

// Centroid flags.
constexpr uint32_t cfText = 0x0001;
// Numbering type 2 passes framed numbers over, while type 3 lets a framed number displace a plain
// one and begin the count again.
constexpr uint32_t cfFramed = 0x0040;
// Numbering type 1 passes struck numbers over, and a struck whole number raises no conflict with
// its sub-numbers.
constexpr uint32_t cfStruck = 0x0080;
// Read by the older numberings, where it decides together with cfStruck which of two numbers an
// area keeps, and by KulturyGP to choose areas.
constexpr uint32_t cf0400 = 0x0400;

// Both bits are required: an element with the cancelled bit but without EFlagVfk does not count as
// cancelled here.
bool CancelledVfk(const TElemObj& el) {
    return (el.eh().EFlag & (EFlagVfk | EFlagVfkZrus)) == (EFlagVfk | EFlagVfkZrus);
}

// The number kind of the older operations: KN up to evidence pair 2, PK from 30.
bool OldKindMatches(const TNParCisRec& cc, bool pk) {
    // The last two decimal digits hold the kind: 12331 gives 31 and matches PK. Values from 3 to
    // 29 match neither kind.
    const int32_t e = cc.KuZdpSk % 100;
    return pk ? e >= 30 : e <= 2;
}

// Low 16 bits that are all ones mark an area without a number; TakeNumber ends this state by
// storing the centroid's own flags.
bool NoNumberYet(const TPlochaRec2& w) {
    return (w.Pom1_.ccN.Cflag4 & 0xFFFF) == 0xFFFF;
}

// Cflag4 is left out, so a framed and a plain centroid of one parcel are the same number and count
// as duplicates.
bool SameParcelNumber(const TNParCisRec& a, const TNParCisRec& b) {
    return a.KuZdpSk == b.KuZdpSk && a.ParPodDil == b.ParPodDil && a.KuPuv == b.KuPuv;
}

// The counting rule of numbering type 3 (text-form and framed numbers keep to their own kind); restart
// is set when the count begins again at 1.
bool CountsType3(const TPlochaRec2& w, uint32_t f, bool& restart) {
    // Text outranks framed and framed outranks plain. An area that meets a plain, a framed and a
    // text number in turn takes each of them, and its count is 1 every time. A second plain number
    // after the first is not counted, while a second text number raises the count to 2.
    restart = false;
    const int32_t stored = w.Pom1_.ccN.Cflag4;
    if (NoNumberYet(w))
        return true;
    if (stored & cfText)
        return f & cfText;
    if (f & cfText)
        return restart = true;
    if (stored & cfFramed)
        return f & cfFramed;
    if (f & cfFramed)
        return restart = true;
    return false;
}

enum class TNumKind { KN, PK, All };

// One centroid of a pass.
struct TCentrAt {
    TCentrIndex2 ci;
    TNParCisRec cc; // the number read from the element
    uint32_t flags = 0;
    TDPoint xy;
    TLPoint xyl;
    bool selected = false;
};

// A numbering run over one areal list.
class TCislovani {
public:
    // Until the first whole number is read, FWhole must not match a parcel. The flags start as all
    // ones, which includes cfStruck, so Conflicts reports nothing in that time.
    TCislovani(TAbstractRepos& r, TArealObj& p) : R(r), P(p), el(&r, ToTypElem(2, 116)) {
        std::memset(static_cast<void*>(&FWhole), 0xFF, sizeof FWhole);
    }

    // The centroid of index record i, unless it is gone or never used.
    bool Load(int32_t i, TCentrAt& c) {
        const TCentrIndex2* rec = R.CentrId->GetRecPtr(i);
        if (!rec)
            return false;
        c.ci = *rec;
        // On success el stays loaded with this centroid, and the passes go on reading its flags
        // and feature from it. On failure c holds at most the index record, so the rest of it must
        // not be used.
        if (!R.ReadElInd(c.ci.ind, el) || el.ElDelete() || (el.eh().EFlag & efNeexport))
            return false;
        el.ToNParCisRec(c.cc);
        c.flags = el.GetPCFlag();
        c.xy = el.XYD();
        c.xyl = el.XYL();
        c.selected = el.ElSelected();
        return true;
    }

    TCentrPolohaRec Poloha(const TCentrAt& c) const {
        TCentrPolohaRec p;
        p.ind = c.ci.ind;
        p.XY = c.xy;
        p.ccN = c.cc;
        return p;
    }

    // A sub-number or part of the remembered whole number of the same parcel is a conflict; a whole
    // number becomes the remembered one.
    void Conflicts(const TCentrAt& c, TMemRec* konfl) {
        // Text-form numbers neither raise a conflict nor replace the remembered whole number.
        if (c.cc.Cflag4 & cfText)
            return;
        // The last four digits of ParPodDil hold the sub-number and part: 1250000 is the whole
        // parcel 125 and 1250003 belongs to it, as both give 125 after division. This relies on
        // the index being in number order, which brings the whole number before its sub-numbers.
        if (c.cc.ParPodDil % 10000 == 0) {
            FWhole = Poloha(c);
            FWholeFlags = c.flags;
            return;
        }
        const TNParCisRec w = FWhole.ccN;
        if (konfl && w.KuZdpSk == c.cc.KuZdpSk && w.KuPuv == c.cc.KuPuv && w.ParPodDil / 10000 == c.cc.ParPodDil / 10000 &&
            !(FWholeFlags & cfStruck)) {
            // The pair goes in as one record, so konfl must have been made for records of two
            // TCentrPolohaRec.
            TCentrPolohaRec pair[2] = {FWhole, Poloha(c)};
            konfl->AppendRecord(pair);
            konfl->Post();
        }
    }

    // The area's centroid list, made and registered on first use.
    TPlochyCentrList& ListOf(int32_t a) {
        TPlochaRec2* r = P.Rec(a);
        return r->CO ? *r->CO : P.AddCOList(*r, P.DefPoint(*r));
    }

    // The centroid becomes the area's number.
    void TakeNumber(TPlochaRec2& w, const TCentrAt& c) {
        w.Pom1_.ccN = c.cc;
        w.CentrElInd = c.ci.ind;
        w.DefB = c.xyl;
        // The block is looked up only when the areal list has blocks; otherwise BlokInd keeps its
        // value.
        if (P.PloBlok->Count() > 0)
            w.BlokInd = P.DpInBlokAreal(c.xy);
    }

    void Write(int32_t a, TPlochaRec2& w, const TCentrAt& c, bool& sel) {
        // w was copied from the area before ListOf may have attached a centroid list to it.
        // Without taking CO over from the live record, the copy would overwrite that pointer with
        // its old value.
        w.CO = P.Rec(a)->CO;
        *P.Rec(a) = w;
        // Counts writes and not areas: an area that is written for two centroids adds 2.
        ++Written;
        if (c.selected)
            sel = true;
    }

    TAbstractRepos& R;
    TArealObj& P;
    TElemObj el;
    TCentrPolohaRec FWhole;
    uint32_t FWholeFlags = 0xFFFFFFFF;
    int32_t Written = 0;
};

// The look-up of a parcel in the drawing's parcel table; false when it lacks the key.
bool LookUpParcel(TAbstractRepos& r, const TNParCisRec& cc, TMemParQydRec& out) {
    TMemParQydRec probe{};
    probe.ccV = NParCisToVfkA(cc);
    // The same adjustment is made when Elt_CentrToMemParQyd fills the table. The two must stay
    // alike, or the key built here would not find its row.
    if (probe.ccV.ZDP == 0 && probe.ccV.SK12 == 1 && (probe.ccV.Cflag4 & 0x1000))
        probe.ccV.SK12 = 2;
    int32_t iz = -1, ik = -1;
    // The search needs the table in the order of CompMemParQyd, which the callers set after
    // Init_eIndPC has left it in another one.
    if (!r.MemParQyd || !r.MemParQyd->FindObj(&probe, iz, ik))
        return false;
    std::memcpy(&out, r.MemParQyd->GetRecPtr(iz), sizeof out);
    return true;
}

// The numbering passes of CislaPlochN and CislaPlochProj.
struct TPassPar {
    TNumKind kind = TNumKind::All;
    // The primary pass handles the kind of number the areas are meant to carry. The other pass
    // marks its centroids, and areas it reaches first, with JinCentr.
    bool primary = true;
    const char* title = "";
    TMProjSelObj* proj = nullptr; // the project pass
};

struct TNumPar {
    int32_t typCis = 0;
    TMemRec* konfl = nullptr;
    // Collects centroids that lie in no area. Like konfl it may be null, and then nothing is
    // collected.
    TMemRec* mimo = nullptr;
    bool pk = false;
    // Set only when the parcel table was filled, so the pass may rely on it for look-ups.
    bool db = false;
};

bool KindOf(TNumKind kind, const TNParCisRec& cc) {
    switch (kind) {
    case TNumKind::KN:
        return !IsParCisZdp(cc);
    case TNumKind::PK:
        return IsParCisZdp(cc);
    default:
        return true;
    }
}

// The number decides the count: whether it counts, and whether it starts the count anew.
bool CountsN(const TCislovani& run, const TPlochaRec2& w, const TCentrAt& c, const TElemObj& el, int32_t typCis,
             bool proj, bool& restart, bool& takes) {
    restart = false;
    takes = false;
    const uint32_t f = c.flags;
    const bool text = f & cfText, cancel = CancelledVfk(el);
    // The project pass ignores typCis; the choice by project has been made before, and just
    // text-form and cancelled numbers are refused.
    if (proj)
        return !text && !cancel;
    switch (typCis) {
    case 0: {
        const bool pk = IsParCisZdp(c.cc);
        const TTypPlochy t = run.P.TypPlochy;
        // Area kind 12 refuses PK numbers and kind 13 refuses KN numbers; the other kinds count
        // both.
        return !text && !cancel && !(pk && t == 12) && !(!pk && t == 13);
    }
    case 1:
        return !text && !(f & cfStruck) && !cancel;
    case 2:
        return !text && !(f & cfFramed) && !cancel;
    case 3:
        return CountsType3(w, f, restart);
    default:
        // For other numbering types the number is taken over while nCent stays as it is.
        takes = true;
        return false;
    }
}

void RunPass(TCislovani& run, const TPassPar& pass, const TNumPar& par, bool& sel) {
    TAbstractRepos& R = run.R;
    TArealObj& P = run.P;
    const int32_t n = R.CentrId->Count();
    TStoreProgress progress(true, pass.title, n);
    TCentrAt c;
    for (int32_t i = 0; i < n; ++i) {
        progress.Step();
        if (!run.Load(i, c) || !KindOf(pass.kind, c.cc))
            continue;
        if (pass.proj) {
            if (!R.JeProjKresleni() || !pass.proj->JeCentr(R.ProjIndexOf(run.el)))
                continue;
        }
        // Runs before the area is looked up, so a whole number lying outside the areas is still
        // remembered for the sub-numbers that follow it.
        run.Conflicts(c, par.konfl);
        const bool text = c.flags & cfText;
        const int32_t a = P.DpInAreal(c.xy, nullptr, true, false);
        if (a < 0) {
            if (text)
                continue;
            // Numbering types 1 and 2 report an outside centroid only in the primary pass and only
            // when its kind is the one asked for. This keeps the second pass from adding centroids
            // of the other kind.
            const bool collect = pass.proj || (par.typCis != 1 && par.typCis != 2) ||
                                 (pass.primary && IsParCisZdp(c.cc) == par.pk);
            if (collect && par.mimo) {
                const TCentrPolohaRec p = run.Poloha(c);
                par.mimo->AppendRecord(&p);
                par.mimo->Post();
                if (c.selected)
                    sel = true;
            }
            continue;
        }
        // The pass works on a copy, so the branches that leave with continue do not change the
        // area, although the centroid has already been entered in its list.
        TPlochaRec2 w = *P.Rec(a);
        w.ID_PARx = 0;
        TPlochyCentrList& co = run.ListOf(a);
        const int32_t e = co.AddCi(c.ci, c.xy);
        if (!pass.primary)
            co.Cia[size_t(e)].JinCentr = true;
        // Noted before the steps below, because they treat the first number of an area differently
        // from further ones.
        const bool noCent = w.nCent == 0;
        if (noCent) {
            w.Pl_Db = -1;
            if (!pass.primary)
                w.JinCentr = true;
        }
        bool count = true; // go on to the counting step
        bool storeOnly = false;
        if (par.db) {
            TMemParQydRec q;
            if (LookUpParcel(R, c.cc, q)) {
                w.ID_PARx = q.ID_PAR;
                co.SetLVPlDb(e, q);
                // A negative parcel id gives the area neither a database size nor an LV. If it has
                // no number yet, it takes this one without counting it.
                if (q.ID_PAR < 0) {
                    if (noCent) {
                        w.Pl_Db = -1;
                        w.LvCis = -1;
                        storeOnly = true;
                    }
                } else if (!noCent) {
                    if (pass.primary) {
                        if (SameParcelNumber(c.cc, w.Pom1_.ccN))
                            ++w.nDupl;
                    } else if (q.TEL_ID <= 0) {
                        // In the second pass a parcel without a TEL_ID adds nothing to an area
                        // that already has a number.
                        continue; // the area stays as it was
                    } else {
                        w.JinCentr = true;
                    }
                } else {
                    w.Pl_Db = q.VYMERA_PARCELY;
                    if (q.TEL_ID <= 0) {
                        w.LvCis = -1;
                        storeOnly = true;
                    } else {
                        w.LvCis = q.LV;
                    }
                }
            } else if (noCent) {
                w.Pl_Db = -1;
                w.LvCis = -1;
            }
        } else if (!noCent) {
            if (!pass.primary)
                continue; // the area stays as it was
            if (SameParcelNumber(c.cc, w.Pom1_.ccN))
                ++w.nDupl;
        }
        // The number is stored but nCent stays 0, so the next centroid in this area is still
        // treated as its first and can replace the number.
        if (storeOnly) {
            w.Pom1_.ccN = c.cc;
            count = false;
        }
        if (count) {
            bool restart = false, takes = false;
            if (CountsN(run, w, c, run.el, par.typCis, pass.proj != nullptr, restart, takes)) {
                // A restart drops the count so far: with 3 centroids counted, the number that
                // restarts it makes nCent 1, not 4.
                w.nCent = restart ? 1 : uint16_t(w.nCent + 1);
                run.TakeNumber(w, c);
            } else if (takes) {
                run.TakeNumber(w, c);
            }
        }
        // Written even when the number did not count, because the duplicate count, the parcel id
        // or JinCentr may have changed in w.
        run.Write(a, w, c, sel);
    }
}

// Every run of two or more areas whose first centroid has the same number of the kind gets the sum of
// their areas as P_Dulp.
void DuplicateTotals(TArealObj& P, bool pk) {
    const int32_t n = P.Count();
    if (n < 2)
        return;
    struct TItem {
        TNParCisRec cc;
        int32_t i;
    };
    std::vector<TItem> items;
    items.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const TPlochaRec2* r = P.Rec(i);
        // Areas without a usable first centroid keep a zero number. They sort together as one run,
        // which the comparison with zero below leaves out of the totals.
        TNParCisRec cc{};
        if (r->CO && !r->CO->Cia.empty()) {
            const TNParCisRec first = r->CO->Cia[0].ci.ccN;
            const bool isPk = first.KuZdpSk % 100 > 29;
            if (!(first.Cflag4 & cfText) && isPk == pk && first.KuZdpSk / 100 > 0)
                cc = first;
        }
        items.push_back({cc, i});
    }
    const TCompareObject& cmp = CompareObjOrStock();
    std::stable_sort(items.begin(), items.end(),
                     [&cmp](const TItem& a, const TItem& b) { return cmp.CompNParCis(&a.cc, &b.cc) < 0; });
    const TNParCisRec zero{};
    // Each round handles one run of equal numbers from s up to but without e. The sum must be
    // complete before it is stored, hence the two loops: areas of 120 and 80 with one number both
    // get 200.
    for (size_t s = 0; s < items.size();) {
        size_t e = s + 1;
        while (e < items.size() && cmp.CompNParCis(&items[s].cc, &items[e].cc) == 0)
            ++e;
        if (e - s >= 2 && cmp.CompNParCis(&items[s].cc, &zero) != 0) {
            double sum = 0;
            for (size_t k = s; k < e; ++k)
                sum += double(P.Rec(items[k].i)->PG);
            for (size_t k = s; k < e; ++k)
                P.Rec(items[k].i)->P_Dulp = sum;
        }
        s = e;
    }
}

} // namespace

// Returns -1 without project drawing or when no project fits; std::max brings lower results to
// that value too. When the feature is not found, ElFeat is reset so that the analysis does not use
// the feature of an earlier element.
int32_t TAbstractRepos::ProjIndexOf(TElemObj& el) {
    if (!JeProjKresleni())
        return -1;
    if (!LFeaM || !LFeaM->GetFeat(el.eh().IDF, el.ElFeat))
        el.ElFeat = TFeatureRec{};
    TAnalFeatRecA f;
    el.GetFeatRec0(f);
    return std::max(FindInProjekt(f, nullptr), -1);
}

// Builds the areas and numbers them in one step. pocet is the number of writes made by the
// numbering and stays 0 for an empty list, which is still returned. The selection result of the
// numbering is not passed on.
std::unique_ptr<TArealObj> TAbstractRepos::CislovanePlochy(TDefTopoRec& topo, TTypPlochy kind, int32_t typCis,
                                                           bool pk, bool progress, int32_t& pocet, TMemRec* konfl,
                                                           TMemRec* mimo, bool ownRegister) {
    pocet = 0;
    std::unique_ptr<TArealObj> plochy = PlochyTopologie(topo, kind, progress);
    if (plochy->Count() > 0) {
        bool sel = false;
        pocet = CislaPlochN(*plochy, typCis, konfl, mimo, pk, sel, ownRegister);
    }
    return plochy;
}

// topo.EBits must be set, because it is dereferenced here. The topology is started after the old
// marks are cleared and before the areas are built.
std::unique_ptr<TArealObj> TAbstractRepos::PlochyTopologie(TDefTopoRec& topo, uint8_t kind, bool progress,
                                                           TEBits* marks) {
    ClearStatF(0xFF00, topo.EBits);
    StartTopoF(topo, *topo.EBits);
    // The level and colour are the area builder's own; the list keeps the kind.
    auto plochy = std::make_unique<TArealObj>(this, 30, 9, 0, kind);
    uint32_t ms = 0;
    TvorShape(&topo, 30, plochy, ms, progress, false, marks);
    // TvorShape receives the pointer itself and may leave it empty, so a new empty list takes its
    // place and callers can use the result without a null test.
    if (!plochy)
        plochy = std::make_unique<TArealObj>(this, 30, 9, 0, kind);
    if (plochy->Count() > 0)
        plochy->CreateObjLimIdx_T();
    return plochy;
}

// One pass numbers the areas by their own kind; a second one with the other kind follows unless
// ownRegister is set. Area kinds outside both groups get one pass over all numbers. Without a
// centroid index the result is 0.
int32_t TAbstractRepos::CislaPlochN(TArealObj& P, int32_t typCis, TMemRec* konfl, TMemRec* mimo, bool pk, bool& sel,
                                    bool ownRegister) {
    sel = false;
    if (!CentrId)
        return 0;
    TNumPar par{typCis, konfl, mimo, pk, false};
    par.db = KnDbTyp() > 0 && Init_eIndPC();
    // Init_eIndPC leaves the table ordered by QYD_ID when it ends, but LookUpParcel searches by
    // parcel number, so the order is set again before the passes.
    if (par.db)
        MemParQyd->SetComp(MethodComp(*this, &TAbstractRepos::CompMemParQyd));
    TCislovani run(*this, P);
    switch (P.TypPlochy) {
    case 1:
    case 3:
    case 6:
    case 12:
        RunPass(run, {TNumKind::KN, true, "Čísla KN ploch", nullptr}, par, sel);
        DuplicateTotals(P, false);
        if (!ownRegister)
            RunPass(run, {TNumKind::PK, false, "Čísla PK ploch", nullptr}, par, sel);
        break;
    case 2:
    case 4:
    case 7:
    case 13:
        RunPass(run, {TNumKind::PK, true, "Čísla PK ploch", nullptr}, par, sel);
        DuplicateTotals(P, true);
        if (!ownRegister)
            RunPass(run, {TNumKind::KN, false, "Čísla KN ploch", nullptr}, par, sel);
        break;
    default:
        RunPass(run, {TNumKind::All, true, "Čísla ploch", nullptr}, par, sel);
        break;
    }
    // Has to come before COListDokonci, so that areas which no centroid reached have a list as
    // well.
    DoplnNecentr(P);
    P.COListDokonci();
    return run.Written;
}

int32_t TAbstractRepos::CislaPlochProj(TArealObj& P, TMProjSelObj* proj, TMemRec* konfl, TMemRec* mimo, bool pk,
                                       bool& sel) {
    sel = false;
    if (!proj || !CentrId)
        return 0;
    TNumPar par{0, konfl, mimo, pk, false};
    par.db = KnDbTyp() > 0 && Init_eIndPC();
    if (par.db)
        MemParQyd->SetComp(MethodComp(*this, &TAbstractRepos::CompMemParQyd));
    TCislovani run(*this, P);
    // A single pass over both kinds is enough, since the project decides which centroids take
    // part.
    RunPass(run, {TNumKind::All, true, "Čísla dle projektu", proj}, par, sel);
    DoplnNecentr(P);
    P.COListDokonci();
    return run.Written;
}

namespace {

// The older numberings: CislaPlochGP (gp) and CislaPloch.
int32_t OlderNumbering(TAbstractRepos& R, TArealObj& P, int32_t typ, bool pk, bool gp) {
    if (!R.CentrId)
        return 0;
    TCislovani run(R, P);
    TElemObj& el = run.el;
    const bool vfkEdit = R.ModEditVFK();
    // Yields an id only for data state 0. A parcel that is not found reports state -1 and gives 0,
    // just like one in another state.
    auto dbId = [&R](const TNParCisRec& cc) {
        int32_t stav = 0;
        const int64_t id = R.GetPar_IDFromMdb(cc, stav);
        return stav == 0 ? id : int64_t(0);
    };
    bool sel = false;
    const int32_t n = R.CentrId->Count();
    TCentrAt c;
    for (int32_t i = 0; i < n; ++i) {
        if (!run.Load(i, c))
            continue;
        const int32_t a = P.DpInAreal(c.xy, nullptr, true, false);
        if (a < 0)
            continue;
        TPlochaRec2 w = *P.Rec(a);
        w.ID_PARx = 0;
        const uint32_t f = c.flags;
        const bool has = w.nCent > 0;
        const int32_t stored = w.Pom1_.ccN.Cflag4;
        bool counts = false, takes = false;
        int64_t id = 0;
        bool idKnown = false;
        // A continue inside the switch goes on to the next centroid and leaves the area as it was;
        // a break leads to the common step below, which stores the number.
        switch (typ) {
        case 1:
            if ((f & (cfText | cfStruck)) || el.ElZrusVFK() || !OldKindMatches(c.cc, pk))
                continue;
            counts = true;
            break;
        case 2:
        case 21:
            if (!gp && typ == 21) {
                takes = true; // not a type of this numbering: taken without counting
                break;
            }
            if (f & (cfText | cfFramed))
                continue;
            // In the GP numbering under VFK editing, a centroid that did not come from VFK must be
            // known to the database. The id found here is kept, so the same query is not made
            // again at the end.
            if (gp && vfkEdit && !(el.eh().EFlag & EFlagVfk)) {
                id = dbId(c.cc);
                idKnown = true;
                if (id == 0)
                    continue;
            }
            if (!OldKindMatches(c.cc, pk))
                continue;
            if (has) {
                if (gp) {
                    // The area keeps its number and only receives the struck bit from the new
                    // centroid.
                    if ((stored & cf0400) && (f & cfStruck)) {
                        w.Pom1_.ccN.Cflag4 = stored | int32_t(cfStruck);
                        run.Write(a, w, c, sel);
                        continue;
                    }
                    // The same parcel whose KuZdpSk differs by at most 1 is treated as the number
                    // already stored and passed over.
                    if ((stored & cf0400) && w.Pom1_.ccN.ParPodDil == c.cc.ParPodDil &&
                        std::abs(w.Pom1_.ccN.KuZdpSk - c.cc.KuZdpSk) < 2)
                        continue;
                    // A struck number gives way to the new one. The count stays, because one
                    // number replaces another.
                    if (stored & cfStruck) {
                        run.TakeNumber(w, c);
                        run.Write(a, w, c, sel);
                        continue;
                    }
                } else {
                    // Here a struck number never displaces one with cf0400, while in the opposite
                    // case below the cf0400 number takes the area over without raising the count.
                    if ((f & cfStruck) && (stored & cf0400))
                        continue;
                    if ((f & cf0400) && (stored & cfStruck)) {
                        run.TakeNumber(w, c);
                        el.ToCentrParam(w.cpar);
                        run.Write(a, w, c, sel);
                        continue;
                    }
                }
            }
            counts = true;
            break;
        case 3: {
            bool restart = false;
            counts = CountsType3(w, f, restart);
            // Zero and not 1, because the common step below still adds this centroid.
            if (counts && restart)
                w.nCent = 0;
            break;
        }
        default:
            if (gp)
                continue;
            takes = true;
            break;
        }
        if (!counts && !takes)
            continue;
        if (counts)
            ++w.nCent;
        run.TakeNumber(w, c);
        if (!gp)
            el.ToCentrParam(w.cpar);
        // Under VFK editing an element from VFK carries its parcel id itself; for other elements
        // the id comes from the database, and from the earlier query if there was one.
        if (vfkEdit && (el.eh().EFlag & EFlagVfk))
            w.ID_PARx = el.GetFPar_ID();
        else
            w.ID_PARx = idKnown ? id : dbId(c.cc);
        run.Write(a, w, c, sel);
    }
    return run.Written;
}

} // namespace

int32_t TAbstractRepos::CislaPlochGP(TArealObj& P, int32_t typ, bool pk) {
    TParcelDbControlsOff off(AdoLnk);
    const int32_t n = OlderNumbering(*this, P, typ, pk, true);
    // Setting the comparison puts the areas into number order. It is then taken away, so the list
    // has no active order for later changes.
    P.Plo->SetComp(MethodComp(P, &TArealObj::CompCislo));
    P.Plo->SetComp(nullptr);
    return n;
}

int32_t TAbstractRepos::CislaPloch(TArealObj& P, int32_t typ, bool sort, bool pk) {
    const int32_t n = OlderNumbering(*this, P, typ, pk, false);
    if (sort) {
        P.Plo->SetComp(MethodComp(P, &TArealObj::CompCislo));
        P.Plo->SetComp(nullptr);
    }
    return n;
}

// Relies on a finished numbering, because symbols in areas with nCent 0 are refused. The callback
// returns false for a symbol that is not to be used.
void TAbstractRepos::KulturyGP(std::vector<TCentrKutlRec0>& kult, TArealObj& P, int32_t selTyp) {
    std::vector<uint16_t> idfs;
    for (TCentrKutlRec0& k : kult) {
        k.Count = 0;
        // Entries with IDF 0 are not searched for and end with a count of 0.
        if (k.IDF != 0)
            idfs.push_back(k.IDF);
    }
    P.NactiKultury(*this, idfs, [&](const TElemObj& sym, int32_t a) {
        const uint16_t ef = sym.eh().EFlag;
        const TPlochaRec2& r = *P.Rec(a);
        if ((ef & efNeexport) || r.nCent == 0)
            return false;
        const bool fromVfk = ef & EFlagVfk;
        const bool area0400 = r.Pom1_.ccN.Cflag4 & int32_t(cf0400);
        // -1 accepts all symbols, 1 those where neither the symbol is from VFK nor the area has
        // cf0400, 99 those not cancelled in VFK, and other values require both the VFK symbol and
        // the cf0400 area.
        switch (selTyp) {
        case -1:
            break;
        case 1:
            if (fromVfk || area0400)
                return false;
            break;
        case 99:
            if (sym.ElZrusVFK())
                return false;
            break;
        default:
            if (!fromVfk || !area0400)
                return false;
            break;
        }
        for (TCentrKutlRec0& e : kult)
            if (e.IDF == sym.eh().IDF) {
                e.Count = uint16_t(e.Count + 1);
                // Only the first entry with this IDF is raised; a repeated entry further on would
                // stay at 0.
                break;
            }
        return true;
    });
}

// An area without a centroid list gets one with a single marker entry at its definition point.
// MarkerNoOwn in place of an element index tells it from a real centroid.
void TAbstractRepos::DoplnNecentr(TArealObj& P) {
    for (int32_t i = 0; i < P.Count(); ++i) {
        TPlochaRec2* r = P.Rec(i);
        if (r->CO)
            continue;
        const TDPoint d = P.DefPoint(*r);
        TCentrIndex2 marker;
        marker.ind = MarkerNoOwn;
        P.AddCOList(*r, d).AddCi(marker, d);
    }
}

bool TAbstractRepos::Elt_CentrToMemParQyd() {
    const TElem_Set typs = ElemTypes({116, 122});
    Clear_eInd(typs);
    if (!MemParQyd)
        MemParQyd = std::make_unique<TMemRec>(uint16_t(sizeof(TMemParQydRec)), 0, 4096);
    // The table is emptied and ordered before the database type is tested, so it exists and holds
    // no old rows even when the method returns false there.
    MemParQyd->Count0();
    MemParQyd->SetComp(MethodComp(*this, &TAbstractRepos::CompMemParQyd));
    if (FKnDbTyp < 1 || FKnDbTyp > 3)
        return false;
    TRepStatRec& c = wSt;
    StartObjInKatTyp(NoLimits(), true, c, typs, Levels1To127());
    while (NextObjekt(c)) {
        TElemObj& el = *c.ActObj;
        TNParCisRec cc;
        el.ToNParCisRec(cc);
        if (cc.Cflag4 & cfText)
            continue;
        TMemParQydRec q{};
        // The value -1 means not known yet; Init_eIndPC replaces it in the rows for which the
        // database has data.
        q.ID_PAR = q.TEL_ID = q.BUD_ID = q.BUD_TEL = -1;
        q.LV = q.BudLV = q.VYMERA_PARCELY = -1;
        q.ccV = NParCisToVfkA(cc);
        if (TypeCode(el.eh().Typ) == 122 && q.ccV.KU == 0)
            q.ccV.KU = Hdr0.KATUZE_KOD;
        q.ID_PAR = el.GetFPar_ID();
        q.XYL = el.XYL();
        // Row numbers start at 1 in the order of the walk. They are written to the index record
        // and to the loaded element below, which links each centroid with its row even after the
        // table is sorted.
        q.QYD_ID = MemParQyd->Count() + 1;
        q.El_Ind = el.ElInd;
        if (q.ccV.ZDP == 0 && q.ccV.SK12 == 1 && (q.ccV.Cflag4 & 0x1000))
            q.ccV.SK12 = 2;
        MemParQyd->AppendRecord(&q);
        MemParQyd->Post();
        TObjIndex e;
        if (AdrF && AdrF->ReadRecNum(&e, el.ElInd)) {
            e.eInd = q.QYD_ID;
            AdrF->WriteRecNum(&e, el.ElInd);
        }
        el.ElIdx.eInd = q.QYD_ID;
    }
    return MemParQyd->Count() > 0;
}

bool TAbstractRepos::Init_eIndPC() {
    if (!Elt_CentrToMemParQyd())
        return false;
    TMemRec& t = *MemParQyd;
    // The destructor restores the order by QYD_ID on each way out below. It is declared after the
    // table has been filled, so MemParQyd exists by then.
    struct TOrderBack {
        TAbstractRepos& r;
        ~TOrderBack() { r.MemParQyd->SetComp(MethodComp(r, &TAbstractRepos::CompMemParQYD_ID)); }
    } orderBack{*this};
    // Without a database connection the rows made from the drawing are enough, and the result is
    // true.
    if (FKnDbTyp <= 0 || !AdoLnk)
        return true;
    const bool guard = FKnDbTyp != 1 && FKnDbTyp != 2;
    int32_t filled = 0;
    {
        TParcelDbControlsOff off(guard ? AdoLnk : nullptr);
        t.SetComp(MethodComp(*this, &TAbstractRepos::CompMemParQyd));
        if (AdoLnk->SelWorkPar(true)) {
            TMemParQydRec row;
            bool have = AdoLnk->GetSelWorkPar(row);
            int32_t i = 0;
            // Merges two sequences in the same order: the side with the smaller key moves on. With
            // table keys 5 and 7 and query keys 5, 6 and 7, rows 5 and 7 are filled and 6 is
            // passed over, so filled ends at 2.
            while (have && i < t.Count()) {
                auto* rec = static_cast<TMemParQydRec*>(t.GetRecPtr(i));
                const CompareType cmp = CompMemParQyd(rec, &row);
                if (cmp < 0) {
                    ++i;
                    continue;
                }
                if (cmp == 0) {
                    rec->ID_PAR = row.ID_PAR;
                    rec->DRUPOZ_KOD = row.DRUPOZ_KOD;
                    rec->ZPVYPA_KOD = row.ZPVYPA_KOD;
                    rec->VYMERA_PARCELY = row.VYMERA_PARCELY;
                    rec->LV = row.LV;
                    rec->BudLV = row.BudLV;
                    rec->TEL_ID = row.TEL_ID;
                    ++filled;
                }
                have = AdoLnk->NextWorkPar() && AdoLnk->GetSelWorkPar(row);
            }
        }
    }
    if (filled > 0 && guard && AdoLnk->SelWorkPar_OP()) {
        TParcelDbControlsOff off(AdoLnk);
        // The second merge goes by parcel id, so the table is reordered first. It runs only if the
        // first merge has filled some row.
        t.SetComp(MethodComp(*this, &TAbstractRepos::CompMemParPAR_ID));
        int64_t parId = 0, opId = 0;
        bool have = AdoLnk->GetSelWorkPar_OP(parId, opId);
        int32_t i = 0;
        while (have && i < t.Count()) {
            auto* rec = static_cast<TMemParQydRec*>(t.GetRecPtr(i));
            const int64_t id = rec->ID_PAR;
            if (id <= 0 || id < parId) {
                ++i;
                continue;
            }
            // Only the table moves on after a match, so several rows with the same parcel id all
            // receive this OP_ID.
            if (id == parId) {
                rec->OP_ID = opId;
                ++i;
                continue;
            }
            have = AdoLnk->NextWorkPar_OP() && AdoLnk->GetSelWorkPar_OP(parId, opId);
        }
    }
    return filled > 0;
}

namespace {

// The id and data state of the parcel the query stands on; "ID" is read as text.
int64_t QueryParcelId(TReposParcelDb& db, int32_t& stav) {
    stav = std::atoi(db.ColumnText("STAV_DAT").c_str());
    // The id is parsed as a 64-bit value; text that does not begin with a number gives 0.
    return std::strtoll(db.ColumnText("ID").c_str(), nullptr, 10);
}

} // namespace

int64_t TAbstractRepos::GetPar_IDFromMdb(const TNParCisRec& cc, int32_t& stav) {
    // The state stays -1 when the parcel is not found, which tells this case from a parcel found
    // in state 0.
    stav = -1;
    return AdoLnk && AdoLnk->GotoCentrCislo(cc, true) ? QueryParcelId(*AdoLnk, stav) : 0;
}

int64_t TAbstractRepos::GetPar_IDFromMdb(const TCentrCisloX& cc, int32_t ku, int32_t& stav) {
    stav = -1;
    return AdoLnk && AdoLnk->GotoCentrCislo(cc, ku, 0, true) ? QueryParcelId(*AdoLnk, stav) : 0;
}

void TAbstractRepos::TestCentrFlag(int32_t& bezKu) {
    bezKu = 0;
    CreateCentrIdx();
    TStatBits bits(FStat, 0x64);
    StartObjInKatTyp(NoLimits(), true, St, ElemTypes({116, 122}), Levels1To127());
    while (NextObjekt(St)) {
        TElemObj& el = *St.ActObj;
        if (el.GetCentrKU() == 0)
            ++bezKu;
        // The element is saved only when its own test returns true, so the other centroids are not
        // rewritten. Those with a zero KU are counted in either case.
        if (el.TestCentrFlag())
            SaveElement(el, false);
    }
}

int32_t TAbstractRepos::SelParCis(const TCentrIndex2& key, TSelectType selTyp) {
    if (!CentrId)
        return 0;
    int32_t iz = -1, ik = -1;
    // iz and ik bound the index records that match the key, both included.
    if (CentrId->GetCentrIdx_(key, iz, ik) < 0)
        return 0;
    int32_t n = 0;
    for (int32_t i = iz; i <= ik; ++i) {
        // Index records without a positive element index have no element to select and are passed
        // over, as are those that cannot be read.
        const int32_t ind = CentrId->GetInd(i);
        if (ind <= 0 || !GotoObj_(wSt, ind))
            continue;
        TElemObj& el = *wSt.ActObj;
        // Only elements for which SetSelection returns true are posted and counted, so the result
        // can be lower than the number of centroids found.
        if (el.SetSelection(selTyp)) {
            el.Post();
            ++n;
        }
    }
    return n;
}

} // namespace tarvo
