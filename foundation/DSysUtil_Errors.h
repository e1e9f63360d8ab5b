// The exception classes that subsystems raise for bad drawings and coordinate lists. They add no
// fields: the raiser gives the Czech message.
#pragma once

#include "platform/Exception.h"

namespace tarvo {

// A file is not a drawing of the older OBR format, or is of an old version.
class EObrError : public platform::Exception {
public:
    using Exception::Exception;
};

// Base of the coordinate-list errors.
class ESezError : public platform::Exception {
public:
    using Exception::Exception;
};

// Base of the point-number errors.
class ErrCisBodu : public ESezError {
public:
    using ESezError::ESezError;
};

// A text cannot be read as a point number: the text, a line break and the reason.
class ErrStrToCB : public ErrCisBodu {
public:
    using ErrCisBodu::ErrCisBodu;
};

// A numbering without a prefix group is used where one is needed.
class ErrNemaSkup : public ErrCisBodu {
public:
    using ErrCisBodu::ErrCisBodu;
};

// A file is not a coordinate list.
class ENeSezError : public ESezError {
public:
    using ESezError::ESezError;
};

// A coordinate list was not closed correctly and needs a reorganisation.
class ESezReoError : public ESezError {
public:
    using ESezError::ESezError;
};

// No locality name is given.
class ENeJmLokError : public ESezError {
public:
    using ESezError::ESezError;
};

// A coordinate list can only be read.
class ESezROError : public ESezError {
public:
    using ESezError::ESezError;
};

} // namespace tarvo
