// The program started as its main does, under a temporary home, with scripted dialogs.
#pragma once

#include "display/DGBroker.h"
#include "foundation/tests/TestFolders.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "foundation/qt/QtViewControl.h"
#include "shell/app/MpChild.h"
#include "shell/app/MpMain.h"
#include "shell/app/TarvoStartup.h"
#include "shell/tests/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QThread>
#include <QTimer>

#include <functional>
#include <string>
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
        o.OnStarted = std::move(onStarted);
        static char name[] = TARVO_PROGRAM_DIR "/tarvo";
        std::vector<char*> argv{name};
        for (std::string& p : params)
            argv.push_back(p.data());
        argv.push_back(nullptr);
        return RunTarvo(int(argv.size()) - 1, argv.data(), o);
    }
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

} // namespace tarvo::test
