#include "techmap/Modules.h"

#include "techmap/R14Gad.h"
#include "techmap/R18bUcet.h"
#include "techmap/R19Vads.h"
#include "techmap/R32Validace.h"
#include "techmap/R9Dti.h"
#include "techmap/Wsse.h"

#include <cstddef>
#include <iterator>

namespace tarvo::techmap {
namespace {

struct TModule {
    void (*Start)();
    void (*End)();
};

// In start-up order; they shut down in the reverse one.
const TModule Modules[] = {
    {wsse::WsseStartup, wsse::WsseShutdown},
    {+[] { R18bUcet::Register({}); }, R18bUcet::ResetRegistration},
    {+[] { R19Vads::Register({}); }, R19Vads::ResetRegistration},
    {+[] { R32Validace::Register({}); }, R32Validace::ResetRegistration},
    {+[] { R14Gad::Register({}); }, R14Gad::ResetRegistration},
    {+[] { R9Dti::Register({}); }, R9Dti::ResetRegistration},
};

// The modules before the end one shut down, last first.
void EndModulesBefore(size_t end) {
    while (end-- > 0)
        Modules[end].End();
}

} // namespace

void StartModules() {
    size_t started = 0;
    try {
        for (; started < std::size(Modules); ++started)
            Modules[started].Start();
    } catch (...) {
        // A module lowers its count before it registers, so the one that failed shuts down too.
        EndModulesBefore(started + 1);
        throw;
    }
}

void EndModules() {
    EndModulesBefore(std::size(Modules));
}

} // namespace tarvo::techmap
