// The query windows' tests: a tool test whose drawing takes its parcel list from a file of lines
// "KU;SK12;PC;;;;", as the drawing's parcel-list window reads it.
#pragma once

#include "cadastre/register/qt/VybParCisN.h"
#include "platform/Messages.h"
#include "tools/tests/ToolFixture.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_CMD_LYXEDIT

#include <gtest/gtest.h>

#include <string>

namespace tarvo::test {

class ParcelListTest : public ToolTest {
protected:
    void LoadParcelList(const std::string& lines) {
        platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_CMD_LYXEDIT, 180,
                                    static_cast<TGDSource*>(Q));
        Drain();
        auto* w = dynamic_cast<TFVybParCis*>(Q->FVybParCis.get());
        ASSERT_NE(w, nullptr);
        w->ParcelyFromCsvDbf(Root.Write("list.csv", lines), 0);
        Drain();
    }
};

} // namespace tarvo::test
