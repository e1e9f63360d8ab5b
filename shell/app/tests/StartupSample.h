// The drawing the program makes of the outside sample's work database with its own catalogue, linked to
// that database and under edit in the running program, or made only.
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

// The drawing of all areas of the work database, made with the program's catalogue as the cadastral window
// makes it (its new drawing's dialog answered as the test support's drawings are).
inline std::unique_ptr<TGdsPoly> MadeSampleDrawing(const std::string& db) {
    TScriptedWorkDialogs scripted;
    TWorkGdsDialogs* const real = WorkGdsPorts().Dialogs;
    WorkGdsPorts().Dialogs = &scripted;
    struct TRestore {
        TWorkGdsDialogs* Real;
        ~TRestore() { WorkGdsPorts().Dialogs = Real; }
    } restore{real};
    TDataLoadPar dlp;
    return TGdsPoly::CreateObj(MainPom().GDB.get(), db, TARVO_PROGRAM_DIR "/LyxFeat.bin", 11, ss_qyd, false,
                               dlp, true);
}

// change runs on the drawing before the program takes it.
inline TGdsPoly& SampleDrawing(const std::string& db, const std::function<void(TGdsPoly&)>& change = {}) {
    std::string file;
    {
        std::unique_ptr<TGdsPoly> made = MadeSampleDrawing(db);
        file = made->SourceName();
        made->CreateAdoDgx(db, file, 693936, made->Repos()->Hdr0.hdrM.En_KU);
    }
    TDataLoadPar dlp;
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
