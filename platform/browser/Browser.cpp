#include "platform/browser/Browser.h"

#include <QPointer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace tarvo::platform {

struct TBrowser::TImpl {
    QPointer<QWebEngineView> View; // the parent may have freed it already
    bool Loading = false;
    // Cleared when the browser goes: what the view still reports while it is torn down reaches no one.
    std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
};

TBrowser::TBrowser(QWidget* parent) : F(std::make_unique<TImpl>()) {
    F->View = new QWebEngineView(parent);
    F->View->setObjectName("WebBr1");
    QObject::connect(F->View, &QWebEngineView::loadStarted, F->View, [this] {
        if (*F->Alive)
            F->Loading = true;
    });
    QObject::connect(F->View, &QWebEngineView::loadFinished, F->View, [this](bool ok) {
        if (!*F->Alive)
            return;
        F->Loading = false;
        if (OnLoadFinished)
            OnLoadFinished(ok);
    });
}

// The view goes with the browser, so nothing it reports later finds the browser's owner gone.
TBrowser::~TBrowser() {
    *F->Alive = false;
    delete F->View.data();
}

QWidget* TBrowser::Widget() const {
    return F->View;
}

void TBrowser::Navigate(const std::string& url) {
    F->Loading = true;
    F->View->setUrl(QUrl(QString::fromStdString(url)));
}

void TBrowser::Stop() {
    F->View->stop();
    F->Loading = false;
}

void TBrowser::Back() {
    F->View->back();
}

void TBrowser::Reload() {
    F->View->reload();
}

bool TBrowser::Loading() const {
    return F->Loading;
}

std::string TBrowser::Url() const {
    return F->View->url().toString().toStdString();
}

void TBrowser::RunScript(const std::string& script, std::function<void(const std::string&)> done) {
    F->View->page()->runJavaScript(QString::fromStdString(script),
                                   [done, alive = F->Alive](const QVariant& r) {
                                       if (done && *alive)
                                           done(r.toString().toStdString());
                                   });
}

} // namespace tarvo::platform
