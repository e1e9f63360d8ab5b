// "Nový WMS server": the title and address of a new WMS server, each coloured by whether the list has it
// already, and the probe of its capabilities, which must offer S-JTSK before OK is enabled.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TWmxObjectList;

class TFWmsAddSrv : public QDialog {
public:
    explicit TFWmsAddSrv(const TWmxObjectList& list, QWidget* Parent = nullptr);

    std::string Title() const;
    std::string Url() const;
    // Runs the probe of the entered server ("Get Capabilities").
    void ProbeWmsServer();

    int32_t errTitle = -999, errUrl = -1; // -999 empty, -1 new, else the record that has it
    bool JeOK = false;
    int32_t wMaxPixW = 0, wMaxPixH = 0; // the server's largest image, 0 when the probe found none

    QLineEdit* EdTitle = nullptr;
    QLineEdit* EdUrl = nullptr;
    QPushButton* BtnCaps = nullptr; // "Get Capabilities"
    QLabel* LabResult = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;

private:
    void TitleChanged();
    void UrlChanged();
    void UpdateCaps();

    const TWmxObjectList& FList;
};

} // namespace tarvo
