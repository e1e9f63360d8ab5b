#include "shell/app/MpMain_Web.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Messages.h"

#include "foundation/DSysUtil_Web.h"
#include "platform/Http.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr const char* Marker = "<div class='Response' id='";

// A browser of the answer alone: no resource is loaded, neither remote nor local.
class TOfflineBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

} // namespace

std::string VendorQuery(const std::string& messageId, const std::string& versionId, const std::string& version) {
    std::string q = "?Product=Tarvo";
    if (!messageId.empty())
        q += "&MessageId=" + platform::HttpEncode(messageId);
    q += "&VersionId=" + platform::HttpEncode(versionId.empty() ? version : versionId);
    return q;
}

std::string VendorPageUrl(const std::string& host, const std::string& query) {
    std::string base = host.find("://") == std::string::npos ? "https://" + host : host;
    if (!base.ends_with('/'))
        base += '/';
    return base + "MyMessages.php" + query;
}

bool ReadVendorAnswer(const std::string& answer, std::string& messageId, std::string& versionId) {
    const size_t at = answer.find(Marker);
    if (at == std::string::npos)
        return false;
    std::string id = answer.substr(at + std::char_traits<char>::length(Marker), 60);
    id = id.substr(0, id.find('\''));
    for (size_t p = 0; p <= id.size();) {
        size_t e = id.find(';', p);
        if (e == std::string::npos)
            e = id.size();
        const std::string pair = id.substr(p, e - p);
        const size_t colon = pair.find(':');
        if (colon != std::string::npos) {
            const std::string name = pair.substr(0, colon), value = pair.substr(colon + 1);
            if (name == "MessId")
                messageId = value;
            else if (name == "Version")
                versionId = value;
        }
        p = e + 1;
    }
    return true;
}

void ZjistiWeb(TVendorState& st) {
    if (st.Host.empty())
        return;
    auto protocol = [&st](const std::string& text) {
        if (st.Protocol)
            st.Protocol(text);
    };
    try {
        const TVendorPorts& ports = VendorPorts();
        const std::string answer = ports.Get(VendorPageUrl(st.Host, VendorQuery(st.MessageId, st.VersionId, st.Version)));
        if (!ReadVendorAnswer(answer, st.MessageId, st.VersionId))
            return;
        try {
            if (ports.Show)
                ports.Show(answer);
        } catch (const std::exception& e) {
            protocol(std::string("Exception ") + e.what());
        }
    } catch (...) {
        protocol("ZjistiWeb:except");
    }
}

void ZjistiWeb(TMainPom& pom) {
    TVendorState st{pom.MessageHost, pom.MessageId, pom.VersionId, pom.Version,
                    [&pom](const std::string& text) { pom.AddPrn(1, text); }};
    ZjistiWeb(st);
    pom.MessageId = st.MessageId;
    pom.VersionId = st.VersionId;
}

void ZobrazHtml(QWidget* parent, const std::string& html) {
    QDialog d(parent);
    d.setObjectName("ZobrazHtml");
    d.setWindowTitle("Upozornění z webu");
    d.resize(600, 500);
    auto* layout = new QVBoxLayout(&d);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browser = new TOfflineBrowser(&d);
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    browser->setHtml(QString::fromStdString(html));
    layout->addWidget(browser, 1);
    auto* panel = new QWidget(&d);
    panel->setFixedHeight(40);
    auto* row = new QHBoxLayout(panel);
    row->addStretch(1);
    auto* ok = new QPushButton("OK", panel);
    ok->setObjectName("OkButton");
    ok->setFixedWidth(120);
    row->addWidget(ok);
    layout->addWidget(panel);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    QTimer::singleShot(300, ok, [ok] { ok->setFocus(); });
    ExecDialog(d);
}

} // namespace tarvo
