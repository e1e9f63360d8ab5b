// Adrexa's guarded pump: the one place besides the counted modal windows (foundation/qt/QtLoops.h) that
// runs Qt's event loop for the program's own work; the window keeps every command off and puts off its
// close while an operation that pumps runs.
#pragma once

#include <functional>

namespace tarvo::adrexa {

// Delivers what waits in the event loop once, without sleeping, then the bus's queue.
void RuPump();
// Runs the event loop, sleeping while nothing comes, until done answers true.
void RuWaitUntil(const std::function<bool()>& done);

// The platform's event-loop hooks bound to this pump, and back.
void BindRuLoop();
void UnbindRuLoop();

} // namespace tarvo::adrexa
