#include "shell/ShellLoop.h"

#include "display/DGBroker.h"
#include "platform/Http.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace tarvo {

namespace {

void CarryOutProgramEnd();

struct TAfterFrames {
    std::vector<std::function<void()>> Queue;
    bool Posted = false;
};

TAfterFrames& AfterFrames() {
    static TAfterFrames a;
    return a;
}

void CarryOutAfterFrames() {
    TAfterFrames& a = AfterFrames();
    a.Posted = false;
    if (ShellLoopState().Depth > 0)
        return; // the outermost frame's return posts it again
    const std::vector<std::function<void()>> queue = std::move(a.Queue);
    a.Queue.clear();
    for (const std::function<void()>& f : queue)
        f();
}

void PostAfterFrames() {
    TAfterFrames& a = AfterFrames();
    if (a.Posted || a.Queue.empty())
        return;
    a.Posted = true;
    QTimer::singleShot(0, QCoreApplication::instance(), CarryOutAfterFrames);
}

// The end of the program closes the open menus and ends the modal windows as cancelled, top first, so
// that their loops return; a modal one that is not a dialog is asked to close.
void CloseModalWindows() {
    QWidget* last = nullptr;
    while (QWidget* w = QApplication::activePopupWidget()) {
        if (w == last)
            break; // it refused to close
        last = w;
        w->close();
    }
    while (QWidget* w = QApplication::activeModalWidget()) {
        if (w == last)
            break; // it refused to close
        last = w;
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->done(QDialog::Rejected);
        else
            w->close();
    }
}

void EnterPumpFrame() {
    ++ShellLoopState().Depth;
}

// The outermost frame's return hands a recorded end to the event loop: it runs from there, when the
// code that started the frame has returned too.
void LeavePumpFrame() {
    TShellLoopState& s = ShellLoopState();
    if (--s.Depth > 0)
        return;
    PostAfterFrames();
    if (!s.EndRequested || s.EndPosted)
        return;
    s.EndPosted = true;
    QTimer::singleShot(0, QCoreApplication::instance(), CarryOutProgramEnd);
}

void CarryOutProgramEnd() {
    TShellLoopState& s = ShellLoopState();
    s.EndPosted = false;
    if (s.Depth > 0 || !s.EndRequested)
        return; // a frame started before the end's turn came; its return posts it again
    s.EndRequested = false;
    if (s.End) {
        const std::function<void()> end = s.End;
        end();
    }
}

class TPumpFrame {
public:
    TPumpFrame() { EnterPumpFrame(); }
    ~TPumpFrame() { LeavePumpFrame(); }
    TPumpFrame(const TPumpFrame&) = delete;
    TPumpFrame& operator=(const TPumpFrame&) = delete;
};

// A modal window runs an event loop of its own, whether the program's code opened it or one of Qt's
// ready-made dialogs (files, input, messages), and so does a menu (a context menu, a tool button's):
// while such a window shows, it counts as a frame.
class TModalWindowFrames : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show && e->type() != QEvent::Hide)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isWindow())
            return false;
        const bool loops = w->isModal() || w->windowType() == Qt::Popup;
        if (e->type() == QEvent::Show && loops && Shown.insert(w).second) {
            EnterPumpFrame();
            // A modal window that opens once the end is asked for gives way as soon as its loop runs.
            if (ShellLoopState().EndRequested)
                QTimer::singleShot(0, QCoreApplication::instance(), CloseModalWindows);
            connect(w, &QObject::destroyed, this, [this, w] { Closed(w); });
        } else if (e->type() == QEvent::Hide) {
            Closed(w);
        }
        return false;
    }
    // Leaves the frame of a window that no longer shows; nothing for one that did not count.
    void Closed(QObject* w) {
        if (Shown.erase(w) > 0)
            LeavePumpFrame();
    }
    ~TModalWindowFrames() override {
        for (size_t n = Shown.size(); n > 0; --n)
            LeavePumpFrame();
    }

private:
    std::set<QObject*> Shown;
};

std::unique_ptr<TModalWindowFrames>& ModalWindowFrames() {
    static std::unique_ptr<TModalWindowFrames> f;
    return f;
}

} // namespace

void ShellPump() {
    assert(!platform::PumpsForbidden() && "an uninterrupted pass pumps the event loop");
    TPumpFrame frame;
    QCoreApplication::processEvents();
}

void ShellWaitUntil(const std::function<bool()>& done) {
    assert(!platform::PumpsForbidden() && "an uninterrupted pass waits in the event loop");
    TPumpFrame frame;
    QEventLoop loop;
    while (!done()) {
        platform::MessageBus().processPendingMessages();
        if (done())
            break;
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
}

int32_t ShellLoopDepth() {
    return ShellLoopState().Depth;
}

void AfterShellFrames(std::function<void()> f) {
    if (!QCoreApplication::instance()) {
        f();
        return;
    }
    AfterFrames().Queue.push_back(std::move(f));
    if (ShellLoopState().Depth == 0)
        PostAfterFrames();
}

bool DeferProgramEnd() {
    TShellLoopState& s = ShellLoopState();
    if (s.Depth == 0)
        return false;
    s.EndRequested = true;
    if (TMainPom* pom = MainPomPtr(); pom && pom->GDB && pom->GDB->StatLevel > 0)
        pom->GDB->Status = StatAborted;
    // A frame that waits for a server's answer returns at once, without one.
    platform::HttpQueue().Stop();
    CloseModalWindows();
    return true;
}

bool ProgramEndRequested() {
    return ShellLoopState().EndRequested;
}

void SetProgramEnd(std::function<void()> end) {
    ShellLoopState().End = std::move(end);
}

void BindShellLoop() {
    platform::TEventLoopHooks& h = platform::EventLoop();
    h.Pump = ShellPump;
    h.WaitUntil = ShellWaitUntil;
    h.Frame = [](int32_t step) {
        if (step <= 0) {
            LeavePumpFrame();
            return;
        }
        EnterPumpFrame();
        if (ShellLoopState().EndRequested)
            QTimer::singleShot(0, QCoreApplication::instance(), CloseModalWindows);
    };
    if (QCoreApplication* app = QCoreApplication::instance(); app && !ModalWindowFrames()) {
        ModalWindowFrames() = std::make_unique<TModalWindowFrames>();
        app->installEventFilter(ModalWindowFrames().get());
    }
}

void UnbindShellLoop() {
    platform::EventLoop() = {};
    ModalWindowFrames().reset();
}

namespace {

TLoopExitGuard* InnermostGuard = nullptr; // constant-initialised: it outlives every static destructor
bool EndingRun = false;
int EndingStatus = 0; // the status of the exit() that ends the run

// The first of the two to run at exit(): the end of the run, then the process ends.
void EndRunAtExit(int status, void*) {
    TLoopExitGuard* guard = std::exchange(InnermostGuard, nullptr);
    if (!guard)
        return;
    EndingRun = true;
    EndingStatus = status;
    try {
        guard->RunEnd();
    } catch (...) {
        // What could not be ended stays; the process ends all the same.
    }
    std::fflush(nullptr);
    std::_Exit(status);
}

// Runs when an exit() comes during the end of the run: the process ends with the status of the first.
void EndNowAtExit(int, void*) {
    if (!EndingRun)
        return;
    std::fflush(nullptr);
    std::_Exit(EndingStatus);
}

} // namespace

TLoopExitGuard::TLoopExitGuard(std::function<void()> EndRun)
    : FEndRun(std::move(EndRun)), FOuter(InnermostGuard) {
    // Registered when the first loop starts, so that they run before the destructors of what exists then;
    // the later one runs first.
    [[maybe_unused]] static const bool registered =
        ::on_exit(EndNowAtExit, nullptr) == 0 && ::on_exit(EndRunAtExit, nullptr) == 0;
    InnermostGuard = this;
}

TLoopExitGuard::~TLoopExitGuard() {
    if (InnermostGuard == this)
        InnermostGuard = FOuter;
}

void TLoopExitGuard::RunEnd() {
    if (FEndRun)
        FEndRun();
}

} // namespace tarvo
