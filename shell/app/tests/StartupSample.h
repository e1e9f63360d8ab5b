// The drawing the program makes of the outside sample's work database with its own catalogue, linked to
// that database and under edit in the running program.
#pragma once

#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_QYDOPENED
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/tests/QydBuilder.h" // TScriptedWorkDialogs

#include <functional>
#include <memory>
#include <string>

namespace tarvo::test {

// change runs on the drawing before the program takes it.
inline TGdsPoly& SampleDrawing(const std::string& db, const std::function<void(TGdsPoly&)>& change = {}) {
    // The new drawing's dialog is answered as the test support's drawings are.
    TScriptedWorkDialogs scripted;
    TWorkGdsDialogs* const real = WorkGdsPorts().Dialogs;
    WorkGdsPorts().Dialogs = &scripted;
    struct TRestore {
        TWorkGdsDialogs* Real;
        ~TRestore() { WorkGdsPorts().Dialogs = Real; }
    } restore{real};
    TDataLoadPar dlp;
    const std::string catalogue = TARVO_PROGRAM_DIR "/LyxFeat.bin";
    std::string file;
    {
        std::unique_ptr<TGdsPoly> made =
            TGdsPoly::CreateObj(MainPom().GDB.get(), db, catalogue, 11, ss_qyd, false, dlp, true);
        file = made->SourceName();
        made->CreateAdoDgx(db, file, 693936, made->Repos()->Hdr0.hdrM.En_KU);
    }
    auto d = TGdsPoly::CreateObj(MainPom().GDB.get(), file, {}, otEdit, ss_qyd, false, dlp, true);
    TGdsPoly& g = *d;
    g.SetAKatuze_Kod(693936);
    if (change)
        change(g);
    MainPom().GDB->InsertComponent(std::move(d));
    MainPom().SetwQyd(&g);
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_QYDOPENED);
    return g;
}

} // namespace tarvo::test
