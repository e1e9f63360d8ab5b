// "Definice indexu": one index tag of the dBASE structure editor, on one field or an expression, and
// the tag's name asked on its own panel.
#pragma once

#include <QDialog>

#include <cstdint>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tarvo {

class TDb4Create;

class TFDbfIndex : public QDialog {
public:
    TFDbfIndex(TDb4Create& Db, int32_t Ind, QWidget* Parent = nullptr);

    bool ExpressionMode() const;
    void SetExpressionMode(bool On);
    void FieldClick(int Row);
    void BtnOKClick();
    void BtnTagOKClick();
    void BtnTagStornoClick();

    TDb4Create& db;
    int32_t ind;
    QListWidget* ListBox1 = nullptr; // "Seznam dostupných polí"
    QRadioButton* RbPole = nullptr;
    QRadioButton* RbVyraz = nullptr;
    QLineEdit* EdPole = nullptr;
    QLineEdit* EdVyraz = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnStorno = nullptr;
    QGroupBox* PnTag = nullptr;
    QLineEdit* EdTag = nullptr;
    QPushButton* BtnTagOK = nullptr;
    QPushButton* BtnTagStorno = nullptr;

private:
    void UpdateButtons();
    QGroupBox* FBody = nullptr;
};

} // namespace tarvo
