// "Výběr mapového listu pro popisku GP": the active map view's picture, on which the surveyor presses the
// point whose map sheet the plan's label names.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TGDView;

class TSelMLForm : public QDialog {
public:
    // The view's picture and its sheets named by sheetOf (the sheet of a map point, empty for none).
    TSelMLForm(const TGDView& view, std::function<std::string(const TDPoint&)> sheetOf, QWidget* parent);

    // The map point under a position of the picture.
    TDPoint PointAt(const QPoint& pos) const;
    // The pointer over the picture: the panel shows the point and its sheet; a press of the left button
    // takes the sheet into the edit (moving on changes the edit no more).
    void Pohyb(const QPoint& pos);
    void Stisk(const QPoint& pos);

    QWidget* PaintBox1 = nullptr;
    QLineEdit* Edit1 = nullptr; // the chosen sheet
    QPushButton* btnOK = nullptr;
    QLabel* Panel1 = nullptr;
    int GH = 0, GW = 0; // the picture's size in the view's pixels

private:
    const TGDView& FView;
    std::function<std::string(const TDPoint&)> FSheetOf;
};

} // namespace tarvo
