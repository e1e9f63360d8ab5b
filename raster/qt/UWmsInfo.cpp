/*
 * Keeps the prepared answers in sth and a tab bar beside it, so that a tab's index is also the
 * index of its answer. AddInfo extends both and Clear empties both, with the tab bar's signals
 * blocked meanwhile; otherwise a change of tab runs ShowTab, which decodes the answer and hands it
 * to the browser. The browser does not follow links itself: a click goes through LinkClicked to
 * OpenLink, and the resources a page names pass TInfoBrowser's check of the style folder.
 */
#include "raster/qt/UWmsInfo.h"

#include "foundation/qt/QtLoops.h"
#include "raster/UWmsInfoHtml.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStringDecoder>
#include <QTabBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// A browser of answers: local files only from the style folder, nothing from the network.
class TInfoBrowser : public QTextBrowser {
public:
    TInfoBrowser(QString styleDir, QWidget* parent) : QTextBrowser(parent), FStyleDir(std::move(styleDir)) {}

    // A local file URL gives its own path and a name without a scheme is sought in the style
    // folder. A web address matches neither branch, so path stays empty and nothing is returned.
    QVariant loadResource(int, const QUrl& name) override {
        if (FStyleDir.isEmpty())
            return {};
        QString path;
        if (name.isLocalFile())
            path = name.toLocalFile();
        else if (name.scheme().isEmpty())
            path = QDir(FStyleDir).filePath(name.path());
        // Canonical paths have links and ".." resolved, so "../x.css" is judged by where it really
        // leads; a missing file gives an empty string. The "/" added to root keeps a sibling
        // folder "style2" from passing for "style".
        const QString file = QFileInfo(path).canonicalFilePath();
        const QString root = QFileInfo(FStyleDir).canonicalFilePath();
        if (file.isEmpty() || root.isEmpty() || !file.startsWith(root + "/"))
            return {};
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QVariant(f.readAll()) : QVariant();
    }

private:
    QString FStyleDir;
};

// The page's text in the character set it declares, UTF-8 when it declares none.
QString PageText(const std::string& bytes) {
    const QByteArray data = QByteArray::fromStdString(bytes);
    QStringDecoder decoder = QStringDecoder::decoderForHtml(data);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(data);
}

} // namespace

TFWmsInfo::TFWmsInfo(std::string styleDir, QWidget* Parent) : QWidget(Parent, Qt::Window) {
    setObjectName("FWmsInfo");
    setWindowTitle("Wms info");
    setAttribute(Qt::WA_QuitOnClose, false); // a tool window: the program ends with its main window
    resize(520, 600);
    TabSet1 = new QTabBar(this);
    TabSet1->setExpanding(false);
    WebBrowser1 = new TInfoBrowser(QString::fromStdString(styleDir), this);
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setOpenExternalLinks(false);
    WebBrowser1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QString::fromUtf8("Náhled tisku"), this, [this] { PrintPreview(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TabSet1);
    layout->addWidget(WebBrowser1, 1);
    OpenLink = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int i) { ShowTab(i); });
    connect(WebBrowser1, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { LinkClicked(url); });
    connect(WebBrowser1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowMenu(at); });
}

TFWmsInfo::~TFWmsInfo() = default;

void TFWmsInfo::Clear() {
    // Unblocked, removing the current tab would run ShowTab while sth still holds the answers, and
    // load pages that are about to go.
    const QSignalBlocker quiet(TabSet1);
    while (TabSet1->count() > 0)
        TabSet1->removeTab(TabSet1->count() - 1);
    sth.clear();
    WebBrowser1->clear();
}

void TFWmsInfo::AddInfo(std::string answer, const std::string& caption) {
    sth.push_back(PrepareWmsInfo(std::move(answer)));
    {
        // The first tab added becomes current by itself, later ones through setCurrentIndex. Both
        // signals are held back, and ShowTab is called once below for either case.
        const QSignalBlocker quiet(TabSet1);
        TabSet1->setCurrentIndex(TabSet1->addTab(QString::fromStdString(caption)));
    }
    ShowTab(TabSet1->currentIndex());
    show();
}

void TFWmsInfo::ShowTab(int index) {
    if (index < 0 || static_cast<size_t>(index) >= sth.size()) {
        WebBrowser1->clear();
        return;
    }
    WebBrowser1->setHtml(PageText(sth[static_cast<size_t>(index)]));
}

void TFWmsInfo::LinkClicked(const QUrl& url) {
    // Other schemes, and a bare "#part" that has none, are ignored.
    const QString scheme = url.scheme().toLower();
    if ((scheme == "http" || scheme == "https") && OpenLink)
        OpenLink(url);
}

void TFWmsInfo::ShowMenu(const QPoint& at) {
    PopupMenu1->popup(WebBrowser1->viewport()->mapToGlobal(at));
}

void TFWmsInfo::PrintPreview() {
    QPrinter printer;
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* p) { WebBrowser1->document()->print(p); });
    ExecDialog(preview);
}

void TFWmsInfo::hideEvent(QHideEvent* Event) {
    QWidget::hideEvent(Event);
    if (OnHide)
        OnHide();
}

} // namespace tarvo
