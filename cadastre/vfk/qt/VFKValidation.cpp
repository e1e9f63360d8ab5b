#include "cadastre/vfk/qt/VFKValidation.h"

#include "cadastre/vfk/VFKValid.h"
#include "cadastre/vfk/VfkPorts.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Messages.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo {

TVFKValidation::TVFKValidation(const std::string& fileName, QWidget* parent)
    : QDialog(parent), FPrevod(std::make_unique<TVfkOdpseudonymizace>(fileName)) {
    setWindowTitle(QString::fromUtf8("Validace VFK s pseudonymizovanými daty"));
    auto* layout = new QVBoxLayout(this);
    FMemo1 = new QPlainTextEdit(this);
    FMemo1->setReadOnly(true);
    FPanel1 = new QLabel(this);
    FButton3 = new QPushButton(QStringLiteral("OK"), this);
    FButton3->hide();
    layout->addWidget(FMemo1, 1);
    layout->addWidget(FPanel1);
    layout->addWidget(FButton3, 0, Qt::AlignRight);
    resize(640, 420);
    connect(FButton3, &QPushButton::clicked, this, [this] { close(); });
    FPrevod->OnPanel = [this](const std::string& text) { FPanel1->setText(QString::fromStdString(text)); };
    FPrevod->OnProtokol = [this] { ShowProtocol(); };
    FPrevod->OnPump = platform::PumpEvents;
    FTimer1 = new QTimer(this);
    FTimer1->setSingleShot(true);
    FTimer1->setInterval(500);
    connect(FTimer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    FTimer1->start();
}

TVFKValidation::~TVFKValidation() = default;

void TVFKValidation::ShowProtocol() {
    QString text;
    for (const std::string& l : FPrevod->Memo1)
        text += QString::fromStdString(l) + '\n';
    FMemo1->setPlainText(text);
}

void TVFKValidation::Timer1Timer() {
    const std::string url = VfkPorts().RelayUrl ? VfkPorts().RelayUrl() : std::string();
    TVfkHttpRelay relay(url);
    if (!FPrevod->Start(&relay))
        return; // no account: the window stays without OK
    FButton3->show();
    FButton3->setFocus();
}

void TVFKValidation::closeEvent(QCloseEvent* event) {
    FTimer1->stop();
    FPrevod->Zavri();
    QDialog::closeEvent(event);
}

int32_t OdpseudonymizujVFK(const std::string& fileName) {
    TVFKValidation w(fileName);
    ExecDialog(w);
    return 0;
}

} // namespace tarvo
