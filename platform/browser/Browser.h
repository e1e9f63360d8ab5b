// The embedded web browser: a widget that loads addresses, tells when a page is complete and runs
// scripts on the page, answering with their result as text. It stands in for the WebBrowser control and
// its document model; the page is read and acted on through scripts only. The engine is a module the
// first browser loads (the file beside the program); where it cannot be loaded the browser's
// widget says why and the browser does nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace tarvo::platform {

class TBrowserView;

// The engine module's file name: it is loaded from the program's folder only.
inline constexpr const char* BrowserModuleName = "tarvo_browser.so";
// The module the program loads: BrowserModuleName in the program's folder.
std::string BrowserModuleFile();

class TBrowser {
public:
    TBrowser(QWidget* parent, const std::string& moduleFile);
    ~TBrowser();
    TBrowser(const TBrowser&) = delete;
    TBrowser& operator=(const TBrowser&) = delete;

    QWidget* Widget() const;
    // Why the engine could not be loaded; empty when it runs.
    const std::string& Error() const;
    void Navigate(const std::string& url);
    void Stop();
    void Back();
    void Reload();
    // While a page loads.
    bool Loading() const;
    std::string Url() const;
    // Runs the script on the current page; Done gets its result as text (empty for none), later, from the
    // event loop.
    void RunScript(const std::string& script, std::function<void(const std::string&)> Done = {});

    // A page completed (false when it failed to load).
    std::function<void(bool ok)> OnLoadFinished;

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

} // namespace tarvo::platform
