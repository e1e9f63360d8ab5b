// A serial port: opened by device name with its speed and flow control, characters delivered to a
// callback on the user-interface thread as they arrive.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::platform {

enum class TFlowControl : uint8_t { None, Hardware, Software };

// The settings' texts of flow control ("Hardware", "Software", "None"); unknown texts read as Hardware.
std::string FlowControlText(TFlowControl f);
TFlowControl FlowControlOf(std::string_view text);

class TSerialPort {
public:
    TSerialPort();
    ~TSerialPort();
    TSerialPort(const TSerialPort&) = delete;
    TSerialPort& operator=(const TSerialPort&) = delete;

    // 8 data bits, no parity, one stop bit; false with the reason in error when it cannot be opened.
    bool Open(const std::string& device, int32_t baudRate, TFlowControl flow, std::string* error = nullptr);
    void Close();
    bool IsOpen() const;
    // The received bytes, as they come.
    std::function<void(std::string_view)> OnData;

    // The serial devices of the system ("/dev/ttyUSB0", ...).
    static std::vector<std::string> Ports();

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace tarvo::platform
