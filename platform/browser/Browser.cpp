#include "platform/browser/Browser.h"

#include "platform/browser/BrowserView.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QOpenGLContext>
#include <QPointer>

// Qt's own setter of the context every other shares with (what Qt::AA_ShareOpenGLContexts makes at the
// application's construction); exported by Qt Gui, declared in its private headers only.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace tarvo::platform {
namespace {

QOpenGLContext*& SharedContext() {
    static QOpenGLContext* context = nullptr;
    return context;
}

void FreeSharedContext() {
    qt_gl_set_global_share_context(nullptr);
    delete SharedContext();
    SharedContext() = nullptr;
}

// WebEngine draws through the GL context every other one shares with, which it makes itself only when it
// is loaded before the application object. Loaded later, it takes the one made here, before its library
// loads; it needs the context even where none can be created (a display without GL: it then composes in
// software). The 3D window's views share nothing, so one made before still works.
void ShareGlContexts() {
    if (QOpenGLContext::globalShareContext())
        return;
    SharedContext() = new QOpenGLContext;
    SharedContext()->create();
    qt_gl_set_global_share_context(SharedContext());
    qAddPostRoutine(FreeSharedContext);
}

// The module's maker, kept once the module is loaded: it stays, WebEngine cannot be unloaded. A failed
// load is not kept: a browser made later tries again. Empty on success, else why it failed.
std::string LoadEngine(const std::string& moduleFile, TMakeBrowserView& make) {
    static std::string loadedFile;
    static TMakeBrowserView loaded = nullptr;
    if (moduleFile.empty() || !QFileInfo::exists(QString::fromStdString(moduleFile)))
        return "Prohlížeč nelze spustit: chybí soubor " + std::string(BrowserModuleName);
    if (!loaded || moduleFile != loadedFile) {
        ShareGlContexts();
        QLibrary lib(QString::fromStdString(moduleFile));
        if (!lib.load())
            return "Prohlížeč nelze spustit: " + lib.errorString().toStdString();
        // A module of another build (another version of the view) is refused before anything of it runs.
        const auto version = reinterpret_cast<TBrowserInterface>(lib.resolve(BrowserInterfaceSymbol));
        if (!version || version() != BrowserInterfaceVersion)
            return "Prohlížeč nelze spustit: " + moduleFile + " je jiné verze než program";
        const auto found = reinterpret_cast<TMakeBrowserView>(lib.resolve(MakeBrowserViewSymbol));
        if (!found)
            return "Prohlížeč nelze spustit: " + lib.errorString().toStdString();
        loaded = found;
        loadedFile = moduleFile;
    }
    make = loaded;
    return {};
}

} // namespace

std::string BrowserModuleFile() {
    return QCoreApplication::applicationDirPath().toStdString() + "/" + BrowserModuleName;
}

struct TBrowser::TImpl {
    std::unique_ptr<TBrowserView> View;
    QPointer<QLabel> Message; // in place of the view when the engine is missing
    std::string Error;
    bool Loading = false;
};

TBrowser::TBrowser(QWidget* parent, const std::string& moduleFile) : F(std::make_unique<TImpl>()) {
    TMakeBrowserView make = nullptr;
    F->Error = LoadEngine(moduleFile, make);
    if (!make) {
        F->Message = new QLabel(QString::fromStdString(F->Error), parent);
        F->Message->setAlignment(Qt::AlignCenter);
        F->Message->setWordWrap(true);
        return;
    }
    F->View.reset(make(parent));
    F->View->OnLoadStarted = [this] { F->Loading = true; };
    F->View->OnLoadFinished = [this](bool ok) {
        F->Loading = false;
        if (OnLoadFinished)
            OnLoadFinished(ok);
    };
}

// The view goes with the browser, so nothing it reports later finds the browser's owner gone.
TBrowser::~TBrowser() {
    F->View.reset();
    delete F->Message.data();
}

QWidget* TBrowser::Widget() const {
    return F->View ? F->View->Widget() : F->Message.data();
}

const std::string& TBrowser::Error() const {
    return F->Error;
}

void TBrowser::Navigate(const std::string& url) {
    if (!F->View)
        return;
    F->Loading = true;
    F->View->Navigate(url);
}

void TBrowser::Stop() {
    if (F->View)
        F->View->Stop();
    F->Loading = false;
}

void TBrowser::Back() {
    if (F->View)
        F->View->Back();
}

void TBrowser::Reload() {
    if (F->View)
        F->View->Reload();
}

bool TBrowser::Loading() const {
    return F->Loading;
}

std::string TBrowser::Url() const {
    return F->View ? F->View->Url() : std::string();
}

void TBrowser::RunScript(const std::string& script, std::function<void(const std::string&)> done) {
    if (F->View)
        F->View->RunScript(script, std::move(done));
}

} // namespace tarvo::platform
