#include "webviewing/contracts/Contracts.h"

#include "webviewing/contracts/ucet_v29.h"

namespace tarvo::contracts {

void RegisterServiceContracts(const std::string& baseUri) {
    ucet_v29::Register(baseUri);
}

void ResetServiceContracts() {
    ucet_v29::ResetRegistration();
}

} // namespace tarvo::contracts
