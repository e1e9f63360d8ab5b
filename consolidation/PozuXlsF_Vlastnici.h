// The owner registers' table: one record per owner occurrence (one owner on one title deed reached through
// one listed parcel), and the texts the registers print of an owner.
#pragma once

#include "cadastre/db/DmKnA.h" // TMOpSubRec1

#include <cstdint>
#include <string>

namespace tarvo {

struct TxlsVlaPomRec {
    int32_t paid = 0; // the parcel's index in the listed parcels
    int32_t KU = 0, Lv = 0;
    int32_t TYPRAV = 0;
    int32_t pCit = 0, pJme = 0; // the share
    std::string ot;             // OFO, OPO, or BSM for a partner of a joint property
    TMOpSubRec1 vls;
    std::string CompNaz;
};

// The salutation of a letter by the identification: "Pan" or "Paní" by the third character of a birth
// number (ten characters or more with "/"), else none.
std::string Osloveni(const std::string& ident);
// Street, sep, postcode and town, sep and state; a part that is empty goes with its separator.
std::string OwnerAddress(const TMOpSubAdr1& a, const char* sep);
// Whether the name is the state's ("Česká republika", letters A to Z without regard to case).
bool IsCeskaRepublika(const std::string& name);

} // namespace tarvo
