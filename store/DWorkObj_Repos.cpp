/*
 * Implements the part of a drawing store that does not depend on how the data file is kept: header
 * properties, batch counting, feature helpers, element scans, comparators and limits. File
 * operations are stubs for a concrete store to override, and nearly all of them throw. Header
 * setters change the copy in memory and call MarkHdr when a value differs, while the alias methods
 * load the header block, edit it and write it back. Scans by element number read through ReadElInd
 * into the shared wSt element, so two of them must not be interleaved.
 */
#include "store/DWorkObj.h"

#include "display/PolyOci0.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Secrets.h"
#include "foundation/DStream_TxFile.h" // TxFile
#include "pointlists/SezObj0.h"       // TXyzObj0, owned by the store
#include "store/DWorkLyx.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_FastFn.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Plochy.h"
#include "store/DWorkObj_Polyg.h"
#include "store/DWorkObj_CellIdx.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_VfpId.h"
#include "store/DWorkObj_WorkSour.h"

#include <algorithm>
#include <exception>
#include <cmath>
#include <cstring>
#include <string.h> // explicit_bzero

namespace tarvo {

namespace {

// Orders by the unsigned id in the first four bytes. FindAsoc searches FAsocIndA in this order, so
// its key needs no other field filled.
CompareType CompAsocID(const void* p1, const void* p2) {
    return Cmp(LoadFrom<uint32_t>(p1, 0), LoadFrom<uint32_t>(p2, 0));
}

// Being noreturn, it lets the stubs that have a result type end without a return statement.
[[noreturn]] void Abstract() {
    throw platform::EAbstractError();
}

// The short string at off, compared byte by byte.
CompareType CompShortAt(const void* p1, const void* p2, size_t off, size_t cap) {
    // The length byte is cut to cap, so a wrong length cannot carry the comparison past the field.
    const uint8_t l1 = std::min<uint8_t>(LoadFrom<uint8_t>(p1, off), uint8_t(cap));
    const uint8_t l2 = std::min<uint8_t>(LoadFrom<uint8_t>(p2, off), uint8_t(cap));
    const int c = std::memcmp(static_cast<const uint8_t*>(p1) + off + 1,
                              static_cast<const uint8_t*>(p2) + off + 1, std::min(l1, l2));
    // When the common part is equal the shorter string sorts first: "AB" comes before "ABC".
    return c != 0 ? (c < 0 ? -1 : 1) : Cmp(l1, l2);
}

} // namespace

// Symbols 301 to 307 map to 2 to 8, but 308 jumps to 10, so the result cannot be computed from the
// symbol. Several symbols share 11, 13 or 14, so the mapping has no inverse. An unlisted symbol
// gives 0.
uint16_t ZnKultToDruhPoz(uint32_t symbol) {
    switch (symbol) {
    case 301:
        return 2;
    case 302:
        return 3;
    case 303:
        return 4;
    case 304:
        return 5;
    case 305:
        return 6;
    case 306:
        return 7;
    case 307:
        return 8;
    case 308:
        return 10;
    case 314:
    case 315:
    case 316:
    case 701:
    case 703:
        return 14;
    case 319:
    case 402:
    case 403:
    case 409:
    case 410:
        return 13;
    case 802:
    case 803:
    case 804:
        return 11;
    default:
        return 0;
    }
}

TRepStatRec::TRepStatRec() = default;
TRepStatRec::TRepStatRec(TRepStatRec&&) noexcept = default;
TRepStatRec& TRepStatRec::operator=(TRepStatRec&&) noexcept = default;
TRepStatRec::~TRepStatRec() = default;

TAbstractRepos::TAbstractRepos() {
    FAsocIndA = std::make_unique<TMemRec>(uint16_t(sizeof(TAsocIndRec)), 0, 1024);
    FAsocIndA->SetComp(CompAsocID);
    mAsocEl = std::make_unique<TMemRec>(16, 0, 64);
    DbLnk0 = std::make_unique<TMemQydDbIndex>();
    Oci = std::make_unique<TPolyOci>(100);
    CentrId = std::make_unique<TCentrIndex>(*this);
    CellIdx = std::make_unique<TCellIndex>();
    // Borrows the address of a member of this same object, so the pointer holds just as long as
    // the store stays where it is.
    TopoHled.EBits = &FUsedFeat;
    ActFeat = std::make_unique<TActFeature>(this);
}

TAbstractRepos::~TAbstractRepos() = default;

TPolygObj& TAbstractRepos::PolygObj() {
    // Built on first use and then kept, so later calls get the same object with whatever state it
    // has gathered.
    if (!wPolO)
        wPolO = std::make_unique<TPolygObj>(this);
    return *wPolO;
}

// The operations a concrete store provides.
TFeatureRec TAbstractRepos::FeatureByName(std::string_view name) {
    // A default record stands both for a missing feature list and for an unknown name; the caller
    // cannot tell the two apart.
    return LFeaM && LFeaM->GotoName(name) ? LFeaM->aFeat() : TFeatureRec{};
}

std::string TAbstractRepos::GetFileName() const {
    Abstract();
}
void TAbstractRepos::HdrToHdrD(uint8_t*) {
    Abstract();
}
void TAbstractRepos::HdrDToHdr(const uint8_t*) {
    Abstract();
}
void TAbstractRepos::WriteNewDatF(const uint8_t*) {
    Abstract();
}
void TAbstractRepos::WriteHdrD(const uint8_t*) {
    Abstract();
}
void TAbstractRepos::OpenDatF(const std::string&, uint16_t) {
    Abstract();
}
int32_t TAbstractRepos::CreateIndex() {
    Abstract();
}
void TAbstractRepos::CloseDatF() {
    Abstract();
}
void TAbstractRepos::PackDatF() {
    Abstract();
}
void TAbstractRepos::ChangeOldFeat(std::vector<uint16_t>&) {
    Abstract();
}
int32_t TAbstractRepos::AnalOldFeat(std::vector<uint16_t>&) {
    Abstract();
}
int32_t TAbstractRepos::ChangeLyxFeat(const std::string&, std::vector<uint16_t>&) {
    Abstract();
}
void TAbstractRepos::SetaIDF(uint16_t) {
    Abstract();
}
bool TAbstractRepos::ReCreate(platform::TStream&, bool) {
    Abstract();
}
void TAbstractRepos::LoadHdrD(uint8_t*) {
    Abstract();
}
int32_t TAbstractRepos::GetData(void*, int32_t) {
    Abstract();
}
void TAbstractRepos::CopyToStream(platform::TStream&, bool) {
    Abstract();
}
bool TAbstractRepos::ReadElemHdr(TElemObj&) {
    Abstract();
}
int32_t TAbstractRepos::AddObj(TElemObj&) {
    Abstract();
}
bool TAbstractRepos::DeleteElement(TRepStatRec&) {
    Abstract();
}
bool TAbstractRepos::UnDeleteElement(TRepStatRec&) {
    Abstract();
}
bool TAbstractRepos::UndelVFK(TRepStatRec&) {
    Abstract();
}
// Unlike the stubs around it this one does not throw: a store without editing simply refuses the
// request.
bool TAbstractRepos::StartEditElem(const TObjIdent2&) {
    return false;
}
void TAbstractRepos::SaveElement(TElemObj&, bool) {
    Abstract();
}
void TAbstractRepos::ReWriteElement_1(TElemObj&, bool) {
    Abstract();
}
void TAbstractRepos::CreateCentrIdx() {
    Abstract();
}
bool TAbstractRepos::ObjToMemObj(TElemObj&) {
    Abstract();
}
bool TAbstractRepos::ExportSezObj(int32_t, const std::string&, TMemKatuzeKu12*, const T2DTransf*) {
    Abstract();
}
void TAbstractRepos::SplitPolyline(int32_t&, int32_t&, uint16_t, uint32_t&) {
    Abstract();
}
void TAbstractRepos::ArealToShape(int32_t&, int32_t&, uint32_t&) {
    Abstract();
}
void TAbstractRepos::ArealToLine(int32_t&, int32_t&, uint32_t&) {
    Abstract();
}
int32_t TAbstractRepos::ArealToShapeNovyInd(int32_t, bool) {
    Abstract();
}
int32_t TAbstractRepos::ArealToLineNovyInd(int32_t, bool) {
    Abstract();
}
void TAbstractRepos::TestArc1(bool, double, int32_t&) {
    Abstract();
}
bool TAbstractRepos::FeatGotoName(std::string_view) {
    Abstract();
}
void TAbstractRepos::Repair() {
    Abstract();
}

// Header properties.

void TAbstractRepos::SetHint(std::string_view value) {
    // The limit of 79 counts ANSI bytes. Cutting the UTF-8 text directly could split a multibyte
    // character, so it is cut in ANSI and converted back. The comparison uses the cut text, so a
    // change beyond the limit does not mark the header.
    const std::string ansi = Utf8ToAnsi(value);
    const std::string v = AnsiToUtf8(std::string_view(ansi).substr(0, 79));
    if (v == FHint)
        return;
    FHint = v;
    MarkHdr();
}

// The directory is kept in memory and is not part of Hdr0, hence no MarkHdr here.
void TAbstractRepos::SetDbDir(std::string_view value) {
    if (value != FDbDir)
        FDbDir = value;
}

std::string TAbstractRepos::Lokalita() const {
    return LokIDToStr(Hdr0.hdrM.LokID);
}

void TAbstractRepos::SetLokalita(std::string_view value) {
    uint16_t words[4] = {};
    StrToLokID(value, words);
    // Compares the packed words, not the strings, so two spellings that pack to the same words
    // leave the header unmarked.
    if (std::equal(std::begin(words), std::end(words), std::begin(Hdr0.hdrM.LokID)))
        return;
    std::copy(std::begin(words), std::end(words), std::begin(Hdr0.hdrM.LokID));
    MarkHdr();
}

uint8_t TAbstractRepos::KvalVyk() const {
    return Hdr0.hdrM.VykPres == 0 ? 3 : Hdr0.hdrM.VykPres;
}

void TAbstractRepos::SetKvalVyk(uint8_t value) {
    // Zero is stored as 3, the value the getter reports for it. Setting 3 on a header that still
    // holds 0 marks it, although KvalVyk returns 3 before and after.
    const uint8_t v = value == 0 ? 3 : value;
    if (v == Hdr0.hdrM.VykPres)
        return;
    Hdr0.hdrM.VykPres = v;
    MarkHdr();
}

uint8_t TAbstractRepos::TypParCis() const {
    return Hdr0.hdrM.TypParCis == 0 ? 1 : Hdr0.hdrM.TypParCis;
}

void TAbstractRepos::SetTypParCis(uint8_t value) {
    // Forces the value into 1 to 2: 0 becomes 1 and 5 becomes 2.
    const uint8_t v = value == 0 ? 1 : std::min<uint8_t>(value, 2);
    if (v == Hdr0.hdrM.TypParCis)
        return;
    Hdr0.hdrM.TypParCis = v;
    MarkHdr();
}

void TAbstractRepos::SetTypCis(uint8_t value) {
    if (value == Hdr0.hdrM.TypCisl)
        return;
    Hdr0.hdrM.TypCisl = value;
    MarkHdr();
}

int32_t TAbstractRepos::DelkaCB() const {
    switch (Hdr0.hdrM.TypCisl) {
    case 7:
        return 12;
    case 8:
        return 15;
    default:
        return 10;
    }
}

void TAbstractRepos::SetMapScale(int32_t value) {
    if (value != Hdr0.hdrM.MerVyk) {
        Hdr0.hdrM.MerVyk = value;
        MarkHdr();
    }
    // Runs even when the stored scale is unchanged, because SetDrawScale can also be called alone
    // and the two may have drifted apart. A value of 0 or less reaches the header but leaves the
    // drawing scale as it was.
    SetDrawScale(value);
}

void TAbstractRepos::SetDrawScale(int32_t value) {
    if (value <= 0 || value == FDrawScale)
        return;
    FDrawScale = value;
    // The scale is held in three forms that must change together: the field, the defaults for new
    // elements and the text factor. A scale of 500 gives a factor of 0.5.
    DefLyxParMX.DrawScale = value;
    FTxMerKoef = value * 0.001;
}

void TAbstractRepos::SetLimits(const TDRect& value) {
    // Compares bytes, not numbers: 0.0 and -0.0 count as a change, while a NaN with the same bits
    // does not.
    if (std::memcmp(&value, &Hdr0.hdrM.LimD, sizeof value) == 0)
        return;
    Hdr0.hdrM.LimD = value;
    MarkHdr();
}

void TAbstractRepos::SetRoundType(TRoundType value) {
    // The qualified name picks the free function; the bare name would find this member and
    // recurse. It is called before the early return because the rounding it sets lies outside this
    // object and may differ from what the header says.
    tarvo::SetRoundType(value);
    if (value == Hdr0.hdrM.RoundType)
        return;
    Hdr0.hdrM.RoundType = value;
    MarkHdr();
}

void TAbstractRepos::SetMaxAsocID(uint32_t value) {
    if (value == Hdr0.MaxAsoc_ID)
        return;
    Hdr0.MaxAsoc_ID = value;
    MarkHdr();
}

void TAbstractRepos::SetNeprepocitatOmerne(bool value) {
    FNeprepOmerne = value;
    const uint16_t old = Hdr0.hdrM.VFlagV;
    Hdr0.hdrM.VFlagV = value ? old | VFlagNeprepOmerne : old & ~VFlagNeprepOmerne;
    // The field is set regardless, but the header is marked just when the flag bit really changes.
    if (Hdr0.hdrM.VFlagV != old)
        MarkHdr();
}

void TAbstractRepos::SetModEditVFK(bool value) {
    uint16_t& f = Hdr0.hdrM.VFlagV;
    // The off flag works as a latch. Switching from on to off clears VFlagEditVfk and sets
    // VFlagEditVfkOff, after which each call lands here and forces the mode to false. The sequence
    // on, off, on therefore ends with off.
    if (f & VFlagEditVfkOff) {
        FModEditVFK = false;
        return;
    }
    if (value == FModEditVFK)
        return;
    FModEditVFK = value;
    f = value ? f | VFlagEditVfk : (f & ~VFlagEditVfk) | VFlagEditVfkOff;
    MarkHdr();
    // Notified last, when the field and the header flags already hold the new state.
    if (FGds)
        FGds->ModEditVFKChanged(value);
}

void TAbstractRepos::SetModEditVFK_tmp(bool value) {
    // Changes the mode without touching the header flags or telling FGds, but still respects the
    // latch set by SetModEditVFK.
    if (!(Hdr0.hdrM.VFlagV & VFlagEditVfkOff))
        FModEditVFK = value;
}

void TAbstractRepos::SetLastDelElem(int32_t value) {
    // Setting the same number again posts nothing. Without a main window the field still changes,
    // but no message goes out.
    if (value == FLastDelElem)
        return;
    FLastDelElem = value;
    auto& bus = platform::MessageBus();
    if (bus.MainWindow() != 0)
        bus.Post(bus.MainWindow(), 1381, 0, int64_t(value));
}

bool TAbstractRepos::IsWritable() const {
    return FModOpen == moEdit;
}

// Database alias.

std::string TAbstractRepos::DbAliasKey(std::string_view alias) const {
    // The file key is part of the name, so the same alias used in two drawings with different keys
    // has two separate passwords.
    return "DbAlias0|" + FFileNameKey + "|" + std::string(alias);
}

void TAbstractRepos::CheckWritable() const {
    if (!IsWritable())
        throw EReposError("Výkres je otevřen pouze pro čtení");
}

void TAbstractRepos::SetDbAlias(std::string_view alias, std::string_view heslo) {
    // Comes before the secret store is touched, so a read-only drawing leaves both the stored
    // password and the header as they were.
    CheckWritable();
    TReposHdrD d;
    LoadHdrD(reinterpret_cast<uint8_t*>(&d));
    // The key must be built from the shortened name, since GetDbAlias builds its key from the
    // alias read back from the header. With the full name, an alias longer than 31 ANSI bytes
    // would not find its password again.
    const std::string name = AnsiToUtf8(std::string_view(Utf8ToAnsi(alias)).substr(0, 31));
    // An empty password deletes the entry instead of storing an empty one.
    if (heslo.empty())
        platform::Secrets().Remove(DbAliasKey(name));
    else
        platform::Secrets().Put(DbAliasKey(name), heslo);
    FillDbAlias0(d.DbAlias0, name);
    MarkHdr();
    WriteHdrD(reinterpret_cast<const uint8_t*>(&d));
}

void TAbstractRepos::GetDbAlias(std::string& alias, std::string& heslo) {
    TReposHdrD d;
    LoadHdrD(reinterpret_cast<uint8_t*>(&d));
    std::string legacy;
    GetDbAlias0(d.DbAlias0, alias, legacy);
    // No password in the header block is the normal case. A missing entry in the secret store
    // yields an empty string, so it looks the same as no password.
    if (legacy.empty()) {
        heslo = platform::Secrets().Get(DbAliasKey(alias)).value_or("");
        return;
    }
    // A password of an older writer: into the secret store, and out of the file when we may write.
    platform::Secrets().Put(DbAliasKey(alias), legacy);
    // In a read-only drawing the header stays as it is, so a later call finds the password there
    // and stores it again.
    if (IsWritable()) {
        FillDbAlias0(d.DbAlias0, alias);
        MarkHdr();
        WriteHdrD(reinterpret_cast<const uint8_t*>(&d));
    }
    heslo = legacy;
    // The caller's copy has to be made before this wipe. A plain memset could be dropped by the
    // compiler because the buffer is not read afterwards.
    explicit_bzero(legacy.data(), legacy.size());
}

void TAbstractRepos::ReWriteHdr0() {
    TReposHdrD d;
    // The block is loaded first so that bytes HdrToHdrD does not set keep their stored values when
    // the whole record is written back.
    LoadHdrD(reinterpret_cast<uint8_t*>(&d));
    HdrToHdrD(reinterpret_cast<uint8_t*>(&d));
    MarkHdr();
    WriteHdrD(reinterpret_cast<const uint8_t*>(&d));
}

// Batch updates.

TUpdateBatch::TUpdateBatch(TAbstractRepos& r) : FR(r) {
    FR.BeginUpdate();
}

// A destructor is noexcept by default, and an exception from FlushData would then end the program;
// this lets it leave the destructor.
TUpdateBatch::~TUpdateBatch() noexcept(false) {
    FKonec.Run([this] { FR.EndUpdate(); });
}

void TAbstractRepos::BeginUpdate() {
    ++FUpdateCount;
}

void TAbstractRepos::EndUpdate() {
    // Batches nest, and the outermost end does the flush: two BeginUpdate calls take two EndUpdate
    // calls, 2 to 1 to 0. A surplus EndUpdate at 0 is ignored, so the count does not go negative.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        FlushData();
}

int32_t TAbstractRepos::NewOID() {
    ++AutoInc.MaxOID;
    // Runs before the number is handed out. If it throws, the caller gets no number, but MaxOID
    // stays advanced and that number is skipped.
    FlushAutoInc();
    return AutoInc.MaxOID;
}

// Feature helpers.

void TAbstractRepos::SynchronIDF(uint16_t idf, const TFeatureRec& feat) {
    // The id and the record describe one current feature and must change together, because
    // IsEditLineVFK reads both.
    FIDF = idf;
    FAFeat = feat;
}

bool TAbstractRepos::InitVfpIdList(uint16_t kind) {
    // The old list is replaced before the checks, so it is gone even when the method returns
    // false. The scan below skips deleted and unreadable elements and those of other features;
    // true means at least one record was added.
    FVfpIdList = std::make_unique<TVfpIdList>(this, kind);
    TVfpIdList& list = *FVfpIdList;
    if (list.IdTyp() <= 0 || !AdrF)
        return false;
    TElemObj& el = *wSt.ActObj;
    for (int32_t n = 1; n <= FCount; ++n) {
        if (!ReadElInd(n, el) || el.ElDelete() || el.IdfEl() != list.IdTyp())
            continue;
        TVfpIdRec r;
        r.IdTyp = list.IdTyp();
        if (el.GetOpuIdRec(r))
            list.AddRec(r);
    }
    return list.Count() > 0;
}

void TAbstractRepos::InitLpisParCis() {
    CreateCentrIdx();
}

void TAbstractRepos::ChangeTypCentr(uint8_t kind) {
    // Kind 0 changes nothing, 1 converts to cen_Kartol, and any other value converts to cen_Dikat.
    // The loop uses the shared St cursor, so the caller must not be in the middle of a scan on it.
    if (kind == 0)
        return;
    StartObjInKatTyp(NoLimits(), true, St, ElemTypes({116, 122}), Levels1To127());
    while (NextObjekt(St)) {
        TElemObj& el = *St.ActObj;
        el.InitCentrTyp();
        if (kind == 1) {
            // The position is converted while the element still has its old type, which the test
            // depends on. Elements of the remaining types keep their point and change type alone.
            if (el.CentrTyp() == cen_Dikat)
                el.SetXYD(el.XYCTxD());
            el.SetCentrTyp(cen_Kartol);
        } else {
            if (el.CentrTyp() == cen_Kartol) {
                el.CentrToMem(el.wd, 0, 0, TxMerKoef());
                el.SetXYD(el.wd.txrhm[0]);
            }
            el.SetCentrTyp(cen_Dikat);
        }
    }
    St.ActObj->Post();
}

void TAbstractRepos::PutFeature(TElemObj& el, const TFeatureRec& f) {
    el.eh().IDF = f.IDF;
    el.eh().Lvl = f.Lvl;
    el.dh() = f.dh;
    // The index entry carries its own copy of the feature id and level, so both copies are updated
    // together. Nothing here saves the element; that is left to the caller.
    el.ElIdx.eid.IDF = f.IDF;
    el.ElIdx.eid.Lvl = f.Lvl;
    SynchronIDF(f.IDF, f);
}

void TAbstractRepos::InitKultList(std::vector<TKultRec>& list) {
    list.clear();
    if (!LFeaM)
        return;
    for (const TFeatureRec& f : LFeaM->Features()) {
        // Takes just point features whose mu1 is 6 or 8. One whose symbol is not in the table is
        // still listed, with Kult 0, so a 0 from KultListIDFtoKult can mean either an absent id or
        // a symbol without a code.
        if (f.Typ != Fea_Point || (f.mu1 != 6 && f.mu1 != 8))
            continue;
        TKultRec r;
        r.IDF = f.IDF;
        r.Kult = ZnKultToDruhPoz(f.MskT.w1());
        r.Name = f.Name;
        list.push_back(r);
    }
}

uint16_t TAbstractRepos::KultListIDFtoKult(const std::vector<TKultRec>& list, uint16_t idf) {
    for (const TKultRec& r : list)
        if (r.IDF == idf)
            return r.Kult;
    return 0;
}

bool TAbstractRepos::IsEditLineVFK() const {
    // Bits 5 to 9 of the second mask word must all be clear. The answer concerns the feature last
    // set through SynchronIDF.
    return LFeaM && LFeaM->IsEdLineVFKBit(FIDF) && (FAFeat.MskT.w2() & 0x3E0) == 0;
}

void TAbstractRepos::TestFreeSEBits(const TEBits* bits) {
    for (TRepStatRec* c : {&St, &sSt, &dSt, &wSt, &x_St, &i_St}) {
        // Flag 0x4 and the pointer are dropped together, so a cursor does not claim a filter it no
        // longer has. Cursors that use another bit set are left alone.
        if ((c->TPR.StatF & 0x4) && c->TPR.EBits == bits) {
            c->TPR.StatF &= ~uint32_t(0x4);
            c->TPR.EBits = nullptr;
        }
    }
}

TEBits* TAbstractRepos::ObnovTopoX_1() {
    // The cursors must let go of the old set before the assignment below frees it, or they would
    // keep a dangling pointer. The returned pointer stays owned by TopoX_1Bits and lasts until the
    // next call; it is null without a feature list.
    if (TopoX_1Bits)
        TestFreeSEBits(TopoX_1Bits.get());
    TopoX_1 = TDefTopoRec{};
    TopoX_1Bits = LFeaM ? LFeaM->CreateFBits() : nullptr;
    TopoX_1.EBits = TopoX_1Bits.get();
    return TopoX_1Bits.get();
}

int32_t TAbstractRepos::FindPlVertPtr(const TElemObj& el, std::vector<int32_t>* list,
                                      const TLPoint& p) const {
    if (!list)
        throw EReposError("prog. Tlist=nil");
    // Offsets here count from the end of the 40-byte head. A negative length is treated as an
    // empty body.
    const int32_t dlen = std::max(el.eh().DLen, 0);
    const uint8_t* body = el.PEL() + ElemHeadLen;
    // The vertices of one line body at ofs (within the element's body) whose X and Y equal p.
    auto scanLine = [&](int64_t ofs, int64_t len) {
        if (ofs < 0 || len < FPlHdrLen || ofs + len > dlen)
            return;
        const uint8_t size = body[ofs];
        const uint16_t n = LoadFrom<uint16_t>(body, size_t(ofs) + 2);
        // A vertex needs 12 bytes because X is read at offset 4 and Y at offset 8, four bytes
        // each. Larger vertices are fine, as the step comes from the stored size.
        if (size < 12)
            return;
        for (int64_t i = 0; i < n; ++i) {
            const int64_t v = ofs + FPlHdrLen + i * size;
            // The stored count is not relied on: the walk stops at the first vertex that would run
            // past the line.
            if (v + 12 > ofs + len)
                return;
            if (LoadFrom<int32_t>(body, size_t(v) + 4) == p.X &&
                LoadFrom<int32_t>(body, size_t(v) + 8) == p.Y)
                list->push_back(int32_t(v));
        }
    };
    auto scanRings = [&](int64_t countOfs, int64_t tableOfs) {
        if (tableOfs > dlen || countOfs + 4 > dlen)
            return;
        const int32_t rings = LoadFrom<int32_t>(body, size_t(countOfs));
        // The sum is done in 64 bits, so a huge ring count fails the length test instead of
        // wrapping round.
        const int64_t tableEnd = tableOfs + 4 * int64_t(std::max(rings, 0));
        if (rings <= 0 || tableEnd > dlen)
            return;
        for (int32_t k = 0; k < rings; ++k) {
            // Ring offsets count from the end of the table. With the table at 54 and two rings it
            // ends at 62, so offset 0 means a ring head at 62 and its line body at 102. A ring
            // that does not fit is skipped and the others are still searched.
            const int64_t ring = tableEnd + LoadFrom<int32_t>(body, size_t(tableOfs) + 4 * size_t(k));
            if (ring < tableEnd || ring + ElemHeadLen > dlen)
                continue;
            // Byte 24 of a ring's head is its DLen, as in the head of an ordinary element.
            scanLine(ring + ElemHeadLen, LoadFrom<int32_t>(body, size_t(ring) + 24));
        }
    };
    switch (TypeCode(el.eh().Typ)) {
    case 6:
    case 111:
    case 115:
    case 121:
        scanLine(0, dlen);
        break;
    case 114:
        scanRings(38, 54);
        break;
    case 123:
        // Type 123 has two layouts, chosen by the byte at 28: a nonzero value puts the ring count
        // at 34 and the table at 42, otherwise they are at 22 and 30.
        if (dlen > 28 && body[28] != 0)
            scanRings(34, 42);
        else
            scanRings(22, 30);
        break;
    default:
        break;
    }
    // Matches are appended, so the result also counts whatever the list held before the call.
    return int32_t(list->size());
}

void TAbstractRepos::SetDbLnk0() {
    // Cleared before the AdrF test, so a store without an address table ends up with an empty
    // index and not a stale one.
    ActDbLnk0 = -1;
    DbLnk0->Clear();
    if (!AdrF)
        return;
    TElemObj& el = *wSt.ActObj;
    for (int32_t n = 1; n <= FCount; ++n) {
        if (!ReadElInd(n, el) || (el.eh().Typ & TypDeleted))
            continue;
        for (int32_t i = 0; i < el.nAtr; ++i) {
            const uint8_t* a = el.PAtrD() + el.PAtr[size_t(i)];
            // The first word must be at least 10 because the fields read here reach byte 9: words
            // at 0, 2 and 4, then a 32-bit value at 6.
            if (LoadFrom<uint16_t>(a, 0) >= 10 && LoadFrom<uint16_t>(a, 2) == 0x4001)
                DbLnk0->AddRec(6513, LoadFrom<uint16_t>(a, 4), LoadFrom<int32_t>(a, 6), n, true);
        }
    }
    DbLnk0->SortEx();
}

bool TAbstractRepos::ReadElInd(int32_t elInd, TElemObj& el) {
    TObjIndex entry;
    // Element numbers start at 1, so 0 and numbers past the table fail before anything is read,
    // and el is then left untouched.
    return AdrF && elInd >= 1 && elInd <= AdrF->NumRec() && AdrF->ReadRecNum(&entry, elInd) &&
           ReadElInd(elInd, entry, el);
}

bool TAbstractRepos::ReadElInd(int32_t elInd, const TObjIndex& entry, TElemObj& el) {
    // The entry and number go in before the head is read, since ReadElemHdr receives nothing but
    // the element. Callers reuse one element in loops, so status and project index are reset too.
    // After a false result el already carries the new number and must not be used as the previous
    // element.
    el.ElIdx = entry;
    el.ElInd = elInd;
    el.ElStat = 0;
    el.ProjInd = -1;
    if (!ReadElemHdr(el) || !el.GetElemTelo())
        return false;
    el.GetFElTyp();
    return true;
}

// Comparators.

CompareType TAbstractRepos::CompMemParQyd(const void* p1, const void* p2) const {
    return CompareObjOrStock().CompNParCisVfk(p1, p2);
}

CompareType TAbstractRepos::CompMemParQydLV(const void* p1, const void* p2) const {
    // Bit 0 of the first word tells two record layouts apart, and offset 4 holds a short string in
    // one and an integer in the other. Records with the bit set therefore sort first, and fields
    // are compared just between records of the same kind.
    const bool t1 = LoadFrom<int32_t>(p1, 0) & 1, t2 = LoadFrom<int32_t>(p2, 0) & 1;
    if (t1 != t2)
        return t1 ? -1 : 1;
    if (t1)
        return CompShortAt(p1, p2, 4, 5);
    if (auto c = Cmp(LoadFrom<int32_t>(p1, 4), LoadFrom<int32_t>(p2, 4)))
        return c;
    // The value at 47 ranks second, ahead of the fields at 8 to 16, so the sort order does not
    // follow the byte order.
    if (auto c = Cmp(LoadFrom<int32_t>(p1, 47), LoadFrom<int32_t>(p2, 47)))
        return c;
    if (auto c = Cmp(LoadFrom<uint8_t>(p1, 8), LoadFrom<uint8_t>(p2, 8)))
        return c;
    if (auto c = Cmp(LoadFrom<uint8_t>(p1, 9), LoadFrom<uint8_t>(p2, 9)))
        return c;
    if (auto c = Cmp(LoadFrom<int32_t>(p1, 10), LoadFrom<int32_t>(p2, 10)))
        return c;
    if (auto c = Cmp(LoadFrom<uint16_t>(p1, 14), LoadFrom<uint16_t>(p2, 14)))
        return c;
    return Cmp(LoadFrom<uint8_t>(p1, 16), LoadFrom<uint8_t>(p2, 16));
}

CompareType TAbstractRepos::CompMemParEl_Ind(const void* p1, const void* p2) const {
    return Cmp(LoadFrom<int32_t>(p1, 25), LoadFrom<int32_t>(p2, 25));
}

CompareType TAbstractRepos::CompMemParQYD_ID(const void* p1, const void* p2) const {
    return Cmp(LoadFrom<int32_t>(p1, 21), LoadFrom<int32_t>(p2, 21));
}

CompareType TAbstractRepos::CompMemParPAR_ID(const void* p1, const void* p2) const {
    // The signed upper half at 33 is compared before the unsigned lower half at 29, which orders
    // the pair like one signed 64-bit number: upper 1, lower 0 comes after upper 0, lower
    // 4294967295.
    if (auto c = Cmp(LoadFrom<int32_t>(p1, 33), LoadFrom<int32_t>(p2, 33)))
        return c;
    return Cmp(LoadFrom<uint32_t>(p1, 29), LoadFrom<uint32_t>(p2, 29));
}

CompareType TAbstractRepos::CompMemParID_PAR(const void* p1, const void* p2) const {
    if (auto c = CompMemParPAR_ID(p1, p2))
        return c;
    // For equal ids, the record without bit 0x20000 comes first.
    return Cmp((LoadFrom<int32_t>(p1, 0) & 0x20000) != 0, (LoadFrom<int32_t>(p2, 0) & 0x20000) != 0);
}

// Intersection sort records: source (0), element number (4), vertex index (50), distance (74), then the
// index of the defining points (70).
CompareType TAbstractRepos::CompIDXX1(const void* p1, const void* p2) const {
    if (auto c = Cmp(LoadFrom<uint32_t>(p1, 0), LoadFrom<uint32_t>(p2, 0)))
        return c;
    if (auto c = Cmp(LoadFrom<int64_t>(p1, 4), LoadFrom<int64_t>(p2, 4)))
        return c;
    if (auto c = Cmp(LoadFrom<int32_t>(p1, 50), LoadFrom<int32_t>(p2, 50)))
        return c;
    const double d = LoadFrom<double>(p1, 74) - LoadFrom<double>(p2, 74);
    // Distances up to 0.005 apart count as the same point: 12.000 and 12.004 tie, 12.000 and
    // 12.010 do not.
    return std::fabs(d) <= 0.005 ? 0 : d < 0 ? -1 : 1;
}

CompareType TAbstractRepos::SortIDXX(const void* p1, const void* p2) const {
    if (auto c = CompIDXX1(p1, p2))
        return c;
    // Breaks the ties that CompIDXX1 leaves, so intersections at one place still get a definite
    // order by their defining points.
    return Cmp(LoadFrom<int32_t>(p1, 70), LoadFrom<int32_t>(p2, 70));
}

// Limits.

TDRect TAbstractRepos::ToLimD(const TLRect& r) const {
    TDRect d;
    InitDRectEmpty(d);
    // An empty integer box has X1 above X2; converting its corners would turn it into a huge real
    // one, so the empty result is returned instead.
    if (!TrObj || r.X1 > r.X2 || r.Y1 > r.Y2)
        return d;
    // Including both corners one by one gives an ordered box even if the transformation reverses
    // an axis.
    DRectIncludePt(TrObj->LP_DP({r.X1, r.Y1}), d);
    DRectIncludePt(TrObj->LP_DP({r.X2, r.Y2}), d);
    return d;
}

TLRect TAbstractRepos::ToLimL(const TDRect& r) const {
    TLRect l;
    InitLRectEmpty(l);
    if (!TrObj)
        return l;
    const TLPoint a = TrObj->DP_LP(r.P1()), b = TrObj->DP_LP(r.P2());
    // The corners are copied without reordering, so the result is ordered just when r is and the
    // transformation keeps the axis directions.
    l.X1 = a.X;
    l.Y1 = a.Y;
    l.X2 = b.X;
    l.Y2 = b.Y;
    return l;
}

const TAsocIndRec* TAbstractRepos::FindAsoc(uint32_t asocId) {
    TAsocIndRec key{asocId, 0, 0};
    // Id 0 means no association and is not looked up.
    if (asocId == 0 || !FAsocIndA || !FAsocIndA->BinSearch(&key))
        return nullptr;
    // FindInd refers to the search just made, so nothing may search the table in between. The
    // record belongs to FAsocIndA; do not keep the pointer across changes to that table.
    return static_cast<const TAsocIndRec*>(FAsocIndA->GetRecPtr(FAsocIndA->FindInd()));
}

} // namespace tarvo
