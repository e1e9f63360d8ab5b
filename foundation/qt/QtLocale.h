// The user's locale from Qt's system locale, for the library start-up.
#pragma once

#include "foundation/DSysUtil_Records.h"

namespace tarvo {

class TQtLocaleProvider : public TLocaleProvider {
public:
    TFormatSettings UserFormatSettings() const override;
};

} // namespace tarvo
