// The work-point record: one point of one element, as the work-point lists and their temporary record
// files keep it. It lives below the element store, beside the coordinate lists that take changed points
// from it.
#pragma once

#include "pointlists/SezWorkSour.h" // TWorkSourRec2
