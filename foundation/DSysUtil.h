// The base module of the library: shared records, types and helpers. Each part lives in a header
// of its own; include the one you need, or this one for all.
#pragma once

#include "foundation/DSysUtil_Numbers.h"
