// The other open coordinate lists of a work drawing's broker, and the chooser "Zvolte druhý seznam
// souřadnic" of one of them.
#pragma once

#include <QDialog>

#include <cstdint>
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
// The list of that open number (TXyzObj0::Otevreni) among them; none when it has closed.
TXyzObj0* JinySeznam(const TGdsPoly& g, uint64_t otevreni);

class TFVyb2Sez : public QDialog {
public:
    explicit TFVyb2Sez(const std::vector<TJinySeznam>& seznamy, QWidget* parent = nullptr);
    // The selected item; -1 without one.
    int32_t Vybrany() const;

    QListWidget* ListBox1 = nullptr;
};

// The second list by its open number: 0 (told "Není otevřen další seznam souřadnic") when there is no
// other, the only one without asking, else the user's choice (0 when the chooser is not confirmed). The
// chooser runs a loop that may close the drawing or the list: look the list up again (JinySeznam) and
// only while the drawing is still there.
uint64_t VyberDruhySeznam(const TGdsPoly& g);
// The message for a second list that is not (or no longer) open.
inline constexpr char NeniDalsiSeznam[] = "Není otevřen další seznam souřadnic";

} // namespace tarvo
