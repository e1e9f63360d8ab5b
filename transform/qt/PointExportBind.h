// The list windows' point export (commands 46, 47, 48, 212) and transformation (105) bound to their
// windows; the start-up binds them once and its test checks what each port is bound to.
#pragma once

#include <string>

namespace tarvo {

class TXyzObj0;

void BindPointExport();

// The export window over the list at the page.
void OtevriExport(TXyzObj0& List, const std::string& Page);
// The page has a line writer (the others' commands stay disabled).
bool MaExportStranu(const std::string& Page);
// The transformation window over the list; its OK transforms the list's selected points.
void OtevriTransformaci(TXyzObj0& List);
// The export goes on after the transformation's OK.
void PokracujExport();

} // namespace tarvo
