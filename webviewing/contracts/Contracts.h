// The start-up and shut-down steps of the office's service contracts, the modules in their order.
#pragma once

#include <string>

namespace tarvo::contracts {

// Registers every module once under the office's base URI.
void RegisterServiceContracts(const std::string& baseUri);
// Resets the modules' once-only guards; nothing is unregistered.
void ResetServiceContracts();

} // namespace tarvo::contracts
