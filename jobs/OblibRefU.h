// "Oblíbené referenční výkresy": the list files of favourite reference drawings, each naming a set of
// drawings; the user adds and removes list files and picks the one to use.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace tarvo {

// The open dialog of "Nový".
inline constexpr const char* OblibRefTitle = "Soubory se seznamem referenčních výkresů";
inline constexpr const char* OblibRefExt = "TXT";
inline constexpr const char* OblibRefFilter = "Seznam referenčních výkresů|*.TXT|*.*|*.*";

// The chosen file of the open dialog of "Nový"; none when cancelled.
using TOblibRefOpen = std::function<std::optional<std::string>()>;

class TFOblibRef : public QDialog {
public:
    TFOblibRef(std::vector<std::string> entries, TOblibRefOpen open, QWidget* owner = nullptr);

    QListWidget* ListBox1;
    QPushButton* BtnNovy;
    QPushButton* BtnZrusit;
    QPushButton* BtnOK;

    std::vector<std::string> Entries() const;

private:
    void Novy();
    void Zrusit();
    void PovolZrusit();

    TOblibRefOpen FOpen;
};

// On OK the entries are replaced by the dialog's list and index is the selected line, or 0 when none is
// selected; on cancel both stay. True on OK.
bool NastavOblibene(std::vector<std::string>& entries, int32_t& index, TOblibRefOpen open);

} // namespace tarvo
