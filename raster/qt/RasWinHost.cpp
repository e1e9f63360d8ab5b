#include "raster/qt/RasWinHost.h"

#include "foundation/DSysUtil_Numbers.h" // ValFloatComma
#include "platform/Messages.h"

namespace tarvo {

void PostMain(uint32_t Msg, int64_t WParam, int64_t LParam) {
    platform::MessageBus().Post(platform::MessageBus().MainWindow(), Msg, WParam, LParam);
}

bool FieldNumber(const QString& Text, double& X) {
    const std::string text = Text.trimmed().toStdString();
    int32_t code = 0;
    ValFloatComma(text, X, code);
    return code == 0 && !text.empty();
}

TRasWinHost& RasWinHost() {
    static TRasWinHost host;
    return host;
}

} // namespace tarvo
