// The position of a point taken from the cadastral exchange data (VFK) filled in or replaced from a measured
// point of the same list: which measured point may give it, the VFK point's record after the confirmation,
// the protocol's lines and the measured point's note.
#pragma once

#include "pointlists/SezXYZ0.h" // TDSezRec_2

#include <string>

namespace tarvo {

// Why a measured point may not give its position (the text after "Bod " and its number): not in the list,
// one of the VFK data, or one without a position; empty when it may.
std::string OdmitnutiMereneho(bool vSeznamu, bool zVfk, const TDSezRec_2& mereny);

// The VFK point's record after the confirmation: the measured point's position, its position code the
// negative of the measured one's (taken over), its image code made positive, and bits 0x8000 and 0x4000 of
// the second status word set.
TDSezRec_2 PolohaZMereneho(const TDSezRec_2& vfk, const TDSezRec_2& mereny);

// The protocol's first line: "Změna ..." for a VFK point that had a position, "Doplnění ..." otherwise.
std::string ZmenaPolohyRadek(const TDSezRec_2& vfk, const std::string& cbVfk, const std::string& cbMer);
// "Odchylka obrazu a polohy je %0.*f m (Up=%0.2f). " of a record with a position, Up twice √2 the mean
// error of its image code; empty without a position.
std::string OdchylkaObrazuRadek(const TDSezRec_2& r, int32_t desMist);
// The measured point's note afterwards: its note, " =" and the VFK point's number.
std::string PoznamkaMereneho(const std::string& poznamka, const std::string& cbVfk);

class TXyzObj0;

// The confirmation: the VFK point's record with the measured point's position saved into the list (keeping
// its note), the change written to the list's protocol, and the measured point's note extended by " =" and
// the VFK point's number (its note reference rewritten when it moves). False, with nothing written, when
// the list did not save the record (the position as it was, no drawing to follow it).
bool PotvrdPolohu(TXyzObj0& sez, const TDSezRec_2& vfk, const TDSezRec_2& mereny, const std::string& oldPozn);

} // namespace tarvo
