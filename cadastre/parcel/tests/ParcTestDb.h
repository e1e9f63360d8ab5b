// What the parcel-information tests share over work databases: a main window for the data module to
// tell, the move to a parcel, and a small database of a parcel with three parts.
#pragma once

#include "cadastre/db/DmKnA.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvo::test {

// The data module follows its parcels once a main window is there to tell.
struct TParcMainWindow {
    TParcMainWindow() {
        platform::MessageBus().Reset();
        platform::MessageBus().SetMainWindow(platform::MessageBus().Register([](platform::TMessage&) {}));
    }
    ~TParcMainWindow() { platform::MessageBus().Reset(); }
};

// Makes the parcel of the identifier the data module's current one.
inline void GoToParcel(TDmKnAdo& dm, int64_t id) {
    ASSERT_TRUE(dm.QParT.Locate("ID", id)) << id;
    ASSERT_EQ(dm.PAR_ID, std::to_string(id));
}

// Opens the work database in the data module with the territory's parcels loaded.
inline void OpenAtTerritory(TDmKnAdo& dm, const std::string& file, int32_t ku) {
    dm.OpenDb(file);
    ASSERT_TRUE(dm.IsOpened());
    dm.TPAR.Open();
    dm.Najizdej = true;
    dm.SetKuCis(ku);
}

// A parcel with three parts and one without.
inline const char* const PartsDb =
    "INSERT INTO KATUZE (KOD, NAZEV) VALUES (100, 'Čistá');"
    "INSERT INTO PAR (ID, STAV_DAT, KATUZE_KOD, ZDPAZE_KOD, DRUH_CISLOVANI_PAR, KMENOVE_CISLO_PAR, "
    "PODDELENI_CISLA_PAR, DIL_PARCELY, KATUZE_KOD_PUV, DRUPOZ_KOD, TEL_ID, PAR_ID, VYMERA_PARCELY) VALUES "
    "(1, 0, 100, NULL, 2, 12, 3, NULL, NULL, 2, NULL, NULL, 120),"
    "(2, 0, 100, NULL, 2, 12, 3, 1, NULL, 2, NULL, 1, 20),"
    "(3, 0, 100, NULL, 2, 12, 3, 2, NULL, 2, NULL, 1, 30),"
    "(4, 0, 100, NULL, 2, 12, 3, 3, NULL, 2, NULL, 1, 70),"
    "(5, 1, 100, NULL, 1, 40, 0, NULL, 200, 13, NULL, NULL, 400);";

} // namespace tarvo::test
