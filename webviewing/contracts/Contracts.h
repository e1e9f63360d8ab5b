// The start-up and shut-down steps of the office's service contracts, the modules in their order: search
// and code lists before the program's other start-up steps, account, reports and the geometric plan after
// them.
#pragma once

#include <string>

namespace tarvo::contracts {

// The modules that register first, each once, under the office's base URI.
void RegisterLeadingContracts(const std::string& baseUri);
// The modules that register once the other start-up steps have run.
void RegisterTrailingContracts(const std::string& baseUri);
// The shut-down steps, each of its modules in the reverse order of their start-up: their once-only
// guards reset; nothing is unregistered.
void ResetTrailingContracts();
void ResetLeadingContracts();

} // namespace tarvo::contracts
