// The area window's outputs over the outside VFK sample's drawing and its work database.
#include "areas/qt/Plochy1.h"

#include "areas/Plochy1.h"

#include "areas/tests/ExportVseDrawing.h"
#include "workdrawing/tests/ParcelListWindow.h"
#include "cadastre/register/qt/VybParCisN.h" // GDM_PARCELLISTCHANGED
#include "foundation/DMemRec_ParCis.h"
#include "platform/Messages.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Plochy.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_CMD_LYXEDIT, CmdSeznamParcel
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Files.h"
#include "platform/Path.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <algorithm>

#include <filesystem>

namespace tarvo::test {
namespace {

using Plochy1ExportVseWindow = ExportVseDrawingTest;

// The page shows the parcels of the run under the grid's titles with the three tables' counts, the filter box
// disabled without a parcel list; "Exportuj" writes the three workbooks into the land-consolidation folder.
TEST_F(Plochy1ExportVseWindow, TheJpuPageWritesTheThreeWorkbooks) {
    CodeLists(TARVO_VFKCISEL);
    G->SetBodyNaPrimce(false);
    TFPlochy1 w;
    std::vector<std::string> messages;
    w.Message = [&](const std::string& m) { messages.push_back(m); };
    w.SetGDS(G.get());
    w.show();
    EXPECT_FALSE(w.ExportItems.at(20)->isEnabled()) << "nothing built yet";
    w.Button2->click();
    ASSERT_TRUE(w.ExportItems.at(20)->isEnabled()) << "the drawing's VFK work database";
    w.ExportItems.at(20)->trigger();
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("XPS pro JPÚ"));
    EXPECT_TRUE(w.PageXlsJpu->isVisibleTo(&w));
    EXPECT_EQ(w.LabJpu->text(), "Parcel:615  Bonit:223 Ochrany:235");
    EXPECT_FALSE(w.CBxSezParcel->isEnabled());
    EXPECT_EQ(w.LabSezPC->text(), "(0)");
    const QAbstractItemModel* m = w.GridJpu->model();
    EXPECT_EQ(m->rowCount(), 615);
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), QString::fromUtf8("Číslo"));

    // Filtered by a list of one of the parcels; the list emptied, the box goes off and the tables are whole
    // again.
    auto okno = std::make_unique<TListWindow>();
    THlParCis_N& seznam = okno->List;
    G->FVybParCis = std::move(okno);
    THlParCisRec_2 e;
    e.ciV = NParCisToVfkA(w.Plochy()->WActPl()->Rec(0)->Pom1_.ccN);
    seznam.AppendRecord(&e);
    seznam.Post();
    platform::MessageBus().SendToAllForms(GDM_PARCELLISTCHANGED, seznam.Count(), G.get());
    EXPECT_EQ(w.LabSezPC->text(), "(1)");
    ASSERT_TRUE(w.CBxSezParcel->isEnabled());
    w.CBxSezParcel->click();
    EXPECT_EQ(w.LabJpu->text().left(9), "Parcel:1 ") << w.LabJpu->text().toStdString();
    EXPECT_EQ(m->rowCount(), 1);
    seznam.Clear();
    platform::MessageBus().SendToAllForms(GDM_PARCELLISTCHANGED, 0, G.get());
    EXPECT_FALSE(w.CBxSezParcel->isChecked());
    EXPECT_EQ(w.LabJpu->text(), "Parcel:615  Bonit:223 Ochrany:235") << "the tables refilled";
    EXPECT_EQ(m->rowCount(), 615);
    G->FVybParCis.reset();

    // "Seznam parcel" asks the main window for the drawing's parcel list.
    platform::TMessageBus& bus = platform::MessageBus();
    std::vector<std::pair<int64_t, TGDSource*>> toMain;
    const platform::TReceiverId main = bus.Register([&](platform::TMessage& msg) {
        if (msg.Msg == GDM_CMD_LYXEDIT)
            toMain.emplace_back(msg.WParam, std::any_cast<TGDSource*>(msg.LParam));
    });
    bus.SetMainWindow(main);
    w.BtnSezParcel->click();
    bus.processPendingMessages();
    bus.SetMainWindow(0);
    bus.Unregister(main);
    const std::vector<std::pair<int64_t, TGDSource*>> expected = {{CmdSeznamParcel, G.get()}};
    EXPECT_EQ(toMain, expected);

    w.mnExport->click();
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_FALSE(w.PageXlsJpu->isVisibleTo(&w)) << "back to the table";
    const std::string dir = platform::ExtractFilePath(G->SourceName()) + "DbfPozem/";
    for (const char* f : {"JPU_693936.xlsx", "JPU_BON.xlsx", "JPU_RZO.xlsx"}) {
        EXPECT_TRUE(platform::FileExists(dir + f)) << f;
        std::filesystem::remove(dir + f);
    }
}

// "Plochy s textem": a row per text of the drawing, in the grid titled "Text ID", with the template items.
TEST_F(Plochy1ExportVseWindow, TheChosenTextsAreTheRowsOfTheirPage) {
    TFPlochy1 w;
    w.SetGDS(G.get());
    w.show();
    w.Button2->click();
    ASSERT_TRUE(w.ExportItems.at(4)->isEnabled());
    w.ExportItems.at(4)->trigger();
    EXPECT_TRUE(w.GridExpo->isVisibleTo(&w));
    EXPECT_EQ(w.GridExpo->horizontalHeaderItem(1)->text(), "Text ID");
    EXPECT_TRUE(w.mnPisVzor->isVisibleTo(&w));
    const std::vector<std::string> texty = G->VyberTexty(true);
    ASSERT_FALSE(texty.empty());
    EXPECT_EQ(w.GridExpo->rowCount(), int(texty.size()));
    EXPECT_EQ(w.Plochy()->VybTxt, texty);
    const std::vector<int32_t>& pocet = w.Plochy()->PocetTxt;
    EXPECT_GT(std::count_if(pocet.begin(), pocet.end(), [](int32_t n) { return n > 0; }), 0)
        << "texts inside the areas counted";
    w.mnNavrat->click();
    EXPECT_FALSE(w.PageExport->isVisibleTo(&w));
}

} // namespace
} // namespace tarvo::test
