// The map-service dialog in the running program: "Správce WMS" shows it and, after OK, finds again whether
// feature information is possible; the toolbar's drop-down lists the user definitions; "ČÚZK mapy WMS"
// connects, hides and shows the cadastral layer; a WMTS layer whose server keeps silent leaves the program
// free and its end at once.
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "raster/DGdsRas_Wms.h"
#include "raster/UWmsPom.h"
#include "raster/qt/WmsOpen.h"
#include "raster/qt/WmsVyrez.h"
#include "platform/Http.h"
#include "raster/DGdsRas_WmTs.h"
#include "raster/UGetHttpData.h"
#include "raster/tests/ImageBuilders.h"
#include "raster/tests/WmsHarness.h"
#include "raster/tests/WmtsFixtures.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h" // GDM_NEWMAPWIN
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/tests/StartupFixture.h"

#include <png.h>

#include <QApplication>
#include <QMenu>
#include <QCheckBox>
#include <QPushButton>
#include <QUrlQuery>

#include <filesystem>
#include <fstream>

namespace tarvo::test {
namespace {

// The cadastral map: one queryable layer in S-JTSK, and a small white image.
TWmsHarness::TAnswer ServeKn(const std::string& query) {
    if (QString::fromStdString(query).contains("request=GetCapabilities", Qt::CaseInsensitive))
        return {200,
                "<?xml version=\"1.0\"?><WMS_Capabilities version=\"1.3.0\"><Service><Name>WMS</Name></Service>"
                "<Capability><Request><GetMap><Format>image/png</Format></GetMap><GetFeatureInfo><Format>"
                "application/json</Format></GetFeatureInfo></Request><Layer queryable=\"1\"><Name>KN</Name><Title>KN"
                "</Title><CRS>EPSG:5514</CRS><BoundingBox CRS=\"EPSG:5514\" minx=\"-1000000\" miny=\"-1300000\" "
                "maxx=\"-400000\" maxy=\"-900000\"/></Layer></Capability></WMS_Capabilities>",
                "text/xml"};
    TPngSpec png = PngSpec(2, 2, PNG_COLOR_TYPE_GRAY, 8);
    png.Rows = {255, 255, 255, 255};
    return {200, BuildPng(png), "image/png"};
}

// The server file of the data folder with the cadastral server, written before the program starts.
void WriteServers(const TTestDir& home, const std::string& url, std::vector<std::string> defaults) {
    TWmxObjectList list(home.Dir("Documents/OrvanCz") + "/WmsServers6.def");
    auto rec = std::make_unique<TWmsServerRegRec>(&list, 0);
    rec->FTitle = "CUZK_KN";
    rec->FURL = url;
    rec->FDefLvl = std::move(defaults);
    list.Add(std::move(rec));
    WriteWmsServerList(list, 1);
}

// Acts on the next modal window as soon as it shows.
void OnModal(std::function<void(QWidget*)> act) {
    auto* t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [t, act] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            t->stop();
            t->deleteLater();
            act(w);
        }
    });
    t->start(20);
}

TEST_F(StartupTest, TheWmsManagerAndTheCadastralToggleWorkInTheProgram) {
    TWmsHarness server;
    server.SetQueryAnswer("/kn", ServeKn);
    WriteServers(Home, server.Url() + "/kn", {"KN"});
    bool enabled = false, shown = false, infoAfter = false, knOpen = false, knHidden = false, knShownAgain = false;
    std::vector<std::string> items;
    const int rc = Run([&](TMainForm& main) {
        MainSettings().KnCuzkOK = true;
        TWmsPomContext& wms = WmsPomCtx();
        wms.CuzkWmsUrl = server.Url() + "/kn";
        std::filesystem::create_directories(WmsUserDefDir());
        std::ofstream(WmsUserDefDir() + "/moje.wmsi") << "[SERVER]\nURL=" << wms.CuzkWmsUrl << "|CUZK_KN\n";
        // The idle tasks make the manager and list the user definitions on the toolbar.
        WaitFor([&] { return !main.PopWms->actions().isEmpty(); }, 5000);
        for (QAction* a : main.PopWms->actions())
            items.push_back(a->text().toStdString());

        TCmdAction* open = CmdLst().Fn(TCmd::fnWmsOpen);
        enabled = open->Enabled();
        OnModal([&](QWidget* w) {
            auto* d = dynamic_cast<TFWmsOpen*>(w);
            shown = d != nullptr;
            if (!d)
                return;
            d->SelectWmsRow(1);
            d->TBPripojitClick();
            d->BtnOK->click();
        });
        open->Execute();
        WaitFor([&] { return shown && CmdLst().Fn(TCmd::fnWmsInfo)->Enabled(); }, 10000);
        infoAfter = CmdLst().Fn(TCmd::fnWmsInfo)->Enabled();

        // The cadastral toggle: the open layer hides and shows again.
        TGDSource* kn = wms.CuzkWmsSource;
        knOpen = kn != nullptr;
        TCmdAction* toggle = CmdLst().Fn(TCmd::fnKnWMS);
        if (kn) {
            toggle->SetChecked(true);
            TGDView* v = MainPom().GDB->GDV.empty() ? nullptr : MainPom().GDB->GDV.front();
            toggle->Execute();
            WaitFor([&] { return !toggle->Checked(); }, 5000);
            knHidden = !toggle->Checked() && (!v || v->DS_GetVisible(kn->ID_REG()) != 1);
            toggle->Execute();
            WaitFor([&] { return toggle->Checked(); }, 5000);
            knShownAgain = toggle->Checked() && (!v || v->DS_GetVisible(kn->ID_REG()) == 1);
        }
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(items, (std::vector<std::string>{"moje.wmsi"}));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(infoAfter) << "1406 after OK: the queryable cadastral layer allows feature information";
    EXPECT_TRUE(knOpen);
    EXPECT_TRUE(knHidden);
    EXPECT_TRUE(knShownAgain);
}

TEST_F(StartupTest, TheCadastralToggleConnectsTheServerWhenItIsNotOpen) {
    TWmsHarness server;
    server.SetQueryAnswer("/kn", ServeKn);
    WriteServers(Home, server.Url() + "/kn", {});
    bool checked = false;
    std::string title;
    const int rc = Run([&](TMainForm& main) {
        MainSettings().KnCuzkOK = true;
        TWmsPomContext& wms = WmsPomCtx();
        wms.CuzkWmsUrl = server.Url() + "/kn";
        WaitFor([] { return ShellWindows().Find(TWinClass::TFWmsManager) != nullptr; }, 5000);
        CmdLst().Fn(TCmd::fnKnWMS)->Execute();
        WaitFor([] { return CmdLst().Fn(TCmd::fnKnWMS)->Checked(); }, 10000);
        checked = CmdLst().Fn(TCmd::fnKnWMS)->Checked();
        if (auto* kn = dynamic_cast<TGdsRasWms*>(wms.CuzkWmsSource))
            title = kn->WmsName();
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(title, "CUZK_KN");
}

TEST_F(StartupTest, AWmtsLayerWhoseServerKeepsSilentLeavesTheProgramFreeAndItsEndImmediate) {
    // The capabilities come; every tile request is held past the end of the program.
    TWmsHarness server;
    TAnswerGate gate;
    gate.Hold();
    server.SetQueryAnswer("/wmts", [pass = gate.Passer()](const std::string& query) -> TWmsHarness::TAnswer {
        if (QString::fromStdString(query).contains("request=GetCapabilities", Qt::CaseInsensitive))
            return {200, WmtsCaps(), "text/xml"};
        pass();
        return {404, "late", "text/plain"};
    });
    const std::string cache = Home.Dir("cache");
    std::ofstream(Home.Dir("Documents/OrvanCz") + "/WmTs6.def")
        << "[WMTS]\ncount=1\nURL_0=" << server.Url() << "/wmts|grid\n[grid]\nLayer=grid\nDataDir=" << cache
        << "\n";
    bool layer = false;
    size_t pending = 0;
    const int rc = Run([&](TMainForm& main) {
        WaitFor([] { return ShellWindows().Find(TWinClass::TFWmsManager) != nullptr; }, 5000);
        OnModal([&](QWidget* w) {
            auto* d = dynamic_cast<TFWmsOpen*>(w);
            if (!d)
                return;
            d->SelectWmTsRow(1);
            d->TbPripWmTsClick();
            d->BtnOKWmTs->click();
        });
        CmdLst().Fn(TCmd::fnWmsOpen)->Execute();
        layer = WaitFor([] { return WmsPomCtx().WmTsOpenList.Count() > 0; }, 10000);
        platform::MessageBus().Post(main.Receiver(), GDM_NEWMAPWIN);
        // The map window is drawn and asks for its tiles, which do not come.
        WaitFor([] { return platform::HttpQueue().PendingCount() > 0; }, 10000);
        pending = platform::HttpQueue().PendingCount();
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(layer);
    EXPECT_GT(pending, 0u) << "the program ended while tiles were asked for";
}

TEST_F(StartupTest, AWaitForAServersAnswerEndsAtOnceWhenTheProgramEnds) {
    THungServer hung;
    bool answered = true;
    const int rc = Run([&](TMainForm& main) {
        MainPom().Koncim = true;
        CloseLater(main); // comes while the wait below runs the event loop
        TGetHttpData http(hung.Url() + "/wms");
        http.HttpOptions().StallSec = 0;
        http.HttpOptions().TimeoutSec = 3600;
        std::string data;
        answered = http.GetData("REQUEST=GetMap", data);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(answered);
}

// The cadastral office's maps for the cut-out: both kinds on white and black, an image of the asked size.
TWmsHarness::TAnswer ServeKinds(const std::string& query) {
    const QUrlQuery q(QString::fromStdString(query));
    if (QString::fromStdString(query).contains("request=GetCapabilities", Qt::CaseInsensitive))
        return {200, TWmsHarness::CadastralCapabilities({"image/png"}, "-1000000 -1300000 -400000 -900000"),
                "text/xml"};
    const int w = q.queryItemValue("WIDTH").toInt(), h = q.queryItemValue("HEIGHT").toInt();
    TPngSpec png = PngSpec(w, h, PNG_COLOR_TYPE_GRAY, 8);
    png.Rows.assign(size_t(w) * size_t(h), 90);
    return {200, BuildPng(png), "image/png"};
}

class StartupCutOutTest : public StartupTest {
protected:
    // The cut-out command run on a new map window over the office's maps at the address: its window once
    // it shows, none after five seconds; enabled tells whether the command was enabled.
    static TFWmsSaveVyrez* OpenCutOut(TMainForm& main, const std::string& url, bool& enabled) {
        MainSettings().KnCuzkOK = true;
        WmsPomCtx().CuzkWmsUrl = url;
        WaitFor([] { return ShellWindows().Find(TWinClass::TFWmsManager) != nullptr; }, 5000);
        platform::MessageBus().Post(main.Receiver(), GDM_NEWMAPWIN);
        WaitFor([&] { return !main.MdiArea()->subWindowList().isEmpty(); }, 5000);
        TCmdAction* cut = CmdLst().Fn(TCmd::fnWmsVyrez);
        enabled = WaitFor([&] { return cut->Enabled(); }, 5000);
        cut->Execute();
        TFWmsSaveVyrez* form = nullptr;
        WaitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<TFWmsSaveVyrez*>(w); f && f->isVisible())
                    form = f;
            return form != nullptr;
        }, 5000);
        return form;
    }
};

TEST_F(StartupCutOutTest, TheCommandSavesBothKindsAndOpensThemAsLayers) {
    TWmsHarness server;
    server.SetQueryAnswer("/kn", ServeKinds);
    WriteServers(Home, server.Url() + "/kn", {});
    const std::string a = Home.Dir("Documents") + "/a.png", pk = Home.Dir("Documents") + "/a_PK.png";
    bool enabled = false, shown = false, layers = false, closed = false;
    const int rc = Run([&](TMainForm& main) {
        TFWmsSaveVyrez* form = OpenCutOut(main, server.Url() + "/kn", enabled);
        shown = form != nullptr;
        if (form) {
            form->ChooseFile = [&](const std::string&, const std::string&) { return a; };
            form->GotoXY({1000000, 700000});
            form->ChBxPK->click();
            form->BtnStartClick();
            WaitFor([&] { return Layer(a) && Layer(pk); }, 10000);
            layers = Layer(a) && Layer(pk);
            WaitFor([&] { return ShellWindows().Find(TWinClass::TFWmsVyrez) == nullptr; }, 5000);
            closed = ShellWindows().Find(TWinClass::TFWmsVyrez) == nullptr && MainPom().Cmd == 0;
        }
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(layers) << "both saved images open as layers";
    EXPECT_TRUE(closed) << "the window closes and the command ends";
    EXPECT_TRUE(std::filesystem::exists(Home.Dir("Documents") + "/a.PGW"));
}

// The cut-out window left open when the program ends closes while the program stands whole: its close
// gives the map windows their cursor back.
TEST_F(StartupCutOutTest, AWindowLeftOpenClosesBeforeTheProgramIsTakenDown) {
    TWmsHarness server;
    server.SetQueryAnswer("/kn", ServeKinds);
    WriteServers(Home, server.Url() + "/kn", {});
    bool shown = false, closed = false, standing = false;
    const int rc = Run([&](TMainForm& main) {
        bool enabled = false;
        TFWmsSaveVyrez* form = OpenCutOut(main, server.Url() + "/kn", enabled);
        shown = form != nullptr;
        if (form)
            form->OnClosed = [&, was = form->OnClosed] {
                closed = true;
                standing = MainPomPtr() && MainPom().GDB && CmdLstPtr();
                if (was)
                    was();
            };
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(standing) << "the helper, its broker and the command table still there";
}

} // namespace
} // namespace tarvo::test
