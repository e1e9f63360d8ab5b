// The line-type chooser "Typ čáry": the 23 line types with their dash samples in a modal list placed beside
// a point of the screen; the tools call it with the line type they show.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QPoint;

namespace tarvo {

class TFSetTypC : public QDialog {
public:
    static constexpr int RowHeight = 16, NumberWidth = 28, SampleWidth = 111;

    explicit TFSetTypC(QWidget* parent = nullptr);

    int32_t Typcary() const { return FTypcary; }
    // The first write selects the row; every write sets the caption "Typ=%d %s".
    void SetTypcary(int32_t Value);
    // The boundary-kind label of a line type ("(0)normální" …), empty for none.
    static std::string LabelOf(int32_t Typ);
    // The number text of a row: "%2d" and "(%d)" with the label number when the type has one.
    static QString RowText(int32_t Typ);
    // The row's dash sample as drawn into a white cell (red when highlighted).
    static QImage Sample(int32_t Typ, bool Highlighted);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Choose(int32_t Typ);
    int32_t FTypcary = -1;
};

// Opens the chooser at the screen point with the line type (a negative one counts as 0) selected; the type
// chosen, or the given one when the chooser closed without a choice.
int32_t VyberTypCary(int32_t Typ, const QPoint& At);
// Where the chooser of that size goes for the point on a screen of that size: x ≤ 0 gives 2, reaching the
// right edge moves it left to width − size − 2; y ≤ 0 gives 2, reaching the bottom puts it above the point.
QPoint ChooserPlace(const QPoint& At, const QSize& Size, const QSize& Screen);

} // namespace tarvo
