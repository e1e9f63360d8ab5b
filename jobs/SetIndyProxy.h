// "Nastavení PROXY": the proxy server through which the program reaches the internet. The dialog
// works on a copy of the settings in force and hands it to the owner's setter only when a value
// differs from them.
#pragma once

#include "foundation/DSysUtil_Records.h" // TIndyProxyRec

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

// The system's proxy as a list text "HTTP=host:port": https_proxy, then http_proxy of the environment,
// then the desktop's HTTP proxy as Qt finds it; none when no proxy is set.
std::optional<std::string> SystemProxyList();

struct TSystemProxy {
    bool On = false;
    std::string Server; // upper-cased
    int32_t Port = 0;
};
// The HTTP proxy of a list text: the part after "HTTP=" up to a blank, else the whole list, split at
// its first ":"; without a port the port is 80. Off without a list.
TSystemProxy ParseProxyList(const std::optional<std::string>& list);

class TPasswordDlg : public QDialog {
public:
    using TSetter = std::function<void(const TIndyProxyRec&)>;
    TPasswordDlg(const TIndyProxyRec& inForce, const TSystemProxy& system, TSetter setter,
                 QWidget* owner = nullptr);

    QCheckBox* cbxInternet; // the system's proxy state, always disabled
    QCheckBox* cbxUseProxy; // "Použit PROXY"
    QLineEdit* edServer;
    QLineEdit* edPort;
    QLineEdit* edUser;
    QLineEdit* edPassword;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void Povol();
    void Potvrd();

    const TIndyProxyRec& FInForce;
    TIndyProxyRec FRec; // the dialog's copy
    TSetter FSetter;
    QLabel *FLabServer, *FLabPort, *FLabUser, *FLabPassword;
    QGroupBox* FAuth;
};

} // namespace tarvo
