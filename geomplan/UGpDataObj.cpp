/*
 * Binds a geometric plan to its work drawing, opens the plan's stored tables and supplies the
 * parcel tables and sort orders that the collecting code works with. SetGds has to run first: it
 * creates FAgp through OpenGpTables, then the areal lists and the parcel tables that point at
 * them. Saving, exporting and loading are passed on to FAgp and do nothing while it is null. The
 * searches in a parcel table share its cursor, which callers read back afterwards, so a search is
 * also a way of choosing the current record.
 */
#include "geomplan/UGpDataObj.h"
#include "geomplan/GpTexty.h" // VytvorGpTexty, ZrusGpTexty

#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/register/LyxDm.h"
#include "foundation/DMath.h" // RoundInt
#include "foundation/DSysUtil_Compare.h"
#include "foundation/DSysUtil_Text.h"   // TrimBlanks
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "geomplan/DBgrType.h"
#include "geomplan/GpDataN.h"
#include "platform/Db.h" // the kept statements
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_GpPorts.h" // TGpHdrPort

#include <climits>
#include <cstring>

namespace tarvo {

TGeomPlanPorts& GeomPlanPorts() {
    static TGeomPlanPorts p;
    return p;
}

// ---- TGpPloMem

TGpPloMem::TGpPloMem(TArealObj* area, TGdsPoly* aGds)
    : TMemRec(sizeof(TGpPloMemRecN), 0, 64), fGds(aGds), farea(area) {}

// The sums must go to zero with the records, because AddPl keeps adding to them and nothing
// recounts them from the table.
void TGpPloMem::Clear() {
    TMemRec::Clear();
    SumPl = SumPlUz = 0;
}

void TGpPloMem::AddPl(int32_t Index, const TPlochaRec2& pr, uint8_t Gpsp) {
    TGpPloMemRecN r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    // These codes stay at 255 until ZPar or TakeStored fills them in. That differs from 0, which
    // ZPar writes when the database column is null.
    r.ci2.DRUPOZ = r.ci2.ZPVYPA = 255;
    r.DruhBud = r.ZpVyBud = 255;
    r.ind_ = Index;
    r.area = pr.PG;
    r.areaGP = pr.P_GP;
    r.PloUz = RoundInt(pr.PG);
    r.ci2.ccN = pr.Pom1_.ccN;
    r.LvN = pr.LvCis;
    r.DefB = pr.DefB;
    r.ci2.ID_PAR = pr.ID_PARx;
    r.GpSpecial = Gpsp;
    AppendRecord(&r);
    SumPl += r.PloUz;
    SumPlUz += r.PloUz;
}

// Goes from the last record down, so with duplicates the latest one added wins.
int32_t TGpPloMem::FindInd(int32_t Value) {
    const TCompareObject& cmp = CompareObjOrStock();
    for (int32_t i = Count() - 1; i >= 0; --i) {
        const int32_t ind = Rec(i).ind_;
        if (cmp.CompLongInt(&ind, &Value) == 0) {
            GetRec(i);
            return i;
        }
    }
    return -1;
}

int32_t TGpPloMem::FindCislo(const TNParCisRec& cc) {
    const TCompareObject& cmp = CompareObjOrStock();
    for (int32_t i = Count() - 1; i >= 0; --i) {
        // The key is copied out of the record first, so the comparison gets the address of an
        // ordinary local and not of a field inside the table's bytes.
        const TNParCisRec r = Rec(i).ci2.ccN;
        if (cmp.CompNParCisEx(&r, &cc) == 0) {
            GetRec(i);
            return i;
        }
    }
    return -1;
}

bool TGpPloMem::GotoCislo(const TNParCisRec& cc) {
    return FindCislo(cc) >= 0 && !Eof();
}

std::string GpParcText(const TNParCisRec& cc, bool plain) {
    if (cc.Cflag4 == -1)
        return {};
    int32_t ku = 0;
    uint8_t dil = 0, typ = 0;
    std::string s = TrimBlanks(NParCisToStrParts(cc, ku, dil, typ));
    // A part number of 2 puts "D2" after the parcel text; ku and typ are received but not written.
    if (dil != 0 && !plain)
        s += platform::Format("D%d", {int32_t(dil)});
    return s;
}

bool JeTextovyKlic(const TNParCisRec& cc) {
    // The test for -1 has to come first: an unset key has every bit set, so the text flag alone
    // would match it too.
    return cc.Cflag4 != -1 && (cc.Cflag4 & cf_Text) != 0;
}

// ---- TUGpDataObj

TUGpDataObj::TUGpDataObj() {
    DmLyx().NactiCislnikyVFK();
}

TUGpDataObj::~TUGpDataObj() {
    // The drawing's pointer is cleared only while it still names this object, so a plan bound to
    // the drawing since then keeps its place.
    if (fGds && fGds->aGP == this)
        fGds->aGP = nullptr;
}

TGpPopiska4& TUGpDataObj::GP() {
    return FAgp->GP;
}

TGpZpmzPopis& TUGpDataObj::ZPMZ() {
    return FAgp->ZPMZ;
}

// May be called again: the lists of parts and FAgp are kept from the first call, while the areals
// and the parcel tables are made anew.
void TUGpDataObj::SetGds(TGdsPoly* Value) {
    fGds = Value;
    if (!ListGpCastiKN)
        ListGpCastiKN = std::make_unique<TListGpCastiParcely>(this, TTypListDilu::tlKN);
    if (!ListGpCastiPK)
        ListGpCastiPK = std::make_unique<TListGpCastiParcely>(this, TTypListDilu::tlPK);
    if (!ListGpNove_2)
        ListGpNove_2 = std::make_unique<TListGpCastiParcely>(this, TTypListDilu::tlKN_2);
    if (!ListGpSestavDily)
        ListGpSestavDily = std::make_unique<TListGpCastiParcely>(this, TTypListDilu::tlSestDil);
    TAbstractRepos* repos = fGds ? fGds->Repos() : nullptr;
    if (repos)
        FJeXY2 = repos->RepXY_2();
    // The tables must be open before the lines below, which read TestMDB and the stored parcels
    // from FAgp.
    const bool novy = OpenGpTables();
    if (repos)
        repos->CreateCentrIdx();
    FAdoLnk = fGds ? dynamic_cast<TAdoEnLink*>(fGds->DbLink()) : nullptr;
    // A new plan checks its parcels against the work database when the drawing has one.
    if (novy)
        FAgp->TestMDB = FAdoLnk != nullptr;
    JeTestMdb = FAgp->TestMDB;
    FBylyDotcene = FAgp->GPloKn.size() + FAgp->GPloPk.size() > 0;
    // Area type, colour and level of each areal list.
    auto areal = [repos](TTypPlochy typ, uint8_t col, uint8_t lvl) {
        // The constructor takes the level before the colour, the reverse of the calls below:
        // areal(1, 4, 100) becomes TArealObj(repos, 100, 4, 0, 1).
        return std::make_unique<TArealObj>(repos, lvl, col, 0, typ);
    };
    PloKn = areal(1, 4, 100);
    PloKnN = areal(3, 12, 103);
    PloPk = areal(2, 5, 101);
    PloPkN = areal(4, 13, 105);
    PloDil = areal(5, 14, 102);
    PloDilPK = areal(7, 11, 104);
    // The tables hold plain pointers to the areals just made, so whoever replaces an areal must
    // replace its table as well.
    GplKn = std::make_unique<TGpPloMem>(PloKn.get(), fGds);
    GplKnN = std::make_unique<TGpPloMem>(PloKnN.get(), fGds);
    GplPk = std::make_unique<TGpPloMem>(PloPk.get(), fGds);
    GplPkN = std::make_unique<TGpPloMem>(PloPkN.get(), fGds);
}

// Returns false when the tables are already open, so a second binding does not reset TestMDB.
// Without a drawing no file is touched and the plan counts as new.
bool TUGpDataObj::OpenGpTables() {
    if (FAgp)
        return false;
    FAgp = std::make_unique<TGpDataObj>();
    TAbstractRepos* repos = fGds ? fGds->Repos() : nullptr;
    const std::string d = repos ? platform::ExtractFilePath(repos->GetFileName()) : std::string();
    // Files copied from another system may have their names in another case.
    const std::string oldName = d.empty() ? std::string() : platform::FindFileNoCase(d + "GeoPlan.gp");
    const std::string foundNew = d.empty() ? std::string() : platform::FindFileNoCase(d + "GeoPlan.gpN");
    // A file found under another spelling keeps that spelling, so saving does not create a second
    // file beside it.
    const std::string newName = foundNew.empty() ? d + "GeoPlan.gpN" : foundNew;
    TWorkGdsDialogs* dlg = WorkGdsPorts().Dialogs;
    bool failed = false;
    // Conversion runs without asking when there is no new file. When both exist the user decides,
    // and without dialogs the new file is kept as it is.
    if (!oldName.empty() &&
        (foundNew.empty() ||
         (dlg &&
          dlg->YesNo("Dotaz", "Soubor Geoplan.gp byl již převeden na Geoplan.gpN\nZopakovat převod ?")))) {
        // The backup is complete before the file moves; one rename then replaces the new name.
        try {
            platform::KeepBackupOf(oldName, oldName + ".old");
            if (const int err = platform::ReplaceFile(oldName, newName); err != 0)
                throw platform::Exception("Soubor nelze přejmenovat " + oldName + ": " + std::strerror(err));
            if (dlg)
                dlg->ShowMessage("Geoplan.gp byl zálohován jako\nGeoplan.gp.old a převeden do\nGeoplan.gpN");
        } catch (const platform::Exception& e) {
            failed = true;
            if (dlg)
                dlg->ShowMessage(e.Message());
        }
    }
    // After a failed conversion an empty plan must not be written where the old one should have gone.
    bool novy = true;
    // An existing new file is still loaded after a failed conversion; with neither, FAgp stays
    // empty and novy stays true.
    if (!d.empty() && (!failed || platform::FileExists(newName))) {
        novy = !platform::FileExists(newName);
        FAgp->LoadFromFile(newName, fGds);
        const auto& koef = GeomPlanPorts().VyskaBunkyKoef;
        FAgp->SetVyskaBunkyKoef(koef ? koef() : 1.0);
    }
    if (fGds) {
        fGds->aGP = this;
        fGds->GpSetKATUZE_KOD();
    }
    return novy;
}

bool TUGpDataObj::GpSpecial() const {
    return FAgp && FAgp->GpSpecial == 1;
}

int32_t TUGpDataObj::PocetParcel() const {
    // Counts the old parcels of both registers, not the new ones, and gives 0 before SetGds.
    return (GplKn ? GplKn->Count() : 0) + (GplPk ? GplPk->Count() : 0);
}

std::string TUGpDataObj::FileName() const {
    return FAgp ? FAgp->FileName() : std::string();
}

void TUGpDataObj::SaveToFile() {
    if (FAgp && !FAgp->FileName().empty())
        FAgp->SaveToFile(FAgp->FileName());
}

void TUGpDataObj::SaveToXLS(const std::string& fileName, bool stamps) {
    if (FAgp)
        FAgp->SaveToXLS(fileName, stamps);
}

void TUGpDataObj::VykazToXLS(TXlsFiller& xls) {
    if (TFXlsJxMacro* m = xls.Sablona(); m && FAgp)
        FAgp->VykazToXLS(*m);
}

void TUGpDataObj::BPEJToXLS(TXlsFiller& xls) {
    if (TFXlsJxMacro* m = xls.Sablona(); m && FAgp)
        FAgp->BPEJToXLS(*m);
}

void TUGpDataObj::SaveToGpDataObjN(TGpHdrPort& hdr, int32_t kind) {
    if (FAgp)
        FAgp->SaveToGpDataObjN(hdr.HeaderData(), kind != 0);
}

void TUGpDataObj::LoadFromGpDataObjN(TGpHdrPort& hdr, int32_t kind) {
    if (FAgp)
        FAgp->LoadFromGpDataObjN(hdr.HeaderData(), kind != 0);
}

std::string TUGpDataObj::GetKultKec(int32_t DruPoz, int32_t zpvypo) const {
    return DmLyx().POZEMEK_VYUZITI_Kec(DruPoz, zpvypo);
}

int32_t TUGpDataObj::FindDilInd(int32_t Value) {
    // StartDily clears this flag and UrciRadky sets it once dily is sorted, so a row number is not
    // handed out while the order can still change.
    if (!FDilyHotovo)
        return -1;
    for (int32_t i = dily.Count() - 1; i >= 0; --i) {
        if (PartAt(dily, i).ciDil.ind == Value)
            return i;
    }
    return -1;
}

namespace {

// A negative key counts as the largest.
int64_t Key(int32_t v) {
    // Parts without a parcel thus sort last: 3 comes before -1, and -1 and -2 tie.
    return v < 0 ? int64_t(INT_MAX) : v;
}

CompareType Cmp(int64_t a, int64_t b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

const TDilPlochGPN& Part(const void* p) {
    return *static_cast<const TDilPlochGPN*>(p);
}

} // namespace

// Orders by new parcel, then by the old ones. The final key, the part's own area index, separates
// parts that agree in everything else, which makes the order repeatable.
CompareType TUGpDataObj::CompCisKnN(const void* p1, const void* p2) const {
    const TDilPlochGPN &a = Part(p1), &b = Part(p2);
    if (const CompareType c = Cmp(Key(a.ciKnN.ind), Key(b.ciKnN.ind)); c != 0)
        return c;
    if (a.ciKnN.ind >= 0)
        if (const CompareType c = Cmp(Key(a.IndKnN), Key(b.IndKnN)); c != 0)
            return c;
    if (const CompareType c = Cmp(Key(a.ciPkN.ind), Key(b.ciPkN.ind)); c != 0)
        return c;
    // Old KN parcels are compared only when both parts have an old PK parcel or both lack one.
    // Otherwise the next key decides, and as it is compared raw, -1 puts the part without one
    // first.
    if ((a.ciPk.ind == -1) == (b.ciPk.ind == -1))
        if (const CompareType c = Cmp(Key(a.ciKn.ind), Key(b.ciKn.ind)); c != 0)
            return c;
    if (const CompareType c = Cmp(a.ciPk.ind, b.ciPk.ind); c != 0)
        return c;
    return Cmp(Key(a.ciDil.ind), Key(b.ciDil.ind));
}

namespace {

// Two parts by one parcel's packed number, then by another's.
CompareType ByNumbers(const TNParCisRec& a1, const TNParCisRec& b1, const TNParCisRec& a2,
                      const TNParCisRec& b2) {
    const TCompareObject& cmp = CompareObjOrStock();
    const CompareType c = cmp.CompNParCis(&a1, &b1);
    return c != 0 ? c : cmp.CompNParCis(&a2, &b2);
}

} // namespace

CompareType TUGpDataObj::CompDilyGPX(const void* p1, const void* p2) const {
    // Groups the parts of one old parcel together and, inside it, orders them by new parcel.
    return ByNumbers(Part(p1).ciKn.ccN, Part(p2).ciKn.ccN, Part(p1).ciKnN.ccN, Part(p2).ciKnN.ccN);
}

CompareType TUGpDataObj::CompDilyGpxPk(const void* p1, const void* p2) const {
    return ByNumbers(Part(p1).ciPk.ccN, Part(p2).ciPk.ccN, Part(p1).ciPkN.ccN, Part(p2).ciPkN.ccN);
}

std::unique_ptr<TGpDataPort> NewUGpData() {
    return std::make_unique<TUGpDataObj>();
}

void BindGeomPlan() {
    WorkGdsPorts().NewGpData = &NewUGpData;
    WorkGdsPorts().NewGpDataN = &NewGpDataN;
    VytvorGpTexty();
}

void UnbindGeomPlan() {
    ZrusGpTexty();
}

} // namespace tarvo
