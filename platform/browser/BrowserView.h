// What the browser module gives the program: one web view over Qt WebEngine, made by the module's
// tarvo_make_browser_view. Only the module includes WebEngine, so the program starts without its
// libraries and loads them with the first browser.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace tarvo::platform {

class TBrowserView {
public:
    virtual ~TBrowserView() = default; // takes the widget with it
    virtual QWidget* Widget() const = 0;
    virtual void Navigate(const std::string& url) = 0;
    virtual void Stop() = 0;
    virtual void Back() = 0;
    virtual void Reload() = 0;
    virtual std::string Url() const = 0;
    virtual void RunScript(const std::string& script, std::function<void(const std::string&)> done) = 0;

    std::function<void()> OnLoadStarted;
    std::function<void(bool ok)> OnLoadFinished;
};

// The module's entry point, and the version of this interface it was built with: the program loads only a
// module of its own version (raise it with every change of TBrowserView).
using TMakeBrowserView = TBrowserView* (*)(QWidget* parent);
inline constexpr const char* MakeBrowserViewSymbol = "tarvo_make_browser_view";
using TBrowserInterface = int (*)();
inline constexpr const char* BrowserInterfaceSymbol = "tarvo_browser_interface";
inline constexpr int BrowserInterfaceVersion = 1;

} // namespace tarvo::platform
