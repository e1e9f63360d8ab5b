// The embedded web browser: a widget that loads addresses, tells when a page is complete and runs
// scripts on the page, answering with their result as text. It stands in for the WebBrowser control and
// its document model; the page is read and acted on through scripts only.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace tarvo::platform {

class TBrowser {
public:
    explicit TBrowser(QWidget* parent);
    ~TBrowser();
    TBrowser(const TBrowser&) = delete;
    TBrowser& operator=(const TBrowser&) = delete;

    QWidget* Widget() const;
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
