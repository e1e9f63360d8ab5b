/*
 * Saves the main window's placement and the broker's state to the workspace file, and rebuilds
 * both from it. Restoring goes in a fixed order: placement, list of files that still exist, map
 * windows, opening of the files, and last the saved view records, since a view has entries for its
 * drawings only once these are open. The number in a file's "Data_" key ties the saved view
 * entries to the drawing opened from that file. Messages are processed between the steps, so
 * windows can change while a restore is under way.
 */
#include "shell/MpMain_Workspace.h"

#include "display/DGBroker.h"
#include "display/DGBroker_Save.h"
#include "display/DGBroker_View.h"
#include "display/DgData.h"
#include "foundation/DStream.h"          // TEMemoryStream
#include "foundation/DSysUtil_Files.h"   // IniFileName
#include "foundation/DSysUtil_Forms.h"   // ReadFormPlacement, WriteFormPlacement
#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "foundation/DSysUtil_Text.h"    // HexToBufW
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "store/DWorkObj_Repos.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "workdrawing/DWorkGds.h"

#include <QString>

#include <cstring>
#include <vector>

namespace tarvo {

using platform::Format;
using platform::TMemIniFile;

namespace {

constexpr int32_t MaxViews = 256;       // the sections "W0".."W255"
// Keeps the byte size of the entries within 65535, the largest block ReadHex accepts.
constexpr size_t MaxGdsRecs = 65535 / sizeof(TViewSaveGdsRec);
// Byte offsets into the level block LvlD: a single flag byte, then two 4-byte fields.
// RestoreLevels compares LvlLen with them before it touches the block.
constexpr int32_t LvlFlagOfs = 39, LvlScaleOfs = 52, LvlValueOfs = 56;

// The program's decimal separator is '.' while the file is written, and put back after.
class TDotSeparator {
public:
    TDotSeparator() : FKeep(RecordsCtx().DecimalSepA), FKeepW(RecordsCtx().DecimalSepW) {
        RecordsCtx().DecimalSepA = '.';
        RecordsCtx().DecimalSepW = u'.';
    }
    // Runs also when saving throws, so a failed save cannot leave '.' behind as the program's
    // separator.
    ~TDotSeparator() {
        RecordsCtx().DecimalSepA = FKeep;
        RecordsCtx().DecimalSepW = FKeepW;
    }

private:
    char FKeep;
    char16_t FKeepW;
};

// Handlers run inside this call and may close a view, so view pointers held across it have to be
// checked again.
void Drain() {
    platform::MessageBus().processPendingMessages();
}

struct TKeptFile {
    int32_t Number; // its "Data_%d"
    std::string Name;
    bool ReadOnly;
};

// A value ending in " -e" (any case) is a file opened for editing; the name keeps its case.
TKeptFile ParseData(int32_t number, const std::string& value) {
    QString v = QString::fromStdString(value).trimmed();
    bool edit = false;
    // "/a/Plan.vfk -E" gives the name "/a/Plan.vfk" opened for editing; without the ending the
    // same file is opened read only.
    if (v.size() >= 3 && v.right(3).compare(" -e", Qt::CaseInsensitive) == 0) {
        edit = true;
        v = v.left(v.size() - 3).trimmed();
    }
    return {number, v.toStdString(), !edit};
}

// Hex text of exactly n bytes into buf; false when the text is too short.
bool ReadHex(const TMemIniFile& ini, const std::string& key, void* buf, size_t n) {
    const std::string text = ini.ReadString("GDB_GDV", key, "");
    // Longer text passes, and only n bytes of it are asked for. The upper limit protects the
    // 16-bit cast below, where 65536 would turn into 0.
    if (text.size() < 2 * n || n > 65535)
        return false;
    if (n > 0)
        HexToBufW(text, buf, static_cast<uint16_t>(n));
    return true;
}

// A TGdsPoly may first read its levels from the stream itself. If it declines, and for every other
// source, the saved bytes are copied raw, which is done only when the saved length equals the
// current one.
void RestoreLevels(TGDSource& g, TGdsVParam& p, TViewSaveGdsRec& e, TEMemoryStream& blob,
                   const std::vector<uint8_t>& bytes) {
    auto* poly = dynamic_cast<TGdsPoly*>(&g);
    if (poly) {
        // The stream is shared by all drawings of the view, so an earlier read may have left its
        // position elsewhere.
        blob.SetPosition(0);
        if (poly->LoadLvlFromSvg(e, p, &blob))
            return;
    }
    // The sum is made in 64 bits because both numbers come from the file: 2147483000 + 1000 would
    // overflow 32 bits and could pass the test.
    const bool fits = e.LvlAdr >= 0 && e.LvlLen > 0 && int64_t(e.LvlAdr) + e.LvlLen <= int64_t(bytes.size());
    if (!fits || e.LvlLen != p.LvlLen || !p.LvlD)
        return;
    std::memcpy(p.LvlD, bytes.data() + e.LvlAdr, size_t(e.LvlLen));
    if (!poly)
        return;
    if (p.LvlLen > LvlValueOfs + 3 && p.LvlD[LvlFlagOfs] != 0) {
        p.LvlD[LvlFlagOfs] = 0;
        std::memset(p.LvlD + LvlValueOfs, 0, 4);
    }
    // A raw copy brings the saved scale along in the block, so the drawing's repository is set to
    // match; zero and negative values are ignored.
    if (p.LvlLen >= LvlScaleOfs + 4 && poly->Repos()) {
        int32_t scale = 0;
        std::memcpy(&scale, p.LvlD + LvlScaleOfs, 4);
        if (scale > 0 && scale != poly->Repos()->DrawScale())
            poly->Repos()->SetDrawScale(scale);
    }
}

void RestoreView(const TMemIniFile& ini, int32_t j, TGDView& view, const std::vector<TKeptFile>& kept) {
    TViewSaveRecEx rec;
    // Without its main record the view stays as it was made. Damaged entries or level bytes cost
    // only the per-drawing state, and the rest is still restored.
    if (!ReadHex(ini, Format("ViewSaveRec_%d", {j}), &rec, sizeof rec))
        return;
    std::vector<TViewSaveGdsRec> entries;
    if (rec.nGds > 0 && size_t(rec.nGds) <= MaxGdsRecs) {
        entries.resize(size_t(rec.nGds));
        if (!ReadHex(ini, Format("ViewGdsRec_%d", {j}), entries.data(), entries.size() * sizeof(TViewSaveGdsRec)))
            entries.clear();
    }
    // Only the low 16 bits count as the length, so 70000 gives 4464 and the buffer never exceeds
    // what ReadHex accepts.
    std::vector<uint8_t> bytes(size_t(uint32_t(rec.LenLvlD) & 0xFFFF));
    if (!ReadHex(ini, Format("ViewGdsLvl_%d", {j}), bytes.data(), bytes.size()))
        bytes.clear();
    TEMemoryStream blob("", platform::fmCreate);
    if (!bytes.empty())
        blob.WriteBuffer(bytes.data(), int32_t(bytes.size()));

    // The per-drawing values belong to the view returned by ParView, while the main record is
    // applied further down to the view itself.
    TGDView* own = view.ParView();
    for (size_t i = 0; i < own->GDSV.size(); ++i) {
        TGdsVParam& p = *own->GDSV[i];
        if (!p.GDS || SourceTypeHas(p.GDS->SourceType(), "EDIT"))
            continue;
        const TKeptFile* file = nullptr;
        // Searched from the end, so when a file is listed twice the later number is the one used.
        for (size_t k = kept.size(); k-- > 0 && !file;)
            if (QString::fromStdString(kept[k].Name).compare(QString::fromStdString(p.GDS->SourceName()),
                                                             Qt::CaseInsensitive) == 0)
                file = &kept[k];
        if (!file)
            continue;
        // The entry that carries the file's own number, so a missing file shifts nothing.
        for (TViewSaveGdsRec& e : entries) {
            if (e.iGds != file->Number)
                continue;
            p.Vaha_ = e.Vaha_;
            p.Vaha_1 = e.Vaha_1;
            p.Vaha2 = e.Vaha2;
            p.Stat = e.Stat;
            RestoreLevels(*p.GDS, p, e, blob, bytes);
            break;
        }
    }
    view.RestoreFromSaveEx(rec);
    own->GDSSorted = false;
}

} // namespace

std::string WorkspaceFileName() {
    const std::string ini = IniFileName();
    return ini.empty() ? std::string() : platform::ChangeFileExt(ini, ".RST");
}

void SaveWorkspace(const std::string& fileName, bool withPlacement, const TWorkspaceHost& host) {
    TDotSeparator dot;
    // Written afresh, and in one step over the old file: a save that fails leaves the old workspace.
    TMemIniFile ini(fileName);
    ini.Clear();
    if (withPlacement && host.SaveSettings)
        host.SaveSettings();
    if (host.Main)
        WriteFormPlacement(*host.Main, ini, "MainForm");
    MainPom().GDB->StatToIniFile(&ini);
    ini.UpdateFile();
}

bool SaveWorkspaceShown(const std::string& fileName, bool withPlacement, const TWorkspaceHost& host) {
    try {
        SaveWorkspace(fileName, withPlacement, host);
        return true;
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage("Pracovní prostředí nebylo uloženo do souboru " + fileName + "\n" + e.what());
        return false;
    }
}

void RestoreWorkspace(const std::string& fileName, const TWorkspaceHost& host) {
    if (!platform::FileExists(fileName))
        return;
    const TMemIniFile ini(fileName);
    if (host.Main)
        ReadFormPlacement(*host.Main, ini, "MainForm", {fpState, fpSize, fpLocation});
    // Limits a damaged count: -5 gives 0 and 1000 gives 256.
    const int32_t n = std::min(std::max(ini.ReadInteger("GDB_GDV", "COUNT", 0), 0), MaxViews);
    const int32_t files = std::max(ini.ReadInteger("GDB_GDS", "COUNT", 0), 0);
    std::vector<TKeptFile> kept;
    for (int32_t i = 0; i < files; ++i) {
        const std::string key = Format("Data_%d", {i});
        if (!ini.ValueExists("GDB_GDS", key))
            break; // a count beyond the entries there
        TKeptFile f = ParseData(i, ini.ReadString("GDB_GDS", key, ""));
        // A file that is gone is skipped, but the others keep their numbers: with only "Data_1"
        // left, kept[0].Number is 1 and still matches the entries saved with iGds 1.
        if (!f.Name.empty() && platform::FileExists(f.Name))
            kept.push_back(std::move(f));
    }
    if (kept.empty() || !host.NewMapWindow || !host.OpenFile)
        return;

    TMainPom& pom = MainPom();
    std::vector<TGDView*> views;
    // Window numbers start at 1 but record keys at 0, so with every window made, window 1 takes
    // "ViewSaveRec_0".
    for (int32_t j = 1; j <= n; ++j)
        if (TGDView* v = host.NewMapWindow(j, ini))
            views.push_back(v);
    pom.SetPocetGrOken(n);
    pom.GDB->IncRedrawBlocked();
    Drain();
    for (const TKeptFile& f : kept) {
        // Raised again for each file and never lowered singly here; ClearRedrawBlocked ends the
        // blocking after the last file, even if some failed to open.
        pom.GDB->IncRedrawBlocked();
        try {
            host.OpenFile(f.Name, f.ReadOnly);
        } catch (...) {
            // A file that fails to open is left out without a message.
        }
        Drain();
    }
    pom.GDB->ClearRedrawBlocked();
    Drain();
    // The views are those made above; one closed meanwhile is left out.
    for (size_t j = 0; j < views.size(); ++j) {
        // The pointer may belong to a view already destroyed, so it is only compared with the
        // broker's views and not dereferenced until found there.
        bool alive = false;
        pom.GDB->ForEachView([&](TGDView* v) {
            alive = alive || v == views[j];
            return !alive;
        });
        if (alive)
            RestoreView(ini, int32_t(j), *views[j], kept);
    }
}

} // namespace tarvo
