// The data-file editor as the registry's window of command 13: made at the first command and kept.
#pragma once

namespace tarvo {

void BindDatEditWindow();

} // namespace tarvo
