// The start-up and shut-down of the technical-map modules: the WS-Security header and the service type
// modules, each registering its types once per process.
#pragma once

namespace tarvo::techmap {

// Each module's start-up in the modules' order: the header, the subject-reading types, then the contracts
// of data-set production, validation, documentation receipt and infrastructure editing. When one fails,
// those started and the failed one shut down, last first, and its exception passes on.
void StartModules();
// Each module's shut-down, in the reverse order; nothing is unregistered.
void EndModules();

} // namespace tarvo::techmap
