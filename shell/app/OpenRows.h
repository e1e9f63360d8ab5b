// The rows of the open table that the program's subsystems serve: own drawings, DGN and DXF drawings.
#pragma once

#include <optional>
#include <string>

namespace tarvo {

class TOpenTable;

void RegisterOpenRows(TOpenTable& table);
// The sheets of drawing registers and sets open through the same rows, read-only; the extent of a tiled
// raster sheet comes from the raster's file.
void BindSheetOpeners(const TOpenTable& table);
// What a shapefile layer asks and tells the user: whether to keep an edited layer's changes ("Dotaz",
// Yes and No, a box closed without a button is No; none while the program ends with nobody to answer, its
// ending dialogs bound) and the messages of a missing table or a failed save.
std::optional<bool> AskSaveShp(const std::string& text);
void ShowShpMessage(const std::string& text);

} // namespace tarvo
