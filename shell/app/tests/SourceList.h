// The map window's list of drawing sources, opened from its menu as a user does, for the start-up tests.
#pragma once

#include "appearance/qt/ActGDS.h" // ActGdsOkno
#include "shell/app/MpChild.h"

#include <QAction>
#include <QTableWidget>

namespace tarvo::test {

// The list with g's row selected; nullptr when the list does not open. Listed tells whether g had a row.
inline TFActGds* SourceListAt(TMpChildF& map, const TGDSource* g, bool* listed = nullptr) {
    if (QAction* item = map.Item("mnVykresy"))
        item->trigger();
    TFActGds* s = ActGdsOkno();
    if (!s)
        return nullptr;
    for (int i = 0; i < int(s->Radky.size()); ++i)
        if (s->Radky[size_t(i)].Gds == g) {
            s->Grid->setCurrentCell(i, 1);
            if (listed)
                *listed = true;
        }
    return s;
}

} // namespace tarvo::test
