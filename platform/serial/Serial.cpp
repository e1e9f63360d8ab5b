#include "platform/serial/Serial.h"

#include <QSerialPort>
#include <QSerialPortInfo>

namespace tarvo::platform {

std::string FlowControlText(TFlowControl f) {
    switch (f) {
    case TFlowControl::None:
        return "None";
    case TFlowControl::Software:
        return "Software";
    default:
        return "Hardware";
    }
}

TFlowControl FlowControlOf(std::string_view text) {
    if (text == "None")
        return TFlowControl::None;
    if (text == "Software")
        return TFlowControl::Software;
    return TFlowControl::Hardware;
}

struct TSerialPort::TImpl {
    QSerialPort Port;
};

TSerialPort::TSerialPort() : FImpl(std::make_unique<TImpl>()) {
    QObject::connect(&FImpl->Port, &QSerialPort::readyRead, [this] {
        const QByteArray bytes = FImpl->Port.readAll();
        if (OnData && !bytes.isEmpty())
            OnData(std::string_view(bytes.constData(), size_t(bytes.size())));
    });
}

TSerialPort::~TSerialPort() {
    Close();
}

bool TSerialPort::Open(const std::string& device, int32_t baudRate, TFlowControl flow, std::string* error) {
    Close();
    QSerialPort& p = FImpl->Port;
    p.setPortName(QString::fromStdString(device));
    p.setBaudRate(baudRate);
    p.setDataBits(QSerialPort::Data8);
    p.setParity(QSerialPort::NoParity);
    p.setStopBits(QSerialPort::OneStop);
    p.setFlowControl(flow == TFlowControl::None       ? QSerialPort::NoFlowControl
                     : flow == TFlowControl::Software ? QSerialPort::SoftwareControl
                                                      : QSerialPort::HardwareControl);
    if (p.open(QIODevice::ReadOnly)) {
        p.setDataTerminalReady(false);
        return true;
    }
    if (error)
        *error = p.errorString().toStdString();
    return false;
}

void TSerialPort::Close() {
    if (FImpl->Port.isOpen())
        FImpl->Port.close();
}

bool TSerialPort::IsOpen() const {
    return FImpl->Port.isOpen();
}

std::vector<std::string> TSerialPort::Ports() {
    std::vector<std::string> names;
    for (const QSerialPortInfo& i : QSerialPortInfo::availablePorts())
        names.push_back(i.systemLocation().toStdString());
    return names;
}

} // namespace tarvo::platform
