// "Export Excel": the selected points of a coordinate list written for print as the list of a survey
// sketch (ZPMZ) or of a geometric plan, into a workbook made from the program's template.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QSpinBox;
class QWidget;

namespace tarvo {

class TXyzObj0;

class TFSezTiskXls : public QDialog {
public:
    TFSezTiskXls(TXyzObj0& List, QWidget* Parent = nullptr);

    // The output file for the proposed name, empty when the user cancels; the save dialog unless
    // replaced.
    std::function<std::string(const std::string& Navrh)> VyberVystup;
    // Shows a failure of the export; the program's message unless replaced.
    std::function<void(const std::string& Text)> Message;

    void BtnStartClick();

    QButtonGroup* RadioGroup1 = nullptr; // 0 ZPMZ, 1 geometric plan
    QWidget* PanGP = nullptr;
    QSpinBox* edGpZpmz = nullptr;
    QCheckBox* CBxKec = nullptr;
    QPushButton* BtnStart = nullptr;

private:
    void RadioGroup1Click();

    TXyzObj0& FXYZ;
};

// Opens the window modally over the list; the binding of the list window's "Excel (XLS pro tisk)".
void SezTiskXls(TXyzObj0& List);

} // namespace tarvo
