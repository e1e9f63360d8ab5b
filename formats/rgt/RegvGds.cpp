/*
 * Shows many map sheets as one layer and opens just those in view. A redraw comes in through
 * VarDrawTyp: the open sheets are excluded, a level is chosen from the view's scale, and
 * ShowSheets admits the sheets that overlap the work area. Missing ones are opened at once or,
 * where the event loop must not run, by a posted message that leads to OpenPending. Each sheet is
 * a layer of the broker, known here by its handle, and selections made in it are passed on to it.
 * TVykReg reads the register file that supplies TRegvGds with levels and sheets.
 */
#include "formats/rgt/RegvGds.h"

#include "dgn/model/DgnObjN.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DgData_DbList.h" // TDbLinkRec
#include "display/DgElem.h"        // TGdsComplexElem
#include "display/DgSearchStart.h" // HledFlags
#include "formats/gre/dKdObj.h"
#include "foundation/DStream_RecFile.h" // TObjSelectFile
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "foundation/SIGLIB_Transf.h"   // TransformDRect
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Stream.h" // fmOpenRead
#include "platform/Utf8.h"
#include "store/DWorkLyx_Repos.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <utility>

namespace tarvo {

namespace {

constexpr uint32_t GDM_POINTER = 1346;     // to the main window: the arrow onto an object, none hides it
constexpr uint16_t VykLayerFlags = 0x1004; // a sheet layer: not listed, not saved, not shown by others
constexpr uint32_t ModeReadOnly = 64;
constexpr uint32_t RgtOpenSheets = 1; // to the layer's own receiver: the sheets a pass asked for

std::string UpperExt(const std::string& FileName) {
    return platform::UpperCaseUtf8(platform::ExtractFileExt(FileName));
}

// Only the width is tested, so a sheet of zero width counts as having no extent: ShowSheets never
// opens it and AddVyk leaves it out of the limits.
bool Extent(const TDRect& r) {
    return r.X2 > r.X1;
}

// The moment as a file-date stamp: the date in the high word, the time in the low one.
int32_t FileDateNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_year counts from 1900 and the stamp from 1980, hence the 80; tm_mon starts at 0 and the
    // stamp's month at 1.
    const uint32_t date = uint32_t((tm.tm_year - 80) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
    // Seconds are halved to fit five bits: 13:45:30 gives 13 << 11 | 45 << 5 | 15 = 28079.
    const uint32_t time = uint32_t(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
    return int32_t(date << 16 | time);
}

// The sheet keys "VYK_<m>" of a section with m below Count, by m: a count from the file is only as good
// as the keys that are there.
std::vector<std::pair<int32_t, std::string>> SheetKeys(const platform::TMemIniFile& ini, const std::string& s,
                                                       int32_t Count) {
    std::vector<std::pair<int32_t, std::string>> keys;
    for (const std::string& k : ini.ReadSection(s)) {
        if (k.size() <= 4 || platform::UpperCaseUtf8(k.substr(0, 4)) != "VYK_")
            continue;
        int32_t m = -1;
        const char* end = k.data() + k.size();
        const auto r = std::from_chars(k.data() + 4, end, m);
        // The number must take up the rest of the key: VYK_7 gives 7, while VYK_7a is passed over.
        // With a Count of 7 the last key accepted is VYK_6.
        if (r.ec != std::errc() || r.ptr != end || m < 0 || m >= Count)
            continue;
        keys.emplace_back(m, ini.ReadString(s, k, ""));
    }
    // Sorting by number puts 2 before 10, which text order would not, and brings equal numbers
    // together, as std::unique removes neighbours only.
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // VYK_7 and VYK_07 are different keys with the same number; one of them stays.
    keys.erase(std::unique(keys.begin(), keys.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }),
               keys.end());
    return keys;
}

// One past the highest level section of the file: a level count from the file goes no further.
int32_t LevelSections(const platform::TMemIniFile& ini) {
    int32_t n = 0;
    for (const std::string& s : ini.ReadSections()) {
        if (s.size() <= 8 || platform::UpperCaseUtf8(s.substr(0, 8)) != "VYKRESY_")
            continue;
        int32_t k = -1;
        const char* end = s.data() + s.size();
        const auto r = std::from_chars(s.data() + 8, end, k);
        // The upper bound keeps k + 1 from overflowing. Gaps do not matter: sections 0 and 4 give
        // 5.
        if (r.ec == std::errc() && r.ptr == end && k >= 0 && k < INT32_MAX)
            n = std::max(n, k + 1);
    }
    return n;
}

} // namespace

// Sheets

int32_t VykTypOf(const std::string& FileName, bool Qyd) {
    const std::string e = UpperExt(FileName);
    if (e == ".OBR")
        return VykObr;
    if (e == ".TBM")
        return VykTbm;
    if (e == ".DGN")
        return VykDgn;
    // A cadastral set passes false and gets no further than the three kinds above. A register also
    // takes the extensions below, the first group being handled as DGN.
    if (!Qyd)
        return VykNic;
    for (const char* d : {".DGE", ".DGP", ".DMA", ".PCB", ".RDL", ".DKM", ".KMD"})
        if (e == d)
            return VykDgn;
    for (const char* q : {".QYD", ".QYO", ".QYD2", ".QYO2"})
        if (e == q)
            return VykQyd;
    return VykNic;
}

// A sheet is named without a folder, so NajdiVyk looks in the given folder only. Two dots in a row
// are refused anywhere, even in a name such as "a..dgn".
bool JeProstyNazev(const std::string& Name) {
    return !Name.empty() && Name.find_first_of("/\\") == std::string::npos && Name != "." && Name != ".." &&
           Name.find("..") == std::string::npos;
}

// An empty value stays empty, which callers take as no folder of its own. Otherwise the result
// ends with a delimiter: "maps" under the base "/data/" gives "/data/maps/", while "/maps" ignores
// the base.
std::string VykFolder(const std::string& Value, const std::string& Base) {
    if (Value.empty())
        return {};
    std::string v = Value;
    std::replace(v.begin(), v.end(), '\\', '/');
    if (v.front() != '/')
        v = platform::IncludeTrailingPathDelimiter(Base) + v;
    return platform::IncludeTrailingPathDelimiter(v);
}

std::string NajdiVyk(const std::string& Dir, const std::string& JmVyk) {
    if (!JeProstyNazev(JmVyk))
        return {};
    return platform::FindFileNoCase(platform::IncludeTrailingPathDelimiter(Dir) + JmVyk);
}

TDRect VykExtent(const std::string& FileName, int32_t Typ) {
    TDRect r;
    InitDRectEmpty(r);
    switch (Typ) {
    case VykObr: {
        const TObrN obr(FileName, platform::fmOpenRead);
        const tLimita& l = obr.ObrRec.Obr_lim;
        // Limits in reversed order mean that the drawing holds nothing, and the extent then stays
        // empty. The DGN case below follows the same rule.
        if (l.lmin.xb <= l.lmax.xb && l.lmin.yb <= l.lmax.yb)
            r = obr.LimToWorld(l);
        break;
    }
    case VykTbm:
        if (RgtPorts().TbmExtent)
            r = RgtPorts().TbmExtent(FileName);
        break;
    case VykDgn: {
        const TDgnObj dgn(FileName, ModeReadOnly, nullptr);
        const TLRect& l = dgn.DgnLim();
        if (l.X1 <= l.X2 && l.Y1 <= l.Y2) {
            // The corners are added one by one, so the rectangle comes out ordered even if the
            // conversion swaps their directions.
            DRectIncludePt(dgn.XYToWorld(l.P1()), r);
            DRectIncludePt(dgn.XYToWorld(l.P2()), r);
        }
        break;
    }
    case VykQyd: {
        const std::string e = UpperExt(FileName);
        // The other extensions of this kind are not opened here and keep the empty extent.
        if (e == ".QYD" || e == ".QYD2")
            r = TLyxRepos::Create(FileName, omRead)->Limits();
        break;
    }
    default:
        break;
    }
    return r;
}

// The common layer

TRegVykGds::TRegVykGds() : TGDSource("VRG") {
    FGdsType = gds_RegV;
    Disp().GdbHilitePens.Pen = 12;
    Disp().GdbHilitePens.New = 12;
    InitDRectEmpty(DataLim);
    SetVahaTypu1(10);
    DSFlag |= 0x0100 | DsfVarDraw;
    // The handler captures this, so the destructor has to unregister it. Through it the sheets are
    // opened from the message loop and not from within a redraw.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg == RgtOpenSheets)
            OpenPending();
    });
}

TRegVykGds::~TRegVykGds() {
    platform::MessageBus().Unregister(FReceiver);
}

// The destructors of the derived classes must call this, because LvlCount and LvlVyk are virtual
// and their lists are gone by the time the base destructor runs.
void TRegVykGds::CloseSheets() {
    if (!FBRO || FBRO->Destroying())
        return;
    for (int32_t i = 0; i < LvlCount(); ++i)
        for (TKnRegVykM& v : LvlVyk(i))
            if (TGDSource* layer = v.Layer()) {
                // The handle is cleared before the deletion, so a call that comes back here
                // meanwhile finds no sheet to use.
                v.Obj = 0;
                FBRO->DelGDS(layer, true);
            }
}

// The view's index of a layer also selects its entry in GDSV. Null means that there is no current
// view or that the view does not hold the layer.
TGdsVParam* TRegVykGds::ParamOf(const TGDSource& Layer) const {
    if (!CurrentView)
        return nullptr;
    const int32_t i = CurrentView->IndexOfGds(&Layer);
    return i < 0 ? nullptr : CurrentView->ParView()->GDSV[size_t(i)].get();
}

// Works on the sheets of all levels, since those of the level shown before may still be open.
// ShowSheets must follow to clear the mark for the sheets wanted now.
void TRegVykGds::DisableAll() {
    for (int32_t i = 0; i < LvlCount(); ++i)
        for (const TKnRegVykM& v : LvlVyk(i))
            if (const TGDSource* layer = v.Layer())
                if (TGdsVParam* p = ParamOf(*layer))
                    p->Stat |= GdsvExcluded;
}

// Takes the first level whose limit lies above mer, so the levels must come in rising order of
// MaxMer. With limits 1000, 5000 and 20000, a mer of 1000 gives level 1, as the comparison is
// strict, and 30000 gives the last level, 2. Without levels aLvl is 0, which ShowSheets rejects
// against LvlCount.
void TRegVykGds::SetLvl_(double mer) {
    const int32_t n = LvlCount();
    aLvl = std::max(n - 1, 0);
    for (int32_t i = 0; i < n; ++i)
        if (LvlMaxMer(i) > mer) {
            aLvl = i;
            return;
        }
}

void TRegVykGds::LvlForView(const TGDView& v) {
    // A scale of zero or less cannot be inverted and counts as 0, which leads to the first level
    // with a positive limit.
    SetLvl_(v.FQScale > 0 ? 1 / v.FQScale : 0);
}

// Failed sheets are tried again in later passes, so only the first failure in the life of the
// layer is reported.
void TRegVykGds::SkippedSheet(const std::string& FileName) {
    if (FSkipNoted)
        return;
    FSkipNoted = true;
    if (const TAddPrn& prn = Disp().Protocol)
        prn(true, SourceName() + ": " + FileName + " - list nelze otevřít");
}

TGDSource* TRegVykGds::OpenSheet(int32_t Lvl, TKnRegVykM& v) {
    const TVykOpener& open = RgtPorts().Open[size_t(v.Typ)];
    const std::string path = VykPath(Lvl, v);
    // A sheet whose file is not found is left out without a note; one that is found but cannot be
    // opened is noted.
    if (path.empty())
        return nullptr;
    TGDSource* layer = open ? open(*FBRO, path) : nullptr;
    if (!layer) {
        SkippedSheet(path);
        return nullptr;
    }
    ++Opened;
    v.Obj = layer->GdsHandle();
    layer->DSFlag |= VykLayerFlags;
    layer->SetOwnGds(this);
    // Sheets of level 0 are the ones tied to the database: they share this layer's link, if it has
    // one, and carry the number of their territory.
    if (Lvl == 0) {
        layer->ExtDbLink = true;
        if (FKnLink)
            if (std::shared_ptr<TGdsDbLink> link = FKnLink->DbLink())
                layer->SetDbLink(std::move(link));
        layer->SetMapID(v.Vyk.MapID);
    }
    return layer;
}

void TRegVykGds::OpenPending() {
    // The flag is cleared and the list taken over before the first sheet is opened. Opening may
    // run the event loop, and a pass started from there can then queue sheets and post a message
    // of its own.
    FPosted = false;
    const std::vector<std::pair<int32_t, size_t>> pending = std::exchange(FPending, {});
    bool opened = false;
    // Each entry is checked again, as the sheets may have changed or been opened since it was
    // queued. OpenSheet stands before the "or", so it runs for every entry, even after one has
    // succeeded.
    for (const auto& [lvl, k] : pending)
        if (lvl < LvlCount() && k < LvlVyk(lvl).size() && !LvlVyk(lvl)[k].Layer() && FBRO)
            opened = OpenSheet(lvl, LvlVyk(lvl)[k]) != nullptr || opened;
    // The redraw leads back to ShowSheets, which admits the new layers. It depends on a success: a
    // sheet that cannot be opened is queued again by the next pass, and redrawing regardless would
    // go on without end.
    if (opened && FBRO) {
        FBRO->ReDraw();
        FBRO->CyclicReDraw();
    }
}

// With Open false the sheets already open are admitted and no others are opened or queued. The
// caller must have set aLvl and excluded the sheets first.
void TRegVykGds::ShowSheets(bool Open) {
    if (!CurrentView || aLvl >= LvlCount())
        return;
    const TDRect work = WorkRect();
    // Opening a layer may pump the event loop, which a redraw pass must not: there the sheets wait for
    // the message that opens them after the pass and redraws.
    const bool later = platform::PumpsForbidden();
    std::vector<TKnRegVykM>& sheets = LvlVyk(aLvl);
    for (size_t k = 0; k < sheets.size(); ++k) {
        TKnRegVykM& v = sheets[k];
        if (!Extent(v.Vyk.LimVyk) || !DRectsOverlap(v.Vyk.LimVyk, work))
            continue;
        TGDSource* layer = v.Layer();
        if (!layer && Open && FBRO && Otevira(v.Typ)) {
            if (later) {
                // Several passes can run before the message arrives, so a sheet that is already
                // waiting is not added twice.
                if (std::find(FPending.begin(), FPending.end(), std::make_pair(aLvl, k)) == FPending.end())
                    FPending.emplace_back(aLvl, k);
                continue;
            }
            layer = OpenSheet(aLvl, v);
        }
        if (!layer)
            continue;
        // A layer that the view does not hold has no parameter and is left alone.
        if (TGdsVParam* p = ParamOf(*layer)) {
            p->Stat &= uint16_t(~GdsvExcluded);
            // The level data are written anew in each pass, so a change made in the set reaches
            // sheets that are already open.
            if (aLvl == 0)
                LevelZeroSheet(*layer, *p);
        }
    }
    // One message serves all waiting sheets; FPosted holds back further ones until OpenPending has
    // started.
    if (!FPending.empty() && !FPosted) {
        FPosted = true;
        platform::MessageBus().Post(FReceiver, RgtOpenSheets);
    }
    AfterShow();
}

int32_t TRegVykGds::VarDrawTyp(TGDView* v, int32_t co) {
    try {
        if (!v)
            return 2;
        SetView(v);
        DisableAll();
        LvlForView(*v);
        // Only a co of 0 may open sheets; other values show what is open already.
        if (co == 0)
            GetFirstElemPrim();
        else
            ShowSheets(false);
        // The first sheet of the level decides the result for all of them.
        if (aLvl < LvlCount() && !LvlVyk(aLvl).empty() && LvlVyk(aLvl).front().Typ == VykTbm)
            return 1;
        return 2;
    } catch (...) {
        // No exception leaves the drawing pass; a failure gives the same result as a level without
        // TBM sheets.
        return 2;
    }
}

// The layer has no elements of its own, so the result is null every time. The call is made for its
// effect, which is to open and admit the sheets of the view's level.
TEntita* TRegVykGds::GetFirstElemPrim() {
    DisableAll();
    if (CurrentView)
        LvlForView(*CurrentView);
    ShowSheets(true);
    return nullptr;
}

void TRegVykGds::SetVarDraw(TGDView* V) {
    if (V && V == CurrentView)
        DisableAll();
}

// Null stands for this layer itself, so the methods that pass a selection on do not call
// themselves without end.
TGDSource* TRegVykGds::OtherSource(const TObjSelect& oi) const {
    TGDSource* g = GdsFromHandle(oi.Source);
    return g == this ? nullptr : g;
}

TEntita* TRegVykGds::GetSelObj(const TObjSelect& oi) {
    TGDSource* g = OtherSource(oi);
    return g ? g->GetSelObj(oi) : nullptr;
}

// Orders by source first, so the selections of one sheet stay together and that sheet compares
// them itself. This layer's own are ordered by territory and then by link.
int32_t TRegVykGds::CompSelObj(const TObjSelect& o1, const TObjSelect& o2) {
    if (o1.Source != o2.Source)
        return o1.Source < o2.Source ? -1 : 1;
    if (TGDSource* g = OtherSource(o1))
        return g->CompSelObj(o1, o2);
    const int32_t k1 = o1.Data.iPoz(), k2 = o2.Data.iPoz();
    if (k1 != k2)
        return k1 < k2 ? -1 : 1;
    const int64_t a = o1.Data.IDO4, b = o2.Data.IDO4;
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::string TRegVykGds::SelObjInfo(const TObjSelect& oi) {
    TGDSource* g = OtherSource(oi);
    return g ? g->SelObjInfo(oi) : std::string();
}

void TRegVykGds::SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) {
    if (TGDSource* g = OtherSource(oi))
        g->SelObjList(oi, ss);
}

int32_t TRegVykGds::FindNearest(const TDPoint& P, uint16_t aPar, double, const TShiftState&) {
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow())
        bus.Send(bus.MainWindow(), GDM_POINTER, 0, std::any());
    BlObj->Clear();
    if (!(HledFlags() & HledDefBody))
        return -1;
    if (CurrentView)
        LvlForView(*CurrentView);
    // The search through the database serves the coarser levels; on level 0 it reports nothing
    // found.
    if (aLvl == 0)
        return -1;
    bl = TBlizObj{};
    bl.o.Source = GdsHandle();
    THledGlob& hled = Disp().HledGlob;
    // The destructor puts the search settings back on every way out, including a return without a
    // link. RestoreSearch is read once, here.
    struct TKeep {
        THledGlob& h;
        double dist;
        TDRect rect;
        bool restore;
        ~TKeep() {
            if (restore) {
                h.HledDist = dist;
                h.HledRect = rect;
            }
        }
    } keep{hled, hled.HledDist, hled.HledRect, RestoreSearch};
    hled.HledPar = aPar;
    hled.SetHled(P, 100);
    int32_t result = -1;
    if (!FKnLink)
        return result;
    try {
        // A true result means that a first record is ready. The loop therefore reads before it
        // asks EndHledXY, which returns true when no record is left.
        if (FKnLink->StartHledXY(hled.HledRect))
            do {
                int32_t mapID = 0;
                int64_t link = 0;
                TDPoint pt;
                FKnLink->GetHledXY(mapID, link, pt);
                if (SnapPoint(0, pt, hled.HledRecG, bl)) {
                    // The link and the territory are filled in only for a point that SnapPoint
                    // accepts, and before the object goes into the list.
                    bl.o.Data.IDO4 = link;
                    bl.o.Data.SetIPoz(mapID);
                    BlObj->AddBlizObj(bl, hled.HledRecG);
                    result = 0;
                }
            } while (!FKnLink->EndHledXY());
    } catch (...) {
        // A query that fails finds nothing more.
    }
    return result;
}

void TRegVykGds::DrawSelObj(const TObjSelect& oi, uint16_t Mode) {
    if (TGDSource* g = OtherSource(oi)) {
        g->DrawSelObj(oi, Mode);
        return;
    }
    platform::TMessageBus& bus = platform::MessageBus();
    if (!bus.MainWindow())
        return;
    // Mode 0 takes the arrow away: the message then carries no selection.
    if (Mode == 0) {
        bus.Send(bus.MainWindow(), GDM_POINTER, 0, std::any());
        return;
    }
    // The selection is built anew with this layer as its source; of oi only the link, the two
    // points, KK and the territory are taken over.
    Osel = TObjSelect{};
    Osel.Source = GdsHandle();
    Osel.Data.IDO4 = oi.Data.IDO4;
    Osel.Data.P[0] = oi.Data.P[0];
    Osel.Data.P[1] = oi.Data.P[1];
    Osel.Data.KK = oi.Data.KK;
    Osel.Data.SetIPoz(oi.Data.iPoz());
    bus.Send(bus.MainWindow(), GDM_POINTER, 0, Osel);
}

bool TRegVykGds::GetMsLink(const TDbLinkRec& ID, int32_t aMapID, int32_t aKU, TDbSelRec1A& sel, int32_t dil) {
    return FKnLink && FKnLink->GetMsLink(ID, aMapID, aKU, sel, dil);
}

void TRegVykGds::ZobrazDbf(const TObjSelect& oi) {
    if (!FKnLink)
        return;
    TDbLinkRec rec;
    rec.Entity = KN_Entity;
    rec.DbLink4 = oi.Data.IDO4;
    FKnLink->SetPorCis(oi.Data.iPoz());
    // When the record is not found the information is hidden, so that it does not go on showing an
    // earlier one.
    if (FKnLink->GotoDgnMsl(rec)) {
        DrawSelObj(oi, 2);
        FKnLink->DbInfoShow();
    } else {
        FKnLink->DbInfoHide();
    }
}

void TRegVykGds::VyberDbLinky(int32_t Typ, int32_t, void* Par, TObjSelectFile* sf) {
    if (!sf || !FKnLink)
        return;
    TDRect r;
    TGdsComplexElem* fence = nullptr;
    // Typ decides how Par is read: 0 ignores it and takes the whole extent, 1 expects a TDRect and
    // 2 a fence element. The caller must pass the matching type, as the casts check nothing; a
    // null Par with 1 or 2 selects nothing.
    if (Typ == 0)
        r = GetExtents();
    else if (Typ == 1 && Par)
        r = *static_cast<const TDRect*>(Par);
    else if (Typ == 2 && Par) {
        fence = static_cast<TGdsComplexElem*>(Par);
        // The fence's bounding rectangle only narrows the query; In_Fence decides for each point.
        r = fence->GetLimD();
    } else
        return;
    sf->oi = TObjSelect{};
    sf->oi.Source = GdsHandle();
    try {
        if (FKnLink->StartHledXY(r))
            do {
                int32_t mapID = 0;
                int64_t link = 0;
                TDPoint pt;
                FKnLink->GetHledXY(mapID, link, pt);
                int32_t typ = 0;
                // In a do loop continue goes to the condition, so EndHledXY is still called and
                // the query moves on.
                if (fence && !fence->In_Fence(pt, typ))
                    continue;
                sf->oi.Data.IDO4 = link;
                sf->oi.Data.SetIPoz(mapID);
                sf->oi.Data.P[0] = pt;
                sf->oi.Data.P[1] = {0, UndefCoord};
                sf->oi.Data.KK = TKK2Rec{8, 0};
                sf->AddRec(&sf->oi);
            } while (!FKnLink->EndHledXY());
    } catch (...) {
        // A query that fails selects nothing more.
    }
}

// A level of a register

bool TVykLvlReg::GotoVyk(int32_t i) {
    if (i < 0 || size_t(i) >= Vyk.size())
        return false;
    // The pointer leads into the vector, so adding a sheet later can invalidate it.
    PActVyk = &Vyk[size_t(i)];
    return true;
}

void TVykLvlReg::CloseAll() {
    for (TKnRegVykM& v : Vyk) {
        // The layer is fetched first, because it can no longer be found once the handle is
        // cleared.
        TGDSource* layer = v.Layer();
        v.Obj = 0;
        if (layer && layer->BRO())
            layer->BRO()->DelGDS(layer, true);
    }
}

// The register file

TVykReg::TVykReg(TRegVykGds* aOwn) : Own(aOwn) {
    InitDRectEmpty(Hdr.LimDat);
}

// Only a missing register file raises an exception here. Sheets that have no name or no file are
// left out, unlike in a cadastral set, where a missing entry stops the reading.
void TVykReg::CtiRegVyk(const std::string& jm) {
    if (!platform::FileExists(jm))
        throw platform::Exception("Nenalezen " + jm);
    const platform::TMemIniFile ini(jm);
    const std::string base = platform::IncludeTrailingPathDelimiter(platform::ExtractFileDir(jm));
    // A VYKLVL of 9 in a file whose last level section is VYKRESY_2 gives 3 levels, and a negative
    // one gives none.
    const int32_t n = std::clamp(ini.ReadInteger("INIT", "VYKLVL", 0), 0, LevelSections(ini));
    const std::string dir = ini.ReadString("INIT", "VYK_DIR", "");
    if (!dir.empty()) {
        Hdr.VykDir = VykFolder(dir, base);
        Hdr.Stat |= 1;
    } else {
        Hdr.VykDir = base;
    }
    // Levels are numbered as they are kept, not by section: if no sheet of section 1 is found,
    // section 2 gets the number 1.
    uint16_t counter = 0;
    const int32_t tim = FileDateNow();
    for (int32_t i = 0; i < n; ++i) {
        const std::string s = "VYKRESY_" + std::to_string(i);
        TKnRegVykLvl lvl;
        InitDRectEmpty(lvl.LimLvl);
        lvl.Nazev.Assign(Utf8ToAnsi(ini.ReadString(s, "NAME", "")));
        const std::string lvlDir = VykFolder(ini.ReadString(s, "VYK_DIR", ""), base);
        lvl.MaxMer = ini.ReadInteger(s, "MAXMER", 0);
        const int32_t count = ini.ReadInteger(s, "COUNT", 0);
        // A level that declares no sheets is still kept, with one nameless sheet without extent
        // that is never opened. It takes a number, so the levels after it keep their distance.
        if (count == 0) {
            TKnRegVykRec vyk;
            InitDRectEmpty(vyk.LimVyk);
            lvl.VLvl = counter++;
            AddVyk(lvl, lvlDir, vyk);
            continue;
        }
        bool first = true;
        for (const auto& [m, name] : SheetKeys(ini, s, count)) {
            TKnRegVykRec vyk;
            vyk.JmVyk.Assign(Utf8ToAnsi(name));
            const std::string jmVyk = AnsiToUtf8(vyk.JmVyk.Str());
            if (jmVyk.empty())
                continue;
            const std::string path = NajdiVyk(lvlDir.empty() ? Hdr.VykDir : lvlDir, jmVyk);
            if (path.empty())
                continue;
            // The extent is not stored in the register, so each sheet file is opened to read it.
            vyk.LimVyk = VykExtent(path, VykTypOf(jmVyk, true));
            // The number is given at the first sheet that is found, and the later ones join the
            // same level through it.
            if (first) {
                lvl.VLvl = counter++;
                first = false;
            }
            vyk.TimVyk = tim;
            AddVyk(lvl, lvlDir, vyk);
        }
    }
}

// Finds the level by its number VLvl and creates it with the first sheet. On later calls aLvl
// serves only for that number, and LvlDir is not used.
void TVykReg::AddVyk(const TKnRegVykLvl& aLvl, const std::string& LvlDir, const TKnRegVykRec& vyk) {
    auto it =
        std::find_if(FLvl.begin(), FLvl.end(), [&](const TLvlVykRec& l) { return l.Lvl.VLvl == aLvl.VLvl; });
    if (it == FLvl.end()) {
        TLvlVykRec l;
        l.Lvl = aLvl;
        l.VykDir = LvlDir;
        l.Vyk = std::make_unique<TVykLvlReg>(Own);
        FLvl.push_back(std::move(l));
        // Adding the level invalidates the iterator, so it is taken again.
        it = FLvl.end() - 1;
    }
    TKnRegVykM m;
    m.Vyk = vyk;
    m.Typ = VykTypOf(AnsiToUtf8(vyk.JmVyk.Str()), true);
    // A sheet without an extent is still added to the level but must not affect the limits.
    if (Extent(vyk.LimVyk)) {
        DRectUnion(vyk.LimVyk, Hdr.LimDat);
        DRectUnion(vyk.LimVyk, it->Lvl.LimLvl);
    }
    it->Vyk->Vyk.push_back(m);
    PActLvl = &*it;
}

bool TVykReg::GotoLvl(int32_t i) {
    if (i < 0 || size_t(i) >= FLvl.size())
        return false;
    PActLvl = &FLvl[size_t(i)];
    return true;
}

std::string TVykReg::GetActDir() const {
    return PActLvl && !PActLvl->VykDir.empty() ? PActLvl->VykDir : Hdr.VykDir;
}

void TVykReg::Clear() {
    // The layers are closed while the levels still exist, as the handles to them are kept there.
    for (TLvlVykRec& l : FLvl)
        l.Vyk->CloseAll();
    FLvl.clear();
    PActLvl = nullptr;
}

// The register layer

std::unique_ptr<TRegvGds> TRegvGds::CreateObj(TGDBroker* aOwner, const std::string& aFileName, int32_t) {
    return CreateDS<TRegvGds>(aOwner, aFileName);
}

TRegvGds::~TRegvGds() {
    // Must run before Freg is destroyed, because the sheets are reached through its levels.
    CloseSheets();
}

TRegvGds::TRegvGds(const std::string& aFileName) : Freg(this) {
    SetSourceName(aFileName);
    Freg.CtiRegVyk(aFileName);
}

std::string TRegvGds::VykPath(int32_t Lvl, const TKnRegVykM& V) const {
    const TLvlVykRec& l = Freg.FLvl[size_t(Lvl)];
    return NajdiVyk(l.VykDir.empty() ? Freg.Hdr.VykDir : l.VykDir, AnsiToUtf8(V.Vyk.JmVyk.Str()));
}

bool TRegvGds::TestSourceName(const std::string& jm) {
    const std::string key = platform::UpperCaseUtf8(jm);
    if (key == platform::UpperCaseUtf8(SourceName()))
        return true;
    for (const TLvlVykRec& l : Freg.FLvl) {
        // The folder is chosen as in VykPath, so a sheet is recognised by the path it would be
        // opened from, apart from letter case.
        const std::string dir = platform::UpperCaseUtf8(l.VykDir.empty() ? Freg.Hdr.VykDir : l.VykDir);
        for (const TKnRegVykM& v : l.Vyk->Vyk)
            if (v.Vyk.JmVyk.Len && dir + platform::UpperCaseUtf8(AnsiToUtf8(v.Vyk.JmVyk.Str())) == key)
                return true;
    }
    return false;
}

TDRect TRegvGds::GetExtents() {
    return TransformDRect(TrKlic(), Freg.Hdr.LimDat);
}

} // namespace tarvo
