// Opening, creating and closing a store: the opening sequence over the virtual file operations, the
// catalogue and the named features, and the order in which a store is taken apart.
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj.h"

#include "foundation/DCisBod.h"
#include "foundation/DMath.h"
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Text.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "foundation/SIGLIB_CodePage.h"
#include "store/DWorkLyx.h"
#include "store/DWorkObj_VfpId.h"

#include <cstring>
#include <filesystem>
#include <string.h> // explicit_bzero, strnlen

namespace tarvo {

namespace {

// The kind sits in the high byte and the type in the low one: 1 * 256 + 127 = 383.
constexpr uint16_t FullTypeHeader = 383; // drawing kind 1, type 127

// Pairs a catalogue name with the member that receives its IDF. The pointer to member lets one
// loop in TakeNamedFeatures fill fields that have nothing else in common.
struct TNamedFeature {
    const char* name;
    uint16_t TAbstractRepos::*idf;
};

// The texts are looked up in the catalogue as they stand here, so changing one, even an
// abbreviation, leaves its field at 0.
constexpr TNamedFeature NamedFeatures[] = {
    {"Zrušeno", &TAbstractRepos::IdfZrus2},
    {"Zrušeno1", &TAbstractRepos::IdfZrus1},
    {"Želez.norm.rozch", &TAbstractRepos::IdfKoleje},
    {"Přehl. bod. pole", &TAbstractRepos::IdfPrehBodPol},
    {"ID PÚ", &TAbstractRepos::IdfIdOpu},
    {"ID MDP", &TAbstractRepos::IdfIdMdp},
    {"ID BPEJ", &TAbstractRepos::IdfIdBpej},
    {"Bř.věcné_Nh", &TAbstractRepos::IdfBremNov},
};

// Culture-symbol features by land-kind code 2 .. 14; 9, 11 and 12 have none.
constexpr int32_t ZnKultCodes[13] = {301, 302, 303, 304, 305, 306, 307, 0, 308, 0, 0, 402, 316};

bool CodesLoadedOnce = false; // the VFK code lists are loaded once for the program

// Mode 0x42 counts as writable because bit 0x2 is set, mode 0x40 does not. omNew is named
// separately so that the answer does not depend on its bits.
bool WritableMode(uint16_t mode) {
    return (mode & 0x2) || mode == omNew;
}

} // namespace

void TAbstractRepos::CreateCursors() {
    // The six buffers are made and released together, so testing St alone is enough. CreateNewFile
    // relies on this: OpeningSequence calls here again and must not replace the buffer already in
    // use.
    if (St.ActObj)
        return; // the buffers of an earlier opening serve again
    for (TRepStatRec* c : {&St, &sSt, &wSt, &dSt, &x_St, &i_St})
        c->ActObj = std::make_unique<TElemObj>(this, FullTypeHeader);
}

// The mode must be stored before OpeningSequence, which derives the editing right from it. An
// exception from either step, a refused password included, sets FOpenFailed, and CloseStore then
// leaves out CloseDatF.
void TAbstractRepos::OpenStore(const std::string& fileName, uint16_t mode, bool ignorePasswords) {
    FOpenMode = mode;
    FFileName = platform::ExpandFileName(fileName);
    FFileNameKey = platform::UpperCaseUtf8(FFileName);
    try {
        OpenDatF(FFileName, mode);
        OpeningSequence(ignorePasswords);
    } catch (...) {
        FOpenFailed = true;
        throw;
    }
}

// Shared by OpenStore and CreateNewFile, and needs the data file open and FOpenMode set. The steps
// build on each other: the header gives version, rights and rounding, the catalogue comes next,
// and the named features and editing sets are looked up in that catalogue.
void TAbstractRepos::OpeningSequence(bool ignorePasswords) {
    // 1-2: buffers, bit sets and the header.
    CreateCursors();
    OneColor = 15;
    FMultFaktSymb = 1.0;
    TReposHdrD d;
    // The raw header is kept in d beside the converted one because the password fields are read
    // from it further down.
    LoadHdrD(reinterpret_cast<uint8_t*>(&d));
    HdrDToHdr(reinterpret_cast<const uint8_t*>(&d));
    CentrId = std::make_unique<TCentrIndex>(*this);
    FPlHdrLen = 6;

    // 3: version and passwords.
    FPlHdrLen = CheckVerzeVyk(Hdr0.hdrM, Hdr0.TypRepository);
    const bool writable = WritableMode(FOpenMode);
    // Starts as the editing right, so a store whose passwords are not checked is limited by the
    // open mode alone.
    int32_t heslo = hesloEditace;
    if (Hdr0.hdrM.VykTy_ == 1 && !ignorePasswords)
        heslo = ReposPorts().TestujHesla(d.HesloOpen, d.HesloEdit, !writable);
    // The raw header still holds both password fields. explicit_bzero is used because a plain
    // memset of a variable that is not read again may be optimised away.
    explicit_bzero(&d, sizeof d);
    // Editing needs both a writable mode and the editing right; every other pairing gives
    // moReadOnly. A refusal also passes through here and raises its error a few lines below.
    FModOpen = writable && heslo == hesloEditace ? moEdit : moReadOnly;

    // 4: catalogue object and the flags of the header.
    LFeaM = std::make_unique<TFeatureQYD>(this);
    FNeprepOmerne = Hdr0.hdrM.VFlagV & VFlagNeprepOmerne;
    // The Off flag wins: with both flags set, VFK editing stays off.
    FModEditVFK = (Hdr0.hdrM.VFlagV & VFlagEditVfk) && !(Hdr0.hdrM.VFlagV & VFlagEditVfkOff);
    if (heslo == hesloOdmitnuto)
        throw EReposError("Chybné heslo");

    // 5: defaults, rounding, converter.
    if (!(DefLyxParMX.Stat & 1)) {
        if (ReposPorts().InitDefParams)
            ReposPorts().InitDefParams(*this);
    } else if (ReposPorts().TestDefParams) {
        ReposPorts().TestDefParams(*this);
    }
    FDrawScale = -1;
    SetDrawScale(DefLyxParMX.DrawScale);
    FStat &= uint16_t(~(rsHdr | rsData));
    tarvo::SetRoundType(RoundType());
    // A RoundType of 2 in the header gives 7 - 2 = 5.
    DesMist = 7 - Hdr0.hdrM.RoundType;
    TrObj = std::make_unique<TDataTransfObj>(Hdr0.hdrM.RedXY, RoundType(), Hdr0.hdrM.VFlagV & VFlagOrient);

    // 6-7: index and catalogue.
    LoadCatalogue();

    // 8: named features.
    TakeNamedFeatures();

    // 9: what editing needs.
    if (IsWritable() && JeFeat) {
        // The flag is set after the lists have loaded, so a load that throws is tried again at the
        // next writable opening.
        if (ReposPorts().CadastralDb && !CodesLoadedOnce) {
            ReposPorts().CadastralDb->NactiCislnikyVFK();
            CodesLoadedOnce = true;
        }
        // Bits are addressed by IDF and 0 stands for no feature, hence the extra bit: 10 features
        // need bits 0 to 10. Features with TopN 1 or 2 go in, then the two named ones whatever
        // their TopN.
        BLineTets.SetSize(LFeaM->Count() + 1);
        for (const TFeatureRec& f : LFeaM->Features())
            if (f.TopN == 1 || f.TopN == 2)
                BLineTets.SetBit(f.IDF, true);
        for (const char* name : {"Naznač měření", "Přehl. bod. pole"})
            if (LFeaM->GotoName(name))
                BLineTets.SetBit(LFeaM->aFeat().IDF, true);
        MemParQyd = std::make_unique<TMemRec>(uint16_t(sizeof(TMemParQydRec)), 0, 4096);
        MemParQyd->SetComp(MethodComp(*this, &TAbstractRepos::CompMemParQyd));
        MemHrToParCis = std::make_unique<TMemRec>(36, 0, 64);
        if (ReposPorts().InitIsEdLineVFK)
            ReposPorts().InitIsEdLineVFK(*LFeaM);
    }
}

// Runs at most twice. The first pass reads the catalogue record, falling back on the hinted file
// when it cannot be parsed; if the store is writable and its catalogue older than the standard
// one, the catalogue is exchanged and a second pass reads the new record.
void TAbstractRepos::LoadCatalogue() {
    std::string triedHint; // the fallback is tried once per hint
    for (bool exchanged = false;;) {
        BeginUpdate();
        try {
            FeatInd1 = CreateIndex();
            JeFeat = false;
            if (FeatInd1 > 0) {
                TElemObj& el = *St.ActObj;
                if (ReadElInd(FeatInd1, el)) {
                    // A view into the buffer of St, not a copy, so it holds just as long as that
                    // buffer is not loaded with another record.
                    std::span<const uint8_t> body(el.PEL() + ElemHeadLen, size_t(el.eh().DLen));
                    bool loaded = false;
                    try {
                        LFeaM->LoadFromMem(body);
                        loaded = true;
                    } catch (const EFeatError&) {
                        std::vector<uint8_t> repaired;
                        if (LoadCatalogueFromHint(repaired, triedHint)) {
                            try {
                                LFeaM->LoadFromMem(repaired);
                                loaded = true;
                            } catch (const EFeatError&) {
                            }
                        }
                        // LoadCatalogueFromHint refuses data longer than the record, so the copy
                        // fits; with shorter data the tail of the record stays as it was. A
                        // read-only store uses the repaired catalogue in memory and leaves its
                        // file alone.
                        if (loaded && IsWritable()) {
                            // Saved once, in place: the record keeps its length.
                            std::memcpy(el.PEL() + ElemHeadLen, repaired.data(), repaired.size());
                            TStatBits inPlace(FStat, rsInPlace | rsNoSez | rsNoLimCmp);
                            el.ElStat |= esBody;
                            SaveElement(el, false);
                        }
                    }
                    JeFeat = loaded && LFeaM->Count() > 0;
                }
                // St is a shared buffer, so the esBody mark set for the repair must not stay
                // behind for its next user.
                el.ElStat = 0;
            }
        } catch (...) {
            // Takes back the BeginUpdate of this pass by lowering the counter directly, so that
            // EndUpdate is not run while an exception is on its way out.
            --FUpdateCount;
            throw;
        }
        EndUpdate();

        // 7: against the installation's standard catalogue.
        if (!IsWritable() || !JeFeat || exchanged)
            return;
        // A negative value means there is no standard to compare with. With standard 12, a
        // catalogue of version 10 is exchanged and one of version 12 is kept; version 63 is never
        // exchanged but sets FPostOpenErr.
        const int32_t stdVerze = ReposPorts().StdCatalogVerze();
        if (LFeaM->Verze() == 63)
            FPostOpenErr = 1;
        else if (stdVerze >= 0 && LFeaM->Verze() < stdVerze) {
            std::vector<uint16_t> table;
            ChangeLyxFeat(FindLyxFeatFile(), table);
            // A fresh object, so nothing of the old catalogue mixes with the one read in the next
            // pass. Setting exchanged ends the loop there even if the version is still below the
            // standard.
            LFeaM = std::make_unique<TFeatureQYD>(this);
            exchanged = true;
            continue;
        }
        return;
    }
}

namespace {

// A hint names a file of the program folder only: a bare name, no folder, drive or parent.
bool IsBareFileName(std::string_view name) {
    // "KATALOG" passes; "a/b", "C:x" and "a..b" do not, nor does an empty name.
    return !name.empty() && name.find_first_of("/\\:") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

// The file of the folder whose name equals name without regard to case; "" when there is none or it
// resolves outside the folder (a link out of it).
std::string FindInFolderNoCase(const std::string& folder, const std::string& name) {
    const std::string found = platform::FindFileNoCase(platform::IncludeTrailingPathDelimiter(folder) + name);
    std::error_code ec;
    if (found.empty() || !std::filesystem::is_regular_file(found, ec))
        return {};
    // Resolving both paths follows links, so an entry that points to a file elsewhere shows
    // another parent folder and gives "".
    const auto real = std::filesystem::weakly_canonical(found, ec);
    const auto base = std::filesystem::weakly_canonical(folder, ec);
    return !ec && real.parent_path() == base ? real.string() : std::string();
}

} // namespace

// The catalogue file named by the damaged record's hint: "<hint>.BIN" in the program folder, with the
// same 52-byte header; its compressed data replace the record's.
bool TAbstractRepos::LoadCatalogueFromHint(std::vector<uint8_t>& body, std::string& triedHint) {
    const TElemObj& el = *St.ActObj;
    if (el.eh().DLen < FeaBinHdrLen)
        return false;
    TFeaBinHdr hdr;
    std::memcpy(&hdr, el.PEL() + ElemHeadLen, sizeof hdr);
    // The hint may fill its field with no closing zero, so the length is bounded by the field
    // size.
    const std::string hint = AnsiToUtf8(std::string_view(hdr.hint, strnlen(hdr.hint, sizeof hdr.hint)));
    if (!IsBareFileName(hint) || hint == triedHint)
        return false;
    // Noted before the search, so that a hint whose file is missing or unreadable also counts as
    // tried.
    triedHint = hint;
    const std::string name = FindInFolderNoCase(AppDir(), platform::ChangeFileExt(hint, ".BIN"));
    if (name.empty())
        return false;
    std::vector<uint8_t> stored;
    try {
        TEFileStream f(name, fmOpenRead | fmShareDenyNone);
        stored = TFeatureQYD::ReadStored(f);
    } catch (const platform::Exception&) {
        return false;
    }
    // Only the file of this very catalogue, and no longer than the record it stands in for.
    if (stored.size() > size_t(el.eh().DLen) || std::memcmp(stored.data(), &hdr, sizeof hdr) != 0)
        return false;
    // The caller's buffer is touched on success alone; after a refusal it is still as passed in.
    body = std::move(stored);
    return true;
}

// GotoName moves the catalogue to the feature and aFeat reads it there, so each lookup must be
// used before the next. Names that are not found give 0, which also clears values from an earlier
// opening.
void TAbstractRepos::TakeNamedFeatures() {
    ZnKultIDF.fill(0);
    for (size_t i = 0; i < ZnKultIDF.size(); ++i) {
        if (ZnKultCodes[i] == 0)
            continue;
        // The code is the feature name times 100: 301 becomes "3.01" and 402 becomes "4.02". Index
        // i belongs to land-kind code i + 2.
        const std::string name = platform::Format("%1.2f", {ZnKultCodes[i] * 0.01});
        if (LFeaM->GotoName(name))
            ZnKultIDF[i] = LFeaM->aFeat().IDF;
    }
    for (const TNamedFeature& n : NamedFeatures) {
        const bool found = LFeaM->GotoName(n.name);
        this->*n.idf = found ? LFeaM->aFeat().IDF : 0;
        if (n.idf == &TAbstractRepos::IdfZrus2)
            symbZrus2 = found ? LFeaM->aFeat().MskT.w1() : 0;
        if (n.idf == &TAbstractRepos::IdfZrus1)
            symbZrus1 = found ? LFeaM->aFeat().MskT.w1() : 0;
    }
    FUsedFeat.SetSize(LFeaM->Count() + 1);
}

TCisloBoduK NahCbHdr(const TReposHdrM1& hdr) {
    const TSkcMemD z = hdr.hdrM.ZpmzD;
    if (ReposGeneration(hdr.TypRepository) == tre_QY5)
        return CisloBoduMNaK(MakeCisloBoduM(hdr.SkcM.Kat, z.ku, hdr.SkcM.Zpmz, 1));
    // Keeps the last four digits: 12345 gives 2345. A remainder of 0, as from 20000, is replaced
    // by 10, and a zero z.nac by 1 below.
    const uint16_t ku = z.ku % 10000 == 0 ? 10 : uint16_t(z.ku % 10000);
    return MakeCisloBoduK(MakeGseTklc(ku, z.nac == 0 ? 1 : z.nac, 1), hdr.KATUZE_KOD);
}

void TAbstractRepos::CreateNewFile(const std::string& fileName, const TReposHdrM1& hdr,
                                   const std::string& featFile) {
    // 1-4: the header.
    TReposHdrMem m;
    m.Hdr0 = hdr;
    if (ReposPorts().InitDefParams) {
        ReposPorts().InitDefParams(*this);
        // InitDefParams fills the member of the store, so the result has to be copied into the new
        // header. NahCbD is set after this copy, which would otherwise overwrite it.
        m.DefLyxParMX = DefLyxParMX;
    }
    m.DefLyxParMX.NahCbD = NahCbHdr(hdr);
    const TReposHdrD d = [&] {
        TReposHdrMem w = m;
        // A MerVyk of 500 gives draw scale 500; 0 gives 1000.
        w.DefLyxParMX.DrawScale = w.Hdr0.hdrM.MerVyk == 0 ? 1000 : w.Hdr0.hdrM.MerVyk;
        return NewReposHdrD(w);
    }();

    // 5: the file.
    FStat = rsHdr;
    FOpenMode = omNew;
    FFileName = platform::ExpandFileName(fileName);
    FFileNameKey = platform::UpperCaseUtf8(FFileName);
    // "$NEFEA" is a marker, not a file name: the store then gets a catalogue record made of an
    // empty header alone.
    JeFeat = featFile != "$NEFEA";

    // 6: the catalogue record, read before the file is made so that a bad catalogue leaves nothing.
    std::vector<uint8_t> body;
    if (JeFeat) {
        try {
            TEFileStream f(featFile, fmOpenRead | fmShareDenyNone);
            body = TFeatureQYD::ReadStored(f);
        } catch (const platform::Exception&) {
            throw EReposError("Soubor " + featFile + " nelze otevřít!");
        }
    } else {
        const TFeaBinHdr empty = EmptyFeaBinHdr();
        body.assign(reinterpret_cast<const uint8_t*>(&empty),
                    reinterpret_cast<const uint8_t*>(&empty) + sizeof empty);
    }
    OpenDatF(FFileName, omNew);
    CreateCursors();
    TElemObj& el = *St.ActObj;
    el.LoadFromPel(CatalogueRecordPel(body));

    // 7: written, then opened like any drawing.
    WriteNewDatF(reinterpret_cast<const uint8_t*>(&d));
    // Passwords are skipped, and omNew counts as writable, so a new store opens for editing.
    OpeningSequence(true);
}

// May be called again: FClosed is set first and later calls return at once. The file is closed
// while the catalogue, the cursors and TrObj still exist, and a std::exception from closing
// becomes a notice so that the release goes on.
void TAbstractRepos::CloseStore() noexcept {
    if (FClosed)
        return;
    FClosed = true;
    FVfpIdList.reset();
    MemParQyd.reset();
    MemHrToParCis.reset();
    FAsocIndA.reset();
    FUpdateCount = 1; // nothing is written twice while the rest goes
    FBits.SetSize(0);
    BLineTets.SetSize(0);
    try {
        if (!FOpenFailed)
            CloseDatF();
    } catch (const std::exception& e) {
        ShowStreamNotice(e.what());
    }
    CentrId.reset();
    mAsocEl.reset();
    DbLnk0.reset();
    LFeaM.reset();
    AdrF.reset();
    Oci.reset();
    for (TRepStatRec* c : {&St, &sSt, &wSt, &dSt, &x_St, &i_St})
        c->ActObj.reset();
    TrObj.reset();
}

void OznamZmenuCentroidu() {
    auto& bus = platform::MessageBus();
    // A receiver of 0 means the window is not there and is passed over.
    for (platform::TReceiverId w : {ReposPorts().CentrInfoWindow, ReposPorts().CentrToolWindow})
        if (w != 0)
            bus.Post(w, 1374, 0, int64_t(0));
}

// Windows that show the centroid index.
void TAbstractRepos::CentrIndexChanged(const TElemObj& el, int32_t elInd, bool added) {
    OznamZmenuCentroidu();
    for (TParcelCheckWindow* w : ReposPorts().ParcelChecks) {
        if (added)
            w->AppendPC(el, elInd);
        else
            w->DeletePC(el, elInd);
    }
}

void TAbstractRepos::MakeVisible(uint16_t idf) {
    // Without a display, with IDF 0 (feature not found) or with nTopF at 0 there is nothing to
    // show, and the call does nothing.
    if (FGds && idf != 0 && nTopF > 0)
        FGds->MakeFeatureVisible(idf);
}

void TAbstractRepos::ViewTree(const TDRect& lim, bool add) {
    if (FGds)
        FGds->UpdateViewTree(lim, add);
}

} // namespace tarvo
