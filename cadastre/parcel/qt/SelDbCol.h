// "Sestavení textu pro vkládání do výkresu QYD ": the label composer. The user composes the labels of
// a result table's records from fixed texts and columns, and chooses their text feature, frame,
// underline, rotation and offsets.
#pragma once

#include "cadastre/parcel/SelDbCol.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTableView;
class QTableWidget;

namespace tarvo {
namespace platform {
class TDataSet;
}
class TDataSetModel;
class TFLyxFeaTx;
class TFVlozXXX_;
class TGdsPoly;

class TFSelDbCollN : public QDialog {
public:
    // The dialog over the table fq, the drawing GDS and the caller's items dtm (edited in place).
    TFSelDbCollN(platform::TDataSet* fq, TGdsPoly* GDS, TMemRec& dtm, QWidget* parent = nullptr);
    ~TFSelDbCollN() override;

    // The toolbar's commands on the selected row.
    void Pridej();
    void Smaz();
    void Posun(int32_t by);
    void SmazVse();
    // A column of the list dropped on a row (a row past the items appends one): on the text column
    // (part 1) the text becomes "column=" and the column the column, on the column column (part 2)
    // only the column.
    void DropColumn(const std::string& column, int32_t row, int32_t part);
    // In-place edits: the text (at most 79 characters) and the column, which must be empty or a field
    // of the table (else a beep and false).
    void SetText(int32_t row, const std::string& text);
    bool SetPol(int32_t row, const std::string& column);
    void SetOddel(int32_t row, int32_t index);
    // The preview of the table's current record; "Nic není vybrano" when empty.
    QString Nahled() const;
    // The rotation typed in gon, and the angle set in radians (normalised, shown in gon).
    void SetRotaceGon(const QString& text);
    double Rotace() const { return frota; }
    void SetRotace(double radians);
    // The label parameters of the controls (on OK).
    TSelDbCollPar Parametry() const;
    // The end of the dialog: on OK the label feature's name is kept; the chooser gets its form back.
    void Zaver(bool ok);

    QListWidget* ListBox1() const { return FListBox1; }
    QTableWidget* LstH() const { return FLstH; }
    QTableView* DBGrid1() const { return FDBGrid1; }
    QLabel* LabResult() const { return FLabResult; }
    QCheckBox* CbxTransp() const { return FTransp; }
    QComboBox* CbxRam() const { return FRam; }
    QComboBox* CbxPodtrzeni() const { return FPodtrzeni; }
    QLineEdit* edRotace() const { return FRotace; }
    QLineEdit* edHoriz() const { return FHoriz; }
    QLineEdit* edVert() const { return FVert; }
    QPushButton* PanFea() const { return FPanFea; }
    TFLyxFeaTx* Chooser() const { return FChooser; }
    std::string feaName;

private:
    TSelDbCollItem& Item(int32_t row);
    // The row as an item: a row past the items appends a new one.
    int32_t ItemAt(int32_t row);
    void ShowItems();
    void ShowPreview();
    void ShowFeature();
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* e) override;

    platform::TDataSet* fq;
    TGdsPoly* GDS;
    TMemRec& dtm;
    TFVlozXXX_* OldForm = nullptr;
    TFLyxFeaTx* FChooser = nullptr;
    double frota = 0;
    bool FShowing = false;
    TDataSetModel* FValues;
    QListWidget* FListBox1;
    QTableWidget* FLstH;
    QTableView* FDBGrid1;
    QLabel* FLabResult;
    QCheckBox* FTransp;
    QComboBox* FRam;
    QComboBox* FPodtrzeni;
    QLineEdit* FRotace;
    QLineEdit* FHoriz;
    QLineEdit* FVert;
    QPushButton* FPanFea;
    QMenu* PmOddel;
};

// Runs the composer modally: on OK par holds the label parameters and the result is whether any item
// exists; on cancel (or without an item table) false with par zeroed.
bool SestavPopis(platform::TDataSet* fq, TGdsPoly* GDS, TMemRec* dtm, TSelDbCollPar& par);

} // namespace tarvo
