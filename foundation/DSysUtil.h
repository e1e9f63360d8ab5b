// The base module of the library: shared records, types and helpers. Each part lives in a header
// of its own; include the one you need, or this one for all.
#pragma once

#include "foundation/DCisBod.h"
#include "foundation/DSysUtil_Backup.h"
#include "foundation/DSysUtil_Catalog.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/DSysUtil_CompareRecs.h"
#include "foundation/DSysUtil_Errors.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Forms.h"
#include "foundation/DSysUtil_Numbers.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DSysUtil_Records.h"
#include "foundation/DSysUtil_Scramble.h"
#include "foundation/DSysUtil_Startup.h"
#include "foundation/DSysUtil_Text.h"
#include "foundation/DSysUtil_Types.h"
