/*
 * Decides which password an opening asks for and checks the typed one. KontrolaHesel turns the
 * passwords set and the read-only wish into a TKontrolaHesel, which HesloPrijato then follows, so
 * both need the same pair of passwords.
 */
#include "appearance/QydHesla.h"

#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "store/DWorkObj_Hooks.h"       // hesloCteni, hesloEditace

#include <string>

namespace tarvo {

TKontrolaHesel KontrolaHesel(const THesloVyk& open, const THesloVyk& edit, bool readOnly) {
    const bool o = JeHeslo(open), e = JeHeslo(edit);
    const int32_t requested = readOnly ? hesloCteni : hesloEditace;
    if (!o && !e)
        return {THesloDotaz::Nic, hesloEditace, false};
    // With only the edit password set, reading asks for nothing.
    if (!o)
        return readOnly ? TKontrolaHesel{THesloDotaz::Nic, hesloCteni, false}
                        : TKontrolaHesel{THesloDotaz::Editace, hesloEditace, false};
    if (!e)
        return {THesloDotaz::Otevreni, requested, false};
    // TakeEditace lets either password open for reading; the result stays hesloCteni even for the
    // edit one.
    return readOnly ? TKontrolaHesel{THesloDotaz::Otevreni, hesloCteni, true}
                    : TKontrolaHesel{THesloDotaz::Editace, hesloEditace, false};
}

bool HesloPrijato(const TKontrolaHesel& k, const THesloVyk& open, const THesloVyk& edit, std::string_view text) {
    std::string ansi = Utf8ToAnsi(text);
    bool ok = false;
    switch (k.Dotaz) {
    case THesloDotaz::Nic: ok = true; break;
    case THesloDotaz::Editace: ok = HesloShoda(edit, ansi); break;
    case THesloDotaz::Otevreni: ok = HesloShoda(open, ansi) || (k.TakeEditace && HesloShoda(edit, ansi)); break;
    }
    // Reached after a refusal too, since no case returns early.
    SmazHeslo(ansi.data(), ansi.size());
    return ok;
}

} // namespace tarvo
