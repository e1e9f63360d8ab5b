// The print wizard in the program: the registry's entry of command 10's window.
#pragma once

namespace tarvo {

void BindPrintWizard();

} // namespace tarvo
