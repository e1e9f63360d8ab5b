// The output file of the windows that write a copy of a DGN drawing: a save dialog that refuses the
// input drawing itself.
#pragma once

#include <optional>
#include <string>

namespace tarvo {

extern const char* const DgnSameName; // "Vstup a výstup musí mít různé jméno"

// The same file, compared without regard to case.
bool SameDgnFile(const std::string& A, const std::string& B);
// "Výstupní DGN" starting in the input's folder; the input's own name shows DgnSameName and is refused.
// Nothing when cancelled or refused.
std::optional<std::string> ChooseDgnOut(const std::string& Input, const std::string& Current);

} // namespace tarvo
