// Device capabilities of a screen, for the device parameters of views.
#pragma once

#include "platform/DeviceCaps.h"

class QScreen;

namespace tarvo {

class TQtScreenCaps : public platform::TDeviceCaps {
public:
    explicit TQtScreenCaps(const QScreen* screen) : FScreen(screen) {}
    int32_t GetDeviceCaps(int32_t index) const override;

private:
    const QScreen* FScreen;
};

} // namespace tarvo
