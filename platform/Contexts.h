// The platform's program-wide state. Each module keeps its own in one context (MessagesCtx(),
// ScreenCtx(), AnsiCodecCtx(), SecretsCtx(), DbfCtx(), PrintCtx(), ClockCtx(), HttpCtx()); one owner makes
// them all, in that order, on first use and frees them at the end of the program.
#pragma once

namespace tarvo::platform {

// Every platform context as it was made: no receivers, screen, codec, store, finder, printer or clock
// bound, no transfer running.
void ResetPlatformState();

} // namespace tarvo::platform
