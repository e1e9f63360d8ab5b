/*
 * Keeps at most one window per class in its registry, building it from a registered factory on
 * first request and handing out raw pointers while it stays the owner. With no shell frame
 * running, Close destroys the window at once; otherwise the window moves to FFreed, which a job
 * empties after the frames. Either way it leaves FWindows first, so a lookup made during its
 * destruction does not find it.
 */
#include "shell/ShellWindows.h"

#include "shell/ShellLoop.h"

namespace tarvo {

void TShellWindows::Register(TWinClass c, TFactory factory) {
    FFactories[c] = std::move(factory);
}

TShellWindow* TShellWindows::Find(TWinClass c) const {
    const auto it = FWindows.find(c);
    return it == FWindows.end() ? nullptr : it->second.get();
}

TShellWindow* TShellWindows::Get(TWinClass c) {
    if (TShellWindow* w = Find(c))
        return w;
    const auto f = FFactories.find(c);
    if (f == FFactories.end() || !f->second)
        return nullptr;
    std::unique_ptr<TShellWindow> w = f->second();
    TShellWindow* result = w.get();
    // A factory may give null; nothing is stored then, and the next request calls it again.
    if (w)
        FWindows[c] = std::move(w);
    return result;
}

void TShellWindows::Close(TWinClass c) {
    if (ShellLoopDepth() > 0) {
        FreeWindow(c);
        return;
    }
    const auto it = FWindows.find(c);
    if (it == FWindows.end())
        return;
    // The window may ask for its class while it is freed.
    std::unique_ptr<TShellWindow> w = std::move(it->second);
    FWindows.erase(it);
}

void TShellWindows::FreeWindow(TWinClass c) {
    const auto it = FWindows.find(c);
    if (it == FWindows.end())
        return;
    const bool queued = !FFreed.empty();
    FFreed.push_back(std::move(it->second));
    FWindows.erase(it);
    if (queued)
        return; // the job already queued frees this one too
    AfterShellFrames([this] {
        // Freed one by one: a window may free another while it goes.
        while (!FFreed.empty()) {
            // Taken off the list before it is destroyed, so its destructor may push another window
            // to FFreed.
            std::unique_ptr<TShellWindow> w = std::move(FFreed.back());
            FFreed.pop_back();
        }
    });
}

TAppWindow* TShellWindows::AppWindow(TWinClass c, bool create) {
    return create ? Get(c) : Find(c);
}

std::unique_ptr<TAppWindow> TShellWindows::NewWindow(TWinClass c) {
    const auto f = FFactories.find(c);
    if (f == FFactories.end() || !f->second)
        return nullptr;
    // The caller owns this window; it is not entered in FWindows, so Find does not see it.
    return f->second();
}

void TShellWindows::CloseShown() {
    std::vector<TWinClass> classes;
    for (const auto& [c, w] : FWindows)
        classes.push_back(c);
    for (TWinClass c : classes)
        if (TShellWindow* w = Find(c); w && w->Showing())
            w->Close();
}

void TShellWindows::Reset() {
    std::map<TWinClass, std::unique_ptr<TShellWindow>> windows = std::move(FWindows);
    FWindows.clear();
    windows.clear();
    std::vector<std::unique_ptr<TShellWindow>> freed = std::move(FFreed);
    FFreed.clear();
    FFactories.clear();
}

} // namespace tarvo
