// Element changes through the store: the edit of one element, deleting with protection and the culture
// symbols of cancelled parcels, batch changes of the selection, whole-drawing modifications through a
// callback, and small services of the tools.
#include "store/DWorkObj.h"

#include "display/DGBroker_Blizke.h" // TSelObjVert_2
#include "foundation/DSysUtil_Numbers.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Messages.h"
#include "store/DWorkObj_ActFeat.h"

#include <cmath>
#include <cstring>

namespace tarvo {

namespace {

// DelSelected and UnDelVeVFKSelected read this bit in ElIdx.eStat to tell whether the element is
// in the selection.
constexpr uint32_t eStatSelBit = 0x2;

// The header and the data records are never deleted.
bool ChangeSystemRec(const TElemObj& el) {
    return el.eh().EFlag & EFlagSystem;
}

} // namespace

void TAbstractRepos::Post() {
    if (FStat & rsEdit)
        St.ActObj->Post();
}

// Pending changes are posted before ElInd becomes 0, because the buffer no longer stands for a
// stored element afterwards. An element under edit is left alone, since EndEditElem compares its
// ElInd with EdIndex to see whether the buffer still holds it.
void TAbstractRepos::InvalidateMainCursor() {
    TElemObj& el = *St.ActObj;
    if (el.ElIdx.eStat & eStatEdit)
        return;
    el.Post();
    el.ElInd = 0;
}

// Closes the open edit and returns true only if there was one. The first Post comes before the
// possible GotoObj_, which would otherwise load another element over unsaved changes. The second
// Post writes the cleared eStatEdit bit. EdIndex 0 means that no element is being edited, and
// rsEdit is dropped in that case too.
bool TAbstractRepos::EndEditElem() {
    TElemObj& el = *St.ActObj;
    el.Post();
    if (!(FStat & rsEdit) || EdIndex == 0) {
        FStat &= uint16_t(~rsEdit);
        return false;
    }
    // The buffer may still hold the element with its pending changes; it is read again only when not.
    if (el.ElInd != EdIndex)
        GotoObj_(St, EdIndex);
    el.ClearEStat(eStatEdit);
    FStat &= uint16_t(~rsEdit);
    el.Post();
    EdIndex = 0;
    return true;
}

// Deletes by index and consults neither ChangeSystemRec nor NelzeZrusit here, unlike the walks
// below, so the caller decides whether the element may go.
bool TAbstractRepos::DelObj(TRepStatRec& c, int64_t n) {
    return GotoObj(c, n) && DeleteElement(c);
}

// True means that the element must stay. The answer depends on the mode: outside FModEditVFK just
// one feature is protected, inside it the flags, the type and finally the feature decide.
bool TAbstractRepos::NelzeZrusit(TElemObj& el) {
    const uint16_t flag = el.eh().EFlag;
    // The test for nonzero IdfIdOpu is needed because otherwise elements with IDF 0 would count as
    // protected whenever no such feature is set.
    if (!FModEditVFK)
        return IdfIdOpu != 0 && el.eh().IDF == IdfIdOpu;
    if (!(flag & EFlagVfk))
        return false;
    if (flag & (efPotvrzenyGP | efOrMapa))
        return true;
    const uint8_t code = TypeCode(el.eh().Typ);
    if (code == 122)
        return true;
    if (code == 115 || code == 121) {
        // The feature record FAFeat is read right after SetaIDF, so asking about a type 115 or 121
        // element can change the current feature of the store.
        SetaIDF(el.eh().IDF);
        return FAFeat.TopN == 1;
    }
    return false;
}

// Consumes a walk that the caller has already started on c. The order in the condition matters:
// DeleteElement runs only after both protection tests have let the element pass, and only
// successful deletions are counted.
int32_t TAbstractRepos::DeleteWalk(TRepStatRec& c) {
    int32_t n = 0;
    while (NextObjekt(c))
        if (!ChangeSystemRec(*c.ActObj) && !NelzeZrusit(*c.ActObj) && DeleteElement(c))
            ++n;
    return n;
}

// An undefined selection deletes nothing. When both sfFeat and sfProj are set, the feature
// selection wins; with neither, the type and level sets alone choose the elements.
int32_t TAbstractRepos::DelObjTopo(const TDefTopoRec& f) {
    if (!(f.StatF & sfDefined))
        return 0;
    // The feature and project walks have no parameters for the type and level sets, so these are
    // put into the cursor before the walk starts.
    St.TPR.ltyp = f.ltyp;
    St.TPR.lkat = f.lkat;
    if (f.StatF & sfFeat)
        StartObjektyF(NoLimits(), true, St, f.Ityp, f.EBits);
    else if (f.StatF & sfProj)
        StartObjektyP(NoLimits(), true, St, f.EProj);
    else
        StartObjInKatTyp(NoLimits(), true, St, f.ltyp, f.lkat, f.Ityp);
    return DeleteWalk(St);
}

int32_t TAbstractRepos::DelObjInKatTyp(const TDRect& lim, bool noRect, const TElem_Set& typs,
                                       const TLvl_Set& lvls) {
    StartObjInKatTyp(lim, noRect, St, typs, lvls);
    return DeleteWalk(St);
}

// Walks with wSt, so the main cursor St is not used for the search. The result counts the elements
// handed to DeleteElement, not its successes: with three selected elements of which one is
// protected, it is 2.
int32_t TAbstractRepos::DelSelected() {
    StartObjekty(NoLimits(), true, wSt);
    int32_t tried = 0;
    while (NextObjekt(wSt)) {
        TElemObj& el = *wSt.ActObj;
        if (!(el.ElIdx.eStat & eStatSelBit) || ChangeSystemRec(el) || NelzeZrusit(el))
            continue;
        ++tried;
        DeleteElement(wSt);
    }
    return tried;
}

int32_t TAbstractRepos::UnDelVeVFKSelected() {
    StartObjekty(NoLimits(), true, St);
    int32_t n = 0;
    while (NextObjekt(St))
        if ((St.ActObj->ElIdx.eStat & eStatSelBit) && UndelVFK(St))
            ++n;
    // The last element may still sit in the buffer with changes, so it is posted once the walk is
    // over.
    if (n > 0)
        St.ActObj->Post();
    return n;
}

void TAbstractRepos::BeginUpdateSelObj() {
    ++FUpdateSelObjCount;
}

// Begin and End calls nest, and only the End that brings the counter to 0 can post the message.
// Its own send decides: after Begin, Begin, End(true), End(false) nothing is sent. An End without
// a Begin leaves the counter at 0.
void TAbstractRepos::EndUpdateSelObj(bool send) {
    if (FUpdateSelObjCount > 0 && --FUpdateSelObjCount == 0 && send)
        platform::MessageBus().PostToAllForms(1345, 0, int64_t(0));
}

void TAbstractRepos::ModifyAllElem(const TDRect& lim, bool noRect, const TReposForEachProc& proc,
                                   const TElem_Set& typs, const TLvl_Set& lvls) {
    if (!proc)
        return;
    // The scoped object lives to the end of the method, so the final Post still runs under these
    // bits. The callback works on St itself and must not start another walk on that cursor.
    TStatBits inPlace(FStat, rsInPlace | rsNoSez);
    StartObjInKatTyp(lim, noRect, St, typs, lvls);
    while (NextObjekt(St))
        proc(*this, St);
    St.ActObj->Post();
}

void TAbstractRepos::ClearAtr_Node() {
    ModifyAllElem(NoLimits(), true, [](TAbstractRepos& r, TRepStatRec& c) {
        if (r.JeFeat && r.aFeat().Typ == Fea_Plot)
            return;
        TElemObj& el = *c.ActObj;
        // Only the two end vertices are touched. The top bit of the geometry byte is cleared and
        // the other seven stay, so 0x85 becomes 0x05. esBody is set just when a byte really
        // changed, which keeps untouched elements from being marked.
        for (int32_t i : {0, el.nVertex() - 1}) {
            uint8_t* v = nullptr;
            if (el.GetVertPtr(v, i) < 0 || !(v[VertGeoOfs] & 0x80))
                continue;
            v[VertGeoOfs] &= 0x7F;
            el.ElStat |= esBody;
        }
    }, ElemTypes({115, 121}), Levels1To127());
}

int32_t TAbstractRepos::GetVfkID(TRepStatRec& c, std::span<TVfkIdRec> ids) {
    // All entries are reset first, so those behind the returned count hold default values and not
    // leftovers of an earlier element.
    for (TVfkIdRec& r : ids)
        r = TVfkIdRec{};
    const TElemObj& el = *c.ActObj;
    if (!(el.eh().EFlag & EFlagVfk))
        return 0;
    int32_t n = 0;
    for (int32_t i = 0; i < el.nAtr && size_t(n) < ids.size(); ++i) {
        const uint8_t* a = el.PAtrD() + el.PAtr[size_t(i)];
        const uint16_t len = LoadBytes<uint16_t>(a), kind = LoadBytes<uint16_t>(a + 2);
        // An attribute starts with a 2-byte length and a 2-byte kind, followed by the 8-byte id.
        // The length must therefore be at least 2 + 2 + 8 = 12 before the id may be read.
        if (((kind >= atVfkFirst && kind <= atVfkLast) || kind == 4131) && len >= 12)
            ids[size_t(n++)] = {kind, LoadBytes<int64_t>(a + 4)};
    }
    return n;
}

// Turns a vertex of the list form into the stored form: positions and heights become integers
// through tr, and the point number is reduced to the 12-digit form.
void TAbstractRepos::SelOVeToVert(const TSelObjVert_2& sv, TLyxVert_2& v, const TDataTransfObj& tr) const {
    v = TLyxVert_2{};
    v.PL.Pid = sv.PID;
    v.PL.XYL = tr.DP_LP(sv.XY);
    v.PL.Z = tr.ToLong(sv.Z);
    v.cbN = ToCisloK(sv.exN.cbN);
    v.KK = sv.exN.KK;
    v.batr = sv.exN.batr;
    v.XYLpol = tr.DP_LP(sv.XYpol);
    v.Zpol = tr.ToLong(sv.Zpol);
    v.StatV = sv.StatV;
}

void TAbstractRepos::Pack() {
    if (!(FOpenMode & 0x10))
        return;
    {
        // The inner block ends the batch before the mark of the last deleted element is reset
        // below.
        TUpdateBatch batch(*this);
        PackDatF();
    }
    if (FLastDelElem != -1)
        SetLastDelElem(-1);
}

// Adds a copy of the line under another feature and leaves the given line as it is. GotoName moves
// the current feature of LFeaM. The result is 0 whether or not a copy was added.
int32_t TAbstractRepos::SaveToWorkEl(TElemObj& line) {
    if (TypeCode(line.eh().Typ) != 115 || line.nVertex() < 2 || !LFeaM ||
        !LFeaM->GotoName("zs_odkazové čáry"))
        return 0;
    const TFeatureRec f = LFeaM->aFeat();
    TElemObj el(this, ToTypElem(2, 115));
    el.LoadFromPel(line.PelSpan());
    el.eh().IDF = f.IDF;
    el.eh().Lvl = f.Lvl;
    el.dh() = f.dh;
    // The loaded copy brings the pens of the source line along in each vertex, so they are
    // overwritten as well as the header.
    for (int32_t i = 0; i < el.nVertex(); ++i) {
        uint8_t* v = nullptr;
        if (el.GetVertPtr(v, i) < 0)
            continue;
        v[VertPenSOfs] = uint8_t(f.dh.PenS);
        v[VertPenWOfs] = f.dh.PenW;
    }
    AddObj(el);
    return 0;
}

// Both counters are zeroed first, so a list of names that yields no feature gives 0 and 0. The
// names are separated by semicolons. Types 115 and 121 count as lines, 116 and 122 as centroids.
void TAbstractRepos::CountNamedFeatures(std::string_view names, uint16_t kind, int32_t& lines, int32_t& centroids) {
    lines = centroids = 0;
    TEBits bits;
    TDefTopoRec t;
    t.EBits = &bits;
    if (!LFeaM || !LFeaM->SetFBitsNamA(&t, names))
        return;
    StartObjektyF(NoLimits(), true, wSt, kind, &bits);
    while (NextObjekt(wSt)) {
        const uint8_t code = TypeCode(wSt.ActObj->eh().Typ);
        lines += code == 115 || code == 121;
        centroids += code == 116 || code == 122;
    }
}

void TAbstractRepos::TestPkStav(int32_t& lines, int32_t& centroids) {
    CountNamedFeatures("Evid.nemovitostí;PK parc.staveb.;PK parc.pozem.;Příděl staveb.;Příděl pozem.;"
                       "Jiné KU staveb.;Jiné KU pozem.;Jiné KU GP stav.;Jiné KU GP pozem.;Jiné KU EN",
                       3, lines, centroids);
}

void TAbstractRepos::TestKnStav(int32_t& lines, int32_t& centroids) {
    CountNamedFeatures("Parcela staveb.;Parcela pozem.", 2, lines, centroids);
}

// Culture symbols

bool TAbstractRepos::DeleteZnKult(int64_t parId) {
    // budId 0 stands for no building, and the test below then ignores building symbols. It is
    // filled only when the parcel has exactly one building; with several the user is told, and the
    // parcel's own symbol is still looked for.
    int64_t budId = 0;
    ICadastralDb* db = ReposPorts().CadastralDb;
    if (db && FKnDbTyp == 3) {
        const std::vector<int64_t> buildings = db->Par_IdToBud_Id(WGdsSource(), parId);
        if (buildings.size() == 1)
            budId = buildings[0];
        else if (buildings.size() > 1)
            ReposPorts().ShowMessage("Stavba z více budov, značka nebude zrušena!");
    }
    StartObjInKatTyp(NoLimits(), true, wSt, ElemTypes({113, 120}), Levels1To127());
    while (NextObjekt(wSt)) {
        TElemObj& el = *wSt.ActObj;
        // Only symbols that carry EFlagVfk without EFlagVfkZrus qualify, so one already cancelled
        // is passed over.
        if ((el.eh().EFlag & (EFlagVfk | EFlagVfkZrus)) != EFlagVfk || el.PAtrVfk < 0)
            continue;
        const uint8_t* a = el.PAtrD() + el.PAtrVfk;
        const uint16_t kind = LoadBytes<uint16_t>(a + 2);
        const int64_t id = LoadBytes<int64_t>(a + 4);
        // The first match ends the search, so one call deletes at most one symbol.
        if ((kind == atParId && id == parId) || (kind == 4102 && budId != 0 && id == budId))
            return DeleteElement(wSt);
    }
    return false;
}

// Works from the symbol being cancelled and adds up to two new ones: the symbol of the feature
// named in row.FeatZrus, which the import check leaves out, and the mark "Zrušeno1".
int32_t TAbstractRepos::DokonciDeleteZnKult(const TElemObj& sym, bool cancelledInVfk, bool importCheck) {
    if (!(importCheck || (FModEditVFK && cancelledInVfk)) || !LFeaM)
        return 0;
    TFeatureRec feat;
    TZnKultRec row;
    if (!LFeaM->GetFeat(sym.eh().IDF, feat) || !FindCultSymb(AnsiToUtf8(feat.Name.Str()), row))
        return 0;
    const bool gen1 = Hdr0.TypRepository == 1;
    // Each call yields a fresh element with the place, number, rotation and size of sym.
    // takeFeature must follow, because it supplies the feature, symbol, level and display values.
    auto make = [&] {
        auto el = std::make_unique<TElemObj>(this, ToTypElem(2, gen1 ? 120 : 113));
        el->SetXYL(sym.XYL());
        el->SetXYLpol(UndefLPoint);
        el->SetSymbCBNK(sym.SymbCBNK());
        el->SetSymbPID(sym.SymbPID());
        el->SetSymbKK(sym.SymbKK());
        el->SetRotS(sym.RotS());
        el->SetSymbZ(0);
        el->SetSymbZpol(UndefCoordL);
        el->SetBezCisel(true);
        el->SetHeight(sym.Height());
        el->SetWidth(sym.Width());
        el->SetSymbFont(LoadBytes<uint16_t>(DefLyxParMX.aSymPar));
        return el;
    };
    auto takeFeature = [&](TElemObj& el, const TFeatureRec& f) {
        el.eh().IDF = f.IDF;
        el.SetSymb(f.MskT.w1());
        el.eh().Lvl = f.Lvl;
        el.dh() = f.dh;
        el.SetJenNacrt(FeatJenNacrt(f));
        el.ElStat |= esSize;
    };
    if (!importCheck && LFeaM->GotoName(AnsiToUtf8(row.FeatZrus.Str()))) {
        auto el = make();
        takeFeature(*el, LFeaM->aFeat());
        AddObj(*el);
    }
    if (LFeaM->GotoName("Zrušeno1")) {
        auto el = make();
        takeFeature(*el, LFeaM->aFeat());
        el->SetHeight(sym.Height() * row.KoefVel);
        el->SetWidth(sym.Width() * row.KoefVel);
        el->ed()[offsetof(TAbstSymbRec0, Ats_)] = importCheck ? 1 : 3;
        // The mark is shifted by a share of the symbol's width. With KoefPos 0.5 and width 4 the
        // shift is 2: at rotation 0 X drops by 2, at a quarter turn Y grows by 2. Shifts up to
        // 0.001 are ignored.
        const double a = row.KoefPos * sym.Width(), r = sym.Rotat();
        if (a > 0.001) {
            TDPoint p = el->XYD();
            if (r >= 0.001)
                p = {p.X - a * std::cos(r), p.Y + a * std::sin(r)};
            else
                p.X -= a;
            el->SetXYD(p);
        }
        if (row.Otoc == 90)
            el->SetRotat(NormAngle(r + std::numbers::pi / 2));
        AddObj(*el);
    }
    return 0;
}

} // namespace tarvo
