#include "techmap/Modules.h"

#include "techmap/R18bUcet.h"
#include "techmap/R19Vads.h"
#include "techmap/R9Dti.h"
#include "techmap/Wsse.h"

namespace tarvo::techmap {

void StartModules() {
    wsse::WsseStartup();
    R18bUcet::Register({});
    R19Vads::Register({});
    R9Dti::Register({});
}

void EndModules() {
    R9Dti::ResetRegistration();
    R19Vads::ResetRegistration();
    R18bUcet::ResetRegistration();
    wsse::WsseShutdown();
}

} // namespace tarvo::techmap
