/*
 * Hands out the one table of dialog entries, built at the first call.
 */
#include "shell/MapWinDialogs.h"

namespace tarvo {

TMapWinDialogs& MapWinDialogs() {
    static TMapWinDialogs d;
    return d;
}

} // namespace tarvo
