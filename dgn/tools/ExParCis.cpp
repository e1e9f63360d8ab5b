/*
 * Collects the parcel-number texts of a drawing into a table of fixed-size records, lets texts
 * with equal MSLINKs be excluded run by run, and writes a linked copy of the drawing plus a
 * semicolon-separated list. Collect comes first, because it sets the groups and creates the table
 * that the other steps use. If it finds duplicates, NextRun and ResolveRun alternate until NextRun
 * returns no lines. The table has two orders: by entity, MSLINK and element index while runs are
 * resolved, then by element index alone for the lookups in Save. The positions in ErrList hold
 * only in the first order.
 */
#include "dgn/tools/ExParCis.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/tools/DgnPcFr.h"
#include "dgn/tools/ParcTx.h"
#include "display/DgData_D.h" // TDgnRaw
#include "foundation/DMemRec.h"
#include "foundation/DStream_TxFile.h"  // WriteTextFile
#include "foundation/DSysUtil_Text.h"   // TrimA
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Format.h"

#include <cstring>

namespace tarvo {

using platform::Format;

namespace {

// Copies the bytes into a local record, so the comparators need not assume that the pointer they
// get is aligned for it.
TExParCisRec ExRec(const void* p) {
    TExParCisRec r;
    std::memcpy(&r, p, sizeof r);
    return r;
}

CompareType ExCmp(int64_t a, int64_t b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

TExParCis::TExParCis(TDgnObj& D, std::vector<std::string>& E) : Dgn(D), Err(E) {}

TExParCis::~TExParCis() = default;

int32_t TExParCis::Count() const {
    return mmm ? mmm->Count() : 0;
}

const TExParCisRec& TExParCis::Rec(int32_t i) const {
    return *static_cast<const TExParCisRec*>(mmm->GetRecPtr(i));
}

// The element as a parcel of the groups: its record without the template's fields. A group's text whose
// number cannot be read (or whose MSLINK would not fit 32 bits) is reported when asked.
bool TExParCis::Reading(TDgnObj& D, TExParCisRec& r, bool report) {
    TDgnElement& El = D.Elem;
    if (El.ElTyp != 17)
        return false;
    const int32_t g = MaskGroup(Groups->Masky, D.GetFeatTstRec());
    if (g == 0)
        return false;
    const TDgnRaw raw(El);
    r.P = raw.Has(50, 8) ? D.DgnToWorld(raw.LP(50)) : TDPoint{};
    const std::string text = D.GetTxtText(El);
    int32_t cis = 0, pod = 0;
    // ParPod is stored in 16 bits, hence the range test. The number passed on is cis * 1000 + pod,
    // computed in 64 bits: 123/4 gives 123004. An unreadable text or a pod out of range becomes
    // -1, so the single test below covers every refusal.
    const int64_t link = ParcTxExport(text, cis, pod) && pod >= 0 && pod <= 65535
                             ? ParcMsLink(g, int64_t{cis} * 1000 + pod)
                             : -1;
    if (link < 0) {
        if (report)
            Err.push_back(
                Format("\"%s\" %11.2f,%11.2f - chybný formát", {AnsiToUtf8(TrimA(text)), r.P.Y, r.P.X}));
        return false;
    }
    r.ParSkup = uint16_t(g);
    r.ParCis = cis;
    r.ParPod = uint16_t(pod);
    r.MsLink = int32_t(link);
    r.El_Ind = El.El_Ind;
    return true;
}

// BinSearch in Save looks records up by El_Ind, so this order must be in place before Save runs.
// It moves the records, which ends the validity of the positions held in ErrList.
void TExParCis::SortByIndex() {
    mmm->SetComp([](const void* a, const void* b) { return ExCmp(ExRec(a).El_Ind, ExRec(b).El_Ind); });
}

bool TExParCis::Collect(const TDgnPcModel& G, uint16_t MapID, uint16_t Entity) {
    Groups = &G;
    mmm = std::make_unique<TMemRec>(uint16_t(sizeof(TExParCisRec)), 0, 512);
    ErrList.clear();
    IndDupl = -1;
    Dgn.StartElemList();
    while (Dgn.NextElemHdr()) {
        TDgnElement& El = Dgn.Elem;
        // GetElemTelo comes last in the test, so it is called only for type 17 elements that ElZru
        // does not rule out.
        if (El.ElZru || El.ElTyp != 17 || !Dgn.GetElemTelo())
            continue;
        TExParCisRec r;
        r.MapID = MapID;
        r.Entity = Entity;
        if (Reading(Dgn, r, true))
            mmm->AppendRecord(&r);
    }
    const int32_t n = mmm->Count();
    if (n == 0) {
        Message = Format("Nalezeno %d parcelních čísel", {0});
        Err.push_back(Message);
        return false;
    }
    // Runs of one entity and MSLINK, their texts in file order.
    mmm->SetComp([](const void* a, const void* b) {
        // El_Ind as the last key makes the order definite among equal MSLINKs, so the lines of a
        // run come out the same way each time.
        const TExParCisRec x = ExRec(a), y = ExRec(b);
        CompareType c = ExCmp(x.Entity, y.Entity);
        if (c == 0)
            c = ExCmp(x.MsLink, y.MsLink);
        return c != 0 ? c : ExCmp(x.El_Ind, y.El_Ind);
    });
    int32_t dupl = 0;
    for (int32_t i = 1; i < n; ++i) {
        const TExParCisRec& a = Rec(i - 1);
        const TExParCisRec& b = Rec(i);
        if (a.Entity != b.Entity || a.MsLink != b.MsLink)
            continue;
        // A run is extended when its last position is the previous record; otherwise a new one
        // starts. With equal records at 4, 5 and 6, i = 5 creates {4, 5} and i = 6 extends it to
        // {4, 5, 6}, which adds 2 to dupl, not 3.
        if (ErrList.empty() || ErrList.back().back() != i - 1)
            ErrList.push_back({i - 1});
        ErrList.back().push_back(i);
        ++dupl;
    }
    if (ErrList.empty()) {
        Message = Format("Nalezeno %d parcelních čísel", {n});
        SortByIndex();
    } else {
        Message = Format("Nalezeno %d parcelních čísel %d duplicit", {n, dupl});
    }
    Err.push_back(Message);
    return true;
}

std::vector<std::string> TExParCis::NextRun() {
    ++IndDupl;
    std::vector<std::string> lines;
    // Once the runs are used up, IndDupl equals the size of ErrList, so a later ResolveRun returns
    // at its range test and cannot apply old positions to the re-sorted table.
    if (IndDupl >= int32_t(ErrList.size())) {
        Message = "Duplicity odstraněny";
        SortByIndex();
        return lines;
    }
    Err.push_back(Format("Chyba číslo %d", {IndDupl + 1}));
    for (int32_t i : ErrList[size_t(IndDupl)]) {
        const TExParCisRec& r = Rec(i);
        lines.push_back(
            Format("%d %5d/%-3.3d %0.2f,%0.2f I=%d", {r.ParSkup, r.ParCis, r.ParPod, r.P.Y, r.P.X, i}));
    }
    return lines;
}

// Chosen counts within the run, in the order of the lines NextRun returned; it is not the table
// position printed after "I=". A value that matches no line, such as -1, excludes the whole run.
void TExParCis::ResolveRun(int32_t Chosen) {
    if (IndDupl < 0 || IndDupl >= int32_t(ErrList.size()))
        return;
    const std::vector<int32_t>& run = ErrList[size_t(IndDupl)];
    for (size_t k = 0; k < run.size(); ++k) {
        auto* r = static_cast<TExParCisRec*>(mmm->GetRecPtr(run[k]));
        std::string line =
            Format("%d %5d/%-3.3d %11.2f,%11.2f ", {r->ParSkup, r->ParCis, r->ParPod, r->P.Y, r->P.X});
        if (int32_t(k) != Chosen) {
            // The mark is written straight into the table. ParStat is not a sort key, so the order
            // stays valid.
            r->ParStat = 1;
            line += "-vyloučena";
        }
        Err.push_back(line);
    }
}

int32_t TExParCis::Save(const std::string& OutDgn, const std::string& OutTxt, uint16_t DbTyp) {
    std::vector<std::string> out;
    int32_t linked = 0, refused = 0;
    // Each parcel text finds its record by its element index, so that the copy and the table agree.
    Dgn.CopyToFile(
        OutDgn,
        [&](TDgnObj& a, platform::TStream&) {
            TExParCisRec r;
            // Reading applies the same rules as in Collect, but silently, because Collect has
            // already reported the unreadable texts.
            if (!Reading(a, r, false))
                return true;
            // Only El_Ind is filled in, since it is the one field the current comparator reads.
            TExParCisRec key;
            key.El_Ind = r.El_Ind;
            if (!mmm->BinSearch(&key))
                return true;
            const TExParCisRec rec = ExRec(mmm->FindRec());
            if (rec.ParStat != 0)
                return true;
            // A text that refuses the linkage is counted and left out of the list too, so the text
            // file names only parcels that were linked.
            if (!a.AddDbAtr(a.Elem, DbTyp, rec.Entity, rec.MsLink)) {
                ++refused;
                return true;
            }
            ++linked;
            out.push_back(
                Format("%d;%d;%d;0;%d;%d;%d;%0.2f;%0.2f", {rec.ParSkup, rec.ParCis, rec.ParPod, rec.MapID,
                                                           rec.Entity, rec.MsLink, rec.P.Y, rec.P.X}));
            return true;
        },
        true);
    if (refused > 0)
        Err.push_back(Format("Bez linku (element nepřijme další linkage): %d parcelních čísel", {refused}));
    WriteTextFile(OutTxt, [&](TxFile& f) {
        for (const std::string& l : out)
            f.Writeln(l);
    });
    return linked;
}

} // namespace tarvo
