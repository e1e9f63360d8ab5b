// The point clipboard on the system clipboard: a block travels as its bytes under its own MIME type.
#pragma once

namespace tarvo {

// Binds SezClipboard() to the application's clipboard.
void BindSezClipboard();

} // namespace tarvo
