// The output file of the windows that write a copy of a DGN drawing: a save dialog that refuses the
// input drawing itself.
#pragma once

#include <optional>
#include <string>

class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace tarvo {

extern const char* const DgnSameName; // "Vstup a výstup musí mít různé jméno"

// The same file, compared without regard to case.
bool SameDgnFile(const std::string& A, const std::string& B);
// "Výstupní DGN" starting in the input's folder; the input's own name shows DgnSameName and is refused.
// Nothing when cancelled or refused.
std::optional<std::string> ChooseDgnOut(const std::string& Input, const std::string& Current);

// The row "&Výstupní soubor" (or Caption) with its entry (returned) and the chooser button; the input's own
// name is cleared when offered.
QLineEdit* DgnOutRow(QWidget* Parent, const std::string& Input, QHBoxLayout*& Row,
                     const char* Caption = "&Výstupní soubor");
// The entry's name as the copy is written (DgnVystupniJmeno); nothing, with DgnSameName shown, for the
// input itself.
std::optional<std::string> DgnOutForOK(const QLineEdit& OutName, const std::string& Input);

} // namespace tarvo
