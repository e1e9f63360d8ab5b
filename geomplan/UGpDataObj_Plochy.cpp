// Collecting a geometric plan: the areas built from the drawing's boundary lines, the candidate old
// parcels, the old and new parcels of the cadastre and of the land register with what the work database
// and the stored tables say of them, the parts and the part row each parcel is shown on.
#include "geomplan/UGpDataObj.h"

#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/db/DmKnA.h"
#include "cadastre/register/LyxDm.h"
#include "foundation/DClasses.h" // TEBits
#include "foundation/DMath.h"    // RoundInt, RoundToPow10
#include "foundation/DSysUtil_Compare.h"
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "geomplan/DBgrType.h"
#include "platform/DataSet.h" // TDisableControlsGuard
#include "platform/Db.h"
#include "platform/Format.h"
#include "store/DWorkObj.h" // TElemObj
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"

#include <charconv>
#include <optional>
#include <cstring>

namespace tarvo {

// The values of one PAR row, copied out so that the statement can be reset at once. Null columns
// arrive as 0 or an empty text.
struct TUGpDataObj::TParRow {
    int64_t ID = 0;
    std::string PAR_ID, TEL_ID, IDENT_BUD;
    int32_t ZPURVY_KOD = 0, DRUPOZ_KOD = 0, ZPVYPA_KOD = 0, VYMERA_PARCELY = 0;
    int64_t BUD_ID = 0;
};

namespace {

// The whole text has to be a number: "12" gives 12, while "12a", " 12" and an empty text give 0
// with ok false.
int64_t ToInt64(const std::string& s, bool& ok) {
    int64_t v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    ok = r.ec == std::errc() && r.ptr == s.data() + s.size();
    return ok ? v : 0;
}

// The stored row of a parcel among rows of the tables (its index, -1 none).
const TGpPloMemRecN* Stored(const TPloArrayN& rows, const TPlochaRec2& pr) {
    int32_t second = -1;
    const int32_t i = TGpDataObj::PloIndexEx(rows, pr, second);
    // The pointer leads into the rows themselves, so it holds only while that array is not
    // changed.
    return i >= 0 ? &rows[size_t(i)] : nullptr;
}

} // namespace

// Not symmetric. ParPodDil holds the main number times 10000 plus the subdivision: A = 1230000
// matches B = 1230005 as its parent, but with the two swapped the result is false.
bool SameParcelOrParent(const TNParCisRec& A, const TNParCisRec& B) {
    return A.KuZdpSk == B.KuZdpSk && A.KuPuv == B.KuPuv && A.ParPodDil / 10000 == B.ParPodDil / 10000 &&
           (A.ParPodDil % 10000 == B.ParPodDil % 10000 || A.ParPodDil % 10000 == 0);
}

std::string KandidatText(const TNParCisRec& cc, bool negateBuiltLand) {
    const TParCisVFKA v = NParCisToVfkA(cc);
    // The subdivision becomes three decimals: number 12 with subdivision 3 gives 12.003.
    double n = v.PC + v.POD / 1000.0;
    if (v.SK12 == 1 || (negateBuiltLand && (cc.Cflag4 & cf_Sk1To2)))
        n = -n;
    std::string num = platform::Format("%8.3f", {n});
    // The padding is cut before the brackets go on, so the result is "(12.003)" and not a bracket
    // followed by blanks.
    if (cc.Cflag4 & cf_Brackets)
        num = "(" + num.substr(num.find_first_not_of(' ')) + ")";
    std::string s = "  " + num;
    if (cc.Cflag4 & cf_Minus)
        s += " *";
    if (cc.Cflag4 & cf_Plus)
        s += " +";
    if (v.DIL != 0)
        s += platform::Format(" díl=%d", {int32_t(v.DIL)});
    return s;
}

// The returns before TvorShape give 0 and leave in aa whatever it held, so callers must go by the
// result and not by the contents of aa. Any aLim other than 1 or 2 sets no limit.
int32_t TUGpDataObj::Plochuj(std::unique_ptr<TArealObj>& aa, int32_t aTyp, bool BodyDilu, int32_t msk,
                             int32_t aLim) {
    TAbstractRepos* r = fGds ? fGds->Repos() : nullptr;
    TypPloch = aTyp;
    ActPl = aa.get();
    if (!r || !r->LFeaM)
        return 0;
    if (!FBits)
        FBits = r->LFeaM->CreateFBits();
    if (!Topo1)
        Topo1 = std::make_unique<TDefTopoRec>();
    *Topo1 = {};
    Topo1->EBits = FBits.get();
    if (!r->LFeaM->SetFBitsLine(uint16_t(aTyp), uint16_t(msk), 0, Topo1.get(), 0))
        return 0;
    r->ClearStatF(0xFF00, FBits.get());
    r->StartTopoF(*Topo1, *FBits);
    if (aLim == 1)
        r->SetTopoLim(*Topo1, LimA);
    else if (aLim == 2)
        r->SetTopoLim(*Topo1, LimB);
    uint32_t ms = 0;
    r->TvorShape(Topo1.get(), 30, aa, ms, false, BodyDilu, nullptr);
    // TvorShape gets the owning pointer by reference and may put another object there, so the
    // pointer stored before the call is taken again.
    ActPl = aa.get();
    if (aa->Count() > 0)
        aa->CreateObjLimIdx_T();
    return aa->Count();
}

platform::TDbStatement& TUGpDataObj::Dotaz(std::unique_ptr<platform::TDbStatement>& q,
                                           platform::TDbConnection& c, const char* sql) {
    // A statement belongs to the connection it was prepared on; after a change of connection it is
    // prepared again. The reset ends an earlier run before new values are bound.
    if (!q || !q->PreparedOn(c))
        q = std::make_unique<platform::TDbStatement>(c.Prepare(sql));
    q->Reset();
    return *q;
}

platform::TDbConnection* TUGpDataObj::Db() const {
    return FAdoLnk ? FAdoLnk->Connection() : nullptr;
}

// A known identifier is looked up directly, otherwise the parcel number is first turned into one.
// On false, row is left as the caller passed it.
bool TUGpDataObj::NajdiPar(int64_t id, const TNParCisRec& cc, TParRow& row) {
    platform::TDbConnection* c = Db();
    if (!c)
        return false;
    if (id <= 0) {
        int32_t stav = -1;
        id = fGds->GetPar_IDFromMdb(cc, stav);
        if (stav > 0)
            id = 0; // a row of another data state counts as none (the import stores an empty state as -1)
    }
    if (id <= 0)
        return false;
    // Several rows may share an ID; only the first by STAV_DAT is read.
    platform::TDbStatement& q = Dotaz(FParQ, *c,
                                      "SELECT ID, PAR_ID, ZPURVY_KOD, DRUPOZ_KOD, ZPVYPA_KOD, "
                                      "VYMERA_PARCELY, TEL_ID, IDENT_BUD, BUD_ID FROM PAR "
                                      "WHERE ID = ? ORDER BY STAV_DAT");
    q.BindInt64(1, id);
    if (!q.Step())
        return false;
    auto i32 = [&q](int col) { return q.ColumnNull(col) ? 0 : int32_t(q.ColumnInt64(col)); };
    // Needs no null test, since a null ID cannot satisfy the WHERE condition.
    row.ID = q.ColumnInt64(0);
    row.PAR_ID = q.ColumnNull(1) ? std::string() : q.ColumnText(1);
    row.ZPURVY_KOD = i32(2);
    row.DRUPOZ_KOD = i32(3);
    row.ZPVYPA_KOD = i32(4);
    row.VYMERA_PARCELY = i32(5);
    row.TEL_ID = q.ColumnNull(6) ? std::string() : q.ColumnText(6);
    row.IDENT_BUD = q.ColumnNull(7) ? std::string() : q.ColumnText(7);
    row.BUD_ID = q.ColumnNull(8) ? 0 : q.ColumnInt64(8);
    q.Reset(); // outside a read pass no lock is kept between look-ups
    return true;
}

// Writes the land fields first and the building fields only if asked for and the row names a
// building. On each early return the building codes keep what the record had, which after AddPl is
// 255.
void TUGpDataObj::ZPar(TGpPloMemRecN& p, const TParRow& row, bool budovy) {
    p.kval = uint8_t(row.ZPURVY_KOD);
    p.ci2.DRUPOZ = uint8_t(row.DRUPOZ_KOD);
    p.ci2.ZPVYPA = uint8_t(row.ZPVYPA_KOD);
    p.kult.Assign(Utf8ToAnsi(GetKultKec(row.DRUPOZ_KOD, row.ZPVYPA_KOD)));
    platform::TDbConnection* c = Db();
    if (!budovy || row.IDENT_BUD != "a" || row.BUD_ID == 0 || !c)
        return;
    platform::TDbStatement& q =
        Dotaz(FBudQ, *c, "SELECT TYPBUD_KOD, ZPVYBU_KOD FROM BUD WHERE ID = ? ORDER BY STAV_DAT");
    q.BindInt64(1, row.BUD_ID);
    if (!q.Step())
        return;
    const int32_t typ = q.ColumnNull(0) ? 0 : int32_t(q.ColumnInt64(0));
    const int32_t vyu = q.ColumnNull(1) ? 0 : int32_t(q.ColumnInt64(1));
    q.Reset();
    p.DruhBud = uint8_t(typ);
    p.ZpVyBud = uint8_t(vyu);
    p.budo.Assign(Utf8ToAnsi(DmLyx().BUDOVA_VYUZITI_Kec(typ, vyu)));
}

// Works in two ways. The special kind reads the centroid index, and Obj is then the entry's index;
// otherwise areas are built and Obj is the area's index. StareKN and StarePK expect their list
// entries in the same two meanings.
std::vector<TGpKandidat> TUGpDataObj::MoznePlochy(std::unique_ptr<TArealObj>& aa, int32_t aTyp, int32_t msk,
                                                  bool aPkstav, int32_t aLim) {
    std::vector<TGpKandidat> out;
    TAbstractRepos* r = fGds ? fGds->Repos() : nullptr;
    if (!r)
        return out;
    const int32_t ku = fGds->AKatuze_Kod();
    // The table of ticked parcels is chosen by which areal was passed in, so aa must be the
    // object's own PloKn for the KN rows to be used.
    const TPloArrayN& stored = aa.get() == PloKn.get() ? FAgp->GPloKn : FAgp->GPloPk;
    // The parcel query's controls stay still while the candidates are read.
    std::optional<platform::TDisableControlsGuard> still;
    if (FAdoLnk && FAdoLnk->DM1)
        still.emplace(FAdoLnk->DM1->QParT);
    auto suffix = [ku](std::string& s, const TNParCisRec& cc) {
        const int32_t k = NParCisToVfkA(cc).KU;
        if (k != ku)
            s += platform::Format(" (%d)", {k});
    };
    if (GpSpecial()) {
        FJePKStav = aPkstav;
        const platform::TDbReadPass pass(Db());
        TCentrIndex* idx = r->CentrId.get();
        for (int32_t i = 0; idx && i < idx->Count(); ++i) {
            TCentrIndex2 c;
            if (!idx->ReadRec(c, i) || (c.ccN.Cflag4 & cf_Text))
                continue;
            if ((NParCisToVfkA(c.ccN).ZDP != 0) != aPkstav)
                continue;
            std::string s = KandidatText(c.ccN, false);
            TParRow row;
            // Without a link nothing is looked up and the entry is listed unmarked. With one, a
            // parcel the database lacks is dropped when JeTestMdb is on, and is otherwise listed
            // with the mark.
            if (FAdoLnk && !NajdiPar(0, c.ccN, row)) {
                if (JeTestMdb)
                    continue;
                s += "  MDB=?";
            }
            suffix(s, c.ccN);
            int32_t second = -1;
            const bool ticked = TGpDataObj::PloIndexEx(stored, c, second) >= 0;
            out.push_back({s, i, uint8_t(ticked ? 1 : 0)});
        }
        return out;
    }
    if (Plochuj(aa, aTyp, false, msk, aLim) == 0)
        return out;
    FJePKStav = aPkstav;
    if (r->CislaPlochGP(*aa, aTyp, aPkstav) == 0)
        return out;
    const platform::TDbReadPass pass(Db());
    for (int32_t i = 0; i < aa->Count(); ++i) {
        TPlochaRec2& p = *aa->Rec(i);
        // Areas that do not reach the list keep -1; for the others IndList is the position in out,
        // so area and candidate can be found from each other.
        p.IndList = -1;
        const TNParCisRec cc = p.Pom1_.ccN;
        if (cc.Cflag4 == -1)
            continue;
        std::string s;
        bool found = true;
        if (cc.Cflag4 & cf_Text) {
            s = "  " + AnsiToUtf8(p.Pom1_.txt().Str());
            // Cuts trailing blanks. For a text of blanks alone the search gives npos, and npos + 1
            // is 0, so the text becomes empty.
            s.erase(s.find_last_not_of(' ') + 1);
        } else {
            s = KandidatText(cc, true);
            TParRow row;
            found = !FAdoLnk || NajdiPar(p.ID_PARx, cc, row); // without a link nothing is looked up
            if (FAdoLnk && found && !row.PAR_ID.empty()) {
                bool ok = false;
                p.Par_ID = ToInt64(row.PAR_ID, ok);
                aa->JsouDily = ok && p.Par_ID != 0;
            }
            if (!found)
                s += "  MDB=?";
            suffix(s, cc);
        }
        // A missing parcel gets 2 even if the stored tables have it, because that test comes
        // first. NoveDily later builds parts only from areas whose state is 1.
        p.PloStat = JeTestMdb && !found ? 2 : Stored(stored, p) ? 1 : 0;
        p.IndList = int32_t(out.size());
        out.push_back({s, i, p.PloStat});
    }
    return out;
}

// Has to come before the old parcels are collected: it empties the tables with their sums and
// LimB, which StareKN and StarePK then widen area by area.
void TUGpDataObj::StartDily() {
    FNovID0 = 0;
    FByloPloch = false;
    dilyPK.Clear();
    dily.Clear();
    for (TGpPloMem* t : {GplKn.get(), GplKnN.get(), GplPk.get(), GplPkN.get()})
        t->Clear();
    FDilyHotovo = false;
    InitDRectEmpty(LimB);
}

// The stored row's fields into a collected parcel (the building fields, the identification mark and,
// without a recomputation, the used area the table's sum follows, when asked).
void TUGpDataObj::TakeStored(TGpPloMem& t, TGpPloMemRecN& p, const TGpPloMemRecN& s, bool budovy,
                             bool neIdent, bool ploUz) {
    p.LvN = s.LvN;
    p.kval = s.kval;
    p.kult = s.kult;
    p.ci2.DRUPOZ = s.ci2.DRUPOZ;
    p.ci2.ZPVYPA = s.ci2.ZPVYPA;
    if (budovy) {
        p.ZpVyBud = s.ZpVyBud;
        p.DruhBud = s.DruhBud;
        p.budo = s.budo;
    }
    if (neIdent)
        p.NeIdent = s.NeIdent;
    // In a recomputation the area measured from the drawing stays, so the stored one is not taken.
    if (ploUz && !Prepocitat)
        TakeStoredPloUz(t, p, s);
}

// Keeps SumPlUz equal to the records by adding the difference: 498 stored against 500 now lowers
// the sum by 2. A stored 0 counts as no area and changes nothing.
void TUGpDataObj::TakeStoredPloUz(TGpPloMem& t, TGpPloMemRecN& p, const TGpPloMemRecN& s) {
    const int32_t stored = s.PloUz, now = p.PloUz;
    if (stored != 0 && stored != now) {
        t.SumPlUz += stored - now;
        p.PloUz = stored;
    }
}

// The special kind: the parcel of centroid entry index added to t (its row into row); false when the entry
// or its element is not there.
bool TUGpDataObj::AddCentroidParcel(TGpPloMem& t, int32_t index, TParRow& row) {
    TAbstractRepos* r = fGds->Repos();
    TCentrIndex2 c;
    // The order matters: c must be read before its element can be found, and GotoObj_ makes
    // current the object whose point is taken below.
    if (!r->CentrId || !r->CentrId->ReadRec(c, index) || !r->GotoObj_(r->dSt, c.ind))
        return false;
    TPlochaRec2 pr = NewPlochaRec();
    pr.Pom1_.ccN = c.ccN;
    pr.DefB = r->TrObj->DP_LP(r->dSt.ActObj->XYD());
    // A parcel the database does not have is still added, with identifier 0.
    pr.ID_PARx = NajdiPar(0, c.ccN, row) ? row.ID : 0;
    t.AddPl(index, pr, 1);
    t.Post();
    return true;
}

bool TUGpDataObj::PridejParceluCentroidu(TGpPloMem& t, int32_t index) {
    TParRow row;
    if (!AddCentroidParcel(t, index, row))
        return false;
    if (TGpPloMemRecN& p = t.Rec(t.Count() - 1); p.ci2.ID_PAR > 0) {
        bool ok = false;
        const int64_t tel = ToInt64(row.TEL_ID, ok);
        // With the title deed table the number is looked up. Without it a positive TEL_ID gives
        // -1, a deed of unknown number, and anything else gives 0.
        p.LvN = FAdoLnk && FAdoLnk->DM1->JeTelT ? FAdoLnk->DM1->TEL_IdToLV(tel) : ok && tel > 0 ? -1 : 0;
    }
    return true;
}

// Fills GplKn from the chosen indexes in ListKN and widens LimB by each area taken. NoveKN, NovePK
// and NoveDily build only within LimB and look up these old parcels, so they must run after it.
void TUGpDataObj::StareKN() {
    const platform::TDbReadPass pass(Db());
    TAbstractRepos* r = fGds->Repos();
    for (const int32_t index : ListKN) {
        if (GpSpecial()) {
            PridejParceluCentroidu(*GplKn, index);
            continue;
        }
        if (index < 0 || index >= PloKn->Count())
            continue;
        const TPlochaRec2& pr = *PloKn->Rec(index);
        // An area without a centroid is passed over and does not widen LimB either.
        if (pr.nCent == 0)
            continue;
        TParRow row;
        const bool found = NajdiPar(pr.ID_PARx, pr.Pom1_.ccN, row);
        GplKn->AddPl(index, pr, 0);
        GplKn->Post();
        TGpPloMemRecN& p = GplKn->Rec(GplKn->Count() - 1);
        if (pr.Pom1_.ccN.Cflag4 & cf_Minus)
            p.Stat_PlN |= 0x2;
        const TGpPloMemRecN* s = Stored(FAgp->GPloKn, pr);
        if (found) {
            p.ci2.ID_PAR = row.ID;
            ZPar(p, row, true);
            if (Prepocitat || !s) {
                // AddPl has already put the rounded drawing area into the sum, so only the
                // difference is added: registered 500 against measured 503 changes it by -3.
                GplKn->SumPlUz += row.VYMERA_PARCELY - RoundInt(p.area);
                p.PloUz = row.VYMERA_PARCELY;
            } else {
                TakeStoredPloUz(*GplKn, p, *s);
            }
            // FAdoLnk cannot be null here, since a row is found only through its connection.
            // Without the deed table the stored number is used.
            if (FAdoLnk->DM1->JeTelT) {
                bool ok = false;
                p.LvN = row.TEL_ID.empty() ? 0 : FAdoLnk->DM1->TEL_IdToLV(ToInt64(row.TEL_ID, ok));
            } else if (s) {
                p.LvN = s->LvN;
            }
        } else if (s) {
            TakeStored(*GplKn, p, *s, true, false, true);
        }
        DRectUnion(r->ToLimD(pr.LimL), LimB);
    }
}

// Differs from StareKN: areas without a centroid are taken too, no building data are read, and a
// registered area replaces the measured one whether or not this is a recomputation.
void TUGpDataObj::StarePK() {
    const platform::TDbReadPass pass(Db());
    TAbstractRepos* r = fGds->Repos();
    for (const int32_t index : ListPK) {
        // Counts every entry of ListPK, also one skipped below for its index.
        ++nPK;
        if (GpSpecial()) {
            TParRow row;
            AddCentroidParcel(*GplPk, index, row);
            continue;
        }
        if (index < 0 || index >= PloPk->Count())
            continue;
        const TPlochaRec2& pr = *PloPk->Rec(index);
        DRectUnion(r->ToLimD(pr.LimL), LimB);
        TParRow row;
        const bool found = NajdiPar(pr.ID_PARx, pr.Pom1_.ccN, row);
        GplPk->AddPl(index, pr, 0);
        GplPk->Post();
        TGpPloMemRecN& p = GplPk->Rec(GplPk->Count() - 1);
        const TGpPloMemRecN* s = Stored(FAgp->GPloPk, pr);
        if (found) {
            p.ci2.ID_PAR = row.ID;
            ZPar(p, row, false);
            GplPk->SumPlUz += row.VYMERA_PARCELY - p.PloUz;
            p.PloUz = row.VYMERA_PARCELY;
        } else if (s) {
            // The three false flags leave out the building fields, the identification mark and the
            // stored area, so PloUz remains the rounded drawing area.
            TakeStored(*GplPk, p, *s, false, false, false);
        }
    }
}

// Builds the areas of the new state and keeps those marked with cf_Plus or matching an old parcel.
// GplKn must already be filled. Data come from the stored row first, then from the database, and
// as a last resort from a made-up identifier.
void TUGpDataObj::NoveKN() {
    TAbstractRepos* r = fGds->Repos();
    if (Plochuj(PloKnN, 1, false, 63, 2) == 0)
        return;
    FJePKStav = false;
    r->CislaPlochGP(*PloKnN, 1, false);
    const platform::TDbReadPass pass(Db());
    for (int32_t i = 0; i < PloKnN->Count(); ++i) {
        const TPlochaRec2& pr = *PloKnN->Rec(i);
        if (pr.nCent == 0)
            continue;
        TNParCisRec cc = pr.Pom1_.ccN;
        int32_t a = GplKn->FindCislo(cc);
        // The same parcel may stand under the other SK12 value. One with SK12 1 and the cf_Sk1To2
        // flag is also sought under 2. One with 2 is sought under 1, but that match counts only if
        // the old record carries the flag.
        if (a < 0 && !(cc.Cflag4 & cf_Plus) && pr.ID_PARx > 0) {
            TParCisVFKA v = NParCisToVfkA(cc);
            if (v.SK12 == 1 && (cc.Cflag4 & cf_Sk1To2)) {
                v.SK12 = 2;
                a = GplKn->FindCislo(VfkAToNParCis(v));
            } else if (v.SK12 == 2) {
                v.SK12 = 1;
                a = GplKn->FindCislo(VfkAToNParCis(v));
                if (a >= 0 && !(GplKn->Rec(a).ci2.ccN.Cflag4 & cf_Sk1To2))
                    a = -1;
            }
        }
        // Marks the old parcel as continuing in the new state.
        if (a >= 0)
            GplKn->Rec(a).Stat_PlN |= 0x4;
        if (!(cc.Cflag4 & cf_Plus) && a < 0)
            continue;
        const int32_t oldLv = a >= 0 ? GplKn->Rec(a).LvN : -1;
        GplKnN->AddPl(i, pr, 0);
        GplKnN->Post();
        TGpPloMemRecN& p = GplKnN->Rec(GplKnN->Count() - 1);
        // Set only in a recomputation with a link, when the old parcel has deed number 0. With no
        // old parcel oldLv is -1, so the test fails; a stored row may replace the mark below.
        p.NeIdent = Prepocitat && FAdoLnk && a >= 0 && oldLv == 0 ? 1 : 0;
        TParRow row;
        if (const TGpPloMemRecN* s = Stored(FAgp->GPloKnN, pr)) {
            TakeStored(*GplKnN, p, *s, true, true, true);
        } else if (FAdoLnk && pr.ID_PARx > 0) {
            if (NajdiPar(pr.ID_PARx, cc, row))
                ZPar(p, row, true);
        } else {
            p.kval = 2;
            // The made-up identifiers run 100999, 200999, 300999 and so on. The cast makes the
            // product 64-bit, so a large count does not overflow.
            p.ci2.ID_PAR = int64_t(FNovID0) * 100000 + 100999;
            ++FNovID0;
        }
    }
}

// Keeps an area marked with cf_Plus or known in GplPk, so StarePK comes first. The database is not
// asked; what the stored row lacks stays as AddPl made it.
void TUGpDataObj::NovePK() {
    TAbstractRepos* r = fGds->Repos();
    if (Plochuj(PloPkN, 1, false, 64, 2) == 0)
        return;
    FJePKStav = true;
    r->CislaPlochGP(*PloPkN, 1, true);
    for (int32_t i = 0; i < PloPkN->Count(); ++i) {
        const TPlochaRec2& pr = *PloPkN->Rec(i);
        const TNParCisRec cc = pr.Pom1_.ccN;
        if (!(cc.Cflag4 & cf_Plus) && GplPk->FindCislo(cc) < 0)
            continue;
        GplPkN->AddPl(i, pr, 0);
        GplPkN->Post();
        TGpPloMemRecN& p = GplPkN->Rec(GplPkN->Count() - 1);
        if (const TGpPloMemRecN* s = Stored(FAgp->GPloPkN, pr))
            TakeStored(*GplPkN, p, *s, false, true, true);
    }
}

// Places each part by testing its point against the old and new areals, so those must be built
// first. Parts outside the chosen old parcels are dropped.
void TUGpDataObj::NoveDily() {
    TAbstractRepos* r = fGds->Repos();
    pldily2 = 0;
    SumDilu = 0;
    // A part of the area at Index: its point, area and identification.
    auto prepare = [r](TArealObj& plo, int32_t index, TDPoint& point) {
        const TPlochaRec2& pr = *plo.Rec(index);
        TDilPlochGPN d;
        std::memset(static_cast<void*>(&d), 0, sizeof d);
        // Zero is a valid index, so after the clearing these must be set to -1 to mean that
        // nothing was found.
        d.IndKn = d.IndKnN = d.IndPk = -1;
        d.ciKnN.ind = d.ciPkN.ind = d.ciKn.ind = d.ciPk.ind = -1;
        d.ciDil.ind = index;
        d.ciDil.ccN = pr.Pom1_.ccN;
        // The area is rounded to hundredths and then to whole metres: 123.456 gives pDil 123.46
        // and pDilUz 123.
        d.pDil = RoundToPow10(-2, pr.PG);
        d.pDilUz = RoundInt(d.pDil);
        point = r->TrObj->LP_DP(pr.DefB);
        return d;
    };
    auto area = [](TArealObj* plo, const TDPoint& pt) {
        return plo && plo->Count() > 0 ? plo->DpInAreal(pt, nullptr, true, false) : -1;
    };
    // The identification and area of area i into a part's centroid and area fields; its title deed.
    auto take = [](TArealObj& plo, int32_t i, TCentrIndex2& c, void* area) {
        const TPlochaRec2& pr = *plo.Rec(i);
        c.ccN = pr.Pom1_.ccN;
        const double pg = pr.PG;
        std::memcpy(area, &pg, sizeof pg); // a packed field
        return pr.LvCis;
    };
    if (PkStav && Plochuj(PloDilPK, 3, true, 64, 2) > 0) {
        FJePKStav = true;
        r->CislaPlochGP(*PloDilPK, 3, true);
        for (int32_t i = 0; i < PloDilPK->Count(); ++i) {
            TDPoint pt;
            TDilPlochGPN d = prepare(*PloDilPK, i, pt);
            d.ciPk.ind = area(PloPk.get(), pt);
            d.ciPkN.ind = area(PloPkN.get(), pt);
            // dilyPK takes only parts that lie in a chosen old PK parcel and in no new PK area.
            if (d.ciPkN.ind >= 0 || d.ciPk.ind < 0 || PloPk->Rec(d.ciPk.ind)->PloStat != 1)
                continue;
            d.LVCis = take(*PloPk, d.ciPk.ind, d.ciPk, &d.pPk);
            d.ciKnN.ind = area(PloKnN.get(), pt);
            if (d.ciKnN.ind >= 0)
                take(*PloKnN, d.ciKnN.ind, d.ciKnN, &d.pKnN);
            dilyPK.AppendRecord(&d);
        }
        dilyPK.Post();
    }
    // Mask 127 joins the 63 of NoveKN and the 64 of NovePK, so the parts are cut by the lines of
    // both.
    if (Plochuj(PloDil, 3, true, 127, 2) > 0) {
        FJePKStav = true;
        r->CislaPlochGP(*PloDil, 3, true);
        for (int32_t i = 0; i < PloDil->Count(); ++i) {
            TDPoint pt;
            TDilPlochGPN d = prepare(*PloDil, i, pt);
            bool counted = false;
            d.ciKn.ind = area(PloKn.get(), pt);
            if (d.ciKn.ind >= 0 && PloKn->Rec(d.ciKn.ind)->PloStat == 1) {
                counted = true;
                d.LVCis = take(*PloKn, d.ciKn.ind, d.ciKn, &d.pKn);
            }
            if (PkStav) {
                d.ciPk.ind = area(PloPk.get(), pt);
                if (d.ciPk.ind >= 0 && PloPk->Rec(d.ciPk.ind)->PloStat == 1) {
                    counted = true;
                    // Overwrites the deed taken from the KN parcel, so where both old parcels are
                    // chosen the PK one decides.
                    d.LVCis = take(*PloPk, d.ciPk.ind, d.ciPk, &d.pPk);
                } else {
                    d.ciPk.ind = -1;
                }
                if (counted) {
                    d.ciPkN.ind = area(PloPkN.get(), pt);
                    if (d.ciPkN.ind >= 0)
                        take(*PloPkN, d.ciPkN.ind, d.ciPkN, &d.pPkN);
                }
            } else {
                // -2 says the PK state is not used at all, unlike -1, where no area was found.
                d.ciPk.ind = d.ciPkN.ind = -2;
            }
            if (!counted)
                continue;
            d.ciKnN.ind = area(PloKnN.get(), pt);
            if (d.ciKnN.ind >= 0)
                take(*PloKnN, d.ciKnN.ind, d.ciKnN, &d.pKnN);
            if (PloDil->Rec(i)->IndList == -1)
                PloDil->Rec(i)->IndList = dily.Count();
            dily.AppendRecord(&d);
            dily.Post();
            pldily2 += d.pDil;
            SumDilu += d.pDilUz;
        }
    }
    UrciRadky();
    FByloPloch = true;
}

// Sorts the parts, then gives each old and new parcel at most one row to be shown on. It works in
// groups of neighbouring parts whose new parcel is the group's first one or a subdivision of it,
// with three passes over each group.
void TUGpDataObj::UrciRadky() {
    // Statement order, kept without a comparator; the two copies keep theirs.
    dily.SetComp(MethodComp(*this, &TUGpDataObj::CompCisKnN));
    // Without a comparator the rows stay put while the loops below write into them, so an index
    // into dily remains valid.
    dily.SetComp({});
    const int32_t n = dily.Count();
    for (int32_t i = 0; i < n; ++i) {
        TDilPlochGPN d = PartAt(dily, i);
        d.MyInd = i;
        SetPartAt(dily, i, d);
    }
    // The copies are made after MyInd is set, so a part in either sorted copy still tells its row
    // in dily.
    dilyOld.AsignFrom(dily);
    dilyOld.SetComp(MethodComp(*this, &TUGpDataObj::CompDilyGPX));
    dilyOldPk.AsignFrom(dily);
    dilyOldPk.SetComp(MethodComp(*this, &TUGpDataObj::CompDilyGpxPk));
    FDilyHotovo = true;
    auto hasOld = [this](const TNParCisRec& cc) { return GplKn->FindCislo(cc) >= 0; };
    for (int32_t first = 0; first < n;) {
        const TNParCisRec head = PartAt(dily, first).ciKnN.ccN;
        int32_t last = first;
        while (last + 1 < n && SameParcelOrParent(head, PartAt(dily, last + 1).ciKnN.ccN))
            ++last;
        int32_t carrier1 = -1, carrier2 = -1;
        for (int32_t i = first; i <= last; ++i) {
            TDilPlochGPN d = PartAt(dily, i);
            // Unless recomputing, the area adjusted earlier is taken from the stored part that
            // FindDilPloch made current, and SumDilu follows by the difference.
            if (!Prepocitat && FAgp->FindDilPloch(d)) {
                TDilPlochGPN s;
                FAgp->DilPlochN.GetData(&s);
                SumDilu += s.pDilUz - d.pDilUz;
                d.pDilUz = s.pDilUz;
                SetPartAt(dily, i, d);
            }
            // PriradKn and PriradKnN take their part from the cursor of dily, so it must be set
            // before they are called.
            dily.GetRec(i);
            if (GplKn->FindCislo(d.ciKnN.ccN) < 0)
                PriradKnN();
            // First choice: a part whose old parcel is the new one or its parent, so both appear
            // on one row. FindCislo stands last because it also sets the GplKn cursor that
            // PriradKn reads.
            if (SameParcelOrParent(d.ciKn.ccN, d.ciKnN.ccN) && GplKn->FindCislo(d.ciKn.ccN) >= 0) {
                PriradKn();
                PriradKnN();
                if (carrier1 < 0)
                    carrier1 = i;
            }
        }
        for (int32_t i = first; i <= last; ++i) {
            const TDilPlochGPN d = PartAt(dily, i);
            dily.GetRec(i);
            // Second pass: old parcels whose number does not continue in the new state get a row
            // here.
            if (GplKnN->FindCislo(d.ciKn.ccN) < 0 && hasOld(d.ciKn.ccN)) {
                GplKn->FindCislo(d.ciKn.ccN);
                PriradKn();
                PriradKnN();
                if (carrier2 < 0)
                    carrier2 = i;
            }
        }
        for (int32_t i = first; i <= last; ++i) {
            // The first rows used by the earlier passes are left alone; the other parts get what
            // is still unplaced.
            if (i == carrier1 || i == carrier2)
                continue;
            const TDilPlochGPN d = PartAt(dily, i);
            dily.GetRec(i);
            bool outside = false;
            // Looks for another group whose new parcel continues this old one. If old 1000000 has
            // a new 1000001 elsewhere, the old parcel is left for that group and does not take a
            // row here.
            for (int32_t j = 0; j < n && !outside; ++j)
                if ((j < first || j > last) && SameParcelOrParent(d.ciKn.ccN, PartAt(dily, j).ciKnN.ccN))
                    outside = true;
            if (!outside && GplKn->FindCislo(d.ciKn.ccN) >= 0)
                PriradKn();
            PriradKnN();
        }
        first = last + 1;
    }
}

// Joins the current record of GplKn with the current part. Both sides are checked: bit 0x1 marks a
// parcel already placed, and an IndKn other than -1 a part already in use. A repeated call
// therefore changes nothing.
void TUGpDataObj::PriradKn() {
    const int32_t k = GplKn->CurRec(), i = dily.CurRec();
    if (k < 0 || i < 0)
        return;
    TGpPloMemRecN& p = GplKn->Rec(k);
    if (p.Stat_PlN & 0x1)
        return;
    TDilPlochGPN d = PartAt(dily, i);
    if (d.IndKn != -1)
        return;
    d.IndKn = k;
    d.DstatX |= 0x10;
    p.Stat_PlN |= 0x1;
    SetPartAt(dily, i, d);
    // The bytes were changed directly in the table, so the record is read again to bring the
    // current one up to date.
    dily.GetRec(i);
}

// Unlike PriradKn it finds its parcel itself, by the part's new number, so the caller sets only
// the cursor of dily. A part whose new parcel is not in GplKnN is left unchanged.
void TUGpDataObj::PriradKnN() {
    const int32_t i = dily.CurRec();
    if (i < 0)
        return;
    TDilPlochGPN d = PartAt(dily, i);
    const int32_t k = GplKnN->FindCislo(d.ciKnN.ccN);
    if (k < 0)
        return;
    TGpPloMemRecN& p = GplKnN->Rec(k);
    if ((p.Stat_PlN & 0x1) || d.IndKnN != -1)
        return;
    d.IndKnN = k;
    d.DstatX |= 0x20;
    p.Stat_PlN |= 0x1;
    SetPartAt(dily, i, d);
    dily.GetRec(i);
}

} // namespace tarvo
