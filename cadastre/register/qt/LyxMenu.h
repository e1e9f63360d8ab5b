// The code lists' choice menus of land kind / use and building type / use pairs as Qt menus.
#pragma once

#include <memory>

class QMenu;
class QWidget;

namespace tarvo {

class TDmLyx;

// A click on a pair or on "Vymazat" raises the module's DruPozVyuz (DruBud) with the item.
std::unique_ptr<QMenu> PopDruPozVyuzMenu(TDmLyx& lyx, QWidget* parent = nullptr);
std::unique_ptr<QMenu> PopTypBudVyuzMenu(TDmLyx& lyx, QWidget* parent = nullptr);

} // namespace tarvo
