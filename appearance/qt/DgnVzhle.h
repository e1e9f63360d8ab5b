// "Nastavení vzhledu": the user-appearance entries of a DGN drawing in a grid, with their switches and names,
// the entry editor on a double click, and the appearance files ".dgv" read, written and made the drawing's
// default.
#pragma once

#include "shell/ShellDialogs.h" // TFileDialogSpec

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;
class QTableWidget;

namespace tarvo {

class TGDSource;
class TGdsDgn;

class TFNastVzhled : public QDialog {
public:
    explicit TFNastVzhled(TGdsDgn& gds);

    // The grid from the table.
    void Ukaz();
    // "Načíst", "Uložit", "Názvy z FEA ", "Zrušit jako výchozí".
    void Nacist();
    void Ulozit();
    void NazvyZFea();
    void ZrusitVychozi();
    // The entry editor on a row.
    void Edituj(int row);

    TGdsDgn& FGds;
    bool JeCo = false; // the table had entries when shown
    std::string jmf;   // the last appearance file

    QTableWidget* Grid = nullptr;
    QLabel* Panel = nullptr;
    QPushButton* BtnOK = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // After a file was read or written: asked whether it becomes the drawing's default.
    void Vychozi(const std::string& name);
    std::string Slozka() const;
    TFileDialogSpec DgvSpec(const char* filter) const;
    bool FPlnim = false; // the grid is being filled
};

// The appearance list of the source when it is a DGN drawing; nothing otherwise.
void NastavVzhledDgn(TGDSource* gds);

} // namespace tarvo
