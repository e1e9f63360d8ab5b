#include "shell/ShellLoop.h"

#include "display/DGBroker.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>

#include <cassert>

namespace tarvo {

namespace {

void CarryOutProgramEnd();

// The end of the program ends the modal windows as cancelled, top first, so that their loops return;
// one that is not a dialog is asked to close.
void CloseModalWindows() {
    QWidget* last = nullptr;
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
    if (--s.Depth > 0 || !s.EndRequested || s.EndPosted)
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

bool DeferProgramEnd() {
    TShellLoopState& s = ShellLoopState();
    if (s.Depth == 0)
        return false;
    s.EndRequested = true;
    if (TMainPom* pom = MainPomPtr(); pom && pom->GDB && pom->GDB->StatLevel > 0)
        pom->GDB->Status = StatAborted;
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
        // A modal window that opens once the end is asked for gives way as soon as its loop runs.
        if (ShellLoopState().EndRequested)
            QTimer::singleShot(0, QCoreApplication::instance(), CloseModalWindows);
    };
}

void UnbindShellLoop() {
    platform::EventLoop() = {};
}

} // namespace tarvo
