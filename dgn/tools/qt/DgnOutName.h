// The output file of the windows that write a copy of a DGN drawing: a save dialog that refuses the
// input drawing itself.
#pragma once

#include <optional>
#include <string>

#include <cstdint>

class QComboBox;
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

// The row of the parcel-text tools: "&Typ databáze" with the eight linkage types (item DefaultType
// chosen), "Číslo &entity" (1 to 65535, "1") and a third number field of its caption and range.
struct TDgnLinkRow {
    QHBoxLayout* Row = nullptr;
    QComboBox* Typ = nullptr;
    QLineEdit* Entity = nullptr;
    QLineEdit* Third = nullptr;
};
TDgnLinkRow DgnLinkRow(QWidget* Parent, const char* ThirdCaption, int ThirdLo, int ThirdHi,
                       int DefaultType = 0);
// The linkage type word of the chosen item.
uint16_t DgnLinkType(const QComboBox& Typ);

} // namespace tarvo
