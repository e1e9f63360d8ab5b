// What the VFK import and the de-pseudonymisation need of the application: the user's account for the
// cadastral office's services, the relay's address, message boxes and the choice and relay windows.
// The program's start-up binds them; until then named stand-ins answer (empty account, no address, no
// scrambling of test data, every question declined) and VfkUnboundPorts names them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

struct TVfkAccountPort {
    std::function<std::string()> WSDPUcet;  // account name, 8-bit
    std::function<std::string()> WSDPHeslo; // password, 8-bit; kept in the secret store
};

class IVfkUi {
public:
    virtual ~IVfkUi() = default;
    // A message box (caption, text; UTF-8) with an OK button.
    virtual void MessageBox(const std::string& caption, const std::string& text) = 0;
    virtual bool Confirm(const std::string& caption, const std::string& text) = 0;
    // The choice dialog: the index chosen with OK, -1 otherwise.
    virtual int32_t ZobrazVolbu(const std::string& text, const std::vector<std::string>& items,
                                const std::vector<std::string>& descriptions, int32_t itemIndex,
                                bool showCancel) = 0;
    // Runs the de-pseudonymisation window on the file; 0 when it could be shown.
    virtual int32_t OdpseudonymizujVFK(const std::string& fileName) = 0;
};

struct TVfkPorts {
    TVfkAccountPort Account;
    std::function<std::string()> RelayUrl; // "https://host" of the relay, "" when not set
    // A developer setting: the import scrambles the owners of a test file (ZamichejTestovaciData).
    std::function<bool()> TestovaciData;
    IVfkUi* Ui = nullptr;
};

// The bound ports; stand-ins where nothing is bound.
TVfkPorts& VfkPorts();
// Back to the stand-ins (tests, end of the program).
void ResetVfkPorts();
// The names of the ports still served by stand-ins.
std::vector<std::string> VfkUnboundPorts();

// Program-wide state of the de-pseudonymisation: the relay address the user agreed to in this run.
struct TVfkContext {
    std::string PotvrzenyHost;
    void Reset() { PotvrzenyHost.clear(); }
};
TVfkContext& VfkContext();

} // namespace tarvo
