/*
 * Answers each capability query by reading the given QScreen afresh, so a changed resolution shows
 * in the next call; no screen, or an index not listed, gives 0.
 */
#include "foundation/qt/QtDeviceCaps.h"

#include <QScreen>

namespace tarvo {

using namespace platform;

int32_t TQtScreenCaps::GetDeviceCaps(int32_t index) const {
    if (!FScreen)
        return 0;
    switch (index) {
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        return qRound(FScreen->physicalSize().width());
    case VERTSIZE:
        return qRound(FScreen->physicalSize().height());
    case HORZRES:
        return FScreen->geometry().width();
    case VERTRES:
        return FScreen->geometry().height();
    case BITSPIXEL:
        return FScreen->depth();
    case PLANES:
        return 1;
    case NUMCOLORS:
        // A depth of 8 gives 1 << 8 = 256 colours; anything deeper gives -1 instead of a count.
        return FScreen->depth() > 8 ? -1 : 1 << FScreen->depth();
    case LOGPIXELSX:
        return qRound(FScreen->logicalDotsPerInchX());
    case LOGPIXELSY:
        return qRound(FScreen->logicalDotsPerInchY());
    default:
        return 0;
    }
}

} // namespace tarvo
