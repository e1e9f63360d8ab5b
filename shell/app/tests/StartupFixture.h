// The program started as its main does, under a temporary home, with scripted dialogs.
#pragma once

#include "display/DGBroker.h"
#include "foundation/tests/TestFolders.h"
#include "platform/channel/Channel.h"
#include "shell/DMainPom.h"
#include "shell/ShellWindows.h"
#include "shell/ShellContext.h"
#include "foundation/qt/QtViewControl.h"
#include "shell/app/MpChild.h"
#include "shell/app/MpMain.h"
#include "shell/app/TarvoStartup.h"
#include "shell/app/UActLst_Qt.h"
#include "shell/tests/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QThread>
#include <QTimer>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tarvo::test {

// The program under a temporary home: documents, data, configuration and temporary folders of its own.
class StartupTest : public ::testing::Test {
protected:
    int Run(std::function<void(TMainForm&)> onStarted, std::vector<std::string> params = {}) {
        TTarvoRunOptions o;
        o.Folders = [this] {
            auto f = std::make_unique<TTestFolderProvider>();
            f->Documents = Home.Dir("Documents");
            f->AppData = Home.Dir("data");
            f->Config = Home.Dir("config");
            f->Temp = Home.Dir("tmp");
            return f;
        };
        o.Dialogs = &Dialogs;
        o.OnStarted = [onStarted = std::move(onStarted)](TMainForm& main) {
            // A run that does not end in time, its start callback included, fails the test rather than
            // hanging it: the program is ended without a question, and when even that does not end it, its
            // loops are left.
            QTimer::singleShot(EndWaitMs, &main, [&main] {
                ADD_FAILURE() << "the program did not end";
                main.EndWithoutAsking();
                QTimer::singleShot(EndWaitMs / 4, &main, [] { QCoreApplication::exit(1); });
            });
            onStarted(main);
        };
        static char name[] = TARVO_PROGRAM_DIR "/tarvo";
        std::vector<char*> argv{name};
        for (std::string& p : params)
            argv.push_back(p.data());
        argv.push_back(nullptr);
        return RunTarvo(int(argv.size()) - 1, argv.data(), o);
    }
    static constexpr int EndWaitMs = 120000;
    // Closes the main window from the event loop, as the window manager would.
    static void CloseLater(TMainForm& main) {
        QTimer::singleShot(0, &main, [&main] { main.close(); });
    }
    void TearDown() override { EXPECT_TRUE(Dialogs.Answers.empty()) << "questions scripted but not asked"; }

    // Lets the program run until done() holds or the time is up.
    template <class F> static bool WaitFor(F done, int ms = 20000) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return true;
    }
    // A command of "&Poznámky" chosen as the user does: the menu state brought up to date, the item enabled
    // and listed in the menu, triggered, and its window of the class shown.
    struct TNotesCommand {
        bool Enabled = false, InMenu = false, Shown = false;
    };
    static TNotesCommand ChooseNotesCommand(TMainForm& main, TCmd cmd, TWinClass window) {
        TNotesCommand r;
        QAction* item = main.Actions().Fn(cmd);
        main.UpdateMenuItems();
        r.Enabled = item->isEnabled();
        if (auto* menu = main.findChild<QMenu*>("mnPoznamky"))
            r.InMenu = menu->actions().contains(item);
        item->trigger();
        r.Shown = WaitFor(
            [window] { return ShellWindows().Find(window) && ShellWindows().Find(window)->Showing(); });
        return r;
    }
    // The first map window once its map shows something else than its background; none after the time.
    static QMdiSubWindow* ShownMapWindow(TMainForm& main, QImage& image) {
        QMdiSubWindow* w = nullptr;
        WaitFor([&] {
            const QList<QMdiSubWindow*> list = main.MdiArea()->subWindowList(QMdiArea::CreationOrder);
            if (list.isEmpty())
                return false;
            w = list[0];
            auto* map = dynamic_cast<TMpChildF_*>(w);
            if (!map)
                return false;
            image = map->Control().grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRgb bg = image.pixel(0, 0);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) != bg)
                        return true;
            return false;
        });
        return w;
    }
    static TGDSource* Layer(const std::string& file) {
        const int32_t i = MainPom().GDB->FindSourceName(file);
        return i < 0 ? nullptr : MainPom().GDB->GDS_L[size_t(i)];
    }

    TTestDir Home;
    TScriptedDialogs Dialogs;
};

// The program with a channel of its own: the channel's socket in a private runtime folder of the test,
// and the partner's frames sent from a thread of their own (a frame waits for its answer, which this
// thread gives). The program takes the channel with "-OC:" + Channel.
class StartupChannelTest : public StartupTest {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        FOldRuntime = old ? old : "";
        const std::string run = Home.Dir("run");
        std::filesystem::permissions(run, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    }
    void TearDown() override {
        if (FSender.joinable())
            FSender.join();
        if (FOldRuntime.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", FOldRuntime.c_str(), 1);
        StartupTest::TearDown();
    }
    void SendFrame(platform::TChannelFrame frame) {
        if (FSender.joinable())
            FSender.join();
        FSender =
            std::thread([name = Channel, frame] { EXPECT_TRUE(platform::ChannelSend(name, frame, 20000)); });
    }
    // The partner's frame that ends the program.
    void SendPartnersEnd() { SendFrame({platform::ChannelData, -1, {}}); }

    std::string Channel = "tarvo" + std::to_string(::getpid());

private:
    std::string FOldRuntime;
    std::thread FSender;
};

} // namespace tarvo::test
