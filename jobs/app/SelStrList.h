// The picker of rows of a string list: the user ticks rows, and the objects of the rows left unticked
// become nil. With it the choosers of work drawings among the open drawing sources.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace tarvo {

class TGDSource;
class TGdsPoly;

// A row of the exchanged list: the shown text and its object; a row is chosen while its object is set.
struct TStrObjRow {
    std::string Text;
    void* Obj = nullptr;
};
using TStrObjList = std::vector<TStrObjRow>;

class TFSelStrList : public QDialog {
public:
    explicit TFSelStrList(QWidget* parent = nullptr);
    // The rows' texts, unticked, the first current; the window as wide as the widest text and "WWW",
    // at most half the screen.
    void SetStrList(const TStrObjList& list);
    bool Ticked(int32_t row) const;

    QListWidget* CheckListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
};

// Shows the rows captioned (else "Vyberte řádky"); the objects of the rows not ticked become nil. The
// close box counts as OK.
void VyberRadky(const std::string& caption, TStrObjList& list);

// Appends the open work drawings (Drawing itself only with include, never skip) to list, each under its
// source name, and lets the user tick them when the list then holds more than one row.
void VyberGdsPolyList(const TGdsPoly* Drawing, bool include, const std::string& caption, TStrObjList& list,
                      const TGDSource* skip = nullptr);
// One work drawing: none without candidates, the one candidate without asking, else the first ticked.
TGdsPoly* VyberGdsPoly(const TGdsPoly* Drawing, bool include, const std::string& caption);

// VyberGdsPolyList on a list of its own: the offered drawings, null where not chosen (the work drawing's
// chooser port).
std::vector<TGdsPoly*> VyberGdsPolyList(const TGdsPoly* Drawing, bool include, const std::string& caption,
                                        const TGDSource* skip);

} // namespace tarvo
