// "Export Excel": the selected points of a coordinate list written for print as the list of a survey
// sketch (ZPMZ) or of a geometric plan, into a workbook made from the program's template.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

namespace tarvo {

class TFile_Rec;
class TXyzObj0;

class TFSezTiskXls : public QDialog {
public:
    TFSezTiskXls(TXyzObj0& List, QWidget* Parent = nullptr);

    // The output file for the proposed name, empty when the user cancels; the save dialog unless
    // replaced.
    std::function<std::string(const std::string& Navrh)> VyberVystup;
    // Shows a failure of the export; the program's message unless replaced.
    std::function<void(const std::string& Text)> Message;

    // Point-label mode: the records of the labels' listing (TNovPcbBodA_2) are exported in place of the
    // selected points, with their notes when APoznamky.
    void SetTiskPCB(TFile_Rec& Value, bool APoznamky);
    void BtnStartClick();

    QButtonGroup* RadioGroup1 = nullptr; // 0 ZPMZ, 1 geometric plan
    QWidget* PanGP = nullptr;
    QLabel* LabGpZpmz = nullptr;
    QSpinBox* edGpZpmz = nullptr;
    QCheckBox* CBxKec = nullptr;
    QPushButton* BtnStart = nullptr;

private:
    void RadioGroup1Click();

    TXyzObj0& FXYZ;
    TFile_Rec* fs = nullptr; // point-label mode; not owned
    bool FPoznamka = false;
};

// Opens the window modally over the list; the binding of the list window's "Excel (XLS pro tisk)".
void SezTiskXls(TXyzObj0& List);
// Opens it modally in point-label mode with the kind chosen (a plan when GP) and fixed; the binding of
// the point-label tool's "XLS" box.
void SezTiskXlsPcb(TXyzObj0& List, TFile_Rec& Zaznamy, bool GP, bool Poznamky);

} // namespace tarvo
