// The program's one exception base: every error raised by our code carries its message as UTF-8 text.
#pragma once

#include <exception>
#include <string>

namespace tarvo::platform {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const char* what() const noexcept override { return FMessage.c_str(); }
    const std::string& Message() const noexcept { return FMessage; }

private:
    std::string FMessage;
};

// Raised by base-class operations that a derived class must provide.
class EAbstractError : public Exception {
public:
    EAbstractError() : Exception("Abstract Error") {}
};

// Raised for a value outside the range an operation accepts.
class ERangeError : public Exception {
public:
    ERangeError() : Exception("Range check error") {}
    using Exception::Exception;
};

// Raised for a format pattern that does not fit its arguments.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

} // namespace tarvo::platform
