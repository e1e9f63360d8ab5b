// The shell's guarded pump: the one place that runs Qt's event loop for the program's own frames.
// Every frame that pumps, waits for the user or shows a modal window (any, Qt's ready-made dialogs too)
// counts itself; the end of the program asked for while one runs is recorded, aborts the running input,
// cancels the modal windows (also those that open afterwards) and is carried out once the outermost
// frame has returned, so that nothing a frame holds is freed under it.
#pragma once

#include <functional>

namespace tarvo {

// Delivers what waits in the event loop once, without sleeping, then the bus's queue.
void ShellPump();
// Runs the event loop, sleeping while nothing comes, until done answers true.
void ShellWaitUntil(const std::function<bool()>& done);

// Frames now running (pumps, waits, modal windows).
int32_t ShellLoopDepth();
// Runs f from the event loop once no frame runs: on the loop's next turn, or once the outermost running
// frame has returned (so that the handler under way returns first); at once without an application.
void AfterShellFrames(std::function<void()> f);
// A close of the program while a frame runs: the end is recorded, the running input aborted, the
// transfers stopped and the modal windows cancelled; true when the end waits for the frames (the caller
// then leaves the close undone).
bool DeferProgramEnd();
bool ProgramEndRequested();
// What carries out a deferred end once no frame runs (the main window's close); bound by its owner.
void SetProgramEnd(std::function<void()> end);

// The platform's event-loop hooks bound to the guarded pump, and back.
void BindShellLoop();
void UnbindShellLoop();

// While one stands (around the program's event loop), an exit() from inside the loop, as Qt's and Xlib's
// when the display goes away, first runs EndRun (what must be written back) and then ends the process with
// its status, the standard streams flushed: the static destructors would free the shell's windows under the
// running handler and after the message bus they use. An exit() during EndRun ends at once, with the
// first exit's status.
class TLoopExitGuard {
public:
    explicit TLoopExitGuard(std::function<void()> EndRun);
    ~TLoopExitGuard();
    TLoopExitGuard(const TLoopExitGuard&) = delete;
    TLoopExitGuard& operator=(const TLoopExitGuard&) = delete;
    void RunEnd();

private:
    std::function<void()> FEndRun;
    TLoopExitGuard* FOuter;
};

} // namespace tarvo
