// The password check of a protected drawing: which password an opening asks for, and what it gives when the
// typed password is accepted or refused.
#pragma once

#include "store/QydHesla.h" // THesloVyk

#include <cstdint>
#include <string_view>

namespace tarvo {

enum class THesloDotaz : uint8_t { Nic, Otevreni, Editace };

struct TKontrolaHesel {
    THesloDotaz Dotaz = THesloDotaz::Nic;
    int32_t Prijato = 0; // the opening's result when the password is accepted (or nothing is asked)
    bool TakeEditace = false; // the edit password is accepted in place of the open one
};

// By the passwords set and whether the drawing opens read-only.
TKontrolaHesel KontrolaHesel(const THesloVyk& open, const THesloVyk& edit, bool readOnly);
// Whether the typed text (UTF-8) is accepted for the check.
bool HesloPrijato(const TKontrolaHesel& k, const THesloVyk& open, const THesloVyk& edit, std::string_view text);

} // namespace tarvo
