// The web viewing's parcel list in the running program: the connection test against a local mock of the
// office's services makes the list; the batch reading of three parcels of the outside sample's drawing,
// through the program's own viewing window from the mock's pages, fills it with a row each in the order
// read; a row pick with "Najeď v grafice" points the map at the parcel's centroid and the main window's
// arrow there, "Export Nyspa+" proposes the drawing's table and "Vyber centroidy" selects the listed
// parcels' centroids.
#include "cadastre/db/tests/KnTestDb.h" // ExportVseDb
#include "display/DGBroker_View.h"
#include "display/DgData_WebBrow.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/tests/TestWebServer.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h" // ExtractFilePath
#include "platform/IniFile.h"
#include "shell/DMainPom.h"
#include "shell/UActLst.h"
#include "shell/MpMain_Open.h"
#include "shell/app/MpMain.h"
#include "shell/app/MpMain_Protokol.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"
#include "shell/app/tests/StartupFixture.h"
#include "shell/app/tests/StartupSample.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "webviewing/NahlizeniDoKn.h"
#include "webviewing/qt/tests/NahlizeniPages.h"
#include "webviewing/qt/FKnCuCSV.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Windows.h" // TVybParCisWindow

#include "foundation/qt/tests/QtTestApp.h"

#include <httplib.h>

#include <QAction>
#include <QCheckBox>
#include <QTableView>
#include <QTest>
#include <QPlainTextEdit>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {
namespace {

// Three parcel numbers of the drawing, the one nearest its middle first.
std::vector<TParCisVFKA> ThreeNumbers(TGdsPoly& g, TDPoint& firstAt) {
    TAbstractRepos& r = *g.Repos();
    const TDRect box = g.GetExtents();
    const TDPoint middle{(box.X1 + box.X2) / 2, (box.Y1 + box.Y2) / 2};
    std::vector<std::pair<double, std::pair<TParCisVFKA, TDPoint>>> all;
    r.StartObjekty(NoLimits(), true, r.wSt);
    while (r.NextObjektRO(r.wSt)) {
        const TElemObj& el = *r.wSt.ActObj;
        if (el.TypEl() != 116 && el.TypEl() != 122)
            continue;
        TParCisVFKA v;
        el.ToNParCisVfk(v);
        const TDPoint p = el.XYCTxD();
        if (v.PC > 0)
            all.push_back({std::hypot(p.X - middle.X, p.Y - middle.Y), {v, p}});
    }
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TParCisVFKA> out;
    for (size_t i = 0; i < all.size() && out.size() < 3; ++i)
        if (std::none_of(out.begin(), out.end(), [&](const TParCisVFKA& o) {
                return o.PC == all[i].second.first.PC && o.POD == all[i].second.first.POD;
            }))
            out.push_back(all[i].second.first);
    if (!all.empty())
        firstAt = all.front().second.second;
    return out;
}

} // namespace

TEST_F(StartupTest, TheWebViewingsParcelListFillsAndPointsTheMap) {
    const std::string db = ExportVseDb();
    if (db.empty())
        GTEST_SKIP() << "no outside test data";
    // The office: the connection test's map service and the web viewing's parcel pages, each parcel number
    // searched for noted in the order asked.
    TNahlizeniPages pages;
    std::mutex askedLock;
    std::vector<int32_t> asked;
    TTestWebServer office{TTestWebServer::THandler([&](const httplib::Request& rq, httplib::Response& rs) {
        if (rq.path == "/wms/wms.asp") {
            rs.set_content("WMS", "text/plain");
            return;
        }
        if (rq.has_param("ctl00$bodyPlaceHolder$btnVyhledat")) {
            const std::lock_guard<std::mutex> l(askedLock);
            asked.push_back(std::atoi(rq.get_param_value("ctl00$bodyPlaceHolder$txtParcis").c_str()));
        }
        if (!pages.Answer(rq, rs))
            rs.status = 404;
    })};
    std::string protocol;
    std::vector<TParCisVFKA> numbers;
    std::vector<std::pair<int32_t, int32_t>> rows; // each row's parcel number and order number
    TDPoint arrow = UndefDPoint, centroid;
    bool listMade = false, pointed = false, reached = false, enabled = false, bound = false;
    int32_t selected = 0, enKu = -1;
    TFileDialogSpec nyspa;
    std::string nyspaFolder;
    const int rc = Run([&](TMainForm& main) {
        const auto end = [&] {
            Dialogs.Answers.push_back(mrYes); // "Konec programu ?"
            CloseLater(main);
        };
        // The drawing under edit, then "Test nahlížení do KN" against the mock, which gives the list its drawing.
        const std::string copy = Home.Dir("kn") + "/Export_vse.sqlite";
        std::filesystem::copy_file(db, copy);
        const std::string file = MadeSampleDrawing(copy)->SourceName();
        platform::MessageBus().Send(main.Receiver(), GDM_NEWMAPWIN);
        const bool opened = main.Open().OpenFileByExt(file, false);
        auto* g = dynamic_cast<TGdsPoly*>(Layer(file));
        TMpChildF* map = main.MapWindows().empty() ? nullptr : main.MapWindows().front();
        // Only an editable notes drawing (.POG) becomes the drawing under edit when opened; the sample work
        // drawing stands in for one here.
        if (g && !MainPom().wQyd())
            MainPom().SetwQyd(g);
        {
            platform::TMemIniFile ini(IniFileName());
            ini.WriteString("KnWeb", "WmsUrl", office.Url());
            ini.WriteString("KnWeb", "WebUrl", office.Url());
            ini.UpdateFile();
        }
        MainPom().TestInternetCUZK();
        protocol = main.FProtokol()->PrnEdit()->toPlainText().toStdString();
        reached = MainSettings().KnCuzkOK;
        main.UpdateMenuItems();
        enabled = main.Actions().Fn(TCmd::fnInfoKnCUZK)->isEnabled();
        auto* list = dynamic_cast<TKnCuCSVWindow*>(KnCuCSV());
        listMade = list != nullptr;
        bound = list && g && list->Vkd() == g;
        if (!list || !opened || !g || !map) {
            ADD_FAILURE() << "the list and the drawing " << file << ": " << list << " " << opened << " " << g;
            return end();
        }
        TDPoint at;
        numbers = ThreeNumbers(*g, at);
        // The drawing's parcel selection takes the three numbers from a parcel list file, and the batch reads
        // them through the viewing.
        std::string csv;
        for (const TParCisVFKA& v : numbers)
            csv += std::to_string(v.KU) + ";" + std::to_string(v.SK12) + ";" + std::to_string(v.PC) + ";" +
                   (v.POD ? std::to_string(v.POD) : std::string()) + ";;;\r\n";
        const std::string parcels = Home.Dir("kn") + "/tri.csv";
        platform::WriteFileAtomic(parcels, csv);
        auto* choice = dynamic_cast<TVybParCisWindow*>(g->VybParCis(true));
        if (!choice || choice->ParcelyFromCsvDbf(parcels, 0) != 3) {
            ADD_FAILURE() << "the parcel selection takes the three parcels";
            return end();
        }
        g->VybParNahlizeniKN();
        for (int32_t i = 0; i < list->D.Count(); ++i)
            rows.emplace_back(+list->D.Row(i)->ParCis, +list->D.Row(i)->PorVyberu); // values of packed fields
        // The pick of the middle number's row pans the map to it.
        list->CbxNajed->setChecked(true);
        TGDView& v = *map->GDV();
        // The world width the view shows and its centre.
        const auto shown = [&v](TDPoint& centre) {
            const platform::TRect& c = v.VClipRect();
            const int32_t y = (c.Top + c.Bottom) / 2;
            centre = v.ScrToWorld((c.Left + c.Right) / 2, y);
            const TDPoint l = v.ScrToWorld(c.Left, y), r = v.ScrToWorld(c.Right, y);
            return std::hypot(r.X - l.X, r.Y - l.Y);
        };
        // The view looks elsewhere first.
        v.SubView({at.X + 1950, at.Y - 50, at.X + 2050, at.Y + 50});
        TDPoint centre;
        const double before = shown(centre);
        // The user clicks the row in the grid.
        list->show();
        for (int32_t i = 0; i < list->D.Count(); ++i)
            if (list->D.Row(i)->ParCis == numbers.front().PC && list->D.Row(i)->ParPod == numbers.front().POD) {
                const QModelIndex cell = list->Lst1->model()->index(i, 4);
                QTest::mouseClick(list->Lst1->viewport(), Qt::LeftButton, {},
                                  list->Lst1->visualRect(cell).center());
            }
        const double after = shown(centre);
        std::printf("  the view %.0f m wide elsewhere, then %.0f m about %.0f %.0f; the number at %.0f %.0f\n",
                    before, after, centre.X, centre.Y, at.X, at.Y);
        pointed = std::hypot(centre.X - at.X, centre.Y - at.Y) < after / 4;
        // The main window shows its arrow at the point the list handed it: the parcel's centroid.
        if (v.pomSipka && v.pomSipka->Visible())
            arrow = v.pomSipka->FXY;
        centroid = at;
        // "Export Nyspa+" proposes the drawing's table in its folder (cancelled here).
        Dialogs.SaveNames.push_back(std::nullopt);
        list->ExportNyspa->trigger();
        if (!Dialogs.SaveSpecs.empty())
            nyspa = Dialogs.SaveSpecs.back();
        nyspaFolder = platform::ExtractFilePath(g->SourceName());
        enKu = g->Repos()->Hdr0.hdrM.En_KU;
        // "Vyber centroidy" selects the listed parcels' centroids in the drawing.
        g->ClearSelection();
        list->VyberCentroidy->trigger();
        selected = g->CountSelection();
        end();
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(reached);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(protocol.find("Test pro nahlížení do KN:"), std::string::npos) << protocol;
    EXPECT_TRUE(listMade);
    EXPECT_TRUE(bound) << "the list works on the drawing under edit";
    ASSERT_EQ(numbers.size(), 3u);
    ASSERT_EQ(asked.size(), 3u);
    ASSERT_EQ(rows.size(), 3u);
    // Each row's order number is its parcel's place in the reading.
    for (const auto& [cis, por] : rows) {
        ASSERT_TRUE(por >= 1 && por <= 3) << por;
        EXPECT_EQ(asked[size_t(por - 1)], cis);
    }
    EXPECT_TRUE(pointed);
    EXPECT_LT(std::hypot(arrow.X - centroid.X, arrow.Y - centroid.Y), 0.5) << "the arrow at the centroid";
    EXPECT_GE(selected, 3);
    EXPECT_EQ(nyspa.Title, "Seznam parcel jako NYSPA");
    EXPECT_EQ(nyspa.FileName, platform::Format("nyspa%-3.3d.dbf", {enKu}));
    EXPECT_EQ(nyspa.InitialDir, nyspaFolder);
}

} // namespace tarvo::test
