// The work drawing's template filler of workbooks, served by the reports' workbook filler.
#pragma once

#include <memory>

namespace tarvo {

class TXlsFiller;

std::unique_ptr<TXlsFiller> NewXlsFiller();

} // namespace tarvo
