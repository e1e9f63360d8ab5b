// Adrexa's guarded pump: the one place besides the counted modal windows that runs Qt's event loop for
// the program's own frames. Every frame that pumps or shows a modal window counts itself, so that the
// window can put off its close until the frames have returned.
#pragma once

#include <cstdint>
#include <functional>

namespace tarvo::adrexa {

// Delivers what waits in the event loop once, without sleeping, then the bus's queue.
void RuPump();
// Runs the event loop, sleeping while nothing comes, until done answers true.
void RuWaitUntil(const std::function<bool()>& done);
// Frames now running (pumps, waits, modal windows).
int32_t RuLoopDepth();

// The platform's event-loop hooks bound to this pump, and back.
void BindRuLoop();
void UnbindRuLoop();

} // namespace tarvo::adrexa
