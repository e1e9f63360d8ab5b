#include "shell/ShellWindows.h"

namespace tarvo {

void TShellWindows::Register(const std::string& className, TFactory factory) {
    FFactories[className] = std::move(factory);
}

TShellWindow* TShellWindows::Find(const std::string& className) const {
    const auto it = FWindows.find(className);
    return it == FWindows.end() ? nullptr : it->second.get();
}

TShellWindow* TShellWindows::Get(const std::string& className) {
    if (TShellWindow* w = Find(className))
        return w;
    const auto f = FFactories.find(className);
    if (f == FFactories.end() || !f->second)
        return nullptr;
    std::unique_ptr<TShellWindow> w = f->second();
    TShellWindow* result = w.get();
    if (w)
        FWindows[className] = std::move(w);
    return result;
}

void TShellWindows::Close(const std::string& className) {
    const auto it = FWindows.find(className);
    if (it == FWindows.end())
        return;
    // The window may ask for its class while it is freed.
    std::unique_ptr<TShellWindow> w = std::move(it->second);
    FWindows.erase(it);
}

TWorkWindow* TShellWindows::AppWindow(std::string_view className, bool create) {
    const std::string name(className);
    return create ? Get(name) : Find(name);
}

std::unique_ptr<TWorkWindow> TShellWindows::NewWindow(std::string_view className) {
    const auto f = FFactories.find(std::string(className));
    if (f == FFactories.end() || !f->second)
        return nullptr;
    return f->second();
}

void TShellWindows::Reset() {
    std::map<std::string, std::unique_ptr<TShellWindow>> windows = std::move(FWindows);
    FWindows.clear();
    windows.clear();
    FFactories.clear();
}

} // namespace tarvo
