// The selection definition of a drawing source: it points to the program's two shared definitions
// (own drawings and DGN drawings), which come with the selection work.
#pragma once

namespace tarvo {

class TSelDefClass {};

} // namespace tarvo
