// The other open coordinate lists of a work drawing's broker, and the chooser "Zvolte druhý seznam
// souřadnic" of one of them.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

namespace tarvo {

class TGdsPoly;
class TXyzObj0;

// A list and how the chooser names it: the file of a list layer, the drawing's file with ".xyz" for the
// list of a work drawing.
struct TJinySeznam {
    TXyzObj0* List = nullptr;
    std::string Name;
};

// The lists of list layers and of work drawings, each once, the drawing's own left out.
std::vector<TJinySeznam> JineSeznamy(const TGdsPoly& g);

class TFVyb2Sez : public QDialog {
public:
    explicit TFVyb2Sez(const std::vector<TJinySeznam>& seznamy, QWidget* parent = nullptr);
    // The selected item; -1 without one.
    int32_t Vybrany() const;

    QListWidget* ListBox1 = nullptr;
};

// The second list: none (told "Není otevřen další seznam souřadnic") when there is no other, the only one
// without asking, else the user's choice (none when the chooser is not confirmed).
TXyzObj0* VyberDruhySeznam(const TGdsPoly& g);

} // namespace tarvo
