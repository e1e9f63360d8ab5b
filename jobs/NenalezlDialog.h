// The small "Info" window the data editor shows when a search finds nothing: the searched text over
// "nenalezen !".
#pragma once

#include <QDialog>

#include <string>

class QLabel;

namespace tarvo {

class TdlgNenalezen : public QDialog {
public:
    explicit TdlgNenalezen(QWidget* owner = nullptr);

    QLabel* PanKec; // the searched text
};

// Shows the window with the text (its panel as wide as the text + 4 pixels) modally, after a beep.
void ZobrazNenalezeno(QWidget* owner, const std::string& text);

} // namespace tarvo
