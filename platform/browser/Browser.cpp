#include "platform/browser/Browser.h"

#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace tarvo::platform {

struct TBrowser::TImpl {
    QWebEngineView* View = nullptr;
    bool Loading = false;
};

TBrowser::TBrowser(QWidget* parent) : F(std::make_unique<TImpl>()) {
    F->View = new QWebEngineView(parent);
    F->View->setObjectName("WebBr1");
    QObject::connect(F->View, &QWebEngineView::loadStarted, [this] { F->Loading = true; });
    QObject::connect(F->View, &QWebEngineView::loadFinished, [this](bool ok) {
        F->Loading = false;
        if (OnLoadFinished)
            OnLoadFinished(ok);
    });
}

TBrowser::~TBrowser() = default;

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
    F->View->page()->runJavaScript(QString::fromStdString(script), [done](const QVariant& r) {
        if (done)
            done(r.toString().toStdString());
    });
}

} // namespace tarvo::platform
