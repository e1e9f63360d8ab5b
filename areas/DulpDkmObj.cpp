/*
 * Finds repeated VFK elements with a spatial index and rewrites the drawing without them.
 * NajdiDuplicity loads the extents of the live VFK elements into an R-tree, then searches it
 * around each such element for later ones that match. OdstranPrvky copies the data file aside,
 * streams the elements to be kept into a rebuild and, if that fails, recreates the drawing from
 * the copy. OdstranDuplicity joins the two and touches nothing when the list is empty. The list
 * passed between them has to be ascending, because it is walked in step with the element numbers.
 */
#include "areas/DulpDkmObj.h"

#include "display/r_tree.h"
#include "foundation/DStream.h"          // TBufStream, WriteFileByStream
#include "foundation/DStream_RecFile.h"  // TFile_Rec
#include "foundation/DSysUtil_Parcels.h" // TVfkIdRec
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Rebuild.h"
#include "store/DWorkObj_Records.h"
#include "store/DWorkObj_Repos.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tarvo {

namespace {

constexpr int32_t MaxVfkId = 32;
// Lines of these flags are never a copy of another by their vertices: cancelled in VFK edit mode, of the
// orientation map, of a confirmed geometric plan not yet carried out (efPotvrzenyGP).
constexpr uint16_t EFlagNeporovnat = EFlagVfkZrus | efNeexport;

using TVfkIdA = std::array<TVfkIdRec, MaxVfkId>;

// All 32 slots are compared position by position, so the same identifiers in another order do not
// match.
bool Shodne(const TVfkIdA& a, const TVfkIdA& b) {
    return std::equal(a.begin(), a.end(), b.begin(), [](const TVfkIdRec& x, const TVfkIdRec& y) {
        return x.kind == y.kind && x.value == y.value;
    });
}

bool JeLinie(uint8_t code) {
    return code == 115 || code == 121;
}

// The candidate runs through exactly the element's vertices, in order, as a line of its feature.
bool StejneVrcholy(const TElemObj& a, const TElemObj& b) {
    if (a.nVertex() != b.nVertex() || a.IdfEl() != b.IdfEl() || (a.eh().EFlag & EFlagNeporovnat) ||
        (b.eh().EFlag & EFlagNeporovnat))
        return false;
    for (int32_t i = 0; i < a.nVertex(); ++i)
        if (!(a.GetLXY(i) == b.GetLXY(i)))
            return false;
    return true;
}

// Only the searched rectangle is grown, not the extents stored in the tree, so the offset is the
// largest gap allowed between two elements.
TLRect Rozsir(TLRect r, int32_t o) {
    return {r.X1 - o, r.Y1 - o, r.X2 + o, r.Y2 + o};
}

} // namespace

std::vector<int32_t> NajdiDuplicity(TAbstractRepos& r) {
    r.St.ActObj->Post();
    TRTree tree;
    std::vector<TBranch> entries;
    r.StartAll(r.St);
    while (r.NextObjektSeq(r.St)) {
        const TElemObj& el = *r.St.ActObj;
        if (!el.ElDelete() && el.ElZVFK())
            entries.push_back({el.eh().LimL, int32_t(el.ElInd)});
    }
    std::vector<int32_t> mm;
    if (entries.empty())
        return mm;
    tree.RTreeLoad(std::move(entries));
    const int32_t limInc = r.TrObj->ToLong(1.0);
    TVfkIdA ids0{}, idsI{};
    // The outer pass runs on x_St and candidates are read into i_St, so fetching a candidate does
    // not move the scan or change el.
    r.StartAll(r.x_St);
    while (r.NextObjektSeq(r.x_St)) {
        const TElemObj& el = *r.x_St.ActObj;
        // An element without a VFK identifier starts no search, yet it can still be found as a
        // candidate and dropped as a line with the same vertices.
        if (el.ElDelete() || !el.ElZVFK() || r.GetVfkID(r.x_St, ids0) == 0)
            continue;
        const int32_t n = int32_t(el.ElInd);
        const uint8_t typ = TypeCode(el.TypEl());
        tree.RTreeSearch(tree.Root, Rozsir(el.eh().LimL, limInc), [&](int32_t id) {
            // Skipping ids up to n leaves out the element itself and makes the higher number of a
            // pair the one reported. Returning true keeps the search going.
            if (id <= n || !r.GotoObj_(r.i_St, id))
                return true;
            const TElemObj& kand = *r.i_St.ActObj;
            if (TypeCode(kand.TypEl()) != typ)
                return true;
            r.GetVfkID(r.i_St, idsI);
            if (Shodne(ids0, idsI) || (JeLinie(typ) && StejneVrcholy(el, kand)))
                mm.push_back(id);
            return true;
        });
    }
    // One element can be reported several times: if 3, 7 and 9 are all alike, the search from 3
    // gives 7 and 9 and the search from 7 gives 9 again. The result is 7, 9, and 3 stays.
    std::sort(mm.begin(), mm.end());
    mm.erase(std::unique(mm.begin(), mm.end()), mm.end());
    return mm;
}

void OdstranPrvky(TAbstractRepos& r, const std::vector<int32_t>& prvky) {
    // The data file whole, its header too, before it is copied.
    r.FlushData();
    const std::string zaloha = platform::ChangeFileExt(r.GetFileName(), ".DuplQYD");
    try {
        WriteFileByStream(zaloha, [&](platform::TStream& f) {
            if (!r.DatFToStream(&f))
                throw std::runtime_error("copy");
        });
    } catch (const std::exception&) {
        throw platform::Exception("Chyba při vytváření záložního souboru");
    }
    // A new file of the private temporary folder, deleted when the rebuild is done.
    auto out =
        std::make_unique<TDatRebuild>(r, std::make_unique<TBufStream>("$.$", platform::fmCreate, 1 << 16));
    TElemObj el(&r, ToTypElem(2, 115));
    auto dalsi = prvky.begin();
    for (int32_t n = 1, last = r.AdrF->NumRec(); n <= last; ++n) {
        // An element that cannot be read would be lost: the drawing stays as it is.
        TObjIndex e;
        const bool adresa = r.AdrF->ReadRecNum(&e, n);
        // Elements already marked deleted are left out of the rebuild as well, without counting as
        // unreadable.
        if (adresa && (e.eid.Typ & TypDeleted))
            continue;
        if (!adresa || !r.ReadElInd(n, el))
            throw platform::Exception(platform::Format(
                "Prvek %d výkresu %s nelze přečíst, duplicity nebyly odstraněny", {n, r.GetFileName()}));
        // Both sequences ascend, so one forward pass is enough. With prvky 4 and 9, dalsi waits at
        // 4 until n is 4, that element is not written, and at n 5 it moves on to 9.
        while (dalsi != prvky.end() && *dalsi < n)
            ++dalsi;
        if (dalsi == prvky.end() || *dalsi != n)
            out->Write(el);
    }
    // A false result and an exception from Finish both count as a refused rebuild and lead to the
    // restore below.
    bool hotovo = false;
    try {
        hotovo = out->Finish(false);
    } catch (const std::exception&) {
        hotovo = false;
    }
    // The rebuild and its temporary stream are gone before ReCreate works on the same repository.
    out.reset();
    if (hotovo)
        return;
    bool vracen = false;
    try {
        TBufStream zpet(zaloha, platform::fmOpenRead, 1 << 16);
        vracen = r.ReCreate(zpet, false);
    } catch (const std::exception&) {
        vracen = false;
    }
    // This is raised even after a successful restore, so a caller never takes the drawing for
    // cleaned.
    throw platform::Exception(
        vracen ? platform::Format("Výkres %s nelze přepsat, vrácen ze zálohy %s", {r.GetFileName(), zaloha})
               : platform::Format("Výkres %s nelze přepsat, jeho záloha je %s", {r.GetFileName(), zaloha}));
}

int32_t OdstranDuplicity(TAbstractRepos& r) {
    const std::vector<int32_t> mm = NajdiDuplicity(r);
    if (!mm.empty())
        OdstranPrvky(r, mm);
    return int32_t(mm.size());
}

} // namespace tarvo
