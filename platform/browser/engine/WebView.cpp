// The browser module: the web view over Qt WebEngine.
#include "platform/browser/BrowserView.h"

#include <QPointer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace tarvo::platform {
namespace {

class TWebView final : public TBrowserView {
public:
    explicit TWebView(QWidget* parent) : View(new QWebEngineView(parent)) {
        View->setObjectName("WebBr1");
        // View is the context object as well as the sender, so these connections end with the view
        // even when its parent frees it first.
        QObject::connect(View, &QWebEngineView::loadStarted, View, [this] {
            if (*Alive && OnLoadStarted)
                OnLoadStarted();
        });
        QObject::connect(View, &QWebEngineView::loadFinished, View, [this](bool ok) {
            if (*Alive && OnLoadFinished)
                OnLoadFinished(ok);
        });
    }

    // What the view still reports while it is torn down reaches no one.
    ~TWebView() override {
        *Alive = false;
        // Null when the parent freed the view already, and deleting null does nothing. Alive is
        // cleared first because the deletion itself can raise signals that run the handlers above
        // while this object still exists.
        delete View.data();
    }

    QWidget* Widget() const override { return View; }
    void Navigate(const std::string& url) override { View->setUrl(QUrl(QString::fromStdString(url))); }
    void Stop() override { View->stop(); }
    void Back() override { View->back(); }
    void Reload() override { View->reload(); }
    std::string Url() const override { return View->url().toString().toStdString(); }

    void RunScript(const std::string& script, std::function<void(const std::string&)> done) override {
        // The result comes later, perhaps after this object is gone, so the callback holds its own
        // share of Alive and does not touch this.
        View->page()->runJavaScript(QString::fromStdString(script), [done, alive = Alive](const QVariant& r) {
            if (done && *alive)
                done(r.toString().toStdString());
        });
    }

private:
    QPointer<QWebEngineView> View; // the parent may have freed it already
    std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
};

} // namespace
} // namespace tarvo::platform

// C linkage and default visibility let QLibrary::resolve find the function by its plain name. The
// caller owns the view returned: TBrowser puts it into a unique_ptr.
extern "C" __attribute__((visibility("default"))) tarvo::platform::TBrowserView*
tarvo_make_browser_view(QWidget* parent) {
    return new tarvo::platform::TWebView(parent);
}

extern "C" __attribute__((visibility("default"))) int tarvo_browser_interface() {
    return tarvo::platform::BrowserInterfaceVersion;
}
