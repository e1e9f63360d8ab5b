/*
 * Holds the one set of shell callbacks, created on first use, and the shared posting and
 * number-reading helpers.
 */
#include "raster/qt/RasWinHost.h"

#include "foundation/DSysUtil_Numbers.h" // ReadFloatComma
#include "platform/Messages.h"

namespace tarvo {

void PostMain(uint32_t Msg, int64_t WParam, int64_t LParam) {
    platform::MessageBus().Post(platform::MessageBus().MainWindow(), Msg, WParam, LParam);
}

// X is left untouched when the text does not read.
bool FieldNumber(const QString& Text, double& X) {
    const auto v = ReadFloatComma(Text.trimmed().toStdString());
    if (v)
        X = *v;
    return v.has_value();
}

TRasWinHost& RasWinHost() {
    static TRasWinHost host;
    return host;
}

} // namespace tarvo
