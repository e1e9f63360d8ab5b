#include "webviewing/contracts/Contracts.h"

#include "webviewing/contracts/ciselnik_v29.h"
#include "webviewing/contracts/geows_v210.h"
#include "webviewing/contracts/sestavy_v29.h"
#include "webviewing/contracts/ucet_v29.h"
#include "webviewing/contracts/vyhledat_v29.h"

namespace tarvo::contracts {

void RegisterLeadingContracts(const std::string& baseUri) {
    vyhledat_v29::Register(baseUri);
    ciselnik_v29::Register(baseUri);
}

void RegisterTrailingContracts(const std::string& baseUri) {
    ucet_v29::Register(baseUri);
    sestavy_v29::Register(baseUri);
    geows_v210::Register(baseUri);
}

void ResetTrailingContracts() {
    geows_v210::ResetRegistration();
    sestavy_v29::ResetRegistration();
    ucet_v29::ResetRegistration();
}

void ResetLeadingContracts() {
    ciselnik_v29::ResetRegistration();
    vyhledat_v29::ResetRegistration();
}

} // namespace tarvo::contracts
