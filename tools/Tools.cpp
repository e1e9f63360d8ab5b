/*
 * Connects the tool windows to the shell by storing one factory for each window class, so the
 * shell can create a tool without knowing its type. Registering builds no window; a factory makes
 * a new one when it is called and hands over its ownership. The second function bridges the
 * message bus to the centroid tool, which may or may not exist when a notice arrives. Its receiver
 * can therefore stay registered while that window comes and goes.
 */
#include "tools/Tools.h"

#include "shell/ShellContext.h" // ShellWindows

#include "tools/DeleniPloch.h"
#include "tools/EditPcb.h"
#include "tools/EditmerOmer.h"
#include "tools/GreTxt.h"
#include "tools/LpisPC.h"
#include "tools/LyxPlo1.h"
#include "tools/MovEl1.h"
#include "tools/NaznacMer.h"
#include "tools/ParLine.h"
#include "tools/Paralely.h"
#include "tools/RotacePopisu.h"
#include "tools/VlOmRetez.h"
#include "tools/VlozCent.h"
#include "tools/PogZnb.h"
#include "tools/QydOrtogon.h"
#include "tools/TvorPcb.h"
#include "tools/MenuTxt.h"
#include "tools/UpravPlo.h"
#include "tools/VlozAsoc.h"
#include "tools/VlozDim.h"
#include "tools/VlozFill.h"
#include "tools/VlozIdOpu.h"
#include "tools/VlozKruh.h"
#include "tools/VlozLine.h"
#include "tools/VlozOmer.h"
#include "tools/VlozPlot.h"
#include "tools/VlozShape.h"
#include "tools/VlozSraf.h"
#include "tools/VlozTxt.h"
#include "tools/VlozXY.h"
#include "tools/VlozZnb.h"
#include "tools/ZnToLine.h"

namespace tarvo {

// Each entry pairs a TWinClass key with the class its factory makes. The two must agree, because a
// lookup names both, as Find<TFVlozCent>(TWinClass::TFVlozCent) does below. A new tool window
// needs its header above and one entry here.
void RegisterToolWindows(TShellWindows& windows) {
    // The factories capture nothing, so they may be kept and called long after this function has
    // returned.
    windows.Register(TWinClass::TFDeleniPloch, [] { return std::make_unique<TFDeleniPloch>(); });
    windows.Register(TWinClass::TFEditPcb, [] { return std::make_unique<TFEditPcb>(); });
    // Shares its header with TFEditPcb, as TFTvorPVB does with TFTvorPCB; these windows have no
    // include of their own.
    windows.Register(TWinClass::TFEditPvb, [] { return std::make_unique<TFEditPvb>(); });
    windows.Register(TWinClass::TFEditmerOmer, [] { return std::make_unique<TFEditmerOmer>(); });
    windows.Register(TWinClass::TFGreTxt1, [] { return std::make_unique<TFGreTxt1>(); });
    windows.Register(TWinClass::TFLpisPC, [] { return std::make_unique<TFLpisPC>(); });
    windows.Register(TWinClass::TFLyxPlo1, [] { return std::make_unique<TFLyxPlo1>(); });
    windows.Register(TWinClass::TFMenuTxt, [] { return std::make_unique<TFMenuTxt>(); });
    windows.Register(TWinClass::TFMovEl1, [] { return std::make_unique<TFMovEl1>(); });
    windows.Register(TWinClass::TFNaznacMer, [] { return std::make_unique<TFNaznacMer>(); });
    windows.Register(TWinClass::TFParalely, [] { return std::make_unique<TFParalely>(); });
    windows.Register(TWinClass::TFParLine, [] { return std::make_unique<TFParLine>(); });
    windows.Register(TWinClass::TFQydOrtogon, [] { return std::make_unique<TFQydOrtogon>(); });
    windows.Register(TWinClass::TFUpravPlo, [] { return std::make_unique<TFUpravPlo>(); });
    windows.Register(TWinClass::TFRotacePopisu, [] { return std::make_unique<TFRotacePopisu>(); });
    windows.Register(TWinClass::TFTvorPCB, [] { return std::make_unique<TFTvorPCB>(); });
    windows.Register(TWinClass::TFTvorPVB, [] { return std::make_unique<TFTvorPVB>(); });
    windows.Register(TWinClass::TFVlOmRetez, [] { return std::make_unique<TFVlOmRetez>(); });
    windows.Register(TWinClass::TFPogZnb, [] { return std::make_unique<TFPogZnb>(); });
    windows.Register(TWinClass::TFVlozCent, [] { return std::make_unique<TFVlozCent>(); });
    windows.Register(TWinClass::TFVlozAsoc, [] { return std::make_unique<TFVlozAsoc>(); });
    windows.Register(TWinClass::TFVlozDim, [] { return std::make_unique<TFVlozDim>(); });
    windows.Register(TWinClass::TFVlozFill, [] { return std::make_unique<TFVlozFill>(); });
    windows.Register(TWinClass::TFVlozIdOpu, [] { return std::make_unique<TFVlozIdOpu>(); });
    windows.Register(TWinClass::TFVlozKruh, [] { return std::make_unique<TFVlozKruh>(); });
    windows.Register(TWinClass::TFVlozLine, [] { return std::make_unique<TFVlozLine>(); });
    windows.Register(TWinClass::TFVlozOmer, [] { return std::make_unique<TFVlozOmer>(); });
    windows.Register(TWinClass::TFVlozPlot, [] { return std::make_unique<TFVlozPlot>(); });
    windows.Register(TWinClass::TFVlozShape, [] { return std::make_unique<TFVlozShape>(); });
    windows.Register(TWinClass::TFVlozSraf, [] { return std::make_unique<TFVlozSraf>(); });
    windows.Register(TWinClass::TFVlozTxt1, [] { return std::make_unique<TFVlozTxt1>(); });
    windows.Register(TWinClass::TFVlozXY, [] { return std::make_unique<TFVlozXY>(); });
    windows.Register(TWinClass::TFVlozZnb1, [] { return std::make_unique<TFVlozZnb1>(); });
    windows.Register(TWinClass::TFZnToLine, [] { return std::make_unique<TFZnToLine>(); });
}

platform::TReceiverId RegisterCentrToolReceiver() {
    // The handler holds no window pointer and captures nothing. The receiver id returned here is
    // the caller's one handle for ending the registration.
    return platform::MessageBus().Register([](platform::TMessage& m) {
        // Looked up again for every message, so a window closed since the last notice is not
        // reached through a stale pointer. With no window the notice is dropped.
        if (auto* w = ShellWindows().Find<TFVlozCent>(TWinClass::TFVlozCent))
            platform::MessageBus().Send(w->Receiver(), m);
    });
}

} // namespace tarvo
