/*
 * Lets the user enter a new server and accepts it only after a successful probe. Each edit of the
 * title or URL puts a result code into errTitle or errUrl, colours the field and goes through
 * UpdateCaps, which disables OK again. The probe button needs both codes at -1, and ProbeWmsServer
 * is the one place that enables OK, so OK always refers to the values last probed.
 */
#include "raster/qt/WmsAddSrv.h"

#include "raster/qt/ServerWait.h"
#include "raster/qt/WmsOpen_Rules.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo {

namespace {

// Yellow for an empty field, white for a new value, red for one the list has or cannot hold.
void Colour(QLineEdit* edit, int32_t result) {
    const QColor c = result == -999 ? QColor(Qt::yellow) : result == -1 ? QColor(Qt::white) : QColor(Qt::red);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, c);
    edit->setPalette(p);
}

} // namespace

TFWmsAddSrv::TFWmsAddSrv(const TWmxObjectList& list, QWidget* Parent) : QDialog(Parent), FList(list) {
    setObjectName("FWmsAddSrv");
    setWindowTitle(QString::fromUtf8("Nový WMS server"));
    EdTitle = new QLineEdit(this);
    EdUrl = new QLineEdit("https://", this);
    BtnCaps = new QPushButton("Get Capabilities", this);
    BtnCaps->setToolTip(QString::fromUtf8("Získej schopnosti serveru"));
    LabResult = new QLabel(this);
    BtnOK = new QPushButton("OK", this);
    BtnCancel = new QPushButton("Cancel", this);
    BtnOK->setEnabled(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QString::fromUtf8("Jméno:"), this), 0, 0);
    grid->addWidget(EdTitle, 0, 1, 1, 2);
    grid->addWidget(new QLabel("URL:", this), 1, 0);
    grid->addWidget(EdUrl, 1, 1, 1, 2);
    grid->addWidget(BtnCaps, 2, 1);
    grid->addWidget(LabResult, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    grid->addLayout(buttons, 3, 0, 1, 3);
    resize(460, sizeHint().height());
    connect(EdTitle, &QLineEdit::textChanged, this, [this] { TitleChanged(); });
    connect(EdUrl, &QLineEdit::textChanged, this, [this] { UrlChanged(); });
    connect(BtnCaps, &QPushButton::clicked, this, [this] { ProbeWmsServer(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        JeOK = true;
        accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] {
        JeOK = false;
        reject();
    });
    // The signals have not fired for the starting texts, so both checks run once here to set the
    // colours and the buttons.
    TitleChanged();
    UrlChanged();
}

std::string TFWmsAddSrv::Title() const {
    // The trimmed text is used for the checks and the probe alike, so blanks around a title do not
    // make it a new one.
    return EdTitle->text().trimmed().toStdString();
}

std::string TFWmsAddSrv::Url() const {
    return EdUrl->text().trimmed().toStdString();
}

void TFWmsAddSrv::TitleChanged() {
    const std::string title = Title();
    errTitle = TestServerTitle(FList, title);
    // Only a title that passed the list test is examined further; an empty one keeps -999 and
    // stays yellow, while -2 falls to red.
    if (errTitle == -1 && !ServerTitleAllowed(title))
        errTitle = -2; // would break the server file's sections
    Colour(EdTitle, errTitle);
    UpdateCaps();
}

void TFWmsAddSrv::UrlChanged() {
    errUrl = TestServerUrl(FList, Url());
    Colour(EdUrl, errUrl);
    UpdateCaps();
}

void TFWmsAddSrv::UpdateCaps() {
    BtnCaps->setEnabled(errTitle == -1 && errUrl == -1);
    // Any edit makes an earlier probe worthless, even if the old text is typed back.
    BtnOK->setEnabled(false);
}

void TFWmsAddSrv::ProbeWmsServer() {
    BtnOK->setEnabled(false);
    LabResult->clear();
    // The sizes are reset before the request, so a failed probe leaves zeros and not those of the
    // previous server.
    wMaxPixW = wMaxPixH = 0;
    // The lambda's scope ends the TServerWait before the result is shown. The tarvo:: prefix is
    // needed, because the method of the same name hides the free function here.
    const TWmsProbe probe = [this] {
        const TServerWait wait(*this);
        return tarvo::ProbeWmsServer(Title(), Url());
    }();
    if (!probe.Error.empty()) {
        LabResult->setText(QString::fromStdString(probe.Error));
        return;
    }
    if (!probe.Jtsk)
        return;
    wMaxPixW = probe.MaxPixW;
    wMaxPixH = probe.MaxPixH;
    // A size that is not positive is shown as 4096, but the field keeps the probe's value: 0 and
    // 2048 show "(4096/2048)" while wMaxPixW stays 0.
    LabResult->setText(QString::asprintf("(%d/%d)", wMaxPixW > 0 ? wMaxPixW : 4096, wMaxPixH > 0 ? wMaxPixH : 4096));
    BtnOK->setEnabled(probe.Usable());
}

} // namespace tarvo
