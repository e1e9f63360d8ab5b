// Adrexa's guarded pump: the one place besides the counted modal windows (foundation/qt/QtLoops.h) that
// runs Qt's event loop for the program's own work; the window keeps every command off and puts off its
// close while an operation that pumps or a modal window runs.
#pragma once

#include <cstdint>
#include <functional>

namespace tarvo::adrexa {

// Delivers what waits in the event loop once, without sleeping, then the bus's queue.
void RuPump();
// Runs the event loop, sleeping while nothing comes, until done answers true.
void RuWaitUntil(const std::function<bool()>& done);

// A modal window's own event loop starts (+1) or ends (-1); when the last one ends, what waits for it runs.
void RuFrame(int32_t step);
// The modal windows' event loops running now.
int32_t RuFrames();
// Runs then after the modal windows' event loops that run now have ended, at once without one.
void RuAfterFrames(std::function<void()> then);

// The platform's event-loop hooks bound to this pump, and back.
void BindRuLoop();
void UnbindRuLoop();

} // namespace tarvo::adrexa
