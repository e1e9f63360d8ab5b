/*
 * Carries out the fence commands: starting fence input, clearing, loading, saving and fitting the
 * views to the fence. BindFenceOps hangs these functions on the helper's Fence callbacks. They
 * share the fence in GlobComplexElem, its drawn copy Fence0El in PomEdit, and the last file name
 * in LastFence. After loading, UlozFence renews the drawn copy and tells all forms; clearing sends
 * the forms a null fence.
 */
#include "shell/DMainPom_Fence.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgElem.h"
#include "display/GdsPm.h"
#include "foundation/DSysUtil_Forms.h" // SendToAllForms
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "shell/DMainPom.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds.h"

#include <cmath>
#include <exception>

namespace tarvo {

namespace {

void SendFenceInput(int64_t kind) {
    if (TShellWindow* w = ShellWindows().Get(TWinClass::TFFenceEX))
        platform::MessageBus().Send(w->Receiver(), GDM_FENCEINPUT, kind);
}

// A failing file operation shows its message and changes nothing more.
template <class F> void Reported(F&& f) {
    // Catches only exceptions derived from std::exception; others pass through to the caller.
    try {
        f();
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
    }
}

// True for commands 31, 32 and 175 while the broker's status is neither 0 nor 8; without a broker
// the status counts as 0, so the answer is false.
bool FenceInputRunning(const TMainPom& pom) {
    const uint16_t st = pom.GDB ? pom.GDB->Status : 0;
    return (pom.Cmd == 31 || pom.Cmd == 32 || pom.Cmd == 175) && st != 0 && st != 8;
}

} // namespace

// The callbacks hold a reference to pom, not a copy. They are stored inside pom itself; a copy of
// them kept elsewhere must not be called after pom is gone.
void BindFenceOps(TMainPom& pom) {
    TFenceOps& f = pom.Fence;
    f.ClearFence = [&pom] { ClearFence(pom); };
    f.ZadejRectFence = [] { SendFenceInput(fs_Rect); };
    f.ZadejPolyFence = [] { SendFenceInput(fs_Polygon); };
    f.ZadejPolyFenceG = [] { SendFenceInput(fs_General); };
    f.NajednaOhradu = [&pom] { NajednaOhradu(pom); };
    f.NactiOhradu = [&pom] { NactiOhradu(pom); };
    f.UlozOhradu = [&pom](const std::string& folder) { UlozOhradu(pom, folder); };
    f.UlozOhraduISKN = [&pom] { UlozOhraduISKN(pom); };
}

void ClearFence(TMainPom& pom) {
    if (pom.PomEdit && pom.PomEdit->Fence0El)
        pom.PomEdit->DelElem_(pom.PomEdit->Fence0El);
    if (pom.GlobComplexElem)
        pom.GlobComplexElem->Clear();
    // The cast gives the null the pointer type that UlozFence sends with the same message, so
    // receivers deal with one type.
    SendToAllForms(GDM_FENCECHANGED, 0, static_cast<TGdsComplexElem*>(nullptr));
}

// Null stands for "no fence", also when the object exists but has no vertices, as after
// ClearFence.
TGdsComplexElem* TMainPom::GlobFence() {
    return GlobComplexElem && GlobComplexElem->VertCount() > 0 ? GlobComplexElem.get() : nullptr;
}

void TMainPom::DeleteFence() {
    ClearFence(*this);
}

// Publishes the fence now in GlobComplexElem, which must exist. The old drawn element is deleted
// before the new one is added, so that PomEdit refers to one fence.
void UlozFence(TMainPom& pom) {
    TGdsComplexElem& fence = *pom.GlobComplexElem;
    const uint32_t kind = fence.Stat() & fs_TypeMask;
    if (TGDSpom* spom = pom.PomEdit) {
        if (spom->Fence0El)
            spom->DelElem_(spom->Fence0El);
        spom->Fence0El = spom->AddElFence(fence.ID(), kind);
        spom->Fence0El->Ehide = true; // appended without being drawn: loading shows it
        spom->Fence0El->LoadFromEntList(&fence);
    }
    // A rectangle is sent as its limits, other kinds as the fence object. The limits are a local
    // value, so receivers must copy what they want to keep.
    if (kind == fs_Rect) {
        const TDRect lim = fence.GetLimD();
        SendToAllForms(GDM_FENCESET, fence.ID(), &lim);
    } else {
        SendToAllForms(GDM_FENCECHANGED, fence.ID(), &fence);
    }
}

void NactiOhradu(TMainPom& pom) {
    TFileDialogSpec spec;
    spec.Title = "Souřadnice ohrady";
    spec.DefaultExt = ".OHR";
    spec.Filter = "OHR,TXT (*.OHR *.TXT);;Polygon VFK (*.VFK);;*.* (*)";
    spec.InitialDir = platform::ExtractFilePath(pom.wQyd() ? pom.wQyd()->SourceName() : pom.LastFence);
    const auto name = ShellDialogs().OpenFileName(spec);
    if (!name)
        return;
    // Done only after a file has been chosen: cancelling the dialog leaves a running fence input
    // untouched.
    if (FenceInputRunning(pom))
        pom.GDB->Status = 0;
    Reported([&] {
        // Read aside first: a file that gives no fence leaves the present one as it is.
        TGdsComplexElem read(65535);
        // The second load runs only if the trial load succeeded, because || stops at the first
        // true operand.
        if (!read.LoadFromTxt(*name) || !pom.GlobComplexElem->LoadFromTxt(*name))
            return;
        // A VFK file is not remembered, so a later save does not propose its name and folder.
        if (!platform::SameTextUtf8(platform::ExtractFileExt(*name), ".VFK"))
            pom.LastFence = *name;
        UlozFence(pom);
    });
}

void UlozOhradu(TMainPom& pom, const std::string& folder) {
    TFileDialogSpec spec;
    spec.Title = "Uložení ohrady";
    spec.DefaultExt = ".OHR";
    spec.Filter = "OHR,TXT (*.OHR *.TXT);;*.* (*)";
    // A given folder comes before the last fence file and offers a pattern instead of a name; with
    // neither, the dialog gets no preset.
    if (!folder.empty()) {
        spec.InitialDir = folder;
        spec.FileName = "*.ohr";
    } else if (!pom.LastFence.empty()) {
        spec.InitialDir = platform::ExtractFilePath(pom.LastFence);
        spec.FileName = platform::ExtractFileName(platform::ChangeFileExt(pom.LastFence, ".OHR"));
    }
    const auto name = ShellDialogs().SaveFileName(spec);
    if (!name)
        return;
    pom.LastFence = *name;
    Reported([&] {
        pom.GlobComplexElem->SaveToTxt(*name);
        // The same fence also goes out as WKT beside the chosen file: "a.OHR" is accompanied by
        // "a.WKT". If the first write throws, this one is not reached.
        pom.GlobComplexElem->SaveToWKT(platform::ChangeFileExt(*name, ".WKT"));
    });
}

// Exports the fence as VFK under a name derived from LastFence, which itself stays unchanged.
void UlozOhraduISKN(TMainPom& pom) {
    TFileDialogSpec spec;
    spec.Title = "Uložení ohrady";
    spec.DefaultExt = ".VFK";
    spec.Filter = "ISKN - VFK (*.VFK)";
    if (!pom.LastFence.empty()) {
        spec.InitialDir = platform::ExtractFilePath(pom.LastFence);
        spec.FileName = platform::ExtractFileName(platform::ChangeFileExt(pom.LastFence, ".VFK"));
    }
    if (const auto name = ShellDialogs().SaveFileName(spec))
        Reported([&] { pom.GlobComplexElem->SaveToVFK(*name); });
}

void NajednaOhradu(TMainPom& pom) {
    if (!pom.GlobComplexElem || !pom.GlobComplexElem->ActiveFence() || !pom.GDB)
        return;
    const TDRect r = pom.GlobComplexElem->GetLimD();
    const TDPoint centre{(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2};
    // Half the diagonal, the radius of the circle through the corners of the fence's box: a box of
    // 30 by 40 gives 50 / 2 = 25.
    const double radius = std::hypot(r.X2 - r.X1, r.Y2 - r.Y1) / 2;
    pom.GDB->ForEachView([&](TGDView* v) {
        v->FitPunkt(centre, radius);
        return true;
    });
}

// Asks for an output file and returns its name, or an empty string when the user cancels. The
// extension is expected with its dot: ".OHR" gives the filter "OHR (*.OHR)".
std::string JmOutFile(const std::string& title, const std::string& ext, const std::string& defaultName) {
    const std::string bare = ext.starts_with('.') ? ext.substr(1) : ext;
    TFileDialogSpec spec;
    spec.Title = title;
    spec.DefaultExt = ext;
    spec.Filter = bare + " (*" + ext + ")";
    spec.InitialDir = platform::ExtractFilePath(defaultName);
    spec.FileName = platform::ExtractFileName(platform::ChangeFileExt(defaultName, ext));
    return ShellDialogs().SaveFileName(spec).value_or(std::string());
}

} // namespace tarvo
