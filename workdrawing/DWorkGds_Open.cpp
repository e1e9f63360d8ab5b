// Opening a work drawing: the main constructor by open kind, the auxiliary drawing, the header
// defaults, the new store, the coordinate list and its protocol, and the last steps of every opening.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Windows.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h" // DefaultDispHdr
#include "display/DgData_Dgx.h"
#include "display/DgElem.h" // TGdsComplexElem
#include "display/GdsResFont.h"
#include "display/PixHled_Lists.h"  // TPrusRovOsXObj, TIntersectObj
#include "display/PixHled_Raster.h" // THledRas_Tree_
#include "display/r_tree.h"         // TBlBodLTree_0
#include "foundation/DMemRec.h"
#include "foundation/DPomUtil.h" // ProgressList, TControlsOff
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/DSysUtil_Records.h" // TDataLoadPar
#include "foundation/DSysUtil_Text.h"    // StrToRad50Words, Rad50WordsToStr
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkLyx_Repos.h"
#include "store/DWorkObj_ActFeat.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <ctime>

namespace tarvo {

using platform::ExpandFileName;
using platform::ExtractFileExt;
using platform::Format;
using platform::UpperCaseUtf8;

namespace {

// The exception text that ends an opening when one of its dialogs is cancelled.
const char* const PrerusenoUzivatelem = "Přerušeno uživatelem";

// Compares exactly, so the extension must come in upper case and with its dot, as OpenMain
// prepares it.
bool IsQyoExt(const std::string& ext) {
    return ext == ".QYO" || ext == ".QYO2" || ext == ".QYO5";
}

// A file with one of these extensions keeps its own name in OpenMain; for another one the
// drawing's name is derived from it with the extension of the wanted family.
bool IsOwnExt(const std::string& ext) {
    return ext == ".POG" || IsQyoExt(ext) || ext == ".QY15" || ext == ".QYD2" || ext == ".QYD";
}

// The date and time of the protocol's first line, as the Czech short formats write them.
std::string ProtocolDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    // tm counts months from 0 and years from 1900, hence the two additions. The precision .2 keeps
    // minutes and seconds two digits wide: 9 h 7 min 3 s prints as 9:07:03.
    return Format("%d.%d.%d %d:%.2d:%.2d",
                  {t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec});
}

// An integer text, 0 for anything else.
int32_t ScaleOf(const std::string& text) {
    const std::string t = TrimA(text);
    int32_t v = 0;
    // The whole trimmed text has to be a number in range: "500" gives 500, while "1:500" stops at
    // the colon and gives 0, as do an empty text and an overflow.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && end == t.data() + t.size() ? v : 0;
}

// The locality of a header: the first six characters of its Radix-50 words.
std::string LokalitaOf(const TReposHdrM1& hdr) {
    // A Radix-50 word packs three characters, so the four words hold twelve and the six returned
    // come from the first two.
    uint16_t words[4];
    std::memcpy(words, hdr.hdrM.LokID, sizeof(words)); // the header is packed
    return Rad50WordsToStr(words).substr(0, 6);
}

// The search ignores letter case, so the name found on the disk is removed, not the one put
// together here. A file that is not there is no error, and neither is a failed removal.
void DeleteIfThere(const std::string& base, std::string_view ext) {
    const std::string f = platform::FindFileNoCase(platform::ChangeFileExt(base, ext));
    if (!f.empty())
        std::remove(f.c_str());
}

} // namespace

// What an open kind asks for.
struct TGdsPoly::TOpenKind {
    bool Ref = false;  // a reference: no feature-type window, list read-only without protocol, no step 8
    bool New = false;  // the list's protocol starts anew
    bool List = false; // the drawing gets its coordinate list
};

// One context for all drawings, built at the first call. InitHdrDefaults stores the symbol indexes
// in it and AfterOpen the project's feature name, so the drawing opened last leaves its values
// there.
TWorkGdsContext& WorkGdsCtx() {
    static TWorkGdsContext ctx;
    return ctx;
}

// Prepares the header of a new drawing and clears away the files its name would collide with; the
// store itself is created by the caller. False means that the user cancelled, and the caller has
// to stop the opening. The default scale counts for the dialog alone; the silent way leaves the
// scale and the hint as they came.
bool ZalozitNovyQyd(const std::string& fileName, TReposHdrM1& hdr, std::string& hint, int32_t defScale,
                    bool silent) {
    // Repository types 2 and 3 look for their own kind of list, any other value for that of type
    // 1.
    const std::string list = platform::FindFileNoCase(
        platform::ChangeFileExt(fileName, XyzFileExt(hdr.TypRepository == 2 || hdr.TypRepository == 3
                                                         ? hdr.TypRepository
                                                         : 1)));
    // Both stay false when there is no list. The answer No sets keepsList, which the dialog
    // receives.
    bool keepsList = false, overwrite = false;
    if (!list.empty()) {
        // A silent creation asks nothing and takes the answer as Yes, so an existing list is
        // replaced.
        const TDlgAnswer a =
            silent ? TDlgAnswer::Yes : WorkGdsPorts().Dialogs->YesNoCancel("Dotaz", "Přepsat seznam souřadnic ?");
        if (a == TDlgAnswer::Cancel)
            return false;
        overwrite = a == TDlgAnswer::Yes;
        keepsList = !overwrite;
    }
    // The list goes only once the creation is sure: a cancelled dialog leaves it as it was.
    if (!silent) {
        // OpenMain passes -1 as the default scale, which turns into 1000 here.
        if (!WorkGdsPorts().Dialogs->NovyQyd(fileName, keepsList, hdr, hint, defScale > 0 ? defScale : 1000))
            return false;
        if (overwrite)
            std::remove(list.c_str());
        return true;
    }
    if (overwrite)
        std::remove(list.c_str());
    DeleteIfThere(fileName, ".DGX");
    const std::string name = platform::ChangeFileExt(platform::ExtractFileName(fileName), "");
    // The locality comes from the bare file name in upper case; words the name does not fill are
    // set to 0, so nothing of an earlier header stays in them.
    const std::vector<uint16_t> lok = StrToRad50Words(UpperCaseUtf8(name), 4);
    for (size_t i = 0; i < 4; ++i)
        hdr.hdrM.LokID[i] = i < lok.size() ? lok[i] : 0;
    hdr.hdrM.VykTyp = 2;
    hdr.hdrM.RoundType = 5;
    hdr.hdrM.En_KU = 1;
    hdr.hdrM.ZpmzD.ku = 10;
    hdr.hdrM.ZpmzD.nac = 1;
    hdr.SkcM.Kat = -1;
    hdr.SkcM.Zpmz = 1;
    hdr.hdrM.VykPres = 3;
    // Replaces the square from 0 to 100 that InitHdrDefaults put there.
    InitDRectEmpty(hdr.hdrM.LimD);
    // Has to follow the general values, because it overrides two of them: Kat -1 becomes 600008
    // and En_KU 1 becomes 777.
    if (hdr.TypRepository == 3) {
        hdr.SkcM.Kat = 600008;
        hdr.hdrM.En_KU = 777;
    }
    return true;
}

TGdsPoly::TGdsPoly(std::string aSourceType) : TGDSourceS(std::move(aSourceType)) {
    FGdsType = gds_Qyd;
}

// The drawing is owned by g from the start, so an exception in OpenMain destroys the half-opened
// object, and FinishCreateDS sees only a drawing that opened fully. The local controls object
// lasts until the function is left, also by an exception.
std::unique_ptr<TGdsPoly> TGdsPoly::CreateObj(TGDBroker* aOwner, const std::string& aFileName,
                                              const std::string& FeaLyx, int32_t TypOpen, TSezTyp Qyd_2,
                                              bool JeTarvo, TDataLoadPar& Dlp, bool Ticho) {
    TControlsOff controls;
    std::unique_ptr<TGdsPoly> g(new TGdsPoly("QYD"));
    g->OpenMain(aFileName, FeaLyx, TypOpen, Qyd_2, JeTarvo, Ticho, Dlp, aOwner);
    detail::FinishCreateDS(aOwner, *g);
    return g;
}

// Opens a copy of the work files kept in WDir. The "XQYD" given to the constructor does not last:
// InitHdrDefaults sets the source type to "DKM".
std::unique_ptr<TGdsPoly> TGdsPoly::CreateObj(TGdsPoly* aOwner, const std::string& WDir,
                                              const std::string& aFileName) {
    TControlsOff controls;
    std::unique_ptr<TGdsPoly> g(new TGdsPoly("XQYD"));
    g->OpenTemplate(*aOwner, WDir, aFileName);
    detail::FinishCreateDS(aOwner->BRO(), *g);
    return g;
}

// Makes a new, initially empty drawing after the owner's header. An empty file name asks for a
// temporary file.
std::unique_ptr<TGdsPoly> TGdsPoly::CreateObj(TGdsPoly* aOwner, const std::string& aFileName) {
    TControlsOff controls;
    std::unique_ptr<TGdsPoly> g(new TGdsPoly("XQYD"));
    g->OpenAux(*aOwner, aFileName);
    detail::FinishCreateDS(aOwner->BRO(), *g);
    return g;
}

// The steps depend on each other: the name gives the family, the family goes into the header, the
// store is opened or created from both, and the feature window, the list and the last settings
// need the store. Each open kind only fills k and FObj; the common tail below then acts on k.
void TGdsPoly::OpenMain(const std::string& aFileName, const std::string& FeaLyx, int32_t TypOpen, TSezTyp Qyd_2,
                        bool JeTarvo, bool Ticho, TDataLoadPar& Dlp, const TGDBroker* aOwner) {
    // Checked before anything is changed. A number within the range that has no case of its own
    // below is taken as an import.
    if (TypOpen < 0 || TypOpen > 20)
        throw platform::Exception(Format("Neznámý způsob otevření výkresu %d", {TypOpen}));

    PomObj.clear();
    viditelnostPodleVrstev = false;
    xQydBaze = nullptr;
    const std::string fileName = aFileName.empty() ? std::string() : ExpandFileName(aFileName);
    const std::string ext = UpperCaseUtf8(ExtractFileExt(fileName));
    JeQYO = IsQyoExt(ext);
    std::string name = fileName;
    // Only the drawing's name changes here; fileName still holds the given file, which an import
    // reads as its source.
    if (!fileName.empty() && !IsOwnExt(ext))
        name = platform::SideFileName(fileName, QydFileExt(FamilyOfSezTyp(Qyd_2)));
    SetSourceName(name);

    FReadOnly = false;
    FProjName.clear();
    InitHdrDefaults();
    // The family follows the final name, so Qyd_2 has no say for a file that already has an own
    // extension. InitHdrDefaults ran before the family was known, hence the numbering type of
    // family 3 is put right here.
    const int32_t family = FamilyOfName(name);
    if (family == 3)
        Hdr.hdrM.TypCisl = 8;
    SetTypRepN(TTypRepository(family));
    Hdr.TypRepository = uint8_t(family);
    if (JeQYO)
        SetSourceType("DKMO");

    TOpenKind k;
    // Without a file the drawing gets a bare store and counts as a reference, so no list, no
    // feature window and no AfterOpen follow.
    if (fileName.empty()) {
        FReadOnly = true;
        FObj = std::make_unique<TAbstractRepos>();
        Hdr = FObj->Hdr0;
        k.Ref = true;
    } else {
        switch (TypOpen) {
        case otReadOnly:
            k.Ref = true;
            k.List = ext != ".POG" && !JeQYO;
            OpenStore(omRead);
            FReadOnly = true;
            if (ext == ".POG")
                SetSourceType("Gr.pozn");
            break;
        case otEdit:
            k.List = true;
            // Bit 0x400 is read through a temporary store that is gone at the end of this
            // statement, before the file is opened exclusively. AfterOpen needs the bit as it was
            // in the file.
            FVFlag400 = TLyxRepos::CreateTst(SourceName())->Hdr0.hdrM.VFlagV & 0x400;
            OpenStore(omExcl);
            break;
        case otNew: {
            k.New = k.List = true;
            if (!ZalozitNovyQyd(SourceName(), Hdr, FHint, -1, Ticho))
                throw platform::Exception(PrerusenoUzivatelem);
            CreateNewStore(FeaLyx, LokalitaOf(Hdr));
            // A list may still be there because the user chose to keep it. The test uses
            // SourceName() after the store is created, since CreateNewStore can move the drawing
            // to another name.
            if (platform::FindFileNoCase(platform::SideFileName(SourceName(), FObj->Seznam_Ext())).empty())
                FObj->ZalozXYZ(SourceName(), 0);
            break;
        }
        case otNewPog:
            k.Ref = true;
            OpenNewPog(fileName, FeaLyx);
            break;
        case otEditPog:
            k.Ref = true;
            SetSourceName(platform::ChangeFileExt(fileName, ".POG"));
            OpenStore(omExcl);
            SetSourceType("Gr.pozn");
            break;
        default:
            // An import: graphic notes from a DGN are a reference; the land takes get no list.
            k.Ref = TypOpen == 16;
            // Kind 16 gets neither a list nor a new protocol, kind 19 is new but has no list, and
            // the other imports get both.
            k.New = !k.Ref;
            k.List = !k.Ref && TypOpen != 19;
            OpenImport(TypOpen, fileName, FeaLyx, Ticho, Dlp, aOwner ? aOwner->WorkInt : 0, k.List);
            break;
        }
    }
    // The window is handed the store's feature table, so it cannot come before the store.
    if (!k.Ref)
        CreateLyxFeat();
    // AfterOpen recounts the uses of the list points of every opening with a list.
    AttachPointList(k.List, k.Ref, k.New, JeTarvo, !k.Ref);
    FinishOpen();
    if (!k.Ref)
        AfterOpen(TypOpen, k.List);
    // Counts a building of the list left are for the opening's own recount only.
    if (FObj)
        FObj->FSezPocty = TAbstractRepos::TSezPocty::Hotove;
}

// FeaLyx carries the map scale as text here, not a feature file. A text that is no number leaves
// the default of 1000, and the store is created with "$NEFEA" in place of a feature file.
void TGdsPoly::OpenNewPog(const std::string& fileName, const std::string& FeaLyx) {
    std::string pog = platform::ChangeFileExt(fileName, ".POG");
    SetSourceName(pog);
    if (const int32_t scale = ScaleOf(FeaLyx); scale != 0)
        Hdr.hdrM.MerVyk = scale;
    if (!WorkGdsPorts().Dialogs->NovyPog(pog, Hdr, FHint))
        throw platform::Exception(PrerusenoUzivatelem);
    // Set a second time so that the store is created under the name pog holds after the dialog.
    SetSourceName(pog);
    FObj = TLyxRepos::CreateNew(SourceName(), Hdr, "$NEFEA");
    FObj->SetHint(FHint);
    BindStore();
    SetSourceType("Gr.pozn");
}

std::string TGdsPoly::HdrLokalita() const {
    return LokalitaOf(Hdr);
}

// The repository type is set before InitHdrDefaults, which picks the numbering type by it: 8 from
// type 3 up, otherwise 7. The extension is the owner's too, even when aFileName brings another.
void TGdsPoly::OpenAux(TGdsPoly& aOwner, const std::string& aFileName) {
    PomObj.clear();
    SetTypRepN(TTypRepository(aOwner.FObj->Hdr0.TypRepository));
    const std::string ownerExt = ExtractFileExt(aOwner.SourceName());
    const std::string fileName = aFileName.empty() ? UniqueTempFileName("XQYD", ownerExt)
                                                   : platform::ChangeFileExt(aFileName, ownerExt);
    FReadOnly = false;
    SetSourceName(fileName);
    InitHdrDefaults();
    SetSourceType("XQYD");
    // Called silently, so it asks nothing and removes a list and a DGX file left under this name.
    // The header values it fills in are replaced by the owner's header right after.
    if (!ZalozitNovyQyd(SourceName(), Hdr, FHint, 1000, true))
        throw platform::Exception(PrerusenoUzivatelem);
    Hdr = aOwner.FObj->Hdr0;
    CreateNewStore(FindLyxFeatFile(), LokalitaOf(Hdr));
    FObj->ZalozXYZ(SourceName(), 0);
    AttachPointList(true, FReadOnly, true, false);
    CreateLyxFeat();
    FinishOpen();
}

// Empty when there is no directory or no such file in it; OpenTemplate then skips that copy.
std::string TGdsPoly::WorkCopyFile(const std::string& WDir, const std::string& ext) {
    return WDir.empty() ? std::string() : platform::FindFileNoCase(WorkTemplateName(WDir, ext));
}

void TGdsPoly::OpenTemplate(TGdsPoly& aOwner, const std::string& WDir, const std::string& aFileName) {
    PomObj.clear();
    viditelnostPodleVrstev = false;
    // Opened for edit: the overlays write their pieces into it.
    FReadOnly = false;
    InitHdrDefaults(); // "DKM": not an auxiliary drawing
    SetSourceName(ExpandFileName(aFileName));
    const int32_t family = aOwner.FObj->Hdr0.TypRepository;
    SetTypRepN(TTypRepository(family));
    // The drawing and its side files are copied under the new name before OpenStore, which opens
    // the copy and leaves the files in WDir untouched.
    for (const std::string& ext : {QydFileExt(family), XyzFileExt(family), XypFileExt(family), PrnFileExt(family)}) {
        const std::string from = WorkCopyFile(WDir, ext);
        if (!from.empty())
            CopyFileToDir(from, platform::ChangeFileExt(SourceName(), ext));
    }
    OpenStore(omExcl);
    FObj->SetLokalita(aOwner.FObj->Lokalita());
    FObj->SetHint("xxxxxxxxxxx");
    AttachPointList(true, false, true, false);
    CreateLyxFeat();
    FinishOpen();
}

// Needs FObj. With no window, or one of another class, the cast gives null and the drawing goes on
// without it.
void TGdsPoly::CreateLyxFeat() {
    FLyxFeat = WorkNewWindow(TWinClass::TFLyxFeat);
    if (auto* fea = dynamic_cast<TFeatureWindow*>(FLyxFeat.get()))
        fea->SetFeaM(FObj->LFeaM.get());
}

// The window is created at the first call and reused later; it is told its drawing each time it is
// shown.
void TGdsPoly::ShowCentrInfo() {
    if (!FCentrInfo)
        FCentrInfo = WorkNewWindow(TWinClass::TFCentrInfo);
    if (FCentrInfo) {
        if (auto* info = dynamic_cast<TCentrInfoWindow*>(FCentrInfo.get()))
            info->SetOwn(this);
        FCentrInfo->Show();
    }
}

// Puts the header and the drawing's working state back to defaults. It runs before the store is
// opened or created, because OpenStore replaces Hdr with the header from the file. The functions
// stored here and in FinishOpen hold this, so the object must stay at its address, which the
// unique_ptr of CreateObj ensures.
void TGdsPoly::InitHdrDefaults() {
    OutTr = [this](const TDPoint& a) { return OutTr0(a); };
    Hdr = {};
    TReposHdrM_& h = Hdr.hdrM;
    h.VykTyp = 2;
    h.TypParCis = 1;
    h.RoundType = rt_cm;
    h.VykVer1 = 5;
    // Relies on the type set so far; a caller that sets it later corrects the value or takes the
    // header from a store.
    h.TypCisl = TypRepN() >= 3 ? 8 : 7;
    h.MerVyk = 1000;
    h.LimD = MakeDRect(0, 0, 100, 100);
    HledETyp.set();
    // Code 0 stands for no element type, so the search filter starts with all codes but that one.
    HledETyp.reset(0);
    HledEKat.set();
    HledEKat.reset(0);
    SymPar.S.dhdr = DefaultDispHdr;
    txx = {};
    txx.dhdr = DefaultDispHdr;

    TWorkGdsContext& ctx = WorkGdsCtx();
    // Without the font library or its font "ZNAN" the shared indexes keep what an earlier drawing
    // left in them.
    if (TGdsResFont* lib = GdsFontLib()) {
        const int32_t fn = lib->IndexToID(lib->TxIdToIndex("ZNAN"));
        if (fn >= 0) {
            h.fnZnb = uint8_t(fn);
            ctx.FnZnan = fn;
            ctx.Zn201 = lib->IndexOfMpSymb(fn, "2.01");
            ctx.Zn203 = lib->IndexOfMpSymb(fn, "2.03");
            ctx.Zn204 = lib->IndexOfMpSymb(fn, "2.04");
            ctx.Zn205 = lib->IndexOfMpSymb(fn, "2.05");
            ctx.Zn2062 = lib->IndexOfMpSymb(fn, "2.062");
            ctx.Zn659 = lib->IndexOfMpSymb(fn, "6.59");
        }
    }
    DSFlag |= 0x200;
    PrUnitsMM = true;
    MZnS = std::make_unique<TMemRec>(uint16_t(sizeof(TGdsSymRec)), 0, 16);
    MOchr = std::make_unique<TMemRec>(uint16_t(sizeof(TGdsSymRec)), 0, 16);
    MPresOchr = std::make_unique<TMemRec>(uint16_t(sizeof(TGdsSymRec)), 0, 16);
    MTecky = std::make_unique<TMemRec>(uint16_t(sizeof(TDPoint)), 0, 128);
    OdlozeneTexty.clear();
    // Callers that want another source type set it after this call, or it would be overwritten
    // here.
    SetSourceType("DKM");
}

// The store keeps plain pointers back to its drawing, so this follows each creation of a file
// store, before the list or the features are used.
void TGdsPoly::BindStore() {
    FObj->FGds = this;
    FObj->SetWGds(this);
}

void TGdsPoly::OpenStore(uint16_t mode) {
    FObj = TLyxRepos::Create(SourceName(), mode);
    Hdr = FObj->Hdr0;
    BindStore();
}

// When the first attempt fails, the user is asked once for another place. A failure there goes on
// to the caller, and a cancelled dialog ends the opening. SourceName() may differ afterwards.
void TGdsPoly::CreateNewStore(const std::string& FeaLyx, const std::string& lokalita) {
    try {
        FObj = TLyxRepos::CreateNew(SourceName(), Hdr, FeaLyx);
    } catch (const std::exception&) {
        TSaveFileDlg dlg;
        dlg.Title = "Zadejte umístění výstupního souboru QYD";
        dlg.DefaultExt = "QYD";
        dlg.Filter = "Soubor QY15|*.QY15;Soubor QYD2|*.QYD2;Soubor QYD|*.QYD";
        dlg.FileName = platform::ExtractFileName(SourceName());
        if (!WorkGdsPorts().Dialogs->SaveFile(dlg))
            throw platform::Exception(PrerusenoUzivatelem);
        SetSourceName(ExpandFileName(dlg.FileName));
        FObj = TLyxRepos::CreateNew(SourceName(), Hdr, FeaLyx);
    }
    FObj->SetLokalita(lokalita);
    FObj->SetHint(FHint);
    BindStore();
}

void TGdsPoly::AttachPointList(bool list, bool reference, bool isNew, bool JeTarvo, bool recountFollows) {
    SetGdsScale(FObj->MapScale());
    // A missing scale becomes 1000 in the drawing and in the store alike, so the two agree. This
    // part runs also for drawings without a list.
    if (GdsScale() == 0) {
        SetGdsScale(1000);
        FObj->SetMapScale(1000);
    }
    if (!list)
        return;
    MainPomPort().PisStatus("PidInd");
    THourGlass wait;
    // A false result creates no list here; the test of XSezObj below decides whether there is one
    // to attach.
    if (FObj->TestOpenSez(reference, uint16_t(JeTarvo)))
        FObj->CreateWorkSez(RecordsCtx().DataLoadPar, recountFollows);
    if (TXyzObj0* s = FObj->XSezObj.get()) {
        SetSezObj(s);
        s->SetSezGds(this);
        if (s->SezTyp() != ss_qy15)
            s->SetJenIdx_0(true);
        // A reference writes no protocol, because it only reads the list.
        if (!reference)
            OpenListProtocol(isNew);
        if (FObj->ActFeat)
            FObj->ActFeat->SetELVL(1);
    }
}

// Needs the attached list. isNew says whether the protocol starts anew; the heading with the time,
// the file and the point count is written either way.
void TGdsPoly::OpenListProtocol(bool isNew) {
    TXyzObj0& s = *FObj->XSezObj;
    s.OpenPrn(s.FileName(), isNew);
    s.TiskProt(true, Format("%s %s  %d bodů", {ProtocolDateTime(), s.FileName(), s.Count()}));
    s.TiskProt(true, std::string(80, '='));
    s.TiskProt(true, " ");
}

// Needs the store and its final header, and comes after the list is attached. SetModEditVFK has to
// precede the copy of that mode into the feature table near the end.
void TGdsPoly::FinishOpen() {
    DgxLoaded();
    SetModEditVFK(FObj->ModEditVFK());
    InitDefSezPar(1, 0);
    PolohaBodu = true;
    TDbParc1RecN& db = FObj->DbParc1R;
    db.flag = 0;
    db.jmdb = FObj->DbDir();
    // The code is filled up to three digits: 1 gives nyspa001.dbf, 777 gives nyspa777.dbf, and a
    // longer code is written whole.
    db.jmtb = Format("nyspa%-3.3d.dbf", {int32_t(FObj->Hdr0.hdrM.En_KU)});
    TestDbf();
    POZEM_2_13 = FObj->Hdr0.JePOZEM_2_13 != 0;
    FKatuze_Kod = FObj->Hdr0.KATUZE_KOD;
    SelPl = std::make_unique<TPrusRovOsXObj>();
    InitAlterColors();
    if (FObj->LFeaM)
        FObj->LFeaM->ModEditVFK = ModEditVFK();
    SetFeatProc([this](TGdsVParam* Par, int32_t Typ) { ViewParamProc(Par, Typ); });
}

void TGdsPoly::DoPostOpenErr() {
    FObj->DoPostOpenErr();
}

// The work left for drawings that are not references, done when store, list and settings are in
// place. A failure of the shared feature window is swallowed, so it does not stop the opening.
void TGdsPoly::AfterOpen(int32_t TypOpen, bool list) {
    try {
        if (auto* zb = AppWindowAs<TFeatureWindow>(TWinClass::TFLyxFeaZb, true))
            zb->SetFeaM(FObj->LFeaM.get());
    } catch (const std::exception&) {
    }
    DoPostOpenErr();
    // Runs for an edit opening only, and only when the file did not carry bit 0x400 before it was
    // opened.
    if (TypOpen == otEdit && !FVFlag400)
        FObj->DoplnXYStavDat();
    CtiQydNast();
    if (list)
        SezTest1();
    // InitPOZEMEK_VYUZITI_TYPPPD uses LFeaM without a test of its own, so the test belongs here.
    if (FObj->JeFeat && FObj->LFeaM)
        InitPOZEMEK_VYUZITI_TYPPPD();
    // A project name already set during the opening wins over the one from the DGX file.
    if (FProjName.empty() && DgxObj() && FDgxLoaded)
        FProjName = DgxObj()->JmProj();
    if (!FProjName.empty()) {
        WorkGdsCtx().ProjFeatName = FProjName;
        platform::MessageBus().Post(MainPomPort().Receiver(), GDM_PROJFEAT, 0, FProjName);
    }
}

// The distances are whole millimetres in the file and metres in the drawing: the default 140
// becomes 0.14 and 2000 becomes 2.
void TGdsPoly::CtiQydNast() {
    const platform::TMemIniFile ini(IniFileName());
    NaznacujKolmySmer = uint16_t(ini.ReadInteger("QydNast", "NaznacKolmo", 1));
    Ortog_AutoClose1 = ini.ReadBool("QydNast", "xAutoClose1", true);
    Ortog_VyberClose = ini.ReadBool("QydNast", "xVyberClose", true);
    Ortog_maxAutoClose1 = ini.ReadInteger("QydNast", "eAutoClose1", 140) * 0.001;
    Ortog_maxedVyberClose = ini.ReadInteger("QydNast", "eVyberClose", 2000) * 0.001;
    // The extension's tolerances, in millimetres like the closing distances.
    TAbstractRepos::TParamUziv& u = FObj->ParamUziv;
    // The present tolerance serves as the default, so a missing key leaves it as it is, to the
    // millimetre. lround keeps a product just under 50 from being cut to 49.
    u.Tol_Dotah0 =
        float(ini.ReadInteger("QydNast", "eDotah0", int32_t(std::lround(u.Tol_Dotah0 * 1000))) * 0.001);
    u.Tol_Dotah1 =
        float(ini.ReadInteger("QydNast", "eDotah1", int32_t(std::lround(u.Tol_Dotah1 * 1000))) * 0.001);
}

void TGdsPoly::SezTest1() {
    ProgressList().SetStatLine("Připojuji seznam");
    FObj->TestBodySezN();
}

// The port is optional; with none set the list is empty and InitPOZEMEK_VYUZITI_TYPPPD ends with
// an empty table.
std::vector<std::string> TGdsPoly::TYPPPD_LIST() {
    return WorkGdsPorts().TYPPPD_LIST ? WorkGdsPorts().TYPPPD_LIST() : std::vector<std::string>{};
}

// Builds a table parallel to the code list: entry i is the feature id of code i, or 0 when the
// feature table has no such name. The search moves the table's current feature, so the id is read
// right after a hit.
void TGdsPoly::InitPOZEMEK_VYUZITI_TYPPPD() {
    const std::vector<std::string> codes = TYPPPD_LIST();
    FPOZEMEK_VYUZITI_TYPPPD.assign(codes.size(), 0);
    for (size_t i = 0; i < codes.size(); ++i) {
        std::string name = codes[i];
        // The codes lack the dot of the feature names. With "SPI" in it the dot goes after the
        // first character, ASPI to A.SPI; otherwise before the last two, 10203 to 102.03. A code
        // shorter than two characters stays as it is.
        if (name.find("SPI") != std::string::npos)
            name.insert(std::min<size_t>(1, name.size()), ".");
        else if (name.size() >= 2)
            name.insert(name.size() - 2, ".");
        if (FObj->LFeaM->GotoName(name))
            FPOZEMEK_VYUZITI_TYPPPD[i] = FObj->LFeaM->aFeat().IDF;
    }
}

} // namespace tarvo
