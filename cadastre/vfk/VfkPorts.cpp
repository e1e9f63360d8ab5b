#include "cadastre/vfk/VfkPorts.h"

namespace tarvo {

namespace {

// The stand-ins: no account, no relay address, no scrambling, every question declined, no windows.
std::string VfkStandInText() {
    return {};
}

bool VfkStandInOff() {
    return false;
}

class TVfkStandInUi : public IVfkUi {
public:
    void MessageBox(const std::string&, const std::string&) override {}
    bool Confirm(const std::string&, const std::string&) override { return false; }
    int32_t ZobrazVolbu(const std::string&, const std::vector<std::string>&, const std::vector<std::string>&,
                        int32_t, bool) override {
        return -1;
    }
    int32_t OdpseudonymizujVFK(const std::string&) override { return -1; }
};

TVfkStandInUi StandInUi;

TVfkPorts StandInPorts() {
    TVfkPorts p;
    p.Account.WSDPUcet = VfkStandInText;
    p.Account.WSDPHeslo = VfkStandInText;
    p.RelayUrl = VfkStandInText;
    p.TestovaciData = VfkStandInOff;
    p.Ui = &StandInUi;
    return p;
}

TVfkPorts Ports = StandInPorts();
TVfkContext Context;

template <typename R> bool IsStandIn(const std::function<R()>& f, R (*standIn)()) {
    using TFn = R (*)();
    const TFn* fn = f.template target<TFn>();
    return !f || (fn != nullptr && *fn == standIn);
}

} // namespace

TVfkPorts& VfkPorts() {
    return Ports;
}

void ResetVfkPorts() {
    Ports = StandInPorts();
}

std::vector<std::string> VfkUnboundPorts() {
    std::vector<std::string> names;
    if (IsStandIn(Ports.Account.WSDPUcet, &VfkStandInText))
        names.emplace_back("WSDPUcet");
    if (IsStandIn(Ports.Account.WSDPHeslo, &VfkStandInText))
        names.emplace_back("WSDPHeslo");
    if (IsStandIn(Ports.RelayUrl, &VfkStandInText))
        names.emplace_back("RelayUrl");
    if (IsStandIn(Ports.TestovaciData, &VfkStandInOff))
        names.emplace_back("TestovaciData");
    if (Ports.Ui == nullptr || Ports.Ui == &StandInUi)
        names.emplace_back("Ui");
    return names;
}

TVfkContext& VfkContext() {
    return Context;
}

} // namespace tarvo
