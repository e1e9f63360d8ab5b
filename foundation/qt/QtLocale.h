// The user's locale from Qt's system locale, for the library start-up.
#pragma once

#include "foundation/DSysUtil_Records.h"

class QWidget;

namespace tarvo {

class TQtLocaleProvider : public TLocaleProvider {
public:
    TFormatSettings UserFormatSettings() const override;
};

// In a decimal edit a typed "." or "," becomes the edit's own decimal separator.
void DesetinnyOddelovac(QWidget& Edit);

} // namespace tarvo
