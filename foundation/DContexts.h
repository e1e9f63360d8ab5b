// The program's state. Each module of the foundation keeps its own in one context, reached through
// its accessor (MathCtx().CurRTol, FilesCtx().TempDir, PaletteCtx().MapColors, ...); one owner makes
// them all on first use, after the platform's, and frees them before it. ResetProgramState gives a
// test a fresh program state.
#pragma once

namespace tarvo {

// Every context of the platform and of the foundation as it was made, then those of the higher
// libraries that registered a reset, in the order they registered.
void ResetProgramState();

// A higher library's owner of contexts registers its reset once, when it makes them.
void RegisterStateReset(void (*reset)());

} // namespace tarvo
