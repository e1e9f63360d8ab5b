// The area computation of a geometric plan: the parts grouped by the title deeds of their old parcels,
// each group's difference to the registered areas spread over the parts that may be adjusted, and the
// protocol vypo0.txt beside the drawing.
#include "geomplan/UGpDataObj.h"

#include "foundation/DMath.h" // RoundInt
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "geomplan/DBgrType.h"
#include "platform/Path.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace tarvo {

namespace {

// Formats through a fixed 256-byte buffer, so a longer result is cut after 255 bytes. The
// arguments pass through C varargs, so strings must come in as c_str().
template <class... A> std::string F(const char* pattern, A... a) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, a...);
    return buf;
}

// The number of a parcel with "st." before building parcels and three blanks before others (ANSI).
std::string ParcelText(const TNParCisRec& r) {
    int32_t ku = 0;
    uint8_t dil = 0, typ = 0;
    const std::string s = Utf8ToAnsi(NParCisToStrParts2(r, ku, dil, typ));
    return (IsStParcType(typ) ? "st." : "   ") + s;
}

} // namespace

// ---- TGpCastiParcely

TGpCastiParcely::TGpCastiParcely(TListGpCastiParcely* aOwn, int32_t aSkup)
    : FLObj(aOwn), FOwn(aOwn->FOwn), FPlo(aOwn->FOwn->GplKn.get()), FISkup(aSkup) {}

// Takes one part into the group as a copy. The new parcel is looked up by number, which replaces
// the IndKnN the caller left in that copy, and its code later decides in DilyUzi0 whether the part
// may be adjusted. A part whose new parcel is not in the table gets index -1 and code 0, so it
// counts as adjustable.
void TGpCastiParcely::AddDil(const TDilPlochGPN& d, int32_t aSkup, bool /*nove*/) {
    TGpDilCastRec e;
    e.d = d;
    e.Skup = aSkup;
    TGpPloMem& nove = *FOwn->GplKnN;
    if (const int32_t i = nove.FindCislo(d.ciKnN.ccN); i >= 0) {
        e.d.IndKnN = i;
        e.Kval = nove.Rec(i).kval;
    } else {
        e.d.IndKnN = -1;
        e.Kval = 0;
    }
    // Rounding happens before summing, so the printed rows add up to the printed total: two parts
    // of 10.4 give 10 + 10 = 20, not 21.
    e.PlGr = e.PlUz = RoundInt(d.pDil);
    SumPlGr += e.PlGr;
    FDily.AppendRecord(&e);
    FDily.Post();
}

// Spreads SumPlOld - SumPlGr over the parts with code 0 in proportion to their area; coded parts
// keep theirs. Example: three uncoded parts of 100 against a registered 301 give d = 1 and ratio
// 1/300, so each correction rounds to 0 and the missing 1 goes to the first part, giving 101, 100,
// 100. SumPlOld must be complete before the call.
void TGpCastiParcely::DilyUzi0() {
    SumPlGr = SumPlUz = 0;
    const int32_t n = FDily.Count();
    if (n == 0)
        return;
    int32_t s = 0;
    for (int32_t i = 0; i < n; ++i) {
        TGpDilCastRec& e = Entry(i);
        e.Opr = 0;
        SumPlGr += e.PlGr;
        e.PlUz = e.PlGr;
        if (e.Kval == 0)
            s += e.PlGr;
    }
    // Preset for the early return below, where the parts stay unadjusted and the final sum equals
    // the computed one.
    SumPlUz = SumPlGr;
    const int32_t d = SumPlOld - SumPlGr;
    if (d == 0 || s == 0)
        return; // nothing to spread: the difference stays and is shown
    const double ratio = double(d) / double(s);
    int32_t t = 0, largest = -1;
    for (int32_t i = 0; i < n; ++i) {
        TGpDilCastRec& e = Entry(i);
        if (e.Kval != 0)
            continue;
        e.Opr = RoundInt(e.PlGr * ratio);
        t += e.Opr;
        if (largest < 0 || e.PlGr > Entry(largest).PlGr)
            largest = i;
    }
    // The rounded corrections may miss d by a few units; the largest uncoded part takes the rest,
    // the first one on a tie. A nonzero s means an uncoded part exists, so largest is a valid
    // index here.
    if (d - t != 0)
        Entry(largest).Opr += d - t;
    SumPlUz = 0;
    for (int32_t i = 0; i < n; ++i) {
        TGpDilCastRec& e = Entry(i);
        e.PlUz = e.PlGr + e.Opr;
        SumPlUz += e.PlUz;
        SumOpr += e.Opr;
        // Added, not assigned, because one new parcel can be made of several parts. VypocetVymer0
        // has to reset PloUz first, or corrections of an earlier run would pile up.
        if (e.d.IndKnN >= 0 && e.d.IndKnN < FOwn->GplKnN->Count())
            FOwn->GplKnN->Rec(e.d.IndKnN).PloUz += e.Opr;
        // MyInd leads back to the source part in dily, which receives its adjusted area; an index
        // out of range is skipped.
        if (e.d.MyInd >= 0 && e.d.MyInd < FOwn->dily.Count()) {
            TDilPlochGPN p = PartAt(FOwn->dily, e.d.MyInd);
            p.pDilUz = e.PlUz;
            SetPartAt(FOwn->dily, e.d.MyInd, p);
        }
    }
}

void TGpCastiParcely::Pis(TxFile& tx) {
    std::string label = F("%d.", FISkup);
    const int32_t n = FDily.Count();
    TNParCisRec prev;
    bool first = true;
    for (int32_t i = 0; i < n; ++i) {
        const TGpDilCastRec& e = Entry(i);
        // Blank filler as wide as the old parcel's columns (4 for the label, 11 for the number, a
        // space, 8 for the area), so further parts of the same old parcel stay aligned.
        std::string col(24, ' ');
        if (first || !(e.d.ciKn.ccN == prev)) {
            // A part of no old parcel of the table shows the unset record: all bytes 0xFF.
            TGpPloMemRecN old;
            std::memset(static_cast<void*>(&old), 0xFF, sizeof old);
            if (const int32_t k = FPlo->FindCislo(e.d.ciKn.ccN); k >= 0)
                old = FPlo->Rec(k);
            col = F("%-4.4s%-11.11s", label.c_str(), ParcelText(old.ci2.ccN).c_str());
            col = F("%s %8d", col.c_str(), int32_t(old.PloUz));
        }
        prev = e.d.ciKn.ccN;
        first = false;
        const std::string letter = JeTextovyKlic(e.d.ciDil.ccN) ? e.d.ciDil.ccN.ADil().Str() : std::string();
        const std::string nova = F("%s %-2.2s", ParcelText(e.d.ciKnN.ccN).c_str(), letter.c_str());
        tx.WritelnA(F("%s %s %8d %d %5d %8d", col.c_str(), nova.c_str(), int32_t(e.PlGr), int32_t(e.Kval),
                      int32_t(e.Opr), int32_t(e.PlUz)));
        // The group number stands on the group's first row only.
        label.clear();
    }
    if (n > 0) {
        tx.WritelnA(std::string(49, '-'));
        tx.WritelnA(F("                %8d                %8d %7d %8d", SumPlOld, SumPlGr, SumOpr, SumPlUz));
        tx.WritelnA("");
        // The old total is printed negative so that the two lines add up to the third: -300 and
        // 301 give 1.
        tx.WritelnA(Utf8ToAnsi(F("                %8d dosavadní stav", -SumPlOld)));
        tx.WritelnA(Utf8ToAnsi(F("                %8d nový stav", SumPlUz)));
        tx.WritelnA("                --------");
        tx.WritelnA(Utf8ToAnsi(F("                %8d rozdíl", SumPlUz - SumPlOld)));
    }
    tx.WritelnA("");
}

// ---- TListGpCastiParcely

TListGpCastiParcely::TListGpCastiParcely(TUGpDataObj* aOwn, TTypListDilu aTypL) : FOwn(aOwn), FTypL(aTypL) {}

// wdilo points into Items without owning anything, so it has to go together with the groups.
void TListGpCastiParcely::Clear() {
    Items.clear();
    wdilo = nullptr;
}

// Compares the new parcel of each group's first part only; later parts are not searched. On a hit
// wdilo holds the group, on a miss it is null.
bool TListGpCastiParcely::FindCast(const TNParCisRec& ccN) {
    wdilo = nullptr;
    for (const auto& g : Items) {
        if (g->FDily.Count() == 0)
            continue;
        if (g->Entry(0).d.ciKnN.ccN == ccN) {
            wdilo = g.get();
            return true;
        }
    }
    return false;
}

void TListGpCastiParcely::DilyUzi0() {
    for (const auto& g : Items)
        g->DilyUzi0();
}

void TListGpCastiParcely::Pis(TxFile& tx) {
    for (const auto& g : Items)
        g->Pis(tx);
}

// ---- TUGpDataObj

void TUGpDataObj::VypocetVymer0() {
    for (TListGpCastiParcely* l :
         {ListGpCastiKN.get(), ListGpCastiPK.get(), ListGpNove_2.get(), ListGpSestavDily.get()})
        l->Clear();
    ListGpCastiKN->IndSkup0 = 1;
    // These totals are summed up while the workbook is written, so they must start from zero in
    // each computation.
    ListGpCastiKN->VseSumPlOld = ListGpCastiKN->VseSumPlUz = 0;
    ListGpCastiPK->IndSkup0 = ListGpNove_2->IndSkup0 = 0;
    // Corrections of an earlier computation go; parcels of code 2 keep their area.
    for (int32_t i = 0; i < GplKnN->Count(); ++i)
        if (TGpPloMemRecN& p = GplKnN->Rec(i); p.kval != 2)
            p.PloUz = RoundInt(p.area);
    // Groups: runs of parts whose old parcels have one title deed.
    const int32_t n = dilyOld.Count();
    // A group is a run, not a set: title deeds 5, 5, 7, 5 give groups 1, 1, 2, 3. Parts of one
    // deed share a group only if they are adjacent in dilyOld.
    int32_t lastLv = -1, grp = 0;
    for (int32_t i = 0; i < n; ++i) {
        TDilPlochGPN d = PartAt(dilyOld, i);
        // A part whose old parcel is not in GplKn keeps the deed number it already carries.
        if (const int32_t k = GplKn->FindCislo(d.ciKn.ccN); k >= 0)
            d.LVCis = GplKn->Rec(k).LvN;
        d.IndKn = -1;
        if (d.LVCis != lastLv)
            ++grp;
        lastLv = d.LVCis;
        d.WGrp = grp;
        SetPartAt(dilyOld, i, d);
    }
    std::unique_ptr<TGpCastiParcely> g;
    for (int32_t i = 0; i < n; ++i) {
        TDilPlochGPN d = PartAt(dilyOld, i);
        if (!g || (i > 0 && d.WGrp != PartAt(dilyOld, i - 1).WGrp)) {
            if (g)
                ListGpCastiKN->Items.push_back(std::move(g));
            g = std::make_unique<TGpCastiParcely>(ListGpCastiKN.get(), d.WGrp);
        }
        // The registered area counts once for a run of parts of one old parcel: a parcel of 500
        // cut into three parts adds 500 to SumPlOld, not 1500.
        if (i == 0 || !(d.ciKn.ccN == PartAt(dilyOld, i - 1).ciKn.ccN)) {
            if (const int32_t k = GplKn->FindCislo(d.ciKn.ccN); k >= 0) {
                const TGpPloMemRecN& old = GplKn->Rec(k);
                // The indexes are the part's links to its old and new parcel.
                d.IndKn = k;
                g->SumPlOld += old.PloUz;
                d.IndKnN = GplKnN->FindCislo(old.ci2.ccN);
            }
            SetPartAt(dilyOld, i, d);
        }
        g->AddDil(d, d.WGrp, false);
    }
    // The loop stores a group only when the next one begins, so the last one is stored here.
    if (g)
        ListGpCastiKN->Items.push_back(std::move(g));
    // Must follow the grouping, which completes the sums, and precede the protocol and the
    // workbook, which print the corrections.
    ListGpCastiKN->DilyUzi0();
    // The protocol beside the drawing.
    TAbstractRepos* repos = fGds ? fGds->Repos() : nullptr;
    // Without a repository there is no folder to write to; the computed areas stay in memory.
    if (!repos)
        return;
    const std::string folder = platform::ExtractFilePath(repos->GetFileName());
    const std::string file = folder + "vypo0.txt";
    WriteTextFile(file, [this](TxFile& tx) {
        // The pattern is converted before formatting because the inserted fields are already ANSI
        // and must not be converted again.
        tx.WritelnA(F(Utf8ToAnsi("z.č. %-14.14s   k.ú. %-31.31s").c_str(), FAgp->GP.cGP.Str().c_str(),
                      FAgp->GP.KU.Str().c_str()));
        tx.WritelnA(F("l.m. %s", FAgp->GP.ML.Str().c_str()));
        if (!ListGpCastiKN->Items.empty()) {
            tx.WritelnA("Skupiny KN");
            ListGpCastiKN->Pis(tx);
        }
    });
    PisVymeryXls(folder);
}

} // namespace tarvo
